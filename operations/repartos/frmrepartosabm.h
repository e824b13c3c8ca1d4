#pragma once
// "ABM Reparto": composes a delivery run. Vouchers are added by type, point of sale and number, by
// id (a bar-code reader types it) or all those of a zone in a period; every line of each voucher
// becomes a line of the run. The editor works on the connection's copy of the lines and saves
// them when the user closes it and agrees.

#include "operations/repartos/frmcopiareparto.h"
#include "operations/repartos/repartos.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TFrmRepartosABM : public TFrmCopiaReparto
{
    Q_OBJECT
public:
    explicit TFrmRepartosABM(QWidget *owner = nullptr);

    QPlainTextEdit *EdtComentario;
    QLineEdit *EdtVuelto;
    QLineEdit *EdtRepartidor;
    QRadioButton *RdBtnPorComprobantes, *RdBtnPorArticulos;
    QCheckBox *ChkImprimeTotal;
    QPushButton *BtnAgregarId, *BtnAgregarZona, *BtnAgregar, *BtnEliminar;
    QRadioButton *RdBtnModelosA, *RdBtnModelosB, *RdBtnRemitos;
    QAction *ActEmpresasZonasDatos;

    TRReparto Reparto;
    int ProxNroRenglon = 1;
    QString WIdsCompIn; // the voucher list of the last insertion
    qint64 IdZona = 0; // the zone of the last zone addition

    // Edit mode for a run of the entity, insert mode for 0; false when the run is not there.
    bool Preparar(qint64 idReparto);
    bool Insertando() const { return Reparto.IdReparto == 0; }

    void AgregarComprobante();
    void AgregarComprobanteId();
    void AgregarComprobantePorZona();
    void EliminarComprobante();
    // Saves the run; false after the message.
    bool Guardar() override;

protected:
    void AlInsertar() override { AgregarComprobanteId(); }

private:
    // Inserts the lines of the vouchers under the next order number; true when the run then has
    // lines.
    bool InsertarLineas(const QString &ids);
    // The checks of a voucher added by id or number; the refusal told, false.
    bool ComprobanteAdmitido(qint32 id, bool porId);
    // "El comprobante ... ya se encuentra asignado al Reparto ..." asked when it is in another live
    // run; false when the user declines.
    bool AceptaDeOtroReparto(qint32 id);
    void Refrescar() override;
    void LeerControles();
    void MostrarControles();
};

// Edit mode for a non-zero id, insert mode for 0; the caption replaces "ABM Reparto" when not
// empty. idReparto gets the saved run's id.
TModalResult MostrarRepartoABM(const QString &titulo, qint64 &idReparto);
