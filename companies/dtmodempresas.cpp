/*
 * Reads companies and the rows around them (delivery places, tax registrations, classes, zones,
 * exemptions) through the main data module's connection. Record loaders clear their target, run
 * one query and copy its columns into a struct; the getters for a single value go through unValor,
 * and those on the company row through columnaEmpresa, which treat a missing row and a NULL alike.
 * The table name behind the company loaders and columnaEmpresa is shared state that
 * TTablaEmpresasTemporal swaps for a scope, so the same call can read another table while such an
 * object lives. The connection is tested before a query is built, and a failed test gives the
 * empty result.
 */
#include "companies/dtmodempresas.h"

#include "companies/columnasempresa.h"
#include "companies/dtmodempresas_detalle.h"
#include "companies/empresasporid.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaporclave.h"
#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QPointer>
#include <QSet>

// ---- Records -------------------------------------------------------------------------------

const SetOfClasesEmpresas &ClasesEmpresaDefecto()
{
    // Built on the first call and then shared, so callers get a reference that stays valid for the
    // rest of the run.
    static const SetOfClasesEmpresas clases = ClasesEmpresa(QStringLiteral("*ABCDFGHJMNOPRSTV"));
    return clases;
}

// Turns each character into a set element by its code, so order and repeats in the text make no
// difference. A character above 255 goes in as -1 instead of being cut to a byte: U+0141 cut that
// way would become 0x41 and wrongly add class "A".
SetOfClasesEmpresas ClasesEmpresa(const QString &letras)
{
    SetOfClasesEmpresas r;
    for (QChar c : letras)
        r.incluir(c.unicode() <= 255 ? int(c.unicode()) : -1);
    return r;
}

// True for the empty set and for exactly "*". A set such as "*A" is not equal to "*", so it still
// counts as a restriction.
bool AdmiteTodasLasClases(const SetOfClasesEmpresas &clases)
{
    return clases.vacio() || clases == ClasesEmpresa(QStringLiteral("*"));
}

void LimpiarRegistroEmpresa(TREmpresa &e)
{
    // Assigning a fresh object restores every field's default, so a field added to the struct
    // later is cleared without touching this function.
    e = TREmpresa();
}

void LimpiarRegistroLugarEntrega(TRLugarEntrega &l)
{
    l = TRLugarEntrega();
}

// ---- Module ------------------------------------------------------------------------------

TDtModEmpresas::TDtModEmpresas(QObject *parent)
    : QObject(parent)
{
    // DtMod is dereferenced below without a test, so it must exist before this constructor runs;
    // DtModEmpresas() checks it first.
    setObjectName(QStringLiteral("DtModEmpresas"));
    MyQEmpClasesSis = CrearControl<platform::Query>(this, "MyQEmpClasesSis", DtMod->MyConnection);
    MyQEmpClasesSis->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM ClasesEmpTMP") });
    MyQEmpClasesSis->setReadOnly(true);
    DSEmpClasesSis = CrearControl<platform::DatasetModel>(this, "DSEmpClasesSis", MyQEmpClasesSis);
    MyQEmpresasXClase
        = CrearControl<platform::Query>(this, "MyQEmpresasXClase", DtMod->MyConnection);
    // No SQL is set on this query here, unlike MyQEmpClasesSis; it must be given some before it
    // can be opened.
    MyQEmpresasXClase->setReadOnly(true);
}

TDtModEmpresas *DtModEmpresas()
{
    // A child of the main data module: it goes with it, and a new main module gets a new one.
    static QPointer<TDtModEmpresas> modulo;
    if (!DtMod)
        return nullptr;
    // The QPointer turns null when the old main module deletes its children, which forces a new
    // object. The parent comparison covers the other case, a replaced DtMod while the old module
    // still exists, where the queries would stay tied to the old connection.
    if (!modulo || modulo->parent() != DtMod)
        modulo = new TDtModEmpresas(DtMod);
    return modulo;
}

namespace {
// One name for the whole program: a change is seen by every later call that asks TablaEmpresas(),
// not just by the code that made it.
QString g_tablaEmpresas = QStringLiteral("Empresas");
} // namespace

QString TablaEmpresas()
{
    return g_tablaEmpresas;
}

