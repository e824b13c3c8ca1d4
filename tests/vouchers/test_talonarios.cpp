// Pre-printed booklets: how many forms each has and how many are left, the booklet's storing,
// deletion and comment, the check number by number against the stored vouchers, and the screen as
// a user drives it (new booklet, check, report, opening a voucher).

#include "listado_prueba.h"
#include "puestoptovta_prueba.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmintdlg.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/numeracion/talonarios.h"
#include "vouchers/pantalla/frmtalonariosppal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using dialogos::AlMostrarse;
using pruebas::CapturaListados;

namespace {

// The type that the helpers below use unless told otherwise; the tests use 12 where they need
// vouchers or booklets of another type.
constexpr quint8 kTipo = 13;

// The helpers fall in two pairs. emitir and talonario put vouchers and booklets in the company
// database; listado and chequeo read back what the code under test makes of them, as short texts
// that can be compared whole.
class TalonariosTest : public pruebas::PuestoPtoVtaTest
{
protected:
    void sembrar() override
    {
        // The base rows go in first and the points of sale are added to them. The screen test
        // counts on this mix: of the three rows, it expects to be offered point of sale 1 alone.
        PuestoPtoVtaTest::sembrar();
        // 1 prints on pre-printed forms, 2 is electronic, 3 is deleted.
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, "
             "Descripcion, Estado) VALUES (1, 5, 1, '0002', 'Imprenta', 20), "
             "(2, 5, 2, '0003', 'Electrónica', 20), (3, 5, 1, '0009', 'Cerrado', 22)");
    }
    // A stored voucher of the type at point of sale 1 with that number.
    qint32 emitir(
        const QString &nro, quint8 estado = Estados::Impago, qint32 ptoVta = 1, quint8 tipo = kTipo)
    {
        TRComprobante c;
        c.IdEntidad = pruebas::kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = ptoVta;
        c.TipoComprobante = tipo;
        // The printed number follows the id for points of sale 1 and 2 only: any id other than 1
        // gets "0003", so a test that adds another point of sale has to extend this.
        c.NroPtoVta = ptoVta == 1 ? QStringLiteral("0002") : QStringLiteral("0003");
        c.NroComprobante = nro;
        c.Fecha = QDateAFecha(QDate(2026, 5, 4));
        c.IdEmpresa = 77;
        c.CodigoEmpresa = QStringLiteral("C77");
        c.Estado = estado;
        return guardar(c);
    }
    // Writes the row directly instead of going through InsertarTalonario, which lets a test store
    // a booklet that is already deleted (state 22).
    void talonario(int desde, int hasta, int estado = 20, quint8 tipo = kTipo)
    {
        exec(QStringLiteral(
            "INSERT INTO PuntosDeVentas_Talonarios (Id_Entidad, Id_PtoVta, NroPtoVta, "
            "TipoComprobante, FechaAlta, NroDesde, NroHasta, Estado) VALUES "
            "(5, 1, '0002', %1, '2026-05-01', %2, %3, %4)")
                 .arg(tipo)
                 .arg(desde)
                 .arg(hasta)
                 .arg(estado));
    }
    // "desde-hasta cantidad restan" of each booklet listed for point of sale 1.
    QStringList listado()
    {
        // Both parameters are needed: the point of sale is fixed at 1 and the type at kTipo, so a
        // booklet of type 12 never shows up in this list.
        auto q = ConsultaDtMod(SqlTalonarios());
        q->paramByName(QStringLiteral("ptovta")).setAsInteger(1);
        q->paramByName(QStringLiteral("tipo")).setAsInteger(kTipo);
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(q->fieldByName("Talonario").asString())
                     .arg(q->fieldByName("Cantidad").asInteger())
                     .arg(q->fieldByName("Restan").asInteger());
        return r;
    }
    QStringList chequeo()
    {
        // TalCompsTMP holds the result of the last ConsultarComprobantesTalonario, so that call
        // has to come first. CONCAT_WS skips NULL values, which is why a number without a voucher
        // reads "3|* NO SE ENCUENTRA 3 *" with no empty columns after it.
        auto q
            = ConsultaDtMod({ QStringLiteral("SELECT CONCAT_WS('|', Nro, CompStr, CodigoEmpresa, "
                                             "EstadoStr) FROM TalCompsTMP ORDER BY Nro") });
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->field(0).asString();
        return r;
    }
};

} // namespace

