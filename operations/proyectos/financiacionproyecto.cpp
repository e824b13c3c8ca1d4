/*
 * Handles the money of a project: it totals its advances, expenses and instalments, creates and
 * collects advances and expenses, records a seller's commission, and generates or removes packs of
 * instalments. Vouchers belong to a project through application rows, and both the totals and the
 * financing links find them that way. The functions that create or remove vouchers run in one
 * unit, lock the row they compete for before checking it, and throw EKzError to give the whole
 * unit up. Collecting is a separate step on a voucher already saved. The project row keeps the
 * count, amount and id list of each pack, and those columns decide which pack can be generated or
 * removed next.
 */
#include "operations/proyectos/financiacionproyecto.h"

#include "accounts/ctacte.h"
#include "accounts/financiacion/financiacion.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "invoicing/servicioscobro.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "treasury/divisas.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/anulacion.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

struct TSumas
{
    TImporte Total, Saldo;
    // A count of 0 tells "no voucher yet" from "vouchers with nothing left to pay", which both
    // show a balance of 0.
    int Cantidad = 0;
};

// The sums of the vouchers of the type that apply to the project, as the user may see them.
TSumas SumasAfectantes(qint64 idComp, quint8 tipo)
{
    TSumas r;
    QString ids;
    // Without a list the zeros go back at once, since the IN below needs one to be valid SQL.
    if (!GetIdsComprobantesAfectantes(qint32(idComp), SetOfTipoComprobante { tipo }, ids))
        return r;
    // The list comes from our own query: a bracketed list of ids.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*)AS Cant, SUM(F.Total)AS Total, "
                                            "SUM(F.Saldo)AS Saldo"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE (Id_Comprobante IN %1)").arg(ids),
        QStringLiteral("   AND ") + FiltroPtosVtaDenegados(43, QStringLiteral("F")) });
    q->open();
    if (!q->eof()) {
        // COUNT without GROUP BY gives a row even when the point-of-sale filter drops every
        // voucher; the count is then 0, as if the project had none.
        r.Cantidad = int(EnteroCampo(*q, "Cant"));
        r.Total = ImporteCampo(*q, "Total");
        r.Saldo = ImporteCampo(*q, "Saldo");
    }
    return r;
}

} // namespace

TTotalesProyecto CalcularTotalesProyecto(const TRProyecto &p)
{
    TTotalesProyecto t;
    const TSumas anticipos = SumasAfectantes(p.IdComp, TipoCmp::Anticipo);
    t.TtlAnticipos = anticipos.Total;
    t.CantAnticipos = anticipos.Cantidad;
    // Before the first advance exists the whole agreed amount is still owed; afterwards only the
    // unpaid part of the advances counts. With 1000 agreed and no advance the result is 1000; with
    // one advance of 600 of which 200 was collected it is 400.
    t.SaldoAnticipos = anticipos.Cantidad == 0 ? p.ImpSenia : anticipos.Saldo;
    t.TtlGastos = SumasAfectantes(p.IdComp, TipoCmp::Gasto).Total;
    for (int n = 0; n < kPacksCuotas; ++n) {
        t.CantTtlCuotas += p.CantCuotas[size_t(n)];
        // Packs may differ in amount, so each is multiplied by its own count: 12 of 100 and 6 of
        // 150 give 18 instalments and 2100.
        t.TtlEnCuotas += p.ImpCuotas[size_t(n)] * p.CantCuotas[size_t(n)];
    }
    return t;
}

