/*
 * Builds and runs the calendar dialog, in which the view, the date navigator and the day list
 * follow one shared moment, m_momento. The navigator and the shortcuts change it through IrA, and
 * a choice in the view arrives by the MomentoElegido signal; both paths end by rebuilding the day
 * list from DtModKzScheduler. New, edit and delete go through that module and then refresh the
 * list. MostrarCalendario loads the working hours and the events before the first IrA, which needs
 * both.
 */
#include "operations/calendario/frmcalendario.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/mensajes.h"
#include "operations/calendario/eventoscalendario.h"
#include "operations/calendario/frmcalendarioconfig.h"
#include "operations/calendario/vistacalendario.h"
#include "operations/skinentidad.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A QPointer turns null by itself when the dialog is deleted, so no code has to reset it.
QPointer<TFrmCalendario> g_abierto;

// One index ties together the days, the caption, the button and the date box: 3 is 30 days, "30
// Días", BtnAtajo30 and EditAtajo30.
constexpr int kDiasAtajos[7] = { 0, 10, 15, 30, 60, 90, 120 };
const char *const kLeyendasAtajos[7]
    = { "Hoy", "10 Días", "15 Días", "30 Días", "60 Días", "90 Días", "120Días" };

// For 5 March 2024 this gives 05/03/24, a space and the name of its weekday.
QString TextoAtajo(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ')
        + NombreDiaSemanaFecha(true, QDateAFecha(fecha));
}

} // namespace

TFrmCalendario::TFrmCalendario(QWidget *padre)
    : QDialog(padre)
    , ActCalendario(CrearControl<QAction>(this, "ActCalendario", QStringLiteral("Calendario")))
    , cbxView(CrearControl<QComboBox>(this, "cbxView"))
    , calMyCalendar(new TVistaCalendario(this))
    , Navegador(CrearControl<QCalendarWidget>(this, "Navegador"))
    , ListaEventosDia(CrearControl<QListWidget>(this, "ListaEventosDia"))
    , BtnNuevo(new QPushButton(QStringLiteral("&Nuevo"), this))
    , BtnEditar(new QPushButton(QStringLiteral("&Edita"), this))
    , BtnEliminar(new QPushButton(QStringLiteral("E&limina"), this))
    , BtnConfigurar(new QPushButton(QStringLiteral("&Configurar Calendario"), this))
    , LblPanel1(new QLabel(this))
    , LblUsuario(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmCalendario"));
    setWindowTitle(QStringLiteral("Calendario"));
    addAction(ActCalendario);
    // The order must match TVistaCalendario::TVista, because the chosen position is cast straight
    // to that type.
    cbxView->addItems({ QStringLiteral("Día"), QStringLiteral("Semana"), QStringLiteral("Semanas"),
        QStringLiteral("Año") });
    Navegador->setFirstDayOfWeek(Qt::Monday);
    // The answers are kept per date, so EsFeriado runs once for each day asked about. The cache
    // sits behind a shared_ptr so that copies of this function share it.
    calMyCalendar->SetFeriado([cache = std::make_shared<QHash<QDate, bool>>()](const QDate &d) {
        auto it = cache->constFind(d);
        if (it == cache->constEnd())
            it = cache->insert(d, EsFeriado(QDateAFecha(d)));
        return *it;
    });

    auto *atajos = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        BtnAtajos[size_t(i)] = new QPushButton(QString::fromUtf8(kLeyendasAtajos[i]), this);
        BtnAtajos[size_t(i)]->setObjectName(QStringLiteral("BtnAtajo%1").arg(kDiasAtajos[i]));
        EditAtajos[size_t(i)] = new QLineEdit(this);
        EditAtajos[size_t(i)]->setObjectName(QStringLiteral("EditAtajo%1").arg(kDiasAtajos[i]));
        EditAtajos[size_t(i)]->setReadOnly(true);
        atajos->addWidget(BtnAtajos[size_t(i)], i, 0);
        atajos->addWidget(EditAtajos[size_t(i)], i, 1);
        connect(BtnAtajos[size_t(i)], &QPushButton::clicked, this, [this, i] { Atajo(i); });
    }
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(cbxView);
    derecha->addWidget(Navegador);
    derecha->addLayout(atajos);
    derecha->addWidget(ListaEventosDia, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnNuevo);
    botones->addWidget(BtnEditar);
    botones->addWidget(BtnEliminar);
    derecha->addLayout(botones);
    derecha->addWidget(BtnConfigurar);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addWidget(calMyCalendar, 1);
    cuerpo->addLayout(derecha);
    auto *estado = new QStatusBar(this);
    estado->addWidget(LblPanel1, 1);
    estado->addWidget(LblUsuario, 1);
    estado->setSizeGripEnabled(false);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(cuerpo, 1);
    raiz->addWidget(estado);

    connect(cbxView, &QComboBox::currentIndexChanged, this,
        [this](int i) { calMyCalendar->SetVista(TVistaCalendario::TVista(i)); });
    // clicked comes from the user's mouse, not from setSelectedDate, so IrA can set the date
    // without being called again.
    connect(Navegador, &QCalendarWidget::clicked, this, &TFrmCalendario::IrA);
    // The view is already at the chosen moment, so only the navigator and the list are brought
    // along. The time of day is kept for NuevoEvento.
    connect(calMyCalendar, &TVistaCalendario::MomentoElegido, this, [this](const QDateTime &m) {
        m_momento = m;
        Navegador->setSelectedDate(m.date());
        RefrescarEventos();
    });
    connect(calMyCalendar, &QTableWidget::cellDoubleClicked, this, [this] { NuevoEvento(); });
    connect(ListaEventosDia, &QListWidget::itemDoubleClicked, this, [this] { EditarEvento(); });
    ConectarClics(this,
        { { BtnNuevo, &TFrmCalendario::NuevoEvento }, { BtnEditar, &TFrmCalendario::EditarEvento },
            { BtnEliminar, &TFrmCalendario::EliminarEvento },
            { BtnConfigurar, &TFrmCalendario::Configurar } });
    resize(1000, 640);
}

