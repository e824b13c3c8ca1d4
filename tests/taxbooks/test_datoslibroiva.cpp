// The VAT book's data set: which vouchers each class takes, the corrections, truncation, the
// voucher number, the currency conversion, the other-taxes table, and the set-based build
// against the schema's look-up functions on the same vouchers.

#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/scriptrunner.h"
#include "taxbooks/datoslibroiva.h"
#include "taxbooks/formatoslibroiva.h"
#include "taxbooks/librolivarpt.h"
#include "tests/taxbooks/libroiva_prueba.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using namespace libroiva;

// Seeds one set of vouchers that every test reads through a different filter, class or format.
// armar() builds the book with the production code and leer() turns the resulting table into text
// by voucher and column; ejecutar() runs a script directly, which lets two ways of building the
// same table be compared. The temporary tables belong to the session's connection, so they are
// still there when the next query reads them.
class DatosLibroIVATest : public LibroIVATest
{
protected:
    // Most seeded rows exist to be told apart from a neighbour: a deleted rate before a live one,
    // two perceptions of the same province, an annulled voucher with amounts, and codes of another
    // entity for the same voucher type. Changing an amount or a state here changes the expected
    // values of several tests.
    void sembrarLibro() override
    {
        exec("INSERT INTO Empresas_Categorias (Id_Categoria, Categoria) VALUES (4, 'Mayoristas')");
        exec("INSERT INTO Empresas (Id_Empresa, Codigo, Nombre, Id_Categoria) VALUES "
             "(77, 'C77', 'Ñandú SRL', 4)");
        // The company's trigger made its auxiliary row.
        exec("UPDATE EmpresasAux SET CuentaContable = '1.1.3.01' WHERE Id_Emp = 77");
        // Formats 1 and 2 differ only in the letter before the number. No format 99 is created,
        // and one test relies on that.
        exec("INSERT INTO LibroIvaFormatos (Id_LibroIVAFormato, NombreFormato, "
             "AnteponerLetraCompANro) VALUES (1, 'Con letra', TRUE), (2, 'Sin letra', FALSE)");
        // Both entities map type 12, so a look-up that ignored the entity could return "OTRA" for
        // a voucher of entity 5.
        exec("INSERT INTO LibroIvaCodCompsCustom (Id_Entidad, TipoSistema, CodCustom) VALUES "
             "(5, 12, 'FA'), (6, 12, 'OTRA')");
        exec("INSERT INTO LibroIvaCodCondIVACustom (Id_Entidad, CodCondIVASistema, "
             "CodCondIVACustom) VALUES (5, 2, 'RI-X')");
        exec("INSERT INTO LibroIvaTipoDocCustom (Id_Entidad, CodTDocSistema, CodTDocCustom) "
             "VALUES (5, 80, 'CUIT-X')");

        // Values follow the order id, type, number, total, VAT condition, net not taxed, state,
        // entity, book date, currency, quotation and point of sale. Members left out at the end
        // take the defaults of TFac, so a row has to spell out everything up to the last value it
        // changes, as voucher 11 does to get an empty point of sale.
        const TFac facturas[] = {
            { 1, 12, "707", "121.00" }, // invoice A, VAT rows and perceptions below
            { 2, 19, "11", "100.00", 1, "100.00" }, // credit note B with concepts not taxed
            { 3, 13, "12", "100.00", 1, "100.00" }, // invoice B, the same amounts
            { 4, 44, "5", "500.00", 9 }, // export
            { 5, 13, "13", "60.00", 7 }, // single-tax payer customer
            { 6, 12, "708", "10.00", 2, "0", 20, kEntidad, "2026-03-10", "D", "40" },
            { 7, 44, "6", "50.00", 9, "0", 3 }, // annulled
            { 8, 12, "709", "99.00", 2, "0", 22 }, // deleted
            { 9, 12, "800", "77.00", 2, "0", 20, 6 }, // another entity
            { 10, 12, "710", "88.00", 2, "0", 20, kEntidad, "2026-04-01" }, // next period
            { 11, 2, "1500", "10.00", 1, "0", 20, kEntidad, "2026-03-10", "P", "1", "" },
            { 12, 80, "31", "1000.00", 1 }, // Z closing
            { 20, 28, "41", "121.00" }, // purchase invoice C
            { 21, 26, "42", "242.00" }, // purchase invoice A
            { 22, 52, "43", "15.00" }, // VAT withholding
            { 23, 35, "44", "30.00", 2, "50.00" }, // purchase credit note B
            { 30, 4, "51", "300.00" }, // receipt
        };
        for (const TFac &f : facturas) {
            // SubTotal, IVA and ImpRetPercIVA carry a third decimal in every voucher so that
            // truncation can be told from rounding: 100.129 must give 100.12, not 100.13. Total
            // also fills Saldo, through the repeated %8. Each arg() call replaces the
            // lowest-numbered marker left, so the calls must keep the order of the markers.
            exec(QStringLiteral(
                "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                "TipoComprobante, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, Id_Empresa, "
                "CodigoEmpresa, NombreEmpresa, CodCondIva, TipoDocumento, NroCUIT, SubTotal, IVA, "
                "Total, Saldo, NetoGravado, NetoNoGravado, ImpRetPercIVA, Divisa, "
                "CotizacionDivisa, Estado, CodigoProvincia) VALUES (%1, %2, 1, 3, %3, '%4', '%5', "
                "'2026-03-09', '%6', 77, 'C77', 'Ñandú SRL', %7, 80, '30712345678', 100.129, "
                "21.027, %8, %8, 100.129, %9, 1.555, '%10', %11, %12, 2)")
                     .arg(f.Id)
                     .arg(f.Entidad)
                     .arg(f.Tipo)
                     .arg(QLatin1String(f.PtoVta), QLatin1String(f.Nro), QLatin1String(f.FechaLiva))
                     .arg(f.CondIva)
                     .arg(QLatin1String(f.Total), QLatin1String(f.NetoNoGravado),
                         QLatin1String(f.Divisa), QLatin1String(f.Cotizacion))
                     .arg(f.Estado));
        }
        // Rate 21 of voucher 1: a deleted row first, then the live row, then a later live one.
        exec("INSERT INTO ComprobantesTasasIva (Id_CompTasasIVA, Id_Comprobante, Id_TasaIVA, "
             "PorcIVA, BaseImp, ImporteIVA, Estado) VALUES "
             "(1, 1, 5, 21, 999, 999, 22), (2, 1, 5, 21, 100.129, 21.027, 20), "
             "(3, 1, 5, 21, 50, 10.5, 20), (4, 1, 4, 10.5, 10, 1.05, 20), "
             "(5, 6, 5, 21, 8.26, 1.74, 20), (6, 7, 5, 21, 41.32, 8.68, 20), "
             "(7, 20, 5, 21, 100, 21, 20), (8, 21, 5, 21, 200, 42, 20)");
        // Voucher 1 has two Buenos Aires perceptions, 3.009 and 7: the book's column takes the
        // first, while the other-taxes table adds both. Rows with EsCptoNoGravado set are concepts
        // deducted from the net not taxed, and the last row gives Córdoba a negative base.
        exec("INSERT INTO ComprobantesFacturasOtrosTributos (Id_OtroTributo, Id_Comprobante, "
             "Id_TipoAnticipoTributo, Id_Tributo, Id_Provincia, EsCptoNoGravado, Concepto, Porc, "
             "BaseImp, Importe, Estado) VALUES "
             "(1, 1, 1, 2, 2, FALSE, 'Perc. IIBB Bs.As.', 3, 100, 3.009, 20), "
             "(2, 1, 1, 2, 4, FALSE, 'Perc. IIBB Córdoba', 1.5, 100, 1.5, 20), "
             "(3, 1, 1, 2, 2, FALSE, 'Perc. IIBB Bs.As.', 3, 100, 7, 20), "
             "(4, 2, 3, 9, 0, TRUE, 'No gravado', 0, 0, 20, 20), "
             "(5, 3, 3, 9, 0, TRUE, 'No gravado', 0, 0, 20, 20), "
             "(6, 7, 1, 2, 2, FALSE, 'Perc. IIBB Bs.As.', 3, 50, 1.5, 20), "
             "(7, 6, 1, 2, 2, FALSE, 'Perc. IIBB Bs.As.', 3, 8, 0.25, 20), "
             "(8, 23, 3, 9, 0, TRUE, 'No gravado', 0, 0, 20, 20), "
             "(9, 2, 1, 2, 4, FALSE, 'Perc. IIBB Córdoba', 1.5, -10, -0.15, 20)");
    }
    // Builds the book and returns its rows by voucher id, each column as text ("NULL" for null).
    using TFilas = QMap<qint64, QMap<QString, QString>>;
    // QMap keeps its keys sorted, so keys() can be compared with a list of ids in ascending order
    // whatever order the table returns.
    static TFilas leer(const QString &tabla = QStringLiteral("TmpCompLIVA"))
    {
        TFilas r;
        auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM ") + tabla });
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            QMap<QString, QString> fila;
            for (int i = 0; i < q->fieldCount(); ++i) {
                const platform::Field &f = q->field(i);
                // Null becomes the word "NULL" so that it differs from zero and from an empty
                // text. Decimals go through asDecimal(), which keeps the scale, and expected
                // values must therefore match it: "0.00" and "0.000000000" are different results.
                fila.insert(f.name(),
                    f.isNull()                                     ? QStringLiteral("NULL")
                        : f.kind() == platform::FieldKind::Decimal ? f.asDecimal()
                                                                   : f.asString());
            }
            // Two rows of the same voucher would collapse into one entry here; armar() notices by
            // comparing the map's size with the number of rows reported.
            r.insert(EnteroCampo(*q, "Id_Comprobante"), fila);
        }
        return r;
    }
    static TFilas armar(const TParametrosLibroIVA &p)
    {
        // -1 cannot be a row count, so the comparison below also shows that the build filled the
        // value in.
        int filas = -1;
        EXPECT_TRUE(ArmarTmpCompLIVA(p, true, filas));
        TFilas r = leer();
        EXPECT_EQ(filas, r.size());
        return r;
    }
    static void ejecutar(const QString &script, qint64 formato)
    {
        // Runs the statements one by one and puts the format id into each. The loop variable is a
        // copy because replace() changes it.
        for (QString s : platform::splitSqlScript(script)) {
            s.replace(QStringLiteral(":IdFormatoLIVA"), QString::number(formato));
            EjecutarEnUnidad({ s });
        }
    }
};

