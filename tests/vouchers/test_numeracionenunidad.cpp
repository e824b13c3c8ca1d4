// Numbers drawn inside a caller's READ COMMITTED unit of work: the numerator row is locked in that
// unit, so eight workstations take each number once, none is skipped, and a unit rolled back
// gives its number back.

#include "numeracion_prueba.h"

#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using pruebas::kPtoVta;
using pruebas::kPtoVtaCompartido;
using pruebas::NumeracionTest;

namespace {

constexpr int kAbrazoMortal = 1213;

struct TPuesto
{
    std::vector<qint64> confirmados;
    int deshechos = 0;
    std::string error;
};

// Eight workstations, each drawing `porPuesto` numbers, each in a read-committed unit of its
// own that `tomar` joins; every third unit of a workstation is rolled back after drawing. A
// unit that loses a deadlock runs again, as its outermost caller does.
std::vector<TPuesto> ochoPuestos(const QString &base, int porPuesto,
    const std::function<QString(platform::Connection &, int puesto)> &tomar)
{
    constexpr int kPuestos = 8;
    std::vector<TPuesto> puestos(kPuestos);
    const auto trabajar = [&](int p) {
        TPuesto &r = puestos[size_t(p)];
        platform::Connection conexion(nullptr, QStringLiteral("unidad_puesto%1").arg(p));
        if (!testsupport::openOnTestServer(&conexion, base)) {
            r.error = conexion.lastErrorText().toStdString();
            return;
        }
        for (int i = 0; i < porPuesto && r.error.empty(); ++i) {
            const bool deshacer = i % 3 == 2;
            for (int intento = 0;; ++intento) {
                try {
                    platform::UnitOfWork unidad(
                        conexion.sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
                    const QString nro = tomar(conexion, p);
                    if (deshacer) {
                        unidad.rollback();
                        ++r.deshechos;
                    } else if (unidad.commit()) {
                        r.confirmados.push_back(nro.toLongLong());
                    } else {
                        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
                    }
                    break;
                } catch (const platform::DatabaseError &e) {
                    if (e.nativeCode() != kAbrazoMortal || intento >= 10) {
                        r.error = e.message().toStdString();
                        break;
                    }
                }
            }
        }
        conexion.close();
    };
    std::vector<std::thread> hilos;
    for (int p = 0; p < kPuestos; ++p)
        hilos.emplace_back(trabajar, p);
    for (auto &h : hilos)
        h.join();
    return puestos;
}

// The committed numbers are exactly 1..n, each once.
void cadaNumeroUnaVez(const std::vector<TPuesto> &puestos, int esperados)
{
    std::multiset<qint64> dados;
    for (size_t p = 0; p < puestos.size(); ++p) {
        EXPECT_EQ(puestos[p].error, "") << p;
        dados.insert(puestos[p].confirmados.begin(), puestos[p].confirmados.end());
    }
    std::multiset<qint64> uno;
    for (int n = 1; n <= esperados; ++n)
        uno.insert(n);
    EXPECT_TRUE(dados == uno) << dados.size() << " numbers";
}

} // namespace

// The save of a numbered voucher joins the caller's unit and draws its number there.
TEST_F(NumeracionTest, UnaGrabacionEnLaUnidadDelLlamadoraTomaCadaNumeroUnaVez)
{
    constexpr int kPorPuesto = 30;
    const auto puestos = ochoPuestos(databaseName(), kPorPuesto, [](platform::Connection &c, int) {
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
            throw platform::DatabaseError(QStringLiteral("no se guardó ") + comp.NroComprobante);
        return comp.NroComprobante;
    });
    int confirmados = 0;
    for (const auto &p : puestos)
        confirmados += int(p.confirmados.size());
    EXPECT_EQ(confirmados, 8 * 20);
    cadaNumeroUnaVez(puestos, confirmados);
    // The rolled-back units left neither a voucher nor a moved numerator.
    EXPECT_EQ(comprobantes(), confirmados);
    EXPECT_EQ(proximo(kPtoVta, 13), confirmados + 1);
}

// A number reserved inside the caller's unit (as ObtenerProximoNumero does there), in the shared
// series of a point of sale: the three numerator rows move together and only when it commits.
TEST_F(NumeracionTest, UnNumeroReservadoEnLaUnidadDelLlamadorVuelveSiSeDeshace)
{
    constexpr int kPorPuesto = 30;
    const auto puestos = ochoPuestos(databaseName(), kPorPuesto, [](platform::Connection &c, int) {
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
    int confirmados = 0;
    for (const auto &p : puestos)
        confirmados += int(p.confirmados.size());
    cadaNumeroUnaVez(puestos, confirmados);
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
