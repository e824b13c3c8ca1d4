/*
 * Gives each dialog hook of the appointment screens its real dialog as the fallback, in one shared
 * instance, so that replacing a hook there changes what every caller of DialogosTurnos gets.
 */
#include "operations/turnos/dialogosturnos.h"

#include "companies/empresa.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "operations/eleccionempresa.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

TDialogosTurnos::TDialogosTurnos()
    : ElegirEmpresa(&ElegirEmpresaDeClase)
    , EditarRenglon([](const QString &titulo, quint8 tipoPrecio, TRCompDetalle &renglon) {
        return EditarRenglonComprobante(titulo, tipoPrecio, renglon);
    })
    , ElegirPuntoDeVenta([](quint16 &idPtoVta) {
        // Accepting with no point of sale chosen leaves 0, which counts as cancelled.
        return SeleccionarPuntoDeVenta(SetOfByte {}, idPtoVta, GetIdEntidad()) == QMessageBox::Ok
            && idPtoVta != 0;
    })
{ }

TDialogosTurnos &DialogosTurnos()
{
    static TDialogosTurnos d;
    return d;
}
