#include "invoicing/grabacionfacturador.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/complementoscomprobante.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/depuracionrenglones.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/registrocomprobantetmp.h"
#include "invoicing/stockfacturador.h"
#include "invoicing/stockgrabacion.h"
#include "invoicing/tablascalc.h"
#include "platform/db/connection.h"
#include "platform/db/connectionlost.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <exception>
#include <optional>
#include <span>

namespace {

constexpr quint8 kEstadoAnulado = 3;

// Holds the draft's header row until the unit ends: the purge of another workstation (and the
// heartbeat) wait for the save instead of taking the draft from under it. False when it is gone.
bool retenerBorrador(qint64 idCompTmp)
{
    platform::Query q(DtMod->MyConnection);
    q.setSql({ QStringLiteral("SELECT Id_TmpComp FROM TMP_Comprobante"),
        QStringLiteral("WHERE (Id_TmpComp = :id) FOR UPDATE") });
    q.paramByName(QStringLiteral("id")).setAsInteger(idCompTmp);
    q.open();
    return !q.isEmpty();
}

// Whether the draft is there, and the voucher it already became (not deleted; 0 when none).
// revision: the same read also asks what the tidying of the edit's lines looks for.
bool borradorYSuComprobante(qint64 idCompTmp, qint32 &idComprobante,
    TEdicionComprobante *edicion = nullptr, std::optional<TRevisionDepuracion> *revision = nullptr)
{
    const bool lotes = edicion && LotesSeVerifican(*edicion);
    const QString columnas = edicion ? ColumnasRevisionDepuracion(*edicion, lotes) : QString();
    platform::Query q(DtMod->MyConnection);
    q.setSql({ QStringLiteral("SELECT F.Id_Comprobante") + columnas,
        QStringLiteral("FROM TMP_Comprobante T"),
        QStringLiteral(
            "  LEFT JOIN Facturas F ON (F.Id_Comprobante = T.Id_CompGuardado)AND(F.Estado <> 22)"),
        QStringLiteral("WHERE (T.Id_TmpComp = :id)") });
    q.paramByName(QStringLiteral("id")).setAsInteger(idCompTmp);
    if (!columnas.isEmpty())
        q.paramByName(QStringLiteral("tmp")).setAsInteger(idCompTmp);
    q.open();
    idComprobante = q.isEmpty() ? 0 : qint32(q.field(0).asInteger());
    if (revision && !columnas.isEmpty() && !q.isEmpty())
        revision->emplace(TRevisionDepuracion { lotes,
            q.fieldByName(QStringLiteral("RenglonesSinArticulo")).asBoolean(),
            lotes && q.fieldByName(QStringLiteral("RenglonesSinLote")).asBoolean() });
    return !q.isEmpty();
}

// After the connection was lost in the middle of the save (perhaps only the reply to the
// statement that commits): connects again and asks the draft. The stored voucher's id, 0 when
// nothing was stored, -1 when the server cannot be reached to know.
qint32 resultadoIncierto(qint64 idCompTmp)
{
    platform::Connection *c = DtMod->MyConnection;
    c->close();
    if (!c->open())
        return -1;
    try {
        qint32 guardado = 0;
        borradorYSuComprobante(idCompTmp, guardado);
        return guardado;
    } catch (const platform::DatabaseError &) {
        return -1;
    }
}

// A voucher whose fiscal print failed is stored annulled: its own rows carry state 3 and it moves
// no stock, lots, vehicles, base quantities or cheques.
bool anularRegistros(qint32 id)
{
    return SetEstadoRenglonesComprobante(id, false, kEstadoAnulado)
        && AnularTasasIVAComprobante(id, false, kEstadoAnulado)
        && AnularOtrosTributosComprobante(id, false, kEstadoAnulado);
}

// The draft's live queries show the server again (a step undone may have posted through them).
void releerBorrador(TEdicionComprobante &frm)
{
    for (platform::Query *q : { frm.MyQCompTMP(), frm.MyQCompDetTMP() }) {
        if (!q || !q->isActive())
            continue;
        try {
            if (q->isEditing())
                q->cancel();
            q->refresh();
        } catch (const platform::DatabaseError &) {
            // The next step that reads the draft reports the connection itself.
        }
    }
}

QString textoBorrador(TEdicionComprobante &frm, const char *campo)
{
    return frm.MyQCompTMP()->fieldByName(QString::fromLatin1(campo)).asString();
}

// A step after the commit that fails leaves the voucher stored: the user is told, the rest goes on.
template <typename Paso>
void despuesDeGuardar(const TRComprobante &comp, const char *paso, Paso &&hacer)
{
    try {
        hacer();
    } catch (const platform::DatabaseError &e) {
        // Told from the record alone: the connection may be what failed.
        MsjError(QStringLiteral("El comprobante %1 (ID %2) quedó guardado, pero falló %3: %4")
                     .arg(FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante))
                     .arg(comp.IdComprobante)
                     .arg(QString::fromUtf8(paso), e.message()));
    }
}

