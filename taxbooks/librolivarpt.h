#pragma once
// The printed VAT book: its columns come from the chosen format (one title, cell and total per
// format column, the text columns at their widths and the amount columns sharing the rest of the
// page), its lines from the book's data set (datoslibroiva.h).
//
// The printed lines are worked out first: runs of consecutive small final-consumer vouchers
// folded into one line when asked, annulled vouchers marked. The report is then laid out, and
// each page's totals, the transport carried to the next page and the final totals come from that
// layout, so a page painted alone, a second print and the PDF show the same figures and every
// voucher adds once. The VAT summaries follow on pages of their own.

#include "foundation/importe.h"
#include "platform/report/report.h"
#include "taxbooks/datoslibroiva.h"
#include "taxbooks/formatoslibroiva.h"

#include <QFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct TOpcionesLibroIVA : TParametrosLibroIVA
{
    bool ResumenPorProvincia = false;
    bool Resumen = true;
    bool Agrupar = false;
    int ProximaPagina = 1;
    bool PaginasConsecutivas = false;
    TDateTime FechaListado = 0;
};

// Page-title texts and the first page number.
struct TTitulosLIVA
{
    QString NombreEmpresa, Titulo1, Titulo2, Titulo3, Domicilio, TituloRpt, Fecha;
    int NroPagOriginal = 1;
};

// The format's title with @CLASE/@clase, @FDESDE/@fdesde and @FHASTA/@fhasta replaced (only the
// all-upper and all-lower spellings), and the province when filtering by one.
QString TituloLibroIVA(const QString &titulo, const TParametrosLibroIVA &p);
// The titles from the current entity and branch; the first page is the next page number only
// with consecutive numbering.
TTitulosLIVA ArmarTitulosLIVA(const TFormatoLibroIVA &f, const TOpcionesLibroIVA &o);

// One printed column of the format.
struct TColumnaImpresaLIVA
{
    int N = 0; // the format's column number
    QString Titulo;
    QString Campo; // empty: a title without cells
    bool EsImporte = false;
    bool Negrita = false;
    bool Totaliza = false;
    double Left = 0;
    double Width = 0;
};

// The columns of a format laid out over a band of that width: each at the width of its
// characters in the column font, 2 pixels apart from x = 10; when there are amount columns they
// share equally what the text columns leave, less 1 pixel each. A column with a field and no
// title keeps its place.
std::vector<TColumnaImpresaLIVA> DisponerColumnasLIVA(const TFormatoLibroIVA &f, double anchoBanda);
// The column font: Arial 6, bold when asked.
QFont FuenteColumnaLIVA(bool negrita);

// One printed line: its cells (one per printed column) and the amounts of the totalised columns.
struct TLineaLIVA
{
    QStringList Celdas;
    std::vector<TImporte> Importes;
    int Comprobantes = 1;
    bool Anulado = false;
};

// Builds TmpCompLIVA (and OTTmp) under a progress box whose "Cancelar" stops it between
// statements; no voucher: the message and false. Also false when cancelled.
bool ArmarDatosLibroIVA(const TParametrosLibroIVA &p, bool conOTTmp);
// The VAT-rate summaries of TmpCompLIVA (debit: positive bases; credit: negative), each rate's
// base and VAT converted into the local currency at the voucher's rate and cut to the cent; the
// statement that sets their currency value runs first on the same connection.
QString ValorMonedaResumenLIVA();
QString SelectResumenTasasLIVA(bool debito);
// The columns of TmpCompLIVA in lower case; only its amounts with `importes`.
QSet<QString> ColumnasTmpCompLIVA(bool importes = false);

// The lines of TmpCompLIVA in the order it was filled, grouping runs when `agrupar`.
std::vector<TLineaLIVA> ArmarLineasLIVA(
    const std::vector<TColumnaImpresaLIVA> &columnas, bool agrupar, bool ordenPorTipo);

class TLibroIVARpt
{
public:
    // Builds the data set and the report; false when the format is missing, there are no
    // vouchers (with the message) or the user cancelled.
    bool Armar(const TOpcionesLibroIVA &o);
    platform::report::Report Reporte;

    std::vector<TColumnaImpresaLIVA> Columnas;
    std::vector<TLineaLIVA> Lineas;
    TTitulosLIVA Titulos;
    // After a layout: per page, the sums of its lines and the transport brought to it.
    std::vector<std::vector<TImporte>> TotalesPagina, Transporte;
    std::vector<TImporte> TotalesFinales;

private:
    struct TEstado;
    std::shared_ptr<TEstado> m_estado;
};

// The whole run for one book: builds it and shows the paged preview; the temporary tables are
// dropped at the end.
void ImprimirLibroIVA(const TOpcionesLibroIVA &o);
