#include "foundation/dtmodfiltro.h"

#include "foundation/dtmod.h"
#include "foundation/kzstring.h"

#include <QRegularExpression>

namespace {

std::function<qint64()> g_idVendedor;
std::function<int()> g_idPtoVta;
TFnFiltroUsuario g_filtroUsuario;

// The alias goes into the SQL text as it stands, so only a plain name is taken.
QString prefijoAlias(const QString &alias)
{
    if (alias.isEmpty())
        return {};
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*\\.?$"));
    if (!valido.match(alias).hasMatch())
        throw EKzError(QStringLiteral("El alias de tabla \"%1\" no es válido para el filtro del "
                                      "sistema.")
                           .arg(alias));
    return alias.endsWith(QLatin1Char('.')) ? alias : alias + QLatin1Char('.');
}

bool esBlanco(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

// Lines that carry SQL: comment lines and blank lines may be dropped by the clause readers.
QStringList lineasConCodigo(const QStringList &lineas)
{
    QStringList r;
    for (const QString &l : lineas) {
        const QString t = l.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1String("--")) || t.startsWith(QLatin1Char('#')))
            continue;
        r << l;
    }
    return r;
}

bool esLetraDePalabra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The text with quoted strings and comments blanked out (same length, line breaks kept), so that
// keywords, parentheses and semicolons are looked for in the code only.
QString mascaraCodigo(const QString &s)
{
    QString r = s;
    const qsizetype n = s.size();
    auto blanquear = [&](qsizetype desde, qsizetype hasta) {
        for (qsizetype k = desde; k < hasta && k < n; ++k)
            if (r[k] != u'\n')
                r[k] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        qsizetype fin = i + 1;
        if (c == u'\'' || c == u'"' || c == u'`') {
            while (fin < n && s[fin] != c) {
                if (s[fin] == u'\\' && c != u'`')
                    ++fin;
                ++fin;
            }
            ++fin;
        } else if (c == u'#'
            || (c == u'-' && i + 2 < n && s[i + 1] == u'-' && s[i + 2].isSpace())) {
            while (fin < n && s[fin] != u'\n')
                ++fin;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype cierre = s.indexOf(QLatin1String("*/"), i + 2);
            fin = cierre < 0 ? n : cierre + 2;
        } else {
            i = fin;
            continue;
        }
        blanquear(i, fin);
        i = fin;
    }
    return r;
}

// True when the code of a condition joins its terms with OR (or XOR, ||) outside any
// parentheses: an AND added after it would bind only to the last term. False as well when the
// parentheses do not balance, which is no plain condition to wrap.
bool tieneOrDeNivelSuperior(const QString &codigo)
{
    const qsizetype n = codigo.size();
    int nivel = 0;
    bool hayOr = false;
    for (qsizetype i = 0; i < n;) {
        const QChar c = codigo[i];
        if (esLetraDePalabra(c)) {
            qsizetype j = i;
            while (j < n && esLetraDePalabra(codigo[j]))
                ++j;
            const QString palabra = codigo.mid(i, j - i).toUpper();
            if (nivel == 0 && (palabra == QLatin1String("OR") || palabra == QLatin1String("XOR")))
                hayOr = true;
            i = j;
            continue;
        }
        if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            if (--nivel < 0)
                return false;
        } else if (c == u'|' && i + 1 < n && codigo[i + 1] == u'|') {
            hayOr = hayOr || nivel == 0;
            ++i;
        }
        ++i;
    }
    return hayOr && nivel == 0;
}

