#pragma once
// "Datos de Artículos y Servicios": one article at a time, viewed, edited, created (quick
// creation), deleted and navigated in code order, under the form's permission gates.

#include "articles/articulos.h"
#include "foundation/mensajes.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TFrmArticulosABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmArticulosABM(QWidget *owner = nullptr);
    ~TFrmArticulosABM() override;

    qint64 IdArt = 0;
    TRArticulo A; // the article shown, as loaded
    QHash<qint64, QString> m_porcTasas; // VAT rate id -> its percentage

    QTabWidget *PageControl;
    QLineEdit *EdCodigo, *EdId, *EdDescripcion, *EdModelo, *EdUbicacion, *EdDescripcionCorta,
        *EdCodigoExtenso, *EdStock, *EdStockMinimo, *EdStockMaximo, *EdPeso, *EdVolumen,
        *EdCantidadXPaquete;
    QLineEdit *EdCosto, *EdPrecio[3], *EdRecargo[3];
    QLineEdit *EdGravadoIVA, *EdImpIntFijo, *EdImpIntPorc, *EdRetUnitFija;
    // Look-ups: the item data is the stored value (the currency letter for CboDivisa).
    QComboBox *CboTipo, *CboRubro, *CboMarca, *CboUnidad, *CboDivisa, *CboTasaIVA;
    QLabel *LblPrecio[3], *LblRecargo[3];
    QCheckBox *ChkEstaEnLista, *ChkSaltaPag, *ChkEsTitulo, *ChkEsOferta, *ChkTieneMensaje,
        *ChkManejaStock, *ChkEsPVenta, *ChkEsPCompra, *ChkUsaLotes, *ChkUsaSeries;
    QWidget *PnlCostos, *PnlImpInternos;
    QLabel *LblFechas, *LblImagenes, *LblEstado;
    QListWidget *LstProveedores, *LstCodigos;
    QTableWidget *GrdLotes, *GrdSeries;
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo, *BtnNuevo, *BtnGrabar,
        *BtnBorrar, *BtnCambiaStock, *BtnNotas, *BtnDescAdic, *BtnInsumos, *BtnModPrecios,
        *BtnSalir, *BtnNuevoProveedorCodigo, *BtnEliminaCodigo, *BtnEliminaProveedor;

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

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;

private:
    void CargarControles();
    void LeerControles(TRArticulo &a) const;
    void CargarProveedores();
    void CargarCodigos();
    void CargarLotes();
    void HabilitarSegunArticulo();
    void Modifico();
    void Construir();
    bool m_cargando = false;
    bool m_modificado = false;
};

// The form on the article (0: the first). True only when changes still pending at closing were
// saved then. A second opening: "El formulario Datos de Artículos, ya se encuentra abierto".
bool MostrarDatosArticulo(qint64 idArticulo);
