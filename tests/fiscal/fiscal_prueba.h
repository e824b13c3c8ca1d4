#pragma once
// An invoicing screen on a new draft (entity 5, a registered responsible) whose point of sale
// prints on a simulated fiscal printer: the settings row of the point of sale, the simulator on
// a pseudo-terminal behind its port, and "Fiscal.log" in a folder of the test's own.

#include "tests/fiscal/impresoras_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"

namespace pruebas {

class FiscalTest : public FacturacionTest, public ImpresorasPrueba
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (HasFatalFailure())
            return;
        iniciarImpresoras();
    }
    void TearDown() override
    {
        terminarImpresoras();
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
        return simulador(puerto, modeloSim < 0 ? modelo : modeloSim);
    }

    // A voucher of the type for a customer of that VAT condition at point of sale 1, with one
    // line of 2 x 50 at 21 %, fiscal.
    TFrmFacturador &borrador(int tipo, int condIva = 1, const char *total = "121")
    {
        TFrmFacturador &frm = abrir(TFacturador::TFFactArticulos);
        frm.Edicion().EsFiscal = true;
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
};

} // namespace pruebas
