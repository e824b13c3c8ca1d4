/*
 * Writes companies to a file of consecutive records and replaces the stored companies with those
 * of such a file. An export loads each company in scope and encodes it; an import decodes the
 * whole file, makes sure no other table uses the present companies, asks for confirmation and only
 * then changes data. The imported rows first go to the temporary table TMPEMP, and the replacement
 * then moves them into Empresas within one transaction. Both directions share the same scope
 * condition, which depends on whether the user is the supervisor.
 */
#include "companies/archivoempresas.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/registroimportado.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"

#include <QSaveFile>
#include <vector>

namespace {

const QString kFiltro = QStringLiteral("Archivo de exportación(*.ZPX);;*.*");
const QString kErrorArchivo = QStringLiteral("Error en archivo de Empresas.");

const QString kNombreArchivo = QStringLiteral("Empresas.zpx");

// Companies whose rows the export writes and the import replaces: those of the current entity,
// or every one for the supervisor.
QString alcance()
{
    // The :entidad placeholder appears only for other users, so a statement using this text has to
    // be passed through parametroAlcance before it runs.
    return EsSupervisor() ? QStringLiteral("(1 = 1)") : QStringLiteral("(Id_Entidad = :entidad)");
}

// Asks the same question as alcance(), which keeps the binding and the placeholder together;
// change one and the other must follow.
void parametroAlcance(platform::Query &q)
{
    if (!EsSupervisor())
        q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
}

// Tables whose rows point at companies (besides the rows the company triggers keep).
QStringList tablasQueApuntan()
{
    // References are recognised by column name alone. A new table that points at companies through
    // another name has to be added here, or an import would leave its rows pointing at deleted
    // companies. The excluded companion tables are emptied by reemplazarEmpresas itself.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME"),
        QStringLiteral("FROM information_schema.COLUMNS"),
        QStringLiteral("WHERE TABLE_SCHEMA = DATABASE()"),
        QStringLiteral("  AND COLUMN_NAME IN ('Id_Empresa', 'Id_Emp', 'Id_EmpProv')"),
        QStringLiteral("  AND TABLE_NAME NOT IN ('Empresas', 'EmpresasInx', 'EmpresasAux', "
                       "'CCEmpreInxSaldos', 'TMPEMP')"),
        QStringLiteral("ORDER BY TABLE_NAME") });
    q->open();
    QStringList r;
    // One query per table and column, with LIMIT 1 since a single row is enough to block the
    // import. A table with two such columns in use appears twice in the list.
    for (q->first(); !q->eof(); q->next()) {
        // Names from the server's own catalogue, quoted all the same.
        const QString cuenta = QStringLiteral("SELECT 1 FROM `%1` WHERE `%2` IN (SELECT Id_Empresa "
                                              "FROM Empresas WHERE %3) LIMIT 1")
                                   .arg(q->field(0).asString(), q->field(1).asString(), alcance());
        auto c = ConsultaDtMod({ cuenta });
        parametroAlcance(*c);
        c->open();
        if (!c->isEmpty())
            r << q->field(0).asString();
    }
    return r;
}

