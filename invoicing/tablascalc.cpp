/*
 * Copies a voucher's draft from the TMP_ tables into its companion tables, by building SQL scripts
 * and running each one in a unit of work. Two ordered column lists drive the text of the header
 * and line statements, for inserts and updates alike. A new voucher is copied on the server with
 * INSERT ... SELECT, or from literals when the draft's rows exist only in the save's memory; an
 * edit updates the rows it came from and inserts the lines it added. The scripts end in
 * correrGuion, which binds the parameters and returns the rows of the first statement, so the
 * order of the statements matters to the callers.
 */
#include "invoicing/tablascalc.h"

#include "invoicing/registrocomprobantetmp.h"

#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "invoicing/registrocomprobantetmp.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace {

// A companion column copied from the draft column of the same name; `refresca`: an edit-save
// writes it again.
struct TColumna
{
    QString nombre;
    bool refresca;
};

// Appends in the order given, so the sequence of calls in the two lists below is the column order
// of the generated SQL. The names go into the text as they are, with no quoting.
void agregar(
    std::vector<TColumna> &cols, std::initializer_list<const char *> nombres, bool refresca)
{
    for (const char *n : nombres)
        cols.push_back({ QString::fromLatin1(n), refresca });
}

// ComprobantesCalc in the order of the insertion, without Id_Comp and Estado (not draft copies).
const std::vector<TColumna> &columnasCabecera()
{
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid.
    static const std::vector<TColumna> cols = [] {
        std::vector<TColumna> c;
        // A new call starts wherever the flag changes. These columns are written by the first save
        // only: an edit leaves the stored point of sale, date, number and company data as they
        // were, whatever its draft holds.
        agregar(c,
            { "Id_Entidad", "Id_Sucursal", "Id_PtoVta", "NroPtoVta", "Fecha", "Tipo", "Numero",
                "Id_Empresa", "CodEmpresa", "EmpresaNombre", "CUIT", "TipoDocEmpresa", "CodCondIVA",
                "Id_Concepto", "NROINGBRUTOS", "DIRECCION", "LOCALIDAD", "PROVINCIA", "CodPROV",
                "Id_Pais", "TELEFONO", "CODPOSTAL", "CONTACTO", "HORARIO", "Observaciones",
                "EmpresaTieneCtaCte", "DivisaCtaCte", "Saldo_CtaCte", "Limite_CtaCte" },
            false);
        agregar(c,
            { "Id_Vendedor", "CodigoVendedor", "Id_Garante", "CodigoGarante",
                "CodigoProveedorParaElCliente", "PorcDescuento", "PorcRecargo",
                "PrecioSeleccionado", "DivisaComprobante", "CotizacionDivisaComprobante",
                "DivisaEq", "CotizacionDivisaEq", "Expreso" },
            true);
        agregar(c, { "Id_EmpLugEntrega" }, false);
        agregar(c,
            { "DireccionEntrega", "LocalidadEntrega", "CodigoProvinciaEntrega", "ProvinciaEntrega",
                "Id_PaisEntrega", "Id_Transporte", "CodTransporte" },
            true);
        agregar(c, { "NroRemito", "NroPresup", "NroPedido", "NroOCompra", "NroOTrabajo" }, false);
        agregar(c, { "CONCEPTO", "FConIVAIncluido" }, true);
        agregar(c, { "FECHA_y_Hora" }, false);
        agregar(c, { "VENCE" }, true);
        agregar(c, { "FechaEntregaMax" }, false);
        agregar(c,
            { "PorcComisionVendedor", "PorcComisionVendedorCalculada", "SubTotal1FRM",
                "SubTotal2FRM", "Subtotal3FRM", "ImporteIVAFRM", "ImporteDescuentoSinIVA",
                "ImporteDescuentoConIVA", "ImporteDescuentoFRM", "ImporteIVA", "ImporteIVAFinal",
                "ImporteIVARNIFinal", "ImporteIVARNIFRM" },
            true);
        // Adds 36 names grouped by number: PorcIVA1, BaseImpIVA1, NoGrabadoIVA1, ImporteIVA1, then
        // the same four with 2, up to 9. The ImporteIVA without a digit in the group above is a
        // column of its own.
        for (int n = 1; n <= 9; ++n)
            for (const char *base : { "PorcIVA", "BaseImpIVA", "NoGrabadoIVA", "ImporteIVA" })
                c.push_back({ QString::fromLatin1(base) + QString::number(n), true });
        agregar(c,
            { "NetoGravado", "NetoNoGravado", "NetoTotal", "NetoGravadoFinal", "NetoNoGravadoFinal",
                "NetoTotalFinal", "NetoComputableFinal", "NetoNoComputableFinal",
                "ImportePercepcionesTotal", "ImporteImpInternoTotal", "ImporteImpInternoPorc",
                "ImporteImpInternoFijo", "ImporteImpInternoTotalFinal",
                "ImporteImpInternoPorcFinal", "ImporteRetencionunitaria", "TotalIVAIncluidoFinal",
                "TotalSinIVAIncluidoFinal", "ImporteComisionVendedor", "TotalFinal",
                "TotalRNIFinal", "IVAPantalla", "IVARNIPantalla", "SubTotalPantalla",
                "TotalPantalla", "TotalCosto", "TotalGanancia", "Tasa", "Peso", "Volumen", "Piezas",
                "CantArticulos", "CantBultos", "Id_CondicionPago", "CondPago", "Nota", "Preguntar",
                "MultPiezas" },
            true);
        // The electronic, fiscal and authorisation values stay as first stored, so saving an edit
        // cannot overwrite them with what its draft has.
        agregar(c,
            { "EsConcepto", "EsFE", "EsFEx", "EsFiscal", "AfectoStock", "Autorizado", "CAIE",
                "CAIEVto", "Responsable" },
            false);
        return c;
    }();
    return cols;
}

