#include "accounts/ctacte.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importesreglas.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/escrituracomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// The ledger re-reads a movement this many times before giving up on it.
constexpr int kIntentosVerificacion = 3;

QChar letraDivisa(char divisa)
{
    return divisa == 0 || divisa == ' ' ? QChar(u'P') : QChar(QLatin1Char(divisa));
}

bool insertar(const TRCtaCte &cc)
{
    auto q = ConsultaDtMod(
        { QStringLiteral(
              "INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante,"),
            QStringLiteral(
                "  Id_SubComprobante, TipoComprobante, NroPtoVta, NroComprobante, Fecha,"),
            QStringLiteral(
                "  Id_Empresa, CodigoEmpresa, NombreEmpresa, Divisa, Cotizacion, Concepto,"),
            QStringLiteral("  Importe, ImportePagado, Estado, Usuario)"),
            QStringLiteral(
                "VALUES (:ent, :suc, :ptovta, :comp, :sub, :tipo, :nroptovta, :nro, :fecha,"),
            QStringLiteral("  :emp, :codemp, :nomemp, :divisa, :cotizacion, :concepto, :importe,"),
            QStringLiteral("  :pagado, :estado, :usuario);") });
    auto p = [&](const char *n) -> platform::Param & {
        return q->paramByName(QString::fromLatin1(n));
    };
    EnteroParam(p("ent"), cc.IdEntidad);
    EnteroParam(p("suc"), cc.IdSucursal);
    EnteroParam(p("ptovta"), cc.IdPtoVta);
    EnteroParam(p("comp"), cc.IdComprobante);
    EnteroParam(p("sub"), cc.IdSubComprobante);
    EnteroParam(p("tipo"), cc.TipoComprobante);
    TextoParam(p("nroptovta"), cc.NroPtoVta, 4);
    TextoParam(p("nro"), cc.NroComprobante, 10);
    if (EsFechaVacia(cc.Fecha))
        p("fecha").setNull();
    else
        p("fecha").setAsDate(FechaAQDate(cc.Fecha));
    EnteroParam(p("emp"), cc.IdEmpresa);
    TextoParam(p("codemp"), cc.CodigoEmpresa, 10);
    TextoParam(p("nomemp"), cc.NombreEmpresa, 40);
    TextoParam(p("divisa"), QString(cc.Divisa), 1);
    ImporteParam(p("cotizacion"), cc.Cotizacion);
    TextoParam(p("concepto"), cc.Concepto, 80);
    ImporteParam(p("importe"), cc.Importe);
    ImporteParam(p("pagado"), cc.ImportePagado);
    p("estado").setAsInteger(cc.Estado);
    TextoParam(p("usuario"), cc.Usuario, 20);
    try {
        q->execSql();
        return true;
    } catch (const platform::DatabaseError &) {
        // Inside a unit of work the caller's unit rolls back; no box while its locks are held.
        if (detail::EnUnidadDeTrabajo())
            throw;
        MsjError(QStringLiteral("Error al guardar Cta.Cte, Comuniquese con el Dpto. de Soporte."));
        return false;
    }
}

} // namespace

bool EsTipoCreditoCtaCte(quint8 tipo)
{
    static const SetOfByte fijos { 3, 38, 53, 65, 66, 67, 68, 69, 75, 81, 83, 96, 99, 102, 107, 112,
        127 };
    return fijos.contiene(tipo) || TiposRecibos.contiene(tipo) || TiposFacturasCompra.contiene(tipo)
        || TiposNotasDebitoCompra.contiene(tipo) || TiposNotasCreditoCompra.contiene(tipo);
}

namespace {

// What the movement reads besides the voucher: the type's short name (for a voucher without a
// concept of its own), the company's currency and that currency's value.
struct TLeidoCtaCte
{
    QString abreviado;
    QChar divisa;
    TImporte cotizacion;
};

TRCtaCte armarCtaCte(const TRComprobante &comp, const TLeidoCtaCte &leido)
{
    TRCtaCte cc;
    cc.IdEntidad = comp.IdEntidad;
    cc.IdSucursal = comp.IdSucursal;
    cc.IdPtoVta = comp.IdPtoVta;
    cc.IdComprobante = comp.IdComprobante;
    cc.IdSubComprobante = comp.IdSubComprobante;
    cc.TipoComprobante = comp.TipoComprobante;
    cc.NroPtoVta = comp.NroPtoVta.left(4);
    cc.NroComprobante = comp.NroComprobante.left(10);
    cc.Fecha = comp.Fecha;
    cc.IdEmpresa = comp.IdEmpresa;
    cc.CodigoEmpresa = comp.CodigoEmpresa.left(10);
    cc.NombreEmpresa = comp.NombreEmpresa;

    cc.Divisa = leido.divisa;
    cc.Cotizacion = leido.cotizacion;
    const int decimales = GetDecimalesImporte();
    TImporte importe = cc.Divisa == letraDivisa(comp.Divisa)
        ? comp.Total
        : ConvertirImporteXCotizaciones(comp.Total, comp.CotizacionDivisa, cc.Cotizacion);
    importe = importes::TruncarDecimales(decimales, importe);
    if (EsTipoCreditoCtaCte(comp.TipoComprobante))
        importe = importes::TruncarDecimales(decimales, -importe);
    cc.Importe = importe;

    cc.Concepto = !comp.Concepto.trimmed().isEmpty() ? comp.Concepto
                                                     : leido.abreviado + QLatin1Char(' ')
            + FormatearNroComprobanteTxt(comp.NroPtoVta, comp.NroComprobante);
    cc.Estado = 20;
    cc.Usuario = NombreUsuarioActual();
    return cc;
}

} // namespace

