#pragma once
// "Tarjetas ABM": the credit and debit cards accepted, shared by every entity, with the bank
// account (a company of class 'B') their payments are credited to. A card a cash row or a live
// plan names is not deleted; every delete asks first.

#include "foundation/listaabmcolumnas.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TFrmTarjetasABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmTarjetasABM(QWidget *owner = nullptr);

    platform::Query *MyQTarjetas;
    QLineEdit *DBEditCodigo;
    QLineEdit *DBEditNombre;
    QComboBox *CmbClase;
    QCheckBox *DBChkActivo;
    QComboBox *CmbBcoAcred;

    void Abrir();

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    bool PuedeEliminar() override;
};

// The modal result.
TModalResult MostrarTarjetasABM();
