/*
 * Picks the mail account a sending uses and keeps each account's voucher settings in
 * CuentasMailComprobantes, with the attached points of sale in CuentasMailCompPtosVtas.
 * AsegurarComprobantesCuentaMail gives the id of the settings row, which the functions on points
 * of sale take as idComps; it is not the account's id. Detaching only sets Estado to 22, so
 * queries that want live rows must filter that value out. Failed writes come back as 0 or false.
 */
#include "integrations/correo/cuentascorreo.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzlog.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "foundation/valoresenteros.h"
#include "platform/db/query.h"

#include <QList>
#include <QPair>

namespace {

// The ten kinds of the settings row, in the order of its columns.
const char *const kTiposComprobante[] = { "Facturas", "NotasDeDebito", "NotasDeCredito", "Remitos",
    "Presupuestos", "Pedidos", "Recibos", "OrdenDePago", "Retenciones", "OrdenDeCompra" };

// Gives 0 when the account has no settings row. Should there be several, the lowest id wins, so
// repeated calls agree on one.
qint64 idComps(qint64 idCuenta)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_CuentaMailComps"),
                           QStringLiteral("FROM CuentasMailComprobantes"),
                           QStringLiteral("WHERE (Id_CuentaMail = :cuenta)"),
                           QStringLiteral("ORDER BY Id_CuentaMailComps LIMIT 1") },
        QStringLiteral("cuenta"), idCuenta);
    return q->isEmpty() ? 0 : EnteroCampo(*q, "Id_CuentaMailComps");
}

} // namespace

qint64 ElegirCuentaMail(const SetOfByte &tipos)
{
    // The list is made of numbers only; type 0 (general) serves every sending.
    const QString otros = ConjuntoATexto(tipos);
    // If otros is "1,2" the list is "0,1,2"; an empty set leaves just "0", which keeps the IN
    // clause valid SQL.
    const QString lista = otros.isEmpty() ? QStringLiteral("0") : QStringLiteral("0,") + otros;
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_CuentaMail, CuentaMail FROM CuentasMail"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x23),
        QStringLiteral("  AND (TipoCuenta IN (%1))").arg(lista),
        QStringLiteral("ORDER BY CuentaMail") });
    // Parallel lists: position i in both comes from the same row, which is how the picked address
    // turns back into an id below.
    QList<qint64> ids;
    QStringList cuentas;
    for (q->first(); !q->eof(); q->next()) {
        ids << EnteroCampo(*q, "Id_CuentaMail");
        cuentas << TextoCampo(*q, "CuentaMail");
    }
    if (ids.isEmpty()) {
        MsjInformacion(QStringLiteral(
            "No se encuentran cuentas E-Mail de sistema disponibles para la operación deseada."));
        return 0;
    }
    if (ids.size() == 1)
        return ids.first();
    const QString elegida
        = MsjElegirDeLista(QStringLiteral("Seleccione una cuenta E-Mail de envio"),
            QStringLiteral("Cuenta :"), cuentas, cuentas.first());
    // A cancelled choice comes back empty and ends as 0, the same result as having no account.
    const qsizetype i = elegida.isEmpty() ? -1 : cuentas.indexOf(elegida);
    return i < 0 ? 0 : ids.at(i);
}

QString MensajeComprobanteDefecto()
{
    // The lines are joined with a lone carriage return, and the empty strings make blank lines.
    // The three @ names used here also appear in VariablesMensajeMail; keep the two in step.
    return QStringList(
        { QStringLiteral("Señor/es: @NOMBRECLIENTE"), QString(),
            QStringLiteral("Le informamos que ya se encuentra disponible su comprobante: "
                           "@COMPROBANTE de fecha @FECHACOMPROBANTE."),
            QStringLiteral("El comprobante se encuentra adjunto en este mensaje con formato PDF."),
            QString(), QStringLiteral("IMPORTANTE:"),
            QStringLiteral("Este correo es informativo, favor no responder a esta dirección "
                           "de correo, ya"),
            QStringLiteral("que no se encuentra habilitada para recibir mensajes."), QString() })
        .join(u'\r');
}

