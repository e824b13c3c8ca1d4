/*
 * Answers what UsuarioActual may do from the stored grants, and gives the answer as a yes or no,
 * as shown and enabled actions, or as an SQL condition. Numbered permissions go through
 * sesionValida and then leerPermiso. Action grants are matched in memory: one map leads from an
 * action name to a list id, another from that id to its active flag, and aplicarGrant joins the
 * two. Denied points of sale are read as a list, then appended to a filter text or spliced into a
 * statement's WHERE. The code depends on UsuarioActual and the DtMod connection being set up
 * beforehand, and on a prompt hook for profile confirmations.
 */
#include "session/permisos.h"

#include "foundation/dtmod.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "session/usuarios.h"

#include <QAction>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QWidget>
#include <memory>
#include <optional>

namespace {

// Empty until FijarPedirConfirmacionUsuario sets it; while it is empty, ConfirmarUsuarioPerfil
// refuses everyone but the supervisor.
TFnPedirUsuarioClave g_pedirConfirmacion;

// A permission check without a logged-in user means the session is broken.
bool sesionValida()
{
    if (!UsuarioActual.Usuario.isEmpty())
        return true;
    MsjError(QStringLiteral("Error. Usuario no establecido."), true);
    return false;
}

QString nombreEntreComillas()
{
    return QStringLiteral("El Usuario \"") + UsuarioActual.Usuario + QStringLiteral("\"");
}

// The user's live grant of a numbered permission: found, and its value.
bool leerPermiso(int idPermiso, QString *valor)
{
    // Without a connection the permission counts as not held, so callers refuse the operation
    // instead of meeting a database error.
    if (!DtModConectado())
        return false;
    // A batch asks the same grants for every voucher it stores.
    const std::optional<QString> leido
        = MemoConsulta(QStringLiteral("permiso|%1|%2").arg(UsuarioActual.IdUsuario).arg(idPermiso),
            [&]() -> std::optional<QString> {
                // The key above carries both the user and the permission, so "permiso|7|25" and
                // "permiso|8|25" stay separate answers when the current user changes.
                auto q = ConsultaDtMod(
                    { QStringLiteral("SELECT *"), QStringLiteral("FROM UsuariosPermisos"),
                        QStringLiteral(
                            "WHERE (Id_Usuario = :IdUsr)AND(Id_Permiso = :IdPer)AND(Estado = 20)"),
                        QStringLiteral("LIMIT 1") });
                q->paramByName(QStringLiteral("IdUsr")).setAsInteger(UsuarioActual.IdUsuario);
                q->paramByName(QStringLiteral("IdPer")).setAsInteger(idPermiso);
                q->open();
                // No row and an empty Valor are different results: nullopt means the permission is
                // not held, while an empty string is a grant that is held without a value.
                if (q->isEmpty())
                    return std::nullopt;
                return q->fieldByName(QStringLiteral("Valor")).asString();
            });
    if (!leido)
        return false;
    // TienePermiso passes null because it only needs to know whether the grant exists. When the
    // grant is missing, the caller's string is left untouched.
    if (valor)
        *valor = *leido;
    return true;
}

void avisarSinPermiso(bool mostrarMensaje)
{
    if (mostrarMensaje)
        MsjInformacion(nombreEntreComillas()
            + QStringLiteral(" no posee permisos para realizar esta operación."));
}

bool esFormularioODataModule(QObject *c)
{
    if (qobject_cast<QWidget *>(c))
        return true;
    // Walks up the inheritance chain by class name, so a class derived from a TDtMod one is
    // accepted whatever its own name is.
    for (const QMetaObject *m = c->metaObject(); m; m = m->superClass())
        if (QLatin1String(m->className()).startsWith(QLatin1String("TDtMod")))
            return true;
    return false;
}

// The actions a component owns: named ones; Qt's own (no name, or "_q_" names) are not ours.
QList<QAction *> accionesDe(QObject *c)
{
    QList<QAction *> r;
    // findChildren searches the whole tree below the component, so actions owned by nested widgets
    // or menus are found too.
    const auto todas = c->findChildren<QAction *>();
    for (QAction *a : todas) {
        const QString n = a->objectName();
        if (!n.isEmpty() && !n.startsWith(QLatin1String("_q_")))
            r << a;
    }
    return r;
}

// Catalogue: action name -> list id, for active rows. Names are compared exactly but for
// surrounding blanks: an action name never has one, and a catalogue row stored with a trailing
// blank would otherwise hide its action from every user.
QHash<QString, qint64> leerCatalogo(platform::Query *q, const char *columnaId)
{
    RefrescarQuery(q);
    QHash<QString, qint64> r;
    const int iNombre = q->fieldByName(QStringLiteral("ActionListName")).index();
    const int iId = q->fieldByName(QLatin1String(columnaId)).index();
    for (int i = 0; i < q->recordCount(); ++i) {
        const QString nombre = q->valueAt(i, iNombre).toString().trimmed();
        // The first row wins when two rows give the same name, which trimming can cause.
        if (!r.contains(nombre))
            r.insert(nombre, q->valueAt(i, iId).toLongLong());
    }
    return r;
}

// The user's grants: list id -> Activo.
QHash<qint64, bool> leerGrants(platform::Query *q, const char *columnaId)
{
    RefrescarQuery(q);
    QHash<qint64, bool> r;
    const int iUsuario = q->fieldByName(QStringLiteral("Id_Usuario")).index();
    const int iId = q->fieldByName(QLatin1String(columnaId)).index();
    const int iActivo = q->fieldByName(QStringLiteral("Activo")).index();
    for (int i = 0; i < q->recordCount(); ++i) {
        // The result may hold rows of several users, so the filter by user is made here and not
        // left to the query.
        if (q->valueAt(i, iUsuario).toLongLong() != UsuarioActual.IdUsuario)
            continue;
        const qint64 id = q->valueAt(i, iId).toLongLong();
        if (!r.contains(id))
            r.insert(id, q->valueAt(i, iActivo).toBool());
    }
    return r;
}

// Shows an action when the catalogue names it and the user holds its grant; true when it did.
bool aplicarGrant(QAction *a, const QHash<QString, qint64> &catalogo,
    const QHash<qint64, bool> &grants, bool supervisor)
{
    // Returning false leaves the action exactly as it was. AplicarPermisosUsuario relies on this
    // to run a second catalogue over the same actions without undoing the first.
    const auto fila = catalogo.constFind(a->objectName());
    if (fila == catalogo.constEnd())
        return false;
    // The supervisor needs the action to be in the catalogue but needs no grant row, so this value
    // stands for that case.
    bool activo = true;
    if (!supervisor) {
        const auto grant = grants.constFind(*fila);
        if (grant == grants.constEnd())
            return false;
        activo = *grant;
    }
    // A grant that exists but is not active still shows the action, only disabled; a missing grant
    // leaves it unshown.
    a->setVisible(true);
    a->setEnabled(activo || supervisor);
    return true;
}

// ---- SQL splicing of the denied points of sale --------------------------------------------

QStringList lineasConCodigo(const QStringList &lineas)
{
    QStringList r;
    for (const QString &l : lineas)
        if (!l.trimmed().isEmpty())
            r << l;
    return r;
}

// True when the conditions join terms with OR outside parentheses and quotes: an AND added after
// them would bind to the last term only.
bool tieneOrDeNivelSuperior(const QString &texto)
{
    // Parenthesis depth and the open quote character (null when outside quotes) decide what
    // counts. "a = 1 OR b = 2" gives true; "(a = 1 OR b = 2) AND c = 'x or y'" gives false, since
    // one OR is at depth 1 and the other is inside quotes.
    int nivel = 0;
    QChar comilla;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (!comilla.isNull()) {
            // A backslash inside quotes hides the next character, so an escaped quote does not end
            // the text early.
            if (c == u'\\')
                ++i;
            else if (c == comilla)
                comilla = QChar();
            continue;
        }
        // Outside quotes, both "||" and the word OR in either case count as a join. The word must
        // have no letter, digit or underscore on either side, so names such as "ORDEN" or "valor"
        // do not match.
        if (c == u'\'' || c == u'"' || c == u'`')
            comilla = c;
        else if (c == u'(')
            ++nivel;
        else if (c == u')')
            --nivel;
        else if (nivel == 0 && c == u'|' && i + 1 < texto.size() && texto[i + 1] == u'|')
            return true;
        else if (nivel == 0 && (c == u'O' || c == u'o') && i + 1 < texto.size()
            && (texto[i + 1] == u'R' || texto[i + 1] == u'r')
            && (i == 0 || !(texto[i - 1].isLetterOrNumber() || texto[i - 1] == u'_'))
            && (i + 2 >= texto.size()
                || !(texto[i + 2].isLetterOrNumber() || texto[i + 2] == u'_')))
            return true;
    }
    return false;
}

