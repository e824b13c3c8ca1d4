#include "vouchers/numeracion/numeracionnucleo.h"

#include "articles/dtmodarticulos.h"
#include "articles/stock/stock.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/commitonserver.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitlevel.h"
#include "platform/db/unitofwork.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/cambioscomprobante.h"
#include "vouchers/tiposcomprobantes.h"

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QVariant>
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <thread>

namespace detail {

// Reading and advancing a numerator. The stored routines read the numerators as N and the
// vouchers as F, and under LOCK TABLES a table is only reachable by the names it was locked
// under. The save writes Facturas, so its list takes it for writing.
const QString kBloqueoNumeracion = QStringLiteral(
    "NumeradoresComprobantes WRITE, NumeradoresComprobantes AS N READ, Divisas READ, "
    "DBInfo READ, PuntosDeVentas READ, Facturas READ, Facturas AS F READ, "
    "TiposComprobantes READ");
// The save reads nothing else: the record was prepared before the lock.
const QString kBloqueoNumeracionAlta = QStringLiteral(
    "NumeradoresComprobantes WRITE, NumeradoresComprobantes AS N READ, DBInfo READ, "
    "Facturas WRITE, Facturas AS F READ, ComprobantesINX WRITE");

namespace {

// Facturas alone: an electronic voucher takes no number here, only the insertion lock.
const QString kBloqueoAlta = QStringLiteral("Facturas WRITE, ComprobantesINX WRITE, DBInfo READ");

using TParametros = std::function<void(platform::Query &)>;

QVariant escalar(platform::Connection *c, const QStringList &sql, const TParametros &parametros)
{
    platform::Query q(c);
    q.setSql(sql);
    parametros(q);
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("Result")).isNull())
        return {};
    return q.fieldByName(QStringLiteral("Result")).value();
}

platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QString::fromLatin1(nombre));
}

QVariant proximoNro(platform::Connection *c, qint32 idPtoVta, quint8 tipo)
{
    return escalar(c,
        { QStringLiteral("SELECT ProximoNro AS Result FROM NumeradoresComprobantes"),
            QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo) LIMIT 1") },
        [&](platform::Query &q) {
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        });
}

void incrementar(platform::Connection *c, qint32 idPtoVta, quint8 tipo)
{
    EjecutarEnUnidad(c, { QStringLiteral("CALL IncProxNroComprobante(:ptovta, :tipo);") },
        [&](platform::Query &q) {
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        });
}

void fijarProximo(platform::Connection *c, qint32 idPtoVta, quint8 tipo, qint64 proximo)
{
    EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = :proximo"),
            QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo);") },
        [&](platform::Query &q) {
            param(q, "proximo").setAsInteger(proximo);
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        });
}

// The shared series of invoices, debit notes and credit notes, by class A, B, C, E.
const std::array<std::array<quint8, 3>, 5> kSerieCompartida { {
    { 0, 0, 0 },
    { 12, 15, 18 },
    { 13, 16, 19 },
    { 14, 17, 20 },
    { 44, 45, 46 },
} };

QString sinCerosIniciales(const QString &nro)
{
    QString r = nro.trimmed();
    int i = 0;
    while (i < r.size() - 1 && r.at(i) == QLatin1Char('0'))
        ++i;
    return r.mid(i);
}

// Invoices, debit notes and credit notes of one letter that share their numbers at this point of
// sale.
bool esSerieCompartida(const TContextoNumeracion &ctx, const TRComprobante &comp)
{
    const quint8 tipo = comp.TipoComprobante;
    const quint8 clase = GetClaseTipoComprobante(tipo);
    return ctx.mismoNroFactNDebNCre && !comp.EsFE && clase >= ClaseA && clase <= ClaseE
        && (TiposNotasDebito.contiene(tipo) || TiposFacturas.contiene(tipo)
            || TiposNotasCredito.contiene(tipo));
}

bool rechazar(
    TNumeroRechazado &rechazo, TChequeoNumero chequeo, quint8 tipo, const TRComprobante &comp)
{
    rechazo.chequeo = chequeo;
    rechazo.tipo = tipo;
    rechazo.nroPtoVta = comp.NroPtoVta;
    rechazo.nro = comp.NroComprobante;
    return false;
}

// The check of a number of a series of its own (not shared, not received): free unless a voucher
// of the type holds it.
bool numeroPropioLibre(platform::Connection *c, const TContextoNumeracion &ctx,
    const TRComprobante &comp, TNumeroRechazado &rechazo)
{
    const quint8 tipo = comp.TipoComprobante;
    if (TiposSinControlNumero.contiene(tipo) || comp.EsFE)
        return true;
    if (ctx.esQuarvel && tipo == TipoCmp::ReciboX) {
        if (ExisteXNroLegal(c, ctx.idEntidad, tipo, 0, comp.NroPtoVta, comp.NroComprobante))
            return rechazar(rechazo, TChequeoNumero::XNroLegal, tipo, comp);
    } else if (ExisteXNro(c, ctx, comp.IdPtoVta, tipo, comp.NroComprobante)) {
        return rechazar(rechazo, TChequeoNumero::XNro, tipo, comp);
    }
    return true;
}

