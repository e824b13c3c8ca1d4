// The buttons of the voucher browser: each checks its own permission and condition, calls the
// routine that does the work and refreshes what it changed.

#include "vouchers/pantalla/frmcomprobantesabm.h"

#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresascodigo.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/filaactual.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/anulacion.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/cambioscomprobante.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/otrostributos.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/tiposcomprobantes.h"

#include <QPushButton>

namespace {

// The numbers TienePermiso is asked for, one per guarded action. AnularEliminar serves two buttons
// and so chooses between 12 and 29.
constexpr int kPermisoCambiarEstado = 2;
constexpr int kPermisoCambiarVendedor = 3;
constexpr int kPermisoCambiarSaldo = 4;
constexpr int kPermisoBorrar = 12;
constexpr int kPermisoAnular = 29;

TServiciosNavegadorComprobantes &nav()
{
    return ServiciosNavegadorComprobantes();
}

// Reads an integer from the row the query stands on. A field that CampoFilaActual cannot give
// reads as 0, which is why callers take an id of 0 to mean there is nothing to act on.
qint32 enteroCampo(const platform::Query *q, const char *nombre)
{
    const platform::Field *f = CampoFilaActual(q, nombre);
    return f ? qint32(f->asInteger()) : 0;
}

// A number asked with 2 decimals; nullopt when cancelled.
std::optional<TImporte> pedirImporte(const QString &titulo, const TImporte &inicial, bool sinLimite)
{
    // The dialog edits a double, so the amount is converted on the way in and out. The result is
    // rounded to 2 decimals with halves going away from zero: 12.346 typed comes back as 12.35.
    double v = inicial.ADoubleAproximado();
    if (PedirValor(titulo, sinLimite, v) != QMessageBox::Ok)
        return std::nullopt;
    return TImporte::DesdeDoubleAproximado(v, TModoRedondeo::MitadAlejandoseDeCero)
        .Redondear(2, TModoRedondeo::MitadAlejandoseDeCero);
}

} // namespace

// Loads the voucher named by the header query, not by the listing row. Without a header row the
// record is returned as constructed; VerDetalle relies on its IdComprobante being 0 then.
TRComprobante TFrmComprobantesABM::cargarActual() const
{
    TRComprobante c;
    const qint32 id = enteroCampo(MyQCabecera, "Id_Comprobante");
    if (id != 0)
        CargarComprobante(id, c);
    return c;
}

// Looks up vouchers by number and shows each one found in a nested browser, so this browser's
// listing stays where it was. The number is asked again after each hit or miss until the user
// cancels.
void TFrmComprobantesABM::Buscar()
{
    // A copy of the opening's types goes to the dialog, so the choice made here does not alter
    // SoTiposTipos.
    SetOfTipoComprobante tipos = SoTiposTipos;
    SetOfEstadoComprobante estados;
    if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, false) != QMessageBox::Ok
        || tipos.vacio())
        return;
    // One search covers a single type. If the set comes back with several, the first is used.
    const quint8 tipo = PrimerElementoConjunto(tipos);
    quint16 idPtoVta = 0;
    QString nroPtoVta, nro;
    // A purchase is numbered by its supplier, so two suppliers can share a number. The supplier is
    // therefore asked first and becomes part of the key; accepting without one ends the search.
    if (TiposCompras.contiene(tipo)) {
        TREmpresa proveedor;
        if (IngresarCodigoEmpresa(QString(), proveedor, false, ClasesEmpresa(QStringLiteral("P")))
                != QMessageBox::Ok
            || proveedor.IdEmpresa == 0)
            return;
        // In this branch the lookup uses the typed point of sale text, not idPtoVta. The variables
        // live outside the loop, so each round starts from the previous values.
        while (PedirSucursalYNumero(false, idPtoVta, nroPtoVta, nro) == QMessageBox::Ok) {
            // The point of sale as stored, whatever zeros were typed.
            const qint32 id = GetIdComprobanteDeEmisorXNro(
                tipo, proveedor.IdEmpresa, NormalizarNroPtoVta(nroPtoVta), nro.trimmed());
            if (id != 0)
                AbrirComprobante(id);
            else
                MsjError(QStringLiteral("No se encuentra ") + GetNombreComprobante(tipo).trimmed()
                    + u' ' + NroLegalComprobante(nroPtoVta, nro) + QStringLiteral(" de ")
                    + proveedor.Nombre);
        }
        return;
    }
    // Other types are found by the id of the point of sale. Its text, nroPtoVta, is used here just
    // for the error message.
    while (PedirSucursalYNumero(true, idPtoVta, nroPtoVta, nro) == QMessageBox::Ok) {
        const qint32 id = GetIdComprobanteXNro(tipo, idPtoVta, nro);
        if (id != 0)
            AbrirComprobante(id);
        else
            MsjError(QStringLiteral("No se encuentra ") + GetNombreComprobante(tipo).trimmed()
                + u' ' + NroLegalComprobante(nroPtoVta, nro));
    }
}

