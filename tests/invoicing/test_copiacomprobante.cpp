// Stored vouchers into the invoicing draft and the quantities a voucher made from them delivers
// at save: the lines a copy takes and how, the states of base lines and headers for each pair of
// states, relative updates from two workstations, a draft made from several bases, and the
// refusal of id lists that are not digits and commas.

#include "invoicing/copiacomprobante.h"

#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/grabacionfacturador.h"
#include "invoicing/pasosgrabacion.h"
#include "platform/db/connection.h"
#include "platform/db/unitofwork.h"
#include "tests/invoicing/entregas_prueba.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace pruebas {
namespace {

// Quantities are text because base() pastes them straight into SQL. What was already delivered is
// not given but derived as cantidad minus pendiente: { "3", "1" } is stored with Entregado 2. An
// idArticulo of 0 makes a text line.
struct TLineaBase
{
    const char *cantidad;
    const char *pendiente;
    qint64 idArticulo;
    bool afectaStock;
};

class CopiaComprobanteTest : public EntregasFacturadorTest
{
protected:
    // A stored voucher with its companion rows: one line per entry, stored line ids in Ventas.
    TRComprobante base(quint8 tipo, const std::vector<TLineaBase> &lineas, const char *nro = "123")
    {
        TRComprobante c;
        c.NroPtoVta = QStringLiteral("0001");
        c.NroComprobante = QString::fromLatin1(nro);
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 1;
        c.TipoComprobante = tipo;
        c.IdEmpresa = 40;
        // The header starts in the pending state of its type, 5 for type 126 and 8 for the others.
        // The lines below are stored with 8 whatever the type, so a 5 found later on a line of a
        // 126 was written by the delivery update.
        c.Estado = tipo == 126 ? 5 : 8;
        {
            MsjGuion guion;
            EXPECT_TRUE(InsertarComprobante(c));
        }
        const QString id = QString::number(c.IdComprobante);
        // c.IdComprobante is read right after the insert, so InsertarComprobante has to leave the
        // new id in c. The values stored here are deliberately recognisable: finding 'P-VIEJO' in
        // a draft shows that the base's own reference was carried over and not replaced by its
        // number.
        exec("INSERT INTO ComprobantesCalc (Id_Comp, Tipo, Id_Vendedor, PorcRecargo, NroPedido, "
             "NroPresup, DivisaComprobante, Expreso, Nota) VALUES ("
            + id + ", " + QString::number(tipo)
            + ", 3, 5, 'P-VIEJO', 'Q-VIEJO', 'P', 'Expreso Sur', 'nota de la base')");
        int nro = 0;
        for (const TLineaBase &l : lineas) {
            ++nro;
            // The Ventas row goes in first because the next statement links to it through
            // LAST_INSERT_ID(). Another auto-increment insert on this connection between the two
            // would tie the detail row to the wrong line.
            exec("INSERT INTO Ventas (Id_Comprobante, Id_Articulo, Estado) VALUES (" + id + ", "
                + QString::number(l.idArticulo) + ", 8)");
            // %5 is the quantity and %6 the pending part, so { "2", "0" } stores Cantidad 2,
            // Entregado 2 and Pendiente 0. The 'Renglón n' description is what renglonesBorrador
            // filters on, and it shows which base line a draft line came from.
            exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Tipo, "
                                "NroRenglon, Id_Articulo, Descripcion, Cantidad, CantTotal, "
                                "Entregado, Pendiente, AfectaStock, PrecioBase, Id_TasaIVA, "
                                "PorcGravadoIVA, PorcAlicuotaIVA, Estado) VALUES "
                                "(%1, LAST_INSERT_ID(), %2, %3, %4, 'Renglón %3', %5, %5, %5 - %6, "
                                "%6, %7, 100, 5, 100, 21, 8)")
                     .arg(id)
                     .arg(tipo)
                     .arg(nro)
                     .arg(l.idArticulo)
                     .arg(QString::fromLatin1(l.cantidad), QString::fromLatin1(l.pendiente))
                     .arg(l.afectaStock ? 1 : 0));
        }
        return c;
    }
    // The invoice screen started for customer C40, no lines typed.
    TFrmFacturador &facturaIniciada(TFacturador modo = TFacturador::TFFactArticulos)
    {
        return comprobante(modo, "C40", {});
    }
    std::string renglonesBorrador(const char *columnas)
    {
        // Multiplying by 1e0 in the column list turns a DECIMAL into a floating value, so 3.00
        // reads as 3. CONCAT_WS skips NULLs, which would shift the remaining fields unnoticed;
        // callers wrap nullable columns in COALESCE. The LIKE filter leaves out draft lines with
        // other descriptions, which is why the expected line numbers can start at 2.
        return columna(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM TMP_ComprobanteDetalle "
                                      "WHERE Id_TmpComp = %2 AND Descripcion LIKE 'Renglón%' "
                                      "ORDER BY NroRenglon")
                           .arg(QString::fromLatin1(columnas), idTmp()))
            .join(u' ')
            .toStdString();
    }
    std::string renglonesBase(qint32 id)
    {
        // Each entry reads delivered|pending|detail state|Ventas state. The state is stored in
        // both tables and a save has to change both, so "3|2|8|8" is a line of 5 with 3 delivered
        // and both copies of its state still at 8.
        return columna(
            QStringLiteral("SELECT CONCAT_WS('|', Entregado * 1e0, Pendiente * 1e0, C.Estado, "
                           "V.Estado) FROM CompDetallesCalc C "
                           "JOIN Ventas V ON V.Id_Venta = C.Id_CompDetalle WHERE C.Id_Comp "
                           "= %1 ORDER BY C.NroRenglon")
                .arg(id))
            .join(u' ')
            .toStdString();
    }
    qint64 estado(qint32 id)
    {
        return entero(
            QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(id));
    }
    // The quantity of the draft's n-th line copied from a base, as a user leaves it.
    void cantidad(int n, const char *q)
    {
        // n counts from 1 over the lines linked to a base line, across every base copied into the
        // draft. With an order of one line copied before a quotation, n = 1 is the order's line
        // and n = 2 the first of the quotation.
        const QString id
            = columna(QStringLiteral("SELECT Id_TmpCompDet FROM TMP_ComprobanteDetalle "
                                     "WHERE Id_TmpComp = %1 AND Id_CompDetalleCalcOri "
                                     "<> 0 ORDER BY NroRenglon")
                          .arg(idTmp()))
                  .value(n - 1);
        // Cantidad and CantTotal are changed together, as base() stores them equal too.
        exec(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Cantidad = %1, CantTotal = %1 WHERE "
                            "Id_TmpCompDet = %2")
                 .arg(QString::fromLatin1(q), id));
        // The UPDATE goes past the form's dataset, so the dataset is read again before guardar()
        // recalculates from the same edition.
        FrmFacturador->Edicion().MyQCompDetTMP()->refresh();
    }
    qint32 guardar()
    {
        // Lines are recalculated before the totals that add them up, and the draft is saved last.
        // The result is the id of the stored voucher; the tests take 0 as a save that failed.
        RecalcularItems(FrmFacturador->Edicion(), true);
        CalcularTotalesComprobante(FrmFacturador->Edicion());
        return guardarBorrador();
    }
};

