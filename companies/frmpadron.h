#pragma once
// "Padron ARBA de mis Empresas" / "Padron Agip de mis Empresas": the bulk registry look-up of the
// entity's companies, shown before it is stored.

#include "companies/padrones.h"
#include "foundation/frmdlgbase.h"

class QLabel;

namespace platform {
class Connection;
class DataGrid;
class Query;
} // namespace platform

class TFrmPadron : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmPadron(QWidget *owner, const TPadronIB &padron);

    const TPadronIB &Padron;
    platform::Connection *MyCnctPadron;
    platform::Query *MyQPadronTMP;
    platform::DataGrid *Grilla;
    QLabel *StatusBar;
    QPushButton *BtnActualizar;

    // Looks the companies up with a progress window; false when there is nothing to show
    // (no server, month not published, cancelled).
    bool Buscar(TDateTime fecha);
    void ActualizarPorcentajes();
};

// The bulk synchronisation with its form; the registry connection lives for the call.
void MostrarPadron(const TPadronIB &padron, TDateTime fecha);
void MostrarPadronArba(TDateTime fecha);
void MostrarPadronAgip(TDateTime fecha);
