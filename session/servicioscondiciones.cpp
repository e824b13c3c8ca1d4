#include "session/servicioscondiciones.h"

#include "foundation/dtmod.h"
#include "platform/db/query.h"

#include <utility>

namespace {

TServiciosCondiciones &servicios()
{
    static TServiciosCondiciones s;
    return s;
}

void noDisponible()
{
    MsjInformacion(QStringLiteral("Disponible próximamente."));
}

// The deposits table belongs to every company database, so its names can be read here until
// the articles subsystem provides its own routine.
void leerCodigoNombreDeposito(int idDeposito, QString &codigo, QString &nombre)
{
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

} // namespace

TServiciosCondiciones FijarServiciosCondiciones(TServiciosCondiciones nuevos)
{
    return std::exchange(servicios(), std::move(nuevos));
}

TModalResult ServicioMostrarDepositos(const QString &titulo, bool modoABM, int &idDeposito)
{
    if (!servicios().MostrarDepositos) {
        noDisponible();
        return QMessageBox::Cancel;
    }
    return servicios().MostrarDepositos(titulo, modoABM, idDeposito);
}

void ServicioGetCodigoNombreDeposito(int idDeposito, QString &codigo, QString &nombre)
{
    if (idDeposito == 0)
        return;
    codigo.clear();
    nombre.clear();
    if (servicios().GetCodigoNombreDeposito)
        servicios().GetCodigoNombreDeposito(idDeposito, codigo, nombre);
    else
        leerCodigoNombreDeposito(idDeposito, codigo, nombre);
}

void ServicioMostrarCondicionesPago(const SetOfByte &tipos)
{
    if (!servicios().MostrarCondicionesPago) {
        noDisponible();
        return;
    }
    servicios().MostrarCondicionesPago(tipos);
}
