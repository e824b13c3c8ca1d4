#pragma once
// "ABM de Planes con Tarjetas de Credito": per card, the instalment plans of the current entity
// and branch (number of instalments, interest). A new plan takes the card's highest live number
// plus one; an edited plan keeps its number; a deleted one stays marked (state 22).

#include "platform/datagridfwd.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

class TFrmTarjetasPlanesABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmTarjetasPlanesABM(QWidget *owner = nullptr);

    platform::Query *MyQTarjetas;
    platform::Query *MyQPlanes;
    platform::DataGrid *GrdTarjetas;
    platform::DataGrid *GrdPlanes;
    QPushButton *BtnNuevo;
    QPushButton *BtnEdita;
    QPushButton *BtnElimina;
    QPushButton *BtnSalir;
    QWidget *PnlEdicion;
    QSpinBox *EdCuotas;
    QLineEdit *EdInteres;
    QPushButton *BtnOk;
    QPushButton *BtnCancela;

    void Abrir();
    void Nuevo();
    void Edita();
    void Elimina();
    // The edit panel's OK: stores the plan; false when the interest is not a number.
    bool GrabarPlan();
    void CancelarPlan();
    qint64 IdTarjetaActual() const;

private:
    void AbrirPlanes();
    void Botones();
    qint64 m_idPlanEditado = -1; // -1: panel closed; 0: a new plan
};

void MostrarTarjetasPlanesABM();
