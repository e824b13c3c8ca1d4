// Closings, reports, controller data, date and configuration on the simulated printers, the
// state window, and the point-of-sale screen's tools reaching the driver.

#include "fiscal/frmimpfiscestado.h"
#include "foundation/tiposcomprobantenombres.h"
#include "tests/fiscal/fiscal_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/herramientasfiscales.h"

#include <QLineEdit>
#include <QPushButton>

namespace pruebas {
namespace {

// Adds nothing to FiscalTest beyond a name for the suite. The usual path is that impresora sets up
// a simulated printer under a point of sale, InicializarImpFiscal opens the driver for it, and
// KzFisc() gives access to that driver. Calls on the driver leave their commands in the simulator,
// where they are checked. FinalizarImpFiscal closes the driver before a loop moves on to another
// printer.
class CierresFiscalesTest : public FiscalTest
{
};

TEST_F(CierresFiscalesTest, CierreZLlenaTotalesYComprobante)
{
    // The model number doubles as the point of sale, which is why IdPtoVta is later compared with
    // modelo.
    for (int modelo : { 8, 9 }) {
        SCOPED_TRACE(modelo);
        TSimuladorFiscal &sim = impresora(modelo, QStringLiteral("Hasar"), modelo, modelo);
        borrador(13);
        // The draft is moved to the point of sale of this pass, so that the ticket prints on the
        // printer just set up.
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(modelo);
        });
        MsjGuion guion;
        ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
        cerrar();
        OlvidarComprobanteFiscalImpreso();
        // The ticket has been closed and forgotten by now, and the driver is opened by hand
        // because the closing below is called on it directly.
        ASSERT_TRUE(InicializarImpFiscal(modelo));
        TRComprobante c;
        TRCierreFiscal r;
        // 80 is the voucher type of a Z closing and comes back in c.TipoComprobante. The call
        // fills r with the printer's figures and c with the voucher derived from them.
        ASSERT_TRUE(KzFisc()->RealizaCierreFiscal(80, c, r));
        EXPECT_EQ(
            sim.Comandos().back(), (QStringList { QStringLiteral("9"), QStringLiteral("Z") }));
        EXPECT_EQ(r.NroCierre, 13);
        EXPECT_EQ(r.CantDF_Emitidos, 1);
        EXPECT_EQ(r.UltimoDocFiscalBC, 123);
        EXPECT_EQ(r.UltimoDocFiscalA, 40);
        EXPECT_EQ(r.MontoVentaDocFisc, imp("100"));
        EXPECT_EQ(r.MontoIVADocFisc, imp("21"));
        EXPECT_EQ(r.MontoImpInternosDocFisc, imp("1.5"));
        EXPECT_EQ(r.MontoPercepcionesDocFisc, imp("2.25"));
        EXPECT_EQ(r.UltimoNotaCreditoBC, 7);
        EXPECT_EQ(r.UltimoNotCreditoA, 3);
        EXPECT_EQ(r.MontoVentaNotadeCredito, imp("10"));
        EXPECT_EQ(r.MontoIVANotaCredito, imp("1.74"));
        EXPECT_EQ(r.UltimoRemito, 15);
        EXPECT_EQ(r.CantidadNCAemitidas, 0);
        EXPECT_EQ(c.TipoComprobante, 80);
        EXPECT_EQ(c.IdPtoVta, modelo);
        EXPECT_EQ(c.NroComprobante, QStringLiteral("13"));
        EXPECT_EQ(c.NetoGravado, imp("75.25")); // 100 - (21 + 1.5 + 2.25 + 0)
        EXPECT_EQ(c.SubTotal, imp("75.25"));
        EXPECT_EQ(c.IVA, imp("21"));
        // The total is the sales figure of 100, which already includes the taxes taken off for the
        // net. The credit notes' 10 and 1.74 stay in r and do not reduce it.
        EXPECT_EQ(c.Total, imp("100"));
        EXPECT_TRUE(c.NetoNoGravado.EsCero());
        EXPECT_GT(c.Fecha, 0);
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(QLatin1Char('|')).toStdString();
        FinalizarImpFiscal();
    }
    const QStringList log = lineasLog();
    // Just the end of the line is compared, so what the log writes before the text does not
    // matter. One such line is enough for the two models.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
        [](const QString &l) { return l.endsWith(QStringLiteral("HsrEnv ReporteZ : ")); }));
}

