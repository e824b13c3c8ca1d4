/*
 * Runs the agenda window: a day of slots held in m_filas and mirrored line by line in DBGrid.
 * Preparar sets today, the hours and the filter lists; FijarFechaAgenda fixes CurDate and its
 * neighbouring working days; ArmarAgendaTurnos reads the appointments and rebuilds rows and grid.
 * Moving to another day calls the last two in that order, since the rebuild reads CurDate. The row
 * actions find their slot through FilaActual, which relies on the grid line and the index in
 * m_filas being the same.
 */
#include "operations/turnos/frmmedturnosmuestra.h"

#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "operations/skinentidad.h"
#include "operations/turnos/dtmodmed.h"
#include "operations/turnos/facturacionturno.h"
#include "operations/turnos/frmmedabmturno.h"
#include "operations/turnos/frmmeddatos.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The open agenda, used to refuse a second one. A QPointer turns null by itself when the dialog is
// destroyed, so nothing has to reset it on closing.
QPointer<TFrmMedTurnosMuestra> g_agenda;

QString botonDia(TDateTime dia)
{
    return NombreDiaSemanaFecha(false, dia).left(3) + QLatin1Char(' ')
        + FechaAQDate(dia).toString(QStringLiteral("dd/MM/yy"));
}

// Returns the widget with its own type, so the object name can be set inside the member
// initializer list.
template <class W> W *conNombre(W *w, const char *nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

} // namespace

