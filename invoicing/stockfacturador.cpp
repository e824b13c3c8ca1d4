#include "invoicing/stockfacturador.h"

#include "articles/stock/stock.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/registrocomprobantetmp.h"
#include "invoicing/renglonborrador.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/permisos.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <vector>

namespace {

// Permission that lets a line stay without stock enough.
constexpr int PermisoFacturarSinStock = 28;
// States the lot picker offers: available (stock leaves) and not assigned (stock enters).
constexpr quint8 EstadoLoteDisponible = 33;
constexpr quint8 EstadoLoteSinAsignar = 36;

// The edit when its draft is open; null otherwise (the routines then do nothing).
TEdicionComprobante *pantalla(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = &ed;
    return (f && f->Borrador() && f->MyQCompTMP() && f->MyQCompTMP()->isActive()) ? f : nullptr;
}

int tipoBorrador(const TEdicionComprobante &f)
{
    return int(f.MyQCompTMP()->fieldByName(QStringLiteral("Tipo")).asInteger());
}

// The current line's id (0 without lines or before it is stored).
qint64 idRenglonActual(const TEdicionComprobante &f)
{
    const platform::Query &d = *f.MyQCompDetTMP();
    if (!d.isActive() || d.isEmpty())
        return 0;
    return d.fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger();
}

void postearPendientes(const TEdicionComprobante &f)
{
    for (platform::Query *q : { f.MyQCompTMP(), f.MyQCompDetTMP() })
        if (q->isEditing())
            q->post();
}

// Runs the statements as one unit; each binds the draft (:tmp) and the extra values.
// The draft's own rows, changed as one unit. Read-committed: the articles read on the way take
// no shared locks, and the draft's index takes no gap locks, so concurrent saves (which hold
// article rows) and other workstations' drafts never deadlock with it; a unit of its own that
// the server still picks as a victim runs again.
void ejecutarUnidad(
    const QList<QStringList> &sentencias, const std::function<void(platform::Query &)> &parametros)
{
    constexpr int kAbrazoMortal = 1213;
    const QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    const bool propia = platform::UnitOfWork::depth(db) == 0;
    for (int intento = 1;; ++intento) {
        try {
            platform::UnitOfWork unidad(db, {}, platform::UnitOfWork::Isolation::ReadCommitted);
            for (const QStringList &sql : sentencias) {
                auto q = ConsultaDtMod(sql);
                parametros(*q);
                q->execSql();
            }
            if (!unidad.commit())
                throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
            return;
        } catch (const platform::DatabaseError &e) {
            if (!propia || intento >= 3 || e.nativeCode() != kAbrazoMortal)
                throw;
        }
    }
}

// One statement on the draft: atomic by itself, so no unit of its own (inside the caller's it
// joins it); a deadlock victim outside any unit runs again.
void ejecutarSentencia(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros)
{
    constexpr int kAbrazoMortal = 1213;
    const bool propia = platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) == 0;
    for (int intento = 1;; ++intento) {
        try {
            auto q = ConsultaDtMod(sql);
            parametros(*q);
            q->execSql();
            return;
        } catch (const platform::DatabaseError &e) {
            if (!propia || intento >= 3 || e.nativeCode() != kAbrazoMortal)
                throw;
        }
    }
}

TImporte decimal(const QString &texto)
{
    return TImporte::Parse(texto.trimmed()).value_or(TImporte());
}

QString unidades(const TImporte &cantidad)
{
    return platform::formatDecimalText(cantidad.toString(), GetMascaraUnidades());
}

} // namespace

bool ComprobanteAfectaStock(const TDatosAfectaStock &d)
{
    if (d.EsConcepto || d.AgrupaRemitos)
        return false;
    if (!TiposIngresoStock.contiene(d.Tipo) && !TiposEgresoStock.contiene(d.Tipo))
        return false;
    if (d.Tipo == TipoCmp::NotaPedido)
        return d.ReservaStock;
    if (!d.DesdeBase)
        return true;
    // Made from a stored voucher: only when the base did not move the goods already.
    if (TiposRemitos.contiene(d.TipoBase))
        return false;
    if (d.TipoBase == TipoCmp::NotaPedido)
        return !d.ReservaStock;
    return d.TipoBase == TipoCmp::OrdenCompra || d.TipoBase == TipoCmp::Presupuesto;
}

