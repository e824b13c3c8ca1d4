/*
 * Builds the listing of vouchers with their balances and runs the commands that print it. A
 * command fills a TParametrosImpagos from its dialogs or arguments and hands it to
 * DescripcionImpagos, which turns it into SQL levels, headings, totals and titles for the grid
 * report. The WHERE conditions are built once and reused at the master, voucher and item levels,
 * so the levels select from the same vouchers. With ConDetalle the states come from the parameters
 * and a third level holds the item lines; without it the state is fixed to unpaid. Grouping by
 * seller has effect only without ConDetalle.
 */
#include "reports/impagosrpt.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

constexpr TFiltroSistema kFiltro = 33; // entity, deleted rows out
// The unpaid value of FACTURAS.Estado. The listing without item lines binds it directly, whatever
// SECIn holds.
constexpr int kImpago = 2;

// The name of company class V, trimmed because it is joined into titles, prompts and row headings.
QString singularVendedor()
{
    return GetNombreClaseEmpresa(ClasesEmpresa(QStringLiteral("V"))).trimmed();
}

// Gives an empty text when no zone has that id; the title then shows " Zona :" with nothing after
// it.
QString codigoZona(qint32 idZona)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Codigo FROM Zonas WHERE Id_Zona = :id") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idZona);
    q->open();
    return q->isEmpty() ? QString() : TextoCampo(*q, "Codigo").trimmed();
}

