/*
 * Runs one dialog over a company's text messages and voice recordings, either for maintenance or
 * read-only. Abrir loads two queries, one per tab, and each scroll of a query leads back to
 * MostrarTexto or EstadoBotones, which redraw the form from the current row and state. Text is
 * typed straight into the memo between Nuevo or Edita and Guardar or CancelarEdicion, with
 * m_editando marking that span and holding the list still. Audio has no such editing state: a
 * recording runs from Nuevo to DetenerGrabacion, timed by JvTimer, and is stored as soon as it
 * stops. Whether a recording is running is asked of the shared platform recorder, not kept in the
 * form.
 */
#include "companies/frmempresamensaje.h"

#include "companies/altarapidaempresa.h"
#include "companies/dtmodempresas.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmlinea.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "foundation/teclasform.h"
#include "foundation/temporizador.h"
#include "platform/audiorecorder.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "session/permisos.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Formats a duration by adding it to midnight, so 75000 ms gives "00:01:15". As a QTime it would
// wrap round to zero at 24 hours.
QString hhmmss(int ms)
{
    return QTime(0, 0).addMSecs(ms).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

// Builds the controls, then the timer, then the signal connections. That order matters: QTabWidget
// emits currentChanged when its first tab is added, and EstadoBotones, connected to it further
// down, touches buttons from all over the form that must exist by then. No data is read here;
// Abrir does that.
TFrmEmpresaMensaje::TFrmEmpresaMensaje(QWidget *owner, const TREmpresa &e)
    : TFrmDlgBase(owner, QStringLiteral("Mensaje Empresa"), false)
    , E(e)
{
    setObjectName(QStringLiteral("FrmEmpresaMensaje"));
    MyQEmpresaMensaje = CrearConsultaLectura(this, "MyQEmpresaMensaje");
    MyQEmpresaMsjeAudio = CrearConsultaLectura(this, "MyQEmpresaMsjeAudio");
    ActEmpresasMensajesAudio
        = CrearControl<QAction>(this, "ActEmpresasMensajesAudio", QStringLiteral("&Reproducir"));

    cxPageCtrlMensajes = CrearControl<QTabWidget>(this, "cxPageCtrlMensajes");
    cxTabSheetMsjTxt = new QWidget(cxPageCtrlMensajes);
    GrpBxMsj = CrearControl<QGroupBox>(
        cxTabSheetMsjTxt, "GrpBxMsj", QStringLiteral("Ultimo Mensaje Empresa"));
    cxDBMemoEmpresaMensajeUltimo
        = CrearControl<QPlainTextEdit>(GrpBxMsj, "cxDBMemoEmpresaMensajeUltimo");
    (new QVBoxLayout(GrpBxMsj))->addWidget(cxDBMemoEmpresaMensajeUltimo);
    (new QVBoxLayout(cxTabSheetMsjTxt))->addWidget(GrpBxMsj);
    cxTabSheetMsjAudio = new QWidget(cxPageCtrlMensajes);
    auto *audio = new QVBoxLayout(cxTabSheetMsjAudio);
    cxGridMsjAudio = CrearControl<platform::DataGrid>(cxTabSheetMsjAudio, "cxGridMsjAudio");
    cxGridMsjAudio->setEditable(false);
    JvPnlTiempoGrabacion = CrearControl<QWidget>(cxTabSheetMsjAudio, "JvPnlTiempoGrabacion");
    auto *grabacion = new QHBoxLayout(JvPnlTiempoGrabacion);
    JvLblTiempoGrabacion = CrearControl<QLabel>(
        JvPnlTiempoGrabacion, "JvLblTiempoGrabacion", QStringLiteral("00:00:00"));
    JvXPBtnStopRec = CrearBoton(JvPnlTiempoGrabacion, "JvXPBtnStopRec", QStringLiteral("Detener"));
    JvXPBtnStopRec->setToolTip(QStringLiteral("Detiene Grabación"));
    grabacion->addWidget(JvLblTiempoGrabacion);
    grabacion->addWidget(JvXPBtnStopRec);
    JvPnlTiempoGrabacion->hide();
    audio->addWidget(cxGridMsjAudio, 1);
    audio->addWidget(JvPnlTiempoGrabacion);
    // The order of these two calls fixes the tab indexes: 0 is text and 1 is audio. EnAudio and
    // Abrir use those numbers directly, so a tab inserted before them would break both.
    cxPageCtrlMensajes->addTab(cxTabSheetMsjTxt, QStringLiteral("Mensajes"));
    cxPageCtrlMensajes->addTab(cxTabSheetMsjAudio, QStringLiteral("Audio"));

    PnlBtnABM = CrearPanelBotones(this, "PnlBtnABM",
        { { JvXPBtnNuevo, "JvXPBtnNuevo", QStringLiteral("&Nuevo [Ins]") },
            { JvXPBtnEdita, "JvXPBtnEdita", QStringLiteral("&Edita [F4]") },
            { JvXPBtnBorra, "JvXPBtnBorra", QStringLiteral("&Eliminar [Sup]") },
            { JvXPBtnGrabar, "JvXPBtnGrabar", QStringLiteral("&Guardar [F2]") },
            { JvXPBtnCancelar, "JvXPBtnCancelar", QStringLiteral("&Cancelar") },
            { JvXPBtnMsjAudioPlay, "JvXPBtnMsjAudioPlay", QStringLiteral("&Reproducir") } });
    BtnPrimero = CrearBoton(this, "BtnPrimero", QStringLiteral("|<"));
    BtnAnterior = CrearBoton(this, "BtnAnterior", QStringLiteral("<"));
    BtnSiguiente = CrearBoton(this, "BtnSiguiente", QStringLiteral(">"));
    BtnUltimo = CrearBoton(this, "BtnUltimo", QStringLiteral(">|"));
    JvXPBtnImprimir = CrearBoton(this, "JvXPBtnImprimir", QStringLiteral("&Imprimir [F7]"));
    // Counting up from 0 puts the navigation and print buttons, in this order, ahead of the
    // buttons the row already holds.
    int i = 0;
    for (QPushButton *b : { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo, JvXPBtnImprimir })
        FilaBotones()->insertWidget(i++, b);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(cxPageCtrlMensajes, 1);
    raiz->addWidget(PnlBtnABM);
    raiz->addLayout(FilaBotones());

    JvTimer = CrearTemporizador(QStringLiteral("JvTimer"));
    // One tick per second. Tick adds this same interval to the recorded time, so the counter
    // follows the timer if the value is changed.
    JvTimer->SetIntervalo(1000);
    JvTimer->AlVencer = [this] { Tick(); };

    ConectarClics(this,
        { { JvXPBtnNuevo, &TFrmEmpresaMensaje::Nuevo },
            { JvXPBtnEdita, &TFrmEmpresaMensaje::Edita },
            { JvXPBtnBorra, &TFrmEmpresaMensaje::Eliminar },
            { JvXPBtnGrabar, &TFrmEmpresaMensaje::Guardar },
            { JvXPBtnCancelar, &TFrmEmpresaMensaje::CancelarEdicion },
            { JvXPBtnMsjAudioPlay, &TFrmEmpresaMensaje::Reproducir },
            { JvXPBtnImprimir, &TFrmEmpresaMensaje::Imprimir },
            { JvXPBtnStopRec, &TFrmEmpresaMensaje::DetenerGrabacion } });
    connect(
        cxGridMsjAudio, &QAbstractItemView::doubleClicked, this, &TFrmEmpresaMensaje::Reproducir);
    connect(
        cxPageCtrlMensajes, &QTabWidget::currentChanged, this, &TFrmEmpresaMensaje::EstadoBotones);
    // Takes a pointer to one of the dataset's move methods and ties it to a button. The move is
    // ignored during an edit, because Guardar takes the id of an edited message from the current
    // row, and a move would make it save the text over another message.
    auto mover = [this](QPushButton *b, void (platform::Dataset::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] {
            if (!m_editando)
                (MyQEmpresaMensaje->*f)();
        });
    };
    mover(BtnPrimero, &platform::Dataset::first);
    mover(BtnAnterior, &platform::Dataset::prior);
    mover(BtnSiguiente, &platform::Dataset::next);
    mover(BtnUltimo, &platform::Dataset::last);
    // Any move of the text query, by button, key or code, repaints the memo through this signal,
    // so the movers don't have to do it themselves.
    connect(MyQEmpresaMensaje, &platform::Dataset::afterScroll, this,
        &TFrmEmpresaMensaje::MostrarTexto);
    connect(MyQEmpresaMsjeAudio, &platform::Dataset::afterScroll, this,
        &TFrmEmpresaMensaje::EstadoBotones);
    resize(560, 460);
}

