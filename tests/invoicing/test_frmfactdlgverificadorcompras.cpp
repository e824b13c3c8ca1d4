// The purchase totals verifier on the invoicing screen, driven offscreen as a user does: the
// fields it writes, the code of the supplier's earlier voucher, the scan, the code check and its
// form, the gross-income split, the totals check with F2 as the button, and a purchase of several
// rates, internal taxes, perceptions, provinces and another concept stored with its picture.

#include "invoicing/pantalla/frmfactdlgverificadorcompras.h"

#include "invoicing/calculoborrador.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/frmingresosbrutosprovincias.h"
#include "platform/scanner.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/escanerprueba.h"
#include "vouchers/liva/servicioscomprobanteliva.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/serviciosformulariosafip.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using TDlg = TFrmFactDlgVerificadorCompras;

// A scanner that "scans" a small picture file, or no scanner at all, while it lives.
class EscanerPrueba
{
public:
    // Member order matters here: the temporary folder must exist before the scanner is given a
    // path inside it, and the picture is saved in the body, before any scan can ask for it. The
    // scanner in place until now is kept so that the destructor can put it back.
    EscanerPrueba()
        : m_escaner(m_dir.filePath(QStringLiteral("comprobante.png")))
        , m_anterior(platform::imageScanner())
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        EXPECT_TRUE(img.save(m_dir.filePath(QStringLiteral("comprobante.png"))));
    }
    // Runs before the members are destroyed, so the platform is no longer pointing at this
    // object's scanner when that scanner and its folder go away.
    ~EscanerPrueba() { platform::setImageScanner(m_anterior); }
    void instalar(bool hay) { platform::setImageScanner(hay ? &m_escaner : nullptr); }

private:
    QTemporaryDir m_dir;
    platform::FileImageScanner m_escaner;
    platform::ImageScanner *m_anterior;
    testsupport::TRespondeEscaner m_respuestas;
};

// Answers the number and dates prompts of a purchase with fixed values, so that the tests reach
// the verifier without those dialogs. The helpers below type into its fields and read back the
// rows it leaves.
class VerificadorDialogoTest : public GrabacionFacturadorTest
{
protected:
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be looked for here before anything is built on top of it.
        if (HasFatalFailure())
            return;
        m_nro.emplace(ServiciosFacturador().PedirNroCompLegal,
            [](const QString &, QString &pv, QString &nro) {
                // The tests insert the supplier's earlier voucher with this same point of sale,
                // 0007. That match lets the dialog find its code.
                pv = QStringLiteral("0007");
                nro = QStringLiteral("123");
                return true;
            });
        m_fechas.emplace(
            ServiciosFacturador().PedirFechasCompra, [](TDateTime &f, TDateTime &l, TDateTime &v) {
                f = l = v = QDateAFecha(QDate::currentDate());
                return TModalResult(QMessageBox::Ok);
            });
    }
    void TearDown() override
    {
        // The hooks are released in reverse order and before the base fixture tears down, so none
        // of them outlives the test that set it.
        m_fechas.reset();
        m_nro.reset();
        GrabacionFacturadorTest::TearDown();
    }
    TFrmFacturador &compra()
    {
        return comprobante(
            TFacturador::TFFCompraArticulos, "P43", { { "A1", "2" }, { "A2", "3" } });
    }

    // Types into a field and leaves it with Tab, as the user does.
    static void teclear(QLineEdit *e, const char *texto)
    {
        dialogos::Completar(e, QString::fromUtf8(texto));
        // Handles whatever leaving the field has queued, so that a check on the next line sees the
        // recalculated values.
        QApplication::processEvents();
    }
    static TEditImporte *campo(TDlg *d, const char *columna)
    {
        return d->Campo(QString::fromLatin1(columna));
    }
    // Gives one text per row, as in "2|21|concept|7". CONCAT_WS skips NULL, so a row without a
    // province has three parts, while a stored province of 0 gives four: "1|name|10" in the
    // draft's table and "1|0|name|10" in the voucher's. The cast to DOUBLE drops trailing zeros,
    // and ordering by concept settles rows of the same tax and province.
    QStringList otrosTributos(const QString &tabla, const QString &clave, const QString &id)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Tributo, Id_Provincia, Concepto, "
                                      "CAST(Importe AS DOUBLE)) FROM %1 WHERE %2 = %3 "
                                      "ORDER BY Id_Tributo, Id_Provincia, Concepto")
                           .arg(tabla, clave, id));
    }

