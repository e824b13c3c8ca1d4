// The VAT book's own codes: the first filling of each mapping screen (also by eight workstations
// at once), and Yes, No and Cancel on leaving an edited screen.

#include "foundation/dtmodfiltro.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "taxbooks/codigospropioslibroiva.h"
#include "taxbooks/pantalla/frmlibroivacampospersonalizados.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesiondtmod.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Gives the tests entity 5, current in the session and without mapping rows, so the first opening
// of a screen has to fill its table. Entity 6 already has a code of its own for voucher type 12;
// the tests read it again to show that filling and saving stay within one entity.
class CodigosLibroIVATest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
             "(5, '20111111112', 'Cinco SA', 2), (6, '20222222223', 'Seis SA', 2)");
        exec("INSERT INTO LibroIvaCodCompsCustom (Id_Entidad, TipoSistema, CodCustom) VALUES "
             "(6, 12, 'OTRA')");
    }
    // A fatal assertion in the base SetUp returns only from that function. Without the check, the
    // entity would be looked up in a session that may never have started.
    void SetUp() override
    {
        DtModSessionTest::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(PosicionarEntidad(5));
        }
    }
    int cuenta(const char *sql) { return valor(QString::fromLatin1(sql)).toInt(); }
};

TEST_F(CodigosLibroIVATest, LaPrimeraAperturaLlenaLasTablasDeLaEntidadUnaSolaVez)
{
    struct Caso
    {
        TCodigosLIVA tabla;
        // Holds a query rather than a number, so that the fixed "SELECT 30" and the counts taken
        // from the server go through the same cuenta() call.
        const char *filasEsperadas; // the rows of kztables that the filling copies
        const char *filas;
    };
    const Caso casos[] = {
        { TCodigosLIVA::Comprobantes, "SELECT 30",
            "SELECT COUNT(*) FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 5" },
        { TCodigosLIVA::CondicionesIVA,
            "SELECT COUNT(*) FROM kztables.CondicionesIVAVur WHERE Activo",
            "SELECT COUNT(*) FROM LibroIvaCodCondIVACustom WHERE Id_Entidad = 5" },
        { TCodigosLIVA::TiposDocumento, "SELECT COUNT(*) FROM kztables.TipoDocumentos WHERE Activo",
            "SELECT COUNT(*) FROM LibroIvaTipoDocCustom WHERE Id_Entidad = 5" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(DefCodigosLIVA(c.tabla).Tabla);
        const int esperadas = cuenta(c.filasEsperadas);
        // With an empty source table the comparisons below would pass as 0 against 0 and prove
        // nothing.
        ASSERT_GT(esperadas, 0);
        TFrmLibroIVACodigosCustom f(c.tabla);
        f.Abrir();
        EXPECT_EQ(cuenta(c.filas), esperadas);
        EXPECT_EQ(f.MyQTmp->recordCount(), esperadas);
        EXPECT_FALSE(f.MyQTmp->field(0).asString().isEmpty());
        f.Abrir();
        EXPECT_EQ(cuenta(c.filas), esperadas) << "a second opening adds nothing";
        // Called without the screen, the filling returns the number of rows it inserted, hence 0
        // once the table is full.
        EXPECT_EQ(LlenarCodigosLIVA(c.tabla, 5), 0);
    }
    // Joins each type with its code and sorts by the numeric type, so 125 comes last and not right
    // after 12.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(TipoSistema, CodCustom) ORDER BY TipoSistema) "
                    "FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 5 AND TipoSistema IN (12, "
                    "20, 33, 47, 125)")
                  .toString(),
        QStringLiteral("12FCA,20NCC,33NDC,47FCE,125NCM"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM LibroIvaCodCondIVACustom WHERE Id_Entidad = 5 AND "
                     "CodCondIVASistema IN (0, 127)"),
        0)
        << "inactive conditions get no row";
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 6"), 1)
        << "another entity's rows are left alone";
    // The key allows one row per entity and system code.
    QSqlQuery q(db());
    EXPECT_FALSE(q.exec("INSERT INTO LibroIvaCodCompsCustom (Id_Entidad, TipoSistema) VALUES "
                        "(5, 12)"));
    // 1062 is MySQL's duplicate-key error; checking it rules out an insert refused for some other
    // reason.
    EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("1062"));
}

