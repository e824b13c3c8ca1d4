#pragma once
// "Puntos de ventas disponibles": one point of sale picked from a filtered list.

#include "foundation/frmdlgbase.h"
#include "foundation/kzconjcodigos.h"
#include "platform/datagridfwd.h"

class TFrmPuntosDeVentasMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmPuntosDeVentasMuestra(QWidget *owner = nullptr);

    platform::Query *MyQPtosVtas;
    platform::DataGrid *DBGrid;

    // Opens the list with that WHERE text; false (after telling the user) when it is empty.
    bool Abrir(const QString &where);
    qint32 IdActual() const;
};

// The entity's points of sale, not deleted, not denied to the user, of those classes (empty:
// all). idPtoVta is 0 unless one was chosen with OK.
TModalResult SeleccionarPuntoDeVenta(const SetOfByte &clases, quint16 &idPtoVta, qint64 idEntidad);
// The points of sale of a comma list of ids; an empty list returns 0 at once and leaves
// idPtoVta as it was.
TModalResult SeleccionarPuntoDeVentaDeLista(const QString &lista, quint16 &idPtoVta);