// CompDetallesCalc in the order of the insertion, without Id_Comp (the voucher's id).
const std::vector<TColumna> &columnasRenglon()
{
    // Id_CompDetalleCalc is left out on purpose of the copy: it is the key by which an edit joins
    // a draft line to its companion row, and a NULL there marks a line added in the edit.
    static const std::vector<TColumna> cols = [] {
        std::vector<TColumna> c;
        // The id of the stored line must already be in the draft when the server makes the copy;
        // guionDesdeLectura looks it up in Ventas instead.
        agregar(c, { "Id_CompDetalle" }, true);
        agregar(c, { "Id_Entidad" }, false);
        agregar(c,
            { "Id_Sucursal", "Id_PtoVta", "Tipo", "NroRenglon", "Id_ComprobanteOri",
                "Id_CompDetalleOri", "Id_CompDetalleCalcOri" },
            true);
        agregar(c, { "Inicializo" }, false);
        agregar(c,
            { "ImportePantalla", "ImportePantallaSD", "ImportePantallaunitario",
                "ImportePantallaunitarioSD", "CostoPantallaunitario", "CostoPantallaTotal",
                "GananciaPantallaunitario", "GananciaPantallaTotal", "PrecioBase", "PorcGravadoIVA",
                "Id_TasaIVA", "PorcAlicuotaIVA", "ImporteNetoGravadoBase",
                "ImporteNetoNoGravadoBase", "ImporteNetoTotalBase", "ImporteIVABase",
                "ImporteIVARNIBase", "ImporteNetoComputableBase", "ImporteNetoNoComputableBase",
                "CostoNoGravado", "CostoNeto", "PorcImpuestoInterno", "ImporteImpInternoFijoBase",
                "ImporteImpInternoPorcBase", "ImporteImpInternoTotalBase",
                "ImporteImpuestosDescontablesBase", "TotalImpuestoIncluidoFinal",
                "TotalSinImpuestoIncluidoFinal", "TotalImpuestoIncluido",
                "TotalSinImpuestoIncluido", "ImporteRetencionunitaria", "TotalCDescFRM",
                "TotalSDescFRM", "TotalxCantCDescFRM", "TotalxCantSDescFRM",
                "TotalxCantNetoGravadoCDescFRM", "TotalxCantNetoNoGravadoCDescFRM", "Id_Articulo",
                "CodigoArticulo", "CodigoArticuloAnterior", "CodigoExtensoArticulo",
                "CodigoArticuloProveedor" },
            true);
        agregar(c, { "TipoArticulo" }, false);
        agregar(c,
            { "Unidades", "Descripcion", "Observacion", "DivisaArticulo", "CotizacionDivisa",
                "Concepto", "Id_Despacho", "DESPACHO", "ORIGEN", "ADUANA", "Id_Unidad", "Cantidad",
                "CantTotal", "USARCantTotal", "Piezas", "CantidadDias", "Paquetes",
                "UnidadesXPaquete", "TipoPrecio", "RecargoPublico", "RecargoFijoPublico",
                "PrecioOriginalArticulo", "CodActividadAfip", "ImporteComisionVendedor",
                "RubroComision", "RubroDescuento", "PorcDescuento", "PorcDescuentoRubro",
                "Porcentaje", "RUBRO", "ENTREGA", "ENTREGADO", "Pendiente", "Peso", "Volumen",
                "NOFACTURAR", "SOLOAPEDIDO", "Id_Marca", "Marca", "FechaVto", "FechaEntregaMax",
                "FechaDesde", "FechaHasta", "Id_Proveedor", "PuedeSuperarCantidad",
                "CantidadOriginal", "AfectaStock", "Id_Deposito", "Estado" },
            true);
        return c;
    }();
    return cols;
}

