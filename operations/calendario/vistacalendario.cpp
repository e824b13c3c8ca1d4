/*
 * Draws the calendar's events on a table grid. Each setter stores its value and calls Refrescar,
 * which empties the grid and has it rebuilt for the current view. The builders share two steps per
 * cell: titulosEntre finds the events that touch the cell's span, and pintar stamps the cell with
 * its moment and shades it. When the user moves to another cell, that stamp is read back and sent
 * out as MomentoElegido.
 */
#include "operations/calendario/vistacalendario.h"

#include "operations/calendario/eventoscalendario.h"

#include <QHeaderView>
#include <QLocale>
#include <QSignalBlocker>

namespace {

// The item role that holds a cell's date and time, apart from its text, so that no caller has to
// work it out from row and column.
constexpr int kRolMomento = Qt::UserRole + 1;
const QColor kNoLaborable(232, 232, 232);
const QColor kFeriado(250, 215, 215);

// dayOfWeek goes from 1 for Monday to 7 for Sunday: a Wednesday (3) moves back 2 days, a Monday
// stays where it is.
QDate LunesDe(const QDate &fecha)
{
    return fecha.addDays(1 - fecha.dayOfWeek());
}

} // namespace

TVistaCalendario::TVistaCalendario(QWidget *padre)
    : QTableWidget(padre)
{
    setObjectName(QStringLiteral("calMyCalendar"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Cells without a moment, such as 30 February in the year view, and the case of no current
    // cell give an invalid date and emit nothing.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int fila, int columna) {
        const QDateTime m = MomentoCelda(fila, columna);
        if (m.isValid())
            emit MomentoElegido(m);
    });
}

void TVistaCalendario::SetVista(TVista vista)
{
    m_vista = vista;
    Refrescar();
}

void TVistaCalendario::SetFecha(const QDate &fecha)
{
    m_fecha = fecha;
    Refrescar();
}

// Only the pointer is kept: the list must outlive its use here, and after changing its contents
// the owner has to call Refrescar. Null means no events.
void TVistaCalendario::SetEventos(const QList<TREventoCalendario> *eventos)
{
    m_eventos = eventos;
    Refrescar();
}

void TVistaCalendario::SetLaborables(
    const std::array<bool, 7> &dias, const QTime &comienza, const QTime &termina)
{
    m_dias = dias;
    m_comienza = comienza;
    m_termina = termina;
    Refrescar();
}

void TVistaCalendario::SetFeriado(std::function<bool(const QDate &)> esFeriado)
{
    m_feriado = std::move(esFeriado);
    Refrescar();
}

QDateTime TVistaCalendario::MomentoCelda(int fila, int columna) const
{
    const QTableWidgetItem *i = item(fila, columna);
    return i ? i->data(kRolMomento).toDateTime() : QDateTime();
}

// The moment must be valid, since the weekday (1 to 7) less one is the index into m_dias. The end
// hour is excluded: with 9:00 to 18:00, 17:59 is working time and 18:00 is not.
bool TVistaCalendario::EsLaborable(const QDateTime &momento) const
{
    if (!m_dias[size_t(momento.date().dayOfWeek() - 1)])
        return false;
    return momento.time() >= m_comienza && momento.time() < m_termina;
}

QStringList TVistaCalendario::titulosEntre(const QDateTime &desde, const QDateTime &hasta) const
{
    QStringList r;
    if (!m_eventos)
        return r;
    for (const TREventoCalendario &e : *m_eventos) {
        const QDateTime comienzo = FechaAQDateTime(e.Start);
        QDateTime fin = FechaAQDateTime(EsFechaVacia(e.Finish) ? e.Start : e.Finish);
        // An event of no length still shows in the slot where it starts.
        if (fin <= comienzo)
            fin = comienzo.addSecs(1);
        // Both ends are half open. An event from 10:00 to 11:00 shows in the 10:00 slot but not in
        // the 11:00 one; one from 10:30 to 12:15 shows in the slots of 10, 11 and 12.
        if (comienzo < hasta && fin > desde)
            r << e.Caption;
    }
    return r;
}

// With diaEntero only the weekday decides the shading. Such cells are stamped with midnight, which
// lies outside normal hours, so EsLaborable would grey out every day. A holiday's colour wins over
// the grey.
void TVistaCalendario::pintar(QTableWidgetItem *item, const QDateTime &momento, bool diaEntero)
{
    item->setData(kRolMomento, momento);
    // m_feriado is empty until SetFeriado is called, and calling an empty std::function throws.
    const bool feriado = m_feriado && m_feriado(momento.date());
    if (feriado) {
        item->setBackground(kFeriado);
        item->setToolTip(QStringLiteral("Feriado"));
    } else if (diaEntero ? !m_dias[size_t(momento.date().dayOfWeek() - 1)]
                         : !EsLaborable(momento)) {
        item->setBackground(kNoLaborable);
    }
}

