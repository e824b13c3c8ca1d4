#pragma once
// Transport operations (COT) of the current entity: the operation row, the vouchers that travel
// with it (edited in the connection's work table COTCompTMP and copied back when saving, in one
// unit of work), deleting and the article's nomenclator code.

#include "foundation/kzfechas.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>

// Operation states.
namespace EstadoCOT {
constexpr int Nuevo = 5;
constexpr int Autorizado = 33;
constexpr int Rechazado = 44;
constexpr int Eliminado = 22;
} // namespace EstadoCOT

struct TRCOT
{
    qint64 IdCOT = 0; // 0: not stored yet
    qint64 IdEntidad = 0;
    qint64 NroIntCOT = 0;
    QDate FechaAlta;
    qint64 IdDepositoOri = 0; // 0: the fiscal address
    int IdPais = 200;
    QString Pais = QStringLiteral("ARGENTINA");
    int CodigoProvOri = 0;
    QString ProvinciaOri, LocalidadOri, CodPostalOri;
    QString DireccionOri; // street without digits
    int DireccionNroOri = 0;
    QString PisoOri, DptoOri;
    int NroPlantaOri = 0, NroPuertaOri = 0;
    qint64 IdEmpTransporte = 0; // 0: own transport
    qint64 CUITTransporte = 0;
    QDate FechaSalida;
    QTime HoraSalida;
    QString Patente, PatenteAcoplado, Observaciones;
    QString CodigoCOT;
    int IdUsuario = 0;
    int Estado = EstadoCOT::Nuevo;
};

// Street and number of an address: the text without its digits (blanks kept) and the number its
// digits make; 0 when there are none or they do not fit a street number.
void DividirDireccionCOT(const QString &direccion, QString &calle, int &numero);

// A new operation of the current entity: today's server date, now as departure, the current
// branch's address as origin, the plate of the entity's latest operation, own transport with the
// entity's CUIT.
void NuevaOperacionCOT(TRCOT &op);
// A live operation of the current entity; false when there is none.
bool CargarOperacionCOT(qint64 idCot, TRCOT &op);

// Rebuilds the work table with the live vouchers of the operation (none for 0).
void PrepararComprobantesCOT(qint64 idCot);
// Adds a voucher to the work table with the destination of its delivery place. False, after the
// message, when another operation or this one already carries it, when it has no delivery place
// or no article line.
bool AsociarComprobanteCOT(qint64 idCot, qint32 idComp);
// Marks a row of the work table as removed.
bool EliminarAsociacionCOT(qint64 idTmp);
// The work table's rows that are not removed.
int CantidadComprobantesCOT();

// Stores the operation and its vouchers in one unit of work; the operation's id, or 0 after the
// message when it has no vouchers or the server refused it (nothing is then stored).
qint64 GrabarOperacionCOT(TRCOT &op);
// Marks the operation and its vouchers deleted after the question; one with a code is refused.
bool EliminarOperacionCOT(qint64 idCot);

// The nomenclator code of an article.
bool ActualizarCodigoCOTArticulo(qint64 idArticulo, const QString &codigo);
