// The rejection a debit note records on a cheque, on the private server, and its registration
// as the invoicing screen's cheque store.

#include "invoicing/complementoscomprobante.h"
#include "tests/support/sesiondtmod.h"
#include "treasury/cheques.h"

#include <gtest/gtest.h>

namespace {

// Amounts are built from text and not from a floating-point literal, so a value such as 150.25 is
// compared exactly.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

// Seeds two delivered cheques with their account movements and offers a builder for the rejection
// and a one-line reading of a cheque row. Each test rejects a cheque and compares the whole line,
// so a column changed by mistake shows up as well.
class ChequesTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        // Both cheques start outside the portfolio, handed to the same bank. One is in dollars at
        // a rate of 1000 and the other in pesos, so the currency and rate returned by the
        // rejection can be told apart from defaults.
        exec("INSERT INTO Cheques (Id_Cheque, NroCheque, Importe, Divisa, Cotizacion, EnCartera, "
             "Id_EntregadoA, EntregadoA, FirmanteNombre1, Estado) VALUES "
             "(1, '100', 150.25, 'D', 1000, 0, 8, 'Banco', 'Pérez', 20), "
             "(2, '200', 80, 'P', 1, 0, 8, 'Banco', 'Gómez', 20)");
        // Id_SubComprobante holds the cheque's id. Rows 30 and 31 both belong to cheque 1 but only
        // the first has type 96, and row 32 has type 96 but belongs to cheque 2: an update that
        // missed either condition would touch the wrong row.
        exec("INSERT INTO CCEmpre (Id_Comprobante, Id_SubComprobante, TipoComprobante, Importe, "
             "Estado) VALUES (30, 1, 96, 150.25, 20), (31, 1, 12, 10, 20), (32, 2, 96, 80, 20)");
    }
    // A rejected cheque either goes back to the client or returns to the portfolio, so the two
    // flags are opposites. The document and company data are filled only for the client's case,
    // where the cheque leaves again.
    static TRRechazoCheque rechazo(qint64 id, bool alCliente)
    {
        TRRechazoCheque r;
        r.IdCheque = id;
        r.IdComprobante = 70;
        r.Fecha = QDateAFecha(QDate(2026, 3, 10));
        r.EnCartera = !alCliente;
        r.DevueltoAlCliente = alCliente;
        if (alCliente) {
            r.TipoComprobante = 15;
            r.NroPtoVta = QStringLiteral("0003");
            r.NroComprobante = QStringLiteral("00000012");
            r.IdEmpresa = 40;
            r.CodigoEmpresa = QStringLiteral("C40");
            r.NombreEmpresa = QStringLiteral("Cuarenta SA");
            r.Responsable = QStringLiteral("cajero");
        }
        return r;
    }
    // CONCAT_WS skips NULL values, which would shift the later fields. The columns that may be
    // empty are therefore turned into '-' so each value keeps its place in the line.
    QString cheque(int id)
    {
        return valor(
            QStringLiteral("SELECT CONCAT_WS('|', Estado, FechaRechazo, "
                           "Id_ComprobanteRechazo, EnCartera, IFNULL(Id_Comprobante_Egreso, '-'), "
                           "IFNULL(CompEgresoTipo, '-'), IFNULL(CompEgresoSuc, '-'), "
                           "IFNULL(CompEgresoNro, '-'), Id_EntregadoA, EntregadoA, "
                           "IFNULL(FechaEgreso, '-'), IFNULL(ResponsableEgreso, '-'), "
                           "FirmanteNombre1) FROM Cheques WHERE Id_Cheque = %1")
                .arg(id))
            .toString();
    }
};

TEST_F(ChequesTest, RechazoDeClienteDevuelveElChequeYBorraSuCuentaCorriente)
{
    // Goes through the registered service, as the invoicing screen does, and not through the
    // treasury function directly.
    const auto r = ServiciosAlmacenCheques().RechazarCheque(rechazo(1, true));
    ASSERT_TRUE(r.has_value()) << "the treasury's store is registered";
    EXPECT_EQ(r->Divisa, 'D');
    EXPECT_EQ(r->Importe, imp("150.25"));
    EXPECT_EQ(r->Cotizacion, imp("1000"));
    // The rejecting document, 70, appears twice: as the rejection and as the document the cheque
    // leaves with. Company 40 replaces the bank as the receiver, while the signer stays as seeded.
    EXPECT_EQ(cheque(1),
        QStringLiteral("44|2026-03-10|70|0|70|15|0003|00000012|40|Cuarenta SA|"
                       "2026-03-10|cajero|Pérez"));
    EXPECT_EQ(
        columna("SELECT CONCAT(Id_Comprobante, ':', Estado) FROM CCEmpre ORDER BY Id_Comprobante"),
        (QStringList { "30:22", "31:20", "32:20" }))
        << "only the cheque's own movements of type 96";
}

TEST_F(ChequesTest, RechazoDeProveedorVuelveACarteraSinSalida)
{
    ASSERT_TRUE(RechazarCheque(rechazo(2, false)).has_value());
    // Back in the portfolio (1), the exit columns are empty. The bank that had received the
    // cheque, 8, stays on the row.
    EXPECT_EQ(cheque(2), QStringLiteral("44|2026-03-10|70|1|-|-|-|-|8|Banco|-|-|Gómez"));
    EXPECT_EQ(valor("SELECT Estado FROM CCEmpre WHERE Id_Comprobante = 32").toInt(), 22);
}

TEST_F(ChequesTest, ChequeInexistenteNoEscribeNada)
{
    // Id 9 matches no row and 0 is no cheque at all. Both give an empty result, and the counts
    // show that neither the cheques nor the account movements changed.
    EXPECT_FALSE(RechazarCheque(rechazo(9, true)).has_value());
    EXPECT_FALSE(RechazarCheque(rechazo(0, true)).has_value());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Cheques WHERE Estado = 44").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CCEmpre WHERE Estado = 22").toInt(), 0);
}

} // namespace
