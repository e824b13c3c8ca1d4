/*
 * Seeds the companies and currencies that the ledger tests work with, and offers a voucher in
 * memory and a reader of ledger rows. Derived fixtures extend sembrar and call this one first, so
 * their rows can rely on these companies. The currencies cover the normal case and two without a
 * usable value: X has no row added here, and Z has a row with value 0.
 */
#pragma once
// A company database with the ledger's companies of entity 5 (customer 40 and supplier 43 in
// pesos, 44 in dollars, 45 and 46 in currencies without value), pesos and dollars at 1 and 1000,
// and a voucher of the type for a company.

#include "accounts/ctacte.h"
#include "tests/invoicing/facturacion_prueba.h"

namespace pruebas {

class CtaCteTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, Estado) VALUES "
             "(40, 5, 1, 'C40', 'Cuarenta SA', 'C', 2, 'P', 1, 20), "
             "(43, 5, 1, 'P43', 'Proveedor SA', 'P', 2, 'P', 1, 20), "
             "(44, 5, 1, 'D44', 'Dolares SA', 'C', 2, 'D', 1, 20), "
             "(45, 5, 1, 'X45', 'Sin Valor SA', 'C', 2, 'X', 1, 20), "
             "(46, 5, 1, 'Z46', 'Cero SA', 'C', 2, 'Z', 1, 20)");
        // Removes any P and D already there, so the insert below does not clash and the values are
        // known.
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES "
             "('P', 'PESOS', '$', 1), ('D', 'DOLARES', 'U$S', 1000), ('Z', 'CERO', 'Z', 0)");
    }

    // Fills the record in memory and stores nothing. The numbers are given unpadded, "3" and "15",
    // and the currency is pesos whatever the company's own is.
    static TRComprobante comprobante(qint32 id, quint8 tipo, qint32 empresa, const char *total)
    {
        TRComprobante c;
        c.IdComprobante = id;
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 1;
        c.TipoComprobante = tipo;
        c.NroPtoVta = QStringLiteral("3");
        c.NroComprobante = QStringLiteral("15");
        c.Fecha = CodificarFecha(2026, 12, 14);
        c.IdEmpresa = empresa;
        c.CodigoEmpresa = QStringLiteral("C%1").arg(empresa);
        c.NombreEmpresa = QStringLiteral("Ñandú SA");
        c.Divisa = 'P';
        c.CotizacionDivisa = TImporte(1);
        c.Total = imp(total);
        return c;
    }
    // The caller names the columns. One that can be NULL should be wrapped in IFNULL, or CONCAT_WS
    // drops it and the fields shift.
    QString fila(qint64 id, const char *columnas)
    {
        return columna(
            QStringLiteral("SELECT CONCAT_WS('|', %1) FROM CCEmpre WHERE Id_Comprobante = %2")
                .arg(QString::fromLatin1(columnas))
                .arg(id))
            .join(QLatin1Char(';'));
    }
};

} // namespace pruebas
