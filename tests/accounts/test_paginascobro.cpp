// The means pages of the composition form, driven offscreen as a user would: a payment with its
// automatic withholdings, a credit note of the supplier, a transfer proposing the bank of the last
// one and a card coupon, saved; a collection with a received cheque whose pictures come from the
// scanner and a card coupon; the deposit-date window; which credit notes are offered.

#include "accounts/dialogoscobros.h"
#include "accounts/grabacioncobro.h"
#include "accounts/mediosconformacion.h"
#include "accounts/pantalla/frmcobrospagos.h"
#include "accounts/pantalla/paginamedio.h"
#include "accounts/serviciosmedioscobro.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/frmkzimagenes.h"
#include "foundation/frmqmvwebcam.h"
#include "foundation/kzgraphics.h"
#include "foundation/parametrossql.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/camera.h"
#include "printing/impresioncomprobante.h"
#include "tests/accounts/retenciones_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/formulariosptovta_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/escanerprueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesionprueba.h"
#include "treasury/chequeras.h"
#include "treasury/pantalla/frmchequenuevo.h"
#include "treasury/pantalla/frmchequesmuestra.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/editimporte.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

class PaginasCobroTest : public RetencionesTest
{
protected:
    void sembrar() override
    {
        RetencionesTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, Estado) VALUES (50, 5, 1, 'B50', 'Banco Uno', 'B', 2, "
             "'P', 1, 20), (52, 5, 1, 'B52', 'Banco Dos', 'B', 2, 'P', 1, 20), (51, 5, 1, "
             "'J51', 'Tarjeta Propia', 'J', 2, 'P', 1, 20)");
    }

    static void pagina(TFrmCobrosPagosConformacion &f, TPaginaMedio *p)
    {
        ASSERT_NE(p, nullptr);
        if (f.cxPgCtrlRetenciones->indexOf(p) >= 0) {
            f.cxPgCtrlDetalle->setCurrentWidget(f.cxPgCtrlRetenciones);
            f.cxPgCtrlRetenciones->setCurrentWidget(p);
        } else {
            f.cxPgCtrlDetalle->setCurrentWidget(p);
        }
        ASSERT_EQ(f.PaginaActual(), p);
    }
    template <class T> static T *control(TPaginaMedio *p, const char *nombre)
    {
        T *c = p->findChild<T *>(QLatin1String(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
};

TEST_F(PaginasCobroTest, UnPagoCompuestoEnLasPaginasSeGuarda)
{
    agente(1, 2, 1, "Ret. IIBB de Capital Federal", false, "1.5", "0");
    agente(2, 4, 0, "Ret. Ganancias");
    pagoAnterior(200, 43, "2026-12-02", "50000", "0");
    // The last payment to the supplier went by transfer from bank 52.
    guardar(300, TipoCmp::OrdenPago, 43, "100", "2026-12-03");
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Comprobante, TipoComprobante, Id_Empresa, Importe, "
         "Estado) VALUES (5, 300, 107, 52, -100, 20)");
    // Two credit notes of the supplier: one free, one already applied.
    guardar(301, TipoCmp::NotaCreditoCompraA, 43, "-1210", "2026-12-04");
    exec("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
         "ImporteIVA, Estado) VALUES (301, 5, 21, -1000, -210, 20)");
    guardar(302, TipoCmp::NotaCreditoCompraA, 43, "-500", "2026-12-04");
    exec("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Id_ComprobanteAfectado, "
         "Estado) VALUES (302, 300, 20)");

    auto m = pago();
    MsjGuion guion;
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    TFrmCobrosPagosConformacion f(nullptr, *m);
    f.show();
    EXPECT_EQ(f.PagRetGanPago->Filas(), 1);
    EXPECT_EQ(f.PagRetIB->Filas(), 1);
    EXPECT_EQ(f.BtnIVA->text(), QStringLiteral("IVA %21.00"));

    // The credit note lowers the VAT base and the withholdings follow it.
    platform::ScopedHook<bool(const QString &, TRComprobante &)> nc(
        DialogosCobros().SeleccionarNotaCredito, [](const QString &ids, TRComprobante &c) {
            EXPECT_EQ(ids, QStringLiteral("301"));
            return CargarComprobante(301, c);
        });
    pagina(f, f.PagNotasCredito);
    f.BtnNuevo->click();
    EXPECT_EQ(f.PagNotasCredito->Filas(), 1);
    EXPECT_EQ(m->TotNCs, imp("1210"));
    EXPECT_EQ(m->VTTOT.ImporteIVA, imp("20790"));
    EXPECT_EQ(m->VTTOT.NetoGrabado, imp("99000"));
    EXPECT_EQ(filas("CobroConfRetIB", "Importe + 0e0"), QStringLiteral("1485"));
    // 2% of (50000 earlier + 99000 now - 100000 not subject).
    EXPECT_EQ(filas("CobroConfRetGan", "Importe + 0e0"), QStringLiteral("980"));

    // A transfer proposes the bank of the last one.
    pagina(f, f.PagTransferencias);
    f.BtnNuevo->click();
    EXPECT_EQ(f.CmbBancoTrf->currentData().toLongLong(), 52);
    f.EdtImporteTrf->FijarValor(imp("10000"));
    f.BtnGrabar->click();
    EXPECT_EQ(f.PagTransferencias->Filas(), 1);

    // A coupon of the firm's own card.
    pagina(f, f.PagTarjetasPago);
    f.BtnNuevo->click();
    EXPECT_EQ(f.CmbTarjetaPago->currentData().toLongLong(), 51);
    control<TEditImporte>(f.PagTarjetasPago, "EdtImporteTarjetaPago")->FijarValor(imp("5000"));
    control<QLineEdit>(f.PagTarjetasPago, "EdtNroCuponPago")->setText(QStringLiteral("4455"));
    f.BtnGrabar->click();

    f.JvCalcEdtImporteDivisaCja->FijarValor(imp("102325"));
    ASSERT_TRUE(f.BtnTerminar->isEnabled()) << m->MensajeEstado.toStdString();
    guion.limpiar();
    guion.responderSi();
    f.BtnTerminar->click();
    ASSERT_EQ(f.Resultado, 1) << guion.textos().join(u'\n').toStdString();
    const qint64 id = entero("SELECT MAX(Id_Comprobante) FROM Facturas WHERE TipoComprobante = 5");
    EXPECT_EQ(
        columna(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE)) FROM "
                               "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1 "
                               "ORDER BY ModoPago")
                    .arg(id))
            .join(u';'),
        QStringLiteral("1|102325;4|5000;5|10000;6|1210;9|980;10|1485"));
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_Empresa, TipoComprobante, CAST(Importe AS DOUBLE)) "
                      "FROM CCEmpre WHERE Id_Empresa IN (51, 52) AND Id_Comprobante <> 300 ORDER "
                      "BY Id_Empresa")
                  .join(u';'),
        QStringLiteral("51|99|-5000;52|107|-10000"));
    // The used credit note is no longer offered.
    EXPECT_EQ(IdsNotasCreditoDisponibles(43), QString());
}

