#pragma once
// Batches of unpaid instalments handed to an electronic collection means: the candidates of a
// month and customer category, the batch built and numbered by the means' counter, its
// annulment, and its vouchers as the files and coupons read them.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "treasury/cobroelectronico/medioscobroelectronico.h"

#include <QList>
#include <QString>

// The unpaid instalments (39, state 2) dated in the month whose company is of the category, of
// the current branch and entity, in no live batch.
QList<qint64> CandidatosLote(int anio, int mes, qint64 idCategoria);

// "MARZO 2025".
QString PeriodoLote(int anio, int mes);

// Builds the batch of the vouchers for the means in one unit: the number taken from the means'
// row under its lock and raised, the batch row (its id from its own insert) and one row per
// voucher; the vouchers are locked and checked again, so that none lands in two live batches
// when two workstations build at once. Its id and number; false after a message when refused
// (a voucher already batched, the means gone): nothing stays.
bool GenerarLote(
    qint32 idMedio, const QList<qint64> &ids, int anio, int mes, qint64 &idLote, qint32 &nroLote);

// The batch and its voucher rows take state 3: its vouchers can be batched again.
bool AnularLote(qint64 idLote);

// One voucher of a batch as the files and coupons read it.
struct TComprobanteLote
{
    qint64 IdComprobante = 0;
    qint64 IdEmpresa = 0;
    TDateTime Fecha = 0, Vence = 0, Vence2 = 0;
    QString CodigoEmpresa, NombreEmpresa, NroDoc, NroComprobante, Concepto, Cbu;
    TImporte Total, TotalVto;
};

// The batch's vouchers in id order; empty (after "El Lote no contiene ningun comprobante.") when
// it has none.
QList<TComprobanteLote> ComprobantesDeLote(qint64 idLote);

struct TRLoteCobro
{
    qint64 IdLote = 0;
    qint32 IdMedio = 0;
    qint32 NroLote = 0;
    QString Descripcion;
    TDateTime FechaHoraAlta = 0;
};
bool CargarLoteCobro(qint64 idLote, TRLoteCobro &l);
