// The article routines as the program registers them, reached as a user reaches them: "Copiar
// Artículo" from the menu, F5 and "&Buscar x Cod.Proveedor" of the browser, and the supplier ->
// codes picker the invoicing screen opens.

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmarticulosaltarapida.h"
#include "articles/pantalla/frmarticuloscodigo.h"
#include "articles/pantalla/frmarticuloscodigoproveedor.h"
#include "articles/pantalla/frmarticuloscodigoproveedormuestra.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using dialogos::AlMostrarse;
using dialogos::AlMostrarseSi;
using dialogos::Completar;

// Drives the article commands and dialogs end to end: each test puts rows in the company database,
// scripts beforehand what every expected dialog and message box will do, then makes the one call
// that opens them. Dialog handlers are therefore registered before the call that shows their form,
// and nested forms get theirs from inside the handler of the outer one. MsjGuion supplies the
// answers to the questions and keeps the texts shown, which are compared afterwards. What a
// command did is judged by reading the Articulos table again, or by the values the dialogs hand
// back.
class AlcanceArticulosTest : public FormsArticulosTest
{
protected:
    // The code dialog of that title takes the code and is accepted.
    static void elegirArticulo(const QString &titulo, const QString &codigo)
    {
        // A copy opens this same form class twice, for the source and for the destination, so the
        // window title is what ties each handler to its dialog. Both lambdas capture by value
        // because they run after this function has returned and its reference parameters may be
        // gone.
        AlMostrarseSi<TFrmArticulosCodigo>(
            [titulo](TFrmArticulosCodigo *f) { return f->windowTitle() == titulo; },
            [codigo](TFrmArticulosCodigo *f) {
                Completar(f->EdtCodigo, codigo);
                QTest::keyClick(f->EdtCodigo, Qt::Key_Return);
                QTest::keyClick(f, Qt::Key_F2);
            });
    }
    QString columna(qint64 id, const char *campo)
    {
        // The column name is spliced in as SQL text and only the id is a number, so campo must be
        // a column name written in the test. The trimmed text makes a NULL and an empty column
        // look the same to the caller.
        return valor(QStringLiteral("SELECT %1 FROM Articulos WHERE Id_Articulo = %2")
                         .arg(QLatin1String(campo))
                         .arg(id))
            .toString()
            .trimmed();
    }
};

} // namespace

// Onto an existing article: every field but the id and codes, today's dates, no last supplier;
// the question names the destination. Onto itself is refused and nothing changes.
TEST_F(AlcanceArticulosTest, CopiarArticuloFromTheMenuOverwritesTheChosenDestination)
{
    const TComandoMenu copiar = ComandoMenu(QStringLiteral("ActTAdminCopiarArticulo"));
    ASSERT_TRUE(copiar);
    // The source carries a last supplier on purpose: the copy has to drop it, which an article
    // without one could not show.
    const qint64 origen
        = articulo(QStringLiteral("ORI"), QStringLiteral("Taladro percutor"), [](TRArticulo &a) {
              a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("1234.5"));
              a.Modelo = QStringLiteral("TP-13");
              a.Id_UltProveedor = 77;
              a.CodUltProveedor = QStringLiteral("PROV1");
          });
    // The destination has a long code of its own, so the checks below can tell that the copy left
    // it alone.
    const qint64 destino = articulo(QStringLiteral("DES"), QStringLiteral("Viejo"),
        [](TRArticulo &a) { a.CodigoExtenso = QStringLiteral("7790000000011"); });
    {
        MsjGuion guion;
        // Answers are consumed in the order of the questions: No to creating a new destination,
        // then Yes to overwriting the existing one.
        guion.responderNo().responderSi();
        elegirArticulo(
            QStringLiteral("Seleccione Artículo Origen a Copiar"), QStringLiteral("ORI"));
        elegirArticulo(
            QStringLiteral("Seleccione Artículo destino copiando a ORI"), QStringLiteral("DES"));
        copiar();
        // The whole list is compared, so an extra, missing or reordered message fails. The second
        // text holds a carriage return before "esta", which is part of the expected message.
        EXPECT_EQ(guion.textos(),
            (QStringList { QStringLiteral("Desea crear un artículo destino nuevo?"),
                QStringLiteral("Ha seleccionado como artículo destino, uno ya existente,\resta "
                               "operación sobreescribe los datos originales de \"DES\", Desea "
                               "Continuar?"),
                QStringLiteral("Se ha copiado el Artículo ORI a DES correctamente.") }));
    }
    EXPECT_EQ(columna(destino, "Descripcion"), QStringLiteral("Taladro percutor"));
    EXPECT_EQ(columna(destino, "Modelo"), QStringLiteral("TP-13"));
    // Read as a number because the column's text form carries its trailing decimals. 1234.5 is
    // exact in binary, so plain equality holds.
    EXPECT_EQ(valor(QStringLiteral("SELECT PrecioVenta1 FROM Articulos WHERE Id_Articulo = %1")
                        .arg(destino))
                  .toDouble(),
        1234.5);
    EXPECT_EQ(columna(destino, "Codigo"), QStringLiteral("DES"));
    EXPECT_EQ(columna(destino, "CodigoExtenso"), QStringLiteral("7790000000011"));
    EXPECT_EQ(columna(destino, "Id_UltProveedor"), QStringLiteral("0"));
    EXPECT_EQ(columna(destino, "CodUltProveedor"), QString());
    // The server compares the date with its own clock and returns 1 or 0, so the time zone of the
    // machine running the test plays no part.
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaAlta = CURDATE() FROM Articulos WHERE "
                                   "Id_Articulo = %1")
                        .arg(destino))
                  .toInt(),
        1);
    // The source is untouched.
    EXPECT_EQ(columna(origen, "CodUltProveedor"), QStringLiteral("PROV1"));

    // Declining the overwrite, or naming the source again, writes nothing.
    for (const char *otro : { "DES", "ORI" }) {
        SCOPED_TRACE(otro);
        exec(QStringLiteral(
            "UPDATE Articulos SET Descripcion = 'Intacto' WHERE Id_Articulo IN (%1, %2)")
                 .arg(origen)
                 .arg(destino));
        MsjGuion guion;
        // With "DES" both answers are No, so the user stops the overwrite. With "ORI" the second
        // answer would be Yes, so the refusal has to come from the command itself and not from the
        // reply.
        guion.responderNo().responder(
            QString::fromLatin1(otro) == QLatin1String("DES") ? QMessageBox::No : QMessageBox::Yes);
        elegirArticulo(
            QStringLiteral("Seleccione Artículo Origen a Copiar"), QStringLiteral("ORI"));
        elegirArticulo(QStringLiteral("Seleccione Artículo destino copiando a ORI"),
            QString::fromLatin1(otro));
        copiar();
        EXPECT_EQ(columna(destino, "Descripcion"), QStringLiteral("Intacto"));
        // This is the check that would betray a copy of ORI onto itself: a copy empties
        // CodUltProveedor, so PROV1 would be lost.
        EXPECT_EQ(columna(origen, "CodUltProveedor"), QStringLiteral("PROV1"));
        EXPECT_FALSE(guion.textos().join(u'|').contains(QStringLiteral("Se ha copiado")));
    }
}

