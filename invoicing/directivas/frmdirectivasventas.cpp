/*
 * Runs the dialog that edits sales directives: a tree on the left picks one, and the right side
 * holds its general data and four lists. IdDirVenta names the directive on screen (0 for none or
 * an unsaved draft), while m_nueva and m_editando decide what can be touched. Loading goes from
 * CargarArbolDirectivas to mostrarDirectiva, then to abrirDetalles and prepararControles. List
 * changes are stored at once, but general data waits for GrabarDatosGenerales, which therefore has
 * to run before the form moves to another directive. The pickers are reached through a replaceable
 * set of functions.
 */
#include "invoicing/directivas/frmdirectivasventas.h"

#include "articles/pantalla/articulosporrubros.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "companies/combosempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresasmuestra.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "foundation/tablacasos.h"
#include "invoicing/directivas/directivasventas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// Wraps the application's own dialogs so that they answer alike: true means the user accepted and
// the output argument was filled. The customer and seller pickers are the same dialog, told apart
// by title and by class "C" or "V".
TSelectoresDirectivas selectoresReales()
{
    TSelectoresDirectivas s;
    s.Empresas = [](QString &ids) {
        return SeleccionarEmpresas(QStringLiteral("Clientes"), EmpOrdXNombre, false,
                   ClasesEmpresa(QStringLiteral("C")), ids)
            == QMessageBox::Ok;
    };
    s.Vendedores = [](QString &ids) {
        return SeleccionarEmpresas(QStringLiteral("Vendedores"), EmpOrdXNombre, false,
                   ClasesEmpresa(QStringLiteral("V")), ids)
            == QMessageBox::Ok;
    };
    s.Articulos = SeleccionarArticulosPorRubros;
    // The picker works with a 16-bit number, so it gets its own variable; id is written only after
    // an accepted choice and keeps its old value on a cancel.
    s.PuntoDeVenta = [](qint64 &id) {
        quint16 pto = 0;
        if (SeleccionarPuntoDeVenta({}, pto, GetIdEntidad()) != QMessageBox::Ok)
            return false;
        id = pto;
        return true;
    };
    // The prompt edits a double, so the amount is converted on the way in and back. The answer is
    // rounded to two decimals with halves going away from zero: 2.125 is returned as 2.13 and
    // -2.125 as -2.13. On a cancel the caller's amount is left as it was.
    s.Valor = [](const QString &titulo, TImporte &valor) {
        double v = valor.ADoubleAproximado();
        if (PedirValor(titulo, false, v) != QMessageBox::Ok)
            return false;
        valor = TImporte::DesdeDoubleAproximado(v, TModoRedondeo::MitadAlejandoseDeCero)
                    .Redondear(2, TModoRedondeo::MitadAlejandoseDeCero);
        return true;
    };
    return s;
}

// The set is built on the first call and handed out by reference, so what
// FijarSelectoresDirectivas writes is what asociar and cambiarValor use from then on.
TSelectoresDirectivas &selectores()
{
    static TSelectoresDirectivas s = selectoresReales();
    return s;
}

QTableWidget *grillaLista(QWidget *padre, const char *nombre, const QStringList &columnas)
{
    QTableWidget *g = CrearGrillaLectura(columnas, padre);
    g->setObjectName(QString::fromLatin1(nombre));
    return g;
}

// A tab: the list on top, its buttons under it.
QWidget *pestania(QWidget *lista, QWidget *botones)
{
    // The page starts without a parent because addTab takes it over. Adding the list and the
    // buttons to the layout moves them under the page, even though they were created with another
    // parent.
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->addWidget(lista);
    v->addWidget(botones);
    return w;
}

// Gives the list's own row key, which abrirDetalles keeps in column 0 under Qt::UserRole; the id
// of the company or article sits beside it in UserRole + 1. The result is 0 when there is no
// current row, and callers must stop on it, because EliminarDeListaDirectiva takes 0 to mean every
// row.
qint64 idFila(QTableWidget *g)
{
    const int r = g->currentRow();
    if (r < 0 || !g->item(r, 0))
        return 0;
    return g->item(r, 0)->data(Qt::UserRole).toLongLong();
}

QString textoFila(QTableWidget *g, int columna)
{
    const int r = g->currentRow();
    return r < 0 || !g->item(r, columna) ? QString() : g->item(r, columna)->text();
}

// A directive needs a name before anything of it is stored.
bool nombreCargado(QLineEdit *nombre)
{
    return CampoCompleto(nombre, QStringLiteral("Debe establecer un nombre para la DirVítica"),
        TAvisoCampo::Informacion);
}

} // namespace

