#pragma once
// Exact amounts: a signed 128-bit count of billionths, the scale of the DECIMAL(20,9) columns.
// Sums and integer multiples are exact (an overflow throws); every operation that can leave more
// than nine decimals (products, quotients, percentages, rounding, text with extra decimals) names
// its rounding mode at the call. Nothing passes through binary floating point except the two
// functions whose names say "Aproximado".

#include "foundation/errores.h"

#include <QString>
#include <QtGlobal>
#include <compare>
#include <concepts>
#include <optional>

namespace platform {
class Field;
class Param;
} // namespace platform

enum class TModoRedondeo {
    MitadAlejandoseDeCero, // a half goes away from zero: 2.345 -> 2.35, -2.345 -> -2.35
    Truncar, // the rest is dropped: 2.349 -> 2.34, -2.349 -> -2.34
    HaciaArriba, // away from zero whenever a rest remains: 2.341 -> 2.35, -2.341 -> -2.35
};

// A result out of range, a division by zero or a text that is not an amount where one must be.
class EImporte : public EKzExcepcion
{
public:
    using EKzExcepcion::EKzExcepcion;
};

class TImporte
{
public:
    using TCrudo = __int128;
    static constexpr int Escala = 9;
    static constexpr TCrudo Unidad = 1'000'000'000;

    constexpr TImporte() = default;
    // Whole numbers convert implicitly and exactly; reals only through DesdeDoubleAproximado.
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr TImporte(T entero)
        : m_crudo(TCrudo(entero) * Unidad)
    { }
    TImporte(double) = delete;
    TImporte(float) = delete;

    // The value counted in billionths (1 is 0.000000001).
    static constexpr TImporte DesdeCrudo(TCrudo milmillonesimos)
    {
        TImporte r;
        r.m_crudo = milmillonesimos;
        return r;
    }
    constexpr TCrudo Crudo() const { return m_crudo; }

    // ---- Text in ----
    // Plain text as the server writes it: "-1234.5", "0.000000001" ("-" only, "." separator,
    // digits on both sides of it, at most nine decimals, no blanks, no exponent). Otherwise empty,
    // with the reason in Spanish in `error`.
    static std::optional<TImporte> Parse(const QString &texto, QString *error = nullptr);
    // The same grammar with any number of decimals, rounded once to `decimales` (0 to 9) by `modo`.
    static std::optional<TImporte> ParseRedondeando(
        const QString &texto, int decimales, TModoRedondeo modo, QString *error = nullptr);
    // What a user types: blanks around, a leading "-", "," or "." as decimal separator (one),
    // digits on at least one side ("5,", ",5"), no thousands grouping, at most nine decimals.
    static std::optional<TImporte> ParseUsuario(const QString &texto, QString *error = nullptr);
    // Parse, or EImporte with the reason.
    static TImporte DesdeTexto(const QString &texto);

    // ---- Reals (legacy callers only) ----
    // The real's shortest text of 15 significant digits (what the user saw), then rounded to the
    // scale by `modo`: 0.1 + 0.2 gives 0.3. Lossy; throws EImporte for NaN, infinity or overflow.
    static TImporte DesdeDoubleAproximado(double x, TModoRedondeo modo);
    // The nearest real; lossy past 15 to 17 significant digits.
    double ADoubleAproximado() const;

    // ---- Text out ----
    // Shortest exact plain text, for SQL: "1234.5", "-0.000000001", "0".
    QString toString() const;
    // Exact plain text with at least `minimoDecimales` decimals (0 to 9): never drops a digit
    // (12.5 with 2 gives "12.50"; 12.345 with 2 gives "12.345").
    QString toString(int minimoDecimales) const;
    // Plain text with exactly `decimales` decimals (0 to 9), rounded by `modo`.
    QString toString(int decimales, TModoRedondeo modo) const;
    // toString(minimoDecimales) with the system's decimal comma, for edit boxes: "1234,50".
    QString toStringSistema(int minimoDecimales) const;

    // ---- Arithmetic (EImporte on overflow) ----
    TImporte operator-() const;
    TImporte &operator+=(const TImporte &b);
    TImporte &operator-=(const TImporte &b);
    friend TImporte operator+(TImporte a, const TImporte &b) { return a += b; }
    friend TImporte operator-(TImporte a, const TImporte &b) { return a -= b; }
    // Exact: an amount times a whole number.
    TImporte &operator*=(qint64 n);
    friend TImporte operator*(TImporte a, qint64 n) { return a *= n; }
    friend TImporte operator*(qint64 n, TImporte a) { return a *= n; }
    // This times an amount-like factor (a quantity, a price, an exchange rate), rounded to
    // the scale by `modo` in one step.
    TImporte Por(const TImporte &factor, TModoRedondeo modo) const;
    // This divided by `divisor`, rounded to the scale by `modo`; EImporte for a zero divisor.
    TImporte Entre(const TImporte &divisor, TModoRedondeo modo) const;
    // `porcentaje` percent of this (this * porcentaje / 100), rounded to the scale by `modo`.
    TImporte Porcentaje(const TImporte &porcentaje, TModoRedondeo modo) const;

    // Rounded to `decimales` (0 to 9; more leaves it as it is, fewer than 0 is 0) by `modo`.
    TImporte Redondear(int decimales, TModoRedondeo modo) const;
    // Whole number rounded by `modo`; EImporte when it does not fit in 64 bits.
    qint64 AEntero(TModoRedondeo modo) const;

    // ---- Inspection ----
    friend constexpr bool operator==(const TImporte &, const TImporte &) = default;
    friend constexpr std::strong_ordering operator<=>(const TImporte &a, const TImporte &b)
    {
        return a.m_crudo <=> b.m_crudo;
    }
    constexpr bool EsCero() const { return m_crudo == 0; }
    constexpr bool EsNegativo() const { return m_crudo < 0; }
    constexpr int Signo() const { return m_crudo > 0 ? 1 : (m_crudo < 0 ? -1 : 0); }
    TImporte Abs() const { return m_crudo < 0 ? -*this : *this; }
    // Decimals in use (0 to 9): 12.50 has 1.
    int Decimales() const;
    // Digits of the whole part (0 has 1).
    int DigitosEnteros() const;
    // Fits a DECIMAL column with that many whole digits and decimals.
    bool CabeEn(int enteros, int decimales) const
    {
        return DigitosEnteros() <= enteros && Decimales() <= decimales;
    }

private:
    TCrudo m_crudo = 0;
};

// Rounds plain decimal text ("-12.345": "-" only, "." separator, digits on both sides of it) of
// any length to `decimales` (0 to 255) by `modo`; the result has exactly that many decimals and
// never reads "-0". Empty for any other text, with the reason in `error`.
std::optional<QString> RedondearTextoExacto(
    const QString &texto, int decimales, TModoRedondeo modo, QString *error = nullptr);

// ---- Fields and parameters of the data layer ----

// The field's value (0 when null), exact for DECIMAL and integer columns. A real column goes
// through DesdeDoubleAproximado (half away from zero). EImporte when the value is not an amount
// at the scale (more than nine decimals, malformed text, out of range).
TImporte ImporteCampo(const platform::Field &campo);
// The same, but extra decimals (a computed column, a product of two DECIMALs) round by `modo`.
TImporte ImporteCampo(const platform::Field &campo, TModoRedondeo modo);
// Writes the exact text into the field (the dataset must be editing, as for any assignment).
void FijarImporteCampo(platform::Field &campo, const TImporte &valor);
// Binds the exact text as an unquoted number.
void ImporteParam(platform::Param &param, const TImporte &valor);
