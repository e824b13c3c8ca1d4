// The information regime of purchases and sales: every field of its records read against the
// format's table, each refusal with its message and the limits of its rules, and the screen's
// export of a seeded month (files replaced whole, the result report saved as PDF beside them).

#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "taxbooks/archivofiscal.h"
#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"
#include "taxbooks/pantalla/frmsiapreginfo.h"
#include "taxbooks/siap/rg3685.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/taxbooks/libroiva_prueba.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using dialogos::AlMostrarse;

struct TCampo
{
    int ancho;
    QByteArray valor;
};

void verificar(const QString &linea, const std::vector<TCampo> &campos)
{
    const QByteArray l = linea.toLatin1();
    int pos = 0;
    for (const TCampo &c : campos) {
        EXPECT_EQ(c.valor.size(), c.ancho) << "tabla: " << c.valor.toStdString();
        EXPECT_EQ(l.mid(pos, c.ancho), c.valor) << "posición " << pos + 1;
        pos += c.ancho;
    }
    EXPECT_EQ(l.size(), pos);
}

QByteArray b(const char *t)
{
    return QByteArray(t);
}
QByteArray rep(char c, int n)
{
    return QByteArray(n, c);
}
QByteArray z15()
{
    return rep('0', 15);
}
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

class RG3685Registros : public ::testing::Test
{
protected:
    void SetUp() override { InicializarTiposComprobantes(2, false, true); }
    void TearDown() override { LimpiarTiposComprobantes(); }

    static TComprobanteRG3685 comp(qint64 id, int tipo, int afip, const char *total,
        const char *cuit = "20-11111111-2", int cond = 2)
    {
        TComprobanteRG3685 c;
        c.Id = id;
        c.Fecha = QDate(2026, 3, 9);
        c.FechaLibroIVA = QDate(2026, 3, 10);
        c.Tipo = tipo;
        c.TipoAFIP = afip;
        c.TipoAFIPBase = afip;
        c.NroPtoVta = QStringLiteral("0003");
        c.NroComprobante = QStringLiteral("00001234");
        c.ComprobanteCompleto = QStringLiteral("FA-A 0003-00001234");
        c.IdEmpresa = 1;
        c.CodigoEmpresa = QStringLiteral("C1");
        c.NombreEmpresa = QStringLiteral("Muñoz y Cía");
        c.TipoDocEmpresa = 80;
        c.NroCUIT = QLatin1String(cuit);
        c.CodCondIva = cond;
        c.Divisa = QStringLiteral("P");
        c.CotizacionDivisa = imp("1");
        c.Total = imp(total);
        return c;
    }
    // A voucher whose net, VAT and total agree with one rate row of 21%.
    static void con21(TEntradaRG3685 &e, TComprobanteRG3685 &c, const char *neto, const char *iva)
    {
        c.NetoGravado = imp(neto);
        c.IVA = imp(iva);
        e.Tasas[c.Id].push_back({ 5, imp(neto), imp(iva) });
    }
};

