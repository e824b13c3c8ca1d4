#pragma once
// Financing of debts: the entity's default conditions, the parameters of each financing and the
// vouchers they govern, the instalments of a financing, and the interest of overdue vouchers,
// computed or recorded as interest vouchers with one row per period.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/registrocolumnas.h"
#include "vouchers/tiposcomprobantes.h"

#include <QChar>
#include <QList>
#include <QString>
#include <array>
#include <span>
#include <vector>

class TProgresoTrabajo;
struct TREmpresa;
struct TRComprobante;

inline const QString kMetodoAcumulativo = QStringLiteral("Acumulativo");
inline const QString kMetodoSobreCapital = QStringLiteral("Sobre Capital");
inline const QString kAplicacionMensual = QStringLiteral("Mensual");
inline const QString kAplicacionDiaria = QStringLiteral("Diaria");

// Which days of the week accrue interest, Monday first.
struct TDiasInteres
{
    bool CalculaLunes = true, CalculaMartes = true, CalculaMiercoles = true, CalculaJueves = true,
         CalculaViernes = true, CalculaSabado = false, CalculaDomingo = false;
    // The flag of the date's weekday.
    bool Cuenta(TDateTime fecha) const;
};

// The weekday flags, Monday first.
std::array<bool TDiasInteres::*, 7> MiembrosDiasInteres();

// One FinanciacionParam row.
struct TRFinanciacionParametros : TDiasInteres
{
    qint64 IdFinanciacionParam = 0;
    qint64 IdCompFinanciacion = 0;
    qint64 IdEmpresa = 0;
    TDateTime Fecha = 0;
    bool Cancela = false;
    TDateTime FechaCancela = 0;
    QString Metodo; // 20
    QString Aplicacion; // 10
    TImporte PorcInteres;
    QChar Divisa;
    TImporte CotizacionDivisa;
    bool CalculaPorVenc = false;
    quint8 DiaVencimiento = 0;
    TImporte Importe;
    QString Observacion;
    quint8 Estado = 0;
};
std::span<const TColumnaRegistro<TRFinanciacionParametros>> ColumnasFinanciacionParam();

// The entity's default conditions (its DatosFinanciacion row).
struct TRDatosFinanciacion : TDiasInteres
{
    qint64 IdDatoFinanciacion = 0;
    QString Metodo;
    QString Aplicacion;
    TImporte PorcInteresGral;
    QChar DivisaGral;
    bool CalculaPorVenc = false;
    quint8 DiaVencimiento = 0;
    bool CalculaAutoInicSistema = false;
    QString CompsINAplicaInteres;
};

// The current entity's conditions (not deleted); false when it has none.
bool CargarDatosFinanciacion(TRDatosFinanciacion &d);
// Creates the entity's row with the table's defaults when it has none.
void CrearDatosFinanciacion();
// Writes the conditions back to their row; false after a message when refused.
bool GrabarDatosFinanciacion(const TRDatosFinanciacion &d);

// New parameters from the entity's conditions for the company from that date (cancellation one
// year later, the currency at its current value, active); false without conditions.
bool InicializarFinanciacionParam(qint64 idEmpresa, TRFinanciacionParametros &p, TDateTime fecha);
// The row of the id that is not deleted; false for 0 or none (the record then cleared).
bool CargarFinanciacionParam(qint64 id, TRFinanciacionParametros &p);
// Stores a new row (inside the caller's unit, or in one of its own) and writes the id its insert
// got into the record; false when the server refused it (outside a unit, after a message).
bool InsertarFinanciacionParam(TRFinanciacionParametros &p);
// Links the voucher to the parameters; false when either is 0 or the server refused it.
bool InsertarFinanciacionParamComprobante(qint64 idComprobante, qint64 idParam);
// Links many vouchers to the parameters in one statement; false as the one above.
bool InsertarFinanciacionParamComprobantes(const QList<qint64> &idsComprobantes, qint64 idParam);
// The parameters of the voucher's newest live link; 0 when none.
qint64 GetIdFinanciacionParamComprobante(qint64 idComprobante);
// The due date of the newest live instalment that applies to the voucher; 0 when none.
TDateTime GetUltimoComprobanteAfectado(qint64 idComprobante);

