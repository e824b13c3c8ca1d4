/*
 * Turns the schema scripts built into the program into statements run against a server. The
 * constructors only note which scripts exist and in which order; TextoDe loads a built-in text on
 * first use, expands its includes and keeps the result, so later calls are cheap. The Crear
 * methods check the names and hand a family to EjecutarFamilia, which passes each chosen script to
 * EjecutarScript. That one puts a USE line in front, marks the script consumed and runs it.
 * Failures go through Fallar, which leaves the user's message in m_ultimoMensaje.
 */
#include "session/catalogoscripts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

const QString TCatalogoScripts::PrefijoKzTables = QStringLiteral("MySctCrearTablaKzTables_");
const QString TCatalogoScripts::PrefijoSistema = QStringLiteral("MySctCrearTablaSisTvq_");
const QString TCatalogoScripts::PrefijoDatos = QStringLiteral("MySctCrearTabla_");
const QString TCatalogoScripts::EsquemaKzTables = QStringLiteral("KzTables");
const QString TCatalogoScripts::TodasLasTablas = QStringLiteral("Todas");

namespace {

const QString kCatalogo = QStringLiteral(":/schema/catalogo.txt");

// A null text when the resource is missing.
QString LeerRecurso(const QString &ruta)
{
    // Null is kept for "cannot be opened": an empty file comes back as a non-null empty text, and
    // callers test isNull() to tell the two apart.
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(f.readAll());
    return texto.isNull() ? QStringLiteral("") : texto;
}

// Names that come from the server are quoted as identifiers, never pasted bare.
QString IdentificadorSQL(const QString &nombre)
{
    // Doubling the inner backticks keeps them from ending the identifier early: a`b becomes
    // `a``b`.
    QString s = nombre;
    s.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + s + QLatin1Char('`');
}

const QString kCarpetaEsquema = QStringLiteral(":/schema/");
// Deep enough for a script that includes a file that includes another; a loop ends here too.
constexpr int kProfundidadInclusiones = 4;

// Relative, inside the schema folder: no absolute path, no drive, no "..", no backslash.
bool EsRutaInclusionValida(const QString &ruta)
{
    // Each segment must begin with a letter, digit or "_", which rules out "/x", "../x" and ".x",
    // while "triggers/TrgAfterInsertStock.sql" passes. The pattern alone would still let "a..sql"
    // through, hence the second test.
    static const QRegularExpression kRuta(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*(/[A-Za-z0-9_][A-Za-z0-9_.-]*)*$"));
    return kRuta.match(ruta).hasMatch() && !ruta.contains(QLatin1String(".."));
}

// Whether the text holds the include keyword in any case, as every include line does; a search
// for its "#" first, which is much quicker than a search without regard to case.
bool NombraInclusion(QStringView texto)
{
    const QLatin1StringView clave("#incluir");
    // Goes on to the next "#" after a miss, so a "#" earlier in the text does not hide a later
    // include.
    for (qsizetype i = texto.indexOf(u'#'); i >= 0; i = texto.indexOf(u'#', i + 1))
        if (texto.sliced(i).startsWith(clave, Qt::CaseInsensitive))
            return true;
    return false;
}

// Replaces include lines by recursion, each included file being expanded before it is put in.
// Salida is set only on success and error only on failure. The given text has depth 0 and each
// file below it one more, so files may nest four deep; an include found at depth 4 is refused,
// which is also how a file that includes itself ends.
bool Expandir(const QString &texto, int profundidad, QString &salida, QString &error)
{
    // The path is optional in the pattern on purpose: a bare "-- #incluir" matches with an empty
    // path and is refused below, where otherwise it would pass as an ordinary comment and the text
    // would be missing unnoticed.
    static const QRegularExpression kLinea(
        QStringLiteral("^[ \\t]*--[ \\t]+#incluir(?:[ \\t]+(.*))?$"),
        QRegularExpression::CaseInsensitiveOption);
    // Most scripts include nothing and come back whole, without a pattern run on each of their
    // lines: the log-in reads them all to know their version.
    if (!NombraInclusion(texto)) {
        salida = texto.isNull() ? QStringLiteral("") : texto;
        return true;
    }
    QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString &linea : lineas) {
        if (!NombraInclusion(linea))
            continue;
        // The pattern ends at the end of the line, so the CR of a file with CRLF endings is taken
        // off a copy; lines that are not includes keep theirs.
        QString sinCR = linea;
        if (sinCR.endsWith(QLatin1Char('\r')))
            sinCR.chop(1);
        const QRegularExpressionMatch m = kLinea.match(sinCR);
        // The keyword outside a "-- " comment, say inside a string literal, is plain script text
        // and stays as it is.
        if (!m.hasMatch())
            continue;
        const QString ruta = m.captured(1).trimmed();
        if (!EsRutaInclusionValida(ruta)) {
            error = QStringLiteral("Inclusión no válida \"%1\": solo se admiten archivos de la "
                                   "carpeta de scripts del programa.")
                        .arg(ruta);
            return false;
        }
        if (profundidad >= kProfundidadInclusiones) {
            error = QStringLiteral("Demasiadas inclusiones anidadas en \"%1\".").arg(ruta);
            return false;
        }
        const QString incluido = LeerRecurso(kCarpetaEsquema + ruta);
        if (incluido.isNull()) {
            error = QStringLiteral("El programa no trae el archivo incluido \"%1\".").arg(ruta);
            return false;
        }
        QString expandido;
        if (!Expandir(incluido, profundidad + 1, expandido, error))
            return false;
        // The join below puts a newline after this piece again: with "X\n" included between A and
        // B the result is "A\nX\nB", without an extra blank line.
        if (expandido.endsWith(QLatin1Char('\n')))
            expandido.chop(1);
        linea = expandido;
    }
    salida = lineas.join(QLatin1Char('\n'));
    // Null means failure to the callers of ExpandirInclusiones, so an empty result must not be
    // null.
    if (salida.isNull())
        salida = QStringLiteral("");
    return true;
}

QString MensajeNombreInvalido(const QString &base)
{
    return QStringLiteral("El nombre de base de datos \"%1\" no es válido: solo admite letras "
                          "minúsculas, dígitos y \"_\".")
        .arg(base);
}

} // namespace

