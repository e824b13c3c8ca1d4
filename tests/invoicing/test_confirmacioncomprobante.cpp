// The prompts before saving on a draft of the invoicing screen: which are asked, in what order,
// with and without the screen's dialogs, and what each leaves in the draft header.

#include "companies/dtmodempresas.h"
#include "foundation/kzstring.h"
#include "invoicing/cobrocomprobante.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/pantalla/frmdlgvuelto.h"
#include "invoicing/servicioscobro.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/confirmacion_prueba.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/editimporte.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;

// Drives the questions asked before a voucher is saved, over drafts opened on the invoicing
// screen. The fixture fills a draft's header, a scripted set of dialogs answers by prompt title
// and records the titles in the order asked, and another script does the same for message boxes.
// Each test then calls the confirmation and reads the header back. The titles declared here serve
// both as keys for the answers and as expected values, so they must match the prompts letter for
// letter. Most scenarios close the screen before the next draft is opened.
const QString kNota = QStringLiteral("Nota del Comprobante ");
const QString kOC = QStringLiteral("Número Orden de Compra");
const QString kBultos = QStringLiteral("Cantidad de Bultos");
const QString kCondicion = QStringLiteral("Condición de Pago");
const QString kVence = QStringLiteral("Fecha de Vencimiento");
const QString kMaxEntrega = QStringLiteral("Plazo máximo de entrega");
const QString kPedido = QStringLiteral("Número de Pedido");
const QString kRemito = QStringLiteral("Número de Remito");
const QString kDNI = QStringLiteral("Indique Nro. de DNI");

// Adds the customers, payment terms and stock reason these tests need, and replaces the session's
// user for the length of each test.
class ConfirmacionTest : public PantallaFacturadorTest
{
protected:
    // Extends the base seed, which has to run first. Several tests rely on what these rows lack as
    // much as on what they hold.
    void sembrar() override
    {
        PantallaFacturadorTest::sembrar();
        // The final consumer: no CUIT, document type 99 and CuentaCC 0. The tests on the identity
        // document and on change depend on these values.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Id_Pais, CodigoProvincia, CuentaCC, Divisa, Estado) "
             "VALUES (50, 5, 1, 'CF', 'Consumidor Final', 'C', 1, 99, '', 200, 1, 0, 'P', 20)");
        // Terms 20 are type 2 with 30 days, terms 21 are cash, type 1 with 0 days. The due dates
        // expected below follow from the 30.
        exec("INSERT INTO CondicionesPago (Id_CondicionPago, TipoCondicionPago, Descripcion, "
             "DiasFVtoComprobante) VALUES (20, 2, '30 días', '30'), (21, 1, 'Contado', '0')");
        // The single reason is for exits (IncStock 0). Entries are left without one on purpose;
        // the stock test needs that.
        exec("INSERT INTO Stock_TipoMovimientos (Id_StkTMov, Id_Entidad, IncStock, Motivo, Estado) "
             "VALUES (7, 5, 0, 'Rotura', 20)");
    }
    void SetUp() override
    {
        PantallaFacturadorTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be looked for here before going on.
        if (HasFatalFailure())
            return;
        // The user is global state: it is kept here and put back in TearDown. Id 7 is the one the
        // permission rows are inserted for.
        m_usuario = UsuarioActual;
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("cajero");
    }
    void TearDown() override
    {
        UsuarioActual = m_usuario;
        // The voucher layout is global too; a layout left behind would make the next test ask its
        // questions.
        FormularioFrm = TRFormularioFrm();
        PantallaFacturadorTest::TearDown();
    }

    // A draft of the mode for the company, type, total and date given.
    TFrmFacturador &borrador(
        F modo, qint32 empresa, quint8 tipo, const char *total = "100", bool dialogos = true)
    {
        TFrmFacturador &frm = abrir(modo);
        // Decides whether the screen's optional questions appear; some questions below are asked
        // even when it is false.
        frm.Edicion().MuestraDlgs = dialogos;
        // Fills the draft's header in one go. The two small lambdas set a column as text or as an
        // integer.
        cabecera([&](platform::Query &q) {
            auto t = [&](const char *c, const QString &v) {
                q.fieldByName(QString::fromLatin1(c)).setAsString(v);
            };
            auto e = [&](const char *c, qint64 v) {
                q.fieldByName(QString::fromLatin1(c)).setAsInteger(v);
            };
            e("Tipo", tipo);
            e("Id_PtoVta", 1);
            e("Id_Empresa", empresa);
            // Company 50 gets the final consumer's tax data, and any other number, including 0 and
            // 43, the data of "Cuarenta SA".
            e("CodCondIVA", empresa == 50 ? 1 : 2);
            t("CUIT", empresa == 50 ? QString() : QStringLiteral("20111111112"));
            e("TipoDocEmpresa", empresa == 50 ? 99 : 80);
            t("EmpresaNombre",
                empresa == 50 ? QStringLiteral("Consumidor Final") : QStringLiteral("Cuarenta SA"));
            t("DIRECCION", QStringLiteral("Mitre 10"));
            t("LOCALIDAD", QStringLiteral("Rosario"));
            e("CodPROV", 3);
            // The total comes in as text, so 250.999 arrives with its three decimals. The account
            // balance starts at 0; the test on credit balances overrides it.
            fijar(q, "TotalFinal", total);
            fijar(q, "Saldo_CtaCte", "0");
            // A fixed date keeps the results independent of the day of the run. Thirty days after
            // 14 December 2026 is 13 January 2027, so the sums also cross a year.
            q.fieldByName(QStringLiteral("Fecha_y_Hora"))
                .setAsDateTime(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        });
        return frm;
    }
    // Reads the column from the table and not from the screen's query. A NULL comes back as a null
    // QDate.
    QDate fechaCabecera(const char *campo)
    {
        return valor(QStringLiteral("SELECT %1 FROM TMP_Comprobante WHERE Id_TmpComp = %2")
                         .arg(QString::fromLatin1(campo), idTmp()))
            .toDate();
    }

private:
    TRUsuario m_usuario;
};

