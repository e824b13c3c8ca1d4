#pragma once
// The unpaid vouchers of a company that a collection or payment settles, and the amount applied
// to each: by hand voucher by voucher, or automatically from the oldest. No widgets: the dialog
// shows it, and the automatic mode of the invoicing follow-up runs it without a dialog.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QString>
#include <vector>

// One voucher offered; its total and balance cut to 2 decimals.
struct TFilaImpago
{
    qint32 IdComprobante = 0;
    quint8 Tipo = 0;
    QString TipoAbreviado;
    QString NroLegal;
    TDateTime Fecha = 0;
    TDateTime Vence = 0;
    TImporte Total;
    TImporte Saldo;
    quint8 Estado = 0;
    TImporte ImporteAImputar;
    TImporte SaldoRestante;
    quint8 EstadoPos = 0;
};

// The types whose unpaid vouchers an operation settles; empty for a deposit or a cheque sale
// (any type).
SetOfTipoComprobante TiposImpagosOperacion(TOperCobranza op);

class TImputacionImpagos
{
public:
    TImputacionImpagos(TOperCobranza op, const TREmpresa &empresa, const TImporte &importe);

    // The vouchers of the list when it holds some (with what was applied to them), otherwise the
    // company's unpaid vouchers of the operation's types, oldest first, the 100 oldest at most.
    void Cargar(const TAComprobantesImpagos &dados);

    const std::vector<TFilaImpago> &Filas() const { return m_filas; }
    // The amount proposed for a row: the smaller of its balance and what is still free, when
    // nothing was applied to it yet; otherwise what it has.
    TImporte Propuesta(int fila) const;
    // Applies the amount (0 resets the row); the refusal's text, or empty when applied.
    QString Imputar(int fila, const TImporte &importe);
    // From the first row: the smaller of its balance and what is free, rows with an amount left
    // as they are, until nothing is free.
    void Automatico();
    void RestablecerTodo();
    // A larger total replaces the amount to apply; a smaller one is ignored.
    void CambiarTotal(const TImporte &total);
    // Something stays unapplied while vouchers still stay unpaid: the question to ask, else empty.
    QString PreguntaSinAplicar() const;
    // The rows that received something, packed from the first entry with their vouchers.
    void Volcar(TAComprobantesImpagos &lista) const;

    TOperCobranza Oper;
    TREmpresa E;
    TImporte ImpAImputar;
    TImporte TotImputado;
    TImporte Resta;

private:
    void aplicar(TFilaImpago &f, const TImporte &importe);
    std::vector<TFilaImpago> m_filas;
    std::vector<TFilaImpago> m_originales;
};

// The entry routine: 0 (after "Operación Cancelada") for an amount of 0 or less; otherwise the
// result of the dialog (automatic: without showing it), 1 accepting, 2 cancelling, 3 back. On 1
// the list holds the vouchers applied and the amount the total to apply; on 2 or 3 the list is
// cleared. A company without unpaid vouchers is asked whether to pay on account (1, the list as
// it was) instead.
int ImputarComprobantesImpagos(TOperCobranza op, bool automatico, TAComprobantesImpagos &lista,
    const TREmpresa &empresa, TImporte &importe);