// The statements of the replacement, in one unit of work.
void reemplazarEmpresas()
{
    // Has to run inside the caller's open transaction, with TMPEMP already filled. The companion
    // tables go first because their deletions find the ids through Empresas; once those rows were
    // gone, the subquery would return nothing and the companions would stay behind.
    const bool todas = EsSupervisor();
    const QString lista
        = QStringLiteral("(SELECT Id_Empresa FROM Empresas WHERE %1)").arg(alcance());
    // The companion rows of the replaced companies would point at the new companies' ids.
    EjecutarEnUnidad(
        { QStringLiteral("DELETE FROM EmpresasInx WHERE Id_Emp IN ") + lista }, parametroAlcance);
    EjecutarEnUnidad(
        { QStringLiteral("DELETE FROM EmpresasAux WHERE Id_Emp IN ") + lista }, parametroAlcance);
    EjecutarEnUnidad({ QStringLiteral("DELETE FROM CCEmpreInxSaldos WHERE Id_Emp IN ") + lista },
        parametroAlcance);
    EjecutarEnUnidad(
        { QStringLiteral("DELETE FROM Empresas WHERE ") + alcance() }, parametroAlcance);
    // The supervisor's scope covers all companies, so the table is empty by now and the ids of
    // TMPEMP can be copied without clashing.
    if (todas) {
        // The file's order gives the ids 1, 2, 3...
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO Empresas SELECT * FROM TMPEMP ORDER BY Id_Empresa") },
            parametroAlcance);
    } else {
        // Other entities keep their companies and ids: the new rows take fresh ones.
        auto cols
            = ConsultaDtMod({ QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS"),
                QStringLiteral("WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'Empresas'"),
                QStringLiteral("  AND COLUMN_NAME <> 'Id_Empresa' ORDER BY ORDINAL_POSITION") });
        // The columns are read from the catalogue, so a column added to Empresas is carried over
        // without a change here. Only Id_Empresa is left out, for the server to assign.
        cols->open();
        QStringList nombres;
        for (cols->first(); !cols->eof(); cols->next())
            nombres << QLatin1Char('`') + cols->field(0).asString() + QLatin1Char('`');
        // The single argument fills both %1 marks, so the target and source columns are in the
        // same order.
        const QString l = nombres.join(QStringLiteral(", "));
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO Empresas(%1) SELECT %1 FROM TMPEMP ORDER BY Id_Empresa")
                    .arg(l) },
            parametroAlcance);
    }
}

} // namespace

// False without a connection, with no companies in scope, or when the file cannot be opened or
// committed; only the file failures show a message here.
bool ExportarEmpresasArchivo(const QString &archivo)
{
    if (!DtModConectado())
        return false;
    auto ids = ConsultaDtMod(
        { QStringLiteral("SELECT Id_Empresa AS Id"), QStringLiteral("FROM Empresas"),
            QStringLiteral("WHERE ") + alcance(), QStringLiteral("ORDER BY Id_Empresa") });
    parametroAlcance(*ids);
    ids->open();
    if (ids->isEmpty())
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed export
    // leaves an earlier file of that name intact. A write error makes commit fail, which is why
    // the writes in the loop are not checked one by one.
    QSaveFile f(archivo);
    const QString error
        = QStringLiteral("ERROR: imposible acceder al archivo ") + MayusculasConAcentos(archivo);
    if (!f.open(QIODevice::WriteOnly)) {
        MsjError(error);
        return false;
    }
    const int n = ids->recordCount();
    MsjEsperaMostrar(MsjEsperaTrabajando, QStringLiteral("Exportando Empresas..."));
    for (ids->first(); !ids->eof(); ids->next()) {
        TREmpresa e;
        // A company that vanished meanwhile is written cleared, so the count still matches.
        CargarEmpresa(EmpOrdXId, ids->field(0).asInteger(), e);
        f.write(CodificarRegistroEmpresa(e));
    }
    MsjEsperaCerrar();
    if (!f.commit()) {
        MsjError(error);
        return false;
    }
    RegistrarLog(QStringLiteral("Exportadas %1 Empresas a ").arg(n) + archivo);
    return true;
}

