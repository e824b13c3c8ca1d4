// The paper of a financed project: the letters to the holder (with and without
// the installation place) and to each guarantor, letter 4's concept from the
// kept instalments with their interest, and the report of the customers whose
// last instalment falls in a period, all read back from their PDFs.

#include "tests/printing/formularios_prueba.h"
#include "tests/printing/impresion_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include "accounts/financiacion/financiacion.h"
#include "operations/proyectos/cartasproyecto.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/proyectos.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"

namespace impresion {
namespace {

using platform::ScopedHook;

// Layout with just the fields that the tests read back. Customer and seller both print a name,
// which is why the holder's name is expected twice on its own copies.
const char *const kCarta = R"(
pagina papel=9 ancho=794 alto=1123 orientacion=vertical renglones=1 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=11 color=000000
texto top=100 left=60 alto=18 negrita "CodYNomCliente"
texto top=120 left=60 alto=18 "DireccionCliente"
texto top=160 left=60 alto=18 "ConceptoComprobante"
texto top=180 left=60 alto=18 "TotalComprobante"
texto top=220 left=60 alto=18 "NombreVendedor"
)";

// Letters and reports are really printed here, but into PDF files whose text is read back. Company
// 77 is the holder, 78 and 79 are the guarantors, and all three have different addresses, so a
// copy can be recognised by its name and address.
class CartasProyectoTest : public ImpresionTest
{
protected:
    void sembrar() override
    {
        ImpresionTest::sembrar();
        exec("UPDATE Empresas SET Direccion = 'Belgrano 55' WHERE Id_Empresa = 77");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, "
             "Direccion) VALUES "
             "(78, 5, 'G78', 'Garante Uno', 'Mitre 1'), (79, 5, 'G79', 'Garante "
             "Dos', 'Mitre 2')");
        // Delivery place 4 belongs to the holder. A letter that names the place shows this address
        // instead of 'Belgrano 55'.
        exec("INSERT INTO Empresas_LugaresEntrega (Id_EmpLugEntrega, Id_Empresa, "
             "Direccion, "
             "Localidad, Provincia, Estado) VALUES (4, 77, 'Ruta 9 km 290', "
             "'Perez', 'Santa Fe', "
             "20)");
        exec("INSERT INTO DatosFinanciacion (Id_Entidad, DiaVencimiento, Metodo, "
             "Aplicacion, "
             "PorcInteresGral) VALUES (5, 10, 'Sobre Capital', 'Diaria', 1)");
    }
    void SetUp() override
    {
        ImpresionTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked before the files are written.
        if (HasFatalFailure())
            return;
        // Letters 1 and 4, the two numbers used by the tests, share the form carta, which is saved
        // from kCarta just below.
        archivos::escribir(puesto.archivo("forms.ini"), "[Cartas]\r\nCar1=carta\r\nCar4=carta\r\n");
        GuardarLayoutDescrito(puesto.archivo("carta.frm"), kCarta);
    }
    // Every print goes to a PDF of its own; the texts read back.
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar()
    {
        // The hook calls the global print function, with the leading ::, and swaps the third
        // argument for a PDF path. Files are numbered from the size of textos, so after a clear()
        // the names start at carta_1.pdf again; this does no harm because each text was read as
        // soon as it was printed.
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [this](const QString &t, const QString &f, const QString &, bool, bool multi,
                bool fuentes, quint8, quint8 impresora) {
                const QString pdf
                    = puesto.dir.filePath(QStringLiteral("carta_%1.pdf").arg(textos.size() + 1));
                const bool ok
                    = ::ImprimirFormulario(t, f, pdf, false, multi, fuentes, 0, impresora);
                textos << TextoPdf(pdf);
                return ok;
            } };
    }
    void cuota(qint32 id, const char *fecha, const char *vence, const char *saldo)
    {
        // The id doubles as the voucher number, and total and balance get the same amount, so the
        // instalment is wholly unpaid. The customer is fixed to 77; a test that needs another one
        // updates the row afterwards.
        exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, "
                            "Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante, Fecha, "
                            "Vence, "
                            "Id_Empresa, CodigoEmpresa, NombreEmpresa, Total, Saldo, Divisa, "
                            "CotizacionDivisa, Estado) VALUES (%1, 5, 1, 3, 39, '0003', '%1', "
                            "'%2', '%3', 77, 'C77', 'Ferretería Núñez', %4, %4, 'P', 1, 2)")
                 .arg(id)
                 .arg(QLatin1String(fecha), QLatin1String(vence), QLatin1String(saldo)));
    }
    // Text of each print in printing order, added by the hook from capturar() whether the print
    // succeeded or not.
    QStringList textos;
};