// Reads the catalogue only, not the scripts. A line such as "datos/MySctCrearTabla_Stock" gives
// the name "MySctCrearTabla_Stock" and the resource ":/schema/datos/MySctCrearTabla_Stock.sql".
// Blank lines and those starting with "#" are passed over, and a missing catalogue gives no
// scripts. The order of the lines is the order of execution.
TCatalogoScripts::TCatalogoScripts()
{
    const QStringList lineas = LeerRecurso(kCatalogo).split(QLatin1Char('\n'));
    for (const QString &bruta : lineas) {
        const QString linea = bruta.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        TScript s;
        s.nombre = linea.section(QLatin1Char('/'), -1);
        s.recurso = QStringLiteral(":/schema/") + linea + QStringLiteral(".sql");
        m_scripts << s;
    }
}

// Texts given here count as read, so TextoDe does not look for a resource. A refused include
// leaves the text null but faltante false, with the reason in errorInclusion, so EjecutarScript
// can tell it from a script that is not there.
TCatalogoScripts::TCatalogoScripts(const QList<QPair<QString, QString>> &scripts)
{
    for (const auto &[nombre, texto] : scripts) {
        TScript s;
        s.nombre = nombre;
        s.texto = texto;
        s.leido = true;
        s.faltante = texto.isNull();
        if (!s.faltante)
            s.texto = ExpandirInclusiones(texto, &s.errorInclusion);
        m_scripts << s;
    }
}

