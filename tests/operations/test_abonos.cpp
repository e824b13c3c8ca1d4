// Subscriptions: the month rule of a monthly billing, "Facturación → de Abonos" (browser and
// editor from the menu, deletion), associations only of companies with a current account and
// never twice, the items' totals and the "Facturar" tick, the removal of a period with live
// vouchers; billing a period (lines and prices, the period recorded in each voucher's unit, a
// failure, cancelled invoices, billing the same dates again), eight workstations billing at
// once, and mailing a period to a real SMTP server.

#include "foundation/kzini.h"
#include "foundation/progresotrabajo.h"
#include "foundation/tiposcomprobantenombres.h"
#include "integrations/correo/mailcomprobante.h"
#include "operations/abonos/abonos.h"
#include "operations/abonos/dialogosabonos.h"
#include "operations/abonos/facturacionabonos.h"
#include "operations/abonos/frmabonosabm.h"
#include "operations/abonos/frmabonosmuestra.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/integrations/servidorsmtp_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/procesohijo.h"
#include "tests/support/variableentorno.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// The rule is applied one month at a time to the previous result, so a day cut by a short month is
// not recovered. From 2024-01-31, two periods go through 2024-02-29 and end at 2024-03-29, where
// adding two months in a single step would give 2024-03-31. Zero periods gives back the first date
// itself.
TEST(InicioPeriodoAbono, EachMonthIsAddedToTheDayBefore)
{
    struct Caso
    {
        QDate primero;
        int periodos;
        QDate inicio;
    };
    const Caso casos[] = {
        { { 2024, 1, 31 }, 0, { 2024, 1, 31 } },
        { { 2024, 1, 31 }, 1, { 2024, 2, 29 } },
        // The third billing: the day moved down at February and stays there.
        { { 2024, 1, 31 }, 2, { 2024, 3, 29 } },
        { { 2023, 1, 31 }, 2, { 2023, 3, 28 } },
        { { 2024, 8, 31 }, 3, { 2024, 11, 30 } },
        { { 2024, 12, 15 }, 1, { 2025, 1, 15 } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.primero.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(FechaAQDate(InicioPeriodoAbono(QDateAFecha(c.primero), c.periodos)), c.inicio);
    }
}

// The billing's invoices are not printed: printing has its own tests.
struct SinImpresion
{
    // The empty function stands in for the printing step while the struct lives, so a test or a
    // child process needs nothing more than an instance in scope.
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> h {
        ServiciosGrabacionFacturador().ImprimirComprobanteFacturador,
        [](const TRComprobante &, bool, bool) {}
    };
};

// The period dialog as the user answers it: the month of the proposed start, its first and last
// days; every start proposed is kept.
struct PeriodoDelMes
{
    // One entry per billing, in order, so a test can tell both how many times the dialog was
    // opened and which start was offered each time.
    QList<QDate> propuestos;
    // The function captures this, so the struct must stay at the address where it was built for as
    // long as the hook is in place.
    platform::ScopedHook<bool(const QString &, QString &, TDateTime &, TDateTime &)> h {
        DialogosAbonos().PedirPeriodo,
        [this](const QString &titulo, QString &periodo, TDateTime &desde, TDateTime &hasta) {
            EXPECT_EQ(titulo, QStringLiteral("Selecione Período a Facturar"));
            // The proposal arrives in desde and is overwritten below, so it has to be read first.
            // A proposal of 2024-02-29 is kept as it came and answered with the period 02/2024,
            // from 2024-02-01 to 2024-02-29.
            const QDate d = FechaAQDate(desde);
            propuestos << d;
            periodo = d.toString(QStringLiteral("MM/yyyy"));
            desde = QDateAFecha(QDate(d.year(), d.month(), 1));
            hasta = QDateAFecha(QDate(d.year(), d.month(), d.daysInMonth()));
            return true;
        }
    };
    platform::ScopedHook<bool(const QString &, TDateTime &)> fecha { DialogosAbonos().PedirFecha,
        [](const QString &titulo, TDateTime &) {
            // Checking the title here makes sure that the date question opened is the one about
            // the invoices.
            EXPECT_EQ(titulo, QStringLiteral("Fecha de las Facturas"));
            return false; // the proposed date stays
        } };
};

// The reports the billing or the mailing shows.
struct Informes
{
    // Titles and texts are appended together, so the same index in both lists belongs to the same
    // report until a test clears one of them.
    QStringList titulos;
    QStringList textos;
    platform::ScopedHook<void(const QString &, const QString &)> h { DialogosAbonos().MostrarTexto,
        [this](const QString &titulo, const QString &texto) {
            titulos << titulo;
            textos << texto;
        } };
};

// Extends the invoice recording fixture with companies to bill and with builders and readers for
// subscriptions. The readers fold a database row into one string, so an expectation compares
// several columns at once and a failure shows the whole row.
class AbonosTest : public GrabacionFacturadorTest
{
protected:
    void sembrar() override
    {
        // The base goes first because company 40, changed in the next statement, is not inserted
        // here.
        GrabacionFacturadorTest::sembrar();
        exec("UPDATE Empresas SET Recargo = 0 WHERE Id_Empresa = 40");
        // The five companies differ in what the tests branch on: 45 has CuentaCC at 0 and cannot
        // be associated, 44 and 46 have an address to mail to, and 47 and 48 have an account but a
        // NULL EMail.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, Id_Pais, CodigoProvincia, "
             "CuentaCC, Divisa, EMail, Estado) VALUES "
             "(44, 5, 1, 'C44', 'Cuarenta y Cuatro SRL', 'C', 2, 80, '20111111112', 0, 2, 200, 3, "
             "1, 'P', 'c44@example.com', 20), "
             "(45, 5, 1, 'C45', 'Sin Cuenta SA', 'C', 2, 80, '20111111112', 0, 2, 200, 3, 0, 'P', "
             "NULL, 20), "
             "(46, 5, 1, 'C46', 'Cuarenta y Seis SA', 'C', 2, 80, '20111111112', 0, 2, 200, 3, 1, "
             "'P', 'c46@example.com', 20), "
             "(47, 5, 1, 'C47', 'Cuarenta y Siete SA', 'C', 2, 80, '20111111112', 0, 2, 200, 3, 1, "
             "'P', NULL, 20), "
             "(48, 5, 1, 'C48', 'Cuarenta y Ocho SA', 'C', 2, 80, '20111111112', 0, 2, 200, 3, 1, "
             "'P', NULL, 20)");
    }

    // A price left at "0" is not billed as zero: the menu billing test expects such items to take
    // the article's price, while an item given "12" is billed at 12.
    static TRCompDetalle renglon(qint32 articulo, const char *cantidad, const char *precio = "0",
        const QString &descripcion = {})
    {
        TRCompDetalle r;
        r.IdArticulo = articulo;
        r.Cantidad = imp(cantidad);
        r.Precio = imp(precio);
        r.DescripcionArticulo = descripcion;
        return r;
    }
    // A monthly subscription of point of sale 1 whose first period is `primero`, with two general
    // items (two Tornillos and a Tuerca) and the companies associated.
    qint32 abono(const QString &nombre, const QString &empresas, QDate primero = { 2024, 1, 31 })
    {
        // The default first date is the 31st on purpose of the month rule: the first billing is
        // proposed at 2024-01-31 and the second at 2024-02-29.
        MsjGuion guion;
        const qint32 id = NuevoAbono(nombre);
        EXPECT_NE(id, 0);
        TRAbono a;
        // The stored row is read back before two of its fields are changed, so the record written
        // afterwards carries the values the new subscription was created with.
        EXPECT_TRUE(CargarAbono(id, a));
        a.IdPtoVtaFact = 1;
        a.FPrimerAbono = QDateAFecha(primero);
        EXPECT_TRUE(GrabarDatosAbono(a));
        EXPECT_TRUE(AgregarItemAbono(id, renglon(1, "2", "0", QStringLiteral("Visita"))));
        EXPECT_TRUE(AgregarItemAbono(id, renglon(2, "1")));
        // The result is the number of companies newly associated, or -1 for a list that is
        // refused, so zero or more means that the list was accepted.
        EXPECT_GE(AsociarEmpresasAbono(a, empresas), 0);
        return id;
    }
    // Removing an association leaves its row with state 22, and the company may then be associated
    // again. Leaving that state out makes the query find the live row and not the removed one.
    qint64 idAbonoEmp(qint32 abono, int empresa)
    {
        return entero(QStringLiteral("SELECT Id_AbonoEmp FROM AbonosEmpresas WHERE Id_Abono = %1 "
                                     "AND Id_Empresa = %2 AND Estado <> 22")
                          .arg(abono)
                          .arg(empresa));
    }
    // Meant for queries that join their columns with CONCAT_WS. That function skips NULL together
    // with its separator, while an empty string keeps its place, so a bar at the end of an
    // expected text proves an empty string and not a NULL.
    QString fila(const QString &sql) { return valor(sql).toString(); }
    // A DECIMAL column as its shortest text ("2.5", "10").
    static QString dec(const char *columna)
    {
        // The zeros go first and the point after them: "2.50" becomes "2.5", and "10.00" becomes
        // "10." and then "10". The column must have decimals, because without a point to stop at,
        // a plain 10 would be cut to 1.
        return QStringLiteral("TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM %1))")
            .arg(QLatin1String(columna));
    }
    // Count, total and list of the periods, and whether they equal the stored invoices they name.
    QString periodos(qint32 abono)
    {
        // One line per period in the order they were created, removed ones included, as in
        // "01/2024|20|3|527.56|" followed by the voucher ids separated by commas.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Periodo, Estado, CantCompsFact, %1, "
                                      "IdCompIN) FROM AbonosPeriodos WHERE Id_Abono = %2 ORDER BY "
                                      "Id_AbonoPer")
                           .arg(dec("Total"))
                           .arg(abono))
            .join(u'\n');
    }
    // Checks the two directions of the link between periods and invoices over the whole database.
    // It does not filter by state, so a removed period still has to match its invoices. It suits
    // tests whose invoices all come from billing, since one stored by other means would belong to
    // no period and fail the second query.
    void periodosIgualesASusFacturas()
    {
        // SUM over no rows is NULL, and comparing with NULL selects nothing, so without IFNULL a
        // period with no invoices and a total other than zero would go unnoticed.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM AbonosPeriodos P WHERE CantCompsFact <> (SELECT "
                         "COUNT(*) FROM Facturas F WHERE FIND_IN_SET(F.Id_Comprobante, "
                         "P.IdCompIN)) OR Total <> (SELECT IFNULL(SUM(F.Total), 0) FROM Facturas "
                         "F WHERE FIND_IN_SET(F.Id_Comprobante, P.IdCompIN))"),
            0);
        // Every invoice in exactly one period.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas F WHERE (SELECT COUNT(*) FROM "
                         "AbonosPeriodos P WHERE FIND_IN_SET(F.Id_Comprobante, P.IdCompIN)) <> 1"),
            0);
    }
    QString lineas(qint64 idComp)
    {
        // Gives article:quantity:price for each line in line order, so two Tornillos at 80 and one
        // Tuerca at 40 read "1:2:80 2:1:40".
        return columna(QStringLiteral("SELECT CONCAT_WS(':', Id_Articulo, %1, %2) FROM Ventas "
                                      "WHERE Id_Comprobante = %3 ORDER BY NroDeRenglon")
                           .arg(dec("Cantidad"), dec("Precio"))
                           .arg(idComp))
            .join(u' ');
    }
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        // A fatal assertion in the base leaves just the base's own function, so it must be checked
        // here before building on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        m_formularios.emplace();
        m_formularios->CopiarAConcepto();
        m_sinImpresion.emplace();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp and before the base. If SetUp left early both
        // are empty and the resets do nothing.
        m_sinImpresion.reset();
        m_formularios.reset();
        GrabacionFacturadorTest::TearDown();
    }
    // Optional, so that they are built after the base is ready and destroyed before its TearDown.
    // As plain members they would be constructed before SetUp and would outlive TearDown.
    std::optional<FormulariosPtoVta> m_formularios;
    std::optional<SinImpresion> m_sinImpresion;
};

