#pragma once
// The cheque store: every cheque the firm receives or draws is one row of Cheques (entity and
// branch scoped), read and written through the record TRCheque; its pictures are rows of
// Cheques_Imagenes holding the JPEG or PNG bytes.
//
// Every writer joins the caller's unit of work and opens its own (READ COMMITTED) outside one:
// inside a unit a refused statement reaches the caller (platform::DatabaseError, or EKzError for
// a refusal of ours) and the whole unit rolls back; outside one the own unit is rolled back and
// the user told. The internal number of a new cheque is drawn from its numerator row (voucher type
// 96 of the point of sale) under that row's lock (SELECT ... FOR UPDATE) in the same unit: a
// rollback gives the number back, and two workstations never draw the same one.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/registrocolumnas.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <optional>
#include <span>

struct TREmpresa;
struct TRRechazoCheque;
struct TRChequeRechazado;

namespace platform {
class Connection;
}

// One row of Cheques; every BIGINT column is 64 bits. Texts keep the widths noted; the two
// concepts keep 40 of their column's 60 characters.
struct TRCheque
{
    qint64 IdCheque = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    QString NroPtoVta; // 4
    QString NroInterno; // 10
    QString NroCheque; // 10
    qint64 IdEntregadoA = 0;
    QString CodigoEntregadoA; // 10
    QString EntregadoA; // 40
    quint16 CompEgresoTipo = 0;
    QString CompEgresoSuc; // 4
    QString CompEgresoNro; // 10
    QString ImporteTexto; // 15
    qint64 IdEntidadBancaria = 0;
    qint32 IdChequera = 0;
    qint64 IdBancoPropio = 0;
    QString CodigoBanco; // 10
    QString Banco; // 40
    bool EnCartera = false;
    TDateTime FechaConciliacion = 0;
    TDateTime FechaRecibido = 0;
    TDateTime FechaEgreso = 0;
    TDateTime FechaDeposito = 0;
    qint64 IdRecibidoDe = 0;
    QString CodigoRecibidoDe; // 10
    QString RecibidoDe; // 40
    qint64 IdComprobanteIngreso = 0;
    qint64 IdComprobanteEgreso = 0;
    quint16 CompIngresoTipo = 0;
    QString CompIngresoSuc; // 4
    QString CompIngresoNro; // 10
    TImporte Importe;
    QString ConceptoIngreso; // 40
    QString ConceptoEgreso; // 40
    QString CodigoPostal; // 10
    QString CodigoPtoVtaBco; // 4
    QString CodigoClearing; // 4
    bool NoALaOrden = false;
    QChar Divisa;
    TImporte Cotizacion;
    quint8 Clase = 0; // kztables.Clases_Cheques: 1 own
    bool EsPropio = false;
    QString FirmanteCUIT1; // 20
    QString FirmanteNombre1; // 40
    TDateTime FechaRechazo = 0;
    qint64 IdComprobanteRechazo = 0;
    QString ResponsableIngreso; // 20
    QString ResponsableEgreso; // 20
    QString ResponsableConciliacion; // 20
    quint8 Estado = 0;

    bool operator==(const TRCheque &) const = default;
};

// The columns of Cheques the record holds. Id_Cheque is never written; the drawer, EsPropio and
// the drawee bank (Id_EntidadBancaria) only by the insert.
std::span<const TColumnaRegistro<TRCheque>> ColumnasCheque();

// Every field zero or empty.
void LimpiarRegistroCheque(TRCheque &cheque);

// ---- Loads (the record cleared first) ---------------------------------------------------------

// The cheque with that id in the current entity; false (the record cleared) when there is no such
// row there: an id picked from another entity's list loads nothing.
bool CargarCheque(TRCheque &cheque, qint64 idCheque);
// The first cheque of the current entity, not deleted, whose internal number is that number.
bool CargarChequeXNroInterno(TRCheque &cheque, qint64 nroInterno);
// Whether a cheque of the current entity, neither annulled nor deleted, has that internal number;
// with avisar and a hit the error "Ya existe el Cheque <nro>" is shown.
bool ExisteNroInternoCheque(const QString &nroInterno, bool avisar);
// The current branch's name: the signer of the firm's own cheques.
QString NombreFirmanteChequePropio();
// Nombre of the class in kztables.Clases_Cheques; empty when there is none.
QString GetNombreClaseCheque(quint8 clase);

// ---- Writes -----------------------------------------------------------------------------------