TEST_F(DatosLibroIVATest, VentasTomaSusTiposConCorreccionesYConversion)
{
    // Called without a format, so the numbers expected below carry no letter.
    const TFilas f = armar(parametros(TClaseLIva::Ventas));
    // Deleted (8), other entity (9), next period (10), Z closing (12), purchases and the
    // receipt are absent; the annulled voucher stays.
    EXPECT_EQ(f.keys(), (QList<qint64> { 1, 2, 3, 4, 5, 6, 7, 11 }));

    struct Caso
    {
        qint64 id;
        const char *columna;
        const char *esperado;
    };
    // Voucher 1 takes rate 21 from its second row: the first is deleted and the third comes later.
    // In voucher 2, 100 less the concept of 20 is 80, negated for a credit note. Voucher 6 shows
    // that truncation precedes conversion: 100.129 becomes 100.12 and, times 40, 4004.80, whereas
    // converting first would give 4005.16. Its base of 8.26 gives 330.40 and its perception of
    // 0.25 gives 10.00.
    const Caso casos[] = {
        { 1, "TipoComprobante", "Factura-A" },
        { 1, "TipoCustom", "FA" },
        { 1, "NroComprobante", "0003-00000707" },
        { 1, "EstadoNombre", "Activo" },
        { 1, "CondIVACustom", "RI-X" },
        { 1, "TDocEmpresaCustom", "CUIT-X" },
        { 1, "CuentaContable", "1.1.3.01" },
        { 1, "CatEmpresa", "Mayoristas" },
        { 1, "CodActividad", "620100" },
        // Truncated, never rounded; the first live row of a rate, by key.
        { 1, "SubTotal", "100.12" },
        { 1, "IVA", "21.02" },
        { 1, "GrabadoIVA21", "100.12" },
        { 1, "IVA21", "21.02" },
        { 1, "GrabadoIVA105", "10.00" },
        { 1, "IVA0", "NULL" },
        { 1, "PercIBBBsAs", "3.00" },
        { 1, "PercIBBCordoba", "1.50" },
        { 1, "PercIBBCaba", "NULL" },
        { 1, "ImpRetPercIVA", "1.55" },
        { 1, "Monotributo", "0.000000000" },
        // Net not taxed less the concepts not taxed, negative for a credit note.
        { 2, "NetoNoGravado", "-80.00" },
        { 2, "PercConceptoNoGravados", "20.00" },
        { 3, "NetoNoGravado", "80.00" },
        { 1, "NetoNoGravado", "0.00" },
        { 4, "Exportacion", "500.000000000" },
        { 5, "Monotributo", "60.000000000" },
        { 1, "Exportacion", "0.000000000" },
        // The dollar invoice at 40 into pesos worth 1.
        { 6, "Total", "400.00" },
        { 6, "SubTotal", "4004.80" },
        { 6, "GrabadoIVA21", "330.40" },
        { 6, "PercIBBBsAs", "10.00" },
        { 6, "CotizacionDivisa", "40.000000000" },
        // Annulled: listed with every amount 0, the export's as well.
        { 7, "Total", "0.00" },
        { 7, "Exportacion", "0.000000000" },
        { 7, "GrabadoIVA21", "0.00" },
        { 7, "PercIBBBsAs", "0.00" },
        // A ticket without point of sale keeps its bare number.
        { 11, "NroComprobante", "1500" },
    };
    for (const Caso &c : casos) {
        // Reading a missing voucher from a const map would return an empty row; stopping here
        // reports the absent id instead of a wrong column.
        ASSERT_TRUE(f.contains(c.id)) << c.id;
        EXPECT_EQ(f[c.id].value(QString::fromLatin1(c.columna)).toStdString(), c.esperado)
            << c.id << " " << c.columna;
    }
}