namespace {

// The deposit every line takes by the draft's type; -1 when the type moves no stock.
qint32 depositoDelTipo(const TEdicionComprobante &f)
{
    const int tipo = tipoBorrador(f);
    qint32 deposito = -1;
    if (TiposIngresoStock.contiene(tipo))
        deposito = f.IdDepositoIN;
    // A type in both sets ends with the outgoing deposit.
    if (TiposEgresoStock.contiene(tipo))
        deposito = f.IdDepositoOUT;
    return deposito;
}

// In memory, what the statement below writes for a voucher that moves no stock: the header
// and every line unmarked, every line with the deposit (none below 0).
void marcarEnMemoria(TEdicionComprobante &f, qint32 deposito)
{
    platform::Query &cab = *f.MyQCompTMP();
    cab.edit();
    cab.fieldByName(QStringLiteral("AfectoStock")).setAsBoolean(false);
    cab.post();
    platform::Query &d = *f.MyQCompDetTMP();
    const int actual = d.recNo();
    for (d.first(); !d.eof(); d.next()) {
        d.edit();
        d.fieldByName(QStringLiteral("AfectaStock")).setAsBoolean(false);
        if (deposito >= 0)
            d.fieldByName(QStringLiteral("Id_Deposito")).setAsInteger(deposito);
        d.post();
    }
    if (actual > 0)
        d.setRecNo(actual);
}

// AfectoStock of the header and AfectaStock of the lines; with conDepositos also every line's
// deposit, in the same statement.
void escribirAfectaStock(TEdicionComprobante &f, bool conDepositos)
{
    postearPendientes(f);
    TDatosAfectaStock datos;
    datos.EsConcepto = f.EsConcepto;
    datos.AgrupaRemitos = f.EsFacturacionAgrupadaDeRemitos;
    datos.Tipo = tipoBorrador(f);
    datos.ReservaStock = OpcionSucursal("ReservaStock");
    datos.DesdeBase = f.ProcesandoComprobanteBase;
    if (datos.DesdeBase && datos.Tipo != TipoCmp::NotaPedido)
        datos.TipoBase = GetTipoComprobante(f.IdCompOri);
    const bool mueve = ComprobanteAfectaStock(datos);
    const qint32 deposito = conDepositos ? depositoDelTipo(f) : -1;
    if (f.Borrador() && f.Borrador()->Diferido()) {
        // A draft edited in memory takes the marks there when nothing moves: no line asks the
        // server whether its article keeps stock. Otherwise it is written first.
        if (!mueve) {
            marcarEnMemoria(f, deposito);
            return;
        }
        f.Borrador()->DiferirEscrituras(false);
    }

    // The header and its lines in one statement (a header without lines is still marked). When
    // the voucher moves stock only the lines with an article take the flag, from its article
    // joined by key (as ArticuloManejaStock reads it, without a routine call per line); the
    // deposit goes to every line.
    const QString afecta
        = mueve ? QStringLiteral("IFNULL(AMS.ManejaStock, FALSE)") : QStringLiteral("FALSE");
    const QString afectaLinea = !mueve || deposito < 0
        ? afecta
        : QStringLiteral("IF(IFNULL(TMP_ComprobanteDetalle.Id_Articulo, 0) <> 0, %1, "
                         "TMP_ComprobanteDetalle.AfectaStock)")
              .arg(afecta);
    const QString lineas = mueve && deposito < 0
        ? QStringLiteral("  AND (IFNULL(TMP_ComprobanteDetalle.Id_Articulo, 0) <> 0)")
        : QString();
    QString asignaciones = QStringLiteral("SET TMP_Comprobante.AfectoStock = :mueve, "
                                          "TMP_ComprobanteDetalle.AfectaStock = ")
        + afectaLinea;
    if (deposito >= 0)
        asignaciones += QStringLiteral(", TMP_ComprobanteDetalle.Id_Deposito = :deposito");
    const qint64 tmp = f.IdCompTmp();
    const QString articulos = mueve ? QStringLiteral("LEFT JOIN Articulos AS AMS ON "
                                                     "(AMS.Id_Articulo = "
                                                     "TMP_ComprobanteDetalle.Id_Articulo)")
                                    : QString();
    detail::TEscrituraBorrador escritura {
        { QStringLiteral("UPDATE TMP_Comprobante LEFT JOIN TMP_ComprobanteDetalle"),
            QStringLiteral("  ON (TMP_ComprobanteDetalle.Id_TmpComp = TMP_Comprobante.Id_TmpComp)")
                + lineas,
            articulos, asignaciones, QStringLiteral("WHERE (TMP_Comprobante.Id_TmpComp = :tmp)") },
        [tmp, mueve, deposito](platform::Query &q) {
            q.paramByName(QStringLiteral("tmp")).setAsInteger(tmp);
            q.paramByName(QStringLiteral("mueve")).setAsBoolean(mueve);
            if (deposito >= 0)
                q.paramByName(QStringLiteral("deposito")).setAsInteger(deposito);
        }
    };
    // Inside the save, before its read of the draft: with that read, in its round trip.
    if (!detail::EscribirAntesDeLeer(tmp, escritura))
        ejecutarSentencia(escritura.sql, escritura.valores);
}

} // namespace

