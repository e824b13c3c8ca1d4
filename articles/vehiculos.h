#pragma once
// Vehicle units: one serialised unit of an article (chassis, engine, plate, colour, notes),
// registered "No Asignado" (36), brought in "Disponible" (33) and sold "Transferido" (43). The
// list of the browser, the uniqueness checks, the unit's insert and update and the mass entry.

#include "foundation/kzconjcodigos.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Query;
}

constexpr quint8 EstadoVehiculoNoAsignado = 36;
constexpr quint8 EstadoVehiculoDisponible = 33;
constexpr quint8 EstadoVehiculoTransferido = 43;

struct TRVehiculo
{
    qint64 IdVehiculo = 0;
    qint64 IdArticulo = 0;
    QString NroChasis; // 40
    QString NroMotor; // 40
    QString Patente; // 20
    QString Color; // 20
    QString DespachoMotor; // 40
    QString Observacion; // 255
    quint8 Estado = EstadoVehiculoNoAsignado;
};

bool CargarVehiculo(qint64 idVehiculo, TRVehiculo &v);

// Whether another unit within the user's scope already has the value (the unit being edited
// does not count); an empty value never exists.
bool ChkNroChasisExists(const QString &nroChasis, qint64 idExcluido = 0);
bool ChkNroMotorExists(const QString &nroMotor, qint64 idExcluido = 0);
bool ChkPatenteExists(const QString &patente, qint64 idExcluido = 0);

// Saving the unit form: the uniqueness and emptiness rules with their messages (false, with
// `campo` naming the field to focus: "NroChasis" or "NroMotor"), then the insert (state 36,
// current entity and branch, the server's date) or the update. A new unit's id is the one this
// connection's insert produced.
bool GrabarVehiculo(TRVehiculo &v, QString &campo);

// Where the browser's listing searches.
enum class TBusquedaVehiculo { Motor, Chasis, Patente, Titular };

struct TFiltroVehiculos
{
    qint64 IdArt = 0; // 0: every article
    SetOfByte Estados; // empty: every state
    QString WhereIdIN; // "5,9": only those units
    qint64 IdVehiculo = 0; // one unit only
    TBusquedaVehiculo Campo = TBusquedaVehiculo::Motor;
    QString Texto; // contained anywhere in the field
};
// The browser's list (units with their article code, way in and out, buyer and state name);
// bind it with VincularListaVehiculos. An id list that is not digits and commas lists nothing.
QStringList SQLListaVehiculos(const TFiltroVehiculos &f);
void VincularListaVehiculos(platform::Query &q, const TFiltroVehiculos &f);

// One line of the mass entry: CHASIS MOTOR COLOR, separated by one blank or tab each.
struct TLineaVehiculo
{
    QString NroChasis, NroMotor, Color;
};
// False with the 1-based number of the first line that does not give exactly three fields;
// empty lines are left out.
bool LeerAltaMasivaVehiculos(
    const QString &texto, QList<TLineaVehiculo> &lineas, int &lineaErronea);
// Adds the lines whose chassis and engine are not stored yet (each repeated one gets its
// message) as units of the article in state 36, all in one statement; informs the count. The
// number of units added; -1 when the text is malformed (nothing added).
int AltaMasivaVehiculos(qint64 idArticulo, const QString &texto);
