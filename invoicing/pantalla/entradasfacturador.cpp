/*
 * Runs the voucher editor for the rest of the program, either on the invoicing screen or as an
 * edit without a window. The entries that create one of these first ask FacturadorYaAbierto, since
 * the screen and the deposit presets are global and allow one editor at a time. They then choose
 * the mode, start the editor, fill the draft's header and lines, recalculate, and finish the
 * voucher or show the window. Scoped objects undo the global state on every return, and the id of
 * the generated voucher is read before they go. A batch object lets successive direct saves share
 * data.
 */
#include "invoicing/pantalla/entradasfacturador.h"

#include "foundation/appmsg.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmpropietariodialogos.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/kzlog.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/copiacomprobante.h"
#include "invoicing/depositosfacturador.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/grabacionfacturador.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/percepcionesfacturador.h"
#include "invoicing/renglonarticulo.h"
#include "invoicing/terminacionfacturador.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using importes::ModoCalculo;
using importes::SumarPorcentaje;

namespace {

const QString kYaAbierto = QStringLiteral("Editor de Comprobantes, ya se encuentra abierto");

// The batch the express saves of this moment belong to (null: none), and whether one is running.
std::shared_ptr<TCompartidoLoteComprobantes> g_lote;
// Raised and lowered by TEdicionExpress, so that FacturadorYaAbierto also sees an edit that has no
// window.
bool g_expresEnCurso = false;
// The company rows of that batch (null: none given).
const QHash<qint64, TREmpresa> *g_empresasLote = nullptr;

// The edit an express save works on. No window is built: a bare owner carries the user's grants
// to the edit's switches, as the window did.
class TEdicionExpress
{
public:
    // The edit is a child of the bare owner, which deletes it. The batch is taken from g_lote at
    // this moment, so a batch opened later does not reach an edit already made.
    explicit TEdicionExpress(TFacturador modo)
        : m_dueno(std::make_unique<QWidget>())
        , m_ed(new TEdicionComprobante(m_dueno.get()))
    {
        m_ed->TipoFacturador = modo;
        m_ed->Lote = g_lote;
        m_ed->SinVentana = true;
        // The draft stays in memory while it is filled; the callers send it to the server with
        // DiferirEscrituras(false).
        m_ed->DiferirBorrador = true;
        m_ed->NuevoBorradorTrasGrabar = false;
        AplicarPermisos(m_dueno.get());
        // Raised last: if a step above throws, the destructor does not run and the flag would stay
        // up, blocking later editors.
        g_expresEnCurso = true;
    }
    ~TEdicionExpress()
    {
        g_expresEnCurso = false;
        DepositoINPreset = 0;
        DepositoOUTPreset = 0;
    }
    TEdicionExpress(const TEdicionExpress &) = delete;
    TEdicionExpress &operator=(const TEdicionExpress &) = delete;
    TEdicionComprobante &operator*() const { return *m_ed; }

private:
    std::unique_ptr<QWidget> m_dueno;
    // Not owned here: m_dueno deletes it as its child.
    TEdicionComprobante *m_ed;
};

// The life of the one screen: created and published, then unpublished and destroyed on every
// path, after the caller read its result.
class TPantallaFacturador
{
public:
    explicit TPantallaFacturador(TFacturador modo)
        : m_frm(std::make_unique<TFrmFacturador>())
    {
        m_frm->Edicion().TipoFacturador = modo;
        // Both globals are set before the grants are applied and before a caller starts the
        // screen, so code that looks up the current screen finds this one.
        FrmFacturador = m_frm.get();
        FrmPropietarioDialogos = m_frm.get();
        AplicarPermisos(m_frm.get());
    }
    ~TPantallaFacturador()
    {
        // The timer is stopped and the globals cleared while the window still exists; m_frm
        // destroys it after this body, when the globals no longer point to it.
        if (m_frm)
            m_frm->TimerFront->stop();
        FrmFacturador = nullptr;
        FrmPropietarioDialogos = nullptr;
        // Deposits forced for this screen never reach the next ordinary voucher.
        DepositoINPreset = 0;
        DepositoOUTPreset = 0;
    }
    TFrmFacturador &operator*() const { return *m_frm; }
    TFrmFacturador *operator->() const { return m_frm.get(); }

private:
    std::unique_ptr<TFrmFacturador> m_frm;
};

// Puts the header in edit state if it is not there yet, applies the caller's changes and posts
// them together, so one call means one post however many fields it sets.
void fijarCabecera(TEdicionComprobante &ed, const std::function<void(platform::Query &)> &cambios)
{
    platform::Query &cab = *ed.MyQCompTMP();
    if (!cab.isEditing())
        cab.edit();
    cambios(cab);
    cab.post();
}

void fijarTexto(platform::Query &q, const char *campo, const QString &valor, int largo)
{
    // Longer texts are cut to `largo` characters: a CONCEPTO of 75 written with 60 keeps its first
    // 60.
    q.fieldByName(QString::fromLatin1(campo)).setAsString(valor.left(largo));
}

// The lines go first, because the totals are worked out from them.
void recalcularTodo(TEdicionComprobante &ed)
{
    RecalcularItems(ed, false);
    CalcularTotalesComprobante(ed);
}

// Uses the same test as the loop that loads the lines, so the number announced to the draft
// matches the lines that follow.
int renglonesCargados(const TARCompDetalle &detalles)
{
    return int(std::count_if(detalles.begin(), detalles.end(),
        [](const TRCompDetalle &det) { return EsRegistroDetalleCargado(det); }));
}

// The finishing step, unless the draft vanished (the user is told and nothing is stored).
void terminar(TEdicionComprobante &ed)
{
    if (ed.VerificarComprobanteTmp())
        TerminarComprobante(ed);
}

} // namespace

