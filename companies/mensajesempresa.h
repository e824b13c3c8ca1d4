#pragma once
// A company's messages for whoever uses it: text notes (Empresas_Mensajes) and recorded voice
// notes (Empresas_MensajesAudio, a complete WAVE file per row). Deleting sets state 22.

#include "companies/empresa.h"

#include <QByteArray>
#include <QString>

// The longest recording: 0.00035 of a day.
constexpr int LimiteMsjAudioMs = 30240;

// A new text message (id 0) or the new text of one; returns the row's id, 0 on failure.
qint32 GuardarMensajeEmpresa(const TREmpresa &e, qint32 idMensaje, const QString &texto);
bool EliminarMensajeEmpresa(qint32 idMensaje);
// A voice message recorded by the session's user; a recording that is not a WAVE file or does
// not fit its column is refused with a message. The row's id, 0 on failure.
qint32 GuardarMensajeAudioEmpresa(const TREmpresa &e, const QByteArray &wave);
bool CambiarDescripcionMensajeAudio(qint32 idMensaje, const QString &descripcion);
bool EliminarMensajeAudioEmpresa(qint32 idMensaje);
QByteArray LeerMensajeAudioEmpresa(qint32 idMensaje);
