// The company master form driven as a user would: navigation, saving under permission 14,
// deletion under permission 9 and the voucher check, the gates of its tabs and panels, and the
// documents tab with its files kept in the database.

#include "companies/documentosempresa.h"
#include "companies/frmempresasabm.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmod.h"
#include "foundation/frmlinea.h"
#include "session/usuarios.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/escanerprueba.h"
#include "tests/support/msjguion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Every test starts as an ordinary user with no permission granted here, on the database that
// EmpresasTest prepares. A test that needs more calls conceder for one permission or supervisor
// for the whole role. The form is then driven by keys, clicks and completed boxes, MsjGuion
// records the messages and supplies the answers, and columna reads back what reached the table.
// UsuarioActual is global state, so it is filled again before each test.
class FrmEmpresasABMTest : public EmpresasTest
{
protected:
    // The same id goes into UsuarioActual and into the rows conceder inserts, which is what ties a
    // grant to the current user. The documents test also writes it as a literal 7 in its SQL, so
    // both must change together.
    static constexpr qint32 kUsuario = 7;
    void SetUp() override
    {
        EmpresasTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the check is
        // needed to stop here instead of continuing on a half-built fixture.
        if (HasFatalFailure())
            return;
        UsuarioActual.IdUsuario = kUsuario;
        UsuarioActual.Usuario = QStringLiteral("ana");
        UsuarioActual.IdPerfil = 20;
        UsuarioActual.FiltraSisXEntActiva = true;
    }
    // Grants by inserting the row directly. Several tests call it while the form is already open,
    // so they rely on the permission being looked up when the action runs and not when the form is
    // built.
    void conceder(int idPermiso)
    {
        exec(QStringLiteral(
            "INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, Estado) "
            "VALUES (%1, 'ana', %2, '', 20)")
                 .arg(kUsuario)
                 .arg(idPermiso));
    }
    static bool negado(const MsjGuion &g)
    {
        // Only the ending of the last message is compared, so whatever precedes it may vary. The
        // emptiness test comes first because last() must not be called on an empty list. An old
        // refusal still counts, hence the calls to limpiar between steps.
        return !g.textos().isEmpty()
            && g.textos().last().endsWith(
                QStringLiteral("no posee permisos para realizar esta operación."));
    }
    // The column name is pasted into the SQL, so it must be a literal from the test. Values come
    // back as the database prints them, with a decimal point ("-1.25"), while the boxes of the
    // form use a comma ("-1,25").
    QString columna(qint64 id, const char *col)
    {
        return valor(QStringLiteral("SELECT %1 FROM Empresas WHERE Id_Empresa = %2")
                         .arg(QLatin1String(col))
                         .arg(id))
            .toString();
    }
    // Shown and active, so that leaving a box runs its exit rules.
    static void mostrar(QWidget &f)
    {
        f.show();
        f.activateWindow();
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper: the calling test is marked as failed but carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Copies the texts in row order, so a test can compare content, order and length in one
    // assertion.
    static QStringList lista(const QListWidget *l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
};

TEST_F(FrmEmpresasABMTest, OpensOnTheFirstCompanyAndNavigatesInCodeOrder)
{
    // The companies are created in an order that differs from both the plain and the padded order
    // of their codes, so neither creation order nor plain text order can pass for the right one.
    const qint32 b2 = alta(QStringLiteral("B2"), QStringLiteral("Beta"));
    const qint32 a10 = alta(QStringLiteral("A10"), QStringLiteral("Alfa diez"));
    const qint32 a1 = alta(QStringLiteral("A1"), QStringLiteral("Alfa"), QLatin1Char('P'));
    MsjGuion guion;
    TFrmEmpresasABM f;
    mostrar(f);
    qint64 primera = 0;
    // Delivers the id through its reference argument, and the result must be A1, the last one
    // created.
    ASSERT_TRUE(PrimeraEmpresa(primera));
    ASSERT_TRUE(f.CargarIndice(primera));
    EXPECT_EQ(f.IdEmp, a1);
    EXPECT_EQ(f.EdNombre->text(), QStringLiteral("Alfa"));
    EXPECT_FALSE(f.BtnGrabar->isEnabled());
    EXPECT_FALSE(f.DBTxtId->isVisible()); // supervisor only
    // The walk begins with the company already loaded, so three key presses give four entries. The
    // third press finds no next company and stays on A10 instead of wrapping round.
    std::vector<qint64> recorrido { f.IdEmp };
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&f, Qt::Key_PageDown);
        recorrido.push_back(f.IdEmp);
    }
    // Plain text order would put A10 before B2. With the shorter codes padded on the left, " A1"
    // comes before " B2", and both come before "A10".
    EXPECT_EQ(recorrido, (std::vector<qint64> { a1, b2, a10, a10 })); // padded code order
    QTest::mouseClick(f.BtnPrimero, Qt::LeftButton);
    EXPECT_EQ(f.IdEmp, a1);
    // The code box doubles as a search. An existing code moves the form to that company; an
    // unknown one gives a message, and the box returns to the code of the company still shown.
    Completar(f.DBEditCodigo, QStringLiteral("B2"));
    EXPECT_EQ(f.IdEmp, b2);
    Completar(f.DBEditCodigo, QStringLiteral("ZZ"));
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("La Empresa \"ZZ\" no existe.") });
    EXPECT_EQ(f.DBEditCodigo->text(), QStringLiteral("B2"));
    EXPECT_EQ(f.LblDisponibles->text(), QStringLiteral("Empresas Disponibles : 3"));

    // A second opening is refused while the form is open.
    AlMostrarse<TFrmEmpresasABM>([&guion](TFrmEmpresasABM *abierto) {
        // This runs while the outer call is still showing its form. The nested call has to return
        // false with the message, and reject() then closes the open form so that the outer call
        // can return.
        EXPECT_FALSE(MostrarDatosEmpresa(0));
        EXPECT_EQ(guion.textos().last(),
            QStringLiteral("El formulario Datos de Empresas, ya se encuentra abierto"));
        abierto->reject();
    });
    // The callback must be registered before this call, because it acts on the form that this call
    // opens.
    MostrarDatosEmpresa(0);
}

