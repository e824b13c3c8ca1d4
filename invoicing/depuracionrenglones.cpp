/*
 * Tidies a draft's lines: deletes those that carry nothing, gives the single despacho to lines
 * without one, and can list the lines that lack a lot. The DepurarRenglonesTmp overloads go
 * through depurar, which posts pending edits, reads with renglonesVacios, writes in one unit of
 * work and then refreshes the grid. ColumnasRevisionDepuracion supplies select columns that tell
 * beforehand whether that read could find anything, and a TRevisionDepuracion with such answers
 * lets depurar skip it.
 */
#include "invoicing/depuracionrenglones.h"

#include "articles/busquedasarticulos.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importe.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/stockfacturador.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

#include <QList>
#include <QStringList>

namespace {

// Draft lines that carry nothing: no article, a blank description, amount 0. With sinLote the
// same read brings the lines without a lot, in line order.
QList<qint64> renglonesVacios(qint64 tmp, QList<TRenglonSinLote> *sinLote = nullptr)
{
    // The SQL narrows only to lines without an article; text and amount are judged in the loop. A
    // line with description "  " and amount 0 is deleted, one with text or with an amount stays.
    QStringList sql { QStringLiteral("SELECT Id_TmpCompDet, Descripcion, ImportePantalla"),
        QStringLiteral("FROM TMP_ComprobanteDetalle"),
        QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (IFNULL(Id_Articulo, 0) = 0)") };
    // The halves of the union match by position, six columns each: the first pads the lot columns,
    // the second gives NULL as the amount.
    if (sinLote) {
        // The empty lines first: those are left out of the lines without a lot.
        sql[0] += QStringLiteral(", 0 AS SinLote, NULL AS CodigoArticulo, NULL AS NroRenglon");
        sql << QStringLiteral("UNION ALL SELECT R.Id_TmpCompDet, R.Descripcion, NULL, 1, "
                              "R.CodigoArticulo, R.NroRenglon FROM (")
            << SqlRenglonesSinLote() << QStringLiteral(") AS R")
            << QStringLiteral("ORDER BY SinLote, NroRenglon, Id_TmpCompDet");
    }
    auto q = LeerDtMod(sql, QStringLiteral("tmp"), tmp);
    QList<qint64> ids;
    for (q->first(); !q->eof(); q->next()) {
        const qint64 id = q->fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger();
        // ids is complete by the time the first SinLote 1 row arrives, since the 0 rows sort
        // before it; the contains test relies on that order.
        if (sinLote && q->fieldByName(QStringLiteral("SinLote")).asInteger() != 0) {
            // A line deleted here needs no lot.
            if (!ids.contains(id))
                sinLote->append({ id, q->fieldByName(QStringLiteral("CodigoArticulo")).asString(),
                    q->fieldByName(QStringLiteral("Descripcion")).asString() });
        } else if (q->fieldByName(QStringLiteral("Descripcion")).asString().trimmed().isEmpty()
            && ImporteCampo(q->fieldByName(QStringLiteral("ImportePantalla"))).EsCero()) {
            ids << id;
        }
    }
    return ids;
}

// A table name cannot be a bound parameter, so it is joined into the text; the callers pass fixed
// literals.
void borrarDeRenglon(const char *tabla, qint64 tmp, qint64 det)
{
    EjecutarEnUnidad({ QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla),
                         QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (Id_TmpCompDet = :det)") },
        [tmp, det](platform::Query &q) {
            q.paramByName(QStringLiteral("tmp")).setAsInteger(tmp);
            q.paramByName(QStringLiteral("det")).setAsInteger(det);
        });
}

// Dependent rows go before their line, so none is left behind without it. An empty list sends
// nothing.
void borrarRenglones(qint64 tmp, const QList<qint64> &ids)
{
    for (qint64 det : ids) {
        BorrarDependientesRenglonTmp(tmp, det);
        borrarDeRenglon("TMP_ComprobanteDetalle", tmp, det);
    }
}

// Lines that already have a despacho keep theirs. If the despacho cannot be loaded nothing is
// assigned, and the deletions of the same unit of work still go ahead.
void asignarDespachoUnico(qint64 tmp, qint64 idDespacho)
{
    TRDespacho despacho;
    if (!CargarDespacho(idDespacho, despacho))
        return;
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE TMP_ComprobanteDetalle"),
        QStringLiteral(
            "SET Id_Despacho = :id, DESPACHO = :nro, ORIGEN = :origen, ADUANA = :aduana"),
        QStringLiteral("WHERE (Id_TmpComp = :tmp) AND (IFNULL(Id_Despacho, 0) = 0)") });
    q->paramByName(QStringLiteral("tmp")).setAsInteger(tmp);
    q->paramByName(QStringLiteral("id")).setAsInteger(despacho.Id_Despacho);
    q->paramByName(QStringLiteral("nro")).setAsString(despacho.Despacho.trimmed().left(20));
    q->paramByName(QStringLiteral("origen"))
        .setAsString(GetNombrePais(despacho.Id_Origen).trimmed().left(20));
    q->paramByName(QStringLiteral("aduana")).setAsString(despacho.Aduana.trimmed().left(10));
    q->execSql();
}

} // namespace