void AsignarAfectaStockTmp(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return;
    escribirAfectaStock(*f, false);
    if (detail::TLecturaUnicaBorrador::Abierta() || f->Borrador()->Diferido())
        return;
    f->MyQCompTMP()->refresh();
    f->MyQCompDetTMP()->refresh();
}

void AsignarAfectaStockYDepositosTmp(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = pantalla(ed);
    if (f)
        escribirAfectaStock(*f, true);
}

void AsignarDepositosTmp(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return;
    postearPendientes(*f);
    const qint32 deposito = depositoDelTipo(*f);
    if (deposito < 0)
        return;
    ejecutarSentencia({ QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Id_Deposito = :deposito"),
                          QStringLiteral("WHERE (Id_TmpComp = :tmp)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("tmp")).setAsInteger(f->IdCompTmp());
            q.paramByName(QStringLiteral("deposito")).setAsInteger(deposito);
        });
    if (!detail::TLecturaUnicaBorrador::Abierta())
        f->MyQCompDetTMP()->refresh();
    else
        detail::RenglonesTmpCambiados();
}

TImporte CantidadReservadaArticulo(TEdicionComprobante &ed, qint64 idArticulo, qint64 idDeposito)
{
    TEdicionComprobante *f = pantalla(ed);
    const QString tipos = ConjuntoATexto(TiposEgresoStock);
    if (!DtModConectado() || idArticulo == 0 || tipos.isEmpty())
        return TImporte();
    // Other drafts' lines get their deposit only when they are saved: until then a line without
    // one may leave from any deposit, so it counts as reserved in every deposit.
    QStringList sql { QStringLiteral("SELECT IFNULL(SUM(D.Cantidad), 0) AS Reservado"),
        QStringLiteral("FROM TMP_ComprobanteDetalle AS D"),
        QStringLiteral("  JOIN TMP_Comprobante AS C ON (C.Id_TmpComp = D.Id_TmpComp)"),
        QStringLiteral("WHERE (C.Id_TmpComp <> :tmp) AND (C.Id_Entidad = :entidad)"),
        QStringLiteral("  AND (C.Tipo IN (%1))").arg(tipos),
        QStringLiteral("  AND (IFNULL(C.Estado, 0) <> 22) AND (IFNULL(D.Estado, 0) <> 22)"),
        QStringLiteral("  AND (D.Id_Articulo = :articulo)") };
    if (idDeposito != 0)
        sql << QStringLiteral("  AND (IFNULL(D.Id_Deposito, 0) IN (0, :deposito))");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("tmp")).setAsInteger(f ? f->IdCompTmp() : 0);
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    q->paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
    if (idDeposito != 0)
        q->paramByName(QStringLiteral("deposito")).setAsInteger(idDeposito);
    q->open();
    return decimal(q->fieldByName(QStringLiteral("Reservado")).asDecimal());
}

bool VerificarStockArticulo(
    TEdicionComprobante &ed, qint64 idArticulo, qint64 idDeposito, const TImporte &cantidad)
{
    if (!DtModConectado() || idArticulo == 0)
        return true;
    const TImporte reservado = CantidadReservadaArticulo(ed, idArticulo, idDeposito);
    const TImporte stock = decimal(GetStockGral(idArticulo));
    const TImporte resto = stock - (cantidad + reservado);

    auto art = ConsultaDtMod({ QStringLiteral("SELECT Codigo, StockMinimo1 FROM Articulos"),
        QStringLiteral("WHERE (Id_Articulo = :articulo)") });
    art->paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
    art->open();
    const QString codigo = art->isEmpty()
        ? QString()
        : art->fieldByName(QStringLiteral("Codigo")).asString().trimmed();
    const TImporte minimo = art->isEmpty()
        ? TImporte()
        : decimal(art->fieldByName(QStringLiteral("StockMinimo1")).asDecimal());

    if (resto < TImporte()) {
        MsjError(QStringLiteral("Artículo (") + codigo
            + QStringLiteral(") no posee Stock suficiente.") + QLatin1Char('\n')
            + QStringLiteral("  Stock actual    : ") + unidades(stock) + QLatin1Char('\n')
            + QStringLiteral("  Stock reservado : ") + unidades(reservado));
        return false;
    }
    if (!minimo.EsCero() && resto <= minimo)
        MsjInformacion(QStringLiteral("Artículo (") + codigo
            + QStringLiteral(") en Stock Crítico: ") + unidades(resto));
    return true;
}

