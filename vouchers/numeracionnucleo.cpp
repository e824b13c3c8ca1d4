/*
 * Gives a voucher its number and saves header, children and numerator change as one unit under
 * LOCK TABLES. GuardarComprobanteNumerado picks the lock list, opens the unit and calls
 * TomarNumero, which draws a number when none was given, runs the duplicate check that suits the
 * type and advances the numerator. Then the header is inserted and the caller's callback writes
 * the child rows. The query helpers work on the connection passed in, which has to be the one
 * holding the locks. A refusal travels back in TNumeroRechazado, which AvisarNumeroRechazado turns
 * into a message.
 */
#include "vouchers/numeracionnucleo.h"

#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QVariant>
#include <array>
#include <functional>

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

// Runs a query whose single value is aliased Result. No row and a NULL both come back as an
// invalid QVariant: callers that convert it with toLongLong read 0, while those that must tell a
// missing row apart test isValid.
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

void ejecutar(platform::Connection *c, const QStringList &sql, const TParametros &parametros)
{
    platform::Query q(c);
    q.setSql(sql);
    parametros(q);
    q.execSql();
}

platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QString::fromLatin1(nombre));
}

// Reads through the unaliased table name, so the lock list needs NumeradoresComprobantes itself
// besides the alias N. An invalid result means that the point of sale has no usable numerator for
// the type.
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
    ejecutar(c, { QStringLiteral("CALL IncProxNroComprobante(:ptovta, :tipo);") },
        [&](platform::Query &q) {
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        });
}

// Overwrites the numerator with a given value instead of stepping it, which keeps the types of a
// shared series equal. An UPDATE that matches no row changes nothing and raises no error.
void fijarProximo(platform::Connection *c, qint32 idPtoVta, quint8 tipo, qint64 proximo)
{
    ejecutar(c,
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

// Drops leading zeros but never the last character: "00000123" gives "123" and "000" gives "0".
// For an empty text the loop bound is -1, so it stays empty.
QString sinCerosIniciales(const QString &nro)
{
    QString r = nro.trimmed();
    int i = 0;
    while (i < r.size() - 1 && r.at(i) == QLatin1Char('0'))
        ++i;
    return r.mid(i);
}

bool rechazar(TNumeroRechazado &rechazo, TChequeoNumero chequeo, quint8 tipo,
    const TRComprobante &comp)
{
    rechazo.chequeo = chequeo;
    rechazo.tipo = tipo;
    rechazo.nroPtoVta = comp.NroPtoVta;
    rechazo.nro = comp.NroComprobante;
    return false;
}

} // namespace

// Type 95 is tested by itself, next to the two sets. Answering true makes TomarNumero check
// against the issuer and leave before any numerator is advanced.
bool EsTipoRecibido(quint8 tipo)
{
    return tipo == 95 || TiposCompras.contiene(tipo) || TiposRetenciones.contiene(tipo);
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

// Compares the printed numbers rather than Id_PtoVta, with the padding evened out on both sides:
// point of sale "12" is matched as "0012" and number "00000123" as "123". Rows with Estado 22 do
// not count.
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
            param(q, "ptovta").setAsString(
                RellenarIzquierda(nroPtoVta.trimmed(), 4, QLatin1Char('0')));
            param(q, "nro").setAsString(
                nroSinCeros == QLatin1String("0") ? QString() : nroSinCeros);
        })
               .toLongLong()
        > 0;
}

// Takes the last number from the stored vouchers, not from the numerator, because each province
// has its own sequence within a point of sale. With "00000041" as the highest the result is "42",
// without leading zeros; with no earlier voucher the empty text converts to 0 and the result is
// "1".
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
        })
                                .toString();
    return QString::number(SoloNumeros(ultimo).toLongLong() + 1);
}