TEST_F(CopiaComprobanteTest, ComoBaseCopiaLosRenglonesPendientesYElNumeroDeReferencia)
{
    struct Caso
    {
        quint8 tipo;
        const char *referencia; // header column that takes the base's legal number
        // Expected PuedeSuperarCantidad on the copied lines: 1 for a base of type 22, 0 for the
        // other three types.
        bool puedeSuperar;
    };
    for (const Caso &caso : { Caso { 22, "NroPresup", true }, Caso { 6, "NroPedido", false },
             Caso { 25, "NroRemito", false }, Caso { 126, "NroOTrabajo", false } }) {
        SCOPED_TRACE(int(caso.tipo));
        exec("DELETE FROM CompDetallesCalc");
        exec("DELETE FROM ComprobantesCalc");
        // Pending 3, nothing pending, a text line; a line whose goods the base moved.
        const TRComprobante b = base(caso.tipo,
            { { "3", "3", 1, false }, { "2", "0", 2, false }, { "0", "0", 0, false },
                { "4", "4", 2, true } });
        TFrmFacturador &frm = facturaIniciada();
        ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), b, QString()));
        EXPECT_EQ(renglonesBorrador("Descripcion, Cantidad * 1e0, CantidadOriginal * 1e0, "
                                    "PuedeSuperarCantidad, AfectaStock, Id_ComprobanteOri = "
                      + QString::number(b.IdComprobante).toLatin1()),
            QStringLiteral("Renglón 1|3|3|%1|1|1 Renglón 3|0|0|%1|0|1 Renglón 4|4|4|%1|0|1")
                .arg(caso.puedeSuperar ? 1 : 0)
                .toStdString());
        // The legal number is the point of sale, a dash and the voucher number padded to eight
        // digits: "0001" and "123" give 0001-00000123.
        EXPECT_EQ(textoCabecera(caso.referencia), QStringLiteral("0001-00000123"));
        // The other references are the base's own; its seller, surcharge and note come along.
        EXPECT_EQ(textoCabecera("NroPedido"),
            caso.tipo == 6 ? QStringLiteral("0001-00000123") : QStringLiteral("P-VIEJO"));
        EXPECT_EQ(textoCabecera("Id_Vendedor"), QStringLiteral("3"));
        EXPECT_EQ(textoCabecera("Nota"), QStringLiteral("nota de la base"));
        // The draft has its own state, 98, whatever state the base is in.
        EXPECT_EQ(textoCabecera("Estado"), QStringLiteral("98"));
        EXPECT_EQ(
            textoCabecera("Expreso"), caso.tipo == 25 ? QStringLiteral("Expreso Sur") : QString());
        // Besides the rows, the copy leaves its mark on the edition: a base is being processed,
        // the surcharge counts as applied, and IdCompOri holds the base's id.
        // CopiarComprobanteSimilar leaves the first of these unset.
        EXPECT_TRUE(frm.Edicion().ProcesandoComprobanteBase);
        EXPECT_TRUE(frm.Edicion().YaAplicoRecargo);
        EXPECT_EQ(frm.Edicion().IdCompOri, b.IdComprobante);
    }
}