// The recorder is reached through a platform function and not owned by the form, so destroying the
// form would not end a recording by itself. The bytes that stopRecording returns are ignored here,
// so nothing is stored.
TFrmEmpresaMensaje::~TFrmEmpresaMensaje()
{
    // A recording left running is dropped with the form.
    if (platform::audioRecorder().isRecording())
        platform::audioRecorder().stopRecording();
}

// Has to run once before the dialog is executed: it applies the permissions, opens both queries
// and sets the form for maintenance or read-only use. Both lists start on their last row, which is
// the highest Id_Empresa_Mensaje because of the ORDER BY.
void TFrmEmpresaMensaje::Abrir(bool soloLectura)
{
    SoloLectura = soloLectura;
    // Comes before the action is read: the enabled and visible state of ActEmpresasMensajesAudio
    // decides below whether the audio tab can be used and whether it is shown at all.
    AplicarPermisos(this);
    const bool audio = ActEmpresasMensajesAudio->isEnabled();
    cxPageCtrlMensajes->setTabEnabled(1, audio);
    cxPageCtrlMensajes->setTabVisible(1, ActEmpresasMensajesAudio->isVisible());
    cxPageCtrlMensajes->setCurrentIndex(0);
    // Rows with Estado 22 are left out of this list and of the audio list below, so they count
    // neither in the "n de m" title nor in the button states.
    MyQEmpresaMensaje->setSql({ QStringLiteral("SELECT * "),
        QStringLiteral("FROM Empresas_Mensajes AS EM"),
        QStringLiteral("WHERE EM.Id_Empresa= :IdEmp"), QStringLiteral("      AND NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_Empresa_Mensaje") });
    MyQEmpresaMensaje->paramByName(QStringLiteral("IdEmp")).setAsInteger(E.IdEmpresa);
    MyQEmpresaMensaje->open();
    // Names its columns instead of using SELECT *, as the list needs no sound data. Reproducir
    // fetches the recording by id when it is played.
    MyQEmpresaMsjeAudio->setSql({ QStringLiteral(
                                      "SELECT Id_Empresa_Mensaje, FechaAlta, Descripcion, Usuario"),
        QStringLiteral("FROM Empresas_MensajesAudio AS EMA"),
        QStringLiteral("WHERE EMA.Id_Empresa=:IdEmp"), QStringLiteral("      AND NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_Empresa_Mensaje") });
    MyQEmpresaMsjeAudio->paramByName(QStringLiteral("IdEmp")).setAsInteger(E.IdEmpresa);
    MyQEmpresaMsjeAudio->open();
    MostrarEnGrilla(cxGridMsjAudio, MyQEmpresaMsjeAudio,
        { CampoOculto("Id_Empresa_Mensaje"),
            CampoFormato("FechaAlta", QStringLiteral("dd/mm/yyyy")) });
    MyQEmpresaMensaje->last();
    MyQEmpresaMsjeAudio->last();
    // Hiding the panel removes the maintenance buttons, but the keys still arrive. That is why
    // Nuevo, Edita and Eliminar test SoloLectura themselves.
    PnlBtnABM->setVisible(!soloLectura);
    if (soloLectura) {
        setWindowTitle(QStringLiteral("Mensajes de la Empresa \"") + ArmarCodNomEmpresa(E) + u'"');
        BtnAceptar->setText(QStringLiteral("&Aceptar"));
        BtnCancelar->hide();
    } else {
        setWindowTitle(
            QStringLiteral("ABM Mensajes de la Empresa \"") + ArmarCodNomEmpresa(E) + u'"');
    }
    // Called directly so that the title, memo and buttons are also right for an empty list,
    // without relying on a scroll signal.
    MostrarTexto();
}

