/*
 * Creates and loads the Proyectos row that goes with a project voucher, works out its dates, and
 * manages its slots of holders and guarantors. One table pairs column names with record members,
 * and CargarProyecto reads through it. NuevoProyecto drives creation: in one unit it locks the
 * customer, checks for an existing project, prepares the voucher and hands InsertarProyecto to the
 * numbering as a callback, so voucher, row and financing parameters are stored or dropped
 * together. Failures inside a unit are thrown, as that is what undoes the earlier steps. The slot
 * functions change only the array in memory.
 */
#include "operations/proyectos/proyectos.h"

#include "accounts/financiacion/financiacion.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturaregistro.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/registroscomprobantes.h"

#include <cmath>

namespace {

// Voucher state, set on the project voucher and by ImpagoPorImporte; not to be mixed with kActivo,
// which goes into the Estado of the Proyectos row.
constexpr quint8 kImpago = 2;
constexpr int kActivo = 20;

using R = TRProyecto;
using F = TFormaColumna;

// Five columns per pack: the number is pasted into the column name and lowered by one for the
// array, so PACK(3) ties CantCuotas3 to CantCuotas[2]. It also covers Id_Emp and Id_Garante, which
// works because slots and packs both number ten. The last entry has no trailing comma; the table
// supplies it after each PACK(n).
#define PACK(n)                                                                                    \
    { "Id_Emp" #n, F::Entero, MIEMBRO_REGISTRO(R, IdEmp[n - 1]) },                                 \
        { "Id_Garante" #n, F::Entero, MIEMBRO_REGISTRO(R, IdGarante[n - 1]) },                     \
        { "CantCuotas" #n, F::EnteroCero, MIEMBRO_REGISTRO(R, CantCuotas[n - 1]) },                \
        { "ImpCuotas" #n, F::Importe, MIEMBRO_REGISTRO(R, ImpCuotas[n - 1]) },                     \
    {                                                                                              \
        "IdCompINCuotas" #n, F::Texto, MIEMBRO_REGISTRO(R, IdCompINCuotas[n - 1])                  \
    }

// clang-format off
const TColumnaRegistro<R> kColumnas[] = {
    { "Id_Proyecto", F::Entero, MIEMBRO_REGISTRO(R, IdProyecto), 0, NoSeEscribe },
    { "Id_Entidad", F::Entero, MIEMBRO_REGISTRO(R, IdEntidad) },
    { "Id_Sucursal", F::Entero, MIEMBRO_REGISTRO(R, IdSucursal) },
    { "Id_Comp", F::Entero, MIEMBRO_REGISTRO(R, IdComp) },
    { "FechaAlta", F::Fecha, MIEMBRO_REGISTRO(R, FechaAlta) },
    { "FechaVence", F::Fecha, MIEMBRO_REGISTRO(R, FechaVence) },
    { "FechaVenceAnticipo", F::Fecha, MIEMBRO_REGISTRO(R, FechaVenceAnticipo) },
    { "FechaEntrega", F::Fecha, MIEMBRO_REGISTRO(R, FechaEntrega) },
    { "Id_ProyMod", F::Entero, MIEMBRO_REGISTRO(R, IdProyMod) },
    { "Modelo", F::Texto, MIEMBRO_REGISTRO(R, Modelo), 80 },
    { "Id_CondicionPago", F::Entero, MIEMBRO_REGISTRO(R, IdCondicionPago) },
    { "Descripcion", F::Texto, MIEMBRO_REGISTRO(R, Descripcion), 80 },
    { "Id_Vendedor", F::Entero, MIEMBRO_REGISTRO(R, IdVendedor) },
    { "Id_EmpLugEntrega", F::Entero, MIEMBRO_REGISTRO(R, IdEmpLugEntrega) },
    { "FechaVenceCuotas", F::Fecha, MIEMBRO_REGISTRO(R, FechaVenceCuotas) },
    PACK(1), PACK(2), PACK(3), PACK(4), PACK(5), PACK(6), PACK(7), PACK(8), PACK(9), PACK(10),
    { "ImpSenia", F::Importe, MIEMBRO_REGISTRO(R, ImpSenia) },
    { "Total", F::Importe, MIEMBRO_REGISTRO(R, Total) },
    { "TotalM2", F::Importe, MIEMBRO_REGISTRO(R, TotalM2) },
    { "Comentario", F::Texto, MIEMBRO_REGISTRO(R, Comentario) },
    { "Estado", F::EnteroCero, MIEMBRO_REGISTRO(R, Estado) },
};
// clang-format on

#undef PACK

} // namespace

// The span points at a constant table with static lifetime, so callers may keep it.
std::span<const TColumnaRegistro<TRProyecto>> ColumnasProyecto()
{
    return kColumnas;
}

// A cantidad of zero or less leaves the date as it was. Since each step starts from the previous
// result, 31 January plus two months gives 28 February and then 28 March in a common year, not 31
// March.
TDateTime SumarMesesProyecto(int cantidad, TDateTime fecha)
{
    if (EsFechaVacia(fecha))
        return 0;
    // The time of day is the fraction of the TDateTime; it is set aside because QDate holds whole
    // days, and added back at the end.
    const TDateTime hora = fecha - std::floor(fecha);
    QDate f = FechaAQDate(fecha);
    for (int i = 0; i < cantidad; ++i) {
        // Stepping from day 1 finds the next month and its length whatever the current day is, and
        // carries December into January of the next year.
        const QDate primero = QDate(f.year(), f.month(), 1).addMonths(1);
        f = QDate(primero.year(), primero.month(), qMin(f.day(), primero.daysInMonth()));
    }
    return QDateAFecha(f) + hora;
}

// For a date of 15 March and day 10, 9 days are added to 1 April, giving 10 April; day 0 gives 1
// April.
TDateTime FechaPrimeraCuotaProyecto(TDateTime fecha, int diaVencimiento)
{
    // A day of payment that was never set counts as the first of the month.
    return SumarDias(qMax(diaVencimiento, 1) - 1, PrimerDiaMesSiguiente(fecha));
}

// Inherits the month-by-month clamping: 31 August passes through 30 September and ends on the last
// day of February.
TDateTime FechaVenceAnticipoProyecto(TDateTime fecha)
{
    return SumarMesesProyecto(6, fecha);
}

bool CargarProyecto(qint64 idComp, TRProyecto &p)
{
    p = TRProyecto();
    return LeerRegistroDtMod(ColumnasProyecto(),
        { QStringLiteral("SELECT * FROM Proyectos"), QStringLiteral("WHERE (Id_Comp = :comp)"),
            QStringLiteral("LIMIT 1") },
        QStringLiteral("comp"), idComp, p);
}

// Here param supplies only the day of payment for the first due date. The parameters stored for
// the project are a separate record, initialised below from the company and the voucher's date.
bool InsertarProyecto(const TRComprobante &comp, const TRFinanciacionParametros &param)
{
    if (comp.IdComprobante == 0 || comp.TipoComprobante != TipoCmp::Proyecto)
        return false;
    return EjecutarEnUnidadLeida([&] {
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO Proyectos(Id_Comp, Id_Entidad, Id_Sucursal, FechaAlta, "
                             "FechaVenceCuotas, FechaVenceAnticipo, Id_Emp1, Id_Vendedor, "
                             "Descripcion, Estado)VALUES"),
                QStringLiteral("(:comp, :entidad, :sucursal, :alta, :cuotas, :anticipo, "
                               ":empresa, :vendedor, :descripcion, :estado)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("comp")).setAsInteger(comp.IdComprobante);
                EnteroParam(q.paramByName(QStringLiteral("entidad")), GetIdEntidad());
                EnteroParam(q.paramByName(QStringLiteral("sucursal")), comp.IdSucursal);
                FechaParam(q.paramByName(QStringLiteral("alta")), comp.Fecha);
                FechaParam(q.paramByName(QStringLiteral("cuotas")),
                    FechaPrimeraCuotaProyecto(comp.Fecha, param.DiaVencimiento));
                FechaParam(q.paramByName(QStringLiteral("anticipo")),
                    FechaVenceAnticipoProyecto(comp.Fecha));
                // The voucher's company becomes the holder, slot 1; the other holder and guarantor
                // slots are not written here.
                EnteroParam(q.paramByName(QStringLiteral("empresa")), comp.IdEmpresa);
                EnteroParam(q.paramByName(QStringLiteral("vendedor")), comp.IdVendedor);
                TextoParam(q.paramByName(QStringLiteral("descripcion")), comp.Concepto, 80);
                q.paramByName(QStringLiteral("estado")).setAsInteger(kActivo);
            });
        // The project's own parameters, from the entity's conditions.
        TRFinanciacionParametros p;
        CrearDatosFinanciacion();
        // The Proyectos row is already inserted at this point, so a failure has to throw: a plain
        // return would leave a project without parameters.
        if (!InicializarFinanciacionParam(comp.IdEmpresa, p, comp.Fecha))
            throw EKzError(QStringLiteral("No se pudieron inicializar los parámetros de "
                                          "financiación del proyecto."));
        // The order matters: the link takes its id from p, and the short circuit skips it when the
        // parameters could not be inserted.
        if (!InsertarFinanciacionParam(p)
            || !InsertarFinanciacionParamComprobante(comp.IdComprobante, p.IdFinanciacionParam))
            throw EKzError(QStringLiteral(
                "No se pudieron grabar los parámetros de financiación del proyecto."));
    });
}

QString MensajeProyectoExistente(const QString &codigo, const QString &nombre)
{
    return QStringLiteral("La cuenta ") + codigo + QStringLiteral(" - ") + nombre
        + QStringLiteral(" , ya tiene proyecto asignado, genere una nueva cuenta.");
}

bool TieneProyecto(qint32 idEmpresa)
{
    return ContarComprobantesTipoEmpresa(TipoCmp::Proyecto, idEmpresa) > 0;
}

// Changes only the record in memory; storing it is left to the caller.
void ImpagoPorImporte(TRComprobante &c, const TImporte &importe)
{
    c.SubTotal = importe;
    c.Total = importe;
    c.Saldo = importe;
    c.Estado = kImpago;
}

// Works on a local voucher and copies it out only on success, so a refused project leaves the
// caller's comp untouched.
bool NuevoProyecto(qint32 idEmpresa, TDateTime fecha, qint32 idPtoVta, TRComprobante &comp)
{
    TRComprobante nuevo;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            // Two workstations creating a project for one customer wait for each other here.
            EjecutarEnUnidad(
                { QStringLiteral("SELECT Id_Empresa FROM Empresas"),
                    QStringLiteral("WHERE (Id_Empresa = :empresa)"), QStringLiteral("FOR UPDATE") },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
                });
            TREmpresa e;
            if (!CargarEmpresa(TEmpresasOrdenadasX::EmpOrdXId, idEmpresa, e))
                throw EKzError(QStringLiteral("No se encuentra la cuenta del proyecto."));
            // Must stay after the row lock: checked earlier, two workstations could both find no
            // project and both create one.
            if (TieneProyecto(idEmpresa))
                throw EKzError(MensajeProyectoExistente(e.Codigo, e.Nombre));
            nuevo = TRComprobante();
            nuevo.IdPtoVta = idPtoVta;
            nuevo.Fecha = fecha;
            PrepararComprobanteNuevo(e, TipoCmp::Proyecto, nuevo);
            // Set again after the preparation, so the project carries the caller's date whatever
            // that call left in the record.
            nuevo.Fecha = fecha;
            nuevo.Estado = kImpago;
            // InsertarProyecto later copies Concepto into the row's Descripcion, so the holder's
            // name must be in place before the insert.
            AsignarTexto(nuevo.Concepto, e.Nombre, 80);
            TRFinanciacionParametros param;
            InicializarFinanciacionParam(idEmpresa, param, fecha);
            // The callback receives the voucher as c and must use that one: InsertarProyecto
            // refuses a voucher whose id is still 0.
            const bool guardado = InsertarComprobanteNumerado(
                nuevo, [&](const TRComprobante &c) { return InsertarProyecto(c, param); });
            if (!guardado)
                throw EKzError(QStringLiteral("No se grabó el proyecto."));
        },
        QStringLiteral("No se grabó el proyecto."));
    if (ok)
        comp = nuevo;
    return ok;
}

