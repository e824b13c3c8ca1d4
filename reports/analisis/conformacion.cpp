/*
 * Builds a grid report of two levels, vouchers above and their payment lines below, from two
 * queries that share one set of conditions and are tied by Id_Comprobante. The print loop gathers
 * the parameters from the dialogs, the description function turns them into SQL, columns and
 * titles, and the show function adjusts the laid-out report. The payment texts are not in the SQL:
 * a cell callback works them out per row, loading a cheque where the mode calls for it. The
 * conditions know the voucher table as F, so a query that takes them must use that alias.
 */
#include "reports/analisis/conformacion.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "reports/analisis/comunanalisis.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "treasury/cheques.h"
#include "vouchers/tiposcomprobantes.h"

using namespace platform::report;

namespace {

constexpr TFiltroSistema kEntidadSucursalVivos = 99;
constexpr TFiltroSistema kVivos = 96; // annulled and deleted lines out

// The voucher conditions, shared by the vouchers and their lines.
TSqlGrilla condiciones(const TParametrosConformacion &p)
{
    // The WHERE is part of these lines, so a query that takes them must stop at its FROM or JOIN
    // and may go on only with AND or ORDER BY.
    TSqlGrilla s;
    // An empty type set becomes IN (NULL), which matches no row; an empty IN () would be a syntax
    // error.
    s.Linea(QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"))
        .Linea(QStringLiteral("AND (F.TipoComprobante  IN (")
            + (p.Tipos.vacio() ? QStringLiteral("NULL") : ConjuntoATexto(p.Tipos))
            + QStringLiteral("))"));
    ValoresDesdeHasta(s, p.Desde, p.Hasta);
    if (p.IdEmpresa != 0)
        s.Linea(QStringLiteral("AND(F.Id_Empresa = :empresa)"))
            .Valor(QStringLiteral("empresa"), qint64(p.IdEmpresa));
    AgregarFiltroUsuario(s, kEntidadSucursalVivos, QStringLiteral("F"), QStringLiteral(" AND "));
    return s;
}

} // namespace

QString DescripcionModoPago(
    int modo, const QString &nombre, qint64 idModoPago, const QString &nroLegalModoPago)
{
    const QString n = nombre.trimmed();
    switch (modo) {
    // These modes print the bare name, without the dot that the other branches put after it.
    case 1:
    case 4:
    case 7:
        return n;
    case 2:
    case 3: {
        TRCheque c;
        // An id of 0 is tested first, so no load is tried for it; a cheque that fails to load ends
        // the same way, as the name and a dot.
        if (idModoPago == 0 || !CargarCheque(c, idModoPago))
            return n + u'.';
        // Each field is trimmed before it is padded, so that stored blanks do not count towards
        // its width: 10 for the internal number, the bank and the cheque number, 13 for the CUIT.
        return n + QStringLiteral(".Int. ") + RellenarDerecha(c.NroInterno.trimmed(), 10)
            + QStringLiteral("  ") + RellenarDerecha(c.CodigoBanco.trimmed(), 10)
            + QStringLiteral(" - Nro. ") + RellenarDerecha(c.NroCheque.trimmed(), 10)
            + QStringLiteral("  ") + RellenarDerecha(c.FirmanteCUIT1.trimmed(), 13);
    }
    default:
        // The dot stays even when no legal number follows it.
        return n + u'.' + nroLegalModoPago;
    }
}

TDescripcionGrilla DescripcionConformacion(const TParametrosConformacion &p)
{
    // Built once and copied into both queries, so that the two levels always pick the same
    // vouchers; a condition added to one alone would leave payment lines without their voucher, or
    // vouchers without their lines.
    const TSqlGrilla cond = condiciones(p);
    TNivelGrilla v;
    // clang-format off
    v.Sql.Linea(QStringLiteral("SELECT F.Id_Comprobante,"))
        .Linea(QStringLiteral("       GetNombreAbrevComprobante(F.TipoComprobante) AS TipoComprobante,"))
        .Linea(QStringLiteral("       CONCAT(F.NroPtoVta,'-',LPAD(F.NroComprobante,8,'0')) AS NroComprobanteLegal,"))
        .Linea(QStringLiteral("       F.Fecha, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa, F.NroCuit, F.Total,"))
        .Linea(QStringLiteral("       GetNombreEstado(F.Estado) AS EstadoStr, F.Concepto"))
        .Linea(QStringLiteral("FROM FACTURAS AS F"));
    // clang-format on
    v.Sql.Lineas += cond.Lineas;
    // A plain assignment is enough because nothing was bound to this query before; a value bound
    // earlier would be lost here.
    v.Sql.Valores = cond.Valores;
    v.Sql.Linea(QStringLiteral("ORDER BY F.Fecha, F.TipoComprobante, F.NroComprobante"));
    v.Columnas = {
        ColumnaTexto(QStringLiteral("TipoComprobante"), QStringLiteral("Tipo"), 12),
        ColumnaTexto(QStringLiteral("NroComprobanteLegal"), QStringLiteral("Numero"), 22),
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 14),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), 14),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QString(), 40),
        ColumnaTexto(QStringLiteral("NroCuit"), QString(), 22),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 20),
        ColumnaTexto(QStringLiteral("Concepto"), QStringLiteral("Concepto"), 40),
    };
    // The total is declared on the voucher level, but ImporteLocal is a field that only the
    // payment query selects.
    v.TotalGrupo
        = TTotalGrupo { QStringLiteral("Total Conformación:"), { QStringLiteral("ImporteLocal") } };

    // The join to FACTURAS is there to give the shared conditions their F alias. ImporteLocal is
    // worked out in the SQL: an amount of 100 at a rate of 1.5 gives 150.
    TNivelGrilla c;
    // clang-format off
    c.Sql.Linea(QStringLiteral("SELECT CFPD.*,"))
        .Linea(QStringLiteral("       kztables.GetModoPagoNombre(CFPD.ModoPago) AS ModoPagoNombre,"))
        .Linea(QStringLiteral("       GetNombreAbrDivisa(CFPD.Divisa) AS DivisaAbreviacion,"))
        .Linea(QStringLiteral("       CFPD.Importe * CFPD.Cotizacion AS ImporteLocal,"))
        .Linea(QStringLiteral("       (SELECT CONCAT(MP.NroPtoVta,'-',LPAD(MP.NroComprobante,8,'0')) FROM Facturas AS MP"))
        .Linea(QStringLiteral("        WHERE MP.Id_Comprobante = CFPD.Id_ComprobanteModoPago LIMIT 1) AS NroLegalModoPago"))
        .Linea(QStringLiteral("FROM ComprobantesFormaPagoDetalle AS CFPD"))
        .Linea(QStringLiteral("JOIN FACTURAS AS F ON F.Id_Comprobante = CFPD.Id_Comprobante"));
    // clang-format on
    c.Sql.Lineas += cond.Lineas;
    c.Sql.Valores = cond.Valores;
    // The shared conditions filter the voucher only, so the payment lines need a filter of their
    // own under CFPD. The order keeps the lines of one voucher together, by their own id.
    c.Sql.Linea(QStringLiteral("AND ") + ArmaFiltroSistema(kVivos, QStringLiteral("CFPD")))
        .Linea(QStringLiteral("ORDER BY CFPD.Id_Comprobante, CFPD.Id_CompFormaPagoDet"));
    c.CampoEnlace = c.CampoPadre = QStringLiteral("Id_Comprobante");
    TColumnaGrilla cot = ColumnaImporte(QStringLiteral("Cotizacion"), QStringLiteral("Cotiz."), 16);
    cot.Mascara = QStringLiteral("#,##0.0000");
    // ModoPagoCompleto is not a field of the query; its text comes from the cell callback below.
    c.Columnas = {
        ColumnaTexto(QStringLiteral("ModoPagoCompleto"), QStringLiteral("Conformación"), 110),
        ColumnaImporte(QStringLiteral("Importe"), QStringLiteral("Importe"), 20),
        ColumnaTexto(QStringLiteral("DivisaAbreviacion"), QString(), 8),
        cot,
        ColumnaImporte(QStringLiteral("ImporteLocal"), QStringLiteral("Importe Local"), 22, true),
    };

    TDescripcionGrilla d;
    d.Titulo = QStringLiteral("Reporte Conformación de Tipo ")
        + GetNombreComprobante(PrimerElementoConjunto(p.Tipos)).trimmed();
    if (p.IdEmpresa != 0)
        d.Titulo += QStringLiteral(" de la Empresa (") + p.CodigoEmpresa.trimmed()
            + QStringLiteral(") ") + p.NombreEmpresa.trimmed();
    d.TituloEtiqueta = d.Titulo;
    d.Apaisado = true;
    d.TitulosEnPagina = true;
    d.Niveles = { v, c };
    // Levels count from 0 in the order of the list above, so 1 is the payment lines.
    d.NivelTotales = 1;
    d.TituloConteoPagina = QStringLiteral("Cantidad de Comprobantes por Página :");
    d.TituloConteoFinal = QStringLiteral("Cantidad de Comprobantes :");
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmRptComprobantesConformacion"));
    // The description of each payment line (a cheque read from its store), worked out once.
    auto descripciones = std::make_shared<QHash<int, QString>>();
    // The cache is held through a shared pointer captured by value, so it outlives this function
    // and is common to the copies of the callback.
    d.TextoCelda = [descripciones](const TTablaGrilla &t, int fila,
                       const TColumnaGrilla &col) -> std::optional<QString> {
        // Only one column gets past this test, which is why the row number alone can serve as the
        // key of the cache.
        if (col.Campo != QLatin1String("ModoPagoCompleto"))
            return std::nullopt;
        auto it = descripciones->constFind(fila);
        if (it == descripciones->cend())
            it = descripciones->insert(fila,
                DescripcionModoPago(int(t.Entero(fila, QStringLiteral("ModoPago"))),
                    t.Texto(fila, QStringLiteral("ModoPagoNombre")),
                    t.Entero(fila, QStringLiteral("Id_ComprobanteModoPago")),
                    t.Texto(fila, QStringLiteral("NroLegalModoPago"))));
        return *it;
    };
    return d;
}