TEST_F(PaginasCobroTest, UnCobroConChequeEscaneadoYCupon)
{
    exec("INSERT INTO EntidadesBancarias (Id_EntidadBancaria, CodigoEntidad, NombreEntidad) "
         "VALUES (907, '907', 'Banco de Prueba')");
    exec("INSERT INTO Tarjetas (Id_Tarjeta, CodigoTarjeta, NombreTarjeta) VALUES (903, 'ZZ', "
         "'Tarjeta de Prueba')");
    auto l = std::make_unique<TAComprobantesImpagos>();
    auto m = modelo(TOCCobro, TOIMenu, *l, "1500", empresa(40));
    TFrmCobrosPagosConformacion f(nullptr, *m);
    f.show();
    MsjGuion guion;

    pagina(f, f.PagChequesCobro);
    f.BtnNuevo->click();
    // The deposit date: 30 days before the operation is accepted, 31 is put back.
    f.DTPckFechaDeposito->setDate(QDate(2026, 11, 14));
    emit f.DTPckFechaDeposito->editingFinished();
    EXPECT_EQ(f.DTPckFechaDeposito->date(), QDate(2026, 12, 15));
    EXPECT_EQ(guion.textos().join(u'\n'), MensajeFechaDeposito);
    guion.limpiar();
    f.DTPckFechaDeposito->setDate(QDate(2026, 11, 15));
    emit f.DTPckFechaDeposito->editingFinished();
    EXPECT_EQ(f.DTPckFechaDeposito->date(), QDate(2026, 11, 15));
    EXPECT_TRUE(guion.textos().isEmpty());
    f.CmbEntidadBancaria->setCurrentIndex(f.CmbEntidadBancaria->findData(907));
    emit f.CmbEntidadBancaria->activated(f.CmbEntidadBancaria->currentIndex());
    control<QLineEdit>(f.PagChequesCobro, "EdtNroCheque")->setText(QStringLiteral("123"));
    // Without an amount the row is refused and nothing is stored.
    f.BtnGrabar->click();
    EXPECT_EQ(
        guion.textos().join(u'\n'), QStringLiteral("Debe especificar el importe del cheque."));
    EXPECT_EQ(f.PagChequesCobro->Filas(), 0);
    guion.limpiar();
    f.BtnNuevo->click();
    control<QLineEdit>(f.PagChequesCobro, "EdtNroCheque")->setText(QStringLiteral("123"));
    control<TEditImporte>(f.PagChequesCobro, "EdtImporteCheque")->FijarValor(imp("1000"));
    f.BtnGrabar->click();
    ASSERT_EQ(f.PagChequesCobro->Filas(), 1);

    QTemporaryDir dir;
    QImage frente(30, 20, QImage::Format_RGB32);
    frente.fill(Qt::white);
    const QString ruta = dir.filePath(QStringLiteral("frente.png"));
    ASSERT_TRUE(frente.save(ruta));
    {
        testsupport::TEscanerPrueba escaner(ruta);
        guion.responderSi().responderNo();
        f.BtnScanear->click();
        f.BtnScanear->click();
    }
    // "Ver Imagenes" prints each side the row has, front first.
    {
        impresion::VistaAPdf vista(dir.filePath(QStringLiteral("vista")));
        f.BtnVerImagenes->click();
        EXPECT_EQ(vista.titulos,
            (QStringList {
                QStringLiteral("Frente del cheque"), QStringLiteral("Dorso del cheque") }));
    }
    // A file that is not a picture is refused.
    const QString texto = dir.filePath(QStringLiteral("nota.jpg"));
    QFile t(texto);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("no soy una imagen");
    t.close();
    guion.limpiar();
    guion.responderSi().elegirArchivo(texto);
    f.BtnImagen->click();
    EXPECT_EQ(guion.textos().last(), QStringLiteral("El archivo no es una imagen JPEG o PNG."));

    pagina(f, f.PagTarjetasCobro);
    f.BtnNuevo->click();
    auto *tarjeta = control<QComboBox>(f.PagTarjetasCobro, "CmbTarjeta");
    tarjeta->setCurrentIndex(tarjeta->findData(903));
    emit tarjeta->activated(tarjeta->currentIndex());
    f.EdtNroTarjeta->setText(QStringLiteral("4509123456789012"));
    control<TEditImporte>(f.PagTarjetasCobro, "EdtImporteTarjeta")->FijarValor(imp("500"));
    control<QLineEdit>(f.PagTarjetasCobro, "EdtNroCupon")->setText(QStringLiteral("77"));
    f.BtnGrabar->click();
    EXPECT_EQ(
        filas("CobroConfTarjetas", "CodigoTarjeta, NroTarjeta, CantCuotas, ImporteTotal + 0e0"),
        QStringLiteral("ZZ|9012|1|500"));

    ASSERT_TRUE(f.BtnTerminar->isEnabled()) << m->MensajeEstado.toStdString();
    guion.limpiar();
    guion.responderSi();
    f.BtnTerminar->click();
    ASSERT_EQ(f.Resultado, 1) << guion.textos().join(u'\n').toStdString();
    const qint64 cheque = entero("SELECT MAX(Id_Cheque) FROM Cheques");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Cheques_Imagenes WHERE Id_Cheque = %1")
                         .arg(cheque)),
        2);
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE)) FROM "
                      "ComprobantesFormaPagoDetalle ORDER BY ModoPago")
                  .join(u';'),
        QStringLiteral("2|1000;4|500"));
}

