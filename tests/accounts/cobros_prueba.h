/*
 * Prepares what a test needs to run a collection or payment and to see what it left in the
 * database. Vouchers are stored first, then a composition model is built over them, and after the
 * save the tests read back balances, ledger rows and numerators as short text. The readers join
 * fields with "|" and rows with ";", so a whole result fits in one comparison. A count of the rows
 * in the tables involved serves to show that a refused save left none behind.
 */
#pragma once
// A company database for collections and payments: point of sale 1 ("0003") with its numerators,
// customer 40 and supplier 43 of the ledger's fixture, and stored vouchers for them.

#include "accounts/conformacioncobro.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/tiposcomprobantenombres.h"
#include "tests/accounts/ctacte_prueba.h"
#include "tests/printing/impresionesregistradas_prueba.h"
#include "vouchers/dtmodcomprobantes.h"

namespace pruebas {

class CobrosTest : public CtaCteTest
{
protected:
    void sembrar() override
    {
        // The base rows come first: the point of sale added below belongs to their entity, 5, and
        // the vouchers of the tests are for their companies.
        CtaCteTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(1, 5, '0003', 'Cobranzas')");
        // Makes the numerators of point of sale 1, the ones proximoNro reads.
        exec("CALL InicNumeradoresComprobantes(1)");
    }

    void opcion(const char *columna, bool valor)
    {
        exec(QStringLiteral("UPDATE Sucursales SET %1 = %2 WHERE Id_Sucursal = 1")
                 .arg(QLatin1String(columna))
                 .arg(valor ? 1 : 0));
        // The program reads the branch through its own open table, so after the UPDATE it is
        // refreshed and placed on branch 1 again. Without this a test would go on with the old
        // option.
        DtMod->MyTSucursales->refresh();
        ASSERT_TRUE(PosicionarSucursal(1));
    }

    // A stored unpaid voucher (balance = total) of the company, with its index copy.
    void guardar(qint32 id, quint8 tipo, qint32 empresa, const char *total, const char *fecha,
        quint8 estado = Estados::Impago)
    {
        // Each arg call fills the lowest marker still free, so the calls must follow the numbering
        // of the markers. The id also serves as voucher number, without padding, and the one
        // amount goes to subtotal, total and balance.
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, "
            "NombreEmpresa, SubTotal, Total, Saldo, Divisa, CotizacionDivisa, Estado) VALUES "
            "(%1, 5, 1, 1, %2, '0003', '%1', '%5', %3, 'C%3', 'Empresa %3', %4, %4, %4, 'P', 1, "
            "%6)")
                 .arg(id)
                 .arg(tipo)
                 .arg(empresa)
                 .arg(QLatin1String(total), QLatin1String(fecha))
                 .arg(estado));
        // Copied from the row just stored, so the two tables cannot differ; this is why it has to
        // run second.
        exec(QStringLiteral("INSERT INTO ComprobantesINX (Id_Comp, Id_Entidad, Id_Sucursal, "
                            "Id_PtoVta, TipoComp, Fecha, Id_Empresa, Total, Saldo, Estado) "
                            "SELECT Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                            "TipoComprobante, Fecha, Id_Empresa, Total, Saldo, Estado FROM "
                            "Facturas WHERE Id_Comprobante = %1")
                 .arg(id));
    }
    // Customer 40 is the default; another company is passed when the invoice should not be offered
    // to that customer.
    void factura(qint32 id, const char *total, const char *fecha, qint32 empresa = 40)
    {
        guardar(id, TipoCmp::FacturaA, empresa, total, fecha);
    }

    static TREmpresa empresa(qint32 id)
    {
        TREmpresa e;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, id, e));
        return e;
    }

    // The model as the composition opens it, work tables made.
    static std::unique_ptr<TConformacionCobro> modelo(TOperCobranza op, TOrigenImputacion origen,
        const TAComprobantesImpagos &lista, const char *importe, const TREmpresa &e)
    {
        auto m = std::make_unique<TConformacionCobro>(op, origen, lista, imp(importe), e);
        // This fixed date ends up as the date of the stored voucher and as the payment date of the
        // invoices it settles.
        m->InicializarConformacion(CodificarFecha(2026, 12, 15));
        m->ArmarConceptoEIVA();
        TConformacionCobro::CrearTablasTrabajo();
        // Totals come last, once the concept, the VAT and the work tables are in place. A test
        // that changes an amount afterwards has to call this again.
        m->RecalcularTotales();
        return m;
    }

    // Gives "id|balance|state|payment date" for each voucher, for example "100|0|1|2026-12-15".
    // CONCAT_WS skips NULLs, so a missing payment date is turned into "-" to keep the field in
    // place.
    QString saldos(const char *ids)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Comprobante, CAST(Saldo AS "
                                      "DOUBLE), Estado, IFNULL(FechaPago, '-')) FROM Facturas "
                                      "WHERE Id_Comprobante IN (%1) ORDER BY Id_Comprobante")
                           .arg(QLatin1String(ids)))
            .join(u';');
    }
    // The company's ledger rows by ascending row id, with "-" where there is no sub-voucher.
    QString ctaCte(qint32 empresa)
    {
        return columna(
            QStringLiteral("SELECT CONCAT_WS('|', Id_Comprobante, IFNULL(Id_SubComprobante, "
                           "'-'), TipoComprobante, CAST(Importe AS DOUBLE), Estado) FROM "
                           "CCEmpre WHERE Id_Empresa = %1 ORDER BY Id_CCEmpre")
                .arg(empresa))
            .join(u';');
    }
    // Reads the next number without taking it, so it can be compared before and after a save.
    qint64 proximoNro(quint8 tipo)
    {
        return entero(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                     "Id_PtoVta = 1 AND Tipo = %1")
                          .arg(tipo));
    }
    // What an operation writes, counted: vouchers of the types, ledger, relations, detail, cash.
    // A stored operation prints its voucher: recorded here, never previewed.
    ImpresionesRegistradas impresiones;

    // Compared before and after a refused save. It counts rows and does not see a changed balance,
    // which is why the tests also look at saldos.
    QString huella()
    {
        return columna("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM Facturas WHERE "
                       "TipoComprobante IN (5, 24, 29, 42, 90, 106, 110, 113)), (SELECT "
                       "COUNT(*) FROM CCEmpre), (SELECT COUNT(*) FROM "
                       "ComprobantesAfectadosSaldos), (SELECT COUNT(*) FROM "
                       "ComprobantesFormaPagoDetalle), (SELECT COUNT(*) FROM Caja), (SELECT "
                       "COUNT(*) FROM CajaDet))")
            .join(u';');
    }
};

} // namespace pruebas
