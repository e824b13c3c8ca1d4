#pragma once
// "Muestra de Articulos": the article browser. Searches by code (a prefix; the extended code
// from 11 characters on) or by description (a substring), the typed text bound, never pasted;
// limited by category list, article types, sale/purchase use and state. One article is picked,
// or several in multiple selection.

#include "articles/articulos.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

using TSOBTiposArticulos = SetOfByte;

class TFrmArticulosMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosMuestra(QWidget *owner = nullptr);
    ~TFrmArticulosMuestra() override;

    TArticulosOrdenadosX ArtOrdX = ArtOrdXDescripcion;
    quint8 TipoPrecio = 2;
    QString RubrosIN;
    TSOBTiposArticulos SoBTipoArticulos;
    bool EsParaVenta = true;
    bool EsParaCompra = true;
    bool SoloActivos = true;
    bool MultiSel = false;
    QString SqlOri;

    QLineEdit *EdtCodigo;
    QLineEdit *EdtDescripcion;
    QRadioButton *RdBtnActivos;
    QRadioButton *RdBtnDesactivos;
    // Control kinds in the cx/Jv/dx names: Grd grids, ChkBx check boxes.
    platform::DataGrid *cxGrdArticulos;
    QCheckBox *cxChkBxSelAll;
    QGroupBox *PnlPrecios;
    QGroupBox *PnlCosto;
    QLabel *LblRubro;
    QLabel *LblTCV;
    QLabel *LblPrecios;
    QPushButton *BtnAltaRapida;
    QPushButton *BtnVerImagen;
    QPushButton *BtnBuscaCodProv;
    QPushButton *BtnVerPrecios;
    QLabel *StatusBar;
    platform::Query *MyQArticulosMuestra;
    platform::Query *MyQArticulosMuestraDetalle;

    // Form set-up and the base SELECT for the price type's column.
    void Configurar();
    void BuscarPorCodigo();
    void BuscarPorDescripcion();
    // "&Buscar x Cod.Proveedor": the article of a supplier's code, found and made current.
    void BuscarXCodProveedor();
    void AltaRapida();
    void MostrarDetalle();
    qint64 IdActual() const;
    QString IdsElegidos() const;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void Buscar(bool porCodigo);
};

// The browser; on OK the caller's record holds the chosen article (loaded again by id). 2 on
// cancel; 0 when the browser is already open or the price-type question (type 127) was cancelled.
TModalResult MostrarArticulos(TArticulosOrdenadosX orden, quint8 tipoPrecio,
    const QString &rubrosIN, const TSOBTiposArticulos &tipos, bool esParaVenta, bool esParaCompra,
    bool soloActivos, TRArticulo &articulo);
// The same with multiple selection; on OK with selected rows `ids` holds their ids ("12,15,40").
TModalResult SeleccionarArticulos(TArticulosOrdenadosX orden, quint8 tipoPrecio,
    const QString &rubrosIN, const TSOBTiposArticulos &tipos, bool esParaVenta, bool esParaCompra,
    bool soloActivos, QString &ids);