// The same text follows both INSERT INTO and SELECT in the line copy, which is what keeps each
// value under its own column.
QString lista(const std::vector<TColumna> &cols)
{
    QStringList l;
    for (const TColumna &c : cols)
        l << c.nombre;
    return l.join(QStringLiteral(", "));
}

// The draft expression a header column is copied from. Fecha is the date of the draft's date
// and time; the number is the record's when it has one: a number drawn at the end of the save
// is written there by the numbering, and the draft may still show the one proposed on screen.
QString expresionCabecera(const QString &columna)
{
    // A draft stamped at 14:30 gives the day alone, so Fecha cannot disagree with FECHA_y_Hora at
    // the insertion.
    if (columna == QLatin1String("Fecha"))
        return QStringLiteral("DATE(FECHA_y_Hora)");
    // Only a NULL :numero falls through to the draft's Numero; COALESCE would take an empty string
    // as the number.
    if (columna == QLatin1String("Numero"))
        return QStringLiteral("COALESCE(:numero, Numero)");
    return columna;
}

// The voucher's own state: its stored header's, the record's when that row is not there.
const QString kEstadoComprobante = QStringLiteral(
    "COALESCE((SELECT Facturas.Estado FROM Facturas WHERE Facturas.Id_Comprobante = :comp), "
    ":estado)");

// The insertion of the draft's lines, as lines of text of which only the last ends in a semicolon.
// condicionExtra is appended to the WHERE as it stands, so it has to start with AND or be empty.
// The rows go in by line number, and the draft id settles the order of lines that share one.
QStringList insercionRenglones(const QString &condicionExtra)
{
    return { QStringLiteral("INSERT INTO CompDetallesCalc(Id_Comp, ") + lista(columnasRenglon())
            + QStringLiteral(")"),
        QStringLiteral("SELECT :comp, ") + lista(columnasRenglon()),
        QStringLiteral("FROM TMP_ComprobanteDetalle"),
        QStringLiteral("WHERE (Id_TmpComp = :tmp)") + condicionExtra,
        QStringLiteral("ORDER BY NroRenglon, Id_TmpCompDet;") };
}

