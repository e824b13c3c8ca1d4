#pragma once
// The customs dispatch of an import (voucher type 81): number, date, route, customs office,
// origin, broker, supplier, currency and exchange rate, on the draft's export/import row.

#include "foundation/frmdlgbase.h"
#include "foundation/importe.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TFrmFacturador;

class TFrmDatosDespacho : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDatosDespacho(QWidget *owner = nullptr);

    QLineEdit *EdtDespacho;
    QDateEdit *DtpFOficializacion;
    QComboBox *CmbVia, *CmbAduana, *CmbOrigen, *CmbDivisa, *CmbCondicionVenta, *CmbUnidad;
    QLineEdit *EdtDespachante, *EdtProveedor, *EdtCotizacion;
    QPushButton *BtnDespachante, *BtnLimpiarDespachante, *BtnProveedor, *BtnLimpiarProveedor;

    qint64 IdDespachante = 0;
    QString CUITDespachante;
    qint64 IdProveedor = 0;

    void FijarDespachante(qint64 id);
    void FijarProveedor(qint64 id);
    // The rate typed, or nullopt when it is no number.
    std::optional<TImporte> Cotizacion() const;

protected:
    bool Validar() override;

private:
    void divisaElegida();
};

// The company picker of the dialog (class 'H' brokers, 'P' suppliers): the chosen id, or 0 when
// cancelled. Tests replace it; returns the one it replaces (empty: the company browser).
using TFnElegirEmpresaDespacho = std::function<qint64(char clase)>;
TFnElegirEmpresaDespacho FijarElegirEmpresaDespacho(TFnElegirEmpresaDespacho elegir);

// The dispatch dialog on the screen's draft; a new row gets today's server date, dollars at
// their current value, FOB, unit 7, origin 310, "BUENOS AIRES" and "BARCO". OK when accepted
// (a dispatch number is required), with the row stored.
TModalResult PedirDatosDespacho(TFrmFacturador &frm);
TModalResult PedirDatosDespacho();

// The screen's "Datos de Exportación" / "Datos de Importación" button: the dispatch dialog on a
// customs dispatch (type 81), whose accepted currency and rate become the voucher's; the export
// dialog otherwise.
void JvXPBtnImpExpClick(TFrmFacturador &frm);
