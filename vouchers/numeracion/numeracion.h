#pragma once
// Legal numbers of the vouchers the firm issues: one numerator per point of sale and type in
// NumeradoresComprobantes, read and advanced under a lock (of its row, or of the table) so that
// several workstations never hand out one number twice; the letter of a type and the letter an
// issuer uses towards a receiver; the legal number format; the CAI data of pre-printed forms.
//
// ObtenerProximoNumero prepares a new voucher and reserves its number at once (a voucher that is
// then not stored leaves a gap). InsertarComprobanteNumerado stores the header (and the caller's
// child rows), takes the number and advances the numerator as one unit of work: a failure, or a
// workstation killed in the middle, leaves neither the voucher nor a moved numerator. It locks
// the numerator rows only for its final statements, so saves of one series overlap in the rest.
// Neither ever holds a numbering lock while a message is on screen.

#include "articles/stock/stock.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct TREmpresa;
namespace platform {
class Connection;
}

// Letter classes.
constexpr quint8 ClaseSinLetra = 0;
constexpr quint8 ClaseA = 1;
constexpr quint8 ClaseB = 2;
constexpr quint8 ClaseC = 3;
constexpr quint8 ClaseE = 4;
constexpr quint8 ClaseM = 5;
constexpr quint8 ClaseX = 6;

quint8 GetClaseTipoComprobante(quint8 tipo);
// 'A', 'B', 'C', 'E', 'M', 'X'; the NUL character for a type without a letter.
char GetLetraTipoComprobante(quint8 tipo);
// The class of voucher an issuer of one VAT condition issues to a receiver of another; 0 when
// either is 0 or the pair has none. Reads EmiteFacturaM of the current entity for the A case.
quint8 GetClaseComprobanteSegunIVA(quint8 condIVAEmisor, quint8 condIVAReceptor);
// The same with the entity's flag given.
quint8 GetClaseComprobanteSegunIVA(
    quint8 condIVAEmisor, quint8 condIVAReceptor, bool emiteFacturaM);
// The name of a VAT condition; empty when there is none.
QString GetNombreCondicionIVA(quint8 tipo);
// The tax agency's code of a voucher type; 0 when the type is not there.
int GetTipoAFIP(quint16 tipo);

// Point-of-sale number padded to 4 (a longer one cut to 4), "-", number padded to 8 when it has
// at most 8 characters; the number alone when the point-of-sale number is empty.
QString FormatearNroLegal(const QString &nroPtoVta, const QString &nroComprobante);

// ---- Numerators -----------------------------------------------------------------------------

// ProximoNro of the row becomes its value plus 1 (no row: nothing changes).
void IncrementarNumerador(quint16 idPtoVta, quint8 tipo);
void SetProxNroComprobante(quint16 idPtoVta, quint8 tipo, qint64 proximoNro);

struct TRNumeradorCAI
{
    quint16 IdPtoVta = 0;
    QString NroPtoVta; // 4
    quint8 Tipo = 0;
    QString CAI; // 60
    TDateTime CAIFechaVto = 0;
    qint32 CAICompHasta = 0;
};

// Clears the record, then reads the numerator's CAI data; false when there is no such row.
bool CargarNumeradorCAI(quint16 idPtoVta, quint8 tipo, TRNumeradorCAI &numerador);
// Writes the CAI data back; nothing unless both IdPtoVta and Tipo are set.
void GuardarNumeradorCAI(const TRNumeradorCAI &numerador);

// ---- New vouchers ---------------------------------------------------------------------------

// The company's data into the customer fields, its province included.
void CargarEmpresaEnComprobante(const TREmpresa &empresa, TRComprobante &comp);

// Prepares the record for a new voucher of the type for the company and reserves its number.
// The caller may fill IdPtoVta, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, FechaRecibido,
// Vence, EsFE and IdEmisor first; every other field is cleared. False (after an error box) when
// the number is taken; the record then keeps the refused number.
// Inside a caller's READ COMMITTED unit without table locks the number is read from its
// numerator row under that row's lock (SELECT ... FOR UPDATE), checked free and advanced in the
// caller's unit: the row stays locked until the unit ends, and a rollback gives the number back
// (no gap). A taken number there throws EKzError with the message, which undoes the unit.
bool ObtenerProximoNumero(const TREmpresa &empresa, quint8 tipo, TRComprobante &comp);

