// Layout files: the record in its three versions, loading, conversion in place, the forms.ini
// look-ups and the resolution of letter and tax-agency layouts.

#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "printing/descripcionformulario.h"
#include "printing/kzforms.h"
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/puesto_prueba.h"
#include "tests/support/msjguion.h"

#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using archivos::escribir;
using archivos::leer;

// The tests append the full path to these prefixes, so both the wording and the trailing space
// must match what the loader shows.
const QString kAcceso = QStringLiteral("ERROR: Imposible acceder al Formulario de Impresión ");
const QString kCorrupto = QStringLiteral("ERROR Archivo corrupto: Imposible acceder al archivo ");

// A layout using every kind of entry, with values in the bytes that only conversions keep.
std::unique_ptr<TRFormularioFrm> completo(const QByteArray &version)
{
    // Entries are set at both ends of the tables, such as fields 0 and 511 or shapes 0 and 254, so
    // an offset that drifts along a table shows up at its far end.
    auto f = formularios::nuevo(25);
    f->Version = version;
    f->PaperSize = 1;
    f->PageWidth = 816;
    f->PageHeight = 1056;
    f->Orientation = 1;
    f->LargoDescripcion = 60; // not in a V1 file
    f->SinLimiteRenglones = 1;
    f->Campos[0] = formularios::campo(QStringLiteral("NombreEmisor"), 10, 20, 18, "Arial", 12);
    f->Campos[0].Reservado221 = 7;
    f->Campos[0].FontStyle = 3;
    f->Campos[0].FontCharset = 238;
    f->Campos[0].FontColor = 0x00123456;
    // The text is 100 characters long, the most a field's text can hold, and the negative position
    // has to come back with its sign.
    f->Campos[511] = formularios::campo(QString(100, QLatin1Char('x')), -5, 700, 12, "Courier New");
    f->Figuras[0] = formularios::figura(QStringLiteral("Marco"), 1, 2, 300, 400);
    f->Figuras[0].PenWidth = 3;
    f->Figuras[0].Reservado124 = 9;
    f->Figuras[0].FillColor = 0x00ABCDEF; // not in V1 or V2 files
    f->Figuras[254] = formularios::figura(QStringLiteral("Ultima"), 5, 6, 7, 8);
    f->Imagenes[3].Nombre = "Logo";
    f->Imagenes[3].Top = 11;
    f->Imagenes[3].Left = 12;
    f->Imagenes[3].Height = 13;
    f->Imagenes[3].Width = 14;
    f->CodBarras[254] = formularios::campo(QStringLiteral("CodBarrasAFIP"), 1000, 40, 40);
    f->CodBarras[254].Reservado221 = 4;
    f->CodBarras[254].FontStyle = 0x81;
    f->CodBarras[254].FontCharset = 2;
    f->CodBarras[254].Reservado234 = 0xBEEF;
    return f;
}

// Each test works on files in a folder of its own fixture, which SetUp creates before anything is
// saved. The message recorder lives as long as the test, so messages pile up until a test calls
// limpiar().
class Formularios : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(puesto.carpeta()); }
    PuestoFormularios puesto;
    MsjGuion msj;
};

