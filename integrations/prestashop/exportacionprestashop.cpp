/*
 * Reads and writes the shop's settings in the ini and turns the article query's rows into the
 * lines of its stock-and-price file. The caller opens the query of SqlArticulosPrestaShop with its
 * entity bound and hands the dataset to LineasPrestaShop, which converts each row into a
 * TArticuloPrestaShop and that into text. The column aliases in the SQL are the names TColumnas
 * looks up, so both change together.
 */
#include "integrations/prestashop/exportacionprestashop.h"

#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "session/permisos.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kSeccion = QStringLiteral("PrestaShop");

QString leer(const char *clave)
{
    return LeerIniTexto(kSeccion, QLatin1String(clave));
}

// A null cell or one that does not parse counts as zero, so a single bad value does not stop the
// file.
TImporte importeCelda(const platform::Dataset &ds, int fila, int columna)
{
    const QVariant v = ds.valueAt(fila, columna);
    if (v.isNull())
        return {};
    return TImporte::Parse(v.toString()).value_or(TImporte());
}

} // namespace

const QString CabeceraPrestaShop = QStringLiteral(
    "REFERENCE;DESCRIPTION;REAL STOCK;ALERT STOCK;PRE-TAX RETAIL PRICE;WHOLESALE_PRICE");

TRPrestaShop LeerConfigPrestaShop()
{
    TRPrestaShop c;
    c.ArtsCSVName = leer("ArtsCSVName");
    c.UrlPrestaShop = leer("UrlPrestaShop");
    c.Ftp.Server = leer("FTPHost").left(80);
    // The bound is applied before narrowing to 16 bits: 70000 becomes 65535, whereas a bare cast
    // would wrap it to 4464.
    c.Ftp.Port = quint16(qBound(0, LeerIniInteger(kSeccion, QStringLiteral("FTPPort")), 65535));
    c.Ftp.User = leer("FTPUser").left(40);
    const QString clave = leer("FTPPsw");
    // An unset password stays empty without going through the decoder, and the limit of 40 applies
    // to the clear text, not to the stored one.
    c.Ftp.Psw = clave.isEmpty() ? QString() : DesencriptarTexto(clave).left(40);
    c.Ftp.PathInic = leer("ArtsCSVPath").left(80);
    c.URLforImportCronjob = leer("URLforImportCronjob");
    return c;
}

bool GrabarFtpPrestaShop(const TRFtp &ftp, QString *error)
{
    // Owner-only before the scrambled password goes in.
    const auto soloDuenio
        = [] { return QFile::setPermissions(IniFileName, QFile::ReadOwner | QFile::WriteOwner); };
    // An ini that does not exist yet has no permissions to narrow; the call at the end of the
    // chain below covers the one the writes create.
    if (QFile::exists(IniFileName))
        soloDuenio();
    // The chain stops at the first failure and the keys written before it remain. The password is
    // stored untrimmed, unlike server and user, since blanks may belong to it. A failure to narrow
    // the permissions at the end also counts as a failed save.
    const bool ok = EscribirIniString(kSeccion, QStringLiteral("FTPHost"), ftp.Server.trimmed())
        && EscribirIniString(kSeccion, QStringLiteral("FTPPort"), QString::number(ftp.Port))
        && EscribirIniString(kSeccion, QStringLiteral("FTPUser"), ftp.User.trimmed())
        && EscribirIniString(kSeccion, QStringLiteral("FTPPsw"), EncriptarTexto(ftp.Psw))
        && soloDuenio();
    if (!ok && error)
        *error = QStringLiteral("No se pudo grabar la configuración en el archivo %1.")
                     .arg(IniFileName);
    return ok;
}

QString NombreArchivoPrestaShop(const TRPrestaShop &config)
{
    // Backslashes are turned first because QFileInfo does not take them as separators on every
    // platform: "datos\arts.csv" gives "arts.csv". A setting that ends in a slash has no name left
    // and falls back to the default.
    const QString nombre = QFileInfo(QString(config.ArtsCSVName).replace(u'\\', u'/')).fileName();
    return nombre.isEmpty() ? QStringLiteral("articulos.csv") : nombre;
}

