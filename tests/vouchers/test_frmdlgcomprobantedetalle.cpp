// The voucher line dialog: the article by code or extended code, quantity, price and total kept
// consistent at the branch's price decimals, the line's taxed net and VAT, and what goes back.

#include "comprobantes_prueba.h"

#include "articles/dtmodarticulos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using dialogos::AlMostrarse;
using dialogos::Completar;
using pruebas::imp;

namespace {

class LineaDialogoTest : public pruebas::ComprobantesTest
{
protected:
    void sembrar() override
    {
        ComprobantesTest::sembrar();
        // Entity 6's row of rate 5 comes first: the line must take its own entity's.
        exec("INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA) VALUES "
             "(5, 6, 'IVA 10.5%', 10.5), (5, 5, 'IVA 21%', 21), (4, 5, 'IVA 10.5%', 10.5)");
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, "
             "PrecioVenta1, CostoUltimaCompra, Id_TasaIVA, PorcentajeAlicuotaIVA, GravadoIVA, "
             "Divisa, Rubro, Peso, Id_Unidad, CodUltProveedor, Estado) VALUES "
             "(401, 5, 'A401', 'EXT401', 'Tornillo', 0.336, 0.2, 5, 21, 100, 'D', 7, 1.5, 3, "
             "'PRV9', 20),"
             "(402, 5, 'A402', NULL, 'Medio gravado', 100, 0, 5, 21, 50, 'P', 0, 0, 7, NULL, 20),"
             "(403, 5, 'A403', NULL, 'Viejo', 5, 0, 5, 21, 100, 'P', 0, 0, 7, NULL, 21),"
             "(404, 5, 'ABCDEFGHIJ', 'XYZ', 'Por código', 1, 0, 4, 10.5, 100, 'P', 0, 0, 7, NULL, "
             "20),"
             "(405, 5, 'B405', 'ABCDEFGHIJ', 'Extenso igual a un código', 2, 0, 5, 21, 100, 'P', "
             "0, 0, 7, NULL, 20),"
             "(406, 5, 'B406', 'ABCDEFGHIJKL', 'Por código extenso', 3, 0, 5, 21, 100, 'P', 0, 0, "
             "7, NULL, 20)");
    }

    void decimalesPrecios(int n)
    {
        exec(QStringLiteral("UPDATE Sucursales SET DecimalesPrecios = %1").arg(n));
        ASSERT_TRUE(PosicionarSucursal(1));
    }

    // Runs the dialog on the line with the steps; returns what the entry routine returned.
    template <class F> bool editar(TRCompDetalle &linea, F pasos, quint8 tipoPrecio = 2)
    {
        AlMostrarse<TFrmDlgComprobanteDetalle>(pasos);
        return EditarRenglonComprobante({}, tipoPrecio, linea);
    }
};

TEST_F(LineaDialogoTest, CodeOrExtendedCodeByLength)
{
    struct Caso
    {
        const char *tecleado;
        qint32 articulo;
        const char *descripcion;
        const char *precio;
    };
    const Caso casos[] = {
        { "a401", 401, "Tornillo", "0.336" }, // typed in lower case
        { "ABCDEFGHIJ", 404, "Por código", "1" }, // ten characters: by code
        { "ABCDEFGHIJKL", 406, "Por código extenso", "3" }, // longer: by extended code
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecleado);
        TRCompDetalle linea;
        linea.IdTasaIva = 9;
        ASSERT_TRUE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
            EXPECT_EQ(f->windowTitle(), "Número Comprobante");
            Completar(f->EdtCodigo, QString::fromUtf8(c.tecleado));
            EXPECT_EQ(f->EdtDescripcion->text(), QString::fromUtf8(c.descripcion));
            EXPECT_EQ(f->EdtPrecio->Valor(), imp(c.precio));
            EXPECT_TRUE(f->BtnAceptar->isEnabled());
            QTest::keyClick(f, Qt::Key_F2);
        }));
        EXPECT_EQ(linea.IdArticulo, c.articulo);
        EXPECT_EQ(linea.DescripcionArticulo, QString::fromUtf8(c.descripcion));
        EXPECT_EQ(linea.Precio, imp(c.precio));
        EXPECT_EQ(linea.Cantidad, imp("1"));
        EXPECT_EQ(linea.IdTasaIva, 9); // the caller's
    }
}

