/*
 * Builds draft lines from articles or from stored line records. AgregarRenglonArticulo obtains a
 * row and hands it to InicializarRenglonTmp, which writes defaults and lets
 * CargarArticuloEnRenglon replace them with the article's data. CargarRenglonDetalle goes through
 * the same path, then puts the record's own text, quantities and prices on top and posts. The
 * routines share the edit's two datasets, the header (MyQCompTMP) and the lines (MyQCompDetTMP),
 * and act on whichever line is current, so the dataset must not be moved between the steps.
 */
#include "invoicing/renglonarticulo.h"

#include "articles/busquedasarticulos.h"
#include "articles/precios/preciosarticulos.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/memoconsultas.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/datossesionfacturador.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/precioarticulo.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "printing/kzforms.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// Blank text takes the default, and text that does not parse gives a zero amount, so callers get a
// usable number for any input.
TImporte decimal(const QString &t, const char *defecto = "0")
{
    const QString v = t.trimmed();
    return TImporte::Parse(v.isEmpty() ? QString::fromLatin1(defecto) : v).value_or(TImporte());
}

void fijar(platform::Query &d, const char *campo, const TImporte &v)
{
    FijarImporteCampo(d.fieldByName(QString::fromLatin1(campo)), v);
}

// A null QChar has to become an empty string here, because QString(c) would otherwise store one
// character with code 0.
QString letra(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

// An edit already open is kept, together with the values set in it so far.
void editar(platform::Query &d)
{
    if (!d.isEditing())
        d.edit();
}

// A null currency letter counts as 'P', the same default used for the article and the header.
TImporte valorDivisa(QChar c)
{
    return ServiciosFacturador().GetValorDivisa(c.isNull() ? QLatin1Char('P') : c);
}

} // namespace

