#pragma once
// "ABM Lugares de entrega": a company's delivery places, maintained and picked.

#include "companies/lugaresentrega.h"
#include "foundation/frmlistaregistros.h"

class QComboBox;
class QLineEdit;

class TFrmEmpresasLugaresEntregaABM : public TFrmListaRegistrosABM
{
    Q_OBJECT
public:
    explicit TFrmEmpresasLugaresEntregaABM(QWidget *owner);

    TREmpresa E;
    TRLugarEntrega Lugar;
    platform::Query *MyQLugares;
    QWidget *PnlDatos;
    QLineEdit *DBEditCodigo, *DBEditDescripcion, *DBEditDireccion, *DBEditCodPostal,
        *DBEditCalleEntre1, *DBEditCalleEntre2, *DBEditBarrio, *DBEditPiso, *DBEditUF,
        *DBEditTelefonos, *DBEditHorario, *DBEditContacto, *DBEditObservaciones;
    QComboBox *CboPais, *CboProvincia, *CboLocalidad, *CboTransporte;
    QPushButton *BtnGoogleMap, *BtnRetiraSucursal;

    // Opens the places (creating the fiscal-address one when there is none), standing on the
    // record's place.
    void Abrir(bool mostrarSucursal, const TREmpresa &e, const TRLugarEntrega &l);
    void RetiraEnSucursal();

protected:
    void LimpiarControles() override;
    void MostrarFila() override;
    bool GuardarFila(qint32 &id) override;
    void HabilitarEdicion(bool habilitar) override;
    // The place also needs an address, and OK returns the stored row.
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void ProvinciaElegida();
};

// QMessageBox::Yes stands for the "picked up at the branch" result (the delivery record then
// holds the branch's address); a company with id 0 gets it at once without a form.
TModalResult MostrarLugaresEntrega(bool mostrarSucursal, const TREmpresa &e, TRLugarEntrega &l);
