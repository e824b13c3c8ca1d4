// Vehicle units: the unit form's rules, the mass entry and the browser, against the private server.

#include "articles/pantalla/frmvehiculosabm.h"
#include "articles/pantalla/frmvehiculosmuestra.h"
#include "articles/vehiculos.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/frmmemodlg.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// Runs the vehicle unit code against a real database and judges it by return values, by the
// messages a MsjGuion captures and by the rows left in Vehiculos. Starting units are planted with
// raw SQL, so they skip the program's own checks and can belong to another entity. Modal forms are
// driven by a callback handed to AlMostrarse before the call that opens them, since that call only
// returns once the form is closed. Saving, loading and the mass entry are also called directly,
// without a form.
class VehiculosTest : public FormsArticulosTest
{
protected:
    // A stored unit with an explicit id.
    void unidad(qint64 id, qint64 art, const QString &chasis, const QString &motor, int estado = 36,
        qint64 entidad = kEntidad)
    {
        // Each arg() fills the lowest marker left, so the values go in marker order (id, entity,
        // article), not in parameter order. Chassis and engine share one call, so a percent sign
        // in one cannot be taken for a marker.
        exec(QStringLiteral(
            "INSERT INTO Vehiculos (Id_Vehiculo, Id_Entidad, Id_Sucursal, Id_Articulo, NroChasis, "
            "NroMotor, Color, Estado) VALUES (%1, %2, 1, %3, '%4', '%5', 'Rojo', %6)")
                 .arg(id)
                 .arg(entidad)
                 .arg(art)
                 .arg(chasis, motor)
                 .arg(estado));
    }
    QStringList chasis(QTableWidget *g)
    {
        QStringList r;
        // Rows are read in display order, so comparing the result with a list checks the sorting
        // as well as the content. Column 5 must hold an item in every row, because its pointer is
        // used unchecked.
        for (int f = 0; f < g->rowCount(); ++f)
            r << g->item(f, 5)->text();
        return r;
    }
};

TEST_F(VehiculosTest, MassEntryAddsTheLinesNotStoredYet)
{
    const qint64 art = articulo(QStringLiteral("MOTO"));
    unidad(1, art, QStringLiteral("CH2"), QStringLiteral("M-viejo"), 36,
        kOtra); // another entity counts too
    {
        MsjGuion guion;
        // Fields may be parted by tabs or spaces and lines may end in CRLF or LF; the final line
        // break adds no empty line. CH2 is refused but the lines around it are stored, so the
        // result is 2 of 3.
        EXPECT_EQ(AltaMasivaVehiculos(
                      art, QStringLiteral("CH1\tM1\tAzul\r\nCH2 M2 Verde\nCH3 M3 Blanco\n")),
            2);
        EXPECT_EQ(guion.textos(),
            (QStringList {
                QStringLiteral("El Chasis CH2, ya se encuentra asignado a otro vehiculo."),
                QStringLiteral("Se han incorporado (2), vehiculo/s.") }));
    }
    // The input gives neither status, entity nor date: the mass entry itself must set 36, the
    // current entity and today.
    EXPECT_EQ(cantidad(QStringLiteral(
                  "SELECT COUNT(*) FROM Vehiculos WHERE Estado = 36 AND Id_Articulo = %1 "
                  "AND Id_Entidad = %2 AND FechaAlta = CURDATE() AND NroChasis IN ('CH1','CH3')")
                           .arg(art)
                           .arg(kEntidad)),
        2);
    EXPECT_EQ(valor("SELECT Color FROM Vehiculos WHERE NroChasis = 'CH3'").toString(),
        QStringLiteral("Blanco"));
    {
        MsjGuion guion;
        // One repeated value is enough to refuse a line: CH1 comes with a new engine, and M3 with
        // a new chassis. Nothing stored gives 0, which is distinct from the -1 of a malformed
        // text.
        EXPECT_EQ(AltaMasivaVehiculos(art, QStringLiteral("CH1 M9 Azul\nCH9 M3 Gris")), 0);
        EXPECT_EQ(guion.textos(),
            (QStringList {
                QStringLiteral("El Chasis CH1, ya se encuentra asignado a otro vehiculo."),
                QStringLiteral("El Motor M3, ya se encuentra asignado a otro vehiculo."),
                QStringLiteral("Se han incorporado (0)cero, vehiculo/s.") }));
    }
    {
        // A line without its three fields: told which, nothing added.
        MsjGuion guion;
        EXPECT_EQ(AltaMasivaVehiculos(art, QStringLiteral("CH7 M7 Azul\nCH8  M8 Rojo")), -1);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El renglón 2 no tiene los tres datos CHASIS | MOTOR | "
                                         "COLOR. No se incorporó ningún vehiculo.") });
    }
    // The planted unit plus the two from the first call; the calls that returned 0 and -1 added no
    // rows.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Vehiculos"), 3);
}

