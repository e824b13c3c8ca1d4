// The VAT-book entry's data: totals computed from the work rows, the amount actions and their
// refusals, the save checks, the edit save of child rows, one unit of work per save, and two
// workstations saving at once.

#include "comprobantes_prueba.h"

#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "tests/support/dtmodconnection.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/liva/datoscomprobanteliva.h"

#include <QRegularExpression>
#include <deque>
#include <string>
#include <thread>

using pruebas::imp;

namespace {

// Decimal columns as text without the zeros the server pads them with ("82.640000000" -> "82.64").
QString sinCeros(QString t)
{
    // Matches a fraction that ends in zeros and keeps it up to its last non-zero digit:
    // "17.354400000" becomes "17.3544". The lookahead accepts a separator as well as the end, so
    // every column of a packed "a|b;c" row is trimmed in one call.
    static const QRegularExpression decimales(QStringLiteral("(\\.\\d*?[1-9])0+(?=[|,;]|$)"));
    // Handles a fraction made of zeros alone, which the first pattern cannot match because it
    // needs a digit from 1 to 9. Here the point goes too: "100.000000000" becomes "100". A plain
    // "100" has no point and is left as it is.
    static const QRegularExpression enteros(QStringLiteral("\\.0+(?=[|,;]|$)"));
    return t.replace(decimales, QStringLiteral("\\1")).replace(enteros, QString());
}

// Scripted answers for the amount dialogs: each queue answers in order; an empty queue cancels.
struct Respuestas
{
    // Shared by the amount dialogs and the VAT dialog, so a test must queue the answers in the
    // exact order in which the code asks for them.
    std::deque<TImporte> importes;
    std::deque<quint8> tasas;
    std::deque<TROtrosTributos> tributos;
    QList<TImporte> propuestas; // what each number dialog proposed

    // The callbacks capture this object, not copies of the queues. It must therefore stay alive
    // and in place while the dialogs are in use; in return, a test can refill the queues after the
    // dialogs have been handed over.
    TDialogosLIva dialogos()
    {
        TDialogosLIva d;
        d.PedirImporte = [this](const QString &, TImporte &v) {
            // Recorded before the queue is checked, so a cancelled dialog still leaves its
            // proposal behind. The test on the rest left to tax depends on this.
            propuestas << v;
            if (importes.empty())
                return false;
            v = importes.front();
            importes.pop_front();
            return true;
        };
        d.SeleccionarTasaIVA = [this](const QString &, quint8 &t) {
            if (tasas.empty())
                return false;
            t = tasas.front();
            tasas.pop_front();
            return true;
        };
        // One callback serves both perceptions and non-taxed concepts, and both draw from the same
        // queue in call order.
        const auto tributo = [this](TROtrosTributos &ot) {
            if (tributos.empty())
                return false;
            // The base is set by the caller before the dialog opens. It is kept over the scripted
            // one, which tributo() never fills in, so that a test can check the base that was
            // proposed.
            const TImporte base = ot.BaseImp;
            ot = tributos.front();
            ot.BaseImp = base;
            tributos.pop_front();
            return true;
        };
        d.PedirPercepcion = tributo;
        d.PedirConceptoNoGravado = tributo;
        return d;
    }
};

TROtrosTributos tributo(quint8 id, quint8 prov, const char *importe, const char *concepto)
{
    TROtrosTributos o;
    o.IdTributo = id;
    o.IdProv = prov;
    // Only tax 2 is given a group here. Tax 1 goes in with 0, so the group 1 that the internal
    // taxes test reads back must have been filled in by the class under test.
    o.IdGrupoAFIP = id == 2 ? 2 : 0;
    o.Importe = imp(importe);
    o.Concepto = QString::fromLatin1(concepto);
    return o;
}

// Joins a seeded company database with the scripted dialogs and the object under test. Stored rows
// are read through the fixture's own helpers, work rows through the connection of the object,
// because the two kinds are checked separately.
class DatosLIvaTest : public pruebas::ComprobantesTest
{
protected:
    void sembrar() override
    {
        ComprobantesTest::sembrar();
        // Must follow the base seed. The tests refer to the rates by id: 5 is 21 %, 4 is 10.5 %, 6
        // is 27 %, and 1 is the one whose amount is not taxed.
        exec("CALL InicTasasIVA(5)");
    }
    void SetUp() override
    {
        ComprobantesTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the work tables would be created on a database that may not have opened.
        if (HasFatalFailure())
            return;
        d.Dialogos = r.dialogos();
        d.Cab = cabecera(13);
        d.CrearTablasTrabajo(TModoLIva::Alta, 0);
    }