// The prefixes part right after "MySctCrearTabla" ("K", "S" or "_"), so a name fits one at most
// and the order of the tests does not matter.
TFamiliaScript TCatalogoScripts::FamiliaScript(const QString &nombre)
{
    if (nombre.startsWith(PrefijoKzTables, Qt::CaseInsensitive))
        return TFamiliaScript::KzTables;
    if (nombre.startsWith(PrefijoSistema, Qt::CaseInsensitive))
        return TFamiliaScript::Sistema;
    if (nombre.startsWith(PrefijoDatos, Qt::CaseInsensitive))
        return TFamiliaScript::Datos;
    return TFamiliaScript::Desconocida;
}

// Cuts by length, since the prefix may be written in another letter case. A name of no known
// family comes back whole.
QString TCatalogoScripts::NombreSinPrefijo(const QString &nombre)
{
    switch (FamiliaScript(nombre)) {
    case TFamiliaScript::KzTables:
        return nombre.mid(PrefijoKzTables.size());
    case TFamiliaScript::Sistema:
        return nombre.mid(PrefijoSistema.size());
    case TFamiliaScript::Datos:
        return nombre.mid(PrefijoDatos.size());
    case TFamiliaScript::Desconocida:
        break;
    }
    return nombre;
}

// A null input gives an empty, non-null text, not a failure. Whoever must notice a missing file
// has to test for null before calling, as TextoDe and LeerArchivoEsquema do.
QString TCatalogoScripts::ExpandirInclusiones(const QString &texto, QString *error)
{
    QString salida;
    QString motivo;
    if (Expandir(texto, 0, salida, motivo))
        return salida;
    if (error)
        *error = motivo;
    return {};
}

QString TCatalogoScripts::LeerArchivoEsquema(const QString &ruta, QString *error)
{
    // The same rule as for include paths, so this call cannot reach outside the schema folder
    // either.
    if (!EsRutaInclusionValida(ruta)) {
        if (error)
            *error = QStringLiteral("Ruta de script no válida: \"%1\".").arg(ruta);
        return {};
    }
    const QString texto = LeerRecurso(kCarpetaEsquema + ruta);
    if (texto.isNull()) {
        if (error)
            *error = QStringLiteral("El programa no trae el archivo \"%1\".").arg(ruta);
        return {};
    }
    return ExpandirInclusiones(texto, error);
}

