// Project models: a deleted model is listed in neither mode, the picture
// buttons follow the picture's presence (added from a JPEG file, removed after
// the question), "Ver Imagen" previews the picture under the model's name, an
// item is stored with its quantity, and the picker writes the chosen model's
// name and id into the project.

#include "foundation/parametrossql.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/frmproyectosabm.h"
#include "operations/proyectos/frmproyectosmodelosabm.h"
#include "operations/proyectos/proyectos.h"
#include "platform/db/query.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/sesionprueba.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace pruebas {
namespace {

// Seeds project models for one entity and drives the models form both as a maintenance list and as
// a picker, with a script object answering its questions and its file dialog. A test opens the
// form on a mode and a starting id, acts through its buttons or public calls, and compares the
// form's dataset with what reached the database. The picture tests follow one model from no
// picture to a stored one and on to its preview. The last test carries a chosen model through a
// hooked picker into a project's own row.
class ModelosProyectoTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        // The base rows go in first: the inserts below refer to entity 5 and branch 1 without
        // creating them.
        CobrosTest::sembrar();
        exec("INSERT INTO DatosFinanciacion (Id_Entidad, DiaVencimiento) VALUES "
             "(5, 10)");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
             "Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, Estado) VALUES "
             "(50, 5, 1, 'C50', 'Titular SA', 'C', 2, 'P', 1, 20)");
        // The rows cover the cases the list must tell apart: 1 is live with a picture, 2 is
        // deleted (state 22), 3 is live without a picture and 4 belongs to entity 6. Entity 5
        // therefore lists Casa and Quincho. Model 1's four bytes fill the column without forming a
        // readable image, which the preview test depends on.
        exec("INSERT INTO ProyectosModelos (Id_ProyMod, Id_Entidad, Modelo, "
             "Imagen, Estado) VALUES "
             "(1, 5, 'Casa', 0xFFD8FFE0, 20), (2, 5, 'Galpon', NULL, 22), "
             "(3, 5, 'Quincho', NULL, 20), (4, 6, 'De otra entidad', NULL, 20)");
    }
    // Reads the names from the form's own dataset, in its order. The walk leaves the cursor past
    // the last row, so call it once the current row no longer matters.
    static QStringList modelos(TFrmProyectosModelosABM &f)
    {
        QStringList r;
        for (f.MyQModelos->first(); !f.MyQModelos->eof(); f.MyQModelos->next())
            r << f.MyQModelos->fieldByName(QStringLiteral("Modelo")).asString();
        return r;
    }
};

TEST_F(ModelosProyectoTest, ADeletedModelIsListedInNeitherMode)
{
    SesionPrueba sesion(true);
    for (const bool abm : { true, false }) {
        SCOPED_TRACE(abm);
        TFrmProyectosModelosABM f;
        f.AbrirEn(abm, 0);
        EXPECT_EQ(modelos(f), QStringList({ "Casa", "Quincho" }));
        EXPECT_EQ(f.windowTitle(),
            abm ? QStringLiteral("ABM de Modelos de Proyectos")
                : QStringLiteral("Seleccione el Tipo de Proyecto"));
        // isVisibleTo asks whether the button would show if the form did, so the check holds
        // without the form on screen, where isVisible would be false.
        EXPECT_EQ(f.PnlEditBtns->isVisibleTo(&f), abm);
        EXPECT_EQ(f.BtnAgregarItem->isVisibleTo(&f), abm);
    }
    {
        TFrmProyectosModelosABM f;
        f.AbrirEn(true, 3);
        // Elimina takes the current row, so the test stops here rather than delete another model.
        ASSERT_EQ(f.IdActual(), 3);
        MsjGuion guion;
        guion.responderSi();
        f.Elimina();
        EXPECT_EQ(guion.textos(), QStringList({ "Seguro de eliminar el Tipo de Proyecto?" }));
        EXPECT_EQ(modelos(f), QStringList({ "Casa" }));
    }
    // A fresh form in pick mode reads the table again, which shows that the deletion was stored
    // and not just dropped from the open list.
    TFrmProyectosModelosABM f;
    f.AbrirEn(false, 0);
    EXPECT_EQ(modelos(f), QStringList({ "Casa" }));
}

