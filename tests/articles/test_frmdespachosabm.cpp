// The dispatch maintenance form driven as a user would.

#include "articles/pantalla/frmdespachosabm.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Tests the dispatch form on a fixture that adds a supplier and two currencies to the articles
// setup. Its helpers insert a dispatch, read one back as a single line of text and choose from a
// combo as a user would. Two tests show the form directly and inspect its current record D after
// each key, and the other opens it through MostrarDespachos. Form state and table are compared
// separately, since edits reach the table only when saved.
class FrmDespachosABMTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the inserts would run on a setup that is incomplete.
        if (HasFatalFailure())
            return;
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre, "
             "CUIT, Estado) VALUES "
             "(81, 20111111112001, 1, 'P', 'PV1', 'Importadora Sur', '30-71234567-1', 20)");
        exec("INSERT INTO DIVISAS (Codigo, Nombre, Valor, Estado) VALUES ('D', 'DOLAR', 1012.5, "
             "20), ('E', 'EURO', 1100, 20)");
    }
    // Inserts an active dispatch in currency D and returns its id as the highest in the table,
    // which holds as long as ids grow with each insert. The quotation goes into the SQL as it is,
    // so it must be a number written with a point.
    qint64 despacho(const QString &nro, const QString &cotizacion = QStringLiteral("0"))
    {
        exec(QStringLiteral(
            "INSERT INTO Despachos (Id_Entidad, Id_Sucursal, Despacho, Cotizacion, Divisa, Estado) "
            "VALUES (20111111112001, 1, '%1', %2, 'D', 20)")
                 .arg(nro, cotizacion));
        return cantidad(QStringLiteral("SELECT MAX(Id_Despacho) FROM Despachos"));
    }
    // CONCAT_WS skips nulls, which would shift the later fields, so each nullable column is turned
    // into a dash. The quotation loses its zeros first and its point second: 950.00 becomes 950.
    // and then 950.
    QString fila(qint64 id)
    {
        return texto(QStringLiteral(
            "SELECT CONCAT_WS('|', Despacho, IFNULL(Id_Empresa, '-'), IFNULL(CUITEmpresa, '-'), "
            "IFNULL(NombreEmpresa, '-'), Divisa, TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM "
            "Cotizacion)), IFNULL(CUITDespachante, '-'), "
            "CondicionVenta, Id_Unidad, Estado) FROM Despachos WHERE Id_Despacho = %1")
                         .arg(id));
    }
    // Setting the index from code does not emit activated, the signal Qt sends for a user's
    // choice, so it is emitted by hand. The assertion ends only this helper, not the test that
    // called it.
    static void elegir(QComboBox *c, const QVariant &valor)
    {
        const int i = c->findData(valor);
        ASSERT_GE(i, 0) << t(valor.toString());
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

} // namespace

TEST_F(FrmDespachosABMTest, EditsNavigationAndTheAgentsCUIT)
{
    // D-10 is inserted first and also comes first as text, so finding D-2 shown first proves that
    // the order follows the number.
    const qint64 d10 = despacho(QStringLiteral("D-10"));
    const qint64 d2 = despacho(QStringLiteral("D-2"), QStringLiteral("950"));
    MsjGuion guion;
    TFrmDespachosABM f;
    f.show();
    ASSERT_TRUE(f.Mostrar(0));
    EXPECT_EQ(f.D.Id_Despacho, d2); // number order
    EXPECT_FALSE(f.BtnGrabar->isEnabled());
    QTest::keyClick(&f, Qt::Key_PageDown);
    EXPECT_EQ(f.D.Id_Despacho, d10);
    QTest::keyClick(&f, Qt::Key_Home);
    EXPECT_EQ(f.D.Id_Despacho, d2);

    // A currency chosen over a quotation keeps it.
    elegir(f.CboDivisa, QStringLiteral("E"));
    EXPECT_EQ(f.EdCotizacion->text(), QStringLiteral("950,00"));
    // The supplier brings its CUIT and name; the agent's CUIT gets its dashes and is checked.
    elegir(f.CboProveedor, qint64(81));
    Completar(f.EdCUITDespachante, QStringLiteral("20123456786"));
    emit f.EdCUITDespachante->textEdited(f.EdCUITDespachante->text());
    emit f.EdCUITDespachante->editingFinished();
    EXPECT_EQ(f.EdCUITDespachante->text(), QStringLiteral("20-12345678-6"));
    EXPECT_TRUE(guion.textos().isEmpty());
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(fila(d2),
        QStringLiteral("D-2|81|30-71234567-1|Importadora Sur|E|950|20-12345678-6|FOB|7|20"));
    EXPECT_FALSE(f.BtnGrabar->isEnabled());

    // On a dispatch without quotation the currency brings its value; an invalid CUIT is told.
    QTest::keyClick(&f, Qt::Key_End);
    // This dispatch already has currency D. Choosing it again still brings the value 1012.5,
    // because the form reacts to the choice and not to a change of index.
    elegir(f.CboDivisa, QStringLiteral("D"));
    EXPECT_EQ(f.EdCotizacion->text(), QStringLiteral("1012,50"));
    // The check digit follows from the first ten digits: weighted by 5 4 3 2 7 6 5 4 3 2 they add
    // up to 148, 148 mod 11 is 5, and 11 - 5 gives 6. An ending of 0 is therefore invalid.
    Completar(f.EdCUITDespachante, QStringLiteral("20123456780"));
    emit f.EdCUITDespachante->editingFinished();
    EXPECT_EQ(guion.textos(), QStringList({ "El Nro de C.U.I.T. no es Válido." }));
    // Escape drops the pending edits; a second one closes with the dispatch shown.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.EdCotizacion->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(f.isVisible());
    // The stored row never received the dropped edits. FOB and 7 were not inserted either, so they
    // are the defaults of the table.
    EXPECT_EQ(fila(d10), QStringLiteral("D-10|-|-|-|D|0|-|FOB|7|20"));

    // A typed number moves to it, or says it does not exist.
    Completar(f.EdDespacho, QStringLiteral("d-2"));
    emit f.EdDespacho->editingFinished();
    EXPECT_EQ(f.D.Id_Despacho, d2);
    Completar(f.EdDespacho, QStringLiteral("ZZ"));
    emit f.EdDespacho->editingFinished();
    EXPECT_EQ(guion.textos().last(), QStringLiteral("El Despacho \"ZZ\" no existe."));
    // After an unknown number the edit returns to the dispatch still shown, so text and record do
    // not drift apart.
    EXPECT_EQ(f.EdDespacho->text(), QStringLiteral("D-2"));
}