bool TCatalogoScripts::EsNombreBaseValido(const QString &base)
{
    // 64 characters is MySQL's limit for a database name.
    if (base.isEmpty() || base.size() > 64)
        return false;
    for (const QChar c : base) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

// "KzTables" has capitals and would fail EsNombreBaseValido, so the shared schema is asked for
// with an empty base. Other names need no escaping here, because the check has already ruled out
// backticks.
QString TCatalogoScripts::LineaUse(TFamiliaScript familia, const QString &base)
{
    if (familia == TFamiliaScript::KzTables && base.isEmpty())
        return QStringLiteral("USE KzTables;");
    if (familia == TFamiliaScript::Desconocida || !EsNombreBaseValido(base))
        return {};
    return QStringLiteral("USE `%1`;").arg(base);
}

QStringList TCatalogoScripts::Nombres() const
{
    QStringList out;
    for (const TScript &s : m_scripts)
        out << s.nombre;
    return out;
}

QStringList TCatalogoScripts::Nombres(TFamiliaScript familia) const
{
    QStringList out;
    for (const TScript &s : m_scripts)
        if (FamiliaScript(s.nombre) == familia)
            out << s.nombre;
    return out;
}

// Gives the first match in any letter case, or -1; with duplicate names the later ones are never
// reached by name.
int TCatalogoScripts::Indice(const QString &nombre) const
{
    for (int i = 0; i < m_scripts.size(); ++i)
        if (m_scripts[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TCatalogoScripts::Contiene(const QString &nombre) const
{
    return Indice(nombre) >= 0;
}

// Const for the callers, yet it fills the mutable m_scripts on first use. Accepts the -1 of Indice
// and answers null. Faltante and errorInclusion mean something for a built-in script only after
// this call.
QString TCatalogoScripts::TextoDe(int indice) const
{
    if (indice < 0)
        return {};
    TScript &s = m_scripts[indice];
    if (s.consumido)
        return {};
    if (!s.leido) {
        s.texto = LeerRecurso(s.recurso);
        s.faltante = s.texto.isNull();
        if (!s.faltante)
            s.texto = ExpandirInclusiones(s.texto, &s.errorInclusion);
        s.leido = true;
    }
    return s.texto;
}

QString TCatalogoScripts::Texto(const QString &nombre) const
{
    return TextoDe(Indice(nombre));
}

QString TCatalogoScripts::TextoConUse(const QString &nombre, const QString &base) const
{
    const QString texto = Texto(nombre);
    const QString use = LineaUse(FamiliaScript(nombre), base);
    if (texto.trimmed().isEmpty() || use.isEmpty())
        return {};
    return use + QLatin1Char('\n') + texto;
}

// Leido stays true so that the resource is not loaded again. Shared schema scripts are left alone
// because the same catalogue may build those tables under several schema names. ErrorInclusion is
// not cleared, so a script refused for its include goes on failing with the same reason.
void TCatalogoScripts::Limpiar(const QString &nombre)
{
    const int i = Indice(nombre);
    if (i < 0 || FamiliaScript(nombre) == TFamiliaScript::KzTables)
        return;
    m_scripts[i].texto.clear();
    m_scripts[i].leido = true;
    m_scripts[i].consumido = true;
}

// Returns false so that callers can set the message and leave in one statement.
bool TCatalogoScripts::Fallar(const QString &mensaje)
{
    m_ultimoMensaje = mensaje;
    return false;
}

void TCatalogoScripts::Avanzar(const QString &texto) const
{
    if (m_alAvanzar)
        m_alAvanzar(texto);
}

// Checks the name and base first; those failures leave the script unconsumed. After that the text
// is loaded, consumed and run, and the connection's database is put back.
bool TCatalogoScripts::EjecutarScript(
    const QSqlDatabase &db, const QString &nombre, const QString &base)
{
    m_ultimoScript.clear();
    m_ultimoError = {};
    m_ultimoMensaje.clear();

    const int i = Indice(nombre);
    const TFamiliaScript familia = FamiliaScript(nombre);
    if (i < 0 || familia == TFamiliaScript::Desconocida)
        return Fallar(QStringLiteral("No existe el script %1.").arg(nombre));
    if (familia != TFamiliaScript::KzTables && base.isEmpty())
        return Fallar(QStringLiteral("Debe Especificar un Nombre de Database."));
    const QString use = LineaUse(familia, base);
    if (use.isEmpty())
        return Fallar(MensajeNombreInvalido(base));

    // A copy taken before Limpiar clears the stored text. The load must also come before the two
    // tests below, which read the flags it sets.
    const QString texto = TextoDe(i);
    if (m_scripts[i].faltante) {
        m_ultimoScript = m_scripts[i].nombre;
        return Fallar(QStringLiteral("El programa no trae el script %1.").arg(m_ultimoScript));
    }
    if (!m_scripts[i].errorInclusion.isEmpty()) {
        m_ultimoScript = m_scripts[i].nombre;
        const QString motivo = m_scripts[i].errorInclusion;
        Limpiar(nombre);
        return Fallar(QStringLiteral("Error en el script %1: %2").arg(m_ultimoScript, motivo));
    }
    // Consumed before it runs, so a script that fails halfway is not run again by this catalogue.
    Limpiar(nombre);
    if (texto.trimmed().isEmpty())
        return true;

    // The USE line moves the connection; whoever shares it expects its own database back.
    QString anterior;
    {
        // DATABASE() is NULL when none is selected; anterior then stays empty and nothing is
        // restored. The block ends the query before the runner takes the connection.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT DATABASE()")) && q.next())
            anterior = q.value(0).toString();
    }
    platform::ScriptRunner runner(db);
    const bool ok = runner.run(use + QLatin1Char('\n') + texto);
    // Counts scripts sent to the server, including those that fail.
    ++m_ejecutados;
    // Done before the result is looked at, so a failed script gives the database back too.
    if (!anterior.isEmpty()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("USE ") + IdentificadorSQL(anterior));
    }
    if (!ok) {
        m_ultimoScript = m_scripts[i].nombre;
        m_ultimoError = runner.lastError();
        return Fallar(
            QStringLiteral("Error en el script %1: %2").arg(m_ultimoScript, m_ultimoError.message));
    }
    return true;
}

// An empty incluir takes the whole family. When no name passes the filter nothing runs and the
// result is true. Scripts run before a failure are not undone, and a second call on the same
// catalogue passes over consumed ones.
bool TCatalogoScripts::EjecutarFamilia(const QSqlDatabase &db, TFamiliaScript familia,
    const QString &base, const std::function<bool(const QString &)> &incluir)
{
    for (const QString &nombre : Nombres(familia)) {
        if (incluir && !incluir(nombre))
            continue;
        if (!EjecutarScript(db, nombre, base))
            return false;
    }
    return true;
}

bool TCatalogoScripts::CrearTablasKzTables(const QSqlDatabase &db, const QString &esquema)
{
    m_ultimoMensaje.clear();
    Avanzar(QStringLiteral("Creando KzTables"));
    if (!esquema.isEmpty() && !EsNombreBaseValido(esquema))
        return Fallar(MensajeNombreInvalido(esquema));
    // The real name is needed only for CREATE DATABASE. The family still gets esquema as it came,
    // because LineaUse takes the shared name only as an empty base.
    const QString nombre = esquema.isEmpty() ? EsquemaKzTables : esquema;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET latin1 "
                               "COLLATE latin1_spanish_ci")
                    .arg(IdentificadorSQL(nombre))))
        return Fallar(
            QStringLiteral("No se pudo crear %1: %2").arg(nombre, q.lastError().databaseText()));
    return EjecutarFamilia(db, TFamiliaScript::KzTables, esquema, {});
}

