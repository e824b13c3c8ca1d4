// The bank, card and card-plan masters: a bank typed and accepted at once comes back as the
// picker's answer, referenced banks and cards are not deleted and every delete asks, plan numbers
// never repeat a surviving one and an edit keeps its number.

#include "accounts/serviciosmedioscobro.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/treasury/cheques_prueba.h"
#include "treasury/pantalla/frmbancosabm.h"
#include "treasury/pantalla/frmtarjetasabm.h"
#include "treasury/pantalla/frmtarjetasplanesabm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::Reemplazar;

using BancosTarjetasTest = ChequesTesoreriaTest;

TEST_F(BancosTarjetasTest, BancoNuevoAceptadoEsLaRespuesta)
{
    // The script is armed first because MostrarBancosABM comes back only once the form has been
    // answered; armed afterwards, it would find no form to act on.
    AlMostrarse<TFrmBancosABM>([](TFrmBancosABM *f) {
        QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
        Reemplazar(f->DBEditCodigo, QStringLiteral("ZETA"));
        Reemplazar(f->DBEditNombre, QStringLiteral("Banco Zeta"));
        // No separate save comes before F2, so this one key has to store the new bank and also
        // accept it as the answer.
        QTest::keyClick(f, Qt::Key_F2);
    });
    QString codigo;
    ASSERT_TRUE(ServiciosMediosCobro().MostrarBancosABM(codigo));
    EXPECT_EQ(codigo, QStringLiteral("ZETA"));
    // Activo was never typed, so the 1 shows that a new bank is stored as active by default.
    EXPECT_EQ(valor("SELECT CONCAT(NombreEntidad, '|', Activo) FROM EntidadesBancarias WHERE "
                    "CodigoEntidad = 'ZETA'")
                  .toString(),
        QStringLiteral("Banco Zeta|1"));

    AlMostrarse<TFrmBancosABM>([](TFrmBancosABM *f) { QTest::keyClick(f, Qt::Key_Escape); });
    EXPECT_FALSE(ServiciosMediosCobro().MostrarBancosABM(codigo));
    // The variable still held ZETA from the first call, so an empty value proves that cancelling
    // clears it and leaves no stale code for the caller.
    EXPECT_TRUE(codigo.isEmpty());
}

TEST_F(BancosTarjetasTest, BancoNombradoPorUnChequeNoSeElimina)
{
    // Ids from 900 up keep these two rows apart from the other banks, and the counts below rely on
    // that range.
    exec("INSERT INTO EntidadesBancarias (Id_EntidadBancaria, CodigoEntidad, NombreEntidad) "
         "VALUES (900, 'AAUSADO', 'AA Usado'), (901, 'AALIBRE', 'AA Libre')");
    exec("INSERT INTO Cheques (Id_Entidad, NroInterno, Id_EntidadBancaria, Estado) VALUES "
         "(5, '1', 900, 20)");
    TFrmBancosABM f;
    f.Abrir();
    // Deletes the bank with the given code and returns the texts shown. The script is new on each
    // call, so one deletion's messages never mix with another's; without responderSi the question
    // is not confirmed.
    const auto eliminar = [&](const char *codigo, bool si) {
        EXPECT_TRUE(f.MyQBancos->locate(QStringLiteral("CodigoEntidad"), QLatin1String(codigo)));
        MsjGuion guion;
        if (si)
            guion.responderSi();
        f.Elimina();
        return guion.textos();
    };
    // The order matters: the question comes first even for a bank in use, and the refusal follows
    // only after the yes.
    EXPECT_EQ(eliminar("AAUSADO", true),
        (QStringList { "Seguro de eliminar Banco : AAUSADO",
            "No se puede eliminar el Banco AAUSADO: hay cheques que lo nombran." }));
    EXPECT_EQ(eliminar("AALIBRE", false), (QStringList { "Seguro de eliminar Banco : AALIBRE" }));
    // One refusal and one unconfirmed question have passed by now, so both rows must still be
    // there.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM EntidadesBancarias WHERE Id_EntidadBancaria >= 900"), 2);
    eliminar("AALIBRE", true);
    EXPECT_EQ(columna("SELECT CodigoEntidad FROM EntidadesBancarias WHERE "
                      "Id_EntidadBancaria >= 900"),
        (QStringList { "AAUSADO" }));
}