TEST_F(RG3685Registros, VentaConCadaCampoEnSuFormato)
{
    TEntradaRG3685 e;
    TComprobanteRG3685 c = comp(1, TipoCmp::FacturaA, 1, "1210.50");
    con21(e, c, "1000.41", "210.09");
    c.NetoNoGravado = imp("-0.5");
    c.ImpRetPercIngBrutos = imp("30");
    c.ImpRetPercImpInternos = imp("1.999");
    c.Divisa = QStringLiteral("D");
    c.CotizacionDivisa = imp("40.5");
    e.Comprobantes.push_back(c);
    TComprobanteRG3685 nc = comp(2, TipoCmp::NotaCreditoA, 3, "-1210.50");
    con21(e, nc, "-1000.41", "-210.09");
    nc.ImpRetPercIngBrutos = imp("-30");
    e.Comprobantes.push_back(nc);
    TSalidaRG3685 s;
    ASSERT_TRUE(ArmarRegistrosVentasRG3685(e, s));
    ASSERT_EQ(s.Comprobantes.size(), 2);
    const QByteArray nombre = QByteArray("MU\xD1OZ Y C\xCD"
                                         "A")
        + rep(' ', 19);
    verificar(s.Comprobantes[0],
        { { 8, b("20260309") }, { 3, b("001") }, { 5, b("00003") },
            { 20, rep('0', 16) + b("1234") }, { 20, rep('0', 16) + b("1234") }, { 2, b("80") },
            { 20, rep('0', 9) + b("20111111112") }, { 30, nombre }, { 15, b("000000000121050") },
            { 15, b("000000000000050") }, { 15, z15() }, { 15, z15() }, { 15, z15() },
            { 15, b("000000000003000") }, { 15, z15() }, { 15, b("000000000000199") },
            { 3, b("DOL") }, { 10, b("0040500000") }, { 1, b("1") }, { 1, b("C") }, { 15, z15() },
            { 8, b("20260309") } });
    // A credit note's total, perceptions and rate amounts are written without their sign.
    verificar(s.Comprobantes[1],
        { { 8, b("20260309") }, { 3, b("003") }, { 5, b("00003") },
            { 20, rep('0', 16) + b("1234") }, { 20, rep('0', 16) + b("1234") }, { 2, b("80") },
            { 20, rep('0', 9) + b("20111111112") }, { 30, nombre }, { 15, b("000000000121050") },
            { 15, z15() }, { 15, z15() }, { 15, z15() }, { 15, z15() },
            { 15, b("000000000003000") }, { 15, z15() }, { 15, z15() }, { 3, b("PES") },
            { 10, b("0001000000") }, { 1, b("1") }, { 1, b("C") }, { 15, z15() },
            { 8, b("20260309") } });
    ASSERT_EQ(s.Alicuotas.size(), 2);
    verificar(s.Alicuotas[1],
        { { 3, b("003") }, { 5, b("00003") }, { 20, rep('0', 16) + b("1234") },
            { 15, b("000000000100041") }, { 4, b("0005") }, { 15, b("000000000021009") } });
    EXPECT_EQ(s.IdsOK, (QList<qint64> { 1, 2 }));
}

TEST_F(RG3685Registros, VentasRechazadasConSuMensajeSinDetenerLasSiguientes)
{
    struct
    {
        const char *caso;
        TComprobanteRG3685 c;
        bool tasa;
        const char *msj;
        const char *doc; // document type written when it passes
    } casos[] = {
        { "consumidor final sin documento bajo el límite",
            comp(1, TipoCmp::FacturaB, 6, "999.99", "", 1), true, "OK", "99" },
        { "consumidor final sin documento en el límite",
            comp(2, TipoCmp::FacturaB, 6, "1000.00", "", 1), true,
            "ERROR : debe especificar nro. DNI para esta operación", nullptr },
        { "consumidor final con DNI", comp(3, TipoCmp::FacturaB, 6, "5000", "30111222", 1), true,
            "OK", "80" },
        { "CUIT inválido", comp(4, TipoCmp::FacturaA, 1, "100", "20-11111111-3"), true,
            "ERROR : Nro. CUIT Invalido", nullptr },
        { "sin alícuotas", comp(5, TipoCmp::FacturaA, 1, "100"), false,
            "ERROR : El Comprobante no posee Alicuotas de IVA", nullptr },
        { "factura C sin alícuotas", comp(6, TipoCmp::FacturaC, 11, "100"), false, "OK", "80" },
        { "electrónico sin autorizar", comp(7, TipoCmp::FacturaA, 1, "100"), true,
            "ERROR : El Comprobante no posee nro. o Sin Autorizar", nullptr },
    };
    casos[6].c.NroComprobante = QStringLiteral("00000000");
    TEntradaRG3685 e;
    for (auto &x : casos) {
        if (x.tasa)
            e.Tasas[x.c.Id].push_back({ 5, x.c.Total, TImporte() });
        e.Comprobantes.push_back(x.c);
    }
    TSalidaRG3685 s;
    ASSERT_TRUE(ArmarRegistrosVentasRG3685(e, s));
    ASSERT_EQ(s.Resultados.size(), std::size(casos));
    int ok = 0;
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(s.Resultados[i].Msj, QString::fromUtf8(casos[i].msj)) << casos[i].caso;
        EXPECT_EQ(s.Resultados[i].EsError, casos[i].doc == nullptr) << casos[i].caso;
        EXPECT_EQ(s.Resultados[i].TRegistro, QStringLiteral("Ventas"));
        if (casos[i].doc) {
            EXPECT_EQ(s.Comprobantes[ok++].mid(56, 2), QLatin1String(casos[i].doc))
                << casos[i].caso;
        }
    }
    EXPECT_EQ(s.IdsOK, (QList<qint64> { 1, 3, 6 }));
    EXPECT_EQ(s.IdsError, (QList<qint64> { 2, 4, 5, 7 }));
    EXPECT_EQ(s.Alicuotas.size(), 2);
}

