/*
 * Opens the certificate page for one TREmpresa, fills in its CUIT after a successful load and
 * turns the displayed page into a JPEG for GuardarConstanciaCUIT. Abrir clears m_cargado and
 * loadFinished sets it, so GuardarConstancia does nothing before a page is there. Saving takes the
 * browser out of m_layout, enlarges it, asks for the two validity dates, grabs the picture and
 * puts the browser back, also when a date is cancelled.
 */
#include "navegador/frmwebverificacuit.h"

#include "companies/documentosempresa.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

QLineEdit *soloLectura(QWidget *padre, const QString &texto)
{
    auto *e = new QLineEdit(texto, padre);
    e->setReadOnly(true);
    return e;
}

} // namespace

TFrmWebVerificaCUIT::TFrmWebVerificaCUIT(const TREmpresa &e, QWidget *owner)
    : QDialog(owner)
    , Empresa(e)
{
    setObjectName(QStringLiteral("FrmWebVerificaCUIT"));
    setWindowTitle(QStringLiteral("Constancia C.U.I.T - Afip"));
    setMinimumSize(800, 600);
    m_layout = new QVBoxLayout(this);
    auto *tira = new QHBoxLayout;
    EdCodigo = soloLectura(this, e.Codigo.trimmed());
    EdNombre = soloLectura(this, e.Nombre.trimmed());
    EdCUIT = soloLectura(this, SoloNumeros(e.CUIT));
    tira->addWidget(new QLabel(QStringLiteral("Empresa :"), this));
    tira->addWidget(EdCodigo);
    tira->addWidget(EdNombre, 1);
    tira->addWidget(new QLabel(QStringLiteral("C.U.I.T. :"), this));
    tira->addWidget(EdCUIT);
    BtnGuardar = new QPushButton(QStringLiteral("&Guardar Constancia"), this);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    for (auto *b : { BtnGuardar, BtnSalir }) {
        // Keeps Enter from pressing a button, which would start a save or close the window.
        b->setAutoDefault(false);
        tira->addWidget(b);
    }
    connect(BtnGuardar, &QPushButton::clicked, this, &TFrmWebVerificaCUIT::GuardarConstancia);
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    m_layout->addLayout(tira);
    Navegador = new QWebEngineView(this);
    m_layout->addWidget(Navegador, 1);
    connect(Navegador, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // Follows the latest load: after a failed one GuardarConstancia is blocked again.
        m_cargado = ok;
        if (ok)
            CompletarCuit();
    });
}

QUrl TFrmWebVerificaCUIT::DireccionConstancia()
{
    QString host = LeerIniTexto(IniSeccion, QStringLiteral("ConstanciaCUITHost")).trimmed();
    if (host.isEmpty())
        host = QStringLiteral("seti.afip.gob.ar");
    QUrl url;
    // The ini value supplies the host alone; scheme and path are fixed here, so a full address
    // does not belong in that setting.
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/padron-puc-constancia-internet/jsp/Constancia.jsp"));
    return url;
}

void TFrmWebVerificaCUIT::Abrir(const QUrl &url)
{
    m_cargado = false;
    Navegador->load(url);
}

void TFrmWebVerificaCUIT::CompletarCuit()
{
    // The digits only, written as a JavaScript string: nothing of the text can escape it.
    const QString cuit = SoloNumeros(Empresa.CUIT);
    // elements['cuit'] asks each form for a control with exactly that name or id, not for one that
    // merely contains it.
    const QString js
        = QStringLiteral("(function(){var n=0;for(var i=0;i<document.forms.length;i++){var "
                         "f=document.forms[i].elements['cuit'];"
                         "if(f){f.value='%1';n++;}}return n;})()")
              .arg(cuit);
    Navegador->page()->runJavaScript(js, [this](const QVariant &) { Q_EMIT CuitCompletado(); });
}

bool TFrmWebVerificaCUIT::GuardarConstancia()
{
    if (!m_cargado)
        return false;
    // Scrolls down by one screen height, or 800 when the dialog has no screen, before the question
    // is asked. The script's end is not waited for.
    const int alto = screen() ? screen()->size().height() : 800;
    Navegador->page()->runJavaScript(QStringLiteral("window.scrollBy(0, %1);").arg(alto));
    if (!MsjConfirmacion(QStringLiteral("Desea guardar Contancia de CUIT?")))
        return false;
    const QSize tamano = Navegador->size();
    // Read before removeWidget, after which indexOf would give -1. The strip is item 0, so this is
    // 1.
    const int posicion = m_layout->indexOf(Navegador);
    m_layout->removeWidget(Navegador);
    Navegador->resize(800, 1300);
    // Has to run on each way out from here on; otherwise the view stays outside the layout at 800
    // x 1300.
    const auto restaurar = [this, tamano, posicion] {
        Navegador->resize(tamano);
        m_layout->insertWidget(posicion, Navegador, 1);
    };
    TDateTime desde = GetFechaHoraServidor();
    // Worked out before the first dialog: with desde at 10 March it proposes 10 September, even if
    // the user then changes desde.
    TDateTime hasta = SumarMeses(6, desde);
    // The || stops at a cancelled first date, so the second is not asked for.
    if (PedirFecha(QStringLiteral("Vigencia a partir de"), desde) != QMessageBox::Ok
        || PedirFecha(QStringLiteral("Vigencia hasta "), hasta) != QMessageBox::Ok) {
        restaurar();
        return false;
    }
    const QImage imagen = Navegador->grab().toImage();
    restaurar();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (imagen.isNull() || !imagen.save(&buffer, "JPG", 16)) {
        MsjError(QStringLiteral("No se pudo tomar la imagen de la constancia."));
        return false;
    }
    return GuardarConstanciaCUIT(Empresa.IdEmpresa, desde, hasta, jpeg) != 0;
}

void MostrarConstanciaCUIT(const TREmpresa &e)
{
    TFrmWebVerificaCUIT f(e);
    // Lets the user paste the digits by hand if the page has no field named cuit.
    QApplication::clipboard()->setText(SoloNumeros(e.CUIT));
    f.Abrir(TFrmWebVerificaCUIT::DireccionConstancia());
    f.showMaximized();
    f.exec();
}
