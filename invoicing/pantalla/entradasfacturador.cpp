#include "invoicing/pantalla/entradasfacturador.h"

#include "foundation/appmsg.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmpropietariodialogos.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/depositosfacturador.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/importesfacturacion.h"
#include "invoicing/pasosfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

using namespace importes;

namespace {

const QString kYaAbierto = QStringLiteral("Editor de Comprobantes, ya se encuentra abierto");

bool yaAbierto()
{
    if (!FrmFacturador)
        return false;
    MsjError(kYaAbierto);
    return true;
}

// The life of the one screen: created and published, then unpublished and destroyed on every
// path, after the caller read its result.
class TPantallaFacturador
{
public:
    explicit TPantallaFacturador(TFacturador modo)
        : m_frm(std::make_unique<TFrmFacturador>())
    {
        m_frm->TipoFacturador = modo;
        FrmFacturador = m_frm.get();
        FrmPropietarioDialogos = m_frm.get();
        AplicarPermisos(m_frm.get());
    }
    ~TPantallaFacturador()
    {
        if (m_frm)
            m_frm->TimerFront->stop();
        FrmFacturador = nullptr;
        FrmPropietarioDialogos = nullptr;
        // Deposits forced for this screen never reach the next ordinary voucher.
        DepositoINPreset = 0;
        DepositoOUTPreset = 0;
    }
    TFrmFacturador &operator*() const { return *m_frm; }
    TFrmFacturador *operator->() const { return m_frm.get(); }

private:
    std::unique_ptr<TFrmFacturador> m_frm;
};

void fijarCabecera(TFrmFacturador &frm, const std::function<void(platform::Query &)> &cambios)
{
    platform::Query &cab = *frm.MyQCompTMP();
    if (!cab.isEditing())
        cab.edit();
    cambios(cab);
    cab.post();
}

void fijarTexto(platform::Query &q, const char *campo, const QString &valor, int largo)
{
    q.fieldByName(QString::fromLatin1(campo)).setAsString(valor.left(largo));
}

void recalcularTodo(TEdicionComprobante &ed)
{
    RecalcularItems(ed, false);
    CalcularTotalesComprobante(ed);
}

// A line record into a new draft line.
void cargarRenglon(TFrmFacturador &frm, const TRCompDetalle &det)
{
    PasosFacturador().AgregarRenglonArticulo(frm, det.IdArticulo);
    platform::Query &d = *frm.MyQCompDetTMP();
    if (!d.isEditing())
        d.edit();
    if (!det.DescripcionArticulo.trimmed().isEmpty())
        fijarTexto(d, "Descripcion", det.DescripcionArticulo, 80);
    const TImporte recargo = ImporteCampo(frm.MyQCompTMP()->fieldByName(QStringLiteral("PorcRecargo")));
    const TImporte precio = det.Precio;
    const TImporte original = SumarPorcentaje(precio, recargo);
    FijarImporteCampo(d.fieldByName(QStringLiteral("Paquetes")), det.Paquetes);
    FijarImporteCampo(d.fieldByName(QStringLiteral("Cantidad")), det.Cantidad);
    FijarImporteCampo(d.fieldByName(QStringLiteral("PrecioBase")), precio);
    FijarImporteCampo(d.fieldByName(QStringLiteral("PrecioOriginalArticulo")), original);
    TImporte mostrado = original;
    const int tipo = int(frm.MyQCompTMP()->fieldByName(QStringLiteral("Tipo")).asInteger());
    if (PreciosConIVA(frm) && GetClaseTipoComprobante(quint8(tipo)) != ClaseC) {
        const int tasa = int(d.fieldByName(QStringLiteral("Id_TasaIva")).asInteger());
        const TImporte gravado = ImporteCampo(d.fieldByName(QStringLiteral("PorcGravadoIVA")));
        const TImporte porc = (tasa >= 0 && tasa <= 9) ? frm.PorcentajesIVA[size_t(tasa)] : TImporte();
        mostrado = original + original.Porcentaje(gravado, Escala).Porcentaje(porc, Escala);
    }
    FijarImporteCampo(d.fieldByName(QStringLiteral("ImportePantallaunitario")), mostrado);
    FijarImporteCampo(d.fieldByName(QStringLiteral("ImportePantallaunitarioSD")), mostrado);
    FijarImporteCampo(d.fieldByName(QStringLiteral("PorcDescuento")), det.Descuento);
    fijarTexto(d, "Observacion", det.Observacion, 80);
    d.post();
}

// The finishing step, unless the draft vanished (the user is told and nothing is stored).
void terminar(TFrmFacturador &frm)
{
    if (frm.VerificarComprobanteTmp())
        PasosFacturador().TerminarComprobante(frm);
}

} // namespace