QStringList VariablesMensajeMail()
{
    // The empty strings separate the issuer, customer and voucher groups and are not variables, so
    // code that walks the list must expect them.
    return { QStringLiteral("@FECHAACTUAL"), QStringLiteral("@NOMBREEMISOR"),
        QStringLiteral("@NOMBREFANTASIAEMISOR"), QStringLiteral("@CUITEMISOR"),
        QStringLiteral("@DIRECCIONEMISOR"), QStringLiteral("@TELEFONOEMISOR"),
        QStringLiteral("@WEBEMISOR"), QString(), QStringLiteral("@CODIGOCLIENTE"),
        QStringLiteral("@NOMBRECLIENTE"), QStringLiteral("@SALDOCTACTECLIENTE"), QString(),
        QStringLiteral("@FECHACOMPROBANTE"), QStringLiteral("@FECHAVTOCOMPROBANTE"),
        QStringLiteral("@COMPROBANTE"), QStringLiteral("@NROCOMPROBANTE"),
        QStringLiteral("@CONDICIONDEPAGO"), QStringLiteral("@TOTALCOMPROBANTE"),
        QStringLiteral("@CONCEPTOCOMPROBANTE") };
}

// Looks for the row without a lock first, because after the first visit it exists and no unit is
// needed. When it is missing, a unit locks the account, looks again, inserts the row and its
// points of sale, and confirms. An id of 0 or less gives 0 without touching the database.
qint64 AsegurarComprobantesCuentaMail(qint64 idCuenta)
{
    if (idCuenta <= 0)
        return 0;
    if (const qint64 id = idComps(idCuenta))
        return id;
    try {
        TTransaccion unidad;
        // Two first visits at once make one row: the account's row is taken first.
        EjecutarEnUnidad({ QStringLiteral("SELECT Id_CuentaMail FROM CuentasMail"),
                             QStringLiteral("WHERE (Id_CuentaMail = :cuenta) FOR UPDATE") },
            ValoresEnteros({ { "cuenta", idCuenta } }));
        // The first look ran before the lock, so another workstation may have created the row
        // while this one waited; without this second look both would insert. Nothing has been
        // written yet, so the unit can be left unconfirmed.
        if (const qint64 id = idComps(idCuenta))
            return id;
        // Each kind names a column: "Facturas" gives "MensajeFacturas". All ten values are the
        // same :mensaje placeholder, bound once below. A kind added to the array needs its column
        // in the table.
        QStringList columnas, valores;
        for (const char *t : kTiposComprobante) {
            columnas << QStringLiteral("Mensaje") + QLatin1String(t);
            valores << QStringLiteral(":mensaje");
        }
        platform::Query alta(DtMod->MyConnection);
        alta.setSql({ QStringLiteral("INSERT INTO CuentasMailComprobantes (Id_CuentaMail, %1)")
                          .arg(columnas.join(QStringLiteral(", "))),
            QStringLiteral("VALUES (:cuenta, %1)").arg(valores.join(QStringLiteral(", "))) });
        alta.paramByName(QStringLiteral("cuenta")).setAsInteger(idCuenta);
        alta.paramByName(QStringLiteral("mensaje")).setAsString(MensajeComprobanteDefecto());
        alta.execSql();
        const qint64 id = alta.lastInsertId();
        // One row for each live point of sale of the entity. The <=> operator is MySQL's null-safe
        // equality: a NULL Estado compares as 0 and NOT keeps the row, while Estado <> 22 would
        // yield NULL and drop it.
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO CuentasMailCompPtosVtas (Id_CuentaMailComps, "
                             "Id_PtoVta, Estado)"),
                QStringLiteral("SELECT :comps, Id_PtoVta, 20 FROM PuntosDeVentas"),
                QStringLiteral("WHERE (Id_Entidad = :entidad) AND NOT (Estado <=> 22)"),
                QStringLiteral("ORDER BY Id_PtoVta") },
            ValoresEnteros({ { "comps", id }, { "entidad", GetIdEntidad() } }));
        // Confirming comes after both inserts, so that a settings row is not left behind without
        // its points of sale.
        if (!unidad.confirmar()) {
            MsjError(QStringLiteral("No se pudo crear la configuración de comprobantes: ")
                + unidad.ultimoError());
            return 0;
        }
        return id;
    } catch (const platform::DatabaseError &e) {
        // The destructor of unidad has already run here, before the message waits for the user.
        MsjError(
            QStringLiteral("No se pudo crear la configuración de comprobantes: ") + e.message());
        return 0;
    }
}

