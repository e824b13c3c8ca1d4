/*
 * Stands in for the collections services while a test settles vouchers: constructing the object
 * points the hooks below at lambdas that append one line each to llamadas and return a fixed or
 * scripted answer. The test sets the answers beforehand and can then compare llamadas, whose order
 * is the order of the calls. The lambdas leave the voucher lists and amounts they receive
 * unchanged. They capture this, so the object has to stay where it was built while the hooks are
 * in place.
 */
#pragma once
// The collections subsystem as a recording fake, for the tests that settle stored vouchers.

#include "invoicing/servicioscobro.h"
#include "platform/hook.h"

#include <QStringList>

namespace pruebas {

// The collections subsystem as a recorder: each call as a line, with its answers set by the test.
class CobrosGrabados
{
public:
    QStringList llamadas;
    // Taken from the front, one per call; once the list runs out the answer is Ok. With a single
    // Cancel in it, the first call gets Cancel and the second Ok.
    QList<TModalResult> conformacion; // answers of the composition form, in turn
    // Returned only when the form is asked for; the automatic call gets Ok whatever this says.
    TModalResult imputar = QMessageBox::Ok; // the form the user fills
    // What the cash save returns; the save against the account balance has no such switch and
    // returns true.
    bool efectivo = true;

private:
    // Declared ahead of the hooks because their initializers read it, and members are initialized
    // in declaration order.
    TServiciosCobroComprobante &s = ServiciosCobroComprobante();
    static QString lista(const TAComprobantesImpagos &l)
    {
        // The first voucher's id stands for the whole list, so the list can't be empty and further
        // vouchers don't show in the record.
        return QString::number(l[0].C.IdComprobante);
    }
    using Grabar = bool(TOperCobranza, qint32, TAComprobantesImpagos &, const TImporte &,
        const TREmpresa &, TDateTime);

    platform::ScopedHook<TModalResult(
        TOperCobranza, bool, TAComprobantesImpagos &, const TREmpresa &, TImporte &)>
        m_imputar { s.MostrarImputarComprobantesImpagos,
            [this](TOperCobranza op, bool aut, TAComprobantesImpagos &l, const TREmpresa &e,
                TImporte &i) {
                llamadas << QStringLiteral("imputar %1 %2 %3 %4 %5")
                                .arg(int(op))
                                .arg(aut ? "auto" : "form")
                                .arg(lista(l))
                                .arg(e.IdEmpresa)
                                .arg(i.toString());
                return aut ? TModalResult(QMessageBox::Ok) : imputar;
            } };
    platform::ScopedHook<TModalResult(
        TOperCobranza, qint32, TAComprobantesImpagos &, TImporte &, const TREmpresa &)>
        m_conformacion { s.MostrarCobrosPagosConformacion,
            [this](
                TOperCobranza, qint32, TAComprobantesImpagos &l, TImporte &i, const TREmpresa &) {
                llamadas << QStringLiteral("conformacion %1 %2").arg(lista(l), i.toString());
                return conformacion.isEmpty() ? TModalResult(QMessageBox::Ok)
                                              : conformacion.takeFirst();
            } };
    platform::ScopedHook<Grabar> m_efectivo { s.GrabarCobroPagoEnEfectivo,
        [this](TOperCobranza op, qint32, TAComprobantesImpagos &l, const TImporte &i,
            const TREmpresa &, TDateTime) {
            llamadas
                << QStringLiteral("efectivo %1 %2 %3").arg(int(op)).arg(lista(l), i.toString());
            return efectivo;
        } };
    platform::ScopedHook<Grabar> m_saldo { s.GrabarCobroPagoConSaldoCtaCte,
        [this](TOperCobranza op, qint32, TAComprobantesImpagos &l, const TImporte &i,
            const TREmpresa &, TDateTime) {
            llamadas << QStringLiteral("saldo %1 %2 %3").arg(int(op)).arg(lista(l), i.toString());
            return true;
        } };
    platform::ScopedHook<void(const TRComprobante &, TAComprobantesImpagos &)> m_relacion {
        s.GrabarRelacionPagoAfectados,
        [this](const TRComprobante &c, TAComprobantesImpagos &) {
            llamadas << QStringLiteral("relacion %1").arg(c.IdComprobante);
        }
    };
    // Leaves just the word, so a test sees when the balances were updated but not for which
    // vouchers.
    platform::ScopedHook<void(TAComprobantesImpagos &, TDateTime)> m_saldos {
        s.ActualizarSaldosAfectados,
        [this](TAComprobantesImpagos &, TDateTime) { llamadas << QStringLiteral("saldos"); }
    };
    platform::ScopedHook<void(const TRComprobante &, TAComprobantesImpagos &)> m_comision {
        s.PagarComisionesVendedor,
        [this](const TRComprobante &c, TAComprobantesImpagos &l) {
            llamadas << QStringLiteral("comision %1 %2").arg(c.IdComprobante).arg(lista(l));
        }
    };
    platform::ScopedHook<void(const TRComprobante &)> m_descuento {
        s.PagarComisionesVendedorDescuento,
        [this](const TRComprobante &c) {
            llamadas << QStringLiteral("comision descuento %1").arg(c.IdComprobante);
        }
    };
};

} // namespace pruebas