// From a delivery note the draft lines take the vehicles and lots of their base lines, once.
TEST_F(CopiaComprobanteTest, DeUnRemitoLosVehiculosYLotesDeSusRenglones)
{
    const TRComprobante remito = base(25, { { "1", "1", 1, true }, { "2", "2", 2, true } });
    // Ordered by id, which is the order of insertion, so ventas[0] is the line of article 1 and
    // ventas[1] that of article 2.
    const QStringList ventas = columna("SELECT Id_Venta FROM Ventas WHERE Id_Comprobante = "
        + QString::number(remito.IdComprobante) + " ORDER BY Id_Venta");
    // The two vehicle links differ in state, 20 and 22. The checks below expect vehicle 7 in the
    // draft and not vehicle 8, so a link in state 22 is not copied.
    exec("INSERT INTO VehiculosComprobantes (Id_Vehiculo, Id_Comprobante, Id_CompDetalle, Estado) "
         "VALUES (7, "
        + QString::number(remito.IdComprobante) + ", " + ventas[0]
        + ", 20), "
          "(8, "
        + QString::number(remito.IdComprobante) + ", " + ventas[1] + ", 22)");
    exec("INSERT INTO CompDetalleCalcLotes (Id_Comp, Id_CompDetalle, Id_Articulo, Id_Lote, Lote) "
         "VALUES ("
        + QString::number(remito.IdComprobante) + ", " + ventas[1] + ", 2, 5, 'L-5')");
    TFrmFacturador &frm = facturaIniciada();
    ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), remito, QString()));
    // The second copy appends the same two lines again. It must attach vehicles and lots to the
    // lines it has just added and leave alone those of the first copy; otherwise the counts below
    // would go above two.
    ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), remito, QString()));
    // Four draft lines, two for each copy. The line of article 1 is marked as having its vehicle,
    // the line of article 2 as having its lot, and UsaLotesSeries is 1 just where a lot came
    // along.
    EXPECT_EQ(
        renglonesBorrador("COALESCE(TieneVehiculo, '-'), COALESCE(TieneLote, '-'), UsaLotesSeries"),
        std::string("Ok|-|0 -|Ok|1 Ok|-|0 -|Ok|1"));
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', Id_Articulo, Id_Vehiculo) FROM TMP_CompDetalleVehiculos "
                "WHERE Id_TmpComp = "
            + idTmp()),
        QStringList({ "1|7", "1|7" }));
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_Articulo, Id_Lote, Lote) FROM TMP_CompDetalleLotes "
                      "WHERE Id_TmpComp = "
                  + idTmp()),
        QStringList({ "2|5|L-5", "2|5|L-5" }));
}

