// The article browser of the invoicing screen, the supplier code a layout prints, and whether the
// screen's prices include VAT.

#include "articles/dtmodarticulos.h"
#include "invoicing/busquedaarticulo.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/renglonarticulo.h"
#include "printing/kzforms.h"
#include "session/usuarios.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/printing/formularios_prueba.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;

// Fixture with one article, a few supplier codes for it and user 7 as the current user. The tests
// open the screen in a given mode, edit the draft's header or lines through the base helpers, and
// replace the screen's pickers with hooks that answer at once. The current user and the loaded
// print layout are globals, so TearDown puts both back before the base class tears down.
class ArticuloFacturadorTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, PrecioVenta1, "
             "Divisa, Id_TasaIVA, PorcentajeAlicuotaIVA, GravadoIVA, Estado) VALUES "
             "(1, 5, 'A1', 'Tornillo', 100, 'P', 5, 21, 100, 20)");
        // Only TOR-9 and TOR-1 are expected from CodigosProveedorArticulo: the NULL code and the
        // row in state 22 must drop out. They go in as 9 then 1, so the expected order 1, 9 can't
        // come from insertion order.
        exec("INSERT INTO Articulos_Proveedores (Id_Proveedor, Id_Articulo, CodigoProv, Estado) "
             "VALUES "
             "(43, 1, NULL, 20), (43, 1, 'TOR-9', 20), (43, 1, 'TOR-1', 20), (44, 1, 'VIEJO', 22)");
    }
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be checked here before going on.
        if (HasFatalFailure())
            return;
        m_usuarioAnterior = UsuarioActual;
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("cajero");
    }
    void TearDown() override
    {
        // The supplier code test assigns a layout to this global; left there, it would make later
        // tests ask for a supplier code.
        FormularioFrm = TRFormularioFrm {};
        UsuarioActual = m_usuarioAnterior;
        FacturacionTest::TearDown();
    }

private:
    TRUsuario m_usuarioAnterior;
};

