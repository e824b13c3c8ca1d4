/*
 * Keeps the article variants in two tables: groups in Articulos_VariantesCab and their items, each
 * with a level, in Articulos_VariantesDet. A group must exist first, because an item is stored
 * with its group's id. New rows are written with Estado 20, reads go through the system filter,
 * and removals are left to MarcarEliminadoDtMod with the table and its key.
 */
#include "articles/variantes.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

QVector<TGrupoVariantes> GruposVariantes()
{
    QVector<TGrupoVariantes> r;
    // Without a connection the result is empty, the same as when there are no groups.
    if (!DtModConectado())
        return r;
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_ArtVarCab, Niveles, Descripcion"),
        QStringLiteral("FROM Articulos_VariantesCab"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
        QStringLiteral("ORDER BY Id_ArtVarCab") });
    // The loop starts without an open(), which the ConsultaDtMod query in ItemsVariantes needs
    // after its binding. The braces fill TGrupoVariantes by position, so the SELECT's column order
    // matters.
    for (q->first(); !q->eof(); q->next())
        r.push_back(
            { q->field(0).asInteger(), int(q->field(1).asInteger()), q->field(2).asString() });
    return r;
}

qint64 AgregarGrupoVariantes(const QString &nombre, int niveles)
{
    const QString n = nombre.trimmed();
    // A blank name, a level count below 1 or no connection gives 0; otherwise the caller receives
    // the new row's id.
    if (n.isEmpty() || niveles <= 0 || !DtModConectado())
        return 0;
    auto q
        = ConsultaDtMod({ QStringLiteral("INSERT INTO Articulos_VariantesCab (Id_Entidad, Niveles, "
                                         "Descripcion, Estado)"),
            QStringLiteral("VALUES (:entidad, :niveles, :nombre, 20)") });
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    // Larger counts are lowered without a message: 300 is stored as 255.
    q->paramByName(QStringLiteral("niveles")).setAsInteger(qMin(niveles, 255));
    TextoParam(q->paramByName(QStringLiteral("nombre")), n, 60);
    q->execSql();
    return q->lastInsertId();
}

void EliminarGrupoVariantes(qint64 idGrupo)
{
    MarcarEliminadoDtMod("Articulos_VariantesCab", "Id_ArtVarCab", idGrupo);
}

QVector<TItemVariante> ItemsVariantes(qint64 idGrupo, int nivel)
{
    QVector<TItemVariante> r;
    if (idGrupo == 0 || !DtModConectado())
        return r;
    QStringList sql { QStringLiteral(
                          "SELECT Id_ArtVarDet, Nivel, CodVariante, Descripcion, Observacion"),
        QStringLiteral("FROM Articulos_VariantesDet"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20),
        QStringLiteral("  AND (Id_ArtVarCab = :grupo)") };
    // Level 0 asks for all levels. The same test is repeated at the binding, because the parameter
    // exists only when this condition was added.
    if (nivel != 0)
        sql << QStringLiteral("  AND (Nivel = :nivel)");
    sql << QStringLiteral("ORDER BY Nivel, Id_ArtVarDet");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("grupo")).setAsInteger(idGrupo);
    if (nivel != 0)
        q->paramByName(QStringLiteral("nivel")).setAsInteger(nivel);
    q->open();
    for (q->first(); !q->eof(); q->next()) {
        TItemVariante i;
        i.Id = q->field(0).asInteger();
        // Taken from the argument, since the query does not select the group and its condition
        // already fixes it.
        i.IdGrupo = idGrupo;
        i.Nivel = int(q->field(1).asInteger());
        i.Codigo = q->field(2).asString().trimmed();
        i.Descripcion = q->field(3).asString();
        i.Observacion = q->field(4).asString();
        r.push_back(i);
    }
    return r;
}

bool GuardarItemVariante(TItemVariante &item)
{
    // The caller's item is changed even when the save is then refused: " ab1 " comes back as
    // "AB1".
    item.Codigo = item.Codigo.trimmed().toUpper();
    if (item.IdGrupo == 0 || item.Nivel < 1 || item.Nivel > MaxNivelesVariantes) {
        MsjError(QStringLiteral("Elija un Grupo de Variantes y un Nivel."));
        return false;
    }
    if (item.Codigo.isEmpty()) {
        MsjError(QStringLiteral("Ingrese el Código de la Variante."));
        return false;
    }
    // Id 0 means a new item. The answer is kept because both the binding and the reading of the
    // new id depend on it.
    const bool nuevo = item.Id == 0;
    // The update leaves group and level out, so changing them in an existing item has no effect on
    // its row, although both are still validated above.
    const QStringList sql = nuevo
        ? QStringList { QStringLiteral("INSERT INTO Articulos_VariantesDet (Id_ArtVarCab, Nivel, "
                                       "CodVariante, Descripcion, Observacion, Estado)"),
              QStringLiteral("VALUES (:grupo, :nivel, :codigo, :descripcion, :observacion, 20)") }
        : QStringList { QStringLiteral("UPDATE Articulos_VariantesDet SET CodVariante = :codigo,"),
              QStringLiteral("  Descripcion = :descripcion, Observacion = :observacion"),
              QStringLiteral("WHERE Id_ArtVarDet = :id") };
    auto q = ConsultaDtMod(sql);
    if (nuevo) {
        q->paramByName(QStringLiteral("grupo")).setAsInteger(item.IdGrupo);
        q->paramByName(QStringLiteral("nivel")).setAsInteger(item.Nivel);
    } else {
        q->paramByName(QStringLiteral("id")).setAsInteger(item.Id);
    }
    TextoParam(q->paramByName(QStringLiteral("codigo")), item.Codigo, 20);
    TextoParam(q->paramByName(QStringLiteral("descripcion")), item.Descripcion.trimmed(), 60);
    TextoParam(q->paramByName(QStringLiteral("observacion")), item.Observacion.trimmed(), 255);
    q->execSql();
    // Writing the id back makes a second save of the same object an update instead of another
    // insert.
    if (nuevo)
        item.Id = q->lastInsertId();
    return true;
}

void EliminarItemVariante(qint64 idItem)
{
    MarcarEliminadoDtMod("Articulos_VariantesDet", "Id_ArtVarDet", idItem);
}
