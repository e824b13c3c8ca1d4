/*
 * Lists vouchers in a grid report, either by period and chosen filters or by ids that the caller
 * supplies. Both ways start from base(), which sets the columns and the treatment of voided
 * vouchers, then add their own WHERE, the user's filter and the common order. The ids travel
 * through a temporary table, which must be filled before the report reads it and is dropped
 * afterwards. Such a table exists only for the connection that created it, so filling and reading
 * have to share one.
 */
#include "reports/comprobantesrpt.h"

#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// Compared with the Estado column; rows in this state stay out of the sums unless that state was
// asked for.
constexpr int kAnulado = 3;
constexpr TFiltroSistema kFiltro = 35; // entity, branch, deleted rows out
const QString kAsteriscos = QStringLiteral("**********");

// clang-format off
const QStringList kBase {
    QStringLiteral("SELECT GetNombreAbrevYNroLegalComprobante(F.Id_Comprobante) AS NombreAbrevYNroLegalComprobante,"),
    QStringLiteral("       F.Fecha, F.Vence, F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT, F.Descuentos,"),
    QStringLiteral("       F.NetoGravado, F.NetoNoGravado, F.SubTotal AS Subtotal, (F.IVA+F.IvaRni) AS IvaMasRni,"),
    QStringLiteral("       F.Total, F.Saldo, F.Estado, GetNombreEstado(F.Estado) AS EstadoStr, F.CodigoVendedor,"),
    QStringLiteral("       F.Divisa, GetNombreAbrDivisa(F.Divisa) AS DivisaStr, F.CotizacionDivisa"),
    QStringLiteral("FROM FACTURAS AS F"),
    QStringLiteral("-- WHERE (F.Fecha >= :FDesde) AND (F.Fecha <= :FHasta)"),
};
// clang-format on

const QString kOrden = QStringLiteral("ORDER BY F.FECHA, F.TipoComprobante, F.NroComprobante");

// The lowest value in the set, or -1 when it is empty: {3, 7} gives 3.
int menor(const SetOfByte &conj)
{
    for (int c = 0; c <= 255; ++c)
        if (conj.contiene(c))
            return c;
    return -1;
}

// A comma list of ids rebuilt from the numbers it holds; empty when it holds anything else
// (checked piece by piece: a pattern over the whole text fails on lists of thousands).
QStringList idsValidos(const QString &texto)
{
    // One bad piece empties the whole result, so a partial list never comes back. "12, 007" gives
    // 12 and 7, while "12,,15" gives nothing.
    QStringList ids;
    for (const QString &s : QString(texto).remove(u' ').split(u',')) {
        // Any number of 18 digits fits in a qint64, so the conversion below cannot overflow.
        if (s.isEmpty() || s.size() > 18)
            return {};
        // Compared with plain 0 to 9 because QChar::isDigit also accepts the digits of other
        // scripts.
        for (const QChar c : s)
            if (c < u'0' || c > u'9')
                return {};
        ids << QString::number(s.toLongLong());
    }
    return ids;
}

