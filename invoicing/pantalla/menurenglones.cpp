/*
 * Builds the context menu of the invoicing line grid and carries out its items on the current row
 * of the draft's detail query. The constructor creates the actions once; each opening then
 * recomputes what is visible, enabled and ticked from the mode, the row and the focused column.
 * The handlers read the row again for themselves, so they also work when called from outside the
 * menu. Rate and price changes are posted first and then followed by a full recalculation,
 * searches are replayed as grid keys, and the dialogs are reached through DialogosGrilla().
 * Vehicles of a line are kept in a temporary table, replaced as a set within one transaction.
 */
#include "invoicing/pantalla/menurenglones.h"

#include "articles/articulos.h"
#include "articles/busquedasarticulos.h"
#include "articles/precios/preciosarticulos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/importesreglas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "foundation/valoresenteros.h"
#include "invoicing/busquedaarticulo.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/descuentosfacturador.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/disenofacturador.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/pantalla/teclasgrilla.h"
#include "invoicing/stockfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QActionGroup>
#include <QRegularExpression>

namespace {

constexpr int kPermisoModificarPrecios = 18;
// Value of TipoArticulo that marks a line as a vehicle line; both the menu's vehicle items and
// SetVehiculo depend on it.
constexpr int kArticuloVehiculo = 6;

// Guards the uses of the detail query: the null test has to come before isEmpty(), and an
// uninitialised voucher counts as one without lines.
bool hayRenglones(const TFrmFacturador &frm)
{
    return frm.Edicion().InicializoComp && frm.Edicion().MyQCompDetTMP()
        && !frm.Edicion().MyQCompDetTMP()->isEmpty();
}

// Gives 0 both when there are no lines and when the line has no article yet, so callers need a
// single test against 0 before acting.
qint64 articuloRenglon(TFrmFacturador &frm)
{
    return hayRenglones(frm) ? EnteroCampo(*frm.Edicion().MyQCompDetTMP(), "Id_Articulo") : 0;
}

QString textoRenglon(TFrmFacturador &frm, const char *nombre)
{
    return hayRenglones(frm) ? TextoCampo(*frm.Edicion().MyQCompDetTMP(), nombre).trimmed()
                             : QString();
}

// Needs a current row and does not test for one; callers check hayRenglones or have already
// returned without lines.
void fijarTexto(TFrmFacturador &frm, const char *nombre, const QString &valor)
{
    platform::Query &d = *frm.Edicion().MyQCompDetTMP();
    // A row already in edit mode keeps its pending changes, and the post below saves them together
    // with this field.
    if (!d.isEditing())
        d.edit();
    Campo(d, nombre).setAsString(valor);
    d.post();
}

// Every line again and the totals, as a change of rate or price asks.
void recalcularTodo(TFrmFacturador &frm)
{
    platform::Query &d = *frm.Edicion().MyQCompDetTMP();
    // The line's id is taken before the recalculation so that the cursor can be put back on the
    // same line, whatever row the pass ends on. The locate comes before the two refreshes, which
    // then run with the user's line current.
    const qint64 id = EnteroCampo(d, "Id_TmpCompDet");
    RecalcularItems(frm.Edicion(), false);
    CalcularTotalesComprobante(frm.Edicion());
    d.locate(QStringLiteral("Id_TmpCompDet"), id);
    frm.MostrarTotales();
    frm.MostrarEstadoRenglones();
}

// What the vehicle picker needs for a mode: its title and the vehicle state to offer. Estado 0
// means no state, and SetVehiculo turns it into an empty set.
struct TVehiculosModo
{
    QString Titulo;
    int Estado = 0;
};

// The three outgoing modes share state 33, the credit note takes 43 and the purchase delivery note
// 36. Other modes fall to the default, with an empty title and state 0.
TVehiculosModo vehiculosModo(TFacturador modo)
{
    switch (modo) {
    case TFacturador::TFFactArticulos:
    case TFacturador::TFRemitoArticulos:
    case TFacturador::TFNPedidoArticulos:
        return { QStringLiteral("Vehiculos sin Disponibles"), 33 };
    case TFacturador::TFNCreArticulos:
        return { QStringLiteral("Vehiculos Transferido"), 43 };
    case TFacturador::TFRemitoCompraArticulos:
        return { QStringLiteral("Vehiculos sin Asignación"), 36 };
    default:
        return {};
    }
}

} // namespace

