#pragma once
// The ways the rest of the system opens the invoicing screen or has it store a voucher without
// showing it. At most one window exists: every routine refuses while one is open.

#include "companies/empresa.h"
#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "invoicing/facturador.h"
#include "vouchers/registroscomprobantes.h"

class TEdicionComprobante;
struct TCompartidoLoteComprobantes;

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// True, after telling the user, while the invoicing window is open.
bool FacturadorYaAbierto();
// Opens the screen in a mode. Stock movements are modal and return the screen's modal result;
// every other mode waits, the rest of the program usable, until the screen is hidden, and
// returns NoButton. idComp receives the last voucher the screen stored (0: none).
TModalResult AbrirFacturador(TFacturador modo, qint32 &idComp);
// Opens the screen on a stored voucher (express invoicing of a quote or order).
TModalResult AbrirFacturadorConComprobante(
    const TRComprobante &comp, bool copiarRenglones, bool modal, qint32 &idComp);
// Stores a voucher from a header and up to 128 line records without building the screen (refused
// while the screen or another such save is open); a header without a point of sale takes the
// workstation's default one.
// enUnidad: the caller's step inside the save's unit, before the number (see
// TEdicionComprobante::PasoEnUnidad); tablasEnUnidad: the tables it writes.
bool FacturarComprobanteDirecto(TFacturador modo, const TRComprobante &comp,
    const TARCompDetalle &detalles, qint32 &idComp, const QString &nota, bool muestraDlgs,
    const std::function<bool(const TRComprobante &)> &enUnidad = {},
    const QString &tablasEnUnidad = {});
// The express save's draft filling, on an edit whose new draft was just created: the company, the
// start, the header's date, number, concept and note, the lines and their totals, written once
// when the edit's DiferirBorrador had it filled in memory. False when the start stopped (told).
bool LlenarBorradorDirecto(TEdicionComprobante &ed, const TRComprobante &comp,
    const TARCompDetalle &detalles, const QString &nota);
// While one lives, the express saves of FacturarComprobanteDirecto share one draft heartbeat (one
// worker and one server connection), purge stale drafts once and read the VAT rates, settings and
// names once, and the company rows it was given: a run that stores many vouchers holds one across
// them.
class TLoteFacturacionDirecta
{
public:
    TLoteFacturacionDirecta();
    ~TLoteFacturacionDirecta();
    TLoteFacturacionDirecta(const TLoteFacturacionDirecta &) = delete;
    TLoteFacturacionDirecta &operator=(const TLoteFacturacionDirecta &) = delete;
    // The rows of the companies the batch bills, read once (CargarEmpresasPorId): a voucher for
    // one of them takes its header's company from here instead of reading the row again.
    void UsarEmpresas(QHash<qint64, TREmpresa> empresas);

private:
    TMemoConsultas m_memo;
    std::shared_ptr<TCompartidoLoteComprobantes> m_compartido;
    std::shared_ptr<TCompartidoLoteComprobantes> m_anterior;
    QHash<qint64, TREmpresa> m_empresas;
    const QHash<qint64, TREmpresa> *m_empresasAnteriores;
};
// Edits a stored quote or order (sales or purchase) on a modal screen.
TModalResult EditarPresupuestoPedido(qint32 idComp, bool puedeSuperarCantidad);
// The cash book's express purchases: supplier, type and one line each, stored without showing
// the screen, until the user stops. A number the supplier already used restarts the pass.
void CompraExpress();
// The express sales order, modal; the stored voucher's id (0: none).
qint32 PedidoVentaExpress();

// Opens the window in a mode with Enter-as-Tab on and lets `preparar` start and fill its edit
// (the window shows once the draft is created); when it answers true and the window is still
// shown, waits (the rest of the program usable) until it is hidden. idComp receives the last
// voucher the window stored (0: none). Refused while a window is open.
void AbrirFacturadorPreparado(
    TFacturador modo, const std::function<bool(TEdicionComprobante &)> &preparar, qint32 &idComp);

// The mode a quote or order of that type is edited in; -1 for other types.
int ModoEdicionPresupuestoPedido(int tipo);
