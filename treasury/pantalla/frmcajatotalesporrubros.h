#pragma once
// "Totales Rubros de Caja": income and expense per cash rubro between two dates; a double click
// opens the rubro's movements.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"

class QLabel;

class TFrmCajaTotalesPorRubros : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCajaTotalesPorRubros(QWidget *owner = nullptr);

    platform::Query *MyQTtlesXRubro;
    platform::DataGrid *DBGrid;
    QLabel *LblIngresos;
    QLabel *LblEgresos;
    QPushButton *BtnReporte;
    TDateTime Desde = 0, Hasta = 0;

    // The rubros with movements between the dates; the rows read.
    int Abrir(TDateTime desde, TDateTime hasta);
    void Reporte();
    void VerRubro();
};

// Asks the dates and shows the totals; the modal result (0: nothing shown).
int ImprimirCajaTotalesPorRubros();
