#include "invoicing/descuentosfacturador.h"

#include "articles/busquedasarticulos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/directivas/directivasventas.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/renglonborrador.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// "Realizar Descuento Item Factura": the line discount and the general surcharge.
constexpr int PermisoDescuentoItem = 7;

bool conBorrador(const TEdicionComprobante &ed)
{
    return ed.MyQCompTMP() && ed.MyQCompTMP()->isActive();
}

// What was typed into a window's current cell goes through the cell logic first; true when the
// grid stands on its last column.
bool cerrarCeldaEnCurso(TEdicionComprobante &ed)
{
    bool ultimaColumna = false;
    emit ed.CeldaEnCursoPedida(ultimaColumna);
    return ultimaColumna;
}

// Every line's undiscounted unit price times (100 + nuevo) / (100 + anterior).
void subirPrecios(platform::Query &d, const TImporte &anterior, const TImporte &nuevo)
{
    if (d.isEditing())
        d.post();
    const TImporte desde = TImporte(100) + anterior;
    const TImporte hasta = TImporte(100) + nuevo;
    d.disableControls();
    for (d.first(); !d.eof(); d.next()) {
        platform::Field &precio = d.fieldByName(QStringLiteral("ImportePantallaunitarioSD"));
        const TImporte p = ImporteCampo(precio);
        if (p.EsCero())
            continue;
        d.edit();
        FijarImporteCampo(precio,
            p.Por(hasta, TModoRedondeo::MitadAlejandoseDeCero)
                .Entre(desde, TModoRedondeo::MitadAlejandoseDeCero));
        d.post();
    }
    d.first();
    d.enableControls();
}

} // namespace

bool AplicarDescuentoItem(TEdicionComprobante &ed)
{
    if (!conBorrador(ed) || ed.EsMovIntStk)
        return false;
    if (!TienePermiso(PermisoDescuentoItem, true))
        return false;
    platform::Query *d = ed.MyQCompDetTMP();
    if (!d || d->isEmpty())
        return false;
    const qint64 articulo = EnteroCampo(*d, "Id_Articulo");
    if (articulo != 0 && GetEsOfertaArticulo(articulo)) {
        MsjInformacion(QStringLiteral("Artículo(")
            + d->fieldByName(QStringLiteral("CodigoArticulo")).asString().trimmed()
            + QStringLiteral(") en Oferta, imposible aplicar descuento alguno."));
        return false;
    }
    const qint64 idRenglon = EnteroCampo(*d, "Id_TmpCompDet");
    const bool ultimaColumna = cerrarCeldaEnCurso(ed);
    // The cell logic may have dropped the line: the discount is for that line only.
    if (d->isEmpty() || EnteroCampo(*d, "Id_TmpCompDet") != idRenglon)
        return false;
    const platform::Query &cab = *ed.MyQCompTMP();
    if (!VerificarDirectivasDeVentas(quint8(TDirectivaVenta::DenegarDescuentos),
            EnteroCampo(cab, "Id_Empresa"), EnteroCampo(cab, "Id_Vendedor"), true, TImporte(),
            EnteroCampo(cab, "Id_PtoVta"), EnteroCampo(*d, "Id_Articulo")))
        return false;
    if (!ultimaColumna)
        return false;
    const auto valor = ServiciosFacturador().PedirPorcentaje(QStringLiteral("% Descuento"),
        ImporteCampo(d->fieldByName(QStringLiteral("PorcDescuento"))));
    if (!valor)
        return false;
    // More than the whole price would turn the line negative.
    if (*valor < TImporte() || *valor > TImporte(100)) {
        MsjError(QStringLiteral("El descuento debe estar entre 0 y 100 %."));
        return false;
    }
    if (!d->isEditing())
        d->edit();
    FijarImporteCampo(d->fieldByName(QStringLiteral("PorcDescuento")), *valor);
    d->post();
    const bool conIVA = PreciosConIVA(ed);
    CalcularItem(ed, conIVA, conIVA,
        ImporteCampo(d->fieldByName(QStringLiteral("ImportePantallaunitarioSD"))));
    CalcularTotalesComprobante(ed);
    ed.CambioDBGrid = false;
    emit ed.TotalesCambiados();
    return true;
}

bool AplicarRecargoGeneral(TEdicionComprobante &ed)
{
    if (!conBorrador(ed) || !TienePermiso(PermisoDescuentoItem, true))
        return false;
    cerrarCeldaEnCurso(ed);
    platform::Query &cab = *ed.MyQCompTMP();
    const TImporte anterior = ImporteCampo(cab.fieldByName(QStringLiteral("PorcRecargo")));
    const auto valor
        = ServiciosFacturador().PedirPorcentaje(QStringLiteral("% Recargo General"), anterior);
    if (!valor)
        return false;
    if (*valor <= anterior) {
        // The surcharge is already inside the line prices: it can only be raised.
        if (*valor < anterior)
            MsjInformacion(
                QStringLiteral("El recargo general sólo puede aumentarse; el comprobante "
                               "queda como estaba."));
        return false;
    }
    if (ed.YaAplicoRecargo) {
        // The line prices already hold the old surcharge: they take only the step from the old
        // to the new one, so that they end where an article entered now starts (5 % then 8 %
        // is 8 % over the list price, not 13.4 %).
        subirPrecios(*ed.MyQCompDetTMP(), anterior, *valor);
    }
    if (!cab.isEditing())
        cab.edit();
    FijarImporteCampo(cab.fieldByName(QStringLiteral("PorcRecargo")), *valor);
    cab.post();
    RecalcularItems(ed, false);
    CalcularTotalesComprobante(ed);
    ed.CambioDBGrid = false;
    emit ed.TotalesCambiados();
    return true;
}

QString MensajeLimiteFacturacion(const TImporte &limite)
{
    return QStringLiteral("Ha superador el límite(")
        + platform::formatDecimalText(limite.toString(), GetMascaraImporte())
        + QStringLiteral(") de facturación.");
}

bool VerificarLimiteFacturacion(const TEdicionComprobante &ed)
{
    if (!conBorrador(ed) || ed.EsCompra || ed.ValorLmtMax.EsCero())
        return true;
    platform::Query &cab = *ed.MyQCompTMP();
    const int tipo = int(cab.fieldByName(QStringLiteral("Tipo")).asInteger());
    if (!TiposFacturas.contiene(tipo) && !TiposPedidosPresupuestos.contiene(tipo))
        return true;
    if (ImporteCampo(cab.fieldByName(QStringLiteral("TotalFinal"))) <= ed.ValorLmtMax)
        return true;
    MsjInformacion(MensajeLimiteFacturacion(ed.ValorLmtMax));
    return false;
}

bool VerificarLimiteRenglon(TEdicionComprobante &ed)
{
    if (VerificarLimiteFacturacion(ed))
        return true;
    if (conBorrador(ed))
        EliminarRenglonActual(ed);
    return false;
}