// The conditions every level of the report shares; the first line opens the WHERE.
TSqlGrilla condiciones(const TParametrosImpagos &p)
{
    // Conditions gather in lineas without WHERE or AND, because which one comes first depends on
    // the choices, while their values are bound in s as they are added. The alias is fixed: a
    // query that takes these conditions must name FACTURAS as F.
    TSqlGrilla s;
    QStringList lineas;
    if (p.ConDetalle) {
        // An empty set adds no condition, since IN () is not valid SQL. With item lines and both
        // sets empty, vouchers of any type and state are listed.
        if (!p.STCIn.vacio())
            lineas << QStringLiteral("(F.TipoComprobante IN(") + ConjuntoATexto(p.STCIn)
                    + QStringLiteral("))");
        if (!p.SECIn.vacio())
            lineas << QStringLiteral("(F.Estado IN (") + ConjuntoATexto(p.SECIn)
                    + QStringLiteral("))");
    } else {
        lineas << QStringLiteral("(F.Estado = :estado)");
        s.Valor(QStringLiteral("estado"), kImpago);
        if (!p.STCIn.vacio())
            lineas << QStringLiteral("(F.TipoComprobante IN(") + ConjuntoATexto(p.STCIn)
                    + QStringLiteral("))");
    }
    // The condition with its value bound, when one is chosen (not 0).
    const auto elegido = [&](auto valor, const QString &condicion, const QString &nombre) {
        if (valor == 0)
            return;
        lineas << condicion;
        s.Valor(nombre, valor);
    };
    // The grouped listing spans sellers, so a seller, a company category or a seller category in
    // the parameters is ignored there; zone and dates still apply.
    const bool agrupado = p.RptPorAgrupadosPorVendedores && !p.ConDetalle;
    if (!agrupado) {
        elegido(p.IdVendedor, QStringLiteral("(F.Id_Vendedor = :vendedor)"),
            QStringLiteral("vendedor"));
        elegido(p.IdCat, QStringLiteral("(GetIdCategoriaEmpresa(F.Id_Empresa) = :categoria)"),
            QStringLiteral("categoria"));
        elegido(p.IdCatVen,
            QStringLiteral("(GetIdCategoriaEmpresa(F.Id_Vendedor) = :categoriavend)"),
            QStringLiteral("categoriavend"));
    }
    elegido(p.IdZona, QStringLiteral("( EmpresaEsDeZona( F.Id_Empresa, :zona))"),
        QStringLiteral("zona"));
    // FDesde alone decides whether there is a date condition, so FHasta without it is ignored.
    // Both ends are included, and the marker names must match the ones ValoresDesdeHasta binds.
    if (p.FDesde != 0) {
        lineas << QStringLiteral("(F.Fecha >= :desde) AND (F.Fecha <= :hasta)");
        ValoresDesdeHasta(s, p.FDesde, p.FHasta);
    }
    // With item lines a company id in E is enough to restrict the report; otherwise UnaSolaEmpresa
    // must be set too, so an E left from an earlier answer has no effect. Once a single company is
    // chosen, its class no longer matters and that condition is left out.
    const bool unaEmpresa = (p.UnaSolaEmpresa || p.ConDetalle) && p.E.IdEmpresa != 0;
    if (!unaEmpresa && !TodasLasClases(p.SoCEmp)) {
        // The class letters as bound texts.
        QStringList marcas;
        // Letters C and V have codes 67 and 86, so they give IN (:clase67,:clase86) with 'C' and
        // 'V' bound. An empty set does not reach this loop, because TodasLasClases takes it as
        // every class.
        for (int c = 1; c <= 255; ++c)
            if (p.SoCEmp.contiene(c)) {
                const QString nombre = QStringLiteral("clase%1").arg(c);
                marcas << u':' + nombre;
                s.Valor(nombre, QString(QChar(c)));
            }
        lineas << QStringLiteral("(GetIdClaseEmpresa(F.Id_Empresa) IN (") + marcas.join(u',')
                + QStringLiteral("))");
    }
    if (unaEmpresa && !agrupado)
        elegido(
            p.E.IdEmpresa, QStringLiteral("(F.Id_Empresa = :empresa)"), QStringLiteral("empresa"));
    // "AND" carries no trailing blank because the gathered conditions open with a parenthesis, as
    // in "AND(F.Estado = :estado)". A new condition has to open with one as well.
    for (qsizetype i = 0; i < lineas.size(); ++i)
        s.Linea((i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND")) + lineas[i]);
    // The user's restriction goes last and opens the WHERE itself when nothing was gathered. That
    // can happen only with item lines, since the other listing always has its state condition.
    AgregarFiltroUsuario(s, kFiltro, QStringLiteral("F."),
        lineas.isEmpty() ? QStringLiteral("WHERE ") : QString(" AND "));
    return s;
}

TSqlGrilla conCondiciones(const QStringList &columnas, const TSqlGrilla &cond)
{
    // Starting from a copy of cond keeps its bound values; only the lines are replaced, with the
    // SELECT put ahead of the conditions. Without those values the markers in the text would have
    // nothing bound to them.
    TSqlGrilla s = cond;
    s.Lineas = columnas + cond.Lineas;
    return s;
}

} // namespace

TDescripcionGrilla DescripcionImpagos(const TParametrosImpagos &p)
{
    // The same test as in condiciones. The two must agree, or the masters would be grouped one way
    // and filtered another.
    const bool agrupado = p.RptPorAgrupadosPorVendedores && !p.ConDetalle;
    const TSqlGrilla cond = condiciones(p);
    TDescripcionGrilla d;
    d.NombreArchivo = QStringLiteral("Listado Comprobantes Impagos");
    d.TitulosEnPagina = false;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmComprobantesRptImpagosPorVendedor"));

    // Masters: one row per company (per seller when grouped).
    TNivelGrilla m;
    // clang-format off
    QStringList cols {
        QStringLiteral("SELECT F.Id_Empresa,"),
        QStringLiteral("       F.CodigoEmpresa,"),
        QStringLiteral("       F.NombreEmpresa,"),
        QStringLiteral("       F.Id_Vendedor,"),
        QStringLiteral("       GetCodEmpresaXId(F.Id_Vendedor)AS CodVendedor,"),
        QStringLiteral("       GetNombreEmpresaXid(F.Id_Vendedor)AS NombreVendedor,"),
        QStringLiteral("       (SELECT EM.Direccion FROM Empresas AS EM WHERE EM.Id_Empresa = F.Id_Empresa) AS Direccion,"),
        QStringLiteral("       (SELECT EM.Localidad FROM Empresas AS EM WHERE EM.Id_Empresa = F.Id_Empresa) AS Localidad,"),
        QStringLiteral("       (SELECT EM.Telefono FROM Empresas AS EM WHERE EM.Id_Empresa = F.Id_Empresa) AS Telefono"),
        QStringLiteral("FROM FACTURAS AS F"),
    };
    // clang-format on
    m.Sql = conCondiciones(cols, cond);
    // The id alone defines a master row. When grouping by seller, the company columns of the row
    // belong to just one of the seller's vouchers, which is why that heading prints only the
    // seller's code and name.
    m.Sql.Linea(agrupado ? QStringLiteral("GROUP BY F.Id_Vendedor")
                         : QStringLiteral("GROUP BY F.Id_Empresa"));
    // The order by company name is honoured only without item lines; with them the masters follow
    // the company code.
    m.Sql.Linea(p.OrderByNombreEmpresa && !p.ConDetalle
            ? QStringLiteral("ORDER BY F.NombreEmpresa, F.Fecha, F.TipoComprobante, "
                             "F.NroComprobante")
            : QStringLiteral("ORDER BY CompletarCodigo(F.CodigoEmpresa), F.Fecha, "
                             "F.TipoComprobante, F.NroComprobante"));
    // Read once and captured by value, because the heading functions are called after this
    // function has returned.
    const QString vendedor = singularVendedor();
    if (agrupado)
        m.Encabezado = [vendedor](const TTablaGrilla &t, int f) {
            return vendedor + QStringLiteral(" : ")
                + t.Texto(f, QStringLiteral("CodVendedor")).trimmed() + QStringLiteral("  ")
                + t.Texto(f, QStringLiteral("NombreVendedor")).trimmed();
        };
    else {
        // By seller category: the seller's code under the company, whose address gives way.
        const bool categoriaVendedor = p.IdCatVen != 0 && !p.ConDetalle;
        m.Encabezado = [categoriaVendedor](const TTablaGrilla &t, int f) {
            QStringList partes;
            for (const char *c :
                { "CodigoEmpresa", "NombreEmpresa", "Direccion", "Localidad", "Telefono" }) {
                if (categoriaVendedor && qstrcmp(c, "Direccion") == 0)
                    continue;
                // Blank parts are dropped along with their separator: code 12 and name Sur with no
                // address give "Empresa : 12  Sur".
                if (const QString v = t.Texto(f, QLatin1String(c)).trimmed(); !v.isEmpty())
                    partes << v;
            }
            return QStringLiteral("Empresa : ") + partes.join(QStringLiteral("  "));
        };
        if (categoriaVendedor)
            m.TrasFila = [vendedor](const TTablaGrilla &t, int f) {
                return vendedor + QStringLiteral(" : ")
                    + t.Texto(f, QStringLiteral("CodVendedor")).trimmed();
            };
    }
    m.TitulosHijo = true;
    m.TotalGrupo
        = TTotalGrupo { p.ConDetalle ? QStringLiteral("Total Empresa:") : QStringLiteral("Total :"),
              { QStringLiteral("Saldo") } };

    // The vouchers of each master row.
    TNivelGrilla v;
    // clang-format off
    v.Sql = conCondiciones({
        QStringLiteral("SELECT F.Id_Comprobante, F.Id_Empresa, F.Id_Vendedor,"),
        QStringLiteral("       GetNombreAbrevComprobante(F.TipoComprobante)AS TipoComprobante,"),
        QStringLiteral("       CONCAT(F.NroPtoVta,'-',LPAD(F.NROCOMPROBANTE,8,'0')) AS NroComprobanteLegal,"),
        QStringLiteral("       F.Fecha, F.Vence, F.CodigoEmpresa, F.NombreEmpresa, F.SubTotal, F.Total, F.Saldo,"),
        QStringLiteral("       GetNombreEstado(F.Estado)AS EstadoStr, F.Concepto,"),
        QStringLiteral("       DATEDIFF(CURDATE(),F.Fecha) AS DifDias"),
        QStringLiteral("FROM FACTURAS AS F"),
    }, cond);
    // clang-format on
    v.Sql.Linea(QStringLiteral("ORDER BY F.Fecha, F.TipoComprobante, F.NroComprobante"));
    // The link must be the field the masters are grouped by, and both queries have to select it.
    // Changing the GROUP BY alone would attach vouchers to the wrong master.
    v.CampoEnlace = agrupado ? QStringLiteral("Id_Vendedor") : QStringLiteral("Id_Empresa");
    v.CampoPadre = v.CampoEnlace;
    // Company code and name appear on the voucher rows because a seller's group mixes companies.
    // The number is padded to eight digits, so point of sale 3 and number 1234 read "3-00001234".
    // DifDias counts days from the voucher's date to the server's current date: a voucher of 1
    // March shows 10 on 11 March, and a future date shows a negative number.
    v.Columnas = {
        ColumnaTexto(QStringLiteral("TipoComprobante"), QStringLiteral("Tipo"), 12),
        ColumnaTexto(QStringLiteral("NroComprobanteLegal"), QStringLiteral("Numero"), 22),
        ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 13),
        ColumnaFecha(QStringLiteral("Vence"), QStringLiteral("Vence"), 13),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), 14),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QString(), 40),
        ColumnaImporte(QStringLiteral("SubTotal"), QStringLiteral("SubTotal"), 18, true),
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 18, true),
        ColumnaImporte(QStringLiteral("Saldo"), QStringLiteral("Saldo"), 18, true),
        ColumnaTexto(QStringLiteral("EstadoStr"), QStringLiteral("Estado"), 14),
        AlineadaADerecha(
            ColumnaTexto(QStringLiteral("DifDias"), QStringLiteral("Dif. Días Hoy"), 14)),
        ColumnaTexto(QStringLiteral("Concepto"), QString(), 30),
    };
    d.Niveles = { m, v };
    // Levels count from 0: masters, vouchers, items. The totals stay on the vouchers, so adding
    // the item level below does not disturb them.
    d.NivelTotales = 1;
    d.TituloConteoFinal = QStringLiteral("Cantidad de Comprobantes :");
    d.Apaisado = true;

    if (p.ConDetalle) {
        // The item lines of each voucher.
        d.Niveles[1].TrasFila = [](const TTablaGrilla &t, int f) {
            return QStringLiteral("Detalle : ")
                + t.Texto(f, QStringLiteral("TipoComprobante")).trimmed() + u' '
                + t.Texto(f, QStringLiteral("NroComprobanteLegal"));
        };
        // Set through d.Niveles because v was already copied into the list; a change to v at this
        // point would be lost.
        d.Niveles[1].TitulosHijo = true;
        // The join brings FACTURAS in as F so that the shared conditions, written for that alias,
        // also pick the item lines.
        TNivelGrilla r;
        // clang-format off
        r.Sql = conCondiciones({
            QStringLiteral("SELECT V.Id_Comprobante, V.CodigoArticulo, V.CodigoArticuloExtenso, V.DescripcionArticulo,"),
            QStringLiteral("       V.Cantidad, V.Precio, V.Rubro, V.Descuento, V.Estado,"),
            QStringLiteral("       GetNombreEstado(V.Estado)AS EstadoStr"),
            QStringLiteral("FROM Ventas AS V"),
            QStringLiteral("JOIN FACTURAS AS F ON F.Id_Comprobante = V.Id_Comprobante"),
        }, cond);
        // clang-format on
        r.Sql.Linea(QStringLiteral("ORDER BY V.Id_Comprobante, V.Id_Venta"));
        r.CampoEnlace = QStringLiteral("Id_Comprobante");
        r.CampoPadre = QStringLiteral("Id_Comprobante");
        // TotalRenglon is not a column of the query but is worked out from Cantidad and Precio of
        // the same row, so both must stay in the SELECT. A quantity of 3 at 10.50 gives 31.50.
        TColumnaGrilla total
            = ColumnaImporte(QStringLiteral("TotalRenglon"), QStringLiteral("Total"), 20);
        // Quantity times the stored unit price, no discount.
        total.Calculo = [](const TTablaGrilla &t, int f) {
            return t.Importe(f, QStringLiteral("Cantidad"))
                .Por(t.Importe(f, QStringLiteral("Precio")), TModoRedondeo::MitadAlejandoseDeCero);
        };
        r.Columnas = {
            ColumnaTexto(QStringLiteral("CodigoArticulo"), QStringLiteral("Código"), 25),
            ColumnaImporte(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 18),
            ColumnaTexto(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"), 70),
            ColumnaImporte(QStringLiteral("Precio"), QStringLiteral("P.Unit"), 20),
            total,
        };
        d.Niveles.push_back(r);
    }

    // Titles.
    QString titulo = QStringLiteral("Reporte Comprobantes Impagos ");
    // The two titles grow together and differ only in how a single company is written: two blanks
    // between code and name in the title, a dash in the label.
    QString etiqueta = titulo;
    // The seller is named only when no company, category or seller category has already qualified
    // the title; those branches clear this flag.
    bool conVendedor = !p.Vend.Codigo.trimmed().isEmpty();
    if (p.UnaSolaEmpresa && p.E.IdEmpresa != 0) {
        titulo += QStringLiteral("de ") + p.E.Codigo + QStringLiteral("  ") + p.E.Nombre;
        etiqueta += QStringLiteral("de ") + p.E.Codigo + QStringLiteral(" - ") + p.E.Nombre;
        conVendedor = false;
    }
    auto ambos = [&](const QString &parte) {
        titulo += parte;
        etiqueta += parte;
    };
    if (p.IdCat != 0) {
        ambos(QStringLiteral(" Categoria ( ") + p.Cat + QStringLiteral(" ) "));
        conVendedor = false;
    }
    if (p.IdCatVen != 0) {
        ambos(QStringLiteral(" Categoria de Vendedores ( ") + p.CatVend + QStringLiteral(" ) "));
        conVendedor = false;
    }
    if (conVendedor)
        ambos(QStringLiteral(" del ") + vendedor + QStringLiteral(" (") + p.Vend.Codigo
            + QStringLiteral(") ") + p.Vend.Nombre);
    if (p.IdZona != 0)
        ambos(QStringLiteral(" Zona :") + codigoZona(p.IdZona));
    if (p.FDesde != 0)
        ambos(QStringLiteral(" desde ") + FechaDDMMAAAA(p.FDesde) + QStringLiteral(" al ")
            + FechaDDMMAAAA(p.FHasta));
    d.Titulo = titulo;
    d.TituloEtiqueta = etiqueta;
    return d;
}