// Replaces the pickers and returns the previous set, which can be passed back to restore it. A
// member left empty goes back to the real dialog rather than keeping an earlier replacement:
// passing only Valor resets the other four. The old set is copied before the first assignment,
// since selectores() returns a reference to the live one.
TSelectoresDirectivas FijarSelectoresDirectivas(TSelectoresDirectivas nuevos)
{
    TSelectoresDirectivas anterior = selectores();
    const TSelectoresDirectivas reales = selectoresReales();
    TSelectoresDirectivas &s = selectores();
    s.Empresas = nuevos.Empresas ? nuevos.Empresas : reales.Empresas;
    s.Vendedores = nuevos.Vendedores ? nuevos.Vendedores : reales.Vendedores;
    s.Articulos = nuevos.Articulos ? nuevos.Articulos : reales.Articulos;
    s.PuntoDeVenta = nuevos.PuntoDeVenta ? nuevos.PuntoDeVenta : reales.PuntoDeVenta;
    s.Valor = nuevos.Valor ? nuevos.Valor : reales.Valor;
    return anterior;
}

// Builds the controls, fills the two combos and connects the signals, but loads no directive. The
// caller sets IdDirVenta and then calls CargarArbolDirectivas.
TFrmDirectivasDeVentasABM::TFrmDirectivasDeVentasABM(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmDirectivasDeVentasABM"));
    setWindowTitle(QStringLiteral("Directivas de Ventas"));

    // Left: the directives.
    auto *grpDir = new QGroupBox(QStringLiteral("Directivas Disponibles"), this);
    TreeDirectivas = CrearControl<QTreeWidget>(grpDir, "TreeDirectivas");
    TreeDirectivas->setHeaderHidden(true);
    TreeDirectivas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtnAgregarDirectiva
        = CrearBoton(grpDir, "BtnAgregarDirectiva", QStringLiteral("Agregar Directiva"));
    BtnEditarDirectiva
        = CrearBoton(grpDir, "BtnEditarDirectiva", QStringLiteral("&Editar Directiva"));
    BtnEliminarDirectiva
        = CrearBoton(grpDir, "BtnEliminarDirectiva", QStringLiteral("&Eliminar Directiva"));
    auto *vDir = new QVBoxLayout(grpDir);
    vDir->addWidget(TreeDirectivas);
    vDir->addWidget(BtnAgregarDirectiva);
    vDir->addWidget(BtnEditarDirectiva);
    vDir->addWidget(BtnEliminarDirectiva);

    // Right: general data.
    auto *grpDatos = new QGroupBox(QStringLiteral("Datos Generales"), this);
    PanelNombre = new QWidget(grpDatos);
    EdtNombre = CrearControl<QLineEdit>(PanelNombre, "EdtNombre");
    EdtNombre->setMaxLength(80);
    BtnGrabarDirectiva = CrearBoton(PanelNombre, "BtnGrabarDirectiva", QStringLiteral("✔"));
    BtnGrabarDirectiva->setToolTip(QStringLiteral("Grabar la directiva"));
    auto *hNombre = new QHBoxLayout(PanelNombre);
    hNombre->setContentsMargins(0, 0, 0, 0);
    hNombre->addWidget(new QLabel(QStringLiteral("Nombre"), PanelNombre));
    hNombre->addWidget(EdtNombre, 1);
    hNombre->addWidget(BtnGrabarDirectiva);

    PanelGeneral = new QWidget(grpDatos);
    CmbParametros = CrearControl<QComboBox>(PanelGeneral, "CmbParametros");
    CmbPlazos = CrearControl<QComboBox>(PanelGeneral, "CmbPlazos");
    MemoObservacion = CrearControl<QPlainTextEdit>(PanelGeneral, "MemoObservacion");
    MemoObservacion->setMaximumHeight(60);
    // The toggle handler reads all four boxes and Tabs, which are created further down, so no box
    // may change state before they exist. Qt emits toggled only on a real change, which is why
    // prepararControles applies the tab rule as well.
    const auto check = [this](const char *nombre, const QString &texto) {
        auto *c = CrearControl<QCheckBox>(PanelGeneral, nombre, texto);
        connect(c, &QCheckBox::toggled, this, [this] { aplicarReglaPestanias(); });
        return c;
    };
    ChkTodosEmp = check("ChkTodosEmp",
        QStringLiteral("Aplicar Directiva a todos los CLIENTES a los cuales se les vendan"));
    ChkTodosVend = check("ChkTodosVend",
        QStringLiteral("Aplicar Directiva a todos los VENDEDORES que generen la venta"));
    ChkTodosArt = check(
        "ChkTodosArt", QStringLiteral("Aplicar Directiva a todos los ARTÍCULOS que se vendan"));
    ChkTodosPtos
        = check("ChkTodosPtos", QStringLiteral("Aplicar Directiva a todos los Puntos de Ventas"));
    auto *fGeneral = new QFormLayout(PanelGeneral);
    fGeneral->setContentsMargins(0, 0, 0, 0);
    fGeneral->addRow(QStringLiteral("Parametros "), CmbParametros);
    fGeneral->addRow(QStringLiteral("Plazo de Tiempo"), CmbPlazos);
    fGeneral->addRow(QStringLiteral("Observación"), MemoObservacion);
    fGeneral->addRow(ChkTodosEmp);
    fGeneral->addRow(ChkTodosVend);
    fGeneral->addRow(ChkTodosArt);
    fGeneral->addRow(ChkTodosPtos);

    // The four lists.
    Tabs = CrearControl<QTabWidget>(grpDatos, "Tabs");
    GrdEmpresas
        = grillaLista(this, "GrdEmpresas", { QStringLiteral("Cod."), QStringLiteral("Nombre") });
    GrdVendedores = grillaLista(
        this, "GrdVendedores", { QStringLiteral("Cod."), QStringLiteral("Vendedor") });
    GrdArticulos = grillaLista(this, "GrdArticulos",
        { QStringLiteral("Cod."), QStringLiteral("Descripcion"), QStringLiteral("Valor") });
    GrdPtosVtas = grillaLista(this, "GrdPtosVtas", { QStringLiteral("Punto de Venta") });
    PanelBtnEmpresas = CrearPanelBotones(this, "PanelBtnEmpresas",
        { { BtnAsociarEmpresas, "BtnAsociarEmpresas", QStringLiteral("Asociar") },
            { BtnEliminarEmpresa, "BtnEliminarEmpresa", QStringLiteral("&Elimina") },
            { BtnEliminarEmpresas, "BtnEliminarEmpresas", QStringLiteral("&Elimina Todas") } });
    PanelBtnVendedores = CrearPanelBotones(this, "PanelBtnVendedores",
        { { BtnAsociarVendedores, "BtnAsociarVendedores", QStringLiteral("Asociar") },
            { BtnEliminarVendedor, "BtnEliminarVendedor", QStringLiteral("&Elimina") },
            { BtnEliminarVendedores, "BtnEliminarVendedores", QStringLiteral("&Elimina Todas") } });
    PanelBtnArticulos = CrearPanelBotones(this, "PanelBtnArticulos",
        { { BtnAgregarArticulos, "BtnAgregarArticulos", QStringLiteral("Agregar") },
            { BtnEliminarArticulo, "BtnEliminarArticulo", QStringLiteral("&Elimina") },
            { BtnCambiarValor, "BtnCambiarValor", QStringLiteral("Cambiar valor") } });
    PanelBtnPtosVtas = CrearPanelBotones(this, "PanelBtnPtosVtas",
        { { BtnAgregarPtoVta, "BtnAgregarPtoVta", QStringLiteral("Agregar") },
            { BtnEliminarPtoVta, "BtnEliminarPtoVta", QStringLiteral("&Elimina") } });
    // aplicarReglaPestanias addresses the tabs by position, so this order (companies 0, sellers 1,
    // articles 2, points of sale 3) has to change together with the indexes used there.
    Tabs->addTab(pestania(GrdEmpresas, PanelBtnEmpresas), QStringLiteral("Empresas"));
    Tabs->addTab(pestania(GrdVendedores, PanelBtnVendedores), QStringLiteral("Vendedores"));
    Tabs->addTab(
        pestania(GrdArticulos, PanelBtnArticulos), QStringLiteral("Productos / Servicios "));
    auto *grpPtos = new QGroupBox(QStringLiteral("3 - Puntos de ventas denegados"));
    auto *vPtos = new QVBoxLayout(grpPtos);
    vPtos->addWidget(GrdPtosVtas);
    Tabs->addTab(pestania(grpPtos, PanelBtnPtosVtas), QStringLiteral("Puntos de Ventas"));

    auto *vDatos = new QVBoxLayout(grpDatos);
    vDatos->addWidget(PanelNombre);
    vDatos->addWidget(PanelGeneral);
    vDatos->addWidget(Tabs, 1);

    BtnSalir = CrearBoton(this, "BtnSalir", QStringLiteral("Salir"));
    auto *hCuerpo = new QHBoxLayout;
    hCuerpo->addWidget(grpDir, 1);
    hCuerpo->addWidget(grpDatos, 2);
    auto *hPie = new QHBoxLayout;
    hPie->addStretch();
    hPie->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(hCuerpo, 1);
    raiz->addLayout(hPie);
    resize(900, 560);

    // Both combos are filled before any directive is shown, because mostrarDirectiva can only
    // select an id that is already among the entries.
    LlenarCombo(CmbParametros,
        { QStringLiteral("SELECT Id_DirectVenParam, Parametro FROM DirectivasDeVentasParametros "
                         "WHERE NOT (Estado = 22) ORDER BY Id_DirectVenParam") });
    LlenarCombo(CmbPlazos,
        { QStringLiteral("SELECT Id_Plazo, Descripcion FROM kztables.PlazosDeTiempo "
                         "WHERE NOT (Estado = 22) ORDER BY Id_Plazo") });

    connect(TreeDirectivas, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item, QTreeWidgetItem *anterior) {
            // Loading code moves the current item itself and raises m_cargando so that nothing is
            // saved or shown twice. A null item means that no row is current, for instance after
            // the tree is emptied.
            if (m_cargando || !item)
                return;
            if (!GrabarDatosGenerales()) {
                // What is being edited is not lost: the tree stays on its directive.
                m_cargando = true;
                TreeDirectivas->setCurrentItem(anterior);
                m_cargando = false;
                return;
            }
            // The directive just chosen opens for reading only; editing has to be asked for again
            // with its button.
            m_nueva = m_editando = false;
            mostrarDirectiva(item->data(0, Qt::UserRole).toLongLong());
        });
    connect(BtnAgregarDirectiva, &QPushButton::clicked, this, [this] { AgregarDirectiva(); });
    connect(BtnGrabarDirectiva, &QPushButton::clicked, this, [this] { GrabarDirectivaNueva(); });
    connect(BtnEditarDirectiva, &QPushButton::clicked, this, [this] { EditarDirectiva(); });
    connect(BtnEliminarDirectiva, &QPushButton::clicked, this, [this] { EliminarDirectiva(); });
    // Each list's buttons: add to it, remove its current row, remove all its rows.
    const struct
    {
        // A null EliminarTodas marks a list without a button to remove everything. The table
        // copies the button pointers, so the panels must be built before it.
        TListaDirectiva Lista;
        QPushButton *Agregar, *Eliminar, *EliminarTodas;
    } botonesListas[] = {
        { TListaDirectiva::Empresas, BtnAsociarEmpresas, BtnEliminarEmpresa, BtnEliminarEmpresas },
        { TListaDirectiva::Vendedores, BtnAsociarVendedores, BtnEliminarVendedor,
            BtnEliminarVendedores },
        { TListaDirectiva::Articulos, BtnAgregarArticulos, BtnEliminarArticulo, nullptr },
        { TListaDirectiva::PtosVtas, BtnAgregarPtoVta, BtnEliminarPtoVta, nullptr },
    };
    for (const auto &b : botonesListas) {
        // The lambdas capture this copy by value because the table is local to the constructor and
        // is gone by the time a button is clicked.
        const TListaDirectiva lista = b.Lista;
        connect(b.Agregar, &QPushButton::clicked, this, [this, lista] { asociar(lista); });
        connect(
            b.Eliminar, &QPushButton::clicked, this, [this, lista] { eliminarFila(lista, false); });
        if (b.EliminarTodas)
            connect(b.EliminarTodas, &QPushButton::clicked, this,
                [this, lista] { eliminarFila(lista, true); });
    }
    connect(BtnCambiarValor, &QPushButton::clicked, this, [this] { cambiarValor(); });
    connect(BtnSalir, &QPushButton::clicked, this, [this] { Salir(); });
    // Opens the article itself, so it reads the id in UserRole + 1 and not the row key. It does
    // not depend on edit mode, and neither does the company grid's handler below.
    connect(GrdArticulos, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        if (auto *it = GrdArticulos->item(r, 0))
            MostrarDatosArticulo(it->data(Qt::UserRole + 1).toLongLong());
    });
    connect(GrdEmpresas, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        if (auto *it = GrdEmpresas->item(r, 0))
            ServiciosExternosEmpresas().MostrarDatosEmpresa(
                it->data(Qt::UserRole + 1).toLongLong());
    });
    prepararControles();
}

