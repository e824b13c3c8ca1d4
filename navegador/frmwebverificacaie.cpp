/*
 * Loads the address held in Direccion, writes the voucher's values into the page's first form and
 * can save the browser's picture to disk. The public data members must be set before the dialog is
 * shown, because the first showEvent queues Cargar, which reads Direccion. A successful
 * DocumentoCompleto then sets m_cargado, enables the save button, swaps PanelEstado for the
 * browser and sends CamposPagina to the page as a script. Guardar depends on that flag and returns
 * an empty path until a load has succeeded.
 */
#include "navegador/frmwebverificacaie.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "vouchers/numeracion/verificacaie.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedLayout>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Random draws of a free picture name before the folder is searched in order.
constexpr int kSorteosNombre = 64;
constexpr int kNombresPosibles = 9999; // "Tmp0.jpg" to "Tmp9998.jpg"

// The page may only move within the agency's host: no other site, scheme or window.
class TPaginaVerificaCAIE : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // The main frame has to pass the same test as in Cargar, so links followed on the page are
        // held to it as well as the first address. Frames inside the page are judged by scheme
        // alone.
        if (isMainFrame)
            return DireccionVerificaCAIEPermitida(url);
        const QString esquema = url.scheme().toLower();
        return esquema == QLatin1String("http") || esquema == QLatin1String("https")
            || esquema == QLatin1String("about");
    }
    // With no page returned, a link or script that asks for a new window opens nothing.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

// Creates the file only when no file of that name exists; nothing is replaced.
bool escribirNuevo(const QString &ruta, const QByteArray &datos, bool &existia)
{
    QFile f(ruta);
    existia = false;
    // NewOnly makes the check and the creation one step: a file that appears between two tries
    // makes open fail instead of being overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Tells a taken name, where the caller may try another, from a folder that refuses the
        // file, where another name would not help.
        existia = QFileInfo::exists(ruta);
        return false;
    }
    // A short write or a failed flush removes the partial file, and existia stays false so that
    // Guardar stops trying.
    if (f.write(datos) != datos.size() || !f.flush()) {
        f.close();
        f.remove();
        return false;
    }
    return true;
}

QString nombreImagen(int n)
{
    return QStringLiteral("Tmp%1.jpg").arg(n);
}

} // namespace

TFrmWebVerificaCAIE::TFrmWebVerificaCAIE(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmWebVerificaCAIE"));
    setWindowTitle(QStringLiteral("Comprueba CAI / CAE"));
    setMinimumSize(800, 600);

    Navegador = CrearControl<QWebEngineView>(this, "Navegador");
    // Set before anything is loaded, so that the first address too passes through
    // acceptNavigationRequest above.
    Navegador->setPage(new TPaginaVerificaCAIE(Navegador));
    PanelEstado = CrearControl<QLabel>(this, "PanelEstado");
    PanelEstado->setAlignment(Qt::AlignCenter);
    PanelEstado->setAutoFillBackground(true);
    PanelEstado->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    m_zona = new QStackedLayout;
    m_zona->addWidget(Navegador);
    m_zona->addWidget(PanelEstado);
    m_zona->setCurrentWidget(PanelEstado);

    auto *botones = CrearFilaBotones(this,
        { { BtnGuardar, "BtnGuardar", QStringLiteral("&Guardar") },
            { BtnSalir, "BtnSalir", QStringLiteral("&Salir") } },
        true);
    BtnGuardar->setEnabled(false);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel1 = new QLabel(StatusBar);
    StatusBar->addWidget(StatusPanel0, 1);
    StatusBar->addWidget(StatusPanel1, 1);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(m_zona, 1);
    raiz->addLayout(botones);
    raiz->addWidget(StatusBar);

    connect(BtnGuardar, &QPushButton::clicked, this, [this] { Guardar(); });
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(
        Navegador, &QWebEngineView::loadFinished, this, &TFrmWebVerificaCAIE::DocumentoCompleto);
}