// Defaults are written first and the article second, so fields the article does not fill still
// hold a defined value when the row is reused or freshly appended.
void InicializarRenglonTmp(TEdicionComprobante &ed, const TRArticulo &art)
{
    platform::Query &cab = *ed.MyQCompTMP();
    platform::Query &d = *ed.MyQCompDetTMP();
    editar(d);
    Campo(d, "Id_TmpComp").setAsInteger(ed.IdCompTmp());
    // The line repeats the header's keys, so the header must already hold them.
    for (const char *c : { "Id_Entidad", "Id_Sucursal", "Id_PtoVta", "Tipo" })
        Campo(d, c).setAsInteger(cab.fieldByName(QString::fromLatin1(c)).asInteger());
    for (const char *c : { "Id_Articulo", "Id_Despacho", "Id_Marca" })
        Campo(d, c).setAsInteger(0);
    Campo(d, "TipoArticulo").setAsInteger(1);
    fijar(d, "Cantidad", TImporte(1));
    fijar(d, "CantTotal", TImporte(1));
    Campo(d, "Descripcion").setAsString(QString());
    // Rate id 5 and its 21 percent, taxed over 100 percent of the price, belong together; loading
    // an article replaces all three from the article, and changing one default alone would leave
    // the line inconsistent.
    Campo(d, "Id_TasaIva").setAsInteger(5);
    fijar(d, "PorcAlicuotaIVA", TImporte(21));
    fijar(d, "PorcGravadoIVA", TImporte(100));
    for (const char *c :
        { "Piezas", "PorcDescuento", "CostoPantallaunitario", "CostoNeto", "PrecioOriginalArticulo",
            "PrecioBase", "RecargoPublico", "UnidadesXPaquete", "ENTREGADO", "Pendiente" })
        fijar(d, c, TImporte());
    Campo(d, "CodActividadAfip").setAsInteger(GetCodActividadEntidad(GetIdEntidad()));
    Campo(d, "DivisaArticulo").setAsString(letra(ed.DivisaAlFact));
    // Starts at the header's rate; with an article, CargarArticuloEnRenglon replaces it with the
    // rate of the article's own currency.
    fijar(d, "CotizacionDivisa",
        ImporteCampo(cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante"))));
    d.fieldByName(QStringLiteral("PuedeSuperarCantidad")).setAsBoolean(true);
    Campo(d, "Id_Unidad").setAsInteger(7);
    Campo(d, "CodigoArticuloProveedor").setAsString(QString());
    // The initial state depends on the voucher type, read from the header rather than from the
    // line.
    Campo(d, "Estado")
        .setAsInteger(GetEstadoInicialComprobante(
            quint8(cab.fieldByName(QStringLiteral("Tipo")).asInteger())));
    if (art.IdArticulo != 0) {
        CargarArticuloEnRenglon(ed, art);
        // Notes appear once the line is loaded, and need both the article's flag and a non-zero
        // count of notes.
        if (art.TieneMensaje && GetCantNotasArticulo(art.IdArticulo))
            DialogosGrilla().MostrarNotasArticulo(art.IdArticulo);
    }
    // Set last, so the mark is not on the line while its values are still being written.
    Campo(d, "Inicializo").setAsInteger(1);
}

// Copies the article's data, settles the line's currency and rate, then collects the inputs of
// CalcularPrecioBase and stores its result. It can be run again on a line that already has an
// article: the article's fields are overwritten, while quantities and discount are not touched.
void CargarArticuloEnRenglon(TEdicionComprobante &ed, const TRArticulo &art)
{
    if (art.IdArticulo == 0)
        return;
    platform::Query &cab = *ed.MyQCompTMP();
    platform::Query &d = *ed.MyQCompDetTMP();
    editar(d);
    Campo(d, "Id_Articulo").setAsInteger(art.IdArticulo);
    Campo(d, "CodigoArticulo").setAsString(art.Codigo);
    // The trimmed copy just decides whether there is an extended code; the stored value keeps its
    // original spacing.
    const QString extenso = art.CodigoExtenso.trimmed();
    Campo(d, "CodigoExtensoArticulo")
        .setAsString(extenso.isEmpty() ? art.Codigo : art.CodigoExtenso);
    // Gets the extended code if the option is on and the article has one, and the plain code
    // otherwise. With code "12" and extended code "A-12", the option on gives "A-12" and off gives
    // "12".
    Campo(d, "CodigoArticuloAnterior")
        .setAsString(OpcionSucursal("CodExtensoAlFacturar") && !extenso.isEmpty()
                ? art.CodigoExtenso
                : art.Codigo);
    Campo(d, "TipoArticulo").setAsInteger(art.TipoArticulo == 0 ? 1 : art.TipoArticulo);
    Campo(d, "Id_TasaIva").setAsInteger(art.IdTasaIva);
    fijar(d, "PorcAlicuotaIVA", art.PorcentajeAlicuotaIVA);
    fijar(d, "PorcGravadoIVA", art.GravadoIVA);
    Campo(d, "Rubro").setAsInteger(art.Rubro);
    Campo(d, "RubroComision").setAsString(letra(art.RubroComision));
    Campo(d, "RubroDescuento").setAsString(letra(art.RubroDescuento));
    Campo(d, "Id_Marca").setAsInteger(art.IdMarca);
    // Declared empty beforehand, so a brand whose name is not filled in leaves the field blank.
    QString marca;
    GetNombreMarca(art.IdMarca, marca);
    Campo(d, "Marca").setAsString(marca);
    // Concept vouchers keep this text in another field, so code reading a line has to look at the
    // field that matches EsConcepto.
    Campo(d, ed.EsConcepto ? "Concepto" : "Descripcion").setAsString(art.Descripcion);

    // Currency of the line.
    const QChar divisaArt = art.Divisa.isNull() ? QLatin1Char('P') : art.Divisa;
    Campo(d, "DivisaArticulo").setAsString(QString(divisaArt));
    // On a purchase whose equivalent currency is the article's, the rate held by the edit replaces
    // the catalogue value. The same flag and rate feed the price calculation below, so the stored
    // rate and the price agree.
    const bool equivalente = ed.EsCompra && divisaArt == ed.DivisaEq;
    const TImporte cotizacion = equivalente ? ed.CotizacionDivisaEq : valorDivisa(divisaArt);
    fijar(d, "CotizacionDivisa", cotizacion);

    Campo(d, "CodActividadAfip")
        .setAsInteger(art.CodActividadAfip != 0 ? art.CodActividadAfip
                                                : GetCodActividadEntidad(GetIdEntidad()));
    fijar(d, "PorcImpuestoInterno", art.ImpIntPorc);
    fijar(d, "Peso", art.Peso);
    fijar(d, "Volumen", art.Volumen);
    Campo(d, "NOFACTURAR").setAsInteger(art.Descriptivo ? 1 : 0);
    fijar(d, "Porcentaje", art.Porcentaje);
    Campo(d, "SOLOAPEDIDO").setAsInteger(art.SoloAPedido ? 1 : 0);
    Campo(d, "Id_Proveedor").setAsInteger(art.Id_UltProveedor);
    fijar(d, "CostoPantallaunitario", art.CostoUltimaCompra);
    fijar(d, "CostoNeto", art.CostoUltimaCompra);

    // Price chain.
    const quint8 tipoPrecio
        = quint8(cab.fieldByName(QStringLiteral("PrecioSeleccionado")).asInteger());
    Campo(d, "TipoPrecio").setAsInteger(tipoPrecio);
    TEntradaPrecioBase e;
    // The key carries both article and price type, because the same article has a different price
    // under each type; leaving one out would hand a line the wrong remembered price.
    e.PrecioOriginal = decimal(
        MemoConsulta(QStringLiteral("precioArticulo|%1|%2").arg(art.IdArticulo).arg(tipoPrecio),
            [&] { return GetPrecioArticuloTipo(art.IdArticulo, tipoPrecio); }));
    fijar(d, "PrecioOriginalArticulo", e.PrecioOriginal);
    e.PorcRecargo = ImporteCampo(cab.fieldByName(QStringLiteral("PorcRecargo")));
    e.EsCompra = ed.EsCompra;
    // Special lists apply to sales alone, and need a list on the company. If the list has no price
    // for the article, PrecioEspecial stays as constructed and the calculation works from the
    // other inputs.
    if (!ed.EsCompra && UsaListasPreciosEspeciales() && ed.Emp.IdListaEspecial != 0) {
        TDecimalTxt especial;
        if (GetPrecioEspecialArticulo(ed.Emp.IdListaEspecial, art.IdArticulo, especial))
            e.PrecioEspecial = decimal(especial);
    }
    e.PorcentajeArticulo = art.Porcentaje;
    // The net of the voucher is its taxed plus its untaxed part, as the header holds them at this
    // moment: 1000 taxed and 200 untaxed give 1200.
    e.NetoComprobante = ImporteCampo(cab.fieldByName(QStringLiteral("NetoGravado")))
        + ImporteCampo(cab.fieldByName(QStringLiteral("NetoNoGravado")));
    const QString divisaComp = cab.fieldByName(QStringLiteral("DivisaComprobante")).asString();
    // Just the first letter of the header's currency counts, and a blank one is read as 'P', so a
    // blank header and an article without currency compare as the same currency.
    const QChar letraComp = divisaComp.isEmpty() ? QLatin1Char('P') : divisaComp.at(0);
    e.UsaCotizacionEquivalente = equivalente;
    e.CotizacionRenglon = cotizacion;
    e.MismaDivisa = divisaArt == letraComp;
    e.ValorDivisaArticulo = valorDivisa(divisaArt);
    e.ValorDivisaComprobante = valorDivisa(letraComp);
    const QVariant dec = ColumnaSucursal("DecimalesPrecios");
    // A missing setting means 2 decimals, while a stored 0 is respected as no decimals.
    e.DecimalesPrecios = dec.isNull() ? 2 : dec.toInt();
    e.NoFacturar = art.Descriptivo;
    const TPrecioBase p = CalcularPrecioBase(e);
    // This flag lives on the edit, not on the line, so each article loaded replaces the value left
    // by the one before.
    ed.YaAplicoRecargo = p.YaAplicoRecargo;
    // A percentage line shows the header's on-screen subtotal after its description. The
    // approximate double serves the formatted text alone; the price stored below does not pass
    // through it.
    if (p.EsPorcentaje)
        Campo(d, "Descripcion")
            .setAsString(d.fieldByName(QStringLiteral("Descripcion")).asString().trimmed()
                + QStringLiteral(" SubT:")
                + FormatearNumero(GetMascaraUnidades(),
                    ImporteCampo(cab.fieldByName(QStringLiteral("SubTotalPantalla")))
                        .ADoubleAproximado()));
    fijar(d, "PrecioBase", p.PrecioBase);

    fijar(d, "RecargoPublico", art.Recargos[0]);
    fijar(d, "UnidadesXPaquete", art.CantidadXPaquete);
    // Id and abbreviation must use the same fallback, 7 for an article without a unit, or the line
    // would name one unit and point to another.
    Campo(d, "Id_Unidad").setAsInteger(art.IdUnidad == 0 ? 7 : art.IdUnidad);
    QString unidad;
    GetAbrevUnidadMedida(art.IdUnidad == 0 ? 7 : art.IdUnidad, unidad);
    Campo(d, "Unidades").setAsString(unidad);
    // A layout that prints the supplier's code lets the user pick one of the article's.
    if (!ed.EsCompra && FormularioUsaVariable(QStringLiteral("CodArtProveedorRn"))) {
        QString codigo;
        // Cancelling, or accepting with an empty code, leaves the field as it was: empty on a line
        // that InicializarRenglonTmp has just prepared.
        if (ServiciosFacturador().SeleccionarCodigoProveedorArticulo(art.IdArticulo, codigo)
                == QMessageBox::Ok
            && !codigo.isEmpty())
            Campo(d, "CodigoArticuloProveedor").setAsString(codigo);
    }
    // Descriptive articles carry no fixed amounts, so both are zeroed whatever the article says.
    fijar(d, "ImporteImpInternoFijoBase", art.Descriptivo ? TImporte() : art.ImpIntFijo);
    fijar(d, "ImporteRetencionunitaria", art.Descriptivo ? TImporte() : art.RetUnitFija);
    d.fieldByName(QStringLiteral("AfectaStock"))
        .setAsBoolean(GetManejaStockArticulo(art.IdArticulo));
    d.fieldByName(QStringLiteral("UsaLotesSeries")).setAsBoolean(art.UsaLotes);
}

// The sum is made by the database over the draft's rows, matched by draft id and article.
TImporte GetCantidadArticuloEnTmp(const TEdicionComprobante &ed, qint64 idArticulo)
{
    const TEdicionComprobante *f = &ed;
    if (idArticulo == 0 || f->IdCompTmp() == 0)
        return {};
    auto q = ConsultaDtMod({ QStringLiteral("SELECT SUM(Cantidad) AS RESULT"),
        QStringLiteral("FROM tmp_comprobantedetalle"),
        QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_Articulo = :art)"),
        QStringLiteral("GROUP BY Id_Articulo") });
    q->paramByName(QStringLiteral("tmp")).setAsInteger(f->IdCompTmp());
    q->paramByName(QStringLiteral("art")).setAsInteger(idArticulo);
    try {
        q->open();
    } catch (const platform::DatabaseError &) {
        // A failed query also counts as 0, so callers cannot tell it from an article that is not
        // in the draft.
        return {};
    }
    return q->isEmpty() ? TImporte() : ImporteCampo(q->fieldByName(QStringLiteral("RESULT")));
}

void AgregarRenglonArticulo(TEdicionComprobante &ed, qint32 idArticulo)
{
    // A batch reads each article once: a line takes nothing of it that a sale writes.
    const TRArticulo art = idArticulo == 0
        ? TRArticulo {}
        : MemoConsulta(QStringLiteral("articuloRenglon|%1").arg(idArticulo), [idArticulo] {
              TRArticulo a;
              CargarArticulo(ArtOrdXId, idArticulo, a);
              return a;
          });
    platform::Query &d = *ed.MyQCompDetTMP();
    // A draft filled in memory has its lines ready, numbered: the next one is filled instead.
    if (const int preparado = ed.Borrador() ? ed.Borrador()->TomarRenglonPreparado() : 0) {
        d.setRecNo(preparado);
        d.edit();
    } else {
        // Counted before the append, so the new row is not included: with 3 lines the next is
        // number 4.
        const int nro = d.recordCount() + 1;
        d.append();
        d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(nro);
    }
    InicializarRenglonTmp(ed, art);
    // An id that was not found leaves art empty, and InicializarRenglonTmp has then written 0; the
    // requested id is put back afterwards for that reason.
    if (art.IdArticulo == 0)
        d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(idArticulo);
}

namespace {

void fijarTextoRenglon(platform::Query &q, const char *campo, const QString &valor, int largo)
{
    q.fieldByName(QString::fromLatin1(campo)).setAsString(valor.left(largo));
}

} // namespace

// The article load supplies taxes, codes and unit, and the record's values then replace the
// quantities and prices it calculated. Doing it the other way round would lose the record's
// figures.
void CargarRenglonDetalle(TEdicionComprobante &ed, const TRCompDetalle &det)
{
    AgregarRenglonArticulo(ed, qint32(det.IdArticulo));
    platform::Query &d = *ed.MyQCompDetTMP();
    if (!d.isEditing())
        d.edit();
    // A record without a description keeps the one that came from the article.
    if (!det.DescripcionArticulo.trimmed().isEmpty())
        fijarTextoRenglon(d, "Descripcion", det.DescripcionArticulo, 80);
    const TImporte recargo
        = ImporteCampo(ed.MyQCompTMP()->fieldByName(QStringLiteral("PorcRecargo")));
    const TImporte precio = det.Precio;
    // With a price of 100 and a surcharge of 10 percent, PrecioBase keeps 100 and the original
    // price becomes 110.
    const TImporte original = importes::SumarPorcentaje(precio, recargo);
    FijarImporteCampo(d.fieldByName(QStringLiteral("Paquetes")), det.Paquetes);
    FijarImporteCampo(d.fieldByName(QStringLiteral("Cantidad")), det.Cantidad);
    FijarImporteCampo(d.fieldByName(QStringLiteral("PrecioBase")), precio);
    FijarImporteCampo(d.fieldByName(QStringLiteral("PrecioOriginalArticulo")), original);
    TImporte mostrado = original;
    const int tipo = int(ed.MyQCompTMP()->fieldByName(QStringLiteral("Tipo")).asInteger());
    // The shown price includes VAT if the edit works with VAT-inclusive prices and the voucher is
    // not class C; otherwise it equals the original price.
    if (PreciosConIVA(ed) && GetClaseTipoComprobante(quint8(tipo)) != ClaseC) {
        const int tasa = int(d.fieldByName(QStringLiteral("Id_TasaIva")).asInteger());
        const TImporte gravado = ImporteCampo(d.fieldByName(QStringLiteral("PorcGravadoIVA")));
        // The rate id indexes the edit's table of percentages, so it is checked against 0 to 9
        // first; an id outside that range adds no VAT.
        const TImporte porc
            = (tasa >= 0 && tasa <= 9) ? ed.PorcentajesIVA[size_t(tasa)] : TImporte();
        // VAT is taken on the taxed share of the price. An original of 100, fully taxed at 21
        // percent, shows 121; with 50 percent taxed it shows 110.50.
        mostrado = original
            + original.Porcentaje(gravado, importes::ModoCalculo)
                  .Porcentaje(porc, importes::ModoCalculo);
    }
    // Both shown amounts are the price before the line's discount, which is stored apart as a
    // percentage.
    FijarImporteCampo(d.fieldByName(QStringLiteral("ImportePantallaunitario")), mostrado);
    FijarImporteCampo(d.fieldByName(QStringLiteral("ImportePantallaunitarioSD")), mostrado);
    FijarImporteCampo(d.fieldByName(QStringLiteral("PorcDescuento")), det.Descuento);
    fijarTextoRenglon(d, "Observacion", det.Observacion, 80);
    // Posting closes the edit opened by AgregarRenglonArticulo, so a caller wanting further
    // changes must open it again.
    d.post();
}
