/*
 * Runs the dialog that lists the talonarios of one point of sale and one type, and lets the user
 * add, delete, annotate and consult them. Configurar loads the points of sale and the types, and
 * has to run before the dialog is shown. From then on a move in the first grid or a new type
 * rereads MyQTalonarios, and a move among its rows resets the buttons. Consulting a talonario
 * fills MyQTalComps and widens the window to show a third group, which a change of point of sale
 * or type, or a refresh, hides again. The report is built from that same query.
 */
#include "vouchers/pantalla/frmtalonariosppal.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaactual.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmintdlg.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "session/permisos.h"
#include "vouchers/listadocolumnas.h"
#include "vouchers/numeracion/talonarios.h"
#include "vouchers/tiposcomprobantes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Window widths without and with the third group; fijarAncho switches between them.
constexpr int kAnchoNormal = 770;
constexpr int kAnchoConComprobantes = 1120;

platform::DataGrid *grilla(QWidget *padre, const char *nombre)
{
    auto *g = new platform::DataGrid(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setEditable(false);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->setWordWrap(false);
    return g;
}

// Shows the named fields with their captions, in that order of the SELECT; hides the rest.
void columnas(platform::Query *q, std::initializer_list<std::pair<const char *, QString>> visibles)
{
    // All fields are hidden first, so a column added to a SELECT stays out of the grid until it is
    // named in the list.
    for (int i = 0; i < q->fieldCount(); ++i)
        q->field(i).setVisible(false);
    for (const auto &[campo, titulo] : visibles) {
        platform::Field &f = q->fieldByName(QString::fromLatin1(campo));
        f.setVisible(true);
        f.setDisplayLabel(titulo);
        // Only pure date fields get the short format, under which 5 March 2024 shows as 05/03/24.
        if (f.kind() == platform::FieldKind::Date)
            f.setDisplayFormat(QStringLiteral("dd/mm/yy"));
    }
}

} // namespace

