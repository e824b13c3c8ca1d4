#pragma once
// Projects: the sale of an installation paid over time. A project is a voucher of type 121 plus
// one Proyectos row with what the voucher cannot hold (holders, guarantors, place, dates, the
// agreed advance and ten packs of instalments). Its advances (93), expenses (94) and instalments
// (39) apply to the project voucher and carry the project's financing parameters.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/registrocolumnas.h"

#include <QString>
#include <array>

struct TRComprobante;
struct TRFinanciacionParametros;

constexpr int kSlotsProyecto = 10;
constexpr int kPacksCuotas = 10;

struct TRProyecto
{
    qint64 IdProyecto = 0;
    qint64 IdEntidad = 0;
    qint32 IdSucursal = 0;
    qint64 IdComp = 0;
    TDateTime FechaAlta = 0;
    TDateTime FechaVence = 0;
    TDateTime FechaVenceAnticipo = 0;
    TDateTime FechaEntrega = 0;
    qint32 IdProyMod = 0;
    QString Modelo; // 80
    qint32 IdCondicionPago = 0;
    QString Descripcion; // 80
    // Id_Emp1 (the holder) .. Id_Emp10; 0: free slot.
    std::array<qint64, kSlotsProyecto> IdEmp {};
    std::array<qint64, kSlotsProyecto> IdGarante {};
    qint64 IdVendedor = 0;
    qint64 IdEmpLugEntrega = 0;
    TDateTime FechaVenceCuotas = 0;
    // Pack N is index N - 1.
    std::array<qint32, kPacksCuotas> CantCuotas {};
    std::array<TImporte, kPacksCuotas> ImpCuotas {};
    std::array<QString, kPacksCuotas> IdCompINCuotas {};
    TImporte ImpSenia;
    TImporte Total;
    TImporte TotalM2;
    QString Comentario;
    qint32 Estado = 0;

    qint64 Titular() const { return IdEmp[0]; }
};

// The columns of a Proyectos row, as the program reads them.
std::span<const TColumnaRegistro<TRProyecto>> ColumnasProyecto();

// ---- Dates of a new project ---------------------------------------------------------------------

// Months added one at a time, each to the same day of the next month or to that month's last day
// when the day does not exist there: the day can only move down (31 January, 29 February, 29
// March ...).
TDateTime SumarMesesProyecto(int cantidad, TDateTime fecha);
// The first instalment's due date: the first of the next month plus (day of payment - 1) days.
TDateTime FechaPrimeraCuotaProyecto(TDateTime fecha, int diaVencimiento);
// The date by which the agreed advance must be paid: six months on.
TDateTime FechaVenceAnticipoProyecto(TDateTime fecha);

// ---- The row ------------------------------------------------------------------------------------

// The Proyectos row of the project voucher; false (record cleared) when there is none.
bool CargarProyecto(qint64 idComp, TRProyecto &p);

// Creates the Proyectos row of a stored project voucher (whose Concepto holds the holder's name)
// and its financing parameters, linked to the voucher. False for a voucher that is not a stored
// type 121. Inside a caller's unit a server error throws (the unit rolls back); outside one
// nothing stays and false is the answer.
bool InsertarProyecto(const TRComprobante &comp, const TRFinanciacionParametros &param);

// A new project for the customer dated `fecha` at the point of sale, in one unit: the customer's
// row locked, the rule of one project per customer checked, the voucher numbered with its
// Proyectos row, parameters and link. False after a message when refused (nothing stored, no
// number used); comp holds the stored voucher otherwise.
bool NuevoProyecto(qint32 idEmpresa, TDateTime fecha, qint32 idPtoVta, TRComprobante &comp);
// A voucher owed in full: the amount as its subtotal, total and balance, and unpaid.
void ImpagoPorImporte(TRComprobante &c, const TImporte &importe);
// "La cuenta <código> - <nombre> , ya tiene proyecto asignado, genere una nueva cuenta."
QString MensajeProyectoExistente(const QString &codigo, const QString &nombre);
// The customer already has a live project voucher.
bool TieneProyecto(qint32 idEmpresa);

// Writes one column of the project row (its name one of the row's own columns, never outside
// text); false after a message on a server error.
bool GrabarColumnaProyecto(qint64 idComp, const QString &columna, const QVariant &valor);

// ---- Slots of holders and guarantors ------------------------------------------------------------

// The company takes the first free slot (from 1, or from 2 for co-holders); the slot number, or 0
// when all are taken.
int OcuparSlot(std::array<qint64, kSlotsProyecto> &huecos, qint64 idEmpresa, int desde);
// Clears the first slot holding the company; its number, or 0 when none.
int LiberarSlot(std::array<qint64, kSlotsProyecto> &huecos, qint64 idEmpresa, int desde);
