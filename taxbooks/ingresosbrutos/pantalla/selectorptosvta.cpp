#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"

#include "foundation/controlnombrado.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>

TSelectorPtosVta::TSelectorPtosVta(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SelectorPtosVta"));
    MyQPtosVtas = CrearConsultaDtMod(this, "MyQPtosVtas");
    ChkBxAllPtsVts = CrearControl<QCheckBox>(
        this, "ChkBxAllPtsVts", QStringLiteral("Todos los Puntos de Ventas"));
    ChkBxAllPtsVts->setChecked(true);
    cxChkCboBxPtoVta = CrearControl<QListWidget>(this, "cxChkCboBxPtoVta");
    cxChkCboBxPtoVta->setMaximumHeight(70);
    cxChkCboBxPtoVta->setEnabled(false);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(cxChkCboBxPtoVta, 1);
    fila->addWidget(ChkBxAllPtsVts);
    connect(ChkBxAllPtsVts, &QCheckBox::toggled, this, &TSelectorPtosVta::todosCambiado);

    // Not deleted, of the current entity, none the user is denied.
    QString filtro = ArmaFiltroSistema(0x21, QStringLiteral("P"));
    // The text may come back empty, and a bare AND would break the statement, so it is joined only
    // when there is something to join.
    const QString denegados = FiltroPtosVtaDenegados(0x08, QStringLiteral("P")).trimmed();
    if (!denegados.isEmpty())
        filtro += QStringLiteral(" AND ") + denegados;
    // CONCAT gives NULL when one of its parts is NULL, so each part is replaced by an empty string
    // to keep the label.
    MyQPtosVtas->setSql({ QStringLiteral("SELECT P.Id_PtoVta, P.NroPtoVta, P.Descripcion,"),
        QStringLiteral("  CONCAT(IFNULL(P.NroPtoVta, ''), ' - ', IFNULL(P.Descripcion, '')) AS "
                       "NroYDesc"),
        QStringLiteral("FROM PuntosDeVentas AS P WHERE ") + filtro,
        QStringLiteral("ORDER BY P.NroPtoVta") });
    MyQPtosVtas->open();
}

// The list is rebuilt on each change, so earlier unticked items are forgotten and a new list
// starts with every item ticked.
void TSelectorPtosVta::todosCambiado(bool todos)
{
    cxChkCboBxPtoVta->clear();
    cxChkCboBxPtoVta->setEnabled(!todos);
    if (todos)
        return;
    for (MyQPtosVtas->first(); !MyQPtosVtas->eof(); MyQPtosVtas->next()) {
        auto *item = new QListWidgetItem(
            MyQPtosVtas->fieldByName(QStringLiteral("NroYDesc")).asString(), cxChkCboBxPtoVta);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(
            Qt::UserRole, MyQPtosVtas->fieldByName(QStringLiteral("Id_PtoVta")).asInteger());
    }
}

// With ids 1, 2 and 3 listed and 2 unticked the result is 1 and 3, in list order.
QList<qint64> TSelectorPtosVta::Elegidos() const
{
    QList<qint64> ids;
    if (ChkBxAllPtsVts->isChecked())
        return ids;
    for (int i = 0; i < cxChkCboBxPtoVta->count(); ++i) {
        const QListWidgetItem *item = cxChkCboBxPtoVta->item(i);
        if (item->checkState() == Qt::Checked)
            ids << item->data(Qt::UserRole).toLongLong();
    }
    return ids;
}
