// The save of a stored order edited on the invoicing screen: what the edit writes (old rows kept
// with state 22, new rows, companion lines updated in place), what it never touches (number,
// stock, current account), and an edit that fails leaving voucher, screen and draft as they were.

#include "invoicing/edicionfacturador.h"

#include "invoicing/celdasgrilla.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "invoicing/pasosgrabacion.h"
#include "tests/invoicing/grabacion_prueba.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

class EdicionTest : public GrabacionFacturadorTest
{
protected:
    // An order of two lines (A1 x 2, A2 x 3) stored from the screen, and the screen's draft made
    // an edit draft of it as the copy for editing leaves it: the lines keep their stored line and
    // companion line, and may not go beyond their quantity.
    TFrmFacturador &pedidoEnEdicion()
    {
        TFrmFacturador &frm
            = comprobante(TFacturador::TFNPedidoArticulos, "C40", { { "A1", "2" }, { "A2", "3" } });
        {
            MsjGuion guion;
            EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
                << guion.textos().join(u'\n').toStdString();
        }
        m_id = qint32(entero("SELECT Id_Comprobante FROM Facturas"));
        exec(
            "UPDATE TMP_ComprobanteDetalle D JOIN CompDetallesCalc C ON C.Id_CompDetalle = "
            "D.Id_CompDetalle SET D.Id_CompDetalleCalc = C.Id_CompDetalleCalc, "
            "D.ENTREGADO = C.ENTREGADO, D.Pendiente = C.Pendiente, D.CantidadOriginal = D.Cantidad "
            "WHERE D.Id_TmpComp = "
            + idTmp());
        frm.Edicion().EsEdit = true;
        frm.Edicion().IdCompEdit = m_id;
        frm.Edicion().MyQCompDetTMP()->refresh();
        return frm;
    }

    // Every row of the voucher's stored tables, to see them left as they were.
    QString fotoGuardado()
    {
        QStringList filas;
        for (const char *tabla : { "Facturas", "ComprobantesINX", "Ventas", "ComprobantesTasasIVA",
                 "ComprobantesFacturasOtrosTributos", "ComprobantesCalc", "CompDetallesCalc",
                 "Stock", "CCEmpre", "NumeradoresComprobantes" }) {
            QSqlQuery q(db());
            q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(tabla)));
            while (q.next()) {
                QStringList valores;
                for (int i = 0; i < q.record().count(); ++i)
                    valores << q.value(i).toString();
                filas << QString::fromLatin1(tabla) + QLatin1Char(':') + valores.join(u'|');
            }
        }
        return filas.join(u'\n');
    }

    QStringList columna(const QString &sql)
    {
        QStringList r;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    // The draft's line of that number becomes current.
    static void irARenglon(TFrmFacturador &frm, int fila)
    {
        frm.DBGrdFact->setCurrentIndex(frm.DBGrdFact->model()->index(
            fila, frm.DBGrdFact->ColumnaCampo(QStringLiteral("Cantidad"))));
    }

    qint32 m_id = 0;
};

