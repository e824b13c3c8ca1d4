// Electronic collection: the direct-debit record field by field, the file's separators and end,
// the summary's lines, an invalid CBU and a too-wide amount (no file); the coupon's digits, check
// digit and an odd count; batches built once per voucher, again after an annulled batch, and by
// two workstations at once; the files uploaded to an FTP server the test starts on loopback,
// plainly and over FTPS, a re-send replacing them, and the failures shown with the files kept.

#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "printing/codigobarras.h"
#include "printing/descripcionformulario.h"
#include "printing/formulariofrm.h"
#include "session/comandosmenu.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/archivos_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/integrations/servidorftp_prueba.h"
#include "tests/printing/puesto_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/procesohijo.h"
#include "treasury/cobroelectronico/enviolote.h"
#include "treasury/cobroelectronico/lotescobro.h"
#include "treasury/cobroelectronico/serviciosftpcobro.h"
#include "treasury/pantalla/frmmedioscobroselectronicos.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Checks a collection batch from its vouchers to the files or coupons that leave the workstation.
// The record, summary and coupon builders are tested on values made in memory by medio() and
// cuota(), while the other tests use the rows that CobroElectronicoTest seeds: vouchers 501 to 506
// and a means whose next batch is number 7. CuponesTest and EnvioFtpTest add to that fixture a
// form layout with its own means, or an FTP server with a private ini file. Answers to prompts are
// queued in a MsjGuion before the call that asks, and the texts shown are read back from it.
// LotePuesto does its work only as a child process of the concurrency test.
const QString kCbu = QStringLiteral("2850590940090418135201");

// Builds a means in memory with just the two fields set here, so the text builders run without a
// database. The default number has three digits, the width of its field in the debit record; the
// coupon tests pass longer ones to shift the digit count.
TRMedioCobroElect medio(const QString &asignado = QStringLiteral("123"))
{
    TRMedioCobroElect m;
    m.IdAsignado = asignado;
    m.IdMcElectEntidad = kEntidadCredicoop;
    return m;
}

// A voucher whose values can be followed through every expected string: 1234.50 becomes 123450
// cents, code 12345 is padded to 0012345, and the 15.50 between both totals is the coupon's
// surcharge. Amounts are passed as text. A change to these defaults changes the traces in the
// record, summary and coupon tests.
TComprobanteLote cuota(const char *total = "1234.50", const char *totalVto = "1250")
{
    TComprobanteLote c;
    c.IdComprobante = 7;
    c.Fecha = CodificarFecha(2025, 3, 1);
    c.Vence = CodificarFecha(2025, 3, 10);
    c.Vence2 = CodificarFecha(2025, 3, 20);
    c.CodigoEmpresa = QStringLiteral("12345");
    c.NombreEmpresa = QStringLiteral("Casa Norte");
    c.NroComprobante = QStringLiteral("3");
    c.Cbu = kCbu;
    c.Total = imp(total);
    c.TotalVto = imp(totalVto);
    return c;
}

TEST(DebitoDirecto, RegistroCampoPorCampo)
{
    // The CUIT goes in with dashes and must come out as eleven bare digits. The final false marks
    // a record that is not the last, so the period is left unpadded.
    const QString r = RegistroDebitoDirecto(
        medio(), cuota(), QStringLiteral("20-11111111-2"), QStringLiteral("MARZO2025"), false);
    // Position and width are counted from zero, as mid() takes them, and each field starts where
    // the one before it ends.
    struct Campo
    {
        int desde, largo;
        QString valor;
    };
    // The first field repeats the first three digits of the CBU, the date is the first due date as
    // yymmdd, and 1234.50 is written in cents, zero-filled to ten digits. The voucher's code takes
    // seven digits followed by 15 blanks, which fills its 22 characters.
    const Campo campos[] = {
        { 0, 3, QStringLiteral("285") },
        { 3, 2, QStringLiteral("51") },
        { 5, 6, QStringLiteral("250310") },
        { 11, 3, QStringLiteral("123") },
        { 14, 22, QStringLiteral("0012345") + QString(15, u' ') },
        { 36, 1, QStringLiteral("P") },
        { 37, 22, kCbu },
        { 59, 10, QStringLiteral("0000123450") },
        { 69, 11, QStringLiteral("20111111112") },
        { 80, 10, QStringLiteral("CUOTAS    ") },
        { 90, 9, QStringLiteral("MARZO2025") },
    };
    // The offset is printed on failure because it identifies the field that moved; one wrong width
    // shows up as a run of failures from that offset on.
    for (const Campo &c : campos)
        EXPECT_EQ(r.mid(c.desde, c.largo), c.valor) << c.desde;
    // The widths add up to 90 before the period, and MARZO2025 adds 9. The total also catches
    // trailing characters that the field checks would not see.
    EXPECT_EQ(r.size(), 99);
    // The last record pads the period to 15 and adds 40 blanks.
    const QString ultimo = RegistroDebitoDirecto(
        medio(), cuota(), QStringLiteral("20111111112"), QStringLiteral("MARZO2025"), true);
    // Nine characters of period need 6 blanks to reach 15, then come the 40 of the tail, so the
    // last record is 145 long instead of 99. The CUIT is passed without dashes this time, which
    // must work as well.
    EXPECT_EQ(ultimo.mid(90), QStringLiteral("MARZO2025") + QString(6 + 40, u' '));

    // An amount wider than its field is refused, naming the voucher.
    QString error;
    // 123456789.00 is 12345678900 in cents, eleven digits for a field of ten. The record comes
    // back empty instead of cut, since a cut amount would still look like a valid one.
    EXPECT_TRUE(RegistroDebitoDirecto(
        medio(), cuota("123456789.00"), QStringLiteral("1"), QStringLiteral("X"), false, &error)
                    .isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("Casa Norte")));
    // The largest amount that fits: 99999999.99 is 9999999999 in cents, exactly ten digits. Here
    // the error pointer is left out, so the function has to accept a call without it.
    EXPECT_FALSE(RegistroDebitoDirecto(
        medio(), cuota("99999999.99"), QStringLiteral("1"), QStringLiteral("X"), false)
                     .isEmpty());
}

