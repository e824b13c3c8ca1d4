#pragma once
// A company database for the VAT book: entity 5 (a registered VAT payer) and its branch 1
// current with the type sets of that condition, point of sale 3, and vouchers written straight
// into Facturas.

#include "foundation/dtmodfiltro.h"
#include "taxbooks/datoslibroiva.h"
#include "tests/support/sesiondtmod.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <gtest/gtest.h>

namespace libroiva {

constexpr qint64 kEntidad = 5;

// A voucher row; what is not given takes a plain value.
struct TFac
{
    int Id;
    int Tipo;
    const char *Nro;
    const char *Total = "121.00";
    int CondIva = 2;
    const char *NetoNoGravado = "0";
    int Estado = 20;
    qint64 Entidad = kEntidad;
    const char *FechaLiva = "2026-03-10";
    const char *Divisa = "P";
    const char *Cotizacion = "1";
    const char *PtoVta = "0003";
    const char *Cuit = "30712345678";
    const char *Fecha = "2026-03-09";
    int Provincia = 2;
};

class LibroIVATest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
             "(5, '20111111112', 'Cinco SA', 2), (6, '20222222223', 'Seis SA', 2)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Titulo1, Direccion, "
             "Localidad, CodigoProvincia, CodPostal, LIVAVentaProximoNroHoja, "
             "LIVACompraProximoNroHoja) VALUES (1, 5, 'Central', 'Cinco Sociedad Anónima', "
             "'San Martín 100', 'Rosario', 21, '2000', 7, 40)");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "CodActividad) VALUES (3, 5, '0003', 'Mostrador', 620100), "
             "(4, 5, '0004', 'Web', 620100)");
        sembrarLibro();
    }
    virtual void sembrarLibro() { }

    void factura(const TFac &f)
    {
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, NombreEmpresa, "
            "CodCondIva, TipoDocumento, NroCUIT, SubTotal, IVA, Total, Saldo, NetoGravado, "
            "NetoNoGravado, Divisa, CotizacionDivisa, Estado, CodigoProvincia) VALUES (%1, %2, "
            "1, %3, %4, '%5', '%6', '%7', '%8', 'Cliente %1', %9, 80, '%10', %11 / 1.21, "
            "%11 - %11 / 1.21, %11, %11, %11 / 1.21, %12, '%13', %14, %15, %16)")
                 .arg(f.Id)
                 .arg(f.Entidad)
                 .arg(QLatin1String(f.PtoVta) == QLatin1String("0004") ? 4 : 3)
                 .arg(f.Tipo)
                 .arg(QLatin1String(f.PtoVta), QLatin1String(f.Nro), QLatin1String(f.Fecha),
                     QLatin1String(f.FechaLiva))
                 .arg(f.CondIva)
                 .arg(QLatin1String(f.Cuit), QLatin1String(f.Total), QLatin1String(f.NetoNoGravado),
                     QLatin1String(f.Divisa), QLatin1String(f.Cotizacion))
                 .arg(f.Estado)
                 .arg(f.Provincia));
    }

    void SetUp() override
    {
        DtModSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
        InicializarTiposComprobantes(2, false, true);
    }
    void TearDown() override
    {
        BorrarTmpCompLIVA();
        LimpiarTiposComprobantes();
        DtModSessionTest::TearDown();
    }

    static TParametrosLibroIVA parametros(TClaseLIva clase, qint64 formato = 2)
    {
        TParametrosLibroIVA p;
        p.Clase = clase;
        p.IdFormato = formato;
        p.Desde = QDateAFecha(QDate(2026, 3, 1));
        p.Hasta = QDateAFecha(QDate(2026, 3, 31));
        return p;
    }
};

} // namespace libroiva
