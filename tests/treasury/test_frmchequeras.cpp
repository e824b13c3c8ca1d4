// The checkbook form and the calendar of issued cheques, and the treasury's screens reached from
// the menu, the company master and the voucher browser.

#include "companies/frmempresasabm.h"
#include "companies/frmempresascodigo.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/frmintdlg.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/treasury/cheques_prueba.h"
#include "treasury/pantalla/frmbancosabm.h"
#include "treasury/pantalla/frmchequeraabm.h"
#include "treasury/pantalla/frmchequesabm.h"
#include "treasury/pantalla/frmchequescalendarioemitidos.h"
#include "treasury/pantalla/frmchequesmuestra.h"
#include "vouchers/navegadorcomprobantes.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Exercises the checkbook form, the calendar of issued cheques and the entry points that open
// treasury screens. Some tests call the forms' methods directly on seeded rows and compare their
// queries as text; others click the buttons or run menu commands, whose modal dialogs are answered
// by handlers registered beforehand. A prompt that follows another needs its handler in place
// before the first is accepted. Message scripts are scoped so that a list of texts belongs to a
// known group of actions.
class FrmChequerasTest : public ChequesTesoreriaTest
{
protected:
    static QStringList filas(platform::Query *q, std::initializer_list<int> columnas)
    {
        QStringList r;
        for (int f = 0; f < q->recordCount(); ++f) {
            QStringList c;
            for (int i : columnas) {
                // Dates are put in ISO form and other values trimmed, so that a row can be
                // compared as one string with bars between its columns.
                const QVariant v = q->valueAt(f, i);
                c << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                     : v.toString().trimmed());
            }
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(FrmChequerasTest, NumerosDeUnaChequeraAnuladosYEliminada)
{
    // Bank 60 gets a book with cheques 1 to 4, and bank 61 the book number 2 with cheques 10 to
    // 12. Only the first one will have a cheque drawn from it.
    const qint64 usada = chequera(60, 1, 4);
    const qint64 vacia = chequera(61, 10, 12, 2);
    cheque(Cheque().NroInterno("901").NroCheque("2").IdChequera(qint32(usada)).IdBancoPropio(60));
    TFrmChequeraABM f;
    f.Abrir();
    ASSERT_EQ(f.MyQChequeras->recordCount(), 2);
    ASSERT_TRUE(f.MyQChequeras->locate(QStringLiteral("Id_Chequera"), usada));
    EXPECT_EQ(f.BtnConsultar->text(), QStringLiteral("Consultar cheques de BCO1 - 1"));
    // Both ends count: from 1 to 4 there are four cheques.
    EXPECT_EQ(TextoCampo(*f.MyQChequeras, "CantidadChq"), QStringLiteral("4"));
    f.Consultar();
    EXPECT_FALSE(f.GrpCheques->isHidden());
    // The list has a row for each number of the range, whether or not a cheque exists. Number 2
    // takes the state of its cheque and the others are available.
    EXPECT_EQ(filas(f.MyQNumeros, { 1, 7 }),
        (QStringList { "1|Disponible", "2|Activo", "3|Disponible", "4|Disponible" }));

    // A used number is not annulled; a free one becomes an annulled own cheque.
    ASSERT_TRUE(f.MyQNumeros->locate(QStringLiteral("NroCheque"), QStringLiteral("2")));
    {
        MsjGuion g;
        f.AnularNumero();
        EXPECT_TRUE(g.ultimo().texto.startsWith(QStringLiteral("El Cheque : 2, se encuentra")));
    }
    ASSERT_TRUE(f.MyQNumeros->locate(QStringLiteral("NroCheque"), QStringLiteral("3")));
    {
        MsjGuion g;
        // The answer must be queued before the call, which asks for confirmation while it runs.
        g.responderSi();
        f.AnularNumero();
        EXPECT_EQ(g.textos(), (QStringList { "Desea Anular el Cheque Nro : 3" }))
            << g.textos().join(u'|').toStdString();
    }
    EXPECT_EQ(filas(f.MyQNumeros, { 1, 7 }),
        (QStringList { "1|Disponible", "2|Activo", "3|Anulado", "4|Disponible" }));
    // Annulling number 3 creates its row in Cheques: state 3, outside the portfolio, received from
    // the book's own bank, with the person who did it.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Estado, EnCartera, Id_RecibidoDe, ConceptoIngreso, "
                    "ResponsableEgreso) FROM Cheques WHERE NroCheque = '3'")
                  .toString(),
        QStringLiteral("3|0|60|Analución Manual|cajero"));

