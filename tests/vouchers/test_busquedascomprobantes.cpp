// Look-ups by number, counts and latest vouchers of a company, VAT and other-tax totals, next
// numbers worked out from the stored vouchers, and copies per numerator.

#include "comprobantes_prueba.h"

#include "tests/support/msjguion.h"
#include "vouchers/busquedascomprobantes.h"

using pruebas::ComprobantesTest;

namespace {

// Checks the look-ups that read stored vouchers: existence, search by number, counts, latest
// voucher, tax totals, next number and copies. The fixture adds points of sale 3 ('0001') and 4
// ('0002') for entity 5. Each test then inserts its own rows with fixed ids and compares the
// results with them. The data is laid out so that near misses, such as deleted rows, another
// entity or the same number elsewhere, would change the result if a filter were dropped.
class BusquedasTest : public ComprobantesTest
{
protected:
    void SetUp() override
    {
        ComprobantesTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // stop by itself before using the database.
        if (HasFatalFailure())
            return;
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(3, 5, '0001', 'Mostrador'), (4, 5, '0002', 'Depósito')");
    }
};

} // namespace

// The legal-number check reads the numbers as the user does; the exact check compares the
// stored text. Annulled vouchers still exist, deleted ones and other entities' do not.
TEST_F(BusquedasTest, ExistenceByExactAndByLegalNumber)
{
    // The first four rows differ in number, state and entity. The fifth is a received voucher of
    // issuer 90 whose point of sale and number are stored without padding.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, "
         "TipoComprobante, NroComprobante, Id_Emisor, Estado) VALUES "
         "(1, 5, 1, 3, '0001', 13, '00000123', NULL, 20), "
         "(2, 5, 1, 3, '0001', 13, '00000200', NULL, 3), "
         "(3, 5, 1, 3, '0001', 13, '00000300', NULL, 22), "
         "(4, 6, 1, 3, '0001', 13, '00000400', NULL, 20), "
         "(5, 5, 1, 4, '2', 26, '77', 90, 20)");
    struct Caso
    {
        const char *ptoVta;
        const char *nro;
        bool legal;
    };
    const Caso casos[] = {
        { "1", "123", true },
        { "0001", "00000123", true },
        { "1", "0123", true },
        { "1", "200", true }, // annulled
        { "1", "300", false }, // deleted
        { "1", "400", false }, // another entity
        { "2", "123", false },
        { "1", "1230", false },
        { "1", "12", false },
    };
    MsjGuion guion;
    // Both parts match by numeric value: "1" and "0123" find '0001' and '00000123'. The whole
    // number has to agree, so 12 and 1230 do not find 123.
    for (const Caso &c : casos) {
        const QString ptoVta = QString::fromLatin1(c.ptoVta), nro = QString::fromLatin1(c.nro);
        EXPECT_EQ(ExisteComprobanteXNroLegal(13, ptoVta, nro, false), c.legal)
            << c.ptoVta << "-" << c.nro;
    }
    // The same point of sale and number under another type do not count.
    EXPECT_FALSE(ExisteComprobanteXNroLegal(12, QStringLiteral("1"), QStringLiteral("123"), false));
    EXPECT_TRUE(ExisteComprobanteXNro(3, 13, QStringLiteral("00000123"), false));
    EXPECT_FALSE(ExisteComprobanteXNro(3, 13, QStringLiteral("123"), false)); // exact text only
    EXPECT_TRUE(ExisteComprobanteXNro(3, 13, QStringLiteral("00000200"), false));
    EXPECT_FALSE(ExisteComprobanteXNro(3, 13, QStringLiteral("00000300"), false));
    // With the last argument false the checks answer without showing a message.
    EXPECT_TRUE(guion.pedidos().empty());

    // A received voucher: by issuer, with the point of sale padded.
    EXPECT_TRUE(
        ExisteComprobanteDeEmisor(26, 90, QStringLiteral("0002"), QStringLiteral("077"), false));
    EXPECT_FALSE(
        ExisteComprobanteDeEmisor(26, 91, QStringLiteral("2"), QStringLiteral("77"), false));
    // Issuer 0 finds nothing, even though the number exists for issuer 90.
    EXPECT_FALSE(
        ExisteComprobanteDeEmisor(26, 0, QStringLiteral("2"), QStringLiteral("77"), false));

    // Typed text stays a value: a quote neither breaks the query nor matches everything.
    EXPECT_FALSE(
        ExisteComprobanteXNroLegal(13, QStringLiteral("1"), QStringLiteral("1' OR '1'='1"), false));
    EXPECT_FALSE(ExisteComprobanteXNro(3, 13, QStringLiteral("x' OR 1=1 -- "), false));

    // Told when asked to.
    EXPECT_TRUE(ExisteComprobanteXNroLegal(13, QStringLiteral("1"), QStringLiteral("123"), true));
    EXPECT_TRUE(ExisteComprobanteXNro(3, 13, QStringLiteral("00000123"), true));
    // The legal check was given "1" and "123", yet its message shows the padded form. These are
    // the only two texts, as the earlier calls kept silent.
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("Ya existe el comprobante Factura-B : 0001-00000123"),
            QStringLiteral("Ya exite el comprobante Factura-B : 0001-00000123") }));
}

