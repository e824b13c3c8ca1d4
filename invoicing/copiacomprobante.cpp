/*
 * Fills an invoicing draft (TMP_Comprobante and its lines) from a stored voucher with statements
 * the server runs, and later counts back on the base vouchers what the new one took. The copy from
 * a base takes pending quantities and links each line to its origin; the whole copy serves a
 * similar voucher or an edit. Both post the draft's datasets, build lists of column and
 * expression, run header, lines and child rows as one unit, and reread the draft.
 * ActualizarEntregadosComprobanteBase works from those links, so the draft lines must still exist
 * when it runs.
 */
#include "invoicing/copiacomprobante.h"

#include "foundation/dtmod.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/grabacionfacturador.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/volcadosql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

QStringList columnas(std::initializer_list<const char *> nombres)
{
    QStringList l;
    l.reserve(int(nombres.size()));
    for (const char *n : nombres)
        l << QString::fromLatin1(n);
    return l;
}

// Header columns every copy takes from the stored voucher.
const QStringList &columnasCabecera()
{
    // Built once, on the first call. Each name has to exist in both TMP_Comprobante and
    // ComprobantesCalc, because deCL turns it into "Tmp.X = CL.X"; a name missing on either side
    // makes the whole header update fail.
    static const QStringList c = [] {
        QStringList l = columnas({ "Id_Vendedor", "CodigoVendedor", "Id_Garante", "CodigoGarante",
            "CodigoProveedorParaElCliente", "PorcDescuento", "PorcRecargo", "PrecioSeleccionado",
            "DivisaComprobante", "CotizacionDivisaComprobante", "DivisaEq", "CotizacionDivisaEq",
            "CONCEPTO", "FConIVAIncluido", "PorcComisionVendedor", "PorcComisionVendedorCalculada",
            "SubTotal1FRM", "SubTotal2FRM", "SubTotal3FRM", "ImporteIVAFRM",
            "ImporteDescuentoSinIVA", "ImporteDescuentoConIVA", "ImporteDescuentoFRM", "ImporteIVA",
            "ImporteIVAFinal", "ImporteIVARNIFinal", "ImporteIVARNIFRM" });
        // Adds four columns for each rate slot: PorcIVA1, BaseImpIVA1, NoGrabadoIVA1, ImporteIVA1
        // and so on up to slot 9, 36 names in all.
        for (int i = 1; i <= 9; ++i)
            for (const char *p : { "PorcIVA", "BaseImpIVA", "NoGrabadoIVA", "ImporteIVA" })
                l << QString::fromLatin1(p) + QString::number(i);
        l << columnas({ "NetoGravado", "NetoNoGravado", "NetoTotal", "NetoGravadoFinal",
            "NetoNoGravadoFinal", "NetoTotalFinal", "NetoComputableFinal", "NetoNoComputableFinal",
            "ImportePercepcionesTotal", "ImporteImpInternoTotal", "ImporteImpInternoPorc",
            "ImporteImpInternoFijo", "ImporteImpInternoTotalFinal", "ImporteImpInternoPorcFinal",
            "ImporteRetencionunitaria", "TotalIVAIncluidoFinal", "TotalSinIVAIncluidoFinal",
            "ImporteComisionVendedor", "TotalFinal", "TotalRNIFinal", "IVAPantalla",
            "IVARNIPantalla", "SubTotalPantalla", "TotalPantalla", "TotalCosto", "TotalGanancia",
            "Tasa", "Peso", "Volumen", "Piezas", "CantArticulos", "Id_CondicionPago", "CondPago",
            "Nota", "Preguntar", "MultPiezas" });
        return l;
    }();
    return c;
}

// The whole copy takes these for any voucher; the copy from a base takes them only through
// columnasRemito, so other kinds of base leave the draft's delivery data alone.
const QStringList &columnasEntrega()
{
    static const QStringList c
        = columnas({ "Expreso", "DireccionEntrega", "LocalidadEntrega", "CodigoProvinciaEntrega",
            "ProvinciaEntrega", "Id_PaisEntrega", "Id_Transporte", "CodTransporte" });
    return c;
}

// From a delivery note: where and how the goods go.
const QStringList &columnasRemito()
{
    // The delivery columns are fetched through their function, whose static list is built on first
    // use, so this does not depend on the order in which globals start up.
    static const QStringList c = columnas({ "CodPROV", "Id_EmpLugEntrega" }) + columnasEntrega();
    return c;
}

// From an invoice from abroad: the supplier it names.
const QStringList &columnasInvoice()
{
    static const QStringList c = columnas({ "Id_Empresa", "CodEmpresa", "EmpresaNombre", "CUIT",
        "CodCondIVA", "NROINGBRUTOS", "DIRECCION", "LOCALIDAD", "PROVINCIA", "CodPROV", "Id_Pais",
        "TELEFONO", "CODPOSTAL", "CONTACTO", "HORARIO", "Observaciones" });
    return c;
}

// The connection enUnidad opens its unit of work on.
QSqlDatabase base()
{
    return DtMod->MyConnection->sqlDatabase();
}

