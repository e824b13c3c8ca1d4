#pragma once
// A call from a lower layer to a routine that a higher layer provides at start-up. The hook holds
// its fallback (what a call does while nobody provides the routine), so callers never test for a
// provider and the missing-provider behaviour is written once. Hooks are grouped in tables (plain
// structs of Hook members, default-constructed with their fallbacks). For tests, ScopedHook swaps
// one provider for a block, ScopedFallbacks leaves a whole table on its fallbacks and
// ScopedSetter does the same through an older "Fijar..." setter; each puts back what was there.

#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

template <typename Signature> class Hook;

template <typename R, typename... Args> class Hook<R(Args...)>
{
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(Function fallback)
        : m_fallback(std::move(fallback))
    { }

    R operator()(Args... args) const
    {
        const Function &f = m_provider ? m_provider : m_fallback;
        return f(std::forward<Args>(args)...);
    }

    // Installs the provider (an empty one brings the fallback back); returns the one replaced.
    Function provide(Function provider) { return std::exchange(m_provider, std::move(provider)); }
    bool isProvided() const { return bool(m_provider); }

private:
    Function m_provider;
    Function m_fallback;
};

template <typename Signature> class [[nodiscard]] ScopedHook
{
public:
    using Function = typename Hook<Signature>::Function;

    // An empty provider makes the hook answer with its fallback for the block.
    ScopedHook(Hook<Signature> &hook, Function provider)
        : m_hook(hook)
        , m_previous(hook.provide(std::move(provider)))
    { }
    ~ScopedHook() { m_hook.provide(std::move(m_previous)); }
    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

private:
    Hook<Signature> &m_hook;
    Function m_previous;
};

template <typename Table> class [[nodiscard]] ScopedFallbacks
{
public:
    explicit ScopedFallbacks(Table &table)
        : m_table(table)
        , m_saved(table)
    {
        m_table = Table();
    }
    ~ScopedFallbacks() { m_table = m_saved; }
    ScopedFallbacks(const ScopedFallbacks &) = delete;
    ScopedFallbacks &operator=(const ScopedFallbacks &) = delete;

private:
    Table &m_table;
    Table m_saved;
};

// The older single-routine setters ("returns the one it replaces"): the same block-scoped swap.
template <typename Function> class [[nodiscard]] ScopedSetter
{
public:
    using Setter = Function (*)(Function);
    ScopedSetter(Setter setter, std::type_identity_t<Function> value)
        : m_setter(setter)
        , m_previous(setter(std::move(value)))
    { }
    ~ScopedSetter() { m_setter(std::move(m_previous)); }
    ScopedSetter(const ScopedSetter &) = delete;
    ScopedSetter &operator=(const ScopedSetter &) = delete;

private:
    Setter m_setter;
    Function m_previous;
};

} // namespace platform
