#pragma once
// "Movimientos de Rubro": the withdrawals and contributions of one cash rubro between two dates,
// with their income and expense in the branch's currency and in its foreign cash currency.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"

class QLabel;

class TFrmCajaGastosDeRubro : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCajaGastosDeRubro(QWidget *owner = nullptr);

    platform::Query *MyQGastosXRubro;
    platform::DataGrid *DBGrid;
    QLabel *LblIngresoLocal, *LblEgresoLocal, *LblIngresoExt, *LblEgresoExt;
    QPushButton *BtnReporte;

    // Reads the rubro's rows. conAnulados: the annulled rows too, and totals over every row (the
    // totals by rubro's drill-down); else the totals split by currency. The rows read.
    int Abrir(qint32 codigo, TDateTime desde, TDateTime hasta, bool conAnulados);
    void Reporte();
    void VerComprobante();
};

// Picks a rubro, asks the dates and shows its movements; the modal result (0: nothing shown).
int ImprimirCajaGastosDeRubro();
// The movements of the rubro code between the dates, annulled ones included; the modal result
// (0: nothing shown).
int MostrarMovimientosRubro(qint32 codigo, TDateTime desde, TDateTime hasta);
