/*
 * Shared pieces for the analysis listings: one half turns the user's filter into SQL conditions
 * and into the words that describe it in a title, the other puts texts into a report's bands.
 * Those texts come from functions called when the band prints, so they can show figures that exist
 * only after the layout.
 */
#include "reports/analisis/comunanalisis.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/report/fixedlabel.h"
#include "platform/report/fonts.h"

#include <QRegularExpression>

using namespace platform::report;

// Each piece is parsed and written again as a number, and what does not parse is dropped: "3, x
// 07" gives "3,7". The result can hold only digits, minus signs and commas, which matters because
// it is written into the SQL text itself.
QString ListaEnteros(const QString &texto)
{
    QStringList r;
    static const QRegularExpression separador(QStringLiteral("[,\\s]+"));
    for (const QString &parte : texto.split(separador, Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong n = parte.toLongLong(&ok);
        if (ok)
            r << QString::number(n);
    }
    return r.join(u',');
}

// Each line begins with AND and uses the alias F, so the statement must already have an open WHERE
// and a table under that alias.
void AgregarCondicionesFiltro(TSqlGrilla &sql, const TFiltroRptComprobantes &f, bool ptosVta)
{
    if (f.Empresa.IdEmpresa != 0)
        sql.Linea(QStringLiteral("AND(F.Id_Empresa = :filtroempresa)"))
            .Valor(QStringLiteral("filtroempresa"), qint64(f.Empresa.IdEmpresa));
    if (f.Vendedor.IdEmpresa != 0)
        sql.Linea(QStringLiteral("AND(F.Id_Vendedor = :filtrovendedor)"))
            .Valor(QStringLiteral("filtrovendedor"), qint64(f.Vendedor.IdEmpresa));
    // Both '*' and a null character stand for every class.
    if (f.ClaseEmpresa != u'*' && !f.ClaseEmpresa.isNull())
        sql.Linea(QStringLiteral("AND(GetIdClaseEmpresa(F.Id_Empresa) = :filtroclase)"))
            .Valor(QStringLiteral("filtroclase"), QString(f.ClaseEmpresa));
    if (f.CodProvincia != 0)
        sql.Linea(QStringLiteral("AND(F.CodigoProvincia = :filtroprovincia)"))
            .Valor(QStringLiteral("filtroprovincia"), qint64(f.CodProvincia));
    if (ptosVta) {
        const QString ids = ListaEnteros(f.IdsPtoVtaIN);
        // An empty IN() is not valid SQL, so an empty list adds no condition.
        if (!ids.isEmpty())
            sql.Linea(QStringLiteral("AND(F.Id_PtoVta IN(") + ids + QStringLiteral("))"));
    }
}

QString SufijosFiltro(const TFiltroRptComprobantes &f)
{
    QString s;
    if (f.Empresa.IdEmpresa != 0)
        s += QStringLiteral(" de la Empresa(") + f.Empresa.Codigo.trimmed() + u')'
            + f.Empresa.Nombre.trimmed();
    if (f.Vendedor.IdEmpresa != 0)
        s += QStringLiteral(" del Vendedor(") + f.Vendedor.Codigo.trimmed() + u')'
            + f.Vendedor.Nombre.trimmed();
    if (f.CodProvincia != 0)
        s += QStringLiteral(" de Prov: (") + QString::number(f.CodProvincia) + u')';
    // Unlike the others, this suffix is added even without a filter, showing "*" for a null class.
    s += QStringLiteral(" de ClaseEmp: (")
        + (f.ClaseEmpresa.isNull() ? QStringLiteral("*") : QString(f.ClaseEmpresa)) + u')';
    return s;
}

void AgregarLineaResumen(TReporteGrilla &r, const QString &titulo, std::function<QString()> valor)
{
    const QFont f = resolveFont(QStringLiteral("Arial"), 7, true);
    Band &b = r.Reporte.addBand(BandKind::Summary, 16);
    fixedLabel(b, QStringLiteral("QRLblResumen"), titulo, { 0, 2, 260, 14 }, f);
    Label *v
        = fixedLabel(b, QStringLiteral("QRLblResumenValor"), QString(), { 264, 2, 200, 14 }, f);
    // The function is copied into the band's handler, so whatever it refers to must live until the
    // report has printed.
    b.beforePrint = [v, valor](Band &, const PrintContext &) { v->text = valor(); };
    r.Reporte.body.push_back({ &b, 0 });
}

void ReemplazarTextoEtiqueta(
    TReporteGrilla &r, const QString &etiqueta, std::function<QString()> texto)
{
    // Only bands that exist already are searched, so call this once they are built. Each band with
    // a label of that name is changed.
    for (const auto &b : r.Reporte.bands()) {
        auto *l = dynamic_cast<Label *>(b->find(etiqueta));
        if (!l)
            continue;
        // The earlier handler is kept and runs first; the new text then replaces whatever it gave
        // the label. After repeated calls, the last one wins.
        auto antes = b->beforePrint;
        b->beforePrint = [antes, l, texto](Band &band, const PrintContext &ctx) {
            if (antes)
                antes(band, ctx);
            l->text = texto();
        };
    }
}
