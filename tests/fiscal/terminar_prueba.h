#pragma once
// The invoicing screen typed into and finished with F9 as a user does, with the fiscal printer
// driver and the e-invoicing client registered as at start-up.

#include "fiscal/kzfiscal.h"
#include "fiscal/serviciosfe.h"
#include "tests/invoicing/grabacion_prueba.h"

#include <QApplication>
#include <QTest>

namespace pruebas {

class TerminarTest : public GrabacionFacturadorTest
{
protected:
    void sembrar() override
    {
        GrabacionFacturadorTest::sembrar();
        // A final consumer.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Direccion, Recargo, TipoPrecio, Id_Pais, "
             "CodigoProvincia, CuentaCC, Divisa, Estado) VALUES (44, 5, 1, 'C44', 'Juan Pérez', "
             "'C', 1, 96, '20123456', 'Belgrano 12', 0, 1, 200, 3, 0, 'P', 20)");
    }
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        if (HasFatalFailure())
            return;
        // The save's outside steps are on their fallbacks: the printer and the agency come back.
        RegistrarServiciosFiscal();
        RegistrarServiciosFE();
    }

    // "Terminar [F9]" as the user presses it, on the line grid.
    static void terminar(TFrmFacturador &frm)
    {
        QTest::keyClick(frm.DBGrdFact, Qt::Key_F9);
        QApplication::processEvents();
    }

    QString columnaFactura(const char *columna, int tipo)
    {
        return valor(QStringLiteral("SELECT %1 FROM Facturas WHERE TipoComprobante = %2")
                         .arg(QString::fromLatin1(columna))
                         .arg(tipo))
            .toString();
    }
};

} // namespace pruebas
