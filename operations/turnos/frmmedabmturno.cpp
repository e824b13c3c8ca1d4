/*
 * Edits one appointment, new or stored, on temporary copies, and touches MedTurnos and
 * MedTurnosConceptos only when Grabar runs. ejecutarEditor shows one modal dialog: Preparar fills
 * TurnosTMP and TurnosCptosTMP, the form's actions change those tables and reread them into
 * MyQTurno and MyQCptos, and Grabar carries the result over in one transaction. EsAlta, IdTurno
 * and FHora have to be set before Preparar, which reads them. AModificado decides whether there is
 * something to store or to ask about on closing, and m_cargando keeps the filling of the controls
 * from counting as a change.
 */
#include "operations/turnos/frmmedabmturno.h"

#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/importesreglas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "operations/skinentidad.h"
#include "operations/turnos/agendaturnos.h"
#include "operations/turnos/dialogosturnos.h"
#include "operations/turnos/dtmodmed.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/registroscomprobantes.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A QPointer becomes null by itself when the dialog is destroyed, so no code has to reset it. Two
// editors cannot coexist: the temporary tables have fixed names, and a second Preparar would drop
// the copies of the first.
QPointer<TFrmMedABMTurno> g_editor;

const QString kYaAbierto = QStringLiteral("El formulario de Turnos, ya se encuentra abierto");
// The invoice of an appointment holds at most the voucher's line array.
constexpr int kMaxConceptos = 128;

void borrarCopias()
{
    const auto sinParametros = [](platform::Query &) {};
    // The word TEMPORARY keeps the statement away from a permanent table of the same name. IF
    // EXISTS lets it run before the first creation, and again after SoloLectura has already
    // dropped the copies.
    EjecutarDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TurnosTMP;") }, sinParametros);
    EjecutarDtMod(
        { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TurnosCptosTMP;") }, sinParametros);
}

// The copies live from the set-up until the routine that showed the editor returns.
struct TCopiasTurno
{
    // Being a destructor, it also runs when the set-up fails and the editor is not shown.
    ~TCopiasTurno() { borrarCopias(); }
};

// The label and the button are created as children of the form, but the layout moves them under
// the new panel, so hiding or disabling the panel takes them along. The DNI caption appears only
// when `documento` is given.
QWidget *panelEmpresa(QWidget *padre, const char *nombre, const QString &titulo, QLabel *leyenda,
    QPushButton *buscar, QLabel *documento = nullptr)
{
    auto *p = new QWidget(padre);
    p->setObjectName(QLatin1String(nombre));
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(titulo, p));
    l->addWidget(leyenda, 1);
    l->addWidget(buscar);
    if (documento) {
        l->addWidget(new QLabel(QStringLiteral("DNI :"), p));
        l->addWidget(documento);
    }
    return p;
}

} // namespace