TEST_F(DatosLibroIVATest, LetraAntesDelNumeroSegunElFormato)
{
    // The letter depends on the voucher type: type 12 gives "A" and type 44 gives "E". It is
    // followed by the point of sale in 4 digits and the number in 8.
    TFilas f = armar(parametros(TClaseLIva::Ventas, 1));
    EXPECT_EQ(f[1]["NroComprobante"], QStringLiteral("A0003-00000707"));
    EXPECT_EQ(f[4]["NroComprobante"], QStringLiteral("E0003-00000005"));
    // A type without a letter keeps its number.
    EXPECT_EQ(f[11]["NroComprobante"], QStringLiteral("1500"));
    // A format that is no longer there: no letter.
    f = armar(parametros(TClaseLIva::Ventas, 99));
    EXPECT_EQ(f[1]["NroComprobante"], QStringLiteral("0003-00000707"));
}

TEST_F(DatosLibroIVATest, CierresZEnLugarDeTicketsConLaOpcionDeLaSucursal)
{
    // The option swaps one kind for the other instead of adding to it: voucher 12, the Z closing,
    // comes in and voucher 11, the ticket, goes out, so the same sales are not listed twice.
    exec("UPDATE Sucursales SET IncluyeCierresZEnIVA = TRUE WHERE Id_Sucursal = 1");
    // Done after the UPDATE, so the session positions itself on the branch with the option already
    // changed.
    ASSERT_TRUE(PosicionarSucursal(1));
    const TFilas f = armar(parametros(TClaseLIva::Ventas));
    EXPECT_TRUE(f.contains(12));
    EXPECT_FALSE(f.contains(11));
}

