// The article export file: the record layout byte by byte, clamped length bytes, and export and
// import of the current entity's articles on full company databases.

#include "articles/archivoarticulos.h"
#include "articles/serviciosexternosarticulos.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"
#include "tests/articles/articulos_prueba.h"
#include "tests/support/msjguion.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <future>
#include <limits>
#include <thread>

namespace {

// Checks the fixed 1008-byte article record in two layers. The RegistroArticulo tests work in
// memory: a fully set article is encoded, its bytes are held against a table of field positions,
// and decoding must give the values back. The ArchivoArticulosTest tests go through the database:
// they create articles in two entities, export them, import the file again under scripted answers,
// and compare the rows as text before and after. The import replaces the articles of the current
// entity, so which entity and branch are selected at each call decides the outcome. The last tests
// add a second connection holding an open transaction and a second company database.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT needs a void function and leaves only this one, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop as well. The file is flushed and closed when f goes out of
// scope, before the caller reads or imports it.
void escribir(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// Rebuilds a double from eight little-endian bytes, whatever the byte order of the machine. The
// bits are copied with memcpy because reading them through a cast pointer would be undefined.
// There is no range check: off + 8 must lie within the record.
double realEn(const QByteArray &r, int off)
{
    const quint64 bits = qFromLittleEndian<quint64>(r.constData() + off);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Every field of the record: offset and bytes used, texts with their length byte.
struct CampoFijo
{
    int offset;
    int bytes;
};

const std::vector<CampoFijo> &camposDelRegistro()
{
    // Built once, on the first call, and shared from then on. The gaps between entries are the
    // bytes no field uses: { 0, 4 } is followed by { 8, 8 }, so 4 to 7 must stay zero. A text
    // takes one byte more than its capacity, so { 59, 81 } is a length byte and 80 characters.
    static const std::vector<CampoFijo> c = [] {
        std::vector<CampoFijo> v { { 0, 4 }, { 8, 8 }, { 16, 1 }, { 17, 21 }, { 38, 21 },
            { 59, 81 }, { 140, 1 }, { 144, 4 }, { 148, 4 }, { 152, 41 }, { 196, 4 }, { 200, 41 },
            { 241, 11 } };
        // Fourteen eight-byte fields, at 256, 264 and so on up to 360, which ends at 367, just
        // before the single byte at 368.
        for (int off = 256; off <= 360; off += 8)
            v.push_back({ off, 8 });
        v.push_back({ 368, 1 });
        // Sixteen eight-byte fields, from 376 to 496. The limit is exclusive here, unlike in the
        // loop above.
        for (int off = 376; off < 504; off += 8)
            v.push_back({ off, 8 });
        for (int off : { 504, 505 })
            v.push_back({ off, 1 });
        v.push_back({ 506, 2 });
        for (int off : { 508, 509, 510 })
            v.push_back({ off, 1 });
        // Ten eight-byte fields, from 512 to 584. The last of them is Recargos[9], which the
        // offset test reads at 584.
        for (int off = 512; off < 592; off += 8)
            v.push_back({ off, 8 });
        // The list ends at byte 1003, so the last four bytes of the record, 1004 to 1007, belong
        // to no field.
        const std::vector<CampoFijo> resto { { 592, 1 }, { 593, 11 }, { 604, 1 }, { 605, 26 },
            { 631, 26 }, { 657, 41 }, { 698, 41 }, { 739, 41 }, { 784, 8 }, { 792, 4 }, { 796, 4 },
            { 800, 11 }, { 811, 41 }, { 856, 8 }, { 864, 8 }, { 872, 8 }, { 880, 8 }, { 888, 8 },
            { 896, 1 }, { 904, 8 }, { 912, 1 }, { 913, 1 }, { 914, 21 }, { 935, 11 }, { 946, 1 },
            { 947, 21 }, { 968, 1 }, { 969, 1 }, { 970, 1 }, { 971, 1 }, { 976, 8 }, { 984, 1 },
            { 992, 8 }, { 1000, 1 }, { 1001, 1 }, { 1002, 1 }, { 1003, 1 } };
        v.insert(v.end(), resto.begin(), resto.end());
        return v;
    }();
    return c;
}

// Every field set to something that is not zero, texts at their full length.
TRArticulo articuloLleno()
{
    TRArticulo a;
    // Four different bytes, so a swapped byte order cannot go unnoticed.
    a.IdArticulo = 0x01020304;
    a.IdEntidad = 20111111112001;
    a.IdSucursal = 3;
    a.Codigo = QString(20, u'C');
    a.CodigoExtenso = QString(20, u'E');
    // Exactly 80 characters, the last one outside ASCII. It takes one byte in Windows-1252 but two
    // in UTF-8, so a wrong encoding would show in the length or in the last byte.
    a.Descripcion = QString(79, u'D') + QChar(u'ñ');
    a.TipoArticulo = 5;
    a.IdArtBase = 77;
    a.IdMarca = 9;
    a.Modelo = QString(40, u'M');
    a.Color = 4;
    a.UbicacionFisica = QString(40, u'U');
    a.CodListaPrecios = QString(10, u'L');
    // 1234.56 has no exact binary form. Once stored as a double it comes back as the same decimal
    // only if the decoder rounds it.
    for (TImporte *d : { &a.CostoUltimaCompra, &a.PrecioVenta1, &a.PrecioVenta2, &a.PrecioVenta3,
             &a.PrecioVenta4, &a.CostoPromedio, &a.PrecioVenta5, &a.PrecioVenta6, &a.Precios9,
             &a.StockMinimo1, &a.StockMinimo2, &a.StockMinimo3, &a.StockMinimo4, &a.StockInventario,
             &a.StockMaximo, &a.GravadoIVA, &a.ImpIntFijo, &a.ImpIntPorc, &a.RetUnitFija, &a.Peso,
             &a.Porcentaje, &a.Volumen, &a.PorcentajeAlicuotaIVA, &a.CantidadXPaquete })
        *d = TImporte::DesdeTexto(QStringLiteral("1234.56"));
    for (auto &c : a.Costos)
        c = TImporte::DesdeTexto(QStringLiteral("0.1"));
    for (auto &r : a.Recargos)
        r = TImporte::DesdeTexto(QStringLiteral("-7.25"));
    a.FechaAlta = CodificarFecha(2026, 12, 14);
    // Day 1 of the file's calendar, the smallest date after its day zero. Eight zero bytes are
    // read as an empty date, so this is as close to that case as a real date gets.
    a.FechaUltimoCambio = CodificarFecha(1899, 12, 31);
    a.FechaUltimaCompra = CodificarFecha(2000, 2, 29);
    a.FechaUltimaOperacion = CodificarFecha(2026, 1, 1);
    a.FechaCambioPrecio = CodificarFecha(2025, 6, 30);
    a.FechaStockInvent = CodificarFecha(2024, 1, 15);
    a.ManejaStock = a.EstaEnLista = a.EsTitulo = a.SaltaPagEnLista = a.Descriptivo = a.SoloAPedido
        = a.EsOferta = a.EsPVenta = a.EsPCompra = a.UsaLotes = a.UsaSeries = a.TieneMensaje = true;
    // 2047 is 0x07FF, which needs both bytes of the field; a value up to 255 would not show a lost
    // high byte.
    a.Rubro = 2047;
    a.RubroComision = QLatin1Char('A');
    a.RubroDescuento = QLatin1Char('B');
    a.IdUnidad = 7;
    a.Unidades = QString(10, u'u');
    a.Divisa = QLatin1Char('P');
    a.Origen = QString(25, u'O');
    a.Despacho = QString(25, u'S');
    a.DescripcionAdicional1 = QString(40, u'1');
    a.DescripcionAdicional2 = QString(40, u'2');
    a.DescripcionAdicional3 = QString(40, u'3');
    a.CodActividadAfip = 620100;
    a.Id_UltProveedor = 500;
    a.CodUltProveedor = QString(10, u'P');
    a.NomUltProveedor = QString(40, u'N');
    a.TipoPadre = 2;
    a.CodigoTablaGeneradora = QString(20, u'G');
    a.CuentaContable = QString(10, u'9');
    a.TipoCuentaContable = QLatin1Char('R');
    a.DescripcionCorta = QString(20, u'c');
    a.IdTasaIva = 5;
    // Set although the file does not store it, so that the tests can see byte 984 stay zero and
    // the flag come back false.
    a.PrecioVentaCambiado = true;
    a.Estado = 20;
    return a;
}

// Two articles count as equal when their encoded records are, so any difference in a stored field
// shows, ids included. Callers that expect new ids must zero them on both sides first.
void compararArticulos(const TRArticulo &a, const TRArticulo &b)
{
    // The file carries no CodigoCOT nor PrecioVentaCambiado: the rest must match.
    TRArticulo x = a, y = b;
    x.CodigoCOT = y.CodigoCOT = QString();
    x.PrecioVentaCambiado = y.PrecioVentaCambiado = false;
    EXPECT_EQ(CodificarRegistroArticulo(x), CodificarRegistroArticulo(y));
}

} // namespace

TEST(RegistroArticulo, EveryFieldAtItsOffsetAndEveryOtherByteZero)
{
    const TRArticulo a = articuloLleno();
    const QByteArray r = CodificarRegistroArticulo(a);
    ASSERT_EQ(r.size(), 1008);

    // First proves the table of fields against itself, then uses it: each byte may be claimed
    // once, and a byte left unclaimed must be zero in the record. An overlap stops the test, since
    // the list of unused bytes would then mean nothing.
    QVector<bool> usado(1008, false);
    for (const CampoFijo &c : camposDelRegistro())
        for (int i = 0; i < c.bytes; ++i) {
            ASSERT_FALSE(usado[c.offset + i]) << "overlap at " << c.offset + i;
            usado[c.offset + i] = true;
        }
    for (int i = 0; i < 1008; ++i)
        if (!usado[i]) {
            EXPECT_EQ(r.at(i), '\0') << "unused byte " << i;
        }
    EXPECT_EQ(r.at(984), '\0'); // PrecioVentaCambiado, always 0

    EXPECT_EQ(qFromLittleEndian<qint32>(r.constData()), 0x01020304);
    EXPECT_EQ(qFromLittleEndian<qint64>(r.constData() + 8), 20111111112001);
    EXPECT_EQ(quint8(r.at(16)), 3);
    // 21 bytes for a 20-character code: the length, 20, and then the characters. A full text
    // leaves no padding, so a field one byte off would pull in a neighbour.
    EXPECT_EQ(r.mid(17, 21), QByteArray(1, char(20)) + QByteArray(20, 'C'));
    EXPECT_EQ(r.mid(38, 21), QByteArray(1, char(20)) + QByteArray(20, 'E'));
    // A text of exactly 80 characters: length 80 at 59, 60 to 139 its Windows-1252 bytes.
    EXPECT_EQ(quint8(r.at(59)), 80);
    EXPECT_EQ(r.mid(60, 80), QByteArray(79, 'D') + QByteArray("\xF1"));
    EXPECT_EQ(quint8(r.at(140)), 5);
    EXPECT_EQ(qFromLittleEndian<qint32>(r.constData() + 144), 77);
    EXPECT_EQ(qFromLittleEndian<qint32>(r.constData() + 196), 4);
    EXPECT_EQ(r.mid(241, 11), QByteArray(1, char(10)) + QByteArray(10, 'L'));
    // Amounts are stored as doubles, one from each block: a price at 256, a cost at 432 and the
    // last surcharge at 584. EXPECT_DOUBLE_EQ allows for the last few bits of the conversion.
    EXPECT_DOUBLE_EQ(realEn(r, 256), 1234.56);
    EXPECT_DOUBLE_EQ(realEn(r, 432), 0.1);
    EXPECT_DOUBLE_EQ(realEn(r, 584), -7.25);
    // Dates: days since 1899-12-30.
    EXPECT_DOUBLE_EQ(realEn(r, 328), 46370.0); // 2026-12-14
    EXPECT_DOUBLE_EQ(realEn(r, 336), 1.0); // 1899-12-31
    EXPECT_DOUBLE_EQ(realEn(r, 376), 45306.0); // 2024-01-15
    EXPECT_EQ(quint8(r.at(368)), 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(r.constData() + 506), 2047);
    // Two letters and a flag side by side: RubroComision, RubroDescuento, and a true written as 1.
    EXPECT_EQ(r.mid(508, 3), QByteArray("AB\x01"));
    EXPECT_EQ(quint8(r.at(592)), 7);
    EXPECT_EQ(r.at(604), 'P');
    EXPECT_EQ(qFromLittleEndian<qint32>(r.constData() + 792), 620100);
    EXPECT_EQ(r.at(946), 'R');
    EXPECT_EQ(quint8(r.at(971)), 5);
    EXPECT_EQ(quint8(r.at(1003)), 20);

    const TRArticulo d = DecodificarRegistroArticulo(r);
    EXPECT_EQ(d.Descripcion, a.Descripcion);
    EXPECT_EQ(d.CostoUltimaCompra.toString(), QStringLiteral("1234.56")); // not 1234.5599999...
    EXPECT_EQ(d.Recargos[9].toString(), QStringLiteral("-7.25"));
    EXPECT_EQ(d.FechaUltimoCambio, CodificarFecha(1899, 12, 31));
    EXPECT_FALSE(d.PrecioVentaCambiado);
    // Encoding the decoded article must give the same bytes, so no stored field is lost or altered
    // by the decoder, including those not checked one by one above.
    EXPECT_EQ(CodificarRegistroArticulo(d), r);
}

// The full record with edge values: negative amounts, nine decimals, zero amounts, texts at
// their capacity, the widest numbers of each field; through the file and back, byte for byte.
TEST(RegistroArticulo, AFullRecordWithEdgeValuesRoundTripsByteForByte)
{
    TRArticulo a = articuloLleno();
    a.PrecioVentaCambiado = false; // never in the file
    a.CodigoCOT.clear();
    // The lowest value here and the highest in the other ids: a field read with the wrong width or
    // sign would not return them.
    a.IdArticulo = std::numeric_limits<qint32>::min();
    a.IdEntidad = std::numeric_limits<qint64>::max();
    a.IdArtBase = a.IdMarca = a.Color = a.CodActividadAfip = a.Id_UltProveedor
        = std::numeric_limits<qint32>::max();
    // 255 fills the byte. Read as a signed byte it would come back as -1.
    a.IdSucursal = a.TipoArticulo = a.IdUnidad = a.TipoPadre = a.IdTasaIva = a.Estado = 255;
    a.Rubro = 65535;
    // Nine decimals and 14 significant digits. A double keeps at least 15, so the value survives
    // the trip once it is rounded again.
    a.CostoUltimaCompra = TImporte::DesdeTexto(QStringLiteral("-12345.123456789"));
    a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("0.000000001"));
    a.PrecioVenta2 = TImporte();
    a.Recargos[9] = TImporte::DesdeTexto(QStringLiteral("-0.000000001"));
    // 14 digits, well below 2^53 (about 9.007e15), so the double holds this whole number exactly.
    a.Costos[8] = TImporte::DesdeTexto(QStringLiteral("99999999999999"));
    a.FechaAlta = CodificarFecha(9999, 12, 31);
    // Earlier than day zero of the file, so the stored day count is negative.
    a.FechaCambioPrecio = CodificarFecha(1, 1, 1);
    a.FechaStockInvent = 0;
    a.Divisa = QChar();
    const QByteArray r = CodificarRegistroArticulo(a);
    // Starts at a failure value, so Validos can only have been set by the decoder.
    TImportesArchivo importes = TImportesArchivo::NoEsNumero;
    const TRArticulo d = DecodificarRegistroArticulo(r, &importes);
    EXPECT_EQ(importes, TImportesArchivo::Validos);
    // Compares the articles themselves. Comparing only their encoded records would miss a field
    // that both the encoder and the decoder leave out.
    EXPECT_TRUE(d == a);
    EXPECT_EQ(CodificarRegistroArticulo(d), r);
}

TEST(RegistroArticulo, EmptyFieldsAndClampedLengths)
{
    // Empty one-letter fields, texts and dates write zeros and read back empty.
    TRArticulo a;
    a.Codigo = QStringLiteral("X1");
    const QByteArray r = CodificarRegistroArticulo(a);
    // Length 2, the two characters and 18 zeros make up the 21 bytes: the rest of a short text is
    // filled with zeros.
    EXPECT_EQ(r.mid(17, 21), QByteArray("\x02X1") + QByteArray(18, '\0'));
    for (int off : { 508, 509, 604, 946 })
        EXPECT_EQ(r.at(off), '\0') << off;
    EXPECT_EQ(r.mid(328, 8), QByteArray(8, '\0'));
    const TRArticulo d = DecodificarRegistroArticulo(r);
    EXPECT_TRUE(d.Divisa.isNull());
    EXPECT_TRUE(d.RubroComision.isNull());
    EXPECT_TRUE(EsFechaVacia(d.FechaAlta));
    EXPECT_EQ(d.Codigo, QStringLiteral("X1"));

    // Length bytes beyond their field never read into the next one.
    QByteArray z(1008, 'Z');
    z[17] = char(255); // Codigo holds 20
    z[59] = char(81); // Descripcion holds 80
    z[241] = char(200); // CodListaPrecios holds 10
    z[739] = char(41); // DescripcionAdicional3 holds 40
    const TRArticulo c = DecodificarRegistroArticulo(z);
    EXPECT_EQ(c.Codigo, QString(20, u'Z'));
    EXPECT_EQ(c.Descripcion, QString(80, u'Z'));
    EXPECT_EQ(c.CodListaPrecios, QString(10, u'Z'));
    EXPECT_EQ(c.DescripcionAdicional3, QString(40, u'Z'));
}

// Adds to the article fixture a temporary directory for each test, removed along with it, so the
// tests can reuse file names such as a.zpx without meeting each other's files.
class ArchivoArticulosTest : public ArticulosTest
{
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the rest would run on a fixture that is half set up.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
    }
    QString ruta(const char *nombre) const { return m_dir.filePath(QLatin1String(nombre)); }
    // Three articles of the current entity (the third based on the first) and one of the other.
    void articulosDePrueba()
    {
        // The id is kept because A3 has to name this article as its base. A1 also has no currency
        // letter and a VAT rate of its own, so that a NULL and a rate other than the default go
        // through the file.
        const qint64 base
            = articulo(QStringLiteral("A1"), QStringLiteral("Remera Ñandú"), [](TRArticulo &a) {
                  a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("1234.56"));
                  a.FechaAlta = CodificarFecha(2026, 3, 1);
                  a.Divisa = QChar();
                  a.IdTasaIva = 4;
                  a.PorcentajeAlicuotaIVA = TImporte::DesdeTexto(QStringLiteral("10.5"));
              });
        articulo(
            QStringLiteral("A2"), QStringLiteral("Pantalón"), [](TRArticulo &a) { a.Estado = 22; });
        articulo(QStringLiteral("A3"), QStringLiteral("Remera roja"), [base](TRArticulo &a) {
            a.IdArtBase = base;
            a.TipoArticulo = 1;
        });
        // Articles are created in the current entity, so it is switched for this one article and
        // switched back. Both calls are asserted because every later export and import depends on
        // the entity left selected.
        ASSERT_TRUE(PosicionarEntidad(kOtra));
        articulo(QStringLiteral("OTRO"), QStringLiteral("De la otra"));
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
    }
    QStringList filas(const QString &donde = QStringLiteral("1"))
    {
        // One text per article. CONCAT_WS skips NULLs, which would shift the columns unnoticed, so
        // the columns that can be NULL get a visible word. The id is left out and the order is by
        // code, because an import gives the articles new ids. The default condition, 1, takes the
        // articles of all entities.
        return columna(
            QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, Id_Sucursal, Codigo, Descripcion, "
                           "IFNULL(Divisa, 'NULL'), PrecioVenta1, Id_TasaIVA, "
                           "PorcentajeAlicuotaIVA, Estado, IFNULL(FechaAlta, '-')) "
                           "FROM Articulos WHERE %1 ORDER BY Codigo")
                .arg(donde));
    }

    QTemporaryDir m_dir;
};

