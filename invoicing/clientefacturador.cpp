/*
 * Decides which companies the invoicing screen searches for and accepts, how a tax number is
 * written, and which price type a voucher gets. The functions keep no state between calls and work
 * from their arguments. Choices left to the user come in through the callbacks `confirmar` and
 * `elegir`, called only when the rules leave the answer open.
 */
#include "invoicing/clientefacturador.h"

#include "companies/dtmodempresas.h"
#include "foundation/kzstring.h"
#include "session/permisos.h"

QChar ClaseEmpresaBusqueda(TFacturador modo, bool esCompra)
{
    if (esCompra || modo == TFacturador::TFNOrdenCompraArticulos
        || modo == TFacturador::TFNOrdenCompraConcepto)
        return QLatin1Char('P');
    if (modo == TFacturador::TFGastoBancario)
        return QLatin1Char('B');
    return QLatin1Char('C');
}

std::optional<QString> CUITIngresado(int tipoDoc, const QString &cuit, bool *invalido)
{
    // Cleared before any return, so a caller reusing its flag never sees an earlier call's result.
    if (invalido)
        *invalido = false;
    if (tipoDoc == TipoDoc::SinIdentificar)
        return std::nullopt;
    if (tipoDoc == TipoDoc::DNI)
        return SoloNumeros(cuit);
    if (!ValidarCUIT(cuit, false)) {
        if (invalido)
            *invalido = true;
        return std::nullopt;
    }
    return FormatearCUIT(cuit);
}

QString CUITEnBorrador(int tipoDoc, const QString &cuit)
{
    if (tipoDoc == TipoDoc::DNI)
        return SoloNumeros(cuit);
    // Only the length is checked here, not validity: a stored number with ten digits falls through
    // and is kept unchanged.
    if ((tipoDoc == TipoDoc::CUIT || tipoDoc == TipoDoc::CUIL) && SoloNumeros(cuit).size() == 11)
        return FormatearCUIT(cuit);
    return cuit;
}

int TipoDocSegunCondIVA(int codCondIVA)
{
    return codCondIVA == 1 ? TipoDoc::SinIdentificar : TipoDoc::CUIT;
}

bool EmpresaAceptadaEnFacturador(bool bloqueada, bool supervisada, quint8 idPerfilUsuario,
    const std::function<bool()> &confirmar)
{
    if (bloqueada)
        return false;
    // An empty `confirmar` counts as a refusal.
    if (supervisada && idPerfilUsuario != 1)
        return confirmar && confirmar();
    return true;
}

bool EmpresaAceptadaEnFacturador(qint64 idEmpresa, quint8 idPerfilUsuario)
{
    // Both lookups run before the rule is applied; the confirmation waits in the lambda, so a
    // blocked company never asks for it.
    return EmpresaAceptadaEnFacturador(VerificarEmpresaBloqueada(idEmpresa, true),
        EsEmpresaSupervisada(idEmpresa), idPerfilUsuario, [] { return ConfirmarUsuarioPerfil(1); });
}

QString MensajeSinTiposDePrecio()
{
    return QStringLiteral("No hay tipos de precio para elegir.\rSe usará el tipo de precio de la "
                          "sucursal.");
}

quint8 TipoPrecioComprobante(bool compraOOrden, bool conEmpresa, quint8 tipoEmpresa,
    quint8 tipoSucursal, const TElegirTipoPrecio &elegir)
{
    if (compraOOrden)
        return 1;
    const quint8 tipo = conEmpresa ? tipoEmpresa : tipoSucursal;
    if (tipo != TipoPrecioPreguntar)
        return tipo;
    // The fallback must be a usable type: a branch with 127 or 0 gives 2, one with 3 keeps 3.
    const quint8 tipoDeSucursal
        = tipoSucursal == TipoPrecioPreguntar || tipoSucursal == 0 ? quint8(2) : tipoSucursal;
    // Without a picker (no window) nobody can choose: asking again would never end.
    if (!elegir)
        return tipoDeSucursal;
    for (;;) {
        // Reset on each round, so a type left by a cancelled picker cannot pass as the next
        // choice.
        quint8 elegido = 0;
        const TModalResult r = elegir(elegido);
        if (r != QMessageBox::Ok)
            continue; // the type must be chosen: the picker opens again
        if (elegido != 0 && elegido != TipoPrecioPreguntar)
            return elegido;
        MsjError(MensajeSinTiposDePrecio());
        // The branch's own type may be "ask" too: then the first sale list.
        return tipoDeSucursal;
    }
}
