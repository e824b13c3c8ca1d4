// Settling a stored voucher after the save: the current account, the cash book and the
// collections by type, terms and payment mode, on vouchers stored as the save stores them. The
// ledger and the cash book are the real ones; the collections subsystem is a recording fake.

#include "companies/dtmodempresas.h"
#include "foundation/kzini.h"
#include "invoicing/cobrocomprobante.h"
#include "invoicing/pantalla/frmmodopago.h"
#include "invoicing/servicioscobro.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/cobros_prueba.h"
#include "tests/invoicing/pantalla_prueba.h"
#include "vouchers/numeracion/numeracion.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;

// Fixture for the settling step. A test stores a voucher with guardar, opens the screen with
// pantalla, puts a message script and the recording fake in place, calls ProcesarCobroComprobante
// and then reads the rows left in the database with filas. The voucher is stored before the call
// because the settling works on a saved record and its id.
class CobroTest : public PantallaFacturadorTest
{
protected:
    // Two companies on top of the base seed. Company 50 is the final consumer with CuentaCC 0, so
    // nothing can be charged to its account; company 44 is a supplier with CuentaCC 1, the
    // counterpart of a supplier without one in the purchase test.
    void sembrar() override
    {
        PantallaFacturadorTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Id_Pais, CodigoProvincia, CuentaCC, Divisa, Estado) "
             "VALUES (50, 5, 1, 'CF', 'Consumidor Final', 'C', 1, 99, '', 200, 1, 0, 'P', 20), "
             "(44, 5, 1, 'P44', 'Proveedor Cta', 'P', 2, 80, '30222222223', 200, 1, 1, 'P', 20)");
    }
    // The ini name and section are globals shared with the rest of the test program, so they go
    // back before the base tear-down runs; otherwise later tests would read this test's temporary
    // file.
    void TearDown() override
    {
        if (m_iniCambiado) {
            IniFileName = m_iniAnterior;
            IniSeccion = m_seccionAnterior;
        }
        PantallaFacturadorTest::TearDown();
    }

    // A workstation ini of the test's own with the direct cash sale to final consumers on or off.
    void directoACaja(bool si)
    {
        // The previous values are kept on the first call alone. A test calls this twice, on and
        // then off, and saving again on the second call would take the temporary path for the
        // original one.
        if (!m_iniCambiado) {
            m_iniAnterior = IniFileName;
            m_seccionAnterior = IniSeccion;
            m_iniCambiado = true;
        }
        IniFileName = m_dir.filePath(QStringLiteral("corvanta.ini"));
        IniSeccion = QStringLiteral("Corvanta");
        // Truncate makes a second call replace the setting instead of adding a second key. The
        // file is closed, and so written out, when f goes out of scope at the end of the helper,
        // before the test reads the setting.
        QFile f(IniFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Corvanta]\r\nCobroContadoAConsumidorFinalDirectoACaja=")
            + (si ? "SI" : "NO") + "\r\n");
    }

    // A voucher of the type for the company, stored as the save stores it.
    TRComprobante guardar(
        quint8 tipo, qint32 empresa, const char *total, quint8 estado = Estados::Impago)
    {
        // The company is read from the database because PrepararComprobanteNuevo builds the
        // voucher from it. The amounts and the state are set after that call, so the values the
        // test asks for are the ones stored.
        TREmpresa e;
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, empresa, e));
        TRComprobante c;
        c.IdPtoVta = 1;
        PrepararComprobanteNuevo(e, tipo, c);
        c.Total = imp(total);
        // The balance starts equal to the total, that is, nothing collected yet; a settled voucher
        // is later recognised by a balance of 0.
        c.Saldo = imp(total);
        c.Estado = estado;
        // The insertion gets a script of its own, apart from the one with which the test checks
        // the messages of the settling.
        MsjGuion guion;
        EXPECT_TRUE(InsertarComprobanteNumerado(c));
        return c;
    }
    // The screen in the mode with the company and the terms chosen before saving.
    TFrmFacturador &pantalla(F modo, qint32 empresa, int condicion, const char *saldo = "0")
    {
        // The company goes to two places that must agree: the record held by the edition, and the
        // header row of the draft, whose VAT condition and document type are copied from that
        // record. Change one without the other and the settling would see two different customers.
        TFrmFacturador &frm = abrir(modo);
        CargarEmpresa(EmpOrdXId, empresa, frm.Edicion().Emp);
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_Empresa")).setAsInteger(empresa);
            q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(frm.Edicion().Emp.CodCondIVA);
            q.fieldByName(QStringLiteral("TipoDocEmpresa"))
                .setAsInteger(frm.Edicion().Emp.TipoDocumento);
            // The terms as the tests use them: 0 none chosen, 1 cash, 2 current account, 3 apply
            // the customer's credit balance, 4 ask with the chooser.
            q.fieldByName(QStringLiteral("TipoCondPagoSeleccionado")).setAsInteger(condicion);
            // A negative balance is money in the customer's favour: "-500" lets 500 be applied to
            // the voucher.
            fijar(q, "Saldo_CtaCte", saldo);
        });
        return frm;
    }
    QStringList filas(const char *tabla, const char *columnas, qint32 id)
    {
        // CONCAT_WS leaves out a NULL column together with its separator, so a missing part shows
        // as a shorter row. ORDER BY 1 sorts by the joined text and not by insertion, so expected
        // lists must be written in text order.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2 WHERE Id_Comprobante = %3 "
                                      "ORDER BY 1")
                           .arg(QString::fromLatin1(columnas), QString::fromLatin1(tabla))
                           .arg(id));
    }
    // Lives as long as the fixture object, so the ini file still exists while TearDown puts the
    // old name back; the directory is removed afterwards.
    QTemporaryDir m_dir;
    bool m_iniCambiado = false;
    QString m_iniAnterior, m_seccionAnterior;

    QString nombreYNro(const TRComprobante &c) { return GetNombreYNroComprobante(c.IdComprobante); }
    static void elegirModo(QList<const char *> botones)
    {
        // Each showing of the chooser presses the next button.
        if (botones.isEmpty())
            return;
        // The recursion chains the showings: the hook takes the first button and registers the
        // rest of the list for the next showing. An empty list registers nothing, which ends the
        // chain.
        dialogos::AlMostrarse<TFrmModoPago>([botones](TFrmModoPago *f) {
            const char *boton = botones.first();
            // The next hook has to be in place before the click, since the click lets the settling
            // go on and that may show the chooser again.
            elegirModo(botones.mid(1));
            // A null entry stands for a chooser closed without a choice.
            if (boton)
                f->findChild<QPushButton *>(QString::fromLatin1(boton))->click();
            else
                f->reject();
        });
    }
};

