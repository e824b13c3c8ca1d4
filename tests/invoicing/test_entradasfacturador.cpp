// The entry routines of the invoicing screen: one screen at a time, modal and waiting modes,
// vouchers stored from records, and the edit of quotes and orders.

#include "invoicing/depositosfacturador.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "invoicing/pasosfacturador.h"
#include "session/serviciosprincipal.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/transferenciadepositos.h"

#include <QTimer>

namespace pruebas {
namespace {

const QString kYaAbierto = QStringLiteral("Editor de Comprobantes, ya se encuentra abierto");

class EntradasFacturadorTest : public FacturacionTest
{
protected:
    // Starting a voucher (layout, seller, dates...) has tests of its own; here it does nothing
    // unless a test watches it.
    platform::ScopedHook<void(TFrmFacturador &)> m_inicio { PasosFacturador().InicComprobante,
        [](TFrmFacturador &) {} };

    // Runs `accion` inside the screen's own loop, once it is showing.
    static void alMostrarse(std::function<void(TFrmFacturador &)> accion)
    {
        QTimer::singleShot(0, [accion] {
            ASSERT_TRUE(FrmFacturador);
            accion(*FrmFacturador);
        });
    }
    qint64 borradores() { return entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante")); }
    qint32 guardarComprobante(quint8 tipo, qint32 idEmisor = 0)
    {
        TRComprobante c;
        c.IdEmisor = idEmisor;
        c.NroPtoVta = QStringLiteral("0001");
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 1;
        c.TipoComprobante = tipo;
        c.NroComprobante = QStringLiteral("00000042");
        c.IdEmpresa = 77;
        c.Estado = Estados::Impago;
        MsjGuion guion;
        EXPECT_TRUE(InsertarComprobante(c));
        return c.IdComprobante;
    }
};

TEST_F(EntradasFacturadorTest, OtraEntradaConLaPantallaAbiertaSeRechazaSinTocarNada)
{
    qint32 id = -1;
    bool esperaba = false;
    alMostrarse([&](TFrmFacturador &frm) {
        const qint64 borrador = frm.IdCompTmp();
        const qint64 antes = borradores();
        MsjGuion guion;
        qint32 otro = -1;
        EXPECT_EQ(AbrirFacturador(TFacturador::TFFactConcepto, otro), QMessageBox::NoButton);
        EXPECT_EQ(PedidoVentaExpress(), 0);
        TARCompDetalle lineas {};
        lineas[0].IdArticulo = 3;
        lineas[0].IdEmpresa = 77;
        lineas[0].Cantidad = 1;
        EXPECT_FALSE(FacturarComprobanteDirecto(
            TFacturador::TFFactConcepto, TRComprobante(), lineas, otro, {}, false));
        EXPECT_EQ(EditarPresupuestoPedido(99, false), QMessageBox::NoButton);
        EXPECT_EQ(guion.textos(), (QStringList { kYaAbierto, kYaAbierto, kYaAbierto, kYaAbierto }));
        EXPECT_EQ(FrmFacturador.data(), &frm);
        EXPECT_EQ(frm.TipoFacturador, TFacturador::TFFactArticulos);
        EXPECT_EQ(frm.IdCompTmp(), borrador);
        EXPECT_EQ(borradores(), antes);
        // The main window sees it open; its close request closes it.
        EXPECT_TRUE(servicios::FacturadorAbierto());
        esperaba = true;
        frm.IdUltCompGenerado = 77;
        servicios::CerrarFacturador();
    });
    EXPECT_EQ(AbrirFacturador(TFacturador::TFFactArticulos, id), QMessageBox::NoButton);
    EXPECT_TRUE(esperaba); // the routine returned only after the screen closed
    EXPECT_EQ(id, 77);
    EXPECT_FALSE(FrmFacturador);
    EXPECT_FALSE(servicios::FacturadorAbierto());
}

TEST_F(EntradasFacturadorTest, MovimientoDeStockEsModalYDevuelveSuResultado)
{
    int inicios = 0;
    platform::ScopedHook<void(TFrmFacturador &)> inic(
        PasosFacturador().InicComprobante, [&](TFrmFacturador &frm) {
            ++inicios;
            frm.InicializoComp = true;
        });
    alMostrarse([](TFrmFacturador &frm) {
        EXPECT_TRUE(frm.isModal());
        EXPECT_TRUE(frm.EsMovIntStk);
        EXPECT_EQ(frm.windowTitle(), QStringLiteral("Movimiento Interno de Stock"));
        frm.Cerrar(QMessageBox::Ok);
    });
    qint32 id = -1;
    EXPECT_EQ(AbrirFacturador(TFacturador::TFIngresoStock, id), QMessageBox::Ok);
    EXPECT_EQ(inicios, 1);
    EXPECT_EQ(id, 0);

    // The express sales order is modal as well and answers the stored voucher.
    alMostrarse([](TFrmFacturador &frm) {
        EXPECT_TRUE(frm.isModal());
        EXPECT_TRUE(frm.EsExpress);
        EXPECT_EQ(frm.TipoFacturador, TFacturador::TFNPedidoArticulosExpress);
        frm.IdUltCompGenerado = 9;
        frm.Cerrar(QMessageBox::Ok);
    });
    EXPECT_EQ(PedidoVentaExpress(), 9);
}

TEST_F(EntradasFacturadorTest, LaTransferenciaAbreElEgresoDeStockConLosDepositosForzados)
{
    platform::ScopedHook<void(TFrmFacturador &)> inic(
        PasosFacturador().InicComprobante, [](TFrmFacturador &frm) { frm.InicializoComp = true; });
    TServiciosTransferenciaDepositos &t = ServiciosTransferenciaDepositos();
    t.FijarDepositosForzados(0, 3);
    alMostrarse([](TFrmFacturador &frm) {
        EXPECT_EQ(frm.TipoFacturador, TFacturador::TFEgresoStock);
        EXPECT_EQ(DepositoOUTPreset, 3);
        EXPECT_EQ(DepositoINPreset, 0);
        frm.Cerrar(QMessageBox::Ok);
    });
    qint32 id = -1;
    EXPECT_EQ(t.AbrirFacturadorEgresoStock(id), QMessageBox::Ok);
    EXPECT_EQ(id, 0);
    // The screen clears what was forced for it: the next ordinary voucher takes the defaults.
    EXPECT_EQ(DepositoOUTPreset, 0);
    EXPECT_EQ(DepositoINPreset, 0);
}

TEST_F(EntradasFacturadorTest, FacturarDirectoSinRenglonesNoCreaPantalla)
{
    const qint64 antes = borradores();
    bool creada = false;
    platform::ScopedHook<void(TFrmFacturador &)> terminar(
        PasosFacturador().TerminarComprobante, [&](TFrmFacturador &) { creada = true; });
    qint32 id = -1;
    MsjGuion guion;
    EXPECT_FALSE(FacturarComprobanteDirecto(
        TFacturador::TFFactConcepto, TRComprobante(), TARCompDetalle {}, id, {}, true));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(creada);
    EXPECT_EQ(borradores(), antes);
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(EntradasFacturadorTest, FacturarDirectoArmaLosRenglonesYTermina)
{
    platform::ScopedHook<void(TFrmFacturador &, qint32)> articulo(
        PasosFacturador().AgregarRenglonArticulo, [](TFrmFacturador &frm, qint32 idArticulo) {
            platform::Query &d = *frm.MyQCompDetTMP();
            d.append();
            d.fieldByName(QStringLiteral("Id_TmpComp")).setAsInteger(frm.IdCompTmp());
            d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(d.recordCount());
            d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(idArticulo);
            d.fieldByName(QStringLiteral("Descripcion")).setAsString(QStringLiteral("Del artículo"));
            d.fieldByName(QStringLiteral("Id_TasaIva")).setAsInteger(5);
            d.fieldByName(QStringLiteral("PorcGravadoIVA")).setAsDecimal(QStringLiteral("100"));
            d.fieldByName(QStringLiteral("Piezas")).setAsDecimal(QStringLiteral("1"));
        });
    QStringList descripciones;
    TImporte total;
    bool mostraba = true;
    platform::ScopedHook<void(TFrmFacturador &)> terminar(
        PasosFacturador().TerminarComprobante, [&](TFrmFacturador &frm) {
            mostraba = frm.isVisible() || !frm.EsExpress || frm.MuestraDlgs;
            descripciones = columna("SELECT Descripcion FROM TMP_ComprobanteDetalle WHERE "
                                    "Id_TmpComp = " + QString::number(frm.IdCompTmp())
                + " ORDER BY NroRenglon");
            total = ImporteCampo(frm.MyQCompTMP()->fieldByName(QStringLiteral("TotalFinal")));
            frm.IdUltCompGenerado = 123;
        });
    TRComprobante comp;
    comp.IdEmpresa = 77;
    comp.Concepto = QStringLiteral("Abono de marzo");
    TARCompDetalle lineas {};
    lineas[0].IdArticulo = 1;
    lineas[0].IdEmpresa = 77;
    lineas[0].Cantidad = 2;
    lineas[0].Precio = 100;
    lineas[0].DescripcionArticulo = QStringLiteral("Servicio especial");
    lineas[5].IdArticulo = 2;
    lineas[5].IdEmpresa = 77;
    lineas[5].Cantidad = 1;
    lineas[5].Precio = 50;
    qint32 id = -1;
    MsjGuion guion;
    EXPECT_TRUE(FacturarComprobanteDirecto(
        TFacturador::TFFactConcepto, comp, lineas, id, QStringLiteral("nota"), false));
    EXPECT_EQ(id, 123);
    EXPECT_FALSE(mostraba);
    EXPECT_EQ(descripciones, (QStringList { QStringLiteral("Servicio especial"),
                                 QStringLiteral("Del artículo") }));
    // A final consumer sees prices with VAT: 2 x 121 + 60.5.
    EXPECT_EQ(total, imp("302.5"));
    EXPECT_FALSE(FrmFacturador);
}

TEST_F(EntradasFacturadorTest, ConComprobanteCopiaLaCabeceraYTerminaSinMostrarse)
{
    QStringList pasos;
    TPasosFacturador &p = PasosFacturador();
    const auto anotar = [&](const char *paso) {
        return [&pasos, paso](TFrmFacturador &) { pasos << QString::fromLatin1(paso); };
    };
    const auto anotarId = [&](const char *paso) {
        return [&pasos, paso](TFrmFacturador &, qint32 id) {
            pasos << QStringLiteral("%1 %2").arg(QString::fromLatin1(paso)).arg(id);
        };
    };
    platform::ScopedHook<void(TFrmFacturador &)> h1(p.InicComprobante, anotar("inicio"));
    platform::ScopedHook<void(TFrmFacturador &, qint32)> h2(
        p.CopiarComprobanteSimilar, anotarId("similar"));
    platform::ScopedHook<void(TFrmFacturador &, qint32)> h3(p.CopiarComprobanteATmp, anotarId("base"));
    platform::ScopedHook<void(TFrmFacturador &)> h4(p.AsignarPercepciones, anotar("percepciones"));
    platform::ScopedHook<void(TFrmFacturador &)> h5(p.InicializarPendientesTmp, anotar("pendientes"));
    QString cabeceraAlTerminar;
    platform::ScopedHook<void(TFrmFacturador &)> h6(p.TerminarComprobante, [&](TFrmFacturador &frm) {
        pasos << QStringLiteral("terminar");
        EXPECT_FALSE(frm.isVisible());
        EXPECT_TRUE(frm.EsExpress);
        EXPECT_EQ(frm.IdPtoVtaDef, 3);
        cabeceraAlTerminar = testsupport::firstText(db(),
            "SELECT CONCAT_WS('|', Id_Empresa, Id_PtoVta, Tipo, DivisaComprobante, CONCEPTO, "
            "EmpresaNombre) FROM TMP_Comprobante WHERE Id_TmpComp = "
                + QString::number(frm.IdCompTmp()));
        frm.IdUltCompGenerado = 55;
    });
    TRComprobante comp;
    comp.IdComprobante = 900;
    comp.IdEmpresa = 77;
    comp.IdSucursal = 1;
    comp.IdPtoVta = 3;
    comp.TipoComprobante = 6;
    comp.Divisa = 'P';
    comp.Concepto = QStringLiteral("Pedido de marzo");
    comp.NombreEmpresa = QStringLiteral("Ñandú SRL");
    qint32 id = -1;
    EXPECT_EQ(AbrirFacturadorConComprobante(comp, false, false, id), QMessageBox::NoButton);
    EXPECT_EQ(id, 55);
    EXPECT_EQ(pasos, (QStringList { QStringLiteral("inicio"), QStringLiteral("base 900"),
                         QStringLiteral("terminar") }));
    EXPECT_EQ(cabeceraAlTerminar, QStringLiteral("77|3|6|P|Pedido de marzo|Ñandú SRL"));

    pasos.clear();
    EXPECT_EQ(AbrirFacturadorConComprobante(comp, true, false, id), QMessageBox::NoButton);
    EXPECT_EQ(pasos, (QStringList { QStringLiteral("similar 900"), QStringLiteral("percepciones"),
                         QStringLiteral("pendientes"), QStringLiteral("terminar") }));
    EXPECT_FALSE(FrmFacturador);
}

TEST_F(EntradasFacturadorTest, EditarPresupuestoPedidoSoloPresupuestosYPedidos)
{
    {
        MsjGuion guion;
        EXPECT_EQ(EditarPresupuestoPedido(0, true), QMessageBox::NoButton);
        EXPECT_EQ(EditarPresupuestoPedido(guardarComprobante(1), true), QMessageBox::NoButton);
        EXPECT_EQ(guion.textos(), (QStringList { QStringLiteral("El Comprobante no se encuentra"),
                                      QStringLiteral("Solo es posible editar Presupuestos o "
                                                     "Pedidos") }));
        EXPECT_FALSE(FrmFacturador);
    }
    platform::ScopedHook<void(TFrmFacturador &, qint32)> copiar(
        PasosFacturador().CopiarComprobanteParaEditar, [this](TFrmFacturador &frm, qint32) {
            exec("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Cantidad) VALUES ("
                + QString::number(frm.IdCompTmp()) + ", 1, 5)");
        });
    struct Caso
    {
        quint8 tipo;
        TFacturador modo;
    };
    for (const Caso &c : { Caso { 6, TFacturador::TFNPedidoArticulos },
             Caso { 22, TFacturador::TFPresupuestoArticulos },
             Caso { 10, TFacturador::TFNOrdenCompraArticulos },
             Caso { 95, TFacturador::TFPresupuestoCompraArticulos } }) {
        const qint32 idComp = guardarComprobante(c.tipo);
        alMostrarse([&](TFrmFacturador &frm) {
            EXPECT_EQ(frm.TipoFacturador, c.modo) << int(c.tipo);
            EXPECT_TRUE(frm.EsEdit);
            EXPECT_EQ(frm.IdCompEdit, idComp);
            EXPECT_TRUE(frm.isModal());
            const QString donde = " FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = "
                + QString::number(frm.IdCompTmp());
            EXPECT_EQ(importe("SELECT CantidadOriginal" + donde), TImporte(5));
            EXPECT_EQ(entero("SELECT PuedeSuperarCantidad" + donde), 0);
            frm.Cerrar(QMessageBox::Ok);
        });
        EXPECT_EQ(EditarPresupuestoPedido(idComp, false), QMessageBox::Ok) << int(c.tipo);
    }
}

TEST_F(EntradasFacturadorTest, CompraExpressReiniciaConNumeroRepetidoYGuardaLaSiguiente)
{
    guardarComprobante(12, 77); // 0001-00000042 of supplier 77
    TPasosFacturador &p = PasosFacturador();
    int proveedores = 0, renglones = 0;
    QStringList terminados;
    platform::ScopedHook<bool(TREmpresa &)> h1(p.ElegirProveedor, [&](TREmpresa &e) {
        e.IdEmpresa = 77;
        return ++proveedores <= 3;
    });
    platform::ScopedHook<quint8()> h2(p.ElegirTipoCompra, [] { return quint8(12); });
    QStringList numeros { QStringLiteral("00000042"), QStringLiteral("00000043"),
        QStringLiteral("00000044") };
    platform::ScopedHook<void(TFrmFacturador &)> h3(p.InicComprobante, [&](TFrmFacturador &frm) {
        platform::Query &q = *frm.MyQCompTMP();
        q.edit();
        q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(QStringLiteral("0001"));
        q.fieldByName(QStringLiteral("Numero")).setAsString(numeros.takeFirst());
        q.post();
    });
    platform::ScopedHook<bool(TRCompDetalle &)> h4(p.EditarRenglonComprobante, [&](TRCompDetalle &d) {
        ++renglones;
        d.IdArticulo = 9;
        d.Cantidad = 2;
        d.Precio = 10;
        return true;
    });
    platform::ScopedHook<void(TFrmFacturador &)> h5(p.TerminarComprobante, [&](TFrmFacturador &frm) {
        EXPECT_FALSE(frm.isVisible());
        terminados << frm.MyQCompTMP()->fieldByName(QStringLiteral("Numero")).asString() + "="
                + frm.MyQCompTMP()->fieldByName(QStringLiteral("TotalFinal")).asString();
    });
    MsjGuion guion;
    guion.responderSi().responderNo();
    CompraExpress();
    // The repeated number asked no line; the next two were stored, then the user stopped.
    EXPECT_EQ(renglones, 2);
    // Two units at 10 net with the default 21 % VAT of a line without a stored article.
    EXPECT_EQ(terminados, (QStringList { QStringLiteral("00000043=24.200000000"),
                              QStringLiteral("00000044=24.200000000") }));
    EXPECT_EQ(guion.textos(), (QStringList { QStringLiteral("Ingresa otro comprobante?."),
                                  QStringLiteral("Ingresa otro comprobante?.") }));
    EXPECT_EQ(proveedores, 3);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_Comprobante WHERE Tipo = 12"), 0);
    EXPECT_FALSE(FrmFacturador);
}

} // namespace
} // namespace pruebas
