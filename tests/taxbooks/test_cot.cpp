// The transport operations screen "ARBA - COT", opened from its menu command and driven as a user
// does: the origin taken from the branch, the vouchers associated with their destinations and
// the ones refused, saving, editing, the map of a destination and deleting.

#include "articles/pantalla/formsarticulos.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/comandosmenu.h"
#include "taxbooks/cot/dtarbacot.h"
#include "taxbooks/cot/pantalla/frmarbacotabm.h"
#include "taxbooks/cot/servicioscot.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/taxbooks/cot_prueba.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace cot;
using dialogos::AlMostrarse;

// Drives the screen through its own buttons and keys, then checks what was stored with direct
// queries. Vouchers go in through asociar(), trabajo() shows the work table while the screen is
// open, and destinos() reads the saved rows once it is closed. The operations and vouchers that
// the tests start from come from COTTest.
class PantallaCOTTest : public COTTest
{
protected:
    // A click on a disabled button does nothing, and the test would fail later with a confusing
    // message; the check names the button at once. A failure leaves only this helper.
    static void clic(QPushButton *b)
    {
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // "   Asociar Comprobante" and the voucher picked in the list it opens.
    static void asociar(TFrmArbaCOTABM *f, qint32 id)
    {
        // Set up before the click, because the list opens during the click and the callback has to
        // be waiting for it. The id is captured by value since the callback runs outside this
        // scope.
        AlMostrarse<TFrmComprobantesMuestra>([id](TFrmComprobantesMuestra *m) {
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Remitos Pendientes"));
            // EXPECT and not ASSERT: F2 must be sent even if the voucher is missing, so the list
            // is not left open.
            EXPECT_TRUE(m->MyQMuestraComprobantes->locate(QStringLiteral("Id_Comprobante"), id));
            QTest::keyClick(m, Qt::Key_F2);
        });
        clic(f->BtnAsociar);
    }
    // The vouchers of the work table, as the screen holds them.
    static QStringList trabajo()
    {
        // Rows in state 22 are associations that were removed, as the edit test shows for the
        // invoice, so they are left out. Id_Tmp gives the order in which vouchers were added.
        auto q = ConsultaDtMod({ QStringLiteral("SELECT CONCAT(Id_Comp, '|', CompStr) FROM "
                                                "COTCompTMP WHERE Estado <> 22 ORDER BY Id_Tmp") });
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->field(0).asString();
        return r;
    }
    // Takes the name from the application's own function, so the expected messages follow its
    // format instead of repeating it.
    static QString nombre(qint32 id) { return GetNombreAbrevYNroComprobante(id); }
    // Returns one text per voucher, in the order stored. CONCAT gives NULL as soon as one argument
    // is NULL, so a matching text also proves that none of these columns was left null.
    QStringList destinos(qint64 idCot)
    {
        return columna(QStringLiteral(
            "SELECT CONCAT(Id_Comp, '|', Id_EmpLugarEntrega, '|', Id_EmpTranspDestino, '|', "
            "CUITTransporte, '|', CodigoProvDestino, '|', ProvinciaDestino, '|', "
            "LocalidadDestino, '|', CodPostalDestino, '|', DireccionDestino, '|', "
            "DireccionNroDestino, '|', PisoDestino, '|', DptoDestino, '|', Estado) FROM "
            "COTSComprobantes WHERE Id_COT = %1 ORDER BY Id_COTComp")
                           .arg(idCot));
    }
};

TEST_F(PantallaCOTTest, FromTheMenuVouchersTravelWithTheirDestinations)
{
    // Another operation already carries a voucher; its plate is the latest.
    const qint64 otra = operacion({ kRemitoSinNumero }, QStringLiteral("ZZ999ZZ"));
    MsjGuion guion;
    // The expectations sit inside a callback. If the screen never opened, none would run and the
    // test would pass in silence; the flag is asserted after the command returns.
    bool visto = false;
    AlMostrarse<TFrmArbaCOTABM>([&](TFrmArbaCOTABM *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("ARBA - COT"));
        EXPECT_FALSE(f->BtnGrabar->isEnabled());
        EXPECT_FALSE(f->TabComprobantes->isEnabled());
        clic(f->BtnAgregar);
        EXPECT_EQ(f->PgCtrl->currentWidget(), f->TabDatosGenerales);
        EXPECT_FALSE(f->BtnAgregar->isEnabled());
        // The origin is the branch's address, street and number apart.
        EXPECT_EQ(f->EdDireccionOri->text(), QStringLiteral("San Martín "));
        // The branch's address is cut before its number, which is why the street checked above
        // keeps its trailing space.
        EXPECT_EQ(f->EdDireccionNroOri->text(), QStringLiteral("100"));
        EXPECT_EQ(f->CboProvinciaOri->currentData().toInt(), 21);
        EXPECT_EQ(f->EdLocalidadOri->text(), QStringLiteral("Rosario"));
        // The plate is not typed: it is proposed from the latest operation, the one created at the
        // start of this test.
        EXPECT_EQ(f->EdPatente->text(), QStringLiteral("ZZ999ZZ"));
        EXPECT_EQ(f->CboTransporte->currentText(), QStringLiteral("PROPIO"));

        // Three reasons for refusal: the voucher travels in another operation, its goods are
        // delivered at the branch, or it has no articles. In each case the user sees exactly one
        // message and the work table stays empty.
        const struct
        {
            qint32 comp;
            QString mensaje;
        } rechazos[] = {
            { kRemitoSinNumero, QStringLiteral("El comprobante, ya tiene un COT asignado.") },
            { kRemitoSinLugar,
                QStringLiteral("La entrega de la mercaderia contenida en ")
                    + nombre(kRemitoSinLugar)
                    + QStringLiteral(", se ha establecido para entregar en Sucursal.") },
            { kRemitoSinArticulos, QStringLiteral("Comprobante sin Articulos") },
        };
        for (const auto &r : rechazos) {
            SCOPED_TRACE(r.comp);
            // Messages add up in guion, so they are cleared to compare only those of the current
            // case.
            guion.limpiar();
            asociar(f, r.comp);
            EXPECT_EQ(guion.textos(), QStringList { r.mensaje });
            EXPECT_TRUE(trabajo().isEmpty());
        }
        guion.limpiar();
        asociar(f, kRemitoLaPlata);
        asociar(f, kRemitoLaPlata);
        // One message for two calls: the first association is accepted silently and the second is
        // refused. The work table checked below holds the voucher once.
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El Comprobante ") + nombre(kRemitoLaPlata)
                + QStringLiteral(", ya se encuentra asignado al presente COT.") });
        guion.limpiar();
        asociar(f, kFacturaCapital);
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join('|').toStdString();
        EXPECT_EQ(trabajo(),
            QStringList({ QStringLiteral("1|") + nombre(kRemitoLaPlata),
                QStringLiteral("2|") + nombre(kFacturaCapital) }));
        // The voucher added last is current: its destination and its article lines show.
        EXPECT_EQ(f->EdDireccionDestino->text(), QStringLiteral("Florida "));
        EXPECT_EQ(f->EdDireccionNroDestino->text(), QStringLiteral("500"));
        EXPECT_EQ(f->EdTransporteDestino->text(), QStringLiteral("PROPIO"));
        EXPECT_EQ(f->DBGridLineas->model()->rowCount(), 1);
        clic(f->BtnGrabar);
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join('|').toStdString();
        EXPECT_EQ(f->DSCOT, TFrmArbaCOTABM::TEstadoForm::Browse);
        EXPECT_TRUE(f->BtnAgregar->isEnabled());
        // The new operation is current in the index; no code yet, so nothing to print.
        EXPECT_NE(IdFilaActual(f->MyQCOTIndice, QStringLiteral("Id_COT")), otra);
        EXPECT_FALSE(f->BtnImprimir->isEnabled());
        // Closes the screen, so that ComandoMenu returns and the saved rows can be read.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // ComandoMenu looks the command up by name and returns something callable, which is run at
    // once with the second pair of parentheses.
    ComandoMenu(QStringLiteral("ActARBACOT"))();
    ASSERT_TRUE(visto);

