/*
 * Describes each message, question or choice as a MsjPedido, offers it to the installed receiver
 * and, when that gives no answer, shows a Qt dialog or the message form and turns what was pressed
 * into a result. The plain boxes pass through Mostrar; the count-down, drawn-key and wait boxes
 * fill the shared FrmMensajes form, of which one is kept at a time; the file and folder choosers
 * meet in ElegirArchivo. Receiver, sounds, ending, key draw and tick are process-wide globals,
 * swapped by setters that hand back the previous value so that it can be restored. The dialogs are
 * widgets, so calls that reach them belong on the GUI thread.
 */
#include "foundation/mensajes.h"

#include "foundation/appmsg.h"
#include "foundation/errores.h"
#include "foundation/frmmensajes.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/tablacasos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>

namespace {

// Borrowed: nothing here deletes the receiver, so whoever installs it must keep it alive until
// another one, or nullptr, takes its place.
TReceptorMensajes *g_sink = nullptr;
std::function<void(MsjSonido)> g_reproductor;
std::function<bool()> g_mudo;
std::function<void(int)> g_terminar;
std::function<int()> g_sorteo;
int g_intervalo = 1000;

// Restores Enter-as-Tab as it was found, also when a test's answerer throws.
class SuspensionEnterComoTab
{
public:
    // The state is read before it is switched off. A nested suspension finds it already off and
    // leaves it off, so only the outermost one switches it on again.
    SuspensionEnterComoTab()
        : m_previo(EnterComoTabActivo())
    {
        DesactivarEnterComoTab();
    }
    ~SuspensionEnterComoTab()
    {
        if (m_previo)
            ActivarEnterComoTab();
    }
    // A copy would switch Enter-as-Tab back on when it died, while the original's dialog might
    // still be open.
    SuspensionEnterComoTab(const SuspensionEnterComoTab &) = delete;
    SuspensionEnterComoTab &operator=(const SuspensionEnterComoTab &) = delete;

private:
    bool m_previo;
};

// Every error the user is shown is also left in the log, on one line and without secrets, before
// the box waits for an answer (a box that ends the program or is never answered still leaves it).
void RegistrarError(const QString &texto)
{
    // Passwords are masked before anything is written, and simplified() then folds line breaks and
    // runs of blanks into single spaces, which keeps the entry on one line.
    RegistrarLog(QStringLiteral("Error : ") + OcultarContrasenias(texto).simplified());
}

QString TituloAplicacion()
{
    const QString nombre = QGuiApplication::applicationDisplayName();
    return nombre.isEmpty() ? QCoreApplication::applicationName() : nombre;
}

// The standard buttons in the order the dialogs lay them out (and custom captions are given).
const QMessageBox::StandardButton kOrdenBotones[] = {
    QMessageBox::Yes,
    QMessageBox::No,
    QMessageBox::Ok,
    QMessageBox::Cancel,
    QMessageBox::Abort,
    QMessageBox::Retry,
    QMessageBox::Ignore,
    QMessageBox::YesToAll,
    QMessageBox::NoToAll,
    QMessageBox::Help,
    QMessageBox::Close,
};

// A splash stays on top of everything: a message shown while it is up would be hidden under it.
void OcultarPresentaciones()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::SplashScreen)
            w->hide();
}

QString LeyendaEstandar(QMessageBox::StandardButton boton)
{
    return TextoSegunTabla(boton,
        { { QMessageBox::Yes, "&Sí" }, { QMessageBox::No, "&No" }, { QMessageBox::Ok, "&Aceptar" },
            { QMessageBox::Cancel, "&Cancelar" }, { QMessageBox::Abort, "A&bortar" },
            { QMessageBox::Retry, "&Reintentar" }, { QMessageBox::Ignore, "&Ignorar" },
            { QMessageBox::YesToAll, "Sí a &todo" }, { QMessageBox::NoToAll, "No a t&odo" },
            { QMessageBox::Help, "A&yuda" }, { QMessageBox::Close, "C&errar" } },
        "");
}

