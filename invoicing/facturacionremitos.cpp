/*
 * Turns a batch of pending delivery notes into one invoice prepared on the invoicing screen. The
 * menu commands lead to a selection loop, and FacturarLoteRemitos checks the chosen batch and
 * opens the screen with prepararFactura as the step that fills the draft. The notes change state
 * only when the invoice is stored: a hook then runs marcarFacturados inside the invoice's unit of
 * work, which checks them again under lock. One TLoteRemitos carries the batch through both
 * stages. The three variants differ in the lines they write: one per note, one per article group,
 * or one per note line under headings.
 */
#include "invoicing/facturacionremitos.h"

#include "companies/dtmodempresas.h"
#include "foundation/kzini.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/renglonarticulo.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/comandosmenu.h"
#include "vouchers/afectaciones.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <memory>
#include <vector>

namespace {

// One batch, owned by FacturarLoteRemitos for as long as the screen is open. verificarLote fills
// the ids, names and company, prepararFactura sets the edit, and marcarFacturados sets the invoice
// id. The guarded pointer becomes null if the edit is destroyed first.
struct TLoteRemitos
{
    QList<qint32> ids; // in the order chosen, each once
    QHash<qint32, QString> nombres; // type name and legal number, for the messages
    qint32 idEmpresa = 0;
    qint32 idFactura = 0; // the invoice the last marking was for (its unit may have been undone)
    QPointer<TEdicionComprobante> edicion; // the invoice's edit while it is open
};

QString nombreRemito()
{
    return GetNombreComprobante(TipoCmp::Remito);
}

// The query with "%1" replaced by one bound parameter per id: ids never become SQL text.
std::unique_ptr<platform::Query> consultaIds(const QStringList &sql, const QList<qint32> &ids)
{
    // Ids 12 and 15 turn "IN (%1)" into "IN (:r0, :r1)", and then r0 = 12 and r1 = 15 are bound.
    // The list must not be empty, since "IN ()" is not valid SQL; verificarLote refuses an empty
    // batch before any other query is built. Lines without "%1" are passed as they are, because
    // arg() would warn about them.
    QStringList marcas;
    for (int i = 0; i < ids.size(); ++i)
        marcas << QStringLiteral(":r%1").arg(i);
    QStringList conIds;
    for (const QString &linea : sql)
        conIds << (linea.contains(QLatin1String("%1"))
                ? linea.arg(marcas.join(QStringLiteral(", ")))
                : linea);
    auto q = ConsultaDtMod(conIds);
    for (int i = 0; i < ids.size(); ++i)
        q->paramByName(QStringLiteral("r%1").arg(i)).setAsInteger(ids[i]);
    return q;
}

// The chosen notes must be pending delivery notes of one company; otherwise the user is told.
bool verificarLote(const QString &texto, TLoteRemitos &lote)
{
    const QString n = nombreRemito();
    lote.ids = ParsearIdsComprobantes(texto);
    if (lote.ids.isEmpty()) {
        MsjError(QStringLiteral("La lista de ") + n + QStringLiteral("s a facturar no es válida."));
        return false;
    }
    // This read takes no lock, so it serves to tell the user early. The check that decides is the
    // one in marcarFacturados.
    auto q = consultaIds(
        { QStringLiteral("SELECT Id_Comprobante, Id_Empresa, TipoComprobante, Estado"),
            QStringLiteral("FROM Facturas"), QStringLiteral("WHERE (Id_Comprobante IN (%1))") },
        lote.ids);
    q->open();
    struct TFila
    {
        qint32 empresa;
        int tipo;
        int estado;
    };
    // The database may return the rows in any order; keyed by id, they can be checked in the order
    // chosen, and an id with no row is noticed.
    QHash<qint32, TFila> filas;
    for (q->first(); !q->eof(); q->next())
        filas.insert(qint32(EnteroCampo(*q, "Id_Comprobante")),
            { qint32(EnteroCampo(*q, "Id_Empresa")), int(EnteroCampo(*q, "TipoComprobante")),
                int(EnteroCampo(*q, "Estado")) });
    for (qint32 id : std::as_const(lote.ids)) {
        if (!filas.contains(id)) {
            MsjError(QStringLiteral("El comprobante ID %1 no se encuentra.").arg(id));
            return false;
        }
        const TFila f = filas.value(id);
        const QString nombre = GetNombreYNroComprobante(id);
        lote.nombres.insert(id, nombre);
        if (!TiposRemitos.contiene(quint8(f.tipo)) || f.estado != Estados::NoFacturado) {
            MsjError(
                QStringLiteral("El ") + nombre + QStringLiteral(" no está pendiente de facturar."));
            return false;
        }
        // The first note sets the company and the others must match it: companies 5, 5 and 8 fail
        // at the third. The test looks at the position in the list and not for a company of 0,
        // because 0 is itself a possible value, that of a one-off customer.
        if (id != lote.ids.first() && f.empresa != lote.idEmpresa) {
            MsjError(QStringLiteral("Los ") + n
                + QStringLiteral("s elegidos son de distintos clientes: elija los de un solo "
                                 "cliente."));
            return false;
        }
        lote.idEmpresa = f.empresa;
    }
    return true;
}

// Inside the invoice's unit of work: the notes' rows are locked, each must still be pending, and
// then they (their lines but the deleted ones) become invoiced and linked to the invoice.
bool marcarFacturados(TLoteRemitos &lote, const TRComprobante &factura, QString &motivo)
{
    // A second invoice of the same screen takes in no note once the first one stored them; a
    // voucher stored annulled (failed fiscal print) never took them.
    if (lote.idFactura != 0 && lote.edicion && lote.edicion->IdUltCompGenerado == lote.idFactura)
        return true;
    // If two workstations invoice the same note, the second waits here until the first commits,
    // then reads state 7 and is refused.
    auto bloqueo = consultaIds(
        { QStringLiteral("SELECT Id_Comprobante, Estado"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN (%1))"), QStringLiteral("FOR UPDATE") },
        lote.ids);
    bloqueo->open();
    QHash<qint32, int> estados;
    for (bloqueo->first(); !bloqueo->eof(); bloqueo->next())
        estados.insert(
            qint32(EnteroCampo(*bloqueo, "Id_Comprobante")), int(EnteroCampo(*bloqueo, "Estado")));
    // A note whose row has vanished reads as -1 and is refused like one that is no longer pending.
    // All are checked before the first update.
    for (qint32 id : lote.ids)
        if (estados.value(id, -1) != Estados::NoFacturado) {
            motivo = QStringLiteral("El ") + lote.nombres.value(id)
                + QStringLiteral(" ya no está pendiente de facturar (se facturó o cambió en otro "
                                 "puesto): no se guardó la factura.");
            return false;
        }
    // The whole quantity counts as delivered: a line of 10 with 4 delivered ends with 10 delivered
    // and 0 pending. The LEFT JOIN together with IFNULL keeps companion lines that have no Ventas
    // row, or one with a null state, among those updated.
    consultaIds({ QStringLiteral("UPDATE CompDetallesCalc"),
                    QStringLiteral(
                        "LEFT JOIN Ventas ON (Ventas.Id_Venta = CompDetallesCalc.Id_CompDetalle)"),
                    QStringLiteral("  SET CompDetallesCalc.ENTREGADO = CompDetallesCalc.Cantidad,"),
                    QStringLiteral("      CompDetallesCalc.Pendiente = 0,"),
                    QStringLiteral("      CompDetallesCalc.Estado = 7"),
                    QStringLiteral("WHERE (CompDetallesCalc.Id_Comp IN (%1))"),
                    QStringLiteral("  AND NOT(IFNULL(Ventas.Estado, 0) = 22);") },
        lote.ids)
        ->execSql();
    // Lines in state 22 keep it; moving them to 7 would bring back lines taken out of the note.
    consultaIds({ QStringLiteral("UPDATE Ventas"), QStringLiteral("  SET Estado = 7"),
                    QStringLiteral("WHERE (Id_Comprobante IN (%1))"),
                    QStringLiteral("  AND NOT(IFNULL(Estado, 0) = 22);") },
        lote.ids)
        ->execSql();
    // No filter by state is needed, as the check under lock has just found each of these rows
    // pending.
    consultaIds({ QStringLiteral("UPDATE Facturas"), QStringLiteral("  SET Estado = 7"),
                    QStringLiteral("WHERE (Id_Comprobante IN (%1));") },
        lote.ids)
        ->execSql();
    // The link states which note the invoice took in and carries no amounts. A refusal here
    // reports a reason, so that the updates above are not kept without their link.
    for (qint32 id : lote.ids)
        if (!InsertarComprobanteAfectado(factura.IdComprobante, 0, id, TImporte(), TImporte(),
                TImporte(), Estados::Facturado)) {
            motivo = QStringLiteral("No se pudo vincular el ") + lote.nombres.value(id)
                + QStringLiteral(" con la factura: no se guardó la factura.");
            return false;
        }
    // Set before the unit commits, so by itself it does not prove that the invoice exists. That is
    // why the test at the top also compares it with IdUltCompGenerado: if invoice 90 was undone,
    // the next attempt must mark the notes again.
    lote.idFactura = factura.IdComprobante;
    return true;
}

// The draft started for the company, with the joined note numbers when given.
void iniciarFactura(TEdicionComprobante &ed, qint32 idEmpresa, const QString &nroRemito)
{
    ed.InicFacturador();
    CargarEmpresaEnCompTMP(ed, idEmpresa);
    InicComprobante(ed);
    // The notes are the invoice's delivery: no delivery note of its own is announced.
    ed.TextoProxRemito.clear();
    emit ed.DatosInicioCambiados();
    if (!nroRemito.isEmpty()) {
        platform::Query &cab = *ed.MyQCompTMP();
        if (!cab.isEditing())
            cab.edit();
        // Only the first 20 characters fit: with numbers of eight digits, that is two whole
        // numbers and the start of a third.
        cab.fieldByName(QStringLiteral("NroRemito")).setAsString(nroRemito.left(20));
        cab.post();
    }
}

// The layout cannot hold the lines: the user is told and the window closes empty.
bool cabenRenglones(TEdicionComprobante &ed, int necesarios, int leidos)
{
    // The limit is compared with the lines to be written, while the message gives the lines read
    // from the notes. For 3 notes with 20 lines under headings, 23 are tested and 20 are shown. It
    // is asked of the draft, so iniciarFactura has to run first.
    const int limite = LimiteRenglones(ed);
    if (necesarios <= limite)
        return true;
    MsjError(QStringLiteral("Los Items(%1) del o los %2/s que intenta Facturar,\r"
                            "supera la cantidad(%3) que puede contener el fomulario de factura.")
                 .arg(leidos)
                 .arg(nombreRemito())
                 .arg(limite));
    emit ed.CierrePedido();
    return false;
}

// Joined in order of id, for example "101;102", for the header's note number.
QString numerosRemitos(const TLoteRemitos &lote)
{
    auto q = consultaIds({ QStringLiteral("SELECT NroComprobante"), QStringLiteral("FROM Facturas"),
                             QStringLiteral("WHERE (Id_Comprobante IN (%1))"),
                             QStringLiteral("ORDER BY Id_Comprobante") },
        lote.ids);
    q->open();
    QStringList numeros;
    for (q->first(); !q->eof(); q->next())
        numeros << q->fieldByName(QStringLiteral("NroComprobante")).asString().trimmed();
    return numeros.join(u';');
}

// A line with no article: IdArticulo keeps its default, and the description is cut to 80
// characters.
TRCompDetalle renglonLibre(
    const QString &descripcion, const TImporte &cantidad, const TImporte &precio)
{
    TRCompDetalle det;
    det.DescripcionArticulo = descripcion.left(80);
    det.Cantidad = cantidad;
    det.Precio = precio;
    return det;
}

void agregarLibre(TEdicionComprobante &ed, const TRCompDetalle &det)
{
    // Cleared so that nothing of the article loaded for an earlier line can reach this one.
    ed.Art = TRArticulo {};
    CargarRenglonDetalle(ed, det);
}

bool llenarPorRemito(TEdicionComprobante &ed, const TLoteRemitos &lote)
{
    auto q = consultaIds(
        { QStringLiteral("SELECT Id_Comprobante, Id_Empresa, NroPtoVta, "
                         "NroComprobante, NetoGravado"),
            QStringLiteral("FROM Facturas"), QStringLiteral("WHERE (Id_Comprobante IN (%1))"),
            QStringLiteral("ORDER BY Id_Comprobante") },
        lote.ids);
    q->open();
    std::vector<std::pair<qint32, TImporte>> remitos;
    for (q->first(); !q->eof(); q->next())
        remitos.emplace_back(
            qint32(EnteroCampo(*q, "Id_Comprobante")), ImporteCampo(*q, "NetoGravado"));
    if (remitos.empty())
        return false;
    iniciarFactura(ed, lote.idEmpresa, {});
    const int n = int(remitos.size());
    if (!cabenRenglones(ed, n, n))
        return false;
    for (const auto &[id, neto] : remitos)
        agregarLibre(ed,
            renglonLibre(
                QStringLiteral("Según ") + GetNombreYNroComprobante(id), TImporte(1), neto));
    return true;
}

// Adds up quantities that share article, price and discount. Article 7 at 50 with 3 units in one
// note and 2 in another gives one line of 5; the same article at 55 stays a line of its own, so no
// price is averaged.
bool llenarAgrupados(TEdicionComprobante &ed, const TLoteRemitos &lote)
{
    const QString numeros = numerosRemitos(lote);
    // Deleted lines were taken out of the note: they are not invoiced.
    auto q = consultaIds(
        { QStringLiteral("SELECT Id_Articulo,"), QStringLiteral("       SUM(Cantidad)AS Cantidad,"),
            QStringLiteral("       Precio,"), QStringLiteral("       Descuento"),
            QStringLiteral("FROM Ventas"),
            QStringLiteral("WHERE (Id_Comprobante IN (%1))AND NOT(IFNULL(Estado, 0) = 22)"),
            QStringLiteral("GROUP BY Id_Articulo, Precio, Descuento"),
            QStringLiteral("ORDER BY Id_Articulo, Precio, Descuento;") },
        lote.ids);
    q->open();
    std::vector<TRCompDetalle> renglones;
    for (q->first(); !q->eof(); q->next()) {
        TRCompDetalle det;
        det.IdArticulo = EnteroCampo(*q, "Id_Articulo");
        det.Cantidad = ImporteCampo(*q, "Cantidad");
        det.Precio = ImporteCampo(*q, "Precio");
        det.Descuento = ImporteCampo(*q, "Descuento");
        renglones.push_back(det);
    }
    iniciarFactura(ed, lote.idEmpresa, numeros);
    const int n = int(renglones.size());
    if (!cabenRenglones(ed, n, n))
        return false;
    // Groups with article 0 add no line; llenarPorRenglon treats such rows the same way.
    for (const TRCompDetalle &det : renglones)
        if (det.IdArticulo != 0)
            CargarRenglonDetalle(ed, det);
    return true;
}

// The delivery place is added only when the note has one, it can be loaded and its code is not
// blank. The code is cut to 10 characters because renglonLibre cuts the whole heading at 80.
QString encabezadoRemito(qint32 id)
{
    QString texto = QStringLiteral("*** Según ") + nombreRemito() + QStringLiteral(": ")
        + GetNroLegalComprobante(id);
    TRLugarEntrega lugar;
    const qint32 idLugar = GetIdLugarEntregaComprobante(id);
    if (idLugar != 0 && CargarLugarEntrega(idLugar, lugar) && !lugar.Codigo.trimmed().isEmpty())
        texto += QStringLiteral(" - Sucursal : ") + lugar.Codigo.trimmed().left(10);
    return texto + QStringLiteral(" ***");
}

// Keeps the notes apart: a heading for each, then its lines, each tied to the companion line it
// came from.
bool llenarPorRenglon(TEdicionComprobante &ed, const TLoteRemitos &lote)
{
    const QString numeros = numerosRemitos(lote);
    // Two notes of one number (other points of sale) must not interleave: the id breaks the tie.
    auto q = consultaIds(
        { QStringLiteral("SELECT Id_Venta,"), QStringLiteral("       Id_Comprobante,"),
            QStringLiteral("       Id_Articulo,"), QStringLiteral("       Cantidad,"),
            QStringLiteral("       Precio,"), QStringLiteral("       Descuento"),
            QStringLiteral("FROM Ventas"),
            QStringLiteral("WHERE (Id_Comprobante IN (%1))AND NOT(IFNULL(Estado, 0) = 22)"),
            QStringLiteral("ORDER BY NroComprobante, Id_Comprobante, NroDeRenglon;") },
        lote.ids);
    q->open();
    struct TFila
    {
        qint64 idVenta;
        qint32 idComprobante;
        TRCompDetalle det;
    };
    std::vector<TFila> filas;
    for (q->first(); !q->eof(); q->next()) {
        TFila f { EnteroCampo(*q, "Id_Venta"), qint32(EnteroCampo(*q, "Id_Comprobante")), {} };
        f.det.IdArticulo = EnteroCampo(*q, "Id_Articulo");
        f.det.Cantidad = ImporteCampo(*q, "Cantidad");
        f.det.Precio = ImporteCampo(*q, "Precio");
        f.det.Descuento = ImporteCampo(*q, "Descuento");
        filas.push_back(f);
    }
    iniciarFactura(ed, lote.idEmpresa, numeros);
    const int n = int(filas.size());
    // Counts a heading for each chosen note, even one that turns out to have no lines, so the
    // estimate is never too low.
    if (!cabenRenglones(ed, int(lote.ids.size()) + n, n))
        return false;
    // Ids are positive, so 0 differs from the first row's note and the first heading is written.
    // After that a heading appears when the note changes, which relies on the query keeping each
    // note's rows together.
    qint32 anterior = 0;
    for (const TFila &f : filas) {
        if (f.idComprobante != anterior) {
            agregarLibre(
                ed, renglonLibre(encabezadoRemito(f.idComprobante), TImporte(), TImporte()));
            anterior = f.idComprobante;
        }
        if (f.det.IdArticulo == 0)
            continue;
        CargarRenglonDetalle(ed, f.det);
        // Relies on the detail query standing on the line that CargarRenglonDetalle has just
        // added. The link can be kept in this variant because one invoice line comes from one note
        // line; a grouped line may come from several.
        platform::Query &d = *ed.MyQCompDetTMP();
        d.edit();
        d.fieldByName(QStringLiteral("Id_CompDetalleCalcOri"))
            .setAsInteger(GetIdCompDetalleCalc(f.idVenta));
        d.post();
    }
    return true;
}

// Starts the invoice and fills it; false when the window closed without lines.
bool prepararFactura(TEdicionComprobante &ed, TFacturacionRemitos variante, TLoteRemitos &lote)
{
    // The batch has to know its edit before the invoice can be stored, since marcarFacturados
    // looks there for the last voucher stored. IdUltCompGenerado starts at 0 so that an earlier
    // voucher is not taken for this invoice.
    lote.edicion = &ed;
    ed.EsFacturacionAgrupadaDeRemitos = true;
    ed.EsExpress = true;
    ed.IdUltCompGenerado = 0;
    bool lleno = false;
    switch (variante) {
    case TFacturacionRemitos::PorRemito:
        lleno = llenarPorRemito(ed, lote);
        break;
    case TFacturacionRemitos::Agrupados:
        lleno = llenarAgrupados(ed, lote);
        break;
    case TFacturacionRemitos::PorRenglon:
        lleno = llenarPorRenglon(ed, lote);
        break;
    }
    if (!lleno)
        return false;
    // Recalculated once, after the last line is in, and not per line. The signals come after the
    // totals so that the screen shows finished figures.
    RecalcularItems(ed, false);
    CalcularTotalesComprobante(ed);
    // The totals shown and "Terminar [F9]" enabled for the lines just written.
    emit ed.TotalesCambiados();
    emit ed.RenglonesCambiados();
    return true;
}

// Cancelling the first dialog ends the command. Cancelling the second, leaving the selection blank
// or having the batch refused goes back to the first dialog. The loop also ends once
// FacturarLoteRemitos returns true.
void facturar(TFacturacionRemitos variante, qint32 &idComp)
{
    idComp = 0;
    if (FacturadorYaAbierto())
        return;
    const QString n = nombreRemito();
    const QString titulo = variante == TFacturacionRemitos::PorRemito
        ? QStringLiteral("Seleccione los ") + n + QStringLiteral(" a Facturar")
        : QStringLiteral("Seleccione los ") + n + QStringLiteral("s a Facturar");
    const QString debeSeleccionar
        = QStringLiteral("Debe seleccionar un lote de ") + n + QStringLiteral("s");
    for (;;) {
        QString ids;
        if (DialogosTerminacion().SeleccionarComprobanteFacturador(
                QStringLiteral("Seleccione un Lote de ") + n + QStringLiteral("s"), false,
                TiposRemitos, SetOfEstadoComprobante { Estados::NoFacturado }, ids)
            != QMessageBox::Ok)
            return;
        if (ids.trimmed().isEmpty()) {
            MsjInformacion(debeSeleccionar);
            continue;
        }
        if (DialogosTerminacion().SeleccionarComprobantesDeLista(titulo, ids) != QMessageBox::Ok)
            continue;
        if (ids.trimmed().isEmpty()) {
            MsjInformacion(debeSeleccionar);
            continue;
        }
        if (FacturarLoteRemitos(variante, ids, idComp))
            return;
    }
}

} // namespace

// An empty result means the text is not usable. "12, 15,12" gives 12 and 15, keeping the first
// appearance of each, and "12,,15" gives the same because empty parts are skipped. One bad part
// refuses the whole list, so a batch is never invoiced in part: "12,0", "12 15" and a number too
// large for 32 bits all give an empty list.
QList<qint32> ParsearIdsComprobantes(const QString &ids)
{
    static const QRegularExpression soloDigitos(QStringLiteral("^[0-9,\\s]*$"));
    if (!soloDigitos.match(ids).hasMatch())
        return {};
    QList<qint32> r;
    QSet<qint32> vistos;
    for (const QString &parte : ids.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 id = parte.trimmed().toInt(&ok);
        if (!ok || id <= 0)
            return {};
        if (!vistos.contains(id)) {
            vistos.insert(id);
            r << id;
        }
    }
    return r;
}

// Returns 0 for id 0 and for a line that has no companion row, so callers can store the result
// without a further test.
qint64 GetIdCompDetalleCalc(qint64 idCompDetalle)
{
    if (idCompDetalle == 0)
        return 0;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_CompDetalleCalc"), QStringLiteral("FROM CompDetallesCalc"),
            QStringLiteral("WHERE (Id_CompDetalle = :id)") },
        QStringLiteral("id"), idCompDetalle);
    return q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("Id_CompDetalleCalc")).asInteger();
}