TEST_F(FrmEmpresasABMTest, SavingNeedsPermission14AndARefusalWritesNothing)
{
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("Cliente uno"), QLatin1Char('C'),
        QStringLiteral("20-11111111-2"));
    exec(QStringLiteral("UPDATE Empresas SET TipoDocumento = 80 WHERE Id_Empresa = %1").arg(id));
    MsjGuion guion;
    TFrmEmpresasABM f;
    mostrar(f);
    // The CUIT loaded here ends in its correct check digit. Weighting 2011111111 by
    // 5,4,3,2,7,6,5,4,3,2 gives 42, 42 mod 11 is 9, and 11 - 9 = 2, so the warning label stays
    // hidden.
    ASSERT_TRUE(f.CargarIndice(id));
    EXPECT_FALSE(f.LblCUITInvalido->isVisible());
    Completar(f.EdNombre, QStringLiteral("cliente renombrado"));
    EXPECT_EQ(f.EdNombre->text(), QStringLiteral("Cliente renombrado")); // first letter upper-cased
    Completar(f.EdDireccion, QStringLiteral("Mitre 100"));
    ASSERT_TRUE(f.BtnGrabar->isEnabled());
    // F2 takes the same path as the save button, which the second half of the test clicks.
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_TRUE(negado(guion)) << t(guion.textos().join(u'|'));
    // The message alone would not prove the refusal, so the table is read too. The form must also
    // drop the typed name, or it would show data that was never stored.
    EXPECT_EQ(columna(id, "Nombre"), QStringLiteral("Cliente uno"));
    EXPECT_TRUE(columna(id, "FechaCambioDatos").isEmpty()); // not even the change date
    EXPECT_EQ(f.EdNombre->text(), QStringLiteral("Cliente uno")); // the edit is discarded

    // Granted with the form still open: the next save has to succeed without reopening it.
    conceder(14);
    guion.limpiar();
    Completar(f.EdNombre, QStringLiteral("Cliente renombrado"));
    // The same ten digits with a 3 where the check digit should be 2. The form warns on leaving
    // the box but does not block: the number is formatted, saved and flagged by the label
    // afterwards.
    Completar(f.EdCUIT, QStringLiteral("20111111113"));
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("El Nro de C.U.I.T. no es Válido.") });
    EXPECT_EQ(f.CboListaEspecial->currentText(), QStringLiteral("Sin precios especiales"))
        << f.CboListaEspecial->count();
    EXPECT_EQ(f.EdCUIT->text(), QStringLiteral("20-11111111-3")); // formatted, kept
    QTest::mouseClick(f.BtnGrabar, Qt::LeftButton);
    EXPECT_EQ(columna(id, "Nombre"), QStringLiteral("Cliente renombrado"));
    EXPECT_EQ(columna(id, "CUIT"), QStringLiteral("20-11111111-3"));
    // The comparison is made by the database, so its own date is used on both sides. A date still
    // NULL would make the comparison NULL, which reads as 0 and fails.
    EXPECT_EQ(valor(QStringLiteral(
                        "SELECT FechaCambioDatos = CURDATE() FROM Empresas WHERE Id_Empresa = %1")
                        .arg(id))
                  .toInt(),
        1);
    EXPECT_EQ(columna(id, "Codigo"), QStringLiteral("C1"));
    EXPECT_TRUE(f.LblCUITInvalido->isVisible());
    // A successful save leaves nothing pending, so the button goes off again, as it is right after
    // loading.
    EXPECT_FALSE(f.BtnGrabar->isEnabled());
}

