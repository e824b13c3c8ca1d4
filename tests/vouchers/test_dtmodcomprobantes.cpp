// Loading a voucher and its VAT rows, the filter of a user's points of sale, and the names and
// numbers read from stored vouchers.

#include "comprobantes_prueba.h"

#include "foundation/kzstring.h"
#include "session/permisos.h"
#include "tests/support/msjguion.h"

using pruebas::comprobanteCompleto;
using pruebas::ComprobantesTest;

TEST_F(ComprobantesTest, LoadingByIdClearsTheRecordOrLeavesItAlone)
{
    TRComprobante c = comprobanteCompleto();
    EXPECT_FALSE(CargarComprobante(0, c));
    EXPECT_EQ(c.NombreEmpresa, comprobanteCompleto().NombreEmpresa); // untouched
    EXPECT_FALSE(CargarComprobante(424242, c));
    EXPECT_FALSE(ComprobanteTieneDatos(c)); // cleared
    EXPECT_EQ(c.Usuario, QString());

    // Columns written by other code: a currency and a time left NULL, 64-bit ids.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Empresa, Divisa, Hora, "
         "NombreEmpresa, Total) VALUES (7, 30712345678123, 12, NULL, NULL, 'Ab', 10.5)");
    ASSERT_TRUE(CargarComprobante(7, c));
    EXPECT_EQ(c.IdEntidad, 30712345678123);
    EXPECT_EQ(c.IdEmpresa, 12);
    EXPECT_EQ(c.Divisa, 0);
    EXPECT_EQ(c.Hora, 0.0);
    EXPECT_EQ(c.Estado, Estados::Activo); // the column's default
    EXPECT_EQ(c.TipoDoc, 99);
    EXPECT_EQ(c.Total, pruebas::imp("10.5"));
    EXPECT_EQ(c.CotizacionDivisa, 1);

    // Without the voucher store nothing is read and the record stays as it was.
    LiberarDtModComprobantes();
    c.Concepto = QStringLiteral("queda");
    EXPECT_FALSE(CargarComprobante(7, c));
    EXPECT_EQ(c.Concepto, QStringLiteral("queda"));
    EXPECT_EQ(GetNroLegalComprobante(7), QString());
    CrearDtModComprobantes(); // as the start-up left it, for the tests after this one
}

// A form that lets a user open a voucher by id asks for the entity and the allowed points of
// sale: another entity's voucher, a deleted one, or one of a denied point of sale is not loaded.
TEST_F(ComprobantesTest, LoadingForAUserAppliesTheEntityAndDeniedPointsOfSale)
{
    FijarEsSupervisor([] { return false; });
    UsuarioActual.IdUsuario = 12;
    UsuarioActual.FiltraSisXEntActiva = true;
    exec("INSERT INTO UsuariosPuntosDeVentasDenegados (Id_Usuario, Id_PtoVta) VALUES (12, 4)");
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_PtoVta, Estado) VALUES "
         "(1, 5, 3, 20), (2, 5, 4, 20), (3, 6, 3, 20), (4, 5, 3, 22), (5, 5, 3, 3)");
    struct Caso
    {
        qint32 id;
        bool sinFiltro, conFiltro;
    };
    const Caso casos[] = {
        { 1, true, true }, { 2, true, false }, // denied point of sale
        { 3, true, false }, // another entity
        { 4, true, false }, // deleted
        { 5, true, true }, // annulled vouchers are still shown
    };
    for (const Caso &c : casos) {
        TRComprobante comp;
        EXPECT_EQ(CargarComprobante(c.id, comp), c.sinFiltro) << c.id;
        EXPECT_EQ(CargarComprobante(c.id, comp, 0x29), c.conFiltro) << c.id;
    }
}

TEST_F(ComprobantesTest, VATRowsLoadTheFirstTenThatAreNotDeleted)
{
    exec("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
         "ImpNoGrabado, ImporteIVA, Estado) VALUES "
         "(8, 5, 21, 100.123456789, 0, 21.025925926, 22), " // deleted: skipped
         "(8, 4, 10.5, 200, 1.5, 21, 3), " // annulled: kept
         "(8, 5, 21, 1, 0, 0.21, 20), (8, 5, 21, 2, 0, 0.42, 20), (8, 5, 21, 3, 0, 0.63, 20), "
         "(8, 5, 21, 4, 0, 0.84, 20), (8, 5, 21, 5, 0, 1.05, 20), (8, 5, 21, 6, 0, 1.26, 20), "
         "(8, 5, 21, 7, 0, 1.47, 20), (8, 5, 21, 8, 0, 1.68, 20), (8, 5, 21, 9, 0, 1.89, 20), "
         "(8, 5, 21, 10, 0, 2.1, 20), (9, 6, 27, 50, 0, 13.5, 20)");
    TARCompIVA iva;
    iva[0].ImporteIVA = 999;
    CargarCompIVA(0, iva);
    EXPECT_EQ(iva[0].ImporteIVA, 999); // id 0: nothing happens

    CargarCompIVA(8, iva);
    EXPECT_EQ(iva[0].IdTasaIVA, 4);
    EXPECT_EQ(iva[0].PorcIVA, pruebas::imp("10.5"));
    EXPECT_EQ(iva[0].BaseImp, 200);
    EXPECT_EQ(iva[0].ImpNoGrabado, pruebas::imp("1.5"));
    EXPECT_EQ(iva[0].IdComprobante, 8);
    EXPECT_GT(iva[0].IdCompTasasIVA, 0);
    for (size_t i = 1; i < iva.size(); ++i)
        EXPECT_EQ(iva[i].BaseImp, qint64(i)) << i;

    CargarCompIVA(9, iva); // fewer rows: the rest cleared
    EXPECT_EQ(iva[0].IdTasaIVA, 6);
    EXPECT_EQ(iva[1].IdTasaIVA, 0);
    EXPECT_EQ(iva[9].BaseImp, 0);
}

