/*
 * Gives report tests a seeded database session and somewhere for previews to go. The base
 * fixture's SetUp runs first; the entity, branch, voucher types and user are then set on top of
 * that session, and the PDF preview catcher comes last. sembrar writes the shared rows and ends in
 * sembrarReporte, where a derived fixture adds its own vouchers through factura and renglon.
 * TearDown goes the other way, dropping the catcher before the session.
 */
#pragma once
// A company database for the voucher reports: entity 5 with its branch 1 current and the sales
// types of a registered VAT payer, points of sale 3 and 4, customers, sellers, zones, and
// vouchers and their lines written straight into Facturas and Ventas; a logged-in user "ana"
// (not the supervisor, limited to the current entity and branch) and every preview sent to a
// PDF.

#include "foundation/dtmodescalares.h"
#include "foundation/parametrossql.h"
#include "platform/hook.h"
#include "platform/report/report.h"
#include "printing/reportegrilla.h"
#include "reports/dialogosreportes.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesiondtmod.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace reportes {

// The SQL in sembrar and renglon writes this entity as a literal 5, so a change here must be made
// there too or the rows end up under different entities.
constexpr qint64 kEntidad = 5;
constexpr qint32 kUsuario = 7;

// A voucher row; what is not given takes a plain value.
struct TFac
{
    int Id;
    // factura selects the company and the seller from Empresas, so both ids must be seeded there;
    // an unknown one makes the INSERT ... SELECT add no row.
    int Empresa; // 101.. customers, 201.. sellers
    const char *Saldo = "100.00";
    int Tipo = 13; // Factura B
    int Estado = 2;
    const char *Fecha = "2026-03-10";
    int Vendedor = 201;
    int PtoVta = 3;
    qint64 Entidad = kEntidad;
    // Give it when the voucher's balance differs from its amount, such as an annulled voucher with
    // balance 0.00 and total 75.00.
    const char *Total = nullptr; // the balance when not given
    int Provincia = 2;
    const char *Divisa = "P";
};

class ReportesTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        // Entity 6 is there so that a test can store rows of another entity and check that
        // listings leave them out.
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
             "(5, '20111111112', 'Cinco SA', 2), (6, '20222222223', 'Seis SA', 2)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, Titulo1) VALUES "
             "(1, 5, 'Central', 'Cinco Sociedad Anónima')");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(3, 5, '0003', 'Mostrador'), (4, 5, '0004', 'Web'), (5, 5, '0005', 'Depósito')");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, Direccion, "
             "Localidad, Telefono, Id_Categoria) VALUES "
             "(101, 5, '101', 'Almacén Norte', 'C', 'Mitre 10', 'Rosario', '4400001', 1), "
             "(102, 5, '102', 'Bazar Sur', 'C', 'Sarmiento 20', 'Funes', '4400002', 2), "
             "(103, 5, '103', 'Corralón Oeste', 'P', 'Roca 30', 'Pérez', '4400003', 1), "
             "(201, 5, 'V1', 'Vendedor Uno', 'V', '', '', '', 0), "
             "(202, 5, 'V2', 'Vendedor Dos', 'V', '', '', '', 0)");
        exec("INSERT INTO Empresas_Clases (Tipo, Id_Entidad, Nombre, NombrePlural, Orden, Activo) "
             "VALUES ('C', 5, 'Cliente', 'Clientes', 1, 1), ('P', 5, 'Proveedor', 'Proveedores', "
             "2, 1), ('V', 5, 'Vendedor', 'Vendedores', 3, 1)");
        exec("INSERT INTO Zonas (Id_Zona, Id_Entidad, Codigo, Descripcion) VALUES "
             "(1, 5, 'Z1', 'Norte'), (2, 5, 'Z2', 'Sur'), (3, 5, 'Z3', 'Vacía')");
        exec("INSERT INTO Empresas_Zonas (Id_Empresa, Id_Zona, Estado) VALUES "
             "(101, 1, 20), (102, 2, 20), (103, 1, 20)");
        sembrarReporte();
    }
    // Runs after the companies and points of sale are stored, which factura depends on.
    virtual void sembrarReporte() { }

    void factura(const TFac &f)
    {
        const QString total = QLatin1String(f.Total ? f.Total : f.Saldo);
        // Each arg() call fills the lowest markers still open, so the calls must keep the order of
        // the numbers; the three-text call fills %7 to %9 at once. The net is the total divided by
        // 1.21 and the VAT is the rest: a total of 121 gives 100 and 21. The id also makes the
        // voucher number and concept: 7 becomes '00000007' and 'c7'.
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Vence, Id_Empresa, CodigoEmpresa, "
            "NombreEmpresa, Id_Vendedor, CodigoVendedor, NroCUIT, NetoGravado, NetoNoGravado, "
            "SubTotal, IVA, IVARNI, Total, Saldo, Divisa, CotizacionDivisa, Estado, "
            "CodigoProvincia, Concepto) SELECT %1, %2, 1, %3, %4, LPAD(%3, 4, '0'), LPAD(%1, 8, "
            "'0'), '%5', '%5', E.Id_Empresa, E.Codigo, E.Nombre, %6, V.Codigo, '30712345678', "
            "%7 / 1.21, 0, %7 / 1.21, %7 - %7 / 1.21, 0, %7, %8, '%9', 1, %10, %11, 'c%1' FROM "
            "Empresas AS E, Empresas AS V WHERE E.Id_Empresa = %12 AND V.Id_Empresa = %6")
                 .arg(f.Id)
                 .arg(f.Entidad)
                 .arg(f.PtoVta)
                 .arg(f.Tipo)
                 .arg(QLatin1String(f.Fecha))
                 .arg(f.Vendedor)
                 .arg(total, QLatin1String(f.Saldo), QLatin1String(f.Divisa))
                 .arg(f.Estado)
                 .arg(f.Provincia)
                 .arg(f.Empresa));
    }
    void renglon(int idVenta, int idComprobante, const char *codigo, const char *cantidad,
        const char *precio, const char *descuento = "0")
    {
        // Quantity, price and discount go into the statement unquoted, so they must be valid SQL
        // numbers with a decimal point.
        exec(QStringLiteral("INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Comprobante, "
                            "CodigoArticulo, DescripcionArticulo, Cantidad, Precio, Descuento, "
                            "Estado) VALUES (%1, 5, %2, '%3', 'Artículo %3', %4, %5, %6, 20)")
                 .arg(idVenta)
                 .arg(idComprobante)
                 .arg(QLatin1String(codigo), QLatin1String(cantidad), QLatin1String(precio),
                     QLatin1String(descuento)));
    }

    void SetUp() override
    {
        DtModSessionTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this stops the
        // setup from going on without a session.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
        InicializarTiposComprobantes(2, false, true);
        FijarEsSupervisor([] { return false; });
        UsuarioActual.IdUsuario = kUsuario;
        UsuarioActual.Usuario = QStringLiteral("ana");
        UsuarioActual.FiltraSisXEntActiva = true;
        UsuarioActual.FiltraSisXSucActiva = true;
        ASSERT_TRUE(carpeta.isValid());
        vista = std::make_unique<impresion::VistaAPdf>(carpeta.path());
    }
    void TearDown() override
    {
        vista.reset();
        LimpiarTiposComprobantes();
        DtModSessionTest::TearDown();
    }

    // Permission 17 ("Permite ver Costos") for "ana".
    void concederCostos()
    {
        exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, "
                            "Estado) VALUES (%1, 'ana', 17, '', 20)")
                 .arg(kUsuario));
    }

    // The SELECT statements the main connection has run so far.
    static qint64 selectsDtMod()
    {
        // SHOW is not counted in Com_select, so reading the counter does not change it, and
        // SESSION keeps other connections out of the figure. Two readings can therefore be
        // compared directly.
        auto q = ConsultaDtMod({ QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'") });
        q->open();
        return TextoCampo(*q, "Value").toLongLong();
    }

    // Declared before vista so that it is destroyed after it: the folder outlives the object that
    // was given its path.
    QTemporaryDir carpeta;
    std::unique_ptr<impresion::VistaAPdf> vista;
};

} // namespace reportes
