// Payment forms (VEP) on a company database: the unpaid voucher of type 102 and its
// current-account entry stored together, and the dialogue driven offscreen as a user would.

#include "companies/dtmodempresas.h"
#include "companies/frmempresascodigo.h"
#include "companies/serviciosexternosempresas.h"
#include "fiscal/frmvepalta.h"
#include "fiscal/vepalta.h"
#include "invoicing/servicioscobro.h"
#include "platform/hook.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/conexionporrelevo.h"
#include "tests/support/msjguion.h"
#include "tests/vouchers/numeracion_prueba.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/editimporte.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;
using pruebas::imp;

// Fixture for payment forms on a numbered point of sale. It seeds pesos and dollars with known
// values and two organisms in pesos, and veps() reads back each stored voucher joined to its
// current-account entry as one line of text. Some tests call GrabarVEP directly; the others drive
// the dialogues, arming the answer to each window before the action that opens it.
class VEPTest : public pruebas::NumeracionTest
{
protected:
    void sembrar() override
    {
        NumeracionTest::sembrar();
        // Both currencies are removed before being inserted, so the values the tests rely on, 1
        // for the peso and 1000 for the dollar, hold whatever the base seeding left.
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES "
             "('P', 'PESOS', '$', 1), ('D', 'DOLARES', 'U$S', 1000)");
    }
    void SetUp() override
    {
        NumeracionTest::SetUp();
        // Without a sound base fixture the inserts of the organisms would only add misleading
        // failures.
        if (HasFatalFailure())
            return;
        UsuarioActual.Usuario = QStringLiteral("cajero");
        afip = organismo(QStringLiteral("F1"), QStringLiteral("AFIP DGI"), 20);
        arba = organismo(QStringLiteral("F2"), QStringLiteral("ARBA Ingresos Brutos"), 20);
    }

    // Stores a company of class F with a current account and returns the id the insert leaves in
    // the record. A refused insert marks the test as failed but does not stop it, so the id
    // returned may then be unusable.
    qint32 organismo(const QString &codigo, const QString &nombre, quint8 estado,
        QChar divisa = QLatin1Char('P'))
    {
        TREmpresa e;
        e.IdEntidad = GetIdEntidad();
        e.IdSucursal = quint8(GetIdSucursal());
        e.Codigo = codigo;
        e.Nombre = nombre;
        e.Clase = QLatin1Char('F');
        e.Divisa = divisa;
        e.CuentaCC = true;
        e.Estado = estado;
        EXPECT_TRUE(InsertarEmpresa(e)) << codigo.toStdString();
        return e.IdEmpresa;
    }
    // Reads the organism back from the database, so GrabarVEP works on the stored record and not
    // on the one built for the insert.
    TREmpresa cargar(qint32 id)
    {
        TREmpresa e;
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, id, e));
        return e;
    }
    // The stored VEPs, one line each: header | current-account entry.
    QStringList veps()
    {
        // The LEFT JOIN keeps a voucher that has no entry, and CONCAT_WS then drops the null
        // fields: the line comes out shorter and cannot match a complete one. Ordering by id gives
        // the order of saving.
        return columna(QStringLiteral(
            "SELECT CONCAT_WS('|', F.TipoComprobante, F.Estado, F.Id_Empresa, F.Concepto, "
            "F.Divisa, F.Total, F.Saldo, F.Fecha, TIME_FORMAT(F.Hora, '%H:%i'), F.NroComprobante, "
            "C.Importe, C.Divisa, C.Concepto, C.NroComprobante) "
            "FROM Facturas F LEFT JOIN CCEmpre C ON C.Id_Comprobante = F.Id_Comprobante "
            "ORDER BY F.Id_Comprobante"));
    }

    qint32 afip = 0, arba = 0;
};

