// The entry routines of the invoicing screen: one screen at a time, modal and waiting modes,
// vouchers stored from records, and the edit of quotes and orders, each with the program's own
// start, copy and finishing steps on a workstation with its layouts.

#include "companies/empresasporid.h"
#include "foundation/kzfechas.h"
#include "invoicing/cobrocomprobante.h"
#include "invoicing/depositosfacturador.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "session/serviciosprincipal.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/sentenciassesion.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/depositos/transferenciadepositos.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <cstdlib>

namespace pruebas {
namespace {

const QString kYaAbierto = QStringLiteral("Editor de Comprobantes, ya se encuentra abierto");

class EntradasFacturadorTest : public GrabacionFacturadorTest
{
protected:
    void sembrar() override
    {
        GrabacionFacturadorTest::sembrar();
        exec("UPDATE Articulos SET Descripcion = 'Del artículo', PrecioVenta1 = 50 WHERE "
             "Id_Articulo = 2");
    }
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        if (HasFatalFailure())
            return;
        // The print of a stored voucher (printing has tests of its own) notes whether the screen
        // was showing.
        m_impresion.emplace(ServiciosGrabacionFacturador().ImprimirComprobanteFacturador,
            [this](const TRComprobante &, bool, bool) {
                m_seMostraba = FrmFacturador->isVisible();
                m_conDialogos = FrmFacturador->Edicion().MuestraDlgs;
                m_express = FrmFacturador->Edicion().EsExpress;
                const QString tmp = QString::number(FrmFacturador->Edicion().IdCompTmp());
                m_cabecera
                    = valor("SELECT CONCAT_WS('|', Id_Empresa, Id_PtoVta, Tipo, DivisaComprobante, "
                            "CONCEPTO, EmpresaNombre) FROM TMP_Comprobante WHERE Id_TmpComp = "
                        + tmp)
                          .toString();
                // A service's line shows the article's text as its concept.
                m_renglones
                    = columna("SELECT CONCAT_WS(':', Id_Articulo, CAST(Cantidad AS SIGNED), "
                              "IF(TRIM(IFNULL(Descripcion, '')) = '', Concepto, Descripcion)) FROM "
                              "TMP_ComprobanteDetalle WHERE Id_TmpComp = "
                        + tmp + " ORDER BY NroRenglon");
                ++m_impresos;
            });
    }
    void TearDown() override
    {
        m_impresion.reset();
        GrabacionFacturadorTest::TearDown();
    }
    std::optional<platform::ScopedHook<void(const TRComprobante &, bool, bool)>> m_impresion;
    // What the print found: the screen showing, its dialogs on, an express voucher, the draft's
    // header and lines.
    bool m_seMostraba = true;
    bool m_conDialogos = true;
    bool m_express = false;
    QString m_cabecera;
    QStringList m_renglones;
    int m_impresos = 0;

