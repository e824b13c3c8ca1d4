// The lot, export and dispatch dialogs filled as a user would, on the draft of an open screen.

#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/dialogoslote.h"
#include "invoicing/pantalla/frmdatosdespacho.h"
#include "invoicing/pantalla/frmdatosexportacion.h"
#include "tests/invoicing/facturacion_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Runs `llenar` on the modal dialog of type T that the next call opens.
template <class T> void alAbrir(std::function<void(T &)> llenar)
{
    // The timer is queued before the dialog exists and fires inside the dialog's own event loop,
    // when it is the active modal widget. The function object is copied because alAbrir has
    // returned by then; whatever it captures by reference must live until the dialog call ends.
    QTimer::singleShot(0, [llenar] {
        auto *f = qobject_cast<T *>(QApplication::activeModalWidget());
        // A failed check leaves this lambda alone, not the test that queued it.
        ASSERT_TRUE(f);
        llenar(*f);
    });
}

TEST(LotePartida, RechazaVacioYDevuelveSoloAlAceptar)
{
    MsjGuion guion;
    QString lote = QStringLiteral("viejo"), partida;
    // A zero date stands for no date given, which makes the dialog propose its own.
    TDateTime vtoLote = 0, vtoPartida = 0;

    // Defaults: empty texts (the caller's lot shows, upper case), both expiries next month.
    QDate vtoPropuesto;
    alAbrir<TFrmLotePartida>([&](TFrmLotePartida &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Lote de Tornillo"));
        EXPECT_EQ(f.EdtLote->text(), QStringLiteral("VIEJO"));
        EXPECT_EQ(f.DtpVtoLote->displayFormat(), QStringLiteral("MM/yy"));
        // Kept for the checks after the call, where it is compared with today plus one month and
        // with the date returned.
        vtoPropuesto = f.DtpVtoPartida->date();
        // Both empty: refused, the dialog stays open.
        f.EdtLote->clear();
        f.Aceptar();
        EXPECT_TRUE(f.isVisible());
        // A batch without a lot is enough; typed letters become capitals.
        QTest::keyClicks(f.EdtPartida, QStringLiteral("p-12a"));
        f.Aceptar();
    });
    ASSERT_TRUE(
        PedirLotePartida(QStringLiteral("Lote de Tornillo"), lote, vtoLote, partida, vtoPartida));
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Debe establecer algun dato.") });
    EXPECT_EQ(vtoPropuesto, FechaAQDate(SumarUnMes(Hoy())));
    // The lot was cleared in the dialog, so accepting overwrites the caller's "viejo" with an
    // empty text.
    EXPECT_EQ(lote, QString());
    EXPECT_EQ(partida, QStringLiteral("P-12A"));
    EXPECT_EQ(FechaAQDate(vtoPartida), vtoPropuesto);

    // The caller's dates replace the defaults; a cancel changes nothing.
    vtoLote = QDateAFecha(QDate(2027, 3, 10));
    alAbrir<TFrmLotePartida>([](TFrmLotePartida &f) {
        // The editor displays month and year, but its date keeps the day, here the 10th.
        EXPECT_EQ(f.DtpVtoLote->date(), QDate(2027, 3, 10));
        EXPECT_EQ(f.EdtPartida->text(), QStringLiteral("P-12A"));
        // A change made just before cancelling, to prove that it does not reach the caller: lote
        // is still empty afterwards.
        f.EdtLote->setText(QStringLiteral("OTRO"));
        f.BtnCancelar->click();
    });
    EXPECT_FALSE(PedirLotePartida(QString(), lote, vtoLote, partida, vtoPartida));
    EXPECT_EQ(lote, QString());
    EXPECT_EQ(FechaAQDate(vtoLote), QDate(2027, 3, 10));
}

