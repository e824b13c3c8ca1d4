/*
 * Runs the life of a voucher draft behind the invoicing window. The caller sets TipoFacturador,
 * then InicFacturador derives the flags from it, creates the draft and ties the heartbeat to its
 * id; the window is then shown with a local event loop that blocks the caller but keeps events
 * flowing. Hiding or closing the window ends that loop, and Cerrar and closeEvent first discard a
 * started voucher.
 */
#include "invoicing/frmfacturador.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/parametrossql.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/latidocomprobantetmp.h"
#include "invoicing/reiniciofacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QTimer>

QPointer<TFrmFacturador> FrmFacturador;

QString MensajeComprobanteTmpPerdido()
{
    return QStringLiteral("El comprobante en edición ya no existe en el servidor (fue descartado "
                          "por inactividad). No se grabó nada; ingréselo nuevamente.");
}

TFrmFacturador::TFrmFacturador(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , TimerFront(new QTimer(this))
{
    setObjectName(QStringLiteral("FrmFacturador"));
    setWindowTitle(QStringLiteral("Editor de Comprobantes"));
    TimerFront->setObjectName(QStringLiteral("TimerFront"));
    TimerFront->setInterval(4000);
    auto accion = [this](const char *nombre) {
        auto *a = new QAction(this);
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    ActCompWSFE = accion("ActCompWSFE");
    ActCompWSFEx = accion("ActCompWSFEx");
    ActFiscal = accion("ActFiscal");
    ActRemitoAutomatico = accion("ActRemitoAutomatico");
    ActUsaDepositos = accion("ActUsaDepositos");
    ConstruirPantalla();
    ConectarManejadores();
    // Runs after the actions and widgets are built, since it works on the children the screen
    // already has.
    AplicarPermisos(this);
    if (!LeerIniFlag(IniSeccion, QStringLiteral("TimerFrontDisabled")))
        TimerFront->start();
}

// The heartbeat exists only once InicFacturador has run, hence the test.
TFrmFacturador::~TFrmFacturador()
{
    if (m_latido)
        m_latido->Detener();
}

// This and the query accessors below give 0 or null until InicFacturador has made the draft
// object.
qint64 TFrmFacturador::IdCompTmp() const
{
    return m_borrador ? m_borrador->IdCompTmp() : 0;
}

platform::Query *TFrmFacturador::MyQCompTMP() const
{
    return m_borrador ? m_borrador->MyQCompTMP : nullptr;
}

platform::Query *TFrmFacturador::MyQCompDetTMP() const
{
    return m_borrador ? m_borrador->MyQCompDetTMP : nullptr;
}

platform::Query *TFrmFacturador::MyQCompTMPOtrosTributos() const
{
    return m_borrador ? m_borrador->MyQCompTMPOtrosTributos : nullptr;
}

// Keeps the first row read for each rate id. With entity 0 the filter admits the rows of all
// entities, and the descending order lets the highest one win: rate 5 at 21 for entity 7 and at
// 10.5 for entity 2 gives 21, so FactorIVAGeneral becomes 0.21. Rates without a row stay at zero.
void TFrmFacturador::CargarTasasIVA()
{
    PorcentajesIVA.fill(TImporte());
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_TasaIVA, PorcIVA FROM TasasIVA"),
        QStringLiteral("WHERE (Id_Entidad = :ent) OR (:ent = 0)"),
        QStringLiteral("ORDER BY Id_Entidad DESC") });
    q->paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
    q->open();
    std::array<bool, 10> leida {};
    for (q->first(); !q->eof(); q->next()) {
        const qint64 id = q->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger();
        // The id indexes a ten-entry array, so one outside 0..9 must be skipped.
        if (id < 0 || id > 9 || leida[size_t(id)])
            continue;
        leida[size_t(id)] = true;
        PorcentajesIVA[size_t(id)] = ImporteCampo(q->fieldByName(QStringLiteral("PorcIVA")));
    }
    FactorIVAGeneral = PorcentajesIVA[5].Entre(TImporte(100), TModoRedondeo::MitadAlejandoseDeCero);
}