TEST_F(BancosTarjetasTest, TarjetasGuardanElBancoYNoSeEliminanSiSeUsan)
{
    exec("INSERT INTO Tarjetas (Id_Tarjeta, CodigoTarjeta, NombreTarjeta) VALUES "
         "(900, 'AAPLAN', 'AA Con plan'), (901, 'AACAJA', 'AA Con caja'), "
         "(902, 'AALIBRE', 'AA Libre')");
    // Each of the first two cards is held by a different table, 900 by a plan and 901 by a cash
    // row, so both checks are exercised; nothing refers to 902.
    exec("INSERT INTO TarjetasPlanes (Id_Entidad, Id_Sucursal, Id_Tarjeta, NroPlan, Cuotas, "
         "Estado) VALUES (5, 1, 900, 1, 3, 20)");
    exec("INSERT INTO Caja (Id_Tarjeta) VALUES (901)");
    TFrmTarjetasABM f;
    f.Abrir();
    for (const char *codigo : { "AAPLAN", "AACAJA" }) {
        ASSERT_TRUE(f.MyQTarjetas->locate(QStringLiteral("CodigoTarjeta"), QLatin1String(codigo)));
        MsjGuion guion;
        guion.responderSi();
        f.Elimina();
        // Two dialogs are expected, the question and then the refusal, which is why the last one
        // is examined.
        ASSERT_EQ(guion.pedidos().size(), 2u) << codigo;
        EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("No se puede eliminar")));
    }
    ASSERT_TRUE(f.MyQTarjetas->locate(QStringLiteral("CodigoTarjeta"), QStringLiteral("AALIBRE")));
    {
        MsjGuion guion;
        // No yes is scripted, so the card survives and remains the current row for the edit that
        // follows.
        f.Elimina();
        EXPECT_EQ(guion.textos(), (QStringList { "Seguro de eliminar la Tarjeta : AALIBRE?" }));
    }
    // The credited bank account is stored as the company's id.
    f.Edita();
    f.CmbBcoAcred->setCurrentIndex(f.CmbBcoAcred->findText(QStringLiteral("BCO2")));
    ASSERT_TRUE(f.Grabar());
    // The combo is searched by the text BCO2, but the column must receive the id 61.
    EXPECT_EQ(entero("SELECT Id_BcoAcred FROM Tarjetas WHERE Id_Tarjeta = 902"), 61);
    {
        MsjGuion guion;
        guion.responderSi();
        f.Elimina();
    }
    EXPECT_EQ(columna("SELECT CodigoTarjeta FROM Tarjetas WHERE Id_Tarjeta >= 900 ORDER BY 1"),
        (QStringList { "AACAJA", "AAPLAN" }));
}

TEST_F(BancosTarjetasTest, NumerosDePlanes)
{
    TFrmTarjetasPlanesABM f;
    f.Abrir();
    ASSERT_TRUE(f.MyQTarjetas->locate(QStringLiteral("CodigoTarjeta"), QStringLiteral("VISA")));
    // Adds a plan to whichever card is current in MyQTarjetas and returns what GrabarPlan answers,
    // so the card has to be located beforehand.
    const auto nuevo = [&](int cuotas, const char *interes) {
        f.Nuevo();
        f.EdCuotas->setValue(cuotas);
        f.EdInteres->setText(QLatin1String(interes));
        return f.GrabarPlan();
    };
    // Lists VISA's plans in order of creation as number:instalments:interest:state. Deleted plans
    // are included because the state is shown, not filtered.
    const auto planes = [&] {
        return columna("SELECT CONCAT(NroPlan, ':', Cuotas, ':', TRUNCATE(PorcInteres, 2), ':', "
                       "Estado) FROM TarjetasPlanes P JOIN Tarjetas T USING (Id_Tarjeta) WHERE "
                       "T.CodigoTarjeta = 'VISA' ORDER BY Id_TarjetaPlan");
    };
    ASSERT_TRUE(nuevo(3, "0"));
    ASSERT_TRUE(nuevo(6, "10,5"));
    ASSERT_TRUE(nuevo(12, "20"));
    ASSERT_TRUE(f.MyQPlanes->locate(QStringLiteral("NroPlan"), 2));
    {
        MsjGuion guion;
        guion.responderSi();
        f.Elimina();
        EXPECT_EQ(guion.textos(), (QStringList { "Seguro de eliminar el plan?" }));
    }
    // Plans 1 and 3 survive here. Counting them and adding one would give 3 again, so the expected
    // number is 4; plan 2 stays in the table with state 22.
    ASSERT_TRUE(nuevo(18, "30"));
    EXPECT_EQ(
        planes(), (QStringList { "1:3:0.00:20", "2:6:10.50:22", "3:12:20.00:20", "4:18:30.00:20" }))
        << "the new plan does not repeat the surviving 3";

    // An edit keeps the number.
    ASSERT_TRUE(f.MyQPlanes->locate(QStringLiteral("NroPlan"), 1));
    f.Edita();
    f.EdCuotas->setValue(4);
    ASSERT_TRUE(f.GrabarPlan());
    // Only the instalments change, from 3 to 4; the number, interest and state stay as they were.
    EXPECT_EQ(planes().first(), QStringLiteral("1:4:0.00:20"));

    // A cancelled new plan leaves "&Nuevo" available; a bad interest stores nothing.
    f.Nuevo();
    EXPECT_FALSE(f.BtnNuevo->isEnabled());
    f.CancelarPlan();
    EXPECT_TRUE(f.BtnNuevo->isEnabled());
    {
        MsjGuion guion;
        EXPECT_FALSE(nuevo(2, "abc"));
    }
    // The four are plans 1, 3 and 4 plus the deleted 2; a stored "abc" plan would make five.
    EXPECT_EQ(planes().size(), 4);
    // Another card has its own numbers.
    ASSERT_TRUE(f.MyQTarjetas->locate(QStringLiteral("CodigoTarjeta"), QStringLiteral("AMEX")));
    // Moving to another card must also refresh the plan list, and with no plan to act on, editing
    // is disabled.
    EXPECT_EQ(f.MyQPlanes->recordCount(), 0);
    EXPECT_FALSE(f.BtnEdita->isEnabled());
    ASSERT_TRUE(nuevo(1, "0"));
    // VISA has already reached 4, so a 1 here shows that numbering is counted per card.
    EXPECT_EQ(entero("SELECT NroPlan FROM TarjetasPlanes P JOIN Tarjetas T USING (Id_Tarjeta) "
                     "WHERE T.CodigoTarjeta = 'AMEX'"),
        1);
}

} // namespace
} // namespace pruebas