bool VerificarStockRenglon(TEdicionComprobante &ed, const std::function<bool()> &reemplazar)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f || f->MyQCompDetTMP()->isEmpty() || !OpcionSucursal("ChkStCritico"))
        return true;
    const platform::Query &d = *f->MyQCompDetTMP();
    if (!d.fieldByName(QStringLiteral("AfectaStock")).asBoolean() || f->EsCompra
        || f->TipoFacturador == TFacturador::TFNOrdenCompraArticulos
        || f->TipoFacturador == TFacturador::TFNOrdenCompraConcepto
        || !TiposEgresoStock.contiene(tipoBorrador(*f)))
        return true;
    const qint64 articulo = d.fieldByName(QStringLiteral("Id_Articulo")).asInteger();
    const TImporte cantidad = decimal(d.fieldByName(QStringLiteral("Cantidad")).asDecimal());
    if (VerificarStockArticulo(ed, articulo, f->IdDepositoOUT, cantidad))
        return true;
    // A replacement the user takes goes through the line's checks again as a new code.
    if (reemplazar)
        reemplazar();
    if (TienePermiso(PermisoFacturarSinStock, false))
        return true;
    EliminarRenglonActual(*f);
    return false;
}

bool AsignarLotesSeriesRenglon(
    TEdicionComprobante &ed, const QString &idsLotes, const QString &idsSeries)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return false;
    const QString lotes = idsLotes.trimmed();
    const QString series = idsSeries.trimmed();
    // The lists go into IN (...) as they are: only plain ids may get there.
    if ((!lotes.isEmpty() && !EsListaIdsValida(lotes))
        || (!series.isEmpty() && !EsListaIdsValida(series))) {
        MsjError(QStringLiteral("La lista de lotes o series elegida no es válida: \"%1\" / \"%2\".")
                     .arg(lotes, series));
        return false;
    }
    postearPendientes(*f);
    const qint64 linea = idRenglonActual(*f);
    if (linea == 0)
        return false;
    QList<QStringList> sql;
    if (!lotes.isEmpty()) {
        sql << QStringList { QStringLiteral("DELETE FROM TMP_CompDetalleLotes"),
            QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_TmpCompDet = :det)") };
        sql << QStringList { QStringLiteral(
                                 "INSERT INTO TMP_CompDetalleLotes"
                                 " (Id_TmpComp, Id_TmpCompDet, Id_Lote, Lote, Id_Articulo)"),
            QStringLiteral("SELECT :tmp, :det, Id_Lote, Lote, Id_Articulo FROM Articulos_Lotes"),
            QStringLiteral("WHERE (Id_Lote IN (%1))").arg(lotes) };
    }
    if (!series.isEmpty()) {
        sql << QStringList { QStringLiteral("DELETE FROM TMP_CompDetalleLotesSeries"),
            QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_TmpCompDet = :det)") };
        sql << QStringList { QStringLiteral("INSERT INTO TMP_CompDetalleLotesSeries"
                                            " (Id_TmpComp, Id_TmpCompDet, Id_Lote, Id_LoteSerie,"
                                            " NroSerie, Id_Articulo)"),
            QStringLiteral("SELECT :tmp, :det, Id_Lote, Id_LoteSerie, NroSerie, Id_Articulo"),
            QStringLiteral("FROM Articulos_LotesSeries"),
            QStringLiteral("WHERE (Id_LoteSerie IN (%1))").arg(series) };
    }
    if (sql.isEmpty())
        return true;
    ejecutarUnidad(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("tmp")).setAsInteger(f->IdCompTmp());
        q.paramByName(QStringLiteral("det")).setAsInteger(linea);
    });
    AbrirLotesSeriesRenglon(ed);
    return true;
}

TLotePartida LotePartidaRenglon(TEdicionComprobante &ed)
{
    TLotePartida r;
    TEdicionComprobante *f = pantalla(ed);
    if (!f || idRenglonActual(*f) == 0)
        return r;
    AbrirLotesSeriesRenglon(ed);
    const platform::Query &l = *f->Borrador()->MyQCompDetLotesTMP;
    if (l.isEmpty())
        return r;
    r.Lote = l.fieldByName(QStringLiteral("Lote")).asString();
    r.FVtoLote = QDateAFecha(l.fieldByName(QStringLiteral("FVtoLote")).asDate());
    r.Partida = l.fieldByName(QStringLiteral("Partida")).asString();
    r.FVtoPartida = QDateAFecha(l.fieldByName(QStringLiteral("FVtoPartida")).asDate());
    return r;
}

