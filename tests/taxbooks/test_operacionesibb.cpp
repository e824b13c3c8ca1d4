// The City's and the multilateral gross-income files: each field rule on its own, then a seeded
// month opened from the menu with every dialog answered and each file read back byte by byte
// against the format's field table.

#include "foundation/dtmod.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "taxbooks/archivofiscal.h"
#include "taxbooks/ingresosbrutos/operacionesibb.h"
#include "taxbooks/ingresosbrutos/pantalla/frmoperacionesibb.h"
#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/taxbooks/archivos_prueba.h"
#include "tests/taxbooks/ingresosbrutos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace archivos;
using dialogos::AlMostrarse;
using ingresosbrutos::TComp;
using ingresosbrutos::TTrib;

TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QLatin1String(t));
}

TEST(CamposIBB, ReglasDeCadaCampo)
{
    using namespace camposibb;
    // Amounts: absolute, cut (not rounded), "," whatever the workstation.
    EXPECT_EQ(Importe(imp("1000.004"), 16), QStringLiteral("0000000001000,00"));
    EXPECT_EQ(Importe(imp("-12.349"), 16), QStringLiteral("0000000000012,34"));
    EXPECT_EQ(Importe(imp("-50"), 11), QStringLiteral("00000050,00"));
    EXPECT_THROW(Importe(imp("123456789"), 11), archivofiscal::EDesbordeCampo);
    EXPECT_EQ(Tasa(imp("3.5")), QStringLiteral("03,50"));
    EXPECT_EQ(Tasa(imp("100")), QStringLiteral("100,0"));
    // Beyond a machine word of cents, and one cent short of a whole unit.
    EXPECT_EQ(Importe(imp("-200000000000000000000.019"), 30),
        QStringLiteral("000000200000000000000000000,01"));
    EXPECT_EQ(Importe(imp("0.999999999"), 5), QStringLiteral("00,99"));
    const std::pair<int, const char *> documentos[]
        = { { 80, "3" }, { 86, "2" }, { 87, "1" }, { 96, "0" }, { 0, "0" } };
    for (const auto &[tipo, codigo] : documentos)
        EXPECT_EQ(TipoDocumento(tipo), QLatin1String(codigo)) << tipo;
    const std::pair<int, const char *> condiciones[]
        = { { 2, "1" }, { 4, "3" }, { 7, "4" }, { 1, "0" }, { 5, "0" } };
    for (const auto &[cond, codigo] : condiciones)
        EXPECT_EQ(CondicionIVA(cond), QLatin1String(codigo)) << cond;
    // The gross-income number, or the CUIT when it has more than 11 digits.
    EXPECT_EQ(NroIngBrutos(QStringLiteral("901-123456-7"), QStringLiteral("30-50000000-5")),
        QStringLiteral("09011234567"));
    EXPECT_EQ(NroIngBrutos(QStringLiteral("9012345678901"), QStringLiteral("30-50000000-5")),
        QStringLiteral("30500000005"));
    EXPECT_EQ(
        NroIngBrutos(QString(), QStringLiteral("30-50000000-5")), QStringLiteral("00000000000"));
    EXPECT_EQ(Nombre(QStringLiteral("Pérez Peñaloza Ñandú Güemes Construcciones"), 30),
        QStringLiteral("PEREZ PENALOZA NANDU GUEMES CO"));
    EXPECT_EQ(Nombre(QStringLiteral("Ana"), 5), QStringLiteral("ANA  "));
    // Letters beyond Latin-1: their marks go too; one the code page lacks becomes "?".
    EXPECT_EQ(Nombre(QStringLiteral("Łódź Ştefan"), 12), QStringLiteral("?ODZ STEFAN "));
    // The taxable amount: the stored base within a cent of the computed one.
    EXPECT_EQ(MontoImponible(imp("1000"), imp("0"), imp("0"), imp("1000.004")), imp("1000.004"));
    EXPECT_EQ(MontoImponible(imp("1210"), imp("10"), imp("200"), imp("1000.01")), imp("1000.01"));
    EXPECT_EQ(MontoImponible(imp("1210"), imp("10"), imp("200"), imp("1000.02")), imp("1000"));
    // Class letters: issuer the entity (registered), receiver the company.
    const TEntidadIBB ri { 2, false };
    EXPECT_EQ(LetraClase(ri, 2), QStringLiteral("A"));
    EXPECT_EQ(LetraClase(ri, 7), QStringLiteral("B"));
    EXPECT_EQ(LetraClase(TEntidadIBB { 7, false }, 2), QStringLiteral("C"));
    EXPECT_EQ(LetraClase(ri, 0), QStringLiteral("0"));
    EXPECT_EQ(LetraClase(TEntidadIBB { 2, true }, 2), QStringLiteral("0"));
    EXPECT_EQ(MesAnterior(QDate(2026, 1, 20)), QDate(2025, 12, 1));
    EXPECT_EQ(MesAnterior(QDate(2026, 3, 31)), QDate(2026, 2, 1));
    EXPECT_EQ(NombreArchivoIBB(TArchivoIBB::AgipNotasCredito, 2026, 3),
        QStringLiteral("ARCIBA Percepciones Notas de Credito - Marzo2026.TXT"));
}

