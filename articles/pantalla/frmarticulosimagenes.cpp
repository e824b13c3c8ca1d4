/*
 * Shows an article's pictures one by one in a window that leaves the caller running.
 * MostrarImagenesArticulo builds the viewer, and Cargar runs the query and displays the current
 * picture; without pictures the viewer is deleted unseen. The two arrow buttons move the dataset's
 * cursor and call Mostrar, which redraws from the current row. g_visor remembers the open viewer
 * so that there is one at a time.
 */
#include "articles/pantalla/frmarticulosimagenes.h"

#include "articles/articulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A QPointer turns null when its object is destroyed, so closing the viewer is enough to let the
// next one open.
QPointer<TFrmArticulosImagenesMuestra> g_visor;
}

TFrmArticulosImagenesMuestra::TFrmArticulosImagenesMuestra(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosImagenesMuestra");
    // The window is shown without exec and the caller keeps no hold on it, so closing has to free
    // it; that also resets g_visor.
    setAttribute(Qt::WA_DeleteOnClose);
    MyQImagenes = CrearConsultaDtMod(this, "MyQImagenes");
    ImgArticulo = new QLabel(this);
    ImgArticulo->setAlignment(Qt::AlignCenter);
    ImgArticulo->setMinimumSize(320, 240);
    raiz->addWidget(ImgArticulo, 1);
    auto *botones = new QHBoxLayout;
    BtnAnterior = CrearBoton(this, "BtnAnterior", QStringLiteral("<"));
    BtnSiguiente = CrearBoton(this, "BtnSiguiente", QStringLiteral(">"));
    BtnSalir = CrearBoton(this, "BtnSalir", QStringLiteral("Salir"));
    botones->addWidget(BtnAnterior);
    botones->addWidget(BtnSiguiente);
    botones->addStretch(1);
    botones->addWidget(BtnSalir);
    raiz->addLayout(botones);
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    raiz->addWidget(StatusBar);
    connect(BtnAnterior, &QPushButton::clicked, this, [this] {
        MyQImagenes->prior();
        Mostrar();
    });
    connect(BtnSiguiente, &QPushButton::clicked, this, [this] {
        MyQImagenes->next();
        Mostrar();
    });
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::close);
}

bool TFrmArticulosImagenesMuestra::Cargar(qint64 idArticulo)
{
    TRArticulo a;
    // The article is loaded for the window title; the pictures are looked up by the id received.
    CargarArticulo(ArtOrdXId, idArticulo, a);
    setWindowTitle(
        QStringLiteral("Imagenes de Artículo ") + a.Codigo + QStringLiteral(" - ") + a.Descripcion);
    MyQImagenes->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM Articulos_Imagenes"),
        QStringLiteral("WHERE (Id_Articulo = :IdArt)") });
    MyQImagenes->paramByName(QStringLiteral("IdArt")).setAsInteger(idArticulo);
    MyQImagenes->open();
    Mostrar();
    return !MyQImagenes->isEmpty();
}

void TFrmArticulosImagenesMuestra::Mostrar()
{
    if (MyQImagenes->isEmpty())
        return;
    QPixmap imagen;
    // Data that cannot be decoded leaves the new pixmap null, so the label goes blank and does not
    // keep the previous picture.
    imagen.loadFromData(MyQImagenes->fieldByName(QStringLiteral("Imagen")).asBytes());
    ImgArticulo->setPixmap(imagen);
    StatusBar->setText(QStringLiteral("Imagen %1 de %2")
                           .arg(MyQImagenes->recNo())
                           .arg(MyQImagenes->recordCount()));
}

void TFrmArticulosImagenesMuestra::keyPressEvent(QKeyEvent *ev)
{
    // The keys go through the buttons, so both ways of moving share the same code.
    if (ev->key() == Qt::Key_PageUp)
        BtnAnterior->click();
    else if (ev->key() == Qt::Key_PageDown)
        BtnSiguiente->click();
    else
        QDialog::keyPressEvent(ev);
}

void MostrarImagenesArticulo(qint64 idArticulo)
{
    // A request made while a viewer is open is dropped, even for a different article.
    if (idArticulo == 0 || g_visor)
        return;
    auto *f = new TFrmArticulosImagenesMuestra(PropietarioDialogo());
    if (!f->Cargar(idArticulo)) {
        // Deleted by hand because a window that was never shown is not closed either, and deletion
        // on close would not come.
        delete f;
        MsjInformacion(QStringLiteral("Artículo sin Images"));
        return;
    }
    g_visor = f;
    f->show();
}