void TFrmComprobantesABM::CambiarTipo()
{
    SetOfTipoComprobante tipos;
    SetOfEstadoComprobante estados;
    if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, true, true) != QMessageBox::Ok)
        return;
    // SoTipos keeps the sets of the opening.
    const SetOfTipoComprobante tiposAntes = SoTiposTipos;
    const SetOfEstadoComprobante estadosAntes = SoTiposEstados;
    AbrirListado(tipos, estados);
    // Restored after AbrirListado, so a later Buscar still starts from the types the browser was
    // opened with, not from those now listed.
    SoTiposTipos = tiposAntes;
    SoTiposEstados = estadosAntes;
}

void TFrmComprobantesABM::VerDetalle()
{
    const TRComprobante c = cargarActual();
    if (c.IdComprobante == 0)
        return;
    MostrarDetalleComprobante(c);
    // For purchase orders, orders and quotations the header and lines are read again once the
    // detail returns, so a change made there shows here. For other types the screen is left as it
    // was.
    if (TipoActual() == TipoCmp::OrdenCompra || TiposPedidosPresupuestos.contiene(TipoActual())) {
        RefrescarCabecera();
        leerRenglones();
    }
}

void TFrmComprobantesABM::ParametrosFinanciacion()
{
    const quint8 t = TipoActual();
    if (t != 39 && t != 40 && t != 57)
        return;
    const qint32 id = IdActual();
    nav().MostrarFinanciacionComprobante(
        id, QStringLiteral("Propiedades Financieras de ") + GetNombreAbrevComprobanteXId(id));
}

// Serves both BtnAnular and BtnEliminar: Estados::Anulado selects the first and its permission,
// any other state the second. The button's enabled state is checked here too, so a call that does
// not come from a click obeys the same rule. The permission is tested last, once there is a
// voucher to act on.
void TFrmComprobantesABM::AnularEliminar(quint8 estado)
{
    const bool anular = estado == Estados::Anulado;
    QPushButton *boton = anular ? BtnAnular : BtnEliminar;
    const qint32 id = IdActual();
    if (id == 0 || !boton->isEnabled()
        || !TienePermiso(anular ? kPermisoAnular : kPermisoBorrar, true))
        return;
    if (!AnularEliminarComprobante(id, true, false, estado))
        return;
    // The listing has not been re-read yet, so a count of 1 means the voucher just processed was
    // its only row. The browser then closes with Ok, the result on which AbrirImputacion and
    // AbrirConformacion in an outer browser refresh their data.
    if (MyQListado->recordCount() == 1) {
        done(ResultadoNavegador::Ok);
        return;
    }
    refrescarListado();
}

