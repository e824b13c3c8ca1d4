/*
 * Draws the article sales page as a drill-down of four lists, from sets to categories to articles
 * to variants, each with a line chart, under a chart of the whole period. Calcular turns the
 * header controls into Filtro, queries the global series and the sets, and fills the first list.
 * Filling a list selects its first row and runs that list's handler, which draws the row's chart
 * and fills the next list, so one call refreshes the whole chain. Each handler finds its record by
 * using the table row as an index into the matching member list, so the two must keep the same
 * order.
 */
#include "reports/tablero/frmdashboardarts.h"

#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/tablalectura.h"
#include "platform/db/databaseerror.h"
#include "reports/tablero/frmdashboardconfig.h"

#include <QButtonGroup>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *lista(QWidget *padre, const char *nombre, const QStringList &columnas)
{
    QTableWidget *g = CrearTablaLectura(padre, nombre, columnas);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return g;
}

// Adding the list and the chart to the box's layout makes the box their parent, so hiding a group
// also hides both of them. The equal stretch gives each half the width.
QGroupBox *grupo(QWidget *padre, const char *nombre, const QString &titulo, QTableWidget *g,
    TVistaGrafico *chart)
{
    auto *box = new QGroupBox(titulo, padre);
    box->setObjectName(QLatin1String(nombre));
    auto *l = new QHBoxLayout(box);
    l->addWidget(g, 1);
    l->addWidget(chart, 1);
    return box;
}

QTableWidgetItem *celda(const QString &texto, bool numero = false)
{
    auto *i = new QTableWidgetItem(texto);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Serves money and quantities alike, so both show two decimals: 1234.5 is laid out by the mask as
// 1,234.50, with the separators FormatearNumero applies.
QString cantidad(const TImporte &i)
{
    return FormatearNumero(QStringLiteral("#,##0.00"), i);
}

// An article's or a variant's row: its name, quantity and total.
QList<QTableWidgetItem *> celdasArticulo(const TFilaArticuloTablero &f)
{
    return { celda(f.Articulo), celda(cantidad(f.TtlCantidad), true),
        celda(cantidad(f.Total), true) };
}

// Rebuilds a list with its reaction to row changes off, then runs it once for the first row.
template <class T, class F>
void llenar(QTableWidget *g, const QList<T> &filas, F celdas, const std::function<void()> &alElegir)
{
    {
        // Without the block, removing the old rows and selecting the first new one would fire
        // currentCellChanged, and its handler would run queries against a half-built table.
        const QSignalBlocker bloqueo(g);
        // Dropping every row also leaves no current cell, so with an empty `filas` currentRow()
        // stays -1 and the handler takes its "nothing chosen" branch.
        g->setRowCount(0);
        for (const T &f : filas) {
            const int r = g->rowCount();
            g->insertRow(r);
            int c = 0;
            for (QTableWidgetItem *i : celdas(f))
                g->setItem(r, c++, i);
        }
        if (g->rowCount() > 0)
            g->setCurrentCell(0, 0);
    }
    // Runs after the blocker's scope has ended and also for an empty list; that is how the charts
    // and lists further down get cleared instead of keeping the previous selection's data.
    alElegir();
}

} // namespace

