#include "invoicing/tipocomprobantefacturador.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "invoicing/datossesionfacturador.h"
#include "invoicing/frmfacturador.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/tipocomprobante.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "printing/impresioncomprobante.h"
#include "vouchers/numeracion.h"
#include "vouchers/puntosdeventa.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>

namespace {

constexpr int ClasePtoVtaFiscal = 2;
constexpr int ClasePtoVtaElectronica = 4;
constexpr int ClasePtoVtaElectronicaExportacion = 5;

void fijarPtoVta(platform::Query &cab, qint64 idPtoVta)
{
    cab.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
    cab.fieldByName(QStringLiteral("NroPtoVta")).setAsString(GetNroPtoVta(idPtoVta));
}

void editar(platform::Query &q)
{
    if (!q.isEditing())
        q.edit();
}

} // namespace

void AsignarTipoComprobante(TFrmFacturador &frm, bool desdeBoton)
{
    const int condEntidad = CondicionIVAEntidad();
    if (condEntidad == 0) {
        MsjError(QStringLiteral("Condición IVA de Entidad invalido."), true);
        return;
    }
    platform::Query &cab = *frm.MyQCompTMP();
    const int condEmpresa = int(cab.fieldByName(QStringLiteral("CodCondIVA")).asInteger());
    const quint8 claseVenta = GetClaseComprobanteSegunIVA(quint8(condEntidad), quint8(condEmpresa));
    const quint8 claseCompra = GetClaseComprobanteSegunIVA(quint8(condEmpresa), quint8(condEntidad));
    quint8 tipo = TipoComprobanteSegunModo(frm.TipoFacturador, claseVenta, claseCompra, condEmpresa);

    if (!desdeBoton && !frm.EsCompra && OpcionSucursal("PreguntaPtoVtaAlFacturar")) {
        quint16 id = frm.IdPtoVtaDef;
        if (InterfacesFacturador().ElegirPuntoDeVenta(id)) {
            editar(cab);
            fijarPtoVta(cab, id);
            cab.post();
            frm.IdPtoVtaDef = id;
        }
    }

    const bool ventaFiscal = ModosVentaFiscal.contiene(frm.TipoFacturador);
    frm.EsWS = ventaFiscal && AccionHabilitada(frm.ActCompWSFE) && TiposComprobantesWS.contiene(tipo)
        && GetClasePtoVta(frm.IdPtoVtaDef) == ClasePtoVtaElectronica;
    const qint64 ptoVtaFEx = GetDefaultIdPtoVtaFEx();
    frm.ESWSFex = ventaFiscal && AccionHabilitada(frm.ActCompWSFEx)
        && TiposComprobantesWSFEx.contiene(tipo)
        && GetClasePtoVta(ptoVtaFEx) == ClasePtoVtaElectronicaExportacion;

    TPuntosVentaDefecto defectos;
    defectos.Exportacion = ptoVtaFEx;
    defectos.Remitos = GetDefaultIdPtoVtaRemitos();
    defectos.General = GetDefaultIdPtoVta();
    const qint64 ptoVta = PuntoVentaComprobante(frm.TipoFacturador, frm.IdPtoVtaDef,
        frm.ESWSFex || TiposComprobantesWSFEx.contiene(tipo), defectos);

    frm.EsFiscal = ModosFiscales.contiene(frm.TipoFacturador) && AccionHabilitada(frm.ActFiscal)
        && GetClasePtoVta(ptoVta) == ClasePtoVtaFiscal;
    if (frm.EsFiscal) {
        int modelo = 0;
        if (InterfacesFacturador().InicializarImpFiscalModelo(ptoVta, modelo)
            && modelo == ModeloImpresoraTicket)
            tipo = TipoTicket;
    }

    editar(cab);
    fijarPtoVta(cab, ptoVta);
    cab.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
    cab.fieldByName(QStringLiteral("EsConcepto")).setAsBoolean(frm.EsConcepto);
    cab.fieldByName(QStringLiteral("EsFE")).setAsBoolean(frm.EsWS);
    cab.fieldByName(QStringLiteral("EsFEx")).setAsBoolean(frm.ESWSFex);
    cab.fieldByName(QStringLiteral("EsFiscal")).setAsBoolean(frm.EsFiscal);
    cab.post();

    frm.TextoProxRemito.clear();
    if (tipo == 25 || (TiposFacturas.contiene(tipo) && AccionHabilitada(frm.ActRemitoAutomatico))) {
        const qint64 ptoRemitos = GetDefaultIdPtoVtaRemitos();
        frm.TextoProxRemito = QStringLiteral("Prox.") + GetNombreComprobante(25)
            + QStringLiteral(" : ")
            + FormatearNroLegal(GetNroPtoVta(ptoRemitos), GetProxNroTipoComprobante(int(ptoRemitos), 25));
    }
}

bool CambiarPuntoDeVenta(TFrmFacturador &frm, quint16 idPtoVta)
{
    platform::Query &cab = *frm.MyQCompTMP();
    if (idPtoVta == 0 || qint64(idPtoVta) == cab.fieldByName(QStringLiteral("Id_PtoVta")).asInteger())
        return false;
    if (frm.EsCompra) {
        editar(cab);
        cab.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
        cab.post();
    } else {
        const quint16 anterior = frm.IdPtoVtaDef;
        frm.IdPtoVtaDef = idPtoVta;
        AsignarTipoComprobante(frm, true);
        const bool electronico = GetClasePtoVta(idPtoVta) == ClasePtoVtaElectronica
            && ModosVentaFiscal.contiene(frm.TipoFacturador);
        const int tipo = int(cab.fieldByName(QStringLiteral("Tipo")).asInteger());
        if (TiposImprimibles.contiene(tipo)
            && !AbrirFormularioComprobante(electronico, frm.EsConcepto, idPtoVta, quint8(tipo), 0)) {
            // Without its layout the voucher stays where it was.
            frm.IdPtoVtaDef = anterior;
            AsignarTipoComprobante(frm, true);
            return false;
        }
        frm.EsWS = electronico;
        editar(cab);
        fijarPtoVta(cab, idPtoVta);
        cab.fieldByName(QStringLiteral("EsFE")).setAsBoolean(frm.EsWS);
        cab.post();
    }
    platform::Query &det = *frm.MyQCompDetTMP();
    for (det.first(); !det.eof(); det.next()) {
        det.edit();
        det.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
        det.post();
    }
    return true;
}