// Saves the current name before replacing it, so scopes can nest if they end in reverse order:
// with "Empresas", then A, then B, the end of B's scope brings back A and the end of A's brings
// back "Empresas".
TTablaEmpresasTemporal::TTablaEmpresasTemporal(const QString &tabla)
    : m_anterior(g_tablaEmpresas)
{
    g_tablaEmpresas = tabla;
}

TTablaEmpresasTemporal::~TTablaEmpresasTemporal()
{
    g_tablaEmpresas = m_anterior;
}

// ---- Shared helpers ------------------------------------------------------------------------

namespace empresasdetalle {

// NULL comes back as a null text, which keeps "no value" apart from a stored 0.
QString decimal(const platform::Dataset &ds, const char *campo)
{
    const platform::Field &f = Campo(ds, campo);
    return f.isNull() ? QString() : f.asDecimal();
}

// Takes the first character only; an empty text gives a null QChar, so callers must allow for it.
QChar caracter(const platform::Dataset &ds, const char *campo)
{
    const QString s = TextoCampo(ds, campo).left(1);
    return s.isEmpty() ? QChar() : s.at(0);
}

QString filtroUsuario(TFiltroSistema flags, const QString &alias)
{
    return FiltroPtosVtaDenegados(flags, alias);
}

QString listaClases(const SetOfClasesEmpresas &clases)
{
    return ConjCharATextoSQL(clases);
}

} // namespace empresasdetalle

using namespace empresasdetalle;

// ---- Loading -------------------------------------------------------------------------------

namespace {

void copiarEmpresa(const platform::Dataset &q, TREmpresa &e)
{
    // The record has to be filled first, because the assignment below copies one of its fields
    // into another.
    LeerRegistro(ColumnasEmpresa(), q, e);
    // Empresas has no column of its own for the seller's commission.
    e.PorcComisionVendedor = e.PorcComisionVenta;
}

} // namespace

// A missing connection returns before the record is cleared, so e then keeps what it held; once
// past that test, a false result leaves it cleared.
bool CargarEmpresa(TEmpresasOrdenadasX clave, const QVariant &valor, TREmpresa &e)
{
    if (!DtModConectado())
        return false;
    LimpiarRegistroEmpresa(e);
    // The id path applies no user filter, while the text keys pass filtroUsuario along. For the
    // CUIT key only the column is stripped of dashes and spaces: a stored "20-12345678-9" is
    // compared as "20123456789", so the value given must already be bare digits. A key outside the
    // table, having no column, yields an empty expression.
    auto q = clave == EmpOrdXId
        ? AbrirFilaPorId(TablaEmpresas(), QStringLiteral("Id_Empresa"), valor.toLongLong())
        : AbrirFilaPorTexto(TablaEmpresas(), filtroUsuario(0x33, {}),
            TextoSegunTabla(clave,
                { { EmpOrdXCodigo, "Codigo" }, { EmpOrdXNombre, "Nombre" },
                    { EmpOrdXNroCuit, "Replace(Replace(Cuit,'-',''),' ','')" } },
                ""),
            valor.toString());
    if (q->isEmpty())
        return false;
    copiarEmpresa(*q, e);
    return true;
}

// Fetches many companies in one query instead of one per id. No state or user filter is applied,
// as in the load by id. Ids without a row are simply absent from the result, so look them up with
// contains() or value(); repeated ids give a single entry.
QHash<qint64, TREmpresa> CargarEmpresasPorId(const QList<qint64> &ids)
{
    QHash<qint64, TREmpresa> empresas;
    // An empty list has to stop here, since "IN ()" is not valid SQL.
    if (ids.isEmpty() || !DtModConectado())
        return empresas;
    QStringList lista;
    lista.reserve(ids.size());
    // The ids go into the SQL text directly, which is possible because they are integers: 5 and 9
    // give "Id_Empresa IN (5,9)".
    for (qint64 id : ids)
        lista << QString::number(id);
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM ") + TablaEmpresas(),
        QStringLiteral("WHERE (Id_Empresa IN (%1))").arg(lista.join(u',')) });
    q->open();
    for (q->first(); !q->eof(); q->next()) {
        TREmpresa e;
        LimpiarRegistroEmpresa(e);
        copiarEmpresa(*q, e);
        empresas.insert(EnteroCampo(*q, "Id_Empresa"), e);
    }
    return empresas;
}

