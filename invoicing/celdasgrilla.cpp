/*
 * Turns a value typed into a cell of the draft's current line into a consistent line, and keeps
 * lines numbered, limited and deletable. ValidarCeldaDetalle picks a branch by column; a
 * calculating branch posts the row, recomputes line and totals, applies the line limit and ends in
 * terminarCelda, which clears the pending flag and signals the window. All of it shares the edit
 * object and the cursor of its detail query, so a step that deletes the line leaves another one
 * current. That is why the steps return false to stop what would follow.
 */
#include "invoicing/celdasgrilla.h"

#include "articles/articulos.h"
#include "articles/busquedasarticulos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/transaccion.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/descuentosfacturador.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/directivas/directivasventas.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/renglonarticulo.h"
#include "invoicing/renglonborrador.h"
#include "invoicing/stockfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "printing/kzforms.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// Ceiling on the lines of a draft, which holds even where the print layout sets no limit of its
// own.
constexpr int kMaxRenglones = 512;

// Can be called again with an edit already open: values set but not yet posted stay in that edit.
void editar(platform::Query &q)
{
    if (!q.isEditing())
        q.edit();
}

// Does nothing on a row that is only being browsed, so callers need not know whether a value is
// pending.
void publicar(platform::Query &q)
{
    if (q.isEditing())
        q.post();
}

