// The expedition board from its menu item, the state screen of a voucher (its tasks, confirming,
// collecting at the warehouse, undoing a step) and the history from the voucher browser.

#include "foundation/dtmodfiltro.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/expedicion/dialogosexpedicion.h"
#include "operations/expedicion/estadoexpedicion.h"
#include "operations/expedicion/frmexpedicioncomprobante.h"
#include "operations/expedicion/frmexpedicionestado.h"
#include "operations/expedicion/frmexpedicionppal.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/operations/expedicion_prueba.h"
#include "tests/support/relojprueba.h"
#include "vouchers/anulacion.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Fails with the button's object name when the button is hidden. The fatal assertion leaves only
// this helper, so the calling test goes on without the click having been made.
void clic(QPushButton *b)
{
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Adds to the base fixture a second customer and a carrier, plus helpers that read a voucher's
// expedition from the database or push it forward without any screen. The tests can thus start
// from a chosen state and compare what a screen shows with the stored rows.
class TableroExpedicionTest : public ExpedicionTest
{
protected:
    void sembrar() override
    {
        // The base data goes in first; the rows below are added to it.
        ExpedicionTest::sembrar();
        // Company 41 has class C and company 70 class R. The collection test relies on that
        // difference: 41 is refused as another customer, 70 is accepted.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Estado) VALUES (41, 5, 1, 'C41', 'Otro Cliente', 'C', 20), "
             "(70, 5, 1, 'R70', 'Expreso Sur', 'R', 20)");
    }
    // Turns a voucher id into the id of its expedition row, which is the key the history rows and
    // the state routines use.
    qint64 expedicion(qint32 idComp)
    {
        return entero(QStringLiteral("SELECT Id_ExpComp FROM ExpedicionComprobantes WHERE "
                                     "Id_Comprobante = %1")
                          .arg(idComp));
    }
    // The state of the latest pending history row; the row's current-state column, which the
    // board lists by, must agree with it after every change.
    qint64 estadoActual(qint64 idExp)
    {
        const qint64 estado
            = entero(QStringLiteral("SELECT GetUltEstadoExpedicionCompPendiente(%1)").arg(idExp));
        // The check sits inside the helper, so any test that asks for the state also verifies that
        // the column and the history agree.
        EXPECT_EQ(entero(QStringLiteral("SELECT Id_EstadoExpActual FROM ExpedicionComprobantes "
                                        "WHERE Id_ExpComp = %1")
                             .arg(idExp)),
            estado);
        return estado;
    }
    // "state:rowstate" of every history row, oldest first.
    QStringList historial(qint64 idExp)
    {
        // Row ids grow as states are opened, so ordering by them gives the sequence of steps even
        // when two share the same second.
        return columna(QStringLiteral("SELECT CONCAT(Id_EstadoExp, ':', Estado) FROM "
                                      "ExpedicionComprobantesEstadosExp WHERE Id_ExpComp = %1 "
                                      "ORDER BY Id_ExpCompEstados")
                           .arg(idExp));
    }
    // The voucher moved straight into the state by the data routines (state 10 needs nothing).
    void llevarA(qint64 idExp, quint8 estado)
    {
        // Reads the state again after every step instead of adding to it, because the states are
        // not consecutive: 10, 20, 30 and finally 50. The target must lie ahead of the current
        // state; past the last one the confirmation fails and the assertion ends the helper.
        for (quint8 e = quint8(estadoActual(idExp)); e != estado; e = quint8(estadoActual(idExp))) {
            TRExpCompEstado fila;
            ASSERT_TRUE(CargarExpCompEstado(idExp, e, fila));
            // Marks as done the tasks that would hold the voucher back. This is written straight
            // to the row, without going through the state screen.
            exec(QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp SET ChkBultos = 1, "
                                "ChkImagenes = 1, ChkEtiqueta = 1, ChkGuiaTransporte = 1 WHERE "
                                "Id_ExpCompEstados = %1")
                     .arg(fila.IdExpCompEstados));
            // The first load was needed for the row's id; this second one brings the marks just
            // written into fila, which is what the confirmation receives.
            ASSERT_TRUE(CargarExpCompEstado(idExp, e, fila));
            ASSERT_TRUE(ConfirmarEstadoExpedicion(fila));
        }
    }
};