TEST_F(ConfirmacionTest, LasPreguntasSiguenAlFormularioYALosDialogosDeLaPantalla)
{
    // The fields present in the voucher's layout. Each one listed here brings its question; the
    // payment terms are asked although no field here names them.
    const QStringList variables { QStringLiteral("NotaComprobante1"),
        QStringLiteral("NroOrdenCompra"), QStringLiteral("BultosDelComprobante"),
        QStringLiteral("FechaVtoComprobante"), QStringLiteral("NroPedido"),
        QStringLiteral("NroRemito") };
    // The note's title ends with the name of the voucher type, so it has to be built for type 12.
    const QString nota = kNota + GetNombreComprobante(12).trimmed();

    // With the screen's dialogs: each asked in order, each answer into the header.
    {
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, 12);
        MsjGuion guion;
        DialogosGuionados d;
        d.variables = variables;
        // Answers are looked up by title, so their order here does not matter; the order asked is
        // checked separately below.
        d.textos
            = { { nota, QStringLiteral("Entregar a la tarde") }, { kOC, QStringLiteral("OC-77") },
                  { kPedido, QStringLiteral("P-1") }, { kRemito, QStringLiteral("R-9") } };
        d.enteros = { { kBultos, 3 } };
        d.condicion = 20;
        d.tipoCondicion = 2;
        ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
        // The exact sequence. The terms come before the due date because the date offered is
        // worked out from the terms just chosen.
        EXPECT_EQ(
            d.pedidos, (QStringList { nota, kOC, kBultos, kCondicion, kVence, kPedido, kRemito }));
        // The kinds of terms offered to a customer with an account. Type 3 is not among them; it
        // appears in the test on credit balances.
        EXPECT_EQ(d.tiposCondicion, (SetOfByte { 1, 2, 4, 5 }));
        EXPECT_EQ(FechaAQDate(d.fechas.value(kVence)), QDate(2027, 1, 13)); // 30 days of the terms
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_EQ(textoCabecera("Nota"), QStringLiteral("Entregar a la tarde"));
        EXPECT_EQ(textoCabecera("NroOCOMPRA"), QStringLiteral("OC-77"));
        EXPECT_EQ(textoCabecera("CantBultos"), QStringLiteral("3"));
        EXPECT_EQ(textoCabecera("Id_CondicionPago"), QStringLiteral("20"));
        EXPECT_EQ(textoCabecera("CondPago"), QStringLiteral("30 días"));
        EXPECT_EQ(textoCabecera("TipoCondPagoSeleccionado"), QStringLiteral("2"));
        EXPECT_EQ(fechaCabecera("VENCE"), QDate(2027, 1, 13));
        EXPECT_EQ(textoCabecera("NroPedido"), QStringLiteral("P-1"));
        EXPECT_EQ(textoCabecera("NroRemito"), QStringLiteral("R-9"));
        // No delivery place was asked, so the delivery columns are filled from the customer's own
        // address.
        EXPECT_EQ(textoCabecera("DireccionEntrega"), QStringLiteral("Mitre 10"));
        EXPECT_EQ(textoCabecera("LocalidadEntrega"), QStringLiteral("Rosario"));
        EXPECT_EQ(textoCabecera("CodigoProvinciaEntrega"), QStringLiteral("3"));
        cerrar();
    }
    // Without them nothing is asked; packages not asked are 0 even over an earlier value, and
    // the due date still follows the terms.
    {
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, 12, "100", false);
        // Five packages that must be overwritten, and terms already in the header so that a due
        // date can be worked out without asking.
        cabecera([](platform::Query &q) {
            q.fieldByName(QStringLiteral("CantBultos")).setAsInteger(5);
            q.fieldByName(QStringLiteral("Id_CondicionPago")).setAsInteger(20);
        });
        MsjGuion guion;
        DialogosGuionados d;
        d.variables = variables;
        ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
        EXPECT_TRUE(d.pedidos.isEmpty()) << d.pedidos.join(u',').toStdString();
        // Zero and not the earlier 5: a question that is not asked still writes its value.
        EXPECT_EQ(textoCabecera("CantBultos"), QStringLiteral("0"));
        EXPECT_EQ(fechaCabecera("VENCE"), QDate(2027, 1, 13));
        EXPECT_EQ(textoCabecera("CondPago"), QStringLiteral("30 días"));
    }
}

