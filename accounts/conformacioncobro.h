#pragma once
// The composition of a collection, payment, bank deposit or sale of cheques: what the amount to
// apply is made of (cash in the local and in one foreign currency, the company's credit, and the
// rows of the nine work tables: cheques, transfers, cards, withholdings and credit notes), its
// totals, the balance rule of "Terminar", the concept and the VAT rows. No widgets: the form is a
// view over it, the collections without a form fill it directly, and so do the tests.
//
// The work tables are per-connection temporary tables of the main connection, dropped and made
// again by CrearTablasTrabajo() before anything is typed, so that the save's unit of work only
// reads them.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/origenimputacion.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QString>
#include <functional>
#include <memory>

// The in-memory row of the other taxes, VAT and net taxed amount of a payment.
struct TVTTOT
{
    quint8 IdTasaIVA = 5;
    TImporte PorcIVA { 21 };
    TImporte ImporteOT;
    TImporte ImporteIVA;
    TImporte NetoGrabado;
};

// The names of the nine work tables, in the order the save reads them.
namespace TablasConformacion {
inline constexpr const char *Transferencias = "CobroConfTrfBco";
inline constexpr const char *Cheques = "CobroConfCheques";
inline constexpr const char *Tarjetas = "CobroConfTarjetas";
inline constexpr const char *RetIva = "CobroConfRetIva";
inline constexpr const char *RetGan = "CobroConfRetGan";
inline constexpr const char *RetSUSS = "CobroConfRetSUSS";
inline constexpr const char *RetIB = "CobroConfRetIB";
inline constexpr const char *RetOtraRet = "CobroConfRetOtraRet";
inline constexpr const char *NotasCredito = "CobroConfNotasCredito";
} // namespace TablasConformacion

class TConformacionCobro
{
public:
    TConformacionCobro(TOperCobranza op, TOrigenImputacion origen,
        const TAComprobantesImpagos &impagos, const TImporte &importe, const TREmpresa &empresa);

    // Totals cleared, the date (empty: the server's), the branch's currencies, the company's
    // balance and the workstation's point of sale.
    void InicializarConformacion(TDateTime fecha);
    // The concept, the ids of the applied vouchers, what stays unpaid in them, their VAT rows and
    // other taxes in proportion to what is paid; without vouchers the operation's own concept
    // (and, for a collection or payment, one VAT row at 21% of the amount).
    void ArmarConceptoEIVA();
    // Drops and creates the nine work tables on the main connection.
    static void CrearTablasTrabajo();
    // Every total from the cash amounts, the credit applied and the work tables (repeated
    // cheques and cheques without number or amount removed), the remaining amount and the new
    // balance, and whether "Terminar" may run (PuedeTerminar, with the reason in MensajeEstado).
    void RecalcularTotales();
    // The excess question applies: something was composed over the amount while vouchers are
    // loaded and either they leave a balance or the company has other unpaid vouchers.
    bool HayExcedenteReimputable() const;

    TOperCobranza TOper;
    TOrigenImputacion OrigenImputacion;
    std::unique_ptr<TAComprobantesImpagos> CImpagos;
    TREmpresa E;
    TImporte ImpAImputar;
    TImporte TotalOTFacturas;
    TImporte TotSaldoCtaCte;
    TImporte TotTrfBco;
    TImporte TotCheques;
    TImporte TotTarjetas;
    TImporte TotRet;
    TImporte TotNCs;
    TImporte TotalPantalla;
    TImporte TotalTotal;
    TImporte CtaCteSaldoActual;
    TImporte CtaCteSaldoNuevo;
    TImporte SaldoNoImputado;
    QChar DivisaOperacion;
    QChar DivisaExtranjeraEfectivoCaja;
    QString Nota;
    qint32 IdPtoVtaConformacion = 0;
    QString IdsCompsIN;
    TARCompIVA ACIVA;
    TVTTOT VTTOT;

    // What the form's controls hold.
    TDateTime Fecha = 0;
    QString Concepto;
    TImporte EfectivoLocal; // in DivisaOperacion
    TImporte EfectivoExtranjero; // in DivisaExtranjeraEfectivoCaja
    TImporte Restan; // amount to apply less the composed total, both cut to 2 decimals
    bool PuedeTerminar = false;
    QString MensajeEstado;
    // Where the save's progress shows (the form's status text); none without a form.
    std::function<void(const QString &)> MostrarEstado;

    // Withholdings of a payment: the class-M box, a run stopped on an outdated registry (the
    // operation cannot finish until a later run completes), and the last calculation messages
    // of the gross-income and income-tax sub-pages.
    bool FacturasClaseM = false;
    bool RetencionesPendientes = false;
    QString MensajeRetIB;
    QString MensajeRetGan;
};
