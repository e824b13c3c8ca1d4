/*
 * Lets the user choose voucher types, states or both and returns their codes as byte sets. The
 * types come from the set the caller allows, narrowed by group buttons or function keys, and the
 * states listed follow the current type row. When just states are asked for, they are read once
 * from a general table and the type lists stay hidden. Choices are taken from the list selection,
 * or from the current row when nothing is selected. An empty state set in the result stands for
 * every state.
 */
#include "vouchers/pantalla/frmcomprobantestiposestados.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kEstadoTodos = 99;

QListWidget *lista(QWidget *padre, const char *nombre)
{
    auto *l = new QListWidget(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    return l;
}

// Expects the code in the first field and the name in the second. The name is shown, and the code
// is stored in the item for ListarEstadosDelTipo and codigos to read.
void llenar(QListWidget *l, platform::Query &q)
{
    l->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QListWidgetItem(q.field(1).asString(), l);
        item->setData(Qt::UserRole, int(q.field(0).asInteger()));
    }
}

void marcarTodos(QListWidget *l, bool todos)
{
    if (todos)
        l->selectAll();
    else
        l->clearSelection();
}

// With nothing selected the current row counts as the choice, so a user can move to a row and
// accept without marking it. The set is empty only when there is no current row either, or no code
// fits.
SetOfByte codigos(const QListWidget *l)
{
    SetOfByte r;
    const QList<QListWidgetItem *> elegidos = l->selectedItems();
    if (elegidos.isEmpty()) {
        if (l->currentItem())
            r.incluir(l->currentItem()->data(Qt::UserRole).toInt());
        return r;
    }
    // Codes past a byte cannot travel in the set.
    for (const QListWidgetItem *i : elegidos)
        r.incluir(i->data(Qt::UserRole).toInt());
    return r;
}

} // namespace