TEST_F(ConfirmacionTest, UnaPreguntaCanceladaDetieneElGuardadoSinTocarLaCabecera)
{
    const QString nota = kNota + GetNombreComprobante(12).trimmed();
    // One round for each question, in the order they are asked, cancelling a different one each
    // time.
    for (const QString &titulo : { nota, kOC, kBultos, kCondicion, kVence, kPedido, kRemito }) {
        SCOPED_TRACE(titulo.toStdString());
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, 12);
        MsjGuion guion;
        DialogosGuionados d;
        // NotaComprobante2 here, 1 and 3 in other tests: each of these fields leads to the same
        // note question.
        d.variables = { QStringLiteral("NotaComprobante2"), QStringLiteral("NroOrdenCompra"),
            QStringLiteral("BultosDelComprobante"), QStringLiteral("FechaVtoComprobante"),
            QStringLiteral("NroPedido"), QStringLiteral("NroRemito") };
        // In the rounds that cancel a later question this order number has already been accepted,
        // so it is the value that could wrongly stay in the header.
        d.textos = { { kOC, QStringLiteral("OC-1") } };
        d.cancelar = { titulo };
        EXPECT_FALSE(ConfirmarDatosComprobante(frm.Edicion()));
        // The cancelled question is the last one recorded: nothing may be asked after it.
        EXPECT_EQ(d.pedidos.last(), titulo);
        // The header must not be left in edit mode, or the screen would carry half-made changes
        // into its next action.
        EXPECT_FALSE(frm.Edicion().MyQCompTMP()->isEditing());
        // Reload from the table, so that the checks see what was stored and not values held in
        // memory.
        frm.Edicion().MyQCompTMP()->refresh();
        EXPECT_EQ(textoCabecera("NroOCOMPRA"), QString());
        EXPECT_EQ(textoCabecera("NroPedido"), QString());
        cerrar();
    }
}

// Without the window's dialogs (an edit saved by another subsystem) every prompt answers
// "cancelled": nothing opens, nothing is stored and the header keeps what it had.
TEST_F(ConfirmacionTest, SinLosDialogosDeLaVentanaCadaPreguntaEsCancelada)
{
    TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, 12);
    TDialogosConfirmacion &d = DialogosConfirmacion();
    // For this scope the dialogs go back to what they do when no window has installed its own.
    platform::ScopedFallbacks<TDialogosConfirmacion> sinVentana(d);
    // The layout is the one hook replaced. It holds just the order number, so one question does
    // come up and meets the fallback.
    platform::ScopedHook<bool(bool, bool, qint32, quint8)> formulario(
        d.AbrirFormularioComprobante, [](bool, bool, qint32, quint8) {
            FormularioFrm = TRFormularioFrm();
            FormularioFrm.Campos[0].Texto = BytesFrm(QStringLiteral("NroOrdenCompra"));
            return true;
        });
    MsjGuion guion;
    EXPECT_FALSE(ConfirmarDatosComprobante(frm.Edicion()));
    // A prompt without a window must not turn into a message box either.
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
    frm.Edicion().MyQCompTMP()->refresh();
    EXPECT_EQ(textoCabecera("NroOCOMPRA"), QString());

    // The fallbacks are also called one by one, because the confirmation above stops at the first
    // cancelled question and does not reach the others.
    qint32 entero = 0;
    QString texto;
    qint16 id = 0;
    quint8 tipo = 0;
    TImporte a, b;
    TRLugarEntrega lugar;
    EXPECT_EQ(d.PedirEntero(kBultos, entero), QMessageBox::Cancel);
    EXPECT_EQ(d.PedirLineaLargo(kOC, texto, 0, false), QMessageBox::Cancel);
    EXPECT_EQ(d.PedirNotaCuatroLineas(kNota, texto), QMessageBox::Cancel);
    EXPECT_EQ(d.MostrarTiposMovsStock(false, id), QMessageBox::Cancel);
    EXPECT_EQ(d.SeleccionarCondicionPago(SetOfByte { 1, 2 }, id, tipo), QMessageBox::Cancel);
    EXPECT_EQ(d.MostrarLugaresEntrega(frm.Edicion().Emp, lugar), QMessageBox::Cancel);
    EXPECT_EQ(d.CalcularVuelto(QStringLiteral("$"), false, a, b), QMessageBox::Cancel);
    // These two do not return a dialog result; false and Ninguno are their ways of saying
    // "cancelled".
    EXPECT_FALSE(d.VerificarTotalesCompra(frm.Edicion()));
    EXPECT_EQ(d.SeleccionarModoPago(SetOfByte {}), ModosPagoVenta::Ninguno);
    cerrar();
}