// Edits live in the screen's MyQTmp until the answer is Yes. Each step therefore checks the stored
// row with its own query, apart from what the screen shows.
TEST_F(CodigosLibroIVATest, SalirPreguntaYGuardaSoloConSi)
{
    TFrmLibroIVACodigosCustom f(TCodigosLIVA::Comprobantes);
    f.Abrir();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tipos de comprobantes personalizados"));
    // Leaves the row in edit state without posting it, as when the user goes straight from the
    // cell to the exit. A failed ASSERT ends only the lambda.
    auto editar = [&](const char *codigo) {
        ASSERT_TRUE(f.MyQTmp->locate(QStringLiteral("TipoSistema"), 12));
        f.MyQTmp->edit();
        f.MyQTmp->fieldByName(QStringLiteral("CodCustom")).setAsString(QString::fromLatin1(codigo));
    };
    const char *leer = "SELECT CodCustom FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 5 AND "
                       "TipoSistema = 12";
    {
        MsjGuion guion;
        f.Salir();
        EXPECT_TRUE(guion.pedidos().empty()) << "nothing edited: no question";
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    editar("F-A");
    ASSERT_TRUE(f.Modifico);
    {
        MsjGuion guion;
        guion.responder(QMessageBox::Cancel);
        // The earlier Salir left Rejected as the result. -1 is neither Rejected nor Accepted, so
        // finding it unchanged afterwards shows that Cancel did not close the dialog.
        f.setResult(-1);
        f.Salir();
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Desea guardar los cambios realizados?"));
        EXPECT_EQ(f.result(), -1) << "Cancel: the screen stays";
        EXPECT_EQ(f.MyQTmp->fieldByName(QStringLiteral("CodCustom")).asString(), "F-A");
        EXPECT_EQ(valor(QString::fromLatin1(leer)).toString(), QStringLiteral("FCA"));
    }
    {
        MsjGuion guion;
        guion.responderNo();
        f.Salir();
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(valor(QString::fromLatin1(leer)).toString(), QStringLiteral("FCA"));
    }
    f.Abrir();
    EXPECT_EQ(f.MyQTmp->fieldByName(QStringLiteral("CodCustom")).asString(), "FCA")
        << "the copy left after No is built again";
    editar("F-A");
    {
        MsjGuion guion;
        guion.responderSi();
        f.Salir();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(valor(QString::fromLatin1(leer)).toString(), QStringLiteral("F-A"));
    // The schema's own look-up function must see the saved code too, not just the table query.
    EXPECT_EQ(valor("SELECT GetLibroIvaCodCompsCustom(5, 12)").toString(), QStringLiteral("F-A"));
    EXPECT_EQ(valor("SELECT CodCustom FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 6").toString(),
        QStringLiteral("OTRA"));
}

// Entity 7 has no mapping rows, so all eight workers compete to insert the same 30.
TEST_F(CodigosLibroIVATest, OchoPuestosQueAbrenLaPantallaALaVezDejanUnSoloJuego)
{
    constexpr int kPuestos = 8;
    // Each thread must arrive, even one whose connection failed. That is why the wait comes before
    // the test of abierta; a thread leaving earlier would block the others for good.
    std::latch listos(kPuestos);
    std::atomic<int> insertadas { 0 };
    // Sized before the threads start and never resized; each thread writes only its own slot, so
    // no lock is needed.
    std::vector<std::string> errores(kPuestos);
    std::vector<std::thread> hilos;
    for (int p = 0; p < kPuestos; ++p)
        hilos.emplace_back([&, p] {
            // Created inside the thread because a Qt SQL connection may be used only by the thread
            // that opened it; the number keeps the names distinct.
            platform::Connection c(nullptr, QStringLiteral("codigos_puesto%1").arg(p));
            const bool abierta = testsupport::openOnTestServer(&c, databaseName());
            listos.arrive_and_wait();
            if (!abierta) {
                errores[size_t(p)] = "sin conexión";
                return;
            }
            // An exception leaving a thread function would terminate the whole program, so it is
            // kept as text and checked after the join.
            try {
                insertadas += LlenarCodigosLIVA(TCodigosLIVA::Comprobantes, 7, &c);
            } catch (const std::exception &e) {
                errores[size_t(p)] = e.what();
            }
        });
    for (std::thread &h : hilos)
        h.join();
    for (const std::string &e : errores)
        EXPECT_EQ(e, "");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM LibroIvaCodCompsCustom WHERE Id_Entidad = 7"), 30);
    // The workers' counts must add up to the rows stored: one that finds the rows already there
    // reports 0 for them.
    EXPECT_EQ(insertadas.load(), 30);
}

} // namespace
