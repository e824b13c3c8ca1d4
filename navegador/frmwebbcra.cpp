/*
 * Opens a web page in a modal dialog and fills a CUIT into its forms. MostrarWebConCUIT queues
 * Abrir and enters the dialog's event loop; Abrir starts the load, and each finished load reaches
 * DocumentoCargado, which enables saving and fills the forms if the host still matches. Guardar
 * then turns the view into a JPEG and has it opened externally.
 */
#include "navegador/frmwebbcra.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/kzgraphics.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "navegador/webcontrol.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

const QString kSitio = QStringLiteral("https://www.bcra.gob.ar");
const QString kRuta = QStringLiteral("/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp");

} // namespace

TFrmWebBCRA::TFrmWebBCRA(const QUrl &url, const QString &cuit, QWidget *owner)
    : QDialog(owner)
    , Url(url)
    , NroCUIT(SoloNumeros(cuit))
    , m_host(url.host())
{
    setObjectName(QStringLiteral("FrmWebBCRA"));
    setWindowTitle(QStringLiteral("Comprueba CAI / CAE"));
    setMinimumSize(800, 600);
    auto *raiz = new QVBoxLayout(this);
    auto *tira = new QHBoxLayout;
    EdCUIT = new QLineEdit(NroCUIT, this);
    EdCUIT->setReadOnly(true);
    tira->addWidget(new QLabel(QStringLiteral("C.U.I.T. :"), this));
    tira->addWidget(EdCUIT);
    tira->addStretch(1);
    BtnGuardar = new QPushButton(QStringLiteral("Guardar"), this);
    BtnGuardar->setEnabled(false);
    BtnSalir = new QPushButton(QStringLiteral("Salir"), this);
    for (QPushButton *b : { BtnGuardar, BtnSalir }) {
        // Keeps Enter from pressing one of these buttons by default.
        b->setAutoDefault(false);
        tira->addWidget(b);
    }
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnGuardar, &QPushButton::clicked, this, [this] { Guardar(); });
    raiz->addLayout(tira);
    LblEstado = new QLabel(this);
    LblEstado->setVisible(false);
    raiz->addWidget(LblEstado);
    wbWeb = new QWebEngineView(this);
    raiz->addWidget(wbWeb, 1);
    connect(wbWeb, &QWebEngineView::loadFinished, this, &TFrmWebBCRA::DocumentoCargado);
}

QUrl TFrmWebBCRA::DireccionSituacion()
{
    return DireccionSituacion(LeerIniTexto(IniSeccion, QStringLiteral("SituacionCrediticiaURL")));
}

// A blank, invalid or hostless value falls back to kSitio. The path kRuta is added only when the
// address has none or just "/"; an address with its own path is kept as it is.
QUrl TFrmWebBCRA::DireccionSituacion(const QString &valorIni)
{
    const QString valor = valorIni.trimmed();
    QUrl url(valor.isEmpty() ? kSitio : valor);
    if (!url.isValid() || url.host().isEmpty())
        url = QUrl(kSitio);
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(kRuta);
    return url;
}

void TFrmWebBCRA::Abrir()
{
    BtnGuardar->setEnabled(false);
    LblEstado->setText(QStringLiteral("Cargando....") + Url.toString());
    LblEstado->setVisible(true);
    wbWeb->load(Url);
}

void TFrmWebBCRA::DocumentoCargado(bool ok)
{
    // Once true it stays true: a later failed load does not take saving away.
    DocLoaded = DocLoaded || ok;
    if (DocLoaded) {
        BtnGuardar->setEnabled(true);
        LblEstado->setVisible(false);
    }
    // The CUIT goes only to the site it was meant for.
    if (ok && wbWeb->url().host() == m_host) {
        TWebControl w(wbWeb);
        w.WebFormNames();
        for (int i = 0; i < w.FForms.size(); ++i)
            w.WebFormSetFieldValue(i, QStringLiteral("CUIT"), NroCUIT);
    }
    // Reached after every finished load, failed or unfilled ones included, so whoever waits for
    // the signal gets it either way.
    ++Completados;
    Q_EMIT CuitCompletado();
}

QString TFrmWebBCRA::Guardar()
{
    if (!DocLoaded)
        return {};
    const QSize previo = wbWeb->size();
    // The view takes the picture's size just for the grab and then gets its previous size back, so
    // the image does not depend on the window's size.
    wbWeb->resize(800, 1300);
    const QImage imagen = wbWeb->grab().toImage();
    wbWeb->resize(previo);
    // A new file each time, in the temporary folder: nothing is written where the program runs.
    QTemporaryFile archivo(QDir::temp().filePath(QStringLiteral("TmpXXXXXX.jpg")));
    // The file must outlive this object, because it is opened by its path at the end.
    archivo.setAutoRemove(false);
    if (imagen.isNull() || !archivo.open()) {
        MsjError(QStringLiteral("No se pudo guardar la imagen de la página."));
        return {};
    }
    // The real name exists only after open() has replaced the X's of the template.
    const QString ruta = archivo.fileName();
    // Closed before the image is written to the same path by name.
    archivo.close();
    try {
        GuardarImagenJPEG(imagen, ruta, 16);
    } catch (const std::exception &) {
        // With automatic removal off, a failed write has to delete its own file.
        QFile::remove(ruta);
        MsjError(QStringLiteral("No se pudo guardar la imagen de la página."));
        return {};
    }
    ServiciosExternosEmpresas().AbrirArchivoExterno(ruta);
    return ruta;
}

void MostrarWebConCUIT(const QUrl &url, const QString &cuit)
{
    TFrmWebBCRA f(url, cuit);
    // Loading starts once the form shows.
    QTimer::singleShot(0, &f, &TFrmWebBCRA::Abrir);
    // Maximised before exec shows it: a dialog already visible would not become modal.
    f.setWindowState(Qt::WindowMaximized);
    f.exec();
}

void MostrarSituacionBCRA(const QString &cuit)
{
    MostrarWebConCUIT(TFrmWebBCRA::DireccionSituacion(), cuit);
}
