/*
 * Writes and reads the other-tax rows of vouchers and answers sums and counts. The column list
 * kColumnas is the shared contract: both insert builders name their parameters by entry and column
 * position, and enlazar binds the values by the same positions. The period sums use a matching
 * pair of helpers, one adding conditions and one binding them, and then suma. Apart from
 * InsertarOtroTributoEnTabla, which uses the connection it is given, the public functions work on
 * the shared data module and return false, 0 or an empty text when it is not ready.
 */
#include "vouchers/otrostributos.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/lecturadtmod.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/valoresenteros.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/dtmodcomprobantes.h"

namespace {

// The positions matter: enlazar binds by index, 0 for Id_Entidad up to 24 for Estado. A column
// inserted in the middle shifts all later indices there, and the two would go out of step without
// a compile error.
const char *const kColumnas[] = { "Id_Entidad", "Id_Sucursal", "Id_PtoVta", "Id_Comprobante",
    "Id_TipoAnticipoTributo", "Id_CompCertificado", "TipoCompCertificado", "Id_Empresa", "Fecha",
    "Id_Emisor", "Id_Tributo", "Id_GrupoAFIP", "Id_AgentePercRet", "Id_Provincia", "EsInscripto",
    "EsDevolucion", "EsCptoNoGravado", "CodigoRegimen", "Concepto", "Id_TasaIVA", "PorcAlicuotaIVA",
    "Porc", "BaseImp", "Importe", "Estado" };

// One entry's values bound as the columns above, the parameters named after the entry.
void enlazar(platform::Query &q, int i, const TROtrosTributos &o)
{
    // Builds the name from entry and column, so p(3) for entry 2 is p2_3, the same name that the
    // insert builder wrote into the VALUES tuple.
    const auto p = [&](int columna) -> platform::Param & {
        return q.paramByName(QStringLiteral("p%1_%2").arg(i).arg(columna));
    };
    EnteroParam(p(0), o.IdEntidad);
    EnteroParam(p(1), o.IdSucursal);
    EnteroParam(p(2), o.IdPtoVta);
    EnteroParam(p(3), o.IdComp);
    EnteroParam(p(4), o.IdTipoAnticipoTributo);
    EnteroParam(p(5), o.IdCompCertif);
    EnteroParam(p(6), o.TipoCompCertif);
    EnteroParam(p(7), o.IdEmpresa);
    // An empty date is stored as NULL; CargarOtrosTributos turns NULL back into 0.
    if (EsFechaVacia(o.Fecha))
        p(8).setNull();
    else
        p(8).setAsDate(FechaAQDate(o.Fecha));
    EnteroParam(p(9), o.IdEmisor);
    EnteroParam(p(10), o.IdTributo);
    EnteroParam(p(11), o.IdGrupoAFIP);
    EnteroParam(p(12), o.IdAgentePercRet);
    p(13).setAsInteger(o.IdProv);
    p(14).setAsBoolean(o.EsInscripto);
    p(15).setAsBoolean(o.EsDevolucion);
    p(16).setAsBoolean(o.EsCptoNoGravado);
    TextoParam(p(17), o.CodigoRegimen, 20);
    TextoParam(p(18), o.Concepto, 50);
    EnteroParam(p(19), o.IdTasaIVA);
    ImporteParam(p(20), o.PorcAlicuotaIVA);
    ImporteParam(p(21), o.Porc);
    ImporteParam(p(22), o.BaseImp);
    ImporteParam(p(23), o.Importe);
    // The state is a fixed 20 for each inserted row, not a value taken from the entry.
    p(24).setAsInteger(20);
}

// Builds one INSERT with a tuple for each entry in use. With entries 0 and 2 in use the tuples
// hold p0_0 to p0_24 and p2_0 to p2_24: the array index is kept in the names, so gaps do no harm.
// At least one entry must be in use, or VALUES would be left without a tuple;
// InsertarOtrosTributos ensures it by testing the first.
QStringList sqlInsercion(const TAROtrosTributos &otros)
{
    QStringList columnas;
    for (const char *c : kColumnas)
        columnas << QString::fromLatin1(c);
    QStringList sql { QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos(")
            + columnas.join(QStringLiteral(", ")) + QStringLiteral(")"),
        QStringLiteral("VALUES") };
    QStringList tuplas;
    for (int i = 0; i < int(otros.size()); ++i) {
        if (otros[size_t(i)].IdComp == 0)
            continue;
        QStringList valores;
        for (int c = 0; c < int(std::size(kColumnas)); ++c)
            valores << QStringLiteral(":p%1_%2").arg(i).arg(c);
        tuplas << QStringLiteral("(") + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    sql << tuplas.join(QStringLiteral(",\n")) + QStringLiteral(";");
    return sql;
}

// The parameters carry the prefix p0_, so the caller must bind with entry index 0. tabla is joined
// into the text because a table name cannot be a bound parameter; it has to be a name chosen by
// the program.
QStringList sqlInsercionUna(const QString &tabla)
{
    QStringList columnas, valores;
    for (int c = 0; c < int(std::size(kColumnas)); ++c) {
        columnas << QString::fromLatin1(kColumnas[c]);
        valores << QStringLiteral(":p0_%1").arg(c);
    }
    return { QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(')
            + columnas.join(QStringLiteral(", ")) + QLatin1Char(')'),
        QStringLiteral("VALUES(") + valores.join(QStringLiteral(", ")) + QStringLiteral(");") };
}

// The user's filter of the sums: not annulled, not deleted, the current entity.
QString filtroUsuario()
{
    return FiltroUsuarioComprobantes(0x61);
}

// Expects a query whose first column is the sum. SUM without GROUP BY returns one row even when
// nothing matches, with NULL in it, so the usual no-data case passes through ImporteCampo and not
// through the isEmpty branch.
TImporte suma(const QStringList &sql, const std::function<void(platform::Query &)> &parametros)
{
    if (!DtModComprobantesListo())
        return 0;
    auto q = ConsultaDtMod(sql);
    parametros(*q);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(q->field(0));
}

// Conditions shared by the two sums of a period.
void condicionesPeriodo(QStringList &sql, bool porEmpresa, const QString &codigoRegimen)
{
    // Opens the WHERE clause, so this helper has to be called right after the SELECT line; callers
    // then append their own AND conditions.
    sql << QStringLiteral("WHERE (Fecha BETWEEN :desde AND :hasta)");
    if (porEmpresa)
        sql << QStringLiteral("  AND(Id_Empresa = :empresa)");
    if (!codigoRegimen.isEmpty())
        sql << QStringLiteral("  AND(CodigoRegimen = :regimen)");
    sql << QStringLiteral("  AND ") + filtroUsuario();
}

// Must receive the same porEmpresa and codigoRegimen as condicionesPeriodo: they decide there
// which parameters exist and here which ones are bound.
void enlazarPeriodo(platform::Query &q, bool porEmpresa, qint32 idEmpresa,
    const QString &codigoRegimen, TDateTime desde, TDateTime hasta)
{
    q.paramByName(QStringLiteral("desde")).setAsDate(FechaAQDate(desde));
    q.paramByName(QStringLiteral("hasta")).setAsDate(FechaAQDate(hasta));
    if (porEmpresa)
        q.paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    if (!codigoRegimen.isEmpty())
        q.paramByName(QStringLiteral("regimen")).setAsString(codigoRegimen);
}

} // namespace

bool InsertarOtrosTributos(const TAROtrosTributos &otros)
{
    if (otros[0].IdComp == 0 || !DtModComprobantesListo())
        return false;
    try {
        auto q = ConsultaDtMod(sqlInsercion(otros));
        // Skips the same entries as sqlInsercion; if the two tests differed, names in the
        // statement and bound values would no longer match.
        for (int i = 0; i < int(otros.size()); ++i)
            if (otros[size_t(i)].IdComp != 0)
                enlazar(*q, i, otros[size_t(i)]);
        q->execSql();
    } catch (const platform::DatabaseError &) {
        // The depth is that of the shared connection, so a unit open on another connection does
        // not count here and the error ends in the message box.
        if (platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) > 0)
            throw;
        MsjError(QStringLiteral("Error al grabar Otros Tributos del Comprobante."));
        return false;
    }
    return true;
}

// The array is cleared before the checks, so a false result leaves it empty and no entries of an
// earlier voucher survive.
bool CargarOtrosTributos(qint32 id, bool porCertificado, TAROtrosTributos &otros)
{
    otros.fill(TROtrosTributos {});
    if (id == 0 || !DtModComprobantesListo())
        return false;
    // There is no ORDER BY, so the entries come in whatever order the server returns. The column
    // name is one of two fixed texts; only the id is bound.
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM ComprobantesFacturasOtrosTributos"),
                           QStringLiteral("WHERE (%1 = :id)AND(Estado <> 22)")
                               .arg(porCertificado ? QStringLiteral("Id_CompCertificado")
                                                   : QStringLiteral("Id_Comprobante")),
                           QStringLiteral("LIMIT 255") },
        QStringLiteral("id"), id);
    size_t i = 0;
    // Stops at the end of the rows or of the array, whichever comes first; i is then the number of
    // entries filled.
    for (q->first(); !q->eof() && i < otros.size(); q->next(), ++i) {
        TROtrosTributos &o = otros[i];
        o.IdOT = qint32(EnteroCampo(*q, "Id_OtroTributo"));
        o.IdComp = qint32(EnteroCampo(*q, "Id_Comprobante"));
        o.IdTipoAnticipoTributo = quint8(EnteroCampo(*q, "Id_TipoAnticipoTributo"));
        o.IdCompCertif = qint32(EnteroCampo(*q, "Id_CompCertificado"));
        o.TipoCompCertif = quint8(EnteroCampo(*q, "TipoCompCertificado"));
        o.Fecha = Campo(*q, "Fecha").isNull() ? 0 : QDateAFecha(Campo(*q, "Fecha").asDate());
        o.IdEmisor = qint32(EnteroCampo(*q, "Id_Emisor"));
        o.IdTributo = quint8(EnteroCampo(*q, "Id_Tributo"));
        o.IdGrupoAFIP = quint16(EnteroCampo(*q, "Id_GrupoAFIP"));
        o.IdProv = quint8(EnteroCampo(*q, "Id_Provincia"));
        o.EsInscripto = Campo(*q, "EsInscripto").asBoolean();
        o.EsDevolucion = Campo(*q, "EsDevolucion").asBoolean();
        o.CodigoRegimen = TextoCampo(*q, "CodigoRegimen").left(20);
        o.Concepto = TextoCampo(*q, "Concepto").left(50);
        o.IdTasaIVA = quint8(EnteroCampo(*q, "Id_TasaIVA"));
        o.PorcAlicuotaIVA = ImporteCampo(*q, "PorcAlicuotaIVA");
        o.Porc = ImporteCampo(*q, "Porc");
        o.BaseImp = ImporteCampo(*q, "BaseImp");
        o.Importe = ImporteCampo(*q, "Importe");
    }
    return i > 0;
}

