// F9 on the invoicing screen at an electronic point of sale, against the agency's loopback
// stand-ins: the stored voucher is authorised, renumbered with the agency's number and printed
// with it; a refused authorisation leaves it pending and the screen goes on.

#include "tests/fiscal/agencia_prueba.h"
#include "tests/fiscal/terminar_prueba.h"

#include "invoicing/cobrocomprobante.h"
#include "invoicing/pantalla/frmdatosexportacion.h"
#include "tests/invoicing/confirmacion_prueba.h"

#include <QCheckBox>
#include <QPushButton>

#include <vector>

namespace pruebas {
namespace {

// Joins the fixture that runs F9 on the invoicing screen with the one that starts the agency's
// services. Printing is replaced by a list, so the tests can see which number a voucher was
// printed with.
class TerminarFETest : public TerminarTest, public AgenciaPrueba
{
protected:
    void sembrar() override
    {
        TerminarTest::sembrar();
        // Point of sale 1 becomes the electronic one for ordinary invoices, and the new point 2
        // serves exports. Point 2 has the number "0004", so the export request must carry 4 and
        // not the id 2.
        exec("UPDATE PuntosDeVentas SET Id_PtoVtaClase = 4 WHERE Id_PtoVta = 1");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Id_PtoVtaClase) VALUES (2, 5, '0004', 'Exportación', 5)");
        // Point of sale 2 is inserted by this method, so its numerators have to be created here,
        // after its row.
        exec("CALL InicNumeradoresComprobantes(2)");
        // The condition that the first test chooses in its scripted dialogs, by the same id 20 and
        // type 2.
        exec("INSERT INTO CondicionesPago (Id_CondicionPago, TipoCondicionPago, Descripcion, "
             "DiasFVtoComprobante) VALUES (20, 2, '30 días', '30')");
        // A customer abroad.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Direccion, Recargo, TipoPrecio, Id_Pais, "
             "CodigoProvincia, CuentaCC, Divisa, Estado) VALUES (45, 5, 1, 'C45', "
             "'Importadora Sur', 'C', 6, 80, '50000000016', 'Av. Córdoba 1234', 0, 1, 203, 0, 0, "
             "'P', 20)");
    }
    void SetUp() override
    {
        TerminarTest::SetUp();
        if (HasFatalFailure())
            return;
        // Runs after the base SetUp, since both points of sale listed here must already be set up.
        iniciarAgencia(kEntidad, { 1, 2 });
        if (HasFatalFailure())
            return;
        CrearRegEntidad(kEntidad);
        InicializarRegSucursal(1, kEntidad);
        // Makes point 2 the default for export invoices, so the export test finds it in the header
        // without choosing it.
        SetRegDefaultIdPtoVtaFacturacionFEx(1, 2, kEntidad);
        // Both points of sale share one folder, so the layouts saved below serve the two of them.
        SetFormsPath(2, GetFormsPath(1));
        // The electronic layouts beside the plain ones.
        for (int tipo : { 12, 13, 44 })
            formularios::guardar(GetFormsPath(1) + QStringLiteral("/tipo%1_FE.frm").arg(tipo),
                *formularios::nuevo(30));
        // Takes the place of the printing step and notes the id, the number and whether the
        // electronic form was asked for. It holds until reset() in TearDown.
        m_imprimir.emplace(pasos().ImprimirComprobanteFacturador,
            [this](const TRComprobante &c, bool electronico, bool) {
                impresos.push_back({ c.IdComprobante, c.NroComprobante, electronico });
            });
    }
    void TearDown() override
    {
        // The replaced step refers to this fixture, so it is taken out before anything else is
        // torn down.
        m_imprimir.reset();
        terminarAgencia();
        TerminarTest::TearDown();
    }

