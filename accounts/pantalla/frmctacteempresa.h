#pragma once
// "Cuenta Corriente": the statement of one company for a period, with its balances, the print,
// the spreadsheet export, the mail of the report and the voucher behind a row; the batch print of
// every company of a class.

#include "accounts/ctacte.h"
#include "accounts/ctacte/estadoctacte.h"
#include "companies/empresa.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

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

// "Cuenta Corriente" of movements the caller assembles (a bank's deferred cheques, a projected
// debt): shown as a statement with their running balance from 0, to accept or cancel. The rows
// go to the connection's own temporary CCTmp, so workstations never see each other's.
class TFrmCtaCteEmpresaTMP : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCtaCteEmpresaTMP(QWidget *owner = nullptr);

    TREmpresa E;
    QString Divisa;
    // The sum of the rows shown.
    TImporte STtl;
    QString Titulo;

    platform::Query *MyQCCempreTMP;
    platform::DataGrid *cxGrdCtaCte;
    QLabel *LblTitulo, *LblSaldoTotal, *LblLadoTotal;
    QLineEdit *EdtSaldoTotal;
    QPushButton *BtnVerComprobante, *BtnImprimir, *BtnCtaCte;
    TRptCtaCteEmpresa Rpt;

    // CCTmp made again with the movements that name a company; false when none does or the
    // server refuses them.
    bool Cargar(const std::vector<TRCtaCte> &movimientos);
    // The rows of CCTmp, their total and its side.
    void Refrescar();
    void Imprimir();
    void VerComprobante();
    // The statement of E from the ledger.
    void VerCtaCte();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    bool m_encabezado = false;
};

// Shows the movements in the preview titled `titulo` (none: "Cuenta Corriente"): Ok when the
// user accepts, Cancel otherwise, 0 after "No se registran movimientos." when nothing could be
// shown.
TModalResult MostrarCtaCteEmpresaTMP(
    const QString &titulo, const TREmpresa &e, const std::vector<TRCtaCte> &movimientos);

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
