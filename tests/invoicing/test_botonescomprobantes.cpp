// The invoicing screen's buttons that bring stored vouchers into the draft, driven offscreen as a
// user does (the voucher list, the line picker), then saved; the rejected-cheque lines of a debit
// note and their slots; and the query-debug dump.

#include "invoicing/pantalla/botonescomprobantes.h"

#include "articles/pantalla/frmarticuloscodigo.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/complementoscomprobante.h"
#include "invoicing/copiacomprobante.h"
#include "invoicing/volcadosql.h"
#include "platform/db/query.h"
#include "tests/invoicing/entregas_prueba.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using namespace dialogos;

// Drives the voucher buttons of the draft screen through the dialogs they open. A test saves a
// base voucher, opens a new draft for the same company, registers the dialog answers, clicks the
// button and reads draft and stored lines back with SQL. Answers go in before the click, since the
// dialogs appear while it is being handled. The cheque tests replace the selection and rejection
// services with hooks, and the two dump tests at the end use no draft.
class BotonesComprobantesTest : public EntregasFacturadorTest
{
protected:
    // The id returned is the stored voucher's, used later in the Id_Comprobante queries; the tests
    // take 0 as a failed save.
    qint32 guardar() { return guardarBorrador(); }
    // The voucher list answered with its first row, then the line picker with those rows (all
    // when empty).
    static void elegir(const QString &tituloLista, std::vector<int> filas = {})
    {
        // Both answers capture by value, because they run after elegir has returned. The list must
        // hold exactly one row, so a test has to keep other vouchers out of it before calling
        // this.
        AlMostrarse<TFrmComprobantesMuestra>([tituloLista](TFrmComprobantesMuestra *f) {
            EXPECT_EQ(f->windowTitle(), tituloLista);
            EXPECT_EQ(f->FilasMostradas(), 1);
            QTest::keyClick(f, Qt::Key_F2);
        });
        AlMostrarse<TfrmComprobanteDetalle>([filas](TfrmComprobanteDetalle *f) {
            EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Detalle")));
            if (!filas.empty()) {
                // Select adds to what is already marked, so the picker's initial selection has to
                // go first. With no rows given it is left as it opened, which is how the whole
                // voucher gets taken.
                f->cxGridDetalle->clearSelection();
                for (int fila : filas)
                    f->cxGridDetalle->selectionModel()->select(
                        f->cxGridDetalle->model()->index(fila, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            QTest::keyClick(f, Qt::Key_F2);
        });
    }
    std::string lineasBase(qint32 id)
    {
        // Multiplying by 1e0 turns a DECIMAL into a double, so 5.0000 prints as 5. Each line reads
        // delivered|pending|state, and lines are parted by a space. CONCAT_WS skips a NULL, which
        // would show as a missing field.
        return columna(
            QStringLiteral("SELECT CONCAT_WS('|', Entregado * 1e0, Pendiente * 1e0, Estado) "
                           "FROM CompDetallesCalc WHERE Id_Comp = %1 ORDER BY NroRenglon")
                .arg(id))
            .join(u' ')
            .toStdString();
    }
    qint64 estado(qint32 id)
    {
        // The header's state, which is stored apart from the line states that lineasBase reads.
        return entero(
            QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(id));
    }
    std::string lineasBorrador()
    {
        // Rows whose Id_Articulo is 0 or NULL are left out, so the expected texts list article
        // lines alone.
        return columna("SELECT CONCAT_WS('|', CodigoArticulo, Cantidad * 1e0) FROM "
                       "TMP_ComprobanteDetalle WHERE Id_TmpComp = "
            + idTmp() + " AND Id_Articulo <> 0 ORDER BY NroRenglon")
            .join(u' ')
            .toStdString();
    }
};

// A quote and an order of two lines each become invoices through their buttons, a work order a
// delivery note: the first voucher takes one line, a second one the rest, and the base ends done.
TEST_F(BotonesComprobantesTest, FacturasDesdePresupuestoPedidoYOrdenDeTrabajo)
{
    // pendiente is the state of a line, and of the header, while something remains to deliver;
    // hecho is the state once nothing does.
    struct Caso
    {
        TFacturador modo;
        TFacturador destino;
        const char *titulo;
        // A pointer to member, so one case can reach the same button on both screens opened in the
        // loop.
        QPushButton *TFrmFacturador::*boton;
        const char *referencia;
        int pendiente;
        int hecho;
    };
    for (const Caso &caso :
        { Caso { TFacturador::TFPresupuestoArticulos, TFacturador::TFFactArticulos,
              "Presupuestos Pendientes", &TFrmFacturador::cxBtnPresup, "NroPresup", 8, 7 },
            Caso { TFacturador::TFNPedidoArticulos, TFacturador::TFFactArticulos,
                "Pedidos Pendientes", &TFrmFacturador::cxBtnPedidos, "NroPedido", 8, 7 },
            Caso { TFacturador::TFOrdenTrabajo, TFacturador::TFRemitoArticulos,
                "Ordenes de Trabajo", &TFrmFacturador::cxBtnOrdenTrabajo, "NroOTrabajo", 5,
                42 } }) {
        SCOPED_TRACE(caso.titulo);
        exec("UPDATE Facturas SET Estado = 22"); // earlier cases' vouchers are not offered
        comprobante(caso.modo, "C40", { { "A1", "5" }, { "A2", "2" } });
        const qint32 idBase = guardar();
        ASSERT_NE(idBase, 0);
        // Puts the header in the case's pending state whatever state the save gave it; this update
        // does not touch the lines.
        exec(QStringLiteral("UPDATE Facturas SET Estado = %1 WHERE Id_Comprobante = %2")
                 .arg(caso.pendiente)
                 .arg(idBase));
        TRComprobante base;
        ASSERT_TRUE(CargarComprobante(idBase, base));

        TFrmFacturador &f1 = comprobante(caso.destino, "C40", {});
        QPushButton *boton = f1.*caso.boton;
        ASSERT_TRUE(boton->isVisible());
        // Rows count from 0, so 1 is the second line: A2 with 2 units.
        elegir(QString::fromLatin1(caso.titulo), { 1 });
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_EQ(lineasBorrador(), "A2|2");
        EXPECT_EQ(
            textoCabecera(caso.referencia), FormatearNroLegal(base.NroPtoVta, base.NroComprobante));
        ASSERT_NE(guardar(), 0);
        // For the quote this is "0|5|8 2|0|7": A1 is untouched and still pending, A2 is fully
        // delivered. One open line is enough to keep the header pending.
        EXPECT_EQ(lineasBase(idBase),
            QStringLiteral("0|5|%1 2|0|%2").arg(caso.pendiente).arg(caso.hecho).toStdString());
        EXPECT_EQ(estado(idBase), caso.pendiente);

        // The rest later: only the pending line is offered.
        TFrmFacturador &f2 = comprobante(caso.destino, "C40", {});
        // No rows are passed, so the picker's own selection stands, and the draft must end up with
        // A1 alone.
        elegir(QString::fromLatin1(caso.titulo));
        QTest::mouseClick(f2.*caso.boton, Qt::LeftButton);
        EXPECT_EQ(lineasBorrador(), "A1|5");
        ASSERT_NE(guardar(), 0);
        // The single arg fills both %1 marks, as both lines are now done: "5|0|7 2|0|7" for the
        // quote. The header follows with its last line.
        EXPECT_EQ(
            lineasBase(idBase), QStringLiteral("5|0|%1 2|0|%1").arg(caso.hecho).toStdString());
        EXPECT_EQ(estado(idBase), caso.hecho);
    }
}

// A delivery note is invoiced through its button, then that invoice, once annulled, is copied into
// a third draft.
TEST_F(BotonesComprobantesTest, RemitoYCopiarSimilar)
{
    comprobante(TFacturador::TFRemitoArticulos, "C40", { { "A1", "3" } });
    const qint32 idRemito = guardar();
    ASSERT_NE(idRemito, 0);
    TRComprobante remito;
    ASSERT_TRUE(CargarComprobante(idRemito, remito));

    TFrmFacturador &f = comprobante(TFacturador::TFFactArticulos, "C40", {});
    elegir(GetNombreComprobante(25) + QStringLiteral("s Pendientes"));
    QTest::mouseClick(f.cxBtnRemitos, Qt::LeftButton);
    EXPECT_EQ(lineasBorrador(), "A1|3");
    // The screen must name the note it took the lines from, with its number in legal format.
    EXPECT_EQ(f.cxLblProxRemito->text(),
        QStringLiteral("Según ") + GetNombreComprobante(25) + QStringLiteral(" : ")
            + FormatearNroLegal(remito.NroPtoVta, remito.NroComprobante));
    // Goods the note moved are not moved again by the invoice, and the other way round.
    EXPECT_EQ(valor("SELECT AfectaStock FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp()
                  + " AND Id_Articulo <> 0")
                  .toInt(),
        1
            - valor("SELECT AfectaStock FROM CompDetallesCalc WHERE Id_Comp = "
                + QString::number(idRemito))
                  .toInt());
    const qint32 idFactura = guardar();
    ASSERT_NE(idFactura, 0);

    // "Copiar Similar" offers the company's sales vouchers in any state (an annulled one too);
    // the delivery note is none.
    exec("UPDATE Facturas SET Estado = 3 WHERE Id_Comprobante = " + QString::number(idFactura));
    TFrmFacturador &s = comprobante(TFacturador::TFFactArticulos, "C40", {});
    AlMostrarse<TFrmComprobantesMuestra>([&](TFrmComprobantesMuestra *m) {
        // One row although two vouchers are stored: the invoice is listed despite its state, and
        // the note is not.
        EXPECT_EQ(m->FilasMostradas(), 1);
        m->MyQMuestraComprobantes->locate(QStringLiteral("Id_Comprobante"), idFactura);
        QTest::keyClick(m, Qt::Key_F2);
    });
    // No answer is registered for the line picker here; the copy brings the lines without it.
    QTest::mouseClick(s.cxBtnCopiarCmp, Qt::LeftButton);
    EXPECT_EQ(lineasBorrador(), "A1|3");
    // The flag must be down again once the copy ends.
    EXPECT_FALSE(s.Edicion().ProcesandoComprobanteBase);
}

// Adds a debit note draft for rejected cheques and a reader of its line texts.
class ChequesRechazadosTest : public BotonesComprobantesTest
{
protected:
    TFrmFacturador &nota()
    {
        TFrmFacturador &f = comprobante(TFacturador::TFNDebChequesRech, "C40", {});
        EXPECT_TRUE(f.cxBtnChequesRech->isVisible());
        return f;
    }
    std::string descripciones()
    {
        // Joined with a slash because the descriptions contain spaces themselves.
        return columna("SELECT Descripcion FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = "
            + idTmp() + " AND Id_Articulo <> 0 ORDER BY NroRenglon")
            .join(u'/')
            .toStdString();
    }
};

// AChequesRech holds the cheque id of each slot, with 0 for a free one, and AChequesRechRenglon
// holds at the same index the id of its draft line. The test follows the slots as they fill, free
// up and run out.
TEST_F(ChequesRechazadosTest, UnRenglonPorChequeYSusLugares)
{
    QList<QList<qint64>> excluidosPedidos;
    qint64 proximo = 11;
    // Stands in for the cheque picker while in scope: it hands out ids 11, 12, 13 with otherwise
    // equal data and records the ids it was told to exclude.
    platform::ScopedHook cheques(ServiciosSeleccionCheques().SeleccionarChequeEmpresa,
        [&](qint32 idEmpresa, bool recibidos, const QList<qint64> &excluidos) {
            EXPECT_EQ(idEmpresa, 40);
            EXPECT_TRUE(recibidos);
            excluidosPedidos << excluidos;
            TChequeElegido c;
            c.IdCheque = proximo++;
            // Twelve digits on purpose: the line text keeps the first ten, 0001234567.
            c.NroCheque = QStringLiteral("000123456789");
            c.CodigoBanco = QStringLiteral("007");
            c.FechaDeposito = CodificarFecha(2026, 3, 15);
            c.Importe = imp("150.25");
            return std::optional<TChequeElegido>(c);
        });
    TFrmFacturador &f = nota();
    // The cheque article is asked once.
    AlMostrarse<TFrmArticulosCodigo>([](TFrmArticulosCodigo *d) {
        EXPECT_EQ(
            d->windowTitle(), QStringLiteral("Ingrese el código de artículo asignado a cheque"));
        Completar(d->EdtCodigo, QStringLiteral("A1"));
        QTest::keyClick(d->EdtCodigo, Qt::Key_Return);
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.cxBtnChequesRech, Qt::LeftButton);
    // The second click gets no article answer, so it depends on the IdArtCheque the first one
    // stored.
    QTest::mouseClick(f.cxBtnChequesRech, Qt::LeftButton);
    EXPECT_EQ(f.Edicion().IdArtCheque, 1);
    EXPECT_EQ(descripciones(),
        "N.Chq: 0001234567 Bco.: 007 F.D: 15-03-2026/"
        "N.Chq: 0001234567 Bco.: 007 F.D: 15-03-2026");
    ASSERT_EQ(excluidosPedidos.size(), 2);
    // Cheque 11 already has a slot, so it must not be offered again.
    EXPECT_EQ(excluidosPedidos[1], QList<qint64>({ 11 }));
    EXPECT_EQ(importe("SELECT SUM(ImportePantalla) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = "
                  + idTmp()),
        imp("300.50"));

    // Deleting the first cheque's line frees its slot: the next cheque takes it, and the first
    // is offered again.
    ASSERT_TRUE(f.Edicion().MyQCompDetTMP()->locate(
        QStringLiteral("Id_TmpCompDet"), f.Edicion().AChequesRechRenglon[0]));
    {
        // Deleting asks for confirmation. The script's scope ends before the next click, so its
        // answer serves the deletion alone.
        MsjGuion guion;
        guion.responderSi();
        EliminarItem(f.Edicion());
    }
    QTest::mouseClick(f.cxBtnChequesRech, Qt::LeftButton);
    EXPECT_EQ(excluidosPedidos.last(), QList<qint64>({ 12 }));
    // The slots went from 11, 12, 0 to 0, 12, 0 and then to 13, 12, 0: the first free slot is
    // reused and the others do not shift.
    EXPECT_EQ(f.Edicion().AChequesRech[0], 13);
    EXPECT_EQ(f.Edicion().AChequesRech[1], 12);
    EXPECT_EQ(f.Edicion().AChequesRech[2], 0);

    // Full slots refuse one more with a message, asking nothing.
    for (size_t i = 0; i < f.Edicion().AChequesRech.size(); ++i)
        if (f.Edicion().AChequesRech[i] == 0)
            f.Edicion().AChequesRech[i] = qint64(100 + i);
    const int antes = excluidosPedidos.size();
    MsjGuion guion;
    QTest::mouseClick(f.cxBtnChequesRech, Qt::LeftButton);
    EXPECT_EQ(
        guion.textos(), QStringList({ "El comprobante ya tiene 33 cheques: no admite más." }));
    // An unchanged count shows the refusal came before the cheque picker was called.
    EXPECT_EQ(excluidosPedidos.size(), antes);
}

// The save charges back only the cheques still on the note.
TEST_F(ChequesRechazadosTest, LaGrabacionSoloCobraLosChequesQueQuedan)
{
    QList<qint64> rechazados;
    // Records each cheque the save charges back and returns a result, so the save can go on
    // without the real store.
    platform::ScopedHook almacen(ServiciosAlmacenCheques().RechazarCheque,
        [&](const TRRechazoCheque &r) -> std::optional<TRChequeRechazado> {
            rechazados << r.IdCheque;
            return TRChequeRechazado { 'P', imp("150.25"), imp("1") };
        });
    TFrmFacturador &f = nota();
    // Setting the article beforehand keeps its dialog from opening on the first click.
    f.Edicion().IdArtCheque = 1;
    qint64 proximo = 21;
    platform::ScopedHook cheques(ServiciosSeleccionCheques().SeleccionarChequeEmpresa,
        [&](qint32, bool, const QList<qint64> &) {
            TChequeElegido c;
            c.IdCheque = proximo++;
            c.NroCheque = QStringLiteral("9");
            c.Importe = imp("150.25");
            return std::optional<TChequeElegido>(c);
        });
    QTest::mouseClick(f.cxBtnChequesRech, Qt::LeftButton);
    QTest::mouseClick(f.cxBtnChequesRech, Qt::LeftButton);
    // Removed with plain SQL rather than EliminarItem, so nothing here frees the slot of cheque
    // 22. The save has to look at the lines that remain, not at the slots alone.
    exec("DELETE FROM TMP_ComprobanteDetalle WHERE Id_TmpCompDet = "
        + QString::number(f.Edicion().AChequesRechRenglon[1]));
    // The open query still holds the deleted row, so it is read again before the totals are taken.
    f.Edicion().MyQCompDetTMP()->refresh();
    CalcularTotalesComprobante(FrmFacturador->Edicion());
    ASSERT_NE(guardar(), 0);
    // Cheque 21 kept its line and is charged back; 22 lost its line and is not.
    EXPECT_EQ(rechazados, QList<qint64>({ 21 }));
}

// A time of 0 still gives one digit per part, hence 000. Separators and the leading dots are
// dropped from the names: "../x" becomes x and "a/b\c" becomes abc.
TEST(VolcadoSQL, NombreYCarpetaDelArchivo)
{
    // 9:05:03 writes its time without leading zeros.
    EXPECT_EQ(NombreArchivoSQLDebug(QStringLiteral("FrmFacturador"), QStringLiteral("MySptTMP"),
                  CodificarHora(9, 5, 3, 0)),
        QStringLiteral("FrmFacturador_MySptTMP_953.Sql"));
    // Names never leave the folder.
    EXPECT_EQ(NombreArchivoSQLDebug(QStringLiteral("../x"), QStringLiteral("a/b\\c"), 0),
        QStringLiteral("x_abc_000.Sql"));
}

// The dump goes to the log's folder (never the current one), holds the text line by line, and
// with the setting off nothing is written.
TEST(VolcadoSQL, ElArchivoVaALaCarpetaDelLog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The program path is shared by the whole process, so the old value is kept and put back at
    // the end.
    const QString rutaAnterior = RutaPrograma();
    // Points inside the temporary folder, so the settings file and the dump both end up there. It
    // is set before InicializarIni.
    FijarRutaPrograma(dir.filePath(QStringLiteral("Corvanta")));
    InicializarIni();
    // Rewrites the whole settings file. The QFile closes when the lambda returns, so the text is
    // on disk before the next read.
    const auto ini = [&](const QByteArray &lineas) {
        QFile f(dir.filePath(QStringLiteral("corvanta.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Corvanta]\r\n" + lineas);
    };
    QObject dueno;
    dueno.setObjectName(QStringLiteral("FrmPrueba"));
    // Declared after its owner, so it is destroyed first and the owner never deletes an object on
    // the stack. It has no connection, as the dump needs just its text and the two object names.
    platform::Query q(nullptr, &dueno);
    q.setObjectName(QStringLiteral("MyQPrueba"));
    q.setSql({ QStringLiteral("SELECT Id"), QStringLiteral("FROM Facturas") });

    ini("QUERYDEBUG=NO\r\n");
    EXPECT_EQ(GuardarSQLDebug(q), QString());
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("*.Sql") }).isEmpty());

    // InicializarIni is not called again, so the changed setting must be picked up from the file
    // on the next dump.
    ini("QUERYDEBUG=SI\r\n");
    const QString archivo = GuardarSQLDebug(q);
    EXPECT_EQ(QFileInfo(archivo).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    // The rest of the name depends on the time of the dump, so just the fixed start is compared.
    EXPECT_TRUE(QFileInfo(archivo).fileName().startsWith(QStringLiteral("FrmPrueba_MyQPrueba_")));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every line ends in CRLF, the last one included.
    EXPECT_EQ(f.readAll(), QByteArray("SELECT Id\r\nFROM Facturas\r\n"));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QFileInfo(archivo).fileName())));

    FinalizarIni();
    FijarRutaPrograma(rutaAnterior);
}

} // namespace
} // namespace pruebas
