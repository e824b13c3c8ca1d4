#pragma once
// "Configurar Codificación": the numbering rules of the automatic codes of the current entity.

#include "foundation/listaabmcolumnas.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmCodificacionABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmCodificacionABM(QWidget *owner = nullptr);

    platform::Query *MyQCodificacion;
    QComboBox *CmbObjeto;
    QLabel *LblConjunto;
    QComboBox *CmbConjunto;
    QLineEdit *EdPrefijo;
    QLineEdit *EdCharRelleno;
    QCheckBox *ChkCompletar;
    QSpinBox *SpnProxNro;
    QSpinBox *SpnLargoTotal;

    // The kinds of object (kztables.Objetos; the kinds the system uses when it is missing).
    void CargarObjetos();

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    bool ValidarAlta() override;

private:
    void ObjetoCambiado();
};

TModalResult MostrarCodificacion();
