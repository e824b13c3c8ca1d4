/*
 * Works on the debt of a project's customer: it projects what is owed with interest up to a date,
 * records that interest, removes it again when it was not collected, and records manual interest,
 * discounts and refinancings. ArmarProyeccionDeuda only reads; its result is what
 * RegistrarInteresesCobro later turns into vouchers, and both should get the same date. The manual
 * interest, discount and refinancing lock the vouchers they touch and run as one unit, in which a
 * thrown EKzError abandons the work. The Manual mark in ProyectosIntereses decides which interest
 * EliminarInteresesNoCobrados may remove.
 */
#include "operations/proyectos/cobrosproyecto.h"

#include "accounts/comprobanteinterno.h"
#include "accounts/ctacte.h"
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
#include "operations/proyectos/proyectos.h"
#include "platform/db/query.h"
#include "vouchers/afectaciones.h"
#include "vouchers/anulacion.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"

namespace {

// These are stored values of Facturas.Estado, used both in queries and in updates, so changing one
// here would stop matching the rows already saved.
constexpr quint8 kImpago = 2;
constexpr quint8 kEliminado = 22;
constexpr quint8 kRefinanciado = 46;

// The year counts as well: March 2024 and March 2025 are different months.
bool MismoMes(TDateTime a, TDateTime b)
{
    return AnioDeFecha(a) == AnioDeFecha(b) && MesDeFecha(a) == MesDeFecha(b);
}

// Which interest vouchers a collection recorded (they may be cleaned up) and which were made by
// hand (they never are).
void AnotarInteres(qint64 idComprobante, qint64 idEmpresa, bool manual)
{
    // Runs in the same unit that creates the voucher, so neither is stored without the other.
    // EliminarInteresesNoCobrados joins on this row, and an interest voucher without one is never
    // cleaned up.
    EjecutarEnUnidad({ QStringLiteral("INSERT INTO ProyectosIntereses (Id_Comprobante, "
                                      "Id_Entidad, Id_Empresa, Manual)"),
                         QStringLiteral("VALUES (:id, :ent, :emp, :manual)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
            q.paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
            q.paramByName(QStringLiteral("manual")).setAsInteger(manual ? 1 : 0);
        });
}

// A copy of the voucher's figures as they were read. FijarSaldo does not refresh it, so Saldo goes
// on holding the balance from before the change.
struct TDeuda
{
    qint64 Id = 0;
    quint8 Tipo = 0;
    quint8 Estado = 0;
    TDateTime Fecha = 0, Vence = 0;
    TImporte Saldo, Total;
};

// The vouchers of the list (digits and commas only: it is ours), held until the unit ends when
// `tomar`.
std::vector<TDeuda> LeerDeudas(const QString &ids, bool tomar)
{
    std::vector<TDeuda> out;
    // An invalid list gives no rows and no error, the same as vouchers that are not found; a
    // caller that needs a voucher has to check for an empty result.
    if (!EsListaIdsValida(ids))
        return out;
    // FOR UPDATE holds the rows only within a transaction, so `tomar` belongs inside a unit. The
    // date order is also the order of the projected rows and of the refinancing steps.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante, TipoComprobante, Estado, Fecha,"
                                            " Vence, Saldo, Total"),
        QStringLiteral("FROM Facturas"), QStringLiteral("WHERE (Id_Comprobante IN (%1))").arg(ids),
        QStringLiteral("ORDER BY Fecha, Id_Comprobante"),
        tomar ? QStringLiteral("FOR UPDATE") : QString() });
    q->open();
    for (q->first(); !q->eof(); q->next())
        out.push_back(
            { EnteroCampo(*q, "Id_Comprobante"), quint8(EnteroCampo(*q, "TipoComprobante")),
                quint8(EnteroCampo(*q, "Estado")), FechaCampo(*q, "Fecha"), FechaCampo(*q, "Vence"),
                ImporteCampo(*q, "Saldo"), ImporteCampo(*q, "Total") });
    return out;
}

