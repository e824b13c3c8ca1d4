#pragma once
// The line grid's context menu of the invoicing screen: article search, VAT rate and price type
// of a line, the line discount, the article's screens, lots and series, stock, deletion of one
// or every line, and the vehicles of a vehicle line. Items the mode hides stay hidden; the rest
// are shown and enabled for the current line and column each time the menu opens.

#include <QMap>
#include <QMenu>

class TFrmFacturador;

class TMenuRenglones : public QMenu
{
    Q_OBJECT
public:
    explicit TMenuRenglones(TFrmFacturador &frm);

    QAction *BuscarArtculoF71;
    QAction *BuscarArtculo1;
    QMenu *PopMIVA;
    QMap<int, QAction *> MTasaIVA; // by rate id (1-6, 8, 9)
    QMenu *PopMPrecios;
    QMap<int, QAction *> MPrecio; // by price type (1-5, 7, 8)
    QAction *AplicarDescuentoalItem1;
    QAction *ABMdelArtculoABM;
    QAction *MuestraMovimientosdelArtculo;
    QAction *VerImagenesArticulo;
    QAction *AsignarLotesySeries;
    QAction *MIDelLote;
    QAction *Stock1;
    QAction *Eliminartem1;
    QAction *EliminarTodoslostems1;
    QAction *MIAddVehiculo;
    QAction *MIDelVehiculo;

    // Visibility, enabling and ticks for the current line and column (runs on every opening).
    void PopupMnDetallePopup();
    // The VAT-rate captions of the entity and the price-type names.
    void CargarTitulos();

    // Handlers (also reached from keys and the express buttons).
    void BuscarArtculoF71Click();
    void BuscarArtculo1Click(bool nuevoRenglon);
    void MTasaIVADefClick(int tasa);
    void MPrecioDefClick(int tipoPrecio);
    void AplicarDescuentoalItem1Click();
    void Eliminartem1Click();
    void EliminarTodoslostems1Click();
    void Stock1Click();
    void ABMdelArtculoABMClick();
    void MuestraMovimientosdelArtculoClick();
    void ActArticulosImagenesExecute();
    void AsignarLotesySeriesClick();
    void SetLote();
    void MIDelLoteClick();
    void SetVehiculo();
    void MIDelVehiculoClick();
    // "Modificar Precios" of purchases: the article's price update from the line's cost.
    void JvXPBtnModPrecioClick();

private:
    TFrmFacturador &m_frm;
};

// The ids of a picker's comma list when it holds only digits and commas; empty otherwise.
QString ListaIdsSegura(const QString &ids);
// The draft line's vehicles as a comma list.
QString GetVehiculosRenglonTmp(qint64 idTmpComp, qint64 idTmpCompDet);
