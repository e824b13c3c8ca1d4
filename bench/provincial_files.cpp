// The gross-income files of a month over `rows` rows each: the province's perceptions (monthly
// method; the hash step timed on its own), the City's perceptions made and the multilateral
// perceptions suffered, each timed from its query to the file on disk against a plain read of the
// same rows in the same run. Then income-tax withholdings on salaries saved by 8 workstations at
// once, each a process of its own (GrabarRetencionGanancias: voucher, tax row and numerator in
// one unit), against the rows those saves stored replayed by 8 other processes with plain client
// statements under the numerator row's lock; numbers skipped or repeated are counted on both
// sides (the save's mark row is replayed with a mark of its own). Prints the ratios; needs the
// private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh provincial_files [rows] [withholdings per workstation]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/procesos.h"
#include "bench/reproduccion.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/usuarios.h"
#include "taxbooks/ganancias/retencionesganancias.h"
#include "taxbooks/ingresosbrutos/arba.h"
#include "taxbooks/ingresosbrutos/operacionesibb.h"
#include "tests/support/msjguion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::lecturaPlana;
using bench::ms;

constexpr qint64 kEntidad = 5;
constexpr qint32 kPtoVta = 1;
constexpr qint32 kEmpleado = 1000;

// A workstation (--puesto base count start): `count` salary withholdings of the employee, then
// the id of its last voucher (MUESTRA) for the replay.
int puesto(const QStringList &a)
{
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, a[2]))
        return 1;
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    UsuarioActual.IdUsuario = 1;
    UsuarioActual.Usuario = QStringLiteral("bench");
    const platform::ScopedSetter<std::function<int()>> ptoVta(
        FijarDefaultIdPtoVta, [] { return kPtoVta; });
    TRetencionGanancias r;
    if (!CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, kEmpleado, r.Empresa))
        return 1;
    r.Fecha = QDateAFecha(QDate(2026, 3, 2));
    r.BaseImp = TImporte::DesdeTexto(QStringLiteral("250000"));
    r.Importe = TImporte::DesdeTexto(QStringLiteral("12345.67"));
    const int cantidad = a[3].toInt();
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    bench::EsperarLargada(a[4]);
    int fallas = 0;
    qint64 ultimo = 0;
    for (int i = 0; i < cantidad; ++i) {
        r.Numero = QString::number(i + 1);
        TRComprobante comp;
        if (GrabarRetencionGanancias(r, comp))
            ultimo = comp.IdComprobante;
        else
            ++fallas;
    }
    if (fallas)
        std::fprintf(stderr, "%s\n", qPrintable(guion.textos().join(u'\n')));
    std::printf("MUESTRA %lld\n", ultimo);
    bench::AvisarFin(fallas);
    LiberarDtMod();
    return 0;
}

