/*
 * Builds, fills and saves the dashboard's settings form around one record, m_cfg. Cargar reads the
 * entity's row into it and keeps a second copy in m_original; Mostrar paints the controls from the
 * record, and LeerControles copies check boxes and captions back. The buttons that change a list
 * call LeerControles first, alter the list inside m_cfg and then call Mostrar, so unsaved typing
 * survives the repaint. Closing compares the two records and offers to write the changes. Two free
 * functions at the end open the form modally and try to give the entity a row when it has none.
 */
#include "reports/tablero/frmdashboardconfig.h"

#include "foundation/casillasentabla.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablaedits.h"
#include "foundation/tablalectura.h"
#include "platform/db/query.h"
#include "reports/articulos/dialogosarticulosrpt.h"
#include "reports/dialogosreportes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 0 takes the code and column 1 the name. llenar and QuitarEmpresa depend on that order,
// because the id of each row is kept as hidden data on the item in column 0.
QTableWidget *grilla(
    QWidget *padre, const char *nombre, const QString &codigo, const QString &nombreCol)
{
    QTableWidget *g = CrearTablaLectura(padre, nombre, { codigo, nombreCol });
    g->horizontalHeader()->setStretchLastSection(true);
    g->setMinimumHeight(90);
    return g;
}

// Wraps the controls in a container of their own, so that a group can take them as one full-width
// row. The closing stretch keeps them together on the left. The layout makes the container their
// parent, so they stop being direct children of the form.
QWidget *fila(QWidget *padre, std::initializer_list<QWidget *> controles)
{
    auto *w = new QWidget(padre);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *c : controles)
        l->addWidget(c);
    l->addStretch();
    return w;
}

// The company classes that make up a balance and the companies left out of it: a label with its
// two buttons, then a grid with its own; the names carry the side ("Act", "Pas").
struct TEmpresasDelSaldo
{
    // References to the form's pointer members, not copies: creating a control through this bundle
    // sets the member itself. The bundle only has to live for the call that fills it.
    QLabel *&Clases;
    QPushButton *&ClasesAgregar;
    QPushButton *&ClasesLimpiar;
    QTableWidget *&Empresas;
    QPushButton *&EmpresaAgregar;
    QPushButton *&EmpresaQuitar;
};

// Creates the six controls without placing them; the constructor lays them out afterwards, in
// different rows of the side's group.
void crearEmpresasDelSaldo(QWidget *padre, const char *lado, const TEmpresasDelSaldo &c)
{
    // Puts the side between the two halves of a name: "Lbl", "Act" and "Clases" give
    // "LblActClases". The QByteArray is a temporary, so the pointer taken from it with constData
    // is good only until the end of the statement that uses it.
    auto nombre = [lado](const char *antes, const char *despues) {
        return QByteArray(antes) + lado + despues;
    };
    c.Clases = CrearControl<QLabel>(padre, nombre("Lbl", "Clases").constData());
    c.ClasesAgregar
        = CrearBoton(padre, nombre("Btn", "ClasesAgregar").constData(), QStringLiteral("Agregar"));
    c.ClasesLimpiar
        = CrearBoton(padre, nombre("Btn", "ClasesLimpiar").constData(), QStringLiteral("Limpiar"));
    c.Empresas = grilla(padre, nombre("Grd", "Emps").constData(), QStringLiteral("Código"),
        QStringLiteral("Nombre"));
    c.EmpresaAgregar
        = CrearBoton(padre, nombre("Btn", "EmpAgregar").constData(), QStringLiteral("Agregar"));
    c.EmpresaQuitar
        = CrearBoton(padre, nombre("Btn", "EmpQuitar").constData(), QStringLiteral("Quitar"));
}

// Shared by both sides. Mostrar calls it on each repaint, so the label shows the stored list as it
// stands, well-formed or not.
QString textoClases(const QString &lista)
{
    return QStringLiteral("Clases de Empresas del Saldo : ") + lista;
}

} // namespace