// Locks the numerator row, reads its number and advances it, in one statement (the number comes
// back as the statement's LAST_INSERT_ID); none when the row is missing or holds no number.
std::optional<qint64> tomarYAvanzar(platform::Connection *c, qint32 idPtoVta, quint8 tipo)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("UPDATE NumeradoresComprobantes"),
        QStringLiteral("  SET ProximoNro = LAST_INSERT_ID(ProximoNro) + 1"),
        QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo)AND(ProximoNro > 0)") });
    param(q, "ptovta").setAsInteger(idPtoVta);
    param(q, "tipo").setAsInteger(tipo);
    if (q.execSql() != 1 || q.lastInsertId() <= 0)
        return std::nullopt;
    return q.lastInsertId();
}

} // namespace

bool EsTipoRecibido(quint8 tipo)
{
    return tipo == TipoCmp::PresupuestoCompra || TiposCompras.contiene(tipo)
        || TiposRetenciones.contiene(tipo);
}

bool ExisteXNro(platform::Connection *c, const TContextoNumeracion &ctx, qint32 idPtoVta,
    quint8 tipo, const QString &nro)
{
    return escalar(c,
               { QStringLiteral("SELECT ExisteComprobanteXNro(:entidad, :sucursal, :ptovta, :tipo, "
                                ":nro)AS Result") },
               [&](platform::Query &q) {
                   param(q, "entidad").setAsInteger(ctx.idEntidad);
                   param(q, "sucursal").setAsInteger(ctx.idSucursal);
                   param(q, "ptovta").setAsInteger(idPtoVta);
                   param(q, "tipo").setAsInteger(tipo);
                   TextoParam(param(q, "nro"), nro, 20);
               })
               .toLongLong()
        != 0;
}

bool ExisteXNroLegal(platform::Connection *c, qint64 idEntidad, quint8 tipo, qint32 idEmisor,
    const QString &nroPtoVta, const QString &nro)
{
    QStringList sql { QStringLiteral("SELECT COUNT(*)AS Result FROM Facturas"),
        QStringLiteral("WHERE (Id_Entidad = :entidad)AND(Estado <> 22)"),
        QStringLiteral("      AND(TipoComprobante = :tipo)") };
    if (idEmisor != 0)
        sql << QStringLiteral("      AND(Id_Emisor = :emisor)");
    sql << QStringLiteral("      AND(LPAD(NroPtoVta, 4, '0') = :ptovta)"
                          "AND(TRIM(LEADING '0' FROM NroComprobante) = :nro)");
    // TRIM gives "" for a number made of zeros only, where the typed number keeps one "0".
    const QString nroSinCeros = sinCerosIniciales(nro);
    return escalar(c, sql,
               [&](platform::Query &q) {
                   param(q, "entidad").setAsInteger(idEntidad);
                   param(q, "tipo").setAsInteger(tipo);
                   if (idEmisor != 0)
                       param(q, "emisor").setAsInteger(idEmisor);
                   param(q, "ptovta")
                       .setAsString(RellenarIzquierda(nroPtoVta.trimmed(), 4, QLatin1Char('0')));
                   param(q, "nro").setAsString(
                       nroSinCeros == QLatin1String("0") ? QString() : nroSinCeros);
               })
               .toLongLong()
        > 0;
}

QString ProxNroRetIBProvincia(
    platform::Connection *c, qint64 idEntidad, qint32 idPtoVta, quint8 codigoProvincia)
{
    const QString ultimo = escalar(c,
        { QStringLiteral("SELECT NroComprobante AS Result FROM Facturas"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)AND(Estado <> 22)"),
            QStringLiteral("      AND(Id_PtoVta = :ptovta)AND(TipoComprobante = 105)"
                           "AND(CodigoProvincia = :provincia)"),
            QStringLiteral("      AND(NroComprobante IS NOT NULL)AND(NroComprobante <> '')"),
            QStringLiteral("      AND kztables.EsStrSoloNumero(NroComprobante)"),
            QStringLiteral("ORDER BY CompletarCodigo(NroComprobante)DESC LIMIT 1") },
        [&](platform::Query &q) {
            param(q, "entidad").setAsInteger(idEntidad);
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "provincia").setAsInteger(codigoProvincia);
        }).toString();
    return QString::number(SoloNumeros(ultimo).toLongLong() + 1);
}

bool TomarNumero(platform::Connection *c, const TContextoNumeracion &ctx, TRComprobante &comp,
    bool ptoVtaDado, bool nroDado, TNumeroRechazado &rechazo)
{
    const quint8 tipo = comp.TipoComprobante;
    rechazo = {};
    if (comp.EsFE) {
        if (comp.NroComprobante.isEmpty())
            comp.NroComprobante = QStringLiteral("Sin Autorizar");
    } else if (!nroDado) {
        const QVariant proximo = proximoNro(c, comp.IdPtoVta, tipo);
        comp.NroComprobante = proximo.isValid() ? QString::number(proximo.toLongLong()) : QString();
        if (tipo == TipoCmp::RetencionIBPagos)
            comp.NroComprobante
                = ProxNroRetIBProvincia(c, ctx.idEntidad, comp.IdPtoVta, comp.CodigoProvincia);
    }
    const bool avanzar = !(ptoVtaDado && nroDado) && !comp.EsFE;

    if (EsTipoRecibido(tipo)) {
        // Received vouchers keep the issuer's number: only a duplicate of that issuer counts.
        if (ExisteXNroLegal(
                c, ctx.idEntidad, tipo, comp.IdEmisor, comp.NroPtoVta, comp.NroComprobante))
            return rechazar(rechazo, TChequeoNumero::DeEmisor, tipo, comp);
        return true;
    }

    const quint8 clase = GetClaseTipoComprobante(tipo);
    if (esSerieCompartida(ctx, comp)) {
        for (quint8 t : kSerieCompartida[clase])
            if (ExisteXNro(c, ctx, comp.IdPtoVta, t, comp.NroComprobante))
                return rechazar(rechazo, TChequeoNumero::XNro, t, comp);
        if (avanzar) {
            incrementar(c, comp.IdPtoVta, tipo);
            const QVariant nuevo = proximoNro(c, comp.IdPtoVta, tipo);
            if (nuevo.isValid())
                for (quint8 t : kSerieCompartida[clase])
                    if (t != tipo)
                        fijarProximo(c, comp.IdPtoVta, t, nuevo.toLongLong());
        }
        return true;
    }

    if (!numeroPropioLibre(c, ctx, comp, rechazo))
        return false;
    if (avanzar)
        incrementar(c, comp.IdPtoVta, tipo);
    return true;
}

