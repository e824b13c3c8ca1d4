/*
 * Bills one period of a subscription: it gathers lines and companies, asks for the dates, inserts
 * a period row in course, makes one invoice per company marked for billing, then closes the row
 * and shows a report. Each invoice adds itself to the period row from inside its own save, so that
 * row must exist before the first invoice. A failure after that step was reached, or an exception,
 * stops the run; a company that ends without an invoice before it gets a NO line and the run goes
 * on. A second entry point mails the vouchers of a stored period that the user picks.
 */
#include "operations/abonos/facturacionabonos.h"

#include "articles/precios/preciosarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/empresasporid.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "operations/abonos/abonos.h"
#include "operations/abonos/dialogosabonos.h"
#include "operations/serviciosoperaciones.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/registroscomprobantes.h"

#include <QHash>
#include <QVector>
#include <exception>
#include <utility>

namespace {

// State of a period row from its insert until CerrarPeriodo replaces it with kActivo, so a row
// still at 5 was not closed.
constexpr quint8 kEnCurso = 5;
constexpr quint8 kActivo = 20;

// The lines of a company: its own items at their own prices, or the general lines.
struct TEmpresaAFacturar
{
    // Identifies the company within this subscription and is the key of the own items in
    // RenglonesEmpresas; IdEmpresa is the company that goes on the invoice.
    qint64 IdAbonoEmp = 0;
    qint32 IdEmpresa = 0;
    QString Nombre;
    // When false the company is passed over without a report line, though it still counts for the
    // check that the subscription has companies.
    bool Facturar = false;
};

// Needs a row with Id_Articulo, CodArt, Descripcion and Cantidad. The price comes from the caller
// because general lines take it from the price type and own items from their PrecioUnit.
TRCompDetalle Renglon(const platform::Query &q, const TImporte &precio)
{
    TRCompDetalle r;
    r.IdArticulo = qint32(EnteroCampo(q, "Id_Articulo"));
    r.CodigoArticulo = TextoCampo(q, "CodArt").left(20);
    r.DescripcionArticulo = TextoCampo(q, "Descripcion").left(120);
    r.Cantidad = ImporteCampo(q, "Cantidad");
    r.Precio = precio;
    return r;
}

// General lines are priced while they are read, through the subscription's price type, so a period
// is billed at the prices found at that moment.
QVector<TRCompDetalle> RenglonesGenerales(const TRAbono &a)
{
    QVector<TRCompDetalle> renglones;
    auto q = ConsultaDtMod(SQLItemsAbono());
    q->paramByName(QStringLiteral("abono")).setAsInteger(a.IdAbono);
    q->open();
    for (q->first(); !q->eof(); q->next())
        renglones << Renglon(*q,
            TImporte::DesdeTexto(
                GetPrecioArticuloTipo(EnteroCampo(*q, "Id_Articulo"), quint8(a.TipoPrecio))));
    return renglones;
}

// The own items of every company of the subscription, read once for the period.
QHash<qint64, QVector<TRCompDetalle>> RenglonesEmpresas(qint32 idAbono)
{
    // Keyed by Id_AbonoEmp. A company without live items gets no entry; the later value() call
    // then yields an empty list, which FacturarEmpresa takes as the sign to use the general lines.
    QHash<qint64, QVector<TRCompDetalle>> renglones;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT D.*, GetCodArticulo(D.Id_Articulo)AS CodArt"),
        QStringLiteral("FROM AbonosEmpDetalle AS D"),
        QStringLiteral("JOIN AbonosEmpresas AS AE ON (AE.Id_AbonoEmp = D.Id_AbonoEmp)"),
        QStringLiteral("WHERE (AE.Id_Abono = :abono)AND NOT(AE.Estado = 22)AND NOT(D.Estado = 22)"),
        QStringLiteral("ORDER BY D.Id_AbonoEmp, D.Id_AbonoEmpDet") });
    q->paramByName(QStringLiteral("abono")).setAsInteger(idAbono);
    q->open();
    for (q->first(); !q->eof(); q->next())
        renglones[EnteroCampo(*q, "Id_AbonoEmp")] << Renglon(*q, ImporteCampo(*q, "PrecioUnit"));
    return renglones;
}

