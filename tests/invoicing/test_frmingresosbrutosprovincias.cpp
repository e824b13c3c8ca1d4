// The gross-income split by province, driven as a user types: a percentage or an amount over the
// base fills the other, a 0 frees the province's entry, the running total follows the amounts
// shown, and only OK (button or F2) hands the entries back.

#include "invoicing/pantalla/frmingresosbrutosprovincias.h"

#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"
#include "vouchers/pantalla/editimporte.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// Gives the dialog an array of tax entries and a taxable base, then checks that the province
// fields, the entries in OT() and the total stay in step. Tag links a province to its entry: it
// holds the position counted from 1, or 0 for none, so Tag 4 means OT()[3]. A typed value counts
// once its field is left, which teclear does by moving the focus to BtnAceptar. The last test goes
// through PedirPercepcionesIBProvincias instead, which runs the dialog until it is closed.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

// Builds an entry as the dialog recognises it: tax id 2 is what makes it gross income, and entries
// with another id are not shown. BaseImp is not set here.
TROtrosTributos entradaIB(int prov, const char *porc, const char *importe)
{
    TROtrosTributos e;
    e.IdTributo = 2;
    e.IdGrupoAFIP = 2;
    e.IdProv = quint8(prov);
    e.Porc = imp(porc);
    e.Importe = imp(importe);
    return e;
}

class IngresosBrutosProvinciasTest : public dialogos::DialogoTest
{
protected:
    // Shows the dialog without running it modally, so the test keeps control. The window is made
    // active because Qt gives keyboard focus only within the active window, and the fields depend
    // on losing it.
    std::unique_ptr<TFrmIngresosBrutosRetPorProvincias> abrir(
        const TAROtrosTributos &e, const char *base)
    {
        auto dlg = std::make_unique<TFrmIngresosBrutosRetPorProvincias>(e, imp(base));
        dlg->show();
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg.get());
        return dlg;
    }
    // Types into the field and leaves it, as Tab would.
    static void teclear(
        TFrmIngresosBrutosRetPorProvincias &dlg, TEditImporte *campo, const char *texto)
    {
        dialogos::Reemplazar(campo, QString::fromLatin1(texto));
        // Moving the focus is what makes the field take its text; the events are then processed so
        // that the other field, the entry and the total are up to date before any check.
        dlg.BtnAceptar->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Counts the gross-income entries of any province; each comparison adds 1 or 0.
    static int entradasIB(const TAROtrosTributos &ot)
    {
        int n = 0;
        for (const TROtrosTributos &e : ot)
            n += e.IdTributo == 2;
        return n;
    }
};

TEST_F(IngresosBrutosProvinciasTest, AlAbrirMuestraLasProvinciasDeLasEntradasYSuTotal)
{
    // The braces set every entry to zero, and tax id 0 is what marks an entry as free.
    TAROtrosTributos e {};
    e[3] = entradaIB(2, "3", "30");
    e[7] = entradaIB(5, "1.5", "15.25");
    e[9].IdTributo = 4; // another tax: carried through, not shown
    e[9].Importe = imp("99");
    auto dlg = abrir(e, "1000");
    EXPECT_EQ(dlg->Porcentaje(2)->Valor(), imp("3"));
    EXPECT_EQ(dlg->Importe(2)->Valor(), imp("30"));
    EXPECT_EQ(dlg->Tag(2), 4);
    EXPECT_EQ(dlg->Importe(5)->Valor(), imp("15.25"));
    EXPECT_EQ(dlg->Tag(5), 8);
    EXPECT_TRUE(dlg->Importe(1)->Valor().EsCero());
    // 30 + 15.25 = 45.25: the 99 of the other tax is left out of the total.
    EXPECT_EQ(dlg->JvCalcEditTotal->text(), QStringLiteral("45,25"));
    EXPECT_EQ(dlg->StatusBar->currentMessage(), QStringLiteral("Base Imponible : 1.000,00"));
    // Widget names end in 900 plus the province number: 922 is province 22 and 924 is province 24.
    EXPECT_EQ(dlg->findChild<QLineEdit *>(QStringLiteral("Prov922"))->text(),
        QStringLiteral("Santiago Del Estero"));
    EXPECT_EQ(dlg->findChild<TEditImporte *>(QStringLiteral("JvCalcEditImp924")), dlg->Importe(24));
}

