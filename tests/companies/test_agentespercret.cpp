// The entity's perception and withholding agent registrations: checks, concept, deletion and
// the form's keys.

#include "companies/frmagentepercretsabm.h"
#include "foundation/dtmodescalares.h"
#include "platform/db/query.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using AgentesTest = EmpresasTest;
using dialogos::AlMostrarse;
using dialogos::Reemplazar;

// Checks how agent registrations are saved, refused, looked up and deleted, first by direct calls
// and then through the form, reading the table back with SQL. This helper builds gross income
// records that differ only in agent type and province, so each test controls exactly what makes
// two of them clash.
TRAgentePercRet ingresosBrutos(const char *tipo, int provincia)
{
    TRAgentePercRet r;
    r.TipoAgente = QString::fromUtf8(tipo);
    r.Id_TipoTributo = 2;
    r.Id_Organismo = 3;
    r.Id_Provincia = provincia;
    r.PorcDefault = TImporte::DesdeTexto(QStringLiteral("3.5"));
    return r;
}

} // namespace

TEST_F(AgentesTest, RefusesADuplicateRegistrationAndBuildsTheConcept)
{
    // Every stored row is stamped with this user, which the query on the table below expects.
    UsuarioActual.Usuario = QStringLiteral("ana");
    MsjGuion guion;
    TRAgentePercRet perc = ingresosBrutos("Percepción", 2);
    perc.ImporteMinimo = TImporte::DesdeTexto(QStringLiteral("150000.50")); // past the old 999.99
    // Saving also fills the record passed in: the concept, the group and the new id, which the
    // deletion further down relies on.
    ASSERT_TRUE(GuardarAgentePercRet(perc));
    EXPECT_EQ(perc.Concepto, QStringLiteral("Perc.Ingresos Brutos de Buenos Aires"));
    EXPECT_EQ(perc.Id_GrupoAFIP, 2);
    TRAgentePercRet otra = ingresosBrutos("Percepción", 2);
    // Same type, tax and province as the first one, hence refused. Changing the type alone or the
    // province alone, as the next two do, is enough to be accepted.
    EXPECT_FALSE(GuardarAgentePercRet(otra));
    TRAgentePercRet ret = ingresosBrutos("Retención", 2);
    EXPECT_TRUE(GuardarAgentePercRet(ret));
    EXPECT_EQ(ret.Concepto, QStringLiteral("Ret.Ingresos Brutos de Buenos Aires"));
    TRAgentePercRet ciudad = ingresosBrutos("Percepción", 1);
    EXPECT_TRUE(GuardarAgentePercRet(ciudad));
    TRAgentePercRet iva;
    iva.TipoAgente = QStringLiteral("Percepción");
    iva.Id_TipoTributo = 3;
    iva.Id_Provincia = 5; // only gross income has a province
    EXPECT_TRUE(GuardarAgentePercRet(iva));
    // The province given is dropped: it is missing from the concept and stored as NULL, the "-" in
    // the last row below.
    EXPECT_EQ(iva.Concepto, QStringLiteral("Perc.IVA"));
    EXPECT_EQ(iva.Id_GrupoAFIP, 1);
    // Province 3 is not used by any stored row, so these two can only fail for the missing type
    // and the missing tax.
    TRAgentePercRet sinTipo = ingresosBrutos("", 3);
    TRAgentePercRet sinTributo = ingresosBrutos("Retención", 3);
    sinTributo.Id_TipoTributo = 0;
    EXPECT_FALSE(GuardarAgentePercRet(sinTipo));
    EXPECT_FALSE(GuardarAgentePercRet(sinTributo));
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("El Tributo ya se encuentra asignado."),
            QStringLiteral("Debe especificar el tipo de Agente."),
            QStringLiteral("Debe asignar un Tributo.") }));
    // IFNULL is needed because CONCAT gives NULL if any part is NULL. Four rows in order of id
    // show that the three refused records left nothing behind.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT(Id_Entidad = %1, ':', IFNULL(Id_Provincia, '-'), ':', "
                  "CAST(ImporteMinimo AS DECIMAL(12,2)), ':', Usuario, ':', FechaAlta = CURDATE(), "
                  "':', Estado) "
                  "FROM Entidades_AgentePercRet ORDER BY Id_AgentePercRet")
                          .arg(kUno)),
        QStringList({ "1:2:150000.50:ana:1:20", "1:2:0.00:ana:1:20", "1:1:0.00:ana:1:20",
            "1:-:0.00:ana:1:20" }));

    // A deleted registration no longer counts, and its place can be taken again.
    EXPECT_TRUE(EsAgentePercRet(true, 2, 2));
    // Only the perception goes: the withholding for the same tax and province still counts, and
    // the duplicate refused earlier can now be saved.
    EXPECT_TRUE(EliminarAgentePercRet(perc.Id_AgentePercRet));
    EXPECT_FALSE(EsAgentePercRet(true, 2, 2));
    EXPECT_TRUE(EsAgentePercRet(false, 2, 2));
    EXPECT_TRUE(GuardarAgentePercRet(otra));
}