TEST_F(VEPTest, StoredAsAnUnpaidType102VoucherWithItsCurrentAccountEntry)
{
    const qint32 dolares
        = organismo(QStringLiteral("F3"), QStringLiteral("Aduana"), 20, QLatin1Char('D'));
    // A fixed date and time, so the whole line can be compared, including the 09:30 that veps()
    // writes without seconds.
    const TDateTime cuando = QDateTimeAFecha(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    struct Caso
    {
        qint32 organismo;
        const char *concepto, *importe;
    };
    // One case for each thing that could go wrong with the amount: an ordinary debt, a negative
    // one, and one in a currency other than the peso.
    const Caso casos[] = {
        { afip, "VEP de AFIP DGI", "15230.5" },
        // A negative amount is a credit the organism owes back.
        { arba, "Saldo a favor", "-120" },
        { dolares, "Derechos de importación", "10" },
    };
    MsjGuion guion;
    for (const Caso &c : casos) {
        TRComprobante vep;
        // The texts are UTF-8 bytes, so the accent in "importación" survives only through
        // fromUtf8.
        ASSERT_TRUE(GrabarVEP(
            cargar(c.organismo), cuando, QString::fromUtf8(c.concepto), imp(c.importe), vep));
        EXPECT_NE(vep.IdComprobante, 0);
    }
    // GrabarVEP says nothing when it succeeds; the success message belongs to the run through the
    // form.
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    // Owed to the organism: a credit of its account, in its own currency.
    EXPECT_EQ(veps(),
        (QStringList {
            QStringLiteral(
                "102|2|%1|VEP de AFIP DGI|P|15230.500000000|15230.500000000|2026-12-10|09:30|1|"
                "-15230.500000000|P|VEP de AFIP DGI|1")
                .arg(afip),
            QStringLiteral(
                "102|2|%1|Saldo a favor|P|-120.000000000|-120.000000000|2026-12-10|09:30|2|"
                "120.000000000|P|Saldo a favor|2")
                .arg(arba),
            QStringLiteral(
                "102|2|%1|Derechos de importación|D|10.000000000|10.000000000|2026-12-10|09:30|3|"
                "-10.000000000|D|Derechos de importación|3")
                .arg(dolares),
        }));
    // Three numbers used, so the fourth is next.
    EXPECT_EQ(proximo(pruebas::kPtoVta, 102), 4);
    // The dollar VEP carries the dollar's value.
    EXPECT_EQ(valor(QStringLiteral("SELECT CotizacionDivisa FROM Facturas WHERE Id_Empresa = %1")
                        .arg(dolares))
                  .toLongLong(),
        1000);
}

// A VEP is never stored without its number: a point of sale without the numerator row of type
// 102 gets it as the points-of-sale form makes it; a type missing from the catalogue of types as
// well is refused with what to set up, storing nothing.
TEST_F(VEPTest, APointOfSaleWithoutItsNumeratorGetsOneOrStoresNothing)
{
    // Only the numerator goes; the type stays in the catalogue, which is what the new numerator is
    // made from.
    exec("DELETE FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 102");
    const qint32 dolares
        = organismo(QStringLiteral("F3"), QStringLiteral("Aduana"), 20, QLatin1Char('D'));
    const TDateTime cuando = QDateTimeAFecha(QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
    {
        MsjGuion guion;
        TRComprobante vep;
        ASSERT_TRUE(GrabarVEP(cargar(dolares), cuando, QStringLiteral("Derechos"), imp("10"), vep))
            << guion.textos().join(u'|').toStdString();
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    }
    // The numerator made on the spot starts at 1.
    EXPECT_EQ(veps(),
        QStringList { QStringLiteral("102|2|%1|Derechos|D|10.000000000|10.000000000|"
                                     "2026-12-10|08:00|1|-10.000000000|D|Derechos|1")
                          .arg(dolares) });
    // The next number is 2 because the VEP just stored took 1. Name and group must be those of the
    // type; the group is compared with <=>, which gives 1 when both are null, where = would give
    // null and CONCAT_WS would drop the field.
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', N.ProximoNro, N.Nombre = T.Nombre, N.Grupo <=> T.Grupo) "
                "FROM NumeradoresComprobantes N JOIN TiposComprobantes T ON T.Tipo = N.Tipo "
                "WHERE N.Id_PtoVta = 1 AND N.Tipo = 102"),
        QStringList { QStringLiteral("2|1|1") });

    // The type gone from the catalogue too: nothing to number it with.
    exec("DELETE FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 102");
    // With neither numerator nor type there is no name or group to make a new numerator from, so
    // the save has to be refused.
    exec("DELETE FROM TiposComprobantes WHERE Tipo = 102");
    MsjGuion guion;
    TRComprobante vep;
    EXPECT_FALSE(GrabarVEP(cargar(afip), cuando, QStringLiteral("VEP"), imp("100"), vep));
    // A refused save leaves the id at 0, which is how a caller can tell that there is no voucher.
    EXPECT_EQ(vep.IdComprobante, 0);
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(
        guion.textos()[0].contains(QStringLiteral("no está en la lista de tipos de comprobantes")))
        << guion.textos()[0].toStdString();
    EXPECT_TRUE(guion.textos()[0].contains(QStringLiteral("Datos, Númeradores")))
        << guion.textos()[0].toStdString();
    // The one voucher, like the one entry below, is the dollar VEP stored in the first half; the
    // refused one added nothing.
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CCEmpre")).toInt(), 1);
    // The refusal must not leave a numerator behind either.
    EXPECT_EQ(
        valor(
            QStringLiteral(
                "SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 102"))
            .toInt(),
        0);
}

