/*
 * Writes stock movements through stored procedures and reads balances back through stored
 * functions or, for a dispatch, from StockInx. A single movement becomes a CALL text that either
 * the script runner or a connection executes; a voucher's movements are sorted, joined into one
 * text and sent in one call. The movement functions turn database errors into false, whereas
 * FecharArticulosEn catches nothing and lets them reach its caller. The look-ups of reasons and
 * deposits and the stock window's text are built on the same query helpers, and the window reuses
 * the balance functions.
 */
#include "articles/stock/stock.h"

#include "articles/articulos.h"
#include "articles/busquedasarticulos.h"
#include "articles/consultasarticulos.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/permisos.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

using namespace articulos_detalle;

namespace {

// The balance goes from the query to the caller as text, so no digits are lost in a double on the
// way.
TDecimalTxt saldo(const QStringList &sql, const Vinculos &vincular)
{
    return CortarDecimal(EscalarTexto(sql, vincular));
}

} // namespace

// ---- Movements -----------------------------------------------------------------------------

namespace {

// The quantity of a movement as the server takes it: cut (not rounded) to 9 decimals; empty when
// it is not a plain decimal number.
QString cantidadMovimiento(const TDecimalTxt &cantidad)
{
    // Blank and malformed texts both end as an empty result, so callers have a single value to
    // test. A quantity of 1.1234567899 becomes 1.123456789, where rounding would have given
    // 1.123456790.
    TDecimalTxt n;
    if (cantidad.trimmed().isEmpty() || !NormalizarDecimal(cantidad, n))
        return {};
    return CortarDecimal(n, 9);
}

} // namespace

QString SentenciaInsertStock(qint64 idDeposito, qint64 idComprobante, qint64 idArticulo,
    qint64 idEntidad, qint64 idDespacho, qint64 idLote, const TDecimalTxt &cantidad)
{
    // The quantity is placed in the statement without quotes, so only a normalized number may get
    // past this test.
    const QString c = cantidadMovimiento(cantidad);
    if (c.isEmpty())
        return {};
    // The procedure's argument order differs from this function's. Deposit 3, voucher 50, article
    // 7, entity 1, no dispatch or lot and quantity 2 give CALL InsertStock(7,1,3,0,0,0,50,2); the
    // sixth argument is the fixed serial.
    return QStringLiteral("CALL InsertStock(%1,%2,%3,%4,%5,0,%6,%7)")
        .arg(idArticulo)
        .arg(idEntidad)
        .arg(idDeposito)
        .arg(idDespacho)
        .arg(idLote)
        .arg(idComprobante)
        .arg(c);
}