TEST_F(IngresosBrutosProvinciasTest, DosEntradasDeUnaProvinciaSeMuestranSumadasEnLaPrimera)
{
    TAROtrosTributos e {};
    e[1] = entradaIB(2, "1", "10");
    e[2].IdTributo = 4;
    e[4] = entradaIB(2, "0.4", "4.25");
    e[6] = entradaIB(5, "1.5", "15");
    auto dlg = abrir(e, "1000");
    // Amounts and percentages are each added up: 10 + 4.25 = 14.25 and 1 + 0.4 = 1.4. The
    // percentage is not worked out again from the base, which would give 1.425.
    EXPECT_EQ(dlg->Importe(2)->Valor(), imp("14.25"));
    EXPECT_EQ(dlg->Porcentaje(2)->Valor(), imp("1.4"));
    EXPECT_EQ(dlg->Tag(2), 2);
    EXPECT_EQ(dlg->OT()[1].Importe, imp("14.25"));
    EXPECT_EQ(dlg->OT()[4].IdTributo, 0); // freed: written back once
    EXPECT_EQ(dlg->OT()[2].IdTributo, 4);
    EXPECT_EQ(entradasIB(dlg->OT()), 2);
    EXPECT_EQ(dlg->TotIbPantalla(), imp("29.25"));

    // Cleared, the province leaves no entry behind.
    teclear(*dlg, dlg->Importe(2), "0");
    // Only the entry of province 5 is left. Had the second entry of province 2 not been freed on
    // opening, its 4.25 would still be counted here.
    EXPECT_EQ(entradasIB(dlg->OT()), 1);
    EXPECT_EQ(dlg->TotIbPantalla(), imp("15"));
}

TEST_F(IngresosBrutosProvinciasTest, UnPorcentajeDaElImporteYUnImporteDaElPorcentaje)
{
    // Each row types into one field and expects both: 3% of 1000 is 30, 45 over 1500 is 3%, 2.5%
    // of 333.33 is 8.33325 and stays at 8.33, and -20 over 1000 is -2%.
    struct Caso
    {
        const char *base;
        int prov;
        bool porcentaje;
        const char *tecleado, *porc, *importe;
    } casos[] = {
        { "1000", 2, true, "3", "3", "30" },
        { "1500", 4, false, "45", "3", "45" },
        { "333.33", 7, true, "2,5", "2.5", "8.33" }, // rounded to the two decimals shown
        { "0", 5, false, "10", "0", "10" }, // without a base the share is 0
        { "1000", 9, false, "-20", "-2", "-20" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecleado);
        auto dlg = abrir({}, c.base);
        teclear(*dlg, c.porcentaje ? dlg->Porcentaje(c.prov) : dlg->Importe(c.prov), c.tecleado);
        EXPECT_EQ(dlg->Porcentaje(c.prov)->Valor(), imp(c.porc));
        EXPECT_EQ(dlg->Importe(c.prov)->Valor(), imp(c.importe));
        // The array starts empty, so the province takes the first entry whatever its number. An
        // ASSERT, because the checks that follow read OT()[0].
        ASSERT_EQ(dlg->Tag(c.prov), 1);
        const TROtrosTributos &e = dlg->OT()[0];
        EXPECT_EQ(e.IdTributo, 2);
        EXPECT_EQ(e.IdGrupoAFIP, 2);
        EXPECT_EQ(e.IdProv, c.prov);
        EXPECT_EQ(e.BaseImp, imp(c.base));
        EXPECT_EQ(e.Porc, imp(c.porc));
        EXPECT_EQ(e.Importe, imp(c.importe));
        EXPECT_EQ(dlg->TotIbPantalla(), imp(c.importe));
    }
}