// The closing made here counts as used, so 3800 - previo - 1 remain. From 3698 that leaves 101 and
// no message, from 3699 it leaves 100 and the warning begins, and from 3797 it leaves 2. The
// closing succeeds in all three cases, so the warning does not block it.
TEST_F(CierresFiscalesTest, AvisoCercaDelFinDeLaMemoriaFiscal)
{
    TSimuladorFiscal &sim = impresora(1, QStringLiteral("Hasar"), 8);
    ASSERT_TRUE(InicializarImpFiscal(1));
    for (const auto &[previo, aviso] :
        { std::pair { 3698, false }, std::pair { 3699, true }, std::pair { 3797, true } }) {
        sim.FijarNroZ(previo);
        MsjGuion guion;
        TRComprobante c;
        TRCierreFiscal r;
        ASSERT_TRUE(KzFisc()->RealizaCierreFiscal(80, c, r));
        if (aviso)
            EXPECT_EQ(guion.textos(),
                QStringList { QStringLiteral(
                    "Cuidado : Restan (%1) Cierres-Z. Comuniquese con su "
                    "Contador para Iniciar el proceso de Recambio de Memoria Fiscal.")
                                  .arg(3800 - previo - 1) });
        else
            EXPECT_TRUE(guion.pedidos().empty());
    }
}

TEST_F(CierresFiscalesTest, CierreEnEpsonDevuelveRegistrosVacios)
{
    for (int modelo : { 100, 101 }) {
        SCOPED_TRACE(modelo);
        TSimuladorFiscal &sim = impresora(modelo, QStringLiteral("Epson"), modelo, modelo);
        ASSERT_TRUE(InicializarImpFiscal(modelo));
        TRComprobante c;
        // Both records start with a value other than zero, so that the checks below prove the call
        // cleared them and did not merely leave them alone.
        c.Total = imp("5");
        TRCierreFiscal r;
        r.NroCierre = 4;
        ASSERT_TRUE(KzFisc()->RealizaCierreFiscal(80, c, r));
        EXPECT_EQ(c.TipoComprobante, 0);
        EXPECT_TRUE(c.Total.EsCero());
        EXPECT_EQ(r.NroCierre, 0);
        // The two models close the day with different commands, so the expected code depends on
        // modelo.
        EXPECT_EQ(sim.Codigos().last(),
            modelo == 100 ? QStringLiteral("60030016") : QStringLiteral("0801"));
        FinalizarImpFiscal();
        // Through the point-of-sale tools the closing is still a voucher of its type.
        TRComprobante porHook;
        // The driver was closed just above, so this call has to open it by itself from the point
        // of sale. It fills in the type and the point of sale even though the driver's own record
        // comes back blank.
        ASSERT_TRUE(ServiciosFiscalPtoVta().RealizaCierreFiscal(modelo, TipoCmp::CierreZ, porHook));
        EXPECT_EQ(porHook.TipoComprobante, TipoCmp::CierreZ);
        EXPECT_EQ(porHook.IdPtoVta, modelo);
        FinalizarImpFiscal();
    }
}

TEST_F(CierresFiscalesTest, RangosDeReportesZ)
{
    TSimuladorFiscal &sim = impresora(1, QStringLiteral("Hasar"), 13);
    ASSERT_TRUE(InicializarImpFiscal(1));
    TKzFisc &d = *KzFisc();
    // Two texts are needed because a single number and a range are refused with different wording,
    // "solicitado" and "solicitados".
    const QString uno
        = QStringLiteral("Error en los Nro de CierreZ solicitado deben ser entre 1 y 3800");
    const QString varios
        = QStringLiteral("Error en los Nro de CierreZ solicitados deben ser entre 1 y 3800");
    struct Caso
    {
        // The call is wrapped so that it runs inside the loop, after the record has been cleared
        // and the message script is in place. The lambdas capture d by reference, which holds
        // because both live until the end of the test.
        std::function<bool()> llamar;
        bool ok;
        // An empty mensaje means that no message may appear, and an empty enviado means that
        // nothing may reach the printer.
        QString mensaje;
        QStringList enviado;
    };
    // Both sides of the limit are tried: 0 and 3801 are refused while 3800 passes. A range is
    // refused when either end is out of bounds, as in (5, 3801) and (0, 7).
    const QList<Caso> casos {
        { [&] { return d.GetTotalCierresZPorNumero(0); }, false, uno, {} },
        { [&] { return d.GetTotalCierresZPorNumero(3801); }, false, uno, {} },
        { [&] { return d.GetTotalCierresZPorNumero(3800); }, true, {},
            { QStringLiteral("n"), QStringLiteral("3800") } },
        { [&] { return d.GetTotalesCierresZporNumeros(5, 3801); }, false, varios, {} },
        { [&] { return d.GetTotalesCierresZporNumeros(0, 7); }, false, varios, {} },
        { [&] { return d.GetTotalesCierresZporNumeros(5, 7); }, true, {},
            { QStringLiteral("N"), QStringLiteral("5"), QStringLiteral("7"),
                QStringLiteral("G") } },
        { [&] {
             // Dates go out as two-digit year, month and day, so 1 March 2026 becomes 260301.
             return d.GetTotalesCierresZporFechas(
                 QDateTimeAFecha(QDateTime(QDate(2026, 3, 1), QTime())),
                 QDateTimeAFecha(QDateTime(QDate(2026, 3, 31), QTime())));
         },
            true, {},
            { QStringLiteral("f"), QStringLiteral("260301"), QStringLiteral("260331"),
                QStringLiteral("G") } },
    };
    for (const Caso &c : casos) {
        // Without this the record would still hold the previous case's commands, and at(0) below
        // would look at the wrong one.
        sim.Olvidar();
        MsjGuion guion;
        EXPECT_EQ(c.llamar(), c.ok);
        if (c.mensaje.isEmpty())
            EXPECT_TRUE(guion.pedidos().empty());
        else
            EXPECT_EQ(guion.textos(), QStringList { c.mensaje });
        if (c.enviado.isEmpty())
            EXPECT_TRUE(sim.Comandos().empty());
        else
            EXPECT_EQ(sim.Comandos().at(0), c.enviado);
    }
    int hechos = 0, restantes = 0;
    // The two figures add up to the limit: 12 closings made and 3800 - 12 = 3788 left. This agrees
    // with the closing numbered 13 in the first test.
    ASSERT_TRUE(d.GetCapacidadRestanteImpFiscal(hechos, restantes));
    EXPECT_EQ(hechos, 12);
    EXPECT_EQ(restantes, 3788);
}