// The points of sale grid is the fallback argument, so a list added to the enum without an entry
// here would end up in that grid.
QTableWidget *TFrmDirectivasDeVentasABM::grilla(TListaDirectiva lista) const
{
    using L = TListaDirectiva;
    return SegunTabla<L, QTableWidget *>(lista,
        { { L::Empresas, GrdEmpresas }, { L::Vendedores, GrdVendedores },
            { L::Articulos, GrdArticulos } },
        GrdPtosVtas);
}

// Rebuilds the tree from the stored directives and shows one of them. It saves nothing, so text
// typed in the general data is replaced; callers that want to keep it must store it first.
void TFrmDirectivasDeVentasABM::CargarArbolDirectivas()
{
    m_cargando = true;
    TreeDirectivas->clear();
    QTreeWidgetItem *actual = nullptr;
    for (const TRDirectivaVenta &d : LeerDirectivasVenta()) {
        auto *item = new QTreeWidgetItem(TreeDirectivas, { d.Nombre });
        item->setData(0, Qt::UserRole, d.Id);
        item->setIcon(0, QIcon::fromTheme(QStringLiteral("view-list-details")));
        // The first row is taken as a fallback and a later match replaces it. With ids 3, 5 and 8
        // and IdDirVenta at 5, item 3 is kept first, 5 replaces it and 8 changes nothing. With
        // IdDirVenta at 0 or at an id no longer listed, 3 stays.
        if (d.Id == IdDirVenta || !actual)
            actual = item;
    }
    TreeDirectivas->expandAll();
    TreeDirectivas->setCurrentItem(actual);
    m_cargando = false;
    // The selection handler was muted while the tree was filled, so the directive has to be shown
    // explicitly. An empty tree passes 0, which clears the right side.
    mostrarDirectiva(actual ? actual->data(0, Qt::UserRole).toLongLong() : 0);
}