bool InsertarStock(qint64 idDeposito, qint64 idComprobante, qint64 idArticulo, qint64 idEntidad,
    qint64 idDespacho, qint64 idLote, const TDecimalTxt &cantidad)
{
    const QString sql = SentenciaInsertStock(
        idDeposito, idComprobante, idArticulo, idEntidad, idDespacho, idLote, cantidad);
    // The statement is built before the connection is looked at, and an unusable quantity is
    // refused on both of the paths below.
    if (sql.isEmpty() || !DtModConectado())
        return false;
    if (!EsQueryDebug()) // the script runner only adds the statement's display
        return InsertarStockEn(DtMod->MyConnection, idDeposito, idComprobante, idArticulo,
            idEntidad, idDespacho, idLote, cantidad);
    // This path catches every std::exception, not just DatabaseError as InsertarStockEn does. True
    // means that the script runner threw nothing.
    try {
        EjecutarScriptSQL(sql, true, 0);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool InsertarStock(qint64 idDeposito, qint64 idComprobante, qint64 idArticulo, qint64 idEntidad,
    qint64 idDespacho, qint64 idLote, double cantidad)
{
    // NaN and the infinities have no decimal text, so they are refused before the conversion.
    if (!std::isfinite(cantidad))
        return false;
    // The converted text selects the overload above. A double 0.1 travels as 0.1 and not as its
    // long binary expansion.
    return InsertarStock(idDeposito, idComprobante, idArticulo, idEntidad, idDespacho, idLote,
        DecimalDeReal(cantidad));
}

bool InsertarStockEn(platform::Connection *conexion, qint64 idDeposito, qint64 idComprobante,
    qint64 idArticulo, qint64 idEntidad, qint64 idDespacho, qint64 idLote,
    const TDecimalTxt &cantidad)
{
    const QString sql = SentenciaInsertStock(
        idDeposito, idComprobante, idArticulo, idEntidad, idDespacho, idLote, cantidad);
    // Accepts a null connection and answers false. Only DatabaseError is caught below; an
    // exception of another type would pass to the caller.
    if (sql.isEmpty() || !conexion || !conexion->isConnected())
        return false;
    try {
        conexion->execute(sql);
        return true;
    } catch (const platform::DatabaseError &) {
        return false;
    }
}

// The list is taken by value, so sorting it leaves the caller's own order untouched.
QString TextoMovimientosStock(QList<TMovimientoStock> movimientos)
{
    // The sort must be stable because two movements can share all four keys, and their balances
    // before and after depend on which one is recorded first.
    std::stable_sort(movimientos.begin(), movimientos.end(),
        [](const TMovimientoStock &a, const TMovimientoStock &b) {
            // Compares the article first and looks at the next key only on a tie: article 3 in
            // deposit 2 comes before article 7 in deposit 1, and article 7 in deposit 1 before
            // article 7 in deposit 2.
            return std::tie(a.idArticulo, a.idDeposito, a.idDespacho, a.idLote)
                < std::tie(b.idArticulo, b.idDeposito, b.idDespacho, b.idLote);
        });
    QStringList lista;
    for (const TMovimientoStock &m : movimientos)
        lista << QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(m.idArticulo)
                     .arg(m.idDeposito)
                     .arg(m.idDespacho)
                     .arg(m.idLote)
                     .arg(m.cantidad.toString());
    return lista.join(u';');
}

bool InsertarStockComprobanteEn(platform::Connection *conexion, qint64 idComprobante,
    qint64 idEntidad, QList<TMovimientoStock> movimientos)
{
    // The connection is tested before the list, so a closed connection gives false even when there
    // is nothing to move.
    if (!conexion || !conexion->isConnected())
        return false;
    if (movimientos.isEmpty())
        return true;
    const QString texto = TextoMovimientosStock(std::move(movimientos));
    // The query lives inside the lambda and is destroyed when the call returns, before the unit
    // below is committed.
    const auto llamar = [&] {
        platform::Query q(conexion);
        q.setSql({ QStringLiteral("CALL InsertStockComprobante(:entidad, :comprobante, :movs)") });
        q.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
        q.paramByName(QStringLiteral("comprobante")).setAsInteger(idComprobante);
        q.paramByName(QStringLiteral("movs")).setAsString(texto);
        q.execSql();
    };
    try {
        // Outside any unit the routine runs its own transaction and commits it: one round trip
        // instead of the four of a unit of the client's. Inside one it is part of it.
        if (platform::UnitOfWork::depth(conexion->sqlDatabase()) == 0) {
            llamar();
            return true;
        }
        // Reached only when the caller already has a unit open, so this one is nested in it. If it
        // does not become active nothing is sent, and the commit's result is what the caller gets.
        platform::UnitOfWork unidad(conexion->sqlDatabase());
        if (!unidad.isActive())
            return false;
        llamar();
        return unidad.commit();
    } catch (const platform::DatabaseError &) {
        return false;
    }
}

void FecharArticulosEn(platform::Connection *c, const TFechaArticulos &fechas)
{
    // An empty list would produce IN (), which is not valid SQL, and an invalid date has no value
    // to compare with.
    if (fechas.ids.isEmpty() || !fechas.fecha.isValid())
        return;
    QStringList ids;
    // The ids are written in the order received, without sorting or removing repeats here; the
    // ascending order comes from whoever fills TFechaArticulos.
    for (const qint64 id : fechas.ids)
        ids << QString::number(id);
    platform::Query q(c);
    // The comparison is strict and made by the server for each row. For a sale of 10 March, an
    // article dated 8 March moves to the 10th and one dated 12 March stays; a NULL date makes the
    // condition NULL, so that row stays too.
    q.setSql({ QStringLiteral("UPDATE %1 SET FechaUltimaOperacion:= :fecha").arg(TablaArticulos()),
        QStringLiteral("WHERE (Id_Articulo IN (%1))AND(:fecha > FechaUltimaOperacion)")
            .arg(ids.join(u',')) });
    q.paramByName(QStringLiteral("fecha")).setAsDate(fechas.fecha);
    q.execSql();
}

// ---- Balances ------------------------------------------------------------------------------

TDecimalTxt GetStockGral(qint64 idArticulo)
{
    // The entity is read from the session when the query is bound, so the same article can give
    // another balance after the current entity changes.
    return saldo({ QStringLiteral("SELECT GetStockGral(:entidad, :articulo)AS Result") },
        [idArticulo](platform::Query &q) {
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
        });
}

TDecimalTxt GetStockDeposito(qint64 idArticulo, qint64 idDeposito)
{
    return saldo(
        { QStringLiteral("SELECT GetStockDeposito(:entidad, :articulo, :deposito)AS Result") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
            q.paramByName(QStringLiteral("deposito")).setAsInteger(idDeposito);
        });
}

TDecimalTxt GetStockDespacho(qint64 idArticulo, qint64 idDespacho)
{
    // Dispatch 0 stands for no dispatch and is answered without a query.
    if (idDespacho == 0)
        return QStringLiteral("0");
    // The balance of each key is its active journal row's, kept in StockInx.
    QStringList sql { QStringLiteral("SELECT SUM(S.Stock) AS Result"),
        QStringLiteral("FROM StockInx AS S"), QStringLiteral("WHERE (S.Estado = 20)") };
    // The condition and its parameter are added under the same test; binding articulo when the
    // text does not contain it would address a parameter that is not there.
    if (idArticulo != 0)
        sql << QStringLiteral("  AND(S.Id_Articulo = :articulo)");
    // Without a GROUP BY, SUM returns one row holding NULL when nothing matches. HAVING removes
    // that row, so the result is empty instead.
    sql << QStringLiteral("  AND(S.Id_Despacho = :despacho)")
        << QStringLiteral("HAVING COUNT(*) > 0");
    return saldo(sql, [&](platform::Query &q) {
        if (idArticulo != 0)
            q.paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
        q.paramByName(QStringLiteral("despacho")).setAsInteger(idDespacho);
    });
}

// ---- Movement reasons ----------------------------------------------------------------------

void InicializarTiposMovStock(qint64 idEntidad)
{
    // One statement inserts the four reasons, with the single parameter e serving every row. It
    // does not look for reasons the entity already has, so each call adds the four again.
    Ejecutar(
        { QStringLiteral("INSERT INTO Stock_TipoMovimientos(Id_Entidad, IncStock, Motivo)VALUES"),
            QStringLiteral("(:e, TRUE, 'Movimiento entre depositos'),"),
            QStringLiteral("(:e, FALSE, 'Movimiento entre depositos'),"),
            QStringLiteral("(:e, FALSE, 'Mortandad'),"),
            QStringLiteral("(:e, FALSE, 'Destrucción');") },
        [idEntidad](
            platform::Query &q) { q.paramByName(QStringLiteral("e")).setAsInteger(idEntidad); });
}

void GetMotivoTipoMovStock(qint64 idTipoMov, QString &motivo)
{
    // Cleared before the test for 0, so the caller never keeps the reason of an earlier look-up,
    // unlike GetCodigoNombreDeposito with deposit 0.
    motivo.clear();
    if (idTipoMov == 0)
        return;
    motivo = EscalarTexto(
        { QStringLiteral("SELECT Motivo AS Result"), QStringLiteral("FROM Stock_TipoMovimientos"),
            QStringLiteral("WHERE (Id_StkTMov = :id)"), QStringLiteral("LIMIT 1") },
        [idTipoMov](
            platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(idTipoMov); });
}

// ---- Deposits ------------------------------------------------------------------------------

void GetCodigoNombreDeposito(qint64 idDeposito, QString &codigo, QString &nombre)
{
    // This test must stay ahead of the two clears, since callers keep their texts for deposit 0.
    // For any other id the old texts are dropped first.
    if (idDeposito == 0)
        return;
    codigo.clear();
    nombre.clear();
    // Both queries name their parameter id, so one binder serves the two.
    const Vinculos id = [idDeposito](platform::Query &q) {
        q.paramByName(QStringLiteral("id")).setAsInteger(idDeposito);
    };
    codigo = EscalarTexto(
        { QStringLiteral("SELECT Codigo AS Result"), QStringLiteral("FROM Depositos"),
            QStringLiteral("WHERE (Id_Deposito = :id)") },
        id);
    nombre = EscalarTexto(
        { QStringLiteral("SELECT Nombre AS Result"), QStringLiteral("FROM Depositos"),
            QStringLiteral("WHERE (Id_Deposito = :id)") },
        id);
}

void GetCodNomDepositosIN(const QString &ids, QString &texto)
{
    texto.clear();
    // The list becomes part of the SQL text, so it goes through ListaIdsSQL first; an empty
    // outcome ends here and avoids an empty IN.
    const QString lista = ListaIdsSQL(ids);
    if (lista.isEmpty() || !DtModArticulosListo())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT CONCAT(Codigo,' - ', Nombre)AS Result"),
        QStringLiteral("FROM Depositos"),
        QStringLiteral("WHERE (Id_Deposito IN (") + lista + QStringLiteral("))") });
    q->open();
    if (q->isEmpty() || q->field(0).asString().isEmpty())
        return;
    // The separator follows each deposit, the last one included: two deposits give "A - Norte; B -
    // Sur; ".
    for (q->first(); !q->eof(); q->next())
        texto += q->field(0).asString() + QStringLiteral("; ");
}

