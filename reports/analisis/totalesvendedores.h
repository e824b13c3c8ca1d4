#pragma once
// The totals of a period per seller (the sales lines' amounts and commissions, for chosen
// categories) or per collector (the collections and their commissions), one row each in amount
// order: a grid screen with the totals and a help text on the commission base, or the report
// directly.

#include "foundation/frmdlgbase.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"
#include "printing/reportegrilla.h"

class QLabel;
class QPushButton;

class TFrmComprobantesCobradoresTotales : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmComprobantesCobradoresTotales(bool vendedores, const QString &titulo, QWidget *owner);

    platform::Query *MyQTotales;
    platform::DataGrid *cxGrdTotales;
    QLabel *LblTotalBase, *LblTotalComision, *LblDivSis;
    QPushButton *BtnReporte, *BtnAyuda;

    QString MsjAyuda;
    TImporte TotalBase, TotalComi;
    // The listing the report button previews (the same statement as the grid's).
    TDescripcionGrilla Reporte;

    // Opens the grid's query and sums its rows; false when it has none.
    bool Abrir(const TSqlGrilla &sql);
    void MostrarReporte();
    void Ayuda();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// The statement and the report of one mode (categories: the sellers' comma list and its text).
TSqlGrilla SqlTotalesVendedoresCobradores(
    bool vendedores, TDateTime desde, TDateTime hasta, const QString &rubros);
TDescripcionGrilla DescripcionTotalesVendedoresCobradores(bool vendedores, TDateTime desde,
    TDateTime hasta, const QString &rubros, const QString &textoRubros);
// The help text of the mode.
QString AyudaTotalesVendedoresCobradores(bool vendedores);

// Report only: the preview, 0. Otherwise the screen's modal result (0 when a dialog was
// cancelled or nothing was found).
int MostrarTotalesVendedoresCobradores(bool vendedores, bool soloReporte);
