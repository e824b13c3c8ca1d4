// The company export file: the record layout, clamped length bytes, and export and import on a
// full company database.

#include "companies/archivoempresas.h"
#include "foundation/kzfechas.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/support/msjguion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <bit>
#include <limits>

namespace {

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

} // namespace

TEST(RegistroEmpresa, FieldsSitAtTheirOffsets)
{
    TREmpresa e;
    e.IdEmpresa = 0x01020304;
    e.IdEntidad = 20111111112001;
    e.Codigo = QStringLiteral("ABC");
    e.Nombre = QStringLiteral("Ñandú");
    e.Clase = QLatin1Char('C');
    e.Divisa = QLatin1Char('D');
    e.LimiteCtaCte = QStringLiteral("1234.56");
    e.FechaCreacion = CodificarFecha(2026, 12, 14);
    e.IdPais = 200;
    e.Estado = 47;
    const QByteArray r = CodificarRegistroEmpresa(e);
    ASSERT_EQ(r.size(), 1464);
    EXPECT_EQ(qFromLittleEndian<qint32>(r.constData()), 0x01020304);
    EXPECT_EQ(qFromLittleEndian<qint64>(r.constData() + 8), 20111111112001);
    EXPECT_EQ(r.mid(17, 4), QByteArray("\x03" "ABC"));
    EXPECT_EQ(r.mid(28, 6), QByteArray("\x05\xD1" "and\xFA")); // Windows-1252
    EXPECT_EQ(r.at(806), 'C');
    EXPECT_EQ(r.at(822), 'D');
    EXPECT_EQ(qFromLittleEndian<quint16>(r.constData() + 1390), 200);
    EXPECT_EQ(quint8(r.at(1453)), 47);
    double limite;
    const quint64 bits = qFromLittleEndian<quint64>(r.constData() + 928);
    std::memcpy(&limite, &bits, sizeof limite);
    EXPECT_DOUBLE_EQ(limite, 1234.56);
    // Padding stays zero.
    EXPECT_EQ(r.mid(4, 4), QByteArray(4, '\0'));
    EXPECT_EQ(r.mid(873, 7), QByteArray(7, '\0'));

    const TREmpresa d = DecodificarRegistroEmpresa(r);
    EXPECT_EQ(d.Nombre, e.Nombre);
    EXPECT_EQ(d.LimiteCtaCte, QStringLiteral("1234.56")); // not 1234.5599999...
    EXPECT_EQ(d.FechaCreacion, e.FechaCreacion);
    EXPECT_EQ(d.Clase, QLatin1Char('C'));
    EXPECT_EQ(CodificarRegistroEmpresa(d), r);
}

TEST(RegistroEmpresa, LengthBytesAreClampedToTheirField)
{
    QByteArray r(1464, 'Z');
    r[17] = char(255); // Codigo holds 10
    r[458] = char(200); // CodPostal holds 8
    r[1392] = char(61); // Pais holds 60
    const TREmpresa e = DecodificarRegistroEmpresa(r);
    EXPECT_EQ(e.Codigo, QString(10, u'Z'));
    EXPECT_EQ(e.CodPostal, QString(8, u'Z'));
    EXPECT_EQ(e.Pais, QString(60, u'Z'));
}