TEST_F(CopiaComprobanteTest, LosRenglonesElegidosYLaCapacidadDelFormulario)
{
    const TRComprobante b
        = base(6, { { "1", "1", 1, false }, { "2", "2", 2, false }, { "3", "3", 1, false } });
    const QStringList ventas = columna("SELECT Id_Venta FROM Ventas WHERE Id_Comprobante = "
        + QString::number(b.IdComprobante) + " ORDER BY Id_Venta");
    TFrmFacturador &frm = facturaIniciada();
    // The ids are passed in reverse, third line before first, to show that the list selects lines
    // but does not order them: the draft keeps the base's order.
    ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), b, ventas[2] + "," + ventas[0]));
    EXPECT_EQ(renglonesBorrador("Descripcion, NroRenglon"), std::string("Renglón 1|2 Renglón 3|3"));

    // An id of another voucher is not taken: the list chooses among the base's lines.
    const TRComprobante otra = base(6, { { "9", "9", 1, false } }, "124");
    // The highest Ventas id belongs to the line of the voucher inserted just above, so it is a
    // well-formed id that is not among b's lines.
    const QString ajena = valor("SELECT MAX(Id_Venta) FROM Ventas").toString();
    // A list that matches no line is not an error: the copy returns true and adds nothing.
    ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), b, ajena));
    EXPECT_EQ(renglonesBorrador("Descripcion"), std::string("Renglón 1 Renglón 3"));
    (void)otra;
}

TEST_F(CopiaComprobanteTest, UnaListaDeIdsQueNoSonNumerosSeRechazaSinTocarElBorrador)
{
    const TRComprobante b = base(6, { { "5", "5", 1, false } });
    TFrmFacturador &frm = facturaIniciada();
    const QString antes = fotoBorrador();
    // Each text breaks the digits-and-commas rule in its own way: parentheses and operators, a
    // second statement, an empty place between commas, plain letters, and a valid first id
    // followed by a bad one. The last shows that the whole list is checked and not just its start.
    for (const char *ids : { "1) OR (1=1", "1;DELETE FROM Ventas", "1,,2", "abc", "1, 2x" }) {
        SCOPED_TRACE(ids);
        // A new MsjGuion in each pass keeps the messages apart, so exactly one is expected per
        // refused list.
        MsjGuion guion;
        EXPECT_FALSE(CopiarComprobanteATmp(frm.Edicion(), b, QString::fromLatin1(ids)));
        EXPECT_EQ(guion.textos(),
            QStringList({ "La lista de renglones a copiar no es válida: sólo admite números "
                          "separados por comas." }));
        // The refusal has to come before the first write: neither the draft rows nor the edition's
        // flag may change.
        EXPECT_EQ(fotoBorrador(), antes);
        EXPECT_FALSE(frm.Edicion().ProcesandoComprobanteBase);
    }
    EXPECT_TRUE(EsListaIds(QStringLiteral("12,15,3")));
    // An empty text is not a list of ids, yet CopiarComprobanteATmp accepts one and copies without
    // a selection. The copy therefore has to tell the empty case apart before it applies this
    // check.
    EXPECT_FALSE(EsListaIds(QString()));
}