// What the draft has besides its header and lines; a table left out has no rows to copy.
struct TTablasBorrador
{
    // With all of them true the script is right for any draft: copying from a table without rows
    // inserts nothing. A false only saves the statement, so it may be set only when the count is
    // known to be zero.
    bool lotes = true, series = true, otrosTributos = true, expImp = true;
};

// Table names without aliases throughout: under LOCK TABLES an alias would need a lock of its own.
QStringList armarGuionGrabar(const TTablasBorrador &t)
{
    // Built by walking the same list that names the target columns, so expression and column match
    // by position; :comp goes in front and the state at the end of both.
    QStringList exprs;
    for (const TColumna &c : columnasCabecera())
        exprs << expresionCabecera(c.nombre);
    // The header has to stay the first statement, because its affected rows are the count
    // GrabarTablasCalc tests. One draft gives 1 and a missing one gives 0.
    QStringList s { QStringLiteral("INSERT INTO ComprobantesCalc(Id_Comp, ")
            + lista(columnasCabecera()) + QStringLiteral(", Estado)"),
        QStringLiteral("SELECT :comp, ") + exprs.join(QStringLiteral(", ")) + QStringLiteral(", ")
            + kEstadoComprobante,
        QStringLiteral("FROM TMP_Comprobante"), QStringLiteral("WHERE (Id_TmpComp = :tmp)"),
        QStringLiteral("LIMIT 1;") };
    s << insercionRenglones({});
    // Lots and series take Id_CompDetalle from their draft rows, so the ids of the stored lines
    // must be there before this runs.
    if (t.lotes)
        s << QStringList {
            QStringLiteral("INSERT INTO CompDetalleCalcLotes(Id_Entidad, Id_Comp, Id_CompDetalle, "
                           "Id_Articulo, Id_Lote, Lote, FVtoLote, Partida, FVtoPartida)"),
            QStringLiteral("  SELECT :entidad, :comp, Id_CompDetalle, Id_Articulo, Id_Lote, Lote, "
                           "FVtoLote, Partida, FVtoPartida"),
            QStringLiteral("  FROM TMP_CompDetalleLotes"),
            QStringLiteral("  WHERE (Id_TmpComp = :tmp);")
        };
    if (t.series)
        s << QStringList { QStringLiteral(
                               "INSERT INTO CompDetalleCalcLotesSeries(Id_Comp, Id_CompDetalle, "
                               "Id_Lote, Id_LoteSerie, NroSerie, Id_Articulo)"),
            QStringLiteral("  SELECT :comp, Id_CompDetalle, Id_Lote, Id_LoteSerie, NroSerie, "
                           "Id_Articulo"),
            QStringLiteral("  FROM TMP_CompDetalleLotesSeries"),
            QStringLiteral("  WHERE (Id_TmpComp = :tmp);") };
    // Taxes with a zero amount are not copied. Neither are those with a NULL one, since NOT(NULL =
    // 0) is NULL and the row does not pass the WHERE.
    if (t.otrosTributos)
        s << QStringList {
            QStringLiteral("INSERT INTO CompCalcOtrosTributos(Id_Comp, Id_Tributo, Id_GrupoAFIP, "
                           "Id_AgentePercRet, Id_Provincia, Concepto, Porc, BaseImp, Importe)"),
            QStringLiteral("  SELECT :comp, Id_Tributo, Id_GrupoAFIP, Id_AgentePercRet, "
                           "Id_Provincia, Concepto, Porc, BaseImp, Importe"),
            QStringLiteral("  FROM TMP_CompOtrosTributos"),
            QStringLiteral("  WHERE (Id_TmpComp = :tmp)AND NOT(Importe = 0);")
        };
    if (t.expImp)
        s << QStringList {
            QStringLiteral("INSERT INTO CompCalcExpImp(Id_Comp, Id_DestinoCmp, Id_Idioma, Ape, "
                           "IncoTerms, DetalleIncoTerms, OtrosDatosComerciales, "
                           "OtrosDatosGenerales,"),
            QStringLiteral("FOB, Flete, Seguro, DerechosDeImportacion, TasaEstadistica)"),
            QStringLiteral("  SELECT :comp, Id_DestinoCmp, Id_Idioma, Ape, IncoTerms, "
                           "DetalleIncoTerms, OtrosDatosComerciales, OtrosDatosGenerales, FOB, "
                           "Flete, Seguro, DerechosDeImportacion, TasaEstadistica"),
            QStringLiteral("  FROM TMP_CompExpImp"), QStringLiteral("  WHERE (Id_TmpComp = :tmp);")
        };
    return s;
}

