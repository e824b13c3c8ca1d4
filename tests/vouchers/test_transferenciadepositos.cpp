// The stock transfer between deposits, driven through a stand-in for the invoicing screen that
// stores a voucher with fixed lines in the deposit it is forced to, and can cancel, store
// nothing or raise: three linked vouchers and the movement's print on success, nothing left and
// no deposit forced after any failure.

#include "puestoptovta_prueba.h"

#include "articles/dtmodarticulos.h"
#include "articles/stock/stock.h"
#include "companies/empresa.h"
#include "foundation/appmsg.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/hook.h"
#include "session/comandosmenu.h"
#include "session/servicioscondiciones.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/depositos/transferenciadepositos.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/navegadorcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frmdepositosmovimientoentre.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <stdexcept>

using pruebas::imp;

namespace {

// What one invoicing screen does when it opens.
enum class TPantalla { Guarda, Cancela, NoGuarda, Lanza, GuardaYLanza };

// Replaces three service hooks for as long as it lives: the one that forces deposits and the two
// that open screens. The lambdas capture this, so an instance must stay where it was built. Each
// screen reads in and out when it opens, so a voucher lands in whatever deposit the transfer has
// forced by then.
class FacturadorFalso
{
public:
    // Set both modes before the transfer starts, because pantalla receives them when a screen
    // opens. Left alone, both screens store a voucher.
    TPantalla egreso = TPantalla::Guarda;
    TPantalla ingreso = TPantalla::Guarda;
    quint16 in = 0, out = 0; // forced now
    QStringList aperturas; // "in/out" forced when each screen opened

    FacturadorFalso()
    {
        TServiciosTransferenciaDepositos &s = ServiciosTransferenciaDepositos();
        m_forzar.emplace(s.FijarDepositosForzados, [this](quint16 i, quint16 o) {
            in = i;
            out = o;
        });
        // The forced pair is logged before pantalla runs, so a screen that cancels or raises still
        // appears in aperturas. With deposit 1 forced as out, this logs "0/1" and stores a type 85
        // voucher that takes stock from deposit 1.
        m_egreso.emplace(s.AbrirFacturadorEgresoStock, [this](qint32 &id) {
            aperturas << QStringLiteral("%1/%2").arg(in).arg(out);
            return pantalla(egreso, 85, out, true, nullptr, id);
        });
        // The second screen must be asked to copy a voucher and to be modal. It takes type, date
        // and concept from comp and adds stock to the deposit forced as in: with 2 forced, it logs
        // "2/0".
        m_ingreso.emplace(s.AbrirFacturadorConComprobante,
            [this](const TRComprobante &comp, bool copiar, bool modal, qint32 &id) {
                EXPECT_TRUE(copiar);
                EXPECT_TRUE(modal);
                aperturas << QStringLiteral("%1/%2").arg(in).arg(out);
                return pantalla(ingreso, comp.TipoComprobante, in, false, &comp, id);
            });
    }

private:
    TModalResult pantalla(TPantalla modo, quint8 tipo, quint16 deposito, bool sale,
        const TRComprobante *plantilla, qint32 &id)
    {
        // NoGuarda answers Ok exactly as a successful save does, so a zero id is the sole sign
        // that nothing was stored.
        id = 0;
        switch (modo) {
        case TPantalla::Cancela:
            return QMessageBox::Cancel;
        case TPantalla::NoGuarda:
            return QMessageBox::Ok;
        case TPantalla::Lanza:
            throw std::runtime_error("pantalla");
        case TPantalla::Guarda:
        case TPantalla::GuardaYLanza:
            break;
        }
        id = guardar(tipo, deposito, sale, plantilla);
        // The id is a reference and already holds the stored voucher when this raises, so the
        // caller can still find that voucher and delete it. The case "segunda guarda y lanza"
        // depends on this.
        if (modo == TPantalla::GuardaYLanza)
            throw std::runtime_error("después de guardar");
        return QMessageBox::Ok;
    }