// The columns of a table of the company database, as the server names them.
QStringList columnasTabla(const QString &tabla)
{
    // Both sides of the name test are lowered because the case of table names depends on the
    // server's settings, and DATABASE() keeps out a table of the same name in another schema. An
    // unknown table gives an empty list, not an error.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS"),
        QStringLiteral("WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = LOWER(:tabla)"),
        QStringLiteral("ORDER BY ORDINAL_POSITION") });
    q->paramByName(QStringLiteral("tabla")).setAsString(tabla);
    q->open();
    QStringList r;
    for (q->first(); !q->eof(); q->next())
        r << q->fieldByName(QStringLiteral("COLUMN_NAME")).asString();
    return r;
}

// The line columns both the draft and the companion rows have, but those the copy sets itself.
QStringList columnasRenglonComunes(const QStringList &propias)
{
    // Names are compared in lower case, since the server treats column names without regard to
    // case and the two tables may spell them differently.
    QSet<QString> calc;
    for (const QString &c : columnasTabla(QStringLiteral("CompDetallesCalc")))
        calc.insert(c.toLower());
    QSet<QString> excluir;
    for (const QString &c : propias)
        excluir.insert(c.toLower());
    // Row and voucher identifiers and the date do not travel by this general route. A copy that
    // needs one has to name it among its own columns, as the edit copy does with
    // Id_CompDetalleCalc.
    for (const char *c : { "Id_TmpCompDet", "Id_TmpComp", "Fecha", "Id_CompDetalle",
             "Id_CompDetalleCalc", "Id_Comp" })
        excluir.insert(QString::fromLatin1(c).toLower());
    // The result keeps the draft table's spelling and column order. As the tables are read at run
    // time, a column added to both is copied with no change here, while one added to a single
    // table is left out.
    QStringList r;
    for (const QString &c : columnasTabla(QStringLiteral("TMP_ComprobanteDetalle")))
        if (calc.contains(c.toLower()) && !excluir.contains(c.toLower()))
            r << c;
    return r;
}

// One target column and the SQL text that gives its value. The expression is pasted into the
// statement as it stands, so outside values must enter as parameters such as :nroLegal. An empty
// expression has a meaning only in insertarRenglones; in a header update it would leave "Tmp.X = "
// and break the statement.
struct TValorColumna
{
    QString columna;
    QString expresion;
};

// The binding, then the statement as it will run, added to the copy's record.
std::function<void(platform::Query &)> anotado(
    std::function<void(platform::Query &)> parametros, QStringList &volcado)
{
    // The parameters are bound first because the expanded text needs their values. The list is
    // held by reference, so it must outlive the returned function; enUnidad keeps it alive for the
    // whole copy.
    return [parametros = std::move(parametros), &volcado](platform::Query &q) {
        if (parametros)
            parametros(q);
        volcado << q.expandedSql() + QLatin1Char(';');
    };
}

// :tmp and :comp, then what the caller binds.
std::function<void(platform::Query &)> borradorYComprobante(
    qint64 idTmp, qint32 idComp, std::function<void(platform::Query &)> parametros)
{
    // Captures by value, so the binder can be handed on after this call returns. Whatever the
    // caller's own function refers to must still be alive when the statement runs.
    return [=](platform::Query &q) {
        q.paramByName(QStringLiteral("tmp")).setAsInteger(idTmp);
        q.paramByName(QStringLiteral("comp")).setAsInteger(idComp);
        if (parametros)
            parametros(q);
    };
}

// Builds what follows SET: the pair Estado and 98 gives "Tmp.Estado = 98", and pairs are joined by
// commas. The alias Tmp must be the one actualizarCabecera declares, and the list must not be
// empty.
QString asignaciones(const QList<TValorColumna> &valores)
{
    QStringList l;
    for (const TValorColumna &v : valores)
        l << QStringLiteral("Tmp.%1 = %2").arg(v.columna, v.expresion);
    return l.join(QStringLiteral(",\n    "));
}

// "Nota" becomes the pair Nota and "CL.Nota", so the statement that uses it must give the source
// table the alias CL.
QList<TValorColumna> deCL(const QStringList &columnas)
{
    QList<TValorColumna> r;
    for (const QString &c : columnas)
        r << TValorColumna { c, QStringLiteral("CL.") + c };
    return r;
}

// Joins the draft header and the companion header by their two keys, one row each, so that the
// server copies the values without passing them through the program. If either row is missing, the
// UPDATE matches nothing.
void actualizarCabecera(qint64 idTmp, qint32 idComp, const QList<TValorColumna> &valores,
    const std::function<void(platform::Query &)> &parametros, QStringList &volcado)
{
    EjecutarEnUnidad({ QStringLiteral("UPDATE TMP_Comprobante AS Tmp, ComprobantesCalc AS CL"),
                         QStringLiteral("SET ") + asignaciones(valores),
                         QStringLiteral("WHERE (Tmp.Id_TmpComp = :tmp) AND (CL.Id_Comp = :comp)") },
        anotado(borradorYComprobante(idTmp, idComp, parametros), volcado));
}

// The draft's lines and header leave edit mode before the server writes under them.
void asentarBorrador(TEdicionComprobante &frm)
{
    // The copies write straight to the tables. An edit left open in a dataset could be posted
    // afterwards and put old values over the copied ones; posting first also lets the statements
    // see what the user typed.
    for (platform::Query *q : { frm.MyQCompTMP(), frm.MyQCompDetTMP() })
        if (q && q->isEditing())
            q->post();
}