// Call it before creating a TPantallaFacturador or a TEdicionExpress: a second screen would
// overwrite FrmFacturador and clear it on leaving, while the first was still open. It shows the
// message itself, so callers just return.
bool FacturadorYaAbierto()
{
    if (!FrmFacturador && !g_expresEnCurso)
        return false;
    MsjError(kYaAbierto);
    return true;
}

// Gives the editor mode for a stored quote or order, or -1 for other types.
// EditarPresupuestoPedido depends on the negative value to refuse them.
int ModoEdicionPresupuestoPedido(int tipo)
{
    switch (tipo) {
    case TipoCmp::NotaPedido:
        return int(TFacturador::TFNPedidoArticulos);
    case TipoCmp::Presupuesto:
        return int(TFacturador::TFPresupuestoArticulos);
    case TipoCmp::OrdenCompra:
        return int(TFacturador::TFNOrdenCompraArticulos);
    case TipoCmp::PresupuestoCompra:
        return int(TFacturador::TFPresupuestoCompraArticulos);
    default:
        return -1;
    }
}

// When an editor is already open, `idComp` is left as the caller had it. The other modes always
// return NoButton; only the stock movement modes return the modal result.
TModalResult AbrirFacturador(TFacturador modo, qint32 &idComp)
{
    if (FacturadorYaAbierto())
        return QMessageBox::NoButton;
    // Declared before the screen, so it is released after the screen is destroyed.
    TEnterComoTabGuard enter(true);
    TPantallaFacturador frm(modo);
    frm->InicFacturador();
    TModalResult r = QMessageBox::NoButton;
    // Stock movements start the voucher here and run modally; the other modes show the window and
    // wait for it to close.
    if (ModosMovIntStk.contiene(modo)) {
        InicComprobante(frm->Edicion());
        r = frm->MostrarModal();
    } else {
        frm->MostrarYEsperar();
    }
    idComp = frm->Edicion().IdUltCompGenerado;
    return r;
}