// Removes the spaces and then demands digits separated by single commas over the whole text: "12,
// 15,7" becomes "12,15,7", while "12,,7" and "12," give an empty result. Empty input gives the
// same result as a malformed one, so a caller that must tell them apart has to look at the
// original text too.
QString ListaIdsSegura(const QString &ids)
{
    static const QRegularExpression soloIds(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    QString t = ids.trimmed();
    t.remove(QLatin1Char(' '));
    return soloIds.match(t).hasMatch() ? t : QString();
}

// Reads the stored rows in id order, so the same vehicles give the same text: ids 9 and 4 come
// back as "4,9". A line without vehicles gives an empty string.
QString GetVehiculosRenglonTmp(qint64 idTmpComp, qint64 idTmpCompDet)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_Vehiculo FROM TMP_CompDetalleVehiculos"),
                           QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_TmpCompDet = :det)"),
                           QStringLiteral("ORDER BY Id_Vehiculo") },
        ValoresEnteros({ { "tmp", idTmpComp }, { "det", idTmpCompDet } }));
    QStringList ids;
    for (q->first(); !q->eof(); q->next())
        ids << QString::number(q->fieldByName(QStringLiteral("Id_Vehiculo")).asInteger());
    return ids.join(QLatin1Char(','));
}

// The form is the menu's parent and so owns it; m_frm is a plain reference to that same form.
TMenuRenglones::TMenuRenglones(TFrmFacturador &frm)
    : QMenu(&frm)
    , m_frm(frm)
{
    setObjectName(QStringLiteral("PopupMnDetalle"));
    // Creates an action with its caption, object name and handler. Having the menu as the
    // connection's context ends the connection when the menu is destroyed.
    auto accion = [this](const char *nombre, const QString &texto, auto manejador) {
        QAction *a = addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        connect(a, &QAction::triggered, this, manejador);
        return a;
    };
    BuscarArtculoF71 = accion("BuscarArtculoF71", QStringLiteral("Buscar Artículo por Código[F7]"),
        [this] { BuscarArtculoF71Click(); });
    BuscarArtculo1 = accion("BuscarArtculo1", QStringLiteral("Buscar Artículo por Descripción[F8]"),
        [this] { BuscarArtculo1Click(false); });
    addSeparator();
    PopMIVA = addMenu(QStringLiteral("IVA"));
    PopMIVA->setObjectName(QStringLiteral("PopMIVA"));
    auto *grupoIVA = new QActionGroup(this);
    // Ids 7 and 0 have no entry. The id is captured in the handler and is also the map key, which
    // is how CargarTitulos and the ticking find the action again.
    for (int tasa : { 1, 2, 3, 4, 5, 6, 8, 9 }) {
        QAction *a = PopMIVA->addAction(QStringLiteral("Tasa %1").arg(tasa));
        a->setObjectName(QStringLiteral("MTasaIVA%1").arg(tasa));
        a->setCheckable(true);
        grupoIVA->addAction(a);
        // Connected to triggered and not to toggled: the ticks set on opening change the checked
        // state without emitting triggered, so they don't rewrite the line.
        connect(a, &QAction::triggered, this, [this, tasa] { MTasaIVADefClick(tasa); });
        MTasaIVA.insert(tasa, a);
    }
    PopMPrecios = addMenu(QStringLiteral("Precios"));
    PopMPrecios->setObjectName(QStringLiteral("PopMPrecios"));
    // These actions belong to no exclusive group, so a click toggles just its own tick; the next
    // opening sets them again from the line.
    for (int tipo : { 1, 2, 3, 4, 5, 7, 8 }) {
        QAction *a = PopMPrecios->addAction(QStringLiteral("Precio %1").arg(tipo));
        a->setObjectName(QStringLiteral("MPrecio%1").arg(tipo));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, tipo] { MPrecioDefClick(tipo); });
        MPrecio.insert(tipo, a);
    }
    addSeparator();
    AplicarDescuentoalItem1
        = accion("AplicarDescuentoalItem1", QStringLiteral("Aplicar Descuento al Ítem [F4]"),
            [this] { AplicarDescuentoalItem1Click(); });
    addSeparator();
    ABMdelArtculoABM = accion("ABMdelArtculoABM", QStringLiteral("ABM del Artículo"),
        [this] { ABMdelArtculoABMClick(); });
    MuestraMovimientosdelArtculo = accion("MuestraMovimientosdelArtculo",
        QStringLiteral("Muestra Movimientos del Artículo [Ctrl + F7]"),
        [this] { MuestraMovimientosdelArtculoClick(); });
    VerImagenesArticulo = accion("VerImagenesArticulo", QStringLiteral("Ver imagenes de Artículo"),
        [this] { ActArticulosImagenesExecute(); });
    addSeparator();
    AsignarLotesySeries = accion("AsignarLotesySeries", QStringLiteral("Asignar Lotes y Series"),
        [this] { AsignarLotesySeriesClick(); });
    MIDelLote = accion("MIDelLote", QStringLiteral("Eliminar Lote"), [this] { MIDelLoteClick(); });
    Stock1 = accion("Stock1", QStringLiteral("Consultar Stock"), [this] { Stock1Click(); });
    addSeparator();
    Eliminartem1
        = accion("Eliminartem1", QStringLiteral("Eliminar Ítem"), [this] { Eliminartem1Click(); });
    EliminarTodoslostems1 = accion("EliminarTodoslostems1",
        QStringLiteral("Eliminar todos los Ítems"), [this] { EliminarTodoslostems1Click(); });
    addSeparator();
    MIAddVehiculo
        = accion("MIAddVehiculo", QStringLiteral("Agregar Vehiculo"), [this] { SetVehiculo(); });
    MIDelVehiculo = accion(
        "MIDelVehiculo", QStringLiteral("Eliminar Vehiculo"), [this] { MIDelVehiculoClick(); });
    // aboutToShow is emitted before the menu is displayed, so the items are already right for the
    // current line when the user sees them.
    connect(this, &QMenu::aboutToShow, this, [this] { PopupMnDetallePopup(); });
}

