/*
 * Moves goods between two deposits by opening the invoicing screen twice through hooks and then
 * tying the results together. The stock-out voucher comes first, the stock-in voucher is prefilled
 * from it, and a movement voucher is finally applied to both. The deposits each screen must use
 * travel through a shared setting that has to be fixed before the screen opens. Once the stock-out
 * voucher is stored, a failure goes through one undo routine that marks the stored vouchers
 * deleted.
 */
#include "vouchers/depositos/transferenciadepositos.h"

#include "companies/empresa.h"
#include "foundation/tiposcomprobantenombres.h"
#include "session/usuarios.h"
#include "vouchers/afectaciones.h"
#include "vouchers/anulacion.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

#include <QList>
#include <exception>

// The object is built on first use and shared by all callers, so a hook installed at start-up is
// the one a later transfer runs.
TServiciosTransferenciaDepositos &ServiciosTransferenciaDepositos()
{
    static TServiciosTransferenciaDepositos s;
    return s;
}

namespace {

const QString kError = QStringLiteral("Se produjo un error durante la operación.");

// Each call replaces both values, the incoming deposit first: forzar(0, 5) forces 5 as the origin
// and leaves the destination free.
void forzar(quint16 in, quint16 out)
{
    ServiciosTransferenciaDepositos().FijarDepositosForzados(in, out);
}

// Clears the forced deposits however the transfer ends.
struct TDepositosForzados
{
    // Clearing on entry as well drops any value left from before. Copying is disabled so that no
    // second object can clear the deposits halfway through.
    TDepositosForzados() { forzar(0, 0); }
    ~TDepositosForzados() { forzar(0, 0); }
    TDepositosForzados(const TDepositosForzados &) = delete;
    TDepositosForzados &operator=(const TDepositosForzados &) = delete;
};

// Marks the stored vouchers deleted, the stock-out one first (it applies to the stock-in one),
// and tells the user.
bool fallar(const QList<qint32> &guardados)
{
    // The caller's guard acts only after this function returns, so the deposits are released here,
    // before the vouchers are undone and the message is shown.
    forzar(0, 0);
    for (qint32 id : guardados) {
        // An id is still 0 when the screen threw before it stored anything.
        if (id == 0)
            continue;
        try {
            AnularEliminarComprobante(id, false, false, Estados::Eliminado);
        } catch (const std::exception &) {
            // Told below; the other vouchers are still undone.
        }
    }
    MsjError(kError);
    return false;
}

} // namespace

// The fixed text takes 38 characters and the " a " 3 more, which leaves 39 for the two codes;
// beyond that the end of the destination is lost.
QString ConceptoTransferencia(const TDatosTransferencia &d)
{
    return (QStringLiteral("Movimiento de Stock entre Depósitos : ") + d.CodDepOrigen.trimmed()
        + QStringLiteral(" a ") + d.CodDepDestino.trimmed())
        .left(80);
}

bool TransferirEntreDepositos(const TDatosTransferencia &d, TRComprobante &mov)
{
    // Cleared before the checks, so every false result leaves mov blank; it is filled only at the
    // very end.
    LimpiarRegistroComprobante(mov);
    if (d.IdDepOrigen == 0 || d.IdDepDestino == 0 || d.IdDepOrigen == d.IdDepDestino)
        return false;
    TServiciosTransferenciaDepositos &s = ServiciosTransferenciaDepositos();
    TDepositosForzados forzados;
    // Must follow the guard, whose constructor resets both values. The hook takes 16-bit ids, so a
    // deposit id has to be at most 65535.
    forzar(0, quint16(d.IdDepOrigen));

    qint32 idA = 0;
    try {
        if (s.AbrirFacturadorEgresoStock(idA) != QMessageBox::Ok || idA == 0)
            return false;
    } catch (const std::exception &) {
        return fallar({ idA });
    }

    TRComprobante a, b;
    if (!CargarComprobante(idA, a) || !CargarComprobante(idA, b))
        return fallar({ idA });
    const QString concepto = ConceptoTransferencia(d);
    // b starts as the stored stock-out voucher; only its date, type and concept change, and the
    // rest prefills the second screen.
    b.Fecha = d.Fecha;
    b.TipoComprobante = TipoCmp::IngresoStock;
    b.Concepto = concepto;

    forzar(quint16(d.IdDepDestino), 0);
    qint32 idB = 0;
    try {
        // The modal result is not looked at: whether idB was filled decides if the stock-in
        // voucher exists.
        s.AbrirFacturadorConComprobante(b, true, true, idB);
    } catch (const std::exception &) {
        return fallar({ idA, idB });
    }
    forzar(0, 0);
    // Unlike leaving the first screen, leaving this one is a failure, because the stock-out
    // voucher is already stored and has to be undone.
    if (idB == 0)
        return fallar({ idA });

    try {
        // b is read again because the user may have changed it on the screen, and the movement
        // takes its date from it.
        if (!CargarComprobante(idB, b)
            || !InsertarComprobanteAfectado(idA, 0, idB, {}, {}, {}, Estados::Activo))
            return fallar({ idA, idB });

        TREmpresa sinEmpresa;
        LimpiarRegistroEmpresa(sinEmpresa);
        TRComprobante c;
        LimpiarRegistroComprobante(c);
        c.Fecha = b.Fecha;
        PrepararComprobanteNuevo(sinEmpresa, TipoCmp::MovimientoStock, c);
        c.Concepto = concepto;
        c.Estado = Estados::Activo;
        c.Usuario = UsuarioActual.Usuario.left(20);
        // The movement and its two applications are stored together or not at all.
        const auto aplicaciones = [&](const TRComprobante &guardado) {
            return InsertarComprobanteAfectado(
                       guardado.IdComprobante, 0, idB, {}, {}, {}, Estados::Activo)
                && InsertarComprobanteAfectado(
                    guardado.IdComprobante, 0, idA, {}, {}, {}, Estados::Activo);
        };
        // A lost reply is looked up before the two vouchers are undone for nothing.
        if (!InsertarComprobanteNumeradoMarcado(
                c, {}, aplicaciones, QStringLiteral("ComprobantesAfectadosSaldos WRITE")))
            return fallar({ idA, idB });
        mov = c;
    } catch (const std::exception &) {
        return fallar({ idA, idB });
    }
    return true;
}
