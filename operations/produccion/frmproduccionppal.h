#pragma once
// "Producciones disponibles": the production orders of the entity and branch in one state (or
// all), newest first; creates, opens and deletes orders.

#include <QDialog>

class QComboBox;
class QPushButton;
class QStatusBar;
namespace platform {
class DataGrid;
class Query;
} // namespace platform

class TFrmProduccionPpal : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProduccionPpal(QWidget *padre = nullptr);

    platform::Query *MyQProduccion;
    platform::DataGrid *DBGrid;
    QComboBox *CboEstado;
    QPushButton *BtnNuevo, *BtnEdita, *BtnElimina, *BtnSalir;
    QStatusBar *Estado;

    // The list again for the state chosen in the combo, on the same order when it is still there.
    void Abrir();
    void Nuevo();
    void Editar();
    void Eliminar();
    qint64 IdActual() const;

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void filaMovida();
};

// The list, modal; its modal result.
int MostrarProducciones();
