/*
 * Ranks companies by their sales over a period: it gathers the parameters, builds one grouped
 * statement and shows the result in a window that can also print it. One entry asks for everything
 * through dialogs and the other takes its arguments, and both end in mostrarRanking. The window
 * calls SqlRanking and later passes the same statement to DescripcionRanking. Column names such as
 * ImpTotVen and Porcentaje tie the statement, the window and the report together, so a rename has
 * to reach all three.
 */
#include "reports/articulos/rankingempresas.h"

#include "articles/pantalla/frmrubrosarticulos.h"
#include "foundation/expresionessql.h"
#include "foundation/frmdlgbase.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "reports/articulos/comunrpt.h"
#include "reports/articulos/dialogosarticulosrpt.h"
#include "reports/articulos/frmempresasrptranking.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

constexpr int kPermisoCostos = 17;

// clang-format off
const QString kVendido = QStringLiteral("SUM(") + SqlDescuentosVenta(QStringLiteral("VEN.Precio * VEN.CotizacionDivisa"), QStringLiteral("VEN")) + QStringLiteral(" * VEN.Cantidad)");
// A line with cost 10, exchange rate 2 and quantity 3 adds 60.
const QString kCosto = QStringLiteral("SUM(VEN.PrecioCosto * VEN.CotizacionDivisa * VEN.Cantidad)");
// clang-format on

QString medidas()
{
    // Both sums are written out again in each formula because SQL does not let a select list use
    // its own aliases. The margin is the difference over the amount sold: cost 75 and sold 100
    // give -((75 / 100 * 100) - 100) = 25.
    return QStringLiteral("       ") + kVendido + QStringLiteral(" AS ImpTotVen, ") + kCosto
        + QStringLiteral(" AS ImpTotCost,\n       (") + kVendido + QStringLiteral(" - ") + kCosto
        + QStringLiteral(") AS Diferencia,\n       -(((") + kCosto + QStringLiteral(" / ")
        + kVendido + QStringLiteral(") * 100) - 100) AS Porcentaje");
}

// Returns fixed text only, so the word received never becomes part of the statement; a word not
// listed here gets the code order.
QString orden(const QString &palabra)
{
    if (palabra == QStringLiteral("Nombre"))
        return QStringLiteral("ORDER BY Nombre");
    if (palabra == QStringLiteral("TotVta"))
        return QStringLiteral("ORDER BY ImpTotVen  DESC, Nombre");
    // "TotVtaSolo" has no second key, so companies with equal sales come in no set order.
    if (palabra == QStringLiteral("TotVtaSolo"))
        return QStringLiteral("ORDER BY ImpTotVen DESC");
    if (palabra == QStringLiteral("Diferencia"))
        return QStringLiteral("ORDER BY Diferencia DESC, Nombre");
    if (palabra == QStringLiteral("Porcentaje"))
        // A margin without sales is NULL, which a descending order puts last.
        return QStringLiteral("ORDER BY Porcentaje DESC, Nombre");
    // Sorts by what CompletarCodigo returns for the code, not by the code's own text.
    return QStringLiteral("ORDER BY CompletarCodigo(Codigo), Nombre");
}

// The lines' conditions shared by both shapes of the statement.
void condicionesLineas(
    const TParametrosRanking &p, const QString &tipos, const QString &rubros, TSqlGrilla &s)
{
    // A line with both price and cost at zero is left out. `tipos` and `rubros` are pasted in as
    // text, so they must have passed EsListaDeCodigos first, as SqlRanking makes sure.
    s.Linea(QStringLiteral("AND (VEN.Precio<>0 OR VEN.PrecioCosto<>0)"))
        .Linea(QStringLiteral("AND (VEN.TipoComprobante IN (") + tipos + QStringLiteral("))"));
    if (!rubros.isEmpty())
        s.Linea(QStringLiteral("AND (VEN.Rubro IN(") + rubros + QStringLiteral("))"));
    // SqlRanking adds the value of :vendedor under this same condition; the two have to change
    // together.
    if (p.IdVendedor != 0)
        s.Linea(QStringLiteral("AND (VEN.Id_Vendedor = :vendedor)"));
    // Both ends of the period are included; ValoresDesdeHasta supplies the two values.
    s.Linea(QStringLiteral("AND (VEN.Fecha >= :desde) AND (VEN.Fecha <= :hasta)"));
}

