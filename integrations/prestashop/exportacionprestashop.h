#pragma once
// The web shop's stock-and-price file: the settings of the ini's [PrestaShop] section (the FTP
// password scrambled, the ini left readable by its owner only), the articles it publishes and
// the file's lines: "REFERENCE;DESCRIPTION;...", one per article, ";" between fields, no quoting,
// whole stock units and prices with two decimals and "." whatever the workstation.

#include "foundation/importe.h"
#include "session/usuarios.h"

#include <QString>
#include <QStringList>

namespace platform {
class Dataset;
}

struct TRPrestaShop
{
    QString ArtsCSVName; // the file's name (no folder)
    QString UrlPrestaShop;
    TRFtp Ftp; // FTPHost, FTPPort, FTPUser, FTPPsw (in clear here), ArtsCSVPath as PathInic
    QString URLforImportCronjob;
};

TRPrestaShop LeerConfigPrestaShop();
// Writes the FTP account of the settings (the password scrambled); false, with the reason,
// when the ini cannot be written.
bool GrabarFtpPrestaShop(const TRFtp &ftp, QString *error = nullptr);

// The file's name taken from the settings as a plain name: a folder in it is dropped.
QString NombreArchivoPrestaShop(const TRPrestaShop &config);

struct TArticuloPrestaShop
{
    QString Codigo;
    QString Descripcion;
    TImporte Stock;
    TImporte StockMinimo;
    TImporte Precio;
    TImporte PrecioFinal;
    qint32 Estado = 20;
};

extern const QString CabeceraPrestaShop;
QString LineaPrestaShop(const TArticuloPrestaShop &a);

// The articles' query: code, description, general stock in the current entity, minimum stock,
// price (twice) and state, under the user's row filter for the entity, not deleted.
QStringList SqlArticulosPrestaShop();
// The article of a row of that query.
TArticuloPrestaShop ArticuloPrestaShop(const platform::Dataset &ds, int fila);
// The header and one line per row of the query.
QStringList LineasPrestaShop(const platform::Dataset &ds);
