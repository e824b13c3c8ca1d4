/*
 * Gathers the means of payment of a collection or payment in the tables CobroConfCheques and
 * CobroConfNotasCredito, and works out what can be proposed for them. The two Agregar functions
 * write one row each, passing kNoSeAgrego as the message for a failed insert. The query functions
 * read those tables back, so that a caller can tell what has already been picked and leave it out
 * of a new choice. The bank and credit note lookups read the ledger and the vouchers instead.
 * "Nothing found" comes back as 0, false or an empty string or list.
 */
#include "accounts/mediosconformacion.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QStringList>

namespace {

const QString kNoSeAgrego = QStringLiteral("No se pudo agregar el medio de pago.");

// Joins the first column of each row with commas, so rows 3 and 7 give "3,7". Values go in as they
// are, without quotes and without removing repeats; no rows give an empty string, which a caller
// has to test before placing it inside an SQL IN list.
QString lista(const QString &sql)
{
    auto q = LeerDtMod({ sql });
    QStringList r;
    for (; !q->eof(); q->next())
        r << q->field(0).asString();
    return r.join(QLatin1Char(','));
}

} // namespace

bool FechaDepositoAceptable(TDateTime operacion, TDateTime deposito)
{
    // Counts whole days, ignoring the time of day. An operation on day 100 accepts a deposit date
    // of day 70 (difference 30) and refuses day 69 (31). A deposit date after the operation gives
    // a negative difference and passes.
    return NumeroDeDia(operacion) - NumeroDeDia(deposito) <= 30;
}

qint64 GetIdBancoUltimaTransferencia(TOperCobranza op, qint32 idEmpresa)
{
    if (op != TOCCobro && op != TOCPago)
        return 0;
    // Just the latest voucher is examined. If it has no matching ledger row the result is 0, even
    // when an older voucher of the company did have a transfer.
    const qint32 ultimo = GetUltIdComprobanteEmpresa(
        op == TOCCobro ? TiposRecibos : SetOfTipoComprobante { TipoCmp::OrdenPago }, idEmpresa);
    if (ultimo == 0)
        return 0;
    // The bank's ledger row of the transfer names the bank on both sides of the operation.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Empresa FROM CCEmpre"),
        QStringLiteral("WHERE (Id_Comprobante = :op)AND(TipoComprobante = :t)AND(Estado = 20)"),
        QStringLiteral("ORDER BY Id_CCEmpre DESC LIMIT 1") });
    q->paramByName(QStringLiteral("op")).setAsInteger(ultimo);
    q->paramByName(QStringLiteral("t")).setAsInteger(op == TOCCobro ? 104 : 107);
    q->open();
    return q->isEmpty() ? 0 : EnteroCampo(*q, "Id_Empresa");
}

QString IdsNotasCreditoDisponibles(qint32 idEmpresa)
{
    const SetOfTipoComprobante tipos = TiposNotasCredito + TiposNotasCreditoCompra;
    // The set of types is written into the text because one parameter cannot stand for a whole IN
    // list. The NOT EXISTS looks at both sides of a relation, so a note counts as used whether it
    // was applied or had something applied to it. A relation whose own state is 3 or 22 does not
    // count, which makes the note available again.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT F.Id_Comprobante FROM Facturas F"),
        QStringLiteral("WHERE (F.Id_Empresa = :e)AND(F.Id_Entidad = :entidad)"),
        QStringLiteral("  AND(F.TipoComprobante IN (%1))AND(F.Estado NOT IN (3, 22))")
            .arg(ConjuntoATexto(tipos)),
        QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM ComprobantesAfectadosSaldos A"),
        QStringLiteral("    WHERE ((A.Id_Comprobante = F.Id_Comprobante)OR"),
        QStringLiteral("           (A.Id_ComprobanteAfectado = F.Id_Comprobante))"),
        QStringLiteral("      AND(A.Estado NOT IN (3, 22)))"),
        QStringLiteral("ORDER BY F.Id_Comprobante") });
    q->paramByName(QStringLiteral("e")).setAsInteger(idEmpresa);
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    q->open();
    QStringList ids;
    for (; !q->eof(); q->next())
        ids << QString::number(EnteroCampo(*q, "Id_Comprobante"));
    return ids.join(QLatin1Char(','));
}

void AgregarNotaCreditoConformacion(const TRComprobante &nc)
{
    EjecutarDtModOLanzar(
        { QStringLiteral("INSERT INTO CobroConfNotasCredito (Fecha, IdCompNC, "
                         "NombreCompletoComp, Importe) VALUES (:f, :id, :n, :i)") },
        [&](platform::Query &q) {
            FechaParam(q.paramByName(QStringLiteral("f")), nc.Fecha);
            q.paramByName(QStringLiteral("id")).setAsInteger(nc.IdComprobante);
            // The name is cut to 120 characters before it is stored.
            q.paramByName(QStringLiteral("n"))
                .setAsString(GetNombreAbrevYNroComprobante(nc.IdComprobante).left(120));
            // The sign is dropped, so a note with a total of -500 enters the composition as 500.
            ImporteParam(q.paramByName(QStringLiteral("i")), nc.Total.Abs());
        },
        kNoSeAgrego);
}