// Replaces the provisional "Tasa n" and "Precio n" captions. With entity 0 the query returns the
// rates of all entities, otherwise those of the given one.
void TMenuRenglones::CargarTitulos()
{
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_TasaIVA, Descripcion FROM TasasIVA"),
                           QStringLiteral("WHERE (Id_Entidad = :ent) OR (:ent = 0)"),
                           QStringLiteral("ORDER BY Id_Entidad DESC") },
        QStringLiteral("ent"), GetIdEntidad());
    QSet<int> leidas;
    for (q->first(); !q->eof(); q->next()) {
        const int id = int(q->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger());
        const QString texto = q->fieldByName(QStringLiteral("Descripcion")).asString().trimmed();
        // The first non-empty text for a rate wins. As rows come by descending entity, if entities
        // 5 and 2 both describe rate 3, the text of 5 stays. A blank text is not recorded as read,
        // so a later row can still supply the caption.
        if (leidas.contains(id) || !MTasaIVA.contains(id) || texto.isEmpty())
            continue;
        leidas.insert(id);
        MTasaIVA[id]->setText(texto);
    }
    for (auto it = MPrecio.begin(); it != MPrecio.end(); ++it) {
        const QString nombre = GetNombreTipoPrecio(quint8(it.key())).trimmed();
        if (!nombre.isEmpty())
            it.value()->setText(nombre);
    }
}

