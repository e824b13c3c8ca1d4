/*
 * Puts a tree of companies on the left and an embedded statement panel on the right. Agrupar runs
 * one sorted query and turns each run of equal keys into a root node, storing the company id on
 * the nodes below it. A double click reads that id, loads the company into the panel and calls
 * Refrescar, which settles period and title before the panel reloads itself. The company held by
 * the panel is the state that links both sides, so Refrescar does nothing while its id is 0.
 */
#include "accounts/pantalla/frmctacteempresatodas.h"

#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kznumeros.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// Companies of the current entity: the branch when the user is bound to one, neither annulled
// nor deleted.
constexpr TFiltroSistema kFiltroEmpresas = 0x62;
// Item data role that carries the company id. Only company nodes set it, which is how they are
// told apart from group nodes.
constexpr int kRolEmpresa = Qt::UserRole + 1;

// Indexed by the integer value of TAgrupacionCtaCte, so the order must follow the enum. Entry 0 is
// also the title before the first grouping.
const char *const kTitulos[] = { "Empresas", "Empresas agrupadas por Categorías",
    "Empresas agrupadas por Clases", "Empresas agrupadas por Vendedores" };

// Every company with its balance and, grouped, its group's key and text, in tree order.
QStringList sqlArbol(TAgrupacionCtaCte a)
{
    // The group's key and text of each grouping.
    using TGrupo = std::pair<const char *, const char *>;
    // SinAgrupar has no entry and takes the fallback pair below: the constant key 0 on each row,
    // which gathers all companies in one group. Null categories and salesmen become key 0 with a
    // text of their own, so these companies form a group instead of a null key.
    static constexpr std::pair<TAgrupacionCtaCte, TGrupo> kGrupos[] = {
        { TAgrupacionCtaCte::Categoria,
            { "IFNULL(E.Id_Categoria, 0)",
                "IF(E.Id_Categoria IS NULL, 'Sin Categoría', "
                "IFNULL(GetCategoriaEmpresa(E.Id_Categoria), ''))" } },
        { TAgrupacionCtaCte::Clase,
            { "IFNULL(E.Clase, '')", "IFNULL(EC.Nombre, IFNULL(E.Clase, ''))" } },
        { TAgrupacionCtaCte::Vendedor,
            { "IFNULL(E.Id_Vendedor, 0)",
                "IF(E.Id_Vendedor IS NULL, 'Empresas sin Vendedor', IFNULL(V.Nombre, ''))" } },
    };
    const auto [clave, texto] = SegunTabla(a, kGrupos, TGrupo { "0", "'Sin agrupar'" });
    // The left joins keep companies that have no balance row, class or salesman; a missing balance
    // reads as 0. Agrupar opens a group whenever the key changes, so rows of one key must be
    // adjacent. Sorting by Grupo alone would not ensure that: two salesmen with the same name
    // could interleave by company code, and Clave keeps them apart.
    return { QStringLiteral("SELECT E.Id_Empresa, CONCAT(TRIM(E.Codigo), ' - ', E.Nombre) AS "
                            "CodNom, IFNULL(S.Saldo, 0) AS Saldo,"),
        QStringLiteral("  ") + QString::fromUtf8(clave) + QStringLiteral(" AS Clave, ")
            + QString::fromUtf8(texto) + QStringLiteral(" AS Grupo"),
        QStringLiteral("FROM Empresas AS E"),
        QStringLiteral("  LEFT JOIN CCEmpreInxSaldos AS S ON (S.Id_Emp = E.Id_Empresa) AND "
                       "(S.Id_Entidad = :entidad)"),
        QStringLiteral("  LEFT JOIN Empresas_Clases AS EC ON (EC.Tipo = E.Clase) AND "
                       "(EC.Id_Entidad = E.Id_Entidad)"),
        QStringLiteral("  LEFT JOIN Empresas AS V ON (V.Id_Empresa = E.Id_Vendedor)"),
        QStringLiteral("WHERE (E.Id_Entidad = :entidad) AND ")
            + FiltroPtosVtaDenegados(kFiltroEmpresas, QStringLiteral("E")),
        QStringLiteral("ORDER BY Grupo, Clave, E.Codigo") };
}

} // namespace

// The panel is a child widget, so accepting must reach the dialog that window() finds above it.
// With no parent, or under a window that is not a QDialog, the cast gives null and nothing
// happens.
void TPanelCtaCteEmpresa::accept()
{
    if (auto *w = qobject_cast<QDialog *>(parentWidget() ? parentWidget()->window() : nullptr))
        w->accept();
}

void TPanelCtaCteEmpresa::reject()
{
    if (auto *w = qobject_cast<QDialog *>(parentWidget() ? parentWidget()->window() : nullptr))
        w->reject();
}

