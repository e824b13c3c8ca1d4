#pragma once
// "Editor de Imputaciones y Relaciónes Contables": the imputation rows of the entity by group and
// type, the objects added to a type (companies, banks, articles, cash) and the accounts related
// to the selected rows.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QTreeWidget;

// The dialogs the editor opens; tests answer them.
struct TSelectoresImputacion
{
    // Companies of the classes ("*": any), on OK "12,15".
    std::function<bool(const QString &clases, QString &ids)> Empresas;
    // Categories, then their articles; on OK "12,15".
    std::function<bool(QString &ids)> Articulos;
    // An imputable account; on OK the id.
    std::function<bool(const QString &titulo, qint64 &idCuenta)> Cuenta;
    // Which column: 12 opening, 13 sales, 14 purchases; 0 cancelled.
    std::function<int(const QString &titulo)> TipoCuenta;
};

class TFrmContabAsignaImputaciones : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmContabAsignaImputaciones(QWidget *owner = nullptr);

    QTreeWidget *Arbol; // "Grupo / Tipos de Imputaciones Contables"
    QGroupBox *GrpImputaciones;
    platform::DataGrid *Grilla;
    platform::Query *MyQImputaciones;
    QCheckBox *ChkSeleccionarTodos;
    QPushButton *BtnAgregar, *BtnEliminar, *BtnRelacionar, *BtnQuitarRelacion;
    TSelectoresImputacion Selectores;
    qint64 LstIdCtaSel = 0; // the last account chosen

    void ArmarArbol();
    // Shows the rows of a type.
    void ElegirTipo(int tipo);
    int TipoActual() const { return m_tipo; }
    void Agregar();
    void Eliminar();
    void Relacionar();
    void QuitarRelacion();
    // The ellipsis of an account cell: column of the current row only.
    void RelacionarCelda(const QString &columna);
    // Selected row ids, "12,15".
    QString IdsSeleccionados() const;

private:
    void Refrescar();
    bool ElegirCuenta(const QString &columna, qint64 &idCuenta);
    void Actualizar(const QString &columna, const QString &ids, qint64 idCuenta);
    QString ColumnaPorTipoCuenta(const QString &titulo, bool &cancelado);

    int m_tipo = 0;
    int m_grupo = 0;
};

// Inserts the model imputations when the entity has none, then shows the editor.
void MostrarAsignaImputaciones();
