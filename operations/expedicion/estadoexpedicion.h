#pragma once
// One voucher in one expedition state: the tasks the state asks for, the history row that records
// them, and the two ways out of the state (confirmed: the next state; collected at the warehouse:
// the final state), each one unit of work.

#include "foundation/kzfechas.h"

#include <QString>
#include <QtGlobal>
#include <span>

template <class R> struct TColumnaRegistro;

// A row of ExpedicionEstados: what the state requires.
struct TREstadoExpedicion
{
    quint8 IdEstadoExp = 0;
    QString EstadoExp;
    bool UsaImagenes = false;
    bool UsaScanDocumento = false;
    bool UsaBultos = false;
    bool UsaEtiqueta = false;
    bool UsaZunchos = false;
    bool UsaGuiaTransporte = false;
    bool ChkEmpleado = false;
    bool ChkResponsable = false;
    bool ChkPeso = false;
    bool ChkFilm = false;
    bool ChkReparto = false;
    bool PermiteRetirarPorCliente = false;
    bool EnviarMailAlConfirmar = false;
    qint64 IdCuentaMailEnvio = 0;
};

// A history row of ExpedicionComprobantesEstadosExp: what was done in the state.
struct TRExpCompEstado
{
    qint64 IdExpCompEstados = 0;
    qint64 IdExpComp = 0;
    quint8 IdEstadoExp = 0;
    TDateTime FechaHoraAlta = 0;
    TDateTime FechaHoraFin = 0;
    qint64 IdEmpEmpleado = 0;
    qint64 IdEmpResponsable = 0;
    bool ChkImagenes = false;
    bool ChkScanDocumentoExpreso = false;
    bool ChkBultos = false;
    bool ChkEtiqueta = false;
    bool ChkZunchos = false;
    bool ChkGuiaTransporte = false;
    bool ChkEmpleado = false;
    bool ChkResponsable = false;
    bool ChkPeso = false;
    bool ChkFilm = false;
    bool ChkReparto = false;
    qint32 Bultos = 0;
    qint64 IdEmpRetira = 0;
    QString Comentario;
    quint8 Estado = 0;
};

std::span<const TColumnaRegistro<TREstadoExpedicion>> ColumnasEstadoExpedicion();
std::span<const TColumnaRegistro<TRExpCompEstado>> ColumnasExpCompEstado();

// The active state; false (and an empty record) when it is not there or not active.
bool CargarEstadoExpedicion(quint8 idEstado, TREstadoExpedicion &estado);
// The voucher's history row of that state (any row state); false when there is none.
bool CargarExpCompEstado(qint64 idExpComp, quint8 idEstado, TRExpCompEstado &fila);
// Writes the tasks, the people, the packages and the comment of the row (never its state).
bool GrabarTareasExpCompEstado(const TRExpCompEstado &fila);

// The message of the first task the state asks for and the row lacks, in the order the warehouse
// checks them; empty when nothing is missing. The carrier's (or the customer's) signed document is
// asked only for a collection at the warehouse (retira).
QString TareaFaltanteExpedicion(
    const TREstadoExpedicion &estado, const TRExpCompEstado &fila, bool retira);
// The same, told as information; false when a task is missing.
bool VerificarTareasExpedicion(
    const TREstadoExpedicion &estado, const TRExpCompEstado &fila, bool retira);

// Confirms the state: the row ends (9, with its end time) and the next state's row begins, in
// one unit. Refused with a message when the state is the last one or the row is no longer the
// voucher's current state (another workstation moved it). The row is read back on success.
bool ConfirmarEstadoExpedicion(TRExpCompEstado &fila);
// The goods were collected at the warehouse by that company: the row ends (9) with who took them
// and the comment, and the final state's row begins, in one unit; refused as above.
bool RegistrarRetiroExpedicion(
    TRExpCompEstado &fila, qint64 idEmpRetira, const QString &comentario);
// Undoes the voucher's step into the state: that state's row goes (22) and the previous state's
// row is current again, in one unit. False (told) when the server refused it.
bool EliminarEstadoExpedicion(qint64 idExpComp, quint8 idEstado);

// The customer's mail telling that the order left, after the confirmation was stored: only when
// the state asks for it and has an account. idDocumento, when not 0, is the stored document
// attached. Every outcome is told; nothing is undone.
void EnviarMailDespacho(qint32 idComprobante, const TREstadoExpedicion &estado, qint64 idDocumento);