TFrmMedABMTurno::TFrmMedABMTurno(QWidget *owner)
    : QDialog(owner, Qt::Tool)
    , MyQTurno(CrearConsultaDtMod(this, "MyQTurno"))
    , MyQCptos(CrearConsultaDtMod(this, "MyQCptos"))
    , LblTurno(CrearControl<QLabel>(this, "LblTurno"))
    , LblPaciente(CrearControl<QLabel>(this, "LblPaciente", QStringLiteral("Sin asignar")))
    , LblDNI(CrearControl<QLabel>(this, "LblDNI"))
    , BtnPaciente(CrearBoton(this, "BtnPaciente", QStringLiteral("...")))
    , LblProfesional(CrearControl<QLabel>(this, "LblProfesional", QStringLiteral("Sin asignar")))
    , BtnProfesional(CrearBoton(this, "BtnProfesional", QStringLiteral("...")))
    , LblObraSocial(CrearControl<QLabel>(this, "LblObraSocial", QStringLiteral("Sin asignar")))
    , BtnObraSocial(CrearBoton(this, "BtnObraSocial", QStringLiteral("...")))
    , GrpServicios(new QGroupBox(QStringLiteral("Servicios"), this))
    , CmbTipoPrecio(new QComboBox(this))
    , DBGrid(CrearGrillaDatos(this, "DBGrid"))
    , BtnAgregar(CrearBoton(this, "BtnAgregar", QStringLiteral("Agregar")))
    , BtnEliminar(CrearBoton(this, "BtnEliminar", QStringLiteral("Eliminar")))
    , GrpComentarios(new QGroupBox(QStringLiteral("Comentarios"), this))
    , MemoObservacion(new QPlainTextEdit(this))
    , BtnGuardar(CrearBoton(this, "BtnGuardar", QStringLiteral("&Guardar [F2]")))
    , BtnCancelar(CrearBoton(this, "BtnCancelar", QStringLiteral("&Cancelar")))
    , BtnSalir(CrearBoton(this, "BtnSalir", QStringLiteral("&Salir")))
{
    setObjectName(QStringLiteral("FrmMedABMTurno"));
    setWindowTitle(QStringLiteral("Agenda de Turnos"));
    CmbTipoPrecio->setObjectName(QStringLiteral("CmbTipoPrecio"));
    MemoObservacion->setObjectName(QStringLiteral("MemoObservacion"));
    PnlPaciente = panelEmpresa(
        this, "PnlPaciente", QStringLiteral("Paciente :"), LblPaciente, BtnPaciente, LblDNI);
    PnlProfesional = panelEmpresa(
        this, "PnlProfesional", QStringLiteral("Profesional :"), LblProfesional, BtnProfesional);
    PnlObraSocial = panelEmpresa(
        this, "PnlObraSocial", QStringLiteral("Obra Social :"), LblObraSocial, BtnObraSocial);

    // The price type has a panel of its own so that SoloLectura can disable it while the grid in
    // the same group stays enabled.
    PnlTipoPrecio = new QWidget(GrpServicios);
    auto *tipo = new QHBoxLayout(PnlTipoPrecio);
    tipo->setContentsMargins(0, 0, 0, 0);
    tipo->addWidget(new QLabel(QStringLiteral("Tipo de Precio"), PnlTipoPrecio));
    tipo->addWidget(CmbTipoPrecio, 1);
    auto *botonesServicios = new QHBoxLayout;
    botonesServicios->addStretch();
    botonesServicios->addWidget(BtnAgregar);
    botonesServicios->addWidget(BtnEliminar);
    auto *servicios = new QVBoxLayout(GrpServicios);
    servicios->addWidget(PnlTipoPrecio);
    servicios->addWidget(DBGrid, 1);
    servicios->addLayout(botonesServicios);
    auto *comentarios = new QVBoxLayout(GrpComentarios);
    comentarios->addWidget(MemoObservacion);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnGuardar);
    botones->addWidget(BtnCancelar);
    botones->addWidget(BtnSalir);
    // Stays hidden while editing; SoloLectura shows it in place of the save and cancel buttons.
    BtnSalir->hide();
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(LblTurno);
    raiz->addWidget(PnlPaciente);
    raiz->addWidget(PnlProfesional);
    raiz->addWidget(PnlObraSocial);
    raiz->addWidget(GrpServicios, 1);
    raiz->addWidget(GrpComentarios);
    raiz->addLayout(botones);

    ConectarClics(this,
        { { BtnPaciente, &TFrmMedABMTurno::ElegirPaciente },
            { BtnProfesional, &TFrmMedABMTurno::ElegirProfesional },
            { BtnObraSocial, &TFrmMedABMTurno::ElegirObraSocial },
            { BtnAgregar, &TFrmMedABMTurno::Agregar }, { BtnEliminar, &TFrmMedABMTurno::Eliminar },
            { BtnGuardar, &TFrmMedABMTurno::Guardar },
            { BtnCancelar,
                [this] {
                    // Cancelling discards the changes without a question: the base reject is
                    // called directly, past the override that asks.
                    m_preguntarAlCerrar = false;
                    QDialog::reject();
                } },
            { BtnSalir, [this] { QDialog::reject(); } } });
    // Selecting the stored type in Preparar emits this signal too. With items 2 and 3 and an
    // appointment of type 3, the index moves from 0 to 1; without the m_cargando test, merely
    // opening it would replace its stored prices.
    connect(CmbTipoPrecio, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_cargando && MyQTurno->isActive())
            CambiarTipoPrecio();
    });
    connect(MemoObservacion, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_cargando) {
            // Two flags with different lives: AModificado lasts until the appointment is stored,
            // m_observacionTecleada only until the text reaches TurnosTMP.
            AModificado = true;
            m_observacionTecleada = true;
        }
    });
    // Routes the memo's focus-out to eventFilter, which copies the typed text to the temporary
    // table.
    MemoObservacion->installEventFilter(this);
    resize(446, 520);
}