// The order of SQLEmpresasAbono is kept and becomes the order of the invoices and of the report.
QVector<TEmpresaAFacturar> EmpresasAbono(qint32 idAbono)
{
    QVector<TEmpresaAFacturar> empresas;
    auto q = ConsultaDtMod(SQLEmpresasAbono());
    q->paramByName(QStringLiteral("abono")).setAsInteger(idAbono);
    q->open();
    for (q->first(); !q->eof(); q->next())
        empresas << TEmpresaAFacturar { EnteroCampo(*q, "Id_AbonoEmp"),
            qint32(EnteroCampo(*q, "Id_Empresa")), TextoCampo(*q, "NomEmp"),
            EnteroCampo(*q, "Facturar") != 0 };
    return empresas;
}

// The statement must bind :id and name its count n. There is no eof check because a COUNT without
// GROUP BY gives one row even when nothing matches.
qint64 Contar(const QStringList &sql, qint64 id)
{
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->open();
    return EnteroCampo(*q, "n");
}

// A live period of the subscription already has these dates.
bool PeriodoYaFacturado(qint32 idAbono, TDateTime desde, TDateTime hasta)
{
    // The <=> operator also matches NULL with NULL, where a plain = would not, so a period stored
    // without one of its dates can still be recognised. The values compared are the ones
    // InsertarPeriodo writes to FDesde and FHasta.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS n FROM AbonosPeriodos"),
        QStringLiteral("WHERE (Id_Abono = :id)AND NOT(Estado = 22)AND (FDesde <=> :desde)"
                       "AND (FHasta <=> :hasta)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idAbono);
    FechaParam(q->paramByName(QStringLiteral("desde")), desde);
    FechaParam(q->paramByName(QStringLiteral("hasta")), hasta);
    q->open();
    return EnteroCampo(*q, "n") > 0;
}

// The period's row, empty and in course; its id, 0 when the server refused it (told).
qint64 InsertarPeriodo(const TRAbono &a, const QString &periodo, TDateTime desde, TDateTime hasta)
{
    try {
        // Count, total and voucher list start as 0, 0 and an empty text because RegistrarEnPeriodo
        // builds on them; a NULL total would stay NULL after every addition.
        auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO AbonosPeriodos(Id_Abono, "
                                                "FechaHoraAlta, Frecuencia, Periodo, FDesde, "
                                                "FHasta, CantCompsFact, Total, IdCompIN, "
                                                "Usuario, Estado)"),
            QStringLiteral("VALUES (:abono, CURRENT_TIMESTAMP, :frec, :periodo, :desde, :hasta, "
                           "0, 0, '', :usuario, :estado)") });
        q->paramByName(QStringLiteral("abono")).setAsInteger(a.IdAbono);
        TextoVacioParam(q->paramByName(QStringLiteral("frec")), a.Frecuencia, 10);
        TextoVacioParam(q->paramByName(QStringLiteral("periodo")), periodo, 80);
        FechaParam(q->paramByName(QStringLiteral("desde")), desde);
        FechaParam(q->paramByName(QStringLiteral("hasta")), hasta);
        TextoVacioParam(q->paramByName(QStringLiteral("usuario")), NombreUsuarioActual(), 20);
        q->paramByName(QStringLiteral("estado")).setAsInteger(kEnCurso);
        q->execSql();
        return q->lastInsertId();
    } catch (const platform::DatabaseError &e) {
        RegistrarLog(QStringLiteral("No se pudo grabar el período: ") + e.message());
        MsjError(QStringLiteral("No se pudo grabar el período.\n") + e.message());
        return 0;
    }
}