// ---- Interest -----------------------------------------------------------------------------------

struct TPeriodoInteres
{
    TDateTime Fecha = 0; // the running date of the period
    TImporte Base; // the amount then (after adding it, for "Acumulativo")
    TImporte Interes;
};

struct TCalculoInteres
{
    bool Valido = false; // false: an amount of 0 or a start after the end
    TImporte Interes; // cut to the decimals asked
    std::vector<TPeriodoInteres> Periodos; // the periods that counted
    TDateTime UltimaFecha = 0; // the last running date
};

// The interest of the amount from `desde` to `hasta`: one period per day ("Diaria") or per
// average month of 30.4375 days ("Mensual"), each moving the running date one day on; a period
// whose weekday does not count adds nothing. "Acumulativo" cuts each period to `decimales` and
// adds it to the base of the next; "Sobre Capital" keeps the base and cuts only the total.
TCalculoInteres CalcularInteres(const TRFinanciacionParametros &p, TDateTime desde, TDateTime hasta,
    const TImporte &importe, int decimales);

// Records the interest of the overdue voucher as an interest voucher (57) of the parameters'
// company with one ComprobantesIntereses row per counted period, its ledger row, its relation to
// the overdue voucher and its link to the parameters, in one unit under the overdue voucher's
// row lock. The periods start no earlier than the day after the voucher's last recorded row, so
// running it again (here or on another workstation) records nothing new. The interest recorded
// (0 when nothing was due); false when the inputs are refused or the unit failed.
bool RegistrarInteresesVencido(const TRFinanciacionParametros &p, qint64 idVencido, int decimales,
    TDateTime desde, TDateTime hasta, const TImporte &importe, TImporte &interes);

// The interest of every overdue voucher (state 2, due before the limit) of those types of the
// company (0: all) that has parameters: computed, or recorded voucher by voucher (each in its own
// unit; the progress window's "Cancelar" stops between two vouchers). False for no types.
bool CalcularInteresesEmpresa(const SetOfTipoComprobante &tipos, qint64 idEmpresa, int decimales,
    TDateTime limite, bool soloCalcular, TImporte &total, TProgresoTrabajo *progreso = nullptr);

// The interest rows of an interest voucher take the state (borrar: deleted for good); true for
// an id of 0 or less.
bool AnularInteresesComprobante(qint64 idInteres, bool borrar, quint8 estado);

// ---- Instalments ----------------------------------------------------------------------------

struct TGeneracionCuotas
{
    qint64 IdFinanciado = 0; // the financed voucher
    qint64 IdParam = 0;
    int PrimerNro = 1;
    int Cantidad = 0;
    TDateTime Fecha = 0, Vence = 0, Vence2 = 0; // of the first instalment
    TImporte Importe; // of each instalment
};

// "Cuota k de <Mes> <año>".
QString ConceptoCuota(int numero, TDateTime fecha);

// The instalments, numbered from the first number given, each one month after the previous
// (dates and both due dates), with the concept, the amount, the due totals with their interest
// to each due date (whole units), unpaid, linked to the parameters, posted to the company's
// account and applied to the financed voucher: all in one unit, or nothing. The ids of the new
// instalments in order, comma separated; empty (after a message) when refused.
QString GenerarCuotasFinanciacion(const TGeneracionCuotas &g, TProgresoTrabajo *progreso = nullptr);

// A new financing of the company: its voucher (40, dated and due at the parameters' date, the
// amount owed and unpaid), its ledger row, the cash row of the amount paid out, the parameters
// and their link to the voucher, all in one unit; false after a message when refused.
bool GenerarFinanciacion(const TREmpresa &e, TRFinanciacionParametros &p, TRComprobante &comp);

// The live instalments (39, not annulled or deleted) that apply to the voucher.
int CantidadCuotasVivas(qint64 idFinanciacion);

// The hooks of the annulment, the browser and the menu.
void RegistrarFinanciacion();