// The numerator's next number follows the agency's: one past the number it gave, never back
// (two workstations authorising at once finish in either order).
void avanzarNumeradorFE(const TRComprobante &comp)
{
    bool ok = false;
    const qint64 nro = comp.NroComprobante.trimmed().toLongLong(&ok);
    if (!ok || nro <= 0)
        return;
    auto q = ConsultaDtMod(
        { QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = :proximo"),
            QStringLiteral(
                "WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo)AND(ProximoNro < :proximo);") });
    q->paramByName(QStringLiteral("proximo")).setAsInteger(nro + 1);
    q->paramByName(QStringLiteral("ptovta")).setAsInteger(comp.IdPtoVta);
    q->paramByName(QStringLiteral("tipo")).setAsInteger(comp.TipoComprobante);
    q->execSql();
}

bool opcionSucursal(const char *campo)
{
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return false;
    platform::Field *f = DtMod->MyTSucursales->findField(QString::fromLatin1(campo));
    return f && !f->isNull() && f->asBoolean();
}

// Everything after the commit; the voucher is stored whatever happens here. trasAsiento: what
// the journal entry booked in the unit left to tell or show.
void pasosPosteriores(
    TEdicionComprobante &frm, TRComprobante &comp, const TTrasConfirmar &trasAsiento)
{
    const bool electronico = frm.EsWS || frm.ESWSFex;
    bool autorizado = false;
    if (frm.EsFiscal) {
        despuesDeGuardar(comp, "el cobro",
            [&] { ServiciosGrabacionFacturador().ProcesarCobroComprobante(frm, comp); });
    } else {
        if (frm.MuestraDlgs && electronico
            && MsjConfirmacion(QStringLiteral("Autorizar comprobante electrónico?."))) {
            despuesDeGuardar(comp, "la autorización", [&] {
                if (ServiciosGrabacionFacturador().AutorizarComprobanteFE(comp.IdComprobante)) {
                    autorizado = true;
                    // The agency gave the voucher its number.
                    if (CargarComprobante(comp.IdComprobante, comp)) {
                        comp.EsFE = true;
                        avanzarNumeradorFE(comp);
                        ActualizarNumeroTmp(frm, comp);
                    }
                } else {
                    frm.CanceloAutorizFE = true;
                }
            });
        }
        if (frm.MuestraDlgs && electronico && !autorizado)
            MsjInformacion(QStringLiteral("El comprobante %1 queda pendiente de autorización de "
                                          "AFIP: se imprime como no autorizado. Autorícelo desde "
                                          "\"Comprobantes Electrónicos\".")
                               .arg(GetNombreComprobante(comp.TipoComprobante)));
        despuesDeGuardar(comp, "el cobro",
            [&] { ServiciosGrabacionFacturador().ProcesarCobroComprobante(frm, comp); });
        if (AccionHabilitada(frm.ActUsaExpedicion))
            despuesDeGuardar(comp, "el registro en expedición",
                [&] { ServiciosGrabacionFacturador().InsertarComprobanteExpedicion(comp); });
        if (frm.MuestraDlgs && frm.TipoFacturador != TFacturador::TFNPedidoArticulosExpress
            && TiposImprimibles.contiene(comp.TipoComprobante)) {
            emit frm.PausaDeVentana(true);
            despuesDeGuardar(comp, "la impresión", [&] {
                ServiciosGrabacionFacturador().ImprimirComprobanteFacturador(
                    comp, electronico, frm.EsConcepto);
            });
            emit frm.PausaDeVentana(false);
            frm.CMail = comp;
            frm.ActMailEnviarComprobantes->trigger();
        }
    }
    if (opcionSucursal("ImprimeInformeImpagosDespuesDeFacturar")
        && TiposVentas.contiene(comp.TipoComprobante))
        despuesDeGuardar(comp, "el informe de impagos", [&] {
            ServiciosGrabacionFacturador().ImprimirImpagosDeEmpresa(comp.IdEmpresa, TiposVentas);
        });
    if (trasAsiento)
        despuesDeGuardar(comp, "el asiento contable", trasAsiento);
}

