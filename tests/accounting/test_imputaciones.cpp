// Imputations of objects to accounts: the model rows of an entity, the rows the quick creation
// of companies and articles asks for, and the editor driven as a user would, offscreen.

#include "accounting/imputaciones.h"
#include "accounting/pantalla/frmcontabasignaimputaciones.h"
#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "articles/pantalla/frmarticulosaltarapida.h"
#include "companies/altarapidaempresa.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/testdb.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <atomic>
#include <thread>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Starts each test with an active fiscal year but no chart; a test that needs accounts calls
// plan() first.
class ImputacionesTest : public ContabTest
{
protected:
    void SetUp() override
    {
        ContabTest::SetUp();
        if (!HasFatalFailure())
            activarEjercicio();
    }
    // Finds the account by its code without looking at its state, which is enough here because
    // these tests delete no account.
    qint64 cuenta(const char *codigo)
    {
        return entero(QStringLiteral("SELECT Id_CuentaContab FROM ContabCuentas WHERE Codigo = "
                                     "'%1'")
                          .arg(QLatin1String(codigo)));
    }
    // A failed ASSERT returns from this function alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. The local guion keeps the messages of the
    // generation out of the caller's list.
    void plan()
    {
        MsjGuion guion;
        ASSERT_TRUE(GenerarPlanDeCuentasModelo());
    }
    void usarContabilidad()
    {
        exec("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) VALUES "
             "(1, 3605, 20)");
    }
    // Moves the dataset alone: the picker's F2 takes the account from its current row.
    static void pararEn(TFrmContabPlanDeCuentasABM *f, qint64 id)
    {
        ASSERT_TRUE(f->MyQPCuentas->locate(QStringLiteral("Id_CuentaContab"), id));
    }
};

TEST_F(ImputacionesTest, TheModelRowsAreInsertedOnceEvenFromTwoWorkstations)
{
    // Another workstation holds the settings row while it inserts the model rows: this one
    // waits and then finds them.
    std::atomic<bool> tomada = false;
    // Plays the other workstation with a connection of its own, opened inside the thread because
    // Qt allows a connection to be used only in the thread that created it.
    std::thread puesto([&] {
        {
            // The inner block destroys the query and the connection before removeDatabase, which
            // would otherwise find the connection still in use.
            QSqlDatabase c
                = testsupport::openServerConnection(QStringLiteral("otroPuesto"), databaseName());
            QSqlQuery q(c);
            // With autocommit on, the lock of the SELECT below would end with that statement; this
            // holds it until the COMMIT.
            q.exec("SET autocommit = 0");
            q.exec("SELECT * FROM ContabDatos WHERE Id_Entidad = 5 FOR UPDATE");
            // One row that the model does not have, so the count below tells who inserted what.
            q.exec("INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, "
                   "Id_TipoImputContab, Codigo) VALUES (5, 3, 30, 'OTRO')");
            // Raised after the lock is taken and the row inserted, so the main thread cannot get
            // in before them.
            tomada = true;
            // Keeps the lock long enough for the main thread to reach it and have to wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            q.exec("COMMIT");
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otroPuesto"));
    });
    // Without this wait the main thread could lock the settings first and insert the model rows,
    // and nothing would be tested.
    while (!tomada)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Waits for the other side's COMMIT, then finds its row and inserts none. Finding rows already
    // there counts as success.
    EXPECT_TRUE(GenerarImputacionesModelo());
    // A thread destroyed while still joinable ends the program, so it is joined before any further
    // work.
    puesto.join();
    // Just the other workstation's row: a check made before getting the lock would have seen an
    // empty table and added the model rows to it.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabImputacion"), 1);

    exec("DELETE FROM ContabImputacion");
    EXPECT_TRUE(GenerarImputacionesModelo());
    // The second call changes nothing: the total stays at 10+25+28+1+1+1 = 66.
    EXPECT_TRUE(GenerarImputacionesModelo());
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabImputacion WHERE Id_Entidad = 5"), 66);
    EXPECT_EQ(columna("SELECT CONCAT_WS(':', Id_TipoImputContab, COUNT(*)) FROM ContabImputacion "
                      "GROUP BY Id_TipoImputContab ORDER BY Id_TipoImputContab"),
        (QStringList { "1:10", "2:25", "3:28", "4:1", "30:1", "42:1" }));
    EXPECT_EQ(valor("SELECT CONCAT_WS(':', Id_Objeto, Id_Provincia, Descripcion) FROM "
                    "ContabImputacion WHERE Codigo = 'PIBBCOR'")
                  .toString(),
        "2:4:Percepciones IBB Cordoba");
    // The "%10.50" is plain text: arg is not called on this string, so nothing replaces it.
    EXPECT_EQ(valor("SELECT CONCAT_WS(':', Id_Objeto, Descripcion) FROM ContabImputacion WHERE "
                    "Codigo = 'IVAcf105'")
                  .toString(),
        QStringLiteral("4:IVA Crédito Fiscal %10.50"));
    // Rows that stand for no particular object hold NULL there, not 0.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabImputacion WHERE Codigo IN ('CAJA', 'CHQREC', "
                     "'RSIRCBS') AND Id_Objeto IS NULL"),
        3);
}

