/*
 * Prints a stored voucher and its certificates one at a time, then offers each printed one by
 * mail. For each voucher, imprimir checks the type, opens the layout, settles the note and prints.
 * Only a true result leads on to the mail question. The open layout is shared state outside these
 * functions: the note test and the print itself both work on the layout AbrirFormularioComprobante
 * opened last, so those calls must stay in this order.
 */
#include "accounts/impresioncobro.h"

#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/db/query.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "session/usuarios.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QMessageBox>
#include <QWidget>
#include <optional>

namespace {

// The mail offer follows the user's grant of "Enviar Comprobantes por E-Mail".
bool puedeEnviarMail()
{
    // With no user in session the answer is no, before any form or permission is touched.
    if (UsuarioActual.Usuario.isEmpty())
        return false;
    // Grants apply to the actions of a form, as on the composition form.
    QWidget forma;
    // The action must exist under this name before AplicarPermisos runs, since the grant is read
    // back from its enabled state. The form owns it and frees it on return.
    auto *accion = CrearControl<QAction>(&forma, "ActMailEnviarComprobantes");
    AplicarPermisos(&forma);
    return AccionHabilitada(accion);
}

// Stores the accepted note with a copy of the voucher's identifying data and total. It runs before
// ImprimirComprobante, so the row is already there when the layout prints.
void companeroImpresion(const TRComprobante &c, const QString &nota)
{
    EjecutarDtMod(
        { QStringLiteral("INSERT INTO ComprobantesCalc (Id_Entidad, Id_Sucursal, "
                         "Id_Comp, Id_PtoVta, Fecha, Tipo, NroPtoVta, TotalFinal, "
                         "Nota, Estado) VALUES (:ent, :suc, :id, :pv, :f, :t, :npv, "
                         ":tot, :nota, 20)") },
        [&](platform::Query &q) {
            const auto p = [&q](const char *n) -> platform::Param & {
                return q.paramByName(QLatin1String(n));
            };
            EnteroParam(p("ent"), c.IdEntidad);
            EnteroParam(p("suc"), c.IdSucursal);
            EnteroParam(p("id"), c.IdComprobante);
            EnteroParam(p("pv"), c.IdPtoVta);
            FechaParam(p("f"), c.Fecha);
            p("t").setAsInteger(c.TipoComprobante);
            TextoParam(p("npv"), c.NroPtoVta, 4);
            ImporteParam(p("tot"), c.Total);
            TextoVacioParam(p("nota"), nota, 255);
        },
        QStringLiteral("No se pudo grabar la nota del comprobante"));
}

// False when the type does not print or its layout is missing (the user was told).
bool imprimir(const TRComprobante &c, quint8 provincia, const QString &notaOperacion, bool conNota,
    const std::function<void(const QString &)> &estado)
{
    // The type is tested first, so no layout is opened for a type that does not print.
    if (!TiposImprimibles.contiene(c.TipoComprobante)
        || !AbrirFormularioComprobante(false, false, c.IdPtoVta, c.TipoComprobante, provincia))
        return false;
    if (conNota && FormularioUsaNotaComprobante()) {
        // The numerator's note wins and the operation's note only fills in for an empty one. The
        // user edits the result; leaving the dialog without Ok writes no row, but the voucher
        // still prints.
        QString nota = GetNotaNumerador(c.IdPtoVta, c.TipoComprobante);
        if (nota.isEmpty())
            nota = notaOperacion;
        if (DialogosConfirmacion().PedirNotaCuatroLineas(QStringLiteral("Nota del Comprobante ")
                    + GetNombreComprobante(c.TipoComprobante).trimmed(),
                nota)
            == QMessageBox::Ok)
            companeroImpresion(c, nota);
    }
    if (estado)
        estado(QStringLiteral("Imprimiendo ") + FormatearNroLegal(c.NroPtoVta, c.NroComprobante));
    QString pdf;
    ImprimirComprobante(c, GetOrdenImpresionRenglones(), false, pdf);
    if (estado)
        estado({});
    return true;
}

void ofrecerMail(const TRComprobante &c, bool mail)
{
    // Without the grant the question is not even shown.
    if (mail
        && MsjConfirmacion(QStringLiteral("Desea enviar ")
            + GetNombreComprobante(c.TipoComprobante).trimmed() + QStringLiteral(" por EMail")))
        ServiciosTerminacion().EnviarComprobantesPorMail(c);
}

} // namespace

void ImprimirCobroPago(const TRComprobante &comp, const QString &nota,
    const std::vector<TCertificadoEmitido> &certificados,
    const std::function<void(const QString &)> &estado)
{
    // Stays unset until the first voucher has printed, then keeps the answer for the rest, so the
    // permission form is built at most once per call and not at all when nothing prints.
    std::optional<bool> mail;
    const auto ofrecer = [&mail](const TRComprobante &c) {
        if (!mail)
            mail = puedeEnviarMail();
        ofrecerMail(c, *mail);
    };
    // The certificates first, as the supplier gets them with the payment order.
    for (const TCertificadoEmitido &c : certificados)
        if (imprimir(c.Comprobante, c.Provincia, {}, false, estado))
            ofrecer(c.Comprobante);
    // Province 0 because the voucher itself has no provincial layout to choose; unlike the
    // certificates, it is printed with the note step on.
    if (imprimir(comp, 0, nota, true, estado))
        ofrecer(comp);
}
