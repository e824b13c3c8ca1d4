// The cash book store on a company database: rows built from a voucher, signs and rubros by type
// set and letter, the texts of certificates and transfers, refusals inside and outside a unit of
// work, annulment by voucher, 64-bit ids and the expense sum of a rubro.

#include "foundation/kzstring.h"
#include "foundation/registrocolumnas.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/transaccion.h"
#include "platform/db/databaseerror.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "treasury/caja.h"
#include "treasury/cheques.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

class CajaTest : public FacturacionTest
{
protected:
    static TRComprobante comprobante(qint32 id, quint8 tipo = 13)
    {
        TRComprobante c;
        c.IdComprobante = id;
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 2;
        c.TipoComprobante = tipo;
        c.NroPtoVta = QStringLiteral("0002");
        c.NroComprobante = QStringLiteral("00001234567890");
        c.Fecha = CodificarFecha(2026, 12, 14);
        c.Hora = CodificarHora(9, 30, 15);
        c.IdEmpresa = 40;
        c.CodigoEmpresa = QStringLiteral("C40");
        c.NombreEmpresa = QStringLiteral("Cuarenta SA");
        c.Concepto = QStringLiteral("Concepto del comprobante");
        c.Divisa = 'D';
        c.CotizacionDivisa = imp("1000");
        c.Total = imp("12.5");
        return c;
    }
    static TRCheque cheque()
    {
        TRCheque ch;
        ch.IdCheque = 71;
        ch.IdBancoPropio = 300;
        ch.CodigoBanco = QStringLiteral("BCO1");
        ch.NroInterno = QStringLiteral("55");
        ch.NroCheque = QStringLiteral("12345678");
        ch.Importe = imp("800.25");
        ch.Divisa = 'P';
        ch.Cotizacion = imp("1");
        return ch;
    }
    // The rows of the table for the voucher, as "a|b|..." of the columns given.
    QStringList filas(const char *tabla, const char *columnas, qint64 id = 9)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2 WHERE Id_Comprobante = %3 "
                                      "ORDER BY 1")
                           .arg(QString::fromLatin1(columnas), QString::fromLatin1(tabla))
                           .arg(id));
    }
};

TEST_F(CajaTest, LosRegistrosSeArmanDelComprobanteYSoloConId)
{
    TRCajaDet det;
    det.Concepto = QStringLiteral("viejo");
    EXPECT_FALSE(ArmarRegistroCajaDet(comprobante(0), QStringLiteral("F"), det));
    ASSERT_TRUE(ArmarRegistroCajaDet(comprobante(9), QStringLiteral("F"), det));
    EXPECT_EQ(det.Concepto, QString()); // cleared: the text is the caller's
    EXPECT_EQ(det.IdComprobante, 9);
    EXPECT_EQ(det.NroCompOri, QStringLiteral("0000123456")); // first 10 characters
    EXPECT_EQ(det.Importe, imp("12.5"));
    EXPECT_EQ(det.Divisa, QChar(u'D'));
    EXPECT_EQ(det.Cotizacion, imp("1000"));
    EXPECT_EQ(det.Estado, 0);

    TRCaja caja;
    EXPECT_FALSE(ArmarRegistroCaja(comprobante(0), QStringLiteral("J"), caja));
    ASSERT_TRUE(ArmarRegistroCaja(comprobante(9), QStringLiteral("J"), caja));
    EXPECT_EQ(caja.Rubro, QStringLiteral("J"));
    EXPECT_TRUE(caja.Importe.EsCero()); // the amount and the mode are the caller's
    EXPECT_TRUE(caja.ModoPago.isEmpty());

    TRCajaGas gas;
    gas.Descripcion = QStringLiteral("vieja");
    EXPECT_FALSE(ArmarRegistroCajaGas(comprobante(0), gas));
    ASSERT_TRUE(ArmarRegistroCajaGas(comprobante(9), gas));
    EXPECT_EQ(gas.Descripcion, QString());
    EXPECT_EQ(gas.IdComprobante, 9);
    EXPECT_EQ(gas.CompTipo, 13);
    EXPECT_EQ(gas.CompPtoVta, QStringLiteral("0002"));
    EXPECT_EQ(gas.CompNro, QStringLiteral("0000123456"));
    EXPECT_EQ(gas.Fecha, CodificarFecha(2026, 12, 14));
    EXPECT_TRUE(gas.Importe.EsCero());
}

