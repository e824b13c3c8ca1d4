// The provincial product nomenclator picker, opened from the article editor's button as a user
// does: positioning on the article's code, the search by the beginning of a description, the
// refusal of intermediate codes whichever way the user accepts, and the agency's search page.

#include "articles/pantalla/frmarticulosabm.h"
#include "foundation/kzini.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/comandosprincipal.h"
#include "taxbooks/cot/dtarbacot.h"
#include "taxbooks/cot/pantalla/frmcodigoartcot.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

using dialogos::AlMostrarse;

class NomencladorCOTTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        if (HasFatalFailure())
            return;
        // The shared schema is the server's: every test writes the same rows.
        exec("INSERT IGNORE INTO kztables.COTNomenclador (CodNomenclador, Descripcion) VALUES "
             "('98', 'PRODUCTOS DE PRUEBA CON ACEITE'), ('9801', 'ACEITES Y GRASAS'), "
             "('980101', 'ACEITE DE GIRASOL'), ('980102', 'ACEITE DE OLIVA'), "
             "('980103', 'MARGARINA')");
        conceder(16);
        FijarEsSupervisor([] { return true; });
    }

    static QString codigo(TFrmCodigoArtCOT *d) { return d->CodigoActual(); }
};

TEST_F(NomencladorCOTTest, FromTheArticleEditorOnlyAFinalCodeLandsInTheArticle)
{
    const qint64 id = articulo(QStringLiteral("K1"), QStringLiteral("Aceitera"),
        [](TRArticulo &a) { a.CodigoCOT = QStringLiteral("980102"); });
    MsjGuion guion;
    TFrmArticulosABM f;
    f.show();
    f.CargarIndice(id);
    ASSERT_EQ(f.EdCodigoCOT->text(), QStringLiteral("980102"));

    bool visto = false;
    AlMostrarse<TFrmCodigoArtCOT>([&](TFrmCodigoArtCOT *d) {
        visto = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ARBA - NOMENCLADOR DE RUBROS/CAPITULOS"));
        // Opened on the article's final code.
        EXPECT_EQ(codigo(d), QStringLiteral("980102"));
        // The search finds the first description that begins with the text, any letter case:
        // not the chapter that only contains it.
        dialogos::Completar(d->EdBuscar, QStringLiteral("aceite"));
        d->EdBuscar->setFocus();
        QTest::keyClick(d->EdBuscar, Qt::Key_Return);
        EXPECT_EQ(codigo(d), QStringLiteral("9801"));
        EXPECT_TRUE(d->DBGrid->hasFocus());
        // A heading is refused with the message whichever way the user accepts.
        const QString refusal = QStringLiteral(
            "Codigo (9801) intermedio invalido, debe seleccionar un codigo final.");
        QTest::keyClick(d->DBGrid, Qt::Key_Return);
        QTest::keyClick(d->DBGrid, Qt::Key_F2);
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
        EXPECT_EQ(guion.textos(), QStringList({ refusal, refusal, refusal }));
        EXPECT_TRUE(d->isVisible());
        // The next row is the first final item; Enter in the grid accepts it.
        d->DBGrid->setFocus();
        QTest::keyClick(d->DBGrid, Qt::Key_Down);
        EXPECT_EQ(codigo(d), QStringLiteral("980101"));
        // The filter row leaves the matching rows and stands on one of them; a text that
        // matches nothing says so over the empty grid.
        auto *sinDatos = d->DBGrid->findChild<QLabel *>(QStringLiteral("DBGridSinDatos"));
        ASSERT_TRUE(sinDatos);
        EXPECT_TRUE(sinDatos->isHidden());
        QTest::keyClicks(d->EdtFiltro, QStringLiteral("980102"));
        EXPECT_EQ(codigo(d), QStringLiteral("980102"));
        QTest::keyClicks(d->EdtFiltro, QStringLiteral("zzz"));
        EXPECT_FALSE(sinDatos->isHidden());
        EXPECT_EQ(sinDatos->text(), QStringLiteral("Sin datos"));
        d->EdtFiltro->clear();
        EXPECT_TRUE(sinDatos->isHidden());
        d->DBGrid->setFocus();
        QTest::keyClick(d->DBGrid, Qt::Key_Up);
        EXPECT_EQ(codigo(d), QStringLiteral("980101"));
        QTest::keyClick(d->DBGrid, Qt::Key_Return);
    });
    QTest::mouseClick(f.BtnCodigoCOT, Qt::LeftButton);
    ASSERT_TRUE(visto);
    EXPECT_EQ(f.EdCodigoCOT->text(), QStringLiteral("980101"));
    EXPECT_EQ(f.EdCodigoCOT->toolTip(), QStringLiteral("ACEITE DE GIRASOL"));
    ASSERT_TRUE(f.BtnGrabar->isEnabled());
    QTest::mouseClick(f.BtnGrabar, Qt::LeftButton);
    EXPECT_EQ(
        texto(QStringLiteral("SELECT CodigoCOT FROM Articulos WHERE Id_Articulo = %1").arg(id)),
        QStringLiteral("980101"));
}

TEST_F(NomencladorCOTTest, UnknownCodeCancelAndTheAgencysSearchPage)
{
    QTemporaryDir dir;
    const QString iniAnterior = IniFileName;
    IniFileName = dir.filePath(QStringLiteral("corvanta.ini"));
    EscribirIniString(QStringLiteral("COT"), QStringLiteral("HostNomenclador"),
        QStringLiteral("nomenclador.example:8443"));
    QList<QUrl> abiertas;
    const auto abridor = FijarAbridorPaginasWeb([&](const QUrl &u) {
        abiertas << u;
        return true;
    });

    MsjGuion guion;
    AlMostrarse<TFrmCodigoArtCOT>([&](TFrmCodigoArtCOT *d) {
        // An unknown code leaves the first row current.
        EXPECT_EQ(codigo(d), QStringLiteral("00"));
        emit d->LblBuscador->linkActivated(QStringLiteral("buscador"));
        QTest::keyClick(d->DBGrid, Qt::Key_Escape);
    });
    QString cod = QStringLiteral("123456"), descripcion = QStringLiteral("sin tocar");
    EXPECT_EQ(SeleccionarCodigoArtCOT(cod, descripcion), QMessageBox::Cancel);
    EXPECT_EQ(cod, QStringLiteral("123456"));
    EXPECT_EQ(descripcion, QStringLiteral("sin tocar"));
    EXPECT_TRUE(guion.textos().isEmpty());
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].toString(),
        QStringLiteral("https://nomenclador.example:8443/Aplicaciones/NomencladorTB/"
                       "NomencladorTB.asp?organismo=AR"));

    FijarAbridorPaginasWeb(abridor);
    IniFileName = iniAnterior;
}

} // namespace
