#pragma once
// The grid report: a listing is a description (its SQL with bound values, its columns, its group
// levels, its titles and totals) handed to TReporteGrilla, which reads the rows, lays out the
// bands, previews, prints and exports them. Every listing of the reports and the statutory
// screens goes through it; none builds bands of its own.
//
// Levels: level 0 is the report's own query; each further level is a query whose rows hang under
// a row of the level above, by the value of `CampoEnlace` equal to the parent's `CampoPadre`
// (one statement per level, its rows kept in the order the query gives them within each parent).
// A row prints as: its heading line (`Encabezado`), its cells, a line after them (`TrasFila`),
// the column titles of the level below (`TitulosHijo`), the rows of the level below, and its group
// total (`TotalGrupo`: the sums of some columns of the rows below it). Level 0's column titles go
// in the page header when `TitulosEnPagina`.
//
// Totals: the rows of `NivelTotales` are the ones counted and summed: page totals (page footer,
// with `TituloConteoPagina`), final totals and the count (summary, with `TituloConteoFinal`).
// They are exact (TImporte) and come from the layout, so a reprint, a page painted alone, the PDF
// and the workbook show the same figures. `SumaFila` leaves a row out of every sum (it is still
// counted); `TextoCelda` replaces what a cell shows.
//
// Columns marked `Costo` are dropped when the user lacks permission 17 ("Permite ver Costos"):
// absent from the preview, the print, the PDF and the workbook alike.
//
// Values enter the SQL only as bound parameters (":nombre" in the text, the value in
// `TSqlGrilla::Valores`); rows are read once, forward-only, into typed values (whole numbers,
// TImporte for DECIMAL and real columns, dates, texts) under a progress window.

#include "foundation/importe.h"
#include "platform/report/report.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// A statement and the values of its parameters (QDate, whole numbers, texts).
struct TSqlGrilla
{
    QStringList Lineas;
    QList<QPair<QString, QVariant>> Valores;

    TSqlGrilla &Linea(const QString &linea)
    {
        Lineas << linea;
        return *this;
    }
    TSqlGrilla &Valor(const QString &nombre, const QVariant &valor)
    {
        Valores.append({ nombre, valor });
        return *this;
    }
    // The text with each value written in as the server's literal (for the SQL dump and tests).
    QString Expandido() const;
};

using TValorGrilla = std::variant<std::monostate, qint64, TImporte, QDate, QString>;

// The rows of one level as read.
struct TTablaGrilla
{
    QStringList Campos;
    std::vector<std::vector<TValorGrilla>> Filas;

    int Columna(const QString &campo) const; // -1 when the query has no such column
    const TValorGrilla &Valor(int fila, const QString &campo) const;
    QString Texto(int fila, const QString &campo) const;
    qint64 Entero(int fila, const QString &campo) const;
    TImporte Importe(int fila, const QString &campo) const;
    QDate Fecha(int fila, const QString &campo) const;

    QHash<QString, int> Indice; // lower-case name -> column
};

struct TColumnaGrilla
{
    QString Campo; // a column of its level's rows (or the name of a computed one)
    QString Titulo;
    double Ancho = 20; // millimetres
    platform::report::Align Alineacion = platform::report::Align::Left;
    // Amounts: a number mask ("#,##0.00"); dates: a date mask ("dd/mm/yy"); empty: as read
    // (amounts with "#,##0.00", dates as "dd/mm/yyyy").
    QString Mascara;
    bool Totaliza = false;
    bool Costo = false; // hidden without permission 17
    // A computed amount (a line total); the column then needs no field of the query.
    std::function<TImporte(const TTablaGrilla &tabla, int fila)> Calculo;
};

struct TTotalGrupo
{
    QString Titulo; // "Total :"
    QStringList Campos; // columns of the level below that are summed under their own column
    // The title for each row, in place of `Titulo` ("Total IBB FA-A 0001-00000012 :").
    std::function<QString(const TTablaGrilla &tabla, int fila)> TituloFila = {};
};