// Drives the windows from inside their own handlers: the menu command opens the browser, whose
// handler opens the editor, whose handler creates the subscription and leaves. What was stored is
// checked once both windows have closed.
TEST_F(AbonosTest, NewFromTheMenuThroughTheBrowserAndTheEditor)
{
    MsjGuion guion;
    qint32 creado = 0;
    // A handler has to be registered before the call that opens its window, because that call
    // comes back after the window has been closed.
    AlMostrarse<TFrmAbonosMuestra>([&](TFrmAbonosMuestra *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Abonos disponibles"));
        EXPECT_EQ(f->Estado->currentMessage(), QStringLiteral("Abonos mostrados : 0"));
        // With no subscription listed there is nothing to edit.
        EXPECT_FALSE(f->BtnEdita->isEnabled());
        AlMostrarse<TFrmAbonosABM>([&](TFrmAbonosABM *e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Alta de Abono"));
            // Until the first save there is no id for items, companies or periods to belong to, so
            // the rest of the editor stays closed.
            EXPECT_FALSE(e->Solapas->isTabEnabled(1));
            EXPECT_FALSE(e->PnlDatos->isEnabled());
            EXPECT_EQ(e->Estado->currentMessage(),
                QStringLiteral("Todos los importes estan establecidos sin impuesto alguno"));
            // Saving without a name stores nothing and leaves the id at 0. The message it gives is
            // checked at the end, where it must be the only one of the whole run.
            e->BtnGrabarAbono->click();
            EXPECT_EQ(e->IdAbono, 0);
            // The apostrophe is there to be followed into the database, where the name is expected
            // with an acute accent in its place.
            e->EditNombre->setText(QStringLiteral("Limpieza D'Angelo"));
            e->BtnGrabarAbono->click();
            creado = e->IdAbono;
            EXPECT_NE(creado, 0);
            for (int s = 1; s < 4; ++s)
                EXPECT_TRUE(e->Solapas->isTabEnabled(s));
            EXPECT_TRUE(e->PnlDatos->isEnabled());
            // Once created there is no save button to press, which is why the changes that follow
            // depend on the exit button.
            EXPECT_TRUE(e->BtnGrabarAbono->isHidden());
            // A pending change of the general data is written on leaving.
            e->CBTipoFacturacion->setCurrentText(QStringLiteral("Adelantado"));
            // Typed with a decimal comma and expected in the database as 2.5.
            e->EditRecargo->setText(QStringLiteral("2,5"));
            e->BtnSalir->click();
        });
        f->BtnNuevo->click();
        // The click has returned, so the editor is closed: the browser must have read its rows
        // again and be standing on the new one.
        EXPECT_EQ(f->MyQAbonos->recordCount(), 1);
        EXPECT_EQ(f->Estado->currentMessage(), QStringLiteral("Abonos mostrados : 1"));
        EXPECT_EQ(f->IdAbonoActual(), creado);
        f->accept();
    });
    ComandoMenu(QStringLiteral("ActUsaAbonos"))();
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Debe establecer un nombre para el Abono") });
    // The final 1 is the result of comparing the first billing date with the server's current
    // date, so a new subscription starts today.
    EXPECT_EQ(fila(QStringLiteral("SELECT CONCAT_WS('|', Id_Entidad, Nombre, Frecuencia, "
                                  "TipoFacturacion, TipoPrecio, %1, %2, Usuario, Estado, "
                                  "FPrimerAbono = CURDATE()) FROM Abonos WHERE Id_Abono = %3")
                       .arg(dec("Descuento"), dec("Recargo"))
                       .arg(creado)),
        QStringLiteral("5|Limpieza D´Angelo|Mensual|Adelantado|2|0|2.5|cajero|20|1"));
}

