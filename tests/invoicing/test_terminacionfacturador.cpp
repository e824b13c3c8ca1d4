// Finishing a voucher on the invoicing screen as a user does: F9 and its checks in order, the
// number given by hand, a failed save, leaving the screen, the mail, and whole sales stored end
// to end with their prompts, payment and print.

#include "articles/pantalla/frmarticulosmuestra.h"
#include "companies/frmempresasmuestra.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/frmfloatdlg.h"
#include "invoicing/cobrocomprobante.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/copiacomprobante.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "invoicing/pantalla/frmdlgvuelto.h"
#include "invoicing/terminacionfacturador.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/cobros_prueba.h"
#include "tests/invoicing/confirmacion_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "vouchers/pantalla/editimporte.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;
using platform::ScopedHook;

// The question asked when a voucher that has been started would be lost, by Esc or by "Salir".
// Without a started voucher neither of them asks.
const QString kCancelar = QStringLiteral("Desea cancelar la Operación?");

// What finishing asks of the subsystems above invoicing, recorded.
class TerminacionGrabada
{
public:
    // One text per call, in the order of the calls, such as "credito 40 P " followed by the
    // amount. Tests read the last entry to learn how far the checks got, or the whole list to see
    // that nothing else was called.
    QStringList llamadas;
    // What the credit check answers; false makes F9 stop there.
    bool credito = true;
    // What the fiscal check answers. It has no effect while the voucher's EsFiscal is off, because
    // the check is then not called.
    bool fiscal = true;

private:
    // Must stay above the hooks: members are initialised in the order of their declaration, and
    // the hooks below use this reference to find the slot they replace.
    TServiciosTerminacion &s = ServiciosTerminacion();
    // The lambdas hold `this`, so the recorder has to stay where it was built for as long as its
    // hooks are in place. The tests keep it as a local variable.
    ScopedHook<bool(qint32, QChar, const TImporte &, TRRiesgoCredito &)> m_credito {
        s.VerificarLimiteCredito,
        [this](qint32 id, QChar divisa, const TImporte &importe, TRRiesgoCredito &r) {
            llamadas
                << QStringLiteral("credito %1 %2 %3").arg(id).arg(divisa).arg(importe.toString());
            // The risk window receives this same record, so filling in the company here is what
            // lets the test see "riesgo 40".
            r.IdEmpresa = id;
            return credito;
        }
    };
    ScopedHook<void(const TRRiesgoCredito &)> m_riesgo { s.MostrarCtaCteRiesgoFinanciero,
        [this](const TRRiesgoCredito &r) {
            llamadas << QStringLiteral("riesgo %1").arg(r.IdEmpresa);
        } };
    ScopedHook<void(const TRComprobante &)> m_mail { s.EnviarComprobantesPorMail,
        [this](const TRComprobante &c) {
            llamadas << QStringLiteral("mail %1").arg(c.IdComprobante);
        } };
    // Records the call without reading the draft; the answer is whatever the test left in
    // `fiscal`.
    ScopedHook<bool(TEdicionComprobante &)> m_fiscal { s.ValidarComprobanteFiscal,
        [this](TEdicionComprobante &) {
            llamadas << QStringLiteral("fiscal");
            return fiscal;
        } };
};

// Runs finishing from the key press to the stored rows. A test builds a voucher with
// comprobante(), which types it on the screen, presses a key with tecla(), and then looks at three
// things: the messages caught by MsjGuion, the calls noted by TerminacionGrabada, and the
// database. MsjGuion must exist before the key is pressed, because the messages appear while the
// key is being handled.
class TerminacionTest : public GrabacionFacturadorTest
{
protected:
    // Adds a final consumer, code CF, and two payment conditions: 20, of type 2, due in 30 days,
    // and 21, of type 1, cash. The scripted dialogs answer with these ids and types, so both
    // places have to agree.
    void sembrar() override
    {
        GrabacionFacturadorTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Id_Pais, CodigoProvincia, CuentaCC, Divisa, Estado) "
             "VALUES (50, 5, 1, 'CF', 'Consumidor Final', 'C', 1, 99, '', 200, 1, 0, 'P', 20)");
        exec("INSERT INTO CondicionesPago (Id_CondicionPago, TipoCondicionPago, Descripcion, "
             "DiasFVtoComprobante) VALUES (20, 2, '30 días', '30'), (21, 1, 'Contado', '0')");
    }
    void TearDown() override
    {
        // A global of the printing side. Reset here so that what one test printed does not reach
        // the next.
        FormularioFrm = TRFormularioFrm();
        GrabacionFacturadorTest::TearDown();
    }

    // F9 (or another key) on the line grid, where the user types.
    static void tecla(TFrmFacturador &frm, int t, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The events are processed before returning, so work that the key handler left queued has
        // run by the time the caller checks.
        QTest::keyClick(frm.DBGrdFact, Qt::Key(t), m);
        QApplication::processEvents();
    }
    // For failure texts: a voucher that was not stored usually left its reason in one of these
    // messages.
    QString mensajes(const MsjGuion &g) { return g.textos().join(u'\n'); }
    qint64 guardados() { return filas("Facturas"); }
    // Tipo and number of each stored voucher, in the order they were stored.
    QStringList comprobantes()
    {
        // Gives texts such as "25|00000777". Tests split them at the bar or compare their start,
        // so the type has to stay first.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, NroComprobante) "
                                      "FROM Facturas ORDER BY Id_Comprobante"));
    }
    // Means something once a voucher is stored, since MAX over an empty table is NULL; the tests
    // first check that there is one.
    qint32 ultimoId() { return qint32(entero("SELECT MAX(Id_Comprobante) FROM Facturas")); }
    // Grants the permission to user 7. Some permissions carry a parameter in Valor: 23 holds the
    // minimum amount to invoice, while 11 needs none.
    void permiso(int id, const char *valor = "")
    {
        exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) "
                            "VALUES (7, %1, '%2', 20)")
                 .arg(id)
                 .arg(QString::fromLatin1(valor)));
    }
};