qint64 TFrmMedABMTurno::enteroCopia(const char *columna) const
{
    // A closed or empty copy gives 0, the value that Guardar treats as not assigned.
    return MyQTurno->isActive() && !MyQTurno->isEmpty() ? EnteroCampo(*MyQTurno, columna) : 0;
}

void TFrmMedABMTurno::releerCopia()
{
    // Changes are made by separate UPDATE statements, so the dataset is reopened to let
    // enteroCopia see the new values.
    MyQTurno->close();
    MyQTurno->setSql({ QStringLiteral("SELECT * FROM TurnosTMP") });
    MyQTurno->open();
}

void TFrmMedABMTurno::releerConceptos()
{
    MyQCptos->close();
    // Total is worked out by the query and not stored: a quantity of 2 at 150.50 shows 301.00.
    // Lines in state 22 are left out, so the record count and the emptiness tests on MyQCptos
    // speak of live lines only.
    MyQCptos->setSql({ QStringLiteral("SELECT *,"), QStringLiteral("(Precio * Cantidad)AS Total"),
        QStringLiteral("FROM TurnosCptosTMP"), QStringLiteral("WHERE NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_TurnoCpto") });
    MyQCptos->open();
    MostrarColumnas(DBGrid, MyQCptos,
        { { QStringLiteral("CodConcepto"), QStringLiteral("Codigo") },
            { QStringLiteral("NomConcepto"), QStringLiteral("Concepto") },
            { QStringLiteral("Cantidad"), QStringLiteral("Cantidad") },
            { QStringLiteral("Total"), QStringLiteral("Total") } },
        QStringLiteral("NomConcepto"));
    // This runs after each change of the lines, so the earlier sum is cleared before it is set
    // again. The column is looked up by name in the model, whatever its position.
    DBGrid->clearColumnSums();
    DBGrid->setColumnSum(
        DBGrid->datasetModel()->columnOf(QStringLiteral("Total")), QStringLiteral("#0.00"));
    DBGrid->setFooterVisible(true);
    BtnEliminar->setEnabled(MyQCptos->recordCount() > 0);
}

void TFrmMedABMTurno::mostrarEmpresa(qint64 id, QLabel *nombre, QLabel *documento)
{
    TREmpresa e;
    // An id of 0 and a company that cannot be loaded look the same to the user: both show as not
    // assigned.
    if (id != 0 && CargarEmpresa(EmpOrdXId, id, e)) {
        nombre->setText(e.Nombre);
        if (documento)
            documento->setText(e.CUIT);
    } else {
        nombre->setText(QStringLiteral("Sin asignar"));
        if (documento)
            documento->clear();
    }
}

