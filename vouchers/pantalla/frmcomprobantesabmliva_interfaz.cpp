// The widgets of the VAT-book entry screen and what each of them does when used.

#include "vouchers/pantalla/frmcomprobantesabmliva.h"

#include "companies/frmempresascodigo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/encabezadoform.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/navegacionregistro.h"
#include "foundation/rechazocampo.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Limit of an amount edit in both directions: the five edits of the totals box are created with
// the range -999,999,999,999 to 999,999,999,999.
const TImporte kMaximo = TImporte(999'999'999'999LL);

// The length limit also cuts text set from code, so a stored value longer than largo would show
// shortened.
QLineEdit *edit(QWidget *padre, const char *nombre, int largo)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setMaxLength(largo);
    return e;
}

// The pattern also accepts empty text. That matters because a line edit emits editingFinished only
// for acceptable input: leaving the field blank still runs the handlers, which is why they test
// for empty text first. The validator filters what is typed or pasted, not what setText writes.
QLineEdit *digitos(QWidget *padre, const char *nombre, int largo)
{
    QLineEdit *e = edit(padre, nombre, largo);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

// Date edit with a blank state. A QDateEdit has no null date, so the lowest date of the range,
// 30/12/1899, plays that part.
QDateEdit *editFecha(QWidget *padre, const char *nombre)
{
    auto *e = new QDateEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setMinimumDate(QDate(1899, 12, 30));
    e->setMaximumDate(QDate(2050, 12, 31));
    // Shown in place of the date while the edit holds its minimum. It has to be a space: an empty
    // string would switch the feature off and 30/12/1899 would be displayed.
    e->setSpecialValueText(QStringLiteral(" "));
    return e;
}

// Starts without rows and is read-only: rows change through the buttons under the grid, which act
// on Datos, after which the grids are shown again. Single-row selection gives those buttons one
// row to work on.
QTableWidget *grilla(QWidget *padre, const char *nombre, const QStringList &columnas)
{
    auto *g = new QTableWidget(0, int(columnas.size()), padre);
    g->setObjectName(QLatin1String(nombre));
    g->setHorizontalHeaderLabels(columnas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A tab with its grid and its buttons below.
// A tab of a grid over its own buttons (made on the form, packed to the right).
QWidget *pestania(QWidget *form, QTableWidget *g, std::initializer_list<TBotonFila> botones)
{
    // Created without a parent; addTab hands it over to the tab widget, which then owns it
    // together with the grid.
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(g);
    v->addLayout(CrearFilaBotones(form, botones, true));
    return w;
}

} // namespace

// Builds the widgets, then fills the combos, then connects the signals. Keeping the connections
// last means that checking the assistant box and loading the lists run no handler on a half-built
// form. The window title must already be set and the connection of Datos must be usable, since
// both are used here.
void TFrmComprobantesABMLIva::ConstruirInterfaz()
{
    resize(1000, 700);
    auto *raiz = new QVBoxLayout(this);
    // The heading takes the window title as it is at this moment.
    LblTitulo = AgregarEncabezado(raiz, this, "LblTitulo", 1.3, windowTitle());

    // Defaults of a new voucher.
    PnlDefectos = new QGroupBox(QStringLiteral("Nuevo comprobante"), this);
    auto *hd = new QHBoxLayout(PnlDefectos);
    CmbGrupo = new QComboBox(PnlDefectos);
    CmbTipoDefecto = new QComboBox(PnlDefectos);
    CmbPtoVtaDefecto = new QComboBox(PnlDefectos);
    EdtFechaBase = editFecha(PnlDefectos, "EdtFechaBase");
    for (auto [t, w] :
        { std::pair<const char *, QWidget *> { "Grupo", CmbGrupo }, { "Tipo", CmbTipoDefecto },
            { "Pto.Vta :", CmbPtoVtaDefecto }, { "Fecha :", EdtFechaBase } }) {
        hd->addWidget(new QLabel(QString::fromUtf8(t), PnlDefectos));
        hd->addWidget(w, 1);
    }
    raiz->addWidget(PnlDefectos);

    auto *medio = new QHBoxLayout;
    raiz->addLayout(medio, 0);
    auto *izquierda = new QVBoxLayout;
    medio->addLayout(izquierda, 1);

    // Type and number.
    PnlTipo = new QGroupBox(QStringLiteral("Comprobante"), this);
    auto *gt = new QGridLayout(PnlTipo);
    CmbTipo = CrearControl<QComboBox>(PnlTipo, "CmbTipo");
    CmbPtoVta = CrearControl<QComboBox>(PnlTipo, "CmbPtoVta");
    EdtNroPtoVta = digitos(PnlTipo, "EdtNroPtoVta", 4);
    EdtNro = digitos(PnlTipo, "EdtNro", 8);
    LblHasta = new QLabel(QStringLiteral("Hasta :"), PnlTipo);
    EdtHasta = digitos(PnlTipo, "EdtHasta", 8);
    CmbEstado = CrearControl<QComboBox>(PnlTipo, "CmbEstado");
    EdtFecha = editFecha(PnlTipo, "EdtFecha");
    EdtFechaLibroIVA = editFecha(PnlTipo, "EdtFechaLibroIVA");
    EdtVence = editFecha(PnlTipo, "EdtVence");
    EdtFechaPago = editFecha(PnlTipo, "EdtFechaPago");
    EdtCAIE = digitos(PnlTipo, "EdtCAIE", 20);
    BtnComprobarCAE = CrearBoton(PnlTipo, "BtnComprobarCAE", QStringLiteral("Comprobar CAE"));
    int fila = 0;
    // Puts a label at column col and its widget at col + 1 of the current row. fila is captured by
    // reference, so each ++fila below moves the following pairs down: with col 2 in row 0,
    // "Estado" lands in column 2 and its combo in column 3.
    const auto par = [&](const QString &t, QWidget *w, int col) {
        gt->addWidget(new QLabel(t, PnlTipo), fila, col);
        gt->addWidget(w, fila, col + 1);
    };
    par(QStringLiteral("Tipo :"), CmbTipo, 0);
    par(QStringLiteral("Estado"), CmbEstado, 2);
    ++fila;
    par(QStringLiteral("Pto.Vta"), CmbPtoVta, 0);
    // Shares row 1, column 1 with CmbPtoVta, so the two overlap if both are visible. The combo
    // offers the entity's own points of sale; the edit takes a typed number of up to 4 digits.
    gt->addWidget(EdtNroPtoVta, fila, 1);
    par(QStringLiteral("Número :"), EdtNro, 2);
    ++fila;
    // Placed by hand instead of through par because the label is a member, so it can be shown or
    // hidden along with EdtHasta.
    gt->addWidget(LblHasta, fila, 2);
    gt->addWidget(EdtHasta, fila, 3);
    par(QStringLiteral("Fecha :"), EdtFecha, 0);
    ++fila;
    par(QStringLiteral("F. Libro IVA :"), EdtFechaLibroIVA, 0);
    par(QStringLiteral("Vence :"), EdtVence, 2);
    ++fila;
    par(QStringLiteral("F. Pago :"), EdtFechaPago, 0);
    par(QStringLiteral("CAI/CAE :"), EdtCAIE, 2);
    ++fila;
    gt->addWidget(BtnComprobarCAE, fila, 3);
    izquierda->addWidget(PnlTipo);

    // Company.
    PnlEmpresa = new QGroupBox(QStringLiteral("Empresa"), this);
    auto *ge = new QGridLayout(PnlEmpresa);
    // Free text, unlike the numeric fields: a code may contain letters.
    EdtCodigoEmpresa = edit(PnlEmpresa, "EdtCodigoEmpresa", 10);
    BtnEmpresa = CrearBoton(PnlEmpresa, "BtnEmpresa", QStringLiteral("..."));
    EdtNombre = edit(PnlEmpresa, "EdtNombre", 40);
    // Digits only, so a number typed or pasted with its hyphens is refused by the validator.
    EdtCUIT = digitos(PnlEmpresa, "EdtCUIT", 20);
    EdtDireccion = edit(PnlEmpresa, "EdtDireccion", 40);
    EdtLocalidad = edit(PnlEmpresa, "EdtLocalidad", 20);
    EdtProvincia = edit(PnlEmpresa, "EdtProvincia", 20);
    ge->addWidget(new QLabel(QStringLiteral("Empresa"), PnlEmpresa), 0, 0);
    auto *hc = new QHBoxLayout;
    hc->addWidget(EdtCodigoEmpresa);
    hc->addWidget(BtnEmpresa);
    ge->addLayout(hc, 0, 1);
    ge->addWidget(new QLabel(QStringLiteral("C.U.I.T. :"), PnlEmpresa), 0, 2);
    ge->addWidget(EdtCUIT, 0, 3);
    ge->addWidget(new QLabel(QStringLiteral("Nombre :"), PnlEmpresa), 1, 0);
    ge->addWidget(EdtNombre, 1, 1, 1, 3);
    ge->addWidget(new QLabel(QStringLiteral("Dirección"), PnlEmpresa), 2, 0);
    ge->addWidget(EdtDireccion, 2, 1);
    ge->addWidget(new QLabel(QStringLiteral("Localidad"), PnlEmpresa), 2, 2);
    ge->addWidget(EdtLocalidad, 2, 3);
    ge->addWidget(new QLabel(QStringLiteral("Provincia"), PnlEmpresa), 3, 0);
    ge->addWidget(EdtProvincia, 3, 1);
    izquierda->addWidget(PnlEmpresa);

    // Totals, at the right.
    PnlTotales = new QGroupBox(QStringLiteral("Totales"), this);
    CrearEnTabla<QLineEdit>(PnlTotales,
        [](QWidget *padre, const char *nombre) -> QLineEdit * {
            // The members are declared as QLineEdit, but the objects are TEditImporte, which
            // receives the amount range.
            auto *e = new TEditImporte(padre, nombre, -kMaximo, kMaximo);
            e->setMinimumWidth(150);
            e->setAlignment(Qt::AlignRight);
            return e;
        },
        { { EdtSubTotal, "EdtSubTotal" }, { EdtNetoNoGravado, "EdtNetoNoGravado" },
            { EdtNetoGravado, "EdtNetoGravado" }, { EdtIVA, "EdtIVA" }, { EdtTotal, "EdtTotal" } });
    ChkAsistente
        = CrearControl<QCheckBox>(PnlTotales, "ChkAsistente", QStringLiteral("Activa Asistente"));
    // The toggled handler is not connected yet, so this does not write Datos.Asistente; the flag's
    // own initial value has to agree with the checked box.
    ChkAsistente->setChecked(true);
    DisponerFilas(PnlTotales,
        { { "SubTotal :", EdtSubTotal }, { "Neto No Gravado :", EdtNetoNoGravado },
            { "Neto Gravado :", EdtNetoGravado }, { "IVA :", EdtIVA }, { "TOTAL [F5] :", EdtTotal },
            TFilaForm::Ancho(ChkAsistente) });
    // Repeats by hand what the toggled handler does when the assistant is on: these three amounts
    // are closed to typing. Keep both lists of edits the same.
    for (QLineEdit *e : { EdtNetoNoGravado, EdtNetoGravado, EdtIVA })
        e->setEnabled(false);
    medio->addWidget(PnlTotales);

    // Navigation and search, at the far right.
    auto *derecha = new QVBoxLayout;
    PnlNavegacion = new QWidget(this);
    auto *hn = new QHBoxLayout(PnlNavegacion);
    hn->setContentsMargins(0, 0, 0, 0);
    CrearNavegacionPorPasos(
        PnlNavegacion, hn, { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo }, [this](int paso) {
            // Steps of -2 and 2 mean first and last row; -1 and 1 are relative to the current one.
            // With 10 ids and Actual at 4, step -1 asks for row 3 and step 2 for row 9. Nothing is
            // clipped here: on an empty list step 2 asks for row -1, and step 1 on the last row
            // asks for Ids.size(), so Mover also receives rows outside the list.
            Mover(paso == -2 ? 0 : paso == 2 ? int(Ids.size()) - 1 : Actual + paso);
        });
    derecha->addWidget(PnlNavegacion);
    BtnBuscar = CrearBoton(this, "BtnBuscar", QStringLiteral("&Buscar [F4]"));
    BtnFiltrar = CrearBoton(this, "BtnFiltrar", QStringLiteral("&Filtrar por Tipo"));
    derecha->addWidget(BtnBuscar);
    derecha->addWidget(BtnFiltrar);
    derecha->addStretch();
    medio->addLayout(derecha);

    // Amount tabs.
    PagTotales = new QTabWidget(this);
    // The grids have to exist before the tabs are added, because pestania receives the pointers by
    // value.
    GrdTasas = grilla(this, "GrdTasas",
        { QStringLiteral("Tasa"), QStringLiteral("NoGrabado"), QStringLiteral("Gravado"),
            QStringLiteral("Importe") });
    GrdPercepciones = grilla(this, "GrdPercepciones",
        { QStringLiteral("Concepto"), QStringLiteral("BaseImp"), QStringLiteral("Porc"),
            QStringLiteral("Importe") });
    GrdConceptos = grilla(this, "GrdConceptos",
        { QStringLiteral("Concepto"), QStringLiteral("Porc"), QStringLiteral("Importe") });
    GrdDetalle = grilla(this, "GrdDetalle",
        { QStringLiteral("Cod.Art."), QStringLiteral("Descripcion"), QStringLiteral("Cantidad"),
            QStringLiteral("P.Unit."), QStringLiteral("Total") });
    const QString nuevo = QStringLiteral("&Nuevo"), eliminar = QStringLiteral("&Eliminar");
    PagTotales->addTab(pestania(this, GrdTasas,
                           { { BtnNuevaTasa, "BtnNuevaTasa", nuevo },
                               { BtnEliminaTasa, "BtnEliminaTasa", eliminar } }),
        QStringLiteral("Tasas IVA"));
    PagTotales->addTab(pestania(this, GrdPercepciones,
                           { { BtnNuevaPercepcion, "BtnNuevaPercepcion", nuevo },
                               { BtnEliminaPercepcion, "BtnEliminaPercepcion", eliminar } }),
        QStringLiteral("Percepciones"));
    PagTotales->addTab(pestania(this, GrdConceptos,
                           { { BtnNuevoConcepto, "BtnNuevoConcepto", nuevo },
                               { BtnEliminaConcepto, "BtnEliminaConcepto", eliminar } }),
        QStringLiteral("Conceptos No Gravados"));
    PagTotales->addTab(pestania(this, GrdDetalle,
                           { { BtnNuevoRenglon, "BtnNuevoRenglon", QStringLiteral("&Agregar") },
                               { BtnEditaRenglon, "BtnEditaRenglon", QStringLiteral("&Edita") },
                               { BtnEliminaRenglon, "BtnEliminaRenglon", eliminar } }),
        QStringLiteral("Detalle"));
    // The tabs take the spare height when the window grows; the boxes above were added with
    // stretch 0.
    raiz->addWidget(PagTotales, 1);

    // Actions.
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo [Ins]") },
            { BtnEdita, "BtnEdita", QStringLiteral("&Edita") },
            { BtnEliminar, "BtnEliminar", QStringLiteral("&Eliminar") },
            { BtnGrabar, "BtnGrabar", QStringLiteral("&Grabar [F2]") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") },
            { BtnSalir, "BtnSalir", QStringLiteral("&Salir") } },
        true));
    Estado = new QStatusBar(this);
    auto *lblModo = CrearControl<QLabel>(Estado, "LblModo");
    Estado->addPermanentWidget(lblModo);
    raiz->addWidget(Estado);

    // Lists of the entity.
    platform::Query q(Datos.Conexion());
    // Descending order puts Ventas first, then Retenciones, then Compras.
    q.setSql({ QStringLiteral("SELECT DISTINCT Grupo FROM TiposComprobantes"),
        QStringLiteral("WHERE (Activo) AND (Grupo IN ('Ventas', 'Compras', 'Retenciones')) ORDER "
                       "BY Grupo DESC;") });
    q.open();
    for (q.first(); !q.eof(); q.next())
        CmbGrupo->addItem(q.field(0).asString());
    // Ventas and Compras are offered even if the catalogue has no active type for them;
    // Retenciones appears only when the query returns it.
    if (CmbGrupo->findText(QStringLiteral("Ventas")) < 0)
        CmbGrupo->insertItem(0, QStringLiteral("Ventas"));
    if (CmbGrupo->findText(QStringLiteral("Compras")) < 0)
        CmbGrupo->addItem(QStringLiteral("Compras"));
    platform::Query p(Datos.Conexion());
    // Both COALESCE calls guard against nulls. A point of sale without a state counts as 20 and
    // stays listed, whereas a bare NULL <> 22 would drop the row; without a description, CONCAT
    // would otherwise yield a null text.
    p.setSql({ QStringLiteral("SELECT Id_PtoVta, CONCAT(NroPtoVta, ' - ', COALESCE(Descripcion, "
                              "'')) FROM PuntosDeVentas"),
        QStringLiteral(
            "WHERE (Id_Entidad = :e) AND (COALESCE(Estado, 20) <> 22) ORDER BY NroPtoVta;") });
    p.paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
    p.open();
    // Both combos get the same rows in the same order, with the id as item data. The handler of
    // CmbPtoVtaDefecto depends on this, since it copies the index and not the id.
    for (p.first(); !p.eof(); p.next())
        for (QComboBox *c : { CmbPtoVta, CmbPtoVtaDefecto })
            c->addItem(p.field(1).asString(), int(p.field(0).asInteger()));

    // Behaviour.
    ConectarClics(this,
        { { BtnNuevo, &TFrmComprobantesABMLIva::Nuevo },
            { BtnEdita, &TFrmComprobantesABMLIva::Edita },
            { BtnEliminar, &TFrmComprobantesABMLIva::Eliminar },
            { BtnGrabar, &TFrmComprobantesABMLIva::Grabar },
            { BtnCancelar, &TFrmComprobantesABMLIva::Cancelar },
            { BtnSalir, &TFrmComprobantesABMLIva::reject },
            { BtnBuscar, &TFrmComprobantesABMLIva::Buscar },
            { BtnFiltrar, &TFrmComprobantesABMLIva::Filtrar },
            { BtnComprobarCAE, &TFrmComprobantesABMLIva::ComprobarCAE },
            { BtnEmpresa, &TFrmComprobantesABMLIva::BuscarEmpresa } });
    connect(EdtCodigoEmpresa, &QLineEdit::editingFinished, this, [this] { SalirEmpresa(); });
    // Only the first letter changes, the rest stays as typed: "acme SA" becomes "Acme SA".
    connect(EdtNombre, &QLineEdit::editingFinished, this, [this] {
        QString t = EdtNombre->text();
        if (!t.isEmpty())
            EdtNombre->setText(t.left(1).toUpper() + t.mid(1));
    });
    // This only informs: the number stays in the field. An empty one is accepted without a
    // message.
    connect(EdtCUIT, &QLineEdit::editingFinished, this, [this] {
        if (Modo != TModoLIva::Consulta && !EdtCUIT->text().isEmpty()
            && !ValidarCUIT(EdtCUIT->text(), false))
            MsjInformacion(QStringLiteral("El Nro de C.U.I.T. no es Válido."));
    });
    // The flag tells SalirImporte which amount was left: false for the subtotal, true for the
    // total.
    connect(EdtSubTotal, &QLineEdit::editingFinished, this, [this] { SalirImporte(false); });
    connect(EdtTotal, &QLineEdit::editingFinished, this, [this] { SalirImporte(true); });
    // Switching the assistant off opens the net amounts and the VAT for typing; switching it on
    // closes them again.
    connect(ChkAsistente, &QCheckBox::toggled, this, [this](bool on) {
        Datos.Asistente = on;
        for (QLineEdit *e : { EdtNetoNoGravado, EdtNetoGravado, EdtIVA })
            e->setEnabled(!on);
    });
    // Pads to the stored width, "3" to "0003". setText does not emit editingFinished, so the
    // handler does not call itself.
    connect(EdtNroPtoVta, &QLineEdit::editingFinished, this, [this] {
        if (!EdtNroPtoVta->text().isEmpty())
            EdtNroPtoVta->setText(EdtNroPtoVta->text().rightJustified(4, u'0'));
    });
    // Numbers show 8 digits with leading zeros.
    for (QLineEdit *e : { EdtNro, EdtHasta })
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (!e->text().isEmpty())
                e->setText(e->text().rightJustified(8, u'0'));
        });
    // Checked only for a new voucher, and an empty Hasta is accepted. The comparison is numeric,
    // so padding does not affect it, and strict: from 100, a Hasta of 100 is rejected and 101
    // passes.
    connect(EdtHasta, &QLineEdit::editingFinished, this, [this] {
        if (Modo != TModoLIva::Alta || EdtHasta->text().isEmpty())
            return;
        if (EdtHasta->text().toLongLong() <= EdtNro->text().toLongLong())
            RechazarCampo(EdtHasta,
                QStringLiteral("El número Hasta debe ser mayor al número del comprobante."));
    });
    // Connected after the padding handler on purpose of order: Qt runs slots in the order they
    // were connected, so a typed 1234 reaches the lookup as "00001234". Only sales types are
    // checked, by own point of sale; purchase numbers are looked up per issuer, as Buscar does.
    // The result is not used, so an existing number does not stop the user here.
    connect(EdtNro, &QLineEdit::editingFinished, this, [this] {
        const quint8 tipo = quint8(CmbTipo->currentData().toInt());
        if (Modo != TModoLIva::Consulta && TiposVentas.contiene(tipo) && !EdtNro->text().isEmpty())
            ExisteComprobanteXNro(CmbPtoVta->currentData().toInt(), tipo, EdtNro->text(), true);
    });
    // The order matters: LlenarEstados queries by the type in the header, so the type is stored
    // first. It fills CmbEstado with signals blocked, hence the explicit AjustarTipo afterwards.
    // This signal also fires when code changes the index, which the defaults below rely on.
    connect(CmbTipo, &QComboBox::currentIndexChanged, this, [this] {
        Datos.Cab.TipoComprobante = quint8(CmbTipo->currentData().toInt());
        LlenarEstados();
        AjustarTipo();
    });
    connect(CmbEstado, &QComboBox::currentIndexChanged, this, [this] { AjustarTipo(); });
    // activated comes only from a choice by the user, so setting the group from code does not
    // reload the types.
    connect(CmbGrupo, &QComboBox::activated, this, [this] {
        LlenarTipos(CmbGrupo->currentText());
        CmbTipo->setCurrentIndex(0);
    });
    // Copies the position, not the type code, so both combos must list the same types in the same
    // order.
    connect(CmbTipoDefecto, &QComboBox::activated, this,
        [this] { CmbTipo->setCurrentIndex(CmbTipoDefecto->currentIndex()); });
    connect(CmbPtoVtaDefecto, &QComboBox::activated, this,
        [this] { CmbPtoVta->setCurrentIndex(CmbPtoVtaDefecto->currentIndex()); });
    // Overwrites these three dates even if they were edited before; EdtFechaPago keeps its value.
    connect(EdtFechaBase, &QDateEdit::editingFinished, this, [this] {
        for (QDateEdit *e : { EdtFecha, EdtVence, EdtFechaLibroIVA })
            e->setDate(EdtFechaBase->date());
    });
    connect(BtnNuevaTasa, &QPushButton::clicked, this,
        [this] { AccionImporte([this] { Datos.NuevaTasaIVA(); }); });
    // FilaActual is evaluated inside the inner lambda, so the selected row is read only after the
    // mode check and the reading of the header.
    connect(BtnEliminaTasa, &QPushButton::clicked, this,
        [this] { AccionImporte([this] { Datos.EliminarTasaIVA(FilaActual(GrdTasas)); }); });
    connect(BtnNuevaPercepcion, &QPushButton::clicked, this,
        [this] { AccionImporte([this] { Datos.NuevaPercepcion(); }); });
    connect(BtnEliminaPercepcion, &QPushButton::clicked, this, [this] {
        AccionImporte([this] { Datos.EliminarPercepcion(FilaActual(GrdPercepciones)); });
    });
    connect(BtnNuevoConcepto, &QPushButton::clicked, this,
        [this] { AccionImporte([this] { Datos.NuevoConceptoNoGravado(); }); });
    connect(BtnEliminaConcepto, &QPushButton::clicked, this, [this] {
        AccionImporte([this] { Datos.EliminarConceptoNoGravado(FilaActual(GrdConceptos)); });
    });
    connect(BtnNuevoRenglon, &QPushButton::clicked, this,
        [this] { AccionImporte([this] { Datos.NuevoRenglon(); }); });
    connect(BtnEditaRenglon, &QPushButton::clicked, this,
        [this] { AccionImporte([this] { Datos.EditarRenglon(FilaActual(GrdDetalle)); }); });
    connect(BtnEliminaRenglon, &QPushButton::clicked, this, [this] {
        // With no detail lines nothing is run, not even the reading of the header.
        if (GrdDetalle->rowCount() > 0)
            AccionImporte([this] { Datos.EliminarRenglon(FilaActual(GrdDetalle)); });
    });
}

