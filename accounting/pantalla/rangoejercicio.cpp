#include "accounting/pantalla/rangoejercicio.h"

#include "accounting/dtmodcontab.h"
#include "foundation/frmfechasdesdehasta.h"

#include <QMessageBox>

bool PedirRangoEjercicio(const QString &titulo, TDateTime &desde, TDateTime &hasta)
{
    TDateTime d = desde, h = hasta;
    if (PedirRangoFechas(titulo, d, h) != QMessageBox::Ok)
        return false;
    if (!ValidarFechaEjercicio(true, d) || !ValidarFechaEjercicio(true, h))
        return false;
    desde = d;
    hasta = h;
    return true;
}