    // Gives a fresh header without amounts or voucher id, so assigning it also clears what an
    // earlier case left. Type 13 is computed from its total and type 12 from its subtotal. It is
    // static and touches no fixture state, which lets the two threads of the last database test
    // use it.
    static TRComprobante cabecera(quint8 tipo)
    {
        TRComprobante c;
        c.IdEntidad = pruebas::kEntidad;
        c.IdSucursal = 1;
        c.TipoComprobante = tipo;
        c.NroPtoVta = QStringLiteral("0003");
        c.NroComprobante = QStringLiteral("00000123");
        c.Fecha = c.FechaLibroIVA = c.Vence = QDateAFecha(QDate(2026, 3, 14));
        c.Estado = 2;
        c.Divisa = 'P';
        c.CotizacionDivisa = 1;
        c.TipoDoc = 99;
        c.CodCondIva = 1;
        return c;
    }
    // For single values read through the fixture's connection, which sees what has been stored but
    // is not the one to ask about work rows.
    QString texto(const QString &sql) { return sinCeros(valor(sql).toString()); }
    // A value read on the connection that holds the work tables.
    QString trabajo(const QString &sql)
    {
        platform::Query q(d.Conexion());
        q.setSqlText(sql);
        q.open();
        return q.isEmpty() ? QString() : sinCeros(q.field(0).asString());
    }
    // Rows come in key order, joined by ';', with the server's decimals left untrimmed. CONCAT_WS
    // skips NULL columns, so a complete row has exactly four '|' and a count of separators also
    // tells how many rows there are.
    QString tasasGuardadas(qint32 id)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_CompTasasIVA, Id_TasaIVA, BaseImp, "
                                      "ImporteIVA, Estado) FROM ComprobantesTasasIVA WHERE "
                                      "Id_Comprobante = %1 ORDER BY Id_CompTasasIVA")
                           .arg(id))
            .join(u';');
    }

    // Declared before the object under test, so it is destroyed after it and the callbacks held
    // there never outlive their queues.
    Respuestas r;
    TDatosComprobanteLIva d;
};

TEST_F(DatosLIvaTest, BVoucherNetCutFromItsTotalWithOneRate5Row)
{
    struct Caso
    {
        const char *total, *subTotal, *ivaFila, *iva, *totalFinal;
    };
    // In the second case 100 / 1.21 = 82.6446, cut to 82.64. The row keeps its VAT unrounded,
    // 82.64 x 0.21 = 17.3544, while the header takes 17.35. The total is then rebuilt as 82.64 +
    // 17.35 = 99.99, one cent under the amount typed.
    for (const Caso &c : { Caso { "121", "100", "21", "21", "121" },
             Caso { "100", "82.64", "17.3544", "17.35", "99.99" } }) {
        SCOPED_TRACE(c.total);
        // The previous case left a rate row and a subtotal. Both are cleared so that the net is
        // cut again from the new total.
        d.CrearTablasTrabajo(TModoLIva::Alta, 0);
        d.Cab.SubTotal = 0;
        d.Cab.Total = imp(c.total);
        ASSERT_TRUE(d.ValidarYCalcular());
        EXPECT_EQ(d.Cab.SubTotal, imp(c.subTotal));
        EXPECT_EQ(d.Cab.IVA, imp(c.iva));
        EXPECT_EQ(d.Cab.NetoGravado, imp(c.subTotal));
        EXPECT_EQ(d.Cab.Total, imp(c.totalFinal));
        EXPECT_EQ(trabajo(QStringLiteral(
                      "SELECT CONCAT_WS('|', Id_TasaIVA, PorcIVA, BaseImp , ImporteIVA ) "
                      "FROM CompTasasIVATMP")),
            QStringLiteral("5|21|%1|%2")
                .arg(QString::fromLatin1(c.subTotal), QString::fromLatin1(c.ivaFila)));
        // A second computation keeps the one row and the total.
        ASSERT_TRUE(d.ValidarYCalcular());
        // The header now holds 99.99 instead of 100. Since 99.99 / 1.21 = 82.636 also rounds to
        // 82.64, the total does not lose another cent on each computation.
        EXPECT_EQ(d.ContarTasasIVATrabajo(), 1);
        EXPECT_EQ(d.Cab.Total, imp(c.totalFinal));
    }
}

