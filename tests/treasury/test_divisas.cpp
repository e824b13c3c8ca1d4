// Currencies: values, names, the branch's letters, the conversions, the quotations and the
// forms of the menu (the currencies, a new quotation, the history) and the picker.

#include "foundation/dtmodfiltro.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/transaccion.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesiondtmod.h"
#include "treasury/divisas.h"
#include "treasury/pantalla/frmdivisasabm.h"
#include "treasury/pantalla/frmdivisascotizacion.h"
#include "treasury/pantalla/frmdivisashistorico.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Checks the currency functions and their forms against a small seeded table of four live
// currencies and a deleted one. The first tests call the functions directly; the later ones run
// the menu commands, with dialog handlers and message answers prepared beforehand because the
// commands block until their forms close. Storing a quotation writes a history row and updates the
// currency's current value, and the tests treat both writes as one unit. State 20 marks a live
// currency and 22 a deleted one, which stays in the table.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Amounts are built from text, so a value such as 1234.56789 does not pass through a binary real
// on its way to a comparison.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

class DivisasTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
             "(5, '20111111112', 'Cinco SA', 2)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Moneda, MonedaEq) VALUES "
             "(1, 5, 'Central', 'P', 'D'), (2, 5, 'Sin monedas', '', '')");
        // Emptied first, so that the record counts in the tests depend on the five rows below and
        // nothing else.
        exec("DELETE FROM Divisas");
        // Each row serves a case: P is worth 1 and is the unit of the rest, E has a fraction, Z is
        // worth zero and would be a division by zero as a target, and X is deleted but keeps its
        // value.
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor, Estado) VALUES "
             "('P', 'PESOS', '$', 1, 20), ('D', 'DOLARES', 'U$S', 1000, 20), "
             "('E', 'EUROS', 'EUR', 1100.5, 20), ('Z', 'CERO', 'Z', 0, 20), "
             "('X', 'BORRADA', 'X', 7, 22)");
    }
    void SetUp() override
    {
        DtModSessionTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so it is checked
        // here before a branch is selected on a session that may not exist.
        if (!HasFatalFailure()) {
            ASSERT_TRUE(PosicionarSucursal(1));
        }
    }
};

TEST_F(DivisasTest, ValoresNombresYLetrasDeLaSucursal)
{
    EXPECT_EQ(GetValorDivisa(QLatin1Char('D')), imp("1000"));
    EXPECT_EQ(GetValorDivisa(QChar()), imp("1")) << "sin letra: pesos";
    // An unknown letter is worth zero, unlike the null letter above, which counts as pesos.
    EXPECT_EQ(GetValorDivisa(QLatin1Char('Q')), TImporte());
    EXPECT_EQ(GetValorDivisa(QLatin1Char('X')), imp("7")) << "una borrada sigue valiendo";
    EXPECT_EQ(GetNombreAbrDivisa(QLatin1Char('D')), QStringLiteral("U$S"));
    EXPECT_EQ(GetNombreDivisa(QLatin1Char('E')), QStringLiteral("EUROS"));
    EXPECT_TRUE(GetNombreAbrDivisa(QLatin1Char('Q')).isEmpty());
    // The tax agency's code of each letter.
    const std::pair<QChar, const char *> codigos[]
        = { { QChar(), "PES" }, { QLatin1Char('P'), "PES" }, { QLatin1Char('D'), "DOL" },
              { QLatin1Char('E'), "060" }, { QLatin1Char('Z'), "" }, { QLatin1Char('Q'), "" } };
    // The letter is printed as its code number on failure, because the null one would not be
    // visible as text.
    for (const auto &[letra, codigo] : codigos)
        EXPECT_EQ(GetCodigoAFIPDivisa(letra), QString::fromLatin1(codigo)) << int(letra.unicode());

    EXPECT_EQ(GetMonedaSucursal(), QLatin1Char('P'));
    EXPECT_EQ(GetMonedaEqSucursal(), QLatin1Char('D'));
    EXPECT_EQ(GetNombreAbrMonedaSucursal(), QStringLiteral("$"));
    // Branch 2 has both letters empty: the main currency falls back to P, while the equivalent one
    // stays null instead of taking a default.
    ASSERT_TRUE(PosicionarSucursal(2));
    EXPECT_EQ(GetMonedaSucursal(), QLatin1Char('P')) << "sin moneda: la local";
    EXPECT_TRUE(GetMonedaEqSucursal().isNull()) << "sin equivalente";
}