private:
    std::optional<platform::ScopedHook<bool(const QString &, QString &, QString &)>> m_nro;
    std::optional<platform::ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)>>
        m_fechas;
};

// Follows one purchase from the typed figures to the stored rows. The dialog's steps are queued
// first and run later, inside ConfirmarDatosComprobante; the header is checked after that call,
// and the stored voucher after the save.
TEST_F(VerificadorDialogoTest,
    UnaCompraDeVariasTasasPercepcionesYProvinciasSeVerificaYGuardaConSuImagen)
{
    TFrmFacturador &frm = compra();
    // The supplier's earlier voucher of this type and point of sale, with its code.
    exec(QStringLiteral(
        "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_Emisor, "
        "TipoComprobante, NroPtoVta, NroComprobante, Fecha, CAIE, CAIEVto, Estado) VALUES "
        "(900, 5, 1, 43, %1, '0007', '00000099', '2026-01-02', '61234567890123', "
        "'2026-01-12', 20)")
             .arg(textoCabecera("Tipo")));

    EscanerPrueba escaner;
    escaner.instalar(true);

    QStringList constatados, impresos;
    // Stands for the code check, accepting it and noting what it was asked: point of sale, number,
    // tax number, code and total.
    platform::ScopedHook<bool(const TRComprobante &)> constatar(
        ServiciosComprobanteLIva().ConstatarComprobanteFE, [&](const TRComprobante &c) {
            constatados << QStringLiteral("%1|%2|%3|%4|%5")
                               .arg(c.NroPtoVta, c.NroComprobante, c.NroCUIT, c.CAIE)
                               .arg(c.Total.toString());
            return true;
        });
    // Answering true lets the check go on to the printing hook below, which notes the form's code,
    // the voucher's code and the supplier's name.
    platform::ScopedHook<bool(int)> abrirForm(
        ServiciosFormulariosAFIP().AbrirFormularioAFIP, [](int) { return true; });
    platform::ScopedHook<void(int, const QString &, const TRenglonesForm799 &, TDateTime,
        const TRComprobante &, QString &)>
        imprimir(ServiciosFormulariosAFIP().ImprimirFormularioAFIP,
            [&](int codigo, const QString &, const TRenglonesForm799 &, TDateTime,
                const TRComprobante &c, QString &) {
                impresos << QStringLiteral("%1|%2|%3").arg(codigo).arg(c.CAIE, c.NombreEmpresa);
            });

    QString totalMostrado;
    // Only registers the steps: they run when the verifier appears, while the confirmation call
    // further down is waiting on it. The captured locals must therefore outlive that call.
    dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
        // The draft had no code, so this one comes from the earlier voucher inserted above, which
        // matches in supplier, type and point of sale.
        EXPECT_EQ(d->DBEditCAIE->text(), QStringLiteral("61234567890123"));
        EXPECT_TRUE(d->cxChkBxCalcAuto->isChecked());
        EXPECT_EQ(d->Pestanas->count(), 4); // no import tab for a plain purchase
        teclear(campo(d, "TotalSinIVAIncluidoFinal"), "1500");
        d->Pestanas->setCurrentIndex(1);
        // As on the paper: each rate's taxed amount and VAT.
        teclear(campo(d, "BaseImpIVA4"), "500");
        // Fields take a decimal comma, whereas imp() takes a point. 500 at 10.5% is 52.50, and 900
        // at 21% is 189.
        teclear(campo(d, "ImporteIVA4"), "52,5");
        teclear(campo(d, "BaseImpIVA5"), "900");
        teclear(campo(d, "ImporteIVA5"), "189");
        // Recomputed from the taxed amount when another one is left.
        teclear(campo(d, "BaseImpIVA4"), "600");
        // 600 at 10.5% is 63, so the VAT typed before gives way when its taxed amount changes.
        // Typing 500 again brings back 52.50, and the two rates add up to 52.50 + 189 = 241.50.
        EXPECT_EQ(campo(d, "ImporteIVA4")->Valor(), imp("63"));
        teclear(campo(d, "BaseImpIVA4"), "500");
        EXPECT_EQ(campo(d, "ImporteIVA4")->Valor(), imp("52.5"));
        EXPECT_EQ(campo(d, "ImporteIVAFinal")->Valor(), imp("241.5"));
        d->Pestanas->setCurrentIndex(0);
        // The two taxed amounts together, 500 + 900. No non-taxed concept has been entered yet, so
        // the non-taxed net must still be zero.
        teclear(campo(d, "NetoGravadoFinal"), "1400");
        EXPECT_EQ(campo(d, "NetoNoGravadoFinal")->Valor(), TImporte());
        d->Pestanas->setCurrentIndex(2);
        // The percentage and the amount agree: 3% of the 1400 taxed net is 42.
        teclear(d->JvCalcEditPorcPercIVA, "3");
        teclear(d->JvCalcEditPercIVA, "42");
        teclear(d->JvCalcEditPercGanancias, "14");
        teclear(d->txtOtraPerc[0], "Tasa Municipal");
        teclear(d->JvCalcEditPercOtraPerc[0], "5");
        // Has to be registered before the click on BtnPercRet, because the split opens and is
        // answered within that click.
        dialogos::AlMostrarse<TFrmIngresosBrutosRetPorProvincias>(
            [](TFrmIngresosBrutosRetPorProvincias *ib) {
                EXPECT_EQ(
                    ib->StatusBar->currentMessage(), QStringLiteral("Base Imponible : 1.400,00"));
                // One province is given by percentage and the other by amount: 1% of 1400 is 14
                // for province 2, plus 7 for province 21, which makes the 21 checked after
                // returning.
                teclear(ib->Porcentaje(2), "1");
                teclear(ib->Importe(21), "7");
                ib->BtnAceptar->click();
            });
        d->BtnPercRet->click();
        d->activateWindow(); // back from the split, as the user finds it
        QApplication::setActiveWindow(d);
        EXPECT_EQ(d->JvCalcEditPercTtlIB->Valor(), imp("21"));
        d->Pestanas->setCurrentIndex(3);
        teclear(d->JvCalcEditImpInt, "10");
        // The text goes in before its amount, since an amount without a concept is refused.
        teclear(d->txtOtrosCptsNG[0], "Flete");
        teclear(d->JvCalcEditOtrosCptsNG[0], "20");
        d->JvXPBtnChqScanPagos->click();
        // Pressed once all the amounts are in, because the voucher handed to the check carries the
        // total, expected below as 1753.5.
        d->cxBnChkCAE->click();
        // Read before F2, which accepts the dialog and closes it. The key is sent to an ordinary
        // field, not to the button.
        totalMostrado = campo(d, "TotalFinal")->text();
        QTest::keyClick(d->JvCalcEditOtrosCptsNG[1], Qt::Key_F2);
    });
    MsjGuion guion;
    // Says Yes to the final question alone. Any other question gets No, so an unexpected one is
    // not waved through.
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        return p.texto == QStringLiteral("Realiza la operación?.") ? QMessageBox::Yes
                                                                   : QMessageBox::No;
    });
    ASSERT_TRUE(ConfirmarDatosComprobante(frm.Edicion()))
        << guion.textos().join(u'\n').toStdString();
    // No totals differed: the only box is the question.
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("Realiza la operación?.")));
    EXPECT_FALSE(guion.textos().join(u'\n').contains(QStringLiteral("No Coincide")));
    // 1400 + 20 + 241.50 + (42 + 14 + 5 + 21 + 10)
    EXPECT_EQ(totalMostrado, QStringLiteral("1.753,50"));
    EXPECT_EQ(columnaCabecera("TotalFinal"), imp("1753.5"));
    // The "Flete" concept enters the non-taxed net; the 10 of internal taxes does not, and counts
    // only in the total.
    EXPECT_EQ(columnaCabecera("NetoNoGravadoFinal"), imp("20"));
    EXPECT_EQ(constatados, QStringList { "0007|123|20-11111111-2|61234567890123|1753.5" });
    // The form names the supplier.
    const QString proveedor = textoCabecera("EmpresaNombre");
    EXPECT_FALSE(proveedor.isEmpty());
    EXPECT_EQ(impresos, QStringList { "781|61234567890123|" + proveedor });

    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    // The save leaves the new voucher's id here, so it is read after saving.
    const QString id = QString::number(frm.Edicion().IdUltCompGenerado);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesIMG WHERE Id_Comprobante = " + id), 1);
    // The scanner delivers a PNG, so these first two bytes also show that the picture is converted
    // before it is stored.
    EXPECT_EQ(
        valor("SELECT HEX(LEFT(FileBin, 2)) FROM ComprobantesIMG WHERE Id_Comprobante = " + id)
            .toString(),
        QStringLiteral("FFD8")); // a JPEG
    EXPECT_EQ(valor("SELECT CAIE FROM Facturas WHERE Id_Comprobante = " + id).toString(),
        QStringLiteral("61234567890123"));
    EXPECT_EQ(importe("SELECT Total FROM Facturas WHERE Id_Comprobante = " + id), imp("1753.5"));
    // The filter leaves out rates without VAT. Ids 4 and 5 are the 10.5% and 21% typed above.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_TasaIVA, CAST(BaseImp AS DOUBLE), CAST(ImporteIVA "
                      "AS DOUBLE)) "
                      "FROM ComprobantesTasasIva WHERE Id_Comprobante = "
                  + id + " AND ImporteIVA <> 0 ORDER BY 1"),
        QStringList({ "4|500|52.5", "5|900|189" }));
    const QString ib = GetNombreTipoTributo(2) + QLatin1Char(' ');
    // The gross-income total is stored as one row for each province, 14 and 7, with the province
    // in its concept. The non-taxed concept and the other perception share tax 7 and differ by
    // text. The seven rows add up to 112: the 20 of the non-taxed net plus the 92 of taxes and
    // perceptions.
    EXPECT_EQ(otrosTributos(QStringLiteral("ComprobantesFacturasOtrosTributos"),
                  QStringLiteral("Id_Comprobante"), id),
        QStringList({ "1|0|" + GetNombreTipoTributo(1) + "|10",
            "2|2|" + ib + GetNombreProvincia(2) + "|14",
            "2|21|" + ib + GetNombreProvincia(21) + "|7", "3|0|" + GetNombreTipoTributo(3) + "|42",
            "4|0|" + GetNombreTipoTributo(4) + "|14", "7|0|Flete|20", "7|0|Tasa Municipal|5" }));
}