// Runs the copy's statements as one unit: a failure leaves the draft as it was.
bool enUnidad(const std::function<void(QStringList &)> &copia, const char *nombre)
{
    // Only a DatabaseError becomes a false result; any other exception goes on to the caller and
    // the record is then not written. The unit is declared inside the try, so it has ended before
    // the record of statements is saved.
    QStringList volcado;
    bool ok = false;
    try {
        platform::UnitOfWork unidad(base());
        copia(volcado);
        ok = unidad.commit();
    } catch (const platform::DatabaseError &) {
        ok = false;
    }
    // The statements as they ran, the failed one last.
    GuardarSQLDebug(
        QStringLiteral("EdicionComprobante"), QString::fromLatin1(nombre), volcado.join(u'\n'));
    return ok;
}

// Rows of a draft child table (vehicles, lots) for the draft lines whose base line has them, and
// the mark of those lines; lines that have theirs already are left alone, so that a second base
// does not double them.
void copiarHijos(qint64 idTmp, const QString &tabla, const QString &columnas, const QString &origen,
    const QString &marca, QStringList &volcado)
{
    // `columnas` and `origen` must use the alias D for the draft line and O for the stored child
    // row. The draft lines have to be inserted first, as the join goes through the origin they
    // carry.
    const auto tmp
        = [&](platform::Query &q) { q.paramByName(QStringLiteral("tmp")).setAsInteger(idTmp); };
    // One text serves both column lists: the SELECT uses "D.Id_Articulo, O.Id_Vehiculo" and the
    // INSERT the same without its prefixes, "Id_Articulo, Id_Vehiculo". The NOT EXISTS test looks
    // at the table as it was before the statement, so a line with two children receives both.
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO %1 (Id_TmpComp, Id_TmpCompDet, %2)")
                .arg(tabla,
                    QString(columnas).remove(QRegularExpression(QStringLiteral("\\b[DO]\\.")))),
            QStringLiteral("SELECT D.Id_TmpComp, D.Id_TmpCompDet, ") + columnas,
            QStringLiteral("FROM TMP_ComprobanteDetalle AS D JOIN ") + origen,
            QStringLiteral("WHERE (D.Id_TmpComp = :tmp) AND NOT EXISTS (SELECT 1 FROM %1 AS X "
                           "WHERE X.Id_TmpCompDet = D.Id_TmpCompDet)")
                .arg(tabla) },
        anotado(tmp, volcado));
    // The mark is set on each draft line that has child rows, including those that had them
    // before; setting it again changes nothing.
    EjecutarEnUnidad({ QStringLiteral("UPDATE TMP_ComprobanteDetalle SET ") + marca,
                         QStringLiteral("WHERE (Id_TmpComp = :tmp) AND Id_TmpCompDet IN (SELECT "
                                        "Id_TmpCompDet FROM %1 WHERE Id_TmpComp = :tmp)")
                             .arg(tabla) },
        anotado(tmp, volcado));
}

// Child rows are found by the origin line the draft line names. Those whose Estado is not 20 stay
// behind, and the article is taken from the draft line.
void copiarVehiculos(qint64 idTmp, QStringList &volcado)
{
    copiarHijos(idTmp, QStringLiteral("TMP_CompDetalleVehiculos"),
        QStringLiteral("D.Id_Articulo, O.Id_Vehiculo"),
        QStringLiteral("VehiculosComprobantes AS O ON (O.Id_CompDetalle = D.Id_CompDetalleOri) "
                       "AND (O.Estado = 20)"),
        QStringLiteral("TieneVehiculo = 'Ok'"), volcado);
}

// Same route as the vehicles but with no condition on state, and with the article taken from the
// lot row. The lines are marked with two columns, TieneLote and UsaLotesSeries.
void copiarLotes(qint64 idTmp, QStringList &volcado)
{
    copiarHijos(idTmp, QStringLiteral("TMP_CompDetalleLotes"),
        QStringLiteral("O.Id_Articulo, O.Id_Lote, O.Lote, O.FVtoLote, O.Partida, O.FVtoPartida"),
        QStringLiteral("CompDetalleCalcLotes AS O ON O.Id_CompDetalle = D.Id_CompDetalleOri"),
        QStringLiteral("TieneLote = 'Ok', UsaLotesSeries = TRUE"), volcado);
}

// Blank text, as an empty field may give, becomes a default amount without going through the text
// conversion.
TImporte decimal(const QString &texto)
{
    return texto.trimmed().isEmpty() ? TImporte() : TImporte::DesdeTexto(texto);
}

// A missing action counts as a disabled one, so the vehicle and lot steps are skipped on a screen
// that does not have it.
bool accionActiva(const QAction *a)
{
    return a && a->isEnabled();
}

// The highest line number of the draft and its line count.
std::pair<int, int> renglonesBorrador(qint64 idTmp)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT COALESCE(MAX(NroRenglon), 0) AS Ultimo, "
                                        "COUNT(*) AS Cantidad"),
                           QStringLiteral("FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = :tmp") },
        QStringLiteral("tmp"), idTmp);
    return { int(q->fieldByName(QStringLiteral("Ultimo")).asInteger()),
        int(q->fieldByName(QStringLiteral("Cantidad")).asInteger()) };
}

