/*
 * Builds, annuls and reads back batches of vouchers for a collection means. CandidatosLote
 * proposes the ids, GenerarLote stores them as a batch with its voucher rows, and CargarLoteCobro
 * and ComprobantesDeLote read the stored batch for sending. Building and annulling each run as one
 * database unit, so the batch row and its voucher rows change together. The next batch number is
 * shared state kept in the means' row and guarded by that row's lock.
 */
#include "treasury/cobroelectronico/lotescobro.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/dtmodcomprobantes.h"

namespace {

// Joins the ids for an SQL IN list: 10, 11 and 12 give "10,11,12". An empty list would give "IN
// ()", which is not valid SQL, so the caller must rule it out first, as GenerarLote does.
QString listaIds(const QList<qint64> &ids)
{
    QStringList t;
    for (qint64 id : ids)
        t << QString::number(id);
    return t.join(u',');
}

} // namespace

// Day 1 merely completes a date from which the month's name is taken. GenerarLote appends this
// text to the means' description to name the batch.
QString PeriodoLote(int anio, int mes)
{
    return NombreMes(CodificarFecha(anio, mes, 1)).toUpper() + u' ' + QString::number(anio);
}

// Both ends of the date range are included: for 2025 and 2 it runs from 1 to 28 February. The
// result is a proposal without locks, so another workstation can batch the same vouchers before
// GenerarLote runs; that is why it checks them again.
QList<qint64> CandidatosLote(int anio, int mes, qint64 idCategoria)
{
    const TDateTime desde = CodificarFecha(anio, mes, 1);
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante FROM Facturas"),
        QStringLiteral("WHERE (TipoComprobante = %1) AND (Estado = 2)").arg(TipoCmp::Cuota),
        QStringLiteral("  AND (Fecha BETWEEN :desde AND :hasta)"),
        QStringLiteral("  AND (GetIdCategoriaEmpresa(Id_Empresa) = :cat)"),
        QStringLiteral("  AND NOT ExisteCompEnMediosCobrosElectLotesComprobantes(Id_Comprobante)"),
        QStringLiteral("  AND ") + FiltroUsuarioComprobantes(0x23),
        QStringLiteral("ORDER BY Id_Comprobante") });
    FechaParam(q->paramByName(QStringLiteral("desde")), desde);
    FechaParam(q->paramByName(QStringLiteral("hasta")), UltimoDiaDelMes(desde));
    q->paramByName(QStringLiteral("cat")).setAsInteger(idCategoria);
    q->open();
    QList<qint64> ids;
    for (q->first(); !q->eof(); q->next())
        ids << EnteroCampo(*q, "Id_Comprobante");
    return ids;
}

