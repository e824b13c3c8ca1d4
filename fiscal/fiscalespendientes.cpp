/*
 * Keeps a record of vouchers that the fiscal printer has printed but that are not yet saved, so
 * that none is lost between the two steps. A row is inserted with Estado 0 from the current
 * voucher header; saving the voucher moves it to 1, and a supervisor can close it by hand with 2.
 * The queries and updates here look only at rows in state 0, so a closed row is not found or
 * changed again. The remaining functions find the pending row of a draft, list the pending ones
 * and tell the user about them.
 */
#include "fiscal/fiscalespendientes.h"

#include "fiscal/borradorfiscal.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/valoresenteros.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/usuarios.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

using namespace fiscaldetalle;

namespace {

// Shared by both SELECTs and read by name in leer: a field added there must be added here too,
// while the order of the columns does not matter.
const QString kColumnas = QStringLiteral(
    "Id_Pendiente, Id_PtoVta, NroPtoVta, TipoComprobante, NroComprobante, CAIE, FechaHora, "
    "CodigoEmpresa, NombreEmpresa, NetoTotal, ImporteIVA, Total, Id_TmpComp, Usuario");

TRFiscalPendiente leer(platform::Query &q)
{
    const auto f
        = [&](const char *n) -> platform::Field & { return q.fieldByName(QString::fromLatin1(n)); };
    TRFiscalPendiente p;
    p.Id = f("Id_Pendiente").asInteger();
    p.IdPtoVta = qint32(f("Id_PtoVta").asInteger());
    p.NroPtoVta = f("NroPtoVta").asString();
    p.Tipo = quint8(f("TipoComprobante").asInteger());
    p.Numero = f("NroComprobante").asString();
    p.CAIE = f("CAIE").asString();
    p.FechaHora = QDateTimeAFecha(f("FechaHora").asDateTime());
    p.CodigoEmpresa = f("CodigoEmpresa").asString();
    p.NombreEmpresa = f("NombreEmpresa").asString();
    p.Neto = ImporteCampo(f("NetoTotal"));
    p.IVA = ImporteCampo(f("ImporteIVA"));
    p.Total = ImporteCampo(f("Total"));
    p.IdTmpComp = f("Id_TmpComp").asInteger();
    p.Usuario = f("Usuario").asString();
    return p;
}

} // namespace

// Works on the voucher header currently loaded, read through the Cab helpers, so it must run while
// that header still holds the printed number. Returns false after telling the user; by then the
// paper exists, so the message gives the number to write down.
bool RegistrarFiscalImpreso()
{
    // Read outside the try so that the catch can still name it.
    const QString numero = TextoCab("Numero");
    try {
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        // A transaction that did not start is thrown as a database error, so it ends in the same
        // message as a failed insert or commit.
        if (!unidad.isActive())
            throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
        auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO ComprobantesFiscalesPendientes"),
            QStringLiteral(
                "(Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, TipoComprobante, "
                "NroComprobante, CAIE, FechaHora, Id_Empresa, CodigoEmpresa, NombreEmpresa, "
                "NetoTotal, ImporteIVA, Total, Id_TmpComp, Usuario, Estado)"),
            QStringLiteral(
                "VALUES (:entidad, :sucursal, :ptovta, :nroptovta, :tipo, :nro, :caie, NOW(), "
                ":empresa, :codigo, :nombre, :neto, :iva, :total, :tmp, :usuario, 0)") });
        const auto p = [&](const char *n) -> platform::Param & {
            return q->paramByName(QString::fromLatin1(n));
        };
        // A header without its own entity or branch (0) takes the session's current one.
        // FiscalesPendientes filters by GetIdEntidad, so a row stored with 0 could drop out of the
        // list.
        p("entidad").setAsInteger(
            EnteroCab("Id_Entidad") != 0 ? EnteroCab("Id_Entidad") : GetIdEntidad());
        p("sucursal")
            .setAsInteger(
                EnteroCab("Id_Sucursal") != 0 ? EnteroCab("Id_Sucursal") : GetIdSucursal());
        p("ptovta").setAsInteger(EnteroCab("Id_PtoVta"));
        TextoParam(p("nroptovta"), TextoCab("NroPtoVta"), 4);
        p("tipo").setAsInteger(EnteroCab("Tipo"));
        // MarcarFiscalGuardado looks the row up by this number, through the same helper and
        // length; change both together or the stored and searched values may differ.
        TextoVacioParam(p("nro"), numero, 20);
        TextoParam(p("caie"), TextoCab("CAIE"), 20);
        EnteroParam(p("empresa"), EnteroCab("Id_Empresa"));
        TextoParam(p("codigo"), TextoCab("CodEmpresa"), 10);
        TextoParam(p("nombre"), TextoCab("EmpresaNombre"), 40);
        ImporteParam(p("neto"), ImporteCab("NetoTotalFinal"));
        ImporteParam(p("iva"), ImporteCab("ImporteIVAFinal"));
        ImporteParam(p("total"), ImporteCab("TotalFinal"));
        p("tmp").setAsInteger(EnteroCab("Id_TmpComp"));
        TextoParam(p("usuario"), UsuarioActual.Usuario, 20);
        q->execSql();
        // The row counts as registered only once the commit succeeds; a failed commit is reported
        // like a failed insert.
        if (!unidad.commit())
            throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
        return true;
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("El comprobante fiscal número %1 se imprimió, pero no se pudo "
                                "registrar la impresión: anote el número. ")
                     .arg(numero)
            + e.message());
        return false;
    }
}