// The voucher's balance and state in both copies of its header.
void FijarSaldo(qint64 id, const TImporte &saldo, quint8 estado)
{
    // The two tables must change together or they would disagree on the balance. Only Facturas
    // gets a payment date: the server's current date when the state becomes 1, otherwise the one
    // it had.
    for (const char *sql : { "UPDATE Facturas SET Saldo = :saldo, Estado = :estado, FechaPago = "
                             "IF(:estado = 1, CURDATE(), FechaPago) WHERE Id_Comprobante = :id",
             "UPDATE ComprobantesINX SET Saldo = :saldo, Estado = :estado WHERE Id_Comp = :id" })
        EjecutarEnUnidad({ QLatin1String(sql) }, [&](platform::Query &q) {
            ImporteParam(q.paramByName(QStringLiteral("saldo")), saldo);
            q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
        });
}

// Records that voucher `aplica` acts on `aplicado`, with the balance before, the amount and the
// balance after. It does not change the balance itself; that is FijarSaldo's work, with the same
// figures. A failed insert is thrown so that the whole unit is abandoned, not just this link.
void Aplicar(qint64 aplica, qint64 aplicado, const TImporte &antes, const TImporte &importe,
    const TImporte &despues, quint8 estado)
{
    if (!InsertarComprobanteAfectado(
            qint32(aplica), 0, qint32(aplicado), antes, importe, despues, estado))
        throw EKzError(QStringLiteral("No se pudo relacionar el comprobante ")
            + GetNombreAbrevYNroComprobante(qint32(aplicado)) + QLatin1Char('.'));
}

} // namespace

SetOfTipoComprobante TiposDeudaCobro()
{
    return SetOfTipoComprobante { TipoCmp::Cuota, TipoCmp::Financiacion, TipoCmp::Interes,
        TipoCmp::Anticipo, TipoCmp::Gasto };
}

// The same types as for a collection except interest. GrabarRefinanciacion checks each voucher's
// state but not its type, so the choice by type has to be made before calling it.
SetOfTipoComprobante TiposDeudaRefinanciable()
{
    return SetOfTipoComprobante { TipoCmp::Cuota, TipoCmp::Financiacion, TipoCmp::Anticipo,
        TipoCmp::Gasto };
}

// Where interest starts to run. Every type but a financing starts at its due date. A financing
// starts on the first day of the month after its own date or the company's last collection,
// whichever is later: dated 10 March with a collection on 5 May, it starts on 1 June.
TDateTime InicioInteresDeuda(quint8 tipo, TDateTime fecha, TDateTime vence, qint64 idEmpresa)
{
    if (tipo != TipoCmp::Financiacion)
        return vence;
    TDateTime desde = fecha;
    const qint32 cobro = GetUltIdComprobanteEmpresaXFecha(
        SetOfTipoComprobante { TipoCmp::Cobro }, qint32(idEmpresa));
    // Without any collection the voucher's own date stands.
    if (cobro != 0)
        desde = std::max(desde, GetFechaComprobante(cobro));
    return PrimerDiaMesSiguiente(desde);
}

QString ConceptoInteresProyectado(TDateTime al, qint64 idComprobante)
{
    return QStringLiteral("Intereses calculados al ") + FechaATexto(true, al)
        + QStringLiteral(" del ") + GetNombreAbrevYNroComprobante(qint32(idComprobante));
}

