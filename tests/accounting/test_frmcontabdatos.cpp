// The accounting window from the main menu's command, the general-data form and the fiscal-year
// form, driven as a user would offscreen, and the checks behind them.

#include "accounting/ejercicios.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "accounting/pantalla/frmcontabdatos.h"
#include "accounting/pantalla/frmcontabejerciciosabm.h"
#include "accounting/pantalla/frmcontabprincipal.h"
#include "session/comandosmenu.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/foundation/dialogos_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::Reemplazar;

// Compared whole against the recorded messages, so it has to match the program's text letter for
// letter.
const QString kSinEjercicio = QStringLiteral("No se encuentran Ejercicios esteblecidos.");

// Goes through real mouse events, so a button the form has disabled ignores it, which a direct
// call to its slot would not show.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

class FrmContabDatosTest : public ContabTest
{
protected:
    // Pastes the list into the SELECT as it is, so a caller can pass columns or whole expressions.
    // CONCAT_WS leaves out a NULL together with its separator, so a column that may be NULL needs
    // an IFNULL around it or the later values shift left.
    QString datos(const char *columnas)
    {
        return valor(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM ContabDatos WHERE "
                                    "Id_Entidad = 5")
                         .arg(QLatin1String(columnas)))
            .toString();
    }
};

// Each handler is registered before the click, action or command that opens its dialog, because
// that call does not return until the dialog closes. The nesting of the lambdas therefore follows
// the nesting of the windows.
TEST_F(FrmContabDatosTest, TheMenuCommandOpensTheWindowAndAYearChosenThereOpensTheEditor)
{
    // With no fiscal year stored, the window title ends right after its colon and the first click
    // on the entries button is refused.
    exec("DELETE FROM ContabEjercicios");
    MsjGuion guion;
    bool editorAbierto = false;
    AlMostrarse<TFrmContabPrincipal>([&](TFrmContabPrincipal *w) {
        EXPECT_EQ(w->windowTitle(), "Módulo de Contabilidad - Ejercicio : ");
        // Not the supervisor: no export.
        EXPECT_TRUE(w->BtnExportar->isHidden());
        // Without a year the editor does not open.
        clic(w->BtnIngresoAsientos);
        EXPECT_EQ(guion.textos(), (QStringList { kSinEjercicio, kSinEjercicio }));

        AlMostrarse<TFrmContabDatos>([&](TFrmContabDatos *d) {
            // One entry although no year is stored yet; the year added below makes it two.
            EXPECT_EQ(d->CmbEjercicio->count(), 1);
            AlMostrarse<TFrmContabEjerciciosABM>([](TFrmContabEjerciciosABM *e) {
                // A new entity: a new row at once, for the current year.
                EXPECT_TRUE(e->PnlCodDesc->isEnabled());
                // Taken from the clock, so the defaults are checked against whatever year the test
                // runs in.
                const int anio = QDate::currentDate().year();
                EXPECT_EQ(e->CmbPeriodo->currentText(), QString::number(anio));
                EXPECT_EQ(e->EdtFDesde->date(), QDate(anio, 1, 1));
                EXPECT_EQ(e->EdtFHasta->date(), QDate(anio, 12, 31));
                // Typing a fixed year moves both dates and makes the stored row predictable,
                // whatever the current year is.
                Reemplazar(e->CmbPeriodo->lineEdit(), QStringLiteral("2026"));
                EXPECT_EQ(e->EdtFDesde->date(), QDate(2026, 1, 1));
                EXPECT_EQ(e->EdtFHasta->date(), QDate(2026, 12, 31));
                // F2 accepts the form: the row is stored and the click on BtnEjercicios returns.
                QTest::keyClick(e, Qt::Key_F2);
            });
            clic(d->BtnEjercicios);
            // Checked before the search below: findText gives -1 for a missing text, and that
            // index would clear the choice. A failure here leaves just this lambda, not the test.
            ASSERT_EQ(d->CmbEjercicio->count(), 2);
            d->CmbEjercicio->setCurrentIndex(d->CmbEjercicio->findText(QStringLiteral("2026")));
            // Esc is "Salir": the choice is saved.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        w->ActDatosGenerales->trigger();

        // The same button that was refused above now has a year to work with. The flag is needed
        // because a handler that never runs would fail nothing by itself.
        AlMostrarse<TFrmContabAsientos>([&](TFrmContabAsientos *a) {
            editorAbierto = true;
            // Closes the editor so that the click below can return.
            a->reject();
        });
        clic(w->BtnIngresoAsientos);
        w->reject();
    });
    const TComandoMenu comando = ComandoMenu(QStringLiteral("ActUsaContabilidad"));
    // Stops here if the name has no command, before it is called.
    ASSERT_TRUE(comando);
    comando();
    EXPECT_TRUE(editorAbierto);
    // Still the two messages from before the year was chosen: opening the editor afterwards adds
    // none.
    EXPECT_EQ(guion.textos(), (QStringList { kSinEjercicio, kSinEjercicio }));
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Periodo, FDesde, FHasta, Estado) FROM "
                    "ContabEjercicios WHERE Id_Entidad = 5")
                  .toString(),
        "2026|2026-01-01|2026-12-31|20");
    // The comparison is done in SQL and comes back as "1", so the test does not depend on the id
    // the new year received. It also proves that Esc saved the choice made in the combo.
    EXPECT_EQ(datos("Id_EjercicioActivo = (SELECT MAX(Id_Ejercicio) FROM ContabEjercicios)"), "1");
}

