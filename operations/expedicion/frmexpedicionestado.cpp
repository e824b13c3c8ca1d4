/*
 * Runs the screen on which the tasks of one voucher in one expedition state are recorded and the
 * state is left. EstadoExp holds what the state requires and Fila the history row being edited;
 * Preparar has to load both before the dialog runs. The task handlers change Fila, save it with
 * grabar and let mostrarFila redraw the controls, while m_mostrando mutes the signals that the
 * redraw causes. Confirmar and RetiraEnDeposito check the tasks in Fila first, then have the move
 * to another state written, and close the dialog only if that succeeded.
 */
#include "operations/expedicion/frmexpedicionestado.h"

#include "companies/dtmodempresas.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "operations/expedicion/dialogosexpedicion.h"
#include "operations/expedicion/expedicion.h"
#include "operations/expedicion/frmexpedicionimagenes.h"
#include "operations/expedicion/imagenesexpedicion.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QCheckBox *casilla(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

QString nombrePersona(qint64 id)
{
    // Id 0 means that nobody is assigned: the empty text skips the lookup and lets the placeholder
    // of the edit show.
    return id == 0 ? QString() : GetCodigoNombreEmpresa(id);
}

} // namespace

// Builds and connects the controls without reading the voucher; what is visible and what is ticked
// is decided later, in Preparar.
TFrmExpedicionEstado::TFrmExpedicionEstado(
    QWidget *owner, qint32 idComp, qint64 idExpComp, quint8 idEstado)
    : TFrmDlgSalida(owner, QStringLiteral("Expedición"), QStringLiteral("&Salir"))
    , IdComp(idComp)
    , IdExpComp(idExpComp)
    , IdEstadoExp(idEstado)
{
    setObjectName(QStringLiteral("FrmExpedicionEstado"));
    MyQImg = CrearConsultaLectura(this, "MyQImg");
    MyQImgDocs = CrearConsultaLectura(this, "MyQImgDocs");

    GrpTareas = CrearGrupo(this, QStringLiteral("Tareas"), "GrpTareas");
    ChkFilm = casilla(GrpTareas, "ChkFilm", QStringLiteral("Film"));
    ChkPeso = casilla(GrpTareas, "ChkPeso", QStringLiteral("Peso"));
    ChkResponsable = casilla(GrpTareas, "ChkResponsable", QStringLiteral("Asigno Responsable"));
    ChkEmpleado = casilla(GrpTareas, "ChkEmpleado", QStringLiteral("Asigno Empleado"));
    ChkGuiaTransporte
        = casilla(GrpTareas, "ChkGuiaTransporte", QStringLiteral("Imprimio Guia de Transporte"));
    ChkImagenes = casilla(GrpTareas, "ChkImagenes", QStringLiteral("Imagenes del pedido"));
    ChkScanDocumentoExpreso = casilla(
        GrpTareas, "ChkScanDocumentoExpreso", QStringLiteral("Scan de Documento del Expreso"));
    ChkBultos = casilla(GrpTareas, "ChkBultos", QStringLiteral("Bultos"));
    ChkEtiqueta = casilla(GrpTareas, "ChkEtiqueta", QStringLiteral("Imprimio Etiquetas"));
    ChkZunchos = casilla(GrpTareas, "ChkZunchos", QStringLiteral("Zunchos"));
    ChkReparto = casilla(GrpTareas, "ChkReparto", QStringLiteral("Reparto"));
    // Only the tasks a person does by hand are ticked here; the others follow what was recorded.
    for (QCheckBox *c : { ChkResponsable, ChkEmpleado, ChkGuiaTransporte, ChkImagenes,
             ChkScanDocumentoExpreso, ChkBultos, ChkReparto }) {
        // The box stays enabled and keeps its normal look, but clicks pass through it and, without
        // focus, the space bar cannot reach it. setChecked still works, which is how mostrarFila
        // ticks it.
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
    }
    for (QCheckBox *c : { ChkFilm, ChkPeso, ChkResponsable, ChkEmpleado, ChkGuiaTransporte,
             ChkImagenes, ChkScanDocumentoExpreso, ChkBultos, ChkEtiqueta, ChkZunchos, ChkReparto })
        GrpTareas->layout()->addWidget(c);

    GrpBultos = CrearGrupo(this, QStringLiteral("Bultos"), "GrpBultos");
    auto *bultos = new QWidget(GrpBultos);
    auto *filaBultos = new QHBoxLayout(bultos);
    filaBultos->setContentsMargins(0, 0, 0, 0);
    SpnBultos = CrearControl<QSpinBox>(bultos, "SpnBultos");
    // Zero has to be allowed so that a row without counted packages can be shown; ConfirmarBultos
    // is what refuses it. QSpinBox limits any value set from code to this range too.
    SpnBultos->setRange(0, 99999);
    BtnBultos = CrearBoton(bultos, "BtnBultos", QStringLiteral("Confirmar"));
    // Enabled by an edit of the count, so a count that was just loaded does not ask to be
    // confirmed again.
    BtnBultos->setEnabled(false);
    filaBultos->addWidget(SpnBultos, 1);
    filaBultos->addWidget(BtnBultos);
    GrpBultos->layout()->addWidget(bultos);

    // The grid and the buttons are references to the member pointers, so one lambda fills the
    // members of either group. The grid takes its name from the group: GrpImagenes gives
    // GrpImagenesGrilla.
    auto grupoImagenes
        = [this](const QString &titulo, const char *nombre, platform::DataGrid *&grilla,
              QPushButton *&agregar, QPushButton *&ver, QPushButton *&eliminar,
              const char *nAgregar, const char *nVer, const char *nEliminar) {
              QGroupBox *g = CrearGrupo(this, titulo, nombre);
              grilla = new platform::DataGrid(g);
              grilla->setObjectName(QLatin1String(nombre) + QStringLiteral("Grilla"));
              grilla->setEditable(false);
              g->layout()->addWidget(grilla);
              g->layout()->addItem(CrearFilaBotones(g,
                  { { agregar, nAgregar, QStringLiteral("Agregar") },
                      { ver, nVer, QStringLiteral("Ver") },
                      { eliminar, nEliminar, QStringLiteral("Eliminar") } }));
              return g;
          };
    GrpImagenes = grupoImagenes(QStringLiteral("Imagenes"), "GrpImagenes", GrdImg, BtnAgregarImg,
        BtnVerImg, BtnEliminarImg, "BtnAgregarImg", "BtnVerImg", "BtnEliminarImg");
    GrpDocumentos = grupoImagenes(QStringLiteral("Documentos Externos"), "GrpDocumentos",
        GrdImgDocs, BtnAgregarDoc, BtnVerDoc, BtnEliminarDoc, "BtnAgregarDoc", "BtnVerDoc",
        "BtnEliminarDoc");

    GrpResponsables = CrearGrupo(this, QStringLiteral("Responsables"), "GrpResponsables");
    auto persona
        = [this](const QString &titulo, QLineEdit *&edit, QPushButton *&elegir,
              QPushButton *&limpiar, const char *nEdit, const char *nElegir, const char *nLimpiar) {
              // Each person gets a widget of its own around button, edit and clear button, so that
              // Preparar can hide the whole line through parentWidget().
              auto *w = new QWidget(GrpResponsables);
              auto *fila = new QHBoxLayout(w);
              fila->setContentsMargins(0, 0, 0, 0);
              edit = CrearEdit(w, nEdit, 200);
              edit->setReadOnly(true);
              elegir = CrearBoton(w, nElegir, titulo);
              limpiar = CrearBoton(w, nLimpiar, QStringLiteral("X"));
              fila->addWidget(elegir);
              fila->addWidget(edit, 1);
              fila->addWidget(limpiar);
              GrpResponsables->layout()->addWidget(w);
          };
    persona(QStringLiteral("Empleado [F3] :"), EdtEmpleado, BtnEmpleado, BtnLimpiarEmpleado,
        "EdtEmpleado", "BtnEmpleado", "BtnLimpiarEmpleado");
    persona(QStringLiteral("Responsable [F4] :"), EdtResponsable, BtnResponsable,
        BtnLimpiarResponsable, "EdtResponsable", "BtnResponsable", "BtnLimpiarResponsable");
    EdtEmpleado->setPlaceholderText(QStringLiteral("Indique Empleado a cargo"));
    EdtResponsable->setPlaceholderText(QStringLiteral("Indique Responsable de la Operación"));

    auto *acciones = CrearFilaBotones(this,
        { { BtnReparto, "BtnReparto", QStringLiteral("Reparto") },
            { BtnGuiaTransporte, "BtnGuiaTransporte", QStringLiteral("Guia de Transporte") },
            { BtnComentario, "BtnComentario", QStringLiteral("Comentario") } });
    BtnReparto->setEnabled(false); // delivery runs record themselves on their own screens

    auto *derecha = new QVBoxLayout;
    for (QWidget *w : { static_cast<QWidget *>(GrpBultos), static_cast<QWidget *>(GrpImagenes),
             static_cast<QWidget *>(GrpDocumentos), static_cast<QWidget *>(GrpResponsables) })
        derecha->addWidget(w);
    derecha->addLayout(acciones);
    auto *centro = new QHBoxLayout;
    centro->addWidget(GrpTareas);
    centro->addLayout(derecha, 1);

    auto *abajo = CrearFilaBotones(this,
        { { BtnConfirmar, "BtnConfirmar", QStringLiteral("Confirmar Estado Actual") },
            { BtnRetira, "BtnRetira", QStringLiteral("Retira en depósito") } });
    abajo->addStretch(1);
    abajo->addLayout(FilaBotones());
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(centro, 1);
    raiz->addLayout(abajo);

    // Editing the count withdraws its confirmation in memory, so the task counts as not done until
    // BtnBultos is pressed; nothing is saved here. The m_mostrando test keeps a count set by the
    // code from being taken for an edit.
    connect(SpnBultos, &QSpinBox::valueChanged, this, [this] {
        if (m_mostrando)
            return;
        BtnBultos->setEnabled(true);
        Fila.ChkBultos = false;
        ChkBultos->setChecked(false);
    });
    connect(BtnBultos, &QPushButton::clicked, this, &TFrmExpedicionEstado::ConfirmarBultos);
    tildar(ChkPeso, &TRExpCompEstado::ChkPeso);
    tildar(ChkFilm, &TRExpCompEstado::ChkFilm);
    tildar(ChkEtiqueta, &TRExpCompEstado::ChkEtiqueta);
    tildar(ChkZunchos, &TRExpCompEstado::ChkZunchos);
    ConectarClics(this,
        { { BtnGuiaTransporte, &TFrmExpedicionEstado::GuiaTransporte },
            { BtnEmpleado, [this] { ElegirPersona(false); } },
            { BtnResponsable, [this] { ElegirPersona(true); } },
            { BtnLimpiarEmpleado, [this] { LimpiarPersona(false); } },
            { BtnLimpiarResponsable, [this] { LimpiarPersona(true); } },
            { BtnComentario, &TFrmExpedicionEstado::Comentario } });
    // The flag is captured by value, so each connection keeps the list it was made for; a
    // reference would point to a loop variable that no longer exists when the button is clicked.
    for (bool doc : { false, true }) {
        connect(doc ? BtnAgregarDoc : BtnAgregarImg, &QPushButton::clicked, this,
            [this, doc] { AgregarImagenes(doc); });
        connect(doc ? BtnVerDoc : BtnVerImg, &QPushButton::clicked, this,
            [this, doc] { VerImagen(doc); });
        connect(doc ? BtnEliminarDoc : BtnEliminarImg, &QPushButton::clicked, this,
            [this, doc] { EliminarImagen(doc); });
    }
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmExpedicionEstado::Confirmar);
    connect(BtnRetira, &QPushButton::clicked, this, &TFrmExpedicionEstado::RetiraEnDeposito);
    resize(820, 600);
}

