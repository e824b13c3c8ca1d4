// "Cierre Z Externo" from the main menu: the dialogs driven as a user does, the voucher of type 80
// with its VAT row, a number already stored (also by another workstation while the dialogs were
// open, and by eight workstations at once, each in its own process) and every way of leaving
// without storing.

#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/tiposcomprobantenombres.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/treasury/puestoshijos_prueba.h"
#include "treasury/cierrezexterno.h"
#include "vouchers/pantalla/frmdlgnrocomplegalptsvtas.h"
#include "vouchers/pantalla/frmdlgtasaiva.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// The steps a user takes: each dialog answered in turn up to `ultimo`, the last one to show,
// which is cancelled when asked; the total typed as given. conElTotal runs while the total
// is being asked.
enum class Paso { Fecha, Numero, Total, Tasa };
void responder(const QString &nro, const QString &total, Paso ultimo = Paso::Tasa,
    bool cancelar = false, const std::function<void()> &conElTotal = {})
{
    const auto tecla
        = [=](Paso p) { return p == ultimo && cancelar ? Qt::Key_Escape : Qt::Key_F2; };
    AlMostrarse<TFrmDlgFecha>([=](TFrmDlgFecha *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Fecha del Cierre Z"));
        d->DtTmPckFecha->setDate(QDate(2026, 12, 15));
        if (ultimo != Paso::Fecha)
            AlMostrarse<TFrmDlgNroCompLegalPtsVtas>([=](TFrmDlgNroCompLegalPtsVtas *n) {
                EXPECT_EQ(n->windowTitle(), GetNombreComprobante(TipoCmp::CierreZ));
                n->CmbPtoVta->setCurrentIndex(n->CmbPtoVta->findText(QStringLiteral("0001")));
                n->EdtNro->setText(nro);
                if (ultimo != Paso::Numero)
                    AlMostrarse<TFrmFloatDlg>([=](TFrmFloatDlg *t) {
                        EXPECT_EQ(t->windowTitle(),
                            QStringLiteral("Indique el Monto Total del Cierre Z"));
                        if (conElTotal)
                            conElTotal();
                        dialogos::Completar(t->JvCalcEdit, total);
                        if (ultimo != Paso::Total)
                            AlMostrarse<TFrmDlgTasaIVA>([=](TFrmDlgTasaIVA *i) {
                                EXPECT_EQ(i->windowTitle(), QStringLiteral("Alicuota de IVA"));
                                // Starts on the rate of id 5, 21 %.
                                EXPECT_EQ(i->IdActual(), 5);
                                QTest::keyClick(i, tecla(Paso::Tasa));
                            });
                        QTest::keyClick(t, tecla(Paso::Total));
                    });
                QTest::keyClick(n, tecla(Paso::Numero));
            });
        QTest::keyClick(d, tecla(Paso::Fecha));
    });
}

void cierreZ()
{
    ComandoMenu(QStringLiteral("ActCajaCierreExterno"))();
}

class CierreZExternoTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Id_PtoVtaClase) VALUES (1, 5, '0001', 'Manual', 1)");
        exec("CALL InicNumeradoresComprobantes(1)");
    }

    QStringList cierres()
    {
        return columna("SELECT CONCAT_WS('|', NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, "
                       "SubTotal, NetoGravado, IVA, Total) FROM Facturas WHERE TipoComprobante = "
                       "80 ORDER BY Id_Comprobante");
    }
    QStringList filasIVA()
    {
        return columna("SELECT CONCAT_WS('|', F.NroComprobante, T.Id_TasaIVA, T.PorcIVA, "
                       "T.BaseImp, T.ImporteIVA) FROM ComprobantesTasasIva T JOIN Facturas F ON "
                       "F.Id_Comprobante = T.Id_Comprobante ORDER BY T.Id_CompTasasIVA");
    }
};

TEST_F(CierreZExternoTest, GuardaElComprobanteConSuFilaDeIVA)
{
    ASSERT_TRUE(ComandoMenu(QStringLiteral("ActCajaCierreExterno")));
    const auto proximo = [this] {
        return valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND "
                     "Tipo = 80")
            .toString();
    };
    const QString proximoAntes = proximo();
    MsjGuion guion;
    responder(QStringLiteral("123"), QStringLiteral("121"));
    cierreZ();
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Se generado el Cierre Z 0001-123") });
    EXPECT_EQ(cierres(),
        QStringList { QStringLiteral("0001|123|2026-12-15|2026-12-15|100.000000000|100.000000000|"
                                     "21.000000000|121.000000000") });
    EXPECT_EQ(filasIVA(), QStringList { QStringLiteral("123|5|21.00|100.000000000|21.000000000") });
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 80 AND Id_Entidad = 5 "
                     "AND Id_Sucursal = 1 AND Id_PtoVta = 1 AND Estado = 20"),
        1);

    // The same number again: told before the total is asked, nothing stored.
    guion.limpiar();
    responder(QStringLiteral("123"), QStringLiteral("50"), Paso::Numero);
    cierreZ();
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("Ya exite el comprobante Cierre-Z : 0001-00000123"),
            QStringLiteral("El CierreZ 123, ya Existe") }));
    EXPECT_EQ(cierres().size(), 1);
    EXPECT_EQ(filasIVA().size(), 1);
    // The numerator row is left as it was: the number was given, not drawn.
    EXPECT_EQ(proximo(), proximoAntes);
}