// The draft lines from the companion lines of a stored voucher: the columns the copy sets (an
// empty expression leaves the column to its default), then every other column both tables have.
// `resto` ends the statement (conditions after the voucher's, order, limit).
void insertarRenglones(qint64 idTmp, qint32 idComp, const QList<TValorColumna> &propias,
    const QStringList &resto, const std::function<void(platform::Query &)> &parametros,
    QStringList &volcado)
{
    // `nombres` holds every column the copy decides on, even those it omits, while `columnas` and
    // `valores` grow together and must stay paired by position.
    QStringList nombres;
    QStringList columnas;
    QStringList valores;
    for (const TValorColumna &v : propias) {
        nombres << v.columna;
        // A column with an empty expression is left out of the INSERT but stays in `nombres`, so
        // the loop over the common columns does not bring it back.
        if (!v.expresion.isEmpty()) {
            columnas << v.columna;
            valores << v.expresion;
        }
    }
    for (const QString &c : columnasRenglonComunes(nombres)) {
        columnas << c;
        valores << QStringLiteral("CL.") + c;
    }
    // The join with the draft header is what lets expressions such as T.Tipo or T.Id_PtoVta give
    // the lines the draft's own data instead of the stored voucher's. Without that header row no
    // line is inserted.
    EjecutarEnUnidad(
        QStringList { QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, ")
                + columnas.join(QStringLiteral(", ")) + QLatin1Char(')'),
            QStringLiteral("SELECT :tmp, ") + valores.join(QStringLiteral(", ")),
            QStringLiteral("FROM CompDetallesCalc AS CL"),
            QStringLiteral("JOIN TMP_Comprobante AS T ON T.Id_TmpComp = :tmp"),
            QStringLiteral("WHERE (CL.Id_Comp = :comp)") }
            + resto,
        anotado(borradorYComprobante(idTmp, idComp, parametros), volcado));
}

// The similar copy and the edit copy: header and every line of the stored voucher.
bool copiarComprobanteEntero(TEdicionComprobante &frm, qint32 idComp, bool paraEditar)
{
    // With no draft there is nothing to fill, and that counts as success.
    const qint64 idTmp = frm.IdCompTmp();
    if (idTmp == 0)
        return true;
    asentarBorrador(frm);
    // VENCE comes only with this copy; the copy from a base does not touch the draft's. The
    // reference numbers (NroPedido, NroRemito and the like) are not in the list, so the draft
    // keeps its own.
    QList<TValorColumna> cabecera = deCL(columnasEntrega() + columnasCabecera());
    cabecera << TValorColumna { QStringLiteral("VENCE"), QStringLiteral("CL.VENCE") }
             << TValorColumna { QStringLiteral("Estado"), QStringLiteral("98") };

    // Columns the copy sets; the rest of the line comes as stored.
    QList<TValorColumna> propias {
        { QStringLiteral("Id_Entidad"), QStringLiteral("T.Id_Entidad") },
        { QStringLiteral("Id_Sucursal"), QStringLiteral("T.Id_Sucursal") },
        { QStringLiteral("Id_PtoVta"), QStringLiteral("T.Id_PtoVta") },
        { QStringLiteral("Tipo"), QStringLiteral("T.Tipo") },
        { QStringLiteral("Estado"), QStringLiteral("98") },
    };
    // An edit must stay tied to what was stored: each line keeps its companion identifier and the
    // links to its bases, while TipoArticulo falls to the column's default. In the other branch
    // Id_ComprobanteOri and Id_CompDetalleCalcOri become 0, and
    // ActualizarEntregadosComprobanteBase passes over lines where either is 0.
    if (paraEditar) {
        propias << TValorColumna { QStringLiteral("Id_CompDetalleCalc"),
            QStringLiteral("CL.Id_CompDetalleCalc") }
                << TValorColumna { QStringLiteral("Id_ComprobanteOri"),
                       QStringLiteral("CL.Id_ComprobanteOri") }
                << TValorColumna { QStringLiteral("Id_CompDetalleOri"),
                       QStringLiteral("CL.Id_CompDetalleOri") }
                << TValorColumna { QStringLiteral("Id_CompDetalleCalcOri"),
                       QStringLiteral("CL.Id_CompDetalleCalcOri") }
                << TValorColumna { QStringLiteral("TipoArticulo"), QString() };
    } else {
        // A new voucher delivers nothing of the copied voucher's own bases: its lines keep no
        // link that a later base copy would count again at save.
        propias << TValorColumna { QStringLiteral("Id_CompDetalleOri"),
            QStringLiteral("CL.Id_CompDetalleOri") }
                << TValorColumna { QStringLiteral("Id_ComprobanteOri"), QStringLiteral("0") }
                << TValorColumna { QStringLiteral("Id_CompDetalleCalcOri"), QStringLiteral("0") }
                << TValorColumna { QStringLiteral("PuedeSuperarCantidad"), QStringLiteral("TRUE") }
                << TValorColumna { QStringLiteral("CantidadOriginal"), QStringLiteral("0") }
                << TValorColumna { QStringLiteral("TieneVehiculo"), QStringLiteral("''") };
    }

    const quint8 tipoDraft = quint8(
        frm.MyQCompTMP() ? frm.MyQCompTMP()->fieldByName(QStringLiteral("Tipo")).asInteger() : 0);
    const quint8 tipoCopiado = GetTipoComprobante(idComp);
    const bool ok = enUnidad(
        [&](QStringList &volcado) {
            actualizarCabecera(idTmp, idComp, cabecera, {}, volcado);
            // Lines an edit removed stay deleted: they never come back.
            insertarRenglones(idTmp, idComp, propias,
                { QStringLiteral("AND NOT(IFNULL(CL.Estado, 0) = 22)"),
                    QStringLiteral("ORDER BY CL.NroRenglon, CL.Id_CompDetalleCalc") },
                {}, volcado);
            // A credit note carries the vehicles of the invoice it reverses.
            if (!paraEditar && accionActiva(frm.ActUsaVehiculos)
                && TiposNotasCredito.contiene(tipoDraft) && TiposFacturas.contiene(tipoCopiado)) {
                // copiarVehiculos only adds rows and skips lines that have some, so rows left from
                // an earlier copy would otherwise remain in the draft.
                EjecutarEnUnidad(
                    { QStringLiteral(
                        "DELETE FROM TMP_CompDetalleVehiculos WHERE Id_TmpComp = :tmp") },
                    anotado(
                        [&](platform::Query &q) {
                            q.paramByName(QStringLiteral("tmp")).setAsInteger(idTmp);
                        },
                        volcado));
                copiarVehiculos(idTmp, volcado);
            }
        },
        paraEditar ? "CopiarComprobanteParaEditar" : "CopiarComprobanteSimilar");
    // Reread after a failure too, so that the datasets show what the tables hold and not what the
    // copy attempted.
    ReleerBorradorFacturador(frm);
    return ok;
}

