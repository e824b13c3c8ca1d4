// Projects: the dates a new project gets, "&Nuevo" of the browser from the menu (one project per
// customer, nothing stored when its row is refused), the browser's searches with quotes and
// LIKE's wildcards, and the editor: holders' slots, the account's data sheet with the
// installation place, the delivery reminder that is the project's own event, the control rules
// of the plan and profile 50.

#include "accounts/financiacion/financiacion.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/progresotrabajo.h"
#include "invoicing/pantalla/frmdlgvuelto.h"
#include "operations/calendario/eventoscalendario.h"
#include "operations/proyectos/busquedaproyectos.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/financiacionproyecto.h"
#include "operations/proyectos/frmproyectosabm.h"
#include "operations/proyectos/frmproyectosmuestra.h"
#include "operations/proyectos/panelfinanciacionproyecto.h"
#include "operations/proyectos/proyectos.h"
#include "session/comandosmenu.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/cobros_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/procesohijo.h"
#include "tests/support/sesionprueba.h"
#include "vouchers/afectaciones.h"
#include "vouchers/pantalla/editimporte.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Both date routines are called directly, with no database. The table pins two rules: the first
// instalment falls on the payment day in the month after the start, and the agreed advance falls
// due six months after it, with the day cut to fit the months it passes through.
TEST(FechasProyecto, TheMonthRulesOfANewProject)
{
    // A row reads as start date, payment day, expected first due date, expected due date of the
    // advance. For 30 November 2024 the advance gives 28 May 2025, not 30 May: stepping month by
    // month passes through February, which cuts the day to 28, and the lower day is kept from
    // there on.
    struct Caso
    {
        QDate alta;
        int dia;
        QDate cuotas, anticipo;
    };
    const Caso casos[] = {
        // 31 January: 29 February in a leap year, and the 29th stays.
        { { 2024, 1, 31 }, 10, { 2024, 2, 10 }, { 2024, 7, 29 } },
        { { 2023, 1, 31 }, 10, { 2023, 2, 10 }, { 2023, 7, 28 } },
        { { 2024, 2, 29 }, 1, { 2024, 3, 1 }, { 2024, 8, 29 } },
        { { 2023, 8, 31 }, 28, { 2023, 9, 28 }, { 2024, 2, 29 } },
        { { 2024, 12, 15 }, 31, { 2025, 1, 31 }, { 2025, 6, 15 } },
        // A day of payment never set counts as the first.
        { { 2024, 11, 30 }, 0, { 2024, 12, 1 }, { 2025, 5, 28 } },
    };
    for (const Caso &c : casos) {
        // The trace puts the start date in a failure message, since the expectations in the loop
        // are shared by all the rows.
        SCOPED_TRACE(c.alta.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(FechaAQDate(FechaPrimeraCuotaProyecto(QDateAFecha(c.alta), c.dia)), c.cuotas);
        EXPECT_EQ(FechaAQDate(FechaVenceAnticipoProyecto(QDateAFecha(c.alta))), c.anticipo);
    }
}

TEST(BusquedaProyectos, TheSearchedTextKeepsEveryCharacter)
{
    // The exclamation mark is the escape character: it goes before %, _ and itself, and the whole
    // text is then wrapped in %. So 50%_ becomes 50!%!_ and the final ! becomes !!. Quotes pass
    // through this step unchanged.
    EXPECT_EQ(
        PatronBusquedaProyecto(QStringLiteral("50%_d'e\"!")), QStringLiteral("%50!%!_d'e\"!!%"));
    const QString co
        = CondicionBusquedaProyecto(TCampoBusquedaProyecto::Nombre, TBuscarProyectoPor::CoTitular);
    // The closing parenthesis is part of the searched text on purpose. Id_Emp1 alone is also the
    // beginning of Id_Emp10, so without it the check could not tell the holder's column from the
    // last co-holder's.
    EXPECT_FALSE(co.contains(QStringLiteral("Id_Emp1)")));
    EXPECT_TRUE(co.contains(QStringLiteral("Id_Emp10)")));
}

// Base fixture for the project tests. It adds companies of three classes to what CobrosTest seeds,
// and offers helpers to create a project and to read its row as one string.
class ProyectosTest : public CobrosTest
{
protected:
    // The base seeding runs first and the project data is added to it. DiaVencimiento 10 is what
    // makes a project of 31 January 2024 get 10 February as its first due date. The names carry a
    // quote, a percent sign, an underscore and double quotes for the searches, and the tax numbers
    // differ in their last digit so that a search can tell them apart.
    void sembrar() override
    {
        CobrosTest::sembrar();
        exec("INSERT INTO DatosFinanciacion (Id_Entidad, DiaVencimiento) VALUES (5, 10)");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, CUIT, Estado) VALUES "
             "(50, 5, 1, 'C50', 'D''Angelo 50% SA', 'C', 2, 'P', 1, '20300000001', 20), "
             "(51, 5, 1, 'C51', 'Perez_Hnos', 'C', 2, 'P', 1, '20300000002', 20), "
             "(52, 5, 1, 'K52', 'Co Titular \"Uno\"', 'K', 2, 'P', 1, '27300000003', 20), "
             "(53, 5, 1, 'G53', 'Garante Dos', 'G', 2, 'P', 1, '27300000004', 20)");
    }
    // A project through the routine of "&Nuevo".
    qint64 proyecto(qint32 empresa, QDate fecha)
    {
        // The voucher is filled by NuevoProyecto, and its id is the key the tests use for the
        // project (Id_Comp). A failure is recorded but does not stop the test, so a caller that
        // depends on the project should look at the id.
        TRComprobante c;
        EXPECT_TRUE(NuevoProyecto(empresa, QDateAFecha(fecha), 1, c));
        return c.IdComprobante;
    }
    // Joins the asked columns with a bar so that one comparison covers them all. CONCAT_WS leaves
    // out NULL values together with their separator, which would shift the later columns, so
    // callers wrap columns that may be NULL in IFNULL.
    QString filaProyecto(qint64 idComp, const char *columnas)
    {
        return valor(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM Proyectos WHERE Id_Comp = %2")
                         .arg(QLatin1String(columnas))
                         .arg(idComp))
            .toString();
    }
};

