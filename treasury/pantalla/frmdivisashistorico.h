#pragma once
// "Histórico Divisa": the quotations of one currency between two dates, read-only.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"

#include <QChar>

class QLabel;

class TFrmDivisasHistorico : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDivisasHistorico(QWidget *owner = nullptr);

    platform::Query *MyQHistorico;
    platform::DataGrid *DBGrid;
    QLabel *LblTitulo;

    // Reads the quotations of the letter from desde to hasta (both days included), by date and
    // time; the rows read.
    int Abrir(QChar divisa, TDateTime desde, TDateTime hasta);
};

// Asks for the currency (the currencies form as a picker) and the dates, then shows their
// quotations, or "Consulta sin Resultado." when there are none.
void MostrarDivisasHistorico();