TEST_F(FrmContabDatosTest, TheSupervisorSeesTheExport)
{
    activarEjercicio();
    // Set before Preparar, which is where the window is made ready for the user.
    FijarEsSupervisor([] { return true; });
    TFrmContabPrincipal w;
    w.Preparar();
    EXPECT_EQ(w.windowTitle(), "Módulo de Contabilidad - Ejercicio : 2026");
    // The window is not shown in this test, so isVisible would be false for the button in either
    // case; isHidden tells whether the button itself was hidden.
    EXPECT_FALSE(w.BtnExportar->isHidden());
}

// Plain TEST without the fixture: the checks work on values alone and need no database rows.
TEST(EjerciciosContab, TypedPeriodsGiveTheirYearAndBadOnesAreRefused)
{
    struct Caso
    {
        const char *periodo;
        QDate desde, hasta; // the typed bounds
        bool valido;
    };
    const QDate d1(2016, 1, 1), d2(2016, 12, 31);
    // The period has to be four digits once the spaces around it are removed, and not "0000". The
    // bounds may fall outside that year, as July 2016 to June 2017 does for "2016", and may be the
    // same day, but the closing one cannot come first.
    const Caso casos[] = {
        { "2016", d1, d2, true }, { " 2016 ", d1, d2, true },
        { "2016", QDate(2016, 7, 1), QDate(2017, 6, 30), true }, // a year that does not start in
                                                                 // January
        { "2016", d1, d1, true }, { "16", d1, d2, false }, { "2016/17", d1, d2, false },
        { "20x6", d1, d2, false }, { "", d1, d2, false }, { "0000", d1, d2, false },
        { "2016", d2, d1, false }, // reversed
    };
    for (const Caso &c : casos) {
        QString motivo;
        EXPECT_EQ(ValidarEjercicio(QString::fromLatin1(c.periodo), QDateAFecha(c.desde),
                      QDateAFecha(c.hasta), motivo),
            c.valido)
            << c.periodo << " " << c.desde.toString().toStdString();
        // A reason is given exactly when the year is refused, so callers can show it without a
        // further test.
        EXPECT_EQ(motivo.isEmpty(), c.valido);
    }
    // Start at zero, so the dates checked below can come only from the call.
    TDateTime desde = 0, hasta = 0;
    ASSERT_TRUE(FechasDePeriodo(QStringLiteral("2016"), desde, hasta));
    // Converted back to QDate to compare calendar days and not the numeric form of TDateTime.
    EXPECT_EQ(FechaAQDate(desde), d1);
    EXPECT_EQ(FechaAQDate(hasta), d2);
    EXPECT_FALSE(FechasDePeriodo(QStringLiteral("16"), desde, hasta));
}

