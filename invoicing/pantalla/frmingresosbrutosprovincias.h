#pragma once
// "Ingresos Brutos - Percepciones": the gross-income perception of a purchase split among the 24
// jurisdictions (codes 901..924). For each one the user types the percentage or the amount over
// the taxable base and the dialog fills in the other; the work is done on a copy of the caller's
// other-tax entries, handed back only on OK.

#include "foundation/frmdlgbase.h"
#include "foundation/importe.h"
#include "vouchers/registroscomprobantes.h"

#include <array>

class QLineEdit;
class QStatusBar;
class TEditImporte;

class TFrmIngresosBrutosRetPorProvincias : public TFrmDlgBase
{
    Q_OBJECT
public:
    static constexpr int Provincias = 24;

    TFrmIngresosBrutosRetPorProvincias(
        const TAROtrosTributos &entradas, const TImporte &base, QWidget *owner = nullptr);

    // Field n (1..24) of the province: percentage (JvCalcEditIB9NN) and amount (JvCalcEditImp9NN).
    TEditImporte *Porcentaje(int provincia) const { return m_porc.at(size_t(provincia - 1)); }
    TEditImporte *Importe(int provincia) const { return m_imp.at(size_t(provincia - 1)); }
    // Control kinds in the cx/Jv/dx names: CalcEdit amount boxes.
    QLineEdit *JvCalcEditTotal;
    QStatusBar *StatusBar;

    const TAROtrosTributos &OT() const { return m_ot; }
    TImporte TotIbPantalla() const { return m_total; }
    // The entry (1..255) a province's fields carry; 0 when none.
    int Tag(int provincia) const { return m_tag.at(size_t(provincia - 1)); }

protected:
    bool Validar() override;

private:
    void JvCalEditDefExit(TEditImporte *campo);
    void CalcularTotalIB();
    void LimpiarProvincia(int provincia, int entrada);
    int ProvinciaDe(const TEditImporte *campo, bool &esPorcentaje) const;

    TAROtrosTributos m_ot;
    TImporte m_base;
    TImporte m_total;
    bool m_cambio = false;
    std::array<TEditImporte *, Provincias> m_porc {};
    std::array<TEditImporte *, Provincias> m_imp {};
    std::array<int, Provincias> m_tag {};
};

// Shows the split for the entries and the base. OK: the entries become the dialog's and `total`
// the sum of the province amounts; otherwise both stay as they were.
TModalResult PedirPercepcionesIBProvincias(
    TAROtrosTributos &entradas, TImporte &total, const TImporte &base);

// Name of the province of a jurisdiction code 901..924 (province id = code - 900).
QString NombreJurisdiccionIB(int provincia);
