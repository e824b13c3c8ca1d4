/*
 * Supplies the parts that the movement reports share: pieces of SQL with their bound values,
 * ready-made columns and dialog steps that fill a TParamMovimientos. A query grows in a fixed
 * order: conditions first, columns put in front by ConColumnas, then filters, and grouping or
 * ordering last.
 */
#include "reports/movimientos/parametrosmovimientos.h"

#include "articles/pantalla/frmrubrosarticulos.h"
#include "foundation/dtmodescalares.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"

QString ListaIn(const QString &lista)
{
    // Spaces go first, so "1, 2" is checked and returned as "1,2". A text that fails the check
    // becomes NULL, which inside IN matches no row.
    const QString l = QString(lista).remove(u' ');
    return EsListaDeCodigos(l) ? l : QStringLiteral("NULL");
}

QString EntreFechas(const TParamMovimientos &p)
{
    return QStringLiteral(" entre el ") + FechaTitulo(p.FDesde) + QStringLiteral(" y ")
        + FechaTitulo(p.FHasta);
}

void ValoresFechas(TSqlGrilla &s, const TParamMovimientos &p)
{
    ValoresDesdeHasta(s, p.FDesde, p.FHasta);
}

void CondicionPtosVta(TSqlGrilla &s, const TParamMovimientos &p, const QString &alias)
{
    // A blank list adds no condition. Here alias must bring its own dot, as in "V.", while
    // DivisasMovimientos and SoloDivisaVisible add it.
    if (!p.PtosVta.trimmed().isEmpty())
        s.Linea(QStringLiteral("AND (") + alias + QStringLiteral("Id_PtoVta IN (")
            + ListaIn(p.PtosVta) + QStringLiteral("))"));
}

TColumnaGrilla ColumnaCantidad(
    const QString &campo, const QString &titulo, double ancho, bool totaliza)
{
    TColumnaGrilla c = ColumnaImporte(campo, titulo, ancho, totaliza);
    c.Mascara = GetMascaraUnidades();
    return c;
}

TColumnaGrilla ColumnaPrecio(
    const QString &campo, const QString &titulo, double ancho, bool totaliza, bool costo)
{
    TColumnaGrilla c = ColumnaImporte(campo, titulo, ancho, totaliza);
    c.Mascara = GetMascaraPrecio();
    c.Costo = costo;
    return c;
}

TSqlGrilla ConColumnas(const QStringList &columnas, const TSqlGrilla &condiciones)
{
    TSqlGrilla s = condiciones;
    // s began as a copy, so it keeps the bound values and the caller's conditions stay untouched.
    s.Lineas = columnas + condiciones.Lineas;
    return s;
}

TSqlGrilla DivisasMovimientos(const QString &desde, const QString &alias,
    const TSqlGrilla &condiciones, TFiltroSistema filtro)
{
    TSqlGrilla s = ConColumnas({ QStringLiteral("SELECT ") + alias + QStringLiteral(".Divisa"),
                                   QStringLiteral("FROM ") + desde },
        condiciones);
    // Adds conditions, so it has to precede the GROUP BY.
    AgregarFiltroUsuario(s, filtro, alias + QLatin1Char('.'));
    s.Linea(QStringLiteral("GROUP BY ") + alias + QStringLiteral(".Divisa"));
    return s;
}

void SoloDivisaVisible(TSqlGrilla &s, const QString &alias, const QString &divisa)
{
    // Starts with AND: s must already have its WHERE and no GROUP BY or ORDER BY yet.
    s.Linea(QStringLiteral("AND (") + alias + QStringLiteral(".Divisa = :divisa)"));
    s.Valor(QStringLiteral("divisa"), divisa);
    AgregarFiltroUsuario(s, kFiltroMovSucursal, alias + QLatin1Char('.'));
}

TPasoReporte PasoFechas(TParamMovimientos &p, const QString &titulo, int alCancelar)
{
    // The step writes into p by reference, so p must outlive it; the title is copied.
    return { [&p, titulo] { return DialogosReportes().RangoFechas(titulo, p.FDesde, p.FHasta); },
        alCancelar };
}

TPasoReporte PasoRubros(TParamMovimientos &p, int alCancelar)
{
    return { [&p] {
                p.Rubros.clear();
                p.RubrosTexto.clear();
                return DialogosReportes().Rubros(p.Rubros, p.RubrosTexto);
            },
        alCancelar };
}

TPasoReporte PasoMovimientos(TParamMovimientos &p, int alCancelar)
{
    return { [&p] { return DialogosReportes().Movimientos(p.Tipos, p.TiposTitulo, p.PtosVta); },
        alCancelar };
}

TColumnaGrilla ColumnaRubro()
{
    return AlineadaADerecha(ColumnaTexto(QStringLiteral("Rubro"), QStringLiteral("Rubro"), 10));
}

std::optional<QString> CodigoYNombre(const TTablaGrilla &t, int fila, const TColumnaGrilla &c,
    const QString &campo, const QString &codigo, const QString &nombre)
{
    // No value means that the cell is not replaced.
    if (c.Campo != campo)
        return std::nullopt;
    return t.Texto(fila, codigo).trimmed() + u' ' + t.Texto(fila, nombre).trimmed();
}