class OperacionesIBBTest : public ingresosbrutos::IngresosBrutosTest
{
protected:
    void sembrarIB() override
    {
        // Made in the City: a withholding certificate on a payment, a perception on an invoice,
        // a perception on a credit note; a row at point of sale 4; another entity's, an annulled
        // voucher's and a deleted row stay out, so does the province's.
        comp({ 401, 5, "0001", "4321", "2026-03-02", "1000", "30500000005", 2 });
        comp({ 402, 105, "0001", "88", "2026-03-02", "20.005", "30-50000000-5", 2 });
        trib({ 401, 402, 105, 1, "2026-03-02", "1000.004", "20.005", 2, 1, "2", 20, 5, 3, 2 });
        comp(
            { 403, 12, "0003", "1234", "2026-03-05", "1210", "20-11111111-2", 1, 20, 5, 3, "200" });
        exec("UPDATE Facturas SET ImpRetPercIngBrutos = 10 WHERE Id_Comprobante = 403");
        trib({ 403, 0, 12, 1, "2026-03-05", "1000", "10", 1, 2, "1" });
        comp({ 404, 18, "0003", "56", "2026-03-06", "-121", "20333333334", 3 });
        trib({ 404, 0, 18, 1, "2026-03-06", "-100", "-3.5", 1, 2, "3.5", 20, 5, 3, 3 });
        comp({ 405, 12, "0004", "57", "2026-03-07", "121", "20-11111111-2", 1, 20, 5, 4 });
        trib({ 405, 0, 12, 1, "2026-03-07", "100", "1", 1, 2, "1", 20, 5, 4 });
        comp({ 406, 12, "0003", "58", "2026-03-07", "121", "20-11111111-2", 1, 20, 6 });
        trib({ 406, 0, 12, 1, "2026-03-07", "100", "1", 1, 2, "1", 20, 6 });
        comp({ 407, 12, "0003", "59", "2026-03-07", "121", "20-11111111-2", 1, 3 });
        trib({ 407, 0, 12, 1, "2026-03-07", "100", "1", 1, 2, "1" });
        comp({ 408, 12, "0003", "60", "2026-03-07", "121" });
        trib({ 408, 0, 12, 1, "2026-03-07", "100", "1", 1, 2, "1", 22 });
        trib({ 408, 0, 12, 2, "2026-03-07", "100", "1" });

        // Suffered: perceptions on purchases in the City and the province, a negative one, one
        // on a ticket without letter (province); withholdings in collections, one settling two
        // invoices, one settling none.
        comp({ 420, 26, "3", "777", "2026-03-10", "-50", "30500000005", 2 });
        trib({ 420, 0, 26, 1, "2026-03-10", "40", "2.5", 1, 2, "2.5", 20, 5, 3, 2 });
        comp({ 421, 27, "0012", "778", "2026-03-11", "200", "30-50000000-5", 2 });
        trib({ 421, 0, 27, 2, "2026-03-11", "150", "4.75", 1, 2, "3", 20, 5, 3, 2 });
        comp({ 430, 4, "0002", "990", "2026-03-12", "300", "20-11111111-2" });
        comp({ 431, 91, "0007", "4455", "2026-03-12", "6", "30-70000000-7" });
        trib({ 430, 431, 91, 2, "2026-03-12", "300", "6", 2, 2 });
        comp({ 432, 13, "0003", "1500", "2026-03-01", "200" });
        comp({ 433, 13, "0003", "1501", "2026-03-01", "100" });
        exec("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Id_ComprobanteAfectado, "
             "Estado) VALUES (430, 432, 20), (430, 433, 20)");
        comp({ 434, 4, "0002", "991", "2026-03-13", "100", "20-11111111-2" });
        comp({ 435, 91, "0008", "4456", "2026-03-13", "2", "30-70000000-7" });
        trib({ 434, 435, 91, 1, "2026-03-13", "100", "-2", 2, 2 });
    }

