// Company lists, the class list of the pickers, the CUIT check and navigation by code.

#include "companies/dtmodempresas.h"
#include "companies/dtmodempresas_detalle.h"
#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"

using namespace empresasdetalle;

// Refills the shared query MyQEmpresasXClase and leaves it open for its readers, even when the
// answer is false because no company matched. Only the code and name orders add an ORDER BY; with
// any other value the server decides the order of the rows.
bool AbrirEmpresasXClase(TEmpresasOrdenadasX orden, const SetOfClasesEmpresas &clases)
{
    TDtModEmpresas *m = DtModEmpresas();
    if (!m || !DtModConectado())
        return false;
    platform::Query *q = m->MyQEmpresasXClase;
    q->close();
    QStringList sql { QStringLiteral("SELECT Id_Empresa, Codigo, Nombre,"),
        QStringLiteral("       Direccion, Expreso, Provincia,"),
        QStringLiteral("       Localidad, Telefono, CodPostal,"),
        QStringLiteral("       Contacto, CodCondIVA, CUIT,"),
        QStringLiteral("       Clase, Divisa, TipoPrecio, Rubro, Estado"),
        QStringLiteral("FROM ") + TablaEmpresas() };
    // An empty set must take the other branch, because IN () is not valid SQL. The set {C, P}
    // gives WHERE (Clase IN ('C','P')) followed by the user's filter.
    if (!AdmiteTodasLasClases(clases)) {
        sql << QStringLiteral("WHERE (Clase IN (") + listaClases(clases) + QStringLiteral("))")
            << QStringLiteral("   AND") + filtroUsuario(0x23, {});
    } else {
        sql << QStringLiteral("WHERE ") + filtroUsuario(0x23, {});
    }
    // The same CompletarCodigo(Codigo) expression orders the first, last, next and previous
    // lookups below, so the list and the navigation agree.
    if (orden == EmpOrdXCodigo)
        sql << QStringLiteral("ORDER BY CompletarCodigo(Codigo);");
    else if (orden == EmpOrdXNombre)
        sql << QStringLiteral("ORDER BY Nombre;");
    q->setSql(sql);
    q->open();
    return !q->isEmpty();
}

// Works in two passes: the first gathers the class letters to offer, the second copies the rows of
// those letters into ClasesEmpTMP, sorted by Orden.
void CargarClasesEmpresaSistema(const SetOfClasesEmpresas &clases)
{
    TDtModEmpresas *m = DtModEmpresas();
    if (!m || !DtModConectado())
        return;
    const SetOfClasesEmpresas pedidas = clases.vacio() ? ClasesEmpresaDefecto() : clases;
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM Empresas_Clases"),
                           QStringLiteral("WHERE Activo AND (Id_Entidad = :entidad)") },
        QStringLiteral("entidad"), GetIdEntidad());
    SetOfClasesEmpresas ofrecidas;
    int filas = 0;
    // At most 255 rows are looked at.
    for (q->first(); !q->eof() && filas < 255; q->next(), ++filas) {
        const QChar tipo = caracter(*q, "Tipo");
        // The set holds one-byte characters, so a row with no letter or with a wider one is passed
        // over.
        if (tipo.isNull() || tipo.unicode() > 255)
            continue;
        const bool sistema = TextoCampo(*q, "EsSistema").left(50) == QLatin1String("All");
        // The requested set restricts the system classes only. With {C} requested, a system row P
        // is left out, while a row X that is not marked "All" is offered.
        if (!sistema || pedidas.contiene(tipo.unicode()))
            ofrecidas.incluir(tipo.unicode());
    }
    // An empty list of letters would not be valid SQL; it offers nothing.
    const QString lista = ofrecidas.vacio() ? QStringLiteral("NULL") : listaClases(ofrecidas);
    // CREATE fails if the table is still there from an earlier call on this connection; IF EXISTS
    // covers the first call.
    auto s = ConsultaDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ClasesEmpTMP;") });
    s->execSql();
    // With NULL as the list, Tipo IN (NULL) is never true, so the table is still created with its
    // columns but without rows.
    s->setSql({ QStringLiteral("CREATE TEMPORARY TABLE ClasesEmpTMP"), QStringLiteral("  SELECT *"),
        QStringLiteral("  FROM Empresas_Clases"),
        QStringLiteral("WHERE (Tipo IN (") + lista
            + QStringLiteral(")) AND Activo AND (Id_Entidad = :entidad)"),
        QStringLiteral("ORDER BY Orden") });
    s->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    s->execSql();
    m->MyQEmpClasesSis->close();
    m->MyQEmpClasesSis->open();
}