// A month of sales invoices with a perception each in the province (ids 1..rows) and in the City
// (rows + 1..2 rows), and purchase invoices with a perception suffered in one of five
// jurisdictions (2 rows + 1..3 rows).
void sembrar(QSqlDatabase db, int rows)
{
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(3 * rows + 10));
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
            "TipoDocumento, CUIT, CodCondIVA, TIngBrutos, NroIngBrutos, Divisa, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 500) "
            "SELECT n, %1, 1, CONCAT('C', n), CONCAT('Cliente Ñandú Peñaloza ', n), 'C', 80, "
            "'20-11111111-2', IF(MOD(n, 3) = 0, 7, 2), 1 + MOD(n, 3), IF(MOD(n, 4) = 0, '', "
            "'901-123456-7'), 'P', 20 FROM s")
            .arg(kEntidad));
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, "
                       "Clase, CUIT, Divisa, CuentaCC, Estado) VALUES (%1, %2, 1, 'E1', 'Juan "
                       "Empleado', 'E', '20-30303030-3', 'P', 0, 20)")
            .arg(kEmpleado)
            .arg(kEntidad));
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, NroCUIT, SubTotal, IVA, Total, TotalOtrosTributos, "
            "ImpRetPercIngBrutos, Divisa, CotizacionDivisa, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %4) "
            "SELECT n, %1, 1, %3, IF(n > 2 * %2, IF(MOD(n, 2) = 0, 26, 27), IF(MOD(n, 2) = 0, "
            "12, 13)), '0001', LPAD(n, 8, '0'), DATE_ADD('2026-03-01', INTERVAL MOD(n, 31) DAY), "
            "DATE_ADD('2026-03-01', INTERVAL MOD(n, 31) DAY), MOD(n, 500) + 1, "
            "CONCAT('C', MOD(n, 500) + 1), CONCAT('Cliente Ñandú ', MOD(n, 500) + 1), "
            "'20-11111111-2', 100 + MOD(n, 1000), 21 + MOD(n, 1000) * 0.21, "
            "124 + MOD(n, 1000) * 1.24, 3 + MOD(n, 1000) * 0.03, 3 + MOD(n, 1000) * 0.03, 'P', "
            "1, 20 FROM s")
            .arg(kEntidad)
            .arg(rows)
            .arg(kPtoVta)
            .arg(3 * rows));
    bench::run(db,
        QStringLiteral(
            "INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_PtoVta, Id_Empresa, "
            "Id_Comprobante, Id_CompCertificado, TipoCompCertificado, Fecha, Id_Tributo, "
            "Id_TipoAnticipoTributo, Id_GrupoAFIP, Id_Provincia, Porc, BaseImp, Importe, Estado) "
            "SELECT Id_Entidad, Id_PtoVta, Id_Empresa, Id_Comprobante, Id_Comprobante, "
            "TipoComprobante, Fecha, 2, 1, 2, IF(Id_Comprobante <= %1, 2, IF(Id_Comprobante <= "
            "2 * %1, 1, 2 + MOD(Id_Comprobante, 5))), 3, SubTotal, TotalOtrosTributos, 20 "
            "FROM Facturas")
            .arg(rows));
    bench::run(db,
        QStringLiteral("ANALYZE TABLE Empresas, Facturas, "
                       "ComprobantesFacturasOtrosTributos"));
}

struct TArchivoMedido
{
    const char *nombre;
    QString plano; // the same rows, read plainly
    // Writes the file; `consulta` takes the milliseconds its query took to open.
    std::function<bool(const QString &ruta, double &consulta)> escribir;
    std::vector<double> msPlano, msArchivo, msConsulta;
    qint64 lineas = 0;
};