bool GenerarLote(
    qint32 idMedio, const QList<qint64> &ids, int anio, int mes, qint64 &idLote, qint32 &nroLote)
{
    // The outputs are zeroed first and set again only after the unit succeeds, so a caller never
    // sees the id or number of a batch that was refused.
    idLote = 0;
    nroLote = 0;
    if (ids.isEmpty())
        return false;
    qint64 id = 0;
    qint32 nro = 0;
    // An EKzError thrown inside the lambda abandons the whole unit, so each check can simply
    // throw, whatever has been written before it.
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            // FOR UPDATE makes a second workstation using the same means wait here until this unit
            // ends; it then reads the raised counter and not the same number. IFNULL keeps a means
            // whose state is NULL: without it the condition would be NULL and the row would be
            // dropped.
            auto m = LeerDtMod(
                { QStringLiteral("SELECT ProxNroLote, Descripcion, "
                                 "Id_McElectEntidad FROM MediosCobrosElectronicos"),
                    QStringLiteral(
                        "WHERE (Id_McElectronico = :id) AND NOT (IFNULL(Estado, 0) = 22)"),
                    QStringLiteral("FOR UPDATE") },
                QStringLiteral("id"), idMedio);
            if (m->isEmpty())
                throw EKzError(QStringLiteral("El Medio de Cobro Electrónico ya no existe."));
            // A counter of 0, the default in TRMedioCobroElect, gives number 1, and 2 is then
            // stored as the next.
            nro = qMax<qint32>(1, qint32(EnteroCampo(*m, "ProxNroLote")));
            const QString descripcion = TextoCampo(*m, "Descripcion").trimmed();
            const qint64 entidadMedio = EnteroCampo(*m, "Id_McElectEntidad");

            // The vouchers under their row locks: one another workstation just batched is out.
            auto v = LeerDtMod({ QStringLiteral("SELECT Id_Comprobante FROM Facturas"),
                QStringLiteral("WHERE Id_Comprobante IN (%1)").arg(listaIds(ids)),
                QStringLiteral(
                    "  AND ExisteCompEnMediosCobrosElectLotesComprobantes(Id_Comprobante)"),
                QStringLiteral("FOR UPDATE") });
            // The query returns just the vouchers that are already batched, so a single row is
            // enough to refuse. With 2 of 50 taken, none of the 50 is batched and the message says
            // 2.
            int ocupados = 0;
            for (v->first(); !v->eof(); v->next())
                ++ocupados;
            if (ocupados > 0)
                throw EKzError(QStringLiteral("%1 comprobante(s) ya se incluyeron en otro lote; no "
                                              "se generó el lote.")
                                   .arg(ocupados));

            auto l = ConsultaDtMod(
                { QStringLiteral("INSERT INTO MediosCobrosElectronicosLotes (Id_Entidad, "
                                 "FechaHoraAlta, Id_McElectEntidad, Id_McElectronico, NroLote, "
                                 "Descripcion, Id_Usuario, Estado)"),
                    QStringLiteral("VALUES (:ent, :fecha, :entmedio, :medio, :nro, :desc, :usr, "
                                   "20)") });
            l->paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
            l->paramByName(QStringLiteral("fecha")).setAsDate(FechaAQDate(Hoy()));
            l->paramByName(QStringLiteral("entmedio")).setAsInteger(entidadMedio);
            l->paramByName(QStringLiteral("medio")).setAsInteger(idMedio);
            l->paramByName(QStringLiteral("nro")).setAsInteger(nro);
            TextoParam(l->paramByName(QStringLiteral("desc")),
                descripcion + u' ' + PeriodoLote(anio, mes), 80);
            EnteroParam(l->paramByName(QStringLiteral("usr")), UsuarioActual.IdUsuario);
            l->execSql();
            // Must be read straight after the batch's own insert, before the voucher rows are
            // inserted below. The voucher rows need this id to point to their batch, hence the
            // refusal of 0.
            id = l->lastInsertId();
            if (id == 0)
                throw EKzError(QStringLiteral("El servidor no dio el número interno del lote."));

            // Raised in the same unit that took the number, while the means' row is still locked.
            // Batch 7 leaves 8 stored; if the unit fails, the counter goes back with the rest and
            // no number is lost.
            EjecutarEnUnidad({ QStringLiteral("UPDATE MediosCobrosElectronicos SET ProxNroLote = "
                                              ":prox WHERE (Id_McElectronico = :id)") },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("prox")).setAsInteger(nro + 1);
                    q.paramByName(QStringLiteral("id")).setAsInteger(idMedio);
                });
            // The voucher rows go in with one INSERT: means 3, batch 7 and vouchers 10 and 11 give
            // "(3, 7, 10), (3, 7, 11)". The values are integers, so they can be placed in the text
            // without quoting. No Estado is given, so the rows take the column's default, which
            // must not be NULL: ComprobantesDeLote would filter such rows out.
            QStringList filas;
            for (qint64 c : ids)
                filas << QStringLiteral("(%1, %2, %3)").arg(idMedio).arg(id).arg(c);
            EjecutarEnUnidad({ QStringLiteral("INSERT INTO MediosCobrosElectLotesComprobantes "
                                              "(Id_McElectronico, Id_McElectronicoLote, "
                                              "Id_Comprobante) VALUES"),
                filas.join(QStringLiteral(", ")) });
        },
        QStringLiteral("No se generó el lote."));
    if (ok) {
        idLote = id;
        nroLote = nro;
    }
    return ok;
}

// The rows are marked, not deleted, and the means' counter is left alone, so the number of an
// annulled batch is not given out again by it.
bool AnularLote(qint64 idLote)
{
    return EjecutarEnUnidadLeida(
        [&] {
            // Both tables must change in the same unit: the sending code judges by the voucher
            // rows' state, not by the batch's. A table name cannot be a bound parameter, so it
            // comes from this fixed list.
            for (const char *tabla :
                { "MediosCobrosElectronicosLotes", "MediosCobrosElectLotesComprobantes" })
                EjecutarEnUnidad(
                    { QStringLiteral("UPDATE %1 SET Estado = 3").arg(QLatin1String(tabla)),
                        QStringLiteral("WHERE (Id_McElectronicoLote = :id)") },
                    [&](platform::Query &q) {
                        q.paramByName(QStringLiteral("id")).setAsInteger(idLote);
                    });
        },
        QStringLiteral("No se pudo anular el lote."));
}