TEST_F(DatosLIvaTest, MissingAmountStopsTheComputation)
{
    MsjGuion guion;
    d.Cab.Total = 0;
    EXPECT_FALSE(d.ValidarYCalcular()); // a B type needs its total
    EXPECT_EQ(d.CampoFoco, TCampoLIva::Total);
    d.Cab = cabecera(12);
    // The total is filled in on purpose: a type 12 voucher is refused all the same, because it is
    // the subtotal that it starts from.
    d.Cab.Total = imp("50");
    EXPECT_FALSE(d.ValidarYCalcular()); // an A type needs its subtotal
    EXPECT_EQ(d.CampoFoco, TCampoLIva::SubTotal);
    EXPECT_EQ(guion.textos(),
        (QStringList { QStringLiteral("Debe completar el Total."),
            QStringLiteral("Debe completar el SubTotal.") }));
    // Neither refusal may leave a half-made rate row in the work tables.
    EXPECT_EQ(d.ContarTasasIVATrabajo(), 0);
    d.Asistente = false; // by hand: nothing checked, nothing computed
    EXPECT_TRUE(d.ValidarYCalcular());
    EXPECT_EQ(d.Cab.Total, imp("50"));
}

TEST_F(DatosLIvaTest, AnotherRateOnlyWhileAWholeUnitIsLeftToTax)
{
    const QString todo
        = QStringLiteral("La alicuotas existentes, ya gravan al comprobante en su totalidad.");
    struct Caso
    {
        const char *gravado;
        bool pregunta;
        const char *propuesta;
    };
    // The rest is the subtotal of 100 less the base already taxed. A rest of 0.4 is refused and
    // one of 0.6 is offered, so the limit behaves like rounding to the nearest unit and not like a
    // full 1.00 still being free.
    for (const Caso &c : { Caso { "100", false, "" }, Caso { "99.6", false, "" },
             Caso { "99.4", true, "0.6" }, Caso { "60", true, "40" } }) {
        SCOPED_TRACE(c.gravado);
        d.CrearTablasTrabajo(TModoLIva::Alta, 0);
        d.Cab = cabecera(12);
        d.Cab.SubTotal = imp("100");
        ASSERT_TRUE(d.AgregarTasaIVA(5, false, imp(c.gravado), 0));
        r.propuestas.clear();
        MsjGuion guion;
        // The result is false in all four cases, since the amount queue is empty. What tells them
        // apart is whether the message was shown or the number dialog was opened.
        EXPECT_FALSE(d.NuevaTasaIVA()); // the number dialog is cancelled
        if (c.pregunta) {
            EXPECT_TRUE(guion.pedidos().empty());
            EXPECT_EQ(r.propuestas, (QList<TImporte> { imp(c.propuesta) }));
        } else {
            EXPECT_EQ(guion.textos(), QStringList { todo });
            EXPECT_TRUE(r.propuestas.isEmpty());
        }
    }
}

TEST_F(DatosLIvaTest, NewRateRefusesABaseOverTheRestAndARepeatedRate)
{
    d.Cab = cabecera(12);
    d.Cab.SubTotal = imp("100");
    ASSERT_TRUE(d.AgregarTasaIVA(5, false, imp("60"), 0));
    MsjGuion guion;
    // 50 is over the 40 left; then 40 at 21 % (taken), then 40 at 10.5 % with its VAT accepted.
    r.importes = { imp("50"), imp("40"), imp("40"), imp("4.2") };
    r.tasas = { 5, 4 };
    // A refused base or rate does not end the call: it goes back to the amount dialog. This single
    // call uses up four amounts and two rates before it accepts a row.
    ASSERT_TRUE(d.NuevaTasaIVA());
    EXPECT_EQ(guion.textos(),
        (QStringList {
            QStringLiteral(
                "El importe gravado indicado, no puede ser superior al Subtotal de comprobante."),
            QStringLiteral("Alicuota ya asignada") }));
    EXPECT_EQ(r.propuestas,
        (QList<TImporte> {
            imp("40"), imp("40"), imp("40"), imp("4.2") })); // the VAT proposed: 40 x 10.5 %
    EXPECT_EQ(d.Cab.NetoGravado, imp("100"));
    // 60 x 21 % = 12.6 from the first row plus the accepted 4.2 gives 16.8, and the total is 100 +
    // 16.8.
    EXPECT_EQ(d.Cab.IVA, imp("16.8"));
    EXPECT_EQ(d.Cab.Total, imp("116.8"));
}