namespace {

bool tiposSinEstados(SetOfByte &tipos)
{
    // The dialog call needs a set of states, but this one is local and dropped afterwards:
    // condiciones binds the unpaid state itself.
    SetOfByte estados { kImpago };
    return DialogosReportes().TiposEstados(tipos, estados, true, false, true);
}

// "Comprobantes Impagos entre Fechas"; a cancel goes back to the types.
TPasoReporte pasoFechasImpagos(TParametrosImpagos &p)
{
    // The step holds a reference to p, so p must outlive the list of steps; the callers keep it as
    // a local variable while PedirPasos runs.
    return { [&p] {
                return DialogosReportes().RangoFechas(
                    QStringLiteral("Comprobantes Impagos entre Fechas"), p.FDesde, p.FHasta);
            },
        0 };
}

} // namespace

void ImprimirImpagos()
{
    TParametrosImpagos p;
    p.SoCEmp = ClasesEmpresa(QStringLiteral("*"));
    const bool seguir = PedirPasos({
        { [&] { return tiposSinEstados(p.STCIn); }, -1 },
        { [&] {
             if (MsjConfirmacion(QStringLiteral("Consultar comprobantes de una sola empresa ?"))) {
                 // This step can run again after a cancel in the dates, so the earlier company is
                 // cleared first. Accepting the dialog with no company (id 0) counts as a cancel
                 // and ends the command.
                 p.E = TREmpresa();
                 p.UnaSolaEmpresa = DialogosReportes().Empresa(p.E) && p.E.IdEmpresa != 0;
                 return p.UnaSolaEmpresa;
             }
             // Needed on a second pass: with the flag still set from a first answer, the old
             // company would apply and the class choice would be ignored.
             p.UnaSolaEmpresa = false;
             return DialogosReportes().ClaseEmpresa(p.SoCEmp);
         },
            -1 },
        pasoFechasImpagos(p),
    });
    if (seguir)
        MostrarReporteGrilla(DescripcionImpagos(p));
}

