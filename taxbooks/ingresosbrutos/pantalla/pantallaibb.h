#pragma once
// What the gross-income screens share: their entry, their "&Salir" button, their month and
// year choice, their point-of-sale row and their report.

#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "platform/datagridfwd.h"
#include "platform/db/databaseerror.h"

#include <QDate>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TSelectorPtosVta;
struct TDescripcionGrilla;

// Shows the screen for one call: a failure to read its first rows is a message, never an error
// that leaves the menu.
template <class T> void MostrarPantallaIBB()
{
    try {
        TDialogoTemporal<T> f(PropietarioDialogo());
        f.Ejecutar();
    } catch (const platform::DatabaseError &e) {
        MsjError(QString::fromUtf8(e.what()));
    }
}

// The base's "Cancelar" becomes "&Salir"; "Aceptar" has no use on these screens.
void PrepararBotonesIBB(TFrmDlgBase *f);

// The month (Spanish names) and year boxes of a screen, on the month of `inicial`.
struct TCajasPeriodo
{
    QComboBox *Mes;
    QComboBox *Anio;
};
TCajasPeriodo CrearCajasPeriodo(QWidget *padre, const QDate &inicial);
// The chosen month and year; false with the message when the year is not a number.
bool LeerPeriodo(const TCajasPeriodo &cajas, int &anio, int &mes);

// The "Puntos de Ventas :" row with its choice, added to the screen's layout.
TSelectorPtosVta *AgregarFilaPtosVta(QWidget *padre, QVBoxLayout *raiz);
// Shows the screen's report; a failure to read its rows is a message.
void MostrarReporteIBB(const TDescripcionGrilla &d);

// The frame of a screen that lists one period: its query and grid, the month and year boxes, an
// optional point-of-sale row, a line under the grid and its buttons before "&Salir".
class TFrmPeriodoIBB : public TFrmDlgBase
{
    Q_OBJECT
public:
    platform::Query *const Consulta;
    platform::DataGrid *DBGrid;
    QComboBox *CmbxMes;
    QComboBox *CmbxAno;
    TSelectorPtosVta *PtosVta = nullptr;

protected:
    TFrmPeriodoIBB(
        QWidget *owner, const QString &caption, const char *consulta, const QDate &mesInicial);
    // "Periodo :" with the month and year boxes, added to a row of filters.
    void AgregarPeriodo(QHBoxLayout *filtros);
    // The screen's layout; the filters end in the free space.
    void Disponer(
        QHBoxLayout *filtros, bool ptosVta, QLabel *pie, const QList<QPushButton *> &botones);
    // Opens the period's rows; a database failure is a message.
    static bool Abrir(const std::function<void()> &abrir);
};

// A report's title, also its label and file name, and the caption of its final count.
TDescripcionGrilla DescripcionReporteIBB(const QString &titulo, const QString &conteo);
