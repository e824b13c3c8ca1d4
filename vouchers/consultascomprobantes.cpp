/*
 * Answers one-value questions about stored vouchers with short SELECTs, changes single columns
 * with UPDATEs, and handles comma-separated id lists and voucher records in memory. Single values
 * are read through leer or leerImporte, which give an empty answer while DtModComprobantesListo is
 * false; calc and calcSN build on leer for ComprobantesCalc. Ids, dates and amounts are bound as
 * parameters. Table names, column names and expressions are literals of the code placed in the SQL
 * text, and id lists go there too once EsListaIdsValida accepts them. GetIdsComprobantes makes the
 * kind of list that the sums and the count take.
 */
#include "vouchers/consultascomprobantes.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QVariant>
#include <functional>

namespace {

using TParametros = std::function<void(platform::Query &)>;

// Takes the placeholder's name without its colon: "id" reaches the :id of the statement.
platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QString::fromLatin1(nombre));
}

// The first column of the first row; invalid without rows, for NULL or without the store.
QVariant leer(const QStringList &sql, const TParametros &parametros = {})
{
    if (!DtModComprobantesListo())
        return {};
    auto q = LeerDtMod(sql, parametros);
    // Both cases end as an invalid QVariant, whose toBool, toLongLong and toString give false, 0
    // and an empty string, so callers can convert the result without testing for a missing row.
    if (q->isEmpty() || q->field(0).isNull())
        return {};
    return q->field(0).value();
}

// Reads amounts through ImporteCampo instead of a QVariant, so they stay TImporte all the way. A
// SUM over no matching rows still returns one row, holding NULL, so that case goes to ImporteCampo
// and not to the empty branch.
TImporte leerImporte(const QStringList &sql, const TParametros &parametros = {})
{
    if (!DtModComprobantesListo())
        return 0;
    auto q = LeerDtMod(sql, parametros);
    return q->isEmpty() ? TImporte() : ImporteCampo(q->field(0));
}

// The expression goes into the statement as it stands, so pass only column names or conditions
// written in the code, never text that comes from a user or a record.
QVariant calc(qint32 id, const QString &expresion)
{
    return leer({ QStringLiteral("SELECT %1 AS Result FROM ComprobantesCalc").arg(expresion),
                    QStringLiteral("WHERE (Id_Comp = :id) LIMIT 1") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(id); });
}

// The server evaluates the condition and answers one letter. With EsFE = 0 and EsFEx = 1, "(EsFE
// OR EsFEx)" gives 'S' and the result is true; a NULL condition takes the 'N' branch, and a
// missing row gives an empty string, which is not "S" either.
bool calcSN(qint32 id, const QString &condicion)
{
    if (id == 0)
        return false;
    return calc(id, QStringLiteral("IF(%1, 'S', 'N')").arg(condicion)).toString()
        == QLatin1String("S");
}

// The column name becomes part of the SQL text, so callers pass a literal. An id without a row
// changes nothing and is not reported.
void fijarFecha(qint32 id, const char *columna, TDateTime fecha)
{
    if (!DtModComprobantesListo())
        return;
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE Facturas SET %1 = :fecha").arg(QLatin1String(columna)),
            QStringLiteral("WHERE (Id_Comprobante = :id);") },
        [&](platform::Query &q) {
            FechaParam(param(q, "fecha"), fecha);
            param(q, "id").setAsInteger(id);
        });
}

// The key column is a parameter because the tables name it differently: Id_Comprobante in
// Facturas, Id_Comp in ComprobantesCalc.
void fijarImporte2(
    const char *tabla, const char *columna, const char *clave, qint32 id, const TImporte &importe)
{
    if (!DtModComprobantesListo())
        return;
    EjecutarEnUnidad({ QStringLiteral("UPDATE %1 SET %2 = :importe")
                             .arg(QLatin1String(tabla), QLatin1String(columna)),
                         QStringLiteral("WHERE (%1 = :id);").arg(QLatin1String(clave)) },
        [&](platform::Query &q) {
            // Cut before binding, so that the server has no third decimal left to round: 12.349 is
            // stored as 12.34, not 12.35.
            ImporteParam(param(q, "importe"), importes::TruncarDecimales(2, importe));
            param(q, "id").setAsInteger(id);
        });
}