TFrmMedTurnosMuestra::TFrmMedTurnosMuestra(QWidget *owner)
    : QDialog(owner)
    , CmbPaciente(conNombre(new QComboBox(this), "CmbPaciente"))
    , LblProfesional(new QLabel(QStringLiteral("Profesional :"), this))
    , CmbProfesional(conNombre(new QComboBox(this), "CmbProfesional"))
    , LblObraSocial(new QLabel(QStringLiteral("Obra Social :"), this))
    , CmbObraSocial(conNombre(new QComboBox(this), "CmbObraSocial"))
    , DateEdit(conNombre(new QDateEdit(this), "DateEdit"))
    , EditDia(conNombre(new QLineEdit(this), "EditDia"))
    , TmInicio(conNombre(new QTimeEdit(this), "TmInicio"))
    , TmFin(conNombre(new QTimeEdit(this), "TmFin"))
    , BtnAnterior(conNombre(new QPushButton(this), "BtnAnterior"))
    , BtnSiguiente(conNombre(new QPushButton(this), "BtnSiguiente"))
    , ChkSoloDisponibles(conNombre(
          new QCheckBox(QStringLiteral("Solo Turnos Disponibles"), this), "ChkSoloDisponibles"))
    , DBGrid(conNombre(new QTableWidget(0, 6, this), "DBGrid"))
    , BtnFacturar(conNombre(new QPushButton(QStringLiteral("Facturar Turno"), this), "BtnFacturar"))
    , BtnEliminar(
          conNombre(new QPushButton(QStringLiteral("&Eliminar Turno"), this), "BtnEliminar"))
    , BtnSalir(conNombre(new QPushButton(QStringLiteral("&Salir"), this), "BtnSalir"))
{
    setObjectName(QStringLiteral("FrmMedTurnosMuestra"));
    setWindowTitle(QStringLiteral("Agenda de Turnos"));
    setMinimumSize(800, 550);
    LblProfesional->setObjectName(QStringLiteral("LblProfesional"));
    LblObraSocial->setObjectName(QStringLiteral("LblObraSocial"));
    DateEdit->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    EditDia->setReadOnly(true);
    for (QTimeEdit *t : { TmInicio, TmFin })
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    DBGrid->setHorizontalHeaderLabels({ QStringLiteral("Hora"), QStringLiteral("Paciente"),
        QStringLiteral("Telefono"), QStringLiteral("Profesional"), QStringLiteral("ObraSocial"),
        QStringLiteral("Estado") });
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->verticalHeader()->hide();
    DBGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // In a QDialog, Enter would otherwise press an auto-default button; here Enter on the grid has
    // to open the row.
    for (QPushButton *b : { BtnFacturar, BtnEliminar, BtnSalir, BtnAnterior, BtnSiguiente })
        b->setAutoDefault(false);

    auto *menu = new QMenuBar(this);
    ActConfiguracion = menu->addMenu(QStringLiteral("Datos"))
                           ->addAction(QStringLiteral("Configuración"), this,
                               &TFrmMedTurnosMuestra::Configuracion);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Paciente :"), this));
    filtros->addWidget(CmbPaciente, 1);
    filtros->addWidget(LblProfesional);
    filtros->addWidget(CmbProfesional, 1);
    filtros->addWidget(LblObraSocial);
    filtros->addWidget(CmbObraSocial, 1);
    auto *dia = new QHBoxLayout;
    dia->addWidget(BtnAnterior);
    dia->addWidget(DateEdit);
    dia->addWidget(EditDia);
    dia->addWidget(new QLabel(QStringLiteral("de"), this));
    dia->addWidget(TmInicio);
    dia->addWidget(new QLabel(QStringLiteral("a"), this));
    dia->addWidget(TmFin);
    dia->addWidget(BtnSiguiente);
    dia->addStretch();
    dia->addWidget(ChkSoloDisponibles);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnFacturar);
    botones->addStretch();
    botones->addWidget(BtnEliminar);
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->setMenuBar(menu);
    raiz->addLayout(filtros);
    raiz->addLayout(dia);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(botones);

    ConectarClics(this,
        { { BtnAnterior, &TFrmMedTurnosMuestra::DiaAnterior },
            { BtnSiguiente, &TFrmMedTurnosMuestra::DiaSiguiente },
            { BtnFacturar, &TFrmMedTurnosMuestra::FacturarTurnoActual },
            { BtnEliminar, &TFrmMedTurnosMuestra::EliminarTurnoActual },
            { BtnSalir, &QDialog::accept } });
    // setChecked does not emit clicked, so setting the box from code does not rebuild the agenda.
    connect(
        ChkSoloDisponibles, &QCheckBox::clicked, this, &TFrmMedTurnosMuestra::ArmarAgendaTurnos);
    for (QComboBox *c : { CmbPaciente, CmbProfesional, CmbObraSocial })
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Filling a list moves its current index, and each move would read the whole day
            // again. The flag holds that back during Preparar, and the visibility test does so
            // before the form is first shown.
            if (!m_preparando && isVisible())
                ArmarAgendaTurnos();
        });
    connect(DateEdit, &QDateEdit::editingFinished, this, &TFrmMedTurnosMuestra::FechaTecleada);
    connect(DBGrid, &QTableWidget::cellDoubleClicked, this, &TFrmMedTurnosMuestra::AbrirFila);
    connect(
        DBGrid, &QTableWidget::currentCellChanged, this, &TFrmMedTurnosMuestra::filaActualCambiada);
    // Ctrl+Left and Ctrl+Right anywhere on the form, before the focused control takes them.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // findChildren does not include the form itself.
    installEventFilter(this);
}

TFiltrosAgenda TFrmMedTurnosMuestra::filtros() const
{
    TFiltrosAgenda f;
    f.IdPaciente = CmbPaciente->currentData().toLongLong();
    // isVisibleTo tells whether the settings hid the list, even while the form itself is not on
    // screen yet, as in the first rebuild. isVisible would be false then and the filter would be
    // ignored.
    if (CmbProfesional->isVisibleTo(this))
        f.IdProfesional = CmbProfesional->currentData().toLongLong();
    if (CmbObraSocial->isVisibleTo(this))
        f.IdObraSocial = CmbObraSocial->currentData().toLongLong();
    return f;
}

// Refills a list with the companies of one class, headed by an entry with id 0. The callers pass
// that entry's text with a leading blank, which sorts it ahead of the names; the blank is trimmed
// when the item is added, and index 0 then selects it.
void TFrmMedTurnosMuestra::llenarLista(QComboBox *lista, char clase, const QString &todos)
{
    lista->clear();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT 0 AS Id_Emp, :todos AS Nombre"),
        QStringLiteral("UNION"), QStringLiteral("SELECT Id_Emp, Nombre"),
        QStringLiteral("FROM EmpresasInx"), QStringLiteral("WHERE (Clase = :clase)"),
        QStringLiteral("      AND NOT((Nombre = '')OR(Nombre IS NULL))"),
        QStringLiteral("      AND ") + ArmaFiltroSistema(0x23),
        QStringLiteral("ORDER BY Nombre") });
    q->paramByName(QStringLiteral("todos")).setAsString(todos);
    q->paramByName(QStringLiteral("clase")).setAsString(QString(QLatin1Char(clase)));
    q->open();
    for (q->first(); !q->eof(); q->next())
        lista->addItem(TextoCampo(*q, "Nombre").trimmed(), EnteroCampo(*q, "Id_Emp"));
    lista->setCurrentIndex(0);
}

