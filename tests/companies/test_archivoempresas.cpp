// The company export file: the record layout, clamped length bytes, and export and import on a
// full company database.

#include "companies/archivoempresas.h"
#include "foundation/kzfechas.h"
#include "session/comandosmenu.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/support/msjguion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <bit>
#include <limits>

namespace {

// A file that can't be opened and an empty one both give an empty array, so callers check the size
// or the content of the result.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT works only in a function that returns void, and it leaves just this helper, so callers
// wrap it in ASSERT_NO_FATAL_FAILURE. The file is closed on return, which writes out its data
// before an import reads it.
void escribir(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

} // namespace

// Pins the layout byte by byte: numbers are little-endian, and a text is a length byte followed by
// its characters. An encoder and a decoder with the same mistake would still round-trip, so the
// offsets are checked on the raw bytes first.
TEST(RegistroEmpresa, FieldsSitAtTheirOffsets)
{
    TREmpresa e;
    // Four different bytes, so a swapped byte order can't go unnoticed.
    e.IdEmpresa = 0x01020304;
    e.IdEntidad = 20111111112001;
    e.Codigo = QStringLiteral("ABC");
    e.Nombre = QStringLiteral("Ñandú");
    e.Clase = QLatin1Char('C');
    e.Divisa = QLatin1Char('D');
    e.LimiteCtaCte = TImporte::DesdeTexto(QStringLiteral("1234.56"));
    e.FechaCreacion = CodificarFecha(2026, 12, 14);
    e.IdPais = 200;
    e.Estado = 47;
    const QByteArray r = CodificarRegistroEmpresa(e);
    ASSERT_EQ(r.size(), 1464);
    EXPECT_EQ(qFromLittleEndian<qint32>(r.constData()), 0x01020304);
    EXPECT_EQ(qFromLittleEndian<qint64>(r.constData() + 8), 20111111112001);
    // The length 3 sits at offset 17 and the text starts at 18. The literal is split because A, B
    // and C are hex digits and would be taken into the \x escape.
    EXPECT_EQ(r.mid(17, 4),
        QByteArray("\x03"
                   "ABC"));
    // The length counts Windows-1252 bytes: Ñandú takes 5, with Ñ as D1 and ú as FA. In UTF-8 it
    // would take 7.
    EXPECT_EQ(r.mid(28, 6),
        QByteArray("\x05\xD1"
                   "and\xFA")); // Windows-1252
    EXPECT_EQ(r.at(806), 'C');
    EXPECT_EQ(r.at(822), 'D');
    EXPECT_EQ(qFromLittleEndian<quint16>(r.constData() + 1390), 200);
    EXPECT_EQ(quint8(r.at(1453)), 47);
    double limite;
    // The limit is a double at offset 928. Its bits are read as an integer in the file's byte
    // order and then copied, so the check holds on any host and needs no aligned address.
    const quint64 bits = qFromLittleEndian<quint64>(r.constData() + 928);
    std::memcpy(&limite, &bits, sizeof limite);
    EXPECT_DOUBLE_EQ(limite, 1234.56);
    // Padding stays zero.
    EXPECT_EQ(r.mid(4, 4), QByteArray(4, '\0'));
    // Offsets 873 to 879 are a gap that brings the next field to 880, a multiple of 8, just as
    // bytes 4 to 7 do between the two ids.
    EXPECT_EQ(r.mid(873, 7), QByteArray(7, '\0'));

    const TREmpresa d = DecodificarRegistroEmpresa(r);
    EXPECT_EQ(d.Nombre, e.Nombre);
    EXPECT_EQ(d.LimiteCtaCte.toString(), QStringLiteral("1234.56")); // not 1234.5599999...
    EXPECT_EQ(d.FechaCreacion, e.FechaCreacion);
    EXPECT_EQ(d.Clase, QLatin1Char('C'));
    // Encoding the decoded record again must give the same bytes, which also covers the fields
    // that are not compared one by one.
    EXPECT_EQ(CodificarRegistroEmpresa(d), r);
}

// Every field at its edge: texts filling the file's capacity (a Windows-1252 accent last), the
// largest numbers of each width, negative amounts, nine decimals, zero amounts, no date.
TEST(RegistroEmpresa, AFullRecordWithEdgeValuesRoundTripsByteForByte)
{
    // Gives n characters that take n bytes in Windows-1252: for 10, nine x and one é. With the
    // accent last, a limit counted in UTF-8 bytes would cut it off.
    const auto texto = [](int n) { return QString(n - 1, u'x') + QStringLiteral("é"); };
    const auto imp = [](const char *t) { return TImporte::DesdeTexto(QLatin1String(t)); };
    TREmpresa e;
    e.IdEmpresa = std::numeric_limits<qint32>::min();
    e.IdEntidad = std::numeric_limits<qint64>::max();
    e.IdSucursal = 255;
    // Pairs each text field with the number of characters the file has room for, through pointers
    // to members, so one loop fills them all exactly to the brim. A number larger than the real
    // capacity would make the comparison below fail, as the text would come back cut.
    for (auto [m, n] : std::initializer_list<std::pair<QString TREmpresa::*, int>> {
             { &TREmpresa::Codigo, 10 }, { &TREmpresa::Nombre, 120 }, { &TREmpresa::Direccion, 60 },
             { &TREmpresa::Expreso, 80 }, { &TREmpresa::Provincia, 20 },
             { &TREmpresa::Localidad, 60 }, { &TREmpresa::Telefono, 20 },
             { &TREmpresa::Telefono2, 20 }, { &TREmpresa::Telefono3, 20 },
             { &TREmpresa::Telefono4, 20 }, { &TREmpresa::CodPostal, 8 },
             { &TREmpresa::Contacto, 60 }, { &TREmpresa::Contacto2, 60 },
             { &TREmpresa::Contacto3, 60 }, { &TREmpresa::Contacto4, 60 }, { &TREmpresa::CUIT, 20 },
             { &TREmpresa::Cod_Cobrador, 10 }, { &TREmpresa::CodigoParaElCliente, 30 },
             { &TREmpresa::Descuento, 8 }, { &TREmpresa::CodigoVendedor, 10 },
             { &TREmpresa::Cod_Garante, 10 }, { &TREmpresa::Rubro, 20 },
             { &TREmpresa::NroIngBrutos, 15 }, { &TREmpresa::FAX, 15 }, { &TREmpresa::Horario, 30 },
             { &TREmpresa::Cod_Transporte, 10 }, { &TREmpresa::Observaciones, 40 },
             { &TREmpresa::Actividad, 30 }, { &TREmpresa::CuentaBancaria, 30 },
             { &TREmpresa::CodigoZona, 10 }, { &TREmpresa::NombreFantasia, 40 },
             { &TREmpresa::EMail, 80 }, { &TREmpresa::EMailCC, 80 }, { &TREmpresa::PaginaWeb, 40 },
             { &TREmpresa::Pais, 60 } })
        e.*m = texto(n);
    e.CodigoProvincia = e.Lista = e.CodCondIVA = e.IdCondPago = e.TipoDocumento = 255;
    e.TipoPrecio = e.TIngBrutos = e.Estado = 255;
    e.IdListaEspecial = e.Id_Cobrador = e.IdCategoria = std::numeric_limits<qint32>::max();
    e.Id_Vendedor = e.Id_Garante = -1;
    e.Id_Transporte = std::numeric_limits<qint32>::min();
    // 65535 is the largest value of the 16-bit country field, as 255 is for the one-byte fields
    // above.
    e.IdPais = 65535;
    e.Clase = QChar(u'Ñ');
    e.Divisa = QLatin1Char('D');
    e.CuentaCC = e.TieneMensaje = true;
    e.PorcComisionVenta = imp("-999.99");
    e.Recargo = imp("0.000000001");
    e.PorcComisionVendedor = imp("-0.000000001");
    e.ComisionCobrador = imp("123.456789012");
    e.LimiteCtaCte = imp("-12345.123456789");
    e.Interes = TImporte();
    e.SueldoTransporte = imp("99999999999999");
    e.SaldoCtaCteTMP = imp("-1234567.12345678");
    e.FechaCreacion = CodificarFecha(9999, 12, 31);
    e.FechaUltimaOper = CodificarFecha(1, 1, 1);
    e.FechaCambioDatos = 0;

    const QByteArray r = CodificarRegistroEmpresa(e);
    ASSERT_EQ(r.size(), TamanioRegistroEmpresa);
    // Starts from a value other than the expected one, so Validos can only have been set by the
    // decoder.
    TImportesArchivo importes = TImportesArchivo::NoEsNumero;
    const TREmpresa d = DecodificarRegistroEmpresa(r, &importes);
    EXPECT_EQ(importes, TImportesArchivo::Validos);
    EXPECT_EQ(d, e);
    EXPECT_EQ(CodificarRegistroEmpresa(d), r);
    // Past its capacity a text is cut, and the cut record round-trips from then on.
    e.Nombre += QStringLiteral("zz");
    // Nombre now has 122 characters and holds 120, so the two z are dropped. What is left is the
    // original text, and the bytes are therefore equal to r again.
    const TREmpresa cortado = DecodificarRegistroEmpresa(CodificarRegistroEmpresa(e));
    EXPECT_EQ(cortado.Nombre, texto(120));
    EXPECT_EQ(CodificarRegistroEmpresa(cortado), r);
}

TEST(RegistroEmpresa, LengthBytesAreClampedToTheirField)
{
    // With each byte set to 'Z', a length byte that is not replaced below reads as 90, and a text
    // of the right length consists of Z alone.
    QByteArray r(1464, 'Z');
    // 255 becomes -1 where char is signed, so the length has to be read as unsigned before it is
    // limited to 10.
    r[17] = char(255); // Codigo holds 10
    r[458] = char(200); // CodPostal holds 8
    // 61 is just one more than the field holds, the closest value that must still be cut.
    r[1392] = char(61); // Pais holds 60
    const TREmpresa e = DecodificarRegistroEmpresa(r);
    EXPECT_EQ(e.Codigo, QString(10, u'Z'));
    EXPECT_EQ(e.CodPostal, QString(8, u'Z'));
    EXPECT_EQ(e.Pais, QString(60, u'Z'));
}

// Gives each test its own folder for the files and starts it as supervisor. QTemporaryDir removes
// the folder when the fixture is destroyed, so files never pass from one test to another.
class ArchivoEmpresasTest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        // A fatal failure in the base SetUp does not stop this one, so it is checked before going
        // on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        supervisor(true);
    }
    QString ruta(const char *nombre) const { return m_dir.filePath(QLatin1String(nombre)); }
    // Three companies with amounts, dates and accents; ids 1 to 3 in a fresh database.
    void tresEmpresas()
    {
        // The companies differ in code, name, CUIT, month of creation and, for the second, class,
        // so records that were swapped or mixed up would show in the comparisons.
        for (int i = 1; i <= 3; ++i) {
            TREmpresa e;
            e.IdEntidad = kUno;
            e.IdSucursal = 1;
            e.Codigo = QString::number(i);
            e.Nombre = QStringLiteral("Compañía %1").arg(i);
            e.Clase = i == 2 ? QLatin1Char('P') : QLatin1Char('C');
            e.Divisa = QLatin1Char('P');
            e.CUIT = QStringLiteral("20-1234567%1-0").arg(i);
            e.LimiteCtaCte = TImporte::DesdeTexto(QStringLiteral("1234.56"));
            e.PorcComisionVenta = TImporte::DesdeTexto(QStringLiteral("2.5"));
            e.FechaCreacion = CodificarFecha(2025, i, 3);
            e.CuentaCC = true;
            e.TipoPrecio = 2;
            e.Estado = 20;
            ASSERT_TRUE(InsertarEmpresa(e));
            // Later tests refer to companies by these ids, so the helper stops at once if the
            // database didn't start numbering at 1.
            ASSERT_EQ(e.IdEmpresa, i);
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(ArchivoEmpresasTest, ExportAndImportRoundTripByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(tresEmpresas());
    ASSERT_TRUE(ExportarEmpresasArchivo(ruta("a.zpx")));
    const QByteArray a = leer(ruta("a.zpx"));
    // 4392 bytes for three companies: records alone, with no header or count in the file.
    ASSERT_EQ(a.size(), 3 * 1464);

    MsjGuion guion;
    // The import asks before it replaces the companies, so the yes has to be scripted first.
    guion.responderSi();
    ASSERT_TRUE(ImportarEmpresasArchivo(ruta("a.zpx")));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Empresas importadas con éxito."));
    // The ids are again 1 to 3, as in the file, and not 4 to 6 as they would be if the rows had
    // been added after the old ones.
    EXPECT_EQ(columna("SELECT Id_Empresa FROM Empresas ORDER BY Id_Empresa"),
        QStringList({ "1", "2", "3" }));
    ASSERT_TRUE(ExportarEmpresasArchivo(ruta("b.zpx")));
    // Comparing a second export with the first covers the whole record at once, ids, dates and
    // amounts included.
    EXPECT_EQ(leer(ruta("b.zpx")), a);
    // The companion rows are those of the new companies only.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM EmpresasInx"), 3);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM EmpresasAux"), 3);
    EXPECT_EQ(testsupport::firstText(db(), "SELECT Nombre FROM EmpresasInx WHERE Id_Emp = 2"),
        QStringLiteral("Compañía 2"));
}

TEST_F(ArchivoEmpresasTest, ImportTakesTheCurrentEntity)
{
    ASSERT_NO_FATAL_FAILURE(tresEmpresas());
    ASSERT_TRUE(ExportarEmpresasArchivo(ruta("a.zpx")));
    // Cutting after 2 * 1464 = 2928 bytes leaves two whole records, which is a valid file because
    // nothing in it states how many there should be.
    ASSERT_NO_FATAL_FAILURE(escribir(ruta("dos.zpx"), leer(ruta("a.zpx")).left(2 * 1464)));
    // The file was written under kUno and is imported under kDos, branch 3. Each row must take the
    // active entity and branch, not those kept in its record.
    ASSERT_TRUE(ActivarEntidadSucursal(kDos, 3));
    MsjGuion guion;
    guion.responderSi();
    ASSERT_TRUE(ImportarEmpresasArchivo(ruta("dos.zpx")));
    EXPECT_EQ(columna("SELECT CONCAT(Id_Empresa, ' ', Codigo, ' ', Id_Entidad, ' ', Id_Sucursal) "
                      "FROM Empresas ORDER BY Id_Empresa"),
        QStringList(
            { QStringLiteral("1 1 %1 3").arg(kDos), QStringLiteral("2 2 %1 3").arg(kDos) }));
    // Interes was never set for these companies, so it must arrive as a zero with nine decimals
    // and not as a missing value.
    EXPECT_EQ(
        testsupport::firstText(db(), "SELECT Interes FROM Empresas WHERE Id_Empresa = 1", true),
        QStringLiteral("0.000000000"));
}

// Each bad shape of a file: the message names the record and says why in Spanish, and the
// companies stay as they were.
TEST_F(ArchivoEmpresasTest, BadRecordsAreNamedAndChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(tresEmpresas());
    ASSERT_TRUE(ExportarEmpresasArchivo(ruta("a.zpx")));
    const QByteArray bueno = leer(ruta("a.zpx"));
    const QStringList antes = columna("SELECT CONCAT(Id_Empresa, Nombre, Interes) FROM Empresas");
    // An amount of record n (1-based) at the offset of the limit of credit.
    const auto conImporte = [&bueno](int n, double v) {
        // Works on a copy, so each case spoils one amount of an otherwise good file. For record 2
        // the amount is at 1 * 1464 + 928 = 2392.
        QByteArray d = bueno;
        const quint64 bits = std::bit_cast<quint64>(v);
        qToLittleEndian(bits, d.data() + (n - 1) * 1464 + 928);
        return d;
    };
    struct Caso
    {
        const char *nombre;
        QByteArray datos;
        QString mensaje;
    };
    // One extra byte after three whole records starts a fourth with 1 of its 1464 bytes. NaN and
    // infinity share a message, while 1e300 is a real number that is too large and gets another
    // one. The code in brackets equals the record number because tresEmpresas names its companies
    // 1 to 3.
    const Caso casos[] = {
        { "un byte de más", bueno + QByteArray(1, '\0'),
            QStringLiteral("El registro 4 está incompleto (1 de 1464 bytes).") },
        { "importe NaN", conImporte(2, std::numeric_limits<double>::quiet_NaN()),
            QStringLiteral("El registro 2 (código 2) tiene un importe que no es un número.") },
        { "importe infinito", conImporte(3, -std::numeric_limits<double>::infinity()),
            QStringLiteral("El registro 3 (código 3) tiene un importe que no es un número.") },
        { "importe fuera de rango", conImporte(2, 1e300),
            QStringLiteral(
                "El registro 2 (código 2) tiene un importe o un número fuera de rango.") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(escribir(ruta("malo.zpx"), c.datos));
        MsjGuion guion;
        // The yes is given beforehand, so a refusal can come only from the file and not from the
        // confirmation.
        guion.responderSi();
        EXPECT_FALSE(ImportarEmpresasArchivo(ruta("malo.zpx")));
        // Looks for the text among all the messages, because a confirmation may be recorded beside
        // the error.
        EXPECT_TRUE(
            guion.textos().contains(QStringLiteral("Error en archivo de Empresas.\n") + c.mensaje))
            << t(guion.textos().join(u'|'));
        // A bad file must be reported as an error that lets the program go on, not one that ends
        // it.
        EXPECT_EQ(guion.terminaciones(), 0);
        EXPECT_EQ(columna("SELECT CONCAT(Id_Empresa, Nombre, Interes) FROM Empresas"), antes);
    }
}

// Each refusal has its own block and its own script of answers, so messages and replies don't
// carry over to the next one. The companies are compared once, after all of them.
TEST_F(ArchivoEmpresasTest, RefusalsAndBadFilesChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(tresEmpresas());
    ASSERT_TRUE(ExportarEmpresasArchivo(ruta("a.zpx")));
    const QStringList antes = columna("SELECT CONCAT(Id_Empresa, Nombre) FROM Empresas");
    {
        // Answering no.
        MsjGuion guion;
        guion.responderNo();
        EXPECT_FALSE(ImportarEmpresasArchivo(ruta("a.zpx")));
    }
    {
        // No whole record; a missing file.
        ASSERT_NO_FATAL_FAILURE(escribir(ruta("corto.zpx"), QByteArray(1000, '\0')));
        MsjGuion guion;
        EXPECT_FALSE(ImportarEmpresasArchivo(ruta("corto.zpx")));
        EXPECT_FALSE(ImportarEmpresasArchivo(ruta("no-existe.zpx")));
        // One message per failed call: neither file gets as far as the question, which is why no
        // answer is scripted here.
        ASSERT_EQ(guion.pedidos().size(), 2u);
        for (const MsjPedido &p : guion.pedidos()) {
            EXPECT_EQ(p.tipo, MsjTipo::Error);
            EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Error en archivo de Empresas.")));
            EXPECT_FALSE(p.terminar);
        }
        EXPECT_EQ(guion.terminaciones(), 0);
    }
    {
        // An empty file holds no company to replace the current ones with.
        ASSERT_NO_FATAL_FAILURE(escribir(ruta("vacio.zpx"), QByteArray()));
        MsjGuion guion;
        EXPECT_FALSE(ImportarEmpresasArchivo(ruta("vacio.zpx")));
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral(
                "Error en archivo de Empresas.\nEl archivo no contiene Empresas.") }));
    }
    {
        // A current-account row points at a company: renumbering would move it to another one.
        exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Divisa, Importe, Estado) VALUES "
             "(20111111112001, 2, 'P', 10, 20)");
        MsjGuion guion;
        guion.responderSi();
        EXPECT_FALSE(ImportarEmpresasArchivo(ruta("a.zpx")));
        // The refusal must name the table that holds the reference. Case is ignored, since MySQL
        // may report table names in lower case.
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("CCEmpre"), Qt::CaseInsensitive))
            << t(guion.ultimo().texto);
        // No request went without a scripted answer, so the refusal isn't the result of an
        // unanswered question.
        EXPECT_EQ(guion.sinGuion(), 0);
    }
    EXPECT_EQ(columna("SELECT CONCAT(Id_Empresa, Nombre) FROM Empresas"), antes);
    // The import's working table must not be left behind, whichever way an attempt ended.
    EXPECT_FALSE(ExisteTabla(QStringLiteral("TMPEMP")));
}