    // A voucher of the type with two lines in the deposit and their stock.
    static qint32 guardar(quint8 tipo, quint16 deposito, bool sale, const TRComprobante *plantilla)
    {
        // Quantities are kept as text and parsed where they are used, so 1.5 never passes through
        // a binary floating-point value.
        static const std::pair<qint32, const char *> lineas[] = { { 301, "4" }, { 302, "1.5" } };
        TREmpresa sinEmpresa;
        TRComprobante c;
        c.IdPtoVta = 1;
        // Without a template neither the date nor the concept is copied. That is why the success
        // test expects the type 85 voucher with an empty concept and a date other than the chosen
        // one.
        if (plantilla)
            c.Fecha = plantilla->Fecha;
        PrepararComprobanteNuevo(sinEmpresa, tipo, c);
        if (plantilla)
            c.Concepto = plantilla->Concepto;
        c.Estado = Estados::Activo;
        c.AfectoStock = true;
        // Builds the detail lines from the header it is handed as g, not from the captured c. The
        // container index starts at 0 while NroDeRenglon starts at 1, because nro has already been
        // incremented when it is assigned.
        const auto hijos = [&](const TRComprobante &g) {
            TARCompDetalle rs;
            quint16 nro = 0;
            for (const auto &[art, cant] : lineas) {
                TRCompDetalle &r = rs[nro++];
                InicializarRenglon(g, r);
                r.NroDeRenglon = nro;
                r.IdArticulo = art;
                r.Cantidad = imp(cant);
                r.AfectoStock = true;
                r.IdDeposito = deposito;
            }
            return InsertarRenglon(rs);
        };
        // One signed movement per line, matching the detail rows: article 301 gives -4 when the
        // voucher takes stock out and 4 when it brings stock in.
        QList<TMovimientoStock> movs;
        for (const auto &[art, cant] : lineas)
            movs.append({ art, deposito, 0, 0,
                (sale ? -1 : 1) * TImporte::DesdeTexto(QLatin1String(cant)) });
        // MySQL requires a separate lock for each alias a statement uses, hence StockInx and
        // Articulos appearing both plain and aliased. The check is an EXPECT because an ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(InsertarComprobanteNumerado(c, hijos,
            QStringLiteral("Ventas WRITE, Stock WRITE, StockInx WRITE, StockInx AS S WRITE, "
                           "Articulos WRITE, Articulos AS A WRITE"),
            movs));
        return c.IdComprobante;
    }

    // Optional so that the hooks can be built in the constructor body, once the services object is
    // at hand.
    std::optional<platform::ScopedHook<void(quint16, quint16)>> m_forzar;
    std::optional<platform::ScopedHook<TModalResult(qint32 &)>> m_egreso;
    std::optional<platform::ScopedHook<TModalResult(const TRComprobante &, bool, bool, qint32 &)>>
        m_ingreso;
};

class TransferenciaDepositosTest : public pruebas::PuestoPtoVtaTest
{
protected:
    void sembrar() override
    {
        PuestoPtoVtaTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(1, 5, '0001', 'Mostrador')");
        exec("CALL InicNumeradoresComprobantes(1)");
        // Deposit 1 has its code in lower case on purpose: the form is expected to show "D1",
        // while the voucher's concept must carry the stored "d1".
        exec("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES "
             "(1, 5, 'd1', 'Central', 20), (2, 5, 'D2', 'Galpón', 20), (3, 5, 'D3', 'Otro', 20)");
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, ManejaStock, "
             "Estado) VALUES (301, 5, 'A301', 'Tornillo', TRUE, 20), (302, 5, 'A302', 'Tuerca', "
             "TRUE, 20)");
    }
    void SetUp() override
    {
        PuestoPtoVtaTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        SetRegDefaultIdPtoVta(1, 1, pruebas::kEntidad);
        // The name has 26 characters. The success test expects the movement to keep the first 20,
        // "deposito_responsable".
        UsuarioActual.Usuario = QStringLiteral("deposito_responsable_largo");
    }

    TDatosTransferencia datos()
    {
        TDatosTransferencia d;
        d.IdDepOrigen = 1;
        d.IdDepDestino = 2;
        d.CodDepOrigen = QStringLiteral("D1");
        d.CodDepDestino = QStringLiteral("D2");
        d.Fecha = QDateAFecha(QDate(2026, 11, 20));
        return d;
    }
    // Stock of articles 301 and 302 in deposits 1 and 2.
    QString stock()
    {
        // Articles are the outer loop, so the order is 301 in deposit 1, 301 in 2, 302 in 1, 302
        // in 2. Moving 4 and 1.5 from deposit 1 to 2 starting from zero reads "-4 4 -1.5 1.5".
        QStringList r;
        for (int art : { 301, 302 })
            for (int dep : { 1, 2 })
                r << imp(GetStockDeposito(art, dep).toLatin1().constData()).toString();
        return r.join(u' ');
    }
    // Deleted vouchers stay in Facturas with Estado 22, so this count leaves them out while
    // guardados includes them. A failure after one save raises guardados by 1 and leaves vivos
    // unchanged.
    int vivos()
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE Estado <> 22")).toInt();
    }
    int guardados() { return valor(QStringLiteral("SELECT COUNT(*) FROM Facturas")).toInt(); }
};

