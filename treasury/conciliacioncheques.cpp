/*
 * Builds the query that lists a bank's own cheques still to be reconciled and stores the debit
 * dates given to them. Both halves rest on FechaConciliacion being null: the query offers only
 * such cheques, and the update tests it again at the moment of writing. The query is returned as
 * lines of SQL, which the caller runs after binding its parameters.
 */
#include "treasury/conciliacioncheques.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

// The caller binds :banco, which appears twice, and :desde for the DesdeFecha window alone, since
// the other texts have no such parameter.
QStringList SqlChequesConciliacion(TVentanaConciliacion ventana)
{
    QString condicion;
    switch (ventana) {
    case TVentanaConciliacion::DebitarseHoy:
        condicion = QStringLiteral("(CH.FechaDeposito = CURDATE())");
        break;
    // BETWEEN includes both ends: on 31 March the window runs from 1 March to 31 March, 31 dates
    // in all.
    case TVentanaConciliacion::Ultimos30Dias:
        condicion = QStringLiteral(
            "(CH.FechaDeposito BETWEEN DATE_SUB(CURDATE(), INTERVAL 30 DAY) AND CURDATE())");
        break;
    case TVentanaConciliacion::DesdeFecha:
        // There is no upper limit, so cheques with a payment date still to come are listed too.
        condicion = QStringLiteral("(CH.FechaDeposito >= :desde)");
        break;
    }
    return { QStringLiteral(
                 "SELECT CH.Id_Cheque, CH.NroInterno, CAST(CH.NroInterno AS UNSIGNED) AS "
                 "NroInternoNumerico, CH.NroCheque,"),
        QStringLiteral("  CH.FechaDeposito, CH.EntregadoA, CH.CodigoEntregadoA, CH.Importe, "
                       "CH.Banco, CH.CodigoBanco"),
        QStringLiteral("FROM Cheques AS CH"),
        QStringLiteral("WHERE (CH.CodigoBanco = :banco) AND (CH.CodigoRecibidoDe = :banco) AND "
                       "(CH.FechaConciliacion IS NULL)"),
        QStringLiteral("  AND ") + condicion + QStringLiteral(" AND ")
            + ArmaFiltroSistema(0x61, QStringLiteral("CH")),
        QStringLiteral("ORDER BY CH.FechaDeposito, CH.Id_Cheque") };
}

bool GrabarConciliacionCheques(const QList<TConciliacionCheque> &conciliados)
{
    // With nothing to store, the call succeeds without opening a unit.
    if (conciliados.isEmpty())
        return true;
    const QString usuario = NombreUsuarioActual().left(20);
    return EjecutarEnUnidadLeida(
        [&] {
            // One update per cheque, all in the same unit, so a statement that fails leaves none
            // of the dates stored.
            for (const TConciliacionCheque &c : conciliados)
                // Only these two columns, and only while nobody reconciled it meanwhile.
                EjecutarEnUnidad({ QStringLiteral("UPDATE Cheques SET FechaConciliacion = :fecha, "
                                                  "ResponsableConciliacion = :usuario"),
                                     QStringLiteral("WHERE (Id_Cheque = :id) AND "
                                                    "(FechaConciliacion IS NULL) AND ")
                                         + ArmaFiltroSistema(0x01, QString()) },
                    [&](platform::Query &q) {
                        FechaParam(q.paramByName(QStringLiteral("fecha")), c.Fecha);
                        q.paramByName(QStringLiteral("usuario")).setAsString(usuario);
                        q.paramByName(QStringLiteral("id")).setAsInteger(c.IdCheque);
                    });
        },
        QStringLiteral("No se pudo grabar la conciliación de los cheques."));
}
