#pragma once
// "Imagen": a picture the user keeps ("&Guardar") or discards ("&Cancelar").

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

class TFrmKzImagenes : public QDialog
{
    Q_OBJECT
public:
    TFrmKzImagenes(const QString &titulo, const QImage &imagen, QWidget *owner = nullptr);

    QImage Img;
    quint8 mr = 2; // 1 "&Guardar", 2 "&Cancelar" (also closing the window)
    QLabel *LblImagen;
    QPushButton *BtnCancelar, *BtnGuardar;
};