TEST(DebitoDirecto, ArchivoYRemito)
{
    // The contact entries end up as the closing lines of the summary, one each and in this order.
    TDatosFirma firma;
    firma.RazonSocial = QStringLiteral("Cinco SA");
    firma.Cuit = QStringLiteral("20111111112");
    firma.Contacto = QStringList { QStringLiteral("Ana"), QStringLiteral("9 a 17"),
        QStringLiteral("4444-5555"), QStringLiteral("ana@cinco.com") };
    // The voucher due on the 15th sits between two due on the 10th, so the summary has to group by
    // date over the whole list and not just over neighbours.
    TComprobanteLote otra = cuota("100");
    otra.Vence = CodificarFecha(2025, 3, 15);
    TComprobanteLote tercera = cuota("65.50");
    QString debito, error;
    QStringList remito;
    ASSERT_TRUE(
        ArmarDebitoDirecto(medio(), { cuota(), otra, tercera }, firma, debito, remito, error))
        << error.toStdString();
    // CR stands between records and not after the last one; the file's ending is added later by
    // EscribirArchivosDebito. That is why three records split into exactly three pieces.
    const QStringList registros = debito.split(u'\r');
    ASSERT_EQ(registros.size(), 3);
    EXPECT_FALSE(debito.contains(u'\n'));
    EXPECT_FALSE(debito.endsWith(u'\r'));
    EXPECT_EQ(registros[0].size(), 99);
    EXPECT_EQ(registros[2].size(), 90 + 15 + 40); // the batch's own period, padded, on the last
    EXPECT_TRUE(registros[1].mid(90).startsWith(QStringLiteral("MARZO2025")));
    // The 10th adds 1234.50 and 65.50 into 1300,00 with a count of 2, and the 15th has the single
    // 100,00. Dates are shown with two-digit years and amounts with a decimal comma.
    EXPECT_EQ(remito,
        QStringList({ "Nro. Empresa: 123     Nombre: Cinco SA",
            "Fecha de Vto.   Cantidad Débitos        Importe Total",
            "10/03/25                    2               $ 1300,00",
            "15/03/25                    1               $ 100,00", "Ana", "9 a 17", "4444-5555",
            "ana@cinco.com" }));

    // On disk: records split by single CR, the file ended by CR LF; the summary's lines each
    // ended by CR, the writer's CR LF after the last; Windows-1252.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("MAIN123.txt"));
    const QString b = dir.filePath(QStringLiteral("Remito.txt"));
    ASSERT_TRUE(EscribirArchivosDebito(a, debito, b, remito, error)) << error.toStdString();
    const QByteArray bytesA = archivos::leer(a);
    EXPECT_TRUE(bytesA.endsWith("\r\n"));
    EXPECT_EQ(bytesA.count('\n'), 1);
    // Two separators between the three records plus the CR of the final CR LF.
    EXPECT_EQ(bytesA.count('\r'), 3);
    const QByteArray bytesB = archivos::leer(b);
    EXPECT_TRUE(bytesB.endsWith("ana@cinco.com\r\r\n"));
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // written in one piece, the b of "bitos" would become part of the escape.
    EXPECT_TRUE(bytesB.contains("Cantidad D\xe9"
                                "bitos"));

    // An invalid CBU stops everything, naming the company; no text.
    TComprobanteLote mala = cuota();
    // Only the last digit changes, from 1 to 9, so length and characters remain valid and the
    // check digit alone gives it away. The weighted sum of the 13 digits before it is 139, which
    // calls for a 1.
    mala.Cbu[21] = QChar(u'9');
    // The good voucher goes first, so an empty text afterwards shows that records already built
    // are dropped too. The variable still held the earlier result, which means the failing call
    // has to clear it.
    EXPECT_FALSE(ArmarDebitoDirecto(medio(), { cuota(), mala }, firma, debito, remito, error));
    EXPECT_EQ(error, QStringLiteral("La empresa \"12345 - Casa Norte\", posee un CBU inválido."));
    EXPECT_TRUE(debito.isEmpty());

    // The assigned number names the file only with letters and digits.
    TRMedioCobroElect m = medio(QStringLiteral("12/../x"));
    // The output folder is set, so the empty name can only come from the assigned number, whose
    // slashes and dots would otherwise lead the path out of that folder.
    m.PathPDfsOUT = dir.path();
    EXPECT_TRUE(ArchivoDebitoDirecto(m).isEmpty());
    m.IdAsignado = QStringLiteral("12345");
    // Only the first three characters of the number go into the name, so 12345 and 123 give the
    // same file within one folder.
    EXPECT_EQ(ArchivoDebitoDirecto(m), dir.filePath(QStringLiteral("MAIN123.txt")));
}

TEST(CuponCobro, DigitosYVerificador)
{
    QString error;
    const QString d = DigitosCupon(medio(), cuota(), &error);
    // After number, code and voucher come 1234.50 in cents over eight digits and the due date as
    // year and day of the year: 10 March 2025 is day 31 + 28 + 10 = 69, hence 25069. The surcharge
    // is 1250 less 1234.50, or 1550 cents in six digits. The check digit closes the 42.
    EXPECT_EQ(d,
        QStringLiteral("123") + "0012345" + "0000000003" + "00123450" + "25069" + "001550" + "11"
            + "5");
    // The check digit is worked out over the 41 digits before it, so the function must be given
    // the text without its last digit.
    EXPECT_EQ(DigitoVerificadorCupon(d.left(41)), 5);
    // An even count: the bar code adds nothing; an odd one (four-digit number) gets its digit.
    EXPECT_EQ(DecodificarI2de5(TextoBarrasCupon(d)), d);
    // One more digit in the assigned number makes the coupon 43 long. Interleaved 2 of 5 carries
    // digits in pairs, so an odd count cannot be drawn as it stands.
    const QString impar = DigitosCupon(medio(QStringLiteral("1234")), cuota(), &error);
    EXPECT_EQ(impar.size(), 43);
    const QString leido = DecodificarI2de5(TextoBarrasCupon(impar));
    EXPECT_EQ(leido.size(), 44);
    // The extra digit goes at the end, leaving the coupon's own 43 digits unmoved in front.
    EXPECT_TRUE(leido.startsWith(impar));
    // More digits than the weights cover, a non-digit, a too-wide surcharge: refused.
    EXPECT_TRUE(DigitosCupon(medio(QStringLiteral("123456")), cuota(), &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("123456")));
    EXPECT_TRUE(DigitosCupon(medio(QStringLiteral("12A")), cuota(), &error).isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Valor incorrecto al intentar compilar")));
    // The surcharge would be 99999.00, or 9999900 in cents: seven digits where the coupon has six.
    // The amount itself is tiny, so only the surcharge can be the cause.
    EXPECT_TRUE(DigitosCupon(medio(), cuota("1", "100000"), &error).isEmpty());
    // A result of -1 cannot be mistaken for a check digit, which lies between 0 and 9.
    EXPECT_EQ(DigitoVerificadorCupon(QStringLiteral("1x")), -1);
}

// These three variables are how the parent test talks to its child processes: the database to
// open, the path of the file that starts the race, and the child's index from 0 to 3.
constexpr char kVarBase[] = "CORVANTA_LOTES_BASE";
constexpr char kVarLargada[] = "CORVANTA_LOTES_LARGADA";
constexpr char kVarPuesto[] = "CORVANTA_LOTES_PUESTO";

// Base of the tests that need stored data. It seeds six March vouchers with valid bank accounts
// and one direct-debit means; the derived fixtures add what coupons or uploads need. The batch
// numbers expected in the tests follow from the counter starting at 7.
class CobroElectronicoTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        // The base rows go in first, because the statements below update companies 40 and 43,
        // which are not inserted here.
        CobrosTest::sembrar();
        exec(QStringLiteral("UPDATE Empresas SET Id_Categoria = 3, CuentaBancaria = '%1' WHERE "
                            "Id_Empresa IN (40, 43)")
                 .arg(kCbu));
        exec("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria) VALUES "
             "(3, 5, 'Socios')");
        // Vouchers 501 to 504 belong to company 40, and 505 and 506 to company 43, so a batch of
        // all six spans two companies.
        for (int i = 1; i <= 6; ++i)
            cuotaGuardada(500 + i, i <= 4 ? 40 : 43, "2025-03-05");
        cuotaGuardada(520, 40, "2025-04-05"); // another month
        exec("INSERT INTO MediosCobrosElectronicos (Id_McElectronico, Id_Entidad, "
             "Id_McElectEntidad, Descripcion, IdAsignado, Metodo, ProxNroLote, Estado) VALUES "
             "(1, 5, 6, 'Credicoop', '123', 1, 7, 20)");
    }
    // The due dates and the second total are written straight to the table after saving. Voucher
    // 520 therefore also falls due in March although it is dated in April; its absence from
    // marzo() shows that the voucher's date, not its due date, decides the month.
    void cuotaGuardada(qint32 id, qint32 empresa, const char *fecha)
    {
        guardar(id, TipoCmp::Cuota, empresa, "1000", fecha);
        exec(QStringLiteral("UPDATE Facturas SET Vence = '2025-03-10', Vence2 = '2025-03-20', "
                            "TotalVto = 1010 WHERE Id_Comprobante = %1")
                 .arg(id));
    }
    // The two threes are the month of March and the category seeded above. The query runs again at
    // each call, so the result shrinks as vouchers are batched and grows back when a batch is
    // annulled.
    QList<qint64> marzo() { return CandidatosLote(2025, 3, 3); }
};

