#pragma once
// The "Ver Cta.Cte." button of a company dialog: first among its own buttons, before Aceptar and
// Cancelar, and showing the current account of the dialog's company as it is when clicked.

class QPushButton;
class QVBoxLayout;
class TFrmDlgBase;
struct TREmpresa;

// Puts `boton` first in the dialog's row of buttons, adds that row to `raiz` and shows the current
// account of `empresa` (kept by the dialog) on each click.
void PonerBotonVerCtaCte(
    TFrmDlgBase *dialogo, QVBoxLayout *raiz, QPushButton *boton, const TREmpresa &empresa);