TEST_F(BusquedasTest, IdsByNumberAndSearchByNumber)
{
    // User 12 must not be a supervisor here: the denied point of sale at the end of the test is
    // recorded for this user.
    FijarEsSupervisor([] { return false; });
    UsuarioActual.IdUsuario = 12;
    UsuarioActual.FiltraSisXEntActiva = true;
    // Number 123 exists at both points of sale and number 55 from two issuers, so a look-up that
    // ignored either would return the wrong id.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, "
         "TipoComprobante, NroComprobante, Id_Empresa, Id_Emisor, Estado) VALUES "
         "(1, 5, 1, 3, '0001', 13, '00000123', 50, NULL, 20), "
         "(2, 5, 1, 4, '0002', 13, '00000123', 50, NULL, 20), "
         "(3, 5, 1, 4, '0002', 26, '00000055', 60, 60, 20), "
         "(4, 5, 1, 4, '0002', 26, '00000055', 61, 61, 20), "
         "(5, 5, 1, 3, '0001', 13, '00000124', 50, NULL, 22)");
    EXPECT_EQ(GetIdComprobanteXNro(13, 3, QStringLiteral("00000123")), 1);
    EXPECT_EQ(GetIdComprobanteXNro(13, 4, QStringLiteral("00000123")), 2);
    // These look-ups compare the stored text, so the unpadded number gives 0, the result for not
    // found.
    EXPECT_EQ(GetIdComprobanteXNro(13, 3, QStringLiteral("123")), 0);
    EXPECT_EQ(GetIdComprobanteXNro(13, 3, QStringLiteral("00000124")), 0); // deleted
    EXPECT_EQ(
        GetIdComprobanteDeEmisorXNro(26, 61, QStringLiteral("0002"), QStringLiteral("00000055")),
        4);
    EXPECT_EQ(
        GetIdComprobanteDeEmisorXNro(26, 62, QStringLiteral("0002"), QStringLiteral("00000055")),
        0);

    struct Caso
    {
        quint8 tipo;
        qint32 empresa;
        const char *ptoVta, *nro;
        qint32 id;
    };
    const Caso casos[] = {
        { 13, 0, "0001", "123", 1 }, // a sales voucher, whatever its company
        { 13, 999, "0001", "0000123", 1 },
        { 26, 61, "0002", "55", 4 }, // a purchase: only the given company's
        { 26, 60, "0002", "55", 3 }, { 26, 62, "0002", "55", 0 },
        { 13, 0, "0001", "12a", 0 }, // not a number: nothing
        { 13, 0, "0001", "-123", 0 }, { 13, 0, "0001", "", 0 }, { 13, 0, "0001", "1 OR 1=1", 0 },
        { 13, 0, "0001", "124", 0 }, // deleted
    };
    // The voucher record is new on each pass, so an id left by an earlier hit cannot pass for a
    // result; when nothing is found its id is 0.
    for (const Caso &c : casos) {
        TRComprobante comp;
        const bool hallado = BuscarComprobantePorNumero(
            c.tipo, c.empresa, QString::fromLatin1(c.ptoVta), QString::fromLatin1(c.nro), comp);
        EXPECT_EQ(hallado, c.id != 0) << c.nro;
        EXPECT_EQ(comp.IdComprobante, c.id) << c.nro;
    }
    // A point of sale the user may not use hides its vouchers.
    exec("INSERT INTO UsuariosPuntosDeVentasDenegados (Id_Usuario, Id_PtoVta) VALUES (12, 4)");
    TRComprobante comp;
    // Voucher 2 has this number at point of sale 4 and is hidden by the denial alone; voucher 1,
    // at point of sale 3, is still found below.
    EXPECT_FALSE(
        BuscarComprobantePorNumero(13, 0, QStringLiteral("0002"), QStringLiteral("123"), comp));
    EXPECT_TRUE(
        BuscarComprobantePorNumero(13, 0, QStringLiteral("0001"), QStringLiteral("123"), comp));
}