// Line 1 changed to 5, line 2 removed, a line of A2 x 7 added: the old lines and tax rows stay
// with state 22, the new ones carry the edit, the companion line of line 1 is updated in place and
// points to its new stored line, the removed line's companion is deleted with nothing pending,
// the added line gets a companion of its own. Number, stock, current account and numerator stay.
TEST_F(EdicionTest, UnPedidoEditadoConservaIdYNumeroYReemplazaSusRenglones)
{
    TFrmFacturador &frm = pedidoEnEdicion();
    const QString numero = valor("SELECT NroComprobante FROM Facturas").toString();
    const qint64 proximo = proximoNro(6);
    const qint64 stock = filas("Stock");
    const qint64 ctacte = filas("CCEmpre");
    const QStringList calcAntes
        = columna("SELECT Id_CompDetalleCalc FROM CompDetallesCalc ORDER BY NroRenglon");
    ASSERT_EQ(calcAntes.size(), 2);
    // Line 1 was partly delivered before the edit: the draft carries it.
    exec("UPDATE CompDetallesCalc SET ENTREGADO = 1, Pendiente = 1 WHERE Id_CompDetalleCalc = "
        + calcAntes[0]);
    exec(
        "UPDATE TMP_ComprobanteDetalle SET ENTREGADO = 1, Pendiente = 1 WHERE Id_CompDetalleCalc = "
        + calcAntes[0]);
    frm.Edicion().MyQCompDetTMP()->refresh();
    {
        MsjGuion guion;
        irARenglon(frm, 0);
        teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("5"));
        irARenglon(frm, 1);
        EliminarItem(frm.Edicion());
        nuevoRenglon(frm);
        teclearCelda(frm, frm.DBGrdFact->CamposVisibles().first(), QStringLiteral("A2"));
        teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("7"));
    }
    ASSERT_EQ(
        entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp()), 2);
    const TImporte total = columnaCabecera("TotalFinal");

    std::vector<qint32> impresos;
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        pasos().ImprimirComprobanteFacturador,
        [&](const TRComprobante &c, bool, bool) { impresos.push_back(c.IdComprobante); });
    MsjGuion guion;
    ASSERT_TRUE(GrabarEdicionComprobante(frm.Edicion()))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(guion.textos(), QStringList());
    EXPECT_EQ(impresos, std::vector<qint32> { m_id });

    // The header: same id and number, the edit's total, its index copy too.
    EXPECT_EQ(filas("Facturas"), 1);
    EXPECT_EQ(entero("SELECT Id_Comprobante FROM Facturas"), m_id);
    EXPECT_EQ(valor("SELECT NroComprobante FROM Facturas").toString(), numero);
    EXPECT_EQ(importe("SELECT Total FROM Facturas"), total);
    EXPECT_EQ(importe("SELECT Total FROM ComprobantesINX"), total);
    EXPECT_EQ(importe("SELECT TotalFinal FROM ComprobantesCalc"), total);
    EXPECT_EQ(entero("SELECT Estado FROM Facturas"), Estados::NoFacturado);

    // Lines: the two old ones deleted, the two new ones live and written back into the draft.
    EXPECT_EQ(
        columna("SELECT CONCAT(Id_Articulo, ':', CAST(Cantidad AS DECIMAL(20,2)), ':', Estado) "
                "FROM Ventas ORDER BY Id_Venta"),
        QStringList({ "1:2.00:22", "2:3.00:22", "1:5.00:8", "2:7.00:8" }));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante <> " + QString::number(m_id)
                  + " OR NroComprobante <> '" + numero + "'"),
        0);
    EXPECT_EQ(columna("SELECT D.Id_CompDetalle FROM TMP_ComprobanteDetalle D WHERE D.Id_TmpComp = "
                  + idTmp() + " ORDER BY D.NroRenglon"),
        columna("SELECT Id_Venta FROM Ventas WHERE Estado <> 22 ORDER BY Id_Venta"));

    // VAT rows: the old ones deleted, the new ones carry the new base.
    EXPECT_GT(entero("SELECT COUNT(*) FROM ComprobantesTasasIVA WHERE Estado = 22"), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesTasasIVA WHERE Estado <> 22"),
        entero("SELECT COUNT(*) FROM ComprobantesTasasIVA WHERE Estado = 22"));

    // Companion lines: line 1 in place, its delivery kept; line 2 deleted; the new one added.
    EXPECT_EQ(columna("SELECT CONCAT(C.Id_CompDetalleCalc, '>', IFNULL(V.Id_Articulo, '-'), ':', "
                      "CAST(C.Cantidad AS DECIMAL(20,2)), ':', CAST(C.ENTREGADO AS DECIMAL(20,2)), "
                      "':', CAST(C.Pendiente AS DECIMAL(20,2)), ':', C.Estado = 22) "
                      "FROM CompDetallesCalc C LEFT JOIN Ventas V ON V.Id_Venta = C.Id_CompDetalle "
                      "AND V.Estado <> 22 ORDER BY C.Id_CompDetalleCalc"),
        QStringList({ calcAntes[0] + ">1:5.00:1.00:"
                + valor("SELECT CONCAT(CAST(Pendiente AS DECIMAL(20,2))) FROM "
                        "TMP_ComprobanteDetalle WHERE Id_CompDetalleCalc = "
                    + calcAntes[0])
                      .toString()
                + ":0",
            calcAntes[1] + ">-:3.00:0.00:0.00:1",
            valor("SELECT MAX(Id_CompDetalleCalc) FROM CompDetallesCalc").toString()
                + ">2:7.00:0.00:7.00:0" }));

    // Nothing else moved.
    EXPECT_EQ(proximoNro(6), proximo);
    EXPECT_EQ(filas("Stock"), stock);
    EXPECT_EQ(filas("CCEmpre"), ctacte);
}