bool GrabarLotePartidaRenglon(TEdicionComprobante &ed, const TLotePartida &lote)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return false;
    if (lote.Lote.trimmed().isEmpty() || lote.Partida.trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe ingresar el Lote y la Partida."));
        return false;
    }
    postearPendientes(*f);
    const qint64 linea = idRenglonActual(*f);
    if (linea == 0)
        return false;
    platform::Query &d = *f->MyQCompDetTMP();
    const qint64 articulo = d.fieldByName(QStringLiteral("Id_Articulo")).asInteger();
    const auto datos = [&](platform::Query &q) {
        q.paramByName(QStringLiteral("tmp")).setAsInteger(f->IdCompTmp());
        q.paramByName(QStringLiteral("det")).setAsInteger(linea);
        q.paramByName(QStringLiteral("art")).setAsInteger(articulo);
        q.paramByName(QStringLiteral("lote")).setAsString(lote.Lote.trimmed().left(60));
        FechaParam(q.paramByName(QStringLiteral("vtolote")), lote.FVtoLote);
        q.paramByName(QStringLiteral("partida")).setAsString(lote.Partida.trimmed().left(60));
        FechaParam(q.paramByName(QStringLiteral("vtopartida")), lote.FVtoPartida);
    };
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    // The lot rows have no key of their own: the line's first row is edited, or one added.
    auto hay = ConsultaDtMod({ QStringLiteral("SELECT 1 FROM TMP_CompDetalleLotes"),
        QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_TmpCompDet = :det) LIMIT 1") });
    hay->paramByName(QStringLiteral("tmp")).setAsInteger(f->IdCompTmp());
    hay->paramByName(QStringLiteral("det")).setAsInteger(linea);
    hay->open();
    auto upd = ConsultaDtMod({ QStringLiteral("UPDATE TMP_CompDetalleLotes"),
        QStringLiteral("SET Id_Articulo = :art, Lote = :lote, FVtoLote = :vtolote,"),
        QStringLiteral("    Partida = :partida, FVtoPartida = :vtopartida"),
        QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_TmpCompDet = :det)"),
        QStringLiteral("ORDER BY Id_Lote LIMIT 1") });
    datos(*upd);
    if (!hay->isEmpty()) {
        upd->execSql();
    } else {
        auto ins = ConsultaDtMod({ QStringLiteral("INSERT INTO TMP_CompDetalleLotes (Id_TmpComp,"
                                                  " Id_TmpCompDet, Id_Articulo, Lote, FVtoLote,"
                                                  " Partida, FVtoPartida)"),
            QStringLiteral("VALUES (:tmp, :det, :art, :lote, :vtolote, :partida, :vtopartida)") });
        datos(*ins);
        ins->execSql();
    }
    d.edit();
    d.fieldByName(QStringLiteral("TieneLote")).setAsString(QStringLiteral("Ok"));
    d.post();
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText());
    AbrirLotesSeriesRenglon(ed);
    return true;
}

bool EstadoLotesSeriesOfrecidos(TEdicionComprobante &ed, bool &ingresaStock, quint8 &estado)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return false;
    const int tipo = tipoBorrador(*f);
    if (TiposEgresoStock.contiene(tipo)) {
        ingresaStock = false;
        estado = EstadoLoteDisponible;
        return true;
    }
    if (TiposIngresoStock.contiene(tipo)) {
        ingresaStock = true;
        estado = EstadoLoteSinAsignar;
        return true;
    }
    return false;
}

void AbrirLotesSeriesRenglon(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return;
    const qint64 linea = idRenglonActual(*f);
    for (platform::Query *q :
        { f->Borrador()->MyQCompDetLotesTMP, f->Borrador()->MyQCompDetLotesSeriesTMP }) {
        const QString tabla = q == f->Borrador()->MyQCompDetLotesTMP
            ? QStringLiteral("TMP_CompDetalleLotes")
            : QStringLiteral("TMP_CompDetalleLotesSeries");
        if (q->isEditing())
            q->cancel();
        QStringList sql { QStringLiteral("SELECT * FROM ") + tabla,
            QStringLiteral("WHERE (Id_TmpComp = :id)") };
        if (linea != 0)
            sql << QStringLiteral("  AND (Id_TmpCompDet = :det)");
        q->setSql(sql);
        q->paramByName(QStringLiteral("id")).setAsInteger(f->IdCompTmp());
        if (linea != 0)
            q->paramByName(QStringLiteral("det")).setAsInteger(linea);
        q->open();
    }
}

bool LotesSeVerifican(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = pantalla(ed);
    return f && AccionHabilitada(f->ActArticulosUsaLotesSerie);
}