TEST_F(BusquedasTest, CountsAndLatestVouchersOfACompany)
{
    // Each row is there to be counted or left out: 4 is annulled, 5 deleted, 6 belongs to another
    // entity and 7 to another company. Vouchers 8 and 9 differ in state for the type and state
    // look-up.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Empresa, TipoComprobante, "
         "NroComprobante, Fecha, Estado) VALUES "
         "(1, 5, 50, 13, '9', '2026-01-10', 2), (2, 5, 50, 13, '10', '2026-01-05', 1), "
         "(3, 5, 50, 12, '3', '2026-02-01', 2), (4, 5, 50, 13, '11', '2026-03-01', 3), "
         "(5, 5, 50, 13, '12', '2026-03-02', 22), (6, 6, 50, 13, '13', '2026-03-03', 2), "
         "(7, 5, 51, 13, '1', '2026-01-01', 2), "
         "(8, 5, 50, 25, '1', '2026-01-01', 8), (9, 5, 50, 25, '2', '2026-01-02', 7)");
    EXPECT_EQ(ContarComprobantesTipoEmpresa(13, 50), 2); // not annulled, deleted, other entity
    EXPECT_EQ(ContarComprobantesTipoEmpresa(13, 0), 0);

    const TDateTime ene1 = QDateAFecha(QDate(2026, 1, 1)), ene31 = QDateAFecha(QDate(2026, 1, 31));
    // Date-range counts leave out only the deleted, of every entity.
    EXPECT_EQ(ContarComprobantesEmpresa(50, {}, {}, 0, 0), 7);
    // Vouchers 1, 2, 4 and 6: annulled ones and the other entity count here, unlike in the count
    // by type above. Restricting the state to 2 leaves 1 and 6.
    EXPECT_EQ(ContarComprobantesEmpresa(50, SetOfTipoComprobante { 13 }, {}, 0, 0), 4);
    EXPECT_EQ(ContarComprobantesEmpresa(50, SetOfTipoComprobante { 13 }, { 2 }, 0, 0), 2);
    // Vouchers 1, 2, 8 and 9. Number 8 is dated on the first day itself, so the lower limit is
    // included. A limit of 0 leaves that side open.
    EXPECT_EQ(ContarComprobantesEmpresa(50, {}, {}, ene1, ene31), 4);
    EXPECT_EQ(ContarComprobantesEmpresa(50, {}, {}, 0, ene31), 4);
    // Of the four January vouchers, leaving out 1 and 8 keeps 2 and 9.
    EXPECT_EQ(
        ContarComprobantesEmpresaExcluyendo(50, {}, {}, ene1, ene31, QStringLiteral("1,8")), 2);
    // An empty exclusion list gives 0, not the full count of 7, and so does text that is not a
    // list of ids.
    EXPECT_EQ(ContarComprobantesEmpresaExcluyendo(50, {}, {}, 0, 0, QString()), 0);
    EXPECT_EQ(ContarComprobantesEmpresaExcluyendo(50, {}, {}, 0, 0, QStringLiteral("1) OR (1")), 0);

    const SetOfTipoComprobante facturas { 12, 13 };
    EXPECT_EQ(GetUltIdComprobanteEmpresa(facturas, 50), 3);
    EXPECT_EQ(GetUltIdComprobanteEmpresaXFecha(facturas, 50), 3);
    EXPECT_EQ(GetUltIdComprobanteEmpresaXNro(facturas, 50), 2); // 10 above 9 and 3
    // An empty set of types finds nothing here, whereas in the date-range counts it means no
    // restriction by type.
    EXPECT_EQ(GetUltIdComprobanteEmpresa({}, 50), 0);
    // Voucher 9 has the higher id and the later date, yet 8 is returned: the state decides. Type
    // 13 has no voucher that qualifies, hence 0 below.
    EXPECT_EQ(GetUltIdComprobanteTipoEstado(25, 50), 8);
    EXPECT_EQ(GetUltIdComprobanteTipoEstado(13, 50), 0);
}

