/*
 * Implements exact decimal amounts as signed 128-bit counts of 1/Unidad, so 1.5 is held as
 * 1500000000. Text is split by Separar, rounded as digits if asked, and turned into a count by
 * DesdePartes. Products, quotients and percentages are computed on magnitudes by
 * MultiplicarDividir, and Resultado puts the sign back and checks the range. Parsing reports
 * failure with an empty result and a reason, while arithmetic throws EImporte. Database fields and
 * parameters exchange amounts as decimal text, except for floating-point columns.
 */
#include "foundation/importe.h"

#include "foundation/textodecimal.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using TCrudo = TImporte::TCrudo;
using TSinSigno = unsigned __int128;

// Equals 2^127 - 1. The lowest 128-bit value, -2^127, is left out of the range so that every
// amount within it can be negated.
constexpr TCrudo kMaximo = TCrudo((~TSinSigno(0)) >> 1);

const QString &TextoFueraDeRango()
{
    static const QString t = QStringLiteral("El importe excede el rango admitido.");
    return t;
}

[[noreturn]] void FueraDeRango()
{
    throw EImporte(TextoFueraDeRango());
}

// n may reach 38 at most, since 10^39 does not fit in 128 bits; Redondear asks for no more than
// Escala.
constexpr TSinSigno Potencia10(int n)
{
    TSinSigno r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

TSinSigno Magnitud(TCrudo v)
{
    // Subtracting as unsigned is defined even for -2^127, where a signed negation would overflow.
    return v < 0 ? TSinSigno(0) - TSinSigno(v) : TSinSigno(v);
}

// Signed value of a magnitude; empty when it leaves the symmetric range.
std::optional<TCrudo> ConSigno(TSinSigno magnitud, bool negativo)
{
    if (magnitud > TSinSigno(kMaximo))
        return std::nullopt;
    return negativo ? -TCrudo(magnitud) : TCrudo(magnitud);
}

// Whether the quotient q with remainder r of a division by d moves one unit away from zero.
bool Sube(TSinSigno r, TSinSigno d, TModoRedondeo modo)
{
    switch (modo) {
    case TModoRedondeo::MitadAlejandoseDeCero:
        // Tests 2r >= d without doubling r, which could overflow. With d = 10, a remainder of 5
        // gives 5 >= 5 and goes up, while 4 gives 4 >= 6 and does not.
        return r >= d - r;
    case TModoRedondeo::Truncar:
        return false;
    case TModoRedondeo::HaciaArriba:
        // The caller works on magnitudes, so -1.1 rounded to units becomes -2.
        return r != 0;
    }
    return false;
}

// a * b / d rounded by modo, on magnitudes; the product is held in 256 bits so that no
// intermediate overflows. Empty when the result leaves the range.
std::optional<TSinSigno> MultiplicarDividir(
    TSinSigno a, TSinSigno b, TSinSigno d, TModoRedondeo modo)
{
    // 256-bit product as four 64-bit words, least significant first.
    const quint64 a0 = quint64(a), a1 = quint64(a >> 64), b0 = quint64(b), b1 = quint64(b >> 64);
    std::array<quint64, 4> p {};
    // Adds a partial product starting at word pos. Each turn stores the low 64 bits and passes on
    // the high half plus the carry, until nothing is left to carry.
    const auto acumular = [&p](int pos, TSinSigno v) {
        for (int i = pos; i < 4 && v != 0; ++i) {
            const TSinSigno s = TSinSigno(p[i]) + quint64(v);
            p[i] = quint64(s);
            v = (v >> 64) + (s >> 64);
        }
    };
    // With each factor written as high * 2^64 + low, the partial products weigh 2^0, 2^64, 2^64
    // and 2^128, hence the positions 0, 1, 1 and 2.
    acumular(0, TSinSigno(a0) * b0);
    acumular(1, TSinSigno(a0) * b1);
    acumular(1, TSinSigno(a1) * b0);
    acumular(2, TSinSigno(a1) * b1);

    TSinSigno cociente = 0;
    TSinSigno r = 0;
    if (p[2] == 0 && p[3] == 0) {
        // The usual case (amounts times quantities or rates): the product fits in 128 bits and
        // the native division gives the same quotient and remainder, many times faster.
        const TSinSigno producto = (TSinSigno(p[1]) << 64) | p[0];
        // d must not be zero: Entre refuses a zero divisor beforehand and the other callers pass
        // fixed scales.
        cociente = producto / d;
        r = producto % d;
    } else {
        // Shift-and-subtract division; the remainder stays below d, so one carry bit is enough.
        std::array<quint64, 4> q {};
        for (int bit = 255; bit >= 0; --bit) {
            // Saves the bit that the shift pushes out. When it is set the real remainder is above
            // 2^128 and so above d, and the wrapped subtraction still leaves the right value.
            const bool acarreo = (r >> 127) != 0;
            r = (r << 1) | ((p[bit / 64] >> (bit % 64)) & 1);
            if (acarreo || r >= d) {
                r -= d;
                q[bit / 64] |= quint64(1) << (bit % 64);
            }
        }
        // A quotient reaching the upper two words needs more than 128 bits.
        if (q[2] != 0 || q[3] != 0)
            return std::nullopt;
        cociente = (TSinSigno(q[1]) << 64) | q[0];
    }
    if (Sube(r, d, modo)) {
        // One more would wrap round to zero.
        if (cociente == ~TSinSigno(0))
            return std::nullopt;
        ++cociente;
    }
    return cociente;
}

// Two limits apply: the quotient must fit in 128 bits and then within kMaximo. A zero magnitude
// gives plain zero whatever the sign.
TImporte Resultado(std::optional<TSinSigno> magnitud, bool negativo)
{
    if (!magnitud)
        FueraDeRango();
    const std::optional<TCrudo> v = ConSigno(*magnitud, negativo);
    if (!v)
        FueraDeRango();
    return TImporte::DesdeCrudo(*v);
}

// Plain decimal text split into its parts; digits on both sides of the point.
struct TPartes
{
    bool negativo = false;
    QString entero;
    QString fraccion;
};

// True for an empty view, so Separar tests for emptiness itself. Only 0 to 9 pass, not the digits
// of other scripts.
bool SoloDigitos(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "-12.50" gives negative, "12" and "50". Digits are required on each side of a point, so ".5" and
// "5." are refused, as are a plus sign, blanks, commas and exponents.
std::optional<TPartes> Separar(const QString &texto, QString *error)
{
    const auto fallar = [&](const QString &motivo) -> std::optional<TPartes> {
        if (error)
            *error = motivo;
        return std::nullopt;
    };
    TPartes p;
    QStringView t(texto);
    if (t.startsWith(u'-')) {
        p.negativo = true;
        t = t.mid(1);
    }
    const qsizetype punto = t.indexOf(u'.');
    const QStringView entero = punto < 0 ? t : t.left(punto);
    const QStringView fraccion = punto < 0 ? QStringView() : t.mid(punto + 1);
    if (entero.isEmpty() || (punto >= 0 && fraccion.isEmpty()) || !SoloDigitos(entero)
        || !SoloDigitos(fraccion))
        return fallar(QStringLiteral("\"%1\" no es un número válido.").arg(texto));
    p.entero = entero.toString();
    p.fraccion = fraccion.toString();
    return p;
}

bool SonCeros(QStringView digitos)
{
    for (QChar c : digitos)
        if (c != u'0')
            return false;
    return true;
}

// Adds one in the last place of a digit string ("199" -> "200", "99" -> "100").
QString Incrementar(QString digitos)
{
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] == u'9') {
            digitos[i] = u'0';
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
    }
    // Reached only when each digit was a 9 and has become 0, so the number grows by one digit.
    return u'1' + digitos;
}

