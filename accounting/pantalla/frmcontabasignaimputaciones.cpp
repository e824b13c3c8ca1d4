/*
 * Edits which ledger accounts belong to each accounting imputation, arranged in a tree of groups
 * and types. Choosing a type runs ElegirTipo, which sets m_tipo and m_grupo and loads that type's
 * rows into MyQImputaciones; the actions depend on those three. Assigning, clearing and deleting
 * all end in Actualizar, which writes one column for a list of ids and then reloads the grid. The
 * dialogs that pick companies, articles and accounts are reached through Selectores.
 * MostrarAsignaImputaciones prepares the data and the tree before the form runs.
 */
#include "accounting/pantalla/frmcontabasignaimputaciones.h"

#include "accounting/imputaciones.h"
#include "accounting/pantalla/columnasgrilla.h"
#include "accounting/pantalla/frmcontabdlgtipocta.h"
#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "articles/pantalla/articulosporrubros.h"
#include "articles/pantalla/formsarticulos.h"
#include "companies/empresa.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Just the type nodes carry these two values; a group node has neither, and code tells the two
// apart by whether the node has a parent.
constexpr int kRolTipo = Qt::UserRole;
constexpr int kRolGrupo = Qt::UserRole + 1;

// Links an account field of ContabImputacion with the two aliases that ElegirTipo gives its code
// and description in the SELECT. The double-click handler goes the other way, from the alias of
// the clicked column back to the field to update.
struct TColumnaCuenta
{
    const char *Campo;
    const char *Codigo; // the column of its code
    const char *Descripcion; // and of its description
};
constexpr TColumnaCuenta kCuenta1 { "Id_CuentaContab1", "CodCuenta1", "DescCuenta1" };
constexpr TColumnaCuenta kCuenta2 { "Id_CuentaContab2", "CodCuenta2", "DescCuenta2" };
constexpr TColumnaCuenta kApertura { "Id_CuentaContabAper", "CodCuentaAper", "DescCuentaAper" };

// The account columns a type shows, with their captions (code, description).
struct TColumnaVisible
{
    TColumnaCuenta Cuenta;
    const char *TituloCodigo;
    const char *TituloDescripcion; // nullptr: the code only
};

// Decides for a type which account columns the grid shows and, with that, which cells answer a
// double click. Type 42, for example, shows Cuenta, Desc.Cuenta, Cuenta Rechazos, Desc.Cta para
// Rechazos and Cta.Apertura after the code and description of the imputation. An unlisted type,
// including the 0 of no choice, gets no account columns. A new type has to be added here before
// its accounts can be seen.
QList<TColumnaVisible> columnasDeTipo(int tipo)
{
    switch (tipo) {
    case 1:
    case 20:
    case 21:
        return { { kCuenta1, "Cuenta", "Desc.Cuenta" } };
    case 2:
    case 3:
        return { { kCuenta1, "Cta.Compras", "Desc.Cta para Compras" },
            { kCuenta2, "Cta.Ventas", "Desc.Cta para Ventas" } };
    case 4:
    case 30:
    case 31:
    case 40:
    case 41:
    case 43:
        return { { kCuenta1, "Cuenta", "Desc.Cuenta" }, { kApertura, "Cta.Apertura", nullptr } };
    case 22:
    case 44:
    case 45:
        return { { kCuenta1, "Cta.Compras", "Desc.Cta para Compras" },
            { kCuenta2, "Cta.Ventas", "Desc.Cta para Ventas" },
            { kApertura, "Cta.Apertura", nullptr } };
    case 42:
        return { { kCuenta1, "Cuenta", "Desc.Cuenta" },
            { kCuenta2, "Cuenta Rechazos", "Desc.Cta para Rechazos" },
            { kApertura, "Cta.Apertura", nullptr } };
    default:
        return {};
    }
}