// "Info BCRA Web" asks for the payer's CUIT on its own cheque and for the signer's on another,
// digits only; a CUIT whose check digit fails goes only when the user continues.
TEST_F(PaginasCobroTest, InfoBCRAWebConsultaElCuitDelTitularDelCheque)
{
    exec("UPDATE Empresas SET CUIT = '30-71234567-1' WHERE Id_Empresa = 40");
    auto l = std::make_unique<TAComprobantesImpagos>();
    auto m = modelo(TOCCobro, TOIMenu, *l, "1500", empresa(40));
    TFrmCobrosPagosConformacion f(nullptr, *m);
    f.show();
    MsjGuion guion;
    QStringList consultas;
    platform::ScopedHook<void(const QString &)> bcra(
        ServiciosExternosEmpresas().MostrarSituacionBCRA,
        [&](const QString &cuit) { consultas << cuit; });
    pagina(f, f.PagChequesCobro);
    f.BtnNuevo->click();
    ASSERT_NE(f.BtnInfoBCRA, nullptr);
    f.BtnInfoBCRA->click();
    // Another class: the signer's CUIT, a valid one and then one with a wrong check digit.
    f.CmbClaseCheque->setCurrentIndex(f.CmbClaseCheque->findData(2));
    emit f.CmbClaseCheque->activated(f.CmbClaseCheque->currentIndex());
    f.EdtFirmanteCuit->setText(QStringLiteral("20-12345678-6"));
    f.BtnInfoBCRA->click();
    f.EdtFirmanteCuit->setText(QStringLiteral("20-12345678-0"));
    guion.responderNo();
    f.BtnInfoBCRA->click();
    guion.responderSi();
    f.BtnInfoBCRA->click();
    EXPECT_EQ(consultas,
        (QStringList { QStringLiteral("30712345671"), QStringLiteral("20123456786"),
            QStringLiteral("20123456780") }));
}

