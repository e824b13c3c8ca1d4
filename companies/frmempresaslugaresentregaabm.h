#pragma once
// "ABM Lugares de entrega": a company's delivery places, maintained and picked.

#include "companies/lugaresentrega.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QComboBox;
class QLineEdit;

class TFrmEmpresasLugaresEntregaABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmEmpresasLugaresEntregaABM(QWidget *owner);

    TREmpresa E;
    TRLugarEntrega Lugar;
    bool Editando = false;
    platform::Query *MyQLugares;
    platform::DataGrid *Grilla;
    QWidget *PnlDatos;
    QLineEdit *DBEditCodigo, *DBEditDescripcion, *DBEditDireccion, *DBEditCodPostal,
        *DBEditCalleEntre1, *DBEditCalleEntre2, *DBEditBarrio, *DBEditPiso, *DBEditUF,
        *DBEditTelefonos, *DBEditHorario, *DBEditContacto, *DBEditObservaciones;
    QComboBox *CboPais, *CboProvincia, *CboLocalidad, *CboTransporte;
    QPushButton *BtnNuevo, *BtnEdita, *BtnGrabar, *BtnElimina, *BtnGoogleMap, *BtnRetiraSucursal;

    // Opens the places (creating the fiscal-address one when there is none), standing on the
    // record's place.
    void Abrir(bool mostrarSucursal, const TREmpresa &e, const TRLugarEntrega &l);
    qint32 IdActual() const;
    void Nuevo();
    void Edita();
    bool Grabar();
    void Elimina();
    void RetiraEnSucursal();

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void HabilitarEdicion(bool habilitar);
    void MostrarFila();
    void ProvinciaElegida();
};

// QMessageBox::Yes stands for the "picked up at the branch" result (the delivery record then
// holds the branch's address); a company with id 0 gets it at once without a form.
TModalResult MostrarLugaresEntrega(bool mostrarSucursal, const TREmpresa &e, TRLugarEntrega &l);