QString TFrmWebVerificaCAIE::TextoImporte(const TImporte &importe)
{
    // Rounds halves away from zero: 2.345 becomes 2.35, and 2,35 where the separator is a comma.
    QString t = importe.toString(2, TModoRedondeo::MitadAlejandoseDeCero);
    return t.replace(QLatin1Char('.'), SeparadorDecimalAppMsg());
}

QList<QPair<QString, QString>> TFrmWebVerificaCAIE::CamposPagina() const
{
    // An empty date becomes an invalid QDate and goes to the page as empty text; 5 March 2024 goes
    // as 05/03/2024.
    const QDate fecha = EsFechaVacia(FechaEmision) ? QDate() : FechaAQDate(FechaEmision);
    return {
        { QStringLiteral("p_CUIT"), CUITEmisor },
        // Whichever of the two the page shows takes the code.
        { QStringLiteral("p_CAE"), Codigo },
        { QStringLiteral("p_CAI"), Codigo },
        { QStringLiteral("p_fch_emision"),
            fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString() },
        { QStringLiteral("p_pto_vta"), NroPtoVta },
        { QStringLiteral("p_nro_cbte"), NroComprobante },
        { QStringLiteral("p_importe"), TextoImporte(Importe) },
        { QStringLiteral("p_nro_doc"), NroDocReceptor },
    };
}

void TFrmWebVerificaCAIE::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    // Loading begins once the window is on screen.
    if (!m_cargaPedida) {
        // A window can be shown again, after being hidden for instance; the flag keeps that from
        // reloading the page and losing what the user typed.
        m_cargaPedida = true;
        // Queued, so Cargar runs from the event loop after this handler has returned, and its
        // error message does not come up before the window.
        QMetaObject::invokeMethod(
            this, [this] { Cargar(); }, Qt::QueuedConnection);
    }
}

bool TFrmWebVerificaCAIE::Cargar()
{
    // Back to the loading state first: Guardar returns at once until the next successful load.
    m_cargado = false;
    BtnGuardar->setEnabled(false);
    m_zona->setCurrentWidget(PanelEstado);
    const QUrl url(Direccion);
    if (!DireccionVerificaCAIEPermitida(url)) {
        PanelEstado->setText(QString());
        MsjError(QStringLiteral("La dirección \"%1\" no es una página de verificación permitida: "
                                "sólo se abren direcciones http o https de %2.")
                     .arg(Direccion, HostVerificaCAIE()));
        return false;
    }
    PanelEstado->setText(QStringLiteral("Cargando....") + Direccion);
    Navegador->load(url);
    return true;
}

void TFrmWebVerificaCAIE::DocumentoCompleto(bool ok)
{
    if (!ok) {
        // An error page is no document to fill or keep: the loading state stays, with the reason.
        PanelEstado->setText(QStringLiteral("No se pudo cargar ") + Direccion);
        return;
    }
    m_cargado = true;
    BtnGuardar->setEnabled(true);
    m_zona->setCurrentWidget(Navegador);
    StatusPanel0->clear();

    // The values travel as a JSON literal: no text of theirs can break out of the script.
    QJsonObject valores;
    // QJsonObject keeps its keys sorted, so the fields are filled in key order, not in the order
    // of CamposPagina.
    for (const auto &[campo, valor] : CamposPagina())
        valores.insert(campo, valor);
    const QString script
        = QStringLiteral(
            "(function(v){var f=document.forms[0];if(!f)return 0;var n=0;"
            "for(var k in v){var e=f.elements[k];if(e){e.value=v[k];n++;}}return n;})(%1)")
              .arg(QString::fromUtf8(QJsonDocument(valores).toJson(QJsonDocument::Compact)));
    // The answer comes later, through the callback. A form with p_CAE and the other six fields but
    // no p_CAI gives n = 7; a page without forms gives 0.
    Navegador->page()->runJavaScript(
        script, [this](const QVariant &n) { Q_EMIT CamposCompletados(n.toInt()); });
}