// "&Foto" shows only while a camera is installed. The picture is the frame of the live preview:
// discarded, the preview comes back; kept, it is stored as the cheque's JPEG after the question.
// The confirmation viewer refuses a second call while it is open.
TEST_F(PaginasCobroTest, LaFotoDelChequeVieneDeLaCamara)
{
    class CamaraPrueba final : public platform::ImageCamera
    {
    public:
        QStringList devices() override { return { QStringLiteral("Cámara de prueba") }; }
        bool startPreview(int, QWidget *, QString *) override
        {
            ++inicios;
            return activa = true;
        }
        void stopPreview() override { activa = false; }
        bool previewing() const override { return activa; }
        QImage currentFrame() override
        {
            QImage i(64, 48, QImage::Format_RGB32);
            i.fill(inicios == 1 ? Qt::red : Qt::blue);
            return i;
        }
        int inicios = 0;
        bool activa = false;
    };
    auto l = std::make_unique<TAComprobantesImpagos>();
    auto m = modelo(TOCCobro, TOIMenu, *l, "1500", empresa(40));
    {
        TFrmCobrosPagosConformacion sin(nullptr, *m);
        EXPECT_FALSE(sin.BtnFoto->isVisibleTo(&sin));
    }
    CamaraPrueba camara;
    platform::ImageCamera *anterior = platform::setImageCamera(&camara);
    TFrmCobrosPagosConformacion f(nullptr, *m);
    f.show();
    EXPECT_TRUE(f.BtnFoto->isVisibleTo(&f));
    MsjGuion guion;
    pagina(f, f.PagChequesCobro);
    f.BtnNuevo->click();
    control<QLineEdit>(f.PagChequesCobro, "EdtNroCheque")->setText(QStringLiteral("123"));
    control<TEditImporte>(f.PagChequesCobro, "EdtImporteCheque")->FijarValor(imp("1000"));
    f.BtnGrabar->click();
    ASSERT_EQ(f.PagChequesCobro->Filas(), 1);

    int visor = -1;
    dialogos::AlMostrarse<TFrmQmvWebCam>([&](TFrmQmvWebCam *w) {
        EXPECT_TRUE(camara.activa);
        dialogos::AlMostrarse<TFrmKzImagenes>([&](TFrmKzImagenes *v) {
            EXPECT_EQ(v->windowTitle(), QStringLiteral("Guardar Imagen"));
            EXPECT_FALSE(camara.activa);
            visor = MostrarImagenConfirmar(QStringLiteral("otra"), v->Img);
            v->BtnCancelar->click();
            // Back to the live picture; the second frame is kept.
            dialogos::AlMostrarseSi<TFrmQmvWebCam>(
                [&](TFrmQmvWebCam *) { return camara.activa && camara.inicios == 2; },
                [](TFrmQmvWebCam *w2) {
                    dialogos::AlMostrarse<TFrmKzImagenes>(
                        [](TFrmKzImagenes *v2) { v2->BtnGuardar->click(); });
                    w2->BtnCapturar->click();
                });
        });
        w->BtnCapturar->click();
    });
    guion.responderSi();
    f.BtnFoto->click();
    platform::setImageCamera(anterior);
    EXPECT_EQ(visor, 0);
    EXPECT_FALSE(camara.activa);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("La imagen es el frente del Cheque?") });
    // The work table is the form's connection's own.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT ImagenFrente FROM CobroConfCheques") });
    q->open();
    const QImage guardada = QImage::fromData(q->field(0).asBytes(), "JPG");
    ASSERT_EQ(guardada.size(), QSize(64, 48));
    EXPECT_GT(guardada.pixelColor(10, 10).blue(), 200);
}

