// Article sets: their codes (first, reuse, two workstations at once), the form as a user drives
// it and the printed report.

#include "articles/busquedasarticulos.h"
#include "articles/conjuntosrubros.h"
#include "articles/pantalla/frmarticulosconjuntos.h"
#include "articles/pantalla/frmarticulosrubrosmuestra.h"
#include "platform/datagrid.h"
#include "platform/db/connection.h"
#include "tests/articles/formsarticulos_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/vouchers/listado_prueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <set>
#include <thread>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Stores sets through the same two steps as the program, proposing a code and then inserting, and
// reads the live ones back.
class ConjuntosTest : public FormsArticulosTest
{
protected:
    // A code of 0 asks for the next proposal; another value is stored as given, which lets a test
    // pass a proposal that has gone stale. The record is returned because the insert may have
    // changed its code.
    TRConjuntoRubros conjunto(const QString &nombre, int codigo = 0)
    {
        TRConjuntoRubros c;
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.Nombre = nombre;
        c.CodConjunto = codigo != 0 ? codigo : ProximoCodConjunto(DtMod->MyConnection, kEntidad);
        InsertarConjuntoRubros(DtMod->MyConnection, c);
        return c;
    }
    // Live sets as "code:name" in code order, the set of all articles with code 0 included.
    QStringList codigos()
    {
        return columna(
            QStringLiteral("SELECT CONCAT(CodConjunto, ':', Nombre) FROM Articulos_Conjuntos "
                           "WHERE Id_Entidad = %1 AND Estado = 20 ORDER BY CodConjunto")
                .arg(kEntidad));
    }
};

} // namespace

// The refused texts show the limits: no empty text, no spaces, no open range such as "1-", and no
// number beyond the last category, so 2047 passes and 3000 does not.
TEST(TextoRubros, OnlyDigitsCommasAndHyphensNamingACategory)
{
    for (const char *bueno : { "0-2047", "1,5-7", "3", "2047" })
        EXPECT_TRUE(TextoRubrosValido(QLatin1String(bueno))) << bueno;
    for (const char *malo : { "", "1;2", "1 ,2", "a", "1-", "1) OR (1=1", "3000" })
        EXPECT_FALSE(TextoRubrosValido(QLatin1String(malo))) << malo;
}

TEST_F(ConjuntosTest, CodesStartAtOneAndReuseOnlyTheHighestDeleted)
{
    // The set of all articles (code 0) and another entity's sets do not count.
    CrearConjuntoTodosLosArticulos(kEntidad);
    exec("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, Estado) VALUES "
         "(30712345671002, 9, 'Ajeno', 20)");
    // Counting the other entity's set with code 9 would have given 10.
    EXPECT_EQ(ProximoCodConjunto(DtMod->MyConnection, kEntidad), 1);
    conjunto(QStringLiteral("Uno"));
    conjunto(QStringLiteral("Dos"));
    const TRConjuntoRubros tres = conjunto(QStringLiteral("Tres"));
    EXPECT_EQ(tres.CodConjunto, 3);

    // A deleted set in the middle leaves its code unused while a higher one exists.
    exec("UPDATE Articulos_Conjuntos SET Estado = 22 WHERE CodConjunto = 2 AND Id_Entidad = "
         "20111111112001");
    // The live codes are 1 and 3, so the next is 3 + 1 = 4 and the gap at 2 stays.
    EXPECT_EQ(ProximoCodConjunto(DtMod->MyConnection, kEntidad), 4);
    // Deleting the highest makes its code available again.
    exec(QStringLiteral("UPDATE Articulos_Conjuntos SET Estado = 22 WHERE Id_Conjunto = %1")
             .arg(tres.IdConjunto));
    // With 2 and 3 both deleted the highest live code is 1, so 2 is proposed again even though a
    // deleted row still carries it.
    EXPECT_EQ(ProximoCodConjunto(DtMod->MyConnection, kEntidad), 2);
    EXPECT_EQ(conjunto(QStringLiteral("Cuatro")).CodConjunto, 2);

    // A code another workstation took after it was proposed moves to the next free one.
    const int propuesto = ProximoCodConjunto(DtMod->MyConnection, kEntidad);
    // The proposal just taken was 3, and this row occupies it before the set is stored.
    exec("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, Estado) VALUES "
         "(20111111112001, 3, 'Otro puesto', 20)");
    // Code 3 is passed in but 4 comes back, so callers must read the code from the stored record
    // and not from the proposal.
    EXPECT_EQ(conjunto(QStringLiteral("Cinco"), propuesto).CodConjunto, 4);
    EXPECT_EQ(codigos(),
        QStringList({ "0:Todos los Artículos", "1:Uno", "2:Cuatro", "3:Otro puesto", "4:Cinco" }));
}