// Adds a condition to a statement's WHERE, creating the clause if there is none. The statement is
// cut into its seven clauses, checked for lost text, changed in the WHERE alone and put together
// again without its blank lines.
QStringList insertarCondicion(const QStringList &original, const QString &condicion)
{
    QStringList sql = PartirLineas(original.join(QChar(13)));
    // A final ";" goes back after the new line.
    bool puntoYComa = false;
    // Looks only at the last line that is not blank. Its trailing blanks are ignored in the search
    // for ";", but the line is rewritten only when one is found.
    for (int i = int(sql.size()) - 1; i >= 0; --i) {
        if (sql[i].trimmed().isEmpty())
            continue;
        QString l = sql[i];
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
        if (l.endsWith(u';')) {
            l.chop(1);
            sql[i] = l;
            puntoYComa = true;
        }
        break;
    }
    const QStringList partes[] = { PartirLineas(ObtenerClausulaSelect(sql)),
        PartirLineas(ObtenerClausulaFrom(sql)), PartirLineas(ObtenerClausulaWhere(sql)),
        PartirLineas(ObtenerClausulaGroup(sql)), PartirLineas(ObtenerClausulaHaving(sql)),
        PartirLineas(ObtenerClausulaOrder(sql)), PartirLineas(ObtenerClausulaLimit(sql)) };
    QStringList armadas;
    for (const QStringList &p : partes)
        armadas << lineasConCodigo(p);
    // The clauses, joined in order, must give back every non-blank line of the statement. If they
    // do not, rebuilding would drop or reorder SQL, so it throws before the caller's setSql runs.
    if (armadas != lineasConCodigo(sql))
        throw EKzError(QStringLiteral("No se pudo aplicar el filtro de puntos de venta: la "
                                      "consulta no se puede separar en sus cláusulas."));
    QStringList where = lineasConCodigo(partes[2]);
    const bool hayWhere = !where.isEmpty();
    if (hayWhere) {
        static const QRegularExpression clave(
            QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
        const auto m = clave.match(where.first());
        if (m.hasMatch()) {
            // The offset is measured in the first line but also holds for the joined text, because
            // that line starts at position 0 of the join.
            const qsizetype inicio = m.capturedEnd();
            QString resto = where.join(u'\n').mid(inicio);
            // For "WHERE a = 1 OR b = 2" the result is "WHERE ( a = 1 OR b = 2", ")", " AND
            // NOT(...)", so the new condition restricts both terms. Without a top-level OR no
            // parentheses are needed.
            if (tieneOrDeNivelSuperior(resto)) {
                where.first().insert(inicio, QStringLiteral(" ("));
                where << QStringLiteral(")");
            }
        }
        where << QStringLiteral(" AND ") + condicion;
    } else {
        where << QStringLiteral("WHERE ") + condicion;
    }
    QStringList r;
    r << lineasConCodigo(partes[0]) << lineasConCodigo(partes[1]) << where;
    for (int i = 3; i < 7; ++i)
        r << lineasConCodigo(partes[i]);
    // The list has a last line even for a bare statement, since the WHERE built above holds at
    // least the new condition.
    if (puntoYComa)
        r.last() += u';';
    return r;
}

// Bits 0, 1 and 4 stay only for a user limited that way.
TFiltroSistema flagsDelUsuario(TFiltroSistema flags)
{
    // Only clears bits, so a limit the caller did not ask for is not added. For a user with just
    // FiltraSisXSucActiva, 0x1B becomes 0x0A: bits 0 and 4 go, bits 1 and 3 stay.
    if (!UsuarioActual.FiltraSisXEntActiva)
        flags &= ~TFiltroSistema(0x01);
    if (!UsuarioActual.FiltraSisXSucActiva)
        flags &= ~TFiltroSistema(0x02);
    // The flag alone is not enough: with IdEmpVendedor at 0 there is no id to filter by, so the
    // bit is dropped.
    if (!(UsuarioActual.FiltraSisXVendedor && UsuarioActual.IdEmpVendedor != 0))
        flags &= ~TFiltroSistema(0x10);
    return flags;
}

// Gives a prefix ready to put before a column: "f" and "f." both become "f.", and an empty alias
// stays empty so the column is left unqualified.
QString conPunto(const QString &alias)
{
    return alias.isEmpty() || alias.endsWith(u'.') ? alias : alias + u'.';
}

} // namespace

