/*
 * Keeps a single reminder window that lists events and dismisses them one by one or all together.
 * MostrarVentanaRecordatorios creates the window when there is none and otherwise adds to the open
 * one. Each row carries its event id, which Agregar uses to skip events already listed and
 * descartarFila uses to tell the scheduler which reminder to dismiss. Closing the window destroys
 * it without dismissing what is still listed.
 */
#include "operations/calendario/frmrecordatorios.h"

#include "foundation/clicsbotones.h"
#include "operations/calendario/eventoscalendario.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A QPointer goes back to null by itself when WA_DeleteOnClose destroys the window; a plain
// pointer would be left dangling.
QPointer<TFrmRecordatorios> g_ventana;

} // namespace

TFrmRecordatorios::TFrmRecordatorios(QWidget *padre)
    : QWidget(padre, Qt::Window | Qt::WindowStaysOnTopHint)
    , Lista(new QTreeWidget(this))
    , BtnDescartar(new QPushButton(QStringLiteral("&Descartar"), this))
    , BtnDescartarTodos(new QPushButton(QStringLiteral("Descartar &Todos"), this))
    , BtnCerrar(new QPushButton(QStringLiteral("&Cerrar"), this))
{
    setObjectName(QStringLiteral("FrmRecordatorios"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Recordatorios"));
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setHeaderLabels(
        { QStringLiteral("Asunto"), QStringLiteral("Comienza"), QStringLiteral("Lugar") });
    Lista->setRootIsDecorated(false);
    Lista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnDescartar);
    botones->addWidget(BtnDescartarTodos);
    botones->addStretch();
    botones->addWidget(BtnCerrar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Lista);
    raiz->addLayout(botones);
    ConectarClics(this,
        { { BtnDescartar, &TFrmRecordatorios::Descartar },
            { BtnDescartarTodos, &TFrmRecordatorios::DescartarTodos },
            { BtnCerrar, &QWidget::close } });
    resize(520, 240);
}

void TFrmRecordatorios::Agregar(const QList<TREventoCalendario> &eventos)
{
    // The ids come from the rows themselves, so there is no second list to keep in step when a row
    // is deleted.
    QSet<qint64> listados;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i)
        listados.insert(Lista->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    for (const TREventoCalendario &e : eventos) {
        if (listados.contains(e.IdCalEvento))
            continue;
        // Giving Lista as the parent appends the row and makes the tree its owner.
        auto *fila = new QTreeWidgetItem(Lista,
            { e.Caption, FechaAQDateTime(e.Start).toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                e.Location });
        fila->setData(0, Qt::UserRole, e.IdCalEvento);
    }
    // Keeps a row current so that Descartar has something to act on without a click first.
    if (!Lista->currentItem() && Lista->topLevelItemCount() > 0)
        Lista->setCurrentItem(Lista->topLevelItem(0));
}

void TFrmRecordatorios::descartarFila(int fila)
{
    QTreeWidgetItem *item = Lista->topLevelItem(fila);
    if (!item)
        return;
    // The id is read from the row, so this must come before the delete.
    if (DtModKzScheduler)
        DtModKzScheduler->DescartarRecordatorio(item->data(0, Qt::UserRole).toLongLong());
    // Deleting an item also takes it out of the tree; the loop in DescartarTodos ends because of
    // this.
    delete item;
}

void TFrmRecordatorios::Descartar()
{
    if (QTreeWidgetItem *item = Lista->currentItem())
        descartarFila(Lista->indexOfTopLevelItem(item));
    if (Lista->topLevelItemCount() == 0)
        close();
}

void TFrmRecordatorios::DescartarTodos()
{
    while (Lista->topLevelItemCount() > 0)
        descartarFila(0);
    close();
}

TFrmRecordatorios *VentanaRecordatorios()
{
    return g_ventana.data();
}

void MostrarVentanaRecordatorios(const QList<TREventoCalendario> &eventos)
{
    if (!g_ventana)
        g_ventana = new TFrmRecordatorios;
    g_ventana->Agregar(eventos);
    g_ventana->show();
    g_ventana->raise();
}