TEST_F(Formularios, RecordSizesAndTags)
{
    const auto f = completo("V21");
    // The sizes differ by what each version lacks. V21 to V2 is 1020 bytes, the four-byte fill
    // colour of 255 shapes; V2 to V1 is 60182, the two bytes 18 and 19 plus a block of 60180.
    EXPECT_EQ(EscribirRegistroFrm(*f, TVersionFrm::V1).size(), 244270);
    EXPECT_EQ(EscribirRegistroFrm(*f, TVersionFrm::V2).size(), 304452);
    const QByteArray b = EscribirRegistroFrm(*f, TVersionFrm::V21);
    ASSERT_EQ(b.size(), 305472);
    // spot checks of the byte layout
    EXPECT_EQ(b.left(4), QByteArray("\x03V21", 4));
    EXPECT_EQ(b.at(11), 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 12), 816);
    EXPECT_EQ(b.at(18), 60);
    // Texts are stored with a length byte first: 0x0C is 12, the letters of NombreEmisor. In such
    // literals the letter after the escape must not be a hexadecimal digit, or the compiler would
    // take it into the number.
    EXPECT_EQ(b.mid(20, 13), QByteArray("\x0CNombreEmisor"));
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 20 + 228), 0x00123456);
    // Shapes start at 120852, which is 20 bytes of header plus 512 fields of 236 bytes. A shape
    // takes 132 bytes, and its fill colour is the last four.
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 120852 + 128), 0x00ABCDEF);
    // Pictures start after 255 shapes of 132 bytes: 120852 + 33660 = 154512. Each takes 120 bytes,
    // so the fourth one is at 154872.
    EXPECT_EQ(b.mid(154512 + 3 * 120, 5), QByteArray("\x04Logo"));
    // Bar codes use the 236-byte field entry and start at 185112, after 255 pictures. Entry 254 is
    // the last, and the two bytes at 234 close it.
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 185112 + 254 * 236 + 234), 0xBEEF);
    // After the bar codes, 185112 + 255 * 236 = 245292, comes a block of the same size, 60180
    // bytes, that is written as zeros and completes the 305472.
    EXPECT_EQ(b.mid(245292), QByteArray(60180, '\0'));

    TRFormularioFrm leido;
    ASSERT_TRUE(LeerRegistroFrm(b, TVersionFrm::V21, leido));
    EXPECT_TRUE(leido == *f);
    // One byte less than the full record is enough to be refused.
    EXPECT_FALSE(LeerRegistroFrm(b.left(305471), TVersionFrm::V21, leido));
}

TEST_F(Formularios, VersionOneAndTwoConvertByteExactAndOnlyOnce)
{
    const auto v1 = completo("V1");
    const QString path = puesto.archivo(QStringLiteral("factura.frm"));
    formularios::guardar(path, *v1, TVersionFrm::V1);

    // V1 -> V2: bytes 18 and 19 become 120 and 0; every entry keeps its place.
    auto esperado = completo("V2");
    // The V1 file has no room for the 60 and the 1 that completo() sets, so the conversion has to
    // supply these two values itself.
    esperado->LargoDescripcion = 120;
    esperado->SinLimiteRenglones = 0;
    EXPECT_TRUE(ConvertirFrmV1aV2(path));
    EXPECT_EQ(leer(path), EscribirRegistroFrm(*esperado, TVersionFrm::V2));

    // V2 -> V21: every shape is filled white.
    esperado->Version = "V21";
    // The whole table is filled, unused entries included, because the comparison below is byte by
    // byte.
    for (TRFiguraFrm &s : esperado->Figuras)
        s.FillColor = 0x00FFFFFF;
    EXPECT_TRUE(ConvertirFrmV2aV21(path));
    const QByteArray v21 = leer(path);
    EXPECT_EQ(v21, EscribirRegistroFrm(*esperado, TVersionFrm::V21));

    // A second conversion changes nothing.
    EXPECT_FALSE(ConvertirFrmV1aV2(path));
    EXPECT_FALSE(ConvertirFrmV2aV21(path));
    EXPECT_EQ(leer(path), v21);
    EXPECT_TRUE(msj.pedidos().empty());

    ASSERT_TRUE(CargarFormularioFrm(path));
    EXPECT_TRUE(FormularioFrm == *esperado);

    // A V2 file keeps its own bytes 18 and 19.
    auto v2 = completo("V2");
    // Here the 60 and the 1 are really in the file, so the step to V21 must carry them over and
    // not put 120 and 0 in their place.
    formularios::guardar(path, *v2, TVersionFrm::V2);
    EXPECT_TRUE(ConvertirFrmV2aV21(path));
    ASSERT_TRUE(CargarFormularioFrm(path));
    EXPECT_EQ(FormularioFrm.LargoDescripcion, 60);
    EXPECT_EQ(FormularioFrm.SinLimiteRenglones, 1);
}

