/*
 * Moves journal entries between memory and the accounting tables. Loading fills the header and the
 * live lines through the column tables; the stores lock a row first, write header and lines, and
 * commit last. A new entry locks the settings row to take its number and also links its vouchers,
 * while a change locks the stored header and leaves number and links alone. Both stores run inside
 * grabarAsiento, which turns a failure into a message when the unit is their own and lets the
 * exception through when it belongs to the caller.
 */
#include "accounting/asientos.h"

#include "accounting/dtmodcontab.h"
#include "accounting/sqlcontab.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/dtmodcomprobantes.h"

// ---- Records ----------------------------------------------------------------------------------

int TAsientoConDetalle::Renglones() const
{
    // An account of 0 ends the entry: with accounts 10, 20, 0, 30 the result is 2, and the totals
    // and the stores ignore the fourth slot. The bound is tested first so that a full entry does
    // not read past the array.
    int n = 0;
    while (n < MaxRenglones && AAD[n].IdCuentaContab != 0)
        ++n;
    return n;
}

// idCuenta must not be 0: such a line would still count as a free slot, and the next call would
// overwrite it.
bool TAsientoConDetalle::Agregar(qint64 idCuenta, const TImporte &debe, const TImporte &haber)
{
    const int n = Renglones();
    if (n >= MaxRenglones)
        return false;
    TRAsientoDetalle &d = AAD[n];
    // Clears whatever an earlier use left in the slot, such as a line id, a date or a state.
    d = TRAsientoDetalle();
    d.IdCuentaContab = idCuenta;
    d.ValorDebe = debe;
    d.ValorHaber = haber;
    return true;
}

// Adds the amounts as they are; cutting to two decimals is left to Balanceado.
TImporte TAsientoConDetalle::TotalDebe() const
{
    TImporte t;
    for (int i = 0; i < Renglones(); ++i)
        t += AAD[i].ValorDebe;
    return t;
}

TImporte TAsientoConDetalle::TotalHaber() const
{
    TImporte t;
    for (int i = 0; i < Renglones(); ++i)
        t += AAD[i].ValorHaber;
    return t;
}

bool TAsientoConDetalle::Balanceado() const
{
    // The cut applies to the difference, not to each total: 100.005 against 100.00 leaves 0.005,
    // which becomes 0.00 and balances, while 100.01 against 100.00 does not. Without the first
    // test an empty entry would pass, as zero equals zero.
    return Renglones() > 0
        && importes::TruncarDecimales(2, TotalDebe() - TotalHaber()) == TImporte();
}

QString MensajeAsientoCompleto()
{
    return QStringLiteral("Un asiento no puede tener más de %1 renglones.")
        .arg(TAsientoConDetalle::MaxRenglones);
}

// ---- Loading ----------------------------------------------------------------------------------

namespace {

using F = TFormaColumna;
// Shorthands for the two column tables only, undefined right after them because A is also a member
// name in the rest of the code.
#define A(miembro) MIEMBRO_REGISTRO(TRAsiento, miembro)
#define D(miembro) MIEMBRO_REGISTRO(TRAsientoDetalle, miembro)

// The stored columns of an entry (its currency apart: none stored is pesos) and of its lines.
const TColumnaRegistro<TRAsiento> kColumnasAsiento[] = {
    { "Id_Asiento", F::Entero, A(IdAsiento) },
    { "Id_Entidad", F::Entero, A(IdEntidad) },
    { "Id_Ejercicio", F::Entero, A(IdEjercicio) },
    { "Fecha", F::Fecha, A(Fecha) },
    { "NroAsiento", F::Entero, A(NroAsiento) },
    { "Concepto", F::Texto, A(Concepto) },
    { "CotizacionDivisa", F::Importe, A(CotizacionDivisa) },
    { "Estado", F::Entero, A(Estado) },
};

// Each line repeats the entity, year and date of its entry; insertarRenglones writes them from the
// header.
const TColumnaRegistro<TRAsientoDetalle> kColumnasDetalle[] = {
    { "Id_AsientoDet", F::Entero, D(IdAsientoDet) },
    { "Id_Entidad", F::Entero, D(IdEntidad) },
    { "Id_Ejercicio", F::Entero, D(IdEjercicio) },
    { "Fecha", F::Fecha, D(Fecha) },
    { "Id_Asiento", F::Entero, D(IdAsiento) },
    { "Id_CuentaContab", F::Entero, D(IdCuentaContab) },
    { "ValorDebe", F::Importe, D(ValorDebe) },
    { "ValorHaber", F::Importe, D(ValorHaber) },
    { "Estado", F::Entero, D(Estado) },
};

#undef A
#undef D

} // namespace

