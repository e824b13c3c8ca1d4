/*
 * Takes a draft from "company chosen" to "started", working on the header row in MyQCompTMP.
 * InicComprobante checks the CUIT, settles type, currencies and form, stamps the server's date and
 * then splits: sales get seller, perceptions and user limits, purchases get the supplier's number
 * and dates. Each helper that can stop the start returns false, and InicComprobante then returns
 * before InicializoComp is set. Header writes are posted step by step, so a stop does not by
 * itself undo what earlier steps wrote.
 */
#include "invoicing/iniccomprobante.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/depositosfacturador.h"
#include "invoicing/divisasfacturador.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/percepcionesfacturador.h"
#include "invoicing/reglasiniciocomprobante.h"
#include "invoicing/reiniciofacturador.h"
#include "invoicing/tipocomprobantefacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "session/permisos.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/numeracion/periodoactivo.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

constexpr int PermisoEditarDescripcion = 20;
constexpr int PermisoEditarPrecio = 21;
constexpr int PermisoLimiteMaxAlFacturar = 22;
constexpr int LineasMovimientoStock = 30;

void editar(platform::Query &q)
{
    // Joins an edit already in progress instead of starting another one over it.
    if (!q.isEditing())
        q.edit();
}

bool cargarVendedor(qint64 id, TREmpresa &vendedor)
{
    // Id 0 means no seller and is never looked up; a load that succeeds but leaves IdEmpresa at 0
    // counts as not found.
    return id != 0 && CargarEmpresa(EmpOrdXId, id, vendedor) && vendedor.IdEmpresa != 0;
}

// The seller of a sales voucher; false when the voucher must not start.
bool asignarVendedorInicio(TEdicionComprobante &frm)
{
    TREmpresa vendedor;
    // A draft that arrives with its seller (an order invoiced at once) keeps it.
    if (cargarVendedor(EnteroCampo(*frm.MyQCompTMP(), "Id_Vendedor"), vendedor))
        return AsignarVendedor(frm, vendedor);
    // The customer's own seller is taken without asking only when it has a code; a blank code
    // leads to the picker, as having no seller does.
    if (cargarVendedor(frm.Emp.Id_Vendedor, vendedor) && !vendedor.Codigo.trimmed().isEmpty())
        return AsignarVendedor(frm, vendedor);
    TREmpresa elegido;
    const bool eligio = ServiciosFacturador().ElegirVendedor(elegido) == QMessageBox::Ok
        && elegido.IdEmpresa != 0;
    // With a mandatory seller, a cancelled picker stops the start and sends the focus back to the
    // CUIT. Without that option the same cancel is accepted and the voucher goes on with no
    // seller.
    if (OpcionSucursal("VendedorObligatorio")) {
        if (!eligio) {
            MsjInformacion(MensajeFaltaVendedor());
            emit frm.FocoPedido(TEdicionComprobante::TFoco::CUIT);
            return false;
        }
        if (!AsignarVendedor(frm, elegido)) {
            emit frm.FocoPedido(TEdicionComprobante::TFoco::CUIT);
            return false;
        }
        return true;
    }
    if (eligio)
        AsignarVendedor(frm, elegido);
    return true;
}

// The user's limits of a sales voucher; false (the screen cancelled) when the limit is no number.
bool asignarLimitesUsuario(TEdicionComprobante &frm)
{
    QString valor;
    GetValorPermiso(PermisoLimiteMaxAlFacturar, false, valor);
    const std::optional<TImporte> limite = LimiteMaximoFacturacion(valor);
    // An unreadable limit closes the window, so that no sale goes on without a known maximum; the
    // two editing permissions are read only after this test.
    if (!limite) {
        MsjError(MensajeErrorLimiteMaximo());
        emit frm.CierrePedido();
        return false;
    }
    frm.ValorLmtMax = *limite;
    frm.PerEditarDescrip = TienePermiso(PermisoEditarDescripcion, false);
    frm.PerEditarPrecio = TienePermiso(PermisoEditarPrecio, false);
    return true;
}

