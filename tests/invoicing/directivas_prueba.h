/*
 * Seeds the rows that sales directives refer to and gives tests one-call inserts for directives
 * and past sales. A test calls directiva() first and passes the id it returns to empresa(),
 * vendedor(), articulo() or ptoVta(), which add one row each to that directive's lists; venta()
 * needs no directive and writes the sales history. The seeded ids to pass are customers 40 and 41,
 * sellers 60 and 61, points of sale 1 and 2, and articles 1 and 2.
 */
#pragma once
// Entity 5 with two customers, two sellers, two points of sale and two articles, the article
// module, and helpers that write sales directives, their lists and sales lines.

#include "articles/dtmodarticulos.h"
#include "tests/invoicing/facturacion_prueba.h"

namespace pruebas {

class DirectivasPrueba : public FacturacionArticulosTest
{
protected:
    void sembrar() override
    {
        // The entity and its branch go in first, since the rows below name entity 5 and branch 1.
        FacturacionTest::sembrar();
        // Customers and sellers share this table and differ by Clase: 40 and 41 are 'C', 60 and 61
        // are 'V'.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Estado) VALUES (40, 5, 1, 'C40', 'Cuarenta SA', 'C', 20), "
             "(41, 5, 1, 'C41', 'Otro Cliente', 'C', 20), (60, 5, 1, 'V60', 'Vendedor Uno', 'V', "
             "20), "
             "(61, 5, 1, 'V61', 'Vendedor Dos', 'V', 20)");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Id_PtoVtaClase) VALUES (1, 5, '0001', 'Manual', 1), (2, 5, '0002', 'Otro', 1)");
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Estado) VALUES "
             "(1, 5, 'A1', 'Tornillo', 20), (2, 5, 'A2', 'Tuerca', 20)");
    }

    // A directive of the entity; returns its id. Its lists are added with the helpers below.
    qint64 directiva(const char *nombre, int tipo, int plazo, bool todosEmp, bool todosVend,
        bool todosArt, bool todosPtos)
    {
        // The flags are written as 0 or 1. The name goes between the quotes as it is, so it can't
        // contain an apostrophe.
        exec(QStringLiteral(
            "INSERT INTO DirectivasDeVentas (Id_Entidad, Nombre, Id_DirectVenParam, "
            "Id_Plazo, AplicaATodosEmp, AplicaATodosVendedor, AplicaATodosArt, "
            "AplicaATodosPtosVts, Estado) VALUES (5, '%1', %2, %3, %4, %5, %6, %7, 20)")
                 .arg(QString::fromUtf8(nombre))
                 .arg(tipo)
                 .arg(plazo)
                 .arg(int(todosEmp))
                 .arg(int(todosVend))
                 .arg(int(todosArt))
                 .arg(int(todosPtos)));
        // Takes the highest id as the new row's, so it has to run right after the insert.
        return entero(QStringLiteral("SELECT MAX(Id_Directiva) FROM DirectivasDeVentas"));
    }
    // Passing estado gives a list row in a state other than the usual 20.
    void empresa(qint64 dir, qint64 id, int estado = 20)
    {
        exec(QStringLiteral("INSERT INTO DirectivasDeVentasEmpresas (Id_Directiva, Id_Empresa, "
                            "Estado) VALUES (%1, %2, %3)")
                 .arg(dir)
                 .arg(id)
                 .arg(estado));
    }
    void vendedor(qint64 dir, qint64 id)
    {
        exec(QStringLiteral("INSERT INTO DirectivasDeVentasVendedores (Id_Directiva, Id_EmpVend) "
                            "VALUES (%1, %2)")
                 .arg(dir)
                 .arg(id));
    }
    void articulo(qint64 dir, qint64 id, const char *valor)
    {
        exec(QStringLiteral("INSERT INTO DirectivasDeVentasArticulos (Id_Directiva, Id_Articulo, "
                            "ValorVariant) VALUES (%1, %2, '%3')")
                 .arg(dir)
                 .arg(id)
                 .arg(QString::fromLatin1(valor)));
    }
    void ptoVta(qint64 dir, qint64 id)
    {
        exec(QStringLiteral("INSERT INTO DirectivasDeVentasPtosVtas (Id_Directiva, Id_PtoVta) "
                            "VALUES (%1, %2)")
                 .arg(dir)
                 .arg(id));
    }
    // A sales line: `dias` days before today.
    void venta(int articulo, int empresa, int vendedor, int pto, const char *cantidad,
        const char *precio, int dias = 0, int estado = 20)
    {
        // Values follow the column order, not the parameter order: venta(1, 40, 60, 2, "3",
        // "10.50", 4) writes point of sale 2, the date four days back, company 40, article 1,
        // quantity 3, price 10.50, seller 60 and state 20. Quantity and price go in unquoted, so
        // they need a decimal point. With diasAlMesPasado() as dias, a test run on the 17th goes
        // back 17 days, to the last day of the month before.
        exec(
            QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_PtoVta, Fecha, TipoComprobante, "
                           "Id_Empresa, Id_Articulo, Cantidad, Precio, Id_Vendedor, Estado) VALUES "
                           "(5, %1, CURDATE() - INTERVAL %2 DAY, 13, %3, %4, %5, %6, %7, %8)")
                .arg(pto)
                .arg(dias)
                .arg(empresa)
                .arg(articulo)
                .arg(QString::fromLatin1(cantidad), QString::fromLatin1(precio))
                .arg(vendedor)
                .arg(estado));
    }
    // Days back to a day of last month.
    int diasAlMesPasado() const { return QDate::currentDate().day(); }
};

} // namespace pruebas
