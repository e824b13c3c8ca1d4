/*
 * Lists the projects in a dialog, searches them by code, name or document, and leads to the
 * project editor. The listing goes through Abrir, which builds the SQL, opens the query and resets
 * the columns; Buscar, Ver and Nuevo all end by calling it. The event filter turns Enter into a
 * search when an edit has the focus, and into opening the project when the grid has it.
 * MostrarProyectos creates the dialog, runs it modally and translates its result.
 */
#include "operations/proyectos/frmproyectosmuestra.h"

#include "articles/pantalla/formsarticulos.h"
#include "companies/empresa.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "operations/proyectos/cartasproyecto.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/frmproyectosmodelosabm.h"
#include "operations/proyectos/proyectos.h"
#include "operations/skinentidad.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "session/permisos.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"
#include "vouchers/registroscomprobantes.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFrmProyectosMuestra::TFrmProyectosMuestra(QWidget *padre)
    : QDialog(padre)
    , MyQMuestraProyectos(CrearConsultaDtMod(this, "MyQMuestraProyectos"))
    , DBGrid(CrearGrillaDatos(this, "DBGrid"))
    , LblEntidad(CrearControl<QLabel>(this, "LblEntidad"))
    , EditCodigo(CrearControl<QLineEdit>(this, "EditCodigo"))
    , EditNombre(CrearControl<QLineEdit>(this, "EditNombre"))
    , EditDocumento(CrearControl<QLineEdit>(this, "EditDocumento"))
    , RGBuscarPor(new QButtonGroup(this))
    , BtnVer(new QPushButton(QStringLiteral("&Ver"), this))
    , BtnNuevo(new QPushButton(QStringLiteral("&Nuevo"), this))
    , BtnSalir(new QPushButton(QStringLiteral("Salir"), this))
    , Menu(new QMenuBar(this))
    , Estado(new QStatusBar(this))
{
    setObjectName(QStringLiteral("FrmProyectosMuestra"));
    ActVencimientos = Menu->addMenu(QStringLiteral("Reportes"))
                          ->addAction(QStringLiteral("Vencimientos"), this,
                              [] { ImprimirVencimientosProyectos(); });
    // Opens the models in maintenance mode. The id is a local that starts at 0, so no model is
    // positioned beforehand and none is handed back.
    ActModelos = Menu->addAction(QStringLiteral("Modelos"), this, [] {
        qint32 id = 0;
        MostrarModelosProyecto(true, id);
    });
    auto *buscar = new QHBoxLayout;
    buscar->addWidget(new QLabel(QStringLiteral("Código :"), this));
    buscar->addWidget(EditCodigo);
    buscar->addWidget(new QLabel(QStringLiteral("Nombre :"), this));
    buscar->addWidget(EditNombre, 1);
    buscar->addWidget(new QLabel(QStringLiteral("CUIT/ DNI:"), this));
    buscar->addWidget(EditDocumento);
    buscar->addWidget(new QLabel(QStringLiteral("Buscar por"), this));
    // The buttons get the ids 0, 1 and 2 in the order of the captions. Buscar converts the checked
    // id straight to TBuscarProyectoPor, so this order has to match that enumeration.
    int i = 0;
    for (const char *leyenda : { "Cliente", "Co-Titular", "Garante" }) {
        auto *r = new QRadioButton(QString::fromUtf8(leyenda), this);
        RGBuscarPor->addButton(r, i++);
        buscar->addWidget(r);
    }
    RGBuscarPor->button(0)->setChecked(true);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnVer);
    botones->addWidget(BtnNuevo);
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->setMenuBar(Menu);
    raiz->addWidget(LblEntidad);
    raiz->addLayout(buscar);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(botones);
    raiz->addWidget(Estado);
    for (QLineEdit *e : { EditCodigo, EditNombre, EditDocumento })
        e->installEventFilter(this);
    DBGrid->installEventFilter(this);
    // Salir accepts the dialog, so leaving by it makes MostrarProyectos return Ok.
    ConectarClics(this,
        { { BtnVer, &TFrmProyectosMuestra::Ver }, { BtnNuevo, &TFrmProyectosMuestra::Nuevo },
            { BtnSalir, &QDialog::accept } });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmProyectosMuestra::Ver);
    // The Reportes menu was added first, so it is the front action, and hiding it hides its
    // submenu too. Adding another menu before it would make this line act on the wrong one.
    Menu->actions().front()->setVisible(TienePerfil(SetOfByte { 1 }, false));
    ActModelos->setVisible(TienePerfil(SetOfByte { 1 }, false));
    LblEntidad->setText(LeyendaEntidadSucursal());
    resize(800, 500);
}

