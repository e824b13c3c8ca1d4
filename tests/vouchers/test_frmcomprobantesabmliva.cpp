// The VAT-book entry screen driven as a user: a purchase voucher entered from the menu action,
// saved with F2, reopened on its own, changed, saved and deleted; the rights that make it
// read-only; the places of open screens.

#include "comprobantes_prueba.h"

#include "articles/dtmodarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresascodigo.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/dtmodescalares.h"
#include "platform/datagrid.h"
#include "platform/hook.h"
#include "session/comandosmenu.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/liva/servicioscomprobanteliva.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/pantalla/frmcomprobantesabmliva.h"
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"
#include "vouchers/serviciosformulariosafip.h"
#include "vouchers/tiposcomprobantes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <deque>

using dialogos::AlMostrarse;
using dialogos::Completar;
using pruebas::imp;

namespace {

using FnPermisos = std::function<void(QObject *)>;

// The tests share a fixture with three parts: a seeded database, a signed-in user whose rights are
// rows in UsuariosPermisos, and queues that answer the amount dialogs. A test fills the queues
// before it opens a screen, because the clicks on that screen consume them in order. The
// permission hook sits in an optional so that a test can swap it halfway through.
class FrmLIvaTest : public pruebas::ComprobantesTest
{
protected:
    void sembrar() override
    {
        // The base rows go in first, then the VAT rates, then the article whose row names rate 5.
        // The article's price of 8 is overtyped with 10 in the line dialog, so the test also
        // covers a price that differs from the stored one.
        ComprobantesTest::sembrar();
        exec("CALL InicTasasIVA(5)");
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, PrecioVenta2, "
             "Id_TasaIVA, "
             "PorcentajeAlicuotaIVA, GravadoIVA, Divisa, Estado) VALUES "
             "(301, 5, 'A301', 'Tornillo', 8, 5, 21, 100, 'P', 20)");
    }
    void SetUp() override
    {
        ComprobantesTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, so without this check the
        // inserts below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // With a supervisor the refusals could not be tested: the tests below delete permission
        // rows and expect the screen to react.
        FijarEsSupervisor([] { return false; });
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("ana");
        // As the tests below show, a voucher is not displayed without permission 6 and not deleted
        // without permission 12. Both are granted here, so a test removes the one it needs
        // missing.
        for (int permiso : { 6, 12 })
            exec(QStringLiteral(
                "INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, Estado) "
                "VALUES (7, 'ana', %1, '', 20)")
                     .arg(permiso));
        // An empty function is installed in place of the hook that applies permissions to a form,
        // so by default nothing gets disabled.
        m_permisos.emplace(FijarAplicarPermisos, FnPermisos {});
        proveedor = empresa(QStringLiteral("P1"), QStringLiteral("Beta Proveedores"),
            QStringLiteral("30712345671"));
        otro = empresa(
            QStringLiteral("P2"), QStringLiteral("Gamma Insumos"), QStringLiteral("30698765432"));
    }
    void TearDown() override
    {
        // The setter is released before the base class tears down, in reverse order of SetUp.
        m_permisos.reset();
        ComprobantesTest::TearDown();
    }
    qint32 empresa(const QString &codigo, const QString &nombre, const QString &cuit)
    {
        // The id is never assigned here; it is read from the record after InsertarEmpresa has run.
        // The insertion is checked with EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        TREmpresa e;
        e.IdEntidad = pruebas::kEntidad;
        e.IdSucursal = 1;
        e.Codigo = codigo;
        e.Nombre = nombre;
        e.Clase = QLatin1Char('P');
        e.CUIT = cuit;
        e.Direccion = QStringLiteral("Av. Corrientes 1234");
        e.Localidad = QStringLiteral("CABA");
        e.CodCondIVA = 1;
        e.TipoDocumento = 80;
        e.Divisa = QLatin1Char('P');
        e.Estado = 20;
        EXPECT_TRUE(InsertarEmpresa(e));
        return e.IdEmpresa;
    }
    // The amount dialogs answered from queues; the line dialog is the real one.
    void guionImportes(TFrmComprobantesABMLIva *f)
    {
        // One queue serves both the net and the VAT of a rate, so a rate takes two entries, such
        // as 600 and then 126. An empty queue answers false and leaves the amount as it was.
        f->Datos.Dialogos.PedirImporte = [this](const QString &, TImporte &v) {
            if (importes.empty())
                return false;
            v = importes.front();
            importes.pop_front();
            return true;
        };
        f->Datos.Dialogos.SeleccionarTasaIVA = [this](const QString &, quint8 &t) {
            if (tasas.empty())
                return false;
            t = tasas.front();
            tasas.pop_front();
            return true;
        };
        // The same function answers for perceptions and for non-taxed concepts, so both draw on
        // one queue and the order of the clicks decides which record goes where.
        const auto tributo = [this](TROtrosTributos &ot) {
            if (tributos.empty())
                return false;
            // The queued record has no base of its own. The base the screen passed in is kept
            // aside and put back after the overwrite, otherwise it would be lost.
            const TImporte base = ot.BaseImp;
            ot = tributos.front();
            ot.BaseImp = base;
            tributos.pop_front();
            return true;
        };
        f->Datos.Dialogos.PedirPercepcion = tributo;
        f->Datos.Dialogos.PedirConceptoNoGravado = tributo;
    }
    static void clic(QPushButton *b)
    {
        // A click on a disabled button does nothing in Qt, and the failure would surface far from
        // its cause. The assertion names the button instead. It leaves only this helper, so the
        // calling test goes on.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void escribir(QLineEdit *e, const QString &t)
    {
        // setText does not emit editingFinished, so the signal is raised by hand. That is what
        // makes the screen pad numbers, look up the company and check the Hasta field.
        e->setFocus();
        e->setText(t);
        emit e->editingFinished();
    }
    static void elegir(QComboBox *c, int dato)
    {
        // Qt emits activated only for a user's choice, not for setCurrentIndex, hence the explicit
        // signal. findData gives -1 for a type that is not in the list, which would clear the
        // selection, so check first where that is possible.
        c->setCurrentIndex(c->findData(dato));
        emit c->activated(c->currentIndex());
    }
    // Queries usually join their columns with CONCAT_WS so that one comparison covers a whole row.
    // CONCAT_WS skips NULLs, so an unexpected NULL shortens the string and the comparison fails.
    QString fila(const QString &sql) { return valor(sql).toString(); }

    // Tests that need other rights reset this and emplace a function of their own before opening
    // the screen.
    std::optional<platform::ScopedSetter<FnPermisos>> m_permisos;
    qint32 proveedor = 0, otro = 0;
    // Answers still to be given by the dialogs, taken from the front; guionImportes connects them
    // to a screen.
    std::deque<TImporte> importes;
    std::deque<quint8> tasas;
    std::deque<TROtrosTributos> tributos;
};

TROtrosTributos tributo(quint8 id, quint8 prov, const char *importe, const char *concepto)
{
    // BaseImp is not set here, since guionImportes keeps the value that comes from the screen.
    TROtrosTributos o;
    o.IdTributo = id;
    o.IdProv = prov;
    o.Importe = imp(importe);
    o.Concepto = QString::fromLatin1(concepto);
    return o;
}

// Type code looked up in the type list and expected as the first field of the stored row.
constexpr quint8 kFacturaACompra = 26;

TEST_F(FrmLIvaTest, PurchaseVoucherEnteredSavedReopenedChangedAndDeleted)
{
    // Taken in pairs by the two clicks on BtnNuevaTasa: 600 with 126 (21 %), then 400 with 42
    // (10.5 %). The nets add up to the subtotal of 1000 typed below.
    importes = { imp("600"), imp("126"), imp("400"), imp("42") };
    tasas = { 5, 4 };
    // The first record goes to the perception and the second to the concept, so BtnNuevaPercepcion
    // has to be clicked before BtnNuevoConcepto.
    tributos = { tributo(2, 1, "30", "Ingresos Brutos Buenos Aires"),
        tributo(7, 0, "12.5", "Tasa vial") };
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    // These steps are registered now and run once ComandoMenu opens the screen further down. They
    // have to close it themselves, here with reject, for the test to continue.
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        guionImportes(f);
        EXPECT_EQ(f->Modo, TModoLIva::Consulta);
        QTest::keyClick(f, Qt::Key_Insert);
        ASSERT_EQ(f->Modo, TModoLIva::Alta);
        EXPECT_TRUE(f->PnlDefectos->isVisible());
        // setCurrentText does not emit activated either, so the group change is signalled by hand
        // before a type is picked from the list.
        f->CmbGrupo->setCurrentText(QStringLiteral("Compras"));
        emit f->CmbGrupo->activated(f->CmbGrupo->currentIndex());
        elegir(f->CmbTipo, kFacturaACompra);
        // A purchase carries the supplier's point-of-sale number, typed.
        EXPECT_FALSE(f->CmbPtoVta->isVisible());
        EXPECT_TRUE(f->EdtNroPtoVta->isVisible());
        // The point of sale is padded to four digits, "2" to "0002", and the voucher number to
        // eight, "1234" to "00001234" in the stored row.
        escribir(f->EdtNroPtoVta, QStringLiteral("2"));
        EXPECT_EQ(f->EdtNroPtoVta->text(), QStringLiteral("0002"));
        escribir(f->EdtNro, QStringLiteral("1234"));
        // The three dates differ on purpose: the stored row must show 2026-03-31 as its VAT-book
        // date and not the voucher's own date.
        f->EdtFecha->setDate(QDate(2026, 3, 10));
        f->EdtFechaLibroIVA->setDate(QDate(2026, 3, 31));
        f->EdtVence->setDate(QDate(2026, 4, 10));
        // The supplier by code, then another one through F3.
        escribir(f->EdtCodigoEmpresa, QStringLiteral("p2"));
        // The code was typed in lower case and still finds P2.
        EXPECT_EQ(f->EdtNombre->text(), QStringLiteral("Gamma Insumos"));
        // The picker's steps have to be registered before F3 opens it. The first Return applies
        // the name filter, the second, sent to the grid, takes the company found.
        AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *m) {
            Completar(m->EdtBuscaNombre, QStringLiteral("beta"));
            QTest::keyClick(m->EdtBuscaNombre, Qt::Key_Return);
            QTest::keyClick(m->cxGridEmpresas, Qt::Key_Return);
        });
        QTest::keyClick(f, Qt::Key_F3);
        // The code and the CUIT must both change to the new supplier; a leftover from P2 would
        // mean the voucher mixes two companies.
        EXPECT_EQ(f->EdtCodigoEmpresa->text(), QStringLiteral("P1"));
        EXPECT_EQ(f->EdtCUIT->text(), QStringLiteral("30712345671"));
        // Amounts: the net, two rates, a provincial perception and a non-taxed concept.
        static_cast<TEditImporte *>(f->EdtSubTotal)->FijarValor(imp("1000"));
        // The amount was set from code, so the signal is needed for the screen to take it as
        // entered.
        emit f->EdtSubTotal->editingFinished();
        clic(f->BtnNuevaTasa); // 600 at 21 %, its VAT accepted
        clic(f->BtnNuevaTasa); // 400 at 10.5 %, its VAT typed as 42
        clic(f->BtnNuevaPercepcion);
        clic(f->BtnNuevoConcepto);
        EXPECT_EQ(f->GrdTasas->rowCount(), 2);
        EXPECT_EQ(f->GrdPercepciones->rowCount(), 1);
        EXPECT_EQ(f->GrdConceptos->rowCount(), 1);
        // 1000 net + 126 + 42 of VAT + 30 of perception + 12.5 of concept = 1210.5.
        EXPECT_EQ(static_cast<TEditImporte *>(f->EdtTotal)->Valor(), imp("1210.5"));
        // A line through the line dialog.
        AlMostrarse<TFrmDlgComprobanteDetalle>([](TFrmDlgComprobanteDetalle *l) {
            // Completing the code brings the description from the seeded article. The 3 x 10 of
            // this line does not touch the header amounts: the stored subtotal remains 1000.
            Completar(l->EdtCodigo, QStringLiteral("A301"));
            EXPECT_EQ(l->EdtDescripcion->text(), QStringLiteral("Tornillo"));
            Completar(l->EdtCantidad, QStringLiteral("3"));
            Completar(l->EdtPrecio, QStringLiteral("10"));
            EXPECT_TRUE(l->BtnAceptar->isEnabled());
            QTest::keyClick(l, Qt::Key_F2);
        });
        clic(f->BtnNuevoRenglon);
        EXPECT_EQ(f->GrdDetalle->rowCount(), 1);
        // A picture of the filled screen is saved only when the variable is set; its value is used
        // as a folder, which must already exist because save does not create it.
        if (qEnvironmentVariableIsSet("CORVANTA_CAPTURAS"))
            f->grab().save(
                qEnvironmentVariable("CORVANTA_CAPTURAS") + QStringLiteral("/abmliva_modo3.png"));
        // Saving returns the screen to Consulta, and from that mode reject closes it. In Alta,
        // reject would just cancel the entry.
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(f->Modo, TModoLIva::Consulta);
        f->reject();
    });
    // The registered steps run inside this call, so what follows sees the voucher already saved.
    ComandoMenu(QStringLiteral("ActCompABMLIva"))();
    EXPECT_EQ(guion.pedidos().size(), 0u) << guion.textos().join(u'|').toStdString();

    // On an empty table MAX gives NULL, which toInt turns into 0; the assertion then stops the
    // test before it compares a row that does not exist.
    const qint32 id = valor("SELECT MAX(Id_Comprobante) FROM Facturas").toInt();
    ASSERT_NE(id, 0);
    // The VAT of 168 is 126 + 42. The perception of 30 has a column of its own here, while the
    // 12.5 of the concept shows up only within the total.
    EXPECT_EQ(fila(QStringLiteral(
                  "SELECT CONCAT_WS('|', TipoComprobante, NroPtoVta, NroComprobante, Id_Emisor, "
                  "CodigoEmpresa, FechaLibroIVA, SubTotal, NetoGravado, IVA, ImpRetPercIngBrutos, "
                  "Total, Usuario) FROM Facturas WHERE Id_Comprobante = %1")
                       .arg(id)),
        QStringLiteral(
            "26|0002|00001234|%1|P1|2026-03-31|1000.000000000|1000.000000000|168.000000000|"
            "30.000000000|1210.500000000|ana")
            .arg(proveedor));
    // Two VAT rows, two rows in the table that perceptions and concepts share, and the article
    // line with its quantity.
    EXPECT_EQ(
        fila(QStringLiteral(
            "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM ComprobantesTasasIVA WHERE "
            "Id_Comprobante = %1), (SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos WHERE "
            "Id_Comprobante = %1), (SELECT GROUP_CONCAT(CONCAT(CodigoArticulo, ':', Cantidad)) "
            "FROM Ventas WHERE Id_Comprobante = %1))")
                 .arg(id)),
        QStringLiteral("2|2|A301:3.000000000"));

    // Reopened on its own: change the total's perception away and save again.
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        // Opened for a single voucher, the screen offers neither navigation nor a new entry,
        // unlike when it comes from the menu.
        EXPECT_FALSE(f->PnlNavegacion->isVisible());
        EXPECT_FALSE(f->BtnNuevo->isVisible());
        EXPECT_TRUE(f->LblTitulo->text().endsWith(QStringLiteral("0002-00001234")));
        clic(f->BtnEdita);
        ASSERT_EQ(f->Modo, TModoLIva::Edicion);
        EXPECT_EQ(f->GrdPercepciones->rowCount(), 1);
        // The perception to remove has to be the current row before the button is clicked.
        f->GrdPercepciones->setCurrentCell(0, 0);
        clic(f->BtnEliminaPercepcion);
        // 1210.5 less the perception of 30.
        EXPECT_EQ(static_cast<TEditImporte *>(f->EdtTotal)->Valor(), imp("1180.5"));
        escribir(f->EdtNro, QStringLiteral("1235"));
        clic(f->BtnGrabar);
        EXPECT_EQ(f->Modo, TModoLIva::Consulta);
        clic(f->BtnSalir);
    });
    EXPECT_EQ(EditarComprobanteLIva(id), QMessageBox::Ok);
    EXPECT_EQ(fila(QStringLiteral(
                  "SELECT CONCAT_WS('|', NroComprobante, ImpRetPercIngBrutos, Total) FROM Facturas "
                  "WHERE Id_Comprobante = %1")
                       .arg(id)),
        QStringLiteral("00001235|0.000000000|1180.500000000"));
    // Removing the perception keeps its row and marks it 22, while the concept stays at 20. The
    // ORDER BY fixes the order of the two states, which GROUP_CONCAT would otherwise leave open.
    EXPECT_EQ(fila(QStringLiteral("SELECT GROUP_CONCAT(Estado ORDER BY Id_OtroTributo) FROM "
                                  "ComprobantesFacturasOtrosTributos WHERE Id_Comprobante = %1")
                       .arg(id)),
        QStringLiteral("22,20"));

    // Deleted from the browser: the voucher and its rows go to state 22.
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        // The browser opens on the only voucher there is, and the list is empty once that one is
        // deleted.
        EXPECT_EQ(f->IdActual(), id);
        clic(f->BtnEliminar);
        EXPECT_TRUE(f->Ids.isEmpty());
        clic(f->BtnSalir);
    });
    ComandoMenu(QStringLiteral("ActCompABMLIva"))();
    // DISTINCT reduces the states of the VAT rows to one value, so a single 22 proves that no row
    // kept its old state.
    EXPECT_EQ(fila(QStringLiteral(
                  "SELECT CONCAT_WS('|', F.Estado, (SELECT GROUP_CONCAT(DISTINCT Estado) FROM "
                  "ComprobantesTasasIVA WHERE Id_Comprobante = F.Id_Comprobante)) FROM Facturas F "
                  "WHERE Id_Comprobante = %1")
                       .arg(id)),
        QStringLiteral("22|22"));
    // A deleted voucher is not shown again.
    guion.limpiar();
    // The messages recorded so far were cleared just above, so the list must hold this refusal
    // alone.
    EXPECT_EQ(EditarComprobanteLIva(id), QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Comprobante eliminado") });
}