// Works on a copy: "1, 2" comes back as "1,2".
QString listaLimpia(const QString &texto)
{
    return QString(texto).remove(u' ');
}

// The ranking window over the parameters; "Consulta sin Resultado." when it has no rows.
void mostrarRanking(const TParametrosRanking &p)
{
    // The query is opened before the window runs, so an empty ranking shows a message and no
    // window.
    TDialogoTemporal<TFrmEmpresasRptRanking> f(PropietarioDialogo());
    if (!f->Abrir(p) || f->Vacio()) {
        if (f.get() && f->Vacio())
            MsjConsultaSinResultado(0);
        return;
    }
    f.Ejecutar();
}

} // namespace

// Checks the two lists, writes one of the two shapes of the statement, then adds the order and the
// values they share. `error` is written only on failure, so it must arrive empty: Abrir takes any
// text in it as a failure.
TSqlGrilla SqlRanking(const TParametrosRanking &p, QString &error)
{
    TSqlGrilla s;
    const QString tipos = listaLimpia(p.Tipos), rubros = listaLimpia(p.RubrosSql);
    if (!EsListaDeCodigos(tipos)) {
        error = QStringLiteral("No se eligieron tipos de comprobante válidos para el ranking.");
        return {};
    }
    // An empty category list is accepted and adds no condition, while the voucher types above are
    // required.
    if (!rubros.isEmpty() && !EsListaDeCodigos(rubros)) {
        error = QStringLiteral("La lista de rubros no es válida: sólo puede tener números "
                               "separados por comas.");
        return {};
    }
    // A set that admits every class adds no condition at all.
    const bool conClase = !AdmiteTodasLasClases(p.Clases);
    const QString clases = ConjCharATextoSQL(p.Clases);
    // The test on R.Id_Empresa separates two cases: a company without lines gets margin 0, while
    // one that has lines but nothing sold keeps a NULL margin.
    if (p.SinMovimiento) {
        // Every company of the classes, its figures from its lines (zeros without any).
        s.Linea(QStringLiteral("SELECT EMP.Id_Empresa, EMP.Codigo, EMP.Nombre, EMP.Direccion, "
                               "EMP.Telefono,"))
            .Linea(QStringLiteral("       TRUNCATE(IFNULL(R.ImpTotVen, 0), 2) AS ImpTotVen,"))
            .Linea(QStringLiteral("       TRUNCATE(IFNULL(R.ImpTotCost, 0), 2) AS ImpTotCost,"))
            .Linea(QStringLiteral("       TRUNCATE(IFNULL(R.Diferencia, 0), 2) AS Diferencia,"))
            .Linea(QStringLiteral(
                "       IF(R.Id_Empresa IS NULL, 0, TRUNCATE(R.Porcentaje, 2)) AS Porcentaje"))
            .Linea(QStringLiteral("FROM EMPRESAS AS EMP"))
            .Linea(QStringLiteral("LEFT JOIN (SELECT VEN.Id_Empresa,"))
            .Linea(medidas())
            .Linea(QStringLiteral("FROM VENTAS AS VEN"))
            .Linea(QStringLiteral("WHERE (1 = 1)"));
        // These conditions belong inside the subquery. In the outer WHERE they would be false for
        // companies without lines and drop the very rows this shape adds.
        condicionesLineas(p, tipos, rubros, s);
        AgregarFiltroUsuario(s, 97, QStringLiteral("VEN."));
        s.Linea(QStringLiteral("GROUP BY VEN.Id_Empresa) AS R ON (R.Id_Empresa = EMP.Id_Empresa)"));
        const QString filtro = FiltroPtosVtaDenegados(33, QStringLiteral("EMP."));
        // The filter can be empty, and the class condition below starts with AND, so the WHERE
        // needs something true to stand on.
        s.Linea(QStringLiteral("WHERE ")
            + (filtro.trimmed().isEmpty() ? QStringLiteral("(1 = 1)") : filtro));
        if (conClase)
            s.Linea(QStringLiteral("AND (EMP.Clase IN(") + clases + QStringLiteral("))"));
    } else {
        // An inner join: companies with no line that meets the conditions do not appear.
        s.Linea(QStringLiteral("SELECT EMP.Id_Empresa, EMP.Codigo, EMP.Nombre, EMP.Direccion, "
                               "EMP.Telefono,"))
            .Linea(medidas())
            .Linea(QStringLiteral("FROM EMPRESAS AS EMP, VENTAS AS VEN"))
            .Linea(QStringLiteral("WHERE (VEN.Id_Empresa = EMP.Id_Empresa)"));
        condicionesLineas(p, tipos, rubros, s);
        if (conClase)
            s.Linea(QStringLiteral("AND (EMP.Clase IN(") + clases + QStringLiteral("))"));
        // In this shape the seller has to match on the company as well as on its lines; one
        // :vendedor value serves both conditions.
        if (p.IdVendedor != 0)
            s.Linea(QStringLiteral("AND (EMP.Id_Vendedor = :vendedor)"));
        AgregarFiltroUsuario(s, 99, QStringLiteral("VEN."));
        AgregarFiltroUsuario(s, 35, QStringLiteral("EMP."));
        s.Linea(QStringLiteral("GROUP BY EMP.Id_Empresa"));
    }
    // Both shapes give their columns the same names, so one ORDER BY fits either.
    s.Linea(orden(p.Orden));
    ValoresDesdeHasta(s, p.Desde, p.Hasta);
    if (p.IdVendedor != 0)
        s.Valor(QStringLiteral("vendedor"), p.IdVendedor);
    return s;
}

