/*
 * Helpers shared by the article forms: look and upper-case entry, grid columns, price column
 * names, amount texts, and the ids behind a grid's current or selected rows. The ones that read
 * rows test for a closed or empty dataset first and answer 0 or an empty text.
 */
#include "articles/formsarticulos.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QWidget>

void PrepararFormArticulos(QWidget *form)
{
    if (OpcionSucursal("TodosLosCamposEnMayuscula"))
        EditsEnMayusculas(form);
    if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(form, DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
}

void MostrarColumnas(platform::DataGrid *grilla, platform::Query *q,
    const QList<QPair<QString, QString>> &columnas, const QString &estirar)
{
    if (grilla->dataset() != q)
        grilla->setDataset(q);
    // Hiding all fields first leaves just the listed ones showing, even when an earlier call on
    // the same query showed others.
    for (int i = 0; i < q->fieldCount(); ++i)
        q->field(i).setVisible(false);
    for (const auto &[campo, titulo] : columnas) {
        platform::Field &f = q->fieldByName(campo);
        f.setVisible(true);
        f.setDisplayLabel(titulo);
    }
    grilla->datasetModel()->refreshColumns();
    QHeaderView *cabecera = grilla->horizontalHeader();
    // Columns settle from left to right, so a move to position i does not disturb the ones already
    // placed. columnOf gives the model column, while moveSection works with visual positions.
    for (int i = 0; i < columnas.size(); ++i) {
        const int c = grilla->datasetModel()->columnOf(columnas[i].first);
        if (c >= 0 && cabecera->visualIndex(c) != i)
            cabecera->moveSection(cabecera->visualIndex(c), i);
    }
    // Without a column to stretch, or with one the grid lacks, the last section takes the spare
    // width instead.
    const int estirada = estirar.isEmpty() ? -1 : grilla->datasetModel()->columnOf(estirar);
    cabecera->setStretchLastSection(estirada < 0);
    if (estirada >= 0)
        cabecera->setSectionResizeMode(estirada, QHeaderView::Stretch);
}

QString ColumnaPrecioArticulo(const QString &eq)
{
    static const QStringList columnas { QStringLiteral("CostoUltimaCompra"),
        QStringLiteral("CostoPromedio"), QStringLiteral("PrecioVenta1"),
        QStringLiteral("PrecioVenta2"), QStringLiteral("PrecioVenta3"),
        QStringLiteral("PrecioVenta4"), QStringLiteral("PrecioVenta5"),
        QStringLiteral("PrecioVenta6") };
    // Returns the spelling of the list, not the typed one: " precioventa1 " gives "PrecioVenta1",
    // and an unlisted name gives an empty text.
    for (const QString &c : columnas)
        if (c.compare(eq.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

QString TextoImporteForm(const TImporte &x, int decimales)
{
    return x.toString(decimales, TModoRedondeo::MitadAlejandoseDeCero).replace(u'.', u',');
}

qint64 IdFilaActual(const platform::Query *q, const QString &campo)
{
    if (!q || !q->isActive() || q->isEmpty())
        return 0;
    return q->fieldByName(campo).asInteger();
}

QString IdsSeleccionados(const platform::DataGrid *grilla, const platform::Query *q,
    const QString &campo)
{
    if (!grilla->selectionModel() || !q->isActive() || q->isEmpty())
        return {};
    QStringList ids;
    const int col = q->fieldByName(campo).index();
    for (const QModelIndex &i : grilla->selectionModel()->selectedRows())
        ids << q->valueAt(i.row(), col).toString();
    return ids.join(u',');
}
