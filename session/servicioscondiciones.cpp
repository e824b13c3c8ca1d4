#include "session/servicioscondiciones.h"

#include "foundation/dtmod.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"

void detail::servicioNoDisponible()
{
    MsjInformacion(TextoDisponibleProximamente());
}

// The deposits table belongs to every company database, so its names can be read here until
// the articles subsystem provides its own routine.
void detail::leerCodigoNombreDeposito(int idDeposito, QString &codigo, QString &nombre)
{
    if (idDeposito == 0)
        return;
    codigo.clear();
    nombre.clear();
    if (!DtMod || !DtMod->MyConnection->isConnected())
        return;
    platform::Query q(DtMod->MyConnection);
    q.setSql({ QStringLiteral("SELECT Codigo, Nombre"), QStringLiteral("FROM Depositos"),
        QStringLiteral("WHERE (Id_Deposito = :deposito)"), QStringLiteral("LIMIT 1") });
    q.paramByName(QStringLiteral("deposito")).setAsInteger(idDeposito);
    q.open();
    if (q.isEmpty())
        return;
    codigo = q.fieldByName(QStringLiteral("Codigo")).asString();
    nombre = q.fieldByName(QStringLiteral("Nombre")).asString();
}

TServiciosCondiciones &ServiciosCondiciones()
{
    static TServiciosCondiciones s;
    return s;
}