bool esCampo(const QString &c, const char *nombre)
{
    return c.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// Guards the routines that read the current line: both a missing query and a draft without lines
// answer false.
bool hayRenglon(const TEdicionComprobante &ed)
{
    return ed.MyQCompDetTMP() && !ed.MyQCompDetTMP()->isEmpty();
}

// The line from the price in that column, then the totals. The article's base price includes
// VAT as the draft says; a price the grid shows is in the screen's own terms (with VAT for a
// final consumer), and read otherwise it would take the VAT a second time.
void recalcular(TEdicionComprobante &ed, const char *columnaPrecio)
{
    platform::Query &d = *ed.MyQCompDetTMP();
    // Pending values are posted before the calculation, so a caller that sets more fields
    // afterwards has to open the edit again.
    publicar(d);
    const bool mostrarConIVA = PreciosConIVA(ed);
    // With PrecioBase the draft's own flag says whether VAT is inside the price; any other column
    // follows what the screen shows. At a 21% rate, a shown 121 read as a net price would become
    // 146.41.
    const bool conIVA = qstrcmp(columnaPrecio, "PrecioBase") == 0
        ? Campo(*ed.MyQCompTMP(), "FConIVAIncluido").asBoolean()
        : mostrarConIVA;
    CalcularItem(ed, conIVA, mostrarConIVA, ImporteCampo(d, columnaPrecio));
    // Has to come after the line's own calculation, since the totals are built from the lines.
    CalcularTotalesComprobante(ed);
}

// Sales directives on the quantity of the line's article in the draft; a refusal deletes the
// line (false).
bool verificarDirectivasCantidad(TEdicionComprobante &ed)
{
    // No directive applies to purchases, stock movements or an empty draft, and true here means
    // that nothing was refused.
    if (ed.EsCompra || ed.EsMovIntStk || !hayRenglon(ed))
        return true;
    platform::Query &cab = *ed.MyQCompTMP();
    const qint64 articulo = EnteroCampo(*ed.MyQCompDetTMP(), "Id_Articulo");
    // Quotes are exempt, and a free line has no article to hold a directive against.
    if (EnteroCampo(cab, "Tipo") == TipoCmp::Presupuesto || articulo == 0)
        return true;
    // The quantity checked is the one the draft holds for the article, not just what was typed in
    // this cell.
    if (VerificarDirectivasDeVentas(quint8(TDirectivaVenta::Cantidad),
            EnteroCampo(cab, "Id_Empresa"), EnteroCampo(cab, "Id_Vendedor"), true,
            GetCantidadArticuloEnTmp(ed, articulo), EnteroCampo(cab, "Id_PtoVta"), articulo))
        return true;
    EliminarRenglonActual(ed);
    return false;
}

// Nothing is pending on the cell any more; a window redraws the totals and the lines.
void terminarCelda(TEdicionComprobante &ed)
{
    // The flag drops before the signals go out, so a slot that runs at once and comes back to this
    // cell finds nothing pending.
    ed.CambioDBGrid = false;
    emit ed.TotalesCambiados();
    emit ed.RenglonesCambiados();
}

// The cell was left without arithmetic: only the finishing button and the line count change.
void terminarCeldaSinCalculo(TEdicionComprobante &ed)
{
    ed.CambioDBGrid = false;
    emit ed.RenglonesCambiados();
}

// The article's units per package (0 without article or packages).
TImporte unidadesPorPaquete(qint64 idArticulo)
{
    if (idArticulo == 0)
        return TImporte();
    // A text that does not parse as a number counts as zero too; callers test for zero before they
    // multiply or divide by it.
    return TImporte::Parse(GetCantXPaqueteArticulo(idArticulo)).value_or(TImporte());
}

// Packages typed: units follow.
void paquetesEditados(TEdicionComprobante &ed)
{
    platform::Query &d = *ed.MyQCompDetTMP();
    const TImporte paquetes = ImporteCampo(d, "Paquetes");
    const TImporte porPaquete = unidadesPorPaquete(EnteroCampo(d, "Id_Articulo"));
    // Without packages typed or a package size no units can be derived, and the quantity stays as
    // it is.
    if (paquetes.EsCero() || porPaquete.EsCero())
        return;
    editar(d);
    // Three packages of 12 units give a quantity of 36.
    FijarImporteCampo(
        Campo(d, "Cantidad"), paquetes.Por(porPaquete, TModoRedondeo::MitadAlejandoseDeCero));
    recalcular(ed, "ImportePantallaunitario");
    VerificarLimiteRenglon(ed);
    terminarCelda(ed);
}

// Quantity typed: the original quantity caps it, packages follow (rounding the units up to whole
// packages when the branch asks). False when the invoicing limit deleted the line.
bool cantidadEditada(TEdicionComprobante &ed)
{
    platform::Query &d = *ed.MyQCompDetTMP();
    editar(d);
    const platform::Field &original = Campo(d, "CantidadOriginal");
    // An empty CantidadOriginal means there is no cap. With an original of 10, typing 15 leaves 10
    // unless the line has PuedeSuperarCantidad.
    if (!Campo(d, "PuedeSuperarCantidad").asBoolean() && !original.isNull()
        && ImporteCampo(d, "Cantidad") > ImporteCampo(original))
        FijarImporteCampo(Campo(d, "Cantidad"), ImporteCampo(original));
    // The line is computed with the capped quantity first; this posts the row, which is why the
    // edit is opened again below before the packages are written.
    recalcular(ed, "ImportePantallaunitarioSD");
    const TImporte cantidad = ImporteCampo(d, "Cantidad");
    const TImporte porPaquete
        = ed.UsaPaquetes ? unidadesPorPaquete(EnteroCampo(d, "Id_Articulo")) : TImporte();
    if (!cantidad.EsCero() && !porPaquete.EsCero()) {
        // Whole packages contained in the quantity, cut toward zero: 25 units in packages of 10
        // give 2, and -25 give -2.
        const TImporte enteros
            = importes::TruncarDecimales(0, cantidad.Entre(porPaquete, TModoRedondeo::Truncar));
        editar(d);
        if (OpcionSucursal("RedondeaCantidadXPaquetes")
            && enteros.Por(porPaquete, TModoRedondeo::MitadAlejandoseDeCero) != cantidad) {
            // One more package, away from zero, when units are left over. With 10 a package, 25
            // becomes 3 packages and 30 units, and -25 becomes -3 and -30; an exact 20 does not
            // come this way.
            const TImporte paquetes = enteros + TImporte(cantidad.EsNegativo() ? -1 : 1);
            FijarImporteCampo(Campo(d, "Paquetes"), paquetes);
            FijarImporteCampo(Campo(d, "Cantidad"),
                paquetes.Por(porPaquete, TModoRedondeo::MitadAlejandoseDeCero));
        } else {
            // Only full packages are shown and the quantity is kept: 25 units stay 25, with 2
            // packages.
            FijarImporteCampo(Campo(d, "Paquetes"), enteros);
        }
        // Second calculation, because the rounding may have changed the quantity the first one
        // used.
        recalcular(ed, "ImportePantallaunitarioSD");
    }
    return VerificarLimiteRenglon(ed);
}

// The customs dispatch of an imported article's line: the voucher's single dispatch, else the
// user's choice (domestic goods: none).
void asignarDespacho(TEdicionComprobante &ed)
{
    platform::Query &d = *ed.MyQCompDetTMP();
    const qint64 articulo = EnteroCampo(d, "Id_Articulo");
    qint64 despacho = 0;
    if (EnteroCampo(*ed.MyQCompTMP(), "Tipo") != TipoCmp::Invoice && articulo != 0
        && !ed.EsMovIntStk) {
        // A single dispatch set for the voucher skips the loop below, so the user is not asked
        // line by line.
        despacho = ed.IdDespachoUnico;
        // Repeats until a dispatch is chosen, the line is left without one, or the user confirms
        // that the goods are domestic. Answering no to that question starts the choice again.
        while (despacho == 0) {
            if (ed.TipoFacturador == TFacturador::TFDespachoAPlaza
                && DialogosGrilla().MostrarDespachos(despacho) == 1)
                break;
            despacho = 0;
            const int r = DialogosGrilla().SeleccionarDespacho(articulo, despacho);
            // Both answers end the loop; 12 leaves the line without a dispatch, whatever the
            // dialog put in the variable.
            if (r == 1 || r == 12) {
                if (r == 12)
                    despacho = 0;
                break;
            }
            despacho = 0;
            if (MsjConfirmacion(QStringLiteral("Es mercaderia nacional.?")))
                break;
        }
    }
    editar(d);
    Campo(d, "Id_Despacho").setAsInteger(despacho);
    TRDespacho desp;
    // The texts are copied into the line next to the id, cut to 20, 20 and 10 characters.
    if (despacho != 0 && CargarDespacho(despacho, desp)) {
        Campo(d, "DESPACHO").setAsString(desp.Despacho.trimmed().left(20));
        Campo(d, "ORIGEN").setAsString(GetNombrePais(desp.Id_Origen).trimmed().left(20));
        Campo(d, "ADUANA").setAsString(desp.Aduana.trimmed().left(10));
    }
    d.post();
}

// The code an initialised line keeps for the article (what InicializarRenglonTmp writes).
QString codigoDelRenglon(const TEdicionComprobante &ed, const TRArticulo &art)
{
    // The extended code counts only when the option is on and the article has one; otherwise the
    // ordinary code is used. validarCodigo compares the line's stored code with this result to see
    // whether the article changed.
    const QString extenso = art.CodigoExtenso.trimmed();
    return ed.Opciones.CodExtensoAlFacturar && !extenso.isEmpty() ? extenso : art.Codigo.trimmed();
}

// An inactive article's replacement, when the branch uses them and the user picks one: it
// becomes the article being entered, and a window types its code into the line's first column
// and validates it in turn.
bool ofrecerReemplazo(TEdicionComprobante &ed, qint64 idArticulo)
{
    if (idArticulo == 0 || !OpcionSucursal("UsaReemplazosDeArticulos")
        || !GetCantRelacionesArticulo(idArticulo))
        return false;
    TRArticulo reemplazo;
    // Accepting the dialog without an article picked counts as a refusal.
    if (DialogosGrilla().SeleccionarReemplazo(idArticulo, reemplazo) != QMessageBox::Ok
        || reemplazo.IdArticulo == 0)
        return false;
    // Set before the signal, so that a slot already finds the replacement in the edit.
    ed.Art = reemplazo;
    emit ed.ReemplazoElegido(reemplazo.Codigo.trimmed());
    return true;
}

// Looks the code up, refuses it or writes it into the line, then runs the calculation and the
// checks. True means the code was taken, even if the line limit or a directive deleted the line
// afterwards; on false the caller has to finish the cell.
bool validarCodigo(TEdicionComprobante &ed, const QString &codigoTipeado)
{
    platform::Query *d = ed.MyQCompDetTMP();
    const QString codigo = codigoTipeado.trimmed();
    if (!d || codigo.isEmpty() || d->isEmpty())
        return false;
    // Cleared first, so that a refused code or a free line does not keep the article of an earlier
    // entry.
    ed.Art = TRArticulo {};
    TRArticulo art;
    bool hallado = false;
    // Search order: on purchases the supplier's code for the article, then the extended code if
    // the option is on, then the ordinary code. The first hit wins, so a code that exists in two
    // of them resolves to the earlier one.
    if (ed.EsCompra) {
        const qint64 id
            = GetIdArticuloXCodProveedor(codigo, EnteroCampo(*ed.MyQCompTMP(), "Id_Empresa"));
        hallado = id != 0 && CargarArticulo(ArtOrdXId, id, art);
    }
    if (!hallado && ed.Opciones.CodExtensoAlFacturar)
        hallado = CargarArticulo(ArtOrdXCodigoExt, codigo, art);
    if (!hallado)
        hallado = CargarArticulo(ArtOrdXCodigo, codigo, art);
    if (!hallado && ed.SoloItemsExistentes) {
        MsjError(QStringLiteral("Debe ingresar Artículos existentes."));
        return false;
    }
    const int tipo = int(EnteroCampo(*ed.MyQCompTMP(), "Tipo"));
    if (hallado) {
        if (art.Estado == 21) {
            MsjInformacion(QStringLiteral("El Artículo ") + art.Codigo.trimmed()
                + QStringLiteral(" se encuentra desactivo."));
            // The typed code is refused whether or not a replacement is picked; the replacement
            // comes in as an entry of its own through the signal.
            ofrecerReemplazo(ed, art.IdArticulo);
            return false;
        }
        if (TiposVentas.contiene(tipo) && !art.EsPVenta) {
            MsjInformacion(QStringLiteral("El Artículo ") + art.Codigo.trimmed()
                + QStringLiteral(" no se encuentra a la venta."));
            return false;
        }
        if (TiposCompras.contiene(tipo) && !art.EsPCompra) {
            MsjInformacion(QStringLiteral("El Artículo ") + art.Codigo.trimmed()
                + QStringLiteral(" no se encuentra disponible para a la compra."));
            return false;
        }
        ed.Art = art;
    }
    editar(*d);
    const QString actual = hallado ? codigoDelRenglon(ed, art) : codigo;
    // Retyping the code a line already has, in upper or lower case, does not initialise it again,
    // so its quantity and price survive.
    const bool mismo = Campo(*d, "Inicializo").asBoolean()
        && EnteroCampo(*d, "Id_Articulo") == art.IdArticulo
        && TextoCampo(*d, "CodigoArticuloAnterior").trimmed().toUpper() == actual.toUpper();
    if (!mismo) {
        // For a code that was not found, ed.Art is still the empty article, and the line starts
        // from that.
        InicializarRenglonTmp(ed, ed.Art);
        if (!hallado) {
            // A free line: its defaults and the code as typed.
            for (const char *c :
                { "CodigoArticulo", "CodigoExtensoArticulo", "CodigoArticuloAnterior" })
                Campo(*d, c).setAsString(codigo);
        }
    }
    d->post();
    // Numbered after the post, since the number is the row's position in the query.
    NumerarRenglon(ed);
    bool sigue = true;
    if (!mismo) {
        // A newly initialised line has only the article's base price to start from, so the
        // calculation begins there and not at a screen price.
        recalcular(ed, "PrecioBase");
        sigue = VerificarLimiteRenglon(ed);
    }
    // Skipped when the limit deleted the line, because the current line would then be a different
    // one.
    if (sigue)
        verificarDirectivasCantidad(ed);
    terminarCelda(ed);
    return true;
}

} // namespace

