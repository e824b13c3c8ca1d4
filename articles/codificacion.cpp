/*
 * Proposes the next automatic code from the numbering rule stored in Codificacion and, as a
 * separate step, moves that rule's counter on. Building a proposal only reads, so asking again
 * gives the same code until AvanzarProximoCodigo has run. Both steps find the rule by kind of
 * object, article set and the same system filter, so a caller must pass the same pair to each.
 */
#include "articles/codificacion.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

quint8 ObjetoCodificacionClaseEmpresa(QChar clase)
{
    switch (clase.unicode()) {
    case u'C':
        return ObjetoClientes;
    case u'V':
        return ObjetoVendedores;
    case u'P':
        return ObjetoProveedores;
    case u'G':
        return ObjetoGarantes;
    case u'K':
        return ObjetoTitulares;
    default:
        return 0;
    }
}

// With prefix "AB", next number 57, total length 6 and fill character "0", the room left is 4, the
// number becomes "0057" and the code "AB0057". Without filling it would be "AB57".
QString ArmarProximoCodigo(quint8 objeto, quint8 conjunto)
{
    if (objeto == 0 || !DtModConectado())
        return {};
    auto q = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM Codificacion"),
        QStringLiteral("WHERE (Id_Objeto = :objeto)AND(Id_ConjuntoArt = :conjunto)"),
        QStringLiteral("      AND") + ArmaFiltroSistema(0x21), QStringLiteral("LIMIT 1") });
    q->paramByName(QStringLiteral("objeto")).setAsInteger(objeto);
    q->paramByName(QStringLiteral("conjunto")).setAsInteger(conjunto);
    q->open();
    if (q->isEmpty())
        return {};
    // Upper case first, so that a stored "@cs" is replaced too.
    const QString prefijo
        = ReemplazarTodo(q->fieldByName(QStringLiteral("Prefijo")).asString().trimmed().toUpper(),
            QStringLiteral("@CS"), GetCodSucursal(GetIdSucursal()));
    QString numero = QString::number(q->fieldByName(QStringLiteral("ProxNroCodigo")).asInteger());
    if (q->fieldByName(QStringLiteral("CompletaCharRelleno")).asBoolean()) {
        const QString relleno = q->fieldByName(QStringLiteral("CharRelleno")).asString();
        // The room is measured after "@CS" was replaced, since the branch code may differ in
        // length. A prefix longer than LargoTotal gives 0, not a negative width.
        const int ancho = qMax(
            0, int(q->fieldByName(QStringLiteral("LargoTotal")).asInteger()) - int(prefijo.size()));
        // A number wider than the room left keeps its leading digits.
        numero = RellenarIzquierda(numero, ancho, relleno.isEmpty() ? QChar(u' ') : relleno.at(0));
    }
    return prefijo + numero;
}

bool ProximoCodigo(quint8 objeto, quint8 conjunto, QString &codigo)
{
    // Cleared first, so that a false result never leaves an earlier proposal in the caller's
    // variable.
    codigo.clear();
    if (objeto == 0)
        return false;
    codigo = ArmarProximoCodigo(objeto, conjunto);
    return !codigo.isEmpty();
}

void AvanzarProximoCodigo(quint8 objeto, quint8 conjunto)
{
    if (objeto == 0 || !DtModConectado())
        return;
    // The server adds 1 to the stored value itself, so no number read earlier by this program is
    // written back.
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE Codificacion"),
        QStringLiteral("  SET ProxNroCodigo := (ProxNroCodigo + 1)"),
        QStringLiteral("WHERE (Id_Objeto = :objeto)AND(Id_ConjuntoArt = :conjunto)"),
        QStringLiteral("      AND") + ArmaFiltroSistema(0x21) });
    q->paramByName(QStringLiteral("objeto")).setAsInteger(objeto);
    q->paramByName(QStringLiteral("conjunto")).setAsInteger(conjunto);
    q->execSql();
}