// Does not create the database: base must already exist for the USE line to work.
bool TCatalogoScripts::CrearTablasSistema(const QSqlDatabase &db, const QString &base)
{
    m_ultimoMensaje.clear();
    Avanzar(QStringLiteral("Creando Tablas SisTVQ"));
    if (base.isEmpty())
        return Fallar(QStringLiteral("Debe Especificar un Nombre de Database."));
    if (!EsNombreBaseValido(base))
        return Fallar(MensajeNombreInvalido(base));
    return EjecutarFamilia(db, TFamiliaScript::Sistema, base, {});
}

bool TCatalogoScripts::CrearTablasDatos(
    const QSqlDatabase &db, const QString &base, const QString &tabla)
{
    m_ultimoMensaje.clear();
    Avanzar(QStringLiteral("Creando Tabla :") + tabla);
    if (base.isEmpty())
        return Fallar(QStringLiteral("Debe Especificar un Nombre de Database."));
    if (!EsNombreBaseValido(base))
        return Fallar(MensajeNombreInvalido(base));
    // With tabla "stock" only "MySctCrearTabla_Stock" passes the filter; with "todas" every data
    // script does.
    const bool todas = tabla.compare(TodasLasTablas, Qt::CaseInsensitive) == 0;
    return EjecutarFamilia(db, TFamiliaScript::Datos, base, [&](const QString &nombre) {
        return todas || NombreSinPrefijo(nombre).compare(tabla, Qt::CaseInsensitive) == 0;
    });
}