bool TFrmEmpresaMensaje::EnAudio() const
{
    return cxPageCtrlMensajes->currentIndex() == 1;
}

// Gives the id of the row the query stands on, or 0 when it is closed or empty. Callers treat 0 as
// "no message", and both queries can be passed because they share the column name.
qint32 TFrmEmpresaMensaje::idActual(platform::Query *q) const
{
    if (!q->isActive() || q->isEmpty())
        return 0;
    return qint32(q->fieldByName(QStringLiteral("Id_Empresa_Mensaje")).asInteger());
}

// Copies the current text message into the memo and its position into the group title, for example
// "Mensaje 3 de 5 - " followed by the date. An empty or closed query gives "Sin mensajes" and a
// blank memo.
void TFrmEmpresaMensaje::MostrarTexto()
{
    // During an edit the memo holds unsaved typing, which a scroll signal must not overwrite. Code
    // that ends an edit therefore clears m_editando before calling this method.
    if (m_editando)
        return;
    const int n = MyQEmpresaMensaje->isActive() ? MyQEmpresaMensaje->recordCount() : 0;
    if (n == 0) {
        GrpBxMsj->setTitle(QStringLiteral("Sin mensajes"));
        cxDBMemoEmpresaMensajeUltimo->clear();
    } else {
        GrpBxMsj->setTitle(QStringLiteral("Mensaje ") + QString::number(MyQEmpresaMensaje->recNo())
            + QStringLiteral(" de ") + QString::number(n) + QStringLiteral(" - ")
            + FechaATexto(true,
                QDateTimeAFecha(
                    MyQEmpresaMensaje->fieldByName(QStringLiteral("FechaAlta")).asDateTime())));
        cxDBMemoEmpresaMensajeUltimo->setPlainText(
            MyQEmpresaMensaje->fieldByName(QStringLiteral("Mensaje")).asString());
    }
    // Marks the loaded text as the unmodified starting point. Validar later reads this flag to
    // decide whether there is anything to ask about.
    cxDBMemoEmpresaMensajeUltimo->document()->setModified(false);
    EstadoBotones();
}

