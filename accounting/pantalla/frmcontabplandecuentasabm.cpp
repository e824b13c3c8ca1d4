/*
 * Maintains the chart of accounts and also serves as the dialog that picks one account.
 * MyQPCuentas holds the current account; the tree and the grid are two views of it, joined by the
 * account id stored in each node. AbrirMantenimiento or AbrirSeleccion must be called before the
 * form runs, as they choose the mode, open the query and build the tree. Changes are written with
 * their own SQL statements, after which the query is refreshed, the position restored and the tree
 * rebuilt. m_editando tells whether the controls hold unsaved text, and m_armando keeps selections
 * made by the program from moving the query.
 */
#include "accounting/pantalla/frmcontabplandecuentasabm.h"

#include "accounting/pantalla/columnasgrilla.h"
#include "accounting/plancuentasmodelo.h"
#include "accounting/sqlcontab.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRolId = Qt::UserRole;

// The open instances: a form may be opened again from one that it opened.
QList<QPointer<TFrmContabPlanDeCuentasABM>> &abiertos()
{
    static QList<QPointer<TFrmContabPlanDeCuentasABM>> lista;
    return lista;
}

// An open instance already shows the account as its current one.
bool yaAbierta(qint64 idCuenta)
{
    // With no account asked for there is nothing to compare, so another instance may open.
    if (idCuenta == 0)
        return false;
    for (const auto &f : abiertos())
        if (f && f->MyQPCuentas->isActive() && f->IdActual() == idCuenta) {
            MsjInformacion(QStringLiteral("La Cuenta, ya se encuentra abierta"));
            return true;
        }
    return false;
}

// The input mask of a display mask: every '#' one optional digit, the rest literal.
QString mascaraEntrada(const QString &mask)
{
    // For example "#.##" becomes "0\.00;_", where "_" is the blank shown for a missing digit.
    // Literals are escaped because Qt gives some characters, such as 9, A or >, a meaning of their
    // own in a mask.
    QString out;
    for (const QChar c : mask)
        out += c == u'#' ? QStringLiteral("0") : QStringLiteral("\\") + c;
    return out + QStringLiteral(";_");
}

// The level of a node of the tree: 1 for a root (and for no node at all).
int nivelDe(const QTreeWidgetItem *nodo)
{
    int nivel = 1;
    for (const QTreeWidgetItem *p = nodo ? nodo->parent() : nullptr; p; p = p->parent())
        ++nivel;
    return nivel;
}

} // namespace