// Runs the same check from the button and from F2, with matching and differing totals, and with
// the final question answered Yes or No.
TEST_F(VerificadorDialogoTest, AceptarYF2ControlanTotalesPeriodoYPreguntan)
{
    TFrmFacturador &frm = compra();
    // A draft that already has a code keeps it.
    cabecera([](platform::Query &q) {
        // The voucher inserted next would offer its own code, so seeing 111 in the dialog shows
        // that a code already in the draft is not replaced.
        q.fieldByName(QStringLiteral("CAIE")).setAsString(QStringLiteral("111"));
    });
    exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_Emisor, "
                        "TipoComprobante, NroPtoVta, Fecha, CAIE, Estado) VALUES "
                        "(900, 5, 1, 43, %1, '0007', '2026-01-02', '61234567890123', 20)")
             .arg(textoCabecera("Tipo")));
    // "cuadra" tells whether the total is left matching its detail, and "respuesta" is given to
    // every question of the case, not just the last one.
    struct Caso
    {
        const char *nombre;
        bool f2;
        bool cuadra;
        QMessageBox::StandardButton respuesta;
    } casos[] = {
        { "botón, totales bien, sí", false, true, QMessageBox::Yes },
        { "F2, totales bien, sí", true, true, QMessageBox::Yes },
        { "botón, totales mal, sí", false, false, QMessageBox::Yes },
        { "F2, totales mal, sí", true, false, QMessageBox::Yes },
        { "F2, totales bien, no", true, true, QMessageBox::No },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        MsjGuion guion;
        guion.alPreguntar([&](const MsjPedido &) -> std::optional<QMessageBox::StandardButton> {
            return c.respuesta;
        });
        bool seguiaAbierto = false;
        dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
            EXPECT_EQ(d->DBEditCAIE->text(), QStringLiteral("111"));
            // Without automatic calculation a typed total stays as typed.
            d->cxChkBxCalcAuto->setChecked(c.cuadra);
            // With the calculation off, 12345 stays and differs from the detail. With it on,
            // leaving the next field recalculates the total and overwrites it.
            teclear(campo(d, "TotalFinal"), "12345");
            if (c.cuadra)
                teclear(campo(d, "TotalSinIVAIncluidoFinal"), "0"); // recalculates the total
            if (c.f2)
                QTest::keyClick(campo(d, "TotalSinIVAIncluidoFinal"), Qt::Key_F2);
            else
                d->cxBtnAceptar->click();
            // Yes closes the dialog and No leaves it open. When still open it must be cancelled
            // here, or the call waiting on it would not return.
            seguiaAbierto = d->isVisible();
            if (seguiaAbierto)
                d->cxBtnCancel->click();
        });
        const bool ok = VerificarTotalesCompra(frm);
        EXPECT_EQ(ok, c.respuesta == QMessageBox::Yes);
        EXPECT_EQ(seguiaAbierto, c.respuesta != QMessageBox::Yes);
        const QStringList textos = guion.textos();
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_EQ(textos.last(), QStringLiteral("Realiza la operación?."));
        // Matching totals bring up the question alone; differing ones put the warning ahead of it.
        EXPECT_EQ(textos.size(), c.cuadra ? 1 : 2);
        if (!c.cuadra) {
            // Only the start is compared, because the amount of the difference follows it.
            EXPECT_TRUE(textos.first().startsWith(
                QStringLiteral("No Coincide el Importe Total, con su detalle.\r        Dif: ")))
                << textos.first().toStdString();
        }
        // Drops the header's pending edits, so the next case does not start from this one's typed
        // totals.
        frm.Edicion().MyQCompTMP()->cancel();
    }
}

