#include "invoicing/terminacionfacturador.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/grabacionfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pasosfacturador.h"
#include "invoicing/reiniciofacturador.h"
#include "invoicing/tipocomprobantefacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/frmcomprobantesmuestra.h"
#include "vouchers/frmcomprobantessucursalynumero.h"
#include "vouchers/frmdlgnrocomplegalptsvtas.h"
#include "vouchers/periodoactivo.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

void disponibleProximamente()
{
    MsjInformacion(QStringLiteral("Disponible próximamente."));
}

const platform::Field &campo(TFrmFacturador &frm, const char *nombre)
{
    return frm.MyQCompTMP()->fieldByName(QString::fromLatin1(nombre));
}

qint64 entero(TFrmFacturador &frm, const char *nombre)
{
    return campo(frm, nombre).asInteger();
}

TImporte importe(TFrmFacturador &frm, const char *nombre)
{
    return ImporteCampo(campo(frm, nombre));
}

quint8 tipoBorrador(TFrmFacturador &frm)
{
    return quint8(entero(frm, "Tipo"));
}

template <typename F>
void fijarCabecera(TFrmFacturador &frm, F &&fijar)
{
    platform::Query &cab = *frm.MyQCompTMP();
    if (!cab.isEditing())
        cab.edit();
    fijar(cab);
    cab.post();
}

bool sinControlesDeVenta(const TFrmFacturador &frm)
{
    return frm.EsCompra || frm.EsMovIntStk || frm.TipoFacturador == TFacturador::TFNDebChequesRech;
}

bool tieneDatosExportacion(TFrmFacturador &frm)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) FROM TMP_CompExpImp WHERE Id_TmpComp = :id") });
    q->paramByName(QStringLiteral("id")).setAsInteger(frm.IdCompTmp());
    q->open();
    return !q->eof() && q->field(0).asInteger() > 0;
}

// The screen stays disabled while the voucher is being stored, and comes back on every path
// that keeps it open (an exception included).
class TPantallaInhabilitada
{
public:
    explicit TPantallaInhabilitada(TFrmFacturador &frm) : m_frm(frm) { m_frm.setEnabled(false); }
    ~TPantallaInhabilitada() { m_frm.setEnabled(true); }
    TPantallaInhabilitada(const TPantallaInhabilitada &) = delete;
    TPantallaInhabilitada &operator=(const TPantallaInhabilitada &) = delete;

private:
    TFrmFacturador &m_frm;
};

struct TFinal
{
    bool Sigue = false; // the screen went on as after a success
    bool Grabado = false; // a voucher was stored by this call
};

TFinal finalizar(TFrmFacturador &frm)
{
    TFinal r;
    {
        TPantallaInhabilitada inhabilitada(frm);
        if (frm.EsEdit) {
            if (!MsjConfirmacion(QStringLiteral("Desea guardar los cambios efectuados en el ")
                    + GetNombreYNroComprobante(frm.IdCompEdit) + QStringLiteral(" ?")))
                return r;
            // A failed edit keeps the screen and its draft (the edit-save told why).
            if (!PasosFacturador().GrabarEdicionComprobante(frm))
                return r;
            r.Grabado = true;
        } else {
            frm.CanceloAutorizFE = false;
            frm.IdUltCompGenerado = 0;
            r.Grabado = GrabarComprobanteFacturador();
            const bool electronico = frm.EsWS || frm.ESWSFex;
            if (!r.Grabado && !frm.EsExpress && !(electronico && frm.CanceloAutorizFE)) {
                frm.setEnabled(true);
                frm.cxBtnTerminar->setFocus();
                return r;
            }
        }
        frm.BorrarComprobanteTmp();
    }
    r.Sigue = true;
    if (frm.EsEdit || frm.EsMovIntStk || frm.EsFacturacionAgrupadaDeRemitos) {
        frm.Cerrar(QMessageBox::Ok);
        return r;
    }
    ReiniciarFacturador(frm, true);
    return r;
}

bool hayRemitoAutomatico(TFrmFacturador &frm)
{
    if (frm.EsCompra || frm.TipoFacturador != TFacturador::TFFactArticulos
        || !TiposFacturas.contiene(tipoBorrador(frm)) || !AccionHabilitada(frm.ActRemitoAutomatico))
        return false;
    if (frm.ProcesandoComprobanteBase) {
        const quint8 base = GetTipoComprobante(frm.IdCompOri);
        if (base != 6 && base != 22)
            return false;
    }
    return GetCopiasComprobante(qint32(GetDefaultIdPtoVtaRemitos()), 25) != 0;
}