QString LineaPrestaShop(const TArticuloPrestaShop &a)
{
    using M = TModoRedondeo;
    // An article in state 21 stays in the file with stock 0 and a marked description, and keeps
    // its prices. Code A1, "Lapiz", stock 7.5, minimum 2 and price 100 give
    // "A1;Lapiz;8;2;100.00;100.00"; in state 21, "A1;LapizDESACTIVO;0;2;100.00;100.00".
    const bool inactivo = a.Estado == 21;
    const QString descripcion
        = inactivo ? a.Descripcion + QStringLiteral("DESACTIVO") : a.Descripcion;
    const QString stock
        = inactivo ? QStringLiteral("0") : a.Stock.toString(0, M::MitadAlejandoseDeCero);
    return a.Codigo + u';' + descripcion + u';' + stock + u';'
        + a.StockMinimo.toString(0, M::MitadAlejandoseDeCero) + u';'
        + a.Precio.toString(2, M::MitadAlejandoseDeCero) + u';'
        + a.PrecioFinal.toString(2, M::MitadAlejandoseDeCero);
}

QStringList SqlArticulosPrestaShop()
{
    // clang-format off
    return {
        QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion,"),
        QStringLiteral("  IFNULL(GetStockGral(:entidad, A.Id_Articulo), 0) AS Stock,"),
        QStringLiteral("  A.StockMinimo1 AS StockMinimo, A.PrecioVenta1 AS Precio,"),
        QStringLiteral("  A.PrecioVenta1 AS PrecioFinal, A.Estado"),
        QStringLiteral("FROM Articulos AS A"),
        QStringLiteral("WHERE (A.Id_Entidad = :entidad) AND ")
            + FiltroPtosVtaDenegados(0x21, QStringLiteral("A")),
        QStringLiteral("ORDER BY A.Codigo"),
    };
    // clang-format on
}

namespace {

// Column positions resolved once per dataset, so that a long file does not search the names again
// for each row.
struct TColumnas
{
    int codigo, descripcion, stock, minimo, precio, precioFinal, estado;
    explicit TColumnas(const platform::Dataset &ds)
    {
        const auto c = [&ds](const char *n) { return ds.fieldByName(QLatin1String(n)).index(); };
        codigo = c("Codigo");
        descripcion = c("Descripcion");
        stock = c("Stock");
        minimo = c("StockMinimo");
        precio = c("Precio");
        precioFinal = c("PrecioFinal");
        estado = c("Estado");
    }
};

TArticuloPrestaShop articulo(const platform::Dataset &ds, const TColumnas &c, int fila)
{
    TArticuloPrestaShop a;
    a.Codigo = ds.valueAt(fila, c.codigo).toString();
    a.Descripcion = ds.valueAt(fila, c.descripcion).toString();
    a.Stock = importeCelda(ds, fila, c.stock);
    a.StockMinimo = importeCelda(ds, fila, c.minimo);
    a.Precio = importeCelda(ds, fila, c.precio);
    a.PrecioFinal = importeCelda(ds, fila, c.precioFinal);
    // A null state reads as 0, which LineaPrestaShop treats as active.
    a.Estado = ds.valueAt(fila, c.estado).toInt();
    return a;
}

} // namespace

// Resolves the columns on each call; LineasPrestaShop does it once for the whole set.
TArticuloPrestaShop ArticuloPrestaShop(const platform::Dataset &ds, int fila)
{
    return articulo(ds, TColumnas(ds), fila);
}

QStringList LineasPrestaShop(const platform::Dataset &ds)
{
    const TColumnas c(ds);
    QStringList lineas;
    lineas.reserve(ds.recordCount() + 1);
    lineas << CabeceraPrestaShop;
    // Rows are read by position through a const dataset, so a grid showing the same query keeps
    // its current row.
    for (int i = 0; i < ds.recordCount(); ++i)
        lineas << LineaPrestaShop(articulo(ds, c, i));
    return lineas;
}
