/*
 * Shows the articles in a grid and, on request, delivers them to the web shop. Previsualizar opens
 * MyQArts, and Actualizar later exports the rows that query already holds, without reading the
 * articles again. Actualizar writes the file to a temporary folder, asks for confirmation, uploads
 * it by FTP and then opens the address that starts the import. ConfigurarFtp saves the account in
 * the ini, where the next Actualizar picks it up.
 */
#include "integrations/prestashop/frmprestashopexport.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzwindows.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "integrations/ftp/frmdlgftp.h"
#include "integrations/ftp/kzftp.h"
#include "integrations/prestashop/exportacionprestashop.h"
#include "platform/datagrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/textfile.h"
#include "session/comandosprincipal.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kErrorExportar = QStringLiteral("Ocurrio un problema al exportar articulos");

// The file lives only in a private folder of this run, gone on every path.
bool escribirArchivo(const QString &ruta, const QStringList &lineas)
{
    if (platform::writeTextFile(ruta, lineas))
        return true;
    // A failed write may leave part of the file behind, so it is removed before the message.
    QFile::remove(ruta);
    MsjError(kErrorExportar);
    return false;
}

} // namespace

TFrmPrestaShopExport::TFrmPrestaShopExport(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmPrestaShopExport"));
    setWindowTitle(QStringLiteral("Modulo de Exportacion de datos para PrestaShop"));
    MyQArts = CrearConsultaDtMod(this, "MyQArts");
    PnlGeneral = CrearControl<QWidget>(this, "PnlGeneral");
    auto *modulo = new QLabel(
        QStringLiteral("Esta importacion de Productos Utiliza el modulo "), PnlGeneral);
    auto *enlace = CrearControl<QLabel>(PnlGeneral, "LblModulo");
    enlace->setText(QStringLiteral("<a href=\"https://addons.prestashop.com/\">Massive stocks and "
                                   "prices updater via CSV / URL / FTP and custom stock alerts "
                                   "v2.1.2 </a>"));
    // QLabel does not open links by itself unless told to; it emits linkActivated, and the handler
    // below passes the address to AbrirPaginaWeb.
    enlace->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(enlace, &QLabel::linkActivated, this,
        [](const QString &url) { AbrirPaginaWeb(QUrl(url)); });
    BtnPrevisualizar = CrearBoton(PnlGeneral, "BtnPrevisualizar", QStringLiteral("Previsualizar"));
    BtnActualizar
        = CrearBoton(PnlGeneral, "BtnActualizar", QStringLiteral("Actualizar en PrestaShop"));
    // There is nothing to send until a preview has brought rows; Previsualizar decides this again
    // each time it runs.
    BtnActualizar->setEnabled(false);
    BtnConfigurarFtp = CrearBoton(PnlGeneral, "BtnConfigurarFtp", QStringLiteral("Configurar FTP"));
    // This button belongs to the dialog and not to PnlGeneral, so it stays enabled while
    // Actualizar disables the panels.
    BtnSalir = CrearBoton(this, "BtnSalir", QStringLiteral("&Salir"));
    auto *general = new QVBoxLayout(PnlGeneral);
    auto *leyenda = new QHBoxLayout;
    leyenda->addWidget(modulo);
    leyenda->addWidget(enlace);
    leyenda->addStretch(1);
    general->addLayout(leyenda);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : { BtnPrevisualizar, BtnActualizar, BtnConfigurarFtp })
        botones->addWidget(b);
    botones->addStretch(1);
    general->addLayout(botones);

    PnlArticulos = CrearControl<QWidget>(this, "PnlArticulos");
    DBGrdArts = CrearGrillaDatos(PnlArticulos, "DBGrdArts");
    auto *articulos = new QVBoxLayout(PnlArticulos);
    articulos->setContentsMargins(0, 0, 0, 0);
    articulos->addWidget(DBGrdArts);

    LblEstado = CrearControl<QLabel>(this, "LblEstado");
    auto *pie = new QHBoxLayout;
    pie->addWidget(LblEstado, 1);
    pie->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(PnlGeneral);
    // The stretch factor gives the grid's panel the extra height when the dialog grows.
    raiz->addWidget(PnlArticulos, 1);
    raiz->addLayout(pie);

    ConectarClics(this,
        { { BtnPrevisualizar, &TFrmPrestaShopExport::Previsualizar },
            { BtnActualizar, &TFrmPrestaShopExport::Actualizar },
            { BtnConfigurarFtp, &TFrmPrestaShopExport::ConfigurarFtp },
            { BtnSalir, &QDialog::reject } });
    // An id of 0 means there is no article to show, so a double click then does nothing.
    connect(DBGrdArts, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint64 id = IdFilaActual(MyQArts, QStringLiteral("Id_Articulo")))
            MostrarDatosArticulo(id);
    });
    resize(900, 560);
}

