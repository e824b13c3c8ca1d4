#pragma once
// "Reasigna el Costo de un Producto en los Historicos": the cost stored in one article's
// sale-side voucher lines between two dates.

#include "articles/pantalla/campoherramienta.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmToolsCambiaCosto : public TFrmHerramienta
{
    Q_OBJECT
public:
    explicit TFrmToolsCambiaCosto(QWidget *owner = nullptr);

    QDateEdit *DtDesde, *DtHasta;
    TCampoArticuloHerramienta *CampoArticulo;
    QLineEdit *EdtCosto;

    bool Ejecutar() override;
};

TModalResult MostrarCambiaCosto();