// Serves the day view with one column and the week view with seven. An event longer than an hour
// is repeated in each slot it touches.
void TVistaCalendario::armarPorHoras(const QDate &desde, int dias)
{
    setRowCount(24);
    setColumnCount(dias);
    const QLocale es(QLocale::Spanish, QLocale::Argentina);
    QStringList columnas;
    for (int d = 0; d < dias; ++d)
        columnas << es.toString(desde.addDays(d), QStringLiteral("ddd dd/MM"));
    setHorizontalHeaderLabels(columnas);
    QStringList horas;
    for (int h = 0; h < 24; ++h)
        horas << QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'));
    setVerticalHeaderLabels(horas);
    for (int d = 0; d < dias; ++d) {
        for (int h = 0; h < 24; ++h) {
            const QDateTime desdeHora(desde.addDays(d), QTime(h, 0));
            auto *i = new QTableWidgetItem(
                titulosEntre(desdeHora, desdeHora.addSecs(3600)).join(QLatin1Char('\n')));
            pintar(i, desdeHora, false);
            setItem(h, d, i);
        }
    }
}

void TVistaCalendario::armarSemanas()
{
    // The grid starts on the Monday on or before the 1st. Six rows hold any month: in the worst
    // case the 1st is a Sunday, with 6 days before it, and 6 + 31 = 37 fits in 42.
    const QDate inicio = LunesDe(QDate(m_fecha.year(), m_fecha.month(), 1));
    setRowCount(6);
    setColumnCount(7);
    const QLocale es(QLocale::Spanish, QLocale::Argentina);
    QStringList columnas;
    for (int d = 0; d < 7; ++d)
        columnas << es.dayName(d + 1, QLocale::ShortFormat);
    setHorizontalHeaderLabels(columnas);
    QStringList filas;
    for (int s = 0; s < 6; ++s)
        filas << inicio.addDays(7 * s).toString(QStringLiteral("dd/MM"));
    setVerticalHeaderLabels(filas);
    for (int s = 0; s < 6; ++s) {
        for (int d = 0; d < 7; ++d) {
            const QDate dia = inicio.addDays(7 * s + d);
            const QDateTime desde(dia, QTime(0, 0));
            // The day number is the first line of the cell and the captions follow below it.
            QStringList lineas { QString::number(dia.day()) };
            lineas << titulosEntre(desde, desde.addDays(1));
            auto *i = new QTableWidgetItem(lineas.join(QLatin1Char('\n')));
            i->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (dia.month() != m_fecha.month())
                i->setForeground(Qt::gray);
            pintar(i, desde, true);
            setItem(s, d, i);
        }
    }
}

void TVistaCalendario::armarAnio()
{
    setRowCount(12);
    setColumnCount(31);
    QStringList columnas;
    for (int d = 1; d <= 31; ++d)
        columnas << QString::number(d);
    setHorizontalHeaderLabels(columnas);
    const QLocale es(QLocale::Spanish, QLocale::Argentina);
    QStringList filas;
    for (int m = 1; m <= 12; ++m)
        filas << es.monthName(m, QLocale::ShortFormat);
    setVerticalHeaderLabels(filas);
    for (int m = 1; m <= 12; ++m) {
        const QDate primero(m_fecha.year(), m, 1);
        for (int d = 1; d <= 31; ++d) {
            auto *i = new QTableWidgetItem;
            // Columns past the end of a short month get an inert cell that never goes through
            // pintar, so MomentoCelda answers an invalid date for it.
            if (d <= primero.daysInMonth()) {
                const QDateTime desde(QDate(m_fecha.year(), m, d), QTime(0, 0));
                const QStringList titulos = titulosEntre(desde, desde.addDays(1));
                if (!titulos.isEmpty()) {
                    // A year cell is too narrow for captions, so it shows how many events the day
                    // has and leaves their titles to the tooltip.
                    i->setText(QString::number(titulos.size()));
                    i->setToolTip(titulos.join(QLatin1Char('\n')));
                }
                pintar(i, desde, true);
            } else {
                i->setFlags(Qt::NoItemFlags);
            }
            setItem(m - 1, d - 1, i);
        }
    }
}

void TVistaCalendario::Refrescar()
{
    // Rebuilding moves the current cell: that is no choice of the user.
    const QSignalBlocker bloqueo(this);
    // This drops the headers as well as the cells, which is why each builder sets its own labels
    // again.
    clear();
    switch (m_vista) {
    case TVista::Dia:
        armarPorHoras(m_fecha, 1);
        break;
    case TVista::Semana:
        armarPorHoras(LunesDe(m_fecha), 7);
        break;
    case TVista::Semanas:
        armarSemanas();
        break;
    case TVista::Anio:
        armarAnio();
        break;
    }
}
