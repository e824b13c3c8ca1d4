/*
 * Fills the service slots that other subsystems declare and the menu commands with this
 * subsystem's functions. Accounts, vouchers, operations, companies and the rest call through their
 * own slots, so they need not include the mail, map, FTP or export headers. Functions go in
 * directly where the slot can take them as they are, and through a lambda where an argument has to
 * be fixed or dropped.
 */
#include "integrations/serviciosintegraciones.h"

#include "accounts/ctacte/serviciosmailctacte.h"
#include "companies/serviciosexternosempresas.h"
#include "companies/servicioslugaresentrega.h"
#include "integrations/correo/enviomail.h"
#include "integrations/correo/frmmailcuentasabm.h"
#include "integrations/correo/mailcomprobante.h"
#include "integrations/correo/mailctacte.h"
#include "integrations/ftp/kzftp.h"
#include "integrations/mapas/mapas.h"
#include "integrations/pami/exportacionpami.h"
#include "integrations/prestashop/frmprestashopexport.h"
#include "integrations/zelkor/exportacionzelkor.h"
#include "integrations/zelkor/frmzelkorpedidos.h"
#include "invoicing/terminacionfacturador.h"
#include "operations/serviciosoperaciones.h"
#include "session/comandosmenu.h"
#include "taxbooks/cot/servicioscot.h"
#include "treasury/cobroelectronico/serviciosftpcobro.h"
#include "vouchers/navegadorcomprobantes.h"

void RegistrarServiciosIntegraciones()
{
    ServiciosMailCuentas().EnviarCtaCtePorMail.provide(&EnviarCtaCtePorMail);
    // The invoicing screen, the voucher browser and the collection's receipt ask first.
    ServiciosTerminacion().EnviarComprobantesPorMail.provide(
        [](const TRComprobante &comp) { EnviarComprobantesPorMail(false, comp); });
    ServiciosNavegadorComprobantes().EnviarComprobantePorMail.provide(
        [](const TRComprobante &comp) { EnviarComprobantesPorMail(false, comp); });
    ServiciosCorreoOperaciones().EnviarMail.provide(
        [](const TRCuentaMail &cuenta) { return EnviarMail(cuenta); });
    // Here the function itself is given, so the caller chooses the first argument that the two
    // lambdas above fix to false.
    ServiciosCorreoOperaciones().EnviarComprobantesPorMail.provide(&EnviarComprobantesPorMail);
    // The batches of electronic collection upload their files.
    ServiciosFtpCobro().ConectarFtp.provide(&ConectarFtpCobro);
    ServiciosFtpCobro().SubirArchivoFtp.provide(&SubirArchivoFtpCobro);
    ServiciosExternosEmpresas().MostrarMapaEmpresa.provide(&MostrarMapaEmpresa);
    ServiciosLugaresEntrega().MostrarMapaLugarEntrega.provide(&MostrarMapaLugarEntrega);
    ServiciosNavegadorComprobantes().ExportarPami.provide(&ExportarPami);
    // The text is the key that ties a command to its menu entry, so renaming the entry means
    // changing it here too.
    FijarComandoMenu(QStringLiteral("ActPrestaShop"), &MostrarPrestaShopExport);
    FijarComandoMenu(QStringLiteral("dxBarLargeBtnZelkorExport"), &ExportarTablasZelkor);
    FijarComandoMenu(
        QStringLiteral("dxBarLargeBtnZelkorImportPedidos"), [] { MostrarPedidosZelkor(); });
    ServiciosCOT().MostrarMapaDestino.provide(&MostrarMapaDestinoCOT);
    FijarComandoMenu(QStringLiteral("ActGoogleMaps"), &BuscarDireccionEnMapa);
    // The account picked is received in a local id and discarded: from the menu the window is
    // opened for its own sake, not to choose an account for something else.
    FijarComandoMenu(QStringLiteral("ActMailABM"), [] {
        qint64 id = 0;
        SeleccionarCuentaMail(true, SetOfByte(), id);
    });
}
