#include "articles/dtmodarticulos.h"

#include "foundation/kzredondeo.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"

#include <QRegularExpression>

TDtModArticulos *DtModArticulos = nullptr;

namespace {

int g_creaciones = 0;

const QRegularExpression &patronDecimal()
{
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d*)(?:\\.(\\d*))?$"));
    return re;
}

} // namespace

void TDtModArticulos::FijarNombreTablaArticulos(const QString &tabla)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    if (!valido.match(tabla).hasMatch())
        throw EKzError(
            QStringLiteral("El nombre de tabla de artículos \"%1\" no es válido.").arg(tabla));
    m_tablaArticulos = tabla;
}

TDtModArticulos *CrearDtModArticulos()
{
    if (g_creaciones++ == 0)
        DtModArticulos = new TDtModArticulos;
    return DtModArticulos;
}

void LiberarDtModArticulos()
{
    if (g_creaciones == 0)
        return;
    if (--g_creaciones == 0) {
        delete DtModArticulos;
        DtModArticulos = nullptr;
    }
}

bool DtModArticulosListo()
{
    return DtModArticulos && DtModConectado();
}

QString TablaArticulos()
{
    return DtModArticulos ? DtModArticulos->NombreTablaArticulos() : QStringLiteral("Articulos");
}

bool NormalizarDecimal(const QString &texto, TDecimalTxt &resultado)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        resultado = QStringLiteral("0");
        return true;
    }
    const QRegularExpressionMatch m = patronDecimal().match(t);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    QString entero = m.captured(2);
    QString fraccion = m.captured(3);
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0')))
        entero.remove(0, 1);
    if (entero.isEmpty())
        entero = QStringLiteral("0");
    while (fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);
    QString r = entero;
    if (!fraccion.isEmpty())
        r += QLatin1Char('.') + fraccion;
    if (!m.captured(1).isEmpty() && r != QLatin1String("0"))
        r.prepend(QLatin1Char('-'));
    resultado = r;
    return true;
}

TDecimalTxt CortarDecimal(const QString &texto, int decimales)
{
    TDecimalTxt r;
    if (!NormalizarDecimal(texto, r))
        return QStringLiteral("0");
    const int punto = r.indexOf(QLatin1Char('.'));
    if (punto < 0)
        return r;
    r.truncate(punto + 1 + qMax(0, decimales));
    TDecimalTxt limpio;
    NormalizarDecimal(r, limpio); // drops a trailing "." or zeros, and "-0"
    return limpio;
}

TDecimalTxt DecimalDeReal(double valor, int decimales)
{
    return CortarDecimal(TextoDecimalCorto(valor), decimales);
}

double RealDeDecimal(const TDecimalTxt &texto)
{
    TDecimalTxt n;
    if (!NormalizarDecimal(texto, n))
        return 0.0;
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0.0;
}

int SignoDecimal(const TDecimalTxt &texto)
{
    TDecimalTxt n;
    if (!NormalizarDecimal(texto, n) || n == QLatin1String("0"))
        return 0;
    return n.startsWith(QLatin1Char('-')) ? -1 : 1;
}
