#include "invoicing/celdasgrilla.h"

#include "articles/articulos.h"
#include "articles/busquedasarticulos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "invoicing/busquedaarticulo.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/descuentosfacturador.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/directivas/directivasventas.h"
#include "invoicing/pantalla/menurenglones.h"
#include "invoicing/stockfacturador.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/importesfacturacion.h"
#include "invoicing/reiniciofacturador.h"
#include "invoicing/renglonarticulo.h"
#include "invoicing/renglonborrador.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "printing/kzforms.h"
#include "vouchers/tiposcomprobantes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMaxRenglones = 512;

platform::Field &campo(platform::Query &q, const char *nombre)
{
    return q.fieldByName(QString::fromLatin1(nombre));
}

TImporte importe(platform::Query &q, const char *nombre)
{
    return ImporteCampo(campo(q, nombre));
}

void editar(platform::Query &q)
{
    if (!q.isEditing())
        q.edit();
}

void publicar(platform::Query &q)
{
    if (q.isEditing())
        q.post();
}

bool esCampo(const QString &c, const char *nombre)
{
    return c.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

bool hayRenglon(const TFrmFacturador &frm)
{
    return frm.MyQCompDetTMP() && !frm.MyQCompDetTMP()->isEmpty();
}

// The line from the price in that column, then the totals and the panels. The article's base
// price includes VAT as the draft says; a price the grid shows is in the screen's own terms (with
// VAT for a final consumer), and read otherwise it would take the VAT a second time.
void recalcular(TFrmFacturador &frm, const char *columnaPrecio)
{
    platform::Query &d = *frm.MyQCompDetTMP();
    publicar(d);
    const bool mostrarConIVA = PreciosConIVA(frm);
    const bool conIVA = qstrcmp(columnaPrecio, "PrecioBase") == 0
        ? campo(*frm.MyQCompTMP(), "FConIVAIncluido").asBoolean()
        : mostrarConIVA;
    CalcularItem(frm, conIVA, mostrarConIVA, importe(d, columnaPrecio));
    CalcularTotalesComprobante(frm);
}

// Sales directives on the quantity of the line's article in the draft; a refusal deletes the
// line (false).
bool verificarDirectivasCantidad(TFrmFacturador &frm)
{
    if (frm.EsCompra || frm.EsMovIntStk || !hayRenglon(frm))
        return true;
    platform::Query &cab = *frm.MyQCompTMP();
    const qint64 articulo = campo(*frm.MyQCompDetTMP(), "Id_Articulo").asInteger();
    if (campo(cab, "Tipo").asInteger() == 22 || articulo == 0)
        return true;
    if (VerificarDirectivasDeVentas(quint8(TDirectivaVenta::Cantidad), campo(cab, "Id_Empresa").asInteger(),
            campo(cab, "Id_Vendedor").asInteger(), true, GetCantidadArticuloEnTmp(frm, articulo),
            campo(cab, "Id_PtoVta").asInteger(), articulo))
        return true;
    EliminarRenglonActual(frm);
    return false;
}

void terminarCelda(TFrmFacturador &frm)
{
    frm.CambioDBGrid = false;
    frm.MostrarTotales();
    frm.MostrarEstadoRenglones();
}

// The article's units per package (0 without article or packages).
TImporte unidadesPorPaquete(qint64 idArticulo)
{
    if (idArticulo == 0)
        return TImporte();
    return TImporte::Parse(GetCantXPaqueteArticulo(idArticulo)).value_or(TImporte());
}

// Packages typed: units follow.
void paquetesEditados(TFrmFacturador &frm)
{
    platform::Query &d = *frm.MyQCompDetTMP();
    const TImporte paquetes = importe(d, "Paquetes");
    const TImporte porPaquete = unidadesPorPaquete(campo(d, "Id_Articulo").asInteger());
    if (paquetes.EsCero() || porPaquete.EsCero())
        return;
    editar(d);
    FijarImporteCampo(campo(d, "Cantidad"), paquetes.Por(porPaquete, TModoRedondeo::MitadAlejandoseDeCero));
    recalcular(frm, "ImportePantallaunitario");
    VerificarLimiteRenglon();
    terminarCelda(frm);
}

// Quantity typed: the original quantity caps it, packages follow (rounding the units up to whole
// packages when the branch asks). False when the invoicing limit deleted the line.
bool cantidadEditada(TFrmFacturador &frm)
{
    platform::Query &d = *frm.MyQCompDetTMP();
    editar(d);
    const platform::Field &original = campo(d, "CantidadOriginal");
    if (!campo(d, "PuedeSuperarCantidad").asBoolean() && !original.isNull()
        && importe(d, "Cantidad") > ImporteCampo(original))
        FijarImporteCampo(campo(d, "Cantidad"), ImporteCampo(original));
    recalcular(frm, "ImportePantallaunitarioSD");
    const TImporte cantidad = importe(d, "Cantidad");
    const TImporte porPaquete = frm.UsaPaquetes
        ? unidadesPorPaquete(campo(d, "Id_Articulo").asInteger())
        : TImporte();
    if (!cantidad.EsCero() && !porPaquete.EsCero()) {
        const TImporte enteros = importes::TruncarDecimales(0, cantidad.Entre(porPaquete, TModoRedondeo::Truncar));
        editar(d);
        if (OpcionSucursal("RedondeaCantidadXPaquetes")
            && enteros.Por(porPaquete, TModoRedondeo::MitadAlejandoseDeCero) != cantidad) {
            const TImporte paquetes = enteros + TImporte(cantidad.EsNegativo() ? -1 : 1);
            FijarImporteCampo(campo(d, "Paquetes"), paquetes);
            FijarImporteCampo(campo(d, "Cantidad"), paquetes.Por(porPaquete, TModoRedondeo::MitadAlejandoseDeCero));
        } else {
            FijarImporteCampo(campo(d, "Paquetes"), enteros);
        }
        recalcular(frm, "ImportePantallaunitarioSD");
    }
    return VerificarLimiteRenglon();
}

// The customs dispatch of an imported article's line: the voucher's single dispatch, else the
// user's choice (domestic goods: none).
void asignarDespacho(TFrmFacturador &frm)
{
    platform::Query &d = *frm.MyQCompDetTMP();
    const qint64 articulo = campo(d, "Id_Articulo").asInteger();
    qint64 despacho = 0;
    if (campo(*frm.MyQCompTMP(), "Tipo").asInteger() != 53 && articulo != 0 && !frm.EsMovIntStk) {
        despacho = frm.IdDespachoUnico;
        while (despacho == 0) {
            if (frm.TipoFacturador == TFacturador::TFDespachoAPlaza
                && DialogosGrilla().MostrarDespachos(despacho) == 1)
                break;
            despacho = 0;
            const int r = DialogosGrilla().SeleccionarDespacho(articulo, despacho);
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
    campo(d, "Id_Despacho").setAsInteger(despacho);
    TRDespacho desp;
    if (despacho != 0 && CargarDespacho(despacho, desp)) {
        campo(d, "DESPACHO").setAsString(desp.Despacho.trimmed().left(20));
        campo(d, "ORIGEN").setAsString(GetNombrePais(desp.Id_Origen).trimmed().left(20));
        campo(d, "ADUANA").setAsString(desp.Aduana.trimmed().left(10));
    }
    d.post();
}

// The code an initialised line keeps for the article (what InicializarRenglonTmp writes).
QString codigoDelRenglon(const TFrmFacturador &frm, const TRArticulo &art)
{
    const QString extenso = art.CodigoExtenso.trimmed();
    return frm.Opciones.CodExtensoAlFacturar && !extenso.isEmpty() ? extenso : art.Codigo.trimmed();
}

// An inactive article's replacement, when the branch uses them and the user picks one: the code
// goes into the line's first column and an Enter validates it in turn.
bool ofrecerReemplazo(TFrmFacturador &frm, qint64 idArticulo)
{
    if (idArticulo == 0 || !OpcionSucursal("UsaReemplazosDeArticulos") || !GetCantRelacionesArticulo(idArticulo))
        return false;
    TRArticulo reemplazo;
    if (DialogosGrilla().SeleccionarReemplazo(idArticulo, reemplazo) != QMessageBox::Ok
        || reemplazo.IdArticulo == 0)
        return false;
    frm.Art = reemplazo;
    TGrillaRenglones *g = frm.DBGrdFact;
    const QString primera = g->CamposVisibles().value(0, QStringLiteral("CodigoArticulo"));
    platform::Query &d = *frm.MyQCompDetTMP();
    editar(d);
    d.fieldByName(primera).setAsString(reemplazo.Codigo.trimmed());
    d.post();
    g->IrACampo(primera);
    g->setFocus();
    QCoreApplication::postEvent(g, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    return true;
}

} // namespace

int LimiteRenglones(const TEdicionComprobante &)
{
    if (FormularioFrm.SinLimiteRenglones != 0 || RenglonesFormulario == 0)
        return kMaxRenglones;
    return std::min<int>(RenglonesFormulario, kMaxRenglones);
}

bool AdmiteOtroRenglon(const TFrmFacturador &frm)
{
    const int n = frm.MyQCompDetTMP() ? frm.MyQCompDetTMP()->recordCount() : 0;
    if (n >= kMaxRenglones)
        return false;
    if ((frm.EsImprimible || frm.EsMovIntStk) && n >= LimiteRenglones(frm))
        return false;
    return true;
}

namespace {

bool validarCodigo(TFrmFacturador &frm, const QString &codigoTipeado)
{
    platform::Query *d = frm.MyQCompDetTMP();
    const QString codigo = codigoTipeado.trimmed();
    if (!d || codigo.isEmpty() || d->isEmpty())
        return false;
    frm.Art = TRArticulo {};
    TRArticulo art;
    bool hallado = false;
    if (frm.EsCompra) {
        const qint64 id
            = GetIdArticuloXCodProveedor(codigo, campo(*frm.MyQCompTMP(), "Id_Empresa").asInteger());
        hallado = id != 0 && CargarArticulo(ArtOrdXId, id, art);
    }
    if (!hallado && frm.Opciones.CodExtensoAlFacturar)
        hallado = CargarArticulo(ArtOrdXCodigoExt, codigo, art);
    if (!hallado)
        hallado = CargarArticulo(ArtOrdXCodigo, codigo, art);
    if (!hallado && frm.SoloItemsExistentes) {
        MsjError(QStringLiteral("Debe ingresar Artículos existentes."));
        return false;
    }
    const int tipo = int(campo(*frm.MyQCompTMP(), "Tipo").asInteger());
    if (hallado) {
        if (art.Estado == 21) {
            MsjInformacion(QStringLiteral("El Artículo ") + art.Codigo.trimmed()
                + QStringLiteral(" se encuentra desactivo."));
            ofrecerReemplazo(frm, art.IdArticulo);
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
        frm.Art = art;
    }
    editar(*d);
    const QString actual = hallado ? codigoDelRenglon(frm, art) : codigo;
    const bool mismo = campo(*d, "Inicializo").asBoolean()
        && campo(*d, "Id_Articulo").asInteger() == art.IdArticulo
        && campo(*d, "CodigoArticuloAnterior").asString().trimmed().toUpper() == actual.toUpper();
    if (!mismo) {
        InicializarRenglonTmp(frm, frm.Art);
        if (!hallado) {
            // A free line: its defaults and the code as typed.
            for (const char *c : { "CodigoArticulo", "CodigoExtensoArticulo", "CodigoArticuloAnterior" })
                campo(*d, c).setAsString(codigo);
        }
    }
    d->post();
    NumerarRenglon(frm);
    bool sigue = true;
    if (!mismo) {
        recalcular(frm, "PrecioBase");
        sigue = VerificarLimiteRenglon();
    }
    if (sigue)
        verificarDirectivasCantidad(frm);
    terminarCelda(frm);
    return true;
}

} // namespace

bool ValidarCodigoRenglon(TFrmFacturador &frm, const QString &codigo)
{
    if (validarCodigo(frm, codigo))
        return true;
    // A refused code leaves the line as it was: nothing is pending on it any more.
    frm.CambioDBGrid = false;
    frm.MostrarEstadoRenglones();
    return false;
}

void ValidarCeldaDetalle(TFrmFacturador &frm, const QString &nombre)
{
    if (!hayRenglon(frm))
        return;
    platform::Query &d = *frm.MyQCompDetTMP();
    const QString c = nombre.toLower();
    if (c == QLatin1String("codigoarticulo") || c == QLatin1String("codigoextensoarticulo")) {
        ValidarCodigoRenglon(frm, d.fieldByName(nombre).asString());
        return;
    }
    if (!frm.CambioDBGrid)
        return;
    if (c == QLatin1String("paquetes")) {
        paquetesEditados(frm);
        return;
    }
    if (c == QLatin1String("cantidad")) {
        const qint64 articulo = campo(d, "Id_Articulo").asInteger();
        if (frm.EsImp)
            asignarDespacho(frm);
        if (frm.Opciones.UsaLotesSeries && articulo != 0 && GetUsaLotesArticulo(articulo)
            && campo(d, "TieneLote").asString().trimmed().isEmpty() && frm.PopupMnDetalle)
            frm.PopupMnDetalle->SetLote();
        if (!VerificarStockRenglon([&frm, articulo] { return ofrecerReemplazo(frm, articulo); })) {
            terminarCelda(frm);
            return;
        }
        if (cantidadEditada(frm))
            verificarDirectivasCantidad(frm);
        terminarCelda(frm);
    } else if (c == QLatin1String("piezas") || c == QLatin1String("importepantallaunitario")) {
        recalcular(frm, "ImportePantallaunitario");
        VerificarLimiteRenglon();
        terminarCelda(frm);
    } else if (c == QLatin1String("concepto") || c == QLatin1String("descripcion")) {
        publicar(d);
        frm.CambioDBGrid = false;
        frm.MostrarEstadoRenglones();
    } else if (EnUltimaColumna(frm) || c == QLatin1String("importepantalla")) {
        AplicarImporteEditado(frm);
        VerificarLimiteRenglon();
        terminarCelda(frm);
    } else {
        publicar(d);
        frm.CambioDBGrid = false;
        frm.MostrarEstadoRenglones();
    }
}

void NumerarRenglon(TFrmFacturador &frm)
{
    if (!hayRenglon(frm))
        return;
    platform::Query &d = *frm.MyQCompDetTMP();
    if (campo(d, "NroRenglon").asInteger() == d.recNo() && !d.isEditing())
        return;
    editar(d);
    campo(d, "NroRenglon").setAsInteger(d.recNo());
    d.post();
}

bool EnUltimaColumna(const TFrmFacturador &frm)
{
    return frm.DBGrdFact->EnUltimaColumna();
}

bool CampoEditableRenglon(const TFrmFacturador &frm, const QString &nombre)
{
    // An invoice of delivery notes bills what the notes delivered.
    if (frm.EsFacturacionAgrupadaDeRemitos
        && (esCampo(nombre, "Paquetes") || esCampo(nombre, "Cantidad")))
        return false;
    if (esCampo(nombre, "Descripcion"))
        return frm.PerEditarDescrip && !frm.EsMovIntStk;
    if (esCampo(nombre, "ImportePantallaunitario") || esCampo(nombre, "ImportePantalla"))
        return frm.PerEditarPrecio && !frm.EsMovIntStk;
    return true;
}

bool TeclaPresionadaGrillaDetalle(TFrmFacturador &frm, const QString &nombre, QChar &c)
{
    if (!CampoEditableRenglon(frm, nombre))
        return false;
    static const QString acentuadas = QStringLiteral("ÁÉÍÑÓÚáéíñóú");
    const bool letra = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || acentuadas.contains(c);
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const QChar decimal = platform::displaySeparators().decimal;
    if (!letra && !digito && c != decimal)
        return true;
    if ((c.isLower() || digito) && OpcionSucursal("TodosLosCamposEnMayuscula"))
        c = c.toUpper();
    frm.CambioDBGrid = true;
    frm.CurR = frm.DBGrdFact->currentIndex().row();
    frm.CurC = frm.DBGrdFact->currentIndex().column();
    frm.cxBtnTerminar->setEnabled(false);
    return true;
}

void EliminarItem(TFrmFacturador &frm)
{
    if (!hayRenglon(frm))
        return;
    EliminarRenglonActual(frm);
    if (hayRenglon(frm)) {
        // The line that is now current is computed again, as the deletion leaves it.
        const bool conIVA = PreciosConIVA(frm);
        CalcularItem(frm, conIVA, conIVA, importe(*frm.MyQCompDetTMP(), "ImportePantallaunitarioSD"));
        CalcularTotalesComprobante(frm);
    }
    frm.CambioDBGrid = false;
    frm.MostrarTotales();
    frm.MostrarEstadoRenglones();
}

void EliminarTodosLosRenglones(TFrmFacturador &frm)
{
    platform::Query *d = frm.MyQCompDetTMP();
    if (!d)
        return;
    if (d->isEditing())
        d->cancel();
    TTransaccion unidad;
    bool ok = unidad.abierta();
    for (const char *tabla : { "TMP_CompDetalleLotes", "TMP_CompDetalleLotesSeries",
             "TMP_CompDetalleVehiculos", "TMP_ComprobanteDetalle" }) {
        ok = ok
            && EjecutarDtMod({ QStringLiteral("DELETE FROM %1 WHERE Id_TmpComp = :tmp").arg(QString::fromLatin1(tabla)) },
                [&](platform::Query &q) { q.paramByName(QStringLiteral("tmp")).setAsInteger(frm.IdCompTmp()); });
    }
    if (!ok || !unidad.confirmar()) {
        MsjError(QStringLiteral("No se pudieron eliminar los ítems: ") + unidad.ultimoError());
        d->refresh();
        return;
    }
    d->refresh();
    if (frm.Borrador()) {
        frm.Borrador()->MyQCompDetLotesTMP->refresh();
        frm.Borrador()->MyQCompDetLotesSeriesTMP->refresh();
    }
    CalcularTotalesComprobante(frm);
    frm.CambioDBGrid = false;
    frm.MostrarTotales();
    frm.MostrarEstadoRenglones();
}

// ---- Key map ---------------------------------------------------------------------------------

namespace {

bool soloModificador(Qt::KeyboardModifiers m, Qt::KeyboardModifier uno)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == uno;
}

void pulsar(QPushButton *b)
{
    if (b->isVisible() && b->isEnabled())
        b->click();
}

// F7/F8: the article browser on the code columns; the chosen article becomes the line.
void buscarDesdeTecla(TFrmFacturador &frm, int orden)
{
    // Only on the code columns (the grid's first two in its design order).
    const QString actual = frm.DBGrdFact->CampoActual();
    if (!hayRenglon(frm) || (!esCampo(actual, "CodigoArticulo") && !esCampo(actual, "CodigoExtensoArticulo")))
        return;
    if (!BuscarArticulo(frm, orden) || frm.Art.IdArticulo == 0)
        return;
    const TRArticulo art = frm.Art;
    ValidarCodigoRenglon(frm, art.Codigo);
}

} // namespace

bool TeclaGrillaDetalle(TFrmFacturador &frm, int &tecla, Qt::KeyboardModifiers m)
{
    const bool ctrl = soloModificador(m, Qt::ControlModifier);
    const bool alt = soloModificador(m, Qt::AltModifier);
    const bool shift = soloModificador(m, Qt::ShiftModifier);
    TGrillaRenglones *g = frm.DBGrdFact;
    switch (tecla) {
    case Qt::Key_Tab:
        if (EnUltimaColumna(frm) && frm.CambioDBGrid) {
            AplicarImporteEditado(frm);
            VerificarLimiteRenglon();
            terminarCelda(frm);
        }
        return false;
    case Qt::Key_Escape:
        if (frm.EsMovIntStk) {
            frm.cxBtnSalir->click();
        } else if (MsjConfirmacion(QStringLiteral("Desea cancelar la Operación?"))) {
            ReiniciarFacturador(frm, true);
        }
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        ValidarCeldaDetalle(frm, g->CampoActual());
        return false;
    case Qt::Key_Up:
        QCoreApplication::postEvent(g, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
        return true;
    case Qt::Key_Down:
        tecla = Qt::Key_Tab;
        return false;
    case Qt::Key_F1:
        if (frm.EsMovIntStk)
            return true;
        if (m & Qt::ControlModifier) {
            AplicarRecargoGeneral();
            frm.MostrarTotales();
        } else if (g->hasFocus()) {
            frm.DBEditPorcDesc->setFocus();
        }
        return true;
    case Qt::Key_F2:
    case Qt::Key_F9: {
        QKeyEvent ev(QEvent::KeyPress, tecla, m);
        QCoreApplication::sendEvent(&frm, &ev);
        return true;
    }
    case Qt::Key_F4:
        if (frm.EsMovIntStk)
            return true;
        if (shift)
            pulsar(frm.cxBtnPresup);
        else if (ctrl)
            DialogosGrilla().MostrarMovimientosEmpresa(campo(*frm.MyQCompTMP(), "Id_Empresa").asInteger());
        else if (!alt) {
            AplicarDescuentoItem();
            frm.MostrarTotales();
            frm.MostrarEstadoRenglones();
        }
        return true;
    case Qt::Key_F5: {
        const qint64 empresa = campo(*frm.MyQCompTMP(), "Id_Empresa").asInteger();
        if (shift)
            pulsar(frm.cxBtnPedidos);
        else if (!ctrl && !alt && empresa != 0)
            DialogosGrilla().MostrarDatosEmpresa(empresa);
        return true;
    }
    case Qt::Key_F7:
    case Qt::Key_F8:
        if (ctrl) {
            if (tecla == Qt::Key_F8)
                pulsar(frm.cxBtnCopiarCmp);
            else if (hayRenglon(frm) && campo(*frm.MyQCompDetTMP(), "Id_Articulo").asInteger() != 0)
                DialogosGrilla().MostrarMovArticuloDeEmpresa(
                    frm.EsCompra && frm.TipoFacturador != TFacturador::TFPresupuestoCompraArticulos,
                    int(campo(*frm.MyQCompTMP(), "Tipo").asInteger()),
                    campo(*frm.MyQCompDetTMP(), "Id_Articulo").asInteger(),
                    campo(*frm.MyQCompTMP(), "Id_Empresa").asInteger());
        } else if (!alt && !shift) {
            buscarDesdeTecla(frm, tecla == Qt::Key_F7 ? 1 : 3);
        }
        return true;
    default:
        return false;
    }
}
