// Mass printing: the vouchers of one type, states, period and point of sale go to the chosen
// printer with the chosen copies, no preview, no PDF and no copies question, and every stored
// setting (the point of sale's printer, preview, PDF, the numerator's copies, the branch's copies
// question) is as it was after the run, whatever ends it. The PDFs written in place of the printer
// are rendered with pdftoppm (kept under CORVANTA_PDF_DESTINO when set).
#include "tests/printing/resumen_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzwinregentidad.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/impresionmasiva.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/configimpresionptovta.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"

#include <QCheckBox>
#include <QListWidget>
#include <stdexcept>

namespace impresion {
namespace {

using platform::ScopedHook;

struct Ajustes
{
    int impresora;
    QString nombreImpresora;
    bool previsualizar, pdf;
    QString copias, pregunta;
    bool preguntaEnMemoria;
    bool operator==(const Ajustes &) const = default;
};

struct Salida
{
    QString titulo, pdf;
    bool previsualizar;
    int copias, impresora;
};

class Masiva : public FacturasTest
{
protected:
    void SetUp() override
    {
        FacturasTest::SetUp();
        if (HasFatalFailure())
            return;
        m_impresoras = FijarImpresorasDisponibles([] {
            return QStringList { "Oficina", "Depósito", "Etiquetas" };
        });
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, "
             "TipoPapel, RemitoEmiteGuiaT, Estado) VALUES (4, 5, 1, '0004', 7, FALSE, 20)");
        // what the point of sale and the branch have stored
        exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Copias) VALUES (3, 12, 3)");
        exec("UPDATE Sucursales SET PreguntaCantidadCopias = TRUE");
        ASSERT_TRUE(PosicionarSucursal(1));
        ASSERT_TRUE(SetImpresoraTipoCmp(kPtoVta, 12, "Etiquetas"));
        SetPrnTipoCmpPrev(kPtoVta, 12, true);
        SetPrnTipoCmpPDF(kPtoVta, 12, true);
        antes = ajustes();
    }
    void TearDown() override
    {
        FijarImpresorasDisponibles(m_impresoras);
        FacturasTest::TearDown();
    }

    Ajustes ajustes()
    {
        return { GetPrnTipoCmp(kPtoVta, 12), GetPrnTipoCmpNombre(kPtoVta, 12),
            GetPrnTipoCmpPrev(kPtoVta, 12), GetPrnTipoCmpPDF(kPtoVta, 12),
            valor("SELECT Copias FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND Tipo = 12")
                .toString(),
            valor("SELECT PreguntaCantidadCopias FROM Sucursales WHERE Id_Sucursal = 1").toString(),
            OpcionSucursal("PreguntaCantidadCopias") };
    }

    // The run's answers: type 12 (and 13, of which only the lowest counts), December 2026,
    // point of sale 3, two copies, the second printer.
    struct Respuestas
    {
        ScopedHook<bool(SetOfByte &, SetOfByte &)> tipos;
        ScopedHook<bool(TDateTime &, TDateTime &)> periodo;
        ScopedHook<bool(quint16 &)> ptoVta;
        ScopedHook<bool(qint32 &)> copias;
        ScopedHook<bool(quint8 &)> impresora;
    };
    Respuestas responder(int cancelar = 0)
    {
        TDialogosImpresionMasiva &p = DialogosImpresionMasiva();
        return {
            { p.TiposEstados,
                [=, this](SetOfByte &t, SetOfByte &e) {
                    tiposPropuestos = t;
                    t = SetOfByte { 12, 13 };
                    e = SetOfByte { 20, 21 };
                    return cancelar != 1;
                } },
            { p.Periodo,
                [=, this](TDateTime &d, TDateTime &h) {
                    periodoPropuesto = { d, h };
                    d = QDateAFecha(QDate(2026, 12, 1));
                    h = QDateAFecha(QDate(2026, 12, 31));
                    return cancelar != 2;
                } },
            { p.PuntoDeVenta,
                [=](quint16 &id) {
                    id = kPtoVta;
                    return cancelar != 3;
                } },
            { p.Copias,
                [=](qint32 &c) {
                    c = 2;
                    return cancelar != 4;
                } },
            { p.Impresora,
                [=](quint8 &i) {
                    i = 1;
                    return cancelar != 5;
                } },
        };
    }

