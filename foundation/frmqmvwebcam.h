#pragma once
// "Capturar Imagen": the live picture of the workstation's camera; "Capturar Imagen" takes the
// current frame and asks to keep it ("Guardar Imagen"): kept, the form closes with OK; discarded,
// the live picture comes back.

#include <QDialog>
#include <QImage>

class QPushButton;
class QWidget;

class TFrmQmvWebCam : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmQmvWebCam(QWidget *owner = nullptr);
    ~TFrmQmvWebCam() override;

    QImage ImgTMP; // the picture kept
    QWidget *pImagen; // the live picture's area
    QPushButton *BtnCapturar;

    // Connects the camera's preview; false after telling the user (the form then closes).
    bool Conectar();
    void Capturar();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void Desconectar();
    bool m_conectado = false;
};