TFrmComprobantesTiposEstados::TFrmComprobantesTiposEstados(QWidget *owner, const SetOfByte &tipos,
    const SetOfByte &estados, bool verTipos, bool verEstados, bool variosTipos)
    : TFrmDlgBase(owner, QStringLiteral("Tipo de Comprobantes y Estados"), false)
    , STC(tipos)
    , m_verTipos(verTipos)
    , m_verEstados(verEstados)
    , m_soloEstados(verEstados && !verTipos)
{
    setObjectName(QStringLiteral("FrmComprobantesTiposEstados"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *raiz = new QVBoxLayout(this);
    auto *cuerpo = new QHBoxLayout;
    raiz->addLayout(cuerpo, 1);

    GroupBoxTiposComprobantes = new QGroupBox(QStringLiteral("Comprobantes"), this);
    auto *vt = new QVBoxLayout(GroupBoxTiposComprobantes);
    DBGridTipos = lista(GroupBoxTiposComprobantes, "DBGridTipos");
    cxChkBxAllTypes = new QCheckBox(
        QStringLiteral("Todos los tipos de comprobantes"), GroupBoxTiposComprobantes);
    cxChkBxAllTypes->setObjectName(QStringLiteral("cxChkBxAllTypes"));
    vt->addWidget(DBGridTipos, 1);
    vt->addWidget(cxChkBxAllTypes);
    cuerpo->addWidget(GroupBoxTiposComprobantes, 1);

    auto *derecha = new QVBoxLayout;
    GroupBoxGruposComprobantes = new QGroupBox(QStringLiteral("Comprobantes de :"), this);
    auto *vg = new QVBoxLayout(GroupBoxGruposComprobantes);
    auto radio = [this, vg](const char *nombre, const char *texto) {
        auto *r = new QRadioButton(QString::fromUtf8(texto), GroupBoxGruposComprobantes);
        r->setObjectName(QLatin1String(nombre));
        vg->addWidget(r);
        // clicked is emitted for the user's action and not by setChecked, so AplicarGrupo can
        // check the button without calling itself again.
        connect(r, &QRadioButton::clicked, this, [this, r] { AplicarGrupo(r); });
        return r;
    };
    RdBtnDeVentas = radio("RdBtnDeVentas", "[F4] Ventas");
    RdBtnDeCompras = radio("RdBtnDeCompras", "[F5] Compras");
    RdBtnDeCobros = radio("RdBtnDeCobros", "[F8] Cobros");
    RdBtnDePagos = radio("RdBtnDePagos", "[F7] Pagos");
    RdBtnRetenciones = radio("RdBtnRetenciones", "[F6] Retenciones");
    RdBtnInternos = radio("RdBtnInternos", "[F9] Internos");
    RdBtnTodos = radio("RdBtnTodos", "[F10]Todos");
    RdBtnTodos->setChecked(true);
    derecha->addWidget(GroupBoxGruposComprobantes);
    GrpBoxEstadosPosibles = new QGroupBox(QStringLiteral("Estados Posibles "), this);
    auto *ve = new QVBoxLayout(GrpBoxEstadosPosibles);
    DBGridEstados = lista(GrpBoxEstadosPosibles, "DBGridEstados");
    cxChkBxAllEstados = CrearControl<QCheckBox>(
        GrpBoxEstadosPosibles, "cxChkBxAllEstados", QStringLiteral("Todos los Estados"));
    ve->addWidget(DBGridEstados, 1);
    ve->addWidget(cxChkBxAllEstados);
    derecha->addWidget(GrpBoxEstadosPosibles, 1);
    cuerpo->addLayout(derecha);
    raiz->addLayout(FilaBotones());

    cxChkBxAllTypes->setVisible(variosTipos);
    // With a single type allowed, the box that selects them all is hidden and the list holds one
    // selected row at most.
    if (!variosTipos)
        DBGridTipos->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(cxChkBxAllTypes, &QCheckBox::toggled, this,
        [this](bool t) { marcarTodos(DBGridTipos, t); });
    connect(cxChkBxAllEstados, &QCheckBox::toggled, this,
        [this](bool t) { marcarTodos(DBGridEstados, t); });
    // Connected before the first ListarTipos, so the states follow the type row from the start.
    connect(DBGridTipos, &QListWidget::currentRowChanged, this, [this] { ListarEstadosDelTipo(); });
    connect(DBGridTipos, &QListWidget::itemDoubleClicked, this, [this] { Aceptar(); });

    // Evaluated before STC is filled in below. An empty set and the full one both mean no
    // restriction.
    const bool todos = STC.vacio() || STC == TiposTodos;
    for (QRadioButton *b : { RdBtnDeVentas, RdBtnDeCompras, RdBtnRetenciones, RdBtnDePagos,
             RdBtnDeCobros, RdBtnInternos }) {
        const SetOfByte s = conjunto(b);
        // Under a restriction a group is usable only if it equals the allowed set exactly: with
        // STC equal to TiposVentas just the sales button is enabled. A set that matches no group
        // leaves them all disabled, and the list shows STC itself.
        b->setEnabled(!s.vacio() && (todos || s == STC));
    }
    RdBtnTodos->setEnabled(todos);
    // ListarTipos puts the set into an IN clause, which needs at least one value.
    if (STC.vacio())
        STC = TiposTodos;
    ListarTipos(STC);

    GrpBoxEstadosPosibles->setVisible(verEstados);
    GroupBoxTiposComprobantes->setVisible(verTipos);
    GroupBoxGruposComprobantes->setVisible(verTipos);
    if (m_soloEstados) {
        setWindowTitle(QStringLiteral("Estados de Comprobantes Posibles"));
        QStringList sql { QStringLiteral("SELECT Id_Estado, Nombre"),
            QStringLiteral("FROM Estados"), QStringLiteral("WHERE (Activo <> 0)") };
        // The caller's states narrow the list in this mode; an empty set adds no condition and
        // lists the active ones.
        if (!estados.vacio())
            sql << QStringLiteral("  AND(Id_Estado IN(") + ConjuntoATexto(estados)
                    + QStringLiteral("))");
        sql << QStringLiteral("ORDER BY Id_Estado");
        auto q = LeerDtMod(sql);
        llenar(DBGridEstados, *q);
        resize(300, 420);
    } else {
        resize(verEstados ? 720 : 520, 460);
    }
}

// Maps a group button to its types. Retenciones joins two sets, and a button that is none of the
// six named falls through to TiposTodos. It compares with the member pointers, so the buttons must
// have been created before it is called.
SetOfByte TFrmComprobantesTiposEstados::conjunto(const QRadioButton *b) const
{
    if (b == RdBtnDeVentas)
        return TiposVentas;
    if (b == RdBtnDeCompras)
        return TiposCompras;
    if (b == RdBtnRetenciones)
        return TiposRetenciones + TiposRetencionesPagos;
    if (b == RdBtnDePagos)
        return TiposPagos;
    if (b == RdBtnDeCobros)
        return TiposCobros;
    if (b == RdBtnInternos)
        return TiposOtros;
    return TiposTodos;
}

// Expects a set that is not empty: the constructor replaces an empty one and AplicarGrupo refuses
// it. Inactive types are left out even if the set contains them.
void TFrmComprobantesTiposEstados::ListarTipos(const SetOfByte &tipos)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Tipo, Nombre"), QStringLiteral("FROM TiposComprobantes"),
            QStringLiteral("WHERE (Tipo IN(") + ConjuntoATexto(tipos)
                + QStringLiteral("))AND(Activo <> 0)"),
            QStringLiteral("ORDER BY Nombre") });
    llenar(DBGridTipos, *q);
    // NoUpdate makes the first row current without selecting it, so it serves as the fallback
    // choice in codigos but does not add itself to the rows the user marks.
    DBGridTipos->setCurrentRow(DBGridTipos->count() > 0 ? 0 : -1, QItemSelectionModel::NoUpdate);
    // Called directly as well, since with an empty list the current row may not change and no
    // signal would clear the states.
    ListarEstadosDelTipo();
}

