#pragma once
// "Muestra Comprobantes": the one list through which screens show vouchers and let the user pick
// one, several, or the company of a group of vouchers. The list reads Facturas for a list of
// ids (given, or computed once from a company, types, states and dates), with a filter row, the
// sums of Total and Saldo, and the sums of the selected rows.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"
#include "vouchers/comprobantesmuestra.h"
#include "vouchers/registroscomprobantes.h"

class TFrmComprobantesMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmComprobantesMuestra(QWidget *owner = nullptr);

    bool BuscaXFecha = false;
    bool BuscaXEmpresa = false;
    bool GroupByEmpresa = false;
    qint32 IdEmpresa = 0;
    SetOfTipoComprobante SoTipos;
    SetOfEstadoComprobante SoEstados;
    TDateTime FDesde = 0;
    TDateTime FHasta = 0;
    QString WIdsCompIn;

    platform::Query *MyQMuestraComprobantes;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdComprobantes;
    QLineEdit *EdtFiltro;
    QLabel *LblSinComprobantes;
    QWidget *PnlSelection;
    QCheckBox *ChkSelTodos;
    QLineEdit *EdtTtlSaldoSelecc;
    QLineEdit *EdtTotalSelecc;
    QPushButton *BtnImprimir;
    QPushButton *BtnDetalle;
    QPushButton *BtnRefrescar;
    QLabel *StatusBar;

    // Loads the list (opening, F5): the ids are computed once when none were given.
    void CargarLista();
    // Several rows may be chosen, with the selection panel; otherwise one.
    void SeleccionMultiple(bool multiple);
    // The grouped mode: one row per company, only code, name, count and state shown.
    void AgruparPorEmpresa();
    // The current row's voucher id (0 without rows) and company.
    qint32 IdActual() const;
    qint32 IdEmpresaActual() const;
    // The selected rows' ids in list order, joined by commas; empty when none is selected.
    QString IdsSeleccionados() const;
    TSumasSeleccion SumasSeleccion() const;
    int FilasMostradas() const;

    void Detalle();
    void Imprimir();
    void EditarActual();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void actualizarSeleccion();
    void actualizarEstado();
    void aplicarColumnas();
    QList<int> filasSeleccionadas() const;
};

// Shows the vouchers of a company (0: all) of those types and states (empty: all), asking for a
// date range first when porFechas. The voucher's id, when not 0, selects the first row shown; on
// OK the chosen voucher is loaded into it. NoButton when the date range is cancelled.
TModalResult MostrarComprobantes(const QString &titulo, bool porFechas, bool porEmpresa,
    qint32 idEmpresa, const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados,
    TRComprobante &comp);
// Several vouchers of the list; on OK ids becomes the selected ones (empty when none).
TModalResult SeleccionarComprobantesDeLista(const QString &titulo, QString &ids);
// One voucher of the list, loaded into comp on OK.
TModalResult SeleccionarComprobante(const QString &titulo, const QString &ids, TRComprobante &comp);
// One row per company; on OK ids becomes the ids of every voucher of the chosen company of those
// types and states in the date range.
TModalResult SeleccionarComprobanteFacturador(const QString &titulo, bool porFechas,
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados, QString &ids);