void consultarComprobante(TFrmFacturador &frm)
{
    quint16 idPtoVta = quint16(GetDefaultIdPtoVta());
    if (tipoBorrador(frm) == 0)
        AsignarTipoComprobante(frm, false);
    QString nroPtoVta;
    QString nro;
    if (DialogosTerminacion().PedirSucursalYNumero(idPtoVta, nroPtoVta, nro) != QMessageBox::Ok)
        return;
    const qint32 id = GetIdComprobanteXNro(tipoBorrador(frm), idPtoVta, nro);
    if (id != 0)
        servicios::AbrirComprobante(id);
    else
        MsjInformacion(QStringLiteral("Comprobante inexistente."));
}

bool soloModificador(Qt::KeyboardModifiers m, Qt::KeyboardModifier uno)
{
    return (m & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == uno;
}

} // namespace

TServiciosTerminacion::TServiciosTerminacion()
    : VerificarLimiteCredito([](qint32, QChar, const TImporte &, TRRiesgoCredito &) { return true; })
    , MostrarCtaCteRiesgoFinanciero([](const TRRiesgoCredito &) { disponibleProximamente(); })
    , EnviarComprobantesPorMail([](const TRComprobante &) { disponibleProximamente(); })
{ }

TServiciosTerminacion &ServiciosTerminacion()
{
    static TServiciosTerminacion s;
    return s;
}

TDialogosTerminacion::TDialogosTerminacion()
    : PedirNroCompLegalPtoVta([](const QString &titulo, quint8 tipo, qint32 &idPtoVta, QString &nro) {
        QString nroPtoVta;
        return ::PedirNroCompLegalPtoVta(titulo, true, tipo, idPtoVta, nroPtoVta, nro);
    })
    , PedirSucursalYNumero([](quint16 &idPtoVta, QString &nroPtoVta, QString &nro) {
        return ::PedirSucursalYNumero(true, idPtoVta, nroPtoVta, nro);
    })
    , MostrarRemitosNoFacturados([](qint32 idEmpresa) {
        TRComprobante comp;
        MostrarComprobantes(QStringLiteral("Remitos No Facturados"), false, true, idEmpresa,
            TiposRemitos, SetOfEstadoComprobante { 8 }, comp);
    })
{ }

TDialogosTerminacion &DialogosTerminacion()
{
    static TDialogosTerminacion d;
    return d;
}

bool VerificarLimiteCtaCte(TFrmFacturador &frm)
{
    if (sinControlesDeVenta(frm) || !OpcionSucursal("ChequearLimiteCtaCte")
        || !campo(frm, "EmpresaTieneCtaCte").asBoolean())
        return true;
    const quint8 tipo = tipoBorrador(frm);
    if (!TiposFacturas.contiene(tipo) && !TiposNotasDebito.contiene(tipo))
        return true;
    const QString divisa = campo(frm, "DivisaComprobante").asString().trimmed();
    TRRiesgoCredito riesgo;
    if (ServiciosTerminacion().VerificarLimiteCredito(qint32(entero(frm, "Id_Empresa")),
            divisa.isEmpty() ? QLatin1Char('P') : divisa.at(0), importe(frm, "TotalPantalla"), riesgo))
        return true;
    if (AccionHabilitada(frm.ActEmpCtaCteRiesgoFinanciero))
        ServiciosTerminacion().MostrarCtaCteRiesgoFinanciero(riesgo);
    else
        MsjInformacion(QStringLiteral("El Comprobante supera el límite de Cta.Cte."));
    return false;
}

bool VerificarVentaBajoCosto(TFrmFacturador &frm)
{
    if (sinControlesDeVenta(frm) || importe(frm, "TotalGanancia") > TImporte())
        return true;
    MsjInformacion(QStringLiteral("Esta realizando una operación por debajo del costo."));
    return TienePermiso(11, true);
}

