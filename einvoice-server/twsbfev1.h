/*
 * Declares the message structs of the BFE service and the COM client that fills them.
 * ClsBFERequest is the voucher, with its items and optional data as nested lists, and BFEAuthorize
 * joins it to the credentials. Twsbfev1 passes that pair to TCbteServicio as the request type and
 * overrides the calls whose arguments or stored results are particular to this service.
 */
#pragma once

#include "einvoice-server/tcbteservicio.h"

namespace tributel {

namespace wsbfev1 {

using soap::List;
using soap::Opt;

// Filled by position in AgregaOpcional, so Id has to stay before Valor.
struct Opcional
{
    Opt<QString> Id;
    Opt<QString> Valor;
};

// One line of the voucher. AgregaItem fills it by position, so a member added or moved here must
// be matched there and in the kItem table.
struct Item
{
    Opt<QString> Pro_codigo_ncm;
    Opt<QString> Pro_codigo_sec;
    Opt<QString> Pro_ds;
    double Pro_qty = 0;
    std::int32_t Pro_umed = 0;
    double Pro_precio_uni = 0;
    double Imp_bonif = 0;
    double Imp_total = 0;
    std::int16_t Iva_id = 0;
};

// The voucher of a fiscal-bond authorisation; empty texts are left out.
struct ClsBFERequest
{
    // 64 bits, like Nro_doc and Cbte_nro: the three arrive as doubles and are truncated by
    // AgregaFactura.
    std::int64_t Id = 0;
    std::int16_t Tipo_doc = 0;
    std::int64_t Nro_doc = 0;
    std::int16_t Zona = 0;
    std::int16_t Tipo_cbte = 0;
    std::int32_t Punto_vta = 0;
    std::int64_t Cbte_nro = 0;
    double Imp_total = 0;
    double Imp_tot_conc = 0;
    double Imp_neto = 0;
    double Impto_liq = 0;
    double Impto_liq_rni = 0;
    double Imp_op_ex = 0;
    double Imp_perc = 0;
    double Imp_iibb = 0;
    double Imp_perc_mun = 0;
    double Imp_internos = 0;
    Opt<QString> Imp_moneda_Id;
    double Imp_moneda_ctz = 0;
    Opt<QString> Fecha_cbte;
    // Both lists grow through AgregaOpcional and AgregaItem, and a new request from Reset starts
    // them afresh.
    List<Opcional> Opcionales;
    List<Item> Items;
};

// What is sent as a whole: credentials and a single voucher, unlike the wsfev1 request, which
// carries a list of them.
struct BFEAuthorize
{
    cbte::Auth Auth;
    ClsBFERequest Cmp;
};

const cbte::Dialect &dialect();
void writeCmp(soap::Writer &w, const ClsBFERequest &c);

} // namespace wsbfev1

// Client of the fiscal-bond voucher service (coclass wsbfev1): Reset starts each voucher with
// the credentials of that moment, so one object authorises vouchers one after another.
class Twsbfev1 final : public TCbteServicio<Iwsbfev1, Twsbfev1, wsbfev1::BFEAuthorize>
{
public:
    Twsbfev1();

    static const platform::com::DispatchTable<Iwsbfev1> &dispatchTable();
    static QString progId();

    HRESULT AgregaFactura(double Id, std::int32_t tipo_doc, double nro_doc, std::int32_t Zona,
        std::int32_t Tipo_cbte, std::int32_t Punto_vta, double cbt_nro, double Imp_total,
        double imp_tot_conc, double imp_neto, double impto_liq, double impto_liq_rni,
        double imp_op_ex, double Imp_perc, double Imp_iibb, double Imp_perc_mun,
        double Imp_internos, const QString &Imp_moneda_Id, double Imp_moneda_ctz,
        const QString &Fecha_cbte) override;
    HRESULT AgregaOpcional(const QString &Id, const QString &Valor) override;
    HRESULT AgregaItem(const QString &Pro_codigo_ncm, const QString &Pro_codigo_sec,
        const QString &Pro_ds, double Pro_qty, std::int32_t Pro_umed, double Pro_precio_uni,
        double Imp_bonif, double Imp_total, std::int32_t Iva_id) override;
    HRESULT Autorizar(VariantBool *Resultado) override;
    // Call it after the token, sign and CUIT are set, because the new request takes the
    // credentials present at that time.
    HRESULT Reset() override;
    HRESULT SFRecuperaLastCMP(
        std::int32_t Pto_venta, std::int32_t Tipo_cbte, VariantBool *Resultado) override;
    HRESULT get_SFLastFecha(QString *Value) override;
    HRESULT RecuperaLastID(double *Id, VariantBool *Resultado) override;
    HRESULT SFRecuperaLastID(VariantBool *Resultado) override;

private:
    // Date found by the last SFRecuperaLastCMP; empty before the first query and cleared at the
    // start of each one.
    QString FSFLastFecha;
};

} // namespace tributel