// Both sides are reduced to digits before comparing, so "30-5" and "305" count as the same number.
bool VerificarCUITExistente(const QString &cuit, const SetOfClasesEmpresas &clases, bool mostrar)
{
    if (cuit.isEmpty() || !DtModConectado())
        return false;
    QStringList sql { QStringLiteral("SELECT Id_Empresa AS Result"),
        QStringLiteral("FROM Empresas"),
        QStringLiteral("WHERE (kztables.GetSoloNumerosStr(CUIT) = :digitos)") };
    // Here an empty set means no condition on the class, not the default classes that
    // CargarClasesEmpresaSistema puts in its place.
    if (!clases.vacio())
        sql << QStringLiteral("      AND(Clase IN (") + listaClases(clases) + QStringLiteral("))");
    sql << QStringLiteral("      AND") + filtroUsuario(0x21, {}) << QStringLiteral("LIMIT 1");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("digitos")).setAsString(SoloNumeros(cuit));
    q->open();
    const qint64 id = q->isEmpty() ? 0 : q->field(0).asInteger();
    if (id != 0 && mostrar)
        MsjInformacion(QStringLiteral("La Empresa ") + GetCodigoEmpresa(id) + QStringLiteral(" - ")
            + GetNombreEmpresa(id) + QStringLiteral("\rya posee ese número de documento."));
    return id != 0;
}

namespace {

// One company id by code among the companies the user may see.
bool idPorCodigo(const QString &condicion, const QString &orden, const QString *codigo, qint64 &id)
{
    // Cleared first, so the caller reads 0 after any failure.
    id = 0;
    if (!DtModConectado())
        return false;
    QStringList sql { QStringLiteral("SELECT Id_Empresa AS Id"),
        QStringLiteral("FROM ") + TablaEmpresas() };
    // A condition brings its own WHERE, so the filter joins it with AND; without one the filter
    // opens the WHERE itself.
    if (condicion.isEmpty())
        sql << QStringLiteral("WHERE ") + filtroUsuario(0x33, {});
    else
        sql << condicion << QStringLiteral("      AND ") + filtroUsuario(0x33, {});
    if (!orden.isEmpty())
        sql << orden;
    sql << QStringLiteral("LIMIT 1");
    auto q = ConsultaDtMod(sql);
    // Pass a code exactly when the condition names :codigo; the first and last lookups have
    // neither.
    if (codigo)
        TextoParam(q->paramByName(QStringLiteral("codigo")), *codigo, 255);
    q->open();
    id = q->isEmpty() ? 0 : q->field(0).asInteger();
    return id != 0;
}

} // namespace

bool PrimeraEmpresa(qint64 &id)
{
    return idPorCodigo({}, QStringLiteral("ORDER BY CompletarCodigo(Codigo)ASC"), nullptr, id);
}

bool UltimaEmpresa(qint64 &id)
{
    return idPorCodigo({}, QStringLiteral("ORDER BY CompletarCodigo(Codigo)DESC"), nullptr, id);
}

// The strict comparison leaves out the company of the given code, and the ascending order makes
// the first row its nearest follower. At the last company the result is false and id is 0.
bool SiguienteEmpresa(const QString &codigo, qint64 &id)
{
    return idPorCodigo(QStringLiteral("WHERE (CompletarCodigo(Codigo) > CompletarCodigo(:codigo))"),
        QStringLiteral("ORDER BY CompletarCodigo(Codigo)ASC"), &codigo, id);
}

// Descending order is what makes this the nearest one before; ascending would jump to the first
// company of all.
bool AnteriorEmpresa(const QString &codigo, qint64 &id)
{
    return idPorCodigo(QStringLiteral("WHERE (CompletarCodigo(Codigo) < CompletarCodigo(:codigo))"),
        QStringLiteral("ORDER BY CompletarCodigo(Codigo)DESC"), &codigo, id);
}

// Compares the code as stored, without CompletarCodigo, unlike the navigation lookups.
bool GetIdEmpresaXCodigo(const QString &codigo, qint64 &id)
{
    return idPorCodigo(QStringLiteral("WHERE (Codigo = :codigo)"), {}, &codigo, id);
}

// Filters with ArmaFiltroSistema rather than the user-scoped filtroUsuario, so the count need not
// equal the rows of a user's list. Without a connection it is 0.
qint64 CantidadEmpresas()
{
    if (!DtModConectado())
        return 0;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(Id_Empresa)AS Result"),
        QStringLiteral("FROM Empresas"), QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21) });
    q->open();
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}
