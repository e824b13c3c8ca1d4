/*
 * Moves a voucher through its expedition states, with one table row per state passed. In those
 * rows Estado is 5 for the current one, 9 for an ended one and 22 for an undone one. Confirming a
 * state and registering a pickup both go through salirDelEstado, which ends the row and begins the
 * next in one transaction; EliminarEstadoExpedicion goes the other way and reopens the previous
 * state. The functions that change state do not check the tasks, so VerificarTareasExpedicion has
 * to be called before them.
 */
#include "operations/expedicion/estadoexpedicion.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/lecturaregistro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "foundation/transaccion.h"
#include "operations/expedicion/expedicion.h"
#include "operations/expedicion/imagenesexpedicion.h"
#include "operations/serviciosoperaciones.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QFile>
#include <QStringView>

#include <span>

namespace {

using F = TFormaColumna;
// Short names for the write modes in the tables below: kNunca columns are read but left out of the
// task update, kCambio columns are the ones it writes.
constexpr quint8 kNunca = NoSeEscribe;
constexpr quint8 kCambio = SeEscribeEnCambio;

#define E(miembro) MIEMBRO_REGISTRO(TREstadoExpedicion, miembro)
const TColumnaRegistro<TREstadoExpedicion> kEstado[] = {
    { "Id_EstadoExp", F::Entero, E(IdEstadoExp) },
    { "EstadoExp", F::Texto, E(EstadoExp), 60 },
    { "UsaImagenes", F::Logico, E(UsaImagenes) },
    { "UsaScanDocumento", F::Logico, E(UsaScanDocumento) },
    { "UsaBultos", F::Logico, E(UsaBultos) },
    { "UsaEtiqueta", F::Logico, E(UsaEtiqueta) },
    { "UsaZunchos", F::Logico, E(UsaZunchos) },
    { "UsaGuiaTransporte", F::Logico, E(UsaGuiaTransporte) },
    { "ChkEmpleado", F::Logico, E(ChkEmpleado) },
    { "ChkResponsable", F::Logico, E(ChkResponsable) },
    { "ChkPeso", F::Logico, E(ChkPeso) },
    { "ChkFilm", F::Logico, E(ChkFilm) },
    { "ChkReparto", F::Logico, E(ChkReparto) },
    { "PermiteRetirarPorCliente", F::Logico, E(PermiteRetirarPorCliente) },
    { "EnviarMailAlConfirmar", F::Logico, E(EnviarMailAlConfirmar) },
    { "Id_CuentaMailEnvio", F::Entero, E(IdCuentaMailEnvio) },
};
#undef E

#define R(miembro) MIEMBRO_REGISTRO(TRExpCompEstado, miembro)
// The ids, dates, Estado and Id_EmpRetira are kNunca because they belong to the state changes,
// which set them with their own SQL. Saving the tasks from an old copy of the row therefore cannot
// bring back a state that has since ended.
const TColumnaRegistro<TRExpCompEstado> kFila[] = {
    { "Id_ExpCompEstados", F::Entero, R(IdExpCompEstados), 0, kNunca },
    { "Id_ExpComp", F::Entero, R(IdExpComp), 0, kNunca },
    { "Id_EstadoExp", F::Entero, R(IdEstadoExp), 0, kNunca },
    { "FechaHoraAlta", F::Fecha, R(FechaHoraAlta), 0, kNunca },
    { "FechaHoraFin", F::Fecha, R(FechaHoraFin), 0, kNunca },
    { "Id_EmpEmpleado", F::EnteroCero, R(IdEmpEmpleado), 0, kCambio },
    { "Id_EmpResponsable", F::EnteroCero, R(IdEmpResponsable), 0, kCambio },
    { "ChkImagenes", F::Logico, R(ChkImagenes), 0, kCambio },
    { "ChkScanDocumentoExpreso", F::Logico, R(ChkScanDocumentoExpreso), 0, kCambio },
    { "ChkBultos", F::Logico, R(ChkBultos), 0, kCambio },
    { "ChkEtiqueta", F::Logico, R(ChkEtiqueta), 0, kCambio },
    { "ChkZunchos", F::Logico, R(ChkZunchos), 0, kCambio },
    { "ChkGuiaTransporte", F::Logico, R(ChkGuiaTransporte), 0, kCambio },
    { "ChkEmpleado", F::Logico, R(ChkEmpleado), 0, kCambio },
    { "ChkResponsable", F::Logico, R(ChkResponsable), 0, kCambio },
    { "ChkPeso", F::Logico, R(ChkPeso), 0, kCambio },
    { "ChkFilm", F::Logico, R(ChkFilm), 0, kCambio },
    { "ChkReparto", F::Logico, R(ChkReparto), 0, kNunca },
    { "Bultos", F::EnteroCero, R(Bultos), 0, kCambio },
    { "Id_EmpRetira", F::Entero, R(IdEmpRetira), 0, kNunca },
    { "Comentario", F::Texto, R(Comentario), 65535, kCambio },
    { "Estado", F::Entero, R(Estado), 0, kNunca },
};
#undef R

// Looks the row up by the id already in fila and fills the same record.
bool releer(TRExpCompEstado &fila)
{
    return LeerRegistroDtMod(ColumnasExpCompEstado(),
        { QStringLiteral("SELECT * FROM ExpedicionComprobantesEstadosExp"),
            QStringLiteral("WHERE (Id_ExpCompEstados = :id)") },
        QStringLiteral("id"), fila.IdExpCompEstados, fila);
}

// Ends the current row (9) with the extra assignments; 0 rows when it is not current any more.
int terminarFila(const TRExpCompEstado &fila, const QString &asignaciones,
    const std::function<void(platform::Query &)> &extra = {})
{
    // The test on Estado = 5 settles a race between two workstations: the first update changes the
    // row to 9, the second matches nothing and returns 0. The extra assignments are appended
    // straight after "Estado = 9", so they must begin with a comma.
    return EjecutarEnUnidad(
        { QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp"),
            QStringLiteral("  SET Estado = 9") + asignaciones,
            QStringLiteral("WHERE (Id_ExpCompEstados = :id) AND (Estado = 5)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(fila.IdExpCompEstados);
            if (extra)
                extra(q);
        });
}

// The outcome is noted while the transaction is open and turned into a message after it.
enum class TSalida { Hecho, SinSiguiente, YaNoActual, Fallo };

// The row ends and the next one begins in one unit; messages only after the unit is over, so that
// no box waits while the rows are held.
bool salirDelEstado(TRExpCompEstado &fila, const std::function<int()> &terminar,
    const std::function<bool()> &siguiente, const QString &siguienteSql)
{
    TSalida salida = TSalida::Hecho;
    QString error;
    {
        // Lives in this inner block so that it is gone before the switch below opens a message
        // box.
        TTransaccion unidad;
        // siguienteSql is an SQL expression that gives the id of the next state. It is asked
        // before anything is changed, so that the last state is not ended with nothing to follow
        // it.
        auto q = ConsultaDtMod(
            { QStringLiteral("SELECT ") + siguienteSql + QStringLiteral(" AS Result") });
        // GetUltimoEstadoExpedicion() takes no argument, so the parameter is bound only when the
        // expression names it.
        if (siguienteSql.contains(QLatin1String(":estado")))
            q->paramByName(QStringLiteral("estado")).setAsInteger(fila.IdEstadoExp);
        try {
            q->open();
            // Each step runs only if the one before it succeeded: there is a next state, the row
            // was still current, the next row was inserted. Any other outcome skips confirmar
            // below.
            if (q->isEmpty() || EnteroCampo(*q, "Result") == 0)
                salida = TSalida::SinSiguiente;
            else if (terminar() == 0)
                salida = TSalida::YaNoActual;
            else if (!siguiente())
                salida = TSalida::Fallo;
        } catch (const platform::DatabaseError &e) {
            error = e.message();
            salida = TSalida::Fallo;
        }
        // The commit can fail as well. Its error text must be taken here, while unidad still
        // exists.
        if (salida == TSalida::Hecho && !unidad.confirmar()) {
            salida = TSalida::Fallo;
            error = unidad.ultimoError();
        }
    }
    switch (salida) {
    case TSalida::Hecho:
        // Brings the caller's record up to date with what the server now holds. The result is
        // ignored because the change is already committed and a failed read does not undo it.
        releer(fila);
        return true;
    case TSalida::SinSiguiente:
        MsjInformacion(QStringLiteral("El estado ") + NombreEstadoExpedicion(fila.IdEstadoExp)
            + QStringLiteral(" es el último de la expedición: no hay un estado siguiente."));
        return false;
    case TSalida::YaNoActual:
        MsjInformacion(QStringLiteral("El estado de expedición del comprobante cambió en otro "
                                      "puesto. Consulte nuevamente."));
        return false;
    case TSalida::Fallo:
        break;
    }
    // The detail is added only when there is one: siguiente can return false without an exception,
    // and then error is empty.
    MsjError(QStringLiteral("No se pudo cambiar el estado de expedición.")
        + (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
    return false;
}

} // namespace

std::span<const TColumnaRegistro<TREstadoExpedicion>> ColumnasEstadoExpedicion()
{
    return kEstado;
}

std::span<const TColumnaRegistro<TRExpCompEstado>> ColumnasExpCompEstado()
{
    return kFila;
}

bool CargarEstadoExpedicion(quint8 idEstado, TREstadoExpedicion &estado)
{
    // Cleared first so that a state that is missing or not active leaves an empty record, not the
    // values of the one loaded before.
    estado = {};
    return LeerRegistroDtMod(ColumnasEstadoExpedicion(),
        { QStringLiteral("SELECT * FROM ExpedicionEstados"),
            QStringLiteral("WHERE (Id_EstadoExp = :estado) AND Activo") },
        QStringLiteral("estado"), idEstado, estado);
}

// The first sort key is 0 for live rows and 1 for those in 3 or 22, so live ones come first, and
// the highest id wins among equals. With row 38 in 9 and row 40 in 22, row 38 is loaded.
bool CargarExpCompEstado(qint64 idExpComp, quint8 idEstado, TRExpCompEstado &fila)
{
    fila = {};
    // The live row of the state; an undone one (22) only when there is no other.
    return LeerRegistroDtMod(
        ColumnasExpCompEstado(),
        { QStringLiteral("SELECT * FROM ExpedicionComprobantesEstadosExp"),
            QStringLiteral("WHERE (Id_ExpComp = :exp) AND (Id_EstadoExp = :estado)"),
            QStringLiteral("ORDER BY (Estado IN (3, 22)), Id_ExpCompEstados DESC LIMIT 1") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("exp")).setAsInteger(idExpComp);
            q.paramByName(QStringLiteral("estado")).setAsInteger(idEstado);
        },
        fila);
}

// The same mode, kCambio, must go to the assignment list and to the binding, or the SQL and its
// parameters would not match. The row's id is kNunca in the table, so it is bound by hand.
bool GrabarTareasExpCompEstado(const TRExpCompEstado &fila)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp"),
            QStringLiteral("  SET ") + ListaAsignacionesRegistro(ColumnasExpCompEstado(), kCambio),
            QStringLiteral("WHERE (Id_ExpCompEstados = :Id_ExpCompEstados)") },
        [&](platform::Query &q) {
            EnlazarRegistro(ColumnasExpCompEstado(), fila, q, kCambio);
            q.paramByName(QStringLiteral("Id_ExpCompEstados")).setAsInteger(fila.IdExpCompEstados);
        },
        QStringLiteral("No se pudo grabar la tarea de expedición"));
}