void TFrmComprobantesABM::CambiarEstado()
{
    const quint8 t = TipoActual();
    const qint32 id = IdActual();
    if (id == 0 || !TienePermiso(kPermisoCambiarEstado, true))
        return;
    // The header has the voucher as it is now (the listing may be older).
    const quint8 e = quint8(enteroCampo(MyQCabecera, "Estado"));
    if (!PuedeCambiarEstadoPendientes(t, e))
        return;
    // The dialog receives the voucher's own type and the final state for that type. Just the state
    // is taken from the answer, the first one if there are several.
    SetOfTipoComprobante tipos { t };
    SetOfEstadoComprobante estados { EstadoFinalPendientes(t) };
    if (SeleccionarTiposEstadosComprobantes(tipos, estados, false, true, false) != QMessageBox::Ok
        || estados.vacio())
        return;
    // Without pending lines the store still sets the state and answers false: the header is
    // read again either way.
    CambiarEstadoPendientes(id, PrimerElementoConjunto(estados));
    RefrescarCabecera();
}

void TFrmComprobantesABM::CambiarSaldo()
{
    const qint32 id = IdActual();
    // Visibility is tested, not the enabled state. Qt also reports a button as not visible while
    // its window or a parent is hidden.
    if (id == 0 || !BtnCambiarSaldo->isVisible() || !TienePermiso(kPermisoCambiarSaldo, true))
        return;
    const qint32 idEmpresa = enteroCampo(MyQCabecera, "Id_Empresa");
    const QChar divisa = GetDivisaEmpresaXId(idEmpresa);
    auto q = ConsultaDtMod({ QStringLiteral("SELECT GetNombreAbrDivisa(:divisa)") });
    q->paramByName(QStringLiteral("divisa")).setAsString(QString(divisa));
    q->open();
    const QString abreviatura = q->isEmpty() ? QString() : q->field(0).asString().trimmed();
    const TImporte saldoEmpresa = nav().GetSaldoEmpresa(idEmpresa);
    // The account balance is shown beside its currency because the change below is made on this
    // one voucher; the user has to accept a possible difference between the two before an amount
    // is asked.
    if (!MsjConfirmacion(
            QStringLiteral("Operación no recomendable, cambiar el saldo en forma manual\r"
                           "podría generar diferencias entre el Saldo de Cta.Cte. : ")
            + abreviatura + u' ' + saldoEmpresa.toStringSistema(2)
            + QStringLiteral("\ry el Saldo de Comprobantes Impagos, Continua?")))
        return;
    const auto saldo = pedirImporte(
        QStringLiteral("Cambie el Saldo"), ImporteFilaActualSiHay(MyQCabecera, "Saldo"), true);
    // This tests whether an amount was given, not its value: 0.00 is a valid new balance and goes
    // on, while cancelling stops here.
    if (!saldo)
        return;
    if (CambiarSaldoComprobante(id, *saldo))
        RefrescarCabecera();
}

// Works on the header's voucher and type. Sales, remitos, quotations and orders change their
// salesperson, chosen from class "V"; collections change their collector, chosen from class "O".
// Other types are left alone.
void TFrmComprobantesABM::CambiarVendedor()
{
    const qint32 id = enteroCampo(MyQCabecera, "Id_Comprobante");
    if (id == 0 || !BtnCambiarVendedor->isVisible() || !TienePermiso(kPermisoCambiarVendedor, true))
        return;
    const quint8 t = quint8(enteroCampo(MyQCabecera, "TipoComprobante"));
    const bool venta = t == TipoCmp::Presupuesto || t == TipoCmp::NotaPedido
        || TiposVentas.contiene(t) || TiposRemitos.contiene(t);
    const bool cobro = TiposCobros.contiene(t);
    if (!venta && !cobro)
        return;
    if (venta)
        MsjInformacion(QStringLiteral(
            "Esta operacion cambia el Vendedor del Comprobante, Historicos y mueve la \r"
            "comisión del anterior Vendedor al Nuevo Vendedor.\r"
            "Debido a la complejidad, no se realiza el Cambio o Recalculo del \r"
            "% de Comisión, sobre todo si se utilizan Tablas de Comisiones Diferenciales. "));
    TREmpresa nuevo;
    if (IngresarCodigoEmpresa(QString(), nuevo, false,
            ClasesEmpresa(venta ? QStringLiteral("V") : QStringLiteral("O")))
            != QMessageBox::Ok
        || nuevo.IdEmpresa == 0)
        return;
    // Answering no still changes the person, with cambiarComision false. Accepting and then
    // cancelling the percentage abandons the whole operation, as nothing has been stored yet.
    bool cambiarComision = false;
    TImporte porc;
    if (MsjConfirmacion(QStringLiteral("Desea Cambiar la Comisión ?."))) {
        const auto v = pedirImporte(QStringLiteral("Nueva Comisión :"),
            ImporteFilaActualSiHay(MyQCabecera, "PorcComisionVendedor"), false);
        if (!v)
            return;
        cambiarComision = true;
        porc = *v;
    }
    if (venta)
        CambiarVendedorComprobante(id, nuevo, cambiarComision, porc);
    else
        CambiarCobradorComprobante(id, nuevo, cambiarComision, porc);
    RefrescarCabecera();
}

