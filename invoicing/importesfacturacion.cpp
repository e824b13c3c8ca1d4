/*
 * Does the percentage, division and rounding arithmetic of invoicing on TImporte, and reads
 * discount chains such as 10+5. Leer turns the typed text into a list of percentages, and Aplicar
 * takes them off in turn through RestarPorcentaje, so each discount works on what the one before
 * it left.
 */
#include "invoicing/importesfacturacion.h"

#include <QList>
#include <QStringList>

namespace importes {

TImporte SumarPorcentaje(const TImporte &v, const TImporte &p)
{
    return v.Porcentaje(TImporte(100) + p, Escala);
}

TImporte RestarPorcentaje(const TImporte &v, const TImporte &p)
{
    return v.Porcentaje(TImporte(100) - p, Escala);
}

TImporte DividirSeguro(const TImporte &a, const TImporte &b)
{
    return b.EsCero() ? TImporte() : a.Entre(b, Escala);
}

TImporte RedondearDecimales(int n, const TImporte &x)
{
    // A count outside 3 to 9 falls back to 2 decimals: with n = 0, 1.005 gives 1.01.
    return x.Redondear((n >= 3 && n <= 9) ? n : 2, TModoRedondeo::MitadAlejandoseDeCero);
}

TImporte TruncarDecimales(int n, const TImporte &x)
{
    return x.Redondear(qMax(0, n), TModoRedondeo::Truncar);
}

std::optional<TDescuentoEnCadena> TDescuentoEnCadena::Leer(const QString &cadena, QString *error)
{
    TDescuentoEnCadena r;
    const QStringList partes = cadena.split(QLatin1Char('+'));
    for (const QString &parte : partes) {
        const QString t = parte.trimmed();
        // Skipped, not refused: "10++5" reads as 10 and 5, and an empty text gives an empty chain.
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
    // 10+5 on 200 goes 200, 180, 171, not the 170 of a single 15.
    TImporte r = x;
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