// Reads the loaded layout, not the edit. A layout of 30 rows gives 30, one of 600 gives 512, and
// one with 0 rows or with the limit lifted gives 512.
int LimiteRenglones(const TEdicionComprobante &)
{
    if (FormularioFrm.SinLimiteRenglones != 0 || RenglonesFormulario == 0)
        return kMaxRenglones;
    return std::min<int>(RenglonesFormulario, kMaxRenglones);
}

// The layout's rows bind only printable vouchers and stock movements. With a 30-row layout and 30
// lines those refuse another, while a voucher that is not printed goes on up to 512.
bool AdmiteOtroRenglon(const TEdicionComprobante &ed)
{
    const int n = ed.MyQCompDetTMP() ? ed.MyQCompDetTMP()->recordCount() : 0;
    if (n >= kMaxRenglones)
        return false;
    if ((ed.EsImprimible || ed.EsMovIntStk) && n >= LimiteRenglones(ed))
        return false;
    return true;
}

bool ValidarCodigoRenglon(TEdicionComprobante &ed, const QString &codigo)
{
    if (validarCodigo(ed, codigo))
        return true;
    // A refused code leaves the line as it was: nothing is pending on it any more.
    terminarCeldaSinCalculo(ed);
    return false;
}

void ValidarTotalRenglon(TEdicionComprobante &ed)
{
    // The unit price has to be derived from the typed total before the limit check looks at the
    // line.
    AplicarImporteEditado(ed);
    VerificarLimiteRenglon(ed);
    terminarCelda(ed);
}

