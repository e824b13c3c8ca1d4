#pragma once
// The voucher being edited: the mode and its flags, the draft with its heartbeat, the company,
// currencies, VAT rates, options, cheque slots and what the save leaves behind. No widget: the
// invoicing window owns one and draws it, and a routine (or a later subsystem) can hold one
// without any window.

#include "articles/articulos.h"
#include "companies/empresa.h"
#include "foundation/importe.h"
#include "invoicing/disenofacturador.h"
#include "invoicing/facturador.h"
#include "vouchers/registroscomprobantes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class TComprobanteTmp;
class TLatidoComprobanteTmp;

namespace platform {
class Query;
} // namespace platform

// What the edits of one batch of express saves share: one heartbeat (one worker and one server
// connection for the whole batch), the purge of stale drafts done once, and the entity's VAT
// rates read once.
struct TCompartidoLoteComprobantes
{
    std::shared_ptr<TLatidoComprobanteTmp> Latido;
    bool Purgado = false;
    std::optional<std::array<TImporte, 10>> PorcentajesIVA;
    // The drafts of the batch's stored or abandoned vouchers, deleted together when it ends.
    QList<qint64> BorradoresTerminados;
};

class TEdicionComprobante : public QObject
{
    Q_OBJECT
public:
    explicit TEdicionComprobante(QObject *parent = nullptr);
    ~TEdicionComprobante() override;

    // Mode and flags set by the entry routines.
    TFacturador TipoFacturador = TFacturador::TFFactArticulos;
    bool EsExpress = false;
    bool MuestraDlgs = true;
    bool EsEdit = false;
    qint32 IdCompEdit = 0;
    bool EsFacturacionAgrupadaDeRemitos = false;
    // The stored voucher the draft is being made from (an order into an invoice...); 0: none.
    bool ProcesandoComprobanteBase = false;
    qint32 IdCompOri = 0;
    quint16 IdPtoVtaDef = 0;
    qint32 IdUltCompGenerado = 0;
    // A caller's own step inside the save's unit, with the child rows and before the number
    // (billing records the voucher in its period): false or an exception undoes the save. It may
    // run again after a deadlock. TablasPasoEnUnidad: the tables it writes, for a save under
    // the table locks ("AbonosPeriodos WRITE").
    std::function<bool(const TRComprobante &)> PasoEnUnidad;
    QString TablasPasoEnUnidad;
    // A stored voucher leaves a new empty draft for the next one (a window goes on typing); an
    // express save ends with no draft at all.
    bool NuevoBorradorTrasGrabar = true;
    // The batch this edit belongs to (null: none); set before the first draft.
    std::shared_ptr<TCompartidoLoteComprobantes> Lote;
    // No window draws this edit (an express save): what only a window shows is not prepared.
    bool SinVentana = false;
    // While set, a new draft's header and lines are filled in memory, to be written once before
    // the save (TComprobanteTmp::DiferirEscrituras): an express save sets it around the draft it
    // fills, where nothing but the edit writes the header and lines.
    bool DiferirBorrador = false;
    // The empty lines a draft filled in memory is born with
    // (TComprobanteTmp::TDefectos::Renglones), taken by the next draft created while
    // DiferirBorrador is set.
    int RenglonesAlCrear = 0;
    // The save's outcome the finishing step reads: the electronic authorisation failed; the
    // cash the customer handed over (change dialog); the stored voucher for the mail action.
    bool CanceloAutorizFE = false;
    TImporte EfectivoRecibido;
    TRComprobante CMail;
    // Derived from the mode by PrepararModo.
    bool EsConcepto = false;
    bool EsImprimible = false;
    bool EsCompra = false;
    bool EsMovIntStk = false;
    // The purchase being stored re-prices its articles from the lines' costs (the prompts before
    // saving set it).
    bool ActualizaCostos = false;
    // State of the line entry and the arithmetic.
    bool InicializoComp = false;
    bool YaAplicoRecargo = false;
    bool CambioDBGrid = false;
    int CurR = 0; // grid row and column of the last typing
    int CurC = 0;
    int CDP = 2; // decimals of prices
    int CDU = 2; // decimals of units
    int CDZ = 2; // decimals of pieces
    TAROtrosTributos OtrosTributos {};
    // The cheques a rejected-cheque debit note charges back (cheque ids; 0: an empty entry).
    std::array<qint64, 33> AChequesRech {};
    // The draft line of each cheque (Id_TmpCompDet; 0: not known), so that deleting the line
    // frees its slot; and the article that carries cheque lines (0 until asked).
    std::array<qint64, 33> AChequesRechRenglon {};
    qint32 IdArtCheque = 0;
    // The voucher's company and currencies, and how it gets its fiscal validity.
    TREmpresa Emp;
    QChar DivisaAlFact = QLatin1Char('P');
    QChar DivisaEq = QLatin1Char('P');
    TImporte CotizacionDivisaEq = TImporte(1);
    bool EsWS = false;
    bool ESWSFex = false;
    bool EsFiscal = false;
    // "Prox. <delivery note> : <number>" while an invoice makes its delivery note; else empty.
    QString TextoProxRemito;
    // Percentage of each VAT rate id 0..9 of the entity, read when a draft is created.
    std::array<TImporte, 10> PorcentajesIVA {};
    TImporte FactorIVAGeneral; // rate 5 over 100

