#pragma once
// The accounting settings of the current entity (one ContabDatos row), its active fiscal year
// and the links between journal entries and the vouchers they book, on the main data module's
// connection. The settings are kept as they were last opened; AbrirContabDatos reads them again.

#include "foundation/kzfechas.h"
#include "platform/db/unitofwork.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace platform {
class Connection;
class Query;
} // namespace platform

// Rows are marked rather than removed.
constexpr quint8 EstadoContabActivo = 20;
constexpr quint8 EstadoContabEliminado = 22;

// The ContabDatos row of an entity.
struct TRContabDatos
{
    static constexpr int MaxNiveles = 7;

    qint64 IdContabDato = 0;
    qint64 IdEntidad = 0;
    int CantidadNiveles = 5;
    int LargoNivel[MaxNiveles] = { 1, 1, 1, 2, 3, 3, 3 };
    QString MaskCuenta = QStringLiteral("#.#.#/##/###");
    qint32 IdEjercicioActivo = 0;
    qint64 ProxNroAsiento = 1;
    qint64 IdCtaDefCptosVenta = 0;
    qint64 IdCtaDefCptosCompra = 0;
    bool PreguntaImputacionCtaNuevoObjeto = false;
    bool GeneraAsientosAuto = false;
};

// The settings as last opened (defaults before the first opening).
const TRContabDatos &ContabDatos();

// Reads the current entity's settings row, creating it when it is missing (one insert that a
// second workstation doing the same cannot double), then, when asked, loads the active fiscal
// year (CargarEjercicioActivo, which tells when there is none). False, with a message, when
// there is no current entity or the row could not be created: it is not tried again.
bool AbrirContabDatos(bool cargarEjercicio = true);
// Inserts the current entity's settings row with every column at its default, unless it
// exists; false on any server error or without the data module.
bool CrearContabDatos();

// Loads the active fiscal year of the settings row; "No se encuentran Ejercicios esteblecidos."
// and false when none is set (or its row is gone).
bool CargarEjercicioActivo();
// The fiscal year loaded last (0: none).
qint32 IdEjercicioActivo();
// Id_EjercicioActivo of the settings row, read again from the database.
qint32 GetIdEjercicioActivo();
// Periodo of a fiscal year; empty for id 0.
QString GetPeriodoEjercicio(qint32 idEjercicio);
// Bounds of the loaded active fiscal year (0 when none is loaded).
void GetFechasEjercicio(TDateTime &desde, TDateTime &hasta);
// The date lies in the loaded active fiscal year, both ends included. An empty date is false
// without a message; another date outside it tells so when mostrarMensaje.
bool ValidarFechaEjercicio(bool mostrarMensaje, TDateTime fecha);

// The next entry number as stored (re-reads the settings).
qint64 GetProxNroAsiento();
// The two switches that other subsystems read, as stored now (another workstation's change is
// seen at the next read). False when the settings cannot be opened.
bool GeneraAsientosAuto();
bool PreguntaImputacionCtaNuevoObjeto();

// A unit of work of the accounting stores on the main connection: it reads what other
// workstations committed (a row locked by the unit is read as it stands), and inside a caller's
// unit it joins that unit at its level.
class TUnidadContab : public platform::UnitOfWork
{
public:
    TUnidadContab();
};
// A unit of work is open on the main connection (a store then joins the caller's).
bool EnUnidadDeTrabajoContab();
// Takes the settings row for the caller's unit (SELECT ... FOR UPDATE) on the connection, the main
// one when none is named: whoever numbers entries or writes the chart waits here for the others.
// The query holds ProxNroAsiento as the row stands; empty when the row is gone.
std::unique_ptr<platform::Query> TomarContabDatos(
    qint64 idContabDato, platform::Connection *c = nullptr);

// ---- Links between entries and vouchers -------------------------------------------------

// The voucher has an active link to an entry; false on any error.
bool ComprobanteAsentado(qint64 idComprobante);
// The vouchers linked to a live entry, as an id list; empty for id 0 or none.
QString ComprobantesDeAsiento(qint64 idAsiento);
// Keeps, of an id list, the vouchers that exist and are not booked; a list that is not only
// ids becomes empty.
void FiltrarComprobantesNoAsentados(QString &ids);
// Marks the entry, its lines and its voucher links deleted, in one unit (the vouchers can then
// be booked again). False for id 0 or on any error, with nothing changed.
bool EliminarAsiento(qint64 idAsiento);