// The pair of states (done, pending) a base voucher and its lines take.
std::pair<quint8, quint8> estadosBase(quint8 tipoBase, quint8 tipoGuardado)
{
    // The order of the tests matters: a work order as base decides before the kind of voucher
    // being saved. A work order taken by a DespachoAPlaza therefore gets Finalizado or Pendiente,
    // not Asignado or NoAsignado.
    if (tipoBase == TipoCmp::OrdenTrabajo)
        return { Estados::Finalizado, Estados::Pendiente };
    if (tipoGuardado == TipoCmp::DespachoAPlaza)
        return { Estados::Asignado, Estados::NoAsignado };
    return { Estados::Facturado, Estados::NoFacturado };
}

} // namespace

// Accepts digits separated by single commas, such as "12,40,7". An empty text, "12," and "12, 40"
// are refused, so a caller has to remove spaces and deal with the empty list before asking.
bool EsListaIds(const QString &ids)
{
    static const QRegularExpression lista(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    return lista.match(ids).hasMatch();
}

// Adds the pending lines of one base to the draft, and may be called once for each of several
// bases. An empty `ids` takes all pending lines. False means a malformed list, a base without
// identifier or a failed unit; the fields of the screen are changed only after success.
bool CopiarComprobanteATmp(TEdicionComprobante &frm, const TRComprobante &base, const QString &ids)
{
    const qint64 idTmp = frm.IdCompTmp();
    if (idTmp == 0)
        return true;
    const QString idsRenglones = QString(ids).remove(u' ');
    if (!idsRenglones.isEmpty() && !EsListaIds(idsRenglones)) {
        MsjError(QStringLiteral("La lista de renglones a copiar no es válida: sólo admite números "
                                "separados por comas."));
        return false;
    }
    if (base.IdComprobante == 0)
        return false;
    asentarBorrador(frm);
    const quint8 tipo = base.TipoComprobante;
    const bool esRemito = TiposRemitos.contiene(tipo);

    // The base's legal number goes into the reference column of its kind.
    const QString nroLegal = FormatearNroLegal(base.NroPtoVta, base.NroComprobante);
    QList<TValorColumna> cabecera;
    // This tests the single type Remito, not the TiposRemitos set behind esRemito, which governs
    // the reference number, the vehicles and the lots.
    if (tipo == TipoCmp::Remito)
        cabecera << deCL(columnasRemito());
    if (tipo == TipoCmp::Invoice)
        cabecera << deCL(columnasInvoice());
    cabecera << deCL(columnasCabecera());
    // A reference that is not of the base's own kind is carried over from the base, so the chain
    // is kept: a delivery note made from an order writes its own number in NroRemito and passes on
    // the order number it holds in NroPedido.
    const auto referencia = [&](const char *columna, bool propia) {
        const QString c = QString::fromLatin1(columna);
        cabecera << TValorColumna { c,
            propia ? QStringLiteral(":nroLegal") : QStringLiteral("CL.") + c };
    };
    referencia("NroPedido", tipo == TipoCmp::NotaPedido);
    referencia("NroRemito", esRemito || tipo == TipoCmp::RemitoCompra);
    referencia("NroPresup", tipo == TipoCmp::Presupuesto);
    referencia("NroOCompra", tipo == TipoCmp::OrdenCompra);
    referencia("NroOTrabajo", tipo == TipoCmp::OrdenTrabajo);
    cabecera << TValorColumna { QStringLiteral("Responsable"), QStringLiteral("CL.Responsable") }
             << TValorColumna { QStringLiteral("Estado"), QStringLiteral("98") };

    // The three origin columns are what the save later uses to find the base line. Quantities come
    // from what is pending: a line of 10 with 4 delivered enters as 6 in Cantidad, CantTotal and
    // CantidadOriginal. Numbering goes on from the draft's last line: after 5, three base lines
    // numbered 1, 2 and 4 become 6, 7 and 8, since the window counts rows and not the stored
    // numbers.
    const QList<TValorColumna> propias {
        { QStringLiteral("Id_ComprobanteOri"), QStringLiteral(":comp") },
        { QStringLiteral("Id_CompDetalleOri"), QStringLiteral("CL.Id_CompDetalle") },
        { QStringLiteral("Id_CompDetalleCalcOri"), QStringLiteral("CL.Id_CompDetalleCalc") },
        { QStringLiteral("Id_Entidad"), QStringLiteral("T.Id_Entidad") },
        { QStringLiteral("Id_Sucursal"), QStringLiteral("T.Id_Sucursal") },
        { QStringLiteral("Id_PtoVta"), QStringLiteral("T.Id_PtoVta") },
        { QStringLiteral("Tipo"), QStringLiteral("T.Tipo") },
        // After the lines the draft already has, in the base's order.
        { QStringLiteral("NroRenglon"),
            QStringLiteral(":ultimo + ROW_NUMBER() OVER (ORDER BY CL.NroRenglon, "
                           "CL.Id_CompDetalleCalc)") },
        { QStringLiteral("Cantidad"), QStringLiteral("CL.Pendiente") },
        { QStringLiteral("CantTotal"), QStringLiteral("CL.Pendiente") },
        { QStringLiteral("CantidadOriginal"), QStringLiteral("CL.Pendiente") },
        { QStringLiteral("PuedeSuperarCantidad"), QStringLiteral(":puedeSuperar") },
        // Goods the base already moved are not moved again, and the other way round.
        { QStringLiteral("AfectaStock"),
            QStringLiteral(
                "IF(COALESCE(CL.Id_Articulo, 0) = 0, FALSE, NOT COALESCE(CL.AfectaStock, "
                "FALSE))") },
    };
    // Lines from an order, a work order or a delivery note carry false in PuedeSuperarCantidad;
    // those from any other kind of base carry true.
    const bool puedeSuperar
        = !(tipo == TipoCmp::NotaPedido || tipo == TipoCmp::OrdenTrabajo || esRemito);

    const bool ok = enUnidad(
        [&](QStringList &volcado) {
            actualizarCabecera(
                idTmp, base.IdComprobante, cabecera,
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("nroLegal")).setAsString(nroLegal);
                },
                volcado);
            // Must be read before the new lines go in, as both the numbering and the room left
            // depend on the lines already there.
            const auto [ultimo, cantidad] = renglonesBorrador(idTmp);
            // Purchases have no line limit and leave this text empty. With a limit of 20 and 18
            // lines present it is "LIMIT 2"; with 20 or more it is "LIMIT 0", which copies no line
            // and still succeeds. The max keeps out a negative limit, which the server rejects.
            QString limite;
            if (!frm.EsCompra)
                limite
                    = QStringLiteral("LIMIT %1").arg(std::max(0, LimiteRenglones(frm) - cantidad));
            // Lines without an article come along even when nothing is pending. The order has to
            // match the one inside ROW_NUMBER: the limit then cuts the last lines, and those that
            // enter are numbered without gaps.
            insertarRenglones(
                idTmp, base.IdComprobante, propias,
                { QStringLiteral("  AND ((:ids = '') OR FIND_IN_SET(CL.Id_CompDetalle, :ids))"),
                    QStringLiteral(
                        "  AND ((CL.Pendiente > 0) OR (COALESCE(CL.Id_Articulo, 0) = 0))"),
                    QStringLiteral("ORDER BY CL.NroRenglon, CL.Id_CompDetalleCalc"), limite },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("ids")).setAsString(idsRenglones);
                    q.paramByName(QStringLiteral("ultimo")).setAsInteger(ultimo);
                    q.paramByName(QStringLiteral("puedeSuperar")).setAsBoolean(puedeSuperar);
                },
                volcado);
            // Vehicles and lots come after the lines because they are joined through the
            // Id_CompDetalleOri just inserted.
            if (esRemito && accionActiva(frm.ActUsaVehiculos))
                copiarVehiculos(idTmp, volcado);
            if (esRemito && accionActiva(frm.ActArticulosUsaLotesSerie))
                copiarLotes(idTmp, volcado);
        },
        "CopiarComprobanteATmp");
    // The rereading also has to come before PorcRecargo is looked at below, so that the value
    // tested is the one copied from the base.
    ReleerBorradorFacturador(frm);
    // A failed copy changed nothing: the bases copied before still count.
    if (!ok)
        return false;
    // From here on the save counts deliveries: ActualizarEntregadosComprobanteBase does nothing
    // while this is false.
    frm.ProcesandoComprobanteBase = true;
    // True when the copied header brings a surcharge other than zero: 5 gives true, 0 gives false.
    frm.YaAplicoRecargo = frm.MyQCompTMP()
        && !decimal(frm.MyQCompTMP()->fieldByName(QStringLiteral("PorcRecargo")).asDecimal())
                .EsCero();
    // Holds only the latest base copied. With several bases, the Id_ComprobanteOri of each line
    // tells which one it came from.
    frm.IdCompOri = base.IdComprobante;
    return true;
}