int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 10, 100000);
    const int cada = bench::Argumento(args, 2, 5, 100);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bibb"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarEntidad(db, kEntidad);
    bench::run(db,
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Estado) "
                       "VALUES (%1, %2, '0001', 20)")
            .arg(kPtoVta)
            .arg(kEntidad));
    bench::run(db, QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(kPtoVta));
    sembrar(db, rows);
    bench::AbrirSesionBench(kEntidad, 2, true);

    QTemporaryDir dir;
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    const TPeriodoArba mensual { 2026, 3, TMetodoArba::Mensual, 1 };
    const TPeriodoIB mes = MesCompleto(2026, 3);
    const QString fechas = QStringLiteral("OT.Fecha BETWEEN '2026-03-01' AND '2026-03-31' AND "
                                          "OT.Id_Entidad = %1 AND NOT (F.Estado IN (3, 22))")
                               .arg(kEntidad);
    // What a line is made of: the tax row, its voucher and its company, in the file's order.
    const QString desde = QStringLiteral(
        "SELECT OT.Id_OtroTributo, OT.Id_Comprobante, OT.Id_CompCertificado, OT.Id_Provincia, "
        "OT.Fecha, OT.Porc, OT.BaseImp, OT.Importe, F.TipoComprobante, F.NroPtoVta, "
        "F.NroComprobante, F.NroCUIT, F.Fecha AS FechaComprobante, F.Total, F.IVA, "
        "F.TotalOtrosTributos, F.ImpRetPercIngBrutos, F.CodigoEmpresa, F.NombreEmpresa, "
        "E.Nombre, E.CUIT, E.TipoDocumento, E.CodCondIVA, E.TIngBrutos, E.NroIngBrutos "
        "FROM ComprobantesFacturasOtrosTributos AS OT JOIN Facturas AS F ON F.Id_Comprobante = "
        "OT.Id_Comprobante LEFT JOIN Empresas AS E ON E.Id_Empresa = OT.Id_Empresa WHERE ");
    const QString orden = QStringLiteral(" ORDER BY OT.Fecha, OT.Id_OtroTributo");
    const TEntidadIBB entidad = EntidadIBBActual();
    // Opens the rows of the kind and writes its file.
    const auto archivoIBB = [&](TArchivoIBB tipo) {
        return [&, tipo](const QString &ruta, double &consulta) {
            platform::Query q(DtMod->MyConnection);
            consulta = bench::medir([&] { AbrirOperacionesIBB(q, tipo, mes, {}); });
            return EscribirArchivoIBB(
                q, ruta, [&](const TFilaDatos &f) { return LineaIBB(tipo, entidad, f); });
        };
    };
    std::vector<TArchivoMedido> archivos;
    archivos.push_back({ "province's perceptions (monthly)",
        desde + QStringLiteral("OT.Id_Provincia = 2 AND OT.Id_Tributo = 2 AND ") + fechas
            + QStringLiteral(" AND OT.TipoCompCertificado IN (12, 13)") + orden,
        [&](const QString &ruta, double &consulta) {
            platform::Query q(DtMod->MyConnection);
            consulta = bench::medir([&] { AbrirPercepcionesArba(q, mensual.Fechas(), {}); });
            return EscribirArchivoIBB(q, ruta,
                [](const TFilaDatos &f) { return LineaPercepcionArba(f, TMetodoArba::Mensual); });
        },
        {}, {}, {} });
    archivos.push_back({ "City's perceptions made",
        desde + QStringLiteral("OT.Id_Provincia = 1 AND OT.Id_Tributo = 2 AND ") + fechas
            + QStringLiteral(" AND OT.TipoCompCertificado IN (12, 13)") + orden,
        archivoIBB(TArchivoIBB::AgipPracticadas), {}, {}, {} });
    archivos.push_back({ "multilateral perceptions suffered",
        desde + QStringLiteral("OT.Id_Tributo = 2 AND ") + fechas
            + QStringLiteral(" AND OT.TipoCompCertificado IN (26, 27)") + orden,
        archivoIBB(TArchivoIBB::SiferePercepciones), {}, {}, {} });

    std::vector<double> hash;
    long long checksum = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        for (size_t k = 0; k < archivos.size(); ++k) {
            TArchivoMedido &a = archivos[k];
            a.msPlano.push_back(lecturaPlana(db, a.plano, checksum));
            const QString ruta = dir.filePath(QStringLiteral("archivo%1_%2.txt").arg(k).arg(ronda));
            QElapsedTimer t;
            t.start();
            double consulta = 0;
            if (!a.escribir(ruta, consulta))
                std::fprintf(stderr, "%s: %s\n", a.nombre, qPrintable(guion.textos().join(u'\n')));
            a.msArchivo.push_back(ms(t));
            a.msConsulta.push_back(consulta);
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly))
                a.lineas = f.readAll().count('\n');
            checksum += a.lineas;
            if (k == 0) {
                t.restart();
                const QString zip = AplicarHashArba(ruta);
                hash.push_back(ms(t));
                checksum += QFileInfo(zip).size();
            }
        }
    }
    // Salary withholdings, all workstations on the one point of sale.
    const auto tablas = bench::TablasDelComprobante(db, base);
    std::vector<QStringList> puestos;
    for (int p = 0; p < bench::kPuestos; ++p)
        puestos.push_back({ QStringLiteral("--puesto"), base, QString::number(cada) });
    const bench::TResultadoDistribucion r = bench::CorrerDistribucion(db, base, tablas, puestos,
        std::vector<int>(bench::kPuestos, kPtoVta), cada, dir.path(), 0, false);

    bench::BorrarBaseEmpresa(db, base);

    std::printf("Gross-income files over %d rows each (medians of 3):\n", rows);
    for (const TArchivoMedido &a : archivos) {
        const double p = bench::median(a.msPlano), f = bench::median(a.msArchivo);
        std::printf("%s: plain read %.1f ms, file %.1f ms (%lld lines; its query opened in %.1f "
                    "ms), ratio file/plain %.2f\n",
            a.nombre, p, f, a.lineas, bench::median(a.msConsulta), f / p);
    }
    std::printf("province's hash step (zip, digest, rename): %.1f ms\n", bench::median(hash));
    const int total = bench::kPuestos * cada;
    std::printf("Salary withholdings by %d workstations, %d in all:\n", bench::kPuestos, total);
    bench::InformarDistribuciones("GrabarRetencionGanancias", { r }, total);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(
        argc, argv, Medicion, { { "--puesto", 4, puesto }, bench::ModoReplicar() });
}