namespace {

// A task the state asks for and the mark of the row that says it is done, with what the user reads
// while it is missing.
struct TTareaExpedicion
{
    // Pointers to members let one loop test any pair of flags; a new task is a new line in a table
    // and needs no new condition.
    bool TREstadoExpedicion::*pide;
    bool TRExpCompEstado::*hecha;
    QStringView falta;
};

// In the order the user is told: the first missing one is the message. The delivery note's
// pictures go between the two tables.
constexpr TTareaExpedicion kTareasAntesDelRemito[] = {
    { &TREstadoExpedicion::UsaBultos, &TRExpCompEstado::ChkBultos,
        u"Falta indicar la cantidad de bultos del envio." },
    { &TREstadoExpedicion::ChkFilm, &TRExpCompEstado::ChkFilm, u"Verfique la coloación del Film." },
    { &TREstadoExpedicion::ChkPeso, &TRExpCompEstado::ChkPeso,
        u"Indique el Peso Total del Envio." },
    { &TREstadoExpedicion::UsaGuiaTransporte, &TRExpCompEstado::ChkGuiaTransporte,
        u"Falta emitir la guia de transporte." },
    { &TREstadoExpedicion::UsaImagenes, &TRExpCompEstado::ChkImagenes,
        u"Falta incorporar la/s Imagenes del envio." },
};
constexpr TTareaExpedicion kTareasDespuesDelRemito[] = {
    { &TREstadoExpedicion::UsaEtiqueta, &TRExpCompEstado::ChkEtiqueta,
        u"Verifique la emision y colocación de etiquetas." },
    { &TREstadoExpedicion::UsaZunchos, &TRExpCompEstado::ChkZunchos,
        u"Verifique la colocación de Zunchos en el envio." },
    { &TREstadoExpedicion::ChkEmpleado, &TRExpCompEstado::ChkEmpleado,
        u"Estado sin Empleado asignado." },
    { &TREstadoExpedicion::ChkResponsable, &TRExpCompEstado::ChkResponsable,
        u"Estado no confirmado por un Responsable." },
};

// The result points into one of the constant tables, so it stays valid after the return. Null
// means that each task asked for is done.
const TTareaExpedicion *primeraFaltante(std::span<const TTareaExpedicion> tareas,
    const TREstadoExpedicion &estado, const TRExpCompEstado &fila)
{
    for (const TTareaExpedicion &t : tareas)
        if (estado.*t.pide && !(fila.*t.hecha))
            return &t;
    return nullptr;
}

} // namespace

