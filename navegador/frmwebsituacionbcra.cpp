/*
 * Shows the page in a modal dialog that lives for one call of MostrarSituacionBCRA.
 * DireccionSituacion works out the address, Abrir starts the load, and a successful loadFinished
 * runs CompletarCuit, which writes Cuit into the page by script. Cuit is reduced to digits once,
 * in the constructor, and the read-only box, the clipboard and the script take it from there.
 */
#include "navegador/frmwebsituacionbcra.h"

#include "foundation/kzini.h"
#include "foundation/kzstring.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

const QString kSitio = QStringLiteral("https://www.bcra.gob.ar");
const QString kRuta = QStringLiteral("/BCRAyVos/Situacion_Crediticia_CUIT_CUIL.asp");

} // namespace

TFrmWebSituacionBCRA::TFrmWebSituacionBCRA(const QString &cuit, QWidget *owner)
    : QDialog(owner)
    , Cuit(SoloNumeros(cuit))
{
    setObjectName(QStringLiteral("FrmWebSituacionBCRA"));
    setWindowTitle(QStringLiteral("Situación Crediticia - BCRA"));
    setMinimumSize(800, 600);
    auto *raiz = new QVBoxLayout(this);
    auto *tira = new QHBoxLayout;
    EdCUIT = new QLineEdit(Cuit, this);
    EdCUIT->setReadOnly(true);
    tira->addWidget(new QLabel(QStringLiteral("C.U.I.T. :"), this));
    tira->addWidget(EdCUIT);
    tira->addStretch(1);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    // In a QDialog a push button is auto-default, so without this Enter could press it and close
    // the window.
    BtnSalir->setAutoDefault(false);
    tira->addWidget(BtnSalir);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    raiz->addLayout(tira);
    Navegador = new QWebEngineView(this);
    raiz->addWidget(Navegador, 1);
    connect(Navegador, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok)
            CompletarCuit();
    });
}

QUrl TFrmWebSituacionBCRA::DireccionSituacion()
{
    return DireccionSituacion(LeerIniTexto(IniSeccion, QStringLiteral("SituacionCrediticiaURL")));
}

QUrl TFrmWebSituacionBCRA::DireccionSituacion(const QString &valorIni)
{
    const QString valor = valorIni.trimmed();
    QUrl url(valor.isEmpty() ? kSitio : valor);
    // A host name written without a scheme parses as a path and leaves host() empty, so it falls
    // back to kSitio just like an invalid address.
    if (!url.isValid() || url.host().isEmpty())
        url = QUrl(kSitio);
    // A bare site gets kRuta; a value with its own path is kept as written.
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(kRuta);
    return url;
}

void TFrmWebSituacionBCRA::Abrir(const QUrl &url)
{
    Navegador->load(url);
}

// Looks for cuit or cuil, in any case, within the name or id, so an input named txtCuit is filled.
// The returned count is not read: the signal tells that the script has run.
void TFrmWebSituacionBCRA::CompletarCuit()
{
    // Digits only inside a JavaScript string: nothing of the text can escape it.
    const QString js = QStringLiteral(
        "(function(){var n=0;var e=document.querySelectorAll('input');for(var i=0;i<e.length;"
        "i++){var k=(e[i].name||'')+' '+(e[i].id||'');if(/cuit|cuil/i.test(k)){e[i].value='%1';"
        "n++;}}return n;})()")
                           .arg(Cuit);
    Navegador->page()->runJavaScript(js, [this](const QVariant &) { Q_EMIT CuitCompletado(); });
}

void MostrarSituacionBCRA(const QString &cuit)
{
    TFrmWebSituacionBCRA f(cuit);
    QApplication::clipboard()->setText(f.Cuit);
    f.Abrir(TFrmWebSituacionBCRA::DireccionSituacion());
    f.showMaximized();
    f.exec();
}