    // Runs `accion` inside the screen's own loop, once it is showing (modally unless `modal` is
    // false); the start before may spin the event loop.
    static void alMostrarse(
        std::function<void(TFrmFacturador &)> accion, bool modal = true, int intentos = 500)
    {
        QTimer::singleShot(intentos == 500 ? 0 : 10, [accion, modal, intentos] {
            const bool mostrando = FrmFacturador && FrmFacturador->isVisible()
                && (!modal || FrmFacturador->windowModality() != Qt::NonModal);
            if (!mostrando && intentos > 0)
                return alMostrarse(accion, modal, intentos - 1);
            ASSERT_TRUE(FrmFacturador);
            accion(*FrmFacturador);
        });
    }
    qint64 borradores() { return entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante")); }
    // The point of sale's layouts, each also as its type's concept layout (service invoices).
    static std::unique_ptr<FormulariosPtoVta> formulariosDeConceptos()
    {
        auto formularios = std::make_unique<FormulariosPtoVta>();
        for (int tipo = 1; tipo < 256; ++tipo)
            if (TiposImprimibles.contiene(quint8(tipo)))
                QFile::copy(formularios->puesto.archivo(QStringLiteral("tipo%1.frm").arg(tipo)),
                    formularios->puesto.archivo(QStringLiteral("tipo%1_Cpto.frm").arg(tipo)));
        return formularios;
    }
    // An express voucher to a final consumer on point of sale 1, and one line of article 1.
    static TRComprobante aConsumidorFinal()
    {
        TRComprobante comp;
        comp.IdEmpresa = 77;
        comp.IdPtoVta = 1;
        return comp;
    }
    static TARCompDetalle unRenglon(int precio)
    {
        TARCompDetalle lineas {};
        lineas[0].IdArticulo = 1;
        lineas[0].IdEmpresa = 77;
        lineas[0].Cantidad = 1;
        lineas[0].Precio = precio;
        return lineas;
    }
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
    alMostrarse(
        [&](TFrmFacturador &frm) {
            const qint64 borrador = frm.Edicion().IdCompTmp();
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
            EXPECT_EQ(
                guion.textos(), (QStringList { kYaAbierto, kYaAbierto, kYaAbierto, kYaAbierto }));
            EXPECT_EQ(FrmFacturador.data(), &frm);
            EXPECT_EQ(frm.Edicion().TipoFacturador, TFacturador::TFFactArticulos);
            EXPECT_EQ(frm.Edicion().IdCompTmp(), borrador);
            EXPECT_EQ(borradores(), antes);
            // The main window sees it open; its close request closes it.
            EXPECT_TRUE(ServiciosPrincipal().FacturadorAbierto());
            esperaba = true;
            frm.Edicion().IdUltCompGenerado = 77;
            ServiciosPrincipal().CerrarFacturador();
        },
        false);
    EXPECT_EQ(AbrirFacturador(TFacturador::TFFactArticulos, id), QMessageBox::NoButton);
    EXPECT_TRUE(esperaba); // the routine returned only after the screen closed
    EXPECT_EQ(id, 77);
    EXPECT_FALSE(FrmFacturador);
    EXPECT_FALSE(ServiciosPrincipal().FacturadorAbierto());
}

TEST_F(EntradasFacturadorTest, MovimientoDeStockEsModalYDevuelveSuResultado)
{
    MsjGuion guion; // the notices of the start (no deposits yet...)
    bool iniciado = false;
    alMostrarse([&iniciado](TFrmFacturador &frm) {
        // Started before it shows.
        iniciado = frm.Edicion().InicializoComp;
        EXPECT_TRUE(frm.isModal());
        EXPECT_TRUE(frm.Edicion().EsMovIntStk);
        EXPECT_EQ(frm.windowTitle(), QStringLiteral("Movimiento Interno de Stock"));
        frm.Cerrar(QMessageBox::Ok);
    });
    qint32 id = -1;
    EXPECT_EQ(AbrirFacturador(TFacturador::TFIngresoStock, id), QMessageBox::Ok);
    EXPECT_TRUE(iniciado);
    EXPECT_EQ(id, 0);

    // The express sales order is modal as well and answers the stored voucher.
    alMostrarse([](TFrmFacturador &frm) {
        EXPECT_TRUE(frm.isModal());
        EXPECT_TRUE(frm.Edicion().EsExpress);
        EXPECT_EQ(frm.Edicion().TipoFacturador, TFacturador::TFNPedidoArticulosExpress);
        frm.Edicion().IdUltCompGenerado = 9;
        frm.Cerrar(QMessageBox::Ok);
    });
    EXPECT_EQ(PedidoVentaExpress(), 9);
}

TEST_F(EntradasFacturadorTest, LaTransferenciaAbreElEgresoDeStockConLosDepositosForzados)
{
    TServiciosTransferenciaDepositos &t = ServiciosTransferenciaDepositos();
    t.FijarDepositosForzados(0, 3);
    alMostrarse([](TFrmFacturador &frm) {
        EXPECT_EQ(frm.Edicion().TipoFacturador, TFacturador::TFEgresoStock);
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
    qint32 id = -1;
    MsjGuion guion;
    EXPECT_FALSE(FacturarComprobanteDirecto(
        TFacturador::TFFactConcepto, TRComprobante(), TARCompDetalle {}, id, {}, true));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(filas("Facturas"), 0);
    EXPECT_EQ(borradores(), antes);
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(EntradasFacturadorTest, FacturarDirectoArmaLosRenglonesYTermina)
{
    // The lines take the article's own data; the first keeps the description it was given.
    // The service invoice prints on the concept layout of its type.
    const auto formularios = formulariosDeConceptos();
    TRComprobante comp;
    comp.IdEmpresa = 77; // no such company: a final consumer
    comp.IdPtoVta = 1;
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
        TFacturador::TFFactConcepto, comp, lineas, id, QStringLiteral("nota"), false))
        << guion.textos().join(u'\n').toStdString();
    ASSERT_NE(id, 0);
    EXPECT_EQ(entero("SELECT MAX(Id_Comprobante) FROM Facturas"), id);
    // A service's line shows the article's text as its concept.
    EXPECT_EQ(columna("SELECT CONCAT_WS(':', Id_Articulo, CAST(Cantidad AS SIGNED), "
                      "IF(TRIM(IFNULL(Descripcion, "
                      "'')) = '', Concepto, Descripcion)) FROM CompDetallesCalc WHERE Id_Comp = "
                  + QString::number(id) + " ORDER BY NroRenglon"),
        (QStringList {
            QStringLiteral("1:2:Servicio especial"), QStringLiteral("2:1:Del artículo") }));
    // A final consumer sees prices with VAT: 2 x 121 + 60.5.
    EXPECT_EQ(importe("SELECT Total FROM Facturas WHERE Id_Comprobante = " + QString::number(id)),
        imp("302.5"));
    // Without a date of its own it takes the server's day.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Fecha = CURDATE(), Vence = CURDATE(), FechaLibroIVA "
                      "= CURDATE()) FROM Facturas WHERE Id_Comprobante = "
                  + QString::number(id)),
        QStringList { QStringLiteral("1|1|1") });
    EXPECT_FALSE(FrmFacturador);
}

TEST_F(EntradasFacturadorTest, FacturarDirectoCorreElPasoDeQuienLlamaEnLaUnidad)
{
    // The caller's step sees the new voucher and writes with it; when it refuses, neither the
    // voucher nor its row nor a number is left.
    exec("CREATE TABLE PasoPrueba (Id_Comp INT NOT NULL)");
    const auto formularios = formulariosDeConceptos();
    const TRComprobante comp = aConsumidorFinal();
    const TARCompDetalle lineas = unRenglon(10);
    const auto numeradores
        = [this] { return entero("SELECT SUM(ProximoNro) FROM NumeradoresComprobantes"); };
    for (const bool acepta : { true, false }) {
        SCOPED_TRACE(acepta);
        const qint64 antes = numeradores();
        const qint64 facturas = filas("Facturas");
        qint32 visto = 0;
        const auto paso = [&](const TRComprobante &c) {
            visto = c.IdComprobante;
            EjecutarDtMod({ QStringLiteral("INSERT INTO PasoPrueba (Id_Comp) VALUES (:id)") },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("id")).setValue(c.IdComprobante);
                });
            return acepta;
        };
        qint32 id = -1;
        MsjGuion guion;
        EXPECT_EQ(FacturarComprobanteDirecto(TFacturador::TFFactConcepto, comp, lineas, id, {},
                      false, paso, QStringLiteral("PasoPrueba WRITE")),
            acepta)
            << guion.textos().join(u'\n').toStdString();
        EXPECT_NE(visto, 0);
        if (acepta) {
            EXPECT_EQ(id, visto);
            EXPECT_EQ(entero("SELECT Id_Comp FROM PasoPrueba"), id);
            EXPECT_EQ(numeradores(), antes + 1);
        } else {
            EXPECT_EQ(id, 0);
            EXPECT_EQ(filas("PasoPrueba"), 1);
            EXPECT_EQ(filas("Facturas"), facturas);
            EXPECT_EQ(numeradores(), antes);
        }
    }
}