TEST_F(PaginasCobroTest, UnPagoConChequesEntregados)
{
    // Portfolio cheques of the entity: 7 in portfolio, 8 already given away.
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Id_Sucursal, Id_PtoVta, NroInterno, "
         "NroCheque, CodigoBanco, Estado, EnCartera, FechaDeposito, FechaRecibido, Importe, "
         "Divisa, Cotizacion, Id_RecibidoDe, EsPropio, Clase) VALUES (700, 5, 1, 1, '7', '1234', "
         "'BNA', 20, 1, '2026-12-20', '2026-12-01', 30000, 'P', 1, 40, 0, 3), (800, 5, 1, 1, "
         "'8', '5678', 'BNA', 20, 0, '2026-12-20', '2026-12-01', 100, 'P', 1, 40, 0, 3)");
    auto m = pago(43, "121000");
    MsjGuion guion;
    TFrmCobrosPagosConformacion f(nullptr, *m);
    f.show();
    ASSERT_EQ(f.PaginaActual(), f.PagChequesPago);
    ASSERT_EQ(f.PagChequesCobro, nullptr);

    // By internal number: each refusal says why and adds nothing.
    const auto porNumero = [&](const char *nro) {
        guion.limpiar();
        f.EdtNroInterno->setText(QLatin1String(nro));
        QTest::keyClick(f.EdtNroInterno, Qt::Key_Return);
        return guion.textos().join(u'\n');
    };
    EXPECT_EQ(porNumero("99"), QStringLiteral("El Nro.Interno no existe"));
    EXPECT_EQ(porNumero("8"), QStringLiteral("El Cheque no se encuentra en Cartera"));
    EXPECT_EQ(porNumero("7"), QString());
    EXPECT_EQ(f.EdtNroInterno->text(), QString());
    EXPECT_EQ(porNumero("7"), QStringLiteral("El Cheque ya se encuentra en la lista"));
    EXPECT_EQ(f.PagChequesPago->Filas(), 1);

    // F11 opens the portfolio without the cheques already given.
    QList<qint64> excluidos;
    platform::ScopedHook<bool(const QList<qint64> &, TChequeConformacion &)> cartera(
        ServiciosMediosCobro().SeleccionarChequeEnCartera,
        [&](const QList<qint64> &ids, TChequeConformacion &) {
            excluidos = ids;
            return false;
        });
    QTest::keyClick(&f, Qt::Key_F11);
    EXPECT_EQ(excluidos, QList<qint64> { 700 });

    // Ins draws an own cheque; the same number of the same bank again is refused.
    platform::ScopedHook<bool(const QString &, const QString &, TChequeConformacion &)> propio(
        ServiciosMediosCobro().IngresarChequeNuevo,
        [](const QString &, const QString &, TChequeConformacion &ch) {
            ch.IdBanco = 50;
            ch.CodigoBanco = QStringLiteral("B50");
            ch.NroCheque = QStringLiteral("501");
            ch.FechaDeposito = QDateAFecha(QDate(2026, 12, 30));
            ch.Divisa = u'P';
            ch.Importe = imp("20000");
            ch.Clase = 1;
            ch.EsPropio = true;
            return true;
        });
    QTest::keyClick(&f, Qt::Key_Insert);
    EXPECT_EQ(f.PagChequesPago->Filas(), 2);
    guion.limpiar();
    QTest::keyClick(&f, Qt::Key_Insert);
    EXPECT_EQ(guion.textos().join(u'\n'), QStringLiteral("Cheque 501 anteriormente incorporado."));
    EXPECT_EQ(f.PagChequesPago->Filas(), 2);
    EXPECT_EQ(m->TotCheques, imp("50000"));

    f.JvCalcEdtImporteDivisaCja->FijarValor(imp("71000"));
    ASSERT_TRUE(f.BtnTerminar->isEnabled()) << m->MensajeEstado.toStdString();
    guion.limpiar();
    guion.responderSi();
    f.BtnTerminar->click();
    ASSERT_EQ(f.Resultado, 1) << guion.textos().join(u'\n').toStdString();
    // The portfolio cheque left the portfolio for the supplier; the own cheque is stored with
    // its bank's ledger row.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', EnCartera, Id_EntregadoA) FROM Cheques WHERE "
                      "Id_Cheque = 700")
                  .join(u';'),
        QStringLiteral("0|43"));
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', NroCheque, Id_BancoPropio, CAST(Importe AS DOUBLE), "
                      "Id_EntregadoA) FROM Cheques WHERE Id_Cheque > 800")
                  .join(u';'),
        QStringLiteral("501|50|20000|43"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CCEmpre WHERE Id_Empresa = 50 AND Importe = -20000"), 1);
}