// Wraps the dialogs as functions with a plain result, so the methods of the form do not depend on
// the dialogs themselves. Empresas and Cuenta reduce the answer to true on Ok.
TSelectoresImputacion selectoresReales()
{
    TSelectoresImputacion s;
    s.Empresas = [](const QString &clases, QString &ids) {
        return SeleccionarEmpresas(QStringLiteral("Empresas"), TEmpresasOrdenadasX::EmpOrdXNombre,
                   false, ClasesEmpresa(clases), ids)
            == QMessageBox::Ok;
    };
    s.Articulos = SeleccionarArticulosPorRubros;
    s.Cuenta = [](const QString &titulo, qint64 &idCuenta) {
        return SeleccionarCuentaImputable(titulo, idCuenta, true) == QMessageBox::Ok;
    };
    s.TipoCuenta = [](const QString &titulo) { return SeleccionarTipoCuenta(titulo); };
    return s;
}

} // namespace

// Builds the controls and connections but reads no data; the tree stays empty until ArmarArbol is
// called.
TFrmContabAsignaImputaciones::TFrmContabAsignaImputaciones(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Editor de Imputaciones y Relaciónes Contables"), false,
        QStringLiteral("Salir"))
    , Selectores(selectoresReales())
{
    setObjectName(QStringLiteral("FrmContabAsignaImputaciones"));
    MyQImputaciones = CrearConsultaLectura(this, "MyQImputaciones");
    auto *raiz = new QVBoxLayout(this);
    auto *centro = new QHBoxLayout;
    Arbol = CrearControl<QTreeWidget>(this, "Arbol");
    Arbol->setHeaderLabel(QStringLiteral("Grupo / Tipos de Imputaciones Contables"));
    Arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    centro->addWidget(Arbol, 1);

    GrpImputaciones = CrearGrupo(this, QStringLiteral("Imputaciones"), "GrpImputaciones");
    Grilla = CrearControl<platform::DataGrid>(GrpImputaciones, "Grilla");
    Grilla->setEditable(false);
    Grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GrpImputaciones->layout()->addWidget(Grilla);
    ChkSeleccionarTodos = CrearControl<QCheckBox>(
        GrpImputaciones, "ChkSeleccionarTodos", QStringLiteral("Seleccionar todos"));
    GrpImputaciones->layout()->addWidget(ChkSeleccionarTodos);
    centro->addWidget(GrpImputaciones, 3);

    auto *relaciones = new QVBoxLayout;
    BtnRelacionar = CrearBoton(this, "BtnRelacionar", QStringLiteral("Relacionar"));
    BtnQuitarRelacion = CrearBoton(this, "BtnQuitarRelacion", QStringLiteral("Quitar Relación"));
    for (QPushButton *b : { BtnRelacionar, BtnQuitarRelacion }) {
        b->setToolTip(QStringLiteral("Estaablecer relacion con una cuenta"));
        relaciones->addWidget(b);
    }
    relaciones->addStretch();
    centro->addLayout(relaciones);
    raiz->addLayout(centro, 1);

    auto *abajo = CrearFilaBotones(this,
        { { BtnAgregar, "BtnAgregar", QStringLiteral("&Agregar Imputación") },
            { BtnEliminar, "BtnEliminar", QStringLiteral("&Eliminar Imputación") } });
    raiz->addLayout(abajo);
    raiz->addLayout(FilaBotones());
    BtnCancelar->setVisible(false);

    connect(Arbol, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // A click on a group is ignored, since a group has no type to load.
        if (item && item->parent())
            ElegirTipo(item->data(0, kRolTipo).toInt());
    });
    ConectarClics(this,
        { { BtnAgregar, &TFrmContabAsignaImputaciones::Agregar },
            { BtnEliminar, &TFrmContabAsignaImputaciones::Eliminar },
            { BtnRelacionar, &TFrmContabAsignaImputaciones::Relacionar },
            { BtnQuitarRelacion, &TFrmContabAsignaImputaciones::QuitarRelacion } });
    // The box acts at the moment it is toggled and does not follow later changes in the selection.
    // The focus returns to the grid, where the selection is used.
    connect(ChkSeleccionarTodos, &QCheckBox::toggled, this, [this](bool todos) {
        if (todos)
            Grilla->selectAll();
        else
            Grilla->clearSelection();
        Grilla->setFocus();
    });
    // Turns the clicked column into a field name and looks for it among the account codes of the
    // current type. A match opens the account picker for that cell's field; the description
    // columns do not react.
    connect(Grilla, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        const int campo = Grilla->fieldIndex(i.column());
        if (campo < 0 || !MyQImputaciones->isActive())
            return;
        // The name is held in its own string because RelacionarCelda can close and reopen the
        // query while the loop below is still comparing.
        const QString nombre = MyQImputaciones->field(campo).name();
        for (const TColumnaVisible &c : columnasDeTipo(m_tipo))
            if (nombre == QLatin1String(c.Cuenta.Codigo))
                RelacionarCelda(QLatin1String(c.Cuenta.Campo));
    });
    resize(900, 560);
}