TReglasCuotas ReglasCuotasProyecto(const TRProyecto &p, const TTotalesProyecto &t, bool supervisor,
    bool perfil1, int cuotasAplicadas)
{
    TReglasCuotas r;
    // The instalment plan opens once nothing of the agreed advance remains.
    r.PlanHabilitado = t.RestoAnticipo(p).EsCero();
    TImporte suma;
    for (int n = 0; n < kPacksCuotas; ++n) {
        suma += p.ImpCuotas[size_t(n)];
        // The first pack without an amount, counted from 1: amounts 100, 0, 0 give 2. It stays 0
        // when every pack has an amount, meaning none is open.
        if (r.PackHabilitado == 0 && p.ImpCuotas[size_t(n)].EsCero())
            r.PackHabilitado = n + 1;
    }
    // The first due date can change only while no pack has an amount, because later packs are
    // dated from the instalments before them.
    r.PrimerVenceHabilitado = suma.EsCero();
    // A supervisor may remove a pack whatever has been applied to the instalments; profile 1 only
    // while the applied count is 0.
    r.EliminaPackVisible = supervisor || (perfil1 && cuotasAplicadas == 0);
    return r;
}

namespace {

// The instalments, advances and expenses of the project (of state 2 when soloImpagos).
QList<qint64> ComprobantesDelProyecto(qint64 idCompProy, bool soloImpagos)
{
    QList<qint64> r;
    // DISTINCT keeps a voucher with several application rows to the same project from being
    // returned, and then linked, more than once. The wider mode takes paid and unpaid vouchers
    // alike and leaves out states 3 and 22.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT DISTINCT F.Id_Comprobante"),
            QStringLiteral("FROM ComprobantesAfectadosSaldos AS S"),
            QStringLiteral("JOIN Facturas AS F ON (F.Id_Comprobante = S.Id_Comprobante)"),
            QStringLiteral("WHERE (S.Id_ComprobanteAfectado = :proy)"),
            QStringLiteral("  AND (F.TipoComprobante IN (%1, %2, %3))")
                .arg(TipoCmp::Cuota)
                .arg(TipoCmp::Anticipo)
                .arg(TipoCmp::Gasto),
            soloImpagos ? QStringLiteral("  AND (F.Estado = 2)")
                        : QStringLiteral("  AND NOT (F.Estado IN (3, 22))") },
        QStringLiteral("proy"), idCompProy);
    for (q->first(); !q->eof(); q->next())
        r << EnteroCampo(*q, "Id_Comprobante");
    return r;
}

} // namespace

void AplicarFinanciacionImpagos(qint64 idCompProy, qint64 idParam)
{
    // Each unpaid voucher gets the new parameters without a look at what it had, unlike
    // VincularComprobantesFinanciacion, which fills in only those with none. The loop opens no
    // unit of its own, so a caller that needs all or nothing must provide one.
    for (qint64 id : ComprobantesDelProyecto(idCompProy, true))
        InsertarFinanciacionParamComprobante(id, idParam);
}

void VincularComprobantesFinanciacion(qint64 idCompProy, qint64 idParam)
{
    // Vouchers that already have parameters keep them, so running this again adds nothing to those
    // linked the first time.
    for (qint64 id : ComprobantesDelProyecto(idCompProy, false))
        if (GetIdFinanciacionParamComprobante(id) == 0)
            InsertarFinanciacionParamComprobante(id, idParam);
}

// ---- Advances, expenses and commissions ---------------------------------------------------------

namespace {

// The state given to new vouchers and to their application rows; the query for unpaid vouchers
// above uses the same value as a literal, so both must change together.
constexpr quint8 kImpago = 2;
// The state passed on when a voucher or its account row is withdrawn; the queries here skip it as
// the literal 22.
constexpr quint8 kEliminado = 22;

// Holds the row until the unit ends: two workstations working on one project or holder wait here.
void BloquearFila(const char *tabla, const char *columna, qint64 id)
{
    // The lock lasts as long as the surrounding transaction, so this has to be called inside the
    // unit and before the values it protects are read. Table and column names cannot be bound
    // parameters: they go into the text and must be constants of the code, while the id is bound.
    EjecutarEnUnidad(
        { QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(columna), QLatin1String(tabla)),
            QStringLiteral("WHERE (%1 = :id)").arg(QLatin1String(columna)),
            QStringLiteral("FOR UPDATE") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); });
}

