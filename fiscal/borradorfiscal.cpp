/*
 * Keeps one pointer to the edit being printed, through which the fiscal steps reach its draft
 * without passing it along. TBorradorImpreso sets it for a block and puts the previous one back on
 * leaving, so blocks can nest but must end in reverse order. Text and integer reads give an empty
 * string or 0 when the field is not found.
 */
#include "fiscal/borradorfiscal.h"

#include "foundation/filaactual.h"
#include "invoicing/edicioncomprobante.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <utility>

namespace fiscaldetalle {

namespace {
// Not owned: the edit must outlive the TBorradorImpreso that set it.
TEdicionComprobante *g_impresa = nullptr;
} // namespace

TBorradorImpreso::TBorradorImpreso(TEdicionComprobante &ed)
    : m_anterior(std::exchange(g_impresa, &ed))
{ }

TBorradorImpreso::~TBorradorImpreso()
{
    g_impresa = m_anterior;
}

TEdicionComprobante *EdicionImpresa()
{
    return g_impresa;
}

platform::Query *Cabecera()
{
    return g_impresa ? g_impresa->MyQCompTMP() : nullptr;
}

platform::Query *Renglones()
{
    return g_impresa ? g_impresa->MyQCompDetTMP() : nullptr;
}

platform::Query *OtrosTributos()
{
    return g_impresa ? g_impresa->MyQCompTMPOtrosTributos() : nullptr;
}

QString Texto(platform::Query *q, const char *campo)
{
    const platform::Field *f = CampoFilaActual(q, QLatin1String(campo));
    return f ? f->asString() : QString();
}

qint64 Entero(platform::Query *q, const char *campo)
{
    const platform::Field *f = CampoFilaActual(q, QLatin1String(campo));
    return f ? f->asInteger() : 0;
}

TImporte Importe(platform::Query *q, const char *campo)
{
    return ImporteFilaActualSiHay(q, QLatin1String(campo));
}

void FijarTextoCab(const char *campo, const QString &valor, bool dejarEnEdicion)
{
    platform::Query *q = Cabecera();
    if (!q)
        return;
    // A header already being edited is not reopened; changes pending in it are posted together
    // with this one.
    if (q->state() == platform::DatasetState::Browse)
        q->edit();
    q->fieldByName(QString::fromLatin1(campo)).setAsString(valor);
    if (!dejarEnEdicion)
        q->post();
}

QString NumeroSinCeros(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // "00001234" gives "1234" and "0000" gives "0"; a negative number gives an empty string.
    return ok && n >= 0 ? QString::number(n) : QString();
}

QString DigitosRellenos(const TImporte &valor, int decimales, int ancho)
{
    QString digitos;
    // Sign and separator are dropped: -12.5 with 2 decimals and width 8 becomes 12.50, then 1250,
    // then 00001250. Longer amounts are not cut.
    for (QChar c : valor.Abs().toString(decimales, TModoRedondeo::MitadAlejandoseDeCero))
        if (c.isDigit())
            digitos += c;
    return digitos.rightJustified(ancho, QLatin1Char('0'));
}

} // namespace fiscaldetalle