// Reads the groups and, for each one, its types with a second query. Rows whose Estado is 22 are
// left out at both levels, and a hidden group takes its types with it because they are reached
// through it.
void TFrmContabAsignaImputaciones::ArmarArbol()
{
    Arbol->clear();
    auto grupos = LeerDtMod({ QStringLiteral("SELECT * "),
        QStringLiteral("FROM ContabGruposImputacion"), QStringLiteral("WHERE NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_GrupoImputacionContab") });
    for (grupos->first(); !grupos->eof(); grupos->next()) {
        const qint64 grupo = EnteroCampo(*grupos, "Id_GrupoImputacionContab");
        auto *raiz = new QTreeWidgetItem(QStringList { TextoCampo(*grupos, "Descripcion") });
        Arbol->addTopLevelItem(raiz);
        auto tipos = LeerDtMod({ QStringLiteral("SELECT * FROM ContabTiposImputacion"),
                                   QStringLiteral("WHERE (Id_GrupoImputacionContab = :grupo)"),
                                   QStringLiteral("      AND NOT(Estado = 22)"),
                                   QStringLiteral("ORDER BY Id_TipoImputContab") },
            QStringLiteral("grupo"), grupo);
        for (tipos->first(); !tipos->eof(); tipos->next()) {
            auto *hijo = new QTreeWidgetItem(QStringList { TextoCampo(*tipos, "Descripcion") });
            hijo->setData(0, kRolTipo, EnteroCampo(*tipos, "Id_TipoImputContab"));
            // The type keeps the id of its group, so that ElegirTipo can recover m_grupo from the
            // type alone; Agregar needs both for new rows.
            hijo->setData(0, kRolGrupo, grupo);
            raiz->addChild(hijo);
        }
    }
    Arbol->expandAll();
}

