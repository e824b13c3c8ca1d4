/*
 * Picks an existing article by typed code or through the search list. Both VerificarCodigo and
 * Buscar load the result into Art and finish in MostrarElegido, which shows it and enables Accept.
 * A nonzero Art.IdArticulo means an article is loaded; Buscar and Cancelar behave differently
 * depending on it, so the record is cleared whenever a look-up fails.
 */
#include "articles/pantalla/frmarticuloscodigo.h"

#include "articles/pantalla/dialogocodigoarticulo.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmrubrosarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/editsololectura.h"
#include "foundation/teclasform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmArticulosCodigo::TFrmArticulosCodigo(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Ingrese Código Artículo"), true)
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosCodigo");
    auto *f = new QWidget(this);
    EdtCodigo = CrearEdit(this, "EdtCodigo", 20);
    EdtCodigo->installEventFilter(this);
    EdtDescripcion = CrearEditSoloLectura(this, "EdtDescripcion", 80);
    DisponerFilas(
        f, { { "Código / Código de Barras", EdtCodigo }, { "Descripción", EdtDescripcion } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(f);
    AgregarBotones(
        FilaBotones(), this, { { BtnBuscar, "BtnBuscar", QStringLiteral("&Buscar [F3]") } }, 0);
    raiz->addLayout(FilaBotones());
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    raiz->addWidget(StatusBar);
    BtnAceptar->setEnabled(false);
    // Drops every connection from the Cancel button to this dialog, so that a click runs Cancelar
    // alone and its first press can clear instead of closing. It must come before the next
    // connect, which it would otherwise remove too.
    disconnect(BtnCancelar, nullptr, this, nullptr);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmArticulosCodigo::Cancelar);
    connect(BtnBuscar, &QPushButton::clicked, this, &TFrmArticulosCodigo::Buscar);
    resize(440, 150);
}

void TFrmArticulosCodigo::VerificarCodigo()
{
    StatusBar->clear();
    const QString codigo = EdtCodigo->text().trimmed();
    if (codigo.isEmpty())
        return;
    // From 11 characters on, the extended code is searched; 10 or fewer go to the short code. The
    // row is read straight into Art, replacing what was loaded before.
    const bool existe
        = CargarArticulo(codigo.size() >= 11 ? ArtOrdXCodigoExt : ArtOrdXCodigo, codigo, Art);
    // An article in state 21 is refused like a missing one, with its own message saying it is
    // deactivated.
    if (!existe || Art.Estado == 21) {
        BtnAceptar->setEnabled(false);
        EdtDescripcion->clear();
        StatusBar->setText(QStringLiteral("El Artículo \"") + codigo
            + (existe ? QStringLiteral("\" se encuentra desactivo.")
                      : QStringLiteral("\" no existe")));
        // A refused article may already be in Art, so it is emptied to keep Buscar and Cancelar
        // from taking it as loaded.
        LimpiarRegistroArticulo(Art);
        EdtCodigo->setFocus();
        return;
    }
    MostrarElegido();
}

void TFrmArticulosCodigo::MostrarElegido()
{
    // Shows the article's short code even when it was found by a longer one, such as a
    // 13-character code.
    EdtCodigo->setText(Art.Codigo);
    EdtDescripcion->setText(Art.Descripcion);
    BtnAceptar->setEnabled(true);
    BtnAceptar->setFocus();
}

void TFrmArticulosCodigo::Buscar()
{
    QString rubros, texto;
    // With no article loaded, the categories are asked for first and cancelling that ends the
    // search. With one loaded the question is skipped and the category filter stays empty.
    if (Art.IdArticulo == 0 && SeleccionarRubros(rubros, texto) != QMessageBox::Ok)
        return;
    // The list fills a separate record, so cancelling it or returning without an article leaves
    // Art and the boxes as they were.
    TRArticulo elegido;
    if (MostrarArticulos(ArtOrdXDescripcion, 127, rubros, {}, true, true, true, elegido)
            == QMessageBox::Ok
        && elegido.IdArticulo != 0) {
        Art = elegido;
        StatusBar->clear();
        MostrarElegido();
    }
}

void TFrmArticulosCodigo::Cancelar()
{
    // A first cancel clears a loaded article; the second closes.
    if (Art.IdArticulo != 0) {
        // Emptying the record is what lets the next cancel reach reject.
        LimpiarRegistroArticulo(Art);
        BtnAceptar->setEnabled(false);
        EdtCodigo->clear();
        EdtDescripcion->clear();
        EdtCodigo->setFocus();
        return;
    }
    reject();
}

bool TFrmArticulosCodigo::TeclaDialogo(QKeyEvent *ev)
{
    // Escape is handled here so that it follows the same two steps as the Cancel button. These
    // keys are tried before the base class gets the event.
    return AtenderTecla(ev,
               { { Qt::Key_Escape, [this] { Cancelar(); } },
                   { Qt::Key_F2,
                       [this] {
                           // F2 respects the disabled button, so it cannot accept before an
                           // article has been loaded.
                           if (BtnAceptar->isEnabled())
                               Aceptar();
                       } },
                   { Qt::Key_F3, [this] { Buscar(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

bool TFrmArticulosCodigo::eventFilter(QObject *obj, QEvent *ev)
{
    return VerificarAlSalirDelCodigo(obj, ev, EdtCodigo, [this] { VerificarCodigo(); })
        || TFrmDlgBase::eventFilter(obj, ev);
}

TModalResult IngresarCodigoArticulo(const QString &titulo, TRArticulo &articulo)
{
    return EjecutarDialogoCodigoArticulo<TFrmArticulosCodigo>(
        titulo, articulo, [](TFrmArticulosCodigo &) {});
}