TEST_F(ArchivoArticulosTest, ExportWritesTheEntitysArticlesAndImportGivesThemBackWithNewIds)
{
    ASSERT_NO_FATAL_FAILURE(articulosDePrueba());
    ASSERT_TRUE(ExportarArticulosArchivo(ruta("a.zpx")));
    const QByteArray a = leer(ruta("a.zpx"));
    ASSERT_EQ(a.size(), 3 * 1008); // not the other entity's
    const QStringList antes = filas(QStringLiteral("Id_Entidad = %1").arg(kEntidad));
    const QStringList otra = filas(QStringLiteral("Id_Entidad = %1").arg(kOtra));
    // The highest id over both entities, taken before the import, so that every imported article
    // can be required to lie above it.
    const qint64 maxAntes = cantidad("SELECT MAX(Id_Articulo) FROM Articulos");

    MsjGuion guion;
    guion.responderNo().responderSi(); // no single VAT rate; replace
    ASSERT_TRUE(ImportarArticulosArchivo(ruta("a.zpx")));
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Artículos importados con éxito."));
    EXPECT_EQ(filas(QStringLiteral("Id_Entidad = %1").arg(kEntidad)), antes);
    EXPECT_EQ(filas(QStringLiteral("Id_Entidad = %1").arg(kOtra)), otra);
    // New ids after the old ones: the counter is never reset.
    EXPECT_EQ(columna(QStringLiteral("SELECT Id_Articulo > %1 FROM Articulos WHERE Id_Entidad = %2")
                          .arg(maxAntes)
                          .arg(kEntidad)),
        QStringList({ "1", "1", "1" }));
    // The base id follows its article.
    EXPECT_EQ(cantidad("SELECT Id_ArtBase FROM Articulos WHERE Codigo = 'A3'"),
        cantidad("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'A1'"));
    // Exporting again writes the same records but for the ids.
    ASSERT_TRUE(ExportarArticulosArchivo(ruta("b.zpx")));
    const QByteArray b = leer(ruta("b.zpx"));
    ASSERT_EQ(b.size(), a.size());
    // Records are paired by position, so both exports must list the articles in the same order.
    // The ids are zeroed because the import renumbers them; the link from A3 to A1 was checked
    // separately above.
    for (int i = 0; i < 3; ++i) {
        TRArticulo x = DecodificarRegistroArticulo(a.mid(i * 1008, 1008));
        TRArticulo y = DecodificarRegistroArticulo(b.mid(i * 1008, 1008));
        x.IdArticulo = y.IdArticulo = 0;
        x.IdArtBase = y.IdArtBase = 0;
        compararArticulos(x, y);
    }
}