// Looks the place up by its own id, not by company, and only among rows that pass the system
// filter. The record is cleared after the connection test and before the query, so "not found"
// leaves it empty but "no connection" leaves it untouched.
bool CargarLugarEntrega(qint32 idEmpLugEntrega, TRLugarEntrega &l)
{
    if (!DtModConectado())
        return false;
    LimpiarRegistroLugarEntrega(l);
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT *"), QStringLiteral("FROM Empresas_LugaresEntrega"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20),
            QStringLiteral("     AND(Id_EmpLugEntrega = :id);") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpLugEntrega);
    q->open();
    if (q->isEmpty())
        return false;
    l.IdEmpLugEntrega = qint32(EnteroCampo(*q, "Id_EmpLugEntrega"));
    l.IdEmpresa = qint32(EnteroCampo(*q, "Id_Empresa"));
    // Texts are cut to the record's lengths as they are read: a code of 12 characters keeps its
    // first 10. Keep each limit in step with any code that relies on the field's length.
    l.Codigo = TextoCampo(*q, "Codigo").left(10);
    l.Descripcion = TextoCampo(*q, "Descripcion").left(60);
    l.IdPais = quint16(EnteroCampo(*q, "Id_Pais"));
    l.Pais = TextoCampo(*q, "Pais").left(60);
    l.CodigoProvincia = quint8(EnteroCampo(*q, "CodigoProvincia"));
    l.Provincia = TextoCampo(*q, "Provincia").left(60);
    l.Localidad = TextoCampo(*q, "Localidad").left(60);
    l.CodPostal = TextoCampo(*q, "CodPostal").left(20);
    l.Direccion = TextoCampo(*q, "Direccion").left(60);
    l.CalleEntre1 = TextoCampo(*q, "CalleEntre1").left(60);
    l.CalleEntre2 = TextoCampo(*q, "CalleEntre2").left(60);
    l.Barrio = TextoCampo(*q, "Barrio").left(60);
    l.Manzana = TextoCampo(*q, "Manzana").left(60);
    l.Torre = TextoCampo(*q, "Torre").left(60);
    l.Piso = TextoCampo(*q, "Piso").left(60);
    l.UF = TextoCampo(*q, "UF").left(60);
    l.Expreso = TextoCampo(*q, "Expreso").left(80);
    l.Telefonos = TextoCampo(*q, "Telefonos").left(20);
    l.Horario = TextoCampo(*q, "Horario").left(40);
    l.Contacto = TextoCampo(*q, "Contacto").left(40);
    l.Id_Transporte = qint32(EnteroCampo(*q, "Id_Transporte"));
    l.Cod_Transporte = TextoCampo(*q, "Cod_Transporte").left(10);
    l.Id_Zona = qint32(EnteroCampo(*q, "Id_Zona"));
    // The coordinates are carried as decimal text, so an unset one is empty and not 0, which would
    // be a real position.
    l.Latitud = decimal(*q, "Latitud");
    l.Longuitud = decimal(*q, "Longuitud");
    l.Elevacion = decimal(*q, "Elevacion");
    l.Observaciones = TextoCampo(*q, "Observaciones").left(200);
    l.Estado = quint8(EnteroCampo(*q, "Estado"));
    return true;
}

