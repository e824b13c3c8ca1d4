/*
 * Moves voucher lines between TRCompDetalle records and rows of the Ventas table, and works out
 * stock returns and sales sums from those rows. One column list, columnas(), drives the insert,
 * the rewrite and the load: each entry pairs a column name with a function that binds the field,
 * one that loads it, and the statements it belongs to. Write routines work on DtMod's main
 * connection, and most turn a database error into a message and a false result unless a unit of
 * work is already open, when the error goes on to the caller. Stock returns first gather their
 * movements by entity, then record them inside one unit of work. The detail functions take the
 * connection or query from the caller and leave errors to it.
 */
#include "vouchers/dtmodcomprobantesdetalle.h"

#include "articles/stock/stock.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/escrituracomprobantes.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

using R = TRCompDetalle;
using FnEnlazar = void (*)(platform::Param &, const R &);
using FnCargar = void (*)(const platform::Field &, R &);

// Which statements a column takes part in.
enum : quint8 { I = 1, U = 2, L = 4, IUL = I | U | L };

// One column and how it travels. The two functions are plain pointers, so the lambdas given to
// them cannot capture anything: whatever they need must come from the template arguments or the
// record.
struct TColumnaRenglon
{
    const char *columna;
    // Bits of I, U and L. cargar is called only for entries with L, which is why an entry without
    // it may leave cargar null.
    quint8 usos;
    FnEnlazar enlazar;
    FnCargar cargar;
};

// The member pointer is a template argument rather than a normal one, so the lambdas capture
// nothing and convert to the function pointers of TColumnaRenglon. On loading, the value is
// converted to the field's own type, which may be narrower than the 64-bit number read.
template <auto M> TColumnaRenglon columnaEntero(const char *c, quint8 usos = IUL)
{
    return { c, usos, [](platform::Param &p, const R &r) { EnteroParam(p, qint64(r.*M)); },
        [](const platform::Field &f, R &r) {
            r.*M = std::remove_reference_t<decltype(r.*M)>(f.asInteger());
        } };
}

// A number written as it stands, 0 included.
template <auto M> TColumnaRenglon columnaNumero(const char *c)
{
    return { c, IUL, [](platform::Param &p, const R &r) { p.setAsInteger(qint64(r.*M)); },
        [](const platform::Field &f, R &r) {
            r.*M = std::remove_reference_t<decltype(r.*M)>(f.asInteger());
        } };
}

// Largo bounds the text in both directions: it is handed to TextoParam on writing, and a loaded
// text is cut to it. With a Largo of 4, a stored "00012" loads as "0001".
template <auto M, int Largo> TColumnaRenglon columnaTexto(const char *c, quint8 usos = IUL)
{
    return { c, usos, [](platform::Param &p, const R &r) { TextoParam(p, r.*M, Largo); },
        [](const platform::Field &f, R &r) { r.*M = f.asString().left(Largo); } };
}

template <auto M> TColumnaRenglon columnaImporte(const char *c, quint8 usos = IUL)
{
    return { c, usos, [](platform::Param &p, const R &r) { ImporteParam(p, r.*M); },
        [](const platform::Field &f, R &r) { r.*M = ImporteCampo(f); } };
}

// Dates travel as a TDateTime in the record, where 0 stands for no date: a NULL column loads as 0.
template <auto M> TColumnaRenglon columnaFecha(const char *c)
{
    return { c, IUL, [](platform::Param &p, const R &r) { FechaParam(p, r.*M); },
        [](const platform::Field &f, R &r) { r.*M = f.isNull() ? 0 : QDateAFecha(f.asDate()); } };
}

// A single letter kept as a char. NUL is written from an empty text and an empty column loads back
// as NUL, so "no letter" survives the round trip; of a longer text only the first character is
// kept.
template <auto M> TColumnaRenglon columnaCaracter(const char *c)
{
    return { c, IUL,
        [](platform::Param &p, const R &r) {
            TextoParam(p, r.*M == 0 ? QString() : QString(QChar::fromLatin1(r.*M)), 1);
        },
        [](const platform::Field &f, R &r) {
            const QString t = f.asString();
            r.*M = t.isEmpty() ? char(0) : t.at(0).toLatin1();
        } };
}

