#pragma once
// What the expedition board reads and writes: the vouchers standing in one state, the carriers to
// filter by, a voucher's history, and the join of several invoices into one delivery note.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {
class Query;
}

// Puts the list of the vouchers whose current state is `estado` into the query (not opened):
// the current state is the row's current-state column (its latest pending history row), read
// through its index; the carrier ("Todos" or empty: any) and the customer (0: any) filter it. Rows
// of the current entity and branch, annulled and deleted ones left out. Columns: Id_ExpComp,
// Id_Comprobante, Id_Empresa, FechaHoraAlta, Expreso, CompStr and CodEmpresa.
void PrepararTableroExpedicion(
    platform::Query &q, quint8 estado, const QString &expreso, qint64 idEmpresa);
// What the board shows of its current row: the customer's code and name ("code - name") and when
// the row's current state began (invalid when it has none).
struct TDetalleTableroExpedicion
{
    QString Empresa;
    QDateTime DesdeEstado;
};
TDetalleTableroExpedicion DetalleTableroExpedicion(qint64 idExpComp, qint64 idEmpresa);
// "Todos" and the distinct carriers of the entity's live expedition rows.
QStringList ExpresosExpedicion();
// The live expedition row of the voucher; 0 when it was never registered, or was annulled,
// deleted or joined into a delivery note.
qint64 IdExpedicionComprobante(qint32 idComprobante);
// Puts the history of the expedition row into the query (not opened).
void PrepararHistorialExpedicion(platform::Query &q, qint64 idExpComp);

// Joins the invoices (a comma list of ids, all of the current entity and of one customer) into one
// delivery note of type 25 numbered at the default point of sale for delivery notes: its header,
// its print companion row and one line-calculation row per article, and the joined vouchers leave
// the board, all in one unit of work (a failure consumes no number). `capacidad` is the number of
// lines the layout holds (0: no limit). Each refusal and the result are told; the new voucher's
// id, 0 when nothing was stored.
qint32 AunarEnRemito(const QString &ids, int capacidad);
