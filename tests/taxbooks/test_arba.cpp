// The province's perception and withholding files: a seeded month opened from the menu with every
// dialog answered, each file read back byte by byte against the format's field table, the hash
// step's zip opened with libzip.

#include "foundation/frmintdlg.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "taxbooks/ingresosbrutos/arba.h"
#include "taxbooks/ingresosbrutos/pantalla/frmarba.h"
#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/taxbooks/archivos_prueba.h"
#include "tests/taxbooks/ingresosbrutos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using namespace archivos;
using dialogos::AlMostrarse;
using ingresosbrutos::TComp;
using ingresosbrutos::TTrib;

TEST(ArbaNombres, ArchivoYPeriodo)
{
    struct
    {
        TMetodoArba metodo;
        int quincena;
        bool percepciones;
        const char *nombre;
        QDate desde, hasta;
    } casos[] = {
        { TMetodoArba::Quincenal, 2, true, "AR-20111111112-2024032-7-LOTE12.txt", { 2024, 3, 16 },
            { 2024, 3, 31 } },
        { TMetodoArba::Quincenal, 2, false, "AR-20111111112-2024032-6-LOTE12.txt", { 2024, 3, 16 },
            { 2024, 3, 31 } },
        { TMetodoArba::Quincenal, 1, true, "AR-20111111112-2024031-7-LOTE12.txt", { 2024, 3, 1 },
            { 2024, 3, 15 } },
        { TMetodoArba::Mensual, 2, true, "AR-20111111112-2024030-7-LOTE12.txt", { 2024, 3, 1 },
            { 2024, 3, 31 } },
    };
    for (const auto &c : casos) {
        const TPeriodoArba p { 2024, 3, c.metodo, c.quincena };
        EXPECT_EQ(NombreArchivoArba(QStringLiteral("20-11111111-2"), p, c.percepciones, 12),
            QLatin1String(c.nombre));
        EXPECT_EQ(p.Fechas().Desde, c.desde);
        EXPECT_EQ(p.Fechas().Hasta, c.hasta);
    }
    // The second fortnight of a leap February.
    const TPeriodoArba febrero { 2024, 2, TMetodoArba::Quincenal, 2 };
    EXPECT_EQ(febrero.Fechas().Desde, QDate(2024, 2, 16));
    EXPECT_EQ(febrero.Fechas().Hasta, QDate(2024, 2, 29));
}

TEST(ArbaNombres, CodigoDelTipoDeComprobante)
{
    const std::pair<int, const char *> casos[]
        = { { 12, "FA" }, { 13, "FB" }, { 15, "DA" }, { 16, "DB" }, { 18, "CA" }, { 19, "CB" },
              { 24, "RA" }, { 29, "RB" }, { 86, "FA" }, { 87, "FB" }, { 14, "FC" }, { 17, "DC" },
              { 20, "CC" }, { 30, "" }, { 45, "" }, { 46, "" }, { 1, "" }, { 105, "" } };
    for (const auto &[tipo, codigo] : casos)
        EXPECT_EQ(CodigoTipoArba(tipo), QLatin1String(codigo)) << tipo;
}