// Everything that can refuse the import without changing data comes first: reading the file,
// looking for references, asking the user. True means that the transaction was confirmed.
bool ImportarEmpresasArchivo(const QString &archivo)
{
    if (!DtModConectado())
        return false;
    // A damaged or foreign file (a trailing part shorter than a record, an amount that is not a
    // number): nothing is read from it.
    std::vector<TREmpresa> registros;
    if (!LeerRegistrosArchivo(archivo, kErrorArchivo,
            QStringLiteral("El archivo no contiene Empresas."), TamanioRegistroEmpresa,
            DecodificarRegistroEmpresa, registros))
        return false;
    const int n = int(registros.size());
    // Checked before the confirmation, so the user is not asked to approve an import that cannot
    // go ahead.
    const QStringList usadas = tablasQueApuntan();
    if (!usadas.isEmpty()) {
        MsjError(QStringLiteral("No se pueden importar Empresas: hay registros que apuntan a las "
                                "Empresas actuales (")
            + usadas.join(QStringLiteral(", ")) + QStringLiteral(")."));
        return false;
    }
    if (!MsjConfirmacion(QStringLiteral("Esta operación es IRREVERSIBLE, \reliminará todos los "
                                        "registros de la tabla de Empresas \ry los reemplazará por "
                                        "los registros importados,\rContinua?")))
        return false;

    // Read once for all records; the entity and branch that the file carries are overwritten with
    // these.
    const qint64 entidad = GetIdEntidad();
    const int sucursal = GetIdSucursal();
    MsjEsperaMostrar(MsjEsperaTrabajando, QStringLiteral("Importando Empresas..."));
    bool ok = false;
    try {
        // A temporary table lasts as long as its connection, so one left by an earlier import
        // would make the CREATE fail.
        auto tmp = ConsultaDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TMPEMP;") });
        tmp->execSql();
        // LIKE keeps the counter, so the rows are numbered in the file's order.
        tmp->setSql({ QStringLiteral("CREATE TEMPORARY TABLE TMPEMP LIKE Empresas;") });
        tmp->execSql();
        TTransaccion t;
        if (t.abierta()) {
            {
                // While this object lives, TablaEmpresas() names TMPEMP, so the ordinary insert
                // fills the temporary table. The block ends before the replacement starts, and
                // Empresas keeps its rows until then.
                TTablaEmpresasTemporal tabla(QStringLiteral("TMPEMP"));
                for (int i = 0; i < n; ++i) {
                    TREmpresa &e = registros[size_t(i)];
                    e.IdEntidad = entidad;
                    e.IdSucursal = quint8(sucursal);
                    if (e.IdPais == 0)
                        e.IdPais = 200;
                    try {
                        detail::InsertarFilaEmpresa(DtMod->MyConnection, TablaEmpresas(), e);
                    } catch (const platform::DatabaseError &error) {
                        // Rethrown with the record's position, counted from 1, and its code: a
                        // failure at i = 0 is reported as record 1. The outer catch shows it, and
                        // reemplazarEmpresas is never reached.
                        throw platform::DatabaseError(
                            RegistroImportado(i + 1, e.Codigo, MotivoRegistroRechazado(error)));
                    }
                }
            }
            reemplazarEmpresas();
            ok = t.confirmar();
        }
        // Covers the failures that raise no exception: a transaction that did not open or was not
        // confirmed.
        if (!ok)
            MsjError(kErrorArchivo + QStringLiteral("\n") + t.ultimoError());
    } catch (const platform::DatabaseError &e) {
        MsjError(kErrorArchivo + QStringLiteral("\n") + e.message());
    }
    // Runs after success and after a database error alike. A failure to drop the table is ignored,
    // since it does not change whether the companies were imported.
    try {
        ConsultaDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TMPEMP;") })->execSql();
    } catch (const platform::DatabaseError &) { }
    MsjEsperaCerrar();
    if (ok) {
        RegistrarLog(QStringLiteral("Importadas %1 Empresas de ").arg(n) + archivo);
        MsjInformacion(QStringLiteral("Empresas importadas con éxito."));
    }
    return ok;
}

void ExportarEmpresas()
{
    if (DtModConectado())
        ExportarAArchivoElegido(QStringLiteral("Guardar exportación de Empresas"), kFiltro,
            kNombreArchivo, &ExportarEmpresasArchivo);
}

// Only picks the file; the checks, the confirmation and the replacement happen in
// ImportarEmpresasArchivo, which can also be called directly with a path.
void ImportarEmpresas()
{
    if (DtModConectado())
        ImportarDeArchivoElegido(QStringLiteral("Abrir exportación de Empresas"), kFiltro,
            kNombreArchivo, &ImportarEmpresasArchivo);
}