TEST_F(DivisasTest, Conversiones)
{
    const QChar P = QLatin1Char('P'), D = QLatin1Char('D'), E = QLatin1Char('E'),
                Z = QLatin1Char('Z');
    // The amount is multiplied by the value of the source and divided by that of the target: 10 x
    // 1000 / 1 = 10000, 2500 / 1000 = 2.5, and 100 x 1100.5 / 1000 = 110.05.
    EXPECT_EQ(ConvertirImporteDivisa(D, P, imp("10")), imp("10000"));
    EXPECT_EQ(ConvertirImporteDivisa(P, D, imp("2500")), imp("2.5"));
    EXPECT_EQ(ConvertirImporteDivisa(E, D, imp("100")), imp("110.05"));
    // With the same letter on both sides the amount comes back unchanged, even for a letter that
    // does not exist and is worth zero.
    EXPECT_EQ(ConvertirImporteDivisa(QLatin1Char('Q'), QLatin1Char('Q'), imp("3.3")), imp("3.3"));
    // A target worth zero gives a zero amount rather than a division error.
    EXPECT_EQ(ConvertirImporteDivisa(D, Z, imp("10")), TImporte());
    EXPECT_EQ(ConvertirImporteXCotizaciones(imp("10"), imp("950"), imp("950")), imp("10"));
    // The first quotation multiplies and the second divides: 10 x 950 / 1000 = 9.5. A zero second
    // quotation gives zero.
    EXPECT_EQ(ConvertirImporteXCotizaciones(imp("10"), imp("950"), imp("1000")), imp("9.5"));
    EXPECT_EQ(ConvertirImporteXCotizaciones(imp("10"), imp("950"), TImporte()), TImporte());
    // Towards D the amount is returned as it is, even with a zero quotation. Towards P it is 2.5 x
    // 950 / 1 = 2375, and towards Z, worth zero, the result is zero.
    EXPECT_EQ(ConvertirImporteADivisa(D, imp("2.5"), TImporte()), imp("2.5"));
    EXPECT_EQ(ConvertirImporteADivisa(P, imp("2.5"), imp("950")), imp("2375"));
    EXPECT_EQ(ConvertirImporteADivisa(Z, imp("2.5"), imp("950")), TImporte());
    // Exact to the last digit where a real would drift.
    EXPECT_EQ(ConvertirImporteDivisa(P, E, imp("1100.5")), imp("1"));
}

TEST_F(DivisasTest, SelectorDevuelveLaFilaActual)
{
    QChar d = QLatin1Char('D');
    // MostrarDivisas blocks in its own event loop, so the checks are posted first and run once the
    // picker is the active modal window.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TFrmDivisasABM *>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->DivisaActual(), QLatin1Char('D'));
        EXPECT_EQ(f->MyQDivisas->recordCount(), 4) << "sin la borrada";
        // Moving to the last row, Z, makes the returned letter differ from the D passed in, which
        // proves that `d` is written back on acceptance.
        f->MyQDivisas->last();
        f->Aceptar();
    });
    EXPECT_EQ(MostrarDivisas(false, d), QMessageBox::Ok);
    EXPECT_EQ(d, QLatin1Char('Z'));
}

class CotizacionesTest : public DivisasTest
{
protected:
    static TRCotizacionDivisa cotizacion(char letra, const char *venta, const char *compra)
    {
        TRCotizacionDivisa c;
        // A zero letter becomes a null QChar, which stands for a quotation with no currency
        // chosen.
        c.Codigo = letra ? QChar(QLatin1Char(letra)) : QChar();
        c.Fecha = CodificarFecha(2026, 12, 15);
        c.Hora = CodificarHora(10, 30, 15);
        c.ValorVenta = imp(venta);
        c.ValorCompra = imp(compra);
        return c;
    }
    QString dolar()
    {
        // A null date or time shows as a dash, since CONCAT_WS would otherwise drop it and shift
        // the fields.
        return valor("SELECT CONCAT_WS('|', Valor, IFNULL(Fecha, '-'), IFNULL(Hora, '-')) FROM "
                     "Divisas WHERE Codigo = 'D'")
            .toString();
    }
    QStringList historia()
    {
        return columna("SELECT CONCAT_WS('|', Codigo, Fecha, Hora, ValorVenta, ValorCompra) FROM "
                       "Divisas_Historico ORDER BY Fecha, Hora");
    }
};