// Works on plain records with no database: one says which tasks a state asks for, the other which
// are done, and the function returns the message of the first one missing.
TEST(TareasExpedicion, TheCheckStopsAtTheFirstMissingTaskInTheWarehousesOrder)
{
    TREstadoExpedicion todo;
    // Goes through pointers to members to switch on all ten requirements, so that every step of
    // the table below has something to ask for.
    for (bool TREstadoExpedicion::*m :
        { &TREstadoExpedicion::UsaBultos, &TREstadoExpedicion::ChkFilm,
            &TREstadoExpedicion::ChkPeso, &TREstadoExpedicion::UsaGuiaTransporte,
            &TREstadoExpedicion::UsaImagenes, &TREstadoExpedicion::UsaScanDocumento,
            &TREstadoExpedicion::UsaEtiqueta, &TREstadoExpedicion::UsaZunchos,
            &TREstadoExpedicion::ChkEmpleado, &TREstadoExpedicion::ChkResponsable })
        todo.*m = true;
    // Pairs the message expected while a task is missing with the flag that marks the task as
    // done.
    struct Paso
    {
        const char *mensaje;
        bool TRExpCompEstado::*tarea;
    };
    // The order of this table is the order under test. Swapping two entries makes the loop fail,
    // because each message is expected while all the tasks after it are still missing.
    const Paso pasos[] = {
        { "Falta indicar la cantidad de bultos del envio.", &TRExpCompEstado::ChkBultos },
        { "Verfique la coloación del Film.", &TRExpCompEstado::ChkFilm },
        { "Indique el Peso Total del Envio.", &TRExpCompEstado::ChkPeso },
        { "Falta emitir la guia de transporte.", &TRExpCompEstado::ChkGuiaTransporte },
        { "Falta incorporar la/s Imagenes del envio.", &TRExpCompEstado::ChkImagenes },
        { "Falta incorporar la/s Imagenes del Remito  del transportista.",
            &TRExpCompEstado::ChkScanDocumentoExpreso },
        { "Verifique la emision y colocación de etiquetas.", &TRExpCompEstado::ChkEtiqueta },
        { "Verifique la colocación de Zunchos en el envio.", &TRExpCompEstado::ChkZunchos },
        { "Estado sin Empleado asignado.", &TRExpCompEstado::ChkEmpleado },
        { "Estado no confirmado por un Responsable.", &TRExpCompEstado::ChkResponsable },
    };
    // Each task done in turn uncovers the next one; the carrier's document only when collecting.
    TRExpCompEstado hecho;
    for (const Paso &p : pasos) {
        EXPECT_EQ(TareaFaltanteExpedicion(todo, hecho, true), QString::fromUtf8(p.mensaje));
        // At this step the same records give two answers: when collecting, the carrier's document
        // is missing; otherwise it is passed over and the label, the next task, is reported.
        if (p.tarea == &TRExpCompEstado::ChkScanDocumentoExpreso) {
            EXPECT_EQ(TareaFaltanteExpedicion(todo, hecho, false),
                QStringLiteral("Verifique la emision y colocación de etiquetas."));
        }
        // Marks the task only after its message was checked, so the next turn finds the following
        // one. With the packages done, for example, the film is reported.
        hecho.*p.tarea = true;
    }
    EXPECT_EQ(TareaFaltanteExpedicion(todo, hecho, true), QString());
    // A state that lets the customer collect asks for the document signed by the customer.
    TREstadoExpedicion retiro;
    // This requirement was left out of the full set above, so it is tried alone: it counts when
    // collecting and is ignored when merely confirming.
    retiro.PermiteRetirarPorCliente = true;
    EXPECT_EQ(TareaFaltanteExpedicion(retiro, TRExpCompEstado(), true),
        QStringLiteral("Falta incorporar la/s Imagenes del Remito Firmado por el Cliente"));
    EXPECT_EQ(TareaFaltanteExpedicion(retiro, TRExpCompEstado(), false), QString());
    // A state that asks nothing lets everything through.
    EXPECT_EQ(TareaFaltanteExpedicion(TREstadoExpedicion(), TRExpCompEstado(), true), QString());
}