// One draft goes through the checks one after another. Each block makes one check fail, and since
// the earlier ones pass by then, the last recorded call shows the order. At the end the same draft
// is stored, which proves that the refusals left it usable.
TEST_F(TerminacionTest, LosControlesCorrenEnOrdenYNingunoTocaElBorrador)
{
    // The flag goes into the table before the branch is positioned, so that the branch in use has
    // the limit check turned on.
    exec("UPDATE Sucursales SET ChequearLimiteCtaCte = 1 WHERE Id_Sucursal = 1");
    ASSERT_TRUE(PosicionarSucursal(1));
    TerminacionGrabada t;
    t.credito = false;
    TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "2" } });
    ASSERT_TRUE(frm.cxBtnTerminar->isEnabled());
    // The reference for all the refusals below: the same draft id and the same content after each
    // of them.
    const qint64 idTmpAntes = frm.Edicion().IdCompTmp();
    const QString antes = fotoBorrador();
    const QString total = columnaCabecera("TotalPantalla").toString();
    // Presses F9 and expects a refusal. The log is cleared first and its last entry compared: in
    // the minimum amount case that is still the credit call, so the credit check had passed and
    // the fiscal one was not reached. An empty log compares as an empty text.
    auto f9 = [&](const QStringList &esperados, const QString &llamada) {
        t.llamadas.clear();
        MsjGuion guion;
        tecla(frm, Qt::Key_F9);
        EXPECT_EQ(guion.textos(), esperados);
        EXPECT_EQ(t.llamadas.isEmpty() ? QString() : t.llamadas.last(), llamada);
        EXPECT_EQ(guardados(), 0);
        EXPECT_EQ(frm.Edicion().IdCompTmp(), idTmpAntes);
        EXPECT_EQ(fotoBorrador(), antes);
        EXPECT_TRUE(frm.isEnabled());
    };

    {
        SCOPED_TRACE("límite de cuenta corriente sin la ventana de riesgo");
        // Without the risk window's action, the excess is told in a message; with it visible, the
        // window opens in place of the message, as the next block shows.
        frm.Edicion().ActEmpCtaCteRiesgoFinanciero->setVisible(false);
        f9({ QStringLiteral("El Comprobante supera el límite de Cta.Cte.") },
            QStringLiteral("credito 40 P ") + total);
    }
    {
        SCOPED_TRACE("con la ventana de riesgo");
        frm.Edicion().ActEmpCtaCteRiesgoFinanciero->setVisible(true);
        f9({}, QStringLiteral("riesgo 40"));
    }
    // From here on the credit check passes, so it is recorded without stopping the voucher.
    t.credito = true;
    {
        SCOPED_TRACE("venta bajo costo sin el permiso 11");
        // A supervisor would not need the permission, so the user is made an ordinary one for this
        // block.
        platform::ScopedSetter<std::function<bool()>> noSupervisor(
            FijarEsSupervisor, [] { return false; });
        // Kept as text so that the exact decimal can be put back; a changed digit would break the
        // comparison with the first snapshot in the next block.
        const QString ganancia = textoCabecera("TotalGanancia");
        cabecera([](platform::Query &q) { fijar(q, "TotalGanancia", "0"); });
        MsjGuion guion;
        tecla(frm, Qt::Key_F9);
        // Two messages: the warning, whose text is checked, and then the refusal for lack of
        // permission 11.
        ASSERT_EQ(guion.textos().size(), 2) << mensajes(guion).toStdString();
        EXPECT_EQ(guion.textos().first(),
            QStringLiteral("Esta realizando una operación por debajo del costo."));
        EXPECT_EQ(guardados(), 0);
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("TotalGanancia")).setAsDecimal(ganancia);
        });
    }
    {
        SCOPED_TRACE("importe mínimo");
        // The parameter is far above this draft's total. The message shows it formatted,
        // 100.000,00.
        permiso(23, "100000");
        f9({ QStringLiteral(
               "No ha superado el importe mínimo de facturación establecido de ( 100.000,00 ).") },
            QStringLiteral("credito 40 P ") + total);
        // The user is sent back to the lines, where the amount can be raised.
        EXPECT_EQ(frm.focusWidget(), frm.DBGrdFact);
        // Removes the minimum, or the following blocks would stop at it instead of at their own
        // check.
        exec("DELETE FROM UsuariosPermisos");
    }
    {
        SCOPED_TRACE("exportación sin sus datos");
        // Marks the voucher as an export one while its draft has no export data; turned off again
        // so that the next check is reached.
        frm.Edicion().ESWSFex = true;
        f9({ QStringLiteral("Debe completar los datos de Exportación.") },
            QStringLiteral("credito 40 P ") + total);
        frm.Edicion().ESWSFex = false;
    }
    {
        SCOPED_TRACE("la impresora fiscal no lo acepta");
        // No message is expected here: the refusal comes from the hook, which shows none, and the
        // screen adds none of its own.
        frm.Edicion().EsFiscal = true;
        t.fiscal = false;
        f9({}, QStringLiteral("fiscal"));
        // With this off the fiscal check is not called, which is why the last F9 can store the
        // voucher although t.fiscal is still false.
        frm.Edicion().EsFiscal = false;
    }

    // Every check passes: stored, and the screen starts a new draft for the next customer.
    MsjGuion guion;
    tecla(frm, Qt::Key_F9);
    EXPECT_EQ(guardados(), 1) << mensajes(guion).toStdString();
    // A stored draft is replaced and its header row deleted, which is the opposite of what the
    // refusals above must do.
    EXPECT_NE(frm.Edicion().IdCompTmp(), idTmpAntes);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                         .arg(idTmpAntes)),
        0);
    EXPECT_FALSE(frm.Edicion().InicializoComp);
    EXPECT_TRUE(frm.PnlEmp->isEnabled());
    EXPECT_TRUE(frm.DBEditCodigoEmp->text().isEmpty());
    // The screen remembers the voucher it has just stored, although its draft is already another
    // one.
    EXPECT_EQ(frm.Edicion().IdUltCompGenerado, ultimoId());
}