TEST_F(CobroElectronicoTest, LotesUnaVezPorComprobanteYOtraVezTrasAnularlo)
{
    MsjGuion guion;
    EXPECT_EQ(marzo(), QList<qint64>({ 501, 502, 503, 504, 505, 506 }));
    qint64 lote = 0;
    qint32 nro = 0;
    ASSERT_TRUE(GenerarLote(1, { 501, 502 }, 2025, 3, lote, nro));
    EXPECT_EQ(nro, 7);
    // The batch takes the counter's value, 7, and leaves the next one behind for whoever comes
    // after.
    EXPECT_EQ(entero("SELECT ProxNroLote FROM MediosCobrosElectronicos"), 8);
    EXPECT_EQ(columna(QStringLiteral("SELECT Descripcion FROM MediosCobrosElectronicosLotes")),
        QStringList({ "Credicoop MARZO 2025" }));
    EXPECT_EQ(marzo(), QList<qint64>({ 503, 504, 505, 506 }));
    // A voucher already batched is refused whole: nothing stored, no number taken.
    qint64 otro = 0;
    // 502 is taken and 503 is free. Refusing both keeps a batch from being stored with fewer
    // vouchers than were asked for, and the message counts just the one in conflict.
    EXPECT_FALSE(GenerarLote(1, { 502, 503 }, 2025, 3, otro, nro));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM MediosCobrosElectronicosLotes"), 1);
    EXPECT_EQ(entero("SELECT ProxNroLote FROM MediosCobrosElectronicos"), 8);
    EXPECT_TRUE(guion.textos().join(u'|').contains(QStringLiteral("1 comprobante(s)")));

    const QList<TComprobanteLote> comps = ComprobantesDeLote(lote);
    ASSERT_EQ(comps.size(), 2);
    // The account comes from the company's CuentaBancaria, as seeded, since the voucher was saved
    // without one.
    EXPECT_EQ(comps[0].Cbu, kCbu);
    EXPECT_EQ(comps[0].TotalVto, imp("1010"));

    // Annulled, its vouchers can be batched again.
    ASSERT_TRUE(AnularLote(lote));
    EXPECT_EQ(marzo().size(), 6);
    ASSERT_TRUE(GenerarLote(1, marzo(), 2025, 3, otro, nro));
    // The number is 8 and not 7: annulling frees the vouchers but does not give the batch number
    // back.
    EXPECT_EQ(nro, 8);
    EXPECT_TRUE(marzo().isEmpty());
}

// A batch's vouchers as read back, column by column: in id order, texts without their blanks, a
// missing second due date empty, exact totals; a batch without vouchers says so.
TEST_F(CobroElectronicoTest, ComprobantesDelLoteColumnaPorColumna)
{
    // Blanks are put before, after and on both sides of the texts, so trimming a single end would
    // be noticed. The totals carry three and nine decimals, which a rounding to cents would lose.
    exec("UPDATE Facturas SET CodigoEmpresa = ' 40', NombreEmpresa = ' Casa Norte  ', "
         "NroCUIT = '20-11111111-2 ', NroComprobante = ' 0001-00000501', Concepto = 'Cuota  ', "
         "Total = 1000.125, TotalVto = 1010.000000001 WHERE Id_Comprobante = 501");
    exec("UPDATE Facturas SET Vence2 = NULL WHERE Id_Comprobante = 502");
    MsjGuion guion;
    qint64 lote = 0;
    qint32 nro = 0;
    // The ids are passed in descending order, so finding 501 first below proves that the reader
    // sorts them.
    ASSERT_TRUE(GenerarLote(1, { 502, 501 }, 2025, 3, lote, nro));
    const QList<TComprobanteLote> c = ComprobantesDeLote(lote);
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].IdComprobante, 501);
    EXPECT_EQ(c[0].IdEmpresa, 40);
    EXPECT_EQ(c[0].Fecha, CodificarFecha(2025, 3, 5));
    EXPECT_EQ(c[0].Vence, CodificarFecha(2025, 3, 10));
    EXPECT_EQ(c[0].Vence2, CodificarFecha(2025, 3, 20));
    EXPECT_EQ(c[0].CodigoEmpresa, QStringLiteral("40"));
    EXPECT_EQ(c[0].NombreEmpresa, QStringLiteral("Casa Norte"));
    EXPECT_EQ(c[0].NroDoc, QStringLiteral("20-11111111-2"));
    EXPECT_EQ(c[0].NroComprobante, QStringLiteral("0001-00000501"));
    EXPECT_EQ(c[0].Concepto, QStringLiteral("Cuota"));
    EXPECT_EQ(c[0].Cbu, kCbu);
    EXPECT_EQ(c[0].Total, imp("1000.125"));
    EXPECT_EQ(c[0].TotalVto, imp("1010.000000001"));
    EXPECT_EQ(c[1].IdComprobante, 502);
    // A null date is read as 0, the value that stands for no date; the second total is kept even
    // though its date is missing.
    EXPECT_EQ(c[1].Vence2, 0);
    EXPECT_EQ(c[1].TotalVto, imp("1010"));
    // Checked before the next call so that the single message expected at the end can only come
    // from the empty batch.
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();

    // No batch has the id after the one just created, so the reader returns an empty list and
    // tells the user.
    EXPECT_TRUE(ComprobantesDeLote(lote + 1).isEmpty());
    EXPECT_EQ(guion.textos(), QStringList { "El Lote no contiene ningun comprobante." });
}

