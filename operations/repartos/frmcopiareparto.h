#pragma once
// What the run editor and the confirmation screen share: the grid over the connection's copy of
// the run's lines (one row per voucher, only its comment editable, a comment reaching every line
// of the voucher), Ins for the screen's id entry, and closing with unsaved changes asked about.

#include "foundation/frmdlgsalida.h"
#include "platform/datagridfwd.h"

#include <QList>
#include <utility>

class TFrmCopiaReparto : public TFrmDlgSalida
{
    Q_OBJECT
public:
    TFrmCopiaReparto(QWidget *owner, const QString &titulo, const QString &leyendaSalir);

    platform::Query *MyQRepDetTMP;
    platform::DataGrid *Grilla;
    bool AModificado = false;

    // The voucher of the grid's current row, 0 without rows.
    qint32 IdComprobanteActual() const;
    // Saves; false after the message.
    virtual bool Guardar() = 0;
    // The grid again, after the copy changed.
    virtual void Refrescar() = 0;

    // "Desea guardar los cambios realizados?" when there are changes: Cancel keeps the screen,
    // Yes saves (a failed save keeps it), No leaves without saving.
    void reject() override;

protected:
    // Ins: the screen's entry of voucher ids.
    virtual void AlInsertar() = 0;
    bool TeclaDialogo(QKeyEvent *ev) override;
    // Puts the voucher's lines of the copy in the state and shows the grid again; the screen has
    // changes to save.
    void MarcarComprobante(qint32 idComprobante, quint8 estado);
    // Reopens the grid over the copy's live vouchers with those extra columns and shows the
    // given ones, on the same voucher as before.
    void RefrescarCopia(
        const QString &columnasExtra, const QList<std::pair<const char *, QString>> &columnas);
};