// An amount wider than its field stops the records naming the voucher and its company, in the
// sales and in the purchases.
// A value wider than its field (an exchange rate of five whole digits) stops the records naming
// the voucher and its company, in the sales and in the purchases.
TEST_F(RG3685Registros, ValorQueNoCabeNombraElComprobante)
{
    for (const bool compras : { false, true }) {
        SCOPED_TRACE(compras ? "compras" : "ventas");
        TEntradaRG3685 e;
        TComprobanteRG3685 c = compras ? comp(1, TipoCmp::CompraA, 1, "121", "30-50000000-3")
                                       : comp(1, TipoCmp::FacturaA, 1, "121");
        con21(e, c, "100", "21");
        c.Divisa = QStringLiteral("D");
        c.CotizacionDivisa = imp("10000");
        e.Comprobantes.push_back(c);
        TSalidaRG3685 s;
        try {
            compras ? ArmarRegistrosComprasRG3685(e, s) : ArmarRegistrosVentasRG3685(e, s);
            ADD_FAILURE() << "sin desborde";
        } catch (const EDesbordeRG3685 &x) {
            EXPECT_EQ(x.Comprobante, QStringLiteral("FA-A 0003-00001234 de Muñoz y Cía"));
            EXPECT_FALSE(x.Detalle.isEmpty());
        }
        // One whole digit less fits.
        e.Comprobantes[0].CotizacionDivisa = imp("9999.999999");
        EXPECT_NO_THROW(
            compras ? ArmarRegistrosComprasRG3685(e, s) : ArmarRegistrosVentasRG3685(e, s));
        EXPECT_EQ(s.IdsOK.size(), 1);
    }
}

TEST_F(RG3685Registros, LaIdentidadPuedeSalirDelMaestro)
{
    TEntradaRG3685 e;
    TComprobanteRG3685 c = comp(1, TipoCmp::FacturaA, 1, "121", "20-11111111-3");
    con21(e, c, "100", "21");
    e.Comprobantes.push_back(c);
    TSalidaRG3685 s;
    ArmarRegistrosVentasRG3685(e, s);
    EXPECT_EQ(s.IdsError.size(), 1);
    e.DesdeMaestro = true;
    e.Maestro.insert(1, { 2, 80, QStringLiteral("27123456780") });
    ArmarRegistrosVentasRG3685(e, s);
    ASSERT_EQ(s.Comprobantes.size(), 1);
    EXPECT_EQ(s.Comprobantes[0].mid(58, 20), QStringLiteral("00000000027123456780"));
}