TEST_F(DatosLIvaTest, Rate1GoesToTheNotTaxedAmount)
{
    d.Cab = cabecera(12);
    d.Cab.SubTotal = imp("100");
    // One amount is enough because this rate has no VAT to confirm. A further number dialog would
    // find the queue empty and be cancelled.
    r.importes = { imp("50") };
    r.tasas = { 1 };
    ASSERT_TRUE(d.NuevaTasaIVA());
    EXPECT_EQ(
        trabajo(QStringLiteral(
            "SELECT CONCAT_WS('|', BaseImp , ImpNoGrabado , ImporteIVA ) FROM CompTasasIVATMP")),
        QStringLiteral("0|50|0"));
    EXPECT_EQ(d.Cab.NetoGravado, imp("0"));
    // The row holds only 50, yet the header shows 100: the part of the subtotal that no row taxes
    // counts as not taxed as well, here 100 - 0.
    EXPECT_EQ(d.Cab.NetoNoGravado, imp("100"));
    EXPECT_EQ(d.Cab.Total, imp("100"));
}

TEST_F(DatosLIvaTest, PerceptionsByTaxAndProvinceAndTheirSums)
{
    d.Cab = cabecera(12);
    d.Cab.SubTotal = imp("1000");
    ASSERT_TRUE(d.AgregarTasaIVA(5, false, imp("1000"), 0));
    MsjGuion guion;
    // Deleting asks for confirmation, so the script answers Yes to every question.
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    // The first two differ only in province and are both accepted; the third repeats tax 2 with
    // province 2. Its amount of 5 must not reach any sum.
    r.tributos = { tributo(2, 2, "30", "IIBB Cordoba"), tributo(2, 3, "20", "IIBB Corrientes"),
        tributo(2, 2, "5", "otra"), tributo(3, 0, "15", "Perc. IVA") };
    EXPECT_TRUE(d.NuevaPercepcion());
    EXPECT_TRUE(d.NuevaPercepcion());
    // Unlike a repeated rate, a repeated perception ends the call. The scripted answer has been
    // used up, and the next call goes on with the one for tax 3.
    EXPECT_FALSE(d.NuevaPercepcion()); // the same tax and province
    EXPECT_TRUE(d.NuevaPercepcion());
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Percepcióm ya asignada.") });
    EXPECT_EQ(
        trabajo(QStringLiteral("SELECT GROUP_CONCAT(BaseImp  ORDER BY Id_Trabajo) FROM CompOTTMP")),
        QStringLiteral("1000,1000,1000"));
    EXPECT_EQ(d.Cab.ImpRetPercIngBrutos, imp("50"));
    EXPECT_EQ(d.Cab.ImpRetPercIVA, imp("15"));
    // 1000 net + 210 VAT + 50 of tax 2 (30 + 20) + 15 of tax 3.
    EXPECT_EQ(d.Cab.Total, imp("1275"));

    // Deleting one updates its sum and the total at once.
    const QList<TFilaLIva> filas = d.Filas(TTablaLIva::Percepciones);
    ASSERT_EQ(filas.size(), 3);
    // Takes out the 30 of the first row, leaving 20 in its sum and 1275 - 30 = 1245 in the total,
    // with no call to ValidarYCalcular.
    d.EliminarPercepcion(filas[0].IdFila);
    EXPECT_EQ(
        guion.textos().last(), QStringLiteral("Seguro de eliminar la Percepción IIBB Cordoba"));
    EXPECT_EQ(d.Cab.ImpRetPercIngBrutos, imp("20"));
    EXPECT_EQ(d.Cab.Total, imp("1245"));
}

TEST_F(DatosLIvaTest, InternalTaxesAreTheLiveConceptsOfType1)
{
    d.Cab = cabecera(12);
    d.Cab.SubTotal = imp("1000");
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    // Only the two rows of tax 1 go into the internal taxes sum, 12.5 + 7.5 = 20. The 3 of tax 7
    // counts in the total alone: 1000 + 20 + 3 = 1023, with no VAT because no rate row was added.
    r.tributos = { tributo(1, 0, "12.5", "Impuestos Internos"), tributo(7, 0, "3", "Otros"),
        tributo(1, 0, "7.5", "Impuestos Internos 2") };
    ASSERT_TRUE(d.NuevoConceptoNoGravado());
    ASSERT_TRUE(d.NuevoConceptoNoGravado());
    ASSERT_TRUE(d.NuevoConceptoNoGravado());
    EXPECT_EQ(d.Cab.ImpRetPercImpInternos, imp("20"));
    EXPECT_EQ(d.Cab.Total, imp("1023"));
    // Each concept carries its tax's group (internal taxes: national).
    EXPECT_EQ(trabajo(QStringLiteral(
                  "SELECT GROUP_CONCAT(CONCAT(Id_Tributo, ':', COALESCE(Id_GrupoAFIP, 0), ':', "
                  "EsCptoNoGravado) ORDER BY Id_Trabajo) FROM CompOTTMP")),
        QStringLiteral("1:1:1,7:0:1,1:1:1"));
    // Filas is called once, before the first deletion, and the rows to delete are picked by tax
    // from that list. The concept of tax 7 must survive, which leaves 1000 + 3.
    for (const TFilaLIva &f : d.Filas(TTablaLIva::Conceptos))
        if (f.IdTributo == 1)
            d.EliminarConceptoNoGravado(f.IdFila);
    EXPECT_EQ(d.Cab.ImpRetPercImpInternos, imp("0"));
    EXPECT_EQ(d.Cab.Total, imp("1003"));
}

