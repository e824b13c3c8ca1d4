/*
 * Edits one project: its holders, guarantors, items, delivery data, dates and comment, plus the
 * collections, interest, discounts, refinancing and letters of its holder's account.
 * EditarProyecto sets IdCompProy and then calls CargarProyecto, which fills Proy (the project row)
 * and ProyComp (its voucher) before the form is shown. Most edits write one column through grabar
 * and then re-read the row with Refrescar, which also redraws the financing panel. The account
 * operations are chains of dialogs in which a result of 1 goes on, 3 steps back and anything else
 * leaves.
 */
#include "operations/proyectos/frmproyectosabm.h"

#include "accounts/cobrospagos.h"
#include "accounts/dialogoscobros.h"
#include "accounts/financiacion/financiacion.h"
#include "accounts/imputacionimpagos.h"
#include "accounts/saldosempresas.h"
#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresamensaje.h"
#include "companies/frmempresarpt.h"
#include "companies/frmempresasabm.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/accionesform.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/importesreglas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kznumeros.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "foundation/teclasform.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/calendario/eventoscalendario.h"
#include "operations/proyectos/cartasproyecto.h"
#include "operations/proyectos/cobrosproyecto.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/financiacionproyecto.h"
#include "operations/proyectos/frmproyectosmodelosabm.h"
#include "operations/proyectos/panelfinanciacionproyecto.h"
#include "operations/skinentidad.h"
#include "platform/db/query.h"
#include "printing/kzforms.h"
#include "session/comandosmenu.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "vouchers/anulacion.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The state given to a removed item line and, in EliminarProyecto, to the project voucher itself.
constexpr quint8 kEliminado = 22;

QTableWidget *Grilla(QWidget *padre, const char *nombre, const QStringList &titulos)
{
    QTableWidget *g = CrearGrillaLectura(titulos, padre);
    g->setObjectName(QLatin1String(nombre));
    return g;
}

// A group with its grid and its buttons below.
QGroupBox *GrupoGrilla(QWidget *padre, const QString &titulo, QTableWidget *grilla,
    const QList<QPushButton *> &botones)
{
    // The grid and buttons arrive as children of the form. Adding them to this group's layouts
    // makes Qt reparent them to the group, so disabling or hiding the group also affects them.
    auto *g = new QGroupBox(titulo, padre);
    auto *v = new QVBoxLayout(g);
    v->addWidget(grilla);
    auto *h = new QHBoxLayout;
    for (QPushButton *b : botones)
        h->addWidget(b);
    h->addStretch();
    v->addLayout(h);
    return g;
}

void Celda(QTableWidget *g, int fila, int columna, const QString &texto, qint64 id = 0)
{
    auto *item = new QTableWidgetItem(texto);
    // The record id travels in the cell's user data, out of sight, so actions can find the record
    // without parsing the text shown. A cell written without an id holds 0.
    item->setData(Qt::UserRole, id);
    g->setItem(fila, columna, item);
}

qint64 IdFila(const QTableWidget *g)
{
    // Only column 0 is read, so each row must carry its id there. With no current row, or no item
    // in that cell, the result is 0, which callers take as "nothing selected".
    const QTableWidgetItem *item = g->currentRow() < 0 ? nullptr : g->item(g->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

QString FechaCorta(TDateTime fecha)
{
    return EsFechaVacia(fecha) ? QStringLiteral("Sin Fecha")
                               : FechaAQDate(fecha).toString(QStringLiteral("dd-MM-yy"));
}

// The amount of a collection from the company (its balance shown when it has an account), asked
// again on "back"; false when cancelled.
bool PedirImporteCobro(TREmpresa &e, TImporte &importe)
{
    // The balance is read just before the dialog, so it reflects vouchers recorded earlier in the
    // same operation.
    if (e.CuentaCC)
        e.SaldoCtaCteTMP = GetSaldoEmpresa(e.IdEmpresa);
    // Starting at 3, the code for "back", makes the loop ask at least once. It asks again while
    // the answer stays 3; after that 1 means an accepted amount and any other value a
    // cancellation.
    int r = 3;
    while (r == 3)
        r = DialogosCobros().ImporteAImputar(e, importe);
    return r == 1;
}

// The company and its unpaid vouchers of the types (empty: any) as an id list; false when none.
bool ImpagosEmpresa(qint64 idEmpresa, const SetOfTipoComprobante &tipos, TREmpresa &e, QString &ids)
{
    // False covers two cases: the company could not be loaded, or the voucher search gave no
    // result. On success e holds the loaded company and ids the unpaid vouchers, which the callers
    // go on to use together.
    return CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, idEmpresa, e)
        && GetIdsComprobantes(
            qint32(e.IdEmpresa), tipos, SetOfEstadoComprobante { Estados::Impago }, 0, 0, ids);
}

} // namespace

