#pragma once
// "Generar Inventarios": the user picks a deposit (or none: the general stock), previews the
// articles that keep stock with their stock, stores the inventory voucher once per preview and
// prints it.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"
#include "vouchers/registroscomprobantes.h"

class TFrmInventariosABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmInventariosABM(QWidget *owner = nullptr);

    int IdDep = 0;
    TRComprobante Inv;
    // The mark of the preview's inventory, for every attempt to store it (a new one per preview).
    QString Marca;

    QLineEdit *EdtDeposito;
    QPushButton *BtnDeposito;
    QLineEdit *EdtResponsable;
    QLineEdit *EdtFiltro;
    platform::Query *MyQInventTMP;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdInventario;
    QLabel *LblSinArticulos;
    QPushButton *BtnPrevisualizar;
    QPushButton *BtnGenerar;
    QPushButton *BtnImprimir;

    void ElegirDeposito();
    void Previsualizar();
    // True when the inventory was stored and printed.
    bool Generar();
    void Imprimir();
};

// Shows the form modally; the previous Enter behaviour is put back afterwards.
TModalResult MostrarGenerarInventario();
