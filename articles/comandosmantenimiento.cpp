/*
 * Runs the tool that copies one article onto another and ties the maintenance commands of the menu
 * to their windows. The copy asks for the source, then for a new or existing destination, and
 * writes once at the end through ActualizarArticulo. The registration has to run before the menu
 * can offer these actions.
 */
#include "articles/comandosmantenimiento.h"

#include "articles/articulos.h"
#include "articles/pantalla/frmactualpreciosabm.h"
#include "articles/pantalla/frmarticulosaltarapida.h"
#include "articles/pantalla/frmarticuloscambiarubro.h"
#include "articles/pantalla/frmarticuloscodigo.h"
#include "articles/pantalla/frmtoolscambiacodigo.h"
#include "articles/pantalla/frmtoolscambiacosto.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "session/comandosmenu.h"

#include <cmath>

// Cancelling a dialog or refusing the overwrite returns false before ActualizarArticulo is
// reached. The overwrite question is asked only for an existing destination, as a newly created
// one has no earlier data to lose.
bool CopiarArticulo()
{
    TRArticulo origen;
    if (IngresarCodigoArticulo(QStringLiteral("Seleccione Artículo Origen a Copiar"), origen)
        != QMessageBox::Ok)
        return false;
    TRArticulo destino;
    if (MsjConfirmacion(QStringLiteral("Desea crear un artículo destino nuevo?"))) {
        if (IngresarNuevoArticulo(
                QStringLiteral("Alta de Artículo copiando a ") + origen.Codigo, destino)
            != QMessageBox::Ok)
            return false;
    } else {
        if (IngresarCodigoArticulo(
                QStringLiteral("Seleccione Artículo destino copiando a ") + origen.Codigo, destino)
            != QMessageBox::Ok)
            return false;
        if (!MsjConfirmacion(QStringLiteral("Ha seleccionado como artículo destino, uno ya "
                                            "existente,\resta operación sobreescribe los datos "
                                            "originales de \"%1\", Desea Continuar?")
                                 .arg(destino.Codigo)))
            return false;
    }
    if (destino.IdArticulo == origen.IdArticulo) {
        // Copying an article onto itself would only reset its dates and last supplier.
        MsjError(QStringLiteral("El artículo destino debe ser distinto del origen."));
        return false;
    }
    // The destination's identity is put aside before the copy and restored after it. Whatever
    // CopiarRegistroArticulo carries over, the update then receives the destination's id and codes
    // and cannot land on the source.
    const qint64 id = destino.IdArticulo;
    const QString codigo = destino.Codigo;
    const QString codigoExtenso = destino.CodigoExtenso;
    CopiarRegistroArticulo(origen, destino);
    destino.IdArticulo = id;
    destino.Codigo = codigo;
    destino.CodigoExtenso = codigoExtenso;
    // A TDateTime holds the day in its whole part and the time in its fraction, so floor keeps the
    // day: 45000.75 becomes 45000. The server's clock is used, so a wrong date on the workstation
    // does no harm.
    const TDateTime hoy = std::floor(GetFechaHoraServidor());
    destino.FechaAlta = hoy;
    destino.FechaUltimoCambio = hoy;
    destino.FechaUltimaCompra = hoy;
    destino.Id_UltProveedor = 0;
    destino.CodUltProveedor.clear();
    ActualizarArticulo(destino);
    MsjInformacion(QStringLiteral("Se ha copiado el Artículo %1 a %2 correctamente.")
                       .arg(origen.Codigo, destino.Codigo));
    return true;
}

void RegistrarComandosMantenimientoArticulos()
{
    FijarComandoMenu(
        QStringLiteral("ActActualizacionPrecios"), [] { MostrarActualizacionesPrecios(); });
    FijarComandoMenu(QStringLiteral("ActArticuloCambiaRubro"), [] { MostrarCambiaRubro(); });
    // One window serves both code changes: the article command passes 0 and the company command 1.
    FijarComandoMenu(QStringLiteral("ActArticuloCambiaCodigo"), [] { MostrarCambiaCodigo(0); });
    FijarComandoMenu(QStringLiteral("ActEmpresasCambiaCodigo"), [] { MostrarCambiaCodigo(1); });
    FijarComandoMenu(QStringLiteral("ActArticuloCambiaCosto"), [] { MostrarCambiaCosto(); });
    // The lambda drops the result, as the menu action has no use for it.
    FijarComandoMenu(QStringLiteral("ActTAdminCopiarArticulo"), [] { CopiarArticulo(); });
}
