// The widgets of the invoicing screen, top to bottom: heading, company panel, data panel, the
// line grid beside the right panel, totals, the bottom buttons and the status bar.

#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "invoicing/pantalla/botonescomprobantes.h"
#include "invoicing/pantalla/frmdatosdespacho.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "platform/gradientpanel.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A named frame laid out by a new L with these margins (left and right, top and bottom).
template <class L>
L *panelCon(QWidget *&destino, QWidget *padre, const char *nombre, int margenX = 0, int margenY = 0)
{
    // The caller's pointer is set before the layout is built because the layout is installed on
    // that widget. Explicit margins, 0 by default, replace those of the style.
    destino = CrearControl<QFrame>(padre, nombre);
    auto *l = new L(destino);
    l->setContentsMargins(margenX, margenY, margenX, margenY);
    return l;
}

QLineEdit *edit(QWidget *padre, const char *nombre, bool soloLectura = false, int ancho = 0)
{
    auto *e = CrearControl<QLineEdit>(padre, nombre);
    e->setReadOnly(soloLectura);
    // Width 0 leaves the size to the layout, so the field can stretch with its column.
    if (ancho > 0)
        e->setFixedWidth(ancho);
    return e;
}

// Its signature is the one CrearEnTabla expects from a factory, which lets the totals be created
// from a table of members and names.
QLineEdit *editImporte(QWidget *padre, const char *nombre)
{
    QLineEdit *e = edit(padre, nombre, true, 110);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFocusPolicy(Qt::NoFocus); // entering them only sends the focus back to the grid
    return e;
}

QComboBox *lista(QWidget *padre, const char *nombre)
{
    auto *c = CrearControl<QComboBox>(padre, nombre);
    // The width follows a fixed 14 characters and not the longest entry, so loading long names
    // doesn't widen the company panel.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(14);
    return c;
}

QLabel *etiqueta(QWidget *padre, const QString &texto)
{
    return new QLabel(texto, padre);
}

} // namespace