QString SqlRenglonesSinLote()
{
    static const QString sql = QStringList { QStringLiteral(
                                                 "SELECT D.Id_TmpCompDet, D.CodigoArticulo, "
                                                 "D.Descripcion, D.NroRenglon"),
        QStringLiteral("FROM TMP_ComprobanteDetalle AS D"),
        QStringLiteral("WHERE (D.Id_TmpComp = :tmp) AND (D.UsaLotesSeries)"),
        // A scalar subquery, not NOT EXISTS: the server turns that into a temporary table of the
        // lot rows of every draft, built on each read.
        QStringLiteral("  AND (SELECT 1 FROM TMP_CompDetalleLotes AS L"),
        QStringLiteral("                  WHERE (L.Id_TmpComp = D.Id_TmpComp)"),
        QStringLiteral("                    AND (L.Id_TmpCompDet = D.Id_TmpCompDet)"),
        // A chosen lot must still exist; a lot typed on the line names none.
        QStringLiteral("                    AND (IF(IFNULL(L.Id_Lote, 0) = 0, TRIM(IFNULL(L.Lote, "
                       "'')) <> '',"),
        QStringLiteral("                         EXISTS (SELECT 1 FROM Articulos_Lotes AS A"),
        QStringLiteral("                                 WHERE (A.Id_Lote = L.Id_Lote)"),
        QStringLiteral("                                   AND NOT(IFNULL(A.Estado, 0) = 22))))"),
        QStringLiteral("                  LIMIT 1) IS NULL") }
                                   .join(u'\n');
    return sql;
}

namespace {

bool algunRenglonUsaLotes(const platform::Query &d)
{
    const platform::Field *usa = d.findField(QStringLiteral("UsaLotesSeries"));
    if (!usa)
        return true;
    for (int fila = 0; fila < d.recordCount(); ++fila)
        if (d.valueAt(fila, usa->index()).toBool())
            return true;
    return false;
}

bool faltaLote(const QString &codigo, const QString &descripcion)
{
    MsjError(QStringLiteral("Debe establecer el Lote para el Articulo :") + QLatin1Char('\n')
        + codigo.trimmed() + QStringLiteral(" - ") + descripcion.trimmed());
    return false;
}

} // namespace

bool VerificarLotesAsignados(TEdicionComprobante &ed)
{
    if (!LotesSeVerifican(ed))
        return true;
    postearPendientes(ed);
    // The lines of an edit without a window come from memory only, written as they are there.
    if (ed.SinVentana && !algunRenglonUsaLotes(*ed.MyQCompDetTMP()))
        return true;
    auto q = ConsultaDtMod({ SqlRenglonesSinLote(),
        QStringLiteral("ORDER BY D.NroRenglon, D.Id_TmpCompDet"), QStringLiteral("LIMIT 1") });
    q->paramByName(QStringLiteral("tmp")).setAsInteger(ed.IdCompTmp());
    q->open();
    if (q->isEmpty())
        return true;
    return faltaLote(q->fieldByName(QStringLiteral("CodigoArticulo")).asString(),
        q->fieldByName(QStringLiteral("Descripcion")).asString());
}

bool VerificarLotesAsignados(TEdicionComprobante &ed, const QList<TRenglonSinLote> &sinLote)
{
    if (!LotesSeVerifican(ed) || sinLote.isEmpty())
        return true;
    return faltaLote(sinLote.first().codigo, sinLote.first().descripcion);
}

