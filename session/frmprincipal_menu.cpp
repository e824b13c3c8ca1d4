// The actions of the main window, its menu bar (built from the menu table) and its navigation
// panel.

#include "session/frmprincipal.h"

#include "foundation/aspecto.h"

#include "foundation/controlnombrado.h"
#include "session/comandosmenu.h"
#include "session/menuprincipal.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace {

// One button of the navigation panel, tied to an action by name. crearAcciones makes the actions
// from the menu table, crearMenu and crearNavegacion then place them, and the copies follow the
// action's changed signal, so these builders must run in that order.
struct TItemNav
{
    const char *accion;
    const char *leyenda; // empty: the action's
};

// One page of the panel. The text in grupo serves as the page's title, as its object name after
// "Grp" and as the "grupo" property of its buttons, so changing it changes all three.
struct TGrupoNav
{
    const char *grupo;
    std::vector<TItemNav> items; // an empty action is a separator
};

const std::vector<TGrupoNav> &gruposNavegacion()
{
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<TGrupoNav> g = {
        { "Ventas",
            { { "ActFactPresup", "" }, { "ActPedidosPedidoVenta", "" },
                { "ActPedidosPedidoVentaExpress", "Pedido Express" }, { "ActFactRemitos", "" },
                { "ActFactDeArticulos", "" }, { "ActFactDeServicios", "" },
                { "ActUsaProyectos", "" } } },
        { "Compras",
            { { "ActPedidosOrdenCompra", "" }, { "ActArticulosCompraDeArt", "" },
                { "ActRemitosCompra", "" }, { "ActImpDespachoAPlaza", "" } } },
        { "Empresas",
            { { "ActEmpresasDatos", "" }, { "ActEmpresasMuestra", "" },
                { "ActEmpCtaCteEmpresasMuestraTodas", "Ctas.Ctes de todas" },
                { "ActEmpCtaCteDeUnaEmpresaMuestra", "Cta Cte de Una" }, { "", "" },
                { "ActCompFinanciacionABM", "" }, { "ActCajaCobroEmpresa", "Cobrar" },
                { "ActCajaPagoEmpresa", "&Pagar" } } },
        { "Artículos",
            { { "ActArticulosDatos", "" }, { "ActArticuloMuestraXCod", "" },
                { "ActUsaProduccion", "" } } },
        { "Caja",
            { { "ActCajaMuestra", "&Estado de Caja" }, { "", "" }, { "ActCajaAporteMoneda", "" },
                { "ActCajaRetiroMoneda", "" } } },
        { "Varios",
            { { "ActVariosUsuarios", "" }, { "ActDatosCambiarEntidadSucursal", "" },
                { "ActGoogleMaps", "" }, { "ActCalendario", "" }, { "ActVariosCalculadora", "" },
                { "ActAsistenciaVNC", "" }, { "ActVariosInfo", "" } } },
    };
    return g;
}

} // namespace

// Works in two passes over the menu table: the first creates the actions, the second ties items to
// them, so an item may stand before its action in the table. The window is the parent and owner of
// them all.
void TFrmPrincipal::crearAcciones()
{
    for (const TEntradaMenu &e : EntradasMenuPrincipal()) {
        // Sub-menus and second places of an action are not made here but in crearMenu.
        if (e.tipo != TTipoEntrada::Accion && e.tipo != TTipoEntrada::Item)
            continue;
        const QString nombre = QLatin1String(e.nombre);
        auto *a = new QAction(QString::fromUtf8(e.leyenda), this);
        a->setObjectName(nombre);
        // The original caption is kept beside the visible one, so that PrepararItemsMenu can undo
        // a renaming.
        a->setProperty("leyenda", a->text());
        a->setIcon(IconoSistema(NombreIconoAccion(nombre)));
        if (*e.atajo)
            a->setShortcut(QKeySequence(QLatin1String(e.atajo)));
        // An entry without a command still gets its action; unless a routine is registered for its
        // name, a click ends in the notice of EjecutarComando.
        if (e.comando)
            m_comandos.insert(nombre, e.comando);
        // The name is captured by value and looked up at each click, so a routine registered after
        // the window was built is found too.
        connect(a, &QAction::triggered, this, [this, nombre] { EjecutarComando(nombre); });
        if (e.tipo == TTipoEntrada::Item)
            m_itemsMenu << a;
    }
    // The items that follow an action: shown, hidden, enabled and disabled with it.
    for (const TEntradaMenu &e : EntradasMenuPrincipal()) {
        if (e.tipo != TTipoEntrada::Item || !*e.accion)
            continue;
        QAction *item = Accion(QLatin1String(e.nombre));
        item->setProperty("accion", QLatin1String(e.accion));
        // The item is the context of the connection, so the link ends with the item.
        connect(Accion(QLatin1String(e.accion)), &QAction::changed, item,
            [this, item] { sincronizarItemMenu(item); });
    }
    dxBarBtnExecScriptSQL = Accion(QStringLiteral("dxBarBtnExecScriptSQL"));
    dxBarBtnModoUpdate = Accion(QStringLiteral("dxBarBtnModoUpdate"));
    dxBarLrgBtnArtsReemplazos = Accion(QStringLiteral("dxBarLrgBtnArtsReemplazos"));

    // The tray menu's items.
    dxBarBtnSalir = CrearControl<QAction>(this, "dxBarBtnSalir", QStringLiteral("&Salir"));
    connect(dxBarBtnSalir, &QAction::triggered, this, &TFrmPrincipal::dxBarBtnSalirClick);
    dxBarBtnRestaurar
        = CrearControl<QAction>(this, "dxBarBtnRestaurar", QStringLiteral("Restaurar"));
    connect(dxBarBtnRestaurar, &QAction::triggered, this, &TFrmPrincipal::dxBarBtnRestaurarClick);
}

