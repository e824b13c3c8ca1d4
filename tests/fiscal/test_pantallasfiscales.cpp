// The screens that reach a simulated fiscal printer through what the fiscal subsystem registers
// at start-up: the invoicing screen's model query, the point-of-sale screen's tools (state
// window, X and Z closings) and the cash closing's "Cierre-Z Fiscal".

#include "fiscal/frmimpfiscestado.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/interfacesfacturador.h"
#include "tests/fiscal/fiscal_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "treasury/cierrezfiscalcaja.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/herramientasfiscales.h"
#include "vouchers/pantalla/frmpuntosdeventasabm.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

class PantallasFiscalesTest : public FiscalTest
{
protected:
    // A point of sale of class 2 of the entity whose printer is a simulator of that model.
    std::pair<qint32, TSimuladorFiscal *> ptoVtaFiscal(const char *nro, int modelo, int puerto)
    {
        const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaFiscal, QString::fromLatin1(nro),
            QStringLiteral("Caja %1").arg(QString::fromLatin1(nro)));
        EXPECT_GT(id, 0);
        exec(
            QStringLiteral("DELETE FROM PuntosDeVentasDatosFiscales WHERE Id_PtoVta = %1").arg(id));
        return { id, &impresora(id, marcaDe(modelo), modelo, puerto) };
    }
    int facturasDeTipo(int tipo)
    {
        return valor(
            QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = %1").arg(tipo))
            .toInt();
    }
};

TEST_F(PantallasFiscalesTest, ModelQueryOfTheInvoicingScreenOpensThatPointOfSalesPrinter)
{
    const auto [ticket, simTicket] = ptoVtaFiscal("7", 101, 4);
    const auto [hasar, simHasar] = ptoVtaFiscal("8", 8, 5);
    MsjGuion guion;
    int modelo = 0;
    ASSERT_TRUE(ServiciosFacturador().InicializarImpFiscalModelo(ticket, modelo))
        << guion.textos().join('|').toStdString();
    EXPECT_EQ(modelo, 101);
    ASSERT_NE(KzFisc(), nullptr);
    EXPECT_EQ(KzFisc()->IdPtoVta, ticket);
    // Another point of sale: its own printer, never the one left open.
    ASSERT_TRUE(ServiciosFacturador().InicializarImpFiscalModelo(hasar, modelo));
    EXPECT_EQ(modelo, 8);
    EXPECT_EQ(KzFisc()->IdPtoVta, hasar);
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join('|').toStdString();

    // A point of sale without a printer: one error box, no model.
    FinalizarImpFiscal();
    modelo = 55;
    EXPECT_FALSE(ServiciosFacturador().InicializarImpFiscalModelo(999, modelo));
    EXPECT_EQ(modelo, 0);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No se pudo Inicializar el Controlador Fiscal.") });
}

TEST_F(PantallasFiscalesTest, StateWindowAndClosingsFromThePointOfSaleScreen)
{
    const auto [id, sim] = ptoVtaFiscal("9", 19, 6);
    MsjGuion guion;
    bool estado = false;
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        f->PageControl->setCurrentIndex(2);
        const int i = f->CmbPtoVtaFiscal->findData(id);
        ASSERT_GE(i, 0);
        f->CmbPtoVtaFiscal->setCurrentIndex(i);
        AlMostrarse<TFrmImpFiscEstado>([&](TFrmImpFiscEstado *e) {
            estado = true;
            EXPECT_FALSE(e->cxTextEdtImpFiscalMarcaModelo->text().isEmpty());
            e->findChild<QPushButton *>(QStringLiteral("cxBtnAceptar"))->click();
        });
        QTest::mouseClick(f->BtnVerEstado, Qt::LeftButton);
        QTest::mouseClick(f->BtnCierreX, Qt::LeftButton);
        QTest::mouseClick(f->BtnCierreZ, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPuntosDeVentas(true, kEntidad);
    EXPECT_TRUE(estado);
    const auto cierres = sim->ComandosDe(QStringLiteral("9"));
    ASSERT_EQ(cierres.size(), 2u) << sim->Codigos().join(' ').toStdString();
    EXPECT_EQ(cierres[0], (QStringList { QStringLiteral("9"), QStringLiteral("X") }));
    EXPECT_EQ(cierres[1], (QStringList { QStringLiteral("9"), QStringLiteral("Z") }));
    // Only the Z closing is stored, with the printer's closing number.
    EXPECT_EQ(facturasDeTipo(TipoCmp::CierreX), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(NroComprobante, '/', Id_PtoVta) FROM Facturas "
                                   "WHERE TipoComprobante = 80"))
                  .toString(),
        QStringLiteral("13/%1").arg(id));
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("Se ha realizado el ")))
        << guion.textos().join('|').toStdString();
}

