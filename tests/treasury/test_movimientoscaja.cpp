// The cash movement consultations: the movements of the three kinds from the menu with the
// open-period question and the user filter (a name holding a quote), their printed listing with
// its running balance and page figures, the rubro movements and totals with foreign rows
// converted, and an empty range.

#include "foundation/frmfechasdesdehasta.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "treasury/movimientoscaja.h"
#include "treasury/pantalla/frmcajagastosderubro.h"
#include "treasury/pantalla/frmcajamovimientos.h"
#include "treasury/pantalla/frmcajarubros.h"
#include "treasury/pantalla/frmcajatotalesporrubros.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Seeds one branch with pesos and dollars, and the expected figures of the tests all derive from
// those rows. Adding or changing a seeded row therefore moves totals in several tests at once.
class MovimientosCajaTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        // The base rows come first, because the updates that follow need branch 1 to exist.
        FacturacionTest::sembrar();
        exec(
            "UPDATE Sucursales SET Moneda = 'P', MonedaExtranjeraCaja = 'D' WHERE Id_Sucursal = 1");
        // Replaces the currencies of the base, so that names, symbols and the dollar's value of
        // 1000 are known exactly to the tests.
        exec("DELETE FROM Divisas");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor, Estado) VALUES "
             "('P', 'PESOS', '$', 1, 20), ('D', 'DOLARES', 'U$S', 1000, 20)");
        // The doubled quote is SQL escaping: the stored name is o'brien, the one the user filter
        // has to cope with.
        exec("INSERT INTO Usuarios (Usuario, Nombre, Estado) VALUES ('ana', 'Ana', 20), "
             "('o''brien', 'OBrien', 20)");
        // The user is given on these vouchers and not on the cash rows, which only point to a
        // voucher. Movements of 901 thus belong to o'brien and those of 902 to ana.
        exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
             "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Usuario, Estado) VALUES "
             "(901, 5, 1, 1, 108, '0001', '7', '2026-12-03', 'o''brien', 20), "
             "(902, 5, 1, 1, 2, '0001', '8', '2026-12-02', 'ana', 20)");
        // The peso rows of the open period give the totals: in 1000 + 700 + 300 = 2000, out 200,
        // balance 1800. The zero row adds nothing, but it counts as a movement in the full
        // listing.
        caja("2026-12-01", "INICIO CON CONTADO", "A", "I", "P", "1000");
        caja("2026-12-02", "Cobro", "J", "C", "P", "700", 902);
        caja("2026-12-03", "Retiro", "R", "C", "P", "-200", 901);
        caja("2026-12-03", "Cheque", "J", "H", "P", "300", 902);
        caja("2026-12-03", "Nada", "J", "C", "P", "0");
        caja("2026-12-04", "Dolares", "J", "C", "D", "10");
        // From here on each row breaks one condition: this one is in state 3, the next belongs to
        // closing 77, and the last is of branch 2. The large amount would be obvious in any total
        // that let it in.
        caja("2026-12-04", "Anulado", "J", "C", "P", "99999", 0, 3);
        caja("2026-11-28", "Cerrado", "J", "C", "P", "50", 0, 20, 77);
        caja("2026-12-02", "Otra sucursal", "J", "C", "P", "777", 0, 20, 0, 2);
        // Ties the withdrawal to rubro 1, which the movements listing then shows as its rubro
        // code.
        exec("UPDATE Caja SET Id_CjaRubGas = 1 WHERE Detalle = 'Retiro'");
        // Rubro 1: a withdrawal and a contribution in pesos, one in dollars, one annulled.
        exec("INSERT INTO CajaRub (Id_CajaRub, Id_Entidad, Id_Sucursal, CODIGO, NOMBRE, Divisa, "
             "Estado) VALUES (1, 5, 1, 1, 'GASTOS', 'P', 20), (2, 5, 1, 2, 'VARIOS', 'P', 20)");
        // The sign gives the direction: positive is money out and negative money in, so the
        // contribution is -40. The dollar row carries its own rate, and 5 at 1000 counts as 5000
        // when converted.
        exec("INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, Id_Comprobante, Id_CjaRubGas, CODIGO, "
             "FECHA, DESCRIPCION, Importe, Divisa, VALDIVISA, Estado) VALUES "
             "(5, 1, 901, 1, 1, '2026-12-03', 'Retiro', 100, 'P', 1, 20), "
             "(5, 1, NULL, 1, 1, '2026-12-05', 'Aporte', -40, 'P', 1, 20), "
             "(5, 1, NULL, 1, 1, '2026-12-06', 'Dolares', 5, 'D', 1000, 20), "
             "(5, 1, NULL, 1, 1, '2026-12-06', 'Anulado', 999, 'P', 1, 3), "
             "(5, 1, NULL, 2, 2, '2026-12-07', 'Varios', 30, 'P', 1, 20)");
    }
    // Inserts one cash row. Zero for comp or cierre stands for no voucher or no closing and is
    // stored as NULL. The text goes into the SQL unescaped, so a detail must hold neither a quote
    // nor a percent sign followed by a digit.
    void caja(const char *fecha, const char *detalle, const char *rubro, const char *modo,
        const char *divisa, const char *importe, int comp = 0, int estado = 20, int cierre = 0,
        int sucursal = 1)
    {
        // Each arg() call fills the lowest markers still left, so the calls must keep the order of
        // the markers, which is not the order of the parameters: the detail is %4 and the amount
        // %5.
        exec(QStringLiteral("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, "
                            "Fecha, Hora, Rubro, Detalle, Importe, Divisa, Cotizacion, ModoPago, "
                            "Id_Comprobante, TipoCompOri, NroCompOri, Estado, Id_Cierre) VALUES "
                            "(5, %1, 1, '0001', '%2', '09:00:00', '%3', '%4', %5, '%6', 1, '%7', "
                            "%8, %9, %10, %11, %12)")
                 .arg(sucursal)
                 .arg(QLatin1String(fecha), QLatin1String(rubro), QLatin1String(detalle),
                     QLatin1String(importe), QLatin1String(divisa), QLatin1String(modo))
                 .arg(comp ? QString::number(comp) : QStringLiteral("NULL"))
                 .arg(comp ? QStringLiteral("108") : QStringLiteral("NULL"))
                 .arg(comp ? QStringLiteral("'7'") : QStringLiteral("NULL"))
                 .arg(estado)
                 .arg(cierre ? QString::number(cierre) : QStringLiteral("NULL")));
    }
    // Queues the answer to the next date range dialog, so it is called before the command that
    // opens it. The reply runs after this function has returned, hence the capture by copy; the
    // title is copied as a pointer only and must be a literal or something else that lives as
    // long.
    static void fechas(const char *titulo, QDate desde, QDate hasta)
    {
        AlMostrarse<TFrmFechasDesdeHasta>([=](TFrmFechasDesdeHasta *d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(titulo));
            d->DTPckFDesde->setDate(desde);
            d->DTPckFHasta->setDate(hasta);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    // Walks the dataset itself and leaves it past the last row. Locate a row before reading fields
    // from it afterwards, as the tests do.
    static QStringList filas(platform::Dataset &q, const char *columna)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QLatin1String(columna)).asString();
        return r;
    }
    // A day of December 2026, the month in which nearly all the seeded rows fall.
    static TDateTime dia(int d) { return CodificarFecha(2026, 12, d); }
};

