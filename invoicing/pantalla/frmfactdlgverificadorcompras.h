#pragma once
// "Verifique los Totales del Comprobante": before a purchase is stored the user copies the totals
// printed on the supplier's voucher into the draft and checks them against its detail; the same
// dialog takes the authorisation code, checks it with the tax agency, prints the check form and
// scans the paper voucher. It edits the invoicing screen's live draft header (posted by the
// caller) and writes the other-tax rows and scans as their fields are left or buttons used.

#include "foundation/frmdlgbase.h"
#include "invoicing/verificadorcompras.h"

#include <QMap>
#include <QSet>
#include <QVariant>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TEditImporte;
class TFrmFacturador;

class TFrmFactDlgVerificadorCompras : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmFactDlgVerificadorCompras(TFrmFacturador &frm, QWidget *owner = nullptr);
    ~TFrmFactDlgVerificadorCompras() override;

    // "Datos del Comprobante".
    // Control kinds in the cx/Jv/dx names: Btn buttons, cxDB field-bound controls, CalcEdit amount
    // boxes, ChkBx check boxes.
    QComboBox *cxDBLkpCboBxTipo;
    QLineEdit *EditNumero, *EditFecha, *EditFechaVto, *EditFechaLIVA;
    QPushButton *BtnFechas;
    QComboBox *cxDBLkpCboBxProvincia;
    QComboBox *cxDBLkpCboBxPtoVtaDef;
    QLineEdit *EditEmpresa, *EditCUIT, *EditCondIVA;
    // Authorisation code.
    QLineEdit *DBEditCAIE;
    QDateEdit *DBDateEditCAIEVto;
    QPushButton *cxBnChkCAE;
    QTabWidget
        *Pestanas; // "Totales", "Tasas IVA", "Percepciones", "Conceptos No Gravados", "Importación"
    QWidget *TabImportacion;
    QLabel *LblNetoNoGravado;
    // Header amounts by column (NetoGravadoFinal, BaseImpIVA5, FOB...).
    TEditImporte *Campo(const QString &columna) const { return m_campos.value(columna); }
    // Amounts not bound to a column.
    TEditImporte *JvCalcEditPercIVA, *JvCalcEditPorcPercIVA;
    TEditImporte *JvCalcEditPercGanancias, *JvCalcEditPorcPercGanancias;
    TEditImporte *JvCalcEditPercTtlIB;
    QPushButton *BtnPercRet;
    QLineEdit *txtOtraPerc[4];
    TEditImporte *JvCalcEditPorcPercOtraPerc[4], *JvCalcEditPercOtraPerc[4];
    TEditImporte *JvCalcEditImpInt;
    QLineEdit *txtOtrosCptsNG[4];
    TEditImporte *JvCalcEditOtrosCptsNG[4];
    QCheckBox *cxChkBxCalcAuto;
    QPushButton *JvXPBtnChqScanPagos; // "&Scanear"
    QPushButton *cxBtnAceptar, *cxBtnCancel;

    TVerificadorCompras &Calculo() { return *m_calc; }
    // Shows the header's values in the bound fields.
    void MostrarCabecera();
    // Sets up the lists, the code and the import tab (opening steps 3 to 8).
    void Preparar();

    void BtnFechasClick();
    void cxBnChkCAEClick();
    void JvXPBtnChqScanPagosClick();
    void BtnPercRetClick();

protected:
    bool Validar() override;

private:
    TEditImporte *Enlazar(const QString &columna, const char *nombre);
    // A header column, the header put in edit mode (posted by the caller).
    void FijarCabecera(const char *columna, const QVariant &valor);
    void CampoDejado(TEditImporte *campo);
    void OtroTributoDejado(TEditImporte *campo);
    void CargarOtrosTributos();
    void PtoVtaElegido();

    TFrmFacturador &m_frm;
    std::unique_ptr<TVerificadorCompras> m_calc;
    QMap<QString, TEditImporte *> m_campos;
    QMap<TEditImporte *, QString> m_columnas;
    QSet<TEditImporte *> m_tecleados;
    bool m_cargando = false;
};

// Opens the verifier on the screen's draft; true when it closed with OK.
bool VerificarTotalesCompra(TFrmFacturador &frm);