TEST_F(CierresFiscalesTest, DatosDeInicializacionFechaYConfiguracion)
{
    TSimuladorFiscal &sim = impresora(1, QStringLiteral("Hasar"), 8);
    ASSERT_TRUE(InicializarImpFiscal(1));
    TKzFisc &d = *KzFisc();
    TRDatosInicFiscal datos;
    ASSERT_TRUE(d.GetDatosInicializacion(datos));
    EXPECT_EQ(datos.NroCuit, QStringLiteral("30712345679"));
    EXPECT_EQ(datos.RazonSocial, QStringLiteral("Cinco SA"));
    EXPECT_EQ(datos.NroSerieImp, QStringLiteral("HSR0012345"));
    EXPECT_EQ(FechaAQDateTime(datos.FechaInic).date(), QDate(2024, 1, 15));
    EXPECT_EQ(datos.NroPtoVta, QStringLiteral("0003"));
    EXPECT_EQ(datos.CodIBrutos, QStringLiteral("901-123456-7"));
    EXPECT_EQ(FechaAQDateTime(datos.FechaInicAct).date(), QDate(2020, 3, 1));
    EXPECT_EQ(datos.CondIva, QStringLiteral("I"));

    // Date and time are sent as two separate fields, 260504 and 102030.
    const QDateTime nueva(QDate(2026, 5, 4), QTime(10, 20, 30));
    ASSERT_TRUE(d.SetFechaHoraFiscal(QDateTimeAFecha(nueva)));
    EXPECT_EQ(sim.Comandos().back(),
        (QStringList { QStringLiteral("Y"), QStringLiteral("260504"), QStringLiteral("102030") }));
    // Puts the printer's clock two days ahead of the computer's. Reading it returns the shifted
    // date, and VerificarFecha then fails with an error message.
    sim.DesfasarDias(2);
    TDateTime leida = 0;
    ASSERT_TRUE(d.GetFechaHoraFiscal(leida));
    EXPECT_EQ(FechaAQDateTime(leida).date(), QDate::currentDate().addDays(2));
    {
        // This script has its own block because the error is expected here, while the script
        // declared further down must end with no messages.
        MsjGuion guion;
        EXPECT_FALSE(d.VerificarFecha());
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    }

    // The limit given becomes the final-consumer limit; the rest is written back as read.
    MsjGuion guion;
    sim.Olvidar();
    // A limit of zero is refused before anything is sent, and without a message, as the check at
    // the end of the test confirms.
    EXPECT_FALSE(d.SetLimiteConsFinal(TImporte()));
    EXPECT_TRUE(sim.Comandos().empty());
    ASSERT_TRUE(d.SetLimiteConsFinal(imp("750")));
    // The command is looked up by its code and not by position, so others sent by the same call do
    // not disturb the check.
    EXPECT_EQ(sim.ComandosDe(QStringLiteral("B")).at(0),
        (QStringList { QStringLiteral("B"), QStringLiteral("750"), QStringLiteral("5000"),
            QStringLiteral("10.5"), QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("N"),
            QStringLiteral("1") }));
    ASSERT_TRUE(d.SetREImpresionXCancelacion(QLatin1Char('S')));
    EXPECT_EQ(sim.Comandos().back(),
        (QStringList { QStringLiteral("O"), QStringLiteral("56"), QStringLiteral("S") }));
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(CierresFiscalesTest, VentanaDeEstadoPorModelo)
{
    struct Caso
    {
        int modelo;
        QString nombre;
        QString ultimoBC;
        QString razon;
    };
    // Model 9 is expected to show blank fields, and the window must still open and close normally
    // for it.
    for (const Caso &c : { Caso { 8, QStringLiteral("Hasar 320"), QStringLiteral("122"),
                               QStringLiteral("Cinco SA") },
             Caso { 9, QString(), QString(), QString() } }) {
        SCOPED_TRACE(c.modelo);
        impresora(c.modelo, QStringLiteral("Hasar"), c.modelo, c.modelo);
        bool mostrada = false;
        // The hook has to be set before VerEstadoFiscal, since it runs when the window appears.
        // The checks inside would be skipped silently if the window never opened, and mostrada
        // guards against that.
        dialogos::AlMostrarse<TFrmImpFiscEstado>([&](TFrmImpFiscEstado *frm) {
            mostrada = true;
            EXPECT_EQ(frm->windowTitle(), QStringLiteral("Estado Controlador Fiscal"));
            EXPECT_EQ(frm->cxTextEdtImpFiscalMarcaModelo->text(), c.nombre);
            EXPECT_EQ(frm->cxMaskEdtNroUltDocBC->text(), c.ultimoBC);
            EXPECT_EQ(frm->cxTextEdtRazonSocial->text(), c.razon);
            if (c.modelo == 8) {
                EXPECT_EQ(frm->cxMaskEdtStatusImpresor->text(), QStringLiteral("0000"));
                EXPECT_EQ(frm->cxTextEdtCondIva->text(), QStringLiteral("Resp. Inscripto"));
                EXPECT_EQ(frm->cxMaskEdtFInicFisc->text(), QStringLiteral("15/01/2024"));
            }
            // The button is found by its object name, so renaming it in the form breaks this line.
            // The click closes the window and lets VerEstadoFiscal return.
            frm->findChild<QPushButton *>(QStringLiteral("cxBtnAceptar"))->click();
        });
        MsjGuion guion;
        VerEstadoFiscal(c.modelo);
        EXPECT_TRUE(mostrada);
        EXPECT_NE(KzFisc(), nullptr); // the state window leaves the driver open
        FinalizarImpFiscal();
    }
}

// The driver is never opened here by hand: the tools get just the number of the point of sale and
// open it themselves.
TEST_F(CierresFiscalesTest, HerramientasDelPuntoDeVentaLleganAlDriver)
{
    TSimuladorFiscal &sim = impresora(1, QStringLiteral("Hasar"), 19);
    MsjGuion guion;
    RealizarCierreX(1);
    EXPECT_EQ(sim.Comandos().back(), (QStringList { QStringLiteral("9"), QStringLiteral("X") }));
    // "Cierre-Z": the printer closes the day and its voucher is stored.
    EXPECT_TRUE(RealizarCierreZ(1));
    EXPECT_EQ(sim.Comandos().back(), (QStringList { QStringLiteral("9"), QStringLiteral("Z") }));
    // Joins three columns into one text to check the stored voucher at once: type 80, closing
    // number 13, point of sale 1.
    EXPECT_EQ(
        valor("SELECT CONCAT(TipoComprobante, '/', NroComprobante, '/', Id_PtoVta) FROM Facturas")
            .toString(),
        QStringLiteral("80/13/1"));
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("Se ha realizado el ")))
        << guion.ultimo().texto.toStdString();
    QStringList lineas;
    ASSERT_TRUE(GuardarLineasFiscales(1, { 4 }, { QStringLiteral("Vendedor : 7") }));
    ASSERT_TRUE(LeerLineasFiscales(1, { 4 }, lineas));
    EXPECT_EQ(lineas, QStringList { QStringLiteral("Vendedor : 7") });
    CancelarDocumentoFiscal(1);
    // Codigos holds the first field of a command. This X is therefore a command of its own, unlike
    // the X closing above, where X follows the code 9.
    EXPECT_EQ(sim.Codigos().last(), QStringLiteral("X"));
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("Se ha cancelado el Documento Fiscal.")));
    // A point of sale without settings.
    guion.limpiar();
    // Point of sale 7 was never set up. The script was cleared first so that the list can be
    // compared with this single message.
    RealizarCierreX(7);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No se pudo Inicializar el Controlador Fiscal.") });
}

} // namespace
} // namespace pruebas