bool CargarDepositoArticulo(qint64 idDeposito, qint64 idArticulo, TRDepositoArticulo &r)
{
    // Reset first, so a false result leaves the default record and not the data of an earlier
    // load.
    r = TRDepositoArticulo();
    if (idDeposito == 0 || idArticulo == 0 || !DtModArticulosListo())
        return false;
    // Rows with Estado 22 are passed over, so a pair that only has such rows counts as not found.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM Depositos_Articulos"),
        QStringLiteral(
            "WHERE (Id_Deposito = :deposito)AND(Id_Articulo = :articulo)AND NOT(Estado = 22)"),
        QStringLiteral("LIMIT 1") });
    q->paramByName(QStringLiteral("deposito")).setAsInteger(idDeposito);
    q->paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
    q->open();
    if (q->isEmpty())
        return false;
    r.Id_DeposArts = q->fieldByName(QStringLiteral("Id_DeposArts")).asInteger();
    r.Id_Deposito = q->fieldByName(QStringLiteral("Id_Deposito")).asInteger();
    r.Id_Articulo = q->fieldByName(QStringLiteral("Id_Articulo")).asInteger();
    r.Ubicacion = q->fieldByName(QStringLiteral("Ubicacion")).asString().left(60);
    r.StockMinimo = ImporteCampo(q->fieldByName(QStringLiteral("StockMinimo")));
    r.StockMaximo = ImporteCampo(q->fieldByName(QStringLiteral("StockMaximo")));
    r.Estado = int(q->fieldByName(QStringLiteral("Estado")).asInteger());
    return true;
}