bool TienePermiso(int idPermiso, bool mostrarMensaje)
{
    if (!sesionValida())
        return false;
    // Comes before the grant is read, so the supervisor passes without a database query.
    if (EsSupervisor())
        return true;
    if (leerPermiso(idPermiso, nullptr))
        return true;
    avisarSinPermiso(mostrarMensaje);
    return false;
}

bool GetValorPermiso(int idPermiso, bool mostrarMensaje, QString &valor)
{
    // Cleared first so that each refusal below leaves an empty value and not one from an earlier
    // call.
    valor.clear();
    if (!sesionValida())
        return false;
    QString v;
    if (!leerPermiso(idPermiso, &v)) {
        avisarSinPermiso(mostrarMensaje);
        return false;
    }
    // Changes a local copy of the grant's value: "10.20" is returned as "10,20".
    valor = v.replace(u'.', u',');
    return true;
}

QString GetRubrosPermitidos()
{
    QString valor;
    // Asks without a message because lacking this permission is no error here: a missing grant and
    // a blank value both fall through to the full range.
    if (GetValorPermiso(25, false, valor) && !valor.trimmed().isEmpty())
        return valor;
    return QStringLiteral("0-2047");
}

QString GetListaRubrosPermitidos()
{
    return ExpandirListaCodigos(GetRubrosPermitidos());
}

