// The general settings and invoicing settings forms driven as a user would, offscreen, on a full
// company database: what OK stores, what Cancel leaves, what the grants show.

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/databaseerror.h"
#include "session/frmcondicionesfacturacion.h"
#include "session/frmcondicionesgenerales.h"
#include "tests/session/condiciones_prueba.h"
#include "tests/support/msjguion.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

using condiciones::clic;
using condiciones::elegir;
using condiciones::escribir;
using dialogos::AlMostrarse;

using FrmCondicionesGeneralesTest = CondicionesTest;
using FrmCondicionesFacturacionTest = CondicionesTest;

// Special grants: financial risk, deposits, collectors.
constexpr int kRiesgo = 1;
// Tests that pass this grant to entrar() see the deposit groups, and the one that enters without
// it finds them hidden and their ids not loaded.
constexpr int kDepositos = 450;
constexpr int kCobradores = 2900;

} // namespace

// Runs the form twice, first changing values and then only accepting. Stored values are read back
// from the tables and again through DtMod, so both a lost write and a stale data module would
// fail.
TEST_F(FrmCondicionesGeneralesTest, OkStoresTheBranchAndTheEntityAndTheDataModuleSeesThem)
{
    // Profile 1 is what unlocks the skin combo here, while the three grants in the list open the
    // panels.
    entrar(1, { kRiesgo, kDepositos, kCobradores });
    MsjGuion guion;
    // The script is registered before the form opens, because MostrarCondicionesGenerales() below
    // returns only once the form has closed. The script therefore has to close the form itself,
    // here with F2.
    AlMostrarse<TFrmDatosCondicionesGenerales>([](TFrmDatosCondicionesGenerales *f) {
        // Defaults of a new branch and entity.
        EXPECT_EQ(f->SpnDecimalesPrecios->value(), 2);
        // The older toolkit's skin name stored by default is not a style of this machine.
        EXPECT_EQ(f->CmbSkin->currentText(), QString());
        // -1 shows that the stored name is absent from the list, not merely unselected, which is
        // why the combo stands empty.
        EXPECT_EQ(f->CmbSkin->findText(QStringLiteral("DevExpressDarkStyle")), -1);
        // The limit is shown with a decimal comma and at least two decimals: zero gives "0,00",
        // while 150000.125 comes back further down as "150000,125" with its third decimal kept.
        EXPECT_EQ(f->EdLimiteCtaCte->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(f->Casilla(QStringLiteral("UsaVendedores"))->isChecked());
        // Every panel shows with the grants, the skin can be changed with profile 1.
        EXPECT_TRUE(f->PnlRiesgo->isVisibleTo(f));
        // isVisibleTo() tells whether the widget would be seen if the form itself were shown, so
        // the answer depends on the panel and not on the state of the window.
        EXPECT_TRUE(f->pnlCobradores->isVisibleTo(f));
        EXPECT_TRUE(f->GrpDepositoIn->isVisibleTo(f));
        EXPECT_TRUE(f->CmbSkin->isEnabled());
        EXPECT_FALSE(f->CmbSkin->isEditable());

        escribir(f->SpnDecimalesPrecios, QStringLiteral("4"));
        // Zero is a real choice here and has to reach the column as 0 in place of the default.
        escribir(f->SpnDecimalesUnidades, QStringLiteral("0"));
        for (const char *c :
            { "UsaVendedores", "UsaCobradores", "EmiteReciboX", "TodosLosCamposEnMayuscula",
                "ChequearLimiteCtaCte", "ChequearLimiteCtaCteCRemitosNF" })
            clic(f->Casilla(QLatin1String(c)));
        clic(f->Casilla(QStringLiteral("VerPnlPreciosArtMuestra"))); // on by default: now off
        // Three decimals, one more than the empty limit displays. The column must hold
        // 150000.125000000, with nothing rounded away.
        escribir(f->EdLimiteCtaCte, QStringLiteral("150000,125"));
        elegir(f->CmbSkin, QStringLiteral("Fusion"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(MostrarCondicionesGenerales(), QMessageBox::Ok);
    // A valid form stores without any message; if one did appear, its text is printed with the
    // failure.
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'/'));

    struct Caso
    {
        const char *columna;
        const char *valor;
    };
    // Three rows were not touched in the form: DecimalesInsumos, EmiteRecibosLegales and
    // ChequearLimiteCtaCteCChqCartera must keep 2, 0 and 0. They would expose a control tied to a
    // neighbouring column. The CAST row lets the server format the decimal, so all nine decimals
    // can be compared as text.
    const Caso casos[] = {
        { "DecimalesPrecios", "4" },
        { "DecimalesUnidades", "0" },
        { "DecimalesInsumos", "2" },
        { "UsaVendedores", "1" },
        { "UsaCobradores", "1" },
        { "EmiteReciboX", "1" },
        { "EmiteRecibosLegales", "0" },
        { "TodosLosCamposEnMayuscula", "1" },
        { "ChequearLimiteCtaCte", "1" },
        { "ChequearLimiteCtaCteCRemitosNF", "1" },
        { "ChequearLimiteCtaCteCChqCartera", "0" },
        { "VerPnlPreciosArtMuestra", "0" },
        { "CAST(LimiteCtaCte AS CHAR)", "150000.125000000" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(t(sucursal(QLatin1String(c.columna)).toString()), c.valor) << c.columna;
    // The skin belongs to the entity row, unlike the values in the table above, so a single OK has
    // to write to two tables.
    EXPECT_EQ(entidad(QStringLiteral("Skin")).toString(), QStringLiteral("Fusion"));
    // The other branch of the entity is untouched.
    EXPECT_EQ(valor("SELECT DecimalesPrecios FROM Sucursales WHERE Id_Sucursal = 2").toInt(), 2);

    // The main data module stands on the stored rows, out of edit mode.
    EXPECT_EQ(GetDecimalesPrecios(), 4);
    EXPECT_EQ(GetDecimalesUnidades(), 0);
    EXPECT_FALSE(DtMod->MyTSucursales->isEditing());
    EXPECT_FALSE(DtMod->MyTEntidades->isEditing());
    // Whatever reading follows the store must leave the data module on the same branch and entity
    // as before.
    EXPECT_EQ(GetIdSucursal(), 1);
    EXPECT_EQ(GetIdEntidad(), kEntidad);
    EXPECT_EQ(DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString(),
        QStringLiteral("Fusion"));
    EXPECT_TRUE(DtMod->MyTSucursales->fieldByName(QStringLiteral("UsaVendedores")).asBoolean());

    // Opening again shows what was stored; OK without changes writes nothing.
    const QString antes = filas();
    AlMostrarse<TFrmDatosCondicionesGenerales>([](TFrmDatosCondicionesGenerales *f) {
        EXPECT_EQ(f->SpnDecimalesPrecios->value(), 4);
        EXPECT_EQ(f->EdLimiteCtaCte->text(), QStringLiteral("150000,125"));
        EXPECT_EQ(f->CmbSkin->currentText(), QStringLiteral("Fusion"));
        EXPECT_TRUE(f->Casilla(QStringLiteral("UsaCobradores"))->isChecked());
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The result tells how the form was closed, not whether anything was written: accepting
    // without changes still gives Ok.
    EXPECT_EQ(MostrarCondicionesGenerales(), QMessageBox::Ok);
    EXPECT_EQ(filas(), antes);
}

// Covers Escape after real edits and then five rejected limits, each in a form of its own. One
// snapshot serves them all, because no pass may change the rows.
TEST_F(FrmCondicionesGeneralesTest, CancelAndInvalidInputStoreNothing)
{
    entrar(1, { kRiesgo });
    const QString antes = filas();
    MsjGuion guion;
    AlMostrarse<TFrmDatosCondicionesGenerales>([](TFrmDatosCondicionesGenerales *f) {
        escribir(f->SpnDecimalesPrecios, QStringLiteral("6"));
        clic(f->Casilla(QStringLiteral("EmiteMensajes")));
        // The skin goes to the entity and the two edits before it to the branch, so the cancel is
        // tried on both rows.
        elegir(f->CmbSkin, QStringLiteral("Fusion Oscuro"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarCondicionesGenerales(), QMessageBox::Cancel);
    EXPECT_EQ(filas(), antes);
    // The data module must also be back at 2; an edit that was only left pending would show 6
    // here.
    EXPECT_EQ(GetDecimalesPrecios(), 2);
    EXPECT_FALSE(DtMod->MyTSucursales->isEditing());

    // A limit that is not a plain non-negative number: told, the form stays open, nothing stored.
    const char *invalidos[] = { "-5", "1.000,50", "abc", "1,1234567891", "123456789012" };
    // Each text breaks the rule in its own way: "-5" has a sign, "1.000,50" a thousands point,
    // "abc" no digits, "1,1234567891" ten decimals where nine are allowed, and "123456789012"
    // twelve whole digits.
    for (const char *texto : invalidos) {
        // Clears the messages of the previous text, so that the count of exactly one below belongs
        // to this text alone.
        guion.limpiar();
        AlMostrarse<TFrmDatosCondicionesGenerales>([texto](TFrmDatosCondicionesGenerales *f) {
            // A valid change next to the bad limit. If the form stored anything before checking
            // the limit, this box would show up in the snapshot comparison.
            clic(f->Casilla(QStringLiteral("EmiteMensajes")));
            escribir(f->EdLimiteCtaCte, QLatin1String(texto));
            QTest::keyClick(f, Qt::Key_F2);
            EXPECT_TRUE(f->isVisible()) << texto;
            EXPECT_EQ(QApplication::focusWidget(), f->EdLimiteCtaCte) << texto;
            // The refused F2 left the form open, so the script has to close it or
            // MostrarCondicionesGenerales() would not return.
            QTest::keyClick(f, Qt::Key_Escape);
        });
        EXPECT_EQ(MostrarCondicionesGenerales(), QMessageBox::Cancel) << texto;
        // ASSERT and not EXPECT, because the next check reads the last message and needs one to
        // exist.
        ASSERT_EQ(guion.pedidos().size(), 1u) << texto;
        EXPECT_EQ(t(guion.ultimo().texto),
            "El valor de \"Límite General Cta Cte\" no es válido: escriba un número no negativo "
            "con hasta 9 decimales.");
        EXPECT_EQ(filas(), antes) << texto;
    }
}

// Enters with profile 20 and no grants, then checks that controls hidden from the user do not wipe
// the columns behind them. The second half reopens the form as supervisor within the same session.
TEST_F(FrmCondicionesGeneralesTest, WithoutGrantsPanelsAndDepositsHideAndTheSkinIsLocked)
{
    entrar(20);
    exec("UPDATE Sucursales SET DefaultIdDepositoIN = 3, DefaultIdDepositoOUT = 4 "
         "WHERE Id_Sucursal = 1");
    // The UPDATE went straight to the table, so the data module has to be placed on the branch
    // again to read the new deposits.
    ASSERT_TRUE(PosicionarSucursal(1));
    MsjGuion guion;
    AlMostrarse<TFrmDatosCondicionesGenerales>([](TFrmDatosCondicionesGenerales *f) {
        EXPECT_FALSE(f->PnlRiesgo->isVisibleTo(f));
        EXPECT_FALSE(f->pnlCobradores->isVisibleTo(f));
        EXPECT_FALSE(f->GrpDepositoIn->isVisibleTo(f));
        EXPECT_FALSE(f->GrpDepositoOut->isVisibleTo(f));
        // The hidden deposit is not loaded: the id stays 0 although the row holds 3. The store
        // must not write that 0 back, which the checks for 3 and 4 below confirm.
        EXPECT_EQ(f->IdDepIn, 0);
        // The skin is shown but cannot be changed without profile 1.
        EXPECT_TRUE(f->CmbSkin->isVisibleTo(f));
        EXPECT_FALSE(f->CmbSkin->isEnabled());
        // One real change forces the branch row to be written. Without it OK would write nothing
        // and the deposit checks would prove little.
        clic(f->Casilla(QStringLiteral("UsaMarcasEnArticulos")));
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(MostrarCondicionesGenerales(), QMessageBox::Ok);
    EXPECT_EQ(sucursal(QStringLiteral("UsaMarcasEnArticulos")).toInt(), 1);
    EXPECT_EQ(sucursal(QStringLiteral("DefaultIdDepositoIN")).toInt(), 3);
    EXPECT_EQ(sucursal(QStringLiteral("DefaultIdDepositoOUT")).toInt(), 4);
    // The combo has no entry for this name and shows no text for it, so the store must leave the
    // column alone and not replace it with an empty string.
    EXPECT_EQ(entidad(QStringLiteral("Skin")).toString(), QStringLiteral("DevExpressDarkStyle"));

    // The supervisor holds every grant.
    supervisor(true);
    AlMostrarse<TFrmDatosCondicionesGenerales>([](TFrmDatosCondicionesGenerales *f) {
        EXPECT_TRUE(f->PnlRiesgo->isVisibleTo(f));
        EXPECT_TRUE(f->pnlCobradores->isVisibleTo(f));
        EXPECT_TRUE(f->GrpDepositoIn->isVisibleTo(f));
        EXPECT_TRUE(f->CmbSkin->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarCondicionesGenerales(), QMessageBox::Cancel);
}

// A deposit is written at the click, apart from the form's own edit. The test picks two deposits,
// also types a number, cancels, and expects the deposits to stay and the number to be dropped.
TEST_F(FrmCondicionesGeneralesTest, APickedDepositIsStoredAtOnceEvenWhenTheFormIsCancelled)
{
    entrar(20, { kDepositos });
    // The codes go in as lower case, while the form shows them in upper case: "cen" appears as
    // "CEN" and "nor" as "NOR".
    exec("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Id_Sucursal, Codigo, Nombre) VALUES "
         "(3, 5, 1, 'cen', 'Central'), (7, 5, 1, 'nor', 'Depósito Norte')");
    exec("UPDATE Sucursales SET DefaultIdDepositoIN = 3 WHERE Id_Sucursal = 1");
    ASSERT_TRUE(PosicionarSucursal(1));

    QStringList titulos;
    // The form reaches the picker through this service slot, so a function can take the place of
    // the real window. The test changes the same slot twice more below.
    auto &depositos = ServiciosCondiciones().MostrarDepositos;
    // id works in both directions: it arrives with the current deposit, which is recorded next to
    // the title, and leaves with the choice, 7 for both buttons.
    depositos.provide([&titulos](const QString &titulo, bool modoABM, int &id) {
        EXPECT_FALSE(modoABM);
        titulos << titulo + QLatin1Char(':') + QString::number(id);
        id = 7;
        return QMessageBox::Ok;
    });

    MsjGuion guion;
    AlMostrarse<TFrmDatosCondicionesGenerales>([this](TFrmDatosCondicionesGenerales *f) {
        EXPECT_EQ(f->EdCodDepIn->text(), QStringLiteral("CEN"));
        EXPECT_EQ(f->EdNomDepIn->text(), QStringLiteral("Central"));
        EXPECT_EQ(f->EdCodDepOut->text(), QString());
        // This 5 is pending in the form while the two deposits are written. A deposit store that
        // posted the whole record would carry it along.
        escribir(f->SpnDecimalesPiezas, QStringLiteral("5"));
        clic(f->BtnDepIn);
        clic(f->BtnDepOut);
        // Read from the table while the form is still open, which proves that the write happens at
        // the click and not on closing.
        EXPECT_EQ(sucursal(QStringLiteral("DefaultIdDepositoIN")).toInt(), 7);
        EXPECT_EQ(f->EdCodDepIn->text(), QStringLiteral("NOR"));
        EXPECT_EQ(f->EdNomDepOut->text(), QStringLiteral("Depósito Norte"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarCondicionesGenerales(), QMessageBox::Cancel);
    // The ids are the ones the picker received: 3 was stored for the first button, and 0 stands
    // for no deposit on the second.
    EXPECT_EQ(t(titulos.join(u'/')),
        "Seleccione el depósito predeterminado de Ingreso:3/"
        "Seleccione el depósito predeterminado de Egreso:0");
    EXPECT_EQ(sucursal(QStringLiteral("DefaultIdDepositoIN")).toInt(), 7);
    EXPECT_EQ(sucursal(QStringLiteral("DefaultIdDepositoOUT")).toInt(), 7);
    EXPECT_EQ(GetDefaultIdDepositoIN(), 7);
    // What was typed in the cancelled form did not ride along with the deposit.
    EXPECT_EQ(sucursal(QStringLiteral("DecimalesPiezas")).toInt(), 2);

    // A picker that is cancelled changes nothing; without a picker the user is told.
    depositos.provide([](const QString &, bool, int &id) {
        // The id is changed and the result is still Cancel. The form has to go by the result, or 3
        // would replace the 7.
        id = 3;
        return QMessageBox::Cancel;
    });
    AlMostrarse<TFrmDatosCondicionesGenerales>([](TFrmDatosCondicionesGenerales *f) {
        clic(f->BtnDepIn);
        EXPECT_EQ(f->IdDepIn, 7);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarCondicionesGenerales();
    depositos.provide(nullptr);
    AlMostrarse<TFrmDatosCondicionesGenerales>([](TFrmDatosCondicionesGenerales *f) {
        clic(f->BtnDepOut);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarCondicionesGenerales();
    // The messages were not cleared during the test, so this single text also shows that the
    // earlier picks produced none.
    EXPECT_EQ(t(guion.textos().join(u'/')), "Disponible próximamente.");
    EXPECT_EQ(sucursal(QStringLiteral("DefaultIdDepositoIN")).toInt(), 7);
    EXPECT_EQ(sucursal(QStringLiteral("DefaultIdDepositoOUT")).toInt(), 7);
}

// The trigger refuses updates of the entity only, so a change to both rows fails partway. The
// branch row has to come back as well, in the table and in the data module.
TEST_F(FrmCondicionesGeneralesTest, AFailedStoreLeavesBothRowsAsTheyWere)
{
    entrar(1);
    exec("CREATE TRIGGER TrgPruebaEntidades BEFORE UPDATE ON Entidades FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'entidad bloqueada'");
    const QString antes = filas();
    MsjGuion guion;
    AlMostrarse<TFrmDatosCondicionesGenerales>([](TFrmDatosCondicionesGenerales *f) {
        // One change for each table. Without the new skin the entity row might not be updated at
        // all, and the trigger would not fire.
        escribir(f->SpnDecimalesPrecios, QStringLiteral("5"));
        elegir(f->CmbSkin, QStringLiteral("Fusion Oscuro"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The server's error passes out of the modal call to the caller as an exception; the form does
    // not turn it into a result.
    EXPECT_THROW(MostrarCondicionesGenerales(), platform::DatabaseError);
    EXPECT_EQ(filas(), antes);
    // The data module shows the stored rows again, not the half-written change.
    EXPECT_EQ(GetDecimalesPrecios(), 2);
    EXPECT_FALSE(DtMod->MyTSucursales->isEditing());
    EXPECT_FALSE(DtMod->MyTEntidades->isEditing());
    EXPECT_EQ(DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString(),
        QStringLiteral("DevExpressDarkStyle"));
}

// The first pass accepts changes and the second cancels them. Of the options changed here only
// EmiteFacturaM lives in the entity row, so both rows are checked each time.
TEST_F(FrmCondicionesFacturacionTest, OkStoresTheInvoicingOptions)
{
    entrar(20);
    MsjGuion guion;
    AlMostrarse<TFrmDatosCondicionesDeFacturacion>([](TFrmDatosCondicionesDeFacturacion *f) {
        EXPECT_EQ(f->CmbMoneda->currentText(), QStringLiteral("PESOS"));
        EXPECT_EQ(f->CmbPrecioFactCliente->currentText(), QStringLiteral("Público"));
        EXPECT_EQ(f->CmbOrdenImpresion->currentText(), QStringLiteral("Renglones"));
        EXPECT_EQ(f->CmbCondicionPago->currentIndex(), -1);
        EXPECT_FALSE(f->CmbOrdenImpresion->isEditable());
        // This box starts checked, so the click in the loop below turns it off and the column is
        // expected to be 0.
        EXPECT_TRUE(f->Casilla(QStringLiteral("EditaPrecio"))->isChecked());
        // Only the supervisor sees the automatic production.
        EXPECT_FALSE(f->DBChkBxProdAuto->isVisibleTo(f));
        EXPECT_FALSE(f->DBChkBxProdAuto->isEnabled());

        // The combos store different things: this one the letter D, the price list the number 3,
        // and the print order its own text "Importe".
        elegir(f->CmbMonedaEq, QStringLiteral("DOLARES"));
        // The check digit is right: the weights 5,4,3,2,7,6,5,4,3,2 over 2011111111 add up to 42,
        // 42 mod 11 is 9, and 11 - 9 gives the final 2.
        escribir(f->EdCuitFactCliente, QStringLiteral("20111111112"));
        elegir(f->CmbPrecioFactCliente, QStringLiteral("Gremio"));
        elegir(f->CmbOrdenImpresion, QStringLiteral("Importe"));
        elegir(f->CmbCondicionPago, QStringLiteral("Cta.Cte 30 días F.F."));
        for (const char *c : { "EmiteFacturaM", "PreguntaNotas", "EditaPrecio", "ReservaStock",
                 "CodExtensoAlFacturar" })
            clic(f->Casilla(QLatin1String(c)));
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarCondicionesFacturacion();
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'/'));

    struct Caso
    {
        const char *columna;
        const char *valor;
    };
    // The payment term is kept as an id, so the subselect turns it into its description and the
    // test need not know the number. ProduceAuto checks that the hidden box leaves its column at
    // 0.
    const Caso casos[] = {
        { "Moneda", "P" },
        { "MonedaEq", "D" },
        { "CuitFactCliente", "20111111112" },
        { "PrecioFactCliente", "3" },
        { "OrdenImpresionComprobantes", "Importe" },
        { "(SELECT Descripcion FROM CondicionesPago AS C "
          "WHERE C.Id_CondicionPago = Sucursales.Id_CondicionPago)",
            "Cta.Cte 30 días F.F." },
        { "PreguntaNotas", "1" },
        { "EditaPrecio", "0" },
        { "ReservaStock", "1" },
        { "CodExtensoAlFacturar", "1" },
        { "ProduceAuto", "0" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(t(sucursal(QString::fromUtf8(c.columna)).toString()), c.valor) << c.columna;
    EXPECT_EQ(entidad(QStringLiteral("EmiteFacturaM")).toInt(), 1);
    EXPECT_TRUE(DtMod->MyTEntidades->fieldByName(QStringLiteral("EmiteFacturaM")).asBoolean());
    EXPECT_EQ(DtMod->MyTSucursales->fieldByName(QStringLiteral("MonedaEq")).asString(),
        QStringLiteral("D"));
    EXPECT_EQ(GetIdSucursal(), 1);

    // Cancel leaves everything as stored.
    const QString antes = filas();
    AlMostrarse<TFrmDatosCondicionesDeFacturacion>([](TFrmDatosCondicionesDeFacturacion *f) {
        EXPECT_EQ(f->CmbPrecioFactCliente->currentText(), QStringLiteral("Gremio"));
        EXPECT_TRUE(f->Casilla(QStringLiteral("EmiteFacturaM"))->isChecked());
        // The box was stored as checked, so this click clears it; the cancel has to leave both the
        // row and the data module with it set.
        clic(f->Casilla(QStringLiteral("EmiteFacturaM")));
        elegir(f->CmbMoneda, QStringLiteral("DOLARES"));
        escribir(f->EdCuitFactCliente, QStringLiteral("30712345671"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarCondicionesFacturacion();
    EXPECT_EQ(filas(), antes);
    EXPECT_TRUE(DtMod->MyTEntidades->fieldByName(QStringLiteral("EmiteFacturaM")).asBoolean());
}

// The form is accepted with a wrong number, refuses to close, and is then cancelled. Besides the
// rows, the test checks that a single message was shown.
TEST_F(FrmCondicionesFacturacionTest, TheCommonCustomersCuitIsChecked)
{
    entrar(1);
    const QString antes = filas();
    MsjGuion guion;
    // A wrong check digit keeps the form open with the focus on the CUIT and stores nothing;
    // only digits and hyphens can be typed.
    AlMostrarse<TFrmDatosCondicionesDeFacturacion>([](TFrmDatosCondicionesDeFacturacion *f) {
        // For 2011111111 the weighted sum is 42, which calls for the check digit 2, so the 3 is
        // wrong. The final x never enters the field.
        escribir(f->EdCuitFactCliente, QStringLiteral("20-11111111-3x"));
        EXPECT_EQ(f->EdCuitFactCliente->text(), QStringLiteral("20-11111111-3"));
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->EdCuitFactCliente);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarCondicionesFacturacion();
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("El Nro de C.U.I.T. no es válido.") });
    EXPECT_EQ(filas(), antes);
}

TEST_F(FrmCondicionesFacturacionTest, TheSupervisorSetsAutomaticProduction)
{
    entrar(1);
    supervisor(true);
    MsjGuion guion;
    AlMostrarse<TFrmDatosCondicionesDeFacturacion>([](TFrmDatosCondicionesDeFacturacion *f) {
        EXPECT_TRUE(f->DBChkBxProdAuto->isVisibleTo(f));
        EXPECT_TRUE(f->DBChkBxProdAuto->isEnabled());
        // The option is off for a new branch, so one click is enough for the 1 expected in the
        // column.
        clic(f->DBChkBxProdAuto);
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarCondicionesFacturacion();
    EXPECT_EQ(sucursal(QStringLiteral("ProduceAuto")).toInt(), 1);
}

// The payment terms window is replaced by a function that adds a term, as a user might. The form
// must then read the list again without losing a choice that has not been stored yet.
TEST_F(FrmCondicionesFacturacionTest, PaymentTermsButtonOpensTheTermsAndReadsThemAgain)
{
    entrar(20);
    std::vector<SetOfByte> pedidos;
    ServiciosCondiciones().MostrarCondicionesPago.provide([this, &pedidos](const SetOfByte &tipos) {
        pedidos.push_back(tipos);
        // The new term has type 2, one of the types 1, 2, 4 and 5 that the form asks for, so it
        // belongs in the combo once the list is read again.
        exec(QStringLiteral("INSERT INTO CondicionesPago (TipoCondicionPago, Descripcion) "
                            "VALUES (2, 'Cta.Cte 120 días')"));
    });
    MsjGuion guion;
    AlMostrarse<TFrmDatosCondicionesDeFacturacion>([](TFrmDatosCondicionesDeFacturacion *f) {
        // Chosen before the list is refilled; a refill that cleared the selection would lose it,
        // and OK would not store "Contado".
        elegir(f->CmbCondicionPago, QStringLiteral("Contado"));
        EXPECT_EQ(f->CmbCondicionPago->findText(QStringLiteral("Cta.Cte 120 días")), -1);
        clic(f->BtnCondicionesPago);
        EXPECT_GE(f->CmbCondicionPago->findText(QStringLiteral("Cta.Cte 120 días")), 0);
        // The choice made before is kept.
        EXPECT_EQ(f->CmbCondicionPago->currentText(), QStringLiteral("Contado"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarCondicionesFacturacion();
    // Exactly one request, checked with ASSERT because the next line reads the first element.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(t(ConjuntoATexto(pedidos[0])), "1,2,4,5");
    EXPECT_EQ(valor("SELECT C.Descripcion FROM Sucursales AS S JOIN CondicionesPago AS C "
                    "ON C.Id_CondicionPago = S.Id_CondicionPago WHERE S.Id_Sucursal = 1")
                  .toString(),
        QStringLiteral("Contado"));
    EXPECT_TRUE(guion.pedidos().empty());
}