// Every means of a payment typed on the pages at once: cash in both currencies, an own cheque
// from the checkbook dialog with its picture from a file, portfolio cheques by internal number
// and by the picker, a transfer, a card coupon, a credit note and the withholdings. A refusal at
// the last step stores nothing of it, uses no number and keeps the composition; the next F9
// stores every row.
TEST_F(PaginasCobroTest, UnPagoConTodosLosMediosEsUnaSolaUnidad)
{
    agente(1, 2, 1, "Ret. IIBB de Capital Federal", false, "1.5", "0");
    agente(2, 4, 0, "Ret. Ganancias");
    pagoAnterior(200, 43, "2026-12-02", "50000", "0");
    guardar(301, TipoCmp::NotaCreditoCompraA, 43, "-1210", "2026-12-04");
    exec("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
         "ImporteIVA, Estado) VALUES (301, 5, 21, -1000, -210, 20)");
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Id_Sucursal, Id_PtoVta, NroInterno, "
         "NroCheque, CodigoBanco, Estado, EnCartera, FechaDeposito, FechaRecibido, Importe, "
         "Divisa, Cotizacion, Id_RecibidoDe, EsPropio, Clase) VALUES (700, 5, 1, 1, '7', '1234', "
         "'BNA', 20, 1, '2026-12-20', '2026-12-01', 30000, 'P', 1, 40, 0, 3), (701, 5, 1, 1, "
         "'8', '5678', 'BNA', 20, 1, '2026-12-21', '2026-12-01', 10000, 'P', 1, 40, 0, 3)");
    exec("INSERT INTO Chequeras (Id_Entidad, Id_Sucursal, NroChequera, Id_BancoPropio, "
         "CodigoBanco, NroChqDesde, NroChqHasta, CantidadChq, Estado) VALUES "
         "(5, 1, 1, 50, 'B50', 901, 905, 5, 33)");
    const qint64 chequera = entero("SELECT MAX(Id_Chequera) FROM Chequeras");
    // Rows, numbers, cheques and pictures: nothing of it may move on a refused save.
    const auto todo = [this] {
        return columna(
            "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM Facturas), (SELECT COUNT(*) FROM "
            "CCEmpre), (SELECT COUNT(*) FROM ComprobantesFormaPagoDetalle), (SELECT COUNT(*) FROM "
            "ComprobantesFacturasOtrosTributos), (SELECT COUNT(*) FROM "
            "ComprobantesAfectadosSaldos), (SELECT COUNT(*) FROM Cheques), (SELECT COUNT(*) FROM "
            "Cheques_Imagenes), (SELECT COUNT(*) FROM Caja), (SELECT GROUP_CONCAT(EnCartera "
            "ORDER BY Id_Cheque) FROM Cheques), (SELECT SUM(ProximoNro) FROM "
            "NumeradoresComprobantes))")
            .join(u';');
    };
    const QString antes = todo();

    auto m = pago();
    MsjGuion guion;
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    TFrmCobrosPagosConformacion f(nullptr, *m);
    f.show();
    ASSERT_EQ(f.PaginaActual(), f.PagChequesPago);
    EXPECT_FALSE(f.BtnImagenEntregado->isEnabled()) << "no cheque yet";

    // The own cheque: the checkbook's first free number, then its front from a file; a file that
    // is not a picture is refused first.
    // The page's buttons take the mouse: its rows come from them, never typed in.
    dialogos::AlMostrarse<TFrmChequeNuevo>([](TFrmChequeNuevo *d) {
        d->CmbBanco->setCurrentIndex(d->CmbBanco->findText(QStringLiteral("B50 - Banco Uno")));
        QTest::mouseClick(d->BtnConsultarNro, Qt::LeftButton);
        dialogos::Reemplazar(d->EdImporte, QStringLiteral("20000"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    ASSERT_TRUE(f.BtnChequePropio->isEnabled() && f.EdtNroInterno->isEnabled());
    QTest::mouseClick(f.BtnChequePropio, Qt::LeftButton);
    ASSERT_EQ(f.PagChequesPago->Filas(), 1) << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(filas("CobroConfCheques", "NroCheque, Id_Banco"), QStringLiteral("901|50"));
    QTemporaryDir dir;
    const QString noImagen = dir.filePath(QStringLiteral("cheque.jpg"));
    {
        QFile t(noImagen);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("GIF89a no es JPEG");
    }
    QImage frente(40, 20, QImage::Format_RGB32);
    frente.fill(Qt::yellow);
    const QString png = dir.filePath(QStringLiteral("frente.png"));
    ASSERT_TRUE(frente.save(png));
    ASSERT_TRUE(f.BtnImagenEntregado->isEnabled());
    guion.responderSi().elegirArchivo(noImagen);
    QTest::mouseClick(f.BtnImagenEntregado, Qt::LeftButton);
    EXPECT_EQ(guion.textos().last(), QStringLiteral("El archivo no es una imagen JPEG o PNG."));
    guion.limpiar();
    guion.responderSi().elegirArchivo(png);
    f.BtnScanearEntregado->click();
    EXPECT_EQ(guion.textos().first(), QStringLiteral("La imagen es el frente del Cheque?"));
    EXPECT_FALSE(guion.textos().join(u'|').contains(QStringLiteral("no es una imagen")));

    // Portfolio cheques: 700 by its internal number, 701 from the picker.
    f.EdtNroInterno->setText(QStringLiteral("7"));
    QTest::keyClick(f.EdtNroInterno, Qt::Key_Return);
    dialogos::AlMostrarse<TFrmChequesMuestra>([](TFrmChequesMuestra *d) {
        EXPECT_EQ(d->MyQChequesMuestra->recordCount(), 1) << "the typed one left out";
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnChequeTerceros, Qt::LeftButton);
    ASSERT_EQ(f.PagChequesPago->Filas(), 3);
    EXPECT_EQ(m->TotCheques, imp("60000"));

    platform::ScopedHook<bool(const QString &, TRComprobante &)> nc(
        DialogosCobros().SeleccionarNotaCredito,
        [](const QString &, TRComprobante &c) { return CargarComprobante(301, c); });
    pagina(f, f.PagNotasCredito);
    f.BtnNuevo->click();
    pagina(f, f.PagTransferencias);
    f.BtnNuevo->click();
    f.CmbBancoTrf->setCurrentIndex(f.CmbBancoTrf->findData(52));
    emit f.CmbBancoTrf->activated(f.CmbBancoTrf->currentIndex());
    f.EdtImporteTrf->FijarValor(imp("10000"));
    f.BtnGrabar->click();
    pagina(f, f.PagTarjetasPago);
    f.BtnNuevo->click();
    control<TEditImporte>(f.PagTarjetasPago, "EdtImporteTarjetaPago")->FijarValor(imp("5000"));
    control<QLineEdit>(f.PagTarjetasPago, "EdtNroCuponPago")->setText(QStringLiteral("4455"));
    f.BtnGrabar->click();
    // 121000 less the note (1210), the withholdings (980 + 1485), the transfer, the coupon, the
    // cheques and one dollar at 1000.
    f.JvCalcEdtImporteDivisaExtranjeraCja->FijarValor(imp("1"));
    f.JvCalcEdtImporteDivisaCja->FijarValor(imp("41325"));
    ASSERT_TRUE(f.BtnTerminar->isEnabled()) << m->MensajeEstado.toStdString();

    // The cash book's detail, written last, is refused by the server.
    exec("CREATE TRIGGER RechazoPrueba BEFORE INSERT ON CajaDet FOR EACH ROW SIGNAL SQLSTATE "
         "'45000' SET MESSAGE_TEXT = 'rechazo de prueba'");
    guion.limpiar();
    guion.responderSi();
    f.BtnTerminar->click();
    exec("DROP TRIGGER RechazoPrueba");
    EXPECT_NE(f.Resultado, 1);
    ASSERT_FALSE(guion.pedidos().empty());
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("La operación no se guardó")))
        << guion.ultimo().texto.toStdString();
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(f.PagChequesPago->Filas(), 3) << "the composition stays";
    EXPECT_EQ(cuantas("CobroConfTrfBco") + cuantas("CobroConfTarjetas")
            + cuantas("CobroConfNotasCredito"),
        3);

    guion.limpiar();
    guion.responderSi();
    f.BtnTerminar->click();
    ASSERT_EQ(f.Resultado, 1) << guion.textos().join(u'\n').toStdString();
    const qint64 id = entero("SELECT MAX(Id_Comprobante) FROM Facturas WHERE TipoComprobante = 5");
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE), "
                                     "Divisa) FROM ComprobantesFormaPagoDetalle WHERE "
                                     "Id_Comprobante = %1 ORDER BY ModoPago, Importe")
                          .arg(id))
                  .join(u';'),
        QStringLiteral("1|1|D;1|41325|P;2|20000|P;3|10000|P;3|30000|P;4|5000|P;5|10000|P;6|1210|P;"
                       "9|980|P;10|1485|P"));
    // The own cheque with its bank row, its picture and its checkbook number used; the portfolio
    // cheques with the supplier.
    const qint64 propio = entero("SELECT Id_Cheque FROM Cheques WHERE NroCheque = '901'");
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Cheque = %1, EnCartera, "
                                     "Id_EntregadoA, Id_Comprobante_Egreso = %2) FROM Cheques "
                                     "ORDER BY Id_Cheque")
                          .arg(propio)
                          .arg(id))
                  .join(u';'),
        QStringLiteral("0|0|43|1;0|0|43|1;1|0|43|1"));
    EXPECT_EQ(ctaCte(50), QStringLiteral("%1|%2|96|-20000|20").arg(id).arg(propio));
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Cheque, Frente) FROM "
                                     "Cheques_Imagenes"))
                  .join(u';'),
        QStringLiteral("%1|1").arg(propio));
    EXPECT_FALSE(NumerosLibresChequera(qint32(chequera)).contains(QStringLiteral("901")));
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_Empresa, TipoComprobante, CAST(Importe AS DOUBLE)) "
                      "FROM CCEmpre WHERE Id_Empresa IN (51, 52) ORDER BY Id_Empresa")
                  .join(u';'),
        QStringLiteral("51|99|-5000;52|107|-10000"));
    // The certificates numbered at the save, one per family.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT Id_CompCertificado) FROM "
                                    "ComprobantesFacturasOtrosTributos WHERE Id_Comprobante = %1 "
                                    "AND Id_CompCertificado > 0")
                         .arg(id)),
        2);
    EXPECT_EQ(IdsNotasCreditoDisponibles(43), QString());
}