// Derives the button and memo states afresh from the visible tab, m_editando and the recorder.
// Call it after changing any of these; it keeps nothing of its own and can be called repeatedly.
void TFrmEmpresaMensaje::EstadoBotones()
{
    const bool audio = EnAudio();
    const bool grabando = platform::audioRecorder().isRecording();
    // Counts the rows of the visible tab's list, so Edita and Eliminar follow what the user is
    // looking at. With two texts and no recordings, both are enabled on the text tab and disabled
    // on the audio tab.
    const int n = (audio ? MyQEmpresaMsjeAudio : MyQEmpresaMensaje)->isActive()
        ? (audio ? MyQEmpresaMsjeAudio : MyQEmpresaMensaje)->recordCount()
        : 0;
    JvXPBtnNuevo->setEnabled(!m_editando && !grabando);
    JvXPBtnEdita->setEnabled(!m_editando && !grabando && n > 0);
    JvXPBtnBorra->setEnabled(!m_editando && !grabando && n > 0);
    JvXPBtnGrabar->setEnabled(m_editando);
    JvXPBtnCancelar->setEnabled(m_editando);
    // Save and cancel apply to typed text only. A recording is stored when it stops, so the audio
    // tab shows the play button in their place.
    JvXPBtnGrabar->setVisible(!audio);
    JvXPBtnCancelar->setVisible(!audio);
    JvXPBtnMsjAudioPlay->setVisible(audio && ActEmpresasMensajesAudio->isEnabled());
    JvXPBtnMsjAudioPlay->setEnabled(
        !grabando && MyQEmpresaMsjeAudio->isActive() && !MyQEmpresaMsjeAudio->isEmpty());
    cxDBMemoEmpresaMensajeUltimo->setReadOnly(!m_editando);
    // In maintenance with no text messages the memo is disabled on the text tab until Nuevo sets
    // m_editando. In read-only mode it stays enabled, while setReadOnly above still prevents
    // typing.
    cxDBMemoEmpresaMensajeUltimo->setEnabled(m_editando || SoloLectura || n > 0 || audio);
    // While recording, neither the list buttons nor the dialog's own accept and cancel respond, so
    // these buttons can't close the form before the recording is stopped.
    for (QPushButton *b :
        { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo, BtnAceptar, BtnCancelar })
        b->setEnabled(!grabando);
}

