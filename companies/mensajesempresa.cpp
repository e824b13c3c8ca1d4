/*
 * Stores, marks as deleted and reads back a company's text and voice notes. Both kinds follow the
 * same pattern: a new row takes the company's id and code and starts in state 20, and later
 * changes reach it by its row id alone. The two tables use the same name for their id column, so
 * an id means nothing without knowing which of them it came from.
 */
#include "companies/mensajesempresa.h"

#include "foundation/grabacionporid.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/audiorecorder.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

qint32 GuardarMensajeEmpresa(const TREmpresa &e, qint32 idMensaje, const QString &texto)
{
    if (e.IdEmpresa == 0)
        return 0;
    // Id 0 selects the insert. The update leaves the company and its code alone, but sets state 20
    // again, so storing a text on a deleted note brings it back.
    const QStringList sql = idMensaje == 0
        ? QStringList { QStringLiteral("INSERT INTO Empresas_Mensajes(Id_Empresa, CodEmpresa, "
                                       "Mensaje, Estado)"),
              QStringLiteral("VALUES(:emp, :cod, :texto, 20)") }
        : QStringList { QStringLiteral(
                            "UPDATE Empresas_Mensajes SET Mensaje = :texto, Estado = 20"),
              QStringLiteral("WHERE (Id_Empresa_Mensaje = :id)") };
    const bool ok = EjecutarDtMod(
        sql,
        [&](platform::Query &q) {
            // Binds just the placeholders the chosen statement has: emp and cod exist only in the
            // insert, id only in the update.
            if (idMensaje == 0) {
                q.paramByName(QStringLiteral("emp")).setAsInteger(e.IdEmpresa);
                TextoParam(q.paramByName(QStringLiteral("cod")), e.Codigo, 10);
            } else {
                q.paramByName(QStringLiteral("id")).setAsInteger(idMensaje);
            }
            q.paramByName(QStringLiteral("texto")).setAsString(texto);
        },
        QStringLiteral("No se pudo grabar el mensaje"));
    if (!ok)
        return 0;
    // The last id belongs to this insert only while no other one has run, so nothing may be stored
    // between the two calls.
    return idMensaje != 0 ? idMensaje : qint32(UltimoIdDtMod());
}

bool EliminarMensajeEmpresa(qint32 idMensaje)
{
    return MarcarEliminadoDtMod("Empresas_Mensajes", "Id_Empresa_Mensaje", idMensaje);
}

qint32 GuardarMensajeAudioEmpresa(const TREmpresa &e, const QByteArray &wave)
{
    if (e.IdEmpresa == 0)
        return 0;
    // Checked before storing because the row holds the bare bytes, with no format beside them for
    // a later reader.
    if (!platform::isWave(wave)) {
        MsjError(QStringLiteral("La grabación no es un archivo de sonido válido."));
        return 0;
    }
    // The limit is 16,777,216 bytes; a recording of 16,777,215 is the largest accepted.
    if (wave.size() >= (1 << 24)) {
        MsjError(QStringLiteral("La grabación es demasiado extensa."));
        return 0;
    }
    return qint32(InsertarFilaDtMod(
        { QStringLiteral("INSERT INTO Empresas_MensajesAudio(Id_Empresa, CodEmpresa, "
                         "MsjeAudio, Usuario, Estado)"),
            QStringLiteral("VALUES(:emp, :cod, :audio, :usuario, 20)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("emp")).setAsInteger(e.IdEmpresa);
            TextoParam(q.paramByName(QStringLiteral("cod")), e.Codigo, 10);
            q.paramByName(QStringLiteral("audio")).setValue(wave);
            TextoParam(q.paramByName(QStringLiteral("usuario")), UsuarioActual.Usuario, 10);
        },
        QStringLiteral("No se pudo grabar el mensaje de audio")));
}

bool CambiarDescripcionMensajeAudio(qint32 idMensaje, const QString &descripcion)
{
    // Id 0 gives false without running the statement. Unlike the text update, this one does not
    // touch the state.
    return idMensaje != 0
        && EjecutarDtMod({ QStringLiteral("UPDATE Empresas_MensajesAudio SET Descripcion = :desc"),
                             QStringLiteral("WHERE (Id_Empresa_Mensaje = :id)") },
            [&](platform::Query &q) {
                TextoParam(q.paramByName(QStringLiteral("desc")), descripcion, 40);
                q.paramByName(QStringLiteral("id")).setAsInteger(idMensaje);
            });
}

bool EliminarMensajeAudioEmpresa(qint32 idMensaje)
{
    return MarcarEliminadoDtMod("Empresas_MensajesAudio", "Id_Empresa_Mensaje", idMensaje);
}

QByteArray LeerMensajeAudioEmpresa(qint32 idMensaje)
{
    // A deleted recording and an unknown id both give an empty array, so the caller cannot tell
    // them apart.
    auto q
        = LeerDtMod({ QStringLiteral("SELECT MsjeAudio FROM Empresas_MensajesAudio"),
                        QStringLiteral("WHERE (Id_Empresa_Mensaje = :id) AND NOT (Estado = 22)") },
            QStringLiteral("id"), idMensaje);
    return q->isEmpty() ? QByteArray() : q->field(0).asBytes();
}
