/*
 * Answers two questions about points of sale with one-row queries on the main connection: which
 * number a new one would get, and which number a voucher type takes next. The public functions
 * check the connection first and give empty text or 0 without it. The helper proximoNumerador
 * makes no such check, so it must be called behind one.
 */
#include "vouchers/puntosdeventa.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

namespace {

// The numerator's next number, NULL when the point of sale has no numerator of that type.
QVariant proximoNumerador(int idPtoVta, int tipo)
{
    platform::Query q(DtMod->MyConnection);
    q.setSql({ QStringLiteral("SELECT GetProxNroTipoComprobante(:idPtoVta, :tipo)AS Result") });
    q.paramByName(QStringLiteral("idPtoVta")).setAsInteger(idPtoVta);
    q.paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
    q.open();
    if (q.isEmpty())
        return {};
    const platform::Field &f = q.fieldByName(QStringLiteral("Result"));
    // An invalid QVariant stands for "no numerator" and stays distinct from a stored 0; the text
    // version below relies on that difference.
    return f.isNull() ? QVariant() : QVariant(f.asInteger());
}

} // namespace

// Reads only and reserves nothing: two calls with no point of sale stored in between give the same
// number.
QString GetProximoNroPtoVta(qint64 idEntidad)
{
    if (!DtModConectado())
        return {};
    platform::Query q(DtMod->MyConnection);
    q.setSql({ QStringLiteral("SELECT NroPtoVta AS Result"), QStringLiteral("FROM PuntosDeVentas"),
        QStringLiteral("WHERE (Id_Entidad = :idEntidad)"),
        QStringLiteral("      AND") + ArmaFiltroSistema(0x20),
        QStringLiteral("ORDER BY NroPtoVta DESC"), QStringLiteral("LIMIT 1") });
    q.paramByName(QStringLiteral("idEntidad")).setAsInteger(idEntidad);
    q.open();
    if (q.isEmpty())
        return QStringLiteral("0001");
    // NroPtoVta holds at most four characters, so its digits always fit.
    const qint64 siguiente
        = SoloNumeros(q.fieldByName(QStringLiteral("Result")).asString()).toLongLong() + 1;
    if (siguiente > NroPtoVtaMaximo) {
        MsjError(QStringLiteral("No quedan números de punto de venta libres: el último posible "
                                "es %1.")
                     .arg(NroPtoVtaMaximo));
        return {};
    }
    // A stored "0042" gives 43, which goes back as "0043".
    return RellenarIzquierda(QString::number(siguiente), 4, QLatin1Char('0'));
}

QString GetProxNroTipoComprobante(int idPtoVta, int tipo)
{
    if (!DtModConectado())
        return {};
    const QVariant v = proximoNumerador(idPtoVta, tipo);
    return v.isValid() ? QString::number(v.toLongLong()) : QString();
}

qint64 GetProxNroTipoComprobanteInt(int idPtoVta, int tipo)
{
    if (!DtModConectado())
        return 0;
    // An invalid QVariant converts to 0, so a missing numerator and a next number of 0 look the
    // same to this caller.
    return proximoNumerador(idPtoVta, tipo).toLongLong();
}