    // Runs the screen over March 2026 with `pasos` on it.
    template <class F> void pantalla(const char *accion, F pasos)
    {
        bool visto = false;
        AlMostrarse<TFrmOperacionesIBB>([&](TFrmOperacionesIBB *f) {
            visto = true;
            f->CmbxMes->setCurrentIndex(2);
            f->CmbxAno->setCurrentText(QStringLiteral("2026"));
            pasos(f);
            f->reject();
        });
        ComandoMenu(QLatin1String(accion))();
        EXPECT_TRUE(visto);
    }
    // Writes the file of the kind at that index of the screen.
    QList<QByteArray> archivo(
        const char *accion, int indice, const char *nombre, QString *propuesto = nullptr)
    {
        MsjGuion guion;
        guion.elegirArchivo(ruta(nombre));
        pantalla(accion, [&](TFrmOperacionesIBB *f) {
            f->CboBxTOper->setCurrentIndex(indice);
            ASSERT_TRUE(f->Consultar());
            EXPECT_TRUE(f->GenerarArchivo());
            EXPECT_EQ(
                guion.ultimo().texto, QStringLiteral("Archivo de Exportación generado con exíto."));
        });
        for (const MsjPedido &p : guion.pedidos())
            if (p.tipo == MsjTipo::GuardarArchivo && propuesto)
                *propuesto = p.propuesto;
        return lineas(leer(ruta(nombre)));
    }

    const QByteArray blancos16 = rep(' ', 16);
};

TEST_F(OperacionesIBBTest, PracticadasEnLaCiudadConSusTresClasesDeLinea)
{
    QString propuesto;
    const QList<QByteArray> l = archivo("ActIBBAGIPPercRet_Practicadas", 0, "agip.txt", &propuesto);
    EXPECT_EQ(propuesto, QStringLiteral("ARCIBA Retenciones y Percepciones - Marzo2026.TXT"));
    ASSERT_EQ(l.size(), 3);
    // A withholding: the base within a cent, cut; the amount rounded; the certificate's CUIT
    // for a gross-income number of 13 digits; the name without accents, in capitals.
    verificarLinea(l[0],
        { { 1, b("1") }, { 3, b("029") }, { 10, b("02/03/2026") }, { 2, b("03") }, { 1, b(" ") },
            { 16, b("0000000000004321") }, { 10, b("02/03/2026") }, { 16, b("0000000001000,00") },
            { 16, blancos16 }, { 1, b("2") }, { 11, b("30500000005") }, { 1, b("2") },
            { 11, b("30500000005") }, { 1, b("3") }, { 30, b("PEREZ PENALOZA NANDU CONSTRUCC") },
            { 16, b("0000000000000,00") }, { 16, b("0000000000000,00") },
            { 16, b("0000000001000,00") }, { 5, b("02,00") }, { 16, b("0000000000020,01") },
            { 16, b("0000000000020,01") } });
    // A perception on an invoice: other concepts are the perceptions less this one.
    verificarLinea(l[1],
        { { 1, b("2") }, { 3, b("029") }, { 10, b("05/03/2026") }, { 2, b("01") }, { 1, b("A") },
            { 16, b("0000000000001234") }, { 10, b("05/03/2026") }, { 16, b("0000000001210,00") },
            { 16, blancos16 }, { 1, b("3") }, { 11, b("20111111112") }, { 1, b("1") },
            { 11, b("09011234567") }, { 1, b("1") }, { 30, b("CLIENTE UNO                   ") },
            { 16, b("0000000000000,00") }, { 16, b("0000000000000,00") },
            { 16, b("0000000001000,00") }, { 5, b("01,00") }, { 16, b("0000000000010,00") },
            { 16, b("0000000000010,00") } });
    EXPECT_EQ(l[2].mid(0, 1 + 3 + 10 + 2 + 1 + 16),
        b("2029") + b("07/03/2026") + b("01A") + b("0000000000000057"));

    const QList<QByteArray> n = archivo("ActIBBAGIPPercRet_Practicadas", 1, "nc.txt", &propuesto);
    EXPECT_EQ(propuesto, QStringLiteral("ARCIBA Percepciones Notas de Credito - Marzo2026.TXT"));
    ASSERT_EQ(n.size(), 1);
    verificarLinea(n[0],
        { { 1, b("2") }, { 16, b("0000000000000056") }, { 10, b("06/03/2026") },
            { 16, b("0000000000121,00") }, { 16, blancos16 }, { 2, b("09") }, { 1, b("B") },
            { 16, b("0000000000000056") }, { 11, b("20333333334") }, { 3, b("014") },
            { 10, b("06/03/2026") }, { 16, b("0000000000003,50") }, { 5, b("03,50") } });
}