TEST_F(ModelosProyectoTest, ThePictureButtonsFollowThePicture)
{
    SesionPrueba sesion(true);
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("quincho.jpg"));
    QImage imagen(16, 16, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    ASSERT_TRUE(imagen.save(jpg, "JPG"));
    TFrmProyectosModelosABM f;
    f.AbrirEn(true, 1);
    // Gives the add, view and remove buttons as three digits: "011" is a model with a picture,
    // "100" one without.
    const auto botones = [&] {
        return QStringLiteral("%1%2%3")
            .arg(int(f.BtnAgregarImagen->isEnabled()))
            .arg(int(f.BtnVerImagen->isEnabled()))
            .arg(int(f.BtnEliminarImagen->isEnabled()));
    };
    EXPECT_EQ(botones(), QStringLiteral("011"));
    // Moving the dataset's cursor is enough to refresh the buttons; nothing else is called on the
    // form.
    ASSERT_TRUE(f.MyQModelos->locate(QStringLiteral("Id_ProyMod"), 3));
    EXPECT_EQ(botones(), QStringLiteral("100"));
    // Without items the detail is empty and only "Agregar" is open.
    EXPECT_EQ(f.GridDetalle->rowCount(), 0);
    EXPECT_TRUE(f.BtnAgregarItem->isEnabled());
    EXPECT_FALSE(f.BtnEditaItem->isEnabled());

    MsjGuion guion;
    guion.elegirArchivo(jpg);
    f.BtnAgregarImagen->click();
    EXPECT_EQ(botones(), QStringLiteral("011"));
    // A JPEG stream starts with the bytes FFD8, so this shows that the file's content was stored,
    // not its path.
    EXPECT_EQ(valor("SELECT HEX(LEFT(Imagen, 2)) FROM ProyectosModelos WHERE "
                    "Id_ProyMod = 3")
                  .toString(),
        QStringLiteral("FFD8"));
    guion.responderSi();
    f.BtnEliminarImagen->click();
    EXPECT_EQ(botones(), QStringLiteral("100"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ProyectosModelos WHERE Id_ProyMod = 3 "
                     "AND Imagen IS "
                     "NULL"),
        1);

    // Stands in for the item dialog while in scope: it checks the caption and price type it is
    // handed, fills in the article and quantity, and returns true as an accepted dialog.
    platform::ScopedHook<bool(const QString &, quint8, TRCompDetalle &)> renglon(
        DialogosProyectos().EditarRenglon,
        [](const QString &titulo, quint8 tipoPrecio, TRCompDetalle &r) {
            EXPECT_EQ(titulo, QStringLiteral("Seleccione un Ítem"));
            EXPECT_EQ(tipoPrecio, 2);
            r.IdArticulo = 9;
            r.Cantidad = TImporte::DesdeTexto(QStringLiteral("2.456"));
            return true;
        });
    f.BtnAgregarItem->click();
    // The quantity given as 2.456 is stored as 2.46; ROUND to three places prints it as 2.460. The
    // row belongs to model 3, the form's current one, and is live (state 20).
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Id_ProyMod, Id_Articulo, "
                    "ROUND(Cantidad, 3), Estado) "
                    "FROM ProyectosModeloDetalle")
                  .toString(),
        QStringLiteral("3|9|2.460|20"));
    EXPECT_EQ(f.GridDetalle->rowCount(), 1);
    EXPECT_TRUE(f.BtnEditaItem->isEnabled());
}

