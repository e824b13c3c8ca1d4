/*
 * Filters the application's key events, turns escaped exceptions into a log line and a message,
 * and offers helpers that forms apply to their own controls. A key press reaches eventFilter
 * first, which tries Enter-as-Tab when it is on and then the global keys; a true result means the
 * key is consumed. Exceptions arrive through TKzApplication::notify or Proteger and end in
 * CapturaException. The file-level variables hold the Enter-as-Tab switch and the replaceable
 * functions, shared by the filter, the setters and the guard, so a TAppMsg must exist before
 * Enter-as-Tab can be switched on.
 */
#include "foundation/appmsg.h"

#include "platform/db/databaseerror.h"

#include "foundation/aspecto.h"
#include "foundation/errores.h"
#include "foundation/frmmensajes.h"
#include "foundation/importe.h"
#include "foundation/kzlog.h"
#include "foundation/kzredondeo.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <utility>

// Set by the constructor and cleared by the destructor, so it is null outside that span; the
// functions here that use it test it first.
TAppMsg *AppMsg = nullptr;

namespace {

// Fixed settings of the handler.
constexpr bool kMostrarMensajes = true;
// While this is false, a message ends the program only when the translated action itself asks for
// it.
constexpr bool kTerminarTrasMensaje = false;

bool g_enterComoTab = false;
// An empty function here means the default: the application log for the writer, the system
// separator for the next one, and no action for the two key handlers.
std::function<void(const QString &)> g_registrar;
std::function<QChar()> g_separador;
std::function<void()> g_calendario;
std::function<void()> g_acercaDe;

void Registrar(const QString &linea)
{
    if (g_registrar)
        g_registrar(linea);
    else
        RegistrarLog(linea);
}

// ---- Widget kinds, as the key rules name them ----

bool EsMemo(const QWidget *w)
{
    return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

// Numeric spin and calculator edits; date and time editors are pickers, not edits.
bool EsEditNumerico(const QWidget *w)
{
    return qobject_cast<const QSpinBox *>(w) || qobject_cast<const QDoubleSpinBox *>(w);
}

// Date and time editors do not count: Enter adds them by itself, while Up and Down leave them
// their own arrow handling.
bool EsEditLinea(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || EsEditNumerico(w);
}

// Check boxes and radio buttons are left out, so they keep the arrow keys; the Enter rule tests
// QAbstractButton instead and covers them too.
bool EsBoton(const QWidget *w)
{
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w);
}

bool ListaCerrada(const QComboBox *combo)
{
    return !combo->view() || !combo->view()->isVisible();
}

// Goes by the edit triggers of the view, not by the model: a grid with triggers switched off is
// read-only here even if its cells are flagged editable.
bool GrillaSoloLectura(const QAbstractItemView *grilla)
{
    return grilla->editTriggers() == QAbstractItemView::NoEditTriggers;
}

// Keypad and other flags are masked out first, so Ctrl with the keypad's Enter still counts as
// Ctrl alone, while Ctrl+Shift does not.
bool SoloModificador(Qt::KeyboardModifiers mods, Qt::KeyboardModifier uno)
{
    const Qt::KeyboardModifiers relevantes
        = mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    return relevantes == uno;
}

// Moves the focus to the next control in tab order inside the same window, as Tab would.
void PasarAlSiguiente(QWidget *foco)
{
    QWidget *ventana = foco->window();
    // The focus chain is circular, so coming back to the starting widget means that no other
    // control qualifies, and the focus stays where it is.
    for (QWidget *w = foco->nextInFocusChain(); w && w != foco; w = w->nextInFocusChain()) {
        // A widget with a focus proxy is passed over because focus given to it lands on another
        // widget; visibility is tested against the window, which excludes controls on hidden
        // pages.
        if (w->window() != ventana || w->focusProxy() || !w->isEnabled() || !w->isVisibleTo(ventana)
            || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

// The grid whose cell `foco` edits in place (a widget inside a grid's viewport); none for any
// other widget.
QAbstractItemView *GrillaEditandoCelda(QWidget *foco)
{
    // The search starts at the parent, so a focused grid is not taken for its own editor. Only the
    // nearest grid counts, and a widget outside its viewport gives none.
    for (QWidget *w = foco->parentWidget(); w; w = w->parentWidget()) {
        if (auto *grilla = qobject_cast<QAbstractItemView *>(w))
            return grilla->viewport()->isAncestorOf(foco) ? grilla : nullptr;
    }
    return nullptr;
}

// Text of a number for the rounding key: only digits and at most one decimal separator.
bool EsTextoNumerico(const QString &texto, QChar separador)
{
    // With a comma as separator, "1234,5" passes, while "1.234,5" fails at the dot and "," fails
    // for having no digit.
    int separadores = 0;
    int digitos = 0;
    for (QChar c : texto) {
        if (c == separador)
            ++separadores;
        else if (c >= u'0' && c <= u'9')
            ++digitos;
        else
            return false;
    }
    return digitos > 0 && separadores <= 1;
}

// "0.00" with the settings' separator, rounded a half away from zero; the text as it was when it
// does not fit an amount.
QString RedondearADos(const QString &texto, QChar separador)
{
    // The text is put into the dotted form the parser reads, with a digit on both sides of the
    // point or no point at all. With a comma as separator, ",5" becomes "0.5" and returns as
    // "0,50"; "7," becomes "7" and returns as "7,00"; "2,345" returns as "2,35".
    QString plano = texto;
    plano.replace(separador, u'.');
    if (plano.isEmpty())
        plano = QStringLiteral("0");
    if (plano.startsWith(u'.'))
        plano.prepend(u'0');
    if (plano.endsWith(u'.'))
        plano.chop(1);
    const std::optional<TImporte> v
        = TImporte::ParseRedondeando(plano, 2, TModoRedondeo::MitadAlejandoseDeCero);
    if (!v)
        return texto;
    return v->toString(2, TModoRedondeo::MitadAlejandoseDeCero).replace(u'.', separador);
}

// Only floating-point cells are rounded; an integer, or a text that happens to hold digits, keeps
// its type and value.
bool EsCampoReal(const QVariant &valor)
{
    const int tipo = valor.metaType().id();
    return tipo == QMetaType::Double || tipo == QMetaType::Float;
}

// Ctrl+F5: rounds the number of the focused edit or grid cell to two decimals.
void RedondearFoco(QWidget *foco)
{
    // The three kinds are handled differently: a spin box is rounded by value, a line edit by its
    // text, and a grid cell by its displayed text, which is then written to the model as a number.
    const QChar sep = SeparadorDecimalAppMsg();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(foco)) {
        spin->setValue(RedondearConStr(2, spin->value()));
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(foco)) {
        if (EsTextoNumerico(edit->text(), sep))
            edit->setText(RedondearADos(edit->text(), sep));
        return;
    }
    if (auto *grilla = qobject_cast<QTableView *>(foco)) {
        const QModelIndex celda = grilla->currentIndex();
        if (!celda.isValid() || !grilla->model())
            return;
        const QString texto = celda.data(Qt::DisplayRole).toString();
        if (!EsTextoNumerico(texto, sep))
            return; // a text with thousands separators is not a number here
        if (GrillaSoloLectura(grilla) || !(celda.flags() & Qt::ItemIsEditable)
            || !EsCampoReal(celda.data(Qt::EditRole)))
            return;
        QString plano = RedondearADos(texto, sep);
        plano.replace(sep, u'.');
        grilla->model()->setData(celda, plano.toDouble(), Qt::EditRole);
    }
}

// In the connection dialog the global combinations are not consumed and go on to the focused
// widget. The name is compared in lower case, and the focused widget's window stands in when no
// window is active.
bool EsDialogoConexion(const QWidget *foco)
{
    const QWidget *activa = QApplication::activeWindow();
    if (!activa && foco)
        activa = foco->window();
    return activa && activa->objectName().toLower() == QLatin1String("frmconexion");
}

// Ctrl+Enter in an editable grid: next column (previous with Shift), wrapping round.
void MoverColumnaGrilla(QAbstractItemView *grilla, bool haciaAtras)
{
    const QModelIndex actual = grilla->currentIndex();
    if (!actual.isValid() || !grilla->model())
        return;
    const int columnas = grilla->model()->columnCount(actual.parent());
    if (columnas <= 0)
        return;
    // The row never changes. With five columns, going forward from column 4 gives 0, and going
    // back from column 0 gives 4.
    const int col = haciaAtras ? (actual.column() == 0 ? columnas - 1 : actual.column() - 1)
                               : (actual.column() + 1 >= columnas ? 0 : actual.column() + 1);
    grilla->setCurrentIndex(actual.sibling(actual.row(), col));
}

} // namespace

// ---- TAppMsg --------------------------------------------------------------------------------

TAppMsg::TAppMsg(QObject *parent)
    : QObject(parent)
{
    AppMsg = this;
    g_enterComoTab = false;
    if (qApp)
        qApp->installEventFilter(this);
}

TAppMsg::~TAppMsg()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // A newer instance may have taken over the pointer; then neither it nor the Enter-as-Tab state
    // may be reset by the older one.
    if (AppMsg == this) {
        AppMsg = nullptr;
        g_enterComoTab = false;
    }
}

bool TAppMsg::eventFilter(QObject *obj, QEvent *event)
{
    const QEvent::Type tipo = event->type();
    if (tipo == QEvent::StatusTip) {
        // The tip is only remembered for CapturaHint and HintActual; returning false lets Qt
        // deliver the event as usual.
        m_hint = static_cast<QStatusTipEvent *>(event)->tip();
        return false;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return false;
    auto *w = qobject_cast<QWidget *>(obj);
    if (!w)
        return false;
    // A key event travels from its receiver up to the parents: act once, where it starts (the
    // focused widget, or a widget outside the focus path that a key was sent to directly).
    QWidget *foco = QApplication::focusWidget();
    if (foco && w != foco && w->isAncestorOf(foco))
        return false;
    auto *ev = static_cast<QKeyEvent *>(event);
    // Enter-as-Tab goes first and consumes the keys it translates; whatever it declines is still
    // offered to the global keys.
    if (g_enterComoTab && EnterComoTab(w, ev))
        return true;
    return AppGlobalsKeys(w, ev);
}

bool TAppMsg::AppGlobalsKeys(QWidget *foco, QKeyEvent *ev)
{
    const int tecla = ev->key();
    const Qt::KeyboardModifiers mods = ev->modifiers();

    // The numeric pad's decimal key types the settings' separator.
    if ((mods & Qt::KeypadModifier) && (tecla == Qt::Key_Period || tecla == Qt::Key_Comma)
        && SeparadorDecimalAppMsg() == u',' && ev->text() != QLatin1String(",")) {
        // The replacement passes through this same filter again. Without the keypad flag, and with
        // a comma as its text, it no longer meets the condition above, which prevents endless
        // recursion. Press and release are both replaced, because the event type is copied.
        QKeyEvent coma(ev->type(), Qt::Key_Comma, mods & ~Qt::KeypadModifier, QStringLiteral(","),
            ev->isAutoRepeat(), ev->count());
        QCoreApplication::sendEvent(foco, &coma);
        return true;
    }

    const bool ctrl = SoloModificador(mods, Qt::ControlModifier);
    const bool alt = SoloModificador(mods, Qt::AltModifier);
    const bool esGlobal
        = (ctrl && (tecla == Qt::Key_F5 || tecla == Qt::Key_F6)) || (alt && tecla == Qt::Key_F10);
    if (!esGlobal || EsDialogoConexion(foco))
        return false;
    // Acting on the key press only keeps a combination from acting twice; its release is eaten.
    if (ev->type() == QEvent::KeyPress && !ev->isAutoRepeat()) {
        if (tecla == Qt::Key_F5)
            RedondearFoco(foco);
        else if (tecla == Qt::Key_F6 && g_calendario)
            g_calendario();
        else if (tecla == Qt::Key_F10 && g_acercaDe)
            g_acercaDe();
    }
    // The combination is consumed even when no action is registered for it, and also on
    // auto-repeat, so the focused widget does not see it.
    return true;
}

// Decides by the kind of the focused widget whether Enter, Up or Down moves the focus. True means
// that the key was replaced by that move, by a Tab or by an opened list, and must not reach the
// widget; false leaves it to the other handlers.
bool TAppMsg::EnterComoTab(QWidget *foco, QKeyEvent *ev)
{
    if (ev->type() != QEvent::KeyPress)
        return false;
    // Open combo lists and the message boxes answer Enter themselves.
    const QWidget *ventana = foco->window();
    if (ventana->windowType() == Qt::Popup || qobject_cast<const QMessageBox *>(ventana)
        || qobject_cast<const TFrmMensajes *>(ventana))
        return false;
    const int tecla = ev->key();
    const Qt::KeyboardModifiers mods = ev->modifiers();

    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (GrillaEditandoCelda(foco)) {
            // A cell's editor takes Tab as the grid's own: the cell is committed and the next
            // one edited. Moving the focus out of the grid would leave the value behind.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(foco, &tab);
            return true;
        }
        bool tab = false;
        if (EsEditLinea(foco) || qobject_cast<QDateTimeEdit *>(foco)) {
            tab = true;
        } else if (EsMemo(foco)) {
            // Plain Enter must remain a line break in a memo, so only Ctrl+Enter leaves it.
            tab = SoloModificador(mods, Qt::ControlModifier);
        } else if (auto *combo = qobject_cast<QComboBox *>(foco)) {
            tab = ListaCerrada(combo);
        } else if (auto *grilla = qobject_cast<QTableView *>(foco)) {
            // Enter leaves a read-only grid with or without Ctrl, but an editable one only without
            // it; with Ctrl held the current cell moves sideways instead.
            if (GrillaSoloLectura(grilla) || !(mods & Qt::ControlModifier)) {
                tab = true;
            } else {
                MoverColumnaGrilla(grilla, mods & Qt::ShiftModifier);
                return false; // the key stays Enter
            }
        } else if (qobject_cast<QAbstractButton *>(foco) || qobject_cast<QAbstractItemView *>(foco)
            || qobject_cast<QTabBar *>(foco) || qobject_cast<QTabWidget *>(foco)) {
            tab = true;
        }
        if (tab)
            PasarAlSiguiente(foco);
        return tab;
    }
    if (tecla == Qt::Key_Up) {
        if (EsEditLinea(foco) || EsMemo(foco) || EsBoton(foco)) {
            PasarAlSiguiente(foco);
            return true;
        }
        return false;
    }
    if (tecla == Qt::Key_Down) {
        if (auto *combo = qobject_cast<QComboBox *>(foco)) {
            if (ListaCerrada(combo)) {
                // An open list needs Down to move through its items, so the key is taken only to
                // open a closed one.
                combo->showPopup();
                return true;
            }
            return false;
        }
        // Tests QLineEdit rather than EsEditLinea, so in a numeric spin box Down still lowers the
        // value.
        if (qobject_cast<QLineEdit *>(foco) || EsMemo(foco) || EsBoton(foco)) {
            PasarAlSiguiente(foco);
            return true;
        }
    }
    return false;
}

void TAppMsg::CapturaHint(QStatusBar *barra)
{
    if (barra)
        barra->showMessage(m_hint);
}

// Extracts message, statement and native code according to the exception's type, logs them, then
// chooses what to show. Types that are not recognised fall back to what(), read in the local 8-bit
// encoding, with native code 0.
void TAppMsg::CapturaException(const std::exception &e)
{
    try {
        QString mensaje;
        QString sql;
        int codigo = 0;
        bool textoPropio = false;
        if (const auto *bd = dynamic_cast<const EBaseDatos *>(&e)) {
            mensaje = bd->mensaje();
            sql = bd->sql();
            codigo = bd->codigoNativo();
        } else if (const auto *dl = dynamic_cast<const platform::DatabaseError *>(&e)) {
            mensaje = dl->message();
            sql = dl->statement();
            codigo = dl->nativeCode();
        } else if (const auto *kz = dynamic_cast<const EKzExcepcion *>(&e)) {
            mensaje = kz->mensaje();
        } else if (const auto *propio = dynamic_cast<const EKzError *>(&e)) {
            // The program's own Spanish message: shown as written, accents and all.
            mensaje = propio->mensaje();
            textoPropio = true;
        } else {
            mensaje = QString::fromLocal8Bit(e.what());
        }

        // Secrets never reach the log nor the screen.
        mensaje = OcultarContrasenias(mensaje);
        QString linea = QStringLiteral("Excepción : ") + mensaje;
        if (!sql.isEmpty())
            linea += QStringLiteral(" [SQL: ") + OcultarContrasenias(sql).simplified()
                + QStringLiteral("]");
        // The log line is written before the message because showing it may end the program.
        Registrar(linea);

        TRMensajeExcepcion accion;
        // A client assertion is logged like the others but shown to nobody; the program's own
        // messages skip the translation, which would replace their text.
        if (dynamic_cast<const EAsercionCliente *>(&e))
            accion.mostrar = false;
        else if (textoPropio)
            accion.texto = mensaje;
        else
            accion = TraducirExcepcion(mensaje, codigo);
        if (accion.mostrar && kMostrarMensajes)
            MsjError(accion.texto, accion.terminar || kTerminarTrasMensaje);
    } catch (...) {
        // The handler never raises; a test's answerer that stops the "program" ends up here too.
    }
}

void TAppMsg::CapturaException(std::exception_ptr e)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so an empty one is dropped here.
    if (!e)
        return;
    try {
        // Rethrowing is the way to recover the object inside the pointer, with its dynamic type
        // intact for the casts of the other overload.
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        CapturaException(ex);
    } catch (...) {
        CapturaExceptionDesconocida();
    }
}