TEST_F(DatosLIvaTest, SaveChecksByTypeStoreNothingWhenRefused)
{
    struct Caso
    {
        quint8 tipo;
        const char *cuit, *nombre, *direccion, *total, *numero;
        const char *mensaje;
        TCampoLIva campo;
    };
    // Each refused case has a single thing wrong, so the message shows which check stopped it.
    // They also fix what counts as empty: a CUIT of only hyphens and a name or number of only
    // blanks do, while a CUIT written with its hyphens is accepted.
    const Caso casos[] = {
        { 12, "30-71234567-8", "Uno SA", "", "121", "1", "Debe completar Dirección.",
            TCampoLIva::Direccion },
        { 28, "--", "Uno SA", "Calle 1", "121", "1", "Debe completar Nro. de CUIT",
            TCampoLIva::CUIT },
        { 12, "30712345678", " ", "Calle 1", "121", "1", "Debe completar Nombre / Razón Social.",
            TCampoLIva::Nombre },
        { 13, "", "", "", "0", "1", "Debe completar Total del Comprobante.", TCampoLIva::Total },
        { 13, "", "", "", "121", " ", "Debe completar Número de Comprobante.", TCampoLIva::Numero },
        { 13, "", "", "", "121", "1", nullptr, TCampoLIva::Ninguno }, // B: no company data needed
    };
    for (const Caso &c : casos) {
        // The accepted case has a null message, which must not be streamed as text.
        SCOPED_TRACE(c.mensaje ? c.mensaje : "B");
        d.Cab = cabecera(c.tipo);
        d.Cab.NroCUIT = QString::fromLatin1(c.cuit);
        d.Cab.NombreEmpresa = QString::fromLatin1(c.nombre);
        d.Cab.DireccionEmpresa = QString::fromLatin1(c.direccion);
        d.Cab.Total = imp(c.total);
        d.Cab.NroComprobante = QString::fromLatin1(c.numero);
        MsjGuion guion;
        const bool grabado = d.Grabar(true);
        EXPECT_EQ(grabado, c.mensaje == nullptr);
        EXPECT_EQ(guion.textos(),
            c.mensaje ? QStringList { QString::fromUtf8(c.mensaje) } : QStringList {});
        EXPECT_EQ(d.CampoFoco, c.campo);
        // The accepted case has to stay last: its voucher remains in the table, and any refused
        // case after it would find 1 where it expects 0.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Facturas").toInt(), grabado ? 1 : 0);
    }
}

TEST_F(DatosLIvaTest, RefusedVatBookDateStoresNothing)
{
    exec("INSERT INTO ComprobantesPeriodoActivoDatos (Id_Entidad, MesesAtras, MesesAdelante, "
         "Activo) "
         "VALUES (5, 1, 1, TRUE)");
    // Fixes the answer so that the outcome of the date check does not depend on who is running the
    // test.
    FijarEsSupervisor([] { return false; });
    d.Cab.Total = imp("121");
    d.Cab.FechaLibroIVA = QDateAFecha(QDate(2001, 1, 1));
    // Leaves a computed rate row in the work tables. Without it, finding no stored rates after the
    // refusal would prove nothing.
    ASSERT_TRUE(d.ValidarYCalcular());
    MsjGuion guion;
    EXPECT_FALSE(d.Grabar(true));
    EXPECT_EQ(d.CampoFoco, TCampoLIva::FechaLibroIVA);
    EXPECT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(
        valor(
            "SELECT (SELECT COUNT(*) FROM Facturas) + (SELECT COUNT(*) FROM ComprobantesTasasIVA)")
            .toInt(),
        0);
}

