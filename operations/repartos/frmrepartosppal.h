#pragma once
// "Repartos disponibles": the entity's delivery runs, newest first, filtered by driver, state and
// zone; from it the user creates, edits, deletes, prints, exports and confirms runs.

#include "foundation/frmdlgsalida.h"
#include "platform/datagridfwd.h"

class QAction;
class QComboBox;
class QLabel;

class TFrmRepartosPpal : public TFrmDlgSalida
{
    Q_OBJECT
public:
    explicit TFrmRepartosPpal(QWidget *owner = nullptr);

    platform::Query *MyQRepartos;
    platform::DataGrid *Grilla;
    QComboBox *CboRepartidor, *CboEstado, *CboZona;
    QLabel *LblZona, *LblCantidad;
    QPushButton *BtnNuevo, *BtnEdita, *BtnConfirmar, *BtnElimina, *BtnConsultar, *BtnImprimir,
        *BtnExportar;
    QAction *ActEmpresasZonasDatos;

    void Preparar();
    // The list with the choosers' filters.
    void Consultar();
    qint64 IdRepartoActual() const;

    void Nuevo();
    void Edita();
    void Confirmar();
    void Elimina();
    void Imprimir(bool exportar);

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void LlenarRepartidores();
    void AlMoverse();
};

void MostrarRepartos();
