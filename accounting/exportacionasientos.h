#pragma once
// Journal entries for an outside accounting system: a header file with one fixed-width line per
// entry and a detail file with one per entry line, in Windows-1252 with CR LF, appended to the
// files of the folder the user chooses. Both files take the export or neither does.

#include "accounting/asientos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Ini section and keys of the export.
inline const QString kSeccionIniContabilidad = QStringLiteral("Contabilidad");
inline const QString kIniCodigoCliente = QStringLiteral("ExportacionCodigoCliente");
inline const QString kIniUsuario = QStringLiteral("ExportacionUsuario");

struct TConfigExportacionAsientos
{
    QString CodigoCliente; // at most 4 characters
    QString Usuario; // at most 17 characters
};

// The settings from the ini; false with the reason (naming the key) when the customer code is
// missing or a value is wider than its field.
bool LeerConfigExportacionAsientos(TConfigExportacionAsientos &c, QString &motivo);

// The lines of one entry in Windows-1252 without their CR LF: the header line (133 bytes) and one
// detail line (294) per stored line. False, with the reason, when an amount does not fit its field.
bool LineasExportacionAsiento(const TConfigExportacionAsientos &c, const TAsientoConDetalle &a,
    QByteArray &cabecera, QList<QByteArray> &detalle, QString &motivo);

// What an export appends to each file: its lines in Windows-1252, each ending in CR LF.
struct TExportacionAsientos
{
    QByteArray Cabecera;
    QByteArray Detalle;
};
// The entries of the id list in id order; false with the reason when one cannot be loaded or
// does not fit. `avance(n, total)` follows the entries and stops the export when it returns false
// (motivo then empty).
bool ArmarExportacionAsientos(const TConfigExportacionAsientos &c, const QString &ids,
    TExportacionAsientos &e, QString &motivo, const std::function<bool(int, int)> &avance = {});
// The detail file beside the header file: the customer code and " Asientos2.exp".
QString ArchivoDetalleExportacion(const QString &archivoCabecera, const QString &codigoCliente);
// Appends to both files (each rewritten whole with its previous content first); when the second
// cannot be written the first is put back as it was. False with the reason.
bool AgregarArchivosExportacion(const QString &archivoCabecera, const QString &archivoDetalle,
    const TExportacionAsientos &e, QString &motivo);