// The body of one workstation, run in a process of its own by DosPuestosArmanLotesALaVez. It
// expects nothing itself: it prints what happened and the parent judges it.
TEST(LotePuesto, ArmaLotes)
{
    // In a normal run of the suite the variable is not set and the test passes at once without
    // touching a database.
    const QString base = qEnvironmentVariable(kVarBase);
    if (base.isEmpty())
        return;
    // A new process shares no connection or session with the parent, so it has to connect and
    // choose entity and branch before it can make a batch.
    testsupport::connectDtMod(base);
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    const int puesto = qEnvironmentVariableIntValue(kVarPuesto);
    std::printf("LISTO\n");
    // Output to a pipe is buffered in blocks, so without the flush the parent could wait for a
    // mark that is still in this process's memory.
    std::fflush(stdout);
    // Connecting takes a different time in each process. Waiting here, after all the setup, brings
    // the batch calls close enough together to compete.
    while (!QFile::exists(qEnvironmentVariable(kVarLargada)))
        QThread::msleep(1);
    MsjGuion guion;
    qint64 lote = 0;
    qint32 nro = 0;
    // Its own voucher, then the one every workstation wants.
    const bool propio = GenerarLote(1, { 501 + puesto }, 2025, 3, lote, nro);
    // Voucher 506 is the one in dispute; the own vouchers are 501 to 504, one for each index. A
    // refusal here is an expected result and is printed as 0.
    const bool comun = GenerarLote(1, { 506 }, 2025, 3, lote, nro);
    std::printf("PROPIO %d COMUN %d\nFIN\n", propio ? 1 : 0, comun ? 1 : 0);
    std::fflush(stdout);
}

