#pragma once
// What the gross-income files of the province, the City and the multilateral agreement share:
// the row that refuses its file, the writer of one line per listed row, and the period helpers.

#include "taxbooks/siap/regimenessiap.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

namespace platform {
class Dataset;
}

// A row that cannot give its line (a voucher type without a code, a letter the file needs):
// the writer refuses the whole file with this reason, naming the voucher.
class ERenglonIBB : public std::runtime_error
{
public:
    explicit ERenglonIBB(const QString &motivo)
        : std::runtime_error(motivo.toStdString())
        , Motivo(motivo)
    { }
    QString Motivo;
};

// Writes one line per row of the open dataset (a row whose line is a null text gives none), each
// ended by CR LF, as a new file (an existing
// one is refused). Every line is built first: a row that refuses its line (ERenglonIBB, or an
// amount beyond its field) shows the message naming the voucher and writes nothing. False, with
// the message shown, when nothing was written.
bool EscribirArchivoIBB(const platform::Dataset &q, const QString &ruta,
    const std::function<QString(const TFilaDatos &)> &linea);

// "Archivo de Exportación generado con exíto."
QString MensajeArchivoGenerado();

// The month before the date's: December of the year before in January.
QDate MesAnterior(const QDate &hoy);
// The Spanish name of the month (1..12).
QString NombreDelMes(int mes);
// The whole month.
TPeriodoIB MesCompleto(int anio, int mes);

// " AND (alias.Id_PtoVta IN (3,4))" from the chosen ids, as whole numbers; empty for none.
QString CondicionPtosVta(const QString &alias, const QList<qint64> &ids);