TFrmCalendario::~TFrmCalendario() = default;

void TFrmCalendario::AplicarConfCalendario()
{
    const TRCalendarioConf c = LeerCalendarioConf();
    calMyCalendar->SetLaborables(c.Dias, c.Comienza, c.Termina);
}

void TFrmCalendario::IrA(const QDate &fecha)
{
    // A date alone has no hour, so the start of the working day is used: if that is 8:00, a new
    // event is proposed from 8:00 to 8:30.
    m_momento = QDateTime(fecha, calMyCalendar->Comienza());
    Navegador->setSelectedDate(fecha);
    calMyCalendar->SetFecha(fecha);
    RefrescarEventos();
}

void TFrmCalendario::LlenarAtajos()
{
    // Counts from Ah, so Ah must hold the server's time before this is called.
    for (size_t i = 0; i < 7; ++i)
        EditAtajos[i]->setText(TextoAtajo(Ah.date().addDays(kDiasAtajos[i])));
}

void TFrmCalendario::Atajo(int i)
{
    // The clock is read again so that a screen left open past midnight counts from the new day;
    // all seven dates are then rewritten to agree with it.
    Ah = FechaAQDateTime(GetFechaHoraServidor());
    LlenarAtajos();
    IrA(Ah.date().addDays(kDiasAtajos[i]));
}