// Adds to the invoicing fixture the currencies, the two companies and the fixed exchange rates
// that the export and dispatch dialogs load.
class DatosComprobanteTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        // Rows with these codes are removed first, so that the ones inserted next are the only
        // ones and their names and rates are known.
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D', 'E')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor, Estado) VALUES "
             "('P', 'PESOS', '$', 1, 20), ('D', 'DOLARES', 'U$S', 1000, 20), "
             "('E', 'EUROS', 'E', 1100, 20)");
        // One company of each class the dispatch dialog asks for: 70 is the broker, with a CUIT
        // that must be copied to the row, and 80 the supplier, without one.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CUIT, Estado) VALUES (70, 5, 1, 'H70', 'Despachos SRL', 'H', '30711111119', 20), "
             "(80, 5, 1, 'P80', 'Proveedor Externo', 'P', '', 20)");
    }
    QString expImp(const char *columnas)
    {
        // Joins the columns of the draft's row into one text for a single comparison. CONCAT_WS
        // skips NULL values, so a column that may be NULL has to be wrapped in IFNULL by the
        // caller.
        return valor(
            QStringLiteral("SELECT CONCAT_WS('|', %1) FROM TMP_CompExpImp WHERE Id_TmpComp = %2")
                .arg(QString::fromLatin1(columnas), idTmp()))
            .toString();
    }
    // Lasts as long as the fixture. The dollar is 1000.5 here and 1000 in the table, so a dialog
    // showing 1000,50 took its rate from this service.
    platform::ScopedHook<TImporte(QChar)> m_valor { ServiciosFacturador().GetValorDivisa,
        [](QChar d) { return d == u'D' ? imp("1000.5")
                          : d == u'E'  ? imp("1100")
                                       : imp("1"); } };
};

TEST_F(DatosComprobanteTest, ExportacionCreaLaFilaYLaEditaDespues)
{
    MsjGuion guion;
    TFrmFacturador &frm = abrir(TFacturador::TFFactArticulos);
    // The dialog takes its currency from the voucher being edited, hence the DOLARES label below.
    frm.Edicion().DivisaAlFact = QLatin1Char('D');

    // Cancelled: nothing stored.
    alAbrir<TFrmDatosExportacion>([](TFrmDatosExportacion &f) { f.BtnCancelar->click(); });
    EXPECT_FALSE(PedirDatosExportacion());
    // The row is created on accepting, not on opening the dialog.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_CompExpImp")), 0);

    alAbrir<TFrmDatosExportacion>([](TFrmDatosExportacion &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Datos Adicionales de Exportación"));
        EXPECT_EQ(f.CmbDestino->currentData().toInt(), 225);
        EXPECT_EQ(f.CmbIdioma->currentText(), QStringLiteral("Español"));
        EXPECT_EQ(f.CmbIncoTerms->currentData().toString(), QStringLiteral("FOB"));
        EXPECT_FALSE(f.ChkApe->isChecked());
        EXPECT_EQ(f.LblDivisa->text(), QStringLiteral("DOLARES"));
        f.CmbConcepto->setCurrentIndex(f.CmbConcepto->findData(2));
        // Not a number: Aceptar shows the message checked below and leaves the dialog open, so the
        // filling can go on.
        f.EdtCotizacion->setText(QStringLiteral("abc"));
        f.Aceptar(); // refused
        // Local format, with a dot for thousands and a comma for decimals: it is stored as
        // 1050.25.
        f.EdtCotizacion->setText(QStringLiteral("1.050,25"));
        f.EdtDetalleIncoTerms->setText(QStringLiteral("Puerto BA"));
        // Longer than what is kept: 1200 characters go in and the stored text has 1000.
        f.MemoOtrosDatosComerciales->setPlainText(QString(1200, u'x'));
        // F2 accepts just as the Aceptar call does.
        QTest::keyClick(&f, Qt::Key_F2);
    });
    ASSERT_TRUE(PedirDatosExportacion());
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("La cotización ingresada no es un número válido.") });
    EXPECT_EQ(expImp("Id_DestinoCmp, Id_Idioma, Ape, IncoTerms, DetalleIncoTerms, "
                     "CHAR_LENGTH(OtrosDatosComerciales)"),
        QStringLiteral("225|1|0|FOB|Puerto BA|1000"));
    // The rate and the concept go to the voucher header, not to the export row.
    EXPECT_EQ(columnaCabecera("CotizacionDivisaComprobante"), imp("1050.25"));
    EXPECT_EQ(columnaCabecera("Id_Concepto"), imp("2"));

    // Again: the same row, edited.
    alAbrir<TFrmDatosExportacion>([](TFrmDatosExportacion &f) {
        EXPECT_EQ(f.EdtDetalleIncoTerms->text(), QStringLiteral("Puerto BA"));
        // The stored rate comes back without the thousands separator it was typed with.
        EXPECT_EQ(f.EdtCotizacion->text(), QStringLiteral("1050,25"));
        f.ChkApe->setChecked(true);
        f.CmbIdioma->setCurrentIndex(f.CmbIdioma->findData(2));
        f.Aceptar();
    });
    ASSERT_TRUE(PedirDatosExportacion());
    // Accepting a second time updates the row instead of adding another.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_CompExpImp")), 1);
    EXPECT_EQ(expImp("Id_Idioma, Ape"), QStringLiteral("2|1"));
}