// Insertion order first; the columns only updated or only loaded after it.
const std::vector<TColumnaRenglon> &columnas()
{
    static const std::vector<TColumnaRenglon> c {
        columnaEntero<&R::IdEntidad>("Id_Entidad"),
        columnaEntero<&R::IdSucursal>("Id_Sucursal"),
        columnaEntero<&R::IdPtoVta>("Id_PtoVta"),
        columnaEntero<&R::IdComprobante>("Id_Comprobante"),
        // Inserted as '' when empty, rewritten as NULL.
        { "CodigoEmisor", I,
            [](platform::Param &p, const R &r) { TextoVacioParam(p, r.CodigoEmisor, 10); },
            nullptr },
        columnaTexto<&R::CodigoEmisor, 10>("CodigoEmisor", U | L),
        columnaTexto<&R::NroPtoVta, 4>("NroPtoVta"),
        columnaEntero<&R::TipoComprobante>("TipoComprobante"),
        columnaTexto<&R::NroComprobante, 20>("NroComprobante"),
        columnaEntero<&R::CondicionIVA>("CondicionIVA"),
        columnaEntero<&R::NroDeRenglon>("NroDeRenglon"),
        columnaEntero<&R::IdEmpresa>("Id_Empresa"),
        columnaTexto<&R::CodigoEmpresa, 10>("CodigoEmpresa"),
        columnaEntero<&R::IdArticulo>("Id_Articulo"),
        columnaTexto<&R::CodigoArticulo, 20>("CodigoArticulo"),
        columnaEntero<&R::IdArtBase>("Id_ArtBase"),
        columnaFecha<&R::Fecha>("Fecha"),
        columnaEntero<&R::IdProveedor>("Id_Proveedor"),
        columnaTexto<&R::CodigoProveedor, 10>("CodigoProveedor"),
        columnaTexto<&R::CodigoArticuloExtenso, 20>("CodigoArticuloExtenso"),
        columnaTexto<&R::DescripcionArticulo, 120>("DescripcionArticulo"),
        columnaTexto<&R::NombreEmpresa, 40>("NombreEmpresa"),
        columnaImporte<&R::Cantidad>("Cantidad"),
        columnaImporte<&R::Precio>("Precio"),
        columnaImporte<&R::PrecioCosto>("PrecioCosto"),
        columnaEntero<&R::IdVendedor>("Id_Vendedor"),
        columnaTexto<&R::CodigoVendedor, 10>("CodigoVendedor"),
        columnaNumero<&R::Rubro>("Rubro"),
        columnaCaracter<&R::Divisa>("Divisa"),
        columnaCaracter<&R::DivisaArticulo>("DivisaArticulo"),
        columnaImporte<&R::ComisionVendedor>("ComisionVendedor"),
        columnaEntero<&R::IdDespacho>("Id_Despacho"),
        columnaTexto<&R::Despacho, 20>("Despacho"),
        columnaTexto<&R::Origen, 20>("Origen"),
        columnaTexto<&R::Aduana, 10>("Aduana"),
        columnaImporte<&R::Descuento>("Descuento"),
        columnaImporte<&R::PrecioBruto>("PrecioBruto"),
        columnaImporte<&R::Piezas>("Piezas"),
        columnaFecha<&R::FechaDesde>("FechaDesde"),
        columnaFecha<&R::FechaHasta>("FechaHasta"),
        columnaFecha<&R::FechaVence>("FechaVence"),
        columnaImporte<&R::NetoGravado>("NetoGravado"),
        columnaImporte<&R::NetoNoGravado>("NetoNoGravado"),
        columnaEntero<&R::IdTasaIva>("Id_TasaIva"),
        columnaImporte<&R::PorcIVA>("PorcIVA"),
        columnaImporte<&R::ImporteIVA>("ImporteIVA"),
        columnaImporte<&R::ImpInternoFijoImporte>("ImpInternoFijoImporte"),
        columnaImporte<&R::ImpInternoPorc>("ImpInternoPorc"),
        columnaImporte<&R::ImpInternoPorcImporte>("ImpInternoPorcImporte"),
        columnaImporte<&R::NetoComputable>("NetoComputable"),
        columnaImporte<&R::NetoNoComputable>("NetoNoComputable"),
        columnaImporte<&R::DescuentoTotal>("DescuentoTotal"),
        columnaTexto<&R::NroSerie, 20>("NroSerie"),
        columnaImporte<&R::CotizacionDivisa>("CotizacionDivisa"),
        columnaEntero<&R::IdTipoPrecio>("Id_TipoPrecio"),
        columnaTexto<&R::NombreProveedor, 40>("NombreProveedor"),
        columnaImporte<&R::CostoNoGravado>("CostoNoGravado"),
        columnaImporte<&R::RecargoPublico>("RecargoPublico"),
        columnaImporte<&R::Peso>("Peso"),
        { "AfectoStock", IUL, [](platform::Param &p, const R &r) { p.setAsBoolean(r.AfectoStock); },
            [](const platform::Field &f, R &r) { r.AfectoStock = f.asBoolean(); } },
        columnaEntero<&R::IdDeposito>("Id_Deposito"),
        columnaEntero<&R::Estado>("Estado"),
        { "Hora", U | L,
            [](platform::Param &p, const R &r) {
                // No hour is stored as NULL. The quotes are stripped from HoraSQL's text because
                // the value is bound as a string parameter and not pasted into a statement.
                if (r.Hora == 0)
                    p.setNull();
                else
                    p.setAsString(HoraSQL(r.Hora).remove(u'\''));
            },
            [](const platform::Field &f, R &r) {
                // NULL comes back as 0, the same value that is written as NULL.
                r.Hora = f.isNull() ? 0 : QTimeAFecha(f.asTime());
            } },
        columnaImporte<&R::ImpInternoFijoImporte>("ImpuestosFijos", U),
        columnaEntero<&R::IdVenta>("Id_Venta", L),
    };
    return c;
}