TFrmContabPlanDeCuentasABM::TFrmContabPlanDeCuentasABM(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Plan de Cuentas"), false)
{
    setObjectName(QStringLiteral("FrmContabPlanDeCuentasABM"));
    // Registered from construction on, so that yaAbierta can see this form; the destructor takes
    // it out again.
    abiertos() << this;
    MyQPCuentas = CrearConsultaLectura(this, "MyQPCuentas");

    auto *raiz = new QVBoxLayout(this);
    PnlBuscar = CrearControl<QWidget>(this, "PnlBuscar");
    TxtCta = CrearEdit(PnlBuscar, "TxtCta", 20);
    TxtCta->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]*")), TxtCta));
    EdtBuscaDescrip = CrearEdit(PnlBuscar, "EdtBuscaDescrip", 120);
    ChkSoloImputables = CrearControl<QCheckBox>(
        PnlBuscar, "ChkSoloImputables", QStringLiteral("Solo Imputables"));
    DisponerFilas(PnlBuscar,
        { { "Cuenta :", TxtCta }, { "Descripción :", EdtBuscaDescrip },
            TFilaForm::Ancho(ChkSoloImputables) },
        3);
    raiz->addWidget(PnlBuscar);

    Arbol = CrearControl<QTreeWidget>(this, "Arbol");
    Arbol->setHeaderHidden(true);
    Arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(Arbol, 1);
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    Grilla->setVisible(false);
    raiz->addWidget(Grilla, 1);

    PnlCodDesc = CrearControl<QWidget>(this, "PnlCodDesc");
    EdtCuenta = CrearEdit(PnlCodDesc, "EdtCuenta", 40);
    EdtDescripcion = CrearEdit(PnlCodDesc, "EdtDescripcion", 120);
    ChkImputable = CrearControl<QCheckBox>(PnlCodDesc, "ChkImputable", QStringLiteral("Imputable"));
    CmbSaldoHabitual = CrearControl<QComboBox>(PnlCodDesc, "CmbSaldoHabitual");
    CmbSaldoHabitual->addItems({ QStringLiteral("D"), QStringLiteral("H") });
    EdtLeyendaDebe = CrearEdit(PnlCodDesc, "EdtLeyendaDebe", 120);
    EdtLeyendaHaber = CrearEdit(PnlCodDesc, "EdtLeyendaHaber", 120);
    DisponerFilas(PnlCodDesc,
        { { "Código :", EdtCuenta }, { "Descripción :", EdtDescripcion },
            TFilaForm::Ancho(ChkImputable), { "Saldo Habitual :", CmbSaldoHabitual },
            { "Leyenda Al Debe :", EdtLeyendaDebe }, { "Leyenda Al Haber :", EdtLeyendaHaber } });
    raiz->addWidget(PnlCodDesc);

    PnlEditBtns = CrearPanelBotones(this, "PnlEditBtns",
        { { BtnAgregar, "BtnAgregar", QStringLiteral("&Agregar ") },
            { BtnAgregarSub, "BtnAgregarSub", QStringLiteral("&Agregar SubCuenta") },
            { BtnEditar, "BtnEditar", QStringLiteral("&Editar") },
            { BtnGrabar, "BtnGrabar", QStringLiteral("&Grabar") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") } });
    raiz->addWidget(PnlEditBtns);
    BtnDetalle = CrearBoton(this, "BtnDetalle", QStringLiteral("Detalle [F4]"));
    FilaBotones()->insertWidget(0, BtnDetalle);
    raiz->addLayout(FilaBotones());

    ConectarClics(this,
        { { BtnAgregar, &TFrmContabPlanDeCuentasABM::Agregar },
            { BtnAgregarSub, &TFrmContabPlanDeCuentasABM::AgregarSubCuenta },
            { BtnEditar, &TFrmContabPlanDeCuentasABM::Editar }, { BtnGrabar, [this] { Grabar(); } },
            { BtnElimina, &TFrmContabPlanDeCuentasABM::Eliminar },
            { BtnDetalle, &TFrmContabPlanDeCuentasABM::AlternarArbolGrilla } });
    // Needed beside currentItemChanged, which does not fire when the node clicked is already the
    // current one; this click still has to open or close it.
    connect(Arbol, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { NodoElegido(item); });
    connect(Arbol, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Moves the query along with the tree, also for the keyboard. Skipped while the program
        // itself rebuilds the tree or selects a node, when the query is already where it should
        // be.
        if (!m_armando && item)
            Posicionar(item->data(0, kRolId).toLongLong());
    });
    connect(Arbol, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (!ModoSeleccion)
            return;
        Posicionar(item->data(0, kRolId).toLongLong());
        Aceptar();
    });
    connect(Grilla, &QAbstractItemView::doubleClicked, this, [this] {
        if (ModoSeleccion)
            Aceptar();
    });
    // The controls follow the current row only outside edit mode; refilling them during an edit
    // would wipe out the text typed.
    connect(MyQPCuentas, &platform::Dataset::afterScroll, this, [this] {
        if (!m_editando)
            MostrarCuenta();
    });
    HabilitarPanel(false);
    resize(640, 560);
}

TFrmContabPlanDeCuentasABM::~TFrmContabPlanDeCuentasABM()
{
    // The second call drops entries whose form is already destroyed, which QPointer turns into
    // null.
    abiertos().removeAll(this);
    abiertos().removeAll(nullptr);
}

void TFrmContabPlanDeCuentasABM::AbrirConsulta(const QString &condicion, const QString &patron)
{
    // Builds the query from the system filter, an optional condition and the check box. A
    // condition that names :patron needs a pattern, and a null pattern means there is no parameter
    // to bind. The check box is read only here, so changing it takes effect at the next search.
    QStringList sql { QStringLiteral("SELECT * FROM ContabCuentas"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21) };
    if (!condicion.isEmpty())
        sql << QStringLiteral("  AND ") + condicion;
    if (ChkSoloImputables->isChecked())
        sql << QStringLiteral("  AND (Imputable = TRUE)");
    // ArmarArbol depends on this order: it hangs each account under the latest one seen a level
    // above, so a parent has to come before its children.
    sql << QStringLiteral("ORDER BY Codigo");
    MyQPCuentas->close();
    MyQPCuentas->setSql(sql);
    if (!patron.isNull())
        MyQPCuentas->paramByName(QStringLiteral("patron")).setAsString(patron);
    MyQPCuentas->open();
    MostrarColumnasGrilla(Grilla, MyQPCuentas,
        { { QStringLiteral("Codigo"), QStringLiteral("Codigo") },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("Imputable"), QStringLiteral("Imputable") } });
    const bool hay = !MyQPCuentas->isEmpty();
    BtnEditar->setEnabled(hay);
    BtnElimina->setEnabled(hay);
}