// The entry is emptied before anything else, so a false return never leaves the caller with the
// previous contents. motivo is written only when there are too many lines; the other failures
// leave it untouched.
bool CargarAsiento(qint64 idAsiento, TAsientoConDetalle &asiento, QString *motivo)
{
    asiento = TAsientoConDetalle();
    if (idAsiento == 0 || !DtModConectado())
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM ContabAsientos"),
                           QStringLiteral("WHERE(Id_Asiento = :id)"), QStringLiteral("LIMIT 1") },
        QStringLiteral("id"), idAsiento);
    if (q->isEmpty())
        return false;
    TRAsiento &a = asiento.A;
    LeerRegistro<TRAsiento>(kColumnasAsiento, *q, a);
    const QString divisa = TextoCampo(*q, "Divisa");
    // Only the first character of the stored text is kept.
    a.Divisa = divisa.isEmpty() ? QChar(u'P') : divisa[0];

    // State 22 marks the lines that GrabarCambiosAsiento has replaced. The order by key gives the
    // lines the same slots on every load.
    auto d = LeerDtMod({ QStringLiteral("SELECT * FROM ContabAsientosDetalle"),
                           QStringLiteral("WHERE (Id_Asiento = :id) AND NOT (Estado = 22)"),
                           QStringLiteral("ORDER BY Id_AsientoDet") },
        QStringLiteral("id"), idAsiento);
    // Has to precede the loop, which fills the fixed array without checking its index. Exactly 255
    // lines still load; with 256 the header already read is dropped too, so no partial entry gets
    // out.
    if (d->recordCount() > TAsientoConDetalle::MaxRenglones) {
        if (motivo)
            *motivo = MensajeAsientoCompleto();
        asiento = TAsientoConDetalle();
        return false;
    }
    int i = 0;
    for (d->first(); !d->eof(); d->next(), ++i) {
        LeerRegistro<TRAsientoDetalle>(kColumnasDetalle, *d, asiento.AAD[i]);
    }
    return true;
}

// Returns 0 alike for an id of 0, a closed connection and an entry that does not exist.
qint64 GetNroAsiento(qint64 idAsiento)
{
    if (idAsiento == 0 || !DtModConectado())
        return 0;
    auto q = LeerDtMod({ QStringLiteral("SELECT NroAsiento FROM ContabAsientos"),
                           QStringLiteral("WHERE (Id_Asiento = :id)") },
        QStringLiteral("id"), idAsiento);
    return q->isEmpty() ? 0 : EnteroCampo(*q, "NroAsiento");
}

// ---- Stores -----------------------------------------------------------------------------------