// The insertion's columns, built once.
const std::vector<const TColumnaRenglon *> &columnasInsercion()
{
    // Holds pointers into the vector of columnas(). They stay valid because that vector is static
    // and const, so it is never resized or moved after it is built.
    static const std::vector<const TColumnaRenglon *> c = [] {
        std::vector<const TColumnaRenglon *> r;
        for (const TColumnaRenglon &col : columnas())
            if (col.usos & I)
                r.push_back(&col);
        return r;
    }();
    return c;
}

// The insertion of every loaded entry in one statement, its values written as literals the way
// a query writes its parameters: a statement of hundreds of named parameters spent more of the
// save's time looking them up than the server spent on the rows. Empty when no entry is loaded.
// A value the server cannot take (an amount that is no number) is thrown.
QString sqlInsercion(const QSqlDatabase &db, std::span<const TRCompDetalle> renglones)
{
    // The column names are joined once and reused by every statement. The loop over the values
    // below must walk the same columnasInsercion() list, or the values would land in the wrong
    // columns.
    static const QString cabecera = [] {
        QStringList nombres;
        for (const TColumnaRenglon *c : columnasInsercion())
            nombres << QString::fromLatin1(c->columna);
        return QStringLiteral("INSERT INTO Ventas(") + nombres.join(QStringLiteral(", "))
            + QStringLiteral(")\nVALUES");
    }();
    QString sql;
    // One parameter is reused for every value, so it is cleared before each bind and nothing of
    // the previous column's value or type can remain.
    platform::Param valor;
    for (const TRCompDetalle &r : renglones) {
        if (!EsRegistroDetalleCargado(r))
            continue;
        // An empty text means no entry has been written yet, so the heading goes in with the first
        // loaded entry and not with the first entry. With three entries and the second one blank,
        // the result is the heading, "(first)", a comma and "(third)".
        sql += sql.isEmpty() ? cabecera + QStringLiteral("\n(") : QStringLiteral(",\n(");
        bool primera = true;
        for (const TColumnaRenglon *col : columnasInsercion()) {
            valor.clear();
            col->enlazar(valor, r);
            if (!primera)
                sql += u',';
            primera = false;
            sql += platform::sqlLiteral(db, valor.value(), valor.isDecimal());
        }
        sql += u')';
    }
    return sql;
}

// Lines per insert statement: a long voucher goes in several statements of this many entries,
// each well below the server's packet limit.
constexpr size_t kRenglonesPorSentencia = std::tuple_size_v<TARCompDetalle>;

// Every column the rewrite sets, keyed by `columnaClave` = :clave.
QStringList sqlActualizacion(const QString &tabla, const QString &columnaClave)
{
    // Each parameter takes the name of its column, as in "Precio = :Precio", which is how
    // enlazarActualizacion finds it. The key has its own name, clave, so it cannot clash with an
    // assigned column. The table and key column names are joined into the text because SQL cannot
    // bind identifiers.
    QStringList asignaciones;
    for (const TColumnaRenglon &c : columnas())
        if (c.usos & U)
            asignaciones << QString::fromLatin1(c.columna) + QStringLiteral(" = :")
                    + QString::fromLatin1(c.columna);
    return { QStringLiteral("UPDATE ") + tabla,
        QStringLiteral("  SET ") + asignaciones.join(QStringLiteral(",\n      ")),
        QStringLiteral("WHERE (") + columnaClave + QStringLiteral(" = :clave);") };
}

// Fills the parameters of a statement made by sqlActualizacion. Both use the same U filter over
// columnas(); if they differed, a parameter would be left unbound or looked up without existing.
void enlazarActualizacion(platform::Query &q, qint64 clave, const TRCompDetalle &r)
{
    for (const TColumnaRenglon &c : columnas())
        if (c.usos & U)
            c.enlazar(q.paramByName(QString::fromLatin1(c.columna)), r);
    q.paramByName(QStringLiteral("clave")).setAsInteger(clave);
}

// Tells the routines here what to do with a database error: true means pass it on so the open unit
// fails as a whole, false means handle it on the spot.
bool enUnidad()
{
    return detail::EnUnidadDeTrabajo();
}

// Shared by the change of one line and of a whole voucher, which differ only in the column that id
// is compared with.
bool setEstado(const QString &columna, qint32 id, bool borrar, quint8 estado)
{
    return detail::AnularFilas(QStringLiteral("Ventas"), columna, id, borrar, estado);
}

// What a voucher's lines give back to stock, by entity (a voucher's lines are normally all of
// one): one movement per line with stock and an article.
using TDevolucionStock = QMap<qint64, QList<TMovimientoStock>>;