// Ties a box to one bool of the row through a pointer to member, so the same handler serves all
// the tasks ticked by hand. A tick is saved at once, without a separate save step. The handler
// stops during a redraw, or when the row already has the value, so that grabar's own redraw does
// not start another save.
void TFrmExpedicionEstado::tildar(QCheckBox *chk, bool TRExpCompEstado::*miembro)
{
    connect(chk, &QCheckBox::toggled, this, [this, miembro](bool tildado) {
        if (m_mostrando || Fila.*miembro == tildado)
            return;
        Fila.*miembro = tildado;
        grabar();
    });
}

// Must return true before the dialog is executed, since the handlers work on the EstadoExp and
// Fila filled here. When the state is not active or the voucher has no history row for it, the
// user has already been told on return.
bool TFrmExpedicionEstado::Preparar()
{
    if (!CargarEstadoExpedicion(IdEstadoExp, EstadoExp)
        || !CargarExpCompEstado(IdExpComp, IdEstadoExp, Fila)) {
        MsjError(QStringLiteral("El comprobante no tiene el estado de expedición ")
            + NombreEstadoExpedicion(IdEstadoExp) + QStringLiteral(" activo."));
        return false;
    }
    const TREstadoExpedicion &e = EstadoExp;
    // The signed document also matters in a state that allows collection at the warehouse, so its
    // box and its group show for either flag, even when UsaScanDocumento is off.
    const std::pair<QCheckBox *, bool> visibles[]
        = { { ChkFilm, e.ChkFilm }, { ChkPeso, e.ChkPeso }, { ChkResponsable, e.ChkResponsable },
              { ChkEmpleado, e.ChkEmpleado }, { ChkGuiaTransporte, e.UsaGuiaTransporte },
              { ChkImagenes, e.UsaImagenes },
              { ChkScanDocumentoExpreso, e.UsaScanDocumento || e.PermiteRetirarPorCliente },
              { ChkBultos, e.UsaBultos }, { ChkEtiqueta, e.UsaEtiqueta },
              { ChkZunchos, e.UsaZunchos }, { ChkReparto, e.ChkReparto } };
    for (const auto &[c, v] : visibles)
        c->setVisible(v);
    GrpBultos->setVisible(e.UsaBultos);
    GrpImagenes->setVisible(e.UsaImagenes);
    GrpDocumentos->setVisible(e.UsaScanDocumento || e.PermiteRetirarPorCliente);
    GrpResponsables->setVisible(e.ChkEmpleado || e.ChkResponsable);
    // The three controls share one row widget, so hiding their parent hides the line. The casts
    // give the braced list, which mixes edits and buttons, a single element type.
    for (QWidget *w : { static_cast<QWidget *>(EdtEmpleado), static_cast<QWidget *>(BtnEmpleado),
             static_cast<QWidget *>(BtnLimpiarEmpleado) })
        w->parentWidget()->setVisible(e.ChkEmpleado);
    EdtResponsable->parentWidget()->setVisible(e.ChkResponsable);
    BtnReparto->setVisible(e.ChkReparto);
    BtnGuiaTransporte->setVisible(e.UsaGuiaTransporte);
    BtnRetira->setVisible(e.PermiteRetirarPorCliente);
    BtnConfirmar->setText(QStringLiteral("Confirrmar Estado : ") + e.EstadoExp.toUpper());
    // A past state (opened from the history) is shown, not left again.
    const bool actual = Fila.Estado == 5;
    BtnConfirmar->setEnabled(actual);
    BtnRetira->setEnabled(actual);
    mostrarFila();
    // The lists are filtered by Fila.IdExpCompEstados, so they can only be opened once the row has
    // been loaded.
    abrirImagenes();
    return true;
}

