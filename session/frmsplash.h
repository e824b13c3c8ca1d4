#pragma once
// The presentation picture shown for about five seconds after the first log-in, while the session
// is prepared and the main window is created behind it.

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

class TFrmPresentacion : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmPresentacion(QWidget *parent = nullptr);
    ~TFrmPresentacion() override;

    QLabel *ImgFondo;
    QTimer *Timer1;
    quint8 Tm = 0; // ticks so far

    void Timer1Timer();

protected:
    void showEvent(QShowEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;

private:
    bool m_cursorPuesto = false;
};

// The form while it exists; empty otherwise.
extern QPointer<TFrmPresentacion> FrmPresentacion;

// Creates and shows the form without waiting; nothing when DEBUG is on in the ini file or while
// the form is already showing.
void MostrarPresentacion();

// Processes messages with the hourglass cursor while the form is showing (the main window waits
// for it before it takes over the cursor).
void EsperarPresentacion();

// Length of one tick in ms (1,000 by default); tests shorten it. 0 or less restores the default.
// Returns the one before.
int FijarIntervaloPresentacion(int ms);
int IntervaloPresentacion();