// Inside the voucher's unit: the voucher joins its period.
bool RegistrarEnPeriodo(qint64 idAbonoPer, qint32 idComp)
{
    // NULLIF makes an empty list NULL and CONCAT_WS skips NULLs, so voucher 15 gives "15" and
    // voucher 18 then gives "15,18", with no leading comma. The total comes from the voucher's row
    // in Facturas, which must already be written when this runs. Anything but exactly one updated
    // row, such as a missing period, counts as a failed step.
    return EjecutarEnUnidad(
               { QStringLiteral("UPDATE AbonosPeriodos"),
                   QStringLiteral("  SET IdCompIN = CONCAT_WS(',', NULLIF(IdCompIN, ''), :comp),"),
                   QStringLiteral("      CantCompsFact = IFNULL(CantCompsFact, 0) + 1,"),
                   QStringLiteral("      Total = Total + (SELECT F.Total FROM Facturas AS F WHERE "
                                  "F.Id_Comprobante = :comp)"),
                   QStringLiteral("WHERE (Id_AbonoPer = :per)") },
               [&](platform::Query &q) {
                   q.paramByName(QStringLiteral("comp")).setAsInteger(idComp);
                   q.paramByName(QStringLiteral("per")).setAsInteger(idAbonoPer);
               })
        == 1;
}

void CerrarPeriodo(qint64 idAbonoPer)
{
    EjecutarDtMod(
        { QStringLiteral("UPDATE AbonosPeriodos SET Estado = :estado"),
            QStringLiteral("WHERE (Id_AbonoPer = :per)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("estado")).setAsInteger(kActivo);
            q.paramByName(QStringLiteral("per")).setAsInteger(idAbonoPer);
        },
        QStringLiteral("No se pudo cerrar el período"));
}

// How one invoice ended.
enum class TResultado { Facturada, SinFactura, Falla };

// Own items replace the general lines, they are not added to them: a company with two own items is
// invoiced for two lines even if there are five general ones. idComp holds the voucher only when
// the result is Facturada and is 0 for the other results.
TResultado FacturarEmpresa(const TEmpresaAFacturar &e, const TRAbono &a, qint64 idAbonoPer,
    const QString &periodo, TDateTime fecha, const QVector<TRCompDetalle> &propios,
    const QVector<TRCompDetalle> &generales, qint32 &idComp)
{
    idComp = 0;
    const QVector<TRCompDetalle> &renglones = propios.isEmpty() ? generales : propios;
    // Happens when there are no general lines and only other companies have own items; the run
    // goes on with the next company.
    if (renglones.isEmpty())
        return TResultado::SinFactura;
    TRComprobante comp;
    comp.IdPtoVta = a.IdPtoVtaFact;
    comp.Fecha = fecha;
    comp.FechaLibroIVA = fecha;
    comp.IdEmpresa = e.IdEmpresa;
    comp.Concepto = (QStringLiteral("Período ") + periodo).left(80);
    TARCompDetalle detalles {};
    // The detail array has a fixed size, so the loop is bounded by both counts, and places not
    // filled keep their empty lines.
    for (int i = 0; i < renglones.size() && i < int(detalles.size()); ++i) {
        detalles[size_t(i)] = renglones[i];
        // Set on the copy, because the general lines are shared by several companies and carry
        // none of their own.
        detalles[size_t(i)].IdEmpresa = e.IdEmpresa;
    }
    // The save reached its unit when the step ran; a save that then stored nothing failed.
    bool enUnidad = false;
    // Handed to the save, which calls it with the stored voucher's id. It captures by reference,
    // so enUnidad can be read once the save has returned.
    const auto paso = [&](const TRComprobante &c) {
        enUnidad = true;
        return RegistrarEnPeriodo(idAbonoPer, c.IdComprobante);
    };
    // The last argument names the table that the step writes to, in the form of a LOCK TABLES
    // entry.
    const bool guardado = FacturarComprobanteDirecto(TFacturador::TFFactConcepto, comp, detalles,
        idComp, QString(), true, paso, QStringLiteral("AbonosPeriodos WRITE"));
    if (guardado && idComp != 0)
        return TResultado::Facturada;
    // Drops whatever id the save left behind, so the report says NO. The result then depends on
    // the step: if it was reached the whole run stops, otherwise only this company goes without an
    // invoice.
    idComp = 0;
    return enUnidad ? TResultado::Falla : TResultado::SinFactura;
}

// An id of 0 prints NO whatever text comes in comprobante.
QString LineaInforme(const QString &empresa, qint32 idComp, const QString &comprobante)
{
    return RellenarDerecha(empresa, 60, QLatin1Char('.'))
        + (idComp != 0 ? comprobante : QStringLiteral("NO")) + QLatin1Char('\n');
}

// The vouchers' names as GetNombreAbrevYNroComprobante gives them, read in one query.
QHash<qint32, QString> NombresComprobantes(const QStringList &ids)
{
    // An empty IN () is a syntax error in SQL, so with no ids the query is not sent. The result is
    // a hash because the rows need not come back in the order billed.
    QHash<qint32, QString> nombres;
    if (ids.isEmpty())
        return nombres;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante, NroPtoVta, NroComprobante,"),
        QStringLiteral("  GetNombreAbrevComprobante(TipoComprobante) AS Abreviado"),
        QStringLiteral("FROM Facturas"),
        QStringLiteral("WHERE (Id_Comprobante IN (%1))").arg(ids.join(u',')) });
    q->open();
    for (q->first(); !q->eof(); q->next())
        nombres.insert(qint32(EnteroCampo(*q, "Id_Comprobante")),
            TextoCampo(*q, "Abreviado") + QLatin1Char(' ')
                + NroLegalComprobante(TextoCampo(*q, "NroPtoVta").left(4),
                    TextoCampo(*q, "NroComprobante").left(20)));
    return nombres;
}

