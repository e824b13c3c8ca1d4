#pragma once
// A projected current account: rows that are not stored (the debt with its simulated interest, a
// refinancing), with their total, to accept or cancel before anything is written.

#include "operations/proyectos/cobrosproyecto.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TFrmProyeccionCtaCte : public QDialog
{
    Q_OBJECT
public:
    TFrmProyeccionCtaCte(
        const QString &titulo, const std::vector<TFilaProyeccion> &filas, QWidget *padre = nullptr);

    QTableWidget *Grilla;
    QLabel *LblTotal;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
};

// Shows the rows modally; true on OK.
bool MostrarProyeccionCtaCte(const QString &titulo, const std::vector<TFilaProyeccion> &filas);