// Four processes make batches against the same database. It covers two races: the batch number,
// which all of them take from one counter, and voucher 506, which only one may get.
TEST_F(CobroElectronicoTest, DosPuestosArmanLotesALaVez)
{
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<testsupport::ProcesoHijo>> puestos;
    for (int p = 0; p < 4; ++p)
        puestos.push_back(
            std::make_unique<testsupport::ProcesoHijo>(QStringLiteral("LotePuesto.ArmaLotes"),
                QMap<QString, QString> { { QString::fromLatin1(kVarBase), databaseName() },
                    { QString::fromLatin1(kVarLargada), largada },
                    { QString::fromLatin1(kVarPuesto), QString::number(p) } }));
    // All children must report ready before the start file is created; otherwise the early ones
    // would finish before the late ones begin and nothing would collide.
    for (auto &p : puestos)
        ASSERT_TRUE(p->esperarMarca("LISTO", 120000)) << p->salida().toStdString();
    {
        // Only the file's existence matters, so it stays empty.
        QFile f(largada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int comunes = 0;
    for (auto &p : puestos) {
        ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
        // Own vouchers do not overlap, so competing for the counter must not make any of these
        // batches fail.
        EXPECT_TRUE(p->salida().contains("PROPIO 1")) << p->salida().toStdString();
        comunes += p->salida().contains("COMUN 1") ? 1 : 0;
    }
    // Exactly one winner: none would mean they blocked each other out, and two would mean a
    // voucher collected twice.
    EXPECT_EQ(comunes, 1);
    EXPECT_EQ(columna(QStringLiteral("SELECT NroLote FROM MediosCobrosElectronicosLotes ORDER BY "
                                     "NroLote")),
        QStringList({ "7", "8", "9", "10", "11" }));
    EXPECT_EQ(entero("SELECT ProxNroLote FROM MediosCobrosElectronicos"), 12);
    // Asks the table itself instead of the children's reports: the highest count of batches for
    // one voucher must be 1.
    EXPECT_EQ(entero("SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM "
                     "MediosCobrosElectLotesComprobantes GROUP BY Id_Comprobante) t"),
        1);
}

// ---- The forms, from the menu -----------------------------------------------------------------

void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// The means' panel shows each stored column (texts without their blanks, a stored 0 as the first
// batch number, the password in clear), and a new means its starting values.
TEST_F(CobroElectronicoTest, ElPanelDelMedioMuestraCadaColumnaYUnoNuevoSusValoresIniciales)
{
    // The password is stored through EncriptarTexto because the panel decrypts what it reads. The
    // counter is set to 0 to see it raised to the first valid number.
    exec(QStringLiteral("UPDATE MediosCobrosElectronicos SET Descripcion = ' Credicoop  ', "
                        "IdAsignado = '123 ', FrmCupon = ' Cupon', PathPdfsOUT = '/salida ', "
                        "FTPPathEnvio = '/enviar/', FTPPathRespuesta = ' /resp/', ProxNroLote = 0, "
                        "Observacion = ' Nota ', FTPServer = 'ftp.banco.com.ar ', FTPPort = 2121, "
                        "FTPUser = ' socios', FTPPsw = '%1' WHERE Id_McElectronico = 1")
             .arg(EncriptarTexto(QStringLiteral("s3creta"))));
    TFrmMediosCobrosElectronicosABM m(nullptr);
    m.Abrir(true);
    EXPECT_EQ(m.CmbEntidad->currentData().toInt(), kEntidadCredicoop);
    EXPECT_EQ(m.EdtDescripcion->text(), QStringLiteral("Credicoop"));
    EXPECT_EQ(m.EdtIdAsignado->text(), QStringLiteral("123"));
    EXPECT_EQ(m.CmbMetodo->currentData().toInt(), kMetodoDebitoAutomatico);
    EXPECT_EQ(m.EdtFrmCupon->text(), QStringLiteral("Cupon"));
    EXPECT_EQ(m.EdtPath->text(), QStringLiteral("/salida"));
    EXPECT_EQ(m.EdtPathEnvio->text(), QStringLiteral("/enviar/"));
    EXPECT_EQ(m.EdtPathRespuesta->text(), QStringLiteral("/resp/"));
    EXPECT_EQ(m.SpnProxNroLote->value(), 1);
    EXPECT_EQ(m.MemObservacion->toPlainText(), QStringLiteral("Nota"));
    EXPECT_EQ(m.Ftp.Server, QStringLiteral("ftp.banco.com.ar"));
    EXPECT_EQ(m.Ftp.Port, 2121);
    EXPECT_EQ(m.Ftp.User, QStringLiteral("socios"));
    EXPECT_EQ(m.Ftp.Psw, QStringLiteral("s3creta"));

    // Starts from a panel full of the stored means' values, so a field that is not reset would
    // show its old text here.
    clic(m.BtnNuevo);
    EXPECT_EQ(m.CmbEntidad->currentData().toInt(), kEntidadRapipago);
    // The description of a new means is proposed from the name of the entity selected in the
    // combo.
    EXPECT_EQ(m.EdtDescripcion->text(), m.CmbEntidad->currentText());
    EXPECT_EQ(m.CmbMetodo->currentData().toInt(), kMetodoCupon);
    for (QLineEdit *e :
        { m.EdtIdAsignado, m.EdtFrmCupon, m.EdtPath, m.EdtPathEnvio, m.EdtPathRespuesta })
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(m.SpnProxNroLote->value(), 1);
    EXPECT_TRUE(m.MemObservacion->toPlainText().isEmpty());
    EXPECT_TRUE(m.Ftp.Server.isEmpty());
    // The FTP data are reset along with the visible fields, port included: 21 is the standard FTP
    // port, where the stored means had 2121.
    EXPECT_EQ(m.Ftp.Port, 21);
    EXPECT_TRUE(m.Ftp.Psw.isEmpty());
}

// "Medios de Cobros Electrónicos" as a user works it: the means edited from its button (paths
// kept as typed, the FTP account through its dialog with the password masked and stored
// encrypted), a batch of March built from the candidates picked in the voucher list, its files
// written and kept when the upload is declined, and the batch annulled.
TEST_F(CobroElectronicoTest, FormulariosDeMediosYLotesDesdeElMenu)
{
    exec("UPDATE Empresas_Categorias SET Estado = 20");
    QTemporaryDir dir;
    // The folder has a blank, mixed case and two levels that do not exist yet. The test never
    // creates it, so finding the files there later shows that the path was kept as typed and made
    // when needed.
    const QString salida = dir.filePath(QStringLiteral("Salida Mixta/Lotes"));
    MsjGuion guion;
    // The answers are used in the order of the prompts: yes to generating the batch, no to
    // connecting to the FTP server, yes to annulling. The texts compared at the end follow the
    // same order.
    guion.responderSi().responderNo().responderSi();
    // The checks on the form run inside callbacks. If the menu command opened nothing they would
    // be skipped silently, and this flag is what turns that into a failure.
    bool visto = false;
    // Each callback is registered before the click or command that opens its window, and closes
    // the window itself before returning, with reject() or the accept button.
    dialogos::AlMostrarse<TfrmMediosCobrosElectronicos>([&](TfrmMediosCobrosElectronicos *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Medios de Cobro Electrónicos"));
        EXPECT_FALSE(f->BtnEnviar->isEnabled());
        EXPECT_FALSE(f->PnlNuevo->isVisible());

        // The means, from its button.
        dialogos::AlMostrarse<TFrmMediosCobrosElectronicosABM>(
            [&](TFrmMediosCobrosElectronicosABM *m) {
                EXPECT_EQ(m->EdtDescripcion->text(), QStringLiteral("Credicoop"));
                // The panel opens showing the seeded means and has to be put into editing before
                // the path can be replaced.
                clic(m->BtnEdita);
                dialogos::Reemplazar(m->EdtPath, salida);
                dialogos::AlMostrarse<TFrmDatosFtp>([](TFrmDatosFtp *d) {
                    EXPECT_EQ(d->EdtClave->echoMode(), QLineEdit::Password);
                    dialogos::Reemplazar(d->EdtServidor, QStringLiteral("ftp.banco.com.ar"));
                    d->SpnPuerto->setValue(2121);
                    dialogos::Reemplazar(d->EdtUsuario, QStringLiteral("socios"));
                    dialogos::Reemplazar(d->EdtClave, QStringLiteral("s3creta"));
                    // Accepting only hands the account back to the panel; the database is checked
                    // at the end, after the panel's own save.
                    clic(d->BtnAceptar);
                });
                clic(m->BtnConfigurarFtp);
                clic(m->BtnGrabar);
                // Leaving the editing state is the sign that the save was accepted.
                EXPECT_FALSE(m->Editando());
                m->reject();
            });
        clic(f->BtnABM);

        // A batch of March 2025 for the "Socios" category.
        clic(f->BtnNuevoLote);
        EXPECT_TRUE(f->PnlNuevo->isVisible());
        // The index counts from zero, so 2 is March; the voucher list's title confirms it below.
        // The other combos are set by their text, which does not depend on their order.
        f->CmbMes->setCurrentIndex(2);
        f->CmbAnio->setCurrentIndex(f->CmbAnio->findText(QStringLiteral("2025")));
        f->CmbCategoria->setCurrentIndex(f->CmbCategoria->findText(QStringLiteral("Socios")));
        f->CmbMedio->setCurrentIndex(f->CmbMedio->findText(QStringLiteral("Credicoop")));
        dialogos::AlMostrarse<TFrmComprobantesMuestra>([](TFrmComprobantesMuestra *l) {
            EXPECT_TRUE(l->windowTitle().contains(QStringLiteral("MARZO 2025")))
                << l->windowTitle().toStdString();
            // Six rows are the March vouchers of the category; 520, dated in April, must not be
            // offered.
            EXPECT_EQ(l->FilasMostradas(), 6);
            l->ChkSelTodos->click();
            clic(l->BtnAceptar);
        });
        clic(f->BtnGenerar);
        EXPECT_FALSE(f->PnlNuevo->isVisible());
        // The list has been refreshed by the time the generating click returns, and the new batch
        // is its current row, which the next lines read and the send button works on.
        ASSERT_EQ(f->MyQLotes->recordCount(), 1);
        EXPECT_EQ(EnteroCampo(*f->MyQLotes, "NroLote"), 7);
        EXPECT_EQ(EnteroCampo(*f->MyQLotes, "CantComp"), 6);
        EXPECT_TRUE(f->BtnEnviar->isEnabled());

        // Sent: its files written where the means says; the upload declined keeps them.
        clic(f->BtnEnviar);
        EXPECT_TRUE(QFile::exists(salida + QStringLiteral("/MAIN123.txt")));
        EXPECT_TRUE(QFile::exists(salida + QStringLiteral("/Remito.txt")));

        // Annulled, it leaves the list.
        clic(f->BtnEliminaLote);
        // With the list empty there is no current batch, so sending has to be disabled again.
        EXPECT_EQ(f->MyQLotes->recordCount(), 0);
        EXPECT_FALSE(f->BtnEnviar->isEnabled());
        f->reject();
    });
    ComandoMenu(QStringLiteral("ActTAdminMediosDeCobrosElectronicos"))();
    EXPECT_TRUE(visto);
    EXPECT_EQ(guion.textos(),
        QStringList({ "Generar el lote para Credicoop Nro.7", "Concetar a FTP : ftp.banco.com.ar ?",
            "Seguro de eliminar el Lote 7 - Credicoop MARZO 2025 ?" }));
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', PathPdfsOUT, FTPServer, FTPPort, "
                                     "FTPUser) FROM MediosCobrosElectronicos")),
        QStringList { salida + QStringLiteral("|ftp.banco.com.ar|2121|socios") });
    const QString clave
        = valor(QStringLiteral("SELECT FTPPsw FROM MediosCobrosElectronicos")).toString();
    // Two checks are needed: the column must not hold the typed password, and decrypting it must
    // give that password back.
    EXPECT_NE(clave, QStringLiteral("s3creta"));
    EXPECT_EQ(PasswordFtpGuardada(clave), QStringLiteral("s3creta"));
    // The annulled batch's vouchers can be batched again.
    EXPECT_EQ(entero("SELECT Estado FROM MediosCobrosElectronicosLotes"), 3);
    EXPECT_EQ(marzo().size(), 6);
}