qint64 IdEmpresaNodo(const QTreeWidgetItem *nodo)
{
    // A group node has nothing under this role, and an invalid QVariant converts to 0, the same
    // answer as for a null node.
    return nodo ? nodo->data(0, kRolEmpresa).toLongLong() : 0;
}

TFrmCtaCteEmpresaTodas::TFrmCtaCteEmpresaTodas(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Muestra Cuenta Corriente Agrupadas"), false)
{
    setObjectName(QStringLiteral("FrmCtaCteEmpresaTodas"));
    auto *izquierda = new QVBoxLayout;
    auto *periodo = new QGroupBox(QStringLiteral("Periodo"), this);
    ChkConsultaPorPeriodo = CrearControl<QCheckBox>(
        periodo, "ChkConsultaPorPeriodo", QStringLiteral("&Consulta por Periodo"));
    DtPckFDesde = CrearSelectorFecha(periodo, QStringLiteral("DtPckFDesde"));
    DtPckFHasta = CrearSelectorFecha(periodo, QStringLiteral("DtPckFHasta"));
    // Hasta must be set first because Desde is derived from it. addMonths clamps to the length of
    // the month: 31 March gives 28 February, or 29 in a leap year.
    DtPckFHasta->setDate(FechaAQDate(GetFechaHoraServidor()));
    DtPckFDesde->setDate(DtPckFHasta->date().addMonths(-1));
    auto *filasPeriodo = new QVBoxLayout(periodo);
    filasPeriodo->addWidget(ChkConsultaPorPeriodo);
    for (auto [titulo, edit] : { std::pair { "Fecha desde :", DtPckFDesde },
             std::pair { "Fecha hasta :", DtPckFHasta } }) {
        auto *fila = new QHBoxLayout;
        fila->addWidget(new QLabel(QLatin1String(titulo), periodo));
        fila->addWidget(edit, 1);
        filasPeriodo->addLayout(fila);
        // Matches the unchecked box at the start; toggled fires only on a change, so it would not
        // set this initial state.
        edit->setEnabled(false);
    }
    connect(ChkConsultaPorPeriodo, &QCheckBox::toggled, this, [this](bool on) {
        DtPckFDesde->setEnabled(on);
        DtPckFHasta->setEnabled(on);
    });
    izquierda->addWidget(periodo);

    auto *agrupacion = new QGroupBox(QStringLiteral("Seleccionar Agrupación"), this);
    CboAgrupacion = CrearControl<QComboBox>(agrupacion, "CboAgrupacion");
    // The item order must follow TAgrupacionCtaCte, because Agrupar casts the current index
    // straight to the enum.
    CboAgrupacion->addItems({ QStringLiteral("Sin agrupar"), QStringLiteral("Categoría"),
        QStringLiteral("Clase de Empresa"), QStringLiteral("Vendedor Asignado") });
    BtnAgrupar = CrearControl<QPushButton>(agrupacion, "BtnAgrupar", QStringLiteral("Agrupar"));
    BtnAgrupar->setAutoDefault(false);
    auto *filaAgrupacion = new QHBoxLayout(agrupacion);
    filaAgrupacion->addWidget(CboAgrupacion, 1);
    filaAgrupacion->addWidget(BtnAgrupar);
    izquierda->addWidget(agrupacion);

    GrpEmpresas = CrearControl<QGroupBox>(this, "GrpEmpresas", QLatin1String(kTitulos[0]));
    TreeEmpresas = CrearControl<QTreeWidget>(GrpEmpresas, "TreeEmpresas");
    TreeEmpresas->setHeaderHidden(true);
    TreeEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *filaArbol = new QVBoxLayout(GrpEmpresas);
    filaArbol->addWidget(TreeEmpresas);
    izquierda->addWidget(GrpEmpresas, 1);

    Cuenta = new TPanelCtaCteEmpresa(this);
    // A QDialog is a top-level window by default, even with a parent. Plain widget flags let the
    // layout embed it.
    Cuenta->setWindowFlags(Qt::Widget);
    Cuenta->setObjectName(QStringLiteral("Cuenta"));
    // Nothing to show until a company is chosen.
    Cuenta->setEnabled(false);

    auto *raiz = new QHBoxLayout(this);
    raiz->addLayout(izquierda, 1);
    raiz->addWidget(Cuenta, 2);
    connect(BtnAgrupar, &QPushButton::clicked, this, &TFrmCtaCteEmpresaTodas::Agrupar);
    connect(TreeEmpresas, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *nodo) { MostrarEmpresa(nodo); });
    BtnAceptar->setVisible(false);
    BtnCancelar->setVisible(false);
    resize(1200, 650);
}

