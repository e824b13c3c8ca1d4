/*
 * Looks up currencies and their values, converts amounts between them and stores new quotations.
 * Conversions take both values from GetValorDivisa and leave the arithmetic to ImporteXCociente,
 * while names and row counts come from small queries built by the local helpers.
 * GrabarCotizacionDivisa validates first and then writes the history row and the currency's
 * current value in one unit of work.
 */
#include "treasury/divisas.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/escrituracomprobantes.h"

#include <QVariant>

namespace {

// Null, blank and 'P' all give "P", so comparisons and query parameters built from this text treat
// the three alike.
QString letra(QChar divisa)
{
    return QString(divisa.isNull() || divisa == QLatin1Char(' ') ? QLatin1Char('P') : divisa);
}

// The stored function of that name over the letter.
QVariant funcion(const char *nombre, QChar divisa)
{
    // A function name cannot be a bound parameter, so it is placed in the SQL text; pass only
    // literals here. The letter itself is bound.
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT %1(:cod) AS Result").arg(QLatin1String(nombre)) });
    q->paramByName(QStringLiteral("cod")).setAsString(letra(divisa));
    q->open();
    return q->isEmpty() ? QVariant() : Campo(*q, "Result").value();
}

// A letter column of the current branch; null without the module or a value.
QChar letraSucursal(const char *columna)
{
    // The branch table has to be open and hold a row before a field can be read from it.
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return {};
    const platform::Field *f = DtMod->MyTSucursales->findField(QLatin1String(columna));
    // Only the first character after trimming counts, so " D" gives 'D' and a column of blanks
    // gives null.
    const QString t = f ? f->asString().trimmed() : QString();
    return t.isEmpty() ? QChar() : t.at(0);
}

// The rows of the table whose column holds the letter.
qint64 cuentaConLetra(const char *tabla, const char *columna, QChar divisa)
{
    // Each line has its own %1, one for the table and one for the column; both names go into the
    // SQL text as they are and must be literals.
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT COUNT(*) AS Result FROM %1").arg(QLatin1String(tabla)),
            QStringLiteral("WHERE (%1 = :cod)").arg(QLatin1String(columna)) });
    q->paramByName(QStringLiteral("cod")).setAsString(letra(divisa));
    q->open();
    return q->isEmpty() ? 0 : EnteroCampo(*q, "Result");
}

// Why the quotation cannot be stored; empty when it can.
QString rechazoCotizacion(const TRCotizacionDivisa &c)
{
    // This test cannot be left to the existence check below: cuentaConLetra reads a missing letter
    // as 'P' and would find the local currency. The server is asked last, once the checks in
    // memory have passed.
    if (c.Codigo.isNull() || c.Codigo == QLatin1Char(' '))
        return QStringLiteral("Seleccione la divisa a cotizar.");
    if (c.ValorCompra <= TImporte())
        return QStringLiteral("El precio de compra debe ser mayor que cero.");
    if (c.ValorVenta <= TImporte())
        return QStringLiteral("El precio de venta debe ser mayor que cero.");
    if (cuentaConLetra("Divisas", "Codigo", c.Codigo) == 0)
        return QStringLiteral("La divisa \"%1\" no existe.").arg(c.Codigo);
    return {};
}

// Shared by both statements of a quotation so that the history row and the currency row carry the
// same date and time. The letter is bound as it stands because rechazoCotizacion has already
// refused a missing one.
void fechaYHora(platform::Query &q, const TRCotizacionDivisa &c)
{
    FechaParam(q.paramByName(QStringLiteral("fecha")), c.Fecha);
    q.paramByName(QStringLiteral("hora")).setAsString(FechaAQTime(c.Hora).toString(u"HH:mm:ss"));
    q.paramByName(QStringLiteral("cod")).setAsString(QString(c.Codigo));
}

} // namespace

// The function name in the key keeps this result apart from other memoised queries on the same
// letter.
QString GetNombreAbrDivisa(QChar divisa)
{
    return MemoConsulta(QStringLiteral("GetNombreAbrDivisa|") + divisa,
        [&] { return funcion("GetNombreAbrDivisa", divisa).toString(); });
}

