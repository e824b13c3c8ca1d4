// The entity and branch maintenance forms driven as a user would, offscreen, on a full company
// database.

#include "companies/frmentidades.h"
#include "companies/frmsucursales.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/companies/entidades_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <utility>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;
using dialogos::Escribir;

// Sends real mouse events instead of calling click(), so the button reacts as it would to a user
// and a disabled one does nothing.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

using FrmEntidadesTest = EntidadesTest;

} // namespace

TEST_F(FrmEntidadesTest, EditingAnEntityKeepsTheCallersId)
{
    dosEntidades();
    MsjGuion guion;
    // The callback is registered first because MostrarDatosEntidades returns only after the form
    // has closed. Everything done to the form happens in here, and the results are checked after
    // the call.
    AlMostrarse<TFrmEntidadesABM>([](TFrmEntidadesABM *f) {
        EXPECT_EQ(f->EdRazonSocial->text(), QStringLiteral("Dos SRL"));
        EXPECT_EQ(f->EdCUIT->text(), FormatearCUIT(QStringLiteral("30712345671")));
        // A user who is not the supervisor: no new entities, no ids, no CUIT changes.
        EXPECT_FALSE(f->BtnNueva->isVisible());
        EXPECT_FALSE(f->DBTxtId->isVisible());
        EXPECT_FALSE(f->EdRazonSocial->isEnabled());
        // The form opens for viewing only. This button unlocks the boxes and blocks navigation, so
        // a half-made edit cannot be carried over to another entity.
        clic(f->BtnEdita);
        EXPECT_TRUE(f->EdRazonSocial->isEnabled());
        EXPECT_FALSE(f->EdCUIT->isEnabled());
        EXPECT_FALSE(f->BtnSiguiente->isEnabled());
        // Only the first letter is changed to upper case; the rest stays as typed, giving "Dos y
        // cía srl".
        Completar(f->EdRazonSocial, QStringLiteral("dos y cía srl"));
        Completar(f->EdLocalidad, QStringLiteral("Villa María"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The id goes in and out: it selects the entity to show and receives the one chosen. After an
    // edit it has to be the same one.
    qint64 id = kDos;
    EXPECT_EQ(MostrarDatosEntidades(id), QMessageBox::Ok);
    EXPECT_EQ(id, kDos);
    TREntidad e;
    ASSERT_TRUE(CargarEntidad(kDos, e));
    EXPECT_EQ(e.RazonSocial, QStringLiteral("Dos y cía srl"));
    // The trade name was not typed, yet it is saved equal to the new company name.
    EXPECT_EQ(e.NombreFantasia, QStringLiteral("Dos y cía srl"));
    EXPECT_EQ(e.Localidad, QStringLiteral("Villa María"));
    // Stored as digits only, although the form shows it formatted.
    EXPECT_EQ(e.NroCUIT, QStringLiteral("30712345671"));
    EXPECT_TRUE(guion.pedidos().empty());

    // Browsing only: the id becomes the entity shown at the end; deleted ones are not shown.
    AlMostrarse<TFrmEntidadesABM>([](TFrmEntidadesABM *f) {
        EXPECT_EQ(f->EdRazonSocial->text(), QStringLiteral("Uno SA"));
        clic(f->BtnUltimo);
        EXPECT_EQ(f->EdRazonSocial->text(), QStringLiteral("Dos y cía srl"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // With 0 the form opens on the first entity. No edit is made, so F2 simply accepts the one on
    // display.
    id = 0;
    EXPECT_EQ(MostrarDatosEntidades(id), QMessageBox::Ok);
    EXPECT_EQ(id, kDos);

    // Cancel keeps what was typed out of the database.
    AlMostrarse<TFrmEntidadesABM>([](TFrmEntidadesABM *f) {
        clic(f->BtnEdita);
        Completar(f->EdRazonSocial, QStringLiteral("Perdido"));
        // A single Escape drops the edit and closes the form with Cancel, and the caller's id
        // stays as it was.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    id = kUno;
    EXPECT_EQ(MostrarDatosEntidades(id), QMessageBox::Cancel);
    EXPECT_EQ(id, kUno);
    EXPECT_EQ(
        valor("SELECT RazonSocial FROM Entidades WHERE Id_Entidad = 20111111112001").toString(),
        QStringLiteral("Uno SA"));
}

TEST_F(FrmEntidadesTest, SupervisorAddsAnEntityWithItsBranch)
{
    dosEntidades();
    // Set before the form opens, since the button for new entities and the id are shown to the
    // supervisor only.
    supervisor(true);
    MsjGuion guion;
    AlMostrarse<TFrmEntidadesABM>([](TFrmEntidadesABM *f) {
        EXPECT_TRUE(f->BtnNueva->isVisible());
        EXPECT_EQ(f->DBTxtId->text(), QStringLiteral("20111111112001"));
        clic(f->BtnNueva);
        EXPECT_EQ(f->EdRazonSocial->text(), QString());
        EXPECT_EQ(f->CmbCondIVA->currentData().toInt(), 2);
        Completar(f->EdRazonSocial, QStringLiteral("Tres SA"));
        Completar(f->EdCUIT, QStringLiteral("20-33333333-4"));
        // Saving a new entity opens the branch form from inside that save, so this second callback
        // has to be registered before F2 is pressed.
        AlMostrarse<TFrmSucursalesABM>([](TFrmSucursalesABM *s) {
            EXPECT_TRUE(s->PnlNavegacion->isVisible());
            EXPECT_EQ(s->LblRazonSocial->text(), QStringLiteral("Tres SA"));
            Completar(s->EdCodSucursal, QStringLiteral("T1"));
            QTest::keyClick(s, Qt::Key_F2);
        });
        QTest::keyClick(f, Qt::Key_F2);
    });
    qint64 id = kUno;
    EXPECT_EQ(MostrarDatosEntidades(id), QMessageBox::Ok);
    EXPECT_NE(id, kUno);
    // The id is built from the CUIT digits with more digits after them, as in 20111111112001,
    // which is 20111111112 followed by 001. Only the CUIT part is checked.
    EXPECT_TRUE(QString::number(id).startsWith(QLatin1String("20333333334"))) << id;
    EXPECT_EQ(CantidadEntidades(), 3);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CodSucursal FROM Sucursales WHERE Id_Entidad = %1").arg(id))
            .toString(),
        QStringLiteral("T1"));
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(FrmEntidadesTest, ActivitiesOfTheEntity)
{
    dosEntidades();
    MsjGuion guion;
    // One answer is enough: the repeated activity only gives a message, and the removal is the
    // only question asked.
    guion.responderSi();
    AlMostrarse<TFrmEntidadesABM>([](TFrmEntidadesABM *f) {
        EXPECT_FALSE(f->PnlActAgregar->isVisible());
        // The activity names are long: opening the strip must not widen the form.
        f->CmbActividad->addItem(QString(300, u'x'), qint64(-1));
        // Measured after the 300-character entry was added and before the strip is opened, so any
        // later growth is due to the strip.
        const int ancho = f->width();
        // The first pass assigns activity 8, and the second tries the same one again and must be
        // refused.
        for (int vez = 0; vez < 2; ++vez) {
            clic(f->BtnActNueva);
            // Lets the pending layout work finish; without it the width could be read before the
            // form had a chance to grow.
            QApplication::processEvents();
            EXPECT_EQ(f->width(), ancho);
            EXPECT_TRUE(f->PnlActAgregar->isVisible());
            EXPECT_FALSE(f->BtnActElimina->isEnabled());
            const int i = f->CmbActividad->findData(qint64(8));
            // findData returns -1 when the code is missing, and the assertion rejects index 0 too,
            // so the test stops before choosing a wrong entry.
            ASSERT_GT(i, 0);
            f->CmbActividad->setCurrentIndex(i);
            clic(f->BtnActGrabar);
        }
        // The second time it was refused and the strip stays open.
        EXPECT_TRUE(f->PnlActAgregar->isVisible());
        EXPECT_EQ(f->MyQActividades->recordCount(), 1);
        EXPECT_EQ(f->MyQActividades->fieldByName(QStringLiteral("CodDesc")).asString(),
            QStringLiteral("8 - Estudiante"));
        // Another code is accepted.
        f->CmbActividad->setCurrentIndex(f->CmbActividad->findData(qint64(7)));
        clic(f->BtnActGrabar);
        EXPECT_FALSE(f->PnlActAgregar->isVisible());
        EXPECT_EQ(f->MyQActividades->recordCount(), 2);
        // Removal acts on the current record, so the cursor is moved to the first one, activity 8.
        f->MyQActividades->first();
        clic(f->BtnActElimina);
        EXPECT_EQ(f->MyQActividades->recordCount(), 1);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    qint64 id = kUno;
    MostrarDatosEntidades(id);
    // Exactly two messages in this order: the refusal of the duplicate and the question before
    // removal.
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("La Actividad ya se encuentra asignada."),
            QStringLiteral("Seguro de borrar la asignación?") }));
    // Activities are written as they are added or removed, so closing with Escape does not undo
    // them. Activity 8 remains as a row in state 22, and activity 7 is live in state 20.
    EXPECT_EQ(columna("SELECT CONCAT(CodActividad, ':', Estado) FROM Entidades_Actividades "
                      "WHERE Id_Entidad = 20111111112001 ORDER BY Id_EntActividades"),
        (QStringList { QStringLiteral("8:22"), QStringLiteral("7:20") }));
}

TEST_F(FrmEntidadesTest, BranchFormOfOneEntity)
{
    dosEntidades();
    MsjGuion guion;
    AlMostrarse<TFrmSucursalesABM>([](TFrmSucursalesABM *s) {
        // Non-supervisor: the branch it was opened on, no navigation, no new branches.
        EXPECT_FALSE(s->PnlNavegacion->isVisible());
        EXPECT_FALSE(s->BtnNueva->isVisible());
        EXPECT_EQ(s->EdNombre->text(), QStringLiteral("Norte"));
        EXPECT_EQ(s->LblRazonSocial->text(), QStringLiteral("Uno SA"));
        EXPECT_FALSE(s->EdNombre->isEnabled());
        // The branch form also opens locked, and this click is needed before its boxes accept
        // text.
        clic(s->BtnEdita);
        Completar(s->EdTituloPantalla, QStringLiteral("Sucursal Norte"));
        Completar(s->EdLineaEspecial1, QStringLiteral("Horario: 8 a 16"));
        QTest::keyClick(s, Qt::Key_F2);
    });
    qint32 suc = 2;
    EXPECT_EQ(MostrarDatosSucursales(suc, kUno), QMessageBox::Ok);
    EXPECT_EQ(suc, 2);
    // CONCAT gives NULL if either part is NULL, so the match proves that both texts were saved.
    EXPECT_EQ(valor("SELECT CONCAT(TituloPantalla, '|', LineaEspecial1) FROM Sucursales WHERE "
                    "Id_Sucursal = 2")
                  .toString(),
        QStringLiteral("Sucursal Norte|Horario: 8 a 16"));
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(FrmEntidadesTest, SavingTheFormsUnchangedKeepsEveryStoredValue)
{
    dosEntidades();
    // Every kind of value the forms show: texts at the column's width, NULL texts, a NULL and a
    // set province, the flag, a start date, a code that is an empty text.
    exec("UPDATE Entidades SET NombreFantasia = NULL, Direccion = 'Calle con espacio al final ', "
         "CodPostal = '2000', CodigoProvincia = 12, CodCondIVA = 1, NroIva = 'IVA 1', "
         "NroIBrut = NULL, NroJubilacion = '', EmiteFacturaM = 1, FechaInicAct = '2020-02-29', "
         "Web = 'https://uno.example' WHERE Id_Entidad = 20111111112001");
    exec("UPDATE Sucursales SET Telefono = '341 4000000', Fax = NULL, CodigoProvincia = NULL, "
         "Titulo1 = 'Primer título de treinta letra', CodPostal = '2000' WHERE Id_Sucursal = 1");
    // Turns a whole row into "name=value" texts. SELECT * brings in columns that the test does not
    // know about, and <NULL> is written out so that NULL and an empty text stay different.
    auto fila = [](const QString &sql) {
        platform::Query q(DtMod->MyConnection);
        q.setSql({ sql });
        q.open();
        QStringList valores;
        for (int i = 0; i < q.fieldCount(); ++i)
            valores << q.field(i).name() + u'='
                    + (q.field(i).isNull() ? QStringLiteral("<NULL>") : q.field(i).asString());
        return valores;
    };
    const QString entidad
        = QStringLiteral("SELECT * FROM Entidades WHERE Id_Entidad = %1").arg(kUno);
    const QString sucursal = QStringLiteral("SELECT * FROM Sucursales WHERE Id_Sucursal = 1");
    // Taken after the updates and before any form opens, so the later differences come from saving
    // alone.
    const QStringList entidadAntes = fila(entidad);
    const QStringList sucursalAntes = fila(sucursal);
    MsjGuion guion;
    AlMostrarse<TFrmEntidadesABM>([](TFrmEntidadesABM *f) {
        EXPECT_EQ(f->EdDireccion->text(), QStringLiteral("Calle con espacio al final "));
        EXPECT_TRUE(f->ChkEmiteFacturaM->isChecked());
        clic(f->BtnEdita);
        // Saved right after unlocking, with no box touched: any value that changes was changed by
        // loading and storing it.
        QTest::keyClick(f, Qt::Key_F2);
    });
    qint64 id = kUno;
    EXPECT_EQ(MostrarDatosEntidades(id), QMessageBox::Ok);
    // The form trims the trailing space and an empty text is stored as NULL, as they always
    // were; nothing else moves.
    QStringList esperada = entidadAntes;
    esperada.replaceInStrings(QStringLiteral("Direccion=Calle con espacio al final "),
        QStringLiteral("Direccion=Calle con espacio al final"));
    // The old value is empty, so the whole entry is "NroJubilacion=" and the replacement turns it
    // into the NULL form.
    esperada.replaceInStrings(
        QStringLiteral("NroJubilacion="), QStringLiteral("NroJubilacion=<NULL>"));
    EXPECT_EQ(fila(entidad), esperada);

    AlMostrarse<TFrmSucursalesABM>([](TFrmSucursalesABM *s) {
        EXPECT_EQ(s->EdCodSucursal->text(), QString());
        EXPECT_EQ(s->EdTitulo1->text(), QStringLiteral("Primer título de treinta letra"));
        clic(s->BtnEdita);
        QTest::keyClick(s, Qt::Key_F2);
    });
    qint32 suc = 1;
    EXPECT_EQ(MostrarDatosSucursales(suc, kUno), QMessageBox::Ok);
    // Nothing is adjusted for the branch: the row must be identical, including its NULL province
    // and fax and its empty code.
    EXPECT_EQ(fila(sucursal), sucursalAntes);

    // A code cleared in the form is stored as an empty text, never NULL: the lists compare it
    // with ''. A cleared title is NULL.
    AlMostrarse<TFrmSucursalesABM>([](TFrmSucursalesABM *s) {
        clic(s->BtnEdita);
        Completar(s->EdCodSucursal, QString());
        Completar(s->EdTelefono, QString());
        QTest::keyClick(s, Qt::Key_F2);
    });
    suc = 2;
    EXPECT_EQ(MostrarDatosSucursales(suc, kUno), QMessageBox::Ok);
    // IFNULL is needed because one NULL would turn the whole CONCAT into NULL. The expected text
    // starts with the empty code, and then come the NULL telephone and the untouched name.
    EXPECT_EQ(
        valor("SELECT CONCAT(IFNULL(CodSucursal, '<NULL>'), '|', "
              "IFNULL(Telefono, '<NULL>'), '|', Nombre) FROM Sucursales WHERE Id_Sucursal = 2")
            .toString(),
        QStringLiteral("|<NULL>|Norte"));
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(FrmEntidadesTest, SupervisorBrowsesTheLiveBranchesOfTheEntity)
{
    dosEntidades();
    supervisor(true);
    MsjGuion guion;
    AlMostrarse<TFrmSucursalesABM>([](TFrmSucursalesABM *s) {
        // Central and Norte, each button to its record; the deleted Cerrada is never shown.
        const std::pair<QPushButton *, const char *> pasos[]
            = { { s->BtnPrimero, "Central" }, { s->BtnSiguiente, "Norte" },
                  { s->BtnAnterior, "Central" }, { s->BtnUltimo, "Norte" } };
        // The form opens on Norte, and the order of the buttons makes every click change the
        // branch: Central, Norte, Central, Norte. A button that did nothing would leave the wrong
        // name and fail.
        for (const auto &[boton, nombre] : pasos) {
            clic(boton);
            EXPECT_EQ(s->EdNombre->text(), QLatin1String(nombre));
        }
        QTest::keyClick(s, Qt::Key_Escape);
    });
    qint32 suc = 2;
    MostrarDatosSucursales(suc, kUno);
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(FrmEntidadesTest, WorkstationSettingsOfTheEntityAndBranch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The settings live in a file inside the temporary folder, so the test does not touch those of
    // the workstation.
    platform::SettingsStore store(dir.filePath(QStringLiteral("settings.json")));
    KZWinReg = std::make_unique<TKZWinReg>(store);
    // Locals are destroyed in reverse order, so this guard, declared after the store, clears the
    // global while the store still exists, even when an ASSERT leaves the test early.
    const auto sinRegistro = qScopeGuard([] { KZWinReg.reset(); }); // before the store goes
    dosEntidades();
    MsjGuion guion;

    // Activation prepares the pair's keys (a missing key reads as 0).
    EXPECT_EQ(GetRegDefaultIdPtoVta(1, kUno), 0);
    // Activating the entity with its branch 1 turns the missing key, read as 0, into a stored 1.
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    EXPECT_EQ(GetRegDefaultIdPtoVta(1, kUno), 1);

    // A stored report printer that does not exist falls back to the first one.
    const QStringList impresoras = QPrinterInfo::availablePrinterNames();
    // Valid indexes end at the count minus one, so the count plus 3 is beyond the list however
    // many printers there are: with two printers, 5 is stored while the last valid index is 1.
    KZWinReg->WRegSetPrinterIndex(1, quint8(impresoras.size() + 3));
    const QString carpeta = dir.filePath(QStringLiteral("formularios"));
    AlMostrarse<TFrmSucursalesABM>([&](TFrmSucursalesABM *s) {
        // value(0) gives an empty text on a machine without printers, where at(0) would not be
        // allowed, so the check also holds there.
        EXPECT_EQ(s->BtnImpresoraGral->toolTip(),
            QStringLiteral("Impresora predeterminada para informes : \"%1\"")
                .arg(impresoras.value(0)));
        EXPECT_EQ(s->EdFormsPath->text(), GetDefaultFormsPath());
        // The edit button is not pressed here: the forms folder can be changed and saved with F2
        // while the branch data stays locked.
        Completar(s->EdFormsPath, carpeta);
        QTest::keyClick(s, Qt::Key_F2);
    });
    qint32 suc = 1;
    EXPECT_EQ(MostrarDatosSucursales(suc, kUno), QMessageBox::Ok);
    // Saving also writes the fallback back, so the index that matched no printer is replaced by 0.
    EXPECT_EQ(KZWinReg->WRegGetPrinterIndex(1), 0);
    // The folder was typed without a final slash and comes back with one.
    EXPECT_EQ(GetDefaultFormsPath(), carpeta + QLatin1Char('/'));
    EXPECT_TRUE(guion.pedidos().empty());
}