    // The invoice A to C40 typed and finished, answering the authorisation question.
    TFrmFacturador &facturaTerminada(MsjGuion &guion, bool autorizar)
    {
        TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
        {
            MsjGuion inicio; // notices of the start are not asked
            teclearComprobante(frm, "C40", { { "A1", "2" } });
        }
        EXPECT_TRUE(frm.Edicion().EsWS);
        EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("12"));
        frm.Edicion().MuestraDlgs = true; // the question and the print, as on a workstation
        // Answers only the authorisation question; an empty result leaves every other question to
        // the script's usual handling.
        guion.alPreguntar(
            [autorizar](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
                if (p.texto == QStringLiteral("Autorizar comprobante electrónico?."))
                    return autorizar ? QMessageBox::Yes : QMessageBox::No;
                return std::nullopt;
            });
        // Read before finishing, because F9 replaces the draft with a new one. The tests compare
        // the two ids to see that a new voucher has started.
        m_borrador = frm.Edicion().IdCompTmp();
        terminar(frm);
        return frm;
    }
    // The queries given to it have no WHERE, so they count on the table holding a single row.
    // Numbers come back as text, which is why the tests compare with "42".
    QString columna(const char *sql) { return valor(QString::fromLatin1(sql)).toString(); }

    struct TImpreso
    {
        qint32 id;
        QString nro;
        bool electronico;
    };
    std::vector<TImpreso> impresos;
    qint64 m_borrador = 0;

private:
    std::optional<platform::ScopedHook<void(const TRComprobante &, bool, bool)>> m_imprimir;
};

TEST_F(TerminarFETest, AuthorisedInvoiceTakesTheAgencysNumberEverywhereAndPrintsWithIt)
{
    // With 41 as the last number at the agency, the next invoice must become 42, whatever the
    // local numerator says.
    agencia->fijarUltimo(1, 1, 41);
    // The prompts and the payment as the screen runs them: sold on 30 days' account.
    platform::ScopedHook<bool(TEdicionComprobante &)> confirmar(pasos().ConfirmarDatosComprobante,
        [](TEdicionComprobante &ed) { return ConfirmarDatosComprobante(ed); });
    // The payment step and the confirmation above run the program's own functions here, so that
    // the sale really goes to the customer's account and CCEmpre has a row to check.
    platform::ScopedHook<void(TEdicionComprobante &, TRComprobante &)> cobro(
        pasos().ProcesarCobroComprobante,
        [](TEdicionComprobante &ed, TRComprobante &c) { ProcesarCobroComprobante(ed, c); });
    DialogosGuionados d;
    d.condicion = 20;
    d.tipoCondicion = 2;
    MsjGuion guion;
    TFrmFacturador &frm = facturaTerminada(guion, true);
    const QString textos = guion.textos().join('|');
    ASSERT_EQ(filas("Facturas"), 1) << textos.toStdString();
    // Looks for type 1 at point of sale 1 with number 42, and stops the test if it is absent,
    // since the code is read from it next.
    const auto autorizado = agencia->comprobante(1, 1, 42);
    ASSERT_TRUE(autorizado.has_value()) << textos.toStdString();
    EXPECT_EQ(columna("SELECT CAIE FROM ComprobantesCalc"), autorizado->cae);
    EXPECT_FALSE(valor("SELECT CAIEVto FROM ComprobantesCalc").isNull());
    EXPECT_EQ(columna("SELECT Autorizado FROM ComprobantesCalc"), QStringLiteral("1"));
    // The invoice was stored before it had the agency's number, so the new number must reach each
    // of these tables; one left out would keep the old one.
    for (const char *sql :
        { "SELECT NroComprobante FROM Facturas", "SELECT Numero FROM ComprobantesCalc",
            "SELECT NroComprobante FROM Ventas", "SELECT NroComprobante FROM CCEmpre" })
        EXPECT_EQ(columna(sql), QStringLiteral("42")) << sql;
    EXPECT_GT(proximoNro(12), 42); // the numerator moves past the agency's number
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].nro, QStringLiteral("42"));
    EXPECT_TRUE(impresos[0].electronico);
    EXPECT_EQ(agencia->solicitudes(), 1);
    // A new voucher starts.
    EXPECT_NE(frm.Edicion().IdCompTmp(), m_borrador);
    EXPECT_FALSE(frm.Edicion().InicializoComp);
}

TEST_F(TerminarFETest, RefusedAuthorisationStaysPendingAndTheScreenGoesOn)
{
    // Only the next request is refused, with a text that must reach the user.
    agencia->rechazarProxima(QStringLiteral("El CUIT del receptor no es válido"));
    MsjGuion guion;
    TFrmFacturador &frm = facturaTerminada(guion, true);
    const QStringList textos = guion.textos();
    // The invoice stays stored after the refusal; only its authorisation is missing.
    ASSERT_EQ(filas("Facturas"), 1) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.join('|').contains(QStringLiteral("El CUIT del receptor no es válido")))
        << textos.join('|').toStdString();
    EXPECT_EQ(columna("SELECT Autorizado FROM ComprobantesCalc"), QStringLiteral("0"));
    // A null code and an empty one are both accepted as no code.
    EXPECT_TRUE(columna("SELECT IFNULL(CAIE, '') FROM ComprobantesCalc").isEmpty());
    EXPECT_EQ(agencia->comprobante(1, 1, 1), std::nullopt);
    // As after a success: the draft is gone and a new voucher starts.
    EXPECT_NE(frm.Edicion().IdCompTmp(), m_borrador);
    // The detail lines of the old draft must be gone too, otherwise they would be left behind
    // under an id that the screen no longer uses.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %1")
                   .arg(m_borrador)),
        0);
    EXPECT_TRUE(frm.isEnabled());
}