    // With a live cheque the checkbook stays; an empty one goes after the question.
    {
        MsjGuion g;
        // A yes is ready although no question should come: the text list must hold the refusal
        // alone, so a question asked first would make the check fail.
        g.responderSi();
        f.Eliminar();
        EXPECT_EQ(g.textos(),
            (QStringList {
                "Imposible Eliminar la Chequera, ya han sido Generados y Entregados Cheques" }));
    }
    ASSERT_TRUE(f.MyQChequeras->locate(QStringLiteral("Id_Chequera"), vacia));
    {
        MsjGuion g;
        g.responderSi();
        f.Eliminar();
        EXPECT_EQ(g.textos(), (QStringList { "Seguro de Eliminar la Chequera Nro : 2?" }));
    }
    EXPECT_EQ(f.MyQChequeras->recordCount(), 1);
    // The book leaves the list, but its row stays in the table with state 22.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Chequeras WHERE Id_Chequera = %1").arg(vacia)),
        22);
}

TEST_F(FrmChequerasTest, CalendarioDeChequesEmitidos)
{
    const QDate hoy = QDate::currentDate();
    // Cheques 1 and 2 add up to 150 for the first bank today and 3 gives 7 for the second. Cheque
    // 4 falls three days later. Cheque 5 has no own bank and 6 is in state 22, and their large
    // amounts would stand out in a total if they were let in.
    cheque(Cheque()
               .NroInterno("1")
               .IdBancoPropio(60)
               .EnCartera(false)
               .FechaDeposito(hoy)
               .Importe("100")
               .IdRecibidoDe(60));
    cheque(Cheque()
               .NroInterno("2")
               .IdBancoPropio(60)
               .EnCartera(false)
               .FechaDeposito(hoy)
               .Importe("50")
               .IdRecibidoDe(60));
    cheque(Cheque()
               .NroInterno("3")
               .IdBancoPropio(61)
               .EnCartera(false)
               .FechaDeposito(hoy)
               .Importe("7")
               .IdRecibidoDe(61));
    cheque(Cheque()
               .NroInterno("4")
               .IdBancoPropio(60)
               .EnCartera(false)
               .FechaDeposito(hoy.addDays(3))
               .Importe("30")
               .IdRecibidoDe(60));
    cheque(Cheque().NroInterno("5").FechaDeposito(hoy).Importe("999")); // a customer's
    cheque(Cheque()
               .NroInterno("6")
               .IdBancoPropio(60)
               .Estado(22)
               .EnCartera(false)
               .FechaDeposito(hoy)
               .Importe("888")
               .IdRecibidoDe(60));
    // The cheques were created with the company's id, so its code is copied from the master to
    // make both columns point to the same bank.
    exec("UPDATE Cheques SET CodigoRecibidoDe = (SELECT Codigo FROM Empresas WHERE Id_Empresa = "
         "Cheques.Id_RecibidoDe)");
    TFrmChequesCalendarioEmitidos f;
    // Opened with no selection made, the calendar shows today, so the 30 of cheque 4 is not in the
    // totals.
    f.Abrir();
    EXPECT_EQ(
        filas(f.MyQTotales, { 1, 2 }), (QStringList { "BCO1|150.000000000", "BCO2|7.000000000" }));
    EXPECT_EQ(f.MyQDetalle->recordCount(), 2) << "the detail of the first total row";
    EXPECT_TRUE(f.BtnVerCheque->isEnabled());

    // A range: one row per day and bank; the horizons follow the first day of the selection.
    f.Seleccionar(QDateAFecha(hoy), QDateAFecha(hoy.addDays(5)));
    // Cheque 4, three days ahead, is inside the five-day range and gets a row of its own. Cheques
    // 1 and 2 share one, having the same day and bank.
    EXPECT_EQ(filas(f.MyQTotales, { 0, 1 }),
        (QStringList { hoy.toString(Qt::ISODate) + "|BCO1", hoy.toString(Qt::ISODate) + "|BCO2",
            hoy.addDays(3).toString(Qt::ISODate) + "|BCO1" }));
    f.Seleccionar(QDateAFecha(QDate(2026, 1, 1)), QDateAFecha(QDate(2026, 1, 1)));
    // From 1 January the first horizon is ten days on, 11 January, and the last is 120 days on, 1
    // May. Only the first eight characters, the date, are compared.
    EXPECT_EQ(f.EdHorizontes[0]->text().left(8), QStringLiteral("11/01/26"));
    EXPECT_EQ(f.EdHorizontes[5]->text().left(8), QStringLiteral("01/05/26"));
    f.IrAHorizonte(2);
    // The third horizon lies 30 days after the first day selected: 1 January plus 30 is 31
    // January. Going to it moves the end of the range.
    EXPECT_EQ(f.Hasta, QDateAFecha(QDate(2026, 1, 31)));
    EXPECT_EQ(f.MyQTotales->recordCount(), 0);

    // Pending: the last 30 days not reconciled, by bank.
    f.AlternarPendientes();
    EXPECT_EQ(f.BtnVerPendientes->text(), QStringLiteral("Ocultar &Pendientes"));
    // Today's cheques are included, but not the one due in three days: the first bank has 150 and
    // not 180.
    EXPECT_EQ(filas(f.MyQPendientes, { 0, 1 }),
        (QStringList { "BCO1|150.000000000", "BCO2|7.000000000" }));
    // Both detail grids show the same columns but the payee: its code above, its name here.
    const auto visibles = [](platform::Query *q) {
        // Hidden fields are skipped and the rest keep their order, so the comparison covers both
        // which columns show and their sequence.
        QStringList r;
        for (int i = 0; i < q->fieldCount(); ++i)
            if (q->field(i).isVisible())
                r << q->field(i).name();
        return r;
    };
    const QStringList comunes { "NroInterno", "FechaDeposito", "NroCheque", "FechaRecibido",
        "Importe" };
    EXPECT_EQ(visibles(f.MyQDetalle), comunes + QStringList { "CodigoEntregadoA" });
    EXPECT_EQ(visibles(f.MyQPendientesDetalle), comunes + QStringList { "EntregadoA" });
    EXPECT_GT(f.MyQPendientesDetalle->recordCount(), 0) << "the first bank's pending cheques";
    f.AlternarPendientes();
    EXPECT_EQ(f.BtnVerPendientes->text(), QStringLiteral("Ver &Pendientes"));
}

