/*
 * A chart dialog driven by a description record: one query supplies a label column and the value
 * columns, drawn as grouped bars or as pies. Opening runs the query and builds the series in
 * memory; after that the check boxes only decide which of them show, without reading the data
 * again. A grid over the same query, built on first use, can take the chart's place. Cost series
 * are withheld from users without the permission in the boxes, the chart, the grid columns and the
 * totals. Printing and saving both work from a picture of the chart view.
 */
#include "reports/graficos/frmgrafico.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "reports/analisis/dialogosanalisis.h"
#include "session/permisos.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

constexpr int kPermisoCostos = 17;
const QString kMascara = QStringLiteral("#,##0.00");

// A null counts as zero, so each row still adds one value to each series and the values stay lined
// up with the labels.
double valor(const platform::Field &f)
{
    return f.isNull() ? 0.0 : f.asFloat();
}

} // namespace

TFrmGrafico::TFrmGrafico(TDescripcionGrafico descripcion, QWidget *owner)
    : QDialog(owner)
    , m_d(std::move(descripcion))
    , m_costos(TienePermiso(kPermisoCostos, false))
{
    setObjectName(m_d.Clase);
    setWindowTitle(m_d.Caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMaximizeButtonHint);
    MyQuery = CrearConsultaDtMod(this, "MyQuery");

    LblTitulo = CrearControl<QLabel>(this, "LblTitulo", m_d.Etiqueta);
    if (m_d.Etiqueta.isEmpty())
        LblTitulo->hide();
    QFont negrita = LblTitulo->font();
    negrita.setBold(true);
    LblTitulo->setFont(negrita);

    Grafico = new QChart;
    Grafico->setTitle(m_d.Titulos.join(u'\n'));
    // With animations on, a picture taken by Imagen soon after a change could catch the bars half
    // grown.
    Grafico->setAnimationOptions(QChart::NoAnimation);
    Vista = new QChartView(Grafico, this);
    Vista->setObjectName(m_d.NombreGrafico);
    Vista->setRenderHint(QPainter::Antialiasing);
    Vista->setMinimumSize(640, 400);

    Casillas = new QGroupBox(this);
    Casillas->setObjectName(m_d.GrupoCasillas);
    auto *lc = new QVBoxLayout(Casillas);
    // The first series the user may see starts on, the others off.
    for (size_t i = 0; i < m_d.Series.size() && m_primera < 0; ++i)
        if (SeriePermitida(int(i)))
            m_primera = int(i);
    // ChkSeries keeps one entry per series, null where there is no box, because SerieVisible
    // indexes it with the series number. Leaving an entry out would shift the boxes of the later
    // series.
    for (size_t i = 0; i < m_d.Series.size(); ++i) {
        const TSerieGrafico &s = m_d.Series[i];
        if (s.SinCasilla || !SeriePermitida(int(i))) {
            ChkSeries.push_back(nullptr);
            continue;
        }
        auto *c = new QCheckBox(s.Leyenda.isEmpty() ? s.Titulo : s.Leyenda, Casillas);
        c->setObjectName(s.Casilla);
        c->setChecked(int(i) == m_primera);
        connect(c, &QCheckBox::toggled, this, [this] { mostrarSeries(); });
        lc->addWidget(c);
        ChkSeries.push_back(c);
    }

    auto *botones = new QHBoxLayout;
    auto boton = [&](const char *nombre, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        // Push buttons in a QDialog are auto-default, so Enter could press one of them, printing
        // for instance; this turns that off.
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    if (m_d.VerDatos)
        BtnVerDatos = boton("BtnVerDatos", QStringLiteral("&Ver Datos"));
    if (m_d.VerInsumos)
        BtnVerInsumos = boton("BtnVerInsumos", QStringLiteral("&Ver Insumos"));
    BtnImprimir = boton("BtnImprimir", m_d.LeyendaImprimir);
    BtnGuardar = boton("BtnGuardar", QStringLiteral("&Guardar"));
    botones->addStretch(1);
    BtnSalir = boton("BtnSalir", QStringLiteral("&Salir"));

    // Kept in a member because Grilla later inserts the data panel here, between the chart and the
    // boxes.
    m_centro = new QHBoxLayout;
    m_centro->addWidget(Vista, 1);
    auto *derecha = new QVBoxLayout;
    derecha->addStretch(1);
    derecha->addWidget(Casillas);
    m_centro->addLayout(derecha);
    auto *l = new QVBoxLayout(this);
    l->addWidget(LblTitulo);
    l->addLayout(m_centro, 1);
    l->addLayout(botones);
    resize(960, 600);

    if (BtnVerDatos)
        connect(BtnVerDatos, &QPushButton::clicked, this, &TFrmGrafico::VerDatos);
    ConectarClics(this,
        { { BtnImprimir, &TFrmGrafico::Imprimir }, { BtnGuardar, &TFrmGrafico::Guardar },
            { BtnSalir, &TFrmGrafico::accept } });
}

// The chart view is a child widget and is destroyed after this body, so m_barras is still alive
// and can tell which sets it owns and will delete itself; deleting those here would free them
// twice.
TFrmGrafico::~TFrmGrafico()
{
    // Sets taken out of the series belong to nobody else.
    for (QBarSet *s : m_conjuntos)
        if (!m_barras || !m_barras->barSets().contains(s))
            delete s;
}

bool TFrmGrafico::SeriePermitida(int serie) const
{
    return m_costos || !m_d.Series[size_t(serie)].Costo;
}

// A permitted series without a box cannot be switched by the user, so it shows only if it is the
// first permitted one.
bool TFrmGrafico::SerieVisible(int serie) const
{
    if (!SeriePermitida(serie))
        return false;
    const QCheckBox *c = ChkSeries[size_t(serie)];
    return c ? c->isChecked() : serie == m_primera;
}

int TFrmGrafico::Abrir(const TSqlGrilla &sql)
{
    MyQuery->close();
    MyQuery->setSql(sql.Lineas);
    // Values are bound by their type: dates and texts as such, anything else as a 64-bit integer.
    // The statement's values must therefore be dates, texts or whole numbers, as decimals would be
    // lost.
    for (const auto &[nombre, v] : sql.Valores) {
        platform::Param &p = MyQuery->paramByName(nombre);
        if (v.typeId() == QMetaType::QDate)
            p.setAsDate(v.toDate());
        else if (v.typeId() == QMetaType::QString)
            p.setAsString(v.toString());
        else
            p.setAsInteger(v.toLongLong());
    }
    MyQuery->open();
    // Formats are set on the fields of the open query. The mask for the summed fields comes second
    // so that it has the last word on them.
    FormatearCamposReales(MyQuery);
    for (const QString &c : m_d.CamposSuma)
        if (platform::Field *f = MyQuery->findField(c))
            f->setDisplayFormat(kMascara);
    // The grid is built when the data are first asked for: most charts are only looked at.
    if (DBGrdValores)
        mostrarFilas();
    armarSeries();
    return MyQuery->recordCount();
}

platform::DataGrid *TFrmGrafico::Grilla()
{
    if (DBGrdValores)
        return DBGrdValores;
    PnlDBGrdValores = CrearControl<QWidget>(this, "PnlDBGrdValores");
    PnlDBGrdValores->hide();
    DBGrdValores = CrearControl<platform::DataGrid>(PnlDBGrdValores, "DBGrdValores");
    DBGrdValores->setEditable(false);
    auto *pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Totales :"), PnlDBGrdValores));
    pie->addStretch(1);
    for (const auto &[nombre, campo] : m_d.EtiquetasSuma) {
        auto *l = new QLabel(PnlDBGrdValores);
        l->setObjectName(nombre);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pie->addWidget(l);
        LblTotales.push_back(l);
    }
    auto *lp = new QVBoxLayout(PnlDBGrdValores);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(DBGrdValores, 1);
    lp->addLayout(pie);
    m_centro->insertWidget(1, PnlDBGrdValores, 1);
    if (MyQuery->isActive())
        mostrarFilas();
    return DBGrdValores;
}

// Binds the grid to the query and hides the columns of series the user may not see, matching field
// names without regard to case. Only columns left visible get a sum, so the footer does not reveal
// a cost total.
void TFrmGrafico::mostrarFilas()
{
    DBGrdValores->setDataset(MyQuery);
    for (int c = 0; c < DBGrdValores->model()->columnCount(); ++c) {
        const int fi = DBGrdValores->fieldIndex(c);
        if (fi < 0)
            continue;
        const QString campo = MyQuery->field(fi).name();
        bool oculta = false;
        for (size_t s = 0; s < m_d.Series.size(); ++s)
            if (m_d.Series[s].Campo.compare(campo, Qt::CaseInsensitive) == 0
                && !SeriePermitida(int(s)))
                oculta = true;
        DBGrdValores->setColumnHidden(c, oculta);
        if (!oculta && m_d.CamposSuma.contains(campo, Qt::CaseInsensitive))
            DBGrdValores->setColumnSum(c, kMascara);
    }
    DBGrdValores->setFooterVisible(true);
}

// Adds up a column over the whole result, skipping nulls; a closed query or an unknown field gives
// the default amount. Although const, it moves the cursor that the grid shares, so the row is
// noted first and restored at the end.
TImporte TFrmGrafico::Suma(const QString &campo) const
{
    TImporte t;
    if (!MyQuery->isActive() || !MyQuery->findField(campo))
        return t;
    const int fila = MyQuery->recNo();
    for (MyQuery->first(); !MyQuery->eof(); MyQuery->next())
        if (!MyQuery->fieldByName(campo).isNull())
            t += ImporteCampo(*MyQuery, campo, TModoRedondeo::MitadAlejandoseDeCero);
    MyQuery->setRecNo(fila);
    return t;
}

// Rebuilds the chart from the open query: it reads the rows into one vector per series, makes pies
// or bar sets from them and lets mostrarSeries choose what shows. Series the user may not see are
// built too and only kept out of view.
void TFrmGrafico::armarSeries()
{
    Grafico->removeAllSeries();
    // removeAllSeries deletes the series objects, so the pointers to them must be dropped before
    // anything uses them.
    m_barras = nullptr;
    m_conjuntos.clear();
    m_tortas.clear();
    for (QAbstractAxis *a : Grafico->axes())
        Grafico->removeAxis(a);
    // Each column found once, then read row by row.
    const int campoX = MyQuery->fieldByName(m_d.CampoX).index();
    std::vector<int> campos;
    for (const TSerieGrafico &s : m_d.Series)
        campos.push_back(MyQuery->fieldByName(s.Campo).index());
    QStringList etiquetas;
    std::vector<std::vector<double>> valores(m_d.Series.size());
    for (MyQuery->first(); !MyQuery->eof(); MyQuery->next()) {
        etiquetas << MyQuery->field(campoX).asString().trimmed();
        for (size_t s = 0; s < campos.size(); ++s)
            valores[s].push_back(valor(MyQuery->field(campos[s])));
    }
    MyQuery->first();

    if (m_d.Torta) {
        Grafico->legend()->hide();
        for (size_t s = 0; s < m_d.Series.size(); ++s) {
            auto *torta = new QPieSeries;
            torta->setName(m_d.Series[s].Titulo);
            double total = 0;
            for (double v : valores[s])
                total += v;
            for (qsizetype i = 0; i < etiquetas.size(); ++i) {
                const double v = valores[s][size_t(i)];
                // The label carries name, share and amount, as the legend is hidden: 25 out of a
                // total of 200 gives 12.5 percent. A total of zero gives 0.0 instead of a division
                // by zero.
                const QString texto = etiquetas[i] + QStringLiteral(" ")
                    + FormatearNumero(QStringLiteral("0.0"), total == 0 ? 0.0 : v * 100 / total)
                    + QStringLiteral("% ") + FormatearNumero(kMascara, v);
                QPieSlice *t = torta->append(texto, v);
                t->setLabelVisible(true);
                t->setLabelArmLengthFactor(0.2);
            }
            Grafico->addSeries(torta);
            m_tortas.push_back(torta);
        }
    } else {
        m_barras = new QBarSeries;
        for (size_t s = 0; s < m_d.Series.size(); ++s) {
            auto *c = new QBarSet(m_d.Series[s].Titulo);
            for (double v : valores[s])
                c->append(v);
            // The sets stay out of the series here; mostrarSeries appends the visible ones, while
            // m_conjuntos holds them all in series order.
            m_conjuntos.push_back(c);
        }
        Grafico->addSeries(m_barras);
        auto *x = new QBarCategoryAxis;
        x->append(etiquetas);
        if (m_d.EtiquetasRotadas)
            x->setLabelsAngle(-90);
        if (!m_d.TituloEjeX.isEmpty())
            x->setTitleText(m_d.TituloEjeX);
        Grafico->addAxis(x, Qt::AlignBottom);
        auto *y = new QValueAxis;
        y->setTitleText(QStringLiteral("Totales"));
        y->setLabelFormat(QStringLiteral("%.0f"));
        Grafico->addAxis(y, Qt::AlignLeft);
        // attachAxis works only once both the series and the axis belong to the chart, hence after
        // addSeries and addAxis.
        m_barras->attachAxis(x);
        m_barras->attachAxis(y);
        Grafico->legend()->setVisible(true);
        Grafico->legend()->setAlignment(Qt::AlignBottom);
    }
    mostrarSeries();
}

void TFrmGrafico::mostrarSeries()
{
    if (m_d.Torta) {
        std::vector<QPieSeries *> visibles;
        for (size_t s = 0; s < m_tortas.size(); ++s) {
            const bool v = SerieVisible(int(s));
            m_tortas[s]->setVisible(v);
            if (v)
                visibles.push_back(m_tortas[s]);
        }
        // Side by side when both show.
        for (size_t i = 0; i < visibles.size(); ++i) {
            // Each pie sits in the middle of its share of the width: a lone one at 0.5, two at
            // 0.25 and 0.75 with a smaller size so that they fit next to each other.
            visibles[i]->setHorizontalPosition((double(i) + 0.5) / double(visibles.size()));
            visibles[i]->setPieSize(visibles.size() > 1 ? 0.35 : 0.55);
        }
        return;
    }
    if (!m_barras)
        return;
    // All sets are taken out and the visible ones put back, which keeps the series order whatever
    // order the boxes are ticked in. take releases a set without deleting it, whereas remove would
    // destroy it.
    for (QBarSet *c : m_barras->barSets())
        m_barras->take(c);
    double maximo = 0, minimo = 0;
    for (size_t s = 0; s < m_conjuntos.size(); ++s)
        if (SerieVisible(int(s))) {
            m_barras->append(m_conjuntos[s]);
            for (int i = 0; i < m_conjuntos[s]->count(); ++i) {
                maximo = std::max(maximo, m_conjuntos[s]->at(i));
                minimo = std::min(minimo, m_conjuntos[s]->at(i));
            }
        }
    for (QAbstractAxis *a : Grafico->axes(Qt::Vertical))
        if (auto *y = qobject_cast<QValueAxis *>(a)) {
            // The top gets 5 percent of air: 200 becomes 210 before the limits are rounded to nice
            // numbers. With nothing visible, or only zeros, the range starts as 0 to 1, so the
            // axis has some length.
            y->setRange(minimo, maximo > minimo ? maximo * 1.05 : minimo + 1);
            y->applyNiceNumbers();
        }
}

void TFrmGrafico::VerDatos()
{
    DatosVisibles = !DatosVisibles;
    if (DatosVisibles) {
        // Creates the panel on the first showing, so it must run before PnlDBGrdValores is used
        // below.
        Grilla();
        for (size_t i = 0; i < LblTotales.size(); ++i) {
            const QString campo = m_d.EtiquetasSuma[i].second;
            bool permitida = true;
            // A total whose field belongs to a cost series is neither shown nor computed for a
            // user without the permission; a field outside the series counts as allowed.
            for (size_t s = 0; s < m_d.Series.size(); ++s)
                if (m_d.Series[s].Campo.compare(campo, Qt::CaseInsensitive) == 0)
                    permitida = SeriePermitida(int(s));
            LblTotales[i]->setVisible(permitida);
            LblTotales[i]->setText(permitida ? FormatearNumero(kMascara, Suma(campo)) : QString());
        }
    }
    // The chart and the data share the place: one of them at a time.
    Vista->setVisible(!DatosVisibles);
    Casillas->setVisible(!DatosVisibles);
    PnlDBGrdValores->setVisible(DatosVisibles);
    if (BtnVerDatos)
        BtnVerDatos->setText(
            DatosVisibles ? QStringLiteral("Muestra Gráfico") : QStringLiteral("Muestra Datos"));
}

// Grabs the view at its present size, so paper and file show just the ticked series, at the
// resolution of the window.
QImage TFrmGrafico::Imagen() const
{
    return Vista->grab().toImage();
}

bool TFrmGrafico::Imprimir()
{
    // The set-up dialog only chooses the printer: a cancel still prints on the default one.
    QString impresora;
    DialogosAnalisis().Impresora(impresora);
    platform::report::Report r;
    r.title = windowTitle();
    r.orientation = QPageLayout::Landscape;
    constexpr double kMargen = 38; // about 10 mm
    r.margins = QMarginsF(kMargen, kMargen, kMargen, kMargen);
    const QSizeF pagina = r.pageSizePixels();
    const QSizeF area(pagina.width() - 2 * kMargen, pagina.height() - 2 * kMargen - 4);
    auto &b = r.addBand(platform::report::BandKind::Detail, area.height());
    auto *p = b.add<platform::report::Picture>();
    p->name = QStringLiteral("QRImgGrafico");
    p->image = Imagen();
    p->stretch = false;
    // Scaled to the largest size that fits without distortion, then centred across: in an area of
    // 1000 by 600 a picture of 400 by 300 becomes 800 by 600 and starts at 100.
    QSizeF tam = QSizeF(p->image.size()).scaled(area, Qt::KeepAspectRatio);
    p->rect = QRectF(QPointF((area.width() - tam.width()) / 2, 0), tam);
    p->stretch = true;
    QString error;
    if (r.print(impresora, 1, &error))
        return true;
    MsjError(error);
    return false;
}

void TFrmGrafico::Guardar()
{
    const QString ruta = MsjGuardarArchivo(QStringLiteral("Ingrese Nombre para Guardar el Gráfico"),
        m_d.ConFiltroArchivo ? QStringLiteral("Imagenes de mapa de bits (*.BMP)") : QString(),
        m_d.NombreArchivo, QStringLiteral("BMP"));
    if (ruta.isEmpty())
        return;
    // A PNG when the user names one; a bitmap otherwise. Written beside the target and renamed
    // at the end, so a failure never leaves half a file.
    const QByteArray formato
        = QFileInfo(ruta).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
        ? QByteArrayLiteral("PNG")
        : QByteArrayLiteral("BMP");
    QSaveFile archivo(ruta);
    // The order matters: the picture is encoded only into an open file, and commit, which puts the
    // file in place, runs only after the encoding succeeded.
    const bool ok = archivo.open(QIODevice::WriteOnly)
        && Imagen().save(&archivo, formato.constData()) && archivo.commit();
    if (!ok) {
        archivo.cancelWriting();
        MsjError(QStringLiteral("No se pudo guardar el gráfico en ") + ruta);
        return;
    }
    if (QFileInfo::exists(ruta))
        MsjInformacion(m_d.MensajeGuardado.isEmpty()
                ? QStringLiteral("Gráfico guardado con exito en ") + ruta
                : m_d.MensajeGuardado);
}

void TFrmGrafico::keyPressEvent(QKeyEvent *ev)
{
    // F7 prints only when the button's caption announces it; otherwise the key goes on to QDialog.
    if (ev->key() == Qt::Key_F7 && m_d.LeyendaImprimir.contains(QLatin1String("[F7]"))) {
        Imprimir();
        return;
    }
    QDialog::keyPressEvent(ev);
}

// Runs the query before any window appears. With no rows it shows a message, the caller's text if
// there is one, and returns 0 without opening the chart; with mostrarVacio the empty chart opens
// and 0 is returned once it closes.
int MostrarGrafico(TDescripcionGrafico descripcion, const TSqlGrilla &sql, const QString &sinFilas,
    bool mostrarVacio)
{
    TDialogoTemporal<TFrmGrafico> f(std::move(descripcion), PropietarioDialogo());
    const int filas = f->Abrir(sql);
    if (filas == 0 && !mostrarVacio) {
        if (sinFilas.isEmpty())
            MsjConsultaSinResultado(0);
        else
            MsjInformacion(sinFilas);
        return 0;
    }
    f->setWindowState(Qt::WindowMaximized);
    f.Ejecutar();
    return filas;
}
