/*
 * Works out the invoicing screen's layout as plain values: the line grid's columns, the panel
 * flags with the heading's colours, and the bottom buttons. No state is kept between calls, so the
 * same mode, options and counts give the same layout. A column or button that does not apply is
 * still returned, only not visible.
 */
#include "invoicing/disenofacturador.h"

#include "foundation/tiposcomprobantenombres.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// Modes are compared by numeric value, so renumbering TFacturador would silently change which
// modes the lists below match.
bool esModo(TFacturador modo, std::initializer_list<int> modos)
{
    for (int m : modos)
        if (int(modo) == m)
            return true;
    return false;
}

// "Pedidos" with 3 gives "Pedidos[3]"; a zero count still shows as "[0]".
QString conCantidad(const QString &texto, qint64 n)
{
    return texto + QStringLiteral("[") + QString::number(n) + QStringLiteral("]");
}

} // namespace

bool UsaPaquetesEnModo(TFacturador modo, const TOpcionesPantalla &op)
{
    // The mode wins over the option. The Paquetes column and TEdicionComprobante::PrepararModo
    // both ask here, so the grid and the edit agree.
    return !ModosCompra.contiene(modo) && !ModosConcepto.contiene(modo)
        && op.ImprimePaquetesEnFactura;
}

QList<TColumnaRenglon> ColumnasRenglones(TFacturador modo, const TOpcionesPantalla &op)
{
    const bool concepto = ModosConcepto.contiene(modo);
    const bool compra = ModosCompra.contiene(modo);
    const bool movInt = ModosMovIntStk.contiene(modo);
    auto col = [](const char *campo, const char *titulo, int ancho, bool visible,
                   bool soloLectura = false, bool boton = false) {
        return TColumnaRenglon { QString::fromLatin1(campo), QString::fromUtf8(titulo), ancho,
            visible, soloLectura, boton };
    };
    // The code and bar code columns test the same option in opposite ways, so exactly one shows. A
    // service mode swaps Cantidad and Descripcion for Concepto; stock movements lose the price,
    // discount and amount columns and get a read-only Descripcion.
    return {
        col("CodigoArticulo", "Código", 84, !op.CodExtensoAlFacturar),
        col("CodigoExtensoArticulo", "Cod.Bar.", 94, op.CodExtensoAlFacturar),
        col("Concepto", "Concepto", 677, concepto),
        col("Paquetes", "Paquetes", 68, UsaPaquetesEnModo(modo, op)),
        col("Piezas", "Piezas", 68, !compra && !concepto && op.ImprimePiezasEnFactura),
        col("Cantidad", "Cantidad", 68, !concepto),
        col("Descripcion", "Descripción", 419, !concepto, movInt),
        col("Marca", "Marca", 0, op.UsaMarcasEnArticulos, true),
        col("TieneVehiculo", "Vehiculo", 0, esModo(modo, { 0, 2, 6, 9, 28 }) && op.UsaVehiculos,
            true, true),
        col("TieneLote", "Info.Lote", 0, esModo(modo, { 0, 2, 6, 28 }) && op.UsaLotesSeries, true,
            true),
        col("Observacion", "Observación", 0, op.ImprimeObsArticuloEnFactura),
        col("ImportePantallaunitario", "unit.", 60, !concepto && !movInt, !op.EditaPrecio),
        col("PorcDescuento", "%Desc.", 56, !movInt),
        col("ImportePantalla", "Importe", concepto ? 100 : 86, !movInt),
    };
}

QString PrimeraColumnaRenglones(const TOpcionesPantalla &op)
{
    // Follows the same option as the two code columns, so the grid starts on the visible one.
    return op.CodExtensoAlFacturar ? QStringLiteral("CodigoExtensoArticulo")
                                   : QStringLiteral("CodigoArticulo");
}