// Works in three stages: settle the number, check for a duplicate, advance the numerator.
// comp.NroComprobante is changed in place, and the numerator moves only after the check has
// passed, so a refusal leaves it untouched.
bool TomarNumero(platform::Connection *c, const TContextoNumeracion &ctx, TRComprobante &comp,
    bool ptoVtaDado, bool nroDado, TNumeroRechazado &rechazo)
{
    const quint8 tipo = comp.TipoComprobante;
    rechazo = {};
    if (comp.EsFE) {
        if (comp.NroComprobante.isEmpty())
            comp.NroComprobante = QStringLiteral("Sin Autorizar");
    } else if (!nroDado) {
        // A missing numerator row gives an empty number, not 0. For type 105 the drawn value is
        // then replaced by the province's own next number.
        const QVariant proximo = proximoNro(c, comp.IdPtoVta, tipo);
        comp.NroComprobante = proximo.isValid() ? QString::number(proximo.toLongLong()) : QString();
        if (tipo == 105)
            comp.NroComprobante
                = ProxNroRetIBProvincia(c, ctx.idEntidad, comp.IdPtoVta, comp.CodigoProvincia);
    }
    // A save with a blank number passes ptoVtaDado = true and nroDado = false, which gives true
    // here unless the voucher is electronic; with both given the numerator stays where it is.
    const bool avanzar = !(ptoVtaDado && nroDado) && !comp.EsFE;

    if (EsTipoRecibido(tipo)) {
        // Received vouchers keep the issuer's number: only a duplicate of that issuer counts.
        if (ExisteXNroLegal(
                c, ctx.idEntidad, tipo, comp.IdEmisor, comp.NroPtoVta, comp.NroComprobante))
            return rechazar(rechazo, TChequeoNumero::DeEmisor, tipo, comp);
        return true;
    }

    const quint8 clase = GetClaseTipoComprobante(tipo);
    // The class range test also guards the lookup below, where clase is the row index of
    // kSerieCompartida.
    const bool serieCompartida = ctx.mismoNroFactNDebNCre && !comp.EsFE && clase >= ClaseA
        && clase <= ClaseE
        && (TiposNotasDebito.contiene(tipo) || TiposFacturas.contiene(tipo)
            || TiposNotasCredito.contiene(tipo));
    if (serieCompartida) {
        // The number has to be free in all three types. For an invoice of type 12, a 57 already
        // used by a debit note of type 15 refuses it, and rechazo names type 15, the holder.
        for (quint8 t : kSerieCompartida[clase])
            if (ExisteXNro(c, ctx, comp.IdPtoVta, t, comp.NroComprobante))
                return rechazar(rechazo, TChequeoNumero::XNro, t, comp);
        if (avanzar) {
            // Only the voucher's own numerator is stepped; its new value is read back and copied
            // to the other two. If type 12 then reads 58, types 15 and 18 are set to 58 whatever
            // they held before.
            incrementar(c, comp.IdPtoVta, tipo);
            const QVariant nuevo = proximoNro(c, comp.IdPtoVta, tipo);
            if (nuevo.isValid())
                for (quint8 t : kSerieCompartida[clase])
                    if (t != tipo)
                        fijarProximo(c, comp.IdPtoVta, t, nuevo.toLongLong());
        }
        return true;
    }

    // Types in TiposSinControlNumero skip the duplicate check but still reach the advance below.
    if (!TiposSinControlNumero.contiene(tipo) && !comp.EsFE) {
        if (ctx.esQuarvel && tipo == 90) {
            if (ExisteXNroLegal(c, ctx.idEntidad, tipo, 0, comp.NroPtoVta, comp.NroComprobante))
                return rechazar(rechazo, TChequeoNumero::XNroLegal, tipo, comp);
        } else if (ExisteXNro(c, ctx, comp.IdPtoVta, tipo, comp.NroComprobante)) {
            return rechazar(rechazo, TChequeoNumero::XNro, tipo, comp);
        }
    }
    if (avanzar)
        incrementar(c, comp.IdPtoVta, tipo);
    return true;
}

TResultadoNumerado GuardarComprobanteNumerado(platform::Connection *c,
    const TContextoNumeracion &ctx, TRComprobante &comp, const TGrabarHijosComprobante &hijos,
    const QString &tablasHijos, TNumeroRechazado &rechazo)
{
    // Under LOCK TABLES the session reaches only the listed tables, so tablasHijos has to name,
    // with its lock mode, each table that the hijos callback touches.
    QString bloqueo = comp.EsFE ? kBloqueoAlta : kBloqueoNumeracionAlta;
    if (!tablasHijos.trimmed().isEmpty())
        bloqueo += QStringLiteral(", ") + tablasHijos.trimmed();
    const QString nroPrevio = comp.NroComprobante;

    // The unit is opened before the number is read: with the numerator locked for writing, no
    // other connection can draw the same number between the check and the insert.
    platform::UnitOfWork unidad(c->sqlDatabase(), bloqueo);
    if (!unidad.isActive())
        throw platform::DatabaseError(
            unidad.errorText(), unidad.errorCode(), QStringLiteral("LOCK TABLES ") + bloqueo);
    // Whatever undoes the save also gives the record back its own number and no id.
    const auto deshacer = [&] {
        comp.IdComprobante = 0;
        comp.NroComprobante = nroPrevio;
    };
    try {
        // A save always gives the point of sale; a given number is checked, never advanced.
        if (!TomarNumero(c, ctx, comp, true, !nroPrevio.isEmpty(), rechazo)) {
            unidad.rollback();
            return TResultadoNumerado::NumeroExistente;
        }
        const qint32 id = InsertarCabeceraComprobante(c, comp);
        if (id == 0)
            throw platform::DatabaseError(
                QStringLiteral("El servidor no dio el número interno del comprobante."));
        // The id is set before the callback runs, so that the child rows can refer to their
        // header. An empty callback means that there are no children to write.
        comp.IdComprobante = id;
        if (hijos && !hijos(comp)) {
            unidad.rollback();
            deshacer();
            return TResultadoNumerado::HijosRechazados;
        }
        if (!unidad.commit())
            throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
    } catch (...) {
        deshacer();
        throw;
    }
    return TResultadoNumerado::Guardado;
}

void AvisarNumeroRechazado(const TNumeroRechazado &rechazo)
{
    const QString nombre = GetNombreComprobante(rechazo.tipo);
    // Pads and then cuts to eight characters: "123" shows as "00000123", and of "1234567890" the
    // first eight remain.
    const QString nro8 = RellenarIzquierda(rechazo.nro.trimmed(), 8, QLatin1Char('0')).left(8);
    switch (rechazo.chequeo) {
    case TChequeoNumero::Ninguno:
        return;
    case TChequeoNumero::XNro:
        MsjError(QStringLiteral("Ya exite el comprobante %1 : %2-%3")
                     .arg(nombre, rechazo.nroPtoVta, nro8));
        return;
    case TChequeoNumero::XNroLegal:
    case TChequeoNumero::DeEmisor:
        MsjError(QStringLiteral("Ya existe el comprobante %1 : %2-%3")
                     .arg(nombre,
                         RellenarIzquierda(rechazo.nroPtoVta.trimmed(), 4, QLatin1Char('0')),
                         nro8));
        return;
    }
}

} // namespace detail