// `sql` should come from SqlRanking, since the columns below are looked up by the names that it
// selects.
TDescripcionGrilla DescripcionRanking(const TParametrosRanking &p, const TSqlGrilla &sql)
{
    TDescripcionGrilla d;
    d.Titulo = p.Titulo;
    d.TituloEtiqueta = p.TituloEtiqueta;
    d.NombreArchivo = QStringLiteral("Ranking de Empresas");
    d.Apaisado = true;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmEmpresasRptRanking"));
    TNivelGrilla n;
    n.Sql = sql;
    // Marks a column as cost. Difference and margin are marked too, because either of them next to
    // the amount sold would give the cost away.
    auto costo = [](TColumnaGrilla c) {
        c.Costo = true;
        return c;
    };
    TColumnaGrilla porcentaje
        = ColumnaImporte(QStringLiteral("Porcentaje"), QStringLiteral("%Ganancia"), 20);
    porcentaje.Mascara = QStringLiteral("0.00 %");
    // The row's share of the total sold of the printed rows; 0 when nothing was sold.
    struct TTotal
    {
        const TTablaGrilla *Tabla = nullptr;
        TImporte Vendido;
    };
    // Shared because the calculation outlives this function and is copied along with its column;
    // the copies then use one cached sum.
    auto total = std::make_shared<TTotal>();
    TColumnaGrilla share
        = ColumnaImporte(QStringLiteral("PorcDelTotal"), QStringLiteral("% del Total"), 20, true);
    share.Calculo = [total](const TTablaGrilla &t, int f) {
        // The sum is made at the first row asked and kept while the same table is passed, instead
        // of being repeated for each row. With rows sold at 60, 30 and 10 the total is 100, and
        // the second row gives 30 * 100 / 100 = 30.
        if (total->Tabla != &t) {
            total->Tabla = &t;
            total->Vendido = TImporte();
            for (size_t i = 0; i < t.Filas.size(); ++i)
                total->Vendido += t.Importe(int(i), QStringLiteral("ImpTotVen"));
        }
        return importes::DividirSeguro(
            t.Importe(f, QStringLiteral("ImpTotVen")) * 100, total->Vendido);
    };
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 20),
        ColumnaTexto(QStringLiteral("Nombre"), QStringLiteral("Empresa"), 55),
        ColumnaTexto(QStringLiteral("Direccion"), QStringLiteral("Dirección"), 45),
        ColumnaTexto(QStringLiteral("Telefono"), QStringLiteral("Telefono"), 25),
        ColumnaImporte(QStringLiteral("ImpTotVen"), QStringLiteral("Tot. Venta"), 24, true),
        costo(
            ColumnaImporte(QStringLiteral("ImpTotCost"), QStringLiteral("Total Costo"), 24, true)),
        costo(ColumnaImporte(QStringLiteral("Diferencia"), QStringLiteral("Diferencia"), 24, true)),
        costo(porcentaje),
        share,
    };
    d.Niveles = { n };
    // This caption stays in the summary; Reporte goes through MostrarSinConteoFinal, which blanks
    // the count itself.
    d.TituloConteoFinal = QStringLiteral("Totales :");
    return d;
}