// Each block creates its controls first and then lays them out in a group, because the rows handed
// to GrupoFilas read pointer members that have no value until then. A new setting needs more than
// its control here: it also has to be added to Mostrar and to LeerControles, or it will not travel
// between the screen and the record.
TFrmDashboardConfig::TFrmDashboardConfig(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmDashboardConfig"));
    setWindowTitle(QStringLiteral("Configuración del Dashboard"));
    auto *raiz = new QVBoxLayout(this);

    CrearCasillas(this,
        { { ChkActSaldos, "ChkActSaldos", QStringLiteral("Saldos a Cobrar") },
            { ChkActCaja, "ChkActCaja", QStringLiteral("Efectivo en Caja") },
            { ChkActCheques, "ChkActCheques", QStringLiteral("Cheques en Cartera") },
            { ChkActStock, "ChkActStock", QStringLiteral("Stock Valorizado") },
            { ChkActRemitos, "ChkActRemitos", QStringLiteral("Stock en Remitos") } });
    CrearEdits(this,
        { { EdActivoCaption, "EdActivoCaption", 40 },
            { EdActSaldosCaption, "EdActSaldosCaption", 80 },
            { EdActCajaCaption, "EdActCajaCaption", 80 },
            { EdActChequesCaption, "EdActChequesCaption", 80 },
            { EdActStockCaption, "EdActStockCaption", 80 } });
    // The braces bind by position, in the order of the struct's fields: label, add, clear, grid,
    // add, remove. The four buttons share one type, so two of them swapped would still compile and
    // would end up with each other's name and caption.
    crearEmpresasDelSaldo(this, "Act",
        { LblActClases, BtnActClasesAgregar, BtnActClasesLimpiar, GrdActEmps, BtnActEmpAgregar,
            BtnActEmpQuitar });
    GrdArts = grilla(this, "GrdArts", QStringLiteral("Código"), QStringLiteral("Descripción"));
    BtnArtsAgregar = CrearBoton(this, "BtnArtsAgregar", QStringLiteral("Agregar"));
    BtnArtsLimpiar = CrearBoton(this, "BtnArtsLimpiar", QStringLiteral("Limpiar"));
    LblRubros = CrearControl<QLabel>(this, "LblRubros");
    BtnRubrosAgregar = CrearBoton(this, "BtnRubrosAgregar", QStringLiteral("Agregar"));
    BtnRubrosLimpiar = CrearBoton(this, "BtnRubrosLimpiar", QStringLiteral("Limpiar"));
    raiz->addWidget(GrupoFilas(this, "GrpActivos", QStringLiteral("Activos"),
        { { "Título :", EdActivoCaption }, { "", { ChkActSaldos, EdActSaldosCaption } },
            { "", { ChkActCaja, EdActCajaCaption } },
            { "", { ChkActCheques, EdActChequesCaption } },
            { "", { ChkActStock, EdActStockCaption } }, { "", ChkActRemitos },
            { "", { LblActClases, BtnActClasesAgregar, BtnActClasesLimpiar } },
            TFilaForm::Nota(QStringLiteral("Empresas que no componen el Saldo")),
            TFilaForm::Ancho(GrdActEmps),
            TFilaForm::Ancho(fila(this, { BtnActEmpAgregar, BtnActEmpQuitar })),
            TFilaForm::Nota(QStringLiteral("Articulos que no componen el Stock Valorizado")),
            TFilaForm::Ancho(GrdArts),
            TFilaForm::Ancho(fila(this, { BtnArtsAgregar, BtnArtsLimpiar })),
            { "", { LblRubros, BtnRubrosAgregar, BtnRubrosLimpiar } } }));

    CrearCasillas(this,
        { { ChkPasSaldos, "ChkPasSaldos", QStringLiteral("Saldos a Pagar") },
            { ChkPasCheques, "ChkPasCheques", QStringLiteral("Cheques Rechazados") } });
    CrearEdits(this,
        { { EdPasivoCaption, "EdPasivoCaption", 40 },
            { EdPasSaldosCaption, "EdPasSaldosCaption", 80 },
            { EdPasChequesCaption, "EdPasChequesCaption", 80 } });
    crearEmpresasDelSaldo(this, "Pas",
        { LblPasClases, BtnPasClasesAgregar, BtnPasClasesLimpiar, GrdPasEmps, BtnPasEmpAgregar,
            BtnPasEmpQuitar });
    raiz->addWidget(GrupoFilas(this, "GrpPasivos", QStringLiteral("Pasivos"),
        { { "Título :", EdPasivoCaption }, { "", { ChkPasSaldos, EdPasSaldosCaption } },
            { "", { ChkPasCheques, EdPasChequesCaption } },
            { "", { LblPasClases, BtnPasClasesAgregar, BtnPasClasesLimpiar } },
            TFilaForm::Nota(QStringLiteral("Empresas que no componen el Saldo")),
            TFilaForm::Ancho(GrdPasEmps),
            TFilaForm::Ancho(fila(this, { BtnPasEmpAgregar, BtnPasEmpQuitar })) }));

    CrearCasillas(this,
        { { ChkIVA, "ChkIVA", QStringLiteral("IVA") },
            { ChkVentas, "ChkVentas", QStringLiteral("Ventas Anual") },
            { ChkRankVend, "ChkRankVend", QStringLiteral("Ranking Vendedores") },
            { ChkRankEmp, "ChkRankEmp", QStringLiteral("Ranking Empresas") },
            { ChkPedidos, "ChkPedidos", QStringLiteral("Pedidos") },
            { ChkRemitos, "ChkRemitos", QStringLiteral("Remitos") },
            { ChkOTrab, "ChkOTrab", QStringLiteral("Ordenes de Trabajo") } });
    CrearEdits(this,
        { { EdIVAComprasCaption, "EdIVAComprasCaption", 80 },
            { EdIVAVentasCaption, "EdIVAVentasCaption", 80 } });
    raiz->addWidget(GrupoFilas(this, "GrpMensuales", QStringLiteral("Cuadros Mensuales"),
        { { "", { ChkIVA, EdIVAComprasCaption, EdIVAVentasCaption } }, { "", ChkVentas },
            { "", ChkRankVend }, { "", ChkRankEmp }, { "", ChkPedidos }, { "", ChkRemitos },
            { "", ChkOTrab } }));

    BtnSalir = CrearBoton(this, "BtnSalir", QStringLiteral("&Salir"));
    raiz->addWidget(fila(this, { BtnSalir }));

    // The two sides share their handlers: each lambda passes the list of m_cfg that its button
    // works on, by reference, and the helper changes it in place. Nothing here writes to the
    // database; that waits for reject.
    ConectarClics(this,
        { { BtnSalir, &TFrmDashboardConfig::reject },
            { BtnActClasesAgregar, [this] { AgregarClases(m_cfg.ActivosSDebeClasesEmpIN); } },
            { BtnPasClasesAgregar, [this] { AgregarClases(m_cfg.PasivosSHaberClasesEmpIN); } },
            { BtnActClasesLimpiar,
                [this] {
                    // Mostrar repaints all the controls from the record, so what was typed has to
                    // be read into it first. Otherwise a caption edited since the last repaint
                    // would go back to its old text.
                    LeerControles();
                    m_cfg.ActivosSDebeClasesEmpIN = kTodasLasClases;
                    Mostrar();
                } },
            { BtnPasClasesLimpiar,
                [this] {
                    LeerControles();
                    m_cfg.PasivosSHaberClasesEmpIN = kTodasLasClases;
                    Mostrar();
                } },
            { BtnActEmpAgregar, [this] { AgregarEmpresa(m_cfg.ActivosSDebeNOTEmpIN); } },
            { BtnPasEmpAgregar, [this] { AgregarEmpresa(m_cfg.PasivosSHaberNOTEmpIN); } },
            { BtnActEmpQuitar, [this] { QuitarEmpresa(GrdActEmps, m_cfg.ActivosSDebeNOTEmpIN); } },
            { BtnPasEmpQuitar, [this] { QuitarEmpresa(GrdPasEmps, m_cfg.PasivosSHaberNOTEmpIN); } },
            { BtnArtsAgregar,
                [this] {
                    LeerControles();
                    QString ids;
                    // Cancelling, or an answer that fails the check, leaves the stored list as it
                    // was. An accepted answer replaces the whole list instead of extending it,
                    // since the previous ids are not passed to the dialog or joined afterwards.
                    if (!DialogosArticulosRpt().Articulos(ids) || !IdsConfigValidos(ids))
                        return;
                    m_cfg.ActivosStockValNOTIdArtsIN = ids;
                    Mostrar();
                } },
            { BtnArtsLimpiar,
                [this] {
                    LeerControles();
                    m_cfg.ActivosStockValNOTIdArtsIN.clear();
                    Mostrar();
                } },
            { BtnRubrosAgregar,
                [this] {
                    LeerControles();
                    QString lista, texto;
                    // The dialog fills two texts; texto is the one that is checked and stored, and
                    // lista is not used further. As with the articles, the new choice replaces the
                    // old one.
                    if (!DialogosArticulosRpt().Rubros(lista, texto) || !RubrosConfigValidos(texto))
                        return;
                    m_cfg.ActivosStockValRubrosIN = texto;
                    Mostrar();
                } },
            { BtnRubrosLimpiar, [this] {
                 LeerControles();
                 m_cfg.ActivosStockValRubrosIN = kTodosLosRubros;
                 Mostrar();
             } } });
    resize(720, 860);
}

