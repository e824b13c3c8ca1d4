#pragma once
// The files kept with a company: its documents, the certificates of its tax exemptions and the
// pictures of its CUIT certificates. Every file lives in a column of its row (sent as a bound
// value; the database server never reads or writes files of its own). Opening one writes it to
// a private temporary folder and hands it to the desktop; programs and scripts are refused.

#include "foundation/kzfechas.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The largest file a row takes.
constexpr qint64 kTamanoMaximoDocumento = 32 * 1024 * 1024;

struct TRDocumentoEmpresa
{
    qint64 Id = 0;
    TDateTime Fecha = 0;
    QString FileName;
};

// Live documents of the company by date.
QList<TRDocumentoEmpresa> DocumentosEmpresa(qint64 idEmpresa);
// Files the document under the name (folder part removed, cut to 80), dated by the server and
// signed by the logged-in user; its id, 0 when it could not be stored (the user is told why).
qint64 AgregarDocumentoEmpresa(
    qint64 idEmpresa, const QString &nombre, const QByteArray &contenido);
// Reads a file chosen by the user and files it; 0 when it cannot be read or is too large.
qint64 AgregarArchivoEmpresa(qint64 idEmpresa, const QString &ruta, const QString &nombre = {});
bool LeerDocumentoEmpresa(qint64 idDocumento, QString &nombre, QByteArray &contenido);
bool RenombrarDocumentoEmpresa(qint64 idDocumento, const QString &nombre);
// Hidden from the list (state 22); the stored file stays in its row.
bool QuitarDocumentoEmpresa(qint64 idDocumento);

// A name whose type runs as a program or script (by its extension), or contents that start as
// one; such files are never handed to the desktop.
bool EsArchivoEjecutable(const QString &nombre, const QByteArray &contenido);
// Writes the contents under the name (folder part removed) into the user's private temporary
// folder and opens it with the desktop's handler. False (with a message) for refused types or
// when the file cannot be written.
bool AbrirContenidoArchivo(const QString &nombre, const QByteArray &contenido);
// Writes the contents to the chosen path; false with a message when it cannot.
bool GuardarContenidoArchivo(const QString &ruta, const QByteArray &contenido);

// ---- CUIT certificates -------------------------------------------------------------------------

struct TRConstanciaCUIT
{
    qint64 Id = 0;
    TDateTime FechaDesde = 0;
    TDateTime FechaHasta = 0;
};
QList<TRConstanciaCUIT> ConstanciasCUITEmpresa(qint64 idEmpresa);
qint64 GuardarConstanciaCUIT(
    qint64 idEmpresa, TDateTime desde, TDateTime hasta, const QByteArray &jpeg);
QByteArray LeerImagenConstanciaCUIT(qint64 idConstancia); // empty when removed or missing
bool QuitarConstanciaCUIT(qint64 idConstancia);

// ---- Exemptions ------------------------------------------------------------------------------

struct TRExencionEmpresa
{
    qint64 Id = 0;
    qint64 IdAgentePercRet = 0;
    QString Concepto;
    TDateTime FechaHasta = 0; // 0: no end
    bool TieneCrt = false;
};
QList<TRExencionEmpresa> ExencionesEmpresa(qint64 idEmpresa);
qint64 AgregarExencionEmpresa(qint64 idEmpresa, qint64 idAgentePercRet, TDateTime hasta);
bool EliminarExencionEmpresa(qint64 idExencion);
// Stores the file as the exemption's certificate; "El archivo <ruta> es demasiado grande." when
// it cannot, the previous certificate then kept.
bool AgregarCertificadoExencion(qint64 idExencion, const QString &ruta);
bool LeerCertificadoExencion(qint64 idExencion, QString &nombre, QByteArray &contenido);

// ---- Zones -----------------------------------------------------------------------------------

struct TRZonaEmpresa
{
    qint64 Id = 0;
    qint64 IdZona = 0;
    QString Codigo, Descripcion;
};
QList<TRZonaEmpresa> ZonasEmpresa(qint64 idEmpresa);
qint64 AgregarZonaEmpresa(qint64 idEmpresa, qint64 idZona);
bool QuitarZonaEmpresa(qint64 idEmpresaZona);
