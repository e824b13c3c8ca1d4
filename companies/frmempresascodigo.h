#pragma once
// "Ingrese Código de Empresa": a company by its code, by its name in a list, or found in the
// browser.

#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}

class TFrmEmpresasCodigo : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmEmpresasCodigo(QWidget *owner = nullptr);

    bool CambiarClaseEmpresa = false;
    SetOfClasesEmpresas SoCEmp;
    TREmpresa Emp;

    // Control kinds in the cx/Jv/dx names: cxDB field-bound controls, Edt text boxes.
    QLineEdit *JvEditCod;
    QComboBox *cxDBLkpCboBxNombre;
    QPushButton *BtnBuscar;
    QLabel *StatusBar;
    platform::Query *MyQEmp;

    // Fills the name list with the companies of the admitted classes the user may see.
    void AbrirNombres();
    void ValidarCodigoIngresado();
    void ElegirNombre(int indice);
    void BtnBuscarClick();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    // Shows the company of Emp as chosen.
    void Elegida();
};

// On OK the record holds the chosen company, loaded in full.
TModalResult IngresarCodigoEmpresa(const QString &caption, TREmpresa &e, bool cambiarClaseEmpresa,
    const SetOfClasesEmpresas &clases);