// m_cargado records whether there is a row behind the form. While it is false, LeerControles
// copies nothing into the record and reject closes without asking to save.
bool TFrmDashboardConfig::Cargar()
{
    m_cargado = LeerConfigDashboard(GetIdEntidad(), m_cfg);
    if (!m_cargado) {
        MsjError(QStringLiteral("No se han establecido lo parametros de configuracion"));
        for (QWidget *w : findChildren<QWidget *>())
            if (w != BtnSalir && !qobject_cast<QLabel *>(w))
                w->setEnabled(false);
        return false;
    }
    // The reference that reject compares with, taken before the user can edit anything. A change
    // that is later undone by hand makes both records equal again, so no question is asked.
    m_original = m_cfg;
    Mostrar();
    return true;
}

// The one-way copy from m_cfg to the controls, with LeerControles as its counterpart. Both pair
// the same controls with the same fields, and a field present in only one of them would lose its
// edits at the next repaint or never be shown.
void TFrmDashboardConfig::Mostrar()
{
    // While this is set LeerControles does nothing. A read halfway through the repaint would copy
    // controls still holding old values over the record being shown.
    m_mostrando = true;
    const std::pair<QCheckBox *, bool> casillas[] = { { ChkActSaldos, m_cfg.ActivosSaldosAlDebe },
        { ChkActCaja, m_cfg.ActivosCajaEft }, { ChkActCheques, m_cfg.ActivosChequesEnCartera },
        { ChkActStock, m_cfg.ActivosStockVal }, { ChkActRemitos, m_cfg.ActivosStockValRemitos },
        { ChkPasSaldos, m_cfg.PasivosSaldosAlHaber },
        { ChkPasCheques, m_cfg.PasivosChequesRechazados }, { ChkIVA, m_cfg.MensualIVA },
        { ChkVentas, m_cfg.MensualVentas }, { ChkRankVend, m_cfg.MensualRankVendedores },
        { ChkRankEmp, m_cfg.MensualRankEmpresas }, { ChkPedidos, m_cfg.MensualPedidos },
        { ChkRemitos, m_cfg.MensualRemitos }, { ChkOTrab, m_cfg.MensualOrdenesTrabajo } };
    for (const auto &[c, v] : casillas)
        c->setChecked(v);
    const std::pair<QLineEdit *, QString> textos[] = { { EdActivoCaption, m_cfg.ActivoCaption },
        { EdActSaldosCaption, m_cfg.ActivosSaldosAlDebeCaption },
        { EdActCajaCaption, m_cfg.ActivosCajaEftCaption },
        { EdActChequesCaption, m_cfg.ActivosChqsEnCarteraCaption },
        { EdActStockCaption, m_cfg.ActivosStockValCaption },
        { EdPasivoCaption, m_cfg.PasivoCaption },
        { EdPasSaldosCaption, m_cfg.PasivosSaldosAlHaberCaption },
        { EdPasChequesCaption, m_cfg.PasivosChqsRechazadosCaption },
        { EdIVAComprasCaption, m_cfg.IVAComprasCaption },
        { EdIVAVentasCaption, m_cfg.IVAVentasCaption } };
    for (const auto &[e, v] : textos)
        e->setText(v);
    LblActClases->setText(textoClases(m_cfg.ActivosSDebeClasesEmpIN));
    LblPasClases->setText(textoClases(m_cfg.PasivosSHaberClasesEmpIN));
    LblRubros->setText(
        QStringLiteral("Rubros del Stock Valorizado : ") + m_cfg.ActivosStockValRubrosIN);
    // The names are looked up again at each repaint, so pressing a list button can cost up to
    // three queries, one for each list that is neither empty nor malformed.
    RefrescarEmpresas(GrdActEmps, m_cfg.ActivosSDebeNOTEmpIN);
    RefrescarEmpresas(GrdPasEmps, m_cfg.PasivosSHaberNOTEmpIN);
    RefrescarArticulos();
    m_mostrando = false;
}