// Works in three passes: show everything, hide by mode and permissions, then enable by line and
// column. A vehicle line on its own column overrides the result at the end.
void TMenuRenglones::PopupMnDetallePopup()
{
    TFrmFacturador &f = m_frm;
    const TDisenioPantalla d = DisenioPantalla(f.Edicion().TipoFacturador, f.Edicion().Opciones);
    const bool lineas = hayRenglones(f);
    const bool ultima = EnUltimaColumna(f);
    const bool conArticulo = articuloRenglon(f) != 0;
    const QString columna = f.DBGrdFact->CampoActual();
    const QList<QAction *> todas { BuscarArtculoF71, BuscarArtculo1, PopMIVA->menuAction(),
        PopMPrecios->menuAction(), AplicarDescuentoalItem1, ABMdelArtculoABM,
        MuestraMovimientosdelArtculo, VerImagenesArticulo, AsignarLotesySeries, MIDelLote, Stock1,
        Eliminartem1, EliminarTodoslostems1, MIAddVehiculo, MIDelVehiculo };
    // Undoes the previous opening, which may have hidden everything except the vehicle items.
    for (QAction *a : todas)
        a->setVisible(true);
    // What the mode and the user's switches hide stays hidden.
    PopMPrecios->menuAction()->setVisible(
        ModosArticulos.contiene(f.Edicion().TipoFacturador) && !f.Edicion().EsCompra);
    Stock1->setVisible(d.ConsultarStock);
    AsignarLotesySeries->setVisible(d.AsignarLotesSeries);
    // Follows the form's own image action, so the menu doesn't offer images where that action is
    // hidden or disabled.
    VerImagenesArticulo->setVisible(f.Edicion().ActArticulosImagenes->isVisible()
        && f.Edicion().ActArticulosImagenes->isEnabled());
    if (f.Edicion().EsMovIntStk)
        AplicarDescuentoalItem1->setVisible(false);

    // The last column decides between deletion and discount: with lines present, one of the two is
    // enabled and the other is not, since the discount needs the last column and deletion needs
    // another one.
    Eliminartem1->setEnabled(lineas && !ultima);
    EliminarTodoslostems1->setEnabled(lineas);
    AplicarDescuentoalItem1->setEnabled(lineas && ultima);
    ABMdelArtculoABM->setEnabled(conArticulo);
    MuestraMovimientosdelArtculo->setEnabled(conArticulo);
    VerImagenesArticulo->setEnabled(conArticulo);
    Stock1->setEnabled(conArticulo);
    AsignarLotesySeries->setEnabled(conArticulo);
    PopMIVA->setEnabled(lineas);
    PopMPrecios->setEnabled(conArticulo);
    // Deleting a lot is offered on the lot column alone, and is enabled when the line has text
    // there to clear.
    const bool enLote = columna == QLatin1String("TieneLote");
    MIDelLote->setVisible(enLote);
    MIDelLote->setEnabled(enLote && !textoRenglon(f, "TieneLote").isEmpty());
    MIAddVehiculo->setVisible(false);
    MIDelVehiculo->setVisible(false);
    // Comes after the general rules because it hides every item, including those just shown, and
    // leaves the two vehicle ones. Of these, exactly one is enabled, depending on whether
    // TieneVehiculo has text.
    if (lineas && EnteroCampo(*f.Edicion().MyQCompDetTMP(), "TipoArticulo") == kArticuloVehiculo
        && columna == QLatin1String("TieneVehiculo")) {
        for (QAction *a : todas)
            a->setVisible(false);
        const bool tiene = !textoRenglon(f, "TieneVehiculo").isEmpty();
        MIAddVehiculo->setVisible(true);
        MIAddVehiculo->setEnabled(!tiene);
        MIDelVehiculo->setVisible(true);
        MIDelVehiculo->setEnabled(tiene);
    }
    // The ticks follow the line.
    const int tasa = lineas ? int(EnteroCampo(*f.Edicion().MyQCompDetTMP(), "Id_TasaIva")) : 0;
    // Without lines the value is 0, which is not a key of either map, so no rate or price stays
    // ticked.
    for (auto it = MTasaIVA.begin(); it != MTasaIVA.end(); ++it)
        it.value()->setChecked(it.key() == tasa);
    const int precio = lineas ? int(EnteroCampo(*f.Edicion().MyQCompDetTMP(), "TipoPrecio")) : 0;
    for (auto it = MPrecio.begin(); it != MPrecio.end(); ++it)
        it.value()->setChecked(it.key() == precio);
}

// Goes to the first visible column before replaying F7, so that the key is handled as if pressed
// there; the search itself lives in TeclaGrillaDetalle.
void TMenuRenglones::BuscarArtculoF71Click()
{
    int tecla = Qt::Key_F7;
    m_frm.DBGrdFact->IrACampo(m_frm.DBGrdFact->CamposVisibles().value(0));
    TeclaGrillaDetalle(m_frm, tecla, Qt::NoModifier);
}