TEST_F(FrmDespachosABMTest, NewDispatchesAndDeletion)
{
    const qint64 usado = despacho(QStringLiteral("USADO"));
    exec(QStringLiteral("INSERT INTO Ventas (Id_Despacho, Estado) VALUES (%1, 20)").arg(usado));
    MsjGuion guion;
    qint64 elegido = 0;
    // The script is captured by reference because the messages have to be compared while the form
    // is still open.
    AlMostrarse<TFrmDespachosABM>([&guion](TFrmDespachosABM *f) {
        QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
        EXPECT_EQ(f->EdCotizacion->text(), QStringLiteral("1012,50"));
        QTest::mouseClick(f->BtnGrabar, Qt::LeftButton);
        EXPECT_EQ(guion.textos(), QStringList({ "Debe asignar el Despacho." }));
        QTest::keyClicks(f->EdDespacho, QStringLiteral("imp-1"));
        QTest::mouseClick(f->BtnGrabar, Qt::LeftButton);
        EXPECT_EQ(f->D.Despacho, QStringLiteral("IMP-1"));
        EXPECT_NE(f->D.Id_Despacho, 0);

        // Used by a voucher line: refused; the new one asks first and goes.
        QTest::keyClick(f, Qt::Key_End);
        EXPECT_EQ(f->D.Despacho, QStringLiteral("USADO"));
        // Messages accumulate in the script, so it is cleared before each deletion to compare only
        // the new ones.
        guion.limpiar();
        QTest::mouseClick(f->BtnBorrar, Qt::LeftButton);
        EXPECT_EQ(guion.textos(),
            QStringList({ "Imposible eliminar Despacho : \"USADO\", ya que existen movimientos con "
                          "el mismo." }));
        QTest::keyClick(f, Qt::Key_Home);
        guion.limpiar();
        guion.responderSi();
        QTest::mouseClick(f->BtnBorrar, Qt::LeftButton);
        EXPECT_EQ(guion.textos(), QStringList({ "¿Borra Código : IMP-1?" }));
        EXPECT_EQ(f->D.Despacho, QStringLiteral("USADO"));
        QTest::keyClick(f, Qt::Key_F2); // nothing pending: accepts
    });
    EXPECT_EQ(MostrarDespachos(elegido), 1);
    EXPECT_EQ(elegido, usado);
    // The count has no state filter, so a total of 1 means that the deleted dispatch left the
    // table altogether, unlike deposits, which stay with state 22.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Despachos")), 1);
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT COUNT(*) FROM Despachos WHERE Despacho = 'IMP-1'")), 0);
}

// Delete in a text field edits the text; elsewhere it deletes the dispatch, asking first.
TEST_F(FrmDespachosABMTest, DeleteKeyDeletesTheDispatchOutsideTheTextFields)
{
    despacho(QStringLiteral("D-1"));
    despacho(QStringLiteral("D-2"));
    MsjGuion guion;
    guion.responderSi();
    TFrmDespachosABM f;
    f.show();
    ASSERT_TRUE(f.Mostrar(0));
    // Both key presses go to the form itself, so the focused widget is the only thing that differs
    // between the two cases.
    f.EdDespacho->setFocus();
    QTest::keyClick(&f, Qt::Key_Delete);
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Despachos WHERE Estado = 20")), 2);
    f.BtnNuevo->setFocus();
    QTest::keyClick(&f, Qt::Key_Delete);
    EXPECT_EQ(guion.textos(), QStringList({ "¿Borra Código : D-1?" }));
    // The form moves on to the remaining dispatch after the deletion instead of keeping the
    // deleted one on screen.
    EXPECT_EQ(f.D.Despacho, QStringLiteral("D-2"));
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Despachos WHERE Despacho = 'D-1' AND "
                                      "Estado = 20")),
        0);
}