bool ArmarProyeccionDeuda(qint64 idEmpresa, TDateTime al, TProyeccionDeuda &p)
{
    // Emptied first, so that a false return does not leave rows of an earlier projection.
    p = TProyeccionDeuda();
    QString ids;
    if (!GetIdsComprobantes(
            qint32(idEmpresa), TiposDeudaCobro(), SetOfEstadoComprobante { kImpago }, 0, 0, ids))
        return false;
    // Read without locking, since nothing is written here; the balances may change before the
    // interest is recorded.
    for (const TDeuda &d : LeerDeudas(ids, false)) {
        // A wholly unpaid interest voucher goes at the end of the collection.
        if (d.Tipo == TipoCmp::Interes && d.Total == d.Saldo)
            continue;
        TFilaProyeccion f;
        TRCtaCte cc;
        // The account movement supplies the date and the concept when there is one. The amount
        // comes from the voucher's balance in both cases.
        if (CargarCtaCteXComprobante(d.Id, cc)) {
            f.Fecha = cc.Fecha;
            f.Concepto = cc.Concepto;
        } else {
            f.Fecha = d.Fecha;
            f.Concepto = GetNombreAbrevYNroComprobante(qint32(d.Id));
        }
        f.IdComprobante = d.Id;
        f.Tipo = d.Tipo;
        f.IdEmpresa = idEmpresa;
        f.Estado = QStringLiteral("Impago");
        // Cut to two decimals for the row only; the interest below is worked out on the full
        // balance.
        f.Importe = importes::TruncarDecimales(2, d.Saldo);
        p.Filas.push_back(f);

        TRFinanciacionParametros param;
        // The debt's own row is already in the list, so each `continue` from here on leaves out
        // just its interest.
        if (!CargarFinanciacionParam(GetIdFinanciacionParamComprobante(d.Id), param))
            continue;
        const TDateTime desde = InicioInteresDeuda(d.Tipo, d.Fecha, d.Vence, idEmpresa);
        // Interest vouchers bear no interest themselves, and a financing bears none in the month
        // its interest starts: with a start on 1 June, a projection to 20 June adds nothing, while
        // one to 3 July goes on to the calculation.
        if (d.Tipo == TipoCmp::Interes || (d.Tipo == TipoCmp::Financiacion && MismoMes(desde, al)))
            continue;
        const TCalculoInteres c = CalcularInteres(param, desde, al, d.Saldo, 0);
        if (!c.Valido || c.Interes.EsCero())
            continue;
        // A simulated row is given no voucher id because no voucher exists yet; its concept names
        // the debt it comes from.
        TFilaProyeccion i;
        i.Tipo = TipoCmp::Interes;
        i.IdEmpresa = idEmpresa;
        i.Fecha = desde;
        i.Estado = QStringLiteral("Simulado");
        i.Concepto = ConceptoInteresProyectado(al, d.Id);
        i.Importe = c.Interes;
        p.Filas.push_back(i);
        // Keeps what is needed to record this interest later: the source voucher, its parameters,
        // the start date and the uncut balance.
        p.Intereses.push_back({ d.Id, param, desde, d.Saldo, c.Interes });
    }
    return true;
}

// Expects the projection of a single company, because the new vouchers are looked up by the
// company of the first interest alone. With no interest to record it succeeds without opening a
// unit.
bool RegistrarInteresesCobro(const TProyeccionDeuda &p, TDateTime al)
{
    if (p.Intereses.empty())
        return true;
    // The highest id of any interest voucher, or 0 when there is none, so that every later id
    // counts as new.
    const auto ultimoInteres = [] {
        auto q = LeerDtMod({ QStringLiteral("SELECT IFNULL(MAX(Id_Comprobante), 0) AS Ultimo"),
                               QStringLiteral("FROM Facturas WHERE TipoComprobante = :tipo") },
            QStringLiteral("tipo"), TipoCmp::Interes);
        return EnteroCampo(*q, "Ultimo");
    };
    return EjecutarEnUnidadLeida(
        [&] {
            // Has to be read before the loop below, as it separates old vouchers from new ones. If
            // it is 500 and the loop makes 501 and 503 for this company, both are found, while a
            // 502 belonging to another company is left out by the filter.
            const qint64 antes = ultimoInteres();
            // The projected amount is not handed over, only the start, the end date and the
            // balance. `al` must therefore be the date used for the projection, or the vouchers
            // may differ from the rows shown. The amount returned in `interes` is not used.
            for (const TInteresProyectado &i : p.Intereses) {
                TImporte interes;
                RegistrarInteresesVencido(
                    i.Param, i.IdComprobante, 0, i.Desde, al, i.Saldo, interes);
            }
            // The interest vouchers this unit made are the company's newer than any before it.
            auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante, Id_Empresa"),
                QStringLiteral("FROM Facturas WHERE (TipoComprobante = :tipo)"),
                QStringLiteral("  AND (Id_Comprobante > :antes) AND (Id_Empresa = :emp)") });
            q->paramByName(QStringLiteral("tipo")).setAsInteger(TipoCmp::Interes);
            q->paramByName(QStringLiteral("antes")).setAsInteger(antes);
            q->paramByName(QStringLiteral("emp")).setAsInteger(p.Intereses.front().Param.IdEmpresa);
            q->open();
            // The ids are copied out first, so the inserts do not run while the result is still
            // being read.
            std::vector<std::pair<qint64, qint64>> nuevos;
            for (q->first(); !q->eof(); q->next())
                nuevos.emplace_back(
                    EnteroCampo(*q, "Id_Comprobante"), EnteroCampo(*q, "Id_Empresa"));
            for (const auto &[id, empresa] : nuevos)
                AnotarInteres(id, empresa, false);
        },
        QStringLiteral("No se pudieron grabar los intereses; no se guardó nada."));
}

