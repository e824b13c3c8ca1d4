#pragma once
// The RG 830 regime picker: the regimes of the shared table ordered by their padded code, with
// the chosen one's rate and non-taxable minimum and the withholding scale.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QLabel;

class TFrmDlgRG830 : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgRG830(QWidget *owner, const QString &caption);

    platform::Query *MyQRegimenes;
    platform::Query *MyQEscala;
    platform::DataGrid *DBGrid;
    platform::DataGrid *DBGridEscala;
    QLabel *LblTasa;
    QLabel *LblMinimo;

    // The regime of the current row; 0 without one.
    qint32 RegimenActual() const;

private:
    void mostrarActual();
};

// Shows the regimes ("Seleccione RG830" without a caption). OK gives the chosen regime's id;
// Cancel (Esc) gives id 0.
TModalResult SeleccionarRegimenRG830(const QString &caption, qint32 &idRegimen);
