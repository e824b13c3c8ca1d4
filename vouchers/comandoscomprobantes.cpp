/*
 * Runs the menu commands that lead from a voucher type, a point of sale and a number to a stored
 * voucher, and then annul it or show its lines. The choices are asked in separate dialogs, and
 * cancelling one of them ends the command. A number that is not found gives an error and is asked
 * again, with the type and supplier kept. Both display commands share one loop, while annulment
 * has a loop for own vouchers and another for purchases.
 */
#include "vouchers/comandoscomprobantes.h"

#include "companies/frmempresascodigo.h"
#include "foundation/mensajes.h"
#include "vouchers/anulacion.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// One voucher type among `ofrecidos`; 0 when cancelled or none chosen.
quint8 elegirTipo(const SetOfTipoComprobante &ofrecidos)
{
    // The dialog receives the offered types and leaves the chosen ones in the same set, so it
    // works on a copy. estados is there only because the call requires it.
    SetOfTipoComprobante tipos = ofrecidos;
    SetOfEstadoComprobante estados;
    if (SeleccionarTiposEstadosComprobantes(tipos, estados, true, false, false) != QMessageBox::Ok)
        return 0;
    return PrimerElementoConjunto(tipos);
}

bool elegirProveedor(const QString &titulo, TREmpresa &proveedor)
{
    return IngresarCodigoEmpresa(titulo, proveedor, false, SetOfClasesEmpresas { 'P' })
        == QMessageBox::Ok;
}

QString noSeEncuentra(quint8 tipo, const QString &nroPtoVta, const QString &nro)
{
    return QStringLiteral("No se encuentra ") + GetNombreComprobante(tipo) + QLatin1Char(' ')
        + FormatearNroLegal(nroPtoVta, nro);
}

void anular(qint32 id)
{
    AnularEliminarComprobante(id, false, TieneAfectacionesPropias(id), Estados::Anulado);
}

// Asks numbers until the dialog is cancelled, showing the lines of each voucher found.
void mostrarPorNumero(quint8 tipo, bool propios, const TREmpresa &empresa)
{
    for (;;) {
        quint16 idPtoVta = 0;
        QString nroPtoVta, nro;
        if (PedirSucursalYNumero(propios, idPtoVta, nroPtoVta, nro) != QMessageBox::Ok)
            return;
        // Declared inside the loop so that each search starts from a fresh record, with no fields
        // left from the voucher shown before.
        TRComprobante comp;
        if (BuscarComprobantePorNumero(tipo, qint32(empresa.IdEmpresa), nroPtoVta, nro, comp)) {
            MostrarDetalleComprobante(comp);
            continue;
        }
        QString texto = noSeEncuentra(tipo, nroPtoVta, nro);
        // For own vouchers empresa is a default record, so there is no name to add.
        if (!propios)
            texto += QStringLiteral(" de ") + empresa.Nombre;
        MsjError(texto);
    }
}

} // namespace

void AnularComprobantePorNumero()
{
    const quint8 tipo = elegirTipo({});
    if (tipo == 0)
        return;
    if (!TiposCompras.contiene(tipo)) {
        for (;;) {
            quint16 idPtoVta = 0;
            QString nroPtoVta, nro;
            if (PedirSucursalYNumero(true, idPtoVta, nroPtoVta, nro) != QMessageBox::Ok)
                return;
            // Own points of sale have an id, which the search uses; the text nroPtoVta serves only
            // the error message.
            const qint32 id = GetIdComprobanteXNro(tipo, idPtoVta, nro);
            if (id != 0) {
                anular(id);
                return;
            }
            MsjError(noSeEncuentra(tipo, nroPtoVta, nro));
        }
    }
    // Purchases are numbered by their issuer: the supplier comes first.
    TREmpresa proveedor;
    if (!elegirProveedor(QStringLiteral("Seleccione un Proveedor"), proveedor))
        return;
    for (;;) {
        quint16 idPtoVta = 0;
        QString nroPtoVta, nro;
        if (PedirSucursalYNumero(false, idPtoVta, nroPtoVta, nro) != QMessageBox::Ok)
            return;
        // A supplier's point of sale is matched by its text together with the supplier's id, so
        // idPtoVta is not used here.
        const qint32 id
            = GetIdComprobanteDeEmisorXNro(tipo, qint32(proveedor.IdEmpresa), nroPtoVta, nro);
        if (id != 0)
            anular(id);
        else
            MsjError(
                noSeEncuentra(tipo, nroPtoVta, nro) + QStringLiteral(" de ") + proveedor.Nombre);
    }
}

void MostrarVentasPorComprobante()
{
    const quint8 tipo = elegirTipo(TiposVentas);
    if (tipo != 0)
        mostrarPorNumero(tipo, true, TREmpresa());
}

void MostrarComprasPorComprobante()
{
    TREmpresa proveedor;
    if (!elegirProveedor(QStringLiteral("Comprobantes de Empresa"), proveedor))
        return;
    // The supplier has already been chosen at this point, the reverse of the order in
    // AnularComprobantePorNumero.
    const quint8 tipo = elegirTipo(TiposCompras);
    if (tipo != 0)
        mostrarPorNumero(tipo, false, proveedor);
}