TEST_F(ArchivoEmpresasTest, UsersOtherThanTheSupervisorActOnTheirEntityOnly)
{
    ASSERT_NO_FATAL_FAILURE(tresEmpresas());
    ASSERT_TRUE(ActivarEntidadSucursal(kDos, 3));
    const qint32 ajena = alta(QStringLiteral("D1"), QStringLiteral("De la otra"));
    // The rights are taken away only after the data is ready; export and import below then run as
    // an ordinary user.
    supervisor(false);
    ASSERT_TRUE(ExportarEmpresasArchivo(ruta("dos.zpx")));
    // Four companies exist, three in kUno and one in kDos, but the file holds a single record:
    // that of the active entity.
    EXPECT_EQ(leer(ruta("dos.zpx")).size(), 1464);
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    MsjGuion guion;
    guion.responderSi();
    ASSERT_TRUE(ImportarEmpresasArchivo(ruta("dos.zpx")));
    // The first entity's three companies were replaced by one; the other entity's is untouched.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas WHERE Id_Entidad = 20111111112001"), 1);
    // Found by its old id, so the imported copy must have received a different one and not taken
    // over this row.
    EXPECT_EQ(testsupport::firstText(db(),
                  QStringLiteral("SELECT Nombre FROM Empresas WHERE Id_Empresa = %1").arg(ajena)),
        QStringLiteral("De la otra"));
    // Both rows now have the same name, so the filter by entity is what tells the copy from the
    // original.
    EXPECT_EQ(testsupport::firstText(
                  db(), "SELECT Nombre FROM Empresas WHERE Id_Entidad = 20111111112001"),
        QStringLiteral("De la otra"));
}

