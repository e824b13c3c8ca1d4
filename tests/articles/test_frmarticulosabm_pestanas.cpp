// The article master form's pictures tab, its look-ups (state, activity, discount category, base
// article, last supplier, transport code) and the buttons that open other forms, driven as a
// user would.

#include "articles/imagenesarticulo.h"
#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmarticulosmarcasabm.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmrubrosarticulos.h"
#include "articles/pantalla/frmtiposdeprecios.h"
#include "articles/pantalla/panelimagenesarticulo.h"
#include "articles/serviciosexternosarticulos.h"
#include "companies/frmempresascodigo.h"
#include "foundation/frmlinea.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/picture.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Adds what the pictures tab needs to FormsArticulosTest: real and oversized JPEG files in a
// temporary folder, a compact view of the stored picture rows, and a way to choose in a combo as a
// user does.
class FrmArticulosABMPestanasTest : public FormsArticulosTest
{
protected:
    // A JPEG file of noise, big enough to pass the 64 KiB a plain blob column holds.
    QString jpeg(const QString &nombre, int lado)
    {
        // Random pixels hardly compress, so 300 by 300 at quality 100 comes out well over 65535
        // bytes, while a side of 40 gives a small file. A plain colour would shrink too far to
        // test the limit.
        QImage img(lado, lado, QImage::Format_RGB32);
        auto *rnd = QRandomGenerator::global();
        for (int y = 0; y < lado; ++y)
            for (int x = 0; x < lado; ++x)
                img.setPixel(x, y, rnd->generate());
        const QString ruta = m_dir.filePath(nombre);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a QString.
        EXPECT_TRUE(platform::saveJpeg(img, ruta, 100));
        return ruta;
    }
    static QByteArray leer(const QString &ruta)
    {
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Gives one text per picture as id:Activa:Estado, in id order. There is no filter on Estado,
    // so deleted pictures are listed too, which is how the deletion check sees them.
    QStringList activas(qint64 idArticulo)
    {
        return columna(QStringLiteral(
            "SELECT CONCAT(Id_ArtImagenes, ':', Activa, ':', Estado) FROM Articulos_Imagenes "
            "WHERE Id_Articulo = %1 ORDER BY Id_ArtImagenes")
                           .arg(idArticulo));
    }
    // Emits activated() by hand because setCurrentIndex() does not send it. A value missing from
    // the list fails the test here, but the ASSERT leaves just this helper and the caller carries
    // on.
    static void elegir(QComboBox *c, const QVariant &valor)
    {
        const int i = c->findData(valor);
        ASSERT_GE(i, 0) << t(valor.toString());
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // The folder and its files are removed when the fixture is destroyed, and each test gets a
    // fixture of its own.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FrmArticulosABMPestanasTest, PicturesAreStoredWholeAndOnlyTheLastAddedIsActive)
{
    const qint64 id = articulo(QStringLiteral("I1"), QStringLiteral("Con fotos"));
    const QString grande = jpeg(QStringLiteral("grande.jpg"), 300);
    const QString chica = jpeg(QStringLiteral("chica.jpg"), 40);
    // Guards the test itself: if the file fitted in 65535 bytes, the later comparison byte by byte
    // would pass even with a column that cuts pictures off.
    ASSERT_GT(leer(grande).size(), 65535);
    const QString falsa = m_dir.filePath(QStringLiteral("falsa.jpg"));
    {
        // The block closes the file at its end, so the text is on disk before the form tries to
        // read it as a picture.
        QFile f(falsa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una imagen");
    }

    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    TPanelImagenesArticulo *p = f.PnlImagenes;
    EXPECT_EQ(p->GrpImagen->title(), QStringLiteral("Sin Imagenes"));
    EXPECT_FALSE(p->BtnBorrar->isEnabled());
    EXPECT_FALSE(p->BtnVer->isEnabled());

    // A cancelled choice and a file that is not a picture store nothing.
    guion.elegirArchivo(QString()).elegirArchivo(falsa).elegirArchivo(grande).elegirArchivo(chica);
    // The four scripted choices are used in order, one for each click on BtnAgregar. These first
    // two take the cancelled choice and the false picture.
    QTest::mouseClick(p->BtnAgregar, Qt::LeftButton);
    QTest::mouseClick(p->BtnAgregar, Qt::LeftButton);
    EXPECT_EQ(guion.textos().last(), QStringLiteral("El archivo no contiene una imagen válida."));
    // Counts the whole table, which is valid because no picture has been stored so far.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Articulos_Imagenes")), 0);

    // Third and fourth choices: the large file and then the small one, so the small one ends up
    // active and on show.
    QTest::mouseClick(p->BtnAgregar, Qt::LeftButton);
    QTest::mouseClick(p->BtnAgregar, Qt::LeftButton);
    ASSERT_EQ(p->Imagenes().size(), 2);
    // The ids are taken from the panel and put into the expected texts, so the checks do not
    // depend on where numbering starts.
    const qint64 primera = p->Imagenes()[0].Id, segunda = p->Imagenes()[1].Id;
    EXPECT_EQ(p->GrpImagen->title(), QStringLiteral("2 de 2")); // the new one is shown
    EXPECT_TRUE(p->ChkActiva->isChecked());
    EXPECT_EQ(activas(id),
        QStringList(
            { QStringLiteral("%1:0:20").arg(primera), QStringLiteral("%1:1:20").arg(segunda) }));
    EXPECT_EQ(BytesImagenArticulo(primera), leer(grande)); // every byte, past 64 KiB
    EXPECT_FALSE(f.BtnGrabar->isEnabled()); // pictures are not article edits

    // Activating the first clears the second.
    QTest::mouseClick(p->BtnPrimero, Qt::LeftButton);
    EXPECT_EQ(p->GrpImagen->title(), QStringLiteral("1 de 2"));
    EXPECT_FALSE(p->ChkActiva->isChecked());
    QTest::mouseClick(p->ChkActiva, Qt::LeftButton);
    // One click changes two rows: the first goes from 0 to 1 and the second from 1 to 0, which
    // keeps a single active picture for the article.
    EXPECT_EQ(activas(id),
        QStringList(
            { QStringLiteral("%1:1:20").arg(primera), QStringLiteral("%1:0:20").arg(segunda) }));
    // Changing the active picture must not move the panel: it still stands on the first one.
    EXPECT_EQ(p->GrpImagen->title(), QStringLiteral("1 de 2"));

    // Deletion asks first; a "no" keeps it.
    guion.limpiar();
    // The answers are used in order, \"no\" for the first click and \"yes\" for the second, which
    // is why the same question is expected twice.
    guion.responderNo().responderSi();
    QTest::mouseClick(p->BtnBorrar, Qt::LeftButton);
    EXPECT_EQ(p->Imagenes().size(), 2);
    QTest::mouseClick(p->BtnBorrar, Qt::LeftButton);
    EXPECT_EQ(guion.textos(),
        QStringList({ "Seguro de eliminar Imagen ?", "Seguro de eliminar Imagen ?" }));
    EXPECT_EQ(p->GrpImagen->title(), QStringLiteral("1 de 1"));
    // The deleted row stays with state 22 and keeps its active flag, and the remaining picture is
    // not made active in its place. The panel counts it out all the same and shows 1 of 1.
    EXPECT_EQ(activas(id),
        QStringList(
            { QStringLiteral("%1:1:22").arg(primera), QStringLiteral("%1:0:20").arg(segunda) }));

    // Another article has pictures of its own.
    const qint64 otro = articulo(QStringLiteral("I2"));
    // The same form and panel move to another article, so nothing of the first one's remaining
    // picture may linger.
    f.CargarIndice(otro);
    EXPECT_EQ(p->GrpImagen->title(), QStringLiteral("Sin Imagenes"));
}

TEST_F(FrmArticulosABMPestanasTest, LookUpsShowTheirTextAndStoreTheChosenValues)
{
    // The company's name differs from the one kept in the article, \"Nombre viejo\". The box must
    // show \"Distribuidora Sur\", so the name is looked up by the supplier's code and the stored
    // copy is not used.
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Clase, Codigo, Nombre, Estado) VALUES "
         "(77, 20111111112001, 'P', 'PROV1', 'Distribuidora Sur', 20)");
    // Four activities, of which two qualify: one is in state 22 and one belongs to another entity.
    // The combo's count of 2 checks both exclusions at once.
    exec(
        "INSERT INTO Entidades_Actividades (Id_Entidad, CodActividad, DescActividad, Estado) "
        "VALUES "
        "(20111111112001, 461011, 'Venta al por mayor', 20), (20111111112001, 471900, 'Venta al "
        "por menor', 20), "
        "(20111111112001, 999999, 'Borrada', 22), (30712345671002, 111111, 'De otra entidad', 20)");
    const qint64 base = articulo(QStringLiteral("BASE"), QStringLiteral("Artículo base"));
    const qint64 id
        = articulo(QStringLiteral("K1"), QStringLiteral("Derivado"), [base](TRArticulo &a) {
              a.IdArtBase = base;
              a.Estado = 21;
              a.CodActividadAfip = 461011;
              a.RubroDescuento = QLatin1Char('B');
              a.CodUltProveedor = QStringLiteral("PROV1");
              a.NomUltProveedor = QStringLiteral("Nombre viejo");
              a.CodigoCOT = QStringLiteral("010101");
          });
    conceder(16);
    // With this in place the discount category panel is expected to show; the deposit test, which
    // does not set it, expects it hidden.
    FijarEsSupervisor([] { return true; }); // the discount category is the supervisor's
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    EXPECT_EQ(f.EdArtBase->text(), QStringLiteral("BASE - Artículo base"));
    EXPECT_EQ(f.EdUltProveedor->text(), QStringLiteral("PROV1 - Distribuidora Sur"));
    EXPECT_EQ(f.CboEstado->currentData().toLongLong(), 21);
    EXPECT_EQ(f.CboActividad->currentText(), QStringLiteral("461011 - Venta al por mayor"));
    EXPECT_EQ(f.CboActividad->count(), 2); // not the deleted one, nor another entity's
    EXPECT_EQ(f.CboRubroDescuento->currentData().toString(), QStringLiteral("B"));
    EXPECT_EQ(f.EdCodigoCOT->text(), QStringLiteral("010101"));
    EXPECT_TRUE(f.PnlRubroDescuento->isVisibleTo(&f));
    // Filling all these boxes and combos while loading must not count as an edit.
    EXPECT_FALSE(f.BtnGrabar->isEnabled());

    // The transport code comes from the nomenclator picker.
    platform::ScopedHook cot(ServiciosExternosArticulos().SeleccionarCodigoArtCOT,
        [](QString &codigo, QString &descripcion) {
            // Stands in for the picker. The two texts are passed by reference, so it first
            // receives the article's current code and then overwrites it; returning Ok is what
            // makes the form take the new one.
            EXPECT_EQ(codigo, QStringLiteral("010101"));
            codigo = QStringLiteral("020304");
            descripcion = QStringLiteral("Harinas");
            return QMessageBox::Ok;
        });
    QTest::mouseClick(f.BtnCodigoCOT, Qt::LeftButton);
    EXPECT_EQ(f.EdCodigoCOT->text(), QStringLiteral("020304"));

    elegir(f.CboEstado, qint64(20));
    elegir(f.CboActividad, qint64(471900));
    elegir(f.CboRubroDescuento, QStringLiteral("C"));
    Completar(f.EdPorcentaje, QStringLiteral("12,5"));
    // Qt sends textEdited() for typing and not for text set by program, so the test sends it to
    // have the form treat the figure as the user's edit.
    emit f.EdPorcentaje->textEdited(f.EdPorcentaje->text());
    ASSERT_TRUE(f.BtnGrabar->isEnabled());
    QTest::mouseClick(f.BtnGrabar, Qt::LeftButton);
    // The comma typed as the decimal sign must be read as such: 12,5 is stored as 12.500000000.
    // The base article was not touched, and its id must come through the save unchanged.
    EXPECT_EQ(
        columna(QStringLiteral(
            "SELECT CONCAT(Estado, '|', CodActividadAfip, '|', RubroDescuento, '|', CodigoCOT, "
            "'|', Porcentaje, '|', Id_ArtBase) FROM Articulos WHERE Id_Articulo = %1")
                    .arg(id)),
        QStringList { QStringLiteral("20|471900|C|020304|12.500000000|%1").arg(base) });

    // Percentages of the price stop at 100: nothing stored, the edit kept.
    const QString gravado
        = texto(QStringLiteral("SELECT GravadoIVA FROM Articulos WHERE Id_Articulo = %1").arg(id));
    // The script is cleared so that the limit's message can be compared as the one text of this
    // step.
    guion.limpiar();
    Completar(f.EdGravadoIVA, QStringLiteral("100,01"));
    emit f.EdGravadoIVA->textEdited(f.EdGravadoIVA->text());
    QTest::mouseClick(f.BtnGrabar, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList({ "Gravado IVA % no puede superar 100." }));
    // Unlike a save refused for lack of permission, which puts the stored values back, a value out
    // of range stays in the box for the user to correct.
    EXPECT_EQ(f.EdGravadoIVA->text(), QStringLiteral("100,01"));
    EXPECT_EQ(
        texto(QStringLiteral("SELECT GravadoIVA FROM Articulos WHERE Id_Articulo = %1").arg(id)),
        gravado);
}

TEST_F(FrmArticulosABMPestanasTest, SearchShowsTheChosenArticleAndCancellingKeepsTheCurrentOne)
{
    const qint64 a1 = articulo(QStringLiteral("S1"), QStringLiteral("Primero"));
    // Made inactive so that the search proves it offers state 21 as well.
    const qint64 s2 = articulo(
        QStringLiteral("S2"), QStringLiteral("Buscado"), [](TRArticulo &a) { a.Estado = 21; });
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(a1);

    // Cancelling the first dialog must end the search. No steps are queued for the dialogs that
    // would follow, and the article on show has to stay as it was.
    AlMostrarse<TFrmRubrosArticulos>(
        [](TFrmRubrosArticulos *d) { QTest::keyClick(d, Qt::Key_Escape); });
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(f.IdArt, a1);

    // Categories, then the price type, then the browser (inactive articles too).
    AlMostrarse<TFrmRubrosArticulos>([](TFrmRubrosArticulos *d) {
        Completar(d->EdtRubros, QStringLiteral("0-2047"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    // The steps for the three dialogs are queued together before the click, in the order the
    // dialogs open. Each one accepts its own, which is what brings up the next.
    AlMostrarse<TFrmTiposDePrecios>([](TFrmTiposDePrecios *d) {
        d->MyQTiposPrecios->locate(QStringLiteral("Tipo"), 2);
        QTest::keyClick(d->cxGrdTiposPrecios, Qt::Key_Return);
    });
    AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *d) {
        // \"Busc\" matches the start of \"Buscado\" and nothing in \"Primero\", so a single row is
        // left and F2 accepts it without having to select one.
        Completar(d->EdtDescripcion, QStringLiteral("Busc"));
        QTest::keyClick(d->EdtDescripcion, Qt::Key_Return);
        ASSERT_EQ(d->MyQArticulosMuestra->recordCount(), 1);
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnBuscar, Qt::LeftButton);
    EXPECT_EQ(f.IdArt, s2);
    EXPECT_EQ(f.EdDescripcion->text(), QStringLiteral("Buscado"));
}

TEST_F(FrmArticulosABMPestanasTest, ASupplierIsRelatedFromItsTab)
{
    // One supplier, class P, and one customer, class C. The same two go into EmpresasInx with
    // matching ids and codes; change both inserts together.
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre, "
         "Estado) VALUES "
         "(81, 20111111112001, 1, 'P', 'PV1', 'Proveedor Uno', 20), (82, 20111111112001, 1, 'C', "
         "'CL1', 'Cliente', 20)");
    exec("INSERT INTO EmpresasInx (Id_Emp, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre) VALUES "
         "(81, 20111111112001, 1, 'P', 'PV1', 'Proveedor Uno'), (82, 20111111112001, 1, 'C', "
         "'CL1', 'Cliente')");
    const qint64 id = articulo(QStringLiteral("R1"));
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    EXPECT_EQ(f.LstProveedores->count(), 0);
    // A code needs a supplier to belong to, so the button stays off while the list is empty.
    EXPECT_FALSE(f.BtnNuevoProveedorCodigo->isEnabled());

    AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccione un Proveedor"));
        // The customer's code exists in the tables, so it is its class that keeps the accept
        // button off. The same dialog then takes PV1, which shows that a failed lookup does not
        // block the next one.
        Completar(d->JvEditCod, QStringLiteral("CL1")); // a customer is not offered
        QTest::keyClick(d->JvEditCod, Qt::Key_Return);
        EXPECT_FALSE(d->BtnAceptar->isEnabled());
        Completar(d->JvEditCod, QStringLiteral("PV1"));
        QTest::keyClick(d->JvEditCod, Qt::Key_Return);
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnNuevoProveedor, Qt::LeftButton);
    ASSERT_EQ(f.LstProveedores->count(), 1);
    // Each entry carries the supplier's id under UserRole; 81 is the id inserted above for PV1.
    EXPECT_EQ(f.LstProveedores->item(0)->data(Qt::UserRole).toLongLong(), 81);
    EXPECT_TRUE(f.BtnNuevoProveedorCodigo->isEnabled());
    // The new relation takes the article's own code, R1, and has no supplier code yet. IFNULL is
    // needed because CONCAT returns NULL as soon as one of its parts is NULL.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT(Id_Proveedor, '|', CodigoPropio, '|', IFNULL(CodigoProv, '-')) "
                  "FROM Articulos_Proveedores WHERE Id_Articulo = %1 AND Estado = 20")
                          .arg(id)),
        QStringList { QStringLiteral("81|R1|-") });