// Builds the temporary copies and fills the controls from them. False means that the user has been
// told and the dialog must not be shown; each exit clears m_cargando, or later edits would go
// unnoticed.
bool TFrmMedABMTurno::Preparar()
{
    m_cargando = true;
    LblTurno->setText(NombreDiaSemanaFecha(false, QDateTimeAFecha(FHora)) + QLatin1Char(' ')
        + FechaEnLetras(QDateTimeAFecha(FHora)) + QStringLiteral(" | ")
        + FHora.toString(QStringLiteral("HH:mm")) + QStringLiteral(" hs."));
    DtModMed().AbrirMedTurnosDatos();
    // Guardar consults the same two settings, so it does not demand a company whose panel was
    // hidden for being unused.
    PnlProfesional->setVisible(DtModMed().Datos().UsaProfesionales);
    PnlObraSocial->setVisible(DtModMed().Datos().UsaObrasSociales);
    try {
        // The item data carries Tipo, the number that ends up in TipoPrecio and in the price
        // lookup; the text is only for display.
        auto tipos
            = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM TipoDePrecios"),
                QStringLiteral("WHERE (Tipo IN (2,3))"), QStringLiteral("ORDER BY Tipo") });
        tipos->open();
        CmbTipoPrecio->clear();
        for (tipos->first(); !tipos->eof(); tipos->next())
            CmbTipoPrecio->addItem(TextoCampo(*tipos, "Nombre"), int(EnteroCampo(*tipos, "Tipo")));

        // Leftover copies have to go first, because the CREATE statements below fail if a table of
        // that name already exists in the connection.
        borrarCopias();
        EjecutarEnUnidad({ QStringLiteral("CREATE TEMPORARY TABLE TurnosTMP LIKE MedTurnos;") });
        // Spelled out instead of using LIKE because it adds CodConcepto and NomConcepto, which
        // come from the article. A line inserted without a state gets 20, which counts as live
        // since only 22 is filtered out.
        EjecutarEnUnidad({ QStringLiteral("CREATE TEMPORARY TABLE TurnosCptosTMP ("),
            QStringLiteral("  Id_TurnoCpto BIGINT NOT NULL AUTO_INCREMENT,"),
            QStringLiteral("  Id_Turno BIGINT NOT NULL DEFAULT 0,"),
            QStringLiteral("  Id_Articulo BIGINT NOT NULL DEFAULT 0,"),
            QStringLiteral("  Cantidad DECIMAL(20,9) NOT NULL DEFAULT 0,"),
            QStringLiteral("  Precio DECIMAL(20,9) NOT NULL DEFAULT 0,"),
            QStringLiteral("  Id_Usuario SMALLINT UNSIGNED DEFAULT NULL,"),
            QStringLiteral("  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,"),
            QStringLiteral("  CodConcepto VARCHAR(10) DEFAULT NULL,"),
            QStringLiteral("  NomConcepto VARCHAR(80) DEFAULT NULL,"),
            QStringLiteral("  PRIMARY KEY (Id_TurnoCpto)"),
            QStringLiteral(") DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;") });
        if (EsAlta) {
            setWindowTitle(QStringLiteral("Nuevo Turno"));
            // A new appointment starts with price type 2 and state 41, EstadosTurno::Reservado.
            // Grabar copies both from here, so the stored row is born booked.
            EjecutarEnUnidad({ QStringLiteral("INSERT TurnosTMP(Id_Entidad, Id_Sucursal, "
                                              "FechaHora, TipoPrecio, Estado)"),
                                 QStringLiteral("VALUES(:entidad, :sucursal, :hora, 2, 41);") },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
                    q.paramByName(QStringLiteral("sucursal")).setAsInteger(GetIdSucursal());
                    q.paramByName(QStringLiteral("hora")).setAsDateTime(FHora);
                });
        } else {
            setWindowTitle(QStringLiteral("Edita Turno"));
            const auto id = [&](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(IdTurno);
            };
            // SELECT * fits because LIKE gave the copy the same columns in the same order.
            // Id_Turno comes along too, and Grabar's UPDATE needs it for its join.
            EjecutarEnUnidad({ QStringLiteral("INSERT INTO TurnosTMP SELECT * FROM MedTurnos"),
                                 QStringLiteral("WHERE (Id_Turno = :id);") },
                id);
            // The article's texts are cut to the 10 and 80 characters of the copy's columns. The
            // LEFT JOIN keeps a concept whose article no longer exists, with its code and name
            // null.
            EjecutarEnUnidad(
                { QStringLiteral("INSERT INTO TurnosCptosTMP(Id_TurnoCpto, Id_Turno, "
                                 "Id_Articulo, Cantidad, Precio, Id_Usuario, "
                                 "Estado, CodConcepto, NomConcepto)"),
                    QStringLiteral("SELECT C.Id_TurnoCpto, C.Id_Turno, C.Id_Articulo, "
                                   "C.Cantidad, C.Precio, C.Id_Usuario, C.Estado, "
                                   "LEFT(A.Codigo, 10), LEFT(A.Descripcion, 80)"),
                    QStringLiteral("FROM MedTurnosConceptos AS C"),
                    QStringLiteral("  LEFT JOIN Articulos AS A ON (A.Id_Articulo = "
                                   "C.Id_Articulo)"),
                    QStringLiteral("WHERE (C.Id_Turno = :id)AND NOT(C.Estado = 22);") },
                id);
        }
        releerCopia();
        releerConceptos();
    } catch (const platform::DatabaseError &e) {
        m_cargando = false;
        MsjError(QStringLiteral("No se pudo preparar el Turno: ") + e.message());
        return false;
    }
    // Copying an id that is not in MedTurnos inserts nothing and raises no error, so a missing
    // appointment is noticed only here.
    if (MyQTurno->isEmpty()) {
        m_cargando = false;
        MsjError(QStringLiteral("El Turno no se encuentra."));
        return false;
    }
    mostrarEmpresa(enteroCopia("Id_Paciente"), LblPaciente, LblDNI);
    mostrarEmpresa(enteroCopia("Id_Profesional"), LblProfesional, nullptr);
    mostrarEmpresa(enteroCopia("Id_ObraSocial"), LblObraSocial, nullptr);
    // findData gives -1 for a type that is not in the list, which leaves the combo with no
    // selection.
    const int i = CmbTipoPrecio->findData(int(enteroCopia("TipoPrecio")));
    CmbTipoPrecio->setCurrentIndex(i);
    MemoObservacion->setPlainText(TextoCampo(*MyQTurno, "Observacion"));
    AModificado = false;
    m_observacionTecleada = false;
    m_cargando = false;
    return true;
}

