#pragma once
// "Consulta de Cobros y Pagos": how the collections (or payments) of a period were made up, by
// means of payment, per company or, for one company, per voucher; printed, exported, and the
// voucher of a row opened.

#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"
#include "printing/reportegrilla.h"

class QLineEdit;
class QRadioButton;

struct TFiltroCobrosPagos
{
    TDateTime Desde = 0, Hasta = 0; // no from-date: every date
    qint64 IdEmpresa = 0; // 0: every company, one row each; else one row per voucher
    bool Pagos = false;
};

// The rows: Fecha, Id_Comprobante, Comprobante, Id_Emp, CodEmpresa, Empresa and the sums
// Efectivo, Cheques, TransfBanc, Tarjeta, Otros and Total, ordered by company code.
TSqlGrilla SqlCobrosPagos(const TFiltroCobrosPagos &f);

class TFrmCobrosPagosMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCobrosPagosMuestra(QWidget *owner = nullptr);

    TFiltroCobrosPagos Filtro;
    TREmpresa E;

    QLineEdit *EdtFechas, *EdtEmpresa;
    QPushButton *BtnFechas, *BtnLimpiarFechas, *BtnEmpresa, *BtnTodasEmpresas;
    QRadioButton *RBtnCobros, *RBtnPagos;
    QPushButton *BtnConsultar, *BtnImprimir, *BtnExportar;
    platform::Query *MyQCobrosPagos;
    platform::DataGrid *cxGrdCobrosPagos;

    void PedirFechas();
    void LimpiarFechas();
    void ElegirEmpresa();
    void TodasLasEmpresas();
    void Consultar();
    void Imprimir();
    void Exportar();
    // The voucher of the current row (with a company chosen).
    void VerComprobante();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
};

void MostrarCobrosPagosMuestra();
