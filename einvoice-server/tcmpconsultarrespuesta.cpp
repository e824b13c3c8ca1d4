/*
 * Serves one voucher query's answer through a dispatchable interface. The answer is stored once at
 * construction and the getters only read it, so they can be called in any order and as often as
 * needed. Plain values go out as they are and absent texts as empty ones. Lists can't cross the
 * interface as such: a caller reads the count, then asks for entries by position and gets each as
 * comma-separated text. Observations are the exception, handed out as a single text.
 * nuevaCmpConsultarRespuesta creates the object for callers.
 */
#include "einvoice-server/tcmpconsultarrespuesta.h"

#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/typelibrary.h"

namespace tributel {

using namespace wsfev1;

namespace {

// An absent element and an empty one both come out as empty text, so a caller of the getters can't
// tell them apart.
QString v(const Opt<QString> &s)
{
    return s.value_or(QString());
}

// Up to 15 significant digits with "." as separator whatever the locale, trailing zeros dropped:
// 1234.50 gives "1234.5" and 0.1 + 0.2 gives "0.3". From 1e15 upwards the 'g' format switches to
// an exponent, "1e+15".
QString num(double x)
{
    return QString::number(x, 'g', 15);
}

// An absent list counts as 0, the same as one that is present but empty.
template <typename T> std::int32_t cuenta(const List<T> &l)
{
    return l ? std::int32_t(l->size()) : 0;
}

// The entry at a position as a comma-separated text; empty outside the list.
template <typename T, typename F> QString entrada(const List<T> &l, std::int32_t i, F &&comoTexto)
{
    // Positions start at 0: with two entries, 0 and 1 are served, while 2 and -1 give empty text
    // instead of an error. The list's presence is tested first because size() may not be asked of
    // an absent one.
    if (!l || i < 0 || std::size_t(i) >= l->size())
        return QString();
    return comoTexto((*l)[std::size_t(i)]);
}

} // namespace

// Taken by value and moved, so the object owns its data and shares nothing with the caller's
// answer.
TCmpConsultarRespuesta::TCmpConsultarRespuesta(FECompConsResponse r)
    : m_r(std::move(r))
{ }

const platform::com::DispatchTable<ICmpConsultarRespuesta> &TCmpConsultarRespuesta::dispatchTable()
{
    using I = ICmpConsultarRespuesta;
    // Built on the first call and then shared by all instances; the language runs this
    // initialisation once even when threads race for it. A new getter must go at the position its
    // entry has in the interface description, not simply beside related getters: get_PtoVta and
    // get_CbteTipo stand last for that reason.
    static const auto table = TablaDespacho<I>(iCmpConsultarRespuestaDesc(), &I::get_Concepto,
        &I::get_DocTipo, &I::get_DocNro, &I::get_CbteDesde, &I::get_CbteHasta, &I::get_CbteFch,
        &I::get_ImpTotal, &I::get_ImpTotConc, &I::get_ImpNeto, &I::get_ImpOpEx, &I::get_ImpTrib,
        &I::get_ImpIVA, &I::get_FchServDesde, &I::get_FchServHasta, &I::get_FchVtoPago,
        &I::get_MonId, &I::get_MonCotiz, &I::get_CbtesAsocCount, &I::get_TributosCount,
        &I::get_IvaCount, &I::get_OpcionalesCount, &I::get_CbteAsoc, &I::get_Tributo, &I::get_Iva,
        &I::get_Opcional, &I::get_Resultado, &I::get_CodAutorizacion, &I::get_EmisionTipo,
        &I::get_FchVto, &I::get_FchProceso, &I::get_ObservacionesCount, &I::get_Observaciones,
        &I::get_PtoVta, &I::get_CbteTipo);
    return table;
}

QString TCmpConsultarRespuesta::progId()
{
    return QStringLiteral("TributelLib.CmpConsultarRespuesta");
}

HRESULT TCmpConsultarRespuesta::get_Concepto(std::int32_t *Value)
{
    return getProperty(Value, m_r.Concepto);
}
HRESULT TCmpConsultarRespuesta::get_DocTipo(std::int32_t *Value)
{
    return getProperty(Value, m_r.DocTipo);
}
HRESULT TCmpConsultarRespuesta::get_DocNro(double *Value)
{
    // A double holds whole numbers exactly up to 9007199254740992 (2^53), which leaves ample room
    // for an 11-digit document number.
    return getProperty(Value, double(m_r.DocNro));
}
HRESULT TCmpConsultarRespuesta::get_CbteDesde(double *Value)
{
    return getProperty(Value, double(m_r.CbteDesde));
}
HRESULT TCmpConsultarRespuesta::get_CbteHasta(double *Value)
{
    return getProperty(Value, double(m_r.CbteHasta));
}
HRESULT TCmpConsultarRespuesta::get_CbteFch(QString *Value)
{
    return getProperty(Value, v(m_r.CbteFch));
}
HRESULT TCmpConsultarRespuesta::get_ImpTotal(double *Value)
{
    return getProperty(Value, m_r.ImpTotal);
}
HRESULT TCmpConsultarRespuesta::get_ImpTotConc(double *Value)
{
    return getProperty(Value, m_r.ImpTotConc);
}
HRESULT TCmpConsultarRespuesta::get_ImpNeto(double *Value)
{
    return getProperty(Value, m_r.ImpNeto);
}
HRESULT TCmpConsultarRespuesta::get_ImpOpEx(double *Value)
{
    return getProperty(Value, m_r.ImpOpEx);
}
HRESULT TCmpConsultarRespuesta::get_ImpTrib(double *Value)
{
    return getProperty(Value, m_r.ImpTrib);
}
HRESULT TCmpConsultarRespuesta::get_ImpIVA(double *Value)
{
    return getProperty(Value, m_r.ImpIVA);
}
HRESULT TCmpConsultarRespuesta::get_FchServDesde(QString *Value)
{
    return getProperty(Value, v(m_r.FchServDesde));
}
HRESULT TCmpConsultarRespuesta::get_FchServHasta(QString *Value)
{
    return getProperty(Value, v(m_r.FchServHasta));
}
HRESULT TCmpConsultarRespuesta::get_FchVtoPago(QString *Value)
{
    return getProperty(Value, v(m_r.FchVtoPago));
}
HRESULT TCmpConsultarRespuesta::get_MonId(QString *Value)
{
    return getProperty(Value, v(m_r.MonId));
}
HRESULT TCmpConsultarRespuesta::get_MonCotiz(double *Value)
{
    return getProperty(Value, m_r.MonCotiz);
}
HRESULT TCmpConsultarRespuesta::get_CbtesAsocCount(std::int32_t *Value)
{
    return getProperty(Value, cuenta(m_r.CbtesAsoc));
}
HRESULT TCmpConsultarRespuesta::get_TributosCount(std::int32_t *Value)
{
    return getProperty(Value, cuenta(m_r.Tributos));
}
HRESULT TCmpConsultarRespuesta::get_IvaCount(std::int32_t *Value)
{
    return getProperty(Value, cuenta(m_r.Iva));
}
HRESULT TCmpConsultarRespuesta::get_OpcionalesCount(std::int32_t *Value)
{
    return getProperty(Value, cuenta(m_r.Opcionales));
}
HRESULT TCmpConsultarRespuesta::get_CbteAsoc(std::int32_t Indice, QString *Value)
{
    // Type, point of sale and number, in that order: 1, 2 and 15 give "1,2,15".
    return getProperty(Value, entrada(m_r.CbtesAsoc, Indice, [](const CbteAsoc &a) {
        return QStringLiteral("%1,%2,%3").arg(a.Tipo).arg(a.PtoVta).arg(a.Nro);
    }));
}
HRESULT TCmpConsultarRespuesta::get_Tributo(std::int32_t Indice, QString *Value)
{
    return getProperty(Value, entrada(m_r.Tributos, Indice, [](const Tributo &t) {
        // All five texts go to one arg call, which replaces the markers in a single pass. With
        // chained calls, a description containing "%3" would have that part replaced by a later
        // value. Id 99, "abc", base 1000, rate 3 and amount 30 give "99,abc,1000,3,30".
        return QStringLiteral("%1,%2,%3,%4,%5")
            .arg(QString::number(t.Id), v(t.Desc), num(t.BaseImp), num(t.Alic), num(t.Importe));
    }));
}
HRESULT TCmpConsultarRespuesta::get_Iva(std::int32_t Indice, QString *Value)
{
    // Id, base and amount; id 5 with base 100 and amount 21 gives "5,100,21".
    return getProperty(Value, entrada(m_r.Iva, Indice, [](const AlicIva &a) {
        return QStringLiteral("%1,%2,%3")
            .arg(QString::number(a.Id), num(a.BaseImp), num(a.Importe));
    }));
}
HRESULT TCmpConsultarRespuesta::get_Opcional(std::int32_t Indice, QString *Value)
{
    return getProperty(Value, entrada(m_r.Opcionales, Indice, [](const Opcional &o) {
        // The comma is written even when a part is absent, so an entry with id "7" and no value
        // reads "7,".
        return v(o.Id) + QLatin1Char(',') + v(o.Valor);
    }));
}
HRESULT TCmpConsultarRespuesta::get_Resultado(QString *Value)
{
    return getProperty(Value, v(m_r.Resultado));
}
HRESULT TCmpConsultarRespuesta::get_CodAutorizacion(QString *Value)
{
    return getProperty(Value, v(m_r.CodAutorizacion));
}
HRESULT TCmpConsultarRespuesta::get_EmisionTipo(QString *Value)
{
    return getProperty(Value, v(m_r.EmisionTipo));
}
HRESULT TCmpConsultarRespuesta::get_FchVto(QString *Value)
{
    return getProperty(Value, v(m_r.FchVto));
}
HRESULT TCmpConsultarRespuesta::get_FchProceso(QString *Value)
{
    return getProperty(Value, v(m_r.FchProceso));
}
HRESULT TCmpConsultarRespuesta::get_ObservacionesCount(std::int32_t *Value)
{
    return getProperty(Value, cuenta(m_r.Observaciones));
}
HRESULT TCmpConsultarRespuesta::get_Observaciones(QString *Value)
{
    // One line per observation, code first, as in "12 - text". join puts line breaks only between
    // entries, so there is none at the end, and an absent list gives empty text.
    QStringList l;
    if (m_r.Observaciones)
        for (const Obs &o : *m_r.Observaciones)
            l << QString::number(o.Code) + QStringLiteral(" - ") + v(o.Msg);
    return getProperty(Value, l.join(QLatin1Char('\n')));
}
HRESULT TCmpConsultarRespuesta::get_PtoVta(std::int32_t *Value)
{
    return getProperty(Value, m_r.PtoVta);
}
HRESULT TCmpConsultarRespuesta::get_CbteTipo(std::int32_t *Value)
{
    return getProperty(Value, m_r.CbteTipo);
}

ICmpConsultarRespuesta *nuevaCmpConsultarRespuesta(const FECompConsResponse &r)
{
    // The constructor's by-value parameter copies r here, so the caller's answer may change or go
    // away afterwards.
    auto *o = new TCmpConsultarRespuesta(r);
    // This reference belongs to the caller, who must give it back with Release.
    o->AddRef();
    return o;
}

} // namespace tributel
