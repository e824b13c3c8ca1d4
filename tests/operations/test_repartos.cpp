// Delivery runs from "Extras > Repartos": composing a run (by number, by id, by zone), saving and
// editing it, numbering per entity from several workstations, confirming it voucher by voucher
// (also from two workstations at once) and deleting it.

#include "foundation/kzfechas.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/repartos/dialogosrepartos.h"
#include "operations/repartos/frmrepartosabm.h"
#include "operations/repartos/frmrepartosconfirma.h"
#include "operations/repartos/frmrepartosppal.h"
#include "operations/repartos/repartos.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/comandosmenu.h"
#include "tests/operations/repartos_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/puestosenunidad.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <latch>
#include <thread>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Screens nest here, so handlers are registered from the outside in: the list's handler before the
// menu command runs, the edit screen's before BtnNuevo is clicked. The guion answers the messages
// met on the way and keeps their texts, which are compared in order once both screens are closed.
TEST_F(RepartosTest, ANewRunTakesVouchersByNumberIdAndZoneAndSavesEveryLine)
{
    const qint32 f1 = factura("C40", { { "A1", "2" }, { "A2", "3" } });
    const qint32 f2 = factura("C40", { { "A1", "1" } });
    // Gets no delivery place because it is left out of the loop below, so adding by zone has to
    // pass over it.
    const qint32 sinLugar = factura("C40", { { "A2", "1" } });
    const qint32 deZona = factura("C40", { { "A1", "4" }, { "A2", "1" }, { "A1", "1" } });
    const qint32 fueraDeZona = factura("C41", { { "A1", "1" } });
    for (qint32 id : { f1, f2, deZona, fueraDeZona })
        conLugar(id);
    const qint32 ajeno = comprobanteDeOtraEntidad();
    // Takes number 1 of the entity, which is why the list opens with one run and the run composed
    // below is expected as number 2.
    const qint64 otro = repartoCon(QString::number(f2)); // f2 already travels on another run

    // A single press of Insert uses up this whole list: the screen goes on asking until the hook
    // returns false. f2 comes twice because its question is declined the first time and accepted
    // the second; f1 comes last, when it is already in the grid.
    QList<qint32> ids { ajeno, 999999, f2, f2, f1 };
    platform::ScopedHook<bool(const QString &, qint32 &)> porId(
        DialogosRepartos().PedirIdComprobante, [&](const QString &titulo, qint32 &id) {
            EXPECT_EQ(titulo, QStringLiteral("Ingrese ID del Comprobante"));
            if (ids.isEmpty())
                return false;
            id = ids.takeFirst();
            return true;
        });
    // The same number twice: the first adds f1, the second gives the first message expected at the
    // end.
    QStringList numeros { nroDe(f1), nroDe(f1) };
    platform::ScopedHook<bool(quint16 &, QString &, QString &)> porNumero(
        DialogosRepartos().PedirSucursalYNumero, [&](quint16 &pto, QString &nroPto, QString &nro) {
            if (numeros.isEmpty())
                return false;
            pto = 1;
            nroPto = QStringLiteral("0001");
            nro = numeros.takeFirst();
            return true;
        });
    zonaElegida(kZona);

    MsjGuion guion;
    // The counter n lives inside the mutable lambda, so it survives from one question to the next:
    // the first question about another run gets No, later ones get Yes. Texts that match neither
    // case get no answer from here.
    guion.alPreguntar(
        [n = 0](const MsjPedido &p) mutable -> std::optional<QMessageBox::StandardButton> {
            if (p.texto.contains(QStringLiteral("ya se encuentra asignado al Reparto")))
                return ++n == 1 ? QMessageBox::No : QMessageBox::Yes;
            if (p.texto == QStringLiteral("Desea guardar los cambios realizados?"))
                return QMessageBox::Yes;
            return std::nullopt;
        });
    // Set inside the innermost handler and asserted after the command. Without it the test would
    // pass with none of the edit screen's checks run, should that screen fail to open.
    bool visto = false;
    AlMostrarse<TFrmRepartosPpal>([&](TFrmRepartosPpal *l) {
        EXPECT_EQ(l->windowTitle(), QStringLiteral("Repartos disponibles"));
        ASSERT_EQ(l->MyQRepartos->recordCount(), 1);
        AlMostrarse<TFrmRepartosABM>([&](TFrmRepartosABM *f) {
            visto = true;
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Nuevo Reparto"));
            EXPECT_TRUE(f->BtnAgregarZona->isVisible());
            // By number: every line of the voucher, one row in the grid.
            (tipoDe(f1) == TipoCmp::FacturaB ? f->RdBtnModelosB : f->RdBtnModelosA)
                ->setChecked(true);
            clic(f->BtnAgregar);
            // f1 has two lines but counts once, since the grid shows vouchers while the lines
            // behind them are what gets saved.
            EXPECT_EQ(f->MyQRepDetTMP->recordCount(), 1);
            clic(f->BtnAgregar); // the same again is refused
            // By id: another entity's, an unknown one, one of another run (declined, then
            // accepted), and one already here.
            QTest::keyClick(f, Qt::Key_Insert);
            // Of the five ids only the second f2 adds a row, so the count goes from 1 to 2.
            EXPECT_EQ(f->MyQRepDetTMP->recordCount(), 2);
            // By zone: the customer outside the zone and the voucher without a delivery place are
            // left out, those already in a run as well.
            clic(f->BtnAgregarZona);
            // Only deZona is added, taking the count from 2 to 3. f1 and f2 also have a delivery
            // place but are already in the grid.
            EXPECT_EQ(f->MyQRepDetTMP->recordCount(), 3);
            f->EdtRepartidor->setText(QStringLiteral("Juan"));
            // Leaving with unsaved changes raises the save question, and the Yes given above is
            // what stores the run. No separate save button is pressed in this test.
            clic(f->BtnCancelar);
        });
        clic(l->BtnNuevo);
        // The list has been read again after the edit screen closed: the earlier run plus the new
        // one.
        EXPECT_EQ(l->MyQRepartos->recordCount(), 2);
        clic(l->BtnCancelar);
    });
    const TComandoMenu comando = ComandoMenu(QStringLiteral("ActUsaRepartos"));
    ASSERT_TRUE(comando);
    comando();
    ASSERT_TRUE(visto);
    const QString yaAsignado = QStringLiteral(" ya se encuentra asignado.");
    // The order follows the steps: the repeated number, then the ids in turn (foreign, unknown, f2
    // declined, f2 accepted, f1 repeated) and last the save question. Adding by zone contributes
    // no message.
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("El comprobante ") + nombreDe(f1) + yaAsignado,
            QStringLiteral("El comprobante seleccionado pertenece a otra Entidad."),
            QStringLiteral("Comprobante Inexistente."), preguntaOtro(f2, otro),
            preguntaOtro(f2, otro), QStringLiteral("El comprobante ") + nombreDe(f1) + yaAsignado,
            QStringLiteral("Desea guardar los cambios realizados?") }));

    const qint64 id = entero("SELECT MAX(Id_Reparto) FROM Repartos");
    // CONCAT_WS skips NULL columns, so a field left NULL would shorten the joined text and fail
    // the comparison instead of going unnoticed.
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT_WS('|', NroReparto, Descripcion, Id_Zona, "
                                   "Repartidor, Estado, Id_Entidad) FROM Repartos WHERE Id_Reparto "
                                   "= %1")
                        .arg(id)),
        QStringLiteral(
            "2|Guia de Carga y Reparto del %1 Nro. 2 ZONA : (Z1) Zona Norte|%2|Juan|20|5")
            .arg(hoy(), QString::number(kZona)));
    // One row per voucher line, all of a voucher under its order number.
    EXPECT_EQ(lineas(id),
        (QStringList { QStringLiteral("%1:1:20").arg(f1), QStringLiteral("%1:1:20").arg(f1),
            QStringLiteral("%1:2:20").arg(f2), QStringLiteral("%1:3:20").arg(deZona),
            QStringLiteral("%1:3:20").arg(deZona), QStringLiteral("%1:3:20").arg(deZona) }));
    // Looks through the whole table and not just this run, so a stray row under another run would
    // be caught too.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM RepartosDet WHERE Id_Comp = %1").arg(sinLugar)),
        0);
}