TEST_F(DatosLibroIVATest, ComprasYRecibos)
{
    TFilas f = armar(parametros(TClaseLIva::Compras));
    // The same seeded data must split by type: none of the sales vouchers or the receipt shows up
    // among the purchases.
    EXPECT_EQ(f.keys(), (QList<qint64> { 20, 21, 22, 23 }));
    // Letter C: the total goes to the simplified regime, the VAT columns are emptied.
    EXPECT_EQ(f[20]["Monotributo"], QStringLiteral("121.000000000"));
    EXPECT_EQ(f[20]["Total"], QStringLiteral("121.00"));
    EXPECT_EQ(f[20]["SubTotal"], QStringLiteral("0.00"));
    EXPECT_EQ(f[20]["NetoGravado"], QStringLiteral("0.00"));
    EXPECT_EQ(f[20]["GrabadoIVA21"], QStringLiteral("NULL"));
    // Voucher 20 does have a rate row, with base 100 and VAT 21, so NULL here comes from the
    // correction for letter C and not from a lack of data.
    EXPECT_EQ(f[20]["IVA21"], QStringLiteral("NULL"));
    // The counterpart with letter A keeps its rate columns and adds nothing to the simplified
    // regime.
    EXPECT_EQ(f[21]["GrabadoIVA21"], QStringLiteral("200.00"));
    EXPECT_EQ(f[21]["Monotributo"], QStringLiteral("0.000000000"));
    // The VAT withholding voucher is its total.
    EXPECT_EQ(f[22]["ImpRetPercIVA"], QStringLiteral("15.00"));
    // A purchase credit note's net not taxed is negative.
    EXPECT_EQ(f[23]["NetoNoGravado"], QStringLiteral("-30.00"));

    // Builds the table again for another class; no purchase may remain from the previous build.
    f = armar(parametros(TClaseLIva::Recibos));
    EXPECT_EQ(f.keys(), (QList<qint64> { 30 }));
}