// Opens the editor on a stored voucher's header. With `modal` the user finishes it in the window;
// without it the voucher is finished here and the window is not shown by this function. An id of 0
// is refused before anything is created.
TModalResult AbrirFacturadorConComprobante(
    const TRComprobante &comp, bool copiarRenglones, bool modal, qint32 &idComp)
{
    if (comp.IdComprobante == 0) {
        MsjError(QStringLiteral("El Comprobante no se encuentra"));
        return QMessageBox::NoButton;
    }
    if (FacturadorYaAbierto())
        return QMessageBox::NoButton;
    // Optional because the Enter-as-Tab guard is wanted only when the user will type in the
    // window.
    std::optional<TEnterComoTabGuard> enter;
    if (modal)
        enter.emplace(true);
    TPantallaFacturador frm(TFacturador::TFFactArticulos);
    frm->Edicion().EsExpress = true;
    frm->Edicion().IdUltCompGenerado = 0;
    frm->InicFacturador();
    frm->Edicion().IdPtoVtaDef = quint16(comp.IdPtoVta);
    frm->Edicion().EsMovIntStk = TiposStock.contiene(comp.TipoComprobante);
    CargarEmpresaEnCompTMP(frm->Edicion(), comp.IdEmpresa);
    // Written after the company is loaded, so the name, address and province stored in the voucher
    // are the ones that stay in the draft.
    fijarCabecera(frm->Edicion(), [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_Sucursal")).setAsInteger(comp.IdSucursal);
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(comp.IdPtoVta);
        q.fieldByName(QStringLiteral("Tipo")).setAsInteger(comp.TipoComprobante);
        // A currency of character 0 is stored as empty text, not as a null character.
        q.fieldByName(QStringLiteral("DivisaComprobante"))
            .setAsString(comp.Divisa ? QString(QChar::fromLatin1(comp.Divisa)) : QString());
        fijarTexto(q, "CONCEPTO", comp.Concepto, 60);
        q.fieldByName(QStringLiteral("Id_Vendedor")).setAsInteger(comp.IdVendedor);
        fijarTexto(q, "EmpresaNombre", comp.NombreEmpresa, 40);
        fijarTexto(q, "DIRECCION", comp.DireccionEmpresa, 40);
        fijarTexto(q, "LOCALIDAD", comp.LocalidadEmpresa, 20);
        q.fieldByName(QStringLiteral("CodPROV")).setAsInteger(comp.CodigoProvincia);
    });
    // Copying as a similar voucher leaves out InicComprobante, so the perceptions, the deposit and
    // the pending quantities are prepared one by one. The other path starts the voucher first and
    // then copies into it.
    if (copiarRenglones) {
        CopiarComprobanteSimilar(frm->Edicion(), comp.IdComprobante);
        AsignarPercepciones(frm->Edicion());
        PreparaDeposito(frm->Edicion());
        InicializarPendientesTmp(frm->Edicion());
    } else {
        InicComprobante(frm->Edicion());
        CopiarComprobanteATmp(frm->Edicion(), comp.IdComprobante);
    }
    // Both paths bring lines into the draft, so the recalculation waits until after them.
    recalcularTodo(frm->Edicion());
    TModalResult r = QMessageBox::NoButton;
    if (modal) {
        ServiciosFacturador().RefrescarCtaCte(frm->Edicion());
        r = frm->MostrarModal();
    } else {
        terminar(frm->Edicion());
    }
    frm->TimerFront->stop();
    idComp = frm->Edicion().IdUltCompGenerado;
    if (!modal)
        DesactivarEnterComoTab();
    return r;
}

namespace {

// Returns a pointer into the batch's own table, not a copy: use it before that table is replaced
// or its batch ends. Null means the company has to be read as usual.
const TREmpresa *empresaDelLote(qint32 idEmpresa)
{
    if (!g_empresasLote || idEmpresa == 0)
        return nullptr;
    const auto e = g_empresasLote->constFind(idEmpresa);
    return e != g_empresasLote->constEnd() ? &*e : nullptr;
}

// The draft's filling, in memory while the edit defers its writes.
bool llenarEnMemoria(TEdicionComprobante &ed, const TRComprobante &comp,
    const TARCompDetalle &detalles, const QString &nota)
{
    // A company the batch already read is not read again.
    if (const TREmpresa *leida = empresaDelLote(comp.IdEmpresa))
        CargarEmpresaLeidaEnCompTMP(ed, *leida);
    else
        CargarEmpresaEnCompTMP(ed, comp.IdEmpresa);
    // A header without a point of sale keeps the workstation's default, as the window does.
    if (comp.IdPtoVta != 0)
        ed.IdPtoVtaDef = quint16(comp.IdPtoVta);
    // A start that stopped (the user was told why) leaves no draft to fill.
    if (!InicComprobante(ed))
        return false;
    // Set after the start, so these values replace the ones it put there. A date of 0 or a blank
    // number keeps what the start gave, whereas CONCEPTO is written even when empty.
    fijarCabecera(ed, [&](platform::Query &q) {
        if (comp.Fecha != 0)
            q.fieldByName(QStringLiteral("Fecha_y_Hora"))
                .setAsDateTime(FechaAQDateTime(comp.Fecha));
        if (comp.FechaLibroIVA != 0)
            q.fieldByName(QStringLiteral("FechaLibroIVA"))
                .setAsDate(FechaAQDate(comp.FechaLibroIVA));
        if (!comp.NroComprobante.trimmed().isEmpty())
            fijarTexto(q, "Numero", comp.NroComprobante, 20);
        fijarTexto(q, "CONCEPTO", comp.Concepto, 60);
        if (!nota.isEmpty())
            q.fieldByName(QStringLiteral("Nota")).setAsString(nota.left(255));
    });
    // A deferred draft is told how many lines to expect before the first is loaded.
    if (ed.Borrador()->Diferido())
        ed.Borrador()->PrepararRenglones(renglonesCargados(detalles));
    for (const TRCompDetalle &det : detalles)
        if (EsRegistroDetalleCargado(det))
            CargarRenglonDetalle(ed, det);
    recalcularTodo(ed);
    // Lowering this flag does not send the draft; the callers do that through the draft object.
    ed.DiferirBorrador = false;
    return true;
}

} // namespace