TEST_F(LineaDialogoTest, UnknownOrInactiveArticleBlocksAcceptUntilTheCodeIsFixed)
{
    MsjGuion guion;
    TRCompDetalle linea;
    linea.DescripcionArticulo = QStringLiteral("Original");
    ASSERT_TRUE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
        const std::pair<const char *, const char *> malos[] = {
            { "NOEXISTE", "El Artículo \"NOEXISTE\" no existe" },
            { "A403", "El Artículo \"A403\" se encuentra desactivo." },
        };
        for (const auto &[codigo, mensaje] : malos) {
            Completar(f->EdtCodigo, QString::fromLatin1(codigo));
            EXPECT_EQ(f->StatusBar->currentMessage(), QString::fromUtf8(mensaje));
            EXPECT_FALSE(f->BtnAceptar->isEnabled());
            EXPECT_TRUE(f->EdtDescripcion->text().isEmpty());
            EXPECT_TRUE(f->EdtCodigo->hasFocus());
            QTest::keyClick(f, Qt::Key_F2); // refused: the dialog stays open
            EXPECT_TRUE(f->isVisible());
        }
        // A good code clears the message and lets the line through.
        Completar(f->EdtCodigo, QStringLiteral("A401"));
        EXPECT_TRUE(f->StatusBar->currentMessage().isEmpty());
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        // Going back to the accepted code after a wrong one gives the line back as it was.
        Completar(f->EdtDescripcion, QStringLiteral("Tornillo a medida"));
        Completar(f->EdtPrecio, QStringLiteral("2"));
        Completar(f->EdtCodigo, QStringLiteral("A999"));
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        Completar(f->EdtCodigo, QStringLiteral("A401"));
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        EXPECT_TRUE(f->StatusBar->currentMessage().isEmpty());
        EXPECT_EQ(f->EdtDescripcion->text(), "Tornillo a medida");
        EXPECT_EQ(f->EdtPrecio->Valor(), imp("2"));
        // An empty code leaves a line without article: quantity 1, price 0, no description.
        Completar(f->EdtCodigo, QString());
        EXPECT_EQ(f->EdtCantidad->Valor(), imp("1"));
        EXPECT_EQ(f->EdtPrecio->Valor(), imp("0"));
        EXPECT_EQ(f->EdtTotal->Valor(), imp("0"));
        Completar(f->EdtDescripcion, QStringLiteral("Flete"));
        Completar(f->EdtTotal, QStringLiteral("250"));
        QTest::keyClick(f, Qt::Key_F2);
    }));
    EXPECT_EQ(linea.IdArticulo, 0);
    EXPECT_TRUE(linea.CodigoArticulo.isEmpty());
    EXPECT_EQ(linea.DescripcionArticulo, "Flete");
    EXPECT_EQ(linea.Precio, imp("250"));
    EXPECT_EQ(linea.NetoGravado, imp("250")); // no article: the net is the total, no VAT
    EXPECT_EQ(linea.ImporteIVA, imp("0"));
}