// Adds the line at the query's current row; idDeposito < 0: the line's own deposit.
void sumarDevolucion(const platform::Query &q, qint64 idDeposito, TDevolucionStock &devolucion)
{
    // The query must bring the Ventas columns read here by name: Id_Articulo, AfectoStock,
    // TipoComprobante, Cantidad, Id_Entidad, Id_Deposito and Id_Despacho.
    const qint64 idArticulo = EnteroCampo(q, "Id_Articulo");
    if (!Campo(q, "AfectoStock").asBoolean() || idArticulo == 0)
        return;
    const TImporte cantidad = detail::CantidadDevolucionStock(
        quint8(EnteroCampo(q, "TipoComprobante")), ImporteCampo(q, "Cantidad"));
    // Covers both a line of quantity 0 and a voucher type that neither takes stock out nor brings
    // it in, for which CantidadDevolucionStock gives zero.
    if (cantidad.EsCero())
        return;
    // The index creates an entity's list the first time it appears. A deposit of 0 is a real
    // choice and is recorded as 0; only a negative idDeposito means the line's own deposit.
    devolucion[EnteroCampo(q, "Id_Entidad")].append(
        { idArticulo, idDeposito < 0 ? EnteroCampo(q, "Id_Deposito") : idDeposito,
            EnteroCampo(q, "Id_Despacho"), 0, cantidad });
}

// The movements in one call per entity (the articles' rows taken in article order, as every
// save takes them); false when the server refused them.
bool devolverStock(qint32 idComprobante, const TDevolucionStock &devolucion)
{
    // Stops at the first entity refused, when movements of earlier entities may already be
    // recorded. It must therefore run inside a unit of work, as comoUnidad provides, so that those
    // are undone too.
    for (auto it = devolucion.cbegin(); it != devolucion.cend(); ++it)
        if (!InsertarStockComprobanteEn(DtMod->MyConnection, idComprobante, it.key(), it.value()))
            return false;
    return true;
}

// Runs the walk as one unit of work (joining the caller's): true when it all stood. A failure
// rolls the whole walk back; outside a caller's unit it shows the message, inside one the error
// reaches the caller.
bool comoUnidad(const QString &mensaje, const std::function<bool()> &recorrido)
{
    // Read before the unit below is opened: afterwards the answer would be true even without a
    // unit of the caller's.
    const bool interior = enUnidad();
    try {
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        // A false from the walk is turned into an exception so that every failure takes the same
        // way out and skips the commit. By the time the handler runs, unidad has already been
        // destroyed, so the message is not shown with this unit still open.
        if (!unidad.isActive() || !recorrido())
            throw platform::DatabaseError(mensaje, 0, QString());
        if (!unidad.commit())
            throw platform::DatabaseError(unidad.errorText(), 0, QString());
    } catch (const platform::DatabaseError &) {
        if (interior)
            throw;
        MsjError(mensaje);
        return false;
    }
    return true;
}

} // namespace

void LimpiarRenglon(TRCompDetalle &renglon)
{
    renglon = TRCompDetalle {};
}

void LimpiarArrayRenglones(TARCompDetalle &renglones)
{
    renglones.fill(TRCompDetalle {});
}

void InicializarRenglon(const TRComprobante &comp, TRCompDetalle &r)
{
    // Without a connection the hour is left at 0, so a record can still be prepared offline.
    InicializarRenglon(comp, r, DtModConectado() ? GetFechaHoraServidor() : 0);
}

void InicializarRenglon(const TRComprobante &comp, TRCompDetalle &r, TDateTime horaServidor)
{
    // Clearing first means that whatever is not copied below, such as the article, quantities,
    // prices and IdVenta, starts at zero or empty even when the record is reused for another line.
    LimpiarRenglon(r);
    r.IdEntidad = comp.IdEntidad;
    r.IdSucursal = comp.IdSucursal;
    r.IdPtoVta = comp.IdPtoVta;
    r.IdComprobante = comp.IdComprobante;
    r.CodigoEmisor = comp.CodigoEmisor;
    r.NroPtoVta = comp.NroPtoVta;
    r.TipoComprobante = comp.TipoComprobante;
    r.NroComprobante = comp.NroComprobante;
    r.CondicionIVA = comp.CodCondIva;
    r.Divisa = comp.Divisa;
    r.CotizacionDivisa = comp.CotizacionDivisa;
    r.IdEmpresa = comp.IdEmpresa;
    r.CodigoEmpresa = comp.CodigoEmpresa;
    r.NombreEmpresa = comp.NombreEmpresa;
    r.Fecha = comp.Fecha;
    r.IdVendedor = comp.IdVendedor;
    r.CodigoVendedor = comp.CodigoVendedor;
    r.Estado = comp.Estado;
    r.Hora = horaServidor;
    r.AfectoStock = false;
    r.IdDeposito = 0;
}