QString NombreYNumero(const TRComprobante &c)
{
    return GetNombreAbrevComprobante(c.TipoComprobante) + QLatin1Char(' ')
        + FormatearNroComprobanteTxt(c.NroPtoVta, c.NroComprobante);
}

} // namespace

QString Pesos(const TImporte &x)
{
    return QStringLiteral("$ ") + FormatearNumero(GetMascaraImporte(), x);
}

QString MensajeSuperaAnticipo(const TImporte &importe, const TImporte &resto)
{
    return QStringLiteral("El Importe ingresado (") + Pesos(importe)
        + QStringLiteral("), supera el saldo de cancelación (") + Pesos(resto)
        + QStringLiteral(")del Anticipo pactado.");
}

qint32 GrabarAnticipoGasto(
    const TRProyecto &p, quint8 tipo, TDateTime fecha, const TImporte &importe, qint64 idParam)
{
    TRComprobante nuevo;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            // Advances of one project are checked against the agreed advance one at a time.
            BloquearFila("Facturas", "Id_Comprobante", p.IdComp);
            // Read again under the lock: the p received may date from before another workstation
            // added an advance.
            TRProyecto actual;
            if (!CargarProyecto(p.IdComp, actual))
                throw EKzError(QStringLiteral("No se encuentra el proyecto."));
            // The limit applies only to advances of a project with an agreed amount. An amount
            // equal to the remainder is accepted; expenses, and advances where none was agreed,
            // have no ceiling here.
            if (tipo == TipoCmp::Anticipo && !actual.ImpSenia.EsCero()) {
                const TImporte resto = CalcularTotalesProyecto(actual).RestoAnticipo(actual);
                if (importe > resto)
                    throw EKzError(MensajeSuperaAnticipo(importe, resto));
            }
            TRComprobante proy;
            TREmpresa e;
            if (!CargarComprobante(qint32(p.IdComp), proy)
                || !CargarEmpresa(EmpOrdXId, actual.Titular(), e))
                throw EKzError(QStringLiteral("No se encuentra el titular del proyecto."));
            nuevo = TRComprobante();
            nuevo.Fecha = fecha;
            nuevo.Vence = fecha;
            PrepararComprobanteNuevo(e, tipo, nuevo);
            // Set a second time so that the requested dates stand whatever the preparation of the
            // voucher put in them.
            nuevo.Fecha = fecha;
            nuevo.Vence = fecha;
            ImpagoPorImporte(nuevo, importe);
            AsignarTexto(nuevo.Concepto,
                (tipo == TipoCmp::Anticipo ? QStringLiteral("Anticipo del Proyecto Nro. ")
                                           : QStringLiteral("Gastos del Proyecto Nro. "))
                    + NombreYNumero(proy),
                80);
            // Prepared before the insertion but run inside it, because the account row needs the
            // id the voucher gets there.
            const auto ctaCte = PrepararCtaCte(nuevo);
            const bool guardado = InsertarComprobanteNumerado(nuevo, [&](const TRComprobante &c) {
                // These three writes run once the voucher has its id, and the first that fails
                // stops the rest and gives up the insertion. The application carries zero amounts:
                // it only ties the voucher to the project, the link the totals are found by.
                return ctaCte(c)
                    && InsertarComprobanteAfectado(c.IdComprobante, 0, qint32(p.IdComp), TImporte(),
                        TImporte(), TImporte(), kImpago)
                    && InsertarFinanciacionParamComprobante(c.IdComprobante, idParam);
            });
            if (!guardado)
                throw EKzError(QStringLiteral("No se grabó el comprobante."));
        },
        tipo == TipoCmp::Anticipo ? QStringLiteral("No se grabó el anticipo.")
                                  : QStringLiteral("No se grabó el gasto."));
    // The record may already hold an id from an insertion that was undone, so the result of the
    // unit decides; 0 means nothing was saved.
    return ok ? nuevo.IdComprobante : 0;
}

