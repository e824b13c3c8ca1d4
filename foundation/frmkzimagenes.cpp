#include "foundation/frmkzimagenes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TFrmKzImagenes::TFrmKzImagenes(const QString &titulo, const QImage &imagen, QWidget *owner)
    : QDialog(owner)
    , Img(imagen)
{
    setObjectName(QStringLiteral("FrmKzImagenes"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Imagen") : titulo);
    LblImagen = new QLabel(this);
    LblImagen->setAlignment(Qt::AlignCenter);
    LblImagen->setPixmap(
        QPixmap::fromImage(imagen.scaled(800, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnGuardar = new QPushButton(QStringLiteral("&Guardar"), this);
    for (QPushButton *b : { BtnCancelar, BtnGuardar })
        b->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnCancelar);
    botones->addWidget(BtnGuardar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(LblImagen, 1);
    raiz->addLayout(botones);
    connect(BtnGuardar, &QPushButton::clicked, this, [this] {
        mr = 1;
        close();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] {
        mr = 2;
        close();
    });
}
