#pragma once
// The locked part of voucher numbering on a connection given by the caller, so that several
// workstations (connections) can be driven at once. Nothing here shows a message or reads the
// main data module: what a message needs comes back in TNumeroRechazado, shown by the caller
// once every lock is gone.

#include "articles/stock.h"
#include "vouchers/numeracion.h"

#include <QList>
#include <QString>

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

enum class TResultadoNumerado { Guardado, NumeroExistente, HijosRechazados };

// The whole numbered save on connection c as one unit of work. Own vouchers are saved with row
// locks: header and child rows first, the numerator rows of the series locked (FOR UPDATE) for
// the final statements only. Received vouchers, a series without numerator rows and a save
// inside a unit of the caller's keep the table locks (tablasHijos then lists the child rows'
// tables). A save of its own that the server picks as a deadlock victim is run again, child rows
// included, a few times. Server errors are thrown after everything was rolled back.
// stock: the voucher's stock movements (in its entity), recorded in one call with the number when
// the number is drawn in one call (the articles' rows then stay locked the shortest time), after
// the child rows otherwise (tablasHijos must then list the stock tables too); a quantity that is
// no number refuses the save (HijosRechazados) before anything is written.
TResultadoNumerado GuardarComprobanteNumerado(platform::Connection *c,
    const TContextoNumeracion &ctx, TRComprobante &comp, const TGrabarHijosComprobante &hijos,
    const QString &tablasHijos, TNumeroRechazado &rechazo,
    const QList<TMovimientoStock> &stock = {});

// The duplicate checks on connection c, for the current entity (and branch for XNro).
bool ExisteXNro(platform::Connection *c, const TContextoNumeracion &ctx, qint32 idPtoVta,
    quint8 tipo, const QString &nro);
// idEmisor 0: any issuer.
bool ExisteXNroLegal(platform::Connection *c, qint64 idEntidad, quint8 tipo, qint32 idEmisor,
    const QString &nroPtoVta, const QString &nro);
// The highest all-digit number of the type 105 of that province at the point of sale, plus 1.
QString ProxNroRetIBProvincia(
    platform::Connection *c, qint64 idEntidad, qint32 idPtoVta, quint8 codigoProvincia);

// The error box of a refused number.
void AvisarNumeroRechazado(const TNumeroRechazado &rechazo);

} // namespace detail
