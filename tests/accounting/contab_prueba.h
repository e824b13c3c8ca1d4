#pragma once
// A company database of entity 5 with its fiscal year 2026 (id 1) stored but not yet chosen as
// the active one: the accounting settings row is made by the program's first accounting call.

#include "accounting/dtmodcontab.h"
#include "tests/invoicing/facturacion_prueba.h"

namespace pruebas {

class ContabTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO ContabEjercicios (Id_Ejercicio, Id_Entidad, Periodo, FDesde, FHasta) "
             "VALUES (1, 5, '2026', '2026-01-01', '2026-12-31')");
    }

    // The settings row with the fiscal year 2026 active and loaded.
    void activarEjercicio()
    {
        {
            MsjGuion guion;
            ASSERT_TRUE(AbrirContabDatos(false));
        }
        exec("UPDATE ContabDatos SET Id_EjercicioActivo = 1 WHERE Id_Entidad = 5");
        ASSERT_TRUE(AbrirContabDatos());
    }
};

} // namespace pruebas
