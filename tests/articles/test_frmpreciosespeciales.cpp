// The special price lists form and the movements form, driven as a user would.

#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmarticulosmuestramovdearticulo.h"
#include "articles/pantalla/frmlistadepreciosespeciales.h"
#include "articles/precios/preciosespeciales.h"
#include "articles/stock/stock.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/servicioscomprobantes.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/articles/formsarticulos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Covers the upkeep and printing of special price lists, and the movements of an article with
// their balance. The fixture leaves one company of class C, one of class P, and two articles
// priced 110 and 0. Each test queues its steps on the form, opens it through the entry function
// and checks the id returned, the rows saved, the messages or the PDF.
class FrmPreciosEspecialesTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        if (HasFatalFailure())
            return;
        exec("INSERT INTO EmpresasInx (Id_Emp, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre) "
             "VALUES "
             "(50, 20111111112001, 1, 'C', 'C1', 'Cliente Uno'), (51, 20111111112001, 1, 'P', "
             "'P1', 'Proveedor')");
        // a1 has a price that percentages can move; a2 costs zero, to show that zero prices stay
        // as they are.
        a1 = articulo(QStringLiteral("A1"), QStringLiteral("Uno"),
            [](TRArticulo &a) { a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("110")); });
        a2 = articulo(QStringLiteral("A2"), QStringLiteral("Dos"),
            [](TRArticulo &a) { a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("0")); });
    }
    static void porcentaje(const QString &valor)
    {
        // Only queues the answer for the next percentage dialog, so it must be called before the
        // click that opens it. The value is captured by copy because the handler runs after this
        // function has returned.
        AlMostrarse<TFrmFloatDlg>([valor](TFrmFloatDlg *d) {
            Completar(d->JvCalcEdit, valor);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    QStringList guardados()
    {
        // Only live rows are read. The inner TRIM takes off the final zeros and the outer one the
        // point left behind, so 110.00 becomes 110; a price stored without decimals would lose
        // real zeros.
        return columna(
            "SELECT CONCAT(Id_Articulo, ':', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM "
            "Precio))) "
            "FROM ListasPreciosEspecialesArticulos WHERE Estado = 20 ORDER BY Id_Articulo");
    }
    // Builds an expected entry in the same id:price shape that guardados() returns.
    QString p(qint64 id, const char *precio)
    {
        return QString::number(id) + u':' + QLatin1String(precio);
    }
    qint64 a1 = 0, a2 = 0;
};

} // namespace

TEST_F(FrmPreciosEspecialesTest, KeepAListWithSurchargeAndDiscount)
{
    MsjGuion guion;
    AlMostrarse<TFrmListaDePreciosEspeciales>([this](TFrmListaDePreciosEspeciales *f) {
        EXPECT_EQ(f->StatusBar->text(), QStringLiteral("Precios sin impuestos"));
        Completar(f->EdtNombre, QStringLiteral("uno"));
        QTest::keyClick(f->EdtNombre, Qt::Key_Return);
        EXPECT_EQ(f->MyQEmps->recordCount(), 1); // class C only
        EXPECT_EQ(f->IdEmpresaActual(), 50);
        clic(f->BtnNuevaLista);
        EXPECT_TRUE(f->GrpCabecera->isVisible());
        EXPECT_TRUE(f->EdtDescripcion->text().startsWith(
            QStringLiteral("Precios Expeciales de Cliente Uno - ")));
        clic(f->BtnGuardarCabecera);
        // Saving the header of a new list goes straight on to its articles in state 3; editing a
        // saved list, further down, gives state 2.
        EXPECT_EQ(f->DSArticulos, 3);
        EXPECT_TRUE(f->PnlArticulos->isVisible());

        // An empty code followed by Return lists all the articles, and the check box marks them
        // together, so both are added at once.
        AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *m) {
            Completar(m->EdtCodigo, QString());
            QTest::keyClick(m->EdtCodigo, Qt::Key_Return);
            m->cxChkBxSelAll->setChecked(true);
            QTest::keyClick(m, Qt::Key_F2);
        });
        clic(f->BtnAgregarArts);
        EXPECT_EQ(f->MyQArts->recordCount(), 2);
        EXPECT_TRUE(f->BtnGuardarArts->isEnabled());
        porcentaje(QStringLiteral("10"));
        clic(f->BtnRecargo);
        clic(f->BtnGuardarArts);
        // 110 plus 10 % is 121, while the zero price stays at 0.
        EXPECT_EQ(guardados(), QStringList({ p(a1, "121"), p(a2, "0") }));

        // 10 % up and 10 % down again gives the starting price; zero prices are left alone.
        clic(f->BtnEditarLista);
        EXPECT_EQ(f->DSArticulos, 2);
        porcentaje(QStringLiteral("-10"));
        clic(f->BtnRecargo);
        clic(f->BtnGuardarArts);
        // A negative percentage undoes the surcharge by dividing: 121 / 1.10 = 110. Taking 10 %
        // off 121 would give 108.90.
        EXPECT_EQ(guardados(), QStringList({ p(a1, "110"), p(a2, "0") }));

        // Unsaved changes go when the user cancels.
        clic(f->BtnEditarLista);
        // Would raise 110 to 165 if it were saved.
        porcentaje(QStringLiteral("50"));
        clic(f->BtnRecargo);
        clic(f->BtnCancelarArts);
        // The current record after cancelling need not be a1, so the row is looked up before its
        // price is read.
        f->MyQArts->locate(QStringLiteral("Id_Articulo"), a1);
        EXPECT_EQ(f->MyQArts->fieldByName(QStringLiteral("Precio")).asString().toDouble(), 110.0);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The call has to replace this 5 with the id of the list just made.
    qint64 lista = 5;
    EXPECT_EQ(MostrarPreciosEspeciales(0, lista), QMessageBox::Ok);
    EXPECT_EQ(lista, cantidad("SELECT MAX(Id_ListaPrecioEsp) FROM ListasPreciosEspeciales"));
    EXPECT_EQ(guardados(), QStringList({ p(a1, "110"), p(a2, "0") }));
    EXPECT_EQ(cantidad("SELECT NroLista FROM ListasPreciosEspeciales"), 1);
}

TEST_F(FrmPreciosEspecialesTest, OpenedForOneCompanyReturnsItsCurrentList)
{
    // Both lists belong to company 51; the test deletes the older one and expects the other back.
    exec("INSERT INTO ListasPreciosEspeciales (Id_ListaPrecioEsp, Id_Entidad, Id_Empresa, "
         "NroLista, Descripcion, Estado) "
         "VALUES (3, 20111111112001, 51, 1, 'Vieja', 20), (4, 20111111112001, 51, 2, 'Nueva', 20)");
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmListaDePreciosEspeciales>([](TFrmListaDePreciosEspeciales *f) {
        // With a company given to the entry there is nobody to search for, so the company panel
        // stays hidden.
        EXPECT_FALSE(f->PnlEmpresas->isVisible());
        EXPECT_EQ(f->MyQEmpPrecios->recordCount(), 2);
        clic(f->BtnImprimir); // no articles
        // Deleting acts on the current record, so the list to remove is located first; the
        // question checked below names it.
        f->MyQEmpPrecios->locate(QStringLiteral("Id_ListaPrecioEsp"), 3);
        clic(f->BtnEliminarLista);
        EXPECT_EQ(f->MyQEmpPrecios->recordCount(), 1);
        QTest::keyClick(f, Qt::Key_F2);
    });
    qint64 lista = 0;
    EXPECT_EQ(MostrarPreciosEspeciales(51, lista), QMessageBox::Ok);
    EXPECT_EQ(lista, 4);
    // The whole list is compared: the refusal to print comes first, then a single question for the
    // deletion.
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("La Lista que desea imprimir, no posee articulos."),
            QStringLiteral("Seguro de eliminar el Precio Especial Vieja?") }));
    // The deleted list's number is free again.
    EXPECT_EQ(GetProxNroLista(), 2);
}

