#pragma once
// An invoicing screen on a new draft (entity 5, a registered responsible) whose point of sale
// prints on a simulated fiscal printer: the settings row of the point of sale, the simulator on
// a pseudo-terminal behind its port, and "Fiscal.log" in a folder of the test's own.

#include "fiscal/kzfiscal.h"
#include "foundation/kzlog.h"
#include "tests/fiscal/simuladorfiscal.h"
#include "tests/invoicing/facturacion_prueba.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace pruebas {

class FiscalTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        m_rutaAnterior = RutaPrograma();
        FijarRutaPrograma(m_dir.path() + QStringLiteral("/corvanta"));
        m_resolverAnterior = FijarResolverPuertoFiscal([this](int puerto) {
            const auto it = m_puertos.find(puerto);
            return it == m_puertos.end() ? QStringLiteral("/nonexistent/ttyFiscal") : it->second;
        });
    }
    void TearDown() override
    {
        FinalizarImpFiscal();
        OlvidarComprobanteFiscalImpreso();
        m_simuladores.clear();
        FijarResolverPuertoFiscal(m_resolverAnterior);
        FijarRutaPrograma(m_rutaAnterior);
        FacturacionTest::TearDown();
    }

    // A point of sale printing on `marca`/`modelo` at `puerto`, with a simulator of `modeloSim`
    // (the same model unless given) behind that port.
    TSimuladorFiscal &impresora(int idPtoVta, const QString &marca, int modelo, int puerto = 3,
        int tiempo = 1, int modeloSim = -1)
    {
        exec(QStringLiteral("INSERT INTO PuntosDeVentasDatosFiscales (Id_PtoVta, Marca, Modelo, "
                            "Puerto, TiempoDeEspera) VALUES (%1, '%2', %3, %4, %5)")
                 .arg(idPtoVta)
                 .arg(marca)
                 .arg(modelo)
                 .arg(puerto)
                 .arg(tiempo));
        auto sim = std::make_unique<TSimuladorFiscal>(modeloSim < 0 ? modelo : modeloSim);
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

    // A voucher of the type for a customer of that VAT condition at point of sale 1, with one
    // line of 2 x 50 at 21 %, fiscal.
    TFrmFacturador &borrador(int tipo, int condIva = 1, const char *total = "121")
    {
        TFrmFacturador &frm = abrir(TFacturador::TFFactArticulos);
        frm.EsFiscal = true;
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(1);
            q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
            q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(condIva);
            q.fieldByName(QStringLiteral("EmpresaNombre"))
                .setAsString(QStringLiteral("Juan Pérez"));
            q.fieldByName(QStringLiteral("CUIT")).setAsString(QStringLiteral("20-11111111-2"));
            q.fieldByName(QStringLiteral("DIRECCION")).setAsString(QStringLiteral("Belgrano 12"));
            q.fieldByName(QStringLiteral("CondPago")).setAsString(QStringLiteral("Contado"));
            fijar(q, "TotalFinal", total);
            fijar(q, "TotalPantalla", total);
        });
        renglon([](platform::Query &d) {
            d.fieldByName(QStringLiteral("CodigoArticulo")).setAsString(QStringLiteral("A1"));
            d.fieldByName(QStringLiteral("Descripcion"))
                .setAsString(QStringLiteral("Tornillo autorroscante largo"));
            fijar(d, "Cantidad", "2");
            fijar(d, "TotalSinImpuestoIncluido", "100");
            fijar(d, "TotalSinImpuestoIncluidoFinal", "50");
            fijar(d, "TotalImpuestoIncluido", "121");
            fijar(d, "PorcAlicuotaIVA", "21");
            fijar(d, "ImporteImpInternoFijoBase", "0");
        });
        return frm;
    }
    QString campoBorrador(const char *campo) { return textoCabecera(campo); }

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