void TFrmExpedicionEstado::mostrarFila()
{
    // Raised for the whole copy, because setChecked and setValue emit the same signals as a user's
    // edit. Without it, putting a stored 12 into a box that shows 0 would run the valueChanged
    // handler and clear Fila.ChkBultos.
    m_mostrando = true;
    const std::pair<QCheckBox *, bool> casillas[]
        = { { ChkFilm, Fila.ChkFilm }, { ChkPeso, Fila.ChkPeso },
              { ChkResponsable, Fila.ChkResponsable }, { ChkEmpleado, Fila.ChkEmpleado },
              { ChkGuiaTransporte, Fila.ChkGuiaTransporte }, { ChkImagenes, Fila.ChkImagenes },
              { ChkScanDocumentoExpreso, Fila.ChkScanDocumentoExpreso },
              { ChkBultos, Fila.ChkBultos }, { ChkEtiqueta, Fila.ChkEtiqueta },
              { ChkZunchos, Fila.ChkZunchos }, { ChkReparto, Fila.ChkReparto } };
    for (const auto &[c, v] : casillas)
        c->setChecked(v);
    SpnBultos->setValue(Fila.Bultos);
    // The row keeps only the ids of the people, so their names are looked up at each redraw.
    EdtEmpleado->setText(nombrePersona(Fila.IdEmpEmpleado));
    EdtResponsable->setText(nombrePersona(Fila.IdEmpResponsable));
    m_mostrando = false;
}