// Turns a prepared editor into a viewer. It must follow Preparar, since the temporary tables are
// dropped here and nothing can be edited or stored afterwards.
void TFrmMedABMTurno::SoloLectura()
{
    borrarCopias();
    BtnAgregar->hide();
    BtnEliminar->hide();
    BtnGuardar->hide();
    BtnCancelar->hide();
    BtnSalir->show();
    for (QWidget *w : { PnlPaciente, PnlProfesional, PnlObraSocial, PnlTipoPrecio,
             static_cast<QWidget *>(MemoObservacion) })
        w->setEnabled(false);
    m_preguntarAlCerrar = false;
}

// Shared by the three company buttons. `columna` is placed in the SQL text because a parameter
// cannot stand for a column name; the callers pass fixed literals. Cancelling the selection
// changes nothing.
void TFrmMedABMTurno::asignarEmpresa(
    const QString &titulo, char clase, const char *columna, QLabel *nombre, QLabel *documento)
{
    TREmpresa e;
    if (!DialogosTurnos().ElegirEmpresa(titulo, clase, e))
        return;
    nombre->setText(e.Nombre);
    if (documento)
        documento->setText(e.CUIT);
    // No WHERE is needed: TurnosTMP holds the single appointment being edited.
    if (!EjecutarDtMod(
            { QStringLiteral("UPDATE TurnosTMP"),
                QStringLiteral("  SET %1:= :id").arg(QLatin1String(columna)) },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(e.IdEmpresa);
            },
            QStringLiteral("No se pudo asignar la empresa al Turno")))
        return;
    releerCopia();
    AModificado = true;
}

void TFrmMedABMTurno::ElegirPaciente()
{
    asignarEmpresa(
        QStringLiteral("Seleccione un Paciente"), 'C', "Id_Paciente", LblPaciente, LblDNI);
}

void TFrmMedABMTurno::ElegirProfesional()
{
    asignarEmpresa(QStringLiteral("Seleccione un Profesional"), 'V', "Id_Profesional",
        LblProfesional, nullptr);
}

void TFrmMedABMTurno::ElegirObraSocial()
{
    asignarEmpresa(
        QStringLiteral("Seleccione una Obra Social"), 'P', "Id_ObraSocial", LblObraSocial, nullptr);
}

void TFrmMedABMTurno::Agregar()
{
    TRCompDetalle r;
    const quint8 tipo = quint8(CmbTipoPrecio->currentData().toInt());
    if (!DialogosTurnos().EditarRenglon(QStringLiteral("Seleccione un Concepto"), tipo, r))
        return;
    // A line without an article could not be repriced by CambiarTipoPrecio nor linked to Articulos
    // later, so it is refused before reaching the copy.
    if (r.IdArticulo == 0) {
        MsjError(QStringLiteral("Debe establecer un Servicio o Producto existente."));
        return;
    }
    // Id_Turno is left at its default 0, because a new appointment has no id yet; Grabar supplies
    // the real one when it stores the lines.
    if (!EjecutarDtMod(
            { QStringLiteral("INSERT INTO TurnosCptosTMP(Id_Articulo, Cantidad, "
                             "Precio, CodConcepto, NomConcepto)VALUES"),
                QStringLiteral("  (:articulo, :cantidad, :precio, :codigo, :nombre);") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("articulo")).setAsInteger(r.IdArticulo);
                // Quantity and price are rounded to two decimals although the columns hold nine,
                // so 1.004 is stored as 1.00.
                ImporteParam(q.paramByName(QStringLiteral("cantidad")),
                    importes::RedondearDecimales(2, r.Cantidad));
                ImporteParam(q.paramByName(QStringLiteral("precio")),
                    importes::RedondearDecimales(2, r.Precio));
                TextoVacioParam(q.paramByName(QStringLiteral("codigo")), r.CodigoArticulo, 10);
                TextoVacioParam(q.paramByName(QStringLiteral("nombre")), r.DescripcionArticulo, 80);
            },
            QStringLiteral("No se pudo agregar el concepto")))
        return;
    releerConceptos();
    AModificado = true;
}