TEST_F(DatosComprobanteTest, DespachoValoresPropuestosYReglaDeLaDivisa)
{
    MsjGuion guion;
    abrir(TFacturador::TFDespachoAPlaza);
    QList<char> clases;
    // Takes the place of the company chooser: it notes the class requested and answers with the
    // seeded company of that class.
    platform::ScopedSetter<TFnElegirEmpresaDespacho> elegir(
        FijarElegirEmpresaDespacho, [&clases](char clase) -> qint64 {
            clases << clase;
            return clase == 'H' ? 70 : 80;
        });

    alAbrir<TFrmDatosDespacho>([](TFrmDatosDespacho &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("ABM de Despachos"));
        EXPECT_EQ(f.DtpFOficializacion->date(), QDate::currentDate());
        EXPECT_EQ(f.CmbDivisa->currentData().toString(), QStringLiteral("D"));
        // The proposed rate is the one for the proposed currency, D, from the fixture's hook.
        EXPECT_EQ(f.EdtCotizacion->text(), QStringLiteral("1000,50"));
        EXPECT_EQ(f.CmbOrigen->currentData().toInt(), 310);
        EXPECT_EQ(f.CmbAduana->currentText(), QStringLiteral("BUENOS AIRES"));
        EXPECT_EQ(f.CmbVia->currentText(), QStringLiteral("BARCO"));
        EXPECT_EQ(f.CmbCondicionVenta->currentData().toString(), QStringLiteral("FOB"));
        EXPECT_EQ(f.CmbUnidad->currentData().toInt(), 7);
        EXPECT_EQ(f.CmbAduana->itemText(0), QStringLiteral("BAHIA BLANCA"));

        // A typed rate stays when the currency changes; an empty one follows it.
        f.EdtCotizacion->setText(QStringLiteral("990"));
        f.CmbDivisa->setCurrentIndex(f.CmbDivisa->findData(QStringLiteral("E")));
        // Qt emits activated when a user picks an entry, not when setCurrentIndex is called, so
        // the test emits it by hand.
        emit f.CmbDivisa->activated(f.CmbDivisa->currentIndex());
        EXPECT_EQ(f.EdtCotizacion->text(), QStringLiteral("990"));
        // A zero counts as no rate: picking the euro again fills in 1100,00.
        f.EdtCotizacion->setText(QStringLiteral("0"));
        emit f.CmbDivisa->activated(f.CmbDivisa->currentIndex());
        EXPECT_EQ(f.EdtCotizacion->text(), QStringLiteral("1100,00"));

        // Broker and supplier: picked, shown, and the broker cleared.
        f.BtnDespachante->click();
        EXPECT_EQ(f.EdtDespachante->text(), QStringLiteral("H70-Despachos SRL"));
        f.BtnProveedor->click();
        EXPECT_EQ(f.EdtProveedor->text(), QStringLiteral("P80-Proveedor Externo"));

        // F2 without a dispatch number stays open.
        QTest::keyClick(&f, Qt::Key_F2);
        EXPECT_TRUE(f.isVisible());
        // Typed in lower case and stored in capitals, as the row read below shows.
        QTest::keyClicks(f.EdtDespacho, QStringLiteral("26001ic04000123x"));
        QTest::keyClick(&f, Qt::Key_F2);
    });
    ASSERT_EQ(PedirDatosDespacho(), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Debe asignar el Despacho.") });
    // One request for each button, the broker's class first and then the supplier's.
    EXPECT_EQ(clases, (QList<char> { 'H', 'P' }));
    // The date is compared inside the query and comes out as 1, so the expected text does not
    // depend on the day the test runs.
    EXPECT_EQ(expImp("Despacho, FOficializacion = CURDATE(), Via, Aduana, Id_Origen, Divisa, "
                     "Cotizacion, CondicionVenta, Id_Unidad, Id_Despachante, CUITDespachante, "
                     "Id_Proveedor")
                  .toStdString(),
        "26001IC04000123X|1|BARCO|BUENOS AIRES|310|E|1100.000000000|FOB|7|70|30711111119|80");

    // Again: the stored row; clearing the broker empties both of its columns.
    alAbrir<TFrmDatosDespacho>([](TFrmDatosDespacho &f) {
        EXPECT_EQ(f.EdtDespacho->text(), QStringLiteral("26001IC04000123X"));
        EXPECT_EQ(f.EdtDespachante->text(), QStringLiteral("H70-Despachos SRL"));
        f.BtnLimpiarDespachante->click();
        f.Aceptar();
    });
    ASSERT_EQ(PedirDatosDespacho(), QMessageBox::Ok);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_CompExpImp")), 1);
    // Without IFNULL the two emptied columns would vanish from the joined text and leave just the
    // 80.
    EXPECT_EQ(
        expImp("IFNULL(Id_Despachante, 'nulo'), IFNULL(CUITDespachante, 'nulo'), Id_Proveedor"),
        QStringLiteral("nulo|nulo|80"));
}

