#pragma once
// "Chequeras Bancos": the checkbooks of the entity's bank accounts (new, edit with the range
// capped, delete while no live cheque comes from it) and the numbers of one, free or used, from
// which a free number is annulled by hand or a used one opened in the maintenance.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QGroupBox;
class QPushButton;

class TFrmChequeraABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmChequeraABM(QWidget *owner = nullptr);

    platform::Query *MyQChequeras;
    platform::Query *MyQNumeros;
    platform::DataGrid *GrdChequeras;
    platform::DataGrid *GrdNumeros;
    QGroupBox *GrpCheques;
    QPushButton *BtnNueva, *BtnEditar, *BtnEliminar, *BtnConsultar;
    QPushButton *BtnAnular, *BtnVerCheque;

    void Abrir();
    void Nueva();
    void Editar();
    void Eliminar();
    void Consultar();
    void AnularNumero();
    void VerCheque();
    qint32 IdChequeraActual() const;

private:
    // The bank and the three numbers asked; false when a prompt is cancelled.
    bool Pedir(qint64 idBanco, qint32 nro, qint64 desde, qint64 hasta, bool nueva);
    void Movida();
};

// The modal result; idChequera receives the checkbook current when it closed.
TModalResult MostrarChequeraABM(qint32 &idChequera);