QString TareaFaltanteExpedicion(
    const TREstadoExpedicion &estado, const TRExpCompEstado &fila, bool retira)
{
    if (const TTareaExpedicion *t = primeraFaltante(kTareasAntesDelRemito, estado, fila))
        return t->falta.toString();
    // The signed delivery note is asked for only on a pickup, when either flag of the state wants
    // it. If both are set, PermiteRetirarPorCliente decides the wording and the message speaks of
    // the customer.
    if (retira && (estado.UsaScanDocumento || estado.PermiteRetirarPorCliente)
        && !fila.ChkScanDocumentoExpreso)
        return QStringLiteral("Falta incorporar la/s Imagenes del Remito ")
            + (estado.PermiteRetirarPorCliente ? QStringLiteral("Firmado por el Cliente")
                                               : QStringLiteral(" del transportista."));
    if (const TTareaExpedicion *t = primeraFaltante(kTareasDespuesDelRemito, estado, fila))
        return t->falta.toString();
    // Empty means nothing is missing; VerificarTareasExpedicion relies on that.
    return {};
}

bool VerificarTareasExpedicion(
    const TREstadoExpedicion &estado, const TRExpCompEstado &fila, bool retira)
{
    const QString falta = TareaFaltanteExpedicion(estado, fila, retira);
    if (falta.isEmpty())
        return true;
    MsjInformacion(falta);
    return false;
}

