#include "invoicing/tipocomprobantefacturador.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/datossesionfacturador.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/tipocomprobante.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "printing/impresioncomprobante.h"
#include "vouchers/numeracion/numeracion.h"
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

void AsignarTipoComprobante(TEdicionComprobante &ed, bool desdeBoton)
{
    const int condEntidad = CondicionIVAEntidad();
    if (condEntidad == 0) {
        MsjError(QStringLiteral("Condición IVA de Entidad invalido."), true);
        return;
    }
    platform::Query &cab = *ed.MyQCompTMP();
    const int condEmpresa = int(cab.fieldByName(QStringLiteral("CodCondIVA")).asInteger());
    const quint8 claseVenta = GetClaseComprobanteSegunIVA(quint8(condEntidad), quint8(condEmpresa));
    const quint8 claseCompra
        = GetClaseComprobanteSegunIVA(quint8(condEmpresa), quint8(condEntidad));
    quint8 tipo = TipoComprobanteSegunModo(ed.TipoFacturador, claseVenta, claseCompra, condEmpresa);

    if (!desdeBoton && !ed.EsCompra && OpcionSucursal("PreguntaPtoVtaAlFacturar")) {
        quint16 id = ed.IdPtoVtaDef;
        if (ServiciosFacturador().ElegirPuntoDeVenta(id)) {
            editar(cab);
            fijarPtoVta(cab, id);
            cab.post();
            ed.IdPtoVtaDef = id;
        }
    }

    const bool ventaFiscal = ModosVentaFiscal.contiene(ed.TipoFacturador);
    ed.EsWS = ventaFiscal && AccionHabilitada(ed.ActCompWSFE) && TiposComprobantesWS.contiene(tipo)
        && GetClasePtoVta(ed.IdPtoVtaDef) == ClasePtoVtaElectronica;
    const qint64 ptoVtaFEx = GetDefaultIdPtoVtaFEx();
    ed.ESWSFex = ventaFiscal && AccionHabilitada(ed.ActCompWSFEx)
        && TiposComprobantesWSFEx.contiene(tipo)
        && GetClasePtoVta(ptoVtaFEx) == ClasePtoVtaElectronicaExportacion;

    TPuntosVentaDefecto defectos;
    defectos.Exportacion = ptoVtaFEx;
    defectos.Remitos = GetDefaultIdPtoVtaRemitos();
    defectos.General = GetDefaultIdPtoVta();
    const qint64 ptoVta = PuntoVentaComprobante(ed.TipoFacturador, ed.IdPtoVtaDef,
        ed.ESWSFex || TiposComprobantesWSFEx.contiene(tipo), defectos);

    ed.EsFiscal = ModosFiscales.contiene(ed.TipoFacturador) && AccionHabilitada(ed.ActFiscal)
        && GetClasePtoVta(ptoVta) == ClasePtoVtaFiscal;
    if (ed.EsFiscal) {
        int modelo = 0;
        if (ServiciosFacturador().InicializarImpFiscalModelo(ptoVta, modelo)
            && modelo == ModeloImpresoraTicket)
            tipo = TipoCmp::Ticket;
    }

    editar(cab);
    fijarPtoVta(cab, ptoVta);
    cab.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
    cab.fieldByName(QStringLiteral("EsConcepto")).setAsBoolean(ed.EsConcepto);
    cab.fieldByName(QStringLiteral("EsFE")).setAsBoolean(ed.EsWS);
    cab.fieldByName(QStringLiteral("EsFEx")).setAsBoolean(ed.ESWSFex);
    cab.fieldByName(QStringLiteral("EsFiscal")).setAsBoolean(ed.EsFiscal);
    cab.post();

    ed.TextoProxRemito.clear();
    // Only a window shows the next delivery note's number.
    if (!ed.SinVentana
        && (tipo == TipoCmp::Remito
            || (TiposFacturas.contiene(tipo) && AccionHabilitada(ed.ActRemitoAutomatico)))) {
        const qint64 ptoRemitos = GetDefaultIdPtoVtaRemitos();
        ed.TextoProxRemito = QStringLiteral("Prox.") + GetNombreComprobante(25)
            + QStringLiteral(" : ")
            + FormatearNroLegal(
                GetNroPtoVta(ptoRemitos), GetProxNroTipoComprobante(int(ptoRemitos), 25));
    }
}

bool CambiarPuntoDeVenta(TEdicionComprobante &ed, quint16 idPtoVta)
{
    platform::Query &cab = *ed.MyQCompTMP();
    if (idPtoVta == 0
        || qint64(idPtoVta) == cab.fieldByName(QStringLiteral("Id_PtoVta")).asInteger())
        return false;
    if (ed.EsCompra) {
        editar(cab);
        cab.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
        cab.post();
    } else {
        const quint16 anterior = ed.IdPtoVtaDef;
        ed.IdPtoVtaDef = idPtoVta;
        AsignarTipoComprobante(ed, true);
        const bool electronico = GetClasePtoVta(idPtoVta) == ClasePtoVtaElectronica
            && ModosVentaFiscal.contiene(ed.TipoFacturador);
        const int tipo = int(cab.fieldByName(QStringLiteral("Tipo")).asInteger());
        if (TiposImprimibles.contiene(tipo)
            && !AbrirFormularioComprobante(electronico, ed.EsConcepto, idPtoVta, quint8(tipo), 0)) {
            // Without its layout the voucher stays where it was.
            ed.IdPtoVtaDef = anterior;
            AsignarTipoComprobante(ed, true);
            return false;
        }
        ed.EsWS = electronico;
        editar(cab);
        fijarPtoVta(cab, idPtoVta);
        cab.fieldByName(QStringLiteral("EsFE")).setAsBoolean(ed.EsWS);
        cab.post();
    }
    platform::Query &det = *ed.MyQCompDetTMP();
    for (det.first(); !det.eof(); det.next()) {
        det.edit();
        det.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(idPtoVta);
        det.post();
    }
    return true;
}
