#pragma once
// The point-of-sale choice of the gross-income screens: "Todos los Puntos de Ventas" (checked at
// start) and, when it is unchecked, a checked list of every point of sale the user may see.

#include <QList>
#include <QWidget>

class QCheckBox;
class QListWidget;

namespace platform {
class Query;
}

class TSelectorPtosVta : public QWidget
{
    Q_OBJECT
public:
    explicit TSelectorPtosVta(QWidget *parent = nullptr);

    platform::Query *MyQPtosVtas;
    QCheckBox *ChkBxAllPtsVts;
    QListWidget *cxChkCboBxPtoVta;

    // The ids of the checked points of sale; empty for all (the box checked or no item).
    QList<qint64> Elegidos() const;

private:
    void todosCambiado(bool todos);
};