TEST_F(CartasProyectoTest, TheHolderGetsACopyWithAndWithoutThePlaceAndEachGuarantorOne)
{
    struct Caso
    {
        const char *nombre;
        qint64 lugar;
        bool garantes;
        QMessageBox::StandardButton respuesta;
        QStringList destinatarios; // name and address of each copy
    };
    const Caso casos[] = {
        { "sin lugar ni garantes", 0, false, QMessageBox::Yes, { "Ferretería Núñez|Belgrano 55" } },
        { "con lugar y garantes", 4, true, QMessageBox::Yes,
            { "Ferretería Núñez|Ruta 9 km 290", "Ferretería Núñez|Belgrano 55",
                "Garante Uno|Mitre 1", "Garante Dos|Mitre 2" } },
        { "garantes rechazados", 4, true, QMessageBox::No,
            { "Ferretería Núñez|Ruta 9 km 290", "Ferretería Núñez|Belgrano 55" } },
    };
    auto hook = capturar();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The hook outlives the cases, so the texts of the previous one have to go before copies
        // are counted.
        textos.clear();
        TRProyecto p;
        p.IdEmp[0] = 77;
        p.IdEmpLugEntrega = c.lugar;
        if (c.garantes) {
            // The guarantors sit in slots 0 and 3 with empty ones between them, so printing must
            // skip a gap and not stop at it.
            p.IdGarante[0] = 78;
            p.IdGarante[3] = 79;
        }
        MsjGuion guion;
        guion.responder(c.respuesta);
        ASSERT_TRUE(AbrirFormularioCarta(1));
        // The amount is given as 1234.5 and has to appear on the copies as 1.234,50. The returned
        // count must agree with the number of prints that reached the hook.
        const int copias = ImprimirCartasProyecto(p, 1,
            RegistroCarta(77, 77, CodificarFecha(2026, 12, 1), CodificarFecha(2026, 12, 20),
                TImporte::DesdeTexto(QStringLiteral("1234.5")), {}));
        EXPECT_EQ(copias, c.destinatarios.size());
        ASSERT_EQ(textos.size(), c.destinatarios.size());
        for (int i = 0; i < textos.size(); ++i) {
            const QStringList d = c.destinatarios[i].split(u'|');
            EXPECT_TRUE(textos[i].contains(d[0])) << textos[i].toStdString();
            EXPECT_TRUE(textos[i].contains(d[1])) << textos[i].toStdString();
            EXPECT_TRUE(textos[i].contains(QStringLiteral("1.234,50")));
            // The holder goes as the seller of every copy, the guarantors' too.
            EXPECT_EQ(textos[i].count(QStringLiteral("Ferretería Núñez")), i < 2 ? 2 : 1);
        }
        // With two guarantors there is still a single question, and with none there is no
        // question.
        EXPECT_EQ(guion.textos().size(), c.garantes ? 1 : 0);
    }
}