bool GenerarRemitoAutomatico(TFrmFacturador &frm)
{
    if (!hayRemitoAutomatico(frm))
        return true;
    if (!MsjConfirmacion(QStringLiteral("Generar el ") + GetNombreComprobante(25)
            + QStringLiteral(" correspondiente?")))
        return true;
    quint16 idPtoVta = quint16(GetDefaultIdPtoVtaRemitos());
    if (OpcionSucursal("PreguntaPtoVtaAlFacturar")) {
        quint16 elegido = idPtoVta;
        if (InterfacesFacturador().ElegirPuntoDeVenta(elegido))
            idPtoVta = elegido;
    }

    // The invoice's header, put back once the delivery note is stored (or was not).
    const TFacturador modo = frm.TipoFacturador;
    const quint8 tipo = tipoBorrador(frm);
    const qint64 idPtoVtaFactura = entero(frm, "Id_PtoVta");
    const qint32 idEmpresa = qint32(entero(frm, "Id_Empresa"));
    const qint64 idVendedor = entero(frm, "Id_Vendedor");
    const qint64 condIva = entero(frm, "CodCondIVA");
    const bool esFiscal = frm.EsFiscal;
    const bool esWS = frm.EsWS;
    const bool esWSFex = frm.ESWSFex;
    const bool muestraDlgs = frm.MuestraDlgs;
    frm.EsFiscal = false;
    frm.EsWS = false;
    frm.ESWSFex = false;
    frm.TipoFacturador = TFacturador::TFRemitoArticulos;
    fijarCabecera(frm, [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Tipo")).setAsInteger(25);
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
        q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(GetNroPtoVta(idPtoVta));
        q.fieldByName(QStringLiteral("EsFE")).setAsBoolean(false);
        q.fieldByName(QStringLiteral("EsFiscal")).setAsBoolean(false);
    });
    PasosFacturador().InicializarPendientesTmp(frm);

    const TFinal f = finalizar(frm);
    // The delivery note this save stored, never another one of the company's.
    const qint32 idRemito = f.Grabado ? frm.IdUltCompGenerado : 0;

    frm.TipoFacturador = modo;
    frm.MuestraDlgs = muestraDlgs;
    PasosFacturador().CargarEmpresaEnCompTMP(frm, idEmpresa);
    frm.EsFiscal = esFiscal;
    frm.EsWS = esWS;
    frm.ESWSFex = esWSFex;
    fijarCabecera(frm, [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_Vendedor")).setAsInteger(idVendedor);
        q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVtaFactura);
        q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(GetNroPtoVta(idPtoVtaFactura));
        q.fieldByName(QStringLiteral("EsFE")).setAsBoolean(esWS);
        q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(condIva);
    });
    if (idRemito == 0) {
        frm.ProcesandoComprobanteBase = false;
        frm.MostrarCabecera();
        return false;
    }
    PasosFacturador().InicComprobante(frm);
    PasosFacturador().CopiarComprobanteATmp(frm, idRemito);
    frm.MyQCompTMP()->refresh();
    frm.MyQCompDetTMP()->refresh();
    RecalcularItems(frm, false);
    CalcularTotalesComprobante(frm);
    frm.MostrarCabecera();
    return true;
}

bool FinalizarComprobante(TFrmFacturador &frm)
{
    return finalizar(frm).Sigue;
}

void TerminarComprobante(TFrmFacturador &frm)
{
    if (!VerificarLimiteCtaCte(frm) || !VerificarVentaBajoCosto(frm))
        return;
    if (!VerificarImporteMinimo(frm)) {
        frm.DBGrdFact->setFocus();
        return;
    }
    if (frm.ESWSFex && !tieneDatosExportacion(frm)) {
        MsjInformacion(QStringLiteral("Debe completar los datos de Exportación."));
        return;
    }
    if (frm.EsFiscal && !ServiciosTerminacion().ValidarComprobanteFiscal()) {
        frm.DBGrdFact->setFocus();
        return;
    }
    if (!GenerarRemitoAutomatico(frm))
        return;
    FinalizarComprobante(frm);
}

