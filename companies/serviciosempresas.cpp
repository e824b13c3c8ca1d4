/*
 * Plugs the company routines into the hooks and menu commands through which the session, the main
 * window and the company forms reach them. Registration only hands the routines over; they run
 * later, when a hook is called or a command is chosen. The handlers written here capture nothing,
 * so they may outlive the registering call, and each run starts from fresh local records and ids.
 */
#include "companies/serviciosempresas.h"

#include "companies/archivoempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/frmagentepercretsabm.h"
#include "companies/frmelegirentidad.h"
#include "companies/frmempresasabm.h"
#include "companies/frmempresascodigo.h"
#include "companies/frmempresasmuestra.h"
#include "companies/frmentidades.h"
#include "companies/frmpadron.h"
#include "companies/frmsucursales.h"
#include "companies/frmzonasabm.h"
#include "companies/morosos.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/mensajes.h"
#include "session/comandosmenu.h"
#include "session/frmpropiedadesusuario.h"
#include "session/servicios.h"
#include "session/serviciosprincipal.h"

void RegistrarServiciosEmpresas()
{
    // A reference, since a copy would leave the shared hooks without these routines.
    TServiciosEntidades &s = ServiciosEntidades();
    s.ElegirEntidadSucursalActiva.provide(ElegirEntidadSucursalActiva);
    s.RestablecerEntidadSucursal.provide(RestablecerEntidadSucursal);
    s.SeleccionarEntidadSucursal.provide(SeleccionarEntidadSucursal);
    s.MostrarDatosEntidades.provide(MostrarDatosEntidades);
    s.MostrarDatosSucursales.provide(MostrarDatosSucursales);

    // The seller of a user's properties: a company of class "V", picked by name.
    FijarSeleccionarVendedorUsuario([](qint64 &idEmpresa) -> TModalResult {
        TREmpresa e;
        const int r = MostrarEmpresas(QStringLiteral("Seleccione un Vendedor"), EmpOrdXNombre,
            false, ClasesEmpresa(QStringLiteral("V")), e);
        // An empty list accepted brings no company: nothing to assign.
        if (r != QMessageBox::Ok || e.IdEmpresa == 0)
            return QMessageBox::Cancel;
        // Written only on acceptance, so a cancelled choice leaves the caller's id as it was.
        idEmpresa = e.IdEmpresa;
        return QMessageBox::Ok;
    });
    // From here on, whoever calls this hook gets the company form instead of the hook's default
    // notice.
    ServiciosExternosEmpresas().MostrarDatosEmpresa.provide(
        [](qint64 id) { MostrarDatosEmpresa(id); });
    // The main window names its seller items after the seller class.
    ServiciosPrincipal().NombreClaseEmpresa.provide(
        [](const QString &clase) { return GetNombreClaseEmpresa(ClasesEmpresa(clase)); });
    ServiciosPrincipal().NombrePluralClaseEmpresa.provide(
        [](const QString &clase) { return GetNombrePluralClaseEmpresa(ClasesEmpresa(clase)); });
    // The menu has no company at hand, so 0 is passed as the id.
    FijarComandoMenu(QStringLiteral("ActEmpresasDatos"), [] { MostrarDatosEmpresa(0); });
    FijarComandoMenu(QStringLiteral("ActEmpresasMuestra"), [] {
        // Receives the list's choice, which is dropped when the command ends.
        TREmpresa e;
        MostrarEmpresas({}, EmpOrdXNombre, true, ClasesEmpresa(QStringLiteral("*")), e);
    });
    FijarComandoMenu(QStringLiteral("ActEmpresasZonasDatos"), [] {
        qint32 zona = 0;
        MostrarZonas(true, zona);
    });
    FijarComandoMenu(QStringLiteral("ActDatosAgentePercRet"), [] {
        qint32 id = 0;
        MostrarAgentePercRet({}, id);
    });
    FijarComandoMenu(QStringLiteral("ActSiapIBPadronARBA"), [] {
        // Asks first, because the command updates the companies' rates; the AGIP command below
        // opens without a question. The server's time is read when the command runs, not at
        // registration.
        if (MsjConfirmacion(
                QStringLiteral("Actualiza Perc./Ret. de sus Empresas contra el Padron de ARBA. ?")))
            MostrarPadronArba(GetFechaHoraServidor());
    });
    FijarComandoMenu(
        QStringLiteral("ActSiapIBPadronAGIP"), [] { MostrarPadronAgip(GetFechaHoraServidor()); });
    FijarComandoMenu(QStringLiteral("ActAFIPChkCUIT"), [] {
        TREmpresa e;
        // Ok alone is not enough: the record must also carry an id. The hook is called when the
        // command runs, so a provider registered after this function still counts; with none, the
        // user sees the hook's default notice.
        if (IngresarCodigoEmpresa(QStringLiteral("Verifar C.U.I.T. de Empresa"), e, true,
                ClasesEmpresa(QStringLiteral("*")))
                == QMessageBox::Ok
            && e.IdEmpresa != 0)
            ServiciosExternosEmpresas().MostrarConstanciaCUIT(e);
    });
    // Works on class "C" alone and asks nothing here before it starts.
    FijarComandoMenu(QStringLiteral("ActEmpresasProcesarMorosos"),
        [] { CategorizarClientesMorosos(ClasesEmpresa(QStringLiteral("C")), 2, 60); });
    FijarComandoMenu(QStringLiteral("ActTAdminExportaEmpresas"), [] { ExportarEmpresas(); });
    FijarComandoMenu(QStringLiteral("ActTAdminImportaEmpresas"), [] { ImportarEmpresas(); });
}