// Fills a draft for a caller that saves it itself. On false the voucher did not start and the
// deferred writes are not released here.
bool LlenarBorradorDirecto(TEdicionComprobante &ed, const TRComprobante &comp,
    const TARCompDetalle &detalles, const QString &nota)
{
    if (!llenarEnMemoria(ed, comp, detalles, nota))
        return false;
    // A draft filled in memory goes to the server once, for the save to read.
    ed.Borrador()->DiferirEscrituras(false);
    return true;
}

// Saves a voucher without a window and returns true only when an id was generated. It refuses when
// no line is loaded, when an editor is open or when the voucher cannot start, and in those cases
// `idComp` is 0.
bool FacturarComprobanteDirecto(TFacturador modo, const TRComprobante &comp,
    const TARCompDetalle &detalles, qint32 &idComp, const QString &nota, bool muestraDlgs,
    const std::function<bool(const TRComprobante &)> &enUnidad, const QString &tablasEnUnidad)
{
    // Cleared before the first check, so an early return cannot leave an older id with the caller.
    idComp = 0;
    if (!HayRenglonesCargados(detalles))
        return false;
    if (FacturadorYaAbierto())
        return false;
    // Created after the check above, since its constructor raises the very flag that
    // FacturadorYaAbierto reads. Its destructor lowers it on each return below.
    TEdicionExpress express(modo);
    TEdicionComprobante &ed = *express;
    ed.EsExpress = true;
    ed.IdUltCompGenerado = 0;
    // The draft is born with the lines the fill takes.
    ed.RenglonesAlCrear = renglonesCargados(detalles);
    // The line count is set before this call and the step for the save after it; both must be in
    // place before TerminarComprobante.
    ed.InicFacturador();
    ed.MuestraDlgs = muestraDlgs;
    ed.PasoEnUnidad = enUnidad;
    ed.TablasPasoEnUnidad = tablasEnUnidad;
    if (!llenarEnMemoria(ed, comp, detalles, nota))
        return false;
    // A draft filled in memory goes to the server once, for the finishing steps and the save to
    // read, unless the save reads nothing of it but what the edit holds.
    if (!GrabableDesdeMemoria(ed))
        ed.Borrador()->DiferirEscrituras(false);
    // The save itself tells when the draft is gone.
    TerminarComprobante(ed);
    idComp = ed.IdUltCompGenerado;
    return idComp != 0;
}

// Makes this the current batch and keeps the previous one, so batches can nest. The company table
// starts out as none, which means an inner batch does not see the rows of the outer one.
TLoteFacturacionDirecta::TLoteFacturacionDirecta()
    : m_compartido(std::make_shared<TCompartidoLoteComprobantes>())
    , m_anterior(std::exchange(g_lote, m_compartido))
    , m_empresasAnteriores(std::exchange(g_empresasLote, nullptr))
{ }

void TLoteFacturacionDirecta::UsarEmpresas(QHash<qint64, TREmpresa> empresas)
{
    m_empresas = std::move(empresas);
    // Points at the member and not at the argument, which is gone when the function returns. The
    // pointer stays good until the destructor restores the previous one.
    g_empresasLote = &m_empresas;
}

