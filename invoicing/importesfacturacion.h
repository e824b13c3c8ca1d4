#pragma once
// The percentage and rounding rules of the invoicing arithmetic, exact over TImporte. Each has
// the name and meaning of the real-valued helper of foundation (kznumeros, kzredondeo); every
// intermediate result keeps the nine decimals of the draft columns, a half going away from zero.

#include "foundation/importe.h"

#include <QString>
#include <optional>

namespace importes {

inline constexpr TModoRedondeo Escala = TModoRedondeo::MitadAlejandoseDeCero;

// v x (1 + p/100).
TImporte SumarPorcentaje(const TImporte &v, const TImporte &p);
// (100 - p) x v / 100.
TImporte RestarPorcentaje(const TImporte &v, const TImporte &p);
// a / b, or 0 when b is 0.
TImporte DividirSeguro(const TImporte &a, const TImporte &b);
// Half away from zero to n decimals: n from 3 to 9, any other count 2.
TImporte RedondearDecimales(int n, const TImporte &x);
// The decimals beyond n dropped (toward zero); n below 0 counts as 0.
TImporte TruncarDecimales(int n, const TImporte &x);
inline TImporte Redondear2(const TImporte &x)
{
    return RedondearDecimales(2, x);
}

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