void TFrmExpedicionEstado::abrirImagenes()
{
    for (bool doc : { false, true }) {
        platform::Query *q = lista(doc);
        // This runs again after images are added or deleted, when the query is still open from the
        // previous time; it is closed before its SQL is set.
        q->close();
        // Both lists come from one table and differ only in EsDocumento. Rows in state 22 are left
        // out, so what was deleted does not appear.
        q->setSql({ QStringLiteral("SELECT Id_ExpCompEstImg, FileName"),
            QStringLiteral("FROM ExpedicionComprobantesEstadosExp_Imagenes"),
            QStringLiteral("WHERE NOT(Estado = 22) AND (EsDocumento = :doc)"),
            QStringLiteral("  AND (Id_ExpCompEstados = :fila)"),
            QStringLiteral("ORDER BY Id_ExpCompEstImg") });
        q->paramByName(QStringLiteral("doc")).setAsBoolean(doc);
        q->paramByName(QStringLiteral("fila")).setAsInteger(Fila.IdExpCompEstados);
        q->open();
        // The id stays hidden in the grid but is needed in the query: viewing, deleting and
        // attaching a document to the mail all read it from the current record.
        MostrarEnGrilla(doc ? GrdImgDocs : GrdImg, q, { CampoOculto("Id_ExpCompEstImg") });
    }
}

