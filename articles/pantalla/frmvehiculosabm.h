#pragma once
// "Nuevo Vehiculo": registers a new unit of an article or edits one.

#include "articles/vehiculos.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmVehiculosABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmVehiculosABM(QWidget *owner = nullptr);

    quint8 Modo = 3; // 3 new unit, 2 edit
    TRVehiculo V;

    QLineEdit *EdNroChasis, *EdNroMotor, *EdPatente, *EdDespacho;
    QComboBox *CboColor;
    QPlainTextEdit *MemObservacion;
    QPushButton *BtnGuardar, *BtnSalir;

    void Cargar(); // shows V
    bool Guardar(); // "&Guardar [F2]"

protected:
    void keyPressEvent(QKeyEvent *ev) override;
};

// 1 saved (a new unit's id goes into idVehiculo), 2 left without saving.
int MostrarVehiculoABM(const QString &caption, quint8 modo, qint64 idArticulo, qint64 &idVehiculo);