TEST_F(CartasProyectoTest, LetterFourNamesTheMonthsOfTheKeptInstalmentsAndTheirInterest)
{
    // The April instalment has the lower id and comes first in the list that is passed, so the
    // expected "Mar/24, Abr/24, " shows that the months are ordered by date.
    cuota(501, "2024-04-05", "2024-04-10", "100");
    cuota(502, "2024-03-05", "2024-03-10", "200");
    const TDateTime proceso = CodificarFecha(2024, 6, 14);
    TImporte interes;
    // Without parameters nothing bears interest.
    EXPECT_EQ(ConceptoCuotasAtrasadas(QStringLiteral("501,502"), proceso, interes),
        QStringLiteral("Mar/24, Abr/24, "));
    EXPECT_EQ(interes, TImporte());

    TRFinanciacionParametros p;
    ASSERT_TRUE(InicializarFinanciacionParam(77, p, CodificarFecha(2024, 1, 1)));
    ASSERT_TRUE(InsertarFinanciacionParam(p));
    // Parameters are attached to 502 alone. The expected interest is therefore that of its 200
    // from the due date, 10 March, to 14 June, and 501 adds nothing although it is overdue as
    // well.
    ASSERT_TRUE(InsertarFinanciacionParamComprobante(502, p.IdFinanciacionParam));
    const QString concepto = ConceptoCuotasAtrasadas(QStringLiteral("501,502"), proceso, interes);
    // The list of months keeps its trailing separator and the interest brings its own, hence the
    // two commas in a row. The letter printed below must carry exactly this text.
    EXPECT_EQ(concepto, QStringLiteral("Mar/24, Abr/24, , Intereses"));
    EXPECT_EQ(interes,
        CalcularInteres(p, CodificarFecha(2024, 3, 10), proceso, TImporte(200), 0).Interes);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_FALSE(interes.EsCero());

    auto hook = capturar();
    TRProyecto proy;
    proy.IdEmp[0] = 77;
    ASSERT_TRUE(AbrirFormularioCarta(4));
    // The amount is the two balances, 100 and 200, plus the interest. Without guarantors or a
    // place there is one copy.
    EXPECT_EQ(ImprimirCartasProyecto(proy, 4,
                  RegistroCarta(77, 77, proceso, proceso, TImporte(300) + interes, concepto)),
        1);
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("Mar/24, Abr/24, , Intereses")))
        << textos[0].toStdString();
}

TEST_F(CartasProyectoTest, TheDueDateReportListsOnlyCustomersWhoseLastInstalmentIsInThePeriod)
{
    // 77: an older instalment inside the period, the last one after it.
    cuota(601, "2027-01-15", "2027-01-15", "10");
    cuota(602, "2027-03-10", "2027-03-10", "10");
    // 78: its last inside; 79: its last before.
    cuota(603, "2027-01-20", "2027-01-20", "10");
    cuota(604, "2026-12-20", "2026-12-20", "10");
    // cuota() writes customer 77, so these two vouchers are moved to the others by hand.
    exec("UPDATE Facturas SET Id_Empresa = 78, NombreEmpresa = 'Garante Uno', "
         "CodigoEmpresa = "
         "'G78' WHERE Id_Comprobante = 603");
    exec("UPDATE Facturas SET Id_Empresa = 79, NombreEmpresa = 'Garante Dos', "
         "CodigoEmpresa = "
         "'G79' WHERE Id_Comprobante = 604");
    int mes = 1;
    // Answers the period dialog from mes, captured by reference, so the second report needs no
    // other hook. For mes = 1 it gives "01/2027" and the days from 1 to 31 January.
    ScopedHook<bool(const QString &, QString &, TDateTime &, TDateTime &)> periodo(
        DialogosProyectos().PedirPeriodo,
        [&](const QString &titulo, QString &texto, TDateTime &desde, TDateTime &hasta) {
            EXPECT_EQ(titulo, QStringLiteral("Selecione un Periodo"));
            texto = QStringLiteral("%1/2027").arg(mes, 2, 10, QLatin1Char('0'));
            desde = CodificarFecha(2027, mes, 1);
            hasta = UltimoDiaDelMes(desde);
            return true;
        });
    VistaAPdf vista(puesto.dir.filePath(QStringLiteral("vistas")));
    MsjGuion guion;
    ImprimirVencimientosProyectos();
    ASSERT_EQ(vista.archivos.size(), 1);
    const QString texto = TextoPdf(vista.archivos[0]);
    EXPECT_TRUE(texto.contains(QStringLiteral("Proyectos Financiados con vencimiento al 01/2027")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Garante Uno")));
    // Customer 77 does owe an instalment on 15 January, but its last one is due on 10 March, so it
    // has to stay out.
    EXPECT_FALSE(texto.contains(QStringLiteral("Ferretería Núñez")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Garante Dos")));

    // February holds nobody's last instalment.
    mes = 2;
    ImprimirVencimientosProyectos();
    // Still the one file of January: an empty result shows the message and opens no report. The
    // exact list of messages also proves that January's report told nothing.
    EXPECT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(guion.textos(), QStringList({ "Consulta sin Resultado." }));
}

} // namespace
} // namespace impresion