// A sum over a list of ids; 0 for an empty or malformed list and on a server error.
TImporte sumaLista(const QString &ids, const char *columna)
{
    // The list is pasted into the IN clause, so it must be checked first; an empty one would leave
    // "IN ()", which MySQL rejects as a syntax error.
    if (ids.isEmpty() || !EsListaIdsValida(ids))
        return 0;
    try {
        return leerImporte(
            { QStringLiteral("SELECT SUM(%1) FROM Facturas").arg(QLatin1String(columna)),
                QStringLiteral("WHERE Id_Comprobante IN (%1)").arg(ids) });
    } catch (const platform::DatabaseError &) {
        // The caller cannot tell this 0 from a real sum of 0.
        return 0;
    }
}

} // namespace

// ---- ComprobantesCalc ------------------------------------------------------------------------

bool EsComprobanteDeConcepto(qint32 id)
{
    return id != 0 && calc(id, QStringLiteral("EsConcepto")).toBool();
}

bool EsComprobanteElectronico(qint32 id)
{
    return calcSN(id, QStringLiteral("(EsFE OR EsFEx)"));
}

bool EsComprobanteElectronicoAutorizado(qint32 id)
{
    // The inner parentheses are needed: AND binds tighter than OR, so without them EsFE alone
    // would be enough to count as authorised.
    return calcSN(id, QStringLiteral("((EsFE OR EsFEx) AND Autorizado)"));
}

bool EsComprobanteFiscal(qint32 id)
{
    return id != 0 && calc(id, QStringLiteral("EsFiscal")).toBool();
}

QString GetCAIEComprobante(qint32 id)
{
    return id == 0 ? QString() : calc(id, QStringLiteral("CAIE")).toString();
}

TDateTime GetCAIEVtoComprobante(qint32 id)
{
    const QVariant v = calc(id, QStringLiteral("CAIEVto"));
    // A missing row or a NULL date answers 0 instead of converting an invalid QDate.
    return v.isValid() ? QDateAFecha(v.toDate()) : 0;
}

qint32 GetIdLugarEntregaComprobante(qint32 id)
{
    return id == 0 ? 0 : qint32(calc(id, QStringLiteral("Id_EmpLugEntrega")).toLongLong());
}

TImporte GetImporteDescuentoFRM(qint32 id)
{
    return leerImporte({ QStringLiteral("SELECT ImporteDescuentoFRM FROM ComprobantesCalc"),
                           QStringLiteral("WHERE (Id_Comp = :id) LIMIT 1") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(id); });
}

void GetTransporteComprobante(qint32 id, qint32 &idTransporte, QString &transporte)
{
    // Both outputs are cleared before any return, so a caller never keeps the carrier of a
    // previous voucher.
    idTransporte = 0;
    transporte.clear();
    if (id == 0 || !DtModComprobantesListo())
        return;
    auto q = LeerDtMod({ QStringLiteral("SELECT Expreso, Id_Transporte FROM ComprobantesCalc"),
                           QStringLiteral("WHERE (Id_Comp = :id) LIMIT 1") },
        QStringLiteral("id"), id);
    if (q->isEmpty())
        return;
    idTransporte = qint32(q->fieldByName(QStringLiteral("Id_Transporte")).asInteger());
    // A transport id wins over the free text: Expreso is read only when Id_Transporte is 0 or
    // NULL.
    transporte = idTransporte != 0 ? GetNombreEmpresa(idTransporte)
                                   : q->fieldByName(QStringLiteral("Expreso")).asString();
}

// ---- Facturas and neighbours ----------------------------------------------------------------