TEST_F(ImputacionesTest, ARowTakesItsAccountInTheColumnOfItsNumber)
{
    struct Caso
    {
        int nro;
        qint64 cuenta;
        const char *columnas; // 1|2|3|Aper|Cierre
    };
    // The number picks one of five columns and the others stay NULL. An account of 0 is stored as
    // no account, and a number outside 1 to 5, such as 9, falls to the first column.
    const Caso casos[] = {
        { 1, 0, "-|-|-|-|-" },
        { 1, 7, "7|-|-|-|-" },
        { 2, 7, "-|7|-|-|-" },
        { 3, 7, "-|-|7|-|-" },
        { 4, 7, "-|-|-|7|-" },
        { 5, 7, "-|-|-|-|7" },
        { 9, 7, "7|-|-|-|-" },
    };
    for (const Caso &c : casos) {
        // Leaves one row for each case, so the query below can read it without a condition.
        exec("DELETE FROM ContabImputacion");
        // The apostrophe in the description has to reach the table unchanged, which the check
        // after the loop confirms.
        ASSERT_TRUE(
            InsertarImputacionContab(2, 20, 40, "C40", "Cuarenta O'Brien SA", c.nro, c.cuenta));
        // IFNULL keeps the five positions: CONCAT_WS drops NULLs, so without it a 7 in any of the
        // columns would read the same.
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', IFNULL(Id_CuentaContab1, '-'), "
                        "IFNULL(Id_CuentaContab2, '-'), IFNULL(Id_CuentaContab3, '-'), "
                        "IFNULL(Id_CuentaContabAper, '-'), IFNULL(Id_CuentaContabCierre, '-')) "
                        "FROM ContabImputacion")
                      .toString(),
            QLatin1String(c.columnas))
            << c.nro;
    }
    // Reads the row left by the last case, for the fields that do not depend on the number.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Id_Entidad, Id_GrupoImputacionContab, "
                    "Id_TipoImputContab, Id_Objeto, Codigo, Descripcion) FROM ContabImputacion")
                  .toString(),
        "5|2|20|40|C40|Cuarenta O'Brien SA");
    // Looks for the type and the object together: the same object 40 under type 21 is not found.
    EXPECT_EQ(ExisteImputacionContab(20, 40), 1);
    EXPECT_EQ(ExisteImputacionContab(21, 40), 0);
    exec("UPDATE ContabImputacion SET Estado = 22");
    // A row with state 22 no longer counts, so the object is free to get a new one.
    EXPECT_EQ(ExisteImputacionContab(20, 40), 0);
}