// One voucher goes from state 10 to 20 and back through the screens, while a second stays in 10 to
// show that each list holds just its own state. The stored history is compared once the board is
// closed.
TEST_F(TableroExpedicionTest, TheBoardListsTheStateAndTheStateScreenMovesTheVoucherOnAndBack)
{
    const qint32 id = facturaRegistrada();
    const qint64 exp = expedicion(id);
    const qint32 otra = facturaRegistrada();
    // The state began two hours ago; the board's clock shows it and ticks on.
    exec(QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp SET FechaHoraAlta = "
                        "NOW() - INTERVAL 2 HOUR WHERE Id_ExpComp = %1")
             .arg(exp));
    // Replaces the running clock, so the test can move the time on without waiting.
    TRelojPrueba reloj;
    MsjGuion guion;
    guion.responderSi();
    bool visto = false;
    AlMostrarse<TFrmExpedicionPpal>([&](TFrmExpedicionPpal *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Expedición"));
        EXPECT_EQ(f->EstadoListado(), 10);
        EXPECT_EQ(f->CboEstado->currentText(), QStringLiteral("Pendiente de preparación"));
        EXPECT_EQ(f->EdtFiltroEmpresa->text(), QStringLiteral("Todas las Empresas"));
        ASSERT_EQ(f->MyQExpedicion->recordCount(), 2);
        EXPECT_TRUE(f->BtnAunar->isVisible());
        // The detail boxes follow the current row, so the cursor is placed on the voucher whose
        // state was set back two hours before they are read.
        ASSERT_TRUE(f->MyQExpedicion->locate(QStringLiteral("Id_ExpComp"), exp));
        EXPECT_EQ(TextoCampo(*f->MyQExpedicion, "CodEmpresa"), QStringLiteral("C40"));
        EXPECT_TRUE(TextoCampo(*f->MyQExpedicion, "CompStr").contains(QStringLiteral("0001-")));
        EXPECT_EQ(f->EdtEmpresa->text(), QStringLiteral("C40 - Cuarenta SA"));
        // Only hours and minutes are compared, since some seconds may pass between the update and
        // the reading.
        EXPECT_TRUE(f->EdtTiempoEnEstado->text().startsWith(QStringLiteral("02:00:")))
            << f->EdtTiempoEnEstado->text().toStdString();
        // 3600 * 1000 milliseconds are one hour, so the shown time goes from 02:00 to 03:00 with
        // no new query.
        reloj.Avanzar(3600 * 1000);
        EXPECT_TRUE(f->EdtTiempoEnEstado->text().startsWith(QStringLiteral("03:00:")))
            << f->EdtTiempoEnEstado->text().toStdString();

        // The first state asks nothing: its screen confirms at once.
        AlMostrarse<TFrmExpedicionEstado>([](TFrmExpedicionEstado *e) {
            EXPECT_EQ(e->BtnConfirmar->text(),
                QStringLiteral("Confirrmar Estado : PENDIENTE DE PREPARACIÓN"));
            // State 10 neither lets the customer collect nor asks for packages, so these controls
            // stay hidden.
            EXPECT_FALSE(e->BtnRetira->isVisible());
            EXPECT_FALSE(e->GrpBultos->isVisible());
            clic(e->BtnConfirmar);
        });
        // F4 opens the state screen for the current row; its handler had to be registered before
        // this key press.
        QTest::keyClick(f, Qt::Key_F4);
        // The board has refreshed itself after the confirmation: the moved voucher is gone from
        // the list of state 10.
        EXPECT_EQ(f->MyQExpedicion->recordCount(), 1); // the other one stays
        EXPECT_EQ(f->IdExpCompActual(), expedicion(otra));

        // It stands in the next state's list, alone.
        f->CboEstado->setCurrentIndex(f->CboEstado->findData(20));
        EXPECT_TRUE(f->BtnConsultar->isEnabled());
        // Choosing another state only prepares the button, which names the state it would list;
        // the rows change when it is clicked.
        EXPECT_EQ(f->BtnConsultar->text(), QStringLiteral("Consultar Estado En preparación"));
        clic(f->BtnConsultar);
        ASSERT_EQ(f->MyQExpedicion->recordCount(), 1);
        EXPECT_EQ(f->IdExpCompActual(), exp);
        EXPECT_FALSE(f->BtnAunar->isVisible()); // only in the first state

        // "&Elimina" undoes the step: back in the first state's list.
        clic(f->BtnElimina);
        // The undone voucher was the only one in state 20, so the list is empty after the refresh.
        EXPECT_EQ(f->MyQExpedicion->recordCount(), 0);
        EXPECT_FALSE(f->BtnAunar->isVisible()); // nothing listed
        f->CboEstado->setCurrentIndex(f->CboEstado->findData(10));
        clic(f->BtnConsultar);
        EXPECT_EQ(f->MyQExpedicion->recordCount(), 2);
        clic(f->BtnCancelar);
    });
    const TComandoMenu comando = ComandoMenu(QStringLiteral("ActUsaExpedicion"));
    ASSERT_TRUE(comando);
    comando();
    EXPECT_TRUE(visto);
    // One question in the whole run: undoing a step asks first, while confirming a state without
    // tasks does not.
    EXPECT_EQ(guion.textos(), QStringList { "Seguro de eliminar el Estado de Expedicion ?" });
    // Undoing keeps the row of state 20, marked 22, and returns the row of state 10 to 5, pending,
    // instead of adding a new one.
    EXPECT_EQ(historial(exp), (QStringList { "10:5", "20:22" }));
    EXPECT_EQ(estadoActual(exp), 10);
    // Undoing the first state leaves the voucher in no list.
    ASSERT_TRUE(EliminarEstadoExpedicion(exp, 10));
    // With no pending history row left, the state is 0, and the current-state column must agree
    // with that as well.
    EXPECT_EQ(estadoActual(exp), 0);
}