    // The codes' title names the supplier once it has codes.
    EXPECT_EQ(f.LblCodigos->text(), QStringLiteral("Códigos de Proveedor"));
    // Adds the first code, which is what makes the title change: being related was not enough, as
    // the check just before shows.
    AlMostrarse<TFrmLinea>([](TFrmLinea *d) {
        Completar(d->EditLinea, QStringLiteral("x-9"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnNuevoProveedorCodigo, Qt::LeftButton);
    EXPECT_EQ(f.LblCodigos->text(), QStringLiteral("Códigos de Proveedor PV1"));
}

TEST_F(FrmArticulosABMPestanasTest, DepositSwitchesTheStockLimitsForTheDepositButton)
{
    const qint64 id = articulo(QStringLiteral("D1"));
    MsjGuion guion;
    TFrmArticulosABM f;
    f.CargarIndice(id);
    // The switches are on here (no grants applied): limits live per deposit.
    EXPECT_FALSE(f.PnlStockMinMax->isVisibleTo(&f));
    // The limits panel and the deposit button exclude each other: the limits are kept either in
    // the article or in each deposit, and the form offers the way that applies.
    EXPECT_TRUE(f.BtnPropDeposito->isVisibleTo(&f));
    EXPECT_TRUE(f.PageControl->isTabVisible(3));
    EXPECT_FALSE(f.PnlRubroDescuento->isVisibleTo(&f)); // supervisor only
    EXPECT_FALSE(f.EdId->isVisibleTo(&f));
    // The actions act as the form's switches, one through its visible flag and the other through
    // its enabled flag. Changing them is not enough here: AplicarOpciones carries their state over
    // to the panels and tabs.
    f.ActUsaDepositos->setVisible(false);
    f.ActArticulosImagenes->setEnabled(false);
    f.AplicarOpciones();
    EXPECT_TRUE(f.PnlStockMinMax->isVisibleTo(&f));
    EXPECT_FALSE(f.BtnPropDeposito->isVisibleTo(&f));
    // Index 3 is the pictures tab, which follows ActArticulosImagenes and not the deposit switch.
    EXPECT_FALSE(f.PageControl->isTabVisible(3));

    // Without deposits the picker says so and nothing else opens.
    f.PropiedadesEnDeposito();
    // The method is called directly because its button has just been hidden. One text is expected,
    // and no dialog steps are queued for anything further to open.
    EXPECT_EQ(guion.textos(), QStringList({ "No se encuentran depósitos disponibles." }));
}

TEST_F(FrmArticulosABMPestanasTest, BrandPickedBesideItsListAndTheCategoriesButtonIsGated)
{
    exec("INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) VALUES "
         "(3, 20111111112001, 'Acme', 20), (4, 20111111112001, 'Zeta', 20)");
    const qint64 id = articulo(QStringLiteral("M1"), {}, [](TRArticulo &a) { a.IdMarca = 3; });
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    AlMostrarse<TFrmArticulosMarcasABM>([](TFrmArticulosMarcasABM *d) {
        EXPECT_EQ(d->IdActual(), 3); // opens on the article's brand
        // Moves from brand 3, where the dialog opened, to 4, so the name shown afterwards can come
        // just from the choice made here.
        d->MyQMarcas->locate(QStringLiteral("Id_Marca"), 4);
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnMarcas, Qt::LeftButton);
    EXPECT_EQ(f.CboMarca->currentText(), QStringLiteral("Zeta"));
    // A brand taken from the dialog counts as an edit and asks to be saved, just like one chosen
    // in the combo.
    EXPECT_TRUE(f.BtnGrabar->isEnabled());

    // Maintaining categories needs permission 16.
    QTest::mouseClick(f.BtnRubros, Qt::LeftButton);
    // Stops the test when nothing was said, since the next line calls last() and that needs a list
    // with at least one text.
    ASSERT_FALSE(guion.textos().isEmpty());
    EXPECT_TRUE(guion.textos().last().endsWith(
        QStringLiteral("no posee permisos para realizar esta operación.")));
}

TEST_F(FrmArticulosABMPestanasTest, ThePictureIsShownWholeUnderTheArticlesName)
{
    const qint64 id = articulo(QStringLiteral("V1"), QStringLiteral("Vista"));
    // Stores the picture without going through the form. The sides differ, 320 by 200, so a
    // picture turned or scaled on the way would fail the size checks.
    ASSERT_NE(
        AgregarImagenArticulo(id, platform::encodeJpeg(QImage(320, 200, QImage::Format_RGB32))), 0);
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    // With printing, the picture goes to its print page under the article's name.
    QString titulo;
    QSize tamano;
    {
        // Replaces printing with a function that keeps the title and size for the checks below.
        // The inner block ends its life before the second half, which needs the same hook to be
        // empty.
        platform::ScopedHook imprimir(ServiciosExternosArticulos().ImprimirImagen,
            [&](const QString &t, const QImage &i, const std::function<void()> &) {
                titulo = t;
                tamano = i.size();
            });
        QTest::mouseClick(f.PnlImagenes->BtnVer, Qt::LeftButton);
    }
    EXPECT_EQ(titulo, QStringLiteral("V1 - Vista"));
    EXPECT_EQ(tamano, QSize(320, 200));

    // Without it, the form's own viewer shows it.
    platform::ScopedHook sinImpresion(ServiciosExternosArticulos().ImprimirImagen, {});
    // Set at the end of the callback. Without it the test would pass even if no viewer opened,
    // because the checks inside would simply not run.
    bool visto = false;
    // Waits for a plain QDialog, a type that many windows share, so the object name is checked
    // first to be sure this one is the viewer.
    AlMostrarse<QDialog>([&visto](QDialog *d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("DlgVerImagen"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("V1 - Vista"));
        const auto *img = d->findChild<QLabel *>();
        ASSERT_NE(img, nullptr);
        // The label must hold the picture at its full 320 by 200 and not a reduced copy.
        EXPECT_EQ(img->pixmap().size(), QSize(320, 200));
        visto = true;
        // Closes the viewer so that the click that opened it can return.
        d->reject();
    });
    QTest::mouseClick(f.PnlImagenes->BtnVer, Qt::LeftButton);
    EXPECT_TRUE(visto);
}
