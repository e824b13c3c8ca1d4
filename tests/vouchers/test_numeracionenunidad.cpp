// Numbers drawn inside a caller's READ COMMITTED unit of work: the numerator row is locked in that
// unit, so eight workstations take each number once, none is skipped, and a unit rolled back
// gives its number back.

#include "numeracion_prueba.h"

#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"
#include "tests/support/msjguion.h"
#include "tests/support/puestosenunidad.h"

#include <memory>

using pruebas::kPtoVta;
using pruebas::kPtoVtaCompartido;
using pruebas::NumeracionTest;

using testsupport::CadaNumeroUnaVez;
using testsupport::OchoPuestosEnUnidad;

// The save of a numbered voucher joins the caller's unit and draws its number there.
TEST_F(NumeracionTest, UnaGrabacionEnLaUnidadDelLlamadoraTomaCadaNumeroUnaVez)
{
    constexpr int kPorPuesto = 30;
    const auto puestos
        = OchoPuestosEnUnidad(databaseName(), kPorPuesto, [](platform::Connection &c, int) {
              TRComprobante comp;
              comp.IdEntidad = pruebas::kEntidad;
              comp.IdSucursal = 1;
              comp.IdPtoVta = kPtoVta;
              comp.NroPtoVta = QStringLiteral("0002");
              comp.TipoComprobante = 13;
              comp.Estado = 20;
              detail::TNumeroRechazado rechazo;
              if (detail::GuardarComprobanteNumerado(&c, contexto(kPtoVta), comp, {}, {}, rechazo)
                  != detail::TResultadoNumerado::Guardado)
                  throw platform::DatabaseError(
                      QStringLiteral("no se guardó ") + comp.NroComprobante);
              return comp.NroComprobante;
          });
    const int confirmados = CadaNumeroUnaVez(puestos);
    EXPECT_EQ(confirmados, 8 * 20);
    // The rolled-back units left neither a voucher nor a moved numerator.
    EXPECT_EQ(comprobantes(), confirmados);
    EXPECT_EQ(proximo(kPtoVta, 13), confirmados + 1);
}

// A number reserved inside the caller's unit (as ObtenerProximoNumero does there), in the shared
// series of a point of sale: the three numerator rows move together and only when it commits.
TEST_F(NumeracionTest, UnNumeroReservadoEnLaUnidadDelLlamadorVuelveSiSeDeshace)
{
    constexpr int kPorPuesto = 30;
    const auto puestos = OchoPuestosEnUnidad(
        databaseName(), kPorPuesto, [](platform::Connection &c, int) {
            TRComprobante comp;
            comp.IdPtoVta = kPtoVtaCompartido;
            comp.NroPtoVta = QStringLiteral("0003");
            comp.TipoComprobante = 16; // debit note B, in the series of invoice B
            detail::TNumeroRechazado rechazo;
            if (!detail::TomarNumeroConFilas(
                    &c, contexto(kPtoVtaCompartido), comp, true, false, rechazo))
                throw platform::DatabaseError(QStringLiteral("rechazado ") + comp.NroComprobante);
            // The number is used: a voucher holds it when the unit commits.
            platform::Query q(&c);
            q.setSql({ QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                                      "TipoComprobante, NroPtoVta, NroComprobante, Estado) VALUES "
                                      "(5, 1, 2, 16, '0003', :nro, 20)") });
            q.paramByName(QStringLiteral("nro")).setAsString(comp.NroComprobante);
            q.execSql();
            return comp.NroComprobante;
        });
    const int confirmados = CadaNumeroUnaVez(puestos);
    for (int tipo : { 13, 16, 19 })
        EXPECT_EQ(proximo(kPtoVtaCompartido, tipo), confirmados + 1) << tipo;
}

// Through the main connection: ObtenerProximoNumero inside a read-committed unit without table
// locks, a rollback gives the number back, a commit keeps it; a taken number undoes the
// unit with its message instead of a box.
TEST_F(NumeracionTest, ObtenerProximoNumeroEnLaUnidadDelLlamador)
{
    const auto unidadLeida = [] {
        return std::make_unique<platform::UnitOfWork>(DtMod->MyConnection->sqlDatabase(), QString(),
            platform::UnitOfWork::Isolation::ReadCommitted);
    };
    {
        const auto unidad = unidadLeida();
        TRComprobante c;
        c.IdPtoVta = kPtoVta;
        ASSERT_TRUE(ObtenerProximoNumero(empresa(), 13, c));
        EXPECT_EQ(c.NroComprobante, QStringLiteral("1"));
        EXPECT_EQ(proximo(kPtoVta, 13), 1); // not committed: another workstation sees 1
        unidad->rollback();
    }
    EXPECT_EQ(proximo(kPtoVta, 13), 1);
    {
        const auto unidad = unidadLeida();
        TRComprobante c;
        c.IdPtoVta = kPtoVta;
        ASSERT_TRUE(ObtenerProximoNumero(empresa(), 13, c));
        EXPECT_EQ(c.NroComprobante, QStringLiteral("1"));
        ASSERT_TRUE(unidad->commit());
    }
    EXPECT_EQ(proximo(kPtoVta, 13), 2);

    exec("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
         "NroComprobante, Estado) VALUES (5, 1, 1, 13, '0002', '2', 20)");
    MsjGuion guion;
    {
        const auto unidad = unidadLeida();
        TRComprobante c;
        c.IdPtoVta = kPtoVta;
        try {
            ObtenerProximoNumero(empresa(), 13, c);
            ADD_FAILURE() << "a taken number is refused";
        } catch (const EKzError &e) {
            EXPECT_TRUE(e.mensaje().startsWith(QStringLiteral("Ya exite el comprobante")))
                << e.mensaje().toStdString();
        }
        EXPECT_FALSE(unidad->commit()); // undone
    }
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(proximo(kPtoVta, 13), 2);
}