// The condition is joined with AND to the text of SQLProyectos and is expected to use the
// parameter :texto. With no condition the whole list is shown and the parameter is not touched.
void TFrmProyectosMuestra::Abrir(const QString &condicion, const QString &texto)
{
    QStringList sql = SQLProyectos();
    if (!condicion.isEmpty())
        sql << QStringLiteral("      AND") + condicion;
    sql << QStringLiteral("ORDER BY CodigoEmpresa;");
    // The query is reused for every listing, so it is closed and its old parameters are dropped
    // before the new text. Otherwise the :texto of a former search could linger when the full list
    // is opened.
    MyQMuestraProyectos->close();
    MyQMuestraProyectos->clearParams();
    MyQMuestraProyectos->setSql(sql);
    if (!condicion.isEmpty())
        MyQMuestraProyectos->paramByName(QStringLiteral("texto")).setAsString(texto);
    MyQMuestraProyectos->open();
    FormatearCamposFecha(QStringLiteral("dd/MM/yy"), MyQMuestraProyectos);
    MostrarColumnas(DBGrid, MyQMuestraProyectos,
        { { QStringLiteral("CodigoEmpresa"), QStringLiteral("Código") },
            { QStringLiteral("NomCliente"), QStringLiteral("Cliente") },
            { QStringLiteral("TOperacion"), QStringLiteral("Tipo Operación") },
            { QStringLiteral("FechaAlta"), QStringLiteral("FechaAlta") } },
        QStringLiteral("NomCliente"));
    MyQMuestraProyectos->first();
    filaMovida();
}

// A closed query counts as 0 rows, which also disables Ver.
void TFrmProyectosMuestra::filaMovida()
{
    const int filas = MyQMuestraProyectos->isActive() ? MyQMuestraProyectos->recordCount() : 0;
    Estado->showMessage(QStringLiteral("Proyectos mostrados : ") + QString::number(filas));
    BtnVer->setEnabled(filas > 0);
}

// A search uses one edit at a time. Searching by code clears the name and searching by name clears
// the code, while a search by document leaves both as they are.
void TFrmProyectosMuestra::Buscar(TCampoBusquedaProyecto campo)
{
    QLineEdit *edit = campo == TCampoBusquedaProyecto::Codigo ? EditCodigo
        : campo == TCampoBusquedaProyecto::Nombre             ? EditNombre
                                                              : EditDocumento;
    if (campo == TCampoBusquedaProyecto::Codigo)
        EditNombre->clear();
    else if (campo == TCampoBusquedaProyecto::Nombre)
        EditCodigo->clear();
    // checkedId gives -1 when no radio button is checked; qMax turns that into 0, the Cliente
    // option.
    const auto por = TBuscarProyectoPor(qMax(0, RGBuscarPor->checkedId()));
    Abrir(CondicionBusquedaProyecto(campo, por), PatronBusquedaProyecto(edit->text()));
    // With results the focus goes to the grid, so a second Enter opens the project. With none it
    // stays in the edit, ready for another text.
    if (MyQMuestraProyectos->recordCount() > 0)
        DBGrid->setFocus();
}