TEST_F(FrmLIvaTest, WithoutTheRightsTheScreenChangesNothing)
{
    TRComprobante c = pruebas::comprobanteCompleto();
    c.TipoComprobante = 13;
    c.Estado = 2;
    const qint32 id = guardar(c);
    // Snapshot compared at the end, after both rounds of refused changes.
    const QString antes = fila(
        QStringLiteral("SELECT CONCAT_WS('|', Estado, Total, NroComprobante) FROM Facturas"));
    MsjGuion guion;
    {
        // Without the action: new, edit and save refused; without permission 12: delete refused.
        m_permisos.reset();
        // The action is looked up by name among the form's children and disabled, which withdraws
        // the right for a screen opened from now on. The permission rows are still complete in
        // this round.
        m_permisos.emplace(FijarAplicarPermisos, [](QObject *form) {
            if (auto *a = form->findChild<QAction *>(QStringLiteral("ActCompABMLIva")))
                a->setEnabled(false);
        });
        AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
            // Three of the four attempts leave a message. F2 leaves none, because the screen never
            // got out of Consulta. BtnEdita has to be enabled for clic to pass, so the refusal
            // comes as a message and not as a greyed button.
            QTest::keyClick(f, Qt::Key_Insert);
            EXPECT_EQ(f->Modo, TModoLIva::Consulta);
            clic(f->BtnEdita);
            EXPECT_EQ(f->Modo, TModoLIva::Consulta);
            QTest::keyClick(f, Qt::Key_F2);
            QTest::keyClick(f, Qt::Key_Delete);
            f->reject();
        });
        EXPECT_EQ(NuevoComprobanteLIva({}, {}), QMessageBox::Ok);
        EXPECT_EQ(guion.textos(),
            (QStringList { QStringLiteral("No tiene permiso para dar de alta comprobantes."),
                QStringLiteral("No tiene permiso para modificar comprobantes."),
                QStringLiteral("No tiene permiso para eliminar comprobantes.") }));
    }
    // The action is enabled again and just the row of permission 12 goes, which isolates the
    // refusal to delete from the previous round.
    m_permisos.reset();
    m_permisos.emplace(FijarAplicarPermisos, FnPermisos {});
    exec("DELETE FROM UsuariosPermisos WHERE Id_Permiso = 12");
    guion.limpiar();
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        QTest::keyClick(f, Qt::Key_Delete);
        f->reject();
    });
    EXPECT_EQ(NuevoComprobanteLIva({}, {}), QMessageBox::Ok);
    EXPECT_EQ(guion.pedidos().size(), 1u); // the refusal of permission 12
    // State, total and number must be exactly those stored before the attempts.
    EXPECT_EQ(
        fila(QStringLiteral("SELECT CONCAT_WS('|', Estado, Total, NroComprobante) FROM Facturas")),
        antes);

    // Without permission 6 the voucher is not shown at all.
    exec("DELETE FROM UsuariosPermisos WHERE Id_Permiso = 6");
    guion.limpiar();
    // Cancel tells the caller that the screen did not open; one message accompanies it.
    EXPECT_EQ(EditarComprobanteLIva(id), QMessageBox::Cancel);
    EXPECT_EQ(guion.pedidos().size(), 1u);
}