// Creates the widgets, lays them out and connects them, without reading any project data.
// IdCompProy is not known yet at this point; CargarProyecto fills the form later.
TFrmProyectosABM::TFrmProyectosABM(QWidget *padre)
    : QDialog(padre)
    , LblEntidad(new QLabel(this))
    , LblNroProy(new QLabel(this))
    , LblVendedor(new QLabel(this))
    , EditDescripcion(new QLineEdit(this))
    , EditModelo(new QLineEdit(this))
    , BtnModelo(CrearControl<QPushButton>(this, "BtnModelo", QString::fromUtf8("...")))
    , LblFecha(new QLabel(this))
    , BtnFecha(CrearControl<QPushButton>(this, "BtnFecha", QString::fromUtf8("...")))
    , CBTipoOperacion(new QComboBox(this))
    , BtnComentario(
          CrearControl<QPushButton>(this, "BtnComentario", QString::fromUtf8("&Comentario")))
    , GridTitulares(Grilla(this, "GridTitulares", { "Codigo", "Nombre" }))
    , BtnAgregarTitular(
          CrearControl<QPushButton>(this, "BtnAgregarTitular", QString::fromUtf8("Agregar")))
    , BtnEliminaTitular(
          CrearControl<QPushButton>(this, "BtnEliminaTitular", QString::fromUtf8("&Elimina")))
    , GridGarantes(Grilla(this, "GridGarantes", { "Nombre" }))
    , BtnAgregarGarante(
          CrearControl<QPushButton>(this, "BtnAgregarGarante", QString::fromUtf8("Agregar")))
    , BtnEliminaGarante(
          CrearControl<QPushButton>(this, "BtnEliminaGarante", QString::fromUtf8("&Elimina")))
    , GridComposicion(Grilla(
          this, "GridComposicion", { "Codigo", "Descripcion", "Cantidad", "Precio", "Total" }))
    , BtnAgregarItem(
          CrearControl<QPushButton>(this, "BtnAgregarItem", QString::fromUtf8("Agregar")))
    , BtnEliminaItem(
          CrearControl<QPushButton>(this, "BtnEliminaItem", QString::fromUtf8("&Elimina")))
    , BtnEditaItem(CrearControl<QPushButton>(this, "BtnEditaItem", QString::fromUtf8("&Edita")))
    , EditLugar(new QLineEdit(this))
    , BtnLugar(CrearControl<QPushButton>(this, "BtnLugar", QString::fromUtf8("...")))
    , LblFechaEntrega(new QLabel(this))
    , BtnFechaEntrega(CrearControl<QPushButton>(this, "BtnFechaEntrega", QString::fromUtf8("...")))
    , BtnBorrarEntrega(CrearControl<QPushButton>(this, "BtnBorrarEntrega", QString::fromUtf8("X")))
    , BtnCalendario(
          CrearControl<QPushButton>(this, "BtnCalendario", QString::fromUtf8("Calendario")))
    , Financiacion(new TPanelFinanciacionProyecto(this))
    , BtnCtaCte(CrearControl<QPushButton>(this, "BtnCtaCte", QString::fromUtf8("&Cta.Cte (F8)")))
    , BtnCobrar(CrearControl<QPushButton>(this, "BtnCobrar", QString::fromUtf8("&Cobrar [F7]")))
    , BtnSalir(CrearControl<QPushButton>(this, "BtnSalir", QString::fromUtf8("&Salir")))
    , Estado(new QStatusBar(this))
{
    setObjectName(QStringLiteral("FrmProyectosABM"));
    setWindowTitle(QStringLiteral("ABM de Proyectos"));
    LblNroProy->setObjectName(QStringLiteral("LblNroProy"));
    LblVendedor->setObjectName(QStringLiteral("LblVendedor"));
    EditDescripcion->setObjectName(QStringLiteral("EditDescripcion"));
    EditDescripcion->setReadOnly(true);
    EditModelo->setObjectName(QStringLiteral("EditModelo"));
    EditModelo->setMaxLength(80);
    CBTipoOperacion->setObjectName(QStringLiteral("CBTipoOperacion"));
    EditLugar->setObjectName(QStringLiteral("EditLugar"));
    EditLugar->setReadOnly(true);
    LblFechaEntrega->setObjectName(QStringLiteral("LblFechaEntrega"));
    BtnCalendario->setToolTip(QStringLiteral("Establecer Fecha y Lugar en el calendario general"));

    auto *menu = new QMenuBar(this);
    MenuCuenta = menu->addMenu(QStringLiteral("Cuenta"));
    ActIrAbmCuenta = MenuCuenta->addAction(QStringLiteral("Ir al ABM de la Cuenta"));
    ActVerCtaCte = MenuCuenta->addAction(QStringLiteral("Ver Cuenta Corriente"));
    ActImprimirDatos = MenuCuenta->addAction(QStringLiteral("Imprimir Datos de la Cuenta"));
    ActInteresManual = MenuCuenta->addAction(QStringLiteral("Generar Interes Manual"));
    ActDescuento = MenuCuenta->addAction(QStringLiteral("Generar descuento"));
    ActCobroConvencional = MenuCuenta->addAction(QStringLiteral("Cobro Convencional"));
    MenuCartas = MenuCuenta->addMenu(QStringLiteral("Cartas"));
    // Each letter action captures its own number by value, counted in list order: the first entry
    // calls Carta(1) and the last Carta(4). Reordering or inserting titles would therefore change
    // which letter each action prints.
    int numero = 0;
    for (const char *carta :
        { "1 - CARTA CANCELACION O ULTIMA OPORTUNIDAD REF.", "2 - CARTA NOTIF.PASADOS A VERAZ",
            "3 - CARTA NOTIF.PASAR A VERAZ", "4 - CARTA RECLAMO CUOTAS ATRASADAS" })
        MenuCartas->addAction(QString::fromUtf8(carta), this, [this, n = ++numero] { Carta(n); });
    MenuProyecto = menu->addMenu(QStringLiteral("Proyecto"));
    ActEliminarProyecto = MenuProyecto->addAction(QStringLiteral("Eliminar Proyecto"));
    ActRefinanciar = MenuProyecto->addAction(QStringLiteral("Refinanciar Deuda"));
    ActParametros = MenuProyecto->addAction(QStringLiteral("Paramatros de Financiación"));

    auto *titulo = new QHBoxLayout;
    titulo->addWidget(LblEntidad, 1);
    titulo->addWidget(new QLabel(QStringLiteral("Nro.Proy"), this));
    titulo->addWidget(LblNroProy);
    titulo->addWidget(LblVendedor);
    auto *cabecera = new QGridLayout;
    cabecera->addWidget(EditDescripcion, 0, 0, 1, 4);
    cabecera->addWidget(new QLabel(QStringLiteral("Modelo"), this), 1, 0);
    cabecera->addWidget(EditModelo, 1, 1, 1, 2);
    cabecera->addWidget(BtnModelo, 1, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha :"), this), 2, 0);
    cabecera->addWidget(LblFecha, 2, 1);
    cabecera->addWidget(BtnFecha, 2, 2);
    cabecera->addWidget(new QLabel(QStringLiteral("Tipo Operación"), this), 3, 0);
    cabecera->addWidget(CBTipoOperacion, 3, 1, 1, 2);
    cabecera->addWidget(BtnComentario, 3, 3);
    PnlTitulares = GrupoGrilla(this, QStringLiteral("Otros Titulares"), GridTitulares,
        { BtnAgregarTitular, BtnEliminaTitular });
    PnlGarantes = GrupoGrilla(
        this, QStringLiteral("Garantes"), GridGarantes, { BtnAgregarGarante, BtnEliminaGarante });
    PnlComposicion = GrupoGrilla(this, QStringLiteral("Composición"), GridComposicion,
        { BtnAgregarItem, BtnEliminaItem, BtnEditaItem });
    PnlLugar = new QGroupBox(this);
    auto *lugar = new QGridLayout(PnlLugar);
    lugar->addWidget(new QLabel(QStringLiteral("Lugar de Instalación :"), PnlLugar), 0, 0);
    lugar->addWidget(EditLugar, 0, 1);
    lugar->addWidget(BtnLugar, 0, 2);
    lugar->addWidget(new QLabel(QStringLiteral("Fecha Entrega :"), PnlLugar), 1, 0);
    auto *entrega = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> {
             LblFechaEntrega, BtnFechaEntrega, BtnBorrarEntrega, BtnCalendario })
        entrega->addWidget(w);
    entrega->addStretch();
    lugar->addLayout(entrega, 1, 1, 1, 2);
    auto *titulares = new QHBoxLayout;
    titulares->addWidget(PnlTitulares);
    titulares->addWidget(PnlGarantes);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnCtaCte);
    botones->addWidget(BtnCobrar);
    botones->addWidget(BtnSalir);
    auto *izquierda = new QVBoxLayout;
    izquierda->addLayout(cabecera);
    izquierda->addLayout(titulares);
    izquierda->addWidget(PnlComposicion);
    izquierda->addWidget(PnlLugar);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda, 1);
    cuerpo->addWidget(Financiacion, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->setMenuBar(menu);
    raiz->addLayout(titulo);
    raiz->addLayout(cuerpo, 1);
    raiz->addLayout(botones);
    raiz->addWidget(Estado);

    // Holders and guarantors share the same two methods; the bool picks the grid, the slot array
    // and the column name.
    ConectarClics(this,
        { { BtnAgregarTitular, [this] { AgregarTitular(false); } },
            { BtnEliminaTitular, [this] { EliminarTitular(false); } },
            { BtnAgregarGarante, [this] { AgregarTitular(true); } },
            { BtnEliminaGarante, [this] { EliminarTitular(true); } } });
    for (QTableWidget *g : { GridTitulares, GridGarantes })
        connect(g, &QTableWidget::cellDoubleClicked, this, [g] {
            // The double click has already made the row current, so IdFila returns the company
            // clicked. An id of 0 opens nothing.
            if (const qint64 id = IdFila(g))
                MostrarDatosEmpresa(id);
        });
    ConectarClics(this,
        { { BtnAgregarItem, &TFrmProyectosABM::AgregarItem },
            { BtnEditaItem, &TFrmProyectosABM::EditarItem },
            { BtnEliminaItem, &TFrmProyectosABM::EliminarItem },
            { BtnLugar, &TFrmProyectosABM::ElegirLugar },
            { BtnFechaEntrega, &TFrmProyectosABM::CambiarFechaEntrega },
            { BtnBorrarEntrega, &TFrmProyectosABM::BorrarFechaEntrega },
            { BtnCalendario, &TFrmProyectosABM::CrearRecordatorio },
            { BtnFecha, &TFrmProyectosABM::CambiarFechaProyecto },
            { BtnComentario, &TFrmProyectosABM::EditarComentario },
            { BtnCtaCte, &TFrmProyectosABM::VerCtaCte },
            { BtnModelo, &TFrmProyectosABM::ElegirModelo },
            { BtnCobrar, &TFrmProyectosABM::cobrar }, { BtnSalir, &QDialog::accept } });
    // editingFinished fires on Enter and again when the field loses focus, so the comparison with
    // Proy.Modelo avoids writing the same name twice. Proy.Modelo changes only after a successful
    // write; after a failed one the next editingFinished tries again.
    connect(EditModelo, &QLineEdit::editingFinished, this, [this] {
        if (EditModelo->text() != Proy.Modelo
            && grabar(QStringLiteral("Modelo"), EditModelo->text()))
            Proy.Modelo = EditModelo->text();
    });
    // activated comes only from a choice by the user, so filling the list or setting its index in
    // Refrescar does not write back. The blank first entry carries an empty QVariant, which clears
    // the column.
    connect(CBTipoOperacion, &QComboBox::activated, this,
        [this] { grabar(QStringLiteral("Id_CondicionPago"), CBTipoOperacion->currentData()); });
    ConectarAcciones(this,
        { { ActIrAbmCuenta, [this] { IrAbmCuenta(); } }, { ActVerCtaCte, [this] { VerCtaCte(); } },
            { ActEliminarProyecto, [this] { EliminarProyecto(); } },
            { ActImprimirDatos, [this] { ImprimirDatosCuenta(); } },
            { ActInteresManual, [this] { InteresManual(); } },
            { ActDescuento, [this] { Descuento(); } },
            { ActCobroConvencional, [this] { CobroConvencional({}); } },
            { ActRefinanciar, [this] { Refinanciar(); } },
            { ActParametros, [this] { Financiacion->Parametros(); } } });
    // A change made in the panel reloads the project row here, and Refrescar in turn redraws the
    // panel, so both sides show the same stored data.
    connect(Financiacion, &TPanelFinanciacionProyecto::ProyectoCambiado, this,
        &TFrmProyectosABM::Refrescar);
    resize(1100, 700);
}

