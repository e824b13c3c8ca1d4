// The perception, non-taxed concept and VAT-rate pickers: what each lists, what it proposes, what
// it refuses and what goes back to the caller.

#include "comprobantes_prueba.h"

#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/pantalla/frmdlgconceptosnogravados.h"
#include "vouchers/pantalla/frmdlgpercepciones.h"
#include "vouchers/pantalla/frmdlgtasaiva.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using dialogos::AlMostrarse;
using dialogos::Completar;
using pruebas::imp;

namespace {

// Drives three modal pickers against a seeded database and checks what reaches the caller. A block
// handed to AlMostrarse is queued first and runs once the dialog opens, so each block stands above
// the call that triggers it, and the checks on the returned record or id come after that call. F2
// accepts and Escape cancels. The helpers read a combo's entries, choose one as a user would, and
// build a record with preset fields that show what a dialog overwrites and what it leaves.
class TributosDialogosTest : public pruebas::ComprobantesTest
{
protected:
    void sembrar() override
    {
        ComprobantesTest::sembrar();
        // Row 6 is inactive and row 9 belongs to entity 6, so neither may appear in the picker,
        // which works for entity 5.
        exec("INSERT INTO TasasIVA (Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo) VALUES "
             "(1, 5, 'No Gravado', 0, 1), (2, 5, 'Exento', 0, 1), (3, 5, 'IVA 0%', 0, 1),"
             "(4, 5, 'IVA 10.5%', 10.5, 1), (5, 5, 'IVA 21%', 21, 1), (6, 5, 'IVA 27%', 27, 0),"
             "(8, 5, 'IVA 5%', 5, 1), (9, 6, 'IVA 2.5% Ley 32978', 2.5, 1)");
    }