TEST_F(CajaTest, SeGrabanActivosConNulosParaLoVacio)
{
    TRComprobante comp = comprobante(9);
    TRCaja caja;
    ASSERT_TRUE(ArmarRegistroCaja(comp, QStringLiteral("J"), caja));
    caja.Detalle = QStringLiteral("Cobro en efectivo");
    caja.Importe = imp("-12.5");
    caja.Divisa = QChar(u'P');
    caja.Cotizacion = imp("1");
    caja.ModoPago = QStringLiteral("C");
    caja.Estado = 3; // written as 20 whatever the record holds
    const qint64 id = InsertarCaja(caja);
    EXPECT_EQ(id, entero("SELECT MAX(Id_Caja) FROM Caja"));
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, Fecha, "
                "Hora, Rubro, Detalle, Importe, Divisa, Cotizacion, ModoPago, Id_Comprobante, "
                "TipoCompOri, NroCompOri, Id_EmpreOri, CodEmpreOri, Estado, "
                "IFNULL(Id_Cheque, 'nulo'), IFNULL(Banco, 'nulo'), IFNULL(Id_Cierre, 'nulo')) FROM "
                "Caja"),
        QStringList {
            QStringLiteral("5|1|2|0002|2026-12-14|09:30:15|J|Cobro en efectivo|-12.500000000|P|"
                           "1.000000000|C|9|13|0000123456|40|C40|20|nulo|nulo|nulo") });

    comp.Hora = 0; // midnight: no time
    TRCajaDet det;
    ASSERT_TRUE(ArmarRegistroCajaDet(comp, QStringLiteral("F"), det));
    InsertarCajaDet(det); // no concept
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', Rubro, IFNULL(Hora, 'nulo'), IFNULL(CONCEPTO, 'nulo'), "
                "Importe, Divisa, Cotizacion, Estado) FROM CajaDet"),
        QStringList { QStringLiteral("F|nulo|nulo|12.500000000|D|1000.000000000|20") });

    TRCajaGas gas;
    ASSERT_TRUE(ArmarRegistroCajaGas(comp, gas));
    gas.Codigo = 7;
    gas.Importe = imp("40");
    InsertarCajaGas(gas); // state 0 is written as 20; an empty description as NULL
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', CODIGO, FECHA, IFNULL(DESCRIPCION, 'nulo'), "
                      "IFNULL(Divisa, 'nulo'), Importe, Estado) FROM CajaGas"),
        QStringList { QStringLiteral("7|2026-12-14|nulo|nulo|40.000000000|20") });

    // A row without its rubro letter is never written.
    det.Rubro = QStringLiteral(" ");
    EXPECT_THROW(InsertarCajaDet(det), EKzError);
    caja.Rubro.clear();
    EXPECT_THROW(InsertarCaja(caja), EKzError);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Caja"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CajaDet"), 1);
}