TFrmProyectosABM::~TFrmProyectosABM() = default;

// Writes one column of the project row and leaves Proy untouched. A caller must therefore update
// the matching field itself on success, or call Refrescar to read the row again.
bool TFrmProyectosABM::grabar(const QString &columna, const QVariant &valor)
{
    return GrabarColumnaProyecto(IdCompProy, columna, valor);
}

// Loads everything the form shows; IdCompProy must be set before the call. False means the project
// row could not be read, and EditarProyecto then does not show the form. The order matters: the
// row and voucher come first, then the lists and parameters that depend on them, and the profile
// restrictions last.
bool TFrmProyectosABM::CargarProyecto()
{
    if (OpcionSucursal("TodosLosCamposEnMayuscula"))
        EditsEnMayusculas(this);
    // The leading :: selects the free function that reads the row. Without it the name would
    // resolve to this member.
    if (!::CargarProyecto(IdCompProy, Proy))
        return false;
    CargarComprobante(qint32(IdCompProy), ProyComp);
    TREmpresa titular;
    // The company's messages are shown on opening only when the voucher has a company and the
    // first holder can be loaded.
    if (ProyComp.IdEmpresa != 0
        && CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, Proy.Titular(), titular))
        MostrarMensajesEmpresa(titular);
    LblEntidad->setText(LeyendaEntidadSucursal());
    LblNroProy->setText(ProyComp.CodigoEmpresa + QLatin1Char('\n') + ProyComp.NombreEmpresa);
    LblVendedor->setText(ProyComp.IdVendedor == 0 ? QString()
                                                  : ProyComp.CodigoVendedor + QStringLiteral(" - ")
                + GetNombreEmpresa(ProyComp.IdVendedor));
    seguirNombreTitular();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_CondicionPago, Descripcion"),
        QStringLiteral("FROM CondicionesPago WHERE (Estado = 20)"),
        QStringLiteral("ORDER BY Descripcion") });
    q->open();
    CBTipoOperacion->clear();
    // The blank entry must stay at index 0: Refrescar falls back to that index for a project
    // without a payment condition, or with one that is not in the list.
    CBTipoOperacion->addItem(QString(), QVariant());
    for (q->first(); !q->eof(); q->next())
        CBTipoOperacion->addItem(
            TextoCampo(*q, "Descripcion"), EnteroCampo(*q, "Id_CondicionPago"));
    // A project voucher without parameters gets them now.
    IdFinanParamProy = GetIdFinanciacionParamComprobante(IdCompProy);
    if (IdFinanParamProy == 0) {
        TRFinanciacionParametros p;
        // The three steps are chained: the new parameters are linked to the voucher only if they
        // were stored, and the id is read back only after the link exists. If one of them fails,
        // IdFinanParamProy stays 0.
        if (InicializarFinanciacionParam(Proy.Titular(), p, Proy.FechaAlta)
            && InsertarFinanciacionParam(p)
            && InsertarFinanciacionParamComprobante(IdCompProy, p.IdFinanciacionParam))
            IdFinanParamProy = GetIdFinanciacionParamComprobante(IdCompProy);
    }
    // Runs on each load, after the parameter id is settled, so vouchers of the project that still
    // lack parameters pick up the project's.
    VincularComprobantesFinanciacion(IdCompProy, IdFinanParamProy);
    Financiacion->Cargar(this);
    Refrescar();
    // Comes after the widgets and the panel are filled, so the restrictions apply to their final
    // state.
    aplicarPerfiles();
    return true;
}