// `estados` holds the states the user chose; it only affects how voided vouchers are added up and
// printed here, and the condition on them is left to the caller.
TDescripcionGrilla base(const SetOfByte &estados)
{
    TDescripcionGrilla d;
    d.Apaisado = true;
    d.NombreArchivo = QStringLiteral("Listado Comprobantes");
    TNivelGrilla n;
    // The base text has no WHERE of its own and ends in an SQL comment, so each caller must add
    // its WHERE as a new line; on the same line the comment would swallow it.
    n.Sql.Lineas = kBase;
    n.Columnas = {
        ColumnaTexto(
            QStringLiteral("NombreAbrevYNroLegalComprobante"), QStringLiteral("Tipo y Número"), 30),
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 12),
        ColumnaFecha(QStringLiteral("Vence"), QStringLiteral("Vence"), 12),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), 13),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QString(), 36),
        ColumnaTexto(QStringLiteral("CodigoVendedor"), QStringLiteral("Vendedor"), 12),
        ColumnaTexto(QStringLiteral("NroCUIT"), QStringLiteral("CUIT"), 19),
        ColumnaTexto(QStringLiteral("Descuentos"), QStringLiteral("Descuentos"), 13),
        ColumnaImporte(QStringLiteral("NetoGravado"), QStringLiteral("Gravado"), 17, true),
        ColumnaImporte(QStringLiteral("NetoNoGravado"), QStringLiteral("No Gravado"), 17, true),
        ColumnaImporte(QStringLiteral("Subtotal"), QStringLiteral("SubTotal"), 17, true),
        ColumnaImporte(QStringLiteral("IvaMasRni"), QStringLiteral("IVA+RNI"), 16, true),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 17, true),
        ColumnaImporte(QStringLiteral("Saldo"), QStringLiteral("Saldo"), 17, true),
        ColumnaImporte(QStringLiteral("CotizacionDivisa"), QStringLiteral("T.Cambio"), 12),
        ColumnaTexto(QStringLiteral("EstadoStr"), QStringLiteral("Estado"), 14),
    };
    d.Niveles = { n };
    d.TituloConteoPagina = QStringLiteral("Cantidad de Comprobantes por Página :");
    d.TituloConteoFinal = QStringLiteral("Cantidad de Comprobantes :");
    const bool sumaAnulados = estados.contiene(kAnulado);
    // Voided vouchers are listed but add nothing to the totals, unless their state is among the
    // chosen ones. The answer is captured as a bool because the lambda outlives the `estados`
    // reference.
    d.SumaFila = [sumaAnulados](const TTablaGrilla &t, int f) {
        return sumaAnulados || t.Entero(f, QStringLiteral("Estado")) != kAnulado;
    };
    // With no states chosen, voided vouchers appear among the others, so their amounts are
    // replaced with asterisks. Once states are chosen, the figures print as they are.
    if (estados.vacio()) {
        // These must equal the field names of the columns above, capitals included, or the amount
        // would print unmasked.
        static const QStringList ocultas { QStringLiteral("Subtotal"), QStringLiteral("IvaMasRni"),
            QStringLiteral("NetoGravado"), QStringLiteral("NetoNoGravado"),
            QStringLiteral("Descuentos"), QStringLiteral("Total"), QStringLiteral("Saldo"),
            QStringLiteral("CotizacionDivisa") };
        d.TextoCelda
            = [](const TTablaGrilla &t, int f, const TColumnaGrilla &c) -> std::optional<QString> {
            if (t.Entero(f, QStringLiteral("Estado")) == kAnulado && ocultas.contains(c.Campo))
                return kAsteriscos;
            return std::nullopt;
        };
    }
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmComprobantesRptComprobantes"));
    return d;
}

// Only stores both titles in the description; nothing is shown here.
void mostrarTitulos(TDescripcionGrilla &d, const QString &titulo, const QString &etiqueta)
{
    d.Titulo = titulo;
    d.TituloEtiqueta = etiqueta;
}

// For statements that have no parameters to fill.
void sinParametros(platform::Query &) { }

// The temporary table of a caller's ids, filled in statements of a bounded size.
const QString kTablaIds = QStringLiteral("TmpIdsComprobantesRpt");

