/*
 * Collects an export voucher from the caller, maps it to XML elements and has it authorised. The
 * adding members all write into the one request that CrearRequest returns: AgregaFactura sets the
 * single fields, the others append to the lists, and Autorizar sends the result. The field tables
 * pair each struct member with its element name, and writeCmp writes a voucher through them.
 * Members starting with SF leave their answer in fields of the object and return only a Boolean.
 */
#include "einvoice-server/twsfexv1.h"

#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/typelibrary.h"

namespace tributel {

using soap::decimalGeneral15;
using soap::low16;
using soap::truncar;
using soap::Writer;

namespace wsfexv1 {

// Built on the first call and kept for the life of the program, so the reference handed to the
// base class by the constructor stays valid. "Cbte_Tipo" and "Cbte_tipo" are two different names,
// since XML is case-sensitive; do not unify them.
const cbte::Dialect &dialect()
{
    // Empty texts are sent: the export service's binding writes every element it was given.
    static const cbte::Dialect d { "FEX",
        soap::Binding { QStringLiteral("http://ar.gov.afip.dif.fexv1/"), true, true },
        "Motivos_Obs", "Cbte_Tipo", "Cbte_tipo", true };
    return d;
}

// This table and the next two must stay above kCmp, which uses them while it is being initialised;
// within one file, such objects are initialised in the order of their definitions.
const soap::Fields<Permiso> kPermiso { { "Id_permiso", &Permiso::Id_permiso },
    { "Dst_merc", &Permiso::Dst_merc } };

const soap::Fields<Cmp_asoc> kCmpAsoc { { "Cbte_tipo", &Cmp_asoc::Cbte_tipo },
    { "Cbte_punto_vta", &Cmp_asoc::Cbte_punto_vta }, { "Cbte_nro", &Cmp_asoc::Cbte_nro },
    { "Cbte_cuit", &Cmp_asoc::Cbte_cuit } };

// The discount comes before the total, as in the struct Item but not as in the parameters of
// AgregaItem.
const soap::Fields<Item> kItem { { "Pro_codigo", &Item::Pro_codigo }, { "Pro_ds", &Item::Pro_ds },
    { "Pro_qty", &Item::Pro_qty }, { "Pro_umed", &Item::Pro_umed },
    { "Pro_precio_uni", &Item::Pro_precio_uni }, { "Pro_bonificacion", &Item::Pro_bonificacion },
    { "Pro_total_item", &Item::Pro_total_item } };

using C = ClsFEXRequest;
// A plain row is element name and member. A list row has four parts: the outer element, the
// element of each entry, the member and the table for the entries. A new member of ClsFEXRequest
// needs a row here, or writeCmp will not write it.
const soap::Fields<C> kCmp { { "Id", &C::Id }, { "Fecha_cbte", &C::Fecha_cbte },
    { "Cbte_Tipo", &C::Cbte_Tipo }, { "Punto_vta", &C::Punto_vta }, { "Cbte_nro", &C::Cbte_nro },
    { "Tipo_expo", &C::Tipo_expo }, { "Permiso_existente", &C::Permiso_existente },
    { "Permisos", "Permiso", &C::Permisos, kPermiso }, { "Dst_cmp", &C::Dst_cmp },
    { "Cliente", &C::Cliente }, { "Cuit_pais_cliente", &C::Cuit_pais_cliente },
    { "Domicilio_cliente", &C::Domicilio_cliente }, { "Id_impositivo", &C::Id_impositivo },
    { "Moneda_Id", &C::Moneda_Id }, { "Moneda_ctz", &C::Moneda_ctz },
    { "Obs_comerciales", &C::Obs_comerciales }, { "Imp_total", &C::Imp_total }, { "Obs", &C::Obs },
    { "Cmps_asoc", "Cmp_asoc", &C::Cmps_asoc, kCmpAsoc }, { "Forma_pago", &C::Forma_pago },
    { "Incoterms", &C::Incoterms }, { "Incoterms_Ds", &C::Incoterms_Ds },
    { "Idioma_cbte", &C::Idioma_cbte }, { "Items", "Item", &C::Items, kItem } };

void writeCmp(Writer &w, const ClsFEXRequest &c)
{
    soap::writeFields(w, c, kCmp);
}

} // namespace wsfexv1

using namespace wsfexv1;

Twsfexv1::Twsfexv1()
    : TCbteServicio(Servicio::Wsfexv1, wsfexv1::dialect(), QStringLiteral("wsfex"), false)
{ }

const platform::com::DispatchTable<Iwsfexv1> &Twsfexv1::dispatchTable()
{
    // The pointers carry no names or ids, so their position is what ties them to the description
    // from iwsfexv1Desc. Add or move members in both together. The table is built once, on the
    // first call.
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
        // Asked for only after the conversions above. The lists are not touched below, so permits,
        // associated vouchers and items added before this call stay, and a second call just
        // overwrites the single fields.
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

// May come before AgregaFactura, because CrearRequest makes the request when there is none.
// Dst_merc keeps its 32 bits, while Dst_cmp of the voucher is narrowed to 16.
HRESULT Twsfexv1::AgregaPermiso(const QString &Id_permiso, std::int32_t Dst_merc)
{
    return guard([&] { soap::append(CrearRequest().Permisos, Permiso { Id_permiso, Dst_merc }); });
}

HRESULT Twsfexv1::AgregaCompAsoc(
    std::int32_t Cbte_tipo, std::int32_t Cbte_punto_vta, double Cbte_nro, double Cbte_cuit)
{
    return guard([&] {
        // Converted before CrearRequest is called, so a number that truncar refuses neither
        // creates a request nor adds an entry.
        const Cmp_asoc a { low16(Cbte_tipo), low16(Cbte_punto_vta), truncar(Cbte_nro),
            truncar(Cbte_cuit) };
        soap::append(CrearRequest().Cmps_asoc, a);
    });
}

HRESULT Twsfexv1::AgregaItem(const QString &Pro_codigo, const QString &Pro_ds, double Pro_qty,
    std::int32_t Pro_umed, double Pro_precio_uni, double Pro_total_item, double Pro_bonificacion)
{
    return guard([&] {
        // Item is filled by position, with the discount ahead of the total, while the parameters
        // arrive the other way round. Both are texts by then, so a swap would compile.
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

// The number goes to FSFLastCMP and not to the caller, who gets only the Boolean.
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

// Counterpart of UltimoIdTrans for callers without a reference parameter: the Id is kept in
// FSFLastId.
HRESULT Twsfexv1::SFUltimoIdTrans(VariantBool *Resultado)
{
    return consulta(Resultado, [&] { return ultimoId(FSFLastId); });
}

} // namespace tributel