void mensajeFinal(TEdicionComprobante &frm, const TRComprobante &comp)
{
    if (frm.EsCompra && LeerIniFlag(IniSeccion, QStringLiteral("MuestraIdCompEnCompras")))
        MsjInformacion(QStringLiteral("Se ha guardado el comprobante ")
            + GetNombreYNroComprobante(comp.IdComprobante) + QStringLiteral(" con ID : ")
            + QString::number(comp.IdComprobante));
    // An order stored without dialogs (one of a batch) is reported by whoever made the batch.
    else if (frm.TipoFacturador == TFacturador::TFNPedidoArticulosExpress && frm.MuestraDlgs)
        MsjInformacion(
            QStringLiteral("Se ha realizado el ") + GetNombreYNroComprobante(comp.IdComprobante));
}

// Why the unit was undone, told once it is.
struct TFallaUnidad
{
    bool borradorPerdido = false;
    bool renglonesRechazados = false;
    bool entregadosRechazados = false;
    bool cobroRechazado = false;
    QString remitosRechazados; // why a delivery note could not be invoiced
};

// numeroEnBorrador: the unit also wrote the number into the draft. asentar: the voucher's journal
// entry joins the unit, after its number; trasAsiento: what the entry left for after the commit.
bool guardarEnUnidad(TEdicionComprobante &frm, TRComprobante &comp, bool anulado, bool asentar,
    TFallaUnidad &falla, bool &numeroEnBorrador, TTrasConfirmar &trasAsiento)
{
    const qint64 idCompTmp = frm.IdCompTmp();
    // The movements come from the draft as it stands; the save records them with its number.
    const QList<TMovimientoStock> stock
        = anulado ? QList<TMovimientoStock>() : MovimientosStockComprobante(frm, comp);
    // Built before the unit: the draft's read joins tables under names a save under table locks
    // cannot hold at once with the stock's.
    const QVector<TRCompDetalle> lineas = ArmarRenglonesDesdeTmp(frm, comp);
    // The articles a sale dates and the draft's number go with the number, in the save's final
    // call.
    TCierreGrabacion cierre;
    // The point of sale's series, read with the draft.
    if (const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(idCompTmp);
        leida && leida->fieldByName(QStringLiteral("Id_PtoVta")).asInteger() == comp.IdPtoVta)
        cierre.mismoNroFactNDebNCre
            = leida->fieldByName(QStringLiteral("MismoNroFactNDebNCreLeido")).asBoolean();
    if (!anulado) {
        cierre.fechaArticulos = FechasArticulosVenta(frm, comp);
        cierre.idBorrador = idCompTmp;
    }
    // The entry reads the rows the unit wrote and names the voucher by its number.
    trasAsiento = {};
    if (asentar && !anulado)
        cierre.trasNumero = [&](const TRComprobante &c) {
            trasAsiento = ServiciosGrabacionFacturador().GenerarAsientoComprobante(c);
            return true;
        };
    const auto hijos = [&](const TRComprobante &c) {
        falla = {};
        // A voucher stored annulled leaves the draft unmarked, only held; any other marks it
        // with the lines' ids below.
        if (anulado && !retenerBorrador(idCompTmp)) {
            falla.borradorPerdido = true;
            return false;
        }
        QVector<TRCompDetalle> renglones = lineas;
        for (TRCompDetalle &r : renglones) {
            r.IdComprobante = c.IdComprobante;
            r.NroComprobante = c.NroComprobante;
        }
        // The lines go with the next statement (the mark, which reads their ids back).
        if (!InsertarRenglonesComprobanteNuevoConLaSiguiente(
                std::span<TRCompDetalle>(renglones.data(), size_t(renglones.size())))) {
            falla.renglonesRechazados = true;
            return false;
        }
        // The draft records, in the save's own transaction, the voucher it became: whatever
        // the client heard of the commit, the draft tells whether the voucher was stored. Its
        // row stays held until the unit ends (the purge of another workstation and the heartbeat
        // wait for the save instead of taking the draft from under it). Marked, it goes with the
        // companion tables copied from it, in their round trip.
        if (anulado) {
            if (!EscribirIdsRenglonesTmp(frm, c, false)) {
                falla.borradorPerdido = true;
                return false;
            }
            GrabarTasasIVAComprobante(frm, c);
            GrabarOtrosTributosComprobante(frm, c);
            GrabarTablasCalc(c, idCompTmp);
        } else {
            GrabarOtrosTributosComprobante(frm, c);
            std::optional<detail::TEscrituraBorrador> marca
                = EscrituraIdsRenglonesTmp(frm, c, true);
            if (!marca) {
                GrabarTasasIVAComprobante(frm, c);
                GrabarTablasCalc(c, idCompTmp);
            } else {
                // The mark first: the rows it changes tell whether the draft is there.
                if (auto tasas = EscrituraTasasIVAComprobante(frm, c))
                    marca = detail::UnirEscrituras(std::move(*marca), std::move(*tasas));
                if (!GrabarTablasCalcTras(c, idCompTmp, *marca)) {
                    falla.borradorPerdido = true;
                    return false;
                }
            }
        }
        if (!anulado) {
            ActualizarArticulosYLotes(frm, c, false);
            GrabarVehiculosComprobante(frm, c);
            if (!ServiciosGrabacionFacturador().ActualizarEntregadosComprobanteBase(frm, c)) {
                falla.entregadosRechazados = true;
                return false;
            }
            if (!ServiciosGrabacionFacturador().MarcarRemitosFacturados(
                    c, falla.remitosRechazados)) {
                if (falla.remitosRechazados.isEmpty())
                    falla.remitosRechazados = QStringLiteral("No se pudieron marcar los remitos "
                                                             "como facturados: no se guardó nada.");
                return false;
            }
            GrabarChequesRechazados(frm, c);
        }
        // The printed document's record is settled with the voucher, in the same unit.
        if (frm.EsFiscal && !anulado && !ServiciosGrabacionFacturador().MarcarFiscalGuardado(c))
            return false;
        GrabarImagenComprobante(frm, c.IdComprobante);
        if (!frm.EfectivoRecibido.EsCero())
            SetEfectivoRecibido(c.IdComprobante, frm.EfectivoRecibido);
        // The current-account movement (or the cash rows of a cash sale) with the voucher, so
        // that neither is ever stored without the other.
        if (!anulado && !ServiciosGrabacionFacturador().AsentarCobroComprobante(frm, c)) {
            falla.cobroRechazado = true;
            return false;
        }
        if (frm.PasoEnUnidad && !frm.PasoEnUnidad(c))
            return false;
        return !anulado || anularRegistros(c.IdComprobante);
    };
    const QString tablas = frm.TablasPasoEnUnidad.isEmpty()
        ? TablasGrabacionFacturador()
        : TablasGrabacionFacturador() + QStringLiteral(", ") + frm.TablasPasoEnUnidad;
    const bool guardado = InsertarComprobanteNumerado(comp, hijos, tablas, stock, &cierre);
    numeroEnBorrador = cierre.borradorNumerado;
    return guardado;
}

} // namespace