TEST_F(TransferenciaDepositosTest, CadaFallaNoDejaComprobantesNiDepositoForzado)
{
    struct Caso
    {
        const char *nombre;
        TPantalla egreso, ingreso;
        // Holds the table, FOR EACH ROW and the opening IF condition; the loop adds CREATE TRIGGER
        // before it and THEN ... END IF after it. Null means that no trigger is created.
        const char *rechazo; // a trigger refusing a row of the voucher store
        int guardados; // vouchers written (then deleted)
        bool avisa;
    };
    // Leaving the first screen without a voucher is an ordinary way out and gives no warning;
    // every later failure must warn. In the last case the count is 2 and not 3: a movement whose
    // links are refused must leave no row at all, not even a deleted one.
    const Caso casos[] = {
        { "primera cancelada", TPantalla::Cancela, TPantalla::Guarda, nullptr, 0, false },
        { "primera sin guardar", TPantalla::NoGuarda, TPantalla::Guarda, nullptr, 0, false },
        { "primera lanza", TPantalla::Lanza, TPantalla::Guarda, nullptr, 0, true },
        { "segunda sin guardar", TPantalla::Guarda, TPantalla::NoGuarda, nullptr, 1, true },
        { "segunda cancelada", TPantalla::Guarda, TPantalla::Cancela, nullptr, 1, true },
        { "segunda lanza", TPantalla::Guarda, TPantalla::Lanza, nullptr, 1, true },
        { "segunda guarda y lanza", TPantalla::Guarda, TPantalla::GuardaYLanza, nullptr, 2, true },
        { "aplicación del egreso rechazada", TPantalla::Guarda, TPantalla::Guarda,
            "ComprobantesAfectadosSaldos FOR EACH ROW IF NEW.Tipo = 85", 2, true },
        { "movimiento rechazado", TPantalla::Guarda, TPantalla::Guarda,
            "Facturas FOR EACH ROW IF NEW.TipoComprobante = 122", 2, true },
        { "aplicación del movimiento rechazada", TPantalla::Guarda, TPantalla::Guarda,
            "ComprobantesAfectadosSaldos FOR EACH ROW IF NEW.Tipo = 122 AND NEW.TipoAfectado = 85",
            2, true },
    };
    for (const Caso &c : casos) {
        // Emptying the tables makes antes 0, which is what allows vivos to be compared with it
        // below. The trigger is dropped as well, or the previous case's refusal would carry over
        // into this one. Stock is not reset, so it is compared with its own earlier value.
        exec("DELETE FROM Facturas");
        exec("DELETE FROM Ventas");
        exec("DELETE FROM ComprobantesAfectadosSaldos");
        exec("UPDATE NumeradoresComprobantes SET ProximoNro = 1");
        exec("DROP TRIGGER IF EXISTS TrgRechazoPrueba");
        if (c.rechazo)
            exec(QStringLiteral("CREATE TRIGGER TrgRechazoPrueba BEFORE INSERT ON %1 THEN "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'; END IF")
                     .arg(QLatin1String(c.rechazo)));
        const int antes = guardados();
        const QString stockAntes = stock();
        FacturadorFalso f;
        f.egreso = c.egreso;
        f.ingreso = c.ingreso;
        MsjGuion guion;
        TRComprobante mov;
        EXPECT_FALSE(TransferirEntreDepositos(datos(), mov)) << c.nombre;
        EXPECT_EQ(mov.IdComprobante, 0) << c.nombre;
        EXPECT_EQ(guardados() - antes, c.guardados) << c.nombre;
        EXPECT_EQ(vivos(), antes) << c.nombre;
        EXPECT_EQ(stock(), stockAntes) << c.nombre;
        EXPECT_EQ(f.in, 0) << c.nombre;
        EXPECT_EQ(f.out, 0) << c.nombre;
        // The first screen opens in every case, with the origin forced as out. Using value(0)
        // yields an empty string, not an invalid access, if it never opened.
        EXPECT_EQ(f.aperturas.value(0), QStringLiteral("0/1")) << c.nombre;
        EXPECT_EQ(guion.sinGuion(), 0) << c.nombre;
        // Compares presence with avisa, so an unexpected warning fails the test just as a missing
        // one does.
        EXPECT_EQ(
            guion.textos().contains(QStringLiteral("Se produjo un error durante la operación.")),
            c.avisa)
            << c.nombre << ": " << guion.textos().join(u'|').toStdString();
    }
}

TEST_F(TransferenciaDepositosTest, ElUsuarioEligeDepositosYObtieneTresComprobantesYLaImpresion)
{
    FacturadorFalso f;
    // One answer per click, taken from the front: origin 1, destination 1, which is refused as a
    // repeat, then destination 2. A fourth click would find the vector empty.
    std::vector<int> elecciones { 1, 1, 2 };
    QStringList titulos;
    platform::ScopedHook<TModalResult(const QString &, bool, int &)> picker(
        ServiciosCondiciones().MostrarDepositos, [&](const QString &titulo, bool, int &id) {
            titulos << titulo;
            id = elecciones.front();
            elecciones.erase(elecciones.begin());
            return QMessageBox::Ok;
        });
    TServiciosNavegadorComprobantes &nav = ServiciosNavegadorComprobantes();
    QStringList formularios;
    std::vector<TRComprobante> impresos;
    // Returning true reports that the movement's form is available, which lets printing go ahead.
    // The arguments are logged as one string, with booleans shown as 0 or 1.
    platform::ScopedHook<bool(bool, bool, qint32, quint8, quint8)> formulario(
        nav.AbrirFormularioComprobante,
        [&](bool fe, bool concepto, qint32 ptoVta, quint8 prov, quint8 tipo) {
            formularios << QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(fe)
                               .arg(concepto)
                               .arg(ptoVta)
                               .arg(prov)
                               .arg(tipo);
            return true;
        });
    platform::ScopedHook<void(const TRComprobante &, quint8)> imprimir(
        nav.ImprimirComprobante, [&](const TRComprobante &c, quint8) { impresos.push_back(c); });

    MsjGuion guion;
    TFrmDepositosMovimientoEntre frm;
    frm.show();
    EXPECT_FALSE(frm.BtnAceptar->isEnabled());
    frm.BtnOrigen->click();
    EXPECT_EQ(frm.EdtCodOrigen->text(), QStringLiteral("D1"));
    EXPECT_FALSE(frm.BtnAceptar->isEnabled());
    frm.BtnDestino->click(); // the origin again
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Seleccione otro depósito") });
    // A refused choice must leave no trace: neither the id nor the code is kept, and accepting
    // stays disabled.
    EXPECT_EQ(frm.IdDepDestino, 0);
    EXPECT_TRUE(frm.EdtCodDestino->text().isEmpty());
    EXPECT_FALSE(frm.BtnAceptar->isEnabled());
    frm.BtnDestino->click();
    EXPECT_EQ(frm.EdtNomDestino->text(), QStringLiteral("Galpón"));
    EXPECT_EQ(titulos,
        (QStringList { QStringLiteral("Seleccione el depósito Origen"),
            QStringLiteral("Seleccione el depósito Destino"),
            QStringLiteral("Seleccione el depósito Destino") }));
    // Fatal, because clicking a disabled button does nothing and the later checks would fail for a
    // misleading reason.
    ASSERT_TRUE(frm.BtnAceptar->isEnabled());
    frm.DtpFecha->setDate(QDate(2026, 11, 20));
    // Drops the repeated-deposit message, so the comparison after accepting sees just the messages
    // of the transfer itself.
    guion.limpiar();
    frm.BtnAceptar->click();

    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Movimiento de Stock realizada exitosamente.") });
    // The two screens never have both deposits forced together: first out alone, then in alone.
    EXPECT_EQ(f.aperturas, (QStringList { QStringLiteral("0/1"), QStringLiteral("2/0") }));
    // Both are unsigned and promoted to int before adding, so the sum is zero only when both are
    // zero.
    EXPECT_EQ(f.in + f.out, 0);

    const QString concepto = QStringLiteral("Movimiento de Stock entre Depósitos : d1 a D2");
    // Ordering by id gives the order of creation: stock-out 85, stock-in 84, movement 122. The
    // date comparison prints 1 or 0.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT(TipoComprobante, '|', Fecha = '2026-11-20', '|', "
                  "IFNULL(Concepto, ''), '|', Estado) FROM Facturas ORDER BY Id_Comprobante")),
        (QStringList {
            QStringLiteral("85|0||20"), "84|1|" + concepto + "|20", "122|1|" + concepto + "|20" }));
    const QString ids
        = columna(QStringLiteral("SELECT Id_Comprobante FROM Facturas ORDER BY Id_Comprobante"))
              .join(',');
    const QStringList id = ids.split(u',');
    // Must be fatal, since the expectations below index id[0] to id[2].
    ASSERT_EQ(id.size(), 3);
    // The stock-out applies to the stock-in; the movement to both.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT(Id_Comprobante, '>', Id_ComprobanteAfectado, '|', Tipo, '|', "
                  "ImporteAplicado, '|', Estado) FROM ComprobantesAfectadosSaldos "
                  "ORDER BY Id_CompAfectadosSaldos")),
        (QStringList { id[0] + ">" + id[1] + "|85|0.000000000|20",
            id[2] + ">" + id[1] + "|122|0.000000000|20",
            id[2] + ">" + id[0] + "|122|0.000000000|20" }));
    // The movement has no rows here: the two vouchers it links carry the lines and change the
    // stock.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT(Id_Comprobante, '|', Id_Articulo, '|', Cantidad, '|', "
                  "Id_Deposito) FROM Ventas ORDER BY Id_Comprobante, NroDeRenglon")),
        (QStringList { id[0] + "|301|4.000000000|1", id[0] + "|302|1.500000000|1",
            id[1] + "|301|4.000000000|2", id[1] + "|302|1.500000000|2" }));
    EXPECT_EQ(stock(), QStringLiteral("-4 4 -1.5 1.5"));
    EXPECT_EQ(valor("SELECT Usuario FROM Facturas WHERE Id_Comprobante = " + id[2]).toString(),
        QStringLiteral("deposito_responsable"));

    EXPECT_EQ(formularios, QStringList { QStringLiteral("0 0 1 0 122") });
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].IdComprobante, id[2].toInt());
    EXPECT_EQ(impresos[0].TipoComprobante, TipoCmp::MovimientoStock);
}

