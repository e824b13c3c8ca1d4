#pragma once
// "Producciones disponibles": the production orders of the entity and branch in one state (or
// all), newest first; creates, opens and deletes orders.

#include "operations/frmlistaoperacion.h"

class QComboBox;

class TFrmProduccionPpal : public TFrmListaOperacion
{
    Q_OBJECT
public:
    explicit TFrmProduccionPpal(QWidget *padre = nullptr);

    platform::Query *MyQProduccion;
    QComboBox *CboEstado;

    // The list again for the state chosen in the combo, on the same order when it is still there.
    void Abrir();
    void Nuevo() override;
    void Editar() override;
    void Eliminar() override;
    qint64 IdActual() const;
};

// The list, modal; its modal result.
int MostrarProducciones();
