#pragma once
// The form that owns the small input dialogs while it is open. The invoicing screen stores itself
// here so that the dialogs it opens stay with it; empty, the dialogs are created without owner.
// The pointer empties itself when that form is destroyed, so it never dangles.

#include <QPointer>
#include <QWidget>

extern QPointer<QWidget> FrmPropietarioDialogos;