namespace {

constexpr int kAbrazoMortal = 1213; // the server chose this transaction as a deadlock victim
constexpr int kIntentos = 8;
constexpr int kIntentosConFilas = 3;

// The numerator rows changed between the choice of the way to save and their lock (a point of
// sale's numerators rebuilt meanwhile): the save starts again.
struct TNumeradoresCambiaron
{
};

// A save of its own takes the table locks with a short wait: the workstations whose units hold
// those tables may be waiting for row locks of a unit that in turn waits for the tables the
// locks ask for. Neither deadlock check sees such a circle (one wait is for rows, the other for
// tables), and everybody would wait until the time-out; the save lets go instead and starts
// again.
constexpr int kEsperaBloqueoTablas = 1; // seconds
constexpr int kEsperaVencida = 1205;
struct TTablasOcupadas
{
};

// The numerator rows a number of the voucher is drawn from or checked against: the shared
// series' three types, or the voucher's own.
QList<int> tiposSerie(const TContextoNumeracion &ctx, const TRComprobante &comp)
{
    if (!esSerieCompartida(ctx, comp))
        return { comp.TipoComprobante };
    QList<int> tipos;
    for (quint8 t : kSerieCompartida[GetClaseTipoComprobante(comp.TipoComprobante)])
        tipos << t;
    std::sort(tipos.begin(), tipos.end());
    return tipos;
}

// How many of those types have a numerator row at the point of sale; with bloquear the rows are
// read FOR UPDATE, in index order (every save takes them in the same order), and stay locked
// until the unit ends.
int numeradoresPresentes(
    platform::Connection *c, qint32 idPtoVta, const QList<int> &tipos, bool bloquear)
{
    QStringList lista;
    for (int t : tipos)
        lista << QString::number(t);
    platform::Query q(c);
    q.setSql({ QStringLiteral("SELECT Tipo FROM NumeradoresComprobantes"),
        QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo IN (%1))").arg(lista.join(u',')),
        QStringLiteral("ORDER BY Id_PtoVta, Tipo")
            + (bloquear ? QStringLiteral(" FOR UPDATE") : QString()) });
    param(q, "ptovta").setAsInteger(idPtoVta);
    q.open();
    QSet<int> presentes;
    for (q.first(); !q.eof(); q.next())
        presentes.insert(int(q.field(0).asInteger()));
    return int(presentes.size());
}

enum class TVia {
    // An electronic voucher: no number to draw or check.
    SinNumero,
    // Header and child rows first, the numerator rows locked last, only for the final statements.
    NumeroAlFinal,
    // Everything under the table locks of the numbering: received vouchers (their duplicate
    // check spans every point of sale), a series without numerator rows to lock, a save inside
    // a unit of work of the caller's, and a save that lost several deadlocks in a row.
    BajoBloqueo,
};

// conFilas false: the table locks whatever the voucher. Inside a caller's unit the reads would
// not be read-committed (a number drawn after the row lock could come from an older snapshot).
// comprobar false: the numerator rows are taken to be there (they are, but for a point of sale
// whose numerators were never made); the locked final statements find out when they are not,
// and the save starts again with comprobar.
TVia viaDeGrabacion(platform::Connection *c, const TContextoNumeracion &ctx,
    const TRComprobante &comp, bool conFilas, bool comprobar)
{
    if (!conFilas || EsTipoRecibido(comp.TipoComprobante))
        return TVia::BajoBloqueo;
    if (comp.EsFE)
        return TVia::SinNumero;
    if (!comprobar)
        return TVia::NumeroAlFinal;
    const QList<int> tipos = tiposSerie(ctx, comp);
    const bool todos = numeradoresPresentes(c, comp.IdPtoVta, tipos, false) == tipos.size();
    return todos ? TVia::NumeroAlFinal : TVia::BajoBloqueo;
}

void lanzarFallaUnidad(const platform::UnitOfWork &unidad)
{
    throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
}

// The stored header's id into the record, then the child rows; false (the unit rolled back) when
// they refused. A refusal that came from a deadlock is thrown, to be retried.
bool conHijos(platform::UnitOfWork &unidad, qint32 id, TRComprobante &comp,
    const TGrabarHijosComprobante &hijos)
{
    if (id == 0)
        throw platform::DatabaseError(
            QStringLiteral("El servidor no dio el número interno del comprobante."));
    comp.IdComprobante = id;
    if (!hijos || hijos(comp))
        return true;
    if (unidad.errorCode() == kAbrazoMortal)
        lanzarFallaUnidad(unidad);
    return false; // the unit rolls back as the caller returns
}

