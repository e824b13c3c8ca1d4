/*
 * Edits, for one point of sale at a time, the next number, copies, printer, note, CAI, preview and
 * PDF settings of each voucher type, plus the folders and options of the point itself. The
 * constructor builds four tabs of cells, and each cell records its controls in Tipos, the list
 * that loading, enabling, number sharing and saving all walk. Preparar fills the combo and
 * CargarPtoVta loads the chosen point into the cells. Next numbers, copies and point options wait
 * for GuardarNumeradores, which runs when another point is chosen and from Validar; the preview
 * and PDF boxes are written as soon as they are clicked. IdPtoVta names the loaded point, and
 * m_cargando keeps values set by code from being taken for user edits.
 */
#include "vouchers/pantalla/frmdatosnumeradores.h"

#include "foundation/appmsg.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "vouchers/configimpresionptovta.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>

namespace {

QPushButton *botonChico(QWidget *padre, const QString &texto, const QString &nombre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of these.
    b->setAutoDefault(false);
    b->setFixedWidth(26);
    return b;
}

// Returns the box without a layout, because each caller installs its own grid. The stretch below
// it keeps the box at the top of the tab.
QGroupBox *grupo(QWidget *tab, const QString &titulo)
{
    auto *v = new QVBoxLayout(tab);
    auto *g = new QGroupBox(titulo, tab);
    v->addWidget(g);
    v->addStretch(1);
    return g;
}

} // namespace