// The billing's report: a line per company, in the order billed.
QString InformeFacturacion(const QVector<std::pair<QString, qint32>> &facturadas)
{
    // Only ids other than 0 are looked up; the companies without an invoice stay in facturadas and
    // get their NO line in the last loop.
    QStringList ids;
    for (const auto &[empresa, id] : facturadas)
        if (id != 0)
            ids << QString::number(id);
    QHash<qint32, QString> nombres;
    try {
        nombres = NombresComprobantes(ids);
    } catch (const platform::DatabaseError &e) {
        // The invoices are stored: the report names them by id.
        RegistrarLog(
            QStringLiteral("No se pudieron leer las facturas del período: ") + e.message());
        for (const QString &id : std::as_const(ids))
            nombres.insert(id.toInt(), QStringLiteral("ID ") + id);
    }
    QString informe;
    for (const auto &[empresa, id] : facturadas)
        informe += LineaInforme(empresa, id, nombres.value(id));
    return informe;
}

} // namespace

// Makes one line on its own, looking up the name for just that voucher, while InformeFacturacion
// reads all its names in one query. With id 0 there is no lookup.
QString LineaInformeFacturacionAbono(const QString &empresa, qint32 idComp)
{
    return LineaInforme(
        empresa, idComp, idComp != 0 ? GetNombreAbrevYNroComprobante(idComp) : QString());
}