// Removes interest that a collection recorded and nobody paid. A voucher qualifies only when its
// balance still equals its total, so one paid even in part stays, as does one marked manual.
int EliminarInteresesNoCobrados(qint64 idEmpresa)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT f.Id_Comprobante"),
        QStringLiteral("FROM Facturas f JOIN ProyectosIntereses i ON (i.Id_Comprobante = "
                       "f.Id_Comprobante)"),
        QStringLiteral("WHERE (f.TipoComprobante = :tipo) AND (f.Estado = :impago)"),
        QStringLiteral("  AND (f.Id_Empresa = :emp) AND (f.Id_Entidad = :ent)"),
        QStringLiteral("  AND (f.Saldo = f.Total) AND (i.Manual = 0)") });
    q->paramByName(QStringLiteral("tipo")).setAsInteger(TipoCmp::Interes);
    q->paramByName(QStringLiteral("impago")).setAsInteger(kImpago);
    q->paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
    q->paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
    q->open();
    // Collected before anything is removed, because the removal alters the rows this query
    // selects.
    std::vector<qint64> ids;
    for (q->first(); !q->eof(); q->next())
        ids.push_back(EnteroCampo(*q, "Id_Comprobante"));
    int eliminados = 0;
    // A voucher that cannot be removed is not counted and does not stop the others, so the result
    // may be lower than the number found.
    for (const qint64 id : ids)
        if (AnularEliminarComprobante(qint32(id), false, false, kEliminado))
            ++eliminados;
    return eliminados;
}

// ---- Manual interest, discount and refinancing --------------------------------------------------

QString ConceptoInteresManual(const TImporte &base, const TImporte &interes, const QString &ids)
{
    // Interest of 150 on a base of 1000 gives 150 * 100 / 1000 = 15 per cent. A zero base gives 0
    // instead of a division by zero, and further decimals are cut, not rounded.
    const TImporte porc = importes::TruncarDecimales(GetDecimalesImporte(),
        base.EsCero() ? TImporte() : (interes * 100).Entre(base, TModoRedondeo::Truncar));
    return (QStringLiteral("Interes %") + FormatearNumero(QStringLiteral("0.00"), porc)
        + QStringLiteral(" Aplicado a : ") + GetNombresYNrosComprobantes(ids))
        .left(80);
}