// The taxes and concepts are written as each field is left, not on accepting, so cancelling the
// dialog does not take them back.
TEST_F(VerificadorDialogoTest, UnConceptoSinTextoNoGuardaImporteYCancelarDejaLasFilas)
{
    TFrmFacturador &frm = compra();
    MsjGuion guion;
    dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
        d->Pestanas->setCurrentIndex(3);
        teclear(d->JvCalcEditOtrosCptsNG[1], "20");
        // The refused 20 goes back to zero, and no row for it appears in the table read below.
        EXPECT_TRUE(d->JvCalcEditOtrosCptsNG[1]->Valor().EsCero());
        teclear(d->JvCalcEditImpInt, "10");
        QTest::keyClick(d->JvCalcEditImpInt, Qt::Key_Escape);
    });
    EXPECT_FALSE(VerificarTotalesCompra(frm));
    EXPECT_EQ(guion.textos(), QStringList { "Escriba el concepto antes de su importe." });
    EXPECT_EQ(otrosTributos(
                  QStringLiteral("TMP_CompOtrosTributos"), QStringLiteral("Id_TmpComp"), idTmp()),
        QStringList { "1|" + GetNombreTipoTributo(1) + "|10" });

    // Opened again, the stored row shows in its field and leaving it keeps it.
    dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
        EXPECT_EQ(d->JvCalcEditImpInt->Valor(), imp("10"));
        d->Pestanas->setCurrentIndex(3);
        // Enters the field and leaves it without typing, which must neither delete the stored row
        // nor add a second one.
        d->JvCalcEditImpInt->setFocus(Qt::TabFocusReason);
        d->txtOtrosCptsNG[0]->setFocus(Qt::TabFocusReason);
        d->cxBtnCancel->click();
    });
    EXPECT_FALSE(VerificarTotalesCompra(frm));
    EXPECT_EQ(otrosTributos(
                  QStringLiteral("TMP_CompOtrosTributos"), QStringLiteral("Id_TmpComp"), idTmp()),
        QStringList { "1|" + GetNombreTipoTributo(1) + "|10" });
}