void TFrmCalendario::RefrescarEventos()
{
    ListaEventosDia->clear();
    if (!DtModKzScheduler)
        return;
    // The view receives the address of the module's own list, not a copy, so the module has to
    // stay alive while the view uses it.
    calMyCalendar->SetEventos(&DtModKzScheduler->Eventos());
    const QDate dia = m_momento.isValid() ? m_momento.date() : calMyCalendar->Fecha();
    for (const TREventoCalendario &e : DtModKzScheduler->Eventos()) {
        const QDateTime comienzo = FechaAQDateTime(e.Start);
        // An event without a finish counts as ending when it starts.
        const QDateTime fin = FechaAQDateTime(EsFechaVacia(e.Finish) ? e.Start : e.Finish);
        // Whole days are compared, so an event from the 3rd at 22:00 to the 5th at 01:00 is listed
        // on the 3rd, 4th and 5th.
        if (comienzo.date() > dia || fin.date() < dia)
            continue;
        auto *item = new QListWidgetItem(
            comienzo.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + e.Caption,
            ListaEventosDia);
        // IdEventoElegido reads the id back from this role.
        item->setData(Qt::UserRole, e.IdCalEvento);
    }
    // Selecting the first row gives edit and delete an event to act on right away.
    if (ListaEventosDia->count() > 0)
        ListaEventosDia->setCurrentRow(0);
}

qint64 TFrmCalendario::IdEventoElegido() const
{
    const QListWidgetItem *item = ListaEventosDia->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TFrmCalendario::NuevoEvento()
{
    if (!DtModKzScheduler)
        return;
    TREventoCalendario e;
    const QDateTime comienzo
        = m_momento.isValid() ? m_momento : QDateTime(calMyCalendar->Fecha(), QTime(9, 0));
    e.Start = QDateTimeAFecha(comienzo);
    e.Finish = QDateTimeAFecha(comienzo.addSecs(30 * 60));
    // The minutes are negated to go back from the start: with the default 15, an event at 9:00
    // reminds at 8:45.
    e.ReminderDate = SumarMinutos(-e.ReminderMinutes, e.Start);
    if (!DialogosCalendario().EditarEventoCalendario(e, true))
        return;
    DtModKzScheduler->InsertarEvento(e);
    RefrescarEventos();
}

void TFrmCalendario::EditarEvento()
{
    const qint64 id = IdEventoElegido();
    if (!DtModKzScheduler || id == 0)
        return;
    // Each event is copied, so what is typed in the dialog reaches the loaded list only through
    // ActualizarEvento.
    for (TREventoCalendario e : DtModKzScheduler->Eventos()) {
        if (e.IdCalEvento != id)
            continue;
        if (DialogosCalendario().EditarEventoCalendario(e, false))
            DtModKzScheduler->ActualizarEvento(e);
        // The loop must stop here: ActualizarEvento may have reordered the list it is walking.
        break;
    }
    RefrescarEventos();
}

void TFrmCalendario::EliminarEvento()
{
    const qint64 id = IdEventoElegido();
    if (!DtModKzScheduler || id == 0)
        return;
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar el evento ")
            + ListaEventosDia->currentItem()->text() + QStringLiteral(" ?")))
        return;
    DtModKzScheduler->EliminarEvento(id);
    RefrescarEventos();
}

void TFrmCalendario::Configurar()
{
    if (ConfigurarCalendario() == QMessageBox::Ok)
        AplicarConfCalendario();
}

TFrmCalendario *CalendarioAbierto()
{
    return g_abierto.data();
}

void MostrarCalendario()
{
    if (g_abierto)
        return;
    auto *frm = new TFrmCalendario;
    g_abierto = frm;
    AplicarSkinEntidad(frm);
    AplicarPermisos(frm);
    // The permission is known only once it has been applied to the form's action, so the form is
    // built first and dropped when the user lacks it, before any event is loaded.
    if (!AccionHabilitada(frm->ActCalendario)) {
        delete frm;
        return;
    }
    frm->AplicarConfCalendario();
    // Asks for all the entity's events, but Cargar still limits users without the rights to their
    // own and the public ones.
    CargarEventosCalendario(true);
    frm->LblUsuario->setText(QStringLiteral("Usuario : ") + NombreUsuarioActual());
    frm->Ah = FechaAQDateTime(GetFechaHoraServidor());
    frm->LlenarAtajos();
    frm->IrA(frm->Ah.date());
    frm->setWindowState(frm->windowState() | Qt::WindowMaximized);
    // Blocks until the screen closes; deleting the form then empties g_abierto, and the calendar
    // can be opened again.
    frm->exec();
    delete frm;
}