// Another workstation stores the same number while this one is still in its dialogs: the check
// made again with the voucher, under the numerator's lock, refuses it and nothing is stored.
TEST_F(CierreZExternoTest, UnNumeroQueOtroPuestoGuardoMientrasTantoNoSeRepite)
{
    MsjGuion guion;
    responder(QStringLiteral("124"), QStringLiteral("242"), Paso::Tasa, false, [this] {
        exec("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, "
             "TipoComprobante, NroComprobante, Total, Estado) VALUES (5, 1, 1, '0001', 80, '124', "
             "10, 20)");
    });
    cierreZ();
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("El CierreZ 124, ya Existe")))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_FALSE(guion.textos().contains(QStringLiteral("Se generado el Cierre Z 0001-124")));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 80"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesTasasIva"), 0);

    // The number is checked once more after the VAT row is written, in the same unit: a
    // voucher of that number that shows up by then refuses the save, the VAT row with it.
    exec("CREATE TRIGGER OtroPuesto BEFORE INSERT ON ComprobantesTasasIva FOR EACH ROW "
         "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, TipoComprobante, "
         "NroComprobante, Total, Estado) VALUES (5, 1, 1, '0001', 80, '125', 10, 20)");
    guion.limpiar();
    responder(QStringLiteral("125"), QStringLiteral("121"));
    cierreZ();
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("Ya exite el comprobante Cierre-Z : "
                                                       "0001-00000125")))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 80"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesTasasIva"), 0);
}

TEST_F(CierreZExternoTest, CancelarOUnTotalCeroNoGuardaNada)
{
    const std::tuple<Paso, bool, const char *> casos[] = { { Paso::Fecha, true, "121" },
        { Paso::Numero, true, "121" }, { Paso::Total, true, "121" }, { Paso::Tasa, true, "121" },
        { Paso::Total, false, "0" } };
    for (const auto &[paso, cancelar, total] : casos) {
        SCOPED_TRACE(int(paso));
        MsjGuion guion;
        responder(QStringLiteral("7"), QString::fromLatin1(total), paso, cancelar);
        cierreZ();
        EXPECT_EQ(guion.textos(), QStringList());
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 0);
        EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesTasasIva"), 0);
    }
}

TEST_F(CierreZExternoTest, ElNetoSaleDelTotalConElIVAIncluido)
{
    const std::tuple<const char *, const char *, const char *> casos[] = {
        { "121", "21", "100" },
        { "100", "10.5", "90.5" }, // 90.4977...
        { "0.01", "21", "0.01" },
        { "50", "0", "50" },
        { "-121", "21", "-100" },
    };
    for (const auto &[total, porc, neto] : casos) {
        SCOPED_TRACE(total);
        EXPECT_EQ(NetoCierreZ(imp(total), imp(porc)), imp(neto));
    }
}

constexpr char kVarBase[] = "CORVANTA_CIERREZ_BASE";
constexpr char kVarLargada[] = "CORVANTA_CIERREZ_LARGADA";

// Run only as a child of the test below: a workstation recording the Z closing 0001-200 from the
// menu. Every workstation holds at the total, once the number was found free, and all go on at
// once. Prints "GUARDADO" or "REPETIDO" (told so, nothing else), then "FIN 0"; anything else is
// printed and ends in "FIN 1".
TEST(CierreZExternoPuesto, RegistraElMismoNumero)
{
    if (!IniciarPuestoHijo(kVarBase))
        return;
    MsjGuion guion;
    responder(QStringLiteral("200"), QStringLiteral("121"), Paso::Tasa, false,
        [] { testsupport::EsperarLargada(kVarLargada); });
    cierreZ();
    const QStringList textos = guion.textos();
    const QStringList repetido = { QStringLiteral("Ya exite el comprobante Cierre-Z : "
                                                  "0001-00000200"),
        QStringLiteral("El CierreZ 200, ya Existe") };
    const char *r = "OTRO";
    if (textos == QStringList { QStringLiteral("Se generado el Cierre Z 0001-200") })
        r = "GUARDADO";
    else if (textos.contains(repetido.last())
        && std::all_of(
            textos.begin(), textos.end(), [&](const QString &t) { return repetido.contains(t); }))
        r = "REPETIDO";
    std::printf("%s %s\nFIN %d\n", r, qPrintable(textos.join(QStringLiteral(" | "))),
        qstrcmp(r, "OTRO") == 0 ? 1 : 0);
    std::fflush(stdout);
}

// Eight workstations store the same Z number at once, each from its own process: exactly one
// stores it with its VAT row, the others are told it exists and leave nothing behind.
TEST_F(CierreZExternoTest, OchoPuestosConElMismoNumeroLoGuardaUnoSolo)
{
    constexpr int kPuestos = 8;
    const QString proximoAntes = valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                       "Id_PtoVta = 1 AND Tipo = 80")
                                     .toString();
    const QList<QByteArray> salidas
        = PuestosSobreLaBase("CierreZExternoPuesto.RegistraElMismoNumero", kVarBase, kVarLargada,
            databaseName(), kPuestos);
    ASSERT_EQ(salidas.size(), kPuestos);
    int guardados = 0;
    int repetidos = 0;
    for (const QByteArray &s : salidas) {
        guardados += s.count("GUARDADO");
        repetidos += s.count("REPETIDO");
    }
    EXPECT_EQ(guardados, 1);
    EXPECT_EQ(repetidos, kPuestos - 1);
    EXPECT_EQ(cierres().join(u'\n').toStdString(),
        "0001|200|2026-12-15|2026-12-15|100.000000000|100.000000000|21.000000000|121.000000000");
    EXPECT_EQ(filasIVA().join(u'\n').toStdString(), "200|5|21.00|100.000000000|21.000000000");
    // Nothing half-written: no other header, index copy or VAT row, the numerator untouched.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesINX"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesTasasIva"), 1);
    EXPECT_EQ(valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND "
                    "Tipo = 80")
                  .toString(),
        proximoAntes);
}

} // namespace
} // namespace pruebas