TEST_F(TableroExpedicionTest, TheBoardFiltersByCarrierAndCustomerWithBoundValues)
{
    const qint32 a = facturaRegistrada();
    const qint32 b = facturaRegistrada();
    const qint32 c = facturaRegistrada();
    // The doubled quote is SQL's way of writing one apostrophe. The name is chosen so that a
    // filter that pasted it into the statement would break the query.
    exec(QStringLiteral("UPDATE ExpedicionComprobantes SET Expreso = 'Expreso O''Higgins' WHERE "
                        "Id_Comprobante = %1")
             .arg(a));
    exec(QStringLiteral("UPDATE ExpedicionComprobantes SET Expreso = 'Sur', Id_Empresa = 41 "
                        "WHERE Id_Comprobante = %1")
             .arg(b));
    // A row annulled, or of another entity, lends no carrier.
    exec(QStringLiteral("UPDATE ExpedicionComprobantes SET Expreso = 'Anulado', Estado = 3 "
                        "WHERE Id_Comprobante = %1")
             .arg(c));
    // Live in state 5 but of entity 99, so only the entity condition can keep its carrier out of
    // the chooser.
    exec("INSERT INTO ExpedicionComprobantes (Id_Entidad, Id_Sucursal, Id_Comprobante, "
         "Expreso, Estado) VALUES (99, 1, 999, 'Ajeno', 5)");
    MsjGuion guion;
    AlMostrarse<TFrmExpedicionPpal>([&](TFrmExpedicionPpal *f) {
        QStringList expresos;
        for (int i = 0; i < f->CboExpreso->count(); ++i)
            expresos << f->CboExpreso->itemText(i);
        EXPECT_EQ(expresos, (QStringList { "Todos", "Expreso O'Higgins", "Sur" }));
        // c is annulled and so missing from the list, which leaves a and b.
        EXPECT_EQ(f->MyQExpedicion->recordCount(), 2);
        // Index 1 is the carrier with the apostrophe, as the list compared above shows.
        f->CboExpreso->setCurrentIndex(1);
        clic(f->BtnConsultar);
        ASSERT_EQ(f->MyQExpedicion->recordCount(), 1);
        EXPECT_EQ(f->IdComprobanteActual(), a);
        // The customer chooser narrows it again; its clear button brings every customer back.
        f->CboExpreso->setCurrentIndex(0);
        // Stands in for the company chooser and picks company 41. The hook must be in place before
        // BtnBuscarEmpresa is clicked, since that click calls it.
        platform::ScopedHook<bool(const QString &, const SetOfClasesEmpresas &, TREmpresa &)>
            cliente(DialogosExpedicion().ElegirEmpresa,
                [](const QString &titulo, const SetOfClasesEmpresas &, TREmpresa &e) {
                    EXPECT_EQ(titulo, QStringLiteral("Seleccione Cliente"));
                    return CargarEmpresa(EmpOrdXId, 41, e);
                });
        clic(f->BtnBuscarEmpresa);
        EXPECT_EQ(f->EdtFiltroEmpresa->text(), QStringLiteral("C41 - Otro Cliente"));
        // This is still the row of a from the carrier query, although both filters have changed by
        // now. The next query replaces it with b.
        EXPECT_EQ(f->MyQExpedicion->recordCount(), 1); // nothing re-runs by itself
        clic(f->BtnConsultar);
        ASSERT_EQ(f->MyQExpedicion->recordCount(), 1);
        EXPECT_EQ(f->IdComprobanteActual(), b);
        // Clearing changes just the filter, so the query has to be run again before both rows
        // return.
        clic(f->BtnLimpiarEmpresa);
        clic(f->BtnConsultar);
        EXPECT_EQ(f->MyQExpedicion->recordCount(), 2);
        clic(f->BtnCancelar);
    });
    MostrarExpedicion();
}