TFrmDashboardArts::TFrmDashboardArts()
    : TPaginaDashboard("FrmDashboardArts", QStringLiteral("Dashboard"))
{
    auto *raiz = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    RbAnual = new QRadioButton(QStringLiteral("Anual"), this);
    RbMensual = new QRadioButton(QStringLiteral("&Mensual"), this);
    RbDiario = new QRadioButton(QStringLiteral("Diario"), this);
    // Checked before the toggled connections are made further down, so building the page starts no
    // query.
    RbMensual->setChecked(true);
    // The five radio buttons share one parent and would otherwise exclude one another as a single
    // set. Two groups let a period and a measure be checked at the same time.
    auto *periodos = new QButtonGroup(this);
    for (QRadioButton *r : { RbAnual, RbMensual, RbDiario })
        periodos->addButton(r);
    RbValores = new QRadioButton(QStringLiteral("Valores en $"), this);
    RbCantidades = new QRadioButton(QStringLiteral("Cantidades"), this);
    RbValores->setChecked(true);
    auto *medidas = new QButtonGroup(this);
    medidas->addButton(RbValores);
    medidas->addButton(RbCantidades);
    CmbxMes = CrearControl<QComboBox>(this, "CmbxMes");
    // The year 2000 is only a carrier for the month name. Items go in calendar order, so the index
    // is the month minus 1, which mesAnio and PeriodoMostrado both count on.
    for (int m = 1; m <= 12; ++m)
        CmbxMes->addItem(NombreMes(QDateAFecha(QDate(2000, m, 1))));
    CmbxAnio = CrearControl<QComboBox>(this, "CmbxAnio");
    // The index is the year minus 2000 (2024 sits at index 24); PeriodoMostrado selects by that
    // arithmetic, so the first year here and the 2000 there must change together.
    for (int a = 2000; a <= 2100; ++a)
        CmbxAnio->addItem(QString::number(a));
    cxLblDay = CrearControl<QLabel>(this, "cxLblDay");
    cxDtDay = CrearControl<QDateEdit>(this, "cxDtDay");
    cxDtDay->setCalendarPopup(true);
    BtnAnterior = Boton("BtnAnterior", QStringLiteral("<<"), [this] { Paso(-1); });
    BtnSiguiente = Boton("BtnSiguiente", QStringLiteral(">>"), [this] { Paso(1); });
    for (QWidget *w : std::initializer_list<QWidget *> { RbAnual, RbMensual, RbDiario, BtnAnterior,
             CmbxMes, CmbxAnio, cxLblDay, cxDtDay, BtnSiguiente, RbValores, RbCantidades })
        cabecera->addWidget(w);
    cabecera->addStretch();
    raiz->addLayout(cabecera);

    ChartGlobal = new TVistaGrafico(this, "ChartGlobal");
    auto *global = CrearControl<QGroupBox>(this, "GrpGlobal", QStringLiteral("Ventas Globales"));
    (new QVBoxLayout(global))->addWidget(ChartGlobal);
    raiz->addWidget(global, 2);

    GrdConj = lista(this, "GrdConj", { QStringLiteral("Conjuntos"), QStringLiteral("Totales") });
    GrdRubros = lista(this, "GrdRubros",
        { QStringLiteral("Nombre Rubro"), QStringLiteral("Rubro"), QStringLiteral("Totales") });
    GrdArts = lista(this, "GrdArts",
        { QStringLiteral("Articulo"), QStringLiteral("Cantidades"), QStringLiteral("Totales") });
    GrdArtsVar = lista(this, "GrdArtsVar",
        { QStringLiteral("Articulo"), QStringLiteral("Cantidad"), QStringLiteral("Totales") });
    ChartConj = new TVistaGrafico(this, "ChartConj");
    ChartRubro = new TVistaGrafico(this, "ChartRubro");
    ChartArts = new TVistaGrafico(this, "ChartArts");
    ChartArtsVar = new TVistaGrafico(this, "ChartArtsVar");
    GrpConj = grupo(this, "GrpConj", QStringLiteral("Ventas por Conjuntos"), GrdConj, ChartConj);
    GrpRubros
        = grupo(this, "GrpRubros", QStringLiteral("Ventas por Rubros"), GrdRubros, ChartRubro);
    GrpArts = grupo(
        this, "GrpArts", QStringLiteral("Ventas de Articulos del Rubro ..."), GrdArts, ChartArts);
    GrpArtsVar = grupo(
        this, "GrpArtsVar", QStringLiteral("Varientes del Articulo .."), GrdArtsVar, ChartArtsVar);
    grilla = new QGridLayout;
    grilla->addWidget(GrpConj, 0, 0);
    grilla->addWidget(GrpRubros, 0, 1);
    grilla->addWidget(GrpArts, 1, 0);
    grilla->addWidget(GrpArtsVar, 1, 1);
    raiz->addLayout(grilla, 4);

    raiz->addLayout(BotonesVolver());

    for (QRadioButton *r : { RbAnual, RbMensual, RbDiario, RbValores, RbCantidades })
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice toggles two buttons, the one switched off and the one switched
            // on; reacting only to the latter gives one calculation per change.
            if (on && !m_cargando)
                Calcular();
        });
    const auto mesAnio = [this] {
        bool ok = false;
        const int anio = CmbxAnio->currentText().toInt(&ok);
        if (m_cargando || !isVisible() || !ok)
            return;
        // Day 1 exists in every month, so going from 31 January to February cannot form an invalid
        // date. In the yearly view the hidden month box still supplies the month.
        CurDate = QDate(anio, CmbxMes->currentIndex() + 1, 1);
        Calcular();
    };
    connect(CmbxMes, &QComboBox::currentIndexChanged, this, mesAnio);
    connect(CmbxAnio, &QComboBox::currentIndexChanged, this, mesAnio);
    connect(cxDtDay, &QDateEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field merely loses focus, so an unchanged date is
        // ignored rather than queried again.
        if (m_cargando || cxDtDay->date() == CurDate)
            return;
        CurDate = cxDtDay->date();
        Calcular();
    });
    connect(GrdConj, &QTableWidget::currentCellChanged, this, [this] { ConjuntoElegido(); });
    connect(GrdRubros, &QTableWidget::currentCellChanged, this, [this] { RubroElegido(); });
    // Clicking the row that is already current raises no currentCellChanged; the double click lets
    // the user reload that category anyway.
    connect(GrdRubros, &QTableWidget::cellDoubleClicked, this, [this] { RubroElegido(); });
    connect(GrdArts, &QTableWidget::currentCellChanged, this, [this] { ArticuloElegido(); });
    connect(GrdArtsVar, &QTableWidget::currentCellChanged, this, [this] { VarianteElegida(); });
}