// A new destination made with the quick article form, titled after the source.
TEST_F(AlcanceArticulosTest, CopiarArticuloOntoANewArticle)
{
    articulo(QStringLiteral("ORI"), QStringLiteral("Taladro percutor"));
    MsjGuion guion;
    // Answers by the text of the question instead of by position. Any other message gets nullopt,
    // meaning that this handler has no answer for it.
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.texto == QStringLiteral("Desea crear un artículo destino nuevo?"))
            return QMessageBox::Yes;
        return std::nullopt;
    });
    elegirArticulo(QStringLiteral("Seleccione Artículo Origen a Copiar"), QStringLiteral("ORI"));
    AlMostrarse<TFrmArticulosAltaRapida>([](TFrmArticulosAltaRapida *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Alta de Artículo copiando a ORI"));
        Completar(f->EdtCodigo, QStringLiteral("NUEVO"));
        QTest::keyClick(f->EdtCodigo, Qt::Key_Return);
        // A throwaway description: finding "Taladro percutor" in the table afterwards proves that
        // the copy ran over the row this form had just created.
        dialogos::Escribir(f->EdtDescripcion, QStringLiteral("Provisorio"));
        QTest::mouseClick(f->BtnAceptar, Qt::LeftButton);
    });
    ComandoMenu(QStringLiteral("ActTAdminCopiarArticulo"))();
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos WHERE Codigo = 'NUEVO'").toString(),
        QStringLiteral("Taladro percutor"))
        << t(guion.textos().join(u'|'));
    EXPECT_TRUE(guion.textos().contains(
        QStringLiteral("Se ha copiado el Artículo ORI a NUEVO correctamente.")));
}

