/*
 * Defines a 128-bit identifier that can be parsed at compile time or at run time by the same
 * routine. Literals go through the consteval constructor, which turns a failed parse into a
 * compile error, while run-time text gets an empty optional instead. Comparison works on the
 * numeric fields, so the letter case and braces of the source text leave no trace.
 */
#pragma once

#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::com {

// A 128-bit identifier in the registry's text form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
struct Guid
{
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4 {};

    constexpr Guid() = default;

    // For literals in code: a malformed literal fails to compile when used in a constant.
    consteval explicit Guid(const char *text)
    {
        const std::optional<Guid> g = parse(std::string_view(text));
        if (!g)
            throw "malformed GUID literal";
        *this = *g;
    }

    static constexpr std::optional<Guid> parse(std::string_view s)
    {
        // Braces come off only as a pair: 38 characters shrink to 36, while a single brace leaves
        // 37 and fails the next test.
        if (s.size() == 38 && s.front() == '{' && s.back() == '}')
            s = s.substr(1, 36);
        if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
            return std::nullopt;
        bool ok = true;
        auto hex = [&](std::size_t pos, std::size_t len) {
            std::uint32_t v = 0;
            for (std::size_t i = pos; i < pos + len; ++i) {
                const char c = s[i];
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0)
                    ok = false;
                // A bad digit counts as 0 and only clears ok, so the result is judged once after
                // all groups are read. For "1F" v goes from 1 to 0x1F.
                v = (v << 4) | std::uint32_t(d < 0 ? 0 : d);
            }
            return v;
        };
        Guid g;
        g.data1 = hex(0, 8);
        g.data2 = std::uint16_t(hex(9, 4));
        g.data3 = std::uint16_t(hex(14, 4));
        g.data4[0] = std::uint8_t(hex(19, 2));
        g.data4[1] = std::uint8_t(hex(21, 2));
        // Byte i starts at character 24 + 2 * i, so the last one reads characters 34 and 35.
        for (int i = 0; i < 6; ++i)
            g.data4[2 + i] = std::uint8_t(hex(24 + 2 * i, 2));
        if (!ok)
            return std::nullopt;
        return g;
    }

    static std::optional<Guid> fromString(const QString &text);
    QString toString() const; // upper case, with braces
    constexpr bool isNull() const { return *this == Guid(); }

    constexpr bool operator==(const Guid &) const = default;
    constexpr auto operator<=>(const Guid &) const = default;
};

} // namespace platform::com