// The same preparation without touching any numerator: the number stays the caller's (empty
// when none was given; "Sin Autorizar" for an electronic voucher). Save the record with
// InsertarComprobanteNumerado.
void PrepararComprobanteNuevo(const TREmpresa &empresa, quint8 tipo, TRComprobante &comp);
// What the preparation asks the server, read by the caller with its own rows: the server's time
// and the local currency's value (0 when the catalogue has none: 1 is used, as above).
struct TValoresServidor
{
    TDateTime hora = 0;
    TImporte cotizacionLocal;
};
void PrepararComprobanteNuevo(
    const TREmpresa &empresa, quint8 tipo, TRComprobante &comp, const TValoresServidor &servidor);

// Child rows written inside the numbered save, with the voucher's new id. False, or an exception,
// undoes the whole save. They are written before the number is drawn: comp.NroComprobante is the
// given number, or empty, and the save then writes the drawn number into the voucher's lines,
// calculation row and current-account rows too. They may run again when the server picked the
// save as a deadlock victim, or when the series turned out to lack numerator rows (everything
// was undone in between). Under the table locks (see
// InsertarComprobanteNumerado) they may only touch the tables named in the extra lock list.
using TGrabarHijosComprobante = std::function<bool(const TRComprobante &comp)>;

// What a save writes besides the voucher's rows, with the number in its final call when that is
// one; otherwise the articles' dates after the child rows, and the draft is left to the caller.
struct TCierreGrabacion
{
    // The articles a sale dates.
    TFechaArticulos fechaArticulos;
    // The draft (TMP_Comprobante) whose Numero takes the drawn number; 0: none.
    qint64 idBorrador = 0;
    // The voucher's point of sale shares one series for invoices, debit and credit notes, as the
    // caller read it with its own rows; none: the save reads it.
    std::optional<bool> mismoNroFactNDebNCre;
    // Set by the save: the draft took the number with the voucher.
    bool borradorNumerado = false;
    // The caller's last step inside the save's unit (the voucher's journal entry): run once the
    // voucher carries its number (header and copies) and before the commit, in every form of the
    // save; false or an exception undoes the save, and it runs again with the save after a
    // deadlock. While it is set, the final call leaves the commit to the unit's end.
    TGrabarHijosComprobante trasNumero;
};

// Stores a prepared voucher with its legal number as one unit: the header, its index copy and the
// child rows are written, then an empty NroComprobante takes the numerator's next number (the
// province's for type 105), a given one is only checked, and the numerator is advanced. Inside
// a caller's READ COMMITTED unit without table locks the save joins that unit and draws the
// number the same way, under the numerator rows' lock until the caller's unit ends: a rollback
// gives the number back, and the caller runs the unit again after a deadlock (a missing
// numerator row stores nothing: it cannot be made inside that unit). Received vouchers, a series
// without numerator rows and a save inside any other unit of the caller's run under the table
// locks of the numbering instead, with the number taken first. An
// electronic voucher is stored without any numbering lock and without a number check. A voucher
// that draws its number is never stored without one: a point of sale lacking the numerator rows
// gets them as the points-of-sale form makes them. False with a message when the number exists
// (nothing stored, the numerator unmoved, the record keeps the refused number), when there is no
// point of sale or the type has no numerator to draw from (the message says what to set up), or
// when the child rows refuse; a server error rolls everything back
// and reaches the caller as platform::DatabaseError.
// tablasHijos: the extra lock list for the child rows under the table locks
// ("ComprobantesTasasIVA WRITE, ...").
// stock: the lines' stock movements in the voucher's entity, recorded by the save itself after
// the child rows (in one call with the number when it can: the articles' rows are then held the
// shortest time); under the table locks tablasHijos must list the stock tables as well.
// cierre: what else the save writes with the number (below).
bool InsertarComprobanteNumerado(TRComprobante &comp, const TGrabarHijosComprobante &hijos = {},
    const QString &tablasHijos = {}, const QList<TMovimientoStock> &stock = {},
    TCierreGrabacion *cierre = nullptr);