// Returns false before any sales query when the settings cannot be read. UsaVarientes has to be
// set before Calcular, because the handlers it sets off use it to choose the article query and to
// decide whether to go on to the variants.
bool TFrmDashboardArts::Cargar()
{
    mr = SalidaCerrar;
    if (!LeerConfig())
        return false;
    CurDate = FechaAQDate(GetFechaHoraServidor());
    UsaVarientes = UsaArticulosConComponentes();
    GrpArtsVar->setVisible(UsaVarientes);
    if (!UsaVarientes) // the articles take the variants' place
        grilla->addWidget(GrpArts, 1, 0, 1, 2);
    Calcular();
    return true;
}

// `sentido` is -1 or 1 and the unit follows the checked period. Qt shortens the day when the
// target month lacks it: 31 March back one month gives the last day of February, and a step
// forward then keeps that shorter day.
void TFrmDashboardArts::Paso(int sentido)
{
    if (RbDiario->isChecked())
        CurDate = CurDate.addDays(sentido);
    else if (RbMensual->isChecked())
        CurDate = CurDate.addMonths(sentido);
    else
        CurDate = CurDate.addYears(sentido);
    Calcular();
}

void TFrmDashboardArts::PeriodoMostrado()
{
    // The combo boxes signal when set from code, and mesAnio would then overwrite CurDate.
    // Stepping from 31 December 2024 to 31 January 2025 sets the month box first, while the year
    // box still says 2024, so without this flag CurDate would become 1 January 2024.
    m_cargando = true;
    const TPeriodoArts periodo = RbDiario->isChecked()
        ? TPeriodoArts::Diario
        : (RbAnual->isChecked() ? TPeriodoArts::Anual : TPeriodoArts::Mensual);
    // The handlers reuse this stored filter when a row is chosen later, so the details stay on the
    // same period and measure as the lists above them.
    Filtro = FiltroArtsDe(periodo, CurDate, RbCantidades->isChecked());
    const QString total
        = Filtro.Cantidades ? QStringLiteral("Cantidades") : QStringLiteral("Totales");
    // Only sets and categories have a single figure column whose meaning follows the measure; the
    // article and variant lists show quantity and total side by side.
    GrdConj->horizontalHeaderItem(1)->setText(total);
    GrdRubros->horizontalHeaderItem(2)->setText(total);
    const bool diario = periodo == TPeriodoArts::Diario;
    cxLblDay->setVisible(diario);
    cxDtDay->setVisible(diario);
    CmbxMes->setVisible(periodo == TPeriodoArts::Mensual);
    CmbxAnio->setVisible(!diario);
    if (diario) {
        const TDateTime f = QDateAFecha(CurDate);
        cxLblDay->setText(NombreDiaSemanaFecha(false, f) + QLatin1Char(' ') + FechaEnLetras(f));
        cxDtDay->setDate(CurDate);
    } else {
        CmbxMes->setCurrentIndex(CurDate.month() - 1);
        CmbxAnio->setCurrentIndex(CurDate.year() - 2000);
    }
    m_cargando = false;
}

void TFrmDashboardArts::Calcular()
{
    PeriodoMostrado();
    try {
        FijarGrafico(ChartGlobal, GraficoPeriodo(QString(), SerieArts(Filtro)));
        Conjuntos = ConjuntosArts(Filtro);
    } catch (const platform::DatabaseError &e) {
        // The empty list still goes through llenar below, which empties the lists and charts that
        // hang from it, so no rows of the former period remain under the new heading.
        Conjuntos.clear();
        MsjError(
            QStringLiteral("No se pudieron calcular las ventas: ") + QString::fromUtf8(e.what()));
    }
    llenar(
        GrdConj, Conjuntos,
        [](const TFilaConjunto &f) {
            return QList<QTableWidgetItem *> { celda(f.Conjunto), celda(cantidad(f.Total), true) };
        },
        [this] { ConjuntoElegido(); });
}