void ImprimirImpagosTodosLosVendedores()
{
    TParametrosImpagos p;
    p.RptPorAgrupadosPorVendedores = true;
    p.SoCEmp = ClasesEmpresa(QStringLiteral("*"));
    const bool seguir = PedirPasos({
        { [&] { return tiposSinEstados(p.STCIn); }, -1 },
        pasoFechasImpagos(p),
    });
    if (seguir)
        MostrarReporteGrilla(DescripcionImpagos(p));
}

void ImprimirImpagosPorVendedor()
{
    TParametrosImpagos p;
    p.STCIn = TiposVentas;
    if (!DialogosReportes().RangoFechas(
            QStringLiteral("Comprobantes entre Fechas"), p.FDesde, p.FHasta))
        return;
    // The question appears only when the setting reads SI, ignoring case and outer blanks. The two
    // branches exclude each other: one sets the seller category, the other a single seller, and
    // the id left at 0 adds no condition.
    if (LeerIniTexto(IniSeccion, QStringLiteral("UsaVendedoresPorCategoria")).trimmed().toUpper()
            == QStringLiteral("SI")
        && MsjConfirmacion(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        if (!DialogosReportes().CategoriaEmpresa(
                QStringLiteral("Seleccione una Categoria de Vendedor"), p.IdCatVen))
            return;
        p.CatVend = GetNombreCategoriaEmpresa(p.IdCatVen);
    } else {
        if (!DialogosReportes().CodigoEmpresa(QStringLiteral("Seleccione") + singularVendedor(),
                p.Vend, ClasesEmpresa(QStringLiteral("V"))))
            return;
        p.IdVendedor = p.Vend.IdEmpresa;
    }
    // From here on a cancel no longer ends the command but means no restriction, so the id is put
    // back to 0.
    if (!DialogosReportes().CategoriaEmpresa(
            QStringLiteral("Seleccione una Categoria de Empresa"), p.IdCat))
        p.IdCat = 0;
    p.Cat = p.IdCat != 0 ? GetNombreCategoriaEmpresa(p.IdCat) : QString();
    // Without the zones permission nothing is asked and IdZona keeps its 0, which adds no zone
    // condition.
    if (ZonasHabilitadas() && !DialogosReportes().Zona(p.IdZona))
        p.IdZona = 0;
    p.OrderByNombreEmpresa = MsjConfirmacion(QStringLiteral("Ordenado por Nombre de  Empresa?"));
    MostrarReporteGrilla(DescripcionImpagos(p));
}

void ImprimirImpagosPorVendedorAuto()
{
    if (!MsjConfirmacion(QStringLiteral("Este procedimiento generará múltiples informes y puede "
                                        "tomar tiempo. Desea continuar?")))
        return;
    // Ends without a message when the user has no access to zones, as the run is organised by
    // zone.
    if (!ZonasHabilitadas())
        return;
    TSqlGrilla sqlZonas;
    sqlZonas.Linea(QStringLiteral("SELECT Id_Zona, Codigo FROM Zonas"));
    AgregarFiltroUsuario(sqlZonas, kFiltro, QString(), QStringLiteral("WHERE "));
    const TTablaGrilla zonas = LeerFilas(sqlZonas);
    if (zonas.Filas.empty()) {
        MsjInformacion(QStringLiteral("No se encuentran Zonas disponibles."));
        return;
    }
    TSqlGrilla sqlVendedores;
    sqlVendedores.Linea(QStringLiteral("SELECT Id_Empresa AS Id_Vend FROM Empresas"));
    // AgregarFiltroUsuario adds nothing when the filter is empty, prefix included. The class
    // condition travels in that prefix, so without this branch an unrestricted user would get
    // companies of every class instead of sellers only.
    if (FiltroPtosVtaDenegados(kFiltro, QString()).trimmed().isEmpty())
        sqlVendedores.Linea(QStringLiteral("WHERE (Clase = 'V')"));
    else
        AgregarFiltroUsuario(
            sqlVendedores, kFiltro, QString(), QStringLiteral("WHERE (Clase = 'V')AND "));
    const TTablaGrilla vendedores = LeerFilas(sqlVendedores);
    if (vendedores.Filas.empty()) {
        MsjInformacion(QStringLiteral("No se encuentran ")
            + GetNombrePluralClaseEmpresa(ClasesEmpresa(QStringLiteral("V"))).trimmed()
            + QStringLiteral(" disponibles."));
        return;
    }
    const bool previsualizar
        = MsjConfirmacion(QStringLiteral("Este procedimiento puede generar múltiples informes, \n"
                                         "        desea previsualizar cada uno de estos?"));
    QProgressDialog progreso(QString(), QStringLiteral("Cancelar"), 1, int(zonas.Filas.size()));
    progreso.setObjectName(QStringLiteral("JvProgressAuto"));
    progreso.setWindowTitle(QStringLiteral("Listado Comprobantes Impagos Por Vendedor"));
    progreso.setMinimumDuration(0);
    // The bar reaches its maximum when the last zone starts, not when it ends: with 5 zones, the
    // fifth sets the value to 5 while its sellers are still pending. Automatic close or reset
    // would hide the dialog, and its cancel button, at that moment.
    progreso.setAutoClose(false);
    progreso.setAutoReset(false);
    progreso.show();
    bool avisado = false;
    for (size_t z = 0; z < zonas.Filas.size() && !progreso.wasCanceled(); ++z) {
        const QString codigo = zonas.Texto(int(z), QStringLiteral("Codigo")).trimmed();
        progreso.setLabelText(QStringLiteral("Comp.Impagos de la Zona \"") + codigo + u'"');
        progreso.setValue(int(z) + 1);
        QApplication::processEvents();
        // Cancel is checked per seller as well as per zone, so a click takes effect after the
        // current report instead of after the whole zone.
        for (size_t v = 0; v < vendedores.Filas.size() && !progreso.wasCanceled(); ++v) {
            TParametrosImpagos p;
            p.STCIn = TiposVentas;
            const qint64 id = vendedores.Entero(int(v), QStringLiteral("Id_Vend"));
            // The result is not checked because p.Vend only feeds the title; the restriction comes
            // from the id of the row.
            CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, id, p.Vend);
            p.IdVendedor = qint32(id);
            p.IdZona = qint32(zonas.Entero(int(z), QStringLiteral("Id_Zona")));
            TReporteGrilla r(DescripcionImpagos(p));
            // A pair without rows is skipped silently. With 4 zones and 30 sellers, 120
            // descriptions are built and read, but only pairs that have unpaid vouchers produce a
            // report. No dates are set, so vouchers of any date count.
            if (r.Leer()) {
                r.Armar();
                if (previsualizar) {
                    r.Mostrar();
                } else {
                    // A failed print is told once; the run goes on.
                    QString error;
                    if (!r.Reporte.print(r.Reporte.printerName, 1, &error) && !avisado) {
                        avisado = true;
                        MsjError(error);
                    }
                }
            }
            // Lets the dialog repaint and receive a click on its button; the loops would otherwise
            // not notice a cancel.
            QApplication::processEvents();
        }
    }
}