void ImprimirRankingEmpresas()
{
    TParametrosRanking p;
    p.Clases = ClasesEmpresa(QStringLiteral("*"));
    QString tiposTitulo, ordenPalabra = QStringLiteral("Código");
    // The steps write straight into `p` and the local words, and the values are used only after
    // the whole chain returns true.
    const bool seguir = PedirPasos({
        { [&] { return DialogosReportes().ClaseEmpresa(p.Clases); }, -1 },
        { [&] {
             return DialogosReportes().RangoFechas(
                 QStringLiteral("Seleccione un período"), p.Desde, p.Hasta);
         },
            -1 },
        { [&] { return DialogosArticulosRpt().Rubros(p.RubrosSql, p.RubrosTexto); }, -1 },
        { [&] { return DialogosArticulosRpt().MovimientosAIncluir(p.Tipos, tiposTitulo); }, -1 },
        { [&] { return DialogosArticulosRpt().OrdenRanking(ordenPalabra); }, -1 },
    });
    if (!seguir)
        return;
    p.Orden = ordenPalabra;
    // Asked outside the chain above, so leaving the seller dialog does not cancel the ranking:
    // IdVendedor stays 0 and no seller condition is added.
    if (MsjPreguntaPorVendedor()) {
        TREmpresa vendedor;
        if (DialogosReportes().CodigoEmpresa(
                QStringLiteral("Vendedor"), vendedor, ClasesEmpresa(QStringLiteral("V"))))
            p.IdVendedor = vendedor.IdEmpresa;
    }
    p.Titulo = QStringLiteral("Ranking de Empresas entre ") + FechaDDMMAAAA(p.Desde)
        + QStringLiteral(" - ") + FechaDDMMAAAA(p.Hasta);
    // Uses the categories as typed, which read better in a title, while the statement uses
    // RubrosSql.
    p.TituloEtiqueta
        = p.Titulo + QStringLiteral(" de los Rubros (") + p.RubrosTexto + QStringLiteral(")");
    p.SinMovimiento = MsjConfirmacion(QStringLiteral("Incluye empresa sin movimientos?"));
    mostrarRanking(p);
}

// The end of the period comes before its start in the arguments; both have the same type, so a
// swapped call still compiles. What is not set here keeps its default: no class, category or
// seller condition, and only companies with lines.
void MostrarRankingEmpresasPeriodo(const SetOfByte &tipos, TDateTime hasta, TDateTime desde)
{
    TParametrosRanking p;
    p.Tipos = ConjuntoATexto(tipos);
    p.Desde = desde;
    p.Hasta = hasta;
    p.Orden = QStringLiteral("TotVtaSolo");
    p.Titulo = QStringLiteral("Ranking de Empresas entre ") + FechaDDMMAAAA(p.Desde)
        + QStringLiteral(" - ") + FechaDDMMAAAA(p.Hasta);
    p.TituloEtiqueta = p.Titulo;
    mostrarRanking(p);
}
