#pragma once
// The editor of the sales directives of the current entity: the tree of directives on the left,
// the directive's general data and its four lists on the right.

#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "invoicing/directivas/directivasventasabm.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QWidget;

// The pickers the editor opens; tests replace them. Each answers false when cancelled.
struct TSelectoresDirectivas
{
    std::function<bool(QString &ids)> Empresas; // customers (class C), "12,15"
    std::function<bool(QString &ids)> Vendedores; // sellers (class V)
    std::function<bool(QString &ids)> Articulos; // categories, then their articles
    std::function<bool(qint64 &idPtoVta)> PuntoDeVenta;
    std::function<bool(const QString &titulo, TImporte &valor)> Valor;
};
// Replaces the pickers (an empty member keeps the real one); returns the previous set.
TSelectoresDirectivas FijarSelectoresDirectivas(TSelectoresDirectivas selectores);

class TFrmDirectivasDeVentasABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDirectivasDeVentasABM(QWidget *owner = nullptr);

    bool ModoABM = true;
    qint64 IdDirVenta = 0;

    QTreeWidget *TreeDirectivas;
    QPushButton *BtnAgregarDirectiva, *BtnEditarDirectiva, *BtnEliminarDirectiva;
    QWidget *PanelNombre;
    QLineEdit *EdtNombre;
    QPushButton *BtnGrabarDirectiva;
    QWidget *PanelGeneral;
    QComboBox *CmbParametros, *CmbPlazos;
    QPlainTextEdit *MemoObservacion;
    QCheckBox *ChkTodosEmp, *ChkTodosVend, *ChkTodosArt, *ChkTodosPtos;
    QTabWidget *Tabs;
    QTableWidget *GrdEmpresas, *GrdVendedores, *GrdArticulos, *GrdPtosVtas;
    QWidget *PanelBtnEmpresas, *PanelBtnVendedores, *PanelBtnArticulos, *PanelBtnPtosVtas;
    QPushButton *BtnAsociarEmpresas, *BtnEliminarEmpresa, *BtnEliminarEmpresas;
    QPushButton *BtnAsociarVendedores, *BtnEliminarVendedor, *BtnEliminarVendedores;
    QPushButton *BtnAgregarArticulos, *BtnEliminarArticulo, *BtnCambiarValor;
    QPushButton *BtnAgregarPtoVta, *BtnEliminarPtoVta;
    QPushButton *BtnSalir;

    // Reloads the tree and stands on IdDirVenta (the first directive when it is gone).
    void CargarArbolDirectivas();
    void AgregarDirectiva();
    // Stores the new directive; false (told) with an empty name.
    bool GrabarDirectivaNueva();
    void EditarDirectiva();
    void EliminarDirectiva();
    // Stores the general data being edited; true when nothing was pending.
    bool GrabarDatosGenerales();
    void Salir();

private:
    void mostrarDirectiva(qint64 id);
    void abrirDetalles();
    void prepararControles();
    void aplicarReglaPestanias();
    void asociar(TListaDirectiva lista);
    void eliminarFila(TListaDirectiva lista, bool todas);
    void cambiarValor();
    QTableWidget *grilla(TListaDirectiva lista) const;

    bool m_nueva = false; // a directive typed but not stored yet
    bool m_editando = false;
    bool m_cargando = false;
};

// The editor; on OK the current directive's id comes back through idDirVenta. An empty caption
// gives "Directivas de Ventas".
TModalResult MostrarDirectivasDeVentas(const QString &caption, bool modoABM, qint64 &idDirVenta);

// The main menu's action that opens the editor.
void RegistrarComandoDirectivasDeVentas();