qint64 TFrmProyectosMuestra::IdCompActual() const
{
    return IdFilaActual(MyQMuestraProyectos, QStringLiteral("Id_Comp"));
}

void TFrmProyectosMuestra::Ver()
{
    const qint64 id = IdCompActual();
    if (id == 0)
        return;
    DialogosProyectos().EditarProyecto(id);
    // Reopened without a condition, so after editing the full list is shown from its first row and
    // the former search is gone.
    Abrir();
}

// Collects client, date and point of sale before anything is created. Cancelling the client or the
// date abandons the operation, but cancelling the point of sale just keeps the default one.
void TFrmProyectosMuestra::Nuevo()
{
    if (!TienePermiso(13, true))
        return;
    TREmpresa e;
    // A client can have one project. Choosing one that already has it shows the message and asks
    // again, until a free client is chosen or the dialog is cancelled.
    while (true) {
        if (!DialogosProyectos().ElegirEmpresa(QStringLiteral("Seleccione un Cliente"), 'C', e))
            return;
        if (!TieneProyecto(e.IdEmpresa))
            break;
        MsjError(MensajeProyectoExistente(e.Codigo, e.Nombre));
    }
    // The whole part of a TDateTime is the day and the fraction is the time, so floor keeps the
    // date alone: 45000.75 becomes 45000.
    TDateTime fecha = std::floor(GetFechaHoraServidor());
    if (!DialogosProyectos().PedirFecha(QStringLiteral("Fecha de Proyecto"), fecha))
        return;
    qint32 idPtoVta = qint32(GetDefaultIdPtoVtaProyectos());
    if (TienePerfil(SetOfByte { 1 }, false)) {
        qint32 elegido = idPtoVta;
        if (DialogosProyectos().ElegirPuntoDeVenta(elegido))
            idPtoVta = elegido;
    }
    TRComprobante comp;
    if (!NuevoProyecto(e.IdEmpresa, fecha, idPtoVta, comp))
        return;
    DialogosProyectos().EditarProyecto(comp.IdComprobante);
    Abrir();
}

// Escape accepts here, where QDialog would reject, so F2 and Escape both end with Ok. F4 shows the
// voucher's detail if it can be loaded, and keys not handled here go on to QDialog.
void TFrmProyectosMuestra::keyPressEvent(QKeyEvent *ev)
{
    if (!AtenderTecla(ev,
            { { { Qt::Key_F2, Qt::Key_Escape }, [this] { accept(); } },
                { Qt::Key_F4, [this] {
                     if (TRComprobante comp; CargarComprobante(qint32(IdCompActual()), comp))
                         MostrarDetalleComprobante(comp);
                 } } }))
        QDialog::keyPressEvent(ev);
}

bool TFrmProyectosMuestra::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(ev)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (obj == DBGrid)
                Ver();
            else if (obj == EditCodigo)
                Buscar(TCampoBusquedaProyecto::Codigo);
            else if (obj == EditNombre)
                Buscar(TCampoBusquedaProyecto::Nombre);
            else if (obj == EditDocumento)
                Buscar(TCampoBusquedaProyecto::Documento);
            else
                return QDialog::eventFilter(obj, ev);
            // The key is consumed, so it does not reach QDialog, where Enter would also press the
            // default button.
            return true;
        }
    }
    // Returning to the grid refreshes the count and the Ver button; the event is not consumed and
    // continues normally.
    if (obj == DBGrid && ev->type() == QEvent::FocusIn)
        filaMovida();
    return QDialog::eventFilter(obj, ev);
}

int MostrarProyectos(const QString &titulo)
{
    auto *f = new TFrmProyectosMuestra(PropietarioDialogo());
    AplicarSkinEntidad(f);
    f->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Muestra Comprobantes") : titulo);
    f->Abrir();
    f->EditCodigo->setFocus();
    const int r = f->exec();
    delete f;
    // Callers expect message box codes, so the dialog's own result is translated: accepted becomes
    // Ok and anything else Cancel.
    return r == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
}
