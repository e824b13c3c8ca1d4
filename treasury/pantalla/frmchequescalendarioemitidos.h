#pragma once
// "Cheques Emitidos a Fecha": what the firm's own cheques draw on each bank day by day for the
// days chosen in the calendar, with the horizons of 10 to 120 days, and (for users with
// reconciliation rights) the own cheques of the last 30 days not yet reconciled, by bank.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"

#include <QList>

class QAction;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFrmChequesCalendarioEmitidos : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmChequesCalendarioEmitidos(QWidget *owner = nullptr);

    static constexpr int kHorizontes[] = { 10, 15, 30, 60, 90, 120 };

    TDateTime Hoy_ = 0;
    TDateTime Desde = 0;
    TDateTime Hasta = 0;
    QAction *ActBancosConciliacion;
    QCalendarWidget *Calendario;
    QLabel *LblSeleccion;
    QList<QLineEdit *> EdHorizontes;
    QList<QPushButton *> BtnHorizontes;
    platform::Query *MyQTotales;
    platform::Query *MyQDetalle;
    platform::Query *MyQPendientes;
    platform::Query *MyQPendientesDetalle;
    platform::DataGrid *GrdTotales;
    platform::DataGrid *GrdDetalle;
    platform::DataGrid *GrdPendientes;
    platform::DataGrid *GrdPendientesDetalle;
    QWidget *PnlPendientes;
    QPushButton *BtnVerCheque;
    QPushButton *BtnVerPendientes;

    void Abrir();
    // The days shown: one day, or from the first to the last.
    void Seleccionar(TDateTime desde, TDateTime hasta);
    // A horizon's "go": the selection extends to its date.
    void IrAHorizonte(int indice);
    void AlternarPendientes();
    void VerCheque(platform::Query *q);

private:
    void AbrirDetalle();
    void AbrirPendientesDetalle();
};

TModalResult MostrarChequesCalendarioEmitidos();