TEST_F(EntradasFacturadorTest, FacturarDirectoSinPantallaNoDejaBorradorYRechazaOtroEnCurso)
{
    // No window is built; another express save asked while one runs is refused with the
    // screen's message and stores nothing; the stored voucher leaves no draft behind.
    const auto formularios = formulariosDeConceptos();
    const TRComprobante comp = aConsumidorFinal();
    const TARCompDetalle lineas = unRenglon(100);
    const qint64 antes = borradores();
    const qint64 facturas = filas("Facturas");
    bool sinPantalla = false;
    qint32 otro = -1;
    bool otroGuardado = true;
    const auto paso = [&](const TRComprobante &) {
        sinPantalla = !FrmFacturador;
        otroGuardado = FacturarComprobanteDirecto(
            TFacturador::TFFactConcepto, comp, lineas, otro, {}, false);
        return true;
    };
    qint32 id = 0;
    MsjGuion guion;
    EXPECT_TRUE(FacturarComprobanteDirecto(
        TFacturador::TFFactConcepto, comp, lineas, id, {}, false, paso, {}));
    EXPECT_NE(id, 0);
    EXPECT_TRUE(sinPantalla);
    EXPECT_FALSE(otroGuardado);
    EXPECT_EQ(otro, 0);
    EXPECT_EQ(guion.textos(), QStringList { kYaAbierto });
    EXPECT_EQ(filas("Facturas"), facturas + 1);
    EXPECT_EQ(borradores(), antes);
    EXPECT_FALSE(FacturadorYaAbierto());
}

TEST_F(EntradasFacturadorTest, FacturarDirectoPideElLoteDeUnArticuloQueLoUsa)
{
    // The lines of an express save are not read for lots unless one uses them: an article kept
    // by lot still stops the save, which stores nothing and, in a batch, leaves no draft.
    exec("UPDATE Articulos SET UsaLotes = TRUE WHERE Id_Articulo = 1");
    const TRComprobante comp = aConsumidorFinal();
    const qint64 antes = borradores();
    const qint64 facturas = filas("Facturas");
    {
        TLoteFacturacionDirecta lote;
        qint32 id = -1;
        MsjGuion guion;
        EXPECT_FALSE(FacturarComprobanteDirecto(
            TFacturador::TFFactArticulos, comp, unRenglon(1000), id, {}, false));
        EXPECT_EQ(id, 0);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Debe establecer el Lote para el Articulo :\n")
                + valor("SELECT CONCAT(TRIM(Codigo), ' - ', TRIM(Descripcion)) FROM Articulos "
                        "WHERE Id_Articulo = 1")
                      .toString() });
    }
    EXPECT_EQ(filas("Facturas"), facturas);
    EXPECT_EQ(borradores(), antes);
}