TEST_F(ImputacionesTest, QuickCreationAsksForTheAccountOnlyWhenTheSettingSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(plan());
    usarContabilidad();
    const qint64 deudor = cuenta("1130101");
    TREmpresa e;
    // Called before the code and name are set, so that the defaults cannot replace them.
    DefectosAltaRapida(u'C', e);
    e.Codigo = QStringLiteral("N1");
    e.Nombre = QStringLiteral("Nuevo Cliente");
    // Off: nothing is asked.
    {
        MsjGuion guion;
        ASSERT_EQ(GrabarAltaRapidaEmpresa(e, false), TResultadoAltaRapida::Guardada);
    }
    // The company was saved, but with the setting off it leaves no imputation row.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabImputacion"), 0);

    exec("UPDATE ContabDatos SET PreguntaImputacionCtaNuevoObjeto = TRUE");
    // Registered before the save, because the picker opens inside GrabarAltaRapidaEmpresa. Its
    // title carries the name of the new company.
    AlMostrarse<TFrmContabPlanDeCuentasABM>([&](TFrmContabPlanDeCuentasABM *f) {
        EXPECT_EQ(f->windowTitle(), "Imputar Cuenta a Otro Cliente");
        pararEn(f, deudor);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // A fresh record, since the first one already belongs to a stored company.
    TREmpresa otra;
    DefectosAltaRapida(u'C', otra);
    otra.Codigo = QStringLiteral("N2");
    otra.Nombre = QStringLiteral("Otro Cliente");
    {
        MsjGuion guion;
        ASSERT_EQ(GrabarAltaRapidaEmpresa(otra, false), TResultadoAltaRapida::Guardada);
    }
    // Saving puts the new id in the record. Comparing it inside the query gives "1", so the
    // expected text does not need to know the id.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_GrupoImputacionContab, "
                                   "Id_TipoImputContab, Id_Objeto = %1, Codigo, Descripcion, "
                                   "Id_CuentaContab1) FROM ContabImputacion")
                        .arg(otra.IdEmpresa))
                  .toString(),
        QStringLiteral("2|20|1|N2|Otro Cliente|%1").arg(deudor));
    // Checks the row from the reader's side: the database function has to find the same account
    // for this customer.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT GetIdCuentaCliente(5, %1)").arg(otra.IdEmpresa)).toLongLong(),
        deudor);

    // An article: its purchase account.
    const qint64 mercaderia = cuenta("1150401");
    // Two levels deep: F2 in the article form opens the picker on top of it, so the inner handler
    // is registered before that key.
    AlMostrarse<TFrmArticulosAltaRapida>([&](TFrmArticulosAltaRapida *f) {
        dialogos::Completar(f->EdtCodigo, QStringLiteral("ART9"));
        // Return confirms the code before the description is typed.
        QTest::keyClick(f->EdtCodigo, Qt::Key_Return);
        dialogos::Escribir(f->EdtDescripcion, QStringLiteral("Tornillo"));
        AlMostrarse<TFrmContabPlanDeCuentasABM>([&](TFrmContabPlanDeCuentasABM *p) {
            EXPECT_EQ(p->windowTitle(), "Imputar Cuenta a ART9 - Tornillo");
            pararEn(p, mercaderia);
            QTest::keyClick(p, Qt::Key_F2);
        });
        QTest::keyClick(f, Qt::Key_F2);
    });
    TRArticulo art;
    {
        MsjGuion guion;
        ASSERT_EQ(IngresarNuevoArticulo(QString(), art), QMessageBox::Ok);
    }
    // The account chosen in the picker is the one the database gives for purchases of the new
    // article.
    EXPECT_EQ(valor(QStringLiteral("SELECT GetIdCuentaCompraArticulo(5, %1)").arg(art.IdArticulo))
                  .toLongLong(),
        mercaderia);
}