// The full script, for a draft whose row counts are not known.
const QStringList &guionGrabar()
{
    static const QStringList sql = armarGuionGrabar({});
    return sql;
}

// Inside the save the draft was read with its row counts: the tables without rows are left out.
QStringList guionGrabar(qint64 idCompTmp)
{
    // No header read in advance means there are no counts to go by, so the script with the four
    // optional copies is used.
    const platform::Query *leida = detail::TLecturaUnicaBorrador::Cabecera(idCompTmp);
    if (!leida)
        return guionGrabar();
    const auto hay = [&](const char *campo) {
        return leida->fieldByName(QString::fromLatin1(campo)).asInteger() != 0;
    };
    const TTablasBorrador t { hay("LotesLeidos"), hay("SeriesLeidas"), hay("OtrosTributosLeidos"),
        hay("ExpImpLeidos") };
    // Each of the sixteen scripts is built once: the text is long and the same every save.
    static std::array<std::optional<QStringList>, 16> guiones;
    // The four flags make an index from 0 to 15: lots 1, series 2, other taxes 4, export data 8. A
    // draft with only lots and export data uses entry 1 + 8 = 9. Another optional table would need
    // a fifth bit and 32 entries.
    std::optional<QStringList> &guion = guiones[size_t(t.lotes) | size_t(t.series) << 1
        | size_t(t.otrosTributos) << 2 | size_t(t.expImp) << 3];
    if (!guion)
        guion = armarGuionGrabar(t);
    return *guion;
}

// A value the save read as its column holds it, as a literal.
QString literalLeido(const QSqlDatabase &db, const platform::Field &f)
{
    // The last argument is true only for a decimal that has a value, so a NULL decimal is passed
    // like the NULL of any other kind.
    return platform::sqlLiteral(
        db, f.value(), f.kind() == platform::FieldKind::Decimal && !f.isNull());
}