TEST_F(DatosLibroIVATest, FiltrosDePuntoDeVentaYProvincia)
{
    TParametrosLibroIVA p = parametros(TClaseLIva::Ventas);
    // Every seeded voucher belongs to point of sale 3, so 4 alone matches nothing, while 3 and 4
    // together accept a voucher from either and give the full eight.
    p.PtosVta = { 4 };
    EXPECT_TRUE(armar(p).isEmpty());
    p.PtosVta = { 3, 4 };
    EXPECT_EQ(armar(p).size(), 8);
    p.FiltraPorProvincia = true;
    // The vouchers are all seeded with province 2. The point-of-sale filter is still set here, so
    // both conditions apply at once, and it is the province that empties the book.
    p.CodProv = 3;
    EXPECT_TRUE(armar(p).isEmpty());
    // The message for an empty book is built from the same parameters and names the province in
    // the filter, here code 3.
    EXPECT_EQ(MensajeLibroIVASinComprobantes(p),
        QStringLiteral("No se encuentran comprobantes en el periodo de la provincia de Catamarca"));
    p.CodProv = 2;
    EXPECT_EQ(armar(p).size(), 8);
}

TEST_F(DatosLibroIVATest, OtrosTributosSumadosPorProvinciaSinAnulados)
{
    // The rows returned are not needed; the call is made because it also leaves OTTmp filled for
    // the query below.
    armar(parametros(TClaseLIva::Ventas));
    const QStringList filas = [] {
        // Read without sorting, so the comparison also fixes the order in which the rows come out.
        QStringList r;
        auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM OTTmp") });
        q->open();
        for (q->first(); !q->eof(); q->next())
            r << QStringLiteral("%1/%2 %3 %4 %5")
                     .arg(TextoCampo(*q, "Id_Tributo"), TextoCampo(*q, "Id_Provincia"),
                         TextoCampo(*q, "Cpto"), TextoCampo(*q, "BaseImp"),
                         TextoCampo(*q, "Importe"));
        return r;
    }();
    // Positive bases first, then negative ones; the annulled voucher's perception is out, the
    // dollar one converted (8 x 40, 0.25 x 40).
    EXPECT_EQ(filas,
        (QStringList { QStringLiteral("2/2 Perc. IIBB Bs.As. 520.00 20.00"),
            QStringLiteral("2/4 Perc. IIBB Córdoba 100.00 1.50"),
            QStringLiteral("2/4 Perc. IIBB Córdoba -10.00 -0.15") }));
}

TEST_F(DatosLibroIVATest, CancelarDejaSinTablas)
{
    int llamadas = 0;
    int filas = 0;
    // The callback returns true three times and false on the fourth call, which cancels the build
    // partway through.
    EXPECT_FALSE(ArmarTmpCompLIVA(
        parametros(TClaseLIva::Ventas), true, filas, [&] { return ++llamadas < 4; }));
    // Exactly four calls: once told to stop, the build does not ask again.
    EXPECT_EQ(llamadas, 4);
    // LIMIT 0 fetches no rows, yet the server still has to find the table, so an exception means
    // that it no longer exists.
    for (const char *t : { "TmpLIVAIds", "TmpLIVATasas", "TmpCompLIVA" })
        EXPECT_THROW(
            EjecutarEnUnidad({ QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(QLatin1String(t)) }),
            platform::DatabaseError)
            << t;
}

