#pragma once
// "Datos de Artículos y Servicios": one article at a time, viewed, edited, created (quick
// creation), deleted and navigated in code order, under the form's permission gates.

#include "articles/articulos.h"
#include "articles/columnasarticulo.h"
#include "foundation/enlacecampos.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>
#include <QHash>

class TPanelImagenesArticulo;

class TFrmArticulosABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmArticulosABM(QWidget *owner = nullptr);
    ~TFrmArticulosABM() override;

    qint64 IdArt = 0;
    TRArticulo A; // the article shown, as loaded
    QHash<qint64, TImporte> m_porcTasas; // VAT rate id -> its percentage

    QTabWidget *PageControl;
    QLineEdit *EdCodigo, *EdId, *EdDescripcion, *EdModelo, *EdUbicacion, *EdDescripcionCorta,
        *EdCodigoExtenso, *EdStock, *EdStockMinimo, *EdStockMaximo, *EdPeso, *EdVolumen,
        *EdCantidadXPaquete, *EdPorcentaje, *EdArtBase, *EdUltProveedor, *EdCodigoCOT;
    QLineEdit *EdCosto, *EdPrecio[3], *EdRecargo[3];
    QLineEdit *EdGravadoIVA, *EdImpIntFijo, *EdImpIntPorc, *EdRetUnitFija;
    // Look-ups: the item data is the stored value (the letter for CboDivisa and
    // CboRubroDescuento).
    QComboBox *CboTipo, *CboRubro, *CboMarca, *CboUnidad, *CboDivisa, *CboTasaIVA, *CboEstado,
        *CboActividad, *CboRubroDescuento;
    QLabel *LblPrecio[3], *LblRecargo[3];
    QCheckBox *ChkEstaEnLista, *ChkSaltaPag, *ChkEsTitulo, *ChkEsOferta, *ChkTieneMensaje,
        *ChkManejaStock, *ChkEsPVenta, *ChkEsPCompra, *ChkUsaLotes, *ChkUsaSeries;
    QWidget *PnlCostos, *PnlImpInternos, *PnlStockMinMax, *PnlRubroDescuento;
    TPanelImagenesArticulo *PnlImagenes;
    QLabel *LblFechas, *LblEstado, *LblCodigos;
    // Feature switches of the installation, set by the user's grants.
    QAction *ActUsaDepositos, *ActUsaProduccion, *ActArticulosImagenes, *ActArticulosUsaLotesSerie;
    QListWidget *LstProveedores, *LstCodigos;
    QTableWidget *GrdLotes, *GrdSeries;
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo, *BtnNuevo, *BtnGrabar,
        *BtnBorrar, *BtnCambiaStock, *BtnNotas, *BtnDescAdic, *BtnInsumos, *BtnModPrecios,
        *BtnSalir, *BtnNuevoProveedorCodigo, *BtnEliminaCodigo, *BtnEliminaProveedor,
        *BtnNuevoProveedor, *BtnBuscar, *BtnMovimientos, *BtnPropDeposito, *BtnMarcas, *BtnRubros,
        *BtnCodigoCOT;

    // Shows the article (0: the first in code order); false when there is none.
    bool CargarIndice(qint64 idArticulo);
    bool Modificado() const;
    // "&Grabar [F2]": with permission 16 stores the edits, without it discards them.
    bool Grabar();
    void Borrar();
    void CambiarStock();
    void Navegar(int hacia); // -2 first, -1 previous, 1 next, 2 last
    void CodigoIngresado();
    void Nuevo();
    // "&Buscar [F3]": categories, then the browser; the chosen article is shown.
    void Buscar();
    void NuevoProveedor();
    void PropiedadesEnDeposito();
    void ElegirMarca();
    void EditarRubros();
    void ElegirCodigoCOT();
    // The feature switches, grants and options that show or hide parts of the form.
    void AplicarOpciones();

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;

private:
    // The controls tied to the record's columns, both ways (prices, costs, the VAT rate and the
    // looked-up names are the form's own).
    void EnlazarControles();
    void CargarControles();
    void LeerControles(TRArticulo &a) const;
    void CargarProveedores();
    void CargarCodigos();
    void CargarLotes();
    void HabilitarSegunArticulo();
    void Modifico();
    void Construir();
    void ConstruirOtrasPestanas();
    void LlenarActividades(qint64 idEntidad);
    void LlenarRubros();
    void LlenarMarcas();
    QString TextoArtBase(qint64 idArtBase) const;
    QString TextoUltProveedor() const;
    TEnlaceRegistro<TRArticulo> m_enlace { ColumnasArticulo() };
    qint64 m_entidadActividades = -1;
    bool m_cargando = false;
    bool m_modificado = false;
};

// Stands the list on the stored value; a value the list lacks gets an item of its own.
void ElegirEnLista(QComboBox *cbo, const QVariant &valor);

// The form on the article (0: the first). True only when changes still pending at closing were
// saved then. A second opening: "El formulario Datos de Artículos, ya se encuentra abierto".
bool MostrarDatosArticulo(qint64 idArticulo);