TEST_F(FrmEmpresasABMTest, AmountsListsAndFlagsLoadAndSaveThroughTheRecordsColumns)
{
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("Cliente uno"));
    // The values cover the display rules. Amounts show at least two decimals but lose none, so 2.5
    // appears as 2,50 and 150000.125 as 150000,125. A NULL amount appears as 0,00, and 999 is a
    // category with no entry in the list.
    exec(QStringLiteral(
        "UPDATE Empresas SET Recargo = 2.5, LimiteCtaCte = 150000.125, Interes = 3.5, "
        "SueldoTransporte = NULL, Descuento = '10+5', TipoPrecio = 3, Divisa = 'D', "
        "CuentaCC = 1, Id_Categoria = 999 WHERE Id_Empresa = %1")
             .arg(id));
    conceder(14);
    MsjGuion guion;
    TFrmEmpresasABM f;
    mostrar(f);
    ASSERT_TRUE(f.CargarIndice(id));
    EXPECT_EQ(f.EdRecargo->text(), QStringLiteral("2,50"));
    EXPECT_EQ(f.EdLimite->text(), QStringLiteral("150000,125"));
    EXPECT_EQ(f.EdInteres->text(), QStringLiteral("3,50"));
    EXPECT_EQ(f.EdSueldo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.EdDescuento->text(), QStringLiteral("10+5"));
    EXPECT_EQ(f.CboTipoPrecio->currentData().toInt(), 3);
    EXPECT_EQ(f.CboDivisa->currentData().toString(), QStringLiteral("D"));
    EXPECT_TRUE(f.ChkCuentaCC->isChecked());
    // A category the list lacks gets an item of its own: saving keeps it.
    EXPECT_EQ(f.CboCategoria->currentData().toInt(), 999);

    // A box on a tab that is not current is not visible and cannot take the focus, so each tab is
    // brought to the front before its boxes are completed.
    f.PageControl->setCurrentWidget(f.TabFacturacion);
    Completar(f.EdRecargo, QStringLiteral("-1,25"));
    f.PageControl->setCurrentWidget(f.TabGenerales);
    // Typed with a thousands point and a decimal comma: 1.234,5 is stored as 1234.5 and then shown
    // as 1234,50, without the thousands point.
    Completar(f.EdLimite, QStringLiteral("1.234,5"));
    // The surrounding spaces are there to be trimmed; the column must hold just 4321.
    Completar(f.EdTelefono, QStringLiteral("  4321  "));
    QTest::mouseClick(f.ChkCuentaCC, Qt::LeftButton);
    ASSERT_TRUE(f.BtnGrabar->isEnabled());
    QTest::mouseClick(f.BtnGrabar, Qt::LeftButton);
    EXPECT_TRUE(guion.textos().isEmpty()) << t(guion.textos().join(u'|'));
    EXPECT_EQ(columna(id, "Recargo"), QStringLiteral("-1.25"));
    EXPECT_EQ(columna(id, "LimiteCtaCte"), QStringLiteral("1234.5"));
    EXPECT_EQ(columna(id, "Interes"), QStringLiteral("3.5")); // untouched, kept
    EXPECT_EQ(columna(id, "Telefono"), QStringLiteral("4321"));
    EXPECT_EQ(columna(id, "CuentaCC"), QStringLiteral("0"));
    // The price type, the currency and the category were not touched. They must come back as
    // loaded, which shows that saving does not replace them with a default entry of their lists.
    EXPECT_EQ(columna(id, "TipoPrecio"), QStringLiteral("3"));
    EXPECT_EQ(columna(id, "Divisa"), QStringLiteral("D"));
    EXPECT_EQ(columna(id, "Id_Categoria"), QStringLiteral("999"));
    EXPECT_EQ(f.EdLimite->text(), QStringLiteral("1234,50")); // shown again as stored
    // E is the form's own copy of the record and must agree with the table after saving, not just
    // the text in the box.
    EXPECT_EQ(f.E.LimiteCtaCte.toString(), QStringLiteral("1234.5"));
}

