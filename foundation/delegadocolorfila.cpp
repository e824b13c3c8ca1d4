/*
 * Asks the rule by row number alone and changes only the style option, leaving the drawing to the
 * base class.
 */
#include "foundation/delegadocolorfila.h"

#include <utility>

TDelegadoColorFila::TDelegadoColorFila(QObject *padre, TRegla regla)
    : QStyledItemDelegate(padre)
    , m_regla(std::move(regla))
{ }

void TDelegadoColorFila::initStyleOption(QStyleOptionViewItem *op, const QModelIndex &index) const
{
    // The base class fills the option from the model, so it runs first or it could overwrite these
    // colours.
    QStyledItemDelegate::initStyleOption(op, index);
    const std::optional<QColor> color = m_regla(index.row());
    if (!color)
        return;
    const bool elegida = op->state & QStyle::State_Selected;
    if (!elegida)
        op->backgroundBrush = QBrush(*color);
    const QColor texto = elegida ? op->palette.color(QPalette::HighlightedText) : Qt::white;
    op->palette.setColor(QPalette::Text, texto);
    op->palette.setColor(QPalette::HighlightedText, texto);
}
