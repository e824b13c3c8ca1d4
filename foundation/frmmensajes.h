#pragma once
// The system's own message form, for the four uses the standard dialogs cannot serve: the box
// that answers by itself after a count-down, the confirmation given only by a randomly drawn
// function key, and the non-modal wait box.

#include "foundation/mensajes.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class TFrmMensajes : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMensajes(QWidget *parent = nullptr);

    TMsj TMensaje = TMsj::MsjEspera;
    quint8 Espera = 0; // seconds left
    quint16 RndKey = 0; // virtual-key code of the confirming function key (F1 = 112 .. F12 = 123)

    QWidget *pnlGral;
    QLabel *lblmensaje;
    QLabel *ImageError;
    QLabel *ImageInfo;
    QLabel *ImageConfirm;
    QLabel *ImageCritical;
    QLabel *ImgWorking;
    QLabel *ImgMail;
    QLabel *LblConfirRnd;
    QPushButton *BtnMsjEspera;
    QTimer *Timer;

    // The Qt key of a virtual-key code F1..F12 (0 for any other code).
    static int TeclaQt(quint16 codigoVirtual);

public slots:
    // The form only answers through its button, the count-down or the confirming keys.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void TimerTimer();
    void BtnMsjEsperaClick();
};

// The one message form while it is shown (nullptr otherwise).
extern TFrmMensajes *FrmMensajes;