// The table as the schema's look-up functions build it, one call per column and voucher.
QString ScriptConFunciones(TClaseLIva clase)
{
    // The aliases are part of the test: the two builds are compared by column name, so each one
    // here must match the name used by ScriptTmpCompLIVA.
    QStringList c { QStringLiteral("F.Id_Comprobante"),
        QStringLiteral("F.TipoComprobante AS TComp"),
        QStringLiteral("GetNombreComprobante(F.TipoComprobante) AS TipoComprobante"),
        QStringLiteral("GetNombreAbrevComprobante(F.TipoComprobante) AS TipoAbrevComprobante"),
        QStringLiteral("GetLibroIvaCodCompsCustom(F.Id_Entidad, F.TipoComprobante) AS TipoCustom"),
        QStringLiteral("GetNroComprobanteLibroIVA(:IdFormatoLIVA, F.TipoComprobante, F.NroPtoVta, "
                       "F.NroComprobante) AS NroComprobante"),
        QStringLiteral("F.Fecha"), QStringLiteral("F.CodigoVendedor"), QStringLiteral("F.Estado"),
        QStringLiteral("GetNombreEstado(F.Estado) AS EstadoNombre"),
        QStringLiteral("F.CodigoEmpresa"), QStringLiteral("F.NombreEmpresa"),
        QStringLiteral("F.NroCUIT"), QStringLiteral("F.CodCondIva"),
        QStringLiteral("GetCodActividadFromPtosVts(F.Id_PtoVta) AS CodActividad"),
        QStringLiteral("kztables.GetNomAbrevCondIVAVur(F.CodCondIva) AS CondIVA"),
        QStringLiteral("GetLibroIvaCodCondIVACustom(F.Id_Entidad, F.CodCondIva) AS CondIVACustom"),
        QStringLiteral(
            "GetLibroIvaTipoDocCustom(F.Id_Entidad, F.TipoDocumento) AS TDocEmpresaCustom"),
        QStringLiteral("GetCtaContableEmpresa(F.Id_Empresa) AS CuentaContable"),
        QStringLiteral("GetCategoriaEmpresa(GetIdCategoriaEmpresa(F.Id_Empresa)) AS CatEmpresa") };
    for (const char *f :
        { "FechaPago", "FechaLibroIVA", "Usuario", "Vence", "PorNroComprobante", "CodigoProvincia",
            "CodigoEmisor", "NroPtoVta", "Divisa", "CotizacionDivisa", "CodigoGarante",
            "DireccionEmpresa", "LocalidadEmpresa", "ProvinciaEmpresa", "NroCompHasta", "Hora" })
        c << QStringLiteral("F.") + QLatin1String(f);
    // Pairs each rate id with the ending of its two columns: id 5 gives GrabadoIVA21 and IVA21.
    // The ids do not follow the size of the rate, so the pairs are written out.
    const struct
    {
        int id;
        const char *sufijo;
    } tasas[] = { { 2, "Exento" }, { 3, "0" }, { 9, "025" }, { 4, "105" }, { 5, "21" }, { 6, "27" },
        { 8, "5" } };
    c << QStringLiteral("TRUNCATE(F.SubTotal, 2) AS SubTotal")
      << QStringLiteral("TRUNCATE(F.IVA, 2) AS IVA");
    for (const auto &t : tasas)
        c << QStringLiteral(
            "TRUNCATE(GetBaseImpTasaIVAComprobante(%1, F.Id_Comprobante), 2) AS GrabadoIVA%2")
                 .arg(t.id)
                 .arg(QLatin1String(t.sufijo));
    for (const auto &t : tasas)
        c << QStringLiteral(
            "TRUNCATE(GetImporteTasaIVAComprobante(%1, F.Id_Comprobante), 2) AS IVA%2")
                 .arg(t.id)
                 .arg(QLatin1String(t.sufijo));
    // Counts only the fields that start with "PercIBB", because the increment is inside the if.
    // The nth such field is taken as province n, so the result depends on their order in
    // CamposLIVA(): a field inserted out of place would shift the province of all those after it.
    int prov = 0;
    for (const TCampoLIVA &k : CamposLIVA())
        if (QLatin1String(k.NomCampo).startsWith(QLatin1String("PercIBB")))
            c << QStringLiteral(
                "TRUNCATE(GetImportePercComprobante(2, %1, F.Id_Comprobante), 2) AS %2")
                     .arg(++prov)
                     .arg(QLatin1String(k.NomCampo));
    c << QStringLiteral("TRUNCATE(GetTotalConceptosNoGravadosComprobante(F.Id_Comprobante), 2) "
                        "AS PercConceptoNoGravados");
    for (const char *f : { "Total", "Saldo", "ImporteComisionVendedor" })
        c << QStringLiteral("TRUNCATE(F.%1, 2) AS %1").arg(QLatin1String(f));
    // Both start at 0 with nine decimals, which gives the columns their type; the corrections
    // appended at the end of the script fill them in afterwards.
    c << QStringLiteral("CAST(0 AS DECIMAL(20,9)) AS Monotributo")
      << QStringLiteral("CAST(0 AS DECIMAL(20,9)) AS Exportacion");
    for (const char *f : { "NetoGravado", "NetoNoGravado", "ImpRetPercImpInternos",
             "ImpRetPercunitaria", "ImpRetPercIngBrutos", "ImpRetPercGanancias" })
        c << QStringLiteral("TRUNCATE(F.%1, 2) AS %1").arg(QLatin1String(f));
    // For type 52 the column takes the voucher's total instead of the stored amount, which is how
    // voucher 22 shows 15.00 and not 1.55.
    c << QStringLiteral(
        "TRUNCATE(IF(F.TipoComprobante = 52, F.Total, F.ImpRetPercIVA), 2) AS ImpRetPercIVA");
    // Dropping the table first lets the script run once per class and format. The corrections come
    // from ScriptCorreccionesTmpCompLIVA and are not rewritten here, so this build is independent
    // in how it obtains the columns, not in how it corrects them. The :IdFormatoLIVA marker stays
    // in the text for ejecutar() to replace.
    return QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TmpCompLIVA;\n"
                          "CREATE TEMPORARY TABLE TmpCompLIVA(SELECT %1\nFROM FACTURAS AS F\n"
                          "WHERE (F.FechaLibroIva >= '2026-03-01')AND(F.FechaLibroIva <= "
                          "'2026-03-31') AND %2 AND(F.TipoComprobante IN(%3)));\n%4")
        .arg(c.join(QStringLiteral(",\n")), ArmaFiltroSistema(33, QStringLiteral("F")),
            ConjuntoATexto(TiposClaseLIva(clase)), ScriptCorreccionesTmpCompLIVA(clase));
}