// Calls the check directly instead of pressing F9, so a draft with nothing but its gain set is
// enough. It fixes the limit: a gain of 0 counts as below cost, and one of 0.01 does not.
TEST_F(TerminacionTest, LaVentaBajoCostoPideElPermiso11)
{
    // Otherwise the permission would not decide the result.
    platform::ScopedSetter<std::function<bool()>> noSupervisor(
        FijarEsSupervisor, [] { return false; });
    // `mensajes` tells the outcomes apart: 2 is the warning plus the refusal, 1 is the warning
    // alone because the permission lets the sale through, and 0 means that there was nothing to
    // warn about.
    struct Caso
    {
        const char *que;
        F modo;
        const char *ganancia;
        bool conPermiso;
        bool pasa;
        int mensajes;
    };
    const Caso casos[] = {
        { "ganancia exactamente 0", F::TFFactArticulos, "0", false, false, 2 },
        { "pérdida, con el permiso", F::TFFactArticulos, "-5", true, true, 1 },
        { "un centavo de ganancia", F::TFFactArticulos, "0.01", false, true, 0 },
        { "una compra no se controla", F::TFFCompraArticulos, "-5", false, true, 0 },
        { "un movimiento de stock tampoco", F::TFEgresoStock, "0", false, true, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // Cases share the database, so a permission granted to one must not help the next.
        exec("DELETE FROM UsuariosPermisos");
        if (c.conPermiso)
            permiso(11);
        TFrmFacturador &frm = abrir(c.modo);
        cabecera([&](platform::Query &q) { fijar(q, "TotalGanancia", c.ganancia); });
        MsjGuion guion;
        EXPECT_EQ(VerificarVentaBajoCosto(frm.Edicion()), c.pasa);
        EXPECT_EQ(guion.textos().size(), c.mensajes) << mensajes(guion).toStdString();
        cerrar();
    }
}

// Ctrl+F9 finishes with a number and a date given by hand. The steps build on each other: the
// first invoice supplies the number that is then refused, and the refused draft is the one stored
// with a free number.
TEST_F(TerminacionTest, CtrlF9GuardaConElNumeroYLaFechaDados)
{
    QStringList pedidos;
    // The dialog hook returns whatever this holds when it is called, so it is set before each key
    // press.
    QString numero;
    // Notes the title and the proposed point of sale, and accepts that proposal by leaving
    // idPtoVta as it came.
    ScopedHook<bool(const QString &, quint8, qint32 &, QString &)> nro(
        DialogosTerminacion().PedirNroCompLegalPtoVta,
        [&](const QString &titulo, quint8, qint32 &idPtoVta, QString &n) {
            pedidos << titulo + QStringLiteral(" en ") + QString::number(idPtoVta);
            n = numero;
            return true;
        });
    // A fixed date, so that the stored one can be recognised as the one given here.
    ScopedHook<TModalResult(const QString &, TDateTime &)> fecha(
        ServiciosFacturador().PedirFecha, [](const QString &, TDateTime &f) {
            f = QDateAFecha(QDate(2026, 12, 1));
            return TModalResult(QMessageBox::Ok);
        });

    // A purchase does nothing: nothing asked.
    {
        TFrmFacturador &frm = abrir(F::TFFCompraArticulos);
        // Takes the first type that the set contains, so the test does not depend on a particular
        // purchase number.
        quint8 tipoCompra = 1;
        while (!TiposCompras.contiene(tipoCompra))
            ++tipoCompra;
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipoCompra);
        });
        // Enabled by hand so that a disabled button cannot be the reason why nothing happens.
        frm.cxBtnTerminar->setEnabled(true);
        MsjGuion guion;
        // Goes straight to the key routine, without passing through the grid.
        TeclaFacturador(frm, Qt::Key_F9, Qt::ControlModifier);
        EXPECT_TRUE(pedidos.isEmpty());
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_EQ(guardados(), 0);
        cerrar();
    }

    // The first invoice takes the numerator's number; the same number typed again is refused.
    TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "1" } });
    {
        MsjGuion guion;
        tecla(frm, Qt::Key_F9);
    }
    // The next lines take the first stored voucher apart, so there has to be one.
    ASSERT_EQ(guardados(), 1);
    // The text is "type|number": the first part gives the type for the numerator queries, the
    // second the number to repeat.
    const QStringList primero = comprobantes().first().split(u'|');
    const quint8 tipo = quint8(primero[0].toInt());
    // Same customer and same mode as before, so the draft gets the type under which the number is
    // already taken.
    teclearComprobante(frm, "C40", { { "A2", "3" } });
    const QString antes = fotoBorrador();
    numero = primero[1];
    {
        MsjGuion guion;
        tecla(frm, Qt::Key_F9, Qt::ControlModifier);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El Comprobante Especificado ya Existe") });
        // A single entry also confirms that the purchase above did not ask for a number.
        EXPECT_EQ(pedidos, QStringList { GetNombreComprobante(tipo) + QStringLiteral(" en 1") });
        EXPECT_EQ(guardados(), 1);
        // A refused number must not cost the user the lines already typed.
        EXPECT_EQ(fotoBorrador(), antes);
    }
    // A free number is stored as given, with the date given.
    numero = QStringLiteral("00000777");
    // Read before the save, to compare the numerator afterwards.
    const qint64 siguiente = proximoNro(tipo);
    {
        MsjGuion guion;
        tecla(frm, Qt::Key_F9, Qt::ControlModifier);
        EXPECT_EQ(guardados(), 2) << mensajes(guion).toStdString();
    }
    EXPECT_EQ(comprobantes().last(), QString::number(tipo) + QStringLiteral("|00000777"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DATE(Fecha) FROM Facturas WHERE Id_Comprobante = %1")
                        .arg(ultimoId()))
                  .toDate(),
        QDate(2026, 12, 1));
    // A number given by hand may leave the numerator where it was or move it forward, but must not
    // take it back, which would offer used numbers again.
    EXPECT_GE(proximoNro(tipo), siguiente);
    EXPECT_FALSE(frm.Edicion().InicializoComp);
}

// What happens to the draft when the save itself fails. Normally it is kept for another try; an
// express voucher, or an electronic one whose authorization was cancelled, goes on to a new draft.
TEST_F(TerminacionTest, UnaGrabacionFallidaConservaElBorradorSalvoExpressOAutorizacionFallida)
{
    // `sigue` is express, or electronico together with canceloAutorizacion. The last two cases
    // differ just in `electronico`, which shows that the cancelled authorization does not count by
    // itself.
    struct Caso
    {
        const char *que;
        bool express;
        bool electronico;
        bool canceloAutorizacion;
        bool sigue;
    };
    const Caso casos[] = {
        { "en pantalla", false, false, false, false },
        { "electrónico sin autorización cancelada", false, true, false, false },
        { "express", true, false, false, true },
        { "electrónico con la autorización fallida", false, true, true, true },
        { "una autorización cancelada no cuenta sin electrónico", false, false, true, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "1" } });
        frm.Edicion().EsExpress = c.express;
        frm.Edicion().EsWS = c.electronico;
        frm.Edicion().CanceloAutorizFE = true; // left over from an earlier voucher: never counts
        // Makes the save fail at the step that confirms the data. The flag is written from inside
        // the step, as a value produced during this save and not one that was there when F9 was
        // pressed.
        ScopedHook<bool(TEdicionComprobante &)> falla(
            pasos().ConfirmarDatosComprobante, [&](TEdicionComprobante &) {
                FrmFacturador->Edicion().CanceloAutorizFE = c.canceloAutorizacion;
                return false;
            });
        // Changes when the screen starts another draft, so comparing it afterwards tells whether
        // the screen went on.
        const qint64 idTmp = frm.Edicion().IdCompTmp();
        MsjGuion guion;
        tecla(frm, Qt::Key_F9);
        EXPECT_EQ(guardados(), 0);
        // The screen has to accept input again after the failure, in both outcomes.
        EXPECT_TRUE(frm.isEnabled());
        EXPECT_EQ(frm.Edicion().IdCompTmp() != idTmp, c.sigue);
        // The line is gone if the draft was dropped, and still there, exactly once, if it was
        // kept.
        EXPECT_EQ(entero(QStringLiteral(
                      "SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %1")
                             .arg(idTmp)),
            c.sigue ? 0 : 1);
        EXPECT_EQ(frm.Edicion().InicializoComp, !c.sigue);
        if (!c.sigue) {
            // With the draft kept, the focus waits on the finish button so that the user can try
            // again.
            EXPECT_EQ(frm.focusWidget(), frm.cxBtnTerminar);
        }
        // Closes the screen before the next case opens its own.
        cerrar();
    }
}