struct TNivelGrilla
{
    TSqlGrilla Sql;
    QString CampoEnlace, CampoPadre; // levels below the first
    std::vector<TColumnaGrilla> Columnas;
    // A line printed above the row's cells; empty text: a blank line.
    std::function<QString(const TTablaGrilla &tabla, int fila)> Encabezado;
    // A line printed after the row's cells, before the titles of the level below.
    std::function<QString(const TTablaGrilla &tabla, int fila)> TrasFila;
    bool TitulosHijo = false;
    std::optional<TTotalGrupo> TotalGrupo;
};

struct TDescripcionGrilla
{
    QString Titulo; // the document's name (spooler, PDF)
    QString TituloEtiqueta; // the title line of every page
    bool Apaisado = false;
    bool TitulosEnPagina = true;
    std::vector<TNivelGrilla> Niveles;
    int NivelTotales = 0;
    QString TituloConteoPagina; // empty: no page totals
    QString TituloConteoFinal; // empty: no summary
    std::function<bool(const TTablaGrilla &tabla, int fila)> SumaFila;
    std::function<std::optional<QString>(
        const TTablaGrilla &tabla, int fila, const TColumnaGrilla &columna)>
        TextoCelda;
    // Called with each statement's text, values written in, before it runs (the SQL dump).
    std::function<void(const QString &sql)> AntesDeAbrir;
    QString NombreArchivo; // proposed name of the PDF and the workbook
};

class TReporteGrilla
{
public:
    explicit TReporteGrilla(TDescripcionGrilla descripcion);
    TReporteGrilla(const TReporteGrilla &) = delete;
    TReporteGrilla &operator=(const TReporteGrilla &) = delete;

    // Reads every level; throws platform::DatabaseError. True when level 0 has rows.
    bool Leer();
    bool Vacio() const { return m_tablas.empty() || m_tablas[0].Filas.empty(); }
    const TTablaGrilla &Tabla(int nivel) const { return m_tablas[size_t(nivel)]; }
    // The columns of a level that print (cost columns dropped without permission 17).
    const std::vector<TColumnaGrilla> &Columnas(int nivel) const;
    // Rows of a level under a row of the level above, in print order.
    const std::vector<int> &Hijos(int nivel, int filaPadre) const;

    // Builds the bands (after Leer) with the listing's header and footer.
    void Armar();
    platform::report::Report Reporte;

    // After a layout (prepare, a print, a PDF): per page, the count and sums of the totals
    // level's rows on it; and the whole report's. Sums follow the totalled columns of that level.
    std::vector<int> CantidadPagina;
    std::vector<std::vector<TImporte>> TotalesPagina;
    int CantidadFinal = 0;
    std::vector<TImporte> TotalesFinales;
    // A row's group total of column `campo` of the level below.
    TImporte TotalGrupo(int nivel, int fila, const QString &campo) const;
    // The text a cell shows.
    QString TextoCelda(int nivel, int fila, const TColumnaGrilla &columna) const;

    // The totals level's printed rows with their visible columns, titles, amounts as numbers in
    // their format and the totals row. False with a Spanish reason.
    bool ExportarXlsx(const QString &ruta, QString *error = nullptr);
    // The paged preview with its print, PDF and "Excel" buttons (the file names asked through
    // the message routines).
    void Mostrar();
    platform::report::PreviewOptions OpcionesVista();
    // A direct print on the listing printer; false with the message shown.
    bool Imprimir();
    // The grid report whose preview is open, null otherwise (a test's preview handler runs the
    // preview's export through it).
    static TReporteGrilla *&ReporteEnVista();

private:
    struct TEstado;
    std::shared_ptr<TEstado> m_e;
    TDescripcionGrilla m_d;
    std::vector<TTablaGrilla> m_tablas;
};

// Runs a listing: reads it; no rows: "Consulta sin Resultado." and false; otherwise builds it
// and previews it (or prints it directly when `imprimir`). True when it had rows.
bool MostrarReporteGrilla(TDescripcionGrilla descripcion, bool imprimir = false);