TEST_F(ArchivoArticulosTest, OneVatRateForAllAndTheImportersEntityAndBranch)
{
    ASSERT_NO_FATAL_FAILURE(articulosDePrueba());
    ASSERT_TRUE(ExportarArticulosArchivo(ruta("a.zpx")));
    // The importer is in branch 3 of the other entity, while the file was written from the first
    // one. The rows below must show the importer's values and not those in the records.
    exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Estado) VALUES "
         "(3, 30712345671002, '', 'Tercera', 20)");
    exec("INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES "
         "(6, 30712345671002, 'IVA 27%', 27, TRUE)");
    // A record from elsewhere with a 20-character code: the code column keeps its first 10.
    TRArticulo largo;
    largo.Codigo = largo.CodigoExtenso = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    largo.Descripcion = QStringLiteral("Largo");
    largo.Estado = 20;
    // The file is nothing but records one after another, with no header or count, so appending
    // 1008 bytes makes a valid file of four articles.
    ASSERT_NO_FATAL_FAILURE(
        escribir(ruta("a.zpx"), leer(ruta("a.zpx")) + CodificarRegistroArticulo(largo)));
    ASSERT_TRUE(PosicionarEntidad(kOtra));
    ASSERT_TRUE(PosicionarSucursal(3));
    int picker = 0;
    // Stands in for the VAT rate picker while this object lives. It gets the proposed id by
    // reference, replaces 5 with 6 and returns true to accept.
    platform::ScopedHook tasa(ServiciosExternosArticulos().SeleccionarTasaIVA, [&](quint8 &id) {
        ++picker;
        EXPECT_EQ(id, 5); // proposed
        id = 6;
        return true;
    });
    MsjGuion guion;
    // The first Yes asks for one rate for all articles, which is what opens the picker; the second
    // accepts the replacement.
    guion.responderSi().responderSi();
    ASSERT_TRUE(ImportarArticulosArchivo(ruta("a.zpx")));
    // Asked once for the whole file, not once for each of its four articles.
    EXPECT_EQ(picker, 1);
    // A1 left with rate 4 at 10.5 and arrives with rate 6 at 27, in the importer's entity and
    // branch, with its price, date and missing currency kept. The article OTRO that this entity
    // had is gone, since an import replaces what was there.
    EXPECT_EQ(filas(QStringLiteral("Id_Entidad = %1").arg(kOtra)),
        QStringList({ QStringLiteral(
                          "%1|3|A1|Remera Ñandú|NULL|1234.560000000|6|27.000000000|20|2026-03-01")
                          .arg(kOtra),
            QStringLiteral("%1|3|A2|Pantalón|P|0.000000000|6|27.000000000|22|-").arg(kOtra),
            QStringLiteral("%1|3|A3|Remera roja|P|0.000000000|6|27.000000000|20|-").arg(kOtra),
            QStringLiteral("%1|3|ABCDEFGHIJ|Largo|NULL|0.000000000|6|27.000000000|20|-")
                .arg(kOtra) }));
    EXPECT_EQ(texto("SELECT CodigoExtenso FROM Articulos WHERE Codigo = 'ABCDEFGHIJ'"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // The first entity keeps its own.
    EXPECT_EQ(
        cantidad(
            QStringLiteral("SELECT COUNT(*) FROM Articulos WHERE Id_Entidad = %1").arg(kEntidad)),
        3);
}

TEST_F(ArchivoArticulosTest, BadFilesAndReferencedArticlesAreRefusedChangingNothing)
{
    ASSERT_NO_FATAL_FAILURE(articulosDePrueba());
    ASSERT_TRUE(ExportarArticulosArchivo(ruta("a.zpx")));
    const QStringList antes = filas();
    const QByteArray bueno = leer(ruta("a.zpx"));
    // 3016 bytes: two whole records and 1000 bytes of the third, which are the numbers the message
    // has to give.
    ASSERT_NO_FATAL_FAILURE(escribir(ruta("corto.zpx"), bueno.left(2 * 1008 + 1000)));
    ASSERT_NO_FATAL_FAILURE(escribir(ruta("vacio.zpx"), QByteArray()));
    struct Caso
    {
        const char *archivo;
        QString mensaje;
    };
    const std::vector<Caso> casos {
        { "corto.zpx",
            QStringLiteral("Error en archivo de Articulos.\nEl registro 3 está incompleto (1000 de "
                           "1008 bytes).") },
        { "vacio.zpx",
            QStringLiteral("Error en archivo de Articulos.\nEl archivo no contiene Artículos.") },
    };
    for (const Caso &c : casos) {
        MsjGuion guion;
        // No answers are scripted and the error must be the only message, so these files are
        // refused before any question is asked.
        EXPECT_FALSE(ImportarArticulosArchivo(ruta(c.archivo))) << c.archivo;
        EXPECT_EQ(guion.textos(), QStringList({ c.mensaje })) << c.archivo;
        EXPECT_EQ(guion.terminaciones(), 0);
    }
    {
        // A file that cannot be created.
        MsjGuion guion;
        // The directory does not exist, so the file cannot be opened for writing. The message
        // shows the path in capitals, accented letter included.
        EXPECT_FALSE(ExportarArticulosArchivo(QStringLiteral("/no-existe/artículos.zpx")));
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral(
                "ERROR: imposible acceder al archivo /NO-EXISTE/ARTÍCULOS.ZPX") }));
    }
    {
        // Answering no to the replacement.
        MsjGuion guion;
        // The first No is to the single VAT rate and the second to replacing the articles; only
        // the second one calls the import off.
        guion.responderNo().responderNo();
        EXPECT_FALSE(ImportarArticulosArchivo(ruta("a.zpx")));
    }
    EXPECT_EQ(filas(), antes);

    // An article of the entity in a bill of materials, or in the stock journal.
    const qint64 a1 = cantidad("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'A1'");
    const qint64 otro = cantidad("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'OTRO'");
    // Each statement makes an article of the other entity depend on A1, which the import would
    // have to replace. The pair holds the SQL and the table and column the refusal must name. The
    // link from A3 to A1 inside the entity is no obstacle, as both are replaced together.
    const std::vector<std::pair<QString, QString>> usos {
        { QStringLiteral(
              "INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) "
              "VALUES (%1, %2, %3, 1)")
                .arg(kOtra)
                .arg(otro)
                .arg(a1),
            QStringLiteral("Articulos_Insumos.Id_ArtInsumo") },
        { QStringLiteral("UPDATE Articulos SET Id_ArtBase = %1 WHERE Id_Articulo = %2")
                .arg(a1)
                .arg(otro),
            QStringLiteral("Articulos.Id_ArtBase") },
    };
    for (const auto &[sql, tabla] : usos) {
        exec(sql);
        MsjGuion guion;
        EXPECT_FALSE(ImportarArticulosArchivo(ruta("a.zpx")));
        // A single message: the use is found before the questions about the rate and the
        // replacement.
        ASSERT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(
            guion.textos().at(0).startsWith(QStringLiteral("No se pueden importar Artículos")));
        // Case is ignored because the way a MySQL server reports table names depends on its
        // platform and settings.
        EXPECT_TRUE(guion.textos().at(0).contains(tabla, Qt::CaseInsensitive))
            << t(guion.textos().at(0));
        EXPECT_EQ(filas(), antes);
    }
    // The uses pile up over the loop, so both are listed by now, as table.column and in
    // alphabetical order.
    EXPECT_EQ(TablasQueUsanArticulosEntidad().join(u',').toLower(),
        QStringLiteral("articulos.id_artbase,articulos_insumos.id_artinsumo"));
}