// The caller's step once the voucher carries its number; false as conHijos.
bool trasNumero(
    platform::UnitOfWork &unidad, const TContextoNumeracion &ctx, const TRComprobante &comp)
{
    if (!ctx.trasNumero || ctx.trasNumero(comp))
        return true;
    if (unidad.errorCode() == kAbrazoMortal)
        lanzarFallaUnidad(unidad);
    return false;
}

// The child rows, then the articles' dates and the voucher's stock movements in one call each,
// when those are not left to the final call of the save.
TGrabarHijosComprobante conStock(platform::Connection *c, const TGrabarHijosComprobante &hijos,
    const QList<TMovimientoStock> &stock, const TFechaArticulos &fechas)
{
    if (stock.isEmpty() && fechas.ids.isEmpty())
        return hijos;
    return [c, &hijos, &stock, &fechas](const TRComprobante &comp) {
        if (hijos && !hijos(comp))
            return false;
        FecharArticulosEn(c, fechas);
        return stock.isEmpty()
            || InsertarStockComprobanteEn(c, comp.IdComprobante, comp.IdEntidad, stock);
    };
}

// The final call dates the articles of the table the stored routines know.
bool fechasEnLlamadaFinal()
{
    return TablaArticulos().compare(QLatin1String("Articulos"), Qt::CaseInsensitive) == 0;
}

// The common final statements in one call to the server: a number drawn from the numerator (not
// given, not the province series of type 105, not the legal-number check of type 90).
bool numeroEnUnaLlamada(const TContextoNumeracion &ctx, const TRComprobante &comp, bool nroDado)
{
    const quint8 tipo = comp.TipoComprobante;
    return !nroDado && tipo != TipoCmp::RetencionIBPagos
        && !(ctx.esQuarvel && tipo == TipoCmp::ReciboX);
}

enum class TNumerado { Numerado, NumeroExistente };

// Records the voucher's stock movements (movimientos: as TextoMovimientosStock writes them,
// empty for none), then locks the series' numerator rows, draws and checks the number, advances
// the numerators and writes the number into the header and its copies, as TomarNumero and
// FijarNroComprobanteEn do statement by statement, and with confirmar commits: one round trip,
// so that the articles' and the numerator's rows are held only for the server's own work. Throws
// TNumeradoresCambiaron when a numerator row is missing (nothing committed).
TNumerado numerarEnUnaLlamada(platform::Connection *c, const TContextoNumeracion &ctx,
    TRComprobante &comp, const QString &movimientos, const TFechaArticulos &fechas, bool confirmar,
    TNumeroRechazado &rechazo)
{
    rechazo = {};
    const quint8 tipo = comp.TipoComprobante;
    const bool compartida = esSerieCompartida(ctx, comp);
    const QList<int> tipos = tiposSerie(ctx, comp);
    platform::Query q(c);
    q.setSql({ QStringLiteral("CALL NumerarComprobanteAlFinal(:id, :entidad, :sucursal, "
                              ":ptovta, :tipo, :t1, :t2, :t3, :controlar, :movs, :articulos, "
                              ":fechaarticulos, :borrador, :fechaempresa, :usuariolog, "
                              ":estadolog, :confirmar)") });
    param(q, "id").setAsInteger(comp.IdComprobante);
    param(q, "entidad").setAsInteger(ctx.idEntidad);
    param(q, "sucursal").setAsInteger(ctx.idSucursal);
    param(q, "ptovta").setAsInteger(comp.IdPtoVta);
    param(q, "tipo").setAsInteger(tipo);
    for (int k = 0; k < 3; ++k) {
        platform::Param &t = param(q, k == 0 ? "t1" : k == 1 ? "t2" : "t3");
        if (k < tipos.size())
            t.setAsInteger(tipos.at(k));
        else
            t.setNull();
    }
    param(q, "controlar").setAsBoolean(compartida || !TiposSinControlNumero.contiene(tipo));
    if (movimientos.isEmpty())
        param(q, "movs").setNull();
    else
        param(q, "movs").setAsString(movimientos);
    QStringList articulos;
    for (const qint64 id : fechas.ids)
        articulos << QString::number(id);
    if (articulos.isEmpty() || !fechas.fecha.isValid()) {
        param(q, "articulos").setNull();
        param(q, "fechaarticulos").setNull();
    } else {
        param(q, "articulos").setAsString(articulos.join(u','));
        param(q, "fechaarticulos").setAsDate(fechas.fecha);
    }
    if (ctx.idBorrador != 0)
        param(q, "borrador").setAsInteger(ctx.idBorrador);
    else
        param(q, "borrador").setNull();
    // What CompletarAltaComprobante writes after a save, written here with the voucher.
    const bool fechaEmpresa = ctx.completarAlta && comp.IdEmpresa != 0 && !EsFechaVacia(comp.Fecha)
        && (TiposFacturasCompra.contiene(tipo) || TiposFacturas.contiene(tipo));
    if (fechaEmpresa)
        param(q, "fechaempresa").setAsDate(FechaAQDate(comp.Fecha));
    else
        param(q, "fechaempresa").setNull();
    if (ctx.completarAlta && ctx.idUsuarioLog)
        param(q, "usuariolog").setAsInteger(*ctx.idUsuarioLog);
    else
        param(q, "usuariolog").setNull();
    param(q, "estadolog").setAsInteger(comp.Estado);
    param(q, "confirmar").setAsBoolean(confirmar);
    q.open();
    if (q.isEmpty())
        throw platform::DatabaseError(
            QStringLiteral("El servidor no devolvió el número del comprobante."));
    const qint64 resultado = q.fieldByName(QStringLiteral("Resultado")).asInteger();
    if (resultado == 1)
        throw TNumeradoresCambiaron {};
    comp.NroComprobante = q.fieldByName(QStringLiteral("Nro")).asString();
    if (resultado == 2) {
        rechazar(rechazo, TChequeoNumero::XNro,
            quint8(q.fieldByName(QStringLiteral("Tipo")).asInteger()), comp);
        return TNumerado::NumeroExistente;
    }
    return TNumerado::Numerado;
}