// The id goes in as the row to stand on and comes out as the row chosen. Leaving by the exit
// button counts as a choice too and returns Ok, just as F2 does.
TEST_F(AbonosTest, TheBrowsersExitAndF2BothChooseTheCurrentSubscription)
{
    const qint32 alfa = abono(QStringLiteral("Alfa"), QStringLiteral("44"));
    const qint32 beta = abono(QStringLiteral("Beta"), QStringLiteral("44"));
    // Beta is not the first row, so getting it back shows that the id passed in was honoured.
    qint32 id = beta;
    AlMostrarse<TFrmAbonosMuestra>([](TFrmAbonosMuestra *f) {
        EXPECT_EQ(f->Estado->currentMessage(), QStringLiteral("Abonos mostrados : 2"));
        f->BtnSalir->click();
    });
    EXPECT_EQ(MostrarAbonos(QString(), id), QMessageBox::Ok);
    EXPECT_EQ(id, beta);
    // Zero matches no subscription, so the browser falls to its first row and F2 returns Alfa.
    id = 0;
    AlMostrarse<TFrmAbonosMuestra>([](TFrmAbonosMuestra *f) { QTest::keyClick(f, Qt::Key_F2); });
    EXPECT_EQ(MostrarAbonos(QString(), id), QMessageBox::Ok);
    EXPECT_EQ(id, alfa);
}

// Deletion marks the subscription with state 22 and goes no further: its period stays live and the
// invoice named by that period is left as it was.
TEST_F(AbonosTest, ADeletedSubscriptionLeavesTheBrowserAndItsInvoicesStay)
{
    const qint32 alfa = abono(QStringLiteral("Alfa"), QStringLiteral("44"));
    const qint32 beta = abono(QStringLiteral("Beta"), QStringLiteral("44"));
    guardarComprobante(TipoCmp::FacturaA, Estados::Impago);
    const qint64 factura = entero("SELECT MAX(Id_Comprobante) FROM Facturas");
    // The period is written by hand, and its total of 10 is not meant to agree with the invoice,
    // whose total is 0. What matters is that the list names a stored voucher.
    exec(QStringLiteral("INSERT INTO AbonosPeriodos (Id_Abono, Periodo, CantCompsFact, Total, "
                        "IdCompIN) VALUES (%1, '01/2024', 1, 10, '%2')")
             .arg(beta)
             .arg(factura));
    MsjGuion guion;
    guion.responderSi();
    qint32 id = 99; // not listed: the first row is current
    AlMostrarse<TFrmAbonosMuestra>([&](TFrmAbonosMuestra *f) {
        EXPECT_EQ(f->IdAbonoActual(), alfa);
        f->Abrir(beta);
        // Fatal, because the next click deletes whatever row is current, and on Alfa the rest of
        // the test would be checking the wrong subscription.
        ASSERT_EQ(f->IdAbonoActual(), beta);
        f->BtnElimina->click();
        EXPECT_EQ(f->MyQAbonos->recordCount(), 1);
        // With Beta gone the current row moves to the one left, and that is the id the browser
        // returns.
        EXPECT_EQ(f->IdAbonoActual(), alfa);
        f->accept();
    });
    EXPECT_EQ(MostrarAbonos(QString(), id), QMessageBox::Ok);
    EXPECT_EQ(id, alfa);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Seguro de eliminar el Abono Beta?") });
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Abonos WHERE Id_Abono = %1").arg(beta)), 22);
    // State and total are read together, so a deletion that cancelled the invoice or touched its
    // amount would show here.
    EXPECT_EQ(fila(QStringLiteral("SELECT CONCAT_WS('|', Estado, %1) FROM Facturas WHERE "
                                  "Id_Comprobante = %2")
                       .arg(dec("Total"))
                       .arg(factura)),
        QStringLiteral("2|0"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AbonosPeriodos WHERE Id_Abono = %1 AND "
                                    "Estado = 20")
                         .arg(beta)),
        1);
}

