#pragma once
// "Movimientos de Caja": the cash rows of a date range in one currency, of one user or all, of
// the open period or every one, with their income, expense and balance; prints the listing.

#include "foundation/frmdlgbase.h"
#include "treasury/movimientoscaja.h"

#include <initializer_list>

class QComboBox;
class QGroupBox;
class QLabel;

namespace platform {
class DataGrid;
class Dataset;
class Query;
} // namespace platform

class TFrmCajaMovimientos : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmCajaMovimientos(QWidget *owner, const TFiltroMovimientosCaja &filtro);

    platform::Query *MyQCajaMovimientos;
    platform::DataGrid *DBGrid;
    QComboBox *CmbDivisa; // "Divisa de los Movimientos :"
    QComboBox *CmbUsuario; // "Filtrar por Usuario :"
    QGroupBox *GrpTotales;
    QLabel *LblIngresos;
    QLabel *LblEgresos;
    QLabel *LblSaldo;
    QPushButton *BtnReporte;

    TFiltroMovimientosCaja Filtro;

    // Reads the rows for the chosen currency and user; the rows read.
    int Refrescar();
    void Reporte();
    void VerComprobante();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// The voucher of the dataset's current row (its Id_Comprobante), when it has one.
void AbrirComprobanteDeFila(const platform::Dataset &q);
// A right-aligned label for an amount, named for tests.
QLabel *EtiquetaImporte(QWidget *padre, const char *nombre);
// Such labels as a table, in its order: where the form keeps each and its object name.
struct TEtiquetaImporte
{
    QLabel *&Destino;
    const char *Nombre;
};
void CrearEtiquetasImporte(QWidget *padre, std::initializer_list<TEtiquetaImporte> etiquetas);

// Asks the dates and whether only the open period counts, then shows the movements of that
// kind, or "Consulta sin Resultado.".
void MostrarCajaMovimientos(TReporteCaja tipo);