// ---- Coupons -----------------------------------------------------------------------------------

const char *const kLayoutCupon = R"(
pagina papel=9 ancho=794 alto=560 orientacion=vertical renglones=10 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=10 color=000000
texto top=20 left=20 alto=16 ancho=500 "NombreEmisor"
texto top=60 left=20 alto=16 ancho=500 "CodYNomCliente"
texto top=80 left=20 alto=16 ancho=360 "NotaComprobante1"
texto top=80 left=400 alto=16 ancho=200 "TotalComprobante"
texto top=100 left=20 alto=16 ancho=360 "NotaComprobante2"
texto top=100 left=400 alto=16 ancho=200 "TotalComprobanteVto1"
texto top=130 left=20 alto=16 ancho=600 "ValorGen1"
codbarras top=160 left=40 alto=80 ancho=700 "CodBarrasAFIP"
)";

// The Interleaved 2 of 5 digits read back from the bars of one pixel row: runs of dark and light
// pixels, each narrow or wide, the start (four narrow) and stop (wide, narrow, narrow) around
// pairs of digits whose bars carry the first and whose spaces the second. Empty when the row is
// not such a code.
QString LeerBarrasI2de5(const QImage &pagina, int y)
{
    // Holds the widths of the runs in order, starting with the first dark one, so even positions
    // are bars and odd positions are spaces.
    QList<int> anchos;
    bool oscuro = false;
    int desde = -1;
    for (int x = 0; x < pagina.width(); ++x) {
        const bool o = qGray(pagina.pixel(x, y)) < 128;
        // Light pixels before the first dark one are the page margin and are skipped. The right
        // margin is never stored either, because a run is added only when the next one begins.
        if (desde < 0) {
            if (!o)
                continue;
            desde = x;
            oscuro = true;
        } else if (o != oscuro) {
            anchos << x - desde;
            desde = x;
            oscuro = o;
        }
    }
    // A row that ends in dark has no later change to close its last run, so it is closed at the
    // page's edge.
    if (oscuro && desde >= 0)
        anchos << pagina.width() - desde;
    // Four runs of start and three of stop make 7, and each pair of digits adds five bars and five
    // spaces. A coupon of 42 digits has 21 pairs, or 217 runs, so a row whose count does not fit
    // is dropped at once.
    if (anchos.size() < 7 || (anchos.size() - 7) % 10 != 0)
        return {};
    const auto [menor, mayor] = std::minmax_element(anchos.begin(), anchos.end());
    // The limit is halfway between the thinnest and the widest run, so it adapts to any
    // resolution: with widths of 2 and 6 it is 4. If all the runs are equal none is wide, and the
    // row fails on the stop pattern.
    const double corte = (*menor + *mayor) / 2.0;
    QString patron;
    for (int a : anchos)
        patron += a > corte ? u'W' : u'N';
    if (!patron.startsWith(QLatin1String("NNNN")) || !patron.endsWith(QLatin1String("WNN")))
        return {};
    // The position in the table is the digit. Each pattern has exactly two wide elements out of
    // five.
    static const char *const kDigitos[] = { "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN",
        "NWWNN", "NNNWW", "WNNWN", "NWNWN" };
    auto digito = [](const QString &p) {
        for (int d = 0; d < 10; ++d)
            if (p == QLatin1String(kDigitos[d]))
                return QChar(u'0' + d);
        // An unknown pattern gives a question mark, so a badly read row keeps its length but can
        // never equal the expected digits.
        return QChar(u'?');
    };
    QString digitos;
    // Skips the four runs of the start and stops short of the three of the end, moving ten runs,
    // or two digits, at a time.
    for (int i = 4; i + 10 <= patron.size() - 3; i += 10) {
        QString barras, espacios;
        for (int k = 0; k < 5; ++k) {
            // Bars and spaces alternate within the ten runs. For the pair 12, WNNNW in the bars
            // and NWNNW in the spaces are drawn as WNNWNNNNWW, and taking every other letter
            // separates them again.
            barras += patron[i + 2 * k];
            espacios += patron[i + 2 * k + 1];
        }
        digitos += digito(barras);
        digitos += digito(espacios);
    }
    return digitos;
}

// Adds what a printed coupon needs: a forms folder holding the test's layout, and a second means
// that names that layout and an output folder.
class CuponesTest : public CobroElectronicoTest
{
protected:
    void SetUp() override
    {
        CobroElectronicoTest::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp, so it has to be checked
        // here before going on with a half-prepared database.
        if (HasFatalFailure())
            return;
        InicializarRegSucursal(1, kEntidad);
        SetDefaultFormsPath(m_puesto.carpeta());
        QDir().mkpath(m_puesto.carpeta());
        TRFormularioFrm f;
        QString error;
        ASSERT_TRUE(LeerDescripcionFormulario(QString::fromLatin1(kLayoutCupon), {}, f, &error))
            << error.toStdString();
        // The layout is kept as text in this source, parsed, and written in the form file's own
        // format. The file name must match the FrmCupon stored for the means just below.
        archivos::escribir(m_puesto.archivo(QStringLiteral("cupon.frm")),
            EscribirRegistroFrm(f, TVersionFrm::V21));
        exec(QStringLiteral(
            "INSERT INTO MediosCobrosElectronicos (Id_McElectronico, Id_Entidad, "
            "Id_McElectEntidad, Descripcion, IdAsignado, Metodo, ProxNroLote, Estado, FrmCupon, "
            "PathPdfsOUT) VALUES (2, 5, 4, 'Rapipago', '123', 2, 1, 20, 'cupon.frm', '%1')")
                 .arg(carpetaCupones()));
    }
    // A folder that does not exist yet, in lower case: it is created and kept as written.
    QString carpetaCupones() const { return m_dir.filePath(QStringLiteral("cupones/nuevos")); }

    PuestoFormularios m_puesto;
    QTemporaryDir m_dir;
};