// An association takes the discount, surcharge and price type the subscription has at that moment.
// Company 44 is associated before they change and 46 after, so the two rows tell whether the
// values are copied or shared.
TEST_F(AbonosTest, OnlyCompaniesWithAnAccountAreAssociatedAndNeverTwice)
{
    const qint32 id = abono(QStringLiteral("Mantenimiento"), QString::number(44));
    TRAbono a;
    ASSERT_TRUE(CargarAbono(id, a));
    a.Descuento = imp("5.5");
    a.Recargo = imp("2");
    a.TipoPrecio = 3;
    ASSERT_TRUE(GrabarDatosAbono(a));
    MsjGuion guion;
    // Three companies are asked for and one is added, because the result counts new associations
    // and not the length of the list.
    EXPECT_EQ(
        AsociarEmpresasAbono(a, QStringLiteral("44,45,46")), 1); // 44 is there, 45 has no account
    EXPECT_EQ(AsociarEmpresasAbono(a, QStringLiteral("46,44")), 0);
    // A list that is not made of plain ids between commas is refused whole. In "47," the first id
    // is good and yet 47 is not associated, as the rows read below show.
    for (const char *lista : { "44) OR (1=1", "", "47,", "47;48" })
        EXPECT_EQ(AsociarEmpresasAbono(a, QString::fromLatin1(lista)), -1) << lista;
    // Company 44 keeps 2, 0 and 0 from its own association, while 46 has the later 3, 5.5 and 2.
    // Both start with the billing tick on.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Empresa, TipoPrecio, %1, %2, "
                                     "Facturar) FROM AbonosEmpresas WHERE Id_Abono = %3 ORDER BY "
                                     "Id_Empresa")
                          .arg(dec("Descuento"), dec("Recargo"))
                          .arg(id)),
        (QStringList { "44|2|0|0|1", "46|3|5.5|2|1" }));
    // Removed, the association may be made again.
    ASSERT_TRUE(EliminarEmpresaAbono(idAbonoEmp(id, 46)));
    EXPECT_EQ(AsociarEmpresasAbono(a, QStringLiteral("46")), 1);
    // Neither the refusals nor the removal raised a message: at this level the caller learns the
    // outcome from the returned value.
    EXPECT_TRUE(guion.pedidos().empty());
}

// Follows company 46 through the tab: with no items of its own, with one added, with it edited,
// with its tick off, and with the item deleted. Company 44 stays without items of its own, so the
// total shown at the foot comes from 46 alone.
TEST_F(AbonosTest, TheCompaniesTabShowsItemsTotalsAndTheBillingTick)
{
    const qint32 id = abono(QStringLiteral("Mantenimiento"), QStringLiteral("44"));
    // Company 45 has no account, so of the two chosen just 46 joins 44 and the grid ends with two
    // rows.
    platform::ScopedHook<bool(QString &)> empresas(
        DialogosAbonos().SeleccionarEmpresas, [](QString &ids) {
            ids = QStringLiteral("45,46");
            return true;
        });
    // The answers are used up in order, the first for adding the item and the second for editing
    // it. The list must hold as many as the dialogs opened, since takeFirst needs a list that is
    // not empty.
    QList<TRCompDetalle> respuestas { renglon(1, "3", "25.5", QStringLiteral("Propio")),
        renglon(2, "4", "10") };
    platform::ScopedHook<bool(const QString &, quint8, TRCompDetalle &)> item(
        DialogosAbonos().EditarRenglon, [&](const QString &titulo, quint8 tipo, TRCompDetalle &r) {
            EXPECT_EQ(tipo, 2);
            if (titulo == QStringLiteral("Editar Ítem")) {
                // When editing, the dialog must receive the stored item, which is article 1 from
                // the first answer, before the second answer replaces it.
                EXPECT_EQ(r.IdArticulo, 1);
            }
            r = respuestas.takeFirst();
            return true;
        });
    // The form is used without being shown. The id must be set before Abrir, which loads the
    // subscription it names.
    TFrmAbonosABM e;
    e.IdAbono = id;
    e.Abrir();
    e.Solapas->setCurrentIndex(2);
    EXPECT_EQ(e.Estado->currentMessage(),
        QStringLiteral("Solo se asociarán las Empresas con Cuenta Corriente"));
    e.BtnAsociar->click();
    // Fatal, because the steps below use row 1, and with a single row its cells would be null.
    ASSERT_EQ(e.GridEmpresas->rowCount(), 2);
    e.GridEmpresas->setCurrentCell(1, 0);
    EXPECT_EQ(e.GrpItemsEmpresa->title(),
        QStringLiteral("Servicios / Productos Puntuales de Cuarenta y Seis SA"));
    EXPECT_EQ(e.LblSinItemsEmpresa->text(),
        QStringLiteral("Cuarenta y Seis SA usa Servicios generales del Abono"));
    e.BtnAgregarItemEmp->click();
    ASSERT_EQ(e.GridItemsEmpresa->rowCount(), 1);
    // Three units at 25.50 give 76.50, shown with a decimal comma.
    EXPECT_EQ(e.GridEmpresas->item(1, 2)->text(), QStringLiteral("76,50"));
    // Edited: the quantity and price as typed, the description bound as it is.
    e.BtnEditaItemEmp->click();
    // The second answer carries no description, and the bar at the end shows that it was stored as
    // an empty string and not as NULL.
    EXPECT_EQ(fila(QStringLiteral("SELECT CONCAT_WS('|', Id_Articulo, %1, %2, Descripcion) FROM "
                                  "AbonosEmpDetalle WHERE Id_AbonoEmp = %3")
                       .arg(dec("Cantidad"), dec("PrecioUnit"))
                       .arg(idAbonoEmp(id, 46))),
        QStringLiteral("2|4|10|"));
    // Four units at 10 replace the earlier amount, so the row and the total of the companies both
    // read 40,00.
    EXPECT_EQ(e.GridEmpresas->item(1, 2)->text(), QStringLiteral("40,00"));
    EXPECT_EQ(e.LblTotalEmpresas->text(), QStringLiteral("40,00"));
    // This colour marks the row of a company with items of its own while it is ticked for billing.
    // It is compared again after the tick is taken off.
    EXPECT_EQ(e.GridEmpresas->item(1, 0)->background().color(), QColor(255, 184, 113));
    // Unticked: stored at once, the total blank and the row no longer painted.
    e.GridEmpresas->item(1, 3)->setCheckState(Qt::Unchecked);
    // Lets any work queued by the change of the tick run before the database and the grid are
    // read.
    QApplication::processEvents();
    EXPECT_EQ(entero(QStringLiteral("SELECT Facturar FROM AbonosEmpresas WHERE Id_AbonoEmp = %1")
                         .arg(idAbonoEmp(id, 46))),
        0);
    EXPECT_EQ(e.GridEmpresas->item(1, 2)->text(), QString());
    EXPECT_NE(e.GridEmpresas->item(1, 0)->background().color(), QColor(255, 184, 113));
    MsjGuion guion;
    guion.responderSi();
    // Makes the row of company 46 current, since the button deletes from the items of the current
    // company.
    e.GridEmpresas->setCurrentCell(1, 0);
    e.BtnEliminaItemEmp->click();
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Seguro de eliminar Ítem : A2") });
    EXPECT_EQ(e.GridItemsEmpresa->rowCount(), 0);
}

