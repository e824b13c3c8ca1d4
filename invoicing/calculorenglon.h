#pragma once
// The arithmetic of one draft line: from the unit price typed, the per-unit net, taxed and
// non-taxed bases, internal taxes, VAT and deductible taxes, the prices the grid shows, the line
// totals and the print columns. Pure: the draft routines read a line into TRenglonCalculo, call
// CalcularRenglon and write the results back.

#include "foundation/importe.h"

#include <QtGlobal>
#include <array>

// VAT conditions the arithmetic tests (Tipo of the VAT-condition table).
namespace CondIVA {
constexpr int ConsumidorFinal = 1;
constexpr int ResponsableInscripto = 2;
constexpr int ResponsableNoInscripto = 3;
constexpr int Exento = 4;
constexpr int NoResponsable = 5;
constexpr int ResponsableInscriptoExportacion = 6;
constexpr int Monotributo = 7;
constexpr int ExentoPorLey = 8;
constexpr int NoCategorizado = 9;
constexpr int ProveedorExterior = 10;
constexpr int SoloCUIT = 127;
} // namespace CondIVA

// What the line arithmetic reads of the draft header and of the screen.
struct TContextoCalculo
{
    TImporte PorcRecargo; // general surcharge of the header, percent
    bool MultPiezas = false;
    int CodCondIVA = 0; // of the customer or supplier
    int CodCondIVAEntidad = 0; // of the issuing entity
    int Tipo = 0; // voucher type
    TImporte PorcComisionVendedor;
    bool EsCompra = false;
    bool EsMovIntStk = false;
    bool YaAplicoRecargo = false;
    bool TipoLetraE = false; // the type is in the letter-E set of the entity
    int CDP = 2; // decimals of prices
    // Percentage of each VAT rate id 0..9 (0 where there is none).
    std::array<TImporte, 10> PorcentajesIVA {};

    TImporte PorcentajeIVA(int idTasa) const
    {
        return (idTasa >= 0 && idTasa < int(PorcentajesIVA.size())) ? PorcentajesIVA[size_t(idTasa)]
                                                                    : TImporte();
    }
};

// The columns of a draft line that the line and total arithmetic read and write.
struct TRenglonCalculo
{
    // Typed or set by the entry of the article.
    TImporte Cantidad;
    TImporte Piezas;
    TImporte ImportePantallaunitario;
    TImporte ImportePantalla;
    TImporte ImportePantallaunitarioSD;
    TImporte ImportePantallaSD;
    TImporte PorcDescuento;
    int IdTasaIva = 0;
    TImporte PorcGravadoIVA;
    TImporte PorcImpuestoInterno;
    TImporte ImporteImpInternoFijoBase;
    TImporte CostoPantallaunitario;
    TImporte CostoNoGravado;
    TImporte CostoPantallaTotal;
    TImporte GananciaPantallaunitario;
    TImporte GananciaPantallaTotal;
    TImporte ImporteNetoComputableBase;
    TImporte ImporteNetoNoComputableBase;
    TImporte ImporteRetencionunitaria;
    TImporte Peso;
    TImporte Volumen;

    // Computed.
    TImporte CantTotal;
    int Tipo = 0;
    TImporte ImporteNetoTotalBase;
    TImporte ImporteNetoGravadoBase;
    TImporte ImporteNetoNoGravadoBase;
    TImporte ImporteImpInternoPorcBase;
    TImporte ImporteImpInternoTotalBase;
    TImporte ImporteIVABase;
    TImporte ImporteIVARNIBase;
    TImporte ImporteImpuestosDescontablesBase;
    TImporte TotalSinImpuestoIncluido;
    TImporte TotalImpuestoIncluido;
    TImporte TotalSinImpuestoIncluidoFinal;
    TImporte TotalImpuestoIncluidoFinal;
    TImporte ImporteComisionVendedor;
    TImporte TotalCDescFRM;
    TImporte TotalSDescFRM;
    TImporte TotalImpDescFRM;
    TImporte TotalxCantCDescFRM;
    TImporte TotalxCantSDescFRM;
    TImporte TotalxCantImpDescFRM;
    TImporte TotalxCantNetoGravadoCDescFRM;
    TImporte TotalxCantNetoNoGravadoCDescFRM;
    bool FijaPendiente = false; // the type keeps a pending quantity: Pendiente := CantTotal
    TImporte Pendiente;
};

// CantTotal: quantity times pieces when the header multiplies by pieces.
TImporte CantidadTotal(const TRenglonCalculo &r, const TContextoCalculo &c);

// Splits the gross amount of the whole line into the per-unit bases.
void CalcularImportesBase(
    TRenglonCalculo &r, const TContextoCalculo &c, bool precioConIVA, const TImporte &importeBruto);

// Recomputes the line from the unit price. Nothing in stock-movement mode (false then).
bool CalcularRenglon(TRenglonCalculo &r, const TContextoCalculo &c, bool precioConIVA,
    bool mostrarConIVA, TImporte precio);

// The voucher types whose lines keep a pending quantity (orders, quotes, delivery notes...).
bool TipoConPendiente(int tipo);