// Starts from a new table, so ids left from an earlier print cannot mix in. It stops at the first
// statement that fails, and the caller's guard drops whatever was created.
bool llenarTablaIds(const QStringList &ids)
{
    if (!EjecutarDtMod(
            { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTablaIds }, sinParametros)
        || !EjecutarDtMod({ QStringLiteral("CREATE TEMPORARY TABLE ") + kTablaIds
                              + QStringLiteral(" (Id BIGINT NOT NULL PRIMARY KEY)") },
            sinParametros))
        return false;
    // Keeps each INSERT to a bounded length: 4500 ids go in three statements of 2000, 2000 and
    // 500.
    constexpr qsizetype kPorSentencia = 2000;
    for (qsizetype i = 0; i < ids.size(); i += kPorSentencia) {
        // Numbers rebuilt from digits: nothing of the caller's text reaches the statement.
        const QString valores
            = QStringLiteral("(") + ids.mid(i, kPorSentencia).join(QStringLiteral("),(")) + u')';
        // IGNORE lets a repeated id pass; without it the primary key would reject the whole
        // statement.
        if (!EjecutarDtMod({ QStringLiteral("INSERT IGNORE INTO ") + kTablaIds
                               + QStringLiteral(" (Id) VALUES ") + valores },
                sinParametros, QStringLiteral("No se pudo preparar el listado de comprobantes")))
            return false;
    }
    return true;
}

} // namespace