bool CargarRenglon(qint32 idVenta, TRCompDetalle &renglon)
{
    // Cleared before the checks, so a failed load leaves a blank record and not the data of the
    // line loaded before.
    LimpiarRenglon(renglon);
    if (!DtModComprobantesListo())
        return false;
    // Every column is selected because LeerRenglon looks up each loadable one by name.
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM Ventas"),
                           QStringLiteral("WHERE (Id_Venta = :id) LIMIT 1;") },
        QStringLiteral("id"), idVenta);
    if (q->isEmpty())
        return false;
    detail::LeerRenglon(*q, renglon);
    return true;
}

namespace detail {

void InsertarRenglonesEn(
    platform::Connection *c, std::span<TRCompDetalle> renglones, bool idsDevueltos)
{
    // Takes the voucher id of the first loaded entry that has one. Ids will be read back for that
    // voucher alone; if all loaded entries have 0, the lines are still inserted but no ids are
    // returned.
    qint32 idComprobante = 0;
    bool alguno = false;
    for (const TRCompDetalle &r : renglones) {
        if (!EsRegistroDetalleCargado(r))
            continue;
        alguno = true;
        if (idComprobante == 0)
            idComprobante = r.IdComprobante;
    }
    if (!alguno)
        return;

    // Rows the voucher already has (an edited voucher keeps its old lines, deleted, under the
    // same line numbers) never lend their ids to the new lines.
    qint64 previas = 0;
    // Setting the id to 0 switches off both queries around the insertion, the highest previous id
    // and the reading of the new ones.
    if (!idsDevueltos)
        idComprobante = 0;
    if (idComprobante != 0) {
        platform::Query ultima(c);
        // Must run before the insertion, since it marks the border between old and new rows. If
        // the voucher has rows 501 to 503, previas is 503 and only rows from 504 on are matched
        // later; for a voucher without rows it is 0 and all of them qualify.
        ultima.setSql({ QStringLiteral("SELECT IFNULL(MAX(Id_Venta), 0) FROM Ventas"),
            QStringLiteral("WHERE (Id_Comprobante = :id);") });
        ultima.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
        ultima.open();
        previas = ultima.field(0).asInteger();
    }

    // More lines than one statement takes go in several, all inside one unit of work (the
    // caller's when there is one): either every line is stored or none is.
    const bool variasSentencias = renglones.size() > kRenglonesPorSentencia;
    // Left empty for a single statement, which needs no unit of its own. When it is filled, an
    // exception in the loop below destroys it without a commit, so the statements already run do
    // not stay.
    std::optional<platform::UnitOfWork> unidad;
    if (variasSentencias) {
        unidad.emplace(c->sqlDatabase());
        if (!unidad->isActive())
            throw platform::DatabaseError(unidad->errorText(), unidad->errorCode());
    }
    // Steps through the span in blocks, the last one shorter: with blocks of 128, 300 entries go
    // as 128, 128 and 44. Blank entries count towards a block's size although they write nothing.
    for (size_t inicio = 0; inicio < renglones.size(); inicio += kRenglonesPorSentencia) {
        const QString sql = sqlInsercion(c->sqlDatabase(),
            renglones.subspan(inicio, std::min(renglones.size() - inicio, kRenglonesPorSentencia)));
        // A block made up only of blank entries gives no statement and is passed over.
        if (!sql.isEmpty())
            c->execute(sql);
    }
    // The commit comes before any id is handed out, so if it fails the entries keep the IdVenta
    // they had.
    if (unidad && !unidad->commit())
        throw platform::DatabaseError(unidad->errorText(), unidad->errorCode());
    if (idComprobante == 0)
        return;

    // The new ids by line number, the first row of each number (as they were inserted).
    platform::Query ids(c);
    ids.setSql({ QStringLiteral("SELECT Id_Venta, NroDeRenglon FROM Ventas"),
        QStringLiteral("WHERE (Id_Comprobante = :id)AND(Id_Venta > :previas)"),
        QStringLiteral("ORDER BY Id_Venta;") });
    ids.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
    ids.paramByName(QStringLiteral("previas")).setAsInteger(previas);
    ids.open();
    // Line number to row id. Rows arrive in ascending Id_Venta and a number already present is not
    // replaced, so the lowest new id wins.
    QHash<qint64, qint32> porNumero;
    for (ids.first(); !ids.eof(); ids.next()) {
        const qint64 nro = ids.field(1).asInteger();
        if (!porNumero.contains(nro))
            porNumero.insert(nro, qint32(ids.field(0).asInteger()));
    }
    // An entry of another voucher is skipped even if its line number matches, because the ids read
    // belong to idComprobante alone; one without a voucher id is accepted as part of it. An entry
    // whose number is not found keeps its IdVenta.
    for (TRCompDetalle &r : renglones) {
        const auto it = porNumero.constFind(r.NroDeRenglon);
        if (it != porNumero.constEnd()
            && (r.IdComprobante == idComprobante || r.IdComprobante == 0))
            r.IdVenta = *it;
    }
}

// Uses the insertion's columns with bound parameters instead of literals. The parameters are
// numbered by position, :c1, :c2 and so on, and the second loop counts over the same list in the
// same order to give each its value. Unlike the insertion of several lines, it does not check
// whether the record is loaded: a blank one is written too.
void InsertarRenglonEnTabla(platform::Connection *c, const QString &tabla, const TRCompDetalle &r)
{
    QStringList nombres, valores;
    platform::Query q(c);
    for (const TColumnaRenglon *col : columnasInsercion()) {
        nombres << QString::fromLatin1(col->columna);
        valores << QStringLiteral(":c%1").arg(nombres.size());
    }
    q.setSql({ QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(')
            + nombres.join(QStringLiteral(", ")) + QLatin1Char(')'),
        QStringLiteral("VALUES(") + valores.join(QStringLiteral(", ")) + QStringLiteral(");") });
    int n = 0;
    for (const TColumnaRenglon *col : columnasInsercion())
        col->enlazar(q.paramByName(QStringLiteral("c%1").arg(++n)), r);
    q.execSql();
}

// Sets every column marked U, not just those that changed, so the record has to be complete: a
// field left blank overwrites what the row had.
void ActualizarRenglonEnTabla(platform::Connection *c, const QString &tabla,
    const QString &columnaClave, qint64 clave, const TRCompDetalle &r)
{
    platform::Query q(c);
    q.setSql(sqlActualizacion(tabla, columnaClave));
    enlazarActualizacion(q, clave, r);
    q.execSql();
}

void LeerRenglon(const platform::Query &q, TRCompDetalle &r)
{
    // Fields are found by name, so the order of the query's columns does not matter, but a row
    // must be current. Clearing first keeps fields without a loadable column from holding old
    // data.
    LimpiarRenglon(r);
    for (const TColumnaRenglon &c : columnas())
        if (c.usos & L)
            c.cargar(q.fieldByName(QString::fromLatin1(c.columna)), r);
}

TImporte CantidadDevolucionStock(quint8 tipo, const TImporte &cantidad)
{
    // The test for stock-out types comes first, which decides the sign for a type in both sets.
    // The absolute value makes the result independent of how the quantity was stored: both 5 and
    // -5 give 5 for a stock-out type and -5 for a stock-in type.
    if (TiposEgresoStock.contiene(tipo))
        return cantidad.Abs();
    if (TiposIngresoStock.contiene(tipo))
        return -cantidad.Abs();
    return TImporte();
}

} // namespace detail

namespace {

// The common path of the public insertions: checks the module, runs the insertion on the main
// connection and decides what a database error becomes. Inside a unit the error is thrown again,
// because a plain false could let the caller commit the rest of its work.
bool insertarRenglones(std::span<TRCompDetalle> renglones, bool idsDevueltos)
{
    if (!DtModComprobantesListo())
        return false;
    try {
        detail::InsertarRenglonesEn(DtMod->MyConnection, renglones, idsDevueltos);
    } catch (const platform::DatabaseError &) {
        if (enUnidad())
            throw;
        MsjError(QStringLiteral("Error al grabar el detalle del Comprobante."));
        return false;
    }
    return true;
}

} // namespace

bool InsertarRenglon(TARCompDetalle &renglones)
{
    // The explicit span selects the span overload; passing the array itself would call this same
    // function again.
    return InsertarRenglon(std::span<TRCompDetalle>(renglones));
}

bool InsertarRenglon(QVector<TRCompDetalle> &renglones)
{
    // The non-const data() detaches a shared QVector first, so the new ids are written into the
    // caller's own vector and not into a copy it shares with others.
    return InsertarRenglon(std::span<TRCompDetalle>(renglones.data(), size_t(renglones.size())));
}

bool InsertarRenglon(std::span<TRCompDetalle> renglones)
{
    return insertarRenglones(renglones, true);
}

bool InsertarRenglonesComprobanteNuevo(std::span<TRCompDetalle> renglones)
{
    return insertarRenglones(renglones, false);
}

bool InsertarRenglonesComprobanteNuevoConLaSiguiente(std::span<TRCompDetalle> renglones)
{
    if (!DtModComprobantesListo())
        return false;
    const QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    // Travelling with the next statement takes a unit already open and a single statement. The
    // size counts blank entries too, so a long list with few loaded lines also goes the ordinary
    // way.
    if (renglones.size() > kRenglonesPorSentencia || platform::UnitOfWork::depth(db) == 0)
        return insertarRenglones(renglones, false);
    const QString sql = sqlInsercion(db, renglones);
    // With nothing loaded there is nothing to send and the answer is true. Otherwise true does not
    // yet mean the rows are stored, since the server's verdict comes with the unit's next
    // statement. A value that cannot be written as a literal is thrown from the line above,
    // straight to the caller that owns the unit.
    return sql.isEmpty() || platform::UnitOfWork::sendWithNext(db, sql);
}

bool ActualizarRenglon(const TRCompDetalle &renglon)
{
    if (renglon.IdVenta == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    // The statement and the function that binds it must come from the same pair. Since every
    // updatable column is rewritten, the record should have been loaded in full, for example by
    // CargarRenglon, before changing a field of it.
    return detail::EscribirComprobantes(
        sqlActualizacion(QStringLiteral("Ventas"), QStringLiteral("Id_Venta")),
        [&](platform::Query &q) { enlazarActualizacion(q, renglon.IdVenta, renglon); });
}

bool SetEstadoRenglonesComprobante(qint32 idComprobante, bool borrar, quint8 estado)
{
    return setEstado(QStringLiteral("Id_Comprobante"), idComprobante, borrar, estado);
}

bool SetEstadoRenglon(qint32 idVenta, bool borrar, quint8 estado)
{
    return setEstado(QStringLiteral("Id_Venta"), idVenta, borrar, estado);
}

int DevolverStockComprobante(qint32 idComprobante)
{
    if (idComprobante == 0 || !DtModComprobantesListo())
        return 0;
    // All lines are read whatever their state; sumarDevolucion then picks those that moved stock.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT * FROM Ventas"), QStringLiteral("WHERE (Id_Comprobante = :id)"),
            QStringLiteral("ORDER BY Id_Venta;") },
        QStringLiteral("id"), idComprobante);
    // Tested before the voucher's own state, so a voucher without lines gives 0 even when it is
    // annulled, while an annulled one with lines gives 1.
    if (q->isEmpty())
        return 0;
    if (!GetAfectoStockComprobante(idComprobante)
        || GetEstadoComprobante(idComprobante) == Estados::Anulado)
        return 1;
    // The movements are gathered before the unit is opened, which then covers only the writes. The
    // -1 makes each line return to its own deposit.
    TDevolucionStock devolucion;
    for (q->first(); !q->eof(); q->next())
        sumarDevolucion(*q, -1, devolucion);
    const bool ok = comoUnidad(QStringLiteral("Error al devolver Stock."),
        [&] { return devolverStock(idComprobante, devolucion); });
    return ok ? 1 : -1;
}