TEST_F(AgentesTest, TheFormSavesWithItsButtonAndF2LeavesWithoutSaving)
{
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmAgentePercsRetsABM>([](TFrmAgentePercsRetsABM *f) {
        EXPECT_TRUE(f->PnlEditBtns->isVisible());
        QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
        // Entries are picked by their stored value, not by position, so reordering the combo does
        // not break the test.
        f->CboTipoAgente->setCurrentIndex(f->CboTipoAgente->findData(QStringLiteral("Percepción")));
        f->CboTributo->setCurrentIndex(f->CboTributo->findData(2));
        // The province combo follows the tax: shown for tax 2, hidden for tax 3 further down.
        EXPECT_TRUE(f->CboProvincia->isVisibleTo(f));
        f->CboProvincia->setCurrentIndex(f->CboProvincia->findData(2));
        // The form takes a decimal comma, while DesdeTexto above is given a point; the stored
        // value reads 2.50.
        Reemplazar(f->EdPorcDefault, QStringLiteral("2,5"));
        QTest::mouseClick(f->BtnGrabar, Qt::LeftButton);
        EXPECT_FALSE(f->Editando);
        EXPECT_EQ(f->MyQAgentes->recordCount(), 1);
        // An unsaved edit is dropped by F2, which still closes with OK.
        QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
        f->CboTipoAgente->setCurrentIndex(f->CboTipoAgente->findData(QStringLiteral("Retención")));
        f->CboTributo->setCurrentIndex(f->CboTributo->findData(3));
        EXPECT_FALSE(f->CboProvincia->isVisibleTo(f));
        QTest::keyClick(f, Qt::Key_F2);
    });
    qint32 id = 0;
    EXPECT_EQ(MostrarAgentePercRet({}, id), QMessageBox::Ok);
    // A single row proves that the withholding left unsaved at F2 never reached the table.
    EXPECT_EQ(columna("SELECT CONCAT(TipoAgente, ':', Concepto, ':', PorcDefault) FROM "
                      "Entidades_AgentePercRet"),
        QStringList(QStringLiteral("Percepción:Perc.Ingresos Brutos de Buenos Aires:2.50")));
    // The id went in as 0 and comes back as that of the saved registration.
    EXPECT_EQ(id, cantidad("SELECT Id_AgentePercRet FROM Entidades_AgentePercRet"));

    // Choose-only mode stands on the given row and hides the editing.
    AlMostrarse<TFrmAgentePercsRetsABM>([](TFrmAgentePercsRetsABM *f) {
        // A title in the first argument turns on choose-only mode; the empty one above gave the
        // editing buttons.
        EXPECT_FALSE(f->PnlEditBtns->isVisible());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Elija"));
        QTest::mouseClick(
            f->BtnElimina, Qt::LeftButton); // hidden: does nothing visible to the user
        QTest::keyClick(f, Qt::Key_Escape);
    });
    const qint32 antes = id;
    // Escape cancels, and the caller's id must come back untouched.
    EXPECT_EQ(MostrarAgentePercRet(QStringLiteral("Elija"), id), QMessageBox::Cancel);
    EXPECT_EQ(id, antes);
}