TLoteFacturacionDirecta::~TLoteFacturacionDirecta()
{
    // The outer batch is restored before the deletion, so a database failure cannot leave the
    // globals pointing at this object.
    g_lote = m_anterior;
    g_empresasLote = m_empresasAnteriores;
    try {
        // The finished drafts are deleted together at the end of the batch. The error is caught
        // because an exception leaving a destructor would end the program.
        TComprobanteTmp::BorrarBorradores(m_compartido->BorradoresTerminados);
    } catch (const platform::DatabaseError &e) {
        // Their heartbeat stopped: the purge takes them later.
        RegistrarLog(
            QStringLiteral("No se pudieron borrar los borradores del lote: ") + e.message());
    }
}

// Reopens a stored quote or order in the window for changes. The checks run from the cheapest to
// the one that needs the voucher's type, and each refusal comes before a screen is created. The
// return value is the modal result.
TModalResult EditarPresupuestoPedido(qint32 idComp, bool puedeSuperarCantidad)
{
    if (idComp == 0) {
        MsjError(QStringLiteral("El Comprobante no se encuentra"));
        return QMessageBox::NoButton;
    }
    if (FacturadorYaAbierto())
        return QMessageBox::NoButton;
    TRComprobante comp;
    if (!CargarComprobante(idComp, comp))
        return QMessageBox::NoButton;
    const int modo = ModoEdicionPresupuestoPedido(comp.TipoComprobante);
    if (!TiposPedidosPresupuestos.contiene(comp.TipoComprobante) || modo < 0) {
        MsjError(QStringLiteral("Solo es posible editar Presupuestos o Pedidos"));
        return QMessageBox::NoButton;
    }
    TEnterComoTabGuard enter(true);
    TPantallaFacturador frm { TFacturador(modo) };
    frm->InicFacturador();
    CargarEmpresaEnCompTMP(frm->Edicion(), comp.IdEmpresa);
    InicComprobante(frm->Edicion());
    // From here the draft stands for the stored voucher `idComp`, whose number is copied into the
    // header below.
    frm->Edicion().EsEdit = true;
    frm->Edicion().IdCompEdit = idComp;
    frm->setWindowTitle(GetNombreYNroComprobante(idComp));
    fijarCabecera(frm->Edicion(), [&](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_Sucursal")).setAsInteger(comp.IdSucursal);
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(comp.IdPtoVta);
        fijarTexto(q, "Numero", comp.NroComprobante, 20);
        q.fieldByName(QStringLiteral("Tipo")).setAsInteger(comp.TipoComprobante);
        q.fieldByName(QStringLiteral("DivisaComprobante"))
            .setAsString(comp.Divisa ? QString(QChar::fromLatin1(comp.Divisa)) : QString());
        q.fieldByName(QStringLiteral("Id_Vendedor")).setAsInteger(comp.IdVendedor);
        fijarTexto(q, "CodigoVendedor", comp.CodigoVendedor, 10);
    });
    ServiciosFacturador().RefrescarCtaCte(frm->Edicion());
    // The lines must be in the draft before the UPDATE below, which works on the rows already
    // there.
    CopiarComprobanteParaEditar(frm->Edicion(), idComp);
    // Keeps the quantity each line had on opening: a line of 5 gets CantidadOriginal 5 and still
    // has it after the user changes Cantidad to 3.
    auto lineas = ConsultaDtMod({ QStringLiteral("UPDATE TMP_ComprobanteDetalle"),
        QStringLiteral("  SET CantidadOriginal = Cantidad, PuedeSuperarCantidad = :puede"),
        QStringLiteral("WHERE (Id_TmpComp = :id)") });
    lineas->paramByName(QStringLiteral("puede")).setAsBoolean(puedeSuperarCantidad);
    lineas->paramByName(QStringLiteral("id")).setAsInteger(frm->Edicion().IdCompTmp());
    lineas->execSql();
    // The UPDATE went around the open line query, so it is read again to show the new columns.
    frm->Edicion().MyQCompDetTMP()->refresh();
    return frm->MostrarModal();
}

