#pragma once
// The store of points of sale (PuntosDeVentas), their classes and their fiscal-printer rows: what
// the points-of-sale screen creates, changes and deletes, and what the dialogs that pick one
// read. Points of sale are never physically deleted (Estado 22).
//
// A point of sale's id is a SMALLINT: everything here carries it whole (qint32), never cut to a
// byte, so point of sale 256 is never taken for point of sale 0.

#include <QList>
#include <QString>
#include <QtGlobal>

// Classes (PuntosDeVentas_Clases).
constexpr quint8 ClasePtoVtaImprenta = 1;
constexpr quint8 ClasePtoVtaFiscal = 2;
constexpr quint8 ClasePtoVtaImprentaExportacion = 3;
constexpr quint8 ClasePtoVtaElectronico = 4;
constexpr quint8 ClasePtoVtaElectronicoExportacion = 5;
constexpr quint8 ClasePtoVtaComandera = 6;

struct TRPuntoDeVenta
{
    qint32 IdPtoVta = 0;
    qint64 IdEntidad = 0;
    quint8 IdPtoVtaClase = ClasePtoVtaImprenta;
    QString NroPtoVta; // 4 digits, "0001"
    QString Descripcion; // 40
    qint64 CodActividad = 0;
    quint8 TipoPapel = 7;
    bool MismoNroFactNDebNCre = false;
    bool RemitoEmiteGuiaT = false;
    quint8 Estado = 20;
};

struct TRClasePtoVta
{
    quint8 Id = 0;
    QString MetodoEmision;
};

// The typed number as stored: right-aligned to 4 characters with "0", a longer one cut to its
// first 4 ("5" -> "0005", "123456" -> "1234"). Only the digits count.
QString NormalizarNroPtoVta(const QString &texto);

// The classes in table order.
QList<TRClasePtoVta> ClasesPtoVta();

// The not-deleted points of sale of the entity, ordered by number.
QList<TRPuntoDeVenta> PuntosDeVentaEntidad(qint64 idEntidad);
// False when there is no such row (any state).
bool CargarPuntoDeVenta(qint32 idPtoVta, TRPuntoDeVenta &pv);

// A not-deleted point of sale of the entity has that number (already normalised); exceptoId
// leaves one row out.
bool ExisteNroPtoVta(qint64 idEntidad, const QString &nroPtoVta, qint32 exceptoId = 0);

// Creates a point of sale: the number normalised, checked and inserted under the table lock (a
// duplicate is refused with "Ya existe un Punto de Ventas con : " + number and 0 returned); then
// its workstation settings, its numerators and, for class 2, its fiscal row with the defaults
// ("Hasar", model 8, port 3, 9600 baud). An empty description is refused ("Debe asignar una
// Descripción."). The new id, 0 when refused.
qint32 AltaPuntoDeVenta(
    qint64 idEntidad, quint8 clase, const QString &nroPtoVta, const QString &descripcion);

// Stores description (first letter upper-cased), class and activity of an existing point of
// sale; the number never changes. A change to class 2 adds the fiscal row when it is missing.
// False with a message when refused.
bool ModificarPuntoDeVenta(
    qint32 idPtoVta, const QString &descripcion, quint8 clase, qint64 codActividad);

// Changes of the numerators screen to the point-of-sale row.
bool GuardarOpcionesPtoVta(
    qint32 idPtoVta, quint8 tipoPapel, bool mismoNroFactNDebNCre, bool remitoEmiteGuiaT);

// The vouchers (not deleted) carrying the point of sale, in every branch of the entity.
qint64 ContarComprobantesPtoVta(qint32 idPtoVta);

// Deletes (Estado 22) the point of sale and its fiscal row, after asking. Refused while any
// branch has vouchers on it: "Operación imposible de realizar, ya que exiten (" + count +
// ") Comprobantes con ese punto de venta.". True when deleted.
bool EliminarPuntoDeVenta(qint32 idPtoVta);

// The fiscal row of a point of sale, created with the defaults when missing (class 2 only is
// sensible; the caller decides). True when it is there afterwards.
bool AsegurarDatosFiscalesPtoVta(qint32 idPtoVta);
