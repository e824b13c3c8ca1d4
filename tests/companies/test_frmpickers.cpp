// The company pickers driven by keys, offscreen: each returns what the user picked.

#include "companies/frmclaseempresa.h"
#include "companies/frmempresascodigo.h"
#include "companies/frmempresasmuestra.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;
using dialogos::Escribir;

// Drives the company pickers with the keyboard over four companies created afresh for each test,
// whose ids are kept to compare with what comes back. A callback queued with AlMostrarse plays the
// user inside the modal window; the picker function called after it blocks until that callback
// closes the window. The outcome is then checked twice: the button code returned, and the record,
// id list or class set that the caller passed in to be filled.
class FrmPickersTest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        if (HasFatalFailure())
            return;
        cliente = alta(QStringLiteral("C1"), QStringLiteral("Alfa Clientes"), QLatin1Char('C'),
            QStringLiteral("20-12345678-6"));
        proveedor = alta(QStringLiteral("P1"), QStringLiteral("Beta Proveedores"), QLatin1Char('P'),
            QStringLiteral("30-71234567-1"));
        // This name and the next carry the characters that mean something in SQL: a percent sign,
        // a quote and an underscore.
        porciento = alta(QStringLiteral("C2"), QStringLiteral("100% Algodón"));
        comilla = alta(QStringLiteral("C3"), QStringLiteral("O'Brien_Hnos"));
    }
    // Types into a search edit and presses Enter.
    static void buscar(QLineEdit *e, const QString &texto)
    {
        // The text alone is not enough: the search is started by the Return that follows.
        Completar(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    static QStringList nombres(TFrmEmpresasMuestra *f) { return NombresMuestraEmpresas(f); }

    qint32 cliente = 0, proveedor = 0, porciento = 0, comilla = 0;
};

} // namespace