    // What reaches the renderer; instead of a printer each voucher goes to a PDF of its own.
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar(bool fallar = false)
    {
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [=, this](const QString &t, const QString &f, const QString &p, bool prev, bool multi,
                bool fuentes, quint8 copias, quint8 impresora) {
                salidas.push_back({ t, p, prev, copias, impresora });
                // other workstations see nothing while the run lasts
                EXPECT_EQ(ajustes(), antes);
                if (fallar)
                    throw std::runtime_error("sin papel");
                const QString pdf
                    = puesto.dir.filePath(QStringLiteral("cola%1.pdf").arg(salidas.size()));
                return ::ImprimirFormulario(t, f, pdf, false, multi, fuentes, 0, 0);
            } };
    }

    // An invoice A of state 20 of point of sale 3 dated 14 December, unless `ajustar` says
    // otherwise.
    qint32 facturaDe(const QString &numero,
        const std::function<void(TRComprobante &)> &ajustar = {}, const QString &columnas = {},
        const QString &valores = {})
    {
        return factura(numero, "Ferretería Núñez", columnas, valores, [&](TRComprobante &c) {
            c.Estado = 20;
            if (ajustar)
                ajustar(c);
        }).IdComprobante;
    }

    // Invoices of December at point of sale 3 (two, states 20 and 21) and the ones that stay out:
    // type 13, November, point of sale 4, state 3.
    void sembrarFacturas()
    {
        incluidas << facturaDe("00000201");
        incluidas << facturaDe("00000202", [](TRComprobante &c) { c.Estado = 21; });
        guardarComprobante(
            13, "00000203", "Ferretería Núñez", [](TRComprobante &c) { c.Estado = 20; });
        facturaDe("00000204", [](TRComprobante &c) { c.Fecha = QDateAFecha(QDate(2026, 11, 30)); });
        facturaDe("00000205", [](TRComprobante &c) {
            c.IdPtoVta = 4;
            c.NroPtoVta = "0004";
        });
        facturaDe("00000206", [](TRComprobante &c) { c.Estado = 3; });
    }

    Ajustes antes;
    std::vector<Salida> salidas;
    QList<qint32> incluidas;
    SetOfByte tiposPropuestos;
    std::pair<TDateTime, TDateTime> periodoPropuesto;

private:
    std::function<QStringList()> m_impresoras;
};

TEST_F(Masiva, PrintsTheChosenVouchersWithTheRunsSettingsOnly)
{
    sembrarFacturas();
    auto r = responder();
    auto c = capturar();
    int preguntas = 0;
    ScopedHook<bool(const QString &, qint32 &)> pregunta(
        ServiciosImpresionComprobante().PreguntarCopias, [&](const QString &, qint32 &) {
            ++preguntas;
            return true;
        });
    MsjGuion msj;
    EXPECT_EQ(ImprimirComprobantesMasivo(), 2);
    EXPECT_EQ(msj.textos(), QStringList { "( 2 ) Comprobantes enviados a la cola de Impresión." });

    // defaults offered: the invoice types, the current month by the server's date
    EXPECT_EQ(tiposPropuestos, TiposFacturas);
    int a1, m1, d1, a2, m2, d2;
    ASSERT_TRUE(DecodificarFecha(periodoPropuesto.first, a1, m1, d1));
    ASSERT_TRUE(DecodificarFecha(periodoPropuesto.second, a2, m2, d2));
    EXPECT_EQ(d1, 1);
    EXPECT_EQ(QDate(a1, m1, 1), QDate(a2, m2, 1));
    EXPECT_EQ(d2, DiasDelMes(a2, m2));

    ASSERT_EQ(salidas.size(), 2u);
    const char *numeros[] = { "0003-00000201", "0003-00000202" };
    for (size_t i = 0; i < salidas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(salidas[i].titulo.startsWith(QStringLiteral("Factura-A ") + numeros[i]))
            << salidas[i].titulo.toStdString();
        EXPECT_FALSE(salidas[i].previsualizar);
        EXPECT_TRUE(salidas[i].pdf.isEmpty());
        EXPECT_EQ(salidas[i].copias, 2);
        EXPECT_EQ(salidas[i].impresora, 1);
        const QString pdf = puesto.dir.filePath(QStringLiteral("cola%1.pdf").arg(i + 1));
        GuardarCopiaPdf(pdf, QStringLiteral("masiva_%1").arg(i + 1));
        const QImage pagina = RenderizarPagina(pdf, QStringLiteral("masiva_%1").arg(i + 1));
        ASSERT_FALSE(pagina.isNull());
        EXPECT_GT(PixelesOscuros(pagina), 500);
    }
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(ajustes(), antes);
    // after the run a print uses the stored settings again
    EXPECT_TRUE(AjustesImpresionVigentes(kPtoVta, 12).Previsualizar);
    EXPECT_TRUE(PreguntaCantidadCopiasVigente());
}

