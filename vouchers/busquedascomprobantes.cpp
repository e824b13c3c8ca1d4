/*
 * Builds and runs short SQL statements over Facturas and its related tables to find vouchers by
 * number, count them, pick a company's latest, add up taxes, propose the next number and handle
 * print copies. A public routine typically assembles the SQL text plus a lambda that binds its
 * values, and the helpers of the unnamed namespace open the query and read one column named
 * Result, or two sums by position. resultadoEntero and resultadoTexto check that the voucher store
 * is ready; abrir and sumas do not, so code calling those directly checks first. Existence checks
 * and the retention number are delegated to the numbering core in detail, on the same connection.
 * No state is kept here between calls, and SetCopiasComprobante is the one routine with a writing
 * statement.
 */
#include "vouchers/busquedascomprobantes.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracionnucleo.h"

#include <functional>

namespace {

using TParametros = std::function<void(platform::Query &)>;

// Masks for ArmaFiltroSistema. All three share bit 0x20; 0x21 adds 0x01 to it and 0x61 adds 0x40
// on top of that, so changing the mask of a query changes which vouchers it sees.
constexpr TFiltroSistema kEntidadNoBorrados = 0x21;
constexpr TFiltroSistema kEntidadVigentes = 0x61;
constexpr TFiltroSistema kNoBorrados = 0x20;

// Names are written as plain literals at the call sites; each must match a ":name" placeholder in
// the SQL of q.
platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QString::fromLatin1(nombre));
}

// Hands the caller a query that is already open and that the caller owns. There is no readiness
// check here, so callers make it before getting this far.
std::unique_ptr<platform::Query> abrir(const QStringList &sql, const TParametros &parametros)
{
    auto q = ConsultaDtMod(sql);
    // An empty function is allowed and means the SQL has no placeholders, as in
    // GetTotalesOtrosTributosComprobantes. Binding has to come before open, which runs the
    // statement.
    if (parametros)
        parametros(*q);
    q->open();
    return q;
}

// The SQL must name its column Result, because the value is fetched by that alias. A 0 can mean no
// store, no row or a stored 0, and callers that treat it as "no id" rely on that.
qint64 resultadoEntero(const QStringList &sql, const TParametros &parametros)
{
    if (!DtModComprobantesListo())
        return 0;
    auto q = abrir(sql, parametros);
    return q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("Result")).asInteger();
}

// Text counterpart of resultadoEntero, with the same Result alias; an empty string stands for no
// store or no row.
QString resultadoTexto(const QStringList &sql, const TParametros &parametros)
{
    if (!DtModComprobantesListo())
        return {};
    auto q = abrir(sql, parametros);
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("Result")).asString();
}

// The text it returns is a condition without a leading AND, so callers put "WHERE " or "AND" in
// front of it themselves.
QString filtro(TFiltroSistema flags)
{
    return ArmaFiltroSistema(flags);
}

// Pads with zeros on the left up to 8 characters for display, so "123" is shown as "00000123".
QString relleno8(const QString &nro)
{
    return RellenarIzquierda(nro, 8, QLatin1Char('0'));
}

void avisarExistente(
    const QString &verbo, quint8 tipo, const QString &nroPtoVta, const QString &nro)
{
    // The four texts go into a single arg call, which replaces the markers in one pass, so a "%1"
    // inside a voucher name or number would not be expanded again.
    MsjError(QStringLiteral("%1 el comprobante %2 : %3-%4")
                 .arg(verbo, GetNombreComprobante(tipo), nroPtoVta, relleno8(nro)));
}

// Count of the entity's live vouchers of the type at that legal number, with an optional issuer.
bool existeXNroLegal(
    quint8 tipo, qint32 idEmisor, const QString &nroPtoVta, const QString &nro, bool mostrar)
{
    if (!DtModComprobantesListo())
        return false;
    // Issuer 0 means no issuer condition; ExisteComprobanteXNroLegal relies on this.
    const bool existe = detail::ExisteXNroLegal(
        DtMod->MyConnection, GetIdEntidad(), tipo, idEmisor, nroPtoVta, nro);
    // The search has already been made with the texts as given; trimming and padding here serve
    // the message only. Point of sale "1" and number " 123" are told as 0001-00000123.
    if (existe && mostrar)
        avisarExistente(QStringLiteral("Ya existe"), tipo,
            RellenarIzquierda(nroPtoVta.trimmed(), 4, QLatin1Char('0')), nro.trimmed());
    return existe;
}