// May be called again for another voucher: the draft and heartbeat objects are made once and
// reused, while flags, rates and draft rows are renewed.
void TFrmFacturador::InicFacturador()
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
    IdPtoVtaDef = quint16(EsConcepto ? GetDefaultIdPtoVtaFacturacionServicios()
                                     : GetDefaultIdPtoVtaFacturacion());
    EsFiscal = false;
    EsWS = false;
    ESWSFex = false;
    PerEditarDescrip = true;
    PerEditarPrecio = true;
    MuestraDlgs = true;
    setWindowTitle(TituloFacturador(TipoFacturador));
    CargarListasCabecera();
    PrepararPantallaModo();

    if (!m_borrador)
        m_borrador = new TComprobanteTmp(this);
    if (!m_latido)
        m_latido = std::make_unique<TLatidoComprobanteTmp>(*DtMod->MyConnection);

    CargarTasasIVA();
    // Purging comes before Crear, so the new draft is not yet there to be considered.
    TComprobanteTmp::PurgarComprobantesTmp();
    m_borrador->Crear(TComprobanteTmp::DefectosSesion(ModosArticulos.contiene(TipoFacturador)));
    OtrosTributos.fill(TROtrosTributos());
    AChequesRech.fill(0);
    AChequesRechRenglon.fill(0);
    IdArtCheque = 0;
    if (EsCompra)
        TComprobanteTmp::CrearTablaImagenesCompra();
    // The heartbeat needs the id of the new draft, so this follows Crear.
    m_latido->FijarIdCompTmp(m_borrador->IdCompTmp());
    m_latido->Iniciar();
    SetStatus(0, TextoAyudaTeclas());
    AplicarGrilla();
    MostrarCabecera();
}

void TFrmFacturador::BorrarComprobanteTmp()
{
    if (!m_borrador)
        return;
    // Detaches the heartbeat first, so that it does not go on beating for rows being deleted.
    if (m_latido)
        m_latido->FijarIdCompTmp(0);
    m_borrador->Borrar();
}

bool TFrmFacturador::VerificarComprobanteTmp()
{
    if (m_borrador && m_borrador->Existe())
        return true;
    MsjError(MensajeComprobanteTmpPerdido());
    return false;
}

void TFrmFacturador::MostrarYEsperar()
{
    QEventLoop bucle;
    m_bucle = &bucle;
    show();
    // If the window was hidden again during show(), its quit came before exec() and would be lost,
    // leaving the wait without an end.
    if (isVisible())
        bucle.exec();
    m_bucle = nullptr;
}

TModalResult TFrmFacturador::MostrarModal()
{
    // Reset on each showing: closing from the window frame sets no result, so the caller then gets
    // Cancel and not the previous answer.
    m_resultado = QMessageBox::Cancel;
    setWindowModality(Qt::ApplicationModal);
    MostrarYEsperar();
    setWindowModality(Qt::NonModal);
    return m_resultado;
}

void TFrmFacturador::DescartarComprobanteIniciado()
{
    // A started voucher that is left behind takes its draft rows with it (stock movements keep
    // theirs: their own exit decides).
    if (!EsMovIntStk && InicializoComp && m_borrador)
        ReiniciarFacturador(*this, false);
}

void TFrmFacturador::Cerrar(TModalResult resultado)
{
    // Stored before hide(), whose hideEvent already ends the wait.
    m_resultado = resultado;
    DescartarComprobanteIniciado();
    hide();
    if (m_bucle)
        m_bucle->quit();
}

void TFrmFacturador::hideEvent(QHideEvent *ev)
{
    QWidget::hideEvent(ev);
    // Spontaneous hides come from the window system, for instance on minimizing, and must not
    // release the waiting caller.
    if (m_bucle && !ev->spontaneous())
        m_bucle->quit();
}

void TFrmFacturador::closeEvent(QCloseEvent *ev)
{
    DescartarComprobanteIniciado();
    QWidget::closeEvent(ev);
    if (m_bucle)
        m_bucle->quit();
}
