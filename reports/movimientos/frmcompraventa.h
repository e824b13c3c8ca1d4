#pragma once
// "Totales Ingresos/Egresos de Artículos": per article of the chosen categories, the quantities
// bought and sold in a date range, in a grid.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"
#include "printing/reportegrilla.h"
#include "reports/movimientos/parametrosmovimientos.h"

// One grouped statement: each article's purchase and sales quantities.
TSqlGrilla SqlMovCompraVenta(const TParamMovimientos &p);

class TFrmArticulosMuestraMovCompraVenta : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosMuestraMovCompraVenta(QWidget *owner = nullptr);

    platform::Query *MyQMovs;
    platform::DataGrid *DBGrid;

    void Abrir(const TSqlGrilla &sql);
};

// Asks the dates and categories, shows the grid, asks the dates again when it closes; ends at a
// cancelled date range with the grid's last modal result.
TModalResult MostrarMovCompraVenta();
