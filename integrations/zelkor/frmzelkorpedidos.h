#pragma once
// "Modulo Zelkor": the order vouchers (type 6) of the checked points of sale, pending (5) or
// confirmed (8). A pending order is edited and confirmed; a confirmed one is invoiced and marked
// invoiced (7); each move asks for the random-key confirmation.

#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

#include <QDialog>

class TFrmZelkor_Pedidos : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmZelkor_Pedidos(QWidget *owner = nullptr);

    platform::Query *MyQPedidos;
    platform::DataGrid *DBGrdPedidos;
    QListWidget *ChkLstPtosVta;
    QComboBox *CmbEstados;
    QLabel *LblEstado, *LblTotal;
    QPushButton *BtnRefrescar, *BtnImprimir, *BtnDetalle, *BtnImportar, *BtnEditar, *BtnFacturar,
        *BtnPendientes, *BtnSalir;

    // The state listed: 5 "Pendientes" or 8 "Confirmados".
    int EstadoListado() const;
    void Refrescar();
    void EditarPedido();
    void FacturarPedido();
    void Imprimir();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Botones();
    qint32 IdActual() const;
    QString NroLegalActual() const;
};

int MostrarPedidosZelkor();