void PagarAnticipoGasto(qint32 idComp)
{
    TRComprobante c;
    TREmpresa e;
    if (!CargarComprobante(idComp, c) || !CargarEmpresa(EmpOrdXId, c.IdEmpresa, e))
        return;
    TServiciosCobroComprobante &cobro = ServiciosCobroComprobante();
    const QString concepto = (NombreYNumero(c) + QLatin1Char(' ') + c.NombreEmpresa).left(230);
    // Tracks whether the voucher's account row exists, since a cancelled composition below removes
    // it and a further round has to put it back.
    bool enCtaCte = true; // the save posted it
    while (true) {
        // Modes: 2 leaves the debt in the account, 1 collects in cash and 4 opens the payment
        // composition. Any other answer, the 0 of a cancel included, leaves without collecting.
        const quint8 modo = DialogosProyectos().ModoPago(SetOfByte { 1, 2, 4 });
        if (modo != 1 && modo != 2 && modo != 4)
            return;
        if (!enCtaCte && InsertarCtaCte(c))
            enCtaCte = true;
        // Nothing is collected in this mode: the voucher keeps its balance and only the cash
        // detail is recorded, marked "C" instead of the "F" of a collection.
        if (modo == 2) {
            cobro.InsertarCajaDetComprobante(c, QStringLiteral("C"), concepto);
            return;
        }
        // Taken afresh from the balance in each round, so a part amount from an earlier calculator
        // does not carry over to the next mode.
        TImporte importe = c.Saldo;
        if (modo == 1 && OpcionSucursal("PreguntaVuelto")) {
            // Cash that falls short is a part payment of what was handed over; without an
            // account the holder must cover it all. A calculator closed unanswered asks again.
            TImporte recibido;
            if (!DialogosProyectos().CalcularVuelto(
                    GetNombreAbrDivisa(GetMonedaSucursal()), !e.CuentaCC, importe, recibido))
                continue;
        }
        // The collection works on a list of unpaid vouchers; here just the first slot is filled
        // and the others stay value-initialized.
        TAComprobantesImpagos lista {};
        lista[0].C = c;
        lista[0].ImporteAImputar = importe;
        cobro.MostrarImputarComprobantesImpagos(TOCCobro, true, lista, e, importe);
        if (modo == 1) {
            // The cash detail follows only a collection that was recorded; either way cash ends
            // the loop.
            if (cobro.GrabarCobroPagoEnEfectivo(
                    TOCCobro, c.IdComprobante, lista, importe, e, c.Fecha))
                cobro.InsertarCajaDetComprobante(c, QStringLiteral("F"), concepto);
            return;
        }
        if (cobro.MostrarCobrosPagosConformacion(TOCCobro, c.IdComprobante, lista, importe, e)
            == QMessageBox::Ok) {
            cobro.InsertarCajaDetComprobante(c, QStringLiteral("F"), concepto);
            return;
        }
        // The composition was cancelled: its current-account row goes, with or without an
        // account, and the mode is asked again.
        AnularCtaCteXComprobante(c.IdComprobante, false, kEliminado);
        enCtaCte = false;
    }
}

