#pragma once
// The firm's own legal entities and their branches: the records, reading and writing them, their
// economic activities, which entities and branches a user may choose, and the activation of the
// chosen pair as the session's current entity and branch. Every routine works on the main
// connection (DtMod->MyConnection); writes report their own failure and return false or 0.

#include "foundation/kzfechas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {
class Dataset;
class Query;
} // namespace platform

struct TREntidad
{
    qint64 IdEntidad = 0; // 0: not stored yet (the server derives it from the CUIT)
    TDateTime FechaAlta = 0;
    QString NroCUIT; // digits only
    quint8 CodCondIVA = 2;
    QString RazonSocial; // at most 40
    QString NombreFantasia; // at most 40
    QString Direccion; // at most 60
    QString CodPostal; // at most 10
    QString Localidad; // at most 40
    quint8 CodigoProvincia = 0;
    QString NroIva, NroIBrut, NroJubilacion, NroImpInt; // at most 30 each
    bool EmiteFacturaM = false;
    TDateTime FechaInicAct = 0;
    QString Web; // at most 80
    QByteArray Logo; // JPEG
    QString Skin;
    quint8 Estado = 20;
};

struct TRSucursal
{
    qint32 IdSucursal = 0;
    qint64 IdEntidad = 0;
    QString CodSucursal; // at most 10
    QString Nombre; // at most 40
    QString Direccion; // at most 30
    QString Localidad; // at most 40
    quint8 CodigoProvincia = 0;
    QString CodPostal; // at most 10
    QString Telefono; // at most 20
    QString Fax; // at most 25
    QString Titulo1, Titulo2, Titulo3; // at most 30 each
    QString TituloPantalla; // at most 40
    QString LineaEspecial1, LineaEspecial2; // at most 40 each
    quint8 Estado = 20;
};

// ---- Entities ------------------------------------------------------------------------------

// A live or deleted entity by id; false (and an empty record) when there is none.
bool CargarEntidad(qint64 idEntidad, TREntidad &entidad);
void CopiarEntidad(const platform::Dataset &ds, TREntidad &entidad);
// The reason a record cannot be stored ("Debe especificar ..."), empty when it can. `campo`
// receives the name of the offending column.
QString ValidarDatosEntidad(const TREntidad &entidad, QString *campo = nullptr);
// Stores a new entity (the CUIT reduced to its digits) and returns the id the server gave it;
// 0 after telling the user why it could not be stored.
qint64 InsertarEntidad(TREntidad &entidad);
bool ActualizarEntidad(const TREntidad &entidad);
// Live entities of the database.
int CantidadEntidades();

// Activities: the code and description of the catalogue are copied to the entity. A code the
// entity already has is refused with "La Actividad ya se encuentra asignada.".
bool AsignarActividadEntidad(qint64 idEntidad, qint64 codActividad, const QString &descripcion);
// Marks the row deleted.
bool QuitarActividadEntidad(qint64 idEntActividades);

// ---- Branches ------------------------------------------------------------------------------

bool CargarSucursal(qint32 idSucursal, TRSucursal &sucursal);
void CopiarSucursal(const platform::Dataset &ds, TRSucursal &sucursal);
// A new branch of the entity with the entity's name, address, town, postal code and province,
// stored at once; its id, or 0 after telling the user.
qint32 CrearSucursalEntidad(qint64 idEntidad);
bool ActualizarSucursal(const TRSucursal &sucursal);

// ---- Choice of the working entity and branch -----------------------------------------------

// Which entities and branches the logged-in user is offered. The supervisor and a user without
// any link see everything; a user with links to entities sees only those, and one with links to
// branches only those.
struct TAlcanceEleccion
{
    bool Supervisor = false;
    qint32 IdUsuario = 0;
    int EntidadesUsuario = 0; // live links to entities
    int SucursalesUsuario = 0; // live links to branches
    bool SinVinculos() const { return EntidadesUsuario == 0 && SucursalesUsuario == 0; }
    bool FiltraEntidades() const { return !Supervisor && EntidadesUsuario > 0; }
    bool FiltraSucursales() const { return !Supervisor && SucursalesUsuario > 0; }
};
TAlcanceEleccion AlcanceEleccionUsuario();
// Everything, for the plain picker.
TAlcanceEleccion AlcanceTotal();

// The list of entities of the choice (Id_Entidad, RazonSocial, NroCUIT, Logo); `soloEntidad`
// not 0 keeps that one entity only. Parameters are bound here.
void PrepararEntidadesEleccion(
    platform::Query &q, const TAlcanceEleccion &alcance, qint64 soloEntidad = 0);
// The branches of one entity (Id_Sucursal, Id_Entidad, Nombre, LocProv).
void PrepararSucursalesEleccion(
    platform::Query &q, const TAlcanceEleccion &alcance, qint64 idEntidad);
// The entity and branch are live, the branch belongs to the entity and the user is offered both.
bool EntidadSucursalElegibles(const TAlcanceEleccion &alcance, qint64 idEntidad, qint32 idSucursal);

// Makes them the session's current entity and branch and prepares what the session needs of
// them: the workstation's settings keys, the VAT rates and the company classes. False when either
// is not in the database.
bool ActivarEntidadSucursal(qint64 idEntidad, qint32 idSucursal);