// A booklet holds last - first + 1 forms, so 501-999 has 499. The numbers left are counted from
// the last voucher number issued: with 120 the first booklet has 499 - 120 = 379 left, and with
// 700 the second has 999 - 700 = 299. When the last number lies outside a booklet, that booklet
// shows its full count.
TEST_F(TalonariosTest, CountsOfFormsAndOfNumbersLeft)
{
    talonario(1, 499);
    talonario(501, 999);
    talonario(1000, 1499, 22); // deleted
    talonario(1, 499, 20, 12); // another type
    // The last number issued at the point of sale, then what each booklet shows.
    const struct
    {
        const char *emitido; // nullptr: none
        QStringList muestra;
    } casos[] = {
        { nullptr, { "1-499 499 499", "501-999 499 499" } },
        { "120",
            { "1-499 499 379",
                "501-999 499 499" } }, // below the second booklet: never more than it has
        { "499", { "1-499 499 0", "501-999 499 499" } },
        { "700", { "1-499 499 499", "501-999 499 299" } }, // beyond the first
        { "1200", { "1-499 499 499", "501-999 499 499" } },
    };
    // The vouchers pile up from one case to the next, so the cases must stay in ascending order:
    // the last number issued is the highest stored so far, and a lower one added later would
    // change nothing.
    for (const auto &c : casos) {
        if (c.emitido)
            emitir(QString::fromLatin1(c.emitido));
        EXPECT_EQ(listado(), c.muestra) << (c.emitido ? c.emitido : "ninguno");
    }
    // Deleted vouchers, other points of sale and other types do not count.
    emitir(QStringLiteral("5000"), Estados::Eliminado);
    // Each of these numbers is above 1200, so if one of them counted, it would become the last
    // number. The list must still match the case for 1200. Here the point of sale differs, and in
    // the next line the type.
    emitir(QStringLiteral("6000"), Estados::Impago, 2);
    emitir(QStringLiteral("7000"), Estados::Impago, 1, 12);
    EXPECT_EQ(listado(), casos[4].muestra);
}

TEST_F(TalonariosTest, StoringDeletingAndCommentingABooklet)
{
    // Stands in for the message boxes and has to exist before the first call, whose rejection it
    // records. A last number below the first must give the message and store nothing; equal
    // numbers are accepted as a booklet of one form.
    MsjGuion guion;
    EXPECT_FALSE(InsertarTalonario(1, "0002", kTipo, QDateAFecha(QDate(2026, 5, 1)), 10, 9));
    EXPECT_EQ(guion.textos(),
        QStringList { "El último número del Talonario no puede ser menor que el primero." });
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PuntosDeVentas_Talonarios").toInt(), 0);

    ASSERT_TRUE(InsertarTalonario(1, "0002", kTipo, QDateAFecha(QDate(2026, 5, 1)), 10, 10));
    // The entity isn't among the arguments of InsertarTalonario, yet the row must carry 5, the
    // entity that the seeded points of sale belong to. The state must be 20, as in the other live
    // rows.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Id_Entidad, Id_PtoVta, NroPtoVta, TipoComprobante, "
                    "FechaAlta, NroDesde, NroHasta, Estado) FROM PuntosDeVentas_Talonarios")
                  .toString(),
        "5|1|0002|13|2026-05-01|10|10|20");
    EXPECT_EQ(listado(), QStringList { "10-10 1 1" });
    const qint64 id
        = valor("SELECT Id_PtoVtaTalonario FROM PuntosDeVentas_Talonarios").toLongLong();
    // The quotes and the accents check that the comment comes back exactly as it was given,
    // without breaking the SQL statement.
    ASSERT_TRUE(SetObservacionTalonario(id, QStringLiteral("Recibido de la imprenta 'Núñez'")));
    EXPECT_EQ(GetObservacionTalonario(id), QStringLiteral("Recibido de la imprenta 'Núñez'"));
    ASSERT_TRUE(EliminarTalonario(id));
    EXPECT_TRUE(listado().isEmpty());
}