TEST_F(FrmContabDatosTest, TheFiscalYearFormMovesTheDatesOnlyWhileEditingAndRefusesBadRows)
{
    activarEjercicio();
    MsjGuion guion;
    AlMostrarse<TFrmContabEjerciciosABM>([](TFrmContabEjerciciosABM *e) {
        ASSERT_EQ(e->MyQEjercicios->recordCount(), 1);
        // The disabled panel is how the form shows that the row is being browsed, not edited.
        EXPECT_FALSE(e->PnlCodDesc->isEnabled());
        // Not in edit: the dates stay.
        e->CmbPeriodo->setEditText(QStringLiteral("2016"));
        EXPECT_EQ(e->EdtFDesde->date(), QDate(2026, 1, 1));
        clic(e->BtnEdita);
        // In edit, the same kind of change now carries both dates along: 2027 gives 2027-01-01 and
        // 2027-12-31.
        Reemplazar(e->CmbPeriodo->lineEdit(), QStringLiteral("2027"));
        EXPECT_EQ(e->EdtFDesde->date(), QDate(2027, 1, 1));
        EXPECT_EQ(e->EdtFHasta->date(), QDate(2027, 12, 31));
        // A closing date before the opening one: refused, still in edit.
        e->EdtFHasta->setDate(QDate(2026, 12, 31));
        // The closing date was set after the period because typing a period rewrites both dates.
        // Now 2026-12-31 comes before 2027-01-01 and F2 must leave the form open.
        QTest::keyClick(e, Qt::Key_F2);
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->PnlCodDesc->isEnabled());
        // Not a year: refused as well.
        Reemplazar(e->CmbPeriodo->lineEdit(), QStringLiteral("27"));
        QTest::keyClick(e, Qt::Key_F2);
        EXPECT_TRUE(e->isVisible());
        // Typing the full year again also puts the closing date back to 2027-12-31, as the stored
        // row shows at the end.
        Reemplazar(e->CmbPeriodo->lineEdit(), QStringLiteral("2027"));
        // Looked up by the value kept with the item, so the test does not depend on the text
        // shown.
        e->CmbEstado->setCurrentIndex(e->CmbEstado->findData(45));
        QTest::keyClick(e, Qt::Key_F2);
    });
    // The dialog runs inside this call, with the two refusals and the final F2. Ok comes from that
    // last one.
    EXPECT_EQ(MostrarEjercicios(), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(),
        (QStringList { "La fecha de cierre del Ejercicio no puede ser anterior a la fecha inicial.",
            "El Período del Ejercicio debe ser un año de cuatro dígitos." }));
    // A single row with the new values: the edit changed the 2026 row in place and added none.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Periodo, FDesde, FHasta, Estado) FROM "
                      "ContabEjercicios"),
        QStringList { "2027|2027-01-01|2027-12-31|45" });
}

TEST_F(FrmContabDatosTest, LevelEditsFollowTheNumberOfLevels)
{
    activarEjercicio();
    TFrmContabDatos d;
    d.Cargar();
    // A child of a window that is not shown reports isVisible as false, so without this the
    // strings below would be all zeros.
    d.show();
    // One digit for each level in order, so "1111000" reads as four levels shown and three hidden.
    auto visibles = [&] {
        QString s;
        for (QSpinBox *n : d.EdtNivel)
            s += n->isVisible() ? u'1' : u'0';
        return s;
    };
    // The fixture's settings have five levels, so the last two edits start hidden.
    EXPECT_EQ(visibles(), "1111100");
    d.SpnNiveles->setValue(4);
    EXPECT_EQ(visibles(), "1111000");
    d.SpnNiveles->setValue(7);
    EXPECT_EQ(visibles(), "1111111");
    // Each label has to appear and vanish with its edit, checked here with the seven levels shown.
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(d.LblNivel[n]->isVisible(), d.EdtNivel[n]->isVisible());
}