// Starts a new message of the kind shown. For text it only empties the memo and opens an edit; no
// row exists until Guardar. For audio it starts recording at once.
void TFrmEmpresaMensaje::Nuevo()
{
    if (SoloLectura || m_editando || platform::audioRecorder().isRecording())
        return;
    if (!EnAudio()) {
        m_editando = true;
        m_nuevo = true;
        GrpBxMsj->setTitle(QStringLiteral("Mensajes Nuevo"));
        cxDBMemoEmpresaMensajeUltimo->clear();
        EstadoBotones();
        cxDBMemoEmpresaMensajeUltimo->setFocus();
        return;
    }
    QString error;
    // The recorder is started before the counter, panel and timer are touched, so a failure shows
    // its error and leaves the form as it was.
    if (!platform::audioRecorder().startRecording(&error)) {
        MsjError(error);
        return;
    }
    DuracionMsjAudio = 0;
    JvLblTiempoGrabacion->setText(QStringLiteral("00:00:00"));
    JvPnlTiempoGrabacion->show();
    // Focus on the stop button lets Space press it, the one key TeclaDialogo lets through during a
    // recording.
    JvXPBtnStopRec->setFocus();
    EstadoBotones();
    JvTimer->Iniciar();
}

// Adds up timer intervals instead of reading a clock, so after three ticks of 1000 ms the label
// shows "00:00:03".
void TFrmEmpresaMensaje::Tick()
{
    DuracionMsjAudio += JvTimer->Intervalo();
    JvLblTiempoGrabacion->setText(hhmmss(DuracionMsjAudio));
    if (DuracionMsjAudio >= LimiteMsjAudioMs) {
        // Stops and stores before telling the user, so neither the recording nor the timer goes on
        // while the message is being shown.
        DetenerGrabacion();
        MsjInformacion(
            QStringLiteral("Se ha alcanzado el Limite Max de ") + hhmmss(LimiteMsjAudioMs));
    }
}

// Ends a recording and stores it, whether the stop button or the time limit in Tick asked for it.
// Timer and panel are put away first, even if nothing is being recorded.
void TFrmEmpresaMensaje::DetenerGrabacion()
{
    JvTimer->Detener();
    JvPnlTiempoGrabacion->hide();
    if (!platform::audioRecorder().isRecording())
        return;
    const QByteArray wave = platform::audioRecorder().stopRecording();
    // An empty recording is not stored, and a result of 0 means no row was saved. In both cases
    // the list is left alone; otherwise last() stands on the newest recording.
    if (!wave.isEmpty() && GuardarMensajeAudioEmpresa(E, wave) != 0) {
        MyQEmpresaMsjeAudio->refresh();
        MyQEmpresaMsjeAudio->last();
    }
    EstadoBotones();
}

// On the audio tab only the description can be changed, in a one-line prompt and saved at once. On
// the text tab it opens an edit of the current message, which Guardar or CancelarEdicion must end.
void TFrmEmpresaMensaje::Edita()
{
    if (SoloLectura || m_editando)
        return;
    if (EnAudio()) {
        const qint32 id = idActual(MyQEmpresaMsjeAudio);
        if (id == 0)
            return;
        const QString antes
            = MyQEmpresaMsjeAudio->fieldByName(QStringLiteral("Descripcion")).asString();
        QString desc = antes;
        // The conditions run in order: an unchanged description never reaches the database, and
        // the list is refreshed only after a successful change.
        if (PedirLinea(QStringLiteral("Editar descripción del audio"), desc, false)
                == QMessageBox::Ok
            && desc != antes && CambiarDescripcionMensajeAudio(id, desc))
            RefrescarQuery(MyQEmpresaMsjeAudio);
        return;
    }
    if (idActual(MyQEmpresaMensaje) == 0)
        return;
    m_editando = true;
    m_nuevo = false;
    EstadoBotones();
    cxDBMemoEmpresaMensajeUltimo->setFocus();
}

// Deletes the current row of the visible tab. The && chain asks only when there is a row, deletes
// only after a yes, and refreshes only if the deletion succeeded.
void TFrmEmpresaMensaje::Eliminar()
{
    if (SoloLectura || m_editando)
        return;
    if (EnAudio()) {
        const qint32 id = idActual(MyQEmpresaMsjeAudio);
        if (id != 0 && MsjConfirmacion(QStringLiteral("Eliminar Mensaje Audio?"))
            && EliminarMensajeAudioEmpresa(id))
            MyQEmpresaMsjeAudio->refresh();
    } else {
        const qint32 id = idActual(MyQEmpresaMensaje);
        if (id != 0 && MsjConfirmacion(QStringLiteral("Eliminar Mensaje?"))
            && EliminarMensajeEmpresa(id)) {
            MyQEmpresaMensaje->refresh();
            MostrarTexto();
        }
    }
    EstadoBotones();
}

