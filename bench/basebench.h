#pragma once
// What the benchmarks share: one statement with its error on stderr, and a company database of
// their own on the private server (the shared schema built first).

#include "foundation/dtmod.h"
#include "printing/reportegrilla.h"
#include "session/catalogoscripts.h"
#include "session/creacionbase.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"
#include "vouchers/tiposcomprobantes.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A plain forward-only read of every row and column of the SELECT; the milliseconds.
inline double lecturaPlana(QSqlDatabase db, const QString &sql, long long &checksum)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    const int n = q.record().count();
    while (q.next())
        for (int i = 0; i < n; ++i)
            checksum += q.value(i).isNull() ? 0 : 1;
    return t.nsecsElapsed() / 1e6;
}

inline bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

inline double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The milliseconds one call takes.
inline double medir(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return ms(t);
}

// Prints "<rotulo>: <razon> (limit <limite>)", marked when over it; whether it is within.
inline bool InformarLimite(const char *rotulo, double razon, double limite)
{
    std::printf("%s: %.2f (limit %.2f)%s\n", rotulo, razon, limite,
        razon <= limite ? "" : "  OVER THE LIMIT");
    return razon <= limite;
}

// Reads and lays out a grid report; its pages. The checksum takes its count and summary cells.
inline int ArmarReporte(const TDescripcionGrilla &d, long long &checksum)
{
    TReporteGrilla r(d);
    r.Leer();
    r.Armar();
    const auto hojas = r.Reporte.prepare(0);
    checksum += r.CantidadFinal + qint64(r.CeldasResumen.size());
    return int(hojas.size());
}

// Entity `entidad` ("Uno SA") with its branch 1 ("Central"), through the main connection.
inline bool SembrarEntidad(QSqlDatabase db, qint64 entidad)
{
    return run(db,
               QStringLiteral("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) "
                              "VALUES (%1, '20111111112', 'Uno SA', 20)")
                   .arg(entidad))
        && run(db,
            QStringLiteral(
                "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Estado) "
                "VALUES (1, %1, '', 'Central', 20)")
                .arg(entidad));
}

// Entity `entidad` ("Cinco SA", of VAT condition `codCondIva`) with its branch 1 ("Central").
inline bool SembrarEntidadIva(QSqlDatabase db, qint64 entidad, int codCondIva)
{
    return run(db,
               QStringLiteral(
                   "INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA, "
                   "Estado) VALUES (%1, '20111111112', 'Cinco SA', %2, 20)")
                   .arg(entidad)
                   .arg(codCondIva))
        && run(db,
            QStringLiteral("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Estado) "
                           "VALUES (1, %1, 'Central', 20)")
                .arg(entidad));
}

// The session a measured screen or report runs in: the entity and branch 1 current, a supervisor
// "bench" logged in (kept to the current entity when `filtraEntidad`), and, when `sistemaTipos`
// is not 0, the voucher types of that system loaded.
inline void AbrirSesionBench(qint64 entidad, int sistemaTipos = 0, bool filtraEntidad = false)
{
    RefrescarTablasSistema();
    PosicionarEntidad(entidad);
    PosicionarSucursal(1);
    if (sistemaTipos != 0)
        InicializarTiposComprobantes(sistemaTipos, false, true);
    UsuarioActual.IdUsuario = 1;
    UsuarioActual.Usuario = QStringLiteral("bench");
    UsuarioActual.FiltraSisXEntActiva = filtraEntidad;
    FijarEsSupervisor([] { return true; });
}

// A new company database named from the prefix, with every script of the catalogue; `sembrar`
// may write rows through the administrator connection. Empty after telling why on stderr.
inline QString CrearBaseEmpresaBench(
    const QString &prefijo, const std::function<void(QSqlDatabase, const QString &)> &sembrar = {})
{
    if (!testsupport::serverParams().valid()) {
        std::fprintf(stderr, "CORVANTA_DB_HOST/CORVANTA_DB_PORT sin definir\n");
        return {};
    }
    const QString kz = testsupport::ensureKzTables();
    if (!kz.isEmpty()) {
        std::fprintf(stderr, "kztables: %s\n", qPrintable(kz));
        return {};
    }
    const QString base = testsupport::uniqueDatabaseName(prefijo);
    bool creada = false;
    {
        QSqlDatabase a = testsupport::openServerConnection(QStringLiteral("admin"));
        QSqlQuery(a).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        TCatalogoScripts catalogo;
        QString error;
        creada = CrearBaseEmpresa(a, base, catalogo, &error);
        if (!creada)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        else if (sembrar)
            sembrar(a, base);
        a.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    return creada ? base : QString();
}

// The same, with the main data module created and connected to it; empty when anything failed.
inline QString AbrirBaseEmpresa(const QString &prefijo)
{
    const QString base = CrearBaseEmpresaBench(prefijo);
    if (base.isEmpty())
        return {};
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, base))
        return {};
    return base;
}

// The end of AbrirBaseEmpresa's work: drops the database, lets go of `db` and frees the main data
// module.
inline void BorrarBaseEmpresa(QSqlDatabase &db, const QString &base)
{
    run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    LiberarDtMod();
}

} // namespace bench
