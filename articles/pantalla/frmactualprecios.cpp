/*
 * Changes article prices by a percentage, previewed in a grid before being stored, or shows a
 * stored update read-only; ModoInsert tells the two apart. When inserting, the filter controls
 * become a TFiltroActualPrecios, Previsualizar has the preview table built and calculated from it,
 * llenarGrilla shows the rows, each tick goes back to that table, and Validar saves. m_previa
 * holds the filter of the preview on screen: it is set once the grid is full and emptied by
 * descartar, and nothing is saved without it. Otherwise cargarGuardada fills the same controls
 * from the stored update IdAct.
 */
#include "articles/pantalla/frmactualprecios.h"

#include "articles/busquedasarticulos.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosmarcasabm.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmarticulosrubrosmuestra.h"
#include "companies/dtmodempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmlinea.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Grid columns in the same order as the header titles and as the fields of both SELECTs given to
// llenarGrilla; a change in one needs the same change in the others. ColActualizar must stay the
// last real column, because the text cells are filled up to it, and ColCantidad is the number of
// columns.
enum Col {
    ColId,
    ColCodigo,
    ColDescripcion,
    ColRubro,
    ColAntes,
    ColDespues,
    ColActualizar,
    ColCantidad
};

// The "before" and "after" columns of a price type.
QPair<QString, QString> columnasTipo(int tipo)
{
    const int lista = ListaDeTipoPrecio(tipo);
    // List 0 is the cost; list 2, for example, gives PrecioVenta2Ant and PrecioVenta2Pos. The
    // names go into the SQL text because a column cannot be a bound parameter, and only the
    // integer lista varies in them.
    if (lista <= 0)
        return { QStringLiteral("CostoAnt"), QStringLiteral("CostoPos") };
    return { QStringLiteral("PrecioVenta%1Ant").arg(lista),
        QStringLiteral("PrecioVenta%1Pos").arg(lista) };
}

QString importeTexto(const QString &decimal)
{
    // A price without a value stays blank instead of showing as zero, and a text that cannot be
    // parsed is shown as it came.
    if (decimal.isEmpty())
        return QString();
    const auto v = TImporte::Parse(decimal.trimmed());
    return v ? TextoImporteForm(*v) : decimal;
}

