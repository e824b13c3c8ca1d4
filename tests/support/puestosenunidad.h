#pragma once
// Eight workstations at once on the test server, each with a connection of its own, each doing
// its work in READ COMMITTED units that the routine under test joins; every third unit of a
// workstation is rolled back after the work. A unit that loses a deadlock runs again, as its
// outermost caller does. For the numbers drawn under a numerator row's lock.

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"
#include "tests/support/dtmodconnection.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct TPuesto
{
    std::vector<qint64> confirmados; // the numbers of the committed units
    int deshechos = 0;
    std::string error;
};

// `tomar` runs inside each unit and gives the number it drew (as text).
inline std::vector<TPuesto> OchoPuestosEnUnidad(const QString &base, int porPuesto,
    const std::function<QString(platform::Connection &, int puesto)> &tomar)
{
    constexpr int kPuestos = 8;
    constexpr int kAbrazoMortal = 1213;
    std::vector<TPuesto> puestos(kPuestos);
    const auto trabajar = [&](int p) {
        TPuesto &r = puestos[size_t(p)];
        platform::Connection conexion(nullptr, QStringLiteral("unidad_puesto%1").arg(p));
        if (!openOnTestServer(&conexion, base)) {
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

// No workstation failed and the committed numbers are exactly 1..n, each once; n.
inline int CadaNumeroUnaVez(const std::vector<TPuesto> &puestos)
{
    std::multiset<qint64> dados;
    for (size_t p = 0; p < puestos.size(); ++p) {
        EXPECT_EQ(puestos[p].error, "") << p;
        dados.insert(puestos[p].confirmados.begin(), puestos[p].confirmados.end());
    }
    std::multiset<qint64> uno;
    for (int n = 1; n <= int(dados.size()); ++n)
        uno.insert(n);
    EXPECT_TRUE(dados == uno) << dados.size() << " numbers";
    return int(dados.size());
}

} // namespace testsupport
