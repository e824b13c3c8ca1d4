#pragma once
// A window of TFrmDlgBase that only shows and works on what it lists: its one button leaves it
// (BtnCancelar, with the caption given; BtnAceptar stays hidden).

#include "foundation/frmdlgbase.h"

class TFrmDlgSalida : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmDlgSalida(QWidget *owner, const QString &caption, const QString &leyendaSalir);
};