void ValidarCeldaDetalle(TEdicionComprobante &ed, const QString &nombre, bool totalDelRenglon)
{
    if (!hayRenglon(ed))
        return;
    platform::Query &d = *ed.MyQCompDetTMP();
    const QString c = nombre.toLower();
    // Handled before the pending flag is looked at, so a code is validated even when no typing was
    // recorded.
    if (c == QLatin1String("codigoarticulo") || c == QLatin1String("codigoextensoarticulo")) {
        ValidarCodigoRenglon(ed, d.fieldByName(nombre).asString());
        return;
    }
    if (!ed.CambioDBGrid)
        return;
    if (c == QLatin1String("paquetes")) {
        paquetesEditados(ed);
        return;
    }
    if (c == QLatin1String("cantidad")) {
        // Kept before the steps below, which may change the line; the replacement offered on a
        // stock refusal is for this article.
        const qint64 articulo = EnteroCampo(d, "Id_Articulo");
        if (ed.EsImp)
            asignarDespacho(ed);
        // The lot is asked only while the line has none, so changing the quantity later does not
        // ask again.
        if (ed.Opciones.UsaLotesSeries && articulo != 0 && GetUsaLotesArticulo(articulo)
            && TextoCampo(d, "TieneLote").trimmed().isEmpty())
            PedirLoteRenglon(ed);
        // Stock is checked before any calculation. A refusal ends here, and the callback lets the
        // check offer a replacement article.
        if (!VerificarStockRenglon(
                ed, [&ed, articulo] { return ofrecerReemplazo(ed, articulo); })) {
            terminarCelda(ed);
            return;
        }
        // Directives run only if the line survived the limit check; otherwise they would judge the
        // line that took its place.
        if (cantidadEditada(ed))
            verificarDirectivasCantidad(ed);
        terminarCelda(ed);
    } else if (c == QLatin1String("piezas") || c == QLatin1String("importepantallaunitario")) {
        recalcular(ed, "ImportePantallaunitario");
        VerificarLimiteRenglon(ed);
        terminarCelda(ed);
    } else if (c == QLatin1String("concepto") || c == QLatin1String("descripcion")) {
        publicar(d);
        terminarCeldaSinCalculo(ed);
    } else if (totalDelRenglon || c == QLatin1String("importepantalla")) {
        ValidarTotalRenglon(ed);
    } else {
        publicar(d);
        terminarCeldaSinCalculo(ed);
    }
}