// Builds the bar in one pass, so the table must list a sub-menu before its contents. An entry with
// an empty path is a top-level menu if it is a sub-menu, and is skipped otherwise.
void TFrmPrincipal::crearMenu()
{
    menuBar()->setObjectName(QStringLiteral("dxBarMgrBar"));
    for (const TEntradaMenu &e : EntradasMenuPrincipal()) {
        const QString ruta = QLatin1String(e.ruta);
        if (e.tipo != TTipoEntrada::SubMenu && ruta.isEmpty())
            continue; // no place in the menu bar
        // Only the last part of the path is looked up: "A/B" gives the parent "B". Sub-menu names
        // must therefore be unique in the whole bar, not just within their parent.
        QMenu *padre = ruta.isEmpty() ? nullptr : SubMenu(ruta.section(u'/', -1));
        Q_ASSERT(ruta.isEmpty() || padre);
        const QString leyenda = QString::fromUtf8(e.leyenda);
        switch (e.tipo) {
        case TTipoEntrada::SubMenu: {
            QMenu *m = padre ? padre->addMenu(leyenda) : menuBar()->addMenu(leyenda);
            m->setObjectName(QLatin1String(e.nombre));
            m->setProperty("leyenda", leyenda);
            m_subMenus << m;
            break;
        }
        case TTipoEntrada::Accion:
        case TTipoEntrada::Item:
            // The very same action object is placed here, so its state and caption need no
            // copying.
            padre->addAction(Accion(QLatin1String(e.nombre)));
            break;
        case TTipoEntrada::OtroLugar: {
            // Unnamed, so that the grants leave it alone: it follows its action.
            QAction *accion = Accion(QLatin1String(e.accion));
            auto *item = new QAction(leyenda, this);
            item->setProperty("leyenda", leyenda);
            item->setProperty("accion", accion->objectName());
            // The click is passed to the action, whose own connection runs the command.
            connect(item, &QAction::triggered, accion, &QAction::trigger);
            connect(accion, &QAction::changed, item, [this, item] { sincronizarItemMenu(item); });
            // The signal reports only later changes, so the present state is copied once by hand.
            sincronizarItemMenu(item);
            m_itemsMenu << item;
            padre->addAction(item);
            break;
        }
        }
    }
    dxBarSubItemArtConVariantes = SubMenu(QStringLiteral("dxBarSubItemArtConVariantes"));
    dxBarSubItemZelkor = SubMenu(QStringLiteral("dxBarSubItemZelkor"));

    // This menu is not added to m_subMenus: SubMenu does not find it and PrepararItemsMenu leaves
    // its title alone.
    dxBarPupMMin = CrearControl<QMenu>(this, "dxBarPupMMin");
    QAction *titulo = dxBarPupMMin->addSection(QStringLiteral("Brindlecast"));
    titulo->setEnabled(false);
    dxBarPupMMin->addAction(dxBarBtnRestaurar);
    dxBarPupMMin->addAction(QStringLiteral("Cancelar")); // a click closes the menu
    dxBarPupMMin->addAction(dxBarBtnSalir);
}