namespace {

// Shared with ColumnasRevisionDepuracion, so that the advance check and the tidying rule out the
// same drafts.
bool nadaQueDepurar(TEdicionComprobante &ed)
{
    return ed.EsConcepto || !ed.Borrador() || !ed.MyQCompDetTMP()->isActive();
}

// A null sinLote means no lot check was asked for. Otherwise the optional stays empty when lots
// were not checked, and holds an empty list when they were and none is missing; callers must tell
// the two apart.
void depurar(TEdicionComprobante &ed, std::optional<QList<TRenglonSinLote>> *sinLote,
    const std::optional<TRevisionDepuracion> &revision = std::nullopt)
{
    TEdicionComprobante *f = &ed;
    if (!f || nadaQueDepurar(*f))
        return;
    platform::Query &d = *f->MyQCompDetTMP();
    // The read goes to the table, so a line still being edited would be judged by its old
    // contents.
    if (d.isEditing())
        d.post();
    const qint64 tmp = f->IdCompTmp();
    // The lots' check reads the screen's edits posted, as its own read would.
    QList<TRenglonSinLote> *lotes = nullptr;
    if (sinLote && LotesSeVerifican(ed)) {
        if (f->MyQCompTMP()->isEditing())
            f->MyQCompTMP()->post();
        lotes = &sinLote->emplace();
    }
    // The draft is this workstation's own: what it reads is what it deletes. Nothing to change
    // sends nothing more and leaves the grid as it is.
    // A line without an article, or one without its lot, is what the read looks for.
    const bool nadaQueLeer
        = revision && !revision->sinArticulo && (!lotes || (revision->lotes && !revision->sinLote));
    // A revision spares the read only if it covers all that is asked: with lots wanted,
    // sinArticulo false is not enough, the revision must also have looked at lots and found none
    // missing.
    const QList<qint64> vacios = nadaQueLeer ? QList<qint64>() : renglonesVacios(tmp, lotes);
    const bool despacho
        = f->EsImp && f->TipoFacturador == TFacturador::TFDespachoAPlaza && f->IdDespachoUnico != 0;
    // The list of lines without a lot is already filled here, so returning early loses nothing.
    if (vacios.isEmpty() && !despacho)
        return;
    {
        // The deletions and the despacho update are committed together; a failed commit throws, so
        // the refresh below is not reached.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        borrarRenglones(tmp, vacios);
        if (despacho)
            asignarDespachoUnico(tmp, f->IdDespachoUnico);
        if (!unidad.commit())
            throw platform::DatabaseError(unidad.errorText());
    }
    // The open grid query still holds the deleted lines and the old despacho; the lots and series
    // are reopened after it, against the refreshed lines.
    d.refresh();
    AbrirLotesSeriesRenglon(ed);
}

} // namespace

void BorrarDependientesRenglonTmp(qint64 tmp, qint64 det)
{
    for (const char *tabla :
        { "TMP_CompDetalleLotes", "TMP_CompDetalleLotesSeries", "TMP_CompDetalleVehiculos" })
        borrarDeRenglon(tabla, tmp, det);
}

void DepurarRenglonesTmp(TEdicionComprobante &ed)
{
    depurar(ed, nullptr);
}

void DepurarRenglonesTmp(TEdicionComprobante &ed, std::optional<QList<TRenglonSinLote>> &sinLote)
{
    // depurar can return before touching the optional, and a list from an earlier call would then
    // pass for this one's.
    sinLote.reset();
    depurar(ed, &sinLote);
}

QString ColumnasRevisionDepuracion(TEdicionComprobante &ed, bool lotes)
{
    // What the screen still has to write is written by the tidying, before its read.
    if (nadaQueDepurar(ed) || ed.MyQCompDetTMP()->isEditing()
        || (lotes && ed.MyQCompTMP()->isEditing()))
        return {};
    // The text starts with a comma, to follow a select list, and the query that takes it must bind
    // :tmp. The test is wider than the deletion: a text line without an article answers 1, and the
    // full read then finds nothing to delete.
    QString sql = QStringLiteral(
        ", EXISTS(SELECT 1 FROM TMP_ComprobanteDetalle AS X WHERE (X.Id_TmpComp = :tmp) AND "
        "(IFNULL(X.Id_Articulo, 0) = 0)) AS RenglonesSinArticulo");
    if (lotes)
        sql += QStringLiteral(", EXISTS(") + SqlRenglonesSinLote()
            + QStringLiteral(") AS RenglonesSinLote");
    return sql;
}

void DepurarRenglonesTmp(TEdicionComprobante &ed, std::optional<QList<TRenglonSinLote>> &sinLote,
    const std::optional<TRevisionDepuracion> &revision)
{
    sinLote.reset();
    depurar(ed, &sinLote, revision);
}
