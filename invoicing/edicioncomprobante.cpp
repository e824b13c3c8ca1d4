/*
 * Runs the life of one voucher edit: PrepararModo derives flags, decimals and options from
 * TipoFacturador, CrearBorrador makes the temporary draft with its heartbeat, and
 * BorrarComprobanteTmp ends it. The mode, and the batch if there is one, must be set before
 * InicFacturador runs the first two. Edits of one batch share a heartbeat, the VAT rates and a
 * single purge through Lote. Without a draft object the query accessors give null and the id is 0.
 */
#include "invoicing/edicioncomprobante.h"

#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/latidocomprobantetmp.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

#include <QAction>
#include <utility>

QString MensajeComprobanteTmpPerdido()
{
    return QStringLiteral("El comprobante en edición ya no existe en el servidor (fue descartado "
                          "por inactividad). No se grabó nada; ingréselo nuevamente.");
}

TEdicionComprobante::TEdicionComprobante(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("EdicionComprobante"));
    auto accion = [this](const char *nombre) { return CrearControl<QAction>(this, nombre); };
    ActCompWSFE = accion("ActCompWSFE");
    ActCompWSFEx = accion("ActCompWSFEx");
    ActFiscal = accion("ActFiscal");
    ActRemitoAutomatico = accion("ActRemitoAutomatico");
    ActUsaDepositos = accion("ActUsaDepositos");
    ActMailEnviarComprobantes = accion("ActMailEnviarComprobantes");
    ActPedidosPedidoVenta = accion("ActPedidosPedidoVenta");
    ActEmpCtaCteRiesgoFinanciero = accion("ActEmpCtaCteRiesgoFinanciero");
    ActEmiteGuiaTransporte = accion("ActEmiteGuiaTransporte");
    ActImportador = accion("ActImportador");
    ActFactExpressPedidosPresup = accion("ActFactExpressPedidosPresup");
    ActArticulosImagenes = accion("ActArticulosImagenes");
    ActArticulosUsaLotesSerie = accion("ActArticulosUsaLotesSerie");
    ActMailEnviarRemitoAutomaticamente = accion("ActMailEnviarRemitoAutomaticamente");
    ActUsaExpedicion = accion("ActUsaExpedicion");
    ActOrdenTrabajo = accion("ActOrdenTrabajo");
    ActUsaVehiculos = accion("ActUsaVehiculos");
}

TEdicionComprobante::~TEdicionComprobante()
{
    if (!m_latido)
        return;
    // A batch's heartbeat goes on for the batch's next edit; it stops beating this one's draft.
    if (m_latido.use_count() > 1) {
        // The id is cleared only while it is still this draft's: another edit may already have
        // pointed the shared heartbeat at its own draft, which must go on beating.
        if (m_latido->IdCompTmp() == IdCompTmp())
            m_latido->FijarIdCompTmp(0);
        return;
    }
    m_latido->Detener();
}

qint64 TEdicionComprobante::IdCompTmp() const
{
    return m_borrador ? m_borrador->IdCompTmp() : 0;
}

platform::Query *TEdicionComprobante::MyQCompTMP() const
{
    return m_borrador ? m_borrador->MyQCompTMP : nullptr;
}

platform::Query *TEdicionComprobante::MyQCompDetTMP() const
{
    return m_borrador ? m_borrador->MyQCompDetTMP : nullptr;
}

platform::Query *TEdicionComprobante::MyQCompTMPOtrosTributos() const
{
    return m_borrador ? m_borrador->MyQCompTMPOtrosTributos : nullptr;
}

void TEdicionComprobante::CargarTasasIVA()
{
    PorcentajesIVA.fill(TImporte());
    // With entity 0 the query returns the rates of every entity, so an id can repeat; the
    // descending order and leida make the highest entity's row win.
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_TasaIVA, PorcIVA FROM TasasIVA"),
                           QStringLiteral("WHERE (Id_Entidad = :ent) OR (:ent = 0)"),
                           QStringLiteral("ORDER BY Id_Entidad DESC") },
        QStringLiteral("ent"), GetIdEntidad());
    std::array<bool, 10> leida {};
    for (q->first(); !q->eof(); q->next()) {
        const qint64 id = q->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger();
        // The range is tested before leida is indexed. A rate with no row stays at zero.
        if (id < 0 || id > 9 || leida[size_t(id)])
            continue;
        leida[size_t(id)] = true;
        PorcentajesIVA[size_t(id)] = ImporteCampo(q->fieldByName(QStringLiteral("PorcIVA")));
    }
    // A 21 in slot 5 gives a factor of 0.21.
    FactorIVAGeneral = PorcentajesIVA[5].Entre(TImporte(100), TModoRedondeo::MitadAlejandoseDeCero);
}