TEST_F(ProyectosTest, NewFromTheMenuStoresTheVoucherTheRowAndLinkedParametersOncePerCustomer)
{
    SesionPrueba sesion(true);
    TDialogosProyectos &d = DialogosProyectos();
    // The picker is scripted by this list: the first click on BtnNuevo takes one 50 and gets its
    // project, the second takes the other 50 and is refused. The picker then opens a third time,
    // finds the list empty and answers false, which ends the loop. That is why three titles are
    // expected further down.
    QList<qint32> clientes { 50, 50 };
    QStringList titulos;
    QList<qint64> editados;
    platform::ScopedHook<bool(const QString &, char, TREmpresa &)> cliente(
        d.ElegirEmpresa, [&](const QString &titulo, char clase, TREmpresa &e) {
            titulos << titulo + QLatin1Char(clase);
            if (clientes.isEmpty())
                return false;
            return CargarEmpresa(EmpOrdXId, clientes.takeFirst(), e);
        });
    platform::ScopedHook<bool(const QString &, TDateTime &)> fecha(
        d.PedirFecha, [](const QString &titulo, TDateTime &f) {
            EXPECT_EQ(titulo, QStringLiteral("Fecha de Proyecto"));
            f = CodificarFecha(2024, 1, 31);
            return true;
        });
    // This hook declines to choose a point of sale, and the voucher checked below still carries
    // Id_PtoVta 1.
    platform::ScopedHook<bool(qint32 &)> pto(d.ElegirPuntoDeVenta, [](qint32 &) { return false; });
    platform::ScopedHook<void(qint64)> editor(d.EditarProyecto, [&](qint64 id) { editados << id; });
    const qint64 antes = proximoNro(TipoCmp::Proyecto);
    MsjGuion guion;
    // The action has to be registered before the menu command runs, because the command itself
    // opens the browser. It ends with accept(), which closes the form and lets the command return.
    AlMostrarse<TFrmProyectosMuestra>([&](TFrmProyectosMuestra *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Proyectos"));
        f->BtnNuevo->click();
        ASSERT_EQ(editados.size(), 1);
        EXPECT_EQ(f->MyQMuestraProyectos->recordCount(), 1);
        // A second project for the same customer is refused, and the picker comes back.
        f->BtnNuevo->click();
        f->accept();
    });
    ComandoMenu(QStringLiteral("ActUsaProyectos"))();
    // Repeated from inside the action on purpose: an ASSERT there leaves the lambda and not the
    // test, and editados.front() below needs an element.
    ASSERT_EQ(editados.size(), 1);
    EXPECT_EQ(titulos,
        QStringList(
            { "Seleccione un ClienteC", "Seleccione un ClienteC", "Seleccione un ClienteC" }));
    // The message shows the name with its plain apostrophe, while the voucher's Concepto and the
    // project's Descripcion below are stored with an acute accent in its place. The expected
    // strings therefore differ by that one character.
    EXPECT_EQ(guion.textos(),
        QStringList({ "La cuenta C50 - D'Angelo 50% SA , ya tiene proyecto asignado, genere una "
                      "nueva cuenta." }));
    const qint64 id = editados.front();
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, Id_PtoVta, "
                                   "DATE(Fecha), Id_Empresa, Concepto, Estado) FROM Facturas "
                                   "WHERE Id_Comprobante = %1")
                        .arg(id))
                  .toString(),
        QStringLiteral("121|1|2024-01-31|50|D´Angelo 50% SA|2"));
    // Two attempts were made with the customer but the numerator moves by one: the refused attempt
    // uses no number.
    EXPECT_EQ(proximoNro(TipoCmp::Proyecto), antes + 1);
    EXPECT_EQ(filaProyecto(id,
                  "Id_Entidad, Id_Sucursal, FechaAlta, FechaVenceCuotas, FechaVenceAnticipo, "
                  "Id_Emp1, Descripcion, Estado"),
        QStringLiteral("5|1|2024-01-31|2024-02-10|2024-07-29|50|D´Angelo 50% SA|20"));
    // The financing parameters are found through the voucher's id and must belong to the same
    // customer. An id of 0 means that no parameters are linked.
    const qint64 param = GetIdFinanciacionParamComprobante(id);
    ASSERT_NE(param, 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT Id_Empresa FROM FinanciacionParam WHERE "
                                    "Id_FinanciacionParam = %1")
                         .arg(param)),
        50);
}

TEST_F(ProyectosTest, RefusedVouchersAndARefusedRowLeaveNothing)
{
    SesionPrueba sesion(true);
    // InsertarProyecto is called directly with two vouchers it must refuse: one with the right
    // type but no id yet, and one with an id but of type Anticipo. In both cases no row may appear
    // in Proyectos.
    TRFinanciacionParametros p;
    TRComprobante c;
    c.TipoComprobante = TipoCmp::Proyecto;
    EXPECT_FALSE(InsertarProyecto(c, p)); // not stored
    c.IdComprobante = 99;
    c.TipoComprobante = TipoCmp::Anticipo;
    EXPECT_FALSE(InsertarProyecto(c, p));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Proyectos"), 0);

    // The server refuses the project's row: no voucher, no parameters, no number used.
    exec("CREATE TRIGGER RechazaProyecto BEFORE INSERT ON Proyectos FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'");
    // Read before the refused attempt, as the reference for both checks of the numerator:
    // unchanged after the refusal, one higher after the good attempt.
    const qint64 antes = proximoNro(TipoCmp::Proyecto);
    MsjGuion guion;
    EXPECT_FALSE(NuevoProyecto(51, CodificarFecha(2024, 3, 1), 1, c));
    EXPECT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 121"), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM FinanciacionParam"), 0);
    EXPECT_EQ(proximoNro(TipoCmp::Proyecto), antes);
    exec("DROP TRIGGER RechazaProyecto");
    // With the trigger gone the same customer is accepted. That also shows the failed attempt left
    // no project behind, since a customer who has one is turned away.
    EXPECT_NE(proyecto(51, { 2024, 3, 1 }), 0);
    EXPECT_EQ(proximoNro(TipoCmp::Proyecto), antes + 1);
}

TEST_F(ProyectosTest, TheBrowserSearchesHoldersCoHoldersAndGuarantorsAsTyped)
{
    SesionPrueba sesion(true);
    // The two projects are linked crosswise: company 51 holds the second and is co-holder in slot
    // 4 of the first, while 52 and 53 are co-holder and guarantor of the second. A search by role
    // that looked in the wrong columns would return the other project's holder.
    const qint64 p50 = proyecto(50, { 2024, 1, 10 });
    const qint64 p51 = proyecto(51, { 2024, 1, 11 });
    exec(QStringLiteral("UPDATE Proyectos SET Id_Emp2 = 52, Id_Garante3 = 53 WHERE Id_Comp = %1")
             .arg(p51));
    // The holder of one project is a co-holder of the other.
    exec(QStringLiteral("UPDATE Proyectos SET Id_Emp4 = 51 WHERE Id_Comp = %1").arg(p50));
    // The expected codes are those of the projects' holders, even when the text matches a
    // co-holder or guarantor. For example "0004" finds the tax number of guarantor 53, and the
    // result is C51, the holder of the project he guarantees.
    struct Caso
    {
        TCampoBusquedaProyecto campo;
        TBuscarProyectoPor por;
        const char *texto;
        QStringList codigos;
    };
    using C = TCampoBusquedaProyecto;
    using P = TBuscarProyectoPor;
    // Several rows would give a different answer if a wildcard kept its meaning: "%" and "_" would
    // match both holders, and "z%H" would match Perez_Hnos. Taken literally they give C50, C51 and
    // nothing.
    const Caso casos[] = {
        { C::Nombre, P::Cliente, "D'Angelo", { "C50" } },
        { C::Nombre, P::Cliente, "50%", { "C50" } },
        { C::Nombre, P::Cliente, "0%", { "C50" } },
        { C::Nombre, P::Cliente, "_", { "C51" } },
        { C::Nombre, P::Cliente, "z_H", { "C51" } },
        { C::Nombre, P::Cliente, "z%H", {} },
        { C::Nombre, P::Cliente, "%", { "C50" } },
        { C::Codigo, P::Cliente, "C5", { "C50", "C51" } },
        { C::Documento, P::Cliente, "0002", { "C51" } },
        { C::Nombre, P::CoTitular, "\"Uno\"", { "C51" } },
        { C::Codigo, P::CoTitular, "C51", { "C50" } },
        // A co-holder search never matches the holder.
        { C::Codigo, P::CoTitular, "C50", {} },
        { C::Documento, P::Garante, "0004", { "C51" } },
        { C::Nombre, P::Garante, "D'Angelo", {} },
    };
    // One form serves all the cases, so text from earlier searches stays behind unless the form
    // clears it. The search by code "C5" runs after EditNombre was set to "%" and must still
    // return both holders: the field passed to Buscar decides.
    TFrmProyectosMuestra f;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        QLineEdit *edit = c.campo == C::Codigo ? f.EditCodigo
            : c.campo == C::Nombre             ? f.EditNombre
                                               : f.EditDocumento;
        edit->setText(QString::fromUtf8(c.texto));
        // The enum value doubles as the button's id in the group, so the order of
        // TBuscarProyectoPor and the ids of the radio buttons have to stay in step.
        f.RGBuscarPor->button(int(c.por))->setChecked(true);
        f.Buscar(c.campo);
        QStringList codigos;
        for (f.MyQMuestraProyectos->first(); !f.MyQMuestraProyectos->eof();
             f.MyQMuestraProyectos->next())
            codigos << TextoCampo(*f.MyQMuestraProyectos, "CodigoEmpresa");
        EXPECT_EQ(codigos, c.codigos);
        // The button to open a project must follow the result, disabled again after a search that
        // finds nothing.
        EXPECT_EQ(f.BtnVer->isEnabled(), !c.codigos.isEmpty());
    }
}