// Whatever stops the edit: false, the user told, no stored row changed, the draft as it was
// and the screen still open for another try.
TEST_F(EdicionTest, UnaEdicionFallidaNoEscribeNadaYConservaPantallaYBorrador)
{
    TFrmFacturador &frm = pedidoEnEdicion();
    {
        MsjGuion guion;
        irARenglon(frm, 0);
        teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("4"));
    }
    struct TCaso
    {
        const char *nombre;
        const char *antes; // what happens meanwhile, undone by `despues`
        const char *despues;
        const char *mensaje;
    };
    const TCaso casos[] = {
        { "líneas rechazadas",
            "CREATE TRIGGER rechazo BEFORE INSERT ON Ventas FOR EACH ROW SIGNAL SQLSTATE '45000' "
            "SET MESSAGE_TEXT = 'rechazado'",
            "DROP TRIGGER rechazo", "no se guard" },
        { "tablas de cálculo rechazadas al final",
            "CREATE TRIGGER rechazo BEFORE UPDATE ON CompDetallesCalc FOR EACH ROW SIGNAL SQLSTATE "
            "'45000' SET MESSAGE_TEXT = 'rechazado'",
            "DROP TRIGGER rechazo", "rechazado" },
        { "anulado desde otro puesto", "UPDATE Facturas SET Estado = 3",
            "UPDATE Facturas SET Estado = 8", "fue anulado o eliminado mientras se editaba" },
        { "entregado desde otro puesto", "UPDATE CompDetallesCalc SET ENTREGADO = ENTREGADO + 1",
            "UPDATE CompDetallesCalc SET ENTREGADO = ENTREGADO - 1",
            "desde otro puesto mientras se editaba" },
        { "borrado", "UPDATE Facturas SET Id_Comprobante = Id_Comprobante + 1000",
            "UPDATE Facturas SET Id_Comprobante = Id_Comprobante - 1000",
            "El comprobante que se editaba ya no existe" },
    };
    int impresiones = 0;
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        pasos().ImprimirComprobanteFacturador,
        [&](const TRComprobante &, bool, bool) { ++impresiones; });
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(c.antes);
        const QString guardado = fotoGuardado();
        const QString borrador = fotoBorrador();
        MsjGuion guion;
        EXPECT_FALSE(GrabarEdicionComprobante(frm.Edicion()));
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QString::fromUtf8(c.mensaje)))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(fotoGuardado().toStdString(), guardado.toStdString());
        EXPECT_EQ(fotoBorrador().toStdString(), borrador.toStdString());
        EXPECT_EQ(FrmFacturador, &frm);
        EXPECT_TRUE(frm.isVisible());
        EXPECT_EQ(frm.Edicion().MyQCompDetTMP()->recordCount(), 2);
        exec(c.despues);
    }
    EXPECT_EQ(impresiones, 0);

    // And then it goes through.
    MsjGuion guion;
    ASSERT_TRUE(GrabarEdicionComprobante(frm.Edicion()))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(
        columna("SELECT CONCAT(CAST(Cantidad AS DECIMAL(20,2))) FROM Ventas WHERE Estado <> 22 "
                "ORDER BY Id_Venta"),
        QStringList({ "4.00", "3.00" }));
    EXPECT_EQ(impresiones, 1);
}