TEST_F(ConfirmacionTest, ElDocumentoDeUnaVentaGrandeAConsumidorFinal)
{
    // The limit is inclusive: 1000 asks for the document and 999.99 does not.
    struct Caso
    {
        const char *total;
        bool pide;
    };
    for (const Caso &c : { Caso { "1000", true }, Caso { "999.99", false } }) {
        SCOPED_TRACE(c.total);
        // The screen's dialogs are off, and still the document is asked for: this question does
        // not depend on them.
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 50, 13, c.total, false);
        MsjGuion guion;
        DialogosGuionados d;
        d.enteros = { { kDNI, 30111222 } };
        ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
        // The answer is scripted in both cases, so it is the total alone that decides whether it
        // is asked for.
        EXPECT_EQ(d.pedidos.contains(kDNI), c.pide);
        // The number goes into the CUIT column and the document type changes from 99 to 96 with
        // it; below the limit both stay as they were.
        EXPECT_EQ(textoCabecera("CUIT"), c.pide ? QStringLiteral("30111222") : QString());
        EXPECT_EQ(
            textoCabecera("TipoDocEmpresa"), c.pide ? QStringLiteral("96") : QStringLiteral("99"));
        cerrar();
    }
    // 0, the dialog's starting value: no document given, the voucher stays unidentified.
    {
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 50, 13, "5000", false);
        MsjGuion guion;
        DialogosGuionados d;
        d.enteros = { { kDNI, 0 } };
        ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
        EXPECT_TRUE(d.pedidos.contains(kDNI));
        EXPECT_EQ(textoCabecera("CUIT"), QString());
        EXPECT_EQ(textoCabecera("TipoDocEmpresa"), QStringLiteral("99"));
        cerrar();
    }
    // Cancelled: no voucher, the document type as it was.
    TFrmFacturador &frm = borrador(F::TFFactArticulos, 50, 13, "5000", false);
    DialogosGuionados d;
    d.cancelar = { kDNI };
    EXPECT_FALSE(ConfirmarDatosComprobante(frm.Edicion()));
    // Drop whatever is pending in memory before looking at the document type in the table.
    frm.Edicion().MyQCompTMP()->refresh();
    EXPECT_EQ(textoCabecera("TipoDocEmpresa"), QStringLiteral("99"));
}

TEST_F(ConfirmacionTest, ElSaldoAFavorSaltaLasFechasPeroNoLasReferencias)
{
    // The full text, carriage return included, since the message script is compared as a whole.
    const QString pregunta = QStringLiteral("La empresa \"Cuarenta SA\" posee saldo a favor, \r"
                                            "desea aplicar este saldo al comprobante actual ?");
    const QStringList variables { QStringLiteral("FechaVtoComprobante"),
        QStringLiteral("FechaMaxEntrega"), QStringLiteral("NroPedido") };
    // Without a collection that can take the balance, the question is not asked.
    {
        // An empty hook means that nothing can collect the balance. The credit is there, yet the
        // question is skipped and the normal path, with its terms, is followed.
        platform::ScopedHook<bool(TOperCobranza, qint32, TAComprobantesImpagos &, const TImporte &,
            const TREmpresa &, TDateTime)>
            sinCobro(ServiciosCobroComprobante().GrabarCobroPagoConSaldoCtaCte, {});
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, 12);
        // A negative balance is credit in the customer's favour.
        cabecera([](platform::Query &q) { fijar(q, "Saldo_CtaCte", "-500"); });
        MsjGuion guion;
        DialogosGuionados d;
        d.variables = variables;
        ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
        EXPECT_FALSE(guion.textos().contains(pregunta));
        EXPECT_TRUE(d.pedidos.contains(kCondicion));
        cerrar();
    }
    platform::ScopedHook<bool(TOperCobranza, qint32, TAComprobantesImpagos &, const TImporte &,
        const TREmpresa &, TDateTime)>
        saldo(ServiciosCobroComprobante().GrabarCobroPagoConSaldoCtaCte,
            [](TOperCobranza, qint32, TAComprobantesImpagos &, const TImporte &, const TREmpresa &,
                TDateTime) { return true; });
    TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, 12);
    // Terms 20 would normally give a due date, which makes the empty VENCE at the end meaningful.
    cabecera([](platform::Query &q) {
        fijar(q, "Saldo_CtaCte", "-500");
        q.fieldByName(QStringLiteral("Id_CondicionPago")).setAsInteger(20);
    });
    MsjGuion guion;
    guion.responderSi();
    DialogosGuionados d;
    d.variables = variables;
    ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
    EXPECT_EQ(guion.textos(), QStringList { pregunta });
    // The layout lists both dates, but applying the balance leaves them out, and the terms too.
    // The order number is still asked.
    EXPECT_EQ(d.pedidos, QStringList { kPedido });
    // Type 3 marks payment with the balance, while the description still comes from terms 20 and
    // no due date is stored.
    EXPECT_EQ(textoCabecera("TipoCondPagoSeleccionado"), QStringLiteral("3"));
    EXPECT_EQ(textoCabecera("CondPago"), QStringLiteral("30 días"));
    EXPECT_TRUE(fechaCabecera("VENCE").isNull());
}