TEST_F(Formularios, LoadFailuresAreToldAndLeaveTheLayoutEmpty)
{
    const QString v21 = puesto.archivo(QStringLiteral("bueno.frm"));
    formularios::guardar(v21, *completo("V21"));
    const QString v1 = puesto.archivo(QStringLiteral("viejo.frm"));
    formularios::guardar(v1, *completo("V1"), TVersionFrm::V1);
    const QString otra = puesto.archivo(QStringLiteral("otra.frm"));
    formularios::guardar(otra, *completo("V9"));
    const QString falta = puesto.archivo(QStringLiteral("falta.frm"));

    struct Caso
    {
        QString path;
        QString mensaje;
    };
    // The order matters: the first load of the V1 file fails but leaves it converted on disk, so
    // the second load of the same path meets a V2 file.
    const Caso casos[] = {
        { falta, kAcceso + falta }, { puesto.carpeta(), kAcceso + puesto.carpeta() },
        { otra, kCorrupto + otra }, // full size, but not a V21 layout
        { v1, kCorrupto + v1 }, // short: converted to V2 on the way out
        { v1, kCorrupto + v1 }, // a V2 file is short too, and stays V2
    };
    for (const Caso &c : casos) {
        // A good layout is loaded before each case; otherwise the check for an empty layout would
        // also pass if a failed load left the previous one in place.
        ASSERT_TRUE(CargarFormularioFrm(v21));
        msj.limpiar();
        EXPECT_FALSE(CargarFormularioFrm(c.path)) << c.path.toStdString();
        EXPECT_EQ(msj.textos(), QStringList { c.mensaje });
        EXPECT_TRUE(FormularioFrm == TRFormularioFrm());
    }
    EXPECT_EQ(LeerVersionFrm(leer(v1)), "V2");
    EXPECT_EQ(leer(v1).size(), 304452);
    EXPECT_EQ(LeerVersionFrm(leer(otra)), "V9");

    // The whole installation: the V2 file becomes V21 and then loads.
    EXPECT_EQ(ConvertirFormulariosCarpeta(puesto.carpeta()), 1);
    msj.limpiar();
    EXPECT_TRUE(CargarFormularioFrm(v1));
    EXPECT_EQ(ConvertirFormulariosCarpeta(puesto.carpeta()), 0);
}

TEST_F(Formularios, ABatchDecodesEachLayoutOnce)
{
    const QString ruta = puesto.archivo(QStringLiteral("bueno.frm"));
    const auto f = completo("V21");
    f->RenglonesPorHoja = 20;
    formularios::guardar(ruta, *f);
    const QString falta = puesto.archivo(QStringLiteral("falta.frm"));
    {
        // The batch lasts as long as this object, so the closing brace of the block is what makes
        // the next load go back to the disk.
        TMemoConsultas lote;
        ASSERT_TRUE(CargarFormularioFrm(ruta));
        // A copy is needed because FormularioFrm is shared and the loads that follow overwrite it.
        const TRFormularioFrm leido = FormularioFrm;
        EXPECT_EQ(leido.RenglonesPorHoja, 20);
        // Changed during the batch: the batch keeps the layout it read.
        f->RenglonesPorHoja = 30;
        formularios::guardar(ruta, *f);
        EXPECT_FALSE(CargarFormularioFrm(falta));
        ASSERT_TRUE(CargarFormularioFrm(ruta));
        EXPECT_TRUE(FormularioFrm == leido);
        // A file that failed is read again: once there, it loads.
        formularios::guardar(falta, *f);
        ASSERT_TRUE(CargarFormularioFrm(falta));
        EXPECT_EQ(FormularioFrm.RenglonesPorHoja, 30);
        // The one failed load is the only one that speaks; loads answered from the batch and the
        // later successful one add no message.
        EXPECT_EQ(msj.textos(), QStringList { kAcceso + falta });
    }
    // After the batch, the file as it is.
    ASSERT_TRUE(CargarFormularioFrm(ruta));
    EXPECT_EQ(FormularioFrm.RenglonesPorHoja, 30);
}