TEST_F(CotizacionesTest, ElValorSeCortaACuatroDecimalesYLaHistoriaGuardaLoTipeado)
{
    MsjGuion guion;
    // The fifth decimal tells cutting from rounding: 1234.56789 is stored as 1234.5678, where
    // rounding would give 1234.5679. The history keeps the five decimals typed.
    ASSERT_TRUE(GrabarCotizacionDivisa(cotizacion('D', "1234.56789", "1200.5")));
    EXPECT_EQ(dolar(), QStringLiteral("1234.567800000|2026-12-15|10:30:15"));
    EXPECT_EQ(historia(),
        QStringList { QStringLiteral("D|2026-12-15|10:30:15|1234.567890000|1200.500000000") });
    // The next quotation wins; a deleted currency can still be quoted.
    ASSERT_TRUE(GrabarCotizacionDivisa(cotizacion('X', "8.99999", "8")));
    // Again a cut: rounding 8.99999 to four decimals would give 9.
    EXPECT_EQ(GetValorDivisa(QLatin1Char('X')), imp("8.9999"));
    EXPECT_TRUE(guion.textos().isEmpty());
}

TEST_F(CotizacionesTest, UnaCotizacionRechazadaNoGrabaNiLaHistoriaNiElValor)
{
    // Kept from before the attempts, to compare with the value left after all of them.
    const QString antes = dolar();
    struct Caso
    {
        TRCotizacionDivisa c;
        const char *mensaje;
    };
    const Caso casos[] = {
        { cotizacion(0, "10", "10"), "Seleccione la divisa a cotizar." },
        { cotizacion('D', "10", "0"), "El precio de compra debe ser mayor que cero." },
        { cotizacion('D', "-1", "10"), "El precio de venta debe ser mayor que cero." },
        { cotizacion('Q', "10", "10"), "La divisa \"Q\" no existe." },
    };
    for (const Caso &caso : casos) {
        // A fresh script per case, so the list holds the message of that case alone.
        MsjGuion guion;
        EXPECT_FALSE(GrabarCotizacionDivisa(caso.c));
        EXPECT_EQ(guion.textos(), QStringList { QString::fromUtf8(caso.mensaje) });
    }
    // Inside a caller's unit that rolls back: neither row stays.
    {
        // The unit is left without being confirmed, so closing the block undoes it. The quotation
        // returns true inside it and still leaves no row, which shows that it takes part in the
        // caller's transaction.
        TTransaccion t;
        ASSERT_TRUE(t.abierta());
        EXPECT_TRUE(GrabarCotizacionDivisa(cotizacion('D', "950", "940")));
    }
    // The currency's update refused after the history row went in: the row goes too.
    exec("ALTER TABLE Divisas DROP COLUMN Hora");
    MsjGuion guion;
    EXPECT_FALSE(GrabarCotizacionDivisa(cotizacion('D', "950", "940")));
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(
        guion.textos().first().startsWith(QStringLiteral("No se pudo grabar la cotización")))
        << guion.textos().first().toStdString();
    // Empty after the four refusals, the rollback and the failed update: no history row outlived
    // its quotation.
    EXPECT_EQ(historia(), QStringList());
    // Only the value is read, because dolar() also selects Hora, which has just been dropped. The
    // first section of `antes` is that same value.
    EXPECT_EQ(valor("SELECT CONCAT(Valor) FROM Divisas WHERE Codigo = 'D'").toString(),
        antes.section(QLatin1Char('|'), 0, 0));
}