// A new cheque of the current entity and branch with its internal number: the lowest active point
// of sale, the branch's currency at its current value, the current user as responsible, state
// 20, and the next number of type 96 at that point of sale, drawn under the numerator row's lock
// and advanced in the caller's unit (a unit of its own outside one: the number is then kept even
// when the cheque is never inserted). False, with the message, when the number is taken (the
// numerator stays) or there is no point of sale or numerator to draw from; inside a caller's unit
// that refusal is thrown (EKzError) and undoes it.
bool BloquearTablasCheques(TRCheque &cheque);
// The same record without drawing the number: NroInterno stays empty, for a save that numbers
// its new cheques last, under the numerator row's lock, with its own number (the collection and
// payment save). False (thrown as EKzError inside a unit) when the entity has no point of sale.
bool PrepararChequeNuevo(TRCheque &cheque);
// Inserts the record (the internal number as given) and stores the new row's id, taken from this
// connection's own insert, into IdCheque; a user-log row "Alta Cheque" goes with it. False (the
// id unchanged) with a message outside a unit when the server refuses it.
bool InsertarCheque(TRCheque &cheque);
// Rewrites the cheque's row from the record. Drawer, EsPropio and drawee bank keep their stored
// values; a concept whose first 40 characters the record still holds keeps the rest of its
// stored text (a load and an update with nothing changed rewrite every column as it was). False
// for a record without id ("Parametro debe tener cargo el campo Id") or a refusal outside a unit.
bool ActualizarCheque(const TRCheque &cheque);
// Sets the cheque's state (or with borrar deletes its row), with a user-log row "Eliminó Cheque".
// True with nothing done for an id not above 0; with preguntar the question "Borrar Cheque?" and
// a refusal gives false. A refusal of the server outside a unit gives false without a message.
bool AnularCheque(qint64 idCheque, bool borrar, bool preguntar, quint8 estado);
// The company's id, code and name as the cheque's received-from or delivered-to.
void AsignarRecibidoDeCheque(const TREmpresa &empresa, TRCheque &cheque);
void AsignarEntregadoACheque(const TREmpresa &empresa, TRCheque &cheque);
// Deletes (state 22) the current-account movements of type 96 whose sub-voucher is the cheque;
// false for id 0 or a refusal outside a unit.
bool AnularCtaCteChequeXSubComprobante(qint64 idCheque);

// A debit note for a rejected cheque: the cheque takes state 44, the rejection date and voucher
// and its portfolio flag; handed back to the customer, also the note as exit voucher, the
// customer as receiver, the exit date and responsible. Its current-account movements of type
// 96 (the cheque's) are deleted (state 22). The cheque's currency, amount and rate; empty, with
// nothing written, when there is no such cheque. A server error reaches the caller.
std::optional<TRChequeRechazado> RechazarCheque(const TRRechazoCheque &rechazo);

// ---- Portfolio totals (credit risk) -----------------------------------------------------------

// The company's cheques of the current entity, neither annulled nor deleted, each converted from
// its currency at its own rate into the company's currency at its current value: those in the
// portfolio, and those passed on whose payment date has not passed (the firm still bears their
// risk). 0 when there are none.
TImporte GetTotalChequesEnCartera(qint64 idEmpresa);
TImporte GetTotalChequesEntregadosAFuturo(qint64 idEmpresa);

// ---- Pictures ---------------------------------------------------------------------------------

// Stores a picture of the cheque (front or back) as a new row of Cheques_Imagenes with its bytes,
// the user and a label "_DBsFiles/<entity>Chq<F|D>_<id in 10 digits>@<random>.jpg"; a cheque may
// have several of one side. Empty bytes write nothing (true). Only JPEG or PNG bytes that decode
// as a picture are taken: anything else is refused with a message (false, nothing written).
bool GrabarImagenCheque(qint64 idCheque, bool frente, const QByteArray &imagen);

// Whether the bytes are a JPEG or PNG (magic number) that decodes as a picture.
bool EsImagenJpegOPng(const QByteArray &bytes);

struct TImagenCheque
{
    qint64 Id = 0;
    bool Frente = true;
    QString FileNameServer;
    QByteArray Imagen;
};
// The cheque's live pictures of that side, the newest first.
QList<TImagenCheque> ImagenesCheque(qint64 idCheque, bool frente);

namespace detail {
// The internal-number draw and the insert on connection c, which must be inside a unit of work:
// for the workstations of a test. TomarNroInternoCheque fills NroInterno from the numerator of
// type 96 of cheque.IdPtoVta (locked FOR UPDATE) and advances it; the refusal's text when the
// number is taken or there is no numerator row (nothing moved). InsertarFilaCheque gives the new
// row's id.
std::optional<QString> TomarNroInternoCheque(platform::Connection *c, TRCheque &cheque);
qint64 InsertarFilaCheque(platform::Connection *c, const TRCheque &cheque);
} // namespace detail