// A period can be removed when the vouchers it names are deleted or when it names none. A
// cancelled voucher still counts as active, so Anulado blocks the removal as much as Impago does.
TEST_F(AbonosTest, APeriodWithAVoucherNotDeletedIsNotRemoved)
{
    const qint32 id = abono(QStringLiteral("Mantenimiento"), QStringLiteral("44"));
    struct Caso
    {
        int estado; // of the period's voucher; 0: no voucher
        bool quitado;
    };
    for (const Caso &c : { Caso { Estados::Anulado, false }, Caso { Estados::Impago, false },
             Caso { Estados::Eliminado, true }, Caso { 0, true } }) {
        SCOPED_TRACE(c.estado);
        QString lista;
        if (c.estado != 0) {
            guardarComprobante(TipoCmp::FacturaA, c.estado);
            lista = valor("SELECT MAX(Id_Comprobante) FROM Facturas").toString();
        }
        // The far date puts this period on the first row of the grid. The creation stamp and the
        // end date are left out, and they are the two cells expected blank.
        exec(QStringLiteral("INSERT INTO AbonosPeriodos (Id_Abono, Periodo, FDesde, IdCompIN) "
                            "VALUES (%1, '02/2024', '2099-01-01', '%2')")
                 .arg(id)
                 .arg(lista));
        // The highest id belongs to the row just inserted, whichever case is running.
        const qint64 per = entero("SELECT MAX(Id_AbonoPer) FROM AbonosPeriodos");
        TFrmAbonosABM e;
        e.IdAbono = id;
        e.Abrir();
        ASSERT_GT(e.GridPeriodos->rowCount(), 0);
        // A period without its stamp or its end shows those dates blank.
        EXPECT_EQ(e.GridPeriodos->item(0, 0)->text(), QString());
        EXPECT_EQ(e.GridPeriodos->item(0, 3)->text(), QStringLiteral("01/01/2099"));
        EXPECT_EQ(e.GridPeriodos->item(0, 4)->text(), QString());
        e.GridPeriodos->setCurrentCell(0, 0); // the latest first
        MsjGuion guion;
        guion.responderSi();
        e.BtnEliminaPeriodo->click();
        // The question comes first in both outcomes. The refusal follows after the user has said
        // yes, so a blocked removal shows two messages and a successful one shows one.
        QStringList esperados { QStringLiteral("Seguro de eliminar Periodo 02/2024 ?") };
        if (!c.quitado)
            esperados << QStringLiteral("El Periodo 02/2024 está compuesto por facturas aun "
                                        "activas,\npara eliminar dicho periodo, antes deberá "
                                        "eliminar los comprobantes que lo componen.");
        EXPECT_EQ(guion.textos(), esperados);
        EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM AbonosPeriodos WHERE Id_AbonoPer = %1")
                             .arg(per)),
            c.quitado ? 22 : 20);
        // The cases share the same start date, so a period left live by a refusal could take the
        // first row from the next case. Retiring it here keeps the cases apart.
        exec(QStringLiteral("UPDATE AbonosPeriodos SET Estado = 22 WHERE Id_AbonoPer = %1")
                 .arg(per));
    }
}

// Covers the whole path from the menu: browser, editor, period dialog, one invoice per ticked
// company, and the report at the end. Prices, numbers, the period's row and the report are then
// checked against each other.
TEST_F(AbonosTest, BillingFromTheMenuMakesOneInvoicePerCompanyRecordedInItsPeriod)
{
    // 44 has items of its own, 46 and 47 bill the general ones, 40 is not billed.
    const qint32 id = abono(QStringLiteral("Mantenimiento"), QStringLiteral("40,44,46,47"));
    // Items of its own replace the general ones and are not added to them: company 44 is billed
    // one line, three of article 2 at 12.
    ASSERT_TRUE(AgregarItemEmpresaAbono(id, idAbonoEmp(id, 44), renglon(2, "3", "12")));
    ASSERT_TRUE(FijarFacturarEmpresaAbono(idAbonoEmp(id, 40), false));
    // The price changes after the items were stored with a price of zero, so the 80 expected in
    // the invoices can only have been read at billing time.
    exec("UPDATE Articulos SET PrecioVenta1 = 80 WHERE Id_Articulo = 1");
    // Kept to show that three invoices take exactly three numbers from the counter.
    const qint64 antes = proximoNro(TipoCmp::FacturaA);
    PeriodoDelMes periodo;
    Informes informes;
    MsjGuion guion;
    AlMostrarse<TFrmAbonosMuestra>([&](TFrmAbonosMuestra *f) {
        AlMostrarse<TFrmAbonosABM>([&](TFrmAbonosABM *e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Editar Abono - Mantenimiento"));
            e->Solapas->setCurrentIndex(3);
            e->BtnFacturar->click();
            EXPECT_EQ(e->GridPeriodos->rowCount(), 1);
            EXPECT_EQ(e->GridPeriodos->item(0, 0)->text(),
                valor("SELECT DATE_FORMAT(FechaHoraAlta, '%d/%m/%y') FROM AbonosPeriodos")
                    .toString());
            EXPECT_EQ(e->GridPeriodos->item(0, 3)->text(), QStringLiteral("01/01/2024"));
            EXPECT_EQ(e->GridPeriodos->item(0, 4)->text(), QStringLiteral("31/01/2024"));
            e->BtnSalir->click();
        });
        f->BtnEdita->click();
        f->accept();
    });
    ComandoMenu(QStringLiteral("ActUsaAbonos"))();
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Se generado el período 01/2024 exitosamente.") });
    // With no period billed yet, the start proposed is the subscription's first date as stored,
    // the 31st, and not the first of the month.
    EXPECT_EQ(periodo.propuestos, QList<QDate> { QDate(2024, 1, 31) });
    ASSERT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 3);
    EXPECT_EQ(proximoNro(TipoCmp::FacturaA), antes + 3);
    const auto factura = [&](int empresa) {
        return entero(QStringLiteral("SELECT Id_Comprobante FROM Facturas WHERE Id_Empresa = %1")
                          .arg(empresa));
    };
    EXPECT_EQ(lineas(factura(44)), QStringLiteral("2:3:12"));
    EXPECT_EQ(lineas(factura(46)), QStringLiteral("1:2:80 2:1:40"));
    EXPECT_EQ(lineas(factura(47)), QStringLiteral("1:2:80 2:1:40"));
    // The lines add up to 2 x 80 + 40 = 200, which with 21 % tax makes 242. The date question was
    // left unanswered, so the invoice carries the first day of the period.
    EXPECT_EQ(
        fila(QStringLiteral("SELECT CONCAT_WS('|', DATE(Fecha), Concepto, Id_PtoVta, %1) FROM "
                            "Facturas WHERE Id_Comprobante = %2")
                 .arg(dec("Total"))
                 .arg(factura(46))),
        QStringLiteral("2024-01-01|Período 01/2024|1|242"));
    // Company 44 comes to 3 x 12 = 36, or 43.56 with tax, and 43.56 + 242 + 242 = 527.56. The ids
    // are listed in the order the companies were billed.
    EXPECT_EQ(periodos(id),
        QStringLiteral("01/2024|20|3|527.56|%1,%2,%3")
            .arg(factura(44))
            .arg(factura(46))
            .arg(factura(47)));
    EXPECT_EQ(fila(QStringLiteral("SELECT CONCAT_WS('|', Frecuencia, FDesde, FHasta, Usuario) FROM "
                                  "AbonosPeriodos WHERE Id_Abono = %1")
                       .arg(id)),
        QStringLiteral("Mensual|2024-01-01|2024-01-31|cajero"));
    periodosIgualesASusFacturas();
    ASSERT_EQ(informes.titulos, QStringList { QStringLiteral("Resultado de la operación") });
    EXPECT_EQ(informes.textos.front(),
        LineaInformeFacturacionAbono(QStringLiteral("Cuarenta y Cuatro SRL"), qint32(factura(44)))
            + LineaInformeFacturacionAbono(
                QStringLiteral("Cuarenta y Seis SA"), qint32(factura(46)))
            + LineaInformeFacturacionAbono(
                QStringLiteral("Cuarenta y Siete SA"), qint32(factura(47))));
    // The expected report above is built with the same function the billing may use, so this
    // literal fixes the real layout: the name, dots up to a fixed column, then the voucher.
    EXPECT_TRUE(informes.textos.front().startsWith(
        QStringLiteral("Cuarenta y Cuatro SRL.......................................FactA ")));
}