// "&Datos Divisas" from the menu: a new currency, the system ones and a used one kept, an unused
// one deleted, a quotation from its button, a name edited and the form accepted with F2.
TEST_F(CotizacionesTest, DatosDivisasDesdeElMenu)
{
    // This sale is the movement that later prevents E from being deleted.
    exec("INSERT INTO Ventas (Divisa, Estado) VALUES ('E', 3)");
    MsjGuion guion;
    // Two answers for two questions, those of E and Z. P is refused as a system currency before
    // anything is asked.
    guion.responderSi().responderSi();
    // Set by the handler: if the form did not open, its checks would be skipped in silence and the
    // test could still pass.
    bool visto = false;
    AlMostrarse<TFrmDivisasABM>([&](TFrmDivisasABM *f) {
        visto = true;
        EXPECT_TRUE(f->PnlEditBtns->isVisible());
        EXPECT_EQ(f->MyQDivisas->recordCount(), 4);
        clic(f->BtnNuevo);
        EXPECT_TRUE(f->DBEditCodigo->hasFocus());
        // Typed in lower case on purpose: the table ends up with Y.
        Completar(f->DBEditCodigo, QStringLiteral("y"));
        Completar(f->DBEditNombre, QStringLiteral("YENES"));
        Completar(f->DBEditAbreviacion, QStringLiteral("JPY"));
        clic(f->BtnGrabar);
        EXPECT_EQ(f->MyQDivisas->recordCount(), 5);
        // A letter already taken, even by a deleted currency, is refused.
        clic(f->BtnNuevo);
        Completar(f->DBEditCodigo, QStringLiteral("X"));
        clic(f->BtnGrabar);
        // Still five: P, D, E, Z and the new Y. The refused X added nothing to the list.
        EXPECT_EQ(f->MyQDivisas->recordCount(), 5);

        // P is a system currency, E is refused after the question because of its sale, and Z is
        // deleted, so the five records become four.
        for (const char *letra : { "P", "E", "Z" }) {
            ASSERT_TRUE(
                f->MyQDivisas->locate(QStringLiteral("Codigo"), QString::fromLatin1(letra)));
            clic(f->BtnElimina);
        }
        EXPECT_EQ(f->MyQDivisas->recordCount(), 4);

        // A quotation from the list: refused without a currency, then stored; the list shows it.
        ASSERT_TRUE(f->MyQDivisas->locate(QStringLiteral("Codigo"), QStringLiteral("D")));
        // Queued before the button is clicked, since the click does not return until the quotation
        // form closes.
        AlMostrarse<TFrmDivisasCotizacion>([](TFrmDivisasCotizacion *c) {
            // The six are P, D, E and Y plus the deleted X and Z, which can still be quoted.
            EXPECT_EQ(c->CmbDivisa->count(), 6) << "también la borrada";
            Completar(c->EdtPrecioCompra, QStringLiteral("1200"));
            Completar(c->EdtPrecioVenta, QStringLiteral("1234,56789"));
            QTest::keyClick(c, Qt::Key_F2);
            // The first F2 has no currency chosen, so the form warns and stays open with both
            // prices, and the second F2 can store them.
            ASSERT_TRUE(c->isVisible());
            c->CmbDivisa->setCurrentIndex(c->CmbDivisa->findData(QStringLiteral("D")));
            QTest::keyClick(c, Qt::Key_F2);
        });
        clic(f->BtnNuevaCotizacion);
        EXPECT_EQ(f->DivisaActual(), QLatin1Char('D'));
        // recNo() counts from one and model rows from zero, hence the subtraction. The cell shows
        // the value cut to four decimals, with Spanish separators.
        EXPECT_EQ(f->Grilla->datasetModel()
                      ->data(f->Grilla->datasetModel()->index(f->MyQDivisas->recNo() - 1, 3))
                      .toString(),
            QStringLiteral("1.234,5678"));

        clic(f->BtnEdita);
        EXPECT_TRUE(f->DBEditCodigo->isReadOnly());
        Completar(f->DBEditNombre, QStringLiteral("DOLAR"));
        // F2 is pressed with the edit still open: the new name must be stored as part of accepting
        // the form.
        QTest::keyClick(f, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActDivisasDatos"))();
    EXPECT_TRUE(visto);
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("La divisa \"X\" ya existe."),
            QStringLiteral("No Se puede Eliminar las Divisas de Sistema"),
            QStringLiteral("Desea Eliminar Divisa : EUROS"),
            QStringLiteral("No se Puede Borrar la Divisa porque posee Movimientos"),
            QStringLiteral("Desea Eliminar Divisa : CERO"),
            QStringLiteral("Seleccione la divisa a cotizar.") }));
    // Z remains as a row in state 22, and Y has the value 0 because it was never quoted.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Codigo, Nombre, Abreviacion, Valor, Estado) FROM "
                      "Divisas ORDER BY Codigo"),
        QStringList({ "D|DOLAR|U$S|1234.567800000|20", "E|EUROS|EUR|1100.500000000|20",
            "P|PESOS|$|1.000000000|20", "X|BORRADA|X|7.000000000|22", "Y|YENES|JPY|0.000000000|20",
            "Z|CERO|Z|0.000000000|22" }));
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Codigo, ValorVenta, ValorCompra) FROM "
                      "Divisas_Historico"),
        QStringList { QStringLiteral("D|1234.567890000|1200.000000000") });
}