namespace {

// A voucher of the list is booked by another live entry.
class EComprobanteAsentado : public EKzError
{
public:
    // Carries the id instead of the final text, because how the voucher can be named depends on
    // the connection in use. The base message serves handlers that only know EKzError.
    explicit EComprobanteAsentado(qint64 id)
        : EKzError(QStringLiteral("El comprobante ya se encuentra asentado."))
        , IdComprobante(id)
    { }
    // The one voucher the check found; others in the list may be booked as well.
    qint64 IdComprobante;
};

// Only prepares the statement: the caller binds the parameters and then opens or executes it.
std::unique_ptr<platform::Query> consulta(platform::Connection *c, const QStringList &sql)
{
    auto q = std::make_unique<platform::Query>(c);
    q->setSql(sql);
    return q;
}

// The lines of an entry, all in one statement.
void insertarRenglones(platform::Connection *c, const TAsientoConDetalle &asiento, qint64 idAsiento)
{
    const int n = asiento.Renglones();
    // Without lines the statement would end at VALUES, which is not valid SQL.
    if (n == 0)
        return;
    // Entity, year, date and entry id are the same parameters in every row, while account and
    // amounts are numbered by slot: two lines use :c0, :d0, :h0 and :c1, :d1, :h1. The binding
    // loop below must build the same names.
    QStringList valores;
    for (int i = 0; i < n; ++i)
        valores << QStringLiteral("(:ent, :ej, :fecha, :id, :c%1, :d%1, :h%1)").arg(i);
    EjecutarEnUnidad(c,
        { QStringLiteral("INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, Fecha, "
                         "Id_Asiento, Id_CuentaContab, ValorDebe, ValorHaber) VALUES"),
            valores.join(QStringLiteral(",\n")) },
        [&](platform::Query &q) {
            // These come from the header, so whatever the line records hold in their own entity,
            // year and date fields is not stored.
            q.paramByName(QStringLiteral("ent")).setAsInteger(asiento.A.IdEntidad);
            q.paramByName(QStringLiteral("ej")).setAsInteger(asiento.A.IdEjercicio);
            FechaParam(q.paramByName(QStringLiteral("fecha")), asiento.A.Fecha);
            q.paramByName(QStringLiteral("id")).setAsInteger(idAsiento);
            for (int i = 0; i < n; ++i) {
                const QString k = QString::number(i);
                const TRAsientoDetalle &d = asiento.AAD[i];
                q.paramByName(QStringLiteral("c") + k).setAsInteger(d.IdCuentaContab);
                ImporteParam(q.paramByName(QStringLiteral("d") + k), d.ValorDebe);
                ImporteParam(q.paramByName(QStringLiteral("h") + k), d.ValorHaber);
            }
        });
}

// Checks the whole list before inserting any link, and needs an open unit: the locks taken by the
// check must last until the links are committed.
void relacionar(platform::Connection *c, qint64 idAsiento, const QString &idsComp)
{
    if (idsComp.isEmpty())
        return;
    // The ids go into the SQL text itself and not through a parameter, so the list must be proved
    // to hold only ids before either statement is built.
    if (!EsListaIdsValida(idsComp))
        throw EKzError(QStringLiteral("La lista de comprobantes del Asiento no es válida."));
    // A locking read sees what other workstations committed: never two live links.
    auto q = consulta(c,
        { QStringLiteral("SELECT Id_Comp FROM ContabRAsientosComprobantes"),
            QStringLiteral("WHERE (Id_Comp IN (%1)) AND (Estado = 20) AND NOT (Id_Asiento = :id)")
                .arg(idsComp),
            QStringLiteral("LIMIT 1 FOR UPDATE") });
    // Leaves this entry's own links out of the search: only a link to another entry is a conflict.
    q->paramByName(QStringLiteral("id")).setAsInteger(idAsiento);
    q->open();
    if (!q->isEmpty())
        throw EComprobanteAsentado(EnteroCampo(*q, "Id_Comp"));
    // The rows come from Facturas, so an id repeated in the list yields one link and an id without
    // a voucher yields none, with no error. Estado is not among the columns, so it takes the
    // table's default.
    EjecutarEnUnidad(c,
        { QStringLiteral("INSERT INTO ContabRAsientosComprobantes(Id_Asiento, Id_Comp, TipoComp)"),
            QStringLiteral("SELECT :id, Id_Comprobante, TipoComprobante"),
            QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN (%1));").arg(idsComp) },
        [&](platform::Query &p) { p.paramByName(QStringLiteral("id")).setAsInteger(idAsiento); });
}

QString mensajeAsentado(const EComprobanteAsentado &e)
{
    return QStringLiteral("El comprobante ")
        + GetNombreAbrevYNroComprobante(qint32(e.IdComprobante))
        + QStringLiteral(", ya se encuentra asentado.");
}

// Runs a store of an entry. In a unit of its own a refusal becomes the result's message; inside
// the caller's unit it reaches the caller, whose whole unit then rolls back.
template <typename F>
TResultadoAsiento grabarAsiento(platform::Connection *c, bool propia, F grabar)
{
    // EComprobanteAsentado derives from EKzError, so its handler must stay first or the voucher
    // would never be named. When a handler runs, the unit opened inside grabar has already been
    // unwound. A bare throw keeps the exception's type for the caller.
    TResultadoAsiento r;
    try {
        grabar(r);
    } catch (const EComprobanteAsentado &e) {
        if (!propia)
            throw;
        // The voucher's name is looked up only when the store runs on the shared connection; on
        // another one the message gives the id.
        r.Mensaje = c == DtMod->MyConnection ? mensajeAsentado(e)
                                             : QStringLiteral("El comprobante %1, ya se "
                                                              "encuentra asentado.")
                                                   .arg(e.IdComprobante);
    } catch (const EKzError &e) {
        if (!propia)
            throw;
        r.Mensaje = e.mensaje();
    } catch (const platform::DatabaseError &e) {
        if (!propia)
            throw;
        r.Mensaje = QStringLiteral("No se pudo grabar el Asiento: ") + e.message();
    }
    return r;
}

// For refusals found before a unit is opened: Ok stays false and no exception is involved, even
// inside a caller's unit.
TResultadoAsiento rechazado(const QString &mensaje)
{
    TResultadoAsiento r;
    r.Mensaje = mensaje;
    return r;
}

// Ends the store's part of the unit; false with the server's reason in the result.
bool confirmar(platform::UnitOfWork &unidad, TResultadoAsiento &r)
{
    if (unidad.commit())
        return true;
    r.Mensaje = QStringLiteral("No se pudo grabar el Asiento: ") + unidad.errorText();
    return false;
}

} // namespace

