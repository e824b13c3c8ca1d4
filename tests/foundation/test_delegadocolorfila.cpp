// Rows marked by a rule: their colour and white text, the highlight kept while selected, and the
// rows the rule leaves alone drawn as usual.
#include "foundation/delegadocolorfila.h"

#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

// initStyleOption is protected in Qt's styled delegate; this subclass opens it, so the tests can
// look at the prepared option without painting anything.
class Delegado : public TDelegadoColorFila
{
public:
    using TDelegadoColorFila::TDelegadoColorFila;
    QStyleOptionViewItem opcion(const QModelIndex &i, bool elegida) const
    {
        QStyleOptionViewItem op;
        // Black and yellow are distinct from each other and from the rule's white, so the
        // resulting colour tells which role it came from.
        op.palette.setColor(QPalette::Text, Qt::black);
        op.palette.setColor(QPalette::HighlightedText, Qt::yellow);
        // The selected state has to be in place before initStyleOption, which chooses the colours
        // by it.
        if (elegida)
            op.state |= QStyle::State_Selected;
        initStyleOption(&op, i);
        return op;
    }
};

TEST(DelegadoColorFila, MarkedRowsTakeTheColourAndWhiteTextSelectedOnesKeepTheHighlight)
{
    QStandardItemModel modelo(2, 1);
    const QColor naranja(255, 184, 113);
    Delegado d(nullptr, [&](int fila) -> std::optional<QColor> {
        if (fila == 0)
            return naranja;
        return std::nullopt;
    });
    const QStyleOptionViewItem marcada = d.opcion(modelo.index(0, 0), false);
    EXPECT_EQ(marcada.backgroundBrush.color(), naranja);
    EXPECT_EQ(marcada.palette.color(QPalette::Text), QColor(Qt::white));
    // White goes into both roles, so the text is white whichever one the style draws with.
    EXPECT_EQ(marcada.palette.color(QPalette::HighlightedText), QColor(Qt::white));

    const QStyleOptionViewItem elegida = d.opcion(modelo.index(0, 0), true);
    // With no background brush, the style's highlight is not covered. The text takes the yellow of
    // HighlightedText, not the white of a marked row.
    EXPECT_EQ(elegida.backgroundBrush.style(), Qt::NoBrush);
    EXPECT_EQ(elegida.palette.color(QPalette::Text), QColor(Qt::yellow));

    const QStyleOptionViewItem comun = d.opcion(modelo.index(1, 0), false);
    EXPECT_EQ(comun.backgroundBrush.style(), Qt::NoBrush);
    EXPECT_EQ(comun.palette.color(QPalette::Text), QColor(Qt::black));
}

} // namespace