TEST_F(ConfirmacionTest, ElPlazoMaximoDeEntregaYElVencimiento)
{
    // A voucher, the questions it must ask in order, and the due date it must store; a null QDate
    // means that the column stays empty.
    struct Caso
    {
        const char *que;
        F modo;
        quint8 tipo;
        QStringList pedidos;
        QDate vence;
    };
    // Voucher date 14 December, delivery one day later. The quote adds its 30 days to the 15th and
    // gives 14 January; counting from the voucher date would have given the 13th.
    const Caso casos[] = {
        // A quote counts its due date from the delivery date.
        { "presupuesto", F::TFPresupuestoArticulos, 10, { kCondicion, kMaxEntrega, kVence },
            QDate(2027, 1, 14) },
        { "factura", F::TFFactArticulos, 12, { kMaxEntrega }, QDate() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TFrmFacturador &frm = borrador(c.modo, 40, c.tipo, "100", false);
        cabecera([](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_CondicionPago")).setAsInteger(20);
        });
        MsjGuion guion;
        DialogosGuionados d;
        // Both fields are in the layout for the two cases, so the difference in questions comes
        // from the mode and from the dialogs flag.
        d.variables = { QStringLiteral("FechaMaxEntrega"), QStringLiteral("FechaVtoComprobante") };
        // The due date shows only with the screen's dialogs; the delivery date always.
        frm.Edicion().MuestraDlgs = c.pedidos.contains(kVence);
        ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
        EXPECT_EQ(d.pedidos, c.pedidos);
        // The delivery date offered is the day after the voucher's. No other answer is scripted,
        // so the same date is what gets stored.
        EXPECT_EQ(FechaAQDate(d.fechas.value(kMaxEntrega)), QDate(2026, 12, 15));
        EXPECT_EQ(fechaCabecera("FechaEntregaMax"), QDate(2026, 12, 15));
        EXPECT_EQ(fechaCabecera("VENCE"), c.vence);
        cerrar();
    }
}

TEST_F(ConfirmacionTest, ElContadoPideElVueltoConLaExigenciaDeCubrirSinCuenta)
{
    exec("UPDATE Sucursales SET PreguntaVuelto = 1 WHERE Id_Sucursal = 1");
    // The branch is loaded again after the UPDATE, so that the session sees the changed flag.
    ASSERT_TRUE(PosicionarSucursal(1));
    // With superior set, the cash handed over must cover the total. It is required for company 50,
    // which has no account to carry the rest.
    struct Caso
    {
        qint32 empresa;
        quint8 tipo;
        bool superior;
    };
    for (const Caso &c : { Caso { 50, 13, true }, Caso { 40, 12, false } }) {
        SCOPED_TRACE(c.empresa);
        TFrmFacturador &frm = borrador(F::TFFactArticulos, c.empresa, c.tipo, "250.999");
        MsjGuion guion;
        DialogosGuionados d;
        d.condicion = 21;
        d.tipoCondicion = 1;
        ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
        EXPECT_TRUE(d.pedidos.contains(QStringLiteral("Vuelto")));
        // 250.999 is cut to cents and not rounded; rounding would ask for 251.00.
        EXPECT_EQ(d.vueltoACobrar, imp("250.99"));
        EXPECT_EQ(d.vueltoSuperior, c.superior);
        EXPECT_EQ(d.tiposCondicion.contiene(2), !c.superior); // no account, no account terms
        cerrar();
    }
    {
        // Cancelling the change dialog stops the save like any other cancelled question.
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 50, 13);
        DialogosGuionados d;
        d.condicion = 21;
        d.tipoCondicion = 1;
        d.cancelar = { QStringLiteral("Vuelto") };
        EXPECT_FALSE(ConfirmarDatosComprobante(frm.Edicion()));
        cerrar();
    }
    // The real calculator, as the cashier types the cash handed over.
    TFrmFacturador &frm = borrador(F::TFFactArticulos, 50, 13, "250.999");
    DialogosGuionados d;
    d.condicion = 21;
    d.tipoCondicion = 1;
    // Puts the real calculator in place of the scripted one for this case; the terms are still
    // answered by the script.
    platform::ScopedHook<TModalResult(const QString &, bool, TImporte &, TImporte &)> real(
        DialogosConfirmacion().CalcularVuelto,
        [](const QString &divisa, bool superior, TImporte &aCobrar, TImporte &recibido) {
            return CalcularVuelto(divisa, superior, aCobrar, recibido);
        });
    // Registered before the confirmation runs, because the dialog holds that call until it is
    // closed.
    dialogos::AlMostrarse<TFrmDlgVuelto>([](TFrmDlgVuelto *v) {
        EXPECT_EQ(v->cxCrEdtImpACobrar->text(), QStringLiteral("250,99"));
        EXPECT_EQ(v->JvLblDivRecibido->text(), QStringLiteral("$"));
        // Typing into the field, and not setting its value, makes the dialog recalculate as it
        // would for the cashier: 300 less 250.99 is 49.01.
        dialogos::Escribir(v->JvCalcEdtImporteRecibido, QStringLiteral("300"));
        EXPECT_EQ(v->cxCrEdtImpVuelto->text(), QStringLiteral("49,01"));
        // Return accepts the dialog; without it the confirmation would go on waiting.
        QTest::keyClick(v->JvCalcEdtImporteRecibido, Qt::Key_Return);
    });
    ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
    // The edit object receives both amounts: the total cut to cents, and the cash received rather
    // than the change.
    EXPECT_EQ(frm.Edicion().ImporteAImputar, imp("250.99"));
    EXPECT_EQ(frm.Edicion().EfectivoRecibido, imp("300"));
    EXPECT_EQ(textoCabecera("TipoCondPagoSeleccionado"), QStringLiteral("1"));
}

