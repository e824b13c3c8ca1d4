#pragma once
// "ABM de Marcas de Articulos": the brands of the entity, maintained or one picked.

#include "foundation/listaabmcolumnas.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmArticulosMarcasABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmArticulosMarcasABM(QWidget *owner = nullptr);

    platform::Query *MyQMarcas;
    QLineEdit *DBEdtMarca;

    void Preparar(bool modoABM, qint64 idMarca);

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
};

// On OK `idMarca` becomes the current brand.
TModalResult MostrarMarcas(bool modoABM, qint16 &idMarca);
