/*
 * Reduces the base dialog to one visible button, the cancelling one, with the caption given.
 */
#include "foundation/frmdlgsalida.h"

#include <QPushButton>

TFrmDlgSalida::TFrmDlgSalida(QWidget *owner, const QString &caption, const QString &leyendaSalir)
    : TFrmDlgBase(owner, caption, false, leyendaSalir)
{
    BtnAceptar->hide();
    BtnCancelar->setText(leyendaSalir);
}