class ArbaTest : public ingresosbrutos::IngresosBrutosTest
{
protected:
    void sembrarIB() override
    {
        // Perceptions on sales: an invoice, a credit note with negative amounts at point of
        // sale 4, a fiscal-printer invoice in the second fortnight; an annulled voucher, a deleted
        // line, another entity's, the City's and a purchase's stay out.
        comp({ 301, 12, "0003", "1234", "2026-03-05", "1210" });
        comp({ 302, 19, "4", "55", "2026-03-10", "-605", "20222222223", 1, 20, 5, 4 });
        comp({ 303, 86, "0003", "98765432109", "2026-03-20", "121" });
        comp({ 304, 12, "0003", "1235", "2026-03-06", "100", "20-11111111-2", 1, 3 });
        comp({ 305, 12, "0003", "1236", "2026-03-06", "100" });
        comp({ 306, 12, "0003", "1237", "2026-03-06", "100", "20-11111111-2", 1, 20, 6 });
        comp({ 307, 12, "0003", "1238", "2026-03-06", "100" });
        comp({ 308, 26, "0009", "1239", "2026-03-06", "100" });
        trib({ 301, 0, 12, 2, "2026-03-05", "1000", "30" });
        trib({ 302, 0, 19, 2, "2026-03-10", "-500", "-1.5", 1, 2, "3", 20, 5, 4 });
        trib({ 303, 0, 86, 2, "2026-03-20", "100", "2.5" });
        trib({ 304, 0, 12, 2, "2026-03-06", "100", "3" });
        trib({ 305, 0, 12, 2, "2026-03-06", "100", "3", 1, 2, "3", 22 });
        trib({ 306, 0, 12, 2, "2026-03-06", "100", "3", 1, 2, "3", 20, 6 });
        trib({ 307, 0, 12, 1, "2026-03-06", "100", "3" });
        trib({ 308, 0, 26, 2, "2026-03-06", "100", "3" });
        // Withholdings on payments: one in each fortnight; a zero total, the City's only, a
        // deleted one stay out.
        comp({ 320, 105, "0001", "77", "2026-03-03", "150.5", "30500000005", 2 });
        comp({ 321, 105, "0001", "78", "2026-03-04", "0", "30500000005", 2 });
        comp({ 322, 105, "0001", "79", "2026-03-04", "10", "30500000005", 2 });
        comp({ 323, 105, "12", "80", "2026-03-18", "20", "30-50000000-5", 2 });
        comp({ 324, 105, "0001", "81", "2026-03-04", "10", "30500000005", 2, 22 });
        trib({ 320, 320, 105, 2, "2026-03-03", "5000", "150.5", 2, 1 });
        trib({ 321, 321, 105, 2, "2026-03-04", "0", "0", 2, 1 });
        trib({ 322, 322, 105, 1, "2026-03-04", "100", "10", 2, 1 });
        trib({ 323, 323, 105, 2, "2026-03-18", "100", "20", 2, 1 });
        trib({ 324, 324, 105, 2, "2026-03-04", "100", "10", 2, 1 });
    }

