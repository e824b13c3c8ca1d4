#pragma once
// The two small filters that voucher and movement reports ask among their parameters: the search
// options ("Opciones de Busqueda": one company, seller or transport, points of sale, a province,
// a company class) and the movements to include ("Movimientos a Incluir": sold, bought,
// delivered, quoted, with the points of sale of the sales side). Points of sale denied to the
// user are never offered.

#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

struct TFiltroRptComprobantes
{
    TREmpresa Empresa;
    TREmpresa Vendedor;
    TREmpresa Transporte;
    QString IdsPtoVtaIN; // "3,7"; empty: every point of sale
    QChar ClaseEmpresa = u'*'; // '*': no class chosen
    qint16 CodProvincia = 0;
};

class TFrmComprobantesListadosFiltrarPor : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmComprobantesListadosFiltrarPor(QWidget *owner = nullptr);

    QCheckBox *cxChkBxPorEmpresa, *cxChkBxPorVendedor, *cxChkBxPorTransporte, *cxChkBxPorPtoVta,
        *cxChkBxPorProv, *cxChkBxPorClaseEmpresa;
    QLineEdit *cxTxtEdtEmpresa, *cxTxtEdtVendedor, *cxTxtEdtTransporte;
    QPushButton *BtnBuscarEmpresa, *BtnBuscarVendedor, *BtnBuscarTransporte;
    // The points of sale the user may use, each checkable (the check combo of the form).
    QListWidget *cxChkCboBxPtoVta;
    QComboBox *cxLkpCboBxProvincia, *cxLkpCboBxClaseEmpresa;

    TREmpresa E, V, T;

    // The record the form's state gives (after OK).
    TFiltroRptComprobantes Filtro() const;

private:
    void LlenarPuntosDeVenta();
};

// Shows the search options; the record is rewritten whatever the answer (zeroed, class '*',
// then what was checked). Ok or Cancel.
TModalResult PedirFiltroComprobantes(TFiltroRptComprobantes &filtro);

class TMovimientosAIncluir : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TMovimientosAIncluir(QWidget *owner = nullptr);

    QCheckBox *cxChkBxVendidos, *cxChkBxComprados, *cxChkBxRemitidos, *cxChkBxPresupuestados;
    QWidget *PnlPtosVtas;
    QListWidget *cxChkCboBxPtoVta;
    QCheckBox *cxChkBxTodosPtosVtas;
    int HeightOri = 200;

    // The type list, title and point-of-sale list the checks give.
    void Salidas(QString &tipos, QString &titulo, QString &ptosVta) const;

protected:
    bool Validar() override;

private:
    void Actualizar(QCheckBox *origen);
};

// Shows the movements dialog; on OK the three outputs (otherwise empty). Ok or Cancel.
TModalResult PedirMovimientosAIncluir(QString &tipos, QString &titulo, QString &ptosVta);