TEST_F(RepartosTest, AnEditReplacesTheLinesAndKeepsARemovedVoucherRemoved)
{
    const qint32 f1 = factura("C40", { { "A1", "2" }, { "A2", "3" } });
    const qint32 f2 = factura("C40", { { "A1", "1" } });
    const qint64 id = repartoCon(QStringLiteral("%1,%2").arg(f1).arg(f2));
    // Taken before the edit because its size, two lines of f1 plus one of f2, is the number of
    // removed rows expected afterwards.
    const QStringList antes = lineas(id);
    MsjGuion guion;
    guion.responderSi().responderSi();
    AlMostrarse<TFrmRepartosABM>([&](TFrmRepartosABM *f) {
        EXPECT_EQ(f->MyQRepDetTMP->recordCount(), 2);
        // Loading the lines into the grid must not count as a change, or closing an untouched run
        // would ask to save it.
        EXPECT_FALSE(f->AModificado);
        // BtnEliminar works on the current row, so the cursor has to stand on f1 before the click.
        ASSERT_TRUE(f->MyQRepDetTMP->locate(QStringLiteral("Id_Comp"), f1));
        clic(f->BtnEliminar);
        EXPECT_EQ(f->MyQRepDetTMP->recordCount(), 1);
        // A comment typed in the grid reaches every line of the voucher.
        f->MyQRepDetTMP->edit();
        f->MyQRepDetTMP->fieldByName(QStringLiteral("Comentario")).setAsString("Portón verde");
        f->MyQRepDetTMP->post();
        clic(f->BtnCancelar);
    });
    qint64 editado = id;
    // Ok comes back although the screen was left through BtnCancelar, because the changes were
    // saved on the way out.
    EXPECT_EQ(MostrarRepartoABM(QStringLiteral("Editar Reparto"), editado), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("Seguro de eliminar el comprobante : ") + compStr(f1),
            QStringLiteral("Desea guardar los cambios realizados?") }));
    // The old rows stay, removed; the live ones are fresh rows of the one voucher left.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM RepartosDet WHERE Id_Reparto = %1 AND "
                                    "Estado = 22")
                         .arg(id)),
        antes.size());
    // f2 keeps order 2 after f1 is gone, so the orders are not closed up. The three removed rows
    // do not appear in this listing.
    EXPECT_EQ(lineas(id), (QStringList { QStringLiteral("%1:2:20").arg(f2) }));
    EXPECT_EQ(texto(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT Comentario) FROM RepartosDet "
                                   "WHERE Id_Reparto = %1 AND Estado = 20")
                        .arg(id)),
        QStringLiteral("Portón verde"));
    // An edit keeps the run's number; only a new run draws one from the counter.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT NroReparto FROM Repartos WHERE Id_Reparto = %1").arg(id)), 1);
}