TEST_F(TableroExpedicionTest, TheListFollowsTheRegistrationTimeAndEachRowShowsItsOwnDetail)
{
    const qint32 a = facturaRegistrada();
    const qint32 b = facturaRegistrada();
    const qint32 c = facturaRegistrada();
    const qint32 d = facturaRegistrada();
    // Registered out of id order, two at the same second; b belongs to the other customer.
    const struct
    {
        qint32 comp;
        const char *alta;
    } altas[] = { { a, "2026-03-02 10:00:00" }, { b, "2026-03-01 09:00:00" },
        { c, "2026-03-02 10:00:00" }, { d, "2026-03-01 08:00:00" } };
    for (const auto &x : altas)
        exec(QStringLiteral("UPDATE ExpedicionComprobantes SET FechaHoraAlta = '%1' WHERE "
                            "Id_Comprobante = %2")
                 .arg(QLatin1String(x.alta))
                 .arg(x.comp));
    exec(QStringLiteral("UPDATE ExpedicionComprobantes SET Id_Empresa = 41 WHERE Id_Comprobante "
                        "= %1")
             .arg(b));
    // d's state began an hour ago; c holds a second pending row of the same state, opened three
    // hours ago, from which its time is counted: it stays one row.
    exec(QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp SET FechaHoraAlta = NOW() - "
                        "INTERVAL 1 HOUR WHERE Id_ExpComp = %1")
             .arg(expedicion(d)));
    // Gives c two pending rows of state 10. A plain join with the history would list c twice,
    // which the order compared below would reveal as a fifth entry.
    exec(QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp (Id_ExpComp, Id_EstadoExp, "
                        "FechaHoraAlta, Estado) VALUES (%1, 10, NOW() - INTERVAL 3 HOUR, 5)")
             .arg(expedicion(c)));
    TRelojPrueba reloj;
    MsjGuion guion;
    AlMostrarse<TFrmExpedicionPpal>([&](TFrmExpedicionPpal *f) {
        // Moves the cursor through the whole list and reads the voucher id from the current row,
        // which gives the order as the board shows it.
        QList<qint32> orden;
        for (f->MyQExpedicion->first(); !f->MyQExpedicion->eof(); f->MyQExpedicion->next())
            orden << f->IdComprobanteActual();
        // d at 08:00 and b at 09:00 on the first day, then a and c at the same second of the next
        // day, settled by the lower id.
        EXPECT_EQ(orden, (QList<qint32> { d, b, a, c }));
        f->MyQExpedicion->first();
        EXPECT_EQ(f->EdtEmpresa->text(), QStringLiteral("C40 - Cuarenta SA"));
        EXPECT_TRUE(f->EdtTiempoEnEstado->text().startsWith(QStringLiteral("01:00:")))
            << f->EdtTiempoEnEstado->text().toStdString();
        f->MyQExpedicion->next();
        EXPECT_EQ(TextoCampo(*f->MyQExpedicion, "CodEmpresa"), QStringLiteral("C41"));
        // b was moved to company 41 above; the box must follow the cursor and not keep the
        // customer of the row before.
        EXPECT_EQ(f->EdtEmpresa->text(), QStringLiteral("C41 - Otro Cliente"));
        f->MyQExpedicion->last();
        // Counted from the older of c's two pending rows. Counting from the newer one would show a
        // time near zero.
        EXPECT_TRUE(f->EdtTiempoEnEstado->text().startsWith(QStringLiteral("03:00:")))
            << f->EdtTiempoEnEstado->text().toStdString();
        clic(f->BtnCancelar);
    });
    MostrarExpedicion();
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
}