QString TFrmWebVerificaCAIE::Guardar()
{
    if (!m_cargado)
        return {};
    const QString carpeta
        = MsjElegirCarpeta(QStringLiteral("Carpeta donde guardar la imagen"), QDir::currentPath());
    if (carpeta.isEmpty())
        return {};
    const QFileInfo destino(carpeta);
    // Checked before the picture is taken, so an unusable folder costs no redraw of the page.
    if (!destino.isDir() || !destino.isWritable()) {
        MsjError(QStringLiteral("No se puede escribir en la carpeta \"%1\".").arg(carpeta));
        return {};
    }

    // Drawn outside the layout at the page's paper size; put back whatever happens.
    const int posicion = m_zona->indexOf(Navegador);
    // Size and stack position are read first, since removeWidget loses the position and the resize
    // below loses the size.
    const QSize tamano = Navegador->size();
    m_zona->removeWidget(Navegador);
    Navegador->resize(800, 1300);
    const QImage imagen = Navegador->grab().toImage();
    Navegador->resize(tamano);
    m_zona->insertWidget(posicion, Navegador);
    // Inserting a widget does not bring it to the front while another is current, so the browser
    // has to be selected again.
    m_zona->setCurrentWidget(Navegador);

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // 16 is the quality on Qt's scale of 0 to 100, which gives a small file at the cost of detail.
    if (imagen.isNull() || !imagen.save(&buffer, "JPG", 16)) {
        MsjError(QStringLiteral("No se pudo tomar la imagen de la página."));
        return {};
    }

    const QDir dir(carpeta);
    QString ruta;
    bool existia = false;
    for (int i = 0; i < kSorteosNombre && ruta.isEmpty(); ++i) {
        // bounded excludes its limit, so the draws run from 0 to 9998.
        const QString candidata
            = dir.filePath(nombreImagen(QRandomGenerator::global()->bounded(kNombresPosibles)));
        if (escribirNuevo(candidata, jpeg, existia))
            ruta = candidata;
        else if (!existia)
            break; // not a name taken: the folder refuses the file
    }
    // A folder nearly full of pictures: the first free name in order.
    for (int n = 0; n < kNombresPosibles && ruta.isEmpty() && existia; ++n) {
        // Reached only when the last draw hit a taken name. With Tmp0.jpg to Tmp41.jpg present,
        // the first 42 tries fail and Tmp42.jpg is written if it is free.
        const QString candidata = dir.filePath(nombreImagen(n));
        if (escribirNuevo(candidata, jpeg, existia))
            ruta = candidata;
    }
    // existia keeps the outcome of the last try: true means the ordered search found each name
    // taken, false that the folder refused the file.
    if (ruta.isEmpty()) {
        MsjError(existia
                ? QStringLiteral("No queda un nombre libre para la imagen en \"%1\".").arg(carpeta)
                : QStringLiteral("No se pudo guardar la imagen en \"%1\".").arg(carpeta));
        return {};
    }
    ServiciosExternosEmpresas().AbrirArchivoExterno(ruta);
    return ruta;
}

void MostrarWebVerificaCAIE(const QString &direccion, const QString &nroDocReceptor,
    const QString &codigo, const QString &nroPtoVta, const QString &nroComprobante,
    const QString &cuitEmisor, TDateTime fechaEmision, quint8 tipoComprobante, quint8 tipoDoc,
    const TImporte &importe)
{
    // A local object: exec blocks until the user leaves, and the form and its browser are
    // destroyed on return. The fields are filled before showMaximized, which triggers showEvent.
    TFrmWebVerificaCAIE f;
    f.Direccion = direccion;
    f.NroDocReceptor = nroDocReceptor;
    f.Codigo = codigo;
    f.NroPtoVta = nroPtoVta;
    f.NroComprobante = nroComprobante;
    f.CUITEmisor = cuitEmisor;
    f.FechaEmision = fechaEmision;
    f.TipoComprobante = tipoComprobante;
    f.TipoDoc = tipoDoc;
    f.Importe = importe;
    f.showMaximized();
    f.exec();
}