TEST_F(CobroTest, LosComprobantesSinPagoNoGrabanNada)
{
    struct Caso
    {
        const char *que;
        F modo;
        quint8 tipo;
    };
    // The terms passed below are 2, current account, so these vouchers would have somewhere to go
    // if their type did not exclude them from settling.
    const Caso casos[] = {
        { "remito", F::TFRemitoArticulos, 25 },
        { "pedido", F::TFNPedidoArticulos, 6 },
        { "presupuesto", F::TFPresupuestoArticulos, 10 },
        { "movimiento de stock", F::TFEgresoStock, 12 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TRComprobante comp = guardar(c.tipo, 40, "100");
        TFrmFacturador &frm = pantalla(c.modo, 40, 2);
        MsjGuion guion;
        CobrosGrabados cobros;
        ProcesarCobroComprobante(frm.Edicion(), comp);
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_TRUE(cobros.llamadas.isEmpty());
        // Counts cannot be negative, so a sum of 0 proves that the three tables are empty, for
        // this voucher and for those of the earlier passes.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM CCEmpre") + entero("SELECT COUNT(*) FROM Caja")
                + entero("SELECT COUNT(*) FROM CajaDet"),
            0);
        cerrar();
    }
}

// With terms 0 and a customer that has an account, the settling picks the account by itself: it
// asks nothing, writes 2 back to the draft's header, posts the full 1210 as an active movement and
// enters it in the cash book under "C".
TEST_F(CobroTest, SinCondicionUnClienteConCuentaVaACuentaCorriente)
{
    TRComprobante comp = guardar(12, 40, "1210");
    TFrmFacturador &frm = pantalla(F::TFFactArticulos, 40, 0);
    MsjGuion guion;
    CobrosGrabados cobros;
    ProcesarCobroComprobante(frm.Edicion(), comp);
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(textoCabecera("TipoCondPagoSeleccionado"), QStringLiteral("2"));
    EXPECT_EQ(filas("CCEmpre", "Importe, Estado", comp.IdComprobante),
        QStringList { QStringLiteral("1210.000000000|20") });
    EXPECT_EQ(filas("CajaDet", "Rubro, CONCEPTO, Importe", comp.IdComprobante),
        QStringList { QStringLiteral("C|") + nombreYNro(comp)
            + QStringLiteral(" Cuarenta SA|1210.000000000") });
    // Both places take the same id: the commission is asked for this voucher with the voucher
    // itself as the one that pays it.
    EXPECT_EQ(
        cobros.llamadas, QStringList { QStringLiteral("comision %1 %1").arg(comp.IdComprobante) });
}