int ModoEdicionPresupuestoPedido(int tipo)
{
    switch (tipo) {
    case 6: return int(TFacturador::TFNPedidoArticulos);
    case 22: return int(TFacturador::TFPresupuestoArticulos);
    case 10: return int(TFacturador::TFNOrdenCompraArticulos);
    case 95: return int(TFacturador::TFPresupuestoCompraArticulos);
    default: return -1;
    }
}

TModalResult AbrirFacturador(TFacturador modo, qint32 &idComp)
{
    if (yaAbierto())
        return QMessageBox::NoButton;
    TEnterComoTabGuard enter(true);
    TPantallaFacturador frm(modo);
    frm->InicFacturador();
    TModalResult r = QMessageBox::NoButton;
    if (ModosMovIntStk.contiene(modo)) {
        PasosFacturador().InicComprobante(*frm);
        r = frm->MostrarModal();
    } else {
        frm->MostrarYEsperar();
    }
    idComp = frm->IdUltCompGenerado;
    return r;
}

TModalResult AbrirFacturadorConComprobante(
    const TRComprobante &comp, bool copiarRenglones, bool modal, qint32 &idComp)
{
    if (comp.IdComprobante == 0) {
        MsjError(QStringLiteral("El Comprobante no se encuentra"));
        return QMessageBox::NoButton;
    }
    if (yaAbierto())
        return QMessageBox::NoButton;
    std::optional<TEnterComoTabGuard> enter;
    if (modal)
        enter.emplace(true);
    TPantallaFacturador frm(TFacturador::TFFactArticulos);
    frm->EsExpress = true;
    frm->IdUltCompGenerado = 0;
    frm->InicFacturador();
    frm->IdPtoVtaDef = quint16(comp.IdPtoVta);
    frm->EsMovIntStk = TiposStock.contiene(comp.TipoComprobante);
    PasosFacturador().CargarEmpresaEnCompTMP(*frm, comp.IdEmpresa);
    fijarCabecera(*frm, [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_Sucursal")).setAsInteger(comp.IdSucursal);
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(comp.IdPtoVta);
        q.fieldByName(QStringLiteral("Tipo")).setAsInteger(comp.TipoComprobante);
        q.fieldByName(QStringLiteral("DivisaComprobante"))
            .setAsString(comp.Divisa ? QString(QChar::fromLatin1(comp.Divisa)) : QString());
        fijarTexto(q, "CONCEPTO", comp.Concepto, 60);
        q.fieldByName(QStringLiteral("Id_Vendedor")).setAsInteger(comp.IdVendedor);
        fijarTexto(q, "EmpresaNombre", comp.NombreEmpresa, 40);
        fijarTexto(q, "DIRECCION", comp.DireccionEmpresa, 40);
        fijarTexto(q, "LOCALIDAD", comp.LocalidadEmpresa, 20);
        q.fieldByName(QStringLiteral("CodPROV")).setAsInteger(comp.CodigoProvincia);
    });
    TPasosFacturador &p = PasosFacturador();
    if (copiarRenglones) {
        p.CopiarComprobanteSimilar(*frm, comp.IdComprobante);
        p.AsignarPercepciones(*frm);
        p.PreparaDeposito(*frm);
        p.InicializarPendientesTmp(*frm);
    } else {
        p.InicComprobante(*frm);
        p.CopiarComprobanteATmp(*frm, comp.IdComprobante);
    }
    recalcularTodo(*frm);
    TModalResult r = QMessageBox::NoButton;
    if (modal) {
        p.RefrescarCtaCte(*frm);
        r = frm->MostrarModal();
    } else {
        terminar(*frm);
    }
    frm->TimerFront->stop();
    idComp = frm->IdUltCompGenerado;
    if (!modal)
        DesactivarEnterComoTab();
    return r;
}