// Opens no unit of its own. The exception is translated because its type is local to this code and
// callers could catch it only as a plain EKzError, without the voucher's name.
void RelacionarAsientoComprobantes(qint64 idAsiento, const QString &idsComp)
{
    try {
        relacionar(DtMod->MyConnection, idAsiento, idsComp);
    } catch (const EComprobanteAsentado &e) {
        throw EKzError(mensajeAsentado(e));
    }
}

namespace detail {

TResultadoAsiento GrabarAsientoNuevo(platform::Connection *c, const TContextoAsiento &ctx,
    const TAsientoConDetalle &original, const QString &idsComp)
{
    // This check and the next run before the unit opens, so a refused entry never locks the
    // settings row.
    if (original.Renglones() == 0)
        return rechazado(QStringLiteral("El Asiento no tiene renglones."));
    if (!idsComp.isEmpty() && !EsListaIdsValida(idsComp))
        return rechazado(QStringLiteral("La lista de comprobantes del Asiento no es válida."));
    // Works on a copy because entity and year are filled in. The entity is always the context's;
    // the year only when the caller left it at 0.
    TAsientoConDetalle asiento = original;
    asiento.A.IdEntidad = ctx.IdEntidad;
    if (asiento.A.IdEjercicio == 0)
        asiento.A.IdEjercicio = ctx.IdEjercicio;
    // Must be read before the unit below is opened; afterwards the depth would no longer tell
    // whether the caller had one.
    const bool propia = platform::UnitOfWork::depth(c->sqlDatabase()) == 0;
    return grabarAsiento(c, propia, [&](TResultadoAsiento &r) {
        platform::UnitOfWork unidad(
            c->sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
        if (!unidad.isActive())
            throw EKzError(unidad.errorText());
        // The settings row, locked for the unit: the number is taken and advanced here.
        auto datos = TomarContabDatos(ctx.IdContabDato, c);
        if (datos->isEmpty())
            throw EKzError(
                QStringLiteral("No se encuentra la configuración contable de la entidad."));
        // The lock makes stores of the same settings row take turns here, so two of them cannot
        // read the same number. With 41 in the row this entry takes 41 and leaves 42; if the unit
        // is undone the row still says 41 and the next entry uses it.
        const qint64 nro = EnteroCampo(*datos, "ProxNroAsiento");
        auto cab = consulta(c,
            { QStringLiteral("INSERT INTO ContabAsientos (Id_Entidad, Id_Ejercicio, Fecha, "
                             "NroAsiento, Concepto, Divisa, CotizacionDivisa)"),
                QStringLiteral(
                    "VALUES (:ent, :ej, :fecha, :nro, :concepto, :divisa, :cotizacion)") });
        cab->paramByName(QStringLiteral("ent")).setAsInteger(asiento.A.IdEntidad);
        cab->paramByName(QStringLiteral("ej")).setAsInteger(asiento.A.IdEjercicio);
        FechaParam(cab->paramByName(QStringLiteral("fecha")), asiento.A.Fecha);
        cab->paramByName(QStringLiteral("nro")).setAsInteger(nro);
        TextoContabParam(cab->paramByName(QStringLiteral("concepto")), asiento.A.Concepto, 120);
        cab->paramByName(QStringLiteral("divisa"))
            .setAsString(QString(asiento.A.Divisa.isNull() ? QChar(u'P') : asiento.A.Divisa));
        ImporteParam(cab->paramByName(QStringLiteral("cotizacion")), asiento.A.CotizacionDivisa);
        cab->execSql();
        // Lines and links both need the key given to the header, which is why the header is
        // inserted first.
        const qint64 id = cab->lastInsertId();
        insertarRenglones(c, asiento, id);
        // A voucher booked elsewhere throws at this point, with header and lines already written;
        // undoing the unit removes them.
        relacionar(c, id, idsComp);
        EjecutarEnUnidad(c,
            { QStringLiteral("UPDATE ContabDatos SET ProxNroAsiento = :prox"),
                QStringLiteral("WHERE (Id_ContabDato = :id)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("prox")).setAsInteger(nro + 1);
                q.paramByName(QStringLiteral("id")).setAsInteger(ctx.IdContabDato);
            });
        // Ok and the ids are set only after the commit, so a failed one cannot report an entry
        // that was not stored.
        if (!confirmar(unidad, r))
            return;
        r.Ok = true;
        r.IdAsiento = id;
        r.NroAsiento = nro;
    });
}

// ctx is filled only on success, and the settings must be opened before ContabDatos() is read.
bool ContextoAsientoDelPuesto(TContextoAsiento &ctx, TResultadoAsiento &r)
{
    if (!AbrirContabDatos(false)) {
        r.Mensaje = QStringLiteral("No se encuentra la configuración contable de la entidad.");
        return false;
    }
    ctx.IdEntidad = GetIdEntidad();
    ctx.IdContabDato = ContabDatos().IdContabDato;
    ctx.IdEjercicio = ContabDatos().IdEjercicioActivo;
    return true;
}

} // namespace detail

// Without a connection the result has Ok false and an empty message, so callers cannot count on a
// text to show.
TResultadoAsiento GrabarAsientoNuevo(const TAsientoConDetalle &asiento, const QString &idsComp)
{
    if (!DtModConectado())
        return {};
    detail::TContextoAsiento ctx;
    TResultadoAsiento r;
    if (!detail::ContextoAsientoDelPuesto(ctx, r))
        return r;
    try {
        return detail::GrabarAsientoNuevo(DtMod->MyConnection, ctx, asiento, idsComp);
    } catch (const EComprobanteAsentado &e) {
        // Inside the caller's unit: the caller's unit rolls back and tells the voucher.
        throw EKzError(mensajeAsentado(e));
    }
}

// Links, entry number, entity and year stay as stored. A missing connection or an id of 0 gives a
// refusal without a message.
TResultadoAsiento GrabarCambiosAsiento(const TAsientoConDetalle &asiento)
{
    if (!DtModConectado() || asiento.A.IdAsiento == 0)
        return {};
    if (asiento.Renglones() == 0)
        return rechazado(QStringLiteral("El Asiento no tiene renglones."));
    platform::Connection *c = DtMod->MyConnection;
    // Whether a unit is already open is evaluated before the lambda opens its own, as in the store
    // of a new entry.
    return grabarAsiento(c, !EnUnidadDeTrabajoContab(), [&](TResultadoAsiento &r) {
        TUnidadContab unidad;
        if (!unidad.isActive())
            throw EKzError(unidad.errorText());
        const qint64 id = asiento.A.IdAsiento;
        // The stored header decides entity, year and number; the lines follow its date.
        auto cab = consulta(c,
            { QStringLiteral("SELECT Id_Entidad, Id_Ejercicio, NroAsiento FROM ContabAsientos "
                             "WHERE (Id_Asiento = :id) FOR UPDATE") });
        cab->paramByName(QStringLiteral("id")).setAsInteger(id);
        // The row stays locked until the unit ends, so two changes to the same entry follow one
        // another instead of mixing their lines.
        cab->open();
        if (cab->isEmpty())
            throw EKzError(QStringLiteral("El Asiento ya no existe."));
        // The copy carries the edited date and lines together with the stored entity and year,
        // which is what insertarRenglones reads for every line.
        TAsientoConDetalle nuevo = asiento;
        nuevo.A.IdEntidad = EnteroCampo(*cab, "Id_Entidad");
        nuevo.A.IdEjercicio = qint32(EnteroCampo(*cab, "Id_Ejercicio"));
        EjecutarEnUnidad(c,
            { QStringLiteral("UPDATE ContabAsientos SET Fecha = :fecha, Concepto = :concepto, "
                             "Divisa = :divisa, CotizacionDivisa = :cot"),
                QStringLiteral("WHERE (Id_Asiento = :id)") },
            [&](platform::Query &q) {
                FechaParam(q.paramByName(QStringLiteral("fecha")), asiento.A.Fecha);
                TextoContabParam(
                    q.paramByName(QStringLiteral("concepto")), asiento.A.Concepto, 120);
                q.paramByName(QStringLiteral("divisa"))
                    .setAsString(
                        QString(asiento.A.Divisa.isNull() ? QChar(u'P') : asiento.A.Divisa));
                ImporteParam(q.paramByName(QStringLiteral("cot")), asiento.A.CotizacionDivisa);
                q.paramByName(QStringLiteral("id")).setAsInteger(id);
            });
        // Must run before the new lines are inserted: it marks every line of the entry, so in the
        // other order the new ones would be marked 22 too and the entry would load empty.
        EjecutarEnUnidad(c,
            { QStringLiteral("UPDATE ContabAsientosDetalle SET Estado = 22"),
                QStringLiteral("WHERE (Id_Asiento = :id)") },
            [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); });
        insertarRenglones(c, nuevo, id);
        if (!confirmar(unidad, r))
            return;
        r.Ok = true;
        r.IdAsiento = id;
        // Taken from the stored header, since the number in the entry received may be out of date
        // or unset.
        r.NroAsiento = EnteroCampo(*cab, "NroAsiento");
    });
}