// The result names the tab still to be filled in when items or companies are missing. Ninguna
// covers all other endings: billed, stopped, cancelled, subscription not loaded or period row
// refused. It is therefore not a sign that anything was billed.
TSolapaFaltante FacturarPeriodoAbono(qint32 idAbono, TProgresoTrabajo *progreso)
{
    TRAbono a;
    if (!CargarAbono(idAbono, a))
        return TSolapaFaltante::Ninguna;
    const qint64 generales
        = Contar({ QStringLiteral("SELECT COUNT(*) AS n FROM AbonosDetalle"),
                     QStringLiteral("WHERE (Id_Abono = :id)AND NOT(Estado = 22)") },
            idAbono);
    // One kind of item is enough to go on: general lines, or a company's own.
    if (generales == 0 && !HayTarifasPuntuales(idAbono)) {
        MsjInformacion(QStringLiteral("No se han incorporado Servicios / Productos."));
        return TSolapaFaltante::Items;
    }
    const QVector<TEmpresaAFacturar> empresas = EmpresasAbono(idAbono);
    if (empresas.isEmpty()) {
        MsjInformacion(QStringLiteral("No se han incorporado Empresas para facturar."));
        return TSolapaFaltante::Empresas;
    }

    TDateTime desde = a.FPrimerAbono;
    TDateTime hasta = 0;
    QString periodo;
    // Only the monthly frequency proposes a start and asks for the period. With another one desde
    // stays at the first period's date, hasta at 0 and periodo empty.
    if (a.Frecuencia == abonos::kMensual) {
        // With a first period on 10 March and two listed periods the proposal is 10 May. Deleted
        // periods are not counted, so removing one moves the proposal back a month.
        desde = InicioPeriodoAbono(a.FPrimerAbono, CantidadPeriodosAbono(idAbono));
        if (!DialogosAbonos().PedirPeriodo(
                QStringLiteral("Selecione Período a Facturar"), periodo, desde, hasta))
            return TSolapaFaltante::Ninguna;
    }
    // From here on fecha takes the place of desde: it is checked against the billed periods,
    // stored as the period's start and put on the invoices.
    TDateTime fecha = desde;
    if (!DialogosAbonos().PedirFecha(QStringLiteral("Fecha de las Facturas"), fecha))
        fecha = desde; // a cancelled date keeps the proposed one
    if (PeriodoYaFacturado(idAbono, fecha, hasta)
        && !MsjConfirmacion(QStringLiteral("El Abono ya tiene un período facturado con estas "
                                           "fechas. Desea facturarlo nuevamente?")))
        return TSolapaFaltante::Ninguna;

    // Read once before the loop, so all companies on general lines get the same prices. A failed
    // read here also comes before the period row exists.
    const QVector<TRCompDetalle> lineasGenerales = RenglonesGenerales(a);
    const QHash<qint64, QVector<TRCompDetalle>> lineasPropias = RenglonesEmpresas(idAbono);
    // The companies' rows, read once for the period's invoices.
    QList<qint64> idsEmpresas;
    // Only companies that will be billed are loaded.
    for (const TEmpresaAFacturar &e : empresas)
        if (e.Facturar && e.IdEmpresa != 0)
            idsEmpresas << e.IdEmpresa;
    QHash<qint64, TREmpresa> filasEmpresas = CargarEmpresasPorId(idsEmpresas);
    // Comes after the questions, so cancelling one of them leaves no period behind, and before the
    // loop, because each invoice updates this row by its id.
    const qint64 idAbonoPer = InsertarPeriodo(a, periodo, fecha, hasta);
    if (idAbonoPer == 0)
        return TSolapaFaltante::Ninguna;

    QVector<std::pair<QString, qint32>> facturadas;
    bool detenida = false;
    {
        // The enclosing block ends the batch and the progress before the period is closed and the
        // result is shown.
        TProgresoElegido barra(progreso);
        // The invoices share one heartbeat and what their drafts read once.
        TLoteFacturacionDirecta lote;
        // filasEmpresas is moved from here and must not be read afterwards.
        lote.UsarEmpresas(std::move(filasEmpresas));
        barra->Iniciar(QStringLiteral("Facturando Abono"), int(empresas.size()), true);
        for (int i = 0; i < empresas.size() && !detenida; ++i) {
            const TEmpresaAFacturar &e = empresas[i];
            if (!e.Facturar)
                continue;
            // The step is the position in the full list, matching the total given to Iniciar, so
            // the bar jumps over unmarked companies: with the second one unmarked it goes from 1
            // to 3.
            barra->Paso(i + 1, QStringLiteral("Facturando ") + e.Nombre + QStringLiteral("..."));
            qint32 idComp = 0;
            // Starts as Falla because an exception leaves it unassigned; the run then stops just
            // as it does after a failed save.
            TResultado r = TResultado::Falla;
            try {
                r = FacturarEmpresa(e, a, idAbonoPer, periodo, fecha,
                    lineasPropias.value(e.IdAbonoEmp), lineasGenerales, idComp);
            } catch (const std::exception &ex) {
                RegistrarLog(
                    QStringLiteral("Error al facturar Abono: ") + QString::fromUtf8(ex.what()));
                idComp = 0;
            } catch (...) {
                idComp = 0;
            }
            // Added whatever the result, so the company that stopped the run appears in the report
            // with NO. Those after it have no line.
            facturadas.append({ e.Nombre, idComp });
            if (r == TResultado::Falla) {
                MsjError(QStringLiteral("Error al facturar Abono"));
                // Ends the loop through its condition, so the code after it still closes the
                // period and reports the invoices made so far. A cancel is looked at only after a
                // company is finished, so it does not cut an invoice in half.
                detenida = true;
            } else if (barra->Cancelado()) {
                detenida = true;
            }
        }
        barra->Terminar();
    }
    // Done after a stopped run too, since the invoices already registered belong to this period.
    CerrarPeriodo(idAbonoPer);
    if (!detenida)
        MsjInformacion(
            QStringLiteral("Se generado el período ") + periodo + QStringLiteral(" exitosamente."));
    DialogosAbonos().MostrarTexto(
        QStringLiteral("Resultado de la operación"), InformeFacturacion(facturadas));
    return TSolapaFaltante::Ninguna;
}

