#pragma once
// "Actualización de Precios": the saved general price updates; new ones are prepared in the
// editor, and an update is applied, restored or deleted from here.

#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmActualPreciosABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmActualPreciosABM(QWidget *owner = nullptr);

    QTableWidget *GrdLista;
    QLabel *LblVacia;
    QPushButton *BtnNueva, *BtnElimina, *BtnAplicar, *BtnRestaurar, *BtnAceptar;
    QAction *ActActualizacionPreciosAplicar, *ActActualizacionPreciosRestaurar;

    // Lists the updates again, standing on `idAct` when it is listed.
    void Refrescar(qint64 idAct = 0);
    qint64 IdActual() const;
    void Nueva();
    void Eliminar();
    // Apply (true) or restore (false) the current update.
    void AplicarRestaurar(bool aplicar);

private:
    void moverse();
};

TModalResult MostrarActualizacionesPrecios();