bool GrabarComisionAnticipo(qint32 idAnticipo, qint32 idVendedor, const TImporte &importe)
{
    return EjecutarEnUnidadLeida(
        [&] {
            // Two commissions on one advance wait for each other here, and the advance is loaded
            // only afterwards, so the update below does not write back an older copy of it.
            BloquearFila("Facturas", "Id_Comprobante", idAnticipo);
            TRComprobante a;
            TREmpresa vendedor;
            if (!CargarComprobante(idAnticipo, a)
                || !CargarEmpresa(EmpOrdXId, idVendedor, vendedor))
                throw EKzError(QStringLiteral("No se encuentra el comprobante o el vendedor."));
            a.IdVendedor = vendedor.IdEmpresa;
            a.CodigoVendedor = vendedor.Codigo;
            a.ImporteComisionVendedor = importe;
            // The commission as a percentage of the advance, cut and not rounded: 50 on 1500 is
            // 3.3333..., stored as 3.33 with 2 decimals.
            a.PorcComisionVendedor = importes::TruncarDecimales(
                GetDecimalesImporte(), importes::DividirSeguro(importe * 100, a.Total));
            if (!ActualizarComprobante(a))
                throw EKzError(QStringLiteral("No se pudo grabar la comisión en el comprobante."));
            TRComprobante com;
            com.Fecha = a.Fecha;
            PrepararComprobanteNuevo(vendedor, TipoCmp::Comision, com);
            // The commission takes the advance's date, put back after the preparation, and the
            // same day as its payment date.
            com.Fecha = a.Fecha;
            com.FechaPago = a.Fecha;
            com.Total = importe;
            com.Saldo = importe;
            com.Divisa = a.Divisa;
            com.IdVendedor = vendedor.IdEmpresa;
            com.CodigoVendedor = vendedor.Codigo;
            com.Estado = kImpago;
            AsignarTexto(com.Concepto,
                QStringLiteral("* ") + NombreYNumero(a) + QLatin1Char(' ') + a.NombreEmpresa, 80);
            const bool guardado = InsertarComprobanteNumerado(com, [&](const TRComprobante &c) {
                // The seller's account: the advance's row, carrying the commission voucher.
                TRComprobante fila = c;
                // Only the copy changes: the commission voucher keeps its own id and its positive
                // total.
                fila.IdComprobante = a.IdComprobante;
                fila.IdSubComprobante = c.IdComprobante;
                // The sign is the opposite of the voucher's total: a commission of 50 enters the
                // seller's account as -50.
                fila.Total = -importe;
                return InsertarCtaCte(fila)
                    && InsertarComprobanteAfectado(c.IdComprobante, 0, a.IdComprobante, TImporte(),
                        importe, TImporte(), kImpago);
            });
            if (!guardado)
                throw EKzError(QStringLiteral("No se grabó la comisión."));
        },
        QStringLiteral("No se grabó la comisión."));
}

// ---- Packs of instalments -----------------------------------------------------------------------

int ProximoNroCuota(qint64 idTitular)
{
    // Numbering runs per holder and not per project: after instalment 12 comes 13, even when 12
    // belongs to another project. The caller must hold the lock on the holder's row, or two packs
    // could draw the same numbers.
    const qint32 ultima = GetUltIdComprobanteEmpresaXNro(
        SetOfTipoComprobante { TipoCmp::Cuota }, qint32(idTitular));
    // A holder without instalments starts at 1.
    if (ultima == 0)
        return 1;
    TRComprobante c;
    if (!CargarComprobante(ultima, c))
        return 1;
    return int(ExtraerEntero64(c.NroComprobante)) + 1;
}