// orden is pasted into the SQL as it stands, so it must be a fixed ORDER BY clause and never text
// from the user. With LIMIT 1 that clause alone decides which voucher counts as the latest.
qint32 ultimoDeEmpresa(const SetOfTipoComprobante &tipos, qint32 idEmpresa, const QString &orden)
{
    // An empty set would produce "IN()", which is not valid SQL, so it is answered before the
    // query is built.
    if (tipos.vacio())
        return 0;
    return qint32(resultadoEntero(
        { QStringLiteral("SELECT Id_Comprobante AS Result"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (TipoComprobante IN(%1))").arg(ConjuntoATexto(tipos)),
            QStringLiteral("      AND(Id_Empresa = :empresa)"),
            QStringLiteral("      AND") + filtro(kEntidadVigentes), orden,
            QStringLiteral("LIMIT 1;") },
        [&](platform::Query &q) { param(q, "empresa").setAsInteger(idEmpresa); }));
}

// Shared by the plain and the excluding count. ids goes straight into the SQL text, so the caller
// must have validated it; an empty ids leaves the exclusion out.
qint64 contarDeEmpresa(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta, const QString &ids)
{
    QStringList sql { QStringLiteral("SELECT COUNT(Id_Comprobante)AS Result"),
        QStringLiteral("FROM Facturas"), QStringLiteral("WHERE (Id_Empresa = :empresa)") };
    // Each optional limit adds its condition only when it is given. With desde set and hasta
    // empty, the SQL carries "Fecha >= :desde" and no upper bound; both bounds include their own
    // day.
    if (!ids.isEmpty())
        sql << QStringLiteral("      AND NOT(Id_Comprobante IN (%1))").arg(ids);
    if (!EsFechaVacia(desde))
        sql << QStringLiteral("      AND(Fecha >= :desde)");
    if (!EsFechaVacia(hasta))
        sql << QStringLiteral("      AND(Fecha <= :hasta)");
    if (!tipos.vacio())
        sql << QStringLiteral("AND (TipoComprobante IN(%1))").arg(ConjuntoATexto(tipos));
    if (!estados.vacio())
        sql << QStringLiteral("AND (Estado IN(%1))").arg(ConjuntoATexto(estados));
    sql << QStringLiteral("      AND") + filtro(kNoBorrados);
    // The date tests repeat those used to build the SQL, so a value is bound exactly when its
    // placeholder exists. Change both places together.
    return resultadoEntero(sql, [&](platform::Query &q) {
        param(q, "empresa").setAsInteger(idEmpresa);
        if (!EsFechaVacia(desde))
            param(q, "desde").setAsDate(FechaAQDate(desde));
        if (!EsFechaVacia(hasta))
            param(q, "hasta").setAsDate(FechaAQDate(hasta));
    });
}

// Sums of two columns; both 0 without rows.
void sumas(const QStringList &sql, const TParametros &parametros, TImporte &a, TImporte &b)
{
    auto q = abrir(sql, parametros);
    // Without a row the outputs keep what they held, which is why callers set them to 0
    // beforehand.
    if (q->isEmpty())
        return;
    // Read by position: the SELECT must list the sum meant for a first and the one for b second,
    // whatever their aliases are.
    a = ImporteCampo(q->field(0));
    b = ImporteCampo(q->field(1));
}

// Drops whatever is not a digit before converting, so "0000-0120" gives 120. Text without digits,
// or a value beyond the range of qint64, converts to 0.
qint64 valorNumerico(const QString &nro)
{
    return SoloNumeros(nro).toLongLong();
}

// The next number from the highest stored one: condicion limits the vouchers (point of sale,
// type, province), parametros binds its values.
QString proximoSegunComprobantes(
    const QString &condicion, const TParametros &parametros, bool conRangos)
{
    // Without the store the result is an empty string and not "1", so a caller can tell "cannot
    // say" from "no vouchers yet".
    if (!DtModComprobantesListo())
        return {};
    // Fetches the top value of one column under the caller's condition. columna is pasted into the
    // SQL and must be a fixed column name; parametros is bound anew on each call, since each call
    // opens its own query.
    const auto maximo = [&](const QString &columna, bool soloDigitos) {
        QStringList sql { QStringLiteral("SELECT %1 AS Result").arg(columna),
            QStringLiteral("FROM Facturas"), QStringLiteral("WHERE ") + filtro(kEntidadNoBorrados),
            QStringLiteral("      AND") + condicion,
            QStringLiteral("      AND(%1 IS NOT NULL)AND(%1 <> '')").arg(columna) };
        // Numbers holding other characters are kept out of the search, so one such value cannot
        // come first and hide the real highest number.
        if (soloDigitos)
            sql << QStringLiteral("      AND kztables.EsStrSoloNumero(%1)").arg(columna);
        // The order goes by CompletarCodigo and not by the bare column, because as plain text "9"
        // would sort above "10".
        sql << QStringLiteral("ORDER BY CompletarCodigo(%1)DESC").arg(columna)
            << QStringLiteral("LIMIT 1");
        return resultadoTexto(sql, parametros);
    };
    // An empty text, when no voucher qualifies, becomes 0 here, and the final + 1 then turns it
    // into "1".
    qint64 ultimo = valorNumerico(maximo(QStringLiteral("NroComprobante"), true));
    if (conRangos) {
        // A voucher may cover a range of numbers, and its end can lie above the highest single
        // number. With NroComprobante at "00000120" and NroCompHasta at "00000135", ultimo becomes
        // 135 and the answer is "136". This column is not filtered for digits, so valorNumerico
        // strips the rest.
        const QString hasta = maximo(QStringLiteral("NroCompHasta"), false);
        if (!hasta.trimmed().isEmpty() && valorNumerico(hasta) > ultimo)
            ultimo = valorNumerico(hasta);
    }
    // The result carries no leading zeros; padding is left to whoever shows or stores it.
    return QString::number(ultimo + 1);
}

// The first voucher of the entity, not deleted, of this type and number whose point of sale is
// told by `puntoDeVenta` (its condition, with the values `enlazar` binds).
qint32 idPorNumero(
    quint8 tipo, const QString &puntoDeVenta, const TParametros &enlazar, const QString &nro)
{
    // puntoDeVenta has to begin with its own AND and end without one, because it is placed between
    // the type and the number conditions.
    return qint32(resultadoEntero(
        { QStringLiteral("SELECT Id_Comprobante AS Result"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE ") + filtro(kEntidadNoBorrados),
            QStringLiteral("      AND(TipoComprobante = :tipo)") + puntoDeVenta
                + QStringLiteral("AND(NroComprobante = :nro)"),
            QStringLiteral("LIMIT 1") },
        [&](platform::Query &q) {
            param(q, "tipo").setAsInteger(tipo);
            // The caller binds just the placeholders of its own condition; :tipo and :nro belong
            // to this routine, so those names must not be reused in puntoDeVenta.
            enlazar(q);
            TextoParam(param(q, "nro"), nro, 20);
        }));
}

} // namespace

// ---- Look-ups by number ---------------------------------------------------------------------

bool ExisteComprobanteXNro(qint32 idPtoVta, quint8 tipo, const QString &nro, bool mostrar)
{
    if (!DtModComprobantesListo())
        return false;
    // The context carries the current entity and branch, read at the moment of the call, so the
    // answer follows a change of session.
    detail::TContextoNumeracion ctx;
    ctx.idEntidad = GetIdEntidad();
    ctx.idSucursal = GetIdSucursal();
    const bool existe = detail::ExisteXNro(DtMod->MyConnection, ctx, idPtoVta, tipo, nro);
    if (existe && mostrar)
        MsjError(QStringLiteral("Ya exite el comprobante %1 : %2-%3")
                     .arg(GetNombreComprobante(tipo), GetNroPtoVta(idPtoVta), relleno8(nro)));
    return existe;
}

// Passes issuer 0, which leaves the search open to vouchers of any issuer.
bool ExisteComprobanteXNroLegal(
    quint8 tipo, const QString &nroPtoVta, const QString &nro, bool mostrar)
{
    return existeXNroLegal(tipo, 0, nroPtoVta, nro, mostrar);
}

bool ExisteComprobanteDeEmisor(
    quint8 tipo, qint32 idEmisor, const QString &nroPtoVta, const QString &nro, bool mostrar)
{
    // Issuer 0 would drop the issuer condition and widen the search to every issuer.
    if (idEmisor == 0)
        return false;
    return existeXNroLegal(tipo, idEmisor, nroPtoVta, nro, mostrar);
}

// Searches by the internal id of the point of sale, while the issuer variant below uses its
// printed number.
qint32 GetIdComprobanteXNro(quint8 tipo, qint32 idPtoVta, const QString &nro)
{
    return idPorNumero(
        tipo, QStringLiteral("AND(Id_PtoVta = :ptovta)"),
        [&](platform::Query &q) { param(q, "ptovta").setAsInteger(idPtoVta); }, nro);
}

// The issuer is part of the key because different issuers may use the same point of sale and
// number. nroPtoVta is matched as given: no leading zeros are added here.
qint32 GetIdComprobanteDeEmisorXNro(
    quint8 tipo, qint32 idEmisor, const QString &nroPtoVta, const QString &nro)
{
    return idPorNumero(
        tipo, QStringLiteral("AND(Id_Emisor = :emisor)AND(NroPtoVta = :ptovta)"),
        [&](platform::Query &q) {
            param(q, "emisor").setAsInteger(idEmisor);
            TextoParam(param(q, "ptovta"), nroPtoVta, 4);
        },
        nro);
}

bool BuscarComprobantePorNumero(quint8 tipo, qint32 idEmpresa, const QString &nroPtoVta,
    const QString &nro, TRComprobante &comp)
{
    // The number is compared by value and not as text: " 00000123 " is trimmed and read as 123,
    // and the CAST in the SQL makes a stored "123" or "00000123" match it.
    const QString digitos = nro.trimmed();
    bool ok = false;
    const quint64 numero = digitos.toULongLong(&ok);
    // Conversion fails for empty text, letters or a value too large for 64 bits. The comparison
    // with SoloNumeros also refuses text the conversion may accept, such as "+12".
    if (!DtModComprobantesListo() || !ok || digitos != SoloNumeros(digitos))
        return false;
    // Decides both whether the company condition enters the SQL and whether its value is bound, so
    // the two stay in step. For other types idEmpresa is ignored.
    const bool deCompra = TiposCompras.contiene(tipo);
    QStringList sql { QStringLiteral("SELECT Id_Comprobante AS Result"),
        QStringLiteral("FROM Facturas"), QStringLiteral("WHERE ") };
    // Purchase numbers repeat across suppliers.
    if (deCompra)
        sql << QStringLiteral("(Id_Empresa = :empresa)AND");
    sql << QStringLiteral("(TipoComprobante = :tipo)AND")
        << QStringLiteral("(NroPtoVta = :ptovta)AND")
        << QStringLiteral("(CAST(NroComprobante AS UNSIGNED) = :nro)");
    // The user's restriction arrives as ready SQL text; blank means there is nothing to add, and a
    // bare AND would break the statement.
    const QString usuario = FiltroPtosVtaDenegados(0x29, QString());
    if (!usuario.trimmed().isEmpty())
        sql << QStringLiteral(" AND") + usuario;
    sql << QStringLiteral("LIMIT 1");
    const qint32 id = qint32(resultadoEntero(sql, [&](platform::Query &q) {
        if (deCompra)
            param(q, "empresa").setAsInteger(idEmpresa);
        param(q, "tipo").setAsInteger(tipo);
        TextoParam(param(q, "ptovta"), nroPtoVta, 4);
        // Sent as decimal text, so values above the signed 64-bit limit keep their digits.
        param(q, "nro").setAsDecimal(QString::number(numero));
    }));
    // An id of 0 skips the load and leaves comp as it was. False can also mean that the voucher
    // was found but could not be loaded.
    return id != 0 && CargarComprobante(id, comp);
}

// ---- Counts and latest vouchers of a company ------------------------------------------------

qint64 ContarComprobantesTipoEmpresa(quint8 tipo, qint32 idEmpresa)
{
    if (idEmpresa == 0)
        return 0;
    return resultadoEntero(
        { QStringLiteral("SELECT COUNT(Id_Comprobante)AS Result"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (TipoComprobante = :tipo)AND(Id_Empresa = :empresa)"),
            QStringLiteral("      AND") + filtro(kEntidadVigentes) },
        [&](platform::Query &q) {
            param(q, "tipo").setAsInteger(tipo);
            param(q, "empresa").setAsInteger(idEmpresa);
        });
}

qint64 ContarComprobantesEmpresa(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta)
{
    return contarDeEmpresa(idEmpresa, tipos, estados, desde, hasta, QString());
}

qint64 ContarComprobantesEmpresaExcluyendo(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta, const QString &ids)
{
    // The list ends up inside the SQL text, so it is checked first. A refused list gives 0 and not
    // the count without exclusions.
    if (!EsListaIdsValida(ids))
        return 0;
    return contarDeEmpresa(idEmpresa, tipos, estados, desde, hasta, ids);
}

qint32 GetUltIdComprobanteEmpresa(const SetOfTipoComprobante &tipos, qint32 idEmpresa)
{
    return ultimoDeEmpresa(tipos, idEmpresa, QStringLiteral("ORDER BY Id_Comprobante DESC"));
}

// Date is the only sort key, so among vouchers sharing the latest date the database decides which
// one is returned.
qint32 GetUltIdComprobanteEmpresaXFecha(const SetOfTipoComprobante &tipos, qint32 idEmpresa)
{
    return ultimoDeEmpresa(tipos, idEmpresa, QStringLiteral("ORDER BY Fecha DESC"));
}

// Sorts through CompletarCodigo, as the next-number search does, since the numbers are stored as
// text.
qint32 GetUltIdComprobanteEmpresaXNro(const SetOfTipoComprobante &tipos, qint32 idEmpresa)
{
    return ultimoDeEmpresa(
        tipos, idEmpresa, QStringLiteral("ORDER BY CompletarCodigo(NroComprobante)DESC"));
}

// State 8 is the "No Facturado" state, which is meaningful for delivery notes; hence types outside
// TiposRemitos are answered with 0 before querying.
qint32 GetUltIdComprobanteTipoEstado(quint8 tipo, qint32 idEmpresa)
{
    if (!TiposRemitos.contiene(tipo))
        return 0;
    return qint32(resultadoEntero(
        { QStringLiteral("SELECT Id_Comprobante AS Result"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (TipoComprobante = :tipo)"),
            QStringLiteral("      AND(Estado = 8)"),
            QStringLiteral("      AND(Id_Empresa = :empresa)"),
            QStringLiteral("      AND") + filtro(kEntidadVigentes),
            QStringLiteral("ORDER BY Id_Comprobante DESC"), QStringLiteral("LIMIT 1;") },
        [&](platform::Query &q) {
            param(q, "tipo").setAsInteger(tipo);
            param(q, "empresa").setAsInteger(idEmpresa);
        }));
}

// ---- Totals ---------------------------------------------------------------------------------

void GetTotalesIVAComprobante(qint32 id, quint8 idTasaIVA, TImporte &baseImp, TImporte &importeIVA)
{
    // Cleared before the early return and before sumas, which writes nothing when there is no row.
    baseImp = importeIVA = 0;
    if (id == 0 || !DtModComprobantesListo())
        return;
    QStringList sql { QStringLiteral(
                          "SELECT SUM(BaseImp)AS TtlBaseImp, SUM(ImporteIVA)AS TtlImporteIVA"),
        QStringLiteral("FROM ComprobantesTasasIva"),
        QStringLiteral("WHERE (Id_Comprobante = :id)AND NOT(Estado IN(3,22))") };
    // Rate 0 stands for all rates together. The same test guards the binding of :tasa below.
    if (idTasaIVA != 0)
        sql << QStringLiteral("  AND(Id_TasaIVA = :tasa)");
    // With the grouping, a voucher without matching rows yields no row at all, instead of one row
    // with NULL sums.
    sql << QStringLiteral("GROUP BY Id_Comprobante");
    sumas(
        sql,
        [&](platform::Query &q) {
            param(q, "id").setAsInteger(id);
            if (idTasaIVA != 0)
                param(q, "tasa").setAsInteger(idTasaIVA);
        },
        baseImp, importeIVA);
}

void GetTotalesIVAComprobantes(
    const QString &ids, quint8 idTasaIVA, TImporte &baseImp, TImporte &importeIVA)
{
    baseImp = importeIVA = 0;
    // Validation must precede the building of the SQL, because ids is pasted into the IN list and
    // cannot travel as a bound value.
    if (!DtModComprobantesListo() || !EsListaIdsValida(ids))
        return;
    QStringList sql { QStringLiteral(
                          "SELECT SUM(BaseImp)AS TtlBaseImp, SUM(ImporteIVA)AS TtlImporteIVA"),
        QStringLiteral("FROM ComprobantesTasasIva"),
        QStringLiteral("WHERE (Id_Comprobante IN (%1))AND NOT(Estado IN(3,22))").arg(ids) };
    if (idTasaIVA != 0)
        sql << QStringLiteral("  AND(Id_TasaIVA = :tasa)");
    sumas(
        sql,
        [&](platform::Query &q) {
            if (idTasaIVA != 0)
                param(q, "tasa").setAsInteger(idTasaIVA);
        },
        baseImp, importeIVA);
}

void GetTotalesOtrosTributosComprobantes(const QString &ids, TImporte &baseImp, TImporte &importe)
{
    baseImp = importe = 0;
    if (!DtModComprobantesListo() || !EsListaIdsValida(ids))
        return;
    // There is no rate to choose here and the ids are already in the text, so nothing is bound and
    // an empty function is passed.
    sumas({ QStringLiteral("SELECT SUM(BaseImp)AS TtlBaseImp, SUM(Importe)AS TtlImporteOT"),
              QStringLiteral("FROM ComprobantesFacturasOtrosTributos"),
              QStringLiteral("WHERE (Id_Comprobante IN (%1))AND NOT(Estado IN(3,22))").arg(ids) },
        {}, baseImp, importe);
}

TImporte GetTotalConceptosNoGravados(qint32 id)
{
    if (id == 0 || !DtModComprobantesListo())
        return 0;
    // The sum is worked out by a stored function in the database; this routine only passes the id
    // and converts the result to an amount.
    auto q
        = abrir({ QStringLiteral("SELECT GetTotalConceptosNoGravadosComprobante(:id)AS Result") },
            [&](platform::Query &q) { param(q, "id").setAsInteger(id); });
    return q->isEmpty() ? TImporte() : ImporteCampo(q->fieldByName(QStringLiteral("Result")));
}

// ---- Next numbers and copies ----------------------------------------------------------------

QString GetProxNroSegunComprobantes(qint32 idPtoVta, quint8 tipo)
{
    // The condition starts without AND, because proximoSegunComprobantes writes one before it. The
    // final true makes range ends count too.
    return proximoSegunComprobantes(
        QStringLiteral("(Id_PtoVta = :ptovta)AND(TipoComprobante = :tipo)"),
        [&](platform::Query &q) {
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        },
        true);
}

// Works by the printed point-of-sale number, so internal points of sale that share that number are
// counted together.
QString GetProxNroSegunComprobantesNroPtoVta(const QString &nroPtoVta, quint8 tipo)
{
    return proximoSegunComprobantes(
        QStringLiteral("(NroPtoVta = :ptovta)AND(TipoComprobante = :tipo)"),
        [&](platform::Query &q) {
            TextoParam(param(q, "ptovta"), nroPtoVta, 4);
            param(q, "tipo").setAsInteger(tipo);
        },
        true);
}

QString GetProxNroRetIBProvincia(qint32 idPtoVta, quint8 codigoProvincia)
{
    // This path does not go through resultadoTexto, so it has to check the store before touching
    // DtMod.
    if (!DtModComprobantesListo())
        return {};
    return detail::ProxNroRetIBProvincia(
        DtMod->MyConnection, GetIdEntidad(), idPtoVta, codigoProvincia);
}

// A result of 0 does not tell a missing numerator row from one whose copies are set to 0.
qint32 GetCopiasComprobante(qint32 idPtoVta, quint8 tipo)
{
    return qint32(resultadoEntero(
        { QStringLiteral("SELECT Copias AS Result"), QStringLiteral("FROM NumeradoresComprobantes"),
            QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo)"),
            QStringLiteral("LIMIT 1;") },
        [&](platform::Query &q) {
            param(q, "ptovta").setAsInteger(idPtoVta);
            param(q, "tipo").setAsInteger(tipo);
        }));
}

void SetCopiasComprobante(qint32 idPtoVta, quint8 tipo, qint32 copias)
{
    if (!DtModComprobantesListo())
        return;
    // Changes an existing numerator row only. If the point of sale has none for this type, nothing
    // is stored and the caller is not told.
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE NumeradoresComprobantes"),
        QStringLiteral("  SET Copias = :copias"),
        QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo);") });
    param(*q, "copias").setAsInteger(copias);
    param(*q, "ptovta").setAsInteger(idPtoVta);
    param(*q, "tipo").setAsInteger(tipo);
    q->execSql();
}
