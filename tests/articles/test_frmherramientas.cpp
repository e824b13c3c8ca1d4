// The maintenance tool forms driven as a user would.

#include "articles/pantalla/frmarticuloscambiarubro.h"
#include "articles/pantalla/frmtoolscambiacodigo.h"
#include "articles/pantalla/frmtoolscambiacosto.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Drives the tools that move an article or its history to another category, code, company or cost.
// A test queues with AlMostrarse what to do once a form appears, then calls the form's entry
// function, which returns after that script has closed the form. The messages are then read from
// MsjGuion and the outcome from the tables.
class FrmHerramientasTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the inserts below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // REPLACE also works when a category with the same key is already there, where a plain
        // INSERT would fail. The tests look up these codes in the combo boxes.
        exec("REPLACE INTO Articulos_Rubros (CodRubro, Nombre, Activo) VALUES (1, 'Uno', TRUE), "
             "(5, 'Cinco', TRUE), "
             "(9, 'Nueve', TRUE)");
    }
    qint64 art(const QString &codigo, int rubro = 1)
    {
        // Each arg() fills every place with its number, so code A also gives the description 'Art
        // A'.
        exec(QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, Descripcion, Rubro, Estado) "
            "VALUES (%1, 1, '%2', 'Art %2', %3, 20)")
                 .arg(kEntidad)
                 .arg(codigo)
                 .arg(rubro));
        // Gives the id of the row just inserted, which holds while ids grow with each insert and
        // nothing else is inserting.
        return cantidad(QStringLiteral("SELECT MAX(Id_Articulo) FROM Articulos"));
    }
    static MsjGuion::Respondedor siATodo()
    {
        // Says Yes whatever the request is, so an operation that still stops was stopped by the
        // form's own checks.
        return [](const MsjPedido &) -> std::optional<QMessageBox::StandardButton> {
            return QMessageBox::Yes;
        };
    }
};

} // namespace

