#pragma once
// The cheque list: the portfolio, one company's cheques or date ranges in a grid from which the
// user accepts one cheque. Depositable cheques (payment date in the last 30 days) are orange,
// rejected ones black; in portfolio mode the panel counts what is in portfolio and what can be
// deposited today.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"
#include "treasury/chequesmuestra.h"

#include <QList>

class QLabel;
class QLineEdit;
class QWidget;
struct TRCheque;
struct TREmpresa;

class TFrmChequesMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmChequesMuestra(QWidget *owner = nullptr);

    bool FiltraEnCartera = false;
    TTotalesCartera Totales;
    TDateTime Ahora_ = 0;
    int ColEstado = -1; // field indexes the row colours read
    int ColFecha = -1;

    platform::Query *MyQChequesMuestra;
    platform::DataGrid *Grilla;
    QWidget *PnlTotales;
    QLabel *LblEnCartera;
    QLabel *LblADepositar;
    QLineEdit *EdtTotalSeleccionado;
    QLineEdit *EdtNroInterno;

    // Opens the query; false when it has no rows.
    bool Abrir(const QStringList &sql, const QString &titulo, bool totales, bool fechaRecibido);
    qint64 IdActual() const;
    // The sum of the selected rows' amounts.
    TImporte TotalSeleccionado() const;
    // The first cheque whose internal number begins with the text.
    void BuscarNroInterno(const QString &texto);

protected:
    bool Validar() override;

private:
    void MostrarTotales();
    void ActualizarSeleccion();
};

// The general list (the menu's portfolio, the company master); the modal result (0 without rows,
// after "Consulta sin Resultado.").
TModalResult MostrarChequesMuestra(const TFiltroChequesMuestra &filtro, TRCheque &cheque);
// The portfolio picker; 0 without a form when nothing is left ("Sin cheques en cartera
// disponibles").
TModalResult SeleccionarChequeEnCartera(const QList<qint64> &idsExcluidos, TRCheque &cheque);
// The cheques received from (recibidos) or delivered to a company.
TModalResult SeleccionarChequeEmpresa(
    bool recibidos, const TREmpresa &empresa, const QList<qint64> &idsExcluidos, TRCheque &cheque);