// The order line of 5: an invoice takes 3 (line and order stay pending), a later one the last 2
// (both invoiced), each recording that it applies to the order.
TEST_F(CopiaComprobanteTest, FacturasDeUnPedidoEntreganYCambianLosEstados)
{
    TFrmFacturador &pedido
        = comprobante(TFacturador::TFNPedidoArticulos, "C40", { { "A1", "5" }, { "A2", "1" } });
    (void)pedido;
    // This order is saved through the screen instead of being inserted by base(), so the starting
    // quantities checked below, nothing delivered and everything pending, come from the real save.
    const qint32 idPedido = guardar();
    ASSERT_NE(idPedido, 0);
    EXPECT_EQ(renglonesBase(idPedido), std::string("0|5|8|8 0|1|8|8"));
    TRComprobante p;
    // The copy takes the voucher record and not an id, so the stored order is loaded once and p
    // serves both invoices.
    ASSERT_TRUE(CargarComprobante(idPedido, p));

    TFrmFacturador &f1 = facturaIniciada();
    ASSERT_TRUE(CopiarComprobanteATmp(f1.Edicion(), p, QString()));
    exec("UPDATE TMP_ComprobanteDetalle SET Descripcion = CONCAT('Renglón ', NroRenglon) WHERE "
         "Id_TmpComp = "
        + idTmp() + " AND Id_Articulo <> 0");
    cantidad(1, "3");
    const qint32 idF1 = guardar();
    ASSERT_NE(idF1, 0);
    // The first line goes from 0|5 to 3|2 and stays in state 8. The second was left at its full
    // quantity of 1, so it is complete and moves to 7. The header keeps 8 as long as one line has
    // something pending.
    EXPECT_EQ(renglonesBase(idPedido), std::string("3|2|8|8 1|0|7|7"));
    EXPECT_EQ(estado(idPedido), 8);

    TFrmFacturador &f2 = facturaIniciada();
    // The copy reads the pending quantities from the database and not from p: the line of A1 now
    // comes with 2 and the line of A2, already delivered, does not come at all.
    ASSERT_TRUE(CopiarComprobanteATmp(f2.Edicion(), p, QString()));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = " + idTmp()
                  + " AND Id_Articulo <> 0"),
        1);
    // Saved without touching the quantity, so the 2 offered by the copy are delivered: 3 + 2 = 5
    // and nothing is left pending.
    const qint32 idF2 = guardar();
    EXPECT_EQ(renglonesBase(idPedido), std::string("5|0|7|7 1|0|7|7"));
    EXPECT_EQ(estado(idPedido), 7);
    // One row for each invoice, naming the order it applies to and both voucher types, the order's
    // being 6. Ordering by Id_Comprobante puts the first invoice first.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_Comprobante, Id_ComprobanteAfectado, Tipo, "
                      "TipoAfectado) FROM ComprobantesAfectadosSaldos ORDER BY Id_Comprobante")
                  .join(u' ')
                  .toStdString(),
        QStringLiteral("%1|%3|%4|6 %2|%3|%4|6")
            .arg(idF1)
            .arg(idF2)
            .arg(idPedido)
            .arg(entero("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = "
                + QString::number(idF1)))
            .toStdString());
}

