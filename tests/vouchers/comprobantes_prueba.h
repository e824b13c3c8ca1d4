/*
 * Builds the fixture that voucher tests share. sembrar inserts the entities and the branch, SetUp
 * makes entity 5 and branch 1 current and loads the type sets, and TearDown undoes this in
 * reverse. A test takes comprobanteCompleto or a record of its own and passes it to guardar, which
 * inserts it and returns its id. The PrintTo overloads let a failed comparison show amounts and
 * texts readably.
 */
#pragma once
// A company database with the main data module and the voucher store connected, entity 5
// (a final consumer) and its branch 1 current, the type sets of that condition, and a voucher
// record with every field filled with a value of its own.

#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesiondtmod.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"

#include <ostream>

// GoogleTest finds PrintTo through the namespace of the printed type, so this overload stays
// outside pruebas.
inline void PrintTo(const TImporte &v, std::ostream *os)
{
    *os << v.toString().toStdString();
}

#ifndef CORVANTA_PRINTTO_QSTRING
#define CORVANTA_PRINTTO_QSTRING
// In a Qt built inside a namespace, QString lives there, and the overload must too. The macro
// guard prevents a redefinition when another header brings the same printer.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
#endif

namespace pruebas {

constexpr qint64 kEntidad = 5;

// An exact amount from its text.
inline TImporte imp(const char *texto)
{
    // Going through text keeps decimals such as 0.05 exact, which a double could not.
    return TImporte::DesdeTexto(QString::fromLatin1(texto));
}

// Every field with a value no other field has, so that two columns swapped show.
inline TRComprobante comprobanteCompleto()
{
    // IdComprobante is not filled here; guardar returns it after the insert.
    TRComprobante c;
    c.IdEntidad = kEntidad;
    c.IdSucursal = 1;
    c.IdPtoVta = 3;
    c.TipoComprobante = 13;
    c.NroPtoVta = QStringLiteral("0003");
    c.NroComprobante = QStringLiteral("00000123");
    c.Fecha = QDateAFecha(QDate(2026, 3, 14));
    c.Vence = QDateAFecha(QDate(2026, 4, 13));
    c.Vence2 = QDateAFecha(QDate(2026, 5, 13));
    c.IdVendedor = 41;
    c.CodigoVendedor = QStringLiteral("V41");
    c.IdEmpresa = 77;
    c.CodigoEmpresa = QStringLiteral("C77");
    c.NombreEmpresa = QStringLiteral("Ñandú Hermanos SRL");
    c.CodCondIva = 4;
    c.IdCondPago = 6;
    c.TipoDoc = 80;
    c.NroCUIT = QStringLiteral("30712345678");
    c.FechaPago = QDateAFecha(QDate(2026, 3, 20));
    c.FechaLibroIVA = QDateAFecha(QDate(2026, 3, 31));
    // The amounts agree: 1000.25 + 210.05 = 1210.3, while TotalVto and Saldo sit one cent either
    // side so that a swap shows.
    c.SubTotal = imp("1000.25");
    c.IVA = imp("210.05");
    c.Total = imp("1210.3");
    c.TotalVto = imp("1210.31");
    c.Total2Vto = imp("1250.75");
    c.Saldo = imp("1210.29");
    // Negative and with nine decimals, so a lost sign or a rounding to cents shows.
    c.SaldoCtaCte = imp("-5000.123456789");
    c.PorcComisionVendedor = imp("3.5");
    // 3.5% of 1000.25 is 35.00875, rounded to cents.
    c.ImporteComisionVendedor = imp("35.01");
    c.PorTipoComprobante = 25;
    c.PorNroComprobante = QStringLiteral("456");
    c.CodigoProvincia = 2;
    c.IdEmisor = 88;
    c.CodigoEmisor = QStringLiteral("E88");
    c.NetoGravado = imp("1000.2");
    c.NetoNoGravado = imp("0.05");
    c.Divisa = 'D';
    c.IdGarante = 99;
    c.CodigoGarante = QStringLiteral("G99");
    c.DireccionEmpresa = QStringLiteral("Av. Siempre Viva 742");
    c.LocalidadEmpresa = QStringLiteral("Rosario");
    c.ProvinciaEmpresa = QStringLiteral("Santa Fe");
    c.NroCompHasta = QStringLiteral("130");
    c.Descuentos = QStringLiteral("10+5");
    c.IdCodigoEntregado = 101;
    c.CodigoEntregado = QStringLiteral("ENT");
    c.NombreEntregado = QStringLiteral("Entrega");
    c.IdCodigoRecibido = 102;
    c.CodigoRecibido = QStringLiteral("REC");
    c.NombreRecibido = QStringLiteral("Recibe");
    c.FechaRecibido = QDateAFecha(QDate(2026, 3, 15));
    c.Concepto = QStringLiteral("Servicio de marzo");
    c.Responsable = QStringLiteral("Pérez");
    c.Hora = QTimeAFecha(QTime(13, 45, 10));
    c.PaisEmpresa = QStringLiteral("Argentina");
    c.CostoGravadoTotal = imp("600.1");
    c.CostoNoGravadoTotal = imp("0.9");
    c.CotizacionDivisa = imp("1050.5");
    c.TotalCierreTarjetas = imp("11.11");
    c.TotalCierreContado = imp("22.22");
    c.TotalCierreDivisa = imp("33.33");
    c.TotalCierreCheques = imp("44.44");
    c.ImpRetPercImpInternos = imp("1.01");
    c.ImpRetPercUnitaria = imp("2.02");
    c.ImpRetPercIngBrutos = imp("3.03");
    c.ImpRetPercGanancias = imp("4.04");
    c.ImpRetPercIVA = imp("5.05");
    // Sum of the five amounts above: 1.01 + 2.02 + 3.03 + 4.04 + 5.05.
    c.TotalOtrosTributos = imp("15.15");
    c.AfectoStock = true;
    c.CAIE = QStringLiteral("76123456789012");
    c.CAIEVto = QDateAFecha(QDate(2026, 3, 24));
    c.Estado = 2;
    c.Usuario = QStringLiteral("cajero");
    return c;
}

class ComprobantesTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
             "(5, '20111111112', 'Cinco SA', 1), (6, '20222222223', 'Seis SA', 1)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre) VALUES (1, 5, 'Central')");
    }
    void SetUp() override
    {
        DtModSessionTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it must be checked here
        // before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
        // The 1 matches the CodCondIVA that sembrar gives entity 5.
        InicializarTiposComprobantes(1, false, true);
    }
    void TearDown() override
    {
        // Runs even when SetUp stopped early, so the sets may not have been loaded.
        LimpiarTiposComprobantes();
        DtModSessionTest::TearDown();
    }

    // A stored voucher of the current entity with the given fields and the rest empty.
    qint32 guardar(TRComprobante c)
    {
        // Must exist before the insert, to catch the messages it raises.
        MsjGuion guion;
        // EXPECT, since ASSERT cannot be used in a function that returns a value; after a failure
        // the test goes on.
        EXPECT_TRUE(InsertarComprobante(c));
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
        return c.IdComprobante;
    }
};

} // namespace pruebas