void TFrmMedTurnosMuestra::Preparar()
{
    m_preparando = true;
    // floor drops the time of day, as CurDate holds whole days that are compared with ==.
    FijarFechaAgenda(std::floor(Ahora()));
    const TRMedTurnosDatos &d = DtModMed().Datos();
    TmInicio->setTime(d.InicioJornada);
    TmFin->setTime(d.FinJornada);
    LblProfesional->setVisible(d.UsaProfesionales);
    CmbProfesional->setVisible(d.UsaProfesionales);
    LblObraSocial->setVisible(d.UsaObrasSociales);
    CmbObraSocial->setVisible(d.UsaObrasSociales);
    // A database failure is caught here so that the flag is still cleared below and the agenda
    // opens with the lists filled so far.
    try {
        llenarLista(CmbPaciente, 'C', QStringLiteral(" Todos"));
        llenarLista(CmbProfesional, 'V', QStringLiteral(" Todos"));
        llenarLista(CmbObraSocial, 'P', QStringLiteral(" Todas"));
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudieron leer las listas de la agenda: ") + e.message());
    }
    m_preparando = false;
}

void TFrmMedTurnosMuestra::FijarFechaAgenda(TDateTime fecha)
{
    fecha = std::floor(fecha);
    TDateTime anterior = 0, posterior = 0;
    // With unusable settings the search is not run at all, both dates stay 0 and the two buttons
    // are disabled without a caption.
    const bool hay = ErrorConfiguracionTurnos(DtModMed().Datos()).isEmpty()
        && BuscarDiasLaborables(fecha, &EsDiaDeAtencion, anterior, posterior);
    DatePrev = anterior;
    DatePos = posterior;
    CurDate = fecha;
    const QSignalBlocker bloqueo(DateEdit);
    DateEdit->setDate(FechaAQDate(fecha));
    EditDia->setText(NombreDiaSemanaFecha(false, fecha).left(3).toUpper());
    BtnAnterior->setEnabled(hay);
    BtnSiguiente->setEnabled(hay);
    BtnAnterior->setText(hay ? botonDia(DatePrev) : QString());
    BtnSiguiente->setText(hay ? botonDia(DatePos) : QString());
}

void TFrmMedTurnosMuestra::ArmarAgendaTurnos()
{
    // Emptied before anything can fail, so an error leaves an empty agenda and not the rows of
    // another day. Any pointer obtained from FilaActual is invalid from here on.
    m_filas.clear();
    const QString error = ErrorConfiguracionTurnos(DtModMed().Datos());
    if (!error.isEmpty()) {
        DBGrid->setRowCount(0);
        filaActualCambiada();
        MsjError(error);
        return;
    }
    const QDate dia = FechaAQDate(CurDate);
    try {
        // The limits come from the time edits as they stand now, not from the settings, so a
        // changed hour takes effect at the next rebuild.
        m_filas = ArmarFilasAgenda(QDateTime(dia, TmInicio->time()), QDateTime(dia, TmFin->time()),
            DtModMed().Datos().BlockTurno, LeerTurnosDia(dia, filtros()),
            ChkSoloDisponibles->isChecked());
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo leer la agenda: ") + e.message());
    }
    // Filled detached, shown once.
    DBGrid->setUpdatesEnabled(false);
    {
        // Without this, currentCellChanged could run filaActualCambiada while the lines are still
        // being replaced.
        const QSignalBlocker bloqueo(DBGrid);
        DBGrid->clearContents();
        DBGrid->setRowCount(int(m_filas.size()));
        for (int i = 0; i < int(m_filas.size()); ++i)
            mostrarFila(i);
    }
    DBGrid->setUpdatesEnabled(true);
    if (!m_filas.empty())
        DBGrid->setCurrentCell(0, 0);
    // Called explicitly because setCurrentCell emits nothing when the current cell stays the same,
    // and with no rows it is not called at all; the buttons would keep the state of the previous
    // day.
    filaActualCambiada();
}