// Two workstations storing sets at once, each with the code it was proposed, never share one.
TEST_F(ConjuntosTest, TwoWorkstationsCreatingSetsAtOnceGetDistinctCodes)
{
    constexpr int kPorPuesto = 15;
    std::string errores[2];
    // Runs in its own thread. Errors go into the slot of that workstation, so the two threads
    // never write to the same string, and they are checked after both have ended.
    const auto trabajar = [&](int puesto) {
        // Each thread opens its own connection under its own name, as two separate programs would.
        platform::Connection conexion(nullptr, QStringLiteral("puesto%1").arg(puesto));
        if (!testsupport::openOnTestServer(&conexion, databaseName())) {
            errores[puesto] = conexion.lastErrorText().toStdString();
            return;
        }
        // An exception that left the thread function would end the whole test program, so it is
        // turned into a text here.
        try {
            for (int i = 0; i < kPorPuesto; ++i) {
                TRConjuntoRubros c;
                c.IdEntidad = kEntidad;
                c.Nombre = QStringLiteral("p%1-%2").arg(puesto).arg(i);
                // The other thread can take this code between the proposal and the insert; that
                // gap is what the test is about.
                c.CodConjunto = ProximoCodConjunto(&conexion, kEntidad);
                InsertarConjuntoRubros(&conexion, c);
            }
        } catch (const platform::DatabaseError &e) {
            errores[puesto] = e.message().toStdString();
        }
        conexion.close();
    };
    std::thread a(trabajar, 0), b(trabajar, 1);
    // Both threads must have ended before their error texts and rows are read.
    a.join();
    b.join();
    EXPECT_EQ(errores[0], "");
    EXPECT_EQ(errores[1], "");
    const QStringList filas = columna(
        QStringLiteral("SELECT CodConjunto FROM Articulos_Conjuntos ORDER BY CodConjunto"));
    // 2 x 15 sets give 30 rows. The loop below expects them to be exactly 1 to 30, so a shared
    // code or a gap would show.
    ASSERT_EQ(filas.size(), 2 * kPorPuesto);
    for (int i = 0; i < filas.size(); ++i)
        EXPECT_EQ(filas[i].toInt(), i + 1);
}

