#include "integrations/correo/cuentascorreo.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QList>
#include <QStringList>

qint64 ElegirCuentaMail(const SetOfByte &tipos)
{
    // The list is made of numbers only; type 0 (general) serves every sending.
    const QString otros = ConjuntoATexto(tipos);
    const QString lista = otros.isEmpty() ? QStringLiteral("0") : QStringLiteral("0,") + otros;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_CuentaMail, CuentaMail FROM CuentasMail"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x23),
        QStringLiteral("  AND (TipoCuenta IN (%1))").arg(lista),
        QStringLiteral("ORDER BY CuentaMail") });
    q->open();
    QList<qint64> ids;
    QStringList cuentas;
    for (q->first(); !q->eof(); q->next()) {
        ids << EnteroCampo(*q, "Id_CuentaMail");
        cuentas << TextoCampo(*q, "CuentaMail");
    }
    if (ids.isEmpty()) {
        MsjInformacion(QStringLiteral(
            "No se encuentran cuentas E-Mail de sistema disponibles para la operación deseada."));
        return 0;
    }
    if (ids.size() == 1)
        return ids.first();
    const QString elegida
        = MsjElegirDeLista(QStringLiteral("Seleccione una cuenta E-Mail de envio"),
            QStringLiteral("Cuenta :"), cuentas, cuentas.first());
    const qsizetype i = elegida.isEmpty() ? -1 : cuentas.indexOf(elegida);
    return i < 0 ? 0 : ids.at(i);
}
