#pragma once
// "Cuenta Corriente": the statement of one company for a period, with its balances, the print,
// the spreadsheet export, the mail of the report and the voucher behind a row; the batch print of
// every company of a class.

#include "accounts/ctacte/estadoctacte.h"
#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DataGrid;
class Query;
} // namespace platform

class TFrmCtaCteEmpresa : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCtaCteEmpresa(QWidget *owner = nullptr);

    TREmpresa E;
    TDateTime FDesde = 0, FHasta = 0;
    QString Divisa;
    TSaldosCtaCte Saldos;
    bool MuestraSaldoComprobanteEnCtaCte = false;
    QString Titulo;
    // The report's job name when it differs from the title (the batch).
    QString TituloTrabajo;

    platform::Query *MyQCCempre;
    platform::DataGrid *cxGrdCtaCte;
    QLabel *LblTitulo;
    QLabel *LblSaldoAnterior, *LblSaldoPeriodo, *LblSaldoPosterior, *LblSaldoTotal;
    QLineEdit *EdtSaldoAnterior, *EdtSaldoPeriodo, *EdtSaldoPosterior, *EdtSaldoTotal;
    QLabel *LblLadoAnterior, *LblLadoPeriodo, *LblLadoPosterior, *LblLadoTotal;
    QPushButton *BtnImprimir, *BtnExportar, *BtnVerComprobante, *BtnEnviarMail;
    QAction *ActMailEnviarCtaCte;
    TRptCtaCteEmpresa Rpt;

    // Title, rows and balances of E for the period.
    void Refrescar();
    // The report of the rows as they stand, previewed (or printed directly when not `previa`).
    void Imprimir(bool previa = true);
    void Exportar();
    void VerComprobante();
    void EnviarPorMail();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    bool m_encabezado = false;
    // The report over the current rows, with the common listing title added once.
    void PrepararReporte();
};

// Every profile but the guest sees statements; otherwise the user is told and false.
bool PerfilCtaCteAdmitido();

// Shows (or, with imprimirDirecto, previews the report of) the statement of the company, asking
// the period again and again; a company without id is asked first, and another one after the
// period is cancelled.
void MostrarCtaCteEmpresa(const TREmpresa &e, bool imprimirDirecto);
// The statement of every company of a chosen class that moved in a chosen period.
void ImprimirCtaCteTodas();
// Asks for a bank and shows its statement.
void MostrarCuentaBancaria();

// The menu commands and the hooks of the statement.
void RegistrarEstadoCtaCte();
