#pragma once
// The screens of the company reports: the last operation of each company (grid and report), the
// companies with an invalid CUIT (grid and report) and the address labels (class, category and
// order, a preview of the companies, the label sheets).

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"
#include "printing/reportegrilla.h"

#include <QHash>

class QComboBox;
class QLabel;
class QPushButton;

// A read-only grid over a query of the report's statement, with "report" on F7.
class TFrmGrillaReporte : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmGrillaReporte(QWidget *owner, const QString &caption, const QString &leyendaReporte);

    platform::Query *MyQuery;
    platform::DataGrid *DBGrid;
    QPushButton *BtnReporte;
    QLabel *LblEstado;

    // Opens the statement; false when it has no rows.
    bool Abrir(const TSqlGrilla &sql, const QList<QPair<QString, QString>> &columnas);
    // The report previewed by F7 or the button.
    std::function<TDescripcionGrilla()> Reporte;
    void MostrarReporte();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};

class TfrmEtiquetasEmpresas : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TfrmEtiquetasEmpresas(QWidget *owner = nullptr);

    QComboBox *CboClase, *CboCategoria, *CboOrden;
    QPushButton *BtnPrevisualizar, *BtnImprimir;
    platform::Query *MyQEmpresas;
    platform::DataGrid *DBGrid;

    void Previsualizar();
    // The labels of the previewed companies; before any preview, nothing is printed.
    void Imprimir();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};