// Puts a stored directive on screen and overwrites whatever the controls held. It leaves m_nueva
// and m_editando alone, so eliminarFila can reload the data without closing the edit.
void TFrmDirectivasDeVentasABM::mostrarDirectiva(qint64 id)
{
    TRDirectivaVenta d;
    // When the read fails the defaults are shown: empty name, no kind or period and the four flags
    // on. IdDirVenta then takes the default 0 instead of the requested id, which disables editing
    // and deleting.
    if (!LeerDirectivaVenta(id, d))
        d = TRDirectivaVenta();
    IdDirVenta = d.Id;
    m_cargando = true;
    EdtNombre->setText(d.Nombre);
    ElegirEnCombo(CmbParametros, d.Parametro);
    ElegirEnCombo(CmbPlazos, d.Plazo);
    MemoObservacion->setPlainText(d.Observacion);
    ChkTodosEmp->setChecked(d.TodosEmp);
    ChkTodosVend->setChecked(d.TodosVend);
    ChkTodosArt->setChecked(d.TodosArt);
    ChkTodosPtos->setChecked(d.TodosPtos);
    m_cargando = false;
    abrirDetalles();
    prepararControles();
}

// Reads the four lists again, including those whose tab is hidden, and touches none of the general
// data. That is why asociar and cambiarValor can call it while there are unsaved edits on screen.
void TFrmDirectivasDeVentasABM::abrirDetalles()
{
    for (TListaDirectiva lista : { TListaDirectiva::Empresas, TListaDirectiva::Vendedores,
             TListaDirectiva::Articulos, TListaDirectiva::PtosVtas }) {
        QTableWidget *g = grilla(lista);
        const QList<TFilaListaDirectiva> filas = LeerListaDirectiva(IdDirVenta, lista);
        g->setRowCount(int(filas.size()));
        for (int r = 0; r < filas.size(); ++r) {
            const TFilaListaDirectiva &f = filas.at(r);
            // The number of texts must match the columns given to each grid in the constructor.
            // Points of sale have a single column, and it shows Nombre because that already
            // carries the number and the description.
            const QStringList textos = lista == TListaDirectiva::PtosVtas ? QStringList { f.Nombre }
                : lista == TListaDirectiva::Articulos ? QStringList { f.Codigo, f.Nombre, f.Valor }
                                                      : QStringList { f.Codigo, f.Nombre };
            for (int c = 0; c < textos.size(); ++c) {
                auto *it = new QTableWidgetItem(textos.at(c));
                // Both keys live only in the first column, where idFila and the double-click
                // handlers look for them whichever cell is current.
                if (c == 0) {
                    it->setData(Qt::UserRole, f.IdFila);
                    it->setData(Qt::UserRole + 1, f.Id);
                }
                if (c == 2)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                g->setItem(r, c, it);
            }
        }
        // The selection goes back to the first row after every reload; a caller that wants another
        // row has to set it again, as cambiarValor does.
        if (!filas.isEmpty())
            g->setCurrentCell(0, 0);
    }
}

