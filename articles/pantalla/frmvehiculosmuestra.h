#pragma once
// "Muestra de Vehiculos": the vehicle units, searched by engine, chassis, plate or holder, of one
// article or all, of some states or all; picks one or several units; registers units one by
// one or in bulk.

#include "articles/vehiculos.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmVehiculosMuestra : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmVehiculosMuestra(QWidget *owner = nullptr);

    qint64 IdArt = 0;
    SetOfByte SoEstados;
    QString WhereIdIN;
    qint64 IdVehiculo = 0; // one-shot limit of the next listing

    QLineEdit *EdMotor, *EdChasis, *EdPatente, *EdTitular, *EdArticulo;
    QComboBox *CboEstado;
    QCheckBox *ChkTodos;
    QTableWidget *Grilla;
    QLabel *LblEstado;
    QPushButton *BtnArticulo, *BtnLimpiarArticulo, *BtnAceptar, *BtnCancelar, *BtnAlta,
        *BtnAltaMasiva, *BtnEditar;

    // Lists for a search field; the rows listed.
    int Listar(TBusquedaVehiculo campo = TBusquedaVehiculo::Motor);
    qint64 IdActual() const;
    // The selected units' ids in the order of the selection ("9,5").
    QString IdsSeleccionados() const;
    void AltaMasiva();
    void AltaVehiculo();
    void EditarVehiculo();
    void CeldaDobleClic(int fila, int columna);
    void MostrarArticulo(); // the article's code and description, or nothing

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void FilaCambiada();
};

// 1 accepted (with selected rows whereIdIN takes their ids), 2 cancelled.
int MostrarVehiculos(const QString &caption, bool muestraAlta, qint64 idArt,
    const SetOfByte &soEstados, QString &whereIdIN);