TEST_F(PaginasCobroTest, ElPagoGuardadoImprimeCertificadoYOrdenYOfreceElMail)
{
    agente(1, 2, 1, "Ret. IIBB de Capital Federal", false, "1.5", "0");
    FormulariosPtoVta formularios;
    // A gross-income certificate prints on the layout of its province.
    ASSERT_TRUE(QFile::copy(formularios.puesto.archivo(QStringLiteral("tipo105.frm")),
        formularios.puesto.archivo(QStringLiteral("tipo1051.frm"))));
    std::vector<quint8> impresos;
    platform::ScopedHook<void(const TRComprobante &, bool)> certificado(
        ServiciosImpresionComprobante().ImprimirCertificado,
        [&](const TRComprobante &c, bool) { impresos.push_back(c.TipoComprobante); });
    platform::ScopedHook<void(const TRComprobante &, bool)> operacion(
        ServiciosImpresionComprobante().ImprimirComprobanteOperacion,
        [&](const TRComprobante &c, bool) { impresos.push_back(c.TipoComprobante); });
    std::vector<quint8> enviados;
    platform::ScopedHook<void(const TRComprobante &)> mail(
        ServiciosTerminacion().EnviarComprobantesPorMail,
        [&](const TRComprobante &c) { enviados.push_back(c.TipoComprobante); });

    // The mail offer follows the user's grants: a supervisor has them all.
    SesionPrueba sesion(true);

    auto m = pago();
    MsjGuion guion;
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    TFrmCobrosPagosConformacion f(nullptr, *m);
    f.show();
    f.JvCalcEdtImporteDivisaCja->FijarValor(imp("119500"));
    ASSERT_TRUE(f.BtnTerminar->isEnabled()) << m->MensajeEstado.toStdString();
    guion.limpiar();
    // Stored; then the certificate's mail declined and the payment order's accepted.
    guion.responderSi().responderNo().responderSi();
    f.BtnTerminar->click();
    ASSERT_EQ(f.Resultado, 1) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(impresos, (std::vector<quint8> { TipoCmp::RetencionIBPagos, TipoCmp::OrdenPago }));
    EXPECT_EQ(enviados, std::vector<quint8> { TipoCmp::OrdenPago });
    EXPECT_EQ(guion.textos().mid(1),
        (QStringList { QStringLiteral("Desea enviar ")
                + GetNombreComprobante(TipoCmp::RetencionIBPagos).trimmed()
                + QStringLiteral(" por EMail"),
            QStringLiteral("Desea enviar ") + GetNombreComprobante(TipoCmp::OrdenPago).trimmed()
                + QStringLiteral(" por EMail") }));
    EXPECT_EQ(f.StMsj->text(), QString());
}