// One PDF per instalment in the means' folder, named after the company and the batch's month in
// upper case: its texts as the layout places them and its bars reading back the coupon's digits.
// A coupon that cannot be built stops the run after those already rendered; nothing is printed.
TEST_F(CuponesTest, UnPdfPorCuotaConSusBarras)
{
    // The coupon's customer field holds digits only.
    exec("UPDATE Facturas SET CodigoEmpresa = IF(Id_Empresa = 40, '12345', '678')");
    // The surcharge becomes 999000.00, or 99900000 in cents, which does not fit its six digits.
    // Voucher 506 comes last in id order, so the other two are rendered before the run stops.
    exec("UPDATE Facturas SET TotalVto = 1000000 WHERE Id_Comprobante = 506");
    qint64 lote = 0;
    qint32 nro = 0;
    ASSERT_TRUE(GenerarLote(2, { 501, 505, 506 }, 2025, 3, lote, nro));
    TRLoteCobro l;
    TRMedioCobroElect m;
    ASSERT_TRUE(CargarLoteCobro(lote, l));
    ASSERT_TRUE(CargarMedioCobroElect(2, m));
    const QList<TComprobanteLote> comps = ComprobantesDeLote(lote);
    ASSERT_EQ(comps.size(), 3);

    MsjGuion guion;
    // The result counts the coupons rendered before the failure: 501 and 505.
    EXPECT_EQ(ImprimirCupones(l, m, comps), 2);
    ASSERT_EQ(guion.textos().size(), 1) << guion.textos().join(u'|').toStdString();
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("Los importes o vencimientos")))
        << guion.ultimo().texto.toStdString();
    // The folder holds exactly the two good coupons, with no partial file for the one refused.
    EXPECT_EQ(QDir(carpetaCupones()).entryList(QDir::Files).size(), 2);

    // Goes over the rendered vouchers only, one from each company. Their codes have five and three
    // digits, so the padding is seen with both.
    for (int i = 0; i < 2; ++i) {
        const TComprobanteLote &c = comps[i];
        SCOPED_TRACE(c.NombreEmpresa.toStdString());
        const QString pdf = ArchivoCupon(m, c, l.FechaHoraAlta);
        EXPECT_TRUE(pdf.startsWith(carpetaCupones() + u'/'));
        // The name is compared with its own upper case, while the folder is compared as written in
        // lower case: only the file name may be changed.
        EXPECT_EQ(QFileInfo(pdf).fileName(), QFileInfo(pdf).fileName().toUpper());
        EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(c.NombreEmpresa.toUpper() + u'_'));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        QString error;
        const QString digitos = DigitosCupon(m, c, &error);
        // The digits are worked out again from the same data and serve as the reference for both
        // the printed text and the bars.
        ASSERT_EQ(digitos.size(), 42) << error.toStdString();

        const QString texto = impresion::TextoPdf(pdf);
        ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
        // Code 678 must show as 0000678 and 12345 as 0012345. The first due range opens on 1 March
        // although the vouchers are dated the 5th, and the second opens on the day the first one
        // ends.
        for (const QString &t : { c.CodigoEmpresa.right(5).rightJustified(7, u'0')
                     + QStringLiteral(" - ") + c.NombreEmpresa,
                 QStringLiteral("1er. vto. del (01/03/25 al 10/03/25)"),
                 QStringLiteral("2do. vto. del (10/03/25 al 20/03/25)"), QStringLiteral("1.000,00"),
                 QStringLiteral("1.010,00"), digitos })
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();

        // The bars, rendered fine enough for the narrowest to show, read across their rows.
        const QString base = m_dir.filePath(QStringLiteral("pagina%1").arg(i));
        QProcess p;
        // With singlefile the program adds only the extension, with no page number, so the image's
        // name is known beforehand.
        p.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("200"),
                QStringLiteral("-singlefile"), pdf, base });
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
        const QImage pagina(base + QStringLiteral(".png"));
        ASSERT_FALSE(pagina.isNull());
        // Kept to be looked at when CORVANTA_PDF_DESTINO names a folder.
        if (const QByteArray destino = qgetenv("CORVANTA_PDF_DESTINO"); !destino.isEmpty())
            pagina.save(QString::fromLocal8Bit(destino) + QStringLiteral("/cupon%1.png").arg(i));
        int filas = 0;
        for (int y = 0; y < pagina.height(); ++y)
            filas += LeerBarrasI2de5(pagina, y) == digitos ? 1 : 0;
        // Rows that cross text or margins read as empty or as something else and do not count.
        // Asking for more than 20 equal readings shows bars with real height, not one lucky row.
        EXPECT_GT(filas, 20);
    }
}

// Adds the FTP server and points the process-wide ini name and section at a temporary file, so
// neither the workstation's settings nor its certificate authorities take part in the result.
class EnvioFtpTest : public CobroElectronicoTest
{
protected:
    void SetUp() override
    {
        CobroElectronicoTest::SetUp();
        // Both are globals shared with the other tests of the process, so the values are saved
        // before they are replaced and TearDown puts them back.
        m_ini = IniFileName;
        m_seccion = IniSeccion;
        IniFileName = m_dir.filePath(QStringLiteral("corvanta.ini"));
        IniSeccion = QStringLiteral("Corvanta");
    }
    void TearDown() override
    {
        IniFileName = m_ini;
        IniSeccion = m_seccion;
        CobroElectronicoTest::TearDown();
    }
    void ini(const QByteArray &lineas) { archivos::escribir(IniFileName, lineas); }
    // The means pointed at the server, its files going to the test's folder.
    TRMedioCobroElect medioFtp(bool tls, const QString &clave = QStringLiteral("clave-secreta"),
        const QString &carpeta = QStringLiteral("/enviar/"))
    {
        // Starts from the stored means to keep its remaining fields. The checks are EXPECT because
        // an ASSERT cannot be used in a function that returns a value.
        TRMedioCobroElect m;
        EXPECT_TRUE(CargarMedioCobroElect(1, m));
        m.PathPDfsOUT = m_dir.filePath(QStringLiteral("salida"));
        m.Ftp.Server = (tls ? QStringLiteral("ftps://") : QString()) + QStringLiteral("127.0.0.1");
        // The port is known only once the server is running, so iniciar() has to be called before
        // this method.
        m.Ftp.Port = m_ftp.puerto();
        m.Ftp.User = QStringLiteral("usuario");
        m.Ftp.Psw = clave;
        m.Ftp.PathInic = carpeta;
        // It must be stored, because enviar() reads the means from the database again and would
        // not see changes made only in memory.
        EXPECT_TRUE(GrabarMedioCobroElect(m));
        return m;
    }
    // Follows the path of a real sending: batch, means and vouchers are all read back from the
    // database, so the password goes through its encryption and back as well.
    bool enviar(qint64 lote)
    {
        TRLoteCobro l;
        TRMedioCobroElect m;
        EXPECT_TRUE(CargarLoteCobro(lote, l));
        EXPECT_TRUE(CargarMedioCobroElect(l.IdMedio, m));
        return EnviarDebitoDirecto(l, m, ComprobantesDeLote(lote));
    }
    bool localesQuedan()
    {
        // True only with both files present; one missing is enough to make it false.
        return QFile::exists(m_dir.filePath(QStringLiteral("salida/MAIN123.txt")))
            && QFile::exists(m_dir.filePath(QStringLiteral("salida/Remito.txt")));
    }
    QTemporaryDir m_dir;
    TServidorFTPPrueba m_ftp;
    QString m_ini, m_seccion;
};

