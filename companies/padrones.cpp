/*
 * Looks up companies' gross-income perception and retention rates in a published registry and
 * stores them in Empresas_PercRet. A single company goes through the web service and straight into
 * the table after a confirmation. The bulk run has two steps: BuscarEmpresasEnPadron reads a
 * remote registry database and fills the temporary table Empresas_Percret_TMP, and
 * GuardarPadronEmpresas later copies that table into the permanent one. Both steps must use the
 * same main connection, because a temporary table exists only there, and the same TPadronIB, whose
 * suffix names the class columns. Both paths store a company through reemplazarFilaPadron.
 */
#include "companies/padrones.h"

#include "companies/dtmodempresas.h"
#include "companies/padronesservice.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "platform/network.h"
#include "session/usuarios.h"

#include <QDate>
#include <vector>

const TPadronIB &PadronArba()
{
    // The values are matched to the fields of TPadronIB by position, so reordering that struct
    // means reordering both initialisers. The static is built on the first call, and the returned
    // reference stays valid until the program ends.
    static const TPadronIB p { QStringLiteral("ARBA"), 2, QStringLiteral("ArbaIB"),
        QStringLiteral("PadronArba"), true, QStringLiteral("ARBA"),
        QStringLiteral("Buscando Empresas en Padron ARBA "),
        QStringLiteral("Imposible conectar a servidor KzArba. Comuniquese con el Depto.Técnico."),
        QStringLiteral("Servidores KZArba no encontrados") };
    return p;
}

const TPadronIB &PadronAgip()
{
    // The false is HastaFinDeMes: a row of this registry is matched by its start date alone, while
    // the other one must also end on the last day of the month.
    static const TPadronIB p { QStringLiteral("AGIP"), 1, QStringLiteral("AgipIB"),
        QStringLiteral("PadronAgip"), false, QStringLiteral("Agip"),
        QStringLiteral("Buscando Empresas en Padron Agip "),
        QStringLiteral("Imposible conectar a servidor KzAgip. Comuniquese con el Depto.Técnico."),
        QStringLiteral("Servidores KZAgip no encontrados") };
    return p;
}

QString MsjPadronNoDisponible(TDateTime fecha, const QString &final)
{
    // The caller's ending carries its own full stop, since nothing is added after it.
    return QStringLiteral("El Padrón de ") + NombreMes(fecha) + QStringLiteral(" del ")
        + QString::number(FechaAQDate(fecha).year())
        + QStringLiteral(" no se encuentra disponible, comuníquese con su ") + final;
}

namespace detail {

std::optional<TImporte> TasaPadron(const QString &texto)
{
    // The range is checked on the value as published, before the cut.
    const auto v = TImporte::ParseRedondeando(texto.trimmed(), 9, TModoRedondeo::Truncar);
    // Checking before the cut matters at both ends: 100.005 would pass as 100.00 and -0.001 as
    // 0.00 if the two decimals were taken first.
    if (!v || v->EsNegativo() || *v > TImporte(100))
        return std::nullopt;
    // Truncates, so 2.349 becomes 2.34 and never 2.35.
    return v->Redondear(2, TModoRedondeo::Truncar);
}

} // namespace detail