TEST_F(FrmEmpresasABMTest, DeletionNeedsPermission9AndNoVouchers)
{
    const qint32 conComp = alta(QStringLiteral("A1"), QStringLiteral("Con comprobantes"));
    const qint32 libre = alta(QStringLiteral("B1"), QStringLiteral("Sin comprobantes"));
    exec(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Empresa, TipoComprobante, Estado) "
                        "VALUES (%1, %2, 1, 3)")
             .arg(kUno)
             .arg(conComp)); // an annulled one counts too
    MsjGuion guion;
    TFrmEmpresasABM f;
    ASSERT_TRUE(f.CargarIndice(conComp));
    // The permission is checked before the vouchers. This company has one, yet without permission
    // 9 the refusal is the last message; the voucher message comes only after the grant.
    QTest::mouseClick(f.BtnBorrar, Qt::LeftButton);
    EXPECT_TRUE(negado(guion));
    conceder(9);
    guion.limpiar();
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("La empresa posee comprobantes, imposible de eliminar.") });
    // State 20 is unchanged, so the company is still live after both attempts.
    EXPECT_EQ(columna(conComp, "Estado"), QStringLiteral("20"));

    ASSERT_TRUE(f.CargarIndice(libre));
    guion.limpiar();
    // The answer is queued before the click, because the confirmation is asked and answered inside
    // that call.
    guion.responderSi();
    QTest::mouseClick(f.BtnBorrar, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("¿Borra Código : B1?") });
    // Deleting is a change of state from 20 to 22. The row stays in the table, which is why it can
    // still be read here.
    EXPECT_EQ(columna(libre, "Estado"), QStringLiteral("22"));
    // The deletion must leave exactly one log entry that points to the company's id.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Eliminó "
                                      "Empresa' AND Id_KeyTabla = %1")
                           .arg(libre)),
        1);
    EXPECT_EQ(f.IdEmp, conComp); // back on the first company
    EXPECT_EQ(f.LblDisponibles->text(), QStringLiteral("Empresas Disponibles : 1"));
}

