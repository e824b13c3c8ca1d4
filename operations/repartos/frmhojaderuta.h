#pragma once
// "Imprimir Hoja de Ruta": a lighter run that stores nothing. The invoices and delivery notes of a
// period, or picked one by one, gather in the connection's temporary table CompTMP; the user
// unticks those that do not travel and prints a sheet with one line per voucher and the total to
// collect, then the articles to load.

#include "foundation/frmdlgsalida.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

class TFrmHojaDeRuta : public TFrmDlgSalida
{
    Q_OBJECT
public:
    explicit TFrmHojaDeRuta(QWidget *owner = nullptr);

    platform::Query *MyQPrevTMP;
    platform::DataGrid *Grilla;
    QCheckBox *ChkFacturas, *ChkRemitos, *ChkImprimeTotal;
    QDateEdit *EdtDesde, *EdtHasta;
    QLineEdit *EdtObservacion, *EdtVuelto;
    QPushButton *BtnPrevisualizar, *BtnAgregar, *BtnEliminarPrev, *BtnImprimir;
    TDateTime FDesde = 0, FHasta = 0;

    void Preparar();
    // With id 0 the vouchers of the period and the ticked kinds (replacing the list), otherwise
    // that voucher; true when the list then has rows.
    bool CargarCompTMP(qint32 idComprobante);
    void Previsualizar();
    void AgregarComprobante();
    void EliminarPrevisualizacion();
    void Imprimir();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void Refrescar();
};

void ImprimirHojaDeRuta();
