#pragma once
// "ABM de Zonas": the zones of the current entity, maintained or picked.

#include "foundation/listaabmcolumnas.h"

class QLineEdit;

class TFrmZonasABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmZonasABM(QWidget *owner = nullptr);

    platform::Query *MyQZonas;
    QLineEdit *DBEditCodZona;
    QLineEdit *DBEditDescZona;

    // True when a live zone of the entity has the code of the code edit.
    bool CodigoZonaExistente() const;

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    bool ValidarAlta() override;
};

// Runs the zones form; on OK the current row's id goes into idZona (0 with an empty list).
TModalResult MostrarZonas(bool modoABM, qint32 &idZona);