TEST_F(FrmEmpresasABMTest, GatesFollowActionsSupervisorAndClass)
{
    const qint32 vendedor
        = alta(QStringLiteral("V1"), QStringLiteral("Vendedor"), QLatin1Char('V'));
    const qint32 proveedor
        = alta(QStringLiteral("P1"), QStringLiteral("Proveedor"), QLatin1Char('P'));
    const qint32 cliente = alta(QStringLiteral("C1"), QStringLiteral("Cliente"));
    {
        // The user lacks the documents and additional-data actions.
        platform::ScopedSetter<std::function<void(QObject *)>> permisos(
            FijarAplicarPermisos, [](QObject *form) {
                // Hides just these two actions, so the test can tell that the tabs tied to them
                // disappear while the zones tab stays. An action that findChild does not find is
                // skipped.
                for (const char *n : { "ActEmpGuardaDocumentos", "ActEmpresasUsaDatosAdicionales" })
                    if (auto *a = form->findChild<QAction *>(QLatin1String(n)))
                        a->setVisible(false);
            });
        // Built while the replacement is in force. When the block ends the form goes first and
        // then the previous function is restored, so the second form is not affected.
        TFrmEmpresasABM f;
        EXPECT_FALSE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.TabDocumentos)));
        EXPECT_FALSE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.TabAdicionales)));
        EXPECT_TRUE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.TabZonas)));
        EXPECT_FALSE(f.CboEstado->isEnabled()); // profile 1 only
        EXPECT_FALSE(f.EdComisionVenta->isEnabled()); // permission 27
        f.show();
        ASSERT_TRUE(f.CargarIndice(vendedor));
        // isHidden reads the panel's own flag. isVisible would also be false when the panel's tab
        // is not the current one, and would prove nothing about the rule.
        EXPECT_FALSE(f.PnlVendedor->isHidden());
        // This depends on the company's class. For a client the button is enabled even for this
        // ordinary user, as the permissions test needs when it clicks it.
        EXPECT_FALSE(f.BtnVendedor->isEnabled());
        EXPECT_TRUE(f.PnlCobrador->isHidden());
        EXPECT_FALSE(f.BtnComisiones->isVisible()); // supervisor only
        ASSERT_TRUE(f.CargarIndice(proveedor));
        EXPECT_TRUE(f.PnlVendedor->isHidden());
        EXPECT_TRUE(f.PnlCobrador->isHidden());
    }
    // The role is set before the form is constructed, so gates applied in the constructor see it
    // as well as those applied when a company is loaded.
    supervisor(true);
    TFrmEmpresasABM f;
    mostrar(f);
    ASSERT_TRUE(f.CargarIndice(cliente));
    EXPECT_TRUE(f.DBTxtId->isVisible());
    EXPECT_FALSE(f.PnlGarante->isHidden());
    EXPECT_TRUE(f.BtnVendedor->isEnabled());
    EXPECT_TRUE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.TabDocumentos)));
}

TEST_F(FrmEmpresasABMTest, QuickCreationVouchersAndSellerStopAtTheirPermissions)
{
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("Cliente"));
    int listados = 0;
    // The external service is replaced by a counter for the length of the test, so opening the
    // voucher list can be observed without any real window.
    platform::ScopedHook<void(const TREmpresa &)> comprobantes(
        ServiciosExternosEmpresas().MostrarComprobantesEmpresa,
        [&listados](const TREmpresa &) { ++listados; });
    MsjGuion guion;
    TFrmEmpresasABM f;
    mostrar(f);
    ASSERT_TRUE(f.CargarIndice(id));
    // Without 13, 6 and 26 each action stops at the permission message and nothing opens.
    const std::pair<const char *, std::function<void()>> acciones[] = {
        { "alta rápida", [&f] { QTest::mouseClick(f.BtnAltaRapida, Qt::LeftButton); } },
        { "comprobantes", [&f] { QTest::keyClick(&f, Qt::Key_F2, Qt::ControlModifier); } },
        { "vendedor", [&f] { f.BtnVendedor->click(); } },
    };
    for (const auto &[nombre, accion] : acciones) {
        // Cleared on each round; otherwise the refusal of the previous action would satisfy negado
        // for the next one.
        guion.limpiar();
        accion();
        EXPECT_TRUE(negado(guion)) << nombre << ": " << t(guion.textos().join(u'|'));
        // A refused action must not leave a dialog waiting, which would show up as the active
        // modal widget.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << nombre;
    }
    EXPECT_EQ(listados, 0);
    conceder(6);
    guion.limpiar();
    QTest::keyClick(&f, Qt::Key_F2, Qt::ControlModifier);
    // With permission 6 the same key reaches the service exactly once, and the script has recorded
    // no message or question.
    EXPECT_EQ(listados, 1);
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(columna(id, "Id_Vendedor").toInt(), 0);
}