TEST_F(IngresosBrutosProvinciasTest, UnCeroLiberaLaProvinciaYElTotalSigueALosImportes)
{
    TAROtrosTributos e {};
    e[0].IdTributo = 4; // entry 1 taken by another tax
    e[1] = entradaIB(2, "3", "30");
    auto dlg = abrir(e, "1000");
    teclear(*dlg, dlg->Porcentaje(21), "1");
    EXPECT_EQ(dlg->Tag(21), 3); // the first free entry
    // 30 from province 2 plus 10, which is 1% of 1000, from province 21.
    EXPECT_EQ(dlg->TotIbPantalla(), imp("40"));

    teclear(*dlg, dlg->Importe(2), "0");
    EXPECT_TRUE(dlg->Porcentaje(2)->Valor().EsCero());
    EXPECT_EQ(dlg->Tag(2), 0);
    EXPECT_EQ(dlg->OT()[1].IdTributo, 0);
    EXPECT_EQ(dlg->OT()[0].IdTributo, 4);
    EXPECT_EQ(dlg->TotIbPantalla(), imp("10"));
    EXPECT_EQ(dlg->JvCalcEditTotal->text(), QStringLiteral("10,00"));

    // Typed again, the province takes a fresh entry.
    teclear(*dlg, dlg->Porcentaje(2), "2");
    // The entry freed above, index 1, is the first free one again, so the tag returns to 2 while
    // province 21 keeps index 2. The total is 10 + 20 = 30.
    EXPECT_EQ(dlg->Tag(2), 2);
    EXPECT_EQ(dlg->OT()[1].Importe, imp("20"));
    EXPECT_EQ(dlg->TotIbPantalla(), imp("30"));

    // Leaving a field without typing changes nothing.
    const TAROtrosTributos antes = dlg->OT();
    dlg->Importe(13)->setFocus(Qt::TabFocusReason);
    dlg->BtnAceptar->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dlg->Tag(13), 0);
    EXPECT_EQ(entradasIB(dlg->OT()), entradasIB(antes));
}

TEST_F(IngresosBrutosProvinciasTest, SinEntradasLibresLaProvinciaNuevaSeRechazaConUnMensaje)
{
    TAROtrosTributos e {};
    // Every entry is taken by another tax, so the search for a free one finds nothing.
    for (TROtrosTributos &x : e)
        x.IdTributo = 7;
    auto dlg = abrir(e, "1000");
    MsjGuion guion;
    teclear(*dlg, dlg->Porcentaje(3), "5");
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("Catamarca")));
    // Both fields go back to zero, so the screen shows no amount that has no entry behind it.
    EXPECT_TRUE(dlg->Porcentaje(3)->Valor().EsCero());
    EXPECT_TRUE(dlg->Importe(3)->Valor().EsCero());
    EXPECT_EQ(dlg->Tag(3), 0);
    EXPECT_EQ(entradasIB(dlg->OT()), 0);
    EXPECT_TRUE(dlg->TotIbPantalla().EsCero());
}

TEST_F(IngresosBrutosProvinciasTest, SoloElAceptarDevuelveLasEntradasYF2EsElBoton)
{
    TAROtrosTributos original {};
    original[0] = entradaIB(2, "3", "30");
    struct Caso
    {
        const char *nombre;
        std::function<void(TFrmIngresosBrutosRetPorProvincias *)> cerrar;
        bool acepta;
    } casos[] = {
        { "Cancelar", [](auto *d) { d->BtnCancelar->click(); }, false },
        { "Esc", [](auto *d) { QTest::keyClick(d->Importe(4), Qt::Key_Escape); }, false },
        { "Aceptar", [](auto *d) { d->BtnAceptar->click(); }, true },
        // F2 with the amount still in its field: it counts as typed.
        { "F2", [](auto *d) { QTest::keyClick(d->Importe(4), Qt::Key_F2); }, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TAROtrosTributos e = original;
        // Starts at 1, a value that no outcome of the dialog gives, so a total written on
        // cancelling would be noticed.
        TImporte total = imp("1");
        dialogos::AlMostrarse<TFrmIngresosBrutosRetPorProvincias>(
            [&](TFrmIngresosBrutosRetPorProvincias *d) {
                // No change of focus follows, unlike in teclear, so closing has to take in the 12
                // still being typed when it accepts.
                dialogos::Reemplazar(d->Importe(4), QStringLiteral("12"));
                c.cerrar(d);
            });
        const TModalResult r = PedirPercepcionesIBProvincias(e, total, imp("1000"));
        EXPECT_EQ(r, c.acepta ? QMessageBox::Ok : QMessageBox::Cancel);
        if (!c.acepta) {
            EXPECT_EQ(total, imp("1"));
            EXPECT_EQ(e[1].IdTributo, 0);
            EXPECT_EQ(e[0].Importe, imp("30"));
            continue;
        }
        // 30 + 12 = 42. Province 4 takes the first free entry, index 1, and its share is 12 over
        // 1000, or 1.2%.
        EXPECT_EQ(total, imp("42"));
        EXPECT_EQ(e[1].IdProv, 4);
        EXPECT_EQ(e[1].Importe, imp("12"));
        EXPECT_EQ(e[1].Porc, imp("1.2"));
    }
}

} // namespace