class ArchivoEmpresasTest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        supervisor(true);
    }
    QString ruta(const char *nombre) const { return m_dir.filePath(QLatin1String(nombre)); }
    // Three companies with amounts, dates and accents; ids 1 to 3 in a fresh database.
    void tresEmpresas()
    {
        for (int i = 1; i <= 3; ++i) {
            TREmpresa e;
            e.IdEntidad = kUno;
            e.IdSucursal = 1;
            e.Codigo = QString::number(i);
            e.Nombre = QStringLiteral("Compañía %1").arg(i);
            e.Clase = i == 2 ? QLatin1Char('P') : QLatin1Char('C');
            e.Divisa = QLatin1Char('P');
            e.CUIT = QStringLiteral("20-1234567%1-0").arg(i);
            e.LimiteCtaCte = QStringLiteral("1234.56");
            e.PorcComisionVenta = QStringLiteral("2.5");
            e.FechaCreacion = CodificarFecha(2025, i, 3);
            e.CuentaCC = true;
            e.TipoPrecio = 2;
            e.Estado = 20;
            ASSERT_TRUE(InsertarEmpresa(e));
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
    ASSERT_EQ(a.size(), 3 * 1464);

    MsjGuion guion;
    guion.responderSi();
    ASSERT_TRUE(ImportarEmpresasArchivo(ruta("a.zpx")));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Empresas importadas con éxito."));
    EXPECT_EQ(columna("SELECT Id_Empresa FROM Empresas ORDER BY Id_Empresa"),
        QStringList({ "1", "2", "3" }));
    ASSERT_TRUE(ExportarEmpresasArchivo(ruta("b.zpx")));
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
    ASSERT_NO_FATAL_FAILURE(escribir(ruta("dos.zpx"), leer(ruta("a.zpx")).left(2 * 1464)));
    ASSERT_TRUE(ActivarEntidadSucursal(kDos, 3));
    MsjGuion guion;
    guion.responderSi();
    ASSERT_TRUE(ImportarEmpresasArchivo(ruta("dos.zpx")));
    EXPECT_EQ(columna("SELECT CONCAT(Id_Empresa, ' ', Codigo, ' ', Id_Entidad, ' ', Id_Sucursal) "
                      "FROM Empresas ORDER BY Id_Empresa"),
        QStringList({ QStringLiteral("1 1 %1 3").arg(kDos), QStringLiteral("2 2 %1 3").arg(kDos) }));
    EXPECT_EQ(testsupport::firstText(db(), "SELECT Interes FROM Empresas WHERE Id_Empresa = 1", true),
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
    const Caso casos[] = {
        { "un byte de más", bueno + QByteArray(1, '\0'),
            QStringLiteral("El registro 4 está incompleto (1 de 1464 bytes).") },
        { "importe NaN", conImporte(2, std::numeric_limits<double>::quiet_NaN()),
            QStringLiteral("El registro 2 (código 2) tiene un importe que no es un número.") },
        { "importe infinito", conImporte(3, -std::numeric_limits<double>::infinity()),
            QStringLiteral("El registro 3 (código 3) tiene un importe que no es un número.") },
        { "importe fuera de rango", conImporte(2, 1e300),
            QStringLiteral("El registro 2 (código 2) tiene un importe o un número fuera de rango.") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(escribir(ruta("malo.zpx"), c.datos));
        MsjGuion guion;
        guion.responderSi();
        EXPECT_FALSE(ImportarEmpresasArchivo(ruta("malo.zpx")));
        EXPECT_TRUE(guion.textos().contains(QStringLiteral("Error en archivo de Empresas.\n") + c.mensaje))
            << t(guion.textos().join(u'|'));
        EXPECT_EQ(guion.terminaciones(), 0);
        EXPECT_EQ(columna("SELECT CONCAT(Id_Empresa, Nombre, Interes) FROM Empresas"), antes);
    }
}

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
        ASSERT_EQ(guion.pedidos().size(), 2u);
        for (const MsjPedido &p : guion.pedidos()) {
            EXPECT_EQ(p.tipo, MsjTipo::Error);
            EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Error en archivo de Empresas.")));
            EXPECT_FALSE(p.terminar);
        }
        EXPECT_EQ(guion.terminaciones(), 0);
    }
    {
        // A current-account row points at a company: renumbering would move it to another one.
        exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Divisa, Importe, Estado) VALUES "
             "(20111111112001, 2, 'P', 10, 20)");
        MsjGuion guion;
        guion.responderSi();
        EXPECT_FALSE(ImportarEmpresasArchivo(ruta("a.zpx")));
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("CCEmpre"), Qt::CaseInsensitive)) << t(guion.ultimo().texto);
        EXPECT_EQ(guion.sinGuion(), 0);
    }
    EXPECT_EQ(columna("SELECT CONCAT(Id_Empresa, Nombre) FROM Empresas"), antes);
    EXPECT_FALSE(ExisteTabla(QStringLiteral("TMPEMP")));
}

TEST_F(ArchivoEmpresasTest, UsersOtherThanTheSupervisorActOnTheirEntityOnly)
{
    ASSERT_NO_FATAL_FAILURE(tresEmpresas());
    ASSERT_TRUE(ActivarEntidadSucursal(kDos, 3));
    const qint32 ajena = alta(QStringLiteral("D1"), QStringLiteral("De la otra"));
    supervisor(false);
    ASSERT_TRUE(ExportarEmpresasArchivo(ruta("dos.zpx")));
    EXPECT_EQ(leer(ruta("dos.zpx")).size(), 1464);
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    MsjGuion guion;
    guion.responderSi();
    ASSERT_TRUE(ImportarEmpresasArchivo(ruta("dos.zpx")));
    // The first entity's three companies were replaced by one; the other entity's is untouched.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas WHERE Id_Entidad = 20111111112001"), 1);
    EXPECT_EQ(testsupport::firstText(db(),
                  QStringLiteral("SELECT Nombre FROM Empresas WHERE Id_Empresa = %1").arg(ajena)),
        QStringLiteral("De la otra"));
    EXPECT_EQ(testsupport::firstText(db(),
                  "SELECT Nombre FROM Empresas WHERE Id_Entidad = 20111111112001"),
        QStringLiteral("De la otra"));
}