// A list matters only while its "all" flag is off, so its tab is hidden while the box is checked.
// Unchecking just the articles box shows tab 2 alone. Hiding a tab leaves its rows stored.
void TFrmDirectivasDeVentasABM::aplicarReglaPestanias()
{
    Tabs->setTabVisible(0, !ChkTodosEmp->isChecked());
    Tabs->setTabVisible(1, !ChkTodosVend->isChecked());
    Tabs->setTabVisible(2, !ChkTodosArt->isChecked());
    Tabs->setTabVisible(3, !ChkTodosPtos->isChecked());
}

// Derives what is enabled from m_nueva, m_editando and IdDirVenta, so it must be called after any
// of them changes. A draft allows only the name and its save button; an edited directive opens the
// name, the general data and the list buttons; otherwise only the add, edit and delete buttons
// remain, the last two needing a directive.
void TFrmDirectivasDeVentasABM::prepararControles()
{
    const bool editable = m_nueva || m_editando;
    PanelNombre->setEnabled(editable);
    PanelGeneral->setEnabled(m_editando && IdDirVenta != 0);
    BtnGrabarDirectiva->setVisible(m_nueva);
    const bool listas = m_editando && IdDirVenta != 0;
    for (QWidget *p : { PanelBtnEmpresas, PanelBtnVendedores, PanelBtnArticulos, PanelBtnPtosVtas })
        p->setEnabled(listas);
    BtnEditarDirectiva->setEnabled(IdDirVenta != 0 && !m_nueva);
    BtnEliminarDirectiva->setEnabled(IdDirVenta != 0 && !m_nueva);
    BtnAgregarDirectiva->setEnabled(!m_nueva);
    aplicarReglaPestanias();
}