// The save as it runs under the table locks of the numbering, the child rows inside them.
TResultadoNumerado guardarBajoBloqueo(platform::Connection *c, const TContextoNumeracion &ctx,
    TRComprobante &comp, const TGrabarHijosComprobante &hijos, const QString &tablasHijos,
    TNumeroRechazado &rechazo, const QString &nroPrevio, const QList<TMovimientoStock> &stock)
{
    QString bloqueo = comp.EsFE ? kBloqueoAlta : kBloqueoNumeracionAlta;
    if (!tablasHijos.trimmed().isEmpty())
        bloqueo += QStringLiteral(", ") + tablasHijos.trimmed();
    const bool propia = platform::UnitOfWork::depth(c->sqlDatabase()) == 0;
    platform::UnitOfWork unidad(c->sqlDatabase(), bloqueo,
        platform::UnitOfWork::Isolation::ServerDefault, propia ? kEsperaBloqueoTablas : -1);
    if (!unidad.isActive()) {
        if (propia && unidad.errorCode() == kEsperaVencida)
            throw TTablasOcupadas {};
        throw platform::DatabaseError(
            unidad.errorText(), unidad.errorCode(), QStringLiteral("LOCK TABLES ") + bloqueo);
    }
    // A save always gives the point of sale; a given number is checked, never advanced.
    const bool numera = NumeraDesdeNumerador(comp);
    if (!TomarNumero(c, ctx, comp, true, !nroPrevio.isEmpty(), rechazo))
        return TResultadoNumerado::NumeroExistente;
    // No numerator row gave a number: nothing is stored (the unit rolls back as this returns).
    if (numera && comp.NroComprobante.trimmed().isEmpty())
        return TResultadoNumerado::SinNumerador;
    if (!conHijos(unidad, InsertarCabeceraComprobante(c, comp), comp,
            conStock(c, hijos, stock, ctx.fechaArticulos))
        || !trasNumero(unidad, ctx, comp))
        return TResultadoNumerado::HijosRechazados;
    if (!unidad.commit())
        lanzarFallaUnidad(unidad);
    return TResultadoNumerado::Guardado;
}

