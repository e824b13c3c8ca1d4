// The work tables of the VAT-book entry: building them, adding and deleting their rows, the sums
// over them, and their copy into the stored tables on save.

#include "vouchers/liva/datoscomprobanteliva.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/otrostributos.h"

#include <QSqlRecord>

namespace {

// Ties a work table to its stored table and to that table's key column. These names are joined
// straight into the SQL text, because an identifier cannot be a bound parameter, so they must stay
// fixed literals.
struct TTablaTrabajo
{
    const char *trabajo;
    const char *guardada;
    const char *clave;
};

const TTablaTrabajo kTasas { "CompTasasIVATMP", "ComprobantesTasasIVA", "Id_CompTasasIVA" };
const TTablaTrabajo kOtros { "CompOTTMP", "ComprobantesFacturasOtrosTributos", "Id_OtroTributo" };
const TTablaTrabajo kDetalle { "CompDetTMP", "Ventas", "Id_Venta" };
// CrearTablasTrabajo and CopiarTablasTrabajo walk this list, so a child table left out of it is
// neither built nor saved. It holds addresses rather than copies because the save compares each
// entry with &kDetalle to choose which columns to update.
const TTablaTrabajo *const kTablas[] = { &kTasas, &kOtros, &kDetalle };

QString s(const char *t)
{
    return QString::fromLatin1(t);
}

// The stored table's columns without its key.
QStringList columnasSinClave(platform::Connection *c, const TTablaTrabajo &t)
{
    // The column list comes from the database at run time, so a column added to the stored table
    // is carried by the load and the save without a change here.
    const QSqlRecord r = c->sqlDatabase().record(s(t.guardada));
    QStringList cols;
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(s(t.clave), Qt::CaseInsensitive) != 0)
            cols << r.fieldName(i);
    // record() gives an empty record when the table cannot be read. Stopping here keeps an empty
    // column list from reaching the INSERT texts built by the callers.
    if (cols.isEmpty())
        throw platform::DatabaseError(
            QStringLiteral("No se pudieron leer las columnas de ") + s(t.guardada), 0, QString());
    return cols;
}

// A write to a work table: false when the server refused it, after the message (none when empty).
template <class F> bool escribirTrabajo(F &&escribir, const QString &error = {})
{
    // Only a database error becomes false; any other exception passes through to the caller.
    try {
        escribir();
    } catch (const platform::DatabaseError &) {
        if (!error.isEmpty())
            MsjError(error);
        return false;
    }
    return true;
}

// The row is marked, not deleted, because the save still needs it: the join in CopiarTablasTrabajo
// carries state 22 to the stored row with the same key. A row added here has no stored key, so it
// matches nothing in that join and the insert skips it by its state.
void estadoFila(platform::Connection *c, const TTablaTrabajo &t, qint64 idTrabajo)
{
    EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE ") + s(t.trabajo) + QStringLiteral(" SET Estado = 22"),
            QStringLiteral("WHERE (Id_Trabajo = :id);") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(idTrabajo); });
}

TImporte sumaOtros(platform::Connection *c, bool conceptos, quint8 idTributo)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("SELECT TRUNCATE(COALESCE(SUM(Importe), 0), 2) FROM CompOTTMP"),
        QStringLiteral("WHERE (Estado <> 22) AND (COALESCE(EsCptoNoGravado, FALSE) = :cpto)"),
        QStringLiteral("  AND ((:tributo = 0) OR (Id_Tributo = :tributo));") });
    q.paramByName(QStringLiteral("cpto")).setAsBoolean(conceptos);
    q.paramByName(QStringLiteral("tributo")).setAsInteger(idTributo);
    q.open();
    return ImporteCampo(q.field(0));
}

// The query must return exactly one row, as COUNT(*) does, since the first field is read without
// looking for an empty result.
qint64 contar(platform::Connection *c, const QStringList &sql,
    const std::function<void(platform::Query &)> &parametros)
{
    platform::Query q(c);
    q.setSql(sql);
    parametros(q);
    q.open();
    return q.field(0).asInteger();
}

} // namespace

platform::Connection *TDatosComprobanteLIva::Conexion() const
{
    return m_con ? m_con : (DtMod ? DtMod->MyConnection : nullptr);
}