TEST_F(CopiaComprobanteTest, CadaParDeEstadosSegunLaBaseYElComprobante)
{
    struct Caso
    {
        quint8 tipoBase;
        // The type of the voucher being saved. The expected states are those of the pair, for
        // instance 36 and then 35 when a base of type 25 is taken by an 81.
        quint8 tipoGuardado;
        const char *parcial; // base line and header after taking 1 of 2
        const char *total; // after taking the other
        int estadoParcial;
        int estadoTotal;
    };
    for (const Caso &caso :
        { Caso { 6, 1, "1|1|8|8", "2|0|7|7", 8, 7 }, Caso { 22, 1, "1|1|8|8", "2|0|7|7", 8, 7 },
            Caso { 126, 1, "1|1|5|5", "2|0|42|42", 5, 42 },
            Caso { 25, 81, "1|1|36|36", "2|0|35|35", 36, 35 } }) {
        SCOPED_TRACE(
            QStringLiteral("%1 -> %2").arg(caso.tipoBase).arg(caso.tipoGuardado).toStdString());
        const TRComprobante b = base(caso.tipoBase, { { "2", "2", 1, false } });
        // Both passes use the same base. The first takes 1 of 2 and leaves 1|1; the second starts
        // a new draft, is offered the remaining 1 and ends at 2|0.
        for (const auto &[cantidadTomada, lineas, estadoEsperado] :
            { std::tuple { "1", caso.parcial, caso.estadoParcial },
                std::tuple { "1", caso.total, caso.estadoTotal } }) {
            TFrmFacturador &frm = facturaIniciada();
            ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), b, QString()));
            cantidad(1, cantidadTomada);
            // The saved voucher is inserted directly and without lines.
            // ActualizarEntregadosComprobanteBase gets the quantities from the draft, and this
            // record tells it which voucher they were delivered with.
            TRComprobante guardado = base(caso.tipoGuardado, {}, "900");
            {
                // The update is called on its own here and not from a save, so the test opens and
                // commits the transaction itself.
                platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
                ASSERT_TRUE(ActualizarEntregadosComprobanteBase(frm.Edicion(), guardado));
                ASSERT_TRUE(unidad.commit());
            }
            EXPECT_EQ(renglonesBase(b.IdComprobante), std::string(lineas));
            EXPECT_EQ(estado(b.IdComprobante), estadoEsperado);
        }
    }
}

TEST_F(CopiaComprobanteTest, UnBorradorDeVariasBasesDaASuEstadoYSuAfectacionACadaUna)
{
    const TRComprobante pedido = base(6, { { "4", "4", 1, false } }, "10");
    const TRComprobante presupuesto
        = base(22, { { "2", "2", 2, false }, { "1", "1", 1, false } }, "20");
    TFrmFacturador &frm = facturaIniciada();
    ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), pedido, QString()));
    ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), presupuesto, QString()));
    // Numbering carries on across copies: the order's line is 2 and the quotation's are 3 and 4.
    // Descriptions repeat because each base numbers its own lines.
    EXPECT_EQ(renglonesBorrador("Descripcion, NroRenglon"),
        std::string("Renglón 1|2 Renglón 1|3 Renglón 2|4"));
    cantidad(1, "1"); // one of the order's four
    const qint32 id = guardar();
    ASSERT_NE(id, 0);
    // The order and the quotation end in different states after one save: 1 of 4 leaves the order
    // at 8 with 3 pending, while the quotation, taken whole, moves to 7. The state has to be
    // worked out for each base and not once for the draft.
    EXPECT_EQ(renglonesBase(pedido.IdComprobante), std::string("1|3|8|8"));
    EXPECT_EQ(estado(pedido.IdComprobante), 8);
    EXPECT_EQ(renglonesBase(presupuesto.IdComprobante), std::string("2|0|7|7 1|0|7|7"));
    EXPECT_EQ(estado(presupuesto.IdComprobante), 7);
    // One save writes one row per base. The order was inserted first and has the lower id, so it
    // comes first.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_Comprobante, Id_ComprobanteAfectado) FROM "
                      "ComprobantesAfectadosSaldos ORDER BY Id_ComprobanteAfectado")
                  .join(u' ')
                  .toStdString(),
        QStringLiteral("%1|%2 %1|%3")
            .arg(id)
            .arg(pedido.IdComprobante)
            .arg(presupuesto.IdComprobante)
            .toStdString());
}