// Leaving the screen, by key and by button, with and without a started voucher. The two ways
// differ after a Yes: Esc drops the draft but keeps the screen open, "Salir" closes it.
TEST_F(TerminacionTest, EscYSalir)
{
    // No voucher started: Esc closes at once.
    {
        TFrmFacturador &frm = mostrar(F::TFFactArticulos);
        MsjGuion guion;
        // The key goes to the form itself and not to the line grid, where tecla() sends it.
        QTest::keyClick(&frm, Qt::Key_Escape);
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_FALSE(frm.isVisible());
        EXPECT_EQ(frm.ResultadoModal(), QMessageBox::Cancel);
        cerrar();
    }
    // A started voucher: asked; No keeps it, Yes starts a new draft on the open screen.
    {
        TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "1" } });
        const qint64 idTmp = frm.Edicion().IdCompTmp();
        MsjGuion guion;
        // The answers are used in order: No for the first Esc, Yes for the second.
        guion.responderNo().responderSi();
        QTest::keyClick(&frm, Qt::Key_Escape);
        // One question so far, and the line is still there, because the answer was No.
        EXPECT_EQ(guion.textos(), QStringList { kCancelar });
        EXPECT_EQ(renglones(), 1);
        QTest::keyClick(&frm, Qt::Key_Escape);
        EXPECT_TRUE(frm.isVisible());
        // After the Yes, a different draft that has not been started, with the old one deleted
        // from the table.
        EXPECT_NE(frm.Edicion().IdCompTmp(), idTmp);
        EXPECT_FALSE(frm.Edicion().InicializoComp);
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                       .arg(idTmp)),
            0);
        cerrar();
    }
    // "Salir" with a started voucher: No stays, Yes closes and leaves no draft behind.
    {
        TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "1" } });
        const qint64 idTmp = frm.Edicion().IdCompTmp();
        MsjGuion guion;
        // As with Esc: the first click is answered No, the second Yes.
        guion.responderNo().responderSi();
        frm.cxBtnSalir->click();
        EXPECT_TRUE(frm.isVisible());
        frm.cxBtnSalir->click();
        EXPECT_EQ(guion.textos(), (QStringList { kCancelar, kCancelar }));
        EXPECT_FALSE(frm.isVisible());
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                       .arg(idTmp)),
            0);
        cerrar();
    }
}

// The look-ups of the keyboard map on a screen in use: Ctrl+F2 finds a stored voucher of the
// draft's type by point of sale and number (typing the type first when the draft has none yet)
// and opens it in the browser, or says it does not exist; F5 opens the company's master form
// only alone or with two or more modifiers; Shift+F6, not F6 alone, lists the company's
// unbilled delivery notes.
TEST_F(TerminacionTest, ConsultasDelTecladoCtrlF2F5YShiftF6)
{
    // Read by the hook at the moment of the call, so each block sets the number it wants found.
    QString numero;
    // Answers for the user with point of sale 1 and leaves the second argument alone.
    ScopedHook<TModalResult(quint16 &, QString &, QString &)> pedir(
        DialogosTerminacion().PedirSucursalYNumero,
        [&](quint16 &idPtoVta, QString &, QString &nro) {
            idPtoVta = 1;
            nro = numero;
            return TModalResult(QMessageBox::Ok);
        });
    // Ids of the vouchers that the look-up asks to open, recorded in place of opening a browser.
    QList<qint32> abiertos;
    ScopedHook<void(qint32)> abrirComp(
        ServiciosExternosEmpresas().AbrirComprobante, [&](qint32 id) { abiertos << id; });
    QList<qint64> fichas;
    ScopedHook<void(qint64)> ficha(
        DialogosGrilla().MostrarDatosEmpresa, [&](qint64 id) { fichas << id; });
    QList<qint32> remitos;
    ScopedHook<void(qint32)> listaRemitos(
        DialogosTerminacion().MostrarRemitosNoFacturados, [&](qint32 id) { remitos << id; });

    // This invoice is the one to be found. Storing it also leaves the screen with a fresh draft
    // that has no type, as the first look-up needs.
    TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "1" } });
    {
        MsjGuion guion;
        tecla(frm, Qt::Key_F9);
    }
    ASSERT_EQ(guardados(), 1);
    const qint32 id = ultimoId();
    // The part after the bar, which is the number as stored.
    const QString guardado = comprobantes().first().split(u'|').value(1);
    ASSERT_EQ(textoCabecera("Tipo").toInt(), 0); // the next draft has no type yet

    {
        SCOPED_TRACE("Ctrl+F2 sin tipo todavía, con un número que no existe");
        numero = QStringLiteral("99999999");
        MsjGuion guion;
        tecla(frm, Qt::Key_F2, Qt::ControlModifier);
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Comprobante inexistente.") });
        // The type chosen for the search stays in the draft, although no voucher was found.
        EXPECT_NE(textoCabecera("Tipo").toInt(), 0);
        EXPECT_TRUE(abiertos.isEmpty());
    }

    // Without a company F5 has no master form to show.
    tecla(frm, Qt::Key_F5);
    EXPECT_TRUE(fichas.isEmpty());
    // Gives the draft a company and, as it is the same customer, the type of the stored invoice.
    // Without that the look-up by number would search under another type.
    teclearComprobante(frm, "C40", { { "A2", "1" } });
    {
        SCOPED_TRACE("Ctrl+F2 con el número guardado, del tipo del borrador");
        numero = guardado;
        MsjGuion guion;
        tecla(frm, Qt::Key_F2, Qt::ControlModifier);
        // The stored voucher was opened, once, and the failed search before it had opened nothing.
        EXPECT_EQ(abiertos, QList<qint32> { id });
        EXPECT_TRUE(guion.textos().isEmpty()) << mensajes(guion).toStdString();
    }
    struct Caso
    {
        const char *que;
        Qt::KeyboardModifiers mods;
        bool abre;
    };
    // A single modifier blocks the key and two let it through again, so Ctrl+F5 does nothing while
    // Ctrl+Alt+F5 opens the form for company 40.
    const Caso casos[] = {
        { "F5 sola", Qt::NoModifier, true },
        { "Ctrl+F5", Qt::ControlModifier, false },
        { "Mayús+F5", Qt::ShiftModifier, false },
        { "Ctrl+Alt+F5", Qt::ControlModifier | Qt::AltModifier, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // Cleared for each case, because an earlier one may have opened the form.
        fichas.clear();
        tecla(frm, Qt::Key_F5, c.mods);
        EXPECT_EQ(fichas, c.abre ? QList<qint64> { 40 } : QList<qint64> {});
    }
    tecla(frm, Qt::Key_F6);
    tecla(frm, Qt::Key_F6, Qt::ShiftModifier);
    // Two key presses and one entry.
    EXPECT_EQ(remitos, QList<qint32> { 40 });
}

