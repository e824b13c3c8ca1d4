#pragma once
// The 29 modes of the invoicing screen and the constant mode sets every invoicing routine tests.

#include <QString>
#include <QtGlobal>
#include <initializer_list>

enum class TFacturador : quint8 {
    TFFactArticulos,
    TFFactConcepto,
    TFNCreArticulos,
    TFNCreConcepto,
    TFNDebArticulos,
    TFNDebConcepto,
    TFRemitoArticulos,
    TFPresupuestoArticulos,
    TFPresupuestoConcepto,
    TFNPedidoArticulos,
    TFNPedidoArticulosExpress,
    TFNPedidoConcepto,
    TFFCompraArticulos,
    TFFCompraConcepto,
    TFNCreCompraArticulos,
    TFNCreCompraConcepto,
    TFNDebCompraArticulos,
    TFNDebCompraConcepto,
    TFNOrdenCompraArticulos,
    TFNOrdenCompraConcepto,
    TFNDebChequesRech,
    TFNDebCompraChequesRech,
    TFDespachoAPlaza,
    TFIngresoStock,
    TFEgresoStock,
    TFOrdenTrabajo,
    TFGastoBancario,
    TFPresupuestoCompraArticulos,
    TFRemitoCompraArticulos,
};

constexpr int CantidadModosFacturador = 29;

// A 32-bit set of modes; ordinals above 31 are never members.
class TModosFacturador
{
public:
    constexpr TModosFacturador(std::initializer_list<int> ordinales)
    {
        for (int o : ordinales)
            if (o >= 0 && o < 32)
                m_bits |= quint32(1) << o;
    }
    constexpr bool contiene(TFacturador modo) const
    {
        const int o = int(modo);
        return o < 32 && ((m_bits >> o) & 1u);
    }

private:
    quint32 m_bits = 0;
};

inline constexpr TModosFacturador ModosArticulos { 0, 2, 4, 6, 7, 9, 12, 14, 16, 18, 20, 21, 22, 23,
    24, 25, 26, 27, 28 };
inline constexpr TModosFacturador ModosConcepto { 1, 3, 5, 8, 11, 13, 15, 17, 19 };
inline constexpr TModosFacturador ModosFiscales { 0, 2, 4, 6, 20 };
inline constexpr TModosFacturador ModosVentaFiscal { 0, 1, 2, 3, 4, 5, 20 };
inline constexpr TModosFacturador ModosImprimibles { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 18, 19, 20,
    25 };
inline constexpr TModosFacturador ModosCompra { 12, 13, 14, 15, 16, 17, 21, 22, 26, 27, 28 };
inline constexpr TModosFacturador ModosMovIntStk { 23, 24 };
inline constexpr TModosFacturador ModosPtoVtaGeneral { 7, 8, 9, 11, 18, 19, 25, 26, 27 };

// The heading of the screen in that mode ("Editor de " + the plural of type 25 for delivery notes).
QString TituloFacturador(TFacturador modo);
