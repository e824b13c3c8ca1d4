#include "treasury/caja.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

namespace {

// A zero time is stored as NULL, as the system writes its time literals.
void hora(platform::Param &p, TDateTime h)
{
    const QTime t = FechaAQTime(h);
    if (!t.isValid() || t == QTime(0, 0))
        p.setNull();
    else
        p.setAsString(t.toString(QStringLiteral("HH:mm:ss")));
}

QString letra(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

// The columns both tables copy from the voucher.
template <class R> bool armar(const TRComprobante &comp, const QString &rubro, R &r)
{
    r.IdEntidad = comp.IdEntidad;
    r.IdSucursal = comp.IdSucursal;
    r.IdPtoVta = comp.IdPtoVta;
    r.NroPtoVta = comp.NroPtoVta.left(4);
    r.Fecha = comp.Fecha;
    r.Hora = comp.Hora;
    r.IdComprobante = comp.IdComprobante;
    r.TipoCompOri = comp.TipoComprobante;
    r.NroPtoVtaCompOri = comp.NroPtoVta.left(4);
    r.NroCompOri = comp.NroComprobante.left(10);
    r.IdEmpreOri = comp.IdEmpresa;
    r.CodEmpreOri = comp.CodigoEmpresa.left(10);
    r.Rubro = rubro.left(10);
    return comp.IdComprobante != 0;
}

// The columns both tables carry from the voucher, bound by the same names.
template <class R> void vincularOrigen(platform::Query &q, const R &r)
{
    auto p
        = [&](const char *n) -> platform::Param & { return q.paramByName(QString::fromLatin1(n)); };
    EnteroParam(p("ent"), r.IdEntidad);
    EnteroParam(p("suc"), r.IdSucursal);
    EnteroParam(p("ptovta"), r.IdPtoVta);
    TextoParam(p("nroptovta"), r.NroPtoVta, 4);
    FechaParam(p("fecha"), r.Fecha);
    hora(p("hora"), r.Hora);
    TextoParam(p("rubro"), r.Rubro, 10);
    EnteroParam(p("comp"), r.IdComprobante);
    EnteroParam(p("tipo"), r.TipoCompOri);
    TextoParam(p("nroptovtaori"), r.NroPtoVtaCompOri, 4);
    TextoParam(p("nroori"), r.NroCompOri, 10);
    EnteroParam(p("emp"), r.IdEmpreOri);
    TextoParam(p("codemp"), r.CodEmpreOri, 10);
    TextoParam(p("divisa"), letra(r.Divisa), 1);
    ImporteParam(p("cotizacion"), r.Cotizacion);
    ImporteParam(p("importe"), r.Importe);
}

} // namespace

void LimpiarRegistroCaja(TRCaja &caja)
{
    caja = TRCaja();
}

void LimpiarRegistroCajaDet(TRCajaDet &det)
{
    det = TRCajaDet();
}

bool ArmarRegistroCaja(const TRComprobante &comp, const QString &rubro, TRCaja &caja)
{
    LimpiarRegistroCaja(caja);
    return armar(comp, rubro, caja);
}

bool ArmarRegistroCajaDet(const TRComprobante &comp, const QString &rubro, TRCajaDet &det)
{
    LimpiarRegistroCajaDet(det);
    const bool conId = armar(comp, rubro, det);
    det.Importe = comp.Total;
    det.Divisa = comp.Divisa ? QChar(QLatin1Char(comp.Divisa)) : QChar();
    det.Cotizacion = comp.CotizacionDivisa;
    return conId;
}

void InsertarCaja(const TRCaja &c)
{
    auto q = ConsultaDtMod(
        { QStringLiteral(
              "INSERT INTO Caja (Id_Caja, Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta,"),
            QStringLiteral("  Fecha, Hora, Rubro, Detalle, Importe, Divisa, Cotizacion, ModoPago,"),
            QStringLiteral(
                "  Id_Comprobante, TipoCompOri, NroPtoVtaCompOri, NroCompOri, Id_EmpreOri,"),
            QStringLiteral(
                "  CodEmpreOri, Id_Tarjeta, Tarjeta, NroCupon, NroIntTarjeta, Id_Banco, Banco,"),
            QStringLiteral("  Id_Cheque, NroCheque, NroIntCheque, Id_CjaRubGas, Estado)"),
            QStringLiteral("VALUES (NULL, :ent, :suc, :ptovta, :nroptovta, :fecha, :hora, :rubro,"),
            QStringLiteral("  :detalle, :importe, :divisa, :cotizacion, :modo, :comp, :tipo,"),
            QStringLiteral(
                "  :nroptovtaori, :nroori, :emp, :codemp, :tarjeta, :codtarjeta, :cupon,"),
            QStringLiteral("  :inttarjeta, :banco, :codbanco, :cheque, :nrocheque, :intcheque,"),
            QStringLiteral("  :rubgas, 20);") });
    vincularOrigen(*q, c);
    auto p = [&](const char *n) -> platform::Param & {
        return q->paramByName(QString::fromLatin1(n));
    };
    TextoParam(p("detalle"), c.Detalle, 80);
    TextoParam(p("modo"), c.ModoPago, 10);
    EnteroParam(p("tarjeta"), c.IdTarjeta);
    TextoParam(p("codtarjeta"), c.Tarjeta, 10);
    TextoParam(p("cupon"), c.NroCupon, 10);
    TextoParam(p("inttarjeta"), c.NroIntTarjeta, 10);
    EnteroParam(p("banco"), c.IdBanco);
    TextoParam(p("codbanco"), c.Banco, 10);
    EnteroParam(p("cheque"), c.IdCheque);
    TextoParam(p("nrocheque"), c.NroCheque, 10);
    TextoParam(p("intcheque"), c.NroIntCheque, 10);
    EnteroParam(p("rubgas"), c.IdCjaRubGas);
    q->execSql();
}

void InsertarCajaDet(const TRCajaDet &d)
{
    auto q = ConsultaDtMod(
        { QStringLiteral("INSERT INTO CajaDet (Id_CajaDet, Id_Entidad, Id_Sucursal, Id_PtoVta,"),
            QStringLiteral(
                "  NroPtoVta, Rubro, Fecha, Hora, CONCEPTO, Id_Comprobante, TipoCompOri,"),
            QStringLiteral(
                "  NroPtoVtaCompOri, NroCompOri, Id_EmpreOri, CodEmpreOri, Estado, Divisa,"),
            QStringLiteral("  Cotizacion, Importe)"),
            QStringLiteral("VALUES (NULL, :ent, :suc, :ptovta, :nroptovta, :rubro, :fecha, :hora,"),
            QStringLiteral("  :concepto, :comp, :tipo, :nroptovtaori, :nroori, :emp, :codemp, 20,"),
            QStringLiteral("  :divisa, :cotizacion, :importe);") });
    vincularOrigen(*q, d);
    TextoParam(q->paramByName(QStringLiteral("concepto")), d.Concepto, 230);
    q->execSql();
}