// The express panel's code edit takes a typed customer as the company panel does, and "Alta
// Rápida" opens its master form and takes back what was changed there.
TEST_F(TerminacionTest, ElPanelExpressTomaElCodigoTecleadoYLaAltaRapida)
{
    // The express mode shows its own customer panel, with another code edit and another button for
    // the master form.
    TFrmFacturador &frm = mostrar(F::TFNPedidoArticulosExpress);
    frm.resize(1100, 640);
    {
        MsjGuion guion;
        QTest::mouseClick(frm.JvXPBtnABMEmpExp, Qt::LeftButton); // no customer yet: nothing
        // Typed in lower case: the code C40 must be found all the same.
        dialogos::Completar(frm.JvEditCodEmpExpress, QStringLiteral("c40"));
    }
    EXPECT_EQ(textoCabecera("Id_Empresa").toInt(), 40);
    QList<qint64> fichas;
    // Stands for the master form and renames the company while it is "open". The draft can show
    // the new name only if the company is read again after the form returns.
    ScopedHook<void(qint64)> ficha(DialogosGrilla().MostrarDatosEmpresa, [&](qint64 id) {
        fichas << id;
        exec("UPDATE Empresas SET Nombre = 'Cuarenta Renovada SA' WHERE Id_Empresa = 40");
    });
    QTest::mouseClick(frm.JvXPBtnABMEmpExp, Qt::LeftButton);
    // One entry, from the second click; the first one, without a customer, must not have opened
    // the form.
    EXPECT_EQ(fichas, QList<qint64> { 40 });
    EXPECT_EQ(textoCabecera("EmpresaNombre"), QStringLiteral("Cuarenta Renovada SA"));
}

// The mail goes out for a sale whose mail action is visible, and not for an electronic voucher
// still to be authorized, a purchase or a stock movement.
TEST_F(TerminacionTest, ElMailDelComprobanteGuardado)
{
    // `accion` is the visibility of the mail action and `electronico` sets EsWS; `enviado` is
    // whether the mail service must be called.
    struct Caso
    {
        const char *que;
        F modo;
        bool accion;
        bool electronico;
        bool enviado;
    };
    const Caso casos[] = {
        { "una venta", F::TFFactArticulos, true, false, true },
        { "sin la acción", F::TFFactArticulos, false, false, false },
        { "electrónica sin autorizar", F::TFFactArticulos, true, true, false },
        { "una compra", F::TFFCompraArticulos, true, false, false },
        { "un movimiento de stock", F::TFEgresoStock, true, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // New in each pass, so its log starts empty and its hooks end with the case.
        TerminacionGrabada t;
        TFrmFacturador &frm = abrir(c.modo);
        frm.Edicion().ActMailEnviarComprobantes->setVisible(c.accion);
        frm.Edicion().EsWS = c.electronico;
        // The action mails the voucher held in CMail and not the draft on screen. 31 is a mere
        // mark here: the hook records it without looking for a stored voucher.
        frm.Edicion().CMail.IdComprobante = 31;
        frm.Edicion().ActMailEnviarComprobantes->trigger();
        EXPECT_EQ(
            t.llamadas, c.enviado ? QStringList { QStringLiteral("mail 31") } : QStringList());
        cerrar();
    }
    // Nobody provides the mail yet: the user is told.
    platform::ScopedFallbacks<TServiciosTerminacion> sinMail(ServiciosTerminacion());
    TFrmFacturador &frm = abrir(F::TFFactArticulos);
    frm.Edicion().CMail.IdComprobante = 31;
    MsjGuion guion;
    frm.Edicion().ActMailEnviarComprobantes->trigger();
    // Without a provider the user gets a message and the action does not fail in silence.
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Disponible próximamente.") });
}

// ---- Whole vouchers, end to end ---------------------------------------------------------------

TEST_F(TerminacionTest, UnaFacturaACuentaCorrienteConF9SeGuardaImprimeYDejaOtroBorrador)
{
    // Removed together with its contents when the test ends, so it has to outlive the printing and
    // the check that the file exists.
    QTemporaryDir pdfs;
    QStringList impresos;
    // One copy and no preview, so that printing runs through without waiting for a user.
    ScopedHook<TAjustesImpresionTipo(qint32, quint8)> ajustes(
        ServiciosImpresionComprobante().GetAjustesImpresionTipo, [](qint32, quint8) {
            TAjustesImpresionTipo a;
            a.Copias = 1;
            a.Previsualizar = false;
            return a;
        });
    // Accepts the number of copies proposed, without changing it.
    ScopedHook<bool(const QString &, qint32 &)> copias(
        ServiciosImpresionComprobante().PreguntarCopias,
        [](const QString &, qint32 &) { return true; });
    // Lets the real printing routine run but sends its result to a file. The title is noted first,
    // so the test can count the prints as well as find the PDF.
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        pdf(ServiciosImpresionComprobante().ImprimirFormulario,
            [&](const QString &titulo, const QString &frm, const QString &, bool, bool multi,
                bool fuentes, quint8, quint8 impresora) {
                impresos << titulo;
                return ::ImprimirFormulario(titulo, frm,
                    pdfs.filePath(QStringLiteral("factura.pdf")), false, multi, fuentes, 0,
                    impresora);
            });
    PromptsYCobroReales reales;
    TerminacionGrabada t;
    CobrosGrabados cobros;

    TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "2" }, { "A2", "1" } });
    // Turns on the finishing prompts; the scripted dialogs below answer them.
    frm.Edicion().MuestraDlgs = true;
    const qint64 idTmp = frm.Edicion().IdCompTmp();
    MsjGuion guion;
    DialogosGuionados d;
    // Declares a due-date variable and chooses condition 20, of type 2, seeded as 30 days. That
    // choice is what makes this a sale on account.
    d.variables = { QStringLiteral("FechaVtoComprobante") };
    d.condicion = 20;
    d.tipoCondicion = 2;
    tecla(frm, Qt::Key_F9);

    ASSERT_EQ(guardados(), 1) << mensajes(guion).toStdString();
    const qint32 id = ultimoId();
    EXPECT_TRUE(d.pedidos.contains(QStringLiteral("Condición de Pago")))
        << d.pedidos.join(u',').toStdString();
    // The condition chosen in the dialog reached the stored invoice.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Id_CondicionPago FROM Facturas WHERE Id_Comprobante = %1")
                  .arg(id))
            .toInt(),
        20);
    // Its current-account movement for the whole voucher.
    EXPECT_EQ(
        importe(
            QStringLiteral("SELECT SUM(Importe) FROM CCEmpre WHERE Id_Comprobante = %1").arg(id)),
        importe(QStringLiteral("SELECT Total FROM Facturas WHERE Id_Comprobante = %1").arg(id)));
    // One call for one copy, with no second print.
    EXPECT_EQ(impresos.size(), 1);
    EXPECT_TRUE(QFile::exists(pdfs.filePath(QStringLiteral("factura.pdf"))));
    // The mail is the sole recorded call. This test does not turn on ChequearLimiteCtaCte, so no
    // credit check comes before it.
    EXPECT_EQ(t.llamadas, QStringList { QStringLiteral("mail %1").arg(id) });
    // A new draft waits for the next customer.
    EXPECT_NE(frm.Edicion().IdCompTmp(), idTmp);
    EXPECT_FALSE(frm.Edicion().InicializoComp);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_TRUE(frm.isEnabled());
    // The cursor waits in the customer code, the first thing to type for the next sale.
    EXPECT_EQ(frm.focusWidget(), frm.DBEditCodigoEmp);
}

