#pragma once
// "Detalle": the lines of one stored voucher with their unit and line prices and, for orders,
// quotes and work orders, what was delivered and what is pending of each line; a user with the
// permission sets a new pending quantity. Also the multi-selection of lines the invoicing screen
// uses to copy pending lines into a new voucher.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"
#include "vouchers/registroscomprobantes.h"

class TfrmComprobanteDetalle : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TfrmComprobanteDetalle(QWidget *owner = nullptr);

    platform::Query *MyQDetalle;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGridDetalle;
    QWidget *PnlPendiente;
    QLineEdit *EdtPendiente;
    QPushButton *BtnCambiarPendiente;
    QCheckBox *ChkSelTodos;

    // Reads the voucher's lines; false, after "El Comprobante no posee Detalle.", without lines.
    bool Abrir(const TRComprobante &comp, bool seleccion, bool soloPendientes);
    // Stores the edit's pending quantity for the current line (permission 19).
    void CambiarPendiente();
    // The Id_Venta of the selected rows in order of selection, joined by commas.
    QString IdsSeleccionados() const;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void leer();
    void actualizarPanel();
    void actualizarBoton();
    // An amount of the current line; 0 without one.
    TImporte importeRenglon(const char *nombre) const;

    TRComprobante m_comp;
    bool m_seleccion = false;
    bool m_soloPendientes = false;
};

// Shows the voucher's lines (modal); nothing is returned.
void MostrarDetalleComprobante(const TRComprobante &comp);
// Lets the user choose lines (every one chosen at first); on Ok ids holds their Id_Venta in
// order of selection, separated by commas (empty when none). Cancel without lines.
TModalResult SeleccionarRenglonesPendientes(
    const QString &caption, const TRComprobante &comp, bool soloPendientes, QString &ids);