// Creates one interest voucher for the whole list and links it to each voucher in it. Interest
// equal to the base is accepted, above it is refused, and both checks come before the unit opens.
bool GrabarInteresManual(const TREmpresa &e, const QString &ids, TDateTime fecha,
    const TImporte &base, const TImporte &interes, TRComprobante &nuevo)
{
    nuevo = TRComprobante();
    if (interes > base) {
        MsjError(QStringLiteral("El interes no puede ser mayor al importe."));
        return false;
    }
    if (interes <= TImporte() || !EsListaIdsValida(ids)) {
        MsjError(QStringLiteral("Indique los comprobantes y un interes mayor que cero."));
        return false;
    }
    const QString concepto = ConceptoInteresManual(base, interes, ids);
    return EjecutarEnUnidadLeida(
        [&] {
            const std::vector<TDeuda> deudas = LeerDeudas(ids, true);
            nuevo = GrabarComprobanteInterno(e, TipoCmp::Interes, fecha, [&](TRComprobante &c) {
                c.Vence = fecha;
                c.Concepto = concepto;
                ImpagoPorImporte(c, interes);
            });
            // The links carry zero amounts: they only show which debts the interest refers to, and
            // the balances of those debts stay as they were.
            for (const TDeuda &d : deudas)
                Aplicar(nuevo.IdComprobante, d.Id, TImporte(), TImporte(), TImporte(), kImpago);
            // Marked manual so that the clean-up of uncollected interest leaves it alone.
            AnotarInteres(nuevo.IdComprobante, e.IdEmpresa, true);
        },
        QStringLiteral("No se grabó el interes."));
}

bool GrabarDescuento(
    const TREmpresa &e, qint32 idComprobante, const TImporte &importe, TRComprobante &nuevo)
{
    nuevo = TRComprobante();
    // The sign is dropped: -50 and 50 both discount 50.
    const TImporte descuento = importe.Abs();
    if (descuento.EsCero()) {
        MsjError(QStringLiteral("Indique el importe a descontar."));
        return false;
    }
    return EjecutarEnUnidadLeida(
        [&] {
            // The row is locked before its balance is compared, so no other payment can lower it
            // between the check and the update.
            const std::vector<TDeuda> v = LeerDeudas(QString::number(idComprobante), true);
            if (v.empty())
                throw EKzError(QStringLiteral("No se encuentra el comprobante."));
            const TDeuda &d = v.front();
            // The balance never goes below zero.
            if (descuento > d.Saldo)
                throw EKzError(QStringLiteral("El descuento (")
                    + FormatearNumero(GetMascaraImporte(), descuento)
                    + QStringLiteral(") supera el saldo del comprobante (")
                    + FormatearNumero(GetMascaraImporte(), d.Saldo) + QStringLiteral(")."));
            const QString nombre = GetNombreYNroComprobante(idComprobante);
            // The credit is created already paid and with no balance, because the whole of it is
            // used on this one voucher and nothing remains to apply elsewhere.
            nuevo = GrabarComprobanteInterno(
                e, TipoCmp::CreditoCtaCte, GetFechaHoraServidor(), [&](TRComprobante &c) {
                    c.Concepto = (QStringLiteral("Descuento aplicado a ") + nombre).left(80);
                    c.SubTotal = descuento;
                    c.Total = descuento;
                    c.Saldo = TImporte();
                    c.Estado = Estados::Pago;
                });
            // With a balance of 1000, a discount of 300 leaves 700 and the voucher unpaid; a
            // discount of 1000 leaves 0 and makes it paid. The link then records 1000, 300 and 700
            // for the first case.
            const TImporte despues = d.Saldo - descuento;
            const quint8 estado = despues.EsCero() ? Estados::Pago : kImpago;
            FijarSaldo(d.Id, despues, estado);
            Aplicar(nuevo.IdComprobante, d.Id, d.Saldo, descuento, despues, estado);
        },
        QStringLiteral("No se aplicó el descuento."));
}