void TFrmMedABMTurno::Eliminar()
{
    if (MyQCptos->isEmpty())
        return;
    if (!MsjConfirmacion(
            QStringLiteral("Seguro de eliminar Ítem : ") + TextoCampo(*MyQCptos, "NomConcepto")))
        return;
    // Taken from the grid's current row before releerConceptos closes the dataset. The lines are
    // only marked in the copy; the stored concepts stay as they are until Grabar.
    const qint64 articulo = EnteroCampo(*MyQCptos, "Id_Articulo");
    // Every line of the same article goes.
    if (!EjecutarDtMod(
            { QStringLiteral("UPDATE TurnosCptosTMP"), QStringLiteral("  SET Estado := 22"),
                QStringLiteral("WHERE (Id_Articulo = :articulo)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("articulo")).setAsInteger(articulo);
            },
            QStringLiteral("No se pudo eliminar el concepto")))
        return;
    releerConceptos();
    AModificado = true;
}

// Reprices the whole appointment for the chosen type. Every line's price is overwritten, including
// one entered through Agregar, and an article for which the lookup gives null gets 0.
void TFrmMedABMTurno::CambiarTipoPrecio()
{
    const int tipo = CmbTipoPrecio->currentData().toInt();
    const auto parametro
        = [&](platform::Query &q) { q.paramByName(QStringLiteral("tipo")).setAsInteger(tipo); };
    // The second statement runs only if the first succeeded, as || stops at the first failure.
    if (!EjecutarDtMod(
            { QStringLiteral("UPDATE TurnosTMP"), QStringLiteral("  SET TipoPrecio:= :tipo;") },
            parametro, QStringLiteral("No se pudo cambiar el tipo de precio"))
        || !EjecutarDtMod({ QStringLiteral("UPDATE TurnosCptosTMP"),
                              QStringLiteral("  SET Precio:= IFNULL(GetPrecioArticulo(Id_Articulo, "
                                             ":tipo), 0);") },
            parametro, QStringLiteral("No se pudo cambiar el tipo de precio")))
        return;
    releerCopia();
    releerConceptos();
    AModificado = true;
}

void TFrmMedABMTurno::GuardarObservacion()
{
    // Only typed text is written, so moving the focus through the memo costs no statement. The
    // flag is cleared only on success, and after a failure the next call tries again.
    if (!m_observacionTecleada || !MyQTurno->isActive())
        return;
    if (EjecutarDtMod(
            { QStringLiteral("UPDATE TurnosTMP"), QStringLiteral("  SET Observacion:= :texto;") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("texto")).setAsString(MemoObservacion->toPlainText());
            },
            QStringLiteral("No se pudo guardar el comentario")))
        m_observacionTecleada = false;
}

void TFrmMedABMTurno::Guardar()
{
    // F2 can be pressed with the cursor still in the memo. No focus-out has happened then, and
    // without this call the last text typed would miss the copy.
    GuardarObservacion();
    QString error;
    // The checks form one chain, so the user sees the first missing item only: patient,
    // professional, health insurer, concepts. The values come from the copy, not from the labels.
    if (enteroCopia("Id_Paciente") == 0)
        error = QStringLiteral("Debe asignar un Paciente");
    else if (DtModMed().Datos().UsaProfesionales && enteroCopia("Id_Profesional") == 0)
        error = QStringLiteral("Debe asignar un Profesional");
    else if (DtModMed().Datos().UsaObrasSociales && enteroCopia("Id_ObraSocial") == 0)
        error = QStringLiteral("Debe asignar una Obra Social");
    else if (MyQCptos->isEmpty())
        error = QStringLiteral("Debe asignar algun Concepto o Servicio");
    if (!error.isEmpty()) {
        MsjError(error);
        return;
    }
    if (!Grabar())
        return;
    // Everything is stored by now, so closing must not ask.
    m_preguntarAlCerrar = false;
    accept();
}