TEST_F(ConfirmacionTest, ElMovimientoDeStockPideSuMotivoYTerminaSiNoHayNinguno)
{
    // Exits have one reason: a cancelled pick is asked again until one is chosen.
    {
        // A stock movement has no customer, hence company 0. Type 94 is the exit and 93, below,
        // the entry.
        TFrmFacturador &frm = borrador(F::TFEgresoStock, 0, 94);
        MsjGuion guion;
        DialogosGuionados d;
        // The 0 is a cancelled pick and the 7 the reason seeded for exits, so the question appears
        // twice.
        d.motivos = { 0, 7 };
        ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
        EXPECT_EQ(d.pedidos,
            (QStringList { QStringLiteral("Motivo Baja"), QStringLiteral("Motivo Baja") }));
        // The reason's description becomes the draft's concept.
        EXPECT_EQ(textoCabecera("CONCEPTO"), QStringLiteral("Rotura"));
        cerrar();
    }
    // Entries have none: the user is told once, never asked forever.
    {
        TFrmFacturador &frm = borrador(F::TFIngresoStock, 0, 93);
        MsjGuion guion;
        DialogosGuionados d;
        EXPECT_FALSE(ConfirmarDatosComprobante(frm.Edicion()));
        // Asked once: with no reason to choose from, asking again could not end, so the
        // confirmation stops with a message.
        EXPECT_EQ(d.pedidos, QStringList { QStringLiteral("Motivo Alta") });
        ASSERT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(guion.textos().first().startsWith(
            QStringLiteral("No hay tipos de movimiento de stock de Alta")));
        cerrar();
    }
    // A cancelled note stops a stock movement too.
    TFrmFacturador &frm = borrador(F::TFEgresoStock, 0, 94);
    DialogosGuionados d;
    // The reason is accepted at once and the note that follows is cancelled, so the reason's text
    // must not reach the header.
    d.motivos = { 7 };
    d.variables = { QStringLiteral("NotaComprobante1") };
    d.cancelar = { kNota + GetNombreComprobante(94).trimmed() };
    EXPECT_FALSE(ConfirmarDatosComprobante(frm.Edicion()));
    frm.Edicion().MyQCompTMP()->refresh();
    EXPECT_EQ(textoCabecera("CONCEPTO"), QString());
}