TRCtaCte ArmarCtaCte(const TRComprobante &comp)
{
    TLeidoCtaCte leido;
    if (comp.Concepto.trimmed().isEmpty())
        leido.abreviado = GetNombreAbrevComprobante(comp.TipoComprobante).trimmed();
    leido.divisa = GetDivisaEmpresaXId(comp.IdEmpresa);
    leido.cotizacion = GetValorDivisa(leido.divisa);
    return armarCtaCte(comp, leido);
}

bool InsertarCtaCte(const TRComprobante &comp)
{
    const TRCtaCte cc = ArmarCtaCte(comp);
    if (!LeerIniFlag(IniSeccion, QStringLiteral("ChkInsertCtaCte")))
        return insertar(cc);
    // The row read back decides; a few attempts, then the failure stands.
    for (int intento = 0; intento < kIntentosVerificacion; ++intento) {
        insertar(cc);
        TRCtaCte leido;
        if (CargarCtaCteXComprobante(comp.IdComprobante, leido))
            return true;
        MsjError(QStringLiteral(
            "Error al guardar Cta.Cte, Comuniquese con el Dpto. de Soporte.Cod.INI"));
    }
    return false;
}

std::function<bool(const TRComprobante &guardado)> PrepararCtaCte(const TRComprobante &comp)
{
    const bool conceptoDelNumero = comp.Concepto.trimmed().isEmpty();
    // One read for what ArmarCtaCte asks one value at a time: the company's currency ('P' when
    // it has none), its value (0 when the catalogue lacks it) and the type's short name.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT D.Divisa, (SELECT Valor FROM Divisas WHERE "
                                            "Codigo = D.Divisa LIMIT 1) AS Valor,"),
        QStringLiteral("  GetNombreAbrevComprobante(:tipo) AS Abreviado"),
        QStringLiteral("FROM (SELECT IFNULL(NULLIF(LEFT((SELECT Divisa FROM %1 WHERE "
                       "(Id_Empresa = :empresa) LIMIT 1), 1), ''), 'P') AS Divisa) AS D")
            .arg(TablaEmpresas()) });
    q->paramByName(QStringLiteral("tipo")).setAsInteger(comp.TipoComprobante);
    q->paramByName(QStringLiteral("empresa")).setAsInteger(comp.IdEmpresa);
    q->open();
    TLeidoCtaCte leido;
    leido.divisa = q->fieldByName(QStringLiteral("Divisa")).asString().at(0);
    leido.cotizacion = ImporteCampo(q->fieldByName(QStringLiteral("Valor")));
    const QString abreviado = q->fieldByName(QStringLiteral("Abreviado")).asString().trimmed();
    if (conceptoDelNumero)
        leido.abreviado = abreviado;
    const TRCtaCte armado = armarCtaCte(comp, leido);
    return [armado, conceptoDelNumero, abreviado](const TRComprobante &guardado) {
        TRCtaCte cc = armado;
        cc.IdComprobante = guardado.IdComprobante;
        cc.NroPtoVta = guardado.NroPtoVta.left(4);
        cc.NroComprobante = guardado.NroComprobante.left(10);
        if (conceptoDelNumero)
            cc.Concepto = abreviado + QLatin1Char(' ')
                + FormatearNroComprobanteTxt(guardado.NroPtoVta, guardado.NroComprobante);
        return insertar(cc);
    };
}

bool CargarCtaCteXComprobante(qint32 idComprobante, TRCtaCte &cc)
{
    cc = TRCtaCte();
    if (idComprobante == 0)
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM CCEmpre"),
        QStringLiteral("WHERE Id_Comprobante = :id LIMIT 1") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
    q->open();
    if (q->isEmpty())
        return false;
    auto f = [&](const char *n) -> const platform::Field & {
        return q->fieldByName(QString::fromLatin1(n));
    };
    cc.IdCCEmpre = f("Id_CCEmpre").asInteger();
    cc.IdEntidad = f("Id_Entidad").asInteger();
    cc.IdSucursal = quint8(f("Id_Sucursal").asInteger());
    cc.IdPtoVta = f("Id_PtoVta").asInteger();
    cc.IdComprobante = qint32(f("Id_Comprobante").asInteger());
    cc.IdSubComprobante = qint32(f("Id_SubComprobante").asInteger());
    cc.TipoComprobante = quint16(f("TipoComprobante").asInteger());
    cc.NroPtoVta = f("NroPtoVta").asString();
    cc.NroComprobante = f("NroComprobante").asString().left(10);
    cc.Fecha = QDateAFecha(f("Fecha").asDate());
    cc.IdEmpresa = qint32(f("Id_Empresa").asInteger());
    cc.CodigoEmpresa = f("CodigoEmpresa").asString();
    cc.NombreEmpresa = f("NombreEmpresa").asString();
    const QString divisa = f("Divisa").asString();
    cc.Divisa = divisa.isEmpty() ? QChar(u' ') : divisa.at(0);
    cc.Cotizacion = ImporteCampo(f("Cotizacion"));
    cc.Concepto = f("Concepto").asString();
    cc.Importe = ImporteCampo(f("Importe"));
    cc.ImportePagado = ImporteCampo(f("ImportePagado"));
    cc.Estado = quint8(f("Estado").asInteger());
    cc.Usuario = f("Usuario").asString();
    return true;
}

bool AnularCtaCteXComprobante(qint32 idComprobante, bool borrar, quint8 estado)
{
    if (idComprobante <= 0)
        return false;
    try {
        return detail::AnularFilas(QStringLiteral("CCEmpre"), QStringLiteral("Id_Comprobante"),
            idComprobante, borrar, estado);
    } catch (const platform::DatabaseError &) {
        if (detail::EnUnidadDeTrabajo())
            throw;
        return false;
    }
}
