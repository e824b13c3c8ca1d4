#pragma once
// What the ledger and the trial balance share: a date range that always lies inside the active
// fiscal year (asked with "Movimientos entre Fechas", put back to the year's bounds with the
// eraser), the account list of the consult, "&Imprimir [F7]" enabled when the list has rows, F2 to
// close and the period text of their prints.

#include "accounting/mayores.h"
#include "accounting/pantalla/rangoejercicio.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QLabel;
namespace platform::report {
class Report;
}
class QVBoxLayout;

class TFrmContabConsultaEjercicio : public TFrmDlgBase, public TRangoEjercicio
{
    Q_OBJECT
public:
    TFrmContabConsultaEjercicio(QWidget *owner, const QString &caption, const char *nombre);

    platform::Query *MyQCuentas;
    platform::DataGrid *Grilla;
    QPushButton *BtnConsultar, *BtnImprimir;
    QLabel *LblEstado;
    virtual void Consultar() = 0;
    virtual void Imprimir() = 0;
    // The filter of the consult: the current entity, the active year, the range.
    TFiltroMayores Filtro() const;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;
    // Enables the print for a list with rows.
    void Habilitar();
    // The print of the account list, when enabled (false when not): built by `armar` with the
    // list's controls held (false: nothing to show), then shown.
    bool ImprimirCuentas(const std::function<bool(platform::report::Report &)> &armar);
    // Ends the form's column: the status line, then the row of buttons with `propios` first, in
    // their order, before "&Imprimir [F7]".
    void TerminarColumna(std::initializer_list<QPushButton *> propios = {});
    QVBoxLayout *Raiz;
    QWidget *Filtros; // the range's row; the subclass adds its own controls below it
};

// Amounts of the grids and prints.
QString ImporteContab(const TImporte &x, bool blancoSiCero);
// Opens the query the caller prepared and shows it in the grid (see MostrarColumnasGrilla), its
// amounts with the amount mask and its dates short.
void AbrirConsultaContab(
    platform::DataGrid *grilla, platform::Query *q, const QList<QPair<QString, QString>> &columnas);
// The columns of a list by account: the account's code and description, then `resto`.
QList<QPair<QString, QString>> ColumnasCuentaContab(const QList<QPair<QString, QString>> &resto);

struct TListadoColumnas;
// The listing of columns with, on the rows given in `titulos`, a wide text over the space before
// the amounts (an account's title, its total's caption), and the summary's amounts under their
// columns from `primeraColumna` on.
struct TListadoContab
{
    QHash<int, QString> titulos; // row -> wide text
    double anchoTitulo = 0;
    QStringList resumenImportes;
    int primeraColumnaResumen = 0;
};
void ArmarListadoContab(
    const TListadoColumnas &l, const TListadoContab &extra, platform::report::Report &r);
// Adds the common title and footer and shows the paged preview (its PDF through the save dialog).
void MostrarListadoContab(platform::report::Report &r);