// Keeps the project's description equal to the first holder's name, which may have changed in the
// company record since the project was last opened.
void TFrmProyectosABM::seguirNombreTitular()
{
    // The name is cut to 80 characters before the comparison, not just before the write. A
    // 90-character name would otherwise always differ from the 80 characters stored and be written
    // again on each load.
    const QString nombre = GetNombreEmpresa(Proy.Titular()).left(80);
    if (Proy.Titular() != 0 && nombre != Proy.Descripcion
        && grabar(QStringLiteral("Descripcion"), nombre))
        Proy.Descripcion = nombre;
}

// Re-reads the project row and redraws the fields, grids and panel from it. Values held only in
// Proy are overwritten, so anything to be kept must be stored before this call.
void TFrmProyectosABM::Refrescar()
{
    ::CargarProyecto(IdCompProy, Proy);
    EditDescripcion->setText(Proy.Descripcion);
    EditModelo->setText(Proy.Modelo);
    LblFecha->setText(FechaAQDate(Proy.FechaAlta).toString(QStringLiteral("dd/MM/yyyy")));
    // findData gives -1 for a condition that is not among the active ones listed, and qMax turns
    // that into 0, the blank entry. The stored id is not changed by this, since setting the index
    // does not emit activated.
    CBTipoOperacion->setCurrentIndex(qMax(0,
        CBTipoOperacion->findData(
            Proy.IdCondicionPago == 0 ? QVariant() : QVariant(qint64(Proy.IdCondicionPago)))));
    mostrarTitulares();
    mostrarComposicion();
    mostrarLugar();
    Financiacion->Refrescar();
}

void TFrmProyectosABM::mostrarTitulares()
{
    // The lambda is generic so it can take both slot arrays. Slot numbers start at 1 and array
    // indexes at 0, so slot 2 is ids[1].
    const auto llenar = [](QTableWidget *g, const auto &ids, int desde, bool conCodigo) {
        g->setRowCount(0);
        for (int n = desde; n <= kSlotsProyecto; ++n) {
            const qint64 id = ids[size_t(n - 1)];
            // Empty slots are skipped, so a row's position does not tell its slot: with slots 2
            // and 4 occupied, slot 4 appears in the second row. That is why EliminarTitular works
            // from the company id and not from the row number.
            if (id == 0)
                continue;
            const int fila = g->rowCount();
            g->insertRow(fila);
            if (conCodigo) {
                Celda(g, fila, 0, GetCodigoEmpresa(id), id);
                Celda(g, fila, 1, GetNombreEmpresa(id), id);
            } else {
                Celda(g, fila, 0, GetNombreEmpresa(id), id);
            }
        }
        if (g->rowCount() > 0)
            g->setCurrentCell(0, 0);
    };
    // Holders are listed from slot 2 because the grid is for the other holders; the first one is
    // shown in the form's heading. Guarantors start at slot 1.
    llenar(GridTitulares, Proy.IdEmp, 2, true);
    llenar(GridGarantes, Proy.IdGarante, 1, false);
}

void TFrmProyectosABM::mostrarComposicion()
{
    GridComposicion->setRowCount(0);
    // The total of each line is computed by the database as price times quantity, not stored: 3
    // units at 150 give 450. Ordering by Id_Venta keeps the lines in the same sequence after each
    // redraw.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_Venta, CodigoArticulo, DescripcionArticulo,"
                         " Cantidad, Precio, (Precio * Cantidad)AS Total"),
            QStringLiteral("FROM Ventas"), QStringLiteral("WHERE (Id_Comprobante = :comp)"),
            QStringLiteral("      AND ") + ArmaFiltroSistema(96),
            QStringLiteral("ORDER BY Id_Venta") },
        QStringLiteral("comp"), IdCompProy);
    const QString mascara = GetMascaraImporte();
    for (q->first(); !q->eof(); q->next()) {
        const int fila = GridComposicion->rowCount();
        const qint64 id = EnteroCampo(*q, "Id_Venta");
        GridComposicion->insertRow(fila);
        Celda(GridComposicion, fila, 0, TextoCampo(*q, "CodigoArticulo"), id);
        Celda(GridComposicion, fila, 1, TextoCampo(*q, "DescripcionArticulo"), id);
        Celda(GridComposicion, fila, 2, ImporteCampo(*q, "Cantidad").toString(), id);
        Celda(GridComposicion, fila, 3, FormatearNumero(mascara, ImporteCampo(*q, "Precio")), id);
        Celda(GridComposicion, fila, 4,
            FormatearNumero(mascara, ImporteCampo(*q, "Total", importes::ModoCalculo)), id);
    }
    // Selecting the first row gives the edit and delete buttons a line to act on right after a
    // redraw. In an empty grid IdFila stays at 0 and both do nothing.
    if (GridComposicion->rowCount() > 0)
        GridComposicion->setCurrentCell(0, 0);
}

QString TFrmProyectosABM::TextoLugar() const
{
    if (Proy.IdEmpLugEntrega == 0)
        return {};
    // In SQL, CONCAT gives NULL as soon as one part is NULL. Each part is therefore joined to its
    // separator first and replaced by an empty text if missing, so a place without a Localidad
    // still shows its Direccion and province.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT CONCAT(IFNULL(CONCAT(Direccion, ' '), ''),"),
            QStringLiteral("  IFNULL(CONCAT(Localidad, ' - '), ''),"),
            QStringLiteral(
                "  IFNULL(CONCAT(kztables.GetNombreProvincia(CodigoProvincia), ' - '), ''))AS "
                "LugarDeEntrega"),
            QStringLiteral("FROM Empresas_LugaresEntrega"),
            QStringLiteral("WHERE (Id_EmpLugEntrega = :lugar)") },
        QStringLiteral("lugar"), Proy.IdEmpLugEntrega);
    // A delivery place id that no longer has a row gives an empty text, the same as a project
    // without a place.
    return q->eof() ? QString() : TextoCampo(*q, "LugarDeEntrega");
}

void TFrmProyectosABM::mostrarLugar()
{
    EditLugar->setText(TextoLugar());
    LblFechaEntrega->setText(FechaCorta(Proy.FechaEntrega));
}

// Shows or enables controls according to the user's profiles. Deleting the project and printing
// letters need profile 1, while changing the project date is also open to a supervisor.
void TFrmProyectosABM::aplicarPerfiles()
{
    const bool perfil1 = TienePerfil(SetOfByte { 1 }, false);
    ActEliminarProyecto->setVisible(perfil1);
    MenuCartas->menuAction()->setVisible(perfil1);
    BtnFecha->setVisible(EsSupervisor() || perfil1);
    // Profile 50 reads everything and changes nothing of the project.
    const bool consulta = TienePerfil(SetOfByte { 50 }, false);
    for (QAction *a : { ActInteresManual, ActCobroConvencional, ActDescuento })
        a->setVisible(!consulta);
    // Disabling PnlLugar covers the place and delivery-date buttons inside it. The comment button
    // is left out because EditarComentario opens its dialog read-only for this profile.
    for (QWidget *w : std::initializer_list<QWidget *> { BtnAgregarTitular, BtnEliminaTitular,
             BtnAgregarGarante, BtnEliminaGarante, BtnAgregarItem, BtnEliminaItem, BtnEditaItem,
             PnlLugar, CBTipoOperacion, BtnModelo })
        w->setEnabled(!consulta);
    Financiacion->SoloLectura(consulta);
}