void TAppMsg::CapturaExceptionDesconocida()
{
    try {
        Registrar(QStringLiteral("Excepción : error desconocido"));
        if (kMostrarMensajes)
            MsjError(QStringLiteral("Error desconocido"), kTerminarTrasMensaje);
    } catch (...) { }
}

// The exception stops here: the caller learns of it only through the false result, after it has
// been logged and, if due, shown.
bool TAppMsg::Proteger(const std::function<void()> &accion)
{
    try {
        accion();
        return true;
    } catch (const std::exception &e) {
        CapturaException(e);
    } catch (...) {
        CapturaExceptionDesconocida();
    }
    return false;
}

// ---- TKzApplication -------------------------------------------------------------------------

TKzApplication::TKzApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    InstalarIdiomaSistema();
    InstalarTemaIconos();
}

bool TKzApplication::notify(QObject *receiver, QEvent *event)
{
    // Qt does not support exceptions passing through its event loop, so they must be caught around
    // each dispatch. The event then counts as not handled. With no AppMsg yet, a standard
    // exception goes to Qt's critical log instead.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (AppMsg)
            AppMsg->CapturaException(e);
        else
            qCritical("Excepción : %s", e.what());
    } catch (...) {
        if (AppMsg)
            AppMsg->CapturaExceptionDesconocida();
    }
    return false;
}