// Sends the chosen vouchers one by one and reports each. An unknown period, an empty or malformed
// list and a cancelled choice end it without a message.
void EnviarPeriodoAbonoPorMail(qint64 idAbonoPer)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Periodo, IdCompIN FROM AbonosPeriodos"),
        QStringLiteral("WHERE (Id_AbonoPer = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idAbonoPer);
    q->open();
    if (q->eof())
        return;
    const QString periodo = TextoCampo(*q, "Periodo");
    const QString lista = TextoCampo(*q, "IdCompIN").trimmed();
    if (lista.isEmpty() || !EsListaIdsValida(lista))
        return;
    // Starts as the full list for the picker to cut down. It is checked again afterwards because
    // its text is joined into the SQL below.
    QString elegidos = lista;
    if (!DialogosAbonos().SeleccionarComprobantes(QStringLiteral("Seleccione la Facturas del "
                                                                 "período ")
                + periodo + QStringLiteral(" que se enviaran por EMail"),
            elegidos)
        || !EsListaIdsValida(elegidos))
        return;
    // Only vouchers of the period are sent, whatever the picker gave back.
    const QStringList delPeriodo = lista.split(QLatin1Char(','));
    QString informe;
    auto c = ConsultaDtMod(
        { QStringLiteral("SELECT Id_Comprobante AS Id"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN (") + elegidos + QStringLiteral("))"),
            QStringLiteral("ORDER BY Id_Comprobante") });
    c->open();
    for (c->first(); !c->eof(); c->next()) {
        const qint32 id = qint32(EnteroCampo(*c, "Id"));
        // Compares whole ids, so 5 is not found in "15,18" as it would be by searching the text.
        if (!delPeriodo.contains(QString::number(id)))
            continue;
        TRComprobante comp;
        // A voucher that fails to load is not sent, yet it keeps its line in the report, with
        // company 0 and NO.
        const bool cargado = CargarComprobante(id, comp);
        const bool enviado
            = cargado && ServiciosCorreoOperaciones().EnviarComprobantesPorMail(true, comp);
        const qint64 idEmpresa = cargado ? comp.IdEmpresa : 0;
        informe += GetCodigoEmpresa(idEmpresa) + QStringLiteral(" - ")
            + RellenarDerecha(GetNombreEmpresa(idEmpresa), 60, QLatin1Char('.'))
            + RellenarDerecha(GetNombreAbrevYNroComprobante(id), 30, QLatin1Char('.'))
            + (enviado ? QStringLiteral("OK") : QStringLiteral("NO")) + QLatin1Char('\n');
    }
    DialogosAbonos().MostrarTexto(
        QStringLiteral("Resultado del envio de Comprobantes por EMail"), informe);
}
