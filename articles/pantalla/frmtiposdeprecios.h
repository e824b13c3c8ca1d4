#pragma once
// "Tipo de Precios": the price-type picker. Costs are offered only to users who may see them;
// inactive types (average cost, "ask") never.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class TFrmTiposDePrecios : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmTiposDePrecios(QWidget *owner = nullptr);

    platform::Query *MyQTiposPrecios;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdTiposPrecios;

    void Abrir();
    quint8 TipoActual() const;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
};

// On OK the chosen type goes into tipo and the main data module's price-type look-up moves to it.
TModalResult SeleccionarTipoDePrecio(quint8 &tipo);