TEST_F(TalonariosTest, TheCheckListsEveryNumberInOrder)
{
    // The numbers are stored out of order and with different padding: "4" and "00000001" must both
    // be found by value and shown with eight digits.
    emitir("4");
    emitir("00000001");
    emitir("2", Estados::Pago);
    emitir("3", Estados::Eliminado); // not found
    emitir("5", Estados::Impago, 2); // another point of sale
    const QString impago = GetNombreEstado(Estados::Impago);
    // The result is how many numbers the booklet covers, not how many vouchers were found: 5 here,
    // although only 1, 2 and 4 have one.
    EXPECT_EQ(ConsultarComprobantesTalonario(kTipo, "0002", 1, 5), 5);
    EXPECT_EQ(chequeo(),
        (QStringList { "1|0002-00000001|C77|" + impago,
            "2|0002-00000002|C77|" + GetNombreEstado(Estados::Pago), "3|* NO SE ENCUENTRA 3 *",
            "4|0002-00000004|C77|" + impago, "5|* NO SE ENCUENTRA 5 *" }));
    // A booklet whose last number is below its first gives an empty check.
    EXPECT_EQ(ConsultarComprobantesTalonario(kTipo, "0002", 5, 1), 0);
    // The rows of the check before this one must be gone too: a check replaces the earlier result
    // even when it has nothing to list.
    EXPECT_TRUE(chequeo().isEmpty());
    // A long booklet is checked in one go.
    EXPECT_EQ(ConsultarComprobantesTalonario(kTipo, "0002", 1, 2500), 2500);
    // A row without a voucher has a NULL Id_Comprobante, so this counts the numbers found: still
    // 1, 2 and 4 among the 2500 rows.
    auto encontrados = ConsultaDtMod(
        { QStringLiteral("SELECT COUNT(*) FROM TalCompsTMP WHERE Id_Comprobante IS NOT NULL") });
    encontrados->open();
    EXPECT_EQ(encontrados->field(0).asInteger(), 3);
}