// With nuevoRenglon the article goes to a fresh line, without it to the current one. The menu
// passes false.
void TMenuRenglones::BuscarArtculo1Click(bool nuevoRenglon)
{
    TFrmFacturador &f = m_frm;
    if (!f.Edicion().InicializoComp)
        return;
    // The blank line the grid opens on entry takes the article: a new one would leave it behind.
    const bool enBlanco
        = hayRenglones(f) && articuloRenglon(f) == 0 && RenglonVacio(m_frm.Edicion());
    // A voucher without lines gets one in either case, since the search needs a row to fill. If
    // the line can't be added, the search is not started.
    if ((nuevoRenglon && !enBlanco) || !hayRenglones(f)) {
        if (!f.AgregarRenglonVacio())
            return;
    }
    f.DBGrdFact->IrACampo(f.DBGrdFact->CamposVisibles().value(0));
    int tecla = Qt::Key_F8;
    TeclaGrillaDetalle(f, tecla, Qt::NoModifier);
    // Returns the keyboard to the grid, whatever had the focus when the search was started.
    f.DBGrdFact->setFocus();
}

// The rate id doubles as the index into PorcentajesIVA, hence the range test before the conversion
// to size_t: with nine entries the valid ids are 0 to 8, and a click on 9 does nothing.
void TMenuRenglones::MTasaIVADefClick(int tasa)
{
    TFrmFacturador &f = m_frm;
    if (!hayRenglones(f) || tasa < 0 || tasa >= int(f.Edicion().PorcentajesIVA.size()))
        return;
    platform::Query &d = *f.Edicion().MyQCompDetTMP();
    if (!d.isEditing())
        d.edit();
    // The id and its percentage are written in the same edit so that the line never holds the rate
    // of one with the percentage of the other.
    Campo(d, "Id_TasaIva").setAsInteger(tasa);
    FijarImporteCampo(Campo(d, "PorcAlicuotaIVA"), f.Edicion().PorcentajesIVA[size_t(tasa)]);
    d.post();
    recalcularTodo(f);
}

void TMenuRenglones::MPrecioDefClick(int tipoPrecio)
{
    TFrmFacturador &f = m_frm;
    const qint64 articulo = articuloRenglon(f);
    if (articulo == 0)
        return;
    platform::Query &d = *f.Edicion().MyQCompDetTMP();
    if (!d.isEditing())
        d.edit();
    Campo(d, "TipoPrecio").setAsInteger(tipoPrecio);
    // A price text that can't be parsed becomes a default TImporte instead of stopping the change.
    // The amounts derived from this one are left to recalcularTodo, which needs the row posted
    // first.
    FijarImporteCampo(Campo(d, "ImportePantallaunitarioSD"),
        TImporte::Parse(GetPrecioArticuloTipo(articulo, quint8(tipoPrecio))).value_or(TImporte()));
    d.post();
    recalcularTodo(f);
}

void TMenuRenglones::AplicarDescuentoalItem1Click()
{
    if (!hayRenglones(m_frm))
        return;
    AplicarDescuentoItem(m_frm.Edicion());
    m_frm.MostrarTotales();
    m_frm.MostrarEstadoRenglones();
}

void TMenuRenglones::Eliminartem1Click()
{
    EliminarItem(m_frm.Edicion());
}

void TMenuRenglones::EliminarTodoslostems1Click()
{
    // With no lines the question is not asked at all. The confirmation defaults to No, so a stray
    // Enter deletes nothing.
    if (!hayRenglones(m_frm)
        || !MsjConfirmacionDefectoNo(
            QStringLiteral("Desea eliminar todos los Ítems del comprobante?.")))
        return;
    EliminarTodosLosRenglones(m_frm.Edicion());
}

void TMenuRenglones::Stock1Click()
{
    if (const qint64 a = articuloRenglon(m_frm))
        DialogosGrilla().MostrarStockPorDeposito(a);
}

void TMenuRenglones::ABMdelArtculoABMClick()
{
    if (const qint64 a = articuloRenglon(m_frm))
        DialogosGrilla().MostrarDatosArticulo(a);
}

