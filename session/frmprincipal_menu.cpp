// The actions of the main window, its menu bar and its navigation panel.

#include "session/frmprincipal.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace {

struct TDefAccion
{
    const char *nombre;
    const char *leyenda;
    const char *categoria;
};

// The actions this window carries now; the menu table adds the rest.
const TDefAccion kAcciones[] = {
    { "ActDatosEntidades", "&Entidades", "Datos" },
    { "ActDatosSucursales", "&Sucursales", "Datos" },
    { "ActDatosCambiarEntidadSucursal", "Cambiar Entidad-Sucursal", "Datos" },
    { "ActEmpresasDatos", "&Datos", "Empresas" },
    { "ActEmpresasMuestra", "&Muestra", "Empresas" },
    { "ActEmpCtaCteEmpresasMuestraTodas", "Muestra Ctas.Ctes de todas", "Empresas" },
    { "ActEmpCtaCteDeUnaEmpresaMuestra", "&Muestra Cta Cte", "Empresas" },
    { "ActCompFinanciacionABM", "Generar Financiación", "Empresas" },
    { "ActArticulosDatos", "&Datos", "Artículos" },
    { "ActArticuloMuestraXCod", "Precios por Código", "Artículos" },
    { "ActArticulosGraficosCostoPorInsumos", "Costo Por &Insumos", "Artículos" },
    { "ActArticulosListasDePreciosPorOrden", "Por Orden", "Artículos" },
    { "ActArticuloRubrosImprime", "Rubros", "Artículos" },
    { "ActUsaProduccion", "Producción", "Artículos" },
    { "ActUsaDepositos", "ABM Depósitos", "Artículos" },
    { "ActFactPresup", "Presupuestos", "Facturación" },
    { "ActPedidosPedidoVenta", "Generar Pedido", "Facturación" },
    { "ActPedidosPedidoVentaExpress", "Generar Pedido Express", "Facturación" },
    { "ActFactRemitos", "Remitos", "Facturación" },
    { "ActFactDeArticulos", "de Artículos", "Facturación" },
    { "ActFactDeServicios", "de Servicios", "Facturación" },
    { "ActFactExpressPedidosPresup", "Facturación Express de Pedidos", "Facturación" },
    { "ActFactAgrupadaRemitos", "Facturación agrupada de Remitos", "Facturación" },
    { "ActFactFacturacionRemitos", "Facturación de Remitos", "Facturación" },
    { "ActPedidosOrdenCompra", "Generar &Orden de Compra", "Facturación" },
    { "ActArticulosCompraDeArt", "&Factura de Compra", "Facturación" },
    { "ActRemitosCompra", "Remitos de Compra", "Facturación" },
    { "ActImpDespachoAPlaza", "Despacho a &Plaza", "Facturación" },
    { "ActUsaProyectos", "Proyectos", "Facturación" },
    { "ActCompWSFE", "Comprobantes Electrónicos", "Comprobantes" },
    { "ActCompImpConCostos", "Facturado con Costos", "Comprobantes" },
    { "ActCompImpPercCompras", "&Percepciones en Compras", "Comprobantes" },
    { "ActArticulosCompraVerifCAI", "Verificar CAI", "Comprobantes" },
    { "ActCajaMuestra", "&Muestra", "Caja" },
    { "ActCajaAporteMoneda", "&Aporte a Caja", "Caja" },
    { "ActCajaRetiroMoneda", "Retiro de Ca&Ja", "Caja" },
    { "ActCajaCobroEmpresa", "Cobro a Empresa", "Caja" },
    { "ActCajaPagoEmpresa", "&Pago a Empresa", "Caja" },
    { "ActChqNDebRechazo", "Rechazo de Cheque", "Caja" },
    { "ActBancosDeposito", "Deposito", "Bancos" },
    { "ActBancosVtaChq", "Venta de Cheques", "Bancos" },
    { "ActSiapIBPadronARBAImportaArchMensual", "Importa Archivo Padrón ARBA Mensual",
        "Aplicativos S.I.A.P." },
    { "ActSiapIBPadronARBABusquedaManual", "Búsqueda Manual Padrón ARBA", "Aplicativos S.I.A.P." },
    { "ActSiapAplicativos", "Aplicativos", "Aplicativos S.I.A.P." },
    { "ActVariosUsuarios", "&Usuarios", "Varios" },
    { "ActVariosCambiarConexion", "Cambiar Conexión", "Varios" },
    { "ActVariosDByTablas", "Bases de Datos y Tablas", "Varios" },
    { "ActVariosLeerCOM", "Leer Puerto COM", "Varios" },
    { "ActTAdminCopiarArticulo", "Copiar Artículo", "Varios" },
    { "ActAFIPChkCAICompra", "Verificar CAI Compra", "Varios" },
    { "ActTAdminAnularComprobante", "Anular Comprobante", "Varios" },
    { "ActTAdminExportaConfigPuesto", "Exportar Configuración del Puesto", "Varios" },
    { "ActGoogleMaps", "Buscar en GoogleMaps", "Varios" },
    { "ActCalendario", "Calendario", "Varios" },
    { "ActVariosCalculadora", "Calculadora", "Varios" },
    { "ActAsistenciaVNC", "Asistencia Remota", "Varios" },
    { "ActManualSistema", "Manual del Sistema", "Varios" },
    { "ActVariosInfo", "Info y Soporte", "Varios" },
    { "ActVariosBackup", "Backup", "Varios" },
    { "ActVariosRestore", "Restore", "Varios" },
    { "ActExtrasLibroDeIVAComprobantes", "Libro De IVA - Comprobantes", "Extras" },
    { "ActExtrasCompresorExt", "Compresor", "Extras" },
    { "ActUsaMedicosTurnos", "Gestión de Turnos", "Extras" },
    { "ActUsaDashboard", "Dashboard", "Extras" },
    { "ActUsaArticulosConVariantes", "Artículos con Variantes", "Extras" },
    { "ActUsaZelkor", "Zelkor", "Extras" },
};