void AgregarChequeConformacion(const TChequeConformacion &ch)
{
    // The class name is looked up by a subselect within the insert; a class absent from
    // Clases_Cheques leaves NULL there. The class number is therefore bound twice, as :c and as
    // :c2, and both must get the same value.
    EjecutarDtModOLanzar(
        { QStringLiteral("INSERT INTO CobroConfCheques (Id_Cheque, FechaDeposito, "
                         "Id_EntidadBancaria, Id_Banco, CodigoBanco, Id_Chequera, NroInterno, "
                         "NroCheque, Divisa, Importe, Clase, ClaseNombre, "
                         "EsPropio, EsNoALaOrden, FirmanteCuit, FirmanteNombre) VALUES "
                         "(:id, :fd, :eb, :b, :cb, :chq, :ni, :nc, :d, :i, :c, "
                         "(SELECT Nombre FROM kztables.Clases_Cheques WHERE Id_ClaseCheque = :c2 "
                         "LIMIT 1), :p, :no, :fc, :fn)") },
        [&](platform::Query &q) {
            // Shortens the binding calls below; it returns a reference, so setting a value acts on
            // the query's own parameter.
            const auto p = [&](const char *n) -> platform::Param & {
                return q.paramByName(QLatin1String(n));
            };
            EnteroParam(p("id"), ch.IdCheque);
            FechaParam(p("fd"), ch.FechaDeposito);
            EnteroParam(p("eb"), ch.IdEntidadBancaria);
            EnteroParam(p("b"), ch.IdBanco);
            EnteroParam(p("chq"), ch.IdChequera);
            TextoParam(p("cb"), ch.CodigoBanco, 10);
            TextoParam(p("ni"), ch.NroInterno, 10);
            p("nc").setAsString(ch.NroCheque.left(10));
            // A cheque without a currency letter is stored as "P".
            p("d").setAsString(ch.Divisa.isNull() ? QStringLiteral("P") : QString(ch.Divisa));
            ImporteParam(p("i"), ch.Importe);
            p("c").setAsInteger(ch.Clase);
            p("c2").setAsInteger(ch.Clase);
            p("p").setAsInteger(ch.EsPropio ? 1 : 0);
            p("no").setAsInteger(ch.EsNoALaOrden ? 1 : 0);
            p("fc").setAsString(ch.FirmanteCuit.left(20));
            p("fn").setAsString(ch.FirmanteNombre.left(40));
        },
        kNoSeAgrego);
}

bool ChequeEnConformacion(qint64 idCheque)
{
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT 1 FROM CobroConfCheques WHERE Id_Cheque = :id") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idCheque);
    q->open();
    return !q->isEmpty();
}

bool ChequePropioEnConformacion(const QString &nroCheque, qint64 idBanco)
{
    // IFNULL makes a row stored without a bank match a search with idBanco 0; a plain comparison
    // with NULL would never be true.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT 1 FROM CobroConfCheques WHERE (NroCheque = "
                                            ":n)AND(IFNULL(Id_Banco, 0) = :b)") });
    q->paramByName(QStringLiteral("n")).setAsString(nroCheque);
    q->paramByName(QStringLiteral("b")).setAsInteger(idBanco);
    q->open();
    return !q->isEmpty();
}

QList<qint64> IdsChequesConformacion()
{
    // The condition leaves out rows whose Id_Cheque is NULL or 0, and at most 255 ids are
    // returned.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_Cheque FROM CobroConfCheques WHERE Id_Cheque > 0 LIMIT 255") });
    QList<qint64> ids;
    for (; !q->eof(); q->next())
        ids << EnteroCampo(*q, "Id_Cheque");
    return ids;
}

QString ChequerasConformacion()
{
    // A checkbook appears once for each of its cheques in the table, so the list may repeat ids.
    return lista(QStringLiteral("SELECT Id_Chequera FROM CobroConfCheques WHERE Id_Chequera > 0"));
}

QString NrosChequesConformacion()
{
    return lista(QStringLiteral("SELECT NroCheque FROM CobroConfCheques WHERE NroCheque <> ''"));
}

QString UltimosDigitosTarjeta(const QString &numero)
{
    // Separators are skipped before cutting: "12-34 567" gives "4567". With fewer than four
    // digits, all those present are returned.
    QString digitos;
    for (const QChar c : numero)
        if (c.isDigit())
            digitos += c;
    return digitos.right(4);
}