// ---- Saves without a draft ------------------------------------------------------------------

// A save whose reply was lost and whose lookup could not reconnect leaves the main connection
// closed: opens it again before the next attempt; false, with the message, while the server is
// still out of reach.
bool ReabrirConexionTrasGrabacionIncierta();

// A new mark for one thing the user asks to store (a VEP confirmed, an inventory previewed): the
// caller keeps it for every attempt to store that thing.
QString NuevaMarcaGrabacion();

// InsertarComprobanteNumerado for a caller without a draft of its own. The mark (empty: a new one
// for this call) is recorded with the voucher, in its unit (ComprobantesGrabaciones), so that the
// voucher it became can always be found:
// - a mark that already has its voucher stores nothing: the user is told which voucher it was,
//   comp holds it, and the answer is true;
// - a connection lost during the save leaves the outcome unknown (perhaps only the reply to the
//   statement that commits was lost): the workstation connects again and looks the mark up, then
//   tells the user the voucher's number (true) or that nothing was stored (false); when the
//   server cannot be reached, that it is not known and that the same action will tell (false).
// Other failures are those of InsertarComprobanteNumerado.
bool InsertarComprobanteNumeradoMarcado(TRComprobante &comp, const QString &marca,
    const TGrabarHijosComprobante &hijos = {}, const QString &tablasHijos = {});

// ---- Journal entries of the vouchers --------------------------------------------------------

// What a save that booked its voucher tells or shows once its unit has committed (a missing
// account, an entry to be completed in the editor); empty: nothing.
using TTrasConfirmar = std::function<void()>;

// The journal entries of the vouchers, provided by accounting at start-up; the fallbacks are
// those of a company that keeps no books.
//
// The collection and payment save books its voucher inside its own unit: before the unit it asks
// GeneraAsientosAuto (an operation started from the menu; one made from the invoicing screen is
// not booked on its own); inside the unit, once the receipt or payment order is stored with its
// number and its payment detail is written, it calls AsentarComprobante, and once the unit has
// committed it runs what that returned. A receipt made from the invoicing screen instead calls
// RelacionarReciboConAsientoVenta inside its unit, for the cash sale it settles. Both take the
// settings row of the books after the numerator rows the unit holds; a server error throws and
// undoes the caller's unit.
struct TServiciosAsientosComprobante
{
    // Automatic entries are on: the books are in use and their switch is set. Asked before the
    // unit opens. Fallback: false.
    platform::Hook<bool()> GeneraAsientosAuto { [] { return false; } };
    // Inside the caller's unit, with the voucher stored and numbered and every row its entry
    // reads written: the entry, its lines and its link to the voucher join the unit, numbered from
    // the settings row locked there. A voucher stored annulled, or of a type without an entry, is
    // not booked. A missing account or an entry that does not balance stores the voucher unbooked
    // and is told, or shown in the editor, by what comes back once the unit has committed.
    // Fallback: nothing booked.
    platform::Hook<TTrasConfirmar(const TRComprobante &comp)> AsentarComprobante {
        [](const TRComprobante &) { return TTrasConfirmar(); }
    };
    // Inside the caller's unit: the receipt joins the live entry that books the cash sale it
    // settles (nothing when the sale is not booked). Fallback: nothing.
    platform::Hook<void(qint32 idRecibo, qint32 idVenta)> RelacionarReciboConAsientoVenta {
        [](qint32, qint32) {}
    };
    // Inside the unit that gives a stored voucher its number (the tax agency's), on its
    // connection and before the voucher takes it: an entry booking the voucher whose concept
    // names it keeps naming it with the new number. Fallback: nothing.
    platform::Hook<void(platform::Connection *c, qint32 idComprobante, const QString &nro)>
        NroComprobanteFijado { [](platform::Connection *, qint32, const QString &) {} };
};

TServiciosAsientosComprobante &ServiciosAsientosComprobante();
