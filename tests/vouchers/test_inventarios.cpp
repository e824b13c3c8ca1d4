// Inventories: the preview of the stock of the articles that keep it, the stored voucher with one
// row per preview row and its deposit, a refused row leaving nothing, the listing, and the form as
// a user drives it (preview, generate and print, a failed print kept for a retry).

#include "listado_prueba.h"
#include "puestoptovta_prueba.h"

#include "articles/dtmodarticulos.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/servicioscondiciones.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/conexionporrelevo.h"
#include "vouchers/depositos/inventarios.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frminventariosabm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using dialogos::AlMostrarse;
using pruebas::CapturaListados;

namespace {

class InventariosTest : public pruebas::PuestoPtoVtaTest
{
protected:
    void sembrar() override
    {
        PuestoPtoVtaTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(1, 5, '0002', 'Mostrador')");
        exec("CALL InicNumeradoresComprobantes(1)");
        exec("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES "
             "(1, 5, 'D1', 'Central', 20), (2, 5, 'D2', 'Galpón', 20)");
        // 1 and 2 keep stock; 3 does not; 4 is deleted, 5 annulled; 6 belongs to entity 6.
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, "
             "ManejaStock, Estado) VALUES "
             "(1, 5, 'A01', 'Tornillo', 3, TRUE, 20), (2, 5, 'A02', 'Tuerca sin movimientos', 4, "
             "TRUE, 20), "
             "(3, 5, 'S01', 'Servicio', 9, FALSE, 20), (4, 5, 'A04', 'Borrado', 3, TRUE, 22), "
             "(5, 5, 'A05', 'Anulado', 3, TRUE, 3)");
        exec("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) VALUES "
             "(1, 5, 1, 5.5, 20), (1, 5, 2, 3, 20), (4, 5, 1, 7, 20), (1, 6, 1, 100, 20)");
    }
    void SetUp() override
    {
        PuestoPtoVtaTest::SetUp();
        if (HasFatalFailure())
            return;
        // The workstation's point of sale numbers the inventories.
        SetRegDefaultIdPtoVta(1, 1, pruebas::kEntidad);
        UsuarioActual.Usuario = QStringLiteral("inventarista");
        m_hoy = valor(QStringLiteral("SELECT CURDATE()")).toDate().toString(Qt::ISODate);
    }
    QString m_hoy;

    // Code, deposit and stock of each row of the work table, by code.
    QStringList previo()
    {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT CONCAT(Codigo, '|', Id_Deposito, '|', "
                                                "Stock) FROM InventTMP ORDER BY Codigo") });
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->field(0).asString();
        return r;
    }
    // The last part says the row is dated today; a test that waits out lost replies may end
    // after midnight, so "today" starts at the fixture's start.
    QStringList renglones(qint32 id)
    {
        return columna(QStringLiteral("SELECT CONCAT(CodigoArt, '|', Id_Deposito, '|', Stock, '|', "
                                      "Fecha BETWEEN '%2' AND CURDATE()) FROM InvetarioDetalle "
                                      "WHERE Id_CompInventario = %1 ORDER BY CodigoArt")
                           .arg(id)
                           .arg(m_hoy));
    }
    int inventarios()
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 11"))
            .toInt();
    }
    // Generating is refused with one message and nothing stored; the message.
    QString rechazado()
    {
        MsjGuion guion;
        TRComprobante inv;
        EXPECT_FALSE(GenerarInventario(inv));
        EXPECT_EQ(inv.IdComprobante, 0);
        EXPECT_EQ(inventarios(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM InvetarioDetalle").toInt(), 0);
        EXPECT_EQ(guion.pedidos().size(), 1u);
        return guion.pedidos().empty() ? QString() : guion.ultimo().texto;
    }
};

} // namespace