TFrmTalonariosPpal::TFrmTalonariosPpal(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("ABM DE Talenarios"), false, QStringLiteral("&Salir"))
{
    setObjectName(QStringLiteral("FrmTalonariosPpal"));
    CrearEnTabla<platform::Query>(this, CrearConsultaLectura,
        { { MyQPtosVtas, "MyQPtosVtas" }, { MyQTipos, "MyQTipos" },
            { MyQTalonarios, "MyQTalonarios" }, { MyQTalComps, "MyQTalComps" } });

    auto *raiz = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    raiz->addLayout(fila, 1);

    auto *grpPtos = new QGroupBox(QStringLiteral("Puntos de Ventas"), this);
    auto *ptos = new QVBoxLayout(grpPtos);
    cxGrdPtosVtas = grilla(grpPtos, "cxGrdPtosVtas");
    ptos->addWidget(cxGrdPtosVtas, 1);
    ptos->addWidget(new QLabel(QStringLiteral("Tipo de Comprobante :"), grpPtos));
    auto *tipo = new QHBoxLayout;
    CmbTipo = CrearControl<QComboBox>(grpPtos, "CmbTipo");
    CmbTipo->setPlaceholderText(QStringLiteral("Seleccione Tipo"));
    tipo->addWidget(CmbTipo, 1);
    BtnRefrescar = CrearBoton(grpPtos, "BtnRefrescar", QStringLiteral("Refrescar"));
    tipo->addWidget(BtnRefrescar);
    ptos->addLayout(tipo);
    fila->addWidget(grpPtos, 2);

    GrpTalonarios = CrearControl<QGroupBox>(this, "GrpTalonarios", QStringLiteral("Talonarios"));
    auto *tal = new QVBoxLayout(GrpTalonarios);
    cxGrdTalonarios = grilla(GrpTalonarios, "cxGrdTalonarios");
    tal->addWidget(cxGrdTalonarios, 1);
    LblSinTalonarios = AgregarAvisoSinFilas(tal, GrpTalonarios, "LblSinTalonarios");
    auto *botones = new QHBoxLayout;
    AgregarBotones(botones, GrpTalonarios,
        { { BtnObservacion, "BtnObservacion", QStringLiteral("...") },
            { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo") },
            { BtnConsultar, "BtnConsultar", QStringLiteral("&Consultar Comprobantes") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") } });
    BtnObservacion->setToolTip(QStringLiteral("Observacion"));
    tal->addLayout(botones);
    fila->addWidget(GrpTalonarios, 3);

    GrpComprobantes
        = CrearControl<QGroupBox>(this, "GrpComprobantes", QStringLiteral("Comprobantes"));
    auto *comps = new QVBoxLayout(GrpComprobantes);
    cxGrdComprobantes = grilla(GrpComprobantes, "cxGrdComprobantes");
    comps->addWidget(cxGrdComprobantes, 1);
    BtnImprimirInforme
        = CrearBoton(GrpComprobantes, "BtnImprimirInforme", QStringLiteral("&Imprimir Informe"));
    comps->addWidget(BtnImprimirInforme);
    // Stays hidden until ConsultarComprobantes has rows to put in it; the window starts at the
    // narrow width to match.
    GrpComprobantes->setVisible(false);
    fila->addWidget(GrpComprobantes, 4);

    raiz->addWidget(new QGroupBox(QStringLiteral("Documentos Externos"), this));
    // Nothing here is confirmed or cancelled as a whole, since each action is carried out at once;
    // the one button left is the one captioned Salir.
    BtnCancelar->setVisible(false);
    raiz->addLayout(FilaBotones());

    connect(CmbTipo, &QComboBox::currentIndexChanged, this, &TFrmTalonariosPpal::CambiarTipo);
    ConectarClics(this,
        { { BtnRefrescar, &TFrmTalonariosPpal::Refrescar },
            { BtnNuevo, &TFrmTalonariosPpal::Nuevo }, { BtnElimina, &TFrmTalonariosPpal::Elimina },
            { BtnObservacion, &TFrmTalonariosPpal::Observacion },
            { BtnConsultar, &TFrmTalonariosPpal::ConsultarComprobantes },
            { BtnImprimirInforme, &TFrmTalonariosPpal::ImprimirInforme } });
    connect(cxGrdComprobantes, &QAbstractItemView::doubleClicked, this,
        [this] { AbrirComprobanteActual(); });
    // fijarAncho keeps the current height, so the resize after it is what sets the starting height
    // of 460.
    fijarAncho(kAnchoNormal);
    resize(kAnchoNormal, 460);
}

// Loads the two lists that the talonarios depend on, then reads the talonarios for the first time.
// Database errors are not caught here; MostrarTalonarios handles them.
void TFrmTalonariosPpal::Configurar()
{
    QStringList ptos { QStringLiteral("SELECT Id_PtoVta, NroPtoVta, Descripcion"),
        QStringLiteral("FROM PuntosDeVentas"), QStringLiteral("WHERE (Id_PtoVtaClase = 1)") };
    // Points of sale have no branch: entity (when the user is limited to it), allowed to the
    // user, not deleted.
    const QString filtro = FiltroPtosVtaDenegados(0x29, QString());
    // The AND is added only when there is a filter, as a trailing AND would break the statement.
    if (!filtro.trimmed().isEmpty())
        ptos << QStringLiteral("  AND ") + filtro;
    ptos << QStringLiteral("ORDER BY NroPtoVta");
    MyQPtosVtas->close();
    MyQPtosVtas->setSql(ptos);
    MyQPtosVtas->open();
    columnas(MyQPtosVtas,
        { { "NroPtoVta", QStringLiteral("Nro") },
            { "Descripcion", QStringLiteral("Descripcion") } });
    cxGrdPtosVtas->setDataset(MyQPtosVtas);

    // Receipts, invoices and remitos are joined into one set and the listed types are then taken
    // out, so a type in both parts is not offered.
    const SetOfTipoComprobante tipos = (TiposRecibos + TiposFacturas + TiposRemitos)
        - SetOfTipoComprobante { 2, 4, 42, 54, 114 };
    MyQTipos->close();
    // An empty set is written as IN (NULL), which is valid SQL and matches no row, whereas IN ()
    // would be a syntax error.
    MyQTipos->setSql({ QStringLiteral("SELECT * FROM TiposComprobantes"),
        QStringLiteral("WHERE Activo AND (Tipo IN (%1))")
            .arg(tipos.vacio() ? QStringLiteral("NULL") : ConjuntoATexto(tipos)),
        QStringLiteral("ORDER BY Nombre") });
    MyQTipos->open();
    // Clearing and filling the combo can change its index, and each change would run CambiarTipo
    // and a query. The block lasts until the method returns, and leerTalonarios is called once at
    // the end instead.
    const QSignalBlocker bloqueo(CmbTipo);
    CmbTipo->clear();
    // The Tipo code travels as item data, which is where TipoActual finds it; the text is for
    // display and for nombreTipo.
    for (MyQTipos->first(); !MyQTipos->eof(); MyQTipos->next())
        CmbTipo->addItem(MyQTipos->fieldByName(QStringLiteral("Nombre")).asString().trimmed(),
            int(MyQTipos->fieldByName(QStringLiteral("Tipo")).asInteger()));
    // Starts with no type chosen, so TipoActual gives 0 and BtnNuevo stays disabled until the user
    // picks one.
    CmbTipo->setCurrentIndex(-1);

    // Connected after the query is open and the combo is filled, so the first load does not
    // trigger extra reads. UniqueConnection keeps a repeated Configurar from doubling the slot.
    connect(MyQPtosVtas, &platform::Dataset::afterScroll, this, &TFrmTalonariosPpal::ptoVtaMovido,
        Qt::UniqueConnection);
    escribirCaption();
    leerTalonarios();
}

// 0 stands for no type chosen; Nuevo and talonarioMovido rely on that.
quint8 TFrmTalonariosPpal::TipoActual() const
{
    return CmbTipo->currentIndex() < 0 ? 0 : quint8(CmbTipo->currentData().toInt());
}

qint32 TFrmTalonariosPpal::IdPtoVtaActual() const
{
    return qint32(EnteroFilaActual(MyQPtosVtas, "Id_PtoVta"));
}

QString TFrmTalonariosPpal::NroPtoVtaActual() const
{
    return TextoFilaActual(MyQPtosVtas, "NroPtoVta").trimmed();
}

// The callers take 0 to mean that there is no current talonario.
qint64 TFrmTalonariosPpal::IdTalonarioActual() const
{
    return EnteroFilaActual(MyQTalonarios, "Id_PtoVtaTalonario");
}

QString TFrmTalonariosPpal::nombreTipo() const
{
    return CmbTipo->currentIndex() < 0 ? QString() : CmbTipo->currentText();
}

void TFrmTalonariosPpal::escribirCaption()
{
    GrpTalonarios->setTitle(QStringLiteral("Talonarios de ") + nombreTipo()
        + QStringLiteral(" del Pto.Vta.") + NroPtoVtaActual());
}

// Rereads the talonarios for the current point of sale and type, and returns to the row that was
// selected if it is still in the result. It then brings the empty notice and the buttons into
// line.
void TFrmTalonariosPpal::leerTalonarios()
{
    // Taken before the close, because afterwards there is no current row to read the id from.
    const qint64 actual = IdTalonarioActual();
    MyQTalonarios->close();
    MyQTalonarios->setSql(SqlTalonarios());
    MyQTalonarios->paramByName(QStringLiteral("ptovta")).setAsInteger(IdPtoVtaActual());
    MyQTalonarios->paramByName(QStringLiteral("tipo")).setAsInteger(TipoActual());
    MyQTalonarios->open();
    columnas(MyQTalonarios,
        { { "FechaAlta", QStringLiteral("Fecha") }, { "Talonario", QStringLiteral("Talonario") },
            { "Cantidad", QStringLiteral("Cantidad") }, { "Restan", QStringLiteral("Restan") },
            { "FechaEnvio", QStringLiteral("F.Envio") } });
    // The grid has no dataset only on the first pass, so the connection is made once. Made on
    // every read, it would run talonarioMovido one more time per reload.
    if (!cxGrdTalonarios->dataset()) {
        cxGrdTalonarios->setDataset(MyQTalonarios);
        connect(MyQTalonarios, &platform::Dataset::afterScroll, this,
            &TFrmTalonariosPpal::talonarioMovido);
    }
    // The captions and visibility set by columnas belong to the fields, so the grid model has to
    // take them up again after each open.
    cxGrdTalonarios->datasetModel()->refreshColumns();
    cxGrdTalonarios->resizeColumnsToContents();
    if (actual != 0)
        MyQTalonarios->locate(QStringLiteral("Id_PtoVtaTalonario"), actual);
    LblSinTalonarios->setText(QStringLiteral("Sin talonarios ") + nombreTipo()
        + QStringLiteral(" de ") + NroPtoVtaActual());
    LblSinTalonarios->setVisible(MyQTalonarios->isEmpty());
    // Called directly because an empty result may bring no scroll, and on the first read the query
    // was opened before the signal was connected.
    talonarioMovido();
}

// Sets the buttons from the current row. Consulting also needs Restan to be other than 0, while a
// new talonario needs no row at all, just a point of sale and a type.
void TFrmTalonariosPpal::talonarioMovido()
{
    const bool hay = MyQTalonarios->isActive() && !MyQTalonarios->isEmpty();
    BtnConsultar->setEnabled(
        hay && MyQTalonarios->fieldByName(QStringLiteral("Restan")).asInteger() != 0);
    BtnElimina->setEnabled(hay);
    BtnObservacion->setEnabled(hay);
    BtnNuevo->setEnabled(IdPtoVtaActual() != 0 && TipoActual() != 0);
}

void TFrmTalonariosPpal::ptoVtaMovido()
{
    leerTalonarios();
    escribirCaption();
    ocultarComprobantes();
}

// The index is not used: the methods called here read the combo themselves through TipoActual and
// nombreTipo.
void TFrmTalonariosPpal::CambiarTipo(int)
{
    ocultarComprobantes();
    escribirCaption();
    leerTalonarios();
}

void TFrmTalonariosPpal::Refrescar()
{
    ocultarComprobantes();
    leerTalonarios();
}

void TFrmTalonariosPpal::ocultarComprobantes()
{
    // isHidden looks at the group's own flag. isVisible would also be false while the dialog
    // itself is not yet on screen. The test also avoids moving the window when there is nothing to
    // hide.
    if (!GrpComprobantes->isHidden()) {
        GrpComprobantes->setVisible(false);
        fijarAncho(kAnchoNormal);
    }
}

// Changes the width, keeps the height and centres the window on its screen. On a screen 1920 wide
// starting at 0, a width of 1120 gives 959 - 559, so the left edge goes to 400.
void TFrmTalonariosPpal::fijarAncho(int ancho)
{
    // The layout first learns which groups are shown, so that its minimum allows the width.
    if (layout())
        layout()->activate();
    resize(ancho, height());
    // Centred again on each change of width.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Asks for date, first and last number in turn; cancelling any of the three leaves everything as
// it was, since the insert comes after the last question.
void TFrmTalonariosPpal::Nuevo()
{
    if (IdPtoVtaActual() == 0 || TipoActual() == 0)
        return;
    TDateTime fecha = GetFechaHoraServidor();
    if (PedirFecha(QStringLiteral("Fecha Alta"), fecha) != QMessageBox::Ok)
        return;
    qint32 desde = 1;
    if (PedirEntero(QStringLiteral("Indique el primer nro. del Talonario"), desde)
        != QMessageBox::Ok)
        return;
    // Proposes 499 numbers counting both ends: a first number of 1 suggests 499, and 1001 suggests
    // 1499. The user can change it.
    qint32 hasta = desde + 498;
    if (PedirEntero(QStringLiteral("Indique el ultimo nro. del Talonario"), hasta)
        != QMessageBox::Ok)
        return;
    // The list is reread only when the insert reports success.
    if (InsertarTalonario(IdPtoVtaActual(), NroPtoVtaActual(), TipoActual(), fecha, desde, hasta))
        leerTalonarios();
}

void TFrmTalonariosPpal::Elimina()
{
    // The id is read before the question, so the talonario deleted is the one that was current
    // when the button was pressed.
    const qint64 id = IdTalonarioActual();
    if (id == 0 || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Talonario ?")))
        return;
    EliminarTalonario(id);
    leerTalonarios();
}

void TFrmTalonariosPpal::Observacion()
{
    const qint64 id = IdTalonarioActual();
    if (id == 0)
        return;
    // The old text is kept to compare with the edited one: if nothing changed, there is no
    // question and no write.
    const QString anterior = GetObservacionTalonario(id);
    QString texto = anterior;
    if (PedirNota(QStringLiteral("Observacion"), false, texto) != QMessageBox::Ok
        || texto == anterior)
        return;
    if (MsjConfirmacion(QStringLiteral("Guarda los cmabios de la Observación?")))
        SetObservacionTalonario(id, texto);
}

void TFrmTalonariosPpal::ConsultarComprobantes()
{
    // The button's state carries the Restan rule set in talonarioMovido, so testing it applies
    // that rule here without repeating it.
    if (!BtnConsultar->isEnabled() || IdTalonarioActual() == 0)
        return;
    const qint32 desde = qint32(MyQTalonarios->fieldByName(QStringLiteral("NroDesde")).asInteger());
    const qint32 hasta = qint32(MyQTalonarios->fieldByName(QStringLiteral("NroHasta")).asInteger());
    const QString talonario = MyQTalonarios->fieldByName(QStringLiteral("Talonario")).asString();
    // Closed before the work starts, so no open cursor remains on TalCompsTMP while the
    // consultation runs.
    MyQTalComps->close();
    try {
        // Has to come before the SELECT, which reads TalCompsTMP. One try covers both steps, so a
        // failure in either gives a single message and returns before the group is shown.
        ConsultarComprobantesTalonario(TipoActual(), NroPtoVtaActual(), desde, hasta);
        MyQTalComps->setSql({ QStringLiteral("SELECT * FROM TalCompsTMP ORDER BY Nro") });
        MyQTalComps->open();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudieron consultar los comprobantes del Talonario.\n")
            + e.message());
        return;
    }
    columnas(MyQTalComps,
        { { "Fecha", QStringLiteral("Fecha") }, { "CompStr", QStringLiteral("Comprobante") },
            { "CodigoEmpresa", QStringLiteral("Cod.Empresa") },
            { "EstadoStr", QStringLiteral("Estado") } });
    if (!cxGrdComprobantes->dataset())
        cxGrdComprobantes->setDataset(MyQTalComps);
    cxGrdComprobantes->datasetModel()->refreshColumns();
    cxGrdComprobantes->resizeColumnsToContents();
    GrpComprobantes->setTitle(nombreTipo() + QStringLiteral(" del Talonario ") + talonario);
    // Shown before the width changes, because fijarAncho activates the layout and the minimum size
    // must already count this group.
    GrpComprobantes->setVisible(true);
    fijarAncho(kAnchoConComprobantes);
}

void TFrmTalonariosPpal::AbrirComprobanteActual()
{
    if (!MyQTalComps->isActive() || MyQTalComps->isEmpty())
        return;
    const platform::Field &id = MyQTalComps->fieldByName(QStringLiteral("Id_Comprobante"));
    // A row with a null or 0 id has no voucher to open, so a double click on it does nothing.
    if (!id.isNull() && id.asInteger() != 0)
        ServiciosExternosEmpresas().AbrirComprobante(qint32(id.asInteger()));
}

void TFrmTalonariosPpal::ImprimirInforme()
{
    // An open query without rows is still printed, as a list with no lines and a count of 0.
    if (!MyQTalComps->isActive())
        return;
    TListadoColumnas listado;
    listado.titulo = QStringLiteral("Comprobantes de Talonario");
    // The heading reuses the group title written by ConsultarComprobantes, so the paper names the
    // same type and talonario as the screen.
    listado.lineas = { { QStringLiteral("QRLblTalonario"), GrpComprobantes->title() } };
    // The two numbers read as start and width, with a gap of 5 between columns: 0 + 90 ends at 90
    // and the next starts at 95, then 95 + 260 ends at 355 and the next starts at 360.
    listado.columnas = { { QStringLiteral("QRDBTxtFecha"), QStringLiteral("Fecha"), 0, 90 },
        { QStringLiteral("QRDBTxtComprobante"), QStringLiteral("Comprobante"), 95, 260 },
        { QStringLiteral("QRDBTxtCodEmpresa"), QStringLiteral("Cod.Empresa"), 360, 120 },
        { QStringLiteral("QRDBTxtEstado"), QStringLiteral("Estado"), 485, 233 } };
    // Positions are looked up once, before the loop. valueAt then reads by row and column without
    // moving the cursor, so the row selected in the grid stays put.
    const int fecha = MyQTalComps->fieldByName(QStringLiteral("Fecha")).index();
    const int comp = MyQTalComps->fieldByName(QStringLiteral("CompStr")).index();
    const int empresa = MyQTalComps->fieldByName(QStringLiteral("CodigoEmpresa")).index();
    const int estado = MyQTalComps->fieldByName(QStringLiteral("EstadoStr")).index();
    for (int f = 0; f < MyQTalComps->recordCount(); ++f)
        listado.filas.push_back(
            { MyQTalComps->valueAt(f, fecha).toDate().toString(QStringLiteral("dd/MM/yy")),
                MyQTalComps->valueAt(f, comp).toString(),
                MyQTalComps->valueAt(f, empresa).toString().trimmed(),
                MyQTalComps->valueAt(f, estado).toString().trimmed() });
    listado.resumen = QStringLiteral("Cantidad de Comprobantes : ")
        + QString::number(MyQTalComps->recordCount());
    platform::report::Report r;
    ArmarListadoColumnas(listado, r);
    MostrarListado(r);
}

// Configurar runs before the dialog is shown, so if the lists cannot be read the user gets the
// message and no half-filled window.
void MostrarTalonarios()
{
    TDialogoTemporal<TFrmTalonariosPpal> f(PropietarioDialogo());
    try {
        f->Configurar();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudieron leer los talonarios.\n") + e.message());
        return;
    }
    f.Ejecutar();
}