// ---- Stock per deposit window ----------------------------------------------------------------

QString TextoStockPorDeposito(qint64 idArticulo)
{
    if (idArticulo == 0 || !GetManejaStockArticulo(idArticulo))
        return {};
    const QString mascara = QStringLiteral("#,##0.00");
    // The exact balance becomes a real number only for display with two decimals. Each line, this
    // one included, ends in a carriage return.
    QString texto = RellenarDerecha(QStringLiteral("Stock General"), 40) + QStringLiteral(" : ")
        + FormatearNumero(mascara, RealDeDecimal(GetStockGral(idArticulo))) + QLatin1Char('\r');
    // Depositos has no alias in this query, so the filter is asked for without a prefix.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM Depositos"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(0x21, QString()) });
    q->open();
    for (q->first(); !q->eof(); q->next()) {
        const QString nombre = QStringLiteral("(")
            + q->fieldByName(QStringLiteral("Codigo")).asString() + QStringLiteral(") ")
            + q->fieldByName(QStringLiteral("Nombre")).asString();
        const qint64 deposito = q->fieldByName(QStringLiteral("Id_Deposito")).asInteger();
        // Padding to 40 and then cutting to 40 keeps the colons in one column: a name of 45
        // characters loses its last 5. Each deposit costs one more query for its balance.
        texto += RellenarDerecha(nombre, 40).left(40) + QStringLiteral(" : ")
            + FormatearNumero(mascara, RealDeDecimal(GetStockDeposito(idArticulo, deposito)))
            + QLatin1Char('\r');
    }
    return texto;
}

QString TituloStockPorDeposito(qint64 idArticulo)
{
    TRArticulo a;
    CargarArticulo(ArtOrdXId, idArticulo, a);
    // The cut applies to the whole title. The opening words take 20 characters and the dash with
    // its spaces 3, which leaves 100 for code and description together.
    return (
        QStringLiteral("Stock disponible de ") + a.Codigo + QStringLiteral(" - ") + a.Descripcion)
        .left(123);
}

void MostrarStockPorDeposito(qint64 idArticulo)
{
    // The text is built first because it decides whether there is a window at all; the article is
    // loaded for the title only after that.
    QString texto = TextoStockPorDeposito(idArticulo);
    if (texto.isEmpty())
        return;
    PedirNota(TituloStockPorDeposito(idArticulo), true, texto);
}