// The look-up functions serve as the reference for the set-based script. Any difference in a
// value, a null, a decimal scale or a column name fails, for each class both with and without the
// letter before the number.
TEST_F(DatosLibroIVATest, ArmadoPorConjuntosIgualAlDeLasFuncionesColumnaPorColumna)
{
    for (const TClaseLIva clase : { TClaseLIva::Ventas, TClaseLIva::Compras, TClaseLIva::Recibos })
        for (const qint64 formato : { 1, 2 }) {
            SCOPED_TRACE(NombreClaseLIva(clase).toStdString() + " " + std::to_string(formato));
            ejecutar(ScriptConFunciones(clase), formato);
            // Copied into memory now, because the next script rebuilds the same temporary table.
            const TFilas esperado = leer();
            ASSERT_FALSE(esperado.isEmpty());
            ejecutar(ScriptTmpCompLIVA(parametros(clase, formato)), formato);
            const TFilas obtenido = leer();
            // The loop walks the expected rows only, so equal keys are required first; otherwise
            // an extra voucher in the new build would go unnoticed. The columns get the same check
            // below.
            ASSERT_EQ(obtenido.keys(), esperado.keys());
            for (auto it = esperado.begin(); it != esperado.end(); ++it) {
                const auto &fila = obtenido[it.key()];
                ASSERT_EQ(fila.keys(), it.value().keys());
                for (auto c = it.value().begin(); c != it.value().end(); ++c)
                    EXPECT_EQ(fila[c.key()].toStdString(), c.value().toStdString())
                        << it.key() << " " << c.key().toStdString();
            }
        }
}

