#pragma once

#include "foundation/kzfechas.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// Asks for a range of dates inside the loaded active fiscal year. desde and hasta change only when
// the user accepts and both ends lie in it (an end outside it says so); true then.
bool PedirRangoEjercicio(const QString &titulo, TDateTime &desde, TDateTime &hasta);

// The date range of a consult over the active fiscal year, for the forms that filter by it: two
// read-only boxes (dd/mm/yyyy), "..." asks for the range and "X" puts the year's bounds back.
class TRangoEjercicio
{
public:
    TRangoEjercicio() = default;
    TRangoEjercicio(const TRangoEjercicio &) = delete;
    TRangoEjercicio &operator=(const TRangoEjercicio &) = delete;

    QLineEdit *EdtDesde = nullptr, *EdtHasta = nullptr;
    QPushButton *BtnRango = nullptr, *BtnBorrarRango = nullptr;
    TDateTime Desde = 0, Hasta = 0;

    void PedirRango();
    void BorrarRango();
    // "sin Período" or "Período : d hasta h", as the prints title it.
    QString TextoPeriodo() const;

protected:
    // Creates the boxes and buttons on `padre` and starts at the year's bounds; `titulo` is the
    // caption of the dialog that asks for the range.
    void CrearRangoEjercicio(QWidget *padre, const QString &titulo);

private:
    void MostrarRango();
    QString m_titulo;
};