// Drives the form from creating a set to printing and deleting. The steps are registered first and
// run once MostrarConjuntosArticulos shows the form, so their order here is the order a user would
// follow.
TEST_F(ConjuntosTest, NewPickTwiceDeleteAndPrint)
{
    CrearConjuntoTodosLosArticulos(kEntidad);
    // Distinct names let the searches "pint" and "rodi" narrow the picker to one category each.
    exec("UPDATE Articulos_Rubros SET Nombre = 'Pinturas' WHERE CodRubro = 5");
    exec("UPDATE Articulos_Rubros SET Nombre = 'Rodillos' WHERE CodRubro = 8");
    MsjGuion guion;
    // Answers yes to the question that comes before the deletion.
    guion.responderSi();
    pruebas::CapturaListados captura(QStringLiteral("conjuntos"));
    // Prepares the answer to the category picker, so it has to be called before the click that
    // opens it. It filters by the text, selects whatever rows remain and accepts with F2.
    const auto elegir = [](const QString &busca) {
        AlMostrarse<TFrmArticulosRubrosMuestra>([busca](TFrmArticulosRubrosMuestra *p) {
            dialogos::Escribir(p->EdtBusca, busca);
            p->cxGrdRubros->selectAll();
            QTest::keyClick(p, Qt::Key_F2);
        });
    };
    AlMostrarse<TFrmArticulosConjuntos>([&](TFrmArticulosConjuntos *f) {
        EXPECT_FALSE(f->PnlCodDesc->isEnabled());
        EXPECT_EQ(f->MyQConjuntos->recordCount(), 1); // the set of all articles
        clic(f->BtnNuevo);
        EXPECT_TRUE(f->PnlCodDesc->isEnabled());
        EXPECT_FALSE(f->BtnNuevo->isEnabled());
        EXPECT_TRUE(f->BtnGrabar->isEnabled());
        // The set of all articles has code 0 and does not count, so the first new set gets 1. It
        // starts with the full category range and active.
        EXPECT_EQ(f->DBEdtCodigo->text(), QStringLiteral("1"));
        EXPECT_EQ(f->DBEdtRubros->text(), QStringLiteral("0-2047"));
        EXPECT_TRUE(f->DBChkActivo->isChecked());
        Completar(f->DBEdtNombre, QStringLiteral("Pinturería"));
        elegir(QStringLiteral("pint"));
        clic(f->BtnRubros);
        EXPECT_EQ(f->DBEdtRubros->text(), QStringLiteral("5"));
        elegir(QStringLiteral("rodi"));
        clic(f->BtnRubros); // the second choice replaces the first
        EXPECT_EQ(f->DBEdtRubros->text(), QStringLiteral("8"));
        f->DBMemNota->setPlainText(QStringLiteral("Línea uno\nLínea dos"));
        clic(f->BtnGrabar);
        EXPECT_FALSE(f->PnlCodDesc->isEnabled());
        // After storing, the query stands on the new set.
        EXPECT_EQ(f->MyQConjuntos->fieldByName(QStringLiteral("CodConjunto")).asInteger(), 1);

        // Emptying the categories is refused and nothing is lost.
        clic(f->BtnNuevo);
        Completar(f->DBEdtNombre, QStringLiteral("Ferretería"));
        dialogos::Reemplazar(f->DBEdtRubros, QString());
        clic(f->BtnGrabar);
        // The panel is still enabled, so the edit is still open and can be corrected and stored
        // below.
        EXPECT_TRUE(f->PnlCodDesc->isEnabled());
        EXPECT_EQ(f->DBEdtNombre->text(), QStringLiteral("Ferretería"));
        dialogos::Reemplazar(f->DBEdtRubros, QStringLiteral("10-12,14"));
        clic(f->BtnGrabar);
        // The set of all articles plus the two new ones.
        EXPECT_EQ(f->MyQConjuntos->recordCount(), 3);

        // The "Activo" cell stores its change at once.
        ASSERT_TRUE(f->MyQConjuntos->locate(QStringLiteral("CodConjunto"), 1));
        // Records are numbered from 1 and the rows of the grid model from 0.
        const int fila = f->MyQConjuntos->recNo() - 1;
        // The column is found by its title, so the test does not depend on the column order; -1
        // means it was not found and stops the test.
        int columnaActivo = -1;
        for (int c : f->Grilla->visibleColumns())
            if (f->Grilla->columnTitle(c) == QStringLiteral("Activo"))
                columnaActivo = c;
        ASSERT_GE(columnaActivo, 0);
        const QModelIndex celda = f->Grilla->model()->index(fila, columnaActivo);
        QTest::mouseClick(
            f->Grilla->viewport(), Qt::LeftButton, {}, f->Grilla->visualRect(celda).center());
        EXPECT_FALSE(f->MyQConjuntos->fieldByName(QStringLiteral("Activo")).asBoolean());
        EXPECT_FALSE(f->DBChkActivo->isChecked());
        QTest::mouseClick(
            f->Grilla->viewport(), Qt::LeftButton, {}, f->Grilla->visualRect(celda).center());
        EXPECT_TRUE(f->MyQConjuntos->fieldByName(QStringLiteral("Activo")).asBoolean());
        // The third click leaves set 1 inactive, so the report has both a "Sí" and a "No" to
        // print.
        QTest::mouseClick(
            f->Grilla->viewport(), Qt::LeftButton, {}, f->Grilla->visualRect(celda).center());
        // Printing comes before the deletion so that set 2 with its categories 10-12,14 is still
        // in the report.
        clic(f->BtnImprime);
        ASSERT_TRUE(f->MyQConjuntos->locate(QStringLiteral("CodConjunto"), 2));
        clic(f->BtnElimina);
        EXPECT_EQ(f->MyQConjuntos->recordCount(), 2);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(MostrarConjuntosArticulos(), QMessageBox::Ok);
    const QStringList textos = guion.textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Debe Asignar los Rubro a Incluir.")))
        << t(textos.join('|'));
    EXPECT_EQ(textos.last(), QStringLiteral("Seguro el conjunto : 2 : Ferretería ?"));
    // The deleted set keeps its row with state 22 and its data; the condition on the code leaves
    // out the set of all articles.
    EXPECT_EQ(columna("SELECT CONCAT(CodConjunto, '|', Nombre, '|', ConjuntoRubros, '|', "
                      "Id_Sucursal, '|', Estado) "
                      "FROM Articulos_Conjuntos WHERE CodConjunto > 0 ORDER BY CodConjunto"),
        QStringList({ "1|Pinturería|8|1|20", "2|Ferretería|10-12,14|1|22" }));

    // Stops here if nothing was captured, because the first report is read next.
    ASSERT_EQ(captura.vistos().size(), 1u);
    const pruebas::TListadoVisto &v = captura.vistos()[0];
    EXPECT_EQ(v.titulo, QStringLiteral("Conjuntos de Rubros / Familias de Productos"));
    for (const char *texto : { "Conjunto", "Nombre    /    Rubros Incluidos    /    Nota",
             "Pinturería", "8", "Línea dos", "10-12,14", "Página 1", "Sí", "No" })
        EXPECT_TRUE(v.textos.contains(QString::fromUtf8(texto))) << texto;
    ASSERT_EQ(v.paginas.size(), 1);
    // The texts alone do not show that anything was drawn, so the page must also have some ink on
    // it.
    EXPECT_GT(pruebas::Tinta(v.paginas[0]), 0.001);
}