// Common path of the amount-tab buttons. The header is read first because MostrarImportes later
// writes the amounts back to the screen; anything typed but not yet in Datos would be lost.
void TFrmComprobantesABMLIva::AccionImporte(const std::function<void()> &accion)
{
    // Makes these buttons inert in consultation, whether or not they are enabled.
    if (Modo == TModoLIva::Consulta)
        return;
    LeerCabecera();
    accion();
    // The action may name a field that needs attention; the focus goes there, and the screen is
    // still refreshed afterwards.
    if (Datos.CampoFoco != TCampoLIva::Ninguno)
        EnfocarCampo(Datos.CampoFoco);
    MostrarImportes();
    MostrarGrillas();
}

// Rebuilds the states for the type held in Datos.Cab, which must be up to date before the call,
// and selects the header's state. It does not change the header.
void TFrmComprobantesABMLIva::LlenarEstados()
{
    // Clearing the combo and adding its first item change the current index, which would run
    // AjustarTipo on a partial list. The block lasts until the function ends, so the final
    // selection is silent too and the caller has to run AjustarTipo if it needs it.
    const QSignalBlocker b(CmbEstado);
    CmbEstado->clear();
    platform::Query q(Datos.Conexion());
    q.setSql({ QStringLiteral("SELECT EstadoTipo, EstadoNombre FROM EstadosComprobantes"),
        QStringLiteral(
            "WHERE (Tipo = :t) AND (EstadoTipo <> 99) ORDER BY Id_EstadoComprobante;") });
    q.paramByName(QStringLiteral("t")).setAsInteger(Datos.Cab.TipoComprobante);
    q.open();
    for (q.first(); !q.eof(); q.next())
        CmbEstado->addItem(q.field(1).asString().trimmed(), int(q.field(0).asInteger()));
    // A stored state the catalogue does not offer for the type is still shown.
    if (Datos.Cab.Estado != 0 && CmbEstado->findData(int(Datos.Cab.Estado)) < 0)
        CmbEstado->addItem(GetNombreEstado(Datos.Cab.Estado), int(Datos.Cab.Estado));
    // Reached when the catalogue has no states for the type and the header has state 0; the combo
    // still gets two choices.
    if (CmbEstado->count() == 0)
        for (quint8 e : { Estados::Pago, Estados::Impago })
            CmbEstado->addItem(GetNombreEstado(e), int(e));
    // A nonzero state is found by now, from the catalogue or added above. If state 0 is not in the
    // list, findData gives -1 and the first entry is selected.
    CmbEstado->setCurrentIndex(qMax(0, CmbEstado->findData(int(Datos.Cab.Estado))));
}