TEST_F(InventariosTest, PreviewOfTheGeneralStockOrOfOneDeposit)
{
    EXPECT_EQ(ArmarInventarioPrevio(0), 2);
    EXPECT_EQ(previo(), (QStringList { "A01|0|8.500000000", "A02|0|0.000000000" }));
    EXPECT_EQ(ArmarInventarioPrevio(2), 2);
    // the rows carry the deposit their stock belongs to
    EXPECT_EQ(previo(), (QStringList { "A01|2|3.000000000", "A02|2|0.000000000" }));
    exec("UPDATE Articulos SET ManejaStock = FALSE");
    EXPECT_EQ(ArmarInventarioPrevio(0), 0);
}

TEST_F(InventariosTest, TheStoredInventoryHasThePreviewRowsAndPrintsThem)
{
    ASSERT_EQ(ArmarInventarioPrevio(1), 2);
    MsjGuion guion;
    TRComprobante inv;
    ASSERT_TRUE(GenerarInventario(inv));
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    ASSERT_NE(inv.IdComprobante, 0);
    EXPECT_EQ(GetTipoComprobante(inv.IdComprobante), 11);
    EXPECT_EQ(GetEstadoComprobante(inv.IdComprobante), 20);
    EXPECT_EQ(GetUsuarioComprobante(inv.IdComprobante), "inventarista");
    EXPECT_EQ(renglones(inv.IdComprobante),
        (QStringList { "A01|1|5.500000000|1", "A02|1|0.000000000|1" }));

    CapturaListados captura(QStringLiteral("inventario"));
    EXPECT_TRUE(ImprimirInventario(inv.IdComprobante));
    ASSERT_EQ(captura.vistos().size(), 1u);
    const pruebas::TListadoVisto &v = captura.vistos()[0];
    const QString fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // number, then "del " and the date with no blank between them
    EXPECT_EQ(
        v.titulo, GetNombreYNroComprobante(inv.IdComprobante) + QStringLiteral("del ") + fecha);
    EXPECT_EQ(v.titulo, GetNombreComprobante(11) + QStringLiteral(" 0002-00000001del ") + fecha);
    for (const QString &t : { QStringLiteral("D1 - Central"),
             QStringLiteral("Responsable : inventarista"), QStringLiteral("Tornillo"),
             QStringLiteral("5,50"), QStringLiteral("Tuerca sin movimientos"),
             QStringLiteral("Página 1"), QStringLiteral("Codigo"), QStringLiteral("Descripción") })
        EXPECT_TRUE(v.textos.contains(t)) << t.toStdString();
    ASSERT_EQ(v.paginas.size(), 1);
    EXPECT_GT(pruebas::Tinta(v.paginas[0]), 0.001);

    // Nothing for id 0 or an inventory without rows.
    EXPECT_FALSE(ImprimirInventario(0));
    EXPECT_EQ(captura.vistos().size(), 1u);
}

TEST_F(InventariosTest, ARefusedRowLeavesNoVoucher)
{
    ASSERT_EQ(ArmarInventarioPrevio(0), 2);
    exec("CREATE TRIGGER RechazaRenglon BEFORE INSERT ON InvetarioDetalle FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'renglon rechazado'");
    EXPECT_TRUE(rechazado().startsWith(QStringLiteral("No se pudo generar el inventario")));
}

// An inventory is numbered: a workstation whose default point of sale is gone, or that has none
// at all, stores nothing and says where to choose one.
TEST_F(InventariosTest, NoPointOfSaleToNumberItStoresNothing)
{
    struct Caso
    {
        const char *que, *preparar, *mensaje;
    };
    const Caso casos[] = {
        { "el punto de venta elegido no existe", nullptr, "el punto de venta 9 no existe" },
        { "ningún punto de venta", "UPDATE PuntosDeVentas SET Estado = 22",
            "el puesto no tiene un punto de venta por defecto" },
    };
    SetRegDefaultIdPtoVta(1, 9, pruebas::kEntidad);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        if (c.preparar) {
            exec(QString::fromUtf8(c.preparar));
            SetRegDefaultIdPtoVta(1, 0, pruebas::kEntidad);
        }
        ASSERT_EQ(ArmarInventarioPrevio(0), 2);
        const QString mensaje = rechazado();
        EXPECT_TRUE(mensaje.contains(QString::fromUtf8(c.mensaje))) << mensaje.toStdString();
        EXPECT_TRUE(mensaje.contains(QStringLiteral("Puntos de Venta, pestaña \"Por Defecto\"")));
    }
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta <> 1").toInt(), 0);
}

