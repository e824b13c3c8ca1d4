// Quick company creation: the store with its defaults and side effects, and the form as a user
// drives it (code stage, proposal of the automatic numbering, data stage).

#include "companies/altarapidaempresa.h"
#include "companies/frmempresasaltarapida.h"
#include "companies/frmempresasmuestra.h"
#include "companies/localidadescp.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmod.h"
#include "foundation/serviciosimputacioncontab.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/companies/padrones_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

using dialogos::AlMostrarse;
using dialogos::Reemplazar;

// Store tests use this fixture directly and the form tests build on it. One helper reads a saved
// row back as a single string, so a whole set of defaults is compared at once; the other switches
// an option of branch 1 and puts it into force.
class AltaRapidaTest : public EmpresasTest
{
protected:
    // The stored row as "column=value" for the columns the quick form fills.
    QString fila(qint64 id)
    {
        // CONCAT_WS skips NULL arguments, which would shift the remaining values to the left, so
        // the two nullable seller columns become '-' to hold their places. The last two items are
        // comparisons that come out as 1 or 0. arg() fills the lowest marker first, whatever its
        // place in the text: the id goes to %1 at the end, then kUno to %2.
        return valor(
            QStringLiteral("SELECT CONCAT_WS(',', Clase, CodCondIVA, TipoDocumento, Divisa, "
                           "TipoPrecio, CodigoProvincia, CuentaCC, Id_Pais, Estado, "
                           "IFNULL(Id_Vendedor, '-'), IFNULL(CodigoVendedor, '-'), "
                           "Id_Entidad = %2, Id_Categoria IS NOT NULL) FROM Empresas WHERE "
                           "Id_Empresa = %1")
                .arg(id)
                .arg(kUno))
            .toString();
    }
    // The column name is pasted into the SQL, so pass a literal column of Sucursales. The ASSERT
    // inside leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void opcionSucursal(const char *columna, bool valor)
    {
        exec(QStringLiteral("UPDATE Sucursales SET %1 = %2 WHERE Id_Sucursal = 1")
                 .arg(QLatin1String(columna))
                 .arg(valor ? 1 : 0));
        // The branch is activated after the UPDATE, not before, so that whatever activation reads
        // from the row carries the new value.
        ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    }
};

} // namespace

