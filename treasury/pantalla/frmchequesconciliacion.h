#pragma once
// "Conciliación Cheques": the unreconciled own cheques of a bank in a window of payment dates;
// the user enters, cheque by cheque, the date the bank debited it, stored on acceptance.

#include "foundation/frmdlgbase.h"
#include "treasury/conciliacioncheques.h"

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

class TFrmChequesConciliacion : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmChequesConciliacion(QWidget *owner = nullptr);

    enum TColumna {
        ColNroInterno,
        ColNroCheque,
        ColFechaDeposito,
        ColEntregadoA,
        ColImporte,
        ColBanco,
        ColFechaConciliacion,
        ColConciliado,
    };

    QString CodEmpresa;
    QGroupBox *GrpNoConciliados;
    QRadioButton *RBtnHoy, *RBtnUltimos30, *RBtnDesdeFecha;
    QDateEdit *DtPckDesde;
    QLineEdit *EdtBuscar;
    QTableWidget *Grilla;
    QPushButton *BtnVerCheque;

    // The list of the window chosen.
    void Armar();
    // The cheque of a row in the maintenance form.
    void VerCheque();
    qint64 IdChequeFila(int fila) const;
    // What acceptance stores: the rows with a reconciliation date.
    QList<TConciliacionCheque> Conciliados() const;

protected:
    bool Validar() override;

private:
    bool m_llenando = false;
    int m_orden = -1; // no click yet: the first one sorts ascending
    void Ordenar(int columna);
    void Buscar();
    void Editada(int fila, int columna);
};

// Asks the bank and shows the form; 0 when no bank was chosen, else its modal result.
int MostrarChequesConciliacion();