// Finds the printed voucher that belongs to a draft, matched by draft, point of sale and type. If
// several are pending, the highest Id_Pendiente wins, that is, the last one registered.
std::optional<TRFiscalPendiente> FiscalPendienteDeBorrador(
    qint64 idTmpComp, qint32 idPtoVta, quint8 tipo)
{
    // Draft 0 means there is none; without this check it could match rows stored with Id_TmpComp
    // 0.
    if (idTmpComp == 0 || !DtModConectado())
        return std::nullopt;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT ") + kColumnas,
            QStringLiteral("FROM ComprobantesFiscalesPendientes"),
            QStringLiteral(
                "WHERE (Id_TmpComp = :tmp)AND(Id_PtoVta = :ptovta)AND(TipoComprobante = :tipo)"
                "AND(Estado = 0)"),
            QStringLiteral("ORDER BY Id_Pendiente DESC LIMIT 1") },
        ValoresEnteros({ { "tmp", idTmpComp }, { "ptovta", idPtoVta }, { "tipo", tipo } }));
    if (q->isEmpty())
        return std::nullopt;
    return leer(*q);
}

// Matches by point of sale, type and printed number, since the row was written before the voucher
// had its Id_Comprobante, which is filled in here. It returns true even when no row matches, for
// example when the row is already closed. Database errors are not caught here and reach the
// caller.
bool MarcarFiscalGuardado(const TRComprobante &comp)
{
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ComprobantesFiscalesPendientes"),
        QStringLiteral("SET Estado = 1, Id_Comprobante = :id, FechaResuelto = NOW()"),
        QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(TipoComprobante = :tipo)"
                       "AND(NroComprobante = :nro)AND(Estado = 0)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(comp.IdComprobante);
    q->paramByName(QStringLiteral("ptovta")).setAsInteger(comp.IdPtoVta);
    q->paramByName(QStringLiteral("tipo")).setAsInteger(comp.TipoComprobante);
    TextoVacioParam(q->paramByName(QStringLiteral("nro")), comp.NroComprobante, 20);
    q->execSql();
    return true;
}

