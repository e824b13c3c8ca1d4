/*
 * Percentage, division and rounding rules that delegate the arithmetic to TImporte, so its
 * overflow errors pass through to the caller. Leer turns a text such as "10+5" into a list of
 * percentages, and Aplicar runs an amount through RestarPorcentaje once per element. Nothing is
 * shared between calls.
 */
#include "foundation/importesreglas.h"

#include <QStringList>

namespace importes {

TImporte SumarPorcentaje(const TImporte &v, const TImporte &p)
{
    return v.Porcentaje(TImporte(100) + p, ModoCalculo);
}

TImporte RestarPorcentaje(const TImporte &v, const TImporte &p)
{
    return v.Porcentaje(TImporte(100) - p, ModoCalculo);
}

TImporte MasPorcentaje(const TImporte &x, const TImporte &p)
{
    return x + x.Porcentaje(p, ModoCalculo);
}

// From 80 to 100: 20 x 100 / 80 = 25. A negative `desde` flips the sign of the result.
TImporte PorcentajeDeAumento(const TImporte &desde, const TImporte &hasta)
{
    if (desde.EsCero())
        return -100;
    // (h - d) x 100 / d keeps every decimal of the quotient that (h / d - 1) x 100 would lose.
    return ((hasta - desde) * 100).Entre(desde, ModoCalculo);
}

TImporte DividirSeguro(const TImporte &a, const TImporte &b)
{
    return b.EsCero() ? TImporte() : a.Entre(b, ModoCalculo);
}

TImporte RedondearDecimales(int n, const TImporte &x)
{
    return x.Redondear((n >= 3 && n <= 9) ? n : 2, ModoCalculo);
}

TImporte TruncarDecimales(int n, const TImporte &x)
{
    return x.Redondear(qMax(0, n), TModoRedondeo::Truncar);
}

TImporte RedondearMitadPar(const TImporte &x)
{
    const TImporte entero = x.Redondear(0, TModoRedondeo::Truncar);
    const TImporte resto = (x - entero).Abs();
    const TImporte medio = TImporte::DesdeCrudo(TImporte::Unidad / 2);
    // Only an exact half needs the parity test; any other rest has a single nearest neighbour.
    if (resto != medio)
        return x.Redondear(0, ModoCalculo);
    // Exactly half: the even one of the two neighbours.
    const qint64 n = entero.AEntero(TModoRedondeo::Truncar);
    // The remainder of a negative odd number is -1, so parity is tested against 0.
    if (n % 2 == 0)
        return entero;
    // Truncation moved toward zero, so the even neighbour lies one step away from it: -3.5 gives
    // -3, then -4.
    return entero + (x.EsNegativo() ? -1 : 1);
}

std::optional<TDescuentoEnCadena> TDescuentoEnCadena::Leer(const QString &cadena, QString *error)
{
    TDescuentoEnCadena r;
    const QStringList partes = cadena.split(QLatin1Char('+'));
    for (const QString &parte : partes) {
        const QString t = parte.trimmed();
        // Skipping blanks lets "10++5" read as 10 and 5.
        if (t.isEmpty())
            continue;
        QString motivo;
        const std::optional<TImporte> d = TImporte::ParseUsuario(t, &motivo);
        if (!d) {
            if (error)
                *error = motivo;
            return std::nullopt;
        }
        r.m_descuentos << *d;
    }
    return r;
}

TImporte TDescuentoEnCadena::Aplicar(const TImporte &x) const
{
    TImporte r = x;
    // Each discount acts on what the previous one left: 100 with 10+5 gives 90, then 85.5, not 85.
    for (const TImporte &d : m_descuentos)
        r = RestarPorcentaje(r, d);
    return r;
}

QString MensajeDescuentoInvalido(const QString &cadena)
{
    return QStringLiteral("El descuento general \"%1\" no es válido: ingrese porcentajes separados "
                          "por \"+\" (por ejemplo 10+5).")
        .arg(cadena.trimmed());
}

} // namespace importes