void TFrmContabPlanDeCuentasABM::AbrirMantenimiento(qint64 idCuenta)
{
    ModoSeleccion = false;
    // The mask comes from the accounting data and has to be in place before the controls are
    // filled with a code.
    EdtCuenta->setInputMask(mascaraEntrada(ContabDatos().MaskCuenta));
    PnlBuscar->setVisible(false);
    AbrirConsulta();
    if (MyQPCuentas->isEmpty()
        && MsjConfirmacion(
            QStringLiteral("No se encuentra un Plan de Cuentas establecido, \n"
                           "desea generarlo a partir de un modelo preestablecido?"))) {
        // One unit: the box shows how far the inserts went and cannot stop them halfway.
        QProgressDialog progreso(QStringLiteral("Generando Plan de Cuentas Modelo"), QString(), 1,
            int(PlanCuentasModelo().size()), this);
        progreso.setWindowModality(Qt::WindowModal);
        progreso.setMinimumDuration(0);
        if (GenerarPlanDeCuentasModelo([&](int pos, int) { progreso.setValue(pos); })) {
            // The accounting data is read again once the model has been generated, so the field
            // uses the mask in force for the new codes.
            EdtCuenta->setInputMask(mascaraEntrada(ContabDatos().MaskCuenta));
            AbrirConsulta();
        }
    }
    Posicionar(idCuenta);
    HabilitarPanel(false);
    ArmarArbol();
}

void TFrmContabPlanDeCuentasABM::AbrirSeleccion(
    const QString &titulo, qint64 idCuenta, bool soloImputables)
{
    ModoSeleccion = true;
    SoloImputables = soloImputables;
    EdtCuenta->setInputMask(mascaraEntrada(ContabDatos().MaskCuenta));
    PnlBuscar->setVisible(true);
    // Set before AbrirConsulta, which reads the check box to decide whether to add the condition
    // on Imputable.
    ChkSoloImputables->setChecked(soloImputables);
    if (!titulo.isEmpty())
        setWindowTitle(titulo);
    AbrirConsulta();
    Posicionar(idCuenta);
    PnlCodDesc->setVisible(false);
    PnlEditBtns->setVisible(false);
    ArmarArbol();
    // The grid starts hidden, so this first switch makes the selection open on the grid rather
    // than on the tree.
    AlternarArbolGrilla();
    // Selecting the node also moves the query to that account, through currentItemChanged. If the
    // account has no node in the tree, nothing is selected.
    if (idCuenta != 0) {
        TRCuentaContable c;
        if (CargarCuentaContable(idCuenta, c))
            if (QTreeWidgetItem *n = NodoDeCodigo(c.Codigo))
                Arbol->setCurrentItem(n);
    }
}

