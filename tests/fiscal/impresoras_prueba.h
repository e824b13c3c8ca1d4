#pragma once
// Simulated fiscal printers behind the serial ports of the points of sale, and "Fiscal.log" in a
// folder of the test's own. The settings row of each point of sale is the test's.

#include "fiscal/enlacefiscal.h"
#include "fiscal/kzfiscal.h"
#include "foundation/kzlog.h"
#include "tests/fiscal/simuladorfiscal.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace pruebas {

class ImpresorasPrueba
{
protected:
    void iniciarImpresoras()
    {
        ASSERT_TRUE(m_dir.isValid());
        m_rutaAnterior = RutaPrograma();
        FijarRutaPrograma(m_dir.path() + QStringLiteral("/corvanta"));
        m_resolverAnterior = FijarResolverPuertoFiscal([this](int puerto) {
            const auto it = m_puertos.find(puerto);
            return it == m_puertos.end() ? QStringLiteral("/nonexistent/ttyFiscal") : it->second;
        });
    }
    void terminarImpresoras()
    {
        FinalizarImpFiscal();
        OlvidarComprobanteFiscalImpreso();
        m_simuladores.clear();
        FijarResolverPuertoFiscal(m_resolverAnterior);
        FijarRutaPrograma(m_rutaAnterior);
    }

    // A simulator of the model behind the port.
    TSimuladorFiscal &simulador(int puerto, int modelo)
    {
        auto sim = std::make_unique<TSimuladorFiscal>(modelo);
        EXPECT_TRUE(sim->Listo());
        m_puertos[puerto] = sim->Dispositivo();
        TSimuladorFiscal &r = *sim;
        m_simuladores.push_back(std::move(sim));
        return r;
    }
    static QString marcaDe(int modelo)
    {
        return modelo >= 100 ? QStringLiteral("Epson") : QStringLiteral("Hasar");
    }
    QStringList lineasLog() const
    {
        QFile f(ArchivoLogFiscal());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    std::map<int, QString> m_puertos;
    std::vector<std::unique_ptr<TSimuladorFiscal>> m_simuladores;

private:
    QString m_rutaAnterior;
    TResolverPuertoFiscal m_resolverAnterior;
};

} // namespace pruebas