void TDatosComprobanteLIva::CrearTablasTrabajo(TModoLIva modo, qint32 id)
{
    if (modo == TModoLIva::Consulta)
        return;
    for (const TTablaTrabajo *t : kTablas) {
        // The work copy keeps the stored columns; its own key tells rows apart, and the stored
        // key may be NULL (a row added here).
        EjecutarEnUnidad(
            Conexion(), { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + s(t->trabajo) });
        // LIKE also copies the column defaults. AgregarTasaIVA relies on that, because its INSERT
        // does not name Estado.
        EjecutarEnUnidad(Conexion(),
            { QStringLiteral("CREATE TEMPORARY TABLE ") + s(t->trabajo) + QStringLiteral(" LIKE ")
                + s(t->guardada) });
        // All the changes go in one ALTER because they depend on each other: a primary key cannot
        // be NULL, and MySQL accepts a single AUTO_INCREMENT column per table, which must be a
        // key. The MODIFY therefore takes both properties from the stored key while Id_Trabajo
        // receives them.
        EjecutarEnUnidad(Conexion(),
            { QStringLiteral("ALTER TABLE ") + s(t->trabajo)
                + QStringLiteral(" DROP PRIMARY KEY, MODIFY ") + s(t->clave)
                + QStringLiteral(" BIGINT NULL DEFAULT NULL, ADD Id_Trabajo BIGINT NOT NULL "
                                 "AUTO_INCREMENT PRIMARY KEY") });
        if (modo != TModoLIva::Edicion)
            continue;
        // The same list serves the INSERT and the SELECT, so the values match by position.
        // Id_Trabajo is not in it and is numbered by the server.
        const QString cols
            = (QStringList { s(t->clave) } + columnasSinClave(Conexion(), *t)).join(u',');
        // The ORDER BY makes the work keys follow the stored ones: stored rows 40 and 57 get their
        // Id_Trabajo in that order, and Filas later sorts by it. A NULL state counts as live.
        EjecutarEnUnidad(Conexion(),
            { QStringLiteral("INSERT INTO ") + s(t->trabajo) + QLatin1Char('(') + cols
                    + QLatin1Char(')'),
                QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM ") + s(t->guardada),
                QStringLiteral("WHERE (Id_Comprobante = :id) AND (COALESCE(Estado, 0) <> 22)"),
                QStringLiteral("ORDER BY ") + s(t->clave) + QLatin1Char(';') },
            [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); });
    }
}

// Both totals come from a single read of the table, so they describe the same set of rows. With no
// live rows SUM gives NULL, which COALESCE turns into 0.
TDatosComprobanteLIva::TSumaIVA TDatosComprobanteLIva::SumarTasasIVATrabajo() const
{
    platform::Query q(Conexion());
    q.setSql({ QStringLiteral("SELECT TRUNCATE(COALESCE(SUM(BaseImp), 0), 2), "
                              "TRUNCATE(COALESCE(SUM(ImporteIVA), 0), 2)"),
        QStringLiteral("FROM CompTasasIVATMP WHERE (Estado <> 22);") });
    q.open();
    return { ImporteCampo(q.field(0)), ImporteCampo(q.field(1)) };
}

TImporte TDatosComprobanteLIva::SumarPercepcionesTrabajo(quint8 idTributo) const
{
    return sumaOtros(Conexion(), false, idTributo);
}

TImporte TDatosComprobanteLIva::SumarConceptosNoGravadosTrabajo(quint8 idTributo) const
{
    return sumaOtros(Conexion(), true, idTributo);
}

int TDatosComprobanteLIva::ContarTasasIVATrabajo() const
{
    return int(contar(Conexion(),
        { QStringLiteral("SELECT COUNT(*) FROM CompTasasIVATMP WHERE (Estado <> 22);") },
        [](platform::Query &) {}));
}

bool TDatosComprobanteLIva::TieneTasaIVATrabajo(quint8 idTasa) const
{
    return contar(Conexion(),
               { QStringLiteral("SELECT COUNT(*) FROM CompTasasIVATMP"),
                   QStringLiteral("WHERE (Estado <> 22) AND (Id_TasaIVA = :tasa);") },
               [&](platform::Query &q) {
                   q.paramByName(QStringLiteral("tasa")).setAsInteger(idTasa);
               })
        > 0;
}

// Province 0 stands for no province and also matches rows whose Id_Provincia is NULL. Concepts of
// the same tax type are left out, so they do not count as a repeated perception.
bool TDatosComprobanteLIva::TienePercepcionTrabajo(quint8 idTributo, quint8 idProvincia) const
{
    return contar(Conexion(),
               { QStringLiteral("SELECT COUNT(*) FROM CompOTTMP"),
                   QStringLiteral(
                       "WHERE (Estado <> 22) AND (COALESCE(EsCptoNoGravado, FALSE) = FALSE)"),
                   QStringLiteral(
                       "  AND (Id_Tributo = :tributo) AND (COALESCE(Id_Provincia, 0) = :prov);") },
               [&](platform::Query &q) {
                   q.paramByName(QStringLiteral("tributo")).setAsInteger(idTributo);
                   q.paramByName(QStringLiteral("prov")).setAsInteger(idProvincia);
               })
        > 0;
}