qint64 TFrmContabPlanDeCuentasABM::IdActual() const
{
    // Gives 0 when the query is closed or empty, and the callers treat 0 as no account.
    if (!MyQPCuentas->isActive() || MyQPCuentas->isEmpty())
        return 0;
    return EnteroCampo(*MyQPCuentas, "Id_CuentaContab");
}

bool TFrmContabPlanDeCuentasABM::Imputable() const
{
    // Reads the stored row and not the check box, so an unsaved change does not count.
    return MyQPCuentas->isActive() && !MyQPCuentas->isEmpty()
        && EnteroCampo(*MyQPCuentas, "Imputable") != 0;
}

void TFrmContabPlanDeCuentasABM::Posicionar(qint64 idCuenta)
{
    if (idCuenta != 0 && MyQPCuentas->isActive())
        MyQPCuentas->locate(QStringLiteral("Id_CuentaContab"), idCuenta);
}

// Rebuilds the tree in one pass over the query, with no lookup of parents by id. The depth of an
// account is the number of leading Id_CCPadre fields that are not 0, and ultimo keeps the latest
// node of each depth. An account whose first two parents are filled has k = 2 and goes under
// ultimo[1]. Where the level above has no node, as can happen in a filtered search, the account is
// left out of the tree and shows only in the grid.
void TFrmContabPlanDeCuentasABM::ArmarArbol()
{
    m_armando = true;
    // The walk below ends past the last row, so the account is remembered and located again
    // afterwards.
    const qint64 actual = IdActual();
    Arbol->clear();
    QTreeWidgetItem *ultimo[6] = {};
    const TRContabDatos &d = ContabDatos();
    MyQPCuentas->disableControls();
    for (MyQPCuentas->first(); !MyQPCuentas->eof(); MyQPCuentas->next()) {
        int k = 0;
        while (k < 6 && EnteroCampo(*MyQPCuentas, QStringLiteral("Id_CCPadre%1").arg(k + 1)) != 0)
            ++k;
        const bool imputable = EnteroCampo(*MyQPCuentas, "Imputable") != 0;
        auto *item = new QTreeWidgetItem(
            QStringList { FormatearCodigoCuenta(d, TextoCampo(*MyQPCuentas, "Codigo"))
                + QLatin1Char(' ') + TextoCampo(*MyQPCuentas, "Descripcion") });
        item->setData(0, kRolId, EnteroCampo(*MyQPCuentas, "Id_CuentaContab"));
        item->setIcon(0,
            QIcon::fromTheme(
                imputable ? QStringLiteral("text-x-generic") : QStringLiteral("folder")));
        if (k == 0) {
            Arbol->addTopLevelItem(item);
        } else if (k < 6 && ultimo[k - 1]) {
            ultimo[k - 1]->addChild(item);
        } else {
            // Deeper than the tree shows: listed in the grid only.
            delete item;
            continue;
        }
        if (k < 6)
            ultimo[k] = item;
        // Nodes deeper than this one belong to an earlier branch. Forgetting them keeps a later
        // account that skips a level from being hung there.
        for (int j = k + 1; j < 6; ++j)
            ultimo[j] = nullptr;
    }
    MyQPCuentas->enableControls();
    Posicionar(actual);
    m_armando = false;
    // Expanding and selecting wait until the query stands on its former account again, since the
    // node is chosen by the current id.
    Arbol->expandAll();
    SeleccionarNodoActual();
}