struct TItemNav
{
    const char *accion;
    const char *leyenda; // empty: the action's
};

struct TGrupoNav
{
    const char *grupo;
    std::vector<TItemNav> items; // an empty action is a separator
};

const std::vector<TGrupoNav> &gruposNavegacion()
{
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

void TFrmPrincipal::crearAcciones()
{
    for (const TDefAccion &d : kAcciones) {
        auto *a = new QAction(QString::fromUtf8(d.leyenda), this);
        a->setObjectName(QLatin1String(d.nombre));
        a->setProperty("categoria", QString::fromUtf8(d.categoria));
    }
    Accion(QStringLiteral("ActUsaDashboard"))->setShortcut(Qt::Key_F12);
    auto conectar = [this](const char *nombre, void (TFrmPrincipal::*metodo)()) {
        connect(Accion(QLatin1String(nombre)), &QAction::triggered, this, metodo);
    };
    conectar("ActVariosCambiarConexion", &TFrmPrincipal::ActVariosCambiarConexionExecute);
    conectar(
        "ActDatosCambiarEntidadSucursal", &TFrmPrincipal::ActDatosCambiarEntidadSucursalExecute);
    conectar("ActAsistenciaVNC", &TFrmPrincipal::ActAsistenciaVNCExecute);
    conectar("ActDatosEntidades", &TFrmPrincipal::ActDatosEntidadesExecute);
    conectar("ActDatosSucursales", &TFrmPrincipal::ActDatosSucursalesExecute);
    conectar("ActTAdminExportaConfigPuesto", &TFrmPrincipal::ActTAdminExportaConfigPuestoExecute);
    conectar("ActUsaDashboard", &TFrmPrincipal::ActUsaDashboardExecute);

    auto item = [this](const QString &leyenda, const QString &nombre) {
        auto *a = new QAction(leyenda, this);
        a->setObjectName(nombre);
        return a;
    };
    dxBarBtnExecScriptSQL
        = item(QStringLiteral("Ejecutar Script SQL"), QStringLiteral("dxBarBtnExecScriptSQL"));
    connect(dxBarBtnExecScriptSQL, &QAction::triggered, this,
        &TFrmPrincipal::dxBarBtnExecScriptSQLClick);
    dxBarBtnModoUpdate
        = item(QStringLiteral("Activar Modo Update"), QStringLiteral("dxBarBtnModoUpdate"));
    connect(dxBarBtnModoUpdate, &QAction::triggered, this, &TFrmPrincipal::dxBarBtnModoUpdateClick);
    dxBarLrgBtnArtsReemplazos
        = item(QStringLiteral("Reemplazos"), QStringLiteral("dxBarLrgBtnArtsReemplazos"));
    dxBarBtnSalir = item(QStringLiteral("&Salir"), QStringLiteral("dxBarBtnSalir"));
    connect(dxBarBtnSalir, &QAction::triggered, this, &TFrmPrincipal::dxBarBtnSalirClick);
    dxBarBtnRestaurar = item(QStringLiteral("Restaurar"), QStringLiteral("dxBarBtnRestaurar"));
    connect(dxBarBtnRestaurar, &QAction::triggered, this, &TFrmPrincipal::dxBarBtnRestaurarClick);
}

QMenu *TFrmPrincipal::menu(QMenu *padre, const QString &titulo, const QString &nombre)
{
    QMenu *m = padre ? padre->addMenu(titulo) : menuBar()->addMenu(titulo);
    m->setObjectName(nombre);
    m_subMenus << m;
    return m;
}

void TFrmPrincipal::agregar(QMenu *m, const QString &accion)
{
    if (QAction *a = Accion(accion))
        m->addAction(a);
}

void TFrmPrincipal::crearMenu()
{
    menuBar()->setObjectName(QStringLiteral("dxBarMgrBar"));
    const struct
    {
        const char *titulo;
        const char *nombre;
        const char *categoria;
    } principales[] = {
        { "&Datos", "MMDatos", "Datos" },
        { "&Empresas", "MMEmpresas", "Empresas" },
        { "&Artículos", "MMArticulos", "Artículos" },
        { "&Facturación", "Facturacin1", "Facturación" },
        { "Comprobante&s", "Comprobantes1", "Comprobantes" },
        { "&Caja", "Caja1", "Caja" },
        { "&Bancos", "Bancos1", "Bancos" },
        { "Impuestos", "AplicativosSIAP1", "Aplicativos S.I.A.P." },
        { "&Varios", "Varios1", "Varios" },
        { "E&xtras", "Extras1", "Extras" },
    };
    // Actions of the Varios menu that live in its administrative sub-menus.
    const QStringList enSubMenus { QStringLiteral("ActTAdminCopiarArticulo"),
        QStringLiteral("ActAFIPChkCAICompra"), QStringLiteral("ActTAdminAnularComprobante"),
        QStringLiteral("ActTAdminExportaConfigPuesto") };
    // Switches have no menu place of their own.
    const QStringList sinMenu { QStringLiteral("ActUsaArticulosConVariantes"),
        QStringLiteral("ActUsaZelkor") };
    for (const auto &p : principales) {
        QMenu *m = menu(nullptr, QString::fromUtf8(p.titulo), QLatin1String(p.nombre));
        for (QAction *a : Acciones())
            if (a->property("categoria").toString() == QString::fromUtf8(p.categoria)
                && !enSubMenus.contains(a->objectName()) && !sinMenu.contains(a->objectName()))
                m->addAction(a);
        if (QLatin1String(p.nombre) == QLatin1String("Varios1")) {
            QMenu *tareas = menu(
                m, QStringLiteral("Tareas Administrativas"), QStringLiteral("dxBarSubItem4"));
            QMenu *arts
                = menu(tareas, QStringLiteral("Artículos"), QStringLiteral("dxBarSubItem5"));
            arts->addAction(dxBarLrgBtnArtsReemplazos);
            dxBarSubItemArtConVariantes = menu(arts, QStringLiteral("Artículos con Variantes"),
                QStringLiteral("dxBarSubItemArtConVariantes"));
            dxBarSubItemArtConVariantes->addAction(QStringLiteral("ABM de Variantes"));
            dxBarSubItemArtConVariantes->addAction(QStringLiteral("Crear Articulos con Varientes"));
            agregar(arts, QStringLiteral("ActTAdminCopiarArticulo"));
            QMenu *emps = menu(tareas, QStringLiteral("Empresas"), QStringLiteral("dxBarSubItem6"));
            agregar(emps, QStringLiteral("ActAFIPChkCAICompra"));
            QMenu *cmps
                = menu(tareas, QStringLiteral("Comprobantes"), QStringLiteral("dxBarSubItem9"));
            agregar(cmps, QStringLiteral("ActTAdminAnularComprobante"));
            QMenu *sis = menu(tareas, QStringLiteral("Sistema"), QStringLiteral("dxBarSubItem7"));
            agregar(sis, QStringLiteral("ActTAdminExportaConfigPuesto"));
            sis->addAction(dxBarBtnExecScriptSQL);
            sis->addAction(dxBarBtnModoUpdate);
        }
        if (QLatin1String(p.nombre) == QLatin1String("Extras1")) {
            dxBarSubItemZelkor
                = menu(m, QStringLiteral("Zelkor"), QStringLiteral("dxBarSubItemZelkor"));
            dxBarSubItemZelkor->addAction(QStringLiteral("Exportar Tablas"));
            dxBarSubItemZelkor->addAction(QStringLiteral("Pedidos Zelkor"));
        }
    }

    dxBarPupMMin = new QMenu(this);
    dxBarPupMMin->setObjectName(QStringLiteral("dxBarPupMMin"));
    QAction *titulo = dxBarPupMMin->addSection(QStringLiteral("Brindlecast"));
    titulo->setEnabled(false);
    dxBarPupMMin->addAction(dxBarBtnRestaurar);
    dxBarPupMMin->addAction(QStringLiteral("Cancelar"));
    dxBarPupMMin->addAction(dxBarBtnSalir);
}

void TFrmPrincipal::crearNavegacion()
{
    dxNavBar = new QToolBox(PnlRight);
    dxNavBar->setObjectName(QStringLiteral("dxNavBar"));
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
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setDefaultAction(a);
            // The item follows its action: hidden, shown, enabled and captioned with it.
            connect(a, &QAction::changed, b, [this, b] { sincronizarItem(b); });
            m_itemsNav << b;
            sincronizarItem(b);
            col->addWidget(b);
        }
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
    b->setText(leyenda.isEmpty() ? a->text() : leyenda);
    b->setVisible(a->isVisible());
    b->setEnabled(a->isEnabled());
}
