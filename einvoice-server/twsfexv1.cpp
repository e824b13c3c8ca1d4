#include "einvoice-server/twsfexv1.h"

#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/typelibrary.h"

namespace tributel {

using soap::decimalGeneral15;
using soap::low16;
using soap::truncar;
using soap::Writer;

namespace wsfexv1 {

const cbte::Dialect &dialect()
{
    // Empty texts are sent: the export service's binding writes every element it was given.
    static const cbte::Dialect d { "FEX",
        soap::Binding { QStringLiteral("http://ar.gov.afip.dif.fexv1/"), true, true },
        "Motivos_Obs", "Cbte_Tipo", "Cbte_tipo", true };
    return d;
}

void writeCmp(Writer &w, const ClsFEXRequest &c)
{
    w.number("Id", c.Id);
    w.text("Fecha_cbte", c.Fecha_cbte);
    w.number("Cbte_Tipo", c.Cbte_Tipo);
    w.number("Punto_vta", c.Punto_vta);
    w.number("Cbte_nro", c.Cbte_nro);
    w.number("Tipo_expo", c.Tipo_expo);
    w.text("Permiso_existente", c.Permiso_existente);
    soap::writeList(w, "Permisos", c.Permisos, [&](const Permiso &p) {
        w.begin("Permiso");
        w.text("Id_permiso", p.Id_permiso);
        w.number("Dst_merc", p.Dst_merc);
        w.end();
    });
    w.number("Dst_cmp", c.Dst_cmp);
    w.text("Cliente", c.Cliente);
    w.number("Cuit_pais_cliente", c.Cuit_pais_cliente);
    w.text("Domicilio_cliente", c.Domicilio_cliente);
    w.text("Id_impositivo", c.Id_impositivo);
    w.text("Moneda_Id", c.Moneda_Id);
    w.text("Moneda_ctz", c.Moneda_ctz);
    w.text("Obs_comerciales", c.Obs_comerciales);
    w.text("Imp_total", c.Imp_total);
    w.text("Obs", c.Obs);
    soap::writeList(w, "Cmps_asoc", c.Cmps_asoc, [&](const Cmp_asoc &a) {
        w.begin("Cmp_asoc");
        w.number("Cbte_tipo", a.Cbte_tipo);
        w.number("Cbte_punto_vta", a.Cbte_punto_vta);
        w.number("Cbte_nro", a.Cbte_nro);
        w.number("Cbte_cuit", a.Cbte_cuit);
        w.end();
    });
    w.text("Forma_pago", c.Forma_pago);
    w.text("Incoterms", c.Incoterms);
    w.text("Incoterms_Ds", c.Incoterms_Ds);
    w.number("Idioma_cbte", c.Idioma_cbte);
    soap::writeList(w, "Items", c.Items, [&](const Item &i) {
        w.begin("Item");
        w.text("Pro_codigo", i.Pro_codigo);
        w.text("Pro_ds", i.Pro_ds);
        w.text("Pro_qty", i.Pro_qty);
        w.number("Pro_umed", i.Pro_umed);
        w.text("Pro_precio_uni", i.Pro_precio_uni);
        w.text("Pro_bonificacion", i.Pro_bonificacion);
        w.text("Pro_total_item", i.Pro_total_item);
        w.end();
    });
}

} // namespace wsfexv1

using namespace wsfexv1;

Twsfexv1::Twsfexv1()
    : TCbteServicio(Servicio::Wsfexv1, wsfexv1::dialect(), QStringLiteral("wsfex"), false)
{ }

const platform::com::DispatchTable<Iwsfexv1> &Twsfexv1::dispatchTable()
{
    static const auto table = TablaDespacho<Iwsfexv1>(iwsfexv1Desc(), &Iwsfexv1::AgregaFactura,
        &Iwsfexv1::login, &Iwsfexv1::Autorizar, &Iwsfexv1::get_ErrorCode, &Iwsfexv1::get_ErrorDesc,
        &Iwsfexv1::get_URL, &Iwsfexv1::put_URL, &Iwsfexv1::get_CUIT, &Iwsfexv1::put_CUIT,
        &Iwsfexv1::AutorizarRespuesta, &Iwsfexv1::RecuperaLastCMP, &Iwsfexv1::AgregaPermiso,
        &Iwsfexv1::AgregaCompAsoc, &Iwsfexv1::AgregaItem, &Iwsfexv1::get_Token,
        &Iwsfexv1::put_Token, &Iwsfexv1::get_Sign, &Iwsfexv1::put_Sign, &Iwsfexv1::get_XMLRequest,
        &Iwsfexv1::get_XMLResponse, &Iwsfexv1::SFRecuperaLastCMP, &Iwsfexv1::get_SFLastCMP,
        &Iwsfexv1::get_SFCAE, &Iwsfexv1::get_SFVencimiento, &Iwsfexv1::get_SFResultado,
        &Iwsfexv1::get_SFReproceso, &Iwsfexv1::SFCmpConsultar, &Iwsfexv1::get_SFCmpConsultarCAE,
        &Iwsfexv1::get_SFCmpConsultarVencimiento, &Iwsfexv1::UltimoIdTrans,
        &Iwsfexv1::AutorizarRespuestaObs, &Iwsfexv1::CmpConsultar, &Iwsfexv1::SFUltimoIdTrans,
        &Iwsfexv1::get_SFLastId);
    return table;
}

QString Twsfexv1::progId()
{
    return QStringLiteral("TributelLib.wsfexv1");
}

HRESULT Twsfexv1::AgregaFactura(double Id, const QString &Fecha_cbte, std::int32_t Tipo_cbte,
    std::int32_t Punto_vta, double Cbte_nro, std::int32_t Tipo_expo,
    const QString &Permiso_existente, std::int32_t Dst_cmp, const QString &Cliente,
    double Cuit_pais_cliente, const QString &Domicilio_cliente, const QString &Id_impositivo,
    const QString &Moneda_Id, double Moneda_ctz, const QString &Obs_comerciales, double Imp_total,
    const QString &Obs, const QString &Forma_pago, const QString &Incoterms,
    const QString &Incoterms_Ds, std::int32_t Idioma_cbte)
{
    return guard([&] {
        // Every conversion first, so that a bad number leaves the request as it was.
        const std::int64_t id = truncar(Id), nro = truncar(Cbte_nro),
                           cuitPais = truncar(Cuit_pais_cliente);
        ClsFEXRequest &c = CrearRequest();
        c.Id = id;
        c.Fecha_cbte = Fecha_cbte;
        c.Cbte_Tipo = low16(Tipo_cbte);
        c.Punto_vta = low16(Punto_vta);
        c.Cbte_nro = nro;
        c.Tipo_expo = low16(Tipo_expo);
        c.Permiso_existente = Permiso_existente;
        c.Dst_cmp = low16(Dst_cmp);
        c.Cliente = Cliente;
        c.Cuit_pais_cliente = cuitPais;
        c.Domicilio_cliente = Domicilio_cliente;
        c.Id_impositivo = Id_impositivo;
        c.Moneda_Id = Moneda_Id;
        c.Moneda_ctz = decimalGeneral15(Moneda_ctz);
        c.Obs_comerciales = Obs_comerciales;
        c.Imp_total = decimalGeneral15(Imp_total);
        c.Obs = Obs;
        c.Forma_pago = Forma_pago;
        c.Incoterms = Incoterms;
        c.Incoterms_Ds = Incoterms_Ds;
        c.Idioma_cbte = low16(Idioma_cbte);
    });
}

HRESULT Twsfexv1::AgregaPermiso(const QString &Id_permiso, std::int32_t Dst_merc)
{
    return guard([&] { soap::append(CrearRequest().Permisos, Permiso { Id_permiso, Dst_merc }); });
}

HRESULT Twsfexv1::AgregaCompAsoc(
    std::int32_t Cbte_tipo, std::int32_t Cbte_punto_vta, double Cbte_nro, double Cbte_cuit)
{
    return guard([&] {
        const Cmp_asoc a { low16(Cbte_tipo), low16(Cbte_punto_vta), truncar(Cbte_nro),
            truncar(Cbte_cuit) };
        soap::append(CrearRequest().Cmps_asoc, a);
    });
}

HRESULT Twsfexv1::AgregaItem(const QString &Pro_codigo, const QString &Pro_ds, double Pro_qty,
    std::int32_t Pro_umed, double Pro_precio_uni, double Pro_total_item, double Pro_bonificacion)
{
    return guard([&] {
        soap::append(CrearRequest().Items,
            Item { Pro_codigo, Pro_ds, decimalGeneral15(Pro_qty), Pro_umed,
                decimalGeneral15(Pro_precio_uni), decimalGeneral15(Pro_bonificacion),
                decimalGeneral15(Pro_total_item) });
    });
}

HRESULT Twsfexv1::Autorizar(VariantBool *Resultado)
{
    return autorizarPendiente(Resultado, "AgregaFactura");
}

HRESULT Twsfexv1::SFRecuperaLastCMP(
    std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado)
{
    return consulta(
        Resultado, [&] { return recuperaLastCMP(PtoVta, TipoComp, FSFLastCMP, nullptr); });
}

HRESULT Twsfexv1::UltimoIdTrans(double *Resultado, VariantBool *Res)
{
    return ultimoIdMember(Resultado, Res);
}

HRESULT Twsfexv1::SFUltimoIdTrans(VariantBool *Resultado)
{
    return consulta(Resultado, [&] { return ultimoId(FSFLastId); });
}

} // namespace tributel
