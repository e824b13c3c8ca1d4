// "Cierre-Z Fiscal" of the cash closing form against a simulated printer: a Z closing stored and
// then the cash closed; a printer without paper, with a fiscal error or silent ends before any
// cash row is written; a Z closing that could not be stored keeps the cash open until the next
// press stores it.

#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "session/comandosmenu.h"
#include "tests/fiscal/fiscal_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "treasury/pantalla/frmcajamuestra.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/herramientasfiscales.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

class CierreZCajaTest : public FiscalTest
{
protected:
    void sembrar() override
    {
        FiscalTest::sembrar();
        exec("UPDATE Sucursales SET Moneda = 'P', MonedaExtranjeraCaja = NULL WHERE "
             "Id_Sucursal = 1");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(1, 5, '0001', 'Caja')");
        exec("CALL InicNumeradoresComprobantes(1)");
        exec("DELETE FROM Divisas");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor, Estado) VALUES "
             "('P', 'PESOS', '$', 1, 20)");
        exec("INSERT INTO Caja (Id_Entidad, Id_Sucursal, Id_PtoVta, Fecha, Hora, Rubro, Detalle, "
             "Importe, Divisa, Cotizacion, ModoPago, Estado) VALUES (5, 1, 1, '2026-12-02', "
             "'09:00', 'J', 'Cobro', 700, 'P', 1, 'C', 20)");
    }
    void SetUp() override
    {
        FiscalTest::SetUp();
        if (HasFatalFailure())
            return;
        OlvidarCierresZPendientes();
        m_id = AltaPuntoDeVenta(
            kEntidad, ClasePtoVtaFiscal, QStringLiteral("11"), QStringLiteral("Caja fiscal"));
        ASSERT_GT(m_id, 0);
        exec(QStringLiteral("DELETE FROM PuntosDeVentasDatosFiscales WHERE Id_PtoVta = %1")
                 .arg(m_id));
        m_sim = &impresora(m_id, marcaDe(8), 8, 8);
    }
    void TearDown() override
    {
        OlvidarCierresZPendientes();
        FiscalTest::TearDown();
    }

    // Presses "Cierre-Z Fiscal" once per entry of `cierraCaja` in one showing of the closing
    // form, picking the fiscal point of sale; where the entry is true the cash closing's dialogs
    // follow, closing at 15-12-2026 and leaving 300.
    void presionar(std::initializer_list<bool> cierraCaja)
    {
        const std::vector<bool> pasos(cierraCaja);
        AlMostrarse<TFrmCajaMuestra>([this, pasos](TFrmCajaMuestra *f) {
            EXPECT_TRUE(f->BtnCierreZ->isVisible());
            for (const bool cierra : pasos) {
                AlMostrarse<TFrmPuntosDeVentasMuestra>([id = m_id](TFrmPuntosDeVentasMuestra *p) {
                    EXPECT_TRUE(p->MyQPtosVtas->locate(QStringLiteral("Id_PtoVta"), id));
                    QTest::keyClick(p, Qt::Key_F2);
                });
                if (cierra)
                    AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d) {
                        d->DtTmPckFecha->setDate(QDate(2026, 12, 15));
                        AlMostrarse<TFrmFloatDlg>([](TFrmFloatDlg *l) {
                            dialogos::Completar(l->JvCalcEdit, QStringLiteral("300"));
                            QTest::keyClick(l, Qt::Key_F2);
                        });
                        QTest::keyClick(d, Qt::Key_F2);
                    });
                QTest::mouseClick(f->BtnCierreZ, Qt::LeftButton);
            }
            QTest::keyClick(f, Qt::Key_Escape);
        });
        ComandoMenu(QStringLiteral("ActCajaCierre"))();
    }
    // Vouchers by type, the open cash rows and the numerators of the Z and cash closings.
    QStringList estado()
    {
        return QStringList { columna("SELECT CONCAT_WS('|', TipoComprobante, COUNT(*)) FROM "
                                     "Facturas GROUP BY TipoComprobante ORDER BY "
                                     "TipoComprobante")
                                 .join(u','),
            valor("SELECT COUNT(*) FROM Caja WHERE Id_Cierre IS NULL").toString(),
            columna("SELECT CONCAT_WS('|', Id_PtoVta, Tipo, ProximoNro) FROM "
                    "NumeradoresComprobantes WHERE Tipo IN (80, 101, 108, 109) ORDER BY "
                    "Id_PtoVta, Tipo")
                .join(u',') };
    }

    qint32 m_id = 0;
    TSimuladorFiscal *m_sim = nullptr;
};