// Writes the memo as a new message or over the current one. True means nothing is left unsaved,
// which includes the case of no open edit. On false the edit stays open with its text, so the user
// can try again.
bool TFrmEmpresaMensaje::Guardar()
{
    if (!m_editando)
        return true;
    if (!TienePermiso(14, true))
        return false;
    // Id 0 asks for a new message; otherwise the current row's id is used. The id that comes back
    // serves to find the row again after the refresh, and 0 means it was not saved.
    const qint32 id = GuardarMensajeEmpresa(
        E, m_nuevo ? 0 : idActual(MyQEmpresaMensaje), cxDBMemoEmpresaMensajeUltimo->toPlainText());
    if (id == 0)
        return false;
    // Cleared before MostrarTexto runs, which would otherwise return at once and leave the title
    // and buttons in their editing state.
    m_editando = false;
    m_nuevo = false;
    MyQEmpresaMensaje->refresh();
    MyQEmpresaMensaje->locate(QStringLiteral("Id_Empresa_Mensaje"), id);
    MostrarTexto();
    return true;
}

// Drops what was typed by reloading the memo from the row the query still stands on; after Nuevo,
// that is the message shown before it.
void TFrmEmpresaMensaje::CancelarEdicion()
{
    m_editando = false;
    m_nuevo = false;
    MostrarTexto();
}

// Checks the permission action again because a double click on the grid also leads here, without
// passing through the play button's state.
void TFrmEmpresaMensaje::Reproducir()
{
    const qint32 id = idActual(MyQEmpresaMsjeAudio);
    if (id == 0 || !ActEmpresasMensajesAudio->isEnabled())
        return;
    const QByteArray wave = LeerMensajeAudioEmpresa(id);
    if (!wave.isEmpty())
        platform::audioRecorder().play(wave);
}

void TFrmEmpresaMensaje::Imprimir()
{
    if (m_editando || !MyQEmpresaMensaje->isActive() || MyQEmpresaMensaje->isEmpty())
        return;
    // The messages to print: all of them, or the current one only.
    struct Fila
    {
        QString fecha, texto;
    };
    // The rows are copied into memory before the report is built, so printing doesn't depend on
    // where the query stands.
    std::vector<Fila> filas;
    auto fila = [this] {
        return Fila {
            FechaATexto(false,
                QDateTimeAFecha(
                    MyQEmpresaMensaje->fieldByName(QStringLiteral("FechaAlta")).asDateTime())),
            MyQEmpresaMensaje->fieldByName(QStringLiteral("Mensaje")).asString()
        };
    };
    if (MsjConfirmacion(QStringLiteral("Imprime todos los mensajes?"))) {
        // Record numbers start at 1, hence k + 1. Each step moves the form's own query, which is
        // why the list ends up away from the row the user was on.
        for (int k = 0; k < MyQEmpresaMensaje->recordCount(); ++k) {
            MyQEmpresaMensaje->setRecNo(k + 1);
            filas.push_back(fila());
        }
    } else {
        filas.push_back(fila());
    }
    platform::report::Report r;
    r.title = QStringLiteral("Mensajes");
    r.margins = QMarginsF(40, 40, 40, 40);
    // The 80 is the left and right margin together, 40 each, so the bands fill the printable
    // width.
    const double ancho = r.pageSizePixels().width() - 80;
    auto etiqueta = [](platform::report::Band &b, const QString &texto, QRectF rect, int puntos,
                        bool negrita) {
        auto *l = b.add<platform::report::Label>();
        l->text = texto;
        l->rect = rect;
        l->font = QFont(QStringLiteral("Arial"), puntos, negrita ? QFont::Bold : QFont::Normal);
        return l;
    };
    auto &encabezado = r.addBand(platform::report::BandKind::PageHeader, 60);
    etiqueta(encabezado, QStringLiteral("Fecha : ") + FechaATexto(false, GetFechaHoraServidor()),
        QRectF(0, 0, 200, 18), 9, false);
    auto *pagina = etiqueta(
        encabezado, QStringLiteral("Página "), QRectF(ancho - 120, 0, 120, 18), 9, false);
    etiqueta(encabezado, QStringLiteral("Mensajes"), QRectF(0, 24, ancho, 24), 14, true);
    // The page label can only be filled while printing. The context counts pages from 0, so the
    // first one prints as "Página 1".
    encabezado.beforePrint
        = [pagina](platform::report::Band &, const platform::report::PrintContext &c) {
              pagina->text = QStringLiteral("Página ") + QString::number(c.page + 1);
          };
    auto &detalle = r.addBand(platform::report::BandKind::Detail, 90);
    // The detail band is printed once per collected message, and c.iteration then indexes filas
    // from 0 to size - 1. The lambda keeps its own copy of the vector.
    detalle.printCount = int(filas.size());
    auto *fecha = etiqueta(detalle, QString(), QRectF(0, 4, ancho, 18), 9, true);
    auto *texto = etiqueta(detalle, QString(), QRectF(0, 24, ancho, 60), 10, false);
    texto->autoSize = false;
    detalle.beforePrint
        = [fecha, texto, filas](platform::report::Band &, const platform::report::PrintContext &c) {
              const Fila &f = filas[size_t(c.iteration)];
              fecha->text = QStringLiteral("Fecha de Alta :") + f.fecha;
              // The stored text may be rich text: printed as its plain text.
              texto->text = Qt::mightBeRichText(f.texto)
                  ? QTextDocumentFragment::fromHtml(f.texto).toPlainText()
                  : f.texto;
          };
    r.preview(1, this);
    MyQEmpresaMensaje->first();
}

