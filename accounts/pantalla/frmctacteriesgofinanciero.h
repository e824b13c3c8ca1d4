#pragma once
// "Riesgo Financiero de Empresa": what of a company's credit limit its balance, cheques,
// unbilled delivery notes and the current operation use, and what is left.

#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"
#include "invoicing/terminacionfacturador.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmCtaCteRiesgoFinanciero : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCtaCteRiesgoFinanciero(QWidget *owner = nullptr);

    TREmpresa E;
    TRRiesgoCredito Riesgo;

    QLabel *LblTitulo;
    QWidget *PnlChqEnCartera, *PnlChqEntregadosA3ros, *PnlRemNoFact;
    QLineEdit *EdtLimite, *EdtSaldo, *EdtOperacion, *EdtChqEnCartera, *EdtChqEntregados,
        *EdtRemitos, *EdtTotalUtilizado, *EdtDisponible;
    QLabel *LblDisponible;
    QPushButton *BtnVerCtaCte, *BtnVerRemitos, *BtnVerChqEnCartera, *BtnVerChqEntregados;

    // Shows the record: the company, the panels the branch switches on, amounts and verdict.
    void Mostrar(const TRRiesgoCredito &riesgo);
};

// The window for the record, modal; OK for "&Aceptar", Cancel otherwise.
TModalResult MostrarCtaCteRiesgoFinanciero(const TRRiesgoCredito &riesgo);
// The measure with no operation, shown whatever it finds (the company screens).
void MostrarRiesgoFinancieroEmpresa(qint64 idEmpresa);

// The hooks and the menu command of the credit risk.
void RegistrarRiesgoCredito();
