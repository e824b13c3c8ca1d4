#pragma once
// What the two small dialogs that take an article code share ("Ingrese Código Artículo" and the
// quick new article): the code is checked when the user leaves its edit, and the dialog runs modal
// and hands its article back.

#include "articles/articulos.h"
#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/frmdlgbase.h"

#include <QLineEdit>
#include <QMessageBox>
#include <functional>

class QEvent;
class QObject;

// A key press of Return, Enter or Tab on `codigo` is the moment to check the code typed: runs
// `verificar` and takes the key (true); false for any other event.
bool VerificarAlSalirDelCodigo(const QObject *obj, const QEvent *ev, const QObject *codigo,
    const std::function<void()> &verificar);

// Runs the dialog D (its `Art` holds the article, its `EdtCodigo` takes the first focus) with
// Enter as Tab, the article forms' set-up and `titulo` when one is given; `preparar(dialogo)` runs
// before it shows. On OK the caller's record holds the dialog's article; otherwise it is left as
// it was.
template <class D, class P>
TModalResult EjecutarDialogoCodigoArticulo(
    const QString &titulo, TRArticulo &articulo, P &&preparar)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<D> f(PropietarioDialogo());
    PrepararFormArticulos(f.get());
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    preparar(*f.get());
    f->EdtCodigo->setFocus();
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        articulo = f->Art;
    return r;
}