// The order is that of the attachment rows' own ids, not of the numbers, which the server function
// GetNroPtoVta works out. No attachments give an empty list.
QList<QPair<qint64, QString>> PtosVtaCuentaMail(qint64 idComps)
{
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT Id_PtoVta, GetNroPtoVta(Id_PtoVta) AS NroPtoVta"),
            QStringLiteral("FROM CuentasMailCompPtosVtas"),
            QStringLiteral("WHERE (Id_CuentaMailComps = :comps) AND NOT (Estado <=> 22)"),
            QStringLiteral("ORDER BY Id_CuentaMailCompsPtVta") });
    q->paramByName(QStringLiteral("comps")).setAsInteger(idComps);
    q->open();
    QList<QPair<qint64, QString>> r;
    for (q->first(); !q->eof(); q->next())
        r << qMakePair(EnteroCampo(*q, "Id_PtoVta"), TextoCampo(*q, "NroPtoVta"));
    return r;
}

// A row marked 22 does not count as attached, so adding a point of sale that was removed inserts a
// new row and leaves the old one marked.
bool AgregarPtoVtaCuentaMail(qint64 idComps, qint64 idPtoVta)
{
    // One statement: a point of sale attached already (also by another workstation that got
    // there first) adds nothing.
    return EjecutarDtMod(
        { QStringLiteral("INSERT INTO CuentasMailCompPtosVtas (Id_CuentaMailComps, Id_PtoVta, "
                         "Estado)"),
            QStringLiteral("SELECT :comps, :pto, 20 FROM DUAL"),
            QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM CuentasMailCompPtosVtas"),
            QStringLiteral("  WHERE (Id_CuentaMailComps = :comps) AND (Id_PtoVta = :pto)"),
            QStringLiteral("    AND NOT (Estado <=> 22))") },
        ValoresEnteros({ { "comps", idComps }, { "pto", idPtoVta } }),
        QStringLiteral("No se pudo asociar el punto de venta"));
}

// Touches every row of the pair, including those marked earlier, so a second call changes nothing
// more.
bool QuitarPtoVtaCuentaMail(qint64 idComps, qint64 idPtoVta)
{
    return EjecutarDtMod({ QStringLiteral("UPDATE CuentasMailCompPtosVtas SET Estado = 22"),
                             QStringLiteral("WHERE (Id_CuentaMailComps = :comps) AND "
                                            "(Id_PtoVta = :pto)") },
        ValoresEnteros({ { "comps", idComps }, { "pto", idPtoVta } }),
        QStringLiteral("No se pudo quitar el punto de venta"));
}

// The comparison yields 1 or 0 for each row: with accounts 4, 7 and 9 in the entity and idCuenta
// 7, they get 0, 1 and 0. The account must belong to the current entity for a row to get the 1.
bool EstablecerCuentaMailDefault(qint64 idCuenta)
{
    // One statement clears the others and sets this one: never two defaults, never none.
    return EjecutarDtMod({ QStringLiteral("UPDATE CuentasMail"),
                             QStringLiteral("SET CuentaDefault = (Id_CuentaMail = :cuenta)"),
                             QStringLiteral("WHERE (Id_Entidad = :entidad)") },
        ValoresEnteros({ { "cuenta", idCuenta }, { "entidad", GetIdEntidad() } }),
        QStringLiteral("No se pudo establecer la cuenta predeterminada"));
}