namespace {

QString usuarioSesion()
{
    return UsuarioActual.Usuario.left(20);
}

// The new row of a company for the registry: its old rows of the registry marked 22 and the new
// one stored in one unit of work. Throws on a server error (the unit then rolls back).
struct TFilaPadron
{
    qint64 IdEntidad = 0;
    qint64 IdSucursal = 0;
    qint64 IdEmpresa = 0;
    QString CUIT;
    // A date of 0 stands for a NULL in the source row.
    TDateTime FPublicacion = 0, FDesde = 0, FHasta = 0;
    // Filled only by the bulk run; the single-company path leaves the three empty.
    QString Clase, AltaBaja, Cambio;
    TImporte Percepcion, Retencion; // 2 decimals
};

// The registry row's parameters, shared by the stored row and the work table's; the CUIT column
// is narrower in the work table.
void ligarFilaPadron(
    platform::Query &q, const TPadronIB &padron, const TFilaPadron &f, int largoCuit)
{
    // Both INSERT statements must therefore contain every parameter name used below. The tribute
    // and ModoSincro are literals in their SQL text, and the work table's two extra parameters,
    // codigo and nombre, are bound by its caller.
    auto p = [&q](const char *nombre) -> platform::Param & {
        return q.paramByName(QLatin1String(nombre));
    };
    EnteroParam(p("entidad"), f.IdEntidad);
    EnteroParam(p("sucursal"), f.IdSucursal);
    p("emp").setAsInteger(f.IdEmpresa);
    TextoParam(p("cuit"), f.CUIT, largoCuit);
    p("prov").setAsInteger(padron.Provincia);
    FechaParam(p("fpub"), f.FPublicacion);
    FechaParam(p("fdesde"), f.FDesde);
    FechaParam(p("fhasta"), f.FHasta);
    TextoParam(p("clase"), f.Clase, 1);
    TextoParam(p("altabaja"), f.AltaBaja, 1);
    TextoParam(p("cambio"), f.Cambio, 1);
    ImporteParam(p("perc"), f.Percepcion);
    ImporteParam(p("ret"), f.Retencion);
    TextoParam(p("usuario"), usuarioSesion(), 20);
}

// Retires the company's current rows for this province and inserts the new one, so that a reader
// never finds the company without a row or with two current ones because of a half-done change.
// Any error leaves as a DatabaseError before the commit, and callers must catch it.
void reemplazarFilaPadron(const TPadronIB &padron, const TFilaPadron &f)
{
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText());
    // Has to run before the INSERT: its WHERE goes by company, tribute and province, so afterwards
    // it would also match the row just added. Rows already in state 22 are left untouched.
    auto baja = ConsultaDtMod({ QStringLiteral("UPDATE Empresas_PercRet"),
        QStringLiteral(" SET Estado:= 22"),
        QStringLiteral("WHERE (Id_Empresa = :emp)AND(Id_TipoTributo = 2)AND(Id_Provincia = :prov)"),
        QStringLiteral("      AND(Estado <> 22);") });
    baja->paramByName(QStringLiteral("emp")).setAsInteger(f.IdEmpresa);
    baja->paramByName(QStringLiteral("prov")).setAsInteger(padron.Provincia);
    baja->execSql();
    // Estado is not in the column list, so the new row starts with the column's default.
    auto alta = ConsultaDtMod({ QStringLiteral("INSERT INTO Empresas_PercRet(Id_Entidad, "
                                               "Id_Sucursal, Id_Empresa, CUIT, Id_TipoTributo, "
                                               "Id_Provincia, FPublicacion, FDesde, FHasta, "
                                               "ClaseARBA, Alta_BajaARBA, CambioUltPerARBA, "
                                               "Percepcion, Retencion, ModoSincro, Usuario)VALUES"),
        QStringLiteral("(:entidad, :sucursal, :emp, :cuit, 2, :prov, :fpub, :fdesde, :fhasta, "
                       ":clase, :altabaja, :cambio, :perc, :ret, True, :usuario);") });
    ligarFilaPadron(*alta, padron, f, 50);
    alta->execSql();
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText());
}

} // namespace