TEST_F(FrmHerramientasTest, CategoryOfOneArticleAndOfAWholeCategory)
{
    // A starts in category 1 and B in 5, so B is the one article the whole-category change at the
    // end has to move.
    const qint64 a = art(QStringLiteral("A"), 1);
    art(QStringLiteral("B"), 5);
    MsjGuion guion;
    guion.alPreguntar(siATodo());
    // An unknown code after a good one: not found, button off, focus back on the code.
    AlMostrarse<TFrmArticulosCambiaRubro>([&](TFrmArticulosCambiaRubro *f) {
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        Completar(f->CampoArticulo->EdtCodigo, QStringLiteral("A"));
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        EXPECT_EQ(f->LblRubroActual->text(), QStringLiteral("1"));
        Completar(f->CampoArticulo->EdtCodigo, QStringLiteral("NOHAY"));
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        EXPECT_EQ(f->LblEstado->text(), QStringLiteral("El Artículo \"NOHAY\" no existe"));
        EXPECT_TRUE(f->CampoArticulo->LblDescripcion->text().isEmpty());
        Completar(f->CampoArticulo->EdtCodigo, QStringLiteral("A"));
        // The category it already has: cancelled.
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The entry returns Ok even though nothing was changed; only the last message tells a
    // cancelled operation from a completed one.
    EXPECT_EQ(MostrarCambiaRubro(), QMessageBox::Ok);
    EXPECT_EQ(guion.textos().last(), QStringLiteral("Operación Cancelada"));

    // Drops the recorded messages so the next list can be compared whole. The Yes responder is not
    // installed again and still answers the next question.
    guion.limpiar();
    AlMostrarse<TFrmArticulosCambiaRubro>([&](TFrmArticulosCambiaRubro *f) {
        Completar(f->CampoArticulo->EdtCodigo, QStringLiteral("A"));
        // Selects by the code stored as item data, so the test does not depend on the order or the
        // wording of the categories.
        f->CmbRubroNuevo->setCurrentIndex(f->CmbRubroNuevo->findData(9));
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarCambiaRubro();
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("Seguro de Realizar el Cambio de Rubro del Producto?."),
            QStringLiteral("Se ha realizado el Cambio del Rubro en el Producto y su Historico") }));
    EXPECT_EQ(
        texto(QStringLiteral("SELECT Rubro FROM Articulos WHERE Id_Articulo = %1").arg(a)), "9");

    guion.limpiar();
    AlMostrarse<TFrmArticulosCambiaRubro>([&](TFrmArticulosCambiaRubro *f) {
        // The second tab works on a whole category. Going from 5 to 5 keeps the button off, and
        // choosing 1 as the target turns it on.
        f->Pestanas->setCurrentIndex(1);
        f->CmbRubroViejoTodos->setCurrentIndex(f->CmbRubroViejoTodos->findData(5));
        f->CmbRubroNuevoTodos->setCurrentIndex(f->CmbRubroNuevoTodos->findData(5));
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        f->CmbRubroNuevoTodos->setCurrentIndex(f->CmbRubroNuevoTodos->findData(1));
        ASSERT_TRUE(f->BtnAceptar->isEnabled());
        clic(f->BtnAceptar);
    });
    MostrarCambiaRubro();
    EXPECT_EQ(guion.textos().last(),
        QStringLiteral("Se ha realizado el Cambio del Rubro en los Producto y sus Historicos"));
    // A went to category 9 earlier and B now goes from 5 to 1, so category 5 must end up with no
    // articles.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Articulos WHERE Rubro = 5"), 0);
}

TEST_F(FrmHerramientasTest, ArticleAndCompanyFolds)
{
    const qint64 a = art(QStringLiteral("A")), b = art(QStringLiteral("B"));
    // A sale of the old article, which the fold must hand over to B.
    exec(QStringLiteral(
        "INSERT INTO VENTAS (Id_Entidad, Id_Articulo, CodigoArticulo) VALUES (%1, %2, 'A')")
             .arg(kEntidad)
             .arg(a));
    MsjGuion guion;
    guion.alPreguntar(siATodo());
    AlMostrarse<TFrmToolsCambiaCodigo>([&](TFrmToolsCambiaCodigo *f) {
        // Argument 0 of the entry leaves just the article tab, while 1, further down, brings up
        // the company one.
        EXPECT_EQ(f->Pestanas->count(), 1);
        EXPECT_EQ(f->Pestanas->tabText(0), QStringLiteral("Producto"));
        Completar(f->CampoArticuloViejo->EdtCodigo, QStringLiteral("A"));
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        Completar(f->CampoArticuloNuevo->EdtCodigo, QStringLiteral("B"));
        ASSERT_TRUE(f->BtnAceptar->isEnabled());
        clic(f->BtnAceptar);
    });
    EXPECT_EQ(MostrarCambiaCodigo(0), QMessageBox::Ok);
    const QStringList t = guion.textos();
    // ASSERT because positions 4 and 5 are read next: the question is at 0, the statements at 1 to
    // 4 and the closing message at 5.
    ASSERT_EQ(t.size(), 6); // the question, four statements, the closing message
    EXPECT_TRUE(t[4].startsWith(QStringLiteral("UPDATE VENTAS SET Id_Articulo = %1").arg(b)))
        << t[4].toStdString();
    EXPECT_EQ(
        t[5], QStringLiteral("Se ha realizado el Cambio del Código del Producto y su Historico"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Id_Articulo FROM VENTAS")), QString::number(b));
    // The folded article is not removed: its state goes from 20 to 22, the value other fixtures
    // here give to deleted rows.
    EXPECT_EQ(
        texto(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(a)), "22");

    exec(
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Estado) VALUES "
        "(1, 20111111112001, 1, 'V', 'Vieja', 20), (2, 20111111112001, 1, 'N', 'Nueva', 20)");
    // The invoice keeps its own copy of the company's code and name, so changing the id alone
    // would leave it showing the old company.
    exec(
        "INSERT INTO Facturas (Id_Empresa, CodigoEmpresa, NombreEmpresa) VALUES (1, 'V', 'Vieja')");
    guion.limpiar();
    AlMostrarse<TFrmToolsCambiaCodigo>([&](TFrmToolsCambiaCodigo *f) {
        EXPECT_EQ(f->Pestanas->tabText(0), QStringLiteral("Empresa"));
        // An unknown code is reported in the status label, and the form stays open for the good
        // code that follows.
        Completar(f->CampoEmpresaVieja->EdtCodigo, QStringLiteral("X"));
        EXPECT_EQ(f->LblEstado->text(), QStringLiteral("La Empresa \"X\" no existe"));
        Completar(f->CampoEmpresaVieja->EdtCodigo, QStringLiteral("V"));
        Completar(f->CampoEmpresaNueva->EdtCodigo, QStringLiteral("N"));
        ASSERT_TRUE(f->BtnAceptar->isEnabled());
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarCambiaCodigo(1);
    EXPECT_EQ(guion.textos().last(),
        QStringLiteral("Se ha realizado el Cambio de la Empresa en Comprobantes, Historicos, "
                       "Cheques y CtaCte."));
    // Joins the three columns so one comparison shows that id, code and name all changed together.
    EXPECT_EQ(
        texto("SELECT CONCAT_WS(',', Id_Empresa, CodigoEmpresa, NombreEmpresa) FROM Facturas"),
        QStringLiteral("2,N,Nueva"));
}

TEST_F(FrmHerramientasTest, CostToolChecksDatesAndCountsLinesWithoutRate)
{
    const qint64 a = art(QStringLiteral("A"));
    // Today is taken from the database, the same clock that dates the sales below through
    // CURDATE().
    const QDate hoy = QDate::fromString(texto("SELECT CURDATE()"), Qt::ISODate);
    // Two sales with cost 5 that differ only in the currency quote: 2 can be divided by, 0 cannot.
    exec(QStringLiteral(
        "INSERT INTO VENTAS (Id_Entidad, Fecha, TipoComprobante, Id_Articulo, PrecioCosto, "
        "CotizacionDivisa) VALUES (%1, CURDATE(), 1, %2, 5, 2), (%1, CURDATE(), 1, %2, 5, 0)")
             .arg(kEntidad)
             .arg(a));
    MsjGuion guion;
    guion.alPreguntar(siATodo());
    AlMostrarse<TFrmToolsCambiaCosto>([&](TFrmToolsCambiaCosto *f) {
        EXPECT_EQ(f->DtDesde->date(), hoy);
        EXPECT_EQ(f->DtHasta->date(), hoy);
        Completar(f->CampoArticulo->EdtCodigo, QStringLiteral("A"));
        Completar(f->EdtCosto, QStringLiteral("30,005"));
        // From tomorrow to today is a reversed range, so the first click must be refused before
        // any cost changes.
        f->DtDesde->setDate(hoy.addDays(1));
        clic(f->BtnAceptar);
        EXPECT_TRUE(f->isVisible()); // bad dates: the form stays for a correction
        EXPECT_EQ(guion.textos().last(),
            QStringLiteral("La Fecha Desde no puede ser Superior a la Fecha Hasta"));
        f->DtDesde->setDate(hoy);
        clic(f->BtnAceptar);
    });
    EXPECT_EQ(MostrarCambiaCosto(), QMessageBox::Ok);
    const QStringList t = guion.textos();
    // At least the date warning, the question and the closing message; the checks below count from
    // the end.
    ASSERT_GE(t.size(), 3);
    EXPECT_EQ(t[t.size() - 2],
        QStringLiteral("Seguro de Realizar el Cambio de Costo del Producto (A) a 30,01?."));
    EXPECT_EQ(t.last(),
        QStringLiteral("Se ha realizado el Cambio del Costo del Producto en los Historicos\n"
                       "1 renglones sin cotización de divisa quedaron sin cambiar."));
    // The typed 30,005 is rounded to 30,01 before it is divided by the quote: 30.01 / 2 = 15.005,
    // whereas the unrounded figure would give 15.0025. The line with quote 0 keeps its 5 and is
    // the one counted in the message.
    EXPECT_EQ(texto("SELECT GROUP_CONCAT(PrecioCosto + 0 ORDER BY Id_Venta) FROM VENTAS"),
        QStringLiteral("15.005000000,5.000000000"));
}