    static void periodo(TFrmArbaIBB *f, int metodo, int quincena)
    {
        if (f->CboBxMetodo)
            f->CboBxMetodo->setCurrentIndex(metodo);
        f->CmbxMes->setCurrentIndex(2);
        f->CmbxAno->setCurrentText(QStringLiteral("2026"));
        (quincena == 2 ? f->cxRdBtn2da : f->cxRdBtn1er)->setChecked(true);
    }
    static void lote(int n)
    {
        AlMostrarse<TFrmIntDlg>([n](TFrmIntDlg *d) {
            EXPECT_EQ(d->JvSpnEditCant->value(), 1);
            d->JvSpnEditCant->setValue(n);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    // Runs the screen of the action over March 2026 with `pasos` on it.
    template <class F> void pantalla(const char *accion, F pasos)
    {
        bool visto = false;
        AlMostrarse<TFrmArbaIBB>([&](TFrmArbaIBB *f) {
            visto = true;
            pasos(f);
            f->reject();
        });
        ComandoMenu(QLatin1String(accion))();
        EXPECT_TRUE(visto);
    }
    QStringList archivos() const { return QDir(dir.path()).entryList(QDir::Files); }

    const QByteArray cuit1 = b("20-11111111-2");
};

TEST_F(ArbaTest, PercepcionesPorQuincenaConLaVistaPreviaDeCadaLinea)
{
    impresion::VistaAPdf vista(dir.filePath(QStringLiteral("pdf")));
    MsjGuion guion;
    guion.elegirArchivo(ruta("per.txt")).responderNo();
    pantalla("ActIBBArbaNetPercEnVentas", [&](TFrmArbaIBB *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("IB - Percepciones en Ventas"));
        EXPECT_TRUE(f->PtosVta->ChkBxAllPtsVts->isChecked());
        EXPECT_FALSE(f->BtnGenerar->isEnabled());
        periodo(f, 0, 1);
        ASSERT_TRUE(f->Consultar());
        ASSERT_EQ(f->MyQArba->recordCount(), 2);
        EXPECT_EQ(f->TotalPercVtas, TImporte::DesdeTexto(QStringLiteral("28.5")));
        EXPECT_EQ(f->TotalBaseImp, TImporte::DesdeTexto(QStringLiteral("500")));
        // The preview column is the file's line, and its length.
        const int linea = f->DBGrid->datasetModel()->columnOf(QStringLiteral("LineaAExportar"));
        const int largo = f->DBGrid->datasetModel()->columnOf(QStringLiteral("CrtExp"));
        ASSERT_GE(linea, 0);
        EXPECT_EQ(f->DBGrid->cellText(1, largo), QStringLiteral("71"));
        const QString preview = f->DBGrid->cellText(1, linea);
        lote(7);
        EXPECT_TRUE(f->GenerarArchivo());
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Desea aplicar Hash de Seguridad?"));
        EXPECT_EQ(lineas(leer(ruta("per.txt"))).value(1), preview.toLatin1());
        QTest::mouseClick(f->BtnReporte, Qt::LeftButton);
    });
    const MsjPedido *guardar = nullptr;
    for (const MsjPedido &p : guion.pedidos())
        if (p.tipo == MsjTipo::GuardarArchivo)
            guardar = &p;
    ASSERT_TRUE(guardar);
    EXPECT_EQ(guardar->propuesto, QStringLiteral("AR-20111111112-2026031-7-LOTE7.txt"));
    EXPECT_FALSE(guardar->confirmarReemplazo);
    EXPECT_EQ(vista.titulos.value(0), QStringLiteral("Percepciones en Ventas ARBA"));

    const QList<QByteArray> l = lineas(leer(ruta("per.txt")));
    ASSERT_EQ(l.size(), 2);
    verificarLinea(l[0],
        { { 13, cuit1 }, { 10, b("05/03/2026") }, { 2, b("FA") }, { 4, b("0003") },
            { 8, b("00001234") }, { 12, b("000001000.00") }, { 11, b("00000030.00") },
            { 10, b("05/03/2026") }, { 1, b("A") } });
    // A credit note: the CUIT given its dashes, the point of sale padded, negative amounts with
    // their sign first.
    verificarLinea(l[1],
        { { 13, b("20-22222222-3") }, { 10, b("10/03/2026") }, { 2, b("CB") }, { 4, b("0004") },
            { 8, b("00000055") }, { 12, b("-00000500.00") }, { 11, b("-0000001.50") },
            { 10, b("10/03/2026") }, { 1, b("A") } });
    EXPECT_EQ(archivos(), QStringList { QStringLiteral("per.txt") });
}

TEST_F(ArbaTest, PercepcionesMensualesYPorPuntoDeVenta)
{
    MsjGuion guion;
    guion.elegirArchivo(ruta("mes.txt")).responderNo().elegirArchivo(ruta("pv4.txt")).responderNo();
    pantalla("ActIBBArbaNetPercEnVentas", [&](TFrmArbaIBB *f) {
        periodo(f, 1, 2);
        EXPECT_FALSE(f->cxRdBtn1er->isEnabled());
        ASSERT_TRUE(f->Consultar());
        EXPECT_EQ(f->MyQArba->recordCount(), 3);
        lote(1);
        EXPECT_TRUE(f->GenerarArchivo());
        // Only point of sale 4.
        f->PtosVta->ChkBxAllPtsVts->setChecked(false);
        ASSERT_EQ(f->PtosVta->cxChkCboBxPtoVta->count(), 2);
        EXPECT_TRUE(f->PtosVta->cxChkCboBxPtoVta->isEnabled());
        f->PtosVta->cxChkCboBxPtoVta->item(0)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(f->PtosVta->Elegidos(), QList<qint64> { 4 });
        ASSERT_TRUE(f->Consultar());
        EXPECT_EQ(f->MyQArba->recordCount(), 1);
        lote(2);
        EXPECT_TRUE(f->GenerarArchivo());
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Confirmacion);
        // Every point of sale again.
        f->PtosVta->ChkBxAllPtsVts->setChecked(true);
        EXPECT_EQ(f->PtosVta->cxChkCboBxPtoVta->count(), 0);
        EXPECT_TRUE(f->PtosVta->Elegidos().isEmpty());
    });
    const QList<QByteArray> l = lineas(leer(ruta("mes.txt")));
    ASSERT_EQ(l.size(), 3);
    // Without the second date: 61 characters; a type outside the table takes its letters, a long
    // number keeps its first eight digits.
    verificarLinea(l[2],
        { { 13, cuit1 }, { 10, b("20/03/2026") }, { 2, b("FA") }, { 4, b("0003") },
            { 8, b("98765432") }, { 12, b("000000100.00") }, { 11, b("00000002.50") },
            { 1, b("A") } });
    const QList<QByteArray> pv = lineas(leer(ruta("pv4.txt")));
    ASSERT_EQ(pv.size(), 1);
    EXPECT_EQ(pv[0].mid(23, 2 + 4), b("CB0004"));
}

TEST_F(ArbaTest, HashDeSeguridadDejaSoloElZipConElDigestoDeSusBytes)
{
    MsjGuion guion;
    guion.elegirArchivo(ruta("AR-20111111112-2026031-7-LOTE1.txt")).responderSi();
    QByteArray esperado;
    pantalla("ActIBBArbaNetPercEnVentas", [&](TFrmArbaIBB *f) {
        periodo(f, 0, 1);
        ASSERT_TRUE(f->Consultar());
        lote(1);
        EXPECT_TRUE(f->GenerarArchivo());
    });
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Archivo de Exportación generado con exíto."));
    const QStringList quedan = archivos();
    ASSERT_EQ(quedan.size(), 1) << quedan.join(u' ').toStdString();
    const QString zip = quedan.at(0);
    ASSERT_TRUE(zip.startsWith(QStringLiteral("AR-20111111112-2026031-7-LOTE1_")));
    ASSERT_TRUE(zip.endsWith(QStringLiteral(".zip")));
    const QByteArray bytes = leer(dir.filePath(zip));
    const QString digesto = zip.mid(31, 32);
    EXPECT_EQ(digesto.toUpper(),
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex())
            .toUpper());
    EXPECT_EQ(zip.size(), 31 + 32 + 4);