TEST_F(ImputacionesTest, TheEditorAddsObjectsAndRelatesAccountsToTheSelectedRows)
{
    ASSERT_NO_FATAL_FAILURE(plan());
    // Fixed ids, so the selectors below can return them as text and the final queries can name
    // them.
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "Estado) VALUES (40, 5, 1, 'C40', 'Cuarenta SA', 'C', 20), (41, 5, 1, 'C41', "
         "'Cuarentiuno SA', 'C', 20)");
    exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Estado) VALUES "
         "(301, 5, 'A1', 'Uno', 20), (302, 5, 'A2', 'Dos', 20)");
    const qint64 deudor = cuenta("1130101");
    const qint64 otroDeudor = cuenta("1130102");
    const qint64 ventas = cuenta("4110103");
    MsjGuion guion;
    // One answer for one question: QuitarRelacion is the single step here that asks.
    guion.responderSi(); // removing a relation
    AlMostrarse<TFrmContabAsignaImputaciones>([&](TFrmContabAsignaImputaciones *f) {
        // Opening the editor already created the model rows; the test did not generate them.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabImputacion"), 66);
        EXPECT_EQ(f->Arbol->topLevelItemCount(), 4);
        // The editor asks for its choices through these functions. Replacing them answers at once,
        // so no selection window opens; ids come back joined with commas, and true means accepted.
        f->Selectores.Empresas = [](const QString &clases, QString &ids) {
            EXPECT_EQ(clases, "*");
            ids = QStringLiteral("40,41");
            return true;
        };
        f->Selectores.Articulos = [](QString &ids) {
            ids = QStringLiteral("301,302");
            return true;
        };
        // Captured by reference: the selector returns whatever this holds at that moment, so the
        // steps below change it before relating.
        qint64 elegida = 0;
        QStringList titulos;
        f->Selectores.Cuenta = [&](const QString &titulo, qint64 &id) {
            titulos << titulo;
            id = elegida;
            return true;
        };
        f->Selectores.TipoCuenta = [](const QString &) { return 13; }; // sales

        // Customers: the same company twice gives two rows; the newest row wins.
        f->ElegirTipo(20);
        EXPECT_EQ(f->GrpImputaciones->title(), "Imputaciones relacionadas a Clientes");
        f->Agregar();
        f->Agregar();
        // Two companies added twice, 2 x 2 = 4: an object that already has a row is not skipped.
        EXPECT_EQ(f->MyQImputaciones->recordCount(), 4);
        elegida = deudor;
        f->Grilla->selectAll();
        // Gives the chosen account to the four selected rows at once.
        f->Relacionar();
        // Moves to the newest row, one of the two of company 41, to change that one alone.
        f->MyQImputaciones->last();
        elegida = otroDeudor;
        // Relates one cell of the current row. Company 41 now has an older row with deudor and a
        // newer one with otroDeudor.
        f->RelacionarCelda(QStringLiteral("Id_CuentaContab1"));
        EXPECT_EQ(f->LstIdCtaSel, otroDeudor);
        EXPECT_EQ(titulos.last(), "Seleccione una Cuenta para Cuarentiuno SA");

        // Articles: the sales account of both at once, then removed again.
        f->ElegirTipo(22);
        f->Agregar();
        elegida = ventas;
        f->Grilla->selectAll();
        f->Relacionar();
        // The account type 13 answered by the selector sends the account to the second column, in
        // both rows.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabImputacion WHERE Id_TipoImputContab = 22 "
                         "AND Id_CuentaContab2 = "
                      + QString::number(ventas)),
            2);
        // Leaves just the first row selected, so the removal touches article 301 and not 302.
        f->Grilla->selectionModel()->select(f->Grilla->model()->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        f->QuitarRelacion();

        // Cash rows have no object: not deleted from here.
        f->ElegirTipo(30);
        // Leaves a second row, CAJ, beside the model's CAJA.
        f->Agregar();
        f->Grilla->selectAll();
        // With both rows selected nothing is deleted and no question appears: both keep state 20
        // at the end.
        f->Eliminar();
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // Runs the whole dialog, with the handler above, before the checks below.
    MostrarAsignaImputaciones();
    // Company 41 takes the account of its newest row, while company 40, with the same account in
    // both rows, keeps deudor.
    EXPECT_EQ(valor("SELECT GetIdCuentaCliente(5, 41)").toLongLong(), otroDeudor);
    EXPECT_EQ(valor("SELECT GetIdCuentaCliente(5, 40)").toLongLong(), deudor);
    // Article 301 lost its relation but not its row; 302 still has the sales account.
    EXPECT_EQ(columna("SELECT CONCAT(Id_Objeto, ':', IFNULL(Id_CuentaContab2, '-')) FROM "
                      "ContabImputacion WHERE Id_TipoImputContab = 22 ORDER BY Id_Objeto"),
        (QStringList { "301:-", QStringLiteral("302:%1").arg(ventas) }));
    EXPECT_EQ(columna("SELECT CONCAT(Codigo, ':', Estado) FROM ContabImputacion WHERE "
                      "Id_TipoImputContab = 30 ORDER BY Id_ImputacionContab"),
        (QStringList { "CAJA:20", "CAJ:20" }));
    // One text in the list: relating accounts and the attempt to delete cash rows raised no
    // message.
    EXPECT_EQ(guion.textos(), QStringList { "Seguro de eliminar la relacion ?" });
}

} // namespace
} // namespace pruebas