void TFrmPrestaShopExport::Previsualizar()
{
    // The order matters: the query is closed before its text changes, the entity is bound before
    // opening, and the fields are formatted once open has created them.
    MyQArts->close();
    MyQArts->setSql(SqlArticulosPrestaShop());
    MyQArts->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    MyQArts->open();
    // These formats are for the grid. The file has its own rounding in LineaPrestaShop, so a stock
    // of 7.5 is seen as 7.50 and sent as 8.
    for (const char *c : { "Stock", "StockMinimo", "Precio", "PrecioFinal" })
        MyQArts->fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("0.00"));
    MostrarColumnas(DBGrdArts, MyQArts,
        { { QStringLiteral("Codigo"), QStringLiteral("Código") },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("Stock"), QStringLiteral("Stock") },
            { QStringLiteral("StockMinimo"), QStringLiteral("StkMin") },
            { QStringLiteral("Precio"), QStringLiteral("Precio") },
            { QStringLiteral("PrecioFinal"), QStringLiteral("P.Final") } },
        QStringLiteral("Descripcion"));
    BtnActualizar->setEnabled(MyQArts->recordCount() > 0);
    LblEstado->setText(
        QString::number(MyQArts->recordCount()) + QStringLiteral(" articulos mostrados."));
}

void TFrmPrestaShopExport::Actualizar()
{
    // Repeats the condition that enables the button, so a direct call without a preview does
    // nothing.
    if (!MyQArts->isActive() || MyQArts->recordCount() == 0)
        return;
    // The settings are read on each run, so an account just saved by ConfigurarFtp takes effect
    // without reopening the dialog.
    const TRPrestaShop config = LeerConfigPrestaShop();
    // QTemporaryDir deletes its folder when it goes out of scope, which covers each early return
    // below.
    QTemporaryDir carpeta(QDir::tempPath() + QStringLiteral("/corvanta-prestashop-XXXXXX"));
    if (!carpeta.isValid()) {
        MsjError(kErrorExportar);
        return;
    }
    const QString archivo = carpeta.filePath(NombreArchivoPrestaShop(config));
    // The file is written before the question, so a disk problem shows up before the user confirms
    // anything. Answering no leaves the server untouched.
    if (!escribirArchivo(archivo, LineasPrestaShop(*MyQArts)))
        return;
    if (!MsjConfirmacion(QStringLiteral("Desea Actualizar Stock y Precios de los productos en : ")
            + config.UrlPrestaShop))
        return;
    QString error;
    if (!ConectarFtp(config.Ftp, &error)) {
        MsjError(QStringLiteral("Ocurrio un problema al conectar con servidor FTP\n") + error);
        return;
    }
    // The result is kept instead of tested at once, so that the connection is closed and the local
    // file removed whether or not the upload worked.
    const bool subido = SubirArchivoFtp(archivo, config.Ftp.PathInic, false, true, &error);
    // One delivery per connection.
    CerrarFtp();
    QFile::remove(archivo);
    if (!subido) {
        MsjError(QStringLiteral("Ocurrio un problema al subir archivo al FTP\n") + error);
        return;
    }
    LblEstado->setText(QStringLiteral("Actualizando Productos en ") + config.UrlPrestaShop
        + QStringLiteral("... Espere porfavor..."));
    PnlArticulos->setEnabled(false);
    PnlGeneral->setEnabled(false);
    // By now the file is on the server. An empty or malformed address is caught before trying to
    // open it, and ends in the same message as one that fails to open; the upload is not undone.
    const QUrl url(config.URLforImportCronjob.trimmed());
    if (!url.isValid() || url.isEmpty() || !AbrirPaginaWeb(url))
        MsjError(QStringLiteral("No se pudo abrir la dirección de importación de la tienda : ")
            + config.URLforImportCronjob);
    // The import runs in the shop: the form is usable again once its address is opened.
    PnlArticulos->setEnabled(true);
    PnlGeneral->setEnabled(true);
}

void TFrmPrestaShopExport::ConfigurarFtp()
{
    // The dialog starts from the stored account, with the password in clear, and edits a local
    // copy. Leaving it with anything but Ok writes nothing.
    TRFtp ftp = LeerConfigPrestaShop().Ftp;
    if (PedirDatosFtp(QStringLiteral("FTP PrestaShop"), ftp) != QMessageBox::Ok)
        return;
    QString error;
    if (!GrabarFtpPrestaShop(ftp, &error))
        MsjError(error);
}

void MostrarPrestaShopExport()
{
    TDialogoTemporal<TFrmPrestaShopExport> f(PropietarioDialogo());
    // The colours go on before the dialog runs, since Ejecutar comes last and nothing is applied
    // after it.
    AplicarColoresGradiente(f.get());
    f.Ejecutar();
}