// The save with row locks only. The header goes in without its number (nothing keys on it, and
// until commit no other connection sees the row), then the child rows; the numerator rows are
// locked last, so that saves of one series overlap in everything but their final statements:
// draw or check the number, advance the numerator, write the number into the header (and, when
// it was drawn, into the child rows that copy it). Rolling back gives the number back. The stock
// movements go into that final call when it is one (textoStock: the same movements as text), so
// that the stock balance rows are locked as late as the numerator's; otherwise after the child
// rows.
TResultadoNumerado guardarNumeroAlFinal(platform::Connection *c, const TContextoNumeracion &ctx,
    TRComprobante &comp, const TGrabarHijosComprobante &hijos, TNumeroRechazado &rechazo,
    const QString &nroPrevio, TVia via, const QList<TMovimientoStock> &stock,
    const QString &textoStock, bool &altaCompletada)
{
    // The unit begins in the round trip of the header's insertion.
    platform::UnitOfWork unidad(c->sqlDatabase(), platform::UnitOfWork::Isolation::ReadCommitted,
        platform::UnitOfWork::Start::WithFirstStatement);
    if (!unidad.isActive())
        lanzarFallaUnidad(unidad);
    // An error caught by the child rows would make the unit roll back at its end: then the final
    // call must not commit on the server.
    const quint64 erroresAntes = platform::errorsRaised();
    const bool nroDado = !nroPrevio.isEmpty();
    if (via == TVia::SinNumero)
        TomarNumero(c, ctx, comp, true, nroDado, rechazo); // "Sin Autorizar": reads nothing
    TRComprobante cabecera = comp;
    if (via == TVia::NumeroAlFinal)
        cabecera.NroComprobante.clear();
    const bool unaLlamada = via == TVia::NumeroAlFinal && numeroEnUnaLlamada(ctx, comp, nroDado);
    // The final call records the movements in the entity it numbers for, and dates the
    // articles with them.
    const bool stockAlFinal
        = unaLlamada && comp.IdEntidad == ctx.idEntidad && fechasEnLlamadaFinal();
    if (!conHijos(unidad, InsertarCabeceraEnUnidad(c, cabecera), comp,
            stockAlFinal ? hijos : conStock(c, hijos, stock, ctx.fechaArticulos)))
        return TResultadoNumerado::HijosRechazados;
    const qint32 id = comp.IdComprobante;
    if (unaLlamada) {
        const auto numerar = [&](bool confirmar) {
            return stockAlFinal
                ? numerarEnUnaLlamada(
                    c, ctx, comp, textoStock, ctx.fechaArticulos, confirmar, rechazo)
                : numerarEnUnaLlamada(c, ctx, comp, QString(), {}, confirmar, rechazo);
        };
        TNumerado numerado = TNumerado::Numerado;
        bool guardado = false;
        if (ctx.trasNumero) {
            // The caller's step follows the number: the unit's own end commits.
            numerado = numerar(false);
            if (numerado == TNumerado::Numerado) {
                if (!trasNumero(unidad, ctx, comp)) {
                    comp.IdComprobante = 0;
                    return TResultadoNumerado::HijosRechazados;
                }
                guardado = unidad.commit();
            }
        } else {
            // The call commits too: the rows it locks go with its reply.
            const bool confirmar = platform::MayCommitOnServer(unidad, c->sqlDatabase())
                && platform::errorsRaised() == erroresAntes;
            guardado = platform::CommitThrough(unidad, [&] {
                numerado = numerar(confirmar);
                return numerado == TNumerado::Numerado;
            });
        }
        if (numerado == TNumerado::NumeroExistente) {
            comp.IdComprobante = 0;
            return TResultadoNumerado::NumeroExistente;
        }
        if (!guardado)
            lanzarFallaUnidad(unidad);
        altaCompletada = ctx.completarAlta;
        return TResultadoNumerado::Guardado;
    }
    if (via == TVia::NumeroAlFinal) {
        const QList<int> tipos = tiposSerie(ctx, comp);
        if (numeradoresPresentes(c, comp.IdPtoVta, tipos, true) != tipos.size())
            throw TNumeradoresCambiaron {};
        if (!TomarNumero(c, ctx, comp, true, nroDado, rechazo)) {
            comp.IdComprobante = 0;
            return TResultadoNumerado::NumeroExistente;
        }
        if (nroDado) {
            platform::Query q(c);
            q.setSql({ QStringLiteral("UPDATE Facturas SET NroComprobante = :nro"),
                QStringLiteral("WHERE (Id_Comprobante = :id);") });
            TextoParam(param(q, "nro"), comp.NroComprobante, 20);
            param(q, "id").setAsInteger(id);
            q.execSql();
        } else {
            FijarNroComprobanteEn(c, id, comp.NroComprobante);
        }
    }
    if (!trasNumero(unidad, ctx, comp))
        return TResultadoNumerado::HijosRechazados;
    if (!unidad.commit())
        lanzarFallaUnidad(unidad);
    return TResultadoNumerado::Guardado;
}

} // namespace

bool NumeraDesdeNumerador(const TRComprobante &comp)
{
    return !comp.EsFE && !EsTipoRecibido(comp.TipoComprobante)
        && comp.NroComprobante.trimmed().isEmpty()
        && comp.TipoComprobante != TipoCmp::RetencionIBPagos;
}

TFaltaNumerador AsegurarNumeradores(
    platform::Connection *c, const TContextoNumeracion &ctx, const TRComprobante &comp)
{
    if (!NumeraDesdeNumerador(comp))
        return TFaltaNumerador::Ninguna;
    const QList<int> tipos = tiposSerie(ctx, comp);
    if (numeradoresPresentes(c, comp.IdPtoVta, tipos, false) == tipos.size())
        return TFaltaNumerador::Ninguna;
    if (comp.IdPtoVta <= 0)
        return TFaltaNumerador::PuntoDeVenta;
    // Inside a caller's unit no table lock can be taken, and the caller may not hold these.
    if (platform::UnitOfWork::depth(c->sqlDatabase()) > 0)
        return TFaltaNumerador::Numerador;
    const auto ptoVta = [&](platform::Query &q) { param(q, "ptovta").setAsInteger(comp.IdPtoVta); };
    // InicNumeradoresComprobantes reads the catalogue as T.
    const QString bloqueo = QStringLiteral("NumeradoresComprobantes WRITE, TiposComprobantes READ, "
                                           "TiposComprobantes AS T READ, PuntosDeVentas READ");
    platform::UnitOfWork unidad(c->sqlDatabase(), bloqueo);
    if (!unidad.isActive())
        throw platform::DatabaseError(
            unidad.errorText(), unidad.errorCode(), QStringLiteral("LOCK TABLES ") + bloqueo);
    if (escalar(c,
            { QStringLiteral(
                "SELECT COUNT(*) AS Result FROM PuntosDeVentas WHERE (Id_PtoVta = :ptovta)") },
            ptoVta)
            .toLongLong()
        == 0)
        return TFaltaNumerador::PuntoDeVenta; // the unit ends having written nothing
    if (escalar(c,
            { QStringLiteral("SELECT COUNT(*) AS Result FROM NumeradoresComprobantes WHERE "
                             "(Id_PtoVta = :ptovta)") },
            ptoVta)
            .toLongLong()
        == 0)
        EjecutarEnUnidad(
            c, { QStringLiteral("CALL InicNumeradoresComprobantes(:ptovta)") }, ptoVta);
    QStringList lista;
    for (int t : tipos)
        lista << QString::number(t);
    // The missing types of the series, as InicNumeradoresComprobantes writes every one.
    QStringList faltan;
    {
        QSet<int> presentes;
        platform::Query q(c);
        q.setSql({ QStringLiteral("SELECT Tipo FROM NumeradoresComprobantes"),
            QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo IN (%1))").arg(lista.join(u',')) });
        ptoVta(q);
        q.open();
        for (q.first(); !q.eof(); q.next())
            presentes.insert(int(q.field(0).asInteger()));
        for (int t : tipos)
            if (!presentes.contains(t))
                faltan << QString::number(t);
    }
    if (!faltan.isEmpty())
        EjecutarEnUnidad(c,
            { QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Nombre, "
                             "NombreAbreviado, Activo, Grupo)"),
                QStringLiteral(
                    "SELECT :ptovta, T.Tipo, T.Nombre, T.NombreAbreviado, T.Activo, T.Grupo"),
                QStringLiteral("FROM TiposComprobantes AS T WHERE (T.Tipo IN (%1))")
                    .arg(faltan.join(u',')),
                QStringLiteral("ORDER BY T.Tipo") },
            ptoVta);
    if (numeradoresPresentes(c, comp.IdPtoVta, tipos, false) != tipos.size())
        return TFaltaNumerador::TipoComprobante; // a type the catalogue lacks: nothing kept
    if (!unidad.commit())
        lanzarFallaUnidad(unidad);
    return TFaltaNumerador::Ninguna;
}