// Digits rounded to `decimales` by `modo`; the fraction comes back with exactly that length.
void RedondearPartes(TPartes &p, int decimales, TModoRedondeo modo)
{
    if (p.fraccion.size() <= decimales) {
        p.fraccion += QString(decimales - p.fraccion.size(), u'0');
        return;
    }
    const QStringView resto = QStringView(p.fraccion).mid(decimales);
    bool subir = false;
    switch (modo) {
    case TModoRedondeo::MitadAlejandoseDeCero:
        // The first dropped digit settles the half: 0.1249 to two decimals drops "49" and stays
        // 0.12.
        subir = resto.front() >= u'5';
        break;
    case TModoRedondeo::Truncar:
        break;
    case TModoRedondeo::HaciaArriba:
        subir = !SonCeros(resto);
        break;
    }
    p.fraccion.truncate(decimales);
    if (subir) {
        // Both parts are joined so that the carry crosses the point: 9.99 to one decimal leaves
        // "9" and "9", "99" becomes "100", and it splits again into "10" and "0".
        const QString todo = Incrementar(p.entero + p.fraccion);
        p.entero = todo.left(todo.size() - decimales);
        p.fraccion = todo.right(decimales);
    }
}

// The value of digit parts with at most nine decimals; empty when out of range.
std::optional<TImporte> DesdePartes(const TPartes &p)
{
    QString entero = p.entero;
    // Leading zeros must not count towards the length limit below.
    while (entero.size() > 1 && entero.front() == u'0')
        entero.remove(0, 1);
    // kMaximo has 39 digits, nine of them decimals, so a longer whole part cannot fit. One of
    // exactly 30 digits may still be too large, which ConSigno finds out.
    if (entero.size() > 30)
        return std::nullopt;
    // Padding puts the digits on the scale: "1" and "5" become "1500000000". Longer fractions are
    // not cut here, so callers must shorten them first.
    const QString digitos = entero + p.fraccion.leftJustified(TImporte::Escala, u'0');
    TSinSigno m = 0;
    for (QChar c : digitos) {
        // Checked before multiplying, so that m * 10 plus a digit cannot wrap.
        if (m > (~TSinSigno(0) - 9) / 10)
            return std::nullopt;
        m = m * 10 + (c.unicode() - u'0');
    }
    const std::optional<TCrudo> v = ConSigno(m, p.negativo);
    if (!v)
        return std::nullopt;
    return TImporte::DesdeCrudo(*v);
}