// A series without numerator rows is saved under table locks: the delivered quantities and the
// applied-voucher row are written under them too.
TEST_F(CopiaComprobanteTest, BajoBloqueoDeTablasTambienEntrega)
{
    const TRComprobante pedido = base(6, { { "4", "4", 1, false } }, "10");
    TFrmFacturador &frm = facturaIniciada();
    // The type is read from the draft header, so this must come after the screen has been started,
    // and before guardar(), which needs to find no numerator rows.
    exec("DELETE FROM NumeradoresComprobantes WHERE Tipo = " + textoCabecera("Tipo"));
    ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), pedido, QString()));
    cantidad(1, "4");
    const qint32 id = guardar();
    ASSERT_NE(id, 0);
    EXPECT_EQ(renglonesBase(pedido.IdComprobante), std::string("4|0|7|7"));
    EXPECT_EQ(estado(pedido.IdComprobante), 7);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE Id_Comprobante = "
                  + QString::number(id)),
        1);
}

// Another workstation delivers from the same order line while this one saves: its update holds
// the row until it commits, this save waits for it, and both quantities count.
TEST_F(CopiaComprobanteTest, DosPuestosQueEntreganDelMismoPedidoCuentanAmbos)
{
    const TRComprobante pedido = base(6, { { "5", "5", 1, false } });
    const QString calc = valor("SELECT Id_CompDetalleCalc FROM CompDetallesCalc WHERE Id_Comp = "
        + QString::number(pedido.IdComprobante))
                             .toString();
    TFrmFacturador &frm = facturaIniciada();
    // The draft is made while all 5 are still pending, so by the time it is saved its picture of
    // the order line is out of date.
    ASSERT_TRUE(CopiarComprobanteATmp(frm.Edicion(), pedido, QString()));
    cantidad(1, "2");

    // Stays at 0 until the other connection has run its UPDATE or failed to open. Setting it on
    // failure as well keeps the loop below from waiting for ever.
    std::atomic<int> fase { 0 };
    QString errorOtro;
    const QString origen = db().connectionName();
    std::thread otro([&] {
        {
            // A Qt connection may be used only in the thread that created it, so the clone is made
            // here, from the connection's name. The inner block destroys c and q before
            // removeDatabase, which requires that nothing still uses the connection.
            QSqlDatabase c = QSqlDatabase::cloneDatabase(origen, QStringLiteral("otro_puesto"));
            if (!c.open()) {
                errorOtro = c.lastError().text();
                fase = 1;
                return;
            }
            QSqlQuery q(c);
            // With autocommit off, the UPDATE keeps its row lock until the COMMIT below.
            q.exec(QStringLiteral("SET autocommit = 0"));
            if (!q.exec("UPDATE CompDetallesCalc SET Entregado = Entregado + 1, Pendiente = "
                        "Pendiente - 1 WHERE Id_CompDetalleCalc = "
                    + calc))
                errorOtro = q.lastError().text();
            fase = 1;
            // The lock is held long enough for guardar() to reach the same row and have to wait.
            // If the commit came first, the test would still pass but without exercising the wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            q.exec(QStringLiteral("COMMIT"));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otro_puesto"));
    });
    while (fase == 0)
        std::this_thread::yield();
    const qint32 id = guardar();
    otro.join();
    // errorOtro is written by the other thread without a lock, so it is read after join().
    ASSERT_TRUE(errorOtro.isEmpty()) << errorOtro.toStdString();
    ASSERT_NE(id, 0);
    // Delivered 0 + 1 + 2 = 3 and pending 5 - 1 - 2 = 2. A save that wrote values worked out from
    // its draft would give 2|3 and lose the other workstation's unit.
    EXPECT_EQ(renglonesBase(pedido.IdComprobante), std::string("3|2|8|8"));
}

TEST_F(CopiaComprobanteTest, SimilarYParaEditar)
{
    const TRComprobante factura = base(1, { { "2", "0", 1, true }, { "3", "1", 2, true } });
    // Stored lines get recognisable origin ids and a TipoArticulo of 2, so the checks can tell a
    // field that was copied from one that was cleared or set anew.
    exec("UPDATE CompDetallesCalc SET Id_ComprobanteOri = 77, Id_CompDetalleOri = 78, "
         "Id_CompDetalleCalcOri = 79, TipoArticulo = 2");
    const QString calcs
        = columna("SELECT Id_CompDetalleCalc FROM CompDetallesCalc ORDER BY NroRenglon").join(u',');

    // A similar voucher: every line with its stored quantities, no link a later save counts.
    TFrmFacturador &frm = facturaIniciada();
    ASSERT_TRUE(CopiarComprobanteSimilar(frm.Edicion(), factura.IdComprobante));
    // The line with nothing pending is copied too. Id_ComprobanteOri, Id_CompDetalleOri's calc
    // counterpart and Id_CompDetalleCalc come out as 0, while Id_CompDetalleOri keeps its 78.
    // AfectaStock stays 1 and is not reversed as it is when copying from a base.
    EXPECT_EQ(renglonesBorrador("Cantidad * 1e0, Pendiente * 1e0, Id_ComprobanteOri, "
                                "Id_CompDetalleOri, Id_CompDetalleCalcOri, "
                                "COALESCE(Id_CompDetalleCalc, 0), PuedeSuperarCantidad, "
                                "CantidadOriginal * 1e0, AfectaStock, TipoArticulo, Estado"),
        std::string("2|0|0|78|0|0|1|0|1|2|98 3|1|0|78|0|0|1|0|1|2|98"));
    EXPECT_EQ(textoCabecera("Expreso"), QStringLiteral("Expreso Sur"));
    EXPECT_EQ(textoCabecera("NroPedido"), QString());
    EXPECT_FALSE(frm.Edicion().ProcesandoComprobanteBase);
    // Pending quantities are reset only on types that deliver.
    InicializarPendientesTmp(frm.Edicion());
    EXPECT_EQ(renglonesBorrador("Pendiente * 1e0"), std::string("0 1"));

    TFrmFacturador &pedido = facturaIniciada(TFacturador::TFNPedidoArticulos);
    ASSERT_TRUE(CopiarComprobanteSimilar(pedido.Edicion(), factura.IdComprobante));
    InicializarPendientesTmp(pedido.Edicion());
    // On an order the reset makes each line fully pending: delivered 0, and pending equal to the
    // quantities 2 and 3 instead of the stored 0 and 1.
    EXPECT_EQ(renglonesBorrador("ENTREGADO * 1e0, Pendiente * 1e0"), std::string("0|2 0|3"));

    // For an edit the lines keep who they are.
    TFrmFacturador &edicion = facturaIniciada(TFacturador::TFNPedidoArticulos);
    ASSERT_TRUE(CopiarComprobanteParaEditar(edicion.Edicion(), factura.IdComprobante));
    // The three origin ids, 77, 78 and 79, survive here, unlike in a similar voucher. TipoArticulo
    // is the exception: the draft has 1 although 2 is stored.
    EXPECT_EQ(renglonesBorrador("Id_ComprobanteOri, Id_CompDetalleOri, Id_CompDetalleCalcOri, "
                                "TipoArticulo"),
        std::string("77|78|79|1 77|78|79|1"));
    // Each draft line also keeps the Id_CompDetalleCalc of the stored line it stands for, in the
    // same order.
    EXPECT_EQ(columna("SELECT Id_CompDetalleCalc FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = "
                  + idTmp() + " AND Descripcion LIKE 'Renglón%' ORDER BY NroRenglon")
                  .join(u','),
        calcs);
}

} // namespace
} // namespace pruebas