// The comparison in the ORDER BY is 1 for the header's entity and 0 for others, so with DESC the
// entity's own rate comes first and another entity's row serves only as a fallback. With rows for
// entities 1 and 2 and Cab.IdEntidad 2, the row of entity 2 is read. A rate with no row at all
// gives a percentage of 0.
TImporte TDatosComprobanteLIva::PorcentajeTasa(quint8 idTasa) const
{
    platform::Query q(Conexion());
    q.setSql({ QStringLiteral("SELECT PorcIVA FROM TasasIVA WHERE (Id_TasaIVA = :tasa)"),
        QStringLiteral("ORDER BY (Id_Entidad = :entidad) DESC LIMIT 1;") });
    q.paramByName(QStringLiteral("tasa")).setAsInteger(idTasa);
    q.paramByName(QStringLiteral("entidad")).setAsInteger(Cab.IdEntidad);
    q.open();
    return q.isEmpty() ? TImporte() : ImporteCampo(q.field(0));
}

bool TDatosComprobanteLIva::AgregarTasaIVA(
    quint8 idTasa, bool preguntar, const TImporte &base, const TImporte &noGravado)
{
    TImporte porc, iva;
    // For rates 1 to 3 the percentage and the VAT keep their initial zero, and the user is not
    // asked even when `preguntar` is set. For the others, a base of 1000 at 21 percent proposes
    // 210.
    if (idTasa > 3) {
        porc = PorcentajeTasa(idTasa);
        iva = base.Porcentaje(porc, TModoRedondeo::MitadAlejandoseDeCero);
        // A PedirImporte that was not bound counts as a cancel. Leaving before the INSERT keeps
        // both the work table and Modificado as they were.
        if (preguntar
            && !(Dialogos.PedirImporte
                && Dialogos.PedirImporte(QStringLiteral("Importe de IVA"), iva)))
            return false;
    }
    // The stored key is not named, so it stays NULL, and that is how the save recognises a new
    // row. The voucher id written here is provisional: CopiarTablasTrabajo overwrites it with the
    // final one.
    EjecutarEnUnidad(Conexion(),
        { QStringLiteral(
              "INSERT INTO CompTasasIVATMP (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
              "ImpNoGrabado, ImporteIVA)"),
            QStringLiteral("VALUES (:comp, :tasa, :porc, :base, :ng, :iva);") },
        [&](platform::Query &q) {
            EnteroParam(q.paramByName(QStringLiteral("comp")), Cab.IdComprobante);
            q.paramByName(QStringLiteral("tasa")).setAsInteger(idTasa);
            ImporteParam(q.paramByName(QStringLiteral("porc")), porc);
            ImporteParam(q.paramByName(QStringLiteral("base")), base);
            ImporteParam(q.paramByName(QStringLiteral("ng")), noGravado);
            ImporteParam(q.paramByName(QStringLiteral("iva")), iva);
        });
    Modificado = true;
    return true;
}

// Modificado is set only once the row is in, so a refused write does not mark the header as
// changed.
bool TDatosComprobanteLIva::InsertarOtroTributoTrabajo(const TROtrosTributos &ot)
{
    if (!escribirTrabajo(
            [&] {
                detail::InsertarOtroTributoEnTabla(Conexion(), QStringLiteral("CompOTTMP"), ot);
            },
            QStringLiteral("Error al grabar Otros Tributos del Comprobante.")))
        return false;
    Modificado = true;
    return true;
}

// Unlike the VAT and other-tax rows, a line does not set Modificado; the sums in these work tables
// read only CompTasasIVATMP and CompOTTMP, not CompDetTMP. EliminarRenglonTrabajo follows the same
// rule.
bool TDatosComprobanteLIva::InsertarRenglonTrabajo(const TRCompDetalle &d)
{
    return escribirTrabajo(
        [&] { detail::InsertarRenglonEnTabla(Conexion(), QStringLiteral("CompDetTMP"), d); },
        QStringLiteral("Error al grabar Detalle del Comprobante."));
}

// The row is located by its work key, while the check looks at the stored key inside the record.
// When the server refuses the write the result is false with no message, because no error text is
// passed.
bool TDatosComprobanteLIva::ActualizarRenglonTrabajo(qint64 idTrabajo, const TRCompDetalle &d)
{
    if (d.IdVenta == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return false;
    }
    return escribirTrabajo([&] {
        detail::ActualizarRenglonEnTabla(
            Conexion(), QStringLiteral("CompDetTMP"), QStringLiteral("Id_Trabajo"), idTrabajo, d);
    });
}