std::optional<TImporte> Fallar(QString *error, const QString &motivo)
{
    if (error)
        *error = motivo;
    return std::nullopt;
}

QString DigitosDe(TSinSigno m)
{
    // The loop below would return no digits for zero, and DigitosEnteros would count none.
    if (m == 0)
        return QStringLiteral("0");
    QString r;
    while (m != 0) {
        r.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    }
    return r;
}

// Sign, whole digits and the nine decimals of a value, written from the last digit back: it runs
// for every amount a save binds.
QString TextoCompleto(TCrudo v, int decimalesMinimos, bool quitarCeros)
{
    const TSinSigno m = Magnitud(v);
    TSinSigno entero = m / TSinSigno(TImporte::Unidad);
    auto fraccion = quint32(m % TSinSigno(TImporte::Unidad));
    int decimales = TImporte::Escala;
    // Drops trailing zeros down to the minimum: 1.5 with at least two decimals goes from 500000000
    // to 50 and prints "1.50".
    if (quitarCeros)
        while (decimales > decimalesMinimos && fraccion % 10 == 0) {
            fraccion /= 10;
            --decimales;
        }
    char16_t texto[64]; // 39 whole digits at most, the point, nine decimals and the sign
    char16_t *const fin = texto + std::size(texto);
    char16_t *p = fin;
    // Counts places rather than stopping at zero, so the fraction of 0.05 is written as "05".
    for (int i = 0; i < decimales; ++i, fraccion /= 10)
        *--p = char16_t(u'0' + fraccion % 10);
    if (decimales > 0)
        *--p = u'.';
    // Runs at least once, so that 0.5 keeps its leading zero.
    do {
        *--p = char16_t(u'0' + int(entero % 10));
        entero /= 10;
    } while (entero != 0);
    if (v < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), fin - p);
}

} // namespace

