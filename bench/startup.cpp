// The program's start until its log-in dialog is painted, against the smallest Qt program that
// paints a dialog (bench_dialogo_trivial), both as fresh processes in the same run, alternating.
// Each process prints the monotonic clock at its first painting; the time counts from just
// before it is started. Warm starts find their files in the page cache; with "--frio" each start
// is also measured cold, after the page cache was dropped (root only: it makes every other
// process on the machine read its files from disk again for a moment). Also prints the shared
// libraries each program links.
//
//     bash scripts/bench.sh startup [rounds] [--frio] [folder of another build's program]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/procesos.h"
#include "session/cuentaconexion.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

long long ahoraNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

bool instalar(const QString &archivo, const QString &carpeta)
{
    const QString destino = QDir(carpeta).filePath(QFileInfo(archivo).fileName());
    if (::link(QFile::encodeName(archivo).constData(), QFile::encodeName(destino).constData()) == 0)
        return true;
    return QFile::copy(archivo, destino);
}

// Milliseconds from the start of the process to its painted dialog; negative when it printed no
// mark.
double medir(
    const QString &programa, const QStringList &argumentos, const QProcessEnvironment &entorno)
{
    const long long t0 = ahoraNs();
    const auto p = bench::IniciarProceso(programa, argumentos, entorno);
    QByteArray salida;
    const bool pintado = bench::EsperarMarca(*p, salida, "pintado ");
    if (!p->waitForFinished(120000)) {
        p->kill();
        p->waitForFinished();
    }
    salida += p->readAllStandardOutput();
    if (pintado && !bench::NumerosTras(salida, "pintado").isEmpty())
        return (bench::NumerosTras(salida, "pintado").first() - t0) / 1e6;
    std::fprintf(stderr, "%s: sin marca\n%s\n", qPrintable(programa), salida.constData());
    return -1;
}

// Drops the page cache, so that the next start reads its libraries and files from disk; whether
// it could (only root can).
bool vaciarCache()
{
    ::sync();
    QFile f(QStringLiteral("/proc/sys/vm/drop_caches"));
    return f.open(QIODevice::WriteOnly) && f.write("3\n") == 2;
}

// The shared libraries ldd lists for the program, and how many of them name the text.
QStringList bibliotecas(const QString &programa)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), { programa });
    ldd.waitForFinished(60000);
    QStringList r;
    for (const QString &l : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(u'\n'))
        if (l.contains(QLatin1String(".so")))
            r << l.trimmed().section(u' ', 0, 0);
    return r;
}

int Medicion(const QStringList &todos)
{
    QStringList args = todos;
    const bool frio = args.removeAll(QStringLiteral("--frio")) > 0;
    const int rondas = bench::Argumento(args, 1, 1, 15);
    if (!testsupport::serverParams().valid()) {
        std::fprintf(stderr, "CORVANTA_DB_HOST/CORVANTA_DB_PORT sin definir\n");
        return 2;
    }
    // The program installed in a folder of its own with its libraries, a fresh configuration and
    // a system code of its own on the server.
    QTemporaryDir carpeta(QStringLiteral(CORVANTA_BUILD_DIR "/arranque-XXXXXX"));
    if (!carpeta.isValid())
        return 2;
    const QString programa = carpeta.filePath(QStringLiteral("corvanta"));
    const QString origen = args.size() > 2 ? args[2] : QStringLiteral(CORVANTA_BUILD_DIR);
    for (const char *archivo :
        { "corvanta", "libtributel.so", "libcorvanta_navegador.so", "libcorvanta_multimedia.so" })
        if (QFileInfo::exists(QDir(origen).filePath(QLatin1String(archivo)))
            && !instalar(QDir(origen).filePath(QLatin1String(archivo)), carpeta.path()))
            std::fprintf(stderr, "no se instaló %s\n", archivo);
    const QString codigo = QStringLiteral("a%1").arg(QCoreApplication::applicationPid());
    {
        QFile ini(carpeta.filePath(QStringLiteral("corvanta.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return 2;
        ini.write(QStringLiteral("[Corvanta]\r\nCodigoSistema=%1\r\nBaseEmpresa=arranque\r\n")
                      .arg(codigo)
                      .toLatin1());
    }
    const QString home = carpeta.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("CORVANTA_REGISTRY_FILE"));
    entorno.insert(QStringLiteral("CORVANTA_CONFIG_DIR"), home);
    entorno.insert(QStringLiteral("HOME"), home);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The first start creates the database and registers the e-invoicing library: not measured.
    const QStringList argumentos { QStringLiteral("--medir-inicio"), QStringLiteral("--quit-after"),
        QStringLiteral("5000") };
    if (medir(programa, argumentos, entorno) < 0)
        return 1;
    const QString trivial = QStringLiteral(BENCH_DIALOGO_TRIVIAL);
    medir(trivial, {}, entorno);

    if (frio && !vaciarCache()) {
        std::fprintf(stderr, "--frio: no se pudo vaciar la caché de páginas (hace falta root)\n");
        return 2;
    }
    std::vector<double> tiempoTrivial, tiempoPrograma, frioTrivial, frioPrograma;
    for (int i = 0; i < rondas; ++i) {
        // Alternating which goes first, so that neither always runs right after the other.
        for (int k = 0; k < 2; ++k) {
            const bool esTrivial = (i + k) % 2 == 0;
            const QString &p = esTrivial ? trivial : programa;
            const QStringList a = esTrivial ? QStringList() : argumentos;
            if (frio) {
                vaciarCache();
                (esTrivial ? frioTrivial : frioPrograma).push_back(medir(p, a, entorno));
            }
            (esTrivial ? tiempoTrivial : tiempoPrograma).push_back(medir(p, a, entorno));
        }
    }
    if (frio) {
        const double ft = bench::median(frioTrivial), fp = bench::median(frioPrograma);
        std::printf("cold start (page cache dropped before each), median of %d:\n", rondas);
        std::printf("trivial Qt dialog program: %.1f ms\n", ft);
        std::printf("program to its log-in dialog: %.1f ms\n", fp);
        std::printf("ratio program/trivial, cold: %.2f\n", ft > 0 ? fp / ft : 0.0);
    }
    const double mt = bench::median(tiempoTrivial), mp = bench::median(tiempoPrograma);
    const QStringList libsPrograma = bibliotecas(programa), libsTrivial = bibliotecas(trivial);
    auto cuenta
        = [&](const char *texto) { return int(libsPrograma.filter(QLatin1String(texto)).size()); };
    std::printf(
        "warm start (the files in the page cache), fresh processes, median of %d:\n", rondas);
    std::printf("trivial Qt dialog program: %.1f ms (%lld shared libraries)\n", mt,
        (long long)libsTrivial.size());
    std::printf("program (%s) to its log-in dialog: %.1f ms (%lld shared libraries; WebEngine %d, "
                "Multimedia %d)\n",
        qPrintable(origen), mp, (long long)libsPrograma.size(), cuenta("WebEngine"),
        cuenta("Multimedia"));
    std::printf("ratio program/trivial: %.2f\n", mt > 0 ? mp / mt : 0.0);

    // The database and account the first start made.
    QSqlDatabase db = testsupport::openServerConnection(QStringLiteral("arranque"));
    QSqlQuery q(db);
    if (q.exec(QStringLiteral(
            "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '%1%'")
                   .arg(codigo)))
        while (q.next()) {
            const QString base = q.value(0).toString();
            QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
            QSqlQuery(db).exec(
                QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(CuentaConexion(base)));
        }
    q = QSqlQuery();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("arranque"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
