/*
 * Shows the entity's position as bars of assets and liabilities with a third chart comparing their
 * totals, under a clock started from the server's time. Cargar reads the settings, starts the
 * clock and calls Calcular, which gets the figures, rebuilds the three charts and keeps each bar
 * in m_barras under its figure's name. Clicking a bar passes that name to ClicFigura, which opens
 * the matching report. The page leaves with an exit code, and MostrarDashboard uses it to choose
 * the next page and to come back.
 */
#include "reports/tablero/frmdashboardppal.h"

#include "accounts/ctacte/saldosctacte.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "platform/db/databaseerror.h"
#include "reports/articulos/articulosrpt.h"
#include "reports/tablero/frmdashboardarts.h"
#include "reports/tablero/frmdashboardconfig.h"
#include "reports/tablero/frmdashboardpag2.h"
#include "treasury/cheques.h"
#include "treasury/chequesmuestra.h"
#include "treasury/pantalla/frmchequesmuestra.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace { } // namespace

TFrmDashboardPpal::TFrmDashboardPpal()
    : TPaginaDashboard("FrmDashboardPpal", QStringLiteral("Dashboard"))
{
    auto *raiz = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    LblTitulo = CrearControl<QLabel>(this, "LblTitulo");
    LblTitulo->setText(QStringLiteral("Estado de Situación "));
    QFont f = LblTitulo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    LblTitulo->setFont(f);
    LblFecha = CrearControl<QLabel>(this, "LblFecha");
    cabecera->addWidget(LblTitulo);
    cabecera->addStretch();
    cabecera->addWidget(LblFecha);
    raiz->addLayout(cabecera);
    LblAviso = CrearControl<QLabel>(this, "LblAviso");
    LblAviso->setWordWrap(true);
    LblAviso->hide();
    raiz->addWidget(LblAviso);

    auto *graficos = new QHBoxLayout;
    ChartActivos = new TVistaGrafico(this, "ChartActivos");
    ChartPasivos = new TVistaGrafico(this, "ChartPasivos");
    graficos->addWidget(ChartActivos, 3);
    graficos->addWidget(ChartPasivos, 2);
    raiz->addLayout(graficos, 3);
    ChartResultado = new TVistaGrafico(this, "ChartResultado");
    raiz->addWidget(ChartResultado, 2);

    auto *botones = new QHBoxLayout;
    BtnArticulos = Boton("BtnArticulos", QStringLiteral("<<"), [this] { Salir(SalidaArticulos); });
    BtnMes = Boton("BtnMes", QStringLiteral(">>"), [this] { Salir(SalidaMes); });
    BtnActualizar = Boton("BtnActualizar", QStringLiteral("&Actualizar"), [this] { Actualizar(); });
    // Actualizar runs however the settings form was closed, since the form does not report whether
    // anything was saved.
    BtnConfigurar = Boton("BtnConfigurar", QStringLiteral("&Configurar"), [this] {
        CargarConfigDashboard();
        Actualizar();
    });
    BtnSalir = Boton("BtnSalir", QStringLiteral("&Salir"), [this] { Salir(SalidaCerrar); });
    botones->addWidget(BtnArticulos);
    botones->addWidget(BtnMes);
    botones->addStretch();
    for (QPushButton *b : { BtnActualizar, BtnConfigurar, BtnSalir })
        botones->addWidget(b);
    raiz->addLayout(botones);

    TmFecha = CrearTemporizador(QStringLiteral("TmFecha"));
    TmFecha->SetIntervalo(1000);
    // The clock advances by counting ticks and does not ask the server again. The interval of 1000
    // ms and the one second added here belong together: changing only one would make the time
    // shown run fast or slow.
    TmFecha->AlVencer = [this] {
        FechaHora = FechaHora.addSecs(1);
        MostrarReloj();
    };
}

TFrmDashboardPpal::~TFrmDashboardPpal() = default;

// The order matters: FechaHora must hold the server's time before the timer starts adding seconds
// to it. When the settings cannot be read, neither the clock nor the calculation starts.
bool TFrmDashboardPpal::Cargar()
{
    if (!LeerConfig())
        return false;
    FechaHora = FechaAQDateTime(GetFechaHoraServidor());
    MostrarReloj();
    TmFecha->Iniciar();
    Calcular();
    return true;
}