// Every screen of the menu items, the company master's buttons and the voucher browser.
// "&Nueva" and "&Editar" as a user answers them: the bank by its code, then the checkbook's
// number and its first and last cheque (a negative answer cancels that prompt).
class FrmChequerasAltaTest : public FrmChequerasTest
{
protected:
    static void respuestas(const char *banco, QList<qint64> enteros)
    {
        AlMostrarse<TFrmEmpresasCodigo>([banco, enteros](TFrmEmpresasCodigo *f) {
            // With a null bank the code already in the dialog is accepted as it stands.
            if (banco) {
                dialogos::Completar(f->JvEditCod, QLatin1String(banco));
                QTest::keyClick(f->JvEditCod, Qt::Key_Return);
            }
            // Queued before F2, because accepting the bank is what brings up the first number
            // prompt.
            numeros(enteros);
            QTest::keyClick(f, Qt::Key_F2);
        });
    }
    static void numeros(QList<qint64> valores)
    {
        // Ends the chain: once the values run out, no further prompt is expected.
        if (valores.isEmpty())
            return;
        AlMostrarse<TFrmIntDlg>([valores](TFrmIntDlg *d) {
            const qint64 v = valores.first();
            // Escape cancels the prompt and the remaining values are dropped, as no other prompt
            // should follow it.
            if (v < 0) {
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
            // The handler for the rest is registered before this prompt is accepted, since F2
            // leads to the next one. With 2, 100 and 120, three prompts are answered in turn, each
            // handler holding a shorter copy of the list.
            numeros(valores.mid(1));
            d->JvSpnEditCant->setValue(v);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    QString chequeras()
    {
        // The whole table in order of creation, so a check against it also shows that no other
        // book was added or changed.
        return columna("SELECT CONCAT_WS('|', NroChequera, CodigoBanco, NroChqDesde, NroChqHasta, "
                       "CantidadChq) FROM Chequeras ORDER BY Id_Chequera")
            .join(u';');
    }
};

TEST_F(FrmChequerasAltaTest, NuevaYEditarDesdeLaPantalla)
{
    chequera(60, 1, 4);
    TFrmChequeraABM f;
    f.Abrir();
    MsjGuion guion;
    // A range over 1,000 cheques is refused and stores nothing; a cancelled prompt neither.
    respuestas("BCO2", { 2, 100, 1200 });
    f.BtnNueva->click();
    EXPECT_EQ(guion.textos(), QStringList { "Una chequera no puede tener más de 1000 cheques." });
    // The book number is accepted and the prompt for the first cheque is cancelled.
    respuestas("BCO2", { 2, -1 });
    f.BtnNueva->click();
    EXPECT_EQ(chequeras(), QStringLiteral("1|BCO1|1|4|4"));

    respuestas("BCO2", { 2, 100, 120 });
    f.BtnNueva->click();
    // The count stored is 120 - 100 + 1 = 21.
    EXPECT_EQ(chequeras(), QStringLiteral("1|BCO1|1|4|4;2|BCO2|100|120|21"));
    ASSERT_EQ(f.MyQChequeras->recordCount(), 2);
    EXPECT_EQ(f.BtnConsultar->text(), QStringLiteral("Consultar cheques de BCO2 - 2"))
        << "the new checkbook is the current one";

    // The edit starts on the checkbook's own values and keeps its bank when accepted as shown.
    QList<qint64> vistos;
    // Nested by hand instead of using respuestas(), because the value that each prompt proposes
    // has to be read before it is accepted. Only the last one is changed, from 120 to 130.
    AlMostrarse<TFrmEmpresasCodigo>([&vistos](TFrmEmpresasCodigo *e) {
        EXPECT_EQ(e->JvEditCod->text().trimmed(), QStringLiteral("BCO2"));
        AlMostrarse<TFrmIntDlg>([&vistos](TFrmIntDlg *d) {
            vistos << d->JvSpnEditCant->value();
            AlMostrarse<TFrmIntDlg>([&vistos](TFrmIntDlg *d2) {
                vistos << d2->JvSpnEditCant->value();
                AlMostrarse<TFrmIntDlg>([&vistos](TFrmIntDlg *d3) {
                    vistos << d3->JvSpnEditCant->value();
                    d3->JvSpnEditCant->setValue(130);
                    QTest::keyClick(d3, Qt::Key_F2);
                });
                QTest::keyClick(d2, Qt::Key_F2);
            });
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::keyClick(e, Qt::Key_F2);
    });
    f.BtnEditar->click();
    EXPECT_EQ(vistos, (QList<qint64> { 2, 100, 120 }));
    // The same row is updated: the last cheque is 130 and the count is worked out again, 130 - 100
    // + 1 = 31.
    EXPECT_EQ(chequeras(), QStringLiteral("1|BCO1|1|4|4;2|BCO2|100|130|31"));
    EXPECT_EQ(f.MyQChequeras->recordCount(), 2);
}

TEST_F(FrmChequerasTest, CadaEntradaAbreSuPantalla)
{
    const qint64 id = cheque(Cheque().NroInterno("8").NroCheque("A").IdRecibidoDe(40));
    // Pairs a menu action with the class name of the form it must open.
    struct Caso
    {
        const char *accion;
        const char *clase;
    };
    const Caso casos[] = {
        { "ActBancosEntidades", "TFrmBancosABM" },
        { "ActChqDatos", "TFrmChequesABM" },
        { "ActChqChequerasDatos", "TFrmChequeraABM" },
        { "ActChqEnCartera", "TFrmChequesMuestra" },
        { "ActBancosChqEmitidos", "TFrmChequesCalendarioEmitidos" },
    };
    for (const Caso &c : casos) {
        QString abierta;
        // The condition takes any dialog, so a wrong screen is also caught and its class reported.
        // Rejecting it lets the command, which is blocked on the form, return.
        dialogos::AlMostrarseSi<QDialog>([](QDialog *) { return true; },
            [&](QDialog *d) {
                abierta = QLatin1String(d->metaObject()->className());
                d->reject();
            });
        const TComandoMenu comando = ComandoMenu(QLatin1String(c.accion));
        // An action with no command gives an empty one; calling it would throw instead of naming
        // the action that is missing.
        ASSERT_TRUE(comando) << c.accion;
        comando();
        // If nothing opened, the name is still empty and the comparison fails for that action.
        EXPECT_EQ(abierta, QLatin1String(c.clase)) << c.accion;
    }

    // The voucher browser's and the company master's cheque buttons.
    const auto abre = [&](const char *clase, const std::function<void()> &accion) {
        QString abierta;
        dialogos::AlMostrarseSi<QDialog>([](QDialog *) { return true; },
            [&](QDialog *d) {
                abierta = QLatin1String(d->metaObject()->className());
                d->reject();
            });
        accion();
        EXPECT_EQ(abierta, QLatin1String(clase));
    };
    abre("TFrmChequesABM", [&] { ServiciosNavegadorComprobantes().MostrarCheque(id); });
    // Id, code and name of company 40, the one from which the cheque above was received, are
    // filled in by hand rather than read from the master.
    TREmpresa e;
    e.IdEmpresa = 40;
    e.Codigo = QStringLiteral("C40");
    e.Nombre = QStringLiteral("Cuarenta SA");
    abre("TFrmChequesMuestra", [&] { ServiciosExternosEmpresas().MostrarChequesEmpresa(e, 0); });
}

} // namespace
} // namespace pruebas