// Stores the copies in one transaction and returns true when there is nothing left to store. On
// failure the user is told, and IdTurno and AModificado keep their values, so the dialog can try
// again.
bool TFrmMedABMTurno::Grabar()
{
    if (!AModificado)
        return true;
    GuardarObservacion();
    if (MyQCptos->recordCount() > kMaxConceptos) {
        MsjError(QStringLiteral("Un Turno no puede tener más de %1 conceptos.").arg(kMaxConceptos));
        return false;
    }
    QString error;
    bool cerrado = false;
    // A local id is used so that IdTurno changes only after the commit; the lambda captures it by
    // reference and therefore sees the value assigned after the insert.
    qint64 id = IdTurno;
    try {
        TTransaccion unidad;
        const auto usuario = [&](platform::Query &q) {
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
            // One binder serves all the statements, and the UPDATE of MedTurnos has no :id
            // parameter.
            if (q.paramNames().contains(QStringLiteral("id"), Qt::CaseInsensitive))
                q.paramByName(QStringLiteral("id")).setAsInteger(id);
        };
        if (EsAlta) {
            platform::Query alta(MyQTurno->connection());
            // Id_Turno is left out of the column list, so MedTurnos assigns its own number and the
            // one in the copy is not used.
            alta.setSql({ QStringLiteral(
                              "INSERT INTO MedTurnos(Id_Entidad, Id_Sucursal, FechaHora, "
                              "Id_Paciente, Id_Profesional, Id_ObraSocial, Observacion, "
                              "TipoPrecio, Id_Usuario, Estado)"),
                QStringLiteral("  SELECT Id_Entidad, Id_Sucursal, FechaHora, Id_Paciente, "
                               "Id_Profesional, Id_ObraSocial, Observacion, TipoPrecio, :usuario, "
                               "Estado FROM TurnosTMP;") });
            alta.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
            alta.execSql();
            // The concept lines inserted below need this id, so the header has to be stored first.
            id = alta.lastInsertId();
        } else {
            // Invoiced or deleted by another workstation meanwhile: the stored row stays.
            if (EstadoTurnoTomado(id) != EstadosTurno::Reservado) {
                // Marks the message as complete, so that it is shown below without the general
                // prefix. The throw leaves the block before confirmar is reached.
                cerrado = true;
                throw platform::DatabaseError(
                    QStringLiteral("El Turno fue facturado o eliminado en otro puesto, no es "
                                   "posible modificarlo."));
            }
            // Date, branch and state are not in the SET list: an edit neither moves an appointment
            // nor changes its state.
            EjecutarEnUnidad(
                { QStringLiteral("UPDATE MedTurnos AS T, TurnosTMP AS TMP "),
                    QStringLiteral("  SET T.Id_Paciente = TMP.Id_Paciente, "
                                   "T.Id_Profesional = TMP.Id_Profesional, "
                                   "T.Id_ObraSocial = TMP.Id_ObraSocial,"),
                    QStringLiteral("      T.TipoPrecio = TMP.TipoPrecio, T.Observacion "
                                   "= TMP.Observacion, T.Id_Usuario = :usuario"),
                    QStringLiteral("WHERE (T.Id_Turno = TMP.Id_Turno);") },
                usuario);
            // The stored concepts are replaced, not compared. With lines A and B stored, B removed
            // and C added, both old rows end in state 22 and new rows are inserted for A and C.
            EjecutarEnUnidad({ QStringLiteral("UPDATE MedTurnosConceptos"),
                                 QStringLiteral("  SET Estado:= 22, Id_Usuario = :usuario"),
                                 QStringLiteral("WHERE (Id_Turno = :id);") },
                usuario);
        }
        // The order keeps the lines as the user saw them: copied lines retain their ids and added
        // ones get higher numbers. The copy's state is not carried over, so the new rows take the
        // column's default.
        EjecutarEnUnidad({ QStringLiteral("INSERT INTO MedTurnosConceptos(Id_Turno, Id_Articulo, "
                                          "Cantidad, Precio, Id_Usuario)"),
                             QStringLiteral("  SELECT :id, Id_Articulo, Cantidad, Precio, :usuario "
                                            "FROM TurnosCptosTMP WHERE NOT(Estado = 22)"),
                             QStringLiteral("  ORDER BY Id_TurnoCpto;") },
            usuario);
        // A commit can fail without throwing, so its error is collected here and reported with the
        // others.
        if (!unidad.confirmar())
            error = unidad.ultimoError();
    } catch (const platform::DatabaseError &e) {
        error = e.message();
    }
    if (!error.isEmpty()) {
        MsjError(cerrado ? error : QStringLiteral("No se pudo grabar el Turno: ") + error);
        return false;
    }
    IdTurno = id;
    AModificado = false;
    return true;
}