// Runs every check and look-up before asking the user, and writes only after a yes, so each
// earlier return leaves the table unchanged. False covers a refusal as well as a failure; callers
// cannot tell them apart by the result.
bool ActualizarPadronEmpresa(const TPadronIB &padron, qint32 idEmpresa, TDateTime fechaPadron)
{
    TREmpresa e;
    if (!CargarEmpresa(EmpOrdXId, idEmpresa, e))
        return false;
    if (!ValidarCUIT(e.CUIT, false)) {
        MsjError(QStringLiteral("El CUIT de la empresa es incorrecto."));
        return false;
    }
    TPadronesService servicio;
    const auto publicado = servicio.VerificaPadron(fechaPadron, padron.Organismo);
    // An empty optional means the service gave no answer and its own error is shown; a contained
    // false means it answered that the month is not published.
    if (!publicado) {
        MsjError(servicio.UltimoError());
        return false;
    }
    if (!*publicado) {
        MsjError(MsjPadronNoDisponible(fechaPadron, QStringLiteral("Administrador de Sistema.")));
        return false;
    }
    const QString digitos = SoloNumeros(e.CUIT);
    // The month served only for the published check above. This look-up takes no date and works on
    // the registry the service holds as active.
    const auto r = servicio.BuscarEnPadronActivo(padron.Organismo, digitos);
    if (!r) {
        MsjError(servicio.UltimoError());
        return false;
    }
    if (!r->Encontrado) {
        MsjInformacion(QStringLiteral("El CUIT ") + e.CUIT
            + QStringLiteral(" , no se encuentra en el padron actual."));
        return false;
    }
    if (!MsjConfirmacion(QStringLiteral("Seguro de actualizar los porcentajes de Perc./Ret.?")))
        return false;
    TFilaPadron f;
    f.IdEntidad = e.IdEntidad;
    f.IdSucursal = e.IdSucursal;
    f.IdEmpresa = e.IdEmpresa;
    f.CUIT = e.CUIT;
    f.FPublicacion = r->FPublicacion;
    f.FDesde = r->FDesde;
    f.FHasta = r->FHasta;
    // Cut to two decimals like the bulk rates, so both paths store the same figure for the same
    // published rate.
    f.Percepcion = r->Percepcion.Redondear(2, TModoRedondeo::Truncar);
    f.Retencion = r->Retencion.Redondear(2, TModoRedondeo::Truncar);
    try {
        reemplazarFilaPadron(padron, f);
    } catch (const platform::DatabaseError &err) {
        // A failed store is written to the log without a message box; the caller learns of it from
        // the false.
        RegistrarLog(
            QStringLiteral("Padrón ") + padron.Organismo + QStringLiteral(": ") + err.message());
        return false;
    }
    return true;
}

bool ActualizarPadronEmpresaArba(qint32 idEmpresa, TDateTime fecha)
{
    return ActualizarPadronEmpresa(PadronArba(), idEmpresa, fecha);
}

bool ActualizarPadronEmpresaAgip(qint32 idEmpresa, TDateTime fecha)
{
    return ActualizarPadronEmpresa(PadronAgip(), idEmpresa, fecha);
}

// ---- Registry databases ---------------------------------------------------------------------

std::array<TServidorPadron, 3> ServidoresPadron(const TPadronIB &padron)
{
    std::array<TServidorPadron, 3> r;
    // Default ports by record, used when the ini has no positive number: a missing or non-numeric
    // Puerto2 reads as 0 and becomes 7800.
    const int puertos[3] = { 8808, 7800, 3306 };
    const QString seccion = QStringLiteral("Padron ") + padron.Organismo;
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        // Keys are numbered from 1 while the array starts at 0, so record 0 reads Servidor1,
        // Puerto1 and so on. Without an ini file every key reads as empty, which leaves the
        // defaults and no server name, and ConectarServidorPadron skips such records.
        auto leer = [&](const char *clave) {
            return IniFileName.isEmpty() ? QString()
                                         : LeerIniTexto(seccion, QLatin1String(clave) + n);
        };
        TServidorPadron &s = r[size_t(i)];
        s.Servidor = leer("Servidor");
        const int puerto = leer("Puerto").toInt();
        s.Puerto = puerto > 0 ? puerto : puertos[i];
        s.Base = leer("Base");
        if (s.Base.isEmpty())
            s.Base = i == 0 ? QStringLiteral("Padrones") : padron.BaseDefecto;
        s.Usuario = leer("Usuario");
        if (s.Usuario.isEmpty())
            s.Usuario = i == 0 ? QStringLiteral("qmvuser") : QStringLiteral("kzuser");
        const QString clave = leer("Clave");
        // An empty entry stays an empty password and is not passed to the unscrambling.
        s.Clave = clave.isEmpty() ? QString() : DesencriptarTexto(clave);
    }
    return r;
}