TEST_F(FrmContabDatosTest, SettingsAreCheckedAndOnlyTheChangedColumnsAreWritten)
{
    activarEjercicio();
    // Entry 7 is stored with state 22. It still counts as the highest number, which the third and
    // last cases rely on.
    exec("INSERT INTO ContabAsientos (Id_Entidad, Id_Ejercicio, NroAsiento, Estado) VALUES "
         "(5, 1, 7, 22)");
    // Read once: it is what a form would have loaded, and each case is saved as a change against
    // it.
    const TRContabDatos leido = ContabDatos();
    struct Caso
    {
        const char *que;
        std::function<void(TRContabDatos &)> cambiar;
        const char *motivo; // empty: stored
        const char *guardado; // levels, mask, next number
    };
    // The stored lengths are 1+1+1+2+3 = 8, while the first mask has 1+1+1+2+2 = 7 digits. The
    // four-level case keeps the next number at 1, below the stored entry 7, and is still accepted:
    // the number is checked against the entries when it changes.
    const Caso casos[] = {
        { "mask shorter than the levels", [](TRContabDatos &d) { d.MaskCuenta = "#.#.#/##/##"; },
            "Las longitudes de los niveles suman 8 dígitos y el Formato de las Cuentas tiene 7.",
            "5|1|1|1|2|3|#.#.#/##/###|1" },
        { "a level beyond its limit",
            [](TRContabDatos &d) {
                // The mask grows with the level, 3+1+1+2+3 = 10 on both sides, so the limit of the
                // level is what gets refused and not the sum.
                d.LargoNivel[0] = 3;
                d.MaskCuenta = "###.#.#/##/###";
            },
            "La longitud del nivel 1 debe estar entre 1 y 2.", "5|1|1|1|2|3|#.#.#/##/###|1" },
        { "a number not above the highest stored (a deleted entry counts)",
            [](TRContabDatos &d) { d.ProxNroAsiento = 7; },
            "El Próximo Nro. de Asiento debe ser mayor que 7, el último número registrado.",
            "5|1|1|1|2|3|#.#.#/##/###|1" },
        { "four levels with their mask",
            [](TRContabDatos &d) {
                // The four levels add up to 1+1+1+5 = 8. The fifth length stays stored as 3 but no
                // longer counts in the sum.
                d.CantidadNiveles = 4;
                d.LargoNivel[3] = 5;
                d.MaskCuenta = "#.#.#/#####";
            },
            "", "4|1|1|1|5|3|#.#.#/#####|1" },
        { "a higher number", [](TRContabDatos &d) { d.ProxNroAsiento = 8; }, "",
            "5|1|1|1|2|3|#.#.#/##/###|8" },
    };
    for (const Caso &c : casos) {
        // Puts the row back to what leido holds. It covers the columns that an accepted case
        // changes; the first level's length is altered only in a refused case.
        exec("UPDATE ContabDatos SET PCCantidadNiveles = 5, PCLargoNivel4 = 2, MaskCuenta = "
             "'#.#.#/##/###', ProxNroAsiento = 1");
        TRContabDatos editado = leido;
        c.cambiar(editado);
        QString motivo;
        // An empty expected reason means the save has to succeed: its first character is the
        // terminator, so the negation gives true.
        EXPECT_EQ(GrabarContabDatos(leido, editado, motivo), !*c.motivo) << c.que;
        EXPECT_EQ(motivo, QString::fromUtf8(c.motivo)) << c.que;
        EXPECT_EQ(datos("PCCantidadNiveles, PCLargoNivel1, PCLargoNivel2, PCLargoNivel3, "
                        "PCLargoNivel4, PCLargoNivel5, MaskCuenta, ProxNroAsiento"),
            c.guardado)
            << c.que;
    }
}