// Fixture with one stored project of customer 50, edited through the real form. The editor is
// built anew for each call of editar, so what a later call sees has come from the database.
class EditorProyectoTest : public ProyectosTest
{
protected:
    void SetUp() override
    {
        // The parent's SetUp has to come first, because the project needs the database and the
        // seeded customer.
        ProyectosTest::SetUp();
        m_id = proyecto(50, { 2024, 1, 31 });
    }
    // The editor open on the project, driven by `accion`.
    void editar(const std::function<void(TFrmProyectosABM &)> &accion)
    {
        // The project's id must be set before CargarProyecto, which reads the row for it. If
        // loading fails the ASSERT returns from this helper without running the action, and the
        // test goes on with its later checks.
        TFrmProyectosABM f;
        f.IdCompProy = m_id;
        ASSERT_TRUE(f.CargarProyecto());
        accion(f);
    }
    qint64 m_id = 0;
};

TEST_F(EditorProyectoTest, SlotsOfCoHoldersAndGuarantorsAndDescriptionFollowingTheHolder)
{
    SesionPrueba sesion(true);
    // The holder is renamed after the project was created, so the stored description still has the
    // old name when the editor opens. The form must show the new one, and the last check of the
    // test finds it stored in the row too.
    exec("UPDATE Empresas SET Nombre = 'Nuevo Nombre' WHERE Id_Empresa = 50");
    editar([&](TFrmProyectosABM &f) {
        EXPECT_EQ(f.EditDescripcion->text(), QStringLiteral("Nuevo Nombre"));
        // The picker answers by the class it is asked for: K gives company 52 and anything else
        // gives 53. Adding a co-holder and then a guarantor must therefore ask for different
        // classes to fill Id_Emp2 with 52 and Id_Garante1 with 53.
        platform::ScopedHook<bool(const QString &, char, TREmpresa &)> elegir(
            DialogosProyectos().ElegirEmpresa, [](const QString &, char clase, TREmpresa &e) {
                return CargarEmpresa(EmpOrdXId, clase == 'K' ? 52 : 53, e);
            });
        f.AgregarTitular(false);
        f.AgregarTitular(true);
        EXPECT_EQ(f.GridTitulares->rowCount(), 1);
        EXPECT_EQ(f.GridGarantes->rowCount(), 1);
        // Nine co-holder slots (2 to 10): the tenth company is not stored.
        exec(QStringLiteral("UPDATE Proyectos SET Id_Emp3 = 51, Id_Emp4 = 51, Id_Emp5 = 51, "
                            "Id_Emp6 = 51, Id_Emp7 = 51, Id_Emp8 = 51, Id_Emp9 = 51, Id_Emp10 = "
                            "51 WHERE Id_Comp = %1")
                 .arg(m_id));
        // The slots were filled behind the form's back, so it has to reload before it can know
        // that none is free. Slot 2 came from AgregarTitular and slots 3 to 10 from the update,
        // nine in all, and the next attempt must leave nine rows.
        f.Refrescar();
        f.AgregarTitular(false);
        EXPECT_EQ(f.GridTitulares->rowCount(), 9);
        MsjGuion guion;
        guion.responderSi();
        // Row 0 of the grid is slot 2. Removing it writes 0 into Id_Emp2 and does not move the
        // other co-holders up: a shift would have left 51 there, and the final check expects 0.
        f.GridTitulares->setCurrentCell(0, 0);
        f.EliminarTitular(false);
        EXPECT_EQ(
            guion.textos(), QStringList({ "Seguro de eliminar Titular - Co Titular \"Uno\"?" }));
    });
    EXPECT_EQ(filaProyecto(m_id, "Descripcion, Id_Emp1, Id_Emp2, Id_Garante1"),
        QStringLiteral("Nuevo Nombre|50|0|53"));
}

// "Imprimir Datos de la Cuenta": the holder's data sheet with the lines of the project's
// installation place, read back from the preview's PDF; without a place, no such lines.
TEST_F(EditorProyectoTest, TheAccountsDataSheetCarriesTheInstallationPlace)
{
    SesionPrueba sesion(true);
    exec("UPDATE Empresas SET Direccion = 'Belgrano 55' WHERE Id_Empresa = 50");
    exec("INSERT INTO Empresas_LugaresEntrega (Id_EmpLugEntrega, Id_Empresa, Direccion, "
         "CalleEntre1, CalleEntre2, Barrio, Manzana, Localidad, Provincia, Observaciones, Estado) "
         "VALUES (7, 50, 'Ruta 9 km 290', 'Roca', 'Sarmiento', 'Centro', '12', 'Perez', "
         "'Santa Fe', 'Portón verde', 20)");
    QTemporaryDir dir;
    // Takes the place of the preview and keeps a PDF, a title and a number of copies per print, in
    // the order printed. The first file is thus the sheet with a place and the second the one
    // without.
    impresion::VistaAPdf vista(dir.path());
    // The same project is printed twice, first with place 7 and then with 0, which stands for no
    // place. Each round opens a new editor, so the changed row is read again.
    for (const int lugar : { 7, 0 }) {
        exec(QStringLiteral("UPDATE Proyectos SET Id_EmpLugEntrega = %1 WHERE Id_Comp = %2")
                 .arg(lugar)
                 .arg(m_id));
        editar([&](TFrmProyectosABM &f) {
            // The editor names the place with the province from the reference tables.
            EXPECT_EQ(
                f.EditLugar->text(), lugar ? QStringLiteral("Ruta 9 km 290 Perez - ") : QString());
            f.ActImprimirDatos->trigger();
        });
    }
    ASSERT_EQ(vista.archivos.size(), 2);
    EXPECT_EQ(vista.titulos,
        QStringList({ "Datos de C50 - D'Angelo 50% SA", "Datos de C50 - D'Angelo 50% SA" }));
    EXPECT_EQ(vista.copias, QList<int>({ 1, 1 }));
    const QString conLugar = impresion::TextoPdf(vista.archivos[0]);
    // The name is searched from "Angelo" on, which leaves the apostrophe, and the form it takes in
    // the PDF, out of the check.
    for (const char *texto : { "Angelo 50% SA", "Belgrano 55", "Lugar de entrega :",
             "Ruta 9 km 290, Entre : Roca y Sarmiento, Barrio : Centro", "Portón verde" })
        EXPECT_TRUE(conLugar.contains(QString::fromUtf8(texto))) << texto << "\n"
                                                                 << conLugar.toStdString();
    const QString sinLugar = impresion::TextoPdf(vista.archivos[1]);
    EXPECT_TRUE(sinLugar.contains(QStringLiteral("Belgrano 55"))) << sinLugar.toStdString();
    EXPECT_FALSE(sinLugar.contains(QStringLiteral("Lugar de entrega")));
    EXPECT_FALSE(sinLugar.contains(QStringLiteral("Ruta 9")));
}