TEST_F(OperacionesIBBTest, PracticadasPorPuntoDeVentaConReporteYPlanilla)
{
    impresion::VistaAPdf vista(dir.filePath(QStringLiteral("pdf")));
    MsjGuion guion;
    guion.elegirArchivo(ruta("planilla.xlsx"));
    pantalla("ActIBBAGIPPercRet_Practicadas", [&](TFrmOperacionesIBB *f) {
        EXPECT_EQ(
            f->windowTitle(), QStringLiteral("AGIP - Retenciones / Percepciones Practicadas"));
        EXPECT_FALSE(f->BtGeneraTxt->isEnabled());
        f->PtosVta->ChkBxAllPtsVts->setChecked(false);
        f->PtosVta->cxChkCboBxPtoVta->item(0)->setCheckState(Qt::Unchecked);
        ASSERT_TRUE(f->Consultar());
        EXPECT_EQ(f->MyQOperaciones->recordCount(), 1);
        EXPECT_EQ(f->LblEstado->text(), QStringLiteral("Operaciones mostrados : 1"));
        f->PtosVta->ChkBxAllPtsVts->setChecked(true);
        ASSERT_TRUE(f->Consultar());
        EXPECT_EQ(f->MyQOperaciones->recordCount(), 3);
        f->Reporte();
        EXPECT_TRUE(f->ExportarExcel());
        // A month without rows: the message and nothing to write.
        f->CmbxMes->setCurrentIndex(4);
        EXPECT_FALSE(f->Consultar());
        EXPECT_EQ(
            guion.ultimo().texto, QStringLiteral("No se registran Operaciones en el periodo."));
        EXPECT_FALSE(f->BtGeneraTxt->isEnabled());
        EXPECT_FALSE(f->GenerarArchivo());
        EXPECT_FALSE(f->ExportarExcel());
    });
    ASSERT_EQ(vista.titulos.size(), 1);
    EXPECT_EQ(vista.titulos.value(0), QStringLiteral("Retenciones Capital Federal - Marzo 2026"));
    const MsjPedido *excel = nullptr;
    for (const MsjPedido &p : guion.pedidos())
        if (p.tipo == MsjTipo::GuardarArchivo)
            excel = &p;
    ASSERT_TRUE(excel);
    EXPECT_EQ(excel->propuesto, QStringLiteral("ARCIBA Retenciones - Marzo2026.xls"));
    EXPECT_TRUE(QFile::exists(ruta("planilla.xlsx")));
}