// Every box of the state window is read-only, a member of its own, found by its name and shown
// under its caption.
TEST(EstadoControladorFiscal, CadaCampoConSuNombreYSuTitulo)
{
    TFrmImpFiscEstado f;
    const struct
    {
        QLineEdit *campo;
        const char *nombre;
        const char *titulo;
    } casos[] = {
        { f.cxTextEdtImpFiscalMarcaModelo, "cxTextEdtImpFiscalMarcaModelo", "Modelo" },
        { f.cxTextEdtID, "cxTextEdtID", "Id Controlador" },
        { f.cxMaskEdtFInicFisc, "cxMaskEdtFInicFisc", "Fecha Inicialización" },
        { f.cxTextEdtIdFiscal, "cxTextEdtIdFiscal", "Id Controlador" },
        { f.cxMaskEdtNroUltNCBC, "cxMaskEdtNroUltNCBC", "Nro última nota de crédito B/C emitida" },
        { f.cxMaskEdtlNroUltRemito, "cxMaskEdtlNroUltRemito", "Nro último remito emitido" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NE(c.campo, nullptr);
        EXPECT_EQ(f.findChild<QLineEdit *>(QString::fromLatin1(c.nombre)), c.campo);
        EXPECT_TRUE(c.campo->isReadOnly());
        auto *filas = qobject_cast<QFormLayout *>(c.campo->parentWidget()->layout());
        ASSERT_NE(filas, nullptr);
        auto *titulo = qobject_cast<QLabel *>(filas->labelForField(c.campo));
        ASSERT_NE(titulo, nullptr);
        EXPECT_EQ(titulo->text(), QString::fromUtf8(c.titulo));
    }
    // Each member holds a box of its own: none left unset, none shared.
    const QList<QLineEdit *> todos = f.findChildren<QLineEdit *>();
    const QSet<QLineEdit *> miembros { f.cxTextEdtImpFiscalMarcaModelo, f.cxTextEdtID,
        f.cxTextEdtRazonSocial, f.cxMaskEdtCUIT, f.cxMaskEdtFInicFisc, f.cxMaskEdtPtoVta,
        f.cxMaskEdtFinicAct, f.cxMaskEdtCodIngBrut, f.cxTextEdtCondIva, f.cxTextEdtIdFiscal,
        f.cxMaskEdtStatusImpresor, f.cxMaskEdtStatusControlador, f.cxMaskEdtStatusAuxiliar,
        f.cxMaskEdtStatusDocumento, f.cxMaskEdtNroUltDocBC, f.cxMaskEdtNroUltDocA,
        f.cxMaskEdtNroUltNCBC, f.cxMaskEdtNroUltNCA, f.cxMaskEdtlNroUltRemito };
    EXPECT_EQ(todos.size(), 19);
    EXPECT_EQ(miembros, QSet<QLineEdit *>(todos.begin(), todos.end()));
    for (QLineEdit *e : todos)
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_EQ(
        f.JvLblStatusControladorStr->objectName(), QStringLiteral("JvLblStatusControladorStr"));
}

TEST_F(PantallasFiscalesTest, CashClosingRunsTheZClosingOfTheChosenPrinter)
{
    const auto [otro, simOtro] = ptoVtaFiscal("10", 8, 7);
    const auto [id, sim] = ptoVtaFiscal("11", 8, 8);
    const auto elegir = [id = id](bool aceptar) {
        AlMostrarse<TFrmPuntosDeVentasMuestra>([=](TFrmPuntosDeVentasMuestra *p) {
            if (!aceptar) {
                QTest::keyClick(p, Qt::Key_Escape);
                return;
            }
            EXPECT_TRUE(p->MyQPtosVtas->locate(QStringLiteral("Id_PtoVta"), id));
            QTest::keyClick(p, Qt::Key_F2);
        });
    };

    // Cancelled at the picker, then at the question: the printer is never reached.
    MsjGuion guion;
    elegir(false);
    EXPECT_FALSE(RealizarCierreZFiscalCaja());
    elegir(true);
    guion.responderNo();
    EXPECT_FALSE(RealizarCierreZFiscalCaja());
    EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Seguro de Realizar el Cierre-Z Fiscal?"));
    EXPECT_TRUE(sim->Comandos().empty());

    guion.limpiar();
    elegir(true);
    guion.responderSi();
    EXPECT_TRUE(RealizarCierreZFiscalCaja()) << guion.textos().join('|').toStdString();
    EXPECT_EQ(
        sim->ComandosDe(QStringLiteral("9")).size() + sim->ComandosDe(QStringLiteral("Z")).size(),
        1u)
        << sim->Codigos().join(' ').toStdString();
    EXPECT_TRUE(simOtro->Comandos().empty());
    EXPECT_EQ(facturasDeTipo(80), 1);
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("Se ha realizado el ")));
    EXPECT_NE(KzFisc(), nullptr); // the cash closing leaves the driver open

    // A printer that does not answer: the error box and no cash closing.
    sim->Fallar(TSimuladorFiscal::TFalla::Silencio);
    FinalizarImpFiscal();
    guion.limpiar();
    elegir(true);
    guion.responderSi();
    EXPECT_FALSE(RealizarCierreZFiscalCaja());
    EXPECT_EQ(facturasDeTipo(80), 1);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
}

} // namespace
} // namespace pruebas