// Compares the summary by rate with one that calls the schema's conversion function for each row.
// The negative base inserted here is the only one among the rate rows; without it, the credit half
// of the comparison would have nothing to check.
TEST_F(DatosLibroIVATest, ResumenDeTasasIgualAlDeLaFuncionDeConversion)
{
    // A credit base, a foreign rate with more decimals than a cent.
    exec("INSERT INTO ComprobantesTasasIva (Id_CompTasasIVA, Id_Comprobante, Id_TasaIVA, "
         "PorcIVA, BaseImp, ImporteIVA, Estado) VALUES (9, 2, 5, 21, -50.555, -10.617, 20)");
    // Three decimals in the quotation make each product longer than a cent: 8.26 x 1050.537 =
    // 8677.43562, which must be cut to 8677.43.
    exec("UPDATE Facturas SET CotizacionDivisa = 1050.537 WHERE Id_Comprobante = 6");
    int filas = 0;
    ASSERT_TRUE(ArmarTmpCompLIVA(parametros(TClaseLIva::Ventas), true, filas));
    // Truncates each converted row before adding; cutting the sum instead could differ by some
    // cents. The annulled voucher, in state 3, is left out, as are rate rows in states 3 and 22.
    // The %1 marker takes the comparison that separates positive from negative bases.
    const QString conFuncion = QStringLiteral(
        "SELECT GetDescripcionTasaIVA(I.Id_TasaIVA) AS CptoIVA, MIN(I.PorcIVA) AS PorcIVA, "
        "SUM(TRUNCATE(PasarADivisaXCotizaciones(I.BaseImp, F.CotizacionDivisa, "
        "GetValorDivisa('P')), 2)) AS NetoGravado, "
        "SUM(TRUNCATE(PasarADivisaXCotizaciones(I.ImporteIVA, F.CotizacionDivisa, "
        "GetValorDivisa('P')), 2)) AS IVA "
        "FROM TmpCompLIVA AS F JOIN ComprobantesTasasIva AS I ON I.Id_Comprobante = "
        "F.Id_Comprobante WHERE F.Estado <> 3 AND I.Estado NOT IN (3, 22) AND I.BaseImp %1 0 "
        "GROUP BY I.Id_TasaIVA ORDER BY I.Id_TasaIVA");
    // Joins each row into one text, with nulls spelled out, so that both queries are compared cell
    // by cell and in order.
    const auto filasDe = [](const QString &sql) {
        QStringList r;
        auto q = ConsultaDtMod({ sql });
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            QStringList f;
            for (int i = 0; i < q->fieldCount(); ++i)
                f << (q->field(i).isNull() ? QStringLiteral("NULL") : q->field(i).asString());
            r << f.join(u'|');
        }
        return r;
    };
    // The local currency worth 1 (as always), worth another value, worth nothing.
    for (const char *valor : std::initializer_list<const char *> { nullptr, "2.5", "0" }) {
        SCOPED_TRACE(valor ? valor : "1");
        // A null pointer means that the stored value is left alone, so the first pass runs with
        // the currency as seeded.
        if (valor)
            exec(QStringLiteral("UPDATE Divisas SET Valor = %1 WHERE Codigo = 'P'")
                     .arg(QLatin1String(valor)));
        // Repeated in each pass and placed after the UPDATE, so that the summary query below works
        // with the value just stored.
        EjecutarEnUnidad({ ValorMonedaResumenLIVA() });
        for (const bool debito : { true, false }) {
            const QStringList esperado
                = filasDe(conFuncion.arg(debito ? QStringLiteral(">") : QStringLiteral("<")));
            // Two empty lists would be equal; this makes sure there is something to compare. With
            // the currency worth 0 no particular amount is expected, only that both queries agree.
            ASSERT_FALSE(esperado.isEmpty());
            EXPECT_EQ(filasDe(SelectResumenTasasLIVA(debito)), esperado);
        }
    }
}

} // namespace