// Five class letters go through the same steps and must produce the same row, apart from the
// leading letter. Each round uses its own code (NC, NV and so on), so no save collides with an
// earlier one.
TEST_F(AltaRapidaTest, StoresTheDefaultsOfEveryClassAndLogsTheCreation)
{
    iniciarSesion(QStringLiteral("ana"));
    MsjGuion guion;
    for (const char *clase : { "C", "V", "P", "G", "K" }) {
        SCOPED_TRACE(clase);
        TREmpresa e;
        DefectosAltaRapida(QLatin1Char(*clase), e);
        e.Codigo = QStringLiteral("N") + QLatin1String(clase);
        e.Nombre = QStringLiteral("Nueva");
        ASSERT_EQ(GrabarAltaRapidaEmpresa(e, false), TResultadoAltaRapida::Guardada);
        // The save hands the new id back in the record. Both lookups below search by it, so the
        // test stops here if it is still 0.
        ASSERT_NE(e.IdEmpresa, 0);
        // For class C the row reads "C,2,80,P,2,1,1,200,20,-,-,1,1": VAT condition 2, document
        // type 80, currency P, price type 2, province 1, current account on, country 200, state
        // 20, no seller id or code, entity kUno, category set.
        EXPECT_EQ(fila(e.IdEmpresa),
            QLatin1String(clase) + QStringLiteral(",2,80,P,2,1,1,200,20,-,-,1,1"));
        // The count is limited to this company's key, so entries from the other rounds don't add
        // to it; 1 also rules out a creation logged twice.
        EXPECT_EQ(cantidad(QStringLiteral(
                      "SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Alta Empresa' AND "
                      "Tabla = 'EMPRESAS' AND Id_KeyTabla = %1 AND EstadoTabla = 20")
                               .arg(e.IdEmpresa)),
            1);
    }
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(AltaRapidaTest, TheUsersSellerGoesWithTheCompany)
{
    const qint32 vendedor = alta(QStringLiteral("V7"), QStringLiteral("Vendedor"), u'V');
    // The current user is shared state, and it gets its seller before the defaults are filled, so
    // both DefectosAltaRapida and the save run with it in place.
    UsuarioActual.IdEmpVendedor = vendedor;
    TREmpresa e;
    DefectosAltaRapida(u'C', e);
    e.Codigo = QStringLiteral("C1");
    e.Nombre = QStringLiteral("Cliente");
    ASSERT_EQ(GrabarAltaRapidaEmpresa(e, false), TResultadoAltaRapida::Guardada);
    // Only the tail of the row is compared. With seller id 5 it would be ",5,V7,1,1": the id from
    // the user, the code V7 of that seller's own row, then the entity and category flags.
    EXPECT_TRUE(fila(e.IdEmpresa).endsWith(QStringLiteral(",%1,V7,1,1").arg(vendedor)))
        << t(fila(e.IdEmpresa));
}

TEST_F(AltaRapidaTest, RefusesMissingDataATakenCodeAndARepeatedCuitOfTheClass)
{
    // The CUIT is stored with hyphens while the cases below give bare digits, so the expected
    // refusal holds only if both forms count as the same number.
    alta(QStringLiteral("C1"), QStringLiteral("Cliente"), u'C', QStringLiteral("20-12345678-6"));
    // Two rows that must not block their codes: one belongs to entity kDos, the other is in entity
    // kUno with state 22. Plain SQL is used because both need values that the quick creation would
    // not give them.
    exec(QStringLiteral("INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase, Estado) VALUES "
                        "(%1, 'OTRA', 'De la otra', 'C', 20), (%2, 'BORR', 'Borrada', 'C', 22)")
             .arg(kDos)
             .arg(kUno));
    ASSERT_NO_FATAL_FAILURE(opcionSucursal("VerificaCUITRepetido", true));
    MsjGuion guion;
    struct Caso
    {
        const char *codigo, *nombre, *cuit;
        QChar clase;
        bool guarda;
    };
    // The order counts, since the refusals must match the message list below one by one. Accepted
    // cases stay in the table for the rounds after them, so each case has a code of its own except
    // C1, which repeats on purpose. P2 carries the CUIT of customer C1 and still passes, because
    // it is of another class.
    const Caso casos[] = {
        { "", "Sin código", "", u'C', false },
        { "X1", "", "", u'C', false },
        { "C1", "Repetida", "", u'C', false },
        { "C2", "Mismo CUIT", "20123456786", u'C', false },
        { "P2", "Proveedor con el CUIT", "20123456786", u'P', true },
        { "OTRA", "Código de otra entidad", "", u'C', true },
        { "BORR", "Código de una borrada", "", u'C', true },
    };
    for (const Caso &c : casos) {
        TREmpresa e;
        DefectosAltaRapida(c.clase, e);
        e.Codigo = QLatin1String(c.codigo);
        e.Nombre = QString::fromUtf8(c.nombre);
        e.CUIT = QLatin1String(c.cuit);
        // Two booleans are compared, so this checks only saved against not saved; the reason for
        // each refusal is checked through the messages.
        EXPECT_EQ(GrabarAltaRapidaEmpresa(e, false) == TResultadoAltaRapida::Guardada, c.guarda)
            << c.codigo;
    }
    // Four refusals give four texts, and the exact list also proves that the three accepted
    // companies raised none. The last text names the company that already holds the number, C1,
    // not the one being created.
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("Debe asignar un Código"),
            QStringLiteral("Debe asignar un Nombre"), QStringLiteral("La Empresa \"C1\" ya existe"),
            QStringLiteral("La Empresa C1 - Cliente\rya posee ese número de documento.") }));
    // Without the branch option the same CUIT is accepted.
    ASSERT_NO_FATAL_FAILURE(opcionSucursal("VerificaCUITRepetido", false));
    // These are the digits refused for C2 above, again in class C, so the option is the only thing
    // that can explain the different result.
    TREmpresa e;
    DefectosAltaRapida(u'C', e);
    e.Codigo = QStringLiteral("C3");
    e.Nombre = QStringLiteral("Otro");
    e.CUIT = QStringLiteral("20123456786");
    EXPECT_EQ(GrabarAltaRapidaEmpresa(e, false), TResultadoAltaRapida::Guardada);
}