void TFrmComprobantesABMLIva::Filtrar()
{
    // Repeats the button's own conditions, so a call that does not come from a click obeys them
    // too.
    if (Modo != TModoLIva::Consulta || !BtnFiltrar->isVisible() || !BtnFiltrar->isEnabled())
        return;
    // The dialog works on local sets, so cancelling leaves the browser's current filter untouched.
    SetOfByte tipos, estados;
    if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, true) != QMessageBox::Ok)
        return;
    SoTipos = tipos;
    SoEstados = estados;
    // Id 0 stands for the browser, which lists by the sets just stored.
    Abrir(0);
    if (Ids.isEmpty()) {
        int menor = 0;
        // Finds the lowest type code of the set to name it in the message: with types 6 and 11 it
        // stops at 6. The bound ends the scan when the set is empty.
        while (menor < 256 && !SoTipos.contiene(menor))
            ++menor;
        MsjInformacion(QStringLiteral("Sin comprobantes ") + GetNombreComprobante(menor).trimmed());
    }
}

void TFrmComprobantesABMLIva::Buscar()
{
    if (Modo != TModoLIva::Consulta || !BtnBuscar->isVisible() || !BtnBuscar->isEnabled())
        return;
    // Starts from the browser's types and works on a copy, so a search does not alter the filter.
    // The states are required by the call but not used afterwards.
    SetOfByte tipos = SoTipos, estados;
    if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, false) != QMessageBox::Ok
        || tipos.vacio())
        return;
    // One type is searched at a time; if several were chosen, the first of the set counts.
    const quint8 tipo = PrimerElementoConjunto(tipos);
    const QString nombreTipo = GetNombreComprobante(tipo).trimmed();
    const bool compra = TiposCompras.contiene(tipo);
    TREmpresa emisor;
    // A purchase number identifies a voucher only together with its supplier, so the supplier is
    // asked for first. For other types the short circuit skips the dialog. Accepting without a
    // company, id 0, ends the search like a cancel.
    if (compra
        && (IngresarCodigoEmpresa(
                QStringLiteral("Proveedor"), emisor, false, ClasesEmpresa(QStringLiteral("P")))
                != QMessageBox::Ok
            || emisor.IdEmpresa == 0))
        return;
    // Stored numbers are zero-padded: a typed "3" / "1234" means "0003" / "00001234".
    const auto rellenar = [](const QString &t, int ancho) {
        // Pads only text made entirely of digits: "12A" and an empty text come back merely
        // trimmed. Text already longer than the width is not cut.
        const QString d = t.trimmed();
        return !d.isEmpty() && d == SoloNumeros(d) ? d.rightJustified(ancho, u'0') : d;
    };
    // The type and supplier stay fixed while numbers are asked for repeatedly; cancelling the
    // number dialog is the way out.
    for (;;) {
        // Declared inside the loop, so each round starts blank and no value carries over from the
        // previous search.
        quint16 idPtoVta = 0;
        QString nroPtoVta, nro;
        if (PedirSucursalYNumero(!compra, idPtoVta, nroPtoVta, nro) != QMessageBox::Ok)
            return;
        nroPtoVta = rellenar(nroPtoVta, 4);
        nro = rellenar(nro, 8);
        // Purchases are matched by supplier and typed point-of-sale number, the rest by the id of
        // an own point of sale.
        const qint32 id = compra
            ? GetIdComprobanteDeEmisorXNro(tipo, emisor.IdEmpresa, nroPtoVta, nro)
            : GetIdComprobanteXNro(tipo, idPtoVta, nro);
        if (id != 0) {
            // The result is ignored: whether the voucher was edited, cancelled or could not be
            // opened, the next number is asked for.
            EditarComprobanteLIva(id);
            continue;
        }
        // Shows the padded numbers, that is, exactly what was searched for.
        QString texto = QStringLiteral("No se encuentra ") + nombreTipo + u' '
            + FormatearNroLegal(nroPtoVta, nro);
        if (compra)
            texto += QStringLiteral(" de ") + emisor.Nombre;
        MsjError(texto);
    }
}
