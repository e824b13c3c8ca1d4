#pragma once
// "ABM de Despachos": the entity's customs dispatches one at a time, in number order, edited,
// created and deleted (unless voucher lines use them).

#include "articles/busquedasarticulos.h"
#include "articles/stock/despachos.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmDespachosABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDespachosABM(QWidget *owner = nullptr);

    TRDespacho D; // as loaded (Id_Despacho 0 while a new one is being entered)
    int Resultado = QMessageBox::Cancel;

    QLineEdit *EdDespacho, *EdCotizacion, *EdCUITDespachante;
    QComboBox *CboProveedor, *CboOrigen, *CboAduana, *CboVia, *CboDivisa, *CboCondicion, *CboUnidad;
    QDateEdit *EdFOficializacion;
    QCheckBox *ChkEsPropio;
    QLabel *LblEstado;
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo, *BtnBuscar, *BtnProveedor,
        *BtnNuevo, *BtnGrabar, *BtnBorrar, *BtnAceptar;

    // Shows the dispatch (0: the first); false when there is none.
    bool Mostrar(qint64 idDespacho);
    bool Modificado() const { return m_modificado; }
    bool Grabar();
    void Borrar();
    void Nuevo();
    void Navegar(int hacia); // -2 first, -1 previous, 1 next, 2 last

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void CargarControles();
    void LeerControles(TRDespacho &d) const;
    void Modifico();
    void NumeroIngresado();
    void ProveedorElegido();
    void DivisaElegida();
    void CUITDespachanteIngresado();
    bool m_cargando = false;
    bool m_modificado = false;
};

// The form on the dispatch in idDespacho (0: the first); on 1 idDespacho takes the current one.
int MostrarDespachos(qint64 &idDespacho);