// The menu commands ask for the file through the message routines; a cancelled choice does
// nothing.
TEST_F(ArchivoEmpresasTest, TheMenuCommandsAskForTheFileThroughTheMessageRoutines)
{
    ASSERT_NO_FATAL_FAILURE(tresEmpresas());
    MsjGuion guion;
    // Scripts the path that the save request will receive, so no file dialog has to be driven.
    guion.elegirArchivo(ruta("menu.zpx"));
    // ComandoMenu only returns the command; the second pair of parentheses runs it.
    ComandoMenu(QStringLiteral("ActTAdminExportaEmpresas"))();
    EXPECT_EQ(leer(ruta("menu.zpx")).size(), 3 * 1464);
    ASSERT_FALSE(guion.pedidos().empty());
    const MsjPedido guardar = guion.pedidos().front();
    EXPECT_EQ(guardar.tipo, MsjTipo::GuardarArchivo);
    EXPECT_EQ(guardar.titulo, QStringLiteral("Guardar exportación de Empresas"));
    EXPECT_EQ(guardar.propuesto, QStringLiteral("Empresas.zpx"));
    EXPECT_EQ(guardar.sufijo, QStringLiteral("zpx"));

    // Clears the requests of the export, so that front() below is the first one of the import.
    guion.limpiar();
    // Answers both requests of the import: the file to open, then the confirmation.
    guion.elegirArchivo(ruta("menu.zpx")).responderSi();
    ComandoMenu(QStringLiteral("ActTAdminImportaEmpresas"))();
    EXPECT_EQ(guion.pedidos().front().tipo, MsjTipo::AbrirArchivo);
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Empresas importadas con éxito."));

    // With no answer scripted, the file request counts as cancelled: it stays the only request, it
    // is noted as unanswered, and the three companies remain.
    guion.limpiar();
    ComandoMenu(QStringLiteral("ActTAdminImportaEmpresas"))();
    EXPECT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.sinGuion(), 1);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas"), 3);
}
