/*
 * Connects the delivery-run dialogs to the real forms and turns their modal results into plain
 * true or false. DialogosRepartos hands every caller the same hook set, and
 * PedirComprobantePorNumero builds on it to turn a typed number into a voucher id.
 */
#include "operations/repartos/dialogosrepartos.h"

#include "articles/pantalla/frmrubrosarticulos.h"
#include "companies/frmzonasabm.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/frmintdlg.h"
#include "foundation/mensajes.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/tiposcomprobantes.h"

TDialogosRepartos::TDialogosRepartos()
    : PedirSucursalYNumero([](quint16 &idPtoVta, QString &nroPtoVta, QString &nro) {
        return ::PedirSucursalYNumero(true, idPtoVta, nroPtoVta, nro) == QMessageBox::Ok;
    })
    , PedirIdComprobante([](const QString &titulo, qint32 &id) {
        return PedirEntero(titulo, id) == QMessageBox::Ok;
    })
    , ElegirZona([](qint32 &idZona) { return MostrarZonas(false, idZona) == QMessageBox::Ok; })
    , TiposEstados([](SetOfByte &tipos, SetOfByte &estados, bool verEstados) {
        return SeleccionarTiposEstadosComprobantes(tipos, estados, true, verEstados, true)
            == QMessageBox::Ok;
    })
    , RangoFechas([](const QString &titulo, TDateTime &desde, TDateTime &hasta) {
        return PedirRangoFechas(titulo, desde, hasta) == QMessageBox::Ok;
    })
    , Rubros([](QString &lista, QString &texto) {
        return SeleccionarRubros(lista, texto) == QMessageBox::Ok;
    })
    , AbrirComprobante([](qint32 id) { ::AbrirComprobante(id); })
{ }

TDialogosRepartos &DialogosRepartos()
{
    // Built on the first call and shared from then on, so a hook replaced here is replaced for all
    // the screens.
    static TDialogosRepartos d;
    return d;
}

qint32 PedirComprobantePorNumero(quint8 tipo, quint16 idPtoVta, QString &nroPtoVta, QString &nro)
{
    // idPtoVta is a local copy that the dialog updates: a retry starts from the point of sale last
    // chosen, but the caller never sees it. The two texts are references, so the caller can quote
    // them in its own messages.
    for (;;) {
        if (!DialogosRepartos().PedirSucursalYNumero(idPtoVta, nroPtoVta, nro))
            return 0;
        if (const qint32 id = GetIdComprobanteXNro(tipo, idPtoVta, nro))
            return id;
        MsjError(QStringLiteral("No se encuentra ") + GetNombreComprobante(tipo) + QLatin1Char(' ')
            + FormatearNroLegal(nroPtoVta, nro));
    }
}