TEST_F(EditorProyectoTest, TheDeliveryReminderIsTheProjectsOwnEvent)
{
    SesionPrueba sesion(false);
    CargarEventosCalendario(false);
    // Another event of the same company.
    exec("INSERT INTO CalendarioEventos (Id_Entidad, Id_Sucursal, Id_Empresa, Id_Usuario, "
         "Caption, Start) VALUES (5, 1, 50, 7, 'Visita', '2024-05-01 10:00:00')");
    editar([&](TFrmProyectosABM &f) {
        MsjGuion sinFecha;
        // Without a delivery date the routine must stop at the message. MsjGuion takes the
        // messages shown while it lives, so this one is separate from those in the loop below.
        f.CrearRecordatorio();
        EXPECT_EQ(
            sinFecha.textos(), QStringList({ "Primero debe establecer una fecha de entrega." }));
        platform::ScopedHook<bool(const QString &, TDateTime &)> fecha(
            DialogosProyectos().PedirFecha, [](const QString &, TDateTime &f) {
                f = CodificarFecha(2024, 6, 3);
                return true;
            });
        f.CambiarFechaEntrega();
        EXPECT_EQ(f.LblFechaEntrega->text(), QStringLiteral("03-06-24"));
        // The reminder is created twice on purpose. The query after the loop must return a single
        // row, so the second run has to reuse or replace the project's event and not add another.
        for (int vez = 0; vez < 2; ++vez) {
            MsjGuion guion;
            guion.responderSi();
            f.CrearRecordatorio();
            // Public without the privacy question.
            EXPECT_EQ(guion.pedidos().size(), 1u);
        }
        // The event starts at 08:00 on the delivery date, and the reminder comes 15 minutes
        // earlier, at 07:45. Filtering on Id_Comp picks out events tied to a project, which leaves
        // out the visit inserted above.
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Caption, Start, ReminderDate, ReminderMinutes, "
                          "EventoPublico, Id_Empresa) FROM CalendarioEventos WHERE Id_Comp IS NOT "
                          "NULL"),
            QStringList(
                { "C50 - D´Angelo 50% SA|2024-06-03 08:00:00|2024-06-03 07:45:00|15|1|50" }));
        MsjGuion guion;
        guion.responderSi();
        // Clearing the date also takes the reminder with it. After the editor closes, the visit of
        // the same company must be the one event left, which shows that the deletion does not go
        // by company.
        f.BorrarFechaEntrega();
        EXPECT_EQ(f.LblFechaEntrega->text(), QStringLiteral("Sin Fecha"));
    });
    EXPECT_EQ(columna("SELECT Caption FROM CalendarioEventos"), QStringList({ "Visita" }));
    EXPECT_EQ(filaProyecto(m_id, "IFNULL(FechaEntrega, 'nula')"), QStringLiteral("nula"));
}

TEST_F(EditorProyectoTest, ProfileFiftyReadsButChangesNothing)
{
    SesionPrueba sesion(false);
    // The user's row with Id_Perfil 50 is stored before the form is built, since the checks look
    // at the state right after loading, with no further action in between.
    exec("INSERT INTO Usuarios (Id_Usuario, Usuario, Nombre, Id_Perfil, Estado) VALUES "
         "(7, 'cajero', 'Cajero', 50, 20)");
    editar([&](TFrmProyectosABM &f) {
        for (QWidget *w : std::initializer_list<QWidget *> { f.BtnAgregarTitular,
                 f.BtnEliminaGarante, f.BtnAgregarItem, f.BtnEditaItem, f.PnlLugar,
                 f.CBTipoOperacion, f.Financiacion->BtnAgregarAnticipo })
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // For an action, isVisible() reads its own flag and does not depend on the form being on
        // screen, so it can be asked here although editar never shows the form.
        EXPECT_FALSE(f.ActInteresManual->isVisible());
        EXPECT_FALSE(f.ActCobroConvencional->isVisible());
        EXPECT_FALSE(f.ActDescuento->isVisible());
        EXPECT_FALSE(f.ActEliminarProyecto->isVisible());
        EXPECT_FALSE(
            f.Financiacion->isTabEnabled(f.Financiacion->indexOf(f.Financiacion->TabPlan)));
        // The comment opens read-only and nothing is stored.
        platform::ScopedHook<bool(const QString &, bool, QString &)> nota(
            DialogosProyectos().EditarComentario,
            [](const QString &, bool soloLectura, QString &t) {
                // The hook hands back a changed text and answers true, as if the user had
                // accepted. The NULL comment checked at the end therefore shows that the editor
                // itself drops the text in read-only mode.
                EXPECT_TRUE(soloLectura);
                t = QStringLiteral("cambiado");
                return true;
            });
        f.EditarComentario();
    });
    EXPECT_EQ(filaProyecto(m_id, "IFNULL(Comentario, 'nulo')"), QStringLiteral("nulo"));
}

TEST(ReglasCuotas, PlanTabPackRowFirstDueDateAndDeletePack)
{
    // A row gives the agreed advance, the advances recorded, the amounts of the three packs, the
    // two rights and the number of instalments already applied, followed by the four expected
    // rules.
    struct Caso
    {
        const char *nombre;
        const char *senia, *anticipos;
        std::array<int, 3> importes; // packs 1 to 3
        bool supervisor, perfil1;
        int aplicadas;
        TReglasCuotas esperado;
    };
    // The plan opens when the advances equal the agreed amount: 999.99 of 1000 keeps it closed,
    // and so does 100 when nothing was agreed. The pack that can be edited is the first one
    // without an amount, and the first due date can be changed while no pack is fixed. With
    // perfil1 the delete button disappears once 3 instalments are applied, while a supervisor
    // keeps it even with 5.
    const Caso casos[] = {
        { "sin anticipo pactado ni anticipos", "0", "0", { 0, 0, 0 }, false, false, 0,
            { true, 1, true, false } },
        { "anticipo sin pactar", "0", "100", { 0, 0, 0 }, false, false, 0,
            { false, 1, true, false } },
        { "pactado sin pagar del todo", "1000", "999.99", { 0, 0, 0 }, false, true, 0,
            { false, 1, true, true } },
        { "pactado pagado", "1000", "1000", { 0, 0, 0 }, false, true, 0, { true, 1, true, true } },
        { "pack 1 fijo", "1000", "1000", { 150, 0, 0 }, false, true, 3, { true, 2, false, false } },
        { "dos packs fijos, supervisor", "0", "0", { 150, 90, 0 }, true, false, 5,
            { true, 3, false, true } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TRProyecto p;
        p.ImpSenia = imp(c.senia);
        // A pack with an amount also gets a count of 3 and one without gets 0, so both fields of a
        // pack agree on whether it is fixed.
        for (size_t i = 0; i < 3; ++i) {
            p.ImpCuotas[i] = TImporte(c.importes[i]);
            p.CantCuotas[i] = c.importes[i] == 0 ? 0 : 3;
        }
        TTotalesProyecto t;
        t.TtlAnticipos = imp(c.anticipos);
        const TReglasCuotas r = ReglasCuotasProyecto(p, t, c.supervisor, c.perfil1, c.aplicadas);
        EXPECT_EQ(r.PlanHabilitado, c.esperado.PlanHabilitado);
        EXPECT_EQ(r.PackHabilitado, c.esperado.PackHabilitado);
        EXPECT_EQ(r.PrimerVenceHabilitado, c.esperado.PrimerVenceHabilitado);
        EXPECT_EQ(r.EliminaPackVisible, c.esperado.EliminaPackVisible);
    }
}

TEST_F(EditorProyectoTest, TheFormShowsTheRulesOfTheStoredRow)
{
    SesionPrueba sesion(false);
    // The row is written as if pack 1 had been generated: 12 instalments of 150, which gives the
    // 1.800,00 of the label. With no advance agreed and none recorded, the plan tab is open.
    exec(QStringLiteral("UPDATE Proyectos SET ImpSenia = 0, CantCuotas1 = 12, ImpCuotas1 = 150, "
                        "IdCompINCuotas1 = '1,2' WHERE Id_Comp = %1")
             .arg(m_id));
    editar([&](TFrmProyectosABM &f) {
        TPanelFinanciacionProyecto &p = *f.Financiacion;
        EXPECT_TRUE(p.isTabEnabled(p.indexOf(p.TabPlan)));
        // The panel's arrays start at 0 and the packs at 1. Index 0 is therefore pack 1, already
        // fixed and locked, index 1 is pack 2, the next to generate, and index 2 is pack 3, which
        // has to wait for it.
        EXPECT_FALSE(p.SpinCantCuotas[0]->isEnabled());
        EXPECT_TRUE(p.SpinCantCuotas[1]->isEnabled());
        EXPECT_TRUE(p.BtnGenerar[1]->isEnabled());
        EXPECT_FALSE(p.BtnGenerar[2]->isEnabled());
        EXPECT_FALSE(p.DtPrimerVence->isEnabled());
        // isVisibleTo is needed because the form is never shown here: isVisible() would be false
        // for any widget, whatever the rules say.
        EXPECT_TRUE(p.BtnConfirmarSenia->isVisibleTo(&p));
        EXPECT_EQ(p.LblTotalFinanciado->text(),
            QStringLiteral("Total financiado : $ 1.800,00 en 12 cuotas"));
    });
}

} // namespace
} // namespace pruebas

