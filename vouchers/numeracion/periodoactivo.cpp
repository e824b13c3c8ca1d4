/*
 * Decides whether a new voucher may carry a given date, by comparing its day with a window of
 * months around the server's time. VerificarPeriodoActivo reads the entity's row, has
 * CrearPeriodoActivoEntidad insert it when it is missing, and gets the limits from
 * VentanaPeriodoActivo. Without a date, a connection, a row or the Activo flag, the date is
 * accepted unasked.
 */
#include "vouchers/numeracion/periodoactivo.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <cmath>

namespace {

TDateTime soloFecha(TDateTime f)
{
    return std::floor(f);
}

} // namespace

// With ahora on 15 May at 10:30, 2 months back and 2 ahead, the window runs from 15 March to 15
// July, both at midnight.
void VentanaPeriodoActivo(
    TDateTime ahora, int mesesAtras, int mesesAdelante, TDateTime &desde, TDateTime &hasta)
{
    desde = soloFecha(RestarMeses(mesesAtras, ahora));
    hasta = soloFecha(SumarMeses(mesesAdelante, ahora));
}

void CrearPeriodoActivoEntidad(qint64 idEntidad)
{
    if (!DtModConectado())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT IF(COUNT(*) = 0, 'N', 'S')AS Result"),
        QStringLiteral("FROM ComprobantesPeriodoActivoDatos WHERE (Id_Entidad = :entidad)") });
    q->paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
    q->open();
    // COUNT(*) yields a row even for an unknown entity, so the 'S' is what tells that the row
    // exists.
    if (!q->isEmpty() && q->field(0).asString() == QLatin1String("S"))
        return;
    EjecutarDtMod({ QStringLiteral("INSERT INTO ComprobantesPeriodoActivoDatos (Id_Entidad) "
                                   "VALUES (:entidad);") },
        [&](platform::Query &i) {
            i.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
        });
}

bool VerificarPeriodoActivo(TDateTime fecha)
{
    if (EsFechaVacia(fecha) || !DtModConectado())
        return true;
    const qint64 entidad = GetIdEntidad();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT MesesAtras, MesesAdelante, Activo"),
        QStringLiteral("FROM ComprobantesPeriodoActivoDatos WHERE (Id_Entidad = :entidad)"),
        QStringLiteral("LIMIT 1") });
    q->paramByName(QStringLiteral("entidad")).setAsInteger(entidad);
    q->open();
    // A first check for an entity only stores its row and accepts the date; the window is compared
    // from the next call on.
    if (q->isEmpty()) {
        CrearPeriodoActivoEntidad(entidad);
        return true;
    }
    if (!q->fieldByName(QStringLiteral("Activo")).asBoolean())
        return true;
    TDateTime desde = 0, hasta = 0;
    VentanaPeriodoActivo(GetFechaHoraServidor(),
        int(q->fieldByName(QStringLiteral("MesesAtras")).asInteger()),
        int(q->fieldByName(QStringLiteral("MesesAdelante")).asInteger()), desde, hasta);
    // The time is dropped because hasta is a midnight: a voucher at 18:00 on the last day would
    // otherwise fall outside.
    const TDateTime dia = soloFecha(fecha);
    if (dia >= desde && dia <= hasta)
        return true;
    const bool administrador = TienePerfil(SetOfByte { 1 }, false);
    MsjError(QStringLiteral("El Comprobante que desea dar de alta, se encuentra fuera del rango "
                            "de tiempo establecido"));
    // The && keeps the question from users without the profile: they see the error and get false.
    return administrador
        && MsjConfirmacion(QStringLiteral("Confirmar el Alta del comprobante fuera de Rango.?"));
}