// Works on the digit strings alone, so numbers beyond the range of TImporte are rounded exactly
// too.
std::optional<QString> RedondearTextoExacto(
    const QString &texto, int decimales, TModoRedondeo modo, QString *error)
{
    std::optional<TPartes> p = Separar(texto, error);
    if (!p)
        return std::nullopt;
    decimales = qBound(0, decimales, 255);
    RedondearPartes(*p, decimales, modo);
    while (p->entero.size() > 1 && p->entero.front() == u'0')
        p->entero.remove(0, 1);
    // A negative number that rounds to zero loses its sign: "-0.004" to two decimals gives "0.00".
    QString r = p->negativo && !(SonCeros(p->entero) && SonCeros(p->fraccion)) ? QStringLiteral("-")
                                                                               : QString();
    r += p->entero;
    if (decimales > 0)
        r += u'.' + p->fraccion;
    return r;
}

std::optional<TImporte> TImporte::Parse(const QString &texto, QString *error)
{
    const std::optional<TPartes> p = Separar(texto, error);
    if (!p)
        return std::nullopt;
    // Extra zeros are harmless, so "1.5000000000" is accepted, but "1.0000000001" would lose value
    // and is refused.
    if (p->fraccion.size() > Escala && !SonCeros(QStringView(p->fraccion).mid(Escala)))
        return Fallar(
            error, QStringLiteral("\"%1\" tiene más de %2 decimales.").arg(texto).arg(Escala));
    TPartes q = *p;
    q.fraccion.truncate(Escala);
    const std::optional<TImporte> v = DesdePartes(q);
    if (!v)
        return Fallar(error, TextoFueraDeRango());
    return v;
}

std::optional<TImporte> TImporte::ParseRedondeando(
    const QString &texto, int decimales, TModoRedondeo modo, QString *error)
{
    std::optional<TPartes> p = Separar(texto, error);
    if (!p)
        return std::nullopt;
    // The bound keeps the fraction within the nine decimals that DesdePartes requires.
    RedondearPartes(*p, qBound(0, decimales, Escala), modo);
    const std::optional<TImporte> v = DesdePartes(*p);
    if (!v)
        return Fallar(error, TextoFueraDeRango());
    return v;
}