void NumerarRenglon(TEdicionComprobante &ed)
{
    if (!hayRenglon(ed))
        return;
    platform::Query &d = *ed.MyQCompDetTMP();
    // Avoids a needless write when the number is already right, but an open edit is still posted.
    if (EnteroCampo(d, "NroRenglon") == d.recNo() && !d.isEditing())
        return;
    editar(d);
    Campo(d, "NroRenglon").setAsInteger(d.recNo());
    d.post();
}

bool PedirLoteRenglon(TEdicionComprobante &ed)
{
    if (!hayRenglon(ed))
        return false;
    platform::Query &d = *ed.MyQCompDetTMP();
    const qint64 articulo = EnteroCampo(d, "Id_Articulo");
    if (articulo == 0 || !GetUsaLotesArticulo(articulo)) {
        MsjInformacion(QStringLiteral("El Artículo \"") + TextoCampo(d, "CodigoArticulo").trimmed()
            + QStringLiteral("\" no opera con Lotes."));
        return false;
    }
    const TLotePartida actual = LotePartidaRenglon(ed);
    // The dialog starts from the line's present lot and batch and works on copies, so cancelling
    // leaves the line untouched.
    QString lote = actual.Lote;
    QString partida = actual.Partida;
    TDateTime vtoLote = actual.FVtoLote;
    TDateTime vtoPartida = actual.FVtoPartida;
    if (!DialogosGrilla().PedirLotePartida(lote, vtoLote, partida, vtoPartida))
        return false;
    return GrabarLotePartidaRenglon(ed, { lote, vtoLote, partida, vtoPartida });
}

