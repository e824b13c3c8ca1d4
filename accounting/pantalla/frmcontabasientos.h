#pragma once
// "Ingreso de Asientos": the one editor of journal entries. A new manual entry, a stored entry
// (read-only until "Modificar Asiento") or an entry proposed by the automatic entries; the
// lines are edited in the form and stored only when debits and credits balance.

#include "accounting/asientos.h"
#include "foundation/mensajes.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

class TFrmContabAsientos : public QDialog
{
    Q_OBJECT
public:
    enum class TModo { Nuevo, Vista, Propuesto };
    enum TColumna { ColCuenta = 0, ColDescripcion = 1, ColDebe = 2, ColHaber = 3 };

    explicit TFrmContabAsientos(TModo modo, QWidget *owner = nullptr);
    ~TFrmContabAsientos() override;

    QDateEdit *EdtFecha;
    QLineEdit *EdtConcepto;
    QLabel *LblNro;
    QTableWidget *Grilla; // the lines, then one empty row for a new line
    QRadioButton *RbDebe, *RbHaber;
    QLabel *LblTotalDebe, *LblTotalHaber, *LblSaldo, *LblItems;
    QWidget *PnlAbajo;
    QPushButton *BtnTerminar, *BtnEliminarItem, *BtnAgregarCuenta, *BtnCopiar;
    QWidget *PnlArriba;
    QPushButton *BtnSalir, *BtnModificar, *BtnEliminar, *BtnComprobantes;

    TModo Modo;
    bool Editando = false;
    qint64 IdUltimoAsiento = 0; // the last entry stored
    QString IdsComprobantes; // vouchers of a proposed entry, or linked to the shown one
    // How a proposed entry is stored when its caller stores it its own way (with its links);
    // empty: a new entry linked to IdsComprobantes.
    std::function<TResultadoAsiento(const TAsientoConDetalle &)> Grabador;

    // A new entry: empty lines, today's date of the server.
    void IniciarAsiento();
    // The entry into the form (its lines marked as read).
    void CargarEnFormulario(const TAsientoConDetalle &asiento);
    // The entry as the form holds it.
    TAsientoConDetalle AsientoActual() const;
    int Renglones() const;
    // A typed account code into a line (the empty row: a new line); false after telling why.
    bool AsignarCuenta(int fila, const QString &codigo);
    // A typed amount into the debit or credit of a line.
    void AsignarImporte(int fila, TColumna columna, const QString &texto);
    // F8: the picker of imputable accounts for the current line.
    void AgregarCuenta();
    void EliminarItem();
    void RecalcularTotales();
    // "Terminar [F9]"; true when the entry was stored.
    bool Terminar();
    void Modificar();
    void Eliminar();
    void MostrarComprobantes();
    void CopiarAsiento();
    void Salir();
    // Debit or credit of the current line (F5, F6).
    void ElegirLado(bool debe);

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;

private:
    void AgregarFilaVacia();
    void PonerRenglon(
        int fila, const TRAsientoDetalle &d, const QString &codigo, const QString &descripcion);
    void HabilitarEdicion(bool editar);
    void CeldaCambiada(int fila, int columna);
    bool Guardar();

    TAsientoConDetalle m_cargado; // the stored entry shown, or the proposal
    bool m_cambiando = false;
};

// A new manual entry (modal); the id of the last entry stored, 0 when none.
qint64 IngresarAsientos();
// A stored entry; Ok after it was changed or deleted, 0 without showing when it has no live line.
TModalResult MostrarAsiento(qint64 idAsiento);
// An entry built by the automatic entries for the vouchers of idsComp: a balanced one is stored at
// once (and linked to the vouchers), an unbalanced one is shown for the user to correct. Ok with
// the new entry's id; 0 when the record had no line.
TModalResult IngresarAsientoPropuesto(const TAsientoConDetalle &asiento, const QString &idsComp,
    qint64 &idAsiento, std::function<TResultadoAsiento(const TAsientoConDetalle &)> grabador = {});
