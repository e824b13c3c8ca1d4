#pragma once
// The company database the invoicing benchmarks start from: entity 5 with its branch 1 and VAT
// rates, the main data module connected and positioned, the voucher types loaded; and the sales
// of 8 workstations seeded into it.

#include "bench/basebench.h"
#include "bench/reproduccion.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "vouchers/tiposcomprobantes.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace bench {

// Empty when anything failed (already told on stderr or by the connection).
inline QString AbrirBaseFacturacion(const QString &prefijo)
{
    const QString base = CrearBaseEmpresaBench(prefijo, [](QSqlDatabase a, const QString &base) {
        run(a,
            QStringLiteral("INSERT INTO `%1`.Entidades (Id_Entidad, NroCUIT, RazonSocial, "
                           "CodCondIVA) VALUES (5, '20111111112', 'Cinco SA', 2)")
                .arg(base));
        run(a,
            QStringLiteral("INSERT INTO `%1`.Sucursales (Id_Sucursal, Id_Entidad, Nombre) "
                           "VALUES (1, 5, 'Central')")
                .arg(base));
        run(a, QStringLiteral("CALL `%1`.InicTasasIVA(5)").arg(base));
    });
    if (base.isEmpty())
        return {};
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, base))
        return {};
    PosicionarEntidad(5);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    return base;
}

// Article codes: five shared, or five of the workstation's own; rates 21% and 10.5% alternate.
inline QByteArray CodigoArticulo(int p, int k, bool propio)
{
    return propio ? QByteArray("P") + QByteArray::number(p) + 'A' + QByteArray::number(k)
                  : QByteArray("A") + QByteArray::number(k);
}

// A customer C40 + p and a point of sale p + 1 (with its numerators) for each workstation, the
// five shared articles and five of each workstation's own.
inline void SembrarVentasPorPuesto(QSqlDatabase db)
{
    QStringList sql { QStringLiteral(
                          "UPDATE Sucursales SET DecimalesPrecios = 2 WHERE Id_Sucursal = 1"),
        QStringLiteral("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')"),
        QStringLiteral("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('P', "
                       "'PESOS', '$', 1)") };
    QStringList empresas, ptos, articulos;
    for (int p = 0; p < kPuestos; ++p) {
        empresas << QStringLiteral("(%1, 5, 1, 'C%1', 'Cliente %1 SA', 'C', 2, 80, '20111111112', "
                                   "10, 2, 200, 3, 1, 'P', 20)")
                        .arg(40 + p);
        ptos << QStringLiteral("(%1, 5, '%2', 'Manual', 1)")
                    .arg(p + 1)
                    .arg(p + 1, 4, 10, QLatin1Char('0'));
    }
    int id = 1;
    const auto articulo = [&](const QByteArray &codigo, int k) {
        const bool reducida = k % 2 == 0;
        articulos << QStringLiteral(
            "(%1, 5, '%2', '', 'Artículo %2', %3, 60, 'P', %4, %5, 100, 1, 20)")
                         .arg(id++)
                         .arg(QString::fromLatin1(codigo))
                         .arg(100 + 7 * k)
                         .arg(reducida ? 4 : 5)
                         .arg(reducida ? QStringLiteral("10.5") : QStringLiteral("21"));
    };
    for (int k = 1; k <= 5; ++k)
        articulo(CodigoArticulo(0, k, false), k);
    for (int p = 0; p < kPuestos; ++p)
        for (int k = 1; k <= 5; ++k)
            articulo(CodigoArticulo(p, k, true), k);
    sql << QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                          "Nombre, Clase, CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, "
                          "Id_Pais, CodigoProvincia, CuentaCC, Divisa, Estado) VALUES ")
            + empresas.join(u',')
        << QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
                          "Descripcion, Id_PtoVtaClase) VALUES ")
            + ptos.join(u',')
        << QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, "
                          "Descripcion, PrecioVenta1, CostoUltimaCompra, Divisa, Id_TasaIVA, "
                          "PorcentajeAlicuotaIVA, GravadoIVA, EsPVenta, Estado) VALUES ")
            + articulos.join(u',');
    for (int p = 0; p < kPuestos; ++p)
        sql << QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(p + 1);
    for (const QString &s : sql)
        run(db, s);
}

// The draft of a workstation that invoices, from its arguments: point of sale, customer and
// code:quantity,... from argument `i` on.
inline pruebas::TBorradorPuesto BorradorDePuesto(const QStringList &a, int i)
{
    pruebas::TBorradorPuesto borrador;
    borrador.ptoVta = a[i].toLongLong();
    borrador.empresa = a[i + 1].toLatin1();
    borrador.lineas.clear();
    for (const QString &l : a[i + 2].split(u','))
        borrador.lineas.emplace_back(
            l.section(u':', 0, 0).toLatin1(), l.section(u':', 1, 1).toLatin1());
    return borrador;
}

// Sales on account, as the program posts them: the current-account movement is part of the save.
inline void CobroDelPrograma(
    TServiciosGrabacionFacturador &p, const TServiciosGrabacionFacturador &programa)
{
    p.PrepararCobroComprobante = programa.PrepararCobroComprobante;
    p.AsentarCobroComprobante = programa.AsentarCobroComprobante;
    p.ProcesarCobroComprobante = programa.ProcesarCobroComprobante;
}

} // namespace bench