// Loads the stored voucher's record and copies with an empty list, that is, all its pending lines.
// If the record cannot be loaded the draft is left untouched.
bool CopiarComprobanteATmp(TEdicionComprobante &ed, qint32 idComp)
{
    TRComprobante base;
    return CargarComprobante(idComp, base) && CopiarComprobanteATmp(ed, base, QString());
}

// Takes quantities as stored, not what is pending. Lines already in the draft are neither removed
// nor renumbered, and the copied ones keep their stored NroRenglon.
bool CopiarComprobanteSimilar(TEdicionComprobante &frm, qint32 idComp)
{
    return copiarComprobanteEntero(frm, idComp, false);
}

// Brings the lines with their identifiers and base links, so the draft still points to the stored
// rows it came from.
bool CopiarComprobanteParaEditar(TEdicionComprobante &frm, qint32 idComp)
{
    return copiarComprobanteEntero(frm, idComp, true);
}

// Starts the delivery count of vouchers that can later serve as a base: a line of 10 gets
// ENTREGADO 0 and Pendiente 10. Other types return early and their lines keep the values they had.
void InicializarPendientesTmp(TEdicionComprobante &frm)
{
    const qint64 idTmp = frm.IdCompTmp();
    if (idTmp == 0 || !frm.MyQCompTMP())
        return;
    // A quantity still being edited has to reach the table first, or Pendiente would be set from
    // the old one.
    asentarBorrador(frm);
    const quint8 tipo = quint8(frm.MyQCompTMP()->fieldByName(QStringLiteral("Tipo")).asInteger());
    if (tipo != TipoCmp::NotaPedido && tipo != TipoCmp::PresupuestoCompra
        && tipo != TipoCmp::OrdenTrabajo && !TiposRemitos.contiene(tipo))
        return;
    EjecutarEnUnidad({ QStringLiteral("UPDATE TMP_ComprobanteDetalle"),
                         QStringLiteral("SET ENTREGADO = 0, Pendiente = Cantidad"),
                         QStringLiteral("WHERE Id_TmpComp = :tmp") },
        [idTmp](platform::Query &q) { q.paramByName(QStringLiteral("tmp")).setAsInteger(idTmp); });
    // The update went past the dataset, which would otherwise go on showing the former values.
    frm.MyQCompDetTMP()->refresh();
}

