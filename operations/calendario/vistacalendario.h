#pragma once
// The calendar's own scheduler view: a grid that shows one day or one week by hours, several
// weeks by days, or a whole year by months and days, over the loaded events. Working days and
// hours and the holidays are shaded; each cell knows the date and time it stands for.

#include <QDate>
#include <QTableWidget>
#include <QTime>
#include <array>
#include <functional>

struct TREventoCalendario;

class TVistaCalendario : public QTableWidget
{
    Q_OBJECT
public:
    enum class TVista { Dia, Semana, Semanas, Anio };

    explicit TVistaCalendario(QWidget *padre = nullptr);

    void SetVista(TVista vista);
    TVista Vista() const { return m_vista; }
    void SetFecha(const QDate &fecha);
    QDate Fecha() const { return m_fecha; }
    void SetEventos(const QList<TREventoCalendario> *eventos);
    // Monday first.
    void SetLaborables(
        const std::array<bool, 7> &dias, const QTime &comienza, const QTime &termina);
    const std::array<bool, 7> &DiasLaborables() const { return m_dias; }
    QTime Comienza() const { return m_comienza; }
    QTime Termina() const { return m_termina; }
    void SetFeriado(std::function<bool(const QDate &)> esFeriado);

    // The date and time the cell stands for (invalid for an empty cell of the year view).
    QDateTime MomentoCelda(int fila, int columna) const;
    bool EsLaborable(const QDateTime &momento) const;
    // Redraws from the events.
    void Refrescar();

signals:
    void MomentoElegido(const QDateTime &momento);

private:
    void armarPorHoras(const QDate &desde, int dias);
    void armarSemanas();
    void armarAnio();
    QStringList titulosEntre(const QDateTime &desde, const QDateTime &hasta) const;
    void pintar(QTableWidgetItem *item, const QDateTime &momento, bool diaEntero);

    TVista m_vista = TVista::Dia;
    QDate m_fecha = QDate::currentDate();
    const QList<TREventoCalendario> *m_eventos = nullptr;
    std::array<bool, 7> m_dias { true, true, true, true, true, false, false };
    QTime m_comienza { 9, 0 };
    QTime m_termina { 18, 0 };
    std::function<bool(const QDate &)> m_feriado;
};