// Builds the box from the request and blocks until it is closed. Custom captions go by position
// among the requested buttons in the order of kOrdenBotones, not in the order the caller combined
// the flags: Cancel | Yes | No with two captions gives the first to Yes, the second to No, and
// leaves Cancel with its standard one.
QMessageBox::StandardButton DialogoReal(const MsjPedido &p, bool derechaAIzquierda = false)
{
    OcultarPresentaciones();
    QMessageBox caja(p.icono, p.titulo.isEmpty() ? TituloAplicacion() : p.titulo, p.texto,
        QMessageBox::NoButton, QApplication::activeWindow());
    int i = 0;
    for (QMessageBox::StandardButton b : kOrdenBotones) {
        if (!(p.botones & b))
            continue;
        QAbstractButton *boton = caja.addButton(b);
        boton->setText(i < p.leyendas.size() ? p.leyendas.at(i) : LeyendaEstandar(b));
        if (b == p.porDefecto) {
            caja.setDefaultButton(static_cast<QPushButton *>(boton));
            boton->setFocus();
        }
        // Counts requested buttons only; advancing it for skipped ones as well would shift the
        // custom captions.
        ++i;
    }
    if (derechaAIzquierda)
        caja.setLayoutDirection(Qt::RightToLeft);
    caja.exec();
    QAbstractButton *pulsado = caja.clickedButton();
    // A box that closes with no button recorded counts as Cancel, which a yes/no question reads as
    // a no.
    return pulsado ? caja.standardButton(pulsado) : QMessageBox::Cancel;
}

// The receiver's answer when one is installed and answers; otherwise nothing. Without a widget
// application (a console tool) nobody can answer: the text goes to the diagnostic output and the
// question gets the cautious answer.
std::optional<QMessageBox::StandardButton> PreguntarSink(const MsjPedido &p)
{
    // The receiver comes before the application check, so it can answer in a console program too.
    // When it returns nullopt the request goes on as if no receiver were installed.
    if (g_sink) {
        if (auto r = g_sink->responder(p))
            return r;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        if (!p.texto.isEmpty())
            qWarning().noquote() << p.texto;
        // Cancel is returned even for a box that offered only Ok. For the count-down and the
        // drawn-key confirmation, which have no No button, it means not confirmed.
        return p.botones & QMessageBox::No ? QMessageBox::No : QMessageBox::Cancel;
    }
    return std::nullopt;
}

QMessageBox::StandardButton Mostrar(const MsjPedido &p)
{
    if (auto r = PreguntarSink(p))
        return *r;
    return DialogoReal(p);
}

// Fills the fields common to the boxes; the rest keep the defaults of MsjPedido, and callers set
// the extra ones before the request is offered.
MsjPedido Pedido(MsjTipo tipo, const QString &titulo, const QString &texto, QMessageBox::Icon icono,
    QMessageBox::StandardButtons botones)
{
    MsjPedido p;
    p.tipo = tipo;
    p.titulo = titulo;
    p.texto = texto;
    p.icono = icono;
    p.botones = botones;
    return p;
}