// Filters by the voucher's id and state alone; the user's filter of the period sums is not
// applied.
TImporte GetTotalOtrosTributos(qint32 idComprobante)
{
    if (idComprobante == 0)
        return 0;
    return suma({ QStringLiteral("SELECT SUM(Importe) FROM ComprobantesFacturasOtrosTributos"),
                    QStringLiteral("WHERE (Id_Comprobante = :id)AND(Estado <> 22)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
        });
}

TImporte GetBaseImpOtrosTributos(bool porEmpresa, qint32 idEmpresa,
    const SetOfTipoComprobante &tipos, bool provincial, quint16 idTributo,
    const QString &codigoRegimen, TDateTime desde, TDateTime hasta)
{
    QStringList sql { QStringLiteral(
        "SELECT SUM(BaseImp) FROM ComprobantesFacturasOtrosTributos") };
    condicionesPeriodo(sql, porEmpresa, codigoRegimen);
    // An empty set adds no condition, since IN () with nothing inside is not valid in MySQL. The
    // type of each row's voucher comes from a stored function.
    if (!tipos.vacio())
        sql << QStringLiteral("  AND(GetTipoComprobante(Id_Comprobante) IN (%1))")
                   .arg(ConjuntoATexto(tipos));
    sql << QStringLiteral("  AND(Id_GrupoAFIP = :grupo)AND(Id_Tributo = :tributo)");
    return suma(sql, [&](platform::Query &q) {
        enlazarPeriodo(q, porEmpresa, idEmpresa, codigoRegimen, desde, hasta);
        q.paramByName(QStringLiteral("grupo")).setAsInteger(provincial ? 2 : 1);
        q.paramByName(QStringLiteral("tributo")).setAsInteger(idTributo);
    });
}

TImporte GetImporteOtrosTributos(bool porEmpresa, qint32 idEmpresa, quint8 tipoCompCertificado,
    quint8 idTributo, const QString &codigoRegimen, TDateTime desde, TDateTime hasta)
{
    QStringList sql { QStringLiteral(
        "SELECT SUM(Importe) FROM ComprobantesFacturasOtrosTributos") };
    condicionesPeriodo(sql, porEmpresa, codigoRegimen);
    sql << QStringLiteral("  AND(TipoCompCertificado = :certificado)AND(Id_Tributo = :tributo)"
                          "AND(Id_GrupoAFIP = 1)");
    return suma(sql, [&](platform::Query &q) {
        enlazarPeriodo(q, porEmpresa, idEmpresa, codigoRegimen, desde, hasta);
        q.paramByName(QStringLiteral("certificado")).setAsInteger(tipoCompCertificado);
        q.paramByName(QStringLiteral("tributo")).setAsInteger(idTributo);
    });
}

// Rows of the same date are ordered by id, so of ids 8 and 9 on one day 9 wins. NOT IN also drops
// rows whose regime is NULL, because a comparison with NULL is never true.
QString GetUltCodigoRegimen(qint32 idEmpresa, quint8 tipoCompCertificado)
{
    if (idEmpresa == 0 || tipoCompCertificado == 0 || !DtModComprobantesListo())
        return {};
    auto q = LeerDtMod(
        { QStringLiteral("SELECT CodigoRegimen FROM ComprobantesFacturasOtrosTributos"),
            QStringLiteral("WHERE (Id_Empresa = :empresa)AND(TipoCompCertificado = :certificado)"),
            QStringLiteral("  AND(CodigoRegimen NOT IN ('099', '499'))"),
            QStringLiteral("  AND ") + filtroUsuario(),
            QStringLiteral("ORDER BY Fecha DESC, Id_OtroTributo DESC LIMIT 1") },
        ValoresEnteros({ { "empresa", idEmpresa }, { "certificado", tipoCompCertificado } }));
    return q->isEmpty() ? QString() : q->field(0).asString();
}

bool TieneTasaIVA(qint32 idComprobante, quint8 idTasaIVA)
{
    if (!DtModComprobantesListo())
        return false;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT COUNT(*) FROM ComprobantesTasasIVA"),
            QStringLiteral(
                "WHERE (Id_Comprobante = :id)AND(Id_TasaIVA = :tasa)AND(Estado <> 22)") },
        ValoresEnteros({ { "id", idComprobante }, { "tasa", idTasaIVA } }));
    return !q->isEmpty() && q->field(0).asInteger() > 0;
}

// Counts rows, not distinct rates, so a rate stored twice counts twice; an id of 0 is queried like
// any other.
int ContarTasasIVA(qint32 idComprobante)
{
    if (!DtModComprobantesListo())
        return 0;
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM ComprobantesTasasIVA"),
                           QStringLiteral("WHERE (Id_Comprobante = :id)AND(Estado <> 22)") },
        QStringLiteral("id"), idComprobante);
    return q->isEmpty() ? 0 : int(q->field(0).asInteger());
}

namespace detail {

// Neither tests IdComp nor catches errors; it runs on the caller's connection and so takes part in
// whatever unit is open there.
void InsertarOtroTributoEnTabla(
    platform::Connection *c, const QString &tabla, const TROtrosTributos &ot)
{
    platform::Query q(c);
    q.setSql(sqlInsercionUna(tabla));
    enlazar(q, 0, ot);
    q.execSql();
}

} // namespace detail