TEST_F(FrmContabDatosTest, ANumberAdvancedByAnotherWorkstationSurvivesTheSave)
{
    activarEjercicio();
    MsjGuion guion;
    TFrmContabDatos d;
    d.Cargar();
    // The form now holds 1, a value that goes stale with the statements below.
    EXPECT_EQ(d.SpnProxNro->value(), 1);
    // Another workstation stores entries 1 to 4 while the form is open.
    exec("INSERT INTO ContabAsientos (Id_Entidad, Id_Ejercicio, NroAsiento) VALUES (5, 1, 1), "
         "(5, 1, 2), (5, 1, 3), (5, 1, 4)");
    exec("UPDATE ContabDatos SET ProxNroAsiento = 5");
    // The user changes another setting and leaves the number alone.
    d.ChkGeneraAsientosAuto->setChecked(true);
    d.Aceptar();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The new flag is stored and the 5 survives. Writing the form's stale 1 as well would have
    // given out numbers 1 to 4 again.
    EXPECT_EQ(datos("GeneraAsientosAuto, ProxNroAsiento"), "1|5");

    // A number typed below what the other workstation reached is refused; above it is stored.
    TFrmContabDatos e;
    // Loads 5 as the next number, before the other workstation moves it again.
    e.Cargar();
    exec("INSERT INTO ContabAsientos (Id_Entidad, Id_Ejercicio, NroAsiento) VALUES (5, 1, 5)");
    exec("UPDATE ContabDatos SET ProxNroAsiento = 9");
    // 6 is above 5, the highest entry stored, so that check would let it pass. It is refused
    // because the row has already reached 9.
    e.SpnProxNro->setValue(6);
    e.Aceptar();
    EXPECT_NE(e.result(), QDialog::Accepted);
    EXPECT_EQ(datos("ProxNroAsiento"), "9");
    // The refused form keeps working: 12 is above 9, so the second Aceptar stores it.
    e.SpnProxNro->setValue(12);
    e.Aceptar();
    EXPECT_EQ(datos("ProxNroAsiento"), "12");
    EXPECT_EQ(guion.textos(),
        QStringList { "Otro puesto avanzó el Próximo Nro. de Asiento a 9: no puede ser menor." });
}

TEST_F(FrmContabDatosTest, DefaultAccountsAreStoredAtOnceAndRemovedAfterTheQuestion)
{
    activarEjercicio();
    const qint64 cuenta = cta("Mercaderias");
    // Put straight into the row before the form loads, so the form has an assigned account to show
    // and to remove.
    exec(QStringLiteral("UPDATE ContabDatos SET Id_CtaDefCptosCompra = %1").arg(cuenta));
    MsjGuion guion;
    // The answer has to be ready before the click that raises the question.
    guion.responderSi();
    TFrmContabDatos d;
    d.Cargar();
    EXPECT_EQ(d.EdtCtaCompra->text(), QStringLiteral("%1 - Mercaderias").arg(1000000 + 1));
    EXPECT_TRUE(d.EdtCtaVenta->text().isEmpty());
    // Aceptar is not called afterwards: the removal itself writes to the table.
    clic(d.BtnBorraCtaCompra);
    EXPECT_TRUE(d.EdtCtaCompra->text().isEmpty());
    EXPECT_EQ(guion.textos(), QStringList { "Desea Eliminar la asignación ?" });
    // IFNULL turns the removed account into a visible word; otherwise CONCAT_WS would return an
    // empty text.
    EXPECT_EQ(datos("IFNULL(Id_CtaDefCptosCompra, 'NULL')"), "NULL");
}

} // namespace
} // namespace pruebas