TEST_F(BusquedasTest, VATAndOtherTaxTotals)
{
    exec("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, BaseImp, ImporteIVA, "
         "Estado) VALUES (1, 5, 100.10, 21.021, 20), (1, 4, 50, 5.25, 20), (1, 5, 999, 9, 3), "
         "(1, 5, 999, 9, 22), (2, 5, 0.2, 0.042, 20)");
    exec("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Comprobante, BaseImp, Importe, "
         "EsCptoNoGravado, Estado) VALUES (1, 100, 3.5, FALSE, 20), (1, 0, 12.25, TRUE, 20), "
         "(1, 0, 40, TRUE, 22), (2, 10, 0.1, FALSE, 20), (2, 10, 77, FALSE, 3)");
    using pruebas::imp;
    // Starting at -1 shows that the functions write their results even when the total is zero.
    TImporte base = -1, importe = -1;
    // Rate 0 takes in all rates: 100.10 + 50 = 150.1 and 21.021 + 5.25 = 26.271. The rows in
    // states 3 and 22 are left out.
    GetTotalesIVAComprobante(1, 0, base, importe);
    EXPECT_EQ(base, imp("150.1"));
    EXPECT_EQ(importe, imp("26.271"));
    GetTotalesIVAComprobante(1, 5, base, importe);
    EXPECT_EQ(base, imp("100.1"));
    // Voucher 0 must set the base to 0 rather than leave the 100.1 of the call before.
    GetTotalesIVAComprobante(0, 0, base, importe);
    EXPECT_EQ(base, 0);
    GetTotalesIVAComprobante(3, 0, base, importe);
    EXPECT_EQ(importe, 0);
    // Adds up rate 5 of both vouchers: 100.10 + 0.2 = 100.3 and 21.021 + 0.042 = 21.063.
    GetTotalesIVAComprobantes(QStringLiteral("1,2"), 5, base, importe);
    EXPECT_EQ(base, imp("100.3"));
    EXPECT_EQ(importe, imp("21.063"));
    GetTotalesIVAComprobantes(QString(), 0, base, importe);
    EXPECT_EQ(base, 0);
    EXPECT_EQ(importe, 0);
    // The base is 100 + 0 + 10 = 110 and the amount 3.5 + 12.25 + 0.1 = 15.85; untaxed concepts
    // count, while the rows of 40 (deleted) and 77 (annulled) do not.
    GetTotalesOtrosTributosComprobantes(QStringLiteral("1,2"), base, importe);
    EXPECT_EQ(base, 110);
    EXPECT_EQ(importe, imp("15.85"));
    // Takes only the rows flagged EsCptoNoGravado that are still active. Voucher 2 has none
    // flagged, so its total is 0.
    EXPECT_EQ(GetTotalConceptosNoGravados(1), imp("12.25"));
    EXPECT_EQ(GetTotalConceptosNoGravados(2), 0);
    EXPECT_EQ(GetTotalConceptosNoGravados(0), 0);
}