TEST_F(DatosLIvaTest, NewVoucherStoredWithItsChildrenUnderItsOwnId)
{
    // Makes the next id 41, so a child stored under a default or a neighbouring id would show up
    // in the checks below.
    exec("INSERT INTO Facturas (Id_Comprobante, TipoComprobante) VALUES (40, 1)"); // someone else's
    d.Cab.Total = imp("121");
    ASSERT_TRUE(d.ValidarYCalcular());
    TRCompDetalle renglon;
    // Prepares the line from the header, and must come before the fields set by the test.
    InicializarRenglon(d.Cab, renglon);
    renglon.CodigoArticulo = QStringLiteral("A1");
    renglon.Cantidad = 2;
    renglon.Precio = imp("50");
    renglon.Estado = 20;
    ASSERT_TRUE(d.InsertarRenglonTrabajo(renglon));
    MsjGuion guion;
    ASSERT_TRUE(d.Grabar(true)) << guion.textos().join(u'|').toStdString();
    const qint32 id = d.Cab.IdComprobante;
    EXPECT_EQ(id, 41);
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', Id_Entidad, Id_Sucursal, SubTotal , IVA , Total ) "
                  "FROM Facturas WHERE Id_Comprobante = %1")
                        .arg(id)),
        QStringLiteral("5|1|100|21|121"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesINX WHERE Id_Comp = %1").arg(id))
            .toInt(),
        1);
    EXPECT_EQ(
        texto(QStringLiteral("SELECT CONCAT_WS('|', CodigoArticulo, Cantidad , Estado) FROM Ventas "
                             "WHERE Id_Comprobante = %1")
                  .arg(id)),
        QStringLiteral("A1|2|20"));
    // Four separators mean exactly one rate row under the new id.
    EXPECT_EQ(tasasGuardadas(id).count(u'|'), 4);
}

TEST_F(DatosLIvaTest, EditSaveKeepsDeletedUntouchedAndAddsNewKeys)
{
    MsjGuion guion;
    d.Cab = cabecera(12);
    d.Cab.NroCUIT = QStringLiteral("30712345678");
    d.Cab.NombreEmpresa = QStringLiteral("Proveedor SA");
    d.Cab.DireccionEmpresa = QStringLiteral("Calle 1");
    // Of the 300, 100 goes at 21 %, 100 at 10.5 % and 100 stays untaxed, so the first save has
    // 31.5 of VAT.
    d.Cab.SubTotal = imp("300");
    ASSERT_TRUE(d.AgregarTasaIVA(5, false, imp("100"), 0));
    ASSERT_TRUE(d.AgregarTasaIVA(4, false, imp("100"), 0));
    TRCompDetalle renglon;
    InicializarRenglon(d.Cab, renglon);
    renglon.CodigoArticulo = QStringLiteral("A1");
    renglon.DescripcionArticulo = QStringLiteral("Tornillo");
    renglon.Cantidad = 2;
    renglon.Precio = imp("50");
    renglon.NetoGravado = imp("100");
    renglon.ImporteIVA = imp("21");
    renglon.Estado = 20;
    ASSERT_TRUE(d.InsertarRenglonTrabajo(renglon));
    ASSERT_TRUE(d.ValidarYCalcular());
    ASSERT_TRUE(d.Grabar(true));
    const qint32 id = d.Cab.IdComprobante;
    const QStringList antes = tasasGuardadas(id).split(u';');
    ASSERT_EQ(antes.size(), 2);

    // Edit: delete the 21 % row, add 27 %, change the line's quantity and price.
    d.CrearTablasTrabajo(TModoLIva::Edicion, id);
    QList<TFilaLIva> tasas = d.Filas(TTablaLIva::Tasas);
    ASSERT_EQ(tasas.size(), 2);
    // A work row has two ids: IdFila names it in the work table and is the one the methods take,
    // while IdGuardado is the key of the stored row it came from.
    EXPECT_EQ(tasas[0].IdGuardado, antes[0].section(u'|', 0, 0).toLongLong());
    d.EliminarTasaIVATrabajo(tasas[0].IdFila);
    ASSERT_TRUE(d.AgregarTasaIVA(6, false, imp("100"), 0));
    const QList<TFilaLIva> lineas = d.Filas(TTablaLIva::Renglones);
    ASSERT_EQ(lineas.size(), 1);
    TRCompDetalle cambio;
    ASSERT_TRUE(d.CargarRenglonTrabajo(lineas[0].IdFila, cambio));
    const qint32 idVenta = cambio.IdVenta;
    ASSERT_NE(idVenta, 0);
    cambio.Cantidad = 3;
    cambio.Precio = imp("40");
    // The net and the VAT are changed along with quantity and price just to show that the save
    // does not write them to the stored line.
    cambio.NetoGravado = imp("120");
    cambio.ImporteIVA = imp("25.2");
    ASSERT_TRUE(d.ActualizarRenglonTrabajo(lineas[0].IdFila, cambio));
    ASSERT_TRUE(d.ValidarYCalcular());
    ASSERT_TRUE(d.Grabar(false)) << guion.textos().join(u'|').toStdString();

    const QStringList despues = tasasGuardadas(id).split(u';');
    ASSERT_EQ(despues.size(), 3);
    // The deleted row stays in the table with its key and amounts. Only the state, the last two
    // characters, goes from 20 to 22.
    EXPECT_EQ(despues[0], antes[0].left(antes[0].size() - 2) + QStringLiteral("22"));
    EXPECT_EQ(despues[1], antes[1]);
    EXPECT_GT(
        despues[2].section(u'|', 0, 0).toLongLong(), antes[1].section(u'|', 0, 0).toLongLong());
    EXPECT_EQ(despues[2].section(u'|', 1), QStringLiteral("6|100.000000000|27.000000000|20"));
    // The stored line takes quantity and price only; its amounts stay as stored.
    EXPECT_EQ(
        texto(QStringLiteral("SELECT CONCAT_WS('|', Id_Venta, Cantidad , Precio , NetoGravado , "
                             "ImporteIVA ) FROM Ventas WHERE Id_Comprobante = %1")
                  .arg(id)),
        QStringLiteral("%1|3|40|100|21").arg(idVenta));
    // The header follows the rate rows and not the lines: 10.5 + 27 = 37.5 of VAT over 300. The
    // line's new VAT of 25.2 plays no part.
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT CONCAT_WS('|', IVA , Total ) FROM Facturas WHERE Id_Comprobante = %1")
                        .arg(id)),
        QStringLiteral("37.5|337.5"));
    EXPECT_EQ(
        texto(QStringLiteral("SELECT Total  FROM ComprobantesINX WHERE Id_Comp = %1").arg(id)),
        QStringLiteral("337.5"));

    // A line added during an edit cannot be rewritten before it is stored.
    d.CrearTablasTrabajo(TModoLIva::Edicion, id);
    ASSERT_TRUE(d.InsertarRenglonTrabajo(renglon));
    guion.limpiar();
    // The dialog accepts at once, so the refusal below can only come from the line having no
    // stored id yet.
    d.Dialogos.EditarRenglon = [](TRCompDetalle &) { return true; };
    EXPECT_FALSE(d.EditarRenglon(d.Filas(TTablaLIva::Renglones).last().IdFila));
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Parametro debe tener cargo el campo Id") });
}