// Creates the widgets and assigns them to the form's members, stacking the sections in raiz in the
// order they appear. It is meant to run once, since a widget accepts a single top-level layout,
// and before anything uses those members.
void TFrmFacturador::ConstruirPantalla()
{
    setMinimumSize(812, 580);
    auto *raiz = new QVBoxLayout(this);
    // No bottom margin, so the status bar sits against the window's edge.
    raiz->setContentsMargins(4, 4, 4, 0);
    raiz->setSpacing(4);

    // Heading.
    PnlTitulo = CrearControl<platform::GradientPanel>(this, "PnlTitulo");
    // Leaves room for the 50 pixel type label plus the margins of 2 above and below: 54 of 56.
    PnlTitulo->setFixedHeight(56);
    auto *lt = new QHBoxLayout(PnlTitulo);
    lt->setContentsMargins(10, 2, 10, 2);
    JvLblTitulo = CrearControl<QLabel>(PnlTitulo, "JvLblTitulo");
    QFont ft = JvLblTitulo->font();
    ft.setPointSize(16);
    ft.setBold(true);
    JvLblTitulo->setFont(ft);
    JvLblTitulo->setStyleSheet(QStringLiteral("color: white;"));
    auto *sombra = new QGraphicsDropShadowEffect(JvLblTitulo);
    sombra->setOffset(2, 2);
    // With no blur the shadow is a sharp copy of the text, 2 pixels right and down. The label
    // takes ownership of the effect.
    sombra->setBlurRadius(0);
    JvLblTitulo->setGraphicsEffect(sombra);
    ImgTipo = CrearControl<QLabel>(PnlTitulo, "ImgTipo");
    ImgTipo->setFixedSize(120, 50);
    ImgTipo->setAlignment(Qt::AlignCenter);
    lt->addWidget(JvLblTitulo);
    lt->addStretch();
    lt->addWidget(ImgTipo);
    raiz->addWidget(PnlTitulo);

    // Company.
    auto *le = panelCon<QGridLayout>(PnlEmp, this, "PnlEmp", 2, 2);
    // Qt's default tab order follows creation, not the position in the grid: DBEditExpreso is
    // created last and is reached after the province, although it sits one row above it.
    DBEditCodigoEmp = edit(PnlEmp, "DBEditCodigoEmp", false, 90);
    BtnBuscar = CrearBoton(PnlEmp, "BtnBuscar", QStringLiteral("&Buscar Empresa [F3]"));
    DBEditNombreEmp = edit(PnlEmp, "DBEditNombreEmp");
    DBEditCUITEmp = edit(PnlEmp, "DBEditCUITEmp", false, 120);
    cxDBLkpCboBoxTipoDoc = lista(PnlEmp, "cxDBLkpCboBoxTipoDoc");
    cxDBLkpCboBoxCondIva = lista(PnlEmp, "cxDBLkpCboBoxCondIva");
    DBEditDireccion = edit(PnlEmp, "DBEditDireccion");
    DBEditLocalidad = edit(PnlEmp, "DBEditLocalidad");
    cxDBLkpCboBoxProvincia = lista(PnlEmp, "cxDBLkpCboBoxProvincia");
    DBEditExpreso = edit(PnlEmp, "DBEditExpreso");
    le->addWidget(etiqueta(PnlEmp, QStringLiteral("Código")), 0, 0);
    le->addWidget(DBEditCodigoEmp, 0, 1);
    le->addWidget(BtnBuscar, 0, 2);
    le->addWidget(etiqueta(PnlEmp, QStringLiteral("Nombre")), 0, 3);
    // The grid has seven columns, 0 to 6. The name covers 4 to 6, and the address below covers 1
    // and 2, so a new control must keep clear of those cells.
    le->addWidget(DBEditNombreEmp, 0, 4, 1, 3);
    le->addWidget(etiqueta(PnlEmp, QStringLiteral("C.U.I.T.")), 1, 0);
    le->addWidget(DBEditCUITEmp, 1, 1);
    le->addWidget(cxDBLkpCboBoxTipoDoc, 1, 2);
    le->addWidget(etiqueta(PnlEmp, QStringLiteral("Cond. IVA")), 1, 3);
    le->addWidget(cxDBLkpCboBoxCondIva, 1, 4);
    le->addWidget(etiqueta(PnlEmp, QStringLiteral("Expreso")), 1, 5);
    le->addWidget(DBEditExpreso, 1, 6);
    le->addWidget(etiqueta(PnlEmp, QStringLiteral("Dirección")), 2, 0);
    le->addWidget(DBEditDireccion, 2, 1, 1, 2);
    le->addWidget(etiqueta(PnlEmp, QStringLiteral("Localidad")), 2, 3);
    le->addWidget(DBEditLocalidad, 2, 4);
    le->addWidget(etiqueta(PnlEmp, QStringLiteral("Provincia")), 2, 5);
    le->addWidget(cxDBLkpCboBoxProvincia, 2, 6);
    // Spare width goes to columns 4 and 6 in a ratio of 2 to 1: of 90 extra pixels, 60 go to the
    // first and 30 to the second.
    le->setColumnStretch(4, 2);
    le->setColumnStretch(6, 1);
    raiz->addWidget(PnlEmp);

    // Seller, current account, equivalent currency, point of sale.
    auto *ld = panelCon<QHBoxLayout>(PnlDatos, this, "PnlDatos", 2);
    // Wraps existing controls in a titled frame and adds it to the row. Returning the frame lets
    // each group be kept in its own member and shown or hidden as a unit.
    auto subpanel
        = [&](const char *nombre, const QString &titulo, std::initializer_list<QWidget *> ws) {
              QWidget *p = nullptr;
              auto *l = panelCon<QHBoxLayout>(p, PnlDatos, nombre);
              l->addWidget(etiqueta(p, titulo));
              for (QWidget *w : ws) {
                  // The controls were created as children of PnlDatos; from here they belong to
                  // the small frame and follow its visibility.
                  w->setParent(p);
                  l->addWidget(w);
              }
              // Maximum keeps each frame from growing beyond its size hint, so the spare width
              // falls to the stretch at the end of the row.
              p->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
              ld->addWidget(p);
              return p;
          };
    JvEditVendedor = edit(PnlDatos, "JvEditVendedor", true, 110);
    JvEditCuenta = edit(PnlDatos, "JvEditCuenta", true, 150);
    cxBtnCtaCte = CrearBoton(PnlDatos, "cxBtnCtaCte", QStringLiteral("..."));
    cxBtnCtaCte->setFixedWidth(28);
    JvCalcEdtMonedaEq = edit(PnlDatos, "JvCalcEdtMonedaEq", false, 110);
    JvCalcEdtMonedaEq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    JvEditPtoVta = edit(PnlDatos, "JvEditPtoVta", true, 60);
    cxBtnCambiarPtoVta = CrearBoton(PnlDatos, "cxBtnCambiarPtoVta", QStringLiteral("..."));
    cxBtnCambiarPtoVta->setFixedWidth(28);
    // The lists copy the pointers at the moment of the call, so the editors and buttons have to be
    // created above.
    PnlVendedor = subpanel("PnlVendedor", QStringLiteral("Vendedor"), { JvEditVendedor });
    PnlCtaCte = subpanel("PnlCtaCte", QStringLiteral("Cta. Cte."), { JvEditCuenta, cxBtnCtaCte });
    PnlMonedaEq = subpanel("PnlMonedaEq", QStringLiteral("Cotización"), { JvCalcEdtMonedaEq });
    PnlPtovta
        = subpanel("PnlPtovta", QStringLiteral("Pto. Vta."), { JvEditPtoVta, cxBtnCambiarPtoVta });
    ld->addStretch();
    raiz->addWidget(PnlDatos);

    // The grid with its express company and deposit panels, beside the right panel.
    auto *medio = new QHBoxLayout;
    auto *centro = new QVBoxLayout;
    auto *lx = panelCon<QHBoxLayout>(PnlEmpExpress, this, "PnlEmpExpress");
    JvEditCodEmpExpress = edit(PnlEmpExpress, "JvEditCodEmpExpress", false, 90);
    JvXPBtnBuscarEmpExpss = CrearBoton(
        PnlEmpExpress, "JvXPBtnBuscarEmpExpss", QStringLiteral("&Buscar Empresa [F3]"));
    JvXPBtnABMEmpExp = CrearBoton(PnlEmpExpress, "JvXPBtnABMEmpExp", QStringLiteral("+"));
    JvXPBtnABMEmpExp->setToolTip(QStringLiteral("Alta Rápida"));
    JvEditPtoVtaExpress = edit(PnlEmpExpress, "JvEditPtoVtaExpress", true, 60);
    JvXPBtnCambiarPtoVtaExpress
        = CrearBoton(PnlEmpExpress, "JvXPBtnCambiarPtoVtaExpress", QStringLiteral("..."));
    lx->addWidget(etiqueta(PnlEmpExpress, QStringLiteral("Empresa")));
    lx->addWidget(JvEditCodEmpExpress);
    lx->addWidget(JvXPBtnBuscarEmpExpss);
    lx->addWidget(JvXPBtnABMEmpExp);
    lx->addStretch();
    lx->addWidget(etiqueta(PnlEmpExpress, QStringLiteral("Pto. Vta.")));
    lx->addWidget(JvEditPtoVtaExpress);
    lx->addWidget(JvXPBtnCambiarPtoVtaExpress);
    centro->addWidget(PnlEmpExpress);
    DBGrdFact = CrearControl<TGrillaRenglones>(this, "DBGrdFact");
    // The grid is the one with a stretch factor in this column, so it takes the height left by the
    // express and deposit panels, and more of it when either is hidden.
    centro->addWidget(DBGrdFact, 1);
    auto *lp = panelCon<QHBoxLayout>(PnlDeposito, this, "PnlDeposito");
    JvEditDeposito = edit(PnlDeposito, "JvEditDeposito", true, 200);
    cxBtnCambiarDep = CrearBoton(PnlDeposito, "cxBtnCambiarDep", QStringLiteral("..."));
    cxBtnCambiarDep->setFixedWidth(28);
    lp->addWidget(etiqueta(PnlDeposito, QStringLiteral("Depósito")));
    lp->addWidget(JvEditDeposito);
    lp->addWidget(cxBtnCambiarDep);
    lp->addStretch();
    centro->addWidget(PnlDeposito);
    // The centre takes the spare width; the right panel keeps its fixed 150 pixels.
    medio->addLayout(centro, 1);

    auto *lr = panelCon<QVBoxLayout>(PnlRight, this, "PnlRight");
    PnlRight->setFixedWidth(150);
    auto *lm = panelCon<QVBoxLayout>(PnlMisc, PnlRight, "PnlMisc");
    // Each row ties a member to its object name and caption, and the call fills the member in. The
    // connection below therefore has to come after it.
    AgregarBotones(lm, PnlMisc,
        { { JvXPBtnDatosExp, "JvXPBtnDatosExp", QStringLiteral("Datos de Exportación") },
            { JvXPBtnModPrecio, "JvXPBtnModPrecio", QStringLiteral("Modificar Precios") },
            { JvXPBtnFont, "JvXPBtnFont", QStringLiteral("Cambiar Fonts") } });
    connect(JvXPBtnDatosExp, &QPushButton::clicked, this, [this] { JvXPBtnImpExpClick(*this); });
    lr->addWidget(PnlMisc);
    auto *lxp = panelCon<QVBoxLayout>(PnlExpress, PnlRight, "PnlExpress");
    AgregarBotones(lxp, PnlExpress,
        { { JvXPBtnAgregarItemExpress, "JvXPBtnAgregarItemExpress",
              QStringLiteral("&Agregar Item") },
            { JvXPBtnEliminarItemExpress, "JvXPBtnEliminarItemExpress",
                QStringLiteral("&Eliminar Item") },
            { JvXPBtnDescItemExpress, "JvXPBtnDescItemExpress", QStringLiteral("&Desc. Item") },
            { JvXPBtnOSK, "JvXPBtnOSK", QStringLiteral("Teclado") },
            { JvXPButton1, "JvXPButton1", QStringLiteral("Enter") } });
    lr->addWidget(PnlExpress);
    // Keeps both button groups at the top of the right panel; when one is hidden the other moves
    // up.
    lr->addStretch();
    medio->addWidget(PnlRight);
    // The single stretch in raiz: on a taller window the extra height goes to the grid's row, and
    // the other sections keep theirs.
    raiz->addLayout(medio, 1);

    // Totals.
    auto *lto = panelCon<QHBoxLayout>(PnlTotales, this, "PnlTotales", 2);
    // Created apart from the other totals because the discount percentage is typed in, while
    // editImporte gives read-only fields that take no focus.
    DBEditPorcDesc = edit(PnlTotales, "DBEditPorcDesc", false, 80);
    CrearEnTabla<QLineEdit>(PnlTotales, editImporte,
        { { DBEditSubTotal, "DBEditSubTotal" }, { DBEditIVA, "DBEditIVA" },
            { DBEditImpTtlPercs, "DBEditImpTtlPercs" }, { DBEditTotal, "DBEditTotal" } });
    QFont fTotal = DBEditTotal->font();
    fTotal.setBold(true);
    DBEditTotal->setFont(fTotal);
    cxLblProxRemito = CrearControl<QLabel>(PnlTotales, "cxLblProxRemito");
    cxBtnTerminar = CrearBoton(PnlTotales, "cxBtnTerminar", QStringLiteral("Terminar [F9]"));
    cxBtnTerminar->setMinimumHeight(36);
    // The table copies the pointers, so it has to follow the creation of the five editors. Its
    // order is the order on screen.
    const std::initializer_list<std::pair<const char *, QWidget *>> totales
        = { { "% Desc.", DBEditPorcDesc }, { "SubTotal", DBEditSubTotal }, { "IVA", DBEditIVA },
              { "Percepciones", DBEditImpTtlPercs }, { "Total", DBEditTotal } };
    // Each total becomes a small column with its caption directly above the field.
    for (const auto &[titulo, w] : totales) {
        auto *col = new QVBoxLayout;
        col->setSpacing(0);
        col->addWidget(etiqueta(PnlTotales, QString::fromUtf8(titulo)));
        col->addWidget(w);
        lto->addLayout(col);
    }
    lto->addWidget(cxLblProxRemito);
    // Separates the totals and the next delivery note label from the finish button, which stays at
    // the right edge.
    lto->addStretch();
    lto->addWidget(cxBtnTerminar);
    raiz->addWidget(PnlTotales);

    // Bottom buttons.
    auto *lb = panelCon<QHBoxLayout>(PnlBtn, this, "PnlBtn");
    AgregarBotones(lb, PnlBtn,
        { { cxBtnSalir, "cxBtnSalir", QStringLiteral("&Salir") },
            { cxBtnRemitos, "cxBtnRemitos", QString() },
            { cxBtnPresup, "cxBtnPresup", QStringLiteral("Presupuestos") },
            { cxBtnPedidos, "cxBtnPedidos", QStringLiteral("Pedidos") },
            { cxBtnOrdenTrabajo, "cxBtnOrdenTrabajo", QStringLiteral("Orden de Trabajo") },
            { cxBtnCopiarCmp, "cxBtnCopiarCmp", QStringLiteral("Copiar Similar") },
            { cxBtnChequesRech, "cxBtnChequesRech", QStringLiteral("Agregar Cheques") } });
    // Keeps the buttons packed to the left, including when some of them are hidden.
    lb->addStretch();
    raiz->addWidget(PnlBtn);

    StsBar = CrearControl<QStatusBar>(this, "StsBar");
    StsBar->setSizeGripEnabled(false);
    // No member holds these labels, so their object names are the way to reach them. The first
    // gets stretch 1 and fills the bar; the second takes just the width of its text.
    for (const char *n : { "StsPanel0", "StsPanel1" }) {
        auto *l = CrearControl<QLabel>(StsBar, n);
        StsBar->addWidget(l, qstrcmp(n, "StsPanel0") == 0 ? 1 : 0);
    }
    raiz->addWidget(StsBar);

    // Left for the end because it works on the form's buttons, which the sections above have to
    // create first.
    ConectarBotonesComprobantes(*this);
}