TEST_F(ConfirmacionTest, LaCompraVerificaTotalesYOfreceActualizarCostos)
{
    const QString costos = QStringLiteral("Actualiza Costos y recalcula precios de ventas,\r"
                                          "a partir de los importes unitarios del comprobante?.\r"
                                          "Operación no recomendada...");
    // Replaces the supervisor check by one that agrees, and keeps the earlier one to put back at
    // the end.
    auto supervisor = FijarEsSupervisor([] { return true; });
    // totales is the scripted answer of the totals dialog, resultado what the confirmation must
    // return, and pregunta whether the cost question must appear.
    struct Caso
    {
        const char *que;
        F modo;
        bool express;
        bool totales;
        bool resultado;
        bool pregunta;
    };
    // The first row is the one case that offers to update costs. The others each change one thing,
    // the totals' answer, the express flag or the mode, and lose the question.
    const Caso casos[] = {
        { "factura de compra", F::TFFCompraArticulos, false, true, true, true },
        { "totales rechazados", F::TFFCompraArticulos, false, false, false, false },
        { "express", F::TFFCompraArticulos, true, true, true, false },
        { "gasto bancario", F::TFGastoBancario, false, true, true, false },
        { "despacho a plaza", F::TFDespachoAPlaza, false, true, true, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TFrmFacturador &frm = borrador(c.modo, 43, 26);
        frm.Edicion().EsExpress = c.express;
        MsjGuion guion;
        // The answer is yes in every case, so ActualizaCostos staying false shows that the
        // question was not asked, not that it was refused.
        guion.responderSi();
        DialogosGuionados d;
        d.totalesCompra = c.totales;
        EXPECT_EQ(ConfirmarDatosComprobante(frm.Edicion()), c.resultado);
        // The totals are verified in all five cases, even where the cost question is left out.
        EXPECT_EQ(d.pedidos, QStringList { QStringLiteral("Totales de Compra") });
        EXPECT_EQ(guion.textos().contains(costos), c.pregunta);
        EXPECT_EQ(frm.Edicion().ActualizaCostos, c.pregunta);
        cerrar();
    }
    // Put the earlier check back, since it is shared by the whole test program.
    FijarEsSupervisor(supervisor);
}

TEST_F(ConfirmacionTest, ElImporteMinimoDelPermiso)
{
    // The permission's value is kept as text, because an empty one and one that is not a number
    // are cases of their own.
    struct Caso
    {
        const char *que;
        const char *permiso; // nullptr: not held
        quint8 tipo;
        const char *total;
        bool pasa;
        const char *mensaje;
    };
    // The minimum is inclusive: 1500 passes and 1499.99 does not. Quotes (type 10) are held to it
    // and credit notes (type 18) are not. An empty value means no minimum, while "mil" blocks even
    // 100000.
    const Caso casos[] = {
        { "por debajo", "1500", 12, "1499.99", false,
            "No ha superado el importe mínimo de facturación establecido de ( 1.500,00 )." },
        { "justo", "1500", 12, "1500", true, nullptr },
        { "presupuesto por debajo", "1500", 10, "1499.99", false,
            "No ha superado el importe mínimo de facturación establecido de ( 1.500,00 )." },
        { "nota de crédito", "1500", 18, "10", true, nullptr },
        { "con decimales", "99.5", 12, "99.49", false,
            "No ha superado el importe mínimo de facturación establecido de ( 99,50 )." },
        { "valor vacío", "", 12, "1", true, nullptr },
        { "sin permiso", nullptr, 12, "1", true, nullptr },
        // A value that is not a number never lets the voucher through.
        { "no es un número", "mil", 12, "100000", false,
            "Error al obtener valor de permiso PerLimiteMinAlFacturar" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // Without this the previous case's permission would still be there, and the case that has
        // none would not be tested.
        exec("DELETE FROM UsuariosPermisos");
        // A null pointer inserts no row, which differs from the empty value, where the permission
        // is held.
        if (c.permiso)
            exec(QStringLiteral(
                "INSERT INTO UsuariosPermisos (Id_Usuario, Id_Permiso, Valor, Estado) "
                "VALUES (7, 23, '%1', 20)")
                     .arg(QString::fromLatin1(c.permiso)));
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, c.tipo, c.total);
        MsjGuion guion;
        // Called on its own, without the other questions, so that the message list holds nothing
        // but its own text.
        EXPECT_EQ(VerificarImporteMinimo(frm.Edicion()), c.pasa);
        EXPECT_EQ(guion.textos(),
            c.mensaje ? QStringList { QString::fromUtf8(c.mensaje) } : QStringList());
        cerrar();
    }
}

TEST_F(ConfirmacionTest, LaNotaVieneDelNumeradorDelBorradorODeLaExportacion)
{
    // A note for type 12 only; a draft of type 13 finds none and has to fall back on its own.
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro, Nota) VALUES "
         "(1, 12, 1, 'Gracias por su compra')");
    // Which source must win: the export flag and the dialog are switched separately, and nota is
    // the text that must end up in the header.
    struct Caso
    {
        const char *que;
        quint8 tipo;
        bool exportacion;
        bool dialogo;
        const char *nota;
    };
    const Caso casos[] = {
        { "del numerador", 12, false, false, "Gracias por su compra" },
        { "del borrador sin nota del numerador", 13, false, false, "Nota vieja" },
        { "de los datos de exportación", 12, true, false, "Incoterm FOB" },
        { "cambiada en el diálogo", 12, false, true, "Dejar en portería" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, c.tipo, "100", c.dialogo);
        // Every draft starts with an old note, so each result shows whether it was replaced or
        // kept.
        cabecera([](platform::Query &q) {
            q.fieldByName(QStringLiteral("Nota")).setAsString(QStringLiteral("Nota vieja"));
        });
        frm.Edicion().ESWSFex = c.exportacion;
        if (c.exportacion) {
            // The row goes straight into the table, so the draft's export query is refreshed
            // before the note is read from it.
            exec(QStringLiteral("INSERT INTO TMP_CompExpImp (Id_TmpComp, OtrosDatosComerciales) "
                                "VALUES (%1, 'Incoterm FOB')")
                     .arg(idTmp()));
            frm.Edicion().Borrador()->MyQCompTMPExpImp->refresh();
        }
        MsjGuion guion;
        DialogosGuionados d;
        d.variables = { QStringLiteral("NotaComprobante3") };
        const QString titulo = kNota + GetNombreComprobante(c.tipo).trimmed();
        // The answer is scripted for all cases; it takes effect just where the dialog is shown.
        d.textos = { { titulo, QStringLiteral("Dejar en portería") } };
        // The voucher's layout, as the save loads it before asking.
        DialogosConfirmacion().AbrirFormularioComprobante(false, false, 1, c.tipo);
        ASSERT_TRUE(ConfirmarNotaComprobante(frm.Edicion()));
        EXPECT_EQ(d.pedidos, c.dialogo ? QStringList { titulo } : QStringList());
        // The confirmation leaves the note in a header still being edited; it has to be posted
        // before the table can be read.
        frm.Edicion().MyQCompTMP()->post();
        EXPECT_EQ(textoCabecera("Nota"), QString::fromUtf8(c.nota));
        cerrar();
    }
}

