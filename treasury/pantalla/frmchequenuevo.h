#pragma once
// "Datos Cheque": one own cheque typed by the user (bank, checkbook and number, payment date and
// amount). It writes nothing: the caller stores the cheque (the maintenance at once, a payment in
// its save, which draws the internal number then).

#include "foundation/frmdlgbase.h"
#include "foundation/importe.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct TRCheque;

class TFrmChequeNuevo : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmChequeNuevo(QWidget *owner, const QString &idsChequeras, const QString &nrosCheques);

    QComboBox *CmbBanco;
    QCheckBox *ChkUsaChequera;
    QWidget *PnlChequera;
    QComboBox *CmbChequera;
    QPushButton *BtnConsultarNro;
    QComboBox *CmbNroDisponible;
    QLineEdit *EdNumero;
    QDateEdit *DtFechaCobro;
    QLabel *LblImporte;
    QLineEdit *EdImporte;
    QLabel *LblEstado;

    void Abrir();
    // "Consultar Nro.": the free numbers of the current checkbook, those excluded left out.
    void ConsultarNro();
    // The cheque's data as the dialog holds them.
    void Completar(TRCheque &cheque) const;

protected:
    bool Validar() override;

private:
    void BancoElegido();
    void ActualizarEstado();
    qint32 IdChequeraActual() const;

    QString m_idsChequeras;
    QString m_nrosCheques;
    bool m_bancoCargado = false;
    qint64 m_idBanco = 0;
    QString m_codigoBanco;
    QString m_nombreBanco;
    QChar m_divisa;
};

// Fills the cheque's data (entity, branch, point of sale, bank as drawer and own bank, checkbook,
// number, dates, currency, class 1, own, the entity as signer, amount) on OK; fields the dialog
// does not set keep what the caller put there. The modal result.
TModalResult IngresarChequeNuevo(
    TRCheque &cheque, const QString &idsChequeras = {}, const QString &nrosCheques = {});
