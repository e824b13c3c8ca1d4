#pragma once
// "Muestra Movimientos de": the voucher lines of one article in a period, with quantities in and
// out, the running balance, costs and prices and their averages.

#include "articles/articulos.h"
#include "articles/stock/movimientosarticulo.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

class TFrmArticulosMuestraMovDeArticulo : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosMuestraMovDeArticulo(QWidget *owner = nullptr);

    TTotalesMovimientos Totales;
    platform::Query *MyQMovs;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdMovs;
    QLabel *LblIngresos;
    QLabel *LblEgresos;
    QLabel *LblDiferencia;
    QLabel *LblTotalCosto;
    QLabel *LblTotalPrecio;
    QLabel *LblPromedioCosto;
    QLabel *LblPromedioPrecio;
    QPushButton *BtnExportar;

    // Builds and shows the movements of the filter.
    void Mostrar(const TFiltroMovimientosArticulo &filtro);
};

// Asks a period and shows the movements, again and again until the period is cancelled.
void MostrarMovimientosArticulo(const TRArticulo &articulo);
// One period, the lines of the article with one company (as supplier for a purchase).
void MostrarMovArticuloDeEmpresa(
    bool esCompra, int tipoComprobante, qint64 idArticulo, qint64 idEmpresa);
