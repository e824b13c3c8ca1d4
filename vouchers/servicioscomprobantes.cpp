/*
 * Connects the voucher routines and screens to the places that call them: service tables of other
 * subsystems and named menu commands. Registration only stores functions; the work happens later,
 * when a hook is called or a command chosen. The lambdas capture nothing, so they stay valid after
 * the registering function returns, and they read type sets and session values at the moment of
 * the call. The longer ones also run small dialog loops: choose types and states, list the
 * vouchers, open the chosen one.
 */
#include "vouchers/servicioscomprobantes.h"

#include "articles/serviciosexternosarticulos.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/servicioscomprobantes.h"
#include "session/comandosmenu.h"
#include "session/frmpropiedadesusuario.h"
#include "session/permisos.h"
#include "session/servicioscondiciones.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/comandoscomprobantes.h"
#include "vouchers/comprobantesmuestra.h"
#include "vouchers/depositos/inventarios.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/liva/servicioscomprobanteliva.h"
#include "vouchers/navegadorcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/pantalla/frmcomprobantesabmliva.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmcomprobantesperiodoactivo.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/pantalla/frmcondicionespagosabm.h"
#include "vouchers/pantalla/frmdatosnumeradores.h"
#include "vouchers/pantalla/frmdepositosmovimientoentre.h"
#include "vouchers/pantalla/frmdlgtasaiva.h"
#include "vouchers/pantalla/frminventariosabm.h"
#include "vouchers/pantalla/frmpuntosdeventasabm.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"
#include "vouchers/pantalla/frmtalonariosppal.h"
#include "vouchers/puntosdeventa.h"
#include "vouchers/tiposcomprobantes.h"