TEST_F(DatosLIvaTest, FailedCopyRollsBackTheWholeSaveAndKeepsTheWorkRows)
{
    // Makes every insert of a line fail inside the server. The counts below cover the header, the
    // index row and the rates, so whatever was written before the failure must have been undone.
    exec("CREATE TRIGGER TrgNoLineas BEFORE INSERT ON Ventas FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin renglones'");
    d.Cab.Total = imp("121");
    ASSERT_TRUE(d.ValidarYCalcular());
    TRCompDetalle renglon;
    InicializarRenglon(d.Cab, renglon);
    renglon.CodigoArticulo = QStringLiteral("A1");
    renglon.Estado = 20;
    ASSERT_TRUE(d.InsertarRenglonTrabajo(renglon));
    MsjGuion guion;
    EXPECT_FALSE(d.Grabar(true));
    EXPECT_EQ(guion.pedidos().size(), 1u);
    // The id must be back at 0 as well, or the retry would carry the id of a voucher that does not
    // exist.
    EXPECT_EQ(d.Cab.IdComprobante, 0);
    EXPECT_EQ(
        valor("SELECT (SELECT COUNT(*) FROM Facturas) + (SELECT COUNT(*) FROM ComprobantesINX) + "
              "(SELECT COUNT(*) FROM ComprobantesTasasIVA)")
            .toInt(),
        0);
    // The work rows are as they were: the save can be tried again.
    EXPECT_EQ(d.ContarTasasIVATrabajo(), 1);
    EXPECT_EQ(d.Filas(TTablaLIva::Renglones).size(), 1);
    exec("DROP TRIGGER TrgNoLineas");
    // Saved again without recomputing or adding anything: the work rows left by the failed attempt
    // are enough.
    ASSERT_TRUE(d.Grabar(true));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = %1")
                        .arg(d.Cab.IdComprobante))
                  .toInt(),
        1);
}