namespace pruebas {
namespace {

// Fixture for the money side of a project: it keeps the project's id, its loaded record and the id
// of its financing parameters, and offers short helpers for advances and instalments.
class FinanciacionProyectoTest : public ProyectosTest
{
protected:
    void sembrar() override
    {
        // The parent inserts the DatosFinanciacion row that is updated here, so it has to run
        // first. The rate and method set here let the simulated interest come out above zero in
        // the test of the packs.
        ProyectosTest::sembrar();
        exec("UPDATE DatosFinanciacion SET Metodo = 'Sobre Capital', Aplicacion = 'Diaria', "
             "PorcInteresGral = 1");
    }
    void SetUp() override
    {
        ProyectosTest::SetUp();
        m_id = proyecto(50, { 2024, 1, 31 });
        // The record in m_p is a copy of the row as it was when loaded. Code that changes the row
        // by SQL has to load it again, or the routines that take m_p would work with the old
        // values.
        ASSERT_TRUE(CargarProyecto(m_id, m_p));
        m_param = GetIdFinanciacionParamComprobante(m_id);
    }
    void senia(const char *importe)
    {
        exec(QStringLiteral("UPDATE Proyectos SET ImpSenia = %1 WHERE Id_Comp = %2")
                 .arg(QLatin1String(importe))
                 .arg(m_id));
        // The reload is what makes the new agreed amount count: GrabarAnticipoGasto receives m_p
        // and compares against the advance it holds.
        ASSERT_TRUE(CargarProyecto(m_id, m_p));
    }
    qint32 anticipo(const char *importe)
    {
        // Returns the id of the new voucher, or 0 when the amount is refused, which the tests use
        // to tell both cases apart.
        return GrabarAnticipoGasto(
            m_p, TipoCmp::Anticipo, CodificarFecha(2024, 2, 5), imp(importe), m_param);
    }
    QStringList cuotas()
    {
        // The date filter leaves out the instalments that tests seed in 2023 as earlier financing.
        // Ordering by id gives the order of creation, so last() is the newest instalment.
        return columna(QStringLiteral(
            "SELECT CONCAT_WS('|', NroComprobante, DATE(Fecha), DATE(Vence), Concepto) FROM "
            "Facturas WHERE TipoComprobante = 39 AND Fecha >= '2024-01-01' AND Estado = 2 "
            "ORDER BY Id_Comprobante"));
    }
    qint64 m_id = 0;
    qint64 m_param = 0;
    TRProyecto m_p;
};

TEST_F(FinanciacionProyectoTest, AnAdvanceInCashStoresItsVoucherLedgerCollectionAndApplication)
{
    SesionPrueba sesion(true);
    senia("1000");
    MsjGuion guion;
    const qint32 id = anticipo("600");
    ASSERT_NE(id, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa, "
                                   "ROUND(Total, 2), Estado) FROM Facturas WHERE Id_Comprobante = "
                                   "%1")
                        .arg(id))
                  .toString(),
        QStringLiteral("93|50|600.00|2"));
    EXPECT_EQ(ContarAfectacionesTipo(qint32(m_id), TipoCmp::Anticipo), 1);
    EXPECT_EQ(GetIdFinanciacionParamComprobante(id), m_param);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CCEmpre WHERE Id_Comprobante = %1 AND "
                                    "Estado = 20")
                         .arg(id)),
        1);
    {
        // Mode 1 is payment in cash. The block ends the hook right after the payment, so later
        // steps do not run with it.
        platform::ScopedHook<quint8(const SetOfByte &)> modo(
            DialogosProyectos().ModoPago, [](const SetOfByte &) { return quint8(1); });
        PagarAnticipoGasto(id);
    }
    // The collection settled it.
    EXPECT_EQ(entero(QStringLiteral("SELECT ROUND(Saldo, 2) FROM Facturas WHERE Id_Comprobante = "
                                    "%1")
                         .arg(id)),
        0);
    EXPECT_GE(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE "
                                    "Id_ComprobanteAfectado = %1")
                         .arg(id)),
        1);

    // The rest of the agreed advance, to the cent.
    guion.limpiar();
    // With 600 of 1000 recorded, 400 are left. One cent more is refused and names both amounts,
    // and exactly 400 is accepted, so the limit itself is allowed.
    EXPECT_EQ(anticipo("400.01"), 0);
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().front().endsWith(
        QStringLiteral("El Importe ingresado ($ 400,01), supera el saldo de cancelación ($ 400,00)"
                       "del Anticipo pactado.")))
        << guion.textos().front().toStdString();
    EXPECT_NE(anticipo("400"), 0);
    // Totals are worked out from the record reloaded after the last advance. At 1000 recorded of
    // 1000 agreed, the plan must open, which ties the stored vouchers to the rule tested with
    // plain values in ReglasCuotas.
    ASSERT_TRUE(CargarProyecto(m_id, m_p));
    const TTotalesProyecto t = CalcularTotalesProyecto(m_p);
    EXPECT_EQ(t.TtlAnticipos, imp("1000"));
    EXPECT_TRUE(ReglasCuotasProyecto(m_p, t, false, false, 0).PlanHabilitado);
}

TEST_F(FinanciacionProyectoTest, ACancelledCompositionWithdrawsTheLedgerRowAndAsksAgain)
{
    SesionPrueba sesion(true);
    const qint32 id = anticipo("250");
    ASSERT_NE(id, 0);
    // The account is switched off after the advance was stored, so the ledger row already exists
    // when the payment starts.
    exec("UPDATE Empresas SET CuentaCC = 0 WHERE Id_Empresa = 50");
    // Mode 4 leads to the composition window, which is scripted to be cancelled. The mode is then
    // asked again, and 0 leaves without paying. Two answers for two questions: a third question
    // would find the list empty.
    QList<quint8> modos { 4, 0 };
    int preguntas = 0;
    platform::ScopedHook<quint8(const SetOfByte &)> modo(
        DialogosProyectos().ModoPago, [&](const SetOfByte &) {
            ++preguntas;
            return modos.takeFirst();
        });
    CobrosGrabados cobros;
    cobros.conformacion = { QMessageBox::Cancel };
    PagarAnticipoGasto(id);
    EXPECT_EQ(preguntas, 2);
    // A withdrawn row may stay in the table with state 22, so the count looks for rows in any
    // other state.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CCEmpre WHERE Id_Comprobante = %1 AND "
                                    "Estado <> 22")
                         .arg(id)),
        0);
}