// Common path of the yes/no questions. The suspension lasts until the answer is back, so Enter
// reaches the buttons instead of moving the focus. Only Yes gives true: No, Cancel and a closed
// box all give false.
bool Pregunta(const QString &texto, MsjSonido sonido,
    QMessageBox::StandardButton porDefecto = QMessageBox::NoButton)
{
    SuspensionEnterComoTab suspension;
    ReproducirSonidoMsj(sonido);
    MsjPedido p = Pedido(MsjTipo::Confirmacion, QStringLiteral("Confirmación"), texto,
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    p.porDefecto = porDefecto;
    return Mostrar(p) == QMessageBox::Yes;
}

void LiberarFrmMensajes()
{
    if (FrmMensajes) {
        TFrmMensajes *f = FrmMensajes;
        // The global is cleared before the form is hidden and destroyed, so code run by either
        // step finds no form rather than one half gone.
        FrmMensajes = nullptr;
        f->hide();
        delete f;
    }
}

int SorteoPorDefecto()
{
    // Seeded once, at the first draw, and kept for the life of the process; reseeding from the
    // clock on each call would give the same key to calls within one millisecond. Both ends of
    // 0..254 are included.
    static std::mt19937 generador(
        static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    return std::uniform_int_distribution<int>(0, 254)(generador);
}

} // namespace

// ---- The routines ---------------------------------------------------------------------------

void MsjMostrar(const QString &texto)
{
    Mostrar(Pedido(MsjTipo::Mostrar, QString(), texto, QMessageBox::NoIcon, QMessageBox::Ok));
}

void MsjInformacion(const QString &texto)
{
    ReproducirSonidoMsj(MsjSonido::BeepInformacion);
    Mostrar(Pedido(MsjTipo::Informacion, QStringLiteral("Información"), texto,
        QMessageBox::Information, QMessageBox::Ok));
}

void MsjError(const QString &texto, bool terminar)
{
    // The sound and the log entry come before the box, so they are there whichever way the box is
    // answered, by a receiver or by the user.
    ReproducirSonidoMsj(MsjSonido::Error1);
    RegistrarError(texto);
    MsjPedido p = Pedido(
        MsjTipo::Error, QStringLiteral("Error"), texto, QMessageBox::Critical, QMessageBox::Ok);
    p.terminar = terminar;
    Mostrar(p);
    // Reached once the box is closed. When an installed hook returns instead of ending the
    // process, MsjError returns to its caller as usual.
    if (terminar)
        TerminarPrograma(1);
}

bool MsjConfirmacion(const QString &texto)
{
    return Pregunta(texto, MsjSonido::Confirm1);
}

bool MsjConfirmacionDefectoNo(const QString &texto)
{
    return Pregunta(texto, MsjSonido::Confirm1, QMessageBox::No);
}

bool MsjPreguntaIncluyeCosto()
{
    return Pregunta(QStringLiteral("Incluye Precio de Costo?"), MsjSonido::BeepPregunta);
}

bool MsjPreguntaOrdenadoPorDescripcion()
{
    return Pregunta(
        QStringLiteral("Articulos Ordenados por Descripción?"), MsjSonido::BeepPregunta);
}

bool MsjPreguntaIncluyeStockCero()
{
    return Pregunta(
        QStringLiteral("Incluye Articulos con Stock en Cero?"), MsjSonido::BeepPregunta);
}

bool MsjPreguntaPorEmpresa()
{
    return Pregunta(QStringLiteral("Por Empresa?"), MsjSonido::BeepPregunta);
}

bool MsjPreguntaPorVendedor()
{
    return Pregunta(QStringLiteral("Por Vendedor?"), MsjSonido::BeepPregunta);
}

bool MsjConsultaSinResultado(qint64 cantidad, const QString &texto)
{
    // Any count other than zero, negative ones included, shows nothing and returns false. True
    // therefore tells the caller that the user has been informed and there is nothing to go on
    // with.
    if (cantidad != 0)
        return false;
    Mostrar(Pedido(MsjTipo::ConsultaSinResultado, QStringLiteral("Información"),
        texto.isEmpty() ? QStringLiteral("Consulta sin Resultado.") : texto,
        QMessageBox::Information, QMessageBox::Ok));
    return true;
}

// Prepares the request first, so that a receiver sees the same title, icon and seconds as the form
// would show, and builds the form only when nobody has answered. An icon value outside 1 to 3
// leaves the title empty and shows no picture. Only the error icon writes to the log.
TModalResult MsjCuentaRegresiva(const QString &texto, quint8 segundos, quint8 icono)
{
    MsjPedido p = Pedido(MsjTipo::CuentaRegresiva, QString(), texto, QMessageBox::NoIcon,
        QMessageBox::Ok | QMessageBox::Cancel);
    p.segundos = segundos;
    p.iconoCuenta = icono;
    switch (icono) {
    case MsjIconoError:
        p.titulo = QStringLiteral("Error");
        p.icono = QMessageBox::Critical;
        RegistrarError(texto);
        break;
    case MsjIconoInfo:
        p.titulo = QStringLiteral("Info");
        p.icono = QMessageBox::Information;
        break;
    case MsjIconoConfirme:
        p.titulo = QStringLiteral("Confirme");
        p.icono = QMessageBox::Question;
        break;
    default:
        break;
    }
    if (auto r = PreguntarSink(p))
        return *r;

    // A form still standing, such as a wait box, is removed first, since the global holds a single
    // one. It is not put back afterwards: a caller that wants its wait box again must call
    // MsjEsperaMostrar again.
    LiberarFrmMensajes();
    FrmMensajes = new TFrmMensajes(QApplication::activeWindow());
    FrmMensajes->TMensaje = TMsj::MsjEspera;
    switch (icono) {
    case MsjIconoError:
        FrmMensajes->ImageError->show();
        break;
    case MsjIconoInfo:
        FrmMensajes->ImageInfo->show();
        break;
    case MsjIconoConfirme:
        FrmMensajes->ImageConfirm->show();
        break;
    default:
        break;
    }
    FrmMensajes->setWindowTitle(p.titulo);
    FrmMensajes->Espera = segundos;
    FrmMensajes->lblmensaje->setText(texto);
    // The caption starts with the full time, for example "Aceptar (5)" for five seconds.
    FrmMensajes->BtnMsjEspera->setText(QStringLiteral("&Aceptar (%1)").arg(segundos));
    FrmMensajes->BtnMsjEspera->show();
    FrmMensajes->BtnMsjEspera->setFocus();
    OcultarPresentaciones();
    const int resultado = FrmMensajes->exec();
    LiberarFrmMensajes();
    // Every result other than Ok is reduced to Cancel, so the caller has two outcomes to handle.
    return resultado == QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
}

// Draws a function key and accepts only that key as a yes, so a habitual Enter can't confirm. A
// draw of 50 gives n = 3: the label reads (F3) and the virtual code is 111 + 3 = 114, the Windows
// code of F3. The form compares against that code, while a receiver is given the Qt key.
bool MsjConfirmarOAnular(const QString &texto)
{
    const int sorteo = g_sorteo ? g_sorteo() : SorteoPorDefecto();
    const int n = TeclaFuncionPorSorteo(sorteo);
    const quint16 codigoVirtual = static_cast<quint16>(111 + n);

    MsjPedido p = Pedido(MsjTipo::ConfirmarOAnular, QStringLiteral("Confirme"), texto,
        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
    p.teclaConfirma = TFrmMensajes::TeclaQt(codigoVirtual);
    // As with the form, anything but Ok counts as cancelled.
    if (auto r = PreguntarSink(p))
        return *r == QMessageBox::Ok;

    LiberarFrmMensajes();
    FrmMensajes = new TFrmMensajes(QApplication::activeWindow());
    FrmMensajes->TMensaje = TMsj::MsjConfirmacionRandomKey;
    // This question has no seconds to count, so the form's timer is stopped before the form is
    // shown.
    FrmMensajes->Timer->stop();
    FrmMensajes->RndKey = codigoVirtual;
    FrmMensajes->LblConfirRnd->setText(
        QStringLiteral("(F%1)").arg(n) + QStringLiteral(" CONFIRMAR       (N) Anular"));
    FrmMensajes->ImageConfirm->show();
    FrmMensajes->setWindowTitle(QStringLiteral("Confirme"));
    FrmMensajes->lblmensaje->setText(texto);
    // The width must be fixed and the label fitted to its text before the centring below, which
    // uses both widths. With a label 201 wide, 300 - 100 puts it at 200, as 100.5 rounds to the
    // even 100.
    FrmMensajes->setFixedWidth(600);
    FrmMensajes->LblConfirRnd->adjustSize();
    // Delphi-style rounding (half to even) keeps the label where the form always drew it.
    const int izquierda = static_cast<int>(std::nearbyint(FrmMensajes->width() / 2.0))
        - static_cast<int>(std::nearbyint(FrmMensajes->LblConfirRnd->width() / 2.0));
    FrmMensajes->LblConfirRnd->move(izquierda, FrmMensajes->LblConfirRnd->y());
    FrmMensajes->LblConfirRnd->show();
    FrmMensajes->setFocus();
    OcultarPresentaciones();
    const int resultado = FrmMensajes->exec();
    LiberarFrmMensajes();
    return resultado == QMessageBox::Ok;
}

// The previous form goes before the receiver is asked, so an old wait box disappears even when a
// receiver takes over the new one. The text serves as both title and message. The form stays up
// after the return, until MsjEsperaCerrar or another routine that uses the shared form removes it.
void MsjEsperaMostrar(TModoMensajeEspera modo, const QString &texto)
{
    LiberarFrmMensajes();
    MsjPedido p
        = Pedido(MsjTipo::EsperaMostrar, texto, texto, QMessageBox::NoIcon, QMessageBox::NoButton);
    p.modoEspera = modo;
    // Any answer, whatever button it names, means that no form is needed; without a widget
    // application the text has already gone to the diagnostic output.
    if (PreguntarSink(p))
        return;

    FrmMensajes = new TFrmMensajes(QApplication::activeWindow());
    FrmMensajes->TMensaje = TMsj::MsjProcess;
    // Mode 0 shows the envelope; every other value shows the same working picture, so modes 1 and
    // 2 look alike on the form and differ only in the request.
    if (modo == MsjEsperaMail)
        FrmMensajes->ImgMail->show();
    else
        FrmMensajes->ImgWorking->show();
    FrmMensajes->BtnMsjEspera->hide();
    FrmMensajes->lblmensaje->setEnabled(true);
    FrmMensajes->lblmensaje->show();
    FrmMensajes->setWindowTitle(texto);
    FrmMensajes->lblmensaje->setText(texto);
    FrmMensajes->show();
}

void MsjEsperaCerrar()
{
    // A receiver is merely told that the wait ended; its answer is ignored and the form, if there
    // is one, is removed either way. A call with no wait box open does nothing to the screen.
    if (g_sink)
        g_sink->responder(Pedido(MsjTipo::EsperaCerrar, QString(), QString(), QMessageBox::NoIcon,
            QMessageBox::NoButton));
    LiberarFrmMensajes();
}

// ---- File and folder choice -------------------------------------------------------------------

namespace {

// Common path of the three choosers, with the type in the request selecting the dialog's mode. An
// empty path from the receiver is still an answer, meaning cancelled; only nullopt opens the
// dialog.
QString ElegirArchivo(MsjPedido p)
{
    SuspensionEnterComoTab suspension;
    if (g_sink) {
        if (auto r = g_sink->elegir(p))
            return *r;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QString(); // nobody to choose
    QFileDialog dlg(QApplication::activeWindow(), p.titulo, MsjCarpetaInicial(p.propuesto));
    dlg.setObjectName(QStringLiteral("MsjDialogoArchivo"));
    if (!p.filtro.isEmpty())
        dlg.setNameFilter(p.filtro);
    switch (p.tipo) {
    case MsjTipo::GuardarArchivo:
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!p.sufijo.isEmpty())
            dlg.setDefaultSuffix(p.sufijo);
        // Qt's option is the negative of ours, hence the inversion: asking for confirmation leaves
        // DontConfirmOverwrite off.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !p.confirmarReemplazo);
        break;
    case MsjTipo::ElegirCarpeta:
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        break;
    // Opening a file lands here: it must exist, so a typed name that matches nothing is not
    // accepted.
    default:
        dlg.setFileMode(QFileDialog::ExistingFile);
        break;
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

MsjPedido PedidoArchivo(
    MsjTipo tipo, const QString &titulo, const QString &filtro, const QString &propuesto)
{
    MsjPedido p;
    p.tipo = tipo;
    p.titulo = titulo;
    p.filtro = filtro;
    p.propuesto = propuesto;
    return p;
}

} // namespace

// With D as the documents folder, an empty proposal gives D, "foto.jpg" gives D/foto.jpg, and
// "sub/foto.jpg" is returned unchanged. Either kind of slash marks a path.
QString MsjCarpetaInicial(const QString &propuesto)
{
    // An account without a documents folder starts in its home folder.
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty() || !QDir(documentos).exists())
        documentos = QDir::homePath();
    if (propuesto.isEmpty())
        return documentos;
    // A bare name is proposed inside the documents folder; a path stands as given.
    if (!propuesto.contains(QLatin1Char('/')) && !propuesto.contains(QLatin1Char('\\')))
        return QDir(documentos).filePath(propuesto);
    return propuesto;
}

QString MsjAbrirArchivo(const QString &titulo, const QString &filtro, const QString &propuesto)
{
    return ElegirArchivo(PedidoArchivo(MsjTipo::AbrirArchivo, titulo, filtro, propuesto));
}

QString MsjGuardarArchivo(const QString &titulo, const QString &filtro, const QString &propuesto,
    const QString &sufijo, bool confirmarReemplazo)
{
    // The suffix and the overwrite question are read only for this type of request; the other two
    // choosers leave them at their defaults.
    MsjPedido p = PedidoArchivo(MsjTipo::GuardarArchivo, titulo, filtro, propuesto);
    p.sufijo = sufijo;
    p.confirmarReemplazo = confirmarReemplazo;
    return ElegirArchivo(p);
}

QString MsjElegirCarpeta(const QString &titulo, const QString &propuesta)
{
    return ElegirArchivo(PedidoArchivo(MsjTipo::ElegirCarpeta, titulo, QString(), propuesta));
}

// The request reuses general fields: the options travel in leyendas, the list's label in texto and
// the current option in propuesto. The receiver is asked even when the list is empty, but the real
// dialog is skipped then, with the same empty result as a cancel.
QString MsjElegirDeLista(const QString &titulo, const QString &etiqueta,
    const QStringList &opciones, const QString &actual)
{
    SuspensionEnterComoTab suspension;
    MsjPedido p;
    p.tipo = MsjTipo::ElegirDeLista;
    p.titulo = titulo;
    p.texto = etiqueta;
    p.leyendas = opciones;
    p.propuesto = actual;
    if (g_sink) {
        if (auto r = g_sink->elegir(p))
            return *r;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || opciones.isEmpty())
        return QString();
    bool ok = false;
    // indexOf gives -1 for an option not in the list, raised here to 0 so that the first one is
    // selected. The false makes the list read-only: the user picks an option and can't type
    // another.
    const QString elegida = QInputDialog::getItem(QApplication::activeWindow(), titulo, etiqueta,
        opciones, qMax<qsizetype>(0, opciones.indexOf(actual)), false, &ok);
    return ok ? elegida : QString();
}

// Hands back the button itself, so the caller must handle Cancel even when it did not offer it. It
// plays no sound, and only the critical icon is logged, before the question is asked.
TModalResult MsjDialogoBotones(const QString &titulo, const QString &texto, QMessageBox::Icon tipo,
    QMessageBox::StandardButtons botones, const QStringList &leyendas)
{
    if (tipo == QMessageBox::Critical)
        RegistrarError(texto);
    MsjPedido p = Pedido(MsjTipo::DialogoBotones, titulo, texto, tipo, botones);
    p.leyendas = leyendas;
    if (auto r = PreguntarSink(p))
        return *r;
    // The true lays the box out from right to left; captions are still assigned in the usual
    // button order.
    return DialogoReal(p, true);
}

// ---- Seams ----------------------------------------------------------------------------------

TReceptorMensajes *FijarReceptorMensajes(TReceptorMensajes *receptor)
{
    return std::exchange(g_sink, receptor);
}

TReceptorMensajes *ReceptorMensajesActual()
{
    return g_sink;
}

std::function<void(MsjSonido)> FijarReproductorSonidos(std::function<void(MsjSonido)> reproductor)
{
    // After the swap the parameter holds the old function, which is what gets returned. The other
    // setters of functions work the same way.
    std::swap(g_reproductor, reproductor);
    return reproductor;
}

std::function<bool()> FijarSonidosMudos(std::function<bool()> mudo)
{
    std::swap(g_mudo, mudo);
    return mudo;
}

static bool SonidosMudos()
{
    // Asked again for each sound, so a change of the setting or of the hook counts from the next
    // one.
    return g_mudo ? g_mudo() : EsSoundsMute();
}

void ReproducirSonidoMsj(MsjSonido sonido)
{
    // Muting comes before the choice of player, so an installed player isn't called either while
    // sounds are off.
    if (SonidosMudos())
        return;
    if (g_reproductor)
        g_reproductor(sonido);
    else
        QApplication::beep(); // no wave output on this platform: the system beep stands in
}

std::function<void(int)> FijarTerminacionPrograma(std::function<void(int)> terminar)
{
    std::swap(g_terminar, terminar);
    return terminar;
}

void TerminarPrograma(int codigo)
{
    // A hook that returns lets the caller go on, so code after this call must cope with a program
    // that is still running. std::exit does not destroy the local objects of the functions under
    // way.
    if (g_terminar) {
        g_terminar(codigo);
        return;
    }
    std::exit(codigo);
}

std::function<int()> FijarSorteoTeclaConfirmacion(std::function<int()> sorteo)
{
    std::swap(g_sorteo, sorteo);
    return sorteo;
}

int TeclaFuncionPorSorteo(int sorteo)
{
    // Inclusive upper end of each key's band. A draw of 21 gives F1, 22 gives F2 and 130 gives F7.
    // The bands hold 21 or 22 draws, except F12's, which runs from 238 to 254 and holds 17. Keep
    // the values ascending, since the first one that fits wins.
    static const int kHasta[] = { 21, 43, 65, 86, 108, 129, 150, 171, 193, 215, 237, 254 };
    for (int i = 0; i < 12; ++i) {
        if (sorteo <= kHasta[i])
            return i + 1;
    }
    // Draws above 254, which a hook could give, fall to F12, so the result stays within 1 to 12.
    return 12;
}

int FijarIntervaloCuentaRegresiva(int ms)
{
    // Zero or a negative interval restores the default of 1000 ms.
    return std::exchange(g_intervalo, ms > 0 ? ms : 1000);
}

int IntervaloCuentaRegresiva()
{
    return g_intervalo;
}
