#pragma once
// The national agency's withholding and perception regimes of a period: their rows, the lines of
// their files and their listings. Three shapes share it:
//   - gross income by month and fortnight (IBBTmp, a temporary table of the connection, and its
//     nested listing: voucher, its province lines, the province totals); no file;
//   - VAT, social security and income tax suffered (one query; one file line per row);
//   - income tax and VAT withheld in payments (the certificates; their SICORE file, sicore.h).
// Every query keeps to the current entity and leaves annulled and deleted rows out; dates and
// ids are bound, never written into the text.

#include "foundation/importe.h"
#include "printing/reportegrilla.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace platform {
class Dataset;
class Query;
} // namespace platform

// What GetNombreAbrevYNroLegalComprobante gives, over the voucher alias `f` joined with its type
// row `t` (TiposComprobantes ON t.Tipo = f.TipoComprobante): no stored-function call per row.
QString SqlNombreAbrevYNroLegal(const QString &f, const QString &t);

// ---- Gross income by fortnight ----------------------------------------------------------------

enum class TRegimenIB : quint8 {
    PercepcionesCompras,
    PercepcionesVentas,
    RetencionesCobros,
    RetencionesPagos
};

struct TPeriodoIB
{
    QDate Desde, Hasta;
};
// Only the first fortnight: days 1 to 15; only the second: 16 to the month's last day; both or
// neither: the whole month.
TPeriodoIB PeriodoIB(int anio, int mes, bool primera, bool segunda);

// "Percepciones en Compras", "Percepciones en Ventas", "Retenciones en Cobros", "Retenciones
// en Pagos".
QString TituloIB(TRegimenIB regimen);
// "No se registran Percepciones en el periodo." or "... Retenciones ...".
QString MensajeSinIB(TRegimenIB regimen);

// Rebuilds IBBTmp with the period's rows (throws platform::DatabaseError); the rows it holds.
int ArmarIBBTmp(TRegimenIB regimen, const TPeriodoIB &periodo);
// Opens "SELECT * FROM IBBTmp" (one row per tax line) on the query.
void AbrirIBBTmp(platform::Query &q);
// The nested listing over IBBTmp: each voucher with its province lines and its total, then the
// totals by province and the whole total. `mes` is the month's name.
void MostrarReporteIB(TRegimenIB regimen, const QString &mes, int anio);
TDescripcionGrilla DescripcionReporteIB(TRegimenIB regimen, const QString &mes, int anio);

// ---- VAT, social security and income tax suffered --------------------------------------------

enum class TRegimenSufrido : quint8 {
    IvaPercepcionesCompras,
    IvaRetencionesCobros,
    SussRetencionesCobros,
    GananciasRetencionesCobros,
};

struct TRegimenSufridoInfo
{
    QString Caption; // the screen's caption
    QString Archivo; // the file's default name
    QString Titulo; // the listing's title
    QString ColumnaImporte; // "Importe" or "Total"
};
const TRegimenSufridoInfo &InfoRegimenSufrido(TRegimenSufrido regimen);

// Opens the period's rows on the query (throws platform::DatabaseError).
void AbrirRegimenSufrido(platform::Query &q, TRegimenSufrido regimen, QDate desde, QDate hasta);
// One row of a dataset read by column name: each name is looked up once, then the values are
// read in place, without moving the cursor (the file writers read 100,000 rows so). A missing
// column throws platform::DatabaseError naming it; NULL reads as "", 0, 0 and no date.
class TFilaDatos
{
public:
    explicit TFilaDatos(const platform::Dataset &q)
        : m_q(q)
    { }
    int Fila = 0;
    QString Texto(const char *columna) const;
    qint64 Entero(const char *columna) const;
    TImporte Importe(const char *columna) const;
    QDate Fecha(const char *columna) const;

private:
    QVariant valor(const char *columna) const;
    const platform::Dataset &m_q;
    mutable std::vector<std::pair<const char *, int>> m_indices;
    mutable size_t m_siguiente = 0;
};

// A column's amount as the server sends it (decimal text, or a real), exact; NULL is 0.
TImporte ImporteDelServidor(const QVariant &v);

// The file line of a row; throws archivofiscal::EDesbordeCampo for an amount beyond the field's
// capacity.
QString LineaRegimenSufrido(TRegimenSufrido regimen, const TFilaDatos &f);

namespace platform {
class DataGrid;
}
// The grid previews the file: its column LineaAExportar shows each row's line (or why the row has
// none) and CrtExp the line's length. Both columns must be in the query (empty placeholders).
void MostrarLineasEnGrilla(platform::DataGrid *grilla, const platform::Dataset &q,
    const std::function<QString(const TFilaDatos &)> &linea);
// The regime of a VAT perception as written: "241" when none is stored or its number is 0.
QString RegimenPercepcionIva(const QString &codigo);

// The column's index in the dataset, by name without regard to case; -1 when missing.
int IndiceCampo(const platform::Dataset &q, const QString &columna);
// The ids joined by commas ("12,15"): one bound value for FIND_IN_SET.
QString ListaIds(const QList<qint64> &ids);
// The whole-number column of every row of the dataset, in row order.
QList<qint64> IdsDeFilas(const platform::Dataset &q, const QString &columna);
// The sum of a column over every row (the current row kept).
TImporte SumarColumna(platform::Dataset &q, const QString &columna);
// A short text naming a row's voucher for messages ("FA-A 0003-00001234 Cliente").
QString NombreComprobanteFila(const platform::Dataset &q, int fila);

// Writes one line per row of the open query to the file, in row order: every line first, then
// the file whole (an existing file refused unless `reemplazar`). False, with the message shown,
// when a line does not fit (naming the voucher), the user cancels the progress window or the
// file cannot be written; nothing is written then.
bool EscribirArchivoLineas(const platform::Dataset &q, const QString &ruta,
    const std::function<QString(const TFilaDatos &)> &linea, bool reemplazar);

// The listing of the rows of a suffered regime with its total.
void MostrarReporteRegimenSufrido(TRegimenSufrido regimen, platform::Dataset &q);

// ---- Withheld in payments (SICORE) -------------------------------------------------------------

// The certificates of types 100 and 116 of the period, with what their file line needs: the
// payment order (IdOrden, OrdenNroPtoVta, OrdenNroComprobante, OrdenTotal), the company's document
// type (TipoDocEmpresa) and the first live tax line by lowest id (TribEsInscripto,
// TribEsDevolucion, TribCodigoRegimen, TribBaseImp; NULL without one).
void AbrirRetencionesPagos(platform::Query &q, QDate desde, QDate hasta);
void MostrarReporteRetencionesPagos(platform::Dataset &q, const QString &periodo);