TEST_F(FinanciacionProyectoTest, CashWithTheChangeAskedCollectsWhatWasHandedOver)
{
    SesionPrueba sesion(true);
    opcion("PreguntaVuelto", true);
    // In cents.
    auto saldo = [this](qint32 id) {
        return entero(
            QStringLiteral("SELECT ROUND(Saldo * 100) FROM Facturas WHERE Id_Comprobante = %1")
                .arg(id));
    };
    QList<quint8> modos;
    int preguntas = 0;
    platform::ScopedHook<quint8(const SetOfByte &)> modo(
        DialogosProyectos().ModoPago, [&](const SetOfByte &) {
            ++preguntas;
            return modos.isEmpty() ? quint8(0) : modos.takeFirst();
        });
    // The advance is 250 in both cases. Handing over 300 returns 50 and settles it, while handing
    // over 100 shows -150,00 as change and leaves 150 owed, which is 15000 in cents.
    struct Caso
    {
        bool cuenta;
        const char *recibido, *vuelto;
        qint64 saldo;
    };
    const Caso casos[] = {
        // Without an account the cash must cover it all.
        { false, "300", "50,00", 0 },
        // With one, less cash is a part payment and the rest stays owed.
        { true, "100", "-150,00", 15000 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.recibido);
        exec(QStringLiteral("UPDATE Empresas SET CuentaCC = %1 WHERE Id_Empresa = 50")
                 .arg(c.cuenta ? 1 : 0));
        const qint32 id = anticipo("250");
        ASSERT_NE(id, 0);
        // The flag shows that the calculator really appeared. Without it, the expectations inside
        // the action would be skipped silently if the window never opened.
        bool visto = false;
        AlMostrarse<TFrmDlgVuelto>([&](TFrmDlgVuelto *v) {
            visto = true;
            EXPECT_EQ(v->cxCrEdtImpACobrar->text(), QStringLiteral("250,00"));
            EXPECT_EQ(v->JvLblDivRecibido->text(), QStringLiteral("$"));
            // Tells the calculator whether the cash must at least reach the amount to collect. It
            // has to be true without an account, as there is nowhere to leave the rest owed.
            EXPECT_EQ(v->ImporteSuperior, !c.cuenta);
            dialogos::Escribir(v->JvCalcEdtImporteRecibido, QLatin1String(c.recibido));
            EXPECT_EQ(v->cxCrEdtImpVuelto->text(), QLatin1String(c.vuelto));
            QTest::keyClick(v->JvCalcEdtImporteRecibido, Qt::Key_Return);
        });
        modos = { 1 };
        PagarAnticipoGasto(id);
        EXPECT_TRUE(visto);
        EXPECT_EQ(saldo(id), c.saldo);
    }

    // A calculator closed unanswered collects nothing and asks the mode again.
    const qint32 id = anticipo("250");
    // This hook replaces the calculator window itself and answers as if it had been closed. Cash
    // is then abandoned, the mode is asked again, and the 0 in the list ends the payment with the
    // full 250 still owed.
    platform::ScopedHook<bool(const QString &, bool, TImporte &, TImporte &)> sinRespuesta(
        DialogosProyectos().CalcularVuelto,
        [](const QString &, bool, TImporte &, TImporte &) { return false; });
    modos = { 1, 0 };
    preguntas = 0;
    PagarAnticipoGasto(id);
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(saldo(id), 25000);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE "
                                    "Id_ComprobanteAfectado = %1")
                         .arg(id)),
        0);
}

TEST_F(FinanciacionProyectoTest, ACommissionStoresItsVoucherAndItsNegativeLedgerRow)
{
    SesionPrueba sesion(true);
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "CodCondIVA, Divisa, CuentaCC, Estado) VALUES (60, 5, 1, 'V60', 'Vendedor', 'V', 2, 'P', "
         "1, 20)");
    const qint32 id = anticipo("500");
    ASSERT_TRUE(GrabarComisionAnticipo(id, 60, imp("25")));
    // The percentage is worked out from the amounts: 25 on an advance of 500 is 5.00. Seller,
    // amount and percentage are stored on the advance's voucher, not on the commission's.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Vendedor, ROUND(ImporteComisionVendedor, "
                             "2), ROUND(PorcComisionVendedor, 2)) FROM Facturas WHERE "
                             "Id_Comprobante = %1")
                  .arg(id))
            .toString(),
        QStringLiteral("60|25.00|5.00"));
    const qint64 com = entero("SELECT Id_Comprobante FROM Facturas WHERE TipoComprobante = 113");
    ASSERT_NE(com, 0);
    // The seller's ledger row names both vouchers: the advance as the main one and the commission
    // as the subordinate one. The amount is negative, the opposite sign to a charge.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Empresa, Id_Comprobante, "
                                     "Id_SubComprobante, ROUND(Importe, 2)) FROM CCEmpre WHERE "
                                     "Id_SubComprobante = %1")
                          .arg(com)),
        QStringList({ QStringLiteral("60|%1|%2|-25.00").arg(id).arg(com) }));
    EXPECT_EQ(ContarAfectacionesTipo(id, TipoCmp::Comision), 1);
}

TEST_F(FinanciacionProyectoTest, RemovingOrCommissioningAnAdvanceOrExpenseNamesTheChosenOne)
{
    SesionPrueba sesion(true);
    ASSERT_NE(anticipo("300"), 0);
    ASSERT_NE(
        GrabarAnticipoGasto(m_p, TipoCmp::Gasto, CodificarFecha(2024, 2, 6), imp("40"), m_param),
        0);
    // Both vouchers are stored before the form loads, so each grid starts with exactly one row, as
    // the loop requires.
    TFrmProyectosABM f;
    f.IdCompProy = m_id;
    ASSERT_TRUE(f.CargarProyecto());
    TPanelFinanciacionProyecto &panel = *f.Financiacion;
    struct Caso
    {
        quint8 tipo;
        QTableWidget *grilla;
        const char *nombre;
    };
    for (const Caso &c : { Caso { TipoCmp::Anticipo, panel.GridAnticipos, "Anticipo " },
             Caso { TipoCmp::Gasto, panel.GridGastos, "Gasto " } }) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(c.grilla->rowCount(), 1);
        // Column 1 of the grid holds the voucher's number. It is taken from the screen, so the
        // question must name the same voucher the user sees in the chosen row.
        const QString nro = c.grilla->item(0, 1)->text();
        ASSERT_FALSE(nro.isEmpty());
        const QString nombre = QLatin1String(c.nombre) + nro;

        // No row chosen: nothing is asked.
        c.grilla->setCurrentCell(-1, -1);
        MsjGuion guion;
        panel.EliminarAnticipoGasto(c.tipo);
        EXPECT_TRUE(guion.textos().isEmpty());

        c.grilla->setCurrentCell(0, 0);
        // The answer is No, so the question can be read while the voucher survives. The count that
        // follows confirms it, and the commission step below still has a row to work on.
        guion.responderNo();
        panel.EliminarAnticipoGasto(c.tipo);
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral("Seguro de eliminar ") + nombre + QStringLiteral(" ?") }));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = "
                                        "%1 AND Estado <> 22")
                             .arg(c.tipo)),
            1);

        QString titulo;
        platform::ScopedHook<bool(const QString &, char, TREmpresa &)> vendedor(
            DialogosProyectos().ElegirEmpresa, [](const QString &, char, TREmpresa &e) {
                e.IdEmpresa = 50;
                return true;
            });
        // The amount dialog is where the title with the voucher's name appears. It is recorded and
        // the dialog refused, so no commission is stored in either round.
        platform::ScopedHook<bool(const QString &, TImporte &)> importe(
            DialogosProyectos().PedirImporte, [&](const QString &t, TImporte &) {
                titulo = t;
                return false;
            });
        panel.ComisionAnticipoGasto(c.tipo);
        EXPECT_EQ(titulo, QStringLiteral("Importe de comision del ") + nombre);
    }
}

