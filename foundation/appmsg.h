#pragma once
// The application hook: one filter in front of every form that gives the program its global keys
// and Enter-as-Tab, and the one place where exceptions that no code handled are logged and turned
// into the fixed Spanish messages. Beside it, small helpers that forms call on themselves.

#include "foundation/errores.h"

#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>

class QGroupBox;
class QKeyEvent;
class QStatusBar;

class TAppMsg : public QObject
{
    Q_OBJECT
public:
    // Installs itself as the application's event filter; the global keys are on, Enter-as-Tab off.
    explicit TAppMsg(QObject *parent = nullptr);
    ~TAppMsg() override;

    // The application-wide exception handler: logs, then shows the fixed text (or ends the
    // program). Never throws.
    void CapturaException(const std::exception &e);
    void CapturaException(std::exception_ptr e);
    void CapturaExceptionDesconocida(); // something thrown that is not a std::exception

    // Runs `accion` and hands whatever it throws to the handler. True when it ran to the end.
    bool Proteger(const std::function<void()> &accion);

    // Shows the current hint (status tip of the widget under the mouse) in the status bar.
    void CapturaHint(QStatusBar *barra);
    QString HintActual() const { return m_hint; }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    bool AppGlobalsKeys(QWidget *foco, QKeyEvent *ev);
    bool EnterComoTab(QWidget *foco, QKeyEvent *ev);

    QString m_hint;
};

// The one instance, created while the program starts (before any form).
extern TAppMsg *AppMsg;

// QApplication whose event dispatch hands every escaped exception to AppMsg.
class TKzApplication : public QApplication
{
public:
    TKzApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Enter-as-Tab; both act only while AppMsg exists.
void ActivarEnterComoTab();
void DesactivarEnterComoTab();
bool EnterComoTabActivo();

// Keeps the Enter-as-Tab state found on entry and puts it back on leaving (form entry routines).
class TEnterComoTabGuard
{
public:
    explicit TEnterComoTabGuard(bool activar);
    ~TEnterComoTabGuard();
    TEnterComoTabGuard(const TEnterComoTabGuard &) = delete;
    TEnterComoTabGuard &operator=(const TEnterComoTabGuard &) = delete;

private:
    bool m_previo;
};

// ---- Seams set at start-up ------------------------------------------------------------------

// Each setter returns the function it replaces.
// Log writer of the handler (default: the application log).
std::function<void(const QString &)> FijarRegistroExcepciones(
    std::function<void(const QString &linea)> registrar);
// Decimal separator of the settings (default ',').
std::function<QChar()> FijarSeparadorDecimal(std::function<QChar()> separador);
QChar SeparadorDecimalAppMsg();
// Ctrl+F6 and Alt+F10 open forms of higher subsystems: they register themselves here.
std::function<void()> FijarAccionCalendario(std::function<void()> accion);
std::function<void()> FijarAccionAcercaDe(std::function<void()> accion);

// ---- Helpers that forms call on themselves --------------------------------------------------

// "#,##0." and n zeros for n from 1 to 8; one zero otherwise.
QString FormatoDecimalesEdits(int decimales);
// Every numeric edit owned by `raiz` shows n decimals.
void AplicarDecimalesEdits(QObject *raiz, quint8 decimales);
// Every single-line edit owned by `raiz` turns typed letters into capitals.
void EditsEnMayusculas(QObject *raiz);
void HabilitarControlesPanel(QWidget *panel, bool habilitar);
void HabilitarControlesGroupBox(QGroupBox *grupo, bool habilitar);
void AplicarSkinFormulario(QObject *raiz, const QString &skin);
// Synthetic key strokes sent to the focused widget.
void EnviarTeclaScanCode(int tecla, bool soltar);
void SimularTeclaConModificadores(int tecla, Qt::KeyboardModifiers modificadores, bool extendida);