// The express order from the menu, as the touch user works it: the customer through the express
// search (a blocked one refused, then F3), the articles through "Agregar Item", a line discount
// through "Desc. Item", F9 with the real finishing path; the screen starts the next order, Esc
// leaves it, and the menu routine answers the stored order.
TEST_F(TerminacionTest, UnPedidoExpressSeGuardaConF9)
{
    // Both are filled while the modal screen is open and checked after it has closed, so they live
    // outside the steps.
    QStringList avisos;
    qint64 idTmpNuevo = 0;
    // The user's steps, kept apart because they run from a timer while PedidoVentaExpress() is
    // still waiting for its modal screen. A failed ASSERT in here leaves just this lambda; the
    // timer then closes the screen.
    auto pasos = [&](TFrmFacturador &frm) {
        frm.resize(1100, 640);
        frm.activateWindow();
        // Key presses and focus depend on the active window, so the screen is made active before
        // the first of them.
        QApplication::setActiveWindow(&frm);
        EXPECT_TRUE(frm.PnlEmpExpress->isVisible());
        EXPECT_FALSE(frm.PnlEmp->isVisible());
        {
            // Entering the grid without a customer asks for one.
            MsjGuion guion;
            // Called directly, to have the routine run whether or not the focus moves to the grid.
            frm.DBGrdFactEnter();
            EXPECT_EQ(
                guion.textos(), QStringList { QStringLiteral("Debe seleccionar una Empresa.") });
            EXPECT_FALSE(frm.Edicion().InicializoComp);
        }
        {
            // A blocked customer is refused and the screen waits for another.
            dialogos::AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *f) {
                dialogos::Completar(f->EdtBuscaNombre, QStringLiteral("bloqueada"));
                QTest::keyClick(f->EdtBuscaNombre, Qt::Key_Return);
                QTest::keyClick(f->cxGridEmpresas, Qt::Key_Return);
            });
            // The steps for the search window had to be registered before this point: the click
            // opens it modally and does not return until it closes.
            MsjGuion guion;
            QTest::mouseClick(frm.JvXPBtnBuscarEmpExpss, Qt::LeftButton);
            EXPECT_FALSE(guion.textos().isEmpty());
            EXPECT_FALSE(frm.Edicion().InicializoComp);
            // The refusal must leave no trace of the blocked company in the draft.
            EXPECT_EQ(textoCabecera("Id_Empresa").toInt(), 0);
        }
        // The same search again, this time reached with F3 from the grid and with a customer that
        // can be used. The first Return searches by name, the second picks the row.
        dialogos::AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *f) {
            dialogos::Completar(f->EdtBuscaNombre, QStringLiteral("cuarenta"));
            QTest::keyClick(f->EdtBuscaNombre, Qt::Key_Return);
            QTest::keyClick(f->cxGridEmpresas, Qt::Key_Return);
        });
        {
            MsjGuion guion;
            tecla(frm, Qt::Key_F3);
        }
        // Stops the steps here if no customer was taken, since the articles below need a started
        // voucher.
        ASSERT_TRUE(frm.Edicion().InicializoComp);
        EXPECT_EQ(textoCabecera("Id_Empresa"), QStringLiteral("40"));
        // Type 6 is what this mode gives the order; the stored voucher is checked against the same
        // number.
        EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("6"));
        EXPECT_EQ(frm.JvEditCodEmpExpress->text(), QStringLiteral("C40"));

        // One pass through the article search for each code. The code is captured by value because
        // the steps run later, when the window appears; F2 accepts the article.
        for (const char *codigo : { "A1", "A2" }) {
            dialogos::AlMostrarse<TFrmArticulosMuestra>([codigo](TFrmArticulosMuestra *f) {
                dialogos::Completar(f->EdtCodigo, QString::fromLatin1(codigo));
                QTest::keyClick(f->EdtCodigo, Qt::Key_Return);
                QTest::keyClick(f, Qt::Key_F2);
            });
            QTest::mouseClick(frm.JvXPBtnAgregarItemExpress, Qt::LeftButton);
            QApplication::processEvents();
        }
        // The discount step below needs the second line to exist.
        ASSERT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = ")
                + idTmp()),
            2);
        EXPECT_EQ(textoRenglon("Id_Articulo", 2), QStringLiteral("2"));

        // "Desc. Item" on the current line once the user stands on its last column.
        frm.DBGrdFact->IrACampo(frm.DBGrdFact->CamposVisibles().last());
        dialogos::AlMostrarse<TFrmFloatDlg>([](TFrmFloatDlg *d) {
            dialogos::Completar(d->JvCalcEdit, QStringLiteral("10"));
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::mouseClick(frm.JvXPBtnDescItemExpress, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(columnaCabecera("TotalFinal") > TImporte(), true);
        EXPECT_EQ(textoRenglon("PorcDescuento", 2).toDouble(), 10.0);

        // F9 finishes nothing while the button is disabled, so this is made certain first.
        ASSERT_TRUE(frm.cxBtnTerminar->isEnabled());
        const qint64 idTmpAntes = frm.Edicion().IdCompTmp();
        {
            MsjGuion guion;
            tecla(frm, Qt::Key_F9);
            // Kept for the check after the screen has closed; the message box script itself ends
            // with this block.
            avisos = guion.textos();
        }
        // The id of the draft for the next order, which must be gone once the screen is left.
        idTmpNuevo = frm.Edicion().IdCompTmp();
        EXPECT_NE(idTmpNuevo, idTmpAntes);
        EXPECT_FALSE(frm.Edicion().InicializoComp);
        EXPECT_TRUE(frm.isEnabled());
        // Nothing started: "Salir" leaves without a question.
        MsjGuion guion;
        // Closing the screen here is what lets PedidoVentaExpress() return to the test.
        QTest::mouseClick(frm.cxBtnSalir, Qt::LeftButton);
        EXPECT_TRUE(guion.textos().isEmpty()) << mensajes(guion).toStdString();
    };
    // Queued before the call that blocks. With a delay of 0 it fires as soon as the modal screen
    // runs its event loop, when FrmFacturador already exists.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(FrmFacturador);
        pasos(*FrmFacturador);
        // A failed step must not leave the modal screen waiting.
        if (FrmFacturador && FrmFacturador->isVisible()) {
            ADD_FAILURE() << "La pantalla quedó abierta";
            FrmFacturador->Cerrar(QMessageBox::Cancel);
        }
    });
    // Returns when the steps close the screen, and gives the id of the stored order although the
    // screen had moved on to a new draft.
    const qint32 id = PedidoVentaExpress();
    // The screen is destroyed on return and its global pointer cleared.
    EXPECT_EQ(FrmFacturador, nullptr);
    ASSERT_EQ(guardados(), 1);
    ASSERT_EQ(id, ultimoId());
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa) FROM Facturas "
                             "WHERE Id_Comprobante = %1")
                  .arg(id))
            .toString(),
        QStringLiteral("6|40"));
    // The cast drops the decimals of the percentage, so the texts do not depend on the scale of
    // the column.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Articulo, CAST(PorcDescuento AS "
                                     "SIGNED)) FROM CompDetallesCalc "
                                     "WHERE Id_Comp = %1 ORDER BY NroRenglon")
                          .arg(id)),
        QStringList({ QStringLiteral("1|0"), QStringLiteral("2|10") }));
    // Never printed nor asked about: only told what was made.
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral("Se ha realizado el ") + GetNombreYNroComprobante(id) });
    // The order's draft is gone with the screen.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                         .arg(idTmpNuevo)),
        0);
}

