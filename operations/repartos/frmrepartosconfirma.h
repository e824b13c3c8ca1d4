#pragma once
// The confirmation of a delivery run when the driver is back: each delivered voucher is marked,
// scanning its id or from the grid's menu; saving confirms the run once all are delivered.

#include "operations/repartos/frmcopiareparto.h"

class QMenu;

class TFrmRepartosConfirma : public TFrmCopiaReparto
{
    Q_OBJECT
public:
    explicit TFrmRepartosConfirma(QWidget *owner = nullptr);

    QPushButton *BtnConfirmarComp;
    QMenu *MenuGrilla;
    QAction *ActConfirmar;

    qint64 IdRep = 0;

    void Preparar(qint64 idReparto);
    // "Confirmar Comprobante [INS]": ids asked until the dialog is cancelled.
    void ConfirmarComprobanteId();
    // The grid menu's item on the current row's voucher.
    void ConfirmarActual();
    bool Guardar() override;

protected:
    void AlInsertar() override { ConfirmarComprobanteId(); }

private:
    void Refrescar() override;
    void PrepararMenu();
};

void MostrarRepartoConfirma(const QString &titulo, qint64 idReparto);