bool RetenerBorradorFacturador(qint64 idCompTmp)
{
    return retenerBorrador(idCompTmp);
}

void ReleerBorradorFacturador(TEdicionComprobante &frm)
{
    releerBorrador(frm);
}

const QString &TablasGrabacionFacturador()
{
    static const QString tablas = UnirListasBloqueo({
        QStringLiteral("Ventas WRITE, ComprobantesTasasIVA WRITE, "
                       "ComprobantesFacturasOtrosTributos WRITE, Stock WRITE, StockInx WRITE, "
                       "StockInx AS S WRITE, Articulos WRITE, Articulos AS A WRITE, "
                       "ComprobantesIMG WRITE"),
        // The draft: held, and the stored line ids written back.
        QStringLiteral("TMP_Comprobante WRITE, TMP_ComprobanteDetalle WRITE, "
                       "TMP_CompDetalleLotes WRITE, TMP_CompDetalleLotesSeries WRITE, "
                       "TMP_CompDetalleVehiculos WRITE, TMP_CompOtrosTributos WRITE, "
                       "TMP_CompExpImp WRITE"),
        TablasBloqueoTablasCalc(),
        TablasGrabacionStock(),
        // The cheque store marks a rejected cheque and its current-account movements; the note
        // links each cheque by a payment-detail row.
        QStringLiteral("Cheques WRITE, CCEmpre WRITE, ComprobantesFormaPagoDetalle WRITE"),
        // The voucher's current-account movement and the cash rows of a cash sale or of a sale
        // on account (whose text names the voucher's type).
        QStringLiteral(
            "Caja WRITE, CajaDet WRITE, TiposComprobantes READ, TiposComprobantes AS T READ"),
        // A voucher made from base vouchers records that it applies to each.
        QStringLiteral("ComprobantesAfectadosSaldos WRITE"),
        // The record of the printed fiscal document becomes stored.
        QStringLiteral("ComprobantesFiscalesPendientes WRITE"),
        // The voucher's journal entry: the settings row, the entry, its lines and link, and what
        // the builders read under their own names and those of the look-up functions.
        QStringLiteral("ContabDatos WRITE, ContabAsientos WRITE, ContabAsientosDetalle WRITE, "
                       "ContabRAsientosComprobantes WRITE, ContabDatos AS CD READ, "
                       "ContabImputacion AS I READ, Ventas AS CV READ, "
                       "ComprobantesTasasIva AS CI READ, "
                       "ComprobantesFacturasOtrosTributos AS CT READ, Facturas AS CF READ, "
                       "ComprobantesAfectadosSaldos AS CS READ"),
    });
    return tablas;
}