bool CambiarEstadoPendientes(qint32 idComprobante, quint8 estado)
{
    if (idComprobante == 0 || !DtModComprobantesListo())
        return false;
    // A voucher that keeps no stock has nothing to give back, so its lines are not read and the
    // requested state is not used.
    if (!GetAfectoStockComprobante(idComprobante)) {
        SetEstadoComprobante(idComprobante, Estados::Finalizado);
        return true;
    }
    const quint8 actual = GetEstadoComprobante(idComprobante);
    if (actual == Estados::Anulado || actual == Estados::Eliminado)
        return true;
    // Only lines in these two states are closed; the others of the same voucher keep their state
    // and their stock.
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM Ventas"),
                           QStringLiteral("WHERE (Id_Comprobante = :id)AND(Estado IN (5, 8))"),
                           QStringLiteral("ORDER BY Id_Venta;") },
        QStringLiteral("id"), idComprobante);
    if (q->isEmpty()) {
        SetEstadoComprobante(idComprobante, estado);
        return false;
    }
    TDevolucionStock devolucion;
    // Closing the lines, returning the stock and changing the voucher's state form one unit: a
    // false at any step makes comoUnidad undo the lines already closed.
    return comoUnidad(QStringLiteral("Error al devolver Stock del Pedido."), [&] {
        for (q->first(); !q->eof(); q->next()) {
            const qint32 idVenta = qint32(q->fieldByName(QStringLiteral("Id_Venta")).asInteger());
            if (!SetEstadoRenglon(idVenta, false, estado))
                return false;
            // Works on the row as it was read before its state changed. The 0 sends the stock to
            // deposit 0 instead of the line's own.
            sumarDevolucion(*q, 0, devolucion);
        }
        // Runs after the loop so that all the lines of an entity go in one call, and before the
        // voucher's state is changed.
        if (!devolverStock(idComprobante, devolucion))
            return false;
        SetEstadoComprobante(idComprobante, estado);
        return true;
    });
}