TEST_F(FinanciacionProyectoTest, PacksContinueTheHoldersNumbersAndDatesAndFailWhole)
{
    SesionPrueba sesion(true);
    // Instalments 1 to 12 of the holder from an earlier financing.
    for (int i = 1; i <= 12; ++i)
        guardar(200 + i, TipoCmp::Cuota, 50, "10", "2023-01-01");
    exec("UPDATE Facturas SET NroComprobante = Id_Comprobante - 200 WHERE Id_Comprobante > 200");
    EXPECT_EQ(ProximoNroCuota(50), 13);
    ASSERT_TRUE(GenerarPackCuotas(m_id, 1, 3, imp("1000"), CodificarFecha(2024, 2, 10), m_param));
    // An instalment is dated the first of its month and falls due on the day of the first due date
    // passed in, here the 10th. Its text carries its number and the month.
    EXPECT_EQ(cuotas(),
        QStringList({ "13|2024-02-01|2024-02-10|Cuota 13 de Febrero 2024",
            "14|2024-03-01|2024-03-10|Cuota 14 de Marzo 2024",
            "15|2024-04-01|2024-04-10|Cuota 15 de Abril 2024" }));
    // The second due total carries the simulated interest.
    TRFinanciacionParametros p;
    ASSERT_TRUE(CargarFinanciacionParam(m_param, p));
    // The expected interest comes from the program's own calculation from 1 to 20 February. The
    // check that it is not zero matters: with zero, the second total would equal the first and the
    // comparison would prove nothing.
    const TImporte interes = CalcularInteres(
        p, CodificarFecha(2024, 2, 1), CodificarFecha(2024, 2, 20), imp("1000"), 0)
                                 .Interes;
    ASSERT_FALSE(interes.EsCero());
    EXPECT_EQ(importe("SELECT Total2Vto FROM Facturas WHERE TipoComprobante = 39 AND "
                      "NroComprobante = '13'"),
        imp("1000") + interes);

    // Pack 2 starts one month after the last due date of pack 1.
    ASSERT_TRUE(GenerarPackCuotas(m_id, 2, 1, imp("500"), 0, m_param));
    ASSERT_EQ(cuotas().size(), 4);
    EXPECT_EQ(cuotas().last(), QStringLiteral("16|2024-05-01|2024-05-10|Cuota 16 de Mayo 2024"));
    EXPECT_EQ(
        filaProyecto(m_id, "CantCuotas1, ROUND(ImpCuotas1, 2), CantCuotas2, FechaVenceCuotas"),
        QStringLiteral("3|1000.00|1|2024-02-10"));

    // A failure at the second instalment of pack 3 leaves nothing of it.
    exec("CREATE TRIGGER RechazaCuota BEFORE INSERT ON Facturas FOR EACH ROW "
         "IF NEW.TipoComprobante = 39 AND NEW.NroComprobante = '18' THEN "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazada'; END IF");
    // Pack 3 would take numbers 17 to 20 and the trigger stops it at 18, when 17 has already been
    // inserted. The counts of instalments and ledger rows, and the project's row, show that 17 was
    // undone too.
    const qint64 ctaCte = entero("SELECT COUNT(*) FROM CCEmpre");
    MsjGuion guion;
    EXPECT_FALSE(GenerarPackCuotas(m_id, 3, 4, imp("200"), 0, m_param));
    EXPECT_EQ(cuotas().size(), 4);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CCEmpre"), ctaCte);
    EXPECT_EQ(filaProyecto(m_id, "CantCuotas3, ROUND(ImpCuotas3, 2), IFNULL(IdCompINCuotas3, '')"),
        QStringLiteral("0|0.00|"));
    exec("DROP TRIGGER RechazaCuota");

    // Deleting the last pack with one instalment collected changes nothing; without it, all go.
    exec("UPDATE Facturas SET Saldo = 100 WHERE TipoComprobante = 39 AND NroComprobante = '16'");
    guion.limpiar();
    // Instalment 16 has a balance of 100 against a total of 500, so part of it counts as
    // collected. The deletion must refuse the whole pack and name that instalment.
    EXPECT_FALSE(EliminarUltimoPackCuotas(m_id));
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().front().contains(QStringLiteral("La cuota 16")));
    EXPECT_EQ(cuotas().size(), 4);
    EXPECT_EQ(filaProyecto(m_id, "CantCuotas2"), QStringLiteral("1"));
    // Setting the balance back to the total makes the instalments uncollected again. The deletion
    // then takes pack 2 alone, leaving the three instalments of pack 1.
    exec("UPDATE Facturas SET Saldo = Total WHERE TipoComprobante = 39");
    EXPECT_TRUE(EliminarUltimoPackCuotas(m_id));
    EXPECT_EQ(cuotas().size(), 3);
    EXPECT_EQ(filaProyecto(m_id, "CantCuotas2, IFNULL(IdCompINCuotas2, '')"), QStringLiteral("0|"));
}

// "Cancelar" in the progress window while the pack is being worked out leaves nothing of it:
// no instalment, ledger row, application or link, the numerator and the project row as they were.
TEST_F(FinanciacionProyectoTest, CancellingTheProgressWindowLeavesNothingOfThePack)
{
    SesionPrueba sesion(true);
    class CancelaEnLaTercera : public TProgresoTrabajo
    {
    public:
        int Pasos = 0;
        void Iniciar(const QString &, int, bool) override { }
        void Paso(int, const QString &) override { ++Pasos; }
        bool Cancelado() override { return Pasos >= 3; }
        void Terminar() override { }
    } progreso;
    const auto cuenta = [this](const char *tabla) {
        return entero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)));
    };
    const char *tablas[]
        = { "Facturas", "CCEmpre", "ComprobantesAfectadosSaldos", "FinanciacionParamComprobantes" };
    // The counts are taken just before the attempt and compared table by table afterwards, so rows
    // that the fixture already created do not matter.
    std::vector<qint64> antes;
    for (const char *t : tablas)
        antes.push_back(cuenta(t));
    const qint64 numerador = proximoNro(TipoCmp::Cuota);
    const char *columnasPack
        = "CantCuotas1, IFNULL(IdCompINCuotas1, ''), IFNULL(FechaVenceCuotas, '')";
    // Pack 1 starts out empty, so a leftover count or list of ids would show up as a difference
    // from this string.
    const QString filaAntes = filaProyecto(m_id, columnasPack);
    MsjGuion guion;
    EXPECT_FALSE(
        GenerarPackCuotas(m_id, 1, 6, imp("100"), CodificarFecha(2024, 2, 10), m_param, &progreso));
    EXPECT_EQ(progreso.Pasos, 3);
    EXPECT_TRUE(guion.textos().join(u'|').contains(QStringLiteral("cancelada")))
        << guion.textos().join(u'|').toStdString();
    for (size_t i = 0; i < std::size(tablas); ++i)
        EXPECT_EQ(cuenta(tablas[i]), antes[i]) << tablas[i];
    EXPECT_EQ(proximoNro(TipoCmp::Cuota), numerador);
    EXPECT_EQ(filaProyecto(m_id, columnasPack), filaAntes);
}

TEST_F(FinanciacionProyectoTest, ACancelledConfirmationClearsTheTypedPack)
{
    SesionPrueba sesion(true);
    TFrmProyectosABM f;
    f.IdCompProy = m_id;
    ASSERT_TRUE(f.CargarProyecto());
    TPanelFinanciacionProyecto &panel = *f.Financiacion;
    panel.SpinCantCuotas[0]->setValue(6);
    panel.EditImpCuotas[0]->setText(QStringLiteral("150,50"));
    MsjGuion guion;
    guion.responderNo();
    panel.GenerarPack(1);
    // The amount asked about is the product of what was typed: 6 instalments of 150,50 make
    // 903,00. After a No, both inputs are emptied and no instalment is stored.
    EXPECT_EQ(guion.textos(), QStringList({ "Seguro de imputar $ 903,00 en 6 Cuotas?." }));
    EXPECT_EQ(panel.SpinCantCuotas[0]->value(), 0);
    EXPECT_TRUE(panel.EditImpCuotas[0]->text().isEmpty());
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 39"), 0);
}

} // namespace
} // namespace pruebas