// The reply of the statement that commits the inventory is lost (the numbering call that commits,
// or the COMMIT after it), or the link drops before anything is committed: the workstation
// connects again, looks the preview's mark up and says what was stored. Generated again with the
// same mark, a stored inventory is only named; one that was not stored is stored once, after a
// new preview (the old one ended with the connection).
TEST_F(InventariosTest, ALostReplyIsLookedUpThroughItsMarkAndNothingIsStoredTwice)
{
    struct Caso
    {
        const char *sentencia, *despuesDe, *aviso;
        bool guardado;
    };
    const Caso casos[] = {
        { "CALL NumerarComprobanteAlFinal", "", "pero quedó guardado como", true },
        { "COMMIT", "CALL NumerarComprobanteAlFinal", "pero quedó guardado como", true },
        { "INSERT InvetarioDetalle", "", "mientras se guardaba el comprobante: no se guardó nada",
            false },
    };
    testsupport::ConexionPorRelevo conexion;
    ASSERT_TRUE(conexion.abierta) << DtMod->MyConnection->lastErrorText().toStdString();
    int guardados = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.sentencia) + " " + c.despuesDe);
        ASSERT_EQ(ArmarInventarioPrevio(0), 2);
        const QString marca = NuevaMarcaGrabacion();
        conexion.relevo.perderRespuesta(c.sentencia, c.despuesDe);
        qint32 id = 0;
        {
            MsjGuion guion;
            TRComprobante inv;
            EXPECT_EQ(GenerarInventario(inv, marca), c.guardado)
                << guion.textos().join(u'\n').toStdString() << "\n"
                << conexion.relevo.vistas().toStdString();
            EXPECT_TRUE(conexion.relevo.respuestaPerdida())
                << conexion.relevo.vistas().toStdString();
            ASSERT_EQ(guion.textos().size(), 1) << guion.textos().join(u'\n').toStdString();
            EXPECT_TRUE(guion.textos().first().contains(QString::fromUtf8(c.aviso)))
                << guion.textos().first().toStdString();
            id = inv.IdComprobante;
            EXPECT_EQ(id != 0, c.guardado);
        }
        if (c.guardado) {
            ++guardados;
            EXPECT_EQ(
                renglones(id), (QStringList { "A01|0|8.500000000|1", "A02|0|0.000000000|1" }));
        }
        EXPECT_EQ(inventarios(), guardados);
        MsjGuion guion;
        TRComprobante otra;
        if (c.guardado) {
            ASSERT_TRUE(GenerarInventario(otra, marca)) << guion.textos().join(u'\n').toStdString();
            EXPECT_EQ(otra.IdComprobante, id);
            EXPECT_EQ(guion.textos(),
                QStringList { QStringLiteral("Ya se guardó como %1 (ID %2): no se guarda otra vez.")
                                  .arg(GetNombreYNroComprobante(id))
                                  .arg(id) });
        } else {
            EXPECT_FALSE(GenerarInventario(otra, marca));
            EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("Vuelva a previsualizarlo")))
                << guion.ultimo().texto.toStdString();
            ASSERT_EQ(ArmarInventarioPrevio(0), 2);
            ASSERT_TRUE(GenerarInventario(otra, marca)) << guion.textos().join(u'\n').toStdString();
            ++guardados;
        }
        EXPECT_EQ(inventarios(), guardados);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM InvetarioDetalle").toInt(), 2 * guardados);
    }
    // Every inventory took its own number.
    EXPECT_EQ(
        valor("SELECT COUNT(DISTINCT NroComprobante) FROM Facturas WHERE TipoComprobante = 11")
            .toInt(),
        guardados);
}