// Company 0 or no connection returns with r untouched; after that r is reset, so a search without
// a match leaves defaults.
bool CargarPercRetEmpresa(qint32 idEmpresa, int idTipoTributo, int idProvincia, TREmpresaPercRet &r)
{
    if (idEmpresa == 0 || !DtModConectado())
        return false;
    r = TREmpresaPercRet();
    // Sorting by FPublicacion downwards with LIMIT 1 picks the latest publication: of rows
    // published in March and April, April's is read. FDesde and FHasta take no part in the choice,
    // so the caller must check whether the registration covers its date.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM Empresas_PercRet"),
        QStringLiteral("WHERE (Id_Empresa = :emp)"),
        QStringLiteral("      AND(Id_TipoTributo = :trib)AND(Id_Provincia = :prov)"),
        QStringLiteral("      AND") + ArmaFiltroSistema(0x60),
        QStringLiteral("ORDER BY FPublicacion DESC LIMIT 1") });
    q->paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
    q->paramByName(QStringLiteral("trib")).setAsInteger(idTipoTributo);
    q->paramByName(QStringLiteral("prov")).setAsInteger(idProvincia);
    q->open();
    if (q->isEmpty())
        return false;
    r.Id_EmpresaPercRet = qint32(EnteroCampo(*q, "Id_EmpresaPercRet"));
    r.Id_Entidad = EnteroCampo(*q, "Id_Entidad");
    r.Id_Sucursal = qint32(EnteroCampo(*q, "Id_Sucursal"));
    r.FechaAlta = FechaCampo(*q, "FechaAlta");
    r.Id_Empresa = qint32(EnteroCampo(*q, "Id_Empresa"));
    r.CUIT = TextoCampo(*q, "CUIT").left(20);
    r.Id_TipoTributo = quint16(EnteroCampo(*q, "Id_TipoTributo"));
    r.Id_Provincia = quint16(EnteroCampo(*q, "Id_Provincia"));
    r.FPublicacion = FechaCampo(*q, "FPublicacion");
    r.FDesde = FechaCampo(*q, "FDesde");
    r.FHasta = FechaCampo(*q, "FHasta");
    r.ClaseARBA = TextoCampo(*q, "ClaseARBA").left(1);
    r.Alta_BajaARBA = TextoCampo(*q, "Alta_BajaARBA").left(1);
    r.CambioUltPerARBA = TextoCampo(*q, "CambioUltPerARBA").left(1);
    r.Percepcion = ImporteCampo(q->fieldByName(QStringLiteral("Percepcion")));
    r.Retencion = ImporteCampo(q->fieldByName(QStringLiteral("Retencion")));
    r.GrupoPercepcionARBA = quint16(EnteroCampo(*q, "GrupoPercepcionARBA"));
    r.GrupoRetencionARBA = quint16(EnteroCampo(*q, "GrupoRetencionARBA"));
    r.ModoSincro = EnteroCampo(*q, "ModoSincro") != 0;
    r.Usuario = TextoCampo(*q, "Usuario").left(20);
    r.Estado = quint8(EnteroCampo(*q, "Estado"));
    return true;
}

// ---- One value by id ---------------------------------------------------------------------

namespace {

// The first column of the first row (an invalid value when none).
QVariant unValor(const QStringList &sql, const QVariantMap &params = {})
{
    if (!DtModConectado())
        return {};
    auto q = ConsultaDtMod(sql);
    // Each key of the map must equal a placeholder name in the SQL, without the colon.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->paramByName(it.key()).setValue(it.value());
    q->open();
    // A NULL is reported like a missing row. The invalid QVariant then converts to 0 or an empty
    // text, which is what the getters below rely on for their defaults.
    if (q->isEmpty() || q->field(0).isNull())
        return {};
    // Decimal columns leave as the text from asDecimal(), the same form decimal() uses; other
    // kinds keep their native value.
    return q->field(0).kind() == platform::FieldKind::Decimal ? QVariant(q->field(0).asDecimal())
                                                              : q->field(0).value();
}

// Reads one SQL expression from the company's row in the table now in force. The expression is
// pasted into the statement, so pass only fixed text written in the code, never user input; the id
// is bound. Id 0 means "no company" and skips the query.
QVariant columnaEmpresa(const QString &expresion, qint64 id)
{
    if (id == 0)
        return {};
    return unValor({ QStringLiteral("SELECT ") + expresion + QStringLiteral(" AS Result"),
                       QStringLiteral("FROM ") + TablaEmpresas(),
                       QStringLiteral("WHERE (Id_Empresa = :id)"), QStringLiteral("LIMIT 1") },
        { { QStringLiteral("id"), id } });
}

} // namespace

bool EmpresaTieneCtaCte(qint64 idEmpresa)
{
    return columnaEmpresa(QStringLiteral("CuentaCC"), idEmpresa).toLongLong() != 0;
}

bool EmpresaTieneMensajes(qint64 idEmpresa)
{
    // COUNT gives a row even when nothing matches, so a company without messages yields 0 and the
    // answer is false.
    return unValor({ QStringLiteral("SELECT COUNT(Id_Empresa_Mensaje) AS Result"),
                       QStringLiteral("FROM Empresas_Mensajes"),
                       QStringLiteral("WHERE (Id_Empresa = :id)"),
                       QStringLiteral("      AND ") + ArmaFiltroSistema(0x20) },
               { { QStringLiteral("id"), idEmpresa } })
               .toLongLong()
        > 0;
}