void ImprimirImpagosDeEmpresa(qint32 idEmpresa, const SetOfByte &tipos)
{
    if (idEmpresa == 0 || tipos.vacio())
        return;
    TParametrosImpagos p;
    // If the company cannot be loaded, its id is still set so the report stays restricted to it;
    // without the id, condiciones would drop the company condition and list everyone's vouchers.
    if (!CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, idEmpresa, p.E))
        p.E.IdEmpresa = idEmpresa;
    p.UnaSolaEmpresa = true;
    p.STCIn = tipos;
    MostrarReporteGrilla(DescripcionImpagos(p));
}

void ImprimirComprobantesConDetalle()
{
    TParametrosImpagos p;
    p.ConDetalle = true;
    p.SoCEmp = ClasesEmpresa(QStringLiteral("*"));
    const bool seguir = PedirPasos({
        { [&] {
             // Both sets are emptied on every pass, which also removes the unpaid state that SECIn
             // holds by default.
             p.STCIn = SetOfByte();
             p.SECIn = SetOfByte();
             return DialogosReportes().TiposEstados(p.STCIn, p.SECIn, true, true, true);
         },
            -1 },
        { [&] {
             // Must be cleared before the question: with item lines a non-zero id alone restricts
             // the report, so a company from an earlier pass would override a later choice of
             // classes.
             p.E = TREmpresa();
             if (MsjConfirmacion(QStringLiteral("Consultar comprobantes de una sola empresa ?")))
                 return DialogosReportes().Empresa(p.E) && p.E.IdEmpresa != 0;
             return DialogosReportes().ClaseEmpresa(p.SoCEmp);
         },
            -1 },
        { [&] {
             return DialogosReportes().RangoFechas(
                 QStringLiteral("Comprobantes entre Fechas"), p.FDesde, p.FHasta);
         },
            0 },
    });
    if (!seguir)
        return;
    TDescripcionGrilla d = DescripcionImpagos(p);
    // The built titles speak of unpaid vouchers, which need not hold here because the user picks
    // the states.
    d.Titulo = d.TituloEtiqueta = QStringLiteral("Reporte Comprobantes ");
    MostrarReporteGrilla(std::move(d));
}

