#pragma once
// "ABM DE Talenarios": the booklets received for each point of sale that prints on pre-printed
// forms and each voucher type, how many numbers each has left, and the check of a booklet number
// by number against the stored vouchers, with its printable report.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

class TFrmTalonariosPpal : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmTalonariosPpal(QWidget *owner = nullptr);

    platform::Query *MyQPtosVtas;
    platform::Query *MyQTipos;
    platform::Query *MyQTalonarios;
    platform::Query *MyQTalComps;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdPtosVtas;
    platform::DataGrid *cxGrdTalonarios;
    platform::DataGrid *cxGrdComprobantes;
    QComboBox *CmbTipo;
    QPushButton *BtnRefrescar;
    QGroupBox *GrpTalonarios;
    QLabel *LblSinTalonarios;
    QPushButton *BtnObservacion;
    QPushButton *BtnNuevo;
    QPushButton *BtnConsultar;
    QPushButton *BtnElimina;
    QGroupBox *GrpComprobantes;
    QPushButton *BtnImprimirInforme;

    // Reads the points of sale and the types.
    void Configurar();
    quint8 TipoActual() const;
    qint32 IdPtoVtaActual() const;
    QString NroPtoVtaActual() const;
    qint64 IdTalonarioActual() const;

    void CambiarTipo(int indice);
    void Refrescar();
    void Nuevo();
    void Elimina();
    void Observacion();
    void ConsultarComprobantes();
    void ImprimirInforme();
    void AbrirComprobanteActual();

private:
    void leerTalonarios();
    void ptoVtaMovido();
    void talonarioMovido();
    void ocultarComprobantes();
    void escribirCaption();
    void fijarAncho(int ancho);
    QString nombreTipo() const;
};

// Creates the screen, sets it up, shows it modally and frees it.
void MostrarTalonarios();
