/*
 * Binds each question the project screens ask to the real dialog that answers it, and hands the
 * whole set out as one shared object. The adapters call the dialog, turn its OK into true, and
 * convert between the caller's types and the dialog's own, such as an amount to a double or a wide
 * id to a narrower one. Callers reach the set through DialogosProyectos(), so a hook replaced
 * there changes the answer for every later caller in the process.
 */
#include "operations/proyectos/dialogosproyectos.h"

#include "accounts/ctacte.h"
#include "accounts/pantalla/frmctacteempresa.h"
#include "accounts/pantalla/frmfinanciacionabm.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresaslugaresentregaabm.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/frmricheditdlg.h"
#include "foundation/importesreglas.h"
#include "invoicing/pantalla/frmdlgvuelto.h"
#include "invoicing/pantalla/frmmodopago.h"
#include "operations/eleccionempresa.h"
#include "operations/proyectos/cobrosproyecto.h"
#include "operations/proyectos/frmproyectosabm.h"
#include "operations/proyectos/frmproyectosmodelosabm.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

TDialogosProyectos::TDialogosProyectos()
    : ElegirEmpresa(&ElegirEmpresaDeClase)
    , PedirFecha([](const QString &titulo, TDateTime &fecha) {
        // The leading :: is needed here and in the adapters below that use it: inside the
        // constructor the plain name would find the hook member of the same name instead of the
        // free dialog function.
        return ::PedirFecha(titulo, fecha) == QMessageBox::Ok;
    })
    , PedirImporte([](const QString &titulo, TImporte &importe) {
        // The dialog edits a double, so the amount leaves its exact form here and gets it back
        // only after OK; on cancel the caller's amount is untouched.
        double valor = importe.ADoubleAproximado();
        if (PedirValor(titulo, false, valor) != QMessageBox::Ok)
            return false;
        // Rounding to the branch's decimals drops the binary tail of the double: with 2 decimals,
        // a typed 0.1 comes back as exactly 0.10.
        importe = importes::RedondearDecimales(GetDecimalesImporte(),
            TImporte::DesdeDoubleAproximado(valor, TModoRedondeo::MitadAlejandoseDeCero));
        return true;
    })
    , ElegirPuntoDeVenta([](qint32 &idPtoVta) {
        // The picker works on a quint16, so an id must not exceed 65535 to survive the trip.
        quint16 id = quint16(idPtoVta);
        if (SeleccionarPuntoDeVenta(SetOfByte { 1 }, id, GetIdEntidad()) != QMessageBox::Ok
            || id == 0)
            return false;
        // Written only after an accepted, nonzero choice, so a refused one keeps the caller's
        // point of sale.
        idPtoVta = id;
        return true;
    })
    , ElegirLugarEntrega([](const TREmpresa &titular, qint64 &idLugar) {
        TRLugarEntrega l;
        // The current place goes in as the starting selection; OK with no place chosen (id 0)
        // counts as a cancel.
        l.IdEmpLugEntrega = qint32(idLugar);
        if (MostrarLugaresEntrega(false, titular, l) != QMessageBox::Ok || l.IdEmpLugEntrega == 0)
            return false;
        idLugar = l.IdEmpLugEntrega;
        return true;
    })
    , ModoPago([](const SetOfByte &modos) { return SeleccionarModoPago(modos); })
    , CalcularVuelto(
          [](const QString &divisa, bool debeCubrir, TImporte &aCobrar, TImporte &recibido) {
              return ::CalcularVuelto(divisa, debeCubrir, aCobrar, recibido) == QMessageBox::Ok;
          })
    , EditarRenglon([](const QString &titulo, quint8 tipoPrecio, TRCompDetalle &renglon) {
        return EditarRenglonComprobante(titulo, tipoPrecio, renglon);
    })
    , EditarComentario([](const QString &titulo, bool soloLectura, QString &texto) {
        return EditarNota(titulo, soloLectura, texto) == QMessageBox::Ok;
    })
    , EditarProyecto([](qint64 idComp) { ::EditarProyecto(idComp); })
    // The projection is a statement of rows that are not stored: the movement preview.
    , MostrarProyeccion([](const QString &titulo, const std::vector<TFilaProyeccion> &filas) {
        std::vector<TRCtaCte> movimientos;
        TREmpresa e;
        for (const TFilaProyeccion &f : filas) {
            TRCtaCte cc;
            cc.IdComprobante = f.IdComprobante;
            cc.TipoComprobante = f.Tipo;
            cc.IdEmpresa = f.IdEmpresa;
            cc.Fecha = f.Fecha;
            cc.Concepto = f.Concepto;
            cc.Importe = f.Importe;
            // A rate of 1 leaves the projected amounts as they are.
            cc.Cotizacion = TImporte(1);
            movimientos.push_back(cc);
            // The statement has a single company, taken from the first row that names one; once e
            // has an id the remaining rows load nothing.
            if (e.IdEmpresa == 0 && f.IdEmpresa != 0)
                CargarEmpresa(EmpOrdXId, f.IdEmpresa, e);
        }
        return MostrarCtaCteEmpresaTMP(titulo, e, movimientos) == QMessageBox::Ok;
    })
    , SeleccionarComprobantes([](const QString &titulo, QString &ids) {
        return SeleccionarComprobantesDeLista(titulo, ids) == QMessageBox::Ok;
    })
    , SimularFinanciacion(
          [](TRFinanciacionParametros &p) { return ::SimularFinanciacion(p) == QMessageBox::Ok; })
    , PedirTexto([](const QString &titulo, QString &texto) {
        return PedirLinea(titulo, texto, false) == QMessageBox::Ok;
    })
    , PedirPeriodo([](const QString &titulo, QString &periodo, TDateTime &desde, TDateTime &hasta) {
        return ::PedirPeriodo(titulo, periodo, desde, hasta) == QMessageBox::Ok;
    })
    , ElegirModelo([](qint32 &idModelo) {
        return MostrarModelosProyecto(false, idModelo) == QMessageBox::Ok;
    })
{ }

TDialogosProyectos &DialogosProyectos()
{
    // Built on the first call and kept until the program ends; it is returned by reference so that
    // a replaced hook stays replaced.
    static TDialogosProyectos d;
    return d;
}