// The first half tries to leave state 30 with tasks missing and collects the messages. The second
// starts with the tasks stored as done and collects the voucher, first for a company that is
// refused and then for the carrier.
TEST_F(TableroExpedicionTest, TasksAreRecordedAndACollectionTakesACarrierButNotAnotherCustomer)
{
    const qint32 id = facturaRegistrada();
    const qint64 exp = expedicion(id);
    llevarA(exp, 30); // packages, labels; the customer may collect
    MsjGuion guion;
    // Answers Ok to the messages of the confirm-or-cancel kind, such as the one that asks for the
    // number of packages; the others get no answer from here.
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.tipo == MsjTipo::ConfirmarOAnular)
            return QMessageBox::Ok;
        return std::nullopt;
    });
    AlMostrarse<TFrmExpedicionEstado>([&](TFrmExpedicionEstado *e) {
        EXPECT_TRUE(e->GrpBultos->isVisible());
        EXPECT_TRUE(e->BtnRetira->isVisible());
        EXPECT_TRUE(e->GrpDocumentos->isVisible());
        EXPECT_FALSE(e->GrpImagenes->isVisible());
        // Collecting and confirming are both stopped by the same missing task, which explains the
        // two equal messages at the head of the list below.
        clic(e->BtnRetira);
        clic(e->BtnConfirmar);
        e->SpnBultos->setValue(3);
        // Typing the number is not enough: the task counts as done once this button has asked and
        // been answered.
        clic(e->BtnBultos);
        EXPECT_TRUE(e->ChkBultos->isChecked());
        // With the packages done the check moves on to the next task, so the label is reported
        // now.
        clic(e->BtnConfirmar);
        e->ChkEtiqueta->click();
        // Only the collection asks for the document signed by the customer.
        clic(e->BtnRetira);
        // Changing the packages clears the task until confirmed again.
        e->SpnBultos->setValue(4);
        // The confirmation was given for 3 packages and does not hold for 4, so the last attempt
        // to collect reports the packages again.
        EXPECT_FALSE(e->ChkBultos->isChecked());
        clic(e->BtnRetira);
        clic(e->BtnCancelar);
    });
    EXPECT_EQ(MostrarExpedicionEstado(id, exp, 30), QMessageBox::Cancel);
    // In order: collect and confirm without packages, the question about 3, confirm without
    // labels, collect without the signed document, and collect after the number changed.
    EXPECT_EQ(guion.textos(),
        (QStringList { "Falta indicar la cantidad de bultos del envio.",
            "Falta indicar la cantidad de bultos del envio.", "Confirma que son 3 bultos",
            "Verifique la emision y colocación de etiquetas.",
            "Falta incorporar la/s Imagenes del Remito Firmado por el Cliente",
            "Falta indicar la cantidad de bultos del envio." }));
    // The tasks were stored as they were done, so they survive leaving with Cancel. The 4 was
    // never confirmed and the row keeps 3; its state is still 5, pending.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Bultos, ChkBultos, ChkEtiqueta, Estado) "
                                   "FROM ExpedicionComprobantesEstadosExp WHERE Id_ExpComp = %1 "
                                   "AND Id_EstadoExp = 30")
                        .arg(exp))
                  .toString(),
        QStringLiteral("3|1|1|5"));

    // With the signed document: another customer is refused by its code, a carrier accepted.
    exec(QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp SET ChkScanDocumentoExpreso = "
                        "1, Comentario = 'Llamar antes' WHERE Id_ExpComp = %1 AND Id_EstadoExp = "
                        "30")
             .arg(exp));
    guion.limpiar();
    // One company per request. A single click on BtnRetira uses both, because after refusing 41
    // the screen asks again; the list must be empty at the end.
    std::vector<qint64> elegidas { 41, 70 };
    platform::ScopedHook<bool(const QString &, const SetOfClasesEmpresas &, TREmpresa &)> quien(
        DialogosExpedicion().ElegirEmpresa,
        [&](const QString &titulo, const SetOfClasesEmpresas &clases, TREmpresa &e) {
            EXPECT_EQ(titulo, QStringLiteral("Seleccione Cliente o Transporte"));
            EXPECT_EQ(clases, ClasesEmpresa(QStringLiteral("CRV")));
            const qint64 siguiente = elegidas.front();
            elegidas.erase(elegidas.begin());
            return CargarEmpresa(EmpOrdXId, siguiente, e);
        });
    // Receives the comment already stored, so the user would edit it instead of starting from
    // nothing.
    platform::ScopedHook<bool(const QString &, QString &)> nota(
        DialogosExpedicion().PedirComentario, [](const QString &, QString &texto) {
            EXPECT_EQ(texto, QStringLiteral("Llamar antes"));
            return false; // cancelled: the comment stands as it was
        });
    AlMostrarse<TFrmExpedicionEstado>([&](TFrmExpedicionEstado *e) { clic(e->BtnRetira); });
    // Ok this time: the collection went through and the screen closed by itself, with no click on
    // BtnCancelar.
    EXPECT_EQ(MostrarExpedicionEstado(id, exp, 30), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(), QStringList { "C41, no es el mismo cliente de la operación." });
    EXPECT_TRUE(elegidas.empty());
    // The carrier is recorded on the row of state 30, which is closed with 9; the comment is
    // unchanged.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_EmpRetira, Comentario, Estado) FROM "
                                   "ExpedicionComprobantesEstadosExp WHERE Id_ExpComp = %1 AND "
                                   "Id_EstadoExp = 30")
                        .arg(exp))
                  .toString(),
        QStringLiteral("70|Llamar antes|9"));
    EXPECT_EQ(estadoActual(exp), 50); // the final state
}