TEST_F(FrmLIvaTest, OneVoucherOpenOnceAndAtMost32Screens)
{
    TRComprobante c = pruebas::comprobanteCompleto();
    const qint32 id = guardar(c);
    MsjGuion guion;
    int segundo = -1;
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        // Called while the first screen still has the same voucher open. It returns Cancel at
        // once, while the outer call ends with Ok after its screen closes.
        segundo = EditarComprobanteLIva(id);
        f->reject();
    });
    EXPECT_EQ(EditarComprobanteLIva(id), QMessageBox::Ok);
    EXPECT_EQ(segundo, QMessageBox::Cancel);
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("El comprobante, ya se encuentra abierto") });

    // 32 nested screens: a 33rd is refused.
    guion.limpiar();
    int nivel = 0;
    int resultado = -1;
    // A std::function is used because the steps pass themselves on to the next screen. Levels 1 to
    // 31 register the steps again and open another screen from inside their own; level 32 makes
    // the call that has to be refused. The screens then close from the innermost outwards, as
    // reject ends one nested call after another.
    std::function<void(TFrmComprobantesABMLIva *)> paso = [&](TFrmComprobantesABMLIva *f) {
        if (++nivel < 32) {
            AlMostrarse<TFrmComprobantesABMLIva>(paso);
            NuevoComprobanteLIva({}, {});
        } else {
            // No steps are registered for this call, as no screen should open.
            resultado = NuevoComprobanteLIva({}, {});
        }
        f->reject();
    };
    AlMostrarse<TFrmComprobantesABMLIva>(paso);
    NuevoComprobanteLIva({}, {});
    // Exactly 32 screens ran the steps, and the one message shows that the limit was hit once.
    EXPECT_EQ(nivel, 32);
    EXPECT_EQ(resultado, QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Demasiados comprobantes abiertos.") });
}

} // namespace