TEST_F(TerminarFETest, DeclinedAuthorisationSendsNothingAndTheVoucherStaysPending)
{
    MsjGuion guion;
    TFrmFacturador &frm = facturaTerminada(guion, false);
    ASSERT_EQ(filas("Facturas"), 1) << guion.textos().join('|').toStdString();
    // Answering no stops before any request is sent, while the invoice is stored all the same and
    // can be authorised later.
    EXPECT_EQ(agencia->solicitudes(), 0);
    EXPECT_EQ(columna("SELECT Autorizado FROM ComprobantesCalc"), QStringLiteral("0"));
    EXPECT_NE(frm.Edicion().IdCompTmp(), m_borrador);
}

TEST_F(TerminarFETest, ExportInvoiceGoesToTheExportServiceWithItsData)
{
    // The two answers are fixed in advance and have to agree: the last number is 7, so the
    // approval is for 8.
    fex->setResult(QStringLiteral("FEXGetLast_CMP"), UltimoFEX(7));
    fex->setResult(QStringLiteral("FEXAuthorize"), AprobacionFEX("71234567890123", "8"));
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    {
        MsjGuion inicio;
        teclearComprobante(frm, "C45", { { "A1", "1" } });
    }
    // The customer abroad makes the screen choose the export service, voucher type 44 and point of
    // sale 2 by itself.
    ASSERT_TRUE(frm.Edicion().ESWSFex);
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("44"));
    EXPECT_EQ(textoCabecera("Id_PtoVta"), QStringLiteral("2"));
    frm.Edicion().MuestraDlgs = true;
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.texto == QStringLiteral("Autorizar comprobante electrónico?."))
            return QMessageBox::Yes;
        return std::nullopt;
    });

    // Without the export data F9 stops and says so.
    terminar(frm);
    // The missing data is noticed before anything is stored, so the same draft can be completed
    // and finished with a second F9.
    EXPECT_EQ(filas("Facturas"), 0);
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("Debe completar los datos de Exportación.")))
        << guion.textos().join('|').toStdString();

    // The user fills them in and finishes.
    dialogos::AlMostrarse<TFrmDatosExportacion>([](TFrmDatosExportacion *f) {
        f->ChkApe->setChecked(true);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Opens the export data window; the action that fills it in is registered first, because the
    // click waits for the window to close.
    QTest::mouseClick(frm.JvXPBtnDatosExp, Qt::LeftButton);
    terminar(frm);
    ASSERT_EQ(filas("Facturas"), 1) << guion.textos().join('|').toStdString();
    EXPECT_EQ(columna("SELECT CAIE FROM ComprobantesCalc"), QStringLiteral("71234567890123"))
        << guion.textos().join('|').toStdString();
    EXPECT_EQ(columna("SELECT NroComprobante FROM Facturas"), QStringLiteral("8"));
    const QList<QStringList> pedidos = pedidosFEX(QStringLiteral("FEXAuthorize"));
    ASSERT_EQ(pedidos.size(), 1);
    const QStringList &enviado = pedidos.first();
    // The request uses the agency's codes and not the local ones: type 44 goes as 19, and the
    // point of sale by its number 4. Cbte_nro is 8, one after the last number given above.
    for (const char *campo : { "Cmp/Cbte_Tipo=19", "Cmp/Punto_vta=4", "Cmp/Cbte_nro=8",
             "Cmp/Permiso_existente=S", "Cmp/Cliente=Importadora Sur",
             "Cmp/Cuit_pais_cliente=50000000016", "Cmp/Items/Item/Pro_codigo=A1" })
        EXPECT_TRUE(enviado.contains(QString::fromUtf8(campo))) << campo << "\n"
                                                                << enviado.join('\n').toStdString();
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].nro, QStringLiteral("8"));
}

} // namespace
} // namespace pruebas
