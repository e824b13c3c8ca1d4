#pragma once
// What the voucher browser ("Estado de Comprobantes") decides without its widgets: the SQL of its
// listing and of the grids rebuilt for each voucher, which buttons, tabs and panels a voucher of a
// type and state gets, the balance change that also sets paid or unpaid, the branch currency, and
// the routines of higher subsystems its buttons call (registered at start-up; until a subsystem
// provides one, the button says "Disponible próximamente.").

#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QStringList>

struct TServiciosNavegadorComprobantes
{
    // Printing (through the voucher's layout at its point of sale).
    platform::Hook<bool(
        bool electronico, bool deConcepto, qint32 idPtoVta, quint8 provincia, quint8 tipo)>
        AbrirFormularioComprobante;
    platform::Hook<void(const TRComprobante &comp, quint8 orden)> ImprimirComprobante;
    platform::Hook<quint8()> GetOrdenImpresionRenglones { [] { return quint8(0); } };
    platform::Hook<void(const TRComprobante &comp, quint8 orden)> ImprimirResumenComprobante;
    platform::Hook<void(qint32 idInventario)> ImprimirInventario;
    // Mail, outside integrations, books, expedition, journal entry, the tax agency's check.
    platform::Hook<void(const TRComprobante &comp)> EnviarComprobantePorMail;
    platform::Hook<void(qint32 id)> ExportarPami;
    platform::Hook<void(qint32 id)> EditarComprobanteLIva;
    platform::Hook<void(qint32 id)> MostrarExpedicionComprobante;
    platform::Hook<void(const TRComprobante &comp)> GenerarAsientoComprobante;
    platform::Hook<void(const TRComprobante &comp)> ConstatarComprobanteFE;
    // The agency's code-check page in an embedded browser, filled with a received voucher's
    // data (the browser is linked only by the program).
    platform::Hook<void(const QString &direccion, const QString &nroDocReceptor,
        const QString &codigo, const QString &nroPtoVta, const QString &nroComprobante,
        const QString &cuitEmisor, TDateTime fechaEmision, quint8 tipoComprobante, quint8 tipoDoc,
        const TImporte &importe)>
        MostrarWebVerificaCAIE;
    // Current accounts: the financing parameters screen on the voucher's parameters, the
    // company's balance, the seller's commission paid as if a collection applied the voucher.
    platform::Hook<void(qint32 id, const QString &titulo)> MostrarFinanciacionComprobante;
    platform::Hook<TImporte(qint32 idEmpresa)> GetSaldoEmpresa { [](qint32) {
        return TImporte();
    } };
    platform::Hook<void(const TRComprobante &comp, TAComprobantesImpagos &impagos)>
        PagarComisionesVendedor;
    // Treasury: a cheque on the cheque screen.
    platform::Hook<void(qint64 idCheque)> MostrarCheque;
    // The voucher picker: the vouchers of those types and states, one chosen into comp.
    platform::Hook<TModalResult(const QString &titulo, const SetOfTipoComprobante &tipos,
        const SetOfEstadoComprobante &estados, TRComprobante &comp)>
        MostrarComprobantes;

    TServiciosNavegadorComprobantes();
};

TServiciosNavegadorComprobantes &ServiciosNavegadorComprobantes();

// ---- Currency ---------------------------------------------------------------------------------

// GetMonedaSucursal and GetNombreDivisa: vouchers/divisassucursal.h.

// ---- SQL --------------------------------------------------------------------------------------

// The listing's column list and FROM, alias F, without WHERE.
QStringList SqlListadoNavegador();
// "WHERE " and the conditions joined with "AND": the types, the states (each when not empty) and
// the user-scoped filter of the flags (entity, branch, denied points of sale, not deleted).
QString WhereListadoNavegador(
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados);
// The header of the voucher :id with its type, state, seller and VAT-condition names.
QStringList SqlCabeceraNavegador();
// Grids of the voucher :id: lines (for type :tipo), the vouchers that apply to it, the vouchers
// it applies to, its means of payment, its VAT rows and its other taxes.
QStringList SqlRenglonesNavegador(bool conPendientes);
QStringList SqlImputacionesNavegador();
QStringList SqlAfectadosNavegador();
QStringList SqlConformacionNavegador();
QStringList SqlTasasIVANavegador();
QStringList SqlOtrosTributosNavegador();

// ---- What a voucher shows -------------------------------------------------------------------

// What the rules read of the voucher and of the user.
struct TDatosReglasNavegador
{
    quint8 Tipo = 0;
    quint8 Estado = 0;
    bool Electronico = false;
    bool ElectronicoAutorizado = false;
    bool Fiscal = false;
    bool CompletoMySql = false;
    bool Supervisor = false;
    bool EditarLIvaHabilitada = false; // ActCompABMLIva
    bool ContabilidadHabilitada = false; // ActUsaContabilidad
    bool CobradoresHabilitada = false; // ActCobradores
    bool IniExportarAPAMI = false;
    bool IniEsZuneks = false;
};

struct TReglasNavegador
{
    bool VendedorVisible = false; // "Cambiar &Vendedor"
    bool EliminarHabilitado = false;
    bool AnularHabilitado = false;
    bool EstadoHabilitado = false; // "Cambiar &Estado"
    bool SaldoVisible = false; // "Cambiar &Saldo"
    bool ImprimirHabilitado = false;
    bool FinanciacionHabilitada = false;
    bool EditarVisible = false;
    bool AsientoVisible = false;
    bool PamiVisible = false;
    bool ResumenVisible = false;
    bool ConformacionVisible = false; // tab
    bool DetalleVisible = false; // tab
    bool EntregadoPendienteVisible = false; // line columns
    bool PanelVendedorVisible = false;
    bool EtiquetaCobrador = false; // the seller panel reads "Cobrador"
    bool FechaPagoVisible = false;
    bool FechaLIvaVisible = false;
};

TReglasNavegador ReglasNavegador(const TDatosReglasNavegador &d);

// The type's lines carry delivered and pending quantities (work orders, orders and quotes).
bool TipoConPendientes(quint8 tipo);

// ---- Changes ----------------------------------------------------------------------------------

// "Cambiar &Estado" applies: T in {10}, orders and quotes or delivery notes, and the voucher is
// neither annulled nor already finished or invoiced.
bool PuedeCambiarEstadoPendientes(quint8 tipo, quint8 estado);
// The state it offers: 7 "Facturado" for delivery notes, else 42 "Finalizado".
quint8 EstadoFinalPendientes(quint8 tipo);

// Stores the balance (cut to 2 decimals) and the state it implies, 1 paid at 0 and 2 unpaid
// otherwise, as one unit of work; false (nothing changed) for id 0 or a server error.
bool CambiarSaldoComprobante(qint32 id, const TImporte &saldo);