void TFrmProyectosABM::AgregarTitular(bool garante)
{
    TREmpresa e;
    if (!DialogosProyectos().ElegirEmpresa(garante ? QStringLiteral("Seleccione un Garante")
                                                   : QStringLiteral("Seleccione un Titular"),
            garante ? 'G' : 'K', e))
        return;
    // A reference, not a copy: OcuparSlot works on the array inside Proy itself. Refrescar
    // replaces it afterwards with what the database holds.
    auto &huecos = garante ? Proy.IdGarante : Proy.IdEmp;
    // Holders are placed from slot 2, so adding one never takes the first holder's place;
    // guarantors may use slot 1. A result of 0 means no slot was taken, and nothing is written.
    const int n = OcuparSlot(huecos, e.IdEmpresa, garante ? 1 : 2);
    if (n == 0)
        return;
    // The column name is built from the slot number: a holder in slot 3 goes to Id_Emp3 and a
    // guarantor in slot 1 to Id_Garante1. The slot numbers must keep matching the table's columns.
    grabar(QStringLiteral("%1%2").arg(garante ? "Id_Garante" : "Id_Emp").arg(n), e.IdEmpresa);
    Refrescar();
}

void TFrmProyectosABM::EliminarTitular(bool garante)
{
    QTableWidget *g = garante ? GridGarantes : GridTitulares;
    const qint64 id = IdFila(g);
    if (id == 0)
        return;
    if (!MsjConfirmacion((garante ? QStringLiteral("Seguro de eliminar Garante - ")
                                  : QStringLiteral("Seguro de eliminar Titular - "))
            + GetNombreEmpresa(id) + QLatin1Char('?')))
        return;
    auto &huecos = garante ? Proy.IdGarante : Proy.IdEmp;
    // The slot is found by company id, with the same starting slot used when adding. An emptied
    // slot is stored as 0, the value mostrarTitulares skips.
    const int n = LiberarSlot(huecos, id, garante ? 1 : 2);
    if (n != 0)
        grabar(QStringLiteral("%1%2").arg(garante ? "Id_Garante" : "Id_Emp").arg(n), 0);
    Refrescar();
}

// Prepares a new line from the project's voucher, lets the user complete it and inserts it.
// Cancelling the dialog leaves both the table and the grid as they were.
void TFrmProyectosABM::AgregarItem()
{
    TRCompDetalle r;
    InicializarRenglon(ProyComp, r);
    if (!DialogosProyectos().EditarRenglon(QStringLiteral("Seleccione un Ítem"), 2, r))
        return;
    QVector<TRCompDetalle> renglones { r };
    InsertarRenglon(renglones);
    mostrarComposicion();
}

void TFrmProyectosABM::EditarItem()
{
    TRCompDetalle r;
    const qint64 id = IdFila(GridComposicion);
    // The line is read again from the database by its id, so the dialog edits the stored values
    // and not the formatted texts of the grid.
    if (id == 0 || !CargarRenglon(qint32(id), r))
        return;
    if (DialogosProyectos().EditarRenglon(QStringLiteral("Seleccione un Ítem"), 2, r))
        ActualizarRenglon(r);
    mostrarComposicion();
}

void TFrmProyectosABM::EliminarItem()
{
    const qint64 id = IdFila(GridComposicion);
    if (id == 0 || !MsjConfirmacion(QStringLiteral("Seguro de eliminar item?.")))
        return;
    // The line is given the eliminated state and the grid is then read again, so what it shows
    // comes from the database and not from a row removed by hand.
    SetEstadoRenglon(qint32(id), false, kEliminado);
    mostrarComposicion();
}

void TFrmProyectosABM::ElegirLugar()
{
    // Delivery places are chosen for the first holder's company, so without a holder there is
    // nothing to choose from.
    if (Proy.Titular() == 0) {
        MsjError(QStringLiteral("Debe asignar al menos un Titular"));
        return;
    }
    TREmpresa titular;
    CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, Proy.Titular(), titular);
    // The current place goes in as the starting choice. Working on a copy keeps Proy unchanged if
    // the dialog is cancelled or the write fails.
    qint64 lugar = Proy.IdEmpLugEntrega;
    if (!DialogosProyectos().ElegirLugarEntrega(titular, lugar))
        return;
    if (grabar(QStringLiteral("Id_EmpLugEntrega"), lugar))
        Proy.IdEmpLugEntrega = lugar;
    mostrarLugar();
}

void TFrmProyectosABM::CambiarFechaEntrega()
{
    TDateTime fecha = Proy.FechaEntrega;
    if (!DialogosProyectos().PedirFecha(QStringLiteral("Nueva Fecha estimada de Entrega"), fecha))
        return;
    grabar(QStringLiteral("FechaEntrega"), FechaAQDate(fecha));
    Refrescar();
}

void TFrmProyectosABM::BorrarFechaEntrega()
{
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar la fecha de entrega actual ?")))
        return;
    // An empty QVariant stores a null date. The date is cleared before the calendar is touched.
    grabar(QStringLiteral("FechaEntrega"), QVariant());
    // Only the project's own reminder goes, never the company's other events.
    CargarEventosCalendario(false);
    DtModKzScheduler->EliminarEventosComprobante(IdCompProy);
    Refrescar();
}

void TFrmProyectosABM::CrearRecordatorio()
{
    // The reminder takes its day from the delivery date, so that date must exist first.
    if (EsFechaVacia(Proy.FechaEntrega)) {
        MsjError(QStringLiteral("Primero debe establecer una fecha de entrega."));
        return;
    }
    if (!MsjConfirmacion(QStringLiteral("Desea crear un recordatorio en el calendario ?")))
        return;
    // The calendar is loaded only if it is not there yet, because the lines below use
    // DtModKzScheduler directly.
    if (!DtModKzScheduler)
        CargarEventosCalendario(false);
    // Earlier events of this project voucher are removed before the new one is inserted, so
    // repeating the action moves the reminder instead of adding a second one.
    DtModKzScheduler->EliminarEventosComprobante(IdCompProy);
    TREventoCalendario e;
    e.Location = TextoLugar().left(100);
    // floor drops any time of day and leaves midnight, to which 8:00 is added. The event starts
    // and ends at 8:00 and its reminder is set 15 minutes earlier, at 7:45.
    e.Start = std::floor(Proy.FechaEntrega) + CodificarHora(8, 0, 0);
    e.Finish = e.Start;
    e.ReminderMinutes = 15;
    e.ReminderDate = SumarMinutos(-15, e.Start);
    e.Caption = (GetCodigoEmpresa(Proy.Titular()) + QStringLiteral(" - ")
        + GetNombreEmpresa(Proy.Titular()))
                    .left(100);
    e.IdEmpresa = Proy.Titular();
    e.IdComp = IdCompProy;
    DtModKzScheduler->EventoPublicoTMP = true;
    DtModKzScheduler->InsertarEvento(e);
}