TEST_F(ComprobantesTest, NamesAndLegalNumbersOfStoredVouchers)
{
    struct Caso
    {
        const char *ptoVta, *nro, *legal;
    };
    const Caso legales[] = {
        { "1", "123", "0001-00000123" },
        { "0001", "123456789", "0001-123456789" },
        { "", "", "0000-00000000" },
    };
    for (const Caso &c : legales)
        EXPECT_EQ(NroLegalComprobante(QString::fromLatin1(c.ptoVta), QString::fromLatin1(c.nro)),
            QString::fromLatin1(c.legal));

    exec("INSERT INTO Facturas (Id_Comprobante, TipoComprobante, NroPtoVta, NroComprobante, "
         "Fecha, Vence, Usuario, Estado) VALUES "
         "(1, 12, '0002', '45', '2026-02-01', NULL, 'ana', 2), "
         "(2, 18, '0002', '7', '2026-01-15', '2026-02-15', 'beto', 3), "
         "(3, 91, '0001', '12', '2026-03-01', NULL, NULL, 20)");
    EXPECT_EQ(GetNombreYNroComprobante(1), QStringLiteral("Factura-A 0002-00000045"));
    EXPECT_EQ(GetNombreYNroComprobante(99), QStringLiteral(" 0000-00000000"));
    EXPECT_EQ(GetNombreAbrevYNroComprobante(2), QStringLiteral("NCr-A 0002-00000007"));
    EXPECT_EQ(GetNombreAbrevYNroComprobante(99), QString());
    EXPECT_EQ(GetNombreAbrevYNroComprobante(0), QString());
    EXPECT_EQ(GetNroLegalComprobante(1), QStringLiteral("0002-00000045"));
    EXPECT_EQ(GetNroLegalComprobante(0), QString());
    EXPECT_EQ(GetNombreAbrevComprobanteXId(2), QStringLiteral("NCr-A"));
    EXPECT_EQ(GetNombreEstado(3), QStringLiteral("Anulado"));
    EXPECT_EQ(
        GetNombresEstados(SetOfEstadoComprobante { 2, 3 }), QStringLiteral("Impago, Anulado"));
    EXPECT_EQ(GetNombresEstados(SetOfEstadoComprobante {}), QString());

    // Ordered by date.
    EXPECT_EQ(GetNombresYNrosComprobantes(QStringLiteral("1,2,3")),
        QStringLiteral("NCr-A 0002-00000007; FactA 0002-00000045; RetIB 0001-00000012"));
    EXPECT_EQ(GetNombresYNrosComprobantes(QString()), QString());
    MsjGuion guion;
    EXPECT_EQ(GetNombresYNrosComprobantes(QStringLiteral("1) OR (1=1")), QString());
    EXPECT_EQ(guion.pedidos().size(), 1u);

    EXPECT_EQ(GetTipoComprobante(2), 18);
    EXPECT_EQ(GetTipoComprobante(99), 0);
    EXPECT_EQ(GetEstadoComprobante(2), Estados::Anulado);
    EXPECT_EQ(GetUsuarioComprobante(2), QStringLiteral("beto"));
    EXPECT_EQ(GetUsuarioComprobante(3), QString());
    EXPECT_EQ(FechaAQDate(GetFechaComprobante(1)), QDate(2026, 2, 1));
    EXPECT_EQ(GetFechaComprobante(99), 0.0);
    EXPECT_EQ(FechaAQDate(GetVenceComprobante(2)), QDate(2026, 2, 15));
    EXPECT_EQ(GetVenceComprobante(1), 0.0);
}

TEST_F(ComprobantesTest, StatesOfVoucherTypes)
{
    SetOfEstadoComprobante estados { 1 };
    GetEstadosTiposComprobantes(SetOfTipoComprobante {}, estados);
    EXPECT_TRUE(estados.vacio());
    // Orders are invoiced or delivered; the deleted state is never an active one.
    GetEstadosTiposComprobantes(SetOfTipoComprobante { 6 }, estados);
    EXPECT_EQ(ConjuntoATexto(estados), QStringLiteral("3,7,8,14,99"));
}

TEST(ListasIds, OnlyDigitsAndCommas)
{
    for (const char *valida : { "1", "1,2,3", "0012,7" })
        EXPECT_TRUE(EsListaIdsValida(QString::fromLatin1(valida))) << valida;
    for (const char *invalida : { "", "1,", ",1", "1,,2", "1 ,2", "1;2", "1) OR (1=1", "-1" })
        EXPECT_FALSE(EsListaIdsValida(QString::fromLatin1(invalida))) << invalida;
    // Lists of many ids (a picker over a whole year of vouchers) are lists too.
    QStringList muchos;
    for (int i = 1; i <= 100000; ++i)
        muchos << QString::number(i);
    EXPECT_TRUE(EsListaIdsValida(muchos.join(u',')));
    EXPECT_FALSE(EsListaIdsValida(muchos.join(u',') + QStringLiteral(",x")));
}