// The program's kinds-and-states dialog lets one type be chosen; "Todos" of the states takes
// every state that is not deleted (the annulled invoice too).
TEST_F(Masiva, KindsDialogOfASingleType)
{
    sembrarFacturas();
    auto r = responder();
    ScopedHook<bool(SetOfByte &, SetOfByte &)> dialogo(DialogosImpresionMasiva().TiposEstados, {});
    auto c = capturar();
    dialogos::AlMostrarse<TFrmComprobantesTiposEstados>([](TFrmComprobantesTiposEstados *f) {
        EXPECT_FALSE(f->cxChkBxAllTypes->isVisible());
        EXPECT_EQ(f->DBGridTipos->selectionMode(), QAbstractItemView::SingleSelection);
        for (int i = 0; i < f->DBGridTipos->count(); ++i)
            if (f->DBGridTipos->item(i)->data(Qt::UserRole).toInt() == 12)
                f->DBGridTipos->setCurrentRow(i, QItemSelectionModel::NoUpdate);
        QTest::keyClick(f, Qt::Key_F2);
    });
    MsjGuion msj;
    EXPECT_EQ(ImprimirComprobantesMasivo(), 3);
    ASSERT_EQ(salidas.size(), 3u);
    EXPECT_TRUE(salidas[2].titulo.startsWith("Factura-A 0003-00000206"));
    EXPECT_EQ(ajustes(), antes);
}

TEST_F(Masiva, EveryEndLeavesTheSettingsAsTheyWere)
{
    sembrarFacturas();
    // each question cancelled in turn
    for (int cancelar = 1; cancelar <= 5; ++cancelar) {
        SCOPED_TRACE(cancelar);
        auto r = responder(cancelar);
        auto c = capturar();
        MsjGuion msj;
        EXPECT_EQ(ImprimirComprobantesMasivo(), 0);
        EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
        EXPECT_TRUE(salidas.empty());
        EXPECT_EQ(ajustes(), antes);
    }
    // the print failing: the driver tells the user; the vouchers were handed over all the same
    {
        auto r = responder();
        auto c = capturar(true);
        MsjGuion msj;
        EXPECT_EQ(ImprimirComprobantesMasivo(), 2);
        EXPECT_TRUE(msj.textos().contains("Imposible Imprimir Comprobante: sin papel"))
            << msj.textos().join('|').toStdString();
        EXPECT_EQ(ajustes(), antes);
        EXPECT_TRUE(AjustesImpresionVigentes(kPtoVta, 12).Previsualizar);
    }
    // the server failing while the vouchers are listed
    {
        salidas.clear();
        auto r = responder();
        auto c = capturar();
        exec("RENAME TABLE Facturas TO FacturasAparte");
        MsjGuion msj;
        EXPECT_EQ(ImprimirComprobantesMasivo(), 0);
        exec("RENAME TABLE FacturasAparte TO Facturas");
        ASSERT_EQ(msj.textos().size(), 1);
        EXPECT_TRUE(msj.textos()[0].startsWith("Imposible Imprimir Comprobantes: "))
            << msj.textos()[0].toStdString();
        EXPECT_TRUE(salidas.empty());
        EXPECT_EQ(ajustes(), antes);
        EXPECT_TRUE(AjustesImpresionVigentes(kPtoVta, 12).Previsualizar);
        EXPECT_TRUE(PreguntaCantidadCopiasVigente());
    }
}

TEST_F(Masiva, NothingFoundOrLayoutMissing)
{
    auto r = responder();
    auto c = capturar();
    {
        // from the main window's action
        const TComandoMenu comando = ComandoMenu("ActTAdminImpresionMasivaDeComprobantes");
        ASSERT_TRUE(comando);
        MsjGuion msj;
        comando();
        EXPECT_EQ(msj.textos(), QStringList { "No se encontraron Comprobantes;" });
        EXPECT_EQ(ajustes(), antes);
    }
    // an electronic invoice looks for "fact_FE.frm", which is not there: skipped and not counted
    facturaDe("00000301");
    facturaDe("00000302", {}, "EsFE", "TRUE");
    MsjGuion msj;
    EXPECT_EQ(ImprimirComprobantesMasivo(), 1);
    ASSERT_EQ(msj.textos().size(), 2);
    EXPECT_TRUE(msj.textos()[0].contains("fact_FE.frm")) << msj.textos()[0].toStdString();
    EXPECT_EQ(msj.textos()[1], "( 1 ) Comprobantes enviados a la cola de Impresión.");
    ASSERT_EQ(salidas.size(), 1u);
    EXPECT_TRUE(salidas[0].titulo.startsWith("Factura-A 0003-00000301"));
    EXPECT_EQ(ajustes(), antes);
}

} // namespace
} // namespace impresion
