/*
 * Gives each entity its own codes in three mapping tables that share one shape, described by the
 * entries of kDefs. LlenarCodigosLIVA seeds an entity without rows, ScriptCopiaCodigosLIVA gives
 * the script that copies its rows to a temporary table for editing, and GuardarCodigosLIVA joins
 * the edited copy back by key and drops it. The temporary table is what links the last two: it
 * exists only on the connection that created it, so the script must have run on the connection
 * that saves.
 */
#include "taxbooks/codigospropioslibroiva.h"

#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"

#include <QStringList>

namespace {

// clang-format off
const TDefCodigosLIVA kDefs[] = {
    { "LibroIvaCodCompsCustom", "Id_LibroIvaCodCompsCustom", "TipoSistema", "CodCustom",
      "TCompsTMP", "NomComp", "CAST(GetNombreComprobante(Ori.TipoSistema) AS CHAR(30))",
      "Tipos de comprobantes personalizados", "Comprobante", "Cod.Propio" },
    { "LibroIvaCodCondIVACustom", "Id_LibroIvaCodCondIVACustom", "CodCondIVASistema",
      "CodCondIVACustom", "TCondIVATMP", "NomCondIVA",
      "CAST(kztables.GetNomCondIVAVur(Ori.CodCondIVASistema) AS CHAR(40))",
      "Condiciones de IVA personalizados", "Condicion IVA", "Cod.Personalizado" },
    { "LibroIvaTipoDocCustom", "Id_LibroIvaTipoDocCustom", "CodTDocSistema", "CodTDocCustom",
      "TDocTMP", "NomTDoc",
      "CAST((SELECT T.Descripcion FROM kztables.TipoDocumentos AS T WHERE T.Codigo = "
      "Ori.CodTDocSistema LIMIT 1) AS CHAR(80))",
      "Tipos de Documentos Personalizados", "Tipo Documento", "T Doc.Personalizado" },
};

// The default own codes of the voucher types: invoices, debit and credit notes of sales and
// purchases, letters A, B, C, E and M.
const struct { int tipo; const char *codigo; } kTiposDefecto[] = {
    { 12, "FCA" }, { 13, "FCB" }, { 14, "FCC" }, { 44, "FCE" }, { 123, "FCM" },
    { 15, "NDA" }, { 16, "NDB" }, { 17, "NDC" }, { 45, "NDE" }, { 124, "NDM" },
    { 18, "NCA" }, { 19, "NCB" }, { 20, "NCC" }, { 46, "NCE" }, { 125, "NCM" },
    { 26, "FCA" }, { 27, "FCB" }, { 28, "FCC" }, { 47, "FCE" }, { 117, "FCM" },
    { 31, "NDA" }, { 32, "NDB" }, { 33, "NDC" }, { 49, "NDE" }, { 118, "NDM" },
    { 34, "NCA" }, { 35, "NCB" }, { 36, "NCC" }, { 50, "NCE" }, { 119, "NCM" },
};
// clang-format on

QString L(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

const TDefCodigosLIVA &DefCodigosLIVA(TCodigosLIVA tabla)
{
    // The enum's value is the index, so the entries of kDefs must stay in the order of
    // TCodigosLIVA.
    return kDefs[int(tabla)];
}

int LlenarCodigosLIVA(TCodigosLIVA tabla, qint64 idEntidad, platform::Connection *conexion)
{
    const TDefCodigosLIVA &d = DefCodigosLIVA(tabla);
    // Both the count and the insert are made through this, so they run on the same connection, the
    // one given or the default of ConsultaDtMod.
    auto consulta = [conexion](const QStringList &sql) {
        if (!conexion)
            return ConsultaDtMod(sql);
        auto q = std::make_unique<platform::Query>(conexion);
        q->setSql(sql);
        return q;
    };
    auto q = consulta({ QStringLiteral("SELECT COUNT(*) AS Result FROM ") + L(d.Tabla),
        QStringLiteral("WHERE (Id_Entidad = :Ent)") });
    q->paramByName(QStringLiteral("Ent")).setAsInteger(idEntidad);
    q->open();
    // A single row is enough to count as filled: an entity that has some gets nothing added, even
    // if more conditions or document types have become active since.
    if (EnteroCampo(*q, "Result") >= 1)
        return 0;
    // INSERT IGNORE with the unique key (entity, system code): rows another workstation
    // inserted meanwhile are skipped.
    QStringList sql;
    switch (tabla) {
    case TCodigosLIVA::Comprobantes: {
        QStringList valores;
        // One tuple for each type, such as (:Ent, 12, 'FCA'). Types and codes come from the
        // constant table above, so they are written into the text; only the entity is a parameter.
        for (const auto &t : kTiposDefecto)
            valores << QStringLiteral("(:Ent, %1, '%2')").arg(t.tipo).arg(L(t.codigo));
        sql = { QStringLiteral("INSERT IGNORE INTO LibroIvaCodCompsCustom (Id_Entidad, "
                               "TipoSistema, CodCustom) VALUES"),
            valores.join(QStringLiteral(", ")) };
        break;
    }
    // The own code is not among the columns, here or for the document types, so it takes the
    // column's default.
    case TCodigosLIVA::CondicionesIVA:
        sql = { QStringLiteral("INSERT IGNORE INTO LibroIvaCodCondIVACustom (Id_Entidad, "
                               "CodCondIVASistema)"),
            QStringLiteral("SELECT :Ent, Tipo FROM kztables.CondicionesIVAVur WHERE Activo") };
        break;
    case TCodigosLIVA::TiposDocumento:
        sql = { QStringLiteral("INSERT IGNORE INTO LibroIvaTipoDocCustom (Id_Entidad, "
                               "CodTDocSistema)"),
            QStringLiteral("SELECT :Ent, Codigo FROM kztables.TipoDocumentos WHERE Activo") };
        break;
    }
    auto ins = consulta(sql);
    ins->paramByName(QStringLiteral("Ent")).setAsInteger(idEntidad);
    return ins->execSql();
}

QString ScriptCopiaCodigosLIVA(TCodigosLIVA tabla, qint64 idEntidad)
{
    const TDefCodigosLIVA &d = DefCodigosLIVA(tabla);
    // The DROP lets the script run again on the same connection. The alias must stay Ori, because
    // the NombreSQL expressions refer to it. All the texts go in one arg() call, so nothing inside
    // an inserted one is taken for a placeholder. The primary key on the copy serves the join when
    // saving.
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;\n"
                          "CREATE TEMPORARY TABLE %1 (PRIMARY KEY (%2)) AS SELECT Ori.*, %3 AS %4 "
                          "FROM %5 AS Ori WHERE (Ori.Id_Entidad = %6) ORDER BY Ori.%7;")
        .arg(L(d.Tmp), L(d.Clave), L(d.NombreSQL), L(d.Nombre), L(d.Tabla), Entero64SQL(idEntidad),
            L(d.Sistema));
}

bool GuardarCodigosLIVA(TCodigosLIVA tabla)
{
    const TDefCodigosLIVA &d = DefCodigosLIVA(tabla);
    TTransaccion unidad;
    // Only the own code travels back: other columns changed in the copy are ignored, and rows of
    // the mapping table without a partner in the copy stay as they are.
    EjecutarEnUnidad({ QStringLiteral("UPDATE %1 AS Ori INNER JOIN %2 AS TMP ON (Ori.%3 = TMP.%3) "
                                      "SET Ori.%4 = TMP.%4")
                           .arg(L(d.Tabla), L(d.Tmp), L(d.Clave), L(d.Propio)) });
    // TEMPORARY matters: in MySQL a plain DROP TABLE commits the open transaction, and this form
    // does not. After a save the script must run again before another edit.
    EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE %1").arg(L(d.Tmp)) });
    return unidad.confirmar();
}