TEST_F(LineaDialogoTest, QuantityPriceAndTotalAtThePriceDecimals)
{
    struct Caso
    {
        int decimales;
        const char *precio, *totalConTres, *total, *precioDelTotal, *iva;
    };
    const Caso casos[] = {
        { 2, "0,336", "1.01", "10", "3.33", "2.1" }, { 3, "0,3336", "1.001", "10", "3.333", "2.1" },
        { 0, "0,5", "2", "10", "3", "2.1" }, // 1.5 rounds half away from zero
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.decimales);
        decimalesPrecios(c.decimales);
        TRCompDetalle linea;
        linea.IdArticulo = 401;
        linea.CodigoArticulo = QStringLiteral("A401");
        linea.Cantidad = imp("1");
        linea.Precio = imp("7");
        ASSERT_TRUE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
            Completar(f->EdtCantidad, QStringLiteral("3"));
            EXPECT_EQ(f->EdtTotal->Valor(), imp("21"));
            Completar(f->EdtPrecio, QString::fromLatin1(c.precio));
            EXPECT_EQ(f->EdtTotal->Valor(), imp(c.totalConTres));
            Completar(f->EdtTotal, QString::fromLatin1(c.total));
            EXPECT_EQ(f->EdtPrecio->Valor(), imp(c.precioDelTotal));
            EXPECT_EQ(f->EdtTotal->Valor(), imp(c.total)); // the typed total stays
            QTest::keyClick(f, Qt::Key_F2);
        }));
        EXPECT_EQ(linea.Cantidad, imp("3"));
        EXPECT_EQ(linea.Precio, imp(c.precioDelTotal));
        EXPECT_EQ(linea.NetoGravado, imp(c.total));
        EXPECT_EQ(linea.ImporteIVA, imp(c.iva));
    }

    // A total typed over quantity 0 gives price 0.
    decimalesPrecios(2);
    TRCompDetalle linea;
    ASSERT_TRUE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
        Completar(f->EdtCantidad, QStringLiteral("0"));
        Completar(f->EdtTotal, QStringLiteral("50"));
        EXPECT_EQ(f->EdtPrecio->Valor(), imp("0"));
        QTest::keyClick(f, Qt::Key_F2);
    }));
    EXPECT_EQ(linea.Cantidad, imp("0"));
    EXPECT_EQ(linea.Precio, imp("0"));
}

// Half taxed at 21 %: the taxed net is half the total and the rate applies to that net once.
TEST_F(LineaDialogoTest, PartlyTaxedArticle)
{
    TRCompDetalle linea;
    ASSERT_TRUE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
        Completar(f->EdtCodigo, QStringLiteral("A402"));
        EXPECT_EQ(f->EdtTotal->Valor(), imp("100"));
        QTest::keyClick(f, Qt::Key_F2);
    }));
    EXPECT_EQ(linea.NetoGravado, imp("50"));
    EXPECT_EQ(linea.ImporteIVA, imp("10.5"));
}

TEST_F(LineaDialogoTest, OpeningWritingBackAndCancel)
{
    TRCompDetalle linea;
    linea.IdArticulo = 401;
    linea.CodigoArticulo = QStringLiteral("A401");
    linea.DescripcionArticulo = QStringLiteral("Tornillo largo");
    linea.Precio = imp("4");
    linea.NetoGravado = imp("123.45");
    linea.ImporteIVA = imp("6.78");
    linea.IdTasaIva = 4;
    linea.PorcIVA = imp("10.5");
    linea.Observacion = QStringLiteral("nota");
    const TRCompDetalle original = linea;

    // Cancel, after changing everything, returns false and leaves the line as it was.
    for (const bool conEsc : { true, false }) {
        EXPECT_FALSE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
            EXPECT_EQ(f->EdtCantidad->Valor(), imp("1")); // quantity 0 shows 1
            EXPECT_EQ(f->EdtCantidad->text(), "1,00");
            Completar(f->EdtCodigo, QStringLiteral("A402"));
            Completar(f->EdtCantidad, QStringLiteral("5"));
            if (conEsc)
                QTest::keyClick(f, Qt::Key_Escape);
            else
                QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
        }));
        EXPECT_EQ(linea.IdArticulo, 401);
        EXPECT_EQ(linea.Cantidad, imp("0"));
        EXPECT_EQ(linea.NetoGravado, imp("123.45"));
    }

    // Only the description changed: the caller's net and VAT stay; the article's data come back.
    ASSERT_TRUE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
        EXPECT_EQ(f->EdtCodigo->text(), "A401");
        EXPECT_EQ(f->EdtDescripcion->text(), "Tornillo largo");
        EXPECT_EQ(f->EdtTotal->Valor(), imp("4"));
        Completar(f->EdtDescripcion, QStringLiteral("Tornillo corto"));
        QTest::mouseClick(f->BtnAceptar, Qt::LeftButton);
    }));
    EXPECT_EQ(linea.DescripcionArticulo, "Tornillo corto");
    EXPECT_EQ(linea.NetoGravado, original.NetoGravado);
    EXPECT_EQ(linea.ImporteIVA, original.ImporteIVA);
    EXPECT_EQ(linea.Cantidad, imp("1"));
    EXPECT_EQ(linea.Precio, imp("4"));
    EXPECT_EQ(linea.CodigoArticuloExtenso, "EXT401");
    EXPECT_EQ(linea.CodigoProveedor, "PRV9");
    EXPECT_EQ(linea.PrecioCosto, imp("0.2"));
    EXPECT_EQ(linea.DivisaArticulo, 'D');
    EXPECT_EQ(linea.Rubro, 7);
    EXPECT_EQ(linea.Peso, imp("1.5"));
    EXPECT_EQ(linea.IdUnidadMedida, 3);
    EXPECT_EQ(linea.IdTasaIva, 4); // not the article's 5
    EXPECT_EQ(linea.PorcIVA, imp("10.5"));
    EXPECT_EQ(linea.Observacion, "nota");
}

