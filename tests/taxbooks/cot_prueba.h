#pragma once
// A company database for the transport operations: entity 5 (CUIT 20-11111111-2, "Cinco SA")
// whose branch is in Rosario (Santa Fe) at "San Martín 100", a customer with three delivery
// places (one in a "capital", one without street number), a carrier, articles with and without
// their nomenclator code, and vouchers with their delivery place and article lines.

#include "taxbooks/cot/operacionescot.h"
#include "tests/support/msjguion.h"
#include "tests/taxbooks/libroiva_prueba.h"

#include <QStringList>

namespace cot {

// Vouchers of the fixture.
enum : qint32 {
    kRemitoLaPlata = 1, // delivery note, "Diagonal Norte 1250", carrier 2, two lines
    kFacturaCapital = 2, // invoice A to the "Capital Federal" place
    kRemitoSinArticulos = 3,
    kRemitoSinLugar = 4,
    kRemitoSinCodigo = 5, // its article has no nomenclator code
    kRemitoUnidadRara = 6, // its article's unit has no value for the agency
    kRemitoSinNumero = 7, // to "Ruta Provincial", without street number
};

class COTTest : public libroiva::LibroIVATest
{
protected:
    void sembrarLibro() override
    {
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Clase, Codigo, Nombre, CUIT, Estado) "
             "VALUES (1, 5, 'C', 'C1', 'Ferretería Núñez', '30-70000000-1', 20), "
             "(2, 5, 'R', 'T1', 'Expreso Sur', '30-71111111-9', 20)");
        exec("INSERT INTO Empresas_LugaresEntrega (Id_EmpLugEntrega, Id_Empresa, Descripcion, "
             "CodigoProvincia, Provincia, Localidad, CodPostal, Direccion, Piso, UF, "
             "Id_Transporte, Estado) VALUES "
             "(10, 1, 'Casa', 2, 'Buenos Aires', 'La Plata', '1900', 'Diagonal Norte 1250', '3', "
             "'B', 2, 20), "
             "(11, 1, 'Centro', 1, 'Capital Federal', 'CABA', 'C1001', 'Florida 500', '', '', 0, "
             "20), "
             "(12, 1, 'Campo', 2, 'Buenos Aires', 'Tandil', '7000', 'Ruta Provincial', '', '', 0, "
             "20)");
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, CodigoCOT, "
             "Id_Unidad, Estado) VALUES "
             "(100, 5, 'A1', 'ACEITE DE GIRASOL', '980101', 1, 20), "
             "(101, 5, 'A2', 'YERBA MATE ELABORADA CON PALO EN PAQUETES DE MEDIO KILO', '980103', "
             "7, 20), "
             "(102, 5, 'A3', 'SIN CODIGO', '', 1, 20), "
             "(103, 5, 'A4', 'UNIDAD RARA', '980101', 6, 20)");
        const struct
        {
            qint32 id;
            int tipo;
            const char *nro;
            int lugar;
        } comps[] = {
            { kRemitoLaPlata, 25, "00000101", 10 },
            { kFacturaCapital, 12, "00000202", 11 },
            { kRemitoSinArticulos, 25, "00000103", 12 },
            { kRemitoSinLugar, 25, "00000104", 0 },
            { kRemitoSinCodigo, 25, "00000105", 12 },
            { kRemitoUnidadRara, 25, "00000106", 12 },
            { kRemitoSinNumero, 25, "00000107", 12 },
        };
        for (const auto &c : comps)
            remito(c.id, c.tipo, c.nro, c.lugar);
        lineas(kRemitoLaPlata, { { 100, "2.5" }, { 101, "3" } });
        lineas(kFacturaCapital, { { 100, "1" } });
        lineas(kRemitoSinLugar, { { 100, "1" } });
        lineas(kRemitoSinCodigo, { { 100, "1" }, { 102, "1" } });
        lineas(kRemitoUnidadRara, { { 103, "1" } });
        lineas(kRemitoSinNumero, { { 100, "1" } });
        // An annulled line is not a line of the voucher.
        exec("INSERT INTO Ventas (Id_Comprobante, Id_Entidad, Id_Articulo, CodigoArticulo, "
             "DescripcionArticulo, Cantidad, Precio, Estado) VALUES (3, 5, 100, 'A1', 'ANULADO', "
             "1, 10, 3)");
    }

    // A voucher of the entity with its delivery place (0: none).
    void remito(qint32 id, int tipo, const char *nro, int lugar)
    {
        factura({ .Id = id, .Tipo = tipo, .Nro = nro });
        exec(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, Id_Entidad, Id_EmpLugEntrega) "
                            "VALUES (%1, 5, %2)")
                 .arg(id)
                 .arg(lugar));
    }
    void lineas(qint32 comp, const QList<QPair<int, const char *>> &articulos)
    {
        for (const auto &a : articulos)
            exec(QStringLiteral(
                "INSERT INTO Ventas (Id_Comprobante, Id_Entidad, Id_Articulo, CodigoArticulo, "
                "DescripcionArticulo, Cantidad, Precio, Estado) SELECT %1, 5, Id_Articulo, "
                "Codigo, Descripcion, %2, 10, 20 FROM Articulos WHERE Id_Articulo = %3")
                     .arg(comp)
                     .arg(QLatin1String(a.second))
                     .arg(a.first));
    }

    // An operation of these vouchers stored through the data routines; its id.
    qint64 operacion(const QList<qint32> &comps, const QString &patente = QStringLiteral("AB123CD"))
    {
        MsjGuion guion;
        TRCOT op;
        NuevaOperacionCOT(op);
        op.Patente = patente;
        PrepararComprobantesCOT(0);
        for (const qint32 c : comps)
            EXPECT_TRUE(AsociarComprobanteCOT(0, c)) << guion.textos().join('|').toStdString();
        const qint64 id = GrabarOperacionCOT(op);
        EXPECT_NE(id, 0) << guion.textos().join('|').toStdString();
        return id;
    }

    QString fila(const QString &sql) { return valor(sql).toString(); }
};

} // namespace cot