// "Ver Imagen" previews the stored picture under the model's name; a picture that does not read
// as an image previews nothing.
TEST_F(ModelosProyectoTest, SeeingThePicturePreviewsItUnderTheModelsName)
{
    SesionPrueba sesion(true);
    QImage imagen(240, 120, QImage::Format_RGB32);
    imagen.fill(Qt::black);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(imagen.save(&buffer, "JPG"));
    // The picture is stored before the form opens, so that the form finds it when it loads model
    // 3. Binding it as a parameter keeps the raw bytes out of the SQL text.
    ASSERT_TRUE(EjecutarDtMod(
        { QStringLiteral("UPDATE ProyectosModelos SET Imagen = :imagen WHERE Id_ProyMod = 3") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("imagen")).setValue(jpeg); }));

    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    TFrmProyectosModelosABM f;
    f.AbrirEn(true, 3);
    ASSERT_TRUE(f.BtnVerImagen->isEnabled());
    f.BtnVerImagen->click();
    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(vista.titulos, QStringList({ "Quincho" }));
    EXPECT_TRUE(impresion::TextoPdf(vista.archivos[0]).contains(QStringLiteral("Quincho")));
    // The black picture, 240 x 120 at 96 dpi, is some 11,000 dark pixels at 60; the title alone
    // would be a few hundred.
    const QImage pagina = impresion::RenderizarPagina(vista.archivos[0], QStringLiteral("modelo"));
    ASSERT_FALSE(pagina.isNull());
    // 240 x 60 / 96 is 150 and 120 x 60 / 96 is 75, so the picture covers 11,250 pixels; the limit
    // of 9000 leaves room for blurred edges.
    EXPECT_GT(impresion::PixelesOscuros(pagina), 9000);

    // "Casa" holds four bytes of a JPEG's start: enabled, but nothing to preview.
    ASSERT_TRUE(f.MyQModelos->locate(QStringLiteral("Id_ProyMod"), 1));
    ASSERT_TRUE(f.BtnVerImagen->isEnabled());
    f.BtnVerImagen->click();
    // The count stays at the one file of the first preview, and the unreadable picture raises no
    // message either.
    EXPECT_EQ(vista.archivos.size(), 1);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'\n').toStdString();
}

TEST_F(ModelosProyectoTest, ThePickerWritesTheModelsNameAndIdIntoTheProject)
{
    SesionPrueba sesion(true);
    // The form in pick mode starts on the id given and returns the one chosen.
    qint32 id = 3;
    // The handler is registered before the call below because that call blocks until the form
    // closes.
    dialogos::AlMostrarse<TFrmProyectosModelosABM>([](TFrmProyectosModelosABM *f) {
        EXPECT_EQ(f->IdActual(), 3);
        f->MyQModelos->locate(QStringLiteral("Id_ProyMod"), 1);
        f->Aceptar();
    });
    EXPECT_EQ(MostrarModelosProyecto(false, id), QMessageBox::Ok);
    EXPECT_EQ(id, 1);

    TRComprobante proy;
    ASSERT_TRUE(NuevoProyecto(50, CodificarFecha(2024, 1, 15), 1, proy));
    // The new project has no model yet, so the picker is offered 0. Writing 3 into the reference
    // and returning true is what a confirmed choice looks like to the form.
    platform::ScopedHook<bool(qint32 &)> elegir(DialogosProyectos().ElegirModelo, [](qint32 &m) {
        EXPECT_EQ(m, 0);
        m = 3;
        return true;
    });
    TFrmProyectosABM f;
    f.IdCompProy = proy.IdComprobante;
    ASSERT_TRUE(f.CargarProyecto());
    f.BtnModelo->click();
    // The hook returned just the id, so the name in the project's row was looked up from model 3.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Modelo, Id_ProyMod) FROM Proyectos WHERE "
                                   "Id_Comp = %1")
                        .arg(proy.IdComprobante))
                  .toString(),
        QStringLiteral("Quincho|3"));
    EXPECT_EQ(f.EditModelo->text(), QStringLiteral("Quincho"));
}

} // namespace
} // namespace pruebas