// A column name cannot be a bound parameter, so it is placed in the statement text, while the
// value is bound: "ImpSenia" gives SET ImpSenia = :valor.
bool GrabarColumnaProyecto(qint64 idComp, const QString &columna, const QVariant &valor)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE Proyectos SET %1 = :valor").arg(columna),
            QStringLiteral("WHERE (Id_Comp = :comp)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("valor")).setValue(valor);
            q.paramByName(QStringLiteral("comp")).setAsInteger(idComp);
        },
        QStringLiteral("No se pudo grabar el proyecto"));
}

// Slots count from 1, so desde must be at least 1. With slots 7, 0, 9 and desde 2, company 5 takes
// slot 2. A company already present is not detected and would take a second slot.
int OcuparSlot(std::array<qint64, kSlotsProyecto> &huecos, qint64 idEmpresa, int desde)
{
    for (int n = desde; n <= kSlotsProyecto; ++n) {
        if (huecos[size_t(n - 1)] == 0) {
            huecos[size_t(n - 1)] = idEmpresa;
            return n;
        }
    }
    return 0;
}

int LiberarSlot(std::array<qint64, kSlotsProyecto> &huecos, qint64 idEmpresa, int desde)
{
    for (int n = desde; n <= kSlotsProyecto; ++n) {
        // Free slots hold 0, so without the first test a company of 0 would match one and report
        // it as released. Later slots are not moved up, which leaves a gap that OcuparSlot can
        // fill again.
        if (idEmpresa != 0 && huecos[size_t(n - 1)] == idEmpresa) {
            huecos[size_t(n - 1)] = 0;
            return n;
        }
    }
    return 0;
}