// As a user does: the stored order opened for editing, a lower quantity typed on its first line
// (it may not go beyond the stored one), F9 and Yes to the question: the edit is saved and the
// screen closes accepted. The order keeps its id, number and companion lines.
TEST_F(EdicionTest, UnPedidoAbiertoParaEditarSeGuardaComoLoDejaElUsuario)
{
    comprobante(TFacturador::TFNPedidoArticulos, "C40", { { "A1", "2" }, { "A2", "3" } });
    {
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
    }
    cerrar();
    const qint32 id = qint32(entero("SELECT Id_Comprobante FROM Facturas"));
    const QString numero = valor("SELECT NroComprobante FROM Facturas").toString();
    const QStringList calc = columna("SELECT Id_CompDetalleCalc FROM CompDetallesCalc ORDER BY 1");
    int impresiones = 0;
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        pasos().ImprimirComprobanteFacturador,
        [&](const TRComprobante &, bool, bool) { ++impresiones; });

    TImporte total;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(FrmFacturador);
        TFrmFacturador &frm = *FrmFacturador;
        EXPECT_TRUE(frm.Edicion().EsEdit);
        EXPECT_EQ(frm.Edicion().MyQCompDetTMP()->recordCount(), 2);
        frm.resize(1100, 640);
        frm.activateWindow();
        QApplication::setActiveWindow(&frm);
        MsjGuion guion;
        irARenglon(frm, 0);
        teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("1"));
        EXPECT_EQ(TImporte::DesdeTexto(textoRenglon("Cantidad", 1)), TImporte(1))
            << guion.textos().join(u'\n').toStdString();
        total = columnaCabecera("TotalFinal");
        guion.responderSi();
        QTest::keyClick(frm.DBGrdFact, Qt::Key_F9);
        QApplication::processEvents();
        EXPECT_EQ(guion.textos().value(0),
            QStringLiteral("Desea guardar los cambios efectuados en el ")
                + GetNombreYNroComprobante(id) + QStringLiteral(" ?"));
    });
    EXPECT_EQ(EditarPresupuestoPedido(id, false), QMessageBox::Ok);
    EXPECT_EQ(FrmFacturador, nullptr);

    EXPECT_EQ(entero("SELECT Id_Comprobante FROM Facturas"), id);
    EXPECT_EQ(valor("SELECT NroComprobante FROM Facturas").toString(), numero);
    EXPECT_EQ(importe("SELECT Total FROM Facturas"), total);
    EXPECT_EQ(
        columna("SELECT CONCAT(Id_Articulo, ':', CAST(Cantidad AS DECIMAL(20,2)), ':', Estado) "
                "FROM Ventas ORDER BY Id_Venta"),
        QStringList({ "1:2.00:22", "2:3.00:22", "1:1.00:8", "2:3.00:8" }));
    EXPECT_EQ(columna("SELECT CONCAT(C.Id_CompDetalleCalc, ':', CAST(C.Cantidad AS DECIMAL(20,2))) "
                      "FROM CompDetallesCalc C JOIN Ventas V ON V.Id_Venta = C.Id_CompDetalle "
                      "AND V.Estado <> 22 ORDER BY 1"),
        QStringList({ calc.value(0) + ":1.00", calc.value(1) + ":3.00" }));
    EXPECT_EQ(impresiones, 1);
}

// A line removed in one edit stays out of the next (the copies leave deleted companion lines
// out), and nothing of it is pending for a later voucher.
TEST_F(EdicionTest, UnRenglonQuitadoNoVuelveEnLaEdicionSiguiente)
{
    TFrmFacturador &frm = pedidoEnEdicion();
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        pasos().ImprimirComprobanteFacturador, [](const TRComprobante &, bool, bool) {});
    {
        MsjGuion guion;
        irARenglon(frm, 1);
        EliminarItem(frm.Edicion());
        ASSERT_TRUE(GrabarEdicionComprobante(frm.Edicion()))
            << guion.textos().join(u'\n').toStdString();
    }
    cerrar();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CompDetallesCalc WHERE Pendiente > 0"), 1);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(FrmFacturador);
        EXPECT_EQ(columna("SELECT CodigoArticulo FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = "
                      + idTmp()),
            QStringList { "A1" });
        FrmFacturador->Cerrar(QMessageBox::Cancel);
    });
    EXPECT_EQ(EditarPresupuestoPedido(m_id, false), QMessageBox::Cancel);
}

// The edit-save is the screen's step once the invoicing registers.
TEST_F(EdicionTest, ElPasoDeLaPantallaEsLaGrabacionDeLaEdicion)
{
    TFrmFacturador &frm = pedidoEnEdicion();
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        pasos().ImprimirComprobanteFacturador, [](const TRComprobante &, bool, bool) {});
    MsjGuion guion;
    EXPECT_TRUE(GrabarEdicionComprobante(frm.Edicion()))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas WHERE Estado = 22"), 2);
}

} // namespace
} // namespace pruebas
