// The cheque listings on one fixture of own and received cheques: every kind's rows, order and
// title, the mark of an own cheque whose bank movement is missing, repeated or different, the
// deposit window in cents, the risk listing, and the menu's prompts with "Consulta sin
// Resultado." when nothing matches; previews read back with pdftotext.

#include "companies/dtmodempresas.h"
#include "companies/frmempresascodigo.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmfechasdesdehasta.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/treasury/cheques_prueba.h"
#include "treasury/informescheques.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Fills the base fixture with one set of cheques and bank debits used by every test here. Each
// cheque differs from its neighbours in the date, state, company or entity that some listing
// filters by, so adding or changing one affects the expected rows of several tests.
class InformesChequesTest : public ChequesTesoreriaTest
{
protected:
    void SetUp() override
    {
        ChequesTesoreriaTest::SetUp();
        if (HasFatalFailure())
            return;
        // Two of the cheques are dated relative to today, because the listing of the portfolio
        // counts what can be deposited on the current day.
        const QString hoy = QDate::currentDate().toString(Qt::ISODate);
        const QString hace10 = QDate::currentDate().addDays(-10).toString(Qt::ISODate);
        // Own cheques of bank 60 (received from the bank).
        cheque(1, "2026-03-05", "2026-05-10", "100", 60, 43, false); // paid after March
        // Received and paid within March, with a debit that agrees in date and amount: the one own
        // cheque that must print without a mark.
        cheque(2, "2026-03-10", "2026-03-20", "200", 60, 43, false); // paid in March
        cheque(3, "2026-02-10", "2026-03-15", "300", 60, 43, false); // earlier, paid in March
        cheque(4, "2026-03-11", "2026-03-22", "400", 60, 43, false); // paid in March
        // Their debits in the bank's account: 2 right, 3 twice, 4 on another day, 1 none.
        debito(2, "2026-03-20", "-200");
        debito(3, "2026-03-15", "-300");
        debito(3, "2026-03-15", "-300");
        // Amount and cheque agree, but the debit is one day after the payment date of 22 March,
        // which is enough for the mark.
        debito(4, "2026-03-23", "-400");
        // Received cheques.
        cheque(11, "2026-03-01", "2026-03-25", "10", 40, 0, true);
        // Received and delivered on the same day, 2 March, so it is out of the portfolio at the
        // close of that date.
        cheque(12, "2026-03-02", "2026-03-26", "20", 40, 43, false, "2026-03-02");
        // This cheque and the next add up to 199.99, and to 209.99 with number 11. The odd cents
        // would show a sum that loses precision.
        cheque(13, "2026-03-03", hoy, "150.55", 43, 0, true);
        cheque(14, "2026-03-04", hace10, "49.44", 43, 0, true);
        // This one and the next are in portfolio and received in March, so the state of the first
        // and the entity of the second are what keep them out.
        cheque(15, "2026-03-04", "2026-03-04", "7", 40, 0, true, {}, 3); // annulled
        cheque(16, "2026-03-04", "2026-03-04", "8", 40, 0, true, {}, 20, 6); // entity 6
    }
    // Inserts a cheque with the code and name of its origin copied from Empresas. As it is an
    // INSERT from a SELECT, a company that doesn't exist would insert nothing and raise no error.
    // Origin 60 makes it an own cheque (class 1, bank BCO1); other origins give class 3 and bank
    // BNA. An a of 0 means not delivered and is stored as NULL.
    void cheque(int nro, const char *recibido, const QString &deposito, const char *importe, int de,
        int a, bool cartera, const QString &egreso = {}, int estado = 20, int entidad = 5)
    {
        // %7 has no quotes in the text because it receives either NULL or a date that brings its
        // own. Qt reads up to two digits in a marker, so %10 is not taken for %1.
        exec(QStringLiteral(
            "INSERT INTO Cheques (Id_Entidad, Id_Sucursal, NroInterno, NroCheque, CodigoBanco, "
            "Banco, Id_RecibidoDe, CodigoRecibidoDe, RecibidoDe, Id_EntregadoA, EntregadoA, "
            "FechaRecibido, FechaDeposito, FechaEgreso, Importe, EnCartera, Clase, Estado) "
            "SELECT %1, 1, '%2', '7%2', IF(%3 = 60, 'BCO1', 'BNA'), 'Banco', %3, R.Codigo, "
            "R.Nombre, NULLIF(%4, 0), (SELECT Nombre FROM Empresas WHERE Id_Empresa = %4), '%5', "
            "'%6', %7, %8, %9, IF(%3 = 60, 1, 3), %10 FROM Empresas R WHERE R.Id_Empresa = %3")
                 .arg(entidad)
                 .arg(nro)
                 .arg(de)
                 .arg(a)
                 .arg(QLatin1String(recibido), deposito)
                 .arg(egreso.isEmpty() ? QStringLiteral("NULL") : u'\'' + egreso + u'\'')
                 .arg(QLatin1String(importe))
                 .arg(cartera ? 1 : 0)
                 .arg(estado));
    }
    // Adds the bank's side of a cheque to the current account of company 60. The link is the
    // number, which equals the cheque's NroInterno and not its NroCheque; debits are negative.
    void debito(int nro, const char *fecha, const char *importe)
    {
        exec(QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, TipoComprobante, "
                            "NroComprobante, Id_Empresa, CodigoEmpresa, Fecha, Importe, Estado) "
                            "VALUES (5, 1, 96, '%1', 60, 'BCO1', '%2', %3, 20)")
                 .arg(nro)
                 .arg(QLatin1String(fecha), QLatin1String(importe)));
    }
    // Loads the company by id, as the listings take the whole record and put its code and name in
    // the title. A failed load is reported without stopping the test, since ASSERT can't be used
    // where a value is returned.
    static TREmpresa empresa(qint64 id)
    {
        TREmpresa e;
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, id, e));
        return e;
    }
    // "nro mark" per row.
    static QStringList filas(const TParamChequesRpt &p, QString *titulo = nullptr)
    {
        // The title has to be taken before the description is moved into the report.
        TDescripcionGrilla d = DescripcionChequesRpt(p);
        if (titulo)
            *titulo = d.Titulo;
        TReporteGrilla r(std::move(d));
        r.Leer();
        QStringList f;
        const TTablaGrilla &t = r.Tabla(0);
        // The mark is glued to the number, giving "1*" for a marked cheque. The outer trim leaves
        // just "2" when the mark is blank.
        for (int i = 0; i < int(t.Filas.size()); ++i)
            f << (t.Texto(i, QStringLiteral("NroInterno")).trimmed()
                + t.Texto(i, QStringLiteral("EnCtaBco")))
                     .trimmed();
        return f;
    }
};