// ---- Enter-as-Tab ---------------------------------------------------------------------------

void ActivarEnterComoTab()
{
    if (AppMsg)
        g_enterComoTab = true;
}

void DesactivarEnterComoTab()
{
    if (AppMsg)
        g_enterComoTab = false;
}

bool EnterComoTabActivo()
{
    return AppMsg && g_enterComoTab;
}

// The previous state is read before the switch is changed, so guards can be nested: with the state
// on, an inner guard built with false turns it off and its destructor turns it on again.
TEnterComoTabGuard::TEnterComoTabGuard(bool activar)
    : m_previo(EnterComoTabActivo())
{
    if (activar)
        ActivarEnterComoTab();
    else
        DesactivarEnterComoTab();
}

TEnterComoTabGuard::~TEnterComoTabGuard()
{
    if (m_previo)
        ActivarEnterComoTab();
    else
        DesactivarEnterComoTab();
}

// ---- Seams ----------------------------------------------------------------------------------

std::function<void(const QString &)> FijarRegistroExcepciones(
    std::function<void(const QString &)> registrar)
{
    // The previous function is returned so that a caller can put it back later; passing an empty
    // one restores the default.
    return std::exchange(g_registrar, std::move(registrar));
}

std::function<QChar()> FijarSeparadorDecimal(std::function<QChar()> separador)
{
    return std::exchange(g_separador, std::move(separador));
}