void ImprimirImpagosPorVendedorConDetalle()
{
    TParametrosImpagos p;
    p.ConDetalle = true;
    p.STCIn = TiposVentas;
    // With item lines the state condition is taken from SECIn, so the unpaid restriction depends
    // on this set.
    p.SECIn = SetOfByte { kImpago };
    if (!DialogosReportes().RangoFechas(
            QStringLiteral("Comprobantes entre Fechas"), p.FDesde, p.FHasta))
        return;
    if (!DialogosReportes().CodigoEmpresa(QStringLiteral("Buscar ") + singularVendedor(), p.Vend,
            ClasesEmpresa(QStringLiteral("V"))))
        return;
    p.IdVendedor = p.Vend.IdEmpresa;
    if (ZonasHabilitadas() && !DialogosReportes().Zona(p.IdZona))
        p.IdZona = 0;
    TDescripcionGrilla d = DescripcionImpagos(p);
    // Replaces both built titles, so the zone and date texts added there do not appear; the
    // conditions themselves still apply.
    d.Titulo = d.TituloEtiqueta = QStringLiteral("Reporte Comprobantes Impagos del ")
        + singularVendedor() + u' ' + p.Vend.Codigo + QStringLiteral(" - ") + p.Vend.Nombre;
    MostrarReporteGrilla(std::move(d));
}