// Writes one row of m_filas into the same line of the grid. setItem takes ownership of the new
// item and deletes the one it replaces, so a line can be written again at will.
void TFrmMedTurnosMuestra::mostrarFila(int i)
{
    const TRFilaAgenda &f = m_filas[size_t(i)];
    const QString textos[6] = { f.FechaHora.toString(QStringLiteral("HH:mm")), f.Paciente,
        f.TelefonoPaciente, f.Profesional, f.ObraSocial, f.EstadoStr };
    for (int c = 0; c < 6; ++c)
        DBGrid->setItem(i, c, new QTableWidgetItem(textos[c]));
}

// currentRow is -1 when the grid has no current line. The pointer goes into m_filas, so it must
// not be kept across a rebuild.
const TRFilaAgenda *TFrmMedTurnosMuestra::FilaActual() const
{
    const int r = DBGrid->currentRow();
    return r >= 0 && r < int(m_filas.size()) ? &m_filas[size_t(r)] : nullptr;
}

// A free slot has IdTurno 0 and enables neither button. A reserved appointment can be invoiced or
// deleted; an invoiced one can be neither. FacturarTurnoActual and EliminarTurnoActual test the
// same conditions, so a change here belongs there too.
void TFrmMedTurnosMuestra::filaActualCambiada()
{
    const TRFilaAgenda *f = FilaActual();
    BtnFacturar->setEnabled(f && f->IdTurno != 0 && f->Estado == EstadosTurno::Reservado);
    BtnEliminar->setEnabled(f && f->IdTurno != 0 && f->Estado != EstadosTurno::Facturado);
}

void TFrmMedTurnosMuestra::FechaTecleada()
{
    const TDateTime fecha = QDateAFecha(DateEdit->date());
    // editingFinished also fires when the focus merely leaves the edit; an unchanged date must not
    // cost a rebuild.
    if (fecha == CurDate)
        return;
    const QString texto = DateEdit->date().toString(QStringLiteral("dd/MM/yy"));
    QString motivo;
    if (!DtModMed().EsDiaLaboral(fecha))
        motivo = texto + QStringLiteral(" no es un día laborable.");
    else if (EsFeriado(fecha))
        motivo = texto + QStringLiteral(" es un día feriado.");
    // The old date goes back before the message is shown: the message box takes the focus, which
    // can fire editingFinished again, and that second call then finds the date equal to CurDate
    // and returns.
    if (!motivo.isEmpty()) {
        {
            const QSignalBlocker bloqueo(DateEdit);
            DateEdit->setDate(FechaAQDate(CurDate));
        }
        MsjInformacion(motivo);
        return;
    }
    FijarFechaAgenda(fecha);
    ArmarAgendaTurnos();
}

void TFrmMedTurnosMuestra::DiaAnterior()
{
    // Ctrl+Left arrives here even when the button is disabled, so the missing day is tested again.
    if (DatePrev == 0)
        return;
    FijarFechaAgenda(DatePrev);
    ArmarAgendaTurnos();
}

void TFrmMedTurnosMuestra::DiaSiguiente()
{
    if (DatePos == 0)
        return;
    FijarFechaAgenda(DatePos);
    ArmarAgendaTurnos();
}

void TFrmMedTurnosMuestra::AbrirFila()
{
    const TRFilaAgenda *f = FilaActual();
    if (!f)
        return;
    // The line is remembered before the editor opens, so that the result goes back to the slot it
    // was opened from.
    const int fila = DBGrid->currentRow();
    if (f->Estado == EstadosTurno::Facturado) {
        VerTurnoFacturado(f->IdTurno);
        return;
    }
    // Id 0 means a free slot and opens the editor for a new appointment. MostrarTurno puts the new
    // id into this copy, and LeerTurno needs it below; the row itself still holds 0.
    qint64 id = f->IdTurno;
    if (MostrarTurno(id == 0, id, f->FechaHora) != QMessageBox::Ok)
        return;
    // The appointment read again into its row; the rest of the day stays as it was.
    TRFilaAgenda leida;
    if (!LeerTurno(id, leida))
        return;
    // Replaced without applying the filters, so an appointment that no longer matches them stays
    // in view until the next rebuild.
    m_filas[size_t(fila)] = leida;
    mostrarFila(fila);
    filaActualCambiada();
}