// Redraws from Fila whether or not the save worked. The redraw is also what ticks the boxes that
// cannot be clicked, after a handler has changed their field.
bool TFrmExpedicionEstado::grabar()
{
    const bool ok = GrabarTareasExpCompEstado(Fila);
    mostrarFila();
    return ok;
}

void TFrmExpedicionEstado::ConfirmarBultos()
{
    const int n = SpnBultos->value();
    if (n == 0) {
        MsjError(QStringLiteral("Indique una cantidad de bultos válida."));
        return;
    }
    // Goes off before the question, whatever the answer; the next edit of the count enables it
    // again.
    BtnBultos->setEnabled(false);
    if (MsjConfirmarOAnular(
            QStringLiteral("Confirma que son ") + QString::number(n) + QStringLiteral(" bultos"))) {
        // The count and its tick change together, so a ticked row carries the number the user
        // agreed to.
        Fila.Bultos = n;
        Fila.ChkBultos = true;
        grabar();
        return;
    }
    // On refusal the count held in the row comes back: with 12 in Fila and 15 typed, the box
    // returns to 12. The flag keeps this from being taken for an edit, which would enable
    // BtnBultos again.
    m_mostrando = true;
    SpnBultos->setValue(Fila.Bultos);
    m_mostrando = false;
}