// Eight workstations saving new runs of one entity at once, each in a unit the save joins; every
// third unit rolled back after the save.
TEST_F(RepartosTest, EightWorkstationsNumberEveryRunOnceWithoutGaps)
{
    const qint32 f1 = factura("C40", { { "A1", "2" }, { "A2", "3" } });
    TRReparto base;
    base.IdEntidad = kEntidad;
    base.IdSucursal = 1;
    base.FechaAlta = base.FechaDesde = base.FechaHasta = Hoy();
    // Each of the eight stations runs six units, and the number its run received is handed back as
    // text for the check that follows.
    const auto puestos
        = testsupport::OchoPuestosEnUnidad(databaseName(), 6, [&](platform::Connection &c, int) {
              // base is shared by all the stations, so each unit works on its own copy;
              // GrabarRepartoNuevo writes the assigned number into it.
              TRReparto r = base;
              // The working copy of the lines belongs to the connection and must exist before
              // InsertarLineasReparto fills it. Id 0 starts it empty, as for a new run.
              CrearCopiaLineasReparto(0, &c);
              InsertarLineasReparto(QString::number(f1), 1, r, &c);
              GrabarRepartoNuevo(r, &c);
              return QString::number(r.NroReparto);
          });
    const int confirmados = testsupport::CadaNumeroUnaVez(puestos);
    // Two of every six units are rolled back, which leaves four per station: 8 * 4 = 32 runs.
    EXPECT_EQ(confirmados, 8 * 4);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Repartos"), confirmados) << "rolled-back runs are gone";
    // f1 has two lines, so 32 runs give 64 rows; more would mean that a rollback left lines
    // behind.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM RepartosDet"), 2 * confirmados);
    // The description carries the run's number, so this finds a run whose text was composed with a
    // number other than the one stored.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Repartos WHERE Descripcion NOT LIKE CONCAT('% Nro. ', "
                     "NroReparto)"),
        0);
    // 33 after 32 kept runs. If the 16 rolled-back units had used up their numbers, the counter
    // would stand at 49.
    EXPECT_EQ(entero("SELECT ProxNroReparto FROM RepartosNumeradores WHERE Id_Entidad = 5"),
        confirmados + 1);
}

