// The debit note of a rejected cheque, as the menu opens it: the cheque picked in the treasury's
// list of the customer's cheques becomes a line, and saving the note charges the cheque back.

#include "articles/pantalla/frmarticuloscodigo.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "platform/db/query.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/entregas_prueba.h"
#include "treasury/pantalla/frmchequesmuestra.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

using RechazoChequeTest = EntregasFacturadorTest;

// One click on the rejected cheques button brings up two forms, the article code and the
// customer's cheque list, so the handlers that answer them are registered before the click. The
// chosen cheque is then followed from the form's state to the draft's detail line and, once saved,
// to its own row.
TEST_F(RechazoChequeTest, ElChequeElegidoEnElSelectorVuelveAlCliente)
{
    // The second cheque was received from 43, not 40, so a list that ignored the customer would
    // show two rows.
    exec("INSERT INTO Cheques (Id_Entidad, Id_Sucursal, NroInterno, NroCheque, CodigoBanco, "
         "EnCartera, FechaDeposito, Importe, Divisa, Cotizacion, Id_RecibidoDe, RecibidoDe, "
         "Estado) VALUES (5, 1, '1', '777', 'BNA', 0, '2026-03-15', 150.25, 'P', 1, 40, "
         "'Cuarenta SA', 20), (5, 1, '2', '888', 'BNA', 1, '2026-03-16', 10, 'P', 1, 43, "
         "'Proveedor SA', 20)");
    const qint64 id = entero("SELECT Id_Cheque FROM Cheques WHERE NroCheque = '777'");
    TFrmFacturador &f = comprobante(TFacturador::TFNDebChequesRech, "C40", {});
    AlMostrarse<TFrmArticulosCodigo>([](TFrmArticulosCodigo *d) {
        Completar(d->EdtCodigo, QStringLiteral("A1"));
        QTest::keyClick(d->EdtCodigo, Qt::Key_Return);
        QTest::keyClick(d, Qt::Key_F2);
    });
    QString titulo;
    int filas = 0;
    AlMostrarse<TFrmChequesMuestra>([&](TFrmChequesMuestra *d) {
        titulo = d->windowTitle();
        filas = d->MyQChequesMuestra->recordCount();
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::mouseClick(f.cxBtnChequesRech, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Cheques recibidos de Cuarenta SA"));
    EXPECT_EQ(filas, 1) << "only the customer's cheque";
    ASSERT_EQ(f.Edicion().AChequesRech[0], id);
    // The text joins the cheque's number, its bank code and its deposit date, 2026-03-15 turned to
    // day-month-year.
    EXPECT_EQ(columna("SELECT Descripcion FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp()
                  + " AND Id_Articulo <> 0"),
        (QStringList { "N.Chq: 777 Bco.: BNA F.D: 15-03-2026" }));

    const qint32 nota = guardarBorrador();
    ASSERT_NE(nota, 0);
    // Saving moves the cheque from state 20 to 44, links it to the note and records customer 40 as
    // the one it was handed back to.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Estado, Id_ComprobanteRechazo, "
                                   "Id_EntregadoA) FROM Cheques WHERE Id_Cheque = %1")
                        .arg(id))
                  .toString(),
        QStringLiteral("44|%1|40").arg(nota));
}

} // namespace
} // namespace pruebas
