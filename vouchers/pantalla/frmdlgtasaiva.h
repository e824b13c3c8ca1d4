#pragma once
// "Seleccione un tasa de IVA": one VAT rate from the active rates of the current entity.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class TFrmDlgTasaIVA : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgTasaIVA(QWidget *owner = nullptr);

    platform::Query *MyQTasasIVA;
    platform::DataGrid *DBGrid; // under "Tasas de IVA"

    // Opens the list on the rate given (21 % for 0); false, after telling the user, when the
    // entity has no active rate.
    bool Abrir(quint8 idTasa);
    quint8 IdActual() const;
};

// True on OK, with idTasa the chosen rate's Id_TasaIVA; on Cancel idTasa is unchanged. An
// empty caption keeps the default.
bool SeleccionarTasaIVA(const QString &titulo, quint8 &idTasa);