namespace {

TEST_F(FrmLIvaTest, TypeDecidesTheNumberFieldsAndHastaMustBeAbove)
{
    MsjGuion guion;
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        QTest::keyClick(f, Qt::Key_Insert);
        ASSERT_EQ(f->Modo, TModoLIva::Alta);
        f->CmbGrupo->setCurrentText(QStringLiteral("Ventas"));
        emit f->CmbGrupo->activated(f->CmbGrupo->currentIndex());
        struct Caso
        {
            int tipo;
            bool hasta, compra;
        };
        // Order matters: type 13 comes last and stays selected, which leaves the Hasta field
        // visible for the checks after the loop. Both cases are sales, so the point of sale comes
        // from the list; the typed field is covered by the purchase test.
        for (const Caso &c : { Caso { 12, false, false }, Caso { 13, true, false } }) {
            SCOPED_TRACE(c.tipo);
            // Guards elegir against a type missing from the list, where findData gives -1.
            ASSERT_GE(f->CmbTipo->findData(c.tipo), 0);
            elegir(f->CmbTipo, c.tipo);
            EXPECT_EQ(f->EdtHasta->isVisible(), c.hasta);
            EXPECT_EQ(f->EdtNroPtoVta->isVisible(), c.compra);
            EXPECT_EQ(f->CmbPtoVta->isVisible(), !c.compra);
        }
        escribir(f->EdtNro, QStringLiteral("15"));
        EXPECT_EQ(f->EdtNro->text(), QStringLiteral("00000015"));
        // An equal number is refused too: with the voucher at 15, Hasta 15 brings the message and
        // 16 is accepted without adding another.
        escribir(f->EdtHasta, QStringLiteral("15"));
        EXPECT_EQ(guion.textos(),
            QStringList {
                QStringLiteral("El número Hasta debe ser mayor al número del comprobante.") });
        escribir(f->EdtHasta, QStringLiteral("16"));
        EXPECT_EQ(guion.pedidos().size(), 1u);
        f->reject(); // cancels the new voucher
        EXPECT_EQ(f->Modo, TModoLIva::Consulta);
        // The first reject only left Alta; this second one closes the screen.
        f->reject();
    });
    EXPECT_EQ(NuevoComprobanteLIva({}, {}), QMessageBox::Ok);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Facturas").toInt(), 0);
}

} // namespace