// ---- The form ------------------------------------------------------------------------------

namespace {

// Form tests need a numbering rule to propose codes from, so this fixture adds one to the database
// of the store tests and offers a way to read its counter.
class FrmAltaRapidaTest : public AltaRapidaTest
{
protected:
    void SetUp() override
    {
        AltaRapidaTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so without this
        // check the INSERT would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        // The rule proposes prefix V, then the next number padded with '0' to a total length of 5.
        // With 7 as the next number, that leaves four places for digits and gives V0007.
        exec(QStringLiteral(
            "INSERT INTO Codificacion (Id_Entidad, Id_Objeto, Id_ConjuntoArt, Prefijo, "
            "CompletaCharRelleno, CharRelleno, LargoTotal, ProxNroCodigo, Estado) VALUES "
            "(%1, 12, 0, 'V', 1, '0', 5, 7, 20)")
                 .arg(kUno));
    }
    // Returns the stored next number itself, not a count of rows. It filters by object 12 alone
    // and so relies on the single rule that SetUp inserts.
    qint64 proximo()
    {
        return cantidad("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 12");
    }
};

// Sends a press and a release through the widget, so the button reacts as it would for a user and
// a disabled one stays silent.
void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST_F(FrmAltaRapidaTest, TheProposedCodeIsAdvancedOnlyWhenItWasUsed)
{
    MsjGuion guion;
    // The steps are registered before the form is opened, because MostrarAltaRapidaEmpresa returns
    // only once the form has closed; everything the user does has to happen inside this callback.
    AlMostrarse<TFrmEmpresasAltaRapida>([](TFrmEmpresasAltaRapida *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Ingrese Nuevo Código de Vendedor"));
        EXPECT_FALSE(f->PnlDatos->isEnabled());
        QTest::keyClick(f, Qt::Key_F10);
        EXPECT_EQ(f->JvEditCod->text(), QStringLiteral("V0007"));
        // Confirming the code ends the first stage: the data panel opens, while the code and the
        // class are locked so that they can't change under the data being entered.
        clic(f->JvTranspBtnPost);
        ASSERT_TRUE(f->PnlDatos->isEnabled());
        EXPECT_FALSE(f->PnlCodigo->isEnabled());
        EXPECT_FALSE(f->cxDBLkpCboBxClase->isEnabled());
        Reemplazar(f->DBEditNom, QStringLiteral("Juan Vende"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    TREmpresa e;
    ASSERT_EQ(MostrarAltaRapidaEmpresa({}, u'V', e), QMessageBox::Ok);
    EXPECT_EQ(e.Codigo, QStringLiteral("V0007"));
    EXPECT_EQ(e.Nombre, QStringLiteral("Juan Vende"));
    EXPECT_EQ(e.Clase, QLatin1Char('V'));
    // The proposal V0007 was saved unchanged, so the counter moves from 7 to 8.
    EXPECT_EQ(proximo(), 8);

    // A typed code, or a proposal the user changed, advances nothing.
    for (const char *accion : { "tipeado", "cambiado" }) {
        const bool sugerir = QLatin1String(accion) == QLatin1String("cambiado");
        AlMostrarse<TFrmEmpresasAltaRapida>([sugerir](TFrmEmpresasAltaRapida *f) {
            if (sugerir)
                QTest::keyClick(f, Qt::Key_F10);
            // In the "cambiado" round F10 has just proposed V0008, and the X makes it a different
            // code; VMANO was never proposed. Neither uses up number 8, so it stays free for the
            // next proposal.
            Reemplazar(f->JvEditCod, sugerir ? QStringLiteral("V0008X") : QStringLiteral("VMANO"));
            // Return in the code box confirms the code just as the button does in the first part,
            // so both ways are covered.
            QTest::keyClick(f->JvEditCod, Qt::Key_Return);
            Reemplazar(f->DBEditNom, QStringLiteral("Otro"));
            clic(f->BtnAceptar);
        });
        TREmpresa otra;
        ASSERT_EQ(MostrarAltaRapidaEmpresa(QStringLiteral("Alta"), u'V', otra), QMessageBox::Ok)
            << accion;
        EXPECT_EQ(proximo(), 8) << accion;
    }
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST(LocalidadesCP, EveryProvinceHasItsTownsByNameWithTheirPostalCodes)
{
    for (int id = 2; id <= 24; ++id) {
        const QList<TLocalidadCP> &l = LocalidadesConCodigoPostal(id);
        // An empty list counts as sorted, so the size is checked first; otherwise a province with
        // no towns would pass.
        ASSERT_GT(l.size(), 50) << id;
        // QString's < compares character codes and not the rules of a language, so the lists have
        // to be kept in that order, in which accented capitals come after Z.
        EXPECT_TRUE(std::is_sorted(l.begin(), l.end(),
            [](const TLocalidadCP &a, const TLocalidadCP &b) { return a.Localidad < b.Localidad; }))
            << id;
    }
    const QList<TLocalidadCP> &santaFe = LocalidadesConCodigoPostal(21);
    const auto rosario = std::find_if(santaFe.begin(), santaFe.end(),
        [](const TLocalidadCP &l) { return l.Localidad == QStringLiteral("ROSARIO"); });
    ASSERT_NE(rosario, santaFe.end());
    EXPECT_EQ(rosario->CodPostal, QStringLiteral("2000"));
    // Both sides of the range are tried: 25 is the first id past the last province, 0 and -1 lie
    // below. They must give an empty list rather than an error.
    for (int id : { -1, 0, 25, 99 })
        EXPECT_TRUE(LocalidadesConCodigoPostal(id).isEmpty()) << id;
}

TEST_F(FrmAltaRapidaTest, ChoosingATownFillsItsPostalCode)
{
    MsjGuion guion;
    AlMostrarse<TFrmEmpresasAltaRapida>([](TFrmEmpresasAltaRapida *f) {
        Reemplazar(f->JvEditCod, QStringLiteral("VCP1"));
        QTest::keyClick(f->JvEditCod, Qt::Key_Return);
        ASSERT_TRUE(f->PnlDatos->isEnabled());
        Reemplazar(f->DBEditNom, QStringLiteral("Con Código Postal"));
        QComboBox *prov = f->cxDBLkupCboBxProvincia;
        // Provinces are looked up by the id held as item data, 21, the same number that the postal
        // code test uses for Santa Fe, and not by position in the list.
        const int santaFe = prov->findData(21);
        ASSERT_GE(santaFe, 0);
        prov->setCurrentIndex(santaFe);
        // setCurrentIndex doesn't emit activated, which Qt keeps for choices made by a user, so
        // the test emits it. The town list is read only afterwards, since it depends on the
        // province; the same pair of calls then selects the town.
        emit prov->activated(santaFe);
        QComboBox *loc = f->cxDBLkupCboBxLocalidad;
        const int rosario = loc->findText(QStringLiteral("ROSARIO"));
        ASSERT_GE(rosario, 0);
        loc->setCurrentIndex(rosario);
        emit loc->activated(rosario);
        EXPECT_EQ(f->DBEditCodPostal->text(), QStringLiteral("2000"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    TREmpresa e;
    ASSERT_EQ(MostrarAltaRapidaEmpresa({}, u'V', e), QMessageBox::Ok);
    EXPECT_EQ(e.Localidad, QStringLiteral("ROSARIO"));
    EXPECT_EQ(e.CodPostal, QStringLiteral("2000"));
}

TEST_F(FrmAltaRapidaTest, AnExistingCodeKeepsTheDataPanelClosed)
{
    alta(QStringLiteral("C1"), QStringLiteral("Cliente"), u'C', QStringLiteral("20123456786"));
    MsjGuion guion;
    AlMostrarse<TFrmEmpresasAltaRapida>([](TFrmEmpresasAltaRapida *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Ingrese Nuevo Código de Cliente"));
        // The box turns the typed text into capitals, so "c1" becomes C1 and collides with the
        // stored customer instead of passing as a new code.
        Reemplazar(f->JvEditCod, QStringLiteral("c1"));
        EXPECT_EQ(f->JvEditCod->text(), QStringLiteral("C1"));
        clic(f->JvTranspBtnPost);
        EXPECT_FALSE(f->PnlDatos->isEnabled());
        // A refused code leaves the first stage open: another one can be typed and confirmed in
        // the same form.
        Reemplazar(f->JvEditCod, QStringLiteral("C2"));
        clic(f->JvTranspBtnPost);
        ASSERT_TRUE(f->PnlDatos->isEnabled());
        // An eleven-digit document of type 80 is shown with its hyphens; a wrong one is told.
        Reemplazar(f->DBEditCuit, QStringLiteral("20123456780"));
        // Moving the focus away is what makes the CUIT box format and check its text. The modulus
        // 11 check digit of 20-12345678 is 6 (weighted sum 148, remainder 5, 11 - 5 = 6), so the
        // final 0 is reported, though the hyphens are still put in.
        f->DBEditNom->setFocus();
        EXPECT_EQ(f->DBEditCuit->text(), QStringLiteral("20-12345678-0"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    TREmpresa e;
    EXPECT_EQ(MostrarAltaRapidaEmpresa({}, u'C', e), QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("La Empresa \"C1\" ya existe"),
            QStringLiteral("El Nro de C.U.I.T. no es Válido.") }));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas"), 1);
}

TEST_F(FrmAltaRapidaTest, TakesTheTaxpayersDataWhenTheUserAgrees)
{
    // Stands in for the taxpayer lookup, so the test needs no outside service. It fills the record
    // as a found taxpayer and also checks that the number arrives as bare digits.
    platform::ScopedHook<bool(const QString &, TREmpresa &, QString &)> afip(
        ServiciosExternosEmpresas().ConsultarPadronFE,
        [](const QString &nro, TREmpresa &e, QString &estado) {
            EXPECT_EQ(nro, QStringLiteral("20123456786"));
            e.Nombre = QStringLiteral("CONTRIBUYENTE SA");
            e.CUIT = QStringLiteral("20-12345678-6");
            e.TipoDocumento = 80;
            e.CodCondIVA = 1;
            estado = QStringLiteral("ACTIVO");
            return true;
        });
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmEmpresasAltaRapida>([](TFrmEmpresasAltaRapida *f) {
        Reemplazar(f->JvEditCod, QStringLiteral("C9"));
        clic(f->JvTranspBtnPost);
        Reemplazar(f->DBEditCuit, QStringLiteral("20123456786"));
        // This must be registered just before the click: the click opens another dialog and
        // returns only when that one is closed, so nothing after it could press F2 there.
        AlMostrarse<QDialog>([](QDialog *d) { QTest::keyClick(d, Qt::Key_F2); });
        clic(f->cxBtnAFIP);
        // The name was never typed in this test, so it can only come from the lookup, and F2 can
        // save only because of it.
        EXPECT_EQ(f->DBEditNom->text(), QStringLiteral("CONTRIBUYENTE SA"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    TREmpresa e;
    ASSERT_EQ(MostrarAltaRapidaEmpresa({}, u'C', e), QMessageBox::Ok);
    // 1 replaces the default VAT condition 2, which shows that the agreed data wins over the
    // defaults.
    EXPECT_EQ(e.CodCondIVA, 1);
    EXPECT_EQ(e.CUIT, QStringLiteral("20-12345678-6"));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(guion.ultimo().texto.startsWith(
        QStringLiteral("Incorporar los siguientes datos :\rRazon Social : CONTRIBUYENTE SA\r")));
}

TEST_F(FrmAltaRapidaTest, TheBrowserCreatesAndFindsTheNewCompany)
{
    iniciarSesion(QStringLiteral("ana"));
    supervisor(true);
    MsjGuion guion;
    AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *m) {
        // Callbacks are nested as the windows are: the quick form opens from inside the browser,
        // so its steps have to be in place before the F10 below.
        AlMostrarse<TFrmEmpresasAltaRapida>([](TFrmEmpresasAltaRapida *f) {
            EXPECT_EQ(f->Clase, QLatin1Char('V'));
            QTest::keyClick(f, Qt::Key_F10);
            QTest::keyClick(f->JvEditCod, Qt::Key_Return);
            Reemplazar(f->DBEditNom, QStringLiteral("Desde el buscador"));
            QTest::keyClick(f, Qt::Key_F2);
        });
        // F10 returns after the quick form has closed, so the next line already sees the browser
        // looking for the code just created.
        QTest::keyClick(m, Qt::Key_F10);
        EXPECT_EQ(m->EdtBuscaCodigo->text(), QStringLiteral("V0007"));
        QTest::keyClick(m, Qt::Key_Escape);
    });
    TREmpresa e;
    MostrarEmpresas({}, EmpOrdXCodigo, false, ClasesEmpresa(QStringLiteral("V")), e);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas WHERE Codigo = 'V0007' AND Clase = 'V'"), 1);
    EXPECT_EQ(proximo(), 8);
}

namespace {
using AltaRapidaPadronTest = PadronesTest;
} // namespace

TEST_F(AltaRapidaPadronTest, UpdatingARegistryPanelStoresTheCompanyFirstThenCloses)
{
    // Makes the entity an agent for tax type 2 in province 2. The form is then expected to show
    // the Arba panel and to keep the Agip one hidden.
    exec(QStringLiteral(
        "INSERT INTO Entidades_AgentePercRet (Id_Entidad, Id_TipoTributo, Id_Provincia, "
        "TipoAgente, Estado) VALUES (%1, 2, 2, 'Percepción', 20)")
             .arg(kUno));
    // The registry is published for the current month, so the test doesn't depend on the day it
    // runs.
    publicado(QStringLiteral("%1").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM"))));
    enPadron(QStringLiteral("20123456786"), QStringLiteral("1.25"), QStringLiteral("0.5"));
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmEmpresasAltaRapida>([](TFrmEmpresasAltaRapida *f) {
        EXPECT_TRUE(f->PnlIngBrtPorcPercRetArba->isVisibleTo(f));
        EXPECT_FALSE(f->PnlIngBrtPorcPercRetAgip->isVisibleTo(f));
        Reemplazar(f->JvEditCod, QStringLiteral("C5"));
        clic(f->JvTranspBtnPost);
        Reemplazar(f->DBEditNom, QStringLiteral("Con padrón"));
        // A final consumer is exempt: nothing is stored.
        f->cxDBLkpCboBoxCondIva->setCurrentIndex(f->cxDBLkpCboBoxCondIva->findData(1));
        Reemplazar(f->DBEditCuit, QStringLiteral("20123456786"));
        clic(f->BtnActualizarArba);
        EXPECT_TRUE(f->isVisible());
        // With condition 2 the same button goes all the way: it asks, saves the company, stores
        // the rates and closes the form, which is why no F2 follows.
        f->cxDBLkpCboBoxCondIva->setCurrentIndex(f->cxDBLkpCboBoxCondIva->findData(2));
        clic(f->BtnActualizarArba);
    });
    TREmpresa e;
    ASSERT_EQ(MostrarAltaRapidaEmpresa({}, u'C', e), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("El Consumidor Final, es exento de Percepción/Retención."),
            QStringLiteral("Seguro de actualizar los porcentajes de Perc./Ret.?") }));
    TREmpresaPercRet r;
    // The rates are loaded by the id the save returned, with the same tax type 2 and province 2 as
    // the agent row; they could not be tied to the company before it had an id.
    ASSERT_TRUE(CargarPercRetEmpresa(e.IdEmpresa, 2, 2, r));
    EXPECT_EQ(r.Percepcion.toString(), QStringLiteral("1.25"));
    EXPECT_EQ(e.Codigo, QStringLiteral("C5"));
}

TEST_F(AltaRapidaTest, AsksForTheLedgerAccountOfCustomersSuppliersAndBanksWhenAccountingWantsIt)
{
    exec("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) VALUES (1, 3605, "
         "20)");
    TServiciosImputacionContab &s = ServiciosImputacionContab();
    struct Imputacion
    {
        int objeto, tipo;
        qint64 id;
        QString cuenta, nombre, codigo;
    };
    // Both lists are declared before the hooks that hold references to them, so they are destroyed
    // after the hooks.
    std::vector<Imputacion> hechas;
    QStringList titulos;
    platform::ScopedHook<bool()> pregunta(s.PreguntaImputacionCtaNuevoObjeto, [] { return true; });
    // Reports that no ledger entry exists yet, so the save has to go on and ask for the account.
    platform::ScopedHook<bool(int, qint64)> existe(
        s.ExisteImputacionContab, [](int, qint64) { return false; });
    platform::ScopedHook<bool(const QString &, QString &)> elegir(
        s.SeleccionarCuentaImputable, [&titulos](const QString &titulo, QString &cuenta) {
            titulos << titulo;
            cuenta = QStringLiteral("1.1.01");
            return true;
        });
    // Records each entry instead of storing it. The fifth argument is left unnamed because the
    // test doesn't check it.
    platform::ScopedHook<void(
        int, int, qint64, const QString &, int, const QString &, const QString &)>
        insertar(s.InsertarImputacionContab,
            [&hechas](int objeto, int tipo, qint64 id, const QString &cuenta, int,
                const QString &nombre, const QString &codigo) {
                hechas.push_back({ objeto, tipo, id, cuenta, nombre, codigo });
            });
    for (const char *clase : { "C", "P", "B", "V" }) {
        TREmpresa e;
        DefectosAltaRapida(QLatin1Char(*clase), e);
        e.Codigo = QStringLiteral("X") + QLatin1String(clase);
        e.Nombre = QStringLiteral("Nueva ") + QLatin1String(clase);
        ASSERT_EQ(GrabarAltaRapidaEmpresa(e, false), TResultadoAltaRapida::Guardada);
    }
    ASSERT_EQ(hechas.size(), 3u); // not for a seller
    // Object and type are compared together: (2, 20) for the customer, (2, 21) for the supplier
    // and (3, 31) for the bank, in the order of the loop.
    EXPECT_EQ(std::make_pair(hechas[0].objeto, hechas[0].tipo), std::make_pair(2, 20));
    EXPECT_EQ(std::make_pair(hechas[1].objeto, hechas[1].tipo), std::make_pair(2, 21));
    EXPECT_EQ(std::make_pair(hechas[2].objeto, hechas[2].tipo), std::make_pair(3, 31));
    EXPECT_EQ(hechas[2].cuenta, QStringLiteral("1.1.01"));
    EXPECT_EQ(hechas[2].codigo, QStringLiteral("XB"));
    EXPECT_EQ(titulos.first(), QStringLiteral("Imputar Cuenta a Nueva C"));
}