// A cash sale with the change dialog really shown: the amount to collect, the payment in cash, and
// no account movement.
TEST_F(TerminacionTest, UnaVentaDeContadoAConsumidorFinalConElVuelto)
{
    // The question about change depends on this branch flag, written before the branch is
    // positioned as in the first test.
    exec("UPDATE Sucursales SET PreguntaVuelto = 1 WHERE Id_Sucursal = 1");
    ASSERT_TRUE(PosicionarSucursal(1));
    PromptsYCobroReales reales;
    TerminacionGrabada t;
    CobrosGrabados cobros;
    // Printing is left out here, so the test ends with the payment.
    ScopedHook<void(const TRComprobante &, bool, bool)> sinImpresion(
        pasos().ImprimirComprobanteFacturador, [](const TRComprobante &, bool, bool) {});

    TFrmFacturador &frm = comprobante(F::TFFactArticulos, "CF", { { "A2", "1" } });
    frm.Edicion().MuestraDlgs = true;
    MsjGuion guion;
    DialogosGuionados d;
    // Condition 21 is the cash one, of type 1. It must match what sembrar() inserted.
    d.condicion = 21;
    d.tipoCondicion = 1;
    // Leads to the real routine, so that its window opens and its amount can be read, instead of a
    // scripted answer.
    ScopedHook<TModalResult(const QString &, bool, TImporte &, TImporte &)> real(
        DialogosConfirmacion().CalcularVuelto,
        [](const QString &divisa, bool superior, TImporte &aCobrar, TImporte &recibido) {
            return CalcularVuelto(divisa, superior, aCobrar, recibido);
        });
    QString aCobrar;
    // Registered before F9, because the window is modal. It reads the amount to collect, enters
    // 100 as received and confirms with Return.
    dialogos::AlMostrarse<TFrmDlgVuelto>([&](TFrmDlgVuelto *v) {
        aCobrar = v->cxCrEdtImpACobrar->text();
        dialogos::Escribir(v->JvCalcEdtImporteRecibido, QStringLiteral("100"));
        QTest::keyClick(v->JvCalcEdtImporteRecibido, Qt::Key_Return);
    });
    tecla(frm, Qt::Key_F9);

    ASSERT_EQ(guardados(), 1) << mensajes(guion).toStdString();
    const qint32 id = ultimoId();
    // If the window had not appeared, the text would still be empty, and this says so more clearly
    // than the comparison below.
    EXPECT_FALSE(aCobrar.isEmpty()) << "el diálogo del vuelto no se mostró";
    // The amount to collect is the total: the price of 40 with its VAT, once.
    EXPECT_EQ(
        importe(QStringLiteral("SELECT Total FROM Facturas WHERE Id_Comprobante = %1").arg(id)),
        imp("48.40"));
    // The same 48.40 as the stored total, 40 plus 21 percent (8.40), written with a decimal comma
    // as the user sees it.
    EXPECT_EQ(aCobrar, QStringLiteral("48,40"));
    // Collected in cash, through the collections subsystem, and never to an account.
    ASSERT_FALSE(cobros.llamadas.isEmpty());
    EXPECT_TRUE(cobros.llamadas.join(u'\n').contains(QStringLiteral("efectivo")))
        << cobros.llamadas.join(u'\n').toStdString();
    // A cash sale leaves no movement in the current accounts.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM CCEmpre WHERE Id_Comprobante = %1").arg(id)),
        0);
    EXPECT_FALSE(frm.Edicion().InicializoComp);
}

// A stock movement asks for its reason and then closes the screen, while a sale would start
// another draft on it.
TEST_F(TerminacionTest, UnMovimientoDeStockCierraLaPantalla)
{
    // The reason that the scripted dialog picks below by its id, 7.
    exec("INSERT INTO Stock_TipoMovimientos (Id_StkTMov, Id_Entidad, IncStock, Motivo, Estado) "
         "VALUES (7, 5, 0, 'Rotura', 20)");
    PromptsYCobroReales reales;
    // No company code: this kind of voucher has no customer.
    TFrmFacturador &frm = comprobante(F::TFEgresoStock, "", { { "A1", "1" } });
    DialogosGuionados d;
    d.motivos = { 7 };
    MsjGuion guion;
    tecla(frm, Qt::Key_F9);
    ASSERT_EQ(guardados(), 1) << mensajes(guion).toStdString();
    // The whole list is compared, so no payment condition or other prompt may appear.
    EXPECT_EQ(d.pedidos, QStringList { QStringLiteral("Motivo Baja") });
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.ResultadoModal(), QMessageBox::Ok);
    // Counted without a draft id: the screen closed, so neither the stored draft nor a new one may
    // remain.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_Comprobante"), 0);
}

// An invoice left unpaid first, then a credit note for the same customer, which must be offered
// that invoice and applied to it.
TEST_F(TerminacionTest, UnaNotaDeCreditoSeImputaAFacturasImpagas)
{
    PromptsYCobroReales reales;
    TerminacionGrabada t;
    CobrosGrabados cobros;
    TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "3" } });
    {
        MsjGuion guion;
        DialogosGuionados d;
        // On account, so the invoice stays unpaid and can take the credit note.
        d.condicion = 20;
        d.tipoCondicion = 2;
        tecla(frm, Qt::Key_F9);
    }
    ASSERT_EQ(guardados(), 1);
    // Kept before the note is stored, because ultimoId() will then give the note.
    const qint32 factura = ultimoId();
    // The credit note is entered in another mode, which opens a screen of its own.
    cerrar();

    TFrmFacturador &nc = comprobante(F::TFNCreArticulos, "C40", { { "A1", "1" } });
    MsjGuion guion;
    // Says Yes to whatever is asked, the question about applying the note included.
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    DialogosGuionados d;
    tecla(nc, Qt::Key_F9);
    ASSERT_EQ(guardados(), 2) << mensajes(guion).toStdString();
    const qint32 nota = ultimoId();
    // The type is tested against the set of credit notes instead of one number, since it also
    // depends on the customer.
    EXPECT_TRUE(TiposNotasCredito.contiene(quint8(
        entero(QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
                   .arg(nota)))));
    // The imputation form got the unpaid invoice, and the note was applied to it.
    const QString llamadas = cobros.llamadas.join(u'\n');
    // Three marks in the log: the form was opened, it was given the invoice, and the relation was
    // recorded for the note.
    EXPECT_TRUE(llamadas.contains(QStringLiteral("imputar"))) << llamadas.toStdString();
    EXPECT_TRUE(llamadas.contains(QString::number(factura))) << llamadas.toStdString();
    EXPECT_TRUE(llamadas.contains(QStringLiteral("relacion %1").arg(nota)))
        << llamadas.toStdString();
}