// The cash and cheque rows: rubro and sign by the voucher's type set, the mode, currency and
// rate, and the cheque's bank and numbers.
TEST_F(CajaTest, LasFilasDeCajaTomanRubroYSignoPorElTipo)
{
    ASSERT_TRUE(TiposCobros.contiene(TipoCmp::Recibo));
    ASSERT_TRUE(TiposPagos.contiene(TipoCmp::OrdenPago));
    struct Caso
    {
        quint8 tipo;
        const char *contado; // rubro|amount, "" when refused
        const char *cheque;
    };
    const Caso casos[] = {
        { TipoCmp::Recibo, "J|100.000000000", "J|800.250000000" },
        { TipoCmp::OrdenPago, "E|-100.000000000", "E|-800.250000000" },
        { TipoCmp::BancoDeposito, "D|-100.000000000", "D|-800.250000000" },
        { TipoCmp::VentaCheques, "L|100.000000000", "L|-800.250000000" },
        // A financing lends its amount out of the cash.
        { TipoCmp::Financiacion, "E|-100.000000000", "E|800.250000000" },
        { TipoCmp::FacturaB, "", "" },
    };
    qint32 id = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.tipo));
        const TRComprobante comp = comprobante(++id, c.tipo);
        MsjGuion guion;
        const bool conRubro = *c.contado != 0;
        EXPECT_EQ(GrabarCajaContado(comp, QChar(u'D'), imp("100"), imp("950.5")), conRubro);
        EXPECT_EQ(GrabarCajaCheque(comp, cheque()), conRubro);
        EXPECT_EQ(filas("Caja", "ModoPago, Rubro, Importe", id),
            conRubro ? (QStringList { QStringLiteral("C|") + QLatin1String(c.contado),
                QStringLiteral("H|") + QLatin1String(c.cheque) })
                     : QStringList {});
        if (!conRubro) {
            // Told once per refused row, nothing written.
            ASSERT_EQ(guion.textos().size(), 2);
            EXPECT_TRUE(guion.textos().first().contains(QStringLiteral("no tiene rubro de caja")))
                << guion.textos().first().toStdString();
        }
    }
    // What a cash row and a cheque row carry.
    EXPECT_EQ(filas("Caja",
                  "ModoPago, Detalle, Divisa, Cotizacion, IFNULL(Id_Banco, 'nulo'), "
                  "IFNULL(Banco, 'nulo'), IFNULL(Id_Cheque, 'nulo'), IFNULL(NroIntCheque, 'nulo'), "
                  "IFNULL(NroCheque, 'nulo'), Estado",
                  101),
        (QStringList {
            QStringLiteral(
                "C|Concepto del comprobante|D|950.500000000|nulo|nulo|nulo|nulo|nulo|20"),
            QStringLiteral(
                "H|Concepto del comprobante|P|1.000000000|300|BCO1|71|55|12345678|20") }));

    // A voucher without an id writes nothing and is no failure.
    MsjGuion guion;
    EXPECT_TRUE(
        GrabarCajaContado(comprobante(0, TipoCmp::Recibo), QChar(u'P'), imp("1"), imp("1")));
    EXPECT_TRUE(GrabarCajaCheque(comprobante(0, TipoCmp::Recibo), cheque()));
    EXPECT_TRUE(GrabarCajaDetComprobante(comprobante(0), QStringLiteral("J")));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Caja WHERE Id_Comprobante = 0 OR Id_Comprobante IS "
                     "NULL"),
        0);
    EXPECT_TRUE(guion.textos().isEmpty());

    // A currency without value cannot be counted in the cash.
    TRCheque sinValor = cheque();
    sinValor.Divisa = 'D';
    sinValor.Cotizacion = TImporte();
    EXPECT_FALSE(GrabarCajaCheque(comprobante(200, TipoCmp::Recibo), sinValor));
    EXPECT_FALSE(
        GrabarCajaContado(comprobante(200, TipoCmp::Recibo), QChar(u'D'), imp("1"), imp("-1")));
    EXPECT_EQ(filas("Caja", "Rubro", 200), QStringList {});
    ASSERT_EQ(guion.textos().size(), 2);
    EXPECT_EQ(guion.textos().first(),
        QStringLiteral("No se puede grabar el movimiento de caja: la divisa \"D\" no tiene "
                       "cotización. Cargue su valor en Datos Divisas."));
}

// The detail rows by letter: a payment negated with its concept, a collection with its concept,
// each retention certificate with "Ret Nº", a transfer with its bank text, the rest bare.
TEST_F(CajaTest, ElDetalleTomaTextoYSignoPorLaLetra)
{
    TRComprobante comp = comprobante(9);
    comp.NroComprobante = QStringLiteral("123");
    comp.CodigoEntregado = QStringLiteral("BCO9");
    const QString retencion = QStringLiteral("Ret Nº0002-00000123Cuarenta SA");
    const std::pair<const char *, QString> casos[] = {
        { "E", QStringLiteral("-12.500000000|Concepto del comprobante") },
        { "J", QStringLiteral("12.500000000|Concepto del comprobante") },
        { "V", QStringLiteral("12.500000000|") + retencion },
        { "I", QStringLiteral("12.500000000|") + retencion },
        { "G", QStringLiteral("12.500000000|") + retencion },
        { "P", QStringLiteral("12.500000000|") + retencion },
        { "Z", QStringLiteral("12.500000000|") + retencion },
        { "T", QStringLiteral("12.500000000|TRSF-Bco BCO9 Nº 0002-00000123 Cuarenta SA") },
        { "D", QStringLiteral("12.500000000|nulo") },
        { "L", QStringLiteral("12.500000000|nulo") },
    };
    for (const auto &[letra, esperado] : casos) {
        SCOPED_TRACE(letra);
        exec("DELETE FROM CajaDet");
        ASSERT_TRUE(GrabarCajaDetComprobante(comp, QString::fromLatin1(letra)));
        EXPECT_EQ(filas("CajaDet", "Importe, IFNULL(CONCEPTO, 'nulo')"), QStringList { esperado });
        EXPECT_EQ(filas("CajaDet", "Rubro, Estado"), QStringList { QLatin1String(letra) + "|20" });
    }
    // Long texts are cut to the column; a given concept is kept as given.
    comp.NombreEmpresa = QString(300, u'x');
    exec("DELETE FROM CajaDet");
    ASSERT_TRUE(GrabarCajaDetComprobante(comp, QStringLiteral("T")));
    EXPECT_EQ(entero("SELECT CHAR_LENGTH(CONCEPTO) FROM CajaDet"), 230);
    exec("DELETE FROM CajaDet");
    ASSERT_TRUE(GrabarCajaDetComprobante(comp, QStringLiteral("C"), QStringLiteral("A cuenta")));
    EXPECT_EQ(filas("CajaDet", "Rubro, CONCEPTO"), QStringList { QStringLiteral("C|A cuenta") });
    // No letter: refused with its message.
    MsjGuion guion;
    EXPECT_FALSE(GrabarCajaDetComprobante(comp, QString(), QStringLiteral("sin rubro")));
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No se grabó el movimiento de detalle de caja: le falta el "
                                     "rubro de caja.") });
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CajaDet"), 1);
}