// Ends the row with the server's clock, so the times do not depend on the workstation, and begins
// the state that follows fila's. On success fila is read again and shows the ended row, not the
// new one.
bool ConfirmarEstadoExpedicion(TRExpCompEstado &fila)
{
    return salirDelEstado(
        fila,
        [&] { return terminarFila(fila, QStringLiteral(", FechaHoraFin = CURRENT_TIMESTAMP()")); },
        [&] { return InsertarProxEstadoExpedicion(fila.IdExpComp, fila.IdEstadoExp); },
        QStringLiteral("GetProxEstadoExpedicion(:estado)"));
}

// Goes straight to the last state, whatever lies between, and records who took the goods and the
// comment on the row being ended. As in a confirmation, false means the user has already been told
// why.
bool RegistrarRetiroExpedicion(TRExpCompEstado &fila, qint64 idEmpRetira, const QString &comentario)
{
    return salirDelEstado(
        fila,
        [&] {
            return terminarFila(fila,
                QStringLiteral(", Id_EmpRetira = :retira, Comentario = :comentario"),
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("retira")).setAsInteger(idEmpRetira);
                    // The same limit as the Comentario column has in kFila.
                    TextoParam(q.paramByName(QStringLiteral("comentario")), comentario, 65535);
                });
        },
        [&] { return InsertarUltimoEstadoExpedicion(fila.IdExpComp); },
        QStringLiteral("GetUltimoEstadoExpedicion()"));
}