// An invoice and its entry in the period stand or fall together, so a failure undoes the third
// invoice and leaves the first two recorded. Billing stops there and does not go on to the next
// company.
TEST_F(AbonosTest, AFailureInTheThirdInvoiceKeepsTheTwoBeforeInThePeriodAndStops)
{
    const qint32 id = abono(QStringLiteral("Mantenimiento"), QStringLiteral("44,46,47,48"));
    // The third voucher's step in its unit is refused by the server.
    exec("CREATE TRIGGER FallaTercera BEFORE UPDATE ON AbonosPeriodos FOR EACH ROW "
         "IF NEW.CantCompsFact = 3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; "
         "END IF");
    // The number is part of the same unit: the refused invoice gives its number back, and the
    // counter advances by two and not by three.
    const qint64 antes = proximoNro(TipoCmp::FacturaA);
    PeriodoDelMes periodo;
    Informes informes;
    MsjGuion guion;
    // The returned value tells which tab lacks data, so a failure while billing still returns
    // Ninguna and is told by the message instead.
    EXPECT_EQ(FacturarPeriodoAbono(id), TSolapaFaltante::Ninguna);
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("Error al facturar Abono")))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(columna("SELECT Id_Empresa FROM Facturas ORDER BY Id_Comprobante"),
        (QStringList { "44", "46" }));
    EXPECT_EQ(proximoNro(TipoCmp::FacturaA), antes + 2);
    // State and count are joined and read as one number: 202 is state 20 followed by 2 invoices.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT CONCAT(Estado, CantCompsFact) FROM AbonosPeriodos WHERE "
                              "Id_Abono = %1")
                   .arg(id)),
        202);
    periodosIgualesASusFacturas();
    ASSERT_EQ(informes.textos.size(), 1);
    // An id of 0 gives the line of a company left without a voucher. It closes the report, since
    // company 48 was not reached.
    EXPECT_TRUE(informes.textos.front().endsWith(
        LineaInformeFacturacionAbono(QStringLiteral("Cuarenta y Siete SA"), 0)));
    EXPECT_FALSE(informes.textos.front().contains(QStringLiteral("Ocho")));
}

// Tells two kinds of cancelling apart. Refusing an invoice skips that company and goes on with the
// next, while cancelling in the progress window ends the billing.
TEST_F(AbonosTest, CancelledInvoicesAndAProgressCancelAreRecordedAsTheyEnded)
{
    const qint32 id = abono(QStringLiteral("Mantenimiento"), QStringLiteral("44,46,47"));
    PeriodoDelMes periodo;
    Informes informes;
    MsjGuion guion;
    {
        // The user cancels every invoice at its finishing question.
        platform::ScopedHook<bool(TEdicionComprobante &)> confirmar(
            ServiciosGrabacionFacturador().ConfirmarDatosComprobante,
            [](TEdicionComprobante &) { return false; });
        FacturarPeriodoAbono(id);
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 0);
    // The period is kept even though no invoice was made, with a count and total of 0. The bar at
    // the end shows an empty list and not a NULL.
    EXPECT_EQ(periodos(id), QStringLiteral("01/2024|20|0|0|"));
    ASSERT_EQ(informes.textos.size(), 1);
    EXPECT_EQ(informes.textos.front(),
        LineaInformeFacturacionAbono(QStringLiteral("Cuarenta y Cuatro SRL"), 0)
            + LineaInformeFacturacionAbono(QStringLiteral("Cuarenta y Seis SA"), 0)
            + LineaInformeFacturacionAbono(QStringLiteral("Cuarenta y Siete SA"), 0));

    // The progress window's cancel, pressed during the first invoice, stops after it.
    class Cancela : public TProgresoTrabajo
    {
    public:
        void Iniciar(const QString &, int, bool) override { }
        void Paso(int, const QString &texto) override { pasos << texto; }
        // Answers yes from the first time it is asked. Company 44 is still invoiced, so the
        // question is put after an invoice is finished and not before it starts.
        bool Cancelado() override { return true; }
        void Terminar() override { }
        QStringList pasos;
    } cancela;
    FacturarPeriodoAbono(id, &cancela);
    EXPECT_EQ(cancela.pasos, QStringList { QStringLiteral("Facturando Cuarenta y Cuatro SRL...") });
    EXPECT_EQ(columna("SELECT Id_Empresa FROM Facturas"), QStringList { "44" });
    // The second billing proposed the next month.
    EXPECT_EQ(periodo.propuestos, (QList<QDate> { QDate(2024, 1, 31), QDate(2024, 2, 29) }));
    periodosIgualesASusFacturas();
}

