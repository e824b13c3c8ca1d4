#pragma once
// "Nueva Empresa": a company of a given class with the few data a voucher needs. First a code
// (typed or proposed by the automatic numbering), then the data panel with the defaults.

#include "companies/altarapidaempresa.h"
#include "foundation/frmdlgbase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TFrmEmpresasAltaRapida : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmEmpresasAltaRapida(QWidget *owner, QChar clase);

    TREmpresa Emp;
    QChar Clase;
    bool SugNuevoCod = false;
    QString CodigoSugerido;
    bool MasDatos = false;

    QWidget *PnlCodigo;
    // Control kinds in the cx/Jv/dx names: Btn buttons, cxDB field-bound controls, Edt text boxes.
    QLineEdit *JvEditCod;
    QPushButton *JvTranspBtnPost;
    QPushButton *JvXPBtnSugerirCodEmp;
    QWidget *PnlDatos;
    QLineEdit *DBEditNom;
    QComboBox *cxDBLkpCboBoxCondIva;
    QComboBox *cxDBLkpCboBxClase;
    QLineEdit *DBEditDir;
    QLineEdit *DBEditCodPostal;
    QLineEdit *DBEditTelefono;
    QLineEdit *DBEditEMail;
    QComboBox *cxDBLkupCboBxProvincia;
    QComboBox *cxDBLkupCboBxLocalidad;
    QCheckBox *cxDBChkBxCCuenta;
    QComboBox *cxDBLookupCboBxTPrecio;
    QComboBox *cxDBLkpCboBoxDivisa;
    QComboBox *cxDBLkpCboBoxTDoc;
    QLineEdit *DBEditCuit;
    QComboBox *cxDBLkpCboBxCat;
    QWidget *PnlIngBrtPorcPercRetArba;
    QWidget *PnlIngBrtPorcPercRetAgip;
    QLabel *LblPercArba, *LblRetArba, *LblValidezArba;
    QLabel *LblPercAgip, *LblRetAgip, *LblValidezAgip;
    QPushButton *BtnActualizarArba;
    QPushButton *BtnActualizarAgip;
    QPushButton *cxBtnAFIP;
    QPushButton *BtnMasDatos;
    QLabel *StatusBar;

    void Abrir(const TREmpresa &e);
    // The code stage: true when the code exists (the user is told).
    bool CodigoExistente();
    void PostCodigo();
    void SugerirCodigo();
    // The data stage with the defaults.
    void IniciarCarga();
    void ObtenerDatosAFIP();
    void ActualizarPadron(bool arba);
    // Stores the company; the result of the data module.
    TResultadoAltaRapida Guardar();

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void MostrarRegistro();
    void LeerRegistro();
    void ProvinciaElegida();
    void LocalidadElegida();
    void SalirDocumento();
};

// Runs the form for a new company of the class; on OK `e` holds the stored company.
TModalResult MostrarAltaRapidaEmpresa(const QString &caption, QChar clase, TREmpresa &e);
