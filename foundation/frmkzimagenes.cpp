/*
 * Shows a picture scaled to fit and records in mr whether the user keeps it. Both buttons end
 * through close(), which gives the same dialog result for either, so the caller must read mr;
 * closing the window by other means leaves it at 2.
 */
#include "foundation/frmkzimagenes.h"

#include "foundation/controlesform.h"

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
    // Only the label gets the scaled copy; Img keeps the full size. A 1600 x 600 picture shows as
    // 800 x 300.
    LblImagen->setPixmap(
        QPixmap::fromImage(imagen.scaled(800, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    QHBoxLayout *botones = CrearFilaBotones(this,
        { { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") },
            { BtnGuardar, "BtnGuardar", QStringLiteral("&Guardar") } },
        true);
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