// Makes a type the current one and reloads the grid. The group and the caption come from the tree,
// so the tree must be filled first; a type not found there leaves m_grupo at 0. Refrescar calls it
// again with the same type to reread the rows.
void TFrmContabAsignaImputaciones::ElegirTipo(int tipo)
{
    m_tipo = tipo;
    m_grupo = 0;
    QString descripcion;
    // The parent test comes first because a group node has no type value, which would read as 0.
    for (QTreeWidgetItemIterator it(Arbol); *it; ++it)
        if ((*it)->parent() && (*it)->data(0, kRolTipo).toInt() == tipo) {
            m_grupo = (*it)->data(0, kRolGrupo).toInt();
            descripcion = (*it)->text(0);
        }
    GrpImputaciones->setTitle(QStringLiteral("Imputaciones relacionadas a ") + descripcion);
    QStringList cuentas;
    // Codes and descriptions of the three account fields are selected for any type; columnasDeTipo
    // later decides which are shown. In the template %1 appears twice, so the first turn gives
    // GetCodigoCuentaContab(Id_CuentaContab1) AS CodCuenta1 and
    // GetDescripcionCuentaContab(Id_CuentaContab1) AS DescCuenta1.
    for (const TColumnaCuenta &c : { kCuenta1, kCuenta2, kApertura })
        cuentas << QStringLiteral("GetCodigoCuentaContab(%1) AS %2, "
                                  "GetDescripcionCuentaContab(%1) AS %3")
                       .arg(QLatin1String(c.Campo), QLatin1String(c.Codigo),
                           QLatin1String(c.Descripcion));
    MyQImputaciones->close();
    MyQImputaciones->setSql({ QStringLiteral("SELECT *, ") + cuentas.join(QStringLiteral(", ")),
        QStringLiteral("FROM ContabImputacion"),
        QStringLiteral("WHERE (Id_TipoImputContab = :tipo)"),
        QStringLiteral("      AND") + ArmaFiltroSistema(0x21),
        QStringLiteral("ORDER BY Id_ImputacionContab") });
    MyQImputaciones->paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
    MyQImputaciones->open();
    QList<QPair<QString, QString>> columnas { { QStringLiteral("Codigo"),
                                                  QStringLiteral("Codigo") },
        { QStringLiteral("Descripcion"), QStringLiteral("Descripcion") } };
    for (const TColumnaVisible &c : columnasDeTipo(tipo)) {
        columnas.append({ QLatin1String(c.Cuenta.Codigo), QString::fromUtf8(c.TituloCodigo) });
        // A null caption means that the account shows its code without a description column.
        if (c.TituloDescripcion)
            columnas.append(
                { QLatin1String(c.Cuenta.Descripcion), QString::fromUtf8(c.TituloDescripcion) });
    }
    MostrarColumnasGrilla(Grilla, MyQImputaciones, columnas);
}

// Reloads the rows and returns to the same position, which has to be read before ElegirTipo closes
// the query. When fewer rows remain the last one is taken: position 8 with 5 rows left becomes 5.
// Position is not identity, so after a deletion another imputation may stand there.
void TFrmContabAsignaImputaciones::Refrescar()
{
    const int fila = MyQImputaciones->recNo();
    ElegirTipo(m_tipo);
    if (!MyQImputaciones->isEmpty())
        MyQImputaciones->setRecNo(qMin(fila, MyQImputaciones->recordCount()));
}

QString TFrmContabAsignaImputaciones::IdsSeleccionados() const
{
    return ::IdsSeleccionados(Grilla, MyQImputaciones, QStringLiteral("Id_ImputacionContab"));
}

// Adds imputations to the current type, which decides where they come from: companies for 20, 21
// and 31, articles for 22, and one fixed row for 30. Other types add nothing. For companies and
// articles one INSERT ... SELECT copies code and name from the source table, so a choice of
// several ids is stored by a single statement.
void TFrmContabAsignaImputaciones::Agregar()
{
    if (m_tipo == 0)
        return;
    QString ids;
    QString origen;
    if (m_tipo == 20 || m_tipo == 21 || m_tipo == 31) {
        if (!Selectores.Empresas(m_tipo == 31 ? QStringLiteral("B") : QStringLiteral("*"), ids))
            return;
        // The selected values must keep the order of the column list in the INSERT below. Group
        // and type are bound as parameters, while %1 receives the ids: "12,15" gives IN(12,15).
        origen = QStringLiteral("  SELECT Id_Entidad, :grupo, :tipo, E.Id_Empresa, Codigo, Nombre"
                                "  FROM Empresas AS E"
                                "  WHERE (E.Id_Empresa IN(%1));");
    } else if (m_tipo == 22) {
        if (!Selectores.Articulos(ids))
            return;
        origen = QStringLiteral("  SELECT Id_Entidad, :grupo, :tipo, A.Id_Articulo, Codigo, "
                                "Descripcion"
                                "  FROM Articulos AS A"
                                "  WHERE (A.Id_Articulo IN(%1));");
    } else if (m_tipo == 30) {
        // Type 30 opens no picker, so it inserts and refreshes here and does not reach the shared
        // INSERT.
        InsertarImputacionContab(m_grupo, m_tipo, 0, QStringLiteral("CAJ"), QStringLiteral("CAJAS"),
            CuentaImputacion1, 0);
        Refrescar();
        return;
    } else {
        return;
    }
    // The pickers give digits and commas; anything else is not written into the text.
    if (!EsListaIdsValida(ids))
        return;
    EjecutarDtMod(
        { QStringLiteral("INSERT INTO ContabImputacion(Id_Entidad, "
                         "Id_GrupoImputacionContab, Id_TipoImputContab, Id_Objeto, "
                         "Codigo, Descripcion)"),
            origen.arg(ids) },
        [this](platform::Query &q) {
            q.paramByName(QStringLiteral("grupo")).setAsInteger(m_grupo);
            q.paramByName(QStringLiteral("tipo")).setAsInteger(m_tipo);
        },
        QStringLiteral("No se pudo agregar la Imputación"));
    Refrescar();
}