// Lists the current entity's pending rows, oldest first; idPtoVta 0 means every point of sale.
// Without a connection the list is empty, so an empty result does not prove that nothing is
// pending.
QList<TRFiscalPendiente> FiscalesPendientes(qint32 idPtoVta)
{
    QList<TRFiscalPendiente> r;
    if (!DtModConectado())
        return r;
    QStringList sql { QStringLiteral("SELECT ") + kColumnas,
        QStringLiteral("FROM ComprobantesFiscalesPendientes"),
        QStringLiteral("WHERE (Estado = 0)AND(Id_Entidad = :entidad)") };
    if (idPtoVta != 0)
        sql << QStringLiteral("  AND(Id_PtoVta = :ptovta)");
    sql << QStringLiteral("ORDER BY Id_Pendiente");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    // Bound under the same condition that added the clause, because the parameter exists only
    // then.
    if (idPtoVta != 0)
        q->paramByName(QStringLiteral("ptovta")).setAsInteger(idPtoVta);
    q->open();
    for (q->first(); !q->eof(); q->next())
        r << leer(*q);
    return r;
}

// Builds one line with type, legal number, date and time, and total; the company and the user in
// brackets are added, with their punctuation, only when not blank.
QString DescribirFiscalPendiente(const TRFiscalPendiente &p)
{
    QString r = GetNombreComprobante(p.Tipo).trimmed() + QLatin1Char(' ')
        + FormatearNroLegal(p.NroPtoVta, p.Numero.trimmed()) + QStringLiteral(" del ")
        + FechaAQDateTime(p.FechaHora).toString(QStringLiteral("dd/MM/yyyy HH:mm"))
        + QStringLiteral(", total ") + p.Total.toStringSistema(2);
    if (!p.NombreEmpresa.trimmed().isEmpty())
        r += QStringLiteral(", ") + p.NombreEmpresa.trimmed();
    if (!p.Usuario.trimmed().isEmpty())
        r += QStringLiteral(" (") + p.Usuario.trimmed() + QLatin1Char(')');
    return r;
}

// Closes a pending row without a saved voucher. Once in state 2, FiscalPendienteDeBorrador no
// longer returns it, which is what the confirmation warns about. True only if this call changed
// the row.
bool ResolverFiscalPendiente(qint64 idPendiente)
{
    if (!EsSupervisor()) {
        MsjError(QStringLiteral("Sólo un supervisor puede dar por resuelto un comprobante fiscal "
                                "impreso y no guardado."));
        return false;
    }
    if (!MsjConfirmacion(QStringLiteral("¿Da por resuelto el comprobante fiscal impreso y no "
                                        "guardado? Ya no se guardará con Terminar [F9].")))
        return false;
    int filas = 0;
    try {
        auto q = ConsultaDtMod({ QStringLiteral("UPDATE ComprobantesFiscalesPendientes"),
            QStringLiteral("SET Estado = 2, ResueltoPor = :usuario, FechaResuelto = NOW()"),
            QStringLiteral("WHERE (Id_Pendiente = :id)AND(Estado = 0)") });
        TextoParam(q->paramByName(QStringLiteral("usuario")), UsuarioActual.Usuario, 20);
        q->paramByName(QStringLiteral("id")).setAsInteger(idPendiente);
        filas = q->execSql();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo resolver el comprobante fiscal: ") + e.message());
        return false;
    }
    // Zero rows is not a database error: the row had already left state 0, so the user is informed
    // and the result is false.
    if (filas == 0)
        MsjInformacion(QStringLiteral("El comprobante ya estaba guardado o resuelto."));
    return filas > 0;
}

// Shows one message with a line for each pending voucher, and stays silent when there are none or
// the query fails.
void AvisarFiscalesPendientes()
{
    QList<TRFiscalPendiente> pendientes;
    try {
        pendientes = FiscalesPendientes();
    } catch (const platform::DatabaseError &) {
        return; // a database without the table yet: nothing to tell
    }
    if (pendientes.isEmpty())
        return;
    QStringList lineas;
    for (const TRFiscalPendiente &p : pendientes)
        lineas << QStringLiteral("- ") + DescribirFiscalPendiente(p);
    MsjInformacion(QStringLiteral("Hay comprobantes impresos en la impresora fiscal que no se "
                                  "guardaron:\n")
        + lineas.join(u'\n')
        + QStringLiteral(
            "\n\nGuárdelos con Terminar [F9] en su comprobante, o pida a un supervisor "
            "que los dé por resueltos en el estado del controlador fiscal."));
}
