#pragma once
// "Parámetros de Financiación": the parameters of one financing, read-only until new ones are
// asked for; the simulator over parameters a caller hands in; and the new financing of a debt
// for a company.

#include "accounts/financiacion/financiacion.h"
#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

enum class TModoFinanciacion { Ver, Simulador, Nueva };

class TFrmFinanciacionABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmFinanciacionABM(QWidget *owner, TModoFinanciacion modo);

    TModoFinanciacion Modo;
    bool NuevaFin;
    TRFinanciacionParametros FParam; // the row shown (or appended)
    qint64 IdFinanParam = 0;
    TREmpresa E;

    QGroupBox *GrpEmpresa;
    QLineEdit *EdtCodigoEmpresa;
    QLabel *LblNombreEmpresa, *LblSaldoEmpresa, *StatusBar;
    QPushButton *BtnBuscarEmpresa, *BtnVerCtaCte;
    QLineEdit *EdtPorcInteres, *EdtImporte;
    QComboBox *CmbMetodo, *CmbAplicacion, *CmbDivisa;
    QDateEdit *DtpFecha, *DtpFechaCancela;
    QCheckBox *ChkCancela;
    QTabWidget *Tabs;
    QWidget *TabDias;
    QPlainTextEdit *MemObservacion;
    std::array<QCheckBox *, 7> ChkDias;
    QPushButton *BtnSimular, *BtnGenerar, *BtnNuevos;

    // The parameters into the controls.
    void Mostrar(const TRFinanciacionParametros &p);
    // The parameters as the controls hold them (on the row shown).
    TRFinanciacionParametros Parametros() const;
    // Viewing mode: a new row from the parameters shown, editable.
    void NuevosParametros();
    // "Simulación de calculo [F7]".
    void Simular();
    // "&Generar Financiación".
    void Generar();
    // The company typed, or chosen in the browser.
    void TomarEmpresa(const QString &codigo);
    void BuscarEmpresa();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool Validar() override;

public slots:
    // "Salir": new parameters changed in viewing mode are offered for saving first.
    void reject() override;

private:
    void habilitar(bool editable);
    void seguirAplicacion();
    bool importeYTasa();
    bool m_modificado = false;
};

// The four lines of the simulation: amount, rate, interest at the date and the difference in
// percent, each label padded to 25 and value to 15 characters, separated by carriage returns.
QString TextoSimulacion(const TRFinanciacionParametros &p, const QString &simbolo, TDateTime hasta,
    const TImporte &interes);

// The parameters of a non-zero id (viewing mode), or a new financing from the entity's
// conditions for id 0; idSalida is the id of the row the form shows when it closes.
TModalResult MostrarFinanciacionABM(const QString &titulo, qint64 id, qint64 &idSalida);
// The simulator; on OK the record takes the edited values. Cancel without showing anything for
// an amount of 0.
TModalResult SimularFinanciacion(TRFinanciacionParametros &p);

// The menu commands and the browser's "Parámetros Financiación".
void RegistrarPantallasFinanciacion();