    static QStringList items(const QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // Picks the entry as the user does: the combo's current row changes and it reports activated.
    static void elegir(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        // A failed ASSERT here leaves only this helper, not the test that called it; the later
        // checks still run.
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setFocus();
        c->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would
        // not wake handlers connected to that signal.
        emit c->activated(i);
    }
    // A record with fields of its own the dialogs must leave alone.
    static TROtrosTributos registro(const char *base)
    {
        TROtrosTributos r;
        r.IdComp = 77;
        r.IdEmpresa = 12;
        r.EsCptoNoGravado = true;
        r.CodigoRegimen = QStringLiteral("R1");
        // A nonzero agent makes the difference visible: accepting a perception resets it to 0,
        // cancelling leaves the 9.
        r.IdAgentePercRet = 9;
        r.BaseImp = imp(base);
        return r;
    }
    static QStringList tasas(TFrmDlgTasaIVA *f)
    {
        QStringList r;
        // The walk below moves the dialog's own cursor, which is also its current choice. Without
        // restoring the row, the proposal checked afterwards would be lost.
        const int actual = f->MyQTasasIVA->recNo();
        for (f->MyQTasasIVA->first(); !f->MyQTasasIVA->eof(); f->MyQTasasIVA->next())
            r << f->MyQTasasIVA->fieldByName("Descripcion").asString();
        f->MyQTasasIVA->setRecNo(actual);
        return r;
    }
};

TEST_F(TributosDialogosTest, IngresosBrutosPerceptionNamesItsProvince)
{
    TROtrosTributos r = registro("1000");
    AlMostrarse<TFrmDlgPercepciones>([&](TFrmDlgPercepciones *f) {
        EXPECT_EQ(f->windowTitle(), "Seleccione la Percepción");
        // The active taxed kinds, by description; nothing chosen yet.
        EXPECT_EQ(items(f->CmbTributo),
            (QStringList { "Ganancias", "Ingresos Brutos", "IVA", "Otro Tributo", "SUSS" }));
        EXPECT_EQ(f->CmbTributo->currentIndex(), -1);
        EXPECT_FALSE(f->PnlProvincia->isVisible());
        EXPECT_EQ(f->EdtBaseImp->text(), "1.000,00");
        EXPECT_EQ(f->EdtPorc->text(), "0,00");
        elegir(f->CmbTributo, "Ingresos Brutos");
        EXPECT_TRUE(f->PnlProvincia->isVisible());
        elegir(f->CmbProvincia, "Buenos Aires");
        EXPECT_EQ(f->EdtConcepto->text(), "Ingresos Brutos Buenos Aires");
        Completar(f->EdtPorc, "3");
        // The amount follows from the base and the percentage: 1000 x 3 / 100 = 30.
        EXPECT_EQ(f->EdtImporte->Valor(), imp("30"));
        Completar(f->EdtImporte, "31");
        // Passing through the percentage again keeps the typed amount.
        f->EdtPorc->setFocus();
        // Leaving the percentage unchanged must not recalculate; otherwise the typed 31 would fall
        // back to 30.
        f->EdtConcepto->setFocus();
        EXPECT_EQ(f->EdtImporte->Valor(), imp("31"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The block above runs inside this call, and the empty title selects the default caption
    // checked there.
    ASSERT_EQ(PedirPercepcion({}, r), QMessageBox::Ok);
    EXPECT_EQ(r.IdTipoAnticipoTributo, 1);
    EXPECT_EQ(r.IdTributo, 2);
    EXPECT_EQ(r.IdGrupoAFIP, 2);
    EXPECT_EQ(r.IdProv, 2);
    EXPECT_EQ(r.IdAgentePercRet, 0);
    EXPECT_EQ(r.Concepto, "Ingresos Brutos Buenos Aires");
    EXPECT_EQ(r.Porc, imp("3"));
    EXPECT_EQ(r.BaseImp, imp("1000"));
    EXPECT_EQ(r.Importe, imp("31"));
    // From here on the checks cover fields the dialog has no business with; they keep the values
    // set by registro.
    EXPECT_EQ(r.IdComp, 77);
    EXPECT_EQ(r.IdEmpresa, 12);
    EXPECT_TRUE(r.EsCptoNoGravado);
    EXPECT_EQ(r.CodigoRegimen, "R1");
}

TEST_F(TributosDialogosTest, OtherTaxesRefusalsAndCancel)
{
    MsjGuion guion;
    TROtrosTributos r = registro("200.50");
    AlMostrarse<TFrmDlgPercepciones>([&](TFrmDlgPercepciones *f) {
        // No tax is chosen yet, so accepting only gives the message and the dialog stays open for
        // the steps that follow.
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(guion.ultimo().texto, "Debe seleccionar un Tributo.");
        // A province chosen for Ingresos Brutos does not stay with another tax.
        elegir(f->CmbTributo, "Ingresos Brutos");
        elegir(f->CmbProvincia, "Cordoba");
        elegir(f->CmbTributo, "IVA");
        EXPECT_FALSE(f->PnlProvincia->isVisible());
        // The proposed concept is not always the text of the list: the entry "IVA" becomes "Perc.
        // IVA".
        EXPECT_EQ(f->EdtConcepto->text(), "Perc. IVA");
        // More than 100 % is refused and the last good value returns.
        Completar(f->EdtPorc, "150");
        EXPECT_EQ(guion.ultimo().texto, "El valor debe ser un número entre 0,00 y 100,00.");
        EXPECT_EQ(f->EdtPorc->Valor(), imp("0"));
        Completar(f->EdtPorc, "1,5");
        // 200.50 x 1.5 / 100 = 3.0075; all four decimals must survive up to the returned record.
        EXPECT_EQ(f->EdtImporte->Valor(), imp("3.0075")); // not rounded
        QTest::keyClick(f, Qt::Key_F2);
    });
    ASSERT_EQ(PedirPercepcion(QStringLiteral("Percepción IVA"), r), QMessageBox::Ok);
    EXPECT_EQ(r.IdTributo, 3);
    EXPECT_EQ(r.IdGrupoAFIP, 1);
    // Cordoba was chosen before the tax changed, so a zero here shows that the hidden province was
    // dropped and not just concealed.
    EXPECT_EQ(r.IdProv, 0);
    EXPECT_EQ(r.Concepto, "Perc. IVA");
    EXPECT_EQ(r.Importe, imp("3.0075"));

    const TROtrosTributos antes = registro("10");
    TROtrosTributos c = antes;
    AlMostrarse<TFrmDlgPercepciones>([&](TFrmDlgPercepciones *f) {
        EXPECT_EQ(f->windowTitle(), "Otra");
        elegir(f->CmbTributo, "SUSS");
        Completar(f->EdtPorc, "2");
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // The tax and percentage entered before Escape must not leak into the record: it keeps its
    // agent 9 and has no tax, amount or concept.
    EXPECT_EQ(PedirPercepcion(QStringLiteral("Otra"), c), QMessageBox::Cancel);
    EXPECT_EQ(c.IdTributo, 0);
    EXPECT_EQ(c.IdAgentePercRet, 9);
    EXPECT_EQ(c.Importe, imp("0"));
    EXPECT_TRUE(c.Concepto.isEmpty());
}

// Each non-taxed concept carries the group of its tax.
TEST_F(TributosDialogosTest, NonTaxedConceptCarriesItsTaxGroup)
{
    struct Caso
    {
        const char *tributo;
        quint8 id;
        quint16 grupo;
    };
    for (const Caso &c :
        { Caso { "Impuestos Internos", 1, 1 }, Caso { "Conceptos NoGravados", 7, 0 } }) {
        SCOPED_TRACE(c.tributo);
        TROtrosTributos r = registro("200");
        // 99 is neither expected group. Since concept 7 expects group 0, a starting value of 0
        // could not tell a written zero from an untouched field.
        r.IdGrupoAFIP = 99;
        AlMostrarse<TFrmDlgConceptosNoGravados>([&](TFrmDlgConceptosNoGravados *f) {
            EXPECT_EQ(f->windowTitle(), "Seleccione el Concepto No Gravado");
            EXPECT_EQ(items(f->CmbTributo),
                (QStringList { "Conceptos NoGravados", "Impuestos Internos" }));
            // The base is hidden here but still used: 10 % of the record's 200 gives the 20
            // expected below.
            EXPECT_FALSE(f->EdtBaseImp->isVisible());
            elegir(f->CmbTributo, QString::fromLatin1(c.tributo));
            EXPECT_EQ(f->EdtConcepto->text(), QString::fromLatin1(c.tributo));
            Completar(f->EdtPorc, "10");
            EXPECT_EQ(f->EdtImporte->Valor(), imp("20"));
            QTest::keyClick(f, Qt::Key_F2);
        });
        ASSERT_EQ(PedirConceptoNoGravado({}, r), QMessageBox::Ok);
        EXPECT_EQ(r.IdTributo, c.id);
        EXPECT_EQ(r.IdGrupoAFIP, c.grupo);
        EXPECT_EQ(r.IdProv, 0);
        EXPECT_EQ(r.IdTipoAnticipoTributo, 1);
        EXPECT_EQ(r.Concepto, QString::fromLatin1(c.tributo));
        EXPECT_EQ(r.Importe, imp("20"));
        EXPECT_EQ(r.BaseImp, imp("200"));
    }
}

TEST_F(TributosDialogosTest, VatRatePickerListsTheEntitysActiveRates)
{
    quint8 id = 0;
    AlMostrarse<TFrmDlgTasaIVA>([&](TFrmDlgTasaIVA *f) {
        EXPECT_EQ(f->windowTitle(), "Seleccione un tasa de IVA");
        // The order is that of the text, not of the percentage, so "IVA 5%" comes after "IVA 21%".
        EXPECT_EQ(tasas(f),
            (QStringList { "Exento", "IVA 0%", "IVA 10.5%", "IVA 21%", "IVA 5%", "No Gravado" }));
        EXPECT_EQ(
            f->MyQTasasIVA->fieldByName("Descripcion").asString(), "IVA 21%"); // 0 proposes 21 %
        // One row up from "IVA 21%" in that order is "IVA 10.5%", whose id is 4.
        QTest::keyClick(f->DBGrid, Qt::Key_Up);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_TRUE(SeleccionarTasaIVA({}, id));
    EXPECT_EQ(id, 4);

    AlMostrarse<TFrmDlgTasaIVA>([&](TFrmDlgTasaIVA *f) {
        EXPECT_EQ(f->windowTitle(), "Alícuota");
        // The id passed in is now 4, so the picker opens on that rate and not on the 21 %
        // proposal.
        EXPECT_EQ(f->MyQTasasIVA->fieldByName("Descripcion").asString(), "IVA 10.5%");
        QTest::keyClick(f->DBGrid, Qt::Key_Down);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // The cursor had moved down to "IVA 21%" before Escape, yet the caller's id must remain 4.
    EXPECT_FALSE(SeleccionarTasaIVA(QStringLiteral("Alícuota"), id));
    EXPECT_EQ(id, 4);

    // An entity without active rates of its own is told so; the id stays.
    exec("UPDATE TasasIVA SET Activo = 0 WHERE Id_Entidad = 5");
    MsjGuion guion;
    // No block is queued for this call because only the message is expected, not the picker.
    EXPECT_FALSE(SeleccionarTasaIVA({}, id));
    EXPECT_EQ(guion.ultimo().texto, "No se encuentran tasas de IVA activas.");
    EXPECT_EQ(id, 4);
}

} // namespace