TEST_F(RG3685Registros, CompraConCadaCampoYLaToleranciaDeLaSumaA)
{
    auto compraA = [](qint64 id, const char *total) {
        TComprobanteRG3685 c = comp(id, TipoCmp::CompraA, 1, total, "30-50000000-3");
        c.NetoGravado = imp("1000");
        c.IVA = imp("210");
        c.NetoNoGravado = imp("-50");
        c.ImpRetPercIVA = imp("30");
        c.ImpRetPercGanancias = imp("-10");
        c.ImpRetPercIngBrutos = imp("20");
        c.TotalOtrosTributos = imp("40");
        return c;
    };
    TEntradaRG3685 e;
    // Parts: 50 + 1000 + 210 + |30 - 10| + 20 = 1300.
    for (const auto &[id, total] : { std::pair { 1, "1299.01" }, std::pair { 2, "1298.99" },
             std::pair { 3, "1300.99" }, std::pair { 4, "1301.01" } }) {
        e.Comprobantes.push_back(compraA(id, total));
        e.Tasas[id].push_back({ 5, imp("1000"), imp("210") });
    }
    TSalidaRG3685 s;
    ASSERT_TRUE(ArmarRegistrosComprasRG3685(e, s));
    EXPECT_EQ(s.IdsOK, (QList<qint64> { 1, 3 }));
    EXPECT_EQ(s.IdsError, (QList<qint64> { 2, 4 }));
    EXPECT_EQ(s.Resultados[1].Msj,
        QStringLiteral("ERROR : La suma de Importes del Comprobante no coincide con el total de la "
                       "Operación"));
    ASSERT_EQ(s.Comprobantes.size(), 2);
    const QByteArray nombre = QByteArray("MU\xD1OZ Y C\xCD"
                                         "A")
        + rep(' ', 19);
    // The computed sum is the total; the document type is forced to 80.
    verificar(s.Comprobantes[0],
        { { 8, b("20260310") }, { 3, b("001") }, { 5, b("00003") },
            { 20, rep('0', 16) + b("1234") }, { 16, rep(' ', 16) }, { 2, b("80") },
            { 20, rep('0', 9) + b("30500000003") }, { 30, nombre }, { 15, b("000000000130000") },
            { 15, b("000000000005000") }, { 15, z15() }, { 15, b("000000000003000") },
            { 15, b("000000000001000") }, { 15, b("000000000002000") }, { 15, z15() },
            { 15, z15() }, { 3, b("PES") }, { 10, b("0001000000") }, { 1, b("1") }, { 1, b("0") },
            { 15, b("000000000021000") }, { 15, b("000000000004000") }, { 11, rep('0', 11) },
            { 30, rep(' ', 30) }, { 15, z15() } });
    ASSERT_EQ(s.Alicuotas.size(), 2);
    verificar(s.Alicuotas[0],
        { { 3, b("001") }, { 5, b("00003") }, { 20, rep('0', 16) + b("1234") }, { 2, b("80") },
            { 20, rep('0', 9) + b("30500000003") }, { 15, b("000000000100000") }, { 4, b("0005") },
            { 15, b("000000000021000") } });
}

