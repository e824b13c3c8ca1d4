#pragma once
// The invoicing screen's line grid: a data grid over the draft's line query laid out by the
// mode's column table (order, titles, widths, read-only columns), with the editors the columns
// need: codes go to the screen, which turns them into an article line; numbers are typed in the
// user's format and stored exactly; the vehicle and lot columns open their dialogs from a button.

#include "invoicing/disenofacturador.h"
#include "platform/datagrid.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class TGrillaRenglones : public platform::DataGrid
{
    Q_OBJECT
public:
    explicit TGrillaRenglones(QWidget *parent = nullptr);
    using platform::DataGrid::edit;

    // Shows the columns of the table that are visible, in its order, on the current dataset.
    void AplicarColumnas(const QList<TColumnaRenglon> &columnas);
    const QList<TColumnaRenglon> &Columnas() const { return m_columnas; }

    // Field shown in a model column (empty when none), and the model column of a field (-1).
    QString CampoColumna(int columna) const;
    int ColumnaCampo(const QString &campo) const;
    // The visible field names, left to right.
    QStringList CamposVisibles() const;
    QString CampoActual() const;
    // The current cell moves to that field on the current row.
    void IrACampo(const QString &campo);
    bool EnUltimaColumna() const;

    // What the screen does with a typed code (false: refused, nothing written) and after a
    // number was written through the grid.
    std::function<bool(const QString &codigo)> AlIngresarCodigo;
    std::function<void(const QString &campo)> AlEditarCampo;
    // Tab on the last column of the last line asks for a new line.
    std::function<void()> AlPedirRenglon;
    // The key map, before the grid's own handling: true when the key was consumed; the key may
    // be replaced.
    std::function<bool(int &tecla, Qt::KeyboardModifiers modificadores)> AlTecla;
    // A character typed into a cell of that field: false drops it; it may be changed.
    std::function<bool(const QString &campo, QChar &c)> AlCaracter;
    // Whether a column may be typed into at all (no editor, no key reaches it otherwise).
    std::function<bool(const QString &campo)> CampoEditable;
    // Enter on a code cell without an editor: the line's code is validated again.
    std::function<void()> AlConfirmarCodigo;
    // Rows drawn bold on the "changed" colour (a quantity that differs from the original).
    std::function<bool(int fila)> RenglonResaltado;

signals:
    void entrada();
    void botonCelda(const QString &campo);

protected:
    void focusInEvent(QFocusEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *ev) override;

private:
    friend class TDelegadoRenglon;
    // The typed character after the filter; false when dropped.
    bool FiltrarCaracter(QKeyEvent *ev, QString &texto);

    QList<TColumnaRenglon> m_columnas;
    int m_columnaAntesDeLeer = -1;
    bool m_focoAntesDeLeer = false;
    bool m_reabrirEditor = false;
    QPointer<QWidget> m_editor; // the last cell editor opened
};

// The editors of the grid's cells.
class TDelegadoRenglon : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TDelegadoRenglon(TGrillaRenglones *grilla);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    TGrillaRenglones *m_grilla;
};

// A number as the user types it ("1.234,5", "2.5" from the keypad) as exact decimal text;
// empty when it is not a number.
QString DecimalTipeado(const QString &texto);