namespace {

TEST_F(FrmLIvaTest, CaeCheckSubmitsTheHeaderAndPrintsTheProofOnlyWhenConfirmed)
{
    // Copies of the headers sent for checking, kept so that they can be inspected after the screen
    // has closed.
    std::vector<TRComprobante> recibidos;
    bool respuesta = false;
    // The reply is captured by reference, so changing respuesta between two clicks changes what
    // the agency answers without a new hook.
    platform::ScopedHook<bool(const TRComprobante &)> constatar(
        ServiciosComprobanteLIva().ConstatarComprobanteFE, [&](const TRComprobante &c) {
            recibidos.push_back(c);
            return respuesta;
        });
    std::vector<int> abiertos;
    std::vector<QString> impresos;
    TServiciosFormulariosAFIP &afip = ServiciosFormulariosAFIP();
    // The hooks record what would be opened and printed, and stay in place until the end of the
    // test, so they cover the whole run of the screen.
    platform::ScopedHook<bool(int)> abrir(afip.AbrirFormularioAFIP, [&](int codigo) {
        abiertos.push_back(codigo);
        return true;
    });
    platform::ScopedHook<void(int, const QString &, const TRenglonesForm799 &, TDateTime,
        const TRComprobante &, QString &)>
        imprimir(afip.ImprimirFormularioAFIP,
            [&](int codigo, const QString &periodo, const TRenglonesForm799 &renglones,
                TDateTime fecha, const TRComprobante &c, QString &) {
                // For this proof the period and the rows are empty and the date is 0; the data
                // come from the voucher itself.
                EXPECT_TRUE(periodo.isEmpty());
                EXPECT_TRUE(renglones.isEmpty());
                EXPECT_EQ(fecha, 0);
                impresos.push_back(
                    QStringLiteral("%1|%2|%3").arg(codigo).arg(c.NroComprobante, c.CAIE));
            });
    MsjGuion guion;
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        QTest::keyClick(f, Qt::Key_Insert);
        escribir(f->EdtNro, QStringLiteral("77"));
        escribir(f->EdtCUIT, QStringLiteral("30712345671"));
        // No editingFinished here: the total is set without a signal and must still reach the
        // header that is submitted.
        static_cast<TEditImporte *>(f->EdtTotal)->FijarValor(imp("121"));
        clic(f->BtnComprobarCAE); // no code: told, nothing asked of the agency
        escribir(f->EdtCAIE, QStringLiteral("71234567890123"));
        clic(f->BtnComprobarCAE); // the agency does not confirm it: nothing printed
        respuesta = true;
        clic(f->BtnComprobarCAE);
        // Twice, first to cancel the new voucher and then to close the screen.
        f->reject();
        f->reject();
    });
    NuevoComprobanteLIva({}, {});
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Debe especificar un numero de CAE.") });
    // Three clicks give two submissions, since the one without a code stops at the message. It is
    // an ASSERT because the element at index 1 is read next.
    ASSERT_EQ(recibidos.size(), 2u);
    EXPECT_EQ(recibidos[1].NroComprobante, QStringLiteral("00000077"));
    EXPECT_EQ(recibidos[1].NroCUIT, QStringLiteral("30712345671"));
    EXPECT_EQ(recibidos[1].Total, imp("121"));
    EXPECT_EQ(recibidos[1].CAIE, QStringLiteral("71234567890123"));
    // One entry, although the agency was asked twice: the form opens only for the confirmed reply.
    EXPECT_EQ(abiertos, std::vector<int> { FormularioAFIPConstatacionCAE });
    EXPECT_EQ(impresos, std::vector<QString> { QStringLiteral("781|00000077|71234567890123") });
    // The check works on a voucher that was never saved, and must not save it.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Facturas").toInt(), 0);
}

} // namespace

