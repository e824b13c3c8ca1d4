#pragma once
// The figures of the three dashboard pages, computed on the server without any widget: the
// position page (assets against liabilities from the connection's temporary tables SaldosTMP,
// CajaEftTMP and StockValTMP), the month page (sales, purchases, VAT, rankings, pending documents)
// and the articles page (sales by set, category, article and variant over a day, month or year).
//
// Every list that reaches the SQL text was checked first (configdashboard.h); dates and ids are
// bound. Amounts are TImporte; a figure that is off is not queried and counts 0.

#include "foundation/importe.h"
#include "reports/tablero/configdashboard.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

// ---- Position page ---------------------------------------------------------------------------

struct TFigurasPosicion
{
    TImporte VTActFSaldosAlDebe, VTActFCajaEft, VTActFChqEnCartera, VTActFStockAlCosto,
        VTActFStockRemitido;
    TImporte VTPasFSaldosAlHaber, VTPasFChqRechazados;

    TImporte TotalActivo() const;
    TImporte TotalPasivo() const;
};

// Builds the connection's temporary tables of the entity, amounts in the display currency.
// Throws platform::DatabaseError on a server error.
void ArmarTablasPosicion(qint64 idEntidad, QChar divisa);
// The figures the settings switch on (the tables already built). An empty `error` when every
// setting could be used; otherwise the message naming the malformed one (its figures count 0).
TFigurasPosicion CalcularPosicion(const TRDashboardConfig &c, qint64 idEntidad, QString &error);
// "RESULTADO POSITIVO : 1.234,50"; a difference of 0 or less reads "NEGATIVO".
QString TituloResultado(const TImporte &activo, const TImporte &pasivo);
// An amount with the page's mask "#,##0.00".
QString TextoImporteTablero(const TImporte &importe);
// The class letters of a stored list for the balances report (none for "Todos").
QString ClasesSql(const QString &clasesIN);

// ---- Month page ------------------------------------------------------------------------------

struct TPuntoTablero
{
    QString Etiqueta;
    TImporte Valor;
};
using TSerieTablero = QList<TPuntoTablero>;

struct TDatosMes
{
    QDate FD, FH;
    TSerieTablero Ventas; // the whole year, one point per month with sales
    TSerieTablero Vendedores, Empresas; // the seven best of the month
    TImporte TotalCompras, TotalVentas, IVACompras, IVAVentas;
    TImporte PedFacturados, PedPendientes; // orders of every date
    qint64 RemFacturados = 0, RemNoFacturados = 0, OTPendientes = 0, OTFinalizado = 0;
};

// The voucher types of the purchases (with 52 only when conIVA) and of the sales (with the
// Z closings when the branch counts them in VAT), as SQL lists.
QString TiposComprasTablero(bool conRetencionIVA);
QString TiposVentasTablero();
// The month of `fecha`; the charts the settings leave off stay empty.
TDatosMes CalcularMes(const TRDashboardConfig &c, const QDate &fecha);

// ---- Articles page ---------------------------------------------------------------------------

enum class TPeriodoArts { Diario, Mensual, Anual };

struct TFiltroArts
{
    TPeriodoArts Periodo = TPeriodoArts::Mensual;
    QDate FD, FH;
    bool Cantidades = false; // the charts and the set and category totals in quantities
};
// The period of that kind around `fecha`.
TFiltroArts FiltroArtsDe(TPeriodoArts periodo, const QDate &fecha, bool cantidades);

struct TFilaConjunto
{
    QString Conjunto, Rubros;
    TImporte Total;
};
struct TFilaRubro
{
    int Rubro = 0;
    QString NombreRubro;
    TImporte Total;
};
struct TFilaArticuloTablero
{
    qint64 IdArt = 0;
    QString Articulo;
    TImporte Total, TtlCantidad;
};

// The chart of the period: every invoiced line, or those of the categories of a code list, of
// one category or of one article (the first condition given counts).
struct TCondicionArts
{
    QString RubrosTexto; // code-list text
    int Rubro = -1;
    qint64 IdArticulo = 0;
};
TSerieTablero SerieArts(const TFiltroArts &f, const TCondicionArts &cond = {});
// The sets with a total, largest first; sets whose category text is malformed are skipped.
QList<TFilaConjunto> ConjuntosArts(const TFiltroArts &f);
// The active categories of a set's code list with a total, largest first.
QList<TFilaRubro> RubrosArts(const TFiltroArts &f, const QString &rubrosTexto);
// The articles of a category (by base article when variants are in use), largest first.
QList<TFilaArticuloTablero> ArticulosArts(const TFiltroArts &f, int rubro, bool variantes);
// The variants of a base article, largest first.
QList<TFilaArticuloTablero> VariantesArts(const TFiltroArts &f, qint64 idArtBase);