TEST_F(EntradasFacturadorTest, UnLoteGuardaLasMismasFilasConMenosSentencias)
{
    // A voucher stored alone and three stored in one batch: every column of their rows is the
    // same but for ids, numbers and clock values, and a save after the batch's first sends fewer
    // statements than one alone (what the draft reads is read once).
    const auto formularios = formulariosDeConceptos();
    TRComprobante comp;
    comp.IdEmpresa = 77;
    comp.IdPtoVta = 1;
    comp.Concepto = QStringLiteral("Período 03/2026");
    comp.Fecha = CodificarFecha(2026, 3, 1);
    comp.FechaLibroIVA = comp.Fecha;
    TARCompDetalle lineas {};
    for (int k = 0; k < 3; ++k) {
        lineas[size_t(k)].IdArticulo = 1 + k % 2;
        lineas[size_t(k)].IdEmpresa = 77;
        lineas[size_t(k)].Cantidad = k + 1;
        lineas[size_t(k)].Precio = 100 * (k + 1);
    }
    const auto filasDe = [this](qint32 id) {
        struct TTabla
        {
            const char *tabla, *clave, *orden;
        };
        const TTabla tablas[] = { { "Facturas", "Id_Comprobante", "1" },
            { "ComprobantesINX", "Id_Comp", "1" }, { "Ventas", "Id_Comprobante", "NroDeRenglon" },
            { "ComprobantesTasasIVA", "Id_Comprobante", "Id_TasaIVA" },
            { "ComprobantesCalc", "Id_Comp", "1" }, { "CompDetallesCalc", "Id_Comp", "2, 3" },
            { "CCEmpre", "Id_Comprobante", "1" } };
        QStringList r;
        for (const TTabla &t : tablas) {
            // The voucher's own ids and number, the ids the server hands out and clock values
            // differ by nature.
            QStringList propios { "id_comprobante", "id_comp", "id_compdetalle", "nrocomprobante",
                "numero", "hora", "chkvalidate" };
            QSqlQuery c(db());
            c.exec(QStringLiteral("SELECT LOWER(COLUMN_NAME) FROM information_schema.COLUMNS "
                                  "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND "
                                  "EXTRA LIKE '%auto_increment%'")
                       .arg(QLatin1String(t.tabla)));
            while (c.next())
                propios << c.value(0).toString();
            QSqlQuery q(db());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3 ORDER BY %4")
                                   .arg(QLatin1String(t.tabla), QLatin1String(t.clave))
                                   .arg(id)
                                   .arg(QLatin1String(t.orden))));
            while (q.next()) {
                QStringList valores;
                const QSqlRecord rec = q.record();
                for (int i = 0; i < rec.count(); ++i) {
                    const QVariant v = q.value(i);
                    const int tipo = v.typeId();
                    if (propios.contains(rec.fieldName(i).toLower()) || tipo == QMetaType::QDate
                        || tipo == QMetaType::QDateTime || tipo == QMetaType::QTime)
                        continue;
                    valores << rec.fieldName(i) + u'='
                            + (v.isNull() ? QStringLiteral("NULL") : v.toString());
                }
                r << QLatin1String(t.tabla) + u' ' + valores.join(u' ');
            }
        }
        return r;
    };
    QSqlDatabase sesion = DtMod->MyConnection->sqlDatabase();
    const auto guardar = [&](qint64 &sentencias) {
        const auto antes = testsupport::SentenciasDeSesion(sesion);
        qint32 id = 0;
        MsjGuion guion;
        EXPECT_TRUE(
            FacturarComprobanteDirecto(TFacturador::TFFactConcepto, comp, lineas, id, {}, false))
            << guion.textos().join(u'\n').toStdString();
        sentencias = testsupport::SentenciasDeSesion(sesion)[0] - antes[0];
        return id;
    };
    qint64 solo = 0;
    const QStringList esperadas = filasDe(guardar(solo));
    ASSERT_FALSE(esperadas.isEmpty());
    guardar(solo); // alone again: what the program reads once in its life is not counted
    const qint64 borradoresAntes = borradores();
    {
        TLoteFacturacionDirecta lote;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            qint64 sentencias = 0;
            EXPECT_EQ(filasDe(guardar(sentencias)), esperadas);
            if (i > 0) {
                EXPECT_LT(sentencias, solo);
            }
        }
    }
    EXPECT_EQ(borradores(), borradoresAntes);
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT NroComprobante) FROM Facturas"), 5);

    // A batch given the company's row (read before, with an id without a row) stores the same
    // rows as a batch that reads it, and reads it no more.
    comp.IdEmpresa = 40;
    for (int k = 0; k < 3; ++k)
        lineas[size_t(k)].IdEmpresa = 40;
    qint64 leyendo = 0;
    QStringList deLaEmpresa;
    {
        TLoteFacturacionDirecta lote;
        guardar(leyendo);
        deLaEmpresa = filasDe(guardar(leyendo));
    }
    ASSERT_TRUE(deLaEmpresa.first().contains(QStringLiteral("Id_Empresa=40")));
    {
        TLoteFacturacionDirecta lote;
        lote.UsarEmpresas(CargarEmpresasPorId({ 40, 77 }));
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            qint64 sentencias = 0;
            EXPECT_EQ(filasDe(guardar(sentencias)), deLaEmpresa);
            if (i > 0) {
                EXPECT_LT(sentencias, leyendo);
            }
        }
    }
    EXPECT_EQ(borradores(), borradoresAntes);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 9);
}