void TFrmProyectosABM::CambiarFechaProyecto()
{
    TDateTime fecha = Proy.FechaAlta;
    if (!DialogosProyectos().PedirFecha(QStringLiteral("Nueva fecha del Proyecto"), fecha))
        return;
    // The voucher's date follows the project's only when the project's was stored, so a failed
    // write does not leave the two apart.
    if (grabar(QStringLiteral("FechaAlta"), FechaAQDate(fecha)))
        SetFechaComprobante(qint32(IdCompProy), fecha);
    Refrescar();
}

void TFrmProyectosABM::EditarComentario()
{
    QString texto = Proy.Comentario;
    const bool soloLectura = TienePerfil(SetOfByte { 50 }, false);
    // The read-only profile can open and read the comment, but the method leaves here even if the
    // dialog is accepted, so nothing is stored.
    if (!DialogosProyectos().EditarComentario(
            QStringLiteral("Comentario del Proyecto"), soloLectura, texto)
        || soloLectura)
        return;
    if (grabar(QStringLiteral("Comentario"), texto))
        Proy.Comentario = texto;
}

void TFrmProyectosABM::IrAbmCuenta()
{
    if (Proy.Titular() == 0)
        return;
    MostrarDatosEmpresa(Proy.Titular());
    // The holder's name may have been edited in the company form just closed, so the description
    // is brought up to date before the redraw.
    seguirNombreTitular();
    Refrescar();
}

void TFrmProyectosABM::VerCtaCte()
{
    TREmpresa titular;
    if (CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, Proy.Titular(), titular))
        ServiciosExternosEmpresas().MostrarCtaCteEmpresa(titular);
}

void TFrmProyectosABM::EliminarProyecto()
{
    if (!MsjConfirmacion(
            QStringLiteral("Seguro de eliminar el ") + Proy.Descripcion + QStringLiteral(" ?")))
        return;
    // The form closes only if the voucher was really eliminated; if the operation is refused it
    // stays open on the same project.
    if (AnularEliminarComprobante(qint32(IdCompProy), true, true, kEliminado))
        accept();
}

void TFrmProyectosABM::keyPressEvent(QKeyEvent *ev)
{
    // Escape is taken here and accepts, like the exit button, instead of reaching QDialog, which
    // would reject. Keys not in the list go on to the base class.
    if (!AtenderTecla(ev,
            { { Qt::Key_F7, [this] { cobrar(); } }, { Qt::Key_F8, [this] { VerCtaCte(); } },
                { Qt::Key_Escape, [this] { accept(); } } }))
        QDialog::keyPressEvent(ev);
}

void TFrmProyectosABM::cobrar()
{
    // A second click while the collection runs does nothing.
    if (m_cobrando)
        return;
    m_cobrando = true;
    TREmpresa titular;
    if (ProyComp.IdEmpresa != 0
        && CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, Proy.Titular(), titular))
        MostrarMensajesEmpresa(titular);
    // Works on the first holder's whole account, not just on the vouchers of this project.
    CobrarConSimulacionDeIntereses(Proy.Titular());
    m_cobrando = false;
}

void TFrmProyectosABM::refrescarCuenta()
{
    // Without a project id there is no project row to read again, so an account operation run on
    // its own skips the redraw.
    if (IdCompProy != 0)
        Refrescar();
}

// Collects from a company after adding interest up to a chosen date. The debt is projected and
// shown first; once confirmed, the interest is recorded as real vouchers, so that it can be
// collected together with the rest. Going back from the choice of vouchers starts again from the
// date, with the interest of the previous round removed and worked out anew.
void TFrmProyectosABM::CobrarConSimulacionDeIntereses(qint64 idEmpresa)
{
    TDialogosProyectos &d = DialogosProyectos();
    // Whatever way the operation ends, the interest it recorded and nobody paid goes again.
    struct TLimpieza
    {
        // The id is copied into the guard, whose destructor runs at each return below, including
        // those before any interest was recorded.
        qint64 id;
        ~TLimpieza()
        {
            // Also while an error unwinds: the clean-up's own failure must not end the program.
            try {
                EliminarInteresesNoCobrados(id);
            } catch (...) { }
        }
    } limpieza { idEmpresa };
    for (;;) {
        TDateTime al = std::floor(GetFechaHoraServidor());
        if (!d.PedirFecha(QStringLiteral("Generar Cobro al"), al))
            return;
        // The date is cut to midnight again because the dialog may return it with a time of day,
        // and the projection and the interest must use the same day.
        al = std::floor(al);
        TREmpresa e;
        if (!CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, idEmpresa, e))
            return;
        // What a collection cut short left behind would otherwise hold back the new interest.
        EliminarInteresesNoCobrados(idEmpresa);
        TProyeccionDeuda proyeccion;
        if (!ArmarProyeccionDeuda(idEmpresa, al, proyeccion))
            return;
        if (!d.MostrarProyeccion(QStringLiteral("Proyección de deuda de \"") + e.Codigo
                    + QStringLiteral("\" con Intereses al : ") + FechaATexto(true, al),
                proyeccion.Filas))
            return;
        // This profile may look at the projected debt but stops here, before the interest is
        // recorded.
        if (TienePerfil(SetOfByte { 50 }, false)) {
            MsjInformacion(QStringLiteral("El Usuario \"") + UsuarioActual.Nombre
                + QStringLiteral("\" no posee el perfil para realizar esta operación."));
            return;
        }
        if (!MsjConfirmacion(
                QStringLiteral("Generar Intereses y proseguir con la Operación de Cobro?")))
            return;
        // From this point there are stored vouchers. Leaving at any later step relies on the guard
        // above to take out the unpaid interest.
        if (!RegistrarInteresesCobro(proyeccion, al))
            return;
        TImporte importe;
        if (!PedirImporteCobro(e, importe))
            return;
        auto lista = std::make_unique<TAComprobantesImpagos>();
        // A separate variable goes through the following steps, so the amount the user typed stays
        // intact in importe.
        TImporte aImputar = importe;
        int r = ImputarComprobantesImpagos(TOCCobro, false, *lista, e, aImputar);
        if (r == 3)
            continue;
        if (r != 1)
            return;
        // Back shows the composition again over the same vouchers: removing the interest here
        // would leave the list naming a deleted voucher.
        do
            r = MostrarCobrosPagosConformacion(TOCCobro, TOIMenu, *lista, aImputar, e, al);
        while (r == 3 && HayComprobantesImpagosCargados(*lista));
        if (r == 1)
            refrescarCuenta();
        return;
    }
}