// Deletion is a mark: Actualizar writes 22 in Estado for the selected ids and the rows remain in
// the table. Nothing happens when the current row has 0 in Id_Objeto.
void TFrmContabAsignaImputaciones::Eliminar()
{
    if (!MyQImputaciones->isActive() || MyQImputaciones->isEmpty()
        || EnteroCampo(*MyQImputaciones, "Id_Objeto") == 0)
        return;
    const QString ids = IdsSeleccionados();
    if (ids.isEmpty())
        return;
    // A comma means that several ids are selected, and then the question names none of them; with
    // a single id it shows the description of the current row.
    const QString cual
        = ids.contains(u',') ? QString() : TextoCampo(*MyQImputaciones, "Descripcion");
    if (!MsjConfirmacion(
            QStringLiteral("Seguro de eliminar la/s Imputación/es ") + cual + QStringLiteral(" ?")))
        return;
    Actualizar(QStringLiteral("Estado"), ids, 22);
}

// Asks for a kind of account and translates the answer into the field that holds it. An answer
// outside the table gives an empty name, which is reported as cancelled, so callers must test
// cancelado before using the column.
QString TFrmContabAsignaImputaciones::ColumnaPorTipoCuenta(const QString &titulo, bool &cancelado)
{
    const QString columna = TextoSegunTabla(Selectores.TipoCuenta(titulo),
        { { TipoCuentaApertura, "Id_CuentaContabAper" }, { TipoCuentaVenta, "Id_CuentaContab2" },
            { TipoCuentaCompra, "Id_CuentaContab1" } },
        "");
    cancelado = columna.isEmpty();
    return columna;
}

// idCuenta goes in as the suggestion and comes out as the choice. The suggestion is the account
// the current row already has in that column or, failing that, the last one used: with 0 in the
// row and 57 in LstIdCtaSel the picker receives 57. False means that nothing was chosen and the
// value must not be stored.
bool TFrmContabAsignaImputaciones::ElegirCuenta(const QString &columna, qint64 &idCuenta)
{
    idCuenta = MyQImputaciones->isEmpty() ? 0 : EnteroCampo(*MyQImputaciones, columna);
    if (idCuenta == 0)
        idCuenta = LstIdCtaSel;
    const QString desc
        = MyQImputaciones->isEmpty() ? QString() : TextoCampo(*MyQImputaciones, "Descripcion");
    return Selectores.Cuenta(QStringLiteral("Seleccione una Cuenta para ") + desc, idCuenta);
}