namespace {

// The real progress window made cancelable: its "Cancelar" undoes the whole pack.
class TProgresoPack : public TProgresoTrabajo
{
public:
    explicit TProgresoPack(TProgresoTrabajo *otro)
        : m_otro(otro)
    { }
    void Iniciar(const QString &titulo, int maximo, bool) override
    {
        // The caller's choice about cancelling is ignored and true is passed, so that the window
        // can be cancelled.
        destino()->Iniciar(titulo, maximo, true);
    }
    void Paso(int posicion, const QString &texto) override
    {
        destino()->Paso(posicion, texto);
        // Throwing is what undoes the work: the exception leaves the generation loop and reaches
        // the unit opened by GenerarPackCuotas. Paso therefore has to be called from inside that
        // unit.
        if (destino()->Cancelado())
            throw EKzError(QStringLiteral("Generación de cuotas cancelada; no se guardó nada."));
    }
    bool Cancelado() override { return destino()->Cancelado(); }
    void Terminar() override { destino()->Terminar(); }

private:
    TProgresoTrabajo *destino()
    {
        // A null window from the caller falls back on the object's own one, so no other method has
        // to test for it.
        return m_otro ? m_otro : static_cast<TProgresoTrabajo *>(&m_propio);
    }
    // Not owned: the caller's window must outlive this object.
    TProgresoTrabajo *m_otro;
    TProgresoTrabajo m_propio;
};

void GrabarPack(qint64 idCompProy, int n, int cantidad, const TImporte &importe, const QString &ids)
{
    // The pack number becomes part of three column names, so n must lie between 1 and
    // kPacksCuotas; count, amount and list change in one statement and stay consistent.
    EjecutarEnUnidad({ QStringLiteral("UPDATE Proyectos SET CantCuotas%1 = :cant, ImpCuotas%1 = "
                                      ":imp, IdCompINCuotas%1 = :ids")
                             .arg(n),
                         QStringLiteral("WHERE (Id_Comp = :comp)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("cant")).setAsInteger(cantidad);
            ImporteParam(q.paramByName(QStringLiteral("imp")), importe);
            // An empty list is stored as NULL, the mark of a pack that can be generated again.
            if (ids.isEmpty())
                q.paramByName(QStringLiteral("ids")).setNull();
            else
                q.paramByName(QStringLiteral("ids")).setAsString(ids);
            q.paramByName(QStringLiteral("comp")).setAsInteger(idCompProy);
        });
}

} // namespace

bool GenerarPackCuotas(qint64 idCompProy, int n, int cantidad, const TImporte &importe,
    TDateTime venceConfirmado, qint64 idParam, TProgresoTrabajo *progreso)
{
    // Checked before anything else because n indexes the arrays and names the columns.
    if (n < 1 || n > kPacksCuotas)
        return false;
    TProgresoPack avance(progreso);
    return EjecutarEnUnidadLeida(
        [&] {
            TRProyecto p;
            // This first read serves to find the holder whose row is locked next; the values the
            // pack is built from come from the second read, after both locks.
            if (!CargarProyecto(idCompProy, p))
                throw EKzError(QStringLiteral("No se encuentra el proyecto."));
            // The holder's numbers are drawn one pack at a time, on any workstation.
            BloquearFila("Empresas", "Id_Empresa", p.Titular());
            // Holder first, then project: code that takes both locks in the opposite order could
            // deadlock with this one.
            BloquearFila("Proyectos", "Id_Comp", idCompProy);
            CargarProyecto(idCompProy, p);
            // Tested under the lock, so a second request for the same pack waits, finds the list
            // filled and stops instead of duplicating the instalments.
            if (!p.IdCompINCuotas[size_t(n - 1)].isEmpty())
                throw EKzError(QStringLiteral("El pack %1 ya fue generado.").arg(n));
            // A confirmed due date counts only for pack 1. It is written to the row and to p,
            // because the due date below is read from p.
            if (n == 1 && !EsFechaVacia(venceConfirmado)) {
                EjecutarEnUnidad({ QStringLiteral("UPDATE Proyectos SET FechaVenceCuotas = :f"),
                                     QStringLiteral("WHERE (Id_Comp = :comp)") },
                    [&](platform::Query &q) {
                        FechaParam(q.paramByName(QStringLiteral("f")), venceConfirmado);
                        q.paramByName(QStringLiteral("comp")).setAsInteger(idCompProy);
                    });
                p.FechaVenceCuotas = venceConfirmado;
            }
            // With no instalment applied to the project, 0 stands for "no previous date" and the
            // project's first due date is used.
            const TDateTime ultima = ContarAfectacionesTipo(qint32(idCompProy), TipoCmp::Cuota) > 0
                ? GetUltimoComprobanteAfectado(idCompProy)
                : 0;
            TGeneracionCuotas g;
            g.IdFinanciado = idCompProy;
            g.IdParam = idParam;
            g.PrimerNro = ProximoNroCuota(p.Titular());
            g.Cantidad = cantidad;
            // A later pack continues one month after the last one: if ultima is 10 March, Vence is
            // 10 April, Fecha 1 April and Vence2 20 April.
            g.Vence = EsFechaVacia(ultima) ? p.FechaVenceCuotas : SumarMesesProyecto(1, ultima);
            g.Fecha = PrimerDiaDelMes(g.Vence);
            g.Vence2 = SumarDias(10, g.Vence);
            g.Importe = importe;
            const QString ids = GenerarCuotasFinanciacion(g, &avance);
            // Checked before the pack is recorded, because the removal later puts this list into
            // its query; the throw also undoes instalments already inserted.
            if (!EsListaIdsValida(ids))
                throw EKzError(QStringLiteral("Se produjo un error el generar las cuotas"));
            GrabarPack(idCompProy, n, cantidad, importe, ids);
        },
        QString());
}

bool EliminarUltimoPackCuotas(qint64 idCompProy)
{
    TRProyecto p;
    if (!CargarProyecto(idCompProy, p))
        return false;
    int n = kPacksCuotas;
    // Goes back from the last pack to the first with instalments: counts 12, 6, 0 select pack 2.
    // Removing from the end keeps the due dates of the remaining packs consecutive.
    while (n > 0 && p.CantCuotas[size_t(n - 1)] == 0)
        --n;
    if (n == 0)
        return false;
    const QString ids = p.IdCompINCuotas[size_t(n - 1)];
    // The list goes into the query text below, so a malformed one stops here. An empty one passes:
    // there is nothing to delete, but the pack's columns still have to be cleared.
    if (!ids.isEmpty() && !EsListaIdsValida(ids)) {
        MsjError(QStringLiteral("La lista de cuotas del pack %1 no es válida.").arg(n));
        return false;
    }
    return EjecutarEnUnidadLeida(
        [&] {
            BloquearFila("Proyectos", "Id_Comp", idCompProy);
            QList<qint32> vivas;
            if (!ids.isEmpty()) {
                auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante, NroComprobante, "
                                                        "Total, Saldo"),
                    QStringLiteral("FROM Facturas"),
                    QStringLiteral("WHERE (Id_Comprobante IN (%1))").arg(ids),
                    QStringLiteral("  AND NOT (Estado IN (3, 22))"),
                    QStringLiteral("ORDER BY Id_Comprobante") });
                q->open();
                // Every instalment is checked before any goes: one collected stops them all.
                for (q->first(); !q->eof(); q->next()) {
                    // A balance below the total shows a collection; the second test catches an
                    // instalment that other vouchers apply to even though its balance is still
                    // whole.
                    if (ImporteCampo(*q, "Saldo") != ImporteCampo(*q, "Total")
                        || TieneAfectacionesDeOtros(qint32(EnteroCampo(*q, "Id_Comprobante"))))
                        throw EKzError(QStringLiteral("La cuota %1 tiene cobros aplicados y no se "
                                                      "puede eliminar; el pack queda como está.")
                                           .arg(TextoCampo(*q, "NroComprobante")));
                    // Ids are gathered first and deleted in a separate loop, so no deletion starts
                    // until the last instalment has passed the check.
                    vivas << qint32(EnteroCampo(*q, "Id_Comprobante"));
                }
            }
            for (qint32 id : std::as_const(vivas))
                if (!AnularEliminarComprobante(id, false, false, kEliminado))
                    throw EKzError(QStringLiteral("No se pudo eliminar la cuota; el pack queda "
                                                  "como está."));
            // Clearing count, amount and list frees the pack: the next removal looks at the one
            // before it, and GenerarPackCuotas accepts this number again.
            GrabarPack(idCompProy, n, 0, TImporte(), QString());
        },
        QString());
}