// The function keys go to the page whose caption names them, and F3/F4 to the cash amounts; a
// key whose page the operation does not have leaves the current page as it is.
TEST_F(PaginasCobroTest, LasTeclasDeFuncionEligenPaginaYCampo)
{
    auto l = std::make_unique<TAComprobantesImpagos>();
    auto m = modelo(TOCCobro, TOIMenu, *l, "1500", empresa(40));
    TFrmCobrosPagosConformacion f(nullptr, *m);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const struct
    {
        Qt::Key tecla;
        const char *titulo;
    } casos[] = { { Qt::Key_F6, "Transferencias Bancarias [F6]" }, { Qt::Key_F5, "Cheques [F5]" },
        { Qt::Key_F8, "Retenciones [F8]" }, { Qt::Key_F7, "Tarjetas [F7]" } };
    for (const auto &c : casos) {
        QTest::keyClick(&f, c.tecla);
        EXPECT_EQ(f.cxPgCtrlDetalle->tabText(f.cxPgCtrlDetalle->currentIndex()),
            QString::fromUtf8(c.titulo));
    }
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_TRUE(f.JvCalcEdtImporteDivisaCja->hasFocus());
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_TRUE(f.JvCalcEdtImporteDivisaExtranjeraCja->hasFocus());
}

TEST_F(PaginasCobroTest, LasNotasDeCreditoOfrecidas)
{
    guardar(301, TipoCmp::NotaCreditoCompraA, 43, "-100", "2026-12-04");
    guardar(302, TipoCmp::NotaCreditoCompraA, 43, "-100", "2026-12-04", Estados::Anulado);
    guardar(303, TipoCmp::NotaCreditoCompraA, 43, "-100", "2026-12-04");
    guardar(304, TipoCmp::NotaCreditoCompraA, 43, "-100", "2026-12-04");
    guardar(305, TipoCmp::NotaCreditoCompraA, 40, "-100", "2026-12-04");
    guardar(306, TipoCmp::CompraA, 43, "100", "2026-12-04");
    guardar(307, TipoCmp::NotaCreditoCompraA, 43, "-100", "2026-12-04");
    // 303 applies a voucher, 304 was applied; 307 only by an annulled application.
    exec("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Id_ComprobanteAfectado, "
         "Estado) VALUES (303, 306, 20), (306, 304, 20), (307, 306, 3)");
    EXPECT_EQ(IdsNotasCreditoDisponibles(43), QStringLiteral("301,307"));
}

} // namespace
} // namespace pruebas
