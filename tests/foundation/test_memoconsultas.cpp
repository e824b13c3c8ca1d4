// The look-up memo of a batch: one read per key while it lives, nested memos sharing the outer
// one's answers, a failed read not kept, and each thread with a memo of its own.

#include "foundation/memoconsultas.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

int leer(int &lecturas, int valor)
{
    ++lecturas;
    return valor;
}

} // namespace

TEST(MemoConsultas, ReadsOncePerKeyOnlyWhileOneLives)
{
    int lecturas = 0;
    MemoConsulta(QStringLiteral("k"), [&] { return leer(lecturas, 1); });
    MemoConsulta(QStringLiteral("k"), [&] { return leer(lecturas, 1); });
    EXPECT_EQ(lecturas, 2); // no memo: the server every time
    {
        TMemoConsultas memo;
        EXPECT_EQ(MemoConsulta(QStringLiteral("k"), [&] { return leer(lecturas, 5); }), 5);
        {
            TMemoConsultas interno;
            EXPECT_EQ(MemoConsulta(QStringLiteral("k"), [&] { return leer(lecturas, 6); }), 5);
        }
        // The inner memo's end keeps the outer one's answers.
        EXPECT_EQ(MemoConsulta(QStringLiteral("k"), [&] { return leer(lecturas, 7); }), 5);
        EXPECT_EQ(MemoConsulta(QStringLiteral("otra"), [&] { return leer(lecturas, 8); }), 8);
        EXPECT_THROW(MemoConsulta(QStringLiteral("falla"),
                         [&]() -> int { throw std::runtime_error("caída"); }),
            std::runtime_error);
        EXPECT_EQ(MemoConsulta(QStringLiteral("falla"), [&] { return leer(lecturas, 9); }), 9);
    }
    EXPECT_EQ(lecturas, 5);
    EXPECT_EQ(MemoConsulta(QStringLiteral("k"), [&] { return leer(lecturas, 10); }), 10);
}

TEST(MemoConsultas, EachThreadHasItsOwn)
{
    TMemoConsultas memo;
    MemoConsulta(QStringLiteral("k"), [] { return 1; });
    int enOtro = 0, conSuyo = 0;
    std::thread([&] {
        // The main thread's memo does not answer here; one made here does.
        enOtro = MemoConsulta(QStringLiteral("k"), [] { return 2; });
        TMemoConsultas propio;
        MemoConsulta(QStringLiteral("k"), [] { return 3; });
        conSuyo = MemoConsulta(QStringLiteral("k"), [] { return 4; });
    }).join();
    EXPECT_EQ(enOtro, 2);
    EXPECT_EQ(conSuyo, 3);
    EXPECT_EQ(MemoConsulta(QStringLiteral("k"), [] { return 5; }), 1);
}