TEST_F(DatosComprobanteTest, ElBotonDeImportacionPasaLaDivisaAlComprobante)
{
    MsjGuion guion;
    TFrmFacturador &frm = abrir(TFacturador::TFDespachoAPlaza);
    // The voucher type decides which dialog the button opens: 81 the dispatch one, 19 the export
    // one further down.
    cabecera([](platform::Query &q) { q.fieldByName(QStringLiteral("Tipo")).setAsInteger(81); });
    // The equivalent currency and its rate are set to values of their own to show that accepting
    // the dialog leaves them alone.
    frm.Edicion().DivisaEq = QLatin1Char('D');
    frm.Edicion().CotizacionDivisaEq = imp("1000.5");

    // Cancelled: the voucher keeps its currency.
    alAbrir<TFrmDatosDespacho>([](TFrmDatosDespacho &f) { f.BtnCancelar->click(); });
    frm.JvXPBtnDatosExp->click();
    // P is the currency the draft had on opening.
    EXPECT_EQ(frm.Edicion().DivisaAlFact, QLatin1Char('P'));

    alAbrir<TFrmDatosDespacho>([](TFrmDatosDespacho &f) {
        f.EdtDespacho->setText(QStringLiteral("26001IC04000999K"));
        f.CmbDivisa->setCurrentIndex(f.CmbDivisa->findData(QStringLiteral("E")));
        f.EdtCotizacion->setText(QStringLiteral("1.105,75"));
        f.Aceptar();
    });
    frm.JvXPBtnDatosExp->click();
    EXPECT_EQ(frm.Edicion().DivisaAlFact, QLatin1Char('E'));
    // Currency and rate of the dispatch have reached the voucher's stored header, while the
    // equivalent pair keeps D and 1000.5.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', DivisaComprobante, "
                                   "CotizacionDivisaComprobante, DivisaEq, CotizacionDivisaEQ) "
                                   "FROM TMP_Comprobante WHERE Id_TmpComp = ")
                  + idTmp())
                  .toString()
                  .toStdString(),
        "E|1105.750000000|D|1000.500000000");

    // Another type opens the export dialog.
    cabecera([](platform::Query &q) { q.fieldByName(QStringLiteral("Tipo")).setAsInteger(19); });
    // Set inside the callback, so it proves that a dialog of the export type did open.
    bool exportacion = false;
    alAbrir<TFrmDatosExportacion>([&exportacion](TFrmDatosExportacion &f) {
        exportacion = true;
        f.BtnCancelar->click();
    });
    frm.JvXPBtnDatosExp->click();
    EXPECT_TRUE(exportacion);
    EXPECT_TRUE(guion.textos().isEmpty());
}