// A draft the save read from its edit's memory (its rows on the server were never written): the
// same copy from the rows as read, with what the mark writes into the draft before the copy
// (the header's values of the stored voucher, each line the id stored for its number).
QStringList guionDesdeLectura(const TRComprobante &comp, qint64 idCompTmp)
{
    const platform::Query *h = detail::TLecturaUnicaBorrador::Cabecera(idCompTmp);
    detail::TRenglonesLeidos *d = detail::TLecturaUnicaBorrador::Renglones(idCompTmp);
    if (!h || !d)
        throw platform::DatabaseError(QStringLiteral(
            "Falta el borrador leído del comprobante para grabar sus tablas de cálculo."));
    // Lots, series and vehicles name the lines by the ids the mark writes into the draft's lines.
    const auto hay = [&](const char *campo) {
        return h->fieldByName(QString::fromLatin1(campo)).asInteger() != 0;
    };
    if (hay("LotesLeidos") || hay("SeriesLeidas") || hay("VehiculosLeidos"))
        throw platform::DatabaseError(
            QStringLiteral("El borrador tiene lotes, series o vehículos de renglones que no se "
                           "escribieron: no se guardó el comprobante."));
    const QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    // Keys are in lower case because column names match in SQL whatever their case, while QHash
    // compares exactly: FECHA_y_Hora and Fecha_y_Hora have to find the same entry.
    QHash<QString, QVariant> marca;
    // Numero is kept out of the replaced values, so the header's number still comes from :numero,
    // with the one read in the draft as the fallback.
    for (const auto &[columna, valor] : DatosNumeroTmp(comp))
        if (columna != QLatin1String("Numero"))
            marca.insert(columna.toLower(), valor);
    // A value the mark would write wins over the one that was read, which gives the result the
    // server copy would find after the mark.
    const auto valorCabecera = [&](const QString &columna) {
        const auto it = marca.constFind(columna.toLower());
        return it != marca.constEnd() ? platform::sqlLiteral(db, *it)
                                      : literalLeido(db, h->fieldByName(columna));
    };
    QStringList exprs;
    // Follows expresionCabecera case by case with literals in place of the draft's columns; a
    // special case added there is needed here too. Fecha goes through valorCabecera, so a date and
    // time replaced by the mark also changes the day.
    for (const TColumna &c : columnasCabecera()) {
        if (c.nombre == QLatin1String("Fecha"))
            exprs << QStringLiteral("DATE(%1)").arg(valorCabecera(QStringLiteral("FECHA_y_Hora")));
        else if (c.nombre == QLatin1String("Numero"))
            exprs << QStringLiteral("COALESCE(:numero, %1)").arg(valorCabecera(c.nombre));
        else
            exprs << valorCabecera(c.nombre);
    }
    // A SELECT without FROM gives one row, so this first statement counts 1 when it runs and
    // passes the test in GrabarTablasCalc.
    QStringList s { QStringLiteral("INSERT INTO ComprobantesCalc(Id_Comp, ")
            + lista(columnasCabecera()) + QStringLiteral(", Estado)"),
        QStringLiteral("SELECT :comp, ") + exprs.join(QStringLiteral(", ")) + QStringLiteral(", ")
            + kEstadoComprobante + u';' };
    // The first line of each number takes the first stored row of that number, as the mark
    // writes it; a line whose number was not stored keeps its id.
    QHash<qint64, qint64> primera;
    // A pass of its own, because the lowest draft id of a number may come later in the reading.
    // With ids 7 and 4 under line number 1, the 4 is kept whichever is met first.
    for (d->first(); !d->eof(); d->next()) {
        const qint64 nro = d->fieldByName(QStringLiteral("NroRenglon")).asInteger();
        const qint64 det = d->fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger();
        if (!primera.contains(nro) || det < primera.value(nro))
            primera.insert(nro, det);
    }
    QStringList filas;
    // The values of a row follow columnasRenglon after :comp, in the order of the column list of
    // the INSERT below.
    for (d->first(); !d->eof(); d->next()) {
        const qint64 nro = d->fieldByName(QStringLiteral("NroRenglon")).asInteger();
        const bool esPrimera
            = primera.value(nro) == d->fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger();
        QStringList valores { QStringLiteral(":comp") };
        for (const TColumna &c : columnasRenglon()) {
            const QString propio = literalLeido(db, d->fieldByName(c.nombre));
            // The stored id is looked up by the server when the script runs, after the lines are
            // in Ventas. If number 2 has the stored rows 50 and 51, the first draft line with that
            // number gets 50 and a second one keeps the id it was read with; IFNULL also keeps the
            // read id when no stored row has the number.
            valores << (esPrimera && c.nombre == QLatin1String("Id_CompDetalle")
                    ? QStringLiteral("IFNULL((SELECT MIN(Ventas.Id_Venta) FROM Ventas WHERE "
                                     "(Ventas.Id_Comprobante = :comp)AND(Ventas.NroDeRenglon = "
                                     "%1)), %2)")
                          .arg(nro)
                          .arg(propio)
                    : propio);
        }
        filas << u'(' + valores.join(QStringLiteral(", ")) + u')';
    }
    // Without lines the statement is left out, since VALUES with no row after it is a syntax error
    // that would stop the whole script.
    if (!filas.isEmpty())
        s << QStringLiteral("INSERT INTO CompDetallesCalc(Id_Comp, ") + lista(columnasRenglon())
                + QStringLiteral(")")
          << QStringLiteral("VALUES ") + filas.join(QStringLiteral(",\n")) + u';';
    // The other taxes and the export data are the draft's own rows on the server.
    const QStringList servidor = guionGrabar(idCompTmp);
    // Takes whole statements out of the server script, from the line that opens one to the line
    // that ends in a semicolon. Both loops advance the same index, so the outer one goes on at the
    // next statement. The prefix matches CompCalcOtrosTributos and CompCalcExpImp but not
    // ComprobantesCalc, CompDetallesCalc or the lot tables, and it depends on each INSERT starting
    // a list entry.
    for (qsizetype i = 0; i < servidor.size(); ++i) {
        if (!servidor[i].startsWith(QLatin1String("INSERT INTO CompCalc")))
            continue;
        for (; i < servidor.size(); ++i) {
            s << servidor[i];
            if (servidor[i].endsWith(u';'))
                break;
        }
    }
    return s;
}