TResultadoNumerado GuardarComprobanteNumerado(platform::Connection *c,
    const TContextoNumeracion &ctx, TRComprobante &comp, const TGrabarHijosComprobante &hijos,
    const QString &tablasHijos, TNumeroRechazado &rechazo, const QList<TMovimientoStock> &stock,
    TFaltaNumerador *falta, bool *altaCompletada)
{
    if (falta)
        *falta = TFaltaNumerador::Ninguna;
    if (altaCompletada)
        *altaCompletada = false;
    const QString nroPrevio = comp.NroComprobante;
    const QString textoStock = TextoMovimientosStock(stock);
    // Whatever undoes the save also gives the record back its own number and no id.
    const auto deshacer = [&] {
        comp.IdComprobante = 0;
        comp.NroComprobante = nroPrevio;
    };
    // A unit of the caller's cannot be run again: only a save of its own is retried.
    const bool propia = platform::UnitOfWork::depth(c->sqlDatabase()) == 0;
    // A caller's read-committed unit without table locks takes the numerator rows as a save of
    // its own does: its rollback gives the number back.
    const bool filasDelLlamador
        = !propia && platform::isReadCommittedWithoutLocks(c->sqlDatabase());
    // Child rows that take rows in another order than concurrent saves (articles of the lines
    // in another order) can lose deadlock after deadlock under load: after a few, the save
    // takes the table locks, which no row lock can cross, when the caller listed the child
    // rows' tables.
    const bool bloqueoPosible = !hijos || !tablasHijos.trimmed().isEmpty();
    for (int intento = 1;; ++intento) {
        bool completada = false;
        try {
            const bool conFilas
                = filasDelLlamador || (propia && (intento <= kIntentosConFilas || !bloqueoPosible));
            const TVia via
                = viaDeGrabacion(c, ctx, comp, conFilas, intento > 1 || filasDelLlamador);
            // No table lock can be taken inside that unit, nor numerator rows be made there.
            if (filasDelLlamador && via == TVia::BajoBloqueo && NumeraDesdeNumerador(comp)) {
                if (falta)
                    *falta = comp.IdPtoVta <= 0 ? TFaltaNumerador::PuntoDeVenta
                                                : TFaltaNumerador::Numerador;
                deshacer();
                return TResultadoNumerado::SinNumerador;
            }
            // A given number that is plainly taken is refused before anything is written.
            if (via == TVia::NumeroAlFinal && !nroPrevio.isEmpty()
                && !TomarNumero(c, ctx, comp, true, true, rechazo))
                return TResultadoNumerado::NumeroExistente;
            const TResultadoNumerado r = via == TVia::BajoBloqueo
                ? guardarBajoBloqueo(c, ctx, comp, hijos, tablasHijos, rechazo, nroPrevio, stock)
                : guardarNumeroAlFinal(
                    c, ctx, comp, hijos, rechazo, nroPrevio, via, stock, textoStock, completada);
            if (altaCompletada)
                *altaCompletada = completada && r == TResultadoNumerado::Guardado;
            if (r == TResultadoNumerado::SinNumerador && falta)
                *falta = comp.IdPtoVta <= 0 ? TFaltaNumerador::PuntoDeVenta
                                            : TFaltaNumerador::Numerador;
            if (r == TResultadoNumerado::HijosRechazados || r == TResultadoNumerado::SinNumerador)
                deshacer();
            return r;
        } catch (const platform::DatabaseError &e) {
            deshacer();
            if (!propia || intento >= kIntentos || e.nativeCode() != kAbrazoMortal)
                throw;
            // The other side of the deadlock goes on meanwhile; a random pause keeps two victims
            // from meeting again at once.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(1 + QRandomGenerator::global()->bounded(4 * intento)));
        } catch (const TTablasOcupadas &) {
            deshacer();
            if (intento >= kIntentos)
                throw platform::DatabaseError(QStringLiteral("Las tablas de la numeración siguen "
                                                             "ocupadas por otros puestos: no se "
                                                             "guardó nada."),
                    kEsperaVencida);
            std::this_thread::sleep_for(
                std::chrono::milliseconds(1 + QRandomGenerator::global()->bounded(4 * intento)));
        } catch (const TNumeradoresCambiaron &) {
            deshacer();
            // A point of sale without the series' numerator rows gets them now, or nothing is
            // stored: the voucher never goes in without its number.
            if (propia) {
                const TFaltaNumerador f = AsegurarNumeradores(c, ctx, comp);
                if (f != TFaltaNumerador::Ninguna) {
                    if (falta)
                        *falta = f;
                    return TResultadoNumerado::SinNumerador;
                }
            }
            if (!propia || intento >= kIntentos)
                throw platform::DatabaseError(QStringLiteral(
                    "Los numeradores del punto de venta cambiaron durante la grabación: no se "
                    "guardó nada."));
        } catch (...) {
            deshacer();
            throw;
        }
    }
}