// Inside a caller's unit a refusal reaches the caller and undoes the whole unit; outside one the
// writer's own unit is all or nothing and the answer is false.
TEST_F(CajaTest, UnRechazoDentroDeUnaUnidadLaDeshaceEntera)
{
    MsjGuion guion;
    bool lanzo = false;
    {
        TTransaccion unidad;
        ASSERT_TRUE(unidad.abierta());
        EXPECT_TRUE(GrabarCajaDetComprobante(comprobante(9), QStringLiteral("F")));
        try {
            GrabarCajaContado(comprobante(9, TipoCmp::FacturaB), QChar(u'P'), imp("5"), imp("1"));
        } catch (const EKzError &) {
            lanzo = true;
        }
        EXPECT_FALSE(unidad.confirmar());
    }
    EXPECT_TRUE(lanzo);
    EXPECT_TRUE(guion.textos().isEmpty()); // no box while the unit held its rows
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CajaDet"), 0);

    // A server refusal inside the unit too.
    lanzo = false;
    exec("ALTER TABLE Caja ADD CONSTRAINT SinImporte CHECK (Importe <> 12345)");
    {
        TTransaccion unidad;
        EXPECT_TRUE(GrabarCajaDetComprobante(comprobante(9), QStringLiteral("F")));
        try {
            GrabarCajaContado(comprobante(9, TipoCmp::Recibo), QChar(u'P'), imp("12345"), imp("1"));
        } catch (const platform::DatabaseError &) {
            lanzo = true;
        }
        EXPECT_FALSE(unidad.confirmar());
    }
    EXPECT_TRUE(lanzo);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CajaDet"), 0);

    // Outside a unit: the message and false.
    EXPECT_FALSE(
        GrabarCajaContado(comprobante(9, TipoCmp::Recibo), QChar(u'P'), imp("12345"), imp("1")));
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(
        QStringLiteral("No se pudo grabar el movimiento de caja.\n")));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Caja"), 0);
}

// Annulment by voucher: id 0 does nothing, the state reaches only the voucher's rows, the delete
// flag removes them.
TEST_F(CajaTest, LaAnulacionPorComprobanteTocaSoloSusFilas)
{
    for (qint32 id : { 9, 10 }) {
        const TRComprobante comp = comprobante(id, TipoCmp::Recibo);
        ASSERT_TRUE(GrabarCajaContado(comp, QChar(u'P'), imp("10"), imp("1")));
        ASSERT_TRUE(GrabarCajaDetComprobante(comp, QStringLiteral("J")));
        TRCajaGas gas;
        ASSERT_TRUE(ArmarRegistroCajaGas(comp, gas));
        InsertarCajaGas(gas);
    }
    const auto estados = [&](qint64 id) {
        return filas("Caja", "Estado", id) + filas("CajaDet", "Estado", id)
            + filas("CajaGas", "Estado", id);
    };
    for (const qint64 id : { qint64(0), qint64(-4) }) {
        EXPECT_FALSE(AnularCajaXComprobante(id, true, 3));
        EXPECT_FALSE(AnularCajaDetXComprobante(id, false, 3));
        EXPECT_FALSE(AnularCajaGasXComprobante(id, false, 3));
    }
    EXPECT_TRUE(AnularCajaGasXComprobante(9, false, 3));
    EXPECT_TRUE(AnularCajaDetXComprobante(9, false, 3));
    EXPECT_TRUE(AnularCajaXComprobante(9, false, 3));
    EXPECT_EQ(estados(9), (QStringList { "3", "3", "3" }));
    EXPECT_EQ(estados(10), (QStringList { "20", "20", "20" }));

    EXPECT_TRUE(AnularCajaGasXComprobante(9, true, 0));
    EXPECT_TRUE(AnularCajaDetXComprobante(9, true, 0));
    EXPECT_TRUE(AnularCajaXComprobante(9, true, 0));
    EXPECT_EQ(estados(9), QStringList {});
    EXPECT_EQ(estados(10), (QStringList { "20", "20", "20" }));

    // A refused statement outside a unit is a silent false.
    MsjGuion guion;
    exec("DROP TABLE CajaGas");
    EXPECT_FALSE(AnularCajaGasXComprobante(10, false, 3));
    EXPECT_TRUE(guion.textos().isEmpty());
}