QMenu *TFrmPrincipal::SubMenu(const QString &nombre) const
{
    for (QMenu *m : m_subMenus)
        if (m->objectName() == nombre)
            return m;
    return nullptr;
}

QList<QAction *> TFrmPrincipal::ItemsMenu() const
{
    return m_itemsMenu;
}

void TFrmPrincipal::EjecutarComando(const QString &nombre)
{
    // A registered routine comes first and so replaces the window's own command of the same name.
    if (const TComandoMenu registrado = ComandoMenu(nombre)) {
        registrado();
        return;
    }
    // For an unknown name value() gives a null pointer, which leads on to the notice.
    if (const auto propio = m_comandos.value(nombre)) {
        propio(*this);
        return;
    }
    MostrarDisponibleProximamente();
}

// Copies visibility and enabling but not the caption, so a second place keeps its own text when
// the action is renamed. An item without an action keeps its state.
void TFrmPrincipal::sincronizarItemMenu(QAction *item)
{
    const QAction *accion = Accion(item->property("accion").toString());
    if (!accion)
        return;
    item->setVisible(accion->isVisible());
    item->setEnabled(accion->isEnabled());
}

void TFrmPrincipal::PrepararItemsMenu()
{
    // Every setup starts from the table's captions, so renamings never pile up.
    for (QMenu *m : std::as_const(m_subMenus))
        m->setTitle(m->property("leyenda").toString());
    // Each text that really changes emits changed, which also refreshes the navigation buttons.
    for (QAction *a : Acciones())
        a->setText(a->property("leyenda").toString());
    // The explicit synchronising is needed because an action whose caption and state stayed the
    // same emits nothing, and an item hidden on its own would stay hidden.
    for (QAction *a : std::as_const(m_itemsMenu)) {
        a->setText(a->property("leyenda").toString());
        // The grants hid the named items; the ones bound to an action follow it again.
        sincronizarItemMenu(a);
    }
}

// Needs PnlRight as the parent and the finished actions; a name without an action is left out of
// the page.
void TFrmPrincipal::crearNavegacion()
{
    dxNavBar = CrearControl<QToolBox>(PnlRight, "dxNavBar");
    for (const TGrupoNav &g : gruposNavegacion()) {
        auto *pagina = new QWidget(dxNavBar);
        pagina->setObjectName(QStringLiteral("Grp") + QString::fromUtf8(g.grupo));
        auto *col = new QVBoxLayout(pagina);
        col->setContentsMargins(4, 2, 4, 2);
        col->setSpacing(1);
        for (const TItemNav &it : g.items) {
            if (!*it.accion) {
                auto *sep = new QFrame(pagina);
                sep->setFrameShape(QFrame::HLine);
                col->addWidget(sep);
                continue;
            }
            QAction *a = Accion(QLatin1String(it.accion));
            if (!a)
                continue;
            auto *b = new QToolButton(pagina);
            b->setObjectName(QStringLiteral("Nav") + a->objectName());
            b->setProperty("grupo", QString::fromUtf8(g.grupo));
            b->setProperty("leyenda", QString::fromUtf8(it.leyenda));
            b->setAutoRaise(true);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Clicking the button triggers the action. This call also puts the action's text on
            // the button, so the item's own caption has to be set after it, by sincronizarItem.
            b->setDefaultAction(a);
            // The item follows its action: hidden, shown, enabled and captioned with it.
            connect(a, &QAction::changed, b, [this, b] { sincronizarItem(b); });
            m_itemsNav << b;
            sincronizarItem(b);
            col->addWidget(b);
        }
        // The stretch takes the spare height and keeps the buttons together at the top.
        col->addStretch(1);
        dxNavBar->addItem(pagina, QString::fromUtf8(g.grupo));
    }
}

void TFrmPrincipal::sincronizarItem(QToolButton *b)
{
    QAction *a = b->defaultAction();
    if (!a)
        return;
    const QString leyenda = b->property("leyenda").toString();
    // "Pedido Express" stays whatever its action is called, while the item of ActFactPresup, with
    // an empty caption, shows the action's current text, renamings included.
    b->setText(leyenda.isEmpty() ? a->text() : leyenda);
    // The default action does not hide its button, so visibility is copied here.
    b->setVisible(a->isVisible());
    b->setEnabled(a->isEnabled());
}