// Three lines for company 40 with fractional quantities and prices, a discount and a
// description of its own.
TARCompDetalle lineasConDecimales()
{
    TARCompDetalle lineas {};
    const char *const cantidades[] = { "3", "1.5", "0.333" };
    const char *const precios[] = { "100.333", "49.99", "1234.5678" };
    for (int k = 0; k < 3; ++k) {
        lineas[size_t(k)].IdArticulo = 1 + k % 2;
        lineas[size_t(k)].IdEmpresa = 40;
        lineas[size_t(k)].Cantidad = imp(cantidades[k]);
        lineas[size_t(k)].Precio = imp(precios[k]);
    }
    lineas[1].Descuento = imp("12.5");
    lineas[2].DescripcionArticulo = QStringLiteral("Ajuste");
    return lineas;
}

TEST_F(EntradasFacturadorTest, ElBorradorLlenadoEnMemoriaEsElMismoQueRenglonPorRenglon)
{
    // The express save fills its draft in memory and writes it once: the draft the save reads
    // is, column by column, the one written row by row as the screen writes it: a company with a
    // surcharge, fractional quantities and prices, a discount, two VAT rates.
    exec("UPDATE Articulos SET Id_TasaIva = 4 WHERE Id_Articulo = 2");
    const auto formularios = formulariosDeConceptos();
    TARCompDetalle lineas = lineasConDecimales();

    const auto filasBorrador = [this](qint64 id) {
        QStringList r;
        for (const auto &[tabla, orden] : { std::pair { "TMP_Comprobante", "1" },
                 std::pair { "TMP_ComprobanteDetalle", "NroRenglon" } }) {
            QSqlQuery q(db());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 WHERE Id_TmpComp = %2 ORDER BY %3")
                                   .arg(QLatin1String(tabla))
                                   .arg(id)
                                   .arg(QLatin1String(orden))));
            while (q.next()) {
                QStringList valores;
                const QSqlRecord rec = q.record();
                for (int i = 0; i < rec.count(); ++i) {
                    const QString nombre = rec.fieldName(i).toLower();
                    const int tipo = q.value(i).typeId();
                    if (nombre.startsWith(QStringLiteral("id_tmpcomp"))
                        || nombre == QStringLiteral("chkvalidate") || tipo == QMetaType::QDate
                        || tipo == QMetaType::QDateTime || tipo == QMetaType::QTime)
                        continue;
                    valores << rec.fieldName(i) + u'='
                            + (q.value(i).isNull() ? QStringLiteral("NULL")
                                                   : q.value(i).toString());
                }
                r << QLatin1String(tabla) + u' ' + valores.join(u' ');
            }
        }
        return r;
    };
    // Filled as FacturarComprobanteDirecto fills it, up to the save.
    const auto llenar = [&](bool diferir, const TARCompDetalle &renglones) {
        MsjGuion guion;
        QWidget dueno;
        auto *ed = new TEdicionComprobante(&dueno);
        ed->TipoFacturador = TFacturador::TFFactConcepto;
        ed->EsExpress = true;
        ed->SinVentana = diferir;
        ed->DiferirBorrador = diferir;
        ed->InicFacturador();
        ed->MuestraDlgs = false;
        TRComprobante comp;
        comp.IdEmpresa = 40;
        comp.IdPtoVta = 1;
        comp.Concepto = QStringLiteral("Período 03/2026");
        comp.Fecha = CodificarFecha(2026, 3, 1);
        EXPECT_TRUE(LlenarBorradorDirecto(*ed, comp, renglones, QStringLiteral("nota")))
            << guion.textos().join(u'\n').toStdString();
        return filasBorrador(ed->IdCompTmp());
    };

    const QStringList esperadas = llenar(false, lineas);
    ASSERT_EQ(esperadas.size(), 4);
    EXPECT_EQ(llenar(true, lineas), esperadas);
}