void TFrmCtaCteEmpresaTodas::Agrupar()
{
    // An empty selection has index -1, which qMax turns into 0, SinAgrupar.
    const auto agrupacion = TAgrupacionCtaCte(qMax(0, CboAgrupacion->currentIndex()));
    TreeEmpresas->clear();
    GrpEmpresas->setTitle(QLatin1String(kTitulos[int(agrupacion)]));
    auto q = LeerDtMod(sqlArbol(agrupacion), QStringLiteral("entidad"), GetIdEntidad());
    const bool agrupado = agrupacion != TAgrupacionCtaCte::SinAgrupar;
    QProgressDialog progreso(
        QStringLiteral("Armando Empresas..."), QString(), 0, q->recordCount(), this);
    // Updating a modal progress dialog processes events, so the window has to be blocked meanwhile
    // or a second click on the button could start Agrupar inside itself.
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(500);
    QTreeWidgetItem *grupo = nullptr;
    QString clave;
    int cantidad = 0;
    TImporte saldo;
    QString texto;
    // The group's text once all of its companies are counted.
    auto cerrar = [&] {
        // The first call comes before any group exists, and the ungrouped root keeps its plain
        // text.
        if (!grupo || !agrupado)
            return;
        // Three companies under "Norte" give "Norte (3)"; only categories also get the sum of
        // their balances appended.
        QString t = texto + QStringLiteral(" (") + QString::number(cantidad) + u')';
        if (agrupacion == TAgrupacionCtaCte::Categoria)
            t += QStringLiteral(" : ") + ImporteConMascara(saldo);
        grupo->setText(0, t);
    };
    QList<QTreeWidgetItem *> raices;
    int i = 0;
    for (q->first(); !q->eof(); q->next(), ++i) {
        // Updates the progress once every 1024 rows, at 0, 1024, 2048 and so on, since each update
        // has a cost.
        if ((i & 1023) == 0)
            progreso.setValue(i);
        const QString k = TextoCampo(*q, "Clave");
        // The test for a null group is needed as well as the key: companies without a class have
        // an empty key, equal to the initial value of clave, and would otherwise reach the node
        // creation with no parent.
        if (!grupo || k != clave) {
            cerrar();
            grupo = new QTreeWidgetItem(QStringList { TextoCampo(*q, "Grupo") });
            raices << grupo;
            clave = k;
            texto = TextoCampo(*q, "Grupo");
            cantidad = 0;
            saldo = TImporte();
        }
        const TImporte s = ImporteCampo(*q, "Saldo");
        ++cantidad;
        saldo += s;
        QString nombre = TextoCampo(*q, "CodNom");
        if (agrupado)
            nombre += QStringLiteral(" : ") + ImporteConMascara(s);
        auto *nodo = new QTreeWidgetItem(grupo, QStringList { nombre });
        nodo->setData(0, kRolEmpresa, EnteroCampo(*q, "Id_Empresa"));
    }
    // No key change follows the last group, so it is closed here.
    cerrar();
    // With no companies the ungrouped tree still shows its single root; a grouped tree stays
    // empty.
    if (!agrupado && raices.isEmpty())
        raices << new QTreeWidgetItem(QStringList { QStringLiteral("Sin agrupar") });
    TreeEmpresas->addTopLevelItems(raices);
    if (!agrupado)
        TreeEmpresas->expandAll();
    progreso.setValue(q->recordCount());
}

void TFrmCtaCteEmpresaTodas::MostrarEmpresa(QTreeWidgetItem *nodo)
{
    const qint64 id = IdEmpresaNodo(nodo);
    if (id == 0)
        return;
    TREmpresa e;
    // The company is loaded into a local record, so a failed load leaves the panel on the one it
    // showed before.
    if (!CargarEmpresa(EmpOrdXId, id, e))
        return;
    Cuenta->E = e;
    Cuenta->setEnabled(true);
    Refrescar();
}

void TFrmCtaCteEmpresaTodas::Refrescar()
{
    if (Cuenta->E.IdEmpresa == 0)
        return;
    if (ChkConsultaPorPeriodo->isChecked()) {
        Cuenta->FDesde = QDateAFecha(DtPckFDesde->date());
        Cuenta->FHasta = QDateAFecha(DtPckFHasta->date());
    } else {
        // Without the period box the statement runs between the two bounds that stand for no date
        // limits; the disabled edits are ignored.
        Cuenta->FDesde = FechaRangoSinFechasDesde();
        Cuenta->FHasta = FechaRangoSinFechasHasta();
    }
    Cuenta->Titulo = TituloCtaCte(Cuenta->E, Cuenta->FDesde, Cuenta->FHasta);
    Cuenta->Refrescar();
}

void MostrarCtaCteEmpresaTodas()
{
    if (!PerfilCtaCteAdmitido())
        return;
    TDialogoTemporal<TFrmCtaCteEmpresaTodas> f(PropietarioDialogo());
    AplicarPermisos(f.get());
    // Fills the tree before the modal loop starts; the combo is still on its first item, so the
    // first view is ungrouped.
    f->Agrupar();
    f.Ejecutar();
}