// Each bad shape of a file: the message names the record and says why in Spanish, and the
// articles stay as they were.
TEST_F(ArchivoArticulosTest, BadRecordsAreNamedAndChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(articulosDePrueba());
    ASSERT_TRUE(ExportarArticulosArchivo(ruta("a.zpx")));
    const QByteArray bueno = leer(ruta("a.zpx"));
    const QStringList antes = filas();
    // The first sale price of record n (1-based).
    const auto conPrecio = [&bueno](int n, double v) {
        // Works on a copy, so each case has one damaged price and the good records stay as they
        // were for the next.
        QByteArray d = bueno;
        // Record n starts at (n - 1) * 1008 and its PrecioVenta1 is 264 bytes in, so for record 2
        // the price is at 1272. Taking the bits as an integer writes NaN and infinity as they are,
        // in the byte order of the file.
        qToLittleEndian(std::bit_cast<quint64>(v), d.data() + (n - 1) * 1008 + 264);
        return d;
    };
    struct Caso
    {
        const char *nombre;
        QByteArray datos;
        QString mensaje;
    };
    // Every case damages a different record, so a message that always named the first one would
    // fail. The extra byte makes 3025, read as a fourth record with 1 of its 1008 bytes. 1e300 is
    // a proper number, only too large, hence its different message.
    const Caso casos[] = {
        { "un byte de más", bueno + QByteArray(1, 'x'),
            QStringLiteral("El registro 4 está incompleto (1 de 1008 bytes).") },
        { "precio NaN", conPrecio(2, std::numeric_limits<double>::quiet_NaN()),
            QStringLiteral("El registro 2 (código A2) tiene un importe que no es un número.") },
        { "precio infinito", conPrecio(1, std::numeric_limits<double>::infinity()),
            QStringLiteral("El registro 1 (código A1) tiene un importe que no es un número.") },
        { "precio fuera de rango", conPrecio(3, 1e300),
            QStringLiteral("El registro 3 (código A3) tiene un importe o un número fuera de "
                           "rango.") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(escribir(ruta("malo.zpx"), c.datos));
        MsjGuion guion;
        guion.responderNo().responderSi(); // no single VAT rate; replace
        EXPECT_FALSE(ImportarArticulosArchivo(ruta("malo.zpx")));
        // Only the last message is compared, since some cases may put the questions first while
        // others fail before them.
        EXPECT_EQ(
            guion.textos().last(), QStringLiteral("Error en archivo de Articulos.\n") + c.mensaje)
            << t(guion.textos().join(u'|'));
        EXPECT_EQ(guion.terminaciones(), 0);
        EXPECT_EQ(filas(), antes);
    }
}

// Another workstation saving a voucher line of an article while the import runs: the import
// waits for its unit, sees the line and refuses; no line is ever left pointing at a replaced
// article.
TEST_F(ArchivoArticulosTest, AVoucherLineSavedMeanwhileIsNeverOrphaned)
{
    ASSERT_NO_FATAL_FAILURE(articulosDePrueba());
    ASSERT_TRUE(ExportarArticulosArchivo(ruta("a.zpx")));
    const QStringList antes = filas();
    const qint64 a1 = cantidad("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'A1'");
    // Tells the main thread that the voucher line is written but not committed, with the text of
    // the error or an empty string. Without it the import could start before the other transaction
    // holds anything.
    std::promise<QString> abierto;
    std::atomic<bool> confirmado { false };
    std::thread otro([&] {
        // Qt lets a database connection be used only in the thread that made it, so this thread
        // opens its own, under its own name, and also removes it.
        const QString nombre = QStringLiteral("otro_puesto_venta");
        {
            // The inner block destroys the query and the connection object before removeDatabase,
            // which must not be called while either is still in use.
            QSqlDatabase c = testsupport::openServerConnection(nombre, databaseName());
            QSqlQuery q(c);
            QString error;
            for (const QString &sql : { QStringLiteral("START TRANSACTION"),
                     QStringLiteral(
                         "INSERT INTO VENTAS (Id_Entidad, Fecha, TipoComprobante, Id_Articulo, "
                         "CodigoArticulo, Estado) VALUES (%1, CURDATE(), 1, %2, 'A1', 20)")
                         .arg(kEntidad)
                         .arg(a1) })
                if (error.isEmpty() && !q.exec(sql))
                    error = q.lastError().text();
            abierto.set_value(error);
            // The voucher's unit stays open a while, as a save does between its statements.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            confirmado = q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(nombre);
    });
    const QString error = abierto.get_future().get();
    // Starts as true, so the expectation below holds only if the import really ran and refused.
    bool importado = true;
    {
        MsjGuion guion;
        guion.responderNo().responderSi();
        if (error.isEmpty())
            importado = ImportarArticulosArchivo(ruta("a.zpx"));
        // The join has to come before any ASSERT: leaving the function with the thread still
        // joinable would end the whole test program. It also makes confirmado final before it is
        // read.
        otro.join();
        ASSERT_TRUE(error.isEmpty()) << t(error);
        EXPECT_TRUE(confirmado);
        EXPECT_FALSE(importado);
        ASSERT_FALSE(guion.textos().isEmpty());
        EXPECT_TRUE(guion.ultimo().texto.contains(
            QStringLiteral("VENTAS.Id_Articulo"), Qt::CaseInsensitive))
            << t(guion.ultimo().texto);
    }
    // Counts voucher lines whose article no longer exists. The import would leave one if it had
    // replaced A1 after checking for uses but before the other commit.
    EXPECT_EQ(
        cantidad(
            "SELECT COUNT(*) FROM VENTAS V LEFT JOIN Articulos A ON A.Id_Articulo = V.Id_Articulo "
            "WHERE A.Id_Articulo IS NULL"),
        0);
    EXPECT_EQ(filas(), antes);
}

namespace {

// A second company database for a test that moves articles between two installations.
class OtraBase : public testsupport::CompanyDatabaseTest
{
public:
    // Google Test calls SetUp and TearDown only on the tests it runs itself. This object is
    // created inside another test, so its constructor and destructor call them, and the second
    // database lasts exactly as long as the variable.
    OtraBase() { SetUp(); }
    ~OtraBase() override { TearDown(); }
    using CompanyDatabaseTest::databaseName;
    using CompanyDatabaseTest::exec;
    // Required because TestBody is pure virtual in the Google Test base class; without it no
    // object of this class could be created.
    void TestBody() override { }
};

} // namespace

TEST_F(ArchivoArticulosTest, MenuCommandsMoveTheCatalogueToAnotherCompanyDatabase)
{
    ASSERT_NO_FATAL_FAILURE(articulosDePrueba());
    const QStringList antes = filas(QStringLiteral("Id_Entidad = %1").arg(kEntidad));
    {
        MsjGuion guion;
        // Gives the file dialog its answer, the path. The dialog counts as a request, so its title
        // can be checked as the first one.
        guion.elegirArchivo(ruta("catalogo.zpx"));
        ExportarArticulos();
        EXPECT_EQ(guion.pedidos().at(0).titulo, QStringLiteral("Guardar exportación de Artículos"));
    }
    ASSERT_EQ(leer(ruta("catalogo.zpx")).size(), 3 * 1008);

    OtraBase otra;
    // A constructor has no way to return a failure, so the test asks here whether setting up the
    // second database went wrong.
    ASSERT_FALSE(otra.HasFatalFailure());
    // The new database needs the entity and branch of the file before they can be selected below.
    otra.exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) VALUES "
              "(20111111112001, '20111111112', 'Uno SA', 20)");
    otra.exec(
        "INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, Estado) VALUES "
        "(1, 20111111112001, '', 'Central', 20)");
    // The program holds one connection at a time. The article module is released before the
    // general one and created after it, and the entity and branch are chosen again once the new
    // connection is up.
    LiberarDtModArticulos();
    LiberarDtMod();
    ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(otra.databaseName()));
    CrearDtModArticulos();
    ASSERT_TRUE(PosicionarEntidad(kEntidad));
    ASSERT_TRUE(PosicionarSucursal(1));
    {
        MsjGuion guion;
        guion.elegirArchivo(ruta("catalogo.zpx")).responderNo().responderSi();
        ImportarArticulos();
        EXPECT_EQ(guion.pedidos().at(0).titulo, QStringLiteral("Abrir exportación de Artículos"));
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Artículos importados con éxito."));
    }
    // Reads through the program's connection, which now points to the second database. The columns
    // and their order are those of filas, so the rows can be compared as text with the ones taken
    // from the first. No entity filter is needed, as only the imported articles are there.
    const QStringList importadas = columnaDtMod(
        QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, Id_Sucursal, Codigo, Descripcion, "
                       "IFNULL(Divisa, 'NULL'), PrecioVenta1, Id_TasaIVA, PorcentajeAlicuotaIVA, "
                       "Estado, IFNULL(FechaAlta, '-')) FROM Articulos ORDER BY Codigo"));
    EXPECT_EQ(importadas, antes);
    // Goes back to the fixture's own database in the same order, before otra goes out of scope and
    // its TearDown runs, so that the program is no longer connected to it by then.
    LiberarDtModArticulos();
    LiberarDtMod();
    ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));
    CrearDtModArticulos();
}