bool ServidorAlcanzable(const QString &servidor, int puerto, int milisegundos)
{
    // An unset record is answered at once instead of spending the timeout on it.
    if (servidor.isEmpty() || puerto <= 0)
        return false;
    return platform::tcpReachable(servidor, puerto, milisegundos);
}

bool ConectarServidorPadron(const TPadronIB &padron, platform::Connection &c)
{
    // Closed first because the settings below are replaced for each attempt. When no record
    // answers, `c` keeps those of the last one tried.
    c.close();
    const auto servidores = ServidoresPadron(padron);
    auto probar = [&c](const TServidorPadron &s) {
        if (s.Servidor.isEmpty())
            return false;
        c.setServer(s.Servidor);
        c.setPort(s.Puerto);
        c.setDatabase(s.Base);
        c.setUsername(s.Usuario);
        c.setPassword(s.Clave);
        return c.open();
    };
    // The first record is opened directly, without the TCP probe that the other two must pass.
    if (probar(servidores[0]))
        return true;
    for (size_t i = 1; i < servidores.size(); ++i) {
        // The probe comes first so that a dead host costs at most the probe's timeout rather than
        // a full database connection attempt.
        if (ServidorAlcanzable(servidores[i].Servidor, servidores[i].Puerto)
            && probar(servidores[i]))
            return true;
    }
    RegistrarLog(padron.LogSinServidores);
    return false;
}

// ---- In bulk ----------------------------------------------------------------------------