// The single point of writing for existing rows; idCuenta is an account, or the state value when
// the column is Estado. With Id_CuentaContab2 and "12,15" it sets that field in both rows. The
// column name becomes part of the SQL text and cannot be bound, so callers must pass fixed field
// names and not text from the user.
void TFrmContabAsignaImputaciones::Actualizar(
    const QString &columna, const QString &ids, qint64 idCuenta)
{
    if (!EsListaIdsValida(ids))
        return;
    // The column comes from this form's own list; the ids are digits and commas.
    EjecutarDtMod(
        { QStringLiteral("UPDATE ContabImputacion"),
            QStringLiteral("  SET %1:= :valor").arg(columna),
            QStringLiteral("WHERE (Id_ImputacionContab IN(%1));").arg(ids) },
        [&](platform::Query &q) { EnteroParam(q.paramByName(QStringLiteral("valor")), idCuenta); },
        QStringLiteral("No se pudo grabar la Imputación"));
    Refrescar();
    // The account is remembered from the current row after the reload, to be suggested for the
    // next row that has none. Estado is excluded because its value is not an account.
    if (columna != QLatin1String("Estado") && !MyQImputaciones->isEmpty())
        LstIdCtaSel = EnteroCampo(*MyQImputaciones, columna);
}

// Assigns one account to the selected rows. Types 2 and 22 first ask which account is meant; the
// others write Id_CuentaContab1, and their remaining accounts are set by a double click on the
// code cell. The suggested account comes from the current row, but the chosen one is written to
// the whole selection, and an empty selection writes nothing.
void TFrmContabAsignaImputaciones::Relacionar()
{
    if (!MyQImputaciones->isActive() || MyQImputaciones->isEmpty())
        return;
    QString columna = QStringLiteral("Id_CuentaContab1");
    if (m_tipo == 2 || m_tipo == 22) {
        bool cancelado = false;
        columna = ColumnaPorTipoCuenta(QStringLiteral("Saleccione un tipo de cuenta"), cancelado);
        if (cancelado)
            return;
    }
    qint64 id = 0;
    if (!ElegirCuenta(columna, id))
        return;
    const QString ids = IdsSeleccionados();
    if (!ids.isEmpty())
        Actualizar(columna, ids, id);
}

// Clears the relation by writing account 0 through the same update that assigns one; the
// imputation itself stays. Type 22 asks which of its accounts to clear, and the confirmation comes
// last, once the column is known.
void TFrmContabAsignaImputaciones::QuitarRelacion()
{
    const QString ids = IdsSeleccionados();
    if (ids.isEmpty())
        return;
    QString columna = QStringLiteral("Id_CuentaContab1");
    if (m_tipo == 22) {
        bool cancelado = false;
        columna = ColumnaPorTipoCuenta(
            QStringLiteral("Saleccione un tipo de cuenta para los conceptos a Eliminar"),
            cancelado);
        if (cancelado)
            return;
    }
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar la relacion ?")))
        return;
    Actualizar(columna, ids, 0);
}

// Unlike Relacionar, it changes just the current row, even when more rows are selected. The column
// is already settled by the cell that was clicked, so no kind of account is asked for.
void TFrmContabAsignaImputaciones::RelacionarCelda(const QString &columna)
{
    if (!MyQImputaciones->isActive() || MyQImputaciones->isEmpty())
        return;
    qint64 id = 0;
    if (!ElegirCuenta(columna, id))
        return;
    Actualizar(columna, QString::number(EnteroCampo(*MyQImputaciones, "Id_ImputacionContab")), id);
}

// The order counts: GenerarImputacionesModelo runs before the tree is read, and the tree is filled
// before the form opens, since the constructor leaves it empty. LstIdCtaSel starts at 0, so no
// account is suggested for an unassigned row until one has been used in this session of the form.
void MostrarAsignaImputaciones()
{
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmContabAsignaImputaciones> f(PropietarioDialogo());
    GenerarImputacionesModelo();
    f->LstIdCtaSel = 0;
    f->ArmarArbol();
    f.Ejecutar();
}