// Takes back a state in one transaction: its live rows become 22 and the ended row of the state
// before it becomes current again, with its end date cleared. For example, a row in 5 goes to 22
// and the previous one goes from 9 to 5.
bool EliminarEstadoExpedicion(qint64 idExpComp, quint8 idEstado)
{
    QString error;
    {
        TTransaccion unidad;
        // Both updates use the same two parameters, so one binder serves them.
        const auto parametros = [&](platform::Query &q) {
            q.paramByName(QStringLiteral("exp")).setAsInteger(idExpComp);
            q.paramByName(QStringLiteral("estado")).setAsInteger(idEstado);
        };
        try {
            EjecutarEnUnidad({ QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp"),
                                 QStringLiteral("  SET Estado = 22"),
                                 QStringLiteral("WHERE (Id_ExpComp = :exp) AND (Id_EstadoExp = "
                                                ":estado) AND NOT (Estado IN (3, 22))") },
                parametros);
            // The number of rows changed is not checked: finding no ended row for the previous
            // state is not treated as an error.
            EjecutarEnUnidad(
                { QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp"),
                    QStringLiteral("  SET Estado = 5, FechaHoraFin = NULL"),
                    QStringLiteral("WHERE (Id_ExpComp = :exp)"),
                    QStringLiteral("  AND (Id_EstadoExp = "
                                   "GetAntEstadoExpedicion(:estado)) AND (Estado = 9)") },
                parametros);
            // Comes last so that it works on the rows as both updates left them, still within the
            // same transaction.
            FijarEstadoActualExpedicion(idExpComp);
        } catch (const platform::DatabaseError &e) {
            error = e.message();
        }
        if (error.isEmpty() && unidad.confirmar())
            return true;
        // Still empty at this point means that the statements went through and the commit failed,
        // so the text comes from the transaction.
        if (error.isEmpty())
            error = unidad.ultimoError();
    }
    MsjError(QStringLiteral("No se pudo eliminar el Estado de Expedicion.\n") + error);
    return false;
}

// Offers to mail the customer that the order has been dispatched. It returns nothing, so a caller
// cannot make the state change depend on the mail. It leaves without a word when the state does
// not ask for mail, has no account or the voucher cannot be loaded.
void EnviarMailDespacho(qint32 idComprobante, const TREstadoExpedicion &estado, qint64 idDocumento)
{
    if (!estado.EnviarMailAlConfirmar || estado.IdCuentaMailEnvio == 0)
        return;
    TRComprobante comp;
    if (!CargarComprobante(idComprobante, comp))
        return;
    // Checked before the question, so the user is not asked about a mail that has no address to go
    // to.
    const QString email = GetEmailEmpresa(comp.IdEmpresa).trimmed();
    if (email.isEmpty()) {
        MsjError(QStringLiteral("No ha establecido EMail para ") + comp.NombreEmpresa);
        return;
    }
    if (!MsjConfirmacion(
            QStringLiteral("Desea enviar EMail a ") + comp.NombreEmpresa + QStringLiteral("?")))
        return;
    TRCuentaMail mail;
    if (!CargarCuentaMail(estado.IdCuentaMailEnvio, mail)) {
        MsjError(QStringLiteral("Imposible enviar EMail a ") + email);
        return;
    }
    mail.Asunto = QStringLiteral("Pedido despachado");
    mail.Para = email;
    // The voucher's seller, if it has one, gets a copy.
    if (comp.IdVendedor != 0)
        mail.CuentaCC = GetEmailEmpresa(comp.IdVendedor).trimmed();
    mail.Mensaje = { QStringLiteral("Señor/es : ") + comp.NombreEmpresa, QString(),
        QStringLiteral("Le informamos que en el dia de la fecha su Pedido ha sido despachado"),
        QStringLiteral("La copia del Remito se encuentra adjunto en este mensaje.") };
    // Writes the picture to a file whose path is attached; without a document, or if the path
    // comes back empty, the mail goes without an attachment.
    const QString adjunto = idDocumento != 0 ? ExtraerImagenExpedicion(idDocumento) : QString();
    if (!adjunto.isEmpty())
        mail.Adjuntos << adjunto;
    // The file is deleted as soon as this returns, so EnviarMail must have finished reading it by
    // then. The result is kept and reported last, so that no message box holds up the clean-up.
    const bool enviado = ServiciosCorreoOperaciones().EnviarMail(mail);
    if (!adjunto.isEmpty())
        QFile::remove(adjunto);
    // The password's characters are overwritten before the record is reset; in the other order
    // there would be nothing left to overwrite.
    mail.PassW.fill(u' ');
    mail = {};
    if (enviado)
        MsjInformacion(QStringLiteral("Se ha enviado EMail a ") + email);
    else
        MsjError(QStringLiteral("Imposible enviar EMail a ") + email);
}