TEST_F(CierreZCajaTest, UnaImpresoraQueFallaNoDejaNadaYLaCajaSigueAbierta)
{
    const QStringList antes = estado();
    const std::pair<TSimuladorFiscal::TFalla, const char *> fallas[] = {
        { TSimuladorFiscal::TFalla::SinPapel, "sin papel" },
        { TSimuladorFiscal::TFalla::ErrorFiscal, "error fiscal" },
        { TSimuladorFiscal::TFalla::Silencio, "silencio" },
    };
    for (const auto &[falla, nombre] : fallas) {
        SCOPED_TRACE(nombre);
        // The closing command fails; the printer answers everything else.
        m_sim->Fallar(falla, QStringLiteral("9"));
        FinalizarImpFiscal();
        MsjGuion guion;
        guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
        presionar({ false });
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error) << guion.textos().join('|').toStdString();
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("No se pudo Realizar el Cierre-Z"));
        EXPECT_FALSE(HayCierreZPendiente(m_id));
        EXPECT_EQ(estado(), antes);
    }
}

TEST_F(CierreZCajaTest, ElCierreZGuardadoSigueConElCierreDeCaja)
{
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    presionar({ true });
    EXPECT_EQ(m_sim->ComandosDe(QStringLiteral("9")).size(), 1u)
        << m_sim->Codigos().join(' ').toStdString();
    EXPECT_EQ(estado().at(0), QStringLiteral("80|1,101|1,108|1"))
        << guion.textos().join('|').toStdString();
    // The cash closing followed the Z closing's message; only its opening row stays open.
    const QStringList textos = guion.textos();
    ASSERT_GE(textos.size(), 3);
    EXPECT_TRUE(textos.at(1).startsWith(QStringLiteral("Se ha realizado el ")));
    EXPECT_EQ(textos.at(2), QStringLiteral("Seguro de Realizar el Cierre de Caja al 15-12-2026?"));
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Detalle, Importe) FROM Caja WHERE Id_Cierre IS NULL"),
        QStringList { QStringLiteral("INICIO CON CONTADO|300.000000000") });
    EXPECT_EQ(vista.archivos.size(), 1) << "the closing report";
}

// The printer closed its day but the voucher could not be stored: the cash stays open; the next
// press stores the kept voucher without closing the printer again, then closes the cash.
TEST_F(CierreZCajaTest, UnCierreZNoGuardadoSeGuardaAlVolverAPresionarYRecienCierraLaCaja)
{
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    exec("CREATE TRIGGER TrgFallaZ BEFORE INSERT ON Facturas FOR EACH ROW IF "
         "NEW.TipoComprobante = 80 THEN SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'disco lleno'; END IF");
    MsjGuion guion;
    guion.alPreguntar([this](const MsjPedido &p) {
        // The kept voucher is stored from the second press on.
        if (p.texto.contains(QStringLiteral("no se pudo guardar")))
            exec("DROP TRIGGER TrgFallaZ");
        return QMessageBox::Yes;
    });
    presionar({ false, true });
    const QStringList textos = guion.textos();
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const QString &t) {
        return t.startsWith(QStringLiteral("Error al Guardar el "
                                           "Comprobante "));
    })) << textos.join('|').toStdString();
    EXPECT_EQ(m_sim->ComandosDe(QStringLiteral("9")).size(), 1u) << "the printer closed once";
    EXPECT_FALSE(HayCierreZPendiente(m_id));
    EXPECT_EQ(estado().at(0), QStringLiteral("80|1,101|1,108|1")) << textos.join('|').toStdString();
    EXPECT_EQ(vista.archivos.size(), 1);
}

} // namespace
} // namespace pruebas