TEST_F(EnvioFtpTest, SubeLosArchivosYUnReenvioLosReemplaza)
{
    qint64 lote = 0;
    qint32 nro = 0;
    ASSERT_TRUE(GenerarLote(1, marzo(), 2025, 3, lote, nro));
    ASSERT_TRUE(m_ftp.iniciar());
    medioFtp(false);
    // Stored encrypted, read back in clear.
    EXPECT_NE(valor("SELECT FTPPsw FROM MediosCobrosElectronicos").toString(),
        QStringLiteral("clave-secreta"));
    // Each round has its own script with one yes, for the prompt to connect, so last() refers to
    // this sending alone.
    for (int vez = 0; vez < 2; ++vez) {
        MsjGuion guion;
        guion.responderSi();
        ASSERT_TRUE(enviar(lote)) << guion.textos().join(u'|').toStdString();
        EXPECT_TRUE(guion.textos().last().contains(QStringLiteral("subido con exito")));
        // After a successful upload the local copies are gone, so the second round has to write
        // them again from the batch.
        EXPECT_FALSE(localesQuedan());
        const QByteArray d = m_ftp.recibido(QStringLiteral("MAIN123.txt"));
        // Five separators between the six records, plus the one in the file's ending.
        EXPECT_EQ(d.count('\r'), 6); // six records, the last ended by CR LF
        EXPECT_TRUE(d.endsWith("\r\n"));
        EXPECT_TRUE(m_ftp.recibido(QStringLiteral("Remito.txt")).startsWith("Nro. Empresa: 123"));
    }
    // Sent again with STOR, never APPE: the files are replaced, not doubled.
    EXPECT_EQ(m_ftp.comandos(),
        QStringList(
            { "STOR MAIN123.txt", "STOR Remito.txt", "STOR MAIN123.txt", "STOR Remito.txt" }));
    m_ftp.detener();
}

TEST_F(EnvioFtpTest, FtpsVerificaElCertificadoYSubeCifrado)
{
    qint64 lote = 0;
    qint32 nro = 0;
    ASSERT_TRUE(GenerarLote(1, marzo(), 2025, 3, lote, nro));
    ASSERT_TRUE(m_ftp.iniciar({ { "tls", true } }));
    const TRMedioCobroElect m = medioFtp(true);
    QString error;
    // Without the test's authority the server's certificate is refused, and nothing goes up.
    EXPECT_FALSE(ServiciosFtpCobro().ConectarFtp(m.Ftp, error));
    {
        MsjGuion guion;
        guion.responderSi();
        EXPECT_FALSE(enviar(lote));
        EXPECT_TRUE(guion.textos().last().startsWith(
            QStringLiteral("No se pudo conectar al servidor Ftp")));
        // The files are written before connecting, so a failed connection leaves them ready to be
        // sent by hand or again.
        EXPECT_TRUE(localesQuedan());
        EXPECT_TRUE(m_ftp.comandos().isEmpty());
    }
    // Names the test's authority. The setting applies to the next connection: the same account
    // that was refused above connects on the following line.
    ini("[CobroElectronico]\r\nCertificadosCA=" + m_ftp.archivoCA().toLocal8Bit() + "\r\n");
    EXPECT_TRUE(ServiciosFtpCobro().ConectarFtp(m.Ftp, error)) << error.toStdString();
    // With the certificate now accepted, a wrong password must still fail, so trusting the server
    // does not hide a rejected login.
    TRFtp otra = m.Ftp;
    otra.Psw = QStringLiteral("otra");
    EXPECT_FALSE(ServiciosFtpCobro().ConectarFtp(otra, error));

    // Both files go up over the encrypted data connection, and a re-send replaces them.
    for (int vez = 0; vez < 2; ++vez) {
        MsjGuion guion;
        guion.responderSi();
        // This is the batch whose sending failed above; the failure did not stop it from being
        // sent again.
        ASSERT_TRUE(enviar(lote)) << guion.textos().join(u'|').toStdString();
        EXPECT_TRUE(guion.textos().last().contains(QStringLiteral("subido con exito")));
        EXPECT_FALSE(localesQuedan());
        const QByteArray d = m_ftp.recibido(QStringLiteral("MAIN123.txt"));
        EXPECT_EQ(d.count('\r'), 6);
        EXPECT_TRUE(d.endsWith("\r\n"));
        EXPECT_TRUE(m_ftp.recibido(QStringLiteral("Remito.txt")).startsWith("Nro. Empresa: 123"));
    }
    // Only these two rounds appear, so the earlier attempts stored nothing on the server.
    EXPECT_EQ(m_ftp.comandos(),
        QStringList(
            { "STOR MAIN123.txt", "STOR Remito.txt", "STOR MAIN123.txt", "STOR Remito.txt" }));
    m_ftp.detener();
}

TEST_F(EnvioFtpTest, LasFallasSeMuestranYLosArchivosQuedan)
{
    qint64 lote = 0;
    qint32 nro = 0;
    ASSERT_TRUE(GenerarLote(1, marzo(), 2025, 3, lote, nro));
    // The server refuses writing throughout, but the first two cases fail earlier, on the password
    // and on the folder, and only the third gets as far as the upload.
    ASSERT_TRUE(m_ftp.iniciar({ { "sin_escritura", true } }));
    struct Caso
    {
        const char *nombre;
        QString clave, carpeta, texto;
    };
    // A refused folder gives the same text as a refused password, because entering the folder is
    // part of connecting. Only a refusal of the file itself has a message of its own.
    const Caso casos[] = {
        { "clave rechazada", QStringLiteral("otra"), QStringLiteral("/enviar/"),
            QStringLiteral("No se pudo conectar al servidor Ftp") },
        { "carpeta rechazada", QStringLiteral("clave-secreta"), QStringLiteral("/no-existe/"),
            QStringLiteral("No se pudo conectar al servidor Ftp") },
        { "subida rechazada", QStringLiteral("clave-secreta"), QStringLiteral("/enviar/"),
            QStringLiteral("Imposible Subir Archivo al servidor Ftp :127.0.0.1") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Stores the means again for each case, so no password or folder is left over from the one
        // before.
        medioFtp(false, c.clave, c.carpeta);
        MsjGuion guion;
        guion.responderSi();
        EXPECT_FALSE(enviar(lote));
        ASSERT_FALSE(guion.textos().isEmpty());
        EXPECT_TRUE(guion.textos().last().startsWith(c.texto))
            << guion.textos().last().toStdString();
        // The text shown names the server but must not reveal the password, which in the last two
        // cases is this one.
        EXPECT_FALSE(guion.textos().last().contains(QStringLiteral("clave-secreta")));
        EXPECT_TRUE(localesQuedan());
    }
    // Not connecting leaves the files too.
    MsjGuion guion;
    guion.responderNo();
    // Declining to connect counts as success: the files were written and the user chose not to
    // upload them. With a server that refuses writing, true also shows that no upload was tried.
    EXPECT_TRUE(enviar(lote));
    EXPECT_TRUE(localesQuedan());
}

} // namespace
} // namespace pruebas