// Starts a draft that exists only on screen until GrabarDirectivaNueva inserts it. The directive
// being edited is stored first, and if that fails the draft is not started.
void TFrmDirectivasDeVentasABM::AgregarDirectiva()
{
    if (!GrabarDatosGenerales())
        return;
    m_nueva = true;
    m_editando = false;
    // With no id, GrabarDatosGenerales skips the draft and asociar and eliminarFila refuse to
    // work, so no row can be attached to a directive that is not stored yet.
    IdDirVenta = 0;
    m_cargando = true;
    // The proposed name counts the rows of the tree: with three directives it is "Directiva 4". It
    // is left fully selected below so that typing replaces it.
    EdtNombre->setText(QStringLiteral("Directiva %1").arg(TreeDirectivas->topLevelItemCount() + 1));
    ElegirEnCombo(CmbParametros, 0);
    ElegirEnCombo(CmbPlazos, 0);
    MemoObservacion->clear();
    for (QCheckBox *c : { ChkTodosEmp, ChkTodosVend, ChkTodosArt, ChkTodosPtos })
        c->setChecked(true);
    m_cargando = false;
    abrirDetalles();
    prepararControles();
    EdtNombre->setFocus();
    EdtNombre->selectAll();
}

// Inserts the draft with its name alone; the other fields get the stored defaults. On a blank name
// or a failed insert m_nueva stays on, so the draft remains on screen and can be tried again.
bool TFrmDirectivasDeVentasABM::GrabarDirectivaNueva()
{
    if (!m_nueva)
        return false;
    if (!nombreCargado(EdtNombre))
        return false;
    const qint64 id = InsertarDirectivaVenta(EdtNombre->text().trimmed());
    if (id == 0)
        return false;
    m_nueva = false;
    m_editando = true; // its lists can be filled at once
    // Set before the tree is reloaded, because CargarArbolDirectivas uses it to select the new row
    // instead of falling back to the first one.
    IdDirVenta = id;
    CargarArbolDirectivas();
    m_editando = true;
    prepararControles();
    return true;
}

void TFrmDirectivasDeVentasABM::EditarDirectiva()
{
    if (IdDirVenta == 0)
        return;
    m_editando = true;
    prepararControles();
    EdtNombre->setFocus();
}

