#pragma once
// The arithmetic of the purchase totals verifier on the invoicing screen's live draft: the
// automatic recalculation of the header totals, the per-slot derivation of taxed and non-taxed
// amounts, the other-tax rows each amount field writes, the gross-income rows of the province
// split and the check of the totals against their detail. Header changes stay in the header's
// edit buffer for the caller to post; other-tax rows are written at once.
//
// Rows of type 7 that are non-taxed concepts count inside the non-taxed net; every other row
// (internal taxes and perceptions, other perceptions too) counts beside it, once, both in the
// recalculation and in the check. A slot's taxed and non-taxed amounts add up to the subtotal.

#include "foundation/importe.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

namespace platform {
class Query;
}

// The other-tax row an amount field of the verifier writes.
struct TFilaOtroTributo
{
    quint8 IdTributo = 0;
    quint16 IdGrupoAFIP = 0;
    bool EsCptoNoGravado = false;
    bool ConPorcentaje = false;
};

namespace filasverificador {
inline constexpr TFilaOtroTributo ImpuestosInternos { 1, 1, true, false };
inline constexpr TFilaOtroTributo PercepcionIVA { 3, 1, false, true };
inline constexpr TFilaOtroTributo PercepcionGanancias { 4, 1, false, true };
inline constexpr TFilaOtroTributo OtraPercepcion { 7, 2, false, true };
inline constexpr TFilaOtroTributo OtroConceptoNoGravado { 7, 2, true, false };
} // namespace filasverificador

// The draft's export/import row is there (posted or just appended).
bool TieneFilaImportacion(const platform::Query *expImp);

enum class TCampoSlot { Gravado, NoGravado, Importe };

class TVerificadorCompras
{
public:
    // The draft header, its other-tax rows and its export/import row (may be null).
    TVerificadorCompras(
        platform::Query &cab, platform::Query &ot, platform::Query *expImp, qint64 idTmp);

    bool CalcAuto = true;
    bool Importacion = false; // the import tab is shown
    TImporte TtlNoGravadoOri; // the header's non-taxed net when the dialog opened

    TImporte Importe(const QString &columna) const;
    void Fijar(const QString &columna, const TImporte &valor);

    // More than one of the slots 3..6 carries VAT.
    bool VariasAlicuotas() const;
    void RecalcularTotales();
    // The non-taxed concept rows as the recalculation counts them inside the non-taxed net.
    TImporte ConceptosNoGravados() const;
    // Left "Neto NoGravado" (noGravado) or "Neto Gravado", the typed value already in the header.
    void SalirNeto(bool noGravado);
    // Left one of slot n's fields (2..9), the typed value already in the header.
    void SalirSlot(int n, TCampoSlot campo);

    // Writes the field's row (found by tax type and concept, else appended) and recalculates.
    void GrabarOtroTributo(const TFilaOtroTributo &fila, const QString &concepto,
        const TImporte &importe, const TImporte &porc);

    // The gross-income rows as split entries at their row positions (others empty).
    void CargarEntradasIB(TAROtrosTributos &entradas) const;
    // Replaces the gross-income rows with the entries that carry a province and an amount, in
    // one unit; false (nothing changed) when the server refused them.
    bool GrabarPercepcionesIB(const TAROtrosTributos &entradas);
    // Sum of the gross-income rows' amounts, each cut to 2 decimals.
    TImporte TotalIBFilas() const;

    // Cuts the header's amounts to 2 decimals (not the exchange rate) and compares the totals
    // with their detail; the messages of the checks that failed, empty when all agree.
    QString VerificarTotales(const TImporte &totalIB);

private:
    void editar();
    // Other-tax rows re-read: the non-taxed concepts (NG) and the rest (O), each cut to 2 decimals.
    void SumarOtrosTributos(TImporte &ng, TImporte &o) const;

    platform::Query &m_cab;
    platform::Query &m_ot;
    platform::Query *m_expImp;
    qint64 m_idTmp;
};