TEST_F(TableroExpedicionTest, LeavingAStateIsRefusedAfterTheLastOneOrWhenAnotherStationMovedIt)
{
    const qint32 id = facturaRegistrada();
    const qint64 exp = expedicion(id);
    // Two records of the same pending row, as two stations would hold them after loading the same
    // state.
    TRExpCompEstado enEste, enOtro;
    ASSERT_TRUE(CargarExpCompEstado(exp, 10, enEste));
    ASSERT_TRUE(CargarExpCompEstado(exp, 10, enOtro));
    MsjGuion guion;
    ASSERT_TRUE(ConfirmarEstadoExpedicion(enOtro));
    // The confirmation updates the record it was given as well as the database: it comes back
    // closed and with its end time.
    EXPECT_EQ(enOtro.Estado, 9);
    EXPECT_NE(enOtro.FechaHoraFin, 0);
    // This screen still shows state 10 as current: nothing is written twice.
    EXPECT_FALSE(ConfirmarEstadoExpedicion(enEste));
    EXPECT_EQ(guion.textos(),
        QStringList { "El estado de expedición del comprobante cambió en otro puesto. Consulte "
                      "nuevamente." });
    // A second write would have left an extra row here. State 10 was closed once and state 20
    // opened once.
    EXPECT_EQ(historial(exp), (QStringList { "10:9", "20:5" }));

    llevarA(exp, 50);
    TRExpCompEstado ultimo;
    ASSERT_TRUE(CargarExpCompEstado(exp, 50, ultimo));
    guion.limpiar();
    // The record is up to date here, so the refusal comes from there being no following state and
    // not from another station.
    EXPECT_FALSE(ConfirmarEstadoExpedicion(ultimo));
    EXPECT_EQ(guion.textos(),
        QStringList {
            "El estado Retirado es el último de la expedición: no hay un estado siguiente." });
    EXPECT_EQ(estadoActual(exp), 50);
    // The refusal must come before anything is written: the row of state 50 stays pending, in 5,
    // and the voucher does not drop out of its list.
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM ExpedicionComprobantesEstadosExp WHERE "
                                    "Id_ExpComp = %1 AND Id_EstadoExp = 50")
                         .arg(exp)),
        5);
}