void RegistrarServiciosComprobantes()
{
    // Stock transfer between deposits (the menu item under the deposits switch).
    FijarComandoMenu(
        QStringLiteral("dxBarBtnMovStkDep"), [] { MostrarMovimientoEntreDepositos(); });

    // Must be a reference: the hooks have to land in the shared table, and a copy would be lost on
    // return. The same goes for nav and e below.
    TServiciosComprobantes &s = ServiciosComprobantes();
    s.GetTiposComprobantesArray.provide(GetTiposComprobantesArray);
    s.InicializarTiposComprobantes.provide(
        [](quint8 codCondIVA) { InicializarTiposComprobantes(codCondIVA); });
    // Returns the set as it is at each call, so a change made to it after registration is seen by
    // the callers.
    s.TiposCompras.provide([] { return TiposCompras; });
    s.TiposIngresoStock.provide([] { return TiposIngresoStock; });
    s.TiposEgresoStock.provide([] { return TiposEgresoStock; });
    s.GetProxNroTipoComprobante.provide(GetProxNroTipoComprobante);
    s.GetNombreComprobante.provide(GetNombreComprobante);

    // The form takes an id and a type by reference, but this hook has no way to return them: both
    // start at 0 and are dropped, so callers can only show the screen.
    ServiciosCondiciones().MostrarCondicionesPago.provide([](const SetOfByte &tipos) {
        qint16 id = 0;
        quint8 tipo = 0;
        MostrarCondicionesPago(true, tipos, id, tipo);
    });

    // The user properties form denies points of sale picked here.
    FijarSeleccionarPtoVtaUsuario([](qint64 idEntidad, qint64 &idPtoVta) {
        // The picker needs a 16-bit variable, hence the local copy. idPtoVta is overwritten
        // whatever the result, with 0 if the picker leaves id alone, so the caller must look at
        // the returned result before using it.
        quint16 id = 0;
        const TModalResult r = SeleccionarPuntoDeVenta({}, id, idEntidad);
        idPtoVta = id;
        return r;
    });
    // GetIdEntidad() is called inside the lambda on purpose: registration happens before the
    // log-in, and the entity has to be the one current when the command is chosen.
    FijarComandoMenu(
        QStringLiteral("ActDatosPtosVta"), [] { MostrarPuntosDeVentas(true, GetIdEntidad()); });
    FijarComandoMenu(QStringLiteral("ActDatosNumeradores"), [] { MostrarDatosNumeradores(); });
    FijarComandoMenu(
        QStringLiteral("ActTAdminComprobantesPeriodoActivo"), [] { MostrarPeriodoActivo(); });
    FijarComandoMenu(QStringLiteral("ActInventarios"), [] { MostrarGenerarInventario(); });
    FijarComandoMenu(QStringLiteral("ActUsaTalonarios"), [] { MostrarTalonarios(); });
    FijarComandoMenu(
        QStringLiteral("ActTAdminAnularComprobante"), [] { AnularComprobantePorNumero(); });
    FijarComandoMenu(
        QStringLiteral("ActArticuloMuestraVentasXComp"), [] { MostrarVentasPorComprobante(); });
    FijarComandoMenu(
        QStringLiteral("ActArticuloMuestraComprasXComp"), [] { MostrarComprasPorComprobante(); });
    // The union of the sales and purchase sets is formed at each use, from the sets as they stand
    // then.
    FijarComandoMenu(QStringLiteral("ActCompABMLIva"),
        [] { NuevoComprobanteLIva(TiposVentas + TiposCompras, {}); });
    ServiciosMuestraComprobantes().EditarComprobanteLIva.provide(
        [](qint32 id) { EditarComprobanteLIva(id); });
    // The browser's buttons whose screens live in this subsystem.
    TServiciosNavegadorComprobantes &nav = ServiciosNavegadorComprobantes();
    // The same routine is also given to ServiciosMuestraComprobantes above. The two tables are
    // separate, so a change to how a voucher is edited here has to be made in both places.
    nav.EditarComprobanteLIva.provide([](qint32 id) { EditarComprobanteLIva(id); });
    nav.ImprimirInventario.provide([](qint32 id) { ImprimirInventario(id); });
    // Forwards to a hook of another table, looked up only when called, so that hook may be
    // provided after this registration has run.
    nav.ConstatarComprobanteFE.provide(
        [](const TRComprobante &c) { ServiciosComprobanteLIva().ConstatarComprobanteFE(c); });
    // The caller's voucher c is passed by reference, so the choice comes back through it together
    // with the dialog result. No company is given here (id 0), unlike the list for one company
    // further down, which passes the company's id.
    nav.MostrarComprobantes.provide([](const QString &titulo, const SetOfTipoComprobante &tipos,
                                        const SetOfEstadoComprobante &estados, TRComprobante &c) {
        return MostrarComprobantes(titulo, true, false, 0, tipos, estados, c);
    });

    TServiciosExternosEmpresas &e = ServiciosExternosEmpresas();
    e.ContarComprobantesEmpresa.provide(
        [](qint32 idEmpresa, const SetOfByte &tipos, const SetOfByte &estados, TDateTime desde,
            TDateTime hasta) {
            return ContarComprobantesEmpresa(idEmpresa, tipos, estados, desde, hasta);
        });
    e.GetUltIdComprobanteEmpresaXFecha.provide([](const SetOfByte &tipos, qint32 idEmpresa) {
        return GetUltIdComprobanteEmpresaXFecha(tipos, idEmpresa);
    });
    e.GetFechaComprobante.provide([](qint32 id) { return GetFechaComprobante(id); });
    e.GetVenceComprobante.provide([](qint32 id) { return GetVenceComprobante(id); });
    e.TiposRecibos.provide([] { return TiposRecibos; });
    // Every "open a voucher" of the screens below opens the voucher browser.
    e.AbrirComprobante.provide([](qint32 id) { AbrirComprobante(id); });
    // "&Compro.(Ctrl+F2)" of the company master form: types and states, then the company's
    // vouchers, each chosen one opened, until the choice is cancelled.
    e.MostrarComprobantesEmpresa.provide([](const TREmpresa &emp) {
        // Declared outside the loop, so each new round of the dialog starts from the types and
        // states of the round before.
        SetOfTipoComprobante tipos;
        SetOfEstadoComprobante estados;
        while (SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, true)
            == QMessageBox::Ok) {
            // Lives through the inner loop, so the list is called again with the voucher chosen
            // last, but a new choice of types starts with a cleared one.
            TRComprobante c;
            // Two ways out: the list is closed without Ok, or Ok comes back with id 0, meaning no
            // stored voucher. Both return to the choice of types; cancelling that one ends the
            // command.
            while (MostrarComprobantes(QString(), false, true, emp.IdEmpresa, tipos, estados, c)
                    == QMessageBox::Ok
                && c.IdComprobante != 0)
                AbrirComprobante(c.IdComprobante);
        }
    });
    ServiciosExternosArticulos().SeleccionarTasaIVA.provide(
        [](quint8 &idTasa) { return SeleccionarTasaIVA(QString(), idTasa); });
    // The articles hook carries a 64-bit id and a second number; voucher ids are 32-bit here, so
    // the id is narrowed and the second value ignored.
    ServiciosExternosArticulos().AbrirComprobante.provide(
        [](qint64 id, int) { AbrirComprobante(qint32(id)); });

    FijarComandoMenu(QStringLiteral("ActCompEstado"), [] {
        // Checked before any dialog opens, so a user without the permission gets no further.
        if (!TienePermiso(6, true))
            return;
        SetOfTipoComprobante tipos;
        SetOfEstadoComprobante estados;
        // A single pass, with no loop: one choice opens the browser once. Only the types are
        // handed on; the state set goes as empty.
        if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, true)
            == QMessageBox::Ok)
            MostrarEstadoComprobantes(tipos, {});
    });
    FijarComandoMenu(QStringLiteral("ActCompMuestra"), [] {
        SetOfTipoComprobante tipos;
        SetOfEstadoComprobante estados;
        // Unlike the company's list above, each round shows the list once: after one voucher is
        // opened, or the list is cancelled, the user is back at the choice of types and states.
        // Cancelling there ends the command.
        while (SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, true)
            == QMessageBox::Ok) {
            // Until the voucher list is registered, the chosen vouchers show in the browser.
            if (!ServiciosNavegadorComprobantes().MostrarComprobantes.isProvided()) {
                MostrarEstadoComprobantes(tipos, estados);
                continue;
            }
            TRComprobante c;
            // The id test runs only after Ok, and keeps an accepted list with nothing chosen from
            // opening voucher 0.
            if (ServiciosNavegadorComprobantes().MostrarComprobantes(
                    QStringLiteral("Muestra Comprobantes"), tipos, estados, c)
                    == QMessageBox::Ok
                && c.IdComprobante != 0)
                AbrirComprobante(c.IdComprobante);
        }
    });
}