// The supplier's number and the dates of a purchase; false (a new draft in place) when
// cancelled, already stored or out of the active period.
bool asignarNumeroYFechasCompra(TEdicionComprobante &frm, TDateTime ahora)
{
    TServiciosFacturador &i = ServiciosFacturador();
    const int tipo = int(EnteroCampo(*frm.MyQCompTMP(), "Tipo"));
    // The whole part of a TDateTime is the day and the fraction is the time, so 45000.75 becomes
    // 45000 and the dates offered carry no hour.
    const TDateTime hoy = double(qint64(ahora));
    QString nroPtoVta;
    QString numero = NumeroPropuestoCompra(tipo, FechaAQDate(hoy));
    // Numero goes in as the proposed number and comes back as the one the user left; nroPtoVta
    // starts empty.
    if (!i.PedirNroCompLegal(GetNombreComprobante(tipo), nroPtoVta, numero)) {
        ReiniciarFacturador(frm, true);
        return false;
    }
    // Tested before the dates are asked, so a voucher of this issuer already stored costs the user
    // no further questions.
    if (ExisteComprobanteDeEmisor(quint8(tipo), qint32(EnteroCampo(*frm.MyQCompTMP(), "Id_Emisor")),
            nroPtoVta, numero, true)) {
        ReiniciarFacturador(frm, true);
        return false;
    }
    numero = NumeroCompraNormalizado(numero);

    TDateTime fecha = hoy, fechaLibro = hoy, vence = hoy;
    bool aceptado = false;
    // A purchase quote asks for one date and uses it for the VAT book and the due date too. The
    // other purchases ask for all three, and the VAT-book date must also fall in the active
    // period; that check runs only after an OK.
    if (tipo == TipoCmp::PresupuestoCompra) {
        aceptado = i.PedirFecha(QString(), fecha) == QMessageBox::Ok;
        fechaLibro = vence = fecha;
    } else {
        aceptado = i.PedirFechasCompra(fecha, fechaLibro, vence) == QMessageBox::Ok
            && VerificarPeriodoActivo(fechaLibro);
    }
    if (!aceptado) {
        ReiniciarFacturador(frm, true);
        return false;
    }

    // Written in one edit once number and dates are accepted, replacing the dates InicComprobante
    // stamped earlier.
    platform::Query &cab = *frm.MyQCompTMP();
    editar(cab);
    Campo(*frm.MyQCompTMP(), "Fecha_y_Hora").setAsDateTime(FechaAQDateTime(fecha));
    Campo(*frm.MyQCompTMP(), "FechaLibroIVA").setAsDate(FechaAQDate(fechaLibro));
    Campo(*frm.MyQCompTMP(), "VENCE").setAsDate(FechaAQDate(vence));
    Campo(*frm.MyQCompTMP(), "NroPtoVta").setAsString(nroPtoVta);
    Campo(*frm.MyQCompTMP(), "Numero").setAsString(numero);
    cab.post();
    frm.TextoStatus1 = GetNombreAbrevComprobante(tipo) + QLatin1Char(' ')
        + FormatearNroLegal(nroPtoVta, numero) + QStringLiteral(" - ")
        + FechaAQDate(fecha).toString(QStringLiteral("dd/MM/yy"));
    return true;
}

} // namespace

QString MensajeFaltaVendedor()
{
    return QStringLiteral("Debe asignar un vendedor.");
}

QString MensajeSinComision()
{
    return QStringLiteral("Atención : Operación sin porcentaje de comisión asignado");
}

bool AsignarVendedor(TEdicionComprobante &frm, const TREmpresa &vendedor)
{
    const int tipo = int(EnteroCampo(*frm.MyQCompTMP(), "Tipo"));
    TImporte comision = ComisionVendedorComprobante(
        frm.TipoFacturador, vendedor.PorcComisionVendedor, frm.Emp.PorcComisionVendedor);
    // The two rejected-cheque debit notes skip the commission question even where the branch asks
    // it.
    const bool cheques = frm.TipoFacturador == TFacturador::TFNDebChequesRech
        || frm.TipoFacturador == TFacturador::TFNDebCompraChequesRech;
    if (!cheques && OpcionSucursal("PreguntaPorcComisionAlFacturar")
        && TiposFacturas.contiene(tipo)) {
        // A cancelled question keeps the computed percentage; only an answer replaces it.
        if (const auto cambiada = ServiciosFacturador().PedirPorcentaje(
                QStringLiteral("Comisión para ") + vendedor.Nombre, comision))
            comision = *cambiada;
        // A zero commission is only a warning: the seller is still assigned below.
        if (comision.EsCero() && OpcionSucursal("VendedorObligatorio"))
            MsjInformacion(MensajeSinComision());
    }
    platform::Query &cab = *frm.MyQCompTMP();
    editar(cab);
    Campo(*frm.MyQCompTMP(), "Id_Vendedor").setAsInteger(vendedor.IdEmpresa);
    Campo(*frm.MyQCompTMP(), "CodigoVendedor").setAsString(vendedor.Codigo);
    FijarImporteCampo(Campo(*frm.MyQCompTMP(), "PorcComisionVendedor"), comision);
    cab.post();
    frm.TextoVendedor = vendedor.Codigo + QStringLiteral(" - ") + vendedor.Nombre;
    emit frm.DatosInicioCambiados();
    return true;
}