bool GetAfectoStockComprobante(qint32 id)
{
    return leer({ QStringLiteral("SELECT AfectoStock FROM Facturas"),
                    QStringLiteral("WHERE (Id_Comprobante = :id) LIMIT 1") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(id); })
        .toBool();
}

bool TieneCtaCteComprobante(qint32 idComprobante, qint32 idEmpresa)
{
    if (idEmpresa == 0)
        return false;
    return leer({ QStringLiteral("SELECT COUNT(*) FROM CCEmpre"),
                    QStringLiteral("WHERE (Id_Comprobante = :id)AND(Id_Empresa = :empresa)") },
               [&](platform::Query &q) {
                   param(q, "id").setAsInteger(idComprobante);
                   param(q, "empresa").setAsInteger(idEmpresa);
               })
               .toLongLong()
        > 0;
}

qint32 GetIdComprobanteAfectado(qint32 id)
{
    return qint32(leer({ QStringLiteral("SELECT Id_ComprobanteAfectado FROM "
                                        "ComprobantesAfectadosSaldos"),
                           QStringLiteral("WHERE (Id_Comprobante = :id) LIMIT 1") },
        [&](platform::Query &q) {
            param(q, "id").setAsInteger(id);
        }).toLongLong());
}

QString GetDescripcionCondicionPago(quint16 id)
{
    if (id == 0)
        return {};
    return leer({ QStringLiteral("SELECT Descripcion FROM CondicionesPago"),
                    QStringLiteral("WHERE (Id_CondicionPago = :id) LIMIT 1") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(id); })
        .toString();
}

int GetDiasVtoCondicionPago(quint16 id)
{
    if (id == 0)
        return 0;
    // The days are taken from the first three characters of a text column: "120 days" gives "120"
    // and then 120, "30 days" gives "30 " and, once trimmed, 30. When what remains is not a whole
    // number, toInt answers 0.
    return leer({ QStringLiteral("SELECT LEFT(DiasFVtoComprobante, 3) FROM CondicionesPago"),
                    QStringLiteral("WHERE (Id_CondicionPago = :id) LIMIT 1") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(id); })
        .toString()
        .trimmed()
        .toInt();
}

bool CargarUltComprobanteConCAIE(
    qint32 idEmisor, const QString &nroPtoVta, quint16 tipo, TRComprobante &comp)
{
    // Cleared before the checks, so a refusal for an empty number or a missing store leaves an
    // empty record and not the caller's old one.
    LimpiarRegistroComprobante(comp);
    if (nroPtoVta.trimmed().isEmpty() || !DtModComprobantesListo())
        return false;
    // Only the id is looked up here, newest date first; CargarComprobante then loads the full
    // record. No match gives id 0 and skips the load.
    const qint32 id
        = qint32(leer({ QStringLiteral("SELECT Id_Comprobante FROM Facturas"),
                          QStringLiteral("WHERE (Id_Emisor = :emisor)AND(TipoComprobante "
                                         "= :tipo)AND(NroPtoVta = :ptovta)"),
                          QStringLiteral("  AND(CAIE > 0)AND") + ArmaFiltroSistema(0x21),
                          QStringLiteral("ORDER BY Fecha DESC LIMIT 1") },
            [&](platform::Query &q) {
                param(q, "emisor").setAsInteger(idEmisor);
                param(q, "tipo").setAsInteger(tipo);
                // Reduced to its digits and compared as a number, so "0003" and "3" find the same
                // vouchers.
                param(q, "ptovta").setAsInteger(SoloNumeros(nroPtoVta).toLongLong());
            }).toLongLong());
    return id != 0 && CargarComprobante(id, comp);
}