QChar SeparadorDecimalAppMsg()
{
    return g_separador ? g_separador() : SeparadorDecimalSistema;
}

std::function<void()> FijarAccionCalendario(std::function<void()> accion)
{
    return std::exchange(g_calendario, std::move(accion));
}

std::function<void()> FijarAccionAcercaDe(std::function<void()> accion)
{
    return std::exchange(g_acercaDe, std::move(accion));
}

// ---- Helpers that forms call on themselves --------------------------------------------------

QString FormatoDecimalesEdits(int decimales)
{
    // Two decimals give "#,##0.00"; 0 and 9 are out of range and both give "#,##0.0".
    const int ceros = (decimales >= 1 && decimales <= 8) ? decimales : 1;
    return QStringLiteral("#,##0.") + QString(ceros, u'0');
}

void AplicarDecimalesEdits(QObject *raiz, quint8 decimales)
{
    if (!raiz)
        return;
    const QString formato = FormatoDecimalesEdits(decimales);
    for (QDoubleSpinBox *edit : raiz->findChildren<QDoubleSpinBox *>()) {
        edit->setProperty("formatoVisual", formato);
        // Qt rounds the value held by the spin box to the new number of decimals, so lowering it
        // can change the value and not just its display.
        edit->setDecimals(decimales);
    }
}