TImporte GetCantidadTotalComprobante(qint32 idComprobante)
{
    if (idComprobante == 0 || !DtModComprobantesListo())
        return TImporte();
    // A SUM without grouping answers one row even when no line matches, with NULL in it, so the
    // zero for a voucher without lines comes from ImporteCampo and not from the isEmpty test.
    auto q = LeerDtMod({ QStringLiteral("SELECT SUM(Cantidad) AS Result FROM Ventas"),
                           QStringLiteral("WHERE (Id_Comprobante = :id);") },
        QStringLiteral("id"), idComprobante);
    return q->isEmpty() ? TImporte() : ImporteCampo(q->field(0));
}

namespace {

// Shared by the two sales sums. suma is an SQL expression and tipos a comma-separated list of type
// codes; both are pasted into the text, so they must be built by the code, while ids and dates are
// bound. An empty tipos means every type, and an id of 0 for company, seller or point of sale
// means no condition on it.
TImporte vendido(const QString &suma, const QString &tipos, qint32 idArticulo, qint32 idEmpresa,
    qint32 idVendedor, qint32 idPtoVta, TDateTime desde, TDateTime hasta)
{
    if (idArticulo == 0 || EsFechaVacia(desde) || EsFechaVacia(hasta) || !DtModComprobantesListo())
        return TImporte();
    QStringList sql { QStringLiteral("SELECT SUM(%1) AS Result FROM Ventas").arg(suma),
        QStringLiteral("WHERE (Id_Articulo = :articulo)AND(Fecha BETWEEN :desde AND :hasta)"),
        QStringLiteral("  AND NOT (Estado = 22)") };
    if (!tipos.isEmpty())
        sql << QStringLiteral("  AND (TipoComprobante IN (%1))").arg(tipos);
    if (idEmpresa != 0)
        sql << QStringLiteral("  AND (Id_Empresa = :empresa)");
    if (idVendedor != 0)
        sql << QStringLiteral("  AND (Id_Vendedor = :vendedor)");
    if (idPtoVta != 0)
        sql << QStringLiteral("  AND (Id_PtoVta = :ptovta)");
    try {
        auto q = ConsultaDtMod(sql);
        q->paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
        q->paramByName(QStringLiteral("desde")).setAsDate(FechaAQDate(desde));
        q->paramByName(QStringLiteral("hasta")).setAsDate(FechaAQDate(hasta));
        // Each of these tests mirrors one made while building the text: a parameter exists only if
        // its condition was added, so the two groups must be changed together.
        if (idEmpresa != 0)
            q->paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
        if (idVendedor != 0)
            q->paramByName(QStringLiteral("vendedor")).setAsInteger(idVendedor);
        if (idPtoVta != 0)
            q->paramByName(QStringLiteral("ptovta")).setAsInteger(idPtoVta);
        q->open();
        return q->isEmpty() ? TImporte() : ImporteCampo(q->field(0));
    } catch (const platform::DatabaseError &) {
        // Outside a unit the error is swallowed without a message, so a result of 0 can mean
        // either no sales or a failed query.
        if (enUnidad())
            throw;
        return TImporte();
    }
}

} // namespace