    // One entry, the text file's name and bytes.
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(dir.filePath(zip)).constData(), ZIP_RDONLY, &err);
    ASSERT_TRUE(z);
    ASSERT_EQ(zip_get_num_entries(z, 0), 1);
    EXPECT_STREQ(zip_get_name(z, 0, 0), "AR-20111111112-2026031-7-LOTE1.txt");
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    QByteArray contenido(int(st.size), '\0');
    zip_file_t *e = zip_fopen_index(z, 0, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(zip_fread(e, contenido.data(), st.size), zip_int64_t(st.size));
    zip_fclose(e);
    zip_close(z);
    const QList<QByteArray> l = lineas(contenido);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].size(), 71);
    EXPECT_TRUE(contenido.startsWith(cuit1 + b("05/03/2026FA0003")));
}

TEST_F(ArbaTest, HashQueFallaDejaElTextoYLoDice)
{
    MsjGuion guion;
    // No text file to pack: nothing is left beside it and the message names the file.
    const QString falta = ruta("AR-falta.txt");
    EXPECT_TRUE(AplicarHashArba(falta).isEmpty());
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_TRUE(guion.ultimo().texto.contains(falta)) << guion.ultimo().texto.toStdString();
    EXPECT_TRUE(archivos().isEmpty()) << archivos().join(u' ').toStdString();
    // An archive already under the final name is never replaced: the same text (same time) makes
    // the same zip, so the second run is refused and keeps its text.
    auto texto = [&] {
        QFile t(ruta("a.txt"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("linea\r\n");
        t.setFileTime(
            QDateTime(QDate(2026, 3, 1), QTime(10, 0)), QFileDevice::FileModificationTime);
    };
    texto();
    const QString primero = AplicarHashArba(ruta("a.txt"));
    ASSERT_FALSE(primero.isEmpty());
    EXPECT_FALSE(QFile::exists(ruta("a.txt")));
    const QByteArray zipBytes = leer(primero);
    texto();
    EXPECT_TRUE(AplicarHashArba(ruta("a.txt")).isEmpty());
    EXPECT_TRUE(QFile::exists(ruta("a.txt")));
    EXPECT_EQ(leer(primero), zipBytes);
    EXPECT_TRUE(guion.ultimo().texto.contains(ruta("a.txt")));
    EXPECT_EQ(archivos().size(), 2) << archivos().join(u' ').toStdString();
}

TEST_F(ArbaTest, DestinoExistenteCancelacionesYTipoSinCodigoNoEscribenNada)
{
    {
        QFile f(ruta("viejo.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    MsjGuion guion;
    guion.elegirArchivo(ruta("viejo.txt")).elegirArchivo(QString());
    pantalla("ActIBBArbaNetPercEnVentas", [&](TFrmArbaIBB *f) {
        periodo(f, 1, 1);
        ASSERT_TRUE(f->Consultar());
        // An existing target: refused, the hash step never asked.
        lote(1);
        EXPECT_FALSE(f->GenerarArchivo());
        EXPECT_EQ(guion.ultimo().texto.left(42),
            QStringLiteral("No se pudo crear el archivo, o ya existe."));
        // The save dialog cancelled.
        lote(1);
        EXPECT_FALSE(f->GenerarArchivo());
        // The lot dialog cancelled.
        AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *d) { QTest::keyClick(d, Qt::Key_Escape); });
        EXPECT_FALSE(f->GenerarArchivo());
        // A voucher type no rule covers refuses the file naming the voucher.
        exec("UPDATE Facturas SET TipoComprobante = 45 WHERE Id_Comprobante = 303");
        ASSERT_TRUE(f->Consultar());
        EXPECT_TRUE(
            f->DBGrid
                ->cellText(2, f->DBGrid->datasetModel()->columnOf(QStringLiteral("LineaAExportar")))
                .contains(QStringLiteral("45")));
        guion.elegirArchivo(ruta("tipo.txt"));
        lote(1);
        EXPECT_FALSE(f->GenerarArchivo());
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("0003-98765432")))
            << guion.ultimo().texto.toStdString();
        // A month without rows: the message, nothing to write.
        f->CmbxMes->setCurrentIndex(5);
        EXPECT_FALSE(f->Consultar());
        EXPECT_EQ(
            guion.ultimo().texto, QStringLiteral("No se registran Percepciones en el periodo."));
        EXPECT_FALSE(f->BtnGenerar->isEnabled());
        EXPECT_FALSE(f->GenerarArchivo());
    });
    EXPECT_EQ(archivos(), QStringList { QStringLiteral("viejo.txt") });
    EXPECT_EQ(leer(ruta("viejo.txt")), b("viejo"));
}

TEST_F(ArbaTest, RetencionesEnPagosPorQuincena)
{
    MsjGuion guion;
    guion.elegirArchivo(ruta("r1.txt")).responderNo().elegirArchivo(ruta("r2.txt")).responderNo();
    pantalla("ActIBBArbaNetRetEnPagos", [&](TFrmArbaIBB *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("ARBA - IB - Retenciones en Pagos"));
        EXPECT_FALSE(f->CboBxMetodo);
        // Before any query there is no file to write.
        EXPECT_FALSE(f->GenerarArchivo());
        periodo(f, 0, 1);
        ASSERT_TRUE(f->Consultar());
        lote(4);
        EXPECT_TRUE(f->GenerarArchivo());
        periodo(f, 0, 2);
        ASSERT_TRUE(f->Consultar());
        lote(5);
        EXPECT_TRUE(f->GenerarArchivo());
        EXPECT_EQ(f->TotalPercVtas, TImporte::DesdeTexto(QStringLiteral("20")));
        f->CmbxMes->setCurrentIndex(5);
        EXPECT_FALSE(f->Consultar());
        EXPECT_EQ(
            guion.ultimo().texto, QStringLiteral("No se registran Retenciones en el periodo."));
    });
    QStringList propuestos;
    for (const MsjPedido &p : guion.pedidos())
        if (p.tipo == MsjTipo::GuardarArchivo)
            propuestos << p.propuesto;
    EXPECT_EQ(propuestos,
        (QStringList { QStringLiteral("AR-20111111112-2026031-6-LOTE4.txt"),
            QStringLiteral("AR-20111111112-2026032-6-LOTE5.txt") }));
    const QList<QByteArray> l = lineas(leer(ruta("r1.txt")));
    ASSERT_EQ(l.size(), 1);
    verificarLinea(l[0],
        { { 13, b("30-50000000-5") }, { 10, b("03/03/2026") }, { 4, b("0001") },
            { 8, b("00000077") }, { 11, b("00000150.50") }, { 1, b("A") } });
    const QList<QByteArray> l2 = lineas(leer(ruta("r2.txt")));
    ASSERT_EQ(l2.size(), 1);
    verificarLinea(l2[0],
        { { 13, b("30-50000000-5") }, { 10, b("18/03/2026") }, { 4, b("0012") },
            { 8, b("00000080") }, { 11, b("00000020.00") }, { 1, b("A") } });
}

} // namespace
