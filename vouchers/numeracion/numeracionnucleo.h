#pragma once
// The locked part of voucher numbering on a connection given by the caller, so that several
// workstations (connections) can be driven at once. Nothing here shows a message or reads the
// main data module: what a message needs comes back in TNumeroRechazado, shown by the caller
// once every lock is gone.

#include "articles/stock/stock.h"
#include "vouchers/numeracion/numeracion.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform {
class Connection;
}

namespace detail {

// The numbering lock: the numerator written, every other table its statements read.
extern const QString kBloqueoNumeracion;
// The numbering lock together with the insertion of a header and its index copy.
extern const QString kBloqueoNumeracionAlta;

struct TContextoNumeracion
{
    qint64 idEntidad = 0;
    int idSucursal = 0;
    bool mismoNroFactNDebNCre = false; // of the voucher's point of sale
    bool esQuarvel = false;
    // What a new voucher leaves behind (CompletarAltaComprobante: the company's date of last
    // operation, the user's log row) goes into the save's final call when there is one: with
    // completarAlta, and the log row only with a user (the id as the log takes it).
    bool completarAlta = false;
    std::optional<qint64> idUsuarioLog;
    // The articles the save dates, in the final call with the stock when that records it,
    // otherwise after the child rows (then under the table locks tablasHijos lists Articulos).
    TFechaArticulos fechaArticulos;
    // The draft whose Numero the final call writes (0: none).
    qint64 idBorrador = 0;
    // The caller's step once the number is set, before the commit (TCierreGrabacion).
    TGrabarHijosComprobante trasNumero;
};

// A voucher received from a third party: it keeps the issuer's number and advances no numerator.
bool EsTipoRecibido(quint8 tipo);

// Which check refused the number, for the message.
enum class TChequeoNumero { Ninguno, XNro, XNroLegal, DeEmisor };

struct TNumeroRechazado
{
    TChequeoNumero chequeo = TChequeoNumero::Ninguno;
    quint8 tipo = 0;
    QString nroPtoVta;
    QString nro;
};

// Checks and advances on connection c; the caller holds the numbering lock (the table lock, or
// the numerator rows of the series in a read-committed unit) when the voucher is not
// electronic. An empty number (not electronic) is first drawn from the numerator.
// ptoVtaDado/nroDado: the caller gave those numbers (both given: the numerator stays). True
// when the number is free; otherwise rechazo says why.
bool TomarNumero(platform::Connection *c, const TContextoNumeracion &ctx, TRComprobante &comp,
    bool ptoVtaDado, bool nroDado, TNumeroRechazado &rechazo);

enum class TResultadoNumerado { Guardado, NumeroExistente, HijosRechazados, SinNumerador };

// Why a voucher that draws its number could not have a numerator row (nothing was stored).
// PuntoDeVenta: none, or one that does not exist; TipoComprobante: a type the catalogue of types
// lacks; Numerador: a missing row that could not be created inside the caller's unit.
enum class TFaltaNumerador { Ninguna, PuntoDeVenta, TipoComprobante, Numerador };

// True when the save draws the voucher's number from a numerator row: an own voucher, not
// electronic, without a given number (the province series of type 105 numbers itself).
bool NumeraDesdeNumerador(const TRComprobante &comp);

// The numerator rows a voucher draws from at its point of sale, created when missing as the
// points-of-sale form makes them (every type when the point of sale has none, else the missing
// ones from the catalogue of types), in a short unit of their own under table locks so that two
// workstations never create one row twice. Not inside a caller's unit: there a missing row is
// only reported. Ninguna when the rows are there.
TFaltaNumerador AsegurarNumeradores(
    platform::Connection *c, const TContextoNumeracion &ctx, const TRComprobante &comp);

// The whole numbered save on connection c as one unit of work. Own vouchers are saved with row
// locks: header and child rows first, the numerator rows of the series locked (FOR UPDATE) for
// the final statements only. Received vouchers, a series without numerator rows and a save
// inside a unit of the caller's keep the table locks (tablasHijos then lists the child rows'
// tables). A save of its own that the server picks as a deadlock victim is run again, child rows
// included, a few times. Server errors are thrown after everything was rolled back.
// stock: the voucher's stock movements (in its entity), recorded in one call with the number when
// the number is drawn in one call (the articles' rows then stay locked the shortest time), after
// the child rows otherwise (tablasHijos must then list the stock tables too); a quantity that is
// no number refuses the save (HijosRechazados) before anything is written. A voucher that draws
// its number is never stored without it: missing numerator rows are created (see
// AsegurarNumeradores) or the save stores nothing and answers SinNumerador, falta saying why.
// altaCompletada: whether the final call also did what ctx.completarAlta asks and numbered
// ctx.idBorrador (otherwise that is left to the caller).
TResultadoNumerado GuardarComprobanteNumerado(platform::Connection *c,
    const TContextoNumeracion &ctx, TRComprobante &comp, const TGrabarHijosComprobante &hijos,
    const QString &tablasHijos, TNumeroRechazado &rechazo,
    const QList<TMovimientoStock> &stock = {}, TFaltaNumerador *falta = nullptr,
    bool *altaCompletada = nullptr);

// The duplicate checks on connection c, for the current entity (and branch for XNro).
bool ExisteXNro(platform::Connection *c, const TContextoNumeracion &ctx, qint32 idPtoVta,
    quint8 tipo, const QString &nro);
// idEmisor 0: any issuer.
bool ExisteXNroLegal(platform::Connection *c, qint64 idEntidad, quint8 tipo, qint32 idEmisor,
    const QString &nroPtoVta, const QString &nro);
// The highest all-digit number of the type 105 of that province at the point of sale, plus 1.
QString ProxNroRetIBProvincia(
    platform::Connection *c, qint64 idEntidad, qint32 idPtoVta, quint8 codigoProvincia);

// TomarNumero inside a caller's read-committed unit without table locks: the series' numerator
// rows are locked first (SELECT ... FOR UPDATE) and stay locked until that unit ends; its
// rollback gives the number back.
bool TomarNumeroConFilas(platform::Connection *c, const TContextoNumeracion &ctx,
    TRComprobante &comp, bool ptoVtaDado, bool nroDado, TNumeroRechazado &rechazo);

// The text of a refused number (empty when none was refused), and its error box.
QString TextoNumeroRechazado(const TNumeroRechazado &rechazo);
void AvisarNumeroRechazado(const TNumeroRechazado &rechazo);
// The text of a voucher left unstored for want of a numerator: what to set up (empty for
// Ninguna), and its error box.
QString TextoFaltaNumerador(TFaltaNumerador falta, const TRComprobante &comp);
void AvisarFaltaNumerador(TFaltaNumerador falta, const TRComprobante &comp);

} // namespace detail