TEST_F(RepartosTest, AFailedSaveLeavesNoRunAndConsumesNoNumber)
{
    const qint32 f1 = factura("C40", { { "A1", "2" } });
    repartoCon(QString::number(f1));
    TRReparto r = NuevoReparto();
    CrearCopiaLineasReparto(0);
    InsertarLineasReparto(QString::number(f1), 1, r);
    // The lines cannot be written: the save fails after the run's row went in.
    exec("ALTER TABLE RepartosDet ADD COLUMN Obligatoria INT NOT NULL");
    {
        MsjGuion guion;
        // The added column is NOT NULL without a default and the insert of the lines does not
        // supply it, so the database rejects them.
        EXPECT_FALSE(GuardarReparto(r));
        ASSERT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(guion.textos().first().startsWith(
            QStringLiteral("No se pudo guardar el Reparto; no se guardó nada.")));
    }
    // The id must go back to 0 along with the rollback; otherwise the record would point to a run
    // that does not exist when the save is tried again.
    EXPECT_EQ(r.IdReparto, 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Repartos"), 1);
    // Still 2, the value left by the run created at the start, so the failed save gave its number
    // back.
    EXPECT_EQ(entero("SELECT ProxNroReparto FROM RepartosNumeradores"), 2);
    exec("ALTER TABLE RepartosDet DROP COLUMN Obligatoria");
    // The copy is as it was: the next save takes the next number.
    ASSERT_TRUE(GuardarReparto(r));
    EXPECT_EQ(r.NroReparto, 2);
    EXPECT_EQ(lineas(r.IdReparto).size(), 1);
}

TEST_F(RepartosTest, ConfirmingEveryVoucherConfirmsTheRunAndOnePendingKeepsItActive)
{
    const qint32 f1 = factura("C40", { { "A1", "2" }, { "A2", "3" } });
    const qint32 f2 = factura("C40", { { "A1", "1" } });
    const qint32 suelta = factura("C40", { { "A1", "1" } });
    const qint64 id = repartoCon(QStringLiteral("%1,%2").arg(f1).arg(f2));
    // One Insert uses up all three: suelta is not on the run, the first f1 is confirmed without a
    // message, and the second is refused as already confirmed.
    QList<qint32> ids { suelta, f1, f1 };
    platform::ScopedHook<bool(const QString &, qint32 &)> porId(
        DialogosRepartos().PedirIdComprobante, [&](const QString &, qint32 &v) {
            if (ids.isEmpty())
                return false;
            v = ids.takeFirst();
            return true;
        });
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.texto == QStringLiteral("Desea guardar los cambios realizados?"))
            return QMessageBox::Yes;
        return std::nullopt;
    });
    // Opens the list from the menu, enters the confirmation screen, runs the given action there
    // and closes both. Closing the confirmation screen is what raises the save question.
    const auto confirmar = [&](const std::function<void(TFrmRepartosConfirma *)> &accion) {
        AlMostrarse<TFrmRepartosPpal>([&](TFrmRepartosPpal *l) {
            AlMostrarse<TFrmRepartosConfirma>([&](TFrmRepartosConfirma *f) {
                accion(f);
                clic(f->BtnCancelar);
            });
            clic(l->BtnConfirmar);
            clic(l->BtnCancelar);
        });
        ComandoMenu(QStringLiteral("ActUsaRepartos"))();
    };
    confirmar([&](TFrmRepartosConfirma *f) {
        EXPECT_EQ(f->MyQRepDetTMP->recordCount(), 2);
        QTest::keyClick(f, Qt::Key_Insert);
    });
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("El comprobante ") + nombreDe(suelta)
                + QStringLiteral(" no se encuentra en el reparto."),
            QStringLiteral("El comprobante ") + nombreDe(f1)
                + QStringLiteral(" ya se encuentra confirmado."),
            QStringLiteral("Desea guardar los cambios realizados?") }));
    // f2 is still pending, so the run stays in state 20 although both lines of f1 are already in
    // state 9.
    EXPECT_EQ(estadoReparto(id), 20);
    EXPECT_EQ(lineas(id),
        (QStringList { QStringLiteral("%1:1:9").arg(f1), QStringLiteral("%1:1:9").arg(f1),
            QStringLiteral("%1:2:20").arg(f2) }));
    guion.limpiar();
    confirmar([&](TFrmRepartosConfirma *f) {
        // ConfirmarActual confirms the row under the cursor, so f2 must be located first.
        ASSERT_TRUE(f->MyQRepDetTMP->locate(QStringLiteral("Id_Comp"), f2));
        f->ConfirmarActual();
    });
    EXPECT_EQ(estadoReparto(id), 9);
    EXPECT_EQ(texto(QStringLiteral("SELECT GetNombreEstado(Estado) FROM Repartos WHERE "
                                   "Id_Reparto = %1")
                        .arg(id)),
        QStringLiteral("Confirmado"));
}

