/*
 * Matches the typed text in memory against the rows of the grid's open dataset. The edit's
 * textChanged signal runs FiltrarGrilla on each change; it only hides or shows rows and may move
 * the current record, so the query is not run again.
 */
#include "vouchers/pantalla/filtrogrilla.h"

#include "foundation/controlnombrado.h"
#include "platform/datagrid.h"
#include "platform/db/dataset.h"
#include "platform/gridemptytext.h"

#include <QLineEdit>

QLineEdit *CrearFiltroGrilla(QWidget *padre, platform::DataGrid *grilla, const QStringList &campos)
{
    auto *e = CrearControl<QLineEdit>(padre, "EdtFiltro");
    e->setPlaceholderText(QStringLiteral("Haga click aquí para determinar filtro"));
    e->setClearButtonEnabled(true);
    // With the grid as context object the connection ends when the grid is destroyed, so the
    // lambda cannot run with a dead pointer.
    QObject::connect(e, &QLineEdit::textChanged, grilla,
        [grilla, campos](const QString &texto) { FiltrarGrilla(grilla, texto, campos); });
    return e;
}

void FiltrarGrilla(platform::DataGrid *grilla, const QString &texto, const QStringList &campos)
{
    platform::Dataset *d = grilla->dataset();
    if (!d || !d->isActive())
        return;
    QList<int> columnas;
    for (int c = 0; c < d->fieldCount(); ++c)
        if (campos.isEmpty() ? d->field(c).isVisible()
                             : campos.contains(d->field(c).name(), Qt::CaseInsensitive))
            columnas << c;
    const QString buscado = texto.trimmed();
    int primera = -1;
    for (int fila = 0; fila < d->recordCount(); ++fila) {
        bool ve = buscado.isEmpty();
        for (int i = 0; !ve && i < columnas.size(); ++i)
            ve = d->valueAt(fila, columnas[i]).toString().contains(buscado, Qt::CaseInsensitive);
        grilla->setRowHidden(fila, !ve);
        // Rows count from 0 and records from 1: if row 4 is the first one shown, the step below
        // goes to record 5.
        if (ve && primera < 0)
            primera = fila;
    }
    // The current record must be one the user sees, or accepting would take a hidden row.
    if (primera >= 0 && d->recNo() > 0 && grilla->isRowHidden(d->recNo() - 1))
        d->setRecNo(primera + 1);
    platform::refreshGridEmptyText(grilla);
}