bool MostrarConformacion(const TParametrosConformacion &p)
{
    return MostrarReporteAjustado(DescripcionConformacion(p), [](TReporteGrilla &r) {
        // A voucher without payment lines prints no total band.
        Band *total = nullptr;
        // The band is recognised by the label it holds; should several hold it, the last one is
        // kept.
        for (const auto &b : r.Reporte.bands())
            if (b->find(QStringLiteral("QRLblTituloTotalGrupo0")))
                total = b.get();
        // A step goes only if it prints the total band and its voucher has no children on level 1:
        // with no payments under row 3, that row loses its total while rows 2 and 4 keep theirs.
        std::erase_if(r.Reporte.body, [&r, total](const BodyStep &s) {
            return s.band == total && r.Hijos(1, s.iteration).empty();
        });
        // The summary counts the vouchers; the page footer, the payment lines.
        const int comprobantes = int(r.Tabla(0).Filas.size());
        // The count is captured by value, as the function runs later, when the band prints.
        ReemplazarTextoEtiqueta(r, QStringLiteral("QRLblCantidadFinal"),
            [comprobantes] { return QString::number(comprobantes); });
    });
}

void ImprimirComprobantesConformacion()
{
    // Declared outside the loop, so the dates of one round are still there when the range is asked
    // again.
    TParametrosConformacion p;
    for (;;) {
        SetOfByte estados;
        // The types start again from all collections and payments in each round, whatever was
        // chosen before.
        p.Tipos = TiposCobros + TiposPagos;
        if (!DialogosReportes().RangoFechas(
                QStringLiteral("Comprobantes con conformación entre Fechas"), p.Desde, p.Hasta))
            return;
        // Cancelling the types goes back to the date range; only cancelling the range leaves the
        // loop.
        if (!DialogosReportes().TiposEstados(p.Tipos, estados, true, true, false))
            continue;
        TREmpresa e;
        // Clearing the id is enough to drop the company of the round before: its code and name are
        // read only when the id is not 0.
        p.IdEmpresa = 0;
        // The company dialog opens only after a yes. A cancel there, or a company with id 0,
        // leaves the report for every company and does not stop it.
        if (MsjPreguntaPorEmpresa()
            && DialogosReportes().CodigoEmpresa(QStringLiteral("Empresa"), e, SetOfClasesEmpresas())
            && e.IdEmpresa != 0) {
            p.IdEmpresa = e.IdEmpresa;
            p.CodigoEmpresa = e.Codigo;
            p.NombreEmpresa = e.Nombre;
        }
        MostrarConformacion(p);
    }
}