TEST_F(DatosLIvaTest, TwoWorkstationsSavingAtOnceKeepOnlyTheirOwnChildren)
{
    constexpr int kVueltas = 15;
    std::string errores[2];
    // Runs in its own thread and reports through its own slot of errores, so the two threads never
    // write to the same string. The assertions wait until both have finished.
    const auto puesto = [&](int p) {
        // Each workstation has a connection of its own, and with it its own set of work tables.
        platform::Connection conexion(nullptr, QStringLiteral("liva%1").arg(p));
        if (!testsupport::openOnTestServer(&conexion, databaseName())) {
            errores[p] = conexion.lastErrorText().toStdString();
            return;
        }
        try {
            TDatosComprobanteLIva datos(&conexion);
            for (int i = 0; i < kVueltas; ++i) {
                datos.CrearTablasTrabajo(TModoLIva::Alta, 0);
                datos.Cab = cabecera(12);
                datos.Cab.IdEntidad = pruebas::kEntidad;
                // The first digit is the workstation and the next three the round: round 7 gives
                // "1007" on one and "2007" on the other. No number repeats, so a mark identifies a
                // single voucher.
                datos.Cab.NroComprobante
                    = QStringLiteral("%1%2").arg(p + 1).arg(i, 3, 10, QChar(u'0'));
                // Each child carries the voucher's number in its base or quantity.
                const TImporte marca = TImporte::DesdeTexto(datos.Cab.NroComprobante);
                datos.AgregarTasaIVA(5, false, marca, 0);
                datos.AgregarTasaIVA(4, false, marca, 0);
                TROtrosTributos ot;
                ot.IdTributo = 2;
                ot.BaseImp = marca;
                datos.InsertarOtroTributoTrabajo(ot);
                TRCompDetalle r;
                r.CodigoArticulo = QStringLiteral("X");
                r.Cantidad = marca;
                r.Estado = 20;
                datos.InsertarRenglonTrabajo(r);
                // Set by hand because ValidarYCalcular is not called here; the test is about which
                // voucher the children end up under, not about amounts.
                datos.Cab.Total = 1;
                if (!datos.GrabarEnUnidad(true)) {
                    errores[p] = "no guardado";
                    break;
                }
            }
        } catch (const platform::DatabaseError &e) {
            // An exception that leaves a thread's function ends the whole program, so a database
            // error is turned into text for the main thread.
            errores[p]
                = (e.message() + QStringLiteral(" / ") + e.statement().left(300)).toStdString();
        }
        // By now the object that uses this connection is gone, as it lives inside the try block.
        conexion.close();
    };
    std::thread a(puesto, 0), b(puesto, 1);
    // Both joins must come before errores is read; until then the threads may still be writing to
    // it.
    a.join();
    b.join();
    EXPECT_EQ(errores[0], "");
    EXPECT_EQ(errores[1], "");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Facturas").toInt(), 2 * kVueltas);
    // Every child row hangs from the voucher whose number it carries, and every voucher has its 4.
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM ComprobantesTasasIVA T JOIN Facturas F USING (Id_Comprobante) "
              "WHERE T.BaseImp = F.NroComprobante ")
            .toInt(),
        4 * kVueltas);
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos T JOIN Facturas F USING "
              "(Id_Comprobante) WHERE T.BaseImp = F.NroComprobante ")
            .toInt(),
        2 * kVueltas);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Ventas T JOIN Facturas F USING (Id_Comprobante) "
                    "WHERE T.Cantidad = F.NroComprobante ")
                  .toInt(),
        2 * kVueltas);
    // The joins above count only matching rows. This plain count, 60 rates + 30 lines = 90, shows
    // that there are no stray ones besides.
    EXPECT_EQ(
        valor("SELECT (SELECT COUNT(*) FROM ComprobantesTasasIVA) + (SELECT COUNT(*) FROM Ventas)")
            .toInt(),
        6 * kVueltas);
}

// Needs no database, hence no fixture.
TEST(DatosLIvaTipos, LetraBDeVentasYCompras)
{
    // Purchases count the same as sales. A receipt does not, even though its letter is B, so the
    // function is no general test of the letter.
    const std::pair<quint8, bool> casos[] = { { TipoCmp::FacturaB, true },
        { TipoCmp::NotaDebitoB, true }, { TipoCmp::NotaCreditoB, true }, { TipoCmp::CompraB, true },
        { TipoCmp::NotaDebitoCompraB, true }, { TipoCmp::NotaCreditoCompraB, true },
        { TipoCmp::FacturaA, false }, { TipoCmp::FacturaC, false }, { TipoCmp::ReciboB, false },
        { 0, false } };
    for (const auto &[tipo, esperado] : casos)
        EXPECT_EQ(EsTipoVentaB(tipo), esperado) << int(tipo);
}

} // namespace