void TerminarComprobanteConNumero(TFrmFacturador &frm)
{
    if (!frm.cxBtnTerminar->isEnabled() || !frm.MyQCompTMP())
        return;
    const quint8 tipo = tipoBorrador(frm);
    if (TiposCompras.contiene(tipo))
        return;
    TDateTime fecha = GetFechaHoraServidor();
    qint32 idPtoVta = qint32(entero(frm, "Id_PtoVta"));
    QString nro;
    if (!DialogosTerminacion().PedirNroCompLegalPtoVta(GetNombreComprobante(tipo), tipo, idPtoVta, nro))
        return;
    if (InterfacesFacturador().PedirFecha(QString(), fecha) != QMessageBox::Ok)
        return;
    if (ExisteComprobanteXNro(idPtoVta, tipo, nro, false)) {
        MsjError(QStringLiteral("El Comprobante Especificado ya Existe"));
        return;
    }
    if (!VerificarPeriodoActivo(fecha))
        return;
    fijarCabecera(frm, [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_Sucursal")).setAsInteger(GetIdSucursal());
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
        q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(GetNroPtoVta(idPtoVta));
        q.fieldByName(QStringLiteral("Numero")).setAsString(nro);
        q.fieldByName(QStringLiteral("Fecha_y_Hora")).setAsDateTime(FechaAQDateTime(fecha));
        q.fieldByName(QStringLiteral("VENCE")).setAsDate(FechaAQDate(fecha));
        q.fieldByName(QStringLiteral("FechaLibroIVA")).setAsDate(FechaAQDate(fecha));
    });
    const int clase = GetClasePtoVta(idPtoVta);
    const bool ventaFiscal = ModosVentaFiscal.contiene(frm.TipoFacturador);
    frm.EsWS = clase == 4 && ventaFiscal;
    frm.ESWSFex = clase == 5 && ventaFiscal && AccionHabilitada(frm.ActCompWSFEx);
    TerminarComprobante(frm);
}

bool TeclaFacturador(TFrmFacturador &frm, int tecla, Qt::KeyboardModifiers m)
{
    const Qt::KeyboardModifiers mods = m & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const qint64 idEmpresa = frm.MyQCompTMP() ? entero(frm, "Id_Empresa") : 0;
    switch (tecla) {
    case Qt::Key_Escape:
        if (!frm.InicializoComp)
            SalirFacturador(frm);
        else if (MsjConfirmacion(QStringLiteral("Desea cancelar la Operación?")))
            ReiniciarFacturador(frm, true);
        return true;
    case Qt::Key_F1:
        if (!frm.EsMovIntStk && frm.DBGrdFact->hasFocus())
            frm.DBEditPorcDesc->setFocus();
        return true;
    case Qt::Key_F2:
        if (!soloModificador(m, Qt::ControlModifier))
            return false;
        if (frm.MyQCompTMP())
            consultarComprobante(frm);
        return true;
    case Qt::Key_F3:
        if (frm.EsMovIntStk)
            return true;
        if (frm.DBEditCodigoEmp->hasFocus() && frm.PnlEmp->isEnabled())
            frm.BtnBuscarClick();
        else if (frm.TipoFacturador == TFacturador::TFNPedidoArticulosExpress)
            frm.JvXPBtnBuscarEmpExpss->click();
        return true;
    case Qt::Key_F5:
        // Alone, or with two or more of Ctrl, Alt and Shift.
        if ((mods == Qt::NoModifier || mods.toInt() & (mods.toInt() - 1)) && idEmpresa != 0)
            DialogosGrilla().MostrarDatosEmpresa(idEmpresa);
        return true;
    case Qt::Key_F6:
        if (!soloModificador(m, Qt::ShiftModifier))
            return false;
        DialogosTerminacion().MostrarRemitosNoFacturados(qint32(idEmpresa));
        return true;
    case Qt::Key_F9:
        if (m & Qt::ControlModifier)
            TerminarComprobanteConNumero(frm);
        else if (!(m & Qt::AltModifier) && frm.cxBtnTerminar->isEnabled())
            frm.cxBtnTerminarClick();
        return true;
    default:
        return false;
    }
}

void SalirFacturador(TFrmFacturador &frm)
{
    if (frm.InicializoComp && !MsjConfirmacion(QStringLiteral("Desea cancelar la Operación?")))
        return;
    ReiniciarFacturador(frm, false);
    frm.Cerrar(QMessageBox::Cancel);
}

void EnviarComprobanteMail(TFrmFacturador &frm)
{
    if (frm.EsCompra || frm.EsMovIntStk || !AccionHabilitada(frm.ActMailEnviarComprobantes)
        || frm.CMail.IdComprobante == 0)
        return;
    if (frm.EsWS && !EsComprobanteElectronicoAutorizado(frm.CMail.IdComprobante))
        return;
    ServiciosTerminacion().EnviarComprobantesPorMail(frm.CMail);
}

// ---- The screen's handlers -------------------------------------------------------------------

void TFrmFacturador::cxBtnTerminarClick()
{
    TerminarComprobante(*this);
}

void TFrmFacturador::cxBtnSalirClick()
{
    SalirFacturador(*this);
}

void TFrmFacturador::ActMailEnviarComprobantesExecute()
{
    EnviarComprobanteMail(*this);
}
