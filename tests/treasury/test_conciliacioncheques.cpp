// The bank reconciliation of own cheques from its menu command: the windows of payment dates,
// the cheques left out (received from a customer, another entity's, annulled, reconciled), the
// sorting, a tick without a date, and what acceptance stores.

#include "companies/frmempresascodigo.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/treasury/cheques_prueba.h"
#include "treasury/pantalla/frmchequesconciliacion.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Runs the reconciliation as a user would: cheques are inserted directly into the table, answers
// for the dialogs are queued, and only then does the menu command open the bank prompt and the
// grid. The grid is checked from inside the queued handler, while the form is open; the stored
// rows are read back once the command has returned. Handlers must therefore be registered before
// the command that shows their dialog. Dates in the grid tests count back from the current day,
// because the form's windows do too.
class ConciliacionChequesTest : public ChequesTesoreriaTest
{
protected:
    static QDate hace(int dias) { return QDate::currentDate().addDays(-dias); }

    // A cheque drawn on BCO1 received from `recibidoDe` (the bank itself: an own cheque).
    qint64 propio(const char *nro, QDate deposito, const char *importe,
        const char *recibidoDe = "BCO1", int entidad = 5, int estado = 20,
        const char *conciliado = nullptr)
    {
        // The second arg() call fills two markers in one pass, so "11" gives NroInterno 11 and
        // NroCheque 911. The deposit date also serves as the reception date. A null `conciliado`
        // becomes an unquoted NULL, which is what marks the cheque as still to be reconciled.
        exec(QStringLiteral(
            "INSERT INTO Cheques (Id_Entidad, Id_Sucursal, NroInterno, NroCheque, CodigoBanco, "
            "Banco, CodigoRecibidoDe, Id_RecibidoDe, EntregadoA, FechaDeposito, FechaRecibido, "
            "Importe, EnCartera, FechaConciliacion, Estado) VALUES (%1, 1, '%2', '9%2', 'BCO1', "
            "'Banco Uno', '%3', 60, 'Proveedor SA', '%4', '%4', %5, 0, %6, %7)")
                 .arg(entidad)
                 .arg(QLatin1String(nro), QLatin1String(recibidoDe))
                 .arg(deposito.toString(Qt::ISODate), QLatin1String(importe))
                 .arg(conciliado ? QStringLiteral("'%1'").arg(QLatin1String(conciliado))
                                 : QStringLiteral("NULL"))
                 .arg(estado));
        // The insert leaves Id_Cheque to the database, so the highest id is taken as that of the
        // row just added.
        return entero("SELECT MAX(Id_Cheque) FROM Cheques");
    }
    static QStringList numeros(const QTableWidget *g)
    {
        // Numbers are read from top to bottom, so comparing the list checks the filter and the
        // sorting at once.
        QStringList r;
        for (int f = 0; f < g->rowCount(); ++f)
            r << g->item(f, TFrmChequesConciliacion::ColNroInterno)->text();
        return r;
    }
    static int fila(const QTableWidget *g, const char *nro)
    {
        // Rows move with the sorting, hence the search by number at the moment of use. A missing
        // number gives -1, for which item() has no cell, so callers must ask for a cheque that is
        // listed.
        for (int f = 0; f < g->rowCount(); ++f)
            if (g->item(f, TFrmChequesConciliacion::ColNroInterno)->text() == QLatin1String(nro))
                return f;
        return -1;
    }
    static void banco(const char *codigo)
    {
        // Only queues the answer: the lambda runs later and keeps the bare pointer, so `codigo`
        // must outlive this call, as a literal does. Return enters the code and F2 accepts the
        // dialog.
        AlMostrarse<TFrmEmpresasCodigo>([codigo](TFrmEmpresasCodigo *c) {
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Código Banco"));
            dialogos::Completar(c->JvEditCod, QLatin1String(codigo));
            QTest::keyClick(c->JvEditCod, Qt::Key_Return);
            QTest::keyClick(c, Qt::Key_F2);
        });
    }
};