void ActualizarIdsRenglonesTmp(TEdicionComprobante &ed, std::span<const TRCompDetalle> renglones)
{
    TEdicionComprobante *f = pantalla(ed);
    if (!f)
        return;
    postearPendientes(*f);
    const qint64 tmp = f->IdCompTmp();
    QStringList numeros;
    for (const TRCompDetalle &r : renglones)
        if (r.IdVenta != 0)
            numeros << QString::number(r.NroDeRenglon);
    if (numeros.isEmpty())
        return;
    // The draft line of each number (the first, should two share it).
    auto lineas = ConsultaDtMod({ QStringLiteral("SELECT NroRenglon, MIN(Id_TmpCompDet) AS Det"),
        QStringLiteral("FROM TMP_ComprobanteDetalle"),
        QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (NroRenglon IN (%1))")
            .arg(numeros.join(u',')),
        QStringLiteral("GROUP BY NroRenglon") });
    lineas->paramByName(QStringLiteral("tmp")).setAsInteger(tmp);
    lineas->open();
    QHash<qint64, qint64> detPorNumero;
    for (lineas->first(); !lineas->eof(); lineas->next())
        detPorNumero.insert(lineas->fieldByName(QStringLiteral("NroRenglon")).asInteger(),
            lineas->fieldByName(QStringLiteral("Det")).asInteger());
    // Each line, its lots and its series take the stored line's id in one statement.
    QString casos;
    QStringList dets;
    QSet<qint64> vistos;
    for (const TRCompDetalle &r : renglones) {
        const auto it = detPorNumero.constFind(r.NroDeRenglon);
        if (r.IdVenta == 0 || it == detPorNumero.constEnd() || vistos.contains(*it))
            continue;
        vistos.insert(*it);
        casos += QStringLiteral(" WHEN %1 THEN %2").arg(*it).arg(r.IdVenta);
        dets << QString::number(*it);
    }
    if (dets.isEmpty())
        return;
    const QString caso = QStringLiteral("CASE TMP_ComprobanteDetalle.Id_TmpCompDet") + casos
        + QStringLiteral(" END");
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE TMP_ComprobanteDetalle"),
        QStringLiteral(
            "  LEFT JOIN TMP_CompDetalleLotes ON (TMP_CompDetalleLotes.Id_TmpComp = :tmp)"),
        QStringLiteral(
            "    AND (TMP_CompDetalleLotes.Id_TmpCompDet = TMP_ComprobanteDetalle.Id_TmpCompDet)"),
        QStringLiteral("  LEFT JOIN TMP_CompDetalleLotesSeries ON "
                       "(TMP_CompDetalleLotesSeries.Id_TmpComp = :tmp)"),
        QStringLiteral("    AND (TMP_CompDetalleLotesSeries.Id_TmpCompDet = "
                       "TMP_ComprobanteDetalle.Id_TmpCompDet)"),
        QStringLiteral("SET TMP_ComprobanteDetalle.Id_CompDetalle = %1,").arg(caso),
        QStringLiteral("    TMP_CompDetalleLotes.Id_CompDetalle = %1,").arg(caso),
        QStringLiteral("    TMP_CompDetalleLotesSeries.Id_CompDetalle = %1").arg(caso),
        QStringLiteral("WHERE (TMP_ComprobanteDetalle.Id_TmpComp = :tmp)"),
        QStringLiteral("  AND (TMP_ComprobanteDetalle.Id_TmpCompDet IN (%1))")
            .arg(dets.join(u',')) });
    q->paramByName(QStringLiteral("tmp")).setAsInteger(tmp);
    q->execSql();
    f->MyQCompDetTMP()->refresh();
    AbrirLotesSeriesRenglon(ed);
}

