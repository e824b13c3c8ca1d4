#include "reports/movimientos/preciosmodificados.h"

#include "articles/precios/preciosarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"

namespace {

constexpr TFiltroSistema kFiltroActivos = 129; // active rows of the entity

// The price as printed: with taxes, plus the VAT of its taxed share.
QString precio(const QString &columna, bool conImpuestos)
{
    // GravadoIVA is the percentage of the price that is taxed and PorcentajeAlicuotaIVA the rate.
    // A price of 200 with 50 and 21 gives 200 * (1 + 50 / 100 * 21 / 100) = 221. The alias repeats
    // the plain column name, so the grid column finds its value under the same field with or
    // without taxes.
    const QString c = QStringLiteral("A.") + columna;
    return (conImpuestos ? c
                       + QStringLiteral(
                           " * (1 + A.GravadoIVA / 100 * A.PorcentajeAlicuotaIVA / 100)")
                         : c)
        + QStringLiteral(" AS ") + columna;
}

TColumnaGrilla columnaPrecio(const QString &campo, const QString &titulo)
{
    TColumnaGrilla c = ColumnaImporte(campo, titulo, 20);
    c.Mascara = QStringLiteral("0.00");
    return c;
}

} // namespace

TDescripcionGrilla DescripcionPreciosModificados(const TParamPrecios &p)
{
    static const char *const kPrecios[] = { "PrecioVenta1", "PrecioVenta2", "PrecioVenta3",
        "PrecioVenta4", "PrecioVenta5", "PrecioVenta6" };
    // The titles pair with kPrecios by position, so both arrays must keep the same length and
    // order. They contain accented text and are read as UTF-8, while the column names are read as
    // Latin-1.
    static const char *const kTitulos[]
        = { "Púbico", "Gremio", "Empresa", "Esp-A", "Esp-B", "Esp-C" };
    TDescripcionGrilla d;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmArticulosRptPreciosModificados"));
    TNivelGrilla n;
    QStringList precios;
    // CostoUltimaCompra is selected as stored, so ConImpuestos changes the six prices but not the
    // cost.
    if (p.Todos) {
        precios << QStringLiteral("A.CostoUltimaCompra");
        for (const char *c : kPrecios)
            precios << precio(QLatin1String(c), p.ConImpuestos);
    } else {
        precios << precio(p.Columna, p.ConImpuestos);
    }
    n.Sql.Linea(QStringLiteral("SELECT A.Codigo, A.CodigoExtenso, A.Descripcion, A.Rubro, "
                               "A.GravadoIVA, A.PorcentajeAlicuotaIVA,"));
    n.Sql.Linea(QStringLiteral("GetStockGral(:ident, A.Id_Articulo)AS Stock,"));
    n.Sql.Valor(QStringLiteral("ident"), GetIdEntidad());
    n.Sql.Linea(QStringLiteral("A.FechaCambioPrecio, ") + precios.join(QStringLiteral(", ")));
    n.Sql.Linea(QStringLiteral("FROM Articulos AS A"));
    n.Sql.Linea(
        QStringLiteral("WHERE (A.FechaCambioPrecio >= :desde)AND(A.FechaCambioPrecio <= :hasta)"));
    ValoresFechas(n.Sql, p.M);
    n.Sql.Linea(QStringLiteral("AND A.EstaEnLista "));
    n.Sql.Linea(QStringLiteral("AND (A.Rubro IN(") + ListaIn(p.M.Rubros) + QStringLiteral("))"));
    AgregarFiltroUsuario(n.Sql, kFiltroActivos, QStringLiteral("A."));
    n.Sql.Linea(p.PorDescripcion ? QStringLiteral("ORDER BY A.Descripcion")
                                 : QStringLiteral("ORDER BY CompletarCodigo(A.Codigo)"));
    n.Columnas = {
        ColumnaTexto(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 18),
        ColumnaTexto(QStringLiteral("CodigoExtenso"), QStringLiteral("Cod.Extenso"), 24),
        ColumnaTexto(QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 60),
        ColumnaFecha(QStringLiteral("FechaCambioPrecio"), QStringLiteral("FechaCamb"), 16),
    };
    if (p.Todos) {
        TColumnaGrilla costo
            = columnaPrecio(QStringLiteral("CostoUltimaCompra"), QStringLiteral("Costo"));
        costo.Costo = true;
        n.Columnas.push_back(costo);
        for (size_t i = 0; i < std::size(kPrecios); ++i)
            n.Columnas.push_back(
                columnaPrecio(QLatin1String(kPrecios[i]), QString::fromUtf8(kTitulos[i])));
    } else {
        TColumnaGrilla c = columnaPrecio(p.Columna, QStringLiteral("Precio ") + p.NombrePrecio);
        // A chosen column whose name starts with "Costo" is marked as a cost, just as
        // CostoUltimaCompra is in the other branch; any other price column is left unmarked.
        c.Costo = p.Columna.startsWith(QStringLiteral("Costo"));
        n.Columnas.push_back(c);
    }
    d.Niveles = { n };
    d.Apaisado = p.Todos;
    QString resto
        = (p.PorDescripcion ? QStringLiteral("Articulos Modificados con Precio ")
                            : QStringLiteral("Articulos Modificados por Código con Precio "))
        + p.NombrePrecio + QStringLiteral(" de los Rubros (") + p.M.RubrosTexto
        + QStringLiteral(")");
    if (p.ConImpuestos)
        resto += QStringLiteral(" con Impuestos");
    d.Titulo = QStringLiteral("Reporte de ") + resto;
    d.TituloEtiqueta = resto;
    return d;
}

void ImprimirPreciosModificados(bool porDescripcion)
{
    TParamPrecios p;
    p.PorDescripcion = porDescripcion;
    auto &dlg = DialogosReportes();
    p.Todos = MsjConfirmacion(QStringLiteral("Incluye Todos los Precios?."));
    if (!p.Todos) {
        quint8 tipo = 0;
        if (!dlg.TipoPrecio(tipo))
            return;
        // The price type's row: its name and, through the guard, its article column.
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Nombre, EqEnTablaArticulos FROM "
                                                "TipoDePrecios WHERE Tipo = :tipo AND Activo") });
        q->paramByName(QStringLiteral("tipo")).setAsInteger(tipo);
        q->open();
        p.NombrePrecio = q->isEmpty() ? QString() : TextoCampo(*q, "Nombre").trimmed();
        p.Columna = q->isEmpty() ? QString()
                                 : ColumnaPrecioArticulo(TextoCampo(*q, "EqEnTablaArticulos"));
        // Empty covers both a price type without an active row and a column name the guard turned
        // down. The run has to stop here, because an empty column would put "A. AS " into the
        // SELECT.
        if (p.Columna.isEmpty()) {
            MsjError(QStringLiteral(
                "El tipo de precio elegido no corresponde a un precio del artículo."));
            return;
        }
    }
    if (!PedirPasos({ PasoRubros(p.M),
            PasoFechas(p.M, QStringLiteral("Artículos Modificados entre Fechas")) }))
        return;
    p.ConImpuestos = MsjConfirmacion(QStringLiteral("Los Precios incluyen Impuestos?."));
    MostrarReporteGrilla(DescripcionPreciosModificados(p));
}