// F5 opens the master form on the current row; "&Buscar x Cod.Proveedor" finds the article of a
// supplier's code and makes it current.
TEST_F(AlcanceArticulosTest, BrowserOpensTheMasterFormAndFindsBySupplierCode)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Clase, Codigo, Nombre, Estado) VALUES "
         "(77, 20111111112001, 'P', 'PROV1', 'Distribuidora Sur', 20)");
    articulo(QStringLiteral("A1"), QStringLiteral("Tornillo"));
    const qint64 b2 = articulo(QStringLiteral("B2"), QStringLiteral("Tuerca"));
    RelacionarProveedorArticulo(77, b2);
    // Given in lower case here and typed as "TU-99" in the search dialog, so the article is found
    // only if letter case does not matter along the way.
    ASSERT_TRUE(AgregarCodigoProveedor(77, b2, QStringLiteral("tu-99")));
    MsjGuion guion;
    // Neither variable can pass by accident: -1 matches no article id, so a handler that never ran
    // leaves a value that fails the comparisons at the end.
    qint64 enFicha = -1;
    qint64 actual = -1;
    AlMostrarse<TFrmArticulosMuestra>([&](TFrmArticulosMuestra *f) {
        Completar(f->EdtCodigo, QString());
        QTest::keyClick(f->EdtCodigo, Qt::Key_Return);
        ASSERT_TRUE(f->MyQArticulosMuestra->locate(QStringLiteral("Codigo"), QStringLiteral("A1")));
        // F5 opens the master form from within the key event, so its handler has to be waiting
        // before the key is sent. It notes the article shown and rejects the form, which lets
        // control come back to the browser.
        AlMostrarse<TFrmArticulosABM>([&](TFrmArticulosABM *abm) {
            enFicha = abm->IdArt;
            abm->reject();
        });
        QTest::keyClick(f, Qt::Key_F5);
        AlMostrarse<TFrmArticulosCodigoProveedor>([](TFrmArticulosCodigoProveedor *d) {
            Completar(d->EdCodigoProv, QStringLiteral("TU-99"));
            QTest::keyClick(d->EdCodigoProv, Qt::Key_Return);
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::mouseClick(f->BtnBuscaCodProv, Qt::LeftButton);
        // Read while the browser is still open and before it is rejected: the search must have
        // moved the current row from A1 to B2.
        actual = f->IdActual();
        f->reject();
    });
    TRArticulo elegido;
    // Opens the browser and so runs the handler above. The article handed back in elegido is not
    // checked, because the browser is left with reject().
    MostrarArticulos(ArtOrdXCodigo, 2, QString(), {}, true, true, false, elegido);
    EXPECT_EQ(enFicha, valor("SELECT Id_Articulo FROM Articulos WHERE Codigo = 'A1'").toLongLong());
    EXPECT_EQ(actual, b2);
    EXPECT_FALSE(guion.textos().contains(QStringLiteral("Disponible próximamente.")));
}

// The invoicing screen's picker: suppliers of the article, then that supplier's codes; nothing
// shows for an article without suppliers.
TEST_F(AlcanceArticulosTest, SupplierCodesPickerGoesFromSupplierToItsCodes)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Clase, Codigo, Nombre, Estado) VALUES "
         "(77, 20111111112001, 'P', 'PROV1', 'Distribuidora Sur', 20), "
         "(78, 20111111112001, 'P', 'PROV2', 'Ferretera Norte', 20)");
    const qint64 id = articulo(QStringLiteral("B2"), QStringLiteral("Tuerca"));
    const qint64 solo = articulo(QStringLiteral("C3"), QStringLiteral("Sin proveedores"));
    RelacionarProveedorArticulo(77, id);
    RelacionarProveedorArticulo(78, id);
    AgregarCodigoProveedor(77, id, QStringLiteral("SUR-1"));
    AgregarCodigoProveedor(78, id, QStringLiteral("NOR-2"));
    // Added after NOR-2 on purpose: the picker is expected to show NOR-1 first, so its list cannot
    // simply follow the order of insertion.
    AgregarCodigoProveedor(78, id, QStringLiteral("NOR-1"));
    MsjGuion guion;
    QString codigo;
    // No handler is registered yet, since neither an article without suppliers nor id 0 may open
    // the picker. Both give NoButton, which keeps "nothing to choose from" apart from Cancel.
    EXPECT_EQ(SeleccionarCodigoProveedorArticulo(solo, codigo), QMessageBox::NoButton);
    EXPECT_EQ(SeleccionarCodigoProveedorArticulo(0, codigo), QMessageBox::NoButton);
    AlMostrarse<TFrmArticulosCodigoProveedorMuestra>([](TFrmArticulosCodigoProveedorMuestra *f) {
        EXPECT_EQ(f->LblArticulo->text(), QStringLiteral("B2 - Tuerca"));
        ASSERT_EQ(f->GrdProveedores->rowCount(), 2);
        EXPECT_EQ(f->GrdProveedores->item(0, 1)->text(), QStringLiteral("Distribuidora Sur"));
        // Before anything is clicked the first supplier and its first code already count as
        // chosen.
        EXPECT_EQ(f->CodigoElegido(), QStringLiteral("SUR-1"));
        // Changing the supplier row refills the code grid: one code for the first supplier, two
        // for the second. Row 1 of the new list is NOR-2, the code expected back after F2.
        f->GrdProveedores->selectRow(1);
        ASSERT_EQ(f->GrdCodigos->rowCount(), 2);
        EXPECT_EQ(f->GrdCodigos->item(0, 0)->text(), QStringLiteral("NOR-1"));
        f->GrdCodigos->selectRow(1);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarCodigoProveedorArticulo(id, codigo), QMessageBox::Ok);
    EXPECT_EQ(codigo, QStringLiteral("NOR-2"));
    AlMostrarse<TFrmArticulosCodigoProveedorMuestra>(
        [](TFrmArticulosCodigoProveedorMuestra *f) { QTest::keyClick(f, Qt::Key_Escape); });
    // Still holds NOR-2 from the accepted run. Emptying it first makes the last check mean that
    // cancelling writes no code.
    codigo.clear();
    EXPECT_EQ(SeleccionarCodigoProveedorArticulo(id, codigo), QMessageBox::Cancel);
    EXPECT_TRUE(codigo.isEmpty());
}
