#pragma once
// The small progress window shown while files are being compressed: borderless, white, centred
// on the screen, with a turning picture and the message. It never blocks the caller.

#include <QWidget>

class QLabel;

class TFrmKzCompress : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmKzCompress(QWidget *parent = nullptr);

    // Shows the window with the message and paints it at once.
    void Mostrar(const QString &mensaje);

    QLabel *lblmensaje;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    class Animacion;
    Animacion *m_animacion;
    int m_timer = 0;
};
