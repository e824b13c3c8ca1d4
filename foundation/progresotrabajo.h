#pragma once
// The progress of a long job (instalments, interest, the files of a batch): a caption and a
// position in a window of its own. A step only repaints the window (some twenty times a second
// at most); the event loop never runs inside a step, so nothing else starts while a voucher is
// half written. Between two units of work the job may ask whether the user cancelled: only then
// are pending events delivered, and the window, modal to the whole application, is the only one
// that takes input.

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

class TProgresoTrabajo
{
public:
    virtual ~TProgresoTrabajo();
    virtual void Iniciar(const QString &titulo, int maximo, bool cancelable);
    virtual void Paso(int posicion, const QString &texto);
    // Between units only: the user pressed "Cancelar".
    virtual bool Cancelado();
    virtual void Terminar();

private:
    std::unique_ptr<QDialog> m_ventana;
    QLabel *m_texto = nullptr;
    QProgressBar *m_barra = nullptr;
    QPushButton *m_cancelar = nullptr;
    bool m_cancelado = false;
    QElapsedTimer m_dibujado; // since the window was last drawn
    // The step not drawn yet: its caption and position reach the window when it is drawn.
    bool m_pendiente = false;
    int m_posicionPendiente = 0;
    QString m_textoPendiente;
    void dibujar();
};

// The job's own window when the caller gives none.
class TProgresoElegido
{
public:
    explicit TProgresoElegido(TProgresoTrabajo *dado)
        : m_p(dado ? dado : &m_propio)
    { }
    TProgresoTrabajo *operator->() const { return m_p; }

private:
    TProgresoTrabajo m_propio;
    TProgresoTrabajo *m_p;
};
