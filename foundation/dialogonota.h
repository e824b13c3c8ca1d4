#pragma once
// The one way a note of many lines is shown or edited in a dialog, whichever editor the dialog
// holds (plain or rich): titled ("Nota" when no title is given), filled, made ready by the
// caller, run with Enter as a line break, and the text written back only on OK with the line
// ends it came with.

#include "foundation/appmsg.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzwindows.h"

template <class Dlg, class Editor, class Preparar>
TModalResult EjecutarDialogoNota(
    Editor *Dlg::*editor, const QString &titulo, QString &texto, Preparar &&preparar)
{
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<Dlg> dlg(nullptr);
    dlg->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Nota") : titulo);
    (dlg.get()->*editor)->setPlainText(texto);
    preparar(*dlg.get());
    AplicarColoresGradiente(dlg.get());
    const TModalResult r = dlg.Ejecutar();
    if (r == QMessageBox::Ok)
        texto = ConFinesDeLinea((dlg.get()->*editor)->toPlainText(), texto);
    return r;
}