void TFrmDirectivasDeVentasABM::EliminarDirectiva()
{
    if (IdDirVenta == 0)
        return;
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Seguro de eliminar la Directiva ")
            + EdtNombre->text() + QStringLiteral("?")))
        return;
    if (!EliminarDirectivaVenta(IdDirVenta))
        return;
    // Edit mode is dropped before reloading, or the directive that takes the deleted one's place
    // would come up open for editing. With the id at 0 the tree falls back to its first row.
    m_editando = false;
    IdDirVenta = 0;
    CargarArbolDirectivas();
}

// Stores the general data of the directive being edited. It returns true when there is nothing to
// store, so callers can read false as "stay here": the name is blank or the write failed, and what
// was typed is still on screen.
bool TFrmDirectivasDeVentasABM::GrabarDatosGenerales()
{
    if (!m_editando || IdDirVenta == 0)
        return true;
    if (!nombreCargado(EdtNombre))
        return false;
    TRDirectivaVenta d;
    d.Id = IdDirVenta;
    d.Nombre = EdtNombre->text().trimmed();
    // With nothing selected currentData is an invalid variant and toInt gives 0, the value for no
    // kind. The cast keeps only 0 to 255, so the ids in both combos must fit that range.
    d.Parametro = quint8(CmbParametros->currentData().toInt());
    d.Plazo = quint8(CmbPlazos->currentData().toInt());
    d.Observacion = MemoObservacion->toPlainText();
    d.TodosEmp = ChkTodosEmp->isChecked();
    d.TodosVend = ChkTodosVend->isChecked();
    d.TodosArt = ChkTodosArt->isChecked();
    d.TodosPtos = ChkTodosPtos->isChecked();
    if (!GrabarDirectivaVenta(d))
        return false;
    // The tree shows the name as stored.
    if (QTreeWidgetItem *it = TreeDirectivas->currentItem();
        it && it->data(0, Qt::UserRole).toLongLong() == d.Id)
        it->setText(0, d.Nombre);
    return true;
}

// Runs the picker that belongs to the list and adds what it returns. A cancel, or an accepted
// choice with no ids, changes nothing.
void TFrmDirectivasDeVentasABM::asociar(TListaDirectiva lista)
{
    if (IdDirVenta == 0 || !m_editando)
        return;
    TSelectoresDirectivas &s = selectores();
    QString ids;
    bool elegido = false;
    switch (lista) {
    case TListaDirectiva::Empresas:
        elegido = s.Empresas(ids);
        break;
    case TListaDirectiva::Vendedores:
        elegido = s.Vendedores(ids);
        break;
    case TListaDirectiva::Articulos:
        elegido = s.Articulos(ids);
        break;
    // This picker gives one number instead of a comma list, so it is turned into text to share the
    // path below. A 0 counts as no choice; without that check it would be sent on as the text "0".
    case TListaDirectiva::PtosVtas: {
        qint64 id = 0;
        elegido = s.PuntoDeVenta(id) && id != 0;
        ids = QString::number(id);
        break;
    }
    }
    if (!elegido || ids.trimmed().isEmpty())
        return;
    AgregarAListaDirectiva(IdDirVenta, lista, ids);
    // Only the lists are read again, so general data typed but not yet stored survives the
    // addition.
    abrirDetalles();
}

// Removes the current row or the whole list after a confirmation that defaults to no. The row key
// is taken before the question is shown, so the answer applies to the row named in it.
void TFrmDirectivasDeVentasABM::eliminarFila(TListaDirectiva lista, bool todas)
{
    if (IdDirVenta == 0 || !m_editando)
        return;
    QTableWidget *g = grilla(lista);
    const qint64 fila = idFila(g);
    QString pregunta;
    if (todas) {
        if (g->rowCount() == 0)
            return;
        pregunta = lista == TListaDirectiva::Empresas
            ? QStringLiteral("Seguro de eliminar todas las Empresas Asociadas ?")
            : QStringLiteral("Seguro de eliminar todos los vendedores Asociados ?");
    } else {
        // This stop is essential: a key of 0 passed on to EliminarDeListaDirectiva would delete
        // the whole list instead of one row.
        if (fila == 0)
            return;
        switch (lista) {
        case TListaDirectiva::Empresas:
            pregunta
                = QStringLiteral("Seguro Asociación con ") + textoFila(g, 1) + QStringLiteral(" ?");
            break;
        case TListaDirectiva::Vendedores:
            pregunta = QStringLiteral("Seguro de Eliminar la Asociación con ") + textoFila(g, 1)
                + QStringLiteral(" ?");
            break;
        case TListaDirectiva::Articulos:
            pregunta = QStringLiteral("Seguro de eliminar Ítem : ") + textoFila(g, 1);
            break;
        case TListaDirectiva::PtosVtas:
            pregunta = QStringLiteral("Desea eliminar la asignación del Punto de Venta denegado ")
                + textoFila(g, 0) + QStringLiteral(" ?");
            break;
        }
    }
    if (!MsjConfirmacionDefectoNo(pregunta))
        return;
    // What is typed in the general data is kept; the flag the list resets is then read back.
    if (!GrabarDatosGenerales())
        return;
    // The order matters. Emptying a list can turn its "all" flag back on in storage; saving the
    // general data after this call would overwrite that with the box still unchecked on screen,
    // and reloading without saving first would lose what was typed.
    EliminarDeListaDirectiva(IdDirVenta, lista, todas ? 0 : fila);
    mostrarDirectiva(IdDirVenta);
}

