/*
 * Checks hooks that run a built-in fallback until a routine is provided, and the scoped objects
 * that replace a routine for the length of a block. Each block is followed by a call showing that
 * the earlier routine is back.
 */
#include "platform/hook.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Tabla
{
    platform::Hook<int(int &)> doble { [](int &x) {
        x = -1;
        return 0;
    } };
    platform::Hook<std::string()> nombre { [] { return std::string("sin proveedor"); } };
};

} // namespace

TEST(Hook, FallbackUntilProvidedAndScopedOverridesPutBackWhatWasThere)
{
    Tabla t;
    int x = 4;
    EXPECT_EQ(t.doble(x), 0);
    EXPECT_EQ(x, -1); // the fallback gets the caller's reference
    EXPECT_FALSE(t.doble.isProvided());

    t.doble.provide([](int &v) { return v *= 2; });
    x = 4;
    EXPECT_EQ(t.doble(x), 8);
    EXPECT_EQ(x, 8);
    {
        platform::ScopedHook prueba(t.doble, [](int &) { return 99; });
        EXPECT_EQ(t.doble(x), 99);
        // A null override uncovers the fallback, hence 0 and not 99. Both overrides end with the
        // block in reverse order, which brings back the doubling routine.
        platform::ScopedHook sinProveedor(t.doble, nullptr);
        EXPECT_EQ(t.doble(x), 0);
    }
    x = 3;
    EXPECT_EQ(t.doble(x), 6);

    t.nombre.provide([] { return std::string("real"); });
    {
        // Takes the whole struct and puts both of its hooks on their fallbacks. A routine provided
        // inside the block is dropped at its end too, so "real" returns.
        platform::ScopedFallbacks todas(t);
        EXPECT_EQ(t.nombre(), "sin proveedor");
        EXPECT_EQ(t.doble(x), 0);
        t.nombre.provide([] { return std::string("del bloque"); });
        EXPECT_EQ(t.nombre(), "del bloque");
    }
    EXPECT_EQ(t.nombre(), "real");
    x = 5;
    EXPECT_EQ(t.doble(x), 10);
}

namespace {
std::function<int()> g_valor;
// Installs v and returns the routine it displaced, which lets a caller put that one back later.
std::function<int()> fijarValor(std::function<int()> v)
{
    std::swap(g_valor, v);
    return v;
}
} // namespace

TEST(Hook, ScopedSetterPutsThePreviousRoutineBack)
{
    fijarValor([] { return 1; });
    {
        platform::ScopedSetter s(fijarValor, [] { return 2; });
        EXPECT_EQ(g_valor(), 2);
    }
    EXPECT_EQ(g_valor(), 1);
    // g_valor is global; emptying it leaves no routine behind for other tests.
    fijarValor({});
}