TEST_F(InventariosTest, TheFormPreviewsGeneratesOnceAndKeepsAFailedPrintForARetry)
{
    CapturaListados captura(QStringLiteral("inventario_form"));
    int pedidosDeposito = 0;
    platform::ScopedHook<TModalResult(const QString &, bool, int &)> deposito(
        ServiciosCondiciones().MostrarDepositos, [&](const QString &titulo, bool, int &id) {
            EXPECT_EQ(titulo, "Seleccione el deposito");
            // the first time the user picks deposit 2, then cancels
            if (++pedidosDeposito == 1) {
                id = 2;
                return QMessageBox::Ok;
            }
            return QMessageBox::Cancel;
        });
    MsjGuion guion;
    qint32 id = 0;
    AlMostrarse<TFrmInventariosABM>([&](TFrmInventariosABM *f) {
        EXPECT_EQ(f->EdtResponsable->text(), "inventarista");
        EXPECT_EQ(f->EdtDeposito->text(), "Sin deposito asignado");
        EXPECT_FALSE(f->BtnGenerar->isEnabled());
        EXPECT_FALSE(f->BtnImprimir->isEnabled());
        f->BtnDeposito->click();
        EXPECT_EQ(f->EdtDeposito->text(), "D2 - Galpón");
        f->BtnDeposito->click(); // cancelled: back to the general stock
        EXPECT_EQ(f->IdDep, 0);
        EXPECT_EQ(f->EdtDeposito->text(), "Sin deposito asignado");
        f->BtnPrevisualizar->click();
        EXPECT_EQ(f->MyQInventTMP->recordCount(), 2);
        EXPECT_FALSE(f->LblSinArticulos->isVisible());
        EXPECT_TRUE(f->BtnGenerar->isEnabled());
        if (const QString dir = qEnvironmentVariable("CORVANTA_LISTADOS_DIR"); !dir.isEmpty())
            f->grab().save(QDir(dir).filePath(QStringLiteral("inventario_pantalla.png")));

        // The print fails: the inventory stays stored and "&Imprimir" stays for a retry.
        captura.fallarProxima();
        f->BtnGenerar->click();
        id = f->Inv.IdComprobante;
        EXPECT_NE(id, 0);
        EXPECT_FALSE(f->BtnGenerar->isEnabled());
        EXPECT_TRUE(f->BtnImprimir->isEnabled());
        EXPECT_EQ(guion.textos().size(), 1);
        f->BtnImprimir->click();
        EXPECT_EQ(captura.vistos().size(), 1u);
        // a new preview allows one more inventory
        f->BtnPrevisualizar->click();
        EXPECT_TRUE(f->BtnGenerar->isEnabled());
        EXPECT_FALSE(f->BtnImprimir->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarGenerarInventario(), QMessageBox::Cancel);
    EXPECT_EQ(inventarios(), 1);
    EXPECT_EQ(renglones(id), (QStringList { "A01|0|8.500000000|1", "A02|0|0.000000000|1" }));
    ASSERT_EQ(captura.vistos().size(), 1u);
    EXPECT_TRUE(captura.vistos()[0].textos.contains(QStringLiteral("8,50")));

    // Without articles that keep stock there is nothing to generate.
    exec("UPDATE Articulos SET ManejaStock = FALSE");
    AlMostrarse<TFrmInventariosABM>([&](TFrmInventariosABM *f) {
        f->BtnPrevisualizar->click();
        EXPECT_TRUE(f->LblSinArticulos->isVisible());
        EXPECT_FALSE(f->BtnGenerar->isEnabled());
        f->BtnAceptar->click();
    });
    EXPECT_EQ(MostrarGenerarInventario(), QMessageBox::Ok);
}