TImporte GetCantidadVendidaArticulo(qint32 idArticulo, qint32 idEmpresa, qint32 idVendedor,
    qint32 idPtoVta, TDateTime desde, TDateTime hasta)
{
    // An empty list must stop here: vendido would take it as no filter and add up every voucher
    // type.
    const QString ventas = ConjuntoATexto(TiposVentas);
    if (ventas.isEmpty())
        return TImporte();
    return vendido(QStringLiteral("Cantidad"), ventas, idArticulo, idEmpresa, idVendedor, idPtoVta,
        desde, hasta);
}

TImporte GetImporteVendidoArticulo(
    qint32 idArticulo, qint32 idEmpresa, qint32 idVendedor, TDateTime desde, TDateTime hasta)
{
    // The product is taken line by line and then summed: 2 units at 10 and 3 at 5 give 35. The
    // empty text asks for every type and the 0 for every point of sale.
    return vendido(QStringLiteral("Precio * Cantidad"), QString(), idArticulo, idEmpresa,
        idVendedor, 0, desde, hasta);
}

int GetVehiculosRenglon(qint32 idVenta)
{
    if (idVenta == 0 || !DtModComprobantesListo())
        return 0;
    // Id_CompDetalle in this table holds the line's Id_Venta.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM VehiculosComprobantes"),
                           QStringLiteral("WHERE (Id_CompDetalle = :id);") },
        QStringLiteral("id"), idVenta);
    return q->isEmpty() ? 0 : int(q->field(0).asInteger());
}

bool GetLotesRenglon(qint32 idVenta, qint64 &idLote, QString &lote, TDateTime &fVtoLote,
    QString &partida, TDateTime &fVtoPartida)
{
    idLote = 0;
    lote.clear();
    partida.clear();
    fVtoLote = fVtoPartida = 0;
    if (idVenta == 0 || !DtModComprobantesListo())
        return false;
    // A line may have several lot rows; the ordering makes the one returned the lowest
    // Id_CompDetCalcLoteSerie on every call instead of whichever the server finds first.
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_Lote, Lote, FVtoLote, Partida, FVtoPartida"),
                           QStringLiteral("FROM CompDetalleCalcLotes"),
                           QStringLiteral("WHERE (Id_CompDetalle = :id)"),
                           QStringLiteral("ORDER BY Id_CompDetCalcLoteSerie LIMIT 1;") },
        QStringLiteral("id"), idVenta);
    if (q->isEmpty())
        return false;
    idLote = EnteroCampo(*q, "Id_Lote");
    lote = TextoCampo(*q, "Lote");
    fVtoLote = FechaCampo(*q, "FVtoLote");
    partida = TextoCampo(*q, "Partida");
    fVtoPartida = FechaCampo(*q, "FVtoPartida");
    return true;
}