// Collects from the first holder without adding interest. There are two nested loops: the inner
// one repeats the choice of vouchers for the same amount, and the outer one asks the amount again.
// The suggested amount is what the amount dialog starts from in each outer round.
void TFrmProyectosABM::CobroConvencional(const TImporte &sugerido)
{
    for (;;) {
        TREmpresa e;
        if (!CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, Proy.Titular(), e))
            return;
        TImporte importe = sugerido;
        if (!PedirImporteCobro(e, importe))
            return;
        for (;;) {
            auto lista = std::make_unique<TAComprobantesImpagos>();
            // Each round starts with an empty list and the full amount typed, so what was assigned
            // in the previous round does not carry over.
            TImporte aImputar = importe;
            int r = ImputarComprobantesImpagos(TOCCobro, false, *lista, e, aImputar);
            if (r == 3)
                break;
            if (r != 1)
                return;
            r = MostrarCobrosPagosConformacion(TOCCobro, TOIMenu, *lista, aImputar, e, 0);
            // Back from the composition returns to the choice of vouchers while the list has some
            // loaded; with an empty list it returns to the amount, through the break below.
            if (r == 3 && HayComprobantesImpagosCargados(*lista))
                continue;
            if (r == 3)
                break;
            if (r == 1)
                refrescarCuenta();
            return;
        }
    }
}

void TFrmProyectosABM::InteresManual()
{
    TDialogosProyectos &d = DialogosProyectos();
    TREmpresa e;
    QString ids;
    if (!ImpagosEmpresa(Proy.Titular(), {}, e, ids)) {
        MsjInformacion(QStringLiteral("No se encuentran Comprobantes Impagos"));
        return;
    }
    // The list goes in with the unpaid vouchers found and comes back with the user's choice.
    // Accepting with nothing chosen ends the operation like a cancellation.
    if (!d.SeleccionarComprobantes(QStringLiteral("Comprobantes Impagos de ") + e.Nombre, ids)
        || ids.isEmpty())
        return;
    // The total balance of the chosen vouchers is only the starting value; the user may type
    // another base in the loop below.
    TImporte base = GetSumaSaldoComprobantes(ids);
    TDateTime fecha = std::floor(GetFechaHoraServidor());
    if (!d.PedirFecha(QStringLiteral("Fecha del Interes"), fecha))
        return;
    TImporte interes;
    for (;;) {
        if (!d.PedirImporte(QStringLiteral("Importe que sufrirá Interes"), base)
            || !d.PedirImporte(QStringLiteral("Importe de Interes sobre ")
                    + FormatearNumero(QStringLiteral("0.00"), base),
                interes))
            return;
        // Interest equal to the base is accepted, more is not: on a base of 1000, 1000 passes and
        // 1200 shows the error. Both amounts are then asked again, starting from the values last
        // typed.
        if (interes <= base)
            break;
        MsjError(QStringLiteral("El interes no puede ser mayor al importe."));
    }
    TRComprobante nuevo;
    if (!GrabarInteresManual(e, ids, std::floor(fecha), base, interes, nuevo))
        return;
    refrescarCuenta();
    if (MsjConfirmacion(GetNombreAbrevYNroComprobante(nuevo.IdComprobante)
            + QStringLiteral(", creado correctamente.\nProcede al cobro convencional?")))
        CobroConvencional(base + interes);
}

void TFrmProyectosABM::Descuento()
{
    TDialogosProyectos &d = DialogosProyectos();
    TREmpresa e;
    QString ids;
    if (!ImpagosEmpresa(Proy.Titular(), {}, e, ids)) {
        MsjInformacion(QStringLiteral("No se encuentran Comprobantes Impagos para aplicar "
                                      "descuentos."));
        return;
    }
    TImporte importe;
    if (!d.PedirImporte(QStringLiteral("Importe a descontar"), importe))
        return;
    QString elegido;
    for (;;) {
        // Each attempt starts again from the complete list, so a wrong choice does not shrink what
        // can be chosen next.
        elegido = ids;
        if (!d.SeleccionarComprobantes(
                QStringLiteral("Seleccione el comprobante que sufrirá el Descuento"), elegido))
            return;
        // The empty case is tested apart because splitting an empty string gives one empty piece,
        // which would count as one voucher. "12,15" gives 2 and is refused.
        const qsizetype n = elegido.isEmpty() ? 0 : elegido.split(u',').size();
        if (n == 1)
            break;
        MsjError(n == 0 ? QStringLiteral("Debe Seleccionar un comprobante")
                        : QStringLiteral("Debe seleccionar un solo comprobante"));
    }
    TRComprobante nuevo;
    // The loop above guarantees a single id here, so the text converts directly to a number.
    if (!GrabarDescuento(e, elegido.toInt(), importe, nuevo))
        return;
    refrescarCuenta();
    MsjInformacion(QStringLiteral("Descuento aplicado correctamente."));
}

// Replaces chosen unpaid vouchers with one refinanced debt. Three nested loops let the user step
// back: cancelling the projection returns to the simulation, cancelling the simulation returns to
// the choice of vouchers, and cancelling that choice leaves. Nothing is stored until both
// confirmations are accepted.
void TFrmProyectosABM::Refinanciar()
{
    if (!TienePerfil(SetOfByte { 1 }, true))
        return;
    TDialogosProyectos &d = DialogosProyectos();
    TREmpresa e;
    QString ids;
    if (!ImpagosEmpresa(Proy.Titular(), TiposDeudaRefinanciable(), e, ids))
        return;
    const qint32 ultCobro = GetUltIdComprobanteEmpresaXFecha(
        SetOfTipoComprobante { TipoCmp::Cobro }, qint32(e.IdEmpresa));
    // Interest counts from the company's last collection, or from the project's date when it has
    // none.
    const TDateTime ultima = ultCobro != 0 ? GetFechaComprobante(ultCobro) : Proy.FechaAlta;
    const QString mascara = GetMascaraImporte();
    for (;;) {
        QString elegidos = ids;
        if (!d.SeleccionarComprobantes(
                QStringLiteral("Comprobantes Impagos de ") + e.Nombre, elegidos)
            || elegidos.isEmpty())
            return;
        const TImporte deuda = GetSumaSaldoComprobantes(elegidos);
        for (bool simular = true; simular;) {
            // The parameters are built anew in each round, so values changed in an earlier
            // simulation are dropped. Date, application and amount are then set over the defaults,
            // with the chosen debt as the amount.
            TRFinanciacionParametros p;
            const TDateTime hoy = std::floor(GetFechaHoraServidor());
            if (!InicializarFinanciacionParam(e.IdEmpresa, p, hoy)) {
                MsjError(QStringLiteral("La entidad no tiene condiciones de financiación."));
                return;
            }
            p.Fecha = hoy;
            p.Aplicacion = kAplicacionMensual;
            p.Importe = deuda;
            if (!d.SimularFinanciacion(p)) {
                simular = false;
                continue;
            }
            TImporte total = deuda;
            // The interest starts at the end of the month of that last date, so a collection on 10
            // March counts from 31 March up to the simulated date.
            const TCalculoInteres c
                = CalcularInteres(p, UltimoDiaDelMes(ultima), p.Fecha, deuda, 0);
            // Without a valid calculation the total stays at the plain debt. Otherwise a debt of
            // 1000 with 80 of interest is refinanced as 1080.
            if (c.Valido)
                total += c.Interes;
            const TFilaProyeccion fila { 0, TipoCmp::Financiacion, e.IdEmpresa, p.Fecha,
                QStringLiteral("Simulado"),
                QStringLiteral("Refinanciación a ") + FechaATexto(true, p.Fecha), total };
            const QString texto = QStringLiteral("Seguro de Refinanciar una dueda total de ")
                + FormatearNumero(mascara, total);
            for (;;) {
                if (!d.MostrarProyeccion(
                        QStringLiteral("Proyección de Cuenta Corriente Refinanciada al ")
                            + FechaATexto(true, p.Fecha),
                        { fila }))
                    break;
                // The second question, with its warning, appears only after a yes to the first. A
                // no to either shows the same projection again.
                if (!MsjConfirmacion(texto)
                    || !MsjConfirmacion(QStringLiteral("Esta operación es Irreversible, ") + texto))
                    continue;
                TProgresoTrabajo progreso;
                TRComprobante nuevo;
                if (GrabarRefinanciacion(e, elegidos, p, total, &progreso, nuevo))
                    refrescarCuenta();
                // The method ends after the attempt whether it was recorded or not; only a
                // successful one redraws the form.
                return;
            }
        }
    }
}