TDisenioPantalla DisenioPantalla(TFacturador modo, const TOpcionesPantalla &op)
{
    TDisenioPantalla d;
    const bool compra = ModosCompra.contiene(modo);
    // The heading's colours were stored blue-first; these are the same colours.
    d.TituloInicio = QColor(0xD9, 0xD8, 0xFF);
    d.TituloFin = compra ? QColor(0, 128, 0) : QColor(0x80, 0x80, 0xFF);
    d.SombraTitulo = compra ? QColor(0, 128, 0) : QColor(0x60, 0x60, 0x60);
    if (compra) {
        d.ModificarPrecios = true;
        d.Derecho = true;
        d.Misc = modo != TFacturador::TFGastoBancario;
    }
    d.Vendedor = !compra && !esModo(modo, { 18, 19, 25 });
    d.PuntoVenta = !compra;
    d.Deposito = op.UsaDepositos;
    d.AsignarLotesSeries = op.UsaLotesSeries && ModosArticulos.contiene(modo);
    d.ConsultarStock = ModosArticulos.contiene(modo);
    // This block and the express one come after the general rules because they override what those
    // and the defaults set.
    if (ModosMovIntStk.contiene(modo)) {
        d.Empresa = false;
        d.Datos = false;
        d.Totales = false;
    }
    if (modo == TFacturador::TFNPedidoArticulosExpress) {
        d.Empresa = false;
        d.Datos = false;
        d.Derecho = true;
        d.Express = true;
        d.EmpresaExpress = true;
    }
    return d;
}

TBotonesPendientes BotonesPendientes(TFacturador modo, int tipo, const TConteosPendientes &c,
    bool pedidos, bool ordenTrabajo, const QString &nombreRemito)
{
    TBotonesPendientes b;
    // A button that does not apply is disabled whatever its count. Visible with count 0 is shown
    // but disabled; hidden with count 4 is disabled, though its text still ends in "[4]".
    auto fijar = [](TBoton &boton, bool visible, qint64 cantidad, const QString &texto) {
        boton.Visible = visible;
        boton.Habilitado = visible && cantidad != 0;
        boton.Texto = conCantidad(texto, cantidad);
    };
    const bool factura = TiposFacturas.contiene(tipo);
    const bool facturaCompra = TiposFacturasCompra.contiene(tipo);
    const bool remito = TiposRemitos.contiene(tipo);
    // The plural only adds an s to the trimmed name: "Remito " with 2 pending gives "Remitos[2]".
    fijar(b.Remitos, factura, c.Remitos, nombreRemito.trimmed() + QStringLiteral("s"));
    fijar(b.Presupuestos,
        tipo == TipoCmp::NotaPedido || tipo == TipoCmp::Remito || factura || facturaCompra,
        c.Presupuestos, QStringLiteral("Presupuestos"));
    fijar(b.Pedidos, pedidos && (remito || factura || facturaCompra), c.Pedidos,
        QStringLiteral("Pedidos"));
    fijar(b.OrdenTrabajo, ordenTrabajo && remito, c.OrdenesTrabajo,
        QStringLiteral("Orden de Trabajo"));
    // The two rejected-cheque modes swap CopiarSimilar for ChequesRechazados, so exactly one of
    // the pair shows. Neither depends on a count, so they bypass fijar and carry no bracketed
    // number.
    const bool cheques
        = modo == TFacturador::TFNDebChequesRech || modo == TFacturador::TFNDebCompraChequesRech;
    b.CopiarSimilar = { !cheques, !cheques, QStringLiteral("Copiar Similar") };
    b.ChequesRechazados = { cheques, cheques, QStringLiteral("Agregar Cheques") };
    return b;
}

QString TextoAyudaTeclas()
{
    return QStringLiteral("F3 / F5 : Buscar Empresa | F7/F8 : Busca Artículo | F1 : Dto.Gral. | "
                          "Ctrl+F1 : Recargo Gral. | Ctrl+F2 : Consulta Comp. | F4 : Dto.Item | "
                          "F9 : TERMINA");
}