// A point of sale with no numerator at all gets every type's, as the points-of-sale form does.
TEST_F(VEPTest, APointOfSaleWithoutAnyNumeratorGetsThemAll)
{
    exec("DELETE FROM NumeradoresComprobantes WHERE Id_PtoVta = 1");
    MsjGuion guion;
    TRComprobante vep;
    ASSERT_TRUE(GrabarVEP(cargar(afip), Ahora(), QStringLiteral("VEP"), imp("100"), vep))
        << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(vep.NroComprobante, QStringLiteral("1"));
    // The new rows are compared with the size of the catalogue, not with a fixed figure, so the
    // test holds when types are added. The VEP itself takes number 1 of its own type.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = 1").toInt(),
        valor("SELECT COUNT(*) FROM TiposComprobantes").toInt());
}

TEST_F(VEPTest, ARefusedCurrentAccountEntryLeavesNoVoucherAndNoNumberUsed)
{
    // Replaces the insertion of the current-account entry with one that refuses, so the save fails
    // after it has begun and has to undo what it had done.
    platform::ScopedHook<bool(const TRComprobante &)> rechazo(
        ServiciosCobroComprobante().InsertarCtaCte, [](const TRComprobante &) { return false; });
    MsjGuion guion;
    TRComprobante vep;
    EXPECT_FALSE(GrabarVEP(cargar(afip), Ahora(), QStringLiteral("VEP"), imp("100"), vep));
    EXPECT_EQ(vep.IdComprobante, 0);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No se pudo grabar el comprobante: no se guardó nada.") });
    // Voucher, entry and number stand or fall together: no row in either table, and the next
    // number is still 1, so the failure leaves no gap in the numbering.
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CCEmpre")).toInt(), 0);
    EXPECT_EQ(proximo(pruebas::kPtoVta, 102), 1);
}

// The reply of the numbering call that commits the VEP is lost: the workstation connects again,
// finds the VEP through its mark and says which it is; saved again with the same mark (the form
// shown again), it stores no second VEP and no second current-account entry.
TEST_F(VEPTest, ALostReplyIsLookedUpAndTheSameVEPIsNotStoredTwice)
{
    // The workstation's connection goes through a relay that can lose a chosen reply on the way
    // back. A connection that did not open would make the rest meaningless, hence the fatal check.
    testsupport::ConexionPorRelevo conexion;
    ASSERT_TRUE(conexion.abierta) << DtMod->MyConnection->lastErrorText().toStdString();
    // The same mark goes into both saves below; it is the only thing that tells a retry from a
    // second, equal VEP.
    const QString marca = NuevaMarcaGrabacion();
    // The relay picks the reply by the text of the call. The server has carried out the call by
    // then, so the VEP is stored although the workstation never hears of it.
    conexion.relevo.perderRespuesta("CALL NumerarComprobanteAlFinal");
    TRComprobante vep;
    {
        MsjGuion guion;
        // Still true: the VEP is found again through its mark, and the id it was stored with comes
        // back in vep.
        ASSERT_TRUE(GrabarVEP(cargar(afip), Ahora(), QStringLiteral("VEP"), imp("100"), vep, marca))
            << guion.textos().join(u'\n').toStdString() << "\n"
            << conexion.relevo.vistas().toStdString();
        // Shows that the reply was really lost; otherwise an ordinary save would pass for a
        // recovered one.
        EXPECT_TRUE(conexion.relevo.respuestaPerdida());
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Se perdió la conexión con el servidor al confirmar el "
                                         "comprobante, pero quedó guardado como %1 (ID %2).")
                              .arg(GetNombreYNroComprobante(vep.IdComprobante))
                              .arg(vep.IdComprobante) });
    }
    // A separate record, so an id equal to the first can only come from the lookup and not from
    // what the earlier call left in vep.
    TRComprobante otra;
    {
        MsjGuion guion;
        ASSERT_TRUE(
            GrabarVEP(cargar(afip), Ahora(), QStringLiteral("VEP"), imp("100"), otra, marca));
        EXPECT_EQ(otra.IdComprobante, vep.IdComprobante);
        ASSERT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(guion.textos().first().startsWith(QStringLiteral("Ya se guardó como ")));
    }
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CCEmpre")).toInt(), 1);
    // Only number 1 was used, so the retry did not take another.
    EXPECT_EQ(proximo(pruebas::kPtoVta, 102), 2);
}

