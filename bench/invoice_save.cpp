// Vouchers saved per second by 8 workstations through the invoicing final save
// (GrabarComprobanteFacturador: each workstation a process of its own, with its main data module,
// a voucher being edited without a window and one draft of 3 to 5 lines at two VAT rates that move
// stock, saved again and again) against the rows those saves stored, replayed by 8 other processes
// with plain client statements (literal text, nothing prepared on the server): one transaction per
// voucher that takes the numerator row first (SELECT ... FOR UPDATE), inserts every row the save
// stored for the voucher (header, index copy, lines, VAT, companion tables, stock journal, current
// account, log), one statement per table, advances the numerator and commits. Three layouts: all
// workstations on one point of sale; each on a point of sale of its own; each on a point of sale
// of its own selling its own articles to its own customer (nothing shared). Prints both rates,
// their ratio, numbers skipped or repeated, and the statements one save sends (the session's
// status counters) by the number of lines of its draft. Needs the private server's
// CORVANTA_DB_* (scripts/bench.sh invoice_save).
//
//     build/bench/bench_invoice_save [vouchers per workstation]

#include "bench/basefacturacion.h"
#include "bench/reproduccion.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/arranqueprueba.h"

#include <QApplication>
#include <cstdio>
#include <vector>

namespace {

// Article codes: five shared, or five of the workstation's own; rates 21% and 10.5% alternate.
QByteArray codigoArticulo(int p, int k, bool propio)
{
    return propio ? QByteArray("P") + QByteArray::number(p) + 'A' + QByteArray::number(k)
                  : QByteArray("A") + QByteArray::number(k);
}

void sembrar(QSqlDatabase db)
{
    QStringList sql { QStringLiteral(
                          "UPDATE Sucursales SET DecimalesPrecios = 2 WHERE Id_Sucursal = 1"),
        QStringLiteral("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')"),
        QStringLiteral("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('P', "
                       "'PESOS', '$', 1)") };
    QStringList empresas, ptos, articulos;
    for (int p = 0; p < bench::kPuestos; ++p) {
        empresas << QStringLiteral("(%1, 5, 1, 'C%1', 'Cliente %1 SA', 'C', 2, 80, '20111111112', "
                                   "10, 2, 200, 3, 1, 'P', 20)")
                        .arg(40 + p);
        ptos << QStringLiteral("(%1, 5, '%2', 'Manual', 1)")
                    .arg(p + 1)
                    .arg(p + 1, 4, 10, QLatin1Char('0'));
    }
    int id = 1;
    const auto articulo = [&](const QByteArray &codigo, int k) {
        const bool reducida = k % 2 == 0;
        articulos << QStringLiteral(
            "(%1, 5, '%2', '', 'Artículo %2', %3, 60, 'P', %4, %5, 100, 1, 20)")
                         .arg(id++)
                         .arg(QString::fromLatin1(codigo))
                         .arg(100 + 7 * k)
                         .arg(reducida ? 4 : 5)
                         .arg(reducida ? QStringLiteral("10.5") : QStringLiteral("21"));
    };
    for (int k = 1; k <= 5; ++k)
        articulo(codigoArticulo(0, k, false), k);
    for (int p = 0; p < bench::kPuestos; ++p)
        for (int k = 1; k <= 5; ++k)
            articulo(codigoArticulo(p, k, true), k);
    sql << QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                          "Nombre, Clase, CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, "
                          "Id_Pais, CodigoProvincia, CuentaCC, Divisa, Estado) VALUES ")
            + empresas.join(u',')
        << QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
                          "Descripcion, Id_PtoVtaClase) VALUES ")
            + ptos.join(u',')
        << QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, "
                          "Descripcion, PrecioVenta1, CostoUltimaCompra, Divisa, Id_TasaIVA, "
                          "PorcentajeAlicuotaIVA, GravadoIVA, EsPVenta, Estado) VALUES ")
            + articulos.join(u',');
    for (int p = 0; p < bench::kPuestos; ++p)
        sql << QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(p + 1);
    for (const QString &s : sql)
        bench::run(db, s);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ArrancarProcesoPrueba();
    const QStringList args = app.arguments();
    if (args.size() > 7 && args[1] == QLatin1String("--puesto")) {
        // --puesto base cada ptovta empresa code:quantity,... largada
        pruebas::TBorradorPuesto borrador;
        borrador.ptoVta = args[4].toLongLong();
        borrador.empresa = args[5].toLatin1();
        borrador.lineas.clear();
        for (const QString &l : args[6].split(u','))
            borrador.lineas.emplace_back(
                l.section(u':', 0, 0).toLatin1(), l.section(u':', 1, 1).toLatin1());
        borrador.contarSentencias = true;
        // Sales on account, as the program posts them: the current-account movement is part
        // of the save.
        pruebas::PuestoDeGrabacion(
            args[2], args[3].toInt(), args[7], true,
            [](TServiciosGrabacionFacturador &p, const TServiciosGrabacionFacturador &programa) {
                p.PrepararCobroComprobante = programa.PrepararCobroComprobante;
                p.AsentarCobroComprobante = programa.AsentarCobroComprobante;
                p.ProcesarCobroComprobante = programa.ProcesarCobroComprobante;
            },
            borrador);
        return 0;
    }
    if (args.size() > 5 && args[1] == QLatin1String("--plano"))
        return bench::Replicar(args[2], args[3], args[4].toInt(), args[5]);

    const int cada = argc > 1 ? std::max(5, std::atoi(argv[1])) : 40;
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("binvsave"));
    if (base.isEmpty())
        return 2;
    sembrar(DtMod->MyConnection->sqlDatabase());
    bench::CorrerDistribuciones(
        base, cada, "GrabarComprobanteFacturador", [&](int p, const bench::TDistribucion &d) {
            QStringList lineas;
            for (int k = 1; k <= bench::LineasDelPuesto(p); ++k)
                lineas << QStringLiteral("%1:%2")
                              .arg(QString::fromLatin1(codigoArticulo(p, k, d.nadaCompartido)))
                              .arg(k);
            return QStringList { QStringLiteral("--puesto"), base, QString::number(cada),
                QString::number(d.ptoVtaPropio ? p + 1 : 1),
                QStringLiteral("C%1").arg(d.nadaCompartido ? 40 + p : 40), lineas.join(u',') };
        });
    return 0;
}
