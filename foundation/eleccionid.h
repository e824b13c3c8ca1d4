#pragma once
// The common end of the routines that show a pick list and hand back the id the user chose.

#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"

// Runs the list; when the user accepted it and it still exists, the id of its current row goes to
// `id` (in the caller's type), which is left as it was otherwise. The list's answer is returned.
template <class Lista, class Id>
TModalResult EjecutarEligiendoId(TDialogoTemporal<Lista> &f, Id &id)
{
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        id = Id(f->IdActual());
    return r;
}