// Covers only check boxes and captions. The lists of classes, companies, articles and categories
// are not read from the screen, because the button handlers write them straight into m_cfg.
void TFrmDashboardConfig::LeerControles()
{
    if (!m_cargado || m_mostrando)
        return;
    m_cfg.ActivosSaldosAlDebe = ChkActSaldos->isChecked();
    m_cfg.ActivosCajaEft = ChkActCaja->isChecked();
    m_cfg.ActivosChequesEnCartera = ChkActCheques->isChecked();
    m_cfg.ActivosStockVal = ChkActStock->isChecked();
    m_cfg.ActivosStockValRemitos = ChkActRemitos->isChecked();
    m_cfg.PasivosSaldosAlHaber = ChkPasSaldos->isChecked();
    m_cfg.PasivosChequesRechazados = ChkPasCheques->isChecked();
    m_cfg.MensualIVA = ChkIVA->isChecked();
    m_cfg.MensualVentas = ChkVentas->isChecked();
    m_cfg.MensualRankVendedores = ChkRankVend->isChecked();
    m_cfg.MensualRankEmpresas = ChkRankEmp->isChecked();
    m_cfg.MensualPedidos = ChkPedidos->isChecked();
    m_cfg.MensualRemitos = ChkRemitos->isChecked();
    m_cfg.MensualOrdenesTrabajo = ChkOTrab->isChecked();
    m_cfg.ActivoCaption = EdActivoCaption->text();
    m_cfg.ActivosSaldosAlDebeCaption = EdActSaldosCaption->text();
    m_cfg.ActivosCajaEftCaption = EdActCajaCaption->text();
    m_cfg.ActivosChqsEnCarteraCaption = EdActChequesCaption->text();
    m_cfg.ActivosStockValCaption = EdActStockCaption->text();
    m_cfg.PasivoCaption = EdPasivoCaption->text();
    m_cfg.PasivosSaldosAlHaberCaption = EdPasSaldosCaption->text();
    m_cfg.PasivosChqsRechazadosCaption = EdPasChequesCaption->text();
    m_cfg.IVAComprasCaption = EdIVAComprasCaption->text();
    m_cfg.IVAVentasCaption = EdIVAVentasCaption->text();
}