// Two workstations, each with its copy of the run, confirm one voucher each and save at once.
TEST_F(RepartosTest, TwoWorkstationsConfirmingPartsOfARunLeaveItConfirmed)
{
    const qint32 f1 = factura("C40", { { "A1", "2" } });
    const qint32 f2 = factura("C40", { { "A2", "1" } });
    // Three rounds on a fresh run each, since which station saves first may change from one to the
    // next.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const qint64 id = repartoCon(QStringLiteral("%1,%2").arg(f1).arg(f2));
        // Holds both stations until each has its copy marked, so that neither copy can have seen
        // the other's confirmation.
        std::latch listos(2);
        std::string errores[2];
        bool confirmado[2] = { false, false };
        const auto puesto = [&](int p, qint32 voucher) {
            // A Qt database connection may be used only from the thread that created it, so each
            // station opens its own under a distinct name.
            platform::Connection c(nullptr, QStringLiteral("confirma%1").arg(p));
            if (!testsupport::openOnTestServer(&c, databaseName())) {
                errores[p] = "sin conexión";
                // Counts this station as arrived even though it could not connect; otherwise the
                // other would wait at the latch for good.
                listos.count_down();
                return;
            }
            try {
                CrearCopiaConfirmacionReparto(id, &c);
                platform::Query q(&c);
                // Marks the voucher only in this connection's working copy; the shared tables do
                // not change until the save.
                q.setSql({ QStringLiteral("UPDATE RepartosDetTMP SET Estado = 9 WHERE Id_Comp = %1")
                               .arg(voucher) });
                q.execSql();
                listos.arrive_and_wait();
                // Under read committed, each statement sees what the other station has already
                // committed. With one snapshot for the whole unit, the second to save could still
                // read the other voucher as pending.
                platform::UnitOfWork u(
                    c.sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
                confirmado[p] = GrabarConfirmacionReparto(id, &c);
                if (!u.commit())
                    errores[p] = u.errorText().toStdString();
            } catch (const platform::DatabaseError &e) {
                // An exception that left the thread function would end the whole program, so it is
                // turned into text and checked after the joins.
                errores[p] = e.message().toStdString();
            }
            c.close();
        };
        std::thread a(puesto, 0, f1), b(puesto, 1, f2);
        a.join();
        b.join();
        EXPECT_EQ(errores[0], "");
        EXPECT_EQ(errores[1], "");
        // Unequal flags mean that exactly one of the two saves reported confirming the run.
        EXPECT_NE(confirmado[0], confirmado[1]) << "the second to save confirms the run";
        EXPECT_EQ(estadoReparto(id), 9) << vuelta;
        EliminarReparto(id);
    }
}

