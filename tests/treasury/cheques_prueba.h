/*
 * Seeds the rows cheque tests need by direct SQL, after the base fixture's own seeding, and offers
 * two writers that each run one INSERT and hand back the new row's id. A test chains setters on a
 * Cheque value and passes it to cheque(), which turns it into a row. Texts go into the SQL as they
 * are, so they must hold no quote.
 */
#pragma once
// Entity 5 with a point of sale that numbers cheques, two own banks (companies of class 'B', one
// in dollars), a customer and a supplier, and helpers that write checkbooks and cheques as rows.

#include "tests/invoicing/facturacion_prueba.h"

#include <QDate>

namespace pruebas {

class ChequesTesoreriaTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(3, 5, '0007', 'Caja')");
        // Takes the id of the point of sale inserted just above, so it has to follow that insert.
        exec("CALL InicNumeradoresComprobantes(3)");
        // Companies 60 and 61 keep pesos and 62 dollars; bank 63 belongs to entity 6, so a query
        // that leaves out the entity would return it too.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Divisa, Estado) VALUES (60, 5, 1, 'BCO1', 'Banco Uno', 'B', 'P', 20), "
             "(61, 5, 1, 'BCO2', 'Banco Dos', 'B', 'P', 20), "
             "(62, 5, 1, 'BCOD', 'Banco Dolar', 'B', 'D', 20), "
             "(63, 6, 1, 'BOTRA', 'Banco Otra Entidad', 'B', 'P', 20), "
             "(40, 5, 1, 'C40', 'Cuarenta SA', 'C', 'P', 20), "
             "(43, 5, 1, 'P43', 'Proveedor SA', 'P', 'P', 20)");
        // Existing rows for both codes go first, so the rates below are the ones in force: one
        // dollar counts as 1000 pesos.
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES "
             "('P', 'PESOS', '$', 1), ('D', 'DOLARES', 'U$S', 1000)");
    }

    // A checkbook of entity 5 on the bank, numbers desde..hasta; its id.
    qint64 chequera(qint64 banco, qint64 desde, qint64 hasta, int nro = 1, int entidad = 5)
    {
        // The bank's code is looked up in Empresas, so the bank must be seeded before. The
        // quantity is derived from the range, both ends included: 101 to 150 gives 150 - 101 + 1 =
        // 50. The currency is 'P' whichever bank is given.
        exec(QStringLiteral("INSERT INTO Chequeras (Id_Entidad, Id_Sucursal, NroChequera, "
                            "FechaCreacion, Id_BancoPropio, CodigoBanco, Divisa, NroChqDesde, "
                            "NroChqHasta, CantidadChq, Estado) VALUES (%1, 1, %2, CURDATE(), %3, "
                            "(SELECT Codigo FROM Empresas WHERE Id_Empresa = %3), 'P', %4, %5, "
                            "%5 - %4 + 1, 33)")
                 .arg(entidad)
                 .arg(nro)
                 .arg(banco)
                 .arg(desde)
                 .arg(hasta));
        return entero("SELECT MAX(Id_Chequera) FROM Chequeras");
    }

    // A cheque row, given by naming what differs from a live cheque of entity 5 in portfolio,
    // due today, of 100, received from the customer 40.
    struct Cheque
    {
        QString NroInterno_, NroCheque_;
        qint64 IdChequera_ = 0, IdBancoPropio_ = 0, IdRecibidoDe_ = 40, IdEntregadoA_ = 0;
        int Estado_ = 20, Entidad_ = 5;
        bool EnCartera_ = true;
        // Taken from the client's clock when the value is built, whereas chequera() dates its row
        // with the server's CURDATE().
        QDate FechaDeposito_ = QDate::currentDate();
        // Goes into the INSERT unquoted, so it must read as an SQL number.
        const char *Importe_ = "100";

        // The comma operator assigns first and then yields *this, which is what lets the setters
        // be chained.
        Cheque &NroInterno(const char *v) { return NroInterno_ = QLatin1String(v), *this; }
        Cheque &NroCheque(const char *v) { return NroCheque_ = QLatin1String(v), *this; }
        Cheque &IdChequera(qint64 v) { return IdChequera_ = v, *this; }
        Cheque &IdBancoPropio(qint64 v) { return IdBancoPropio_ = v, *this; }
        Cheque &IdRecibidoDe(qint64 v) { return IdRecibidoDe_ = v, *this; }
        Cheque &IdEntregadoA(qint64 v) { return IdEntregadoA_ = v, *this; }
        Cheque &Estado(int v) { return Estado_ = v, *this; }
        Cheque &Entidad(int v) { return Entidad_ = v, *this; }
        Cheque &EnCartera(bool v) { return EnCartera_ = v, *this; }
        Cheque &FechaDeposito(const QDate &v) { return FechaDeposito_ = v, *this; }
        Cheque &Importe(const char *v) { return Importe_ = v, *this; }
    };
    // The cheque as a row; its id.
    qint64 cheque(const Cheque &c)
    {
        // IdBancoPropio_ decides the last two columns: 0 gives EsPropio 0 and Clase 2, any other
        // id gives 1 and 1. The date fills both FechaDeposito and FechaRecibido. The name
        // 'Cuarenta SA' stays even when IdRecibidoDe_ is changed.
        exec(QStringLiteral(
            "INSERT INTO Cheques (Id_Entidad, Id_Sucursal, Id_PtoVta, NroInterno, NroCheque, "
            "Id_Chequera, Id_BancoPropio, CodigoBanco, Estado, EnCartera, FechaDeposito, "
            "FechaRecibido, Importe, Divisa, Cotizacion, Id_RecibidoDe, RecibidoDe, "
            "Id_EntregadoA, EsPropio, Clase) VALUES (%1, 1, 3, '%2', '%3', %4, %5, 'BNA', %6, %7, "
            "'%8', '%8', %9, 'P', 1, %10, 'Cuarenta SA', %11, %12, %13)")
                 .arg(c.Entidad_)
                 .arg(c.NroInterno_, c.NroCheque_)
                 .arg(c.IdChequera_)
                 .arg(c.IdBancoPropio_)
                 .arg(c.Estado_)
                 .arg(c.EnCartera_ ? 1 : 0)
                 .arg(c.FechaDeposito_.toString(Qt::ISODate))
                 .arg(QLatin1String(c.Importe_))
                 .arg(c.IdRecibidoDe_)
                 .arg(c.IdEntregadoA_)
                 .arg(c.IdBancoPropio_ != 0 ? 1 : 0)
                 .arg(c.IdBancoPropio_ != 0 ? 1 : 2));
        // The highest id is the new row's as long as ids grow and nobody else inserts in between.
        return entero("SELECT MAX(Id_Cheque) FROM Cheques");
    }
};

} // namespace pruebas
