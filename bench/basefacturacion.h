#pragma once
// The company database the invoicing benchmarks start from: entity 5 with its branch 1 and VAT
// rates, the main data module connected and positioned, the voucher types loaded.

#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "tests/support/dtmodconnection.h"
#include "vouchers/tiposcomprobantes.h"

#include <QSqlDatabase>
#include <QString>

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

} // namespace bench