// Asks for a new limit for the current article row. The prompt's title follows the kind selected
// in the combo at that moment, whether or not it has been stored.
void TFrmDirectivasDeVentasABM::cambiarValor()
{
    const qint64 fila = idFila(GrdArticulos);
    if (IdDirVenta == 0 || !m_editando || fila == 0)
        return;
    const int parametro = CmbParametros->currentData().toInt();
    if (parametro == 0) {
        MsjInformacion(QStringLiteral("Directiva sin parametros."));
        return;
    }
    // What the value means for each parameter that takes one.
    static const struct
    {
        int Parametro;
        const char *Titulo;
    } titulos[] = { { 1, "Hasta Alcanzar o Superar el Importe" },
        { 2, "Hasta Alcanzar o Superar la Cantidad" }, { 4, "Hasta un Stock mínimo de" },
        { 5, "Hasta alcanzar o superar el Importe de IVA" } };
    const auto t = std::find_if(std::begin(titulos), std::end(titulos),
        [parametro](const auto &x) { return x.Parametro == parametro; });
    // A kind outside the table, such as 3, takes no limit per article, so the button ends without
    // asking.
    if (t == std::end(titulos))
        return;
    const QString titulo = QString::fromUtf8(t->Titulo);
    // The row number is remembered because abrirDetalles moves the selection to the first row. The
    // row key in fila was also read before the prompt opened.
    const int r = GrdArticulos->currentRow();
    // The current limit is recovered from the grid's text, written with the amount mask, and
    // offered as the starting value.
    TImporte valor = LeerValorDirectiva(textoFila(GrdArticulos, 2));
    if (!selectores().Valor(titulo, valor))
        return;
    if (CambiarValorArticuloDirectiva(fila, valor)) {
        abrirDetalles();
        GrdArticulos->setCurrentCell(r, 0);
    }
}

// Closes with an accepted result only once everything pending is stored. A draft is inserted
// first, which gives it an id and puts it in edit mode, so the general save that follows covers it
// too. If either step fails the dialog stays open.
void TFrmDirectivasDeVentasABM::Salir()
{
    if (m_nueva && !GrabarDirectivaNueva())
        return;
    if (!GrabarDatosGenerales())
        return;
    accept();
}

// Shows the dialog modally with idDirVenta preselected and, if accepted, returns in it the
// directive on screen at the end, which is 0 when there was none. On any other result the caller's
// id is unchanged.
TModalResult MostrarDirectivasDeVentas(const QString &caption, bool modoABM, qint64 &idDirVenta)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDirectivasDeVentasABM> f(PropietarioDialogo());
    f->ModoABM = modoABM;
    // Has to be set before CargarArbolDirectivas, which reads it to choose the initial row.
    f->IdDirVenta = idDirVenta;
    if (!caption.isEmpty())
        f->setWindowTitle(caption);
    f->CargarArbolDirectivas();
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        idDirVenta = f->IdDirVenta;
    return r;
}

// Ties the menu action to the dialog. It starts from id 0, so the first directive in the tree is
// shown, and the id that comes back is dropped.
void RegistrarComandoDirectivasDeVentas()
{
    FijarComandoMenu(QStringLiteral("ActTAdminDirectivasDeVentas"), [] {
        qint64 id = 0;
        MostrarDirectivasDeVentas(QStringLiteral("Administrar Directivas de Ventas"), true, id);
    });
}