void TFrmDashboardPpal::MostrarReloj()
{
    LblFecha->setText(NombreDiaSemanaFecha(false, QDateAFecha(FechaHora.date())) + QLatin1Char(' ')
        + FechaHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// Gives null for a figure that is switched off, as only visible ones are stored. The bar belongs
// to its chart, so the pointer must not be kept past the next Calcular.
QBarSet *TFrmDashboardPpal::Barra(const QString &campo) const
{
    return m_barras.value(campo);
}

void TFrmDashboardPpal::Calcular()
{
    QString error;
    // Reset first, so that a database error leaves empty figures instead of those of the previous
    // calculation.
    Figuras = TFigurasPosicion();
    try {
        // The tables are prepared before CalcularPosicion runs. A currency not set in the settings
        // is replaced by 'P'.
        ArmarTablasPosicion(
            IdEnt, Config.DivisaAMostrar.isNull() ? QChar(u'P') : Config.DivisaAMostrar);
        Figuras = CalcularPosicion(Config, IdEnt, error);
    } catch (const platform::DatabaseError &e) {
        error = QStringLiteral("No se pudieron calcular las cifras del tablero: ")
            + QString::fromUtf8(e.what());
    }
    // Both kinds of failure end up here: the text CalcularPosicion leaves in error and the one
    // made from an exception. With no text the label is hidden, which also removes an old warning
    // after a good calculation.
    LblAviso->setText(error);
    LblAviso->setVisible(!error.isEmpty());

    // Emptied before the old charts are deleted below, because the bars it points to go with them.
    m_barras.clear();
    struct TFigura
    {
        // The name is the key used in m_barras and compared in ClicFigura, so renaming one here
        // means changing it there too. Activo decides which of the two charts gets the bar.
        const char *Campo;
        bool Visible;
        QString Caption;
        TImporte Valor;
        bool Activo;
    };
    const TFigura figuras[] = {
        { "VTActFSaldosAlDebe", Config.ActivosSaldosAlDebe, Config.ActivosSaldosAlDebeCaption,
            Figuras.VTActFSaldosAlDebe, true },
        { "VTActFCajaEft", Config.ActivosCajaEft, Config.ActivosCajaEftCaption,
            Figuras.VTActFCajaEft, true },
        { "VTActFChqEnCartera", Config.ActivosChequesEnCartera, Config.ActivosChqsEnCarteraCaption,
            Figuras.VTActFChqEnCartera, true },
        { "VTActFStockAlCosto", Config.ActivosStockVal, Config.ActivosStockValCaption,
            Figuras.VTActFStockAlCosto, true },
        { "VTActFStockRemitido", Config.ActivosStockValRemitos, QStringLiteral("Stock en Remitos"),
            Figuras.VTActFStockRemitido, true },
        { "VTPasFSaldosAlHaber", Config.PasivosSaldosAlHaber, Config.PasivosSaldosAlHaberCaption,
            Figuras.VTPasFSaldosAlHaber, false },
        { "VTPasFChqRechazados", Config.PasivosChequesRechazados,
            Config.PasivosChqsRechazadosCaption, Figuras.VTPasFChqRechazados, false },
    };
    auto *activos = new QChart;
    activos->setTitle(Config.ActivoCaption);
    activos->legend()->setAlignment(Qt::AlignRight);
    auto *pasivos = new QChart;
    pasivos->setTitle(Config.PasivoCaption);
    pasivos->legend()->setAlignment(Qt::AlignBottom);
    auto *serieAct = new QBarSeries;
    auto *seriePas = new QBarSeries;
    for (const TFigura &f : figuras) {
        if (!f.Visible)
            continue;
        // Each figure is a set of its own with a single value, which gives it its own legend
        // entry, carrying caption and amount, and its own click signal. The signal's bar index is
        // ignored, since there is only one bar. The lambda holds its own copy of the name because
        // this function's locals are gone by the time of a click.
        auto *set = new QBarSet(f.Caption + QStringLiteral(" : ") + TextoImporteTablero(f.Valor));
        *set << ValorGrafico(f.Valor);
        const QString campo = QLatin1String(f.Campo);
        connect(set, &QBarSet::clicked, this, [this, campo](int) { ClicFigura(campo); });
        m_barras.insert(campo, set);
        (f.Activo ? serieAct : seriePas)->append(set);
    }
    for (auto [chart, serie] :
        { std::pair { activos, serieAct }, std::pair { pasivos, seriePas } }) {
        // The series and the axis must both be in the chart before attachAxis can join them.
        chart->addSeries(serie);
        auto *y = new QValueAxis;
        chart->addAxis(y, Qt::AlignLeft);
        serie->attachAxis(y);
    }

    // The totals are asked of Figuras, not added up from the bars drawn above.
    const TImporte activo = Figuras.TotalActivo();
    const TImporte pasivo = Figuras.TotalPasivo();
    auto *resultado = new QChart;
    resultado->setTitle(TituloResultado(activo, pasivo));
    resultado->legend()->setAlignment(Qt::AlignBottom);
    auto *serieRes = new QHorizontalBarSeries;
    auto *setPas
        = new QBarSet(Config.PasivoCaption + QStringLiteral(" : ") + TextoImporteTablero(pasivo));
    *setPas << ValorGrafico(pasivo);
    auto *setAct
        = new QBarSet(Config.ActivoCaption + QStringLiteral(" : ") + TextoImporteTablero(activo));
    *setAct << ValorGrafico(activo);
    serieRes->append(setPas);
    serieRes->append(setAct);
    resultado->addSeries(serieRes);
    auto *x = new QValueAxis;
    resultado->addAxis(x, Qt::AlignBottom);
    serieRes->attachAxis(x);

    // The views own their charts: the previous ones go with the replacement.
    for (auto [vista, chart] : { std::pair { ChartActivos, activos },
             std::pair { ChartPasivos, pasivos }, std::pair { ChartResultado, resultado } }) {
        // Read before setChart, which replaces the view's chart and leaves the old one to the
        // caller to delete. Deleting it also frees its series, bar sets and axes.
        QChart *anterior = vista->chart();
        vista->setChart(chart);
        delete anterior;
    }
}

// Four figures open something: both balances, the valued stock and the cheques in hand. A click on
// cash, stock in delivery notes or rejected cheques matches no branch and does nothing.
void TFrmDashboardPpal::ClicFigura(const QString &campo)
{
    if (campo == QLatin1String("VTActFSaldosAlDebe")
        || campo == QLatin1String("VTPasFSaldosAlHaber")) {
        const bool alDebe = campo == QLatin1String("VTActFSaldosAlDebe");
        const QString lista
            = alDebe ? Config.ActivosSDebeClasesEmpIN : Config.PasivosSHaberClasesEmpIN;
        // A malformed list stops the report with a message naming the setting. The same check
        // protects the categories further down.
        if (!ClasesConfigValidas(lista)) {
            MsjError(MensajeConfiguracionInvalida(alDebe
                    ? QStringLiteral("Clases de Empresas del Saldo a Cobrar")
                    : QStringLiteral("Clases de Empresas del Saldo a Pagar")));
            return;
        }
        ImprimirCtaCteSaldosDebeHaberDashboard(alDebe, ClasesDeConfig(lista));
    } else if (campo == QLatin1String("VTActFStockAlCosto")) {
        if (!RubrosConfigValidos(Config.ActivosStockValRubrosIN)) {
            MsjError(MensajeConfiguracionInvalida(QStringLiteral("Rubros del Stock Valorizado")));
            return;
        }
        // The value for all categories is passed on as an empty text; any other list is expanded
        // into its codes first. The comparison ignores spaces around the stored value.
        const QString rubros = Config.ActivosStockValRubrosIN.trimmed() == kTodosLosRubros
            ? QString()
            : ExpandirListaCodigos(Config.ActivosStockValRubrosIN);
        ImprimirStockValorizado(false, true, rubros, QString());
    } else if (campo == QLatin1String("VTActFChqEnCartera")) {
        TFiltroChequesMuestra filtro;
        filtro.SoloEnCartera = true;
        // Both ends of the range are the date of the page's clock, so the cheques are those in
        // hand on that one day.
        filtro.Desde = filtro.Hasta = QDateAFecha(FechaHora.date());
        TRCheque cheque;
        MostrarChequesMuestra(filtro, cheque);
    }
}

void MostrarDashboard()
{
    // One chain at a time: F12 inside a page's loop only brings the page forward.
    static bool abierto = false;
    if (abierto)
        return;
    abierto = true;
    struct TFin
    {
        // Clears the flag on each way out of the function, exceptions included. Left set, it would
        // keep the dashboard from opening again until the program restarts.
        ~TFin() { abierto = false; }
    } fin;
    for (;;) {
        const quint8 r = MostrarPaginaDashboard(std::make_unique<TFrmDashboardPpal>());
        // Leaving the main page by anything other than its two arrows keeps this value and ends
        // the loop. With SalidaMes the month page opens; if that returns SalidaVolver, the loop
        // builds a new main page, and any other code ends the dashboard.
        quint8 otra = SalidaCerrar;
        if (r == SalidaArticulos)
            otra = MostrarPaginaDashboard(std::make_unique<TFrmDashboardArts>());
        else if (r == SalidaMes)
            otra = MostrarPaginaDashboard(std::make_unique<TFrmDashboardPag2>());
        if (otra != SalidaVolver)
            return;
    }
}