std::optional<TImporte> TImporte::ParseUsuario(const QString &texto, QString *error)
{
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const bool conDigitos = std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    // A lone comma or point is the decimal mark, so "1.234" is a little over one, not a thousand.
    // "1.234,56" has two marks, is left as typed, and Parse refuses it.
    if (conDigitos && t.count(u',') + t.count(u'.') == 1) {
        t.replace(u',', u'.');
        // Completes what Separar would refuse: ",5" becomes "0.5" and "5," becomes "5".
        if (t.startsWith(u'.'))
            t.prepend(u'0');
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (!conDigitos || t.startsWith(u'.') || t.startsWith(u'-'))
        return Fallar(error, QStringLiteral("\"%1\" no es un número válido.").arg(texto.trimmed()));
    QString motivo;
    const std::optional<TImporte> v = Parse(negativo ? QString(u'-' + t) : t, &motivo);
    // The range message is kept; other reasons are replaced by one that tells the user which
    // format is expected.
    if (!v)
        return Fallar(error,
            motivo == TextoFueraDeRango()
                ? motivo
                : QStringLiteral("\"%1\" no es un número válido (hasta %2 decimales, sin separador "
                                 "de miles).")
                      .arg(texto.trimmed())
                      .arg(Escala));
    return v;
}

TImporte TImporte::DesdeTexto(const QString &texto)
{
    QString error;
    const std::optional<TImporte> v = Parse(texto, &error);
    if (!v)
        throw EImporte(error);
    return *v;
}

TImporte TImporte::DesdeDoubleAproximado(double x, TModoRedondeo modo)
{
    // Infinities and NaN have no decimal text to parse.
    if (!std::isfinite(x))
        throw EImporte(QStringLiteral("El valor no es un número finito."));
    QString error;
    // The real is rounded from its decimal text, so the mode acts on decimal digits and not on the
    // binary fraction.
    const std::optional<TImporte> v = ParseRedondeando(TextoDecimalCorto(x), Escala, modo, &error);
    if (!v)
        throw EImporte(error);
    return *v;
}

double TImporte::ADoubleAproximado() const
{
    // The C library reads the exact text to the nearest real.
    return toString().toDouble();
}

QString TImporte::toString() const
{
    return TextoCompleto(m_crudo, 0, true);
}

QString TImporte::toString(int minimoDecimales) const
{
    return TextoCompleto(m_crudo, qBound(0, minimoDecimales, Escala), true);
}

QString TImporte::toString(int decimales, TModoRedondeo modo) const
{
    decimales = qBound(0, decimales, Escala);
    // After rounding, the places past `decimales` are zeros and get trimmed, so exactly that many
    // remain: 1.999 to two gives "2.00".
    return TextoCompleto(Redondear(decimales, modo).m_crudo, decimales, true);
}

QString TImporte::toStringSistema(int minimoDecimales) const
{
    return toString(minimoDecimales).replace(u'.', SeparadorDecimalSistema);
}

TImporte TImporte::operator-() const
{
    // Tested before negating, because -2^127 has no positive counterpart in the type.
    if (m_crudo < -kMaximo)
        FueraDeRango();
    return DesdeCrudo(-m_crudo);
}

TImporte &TImporte::operator+=(const TImporte &b)
{
    TCrudo r;
    // The second test refuses -2^127, which the type can hold but the range leaves out. The amount
    // changes only after both tests, so a throw leaves it as it was.
    if (__builtin_add_overflow(m_crudo, b.m_crudo, &r) || r < -kMaximo)
        FueraDeRango();
    m_crudo = r;
    return *this;
}

TImporte &TImporte::operator-=(const TImporte &b)
{
    TCrudo r;
    if (__builtin_sub_overflow(m_crudo, b.m_crudo, &r) || r < -kMaximo)
        FueraDeRango();
    m_crudo = r;
    return *this;
}

TImporte &TImporte::operator*=(qint64 n)
{
    TCrudo r;
    // n is a plain integer, not a scaled amount, so the product needs no division and no rounding.
    if (__builtin_mul_overflow(m_crudo, TCrudo(n), &r) || r < -kMaximo)
        FueraDeRango();
    m_crudo = r;
    return *this;
}

TImporte TImporte::Por(const TImporte &factor, TModoRedondeo modo) const
{
    // Both factors carry the scale, so one Unidad is divided out: 1.5 by 2 is 1500000000 *
    // 2000000000 / 10^9 = 3000000000, that is 3.
    return Resultado(
        MultiplicarDividir(Magnitud(m_crudo), Magnitud(factor.m_crudo), TSinSigno(Unidad), modo),
        (m_crudo < 0) != (factor.m_crudo < 0));
}

TImporte TImporte::Entre(const TImporte &divisor, TModoRedondeo modo) const
{
    if (divisor.m_crudo == 0)
        throw EImporte(QStringLiteral("División de un importe por cero."));
    // Multiplying by Unidad first keeps the decimals: 1 / 3 gives 333333333 units, or 0.333333333
    // when rounding by halves.
    return Resultado(
        MultiplicarDividir(Magnitud(m_crudo), TSinSigno(Unidad), Magnitud(divisor.m_crudo), modo),
        (m_crudo < 0) != (divisor.m_crudo < 0));
}

TImporte TImporte::Porcentaje(const TImporte &porcentaje, TModoRedondeo modo) const
{
    // The extra 100 goes into the same division, so the result is rounded only once: 21 percent of
    // 200 is 42.
    return Resultado(MultiplicarDividir(Magnitud(m_crudo), Magnitud(porcentaje.m_crudo),
                         TSinSigno(Unidad) * 100, modo),
        (m_crudo < 0) != (porcentaje.m_crudo < 0));
}

TImporte TImporte::Redondear(int decimales, TModoRedondeo modo) const
{
    if (decimales >= Escala)
        return *this;
    // To two decimals the step is 10^7: 2.345 is 234 steps with half a step left over, so by
    // halves it becomes 235 steps, or 2.35. Negative `decimales` count as 0.
    const TSinSigno paso = Potencia10(Escala - qMax(0, decimales));
    const TSinSigno m = Magnitud(m_crudo);
    TSinSigno q = m / paso;
    if (Sube(m % paso, paso, modo))
        ++q;
    // The limit is compared by division, before q * paso could overflow.
    return Resultado(
        q <= TSinSigno(kMaximo) / paso ? std::optional(q * paso) : std::nullopt, m_crudo < 0);
}

qint64 TImporte::AEntero(TModoRedondeo modo) const
{
    // Rounding to 0 decimals leaves a multiple of Unidad, so this division drops nothing.
    const TCrudo entero = Redondear(0, modo).m_crudo / Unidad;
    if (entero > std::numeric_limits<qint64>::max() || entero < std::numeric_limits<qint64>::min())
        FueraDeRango();
    return qint64(entero);
}

int TImporte::Decimales() const
{
    TSinSigno resto = Magnitud(m_crudo) % TSinSigno(Unidad);
    // A zero remainder would keep the loop below running for ever.
    if (resto == 0)
        return 0;
    int d = Escala;
    while (resto % 10 == 0) {
        resto /= 10;
        --d;
    }
    return d;
}

int TImporte::DigitosEnteros() const
{
    return int(DigitosDe(Magnitud(m_crudo) / TSinSigno(Unidad)).size());
}

// ---- Fields and parameters ----

namespace {

// Reads a column by its kind. Without a mode, text with more significant decimals than the scale
// is an error rather than being rounded.
TImporte LeerCampo(const platform::Field &campo, const TModoRedondeo *modo)
{
    if (campo.isNull())
        return {};
    // A floating-point column has to be rounded in any case, so it goes by halves when the caller
    // gave no mode.
    if (campo.kind() == platform::FieldKind::Float)
        return TImporte::DesdeDoubleAproximado(
            campo.asFloat(), modo ? *modo : TModoRedondeo::MitadAlejandoseDeCero);
    // Decimal and integer columns come as exact text; a text column is read as it stands.
    const QString texto = campo.kind() == platform::FieldKind::String
        ? campo.value().toString().trimmed()
        : campo.asDecimal();
    QString error;
    const std::optional<TImporte> v = modo
        ? TImporte::ParseRedondeando(texto, TImporte::Escala, *modo, &error)
        : TImporte::Parse(texto, &error);
    // The column's name is added so that the message tells which field holds the bad value.
    if (!v)
        throw EImporte(QStringLiteral("Campo %1: %2").arg(campo.name(), error));
    return *v;
}

} // namespace

TImporte ImporteCampo(const platform::Field &campo)
{
    return LeerCampo(campo, nullptr);
}

TImporte ImporteCampo(const platform::Field &campo, TModoRedondeo modo)
{
    return LeerCampo(campo, &modo);
}

void FijarImporteCampo(platform::Field &campo, const TImporte &valor)
{
    // Passed as text, so the amount never goes through a binary real.
    campo.setAsDecimal(valor.toString());
}

void ImporteParam(platform::Param &param, const TImporte &valor)
{
    param.setAsDecimal(valor.toString());
}