bool TienePerfil(const SetOfByte &perfiles, bool mostrarMensaje)
{
    // The supervisor passes at once only when profile 1 is in the set; otherwise the stored
    // profile is checked as for other users.
    if (EsSupervisor() && perfiles.contiene(1))
        return true;
    bool tiene = false;
    // An empty set would produce "IN ()", which is not valid SQL, so it is answered with no before
    // any query is built.
    if (DtModConectado() && !perfiles.vacio()) {
        // The list is made of numbers only.
        auto q = LeerDtMod(
            { QStringLiteral("SELECT IF((COUNT(*) = 0), 'N', 'S')AS Result"),
                QStringLiteral("FROM Usuarios"),
                QStringLiteral(
                    "WHERE (Id_Usuario = :usuario)AND(Id_Perfil IN (%1))AND(Estado = 20)")
                    .arg(ConjuntoATexto(perfiles)) },
            QStringLiteral("usuario"), UsuarioActual.IdUsuario);
        tiene = !q->isEmpty() && q->field(0).asString() == QLatin1String("S");
    }
    if (!tiene && mostrarMensaje)
        MsjInformacion(nombreEntreComillas()
            + QStringLiteral(" no posee el perfil para realizar esta operación."));
    return tiene;
}

QString GetDescripcionPerfil(quint8 idPerfil)
{
    // Profile 0 has no description to look up. Callers get an empty text, as they do for an
    // unknown profile or without a connection.
    if (idPerfil == 0 || !DtModConectado())
        return {};
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT Descripcion AS Result"), QStringLiteral("FROM kztables.Perfiles"),
            QStringLiteral("WHERE (Id_Perfil = :perfil)"), QStringLiteral("LIMIT 1;") });
    q->paramByName(QStringLiteral("perfil")).setAsInteger(idPerfil);
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString();
}

bool ConfirmarUsuarioPerfil(quint8 idPerfil)
{
    if (EsSupervisor())
        return true;
    if (!g_pedirConfirmacion)
        return false;
    // Each pass uses up an attempt, whether the prompt was cancelled, the password was wrong or
    // the profile did not match, so three cancellations also end in false.
    for (int intento = 0; intento < 3; ++intento) {
        TRUsuario pedido;
        if (!g_pedirConfirmacion(pedido))
            continue;
        // The password is always checked (an empty one too), and only an active user counts.
        TRUsuario u;
        if (!CargarUsuarioConClave(pedido.Usuario, pedido.PassW, u) || u.Estado != 20) {
            MsjInformacion(QStringLiteral("Usuario inexistente o contraseña incorrecta."));
            continue;
        }
        if (u.IdPerfil == idPerfil)
            return true;
        MsjError(QStringLiteral("Se necesita la confirmacion de un usuario con perfil ")
            + GetDescripcionPerfil(idPerfil)
            + QStringLiteral(" para realizar lo operacion deseada."));
    }
    return false;
}

TFnPedirUsuarioClave FijarPedirConfirmacionUsuario(TFnPedirUsuarioClave pedir)
{
    // The swap leaves the previous hook in the parameter, so the caller can keep it and put it
    // back later. Passing an empty function removes the prompt.
    std::swap(g_pedirConfirmacion, pedir);
    return pedir;
}