TEST_F(OperacionesIBBTest, ElDebugSoloDelSupervisorMuestraLaConsultaDeLaCiudad)
{
    struct Caso
    {
        const char *accion;
        bool supervisor, marcado, muestra;
    };
    const Caso casos[] = {
        { "ActIBBAGIPPercRet_Practicadas", true, true, true },
        { "ActIBBAGIPPercRet_Sufridas", true, true, true },
        { "ActIBBAGIPPercRet_Practicadas", true, false, false },
        // Hidden from another user, a box left checked counts for nothing.
        { "ActIBBAGIPPercRet_Sufridas", false, true, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.accion) + (c.supervisor ? " supervisor" : " usuario"));
        const auto anterior = FijarEsSupervisor([&] { return c.supervisor; });
        MsjGuion guion;
        pantalla(c.accion, [&](TFrmOperacionesIBB *f) {
            ASSERT_TRUE(f->ChkDebug);
            EXPECT_EQ(f->ChkDebug->isVisible(), c.supervisor);
            EXPECT_EQ(f->ChkDebug->text(), QStringLiteral("Debug"));
            f->ChkDebug->setChecked(c.marcado);
            EXPECT_TRUE(f->Consultar());
        });
        FijarEsSupervisor(anterior);
        const bool mostrada = !guion.pedidos().empty()
            && guion.pedidos().front().texto.startsWith(QStringLiteral("SELECT OT.Id_OtroTributo"));
        EXPECT_EQ(mostrada, c.muestra) << guion.textos().join(u'|').toStdString();
        EXPECT_EQ(guion.pedidos().size(), c.muestra ? 1u : 0u);
    }
    // The multilateral screen has no such box.
    pantalla("ActIBBSifereWebRetPercSufridas",
        [](TFrmOperacionesIBB *f) { EXPECT_EQ(f->ChkDebug, nullptr); });
}

TEST_F(OperacionesIBBTest, SufridasEnLaCiudad)
{
    QString propuesto;
    const QList<QByteArray> p = archivo("ActIBBAGIPPercRet_Sufridas", 0, "per.txt", &propuesto);
    EXPECT_EQ(propuesto, QStringLiteral("ARCIBA Percepciones Sufridas - Marzo2026.TXT"));
    ASSERT_EQ(p.size(), 1);
    // The CUIT given its dashes, the point of sale padded, the negative total without sign.
    verificarLinea(p[0],
        { { 3, b("901") }, { 13, b("30-50000000-5") }, { 10, b("10/03/2026") }, { 4, b("0003") },
            { 8, b("00000777") }, { 1, b("F") }, { 1, b("B") }, { 11, b("00000050,00") } });
    const QList<QByteArray> r = archivo("ActIBBAGIPPercRet_Sufridas", 1, "ret.txt", &propuesto);
    EXPECT_EQ(propuesto, QStringLiteral("ARCIBA Retenciones Sufridas - Marzo2026.TXT"));
    ASSERT_EQ(r.size(), 1);
    verificarLinea(r[0],
        { { 3, b("901") }, { 13, b("20-11111111-2") }, { 10, b("13/03/2026") }, { 4, b("0002") },
            { 16, b("0000000000000991") }, { 1, b("O") }, { 1, b("A") },
            { 20, b("00000000000000000991") }, { 11, b("00000100,00") } });
}

TEST_F(OperacionesIBBTest, SifereEnCadaJurisdiccion)
{
    QString propuesto;
    const QList<QByteArray> r = archivo("ActIBBSifereWebRetPercSufridas", 0, "r.txt", &propuesto);
    EXPECT_EQ(propuesto, QStringLiteral("SIFERE Retenciones - Marzo2026.TXT"));
    ASSERT_EQ(r.size(), 2);
    // The first invoice the collection settles is the reference.
    verificarLinea(r[0],
        { { 3, b("902") }, { 13, b("30-70000000-7") }, { 10, b("12/03/2026") }, { 4, b("0003") },
            { 16, b("0000000000001500") }, { 1, b("F") }, { 1, b("A") }, { 12, b("000000000003") },
            { 8, b("00001500") }, { 11, b("00000006,00") } });
    // Settling nothing: the certificate's own point of sale and number.
    verificarLinea(r[1],
        { { 3, b("901") }, { 13, b("30-70000000-7") }, { 10, b("13/03/2026") }, { 4, b("0008") },
            { 16, b("0000000000004456") }, { 1, b("F") }, { 1, b("A") }, { 12, b("000000000008") },
            { 8, b("00004456") }, { 11, b("00000002,00") } });

    const QList<QByteArray> p = archivo("ActIBBSifereWebRetPercSufridas", 1, "p.txt", &propuesto);
    EXPECT_EQ(propuesto, QStringLiteral("SIFERE Percepciones - Marzo2026.TXT"));
    ASSERT_EQ(p.size(), 2);
    verificarLinea(p[0],
        { { 3, b("901") }, { 13, b("30-50000000-5") }, { 10, b("10/03/2026") }, { 4, b("0003") },
            { 8, b("00000777") }, { 1, b("F") }, { 1, b("A") }, { 11, b("00000002,50") } });
    verificarLinea(p[1],
        { { 3, b("902") }, { 13, b("30-50000000-5") }, { 10, b("11/03/2026") }, { 4, b("0012") },
            { 8, b("00000778") }, { 1, b("F") }, { 1, b("B") }, { 11, b("00000004,75") } });
}