TEST_F(Formularios, LengthBytesNeverReadPastTheirField)
{
    QByteArray b = EscribirRegistroFrm(*completo("V21"), TVersionFrm::V21);
    // Each length byte claims more than the 100 characters its text has room for, so the reader
    // must cut at 100 and not run into the bytes that follow. The font name's length is at 120
    // within the entry.
    b[20] = char(250); // text of the first field
    b[20 + 120] = char(255); // its font name
    b[120852] = char(200); // name of the first shape
    const QString path = puesto.archivo(QStringLiteral("largo.frm"));
    escribir(path, b);
    ASSERT_TRUE(CargarFormularioFrm(path));
    EXPECT_EQ(FormularioFrm.Campos[0].Texto.size(), 100);
    EXPECT_EQ(FormularioFrm.Campos[0].FontName.size(), 100);
    EXPECT_EQ(FormularioFrm.Figuras[0].Nombre.size(), 100);
    EXPECT_TRUE(FormularioFrm.Campos[0].Texto.startsWith("NombreEmisor"));

    b[0] = char(11); // version tag longer than its room: not a V21 layout
    escribir(path, b);
    EXPECT_FALSE(CargarFormularioFrm(path));
    EXPECT_EQ(msj.ultimo().texto, kCorrupto + path);
}

TEST_F(Formularios, FileNamesMatchWithoutRegardToCase)
{
    formularios::guardar(puesto.archivo(QStringLiteral("Factura_A.FRM")), *completo("V21"));
    EXPECT_TRUE(CargarFormularioFrm(puesto.archivo(QStringLiteral("factura_a.frm"))));
    EXPECT_TRUE(msj.pedidos().empty());
}

TEST_F(Formularios, QuestionsOnTheLoadedLayout)
{
    auto f = formularios::nuevo();
    // The number at the end does not matter for the note question: NotaComprobante3 is enough for
    // a yes.
    f->Campos[3] = formularios::campo(QStringLiteral("NotaComprobante3"), 1, 1);
    f->Campos[4] = formularios::campo(QStringLiteral("Total"), 1, 1);
    f->CodBarras[0] = formularios::campo(QStringLiteral("FechaVtoComprobante"), 1, 1);
    const QString path = puesto.archivo(QStringLiteral("f.frm"));
    formularios::guardar(path, *f);
    ASSERT_TRUE(CargarFormularioFrm(path));
    EXPECT_TRUE(FormularioUsaVariable(QStringLiteral("Total")));
    EXPECT_FALSE(FormularioUsaVariable(QStringLiteral("total"))); // exact
    EXPECT_TRUE(FormularioUsaNotaComprobante());
    EXPECT_FALSE(FormularioUsaFechaVto()); // bar codes are not searched
}

TEST_F(Formularios, FormsIniLookUps)
{
    escribir(puesto.archivo(QStringLiteral("forms.ini")),
        "[Formularios]\r\nFrm0=Hoja A4\r\n"
        "[Frm0]\r\nFactura-A=FE_Factura_A\r\nFactura-B=../../etc/passwd\r\n"
        "Factura-C=sub/factura\r\nRecibo= \r\n"
        "[Cartas]\r\nCar1=Carta_Cobranza\r\n"
        "[AFIPForms]\r\nAFIPCHKCAE=ChkCae\r\n");
    // The look-ups below take no path for the file; they read the one named in this global, so it
    // must be set first.
    NomArchFormsINI = puesto.archivo(QStringLiteral("forms.ini"));
    struct Caso
    {
        QString clave;
        QString archivo;
    };
    const Caso casos[] = {
        { "Factura-A", "fe_factura_a.frm" }, // lower case, extension appended
        { "factura-a", "fe_factura_a.frm" }, // keys without regard to case
        { "Factura-B", "" }, // not a bare file name
        { "Factura-C", "" }, { "Recibo", "" }, { "Remito", "" }, // absent
    };
    for (const Caso &c : casos) {
        // Starting from a value that is not empty proves that a failed look-up clears the result
        // and does not just leave it alone.
        QString archivo = "x";
        GetFormINI(0, c.clave, archivo);
        EXPECT_EQ(archivo, c.archivo) << c.clave.toStdString();
    }
    QString archivo;
    GetFormCarta(1, archivo);
    EXPECT_EQ(archivo, "carta_cobranza.frm");
    GetFormEtiqueta(1, archivo);
    EXPECT_EQ(archivo, "");
    GetFormAFIP(QStringLiteral("AFIPCHKCAE"), archivo);
    EXPECT_EQ(archivo, "chkcae.frm");

    QString nombre;
    EXPECT_EQ(GetFormularioNumerado(puesto.carpeta(), nombre, 0), 0);
    EXPECT_EQ(nombre, "Hoja A4");
    // The number comes back even when the file has no such entry; only the emptied name tells that
    // layout 7 is absent.
    EXPECT_EQ(GetFormularioNumerado(puesto.carpeta(), nombre, 7), 7);
    EXPECT_EQ(nombre, "");
}