// The order in which Tab (and Enter, which these dialogs turn into Tab) walks the named controls.
QStringList ordenDeFoco(QWidget &dialogo, const QStringList &nombres)
{
    // Names are collected in the order they are met, and a repeated one is taken once.
    QStringList orden;
    QWidget *w = &dialogo;
    // Qt's focus chain is a ring that includes the dialog itself, so the walk starts there and
    // ends on coming back to it. Widgets not asked for, such as labels, are passed over.
    do {
        w = w->nextInFocusChain();
        if (nombres.contains(w->objectName()) && !orden.contains(w->objectName()))
            orden << w->objectName();
    } while (w != &dialogo);
    return orden;
}

TEST_F(DatosComprobanteTest, ElTabRecorreLosCamposEnSuOrden)
{
    // Each list is both the filter and the expected order. A control that is missing or has
    // another name makes the result shorter, and the comparison fails.
    const QStringList lote { QStringLiteral("EdtLote"), QStringLiteral("EdtPartida"),
        QStringLiteral("DtpVtoLote"), QStringLiteral("DtpVtoPartida") };
    const QStringList exportacion { QStringLiteral("CmbDestino"), QStringLiteral("CmbIdioma"),
        QStringLiteral("CmbIncoTerms"), QStringLiteral("CmbConcepto"), QStringLiteral("ChkApe"),
        QStringLiteral("EdtDetalleIncoTerms"), QStringLiteral("EdtCotizacion"),
        QStringLiteral("MemoOtrosDatosComerciales"), QStringLiteral("MemoOtrosDatosGenerales") };
    const QStringList despacho { QStringLiteral("EdtDespacho"),
        QStringLiteral("DtpFOficializacion"), QStringLiteral("CmbVia"), QStringLiteral("CmbAduana"),
        QStringLiteral("CmbOrigen"), QStringLiteral("CmbDivisa"),
        QStringLiteral("CmbCondicionVenta"), QStringLiteral("CmbUnidad"),
        QStringLiteral("EdtDespachante"), QStringLiteral("EdtProveedor"),
        QStringLiteral("EdtCotizacion"), QStringLiteral("BtnDespachante"),
        QStringLiteral("BtnLimpiarDespachante"), QStringLiteral("BtnProveedor"),
        QStringLiteral("BtnLimpiarProveedor") };
    // The dialogs are built but not shown, since the focus chain already exists after
    // construction.
    TFrmLotePartida l;
    EXPECT_EQ(ordenDeFoco(l, lote), lote);
    TFrmDatosExportacion e;
    EXPECT_EQ(ordenDeFoco(e, exportacion), exportacion);
    TFrmDatosDespacho d;
    EXPECT_EQ(ordenDeFoco(d, despacho), despacho);
}

} // namespace
} // namespace pruebas