// Settles a pending edit before the dialog is accepted. Unchanged text passes without a question;
// a yes returns the result of Guardar, so a failed save gives false; a no discards the typing.
bool TFrmEmpresaMensaje::Validar()
{
    if (m_editando && cxDBMemoEmpresaMensajeUltimo->document()->isModified()) {
        if (MsjConfirmacion(QStringLiteral("Guardar Mensaje?")))
            return Guardar();
        CancelarEdicion();
    }
    return true;
}

// Maps the keys to the same methods as the buttons. While a recording runs, every key except Space
// is reported as handled and goes no further.
bool TFrmEmpresaMensaje::TeclaDialogo(QKeyEvent *ev)
{
    if (platform::audioRecorder().isRecording())
        return ev->key() != Qt::Key_Space; // only the stop button works while recording
    const bool editable = !SoloLectura && !m_editando;
    const auto mover = [this](void (platform::Query::*paso)()) {
        return [this, paso] {
            // False leaves the key unhandled during an edit, so Home, End and the page keys can
            // still move the caret in the memo.
            if (m_editando)
                return false;
            (MyQEmpresaMensaje->*paso)();
            return true;
        };
    };
    return AtenderTecla(ev,
               { { Qt::Key_Escape,
                     [this] {
                         // Esc leaves an edit; otherwise it closes the dialog.
                         if (!m_editando)
                             return false;
                         CancelarEdicion();
                         return true;
                     } },
                   { Qt::Key_F2,
                       [this] {
                           if (m_editando)
                               Guardar();
                           else
                               accept();
                       } },
                   { Qt::Key_F7, [this] { Imprimir(); } },
                   { Qt::Key_Insert,
                       [this, editable] {
                           if (editable)
                               Nuevo();
                       } },
                   { Qt::Key_F4,
                       [this, editable] {
                           if (editable)
                               Edita();
                       } },
                   { Qt::Key_Delete,
                       [this, editable] {
                           // With the focus in the memo, Delete belongs to the text and must not
                           // remove the whole message.
                           const bool borra = editable && !cxDBMemoEmpresaMensajeUltimo->hasFocus();
                           if (borra)
                               Eliminar();
                           return borra;
                       } },
                   { Qt::Key_PageUp, mover(&platform::Query::prior) },
                   { Qt::Key_PageDown, mover(&platform::Query::next) },
                   { Qt::Key_Home, mover(&platform::Query::first) },
                   { Qt::Key_End, mover(&platform::Query::last) } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

TModalResult MostrarABMMensajesEmpresa(const TREmpresa &e)
{
    TDialogoTemporal<TFrmEmpresaMensaje> f(PropietarioDialogo(), e);
    f->Abrir(false);
    return f.Ejecutar();
}

// The tests run from left to right, so EmpresaTieneMensajes is asked only when the branch option
// and the company's own flag both allow it. If any fails, no dialog is created.
void MostrarMensajesEmpresa(const TREmpresa &e)
{
    if (!OpcionSucursal("EmiteMensajes") || !e.TieneMensaje || !EmpresaTieneMensajes(e.IdEmpresa))
        return;
    TDialogoTemporal<TFrmEmpresaMensaje> f(PropietarioDialogo(), e);
    f->Abrir(true);
    f.Ejecutar();
}