TEST_F(TransferenciaDepositosTest,
    SinFormularioDelMovimientoLosComprobantesQuedanYElFormularioSigueAbierto)
{
    FacturadorFalso f;
    // Returning false reports that there is no form for the movement. By then the transfer is
    // complete, so its three vouchers must survive even though Continuar returns false.
    platform::ScopedHook<bool(bool, bool, qint32, quint8, quint8)> formulario(
        ServiciosNavegadorComprobantes().AbrirFormularioComprobante,
        [](bool, bool, qint32, quint8, quint8) { return false; });
    MsjGuion guion;
    TFrmDepositosMovimientoEntre frm;
    // The fields are set directly, without the picker. The dialog is shown with open, which
    // returns at once, so the test can check that it is still visible after Continuar.
    frm.IdDepOrigen = 1;
    frm.IdDepDestino = 3;
    frm.CodDepOrigen = QStringLiteral("D1");
    frm.CodDepDestino = QStringLiteral("D3");
    frm.open();
    EXPECT_FALSE(frm.Continuar());
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(vivos(), 3);
    EXPECT_EQ(f.aperturas, (QStringList { QStringLiteral("0/1"), QStringLiteral("3/0") }));
    frm.reject();
}

TEST_F(TransferenciaDepositosTest, ElMenuAbreElFormularioYAlCerrarNoQuedanDepositosForzados)
{
    // The Enter-as-Tab switch lives in the application's message handler.
    std::unique_ptr<TAppMsg> app;
    if (!AppMsg)
        app = std::make_unique<TAppMsg>();
    FacturadorFalso f;
    const TComandoMenu comando = ComandoMenu(QStringLiteral("dxBarBtnMovStkDep"));
    ASSERT_TRUE(comando);
    // The checks on the form sit in a callback that would be skipped silently if the form never
    // appeared; this flag makes that a failure.
    bool visto = false;
    // Has to be registered before the command runs, because the callback is what presses Escape
    // and closes the form.
    dialogos::AlMostrarse<TFrmDepositosMovimientoEntre>([&](TFrmDepositosMovimientoEntre *frm) {
        visto = true;
        EXPECT_TRUE(EnterComoTabActivo());
        EXPECT_FALSE(frm->BtnAceptar->isEnabled());
        EXPECT_EQ(frm->DtpFecha->date(), FechaAQDateTime(GetFechaHoraServidor()).date());
        ServiciosTransferenciaDepositos().FijarDepositosForzados(1, 2); // as a screen left them
        QTest::keyClick(frm, Qt::Key_Escape);
    });
    comando();
    EXPECT_TRUE(visto);
    EXPECT_EQ(f.in + f.out, 0);
    EXPECT_FALSE(EnterComoTabActivo());
}

} // namespace