TEST_F(MovimientosCajaTest, MovimientosDelMenuConCajaActivaUsuarioYReporte)
{
    QTemporaryDir dir;
    // Collects the reports as PDF files in the temporary directory, which is declared first so
    // that it outlives this object.
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    // Yes limits the listing to the open period; the second half of the test answers No to the
    // same question.
    guion.responderSi();
    fechas("Movimientos entre Fechas", QDate(2026, 11, 1), QDate(2026, 12, 15));
    // The checks inside the handler run only if the form appears, so this flag keeps the test from
    // passing when it does not.
    bool visto = false;
    AlMostrarse<TFrmCajaMovimientos>([&](TFrmCajaMovimientos *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(),
            QStringLiteral("Movimientos de Caja del 01-11-26 al 15-12-26 en PESOS"));
        // Pesos of the open period of this branch, not annulled: the closed row is left out.
        EXPECT_EQ(filas(*f->MyQCajaMovimientos, "Detalle"),
            QStringList({ "INICIO CON CONTADO", "Cobro", "Retiro", "Cheque", "Nada" }));
        EXPECT_EQ(f->GrpTotales->title(), QStringLiteral("Totales en PESOS"));
        EXPECT_EQ(f->LblIngresos->text(), QStringLiteral("$ 2.000,00"));
        EXPECT_EQ(f->LblEgresos->text(), QStringLiteral("$ 200,00"));
        EXPECT_EQ(f->LblSaldo->text(), QStringLiteral("$ 1.800,00"));
        f->MyQCajaMovimientos->locate(QStringLiteral("Detalle"), QStringLiteral("Retiro"));
        EXPECT_EQ(f->MyQCajaMovimientos->fieldByName(QStringLiteral("User")).asString(),
            QStringLiteral("o'brien"));
        // Point of sale 0001 and number 7, padded to eight digits.
        EXPECT_EQ(f->MyQCajaMovimientos->fieldByName(QStringLiteral("NroCompOriStr")).asString(),
            QStringLiteral("0001-00000007"));
        EXPECT_EQ(f->MyQCajaMovimientos->fieldByName(QStringLiteral("CodRubApRtCaja")).asString(),
            QStringLiteral("1"));

        // One user: a name holding a quote is a bound value.
        f->CmbUsuario->setCurrentIndex(f->CmbUsuario->findText(QStringLiteral("o'brien")));
        emit f->CmbUsuario->activated(f->CmbUsuario->currentIndex());
        EXPECT_EQ(filas(*f->MyQCajaMovimientos, "Detalle"), QStringList({ "Retiro" }));
        f->CmbUsuario->setCurrentIndex(0);
        // Index 0 stands for all users, and the five rows come back.
        emit f->CmbUsuario->activated(0);
        EXPECT_EQ(f->MyQCajaMovimientos->recordCount(), 5);

        // The other currency.
        f->CmbDivisa->setCurrentIndex(f->CmbDivisa->findData(QStringLiteral("D")));
        EXPECT_EQ(filas(*f->MyQCajaMovimientos, "Detalle"), QStringList({ "Dolares" }));
        EXPECT_EQ(f->LblSaldo->text(), QStringLiteral("U$S 10,00"));
        // Back to pesos before the report, whose figures are checked in pesos below.
        f->CmbDivisa->setCurrentIndex(f->CmbDivisa->findData(QStringLiteral("P")));

        QTest::keyClick(f, Qt::Key_F7);
        QTest::keyClick(f, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActCajaImpMovimientos"))();
    ASSERT_TRUE(visto);
    EXPECT_EQ(
        guion.textos().value(0), QStringLiteral("Incluir Solo los Movimientos de la Caja Activa"));
    // Stops the test here if there is no PDF, since at(0) needs one.
    ASSERT_EQ(vista.archivos.size(), 1);
    // Collapses every run of white space into one space, so the expected texts do not depend on
    // the layout of the page.
    const QString t = impresion::TextoPdf(vista.archivos.at(0)).simplified();
    // The running balance starts at zero and is repeated in the page's footer.
    EXPECT_TRUE(t.contains(QStringLiteral("INICIO CON CONTADO"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Cantidad de Comprobantes por Página : 5 Entró : "
                                          "2.000,00 Salió : 200,00 Saldo : 1.800,00")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral(
        "Cantidad de Movimientos : 5 Entró : 2.000,00 Salió : 200,00 Saldo : 1.800,00")));

    // Answering No lists the closed movements of the range too.
    guion.limpiar();
    // The range starts in November to take in the closed row of the 28th. It makes six rows and,
    // having the earliest date, comes first.
    guion.responderNo();
    fechas("Movimientos entre Fechas", QDate(2026, 11, 1), QDate(2026, 12, 15));
    AlMostrarse<TFrmCajaMovimientos>([](TFrmCajaMovimientos *f) {
        EXPECT_EQ(f->MyQCajaMovimientos->recordCount(), 6);
        EXPECT_EQ(f->MyQCajaMovimientos->fieldByName(QStringLiteral("Detalle")).asString(),
            QStringLiteral("Cerrado"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActCajaImpMovimientos"))();
}

TEST_F(MovimientosCajaTest, EfectivoYChequesFiltranModoEImporteYUnRangoVacioAvisa)
{
    // Uses the query functions without any form, so the filter's own defaults are tested too: the
    // title comes out in pesos though no currency was set.
    platform::Query q(DtMod->MyConnection);
    TFiltroMovimientosCaja f;
    f.desde = dia(1);
    f.hasta = dia(15);
    f.tipo = CjSoloEfectivo;
    AbrirMovimientosCaja(q, f);
    // The zero row is also in mode C, so its absence shows that this filter looks at the amount as
    // well as the mode. The cheque, in mode H, is left out here and is the only row of the next
    // filter.
    EXPECT_EQ(filas(q, "Detalle"), QStringList({ "INICIO CON CONTADO", "Cobro", "Retiro" }));
    EXPECT_EQ(TituloMovimientosCaja(f),
        QStringLiteral("Movimientos de Caja del 01-12-26 al 15-12-26 en PESOS (Solo Movs. en "
                       "Efectivo)"));
    f.tipo = CjaSoloChde3;
    AbrirMovimientosCaja(q, f);
    EXPECT_EQ(filas(q, "Detalle"), QStringList({ "Cheque" }));

    MsjGuion guion;
    guion.responderSi();
    fechas("Movimientos entre Fechas", QDate(2027, 1, 1), QDate(2027, 1, 31));
    ComandoMenu(QStringLiteral("ActCajaImpMovimientosSoloEnChq"))();
    // The last message is read because the open-period question comes first. No reply is queued
    // for the listing form, as an empty result ends with the message.
    EXPECT_EQ(guion.textos().last(), QStringLiteral("Consulta sin Resultado."));
}

TEST_F(MovimientosCajaTest, RubrosConDivisaConvertidaYTotalesPorRubro)
{
    platform::Query q(DtMod->MyConnection);
    // With false in the last argument the annulled row is left out; with true, further down, it
    // makes the fourth row.
    AbrirGastosDeRubro(q, 1, dia(1), dia(31), false);
    EXPECT_EQ(filas(q, "Descripcion"), QStringList({ "Retiro", "Aporte", "Dolares" }));
    // Adds up only the rows of the currency asked for, so the dollar row does not enter the peso
    // figures. Amounts out are returned as positive numbers.
    const TTotalesCaja pesos = SumarEnDivisa(q, QLatin1Char('P'));
    EXPECT_EQ(pesos.Ingresos, TImporte(40));
    EXPECT_EQ(pesos.Egresos, TImporte(100));
    const TTotalesCaja dolares = SumarEnDivisa(q, QLatin1Char('D'));
    EXPECT_EQ(dolares.Egresos, TImporte(5000)) << "converted by the row's value";
    AbrirGastosDeRubro(q, 1, dia(1), dia(31), true);
    EXPECT_EQ(q.recordCount(), 4) << "annulled rows listed in the drill-down";

    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    fechas("Totales de Rubros Entre Fechas", QDate(2026, 12, 1), QDate(2026, 12, 31));
    bool detalle = false;
    AlMostrarse<TFrmCajaTotalesPorRubros>([&](TFrmCajaTotalesPorRubros *f) {
        EXPECT_EQ(
            f->windowTitle(), QStringLiteral("Totales Rubros de Caja del 01/12/2026 y 31/12/2026"));
        EXPECT_EQ(filas(*f->MyQTtlesXRubro, "Codigo"), QStringList({ "1", "2" }));
        // Needed because filas() has just left the dataset past its end.
        ASSERT_TRUE(f->MyQTtlesXRubro->locate(QStringLiteral("Codigo"), 1));
        EXPECT_EQ(ImporteCampo(*f->MyQTtlesXRubro, "TotalIngresos"), TImporte(40));
        // 100 in pesos plus 5 dollars at 1000 make 5100. The annulled 999 is not included.
        EXPECT_EQ(ImporteCampo(*f->MyQTtlesXRubro, "TotalEgresos"), TImporte(5100));
        // The footer adds the other rubro: 5100 + 30 = 5130.
        EXPECT_EQ(f->LblEgresos->text(), QStringLiteral("Egresos 5.130,00"));
        // Queued from inside the outer handler, before VerRubro opens the second form on top of
        // the first. Its four rows include the annulled one, although the totals do not.
        AlMostrarse<TFrmCajaGastosDeRubro>([&](TFrmCajaGastosDeRubro *g) {
            detalle = true;
            EXPECT_EQ(g->MyQGastosXRubro->recordCount(), 4);
            EXPECT_TRUE(
                g->windowTitle().startsWith(QStringLiteral("Movimientos del Rubro CajaGASTOS")))
                << g->windowTitle().toStdString();
            QTest::keyClick(g, Qt::Key_Escape);
        });
        f->VerRubro();
        QTest::mouseClick(f->BtnReporte, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActCajaImpTtlesXRubro"))();
    EXPECT_TRUE(detalle);
    ASSERT_EQ(vista.archivos.size(), 1);
    const QString t = impresion::TextoPdf(vista.archivos.at(0)).simplified();
    EXPECT_TRUE(t.contains(QStringLiteral("Totales Por Rubros de Caja"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total Importe : Ingresos 40,00 Egresos 5.130,00")))
        << t.toStdString();

    // From the menu: the rubro picked, its rows split by currency, its report.
    AlMostrarse<TFrmCajaRubros>([](TFrmCajaRubros *f) {
        // A failed ASSERT returns only from this lambda, not from the test.
        ASSERT_TRUE(f->MyQGastosRubros->locate(QStringLiteral("Id_CajaRub"), 1));
        QTest::keyClick(f, Qt::Key_F2);
    });
    fechas("Gastos de Rubro Entre Fechas", QDate(2026, 12, 1), QDate(2026, 12, 31));
    AlMostrarse<TFrmCajaGastosDeRubro>([](TFrmCajaGastosDeRubro *g) {
        // Three rows against the four of the drill-down: from the menu the annulled one is not
        // listed.
        EXPECT_EQ(g->MyQGastosXRubro->recordCount(), 3);
        EXPECT_EQ(g->LblIngresoLocal->text(), QStringLiteral("Ingresos $ 40,00"));
        EXPECT_EQ(g->LblEgresoLocal->text(), QStringLiteral("Egresos $ 100,00"));
        EXPECT_EQ(g->LblEgresoExt->text(), QStringLiteral("Egresos U$S 5.000,00"));
        QTest::mouseClick(g->BtnReporte, Qt::LeftButton);
        QTest::keyClick(g, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActCajaImpGastosXRubro"))();
    // The same collector is still in use, so this report is the second file.
    ASSERT_EQ(vista.archivos.size(), 2);
    const QString r = impresion::TextoPdf(vista.archivos.at(1)).simplified();
    EXPECT_TRUE(r.contains(QStringLiteral("Detalle Gastos del Rubro"))) << r.toStdString();
    // 100 - 40 + 5 = 65, the amounts as they stand in the rows, each with its sign.
    EXPECT_TRUE(r.contains(QStringLiteral("Total Importe : 65,00"))) << r.toStdString();
}

} // namespace
} // namespace pruebas
