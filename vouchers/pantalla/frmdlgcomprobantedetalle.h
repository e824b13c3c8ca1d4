#pragma once
// The dialog that edits one voucher line: the article by code (extended code past ten
// characters) or from the article browser, a description, and quantity, unit price and total
// kept consistent at the branch's price decimals, with the line's taxed net and VAT.

#include "articles/articulos.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "vouchers/registroscomprobantes.h"

class TEditImporte;

class TFrmDlgComprobanteDetalle : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgComprobanteDetalle(QWidget *owner = nullptr);

    QLineEdit *EdtCodigo; // "Código", upper case
    QPushButton *BtnBuscar; // "...": the article browser
    QLineEdit *EdtDescripcion; // "Descripción"
    TEditImporte *EdtCantidad; // "Cantidad"
    TEditImporte *EdtPrecio; // "P.Unitario"
    TEditImporte *EdtTotal; // "Total"
    QStatusBar *StatusBar; // article messages

    TRCompDetalle CDet; // working copy; its NetoGravado and ImporteIVA are recomputed here
    TRArticulo Art; // all zero while no article is chosen
    QString CodOri; // the code last accepted
    bool Modifico = false; // an amount or the article changed since the last recomputation
    quint8 TipoPrecio = 0;

    void Cargar(quint8 tipoPrecio, const TRCompDetalle &detalle);
    // Writes back the article, description, quantity, price, taxed net and VAT.
    void Leer(TRCompDetalle &detalle) const;
    // Leaving the code edit: looks the article up when the code changed.
    void SalirCodigo();
    void BuscarArticulo();

protected:
    bool Validar() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void ArticuloInvalido(const QString &motivo);
    // Leaving one of the three number edits: the other amounts follow it.
    void Recalcular(const TEditImporte *dejado);

    QString m_descripcionAceptada; // what a wrong code emptied
};

// Shows the dialog on the line; true when accepted, the line then holding the dialog's values
// (Id_TasaIva and PorcIVA are the caller's). An empty caption keeps "Número Comprobante". The
// price type proposes the unit price of a chosen article (0: none, the price is 0).
bool EditarRenglonComprobante(const QString &titulo, quint8 tipoPrecio, TRCompDetalle &detalle);