TEST_F(TableroExpedicionTest, TheBrowsersButtonShowsTheHistoryOnlyForALiveRegisteredVoucher)
{
    const qint32 id = facturaRegistrada();
    const qint64 exp = expedicion(id);
    llevarA(exp, 20);
    // Opens the voucher in its browser and clicks the expedition button. alAbrir runs just before
    // that click, so it can register the handler for the history window; Escape then closes the
    // browser.
    auto expedicionDesdeNavegador = [](qint32 comp, const std::function<void()> &alAbrir) {
        AlMostrarse<TFrmComprobantesABM>([&, alAbrir](TFrmComprobantesABM *f) {
            alAbrir();
            clic(f->BtnExpedicion);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        AbrirComprobante(comp);
    };
    bool visto = false;
    expedicionDesdeNavegador(id, [&] {
        AlMostrarse<TfrmExpedicionComprobante>([&](TfrmExpedicionComprobante *h) {
            visto = true;
            EXPECT_TRUE(h->windowTitle().startsWith(
                QStringLiteral("Estado de Expedición del Comprobante : ")));
            // One row for the closed state 10 and one for state 20, where llevarA left the
            // voucher.
            ASSERT_EQ(h->MyQExpComp->recordCount(), 2);
            h->MyQExpComp->first();
            EXPECT_EQ(TextoCampo(*h->MyQExpComp, "EstadoExpStr"),
                QStringLiteral("Pendiente de preparación"));
            EXPECT_FALSE(TextoCampo(*h->MyQExpComp, "TTranscurrido").isEmpty());
            clic(h->BtnCancelar);
        });
    });
    EXPECT_TRUE(visto);

    // Never registered, or annulled: nothing shows.
    exec(QStringLiteral("DELETE FROM ExpedicionComprobantes WHERE Id_Comprobante = %1").arg(id));
    // Notes the windows that open from here on, so the three calls below can be checked together
    // for showing nothing.
    dialogos::Vigia vigia(3);
    MostrarExpedicionComprobante(id);
    const qint32 otra = facturaRegistrada();
    MsjGuion guion;
    // Annulling the voucher must be enough to hide its history; the test does not touch the
    // expedition rows itself.
    ASSERT_TRUE(AnularEliminarComprobante(otra, false, false, Estados::Anulado));
    MostrarExpedicionComprobante(otra);
    // Id 0 stands for no voucher at all and must be ignored in the same way.
    MostrarExpedicionComprobante(0);
    EXPECT_TRUE(vigia.Abiertos.isEmpty());
}

} // namespace
} // namespace pruebas
