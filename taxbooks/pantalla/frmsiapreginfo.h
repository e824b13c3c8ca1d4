#pragma once
// "Regimen de Información de Ventas y Compras RG 3685": the month's purchase or sales vouchers
// turned into the regime's files, each voucher listed with "OK" or its refusal, and the result
// report saved as PDF beside the files.

#include "foundation/frmdlgbase.h"
#include "taxbooks/siap/rg3685.h"

#include <QAbstractTableModel>
#include <QDate>

class QCheckBox;
class QComboBox;
class QTableView;
class QWidget;
class TSelectorPtosVta;

// The result rows behind the screen's grid.
class TModeloResultadoRG3685 : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Asignar(std::vector<TResultadoRG3685> filas);
    const std::vector<TResultadoRG3685> &Filas() const { return m_filas; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    std::vector<TResultadoRG3685> m_filas;
};

class TFrmSiapRegInfoComprasVentas : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmSiapRegInfoComprasVentas(QWidget *owner = nullptr);
    ~TFrmSiapRegInfoComprasVentas() override;

    QComboBox *CmbxMes;
    QComboBox *CmbxAno;
    QComboBox *CmbxRegistros; // "Compras" / "Ventas"
    QComboBox *CmbxSecuencia;
    TSelectorPtosVta *PtosVta;
    QCheckBox *ChkTomarCuitMaestro;
    QCheckBox *ChkDebug;
    QWidget *PnlOculto;
    QCheckBox *ChkSinMovimiento;
    QCheckBox *ChkProrratear;
    QComboBox *CmbxCreditoFiscal; // "Global" / "Por Comprobante"
    QPushButton *BtnExportar;
    QTableView *GrdResultado;
    TModeloResultadoRG3685 *Resultado;

    QDate FDesde, FHasta;
    QString IdsINVentasOK, IdsINVentasError, IdsINComprasOK, IdsINComprasError;
    // The PDF of the last export's report.
    QString UltimoPdf;

    // Recomputes the period from the choosers; false when the year is not a number.
    bool FijarPeriodo();
    // "&Exportar ": true when the files were written.
    bool Exportar();
};

void MostrarSiapRegInfoComprasVentas();