TEST_F(ConfirmacionTest, ElLugarDeEntregaYElPedidoDeOrigen)
{
    // Turns on the delivery question for the branch; the call after it loads the branch again so
    // that the flag is seen.
    exec("UPDATE Sucursales SET PreguntaLugarDeEntrega = 1 WHERE Id_Sucursal = 1");
    ASSERT_TRUE(PosicionarSucursal(1));
    // Town, province and address all differ from the draft's own, so each column shows which of
    // the two it was filled from.
    TRLugarEntrega lugar;
    lugar.IdEmpLugEntrega = 11;
    lugar.Direccion = QStringLiteral("Ruta 9 km 5");
    lugar.Localidad = QStringLiteral("Jesús María");
    lugar.CodigoProvincia = 2;
    lugar.Provincia = QStringLiteral("Córdoba");
    lugar.IdPais = 200;
    lugar.Expreso = QStringLiteral("Cruz del Sur");
    lugar.Id_Transporte = 8;
    // The dialog's answer and what the header must then hold. Ok takes the chosen place, Yes means
    // collection at the branch, Cancel stops the save.
    struct Caso
    {
        const char *que;
        TModalResult respuesta;
        bool direccion; // the place has an address
        bool resultado;
        const char *idLugar, *direccionEntrega, *localidad, *codProv, *expreso;
    };
    // CodPROV changes to 2, and the carrier is filled in, just in the first case. After a cancel
    // the delivery columns stay empty, while CodPROV keeps the 3 the draft began with.
    const Caso casos[] = {
        { "un lugar de la empresa", QMessageBox::Ok, true, true, "11", "Ruta 9 km 5", "Jesús María",
            "2", "Cruz del Sur" },
        // Picked up at the branch: the place's town and province, the customer's address.
        { "retira en la sucursal", QMessageBox::Yes, true, true, "11", "Mitre 10", "Jesús María",
            "3", "" },
        { "sin dirección", QMessageBox::Ok, false, true, "0", "Mitre 10", "Rosario", "3", "" },
        { "cancelado", QMessageBox::Cancel, true, false, "0", "", "", "3", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, 12);
        MsjGuion guion;
        DialogosGuionados d;
        d.lugar = c.respuesta;
        d.lugarElegido = lugar;
        // The place still has its id and town; lacking an address alone makes it count as no
        // place, and the customer's data is used.
        if (!c.direccion)
            d.lugarElegido.Direccion.clear();
        EXPECT_EQ(ConfirmarDatosComprobante(frm.Edicion()), c.resultado);
        // The delivery place is the last question, so a cancel there comes after all the others
        // were answered.
        EXPECT_EQ(d.pedidos.last(), QStringLiteral("Lugar de Entrega"));
        frm.Edicion().MyQCompTMP()->refresh();
        EXPECT_EQ(columnaCabecera("Id_EmpLugEntrega"), imp(c.idLugar));
        EXPECT_EQ(textoCabecera("DireccionEntrega"), QString::fromUtf8(c.direccionEntrega));
        EXPECT_EQ(textoCabecera("LocalidadEntrega"), QString::fromUtf8(c.localidad));
        EXPECT_EQ(textoCabecera("CodPROV"), QString::fromLatin1(c.codProv));
        EXPECT_EQ(textoCabecera("Expreso"), QString::fromUtf8(c.expreso));
        cerrar();
    }

    // Made from a quote: the order number is the quote's, and no place is asked.
    TREmpresa e;
    ASSERT_TRUE(CargarEmpresa(EmpOrdXId, 40, e));
    TRComprobante presupuesto;
    // The quote is saved as a real voucher of type 10, so that it has an id to refer to and a
    // number to be copied.
    presupuesto.IdPtoVta = 1;
    PrepararComprobanteNuevo(e, 10, presupuesto);
    {
        MsjGuion guion;
        ASSERT_TRUE(InsertarComprobanteNumerado(presupuesto));
    }
    TFrmFacturador &frm = borrador(F::TFFactArticulos, 40, 12);
    // The link is on the draft's line: its source voucher is the quote.
    renglon([&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_ComprobanteOri")).setAsInteger(presupuesto.IdComprobante);
    });
    DialogosGuionados d;
    ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()));
    // The branch still has the delivery question turned on, so it is the link to the quote that
    // leaves it out.
    EXPECT_FALSE(d.pedidos.contains(QStringLiteral("Lugar de Entrega")));
    EXPECT_EQ(textoCabecera("NroPedido"),
        FormatearNroComprobanteTxt(presupuesto.NroPtoVta, presupuesto.NroComprobante));
    // Checks the text itself as well, since the comparison above would also hold if both sides
    // were formatted wrongly in the same way.
    EXPECT_TRUE(textoCabecera("NroPedido").startsWith(QStringLiteral("0001-")));
}

} // namespace
} // namespace pruebas