void TFrmComprobantesTiposEstados::ListarEstadosDelTipo()
{
    // In this mode the constructor fills the states from another table, and the type list must not
    // replace them.
    if (m_soloEstados)
        return;
    DBGridEstados->clear();
    // The states belong to the current type row, not to the selected ones; with several types
    // marked, the list shows those of the row last moved to.
    const QListWidgetItem *actual = DBGridTipos->currentItem();
    if (!actual)
        return;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT EstadoTipo, EstadoNombre"),
            QStringLiteral("FROM EstadosComprobantes"), QStringLiteral("WHERE (Tipo = :tipo)"),
            QStringLiteral("ORDER BY EstadoTipo") },
        QStringLiteral("tipo"), actual->data(Qt::UserRole).toInt());
    llenar(DBGridEstados, *q);
    for (int i = 0; i < DBGridEstados->count(); ++i)
        if (DBGridEstados->item(i)->text() == QLatin1String("Todos"))
            DBGridEstados->setCurrentRow(i, QItemSelectionModel::NoUpdate);
}

void TFrmComprobantesTiposEstados::AplicarGrupo(QRadioButton *boton)
{
    const SetOfByte s = conjunto(boton);
    // Function keys arrive here without a click, so a disabled button has to be refused in code.
    if (s.vacio() || !boton->isEnabled())
        return;
    ListarTipos(s);
    boton->setChecked(true);
    DBGridTipos->setFocus();
}

SetOfByte TFrmComprobantesTiposEstados::TiposElegidos() const
{
    return codigos(DBGridTipos);
}

SetOfByte TFrmComprobantesTiposEstados::EstadosElegidos() const
{
    SetOfByte r = codigos(DBGridEstados);
    // Only "Todos" means every state.
    if (r == SetOfByte { kEstadoTodos })
        r.limpiar();
    return r;
}

void TFrmComprobantesTiposEstados::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    // Runs on the first showing only, so showing the window again does not undo the user's group
    // or marks.
    if (m_mostrado || !m_verTipos)
        return;
    m_mostrado = true;
    // The last enabled group stays selected with its list.
    for (QRadioButton *b : { RdBtnDeVentas, RdBtnDeCompras, RdBtnRetenciones, RdBtnDePagos,
             RdBtnDeCobros, RdBtnInternos, RdBtnTodos })
        if (b->isEnabled())
            AplicarGrupo(b);
    DBGridTipos->setFocus();
}

bool TFrmComprobantesTiposEstados::TeclaDialogo(QKeyEvent *ev)
{
    // Builds the action for a group key. The test is made when the key is pressed, and without the
    // type list the key does nothing.
    const auto grupo = [this](QRadioButton *boton) {
        return [this, boton] {
            if (m_verTipos)
                AplicarGrupo(boton);
        };
    };
    return AtenderTecla(ev,
               { { Qt::Key_F4, grupo(RdBtnDeVentas) }, { Qt::Key_F5, grupo(RdBtnDeCompras) },
                   { Qt::Key_F6, grupo(RdBtnRetenciones) }, { Qt::Key_F7, grupo(RdBtnDePagos) },
                   { Qt::Key_F8, grupo(RdBtnDeCobros) }, { Qt::Key_F9, grupo(RdBtnInternos) },
                   { Qt::Key_F10,
                       [this] {
                           // Acts through the check box, whose toggled handler selects the rows.
                           // The visibility test keeps it from acting when one type is allowed or
                           // the types are hidden.
                           if (cxChkBxAllTypes->isVisible())
                               cxChkBxAllTypes->setChecked(true);
                       } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

TModalResult SeleccionarTiposEstadosComprobantes(
    SetOfByte &tipos, SetOfByte &estados, bool verTipos, bool verEstados, bool variosTipos)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmComprobantesTiposEstados> f(
        PropietarioDialogo(), tipos, estados, verTipos, verEstados, variosTipos);
    const TModalResult r = f.Ejecutar();
    if (r != QMessageBox::Ok || !f.get())
        return r;
    // Each set is replaced only if its list was shown, so the caller's value survives for the part
    // that was not asked.
    if (verTipos)
        tipos = f->TiposElegidos();
    if (verEstados)
        estados = f->EstadosElegidos();
    return r;
}