namespace {

// The server's clock. A draft just born to be filled in memory carries it: its first heartbeat,
// the server's NOW() in the round trip that inserted and read it, a moment before; no round trip
// asks again.
TDateTime horaServidor(const TEdicionComprobante &frm)
{
    // The heartbeat replaces the clock only for a windowless draft held in memory, and only when
    // the field exists with a valid time; every other case asks the server.
    if (frm.SinVentana && frm.Borrador() && frm.Borrador()->Diferido())
        if (const platform::Field *latido
            = frm.MyQCompTMP()->findField(QStringLiteral("ChkValidate"));
            latido && !latido->isNull() && latido->asDateTime().isValid())
            return QDateTimeAFecha(latido->asDateTime());
    return GetFechaHoraServidor();
}

} // namespace

bool InicComprobante(TEdicionComprobante &frm)
{
    platform::Query &cab = *frm.MyQCompTMP();
    // Tested before anything is written, so this stop leaves the draft as it was.
    if (FaltaCUITParaIniciar(int(EnteroCampo(*frm.MyQCompTMP(), "CodCondIVA")),
            TextoCampo(*frm.MyQCompTMP(), "CUIT"))) {
        MsjInformacion(MensajeFaltaCUIT());
        emit frm.FocoPedido(TEdicionComprobante::TFoco::CUIT);
        return false;
    }

    // Must come before Tipo is read: the type decides the form to open below and, on a purchase,
    // which dates are asked.
    AsignarTipoComprobante(frm, false);
    AsignarDivisas(frm);
    const int tipo = int(EnteroCampo(*frm.MyQCompTMP(), "Tipo"));
    // Types that are not printable need no form. For the others, a form that cannot be opened
    // resets the draft and asks the window to close.
    if (TiposImprimibles.contiene(tipo)
        && !AbrirFormularioComprobante(frm.EsWS, frm.EsConcepto,
            qint32(EnteroCampo(*frm.MyQCompTMP(), "Id_PtoVta")), quint8(tipo), 0)) {
        emit frm.PanelEmpresaHabilitado(true);
        ReiniciarFacturador(frm, false);
        emit frm.CierrePedido();
        return false;
    }
    // Placed after the form is opened, so that the fixed line count is the one that stands for
    // stock movements.
    if (frm.EsMovIntStk)
        RenglonesFormulario = LineasMovimientoStock;

    // Read once, so that the three dates below come from the same instant.
    const TDateTime ahora = horaServidor(frm);
    editar(cab);
    Campo(*frm.MyQCompTMP(), "Fecha_y_Hora").setAsDateTime(FechaAQDateTime(ahora));
    Campo(*frm.MyQCompTMP(), "FechaLibroIVA").setAsDate(FechaAQDate(ahora));
    Campo(*frm.MyQCompTMP(), "VENCE").setAsDate(FechaAQDate(ahora));
    Campo(*frm.MyQCompTMP(), "PROVINCIA")
        .setAsString(GetNombreProvincia(int(EnteroCampo(*frm.MyQCompTMP(), "CodPROV"))));
    cab.post();

    if (!frm.EsCompra) {
        // Article purchase orders and stock movements are not sales: they take no seller,
        // perceptions or limits.
        const bool sinVenta
            = frm.TipoFacturador == TFacturador::TFNOrdenCompraArticulos || frm.EsMovIntStk;
        if (!sinVenta) {
            // Work orders skip the seller but still go through perceptions and limits.
            if (frm.TipoFacturador != TFacturador::TFOrdenTrabajo && OpcionSucursal("UsaVendedores")
                && !asignarVendedorInicio(frm))
                return false;
            // A voucher never goes on with part of its perceptions.
            if (!AsignarPercepciones(frm))
                return false;
            if (!asignarLimitesUsuario(frm))
                return false;
        }
    } else if (!asignarNumeroYFechasCompra(frm, ahora)) {
        return false;
    }

    emit frm.PreparaBotonesPedido(true);
    PreparaDeposito(frm);
    // Set only here, after every step that can stop; the buttons that bring in other vouchers
    // refuse to work until it is true.
    frm.InicializoComp = true;
    emit frm.PanelEmpresaHabilitado(false);
    emit frm.DatosInicioCambiados();
    return true;
}