// Puts the conditions of the WHERE lines in parentheses when a top-level OR joins them.
void agruparWhere(QStringList &where)
{
    if (where.isEmpty())
        return;
    const QStringList codigo = mascaraCodigo(where.join(u'\n')).split(u'\n');
    static const QRegularExpression clave(
        QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = clave.match(codigo.first());
    if (!m.hasMatch())
        return;
    const qsizetype inicio = m.capturedEnd();
    if (!tieneOrDeNivelSuperior(codigo.join(u'\n').mid(inicio)))
        return;
    where.first().insert(inicio, QStringLiteral(" ("));
    // On a line of its own: a comment at the end of the last line must not swallow it.
    where << QStringLiteral(")");
}

// A statement ending in ";" keeps it, but the condition must go before it: the ";" is taken off
// the lines, and where it was is returned (line -1: there was none). More than one statement
// cannot take one filter and is refused.
struct PuntoYComa
{
    int linea = -1;
    qsizetype columna = -1;
    QString texto; // the line without it
};

PuntoYComa quitarPuntoYComaFinal(QStringList &sql)
{
    const QStringList codigo = mascaraCodigo(sql.join(u'\n')).split(u'\n');
    PuntoYComa p;
    bool codigoDespues = false;
    for (int i = 0; i < codigo.size(); ++i) {
        for (qsizetype j = 0; j < codigo[i].size(); ++j) {
            const QChar c = codigo[i][j];
            if (c == u';') {
                codigoDespues = codigoDespues || p.linea >= 0;
                p.linea = i;
                p.columna = j;
            } else if (p.linea >= 0 && !c.isSpace()) {
                codigoDespues = true;
            }
        }
    }
    if (codigoDespues)
        throw EKzError(QStringLiteral("No se pudo aplicar el filtro del sistema: el texto tiene "
                                      "más de una sentencia."));
    if (p.linea >= 0) {
        sql[p.linea].remove(p.columna, 1);
        p.texto = sql[p.linea];
    }
    return p;
}

// Hands the ";" back: in its place when its line is still the last one with code, otherwise
// after the condition line that now ends the statement.
void devolverPuntoYComa(QStringList &r, const PuntoYComa &p)
{
    if (p.linea < 0 || r.isEmpty())
        return;
    int ultima = int(r.size()) - 1;
    while (ultima > 0 && lineasConCodigo({ r[ultima] }).isEmpty())
        --ultima;
    if (r[ultima] == p.texto)
        r[ultima].insert(p.columna, u';');
    else
        r[ultima] += u';';
}

// The SQL lines with the condition spliced in; the input lines when there is no condition.
QStringList insertarFiltro(const QStringList &original, const QString &condicion)
{
    if (condicion.isEmpty())
        return original;
    QStringList sql = PartirLineas(original.join(QChar(13)));
    const PuntoYComa puntoYComa = quitarPuntoYComaFinal(sql);
    const QStringList seleccion = PartirLineas(ObtenerClausulaSelect(sql));
    const QStringList desde = PartirLineas(ObtenerClausulaFrom(sql));
    QStringList where = PartirLineas(ObtenerClausulaWhere(sql));
    const QStringList grupo = PartirLineas(ObtenerClausulaGroup(sql));
    const QStringList having = PartirLineas(ObtenerClausulaHaving(sql));
    const QStringList orden = PartirLineas(ObtenerClausulaOrder(sql));
    const QStringList limite = PartirLineas(ObtenerClausulaLimit(sql));

    auto vacia = [](const QStringList &parte) { return esBlanco(parte.join(QString())); };
    const bool hayWhere = !vacia(where);

    // Every line of code must come back once and in its place, or the query would change.
    QStringList armadas;
    for (const QStringList *parte : std::initializer_list<const QStringList *> {
             &seleccion, &desde, &where, &grupo, &having, &orden, &limite })
        if (!vacia(*parte))
            armadas << *parte;
    if (lineasConCodigo(armadas) != lineasConCodigo(sql))
        throw EKzError(QStringLiteral("No se pudo aplicar el filtro del sistema: la consulta no "
                                      "se puede separar en sus cláusulas."));

    if (hayWhere)
        agruparWhere(where);
    const QString linea
        = hayWhere ? QStringLiteral("  AND") + condicion : QStringLiteral("WHERE ") + condicion;
    QStringList r;
    for (const QStringList *parte :
        std::initializer_list<const QStringList *> { &seleccion, &desde, &where })
        if (!vacia(*parte))
            r << *parte;
    r << linea;
    for (const QStringList *parte :
        std::initializer_list<const QStringList *> { &grupo, &having, &orden, &limite })
        if (!vacia(*parte))
            r << *parte;
    devolverPuntoYComa(r, puntoYComa);
    return r;
}

platform::Dataset *tablaActiva(platform::Dataset *t)
{
    return t && t->isActive() && !t->isEmpty() ? t : nullptr;
}

qint64 valorActual(platform::Dataset *tabla, const char *campo)
{
    platform::Dataset *t = tablaActiva(tabla);
    if (!t)
        return 0;
    return t->fieldByName(QLatin1String(campo)).asInteger();
}

bool posicionar(platform::Table *tabla, const char *campo, qint64 id)
{
    if (!DtMod || !DtMod->MyConnection->isConnected())
        return false;
    tabla->close();
    tabla->open();
    return tabla->locate(QLatin1String(campo), QVariant(id));
}

int depositoActual(const char *campo)
{
    if (!DtMod || !DtMod->MyTSucursales->isActive())
        return 0;
    DtMod->MyTSucursales->refresh();
    return int(valorActual(DtMod->MyTSucursales, campo));
}

void fijarDeposito(const char *campo, int idSucursal, int idDeposito)
{
    if (!DtMod || idSucursal == 0)
        return;
    // A statement of its own: the shared script and queries may be in use by the caller.
    platform::Query q(DtMod->MyConnection);
    q.setSql({ QStringLiteral("UPDATE Sucursales"),
        QStringLiteral("  SET %1:= :deposito").arg(QLatin1String(campo)),
        QStringLiteral("WHERE (Id_Sucursal = :sucursal);") });
    q.paramByName(QStringLiteral("deposito")).setAsInteger(idDeposito);
    q.paramByName(QStringLiteral("sucursal")).setAsInteger(idSucursal);
    q.execSql();
    if (DtMod->MyTSucursales->isActive())
        DtMod->MyTSucursales->refresh();
}

} // namespace