// The organism dialogue answered with a code, then the next step.
void elegirOrganismo(const QString &codigo, std::function<void()> despues = {})
{
    // Arms the answer to the next organism dialogue and returns at once, so the code and the next
    // step are copied into the handler. The next step runs before the dialogue is answered,
    // because answering it may open the following window straight away and that window needs its
    // own handler ready. An empty code presses Escape, which ends the run.
    AlMostrarse<TFrmEmpresasCodigo>([codigo, despues](TFrmEmpresasCodigo *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccione Organismo"));
        if (despues)
            despues();
        if (codigo.isEmpty()) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        Completar(d->JvEditCod, codigo);
        QTest::keyClick(d->JvEditCod, Qt::Key_Return);
        QTest::keyClick(d, Qt::Key_F2);
    });
}

TEST_F(VEPTest, TwoVEPsInOneRunFromTheMenuThenTheOrganismDialogueIsCancelled)
{
    // One month back and one ahead: today is inside the active period, while the date a year ago
    // used below falls outside.
    exec("INSERT INTO ComprobantesPeriodoActivoDatos (Id_Entidad, MesesAtras, MesesAdelante, "
         "Activo) VALUES (5, 1, 1, TRUE)");
    MsjGuion guion;
    // Collects what each form shows as it opens; it is compared after the command returns, which
    // also fixes the order of the windows.
    QStringList vistos;
    // First pass: the refusals, each keeping the form open with what was typed, then AFIP.
    elegirOrganismo(QStringLiteral("F1"), [&] {
        AlMostrarse<TFrmVEPAlta>([&](TFrmVEPAlta *f) {
            vistos << f->windowTitle() << f->EdtConcepto->text();
            // The date the form proposes, used for the cases that must not fail because of the
            // date.
            const QDateTime hoy = f->DtTmPckFecha->dateTime();
            struct Caso
            {
                const char *que, *concepto, *importe;
                QDateTime fecha;
                QString mensaje;
            };
            // Each case breaks a single rule and keeps the other fields valid, so exactly one
            // message is expected. The first concept is two spaces: blanks count as empty.
            const Caso casos[] = {
                { "concepto vacío", "  ", "100", hoy,
                    QStringLiteral("Debe completar el campo de Concepto.") },
                { "importe cero", "VEP", "0", hoy,
                    QStringLiteral("Debe completar el campo de Importe.") },
                { "fuera del período", "VEP", "100", hoy.addYears(-1),
                    QStringLiteral(
                        "El Comprobante que desea dar de alta, se encuentra fuera del rango "
                        "de tiempo establecido") },
            };
            for (const Caso &c : casos) {
                SCOPED_TRACE(c.que);
                guion.limpiar();
                f->DtTmPckFecha->setDateTime(c.fecha);
                f->EdtConcepto->setText(QString::fromUtf8(c.concepto));
                f->JvCalcEdtImporte->setFocus();
                dialogos::Reemplazar(f->JvCalcEdtImporte, QLatin1String(c.importe));
                QTest::mouseClick(f->cxBtnAceptar, Qt::LeftButton);
                EXPECT_TRUE(f->isVisible());
                EXPECT_EQ(guion.textos(), QStringList { c.mensaje });
                // The concept stays exactly as typed, even the two spaces of the first case.
                EXPECT_EQ(f->EdtConcepto->text(), QString::fromUtf8(c.concepto));
            }
            // F8 shows the organism's current account, from any field.
            {
                qint32 cuenta = 0;
                // Takes the place of the current-account window and notes which organism it was
                // asked for. The block ends the replacement before the form goes on.
                platform::ScopedHook<void(const TREmpresa &)> ctacte(
                    ServiciosExternosEmpresas().MostrarCtaCteEmpresa,
                    [&](const TREmpresa &e) { cuenta = e.IdEmpresa; });
                QTest::keyClick(f->EdtConcepto, Qt::Key_F8);
                EXPECT_EQ(cuenta, afip);
            }
            // An amount beyond the limit is refused with the limits, the text kept.
            guion.limpiar();
            // The last case left a date a year back; with the proposed one restored, only the
            // amount can be refused.
            f->DtTmPckFecha->setDateTime(hoy);
            // One unit above the largest whole amount allowed, 999.999.999.
            dialogos::Reemplazar(f->JvCalcEdtImporte, QStringLiteral("1000000000"));
            QTest::keyClick(f, Qt::Key_F2);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(guion.textos(),
                QStringList { QStringLiteral(
                    "El valor debe ser un número entre -999.999.999,00 y 999.999.999,00.") });
            EXPECT_EQ(f->JvCalcEdtImporte->text(), QStringLiteral("1000000000"));
            // Cleared before the first successful save, so the messages of both saves are still
            // there to be counted at the end.
            guion.limpiar();
            f->EdtConcepto->setText(QStringLiteral("anticipo ganancias"));
            // Typed with a decimal comma; it must be stored as 1500.25.
            dialogos::Reemplazar(f->JvCalcEdtImporte, QStringLiteral("1500,25"));
            // The second pass starts once this one is stored.
            elegirOrganismo(QStringLiteral("F2"), [&] {
                AlMostrarse<TFrmVEPAlta>([&](TFrmVEPAlta *g) {
                    // The new form takes nothing from the former one: the concept is proposed
                    // again from the new organism and the amount is back at 0,00.
                    vistos << g->windowTitle() << g->EdtConcepto->text()
                           << g->JvCalcEdtImporte->text();
                    dialogos::Reemplazar(g->JvCalcEdtImporte, QStringLiteral("-80"));
                    // After the second save the organism is asked for once more; the Escape armed
                    // here is what lets the command return.
                    elegirOrganismo(QString());
                    QTest::keyClick(g, Qt::Key_F2);
                });
            });
            QTest::keyClick(f, Qt::Key_F2);
        });
    });
    const TComandoMenu comando = ComandoMenu(QStringLiteral("ActImpuestosVEP"));
    ASSERT_TRUE(bool(comando));
    // Runs the whole chain of windows and returns when the organism dialogue is cancelled.
    comando();
    EXPECT_EQ(vistos,
        (QStringList { QStringLiteral("VEP de AFIP DGI"), QStringLiteral("VEP de AFIP DGI"),
            QStringLiteral("VEP de ARBA Ingresos Brutos"),
            QStringLiteral("VEP de ARBA Ingresos Brutos"), QStringLiteral("0,00") }));
    EXPECT_EQ(guion.textos().count(QStringLiteral("VEP creado exitosamente.")), 2);
    const QStringList filas = veps();
    ASSERT_EQ(filas.size(), 2);
    // The concept's first letter in upper case.
    EXPECT_TRUE(filas[0].startsWith(
        QStringLiteral("102|2|%1|Anticipo ganancias|P|1500.250000000|").arg(afip)))
        << filas[0].toStdString();
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("|-1500.250000000|P|Anticipo ganancias|1")))
        << filas[0].toStdString();
    EXPECT_TRUE(filas[1].startsWith(
        QStringLiteral("102|2|%1|VEP de ARBA Ingresos Brutos|P|-80.000000000|").arg(arba)))
        << filas[1].toStdString();
    // The negative amount typed in the form, -80, reaches the account as 80 and takes the second
    // number.
    EXPECT_TRUE(filas[1].endsWith(QStringLiteral("|80.000000000|P|VEP de ARBA Ingresos Brutos|2")))
        << filas[1].toStdString();
}