namespace pruebas {
namespace {

// These names are the agreement between parent and child: ochoPuestos puts them in the child's
// environment, and the child test reads its database, start file, number and task from them.
constexpr char kVarBase[] = "CORVANTA_PROYECTOS_BASE";
constexpr char kVarLargada[] = "CORVANTA_PROYECTOS_LARGADA";
constexpr char kVarPuesto[] = "CORVANTA_PROYECTOS_PUESTO";
constexpr char kVarTarea[] = "CORVANTA_PROYECTOS_TAREA";

// Run only as a child of the tests below: a workstation creating a project for its own customer
// (100 + its number), or generating pack 1 of that customer's project.
TEST(ProyectosPuesto, CreaProyectoOGeneraPack)
{
    // In an ordinary run of the suite the variable is not set, so the test returns at once and
    // passes without touching a database.
    const QString base = qEnvironmentVariable(kVarBase);
    if (base.isEmpty())
        return;
    testsupport::connectDtMod(base);
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    SesionPrueba sesion(true);
    MsjGuion guion;
    const int puesto = qEnvironmentVariableIntValue(kVarPuesto);
    const bool pack = qEnvironmentVariable(kVarTarea) == QLatin1String("pack");
    // Tells the parent that the slow part, connecting and setting up, is done. The flush is needed
    // because output to a pipe is buffered: without it the parent could wait for the mark while
    // the child waits for the start file.
    std::printf("LISTO\n");
    std::fflush(stdout);
    // The start file is the common signal. Its appearance releases all the children within about a
    // millisecond of each other, which makes them compete for the same tables.
    while (!QFile::exists(qEnvironmentVariable(kVarLargada)))
        QThread::msleep(1);
    bool ok = false;
    if (pack) {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comp FROM Proyectos WHERE Id_Emp1 = "
                                                ":e") });
        q->paramByName(QStringLiteral("e")).setAsInteger(100 + puesto);
        q->open();
        // A holder without a project gives id 0 here. The child still reports its result in the
        // usual line, which the parent checks.
        const qint64 proy = q->eof() ? 0 : EnteroCampo(*q, "Id_Comp");
        ok = GenerarPackCuotas(proy, 1, 6, imp("100"), CodificarFecha(2024, 3, 10),
            GetIdFinanciacionParamComprobante(proy));
    } else {
        TRComprobante c;
        ok = NuevoProyecto(100 + puesto, CodificarFecha(2024, 2, 1), 1, c);
    }
    // The digit after FIN is the result, and the messages shown by the program follow it, so a
    // failure in a child can be understood from the parent's report.
    std::printf("FIN %d %s\n", ok ? 1 : 0, qPrintable(guion.textos().join(u'|')));
    std::fflush(stdout);
}

// Fixture for the tests with several processes: eight customers, 100 to 107, one for each child,
// so the children share the numerators and tables but not the customer.
class ProyectosPuestosTest : public ProyectosTest
{
protected:
    void sembrar() override
    {
        ProyectosTest::sembrar();
        for (int p = 0; p < 8; ++p)
            exec(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, "
                                "Codigo, Nombre, Clase, CodCondIVA, Divisa, CuentaCC, Estado) "
                                "VALUES (%1, 5, 1, 'C%1', 'Cliente %1', 'C', 2, 'P', 1, 20)")
                     .arg(100 + p));
    }
    // Eight children at once, each running the task; every one must end well.
    void ochoPuestos(const char *tarea)
    {
        // The directory has to outlive the children's wait, since they look for the start file in
        // it. It begins empty, so no child can start early.
        QTemporaryDir dir;
        const QString largada = dir.filePath(QStringLiteral("largada"));
        std::vector<std::unique_ptr<testsupport::ProcesoHijo>> puestos;
        for (int p = 0; p < 8; ++p)
            puestos.push_back(std::make_unique<testsupport::ProcesoHijo>(
                QStringLiteral("ProyectosPuesto.CreaProyectoOGeneraPack"),
                QMap<QString, QString> { { QString::fromLatin1(kVarBase), databaseName() },
                    { QString::fromLatin1(kVarPuesto), QString::number(p) },
                    { QString::fromLatin1(kVarTarea), QLatin1String(tarea) },
                    { QString::fromLatin1(kVarLargada), largada } }));
        // All the children must be ready before the file is created. Otherwise the first ones
        // would finish while others were still connecting, and they would hardly overlap.
        for (auto &p : puestos)
            ASSERT_TRUE(p->esperarMarca("LISTO", 120000)) << p->salida().toStdString();
        {
            // The file's existence is the signal and its content is not read, so opening it for
            // writing is enough.
            QFile f(largada);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (auto &p : puestos) {
            ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
            EXPECT_TRUE(p->salida().contains("FIN 1")) << p->salida().toStdString();
        }
    }
};

TEST_F(ProyectosPuestosTest, EightWorkstationsCreateProjectsWithEveryNumberOnce)
{
    const qint64 antes = proximoNro(TipoCmp::Proyecto);
    ochoPuestos("proyecto");
    // The numbers must be the next eight in a row, from antes to antes + 7. A repeated number and
    // a skipped one both make the lists differ.
    QStringList esperados;
    for (int i = 0; i < 8; ++i)
        esperados << QString::number(antes + i);
    // The cast makes the order numeric: as text, 10 would come before 9. ORDER BY 1 refers to the
    // first column of the result.
    QStringList numeros = columna("SELECT CAST(NroComprobante AS UNSIGNED) FROM Facturas WHERE "
                                  "TipoComprobante = 121 ORDER BY 1");
    EXPECT_EQ(numeros, esperados);
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT Id_Emp1) FROM Proyectos"), 8);
    EXPECT_EQ(proximoNro(TipoCmp::Proyecto), antes + 8);
}

TEST_F(ProyectosPuestosTest, EightWorkstationsGeneratePacksNumberedFromTheirOwnHolder)
{
    SesionPrueba sesion(true);
    // Holder 100 + p gets p earlier instalments with ids 1000 + 10p + i, and the update turns the
    // last digit into the number: for p = 7 and i = 3, id 1073 becomes number 3. With at most 7
    // per holder the digit never overflows.
    for (int p = 0; p < 8; ++p) {
        proyecto(100 + p, { 2024, 2, 1 });
        // Holder p already has p instalments.
        for (int i = 1; i <= p; ++i)
            guardar(1000 + 10 * p + i, TipoCmp::Cuota, 100 + p, "10", "2023-01-01");
    }
    exec("UPDATE Facturas SET NroComprobante = Id_Comprobante % 10 WHERE Id_Comprobante > 1000 "
         "AND TipoComprobante = 39");
    ochoPuestos("pack");
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        QStringList esperados;
        // Numbering goes on from each holder's own count, so the children expect different
        // numbers: holder 100 gets 1 to 6 and holder 107 gets 8 to 13. A sequence shared among
        // holders would fail here.
        for (int i = 1; i <= 6; ++i)
            esperados << QString::number(p + i);
        EXPECT_EQ(columna(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE "
                                         "TipoComprobante = 39 AND Id_Empresa = %1 AND "
                                         "Fecha >= '2024-01-01' ORDER BY Id_Comprobante")
                              .arg(100 + p)),
            esperados);
        // The project's row must match the instalments, with the count and amount of pack 1 as the
        // child passed them.
        EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', CantCuotas1, ROUND(ImpCuotas1, 2)) "
                                       "FROM Proyectos WHERE Id_Emp1 = %1")
                            .arg(100 + p))
                      .toString(),
            QStringLiteral("6|100.00"));
    }
}

} // namespace
} // namespace pruebas