// What the user does is written inside handlers that run when a window appears, so each handler is
// set before the call that opens its window. The outer one runs during MostrarTalonarios; the
// checks after that call look at what the session left behind: the question asked, the report and
// the stored row.
TEST_F(TalonariosTest, TheScreenKeepsAndChecksABooklet)
{
    const qint32 uno = emitir("1");
    emitir("2");
    emitir("4");
    CapturaListados captura(QStringLiteral("talonario"));
    qint32 abierto = 0;
    // Takes the place of the routine that opens a voucher for as long as this object lives, and
    // keeps the id it was asked for; 0 means that nothing was opened.
    platform::ScopedHook<void(qint32)> abrir(
        ServiciosExternosEmpresas().AbrirComprobante, [&](qint32 id) { abierto = id; });
    MsjGuion guion;
    // Answers yes to the question asked before a booklet is deleted, which is compared after the
    // screen closes.
    guion.responderSi();
    AlMostrarse<TFrmTalonariosPpal>([&](TFrmTalonariosPpal *f) {
        // only the point of sale on pre-printed forms; never the ticket, receipts 4 and 42 or
        // delivery notes 54 and 114
        EXPECT_EQ(f->MyQPtosVtas->recordCount(), 1);
        for (int tipo : { 2, 4, 42, 54, 114 })
            EXPECT_EQ(f->CmbTipo->findData(tipo), -1) << tipo;
        ASSERT_GE(f->CmbTipo->findData(kTipo), 0);
        EXPECT_FALSE(f->BtnNuevo->isEnabled());
        // Choosing the type is what fills the titles and the list: before it "Nuevo" is disabled,
        // because a booklet belongs to one type at one point of sale.
        f->CmbTipo->setCurrentIndex(f->CmbTipo->findData(kTipo));
        const QString nombre = GetNombreComprobante(kTipo);
        EXPECT_EQ(f->GrpTalonarios->title(), "Talonarios de " + nombre + " del Pto.Vta.0002");
        EXPECT_TRUE(f->LblSinTalonarios->isVisible());
        EXPECT_EQ(f->LblSinTalonarios->text(), "Sin talonarios " + nombre + " de 0002");

        // "&Nuevo": date, first number, last number (proposed first + 498).
        AlMostrarse<TFrmDlgFecha>([](TFrmDlgFecha *d) {
            EXPECT_EQ(d->windowTitle(), "Fecha Alta");
            QTest::keyClick(d, Qt::Key_F2);
            AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *d) {
                EXPECT_EQ(d->JvSpnEditCant->value(), 1);
                QTest::keyClick(d, Qt::Key_F2);
                AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *d) {
                    EXPECT_EQ(d->windowTitle(), "Indique el ultimo nro. del Talonario");
                    EXPECT_EQ(d->JvSpnEditCant->value(), 499);
                    // Replaces the proposed 499 so that the booklet covers 1 to 5, with number 3
                    // missing in the middle and 5 not yet issued.
                    d->JvSpnEditCant->setValue(5);
                    QTest::keyClick(d, Qt::Key_F2);
                });
            });
        });
        // The date and the two number dialogs are answered during this click, so the booklet is
        // already stored and listed when it returns.
        f->BtnNuevo->click();
        ASSERT_EQ(f->MyQTalonarios->recordCount(), 1);
        EXPECT_EQ(f->MyQTalonarios->fieldByName("Talonario").asString(), "1-5");
        // The last number issued is 4, so 5 - 4 = 1 is left. The gap at 3 isn't counted as a form
        // left, though the check below does report it.
        EXPECT_EQ(f->MyQTalonarios->fieldByName("Restan").asInteger(), 1);
        EXPECT_TRUE(f->BtnConsultar->isEnabled());

        f->BtnConsultar->click();
        EXPECT_TRUE(f->GrpComprobantes->isVisible());
        EXPECT_EQ(f->width(), 1120);
        EXPECT_EQ(f->GrpComprobantes->title(), nombre + " del Talonario 1-5");
        EXPECT_EQ(f->MyQTalComps->recordCount(), 5);
        // a row without a voucher opens nothing; a found one opens the voucher
        f->MyQTalComps->setRecNo(3);
        f->AbrirComprobanteActual();
        // Row 3 is number 3, which has no voucher, so the hook must not have been called and the
        // id is still 0.
        EXPECT_EQ(abierto, 0);
        f->MyQTalComps->first();
        f->AbrirComprobanteActual();
        EXPECT_EQ(abierto, uno);
        f->BtnImprimirInforme->click();
        // Saves a picture of the screen only when the environment variable names a directory; a
        // normal run skips it and no expectation depends on it.
        if (const QString dir = qEnvironmentVariable("CORVANTA_LISTADOS_DIR"); !dir.isEmpty())
            f->grab().save(QDir(dir).filePath(QStringLiteral("talonarios_pantalla.png")));

        // another type hides the check again
        f->CmbTipo->setCurrentIndex(f->CmbTipo->findData(kTipo) == 0 ? 1 : 0);
        EXPECT_FALSE(f->GrpComprobantes->isVisible());
        EXPECT_EQ(f->width(), 770);
        // Going back to the type brings its booklet into the list again, so that the delete button
        // has a current row to work on.
        f->CmbTipo->setCurrentIndex(f->CmbTipo->findData(kTipo));
        f->BtnElimina->click();
        EXPECT_EQ(f->MyQTalonarios->recordCount(), 0);
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarTalonarios();
    EXPECT_EQ(guion.textos(), QStringList { "Seguro de eliminar el Talonario ?" });
    ASSERT_EQ(captura.vistos().size(), 1u);
    const pruebas::TListadoVisto &v = captura.vistos()[0];
    EXPECT_EQ(v.titulo, "Comprobantes de Talonario");
    for (const QString &t : { QStringLiteral("0002-00000001"),
             QStringLiteral("* NO SE ENCUENTRA 3 *"), QStringLiteral("* NO SE ENCUENTRA 5 *"),
             QStringLiteral("Cantidad de Comprobantes : 5"), QStringLiteral("Página 1") })
        EXPECT_TRUE(v.textos.contains(t)) << t.toStdString();
    // in number order
    EXPECT_LT(v.textos.indexOf("* NO SE ENCUENTRA 3 *"), v.textos.indexOf("0002-00000004"));
    ASSERT_EQ(v.paginas.size(), 1);
    EXPECT_GT(pruebas::Tinta(v.paginas[0]), 0.001);
    // Deleting keeps the row and changes its state to 22, so the booklet leaves the list but stays
    // in the table.
    EXPECT_EQ(valor("SELECT Estado FROM PuntosDeVentas_Talonarios").toInt(), 22);
}
