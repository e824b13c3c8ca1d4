/*
 * Stores internal vouchers with their user log entry and ledger row, one at a time or as a batch.
 * A voucher is numbered, completed by the caller's completar and only then inserted; the log and
 * the ledger follow because they need the id the insert gives. Refusals throw, so the caller's
 * unit has to undo what was already written.
 */
#include "accounts/comprobanteinterno.h"

#include "accounts/ctacte.h"
#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "platform/db/connection.h"
#include "session/logusuariofilas.h"
#include "session/usuarios.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/numeracion/proximonumero.h"

TRComprobante GrabarComprobanteInterno(const TREmpresa &e, quint8 tipo, TDateTime fecha,
    const std::function<void(TRComprobante &)> &completar, const QString &nro,
    const TValoresServidor *servidor)
{
    TRComprobante c;
    c.Fecha = fecha;
    c.NroComprobante = nro;
    if (!(servidor ? ObtenerProximoNumero(e, tipo, c, *servidor)
                   : ObtenerProximoNumero(e, tipo, c)))
        throw EKzError(QStringLiteral("No se pudo numerar el comprobante de %1.").arg(e.Nombre));
    // Set again because numbering takes c by reference; the date given must win.
    c.Fecha = fecha;
    // Runs after the numbering, so it can use the number, and before the insert, so what it sets
    // is stored.
    completar(c);
    AsentarComprobanteInterno(c, QStringLiteral("Error al Guardar Comprobante"),
        QStringLiteral("No se pudo asentar el comprobante en la cuenta corriente."));
    return c;
}

void AsentarComprobanteInterno(TRComprobante &c, const QString &sinId, const QString &sinCtaCte)
{
    c.IdComprobante = detail::InsertarCabeceraEnUnidad(DtMod->MyConnection, c);
    if (c.IdComprobante == 0)
        throw EKzError(sinId);
    RegistrarLogUsuario(QStringLiteral("Alta Comprobante"), QStringLiteral("COMPROBANTES"),
        c.IdComprobante, c.Estado);
    if (!InsertarCtaCte(c))
        throw EKzError(sinCtaCte);
}

std::vector<TRComprobante> GrabarComprobantesInternos(const TREmpresa &e, quint8 tipo,
    const std::vector<TDateTime> &fechas, const QStringList &numeros,
    const std::function<void(size_t, TRComprobante &)> &completar, const TValoresServidor &servidor)
{
    std::vector<TRComprobante> comps(fechas.size());
    for (size_t i = 0; i < comps.size(); ++i) {
        TRComprobante &c = comps[i];
        c.Fecha = fechas[i];
        // numeros may be shorter than fechas: value gives an empty number past its end.
        c.NroComprobante = numeros.value(qsizetype(i));
        PrepararComprobanteNuevo(e, tipo, c, servidor);
        c.Fecha = fechas[i];
        completar(i, c);
    }
    if (comps.empty())
        return comps;
    // A false answer sends the vouchers one by one through GrabarComprobanteInterno. completar
    // then runs a second time for each index, on a fresh record, so it must bear being repeated.
    if (!AvanzarNumeradorNumerosDados(comps.front(), int(comps.size()))) {
        for (size_t i = 0; i < comps.size(); ++i)
            comps[i] = GrabarComprobanteInterno(
                e, tipo, fechas[i], [&](TRComprobante &c) { completar(i, c); },
                numeros.value(qsizetype(i)), &servidor);
        return comps;
    }
    if (!detail::InsertarCabecerasEnUnidad(DtMod->MyConnection, comps))
        throw EKzError(QStringLiteral("Error al Guardar Comprobante"));
    QList<std::pair<qint64, quint8>> log;
    for (const TRComprobante &c : comps)
        log.append({ c.IdComprobante, c.Estado });
    RegistrarLogUsuario(QStringLiteral("Alta Comprobante"), QStringLiteral("COMPROBANTES"), log);
    if (!InsertarCtaCtes(comps))
        throw EKzError(QStringLiteral("No se pudo asentar el comprobante en la cuenta corriente."));
    return comps;
}