QString TextoFaltaNumerador(TFaltaNumerador falta, const TRComprobante &comp)
{
    const QString nombre = GetNombreComprobante(comp.TipoComprobante).trimmed();
    // "No se guardó <nombre> (tipo N)": the type alone when the catalogue no longer names it.
    const QString cual = (nombre.isEmpty() ? QStringLiteral("el comprobante") : nombre)
        + QStringLiteral(" (tipo %1)").arg(comp.TipoComprobante);
    const QString ptoVta = comp.NroPtoVta.trimmed().isEmpty() ? QString::number(comp.IdPtoVta)
                                                              : comp.NroPtoVta.trimmed();
    const QString defecto = QStringLiteral("Datos, Puntos de Venta, pestaña \"Por Defecto\"");
    QString texto;
    switch (falta) {
    case TFaltaNumerador::Ninguna:
        return {};
    case TFaltaNumerador::PuntoDeVenta:
        texto = comp.IdPtoVta <= 0
            ? QStringLiteral(
                "No se guardó %1: el puesto no tiene un punto de venta por defecto que "
                "lo numere. Elíjalo en %2.")
                  .arg(cual, defecto)
            : QStringLiteral("No se guardó %1: el punto de venta %2 no existe. Elija el punto de "
                             "venta del puesto en %3.")
                  .arg(cual, ptoVta, defecto);
        break;
    case TFaltaNumerador::TipoComprobante:
        texto = QStringLiteral("No se guardó %1: el tipo no está en la lista de tipos de "
                               "comprobantes y el punto de venta %2 no tiene su numerador. Agregue "
                               "el tipo y su numerador (Datos, Númeradores).")
                    .arg(cual, ptoVta);
        break;
    case TFaltaNumerador::Numerador:
        texto = QStringLiteral("No se guardó %1: el punto de venta %2 no tiene su numerador. "
                               "Configúrelo en Datos, Númeradores.")
                    .arg(cual, ptoVta);
        break;
    }
    return texto;
}

void AvisarFaltaNumerador(TFaltaNumerador falta, const TRComprobante &comp)
{
    const QString texto = TextoFaltaNumerador(falta, comp);
    if (!texto.isEmpty())
        MsjError(texto);
}

QString TextoNumeroRechazado(const TNumeroRechazado &rechazo)
{
    const QString nombre = GetNombreComprobante(rechazo.tipo);
    const QString nro8 = RellenarIzquierda(rechazo.nro.trimmed(), 8, QLatin1Char('0')).left(8);
    switch (rechazo.chequeo) {
    case TChequeoNumero::Ninguno:
        break;
    case TChequeoNumero::XNro:
        return QStringLiteral("Ya exite el comprobante %1 : %2-%3")
            .arg(nombre, rechazo.nroPtoVta, nro8);
    case TChequeoNumero::XNroLegal:
    case TChequeoNumero::DeEmisor:
        return QStringLiteral("Ya existe el comprobante %1 : %2-%3")
            .arg(nombre, RellenarIzquierda(rechazo.nroPtoVta.trimmed(), 4, QLatin1Char('0')), nro8);
    }
    return {};
}

void AvisarNumeroRechazado(const TNumeroRechazado &rechazo)
{
    const QString texto = TextoNumeroRechazado(rechazo);
    if (!texto.isEmpty())
        MsjError(texto);
}

bool TomarNumeroConFilas(platform::Connection *c, const TContextoNumeracion &ctx,
    TRComprobante &comp, bool ptoVtaDado, bool nroDado, TNumeroRechazado &rechazo)
{
    // A number drawn from a series of its own: its row locked, read and advanced at once, then
    // checked; a taken number moves the row back (the caller's unit is undone anyway).
    const quint8 tipo = comp.TipoComprobante;
    if (!comp.EsFE && !nroDado && !EsTipoRecibido(tipo) && tipo != TipoCmp::RetencionIBPagos
        && !esSerieCompartida(ctx, comp)) {
        if (const auto nro = tomarYAvanzar(c, comp.IdPtoVta, tipo)) {
            rechazo = {};
            comp.NroComprobante = QString::number(*nro);
            if (numeroPropioLibre(c, ctx, comp, rechazo))
                return true;
            fijarProximo(c, comp.IdPtoVta, tipo, *nro);
            return false;
        }
    }
    // In index order, as every save takes them; read after the lock, the rows are the latest.
    if (!comp.EsFE)
        numeradoresPresentes(c, comp.IdPtoVta, tiposSerie(ctx, comp), true);
    return TomarNumero(c, ctx, comp, ptoVtaDado, nroDado, rechazo);
}

} // namespace detail