// Missing data is told in a fixed order, items before companies, and the value returned names the
// tab to fill in. The rest bills the same dates four times to see when the question about
// repeating them appears.
TEST_F(AbonosTest, BillingTheSameDatesAgainAsksFirstAndMissingDataIsTold)
{
    const qint32 vacio = NuevoAbono(QStringLiteral("Vacío"));
    Informes informes;
    {
        MsjGuion guion;
        EXPECT_EQ(FacturarPeriodoAbono(vacio), TSolapaFaltante::Items);
        TRAbono a;
        ASSERT_TRUE(CargarAbono(vacio, a));
        // With an item added the first check passes, and the one about companies is reached.
        ASSERT_TRUE(AgregarItemAbono(vacio, renglon(1, "1")));
        EXPECT_EQ(FacturarPeriodoAbono(vacio), TSolapaFaltante::Empresas);
        EXPECT_EQ(guion.textos(),
            (QStringList { QStringLiteral("No se han incorporado Servicios / Productos."),
                QStringLiteral("No se han incorporado Empresas para facturar.") }));
    }
    const qint32 id = abono(QStringLiteral("Mantenimiento"), QStringLiteral("44"));
    // Every billing proposes January: the same dates each time.
    platform::ScopedHook<bool(const QString &, QString &, TDateTime &, TDateTime &)> enero(
        DialogosAbonos().PedirPeriodo,
        [](const QString &, QString &periodo, TDateTime &desde, TDateTime &hasta) {
            // Replaces the usual month dialog, which would follow the proposal on to February and
            // so would not repeat the dates.
            periodo = QStringLiteral("01/2024");
            desde = CodificarFecha(2024, 1, 1);
            hasta = CodificarFecha(2024, 1, 31);
            return true;
        });
    platform::ScopedHook<bool(const QString &, TDateTime &)> fecha(
        DialogosAbonos().PedirFecha, [](const QString &, TDateTime &) { return false; });
    MsjGuion guion;
    FacturarPeriodoAbono(id);
    // Answering no leaves everything as it was: no new period and no new invoice.
    guion.responderNo();
    FacturarPeriodoAbono(id);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM AbonosPeriodos"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 1);
    guion.responderSi();
    FacturarPeriodoAbono(id);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM AbonosPeriodos"), 2);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 2);
    const QString pregunta = QStringLiteral(
        "El Abono ya tiene un período facturado con estas fechas. Desea facturarlo nuevamente?");
    // Three billings have run and the question was put in the second and third, the first having
    // no earlier period to compare with.
    EXPECT_EQ(guion.textos().count(pregunta), 2);
    // A removed period does not count.
    exec("UPDATE AbonosPeriodos SET Estado = 22");
    guion.limpiar();
    FacturarPeriodoAbono(id);
    EXPECT_FALSE(guion.textos().contains(pregunta));
    // The removed periods are still in the table and must still account for their invoices.
    periodosIgualesASusFacturas();
}

// Names of the environment variables through which the parent test hands each child its database,
// its subscription and the start file.
const char *const kVarBase = "CORVANTA_ABONOS_BASE";
const char *const kVarAbono = "CORVANTA_ABONOS_ABONO";
const char *const kVarLargada = "CORVANTA_ABONOS_LARGADA";
// Shared by parent and child: the child loops this many times and the parent works out the totals
// it expects from it.
constexpr int kPeriodosPorPuesto = 3;

// Run only as a child of the test below: a workstation billing its own subscription, period after
// period, once the start file appears; it prints "FIN" and how many periods were not complete.
TEST(AbonosPuesto, FacturaSusPeriodos)
{
    const QString base = qEnvironmentVariable(kVarBase);
    // In an ordinary run the variable is not set, and the test passes without doing anything.
    if (base.isEmpty())
        return;
    IniciarPuesto(base);
    // The child runs outside the fixture, so it builds here what AbonosTest::SetUp would have
    // prepared, and this must be ready before the wait below.
    platform::ScopedFallbacks<TServiciosGrabacionFacturador> pasos(ServiciosGrabacionFacturador());
    SinImpresion sinImpresion;
    FormulariosPtoVta formularios(30, 1);
    formularios.CopiarAConcepto();
    PeriodoDelMes periodo;
    Informes informes;
    const qint32 abono = qint32(qEnvironmentVariableIntValue(kVarAbono));
    // The preparation is done by now, so that once released the children spend their time billing
    // and really overlap.
    testsupport::EsperarLargada(kVarLargada);
    int fallas = 0;
    for (int i = 0; i < kPeriodosPorPuesto; ++i) {
        MsjGuion guion;
        FacturarPeriodoAbono(abono);
        // The reports pile up over the loop, so after period i there must be i + 1 of them. A
        // period also fails if a message speaks of an error or if the last report has a line
        // ending in NO, a company left without its invoice.
        if (guion.textos().join(u' ').contains(QStringLiteral("Error"))
            || informes.textos.size() != i + 1
            || informes.textos.last().contains(QStringLiteral("NO\n"))) {
            ++fallas;
            std::printf("FALLA %s\n", qPrintable(guion.textos().join(u' ')));
        }
    }
    std::printf("FIN %d\n", fallas);
    std::fflush(stdout);
}

// Eight workstations bill different subscriptions on one point of sale at once: every invoice
// number once, none skipped, each invoice in exactly one period.
TEST_F(AbonosTest, EightWorkstationsBillingAtOnceNeitherRepeatNorSkipNumbers)
{
    constexpr int kPuestos = 8;
    std::vector<qint32> abonos;
    // The subscriptions are created here, one after another, so the children compete in the
    // billing and not in the setup.
    for (int p = 0; p < kPuestos; ++p)
        abonos.push_back(abono(QStringLiteral("Abono %1").arg(p), QStringLiteral("44,46,47")));
    QList<QMap<QString, QString>> entornos;
    // The children share one database and differ in the subscription they bill.
    for (qint32 a : abonos)
        entornos << QMap<QString, QString> { { QString::fromLatin1(kVarBase), databaseName() },
            { QString::fromLatin1(kVarAbono), QString::number(a) } };
    testsupport::PuestosALaVez(
        QStringLiteral("AbonosPuesto.FacturaSusPeriodos"), kVarLargada, entornos);
    // If a child failed, the totals below would fail as a consequence and hide the first cause.
    if (HasFailure())
        return;
    // 8 workstations x 3 periods x 3 companies make 72 invoices.
    const int total = kPuestos * kPeriodosPorPuesto * 3;
    // The text expected is "72|1|72|1|72". As many distinct numbers as invoices means none
    // repeated, and running from 1 to 72 means none skipped. Adding 0 compares the numbers by
    // value, since as text "9" would come after "72".
    EXPECT_EQ(valor("SELECT CONCAT(COUNT(*), '|', COUNT(DISTINCT TipoComprobante), '|', "
                    "COUNT(DISTINCT NroComprobante + 0), '|', MIN(NroComprobante + 0), '|', "
                    "MAX(NroComprobante + 0)) FROM Facturas")
                  .toString(),
        QStringLiteral("%1|1|%1|1|%1").arg(total));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM AbonosPeriodos WHERE Estado = 20 AND CantCompsFact = 3"),
        kPuestos * kPeriodosPorPuesto);
    periodosIgualesASusFacturas();
}