// The next number comes from the highest all-digit number, or from the end of a range of
// numbers a voucher covers when that is higher.
TEST_F(BusquedasTest, NextNumberFromTheStoredVouchers)
{
    // With no voucher stored, numbering starts at 1.
    EXPECT_EQ(GetProxNroSegunComprobantes(3, 13), QStringLiteral("1"));
    exec("INSERT INTO Facturas (Id_Entidad, Id_PtoVta, NroPtoVta, TipoComprobante, "
         "NroComprobante, NroCompHasta, CodigoProvincia, Estado) VALUES "
         "(5, 3, '0001', 13, '00000099', NULL, NULL, 20), "
         "(5, 3, '0001', 13, '00000098', '150', NULL, 20), "
         "(5, 3, '0001', 13, '0000A999', NULL, NULL, 20), " // letters: ignored
         "(5, 3, '0001', 13, '00000500', '600', NULL, 22), " // deleted
         "(6, 3, '0001', 13, '00000700', NULL, NULL, 20), " // another entity
         "(5, 3, '0001', 12, '00000010', NULL, NULL, 20), "
         "(5, 3, '0001', 105, '41', NULL, 2, 20), (5, 3, '0001', 105, '7', NULL, 3, 20)");
    // The highest number is 99, but voucher 98 covers a range up to 150, so the next is 151.
    EXPECT_EQ(GetProxNroSegunComprobantes(3, 13), QStringLiteral("151"));
    EXPECT_EQ(
        GetProxNroSegunComprobantesNroPtoVta(QStringLiteral("0001"), 13), QStringLiteral("151"));
    EXPECT_EQ(GetProxNroSegunComprobantes(3, 12), QStringLiteral("11"));
    EXPECT_EQ(GetProxNroSegunComprobantes(4, 13), QStringLiteral("1"));
    // Without the range ends the highest number counts again: 99 + 1 = 100.
    exec("UPDATE Facturas SET NroCompHasta = NULL");
    EXPECT_EQ(GetProxNroSegunComprobantes(3, 13), QStringLiteral("100"));
    // Withholdings are numbered separately by province: 41 gives 42 in province 2, 7 gives 8 in
    // province 3, and province 4, with none stored, starts at 1.
    EXPECT_EQ(GetProxNroRetIBProvincia(3, 2), QStringLiteral("42"));
    EXPECT_EQ(GetProxNroRetIBProvincia(3, 3), QStringLiteral("8"));
    EXPECT_EQ(GetProxNroRetIBProvincia(3, 4), QStringLiteral("1"));
}

// Copies are kept by point of sale and type: setting 3 for type 13 leaves type 12 at 1. A pair
// without a numerator row reads as 0.
TEST_F(BusquedasTest, CopiesPerNumerator)
{
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro, Copias) VALUES "
         "(3, 13, 1, 2), (3, 12, 1, 1)");
    EXPECT_EQ(GetCopiasComprobante(3, 13), 2);
    SetCopiasComprobante(3, 13, 3);
    EXPECT_EQ(GetCopiasComprobante(3, 13), 3);
    EXPECT_EQ(GetCopiasComprobante(3, 12), 1);
    EXPECT_EQ(GetCopiasComprobante(4, 13), 0);
}