TEST_F(InformesChequesTest, EveryKindOnOneFixture)
{
    const TREmpresa c40 = empresa(40), p43 = empresa(43), bco = empresa(60);
    const TDateTime marzo1 = CodificarFecha(2026, 3, 1), marzo31 = CodificarFecha(2026, 3, 31);
    // One listing to run: its kind and parameters, the rows expected in order, and the title. An
    // empty title means that the title is not checked.
    struct Caso
    {
        int tipo;
        TREmpresa e, b;
        TDateTime desde, hasta;
        bool porDeposito;
        QStringList filas;
        const char *titulo;
    };
    // Row order is part of the check. Cheque 3 was received in February, so it is missing where
    // the range applies to the date of receipt and comes first where it applies to the deposit: 3,
    // 2, 4 and 12 are paid on 15, 20, 22 and 26 March. Of the own cheques received in March, 1 is
    // paid later and 2 and 4 within the month; cheque 3 is the earlier one still to be debited.
    // The last kind joins the two groups paid in March.
    const Caso casos[] = {
        { ChqRptHistorico, {}, {}, marzo1, marzo31, false,
            { "1", "2", "4", "11", "12", "13", "14" },
            "Reporte Histórico de Cheques entre el 01/03/2026 y 31/03/2026" },
        { ChqRptEnCartera, {}, {}, 0, 0, false, { "11", "14", "13" }, "Cheques en Cartera" },
        // Received on the date and in portfolio: listed; delivered that same day: not.
        { ChqRptEnCarteraAFecha, {}, {}, CodificarFecha(2026, 3, 2), 0, false, { "11" },
            "Reporte Histórico de Cheques en Cartera a Fecha 02/03/2026" },
        { ChqRptEnCarteraAFecha, {}, {}, CodificarFecha(2026, 1, 1), 0, false, {}, "" },
        { ChqRptDeEmpresa, c40, {}, marzo1, marzo31, false, { "11", "12" },
            "Reporte Histórico de Cheques recibidos de la Empresa (C40) Cuarenta SA entre el "
            "01/03/2026 y 31/03/2026" },
        { ChqRptDeEmpresa, p43, {}, marzo1, marzo31, true, {},
            "Reporte Histórico de Cheques por Depósito de la Empresa (P43) Proveedor SA entre el "
            "01/03/2026 y 31/03/2026" },
        { ChqRptAEmpresa, p43, {}, marzo1, marzo31, true, { "3", "2", "4", "12" },
            "Reporte Histórico de Cheques por Depósito a la Empresa (P43) Proveedor SA entre el "
            "01/03/2026 y 31/03/2026" },
        { ChqRptPropios, {}, bco, marzo1, marzo31, false, { "1", "2", "4" },
            "Reporte Histórico de Cheques entre el 01/03/2026 y 31/03/2026" },
        // Marks: 1 has no debit, 2 has its own, 3 two, 4 one of another day.
        { ChqRptPropiosDiferidosAFuturo, {}, bco, marzo1, marzo31, false, { "1*" },
            "Reporte Histórico de Cheques Diferidos Propios a Fut. del Banco(BCO1)Banco Uno entre "
            "el 01/03/2026 y 31/03/2026" },
        { ChqRptPropiosDiferidosEnPeriodo, {}, bco, marzo1, marzo31, false, { "2", "4*" },
            "Reporte Histórico de Cheques Diferidos Propios en Período del Banco(BCO1)Banco Uno "
            "entre el 01/03/2026 y 31/03/2026" },
        { ChqRptPropiosAnterioresADebitar, {}, bco, marzo1, marzo31, false, { "3*" },
            "Reporte Histórico de Cheques Diferidos Ppios Ant. a Deb del Banco(BCO1)Banco Uno "
            "entre el 01/03/2026 y 31/03/2026" },
        { ChqRptPropiosADebitar, {}, bco, marzo1, marzo31, false, { "3*", "2", "4*" },
            "Reporte Histórico de Cheques Diferidos Ppios a Deb del Banco(BCO1)Banco Uno entre el "
            "01/03/2026 y 31/03/2026" },
    };
    // The title names the case in a failure message, so one wrong listing doesn't hide the others.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        TParamChequesRpt p;
        p.Tipo = c.tipo;
        p.E = c.e;
        p.B = c.b;
        p.Desde = c.desde;
        p.Hasta = c.hasta;
        p.PorFechaDeposito = c.porDeposito;
        QString titulo;
        // The listing is run a second time only when the comparison fails, to print the rows it
        // really gave.
        EXPECT_EQ(filas(p, &titulo), c.filas) << filas(p).join(u' ').toStdString();
        if (*c.titulo) {
            EXPECT_EQ(titulo.toStdString(), std::string(c.titulo));
        }
    }
}

