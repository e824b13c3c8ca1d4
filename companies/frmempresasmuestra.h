#pragma once
// "Muestra Empresas": the company browser. Searches by code, name, CUIT, town, province and
// address (the typed text is bound, never pasted into the SQL), filters by class, zone and
// seller; one company is picked, or several in multiple selection.

#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmEmpresasMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmEmpresasMuestra(QWidget *owner = nullptr);
    ~TFrmEmpresasMuestra() override;

    TEmpresasOrdenadasX EmpOrdX = EmpOrdXNombre;
    SetOfClasesEmpresas SoCEmp;
    bool PuedeCambiarClase = false;
    bool MultiSel = false;
    QString EmpSQL;
    qint32 IdZona = 0;
    qint32 IdVendedor = 0;

    QLineEdit *EdtBuscaCodigo;
    QLineEdit *EdtBuscaNombre;
    QLineEdit *EdtBuscaCuit;
    QLineEdit *EdtBuscaLoc;
    QLineEdit *EdtBuscaProv;
    QLineEdit *EdtBuscaDir;
    // Control kinds in the cx/Jv/dx names: Grd grids, Btn buttons, ChkBx check boxes.
    platform::DataGrid *cxGridEmpresas;
    QCheckBox *cxChkBxSelAll;
    QGroupBox *GrpBoxMuestraEmp;
    QPushButton *JvXPBtnXZona;
    QPushButton *JvXPBtnFiltVend;
    QPushButton *BtnClase;
    QPushButton *cxBtnAltaRapida;
    QLabel *StatusPanel0;
    QLabel *StatusPanel1;
    platform::Query *MyQMuestraEmpresas;

    void ConfigurarFormulario();
    // Runs the search of the edit; nothing for any other control.
    void Buscar(QLineEdit *edit);
    void FiltrarPorZona();
    void FiltrarPorVendedor();
    void CambiarClase();
    // F10: a new company of the class (chosen first when every class is shown), then found.
    void AltaRapida();
    // The ids of the selected rows in order of selection, joined by commas.
    QString IdsSeleccionados() const;
    qint64 IdActual() const;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void ActualizarTitulo();
    void ActualizarAceptar();
};

// The browser; on OK the company of the current row is loaded into e (cleared when the list was
// empty). 0 when it was not shown (another browser is open, or the class choice was cancelled).
int MostrarEmpresas(const QString &caption, TEmpresasOrdenadasX orden, bool puedeCambiarClase,
    SetOfClasesEmpresas clases, TREmpresa &e);
// The browser with multiple selection; on OK `ids` holds the selected ids joined by commas.
int SeleccionarEmpresas(const QString &caption, TEmpresasOrdenadasX orden, bool puedeCambiarClase,
    SetOfClasesEmpresas clases, QString &ids);