TImporte GetTotalComprobantesFiltro(bool porEmpresa, qint32 idEmpresa,
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados, TDateTime desde,
    TDateTime hasta)
{
    // An empty set of types becomes IN (NULL), which matches no row, so no types means no total.
    // An empty set of states, in contrast, adds no condition and accepts every state.
    QStringList sql { QStringLiteral("SELECT SUM(Total) FROM Facturas"),
        QStringLiteral("WHERE (TipoComprobante IN (%1))")
            .arg(tipos.vacio() ? QStringLiteral("NULL") : ConjuntoATexto(tipos)) };
    if (!estados.vacio())
        sql << QStringLiteral("  AND(Estado IN (%1))").arg(ConjuntoATexto(estados));
    if (porEmpresa)
        sql << QStringLiteral("  AND(Id_Empresa = :empresa)");
    if (!EsFechaVacia(desde))
        sql << QStringLiteral("  AND(Fecha >= :desde)");
    if (!EsFechaVacia(hasta))
        sql << QStringLiteral("  AND(Fecha <= :hasta)");
    sql << QStringLiteral("  AND ") + FiltroUsuarioComprobantes(0x63);
    // Each optional parameter is bound under the same test that added its placeholder above;
    // change both together, or a placeholder is left without a value or a value without a
    // placeholder.
    return leerImporte(sql, [&](platform::Query &q) {
        if (porEmpresa)
            param(q, "empresa").setAsInteger(idEmpresa);
        if (!EsFechaVacia(desde))
            param(q, "desde").setAsDate(FechaAQDate(desde));
        if (!EsFechaVacia(hasta))
            param(q, "hasta").setAsDate(FechaAQDate(hasta));
    });
}

// ---- Single-field updates -------------------------------------------------------------------

void SetFechaComprobante(qint32 id, TDateTime fecha)
{
    fijarFecha(id, "Fecha", fecha);
}

void SetFechaLibroIVAComprobante(qint32 id, TDateTime fecha)
{
    fijarFecha(id, "FechaLibroIVA", fecha);
}

// Writes the state as given, with no check of the transition and no entry in the user log.
void SetEstadoComprobanteSinLog(qint32 id, quint8 estado)
{
    if (!DtModComprobantesListo())
        return;
    EjecutarEnUnidad({ QStringLiteral("UPDATE Facturas SET Estado = :estado"),
                         QStringLiteral("WHERE (Id_Comprobante = :id);") },
        [&](platform::Query &q) {
            param(q, "estado").setAsInteger(estado);
            param(q, "id").setAsInteger(id);
        });
}

void SetSaldoComprobante(qint32 id, const TImporte &saldo)
{
    // fijarImporte2 makes the same check but returns silently; without this one the log would
    // record a balance change that was never written.
    if (!DtModComprobantesListo())
        return;
    fijarImporte2("Facturas", "Saldo", "Id_Comprobante", id, saldo);
    RegistrarLogUsuario(
        QStringLiteral("Cambió Saldo Comprobante"), QStringLiteral("COMPROBANTES"), id, 0);
}

void SetSaldoCtaCteComprobante(qint32 id, const TImporte &saldo)
{
    // Since a balance of 0 is skipped, this cannot bring a stored SaldoCtaCte back to 0;
    // SetSaldoComprobante does write zeros to its own column.
    if (id != 0 && !saldo.EsCero())
        fijarImporte2("Facturas", "SaldoCtaCte", "Id_Comprobante", id, saldo);
}

void SetEfectivoRecibido(qint32 id, const TImporte &importe)
{
    if (id != 0 && !importe.EsCero())
        fijarImporte2("ComprobantesCalc", "EfectivoRecibido", "Id_Comp", id, importe);
}

bool ReiniciarPendientes(qint32 id)
{
    if (id == 0 || !DtModComprobantesListo())
        return false;
    try {
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE CompDetallesCalc SET Entregado = 0, Pendiente = Cantidad"),
                QStringLiteral("WHERE (Id_Comp = :id);") },
            [&](platform::Query &q) { param(q, "id").setAsInteger(id); });
    } catch (const platform::DatabaseError &) {
        return false;
    }
    // True means that no server error was caught, even when the voucher has no lines to reset.
    return true;
}