// Adds a local mail server, a mail account pointing at it and a folder of its own for temporary
// files, so the mailing goes through a real SMTP conversation.
class MailAbonosTest : public AbonosTest
{
protected:
    void SetUp() override
    {
        AbonosTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        // The server has to be running before the account is inserted, because the row stores the
        // port it listens on.
        ASSERT_TRUE(m_smtp.iniciar());
        InicializarIni();
        // Gives the mail client the test server's authority file, which it needs to accept that
        // server's certificate.
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Correo"), QStringLiteral("CertificadosCA"), m_smtp.archivoCA()));
        // The password is stored encrypted, the form in which the account table holds it, while
        // the server sees it as typed.
        exec(QStringLiteral(
            "INSERT INTO CuentasMail (Id_CuentaMail, Id_Entidad, Id_Sucursal, TipoCuenta, "
            "CuentaMail, Organizacion, SMTP, SMTPPort, ConAutenticacion, Usr, PassW, AsuntoDef, "
            "PieMensajeDef, CuentaDefault, Estado) VALUES (1, 5, 1, 1, 'ventas@cinco.com.ar', "
            "'Cinco SA', '127.0.0.1', %1, TRUE, 'usuario', '%2', 'Factura @NROCOMPROBANTE', '', "
            "TRUE, 20)")
                 .arg(m_smtp.puerto())
                 .arg(EncriptarTexto(QStringLiteral("clave-secreta"))));
        exec("INSERT INTO CuentasMailComprobantes (Id_CuentaMailComps, Id_CuentaMail, "
             "EnviaFacturas, MensajeFacturas) VALUES (1, 1, TRUE, 'Su factura')");
    }
    void TearDown() override
    {
        // The server is stopped and the settings are closed before the base takes down what they
        // were built on.
        m_smtp.detener();
        FinalizarIni();
        AbonosTest::TearDown();
    }
    QTemporaryDir m_dir;
    TServidorSMTPPrueba m_smtp;
};

TEST_F(MailAbonosTest, APeriodIsMailedToARealServerEachVoucherToldOkOrNo)
{
    dialogos::Vigia vigia;
    SetFormsPath(1, QCoreApplication::applicationDirPath());
    // Two companies with an address and one without, so a single mailing gives both results.
    const qint32 id = abono(QStringLiteral("Mantenimiento"), QStringLiteral("44,46,47"));
    {
        // The billing has its own scope, so its report and messages are not mixed with those of
        // the mailing checked below.
        PeriodoDelMes periodo;
        Informes informes;
        MsjGuion guion;
        FacturarPeriodoAbono(id);
    }
    const qint64 per = entero("SELECT Id_AbonoPer FROM AbonosPeriodos");
    const QString lista = valor("SELECT IdCompIN FROM AbonosPeriodos").toString();
    const QStringList ids = lista.split(u',');
    ASSERT_EQ(ids.size(), 3);
    QString titulo;
    platform::ScopedHook<bool(const QString &, QString &)> elegir(
        DialogosAbonos().SeleccionarComprobantes, [&](const QString &t, QString &elegidos) {
            titulo = t;
            // The dialog must be offered the complete list of the period. Leaving it as it came
            // selects the three vouchers.
            EXPECT_EQ(elegidos, lista);
            return true; // all kept
        });
    Informes informes;
    MsjGuion guion;
    {
        // Temporary files are sent to a folder that belongs to the test, so it can be checked
        // afterwards that the mailing left none behind.
        testsupport::VariableEntorno tmp(
            "TMPDIR", m_dir.filePath(QStringLiteral("tmp")).toLocal8Bit());
        EnviarPeriodoAbonoPorMail(per);
    }
    EXPECT_EQ(titulo,
        QStringLiteral("Seleccione la Facturas del período 01/2024 que se enviaran por EMail"));
    EXPECT_EQ(Avisos(guion),
        QStringList { QStringLiteral("No ha establecido EMail para Cuarenta y Siete SA") });
    // 47 has no address: its voucher is not sent.
    ASSERT_EQ(m_smtp.recibidos(), 2);
    QStringList destinos;
    for (int n = 1; n <= 2; ++n) {
        const QJsonObject m = m_smtp.recibido(n);
        destinos << m.value("rcpt").toArray().first().toString();
        const QJsonArray adjuntos = m.value("adjuntos").toArray();
        ASSERT_EQ(adjuntos.size(), 1);
        EXPECT_TRUE(adjuntos.first().toObject().value("nombre").toString().endsWith(".pdf"));
    }
    // Sorted because the order in which the messages arrive is not part of what is being checked.
    destinos.sort();
    EXPECT_EQ(destinos, (QStringList { "c44@example.com", "c46@example.com" }));
    ASSERT_EQ(informes.titulos,
        QStringList { QStringLiteral("Resultado del envio de Comprobantes por EMail") });
    const QStringList renglones = informes.textos.front().split(u'\n', Qt::SkipEmptyParts);
    // The report has a line for each voucher chosen, including the one that could not be sent, so
    // it has three lines for two messages.
    ASSERT_EQ(renglones.size(), 3);
    EXPECT_TRUE(renglones[0].startsWith(QStringLiteral("C44 - Cuarenta y Cuatro SRL....")));
    EXPECT_TRUE(renglones[0].endsWith(QStringLiteral("OK")));
    EXPECT_TRUE(renglones[1].endsWith(QStringLiteral("OK")));
    EXPECT_TRUE(renglones[2].startsWith(QStringLiteral("C47 - ")));
    EXPECT_TRUE(renglones[2].endsWith(QStringLiteral("NO")));
    // The attached PDFs were made along the way, and none of them may remain once the mailing has
    // ended.
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("tmp"))).isEmpty());

    // A list that is not ours to read sends nothing.
    exec(QStringLiteral("UPDATE AbonosPeriodos SET IdCompIN = '1) OR (1=1' WHERE Id_AbonoPer = %1")
             .arg(per));
    informes.textos.clear();
    EnviarPeriodoAbonoPorMail(per);
    EXPECT_TRUE(informes.textos.isEmpty());
    // Still the two messages from before: the list was refused as a whole, with neither a message
    // sent nor a report shown.
    EXPECT_EQ(m_smtp.recibidos(), 2);
}

} // namespace
} // namespace pruebas