// Gives false and leaves `d` untouched when the key does not exist. The state is not filtered, so
// a row already marked 22 can still be loaded.
bool TDatosComprobanteLIva::CargarRenglonTrabajo(qint64 idTrabajo, TRCompDetalle &d) const
{
    platform::Query q(Conexion());
    q.setSql({ QStringLiteral("SELECT * FROM CompDetTMP WHERE (Id_Trabajo = :id);") });
    q.paramByName(QStringLiteral("id")).setAsInteger(idTrabajo);
    q.open();
    if (q.isEmpty())
        return false;
    detail::LeerRenglon(q, d);
    // ActualizarRenglonTrabajo decides by IdVenta whether the line may be rewritten, so the record
    // must carry the stored key and not the work key it was looked up by.
    d.IdVenta = qint32(q.fieldByName(QStringLiteral("Id_Venta")).asInteger());
    return true;
}

// This only marks the row; the header keeps its old amounts until CalcularTotales rebuilds them
// from the rows left.
void TDatosComprobanteLIva::EliminarTasaIVATrabajo(qint64 idTrabajo)
{
    estadoFila(Conexion(), kTasas, idTrabajo);
    Modificado = true;
}

void TDatosComprobanteLIva::EliminarOtroTributoTrabajo(qint64 idTrabajo)
{
    estadoFila(Conexion(), kOtros, idTrabajo);
    Modificado = true;
}

void TDatosComprobanteLIva::EliminarRenglonTrabajo(qint64 idTrabajo)
{
    estadoFila(Conexion(), kDetalle, idTrabajo);
}

// Every kind of row is selected in one common column order, with constants where a table has no
// such value, so a single loop can read them all by position. A column added or moved in one of
// the lists must be matched in the other lists and in the loop.
QList<TFilaLIva> TDatosComprobanteLIva::Filas(TTablaLIva tabla, qint32 idComprobante) const
{
    // Work rows, or the live stored rows of a voucher (consultation).
    const bool trabajo = idComprobante == 0;
    const TTablaTrabajo &t = tabla == TTablaLIva::Tasas ? kTasas
        : tabla == TTablaLIva::Renglones                ? kDetalle
                                                        : kOtros;
    const QString origen = trabajo ? s(t.trabajo) : s(t.guardada);
    const QString idFila = trabajo ? QStringLiteral("Id_Trabajo") : s(t.clave);
    QString columnas;
    switch (tabla) {
    case TTablaLIva::Tasas:
        // X.Id_TasaIVA needs its alias: TasasIVA has a column of the same name, and without the
        // prefix the subquery would compare that column with itself. The entity's own description
        // is preferred in the same way as in PorcentajeTasa.
        columnas = QStringLiteral(
            "Id_TasaIVA, 0, 0, COALESCE((SELECT Descripcion FROM TasasIVA WHERE "
            "TasasIVA.Id_TasaIVA = "
            "X.Id_TasaIVA ORDER BY (Id_Entidad = :entidad) DESC LIMIT 1), ''), PorcIVA, BaseImp, "
            "ImpNoGrabado, ImporteIVA, 0, 0");
        break;
    case TTablaLIva::Percepciones:
    case TTablaLIva::Conceptos:
        columnas
            = QStringLiteral("0, Id_Tributo, COALESCE(Id_Provincia, 0), COALESCE(Concepto, ''), "
                             "Porc, BaseImp, 0, Importe, 0, 0");
        break;
    case TTablaLIva::Renglones:
        // Only lines select this eleventh value, the description, so the loop reads field 12 only
        // for them.
        columnas
            = QStringLiteral("0, 0, 0, COALESCE(CodigoArticulo, ''), 0, 0, 0, 0, Cantidad, Precio, "
                             "COALESCE(DescripcionArticulo, '')");
        break;
    }
    // Two keys go before the common columns, which therefore start at field 2. COALESCE turns the
    // NULL key of a row added here into IdGuardado 0.
    QStringList sql { QStringLiteral("SELECT ") + idFila + QStringLiteral(", COALESCE(")
            + s(t.clave) + QStringLiteral(", 0), ") + columnas,
        QStringLiteral("FROM ") + origen + QStringLiteral(" X WHERE (COALESCE(Estado, 0) <> 22)") };
    // A work table holds a single voucher, and its new rows may not carry the final voucher id
    // yet, so only the stored tables are filtered by voucher.
    if (!trabajo)
        sql << QStringLiteral("  AND (Id_Comprobante = :comp)");
    if (tabla == TTablaLIva::Percepciones || tabla == TTablaLIva::Conceptos)
        sql << QStringLiteral("  AND (COALESCE(EsCptoNoGravado, FALSE) = :cpto)");
    sql << QStringLiteral("ORDER BY ") + idFila + QLatin1Char(';');

    platform::Query q(Conexion());
    q.setSql(sql);
    // Each parameter is bound under the same condition that put its name into the SQL text; the
    // two sets of conditions must change together.
    if (!trabajo)
        q.paramByName(QStringLiteral("comp")).setAsInteger(idComprobante);
    if (tabla == TTablaLIva::Tasas)
        q.paramByName(QStringLiteral("entidad")).setAsInteger(Cab.IdEntidad);
    if (tabla == TTablaLIva::Percepciones || tabla == TTablaLIva::Conceptos)
        q.paramByName(QStringLiteral("cpto")).setAsBoolean(tabla == TTablaLIva::Conceptos);
    q.open();
    QList<TFilaLIva> filas;
    for (q.first(); !q.eof(); q.next()) {
        TFilaLIva f;
        f.IdFila = q.field(0).asInteger();
        f.IdGuardado = q.field(1).asInteger();
        f.IdTasaIVA = quint8(q.field(2).asInteger());
        f.IdTributo = quint8(q.field(3).asInteger());
        f.IdProvincia = quint8(q.field(4).asInteger());
        f.Texto = q.field(5).asString();
        f.Porc = ImporteCampo(q.field(6));
        f.Base = ImporteCampo(q.field(7));
        f.NoGravado = ImporteCampo(q.field(8));
        f.Importe = ImporteCampo(q.field(9));
        f.Cantidad = ImporteCampo(q.field(10));
        f.Precio = ImporteCampo(q.field(11));
        if (tabla == TTablaLIva::Renglones)
            f.Descripcion = q.field(12).asString();
        filas << f;
    }
    return filas;
}