TEST_F(RG3685Registros, ComprasRechazadasLetraBYDespacho)
{
    TEntradaRG3685 e;
    // A CUIT starting with 1, its check digit right.
    TComprobanteRG3685 uno = comp(1, TipoCmp::CompraA, 1, "121", "10111111117");
    con21(e, uno, "100", "21");
    // VAT that does not match its rates.
    TComprobanteRG3685 iva = comp(2, TipoCmp::CompraA, 1, "121", "30500000003");
    iva.NetoGravado = imp("100");
    iva.IVA = imp("21");
    e.Tasas[2].push_back({ 5, imp("100"), imp("20.99") });
    // A B invoice: no rates in the record, no rate record.
    TComprobanteRG3685 fb = comp(3, TipoCmp::CompraB, 6, "121", "30500000003");
    // A dispatch with a 10.5% row (id 4) and an exempt one (id 2, written 3).
    TComprobanteRG3685 d = comp(4, TipoCmp::DespachoAPlaza, 66, "610.50", "30500000003");
    d.NroComprobante = QStringLiteral("26001IC04000123X");
    d.NetoGravado = imp("600");
    d.IVA = imp("10.50");
    e.Tasas[4].push_back({ 4, imp("100"), imp("10.50") });
    e.Tasas[4].push_back({ 2, imp("500"), TImporte() });
    // An A invoice without rate rows and without VAT: one rate record of code 3.
    TComprobanteRG3685 sin = comp(5, TipoCmp::CompraA, 1, "80", "30500000003");
    sin.NetoNoGravado = imp("80");
    e.Comprobantes = { uno, iva, fb, d, sin };
    TSalidaRG3685 s;
    ASSERT_TRUE(ArmarRegistrosComprasRG3685(e, s));
    EXPECT_EQ(s.Resultados[0].Msj, QStringLiteral("ERROR : Nro. CUIT Invalido"));
    EXPECT_EQ(s.Resultados[1].Msj,
        QStringLiteral(
            "ERROR : La suma de Importes de IVA del Comprobante no coincide con sus Tasas"));
    EXPECT_EQ(s.IdsOK, (QList<qint64> { 3, 4, 5 }));
    ASSERT_EQ(s.Comprobantes.size(), 3);
    // B: 0 rates, operation "E" (no VAT).
    EXPECT_EQ(s.Comprobantes[0].mid(237, 2), QStringLiteral("0E"));
    // The dispatch: point of sale and number zero, its number as dispatch; "E" for the exempt row.
    EXPECT_EQ(s.Comprobantes[1].mid(8, 44),
        QStringLiteral("066") + QString(25, u'0') + QStringLiteral("0002600104000123"));
    EXPECT_EQ(s.Comprobantes[1].mid(237, 2), QStringLiteral("2E"));
    ASSERT_EQ(s.Importacion.size(), 2);
    verificar(s.Importacion[0],
        { { 16, b("0002600104000123") }, { 15, b("000000000010000") }, { 4, b("0004") },
            { 15, b("000000000001050") } });
    EXPECT_EQ(s.Importacion[1].mid(31, 4), QStringLiteral("0003"));
    ASSERT_EQ(s.Alicuotas.size(), 1);
    EXPECT_EQ(s.Alicuotas[0].mid(50, 34),
        QStringLiteral("000000000008000") + QStringLiteral("0003") + z15());
    for (const QString &l : s.Comprobantes)
        EXPECT_EQ(l.size(), 325);
}

TEST(RG3685Alicuotas, CodigosYPeriodos)
{
    const std::pair<int, int> codigos[] = { { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 4 }, { 5, 5 },
        { 6, 6 }, { 7, 8 }, { 8, 8 }, { 9, 9 } };
    for (const auto &[id, codigo] : codigos)
        EXPECT_EQ(CodigoAlicuotaRG3685(id), codigo) << id;
    EXPECT_EQ(MesPropuestoRG3685(QDate(2015, 3, 10)), QDate(2015, 2, 1));
    EXPECT_EQ(MesPropuestoRG3685(QDate(2027, 1, 31)), QDate(2026, 12, 1));
    const TPeriodoRG3685 p = PeriodoRG3685(2015, 2);
    EXPECT_EQ(p.Desde, QDate(2015, 2, 1));
    EXPECT_EQ(p.Hasta, QDate(2015, 2, 28));
}

// ---- The screen over a seeded month ------------------------------------------------------------