QTreeWidgetItem *TFrmContabPlanDeCuentasABM::NodoDeCodigo(const QString &codigo) const
{
    // Codes are compared by digits alone and filled with zeros on the right up to the full length:
    // with a length of 7, "1101" is looked up as "1101000". A code with no digits matches nothing.
    const QString digitos = SoloNumeros(codigo);
    if (digitos.isEmpty())
        return nullptr;
    const int largo = LargoCodigoCuenta(ContabDatos());
    for (QTreeWidgetItemIterator it(Arbol); *it; ++it) {
        // The node text is the formatted code followed by the description. Cutting it at the
        // length of the mask keeps digits in the description out of the comparison.
        const QString texto = SoloNumeros((*it)->text(0).left(ContabDatos().MaskCuenta.size()));
        if (texto.left(largo) == digitos.leftJustified(largo, u'0').left(largo))
            return *it;
    }
    return nullptr;
}

void TFrmContabPlanDeCuentasABM::SeleccionarNodoActual()
{
    const qint64 id = IdActual();
    for (QTreeWidgetItemIterator it(Arbol); *it; ++it)
        if ((*it)->data(0, kRolId).toLongLong() == id) {
            // The query is already on this account, so the handler is silenced while the node
            // becomes current.
            m_armando = true;
            Arbol->setCurrentItem(*it);
            Arbol->scrollToItem(*it);
            m_armando = false;
            return;
        }
}

void TFrmContabPlanDeCuentasABM::NodoElegido(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Posicionar(item->data(0, kRolId).toLongLong());
    // A click opens a closed node that has children and closes an open one; on a leaf it only
    // moves the query.
    if (item->isExpanded())
        item->setExpanded(false);
    else if (item->childCount() > 0)
        item->setExpanded(true);
}

void TFrmContabPlanDeCuentasABM::MostrarCuenta()
{
    const bool hay = MyQPCuentas->isActive() && !MyQPCuentas->isEmpty();
    EdtCuenta->setText(hay ? TextoCampo(*MyQPCuentas, "Codigo") : QString());
    EdtDescripcion->setText(hay ? TextoCampo(*MyQPCuentas, "Descripcion") : QString());
    ChkImputable->setChecked(hay && EnteroCampo(*MyQPCuentas, "Imputable") != 0);
    // Anything but "H", an empty value included, shows as "D", and a later Grabar stores what the
    // combo shows.
    CmbSaldoHabitual->setCurrentText(
        hay && TextoCampo(*MyQPCuentas, "SaldoHabitual") == QLatin1String("H")
            ? QStringLiteral("H")
            : QStringLiteral("D"));
    EdtLeyendaDebe->setText(hay ? TextoCampo(*MyQPCuentas, "LeyendaDebe") : QString());
    EdtLeyendaHaber->setText(hay ? TextoCampo(*MyQPCuentas, "LeyendaHaber") : QString());
    BtnEditar->setEnabled(hay);
    BtnElimina->setEnabled(hay);
}

void TFrmContabPlanDeCuentasABM::HabilitarPanel(bool habilitar)
{
    PnlCodDesc->setEnabled(habilitar);
    // Saving needs both an enabled panel and an edit in progress, so callers must set m_editando
    // before they call this.
    BtnGrabar->setEnabled(habilitar && m_editando);
}

bool TFrmContabPlanDeCuentasABM::ArbolVisible() const
{
    // Before the dialog is shown isVisible is false for both views. isVisibleTo tells whether the
    // grid would appear with its parent, so the answer is right at that stage too.
    return Arbol->isVisible() || !Grilla->isVisibleTo(this);
}

void TFrmContabPlanDeCuentasABM::AlternarArbolGrilla()
{
    // The grid's own flag decides the direction, so no separate state can drift from what is
    // shown. On the way back to the tree, the node of the row reached in the grid is selected.
    const bool verGrilla = !Grilla->isVisibleTo(this);
    Grilla->setVisible(verGrilla);
    Arbol->setVisible(!verGrilla);
    BtnDetalle->setText(verGrilla ? QStringLiteral("Arbol [F4]") : QStringLiteral("Detalle [F4]"));
    if (verGrilla)
        Grilla->setFocus();
    else
        SeleccionarNodoActual();
}