TEST_F(ArticuloFacturadorTest, BuscadorPorModo)
{
    // Arguments of the latest picker call, overwritten on each call and compared after each
    // search.
    struct Llamada
    {
        int orden = -1;
        quint8 tipoPrecio = 0;
        SetOfByte tipos;
        bool venta = false, compra = false;
    } ultima;
    // Steers the fake picker: a negative value cancels, any other is returned as the chosen
    // article id.
    qint64 elegir = 1;
    platform::ScopedHook<TModalResult(
        int, quint8, const QString &, const SetOfByte &, bool, bool, TRArticulo &)>
        buscador(ServiciosFacturador().MostrarArticulos,
            [&](int orden, quint8 tipoPrecio, const QString &, const SetOfByte &tipos, bool venta,
                bool compra, TRArticulo &art) {
                ultima = { orden, tipoPrecio, tipos, venta, compra };
                if (elegir < 0)
                    return TModalResult(QMessageBox::Cancel);
                // Only the id is filled in, so the code A1 checked below can only come from
                // loading the article again.
                art.IdArticulo = qint32(elegir);
                return TModalResult(QMessageBox::Ok);
            });
    // Article modes pass an empty type set, concept modes 2 and the bank expense 3. The sale flag
    // has no column because it is expected to be the opposite of compra.
    const struct
    {
        F modo;
        SetOfByte tipos;
        bool compra;
    } casos[] = {
        { F::TFFactArticulos, {}, false },
        { F::TFFactConcepto, { 2 }, false },
        { F::TFGastoBancario, { 3 }, true },
        { F::TFNOrdenCompraArticulos, {}, true },
        { F::TFNOrdenCompraConcepto, { 2 }, true },
        { F::TFFCompraArticulos, {}, true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(int(c.modo));
        TFrmFacturador &frm = abrir(c.modo);
        // The header's price selection must reach the picker as its price type; 3 differs from the
        // recorder's initial 0.
        cabecera([](platform::Query &q) {
            q.fieldByName(QStringLiteral("PrecioSeleccionado")).setAsInteger(3);
        });
        ASSERT_TRUE(BuscarArticulo(frm.Edicion(), ArtOrdXCodigo));
        EXPECT_EQ(frm.Edicion().Art.Codigo, QStringLiteral("A1")) << "cargado de nuevo por id";
        EXPECT_EQ(ultima.orden, int(ArtOrdXCodigo));
        EXPECT_EQ(ultima.tipoPrecio, 3);
        EXPECT_EQ(ultima.tipos, c.tipos);
        EXPECT_EQ(ultima.compra, c.compra);
        EXPECT_EQ(ultima.venta, !c.compra);
    }
    // Cancelled, or an article that is not there: nothing loaded.
    TFrmFacturador &frm = abrir(F::TFFactArticulos);
    // Two different ways to fail: -1 makes the picker cancel, while 999 is accepted but matches no
    // article. Both must return false and leave the article id at 0.
    elegir = -1;
    EXPECT_FALSE(BuscarArticulo(frm.Edicion(), ArtOrdXId));
    elegir = 999;
    EXPECT_FALSE(BuscarArticulo(frm.Edicion(), ArtOrdXId));
    EXPECT_EQ(frm.Edicion().Art.IdArticulo, 0);
}

TEST_F(ArticuloFacturadorTest, CodigoDeProveedorSoloSiElFormularioLoImprime)
{
    EXPECT_EQ(CodigosProveedorArticulo(1), (QStringList { "TOR-1", "TOR-9" }));
    // Counts the prompts, which tells a line that never asked from one that asked and got nothing.
    int preguntas = 0;
    platform::ScopedHook<TModalResult(qint64, QString &)> elegir(
        ServiciosFacturador().SeleccionarCodigoProveedorArticulo, [&](qint64 id, QString &codigo) {
            ++preguntas;
            EXPECT_EQ(id, 1);
            codigo = QStringLiteral("TOR-9");
            return TModalResult(QMessageBox::Ok);
        });
    TRArticulo art;
    ASSERT_TRUE(CargarArticulo(ArtOrdXId, 1, art));
    // Opens a new screen in the mode, initialises one line from the article and reads the stored
    // supplier code back from the current draft. A NULL or blank column comes back as an empty
    // string.
    const auto linea = [&](F modo) {
        abrir(modo);
        renglon([&](platform::Query &) { InicializarRenglonTmp(FrmFacturador->Edicion(), art); });
        return valor(QStringLiteral("SELECT CodigoArticuloProveedor FROM TMP_ComprobanteDetalle "
                                    "WHERE Id_TmpComp = %1")
                         .arg(idTmp()))
            .toString()
            .trimmed();
    };
    EXPECT_TRUE(linea(F::TFFactArticulos).isEmpty());
    EXPECT_EQ(preguntas, 0);

    // With a layout that carries this field, the same sales line now asks once and stores the
    // chosen TOR-9. The purchase line after it must leave the count at 1.
    auto f = formularios::nuevo();
    f->Campos[7] = formularios::campo(QStringLiteral("CodArtProveedorRn"), 100, 10);
    FormularioFrm = *f;
    EXPECT_EQ(linea(F::TFFactArticulos), QStringLiteral("TOR-9"));
    EXPECT_EQ(preguntas, 1);
    EXPECT_TRUE(linea(F::TFFCompraArticulos).isEmpty()) << "sólo en ventas";
    EXPECT_EQ(preguntas, 1);
}

TEST_F(ArticuloFacturadorTest, PreciosConIVASegunCondiciones)
{
    // Each row pairs the entity's VAT condition with the draft's. For 2/2 a sale is false, turns
    // true with PreciosConIVAEnFactura, and a purchase stays false even with it. Conditions 4 and
    // 7 each have their own option, and 7 is true on a purchase without one.
    const struct
    {
        int entidad, cliente;
        F modo;
        const char *opcion; // branch option turned on, or none
        bool conIVA;
    } casos[] = {
        { 2, 1, F::TFFactArticulos, nullptr, true },
        { 2, 2, F::TFFactArticulos, nullptr, false },
        { 2, 2, F::TFFactArticulos, "PreciosConIVAEnFactura", true },
        { 2, 2, F::TFFCompraArticulos, "PreciosConIVAEnFactura", false },
        { 2, 4, F::TFFactArticulos, nullptr, false },
        { 2, 4, F::TFFactArticulos, "PreciosConIVAEnFacturaExento", true },
        { 2, 7, F::TFFactArticulos, nullptr, false },
        { 2, 7, F::TFFactArticulos, "PreciosConIVAEnFacturaMonotributo", true },
        { 2, 7, F::TFFCompraArticulos, nullptr, true },
        { 2, 5, F::TFFactArticulos, nullptr, true },
        { 2, 6, F::TFFactArticulos, nullptr, true },
        { 2, 10, F::TFFCompraArticulos, nullptr, true },
        { 7, 2, F::TFFactArticulos, nullptr, true },
        { 7, 2, F::TFFCompraArticulos, nullptr, true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.entidad << "/" << c.cliente << "/" << int(c.modo)
                                        << "/" << (c.opcion ? c.opcion : "-"));
        exec(QStringLiteral("UPDATE Entidades SET CodCondIVA = %1").arg(c.entidad));
        // Clears all three options first, so a case never inherits the one turned on by the case
        // before.
        exec("UPDATE Sucursales SET PreciosConIVAEnFactura = 0, PreciosConIVAEnFacturaExento = 0, "
             "PreciosConIVAEnFacturaMonotributo = 0");
        if (c.opcion)
            exec(QStringLiteral("UPDATE Sucursales SET %1 = 1").arg(QLatin1String(c.opcion)));
        // Entity and branch are positioned again after the updates and before the screen opens, so
        // the case runs on the values just written.
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
        abrir(c.modo);
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(c.cliente);
        });
        EXPECT_EQ(PreciosConIVA(FrmFacturador->Edicion()), c.conIVA);
    }
    cerrar();
    // An edition with no draft behind it has no header to read, and the answer must be false.
    TEdicionComprobante sinBorrador;
    EXPECT_FALSE(PreciosConIVA(sinBorrador)) << "sin borrador";
}

} // namespace
} // namespace pruebas
