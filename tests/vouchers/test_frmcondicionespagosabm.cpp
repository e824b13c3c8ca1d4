// The payment-terms form, driven as a user would: picking among the terms of some kinds, adding,
// editing and deleting terms, and its opening from the billing settings.

#include "comprobantes_prueba.h"

#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/servicioscondiciones.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/pantalla/frmcondicionespagosabm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using dialogos::AlMostrarse;

namespace {

// Adds to the shared voucher fixture a way to read what the form's grid lists at a given moment.
class FrmCondicionesPagosTest : public pruebas::ComprobantesTest
{
protected:
    // Descriptions in the order of the form's own query. Walking it moves the cursor the form
    // works with, so the record number is saved and set back; without that, the next edit, delete
    // or Enter would act on another term.
    QStringList descripciones(const TFrmCondicionesPagosABM *f)
    {
        QStringList r;
        platform::Query *q = f->MyQCondicionesPago;
        const int actual = q->recNo();
        for (q->first(); !q->eof(); q->next())
            r << q->fieldByName("Descripcion").asString();
        q->setRecNo(actual);
        return r;
    }
};

} // namespace

TEST_F(FrmCondicionesPagosTest, PickerListsOnlyTheKindsAskedAndEnterReturnsTheCurrentOne)
{
    // The id is looked up by description, so the test does not depend on how the seeded rows are
    // numbered.
    const qint16 id30 = qint16(valor("SELECT Id_CondicionPago FROM CondicionesPago WHERE "
                                     "Descripcion = 'Cta.Cte 30 días F.F.'")
                                   .toInt());
    qint16 id = id30;
    // Starts at a kind that was not asked for, so that the 2 expected below can only have been
    // written by the call.
    quint8 tipo = 9;
    AlMostrarse<TFrmCondicionesPagosABM>([&](TFrmCondicionesPagosABM *f) {
        EXPECT_EQ(f->windowTitle(), "Seleccione Condición de pago");
        EXPECT_FALSE(f->PnlEditBtns->isVisible());
        EXPECT_EQ(descripciones(f).size(), 6);
        EXPECT_FALSE(descripciones(f).contains("Contado"));
        // The picker opens on the term passed in. Moving one row on then makes the returned id
        // differ from it, which tells a real choice from an untouched argument.
        EXPECT_EQ(f->MyQCondicionesPago->fieldByName("Id_CondicionPago").asInteger(), id30);
        f->MyQCondicionesPago->next();
        QTest::keyClick(f->Grilla, Qt::Key_Return);
    });
    EXPECT_EQ(SeleccionarCondicionPago(SetOfByte { 2 }, id, tipo), QMessageBox::Ok);
    EXPECT_NE(id, id30);
    EXPECT_EQ(tipo, 2);
    // The id returned is checked against the table too: it must belong to a term of the kind asked
    // for.
    EXPECT_EQ(valor(QStringLiteral("SELECT TipoCondicionPago FROM CondicionesPago WHERE "
                                   "Id_CondicionPago = %1")
                        .arg(id))
                  .toInt(),
        2);
}

// One session of the form does all three operations; the table is read after it closes.
TEST_F(FrmCondicionesPagosTest, MaintenanceAddsEditsAndDeletesTermsFromTheSettingsForm)
{
    MsjGuion guion;
    // One "yes" is prepared, for the deletion. The list of texts checked at the end shows that
    // neither saving asked anything.
    guion.responderSi();
    AlMostrarse<TFrmCondicionesPagosABM>([&](TFrmCondicionesPagosABM *f) {
        EXPECT_EQ(f->windowTitle(), "ABM de Condiciones de Pago");
        EXPECT_TRUE(f->PnlEditBtns->isVisible());
        // A new term, typed in lower case, as current account.
        QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
        f->DBCmbBxTipo->setCurrentIndex(f->DBCmbBxTipo->findText("Cuenta Corriente"));
        f->DBEdtDescripcion->setText("cta.cte 45 días");
        QTest::mouseClick(f->BtnGrabar, Qt::LeftButton);
        // Saving raises the first letter: "cta.cte" becomes "Cta.cte". The later queries look for
        // the raised form.
        EXPECT_TRUE(descripciones(f).contains("Cta.cte 45 días"));
        // "Preguntar" (kind 5, not offered) keeps its kind when only its name is edited.
        ASSERT_TRUE(f->MyQCondicionesPago->locate("Descripcion", "Preguntar"));
        QTest::mouseClick(f->BtnEdita, Qt::LeftButton);
        f->DBEdtDescripcion->setText("preguntar siempre");
        QTest::mouseClick(f->BtnGrabar, Qt::LeftButton);
        // Deleting "Contado" asks and removes it from the list.
        ASSERT_TRUE(f->MyQCondicionesPago->locate("Descripcion", "Contado"));
        QTest::mouseClick(f->BtnElimina, Qt::LeftButton);
        EXPECT_FALSE(descripciones(f).contains("Contado"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // Opened through the session's services with an empty set of kinds, which gives the
    // maintenance form with its edit buttons.
    ServiciosCondiciones().MostrarCondicionesPago(SetOfByte {});
    EXPECT_EQ(guion.textos(), QStringList { "Seguro de eliminar la Condición de Pago?" });
    // Kind 2 (current account), state 20 and 0 days: the 45 in the description is not taken as a
    // number of days.
    EXPECT_EQ(
        columna("SELECT CONCAT(TipoCondicionPago, '/', Estado, '/', DiasFVtoComprobante) FROM "
                "CondicionesPago WHERE Descripcion = 'Cta.cte 45 días'"),
        QStringList { "2/20/0" });
    // Kind 5 survives the edit although the combo box has no entry for it.
    EXPECT_EQ(columna("SELECT CONCAT(TipoCondicionPago, '/', Estado) FROM CondicionesPago WHERE "
                      "Descripcion = 'Preguntar siempre'"),
        QStringList { "5/20" });
    // The row is kept, deleted.
    EXPECT_EQ(columna("SELECT Estado FROM CondicionesPago WHERE Descripcion = 'Contado'"),
        QStringList { "22" });
}