    bool SoloItemsExistentes = false; // every line must carry an existing article
    bool UsaPaquetes = false;
    bool EsImp = false; // the voucher carries imported goods (the importer's switch)
    qint64 IdDespachoUnico = 0; // a customs dispatch fixed for the whole voucher (0: none)
    TOpcionesPantalla Opciones; // the branch's options and the user's switches

    // The user's limits, read when a sales voucher starts.
    TImporte ValorLmtMax;
    bool PerEditarDescrip = false;
    bool PerEditarPrecio = false;
    // The deposits stock moves in and out of, and the one the deposit text shows (0: none).
    qint32 IdDepositoIN = 0;
    qint32 IdDepositoOUT = 0;
    qint32 IdDepositoMostrado = 0;
    // The article being entered (the article browser's choice).
    TRArticulo Art;
    // What a window shows of the started voucher.
    bool MuestraMonedaEq = false;
    QString FormatoTotal; // display format of the total ("U$S #,##0.00")
    QString TextoVendedor; // code - name
    QString TextoDeposito; // code - name
    QString TextoStatus1; // status panel 1
    TImporte ImporteAImputar; // the amount a collection or an application takes

    // Feature switches the user's grants enable. They are children of the edit, so the grants
    // applied to the window that owns it reach them.
    QAction *ActCompWSFE;
    QAction *ActCompWSFEx;
    QAction *ActFiscal;
    QAction *ActRemitoAutomatico;
    QAction *ActUsaDepositos;
    QAction *ActMailEnviarComprobantes;
    QAction *ActPedidosPedidoVenta;
    QAction *ActEmpCtaCteRiesgoFinanciero;
    QAction *ActEmiteGuiaTransporte;
    QAction *ActImportador;
    QAction *ActFactExpressPedidosPresup;
    QAction *ActArticulosImagenes;
    QAction *ActArticulosUsaLotesSerie;
    QAction *ActMailEnviarRemitoAutomaticamente;
    QAction *ActUsaExpedicion;
    QAction *ActOrdenTrabajo;
    QAction *ActUsaVehiculos;

    // The flags, decimals and options of the mode, for a new draft.
    void PrepararModo();
    // Purges stale drafts, creates a new draft with its heartbeat and reads the VAT rates.
    // Throws DatabaseError.
    void CrearBorrador();
    // PrepararModo and CrearBorrador, then BorradorCreado: a new draft for the mode.
    void InicFacturador();
    // Deletes the draft's rows (a stored or abandoned voucher).
    void BorrarComprobanteTmp();
    // The draft is still on the server; otherwise the user is told and false is returned, so
    // that nothing is stored from a draft that another workstation's purge took.
    bool VerificarComprobanteTmp();

    TComprobanteTmp *Borrador() const { return m_borrador; }
    qint64 IdCompTmp() const;
    platform::Query *MyQCompTMP() const;
    platform::Query *MyQCompDetTMP() const;
    platform::Query *MyQCompTMPOtrosTributos() const;
    TLatidoComprobanteTmp *Latido() const { return m_latido.get(); }

    // Where the start and the reset send a window's focus.
    enum class TFoco { CUIT, CodigoEmpresa, BuscarEmpresaExpress, Grilla, Terminar };
    Q_ENUM(TFoco)

Q_SIGNALS:
    // A window answers these: buttons for an active voucher or idle, the company panel, the
    // focus, the texts of the start changed; a new draft was created; the voucher cannot start
    // or the edit is over (the window closes, `aceptado` when a voucher was stored).
    void PreparaBotonesPedido(bool activo);
    void PanelEmpresaHabilitado(bool habilitado);
    void FocoPedido(TEdicionComprobante::TFoco foco);
    void DatosInicioCambiados();
    void BorradorCreado();
    void CierrePedido(bool aceptado = false);
    // A window redraws the part that changed: the totals, the lines (their count and the
    // finishing button), the header (company, seller, point of sale).
    void TotalesCambiados();
    void RenglonesCambiados();
    void CabeceraCambiada();
    // A check refused the customer's data: a window lets the company be typed again.
    void EmpresaACorregir();
    // A print or a payment dialog starts (true) or ended (false): a window stops bringing itself
    // to the front meanwhile, and after a start without an end.
    void PausaDeVentana(bool pausar);
    // The voucher is being stored (true) or that ended (false): a window takes no input
    // meanwhile.
    void GrabacionEnCurso(bool enCurso);
    // A routine needs what was typed into a window's current cell validated first (when it was
    // typed into), and where the grid stands: the window sets `enUltimaColumna`. Without a
    // window nothing is pending and no column is current.
    void CeldaEnCursoPedida(bool &enUltimaColumna);
    // The user took a replacement for the inactive article of the current line: a window types
    // its code into the line's first column and validates it as a new code.
    void ReemplazoElegido(const QString &codigo);

private:
    void CargarTasasIVA();

    TComprobanteTmp *m_borrador = nullptr;
    std::shared_ptr<TLatidoComprobanteTmp> m_latido;
};

// The text shown when the draft of the voucher being edited vanished.
QString MensajeComprobanteTmpPerdido();