QChar GetDivisaEmpresaXId(qint64 idEmpresa)
{
    // A batch (a pack of instalments) posts many vouchers of one company.
    return MemoConsulta(QStringLiteral("GetDivisaEmpresaXId|%1").arg(idEmpresa), [&] {
        // The memo key above carries the id, so companies do not share an answer. A missing
        // company, a NULL and an empty text all end up as 'P'.
        const QString d = columnaEmpresa(QStringLiteral("Divisa"), idEmpresa).toString();
        return d.isEmpty() ? QChar(QLatin1Char('P')) : d.at(0);
    });
}

QString GetCodigoEmpresa(qint64 idEmpresa)
{
    return columnaEmpresa(QStringLiteral("Codigo"), idEmpresa).toString();
}

QString GetNombreEmpresa(qint64 idEmpresa)
{
    return columnaEmpresa(QStringLiteral("Nombre"), idEmpresa).toString();
}

QString GetCodigoNombreEmpresa(qint64 idEmpresa)
{
    // CONCAT gives NULL when either part is NULL, so a company lacking a code or a name returns an
    // empty text. Code "C01" and name "Norte" give "C01-Norte", without the spaces that
    // ArmarCodNomEmpresa puts around the dash.
    return columnaEmpresa(QStringLiteral("CONCAT(Codigo, '-', Nombre)"), idEmpresa).toString();
}

QString GetEmailEmpresa(qint64 idEmpresa)
{
    return columnaEmpresa(QStringLiteral("Email"), idEmpresa).toString();
}

QString GetCUITEmpresa(qint64 idEmpresa)
{
    return columnaEmpresa(QStringLiteral("CUIT"), idEmpresa).toString();
}

QString GetComisionCobradorEmpresa(qint64 idEmpresa)
{
    const QString v = columnaEmpresa(QStringLiteral("ComisionCobrador"), idEmpresa).toString();
    // Callers get "0" rather than an empty text, so the result can be read as a number even when
    // no commission is stored.
    return v.isEmpty() ? QStringLiteral("0") : v;
}

bool VerificarEmpresaBloqueada(qint64 idEmpresa, bool mostrar)
{
    if (idEmpresa == 0)
        return false;
    // Reads "Empresas" by its fixed name, so a TTablaEmpresasTemporal in force does not affect
    // this check. The state is compared as trimmed text, and a company that does not exist counts
    // as not blocked.
    const bool bloqueada
        = unValor({ QStringLiteral("SELECT CAST(Estado AS CHAR(80))AS RESULT"),
                      QStringLiteral("FROM Empresas"), QStringLiteral("WHERE (Id_Empresa = :id)") },
              { { QStringLiteral("id"), idEmpresa } })
              .toString()
              .trimmed()
        == QLatin1String("45");
    // The flag controls only the message; the result is the same with or without it.
    if (bloqueada && mostrar)
        MsjInformacion(
            QStringLiteral("Empresa bloqueada para realizar cualquier tipo de Operación"));
    return bloqueada;
}

// Works like VerificarEmpresaBloqueada but looks for state 47. Both read the same column, so a
// company cannot be blocked and supervised at once.
bool EsEmpresaSupervisada(qint64 idEmpresa)
{
    if (idEmpresa == 0)
        return false;
    return unValor(
               { QStringLiteral("SELECT CAST(Estado AS CHAR(80))AS RESULT"),
                   QStringLiteral("FROM Empresas"), QStringLiteral("WHERE (Id_Empresa = :id)") },
               { { QStringLiteral("id"), idEmpresa } })
               .toString()
               .trimmed()
        == QLatin1String("47");
}

// No state filter is applied, so the name is found for any zone row that still exists, whatever
// its state.
QString GetNombreZona(qint64 idZona)
{
    return unValor({ QStringLiteral("SELECT Descripcion AS Result"), QStringLiteral("FROM Zonas"),
                       QStringLiteral("WHERE (Id_Zona = :id)"), QStringLiteral("LIMIT 1") },
        { { QStringLiteral("id"), idZona } })
        .toString();
}

QString GetCodigoZona(qint64 idZona)
{
    return unValor({ QStringLiteral("SELECT Codigo AS Result"), QStringLiteral("FROM Zonas"),
                       QStringLiteral("WHERE (Id_Zona = :id)"), QStringLiteral("LIMIT 1") },
        { { QStringLiteral("id"), idZona } })
        .toString()
        .trimmed();
}