TFrmDatosNumeradores::TFrmDatosNumeradores(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Configurar Númeradores"), false)
{
    setObjectName(QStringLiteral("FrmDatosNumeradores"));
    // These actions stand for permissions: CargarPtoVta shows or hides rows and a tab according to
    // whether each is enabled. They are created before AplicarPermisos so that it can find them.
    CrearEnTabla<QAction>(this,
        { { ActDatosAgentePercRet, "ActDatosAgentePercRet" },
            { ActEmiteGuiaTransporte, "ActEmiteGuiaTransporte" },
            { ActUsaProyectos, "ActUsaProyectos" },
            { ActPedidosOrdenCompra, "ActPedidosOrdenCompra" } });
    AplicarPermisos(this);

    auto *raiz = new QVBoxLayout(this);
    auto *arriba = new QGridLayout;
    CmbPtoVta = CrearControl<QComboBox>(this, "CmbPtoVta");
    CmbTipoPapel = CrearControl<QComboBox>(this, "CmbTipoPapel");
    CmbTipoPapel->setToolTip(QStringLiteral("Seleccione tipo de Papel"));
    EdtFormsPath = CrearEdit(this, "EdtFormsPath", 255);
    // The folder cannot be typed; it is changed through the button beside it.
    EdtFormsPath->setReadOnly(true);
    BtnFormsPath = botonChico(this, QStringLiteral("..."), QStringLiteral("BtnFormsPath"));
    EdtPDFPath = CrearEdit(this, "EdtPDFPath", 255);
    EdtPDFPath->setReadOnly(true);
    BtnPDFPath = botonChico(this, QStringLiteral("..."), QStringLiteral("BtnPDFPath"));
    BtnFormsGeneral = CrearBoton(
        this, "BtnFormsGeneral", QStringLiteral("Establecer Ubicación de Forms. General"));
    BtnFormsGeneral->setAutoDefault(false);
    arriba->addWidget(new QLabel(QStringLiteral("Punto de Venta :"), this), 0, 0);
    arriba->addWidget(CmbPtoVta, 0, 1);
    arriba->addWidget(new QLabel(QStringLiteral("Tipo de Formulario :"), this), 0, 2);
    arriba->addWidget(CmbTipoPapel, 0, 3, 1, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Ubicación de Formularios :"), this), 1, 0);
    arriba->addWidget(EdtFormsPath, 1, 1, 1, 3);
    arriba->addWidget(BtnFormsPath, 1, 4);
    arriba->addWidget(new QLabel(QStringLiteral("Ubicación Docs. PDF :"), this), 2, 0);
    arriba->addWidget(EdtPDFPath, 2, 1, 1, 3);
    arriba->addWidget(BtnPDFPath, 2, 4);
    arriba->addWidget(BtnFormsGeneral, 3, 1, 1, 2);
    arriba->setColumnStretch(1, 1);
    arriba->setColumnStretch(3, 1);
    raiz->addLayout(arriba);

    PageControl = CrearControl<QTabWidget>(this, "PageControl");
    // The order matters: CargarPtoVta hides the withholdings tab by its index, 2.
    const char *tabs[] = { "Comprobantes Legales", "Comprobantes Internos", "Retenciones",
        "Comprobantes de Caja" };
    for (const char *t : tabs)
        PageControl->addTab(new QWidget, QString::fromUtf8(t));
    CrearTabLegales(PageControl->widget(0));
    CrearTabInternos(PageControl->widget(1));
    CrearTabRetenciones(PageControl->widget(2));
    CrearTabCaja(PageControl->widget(3));
    raiz->addWidget(PageControl, 1);

    BtnImpresoraGeneral
        = CrearBoton(this, "BtnImpresoraGeneral", QStringLiteral("Establecer Impresora General"));
    BtnImpresoraGeneral->setAutoDefault(false);
    FilaBotones()->insertWidget(0, BtnImpresoraGeneral);
    raiz->addLayout(FilaBotones());

    connect(CmbPtoVta, &QComboBox::activated, this, &TFrmDatosNumeradores::ElegirPtoVta);
    connect(BtnImpresoraGeneral, &QPushButton::clicked, this,
        &TFrmDatosNumeradores::EstablecerImpresoraGeneral);
    connect(BtnFormsGeneral, &QPushButton::clicked, this,
        &TFrmDatosNumeradores::EstablecerFormsGeneral);
    connect(
        BtnFormsPath, &QPushButton::clicked, this, &TFrmDatosNumeradores::ElegirCarpetaFormularios);
    connect(BtnPDFPath, &QPushButton::clicked, this, &TFrmDatosNumeradores::ElegirCarpetaPDF);
    connect(ChkMismoNro, &QCheckBox::clicked, this, [this] { AplicarMismoNro(); });
    // Runs after all the tabs are built, when Tipos is complete. A cell has just the controls its
    // letters asked for, hence the null tests. The lambdas capture the type code by value, since
    // the loop's reference is gone by the time they run.
    for (TControlesTipo &c : Tipos) {
        const quint8 tipo = c.tipo;
        if (c.prn)
            connect(c.prn, &QPushButton::clicked, this, [this, tipo] { ElegirImpresora(tipo); });
        if (c.nota)
            connect(c.nota, &QPushButton::clicked, this, [this, tipo] { EditarNota(tipo); });
        if (c.cai)
            connect(c.cai, &QPushButton::clicked, this, [this, tipo] { EditarCAI(tipo); });
        // Connected to clicked, which setChecked does not emit, so loading a point does not write
        // its settings back.
        if (c.prev)
            connect(c.prev, &QCheckBox::clicked, this,
                [this, tipo](bool v) { SetPrnTipoCmpPrev(IdPtoVta, tipo, v); });
        if (c.pdf)
            connect(c.pdf, &QCheckBox::clicked, this,
                [this, tipo](bool v) { SetPrnTipoCmpPDF(IdPtoVta, tipo, v); });
        // Unlike clicked, valueChanged is also emitted by setValue, so NumeroCambiado has to tell
        // loading from typing with m_cargando. Its flag is false for the next number and true for
        // the copies.
        if (c.proxNro)
            connect(c.proxNro, &QSpinBox::valueChanged, this,
                [this, tipo] { NumeroCambiado(tipo, false); });
        if (c.copias)
            connect(c.copias, &QSpinBox::valueChanged, this,
                [this, tipo] { NumeroCambiado(tipo, true); });
    }
    resize(1180, 640);
}

// Builds one voucher type's cell from a string with one letter per control, adds it to Tipos and
// returns its panel for the caller to place. The whole panel can later be hidden by type.
QWidget *TFrmDatosNumeradores::CrearCelda(QWidget *padre, quint8 tipo, const char *controles)
{
    TControlesTipo c;
    c.tipo = tipo;
    c.panel = new QWidget(padre);
    c.panel->setObjectName(QStringLiteral("PnlTipo%1").arg(tipo));
    auto *g = new QGridLayout(c.panel);
    g->setContentsMargins(2, 2, 2, 2);
    g->setHorizontalSpacing(2);
    const QString n = QString::number(tipo);
    const QString nombre = GetNombreComprobante(tipo);
    // The voucher's next number or its copies, over the first line of the cell.
    const auto numero
        = [&](const QString &prefijo, int maximo, const QString &ayuda, int columna, int ancho) {
              auto *s = new QSpinBox(c.panel);
              s->setObjectName(prefijo + n);
              s->setRange(0, maximo);
              s->setToolTip(ayuda + nombre);
              g->addWidget(s, 0, columna, 1, ancho);
              return s;
          };
    // Buttons take the second line's columns from the left, while the check boxes have fixed
    // places. "PNC#KVF" puts P, N and C in columns 0 to 2 and V and F in 4 and 5; "PN#KVF" leaves
    // 2 and 3 empty. On the first line the number spans columns 0 to 3 and the copies 4 and 5,
    // whatever the order of the letters.
    int col = 0;
    for (const char *p = controles; *p; ++p) {
        switch (*p) {
        case 'P':
            c.prn = botonChico(c.panel, QStringLiteral("P"), QStringLiteral("SpdBtnPrn") + n);
            g->addWidget(c.prn, 1, col++);
            break;
        case 'N':
            c.nota = botonChico(c.panel, QStringLiteral("N"), QStringLiteral("SpdBtnNota") + n);
            g->addWidget(c.nota, 1, col++);
            break;
        case 'C':
            c.cai = botonChico(c.panel, QStringLiteral("C"), QStringLiteral("SpdBtnCAI") + n);
            g->addWidget(c.cai, 1, col++);
            break;
        case '#':
            // The maximum keeps the number within eight digits.
            c.proxNro = numero(QStringLiteral("JvSpnEditProxNro"), 99999999,
                QStringLiteral("Próximo número de "), 0, 4);
            break;
        case 'K':
            c.copias
                = numero(QStringLiteral("JvSpnEditCopias"), 8, QStringLiteral("Copias de "), 4, 2);
            break;
        case 'V':
            c.prev = new QCheckBox(QStringLiteral("V"), c.panel);
            c.prev->setObjectName(QStringLiteral("ChkBoxPrev") + n);
            g->addWidget(c.prev, 1, 4);
            break;
        case 'F':
            c.pdf = new QCheckBox(QStringLiteral("F"), c.panel);
            c.pdf->setObjectName(QStringLiteral("ChkBoxPDF") + n);
            g->addWidget(c.pdf, 1, 5);
            break;
        default:
            break;
        }
    }
    Tipos.append(c);
    return c.panel;
}

void TFrmDatosNumeradores::CrearTabLegales(QWidget *tab)
{
    QGroupBox *box = grupo(tab, QStringLiteral("Próximo Número"));
    auto *g = new QGridLayout(box);
    const char *columnas[] = { "Facturas", "Notas de Crédito", "Notas de Débito", "Recibos" };
    for (int i = 0; i < 4; ++i)
        g->addWidget(new QLabel(QString::fromUtf8(columnas[i]), box), 0, i + 1, Qt::AlignCenter);
    // A type's position in its list picks its column, so the order must match the headings: model
    // A has invoice 12, credit note 18, debit note 15 and receipt 24. A shorter list leaves the
    // last columns empty, as in the "E" row, which has no receipt.
    const struct
    {
        const char *titulo;
        QList<int> tipos;
        const char *controles;
    } filas[] = {
        { "Modelo \"A\"", { 12, 18, 15, 24 }, "PNC#KVF" },
        { "Modelo \"B\"", { 13, 19, 16, 29 }, "PNC#KVF" },
        { "Modelo \"C\"", { 14, 20, 17, 30 }, "PN#KVF" },
        { "Ticket", { 2 }, "PN#KVF" },
        { "Remitos", { 25 }, "PNC#KVF" },
        { "Fact/Cre/Deb \"E\"", { 44, 46, 45 }, "PNC#KVF" },
    };
    // Row 0 holds the column headings.
    int r = 1;
    for (const auto &f : filas) {
        auto *etiqueta = new QLabel(QString::fromUtf8(f.titulo), box);
        g->addWidget(etiqueta, r, 0);
        for (int i = 0; i < f.tipos.size(); ++i)
            g->addWidget(CrearCelda(box, quint8(f.tipos[i]), f.controles), r, i + 1);
        // Just the label is registered here, not the cells, so hiding this row through fila leaves
        // its cells showing.
        m_filas.append({ QString::fromUtf8(f.titulo), etiqueta });
        ++r;
    }
    ChkGuiaTransporte = CrearControl<QCheckBox>(
        box, "ChkGuiaTransporte", QStringLiteral("Emite Guia de Transporte"));
    // Row 5 is the "Remitos" row, whose single cell takes column 1 and leaves 2 and 3 free. Adding
    // a row above it means moving this check box too.
    g->addWidget(ChkGuiaTransporte, 5, 2, 1, 2);
    ChkMismoNro = CrearControl<QCheckBox>(
        box, "ChkMismoNro", QStringLiteral("Mismo Nº de Facturas/Débitos/Créditos"));
    // After the loop r is the first free row, 7 with the six rows above.
    g->addWidget(ChkMismoNro, r, 1, 1, 3);
}

namespace {

struct TFilaSimple
{
    const char *titulo;
    int tipo;
    const char *controles;
};

} // namespace

// Lays out title-and-cell rows for the three simpler tabs. As a free function it receives the cell
// builder as a callable and the row list as a reference.
static void crearFilas(TFrmDatosNumeradores *f, QGroupBox *box,
    std::initializer_list<TFilaSimple> filas,
    const std::function<QWidget *(QWidget *, quint8, const char *)> &celda,
    QList<QPair<QString, QWidget *>> &registro)
{
    auto *g = new QGridLayout(box);
    int r = 0;
    for (const TFilaSimple &fila : filas) {
        auto *contenedor = new QWidget(box);
        auto *h = new QHBoxLayout(contenedor);
        h->setContentsMargins(0, 0, 0, 0);
        auto *etiqueta = new QLabel(QString::fromUtf8(fila.titulo), contenedor);
        etiqueta->setMinimumWidth(200);
        h->addWidget(etiqueta);
        h->addWidget(celda(contenedor, quint8(fila.tipo), fila.controles));
        h->addStretch(1);
        // Fills downwards, eight rows to a column: the internal tab's ninth entry, "Recibos X" (r
        // = 8), lands at row 0 of column 1.
        g->addWidget(contenedor, r % 8, r / 8);
        // The container holds both title and cell, so hiding it hides the whole row.
        registro.append({ QString::fromUtf8(fila.titulo), contenedor });
        ++r;
    }
    Q_UNUSED(f);
}

void TFrmDatosNumeradores::CrearTabInternos(QWidget *tab)
{
    auto celda = [this](QWidget *p, quint8 t, const char *c) { return CrearCelda(p, t, c); };
    // The titles are also keys: CargarPtoVta looks up "Proyectos", "Orden de Compra" and
    // "Producción" with fila, so a title changed here must be changed there too.
    crearFilas(this, grupo(tab, QStringLiteral("Próximo Números de Comprobantes Internos")),
        { { "Cobro", 42, "#K" }, { "Nota de Pedido", 6, "PN#KVF" }, { "Presupuesto", 22, "PN#KVF" },
            { "Producción", 43, "PN#KVF" }, { "Orden de Pago", 5, "PN#KVF" },
            { "Cheque", 96, "#K" }, { "Débito Cta.Cte.", 111, "#" },
            { "Crédito Cta.Cte.", 112, "#" }, { "Recibos X", 90, "PN#KVF" },
            { "Proyectos", 121, "PN#KVF" }, { "Orden de Compra", 10, "PN#KVF" },
            { "Orden de Trabajo", 126, "PN#KVF" }, { "Intereses", 57, "PN#KVF" },
            { "VEP", 102, "#" } },
        celda, m_filas);
}

void TFrmDatosNumeradores::CrearTabRetenciones(QWidget *tab)
{
    auto celda = [this](QWidget *p, quint8 t, const char *c) { return CrearCelda(p, t, c); };
    crearFilas(this, grupo(tab, QStringLiteral("Próximo Número")),
        { { "Retención IB Pagos", 105, "P#KVF" },
            { "Ret.Ganacias Pagos (Certs.Sicore) :", 100, "P#KVF" } },
        celda, m_filas);
}

void TFrmDatosNumeradores::CrearTabCaja(QWidget *tab)
{
    auto celda = [this](QWidget *p, quint8 t, const char *c) { return CrearCelda(p, t, c); };
    crearFilas(this, grupo(tab, QStringLiteral("Próximo Número")),
        { { "Caja Retiro", 108, "P#K" }, { "Transf.Bco.Pago", 107, "P#K" },
            { "Cierre de Caja", 101, "P#K" }, { "Transf.Bco.Cobro", 104, "P#K" },
            { "Venta Cheques", 110, "P#K" }, { "Caja Aporte", 109, "P#K" },
            { "Depósito en Banco", 106, "P#K" } },
        celda, m_filas);
}

// Returns null for a type without a cell. The pointer goes into Tipos, so it must not be kept
// across a CrearCelda call, whose append may move the elements.
TFrmDatosNumeradores::TControlesTipo *TFrmDatosNumeradores::controles(quint8 tipo)
{
    for (TControlesTipo &c : Tipos)
        if (c.tipo == tipo)
            return &c;
    return nullptr;
}

// Matches the exact title. Callers use the result without a null test, so the title must be one
// that was registered.
QWidget *TFrmDatosNumeradores::fila(const QString &titulo) const
{
    for (const auto &[t, w] : m_filas)
        if (t == titulo)
            return w;
    return nullptr;
}

bool TFrmDatosNumeradores::EsAgenteRetencionIB() const
{
    return EsAgentePercRet(false, 2, 0);
}

void TFrmDatosNumeradores::Preparar()
{
    const QList<TRPuntoDeVenta> ptos = PuntosDeVentaEntidad(GetIdEntidad());
    CmbPtoVta->clear();
    for (const TRPuntoDeVenta &pv : ptos)
        CmbPtoVta->addItem(pv.NroPtoVta + QStringLiteral(" - ") + pv.Descripcion, pv.IdPtoVta);
    const int i = CmbPtoVta->findData(qint32(GetDefaultIdPtoVta()));
    // If the default point is not in the list, the last one is taken. With an empty list this
    // gives index -1, and CargarPtoVta then works with IdPtoVta 0.
    CmbPtoVta->setCurrentIndex(i >= 0 ? i : CmbPtoVta->count() - 1);
    // Called directly because setCurrentIndex does not emit activated.
    CargarPtoVta();
}

void TFrmDatosNumeradores::ElegirPtoVta(int indice)
{
    // The combo already shows the new point here, but IdPtoVta and the controls still belong to
    // the previous one, so its edits are saved under the right id. Saving must come before
    // CargarPtoVta overwrites both.
    GuardarNumeradores();
    CmbPtoVta->setCurrentIndex(indice);
    CargarPtoVta();
}

void TFrmDatosNumeradores::CargarPtoVta()
{
    // Stays set until all the spin boxes have their values; without it each setValue would reach
    // NumeroCambiado, mark a change and copy numbers across the shared series.
    m_cargando = true;
    IdPtoVta = qint32(CmbPtoVta->currentData().toInt());
    TRPuntoDeVenta pv;
    CargarPuntoDeVenta(IdPtoVta, pv);
    ClasePtoVta = IdPtoVta ? pv.IdPtoVtaClase : 0;

    EdtFormsPath->setText(IdPtoVta ? GetFormsPath(IdPtoVta) : QString());
    EdtPDFPath->setText(IdPtoVta ? GetPDFPath(IdPtoVta) : QString());
    // Reads the folder from EdtFormsPath, so the path must be set first.
    LlenarTiposPapel(pv.TipoPapel);

    // The point's class decides which types it can show. Class 0, which is also the value with no
    // point loaded, starts from an empty set.
    switch (ClasePtoVta) {
    case 1:
    case 2:
    case 3:
        Visibles = TiposTodos;
        break;
    case 4:
        Visibles = TiposComprobantesWS;
        break;
    case 5:
        Visibles = TiposComprobantesWSFEx;
        break;
    default:
        Visibles = SetOfByte {};
    }
    // Cheque numbering is shown for every class, even when the set above is empty.
    Visibles.incluir(96);

    // The numerator rows in one read.
    std::map<int, std::pair<qint64, int>> filas;
    auto q = LeerDtMod({ QStringLiteral("SELECT Tipo, ProximoNro, Copias"),
                           QStringLiteral("FROM NumeradoresComprobantes"),
                           QStringLiteral("WHERE (Id_PtoVta = :id)") },
        QStringLiteral("id"), IdPtoVta);
    // Keyed by voucher type; if a type came twice, emplace would keep the first row.
    for (q->first(); !q->eof(); q->next())
        filas.emplace(int(q->field(0).asInteger()),
            std::make_pair(q->field(1).asInteger(), int(q->field(2).asInteger())));

    const bool agenteIB = EsAgenteRetencionIB();
    for (TControlesTipo &c : Tipos) {
        c.panel->setVisible(Visibles.contiene(c.tipo));
        const auto fila = filas.find(c.tipo);
        // The values read are kept as the baseline that GuardarNumeradores compares with. A type
        // without a numerator row shows zeros and is skipped when saving.
        c.tieneNumerador = fila != filas.end();
        c.proxNroLeido = c.tieneNumerador ? fila->second.first : 0;
        c.copiasLeidas = c.tieneNumerador ? fila->second.second : 0;
        if (c.proxNro) {
            c.proxNro->setValue(int(c.proxNroLeido));
            // The withholding on payments can be edited only when the entity is an IB withholding
            // agent; PrepararBotones applies the same rule to the cell's buttons and boxes.
            c.proxNro->setEnabled(c.tipo != TipoCmp::RetencionIBPagos || agenteIB);
        }
        if (c.copias) {
            c.copias->setValue(c.copiasLeidas);
            c.copias->setEnabled(c.tipo != TipoCmp::RetencionIBPagos || agenteIB);
        }
        if (c.prev)
            c.prev->setChecked(c.tieneNumerador && GetPrnTipoCmpPrev(IdPtoVta, c.tipo));
        if (c.pdf)
            c.pdf->setChecked(c.tieneNumerador && GetPrnTipoCmpPDF(IdPtoVta, c.tipo));
    }
    // setChecked does not run AplicarMismoNro, so the loop further down disables the note cells
    // itself.
    ChkMismoNro->setChecked(pv.MismoNroFactNDebNCre);
    ChkGuiaTransporte->setChecked(pv.RemitoEmiteGuiaT);
    ChkGuiaTransporte->setVisible(AccionHabilitada(ActEmiteGuiaTransporte));
    PageControl->setTabVisible(2, AccionHabilitada(ActDatosAgentePercRet));
    fila(QStringLiteral("Proyectos"))->setVisible(AccionHabilitada(ActUsaProyectos));
    fila(QStringLiteral("Orden de Compra"))->setVisible(AccionHabilitada(ActPedidosOrdenCompra));
    // Production and the ticket printer are the supervisor's, whatever the class allows.
    const bool supervisor = EsSupervisor();
    fila(QStringLiteral("Producción"))->setVisible(supervisor);
    fila(QStringLiteral("Ticket"))->setVisible(supervisor);
    // The "Ticket" row registered its label alone, so its cell is hidden separately. It also needs
    // the class to allow type 2, because this call overrides the visibility set in the loop.
    controles(2)->panel->setVisible(supervisor && Visibles.contiene(2));
    // The shared series: debit and credit notes follow their invoice.
    if (ChkMismoNro->isChecked() && ClasePtoVta != 4 && ClasePtoVta != 5)
        for (TControlesTipo &c : Tipos)
            if (TiposNotasCredito.contiene(c.tipo) || TiposNotasDebito.contiene(c.tipo))
                for (QSpinBox *s : { c.proxNro, c.copias })
                    if (s)
                        s->setEnabled(false);
    m_cargando = false;
    // Cleared last, so that a freshly loaded point counts as unchanged.
    HuboCambioEnPtoVta = false;
    PageControl->setCurrentIndex(0);
    PrepararBotones();
}

void TFrmDatosNumeradores::LlenarTiposPapel(int tipoPapel)
{
    CmbTipoPapel->clear();
    for (const auto &[n, nombre] : TiposPapelCarpeta(EdtFormsPath->text()))
        CmbTipoPapel->addItem(nombre, n);
    // A paper type not found in the folder leaves nothing selected, and GuardarNumeradores then
    // keeps the stored one.
    CmbTipoPapel->setCurrentIndex(CmbTipoPapel->findData(tipoPapel));
}

// Depends on ClasePtoVta, Visibles and IdPtoVta, so it runs once CargarPtoVta has set them. The
// tooltips are rebuilt as well, since the printer shown belongs to the current point.
void TFrmDatosNumeradores::PrepararBotones()
{
    const bool agenteIB = EsAgenteRetencionIB();
    // CAI buttons work just for classes 1 and 3, and also need the type to be allowed for the
    // point.
    const bool imprenta = ClasePtoVta == 1 || ClasePtoVta == 3;
    for (TControlesTipo &c : Tipos) {
        const bool enSet
            = Visibles.contiene(c.tipo) && (c.tipo != TipoCmp::RetencionIBPagos || agenteIB);
        const QString nombre = GetNombreComprobante(c.tipo);
        if (c.prn) {
            c.prn->setEnabled(enSet);
            c.prn->setToolTip(nombre + QStringLiteral(" en ") + ImpresoraTipoCmp(IdPtoVta, c.tipo));
        }
        if (c.nota) {
            c.nota->setEnabled(enSet);
            c.nota->setToolTip(QStringLiteral("Nota de ") + nombre);
        }
        if (c.cai) {
            c.cai->setEnabled(enSet && imprenta);
            c.cai->setToolTip(QStringLiteral("CAI de ") + nombre);
        }
        if (c.prev) {
            c.prev->setEnabled(enSet);
            c.prev->setToolTip(QStringLiteral("Previsualizar ") + nombre);
        }
        if (c.pdf) {
            c.pdf->setEnabled(enSet);
            c.pdf->setToolTip(QStringLiteral("Generar PDF automaticamente de ") + nombre);
        }
    }
}

void TFrmDatosNumeradores::NumeroCambiado(quint8 tipo, bool esCopias)
{
    if (m_cargando)
        return;
    // Set before the shared-series test, so an edit is saved even when it is not copied to other
    // types.
    HuboCambioEnPtoVta = true;
    // Classes 4 and 5 keep separate numbers even with the box checked.
    if (!ChkMismoNro->isChecked() || ClasePtoVta == 4 || ClasePtoVta == 5)
        return;
    // Invoices, debit and credit notes of one letter (A, B, C; E only its next numbers).
    using namespace TipoCmp;
    static const QList<QList<int>> series { { FacturaA, NotaDebitoA, NotaCreditoA },
        { FacturaB, NotaDebitoB, NotaCreditoB }, { FacturaC, NotaDebitoC, NotaCreditoC },
        { FacturaE, NotaDebitoE, NotaCreditoE } };
    for (const QList<int> &serie : series) {
        // For the E series a change of copies is not passed on, but a change of next number is.
        if (!serie.contains(tipo) || (esCopias && serie.first() == TipoCmp::FacturaE))
            continue;
        const TControlesTipo *origen = controles(tipo);
        const int valor = esCopias ? origen->copias->value() : origen->proxNro->value();
        // The setValue calls below emit valueChanged for the sibling types; the flag makes those
        // nested calls return at once. With the box checked in a class 1 point, typing 120 as the
        // next number of invoice A sets its debit and credit notes to 120, in a single pass.
        m_cargando = true;
        for (int t : serie) {
            // Used without a null test, so every type named in the series must have a cell in the
            // first tab.
            TControlesTipo *c = controles(quint8(t));
            QSpinBox *s = esCopias ? c->copias : c->proxNro;
            if (s && t != tipo)
                s->setValue(valor);
        }
        m_cargando = false;
    }
}

// Locks or frees the note cells when the box is clicked, then aligns their values. Unchecking
// frees the cells but leaves their numbers as they are.
void TFrmDatosNumeradores::AplicarMismoNro()
{
    HuboCambioEnPtoVta = true;
    const bool mismo = ChkMismoNro->isChecked();
    // In these classes the note cells stay editable whether the box is checked or not, and the
    // calls below copy nothing.
    const bool electronico = ClasePtoVta == 4 || ClasePtoVta == 5;
    for (TControlesTipo &c : Tipos)
        if (TiposNotasCredito.contiene(c.tipo) || TiposNotasDebito.contiene(c.tipo))
            for (QSpinBox *s : { c.proxNro, c.copias })
                if (s)
                    s->setEnabled(electronico || !mismo);
    if (!mismo)
        return;
    // Types 12, 13 and 14 are the invoices of models A, B and C. Each is treated as if just
    // edited, so its number goes to its own debit and credit notes; the second loop does the same
    // with the copies.
    for (quint8 factura : { 12, 13, 14 })
        NumeroCambiado(factura, false);
    for (quint8 factura : { 12, 13, 14 })
        NumeroCambiado(factura, true);
}

void TFrmDatosNumeradores::GuardarNumeradores()
{
    // No point is loaded, so there is no record to write to.
    if (IdPtoVta == 0)
        return;
    const int papel = CmbTipoPapel->currentIndex() >= 0 ? CmbTipoPapel->currentData().toInt() : -1;
    TRPuntoDeVenta pv;
    // The stored record is read again and the options are written only if one differs. This does
    // not depend on HuboCambioEnPtoVta, which is not set by a new paper type or by the transport
    // guide box.
    CargarPuntoDeVenta(IdPtoVta, pv);
    const quint8 tipoPapel = papel >= 0 ? quint8(papel) : pv.TipoPapel;
    if (tipoPapel != pv.TipoPapel || ChkMismoNro->isChecked() != pv.MismoNroFactNDebNCre
        || ChkGuiaTransporte->isChecked() != pv.RemitoEmiteGuiaT)
        GuardarOpcionesPtoVta(
            IdPtoVta, tipoPapel, ChkMismoNro->isChecked(), ChkGuiaTransporte->isChecked());
    if (!HuboCambioEnPtoVta)
        return;
    for (TControlesTipo &c : Tipos) {
        if (!c.tieneNumerador)
            continue;
        // Just the numbers that differ from the baseline are written, and the baseline moves only
        // when the write reports success. With 120 read and 125 on screen, 125 is written and
        // becomes the new baseline.
        if (c.proxNro && c.proxNro->value() != c.proxNroLeido
            && SetProximoNroNumerador(IdPtoVta, c.tipo, c.proxNro->value()))
            c.proxNroLeido = c.proxNro->value();
        if (c.copias && c.copias->value() != c.copiasLeidas
            && SetCopiasNumerador(IdPtoVta, c.tipo, c.copias->value()))
            c.copiasLeidas = c.copias->value();
    }
    HuboCambioEnPtoVta = false;
}

// Saves the point on screen; any point shown earlier was already saved when ElegirPtoVta left it.
bool TFrmDatosNumeradores::Validar()
{
    GuardarNumeradores();
    return true;
}

void MostrarDatosNumeradores()
{
    // Without a database connection the dialog is not opened at all.
    if (!DtModConectado())
        return;
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDatosNumeradores> f(PropietarioDialogo());
    // The constructor loads no data, so this must come before the dialog is run.
    f->Preparar();
    f.Ejecutar();
}