bool CampoEditableRenglon(const TEdicionComprobante &ed, const QString &nombre)
{
    // An invoice of delivery notes bills what the notes delivered.
    if (ed.EsFacturacionAgrupadaDeRemitos
        && (esCampo(nombre, "Paquetes") || esCampo(nombre, "Cantidad")))
        return false;
    if (esCampo(nombre, "Descripcion"))
        return ed.PerEditarDescrip && !ed.EsMovIntStk;
    if (esCampo(nombre, "ImportePantallaunitario") || esCampo(nombre, "ImportePantalla"))
        return ed.PerEditarPrecio && !ed.EsMovIntStk;
    return true;
}

void EliminarItem(TEdicionComprobante &ed)
{
    if (!hayRenglon(ed))
        return;
    EliminarRenglonActual(ed);
    if (hayRenglon(ed)) {
        // The line that is now current is computed again, as the deletion leaves it.
        const bool conIVA = PreciosConIVA(ed);
        // This price column is in the screen's terms, so the same VAT flag serves for reading the
        // price and for showing it.
        CalcularItem(
            ed, conIVA, conIVA, ImporteCampo(*ed.MyQCompDetTMP(), "ImportePantallaunitarioSD"));
        CalcularTotalesComprobante(ed);
    }
    terminarCelda(ed);
}

void EliminarTodosLosRenglones(TEdicionComprobante &ed)
{
    platform::Query *d = ed.MyQCompDetTMP();
    if (!d)
        return;
    // A half-typed row is dropped, not posted, as it is about to be deleted anyway.
    if (d->isEditing())
        d->cancel();
    // One transaction for the four tables, so a draft does not end up with lines stripped of their
    // lots or vehicles.
    TTransaccion unidad;
    bool ok = unidad.abierta();
    // The lines go last, after the rows that hang from them.
    for (const char *tabla : { "TMP_CompDetalleLotes", "TMP_CompDetalleLotesSeries",
             "TMP_CompDetalleVehiculos", "TMP_ComprobanteDetalle" }) {
        // After a first failure the remaining deletes are not run, and the commit below is not
        // tried.
        ok = ok
            && EjecutarDtMod({ QStringLiteral("DELETE FROM %1 WHERE Id_TmpComp = :tmp")
                                     .arg(QString::fromLatin1(tabla)) },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("tmp")).setAsInteger(ed.IdCompTmp());
                });
    }
    if (!ok || !unidad.confirmar()) {
        MsjError(QStringLiteral("No se pudieron eliminar los ítems: ") + unidad.ultimoError());
        d->refresh();
        return;
    }
    // The deletes go straight to the tables, so the open queries have to be read again before the
    // totals are computed.
    d->refresh();
    if (ed.Borrador()) {
        ed.Borrador()->MyQCompDetLotesTMP->refresh();
        ed.Borrador()->MyQCompDetLotesSeriesTMP->refresh();
    }
    CalcularTotalesComprobante(ed);
    terminarCelda(ed);
}