TEST_F(FrmEmpresasABMTest, TaxTabListsAndRefusals)
{
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("Cliente"), QLatin1Char('C'),
        QStringLiteral("20-11111111-3"));
    // The row carries the company's own invalid CUIT and rates other than zero, so the empty rates
    // checked below come from the CUIT rule and not from a missing row.
    exec(QStringLiteral(
        "INSERT INTO Empresas_PercRet (Id_Entidad, Id_Empresa, CUIT, Id_TipoTributo, Id_Provincia, "
        "Percepcion, Retencion, FHasta, Estado) VALUES (%1, %2, '20111111113', 2, 2, 3.5, 1.75, "
        "'2026-12-31', 20)")
             .arg(kUno)
             .arg(id));
    MsjGuion guion;
    TFrmEmpresasABM f;
    mostrar(f);
    ASSERT_TRUE(f.CargarIndice(id));
    // No certificate: "Ver" and "Quitar" stay off; an invalid CUIT cannot take one.
    EXPECT_FALSE(f.BtnConstanciaVer->isEnabled());
    EXPECT_FALSE(f.BtnConstanciaQuitar->isEnabled());
    f.BtnConstanciaAgregar->click();
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("El Nro. de C.U.I.T. No es Válido.") });
    // An invalid CUIT shows no registry rates even with a registry row.
    EXPECT_EQ(f.EdArba[0]->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(f.EdArba[2]->text().isEmpty());

    // A stored certificate is listed under its dates; removing needs 14.
    exec(
        QStringLiteral("UPDATE Empresas SET CUIT = '20-11111111-2' WHERE Id_Empresa = %1").arg(id));
    // A result other than 0 means the certificate was stored. The dates are converted because the
    // function takes them in the program's own date type.
    ASSERT_NE(GuardarConstanciaCUIT(id, QDateAFecha(QDate(2026, 1, 1)),
                  QDateAFecha(QDate(2026, 6, 30)), QByteArray("jpg")),
        0);
    // The CUIT and the certificate were written behind the form's back, so the company is loaded
    // again before the lists are checked.
    ASSERT_TRUE(f.CargarIndice(id));
    ASSERT_EQ(lista(f.LstConstancias),
        QStringList { QStringLiteral("Desde 01/01/2026  Hasta 30/06/2026") });
    EXPECT_TRUE(f.BtnConstanciaVer->isEnabled());
    guion.limpiar();
    // A yes is ready in case a question comes, so the certificate survives because of the missing
    // permission and not for want of an answer.
    guion.responderSi();
    f.BtnConstanciaQuitar->click();
    EXPECT_TRUE(negado(guion));
    EXPECT_EQ(f.LstConstancias->count(), 1);

    // An exemption without an end date is stored with none.
    EXPECT_NE(AgregarExencionEmpresa(id, 3, 0), 0);
    // The end date given as 0 must become NULL in the table, and the date of entry is filled in
    // with the current one.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_ExencionesImp WHERE "
                                      "Id_Empresa = %1 AND FechaHasta IS NULL "
                                      "AND FechaAlta = CURDATE()")
                           .arg(id)),
        1);
    // The exemption was added by a direct call, so the form has to be told to read its list again.
    f.CargarExenciones();
    EXPECT_EQ(f.LstExenciones->count(), 1);
    EXPECT_TRUE(f.BtnExencionCertificado->isEnabled());
    EXPECT_FALSE(f.BtnExencionAbrir->isEnabled());
}

TEST(DireccionWebEmpresa, OnlyHttpAndHttpsAddressesOpen)
{
    const std::pair<const char *, const char *> casos[] = {
        { "https://ferrcentro.com.ar", "https://ferrcentro.com.ar" },
        { "www.ferrcentro.com.ar", "http://www.ferrcentro.com.ar" },
        { "HTTP://EJEMPLO.COM/ventas", "http://ejemplo.com/ventas" },
        { "file:///etc/passwd", nullptr },
        { "/usr/bin/xterm", nullptr },
        { "C:\\Windows\\calc.exe", nullptr },
        { "javascript:alert(1)", nullptr },
        { "ftp://ejemplo.com", nullptr },
        { "smb://servidor/carpeta", nullptr },
        { "", nullptr },
    };
    for (const auto &[texto, esperado] : casos) {
        QUrl url;
        EXPECT_EQ(DireccionWebEmpresa(QString::fromUtf8(texto), url), esperado != nullptr) << texto;
        // The resulting address is looked at only for accepted texts; for a refused one only the
        // return value counts.
        if (esperado) {
            EXPECT_EQ(url.toString(), QString::fromUtf8(esperado)) << texto;
        }
    }
}