// "Divisas &Historico": the currency picked, the dates asked, the quotations of that currency in
// the range by date and time; a range without any says so and shows no form.
TEST_F(CotizacionesTest, HistoricoDesdeElMenu)
{
    // The rows for D on 30 November and for E must be left out. The two of 5 December are inserted
    // with the later hour first, so that the order by time is really tested.
    exec("INSERT INTO Divisas_Historico (Codigo, Fecha, Hora, ValorVenta, ValorCompra) VALUES "
         "('D', '2026-11-30', '12:00', 1, 1), ('D', '2026-12-05', '09:00', 930.129, 920), "
         "('D', '2026-12-01', '10:00', 900, 890), ('D', '2026-12-05', '08:00', 925, 915), "
         "('E', '2026-12-03', '10:00', 1000, 990)");
    const auto elegirDolar = [] {
        AlMostrarse<TFrmDivisasABM>([](TFrmDivisasABM *f) {
            // When the form serves as a picker its editing buttons are hidden, unlike when it is
            // opened to maintain the data.
            EXPECT_FALSE(f->PnlEditBtns->isVisible());
            ASSERT_TRUE(f->MyQDivisas->locate(QStringLiteral("Codigo"), QStringLiteral("D")));
            QTest::keyClick(f, Qt::Key_F2);
        });
    };
    const auto fechas = [](QDate desde, QDate hasta) {
        // The dates are captured by value because the handler runs after this helper has returned.
        AlMostrarse<TFrmFechasDesdeHasta>([desde, hasta](TFrmFechasDesdeHasta *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Movimientos entre Fechas"));
            d->DTPckFDesde->setDate(desde);
            d->DTPckFHasta->setDate(hasta);
            QTest::keyClick(d, Qt::Key_F2);
        });
    };
    MsjGuion guion;
    // The answers are queued in the order in which the command shows its forms: currency, dates,
    // history.
    elegirDolar();
    fechas(QDate(2026, 12, 1), QDate(2026, 12, 5));
    bool visto = false;
    AlMostrarse<TFrmDivisasHistorico>([&visto](TFrmDivisasHistorico *h) {
        visto = true;
        EXPECT_EQ(h->LblTitulo->text(),
            QStringLiteral("Cotizaciones Divisa : DOLARES U$S del 01/12/2026 al 05/12/2026"));
        // The five fields compared are name, abbreviation, date, time and selling price.
        QStringList filas;
        for (h->MyQHistorico->first(); !h->MyQHistorico->eof(); h->MyQHistorico->next())
            filas << h->MyQHistorico->field(0).asString() + QLatin1Char('|')
                    + h->MyQHistorico->field(1).asString() + QLatin1Char('|')
                    + h->MyQHistorico->field(2).asDate().toString(Qt::ISODate) + QLatin1Char('|')
                    + h->MyQHistorico->field(3).asString() + QLatin1Char('|')
                    + h->MyQHistorico->field(4).asString();
        EXPECT_EQ(filas,
            QStringList({ "DOLARES|U$S|2026-12-01|10:00:00|900.000000000",
                "DOLARES|U$S|2026-12-05|08:00:00|925.000000000",
                "DOLARES|U$S|2026-12-05|09:00:00|930.129000000" }));
        QTest::keyClick(h, Qt::Key_Return);
    });
    ComandoMenu(QStringLiteral("ActDivisasHistorico"))();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'/').toStdString();

    // There are no quotations of D from 6 December on. No handler is queued for the history form,
    // as the message should take its place.
    elegirDolar();
    fechas(QDate(2026, 12, 6), QDate(2026, 12, 31));
    ComandoMenu(QStringLiteral("ActDivisasHistorico"))();
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
}

} // namespace
