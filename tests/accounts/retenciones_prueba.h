#pragma once
// A company database for withholdings: customer 40 and supplier 43 in Capital Federal, payments
// on account whose VAT base is computed, the entity's agent registrations and earlier payments
// of the month with their income-tax rows.

#include "accounts/retenciones.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "tests/accounts/cobros_prueba.h"

namespace pruebas {

class RetencionesTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        CobrosTest::sembrar();
        exec("UPDATE Empresas SET CodigoProvincia = 1 WHERE Id_Empresa IN (40, 43)");
    }

    // A payment on account of 121000: VAT 21000, net taxed 100000.
    std::unique_ptr<TConformacionCobro> pago(qint32 empresa = 43, const char *importe = "121000")
    {
        auto l = std::make_unique<TAComprobantesImpagos>();
        auto m = modelo(TOCPago, TOIMenu, *l, importe, CobrosTest::empresa(empresa));
        SumarIVAConformacion(*m);
        CalcularNetoGravado(*m);
        return m;
    }

    void agente(int id, int tributo, int provincia, const char *concepto, bool padron = false,
        const char *porc = "0", const char *minimo = "0")
    {
        exec(QStringLiteral("INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, "
                            "Id_TipoTributo, Id_Provincia, TipoAgente, Concepto, UsaPadron, "
                            "PorcDefault, ImporteMinimo, Estado) VALUES (%1, 5, %2, %3, "
                            "'Retención', '%4', %5, %6, %7, 20)")
                 .arg(id)
                 .arg(tributo)
                 .arg(provincia)
                 .arg(QLatin1String(concepto))
                 .arg(padron ? 1 : 0)
                 .arg(QLatin1String(porc), QLatin1String(minimo)));
    }

    // An earlier payment of the month to the company with its income-tax row.
    void pagoAnterior(qint32 id, qint32 empresa, const char *fecha, const char *base,
        const char *retenido, const char *regimen = "78", int estado = 20, int entidad = 5)
    {
        guardar(id, TipoCmp::OrdenPago, empresa, base, fecha);
        exec(QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, "
                            "Id_PtoVta, Id_Comprobante, TipoCompCertificado, Id_Empresa, Fecha, "
                            "Id_Tributo, Id_GrupoAFIP, CodigoRegimen, BaseImp, Importe, Estado) "
                            "VALUES (%7, 1, %1, 100, %2, '%3', 4, 1, '%4', %5, %6, %8)")
                 .arg(id)
                 .arg(empresa)
                 .arg(QLatin1String(fecha), QLatin1String(regimen), QLatin1String(base),
                     QLatin1String(retenido))
                 .arg(entidad)
                 .arg(estado));
    }

    // The work tables live on the program's connection.
    static QString filas(const char *tabla, const char *columnas)
    {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT CONCAT_WS('|', %1) AS F FROM %2 ORDER BY "
                                                "Id_Fila")
                                     .arg(QLatin1String(columnas), QLatin1String(tabla)) });
        q->open();
        QStringList r;
        for (; !q->eof(); q->next())
            r << TextoCampo(*q, "F");
        return r.join(u';');
    }
    static int cuantas(const char *tabla)
    {
        auto q = ConsultaDtMod(
            { QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(tabla)) });
        q->open();
        return int(EnteroCampo(*q, "N"));
    }
};

} // namespace pruebas