TEST_F(FrmEmpresasABMTest, DocumentsAreStoredInTheDatabaseAndReopened)
{
    const qint32 id = alta(QStringLiteral("C1"), QStringLiteral("Cliente"));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("contrato.pdf"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the text holds a zero byte, where a plain C string would
        // end: 17 bytes before it, the zero itself and 7 after it make 25. The enclosing block
        // closes the file, so everything is on disk before the form reads it.
        f.write(QByteArray("%PDF-1.4 contrato\0binario", 25));
    }
    QStringList abiertos;
    // Collects the paths instead of starting another program, and returns true as an opening that
    // worked.
    platform::ScopedHook<bool(const QString &)> abrir(
        ServiciosExternosEmpresas().AbrirArchivoExterno, [&abiertos](const QString &r) {
            abiertos << r;
            return true;
        });
    MsjGuion guion;
    TFrmEmpresasABM f;
    mostrar(f);
    ASSERT_TRUE(f.CargarIndice(id));
    f.PageControl->setCurrentWidget(f.TabDocumentos);
    EXPECT_FALSE(f.BtnDocAbrir->isEnabled());
    // Two choices are queued, one for each click on the button below.
    guion.elegirArchivo(ruta).elegirArchivo(ruta);
    QTest::mouseClick(f.BtnDocNuevo, Qt::LeftButton);
    QTest::mouseClick(f.BtnDocNuevo, Qt::LeftButton);
    ASSERT_EQ(f.LstDocumentos->count(), 2); // the same name twice: both kept
    EXPECT_TRUE(f.LstDocumentos->item(1)->text().endsWith(QStringLiteral("contrato.pdf")));
    // The full length of 25 shows that the content was not cut at the zero byte, and each row
    // records the user and the date.
    EXPECT_EQ(cantidad(QStringLiteral(
                  "SELECT COUNT(*) FROM Empresas_Documentos WHERE Id_Empresa = %1 AND "
                  "Id_Usuario = 7 AND Fecha = CURDATE() AND LENGTH(FileBin) = 25")
                           .arg(id)),
        2);

    // Reopened from the database, byte for byte, from a private folder.
    QTest::mouseClick(f.BtnDocAbrir, Qt::LeftButton);
    ASSERT_EQ(abiertos.size(), 1);
    QFile copia(abiertos[0]);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), QByteArray("%PDF-1.4 contrato\0binario", 25));
    // Neither bit may be set: other accounts cannot read the extracted copy, and its owner cannot
    // execute it.
    EXPECT_FALSE(copia.permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOwner));

    // Renamed by a double click; removed only with permission 14, and then hidden.
    AlMostrarse<TFrmLinea>([](TFrmLinea *d) {
        // The folder part is typed on purpose and must be dropped. The check below includes the
        // three blanks before the name, because a test for "firmado.pdf" alone would also pass
        // with "../firmado.pdf".
        dialogos::Reemplazar(d->EditLinea, QStringLiteral("../firmado.pdf"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    // The signal is emitted directly, which stands for the double click. The callback above is
    // already waiting for the dialog that it opens.
    Q_EMIT f.LstDocumentos->itemDoubleClicked(f.LstDocumentos->item(0));
    EXPECT_TRUE(f.LstDocumentos->currentItem()->text().endsWith(QStringLiteral("   firmado.pdf")))
        << t(f.LstDocumentos->currentItem()->text());
    QTest::mouseClick(f.BtnDocEliminar, Qt::LeftButton);
    EXPECT_EQ(f.LstDocumentos->count(), 2);
    conceder(14);
    guion.limpiar();
    guion.responderSi();
    QTest::mouseClick(f.BtnDocEliminar, Qt::LeftButton);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Desea eliminar el documento \"firmado.pdf\" ?") });
    EXPECT_EQ(f.LstDocumentos->count(), 1);
    // As with companies, removal sets state 22 and hides the entry; the row and its content
    // remain.
    EXPECT_EQ(
        cantidad(
            "SELECT COUNT(*) FROM Empresas_Documentos WHERE Estado = 22 AND FileBin IS NOT NULL"),
        1);

    // A program is stored but never handed to the desktop.
    guion.limpiar();
    ASSERT_NE(
        AgregarDocumentoEmpresa(id, QStringLiteral("factura.pdf.exe"), QByteArray("MZ\x90")), 0);
    // The file was added without the form, so the list is read again, and the new entry is picked
    // as the last row.
    f.CargarDocumentos();
    f.LstDocumentos->setCurrentRow(f.LstDocumentos->count() - 1);
    QTest::mouseClick(f.BtnDocAbrir, Qt::LeftButton);
    // Still the one path from the earlier opening: the refusal comes before the hook is called.
    // The .pdf in the middle of the name does not help, since the name ends in .exe.
    EXPECT_EQ(abiertos.size(), 1);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral(
            "El archivo factura.pdf.exe es un programa: no se abre desde el sistema.") });

    // A scanned page is filed as a JPEG under the name the user gives.
    QImage pagina(40, 60, QImage::Format_RGB32);
    pagina.fill(Qt::white);
    const QString scan = dir.filePath(QStringLiteral("scan.png"));
    ASSERT_TRUE(pagina.save(scan));
    // Takes the place of the scanner while it is in scope and delivers the PNG saved above.
    testsupport::TEscanerPrueba escaner(scan);
    AlMostrarse<TFrmLinea>([](TFrmLinea *d) {
        dialogos::Reemplazar(d->EditLinea, QStringLiteral("DNI frente"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.BtnDocEscanear, Qt::LeftButton);
    // The name typed had no extension, so .jpg is added to it.
    EXPECT_TRUE(f.LstDocumentos->currentItem()->text().endsWith(QStringLiteral("DNI frente.jpg")));
    QString nombre;
    QByteArray jpeg;
    ASSERT_TRUE(LeerDocumentoEmpresa(f.IdDocumentoActual(), nombre, jpeg));
    // JPEG is lossy, so the size is compared and not the pixels. Decoding explicitly as JPG also
    // shows that the PNG page was converted and not merely renamed.
    EXPECT_EQ(QImage::fromData(jpeg, "JPG").size(), QSize(40, 60));
}

} // namespace

namespace {

// Every tab of a filled-in company renders; CORVANTA_CAPTURAS=<folder> keeps the pictures for a
// look by eye.
TEST_F(FrmEmpresasABMTest, CapturasDePestanas)
{
    // The pictures go here when the variable is not set, and they are deleted with the folder at
    // the end of the test.
    QTemporaryDir temporal;
    QString carpeta = qEnvironmentVariable("CORVANTA_CAPTURAS");
    if (carpeta.isEmpty())
        carpeta = temporal.path();
    supervisor(true);
    const qint32 id = alta(QStringLiteral("C100"), QStringLiteral("Ferretería del Centro"),
        QLatin1Char('C'), QStringLiteral("30-71234567-1"));
    exec(QStringLiteral(
        "UPDATE Empresas SET Direccion = 'San Martín 1250', Localidad = 'ROSARIO', CodigoProvincia "
        "= 21, "
        "Provincia = 'Santa Fe', CodPostal = '2000', TipoDocumento = 80, CodCondIVA = 2, Telefono "
        "= '341 4401122', "
        "Contacto = 'Marta Gómez', EMail = 'compras@ferrcentro.com.ar', PaginaWeb = "
        "'https://ferrcentro.com.ar', "
        "Recargo = 2.5, Descuento = '10+5', LimiteCtaCte = 150000 WHERE Id_Empresa = %1")
             .arg(id));
    AgregarDocumentoEmpresa(id, QStringLiteral("contrato.pdf"), QByteArray("%PDF-1.4"));
    AgregarDocumentoEmpresa(id, QStringLiteral("DNI frente.jpg"), QByteArray("jpeg"));
    GuardarConstanciaCUIT(id, 46000, 46180, QByteArray("jpeg"));
    // The zone itself has to exist before it can be assigned to the company below.
    exec("INSERT INTO Zonas (Id_Zona, Codigo, Descripcion, Estado) VALUES (1, 'Z1', 'Centro', 20)");
    AgregarZonaEmpresa(id, 1);
    TFrmEmpresasABM f;
    mostrar(f);
    ASSERT_TRUE(f.CargarIndice(id));
    for (int i = 0; i < f.PageControl->count(); ++i) {
        f.PageControl->setCurrentIndex(i);
        // Runs the event loop for a moment, so the tab just selected is laid out and painted
        // before it is grabbed.
        QTest::qWait(150);
        const QString nombre = QStringLiteral("%1/pestana%2.png").arg(carpeta).arg(i);
        const QPixmap captura = f.grab();
        EXPECT_FALSE(captura.isNull()) << i;
        // The pictures are numbered by tab index from 0, as in pestana0.png, so inserting a tab
        // shifts the names after it.
        EXPECT_TRUE(captura.save(nombre)) << t(nombre);
    }
}

} // namespace