// Clears what an earlier voucher left. The mode flags come first because the default point of sale
// depends on EsConcepto, and Opciones must be filled before UsaPaquetesEnModo reads it.
void TEdicionComprobante::PrepararModo()
{
    EsConcepto = ModosConcepto.contiene(TipoFacturador);
    EsImprimible = ModosImprimibles.contiene(TipoFacturador);
    EsCompra = ModosCompra.contiene(TipoFacturador);
    EsMovIntStk = ModosMovIntStk.contiene(TipoFacturador);
    YaAplicoRecargo = false;
    CambioDBGrid = false;
    InicializoComp = false;
    IdCompEdit = 0;
    EsEdit = false;
    Art = TRArticulo {};
    Emp = TREmpresa {};
    CDP = GetDecimalesPrecios();
    CDU = GetDecimalesUnidades();
    CDZ = GetDecimalesPiezas();
    IdPtoVtaDef = quint16(
        EsConcepto ? GetDefaultIdPtoVtaFacturacionServicios() : GetDefaultIdPtoVtaFacturacion());
    EsFiscal = false;
    EsWS = false;
    ESWSFex = false;
    PerEditarDescrip = true;
    PerEditarPrecio = true;
    MuestraDlgs = true;

    // Each branch option is the column of the same name.
    using O = TOpcionesPantalla;
    // The loop below fills each option from its column; a new branch option must be added here or
    // it stays false.
    static constexpr std::pair<bool O::*, const char *> opcionesSucursal[] = {
        { &O::CodExtensoAlFacturar, "CodExtensoAlFacturar" },
        { &O::ImprimePaquetesEnFactura, "ImprimePaquetesEnFactura" },
        { &O::ImprimePiezasEnFactura, "ImprimePiezasEnFactura" },
        { &O::UsaMarcasEnArticulos, "UsaMarcasEnArticulos" },
        { &O::ImprimeObsArticuloEnFactura, "ImprimeObsArticuloEnFactura" },
        { &O::EditaPrecio, "EditaPrecio" },
    };
    Opciones = TOpcionesPantalla {};
    for (const auto &[opcion, columna] : opcionesSucursal)
        Opciones.*opcion = OpcionSucursal(columna);
    Opciones.UsaVehiculos = AccionHabilitada(ActUsaVehiculos);
    Opciones.UsaLotesSeries = AccionHabilitada(ActArticulosUsaLotesSerie);
    Opciones.UsaDepositos = AccionHabilitada(ActUsaDepositos);
    // Stock movements need an existing article even where the branch permits lines without a code.
    SoloItemsExistentes = EsMovIntStk || !OpcionSucursal("PermiteFacturarSinCodigo");
    UsaPaquetes = UsaPaquetesEnModo(TipoFacturador, Opciones);
    IdDespachoUnico = 0;
}

void TEdicionComprobante::CrearBorrador()
{
    if (!m_borrador)
        m_borrador = new TComprobanteTmp(this);
    // The batch's first edit makes the heartbeat and leaves it in Lote for the later ones; an edit
    // without a batch gets its own below.
    if (!m_latido && Lote) {
        if (!Lote->Latido)
            Lote->Latido = std::make_shared<TLatidoComprobanteTmp>(*DtMod->MyConnection);
        m_latido = Lote->Latido;
    }
    if (!m_latido)
        m_latido = std::make_shared<TLatidoComprobanteTmp>(*DtMod->MyConnection);

    if (Lote && Lote->PorcentajesIVA) {
        // The batch keeps only the rates, so the factor is derived again here.
        PorcentajesIVA = *Lote->PorcentajesIVA;
        FactorIVAGeneral
            = PorcentajesIVA[5].Entre(TImporte(100), TModoRedondeo::MitadAlejandoseDeCero);
    } else {
        CargarTasasIVA();
        if (Lote)
            Lote->PorcentajesIVA = PorcentajesIVA;
    }
    // Without a batch each new draft purges. In a batch the flag is set after the purge returns,
    // so one that throws is tried again by the next draft.
    if (!Lote || !Lote->Purgado) {
        TComprobanteTmp::PurgarComprobantesTmp();
        if (Lote)
            Lote->Purgado = true;
    }
    TComprobanteTmp::TDefectos defectos
        = TComprobanteTmp::DefectosSesion(ModosArticulos.contiene(TipoFacturador));
    if (DiferirBorrador) {
        // Taking the count resets it to 0, so the following draft is not born with the same empty
        // lines.
        defectos.Renglones = std::exchange(RenglonesAlCrear, 0);
        defectos.EnMemoria = true;
    }
    m_borrador->Crear(defectos);
    // Passed for each draft, false included, because the draft object is reused and the setting
    // may have changed.
    m_borrador->DiferirEscrituras(DiferirBorrador);
    // Taxes and cheque slots belong to the previous draft; if kept, they would carry over into
    // this voucher.
    OtrosTributos.fill(TROtrosTributos());
    AChequesRech.fill(0);
    AChequesRechRenglon.fill(0);
    IdArtCheque = 0;
    if (EsCompra)
        TComprobanteTmp::CrearTablaImagenesCompra();
    // The header was inserted with its first heartbeat.
    m_latido->FijarIdCompTmp(m_borrador->IdCompTmp(), true);
    m_latido->Iniciar();
}

void TEdicionComprobante::InicFacturador()
{
    PrepararModo();
    CrearBorrador();
    // Emitted last, so receivers find the flags, options and draft ready.
    emit BorradorCreado();
}

void TEdicionComprobante::BorrarComprobanteTmp()
{
    if (!m_borrador)
        return;
    // The heartbeat lets go of the id first, so it does not beat for a draft being removed.
    if (m_latido)
        m_latido->FijarIdCompTmp(0);
    // A batch's express save leaves its draft to the batch, which deletes them all at its end.
    if (Lote && SinVentana && m_borrador->IdCompTmp() != 0
        && platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) == 0) {
        // Reached only with no unit of work open; inside one, Borrar deletes the draft right away
        // instead.
        Lote->BorradoresTerminados << m_borrador->IdCompTmp();
        m_borrador->Soltar();
        return;
    }
    m_borrador->Borrar();
}

bool TEdicionComprobante::VerificarComprobanteTmp()
{
    // An edit with no draft object counts as lost too and gives the same message.
    if (m_borrador && m_borrador->Existe())
        return true;
    MsjError(MensajeComprobanteTmpPerdido());
    return false;
}