    const qint64 id = valor(QStringLiteral("SELECT MAX(Id_COT) FROM COTS")).toLongLong();
    // Reads the header in one text. The own carrier is stored as id 0 with its CUIT, and the code
    // is still empty. IFNULL is needed for NroIntCOT because a single NULL would make the whole
    // CONCAT NULL.
    EXPECT_EQ(fila(QStringLiteral(
                  "SELECT CONCAT(Id_Entidad, '|', DireccionOri, '|', DireccionNroOri, '|', "
                  "CodigoProvOri, '|', ProvinciaOri, '|', LocalidadOri, '|', CodPostalOri, '|', "
                  "Id_EmpTransporte, '|', CUITTransporte, '|', Patente, '|', Estado, '|', "
                  "CodigoCOT, '|', IFNULL(NroIntCOT, 0)) FROM COTS WHERE Id_COT = %1")
                       .arg(id)),
        QStringLiteral("5|San Martín |100|21|Santa Fe|Rosario|2000|0|20111111112|ZZ999ZZ|5||0"));
    // The carrier of the delivery place goes with its CUIT; a "capital" destination travels as
    // "BUENOS AIRES" with its own province id.
    EXPECT_EQ(destinos(id),
        QStringList({ QStringLiteral("1|10|2|30711111119|2|Buenos Aires|La Plata|1900|Diagonal "
                                     "Norte |1250|3|B|20"),
            QStringLiteral("2|11|0|20111111112|1|BUENOS AIRES|CABA|C1001|Florida |500|||20") }));
}