TEST_F(VerificadorDialogoTest, LosBotonesConstatanEscaneanCambianFechasYPuntoDeVenta)
{
    TFrmFacturador &frm = compra();
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
         "Id_PtoVtaClase) "
         "VALUES (2, 5, '0002', 'Depósito', 1)");
    int constataciones = 0, formularios = 0;
    // Stays false throughout the test, so the check refuses the code and the form must not be
    // opened.
    bool respuesta = false;
    platform::ScopedHook<bool(const TRComprobante &)> constatar(
        ServiciosComprobanteLIva().ConstatarComprobanteFE, [&](const TRComprobante &) {
            ++constataciones;
            return respuesta;
        });
    platform::ScopedHook<bool(int)> abrirForm(
        ServiciosFormulariosAFIP().AbrirFormularioAFIP, [&](int) {
            ++formularios;
            return true;
        });
    const TDateTime nueva = QDateAFecha(QDate(2026, 3, 4));
    // Takes over from the fixture's hook, whose dates are today's, so that the change made by the
    // button can be told apart.
    platform::ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)> fechas(
        ServiciosFacturador().PedirFechasCompra, [&](TDateTime &f, TDateTime &l, TDateTime &v) {
            f = l = v = nueva;
            return TModalResult(QMessageBox::Ok);
        });
    EscanerPrueba escaner;
    escaner.instalar(false);

    MsjGuion guion;
    dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
        // Without a code nothing is asked of the agency.
        d->cxBnChkCAE->click();
        EXPECT_EQ(constataciones, 0);
        // A refused code prints nothing.
        teclear(d->DBEditCAIE, "71234567890123");
        d->cxBnChkCAE->click();
        // The earlier click, without a code, did not reach the check. This one does, but its
        // refusal stops before the form.
        EXPECT_EQ(constataciones, 1);
        EXPECT_EQ(formularios, 0);
        // No scanner: told, nothing stored; with one, every scan is a picture.
        d->JvXPBtnChqScanPagos->click();
        escaner.instalar(true);
        d->JvXPBtnChqScanPagos->click();
        d->JvXPBtnChqScanPagos->click();
        d->BtnFechas->click();
        EXPECT_EQ(d->EditFecha->text(), FechaATexto(false, nueva));
        // Looked up by the id of the point of sale inserted at the start of the test, not by its
        // position in the list.
        const int i = d->cxDBLkpCboBxPtoVtaDef->findData(2);
        ASSERT_GE(i, 0);
        d->cxDBLkpCboBxPtoVtaDef->setCurrentIndex(i);
        // Qt does not emit activated when the index is set from code, only when the user picks an
        // item, so the pick is completed by hand.
        emit d->cxDBLkpCboBxPtoVtaDef->activated(i);
        d->cxBtnCancel->click();
    });
    EXPECT_FALSE(VerificarTotalesCompra(frm));
    // One message for the missing code and one for the missing scanner. The refused code adds none
    // to the script.
    EXPECT_EQ(guion.textos(),
        QStringList({ "Debe especificar un numero de CAE.",
            "No se encuentran dispositivos disponibles para escanear una imagen." }));
    // The scans' table is the screen connection's own.
    auto escaneos = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM CompsImgTmp"),
        QStringLiteral("WHERE FileBin IS NOT NULL AND IdCompTMP = ") + idTmp() });
    escaneos->open();
    // The three clicks on the scan button leave two rows: the first had no scanner, and each of
    // the others added a picture without replacing the one before.
    EXPECT_EQ(escaneos->fieldByName(QStringLiteral("Result")).asInteger(), 2);
    // The new dates and point of sale remain after the dialog is cancelled. The point of sale also
    // reaches the detail lines, none of which may keep a different one.
    EXPECT_EQ(textoCabecera("DATE(Fecha_y_Hora)"), QStringLiteral("2026-03-04"));
    EXPECT_EQ(textoCabecera("VENCE"), QStringLiteral("2026-03-04"));
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_PtoVta <> 2 AND Id_TmpComp = "
            + idTmp()),
        0);
    frm.Edicion().MyQCompTMP()->cancel();
}