// The hook and the filling step hold references to the local batch, so AbrirFacturadorPreparado
// must not return while the screen can still use them. True means that the batch was accepted and
// the screen was called, not that an invoice was stored.
bool FacturarLoteRemitos(TFacturacionRemitos variante, const QString &ids, qint32 &idComp)
{
    idComp = 0;
    if (FacturadorYaAbierto())
        return false;
    TLoteRemitos lote;
    if (!verificarLote(ids, lote))
        return false;
    // Only this screen's invoice takes the notes in, and only while it is open.
    platform::ScopedHook<bool(const TRComprobante &, QString &)> marca(
        ServiciosGrabacionFacturador().MarcarRemitosFacturados,
        [&lote](const TRComprobante &factura, QString &motivo) {
            return marcarFacturados(lote, factura, motivo);
        });
    AbrirFacturadorPreparado(
        TFacturador::TFFactArticulos,
        [&](TEdicionComprobante &ed) { return prepararFactura(ed, variante, lote); }, idComp);
    return true;
}

void FacturarRemitos(qint32 &idComp)
{
    facturar(TFacturacionRemitos::PorRemito, idComp);
}

void FacturarRemitosAgrupados(qint32 &idComp)
{
    facturar(TFacturacionRemitos::Agrupados, idComp);
}

void FacturarRemitosAgrupadosPorRenglon(qint32 &idComp)
{
    facturar(TFacturacionRemitos::PorRenglon, idComp);
}

// The commands have no use for the id of the resulting invoice, so it goes into a local variable
// that is dropped.
void RegistrarComandosFacturacionRemitos()
{
    FijarComandoMenu(QStringLiteral("ActFactFacturacionRemitos"), [] {
        qint32 id = 0;
        FacturarRemitos(id);
    });
    // A firm's switch of the ini keeps every line of every note under its heading.
    FijarComandoMenu(QStringLiteral("ActFactAgrupadaRemitos"), [] {
        qint32 id = 0;
        // The switch is asked for each time the command runs, not when it is registered. With no
        // ini section the lines are grouped by article.
        if (!IniSeccion.isEmpty() && LeerIniFlag(IniSeccion, QStringLiteral("EsOstrevi")))
            FacturarRemitosAgrupadosPorRenglon(id);
        else
            FacturarRemitosAgrupados(id);
    });
}