// Answered from a fixed table without asking the server.
QString GetCodigoAFIPDivisa(QChar divisa)
{
    return TextoSegunTabla<QString>(letra(divisa),
        { { QStringLiteral("P"), "PES" }, { QStringLiteral("D"), "DOL" },
            { QStringLiteral("E"), "060" } },
        "");
}

// Amount times the value of the first currency divided by that of the second: 100 units worth 1200
// each, taken into a currency worth 1, give 120000.
TImporte ConvertirImporteDivisa(QChar de, QChar a, const TImporte &importe)
{
    // Compared through letra, so null and 'P' count as the same currency.
    if (letra(de) == letra(a))
        return importe;
    const TImporte valorDe = GetValorDivisa(de);
    return ImporteXCociente(importe, valorDe, GetValorDivisa(a));
}

// For example, 120000 given at rate 1 becomes 100 in a currency now worth 1200.
TImporte ConvertirImporteADivisa(QChar divisa, const TImporte &importe, const TImporte &cotizacion)
{
    // A rate of 0 is taken as no rate given, not as an amount worth nothing.
    if (cotizacion.EsCero())
        return importe;
    return ImporteXCociente(importe, cotizacion, GetValorDivisa(divisa));
}

QString GetNombreAbrMonedaSucursal()
{
    return DtMod ? GetNombreAbrDivisa(GetMonedaSucursal()) : QString();
}

QChar GetMonedaEqSucursal()
{
    return letraSucursal("MonedaEq");
}

// A missing letter counts as 'P' and therefore answers true.
bool EsDivisaSistema(QChar divisa)
{
    const QString l = letra(divisa);
    return l == QLatin1String("P") || l == QLatin1String("D");
}

// The count has no condition on the state, so annulled lines also make it true.
bool DivisaConMovimientos(QChar divisa)
{
    return cuentaConLetra("Ventas", "Divisa", divisa) > 0;
}

bool GrabarCotizacionDivisa(const TRCotizacionDivisa &cotizacion)
{
    // Checked before the unit is opened, so no transaction stays open while the message is on
    // screen.
    const QString rechazo = rechazoCotizacion(cotizacion);
    if (!rechazo.isEmpty()) {
        MsjError(rechazo);
        return false;
    }
    // Must be asked before the unit below exists, since afterwards one would be in progress in
    // either case. It decides who handles a failure.
    const bool propia = !detail::EnUnidadDeTrabajo();
    try {
        platform::UnitOfWork unidad(
            DtMod->MyConnection->sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
        if (!unidad.isActive())
            throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
        // The history keeps the prices as typed; the currency's value takes the rate decimals.
        EjecutarEnUnidad({ QStringLiteral("INSERT INTO Divisas_Historico (Codigo, Fecha, Hora, "
                                          "ValorVenta, ValorCompra)"),
                             QStringLiteral("VALUES (:cod, :fecha, :hora, :venta, :compra)") },
            [&](platform::Query &q) {
                fechaYHora(q, cotizacion);
                ImporteParam(q.paramByName(QStringLiteral("venta")), cotizacion.ValorVenta);
                ImporteParam(q.paramByName(QStringLiteral("compra")), cotizacion.ValorCompra);
            });
        EjecutarEnUnidad({ QStringLiteral("UPDATE Divisas"),
                             QStringLiteral("   SET Valor = :valor, Fecha = :fecha, Hora = :hora"),
                             QStringLiteral(" WHERE (Codigo = :cod)") },
            [&](platform::Query &q) {
                fechaYHora(q, cotizacion);
                // With two rate decimals, a sale price of 1250.559 is stored here as 1250.55.
                ImporteParam(q.paramByName(QStringLiteral("valor")),
                    importes::TruncarDecimales(GetDecimalesCotizacion(), cotizacion.ValorVenta));
            });
        // A commit can fail as well; throwing sends it to the same handler as a refused statement.
        if (!unidad.commit())
            throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
        return true;
    } catch (const platform::DatabaseError &e) {
        // Inside a caller's unit the error must travel on so that the caller abandons its whole
        // work; answering false here could let it go on with half of the quotation written.
        if (!propia)
            throw;
        MsjError(QStringLiteral("No se pudo grabar la cotización: ") + e.message());
        return false;
    }
}