// Replays Ctrl + F7 on the current column, without the move to the first one that the plain F7
// search makes.
void TMenuRenglones::MuestraMovimientosdelArtculoClick()
{
    int tecla = Qt::Key_F7;
    TeclaGrillaDetalle(m_frm, tecla, Qt::ControlModifier);
}

void TMenuRenglones::ActArticulosImagenesExecute()
{
    if (const qint64 a = articuloRenglon(m_frm))
        DialogosGrilla().MostrarImagenesArticulo(a);
}

void TMenuRenglones::AsignarLotesySeriesClick()
{
    TFrmFacturador &f = m_frm;
    const qint64 articulo = articuloRenglon(f);
    bool ingresa = false;
    quint8 estado = 0;
    // The article is tested first, so the offer is not evaluated for an empty line. The call fills
    // ingresa and estado, which the dialog needs.
    if (articulo == 0 || !EstadoLotesSeriesOfrecidos(f.Edicion(), ingresa, estado))
        return;
    QString lotes, series;
    const TImporte cantidad = ImporteCampo(*f.Edicion().MyQCompDetTMP(), "Cantidad");
    // The dialog takes a whole number of units, so the quantity is cut and not rounded: 2.75 asks
    // for 2. A result other than 1 leaves the line as it was.
    if (DialogosGrilla().MostrarLotesSeries(articulo, { int(estado) },
            int(cantidad.AEntero(TModoRedondeo::Truncar)), ingresa, lotes, series)
        != 1)
        return;
    AsignarLotesSeriesRenglon(f.Edicion(), lotes, series);
}

void TMenuRenglones::SetLote()
{
    // The viewport is repainted just when a lot was assigned, so the new mark shows in the grid.
    if (PedirLoteRenglon(m_frm.Edicion()))
        m_frm.DBGrdFact->viewport()->update();
}

void TMenuRenglones::MIDelLoteClick()
{
    if (hayRenglones(m_frm))
        fijarTexto(m_frm, "TieneLote", QString());
}

// Lets the user pick the vehicles of the line, checks them against its quantity and replaces the
// stored set. The line is marked last, so an early return leaves its mark untouched.
void TMenuRenglones::SetVehiculo()
{
    TFrmFacturador &f = m_frm;
    if (!hayRenglones(f))
        return;
    platform::Query &d = *f.Edicion().MyQCompDetTMP();
    const QString codigo = textoRenglon(f, "CodigoArticulo");
    if (EnteroCampo(d, "TipoArticulo") != kArticuloVehiculo) {
        MsjInformacion(
            QStringLiteral("El Artículo \"") + codigo + QStringLiteral("\" no es un Vehículo"));
        return;
    }
    // Taken before the dialog opens: the delete and the insert below use these values and do not
    // read the cursor again.
    const qint64 linea = EnteroCampo(d, "Id_TmpCompDet");
    const qint64 articulo = EnteroCampo(d, "Id_Articulo");
    const TVehiculosModo modo = vehiculosModo(f.Edicion().TipoFacturador);
    // Goes into the picker holding the stored vehicles and comes back holding the chosen ones.
    QString ids = GetVehiculosRenglonTmp(f.Edicion().IdCompTmp(), linea);
    if (DialogosGrilla().MostrarVehiculos(modo.Titulo,
            f.Edicion().TipoFacturador == TFacturador::TFRemitoCompraArticulos, articulo,
            modo.Estado == 0 ? SetOfByte {} : SetOfByte { modo.Estado }, ids)
        != 1)
        return;
    const QString lista = ListaIdsSegura(ids);
    // An empty result is an error when the picker did return text; with nothing picked it is a
    // valid empty selection.
    if (!ids.trimmed().isEmpty() && lista.isEmpty()) {
        MsjError(QStringLiteral("La lista de vehículos elegidos no es válida."));
        return;
    }
    const qint64 elegidos = lista.isEmpty() ? 0 : GetCantVehiculosIN(lista);
    // The comparison is between amounts, so 2 vehicles match a quantity of 2 but not 2.5. An empty
    // selection passes only for a quantity of 0.
    if (TImporte(elegidos) != ImporteCampo(d, "Cantidad")) {
        MsjError(
            QStringLiteral(
                "La cantidad de Vehiculos seleccionados, difiere de la cantidad indicada para ")
            + codigo);
        return;
    }
    TTransaccion unidad;
    auto ligar = [&](platform::Query &q) {
        q.paramByName(QStringLiteral("tmp")).setAsInteger(f.Edicion().IdCompTmp());
        q.paramByName(QStringLiteral("det")).setAsInteger(linea);
    };
    // A transaction that didn't open leaves ok false, and neither statement runs. Deleting first
    // lets the insert write the whole new set without duplicating vehicles that were already
    // there.
    bool ok = unidad.abierta()
        && EjecutarDtMod(
            { QStringLiteral("DELETE FROM TMP_CompDetalleVehiculos"),
                QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_TmpCompDet = :det)") },
            ligar);
    if (ok && !lista.isEmpty())
        ok = EjecutarDtMod(
            { QStringLiteral("INSERT INTO TMP_CompDetalleVehiculos (Id_TmpComp, Id_TmpCompDet, "
                             "Id_Vehiculo, Id_Articulo)"),
                QStringLiteral("  SELECT :tmp, :det, Id_Vehiculo, :art FROM Vehiculos"),
                QStringLiteral("  WHERE FIND_IN_SET(Id_Vehiculo, :lista)") },
            [&](platform::Query &q) {
                ligar(q);
                q.paramByName(QStringLiteral("art")).setAsInteger(articulo);
                // The whole list travels as one bound text. FIND_IN_SET compares exact elements,
                // so "12, 7" would not match vehicle 7; that is why ListaIdsSegura removes the
                // spaces.
                q.paramByName(QStringLiteral("lista")).setAsString(lista);
            });
    if (!ok || !unidad.confirmar()) {
        MsjError(QStringLiteral("No se pudieron grabar los vehículos del ítem: ")
            + unidad.ultimoError());
        return;
    }
    // Written after the commit, so the "Ok" doesn't appear on a line whose vehicles failed to
    // save.
    fijarTexto(f, "TieneVehiculo", QStringLiteral("Ok"));
}

