// The bulk registry form driven as a user would: the progress window, the list, the store.

#include "companies/frmpadron.h"
#include "foundation/kzstring.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/companies/padrones_prueba.h"
#include "tests/support/msjguion.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

namespace {

using dialogos::AlMostrarse;

// Runs the registry flow for real against the test server: set-up writes the connection settings
// to the ini, and the tests then call the blocking entry point as the application would. What the
// user does is queued beforehand with AlMostrarse, whose callback acts on the window once it is
// shown, so the hook has to be in place before the call. Results are read back from
// Empresas_PercRet and from the messages that MsjGuion recorded.
class FrmPadronTest : public PadronMasivoTest
{
protected:
    void SetUp() override
    {
        PadronMasivoTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so without this
        // check the settings below would be written for a database that was not prepared.
        if (HasFatalFailure())
            return;
        const auto p = testsupport::serverParams();
        const QString seccion = QStringLiteral("Padron ARBA");
        EscribirIniString(seccion, QStringLiteral("Servidor1"), p.host);
        EscribirIniString(seccion, QStringLiteral("Puerto1"), QString::number(p.port));
        EscribirIniString(seccion, QStringLiteral("Base1"), databaseName());
        EscribirIniString(seccion, QStringLiteral("Usuario1"), p.user);
        // The password goes through EncriptarTexto; the other four values are stored as they are.
        EscribirIniString(seccion, QStringLiteral("Clave1"), EncriptarTexto(p.password));
    }
};

} // namespace

TEST_F(FrmPadronTest, ListsWhatWasFoundAndStoresItOnRequest)
{
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmPadron>([](TFrmPadron *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Padron ARBA de mis Empresas"));
        EXPECT_EQ(f->MyQPadronTMP->recordCount(), 1);
        // The company with the bad CUIT is counted apart and is not a row of the list, which holds
        // one record.
        EXPECT_EQ(f->StatusBar->text(),
            QStringLiteral("Empresas en Padron 1 - Empresas con CUIT incorrecto : 1"));
        EXPECT_EQ(f->Grilla->columnTitle(3), QStringLiteral("Cambio"));
        QTest::mouseClick(f->BtnActualizar, Qt::LeftButton);
    });
    MostrarPadronArba(marzo());
    EXPECT_EQ(guion.textos(),
        QStringList(QStringLiteral("Seguro de actualizar los porcentajes de Perc./Ret.?")));
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_PercRet WHERE Estado = 20 AND "
                                      "Id_Provincia = 2 AND Id_Empresa = %1 AND Percepcion = 2.3")
                           .arg(a)),
        1);
    // This query reads the state itself, not a count: the row of b must end at 22, so updating
    // also retires a row.
    EXPECT_EQ(
        cantidad(
            QStringLiteral("SELECT Estado FROM Empresas_PercRet WHERE Id_Empresa = %1").arg(b)),
        22);
}

TEST_F(FrmPadronTest, SalirStoresNothing)
{
    MsjGuion guion;
    AlMostrarse<TFrmPadron>(
        [](TFrmPadron *f) { QTest::mouseClick(f->BtnAceptar, Qt::LeftButton); });
    MostrarPadronArba(marzo());
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_PercRet WHERE Estado = 20"), 2);
}

TEST_F(FrmPadronTest, TheProgressWindowCancelsWithoutAHalfResult)
{
    // Enough companies for the window to be seen while the loop runs.
    QStringList filas;
    // With the four companies already there, the 400 added make the 404 that the label must end
    // with.
    for (int i = 0; i < 400; ++i)
        filas
            << QStringLiteral("(%1, 1, 'M%2', 'Muchas', '20123456786', 'C', 20)").arg(kUno).arg(i);
    exec(QStringLiteral(
             "INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, CUIT, Clase, "
             "Estado) VALUES ")
        + filas.join(u','));
    MsjGuion guion;
    bool visto = false;
    AlMostrarse<QProgressDialog>([&visto](QProgressDialog *p) {
        visto = true;
        EXPECT_TRUE(p->labelText().startsWith(QStringLiteral("Buscando Empresas en Padron ARBA ")))
            << t(p->labelText());
        EXPECT_TRUE(p->labelText().endsWith(QStringLiteral(" de 404"))) << t(p->labelText());
        p->cancel();
    });
    bool formulario = false;
    // A guard: if the form did open after the cancel, it is noted and closed, so the test fails
    // instead of waiting in it.
    AlMostrarse<TFrmPadron>([&formulario](TFrmPadron *f) {
        formulario = true;
        f->reject();
    });
    MostrarPadronArba(marzo());
    EXPECT_TRUE(visto);
    EXPECT_FALSE(formulario);
    // The same two live rows as when the user leaves without updating.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_PercRet WHERE Estado = 20"), 2);
    // Lets pending events run while the locals captured by reference still exist.
    QTest::qWait(50);
}

TEST_F(FrmPadronTest, NoRegistryServerIsReported)
{
    EscribirIniString(QStringLiteral("Padron AGIP"), QStringLiteral("Servidor1"), QString());
    MsjGuion guion;
    MostrarPadronAgip(marzo());
    EXPECT_EQ(guion.textos(),
        QStringList(QStringLiteral(
            "Imposible conectar a servidor KzAgip. Comuniquese con el Depto.Técnico.")));
}