// lista is a field of m_cfg, so assigning to it changes the record. LeerControles can run first
// without disturbing it, as it does not touch the lists. Cancelling the dialog leaves the list
// alone but keeps the typing just read.
void TFrmDashboardConfig::AgregarClases(QString &lista)
{
    LeerControles();
    SetOfClasesEmpresas clases;
    if (!DialogosReportes().ClaseEmpresa(clases))
        return;
    // A malformed stored list is replaced rather than extended.
    lista = AgregarClasesConfig(ClasesConfigValidas(lista) ? lista : kTodasLasClases, clases);
    Mostrar();
}

void TFrmDashboardConfig::AgregarEmpresa(QString &lista)
{
    LeerControles();
    TREmpresa e;
    // An accepted dialog with an id of zero counts as no choice.
    if (!DialogosReportes().CodigoEmpresa(QString(), e, SetOfClasesEmpresas()) || e.IdEmpresa == 0)
        return;
    // A malformed list is dropped and started again from empty, unlike the classes, which start
    // again from kTodasLasClases.
    lista = AgregarIdConfig(IdsConfigValidos(lista) ? lista : QString(), e.IdEmpresa);
    Mostrar();
}

// Rebuilds the list from the hidden ids of the grid and takes out the one at the current row. With
// "7,3" stored and the second row current, ids holds 7 and 3 and QuitarIdConfig gets position 1,
// the place of the 3. This works only because llenar puts the rows in the stored order.
void TFrmDashboardConfig::QuitarEmpresa(QTableWidget *g, QString &lista)
{
    LeerControles();
    const int fila = g->currentRow();
    // currentRow is -1 when no cell is current, as in a grid whose list is empty.
    if (fila < 0 || g->rowCount() == 0)
        return;
    QStringList ids;
    for (int i = 0; i < g->rowCount(); ++i)
        ids << g->item(i, 0)->data(Qt::UserRole).toString();
    lista = QuitarIdConfig(ids, fila);
    Mostrar();
}