bool SetPerfilUsuario(quint8 idPerfil, qint32 idUsuario)
{
    if (idUsuario == 0 || !DtModConectado())
        return false;
    try {
        LlamarRutinaUsuarios("UsrPerfil", { int(idPerfil), idUsuario });
        return true;
    } catch (const platform::DatabaseError &e) {
        // Only database errors become a logged false; other exceptions pass on to the caller.
        RegistrarLog(e.message());
        return false;
    }
}

void AplicarPermisosUsuario(QObject *componente)
{
    // Tested before the session, so a component that is neither a form nor a data module is
    // ignored without raising the missing user error.
    if (!componente || !DtMod || !esFormularioODataModule(componente))
        return;
    if (!sesionValida() || !DtModConectado())
        return;
    const bool supervisor = EsSupervisor();
    const auto catalogo = leerCatalogo(DtMod->MyQActionsLists, "Id_AList");
    const auto grants = leerGrants(DtMod->MyQAListsUsuarios, "Id_AList");
    const QList<QAction *> acciones = accionesDe(componente);
    for (QAction *a : acciones) {
        // Hiding comes first because aplicarGrant only shows: an action in neither catalogue, or
        // without a grant, stays hidden.
        a->setVisible(false);
        aplicarGrant(a, catalogo, grants, supervisor);
    }
    // This second pass does not hide anything first, so what the ordinary catalogue has shown
    // stays shown.
    const auto especiales = leerCatalogo(DtMod->MyQActionsListsEspeciales, "Id_AListEsp");
    const auto grantsEspeciales = leerGrants(DtMod->MyQAListsEspecialesUsuarios, "Id_AListEsp");
    for (QAction *a : acciones)
        aplicarGrant(a, especiales, grantsEspeciales, supervisor);
}

bool GetPtosVtaDenegados(QString &lista)
{
    lista.clear();
    if (!DtModConectado())
        return false;
    auto q
        = LeerDtMod({ QStringLiteral("SELECT DISTINCT Id_PtoVta"),
                        QStringLiteral("FROM UsuariosPuntosDeVentasDenegados"),
                        QStringLiteral("WHERE (Id_Usuario = :usuario)AND(Id_PtoVta IS NOT NULL)AND")
                            + ArmaFiltroSistema(0x20),
                        QStringLiteral("ORDER BY Id_PtoVta;") },
            QStringLiteral("usuario"), UsuarioActual.IdUsuario);
    // Reported as false so that callers do not build a condition with an empty "()" list.
    if (q->isEmpty())
        return false;
    QStringList ids;
    for (q->first(); !q->eof(); q->next())
        ids << QString::number(q->field(0).asInteger());
    lista = QLatin1Char('(') + ids.join(u',') + QLatin1Char(')');
    return true;
}

QString FiltroPtosVtaDenegados(TFiltroSistema flags, const QString &alias)
{
    const QString a = conPunto(alias);
    QString texto = ArmaFiltroSistema(flagsDelUsuario(flags), a); // also refuses a bad alias
    QString lista;
    // With alias "f" and points 3 and 7 the text added is " AND NOT(f.Id_PtoVta IN (3,7))", or the
    // same without AND when the standard filter gave nothing.
    if ((flags & 0x08) && GetPtosVtaDenegados(lista)) {
        // Without other conditions the text must not start with a bare AND.
        texto += (texto.isEmpty() ? QStringLiteral(" NOT(") : QStringLiteral(" AND NOT(")) + a
            + QStringLiteral("Id_PtoVta IN ") + lista + QStringLiteral(")");
    }
    return texto;
}

void AplicarFiltroPtosVtaDenegados(TFiltroSistema flags, const QString &alias, QObject *componente)
{
    auto *query = qobject_cast<platform::Query *>(componente);
    auto *script = qobject_cast<platform::SqlScript *>(componente);
    if (!query && !script)
        return;
    const QString a = conPunto(alias);
    // The standard filter goes in first. The statement is read again below, so the denied points
    // of sale are added to the text that this call leaves.
    AplicarFiltroSistema(flagsDelUsuario(flags), a, componente);
    QString lista;
    // With bit 3 unset or no denied points, the component keeps just the standard filter.
    if (!(flags & 0x08) || !GetPtosVtaDenegados(lista))
        return;
    const QString condicion
        = QStringLiteral("NOT(") + a + QStringLiteral("Id_PtoVta IN") + lista + QStringLiteral(")");
    if (query)
        query->setSql(insertarCondicion(query->sql(), condicion));
    else
        script->setSql(insertarCondicion(script->sql(), condicion));
}