QString UnirListasBloqueo(const QStringList &listas)
{
    // A table (under one name) may appear once: WRITE wins over READ.
    QStringList orden;
    QHash<QString, bool> escritura;
    for (const QString &lista : listas)
        for (const QString &parte : lista.split(u',', Qt::SkipEmptyParts)) {
            QStringList palabras = parte.simplified().split(u' ');
            if (palabras.size() < 2)
                continue;
            const bool escribe
                = palabras.takeLast().compare(QLatin1String("WRITE"), Qt::CaseInsensitive) == 0;
            const QString tabla = palabras.join(u' ');
            const QString clave = tabla.toLower();
            if (!escritura.contains(clave)) {
                orden << tabla;
                escritura.insert(clave, escribe);
            } else if (escribe) {
                escritura[clave] = true;
            }
        }
    QStringList r;
    for (const QString &tabla : orden)
        r << tabla
                + (escritura.value(tabla.toLower()) ? QStringLiteral(" WRITE")
                                                    : QStringLiteral(" READ"));
    return r.join(QStringLiteral(", "));
}

bool GrabableDesdeMemoria(const TEdicionComprobante &ed)
{
    const TComprobanteTmp *borrador = ed.Borrador();
    if (!borrador || !borrador->Diferido() || !ed.SinVentana || ed.EsEdit || !ed.EsConcepto
        || ed.EsCompra || ed.EsMovIntStk || ed.EsFiscal || ed.EsWS || ed.ESWSFex
        || ed.ProcesandoComprobanteBase || ed.EsFacturacionAgrupadaDeRemitos
        || ed.TipoFacturador == TFacturador::TFNDebChequesRech || !ed.EfectivoRecibido.EsCero())
        return false;
    // The prompts, the delivered quantities of a base and the payment flow read the draft.
    const TServiciosGrabacionFacturador &g = ServiciosGrabacionFacturador();
    if (g.ConfirmarDatosComprobante.isProvided() || g.ProcesarCobroComprobante.isProvided()
        || g.ActualizarEntregadosComprobanteBase.isProvided())
        return false;
    // Lots and series are checked and copied by the ids of the written lines.
    for (const platform::Query *q :
        { borrador->MyQCompDetLotesTMP, borrador->MyQCompDetLotesSeriesTMP })
        if (q->isActive() && !q->isEmpty())
            return false;
    const platform::Query &d = *borrador->MyQCompDetTMP;
    const platform::Field *lotes = d.findField(QStringLiteral("UsaLotesSeries"));
    for (int fila = 0; lotes && fila < d.recordCount(); ++fila)
        if (d.valueAt(fila, lotes->index()).toBool())
            return false;
    return true;
}