TEST_F(RepartosTest, DeletedRunsNeverShowAndTheDriverChooserStartsWithTodos)
{
    const qint32 f1 = factura("C40", { { "A1", "2" } });
    const qint64 juan = repartoCon(QString::number(f1), QStringLiteral("Juan"));
    // A run without a driver, so that the chooser can be seen to leave out the empty name.
    const qint64 vacio = repartoCon(QString::number(f1), QString());
    const qint64 borrado = repartoCon(QString::number(f1), QStringLiteral("Pedro"));
    exec(QStringLiteral("UPDATE Repartos SET Estado = 9 WHERE Id_Reparto = %1").arg(vacio));
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmRepartosPpal>([&](TFrmRepartosPpal *l) {
        ASSERT_EQ(l->MyQRepartos->recordCount(), 3);
        EXPECT_EQ(l->LblCantidad->text(), QStringLiteral("Repartos mostrados : 3"));
        ASSERT_TRUE(l->MyQRepartos->locate(QStringLiteral("Id_Reparto"), borrado));
        clic(l->BtnElimina);
        QStringList choferes;
        for (int i = 0; i < l->CboRepartidor->count(); ++i)
            choferes << l->CboRepartidor->itemText(i);
        // Read after the deletion: Pedro disappears with his only run, and the run without a
        // driver adds no blank entry.
        EXPECT_EQ(choferes, (QStringList { "Todos", "Juan" }));
        // Goes through all the states the chooser offers, so no choice of state can bring the
        // deleted run back.
        for (int estado = 0; estado < l->CboEstado->count(); ++estado) {
            l->CboEstado->setCurrentIndex(estado);
            clic(l->BtnConsultar);
            EXPECT_FALSE(l->MyQRepartos->locate(QStringLiteral("Id_Reparto"), borrado))
                << l->CboEstado->currentText().toStdString();
        }
        l->CboEstado->setCurrentIndex(l->CboEstado->findText(QStringLiteral("Activo")));
        l->CboRepartidor->setCurrentIndex(l->CboRepartidor->findText(QStringLiteral("Juan")));
        clic(l->BtnConsultar);
        ASSERT_EQ(l->MyQRepartos->recordCount(), 1);
        // vacio was set to state 9 above and has no driver, so Activo with Juan leaves a single
        // run.
        EXPECT_EQ(l->IdRepartoActual(), juan);
        clic(l->BtnCancelar);
    });
    MostrarRepartos();
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(estadoReparto(borrado), 22);
    // The lines are retired together with their run; one left in another state would still count
    // as live.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM RepartosDet WHERE Id_Reparto = %1 AND "
                                    "Estado <> 22")
                         .arg(borrado)),
        0);
}

} // namespace
} // namespace pruebas