QString GetNombreCategoriaEmpresa(quint16 idCategoria)
{
    return unValor(
        { QStringLiteral("SELECT Categoria AS Result"), QStringLiteral("FROM Empresas_Categorias"),
            QStringLiteral("WHERE (Id_Categoria = :id)"), QStringLiteral("LIMIT 1") },
        { { QStringLiteral("id"), int(idCategoria) } })
        .toString();
}

namespace {

QString nombreClase(const SetOfClasesEmpresas &clases, const char *columna)
{
    if (clases.vacio())
        return QStringLiteral("Todas");
    // The lowest code decides which name is shown. "*" is 42 and "A" is 65, so a set holding both
    // is looked up as "*".
    const char letra = char(PrimerElementoConjuntoDef(clases, 0));
    // The column name is pasted into the SQL; both callers pass a literal, and new ones must do
    // the same. The class letter and the entity are bound, and a letter without a row in this
    // entity gives an empty text.
    return unValor(
        { QStringLiteral("SELECT ") + QLatin1String(columna) + QStringLiteral(" AS Result"),
            QStringLiteral("FROM Empresas_Clases"),
            QStringLiteral("WHERE (Tipo = :tipo)AND(Id_Entidad = :entidad);") },
        { { QStringLiteral("tipo"), QString(QChar::fromLatin1(letra)) },
            { QStringLiteral("entidad"), GetIdEntidad() } })
        .toString();
}

} // namespace

QString GetNombreClaseEmpresa(const SetOfClasesEmpresas &clases)
{
    return nombreClase(clases, "Nombre");
}

QString GetNombrePluralClaseEmpresa(const SetOfClasesEmpresas &clases)
{
    return nombreClase(clases, "NombrePlural");
}

QString ArmarCodNomEmpresa(const TREmpresa &e)
{
    return e.Codigo + QStringLiteral(" - ") + e.Nombre;
}

// Makes two queries per call, one for the table's column list and one for the value. An unknown
// column gives an empty text, the same as a NULL or a missing row, so the caller cannot tell these
// apart.
QString GetCampoEmpresaAux(qint64 idEmpresa, const QString &columna)
{
    if (idEmpresa == 0 || columna.isEmpty() || !DtModConectado())
        return {};
    // The column name goes into the SQL text: only the table's own names are taken.
    auto cols
        = ConsultaDtMod({ QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS"),
            QStringLiteral("WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'EmpresasAux'") });
    cols->open();
    QString nombre;
    for (cols->first(); !cols->eof(); cols->next()) {
        // Case is ignored in the match, but the name kept is the schema's own spelling, so the
        // caller's text never reaches the second statement.
        if (cols->field(0).asString().compare(columna, Qt::CaseInsensitive) == 0)
            nombre = cols->field(0).asString();
    }
    if (nombre.isEmpty())
        return {};
    return unValor(
        { QStringLiteral("SELECT `") + nombre + QStringLiteral("` AS Result"),
            QStringLiteral("FROM EmpresasAux"), QStringLiteral("WHERE (Id_Emp = :id);") },
        { { QStringLiteral("id"), idEmpresa } })
        .toString();
}

bool GetFechaHastaExencionEmpresa(qint64 idEmpresa, qint64 idAgentePercRet, TDateTime &fecha)
{
    // Set before any test, so each false return leaves the date at 0 and not at the caller's
    // earlier value.
    fecha = 0;
    if (idEmpresa == 0 || idAgentePercRet == 0 || !DtModConectado())
        return false;
    // The newest exemption is the one with the highest id, not the one that ends last: if id 7
    // runs to December and id 9 to June, June is returned.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_EmpExImp, FechaHasta"),
        QStringLiteral("FROM Empresas_ExencionesImp"), QStringLiteral("WHERE (Id_Empresa = :emp)"),
        QStringLiteral("      AND(Id_AgentePercRet = :agente)"),
        QStringLiteral("      AND ") + ArmaFiltroSistema(0x20),
        QStringLiteral("ORDER BY Id_EmpExImp DESC LIMIT 1;") });
    q->paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
    q->paramByName(QStringLiteral("agente")).setAsInteger(idAgentePercRet);
    q->open();
    if (q->isEmpty())
        return false;
    fecha = FechaCampo(*q, "FechaHasta");
    // True says only that an exemption row exists; its date may already have passed, which is for
    // the caller to compare.
    return true;
}