// From the form, through a link that fails as the VEP commits and a server out of reach while
// the workstation looks for it: the user is told nothing is known, the form shows again with
// what was typed, and "Aceptar" once the server is back finds the VEP stored by the first attempt
// instead of storing a second one.
TEST_F(VEPTest, TheFormRetriedAfterAnUncertainSaveStoresOneVEP)
{
    testsupport::ConexionPorRelevo conexion;
    ASSERT_TRUE(conexion.abierta) << DtMod->MyConnection->lastErrorText().toStdString();
    MsjGuion guion;
    QStringList vistos;
    elegirOrganismo(QStringLiteral("F1"), [&] {
        AlMostrarse<TFrmVEPAlta>([&](TFrmVEPAlta *f) {
            f->EdtConcepto->setText(QStringLiteral("anticipo ganancias"));
            dialogos::Reemplazar(f->JvCalcEdtImporte, QStringLiteral("250"));
            // Both faults are armed before F2: the reply to the committing call is lost, and the
            // refused connections keep the workstation from looking the VEP up. Without the second
            // it would find the VEP by itself and the form would not come back.
            conexion.relevo.perderRespuesta("CALL NumerarComprobanteAlFinal");
            conexion.relevo.rechazarConexiones(true);
            AlMostrarse<TFrmVEPAlta>([&](TFrmVEPAlta *g) {
                vistos << g->EdtConcepto->text() << g->JvCalcEdtImporte->text();
                // The form must be back because of the lost reply and not because a field was
                // refused.
                EXPECT_TRUE(conexion.relevo.respuestaPerdida());
                // The server is within reach again before F2, so this attempt can find the VEP;
                // the cancelling answer is armed before it too, since the run goes on to the
                // organism dialogue.
                conexion.relevo.rechazarConexiones(false);
                elegirOrganismo(QString());
                QTest::keyClick(g, Qt::Key_F2);
            });
            QTest::keyClick(f, Qt::Key_F2);
        });
    });
    const TComandoMenu comando = ComandoMenu(QStringLiteral("ActImpuestosVEP"));
    ASSERT_TRUE(bool(comando));
    comando();
    // The concept comes back with the capital the first attempt gave it, the amount as it was
    // typed.
    EXPECT_EQ(
        vistos, (QStringList { QStringLiteral("Anticipo ganancias"), QStringLiteral("250") }));
    const QStringList textos = guion.textos();
    // One message from the uncertain attempt and two from the retry: the notice that the VEP was
    // already stored, then the same success message as any save.
    ASSERT_EQ(textos.size(), 3) << textos.join(u'\n').toStdString();
    EXPECT_TRUE(
        textos[0].startsWith(QStringLiteral("Se perdió la conexión con el servidor mientras "
                                            "se guardaba el comprobante y no se pudo volver "
                                            "a conectar")))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Ya se guardó como ")))
        << textos[1].toStdString();
    EXPECT_EQ(textos[2], QStringLiteral("VEP creado exitosamente."));
    const QStringList filas = veps();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].startsWith(
        QStringLiteral("102|2|%1|Anticipo ganancias|P|250.000000000|").arg(afip)))
        << filas[0].toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CCEmpre")).toInt(), 1);
    // Its registration, left undone by the attempt whose end was not seen, is completed once.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Alta Comprobante'"))
            .toInt(),
        1);
    // Two attempts, one number used.
    EXPECT_EQ(proximo(pruebas::kPtoVta, 102), 2);
}

TEST_F(VEPTest, ABlockedOrganismIsSkippedAndTheDialogueAsksAgain)
{
    const qint32 bloqueado = organismo(QStringLiteral("F9"), QStringLiteral("Bloqueado"), 20);
    // The organism is stored in state 20 like the others and then set to 45 in the table; that
    // state is what brings the blocked message.
    exec(QStringLiteral("UPDATE Empresas SET Estado = 45 WHERE Id_Empresa = %1").arg(bloqueado));
    MsjGuion guion;
    // The form never shows: after the message the organism dialogue comes again.
    elegirOrganismo(QStringLiteral("F9"), [&] { elegirOrganismo(QString()); });
    // Opened directly and not through the menu. It returns once the second organism dialogue is
    // cancelled; the message appears once, for the blocked organism, and nothing is stored.
    MostrarVEPAlta();
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(guion.textos(),
        QStringList {
            QStringLiteral("Empresa bloqueada para realizar cualquier tipo de Operación") });
}

} // namespace
