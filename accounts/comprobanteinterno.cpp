#include "accounts/comprobanteinterno.h"

#include "accounts/ctacte.h"
#include "foundation/dtmod.h"
#include "foundation/kzstring.h"
#include "platform/db/connection.h"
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
    c.Fecha = fecha;
    completar(c);
    c.IdComprobante = detail::InsertarCabeceraEnUnidad(DtMod->MyConnection, c);
    if (c.IdComprobante == 0)
        throw EKzError(QStringLiteral("Error al Guardar Comprobante"));
    RegistrarLogUsuario(QStringLiteral("Alta Comprobante"), QStringLiteral("COMPROBANTES"),
        c.IdComprobante, c.Estado);
    if (!InsertarCtaCte(c))
        throw EKzError(QStringLiteral("No se pudo asentar el comprobante en la cuenta corriente."));
    return c;
}