TEST_F(Formularios, LetterAndTaxAgencyLayoutsResolveInTheDefaultFolder)
{
    escribir(puesto.archivo(QStringLiteral("forms.ini")),
        "[Cartas]\r\nCar2=Carta\r\n[AFIPForms]\r\nAFIPForm799s=F799\r\n");
    formularios::guardar(puesto.archivo(QStringLiteral("carta.frm")), *completo("V21"));
    // The look-up gives the name in lower case, f799.frm, so loading this file also depends on
    // names matching without regard to case.
    formularios::guardar(puesto.archivo(QStringLiteral("F799.frm")), *completo("V21"));
    const QString carpeta = puesto.carpeta() + QLatin1Char('/');

    EXPECT_TRUE(AbrirFormularioCarta(2));
    EXPECT_TRUE(FormularioCargado);
    EXPECT_EQ(ArchivoFormulario, carpeta + "carta.frm");
    // Opening the letter also points the global at the forms.ini of the default folder; this test
    // never sets it.
    EXPECT_EQ(NomArchFormsINI, carpeta + "forms.ini");
    EXPECT_TRUE(AbrirFormularioAFIP(780));
    EXPECT_TRUE(msj.pedidos().empty());

    // A missing key, and an unknown form code, try the folder itself.
    for (bool ok : { AbrirFormularioEtiqueta(1), AbrirFormularioAFIP(123) }) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(FormularioCargado);
        // With no file name found, the path is the folder plus nothing, so the message ends in the
        // slash.
        EXPECT_EQ(msj.ultimo().texto, kAcceso + carpeta);
    }
}

// A figure or a picture needs its whole box and room in its table; the line that fails is named.
TEST(DescripcionFormulario, CajasIncompletasOSinLugarSeRechazan)
{
    // Gives the error text, or an empty string when the description is accepted, so one comparison
    // covers both outcomes.
    const auto leer = [](const QString &texto) {
        auto f = std::make_unique<TRFormularioFrm>();
        QString error;
        return LeerDescripcionFormulario(texto, {}, *f, &error) ? QString() : error;
    };
    const struct
    {
        const char *Elemento;
        int Cantidad;
        const char *Demasiadas;
    } tipos[] = { { "figura", CantidadFigurasFrm, "demasiadas figuras" },
        { "imagen", CantidadImagenesFrm, "demasiadas imágenes" } };
    for (const auto &t : tipos) {
        const QString tipo = QString::fromLatin1(t.Elemento);
        SCOPED_TRACE(t.Elemento);
        EXPECT_EQ(leer(tipo + QStringLiteral(" top=1 left=2 alto=3")),
            QStringLiteral("línea 1: falta ancho"));
        EXPECT_EQ(
            leer(QStringLiteral("# caja\n") + tipo + QStringLiteral(" left=2 alto=3 ancho=4")),
            QStringLiteral("línea 2: falta top"));
        const QString caja = tipo + QStringLiteral(" top=1 left=2 alto=3 ancho=4\n");
        // A table filled exactly to its limit is accepted; the first box beyond it fails, and with
        // one box per line its line number is the limit plus one.
        EXPECT_EQ(leer(caja.repeated(t.Cantidad)), QString());
        EXPECT_EQ(leer(caja.repeated(t.Cantidad + 1)),
            QStringLiteral("línea %1: %2")
                .arg(t.Cantidad + 1)
                .arg(QString::fromUtf8(t.Demasiadas)));
    }
}

} // namespace