bool FacturarComprobanteDirecto(TFacturador modo, const TRComprobante &comp,
    const TARCompDetalle &detalles, qint32 &idComp, const QString &nota, bool muestraDlgs)
{
    idComp = 0;
    if (!HayRenglonesCargados(detalles))
        return false;
    if (yaAbierto())
        return false;
    TPantallaFacturador frm(modo);
    frm->EsExpress = true;
    frm->IdUltCompGenerado = 0;
    frm->InicFacturador();
    frm->MuestraDlgs = muestraDlgs;
    TPasosFacturador &p = PasosFacturador();
    p.CargarEmpresaEnCompTMP(*frm, comp.IdEmpresa);
    frm->IdPtoVtaDef = quint16(comp.IdPtoVta);
    p.InicComprobante(*frm);
    fijarCabecera(*frm, [&](platform::Query &q) {
        if (comp.Fecha != 0)
            q.fieldByName(QStringLiteral("Fecha_y_Hora")).setAsDateTime(FechaAQDateTime(comp.Fecha));
        if (comp.FechaLibroIVA != 0)
            q.fieldByName(QStringLiteral("FechaLibroIVA")).setAsDate(FechaAQDate(comp.FechaLibroIVA));
        if (!comp.NroComprobante.trimmed().isEmpty())
            fijarTexto(q, "Numero", comp.NroComprobante, 20);
        fijarTexto(q, "CONCEPTO", comp.Concepto, 60);
        if (!nota.isEmpty())
            q.fieldByName(QStringLiteral("Nota")).setAsString(nota.left(255));
    });
    for (const TRCompDetalle &det : detalles)
        if (EsRegistroDetalleCargado(det))
            cargarRenglon(*frm, det);
    recalcularTodo(*frm);
    terminar(*frm);
    idComp = frm->IdUltCompGenerado;
    return idComp != 0;
}

TModalResult EditarPresupuestoPedido(qint32 idComp, bool puedeSuperarCantidad)
{
    if (idComp == 0) {
        MsjError(QStringLiteral("El Comprobante no se encuentra"));
        return QMessageBox::NoButton;
    }
    if (yaAbierto())
        return QMessageBox::NoButton;
    TRComprobante comp;
    if (!CargarComprobante(idComp, comp))
        return QMessageBox::NoButton;
    const int modo = ModoEdicionPresupuestoPedido(comp.TipoComprobante);
    if (!TiposPedidosPresupuestos.contiene(comp.TipoComprobante) || modo < 0) {
        MsjError(QStringLiteral("Solo es posible editar Presupuestos o Pedidos"));
        return QMessageBox::NoButton;
    }
    TEnterComoTabGuard enter(true);
    TPantallaFacturador frm { TFacturador(modo) };
    frm->InicFacturador();
    TPasosFacturador &p = PasosFacturador();
    p.CargarEmpresaEnCompTMP(*frm, comp.IdEmpresa);
    p.InicComprobante(*frm);
    frm->EsEdit = true;
    frm->IdCompEdit = idComp;
    frm->setWindowTitle(GetNombreYNroComprobante(idComp));
    fijarCabecera(*frm, [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_Sucursal")).setAsInteger(comp.IdSucursal);
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(comp.IdPtoVta);
        fijarTexto(q, "Numero", comp.NroComprobante, 20);
        q.fieldByName(QStringLiteral("Tipo")).setAsInteger(comp.TipoComprobante);
        q.fieldByName(QStringLiteral("DivisaComprobante"))
            .setAsString(comp.Divisa ? QString(QChar::fromLatin1(comp.Divisa)) : QString());
        q.fieldByName(QStringLiteral("Id_Vendedor")).setAsInteger(comp.IdVendedor);
        fijarTexto(q, "CodigoVendedor", comp.CodigoVendedor, 10);
    });
    p.RefrescarCtaCte(*frm);
    p.CopiarComprobanteParaEditar(*frm, idComp);
    auto lineas = ConsultaDtMod({ QStringLiteral("UPDATE TMP_ComprobanteDetalle"),
        QStringLiteral("  SET CantidadOriginal = Cantidad, PuedeSuperarCantidad = :puede"),
        QStringLiteral("WHERE (Id_TmpComp = :id)") });
    lineas->paramByName(QStringLiteral("puede")).setAsBoolean(puedeSuperarCantidad);
    lineas->paramByName(QStringLiteral("id")).setAsInteger(frm->IdCompTmp());
    lineas->execSql();
    frm->MyQCompDetTMP()->refresh();
    return frm->MostrarModal();
}