TEST_F(EntradasFacturadorTest, SinPreguntasGuardaDesdeLaMemoriaLasMismasFilasQueDesdeElBorrador)
{
    // An express save that asks nothing stores the draft it filled in memory without writing it:
    // every stored column of every voucher table is the one the save through the written draft
    // stores (but for what differs between two such saves: ids, numbers, clock values), for a
    // company with an account and a surcharge, fractional quantities and prices, a discount, two
    // VAT rates and a description of its own; each copied line names its stored line; the
    // draft's lines on the server stay empty, and the save sends fewer statements. So also when
    // the concept has a letter that the server converts for its column's character set (the
    // euro sign, outside Latin-1) and the client leaves to it.
    exec("UPDATE Articulos SET Id_TasaIva = 4 WHERE Id_Articulo = 2");
    const auto formularios = formulariosDeConceptos();
    TRComprobante comp;
    comp.IdEmpresa = 40;
    comp.IdPtoVta = 1;
    comp.Concepto = QStringLiteral("Período 03/2026");
    comp.Fecha = CodificarFecha(2026, 3, 1);
    comp.FechaLibroIVA = comp.Fecha;
    TARCompDetalle lineas = lineasConDecimales();
    // The current-account movement is the program's, as billing posts it.
    platform::ScopedHook<void(TEdicionComprobante &, const TRComprobante &)> preparar(
        ServiciosGrabacionFacturador().PrepararCobroComprobante,
        [](TEdicionComprobante &ed, const TRComprobante &c) { PrepararCobroEnGrabacion(ed, c); });
    platform::ScopedHook<bool(TEdicionComprobante &, const TRComprobante &)> asentar(
        ServiciosGrabacionFacturador().AsentarCobroComprobante,
        [](TEdicionComprobante &ed, const TRComprobante &c) {
            return AsentarCobroEnGrabacion(ed, c);
        });

    // Every table that names the voucher, each row's columns by "table[row].column".
    QStringList tablas;
    {
        QSqlQuery t(db());
        ASSERT_TRUE(t.exec("SELECT DISTINCT TABLE_NAME FROM information_schema.COLUMNS WHERE "
                           "TABLE_SCHEMA = DATABASE() AND COLUMN_NAME IN ('Id_Comprobante', "
                           "'Id_Comp') AND TABLE_NAME NOT LIKE 'TMP%' AND TABLE_NAME IN (SELECT "
                           "TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                           "DATABASE() AND TABLE_TYPE = 'BASE TABLE') ORDER BY 1"));
        while (t.next())
            tablas << t.value(0).toString();
    }
    // The saves run seconds apart: a time stamp of the moment (a minute around now) reads as
    // such, whichever second it fell in; every other value as it is.
    const auto valor = [](const QVariant &v) {
        if (v.isNull())
            return QStringLiteral("NULL");
        const QDateTime ahora = QDateTime::currentDateTime();
        if (v.typeId() == QMetaType::QDateTime && std::abs(v.toDateTime().secsTo(ahora)) < 60)
            return QStringLiteral("ahora");
        // A TIME column may come as its text.
        const QTime hora = v.typeId() == QMetaType::QTime ? v.toTime()
            : v.typeId() == QMetaType::QString
            ? QTime::fromString(v.toString(), QStringLiteral("hh:mm:ss"))
            : QTime();
        if (hora.isValid() && std::abs(hora.secsTo(ahora.time())) < 60)
            return QStringLiteral("ahora");
        return v.toString();
    };
    const auto filasDe = [&](qint32 id) {
        QMap<QString, QString> r;
        for (const QString &tabla : std::as_const(tablas)) {
            QSqlQuery c(db());
            c.exec(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                  "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND "
                                  "COLUMN_NAME IN ('Id_Comprobante', 'Id_Comp') LIMIT 1")
                       .arg(tabla));
            c.next();
            QSqlQuery q(db());
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM `%1` WHERE `%2` = %3 ORDER BY 1")
                                   .arg(tabla, c.value(0).toString())
                                   .arg(id)));
            for (int fila = 0; q.next(); ++fila) {
                const QSqlRecord rec = q.record();
                for (int i = 0; i < rec.count(); ++i)
                    r.insert(QStringLiteral("%1[%2].%3").arg(tabla).arg(fila).arg(rec.fieldName(i)),
                        valor(q.value(i)));
            }
        }
        return r;
    };
    QSqlDatabase sesion = DtMod->MyConnection->sqlDatabase();
    qint64 lineasEscritas = -1;
    const auto guardar = [&](bool desdeMemoria, qint64 &sentencias) {
        // A prompt of the program's may read the draft: the save then writes it first.
        std::optional<platform::ScopedHook<bool(TEdicionComprobante &)>> pregunta;
        if (!desdeMemoria)
            pregunta.emplace(ServiciosGrabacionFacturador().ConfirmarDatosComprobante,
                [](TEdicionComprobante &) { return true; });
        const auto paso = [&](const TRComprobante &) {
            lineasEscritas = entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE "
                                    "IFNULL(Id_Articulo, 0) <> 0");
            return true;
        };
        const auto antes = testsupport::SentenciasDeSesion(sesion);
        qint32 id = 0;
        MsjGuion guion;
        EXPECT_TRUE(FacturarComprobanteDirecto(
            TFacturador::TFFactConcepto, comp, lineas, id, QStringLiteral("nota"), false, paso, {}))
            << guion.textos().join(u'\n').toStdString();
        sentencias = testsupport::SentenciasDeSesion(sesion)[0] - antes[0];
        return id;
    };
    for (const QString &concepto :
        { QStringLiteral("Período 03/2026"), QStringLiteral("Período 03/2026 \u20ac") }) {
        SCOPED_TRACE(concepto.toStdString());
        comp.Concepto = concepto;
        qint64 sentenciasBorrador = 0, sentenciasMemoria = 0;
        // What the program reads once in its life is not counted.
        guardar(false, sentenciasBorrador);
        const auto primera = filasDe(guardar(false, sentenciasBorrador));
        EXPECT_EQ(lineasEscritas, 3);
        const auto segunda = filasDe(guardar(false, sentenciasBorrador));
        const qint32 id = guardar(true, sentenciasMemoria);
        EXPECT_EQ(lineasEscritas, 0);
        EXPECT_LT(sentenciasMemoria, sentenciasBorrador);
        const auto memoria = filasDe(id);
        ASSERT_EQ(memoria.keys(), primera.keys());
        // The current-account movement and the third line's companion row are among them.
        const auto hay = [&](const QString &fila) {
            return std::any_of(primera.keyBegin(), primera.keyEnd(),
                [&](const QString &k) { return k.startsWith(fila, Qt::CaseInsensitive); });
        };
        EXPECT_TRUE(hay(QStringLiteral("CCEmpre[0].")));
        EXPECT_TRUE(hay(QStringLiteral("CompDetallesCalc[2].")));
        QStringList distintas;
        for (auto it = primera.constBegin(); it != primera.constEnd(); ++it)
            if (segunda.value(it.key()) == it.value() && memoria.value(it.key()) != it.value())
                distintas << it.key() + u' ' + it.value() + QStringLiteral(" / ")
                        + memoria.value(it.key());
        EXPECT_EQ(distintas, QStringList());
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CompDetallesCalc C JOIN Ventas V ON "
                                        "(V.Id_Comprobante = C.Id_Comp)AND(V.NroDeRenglon = "
                                        "C.NroRenglon)AND(V.Id_Venta = C.Id_CompDetalle) WHERE "
                                        "C.Id_Comp = %1")
                             .arg(id)),
            3);
    }
    EXPECT_EQ(borradores(), 0);
}