// Each filter adds its condition and its value together, and only when it is set: an id or
// province of 0 means no filter.
TDescripcionGrilla DescripcionComprobantesRpt(const TParametrosComprobantesRpt &p)
{
    TDescripcionGrilla d = base(p.Estados);
    // A reference into `d`, so the lines added below land in the description that is returned;
    // Niveles must not be resized while it is in use.
    TSqlGrilla &s = d.Niveles[0].Sql;
    const TFiltroRptComprobantes &f = p.Filtro;
    s.Linea(QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"));
    ValoresDesdeHasta(s, p.Desde, p.Hasta);
    if (f.Empresa.IdEmpresa != 0)
        s.Linea(QStringLiteral("AND(F.Id_Empresa   = :empresa)"))
            .Valor(QStringLiteral("empresa"), f.Empresa.IdEmpresa);
    if (f.Vendedor.IdEmpresa != 0)
        s.Linea(QStringLiteral("AND(F.Id_Vendedor  = :vendedor)"))
            .Valor(QStringLiteral("vendedor"), f.Vendedor.IdEmpresa);
    if (f.Transporte.IdEmpresa != 0)
        s.Linea(
             QStringLiteral("AND(GetIdTransporteFromComprobante(F.Id_Comprobante) = :transporte)"))
            .Valor(QStringLiteral("transporte"), f.Transporte.IdEmpresa);
    if (const QStringList ptos = idsValidos(f.IdsPtoVtaIN); !ptos.isEmpty())
        s.Linea(QStringLiteral("AND(F.Id_PtoVta IN(") + ptos.join(u',') + QStringLiteral("))"));
    if (f.CodProvincia != 0)
        s.Linea(QStringLiteral("AND(F.CodigoProvincia = :provincia)"))
            .Valor(QStringLiteral("provincia"), int(f.CodProvincia));
    // Neither a null class nor "*" narrows anything; the title below uses the same test.
    if (!f.ClaseEmpresa.isNull() && f.ClaseEmpresa != u'*')
        s.Linea(QStringLiteral("AND (GetIdClaseEmpresa(F.Id_Empresa) = :clase)"))
            .Valor(QStringLiteral("clase"), QString(f.ClaseEmpresa));
    if (!p.Tipos.vacio())
        s.Linea(QStringLiteral("AND (F.TipoComprobante  IN (") + ConjuntoATexto(p.Tipos)
            + QStringLiteral("))"));
    if (!p.Estados.vacio())
        s.Linea(QStringLiteral("AND (F.Estado IN (") + ConjuntoATexto(p.Estados)
            + QStringLiteral("))"));
    // Has to go in before the order, since no condition can follow ORDER BY.
    AgregarFiltroUsuario(s, kFiltro, QStringLiteral("F."));
    s.Linea(kOrden);

    // The title names just the lowest type and the lowest state: with types {1, 6} it shows the
    // name of type 1. An empty set leaves its place blank.
    const int tipo = menor(p.Tipos), estado = menor(p.Estados);
    QString resto = (tipo >= 0 ? GetNombreComprobante(tipo) : QString()) + QStringLiteral(" (")
        + (estado >= 0 ? GetNombreEstado(quint8(estado)) : QString()) + u')';
    if (!f.Empresa.Codigo.isEmpty())
        resto += QStringLiteral(" de la Empresa(") + f.Empresa.Codigo + u')';
    if (!f.Vendedor.Codigo.isEmpty())
        resto += QStringLiteral(" del Vendedor(") + f.Vendedor.Codigo + u')' + f.Vendedor.Nombre;
    if (!f.Transporte.Codigo.isEmpty())
        resto += QStringLiteral(" del Transporte(") + f.Transporte.Codigo + u')'
            + f.Transporte.Nombre;
    if (f.CodProvincia != 0)
        resto += QStringLiteral(" de Prov: (") + QString::number(f.CodProvincia) + u')';
    if (!f.ClaseEmpresa.isNull() && f.ClaseEmpresa != u'*')
        resto += QStringLiteral(" de ClaseEmp: (") + f.ClaseEmpresa + u')';
    mostrarTitulos(d, QStringLiteral("Reporte de Comprobantes Tipo ") + resto,
        QStringLiteral("Comprobantes Tipo ") + resto);
    return d;
}

// Takes no ids because it reads them from the temporary table; ImprimirComprobantesPorIds fills
// that table before the report runs.
TDescripcionGrilla DescripcionComprobantesPorIdsRpt()
{
    // The empty set means that voided vouchers are masked and stay out of the totals.
    TDescripcionGrilla d = base(SetOfByte());
    TSqlGrilla &s = d.Niveles[0].Sql;
    s.Linea(QStringLiteral("WHERE (F.Id_Comprobante IN (SELECT Id FROM ") + kTablaIds
        + QStringLiteral("))"));
    AgregarFiltroUsuario(s, kFiltro, QStringLiteral("F."), QStringLiteral("      AND "));
    s.Linea(kOrden);
    mostrarTitulos(
        d, QStringLiteral("Reporte de Comprobantes "), QStringLiteral("Reporte de Comprobantes "));
    return d;
}

void ImprimirComprobantes()
{
    TParametrosComprobantesRpt p;
    // After each preview the questions start again; the way out is to leave the dialogs.
    for (;;) {
        // Types, states and filter start clean in each round, while the dates live outside the
        // loop and are passed to the next round as they were.
        p.Tipos = SetOfByte();
        p.Estados = SetOfByte();
        p.Filtro = TFiltroRptComprobantes();
        const bool seguir = PedirPasos({
            { [&] { return DialogosReportes().TiposEstados(p.Tipos, p.Estados, true, true, true); },
                -1 },
            { [&] {
                 return DialogosReportes().RangoFechas(
                     QStringLiteral("Comprobantes Entre Fechas"), p.Desde, p.Hasta);
             },
                0 },
            { [&] { return DialogosReportes().FiltroComprobantes(p.Filtro); }, 1 },
        });
        if (!seguir)
            return;
        MostrarReporteGrilla(DescripcionComprobantesRpt(p));
    }
}

void ImprimirComprobantesPorIds(const QString &ids)
{
    // Blank text means there is nothing to print and returns quietly, unlike a malformed list,
    // which gets a message.
    if (ids.trimmed().isEmpty())
        return;
    const QStringList lista = idsValidos(ids);
    if (lista.isEmpty()) {
        MsjError(QStringLiteral("La lista de comprobantes a imprimir no es válida: sólo puede "
                                "tener números separados por comas."));
        return;
    }
    // Declared before the table is filled, so its destructor drops the table on every way out from
    // here, a failed fill included. It checks the connection first: once that is lost there is
    // nothing to drop, as a temporary table ends with its session.
    struct TBorrar
    {
        ~TBorrar()
        {
            if (DtModConectado())
                EjecutarDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTablaIds },
                    sinParametros);
        }
    } borrar;
    if (!llenarTablaIds(lista))
        return;
    // The table stays in place until this call returns.
    MostrarReporteGrilla(DescripcionComprobantesPorIdsRpt());
}