TEST_F(FrmPreciosEspecialesTest, PrintedListReadsBackFromItsPdf)
{
    exec("INSERT INTO ListasPreciosEspeciales (Id_ListaPrecioEsp, Id_Entidad, Id_Empresa, "
         "NroLista, Descripcion, Estado) "
         "VALUES (7, 20111111112001, 50, 3, 'Mayo', 20)");
    // One live row and one in state 22, so the printout can show that only the first is taken.
    exec(QStringLiteral("INSERT INTO ListasPreciosEspecialesArticulos (Id_ListaPrecioEsp, "
                        "Id_Empresa, Id_Articulo, Precio, Estado) "
                        "VALUES (7, 50, %1, 1234.5, 20), (7, 50, %2, 99, 22)")
             .arg(a1)
             .arg(a2));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Collects the print preview as PDF files in the temporary folder. Declared after the folder,
    // it is destroyed before the folder is removed.
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    AlMostrarse<TFrmListaDePreciosEspeciales>([](TFrmListaDePreciosEspeciales *f) {
        Completar(f->EdtNombre, QStringLiteral("uno"));
        QTest::keyClick(f->EdtNombre, Qt::Key_Return);
        // Also guards the print step: a list without articles would give a message and no PDF.
        ASSERT_EQ(f->MyQArts->recordCount(), 1); // the deleted row is not listed
        EXPECT_TRUE(f->BtnImprimir->isEnabled());
        clic(f->BtnImprimir);
        // After printing, the form is still on its first record.
        EXPECT_EQ(f->MyQArts->recNo(), 1);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    qint64 lista = 0;
    MostrarPreciosEspeciales(0, lista);
    EXPECT_TRUE(guion.textos().isEmpty()) << t(guion.textos().join(u'|'));
    // ASSERT, because the first file and title are read by index next.
    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(vista.titulos[0], QStringLiteral("Lista de precios nro.3 de C1 - Cliente Uno"));
    const QString texto = impresion::TextoPdf(vista.archivos[0]);
    // The stored 1234.5 must come out as 1.234,50, with a point for thousands and a comma for
    // decimals. The words go through UTF-8 because some have accents.
    for (const char *e : { "Fecha : ", "Lista de precios nro.3 de C1 - Cliente Uno", "Codigo",
             "Descripción", "Precio", "A1", "Uno", "1.234,50", "Página 1", "by Brindlecast" })
        EXPECT_TRUE(texto.contains(QString::fromUtf8(e))) << e << "\n" << t(texto);
    EXPECT_FALSE(texto.contains(QStringLiteral("A2"))) << t(texto);
    EXPECT_EQ(texto.count(u'\f'), 1); // one page
}

TEST_F(FrmPreciosEspecialesTest, MovementsShowTheRunningBalance)
{
    // These two hooks decide which voucher types add stock and which take it away, here 3 in and 1
    // out, for as long as the test runs.
    platform::ScopedHook<SetOfByte()> ingreso(
        ServiciosComprobantes().TiposIngresoStock, [] { return SetOfByte { 3 }; });
    platform::ScopedHook<SetOfByte()> egreso(
        ServiciosComprobantes().TiposEgresoStock, [] { return SetOfByte { 1 }; });
    // In 10 at 4, out 3 at 9, in 2.5 at 6: the net is 9.5, the stock recorded below.
    exec(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_Articulo, Fecha, "
                        "TipoComprobante, Cantidad, "
                        "Precio, AfectoStock, Estado, CotizacionDivisa) VALUES "
                        "(20111111112001, 1, %1, CURDATE(), 3, 10, 4, 1, 20, 1), "
                        "(20111111112001, 1, %1, CURDATE(), 1, 3, 9, 1, 20, 1), "
                        "(20111111112001, 1, %1, CURDATE(), 3, 2.5, 6, 1, 20, 1)")
             .arg(a1));
    // The stock those lines left.
    ASSERT_TRUE(InsertarStock(0, 0, a1, kEntidad, 0, 0, QStringLiteral("9.5")));
    MsjGuion guion;
    AlMostrarse<TFrmFechasDesdeHasta>([this](TFrmFechasDesdeHasta *d) {
        AlMostrarse<TFrmArticulosMuestraMovDeArticulo>([](TFrmArticulosMuestraMovDeArticulo *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Movimientos de (A1) Uno"));
            EXPECT_EQ(f->MyQMovs->recordCount(), 3);
            f->MyQMovs->last();
            // The last record holds the balance after the first entry. Worked back from the stock
            // of 9.5: less the 2.5 that came in is 7, plus the 3 that went out is 10.
            EXPECT_EQ(f->MyQMovs->fieldByName(QStringLiteral("Saldo")).asString(),
                QStringLiteral("10.00"));
            // Incoming quantities only: 10 + 2.5.
            EXPECT_EQ(f->LblIngresos->text(), QStringLiteral("12,50"));
            // The average is weighted by quantity: (10 x 4 + 2.5 x 6) / 12.5 = 4.40. A plain mean
            // of 4 and 6 would give 5.
            EXPECT_EQ(f->LblPromedioCosto->text(), QStringLiteral("4,40"));
            // Comes from the outgoing line alone, 3 units at 9.
            EXPECT_EQ(f->LblPromedioPrecio->text(), QStringLiteral("9,00"));
            QTest::keyClick(f, Qt::Key_Escape);
            // The period is asked again until it is cancelled.
            AlMostrarse<TFrmFechasDesdeHasta>(
                [](TFrmFechasDesdeHasta *d2) { QTest::keyClick(d2, Qt::Key_Escape); });
        });
        // Accepts the dates the dialog proposes, which must include today because the lines are
        // dated with CURDATE().
        QTest::keyClick(d, Qt::Key_F2);
    });
    TRArticulo a;
    // The entry takes a loaded article, not an id; its code and description make up the window
    // title checked above.
    CargarArticulo(ArtOrdXId, a1, a);
    MostrarMovimientosArticulo(a);
}