QString ArmaFiltroSistema(TFiltroSistema flags, const QString &alias)
{
    const QString a = prefijoAlias(alias);
    QString r;
    auto y = [&r] {
        if (!r.isEmpty())
            r += QStringLiteral("AND");
    };
    if (flags & 0x80) {
        r += QStringLiteral(" (") + a + QStringLiteral("Estado = 20)");
    } else {
        if (flags & 0x40)
            r += QStringLiteral(" NOT(") + a + QStringLiteral("Estado = 3)");
        if (flags & 0x20) {
            y();
            r += QStringLiteral(" NOT(") + a + QStringLiteral("Estado = 22)");
        }
    }
    auto condicion = [&](const char *columna, qint64 valor) {
        y();
        r += QStringLiteral("(") + a + QLatin1String(columna) + QStringLiteral(" = ")
            + QString::number(valor) + QStringLiteral(")");
    };
    if (flags & 0x10)
        condicion("Id_Vendedor", g_idVendedor ? g_idVendedor() : 0);
    if (flags & 0x04)
        condicion("Id_PtoVta", g_idPtoVta ? g_idPtoVta() : 0);
    if (flags & 0x02)
        condicion("Id_Sucursal", GetIdSucursal());
    if (flags & 0x01)
        condicion("Id_Entidad", GetIdEntidad());
    return r;
}

void AplicarFiltroSistema(TFiltroSistema flags, const QString &alias, platform::Query *query)
{
    if (query)
        query->setSql(insertarFiltro(query->sql(), ArmaFiltroSistema(flags, alias)));
}

void AplicarFiltroSistema(TFiltroSistema flags, const QString &alias, platform::SqlScript *script)
{
    if (script)
        script->setSql(insertarFiltro(script->sql(), ArmaFiltroSistema(flags, alias)));
}

void AplicarFiltroSistema(TFiltroSistema flags, const QString &alias, QObject *componente)
{
    if (auto *q = qobject_cast<platform::Query *>(componente))
        AplicarFiltroSistema(flags, alias, q);
    else if (auto *s = qobject_cast<platform::SqlScript *>(componente))
        AplicarFiltroSistema(flags, alias, s);
}

qint64 GetIdEntidad()
{
    return DtMod ? valorActual(DtMod->MyTEntidades, "Id_Entidad") : 0;
}

int GetIdSucursal()
{
    return DtMod ? int(valorActual(DtMod->MyTSucursales, "Id_Sucursal")) : 0;
}

bool OpcionSucursal(const char *columna)
{
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return false;
    const platform::Field *f = DtMod->MyTSucursales->findField(QLatin1String(columna));
    return f && f->asBoolean();
}

bool PosicionarEntidad(qint64 idEntidad)
{
    return DtMod && posicionar(DtMod->MyTEntidades, "Id_Entidad", idEntidad);
}

bool PosicionarSucursal(int idSucursal)
{
    return DtMod && posicionar(DtMod->MyTSucursales, "Id_Sucursal", idSucursal);
}

int GetDefaultIdDepositoIN()
{
    return depositoActual("DefaultIdDepositoIN");
}

int GetDefaultIdDepositoOUT()
{
    return depositoActual("DefaultIdDepositoOUT");
}

void SetDefaultIdDepositoIN(int idSucursal, int idDeposito)
{
    fijarDeposito("DefaultIdDepositoIN", idSucursal, idDeposito);
}

void SetDefaultIdDepositoOUT(int idSucursal, int idDeposito)
{
    fijarDeposito("DefaultIdDepositoOUT", idSucursal, idDeposito);
}

void AbrirPtosVtasSistema()
{
    if (!DtMod)
        return;
    platform::Query *q = DtMod->MyQPtosVtasSis;
    q->close();
    QStringList sql { QStringLiteral("SELECT *,"),
        QStringLiteral("       CONCAT(NroPtoVta, ' - ', Descripcion)AS NroYDesc"),
        QStringLiteral("FROM PuntosDeVentas") };
    if (!EsSupervisor()) {
        const QString filtro
            = g_filtroUsuario ? g_filtroUsuario(0x21, QString()) : ArmaFiltroSistema(0x21);
        // A user filtered by nothing sees every point of sale, not a bare WHERE.
        if (!esBlanco(filtro))
            sql << QStringLiteral("WHERE ") + filtro;
    }
    sql << QStringLiteral("ORDER BY NroPtoVta");
    q->setSql(sql);
    q->open();
}

std::function<qint64()> FijarIdVendedorUsuario(std::function<qint64()> idVendedor)
{
    std::swap(g_idVendedor, idVendedor);
    return idVendedor;
}

std::function<int()> FijarDefaultIdPtoVta(std::function<int()> idPtoVta)
{
    std::swap(g_idPtoVta, idPtoVta);
    return idPtoVta;
}

TFnFiltroUsuario FijarFiltroPtosVtaDenegados(TFnFiltroUsuario filtro)
{
    std::swap(g_filtroUsuario, filtro);
    return filtro;
}