// The non-taxed net kept in the header already includes the concepts of the earlier opening.
// Adding the rows again each time would count them twice, so the same draft is opened repeatedly
// and compared with its first result.
TEST_F(VerificadorDialogoTest, AbiertoOtraVezLosConceptosNoGravadosCuentanUnaSolaVez)
{
    TFrmFacturador &frm = compra();
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) -> std::optional<QMessageBox::StandardButton> {
        return QMessageBox::Yes;
    });
    // Taken before the first opening, this is what the lines contribute by themselves, and the
    // later expectations add the concept to it.
    const TImporte ngLineas = columnaCabecera("NetoNoGravadoFinal");
    // Each opening leaves the concept's amount again (it recalculates) and accepts; the caller
    // posts the header as the prompts do.
    const auto abrirYAceptar = [&](const char *importe) {
        dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
            d->Pestanas->setCurrentIndex(3);
            // Later openings show the stored row in its field.
            if (d->txtOtrosCptsNG[0]->text().isEmpty())
                teclear(d->txtOtrosCptsNG[0], "Flete");
            teclear(d->JvCalcEditOtrosCptsNG[0], importe);
            d->cxBtnAceptar->click();
        });
        const bool ok = VerificarTotalesCompra(frm);
        // Posting makes the accepted totals the starting point of the next opening, which is the
        // situation under test.
        frm.Edicion().MyQCompTMP()->post();
        return ok;
    };
    ASSERT_TRUE(abrirYAceptar("20"));
    const TImporte total = columnaCabecera("TotalFinal");
    EXPECT_EQ(columnaCabecera("NetoNoGravadoFinal"), ngLineas + imp("20"));
    for (int vez = 2; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(abrirYAceptar("20"));
        EXPECT_EQ(columnaCabecera("NetoNoGravadoFinal"), ngLineas + imp("20"));
        EXPECT_EQ(columnaCabecera("TotalFinal"), total);
    }
    // A changed concept replaces its amount rather than adding to the earlier one.
    ASSERT_TRUE(abrirYAceptar("25"));
    EXPECT_EQ(columnaCabecera("NetoNoGravadoFinal"), ngLineas + imp("25"));
    // Going from 20 to 25 raises the total by just the difference, 5, as the concept carries no
    // VAT.
    EXPECT_EQ(columnaCabecera("TotalFinal"), total + imp("5"));
    EXPECT_FALSE(
        guion.textos().join(u'\n').contains(QStringLiteral("No Coincide el Importe Total")))
        << guion.textos().join(u'\n').toStdString();

    // A net typed without the automatic calculation holds the concept: reopened, it stays.
    dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
        // With the calculation off, the typed 55 is taken as the whole net, concept included.
        // Reopening with the same 25 must leave 55, not 55 + 25 = 80.
        d->cxChkBxCalcAuto->setChecked(false);
        teclear(campo(d, "NetoNoGravadoFinal"), "55");
        d->cxBtnAceptar->click();
    });
    ASSERT_TRUE(VerificarTotalesCompra(frm));
    frm.Edicion().MyQCompTMP()->post();
    ASSERT_TRUE(abrirYAceptar("25"));
    EXPECT_EQ(columnaCabecera("NetoNoGravadoFinal"), imp("55"));

    // Once the lines give the header its totals again, the rows count on top of them.
    CalcularTotalesComprobante(FrmFacturador->Edicion());
    // The totals have been worked out again from the lines, so the header is reloaded before the
    // dialog reads it. The concept is then added afresh to the lines' net.
    frm.Edicion().MyQCompTMP()->refresh();
    ASSERT_TRUE(abrirYAceptar("25"));
    EXPECT_EQ(columnaCabecera("NetoNoGravadoFinal"), ngLineas + imp("25"));
}

