#pragma once
// "Actualizar Precios Artículo": the six sale prices of one article computed from its cost and
// markups (or markups from prices, or prices from a final price), shown with their taxes and
// saved together with the new cost. Also run without being shown to reprice from a new cost.

#include "articles/articulos.h"
#include "articles/precios/calculoprecios.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

#include <array>

class TFrmArticulosActPrecios : public TFrmDlgBase
{
    Q_OBJECT
public:
    static constexpr int kListas = 6;

    explicit TFrmArticulosActPrecios(QWidget *owner = nullptr);

    TRArticulo Art;
    TImporte NuevoCosto;
    TImpuestosArticulo Impuestos;
    bool ModoAuto = false;
    bool ReCalculoPrecios = false;
    // The row holds changes not written yet (any assignment of a price or markup).
    bool Modificado = false;
    std::array<TImporte, kListas> Recargos;
    std::array<TImporte, kListas> Precios;
    std::array<TPrecioCalculado, kListas> Calculados;

    QLabel *LblTitulo;
    QLabel *LblDivisa;
    // Control kinds in the cx/Jv/dx names: CalcEdit amount boxes.
    QLineEdit *JvCalcEdtNuevoCostoCompra;
    QCheckBox *ChkBxCalcAuto;
    QLabel *LblCostoUltCompra;
    QLabel *LblFechaUltCompra;
    QLabel *LblColGravado;
    QLabel *LblColIva;
    QLabel *LblColImpInt;
    std::array<QLabel *, kListas> LblTipo;
    std::array<QLineEdit *, kListas> EdtRecargo;
    std::array<QLineEdit *, kListas> EdtNeto;
    std::array<QLabel *, kListas> LblGravado;
    std::array<QLabel *, kListas> LblIva;
    std::array<QLabel *, kListas> LblImpInt;
    std::array<QLineEdit *, kListas> EdtFinal;
    QPushButton *BtnCalcCosto;
    QPushButton *BtnCalcVenta;
    QPushButton *BtnHistorico;

    // Reads the article row; false when it does not exist.
    bool Cargar(qint64 idArticulo);
    void CalcularXCosto();
    void CalcularXVenta();
    // Mode 1 over every list: taxes and final prices from the net prices; then the display.
    void CalcularPreciosFinales();
    void MostrarPreciosCalculados();
    void SalirRecargo(int n);
    void SalirNeto(int n);
    void SalirFinal(int n);
    void SalirNuevoCosto();
    // The save step; true when the dialog may close with OK.
    bool Grabar();

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Recalculado();
    // A list's markup (or net price) left: kept when it changed, and with automatic calculation
    // the other one of the pair follows it.
    void salirDelPar(int n, bool recargo);
    std::array<TImporte, kListas> m_recargosOrig;
    std::array<TImporte, kListas> m_preciosOrig;
};

// The dialog on one article: 1 accepted, 2 cancelled, 0 when the article does not exist. With
// costoEditable the new cost starts at the article's last cost (the argument is ignored);
// without it the argument is shown read-only.
TModalResult ActualizarPreciosArticulo(
    const TRArticulo &articulo, bool costoEditable, const TImporte &nuevoCosto);
// Reprices the article from a new cost with its stored markups, silently; false for id 0 or a
// missing article. A server error is thrown (no message).
bool RecalcularPreciosXCosto(qint64 idArticulo, const TImporte &nuevoCosto);
