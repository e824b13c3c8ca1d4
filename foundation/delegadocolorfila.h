#pragma once
// Rows of a grid marked by a rule: the rule gives a row's colour (none: drawn as usual); a marked
// row is drawn on it with white text, and while selected keeps the highlight and its text colour.

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class TDelegadoColorFila : public QStyledItemDelegate
{
public:
    using TRegla = std::function<std::optional<QColor>(int fila)>;
    TDelegadoColorFila(QObject *padre, TRegla regla);

protected:
    void initStyleOption(QStyleOptionViewItem *op, const QModelIndex &index) const override;

private:
    TRegla m_regla;
};