TEST_F(InformesChequesTest, FromTheMenuWithTheDepositWindowInCents)
{
    QTemporaryDir dir;
    // Receives each preview as a PDF in dir and keeps its path and title. It is declared after
    // dir, so it is gone before the folder is removed.
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    // Kind 1: no prompt; the cheques that can be deposited today to the cent.
    ComandoMenu(QStringLiteral("ActChqImpEnCartera"))();
    // Fatal, because the next line takes the last element and the list must not be empty.
    ASSERT_EQ(vista.archivos.size(), 1);
    QString texto = impresion::TextoPdf(vista.archivos.last());
    // Cheques 13, due today, and 14, due ten days ago: 150.55 + 49.44 = 199.99. Cheque 11 counts
    // in the portfolio total alone.
    EXPECT_TRUE(texto.contains(QStringLiteral("Cantidad de Cheques a Depositar Hoy : 2")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total en Cheques a Depositar Hoy : 199,99")));
    EXPECT_TRUE(texto.contains(QStringLiteral("209,99"))); // the three in portfolio
    EXPECT_TRUE(texto.contains(QStringLiteral("√")));

    // Kind 3: the company, the range, then "no" to the payment date.
    guion.responderNo();
    AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *c) {
        dialogos::Completar(c->JvEditCod, QStringLiteral("C40"));
        QTest::keyClick(c->JvEditCod, Qt::Key_Return);
        // The handler for the second dialog is set inside the first, before F2 accepts it, so it
        // is ready when the range is asked for.
        AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Cheques Entre Fechas"));
            d->DTPckFDesde->setDate(QDate(2026, 3, 1));
            d->DTPckFHasta->setDate(QDate(2026, 3, 31));
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::keyClick(c, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActChqImpDeEmp"))();
    ASSERT_EQ(vista.archivos.size(), 2);
    // "recibidos de" instead of "por Depósito de" confirms that the "no" reached the listing.
    EXPECT_EQ(vista.titulos.last(),
        QStringLiteral("Reporte Histórico de Cheques recibidos de la Empresa (C40) Cuarenta SA "
                       "entre el 01/03/2026 y 31/03/2026"));
    EXPECT_EQ(guion.textos(), QStringList({ "Por Fecha Deposito ?." }));

    // Kind 6 of the bank: the range, then the bank; the mark printed.
    AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *d) {
        d->DTPckFDesde->setDate(QDate(2026, 3, 1));
        d->DTPckFHasta->setDate(QDate(2026, 3, 31));
        AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *c) {
            dialogos::Completar(c->JvEditCod, QStringLiteral("BCO1"));
            QTest::keyClick(c->JvEditCod, Qt::Key_Return);
            QTest::keyClick(c, Qt::Key_F2);
        });
        QTest::keyClick(d, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActChqImpPpiosDiferidosAFuturo"))();
    ASSERT_EQ(vista.archivos.size(), 3);
    texto = impresion::TextoPdf(vista.archivos.last());
    // The listing holds cheque 1 alone, marked because it has no debit.
    EXPECT_TRUE(texto.contains(QStringLiteral("*"))) << texto.toStdString();

    // Kind 2 at a date before every cheque: nothing.
    guion.limpiar();
    AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Fecha Historico En Cartera"));
        d->DtTmPckFecha->setDate(QDate(2025, 1, 1));
        QTest::keyClick(d, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActChqImpEnCarteraAFecha"))();
    // Still the three earlier previews: an empty result must not open one.
    EXPECT_EQ(vista.archivos.size(), 3);
    EXPECT_EQ(guion.textos(), QStringList({ "Consulta sin Resultado." }));

    // A cancelled prompt: no report, no message.
    guion.limpiar();
    AlMostrarse<TFrmFechasDesdeHasta>(
        [](TFrmFechasDesdeHasta *d) { QTest::keyClick(d, Qt::Key_Escape); });
    ComandoMenu(QStringLiteral("ActChqImpHistorico"))();
    EXPECT_EQ(vista.archivos.size(), 3);
    // Cancelling differs from finding nothing, which would have left "Consulta sin Resultado."
    // here.
    EXPECT_TRUE(guion.textos().isEmpty());
}

TEST_F(InformesChequesTest, TheRiskListing)
{
    // 43 has cheques paid in the range; 40's received ones are all paid in March, out of it.
    TParamRiesgoCheques p;
    // Twenty days to each side of today takes in cheques 13 and 14, the two whose payment dates
    // move with the calendar.
    p.Desde = QDateAFecha(QDate::currentDate().addDays(-20));
    p.Hasta = QDateAFecha(QDate::currentDate().addDays(20));
    TReporteGrilla r(DescripcionRiesgoCheques(p));
    // Fatal, since the checks below read row 0 of the table.
    ASSERT_TRUE(r.Leer());
    const TTablaGrilla &t = r.Tabla(0);
    ASSERT_EQ(t.Filas.size(), 1u);
    EXPECT_EQ(t.Texto(0, QStringLiteral("CodigoRecibidoDE")).trimmed(), QStringLiteral("P43"));
    // Over all of its cheques.
    EXPECT_EQ(t.Entero(0, QStringLiteral("CantTotChq")), 2);
    // 150.55 + 49.44. The amount's own text form uses a decimal point, unlike the comma of the
    // printed listing.
    EXPECT_EQ(t.Importe(0, QStringLiteral("TotEnCartera")).toString(2), QStringLiteral("199.99"));

    // March: 40 listed with figures over all its live cheques; own cheques never.
    p.Desde = CodificarFecha(2026, 3, 1);
    p.Hasta = CodificarFecha(2026, 3, 31);
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    guion.responderNo();
    // The proposed start, 364 days back, is checked before the test replaces it with March.
    AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cheques entre Fechas"));
        EXPECT_EQ(d->DTPckFDesde->date(), QDate::currentDate().addDays(-364));
        d->DTPckFDesde->setDate(QDate(2026, 3, 1));
        d->DTPckFHasta->setDate(QDate(2026, 3, 31));
        QTest::keyClick(d, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActChqImpRiegoFinanciero"))();
    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(vista.titulos.first(),
        QStringLiteral("Riesgo Fianciero Cheques por Fecha Depósito entre el entre el 01/03/2026 y "
                       "31/03/2026"));
    const QString texto = impresion::TextoPdf(vista.archivos.first());
    // Listed through cheques 11 and 12, paid on 25 and 26 March.
    EXPECT_TRUE(texto.contains(QStringLiteral("Cuarenta SA"))) << texto.toStdString();
    // Own cheques 2, 3 and 4 are paid in March too, so it is their class and not their date that
    // keeps the bank out.
    EXPECT_FALSE(texto.contains(QStringLiteral("Banco Uno")));
    // The cheques received from this company are the two dated around today, outside the range
    // asked for.
    EXPECT_FALSE(texto.contains(QStringLiteral("Proveedor SA")));
}

} // namespace
} // namespace pruebas
