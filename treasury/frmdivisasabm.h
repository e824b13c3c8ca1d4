#pragma once
// "Datos de Divisas": the currencies neither annulled nor deleted, as a picker of one letter.

#include "foundation/frmdlgbase.h"

#include <QChar>

namespace platform {
class DataGrid;
class Query;
} // namespace platform

class TFrmDivisasABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDivisasABM(QWidget *owner = nullptr);

    platform::Query *MyQDivisas;
    platform::DataGrid *DBGrid;

    // Opens the list on that letter (the first row when absent).
    void Abrir(QChar divisa);
    // The letter of the current row; null when the list is empty.
    QChar DivisaActual() const;
};

// The currency picker; whatever the result, `divisa` receives the letter of the row current when
// it closed (unchanged for an empty list). The modal result.
TModalResult MostrarDivisas(QChar &divisa);