void TFrmMedTurnosMuestra::EliminarTurnoActual()
{
    const TRFilaAgenda *f = FilaActual();
    if (!f || f->IdTurno == 0 || f->Estado == EstadosTurno::Facturado)
        return;
    if (!MsjConfirmacion(
            QStringLiteral("Seguro de eliminar el Turno de ") + f->Paciente + QStringLiteral(" ?")))
        return;
    EliminarTurno(f->IdTurno);
    // Everything is read again, so the grid shows what is really stored. The pointer f is dead
    // after this call.
    ArmarAgendaTurnos();
}

void TFrmMedTurnosMuestra::FacturarTurnoActual()
{
    const TRFilaAgenda *f = FilaActual();
    if (!f || f->IdTurno == 0 || f->Estado != EstadosTurno::Reservado)
        return;
    const int fila = DBGrid->currentRow();
    // 0 means that no invoice was made, so the row and the buttons stay as they are.
    if (FacturarTurno(*f) == 0)
        return;
    TRFilaAgenda leida;
    if (LeerTurno(m_filas[size_t(fila)].IdTurno, leida)) {
        m_filas[size_t(fila)] = leida;
        mostrarFila(fila);
    }
    // Once the row is read back as invoiced, this disables both buttons, which keeps the same
    // appointment from being invoiced twice.
    filaActualCambiada();
}

void TFrmMedTurnosMuestra::Configuracion()
{
    MostrarConfiguracionTurnos();
    // The settings are opened again however the dialog ended. Preparar then starts over from today
    // with fresh hours and lists, because the working days, the slot length and the visible
    // filters may all have changed; the day and filters chosen before are lost.
    DtModMed().AbrirMedTurnosDatos();
    Preparar();
    ArmarAgendaTurnos();
}

bool TFrmMedTurnosMuestra::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(ev);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (ctrl && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            // Accepting the ShortcutOverride makes Qt deliver the combination as a normal key
            // press instead of a shortcut. The day is not moved here, since the KeyPress that
            // follows does it; moving in both would skip a day.
            if (ev->type() == QEvent::ShortcutOverride) {
                ev->accept();
                return true;
            }
            k->key() == Qt::Key_Left ? DiaAnterior() : DiaSiguiente();
            return true;
        }
        // Enter is taken only from the grid, so the other controls keep their own use of it.
        if (ev->type() == QEvent::KeyPress && obj == DBGrid
            && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            AbrirFila();
            return true;
        }
    }
    // The weekday box is display only, so the focus goes on to the date it belongs to.
    if (obj == EditDia && ev->type() == QEvent::FocusIn)
        DateEdit->setFocus();
    return QDialog::eventFilter(obj, ev);
}

int MostrarAgendaTurnos()
{
    if (g_agenda) {
        MsjInformacion(QStringLiteral("El formulario de Turnos, ya se encuentra abierto"));
        return 0;
    }
    TEnterComoTabGuard enter(false);
    // Must come before the form is prepared, since Preparar takes the hours and the visible
    // filters from these settings.
    if (!DtModMed().AbrirMedTurnosDatos())
        return 0;
    TDialogoTemporal<TFrmMedTurnosMuestra> frm(PropietarioDialogo());
    g_agenda = frm.get();
    AplicarSkinEntidad(frm.get());
    // Preparar goes first: it sets the day, the hours and the filters that ArmarAgendaTurnos
    // reads. The form is still hidden, so the signals of the lists cause no extra rebuild.
    frm->Preparar();
    frm->ArmarAgendaTurnos();
    frm->DateEdit->setFocus();
    frm->setWindowState(frm->windowState() | Qt::WindowMaximized);
    return frm.Ejecutar();
}