// A purchase keeps the number printed by the supplier, asks for its totals, and skips the checks
// and the mail that belong to sales.
TEST_F(TerminacionTest, UnaCompraSeGuardaConElNumeroDelProveedor)
{
    // Plays the user copying the supplier's number: point of sale 0007, number 123.
    ScopedHook<bool(const QString &, QString &, QString &)> numeroCompra(
        ServiciosFacturador().PedirNroCompLegal, [](const QString &, QString &pv, QString &nro) {
            pv = QStringLiteral("0007");
            nro = QStringLiteral("123");
            return true;
        });
    // Sets the three purchase dates to today.
    ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)> fechasCompra(
        ServiciosFacturador().PedirFechasCompra, [](TDateTime &f, TDateTime &l, TDateTime &v) {
            f = l = v = QDateAFecha(QDate::currentDate());
            return TModalResult(QMessageBox::Ok);
        });
    PromptsYCobroReales reales;
    TerminacionGrabada t;
    CobrosGrabados cobros;
    // P43 is the code of the supplier whose id, 43, is checked in the stored voucher.
    TFrmFacturador &frm = comprobante(F::TFFCompraArticulos, "P43", { { "A1", "4" } });
    const qint64 idTmp = frm.Edicion().IdCompTmp();
    DialogosGuionados d;
    MsjGuion guion;
    tecla(frm, Qt::Key_F9);
    ASSERT_EQ(guardados(), 1) << mensajes(guion).toStdString();
    // No sale checks for a purchase: neither the credit check nor the mail.
    EXPECT_TRUE(t.llamadas.isEmpty()) << t.llamadas.join(u',').toStdString();
    EXPECT_TRUE(d.pedidos.contains(QStringLiteral("Totales de Compra")))
        << d.pedidos.join(u',').toStdString();
    const qint32 id = ultimoId();
    EXPECT_TRUE(TiposCompras.contiene(quint8(
        entero(QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
                   .arg(id)))));
    // Just the ending is compared, so the test does not depend on how the number is padded or
    // joined to its point of sale.
    EXPECT_TRUE(valor(
        QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id))
                    .toString()
                    .endsWith(QStringLiteral("123")));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Id_Empresa FROM Facturas WHERE Id_Comprobante = %1").arg(id)),
        43);
    // As with a sale, the screen stays open with another draft.
    EXPECT_NE(frm.Edicion().IdCompTmp(), idTmp);
    EXPECT_TRUE(frm.isVisible());
}

// An invoice that first generates its delivery note. The same lines are finished twice: with No
// one voucher is stored, with Yes two more, the second built from the first.
TEST_F(TerminacionTest, UnaFacturaConSuRemitoAutomaticoPrimero)
{
    // Type 25 is the delivery note.
    exec("UPDATE NumeradoresComprobantes SET Copias = 1 WHERE Id_PtoVta = 1 AND Tipo = 25");
    // The automatic note needs a point of sale of its own; it is read back to be sure that the
    // setting took.
    SetRegDefaultIdPtoVtaRemitos(1, 1, kEntidad);
    ASSERT_EQ(GetDefaultIdPtoVtaRemitos(), 1);
    // The invoice delivers the delivery note's quantities when it is stored.
    ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> entregados(
        pasos().ActualizarEntregadosComprobanteBase,
        [](TEdicionComprobante &ed, const TRComprobante &c) {
            return ActualizarEntregadosComprobanteBase(ed, c);
        });
    TFrmFacturador &frm = comprobante(F::TFFactArticulos, "C40", { { "A1", "2" }, { "A2", "5" } });
    // The question is asked while this action is visible.
    frm.Edicion().ActRemitoAutomatico->setVisible(true);
    ASSERT_TRUE(frm.cxBtnTerminar->isEnabled());
    // Read before F9, since the next draft has no type yet.
    const QString tipoFactura = textoCabecera("Tipo");

    // No: the invoice is stored alone.
    {
        MsjGuion guion;
        guion.responderNo();
        tecla(frm, Qt::Key_F9);
        // The first message must be this question; with No, the invoice is stored alone.
        EXPECT_EQ(guion.textos().first(),
            QStringLiteral("Generar el ") + GetNombreComprobante(25)
                + QStringLiteral(" correspondiente?"));
        EXPECT_EQ(comprobantes().size(), 1);
    }
    // Yes: the delivery note first, then the invoice built from it.
    teclearComprobante(frm, "C40", { { "A1", "2" }, { "A2", "5" } });
    MsjGuion guion;
    guion.responderSi();
    tecla(frm, Qt::Key_F9);
    // Index 0 is the invoice stored alone before, 1 the delivery note and 2 the invoice made from
    // it. The order proves that the note came first.
    const QStringList guardadas = comprobantes();
    ASSERT_EQ(guardadas.size(), 3) << mensajes(guion).toStdString();
    EXPECT_TRUE(guardadas[1].startsWith(QStringLiteral("25|")));
    EXPECT_TRUE(guardadas[2].startsWith(tipoFactura + QLatin1Char('|')));
    // The id of the note; the invoice's own is ultimoId(), as it was stored last.
    const qint32 remito
        = qint32(entero("SELECT MIN(Id_Comprobante) FROM Facturas WHERE TipoComprobante = 25"));
    // Built from the delivery note: it is applied to it and no longer waits to be invoiced.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE "
                                    "Id_Comprobante = %1 AND Id_ComprobanteAfectado = %2")
                         .arg(ultimoId())
                         .arg(remito)),
        1);
    EXPECT_NE(
        entero(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(remito)),
        8);
    // Both vouchers must hold the same articles and quantities, 2 of the first and 5 of the
    // second, for the same customer. FLOOR takes off the decimals of the quantity.
    for (const qint32 id : { remito, ultimoId() }) {
        EXPECT_EQ(columna(QStringLiteral(
                      "SELECT CONCAT_WS('|', Id_Articulo, FLOOR(Cantidad)) FROM Ventas "
                      "WHERE Id_Comprobante = %1 ORDER BY Id_Venta")
                              .arg(id)),
            (QStringList { QStringLiteral("1|2"), QStringLiteral("2|5") }));
        EXPECT_EQ(entero(QStringLiteral("SELECT Id_Empresa FROM Facturas WHERE Id_Comprobante = %1")
                             .arg(id)),
            40);
    }
    EXPECT_FALSE(frm.Edicion().InicializoComp);
    // The screen dealt with a delivery note on the way and must be back in invoice mode for the
    // next customer.
    EXPECT_EQ(frm.Edicion().TipoFacturador, F::TFFactArticulos);
}

} // namespace
} // namespace pruebas