// Replaces the listed debts with one financing voucher for `total`. That amount is taken as given
// and is not compared with the sum of the balances. `p` is also an output: on success it holds the
// company and the new voucher's id.
bool GrabarRefinanciacion(const TREmpresa &e, const QString &ids, TRFinanciacionParametros &p,
    const TImporte &total, TProgresoTrabajo *progreso, TRComprobante &nuevo)
{
    nuevo = TRComprobante();
    if (!EsListaIdsValida(ids) || total <= TImporte()) {
        MsjError(QStringLiteral("No hay deuda para refinanciar."));
        return false;
    }
    TProgresoElegido avance(progreso);
    const TRFinanciacionParametros original = p;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            // Starts from the caller's parameters, so that if the work is run more than once no id
            // from an earlier run remains in `p`.
            p = original;
            const std::vector<TDeuda> deudas = LeerDeudas(ids, true);
            // Tested under the lock: a voucher paid or refinanced since the user chose it stops
            // the whole refinancing before anything is created.
            for (const TDeuda &d : deudas)
                if (d.Estado != kImpago)
                    throw EKzError(QStringLiteral("El comprobante ")
                        + GetNombreAbrevYNroComprobante(qint32(d.Id))
                        + QStringLiteral(" ya no está impago."));
            nuevo = GrabarComprobanteInterno(
                e, TipoCmp::Financiacion, p.Fecha, [&](TRComprobante &c) {
                    c.Vence = UltimoDiaDelMes(p.Fecha);
                    c.Concepto = QStringLiteral("Refinanciación de deuda");
                    ImpagoPorImporte(c, total);
                });
            // The company and voucher ids must be in `p` before it is inserted, and the link to
            // the voucher is attempted only after that insert has succeeded.
            p.IdEmpresa = e.IdEmpresa;
            p.IdCompFinanciacion = nuevo.IdComprobante;
            if (!InsertarFinanciacionParam(p)
                || !InsertarFinanciacionParamComprobante(
                    nuevo.IdComprobante, p.IdFinanciacionParam))
                throw EKzError(QStringLiteral("No se pudieron grabar los parámetros."));
            // A template for the credit movements below; each one copies it and changes the
            // related voucher, the concept and the amount.
            const TRCtaCte base = ArmarCtaCte(nuevo);
            avance->Iniciar(QStringLiteral("Refinanciando deuda de ") + e.Codigo
                    + QStringLiteral(" - ") + e.Nombre,
                int(deudas.size()), true);
            int paso = 0;
            for (const TDeuda &d : deudas) {
                avance->Paso(++paso, GetNombreAbrevYNroComprobante(qint32(d.Id)));
                // Cancelling throws, so the new voucher and the debts already handled are undone
                // together.
                if (avance->Cancelado())
                    throw EKzError(QStringLiteral("Refinanciación cancelada."));
                // An untouched debt loses its account movement entirely. One of 1000 with 400
                // still owed keeps its movement and gets a credit of -400, which leaves on the
                // account the 600 already collected.
                if (d.Saldo == d.Total) {
                    AnularCtaCteXComprobanteEmpresa(d.Id, e.IdEmpresa, false, kEliminado);
                } else {
                    // What was collected of it stays on the account; the rest moves to the new
                    // voucher.
                    TRCtaCte credito = base;
                    credito.IdSubComprobante = d.Id;
                    credito.Concepto = (QStringLiteral("Refinanciado de ")
                        + GetNombreAbrevYNroComprobante(qint32(d.Id)))
                                           .left(80);
                    credito.Importe = -importes::TruncarDecimales(2, d.Saldo);
                    if (!InsertarMovimientoCtaCte(credito))
                        throw EKzError(QStringLiteral("No se pudo asentar la refinanciación."));
                }
                // Done for both kinds of debt: the link shows the full balance taken over, and the
                // voucher ends with balance 0 and the refinanced state, so it no longer counts as
                // unpaid.
                Aplicar(nuevo.IdComprobante, d.Id, d.Saldo, d.Saldo, TImporte(), kRefinanciado);
                FijarSaldo(d.Id, TImporte(), kRefinanciado);
            }
        },
        QStringLiteral("No se pudo refinanciar la deuda; no se guardó nada."));
    avance->Terminar();
    // After a failure the ids in `p` and `nuevo` would point to rows that were not kept, so both
    // go back to how they stood before the unit.
    if (!ok) {
        p = original;
        nuevo = TRComprobante();
    }
    return ok;
}