void TFrmExpedicionEstado::GuiaTransporte()
{
    // The box cannot be clicked, so this button is the way to tick it; pressing it again leaves it
    // ticked.
    Fila.ChkGuiaTransporte = true;
    grabar();
}

// The flag chooses both fields at once: true the responsible person, false the employee. Id and
// tick are set together, so a ticked task has a person behind it. A cancelled choice, or one with
// id 0, leaves the row as it was and saves nothing.
void TFrmExpedicionEstado::ElegirPersona(bool responsable)
{
    TREmpresa e;
    if (!DialogosExpedicion().ElegirEmpresa(responsable
                ? QStringLiteral("Seleccione un Responsable")
                : QStringLiteral("Seleccione un Empleado"),
            ClasesEmpresa(QStringLiteral("EV")), e)
        || e.IdEmpresa == 0)
        return;
    (responsable ? Fila.IdEmpResponsable : Fila.IdEmpEmpleado) = e.IdEmpresa;
    (responsable ? Fila.ChkResponsable : Fila.ChkEmpleado) = true;
    grabar();
}

// The counterpart of ElegirPersona: id and tick are cleared together, without a question, and the
// redraw empties the edit.
void TFrmExpedicionEstado::LimpiarPersona(bool responsable)
{
    (responsable ? Fila.IdEmpResponsable : Fila.IdEmpEmpleado) = 0;
    (responsable ? Fila.ChkResponsable : Fila.ChkEmpleado) = false;
    grabar();
}

void TFrmExpedicionEstado::Comentario()
{
    // The dialog works on a copy, so cancelling it leaves the comment of the row unchanged.
    QString texto = Fila.Comentario;
    if (!DialogosExpedicion().PedirComentario(QStringLiteral("Comentario"), texto))
        return;
    Fila.Comentario = texto;
    grabar();
}

void TFrmExpedicionEstado::AgregarImagenes(bool documentos)
{
    QStringList archivos;
    // Any result other than 1 ends here, before anything is stored or ticked.
    if (RecibirImagenesExpedicion(QStringLiteral("Esperando Imagenes..."), archivos) != 1)
        return;
    const int guardadas = GuardarImagenesExpedicion(Fila, documentos, archivos);
    // The list is read again even when no file was stored, so it shows what the table holds.
    abrirImagenes();
    // One stored file is enough for the task: with three received and one stored the box is
    // ticked. With none, the tick keeps its earlier value, which may come from images added
    // before.
    if (guardadas <= 0)
        return;
    (documentos ? Fila.ChkScanDocumentoExpreso : Fila.ChkImagenes) = true;
    grabar();
}

void TFrmExpedicionEstado::VerImagen(bool documentos)
{
    platform::Query *q = lista(documentos);
    if (q->isEmpty())
        return;
    // The stored image is first written out to a file, which is then opened outside this screen.
    // An empty path means there is no file to open, and this method ends without a message.
    const QString ruta = ExtraerImagenExpedicion(EnteroCampo(*q, "Id_ExpCompEstImg"));
    if (!ruta.isEmpty())
        DialogosExpedicion().AbrirArchivoExterno(ruta);
}

void TFrmExpedicionEstado::EliminarImagen(bool documentos)
{
    platform::Query *q = lista(documentos);
    // The empty test comes first, so the file name for the question is read only when there is a
    // current record.
    if (q->isEmpty()
        || !MsjConfirmacion(QStringLiteral("Desea eliminar el documento \"")
            + TextoCampo(*q, "FileName") + QStringLiteral("\" ?")))
        return;
    EliminarImagenExpedicion(EnteroCampo(*q, "Id_ExpCompEstImg"));
    // The tick is worked out again from what remains, not simply cleared: of two images, deleting
    // one keeps the task done and deleting the other undoes it.
    abrirImagenes();
    (documentos ? Fila.ChkScanDocumentoExpreso : Fila.ChkImagenes)
        = HayImagenesExpedicion(Fila.IdExpCompEstados, documentos);
    grabar();
}

