#pragma once

#include "einvoice-server/tcbteservicio.h"

namespace tributel {

namespace wsfexv1 {

using soap::List;
using soap::Opt;

struct Permiso
{
    QString Id_permiso;
    std::int32_t Dst_merc = 0;
};

struct Cmp_asoc
{
    std::int16_t Cbte_tipo = 0;
    std::int16_t Cbte_punto_vta = 0;
    std::int64_t Cbte_nro = 0;
    std::int64_t Cbte_cuit = 0;
};

// Decimals are kept as the text they travel as.
struct Item
{
    QString Pro_codigo;
    QString Pro_ds;
    QString Pro_qty;
    std::int32_t Pro_umed = 0;
    QString Pro_precio_uni;
    QString Pro_bonificacion;
    QString Pro_total_item;
};

// The voucher of an export authorisation. A text is sent once it was set, also when empty.
struct ClsFEXRequest
{
    std::int64_t Id = 0;
    Opt<QString> Fecha_cbte;
    std::int16_t Cbte_Tipo = 0;
    std::int16_t Punto_vta = 0;
    std::int64_t Cbte_nro = 0;
    std::int16_t Tipo_expo = 0;
    Opt<QString> Permiso_existente;
    List<Permiso> Permisos;
    std::int16_t Dst_cmp = 0;
    Opt<QString> Cliente;
    std::int64_t Cuit_pais_cliente = 0;
    Opt<QString> Domicilio_cliente;
    Opt<QString> Id_impositivo;
    Opt<QString> Moneda_Id;
    Opt<QString> Moneda_ctz;
    Opt<QString> Obs_comerciales;
    Opt<QString> Imp_total;
    Opt<QString> Obs;
    List<Cmp_asoc> Cmps_asoc;
    Opt<QString> Forma_pago;
    Opt<QString> Incoterms;
    Opt<QString> Incoterms_Ds;
    std::int16_t Idioma_cbte = 0;
    List<Item> Items;
};

struct FEXAuthorize
{
    cbte::Auth Auth;
    ClsFEXRequest Cmp;
};

const cbte::Dialect &dialect();
void writeCmp(soap::Writer &w, const ClsFEXRequest &c);

} // namespace wsfexv1

// Client of the export voucher service (coclass wsfexv1). One object serves one voucher: the
// pending request, made by the first adding member with the credentials of that moment, is
// never emptied.
class Twsfexv1 final : public TCbteServicio<Iwsfexv1, Twsfexv1, wsfexv1::FEXAuthorize>
{
public:
    Twsfexv1();

    static const platform::com::DispatchTable<Iwsfexv1> &dispatchTable();
    static QString progId();

    HRESULT AgregaFactura(double Id, const QString &Fecha_cbte, std::int32_t Tipo_cbte,
        std::int32_t Punto_vta, double Cbte_nro, std::int32_t Tipo_expo,
        const QString &Permiso_existente, std::int32_t Dst_cmp, const QString &Cliente,
        double Cuit_pais_cliente, const QString &Domicilio_cliente, const QString &Id_impositivo,
        const QString &Moneda_Id, double Moneda_ctz, const QString &Obs_comerciales,
        double Imp_total, const QString &Obs, const QString &Forma_pago, const QString &Incoterms,
        const QString &Incoterms_Ds, std::int32_t Idioma_cbte) override;
    HRESULT Autorizar(VariantBool *Resultado) override;
    HRESULT AgregaPermiso(const QString &Id_permiso, std::int32_t Dst_merc) override;
    HRESULT AgregaCompAsoc(std::int32_t Cbte_tipo, std::int32_t Cbte_punto_vta, double Cbte_nro,
        double Cbte_cuit) override;
    HRESULT AgregaItem(const QString &Pro_codigo, const QString &Pro_ds, double Pro_qty,
        std::int32_t Pro_umed, double Pro_precio_uni, double Pro_total_item,
        double Pro_bonificacion) override;
    HRESULT SFRecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado) override;
    HRESULT UltimoIdTrans(double *Resultado, VariantBool *Res) override;
    HRESULT SFUltimoIdTrans(VariantBool *Resultado) override;
};

} // namespace tributel
