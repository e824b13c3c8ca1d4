/*
 * Defines the single shared owner pointer, empty until a form is stored.
 */
#include "foundation/frmpropietariodialogos.h"

QPointer<QWidget> FrmPropietarioDialogos;