namespace {

QString columnasClase(const TPadronIB &padron)
{
    // With the suffix ARBA this gives "ClaseARBA, Alta_BajaARBA, CambioUltPerARBA". The names must
    // match the aliases that crearTablaTrabajo gives its columns.
    const QString s = padron.SufijoClases;
    return QStringLiteral("Clase") + s + QStringLiteral(", Alta_Baja") + s
        + QStringLiteral(", CambioUltPer") + s;
}

// Rebuilds the work table empty. LIMIT 0 takes the column types from Empresas_PercRet without
// copying rows, and the CASTs only fix the widths of the text columns: 10, 120 and 30, the same
// limits used when binding. The column order is binding too, because the INSERT in
// BuscarEmpresasEnPadron names no columns; a column added or moved here must change there as well.
void crearTablaTrabajo(const TPadronIB &padron)
{
    const QString s = padron.SufijoClases;
    DtMod->MyConnection->execute(
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS Empresas_Percret_TMP;"));
    DtMod->MyConnection->execute(QStringLiteral(
        "CREATE TEMPORARY TABLE Empresas_Percret_TMP SELECT Id_Entidad, Id_Sucursal, Id_Empresa, "
        "CAST('0' AS CHAR(10))AS Codigo, CAST('0' AS CHAR(120))AS Nombre, "
        "CAST('0' AS CHAR(30))AS CUIT, Id_TipoTributo, Id_Provincia, FPublicacion, FDesde, FHasta, "
        "ClaseARBA AS Clase%1, Alta_BajaARBA AS Alta_Baja%1, CambioUltPerARBA AS CambioUltPer%1, "
        "Percepcion, Retencion, ModoSincro, Usuario FROM Empresas_PercRet LIMIT 0;")
                                     .arg(s));
}

struct TFilaTrabajo : TFilaPadron
{
    // Needed only in the work table; GuardarPadronEmpresas does not read them back.
    QString Codigo, Nombre;
};

// The registry's row of the CUIT for the month, when there is one.
std::optional<TFilaTrabajo> buscarCUITEnPadron(const TPadronIB &padron,
    platform::Connection &remota, const QString &cuit, TDateTime fechaPadron)
{
    const QString digitos = SoloNumerosDecimales(cuit);
    // Anything but 11 digits cannot match a registry row, so the remote query is spared.
    if (digitos.size() != 11)
        return std::nullopt;
    platform::Query q(&remota);
    QStringList sql { QStringLiteral(
                          "SELECT Publicacion, Desde, Hasta, Clase, Alta_Baja, CambioUltPer,"),
        // A FLOAT's shortest text: 2.3 stays 2.3 rather than 2.2999999.
        QStringLiteral(
            "       CAST(Percepcion AS CHAR(40))AS PercTxt, CAST(Retencion AS CHAR(40))AS RetTxt"),
        QStringLiteral("FROM ") + padron.Tabla, QStringLiteral("WHERE (CUIT  = :cuit)AND"),
        QStringLiteral("      (Desde = :desde)") };
    // Extends the WHERE clause, so it must come before LIMIT is appended. The parameter exists
    // only in this case, which is why its binding below repeats the condition.
    if (padron.HastaFinDeMes)
        sql.last() += QStringLiteral("AND(Hasta = :hasta)");
    sql << QStringLiteral("LIMIT 1");
    q.setSql(sql);
    q.paramByName(QStringLiteral("cuit")).setAsString(digitos);
    // For any day of March 2026 the row must start on 2026-03-01 and, with HastaFinDeMes, end on
    // 2026-03-31.
    q.paramByName(QStringLiteral("desde")).setAsDate(FechaAQDate(PrimerDiaDelMes(fechaPadron)));
    if (padron.HastaFinDeMes)
        q.paramByName(QStringLiteral("hasta")).setAsDate(FechaAQDate(UltimoDiaDelMes(fechaPadron)));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    TFilaTrabajo f;
    auto fechaCampo = [&q](const char *n) {
        const auto &c = q.fieldByName(QLatin1String(n));
        return c.isNull() ? TDateTime(0) : QDateAFecha(c.asDate());
    };
    f.FPublicacion = fechaCampo("Publicacion");
    f.FDesde = fechaCampo("Desde");
    f.FHasta = fechaCampo("Hasta");
    f.Clase = q.fieldByName(QStringLiteral("Clase")).asString().left(1);
    f.AltaBaja = q.fieldByName(QStringLiteral("Alta_Baja")).asString().left(1);
    f.Cambio = q.fieldByName(QStringLiteral("CambioUltPer")).asString().left(1);
    // Returning nothing for a bad rate makes the company count as not found, so a later
    // GuardarPadronEmpresas also retires the rows it had.
    const auto percepcion = detail::TasaPadron(q.fieldByName(QStringLiteral("PercTxt")).asString());
    const auto retencion = detail::TasaPadron(q.fieldByName(QStringLiteral("RetTxt")).asString());
    // A row with rates that are no rates is not trusted.
    if (!percepcion || !retencion)
        return std::nullopt;
    f.Percepcion = *percepcion;
    f.Retencion = *retencion;
    return f;
}

} // namespace

std::optional<TResultadoPadron> BuscarEmpresasEnPadron(const TPadronIB &padron,
    platform::Connection &remota, TDateTime fechaPadron, const TProgresoPadron &progreso)
{
    // The three kinds of result differ for the caller: nothing when the search could not be done,
    // Publicado false when the month is not out, and Cancelado when the user stopped it.
    // GuardarPadronEmpresas should follow only a result that is published and not cancelled.
    if (!DtModConectado())
        return std::nullopt;
    TPadronesService servicio;
    const auto publicado = servicio.VerificaPadron(fechaPadron, padron.Organismo);
    if (!publicado) {
        MsjError(servicio.UltimoError());
        return std::nullopt;
    }
    TResultadoPadron r;
    r.Publicado = *publicado;
    if (!r.Publicado) {
        MsjError(MsjPadronNoDisponible(fechaPadron, QStringLiteral("Administrador.")));
        // Returns before the work table is touched, so one left by an earlier search in this
        // connection is still there.
        return r;
    }
    try {
        auto empresas = ConsultaDtMod({ QStringLiteral("SELECT Id_Entidad, Id_Sucursal,"),
            QStringLiteral("       Id_Empresa, Codigo, Nombre, CUIT"),
            QStringLiteral("FROM Empresas"), QStringLiteral("WHERE ") + ArmaFiltroSistema(0x61) });
        empresas->open();
        // Matches are gathered in memory and the work table is rebuilt only once the loop is over.
        std::vector<TFilaTrabajo> filas;
        const int total = empresas->recordCount();
        int posicion = 0;
        for (empresas->first(); !empresas->eof(); empresas->next()) {
            // Asked before the company is looked up, so a cancel at position 5 of 20 means four
            // were processed.
            if (progreso && !progreso(++posicion, total)) {
                r.Cancelado = true;
                break;
            }
            const QString cuit = empresas->fieldByName(QStringLiteral("CUIT")).asString();
            if (!ValidarCUIT(cuit, false)) {
                // Such a company never reaches the work table, so saving the result marks its
                // current rows 22 like those of any company not found.
                ++r.CuitIncorrectos;
                continue;
            }
            auto f = buscarCUITEnPadron(padron, remota, cuit, fechaPadron);
            if (!f)
                continue;
            f->IdEntidad = empresas->fieldByName(QStringLiteral("Id_Entidad")).asInteger();
            f->IdSucursal = empresas->fieldByName(QStringLiteral("Id_Sucursal")).asInteger();
            f->IdEmpresa = empresas->fieldByName(QStringLiteral("Id_Empresa")).asInteger();
            f->Codigo = empresas->fieldByName(QStringLiteral("Codigo")).asString();
            f->Nombre = empresas->fieldByName(QStringLiteral("Nombre")).asString();
            f->CUIT = cuit;
            filas.push_back(*f);
        }
        // Done even after a cancel, so that the table ends up empty and holds neither the partial
        // matches nor those of an earlier search.
        crearTablaTrabajo(padron);
        if (r.Cancelado)
            return r;
        for (const TFilaTrabajo &f : filas) {
            auto ins = ConsultaDtMod({ QStringLiteral("INSERT INTO Empresas_Percret_TMP VALUES"),
                QStringLiteral(
                    "(:entidad, :sucursal, :emp, :codigo, :nombre, :cuit, 2, :prov, :fpub, "
                    ":fdesde, :fhasta, :clase, :altabaja, :cambio, :perc, :ret, True, "
                    ":usuario);") });
            // Binds the fields shared with the permanent row; the CUIT is limited to 30 characters
            // here against 50 there.
            ligarFilaPadron(*ins, padron, f, 30);
            TextoParam(ins->paramByName(QStringLiteral("codigo")), f.Codigo, 10);
            TextoParam(ins->paramByName(QStringLiteral("nombre")), f.Nombre, 120);
            ins->execSql();
        }
        // Set only after every insert succeeded; a cancelled run reports 0 even if it had matches.
        r.Encontradas = int(filas.size());
    } catch (const platform::DatabaseError &err) {
        // A registry database that cannot answer leaves no half result behind.
        try {
            // In a try of its own because the main connection may be the one that failed; a second
            // error is dropped so that the first is the one shown.
            DtMod->MyConnection->execute(
                QStringLiteral("DROP TEMPORARY TABLE IF EXISTS Empresas_Percret_TMP;"));
        } catch (const platform::DatabaseError &) { }
        MsjError(QStringLiteral("No se pudo consultar el padrón: ") + err.message());
        return std::nullopt;
    }
    return r;
}

// Copies the work table company by company, then retires the rows of everyone absent from it.
// Needs a completed search on this connection: with an empty work table the NOT IN of the last
// statement holds for every company, and all current rows of the entity for this province would be
// marked 22.
bool GuardarPadronEmpresas(const TPadronIB &padron)
{
    if (!DtModConectado())
        return false;
    // The rates are read as text because TasaPadron truncates: a 2.3 arriving as 2.2999999 would
    // be cut to 2.29.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Entidad, Id_Sucursal, Id_Empresa, CUIT,"),
        QStringLiteral("       FPublicacion, FDesde, FHasta, ") + columnasClase(padron) + u',',
        QStringLiteral(
            "       CAST(Percepcion AS CHAR(40))AS PercTxt, CAST(Retencion AS CHAR(40))AS RetTxt"),
        QStringLiteral("FROM Empresas_Percret_TMP") });
    try {
        q->open();
        const QString s = padron.SufijoClases;
        auto fechaCampo = [&q](const char *n) {
            const auto &c = q->fieldByName(QLatin1String(n));
            return c.isNull() ? TDateTime(0) : QDateAFecha(c.asDate());
        };
        for (q->first(); !q->eof(); q->next()) {
            TFilaPadron f;
            f.IdEntidad = q->fieldByName(QStringLiteral("Id_Entidad")).asInteger();
            f.IdSucursal = q->fieldByName(QStringLiteral("Id_Sucursal")).asInteger();
            f.IdEmpresa = q->fieldByName(QStringLiteral("Id_Empresa")).asInteger();
            f.CUIT = q->fieldByName(QStringLiteral("CUIT")).asString();
            f.FPublicacion = fechaCampo("FPublicacion");
            f.FDesde = fechaCampo("FDesde");
            f.FHasta = fechaCampo("FHasta");
            f.Clase = q->fieldByName(QStringLiteral("Clase") + s).asString();
            f.AltaBaja = q->fieldByName(QStringLiteral("Alta_Baja") + s).asString();
            f.Cambio = q->fieldByName(QStringLiteral("CambioUltPer") + s).asString();
            // The work table holds only rates the registry gave (a missing one reads as 0).
            f.Percepcion = detail::TasaPadron(q->fieldByName(QStringLiteral("PercTxt")).asString())
                               .value_or(TImporte());
            f.Retencion = detail::TasaPadron(q->fieldByName(QStringLiteral("RetTxt")).asString())
                              .value_or(TImporte());
            // Each call commits by itself, so an error at the third company leaves the first two
            // replaced and skips the final update. Running it again is possible while the work
            // table exists: the rows already stored are retired and inserted anew.
            reemplazarFilaPadron(padron, f);
        }
        // Every company of the entity not found this time keeps no current row of the registry.
        return EjecutarDtMod(
            { QStringLiteral("UPDATE Empresas_PercRet"), QStringLiteral(" SET Estado:= 22"),
                QStringLiteral(
                    "WHERE(Id_Entidad = :entidad)AND(Id_TipoTributo = 2)AND(Id_Provincia = :prov)"),
                QStringLiteral("     AND(Estado <> 22)"),
                QStringLiteral(
                    "     AND NOT Id_Empresa IN (SELECT Id_Empresa FROM Empresas_Percret_TMP);") },
            [&padron](platform::Query &u) {
                // Keeps the update to one entity; rows of other entities are absent from the work
                // table too and would otherwise be retired.
                u.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
                u.paramByName(QStringLiteral("prov")).setAsInteger(padron.Provincia);
            },
            QStringLiteral("No se pudieron actualizar los porcentajes de Perc./Ret."));
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudieron actualizar los porcentajes de Perc./Ret.: ")
            + e.message());
        return false;
    }
}