void TMenuRenglones::MIDelVehiculoClick()
{
    // Emptying the text is what makes the next opening offer adding a vehicle again in place of
    // deleting one.
    if (hayRenglones(m_frm))
        fijarTexto(m_frm, "TieneVehiculo", QString());
}

void TMenuRenglones::JvXPBtnModPrecioClick()
{
    TFrmFacturador &f = m_frm;
    const qint64 articulo = articuloRenglon(f);
    // The permission is consulted once there is a line, and before the article is tested.
    if (!hayRenglones(f) || !TienePermiso(kPermisoModificarPrecios, true) || articulo == 0)
        return;
    TRArticulo art;
    if (!CargarArticulo(ArtOrdXId, articulo, art))
        return;
    platform::Query &d = *f.Edicion().MyQCompDetTMP();
    // The line's unit amount from its rate to the current value of the voucher's currency.
    const QString divisa = TextoCampo(*f.Edicion().MyQCompTMP(), "DivisaComprobante").trimmed();
    // Just the first character of the currency is used; a blank one falls back to 'P'.
    const TImporte valor
        = ServiciosFacturador().GetValorDivisa(divisa.isEmpty() ? QLatin1Char('P') : divisa.at(0));
    const TImporte cotizacion = ImporteCampo(d, "CotizacionDivisa");
    const TImporte unitario = ImporteCampo(d, "ImportePantallaunitario");
    TImporte costo = unitario;
    // Converts through the rate stored on the line: a unit amount of 100 at 1000, with a current
    // value of 1250, gives 100 * 1000 / 1250 = 80. A line without a rate, or with the current one,
    // keeps its amount, and a current value of zero gives a zero cost instead of a division by
    // zero.
    if (!cotizacion.EsCero() && cotizacion != valor)
        costo = valor.EsCero() ? TImporte()
                               : unitario.Por(cotizacion, TModoRedondeo::MitadAlejandoseDeCero)
                                     .Entre(valor, TModoRedondeo::MitadAlejandoseDeCero);
    if (f.Edicion().EsCompra)
        DialogosGrilla().ActualizarPreciosArticulo(art, costo);
}
