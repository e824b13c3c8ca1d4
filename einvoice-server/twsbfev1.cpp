#include "einvoice-server/twsbfev1.h"

#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/typelibrary.h"

namespace tributel {

using soap::low16;
using soap::truncar;
using soap::Writer;

namespace wsbfev1 {

const cbte::Dialect &dialect()
{
    static const cbte::Dialect d { "BFE",
        soap::Binding { QStringLiteral("http://ar.gov.afip.dif.bfev1/"), true, false }, "Obs",
        "Tipo_cbte", "Tipo_cbte", false };
    return d;
}

void writeCmp(Writer &w, const ClsBFERequest &c)
{
    w.number("Id", c.Id);
    w.number("Tipo_doc", c.Tipo_doc);
    w.number("Nro_doc", c.Nro_doc);
    w.number("Zona", c.Zona);
    w.number("Tipo_cbte", c.Tipo_cbte);
    w.number("Punto_vta", c.Punto_vta);
    w.number("Cbte_nro", c.Cbte_nro);
    w.number("Imp_total", c.Imp_total);
    w.number("Imp_tot_conc", c.Imp_tot_conc);
    w.number("Imp_neto", c.Imp_neto);
    w.number("Impto_liq", c.Impto_liq);
    w.number("Impto_liq_rni", c.Impto_liq_rni);
    w.number("Imp_op_ex", c.Imp_op_ex);
    w.number("Imp_perc", c.Imp_perc);
    w.number("Imp_iibb", c.Imp_iibb);
    w.number("Imp_perc_mun", c.Imp_perc_mun);
    w.number("Imp_internos", c.Imp_internos);
    w.text("Imp_moneda_Id", c.Imp_moneda_Id);
    w.number("Imp_moneda_ctz", c.Imp_moneda_ctz);
    w.text("Fecha_cbte", c.Fecha_cbte);
    soap::writeList(w, "Opcionales", c.Opcionales, [&](const Opcional &o) {
        w.begin("Opcional");
        w.text("Id", o.Id);
        w.text("Valor", o.Valor);
        w.end();
    });
    soap::writeList(w, "Items", c.Items, [&](const Item &i) {
        w.begin("Item");
        w.text("Pro_codigo_ncm", i.Pro_codigo_ncm);
        w.text("Pro_codigo_sec", i.Pro_codigo_sec);
        w.text("Pro_ds", i.Pro_ds);
        w.number("Pro_qty", i.Pro_qty);
        w.number("Pro_umed", i.Pro_umed);
        w.number("Pro_precio_uni", i.Pro_precio_uni);
        w.number("Imp_bonif", i.Imp_bonif);
        w.number("Imp_total", i.Imp_total);
        w.number("Iva_id", i.Iva_id);
        w.end();
    });
}

} // namespace wsbfev1

using namespace wsbfev1;

Twsbfev1::Twsbfev1()
    : TCbteServicio(Servicio::Wsbfev1, wsbfev1::dialect(), QStringLiteral("wsbfe"), true)
{ }

const platform::com::DispatchTable<Iwsbfev1> &Twsbfev1::dispatchTable()
{
    static const auto table = TablaDespacho<Iwsbfev1>(iwsbfev1Desc(), &Iwsbfev1::AgregaFactura,
        &Iwsbfev1::AgregaOpcional, &Iwsbfev1::AgregaItem, &Iwsbfev1::Autorizar, &Iwsbfev1::login,
        &Iwsbfev1::get_CUIT, &Iwsbfev1::put_CUIT, &Iwsbfev1::get_URL, &Iwsbfev1::put_URL,
        &Iwsbfev1::get_Token, &Iwsbfev1::put_Token, &Iwsbfev1::get_Sign, &Iwsbfev1::put_Sign,
        &Iwsbfev1::get_ErrorCode, &Iwsbfev1::get_ErrorDesc, &Iwsbfev1::Reset,
        &Iwsbfev1::RecuperaLastCMP, &Iwsbfev1::SFRecuperaLastCMP, &Iwsbfev1::get_SFLastCMP,
        &Iwsbfev1::get_SFLastFecha, &Iwsbfev1::RecuperaLastID, &Iwsbfev1::SFRecuperaLastID,
        &Iwsbfev1::get_SFLastId, &Iwsbfev1::AutorizarRespuesta, &Iwsbfev1::get_SFCAE,
        &Iwsbfev1::get_SFVencimiento, &Iwsbfev1::get_SFResultado, &Iwsbfev1::get_SFReproceso,
        &Iwsbfev1::AutorizarRespuestaObs, &Iwsbfev1::CmpConsultar, &Iwsbfev1::SFCmpConsultar,
        &Iwsbfev1::get_SFCmpConsultarCAE, &Iwsbfev1::get_SFCmpConsultarVencimiento,
        &Iwsbfev1::get_XMLRequest, &Iwsbfev1::get_XMLResponse);
    return table;
}

QString Twsbfev1::progId()
{
    return QStringLiteral("TributelLib.wsbfev1");
}

HRESULT Twsbfev1::Reset()
{
    return guard([&] {
        // The last answer stays readable until the next Autorizar.
        FRequest = nuevoRequest();
    });
}

HRESULT Twsbfev1::AgregaFactura(double Id, std::int32_t tipo_doc, double nro_doc, std::int32_t Zona,
    std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro, double Imp_total,
    double imp_tot_conc, double imp_neto, double impto_liq, double impto_liq_rni, double imp_op_ex,
    double Imp_perc, double Imp_iibb, double Imp_perc_mun, double Imp_internos,
    const QString &Imp_moneda_Id, double Imp_moneda_ctz, const QString &Fecha_cbte)
{
    return guard([&] {
        // Every conversion first, so that a bad number leaves the request as it was.
        const std::int64_t id = truncar(Id), doc = truncar(nro_doc), nro = truncar(cbt_nro);
        ClsBFERequest &c = CrearRequest();
        c.Id = id;
        c.Tipo_doc = low16(tipo_doc);
        c.Nro_doc = doc;
        c.Zona = low16(Zona);
        c.Tipo_cbte = low16(Tipo_cbte);
        c.Punto_vta = Punto_vta;
        c.Cbte_nro = nro;
        c.Imp_total = Imp_total;
        c.Imp_tot_conc = imp_tot_conc;
        c.Imp_neto = imp_neto;
        c.Impto_liq = impto_liq;
        c.Impto_liq_rni = impto_liq_rni;
        c.Imp_op_ex = imp_op_ex;
        c.Imp_perc = Imp_perc;
        c.Imp_iibb = Imp_iibb;
        c.Imp_perc_mun = Imp_perc_mun;
        c.Imp_internos = Imp_internos;
        c.Imp_moneda_Id = Imp_moneda_Id;
        c.Imp_moneda_ctz = Imp_moneda_ctz;
        c.Fecha_cbte = Fecha_cbte;
    });
}

HRESULT Twsbfev1::AgregaOpcional(const QString &Id, const QString &Valor)
{
    return guard([&] { soap::append(CrearRequest().Opcionales, Opcional { Id, Valor }); });
}

HRESULT Twsbfev1::AgregaItem(const QString &Pro_codigo_ncm, const QString &Pro_codigo_sec,
    const QString &Pro_ds, double Pro_qty, std::int32_t Pro_umed, double Pro_precio_uni,
    double Imp_bonif, double Imp_total, std::int32_t Iva_id)
{
    return guard([&] {
        soap::append(CrearRequest().Items,
            Item { Pro_codigo_ncm, Pro_codigo_sec, Pro_ds, Pro_qty, Pro_umed, Pro_precio_uni,
                Imp_bonif, Imp_total, low16(Iva_id) });
    });
}

HRESULT Twsbfev1::Autorizar(VariantBool *Resultado)
{
    return autorizarPendiente(Resultado, "Reset y AgregaFactura");
}

HRESULT Twsbfev1::SFRecuperaLastCMP(
    std::int32_t Pto_venta, std::int32_t Tipo_cbte, VariantBool *Resultado)
{
    return consulta(Resultado, [&] {
        FSFLastFecha.clear();
        return recuperaLastCMP(Pto_venta, Tipo_cbte, FSFLastCMP, &FSFLastFecha);
    });
}

HRESULT Twsbfev1::get_SFLastFecha(QString *Value)
{
    return getProperty(Value, FSFLastFecha);
}

HRESULT Twsbfev1::RecuperaLastID(double *Id, VariantBool *Resultado)
{
    return ultimoIdMember(Id, Resultado);
}

HRESULT Twsbfev1::SFRecuperaLastID(VariantBool *Resultado)
{
    return consulta(Resultado, [&] { return ultimoId(FSFLastId); });
}

} // namespace tributel