namespace {

// The rows of a look-up of those ids (an empty or malformed list shows none).
void llenar(
    QTableWidget *g, const char *tabla, const char *id, const char *nombre, const QString &lista)
{
    // Cleared before the checks, so that an emptied list also removes the rows of the previous
    // one.
    g->setRowCount(0);
    if (lista.isEmpty() || !IdsConfigValidos(lista))
        return;
    // The ids become part of the SQL text, which is why the list is checked above; an empty one
    // would leave "IN ()". For companies "7,3" the two pieces read SELECT Id_Empresa AS Id,
    // Codigo, Nombre AS Nombre FROM Empresas and WHERE (Id_Empresa IN (7,3)).
    auto q = ConsultaDtMod({ QStringLiteral("SELECT %1 AS Id, Codigo, %2 AS Nombre FROM %3")
                                 .arg(QLatin1String(id), QLatin1String(nombre),
                                     QLatin1String(tabla)),
        QStringLiteral("WHERE (%1 IN (").arg(QLatin1String(id)) + lista + QStringLiteral("))") });
    q->open();
    // In the stored order, which the remove button rebuilds the list from.
    QHash<QString, std::pair<QString, QString>> filas;
    // Keyed by the id as text, to match the pieces that split gives below. The query has no ORDER
    // BY, so its own row order cannot be relied on.
    for (q->first(); !q->eof(); q->next())
        filas.insert(TextoCampo(*q, "Id"), { TextoCampo(*q, "Codigo"), TextoCampo(*q, "Nombre") });
    for (const QString &i : lista.split(u',')) {
        // An id with no record in the table gives a pair of empty texts. Its row is still added,
        // so the grid keeps one row for each stored id and that id can be removed too.
        const auto f = filas.value(i);
        const int r = g->rowCount();
        g->insertRow(r);
        auto *codigo = new QTableWidgetItem(f.first);
        codigo->setData(Qt::UserRole, i);
        g->setItem(r, 0, codigo);
        g->setItem(r, 1, new QTableWidgetItem(f.second));
    }
    // Makes the first row current, so the remove button has a target straight after a repaint.
    g->setCurrentCell(0, 0);
}

} // namespace

void TFrmDashboardConfig::RefrescarEmpresas(QTableWidget *g, const QString &lista)
{
    llenar(g, "Empresas", "Id_Empresa", "Nombre", lista);
}

void TFrmDashboardConfig::RefrescarArticulos()
{
    llenar(GrdArts, "Articulos", "Id_Articulo", "Descripcion", m_cfg.ActivosStockValNOTIdArtsIN);
}

// Besides the exit button, Escape and the window's close box come through here, as QDialog routes
// them to reject. The controls are read once more so that the last typing counts, and the question
// appears only when a loaded record differs from m_original.
void TFrmDashboardConfig::reject()
{
    LeerControles();
    if (m_cargado && !(m_cfg == m_original)
        && MsjConfirmacion(QStringLiteral("Guardar las modificaciones ?"))) {
        if (GrabarConfigDashboard(m_cfg))
            m_original = m_cfg;
    }
    QDialog::reject();
}

// exec blocks until the form is closed, so a caller can read the row again as soon as this
// returns.
void CargarConfigDashboard()
{
    TFrmDashboardConfig f;
    f.Cargar();
    f.exec();
}

// After inserting a row it opens the form and then reads again, because the user may have saved
// changes that c does not have. The result is that of the last read, so true means c was filled
// from the row.
bool LeerOCrearConfigDashboard(TRDashboardConfig &c)
{
    const qint64 entidad = GetIdEntidad();
    if (LeerConfigDashboard(entidad, c))
        return true;
    if (!CrearConfigDashboard())
        return false;
    CargarConfigDashboard();
    return LeerConfigDashboard(entidad, c);
}