// The copy for that draft as the save read it.
QStringList guionSegunLectura(const TRComprobante &comp, qint64 idCompTmp)
{
    // A draft kept in memory has no rows on the server to select from, so the server script would
    // copy neither header nor lines.
    return detail::TLecturaUnicaBorrador::DeMemoria(idCompTmp) ? guionDesdeLectura(comp, idCompTmp)
                                                               : guionGrabar(idCompTmp);
}

// "T.X = D.X, ..." for the columns an edit refreshes.
QString asignaciones(
    const std::vector<TColumna> &cols, const QString &destino, const QString &origen)
{
    // Both sides carry the table name because the column has the same name in the two joined
    // tables, as in CompDetallesCalc.Cantidad = TMP_ComprobanteDetalle.Cantidad; without it the
    // reference would be ambiguous.
    QStringList l;
    for (const TColumna &c : cols)
        if (c.refresca)
            l << destino + u'.' + c.nombre + QStringLiteral(" = ") + origen + u'.' + c.nombre;
    return l.join(QStringLiteral(", "));
}

// The edit's script. Plain column names are enough here, because Fecha and Numero, which need an
// expression of their own, are not refreshed.
const QStringList &guionActualizar()
{
    static const QStringList sql = [] {
        QStringList s { QStringLiteral("UPDATE ComprobantesCalc, TMP_Comprobante"),
            QStringLiteral("  SET ")
                + asignaciones(columnasCabecera(), QStringLiteral("ComprobantesCalc"),
                    QStringLiteral("TMP_Comprobante"))
                + QStringLiteral(", ComprobantesCalc.Estado = ") + kEstadoComprobante,
            QStringLiteral("WHERE (ComprobantesCalc.Id_Comp = :comp)"
                           "AND(TMP_Comprobante.Id_TmpComp = :tmp);"),
            QStringLiteral("UPDATE CompDetallesCalc, TMP_ComprobanteDetalle"),
            QStringLiteral("  SET CompDetallesCalc.Id_Comp = :comp, ")
                + asignaciones(columnasRenglon(), QStringLiteral("CompDetallesCalc"),
                    QStringLiteral("TMP_ComprobanteDetalle")),
            QStringLiteral("WHERE (TMP_ComprobanteDetalle.Id_TmpComp = :tmp)"
                           "AND(CompDetallesCalc.Id_CompDetalleCalc = "
                           "TMP_ComprobanteDetalle.Id_CompDetalleCalc);") };
        // A draft line goes one way or the other: with an Id_CompDetalleCalc the UPDATE above
        // joins it to its row, and with a NULL, which equals nothing in a join, it is inserted
        // here.
        s << insercionRenglones(QStringLiteral("AND(Id_CompDetalleCalc IS NULL)"));
        return s;
    }();
    return sql;
}