// Prints letters 1 to 3 from two dates and an amount; letter 4 has its own path because it is
// built from chosen vouchers.
void TFrmProyectosABM::Carta(int n)
{
    if (n == 4) {
        cartaCuotas();
        return;
    }
    static const char *const kPreguntas[3][3] = {
        { "Fecha del Aviso", "Fecha de PLAZO", "Importe Oferta Cancelacion" },
        { "Fecha de la Notificacion", "Fecha del Proceso", "Importe de la Notificacion" },
        { "Fecha de la Notificacion", "Fecha del Proceso", "Importe de la Notificacion" },
    };
    // Letter n uses row n - 1, so letter 1 reads the first row. The table has three rows, so n
    // must be from 1 to 3 here.
    const auto &q = kPreguntas[n - 1];
    TDialogosProyectos &d = DialogosProyectos();
    // The form is opened before the questions, so the user is not asked for data when it cannot be
    // opened.
    if (!AbrirFormularioCarta(n))
        return;
    TDateTime fecha = Ahora(), vence = Ahora();
    // The holder's account balance is only a proposal; the letter carries the amount the user
    // leaves in the dialog.
    TImporte importe = GetSaldoEmpresa(Proy.Titular());
    if (!d.PedirFecha(QString::fromUtf8(q[0]), fecha)
        || !d.PedirFecha(QString::fromUtf8(q[1]), vence)
        || !d.PedirImporte(QString::fromUtf8(q[2]), importe))
        return;
    ImprimirCartasProyecto(
        Proy, n, RegistroCarta(Proy.Titular(), Proy.Titular(), fecha, vence, importe, {}));
}

void TFrmProyectosABM::cartaCuotas()
{
    TDialogosProyectos &d = DialogosProyectos();
    // The answer widens the search from instalments alone to instalments, advances and expenses.
    const SetOfTipoComprobante tipos = MsjConfirmacion(QStringLiteral("Tiene Gastos ?"))
        ? SetOfTipoComprobante { TipoCmp::Cuota, TipoCmp::Anticipo, TipoCmp::Gasto }
        : SetOfTipoComprobante { TipoCmp::Cuota };
    TREmpresa e;
    QString ids;
    if (!ImpagosEmpresa(Proy.Titular(), tipos, e, ids)) {
        MsjInformacion(QStringLiteral("No se encuentran Cuotas Impagas"));
        return;
    }
    if (!d.SeleccionarComprobantes(QStringLiteral("Seleccione Cuotas Impagas "), ids)
        || ids.isEmpty())
        return;
    // Summed after the selection, so it covers only the vouchers chosen and not each one found.
    const TImporte saldo = GetSumaSaldoComprobantes(ids);
    TDateTime fecha = std::floor(GetFechaHoraServidor()), proceso = fecha;
    if (!d.PedirFecha(QStringLiteral("Fecha de la Notificacion"), fecha)
        || !d.PedirFecha(QStringLiteral("Fecha del Proceso"), proceso))
        return;
    TImporte interes;
    // Builds the concept text from the chosen vouchers and the process date, and also provides the
    // interest used in the next line. The process date must therefore be asked first.
    QString concepto = ConceptoCuotasAtrasadas(ids, proceso, interes);
    // The proposed amount is balance plus interest, for example 1000 and 50 give 1050. The user
    // can still change it and the concept before printing.
    TImporte importe = saldo + interes;
    if (!d.PedirImporte(QStringLiteral("Importe de la Notificacion"), importe)
        || !d.PedirTexto(QStringLiteral("Indique el Concepto de deuda"), concepto)
        || !AbrirFormularioCarta(4))
        return;
    ImprimirCartasProyecto(
        Proy, 4, RegistroCarta(Proy.Titular(), Proy.Titular(), fecha, proceso, importe, concepto));
}

void TFrmProyectosABM::ImprimirDatosCuenta()
{
    if (Proy.Titular() != 0)
        ImprimirDatosEmpresaProyecto(
            Proy.Titular(), LineasDatosCuentaProyecto(Proy.IdEmpLugEntrega), false);
}

void TFrmProyectosABM::ElegirModelo()
{
    qint32 id = Proy.IdProyMod;
    // The dialog starts on the project's current model. An accepted dialog without a model (id 0)
    // changes nothing.
    if (!DialogosProyectos().ElegirModelo(id) || id == 0)
        return;
    const QString modelo = NombreModeloProyecto(id);
    // An id without a name is dropped here, so the update never stores a blank name with it.
    if (modelo.isEmpty())
        return;
    // Name and id together: the project never names one model and points at another.
    EjecutarDtMod(
        { QStringLiteral("UPDATE Proyectos SET Modelo = :modelo, Id_ProyMod = :id"),
            QStringLiteral("WHERE (Id_Comp = :comp)") },
        [&](platform::Query &q) {
            // Cut to 80 characters, the same limit EditModelo sets for typed names.
            q.paramByName(QStringLiteral("modelo")).setAsString(modelo.left(80));
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
            q.paramByName(QStringLiteral("comp")).setAsInteger(IdCompProy);
        },
        QStringLiteral("No se pudo grabar el modelo del proyecto"));
    Refrescar();
}

// Opens the form on one project and returns when it is closed. The id must be assigned before
// CargarProyecto, which reads everything through it; if loading fails the form is never shown.
void EditarProyecto(qint64 idComp)
{
    // The guard is a local object, so its effect lasts while the form is open and ends when this
    // function returns.
    TEnterComoTabGuard enter(true);
    auto *f = new TFrmProyectosABM(PropietarioDialogo());
    AplicarSkinEntidad(f);
    AplicarPermisos(f);
    f->IdCompProy = idComp;
    if (f->CargarProyecto())
        f->exec();
    // The form has an owner that would otherwise keep it until the owner itself is destroyed, so
    // it is deleted here after each use, shown or not.
    delete f;
}