// The split has one field for each province, so two rows of the same province must be shown as one
// sum and stored as one row.
TEST_F(VerificadorDialogoTest, DosFilasDeIngresosBrutosDeUnaProvinciaQuedanEnUnaConSuSuma)
{
    TFrmFacturador &frm = compra();
    // Over a base of 1000 the rows are 10 at 1% and 4 at 0.4%, so the merged figures are 14 and
    // 1.4%. The placeholder %2 appears twice and both places take the amount.
    for (const char *importe : { "10", "4" })
        exec(QStringLiteral(
            "INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_TipoAnticipoTributo, "
            "Id_Tributo, Id_AgentePercRet, Id_GrupoAFIP, Id_Provincia, Concepto, BaseImp, "
            "Importe, Porc) VALUES (%1, 1, 2, 0, 2, 2, 'IB', 1000, %2, %2 / 10)")
                 .arg(idTmp(), QLatin1String(importe)));
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) -> std::optional<QMessageBox::StandardButton> {
        return QMessageBox::Yes;
    });
    dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
        EXPECT_EQ(d->JvCalcEditPercTtlIB->Valor(), imp("14"));
        d->Pestanas->setCurrentIndex(2);
        dialogos::AlMostrarse<TFrmIngresosBrutosRetPorProvincias>(
            [](TFrmIngresosBrutosRetPorProvincias *ib) {
                EXPECT_EQ(ib->Importe(2)->Valor(), imp("14"));
                EXPECT_EQ(ib->Porcentaje(2)->Valor(), imp("1.4"));
                EXPECT_EQ(ib->JvCalcEditTotal->text(), QStringLiteral("14,00"));
                ib->BtnAceptar->click();
            });
        d->BtnPercRet->click();
        QApplication::setActiveWindow(d);
        EXPECT_EQ(d->JvCalcEditPercTtlIB->Valor(), imp("14"));
        d->cxBtnAceptar->click();
    });
    ASSERT_TRUE(VerificarTotalesCompra(frm));
    // The merged row has to agree with the total shown, or the check would complain about the
    // gross-income perceptions.
    EXPECT_FALSE(guion.textos().join(u'\n').contains(QStringLiteral("Perc.IB")))
        << guion.textos().join(u'\n').toStdString();
    // The single row also takes the tax and province names as its concept, in place of the "IB" of
    // the two original rows.
    EXPECT_EQ(otrosTributos(
                  QStringLiteral("TMP_CompOtrosTributos"), QStringLiteral("Id_TmpComp"), idTmp()),
        QStringList { "2|2|" + GetNombreTipoTributo(2) + ' ' + GetNombreProvincia(2) + "|14" });
    frm.Edicion().MyQCompTMP()->cancel();
}