// Runs the script in one round trip inside the caller's unit of work (its own when there is
// none); the rows the first statement affected. antes: a write sent first, in the same round
// trip, whose values it binds.
int correrGuion(const QStringList &sql, const TRComprobante &comp, qint64 idCompTmp,
    const detail::TEscrituraBorrador *antes = nullptr)
{
    if (!DtModConectado())
        throw platform::DatabaseError(
            QStringLiteral("No hay conexión con la base de datos: no se guardó el comprobante."));
    // Zero stands for no voucher or no draft. It is refused before any SQL is sent, as the rows
    // would otherwise be written under voucher 0 or be looked for in draft 0.
    if (comp.IdComprobante == 0 || idCompTmp == 0)
        throw platform::DatabaseError(QStringLiteral(
            "Falta el comprobante o su borrador para grabar sus tablas de cálculo."));
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
    QStringList texto;
    // The earlier write comes without its closing semicolon, which is added here so that the
    // script after it is a separate statement. Its list must have at least one line for last() to
    // be valid.
    if (antes) {
        texto = antes->sql;
        texto.last() += u';';
    }
    texto += sql;
    // With antes the first statement is that write, so the count returned speaks of the draft's
    // rows and not of the companion header.
    const int filas = EjecutarEnUnidad(texto, [&](platform::Query &q) {
        // The earlier write shares this query and binds first, so a parameter name used by both
        // ends with the value set below. paramByName is also asked for names a script does not
        // have: in the scripts built here :entidad appears only in the copy of lots and :numero
        // only in the header of a new voucher.
        if (antes && antes->valores)
            antes->valores(q);
        q.paramByName(QStringLiteral("comp")).setAsInteger(comp.IdComprobante);
        q.paramByName(QStringLiteral("tmp")).setAsInteger(idCompTmp);
        q.paramByName(QStringLiteral("estado")).setAsInteger(comp.Estado);
        q.paramByName(QStringLiteral("entidad")).setAsInteger(comp.IdEntidad);
        TextoParam(q.paramByName(QStringLiteral("numero")), comp.NroComprobante, 20);
    });
    // The count is returned only after the commit reports success; a failure there ends in an
    // exception like a failed statement.
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
    return filas;
}

} // namespace

void GrabarTablasCalc(const TRComprobante &comp, qint64 idCompTmp)
{
    // Without its header row the voucher would be stored without what its print and its
    // authorisation read: the save is undone instead.
    if (correrGuion(guionSegunLectura(comp, idCompTmp), comp, idCompTmp) != 1)
        throw platform::DatabaseError(QStringLiteral(
            "El borrador del comprobante ya no existe: no se guardó el comprobante."));
}

bool GrabarTablasCalcTras(
    const TRComprobante &comp, qint64 idCompTmp, const detail::TEscrituraBorrador &antes)
{
    // The count is that of antes, which may change several rows, so the test is for more than zero
    // and not for exactly one as in GrabarTablasCalc.
    return correrGuion(guionSegunLectura(comp, idCompTmp), comp, idCompTmp, &antes) > 0;
}

void ActualizarTablasCalc(const TRComprobante &comp, qint64 idCompTmp)
{
    // The count is not tested: an UPDATE that finds the values already equal can report no rows
    // although the voucher's companion is there.
    correrGuion(guionActualizar(), comp, idCompTmp);
}

const QString &TablasBloqueoTablasCalc()
{
    // Under LOCK TABLES the server refuses a table that is not in the list, so a table added to
    // the scripts has to be added here or to the caller's own list. The TMP_ tables are only read
    // by the scripts built here, hence READ.
    static const QString tablas = QStringLiteral(
        "ComprobantesCalc WRITE, CompDetallesCalc WRITE, CompDetalleCalcLotes WRITE, "
        "CompDetalleCalcLotesSeries WRITE, CompCalcOtrosTributos WRITE, CompCalcExpImp WRITE, "
        "TMP_Comprobante READ, TMP_ComprobanteDetalle READ, TMP_CompDetalleLotes READ, "
        "TMP_CompDetalleLotesSeries READ, TMP_CompOtrosTributos READ, TMP_CompExpImp READ");
    return tablas;
}