// Enters concept purchases one after another, asking for supplier, type and line through the
// services, on one screen that serves all the rounds. Cancelling the supplier or the type ends the
// loop; a voucher that already exists or a missing line drops the draft and starts again from the
// supplier.
void CompraExpress()
{
    if (FacturadorYaAbierto())
        return;
    TPantallaFacturador frm(TFacturador::TFFCompraConcepto);
    for (;;) {
        TREmpresa proveedor;
        // Both questions come before a draft is started, so leaving here has nothing to delete.
        if (!ServiciosFacturador().ElegirProveedor(proveedor))
            break;
        const quint8 tipo = ServiciosFacturador().ElegirTipoCompra();
        if (tipo == 0)
            break;
        frm->Edicion().EsExpress = true;
        frm->Edicion().TipoFacturador = TFacturador::TFFCompraConcepto;
        frm->InicFacturador();
        InicComprobante(frm->Edicion());
        fijarCabecera(frm->Edicion(), [&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
            q.fieldByName(QStringLiteral("TipoCondPagoSeleccionado")).setAsInteger(1);
        });
        CargarEmpresaEnCompTMP(frm->Edicion(), proveedor.IdEmpresa);
        platform::Query &cab = *frm->Edicion().MyQCompTMP();
        // Point of sale and number are read back from the draft header, after the type and the
        // supplier are in it.
        if (ExisteComprobanteDeEmisor(tipo, proveedor.IdEmpresa,
                cab.fieldByName(QStringLiteral("NroPtoVta")).asString(),
                cab.fieldByName(QStringLiteral("Numero")).asString(), false)) {
            frm->Edicion().BorrarComprobanteTmp();
            continue;
        }
        TRCompDetalle renglon;
        if (!ServiciosFacturador().EditarRenglonComprobante(renglon) || renglon.IdArticulo == 0) {
            frm->Edicion().BorrarComprobanteTmp();
            continue;
        }
        CargarRenglonDetalle(frm->Edicion(), renglon);
        recalcularTodo(frm->Edicion());
        // Set once the totals are done and just before finishing, which reads the header.
        fijarCabecera(frm->Edicion(), [](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_CondicionPago")).setAsInteger(1);
        });
        terminar(frm->Edicion());
        // The draft is removed whether or not the finishing step stored a voucher, so the next
        // round begins with none.
        frm->Edicion().BorrarComprobanteTmp();
        frm->TimerFront->stop();
        if (!MsjConfirmacion(QStringLiteral("Ingresa otro comprobante?.")))
            break;
    }
}

// Returns the id left by the edit and ignores the modal result; 0 when another editor is open.
qint32 PedidoVentaExpress()
{
    if (FacturadorYaAbierto())
        return 0;
    TEnterComoTabGuard enter(true);
    TPantallaFacturador frm(TFacturador::TFNPedidoArticulosExpress);
    frm->Edicion().EsExpress = true;
    frm->InicFacturador();
    frm->MostrarModal();
    return frm->Edicion().IdUltCompGenerado;
}

// Lets the caller start and fill the voucher through `preparar`, with the window appearing as soon
// as the draft exists. `idComp` is 0 when an editor was already open.
void AbrirFacturadorPreparado(
    TFacturador modo, const std::function<bool(TEdicionComprobante &)> &preparar, qint32 &idComp)
{
    idComp = 0;
    if (FacturadorYaAbierto())
        return;
    TEnterComoTabGuard enter(true);
    TPantallaFacturador frm(modo);
    TFrmFacturador *ventana = &*frm;
    // The window shows with the draft's panels, before the voucher starts on it.
    const QMetaObject::Connection mostrar = QObject::connect(&frm->Edicion(),
        &TEdicionComprobante::BorradorCreado, ventana, [ventana] { ventana->show(); });
    const bool listo = preparar(frm->Edicion());
    // Disconnected once the preparation ends, so a later draft on the same screen does not show
    // the window again.
    QObject::disconnect(mostrar);
    // Waiting needs both: a preparation that returned true and a window that is showing. Without a
    // visible window the wait is skipped.
    if (listo && frm->isVisible()) {
        frm->AplicarPermisosGrilla();
        frm->MostrarYEsperar();
    }
    frm->TimerFront->stop();
    idComp = frm->Edicion().IdUltCompGenerado;
}