TEST_F(VehiculosTest, UnitFormChecksChassisAndEngineWithinTheUsersScope)
{
    const qint64 art = articulo(QStringLiteral("AUTO"));
    unidad(3, art, QStringLiteral("CH-A"), QStringLiteral("MO-A"));
    unidad(4, art, QStringLiteral("CH-OTRA"), QStringLiteral("MO-OTRA"), 36, kOtra);
    MsjGuion guion;
    // A taken chassis with a free engine, no chassis with a taken engine, and a lone space, which
    // counts as no value at all.
    struct Caso
    {
        const char *chasis, *motor, *mensaje;
    } casos[] = {
        { "CH-A", "MO-N", "El numero de Chasis CH-A ya se encuentra asignado a otro vehiculo. " },
        { "", "MO-A", "El numero de Motor MO-A ya se encuentra asignado a otro vehiculo. " },
        { " ", "", "Debe completar algun valor. " },
    };
    for (const Caso &c : casos) {
        // One MsjGuion serves all the cases, so it is emptied first or the texts of earlier cases
        // would pile up.
        guion.limpiar();
        TRVehiculo v;
        v.IdArticulo = art;
        v.NroChasis = QLatin1String(c.chasis);
        v.NroMotor = QLatin1String(c.motor);
        QString campo;
        EXPECT_FALSE(GrabarVehiculo(v, campo)) << c.mensaje;
        EXPECT_EQ(guion.textos(), QStringList { QLatin1String(c.mensaje) });
    }
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Vehiculos"), 2);

    // Through the form: a new unit with only its engine number (the other entity's chassis is
    // outside the user's scope); its id is this insert's.
    guion.limpiar();
    qint64 id = 0;
    dialogos::AlMostrarse<TFrmVehiculosABM>([](TFrmVehiculosABM *f) {
        // This engine number belongs to unit 4 of the other entity. The mass entry refuses such a
        // match, but this form accepts it.
        dialogos::Completar(f->EdNroMotor, QStringLiteral("MO-OTRA"));
        f->CboColor->setEditText(QStringLiteral("Gris"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Mode 3 creates a unit and writes its id over the 0 passed in; mode 2, used below, edits the
    // unit whose id is given. Both return 1 when saved.
    EXPECT_EQ(MostrarVehiculoABM(QString(), 3, art, id), 1);
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));
    // MO-OTRA is now stored twice, in unit 4 and in the new one, so the entity filter is needed to
    // pick the right row.
    EXPECT_EQ(id,
        cantidad("SELECT Id_Vehiculo FROM Vehiculos WHERE NroMotor = 'MO-OTRA' AND Id_Entidad = "
                 "20111111112001"));
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT Estado FROM Vehiculos WHERE Id_Vehiculo = %1").arg(id)),
        36);

    // Editing keeps its own numbers.
    qint64 editado = 3;
    dialogos::AlMostrarse<TFrmVehiculosABM>([](TFrmVehiculosABM *f) {
        EXPECT_EQ(f->EdNroChasis->text(), QStringLiteral("CH-A"));
        dialogos::Completar(f->EdPatente, QStringLiteral("AB123CD"));
        QTest::mouseClick(f->BtnGuardar, Qt::LeftButton);
    });
    // Unit 3 is not compared with itself; otherwise its own CH-A would be refused as in the first
    // case above.
    EXPECT_EQ(MostrarVehiculoABM(QString(), 2, art, editado), 1);
    EXPECT_EQ(editado, 3);
    EXPECT_EQ(valor("SELECT Patente FROM Vehiculos WHERE Id_Vehiculo = 3").toString(),
        QStringLiteral("AB123CD"));
    // The optional id leaves that unit out of the search: only unit 3 has the plate, so excluding
    // it finds none.
    EXPECT_TRUE(ChkPatenteExists(QStringLiteral("AB123CD")));
    EXPECT_FALSE(ChkPatenteExists(QStringLiteral("AB123CD"), 3));
}

TEST_F(VehiculosTest, BrowserListsPicksAndFilters)
{
    const qint64 art = articulo(QStringLiteral("MOTO"));
    const qint64 otro = articulo(QStringLiteral("AUTO"));
    unidad(5, art, QStringLiteral("CH5"), QStringLiteral("M5"), 33);
    unidad(6, art, QStringLiteral("CH6"), QStringLiteral("M6"), 36);
    unidad(9, art, QStringLiteral("CH9"), QStringLiteral("M9"), 43);
    unidad(10, otro, QStringLiteral("CH10"), QStringLiteral("M10"), 33);
    unidad(11, art, QStringLiteral("CH11"), QStringLiteral("M11"), 33, kOtra);
    MsjGuion guion;

    TFrmVehiculosMuestra f;
    EXPECT_EQ(f.Listar(), 4); // every unit of the entity
    f.WhereIdIN = QStringLiteral("5,9,10");
    f.IdArt = art;
    // Both limits apply together: of 5, 9 and 10, unit 10 is another article, which leaves 5 and
    // 9.
    EXPECT_EQ(f.Listar(), 2);
    EXPECT_EQ(chasis(f.Grilla), (QStringList { "CH5", "CH9" }));
    f.WhereIdIN.clear();
    f.IdArt = 0;
    // Changing the combo refreshes the grid by itself. Status 33 keeps 5 and 10; unit 11 has it
    // too but belongs to the other entity.
    f.CboEstado->setCurrentIndex(2); // "Disponibles"
    EXPECT_EQ(chasis(f.Grilla), (QStringList { "CH5", "CH10" }));
    f.CboEstado->setCurrentIndex(0);
    EXPECT_EQ(f.Grilla->rowCount(), 4);
    // Each edit searches its own column: "m1" is in a motor number, in no chassis.
    dialogos::Completar(f.EdMotor, QStringLiteral("m1"));
    // Return starts the search, which ignores case and matches inside the text: "m1" finds M10.
    QTest::keyClick(f.EdMotor, Qt::Key_Return);
    EXPECT_EQ(chasis(f.Grilla), QStringList { "CH10" });
    dialogos::Completar(f.EdChasis, QStringLiteral("m1"));
    QTest::keyClick(f.EdChasis, Qt::Key_Return);
    EXPECT_TRUE(chasis(f.Grilla).isEmpty());
    dialogos::Completar(f.EdChasis, QStringLiteral("h1"));
    QTest::keyClick(f.EdChasis, Qt::Key_Return);
    EXPECT_EQ(chasis(f.Grilla), QStringList { "CH10" });

    // A unit that never left opens nothing from "Egreso".
    int abiertos = 0;
    platform::ScopedHook<void(qint32)> abrir(
        ServiciosExternosEmpresas().AbrirComprobante, [&abiertos](qint32) { ++abiertos; });
    // Row 0 is CH10, left by the last search. The hook counts the calls instead of opening a
    // voucher.
    f.CeldaDobleClic(0, 8);
    EXPECT_EQ(abiertos, 0);

    // Accepting with unit 9 alone selected returns it alone; with nothing selected the list stays.
    QString ids = QStringLiteral("5,9");
    dialogos::AlMostrarse<TFrmVehiculosMuestra>([](TFrmVehiculosMuestra *m) {
        ASSERT_EQ(m->Grilla->rowCount(), 2);
        EXPECT_FALSE(m->CboEstado->isVisible());
        // Any selection the form made on opening is dropped first, so that row 1, unit 9, is the
        // only one returned.
        m->Grilla->clearSelection();
        m->Grilla->selectRow(1);
        QTest::keyClick(m, Qt::Key_F2);
    });
    // The ids go in as the units to list and come back as the units chosen.
    EXPECT_EQ(MostrarVehiculos(QString(), false, art, { 33, 43 }, ids), 1);
    EXPECT_EQ(ids, QStringLiteral("9"));
    ids = QStringLiteral("5,9");
    dialogos::AlMostrarse<TFrmVehiculosMuestra>([](TFrmVehiculosMuestra *m) {
        m->Grilla->clearSelection();
        QTest::mouseClick(m->BtnAceptar, Qt::LeftButton);
    });
    EXPECT_EQ(MostrarVehiculos(QString(), false, art, {}, ids), 1);
    EXPECT_EQ(ids, QStringLiteral("5,9"));
}

TEST_F(VehiculosTest, MassEntryFromTheBrowser)
{
    const qint64 art = articulo(QStringLiteral("MOTO"));
    MsjGuion guion;
    TFrmVehiculosMuestra f;
    f.IdArt = art;
    f.show();
    // Registered before the click, because the memo dialog opens and closes while the click is
    // being handled.
    dialogos::AlMostrarse<TFrmMemoDlg>([](TFrmMemoDlg *d) {
        d->MNota->setPlainText(QStringLiteral("A1 B1 Negro\nA2 B2 Negro"));
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(f.BtnAltaMasiva, Qt::LeftButton);
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Se han incorporado (2), vehiculo/s.") });
    // The test never calls Listar here, so the rows show that the mass entry refreshes the grid
    // itself.
    EXPECT_EQ(chasis(f.Grilla), (QStringList { "A1", "A2" }));
}

TEST_F(VehiculosTest, LoadingReadsEveryColumnOfTheUnit)
{
    const qint64 art = articulo(QStringLiteral("UTIL"));
    // Every text column gets a different value, so a swapped column would show. The space after
    // MO-7 must survive loading untrimmed.
    exec(QStringLiteral("INSERT INTO Vehiculos (Id_Vehiculo, Id_Entidad, Id_Sucursal, Id_Articulo, "
                        "NroChasis, NroMotor, Patente, Color, DespachoMotor, Observacion, Estado) "
                        "VALUES (7, %1, 1, %2, 'CH-7', 'MO-7 ', 'AB123CD', 'Gris', 'D-99', "
                        "'Con llantas', 37)")
             .arg(kEntidad)
             .arg(art));
    TRVehiculo v;
    ASSERT_TRUE(CargarVehiculo(7, v));
    EXPECT_EQ(v.IdVehiculo, 7);
    EXPECT_EQ(v.IdArticulo, art);
    EXPECT_EQ(QStringList(
                  { v.NroChasis, v.NroMotor, v.Patente, v.Color, v.DespachoMotor, v.Observacion }),
        QStringList({ "CH-7", "MO-7 ", "AB123CD", "Gris", "D-99", "Con llantas" }));
    EXPECT_EQ(v.Estado, 37);

    // A missing unit leaves a blank record behind.
    EXPECT_FALSE(CargarVehiculo(8, v));
    // The record still held unit 7 before this call, so the blanks prove that a failed load resets
    // it.
    EXPECT_EQ(v.IdVehiculo, 0);
    EXPECT_TRUE(v.NroChasis.isEmpty());
    EXPECT_EQ(v.Estado, TRVehiculo().Estado);
}

} // namespace