// F2 typed in an amount the user has not left takes it as leaving it would; a number past the
// limits is refused.
TEST_F(LineaDialogoTest, AcceptingFromAnEditedAmount)
{
    MsjGuion guion;
    TRCompDetalle linea;
    ASSERT_TRUE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
        Completar(f->EdtCodigo, QStringLiteral("A401"));
        dialogos::Reemplazar(f->EdtCantidad, QStringLiteral("-2"));
        EXPECT_EQ(f->EdtCantidad->text(), "2"); // no negative quantity
        dialogos::Reemplazar(f->EdtPrecio, QStringLiteral("9999999999"));
        QTest::keyClick(f->EdtPrecio, Qt::Key_F2);
        EXPECT_EQ(guion.ultimo().texto,
            "El valor debe ser un número entre -999.999.999,00 y 999.999.999,00.");
        EXPECT_TRUE(f->isVisible());
        dialogos::Reemplazar(f->EdtPrecio, QStringLiteral("2,5"));
        QTest::keyClick(f->EdtPrecio, Qt::Key_F2);
    }));
    EXPECT_EQ(linea.Cantidad, imp("2"));
    EXPECT_EQ(linea.Precio, imp("2.5"));
    EXPECT_EQ(linea.NetoGravado, imp("5"));
    EXPECT_EQ(linea.ImporteIVA, imp("1.05"));
}

// The "..." button browses the articles of the categories the user may use and takes the chosen
// one as if its code had been typed.
TEST_F(LineaDialogoTest, ArticleBrowserOffersTheUsersCategories)
{
    platform::ScopedSetter<std::function<bool()>> supervisor(
        FijarEsSupervisor, [] { return false; });
    platform::ScopedSetter<std::function<void(QObject *)>> permisos(FijarAplicarPermisos, {});
    UsuarioActual.IdUsuario = 7;
    UsuarioActual.Usuario = QStringLiteral("ana");
    exec("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, Estado) "
         "VALUES (7, 'ana', 25, '7', 20)");
    TRCompDetalle linea;
    ASSERT_TRUE(editar(linea, [&](TFrmDlgComprobanteDetalle *f) {
        AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *b) {
            Completar(b->EdtCodigo, QString());
            QTest::keyClick(b->EdtCodigo, Qt::Key_Return);
            platform::Query *q = b->MyQArticulosMuestra;
            ASSERT_EQ(q->recordCount(), 1);
            EXPECT_EQ(q->fieldByName(QStringLiteral("Codigo")).asString().trimmed(), "A401");
            QTest::keyClick(b, Qt::Key_F2);
        });
        QTest::mouseClick(f->BtnBuscar, Qt::LeftButton);
        EXPECT_EQ(f->EdtCodigo->text(), "A401");
        EXPECT_EQ(f->EdtDescripcion->text(), "Tornillo");
        EXPECT_EQ(f->EdtTotal->Valor(), imp("0.34"));
        QTest::keyClick(f, Qt::Key_F2);
    }));
    EXPECT_EQ(linea.IdArticulo, 401);
}

} // namespace