// Decides whether the window may close. No question appears when nothing changed, or once
// SoloLectura has switched it off.
bool TFrmMedABMTurno::puedeCerrar()
{
    if (!m_preguntarAlCerrar || !AModificado)
        return true;
    switch (PreguntaGuardarAlCerrar(
        windowTitle(), QStringLiteral("Desea guardar los cambios realizados?"))) {
    case QMessageBox::Yes:
        // If storing fails the window stays open, with the changes still in the copies.
        return Grabar();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TFrmMedABMTurno::reject()
{
    // Escape and the window's close button both arrive here through QDialog, so they share the
    // same question.
    if (puedeCerrar())
        QDialog::reject();
}

bool TFrmMedABMTurno::eventFilter(QObject *obj, QEvent *ev)
{
    // The event is not consumed: the base class still handles it and the memo loses the focus
    // normally.
    if (obj == MemoObservacion && ev->type() == QEvent::FocusOut)
        GuardarObservacion();
    return QDialog::eventFilter(obj, ev);
}

void TFrmMedABMTurno::keyPressEvent(QKeyEvent *ev)
{
    // The shortcut follows the button, so it does nothing in the read-only view, where the button
    // is hidden.
    if (ev->key() == Qt::Key_F2 && BtnGuardar->isVisible()) {
        Guardar();
        return;
    }
    QDialog::keyPressEvent(ev);
}

namespace {

// The one appointment editor, set up by `preparar` (false: nothing is shown) and run modally;
// `alCerrar` reads it back. 0 when another is already open.
int ejecutarEditor(const std::function<bool(TFrmMedABMTurno &)> &preparar,
    const std::function<void(TFrmMedABMTurno &, TModalResult)> &alCerrar = {})
{
    if (g_editor) {
        MsjInformacion(kYaAbierto);
        return 0;
    }
    TEnterComoTabGuard enter(false);
    // Declared before the dialog, so it is destroyed after it: the tables are dropped once the
    // form that reads them is gone.
    TCopiasTurno copias;
    TDialogoTemporal<TFrmMedABMTurno> frm(PropietarioDialogo());
    g_editor = frm.get();
    AplicarSkinEntidad(frm.get());
    // `preparar` has already told the user what went wrong, so this ends like a cancelled dialog.
    if (!preparar(*frm.get()))
        return QMessageBox::Cancel;
    const TModalResult r = frm.Ejecutar();
    if (alCerrar && frm.get())
        alCerrar(*frm.get(), r);
    return r;
}

} // namespace

// Opens the editor on a new or a stored appointment. `idTurno` is changed only when the dialog
// ends with Ok; for a new one it then receives the assigned id.
int MostrarTurno(bool nuevo, qint64 &idTurno, const QDateTime &fechaHora)
{
    return ejecutarEditor(
        [&](TFrmMedABMTurno &f) {
            f.EsAlta = nuevo;
            f.FHora = fechaHora;
            // The incoming id is ignored for a new appointment, which has none until it is stored.
            f.IdTurno = nuevo ? 0 : idTurno;
            return f.Preparar();
        },
        [&](TFrmMedABMTurno &f, TModalResult r) {
            if (r == QMessageBox::Ok)
                idTurno = f.IdTurno;
        });
}

// Shows an appointment without letting it be changed, through the same set-up as an edit.
void VerTurnoFacturado(qint64 idTurno)
{
    ejecutarEditor([&](TFrmMedABMTurno &f) {
        f.EsAlta = false;
        f.IdTurno = idTurno;
        TRFilaAgenda fila;
        // The caller gives only the id, so the date for the heading is read first. If the
        // appointment does not exist, Preparar finds its copy empty and reports it.
        if (LeerTurno(idTurno, fila))
            f.FHora = fila.FechaHora;
        if (!f.Preparar())
            return false;
        f.SoloLectura();
        return true;
    });
}