namespace {

TEST_F(FrmLIvaTest, SearchFindsAPurchaseBySupplierAndNumberAndSaysWhatItDidNotFind)
{
    TRComprobante c = pruebas::comprobanteCompleto();
    c.TipoComprobante = kFacturaACompra;
    c.IdEmpresa = c.IdEmisor = proveedor;
    c.NroPtoVta = QStringLiteral("0007");
    c.NroComprobante = QStringLiteral("00001234");
    guardar(c);
    // The record is reused for a second voucher, so the id goes back to 0 and does not carry the
    // first one's.
    c.IdComprobante = 0;
    c.NroComprobante = QStringLiteral("00005678");
    guardar(c);
    MsjGuion guion;
    QString abierto, buscado;
    // Fills in the number dialog with real key presses, zeros left out, and accepts it with F2.
    const auto numero
        = [](TFrmComprobantesSucursalYNumero *d, const char *ptoVta, const char *nro) {
              QTest::keyClicks(d->CmbPtoVta->lineEdit(), ptoVta);
              QTest::keyClicks(d->EdtNro, nro);
              QTest::keyClick(d, Qt::Key_F2);
          };
    // The nesting mirrors the order of the dialogs after F4: type, supplier, number, the voucher
    // found, number again with no match, and number a last time, left with Escape. Steps for a
    // dialog are registered inside those of the one before it.
    AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *f) {
        AlMostrarse<TFrmComprobantesTiposEstados>([&](TFrmComprobantesTiposEstados *t) {
            // The row is found by the type code stored in its UserRole data, so the test does not
            // depend on the order of the list.
            for (int i = 0; i < t->DBGridTipos->count(); ++i)
                if (t->DBGridTipos->item(i)->data(Qt::UserRole).toInt() == kFacturaACompra)
                    t->DBGridTipos->setCurrentRow(i);
            AlMostrarse<TFrmEmpresasCodigo>([&](TFrmEmpresasCodigo *e) {
                Completar(e->JvEditCod, QStringLiteral("P1"));
                QTest::keyClick(e->JvEditCod, Qt::Key_Return);
                // A typed "7" and the number without zeros find the stored voucher that the list
                // does not hold open, on its own screen; the number is then asked until cancelled.
                AlMostrarse<TFrmComprobantesSucursalYNumero>(
                    [&](TFrmComprobantesSucursalYNumero *d) {
                        numero(d, "7", buscado == QStringLiteral("00001234") ? "1234" : "5678");
                        // It can be registered after F2 was sent, because the voucher's screen
                        // opens once the steps of the number dialog have returned.
                        AlMostrarse<TFrmComprobantesABMLIva>([&](TFrmComprobantesABMLIva *g) {
                            abierto = g->EdtNro->text();
                            g->reject();
                        });
                        AlMostrarse<TFrmComprobantesSucursalYNumero>(
                            [&](TFrmComprobantesSucursalYNumero *d2) {
                                // Number 99 does not exist for this supplier, so it produces the
                                // message checked at the end, and the number is asked again.
                                numero(d2, "7", "99");
                                AlMostrarse<TFrmComprobantesSucursalYNumero>(
                                    [](TFrmComprobantesSucursalYNumero *d3) {
                                        QTest::keyClick(d3, Qt::Key_Escape);
                                    });
                            });
                    });
                QTest::keyClick(e, Qt::Key_F2);
            });
            QTest::keyClick(t, Qt::Key_F2);
        });
        // Decided before F4 is sent, as the nested steps read it by reference. If the list shows
        // 00001234, the search goes for 00005678, and the other way round, so the voucher found is
        // never the one already open.
        buscado = f->EdtNro->text() == QStringLiteral("00001234") ? QStringLiteral("00005678")
                                                                  : QStringLiteral("00001234");
        QTest::keyClick(f, Qt::Key_F4);
        f->reject();
    });
    // The list is limited to purchase types, so it opens on one of the two vouchers saved above.
    NuevoComprobanteLIva(TiposCompras, {});
    EXPECT_EQ(abierto, buscado);
    // One message in total: the successful search says nothing, and the failed one names the type,
    // the padded number and the supplier.
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No se encuentra ")
            + GetNombreComprobante(kFacturaACompra).trimmed() + u' '
            + FormatearNroLegal(QStringLiteral("0007"), QStringLiteral("00000099"))
            + QStringLiteral(" de Beta Proveedores") });
}

} // namespace
