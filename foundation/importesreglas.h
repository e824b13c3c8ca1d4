#pragma once
// The percentage, division and rounding rules of amounts, exact over TImporte. Every
// intermediate result keeps the nine decimals of the amount columns, a half going away from zero
// (ModoCalculo); the rules that cut or round to fewer decimals say so in their name.

#include "foundation/importe.h"

#include <QList>
#include <QString>
#include <optional>

namespace importes {

// The rounding mode of every intermediate result (the scale itself is TImporte::Escala).
inline constexpr TModoRedondeo ModoCalculo = TModoRedondeo::MitadAlejandoseDeCero;

// v x (1 + p/100), the whole product rounded once.
TImporte SumarPorcentaje(const TImporte &v, const TImporte &p);
// (100 - p) x v / 100.
TImporte RestarPorcentaje(const TImporte &v, const TImporte &p);
// x + x p / 100 with only the added share rounded (a markup over a cost, a price raised by a
// percentage). Differs from SumarPorcentaje only when the share is an exact half billionth of
// the opposite sign to the result.
TImporte MasPorcentaje(const TImporte &x, const TImporte &p);
// The percentage that takes `desde` to `hasta`, (hasta - desde) x 100 / desde (a markup from a
// cost and a price); -100 when `desde` is 0.
TImporte PorcentajeDeAumento(const TImporte &desde, const TImporte &hasta);
// a / b, or 0 when b is 0.
TImporte DividirSeguro(const TImporte &a, const TImporte &b);

// Half away from zero to n decimals: n from 3 to 9, any other count 2.
TImporte RedondearDecimales(int n, const TImporte &x);
inline TImporte Redondear2(const TImporte &x)
{
    return RedondearDecimales(2, x);
}
// The decimals beyond n dropped (toward zero); n below 0 counts as 0.
TImporte TruncarDecimales(int n, const TImporte &x);
// A whole number, halves to the even neighbour (9.5 -> 10, 10.5 -> 10, -2.5 -> -2).
TImporte RedondearMitadPar(const TImporte &x);

// A chain of discounts "10+5" (numbers as the user types them, "," or "."), applied in turn:
// x (1 - d/100) for each element; an empty text or an empty element is no discount.
class TDescuentoEnCadena
{
public:
    TDescuentoEnCadena() = default;
    // Empty with the reason in `error` when an element is not a number.
    static std::optional<TDescuentoEnCadena> Leer(const QString &cadena, QString *error = nullptr);
    TImporte Aplicar(const TImporte &x) const;
    bool EsVacio() const { return m_descuentos.isEmpty(); }

private:
    QList<TImporte> m_descuentos;
};

// The message a user gets for a general discount that is not a chain of percentages.
QString MensajeDescuentoInvalido(const QString &cadena);

} // namespace importes