// Needs the header's final id, so the header must be stored first, inside the same unit of work.
// With stored rows 40 (marked 22) and 57 (live) plus one new row, the join passes on the state of
// 40 and 57 and the insert adds only the new one. New keys are not written back to the work rows,
// so the tables are meant to be copied once.
void TDatosComprobanteLIva::CopiarTablasTrabajo(qint32 id)
{
    for (const TTablaTrabajo *t : kTablas) {
        const auto conId
            = [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); };
        // This must come before the insert below, which copies Id_Comprobante along with the other
        // columns; a new voucher had no id when its rows were added.
        EjecutarEnUnidad(Conexion(),
            { QStringLiteral("UPDATE ") + s(t->trabajo)
                + QStringLiteral(" SET Id_Comprobante = :id;") },
            conId);
        // A stored row changed here takes its state (a line also its description, quantity and
        // price; its stored amounts stay).
        const QString asignar = t == &kDetalle
            ? QStringLiteral(
                "S.DescripcionArticulo = T.DescripcionArticulo, S.Cantidad = T.Cantidad, "
                "S.Precio = T.Precio, S.Estado = T.Estado")
            : QStringLiteral("S.Estado = T.Estado");
        // Rows pair up by stored key, so those with a NULL key are skipped here. The WHERE limits
        // the update to children that already belong to this voucher.
        EjecutarEnUnidad(Conexion(),
            { QStringLiteral("UPDATE ") + s(t->guardada) + QStringLiteral(" S JOIN ")
                    + s(t->trabajo) + QStringLiteral(" T ON (S.") + s(t->clave)
                    + QStringLiteral(" = T.") + s(t->clave) + QLatin1Char(')'),
                QStringLiteral("  SET ") + asignar,
                QStringLiteral("WHERE (S.Id_Comprobante = :id);") },
            conId);
        // Rows added here get a fresh key from the stored table (the key is not written at all).
        const QString cols = columnasSinClave(Conexion(), *t).join(u',');
        // A key of NULL or 0 marks a row as new. Inserting by Id_Trabajo gives the fresh keys in
        // the order the rows were entered.
        EjecutarEnUnidad(Conexion(),
            { QStringLiteral("INSERT INTO ") + s(t->guardada) + QLatin1Char('(') + cols
                    + QLatin1Char(')'),
                QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM ") + s(t->trabajo),
                QStringLiteral("WHERE (COALESCE(Estado, 0) <> 22) AND (COALESCE(") + s(t->clave)
                    + QStringLiteral(", 0) = 0)"),
                QStringLiteral("ORDER BY Id_Trabajo;") });
    }
}
