#pragma once
// What the save of a collection or payment needs from the treasury, which sits above the
// accounts: the cash-book rows of its parts. The treasury registers them at start-up; each
// writer joins the save's unit of work (a refusal throws and undoes it).

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QByteArray>
#include <QChar>
#include <QString>

// One cheque row of the composition.
struct TChequeConformacion
{
    qint64 IdCheque = 0; // a portfolio cheque; 0: one received or drawn now
    TDateTime FechaDeposito = 0;
    qint64 IdEntidadBancaria = 0;
    qint64 IdBanco = 0; // the firm's bank (own cheques)
    qint32 IdChequera = 0;
    QString CodigoBanco; // the firm's bank (own) or the drawee bank (received)
    QString NroInterno; // a portfolio cheque's
    QString NroCheque;
    QChar Divisa;
    TImporte Importe;
    quint8 Clase = 1;
    bool EsPropio = false;
    bool EsNoALaOrden = false;
    QString FirmanteNombre;
    QString FirmanteCuit;
    QByteArray ImagenFrente;
    QByteArray ImagenDorso;
};

struct TServiciosTesoreriaCobro
{
    // The cash row of a cash amount in that currency and rate. Fallback: nothing, true.
    platform::Hook<bool(const TRComprobante &comp, QChar divisa, const TImporte &importe,
        const TImporte &cotizacion)>
        GrabarCajaContado { [](const TRComprobante &, QChar, const TImporte &, const TImporte &) {
            return true;
        } };
    // The cash-book detail row of the operation with its kind letter. Fallback: nothing, true.
    platform::Hook<bool(const TRComprobante &comp, const QString &rubro)> GrabarCajaDetComprobante {
        [](const TRComprobante &, const QString &) { return true; }
    };
    // A cheque of the operation: received from the customer into the portfolio, delivered from
    // the portfolio, or drawn on the firm's bank (with that bank's ledger row); its id, and the
    // payment-detail mode in modo. A new cheque goes in without its internal number and with the
    // operation's number as the operation carries it: the save writes both at its end, under the
    // numerator rows' lock. Fallback: not stored (0).
    platform::Hook<qint64(TOperCobranza op, const TRComprobante &operacion,
        const TREmpresa &empresa, const TChequeConformacion &cheque, quint8 &modo)>
        GrabarChequeCobro { [](TOperCobranza, const TRComprobante &, const TREmpresa &,
                                const TChequeConformacion &, quint8 &) { return qint64(0); } };
};

TServiciosTesoreriaCobro &ServiciosTesoreriaCobro();