TEST_F(OperacionesIBBTest, SifereDeOtrasDosJurisdiccionesConSuCodigo)
{
    // Beside the City and the province: a perception in each of two more jurisdictions (one
    // negative) and a withholding in one of them, settling nothing.
    comp({ 440, 26, "0005", "901", "2026-03-14", "500", "30-50000000-5", 2 });
    trib({ 440, 0, 26, 3, "2026-03-14", "400", "8.4", 1, 2, "2.1", 20, 5, 3, 2 });
    comp({ 441, 27, "0006", "902", "2026-03-15", "300", "30-50000000-5", 2 });
    trib({ 441, 0, 27, 12, "2026-03-15", "250", "-1.25", 1, 2, "0.5", 20, 5, 3, 2 });
    comp({ 442, 4, "0002", "992", "2026-03-16", "80", "20-11111111-2" });
    comp({ 443, 91, "0009", "4457", "2026-03-16", "1.6", "30-70000000-7" });
    trib({ 442, 443, 91, 12, "2026-03-16", "80", "1.6", 2, 2 });

    const QList<QByteArray> p = archivo("ActIBBSifereWebRetPercSufridas", 1, "p.txt");
    ASSERT_EQ(p.size(), 4);
    verificarLinea(p[2],
        { { 3, b("903") }, { 13, b("30-50000000-5") }, { 10, b("14/03/2026") }, { 4, b("0005") },
            { 8, b("00000901") }, { 1, b("F") }, { 1, b("A") }, { 11, b("00000008,40") } });
    verificarLinea(p[3],
        { { 3, b("912") }, { 13, b("30-50000000-5") }, { 10, b("15/03/2026") }, { 4, b("0006") },
            { 8, b("00000902") }, { 1, b("F") }, { 1, b("B") }, { 11, b("00000001,25") } });
    const QList<QByteArray> r = archivo("ActIBBSifereWebRetPercSufridas", 0, "r.txt");
    ASSERT_EQ(r.size(), 3);
    verificarLinea(r[2],
        { { 3, b("912") }, { 13, b("30-70000000-7") }, { 10, b("16/03/2026") }, { 4, b("0009") },
            { 16, b("0000000000004457") }, { 1, b("F") }, { 1, b("A") }, { 12, b("000000000009") },
            { 8, b("00004457") }, { 11, b("00000001,60") } });
}

TEST_F(OperacionesIBBTest, SifereSinLetraDestinoExistenteYCancelacionNoEscriben)
{
    {
        QFile f(ruta("viejo.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    MsjGuion guion;
    guion.elegirArchivo(ruta("viejo.txt")).elegirArchivo(QString()).elegirArchivo(ruta("t.txt"));
    pantalla("ActIBBSifereWebRetPercSufridas", [&](TFrmOperacionesIBB *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Retenciones Sufridas IBB"));
        EXPECT_FALSE(f->BtnReporte->isVisible());
        f->CboBxTOper->setCurrentIndex(1);
        ASSERT_TRUE(f->Consultar());
        EXPECT_TRUE(f->LblEstado->text().endsWith(QStringLiteral("7,25")))
            << f->LblEstado->text().toStdString();
        EXPECT_FALSE(f->GenerarArchivo());
        EXPECT_EQ(guion.ultimo().texto.left(42),
            QStringLiteral("No se pudo crear el archivo, o ya existe."));
        EXPECT_FALSE(f->GenerarArchivo());
        // A ticket has no letter: the file is refused naming the voucher.
        exec("UPDATE Facturas SET TipoComprobante = 51 WHERE Id_Comprobante = 421");
        ASSERT_TRUE(f->Consultar());
        EXPECT_FALSE(f->GenerarArchivo());
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("0012-00000778")))
            << guion.ultimo().texto.toStdString();
    });
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("viejo.txt") });
    EXPECT_EQ(leer(ruta("viejo.txt")), b("viejo"));
}

} // namespace