bool GrabarComprobanteFacturador(TEdicionComprobante &frm)
{
    if (!DtModComprobantesListo())
        return false;
    // A draft edited in memory that this save cannot store from there is written first.
    if (frm.Borrador() && frm.Borrador()->Diferido() && !GrabableDesdeMemoria(frm)) {
        frm.DiferirBorrador = false;
        frm.Borrador()->DiferirEscrituras(false);
    }

    // A draft becomes one voucher only: pressed again after its voucher was stored (a reply of
    // the server lost on the way), the save tells which one and stores nothing. The same read
    // tells whether the draft is there.
    qint32 previo = 0;
    bool hayBorrador = false;
    std::optional<TRevisionDepuracion> revision;
    try {
        // A draft just written from memory was there then, and is new: no voucher came of it;
        // so is one still in memory.
        hayBorrador = frm.Borrador()
            && (frm.Borrador()->Diferido() || frm.Borrador()->TomarPresenciaEscrita()
                || borradorYSuComprobante(frm.IdCompTmp(), previo, &frm, &revision));
    } catch (const platform::DatabaseError &) {
        // The check below meets the same connection and tells it.
    }
    if (!hayBorrador && !frm.VerificarComprobanteTmp())
        return false;
    if (previo != 0) {
        MsjInformacion(QStringLiteral("Este comprobante ya se guardó como %1 (ID %2): no se guarda "
                                      "otra vez.")
                           .arg(GetNombreYNroComprobante(previo))
                           .arg(previo));
        frm.IdUltCompGenerado = previo;
        return true;
    }

    TRComprobante comp;
    bool fiscalFallo = false;
    bool impresoFiscal = false;
    bool recuperado = false;
    bool numeroEnBorrador = false;
    TTrasConfirmar trasAsiento;
    // The draft is read once for the whole save (a fiscal print reads it its own way first).
    std::optional<detail::TLecturaUnicaBorrador> lecturaUnica;
    if (!frm.EsFiscal)
        lecturaUnica.emplace();
    try {
        // The lines without a lot come with the tidying's read.
        std::optional<QList<TRenglonSinLote>> sinLote;
        DepurarRenglonesTmp(frm, sinLote, revision);
        if (!VerificarVehiculosAsignados(frm)
            || !(sinLote ? VerificarLotesAsignados(frm, *sinLote) : VerificarLotesAsignados(frm))
            || !ServiciosGrabacionFacturador().ConfirmarDatosComprobante(frm))
            return false;
        // A fiscal print reads the lines before they take their deposits.
        if (frm.EsFiscal)
            AsignarAfectaStockTmp(frm);
        else
            AsignarAfectaStockYDepositosTmp(frm);

        // The fiscal print is device I/O: before the unit, never inside it.
        if (frm.EsFiscal) {
            const qint32 idPtoVta
                = qint32(frm.MyQCompTMP()->fieldByName(QStringLiteral("Id_PtoVta")).asInteger());
            if (!ServiciosGrabacionFacturador().InicializarImpFiscal(idPtoVta))
                return false;
            fiscalFallo = !ServiciosGrabacionFacturador().ImprimirComprobanteFiscal(frm);
            impresoFiscal = !fiscalFallo;
            frm.MyQCompTMP()->refresh(); // the print wrote the printer's number
            lecturaUnica.emplace();
            if (!fiscalFallo)
                MsjInformacion(QStringLiteral("Se generado el comprobante ")
                    + GetNombreComprobante(
                        int(frm.MyQCompTMP()->fieldByName(QStringLiteral("Tipo")).asInteger()))
                    + QStringLiteral(" - ") + textoBorrador(frm, "Numero"));
        }

        if (!ArmarComprobanteDesdeTmp(frm, comp))
            return false;
        if (frm.EsFiscal)
            comp.NroComprobante = textoBorrador(frm, "Numero").left(20);
        if (fiscalFallo)
            comp.Estado = kEstadoAnulado;
        if (frm.EsFiscal)
            AsignarDepositosTmp(frm);
        // Built out of the unit: it reads what the unit may not reach.
        if (!fiscalFallo)
            ServiciosGrabacionFacturador().PrepararCobroComprobante(frm, comp);

        // Automatic entries, as the save read the books' use with the draft.
        const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(frm.IdCompTmp());
        const bool usaContabilidad = leida
            ? leida->fieldByName(QStringLiteral("UsaContabilidadLeida")).asBoolean()
            : UsaContabilidad();
        const bool asentar = !fiscalFallo && usaContabilidad
            && ServiciosGrabacionFacturador().GeneraAsientosAuto();
        TFallaUnidad falla;
        if (!guardarEnUnidad(
                frm, comp, fiscalFallo, asentar, falla, numeroEnBorrador, trasAsiento)) {
            releerBorrador(frm);
            if (falla.borradorPerdido)
                MsjError(MensajeComprobanteTmpPerdido());
            else if (falla.entregadosRechazados)
                MsjError(QStringLiteral("No se pudieron actualizar las cantidades entregadas del "
                                        "comprobante de origen: no se guardó nada."));
            else if (!falla.remitosRechazados.isEmpty())
                MsjError(falla.remitosRechazados);
            else if (falla.cobroRechazado)
                MsjError(QStringLiteral("No se pudo registrar el movimiento de cuenta corriente o "
                                        "de caja del comprobante: no se guardó nada."));
            return false;
        }
    } catch (const platform::DatabaseError &e) {
        // A lost connection leaves the outcome unknown: the commit may have gone through with
        // only its reply lost. The draft knows.
        const qint32 guardado = platform::isConnectionLost(e.nativeCode()) && !fiscalFallo
            ? resultadoIncierto(frm.IdCompTmp())
            : 0;
        if (guardado > 0 && CargarComprobante(guardado, comp)) {
            recuperado = true;
        } else {
            releerBorrador(frm);
            if (guardado < 0) {
                MsjError(
                    QStringLiteral("Se perdió la conexión con el servidor mientras se guardaba "
                                   "el comprobante y no se pudo volver a conectar: no se sabe "
                                   "si quedó guardado. Vuelva a conectarse y presione Terminar "
                                   "[F9]: si ya se guardó, se lo indicará sin guardarlo otra "
                                   "vez.\n")
                    + e.message());
                return false;
            }
            // The unit of work is undone by now: nothing stored, no number taken.
            MsjError(
                (impresoFiscal ? QStringLiteral("El comprobante se imprimió en la impresora "
                                                "fiscal pero no se pudo grabar: ")
                               : QStringLiteral("No se pudo grabar el comprobante, no se guardó "
                                                "nada: "))
                + e.message());
            return false;
        }
    }
    if (recuperado) {
        lecturaUnica.reset();
        releerBorrador(frm);
        detail::CompletarAltaComprobanteRecuperado(comp);
        MsjInformacion(QStringLiteral("Se perdió la conexión con el servidor al confirmar el "
                                      "comprobante, pero quedó guardado como %1 (ID %2).")
                           .arg(GetNombreYNroComprobante(comp.IdComprobante))
                           .arg(comp.IdComprobante));
    }

    // Stored and committed: from here on nothing is undone, and no lock is held.
    frm.IdUltCompGenerado = comp.IdComprobante;
    if (frm.EsFiscal)
        ServiciosGrabacionFacturador().ComprobanteFiscalGuardado();
    if (fiscalFallo) {
        MsjError(QStringLiteral("No se pudo imprimir el comprobante fiscal: se guardó anulado "
                                "como ")
            + GetNombreYNroComprobante(comp.IdComprobante)
            + QStringLiteral(". Intente nuevamente."));
        return false;
    }
    despuesDeGuardar(comp, "la actualización del borrador", [&] {
        if (numeroEnBorrador && !recuperado)
            ReleerNumeroTmp(frm, comp);
        else
            ActualizarNumeroTmp(frm, comp);
    });
    // What follows reads the draft as it is now.
    lecturaUnica.reset();
    pasosPosteriores(frm, comp, trasAsiento);
    mensajeFinal(frm, comp);
    return true;
}