void TFrmExpedicionEstado::Confirmar()
{
    // The false says that this is not a collection, so the signed document is not asked for here
    // as it is in RetiraEnDeposito.
    if (!VerificarTareasExpedicion(EstadoExp, Fila, false))
        return;
    // The document current in the external list is the one attached to the mail; 0 stands for a
    // mail without attachment.
    const qint64 documento
        = MyQImgDocs->isEmpty() ? 0 : EnteroCampo(*MyQImgDocs, "Id_ExpCompEstImg");
    // A refused move leaves the dialog open and sends no mail.
    if (!ConfirmarEstadoExpedicion(Fila))
        return;
    // Comes after the move is stored, so the customer is not told of a dispatch that was refused.
    // EstadoExp still describes the state just confirmed, whose mail settings apply. The call
    // returns nothing, so the dialog closes whatever became of the mail.
    EnviarMailDespacho(IdComp, EstadoExp, documento);
    accept();
}

void TFrmExpedicionEstado::RetiraEnDeposito()
{
    // The true adds the signed document to the tasks checked, as the goods leave with whoever
    // collects them.
    if (!VerificarTareasExpedicion(EstadoExp, Fila, true))
        return;
    TRComprobante comp;
    // Loaded for its IdEmpresa, the customer against whom the choice below is compared.
    CargarComprobante(IdComp, comp);
    TREmpresa quien;
    for (;;) {
        // Emptied on each round so that nothing of a company turned down before remains in the
        // next choice.
        quien = TREmpresa();
        if (!DialogosExpedicion().ElegirEmpresa(QStringLiteral("Seleccione Cliente o Transporte"),
                ClasesEmpresa(QStringLiteral("CRV")), quien)
            || quien.IdEmpresa == 0)
            return;
        // A class C company has to be the voucher's own customer; the other classes pass with any
        // id. For a voucher of company 40, a class C company 52 is turned down with a message and
        // the question comes back. The loop ends with an accepted company or, through the return
        // above, when the user gives up.
        if (quien.Clase == u'C' && quien.IdEmpresa != comp.IdEmpresa) {
            MsjInformacion(
                quien.Codigo + QStringLiteral(", no es el mismo cliente de la operación."));
            continue;
        }
        break;
    }
    // The comment is taken as it stands whether or not the note was accepted.
    QString comentario = Fila.Comentario;
    DialogosExpedicion().PedirComentario(QStringLiteral("Comentario"), comentario);
    // The dialog closes only when the collection was stored; a refusal leaves it open.
    if (RegistrarRetiroExpedicion(Fila, quien.IdEmpresa, comentario))
        accept();
}

bool TFrmExpedicionEstado::TeclaDialogo(QKeyEvent *ev)
{
    // Combinations such as Shift+F3 are not taken here and go on to the base dialog.
    if (ev->modifiers() == Qt::NoModifier) {
        // The key obeys the same limits as the button: when Preparar has hidden the employee's
        // line, F3 must not assign anyone. isVisible is also false when a parent is hidden, so
        // testing the edit covers its row widget. Returning true marks the key as handled.
        if (ev->key() == Qt::Key_F3 && GrpResponsables->isVisible() && EdtEmpleado->isVisible()) {
            ElegirPersona(false);
            return true;
        }
        if (ev->key() == Qt::Key_F4 && GrpResponsables->isVisible()
            && EdtResponsable->isVisible()) {
            ElegirPersona(true);
            return true;
        }
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

TModalResult MostrarExpedicionEstado(qint32 idComp, qint64 idExpComp, quint8 idEstado)
{
    TDialogoTemporal<TFrmExpedicionEstado> frm(PropietarioDialogo(), idComp, idExpComp, idEstado);
    // Preparar has already told the user why it failed, so the dialog is not shown and the caller
    // gets the same answer as for a cancelled one.
    if (!frm->Preparar())
        return QMessageBox::Cancel;
    return frm.Ejecutar();
}