// ---- Id lists -------------------------------------------------------------------------------

bool GetIdsComprobantes(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta, QString &ids)
{
    ids.clear();
    if (!DtModComprobantesListo())
        return false;
    // The system filter is always present, so every optional condition below can start with AND.
    QStringList sql { QStringLiteral("SELECT Id_Comprobante FROM Facturas"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21) };
    // Here an empty set of types means no restriction, the opposite of GetTotalComprobantesFiltro.
    if (!tipos.vacio())
        sql << QStringLiteral("  AND(TipoComprobante IN (%1))").arg(ConjuntoATexto(tipos));
    if (!estados.vacio())
        sql << QStringLiteral("  AND(Estado IN (%1))").arg(ConjuntoATexto(estados));
    if (idEmpresa != 0)
        sql << QStringLiteral("  AND(Id_Empresa = :empresa)");
    if (!EsFechaVacia(desde))
        sql << QStringLiteral("  AND(Fecha >= :desde)");
    if (!EsFechaVacia(hasta))
        sql << QStringLiteral("  AND(Fecha <= :hasta)");
    sql << QStringLiteral("ORDER BY Id_Comprobante");
    auto q = ConsultaDtMod(sql);
    if (idEmpresa != 0)
        param(*q, "empresa").setAsInteger(idEmpresa);
    if (!EsFechaVacia(desde))
        param(*q, "desde").setAsDate(FechaAQDate(desde));
    if (!EsFechaVacia(hasta))
        param(*q, "hasta").setAsDate(FechaAQDate(hasta));
    // Placed after the binding, so the message shows the real values, and before open, so the
    // statement can be seen even if the server then rejects it.
    if (!IniSeccion.isEmpty() && LeerIniFlag(IniSeccion, QStringLiteral("QUERYDEBUG")))
        MsjInformacion(q->expandedSql());
    q->open();
    QStringList lista;
    // Ids 4, 9 and 12 become "4,9,12", in ascending order because of the ORDER BY.
    for (q->first(); !q->eof(); q->next())
        lista << QString::number(q->field(0).asInteger());
    ids = lista.join(u',');
    return !lista.isEmpty();
}

TImporte GetSumaTotalComprobantes(const QString &ids)
{
    return sumaLista(ids, "Total");
}

TImporte GetSumaSaldoComprobantes(const QString &ids)
{
    // The cut is made once, on the finished sum, not on each voucher: 10.006 + 10.006 gives 20.012
    // and then 20.01.
    return importes::TruncarDecimales(2, sumaLista(ids, "Saldo"));
}

int ContarComprobantes(const QString &ids)
{
    // IN tests membership, so a repeated id counts once: "5,5,7" gives 2 at most, and ids without
    // a voucher add nothing.
    if (ids.isEmpty() || !EsListaIdsValida(ids))
        return 0;
    return int(leer({ QStringLiteral("SELECT COUNT(*) FROM Facturas"),
                        QStringLiteral("WHERE Id_Comprobante IN (%1)").arg(ids) })
                   .toLongLong());
}

// ---- Records --------------------------------------------------------------------------------

bool EsRegistroComprobanteCargado(const TRComprobante &comp)
{
    // The four fields are joined as text and searched for a character other than '0'. Id 0, number
    // "0000", type 0 and company 0 give "0000000", not loaded; number "0003" alone is enough to
    // count as loaded.
    const QString texto = QString::number(comp.IdComprobante) + comp.NroPtoVta
        + QString::number(comp.TipoComprobante) + QString::number(comp.IdEmpresa);
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c != QLatin1Char('0'); });
}

void AgregarComprobanteALista(TARComprobantes &lista, const TRComprobante &comp)
{
    // Iterates by reference because the record is written into the list itself; the list never
    // grows.
    for (TRComprobante &r : lista)
        if (!EsRegistroComprobanteCargado(r)) {
            r = comp;
            // Stops at the first free slot; going on would copy the voucher into every free one.
            return;
        }
}