namespace {

// Turns typed letters into capitals without moving the cursor.
class FiltroMayusculas : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *ev = static_cast<QKeyEvent *>(event);
        const QString texto = ev->text();
        const QString mayus = MayusculasSimples(texto);
        // Also ends the recursion: the capital sent below comes back through this filter, is equal
        // to its own upper case and goes on to the edit. Pasted text and text set by code do not
        // arrive as typed letters, so they are left as they are.
        if (texto.isEmpty() || mayus == texto)
            return false;
        QKeyEvent nuevo(
            ev->type(), ev->key(), ev->modifiers(), mayus, ev->isAutoRepeat(), ev->count());
        QCoreApplication::sendEvent(obj, &nuevo);
        return true;
    }

private:
    static QString MayusculasSimples(const QString &texto) { return texto.toUpper(); }
};

} // namespace

void EditsEnMayusculas(QObject *raiz)
{
    if (!raiz)
        return;
    QList<QLineEdit *> edits = raiz->findChildren<QLineEdit *>();
    // findChildren returns descendants only, so an edit passed as the root has to be added by
    // hand.
    if (auto *propio = qobject_cast<QLineEdit *>(raiz))
        edits.prepend(propio);
    for (QLineEdit *edit : edits) {
        // The inner edits of spin boxes and date editors keep their own rules.
        if (qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
            continue;
        if (edit->property("kzMayusculas").toBool())
            continue;
        // The mark keeps a second call on the same form from installing another filter. The filter
        // is a child of its edit and is destroyed with it.
        edit->setProperty("kzMayusculas", true);
        edit->installEventFilter(new FiltroMayusculas(edit));
    }
}

void HabilitarControlesPanel(QWidget *panel, bool habilitar)
{
    if (!panel)
        return;
    // Only direct children are switched: Qt disables what lies inside them along with them, and
    // controls that were disabled individually deeper down stay so when the panel is enabled
    // again.
    for (QWidget *hijo : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        hijo->setEnabled(habilitar);
}

void HabilitarControlesGroupBox(QGroupBox *grupo, bool habilitar)
{
    HabilitarControlesPanel(grupo, habilitar);
}

void AplicarSkinFormulario(QObject *raiz, const QString &skin)
{
    if (!raiz || skin.isEmpty() || skin.toLower() == QLatin1String("devexpressdarkstyle"))
        return;
    // Panels take the colour of button faces so that they blend with the skin.
    for (QFrame *panel : raiz->findChildren<QFrame *>()) {
        // Scroll areas and labels derive from QFrame, so the search returns them too; they keep
        // their own colours.
        if (qobject_cast<QAbstractScrollArea *>(panel) || qobject_cast<QLabel *>(panel))
            continue;
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Button));
        panel->setPalette(pal);
        // Qt does not paint a child widget's window colour by itself, so without this the new
        // palette entry could remain invisible.
        panel->setAutoFillBackground(true);
    }
}