void CompraExpress()
{
    if (yaAbierto())
        return;
    TPantallaFacturador frm(TFacturador::TFFCompraConcepto);
    TPasosFacturador &p = PasosFacturador();
    for (;;) {
        TREmpresa proveedor;
        if (!p.ElegirProveedor(proveedor))
            break;
        const quint8 tipo = p.ElegirTipoCompra();
        if (tipo == 0)
            break;
        frm->EsExpress = true;
        frm->TipoFacturador = TFacturador::TFFCompraConcepto;
        frm->InicFacturador();
        p.InicComprobante(*frm);
        fijarCabecera(*frm, [&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
            q.fieldByName(QStringLiteral("TipoCondPagoSeleccionado")).setAsInteger(1);
        });
        p.CargarEmpresaEnCompTMP(*frm, proveedor.IdEmpresa);
        platform::Query &cab = *frm->MyQCompTMP();
        if (ExisteComprobanteDeEmisor(tipo, proveedor.IdEmpresa,
                cab.fieldByName(QStringLiteral("NroPtoVta")).asString(),
                cab.fieldByName(QStringLiteral("Numero")).asString(), false)) {
            frm->BorrarComprobanteTmp();
            continue;
        }
        TRCompDetalle renglon;
        if (!p.EditarRenglonComprobante(renglon) || renglon.IdArticulo == 0) {
            frm->BorrarComprobanteTmp();
            continue;
        }
        cargarRenglon(*frm, renglon);
        recalcularTodo(*frm);
        fijarCabecera(*frm, [](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_CondicionPago")).setAsInteger(1);
        });
        terminar(*frm);
        frm->BorrarComprobanteTmp();
        frm->TimerFront->stop();
        if (!MsjConfirmacion(QStringLiteral("Ingresa otro comprobante?.")))
            break;
    }
}

qint32 PedidoVentaExpress()
{
    if (yaAbierto())
        return 0;
    TEnterComoTabGuard enter(true);
    TPantallaFacturador frm(TFacturador::TFNPedidoArticulosExpress);
    frm->EsExpress = true;
    frm->InicFacturador();
    frm->MostrarModal();
    return frm->IdUltCompGenerado;
}

void AbrirFacturadorPreparado(
    TFacturador modo, const std::function<bool(TFrmFacturador &)> &preparar, qint32 &idComp)
{
    idComp = 0;
    if (yaAbierto())
        return;
    TEnterComoTabGuard enter(true);
    TPantallaFacturador frm(modo);
    if (preparar(*frm))
        frm->MostrarYEsperar();
    frm->TimerFront->stop();
    idComp = frm->IdUltCompGenerado;
}

void CargarRenglonDetalle(TFrmFacturador &frm, const TRCompDetalle &det)
{
    cargarRenglon(frm, det);
}