// Ids past 32 bits go through the records and the rows whole.
TEST_F(CajaTest, LosIdsDe64BitsLleganEnterosALasFilas)
{
    constexpr qint64 kAlto = Q_INT64_C(5000000000);
    for (const char *tabla : { "Caja", "CajaDet", "CajaGas" })
        exec(QStringLiteral("ALTER TABLE %1 AUTO_INCREMENT = %2")
                 .arg(QLatin1String(tabla))
                 .arg(kAlto));
    TRComprobante comp = comprobante(9, TipoCmp::Recibo);
    TRCheque ch = cheque();
    ch.IdCheque = kAlto + 7;
    ch.IdBancoPropio = kAlto + 8;
    ASSERT_TRUE(GrabarCajaCheque(comp, ch));

    TRCaja caja;
    ASSERT_TRUE(ArmarRegistroCaja(comp, QStringLiteral("J"), caja));
    caja.IdComprobante = kAlto + 1;
    caja.IdEmpreOri = kAlto + 2;
    caja.IdTarjeta = kAlto + 3;
    caja.IdCjaRubGas = kAlto + 4;
    caja.IdEntidad = kAlto + 5;
    const qint64 id = InsertarCaja(caja);
    EXPECT_GT(id, kAlto);

    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM Caja ORDER BY Id_Caja") });
    q->open();
    TRCaja leida;
    LeerRegistro(ColumnasCaja(), *q, leida);
    EXPECT_EQ(leida.IdCaja, kAlto);
    EXPECT_EQ(leida.IdCheque, kAlto + 7);
    EXPECT_EQ(leida.IdBanco, kAlto + 8);
    q->next();
    LeerRegistro(ColumnasCaja(), *q, leida);
    EXPECT_EQ(leida.IdCaja, id);
    EXPECT_EQ(leida.IdComprobante, kAlto + 1);
    EXPECT_EQ(leida.IdEmpreOri, kAlto + 2);
    EXPECT_EQ(leida.IdTarjeta, kAlto + 3);
    EXPECT_EQ(leida.IdCjaRubGas, kAlto + 4);
    EXPECT_EQ(leida.IdEntidad, kAlto + 5);
    EXPECT_EQ(leida.Hora, CodificarHora(9, 30, 15));
    EXPECT_TRUE(AnularCajaXComprobante(kAlto + 1, false, 3));
    EXPECT_EQ(filas("Caja", "Estado", kAlto + 1), QStringList { "3" });

    TRCajaDet det;
    ASSERT_TRUE(ArmarRegistroCajaDet(comp, QStringLiteral("J"), det));
    det.IdComprobante = kAlto + 1;
    EXPECT_GE(InsertarCajaDet(det), kAlto);
    TRCajaGas gas;
    ASSERT_TRUE(ArmarRegistroCajaGas(comp, gas));
    gas.IdCjaRubGas = kAlto + 9;
    EXPECT_GE(InsertarCajaGas(gas), kAlto);
    auto g = ConsultaDtMod({ QStringLiteral("SELECT * FROM CajaGas") });
    g->open();
    TRCajaGas gasLeido;
    LeerRegistro(ColumnasCajaGas(), *g, gasLeido);
    EXPECT_EQ(gasLeido.IdCjaRubGas, kAlto + 9);
}