void TFrmDashboardArts::ConjuntoElegido()
{
    const int fila = GrdConj->currentRow();
    const bool hay = fila >= 0 && fila < Conjuntos.size();
    const QString rubros = hay ? Conjuntos[fila].Rubros : QString();
    GrpRubros->setTitle(hay ? QStringLiteral("Ventas del Conjunto ") + Conjuntos[fila].Conjunto
                + QStringLiteral(" por Rubro")
                            : QStringLiteral("Ventas por Rubros"));
    TCondicionArts cond;
    cond.RubrosTexto = rubros;
    // With no set chosen an empty series is drawn without calling SerieArts, since a condition
    // with nothing filled in would return the sales of every article.
    FijarGrafico(
        ChartConj, GraficoLineas(QString(), hay ? SerieArts(Filtro, cond) : TSerieTablero()));
    // Must be assigned before llenar, which calls RubroElegido, and that reads Rubros at the
    // current row.
    Rubros = hay ? RubrosArts(Filtro, rubros) : QList<TFilaRubro>();
    llenar(
        GrdRubros, Rubros,
        [](const TFilaRubro &f) {
            return QList<QTableWidgetItem *> { celda(f.NombreRubro),
                celda(QString::number(f.Rubro), true), celda(cantidad(f.Total), true) };
        },
        [this] { RubroElegido(); });
}

void TFrmDashboardArts::RubroElegido()
{
    const int fila = GrdRubros->currentRow();
    const bool hay = fila >= 0 && fila < Rubros.size();
    GrpArts->setTitle(hay ? QStringLiteral("Ventas de Articulos del Rubro : ")
                + QString::number(Rubros[fila].Rubro) + QStringLiteral(" - ")
                + Rubros[fila].NombreRubro
                          : QStringLiteral("Ventas de Articulos del Rubro ..."));
    TCondicionArts cond;
    cond.Rubro = hay ? Rubros[fila].Rubro : -1;
    FijarGrafico(
        ChartRubro, GraficoLineas(QString(), hay ? SerieArts(Filtro, cond) : TSerieTablero()));
    // With variants in use the rows are base articles, so the IdArt kept here is the identifier
    // VariantesArts expects in the next step.
    Articulos = hay ? ArticulosArts(Filtro, Rubros[fila].Rubro, UsaVarientes)
                    : QList<TFilaArticuloTablero>();
    llenar(GrdArts, Articulos, celdasArticulo, [this] { ArticuloElegido(); });
}

void TFrmDashboardArts::ArticuloElegido()
{
    const int fila = GrdArts->currentRow();
    // An IdArt of 0 means "no condition" to SerieArts, so a row carrying it counts as no choice;
    // otherwise its chart would show all sales.
    const bool hay = fila >= 0 && fila < Articulos.size() && Articulos[fila].IdArt != 0;
    GrpArtsVar->setTitle(hay
            ? QStringLiteral("Varientes del Articulo : ") + Articulos[fila].Articulo
            : QStringLiteral("Varientes del Articulo .."));
    TCondicionArts cond;
    cond.IdArticulo = hay ? Articulos[fila].IdArt : 0;
    FijarGrafico(
        ChartArts, GraficoLineas(QString(), hay ? SerieArts(Filtro, cond) : TSerieTablero()));
    // Without variants the chain ends at the article chart, and the hidden variants list is
    // neither queried nor filled.
    if (!UsaVarientes)
        return;
    Variantes = hay ? VariantesArts(Filtro, Articulos[fila].IdArt) : QList<TFilaArticuloTablero>();
    llenar(GrdArtsVar, Variantes, celdasArticulo, [this] { VarianteElegida(); });
}

// Last link of the chain: it only draws the chart of the chosen variant, or an empty one when the
// article has no variants.
void TFrmDashboardArts::VarianteElegida()
{
    const int fila = GrdArtsVar->currentRow();
    const bool hay = fila >= 0 && fila < Variantes.size() && Variantes[fila].IdArt != 0;
    TCondicionArts cond;
    cond.IdArticulo = hay ? Variantes[fila].IdArt : 0;
    FijarGrafico(
        ChartArtsVar, GraficoLineas(QString(), hay ? SerieArts(Filtro, cond) : TSerieTablero()));
}

// Builds a new page on each call, so no period or selection carries over from an earlier one.
quint8 MostrarDashboardArts()
{
    return MostrarPaginaDashboard(std::make_unique<TFrmDashboardArts>());
}
