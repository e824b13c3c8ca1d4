/*
 * Builds column descriptions for grid reports and runs single statements outside a full report.
 * The date and amount columns start from the text column and change its alignment and mask, so a
 * default set there reaches all three. Reading goes through a throwaway report, while the work
 * statements run on a query with their values bound by name.
 */
#include "printing/columnasgrilla.h"

#include "foundation/dtmodescalares.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <utility>

TColumnaGrilla ColumnaTexto(const QString &campo, const QString &titulo, double ancho)
{
    TColumnaGrilla c;
    c.Campo = campo;
    c.Titulo = titulo;
    c.Ancho = ancho;
    return c;
}

TColumnaGrilla ColumnaFecha(const QString &campo, const QString &titulo, double ancho)
{
    TColumnaGrilla c = ColumnaTexto(campo, titulo, ancho);
    c.Alineacion = platform::report::Align::Center;
    c.Mascara = QStringLiteral("dd/mm/yy");
    return c;
}

TColumnaGrilla ColumnaImporte(
    const QString &campo, const QString &titulo, double ancho, bool totaliza)
{
    TColumnaGrilla c = ColumnaTexto(campo, titulo, ancho);
    c.Alineacion = platform::report::Align::Right;
    c.Mascara = GetMascaraImporte();
    c.Totaliza = totaliza;
    return c;
}

TTablaGrilla LeerFilas(const TSqlGrilla &sql)
{
    TDescripcionGrilla d;
    TNivelGrilla n;
    n.Sql = sql;
    // A report with this single level puts the rows of the statement in table 0, which is what is
    // handed back.
    d.Niveles = { n };
    TReporteGrilla r(std::move(d));
    r.Leer();
    // The rows move out of the report, which ends here (a copy would cost as much as the read).
    return std::move(const_cast<TTablaGrilla &>(r.Tabla(0)));
}

void EjecutarSqlGrilla(const TSqlGrilla &sql)
{
    EjecutarEnUnidad(sql.Lineas, [&sql](platform::Query &q) {
        // Each name in the list must be a parameter of the statement text.
        for (const auto &[nombre, valor] : sql.Valores)
            q.paramByName(nombre).setValue(valor);
    });
}
