#pragma once
// "Muestra Comprobantes Electrónicos no Autorizados": the electronic vouchers of the entity and
// branch that are stored but not authorised, with their count and total; authorise one or all,
// ask the agency the next number or the code of a number, open the query of authorised vouchers
// and, as supervisor, attach the code of a number the agency already authorised.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

class TFrmComprobantesFEMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmComprobantesFEMuestra(QWidget *owner = nullptr);

    platform::Query *MyQMuestraComprobantesFE;
    platform::Query *MyQReal;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdComprobantes;
    QLabel *LblSinComprobantes;
    QLabel *StatusBar;
    QPushButton *BtnAutorizar;
    QPushButton *BtnAutorizarTodos;
    QPushButton *BtnProximoNro;
    QPushButton *BtnConsultarAutorizados;
    QPushButton *BtnConsultarCAE;
    QPushButton *BtnSetNroCAE;
    QAction *ActUsaExpedicion;

    // Builds and opens the list and the total; the buttons follow.
    void Abrir();
    qint32 IdActual() const;

    void Autorizar();
    void AutorizarTodos();
    void ConsultarProximoNro();
    void ConsultarCAE();
    void SetNroYCAE();

private:
    // Steps of one authorisation after the question; false when it stopped.
    bool AutorizarUno(qint32 id, bool soloPDF);
    void ActualizarEstado();
};

TModalResult MostrarComprobantesFEMuestra();