namespace {

void EnviarTecla(QEvent::Type tipo, int tecla, Qt::KeyboardModifiers mods)
{
    // The target is looked up again for each stroke, so when a press moves the focus, its release
    // goes to the newly focused widget. With neither a focused widget nor an active window the
    // stroke is dropped.
    QWidget *destino = QApplication::focusWidget();
    if (!destino)
        destino = QApplication::activeWindow();
    if (!destino)
        return;
    QKeyEvent ev(tipo, tecla, mods);
    QCoreApplication::sendEvent(destino, &ev);
}

} // namespace

void EnviarTeclaScanCode(int tecla, bool soltar)
{
    EnviarTecla(soltar ? QEvent::KeyRelease : QEvent::KeyPress, tecla, Qt::NoModifier);
}

// Presses the modifiers, strokes the key and releases the modifiers in reverse order, each event
// carrying those held at that moment. For Ctrl+Shift+F5: Ctrl down, Shift down, F5 down and up
// with both, Shift up with Ctrl still held, Ctrl up with none.
void SimularTeclaConModificadores(int tecla, Qt::KeyboardModifiers modificadores, bool extendida)
{
    struct Mod
    {
        Qt::KeyboardModifier mod;
        int tecla;
    };
    static const Mod orden[] = { { Qt::ControlModifier, Qt::Key_Control },
        { Qt::ShiftModifier, Qt::Key_Shift }, { Qt::AltModifier, Qt::Key_Alt } };
    // The extended flag marks only the main key as a keypad key, not the modifier strokes around
    // it.
    const Qt::KeyboardModifiers extra = extendida ? Qt::KeypadModifier : Qt::NoModifier;
    Qt::KeyboardModifiers activos;
    for (const Mod &m : orden) {
        if (modificadores & m.mod) {
            activos |= m.mod;
            EnviarTecla(QEvent::KeyPress, m.tecla, activos);
        }
    }
    EnviarTecla(QEvent::KeyPress, tecla, activos | extra);
    EnviarTecla(QEvent::KeyRelease, tecla, activos | extra);
    // Starts at the last index of the three-entry table above; both must change together if a
    // modifier is added.
    for (int i = 2; i >= 0; --i) {
        if (modificadores & orden[i].mod) {
            activos &= ~orden[i].mod;
            EnviarTecla(QEvent::KeyRelease, orden[i].tecla, activos);
        }
    }
}
