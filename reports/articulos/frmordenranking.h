#pragma once
// "Seleccione Orden": the order of the company ranking.

#include "foundation/frmdlgbase.h"

class QRadioButton;

class TFrmEmpresasRptCompraVentaSelecOrden : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmEmpresasRptCompraVentaSelecOrden(QWidget *owner = nullptr);

    QRadioButton *RbCodigo, *RbNombre, *RbTotVta, *RbDiferencia, *RbPorcentaje;
    // "Código", "Nombre", "TotVta", "Diferencia" or "Porcentaje".
    QString Orden() const;
};

// On OK the chosen order word goes into `orden`.
TModalResult SeleccionarOrdenRanking(QString &orden);