TEST_F(VerificadorDialogoTest, UnDespachoAPlazaSumaSusImportesDeImportacion)
{
    TFrmFacturador &frm = mostrar(TFacturador::TFDespachoAPlaza);
    // The action is made visible and enabled before the dialog opens; the dialog then has a fifth
    // tab, where a plain purchase has four.
    frm.Edicion().ActImportador->setVisible(true);
    frm.Edicion().ActImportador->setEnabled(true);
    cabecera([](platform::Query &q) { fijar(q, "TotalSinIVAIncluidoFinal", "250"); });
    // Cancelling comes first, so that finding no import row afterwards is not confused by the one
    // that accepting stores.
    for (bool acepta : { false, true }) {
        SCOPED_TRACE(acepta);
        MsjGuion guion;
        guion.alPreguntar([](const MsjPedido &) -> std::optional<QMessageBox::StandardButton> {
            return QMessageBox::Yes;
        });
        dialogos::AlMostrarse<TDlg>([&](TDlg *d) {
            EXPECT_EQ(d->Pestanas->count(), 5);
            EXPECT_EQ(d->LblNetoNoGravado->text(), QStringLiteral("(500) Arancel SIM IMPO"));
            // The header's total without VAT, 250, is what the tab starts from. Dropping the
            // header's edits at the end of each pass brings it back to 250 for the second one.
            EXPECT_EQ(campo(d, "FOB")->Valor(), imp("250"));
            d->Pestanas->setCurrentIndex(4);
            teclear(campo(d, "Flete"), "10,129");
            teclear(campo(d, "Seguro"), "5");
            // 250 + 10.129 + 5 is 265.129, and the total is cut to two decimals, not rounded to
            // 265.13.
            EXPECT_EQ(campo(d, "TotalSinIVAIncluidoFinal")->Valor(), imp("265.12"));
            if (acepta)
                d->cxBtnAceptar->click();
            else
                d->cxBtnCancel->click();
        });
        EXPECT_EQ(VerificarTotalesCompra(frm), acepta);
        // Unlike the other taxes, the import amounts are stored only on accepting.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_CompExpImp WHERE Id_TmpComp = " + idTmp()),
            acepta ? 1 : 0);
        frm.Edicion().MyQCompTMP()->cancel(); // as the prompts drop a cancelled header
    }
    // The stored freight keeps its third decimal; the cut to two applies to the total alone.
    EXPECT_EQ(
        importe("SELECT Flete FROM TMP_CompExpImp WHERE Id_TmpComp = " + idTmp()), imp("10.129"));
}

} // namespace
} // namespace pruebas
