#pragma once
// Invoices of point of sale 3 for the summary and mass-printing tests: a layout "fact" of type
// 12 (and its "_Resumen" twin) in the test's layout folder, and stored invoices with companion
// rows of two lines.

#include "tests/printing/impresion_prueba.h"

namespace impresion {

inline const char *const kLayoutFactura = R"(
pagina papel=9 ancho=794 alto=560 orientacion=vertical renglones=10 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=9 color=000000
figura top=10 left=10 alto=540 ancho=774 pluma=1 "Marco"
texto top=20 left=20 alto=16 negrita "NombreEmisor"
texto top=20 left=440 alto=20 tam=13 negrita "{TITULO}"
texto top=44 left=440 alto=16 "NroCompYNroPtoVta"
texto top=62 left=440 alto=16 "FechaComprobante"
texto top=80 left=20 alto=16 "NombreCliente"
texto top=120 left=20 alto=18 "DescripcionRn"
texto top=120 left=220 alto=18 "CantidadRn"
texto top=120 left=300 alto=18 "ImporteUnitRn"
texto top=120 left=380 alto=18 "PorcDescuentoRn"
texto top=120 left=440 alto=18 "ImpDescuentoRn"
texto top=120 left=520 alto=18 "PorcIVARn"
texto top=120 left=600 alto=18 "ImporteTotalRn"
texto top=500 left=440 alto=18 negrita "TotalComprobante"
)";

class FacturasTest : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString layout = QString::fromUtf8(kLayoutFactura);
        GuardarLayoutDescrito(
            puesto.archivo("fact.frm"), QString(layout).replace("{TITULO}", "FACTURA"));
        GuardarLayoutDescrito(
            puesto.archivo("fact_Resumen.frm"), QString(layout).replace("{TITULO}", "RESUMEN"));
        archivos::escribir(puesto.archivo("forms.ini"), "[Frm7]\r\nFactura-A=fact\r\n");
    }

    // A stored invoice A with its companion header and two lines: 10 x 100 with 10 % off and
    // 21 % VAT, and 4 x 125 exempt (no net base). `cabecera` adds header columns and values.
    TRComprobante factura(const QString &numero, const QString &empresa = "Ferretería Núñez",
        const QString &columnas = {}, const QString &valores = {},
        const std::function<void(TRComprobante &)> &ajustar = {})
    {
        const qint32 id = guardarComprobante(12, numero, empresa, ajustar);
        guardarCalculo(id, 12, numero, columnas, valores);
        exec(QStringLiteral(
            "INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, CodigoArticulo, Descripcion, "
            "Cantidad, CantTotal, TotalSDescFRM, PorcDescuento, TotalxCantCDescFRM, "
            "ImporteNetoTotalBase, ImporteIVABase, PorcAlicuotaIVA) VALUES "
            "(%1, 1, 'ART-001', 'Tornillo hexagonal', 10, 10, 100, 10, 900, 900, 189, 21), "
            "(%1, 2, 'ART-002', 'Servicio exento', 4, 4, 125, 0, 500, 0, 0, 0)")
                 .arg(id));
        return ultimo;
    }
};

} // namespace impresion