TEST_F(ConciliacionChequesTest, WindowsSortingAndWhatAcceptanceStores)
{
    // Cheques 11, 12 and 18 belong to the default window and 13 falls one day outside it. Cheques
    // 14 to 17 have a date inside it and differ in a single condition each, so a wrong filter
    // shows up as one extra number.
    const qint64 hoy = propio("11", hace(0), "300");
    const qint64 limite = propio("12", hace(30), "100");
    propio("13", hace(31), "200");
    propio("14", hace(1), "50", "C40"); // a customer's cheque drawn on the same bank
    propio("15", hace(1), "50", "BCO1", 6); // another entity's
    propio("16", hace(1), "50", "BCO1", 5, 3); // annulled
    propio("17", hace(1), "50", "BCO1", 5, 20, "2026-01-02"); // reconciled already
    const qint64 otro = propio("18", hace(2), "75");

    MsjGuion guion;
    banco("BCO1");
    AlMostrarse<TFrmChequesConciliacion>([&](TFrmChequesConciliacion *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Conciliación Cheques Banco Uno (BCO1)"));
        QTableWidget *g = f->Grilla;
        // The last 30 days, the boundary included, by payment date.
        EXPECT_EQ(numeros(g), QStringList({ "12", "18", "11" }));
        f->RBtnHoy->setChecked(true);
        EXPECT_EQ(numeros(g), QStringList({ "11" }));
        f->RBtnDesdeFecha->setChecked(true);
        f->DtPckDesde->setDate(hace(40));
        // setDate() does not emit editingFinished, which a user causes by leaving the field, so
        // the test emits it. Forty days back also brings in 13, dated 31 days ago.
        emit f->DtPckDesde->editingFinished();
        EXPECT_EQ(numeros(g), QStringList({ "13", "12", "18", "11" }));
        f->RBtnUltimos30->setChecked(true);
        EXPECT_EQ(numeros(g), QStringList({ "12", "18", "11" }));

        // One direction for every column: ascending first, then it alternates.
        QHeaderView *cabecera = g->horizontalHeader();
        const int importe = TFrmChequesConciliacion::ColImporte;
        // The amounts are 75 for 18, 100 for 12 and 300 for 11. The expected order needs a numeric
        // comparison: as text, 100 and 300 would come before 75.
        cabecera->sectionClicked(importe);
        EXPECT_EQ(numeros(g), QStringList({ "18", "12", "11" }));
        cabecera->sectionClicked(importe);
        EXPECT_EQ(numeros(g), QStringList({ "11", "12", "18" }));

        // A date for 11 through the cell's editor; 12 only ticked.
        QTableWidgetItem *celda
            = g->item(fila(g, "11"), TFrmChequesConciliacion::ColFechaConciliacion);
        g->setCurrentItem(celda);
        g->editItem(celda);
        auto *editor = g->findChild<QDateEdit *>(QStringLiteral("DtEdtConciliacion"));
        ASSERT_NE(editor, nullptr);
        editor->setDate(QDate(2026, 12, 1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits through a queued call
        EXPECT_EQ(celda->text(), QStringLiteral("01/12/2026"));
        QTableWidgetItem *tilde = g->item(fila(g, "12"), TFrmChequesConciliacion::ColConciliado);
        // Ticked with no date: the cell says Si, yet acceptance leaves both stored columns of 12
        // null, as checked at the end.
        tilde->setCheckState(Qt::Checked);
        EXPECT_EQ(tilde->text(), QStringLiteral("Si"));
        // Pending edits: the list can no longer be rebuilt.
        EXPECT_FALSE(f->GrpNoConciliados->isEnabled());
        EXPECT_FALSE(f->EdtBuscar->isEnabled());
        // 18 too, while another workstation reconciles it meanwhile.
        QTableWidgetItem *c18
            = g->item(fila(g, "18"), TFrmChequesConciliacion::ColFechaConciliacion);
        g->editItem(c18);
        // Looked up again because the earlier pointer belongs to the editor opened for cheque 11.
        editor = g->findChild<QDateEdit *>(QStringLiteral("DtEdtConciliacion"));
        ASSERT_NE(editor, nullptr);
        editor->setDate(QDate(2026, 12, 2));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits through a queued call
        // The row changes after the date was typed and before F2, so acceptance meets a cheque
        // that is no longer pending.
        exec(QStringLiteral("UPDATE Cheques SET FechaConciliacion = '2026-11-30', "
                            "ResponsableConciliacion = 'otro' WHERE Id_Cheque = %1")
                 .arg(otro));
        QTest::keyClick(f, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActBancosConciliacion"))();
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
    // CONCAT_WS skips nulls, so IFNULL puts a dash in their place and keeps date and person in
    // fixed positions.
    auto conciliacion = [this](qint64 id) {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', IFNULL(FechaConciliacion, '-'), "
                                      "IFNULL(ResponsableConciliacion, '-')) FROM Cheques WHERE "
                                      "Id_Cheque = %1")
                           .arg(id))
            .join(u';');
    };
    EXPECT_EQ(conciliacion(hoy), QStringLiteral("2026-12-01|cajero"));
    EXPECT_EQ(conciliacion(limite), QStringLiteral("-|-"));
    // The other workstation's date and person survive the 2026-12-02 typed here, and the form
    // reports nothing about it.
    EXPECT_EQ(conciliacion(otro), QStringLiteral("2026-11-30|otro"));
}

TEST_F(ConciliacionChequesTest, NoBankChosenShowsNothing)
{
    // Escape leaves the bank unchosen. No handler is queued for the grid form, since the call
    // should return 0 without reaching it.
    AlMostrarse<TFrmEmpresasCodigo>(
        [](TFrmEmpresasCodigo *c) { QTest::keyClick(c, Qt::Key_Escape); });
    EXPECT_EQ(MostrarChequesConciliacion(), 0);
}

} // namespace
} // namespace pruebas
