#pragma once
// What every small input dialog shares: the buttons "&Aceptar [F2]" and "&Cancelar", F2 to accept
// and Esc to cancel from any field, an optional check before accepting, the tool-window look and
// where the dialog appears. The entry routines return the modal result as a standard button.

#include "foundation/mensajes.h"

#include <QDialog>
#include <QPointer>
#include <utility>

namespace platform {
class GradientPanel;
}

class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

class TFrmDlgBase : public QDialog
{
    Q_OBJECT
public:
    enum class TPosicion { Pantalla, Principal };

    TFrmDlgBase(QWidget *owner, const QString &caption, bool ventanaHerramienta,
        const QString &leyendaAceptar = QStringLiteral("&Aceptar [F2]"));

    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
    // The background; the routines that apply the theme colours paint it with them.
    platform::GradientPanel *JvGradient;

    // The buttons sit on the right of this row; forms put it at the bottom of their layout.
    QHBoxLayout *FilaBotones() const { return m_botones; }

    // Accepts when Validar() allows it. Called by the button, F2 and (where the form says so)
    // Enter.
    void Aceptar();

    // The modal result of the last run as the system's modal result (Ok or Cancel).
    TModalResult ResultadoModal() const;

protected:
    // Checks the values before the dialog closes with OK; it shows its own message on refusal.
    virtual bool Validar() { return true; }
    // Keys of the dialog's own; true when handled. The base handles F2, Esc and Enter-accepts.
    virtual bool TeclaDialogo(QKeyEvent *ev);

    void setEnterAcepta(bool acepta) { m_enterAcepta = acepta; }
    void setPosicion(TPosicion posicion) { m_posicion = posicion; }
    // Raises the window and gives it the keyboard.
    void TraerAlFrente();

    void showEvent(QShowEvent *ev) override;
    void resizeEvent(QResizeEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QHBoxLayout *m_botones;
    bool m_enterAcepta = false;
    TPosicion m_posicion = TPosicion::Pantalla;
};

// The owner for dialogs created "owned": the shared owner form when one is set, else none.
QWidget *PropietarioDialogo();

// The form of one call of an entry routine: created by the routine, freed when it returns. The
// pointer is guarded: a dialog that went away with its owner while open answers Cancel.
template <class T> class TDialogoTemporal
{
public:
    template <class... A>
    explicit TDialogoTemporal(A &&...args)
        : m_dlg(new T(std::forward<A>(args)...))
    { }
    ~TDialogoTemporal() { delete m_dlg.data(); }
    TDialogoTemporal(const TDialogoTemporal &) = delete;
    TDialogoTemporal &operator=(const TDialogoTemporal &) = delete;

    T *operator->() const { return m_dlg.data(); }
    T *get() const { return m_dlg.data(); }

    TModalResult Ejecutar()
    {
        if (!m_dlg)
            return QMessageBox::Cancel;
        const int r = m_dlg->exec();
        return m_dlg && r == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
    }

private:
    QPointer<T> m_dlg;
};

// The text of a multi-line editor with the line ends of the text it was given: CR LF when the
// original used them, so that a note read and accepted unchanged comes back the same.
QString ConFinesDeLinea(const QString &editado, const QString &original);