std::optional<detail::TEscrituraBorrador> EscrituraIdsRenglonesTmp(
    TEdicionComprobante &ed, const TRComprobante &comp, bool marcarBorrador)
{
    TEdicionComprobante *f = pantalla(ed);
    const qint32 idComprobante = comp.IdComprobante;
    if (!f || idComprobante == 0)
        return std::nullopt;
    // The draft line of each number (the first, should two share it), from the save's read.
    QMap<qint64, qint64> detPorNumero;
    const auto d = detail::LeerRenglonesTmp(*f);
    for (d->first(); !d->eof(); d->next()) {
        const qint64 nro = d->fieldByName(QStringLiteral("NroRenglon")).asInteger();
        const qint64 det = d->fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger();
        if (!detPorNumero.contains(nro) || det < detPorNumero.value(nro))
            detPorNumero.insert(nro, det);
    }
    // Lines read from the edit's memory were never written: their stored ids go with the
    // companion copy (GrabarTablasCalcTras), and only the header is marked.
    if (detail::TLecturaUnicaBorrador::DeMemoria(f->IdCompTmp()))
        detPorNumero.clear();
    if (detPorNumero.isEmpty() && !marcarBorrador)
        return std::nullopt;
    QStringList dets;
    for (const qint64 det : std::as_const(detPorNumero))
        dets << QString::number(det);
    // Each line takes the first stored row of its number (as they were inserted), and so do
    // its lots and series; a line whose number was not stored keeps its id. The draft's row
    // comes first (by its name: a save under table locks locks it so): marked, it stays held
    // until the unit ends.
    QStringList asignar;
    // The draft's header also takes what ActualizarNumeroTmp writes, but the number (the
    // numbering writes it when it draws it).
    QList<std::pair<QString, QVariant>> datos;
    if (marcarBorrador) {
        asignar << QStringLiteral("TMP_Comprobante.Id_CompGuardado = :comp");
        for (const auto &dato : DatosNumeroTmp(comp))
            if (dato.first != QLatin1String("Numero")) {
                asignar << QStringLiteral("TMP_Comprobante.%1 = :%1").arg(dato.first);
                datos << dato;
            }
    }
    // The lots and series the save read with the draft; a table read without rows is left out.
    const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(f->IdCompTmp());
    std::vector<const char *> tablas;
    if (!dets.isEmpty())
        for (const auto &[tabla, filas] : { std::pair { "TMP_CompDetalleLotes", "LotesLeidos" },
                 std::pair { "TMP_CompDetalleLotesSeries", "SeriesLeidas" } })
            if (!leida || leida->fieldByName(QString::fromLatin1(filas)).asInteger() != 0)
                tablas.push_back(tabla);
    QStringList sql;
    if (!dets.isEmpty() && tablas.empty()) {
        // Without lots or series each table by a statement of its own, the header's first (the
        // rows it changes tell whether the draft is there): an UPDATE of both through a join
        // stages the lines in a temporary table, and so would the grouped table of each line's
        // first stored id. Each line looks its id up by its key; Ventas under its own name, as
        // a save under table locks locks it.
        if (!asignar.isEmpty())
            sql << QStringLiteral("UPDATE TMP_Comprobante SET ")
                    + asignar.join(QStringLiteral(", "))
                << QStringLiteral("WHERE (TMP_Comprobante.Id_TmpComp = :tmp);");
        sql << QStringLiteral("UPDATE TMP_ComprobanteDetalle")
            << QStringLiteral("SET TMP_ComprobanteDetalle.Id_CompDetalle = IFNULL((SELECT "
                              "MIN(Ventas.Id_Venta) FROM Ventas WHERE (Ventas.Id_Comprobante = "
                              ":comp) AND (Ventas.NroDeRenglon = "
                              "TMP_ComprobanteDetalle.NroRenglon)), "
                              "TMP_ComprobanteDetalle.Id_CompDetalle)")
            << QStringLiteral("WHERE (TMP_ComprobanteDetalle.Id_TmpComp = :tmp)")
            << QStringLiteral("  AND (TMP_ComprobanteDetalle.Id_TmpCompDet IN (%1))")
                   .arg(dets.join(u','));
    } else {
        if (!dets.isEmpty())
            asignar << QStringLiteral("TMP_ComprobanteDetalle.Id_CompDetalle = "
                                      "IFNULL(V.Id, TMP_ComprobanteDetalle.Id_CompDetalle)");
        sql << QStringLiteral("UPDATE TMP_Comprobante");
        if (!dets.isEmpty())
            sql << QStringLiteral(
                "  LEFT JOIN TMP_ComprobanteDetalle ON (TMP_ComprobanteDetalle.Id_TmpComp "
                "= TMP_Comprobante.Id_TmpComp)")
                << QStringLiteral("    AND (TMP_ComprobanteDetalle.Id_TmpCompDet IN (%1))")
                       .arg(dets.join(u','))
                << QStringLiteral(
                       "  LEFT JOIN (SELECT NroDeRenglon, MIN(Id_Venta) AS Id FROM Ventas")
                << QStringLiteral(
                       "        WHERE (Id_Comprobante = :comp) GROUP BY NroDeRenglon) AS V")
                << QStringLiteral("    ON (V.NroDeRenglon = TMP_ComprobanteDetalle.NroRenglon)");
        for (const char *tabla : tablas) {
            const QString t = QString::fromLatin1(tabla);
            sql << QStringLiteral("  LEFT JOIN %1 ON (%1.Id_TmpComp = TMP_Comprobante.Id_TmpComp)")
                       .arg(t)
                << QStringLiteral(
                       "    AND (%1.Id_TmpCompDet = TMP_ComprobanteDetalle.Id_TmpCompDet)"
                       " AND (V.Id IS NOT NULL)")
                       .arg(t);
            asignar << t + QStringLiteral(".Id_CompDetalle = V.Id");
        }
        sql << QStringLiteral("SET ") + asignar.join(QStringLiteral(", "))
            << QStringLiteral("WHERE (TMP_Comprobante.Id_TmpComp = :tmp)");
    }
    return detail::TEscrituraBorrador { sql,
        [tmp = f->IdCompTmp(), idComprobante, datos](platform::Query &q) {
            q.paramByName(QStringLiteral("tmp")).setAsInteger(tmp);
            q.paramByName(QStringLiteral("comp")).setAsInteger(idComprobante);
            for (const auto &[columna, valor] : datos)
                q.paramByName(columna).setValue(valor);
        } };
}

bool EscribirIdsRenglonesTmp(
    TEdicionComprobante &ed, const TRComprobante &comp, bool marcarBorrador)
{
    const auto escritura = EscrituraIdsRenglonesTmp(ed, comp, marcarBorrador);
    if (!escritura)
        return true;
    auto q = ConsultaDtMod(escritura->sql);
    escritura->valores(*q);
    // The mark always changes the row: the voucher's id is new.
    return q->execSql() > 0 || !marcarBorrador;
}