void TFrmComprobantesABM::Imprimir()
{
    const quint8 t = TipoActual();
    const qint32 id = IdActual();
    if (id == 0 || !BtnImprimir->isEnabled() || !TiposImprimibles.contiene(t))
        return;
    // Type 11 has its own print routine and needs no form opened first.
    if (t == 11) {
        nav().ImprimirInventario(id);
        return;
    }
    quint8 provincia = 0;
    // The province is filled for type 105 alone, from the first of its other taxes; without any it
    // stays 0. It is one of the values by which the form is chosen below.
    if (t == 105) {
        TAROtrosTributos otros;
        if (CargarOtrosTributos(id, true, otros))
            provincia = otros[0].IdProv;
    }
    const TRComprobante c = cargarActual();
    if (!nav().AbrirFormularioComprobante(EsComprobanteElectronico(id), EsComprobanteDeConcepto(id),
            enteroCampo(MyQListado, "Id_PtoVta"), provincia, t))
        return;
    // The entry check looks at this button, so while it is disabled a second call to Imprimir or
    // ImprimirResumen returns at once. It was enabled on entry, so enabling it afterwards restores
    // its state.
    BtnImprimir->setEnabled(false);
    nav().ImprimirComprobante(c, nav().GetOrdenImpresionRenglones());
    BtnImprimir->setEnabled(true);
}

void TFrmComprobantesABM::ImprimirResumen()
{
    const quint8 t = TipoActual();
    const qint32 id = IdActual();
    // Summaries exist for invoices and credit notes only. The check uses BtnImprimir rather than
    // BtnImprimirResumen, so both kinds of printing are blocked together.
    if (id == 0 || !BtnImprimir->isEnabled() || !TiposImprimibles.contiene(t)
        || !(TiposNotasCredito.contiene(t) || TiposFacturas.contiene(t)))
        return;
    const TRComprobante c = cargarActual();
    if (nav().AbrirFormularioComprobante(EsComprobanteElectronico(id), EsComprobanteDeConcepto(id),
            enteroCampo(MyQListado, "Id_PtoVta"), 0, t))
        nav().ImprimirResumenComprobante(c, 0);
}

void TFrmComprobantesABM::EnviarMail()
{
    const quint8 t = TipoActual();
    const quint8 e = EstadoActual();
    // An annulled or deleted voucher can be mailed even when its type is not among the printable
    // ones.
    if (IdActual() == 0
        || !(TiposImprimibles.contiene(t) || e == Estados::Anulado || e == Estados::Eliminado))
        return;
    nav().EnviarComprobantePorMail(cargarActual());
}

void TFrmComprobantesABM::Editar()
{
    const qint32 id = IdActual();
    if (id == 0)
        return;
    nav().EditarComprobanteLIva(id);
    RefrescarCabecera();
}

void TFrmComprobantesABM::Expedicion()
{
    if (IdActual() != 0)
        nav().MostrarExpedicionComprobante(IdActual());
}

void TFrmComprobantesABM::GenerarAsiento()
{
    if (IdActual() != 0)
        nav().GenerarAsientoComprobante(cargarActual());
}