class RG3685Test : public libroiva::LibroIVATest
{
protected:
    void sembrarLibro() override
    {
        // Sales: an invoice A, an unauthorised electronic one, an annulled one, a deleted one
        // and another entity's; purchases: an A, a B, a dispatch.
        venta(301, 12, "0000101", "1210", "20-11111111-2");
        venta(302, 12, "0", "121", "20-11111111-2");
        venta(303, 12, "0000103", "121", "20-11111111-2", 3);
        venta(304, 12, "0000104", "121", "20-11111111-2", 22);
        venta(305, 12, "0000105", "121", "20-11111111-2", 20, 6);
        venta(311, 26, "0000111", "121", "30-50000000-3");
        venta(312, 27, "0000112", "121", "30-50000000-3");
        venta(313, 81, "26001IC04000123X", "121", "30-50000000-3");
        exec("UPDATE Facturas SET TotalOtrosTributos = 0, ImpRetPercIVA = 0");
        for (int id : { 301, 302, 303, 311, 313 })
            exec(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, "
                                "BaseImp, ImporteIVA, Estado) SELECT Id_Comprobante, 5, "
                                "NetoGravado, IVA, 20 FROM Facturas WHERE Id_Comprobante = %1")
                     .arg(id));
        // The B purchase carries no VAT.
        exec("UPDATE Facturas SET NetoGravado = 0, IVA = 0 WHERE Id_Comprobante = 312");
    }
    void venta(int id, int tipo, const char *nro, const char *total, const char *cuit,
        int estado = 20, int entidad = 5)
    {
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, CodCondIva, TipoDocumento, NroCUIT, SubTotal, IVA, "
            "Total, NetoGravado, Divisa, CotizacionDivisa, Estado) VALUES (%1, %2, 1, 3, %3, "
            "'0003', '%4', '2026-03-09', '2026-03-10', 1, 'C%1', 'Empresa %1', 2, 80, '%5', "
            "%6 / 1.21, ROUND(%6 - %6 / 1.21, 2), %6, ROUND(%6 / 1.21, 2), 'P', 1, %7)")
                 .arg(id)
                 .arg(entidad)
                 .arg(tipo)
                 .arg(QLatin1String(nro), QLatin1String(cuit), QLatin1String(total))
                 .arg(estado));
    }
    QTemporaryDir dir;

    // Opens the screen from the menu on March 2026 and runs `accion` on it.
    template <class F> void pantalla(F accion)
    {
        bool visto = false;
        AlMostrarse<TFrmSiapRegInfoComprasVentas>([&](TFrmSiapRegInfoComprasVentas *f) {
            visto = true;
            f->CmbxMes->setCurrentIndex(2);
            f->CmbxAno->setCurrentText(QStringLiteral("2026"));
            accion(f);
            f->reject();
        });
        ComandoMenu(QStringLiteral("ActSiapRegInfoComprasVentas"))();
        EXPECT_TRUE(visto);
    }
    QByteArray leer(const char *nombre)
    {
        QFile f(dir.filePath(QLatin1String(nombre)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
    }
};

TEST_F(RG3685Test, VentasDelMesConSusArchivosYElInformeEnPdf)
{
    impresion::VistaAPdf vista(dir.filePath(QStringLiteral("vista")));
    MsjGuion guion;
    const QString ruta = dir.filePath(QStringLiteral("REGINFO_CV_VENTAS_CBTE202603.TXT"));
    guion.elegirArchivo(ruta).elegirArchivo(ruta);
    pantalla([&](TFrmSiapRegInfoComprasVentas *f) {
        EXPECT_EQ(f->FDesde, QDate(2026, 3, 1));
        EXPECT_EQ(f->FHasta, QDate(2026, 3, 31));
        f->CmbxRegistros->setCurrentText(QStringLiteral("Ventas"));
        // "Todos los Puntos de Ventas" checked: the chooser empty and disabled. Unchecked: every
        // point of sale, all checked; only the web one (no sales) leaves nothing to export.
        EXPECT_TRUE(f->PtosVta->ChkBxAllPtsVts->isChecked());
        EXPECT_FALSE(f->PtosVta->cxChkCboBxPtoVta->isEnabled());
        EXPECT_EQ(f->PtosVta->cxChkCboBxPtoVta->count(), 0);
        f->PtosVta->ChkBxAllPtsVts->click();
        ASSERT_EQ(f->PtosVta->cxChkCboBxPtoVta->count(), 2);
        EXPECT_TRUE(f->PtosVta->cxChkCboBxPtoVta->isEnabled());
        EXPECT_EQ(f->PtosVta->cxChkCboBxPtoVta->item(0)->checkState(), Qt::Checked);
        f->PtosVta->cxChkCboBxPtoVta->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(f->Exportar());
        EXPECT_EQ(guion.ultimo().texto,
            QStringLiteral("No se registran comprobantes de Ventas en el período"));
        f->PtosVta->ChkBxAllPtsVts->click();
        EXPECT_EQ(f->PtosVta->cxChkCboBxPtoVta->count(), 0);
        ASSERT_TRUE(f->Exportar());
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::GuardarArchivo);
        EXPECT_TRUE(guion.ultimo().confirmarReemplazo);
        // The annulled voucher is in, the deleted and the other entity's are not.
        ASSERT_EQ(f->Resultado->Filas().size(), 3u);
        EXPECT_EQ(f->IdsINVentasError, QStringLiteral("302"));
        // A second export of the same month replaces the files, never appends.
        ASSERT_TRUE(f->Exportar());
        EXPECT_TRUE(QFile::exists(f->UltimoPdf));
    });
    const QByteArray cbte = leer("REGINFO_CV_VENTAS_CBTE202603.TXT");
    ASSERT_EQ(cbte.count("\r\n"), 2) << cbte.toStdString();
    EXPECT_EQ(cbte.count('\r'), 2);
    EXPECT_EQ(cbte.size(), 2 * (266 + 2));
    EXPECT_EQ(leer("REGINFO_CV_VENTAS_ALICUOTAS202603.TXT").size(), 2 * (62 + 2));
    const QString pdf
        = dir.filePath(QStringLiteral("Informe de exportacion - REGIMEN DE INFORMACION RG3685 - "
                                      "VENTAS - Periodo Marzo 2026.PDF"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(impresion::RenderizarPagina(pdf, QStringLiteral("rg3685_ventas")).isNull());
    EXPECT_EQ(vista.archivos.size(), 2);
}

// The month's selection holds, besides what the records read, each voucher's base and VAT per
// rate, its concepts not taxed and its gross-income perception per province (the first live row of
// each by key, cut to 2 decimals); the 2.5 % column reads rate 9, the agency's code for it.
TEST_F(RG3685Test, LaSeleccionLlevaTasasYPercepcionesPorComprobante)
{
    exec("INSERT INTO ComprobantesFacturasOtrosTributos (Id_OtroTributo, Id_Comprobante, "
         "Id_TipoAnticipoTributo, Id_Tributo, Id_Provincia, EsCptoNoGravado, Concepto, Porc, "
         "BaseImp, Importe, Estado) VALUES "
         "(1, 301, 1, 2, 2, FALSE, 'Perc. IIBB Bs.As.', 3, 100, 3.009, 20), "
         "(2, 301, 1, 2, 4, FALSE, 'Perc. IIBB Córdoba', 1.5, 100, 1.5, 20), "
         "(3, 301, 1, 2, 2, FALSE, 'Perc. IIBB Bs.As.', 3, 100, 7, 20), "
         "(4, 301, 1, 2, 1, FALSE, 'Borrada', 3, 100, 9, 22), "
         "(5, 302, 1, 2, 24, FALSE, 'Perc. IIBB Tucumán', 2, 100, 2, 20), "
         "(6, 301, 0, 0, 0, TRUE, 'No gravado', 0, 0, 4.5, 20), "
         "(7, 301, 0, 0, 0, TRUE, 'No gravado borrado', 0, 0, 9, 22)");
    // Voucher 301 already has its 21 % row (1000 and 210).
    exec("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, BaseImp, ImporteIVA, "
         "Estado) VALUES (301, 9, 100.009, 2.509, 20), (301, 5, 5, 1.05, 20), "
         "(301, 4, 80, 8.4, 22), (301, 3, 40, 0, 3), (302, 7, 10, 1, 20)");
    ASSERT_EQ(ArmarCompsTMP(TRegistroRG3685::Ventas, PeriodoRG3685(2026, 3), {}), 3);
    // The table is the connection's own: read through it.
    auto leer = [](const char *columnas, const char *id) {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT CONCAT_WS('|', ") + QLatin1String(columnas)
            + QStringLiteral(") FROM CompsTMP WHERE Id_Comprobante = ") + QLatin1String(id) });
        q->open();
        return q->field(0).asString();
    };
    const char *percepciones = "IFNULL(PercIBBBsAs, '-'), IFNULL(PercIBBCordoba, '-'), "
                               "IFNULL(PercIBBCaba, '-'), IFNULL(PercIBBTucuman, '-')";
    EXPECT_EQ(leer(percepciones, "301"), QStringLiteral("3.00|1.50|-|-"));
    EXPECT_EQ(leer(percepciones, "302"), QStringLiteral("-|-|-|2.00"));
    const char *tasas = "IFNULL(GrabadoIVA0, '-'), IFNULL(GrabadoIVA025, '-'), "
                        "IFNULL(GrabadoIVA105, '-'), IFNULL(GrabadoIVA21, '-'), "
                        "IFNULL(GrabadoIVA27, '-'), IFNULL(IVA0, '-'), IFNULL(IVA025, '-'), "
                        "IFNULL(IVA105, '-'), IFNULL(IVA21, '-'), IFNULL(IVA27, '-')";
    EXPECT_EQ(leer(tasas, "301"), QStringLiteral("40.00|100.00|-|1000.00|-|0.00|2.50|-|210.00|-"));
    // Rate 7 is no rate of the table: no column takes it.
    EXPECT_EQ(leer(tasas, "302"), QStringLiteral("-|-|-|100.00|-|-|-|-|21.00|-"));
    // The concepts not taxed that a purchase A may take as its amount not taxed.
    EXPECT_EQ(leer("ConceptosNoGravados", "301"), QStringLiteral("4.500000000"));
    EXPECT_EQ(leer("ConceptosNoGravados", "302"), QStringLiteral("0.000000000"));
    BorrarCompsTMP();
}

// A voucher with a value wider than its field refuses the export naming it; no file, no report.
TEST_F(RG3685Test, ValorQueNoCabeNoEscribeNada)
{
    exec("UPDATE Facturas SET Divisa = 'D', CotizacionDivisa = 12345 WHERE Id_Comprobante = 301");
    MsjGuion guion;
    guion.elegirArchivo(dir.filePath(QStringLiteral("REGINFO_CV_VENTAS_CBTE202603.TXT")));
    pantalla([&](TFrmSiapRegInfoComprasVentas *f) {
        f->CmbxRegistros->setCurrentText(QStringLiteral("Ventas"));
        EXPECT_FALSE(f->Exportar());
        EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("El comprobante ")))
            << guion.ultimo().texto.toStdString();
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("Empresa 301")))
            << guion.ultimo().texto.toStdString();
        EXPECT_TRUE(guion.ultimo().texto.endsWith(QStringLiteral("No se generó el archivo.")));
    });
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(RG3685Test, ComprasConDespachoYCancelacionSinArchivos)
{
    impresion::VistaAPdf vista(dir.filePath(QStringLiteral("vista")));
    MsjGuion guion;
    guion.elegirArchivo(QString());
    const QString ruta = dir.filePath(QStringLiteral("REGINFO_CV_COMPRAS_CBTE202603.TXT"));
    guion.elegirArchivo(ruta);
    pantalla([&](TFrmSiapRegInfoComprasVentas *f) {
        // The save dialog cancelled: the message and no file.
        EXPECT_FALSE(f->Exportar());
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("La exportación se ha cancelado"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        ASSERT_TRUE(f->Exportar());
        QStringList ok = f->IdsINComprasOK.split(u',');
        ok.sort();
        EXPECT_EQ(ok,
            (QStringList { QStringLiteral("311"), QStringLiteral("312"), QStringLiteral("313") }));
        // Another month without vouchers.
        f->CmbxMes->setCurrentIndex(4);
        EXPECT_FALSE(f->Exportar());
        EXPECT_EQ(guion.ultimo().texto,
            QStringLiteral("No se registran comprobantes de Compras en el período"));
    });
    EXPECT_EQ(leer("REGINFO_CV_COMPRAS_CBTE202603.TXT").size(), 3 * (325 + 2));
    EXPECT_EQ(leer("REGINFO_CV_COMPRAS_ALICUOTAS202603.TXT").size(), 84 + 2);
    const QByteArray imp = leer("REGINFO_CV_COMPRAS_ALICUOTAS_IMPORTACION202603.TXT");
    EXPECT_EQ(imp.size(), 50 + 2);
    EXPECT_TRUE(imp.startsWith("0002600104000123")) << imp.toStdString();
}

} // namespace