TEST_F(CobroTest, ElConsumidorFinalDeContadoVaDirectoACajaConElIndicador)
{
    directoACaja(true);
    // The third decimal shows that amounts are cut and not rounded: 100.129 is stored as 100.12,
    // where rounding would give 100.13.
    TRComprobante comp = guardar(13, 50, "100.129");
    TFrmFacturador &frm = pantalla(F::TFFactArticulos, 50, 1);
    MsjGuion guion;
    CobrosGrabados cobros;
    ProcesarCobroComprobante(frm.Edicion(), comp);
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_TRUE(cobros.llamadas.isEmpty()); // no collection voucher
    // The caller's record is updated as well as the stored row, so code that runs after the
    // settling sees the voucher as paid.
    EXPECT_EQ(comp.Estado, Estados::Pago);
    EXPECT_EQ(filas("Facturas", "Estado, Saldo, Total", comp.IdComprobante),
        QStringList { QStringLiteral("1|0.000000000|100.120000000") });
    const QString detalle
        = GetNombreAbrevComprobante(13).trimmed() + QStringLiteral(" a Consumidor Final");
    EXPECT_EQ(filas("Caja", "Rubro, Detalle, Importe, ModoPago, Estado", comp.IdComprobante),
        QStringList { QStringLiteral("J|") + detalle + QStringLiteral("|100.120000000|C|20") });
    EXPECT_EQ(filas("CajaDet", "Rubro, CONCEPTO", comp.IdComprobante),
        QStringList { QStringLiteral("F|") + detalle });
    // Although no collection voucher exists, the payment itself is still recorded, as one detail
    // row under the invoice.
    EXPECT_EQ(entero(QStringLiteral(
                  "SELECT COUNT(*) FROM ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1")
                         .arg(comp.IdComprobante)),
        1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CCEmpre"), 0);

    // Without the flag the sale waits for its collection, which this build lacks: the user is
    // told, and the invoice stays unpaid with no cash rows.
    directoACaja(false);
    TRComprobante otro = guardar(13, 50, "50");
    // Takes the place of the recording fake while cobros is still in scope. Being declared later
    // it is undone first, so the two replacements are unwound in the right order.
    platform::ScopedFallbacks<TServiciosCobroComprobante> sinCobros(ServiciosCobroComprobante());
    // A fresh script, so the list of texts holds the messages of this second sale and nothing from
    // the first.
    MsjGuion guion2;
    ProcesarCobroComprobante(frm.Edicion(), otro);
    EXPECT_EQ(guion2.textos(), QStringList { QStringLiteral("Disponible próximamente.") });
    EXPECT_EQ(filas("Facturas", "Estado", otro.IdComprobante), QStringList { QStringLiteral("2") });
    EXPECT_TRUE(filas("CajaDet", "Rubro", otro.IdComprobante).isEmpty());
}

// The same sale runs with the cash collection accepted and then refused. The account movement is
// posted in both passes, while the "F" row of the cash book depends on the answer of the
// collection.
TEST_F(CobroTest, ElContadoConCobroImputaYAsientaLaFacturaSoloSiSeCobro)
{
    for (const bool cobrado : { true, false }) {
        SCOPED_TRACE(cobrado);
        TRComprobante comp = guardar(12, 40, "1210.555");
        TFrmFacturador &frm = pantalla(F::TFFactArticulos, 40, 1);
        MsjGuion guion;
        CobrosGrabados cobros;
        cobros.efectivo = cobrado;
        ProcesarCobroComprobante(frm.Edicion(), comp);
        const QString id = QString::number(comp.IdComprobante);
        // The order matters: the amount is allocated to the invoice first and collected
        // afterwards, both with 1210.55, the total 1210.555 cut to two decimals. The calls are the
        // same when the collection is refused, since the refusal comes as the answer to the second
        // one.
        EXPECT_EQ(cobros.llamadas,
            (QStringList { QStringLiteral("imputar 0 auto ") + id + QStringLiteral(" 40 1210.55"),
                QStringLiteral("efectivo 0 ") + id + QStringLiteral(" 1210.55") }));
        EXPECT_EQ(filas("CCEmpre", "Importe", comp.IdComprobante),
            QStringList { QStringLiteral("1210.550000000") });
        EXPECT_EQ(filas("CajaDet", "Rubro", comp.IdComprobante),
            cobrado ? QStringList { QStringLiteral("F") } : QStringList());
        cerrar();
    }
}

// Terms 4 bring up the chooser. The first showing picks the combined mode, whose composition is
// cancelled; the settling then undoes the movement it had posted and shows the chooser again,
// where the account is picked.
TEST_F(CobroTest, ElModoCombinadoCanceladoDeshaceLaCuentaYVuelveAPreguntar)
{
    TRComprobante comp = guardar(12, 40, "500");
    TFrmFacturador &frm = pantalla(F::TFFactArticulos, 40, 4);
    MsjGuion guion;
    CobrosGrabados cobros;
    // One scripted answer, used up by the first composition; the second voucher below therefore
    // finds its composition accepted.
    cobros.conformacion = { QMessageBox::Cancel };
    elegirModo({ "BitBtnXPCombinado", "BitBtnXPCtaCte" });
    ProcesarCobroComprobante(frm.Edicion(), comp);
    const QString id = QString::number(comp.IdComprobante);
    EXPECT_EQ(cobros.llamadas,
        (QStringList { QStringLiteral("imputar 0 auto ") + id + QStringLiteral(" 40 500"),
            QStringLiteral("conformacion ") + id + QStringLiteral(" 500"),
            QStringLiteral("comision ") + id + QStringLiteral(" ") + id }));
    // The composed movement deleted, the account movement of the second choice active.
    EXPECT_EQ(filas("CCEmpre", "Estado, Importe", comp.IdComprobante),
        (QStringList { QStringLiteral("20|500.000000000"), QStringLiteral("22|500.000000000") }));
    // One row, from the second choice: the cancelled composition left nothing in the cash book.
    EXPECT_EQ(filas("CajaDet", "Rubro", comp.IdComprobante), QStringList { QStringLiteral("C") });

    // Composed at once: settled ("F"); the chooser closed by the system: nothing at all.
    TRComprobante otro = guardar(12, 40, "80");
    elegirModo({ "BitBtnXPCombinado" });
    ProcesarCobroComprobante(frm.Edicion(), otro);
    EXPECT_EQ(filas("CajaDet", "Rubro", otro.IdComprobante), QStringList { QStringLiteral("F") });
    TRComprobante cerrado = guardar(12, 40, "90");
    // A list with one null entry, not an empty list: an empty one would register no hook and the
    // chooser would have nobody to close it.
    elegirModo({ nullptr });
    ProcesarCobroComprobante(frm.Edicion(), cerrado);
    EXPECT_TRUE(filas("CCEmpre", "Estado", cerrado.IdComprobante).isEmpty());
    EXPECT_TRUE(filas("CajaDet", "Rubro", cerrado.IdComprobante).isEmpty());
}

TEST_F(CobroTest, ElDialogoOfreceSoloLosModosQueFuncionan)
{
    // A customer without an account and no collections: no mode works, so the sale goes to the
    // cash collection, whose missing routine tells the user once; the invoice stays unpaid.
    TRComprobante comp = guardar(13, 50, "100");
    TFrmFacturador &frm = pantalla(F::TFFactArticulos, 50, 0);
    {
        platform::ScopedFallbacks<TServiciosCobroComprobante> sinCobros(
            ServiciosCobroComprobante());
        MsjGuion guion;
        // This pass leaves the invoice as it was, so the same voucher can be settled again below
        // with the collections present.
        ProcesarCobroComprobante(frm.Edicion(), comp);
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Disponible próximamente.") });
        EXPECT_EQ(
            filas("Facturas", "Estado", comp.IdComprobante), QStringList { QStringLiteral("2") });
        EXPECT_TRUE(filas("CajaDet", "Rubro", comp.IdComprobante).isEmpty());
    }
    // With them: cash and combined, the account button off.
    MsjGuion guion;
    CobrosGrabados cobros;
    // The starting values are the opposite of the expected ones, so if the chooser were not shown
    // the three checks would fail instead of passing by accident.
    bool ctaCte = true, combinado = false, contado = false;
    dialogos::AlMostrarse<TFrmModoPago>([&](TFrmModoPago *f) {
        ctaCte = f->BitBtnXPCtaCte->isEnabled();
        combinado = f->BitBtnXPCombinado->isEnabled();
        contado = f->BitBtnXPContado->isEnabled();
        f->BitBtnXPContado->click();
    });
    ProcesarCobroComprobante(frm.Edicion(), comp);
    EXPECT_FALSE(ctaCte);
    EXPECT_TRUE(combinado);
    EXPECT_TRUE(contado);
    EXPECT_EQ(cobros.llamadas.size(), 2);
    // Customer 40 gets an account movement even for a cash sale; this one has no account, so the
    // collection leaves none.
    EXPECT_TRUE(filas("CCEmpre", "Estado", comp.IdComprobante).isEmpty());
}

// The amount applied is the smaller of the credit and the total. A credit of 500 against 1210
// applies 500; a credit of 2000 applies 1210 and leaves the remainder with the customer.
TEST_F(CobroTest, ElSaldoAFavorAplicaElMenorEntreSaldoYTotal)
{
    struct Caso
    {
        const char *saldo;
        const char *aplicado;
    };
    for (const Caso &c : { Caso { "-500", "500" }, Caso { "-2000", "1210" } }) {
        SCOPED_TRACE(c.saldo);
        TRComprobante comp = guardar(12, 40, "1210");
        TFrmFacturador &frm = pantalla(F::TFFactArticulos, 40, 3, c.saldo);
        MsjGuion guion;
        CobrosGrabados cobros;
        ProcesarCobroComprobante(frm.Edicion(), comp);
        const QString id = QString::number(comp.IdComprobante);
        EXPECT_EQ(cobros.llamadas,
            (QStringList {
                QStringLiteral("imputar 0 auto %1 40 %2").arg(id, QString::fromLatin1(c.aplicado)),
                QStringLiteral("saldo 0 %1 %2").arg(id, QString::fromLatin1(c.aplicado)) }));
        // The account is charged with the whole invoice whatever part the credit covers; the
        // applied amount travels in the two collection calls above and does not reduce the
        // movement.
        EXPECT_EQ(filas("CCEmpre", "Importe", comp.IdComprobante),
            QStringList { QStringLiteral("1210.000000000") });
        EXPECT_EQ(
            filas("CajaDet", "Rubro", comp.IdComprobante), QStringList { QStringLiteral("C") });
        cerrar();
    }
}

TEST_F(CobroTest, LaNotaDeCreditoSeImputaAFacturasImpagasSiElUsuarioQuiere)
{
    // No unpaid invoice: posted, no question.
    TRComprobante nc = guardar(18, 40, "300");
    TFrmFacturador &frm = pantalla(F::TFNCreArticulos, 40, 0);
    {
        MsjGuion guion;
        CobrosGrabados cobros;
        ProcesarCobroComprobante(frm.Edicion(), nc);
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_EQ(cobros.llamadas,
            QStringList { QStringLiteral("comision descuento %1").arg(nc.IdComprobante) });
        EXPECT_EQ(
            filas("CCEmpre", "Estado", nc.IdComprobante), QStringList { QStringLiteral("20") });
    }
    // From here on customer 40 has one unpaid invoice, which is the (1) in the question. The
    // credit notes stored in the loop do not raise that number, and as the allocation is a fake
    // the invoice stays unpaid for each pass.
    guardar(12, 40, "1000");
    struct Caso
    {
        const char *que;
        bool si;
        TModalResult formulario;
        // Accepting the form makes three calls: the allocation, the relation and the balances.
        // Cancelling it stops after the allocation, and answering no makes none.
        int llamadas; // besides the commission
    };
    const Caso casos[] = {
        { "aplicada", true, QMessageBox::Ok, 3 },
        { "formulario cancelado", true, QMessageBox::Cancel, 1 },
        { "no", false, QMessageBox::Ok, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TRComprobante otra = guardar(18, 40, "300");
        MsjGuion guion;
        guion.responder(c.si ? QMessageBox::Yes : QMessageBox::No);
        CobrosGrabados cobros;
        cobros.imputar = c.formulario;
        ProcesarCobroComprobante(frm.Edicion(), otra);
        EXPECT_EQ(guion.textos(),
            QStringList {
                QStringLiteral("Imputa la Nota de Crédito a un Comprobante Impago(1)?") });
        EXPECT_EQ(cobros.llamadas.size(), 1 + c.llamadas)
            << cobros.llamadas.join(u';').toStdString();
        if (c.llamadas == 3) {
            // The first call is skipped because it is the commission. The allocation goes through
            // the form, "form" where the invoices have "auto", and with 0 where they pass the
            // voucher's id, as the user picks the invoice there.
            EXPECT_EQ(cobros.llamadas.mid(1),
                (QStringList { QStringLiteral("imputar 0 form 0 40 300"),
                    QStringLiteral("relacion %1").arg(otra.IdComprobante),
                    QStringLiteral("saldos") }));
        }
        // The note is on the account whatever was chosen.
        EXPECT_EQ(
            filas("CCEmpre", "Estado", otra.IdComprobante), QStringList { QStringLiteral("20") });
    }
}

TEST_F(CobroTest, LasComprasSoloConProveedorConCuenta)
{
    struct Caso
    {
        const char *que;
        qint32 proveedor;
        bool express;
        int ctaCte;
        quint8 estado;
    };
    // Paying at once needs both things, the express mode and a supplier with an account. Express
    // with supplier 43 leaves the purchase unpaid and without cash rows, just as without express.
    const Caso casos[] = {
        { "sin cuenta", 43, false, 0, Estados::Impago },
        { "sin cuenta, express", 43, true, 0, Estados::Impago },
        { "con cuenta", 44, false, 1, Estados::Impago },
        // Paid at once in cash: no account movement.
        { "con cuenta, express", 44, true, 0, Estados::Pago },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TRComprobante comp = guardar(26, c.proveedor, "242");
        TFrmFacturador &frm = pantalla(F::TFFCompraArticulos, c.proveedor, 0);
        // Set on the edition once the screen is open, since the settling reads it from there and
        // not from the stored voucher.
        frm.Edicion().EsExpress = c.express;
        MsjGuion guion;
        CobrosGrabados cobros;
        ProcesarCobroComprobante(frm.Edicion(), comp);
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_EQ(filas("CCEmpre", "Importe", comp.IdComprobante).size(), c.ctaCte);
        EXPECT_EQ(filas("Facturas", "Estado", comp.IdComprobante),
            QStringList { QString::number(c.estado) });
        if (c.estado == Estados::Pago) {
            const QString detalle
                = GetNombreAbrevComprobante(26).trimmed() + QStringLiteral(" de Proveedor Cta");
            // Money going out is negative in the cash book: the purchase of 242 is entered as
            // -242, where the direct cash sale to a final consumer enters a positive amount.
            EXPECT_EQ(filas("Caja", "Rubro, Detalle, Importe, ModoPago", comp.IdComprobante),
                QStringList {
                    QStringLiteral("E|") + detalle + QStringLiteral("|-242.000000000|C") });
            EXPECT_EQ(filas("CajaDet", "Rubro, CONCEPTO", comp.IdComprobante),
                QStringList { QStringLiteral("F|") + detalle });
        } else {
            EXPECT_TRUE(filas("Caja", "Rubro", comp.IdComprobante).isEmpty());
        }
        cerrar();
    }
}

} // namespace
} // namespace pruebas