TEST_F(FrmPickersTest, CodeDialogAdmitsOnlyTheGivenClasses)
{
    AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *f) {
        // Companies without a name are not offered (there is one below).
        EXPECT_EQ(f->cxDBLkpCboBxNombre->findText(QString()), -1);
        // P1 exists, but the call admits class C alone, so it is refused. It is typed in lower
        // case and reported as "P1", so the code is upper-cased first.
        Completar(f->JvEditCod, QStringLiteral("p1"));
        QTest::keyClick(f->JvEditCod, Qt::Key_Return);
        EXPECT_EQ(
            f->StatusBar->text(), QStringLiteral("La Empresa \"P1\" no se encuentra disponible"));
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        QTest::keyClick(f, Qt::Key_F2); // refused while OK is disabled
        EXPECT_TRUE(f->isVisible());
        Completar(f->JvEditCod, QStringLiteral("C1"));
        QTest::keyClick(f->JvEditCod, Qt::Key_Return);
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        EXPECT_EQ(f->cxDBLkpCboBxNombre->currentText(), QStringLiteral("Alfa Clientes"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Inserted after the callback is queued but before the dialog opens, so the nameless row is
    // there when the callback looks for it.
    exec("INSERT INTO EmpresasInx (Id_Emp, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre) "
         "VALUES (999, 20111111112001, 1, 'C', 'X', '')");
    TREmpresa e;
    EXPECT_EQ(IngresarCodigoEmpresa(QString(), e, false, ClasesEmpresa(QStringLiteral("C"))),
        QMessageBox::Ok);
    EXPECT_EQ(e.IdEmpresa, cliente);
    EXPECT_EQ(e.CUIT, QStringLiteral("20-12345678-6")); // loaded in full

    // Every class with "*"; a record that holds a company opens on it.
    AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *f) {
        EXPECT_EQ(f->JvEditCod->text(), QStringLiteral("C1"));
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        Completar(f->JvEditCod, QStringLiteral("P1"));
        QTest::keyClick(f->JvEditCod, Qt::Key_Return);
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The record still holds C1 from the first call, which is why this dialog opens on that code
    // with OK already enabled. With every class admitted, P1 is now accepted.
    EXPECT_EQ(IngresarCodigoEmpresa(
                  QStringLiteral("Proveedor"), e, false, ClasesEmpresa(QStringLiteral("*"))),
        QMessageBox::Ok);
    EXPECT_EQ(e.IdEmpresa, proveedor);
}

TEST_F(FrmPickersTest, BrowserSearchesWithTheTextTakenLiterally)
{
    AlMostrarse<TFrmEmpresasMuestra>([this](TFrmEmpresasMuestra *f) {
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        // Taken as a LIKE wildcard, this would list all four companies; taken literally it finds
        // the one with a percent sign in its name.
        buscar(f->EdtBuscaNombre, QStringLiteral("%"));
        EXPECT_EQ(nombres(f), QStringList({ "100% Algodón" }));
        // The quote of O'Brien is held as an acute accent, so the name is searched and listed in
        // that form. Case is ignored.
        buscar(f->EdtBuscaNombre, QStringLiteral("´brien_"));
        EXPECT_EQ(nombres(f), QStringList({ "O´Brien_Hnos" }));
        buscar(f->EdtBuscaNombre, QStringLiteral("n_h"));
        EXPECT_EQ(nombres(f), QStringList({ "O´Brien_Hnos" }));
        // A quote and a backslash would break a statement built by plain joining; here they simply
        // match nothing.
        buscar(f->EdtBuscaNombre, QStringLiteral("a'b\\c"));
        EXPECT_TRUE(nombres(f).isEmpty());
        // A character the company tables cannot hold matches nothing, without an error.
        MsjGuion guion;
        for (QLineEdit *e : { f->EdtBuscaNombre, f->EdtBuscaCodigo, f->EdtBuscaLoc }) {
            // The text starts with a real name on purpose: if the unsupported character were just
            // dropped, the name search would find Beta Proveedores and the list would not be
            // empty.
            buscar(e, QStringLiteral("Beta \U0001F600"));
            EXPECT_TRUE(nombres(f).isEmpty());
        }
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
        buscar(f->EdtBuscaCuit, QStringLiteral("20-1234"));
        EXPECT_EQ(nombres(f), QStringList({ "Alfa Clientes" }));
        // A new search replaces the one before it: the CUIT search left one company, and this one
        // shows the three whose codes start with C.
        buscar(f->EdtBuscaCodigo, QStringLiteral("C"));
        EXPECT_EQ(f->StatusPanel1->text(), QStringLiteral("Empresas mostradas : 3"));
        buscar(f->EdtBuscaNombre, QStringLiteral("beta"));
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        // Return on the grid accepts the current row, as OK does.
        QTest::keyClick(f->cxGridEmpresas, Qt::Key_Return);
    });
    TREmpresa e;
    // An empty class set means no filter: the supplier can be picked.
    EXPECT_EQ(MostrarEmpresas(QString(), EmpOrdXNombre, false, {}, e), QMessageBox::Ok);
    EXPECT_EQ(e.IdEmpresa, proveedor);
    EXPECT_EQ(e.Nombre, QStringLiteral("Beta Proveedores"));

    // Customers only; F2 on an empty list gives OK and a cleared record.
    AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *f) {
        buscar(f->EdtBuscaNombre, QStringLiteral("beta"));
        EXPECT_TRUE(nombres(f).isEmpty());
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The record still holds the supplier from the call above, so comparing it with a new
    // TREmpresa proves that it was cleared and not just left alone.
    EXPECT_EQ(
        MostrarEmpresas(QString(), EmpOrdXNombre, false, ClasesEmpresa(QStringLiteral("C")), e),
        QMessageBox::Ok);
    EXPECT_EQ(e, TREmpresa());
}

TEST_F(FrmPickersTest, BrowserAsksForAClassFirstAndOpensOnce)
{
    // Two classes and may change: the class comes first; cancelling it shows nothing.
    AlMostrarse<TFrmClaseEmpresa>([](TFrmClaseEmpresa *f) { QTest::keyClick(f, Qt::Key_Escape); });
    TREmpresa e;
    // Cancelling the class question gives 0, not QMessageBox::Cancel, which is what leaving the
    // browser itself returns below.
    EXPECT_EQ(
        MostrarEmpresas(QString(), EmpOrdXNombre, true, ClasesEmpresa(QStringLiteral("CP")), e), 0);

    MsjGuion guion;
    AlMostrarse<TFrmEmpresasMuestra>([&guion](TFrmEmpresasMuestra *f) {
        TREmpresa otra;
        // Called while the browser is open: the second call must return at once with a message,
        // since no callback is queued to close another window.
        EXPECT_EQ(MostrarEmpresas(QString(), EmpOrdXNombre, false, {}, otra), 0);
        EXPECT_EQ(guion.ultimo().texto,
            QStringLiteral("El formulario Muestra de Empresas, ya se encuentra abierto"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarEmpresas(QString(), EmpOrdXNombre, false, {}, e), QMessageBox::Cancel);
}

TEST_F(FrmPickersTest, MultipleSelectionReturnsTheChosenIds)
{
    AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *f) {
        EXPECT_TRUE(f->cxChkBxSelAll->isVisible());
        // Three companies are listed but none is ticked, so listing them does not count as
        // choosing them.
        buscar(f->EdtBuscaCodigo, QStringLiteral("C"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // A leftover value, to show that OK with nothing ticked overwrites the caller's text.
    QString ids = QStringLiteral("viejo");
    EXPECT_EQ(SeleccionarEmpresas(QString(), EmpOrdXCodigo, false, {}, ids), QMessageBox::Ok);
    EXPECT_EQ(ids, QString());

    AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *f) {
        buscar(f->EdtBuscaCodigo, QStringLiteral("C"));
        // Ticks what the search left listed, so the supplier stays out of the result.
        f->cxChkBxSelAll->setChecked(true);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarEmpresas(QString(), EmpOrdXCodigo, false, {}, ids), QMessageBox::Ok);
    // The ids follow the requested order by code: C1, C2, C3.
    EXPECT_EQ(ids, QStringLiteral("%1,%2,%3").arg(cliente).arg(porciento).arg(comilla));
}

TEST_F(FrmPickersTest, ClassPickerOffersActiveClassesAndReturnsOne)
{
    AlMostrarse<TFrmClaseEmpresa>([](TFrmClaseEmpresa *f) {
        const auto *m = f->DBLkpLBoxClaseEmpresa->model();
        QStringList listadas;
        // Reads the list through its model, in the column the view displays, so the names are
        // those the user sees.
        for (int i = 0; i < m->rowCount(); ++i)
            listadas << m->index(i, f->DBLkpLBoxClaseEmpresa->modelColumn()).data().toString();
        EXPECT_FALSE(listadas.contains(QStringLiteral("Anulada")));
        EXPECT_TRUE(listadas.contains(QStringLiteral("Empleado")));
        EXPECT_EQ(listadas.first(), QStringLiteral("Cliente"));
        // The list opens on Cliente, the class passed in; one step down reaches the class that
        // comes back as P.
        QTest::keyClick(f->DBLkpLBoxClaseEmpresa, Qt::Key_Down);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The set works both ways: it gives the starting class and receives the chosen one.
    SetOfClasesEmpresas clases = ClasesEmpresa(QStringLiteral("C"));
    EXPECT_EQ(SeleccionarClaseEmpresa(clases), QMessageBox::Ok);
    EXPECT_EQ(clases, ClasesEmpresa(QStringLiteral("P")));
}
