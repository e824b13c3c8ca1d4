/*
 * Builds and sends the authorisation of one BFE voucher on top of the shared TCbteServicio base.
 * Reset puts a new request in FRequest, AgregaFactura fills its single-valued fields, AgregaItem
 * and AgregaOpcional append to its lists, and Autorizar leaves the sending to the base. The tables
 * at the top pair element names with struct members, and writeCmp writes a voucher from them. The
 * SF queries keep their answer in members, which a later get_SF call reads.
 */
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
    // Built on the first call and kept until the program ends, so the reference given to the base
    // in the constructor stays valid for the life of any client object.
    static const cbte::Dialect d { "BFE",
        soap::Binding { QStringLiteral("http://ar.gov.afip.dif.bfev1/"), true, false }, "Obs",
        "Tipo_cbte", "Tipo_cbte", false };
    return d;
}

// Must stay above kCmp, which refers to it: objects at this level are initialised from top to
// bottom.
const soap::Fields<Opcional> kOpcional { { "Id", &Opcional::Id }, { "Valor", &Opcional::Valor } };

// A member added to Item needs a row here too, or writeCmp leaves it out of the message.
const soap::Fields<Item> kItem { { "Pro_codigo_ncm", &Item::Pro_codigo_ncm },
    { "Pro_codigo_sec", &Item::Pro_codigo_sec }, { "Pro_ds", &Item::Pro_ds },
    { "Pro_qty", &Item::Pro_qty }, { "Pro_umed", &Item::Pro_umed },
    { "Pro_precio_uni", &Item::Pro_precio_uni }, { "Imp_bonif", &Item::Imp_bonif },
    { "Imp_total", &Item::Imp_total }, { "Iva_id", &Item::Iva_id } };

using C = ClsBFERequest;
// The last two rows take four parts: the name of the list, the name of one entry, the member, and
// the table that describes an entry.
const soap::Fields<C> kCmp { { "Id", &C::Id }, { "Tipo_doc", &C::Tipo_doc },
    { "Nro_doc", &C::Nro_doc }, { "Zona", &C::Zona }, { "Tipo_cbte", &C::Tipo_cbte },
    { "Punto_vta", &C::Punto_vta }, { "Cbte_nro", &C::Cbte_nro }, { "Imp_total", &C::Imp_total },
    { "Imp_tot_conc", &C::Imp_tot_conc }, { "Imp_neto", &C::Imp_neto },
    { "Impto_liq", &C::Impto_liq }, { "Impto_liq_rni", &C::Impto_liq_rni },
    { "Imp_op_ex", &C::Imp_op_ex }, { "Imp_perc", &C::Imp_perc }, { "Imp_iibb", &C::Imp_iibb },
    { "Imp_perc_mun", &C::Imp_perc_mun }, { "Imp_internos", &C::Imp_internos },
    { "Imp_moneda_Id", &C::Imp_moneda_Id }, { "Imp_moneda_ctz", &C::Imp_moneda_ctz },
    { "Fecha_cbte", &C::Fecha_cbte }, { "Opcionales", "Opcional", &C::Opcionales, kOpcional },
    { "Items", "Item", &C::Items, kItem } };

void writeCmp(Writer &w, const ClsBFERequest &c)
{
    soap::writeFields(w, c, kCmp);
}

} // namespace wsbfev1

using namespace wsbfev1;

// The base does the work common to the voucher services. What sets this one apart is passed here:
// service, dialect and service name.
Twsbfev1::Twsbfev1()
    : TCbteServicio(Servicio::Wsbfev1, wsbfev1::dialect(), QStringLiteral("wsbfe"), true)
{ }

const platform::com::DispatchTable<Iwsbfev1> &Twsbfev1::dispatchTable()
{
    // Created once, on the first call. The pointers name members of the interface, and since those
    // are virtual, a call through them reaches the overrides of this class.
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

// Fills the single-valued fields of the pending voucher and leaves Opcionales and Items alone. A
// second call without Reset therefore replaces the amounts but keeps the items already appended.
HRESULT Twsbfev1::AgregaFactura(double Id, std::int32_t tipo_doc, double nro_doc, std::int32_t Zona,
    std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro, double Imp_total,
    double imp_tot_conc, double imp_neto, double impto_liq, double impto_liq_rni, double imp_op_ex,
    double Imp_perc, double Imp_iibb, double Imp_perc_mun, double Imp_internos,
    const QString &Imp_moneda_Id, double Imp_moneda_ctz, const QString &Fecha_cbte)
{
    return guard([&] {
        // Every conversion first, so that a bad number leaves the request as it was.
        const std::int64_t id = truncar(Id), doc = truncar(nro_doc), nro = truncar(cbt_nro);
        // Taken after the three conversions above, so nothing in the request has changed if one of
        // them throws.
        ClsBFERequest &c = CrearRequest();
        c.Id = id;
        // The message struct holds the type codes and Zona in 16 bits while the COM signature
        // passes 32; Punto_vta below keeps its full width.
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
        // The values fill Item by position, so their order must match the declaration order in the
        // struct; swapping two doubles there would compile and send wrong amounts. Iva_id needs
        // low16 because braces do not accept a narrowing from 32 to 16 bits.
        soap::append(CrearRequest().Items,
            Item { Pro_codigo_ncm, Pro_codigo_sec, Pro_ds, Pro_qty, Pro_umed, Pro_precio_uni,
                Imp_bonif, Imp_total, low16(Iva_id) });
    });
}

HRESULT Twsbfev1::Autorizar(VariantBool *Resultado)
{
    // The text names the calls that have to come before Autorizar.
    return autorizarPendiente(Resultado, "Reset y AgregaFactura");
}

HRESULT Twsbfev1::SFRecuperaLastCMP(
    std::int32_t Pto_venta, std::int32_t Tipo_cbte, VariantBool *Resultado)
{
    return consulta(Resultado, [&] {
        // Cleared before the query, so a failed one does not leave the date of an earlier voucher
        // beside its outcome.
        FSFLastFecha.clear();
        // One query yields two values: the number goes to FSFLastCMP and the date to FSFLastFecha.
        return recuperaLastCMP(Pto_venta, Tipo_cbte, FSFLastCMP, &FSFLastFecha);
    });
}

HRESULT Twsbfev1::get_SFLastFecha(QString *Value)
{
    return getProperty(Value, FSFLastFecha);
}

HRESULT Twsbfev1::RecuperaLastID(double *Id, VariantBool *Resultado)
{
    // Gives the number straight to the caller through Id, whereas SFRecuperaLastID stores it in
    // FSFLastId.
    return ultimoIdMember(Id, Resultado);
}

HRESULT Twsbfev1::SFRecuperaLastID(VariantBool *Resultado)
{
    return consulta(Resultado, [&] { return ultimoId(FSFLastId); });
}

} // namespace tributel