void TFrmComprobantesABM::ExportarPAMI()
{
    if (IdActual() != 0)
        nav().ExportarPami(IdActual());
}

void TFrmComprobantesABM::CambiarFechaLIva()
{
    const qint32 id = IdActual();
    if (id == 0 || !BtnFechaLIva->isEnabled())
        return;
    // The dialog starts from the date in the header, or from 0 when there is no header row or the
    // stored date is not valid.
    TDateTime fecha = 0;
    if (MyQCabecera->isActive() && !MyQCabecera->isEmpty()) {
        const QDate d = MyQCabecera->fieldByName(QStringLiteral("FechaLibroIva")).asDate();
        if (d.isValid())
            fecha = QDateAFecha(d);
    }
    if (PedirFecha(QStringLiteral("Fecha Libro I.V.A."), fecha) != QMessageBox::Ok)
        return;
    SetFechaLibroIVAComprobante(id, fecha);
    RefrescarCabecera();
}

void TFrmComprobantesABM::Constatar()
{
    if (IdActual() == 0 || !EsSupervisor())
        return;
    nav().ConstatarComprobanteFE(cargarActual());
}

void TFrmComprobantesABM::ComisionManual()
{
    if (IdActual() == 0 || !EsSupervisor())
        return;
    auto impagos = std::make_unique<TAComprobantesImpagos>();
    // The array is cleared before its first slot is filled; the other way round would wipe the
    // voucher. PagarComisionesVendedor thus gets a list holding just this voucher, which is also
    // its first argument.
    LimpiarComprobantesImpagos(*impagos);
    (*impagos)[0].C = cargarActual();
    nav().PagarComisionesVendedor((*impagos)[0].C, *impagos);
}

// Opens the voucher on the current row of MyQAfectados. Header, lines and applications are read
// again however the nested browser was closed, as it may have changed either voucher.
void TFrmComprobantesABM::AbrirAfectado()
{
    const qint32 id = enteroCampo(MyQAfectados, "Id_Otro");
    if (id == 0)
        return;
    AbrirComprobante(id);
    RefrescarCabecera();
    leerRenglones();
    leerAplicaciones();
}

void TFrmComprobantesABM::AbrirImputacion()
{
    const qint32 id = enteroCampo(MyQImputaciones, "Id_Otro");
    if (id == 0)
        return;
    // Here the data is read again only on Ok. Leaving with "&Volver", or a voucher that was not
    // shown, keeps the screen as it is.
    if (AbrirComprobante(id) == ResultadoNavegador::Ok) {
        RefrescarCabecera();
        leerRenglones();
        leerAplicaciones();
    }
}

// Opens what lies behind the current means of payment. ModoPago decides how Id_ComprobanteModoPago
// is to be read: a cheque id for modes 2 and 3, a voucher id for 5, 6 and 8 to 11.
void TFrmComprobantesABM::AbrirConformacion()
{
    if (!MyQConformacion->isActive() || MyQConformacion->isEmpty())
        return;
    const int modo = enteroCampo(MyQConformacion, "ModoPago");
    const qint32 id = enteroCampo(MyQConformacion, "Id_ComprobanteModoPago");
    switch (modo) {
    case 2:
    case 3:
        nav().MostrarCheque(id);
        break;
    case 4:
        if (EsSupervisor())
            MsjInformacion(QStringLiteral("Agregar Opción Mostrar Cupon Tarjeta"));
        break;
    // These modes have no record to open, so a supervisor gets a message and other users see
    // nothing happen.
    case 1:
    case 7:
        if (EsSupervisor())
            MsjInformacion(QStringLiteral(
                "Operación en Efectivo, o Saldo de Cta.Cte, no posee detalle adicional."));
        break;
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
        // An id of 0 means no voucher is linked to this payment. After Ok only the applications
        // are read again, not the header or the lines.
        if (id != 0 && AbrirComprobante(id) == ResultadoNavegador::Ok)
            leerAplicaciones();
        break;
    default:
        break;
    }
}
