#pragma once
// "Plan de Cuentas": the entity's chart of accounts as a tree and as a grid. In maintenance mode
// it adds accounts and sub-accounts, edits and deletes them (and offers the model chart for an
// empty chart); in picker mode it chooses one account, only imputable ones when asked.

#include "accounting/cuentascontables.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmContabPlanDeCuentasABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmContabPlanDeCuentasABM(QWidget *owner = nullptr);
    ~TFrmContabPlanDeCuentasABM() override;

    platform::Query *MyQPCuentas;
    QTreeWidget *Arbol;
    platform::DataGrid *Grilla;
    QPushButton *BtnDetalle; // "Detalle [F4]" / "Arbol [F4]"
    QWidget *PnlBuscar;
    QLineEdit *TxtCta; // code search: digits, '.' and '/'
    QLineEdit *EdtBuscaDescrip;
    QCheckBox *ChkSoloImputables;
    QWidget *PnlCodDesc;
    QLineEdit *EdtCuenta; // masked by MaskCuenta
    QLineEdit *EdtDescripcion;
    QCheckBox *ChkImputable;
    QComboBox *CmbSaldoHabitual; // 'D' or 'H'
    QLineEdit *EdtLeyendaDebe;
    QLineEdit *EdtLeyendaHaber;
    QWidget *PnlEditBtns;
    QPushButton *BtnAgregar, *BtnAgregarSub, *BtnEditar, *BtnGrabar, *BtnElimina;

    bool ModoSeleccion = false;
    bool SoloImputables = false;

    // Opens the list (maintenance: offers the model chart for an empty chart) and stands on the
    // account.
    void AbrirMantenimiento(qint64 idCuenta);
    void AbrirSeleccion(const QString &titulo, qint64 idCuenta, bool soloImputables);

    qint64 IdActual() const;
    bool ArbolVisible() const;
    void AlternarArbolGrilla();
    void Agregar();
    void AgregarSubCuenta();
    void Editar();
    bool Grabar();
    void Eliminar();
    // Search by the code box (porCodigo) or the description box.
    void Buscar(bool porCodigo);
    // The tree node of a code (digits), or nullptr.
    QTreeWidgetItem *NodoDeCodigo(const QString &codigo) const;

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void AbrirConsulta(const QString &condicion = {}, const QString &patron = {});
    void ArmarArbol();
    void MostrarCuenta();
    void HabilitarPanel(bool habilitar);
    void Posicionar(qint64 idCuenta);
    void SeleccionarNodoActual();
    void NodoElegido(QTreeWidgetItem *item);
    bool Imputable() const;
    // Inserts an account with the ancestors and the code given, then stands on it.
    void InsertarCuenta(const qint64 (&padres)[TRCuentaContable::MaxPadres], const QString &codigo);

    bool m_editando = false;
    bool m_armando = false;
};

// Maintenance mode; the id stands for the account to position on and receives the current one
// on OK. The modal result.
TModalResult MostrarPlanDeCuentas(qint64 &idCuenta);
// Picker: a non-empty title becomes the caption; on OK the id receives the chosen account,
// otherwise it is left as it was.
TModalResult SeleccionarCuentaImputable(
    const QString &titulo, qint64 &idCuenta, bool soloImputables);