QPushButton *boton(const QString &texto, QWidget *padre, const QString &hint = QString())
{
    auto *b = new QPushButton(texto, padre);
    // Keeps Enter in an edit from pressing a button of the dialog.
    b->setAutoDefault(false);
    // Captions of up to three characters, such as "..." and "X", get the narrow width.
    if (texto.size() <= 3)
        b->setMaximumWidth(32);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

TFrmActualPrecios::TFrmActualPrecios(bool modoInsert, qint64 idAct, QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Actualización de Precios General"), false)
    , ModoInsert(modoInsert)
    , IdAct(idAct)
{
    auto *raiz = AbrirDialogo(this, "FrmActualPrecios");
    auto *cuerpo = new QHBoxLayout;
    raiz->addLayout(cuerpo, 1);
    PnlFiltros = new QWidget(this);
    armarFiltros(PnlFiltros);
    cuerpo->addWidget(PnlFiltros);

    GrpPreview = new QGroupBox(QStringLiteral("Actualización previsualiza"), this);
    auto *lg = new QVBoxLayout(GrpPreview);
    GrdPreview = CrearControl<QTableWidget>(GrpPreview, "GrdPreview", 0, ColCantidad);
    GrdPreview->setHorizontalHeaderLabels({ QStringLiteral("Id"), QStringLiteral("Código"),
        QStringLiteral("Descripción"), QStringLiteral("Rubro"), QStringLiteral("Antes"),
        QStringLiteral("Despues"), QStringLiteral("Actualizar") });
    // The id column stays hidden but has to be there: celdaCambiada reads it to know which row was
    // ticked.
    GrdPreview->setColumnHidden(ColId, true);
    GrdPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This stops text editing only; the check boxes answer to each item's flags, not to the edit
    // triggers.
    GrdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdPreview->verticalHeader()->setDefaultSectionSize(20);
    GrdPreview->verticalHeader()->hide();
    GrdPreview->horizontalHeader()->setSectionResizeMode(ColDescripcion, QHeaderView::Stretch);
    GrdPreview->setColumnWidth(ColCodigo, 90);
    GrdPreview->setColumnWidth(ColRubro, 50);
    GrdPreview->setColumnWidth(ColAntes, 100);
    GrdPreview->setColumnWidth(ColDespues, 100);
    GrdPreview->setColumnWidth(ColActualizar, 70);
    // Connected once for the life of the grid, so filling by code also raises the signal;
    // m_llenando is what keeps those calls out.
    connect(GrdPreview, &QTableWidget::itemChanged, this, &TFrmActualPrecios::celdaCambiada);
    lg->addWidget(GrdPreview);
    cuerpo->addWidget(GrpPreview, 1);

    auto *estado = new QHBoxLayout;
    LblEstado1 = new QLabel(this);
    LblEstado2 = new QLabel(this);
    LblEstado1->setObjectName(QStringLiteral("LblEstado1"));
    LblEstado2->setObjectName(QStringLiteral("LblEstado2"));
    estado->addWidget(LblEstado1, 1);
    estado->addWidget(LblEstado2, 1);
    raiz->addLayout(estado);
    raiz->addLayout(FilaBotones());
    BtnCancelar->setVisible(ModoInsert);

    // Runs after the filters and the grid exist, because it writes into both.
    if (!ModoInsert)
        cargarGuardada();
    PrepararFormArticulos(this);
    resize(1100, 620);
}

// Builds the controls that FiltroActual reads and cargarGuardada writes. The supplier and the
// brand are kept as ids in members; their labels are only for display.
void TFrmActualPrecios::armarFiltros(QWidget *panel)
{
    auto *f = new QFormLayout(panel);
    EdtPorcentaje = CrearControl<QLineEdit>(panel, "EdtPorcentaje", QStringLiteral("0"));
    EdtPorcentaje->setMaxLength(8);
    f->addRow(QStringLiteral("Porcentaje :"), EdtPorcentaje);

    CmbTipoPrecio = new QComboBox(panel);
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Tipo, Nombre FROM TipoDePrecios WHERE Activo ORDER BY Tipo") });
    // Types with a negative list number are not offered, as columnasTipo would take them for the
    // cost. The combo keeps the type number as its data, so the type does not depend on its
    // position.
    for (q->first(); !q->eof(); q->next())
        if (ListaDeTipoPrecio(int(q->field(0).asInteger())) >= 0)
            CmbTipoPrecio->addItem(q->field(1).asString().trimmed(), q->field(0).asInteger());
    f->addRow(QStringLiteral("Precio :"), CmbTipoPrecio);

    auto *rub = new QHBoxLayout;
    EdtRubros = new QLineEdit(QStringLiteral("0-2047"), panel);
    EdtRubros->setMaxLength(50);
    EdtRubros->setToolTip(QStringLiteral("Ingrese Como ejemplo 1-10,5,7-2000 "));
    BtnRubros
        = boton(QStringLiteral("..."), panel, QStringLiteral("Consulte los Rubros de Productos"));
    rub->addWidget(EdtRubros, 1);
    rub->addWidget(BtnRubros);
    f->addRow(QStringLiteral("Rubros :"), rub);
    connect(BtnRubros, &QPushButton::clicked, this, [] {
        QString codigos;
        SeleccionarRubroArticulo(true, false, codigos); // consultation only
    });

    auto *div = new QHBoxLayout;
    ChkTodas = new QCheckBox(QStringLiteral("&Todas"), panel);
    ChkTodas->setChecked(true);
    CmbDivisa = new QComboBox(panel);
    auto d = LeerDtMod({ QStringLiteral(
        "SELECT Codigo, Nombre FROM DIVISAS WHERE Estado = 20 ORDER BY Id_Divisa") });
    for (d->first(); !d->eof(); d->next())
        CmbDivisa->addItem(d->field(1).asString().trimmed(), d->field(0).asString().trimmed());
    // Set by hand because "Todas" was checked before its signal was connected; from here on the
    // toggle keeps the two opposite.
    CmbDivisa->setEnabled(false);
    div->addWidget(ChkTodas);
    div->addWidget(CmbDivisa, 1);
    f->addRow(QStringLiteral("Divisa :"), div);
    connect(
        ChkTodas, &QCheckBox::toggled, CmbDivisa, [this](bool t) { CmbDivisa->setEnabled(!t); });

    auto *grpRango = new QGroupBox(QStringLiteral("Filtrar Artículos"), panel);
    auto *lr = new QVBoxLayout(grpRango);
    auto *radios = new QHBoxLayout;
    RbNoFiltrar = new QRadioButton(QStringLiteral("No Filtrar"), grpRango);
    RbPorCodigo = new QRadioButton(QStringLiteral("Por &Código"), grpRango);
    RbPorDescripcion = new QRadioButton(QStringLiteral("Por &Descripción"), grpRango);
    RbNoFiltrar->setChecked(true);
    radios->addWidget(RbNoFiltrar);
    radios->addWidget(RbPorCodigo);
    radios->addWidget(RbPorDescripcion);
    lr->addLayout(radios);
    PnlRango = new QWidget(grpRango);
    auto *fr = new QFormLayout(PnlRango);
    fr->setContentsMargins(0, 0, 0, 0);
    // Builds one end of the range. The edits and the button come in as references to the members,
    // so both calls share this code and leave the pointers in the class.
    const auto extremo
        = [&](QLineEdit *&cod, QLineEdit *&desc, QPushButton *&btn, const QString &titulo) {
              auto *h = new QHBoxLayout;
              cod = new QLineEdit(PnlRango);
              cod->setMaxLength(10);
              cod->setMaximumWidth(90);
              desc = new QLineEdit(PnlRango);
              desc->setMaxLength(80);
              btn = boton(QStringLiteral("..."), PnlRango);
              h->addWidget(cod);
              h->addWidget(desc, 1);
              h->addWidget(btn);
              fr->addRow(titulo, h);
          };
    extremo(EdtCodigoDesde, EdtDescripcionDesde, BtnDesde, QStringLiteral("Desde Artículo"));
    extremo(EdtCodigoHasta, EdtDescripcionHasta, BtnHasta, QStringLiteral("Hasta Artículo"));
    // "No Filtrar" was checked before the connection below, so the starting state has to be set
    // here.
    PnlRango->setEnabled(false);
    lr->addWidget(PnlRango);
    f->addRow(grpRango);
    connect(RbNoFiltrar, &QRadioButton::toggled, this,
        [this] { PnlRango->setEnabled(!RbNoFiltrar->isChecked()); });
    connect(BtnDesde, &QPushButton::clicked, this, [this] { elegirExtremo(true); });
    connect(BtnHasta, &QPushButton::clicked, this, [this] { elegirExtremo(false); });

    auto *prov = new QHBoxLayout;
    EdtProveedor = new QLineEdit(panel);
    EdtProveedor->setMaxLength(10);
    EdtProveedor->setMaximumWidth(90);
    LblProveedor = new QLabel(panel);
    BtnProveedorBorra
        = boton(QStringLiteral("X"), panel, QStringLiteral("Borra el filtro por Proveedor"));
    prov->addWidget(EdtProveedor);
    prov->addWidget(LblProveedor, 1);
    prov->addWidget(BtnProveedorBorra);
    f->addRow(QStringLiteral("Por Proveedor :"), prov);
    connect(EdtProveedor, &QLineEdit::editingFinished, this, &TFrmActualPrecios::salirProveedor);
    // Clearing the edit by code does not raise editingFinished, so the id and the label are reset
    // here too.
    connect(BtnProveedorBorra, &QPushButton::clicked, this, [this] {
        IdProveedor = 0;
        EdtProveedor->clear();
        LblProveedor->clear();
    });

    auto *marca = new QHBoxLayout;
    LblMarca = new QLabel(panel);
    BtnMarca = boton(QStringLiteral("..."), panel);
    BtnMarcaBorra = boton(QStringLiteral("X"), panel);
    marca->addWidget(LblMarca, 1);
    marca->addWidget(BtnMarca);
    marca->addWidget(BtnMarcaBorra);
    f->addRow(QStringLiteral("Por marca :"), marca);
    connect(BtnMarca, &QPushButton::clicked, this, [this] {
        // A local id, so cancelling the dialog or choosing nothing keeps the brand already set.
        qint16 id = 0;
        if (MostrarMarcas(false, id) != QMessageBox::Ok || id == 0)
            return;
        IdMarca = id;
        QString nombre;
        GetNombreMarca(IdMarca, nombre);
        LblMarca->setText(nombre);
    });
    connect(BtnMarcaBorra, &QPushButton::clicked, this, [this] {
        IdMarca = 0;
        LblMarca->clear();
    });

    EdtPalabra1 = new QLineEdit(panel);
    EdtPalabra2 = new QLineEdit(panel);
    EdtPalabra1->setMaxLength(40);
    EdtPalabra2->setMaxLength(40);
    f->addRow(QStringLiteral("Que contenga palabras :"), EdtPalabra1);
    f->addRow(QString(), EdtPalabra2);

    BtnPrevisualizar = boton(QStringLiteral("Previsualizar Actualización"), panel);
    BtnPrevisualizar->setEnabled(false);
    f->addRow(BtnPrevisualizar);
    connect(BtnPrevisualizar, &QPushButton::clicked, this, &TFrmActualPrecios::Previsualizar);
    // The button follows the percentage as it will be used, cut to two decimals: 0.009 becomes
    // 0.00 and leaves it disabled. Testing ModoInsert keeps it disabled when cargarGuardada writes
    // a stored percentage.
    connect(EdtPorcentaje, &QLineEdit::textChanged, this, [this](const QString &t) {
        const auto p = TImporte::ParseUsuario(t);
        BtnPrevisualizar->setEnabled(
            ModoInsert && p && !p->Redondear(2, TModoRedondeo::Truncar).EsCero());
        // A preview calculated with another percentage no longer matches what is typed, so it goes
        // at the first change.
        if (m_previa)
            descartar();
    });
    // The preview's price columns belong to one price type, so changing the type discards it. The
    // other filters do not.
    connect(CmbTipoPrecio, &QComboBox::currentIndexChanged, this, [this] {
        if (m_previa)
            descartar();
    });
}

// Takes a snapshot of the controls without checking them. A percentage that does not parse counts
// as zero, which is why Previsualizar parses it first to report the error.
TFiltroActualPrecios TFrmActualPrecios::FiltroActual() const
{
    TFiltroActualPrecios f;
    f.TipoPrecio = CmbTipoPrecio->currentData().toInt();
    // Extra decimals are cut, not rounded: 10.129 becomes 10.12.
    f.Porcentaje = TImporte::ParseUsuario(EdtPorcentaje->text())
                       .value_or(TImporte())
                       .Redondear(2, TModoRedondeo::Truncar);
    f.Rubros = EdtRubros->text().trimmed();
    f.DivisaTodas = ChkTodas->isChecked();
    f.Divisa = CmbDivisa->currentData().toString();
    f.IdProveedor = IdProveedor;
    f.IdMarca = IdMarca;
    f.Palabra1 = EdtPalabra1->text().trimmed();
    f.Palabra2 = EdtPalabra2->text().trimmed();
    // The radio buttons travel as an order: by code, by description, or by id for "No Filtrar".
    // Both pairs of limits are copied whichever is chosen, so Orden is what tells them apart.
    f.Orden = RbPorCodigo->isChecked()  ? ArtOrdXCodigo
        : RbPorDescripcion->isChecked() ? ArtOrdXDescripcion
                                        : ArtOrdXId;
    f.CodigoDesde = EdtCodigoDesde->text().trimmed();
    f.CodigoHasta = EdtCodigoHasta->text().trimmed();
    f.DescripcionDesde = EdtDescripcionDesde->text().trimmed();
    f.DescripcionHasta = EdtDescripcionHasta->text().trimmed();
    return f;
}

// Turns the typed code into IdProveedor, the only part of this field the filter uses. An empty or
// unknown code sets it to 0, so an earlier supplier does not go on filtering behind a code that no
// longer names it.
void TFrmActualPrecios::salirProveedor()
{
    const QString codigo = EdtProveedor->text().trimmed();
    if (codigo.isEmpty()) {
        IdProveedor = 0;
        LblProveedor->clear();
        return;
    }
    TREmpresa e;
    if (!CargarEmpresa(EmpOrdXCodigo, codigo, e)) {
        IdProveedor = 0;
        LblProveedor->clear();
        MsjError(QStringLiteral("La Empresa No Existe"));
        return;
    }
    IdProveedor = e.IdEmpresa;
    LblProveedor->setText(e.Nombre);
}

// Fills one end of the range from the article browser.
void TFrmActualPrecios::elegirExtremo(bool desde)
{
    const TArticulosOrdenadosX orden
        = RbPorCodigo->isChecked() ? ArtOrdXCodigo : ArtOrdXDescripcion;
    const QString rubros
        = desde ? GetListaRubrosPermitidos() : ExpandirListaCodigos(EdtRubros->text().trimmed());
    TRArticulo a;
    if (MostrarArticulos(orden, 2, rubros, {}, true, true, true, a) != QMessageBox::Ok)
        return;
    (desde ? EdtCodigoDesde : EdtCodigoHasta)->setText(a.Codigo.trimmed());
    (desde ? EdtDescripcionDesde : EdtDescripcionHasta)->setText(a.Descripcion.trimmed());
}

// Drops the preview on screen and the rows behind it. Previsualizar also uses it, both to start
// afresh and to undo a run that was declined or failed.
void TFrmActualPrecios::descartar()
{
    m_previa.reset();
    m_llenando = true;
    GrdPreview->setRowCount(0);
    m_llenando = false;
    CantidadArticulos = 0;
    LblEstado1->clear();
    LblEstado2->clear();
    try {
        DescartarPrevisualizacionPrecios();
    } catch (const std::exception &) {
        // No preview table yet: nothing to empty.
    }
}

// Checks the input, builds the rows, asks when the cost is involved, calculates and then shows the
// result. Each early exit leaves m_previa empty, so a half-made preview cannot be saved.
void TFrmActualPrecios::Previsualizar()
{
    if (!ModoInsert)
        return;
    QString error;
    const auto p = TImporte::ParseUsuario(EdtPorcentaje->text(), &error);
    if (!p) {
        MsjError(QStringLiteral("El porcentaje no es válido: ") + error);
        return;
    }
    if (!RubrosActualizacionValidos(EdtRubros->text())) {
        MsjError(QStringLiteral(
            "Los rubros sólo admiten números, comas y guiones (por ejemplo 1-10,5,7-2000)."));
        return;
    }
    // One snapshot serves the whole run, and it is the one kept as m_previa at the end.
    const TFiltroActualPrecios f = FiltroActual();
    const QString nombreTipo = CmbTipoPrecio->currentText();
    // The old preview goes before the new rows are built; if nothing matches, the grid stays
    // empty.
    descartar();
    int n = 0;
    try {
        n = ArmarPrevisualizacionPrecios(f);
        if (n == 0) {
            MsjInformacion(
                QStringLiteral("No se encuentran productos para actualizar con el filtro actual."));
            return;
        }
        // Asked only for the cost (list 0), once the rows exist but before anything is calculated.
        // A sale price list goes straight on.
        if (ListaDeTipoPrecio(f.TipoPrecio) == 0
            && !MsjConfirmacion(QStringLiteral(
                "Al Actualizar el Precio Costo, se recalcularan todos los precios de "
                "Vta, por los % de recargo correspondientes. Continua ?"))) {
            // Declined: nothing is left that could be saved with empty sale prices.
            descartar();
            return;
        }
        LblEstado1->setText(QStringLiteral("Actualizando precio %1 %2 de %2. Espere por favor...")
                                .arg(nombreTipo)
                                .arg(n));
        // Lets the label repaint before the calculation blocks the window. User input is held
        // back, so a second click cannot enter this method again.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        CalcularPrevisualizacionPrecios(f.TipoPrecio, f.Porcentaje);
    } catch (const std::exception &e) {
        // The rows may exist with their new prices missing or incomplete, so they are discarded
        // before the message is shown.
        descartar();
        MsjError(QStringLiteral("El calculo es 0.\n") + QString::fromUtf8(e.what()));
        return;
    }
    // The "before" and "after" columns of the chosen price; the rest of the SELECT is the same for
    // every type.
    const auto [antes, despues] = columnasTipo(f.TipoPrecio);
    llenarGrilla({ QStringLiteral(
        "SELECT Id_ActualPrecioDet, Codigo, Descripcion, Rubro, %1, %2, Actualizar FROM "
        "PrevPreciosTMP ORDER BY Id_ActualPrecioDet")
                       .arg(antes, despues) });
    // Set last, when rows, prices and grid agree, because from here on Validar offers to save.
    m_previa = f;
    LblEstado1->clear();
    LblEstado2->setText(QStringLiteral("Artículos a actualizar : %1").arg(n));
}

// Shows a query of seven fields in Col order. The rows are read into memory first, so the table is
// sized once and the total is known from the list.
void TFrmActualPrecios::llenarGrilla(const QStringList &sql)
{
    auto q = LeerDtMod(sql);
    // Cells set by code raise itemChanged as well; without this flag each tick placed here would
    // be written back to the preview table.
    m_llenando = true;
    GrdPreview->setUpdatesEnabled(false);
    GrdPreview->setRowCount(0);
    QList<QStringList> filas;
    QList<bool> marcas;
    for (q->first(); !q->eof(); q->next()) {
        // Six texts, one for each column before ColActualizar; the loop below relies on that
        // number. The seventh field is the tick.
        filas << QStringList { q->field(0).asString(), q->field(1).asString().trimmed(),
            q->field(2).asString().trimmed(), q->field(3).asString(),
            importeTexto(q->field(4).asDecimal()), importeTexto(q->field(5).asDecimal()) };
        marcas << q->field(6).asBoolean();
    }
    GrdPreview->setRowCount(int(filas.size()));
    const QColor verde(0xCC, 0xFF, 0xCC);
    for (int r = 0; r < filas.size(); ++r) {
        for (int c = 0; c < ColActualizar; ++c) {
            auto *it = new QTableWidgetItem(filas[r][c]);
            it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // Category and both prices, the columns from ColRubro on, are aligned to the right.
            if (c >= ColRubro)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == ColDespues)
                it->setBackground(verde);
            GrdPreview->setItem(r, c, it);
        }
        auto *tick = new QTableWidgetItem;
        // Ticks can be changed only while inserting; a stored update shows them fixed.
        tick->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled
            | (ModoInsert ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
        tick->setCheckState(marcas[r] ? Qt::Checked : Qt::Unchecked);
        GrdPreview->setItem(r, ColActualizar, tick);
    }
    GrdPreview->setUpdatesEnabled(true);
    m_llenando = false;
    CantidadArticulos = int(filas.size());
}

// Writes a tick the user changed to its preview row at once, found by the hidden id. Validar
// passes no ticks when it saves, so this write is the only place where they are recorded.
void TFrmActualPrecios::celdaCambiada(QTableWidgetItem *item)
{
    if (m_llenando || !ModoInsert || item->column() != ColActualizar)
        return;
    FijarActualizarPrevisualizacion(GrdPreview->item(item->row(), ColId)->text().toLongLong(),
        item->checkState() == Qt::Checked);
}

// Loads the stored filter into the controls and the stored rows into the grid, then disables the
// filters.
void TFrmActualPrecios::cargarGuardada()
{
    TRActualPrecios r;
    if (!CargarActualizacionPrecios(IdAct, r))
        return;
    const auto &f = r.Filtro;
    setWindowTitle(r.Descripcion);
    GrpPreview->setTitle(r.Descripcion);
    EdtPorcentaje->setText(f.Porcentaje.toStringSistema(2));
    // findData gives -1 for a type the combo does not list, and max turns that into the first
    // entry. The grid is not affected, since its columns come from f.TipoPrecio.
    CmbTipoPrecio->setCurrentIndex(std::max(0, CmbTipoPrecio->findData(f.TipoPrecio)));
    ChkTodas->setChecked(f.DivisaTodas);
    CmbDivisa->setCurrentIndex(std::max(0, CmbDivisa->findData(f.Divisa.trimmed())));
    // The radio buttons exclude each other, so the one set to true releases the others. For any
    // other order "No Filtrar" stays checked, because the checked button of such a group cannot be
    // unchecked directly.
    RbPorCodigo->setChecked(f.Orden == ArtOrdXCodigo);
    RbPorDescripcion->setChecked(f.Orden == ArtOrdXDescripcion);
    RbNoFiltrar->setChecked(f.Orden == ArtOrdXId);
    EdtCodigoDesde->setText(f.CodigoDesde);
    EdtCodigoHasta->setText(f.CodigoHasta);
    EdtDescripcionDesde->setText(f.DescripcionDesde);
    EdtDescripcionHasta->setText(f.DescripcionHasta);
    IdProveedor = f.IdProveedor;
    TREmpresa e;
    if (IdProveedor != 0 && CargarEmpresa(EmpOrdXId, IdProveedor, e)) {
        EdtProveedor->setText(e.Codigo.trimmed());
        LblProveedor->setText(e.Nombre);
    }
    EdtPalabra1->setText(f.Palabra1);
    EdtPalabra2->setText(f.Palabra2);
    EdtRubros->setText(f.Rubros);
    // Disabling the whole panel also covers the range controls inside it, whatever the radio
    // buttons did to them above.
    PnlFiltros->setEnabled(false);
    BtnPrevisualizar->setEnabled(false);
    const auto [antes, despues] = columnasTipo(f.TipoPrecio);
    // Only rows that were ticked are listed, with code and description looked up through the
    // article's id. The <=> comparison is never null: a row with a null Estado gives 0, NOT makes
    // it 1 and the row is kept, where a plain = would drop it.
    llenarGrilla({ QStringLiteral("SELECT Id_ActualPrecioDet, GetCodArticulo(Id_Articulo), "
                                  "GetDescripcionArticulo(Id_Articulo), Rubro, %1, %2, Actualizar")
                       .arg(antes, despues),
        QStringLiteral("FROM ActualPreciosDetalle WHERE Id_ActualPrecio = %1 AND Actualizar AND "
                       "NOT (Estado <=> 22)")
            .arg(IdAct),
        QStringLiteral("ORDER BY Id_ActualPrecioDet") });
    LblEstado2->setText(QStringLiteral("Artículos a actualizar : %1").arg(CantidadArticulos));
}

// Offers to store the preview. Having nothing to save or answering no also gives true, with IdAct
// left as it was.
bool TFrmActualPrecios::Validar()
{
    if (!ModoInsert || !m_previa || GrdPreview->rowCount() == 0)
        return true;
    if (!MsjConfirmacion(QStringLiteral("Desea Guardar la Actualización de Precios?")))
        return true;
    // The name is looked up from the type the preview was made with, so the text matches the
    // prices being saved.
    const QString nombreTipo
        = CmbTipoPrecio->itemText(CmbTipoPrecio->findData(m_previa->TipoPrecio));
    // A proposed text the user can edit in the next dialog, limited to 50 characters.
    QString concepto
        = QStringLiteral("Actualización del precio %1 de %2")
              .arg(nombreTipo, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    PedirLineaLargo(QStringLiteral("Concepto de la Actualización del precio ") + nombreTipo,
        concepto, 50, true);
    // The price and percentage are those the preview was computed with; the other filters as
    // they stand.
    TFiltroActualPrecios f = FiltroActual();
    f.TipoPrecio = m_previa->TipoPrecio;
    f.Porcentaje = m_previa->Porcentaje;
    const qint64 id = GuardarActualizacionPrecios(f, concepto, NombreUsuarioActual());
    // IdAct takes the new id only when there is one; EditarActualizacionPrecios reads it after the
    // dialog closes.
    if (id > 0)
        IdAct = id;
    return true;
}

// idAct goes in as the update to show and comes out as the one created. When inserting, a user who
// accepts without saving gets back the value passed in, because the dialog started from it.
TModalResult EditarActualizacionPrecios(bool modoInsert, qint64 &idAct)
{
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmActualPrecios> dlg(modoInsert, idAct, PropietarioDialogo());
    const TModalResult r = dlg.Ejecutar();
    // The dialog can be destroyed with its owner while it runs modally, so the pointer is tested
    // before it is read.
    if (r == QMessageBox::Ok && modoInsert && dlg.get())
        idAct = dlg->IdAct;
    return r;
}
