/*
 * Searches the companies by one field at a time and returns the one picked, or the ids of several.
 * MostrarEmpresas and SeleccionarEmpresas both go through ejecutarMuestra, which sets the public
 * fields, has ConfigurarFormulario apply them, runs the dialog and on OK calls back to collect the
 * result while the form still exists. Buscar is the centre: the edits, the filters, the change of
 * class and the quick creation all end in it, and it rebuilds the SQL from EmpSQL, SoCEmp, IdZona
 * and IdVendedor. Those members must therefore be set before it is called.
 */
#include "companies/frmempresasmuestra.h"

#include "companies/dtmodempresas.h"
#include "companies/dtmodempresas_detalle.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmempresasaltarapida.h"
#include "companies/frmempresascodigo.h"
#include "companies/frmzonasabm.h"
#include "foundation/appmsg.h"
#include "foundation/camposvisibles.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmlinea.h"
#include "foundation/kzstring.h"
#include "foundation/muestrabusqueda.h"
#include "foundation/tablaedits.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Allows one browser at a time. A QPointer turns null when the dialog is destroyed, so the early
// return after a cancelled class choice needs no reset.
QPointer<TFrmEmpresasMuestra> g_abierto;

// "%text%" for LIKE, with the pattern's own characters taken literally (escape character "!").
QString patronContiene(const QString &texto)
{
    // Typing 50% gives the pattern %50!%%, which finds the text "50%" itself. An empty text gives
    // %%, which matches any value that is not NULL, so searching with an empty box lists the
    // companies the other filters let through.
    return u'%' + LiteralLike(texto) + u'%';
}

} // namespace