// Inserts the account first, with only its entity, code and parents and marked as imputable, and
// then opens it for editing so that the description can be filled in. The caller supplies a free
// code and the chain of parents.
void TFrmContabPlanDeCuentasABM::InsertarCuenta(
    const qint64 (&padres)[TRCuentaContable::MaxPadres], const QString &codigo)
{
    qint64 id = 0;
    const bool ok = EjecutarDtMod(
        { QStringLiteral("INSERT INTO ContabCuentas (Id_Entidad, Codigo, Imputable, Id_CCPadre1, "
                         "Id_CCPadre2, Id_CCPadre3, Id_CCPadre4, Id_CCPadre5, Id_CCPadre6, "
                         "Id_CCPadre7, Id_CCPadre8, Id_CCPadre9, Id_CCPadre10, Id_CCPadre11, "
                         "Id_CCPadre12, Id_CCPadre13, Id_CCPadre14)"),
            QStringLiteral("VALUES (:ent, :codigo, TRUE, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, "
                           ":p9, :p10, :p11, :p12, :p13, :p14)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("codigo")).setAsString(codigo);
            // Binds p1 to p14, so the names in the SQL and MaxPadres have to change together.
            // Levels beyond those in use by the accounting data are passed as 0.
            for (int n = 0; n < TRCuentaContable::MaxPadres; ++n)
                EnteroParam(q.paramByName(QStringLiteral("p%1").arg(n + 1)),
                    n < ContabDatos().CantidadNiveles ? padres[n] : 0);
        },
        QStringLiteral("No se pudo agregar la Cuenta"));
    if (!ok)
        return;
    TRCuentaContable c;
    // The insert does not hand back the new id, so the row is read again by its code to be able to
    // stand on it.
    if (CargarCuentaContable(TClaveCuenta::Codigo, codigo, c))
        id = c.IdCuentaContab;
    MyQPCuentas->refresh();
    Posicionar(id);
    ArmarArbol();
    // Set after the refresh and the rebuild, so the scrolls they cause still refill the controls,
    // and before HabilitarPanel, which reads it to enable saving.
    m_editando = true;
    HabilitarPanel(true);
    MostrarCuenta();
    EdtDescripcion->setFocus();
}

void TFrmContabPlanDeCuentasABM::Agregar()
{
    // An edit in progress is saved first; if that fails, nothing is added.
    if (m_editando && !Grabar())
        return;
    const int nivel = nivelDe(Arbol->currentItem());
    TRCuentaContable actual;
    const bool hay = IdActual() != 0 && CargarCuentaContable(IdActual(), actual);
    qint64 padres[TRCuentaContable::MaxPadres] = {};
    // The new account is a sibling of the current one and shares its parents: at level 3 the first
    // two are copied. The level comes from the tree node and the parents from the query row. With
    // no node selected the level is 1 and no parent is copied, which gives a root.
    for (int n = 0; n < nivel - 1 && hay; ++n)
        padres[n] = actual.IdCCPadre[n];
    QString nuevo;
    if (!ProximoCodigoLibre(hay ? actual.Codigo : QString(), nivel, nuevo))
        return;
    InsertarCuenta(padres, nuevo);
}

void TFrmContabPlanDeCuentasABM::AgregarSubCuenta()
{
    if (IdActual() == 0 || (m_editando && !Grabar()))
        return;
    const int nivel = nivelDe(Arbol->currentItem()) + 1;
    TRCuentaContable actual;
    if (!CargarCuentaContable(IdActual(), actual))
        return;
    qint64 padres[TRCuentaContable::MaxPadres] = {};
    for (int n = 0; n < TRCuentaContable::MaxPadres; ++n)
        padres[n] = actual.IdCCPadre[n];
    // The current account becomes the last link of the chain, in the first free slot. If its
    // parents are 5 and 9 and its own id is 12, the new account gets 5, 9 and 12.
    for (int n = 0; n < TRCuentaContable::MaxPadres; ++n)
        if (padres[n] == 0) {
            padres[n] = actual.IdCuentaContab;
            break;
        }
    QString nuevo;
    if (!ProximoCodigoLibre(actual.Codigo, nivel, nuevo))
        return;
    InsertarCuenta(padres, nuevo);
}

void TFrmContabPlanDeCuentasABM::Editar()
{
    if (IdActual() == 0)
        return;
    // Has to precede HabilitarPanel, or the save button would stay disabled.
    m_editando = true;
    HabilitarPanel(true);
    EdtDescripcion->setFocus();
}

bool TFrmContabPlanDeCuentasABM::Grabar()
{
    // Nothing to save counts as success, which lets Validar and the add buttons call this without
    // asking first whether an edit is open.
    if (!m_editando)
        return true;
    if (!CampoCompleto(EdtDescripcion, QStringLiteral("Debe completar descripción de la Cuenta")))
        return false;
    const qint64 id = IdActual();
    // The field's text includes the literals of the mask; the table holds the code as digits only,
    // so "1.1.02" is stored as "1102".
    const QString codigo = SoloNumeros(EdtCuenta->text());
    const bool ok = EjecutarDtMod(
        { QStringLiteral("UPDATE ContabCuentas SET Codigo = :codigo, Descripcion = :desc, "
                         "Imputable = :imputable, SaldoHabitual = :saldo, LeyendaDebe = :debe, "
                         "LeyendaHaber = :haber"),
            QStringLiteral("WHERE (Id_CuentaContab = :id)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("codigo")).setAsString(codigo);
            TextoContabParam(q.paramByName(QStringLiteral("desc")), EdtDescripcion->text(), 120);
            q.paramByName(QStringLiteral("imputable")).setAsBoolean(ChkImputable->isChecked());
            q.paramByName(QStringLiteral("saldo")).setAsString(CmbSaldoHabitual->currentText());
            TextoContabParam(q.paramByName(QStringLiteral("debe")), EdtLeyendaDebe->text(), 120);
            TextoContabParam(q.paramByName(QStringLiteral("haber")), EdtLeyendaHaber->text(), 120);
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
        },
        QStringLiteral("No se pudo grabar la Cuenta"));
    if (!ok)
        return false;
    // Cleared only once the update has succeeded, so after a failure the form remains in edit with
    // its text. It comes before the refresh so that the scrolls that follow show the stored
    // values.
    m_editando = false;
    MyQPCuentas->refresh();
    Posicionar(id);
    // The code or the description may have changed, and with them the order and the text of the
    // nodes.
    ArmarArbol();
    HabilitarPanel(true);
    MostrarCuenta();
    return true;
}

void TFrmContabPlanDeCuentasABM::Eliminar()
{
    const qint64 id = IdActual();
    if (id == 0)
        return;
    const QString descripcion = TextoCampo(*MyQPCuentas, "Descripcion");
    // Sub-accounts and entry lines would be left pointing at an account nobody can see.
    if (CantidadSubcuentas(id) > 0 || CuentaConMovimientos(id)) {
        MsjInformacion(QStringLiteral("La Cuenta : ") + descripcion
            + QStringLiteral(", posee SubCuentas o Asientos: no se puede eliminar."));
        return;
    }
    // Asked only after the checks, so nobody confirms a deletion that would then be refused.
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar la Cuenta : ") + descripcion))
        return;
    if (!MarcarEliminadoDtMod("ContabCuentas", "Id_CuentaContab", id,
            QStringLiteral("No se pudo eliminar la Cuenta")))
        return;
    // Any edit of the removed account is dropped before the refresh, so the controls can follow
    // the row that becomes current.
    m_editando = false;
    MyQPCuentas->refresh();
    ArmarArbol();
    MostrarCuenta();
}

void TFrmContabPlanDeCuentasABM::Buscar(bool porCodigo)
{
    // The separators typed in the code box are removed, because codes are stored without them.
    const QString texto = porCodigo ? SoloNumeros(TxtCta->text()) : EdtBuscaDescrip->text();
    if (porCodigo)
        AbrirConsulta(QStringLiteral("(Codigo LIKE :patron)"), PatronLikeContiene(texto));
    else
        AbrirConsulta(QStringLiteral("(Descripcion LIKE :patron)"), PatronLikeContiene(texto));
    ArmarArbol();
    // In the grid an empty result speaks for itself and the focus stays in the search box, ready
    // for another try. The tree view gives a message instead.
    if (Grilla->isVisibleTo(this)) {
        if (!MyQPCuentas->isEmpty())
            Grilla->setFocus();
        return;
    }
    if (MyQPCuentas->isEmpty()) {
        MsjInformacion(QStringLiteral("Cuenta ( ") + FormatearCodigoCuenta(ContabDatos(), texto)
            + QStringLiteral(" ) inexistente."));
        return;
    }
    // ArmarArbol restores the row it found, so the first match is made current here and its node
    // selected.
    MyQPCuentas->first();
    SeleccionarNodoActual();
}

bool TFrmContabPlanDeCuentasABM::Validar()
{
    if (ModoSeleccion && SoloImputables && !Imputable()) {
        MsjError(QStringLiteral("Debe seleccionar solo cuentas imputables."));
        return false;
    }
    // Accepting the dialog also saves an edit in progress, and a failed save keeps it open. In a
    // selection there is normally no edit, and this is simply true.
    return Grabar();
}

bool TFrmContabPlanDeCuentasABM::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTecla(ev,
               { { Qt::Key_F4, [this] { AlternarArbolGrilla(); } },
                   // Enter searches from the search boxes and takes the account from the grid.
                   { { Qt::Key_Return, Qt::Key_Enter },
                       [this] {
                           // The meaning of Enter depends on where the focus is; returning false
                           // for any other control leaves the key to the base dialog.
                           QWidget *foco = focusWidget();
                           if (foco == TxtCta || foco == EdtBuscaDescrip)
                               Buscar(foco == TxtCta);
                           else if (foco == Grilla)
                               Aceptar();
                           else
                               return false;
                           return true;
                       } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

void TFrmContabPlanDeCuentasABM::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    // AlternarArbolGrilla already asked for the focus, but in a selection that happens before the
    // window is shown, so it is requested again here.
    if (Grilla->isVisibleTo(this))
        Grilla->setFocus();
}

TModalResult MostrarPlanDeCuentas(qint64 &idCuenta)
{
    if (!AbrirContabDatos(false) || yaAbierta(idCuenta))
        return QMessageBox::Cancel;
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmContabPlanDeCuentasABM> f(PropietarioDialogo());
    f->AbrirMantenimiento(idCuenta);
    const TModalResult r = f.Ejecutar();
    // The caller's id is replaced only on Ok and while the form still exists; after a cancel it
    // keeps its value.
    if (r == QMessageBox::Ok && f.get())
        idCuenta = f->IdActual();
    return r;
}

TModalResult SeleccionarCuentaImputable(
    const QString &titulo, qint64 &idCuenta, bool soloImputables)
{
    if (!AbrirContabDatos(false) || yaAbierta(idCuenta))
        return QMessageBox::Cancel;
    // False, unlike in MostrarPlanDeCuentas, because in a selection TeclaDialogo uses Enter to
    // search and to take the account from the grid.
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmContabPlanDeCuentasABM> f(PropietarioDialogo());
    f->AbrirSeleccion(titulo, idCuenta, soloImputables);
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        idCuenta = f->IdActual();
    return r;
}
