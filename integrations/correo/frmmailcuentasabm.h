#pragma once
// "ABM Cuentas de sistema": the outgoing mail accounts of the entity and branch, maintained or
// picked, with the voucher settings of an account (per kind: mailed, mailed without asking,
// copied to the seller, PDF attached, the message template) and its points of sale.

#include "foundation/kzconjcodigos.h"
#include "foundation/listaabmcolumnas.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmMailCuentasABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    TFrmMailCuentasABM(QWidget *owner, bool modoABM, const SetOfByte &tipos);

    platform::Query *MyQCMail;
    QTabWidget *Pestanas;
    QWidget *TabComprobantes;
    QComboBox *CBTipoCuenta;
    QLineEdit *DBEditCuenta;
    QLineEdit *DBEditOrganizacion;
    QLineEdit *DBEditCC;
    QLineEdit *DBEditCCO;
    QLineEdit *DBEditSMTP;
    QSpinBox *DBEditPuerto;
    QCheckBox *ChkAutenticacion;
    QLineEdit *DBEditUsuario;
    QLineEdit *EditClave; // masked; empty keeps the stored password
    QCheckBox *ChkSinCifrado; // only the supervisor sees it
    QLineEdit *DBEditAsunto;
    QPlainTextEdit *MemoMensaje;
    QPlainTextEdit *MemoPie;
    QLineEdit *DBEditLogo;
    QCheckBox *ChkPredeterminada;
    QPushButton *BtnTest;
    QPushButton *BtnSmsMail;
    QPushButton *BtnVariables;
    // The "Comprobantes" tab.
    QButtonGroup *RGComprobantes;
    QCheckBox *ChkEnvia;
    QCheckBox *ChkAuto;
    QCheckBox *ChkVendedor;
    QCheckBox *ChkAdjuntaPDF;
    QPlainTextEdit *MemoComprobante;
    QLabel *LblPtosVta;
    QPushButton *BtnAgregarPtoVta;
    QPushButton *BtnQuitarPtoVta;

    // The settings row of the current account (0 without one).
    qint64 IdComps() const { return m_idComps; }
    void Test();
    void SmsMail();
    void VerVariables();
    void AgregarPtoVta();
    void QuitarPtoVta();
    // Stores the template of the kind on screen when it changed.
    void GuardarMensajeComprobante();

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    void FilaMovida() override;
    bool Validar() override;

private:
    bool validarCuenta();
    bool grabarCuenta();
    void tipoElegido();
    void mostrarComprobantes();
    void mostrarTipoComprobante();
    void guardarMarca(QCheckBox *casilla, const QString &columna);
    void mostrarPtosVta();

    qint64 m_idComps = 0;
    int m_tipoComprobante = 0;
    QString m_mensajeCargado; // the kind's template as shown, to store only a change
    bool m_mostrando = false;
};

// Runs the accounts form (modoABM: maintenance, else picking an account of type 0 or of the
// types); on OK the current account goes into idCuenta. In picking mode without any account the
// user is told and the form does not open.
TModalResult SeleccionarCuentaMail(bool modoABM, const SetOfByte &tipos, qint64 &idCuenta);