TFrmEmpresasMuestra::TFrmEmpresasMuestra(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Muestra Empresas"), false)
{
    setObjectName(QStringLiteral("FrmEmpresasMuestra"));
    MyQMuestraEmpresas = CrearConsultaLectura(this, "MyQMuestraEmpresas");
    auto *raiz = new QVBoxLayout(this);

    auto *busqueda = new QWidget(this);
    CrearEdits(busqueda,
        { { EdtBuscaCodigo, "EdtBuscaCodigo", 10 }, { EdtBuscaNombre, "EdtBuscaNombre", 60 },
            { EdtBuscaCuit, "EdtBuscaCuit", 20 }, { EdtBuscaLoc, "EdtBuscaLoc", 60 },
            { EdtBuscaProv, "EdtBuscaProv", 20 }, { EdtBuscaDir, "EdtBuscaDir", 60 } });
    DisponerFilas(busqueda,
        { { "Código :", EdtBuscaCodigo }, { "Nombre :", EdtBuscaNombre },
            { "CUIT/ DNI:", EdtBuscaCuit }, { "Localidad :", EdtBuscaLoc },
            { "Provincia :", EdtBuscaProv }, { "Dirección :", EdtBuscaDir } },
        3)
        ->setContentsMargins(0, 0, 0, 0);
    // The form watches the edits so that eventFilter sees Enter before they do and can run the
    // search of that edit.
    for (QLineEdit *e :
        { EdtBuscaCodigo, EdtBuscaNombre, EdtBuscaCuit, EdtBuscaLoc, EdtBuscaProv, EdtBuscaDir })
        e->installEventFilter(this);
    raiz->addWidget(busqueda);

    GrpBoxMuestraEmp = CrearControl<QGroupBox>(this, "GrpBoxMuestraEmp");
    auto *grupo = new QVBoxLayout(GrpBoxMuestraEmp);
    cxGridEmpresas = CrearControl<platform::DataGrid>(GrpBoxMuestraEmp, "cxGridEmpresas");
    cxGridEmpresas->setEditable(false);
    cxGridEmpresas->installEventFilter(this);
    grupo->addWidget(cxGridEmpresas);
    cxChkBxSelAll = CrearControl<QCheckBox>(
        GrpBoxMuestraEmp, "cxChkBxSelAll", QStringLiteral("Seleccionar todos"));
    cxChkBxSelAll->setVisible(false);
    grupo->addWidget(cxChkBxSelAll);
    raiz->addWidget(GrpBoxMuestraEmp, 1);

    auto *botones = new QHBoxLayout;
    JvXPBtnXZona = CrearBoton(this, "JvXPBtnXZona", QStringLiteral("Filtrar por Zonas"));
    JvXPBtnFiltVend = CrearBoton(this, "JvXPBtnFiltVend", QStringLiteral("Filtra por Vendedor"));
    BtnClase = CrearBoton(this, "BtnClase", QStringLiteral("Ca&mbiar Clase [F8]"));
    cxBtnAltaRapida = CrearBoton(this, "cxBtnAltaRapida", QStringLiteral("Alta Rápida[F10]"));
    for (QPushButton *b : { JvXPBtnXZona, JvXPBtnFiltVend, BtnClase, cxBtnAltaRapida })
        botones->addWidget(b);
    botones->addStretch(1);
    raiz->addLayout(botones);

    auto *estado = new QHBoxLayout;
    StatusPanel0 = new QLabel(
        QStringLiteral(" F3: Busca por Código | F4: Busca por descripción | F5: ABM de la Empresa"),
        this);
    StatusPanel1
        = CrearControl<QLabel>(this, "StatusPanel1", QStringLiteral("Empresas Mostradas : 0"));
    estado->addWidget(StatusPanel0, 1);
    estado->addWidget(StatusPanel1);
    raiz->addLayout(FilaBotones());
    raiz->addLayout(estado);
    // Stays off until a search returns rows; ActualizarAceptar decides from then on.
    BtnAceptar->setEnabled(false);

    ConectarClics(this,
        { { JvXPBtnXZona, &TFrmEmpresasMuestra::FiltrarPorZona },
            { JvXPBtnFiltVend, &TFrmEmpresasMuestra::FiltrarPorVendedor },
            { BtnClase, &TFrmEmpresasMuestra::CambiarClase },
            { cxBtnAltaRapida, &TFrmEmpresasMuestra::AltaRapida } });
    connect(cxGridEmpresas, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    ConectarSeleccionarTodo(cxChkBxSelAll, cxGridEmpresas);
    resize(820, 560);
}

TFrmEmpresasMuestra::~TFrmEmpresasMuestra() = default;

// Call it after EmpOrdX, SoCEmp, PuedeCambiarClase and MultiSel are set and before the first
// search, since it turns them into control states and supplies the base SQL.
void TFrmEmpresasMuestra::ConfigurarFormulario()
{
    JvXPBtnXZona->setVisible(true);
    AplicarPermisos(this);
    // Set after the permissions are applied, so the caller's flag has the last word on this
    // button. CambiarClase relies on the enabled state as well.
    BtnClase->setEnabled(PuedeCambiarClase);
    // The carriage returns are separators: Buscar splits the text on them and appends its clauses.
    // The text has to end at the FROM with the alias E, because the conditions added later use
    // that alias and begin with WHERE.
    EmpSQL = QStringLiteral("SELECT E.Id_Empresa, E.Codigo, E.Nombre, E.Cuit, E.Telefono,\r"
                            "       E.Contacto, E.Clase, E.Direccion, E.Localidad, E.Provincia,\r"
                            "       CodigoVendedor AS Vendedor,\r"
                            "       FechaUltimaOper,\r"
                            "       GetNombreAbrDivisa(E.Divisa)AS DivisaAbrev\r"
                            "FROM EMPRESAS AS E");
    IdZona = 0;
    IdVendedor = 0;
    cxChkBxSelAll->setVisible(MultiSel);
    cxGridEmpresas->setSelectionMode(
        MultiSel ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    ActualizarTitulo();
}

// Adds the zone and the seller just when their ids are not 0. With a zone set and no seller, the
// title shows the class and the zone.
void TFrmEmpresasMuestra::ActualizarTitulo()
{
    QString titulo = QStringLiteral("Clase de Empresa : ") + GetNombreClaseEmpresa(SoCEmp);
    if (IdZona != 0)
        titulo += QStringLiteral(" | Zona: (") + GetCodigoZona(IdZona) + QStringLiteral(") - ")
            + GetNombreZona(IdZona);
    if (IdVendedor != 0)
        titulo += QStringLiteral(" | del Vendedor : ") + GetCodigoNombreEmpresa(IdVendedor);
    GrpBoxMuestraEmp->setTitle(titulo);
}

void TFrmEmpresasMuestra::ActualizarAceptar()
{
    BtnAceptar->setEnabled(MyQMuestraEmpresas->isActive() && !MyQMuestraEmpresas->isEmpty());
}

// Runs a search on the text of this one edit; what stands in the others is not combined with it.
// Code and name also set the sort order and clear each other, while the remaining edits keep the
// order last used. A control that is none of these returns before the open query is touched.
void TFrmEmpresasMuestra::Buscar(QLineEdit *edit)
{
    QString columna;
    if (edit == EdtBuscaCodigo) {
        EmpOrdX = EmpOrdXCodigo;
        EdtBuscaNombre->clear();
        columna = QStringLiteral("(E.Codigo LIKE :patron ESCAPE '!')");
    } else if (edit == EdtBuscaNombre) {
        EmpOrdX = EmpOrdXNombre;
        EdtBuscaCodigo->clear();
        // The parameter appears twice but has one name, so the single binding below serves both
        // the name and the trade name.
        columna = QStringLiteral("((E.Nombre LIKE :patron ESCAPE '!')OR(E.NombreFantasia LIKE "
                                 ":patron ESCAPE '!'))");
    } else if (edit == EdtBuscaCuit) {
        columna = QStringLiteral("(kztables.GetSoloNumerosStr(E.Cuit) LIKE :patron ESCAPE '!')");
    } else if (edit == EdtBuscaLoc) {
        columna = QStringLiteral("(E.Localidad LIKE :patron ESCAPE '!')");
    } else if (edit == EdtBuscaProv) {
        // The province may be stored as text or as a code, so the pattern is tried against the
        // text and against the name looked up from the code.
        columna = QStringLiteral("((E.Provincia LIKE :patron ESCAPE '!')OR"
                                 "(kztables.GetNombreProvincia(E.CodigoProvincia) LIKE :patron "
                                 "ESCAPE '!'))");
    } else if (edit == EdtBuscaDir) {
        columna = QStringLiteral("(E.Direccion LIKE :patron ESCAPE '!')");
    } else {
        return;
    }
    QStringList sql = EmpSQL.split(u'\r');
    sql << QStringLiteral("WHERE ") + columna;
    // When the set admits every class the condition is left out instead of listing them.
    if (!AdmiteTodasLasClases(SoCEmp))
        sql << QStringLiteral("AND(Clase IN (") + empresasdetalle::listaClases(SoCEmp)
                + QStringLiteral("))");
    // The zone and seller placeholders are added under the same tests that bind them further down.
    // Change both places together, or a parameter is left without a value or without a
    // placeholder.
    if (IdZona != 0)
        sql << QStringLiteral("AND(EmpresaEsDeZona(E.Id_Empresa, :zona))");
    if (IdVendedor != 0)
        sql << QStringLiteral("AND(E.Id_Vendedor = :vendedor)");
    sql << QStringLiteral(" AND ") + empresasdetalle::filtroUsuario(0x33, QStringLiteral("E"));
    if (EmpOrdX == EmpOrdXCodigo)
        sql << QStringLiteral("ORDER BY CompletarCodigo(Codigo)");
    else if (EmpOrdX == EmpOrdXNombre)
        sql << QStringLiteral("ORDER BY Nombre");
    MyQMuestraEmpresas->close();
    MyQMuestraEmpresas->setSql(sql);
    // Compares digits with digits: the SQL strips the stored CUIT and this strips the typed one,
    // so 20-123 and 20123 find the same companies. A text without digits becomes empty and matches
    // like an empty box.
    const QString texto = edit == EdtBuscaCuit ? SoloNumeros(edit->text()) : edit->text();
    MyQMuestraEmpresas->paramByName(QStringLiteral("patron")).setAsString(patronContiene(texto));
    if (IdZona != 0)
        MyQMuestraEmpresas->paramByName(QStringLiteral("zona")).setAsInteger(IdZona);
    if (IdVendedor != 0)
        MyQMuestraEmpresas->paramByName(QStringLiteral("vendedor")).setAsInteger(IdVendedor);
    MyQMuestraEmpresas->open();
    // Done on the first search alone. The query object stays the same for later searches, and
    // connecting again each time would make ActualizarAceptar run once more per search.
    if (!cxGridEmpresas->dataset()) {
        cxGridEmpresas->setDataset(MyQMuestraEmpresas);
        connect(MyQMuestraEmpresas, &platform::Dataset::afterScroll, this,
            &TFrmEmpresasMuestra::ActualizarAceptar);
    }
    const std::pair<const char *, const char *> visibles[]
        = { { "Codigo", "Código" }, { "Nombre", "Razón Social" }, { "Cuit", "Cuit" },
              { "Telefono", "Telefono" }, { "Clase", "Clase" } };
    // The other fields are hidden, not removed: IdActual and IdsSeleccionados still read
    // Id_Empresa from the query. The model is refreshed afterwards so that the grid takes up the
    // new visibility.
    MostrarSoloCampos(*MyQMuestraEmpresas, visibles);
    cxGridEmpresas->datasetModel()->refreshColumns();
    const int nombre = cxGridEmpresas->datasetModel()->columnOf(QStringLiteral("Nombre"));
    if (nombre >= 0)
        cxGridEmpresas->horizontalHeader()->setSectionResizeMode(nombre, QHeaderView::Stretch);
    StatusPanel1->setText(
        QStringLiteral("Empresas mostradas : %1").arg(MyQMuestraEmpresas->recordCount()));
    ActualizarAceptar();
    ActualizarTitulo();
    // With rows found the focus moves to the grid, where the next Enter accepts. With none it
    // stays where it was, so the text can be corrected at once.
    if (!MyQMuestraEmpresas->isEmpty())
        cxGridEmpresas->setFocus();
}

// The zone is stored before the search because Buscar reads it. The search uses whatever is in the
// code box, and empties the name box. Any answer but Ok drops the zone from later searches.
void TFrmEmpresasMuestra::FiltrarPorZona()
{
    qint32 zona = 0;
    if (MostrarZonas(false, zona) == QMessageBox::Ok) {
        IdZona = zona;
        Buscar(EdtBuscaCodigo);
    } else {
        IdZona = 0;
    }
    ActualizarTitulo();
}

// Offers class V companies and keeps the id of the one chosen as the seller. The search then goes
// by name, so the list is sorted by name and the code box is emptied.
void TFrmEmpresasMuestra::FiltrarPorVendedor()
{
    TREmpresa vendedor;
    if (IngresarCodigoEmpresa(QStringLiteral("Seleccion un Vendedor"), vendedor, true,
            ClasesEmpresa(QStringLiteral("V")))
        == QMessageBox::Ok) {
        IdVendedor = vendedor.IdEmpresa;
        Buscar(EdtBuscaNombre);
    } else {
        IdVendedor = 0;
    }
    ActualizarTitulo();
}

void TFrmEmpresasMuestra::CambiarClase()
{
    // F8 calls this directly, without going through the button, so the enabled state has to be
    // tested here too.
    if (!BtnClase->isEnabled())
        return;
    if (SeleccionarClaseEmpresa(SoCEmp) == QMessageBox::Ok)
        Buscar(EdtBuscaCodigo);
    ActualizarTitulo();
}

void TFrmEmpresasMuestra::AltaRapida()
{
    if (!TienePermiso(13, true))
        return;
    // A new company needs one class, so the user chooses first when the set admits them all. The
    // choice is written into SoCEmp and therefore also narrows the searches that follow.
    if (AdmiteTodasLasClases(SoCEmp) && SeleccionarClaseEmpresa(SoCEmp) != QMessageBox::Ok)
        return;
    ActualizarTitulo();
    TREmpresa e;
    if (MostrarAltaRapidaEmpresa(
            {}, QChar::fromLatin1(char(PrimerElementoConjuntoDef(SoCEmp, 'C'))), e)
        != QMessageBox::Ok)
        return;
    // Finds the new company by its code. The pattern matches anywhere in the code, so a new 12 is
    // listed along with an existing 112.
    EdtBuscaCodigo->setText(e.Codigo);
    Buscar(EdtBuscaCodigo);
}

// Gives 0 when no search has been made or the list is empty, which callers treat as no company.
qint64 TFrmEmpresasMuestra::IdActual() const
{
    if (!MyQMuestraEmpresas->isActive() || MyQMuestraEmpresas->isEmpty())
        return 0;
    return MyQMuestraEmpresas->fieldByName(QStringLiteral("Id_Empresa")).asInteger();
}

QString TFrmEmpresasMuestra::IdsSeleccionados() const
{
    QStringList ids;
    if (!cxGridEmpresas->selectionModel() || !MyQMuestraEmpresas->isActive())
        return {};
    // The position is taken from the query's fields and not from the grid's columns, because the
    // id is a hidden field. The row numbers of the selection are used directly as record
    // positions.
    const int col = MyQMuestraEmpresas->fieldByName(QStringLiteral("Id_Empresa")).index();
    for (const QModelIndex &i : cxGridEmpresas->selectionModel()->selectedRows())
        ids << MyQMuestraEmpresas->valueAt(i.row(), col).toString();
    return ids.join(u',');
}

bool TFrmEmpresasMuestra::TeclaDialogo(QKeyEvent *ev)
{
    // Returns the handler for F3 or F4. The flag is captured by value since the handler runs after
    // this outer call has ended and its parameter is gone.
    const auto buscarPor = [this](bool codigo) {
        return [this, codigo] {
            QString texto;
            if (PedirLinea(codigo ? QStringLiteral("Buscar empresa por código")
                                  : QStringLiteral("Buscar empresa por nombre"),
                    texto, false)
                == QMessageBox::Ok) {
                QLineEdit *e = codigo ? EdtBuscaCodigo : EdtBuscaNombre;
                e->setText(texto);
                Buscar(e);
            }
        };
    };
    // A key handled by the table ends the expression there, and the base class sees just the
    // remaining ones.
    return AtenderTecla(ev,
               { { Qt::Key_F2,
                     [this] {
                         // Accepts even with an empty list: the caller then gets a cleared record.
                         BtnAceptar->setEnabled(true);
                         Aceptar();
                     } },
                   { Qt::Key_F3, buscarPor(true) }, { Qt::Key_F4, buscarPor(false) },
                   { Qt::Key_F8, [this] { CambiarClase(); } },
                   { Qt::Key_F10, [this] { AltaRapida(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

// Enter in the grid accepts and Enter in an edit searches. Returning true stops the key there, so
// it cannot also act on the dialog, for example by pressing its default button.
bool TFrmEmpresasMuestra::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (obj == cxGridEmpresas) {
                Aceptar();
                return true;
            }
            if (auto *e = qobject_cast<QLineEdit *>(obj)) {
                Buscar(e);
                return true;
            }
        }
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

namespace {

// The common path of both public functions. It returns 0 when the browser was not shown, and
// otherwise the dialog's result; alAceptar runs just for Ok, so the caller's output is left alone
// in the other cases.
int ejecutarMuestra(const QString &caption, TEmpresasOrdenadasX orden, bool puedeCambiarClase,
    SetOfClasesEmpresas clases, bool multiSel,
    const std::function<void(TFrmEmpresasMuestra &)> &alAceptar)
{
    if (g_abierto) {
        MsjInformacion(
            QStringLiteral("El formulario Muestra de Empresas, ya se encuentra abierto"));
        return 0;
    }
    // Enter must arrive as Enter for eventFilter to search or accept, so its use as Tab is
    // switched off while this object lives.
    TEnterComoTabGuard enterComoTab(false);
    TDialogoTemporal<TFrmEmpresasMuestra> f(multiSel ? nullptr : PropietarioDialogo());
    g_abierto = f.get();
    f->EmpOrdX = orden;
    f->SoCEmp = clases;
    f->PuedeCambiarClase = puedeCambiarClase;
    f->MultiSel = multiSel;
    if (!caption.isEmpty())
        f->setWindowTitle(caption);
    // The class is asked for when the caller allows changing it and the set does not hold exactly
    // one element. A set of one goes straight to the browser, as does any set when changing is not
    // allowed.
    if (puedeCambiarClase && CantidadElementosConjunto(f->SoCEmp) != 1
        && SeleccionarClaseEmpresa(f->SoCEmp) != QMessageBox::Ok)
        return 0;
    f->ConfigurarFormulario();
    if (orden == EmpOrdXCodigo)
        f->EdtBuscaCodigo->setFocus();
    else
        f->EdtBuscaNombre->setFocus();
    const TModalResult r = f.Ejecutar();
    // The form is checked again because it may have been destroyed while the dialog ran, and the
    // callback reads its query.
    if (r == QMessageBox::Ok && f.get())
        alAceptar(*f.get());
    return r;
}

} // namespace

int MostrarEmpresas(const QString &caption, TEmpresasOrdenadasX orden, bool puedeCambiarClase,
    SetOfClasesEmpresas clases, TREmpresa &e)
{
    return ejecutarMuestra(
        caption, orden, puedeCambiarClase, clases, false, [&e](TFrmEmpresasMuestra &f) {
            // Cleared first so that accepting an empty list with F2 hands back a blank record
            // instead of the caller's old one.
            LimpiarRegistroEmpresa(e);
            if (f.IdActual() != 0)
                CargarEmpresa(EmpOrdXId, f.IdActual(), e);
        });
}

int SeleccionarEmpresas(const QString &caption, TEmpresasOrdenadasX orden, bool puedeCambiarClase,
    SetOfClasesEmpresas clases, QString &ids)
{
    // Accepting with no row selected gives an empty string, so an Ok alone does not mean that ids
    // were chosen.
    return ejecutarMuestra(caption, orden, puedeCambiarClase, clases, true,
        [&ids](TFrmEmpresasMuestra &f) { ids = f.IdsSeleccionados(); });
}
