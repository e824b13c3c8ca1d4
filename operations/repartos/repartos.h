#pragma once
// Delivery runs: a run (Repartos) is one trip of a driver with the lines of the vouchers it takes
// (RepartosDet, one row per voucher line). The editor and the confirmation screen work on a copy
// of the run's lines in the connection's temporary table RepartosDetTMP and write it back in one
// unit of work. Runs are numbered per entity without gaps (NroReparto, from the entity's row of
// RepartosNumeradores taken at the end of the save).

#include "foundation/importe.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {
class Connection;
}

constexpr quint8 EstadoRepartoActivo = 20;
constexpr quint8 EstadoRepartoConfirmado = 9;
constexpr quint8 EstadoRepartoEliminado = 22;
// Article categories of a run that leave no line out.
inline const QString RubrosRepartoTodos = QStringLiteral("0-2047");

struct TRReparto
{
    qint64 IdReparto = 0;
    qint64 NroReparto = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    TDateTime FechaAlta = 0;
    TDateTime FechaDesde = 0;
    TDateTime FechaHasta = 0;
    QString Descripcion;
    int TipoAgrupaPor = 2; // 1 "por Comprobantes", 2 "por Artículos"
    qint64 IdZona = 0;
    qint64 IdVendedor = 0;
    QString Rubros = RubrosRepartoTodos;
    TImporte SeEntregaVuelto;
    bool ImprimeTotal = true;
    QString Repartidor;
    QString Comentario;
    QString IdCompIN;
    qint32 IdUsuario = 0;
    quint8 Estado = EstadoRepartoActivo;
};

// A new run of the current entity and branch, dated by the server, for the session's user.
TRReparto NuevoReparto();
// The run of the current entity; false when there is none.
bool CargarReparto(qint64 idReparto, TRReparto &r);

// The editor's copy: RepartosDetTMP with the live lines of the run (0: empty). The confirmation
// screen's copy also keeps each line's comment as read (ComentarioOri), so that saving writes
// only the comments the user changed.
void CrearCopiaLineasReparto(qint64 idReparto, platform::Connection *c = nullptr);
void CrearCopiaConfirmacionReparto(qint64 idReparto, platform::Connection *c = nullptr);

// Appends to the copy every line of the vouchers (a comma list of ids), all with the order number
// nroRenglon, as the run's zone, seller and categories let them through; only vouchers of the
// current entity, neither annulled nor deleted, of points of sale the user may use. The lines
// inserted.
int InsertarLineasReparto(
    const QString &ids, int nroRenglon, const TRReparto &r, platform::Connection *c = nullptr);
// Vouchers listed in the copy (removed ones left out).
int ComprobantesEnCopiaReparto();
bool ComprobanteEnCopiaReparto(qint32 idComprobante);
// Marks every line of the voucher in the copy: removed (22) or delivered (9).
void MarcarComprobanteCopiaReparto(qint32 idComprobante, quint8 estado);
// The comment of every line of the voucher in the copy.
void ComentarioComprobanteCopiaReparto(qint32 idComprobante, const QString &comentario);
// The order number after the highest of the copy.
int ProximoRenglonCopiaReparto();

// The other live run (not excluir) holding lines of the voucher; false when none.
bool EstaEnOtroReparto(qint32 idComprobante, qint64 &idReparto, qint64 excluir = 0);
QString GetDescripcionReparto(qint64 idReparto);
// "Guia de Carga y Reparto del dd/mm/yy Nro. n", and the zone's code and name when it has one.
QString DescripcionReparto(const TRReparto &r);

// Saves a new run from the copy in one unit of work (joined when the caller has one open): the
// run's row, its lines and, last, its number. Throws platform::DatabaseError; a failure leaves no
// run and consumes no number. Fills IdReparto, NroReparto and Descripcion.
void GrabarRepartoNuevo(TRReparto &r, platform::Connection *c = nullptr);
// Saves an edited run in one unit: its options, its old lines removed (22) and the copy's live
// lines as new rows. Throws platform::DatabaseError.
void GrabarRepartoEditado(const TRReparto &r, platform::Connection *c = nullptr);
// Either of both in a unit of its own; false after the message.
bool GuardarReparto(TRReparto &r);

// Deletes the run and all its lines (22) in one unit; false after the message.
bool EliminarReparto(qint64 idReparto);

// Writes the delivered lines and changed comments of the confirmation's copy, then confirms the
// run when every live line of the stored run is delivered, in one unit with the run's row taken.
// Throws platform::DatabaseError; true when the run is confirmed.
bool GrabarConfirmacionReparto(qint64 idReparto, platform::Connection *c = nullptr);
// The same in a unit of its own; false after the message.
bool GuardarConfirmacionReparto(qint64 idReparto);
// Every line of the copy that is not annulled or removed is delivered.
bool RepartoTodoConfirmado();

// Why a voucher cannot join a run, empty when it can: it must exist ("Comprobante Inexistente."),
// be an invoice or a delivery note, be neither annulled nor deleted, belong to the current entity
// and to a point of sale the user may use.
QString RechazoComprobanteReparto(qint32 idComprobante);
// The vouchers of a zone for a run: invoices and delivery notes of the types (and states, when
// any) asked, dated in the period (none when `desde` is empty), of customers of the zone, of the
// current entity as the user is filtered. Kept: those neither in the copy nor in another live run
// (than `excluir`) that have a delivery place.
struct TComprobantesZona
{
    int Encontrados = 0;
    QStringList Admitidos;
};
TComprobantesZona ComprobantesZonaReparto(qint64 idZona, const SetOfByte &tipos,
    const SetOfByte &estados, TDateTime desde, TDateTime hasta, qint64 excluir);