// Starts with two vouchers saved, changes the destination of the first, removes the second and
// adds a third. The three outcomes show in the states stored at the end: 20, 22 and 20.
TEST_F(PantallaCOTTest, EditUpdatesDestinationsAndStoresVouchersAddedMeanwhile)
{
    // The shared schema is the server's: every test writes the same rows.
    exec("INSERT IGNORE INTO kztables.COTLocalidades (CodProvincia, CodPostal, CodLoc, "
         "Localidad) VALUES (2, '1925', 9901, 'ENSENADA'), (2, '1900', 9902, 'LA PLATA'), "
         "(21, '2000', 9903, 'ROSARIO')");
    const qint64 id = operacion({ kRemitoLaPlata, kFacturaCapital });
    QStringList mapa;
    // Collects the address in mapa instead of showing a map. The hook object must outlive the
    // screen, so it is declared before the callback and lasts until the test ends.
    platform::ScopedHook m(ServiciosCOT().MostrarMapaDestino,
        [&](const QString &direccion, const QString &localidad, const QString &provincia) {
            mapa << direccion << localidad << provincia;
        });
    MsjGuion guion;
    guion.responderSi(); // the removal of the invoice
    AlMostrarse<TFrmArbaCOTABM>([&](TFrmArbaCOTABM *f) {
        clic(f->BtnEditar);
        EXPECT_EQ(f->DSCOT, TFrmArbaCOTABM::TEstadoForm::Edit);
        f->PgCtrl->setCurrentWidget(f->TabComprobantes);
        // Destination fields follow the current row of the work table, so moving the cursor is
        // what selects the voucher to edit.
        f->MyQCompTMP->first();
        EXPECT_EQ(f->EdDireccionDestino->text(), QStringLiteral("Diagonal Norte "));
        EXPECT_EQ(f->EdTransporteDestino->text(), QStringLiteral("T1-Expreso Sur"));
        clic(f->BtnMapa);
        // A locality of the province's list brings its postal code.
        QCompleter *localidades = f->EdLocalidadDestino->completer();
        ASSERT_NE(localidades, nullptr);
        // Lower-case "ens" has to find "ENSENADA", and a count of 1 ensures that index 0 below is
        // that locality.
        localidades->setCompletionPrefix(QStringLiteral("ens"));
        ASSERT_EQ(localidades->completionCount(), 1);
        // Emits the signal the completer sends when the user picks an entry. The index belongs to
        // the filtered completion model, not to the full list behind it. Events are then processed
        // so that anything queued by the choice is done before the fields are read.
        emit localidades->activated(localidades->completionModel()->index(0, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(f->EdLocalidadDestino->text(), QStringLiteral("ENSENADA"));
        EXPECT_EQ(f->EdCodPostalDestino->text(), QStringLiteral("1925"));
        dialogos::Completar(f->EdDireccionDestino, QStringLiteral("Calle Once"));
        dialogos::Completar(f->EdDireccionNroDestino, QStringLiteral("742"));
        // The invoice leaves the operation.
        f->MyQCompTMP->last();
        clic(f->BtnEliminarAsoc);
        // Accepted here, though refused in the previous test, because no other operation carries
        // this voucher now.
        asociar(f, kRemitoSinNumero);
        clic(f->BtnGrabar);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActARBACOT"))();

    // Two spaces before 1250: the street keeps the one that preceded its number, and another joins
    // the two parts.
    EXPECT_EQ(mapa,
        QStringList({ QStringLiteral("Diagonal Norte  1250"), QStringLiteral("La Plata"),
            QStringLiteral("Buenos Aires") }));
    // Fatal, because the lines below index the first two messages and would read past the end of a
    // shorter list.
    ASSERT_GE(guion.pedidos().size(), 2u);
    EXPECT_EQ(guion.pedidos()[0].texto,
        QStringLiteral("Seguro de eliminar la asociación de ") + nombre(kFacturaCapital)
            + QStringLiteral(" al COT?"));
    // A destination without a street number is kept, with a warning.
    EXPECT_EQ(guion.pedidos()[1].texto, QStringLiteral("Falta completar número de domcilio."));
    // The first row takes the new locality, postal code, street and number but keeps floor 3 and
    // flat B. The removed invoice stays in the table in state 22, and the voucher without a street
    // number is stored with 0.
    EXPECT_EQ(destinos(id),
        QStringList({ QStringLiteral("1|10|2|30711111119|2|Buenos Aires|ENSENADA|1925|Calle "
                                     "Once|742|3|B|20"),
            QStringLiteral("2|11|0|20111111112|1|BUENOS AIRES|CABA|C1001|Florida |500|||22"),
            QStringLiteral("7|12|0|20111111112|2|Buenos Aires|Tandil|7000|Ruta "
                           "Provincial|0|||20") }));
    // Editing must update the operation, not save a second one.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COTS")).toInt(), 1);
}

TEST_F(PantallaCOTTest, SaveWithoutVouchersAndDeleteRules)
{
    MsjGuion guion;
    AlMostrarse<TFrmArbaCOTABM>([&](TFrmArbaCOTABM *f) {
        clic(f->BtnAgregar);
        clic(f->BtnGrabar);
        EXPECT_EQ(
            guion.textos(), QStringList { QStringLiteral("La Operacion no posee Comprobantes.") });
        // A refused save leaves the screen in insertion, so the user can still add vouchers or
        // cancel.
        EXPECT_EQ(f->DSCOT, TFrmArbaCOTABM::TEstadoForm::Insert);
        clic(f->BtnCancelar);
        EXPECT_EQ(f->PgCtrl->currentWidget(), f->TabOperaciones);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActARBACOT"))();
    // Neither the refused save nor the cancelled insertion may leave a header row behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM COTS")).toInt(), 0);

    // An operation with its code is refused; one without is deleted with its vouchers after the
    // question, and its vouchers may travel again.
    const qint64 conCodigo = operacion({ kRemitoLaPlata });
    // Gives the operation a code directly in the table, so the rule on deletion can be tested
    // without obtaining one.
    exec(QStringLiteral("UPDATE COTS SET CodigoCOT = '123', Estado = 33 WHERE Id_COT = %1")
             .arg(conCodigo));
    const qint64 sinCodigo = operacion({ kFacturaCapital });
    guion.limpiar();
    // One Yes is enough: the operation with a code is refused before any question, so the answer
    // is left for the second call.
    guion.responderSi();
    EXPECT_FALSE(EliminarOperacionCOT(conCodigo));
    EXPECT_TRUE(EliminarOperacionCOT(sinCodigo));
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral(
                          "La Operacion de Transito se encuentra Disponible, imposible Eliminar."),
            QStringLiteral("Seguro de eliminar el COT?") }));
    // Deleting marks rows rather than removing them: header and voucher go to 22 together, while
    // the refused operation keeps 33 and 20.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT(C.Estado, '|', CC.Estado) FROM COTS C JOIN "
                                     "COTSComprobantes CC ON CC.Id_COT = C.Id_COT ORDER BY "
                                     "C.Id_COT")),
        QStringList({ QStringLiteral("33|20"), QStringLiteral("22|22") }));
    // 0 means that no operation carries the voucher, so rows in state 22 do not count as an
    // assignment.
    EXPECT_EQ(GetIdCOTComprobante(kFacturaCapital), 0);
    EXPECT_EQ(GetIdCOTComprobante(kRemitoLaPlata), conCodigo);
}

// Digits are taken out of the street wherever they stand and the spaces around them stay. "Av. 9
// de Julio 1234" is thus left with two spaces after "Av." and one at the end.
TEST(DireccionCOT, StreetAndNumberApart)
{
    const struct
    {
        const char *direccion, *calle;
        int numero;
    } casos[] = {
        { "Diagonal Norte 1250", "Diagonal Norte ", 1250 },
        { "Ruta Provincial", "Ruta Provincial", 0 },
        { "", "", 0 },
        // Digits that do not fit a street number are none.
        { "Av. 9 de Julio 1234", "Av.  de Julio ", 0 },
    };
    for (const auto &c : casos) {
        QString calle;
        // Starts at -1 so that an expected 0 can only come from the function having written it.
        int numero = -1;
        DividirDireccionCOT(QString::fromUtf8(c.direccion), calle, numero);
        EXPECT_EQ(calle, QString::fromUtf8(c.calle)) << c.direccion;
        EXPECT_EQ(numero, c.numero) << c.direccion;
    }
}

} // namespace