// The record is cleared before the search, so a missing batch leaves defaults and not the data of
// an earlier load. Batches in any state are loaded.
bool CargarLoteCobro(qint64 idLote, TRLoteCobro &l)
{
    l = TRLoteCobro();
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM MediosCobrosElectronicosLotes"),
                           QStringLiteral("WHERE (Id_McElectronicoLote = :id)") },
        QStringLiteral("id"), idLote);
    if (q->isEmpty())
        return false;
    l.IdLote = idLote;
    l.IdMedio = qint32(EnteroCampo(*q, "Id_McElectronico"));
    l.NroLote = qint32(EnteroCampo(*q, "NroLote"));
    l.Descripcion = TextoCampo(*q, "Descripcion");
    l.FechaHoraAlta = FechaCampo(*q, "FechaHoraAlta");
    return true;
}

// Voucher rows in states 3 and 22 are left out, and the inner join drops a row whose voucher is no
// longer in Facturas. Names, amounts and the CBU are read at the time of the call, not as they
// stood when the batch was built. An id of 0 returns an empty list without the message.
QList<TComprobanteLote> ComprobantesDeLote(qint64 idLote)
{
    QList<TComprobanteLote> r;
    if (idLote == 0)
        return r;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT F.Id_Comprobante, F.Id_Empresa, F.Fecha, F.Vence, F.Vence2,"),
            QStringLiteral("  F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT AS NroDoc, "
                           "F.NroComprobante, F.Concepto,"),
            QStringLiteral("  GetCtaBancoEmpresa(F.Id_Empresa) AS CBU, F.Total, F.TotalVto"),
            QStringLiteral("FROM MediosCobrosElectLotesComprobantes L"),
            QStringLiteral("JOIN Facturas F ON (F.Id_Comprobante = L.Id_Comprobante)"),
            QStringLiteral("WHERE (L.Id_McElectronicoLote = :lote) AND NOT (L.Estado IN (3, 22))"),
            QStringLiteral("ORDER BY F.Id_Comprobante") },
        QStringLiteral("lote"), idLote);
    // A batch holds up to hundreds of thousands of rows: each column is looked up once and the
    // rows read in place, without moving the cursor (a column table's reader, which converts
    // through the current row's fields, took a quarter more time to convert a batch).
    auto col = [&q](const char *n) { return q->fieldByName(QLatin1String(n)).index(); };
    const int cId = col("Id_Comprobante"), cEmp = col("Id_Empresa"), cFecha = col("Fecha"),
              cVence = col("Vence"), cVence2 = col("Vence2"), cCodigo = col("CodigoEmpresa"),
              cNombre = col("NombreEmpresa"), cDoc = col("NroDoc"), cNro = col("NroComprobante"),
              cConcepto = col("Concepto"), cCbu = col("CBU"), cTotal = col("Total"),
              cTotalVto = col("TotalVto");
    const int filas = q->recordCount();
    auto textoRecortadoEn
        = [&q](int fila, int c) { return q->valueAt(fila, c).toString().trimmed(); };
    // NULL becomes 0, the same "no date" as the struct's default. The value can arrive as a
    // date-time or as a plain date, and each has its own conversion.
    auto fechaEn = [&q](int fila, int c) {
        const QVariant v = q->valueAt(fila, c);
        if (v.isNull())
            return TDateTime(0);
        return v.typeId() == QMetaType::QDateTime ? QDateTimeAFecha(v.toDateTime())
                                                  : QDateAFecha(v.toDate());
    };
    // The amount is parsed from its text, with no conversion to double in this code. NULL gives a
    // default TImporte.
    auto importeEn = [&q](int fila, int c) {
        const QVariant v = q->valueAt(fila, c);
        return v.isNull() ? TImporte() : TImporte::DesdeTexto(v.toString());
    };
    r.reserve(filas);
    for (int i = 0; i < filas; ++i) {
        TComprobanteLote c;
        c.IdComprobante = q->valueAt(i, cId).toLongLong();
        c.IdEmpresa = q->valueAt(i, cEmp).toLongLong();
        c.Fecha = fechaEn(i, cFecha);
        c.Vence = fechaEn(i, cVence);
        c.Vence2 = fechaEn(i, cVence2);
        c.CodigoEmpresa = textoRecortadoEn(i, cCodigo);
        c.NombreEmpresa = textoRecortadoEn(i, cNombre);
        c.NroDoc = textoRecortadoEn(i, cDoc);
        c.NroComprobante = textoRecortadoEn(i, cNro);
        c.Concepto = textoRecortadoEn(i, cConcepto);
        c.Cbu = textoRecortadoEn(i, cCbu);
        c.Total = importeEn(i, cTotal);
        c.TotalVto = importeEn(i, cTotalVto);
        r << c;
    }
    if (r.isEmpty())
        MsjInformacion(QStringLiteral("El Lote no contiene ningun comprobante."));
    return r;
}
