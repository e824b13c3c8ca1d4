#pragma once
// Workstations of their own for the cash tests that run in eight processes: the parent starts the
// children on its database; each child connects to it as the fixture's workstation is set up
// (entity 5, branch 1, the user "cajero").

#include "tests/invoicing/facturacion_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/procesohijo.h"

#include <QByteArray>
#include <QList>
#include <QMap>

namespace pruebas {

// In the child: false when the variable names no database (the test was not started by its
// parent, and does nothing).
inline bool IniciarPuestoHijo(const char *varBase)
{
    const QString base = qEnvironmentVariable(varBase);
    if (base.isEmpty())
        return false;
    testsupport::connectDtMod(base);
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    FijarNombreUsuarioActual([] { return QStringLiteral("cajero"); });
    FijarAplicarPermisos({});
    return true;
}

// In the parent: `puestos` children running the test `filtro` on the database, started together
// (testsupport::PuestosALaVez); what each wrote.
inline QList<QByteArray> PuestosSobreLaBase(const char *filtro, const char *varBase,
    const char *varLargada, const QString &base, int puestos = 8)
{
    QList<QMap<QString, QString>> entornos;
    for (int p = 0; p < puestos; ++p)
        entornos << QMap<QString, QString> { { QString::fromLatin1(varBase), base } };
    return testsupport::PuestosALaVez(QString::fromLatin1(filtro), varLargada, entornos);
}

} // namespace pruebas