TEST_F(EntradasFacturadorTest, ConComprobanteCopiaLaCabeceraYTerminaSinMostrarse)
{
    // An order of two screws, stored from the screen.
    comprobante(TFacturador::TFNPedidoArticulos, "C40", { { "A1", "2" } });
    {
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
    }
    cerrar();
    const qint32 pedido = qint32(entero("SELECT Id_Comprobante FROM Facturas"));
    TRComprobante comp;
    comp.IdComprobante = pedido;
    comp.IdEmpresa = 40;
    comp.IdSucursal = 1;
    comp.IdPtoVta = 1;
    comp.TipoComprobante = 6;
    comp.Divisa = 'P';
    comp.Concepto = QStringLiteral("Pedido de marzo");
    comp.NombreEmpresa = QStringLiteral("Ñandú SRL");
    // As the base of a new voucher: started, the stored lines copied, finished without showing.
    qint32 id = -1;
    {
        MsjGuion guion;
        EXPECT_EQ(AbrirFacturadorConComprobante(comp, false, false, id), QMessageBox::NoButton);
        ASSERT_NE(id, 0) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_NE(id, pedido);
    EXPECT_EQ(m_impresos, 1);
    EXPECT_FALSE(m_seMostraba);
    EXPECT_TRUE(m_express);
    // The header given, the type the start chose for the screen's mode (an invoice), the
    // concept the base voucher brought (none).
    EXPECT_EQ(m_cabecera, QStringLiteral("40|1|12|P|Ñandú SRL"));
    EXPECT_EQ(m_renglones, QStringList { QStringLiteral("1:2:Tornillo") });
    EXPECT_EQ(entero("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = "
                  + QString::number(id)),
        12);

    // As a similar voucher: the lines copied with their pending quantities, finished too.
    m_seMostraba = true;
    qint32 similar = -1;
    {
        MsjGuion guion;
        EXPECT_EQ(AbrirFacturadorConComprobante(comp, true, false, similar), QMessageBox::NoButton);
        ASSERT_NE(similar, 0) << guion.textos().join(u'\n').toStdString();
    }
    EXPECT_NE(similar, id);
    EXPECT_EQ(m_impresos, 2);
    EXPECT_FALSE(m_seMostraba);
    EXPECT_EQ(m_cabecera.section(u'|', 0, 1), QStringLiteral("40|1"));
    EXPECT_EQ(m_renglones, QStringList { QStringLiteral("1:2:Tornillo") });
    EXPECT_FALSE(FrmFacturador);
}

TEST_F(EntradasFacturadorTest, EditarPresupuestoPedidoSoloPresupuestosYPedidos)
{
    {
        MsjGuion guion;
        EXPECT_EQ(EditarPresupuestoPedido(0, true), QMessageBox::NoButton);
        EXPECT_EQ(EditarPresupuestoPedido(guardarComprobante(1), true), QMessageBox::NoButton);
        EXPECT_EQ(guion.textos(),
            (QStringList { QStringLiteral("El Comprobante no se encuentra"),
                QStringLiteral("Solo es posible editar Presupuestos o "
                               "Pedidos") }));
        EXPECT_FALSE(FrmFacturador);
    }
    // The start's question: no seller.
    platform::ScopedHook<TModalResult(TREmpresa &)> vendedor(ServiciosFacturador().ElegirVendedor,
        [](TREmpresa &) { return TModalResult(QMessageBox::Cancel); });
    struct Caso
    {
        quint8 tipo;
        TFacturador modo;
    };
    // The purchase ones (orders 10, quotes 95) ask the supplier's number on their start; they
    // are left to the start's own tests.
    for (const Caso &c : { Caso { 6, TFacturador::TFNPedidoArticulos },
             Caso { 22, TFacturador::TFPresupuestoArticulos } }) {
        SCOPED_TRACE(int(c.tipo));
        const qint32 idComp = guardarComprobante(c.tipo);
        MsjGuion guion; // the notices of the start
        // Its one line, of five units, comes into the draft to be edited.
        exec("INSERT INTO Ventas (Id_Comprobante, Id_Articulo, Estado) VALUES ("
            + QString::number(idComp) + ", 1, 8)");
        exec(
            "INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Tipo, NroRenglon, Id_Articulo, "
            "Descripcion, Cantidad, CantTotal, Entregado, Pendiente, AfectaStock, PrecioBase, "
            "Id_TasaIVA, "
            "PorcGravadoIVA, PorcAlicuotaIVA, Estado) VALUES ("
            + QString::number(idComp) + ", LAST_INSERT_ID(), " + QString::number(c.tipo)
            + ", 1, 1, 'Tornillo', 5, 5, 0, 5, 0, 100, 5, 100, 21, 8)");
        alMostrarse([&](TFrmFacturador &frm) {
            EXPECT_EQ(frm.Edicion().TipoFacturador, c.modo)
                << int(c.tipo) << guion.textos().join(u'\n').toStdString();
            EXPECT_TRUE(frm.Edicion().EsEdit);
            EXPECT_EQ(frm.Edicion().IdCompEdit, idComp);
            EXPECT_TRUE(frm.isModal());
            const QString donde = " FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = "
                + QString::number(frm.Edicion().IdCompTmp());
            EXPECT_EQ(importe("SELECT CantidadOriginal" + donde), TImporte(5));
            EXPECT_EQ(entero("SELECT PuedeSuperarCantidad" + donde), 0);
            frm.Cerrar(QMessageBox::Ok);
        });
        EXPECT_EQ(EditarPresupuestoPedido(idComp, false), QMessageBox::Ok) << int(c.tipo);
    }
}

TEST_F(EntradasFacturadorTest, CompraExpressReiniciaConNumeroRepetidoYGuardaLaSiguiente)
{
    guardarComprobante(12, 43); // 0001-00000042 of supplier P43
    int proveedores = 0, renglones = 0;
    TServiciosFacturador &i = ServiciosFacturador();
    platform::ScopedHook<bool(TREmpresa &)> h1(i.ElegirProveedor, [&](TREmpresa &e) {
        e.IdEmpresa = 43;
        return ++proveedores <= 3;
    });
    platform::ScopedHook<quint8()> h2(i.ElegirTipoCompra, [] { return quint8(12); });
    // The supplier's number as the start asks it, then its dates as proposed.
    QStringList numeros { QStringLiteral("00000042"), QStringLiteral("00000043"),
        QStringLiteral("00000044") };
    platform::ScopedHook<bool(const QString &, QString &, QString &)> h3(
        i.PedirNroCompLegal, [&](const QString &, QString &nroPtoVta, QString &numero) {
            nroPtoVta = QStringLiteral("0001");
            numero = numeros.takeFirst();
            return true;
        });
    platform::ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)> h4(
        i.PedirFechasCompra,
        [](TDateTime &, TDateTime &, TDateTime &) { return TModalResult(QMessageBox::Ok); });
    platform::ScopedHook<bool(TRCompDetalle &)> h5(
        i.EditarRenglonComprobante, [&](TRCompDetalle &d) {
            ++renglones;
            d.IdArticulo = 9;
            d.Cantidad = 2;
            d.Precio = 10;
            return true;
        });
    MsjGuion guion;
    guion.responderSi().responderNo();
    CompraExpress();
    // The repeated number asked no line; the next two were stored, then the user stopped.
    EXPECT_EQ(renglones, 2);
    // Two units at 10 net with the default 21 % VAT of a line without a stored article.
    EXPECT_EQ(
        columna(
            "SELECT CONCAT(NroComprobante, '=', Total) FROM Facturas WHERE TipoComprobante = 12 "
            "AND "
            "Id_Comprobante > (SELECT MIN(Id_Comprobante) FROM Facturas) ORDER BY NroComprobante"),
        (QStringList { QStringLiteral("43=24.200000000"), QStringLiteral("44=24.200000000") }))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.textos().filter(QStringLiteral("Ingresa otro")),
        (QStringList { QStringLiteral("Ingresa otro comprobante?."),
            QStringLiteral("Ingresa otro comprobante?.") }));
    EXPECT_EQ(proveedores, 3);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_Comprobante WHERE Tipo = 12"), 0);
    EXPECT_FALSE(FrmFacturador);
}

} // namespace
} // namespace pruebas