constexpr char kGastosRubro[]
    = "INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, CODIGO, FECHA, Importe, Estado) VALUES "
      "(5, 1, 7, '2026-12-01', 100, 20), "
      "(5, 1, 7, '2026-12-31', 20.5, 20), "
      "(5, 1, 7, '2026-12-15', -30, 20), " // a contribution
      "(5, 1, 7, '2026-11-30', 1000, 20), " // before
      "(5, 1, 7, '2027-01-01', 1000, 20), " // after
      "(5, 1, 8, '2026-12-10', 1000, 20), " // another rubro
      "(5, 2, 7, '2026-12-10', 1000, 20), " // another branch
      "(6, 1, 7, '2026-12-10', 1000, 20), " // another entity
      "(5, 1, 7, '2026-12-10', 1000, 3), " // annulled
      "(5, 1, 7, '2026-12-10', 1000, 22)"; // deleted

// The month's expenses of a rubro: the current entity and branch, active rows of that code
// between the two dates.
TEST_F(CajaTest, LaSumaDeGastosDeUnRubroEsDeLaSucursalYSinAnulados)
{
    exec(kGastosRubro);
    EXPECT_EQ(
        SumaGastosRubro(7, CodificarFecha(2026, 12, 1), CodificarFecha(2026, 12, 31)), imp("90.5"));
    EXPECT_EQ(
        SumaGastosRubro(9, CodificarFecha(2026, 12, 1), CodificarFecha(2026, 12, 31)), TImporte());
}

// The monthly total of each rubro and branch, kept by the table's triggers, stays what summing
// its rows gives through every kind of change: inserts, annulment and its undoing, a new amount,
// date, branch or rubro, the number written in, deletes. Rows without a rubro keep no total.
TEST_F(CajaTest, ElTotalMensualDelRubroSigueCadaCambioDeSusFilas)
{
    const QString llevado = QStringLiteral(
        "SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', Id_Entidad, Id_Sucursal, CODIGO, Mes, Importe) "
        "ORDER BY Id_Entidad, Id_Sucursal, CODIGO, Mes), '') FROM CajaGasTotalesMes WHERE "
        "Importe <> 0");
    const QString sumado = QStringLiteral(
        "SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', E, S, C, M, I) ORDER BY E, S, C, M), '') FROM "
        "(SELECT Id_Entidad AS E, Id_Sucursal AS S, CODIGO AS C, DATE_FORMAT(FECHA, "
        "'%Y-%m-01') AS M, SUM(Importe) AS I FROM CajaGas WHERE CODIGO <> 0 AND Estado NOT IN "
        "(3, 22) GROUP BY E, S, C, M HAVING I <> 0) AS G");
    const char *const cambios[] = {
        kGastosRubro,
        "INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, CODIGO, FECHA, Importe, Estado) VALUES "
        "(5, 1, 0, '2026-12-10', 75, 20), (5, 1, NULL, '2026-12-10', 75, 20), "
        "(5, 1, 7, '2026-12-10', 75, NULL)",
        "UPDATE CajaGas SET Estado = 3 WHERE Importe = 100",
        "UPDATE CajaGas SET Estado = 20 WHERE Importe = 100",
        "UPDATE CajaGas SET Estado = 20 WHERE Estado = 22",
        "UPDATE CajaGas SET Importe = 60.25 WHERE Importe = 20.5",
        "UPDATE CajaGas SET FECHA = '2027-01-31' WHERE Importe = 60.25",
        "UPDATE CajaGas SET Id_Sucursal = 2 WHERE Importe = -30",
        "UPDATE CajaGas SET CODIGO = 9 WHERE CODIGO = 8",
        "UPDATE CajaGas SET CompNro = '77', DESCRIPCION = 'X'",
        "DELETE FROM CajaGas WHERE Id_Entidad = 6",
        "DELETE FROM CajaGas WHERE Estado = 3",
    };
    for (const char *sql : cambios) {
        SCOPED_TRACE(sql);
        exec(sql);
        EXPECT_EQ(valor(llevado).toString(), valor(sumado).toString());
        if (sql == kGastosRubro) {
            EXPECT_EQ(importe("SELECT Importe FROM CajaGasTotalesMes WHERE Id_Entidad = 5 AND "
                              "Id_Sucursal = 1 AND CODIGO = 7 AND Mes = '2026-12-01'"),
                imp("90.5"));
        }
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CajaGasTotalesMes WHERE CODIGO = 0"), 0);
    exec("DELETE FROM CajaGas");
    EXPECT_EQ(valor(llevado).toString(), QString());
}

} // namespace
} // namespace pruebas