// Takes the quantities of the draft lines off their base lines, sets the state of those lines and
// of the base vouchers, and records which bases were affected. The quantities are added to what is
// stored, so running it twice for one save counts the delivery twice. It does not use enUnidad: a
// database error is not turned into false here.
bool ActualizarEntregadosComprobanteBase(TEdicionComprobante &frm, const TRComprobante &comp)
{
    if (!frm.ProcesandoComprobanteBase || frm.IdCompTmp() == 0)
        return true;
    struct TRenglonBase
    {
        qint32 idOri;
        qint64 idDetalleOri;
        qint64 idCalcOri;
        TImporte cantidad;
    };
    QList<TRenglonBase> renglones;
    {
        // Lines typed by hand and those of a similar copy have no origin identifiers and are
        // filtered out. All rows are read into memory and the query ends with this block, before
        // the updates begin.
        auto q = LeerDtMod(
            { QStringLiteral("SELECT Id_ComprobanteOri, Id_CompDetalleOri, "
                             "Id_CompDetalleCalcOri, CantTotal"),
                QStringLiteral("FROM TMP_ComprobanteDetalle"),
                QStringLiteral(
                    "WHERE (Id_TmpComp = :tmp) AND (COALESCE(Id_CompDetalleCalcOri, 0) <> 0)"),
                QStringLiteral("  AND (COALESCE(Id_ComprobanteOri, 0) <> 0)"),
                QStringLiteral("ORDER BY NroRenglon, Id_TmpCompDet") },
            QStringLiteral("tmp"), frm.IdCompTmp());
        for (q->first(); !q->eof(); q->next())
            renglones << TRenglonBase {
                qint32(q->fieldByName(QStringLiteral("Id_ComprobanteOri")).asInteger()),
                q->fieldByName(QStringLiteral("Id_CompDetalleOri")).asInteger(),
                q->fieldByName(QStringLiteral("Id_CompDetalleCalcOri")).asInteger(),
                decimal(q->fieldByName(QStringLiteral("CantTotal")).asDecimal())
            };
    }
    // Every base of the draft, in the order its lines come, with its own pair of states.
    QList<qint32> bases;
    // The hashes give quick access but no order, so `bases` keeps the order of first appearance.
    // Several lines of one base look up its type only once.
    QHash<qint32, std::pair<quint8, quint8>> estados;
    QHash<qint32, quint8> tiposBase;
    for (const TRenglonBase &r : renglones)
        if (!estados.contains(r.idOri)) {
            bases << r.idOri;
            auto t = LeerDtMod(
                { QStringLiteral(
                    "SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = :id") },
                QStringLiteral("id"), r.idOri);
            // A base not found in Facturas gets type 0, which is also what its record of affected
            // vouchers will show.
            const quint8 tipoBase = t->eof()
                ? 0
                : quint8(t->fieldByName(QStringLiteral("TipoComprobante")).asInteger());
            estados.insert(r.idOri, estadosBase(tipoBase, comp.TipoComprobante));
            tiposBase.insert(r.idOri, tipoBase);
        }
    // Works line by line, so two draft lines from the same base line are both counted. With 4
    // delivered and 6 pending, taking 5 leaves 9 and 1, still pending; taking 6 leaves 10 and 0,
    // done; taking 8 leaves 12 and -2, done as well.
    for (const TRenglonBase &r : renglones) {
        const auto [hecho, pendiente] = estados.value(r.idOri);
        auto q = ConsultaDtMod({ QStringLiteral("UPDATE CompDetallesCalc"),
            QStringLiteral("SET Entregado = COALESCE(Entregado, 0) + :q, "
                           "Pendiente = COALESCE(Pendiente, 0) - :q"),
            QStringLiteral("WHERE Id_CompDetalleCalc = :calc") });
        // The quantity is cut, not rounded up, to the screen's CDU decimals: with 2, a quantity of
        // 1.239 counts as 1.23. The same :q is added to one column and taken from the other, so
        // their sum does not change.
        ImporteParam(q->paramByName(QStringLiteral("q")),
            r.cantidad.Redondear(frm.CDU, TModoRedondeo::Truncar));
        q->paramByName(QStringLiteral("calc")).setAsInteger(r.idCalcOri);
        q->execSql();
        // Runs after the first update because it decides on the Pendiente that update has just
        // lowered.
        q->setSql({ QStringLiteral("UPDATE CompDetallesCalc"),
            QStringLiteral("SET Estado = IF(Pendiente <= 0, :hecho, :pendiente)"),
            QStringLiteral("WHERE Id_CompDetalleCalc = :calc") });
        q->paramByName(QStringLiteral("hecho")).setAsInteger(hecho);
        q->paramByName(QStringLiteral("pendiente")).setAsInteger(pendiente);
        q->paramByName(QStringLiteral("calc")).setAsInteger(r.idCalcOri);
        q->execSql();
        // Id_CompDetalleOri is the Id_Venta of the base line, which receives the same state as its
        // companion. When it is 0 there is no such row to bring into line.
        if (r.idDetalleOri != 0) {
            // Without table aliases: the save may hold the tables under LOCK TABLES.
            q->setSql({ QStringLiteral("UPDATE Ventas"),
                QStringLiteral("SET Estado = (SELECT Estado FROM CompDetallesCalc WHERE "
                               "Id_CompDetalleCalc = :calc)"),
                QStringLiteral("WHERE Id_Venta = :venta") });
            q->paramByName(QStringLiteral("calc")).setAsInteger(r.idCalcOri);
            q->paramByName(QStringLiteral("venta")).setAsInteger(r.idDetalleOri);
            q->execSql();
        }
    }
    // Needs the loop above to have finished, because the count reads the new pending quantities of
    // all the base's lines, including those the draft did not take.
    for (const qint32 idOri : bases) {
        // A line delivered beyond its quantity (negative pending) is done, as its own state
        // says: only lines still pending keep the voucher pending.
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE Facturas"),
                QStringLiteral("SET Estado = IF((SELECT COUNT(*) FROM CompDetallesCalc WHERE "
                               "(Id_Comp = :id) AND (Pendiente > 0)) = 0, :hecho, :pendiente)"),
                QStringLiteral("WHERE Id_Comprobante = :id") },
            [idOri, estado = estados.value(idOri)](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(idOri);
                q.paramByName(QStringLiteral("hecho")).setAsInteger(estado.first);
                q.paramByName(QStringLiteral("pendiente")).setAsInteger(estado.second);
            });
        // Written here with the records' own values: the shared writer reads dates and types
        // through stored functions that name their tables by aliases a save under table locks
        // does not hold.
        if (comp.IdComprobante == 0)
            return false;
        // One row for each base, and each carries the full total of the new voucher: a voucher of
        // 1000 made from two bases writes two rows of 1000. The balances before and after are
        // written as 0.
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos(Fecha, Tipo, TipoSub, "
                             "TipoAfectado, Id_Comprobante, Id_SubComprobante, "
                             "Id_ComprobanteAfectado, SaldoAnt, ImporteAplicado, SaldoPos, "
                             "Estado)"),
                QStringLiteral(
                    "VALUES (:fecha, :tipo, NULL, :tipoAfectado, :comp, NULL, :afectado, 0, "
                    ":aplicado, 0, :estado)") },
            [&comp, idOri, tipoBase = tiposBase.value(idOri)](platform::Query &q) {
                // A date that does not convert to a valid one is stored as null.
                const QDate fecha = FechaAQDate(comp.Fecha);
                if (fecha.isValid())
                    q.paramByName(QStringLiteral("fecha")).setAsDate(fecha);
                else
                    q.paramByName(QStringLiteral("fecha")).setNull();
                q.paramByName(QStringLiteral("tipo")).setAsInteger(comp.TipoComprobante);
                q.paramByName(QStringLiteral("tipoAfectado")).setAsInteger(tipoBase);
                q.paramByName(QStringLiteral("comp")).setAsInteger(comp.IdComprobante);
                q.paramByName(QStringLiteral("afectado")).setAsInteger(idOri);
                ImporteParam(q.paramByName(QStringLiteral("aplicado")), comp.Total);
                // This is the state of the voucher being saved, not the one just given to the
                // base.
                q.paramByName(QStringLiteral("estado")).setAsInteger(comp.Estado);
            });
    }
    return true;
}
