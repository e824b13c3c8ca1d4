/*
 * Lends money through financing vouchers, splits a financed voucher into monthly instalments and
 * charges interest on overdue vouchers. A row of general conditions is the template for a new
 * parameter record; a link row ties a voucher to its record, and the interest run passes over
 * vouchers that lead to none. One calculation serves the trial run, the recording run and the
 * instalment amounts. Recorded interest leaves a row per period, and the latest live date among
 * them tells the next run which periods are new. Inside a unit, a step that answers false is
 * turned into an exception so that the whole unit fails.
 */
#include "accounts/financiacion/financiacion.h"

#include "accounts/comprobanteinterno.h"
#include "accounts/serviciostesoreriacobro.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/insercionfilas.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/afectaciones.h"
#include "vouchers/anulacion.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

namespace {

using R = TRFinanciacionParametros;
using F = TFormaColumna;

// State given to the financing, interest and instalment vouchers created here.
// CalcularInteresesEmpresa selects vouchers in exactly this state, so one stored with another
// state would never be charged interest.
constexpr quint8 kImpago = 2;
// State of a parameter record in use. The rows of ComprobantesIntereses receive the same 20,
// written as a literal in insertarFilaInteres.
constexpr quint8 kActivo = 20;
// A voucher type, not a state: CalcularInteresesEmpresa adds it to the receipt types when it looks
// for a company's last collection.
constexpr quint8 kCobranza = 42;

// clang-format off
const TColumnaRegistro<R> kColumnasParam[] = {
    { "Id_FinanciacionParam", F::Entero, MIEMBRO_REGISTRO(R, IdFinanciacionParam), 0, NoSeEscribe },
    { "Id_CompFinanciacion", F::Entero, MIEMBRO_REGISTRO(R, IdCompFinanciacion) },
    { "Id_Empresa", F::Entero, MIEMBRO_REGISTRO(R, IdEmpresa) },
    { "Fecha", F::Fecha, MIEMBRO_REGISTRO(R, Fecha) },
    { "Cancela", F::Logico, MIEMBRO_REGISTRO(R, Cancela) },
    { "FechaCancela", F::Fecha, MIEMBRO_REGISTRO(R, FechaCancela) },
    { "Metodo", F::Texto, MIEMBRO_REGISTRO(R, Metodo), 20 },
    { "Aplicacion", F::Texto, MIEMBRO_REGISTRO(R, Aplicacion), 20 },
    { "PorcInteres", F::Importe, MIEMBRO_REGISTRO(R, PorcInteres) },
    { "Divisa", F::Caracter, MIEMBRO_REGISTRO(R, Divisa) },
    { "CotizacionDivisa", F::Importe, MIEMBRO_REGISTRO(R, CotizacionDivisa) },
    { "CalculaPorVenc", F::Logico, MIEMBRO_REGISTRO(R, CalculaPorVenc) },
    { "DiaVencimiento", F::EnteroCero, MIEMBRO_REGISTRO(R, DiaVencimiento) },
    { "CalculaLunes", F::Logico, MIEMBRO_REGISTRO(R, CalculaLunes) },
    { "CalculaMartes", F::Logico, MIEMBRO_REGISTRO(R, CalculaMartes) },
    { "CalculaMiercoles", F::Logico, MIEMBRO_REGISTRO(R, CalculaMiercoles) },
    { "CalculaJueves", F::Logico, MIEMBRO_REGISTRO(R, CalculaJueves) },
    { "CalculaViernes", F::Logico, MIEMBRO_REGISTRO(R, CalculaViernes) },
    { "CalculaSabado", F::Logico, MIEMBRO_REGISTRO(R, CalculaSabado) },
    { "CalculaDomingo", F::Logico, MIEMBRO_REGISTRO(R, CalculaDomingo) },
    { "Importe", F::Importe, MIEMBRO_REGISTRO(R, Importe) },
    { "Observacion", F::Texto, MIEMBRO_REGISTRO(R, Observacion) },
    { "Estado", F::EnteroCero, MIEMBRO_REGISTRO(R, Estado) },
};
// clang-format on

using D = TRDatosFinanciacion;
// clang-format off
const TColumnaRegistro<D> kColumnasDatos[] = {
    { "Id_DatoFinanciacion", F::Entero, MIEMBRO_REGISTRO(D, IdDatoFinanciacion), 0, NoSeEscribe },
    { "Metodo", F::Texto, MIEMBRO_REGISTRO(D, Metodo), 20 },
    { "Aplicacion", F::Texto, MIEMBRO_REGISTRO(D, Aplicacion), 20 },
    { "PorcInteresGral", F::Importe, MIEMBRO_REGISTRO(D, PorcInteresGral) },
    { "DivisaGral", F::Caracter, MIEMBRO_REGISTRO(D, DivisaGral) },
    { "CalculaPorVenc", F::Logico, MIEMBRO_REGISTRO(D, CalculaPorVenc) },
    { "DiaVencimiento", F::EnteroCero, MIEMBRO_REGISTRO(D, DiaVencimiento) },
    { "CalculaLunes", F::Logico, MIEMBRO_REGISTRO(D, CalculaLunes) },
    { "CalculaMartes", F::Logico, MIEMBRO_REGISTRO(D, CalculaMartes) },
    { "CalculaMiercoles", F::Logico, MIEMBRO_REGISTRO(D, CalculaMiercoles) },
    { "CalculaJueves", F::Logico, MIEMBRO_REGISTRO(D, CalculaJueves) },
    { "CalculaViernes", F::Logico, MIEMBRO_REGISTRO(D, CalculaViernes) },
    { "CalculaSabado", F::Logico, MIEMBRO_REGISTRO(D, CalculaSabado) },
    { "CalculaDomingo", F::Logico, MIEMBRO_REGISTRO(D, CalculaDomingo) },
    { "CalculaAutoInicSistema", F::Logico, MIEMBRO_REGISTRO(D, CalculaAutoInicSistema) },
    { "CompsINAplicaInteres", F::Texto, MIEMBRO_REGISTRO(D, CompsINAplicaInteres), 255 },
};
// clang-format on

qint64 leerEntero(const QStringList &sql, const std::function<void(platform::Query &)> &enlazar)
{
    auto q = ConsultaDtMod(sql);
    // The parameters have to be bound between building the query and opening it, hence the
    // callback.
    enlazar(*q);
    q->open();
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}

// Cuts the extra decimals instead of rounding them: with 2 decimals, 10.129 becomes 10.12.
TImporte cortar(int decimales, const TImporte &x)
{
    return importes::TruncarDecimales(decimales, x);
}

} // namespace

// Tells whether interest runs on the weekday of the date. The day number starts on Sunday: 1 reads
// the Sunday flag, 2 the Monday flag, and 7 falls to the default, Saturday.
bool TDiasInteres::Cuenta(TDateTime fecha) const
{
    switch (DiaDeLaSemana(fecha)) {
    case 1:
        return CalculaDomingo;
    case 2:
        return CalculaLunes;
    case 3:
        return CalculaMartes;
    case 4:
        return CalculaMiercoles;
    case 5:
        return CalculaJueves;
    case 6:
        return CalculaViernes;
    default:
        return CalculaSabado;
    }
}

// Gives the weekday flags as member pointers, so that a caller can walk them in a loop over either
// record built on TDiasInteres. The order starts on Monday: index 0 is Monday and 6 is Sunday, so
// an index here is not the day number used by Cuenta minus one.
std::array<bool TDiasInteres::*, 7> MiembrosDiasInteres()
{
    return { &TDiasInteres::CalculaLunes, &TDiasInteres::CalculaMartes,
        &TDiasInteres::CalculaMiercoles, &TDiasInteres::CalculaJueves,
        &TDiasInteres::CalculaViernes, &TDiasInteres::CalculaSabado,
        &TDiasInteres::CalculaDomingo };
}

// The span points to a table that lives as long as the program, so a caller may keep it.
std::span<const TColumnaRegistro<TRFinanciacionParametros>> ColumnasFinanciacionParam()
{
    return kColumnasParam;
}

// Loads the conditions row with the lowest id that passes the system filter. The record is reset
// first, so after a false answer it holds default values and not those of an earlier load.
bool CargarDatosFinanciacion(TRDatosFinanciacion &d)
{
    d = TRDatosFinanciacion();
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM DatosFinanciacion"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
        QStringLiteral("ORDER BY Id_DatoFinanciacion LIMIT 1") });
    if (q->isEmpty())
        return false;
    LeerRegistro<D>(kColumnasDatos, *q, d);
    return true;
}

// Makes sure that a conditions row exists. Only the entity is written, the other columns being
// left to the table, and nothing happens when a row can already be loaded, so it may be called
// repeatedly.
void CrearDatosFinanciacion()
{
    TRDatosFinanciacion d;
    if (CargarDatosFinanciacion(d))
        return;
    EjecutarDtMod(
        { QStringLiteral("INSERT INTO DatosFinanciacion (Id_Entidad) VALUES (:ent)") },
        [](platform::Query &q) {
            q.paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
        },
        QStringLiteral("No se pudieron crear las Condiciones de Financiación"));
}

// Rewrites the row named by IdDatoFinanciacion, so the record should come from
// CargarDatosFinanciacion; a freshly built one carries no id of a stored row.
bool GrabarDatosFinanciacion(const TRDatosFinanciacion &d)
{
    return EjecutarDtMod(
        { QStringLiteral("UPDATE DatosFinanciacion SET ")
                + ListaAsignacionesRegistro<D>(kColumnasDatos, SeEscribeEnCambio),
            QStringLiteral("WHERE (Id_DatoFinanciacion = :Id_DatoFinanciacion)") },
        [&](platform::Query &q) {
            EnlazarRegistro<D>(kColumnasDatos, d, q, SeEscribeEnCambio);
            // The key is marked as not written in the column table, so the general binding passes
            // over it and the WHERE value is bound here.
            q.paramByName(QStringLiteral("Id_DatoFinanciacion")).setAsInteger(d.IdDatoFinanciacion);
        },
        QStringLiteral("No se pudieron grabar las Condiciones de Financiación"));
}

// Prepares a parameter record in memory from the general conditions; nothing is stored. Without
// conditions it answers false and leaves `p` as it was. The cancellation date is one year on: 10
// May 2023 gives 10 May 2024, while 29 February 2024 goes back to 1 February, moves to 1 February
// 2025 and ends on 28 February 2025.
bool InicializarFinanciacionParam(qint64 idEmpresa, TRFinanciacionParametros &p, TDateTime fecha)
{
    TRDatosFinanciacion d;
    if (!CargarDatosFinanciacion(d))
        return false;
    p = TRFinanciacionParametros();
    p.IdEmpresa = idEmpresa;
    p.Fecha = fecha;
    // 29 February: the cancellation falls on the last day of next February.
    p.FechaCancela = MesDeFecha(fecha) == 2 && DiaDeFecha(fecha) == 29
        ? UltimoDiaDelMes(SumarAnios(1, PrimerDiaDelMes(fecha)))
        : SumarAnios(1, fecha);
    p.Metodo = d.Metodo;
    p.Aplicacion = d.Aplicacion;
    p.PorcInteres = d.PorcInteresGral;
    // No currency in the conditions: the branch's own.
    p.Divisa = d.DivisaGral.isNull() || d.DivisaGral == QLatin1Char(' ') ? GetMonedaSucursal()
                                                                         : d.DivisaGral;
    // Must follow the choice of currency above, since the rate is asked for the currency finally
    // chosen.
    p.CotizacionDivisa = GetValorDivisa(p.Divisa);
    p.CalculaPorVenc = d.CalculaPorVenc;
    p.DiaVencimiento = d.DiaVencimiento;
    // Copies the weekday flags in one go through the base that both records share, so a flag added
    // to that base is carried over without touching this line.
    static_cast<TDiasInteres &>(p) = d;
    p.Estado = kActivo;
    return true;
}

// Loads a parameter record, treating one in state 22 as not found. An id of 0 answers false
// without a query, which lets callers pass the result of GetIdFinanciacionParamComprobante
// directly. `p` is reset in every case.
bool CargarFinanciacionParam(qint64 id, TRFinanciacionParametros &p)
{
    p = TRFinanciacionParametros();
    if (id == 0)
        return false;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT * FROM FinanciacionParam"),
            QStringLiteral("WHERE (Id_FinanciacionParam = :id) AND NOT (IFNULL(Estado, 0) = 22)") },
        QStringLiteral("id"), id);
    if (q->isEmpty())
        return false;
    LeerRegistro<R>(kColumnasParam, *q, p);
    return true;
}

// Stores the record and puts the new id in `p` only once the unit has succeeded, so a failure
// leaves the id that `p` had before.
bool InsertarFinanciacionParam(TRFinanciacionParametros &p)
{
    qint64 id = 0;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO FinanciacionParam (")
                    + ListaColumnasRegistro<R>(kColumnasParam, SeEscribeEnAlta)
                    + QStringLiteral(")"),
                QStringLiteral("VALUES (")
                    + ListaValoresRegistro<R>(kColumnasParam, SeEscribeEnAlta)
                    + QStringLiteral(")") });
            EnlazarRegistro<R>(kColumnasParam, p, *q, SeEscribeEnAlta);
            q->execSql();
            // The id of this connection's own insert, whoever inserts meanwhile.
            id = q->lastInsertId();
            // Without an id the voucher links could not be written, so the insert is given up as
            // failed.
            if (id == 0)
                throw EKzError(QStringLiteral("El servidor no dio el número de los parámetros."));
        },
        QStringLiteral("No se pudieron grabar los parámetros de financiación."));
    if (ok)
        p.IdFinanciacionParam = id;
    return ok;
}

// Single-voucher form of the list version below, with the same refusals: an id of 0 on either side
// answers false.
bool InsertarFinanciacionParamComprobante(qint64 idComprobante, qint64 idParam)
{
    return InsertarFinanciacionParamComprobantes({ idComprobante }, idParam);
}

// Ties several vouchers to one parameter record. The whole list is refused when it is empty or
// when a single id is 0, so a voucher that was not stored cannot leave some of the others linked.
bool InsertarFinanciacionParamComprobantes(const QList<qint64> &idsComprobantes, qint64 idParam)
{
    if (idsComprobantes.isEmpty() || idsComprobantes.contains(0) || idParam == 0)
        return false;
    return EjecutarEnUnidadLeida([&] {
        // One row template serves the whole list; the callback fills it with the voucher at
        // position i, and the rows are inserted from those texts.
        TFilaLiteral fila({ QStringLiteral("(:comp, :param)") });
        InsertarFilasEnUnidad(QStringLiteral("INSERT INTO FinanciacionParamComprobantes "
                                             "(Id_Comp, Id_FinanciacionParam) VALUES"),
            int(idsComprobantes.size()), [&](int i) {
                return fila.Texto([&](platform::Query &q) {
                    q.paramByName(QStringLiteral("comp")).setAsInteger(idsComprobantes[i]);
                    q.paramByName(QStringLiteral("param")).setAsInteger(idParam);
                });
            });
    });
}

// When a voucher has several links outside state 22 the newest one wins, so a later link replaces
// the parameters without removing the earlier row. Answers 0 when there is none.
qint64 GetIdFinanciacionParamComprobante(qint64 idComprobante)
{
    return leerEntero(
        { QStringLiteral("SELECT Id_FinanciacionParam FROM FinanciacionParamComprobantes"),
            QStringLiteral("WHERE (Id_Comp = :id) AND NOT (IFNULL(Estado, 0) = 22)"),
            QStringLiteral("ORDER BY Id_FPComp DESC LIMIT 1") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
        });
}

// Despite its name it answers a date: the due date of the instalment with the latest date among
// those related to the voucher, the highest id deciding between equal dates. Answers 0 when there
// are no instalments.
TDateTime GetUltimoComprobanteAfectado(qint64 idComprobante)
{
    const qint64 id
        = leerEntero({ QStringLiteral("SELECT Id_Comprobante FROM ComprobantesAfectadosSaldos"),
                         QStringLiteral("WHERE (Id_ComprobanteAfectado = :id) AND (Tipo = %1)")
                             .arg(TipoCmp::Cuota),
                         QStringLiteral("  AND NOT (IFNULL(Estado, 0) = 22)"),
                         QStringLiteral("ORDER BY Fecha DESC, Id_Comprobante DESC LIMIT 1") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
            });
    return id == 0 ? 0 : GetVenceComprobante(qint32(id));
}

// Stores the financing voucher, its cash movement, the parameter record and the link between the
// last and the first as one unit. `comp` and `p` are filled in along the way, so the ids they
// carry are to be used only after a true answer.
bool GenerarFinanciacion(const TREmpresa &e, TRFinanciacionParametros &p, TRComprobante &comp)
{
    const QChar divisa = p.Divisa.isNull() ? GetMonedaSucursal() : p.Divisa;
    // The rate is read once and used for both the voucher and the cash movement, so the two cannot
    // differ.
    const TImporte cotizacion = GetValorDivisa(divisa);
    return EjecutarEnUnidadLeida(
        [&] {
            comp = GrabarComprobanteInterno(
                e, TipoCmp::Financiacion, p.Fecha, [&](TRComprobante &c) {
                    c.Vence = p.Fecha;
                    c.Total = p.Importe;
                    c.Saldo = p.Importe;
                    c.Divisa = char(divisa.toLatin1());
                    c.CotizacionDivisa = cotizacion;
                    c.Estado = kImpago;
                });
            // The amount is lent out of the cash.
            if (!ServiciosTesoreriaCobro().GrabarCajaContado(comp, divisa, comp.Total, cotizacion))
                throw EKzError(QStringLiteral("No se pudo grabar la caja de la financiación."));
            // The voucher's id exists only from here on; the parameter record stores it, and the
            // link further down needs the ids of both.
            p.IdCompFinanciacion = comp.IdComprobante;
            p.Estado = kActivo;
            if (!InsertarFinanciacionParam(p))
                throw EKzError(QStringLiteral("No se pudieron grabar los parámetros."));
            // Without the link no interest would ever accrue on the financing.
            if (!InsertarFinanciacionParamComprobante(comp.IdComprobante, p.IdFinanciacionParam))
                throw EKzError(QStringLiteral("No se pudo vincular la financiación."));
        },
        QStringLiteral("No se generó la financiación; no se guardó nada."));
}

// Counts the instalments of a financing that are not in state 3 or 22. DISTINCT counts an
// instalment once even when several rows relate it to the financing. RegistrarFinanciacion uses
// the count to refuse an annulment.
int CantidadCuotasVivas(qint64 idFinanciacion)
{
    return int(leerEntero(
        { QStringLiteral("SELECT COUNT(DISTINCT F.Id_Comprobante)"),
            QStringLiteral("FROM ComprobantesAfectadosSaldos S"),
            QStringLiteral("JOIN Facturas F ON (F.Id_Comprobante = S.Id_Comprobante)"),
            QStringLiteral("WHERE (S.Id_ComprobanteAfectado = :id) AND (F.TipoComprobante = %1)")
                .arg(TipoCmp::Cuota),
            QStringLiteral("  AND NOT (F.Estado IN (3, 22))") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idFinanciacion);
        }));
}

// ---- Interest -----------------------------------------------------------------------------------

TCalculoInteres CalcularInteres(const TRFinanciacionParametros &p, TDateTime desde, TDateTime hasta,
    const TImporte &importe, int decimales)
{
    // A zero amount, or a start day after the end day, returns this empty result with Valido
    // false. Equal days are accepted: the daily application then gives a valid result with no
    // periods and no interest.
    TCalculoInteres r;
    if (importe.EsCero() || NumeroDeDia(desde) > NumeroDeDia(hasta))
        return r;
    r.Valido = true;
    // An application other than the two known ones leaves 0 periods and therefore no interest. The
    // daily one takes the difference in days: from 1 to 4 May there are 3 periods, dated 2, 3 and
    // 4 May.
    int periodos = 0;
    if (p.Aplicacion == kAplicacionMensual)
        periodos = CantidadDeMeses(desde, hasta);
    else if (p.Aplicacion == kAplicacionDiaria)
        periodos = NumeroDeDia(hasta) - NumeroDeDia(desde);
    const bool acumulativo = p.Metodo == kMetodoAcumulativo;
    const bool sobreCapital = p.Metodo == kMetodoSobreCapital;
    TImporte base = importe;
    TDateTime fecha = desde;
    for (int i = 0; i < periodos; ++i) {
        // The date moves before it is examined, so the starting day itself never bears interest.
        fecha = SumarDias(1, fecha);
        r.UltimaFecha = fecha;
        // A weekday that does not count is dropped, not postponed. Daily from Friday to Monday,
        // with Saturday and Sunday switched off, examines three days and charges only Monday.
        // UltimaFecha has already moved by then, so it may be later than the last charged period.
        if (!p.Cuenta(fecha) || !(acumulativo || sobreCapital))
            continue;
        TImporte interes = base.Porcentaje(p.PorcInteres, importes::ModoCalculo);
        // The cumulative method adds each interest to the base of the next one. At 1 percent on
        // 1000, two periods give 10.00 and then 10.10, in all 20.10; on capital the base stays at
        // 1000 and they give 20.00.
        if (acumulativo) {
            // Cut before it joins the base, so that the following periods build on the amount as
            // recorded and not on hidden decimals.
            interes = cortar(decimales, interes);
            base += interes;
        }
        r.Periodos.push_back({ fecha, base, interes });
        r.Interes += interes;
    }
    // The method on capital sums its periods uncut, so this single cut on the sum is the one that
    // sets its decimals.
    r.Interes = cortar(decimales, r.Interes);
    return r;
}

namespace {

// What recording needs to know of the overdue voucher, read while its row is locked.
struct TVencido
{
    quint8 Tipo = 0;
    QString Concepto;
    TImporte Saldo;
    TDateTime UltimoInteres = 0;
};

// The overdue voucher under its row lock, with the date of its last live interest row.
TVencido tomarVencido(qint64 id)
{
    auto q
        = LeerDtMod({ QStringLiteral("SELECT TipoComprobante, Concepto, Saldo"),
                        QStringLiteral("FROM Facturas WHERE (Id_Comprobante = :id) FOR UPDATE") },
            QStringLiteral("id"), id);
    if (q->isEmpty())
        throw EKzError(QStringLiteral("No se encontró el comprobante vencido (%1).").arg(id));
    TVencido v;
    v.Tipo = quint8(EnteroCampo(*q, "TipoComprobante"));
    v.Concepto = TextoCampo(*q, "Concepto");
    v.Saldo = ImporteCampo(*q, "Saldo");
    auto u
        = ConsultaDtMod({ QStringLiteral("SELECT MAX(Fecha) AS Ultima FROM ComprobantesIntereses"),
            QStringLiteral("WHERE (Id_CompOwner = :id) AND NOT (IFNULL(Estado, 0) IN (3, 22))") });
    u->paramByName(QStringLiteral("id")).setAsInteger(id);
    u->open();
    v.UltimoInteres = u->isEmpty() ? 0 : FechaCampo(*u, "Ultima");
    return v;
}

// Writes the detail of one period. Id_CompOwner is the overdue voucher, by which tomarVencido
// finds the last date, and Id_CompInteres is the interest voucher, by which
// AnularInteresesComprobante finds the rows to annul. The caller must have stored that voucher
// already.
void insertarFilaInteres(const TRComprobante &interes, qint64 idVencido, quint8 tipoVencido,
    qint64 idParam, const TPeriodoInteres &periodo, const TImporte &porc)
{
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ComprobantesIntereses (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                         "Id_CompOwner, TipoCompOwner, Id_FinanciacionParam, Id_CompInteres, "
                         "Id_Empresa, Fecha, Concepto, ImpBase, Porc, Total, Estado)"),
            QStringLiteral("VALUES (:ent, :suc, :ptovta, :owner, :tipo, :param, :interes, :emp, "
                           ":fecha, :concepto, :base, :porc, :total, 20)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("ent")).setAsInteger(interes.IdEntidad);
            q.paramByName(QStringLiteral("suc")).setAsInteger(interes.IdSucursal);
            q.paramByName(QStringLiteral("ptovta")).setAsInteger(interes.IdPtoVta);
            q.paramByName(QStringLiteral("owner")).setAsInteger(idVencido);
            q.paramByName(QStringLiteral("tipo")).setAsInteger(tipoVencido);
            q.paramByName(QStringLiteral("param")).setAsInteger(idParam);
            q.paramByName(QStringLiteral("interes")).setAsInteger(interes.IdComprobante);
            q.paramByName(QStringLiteral("emp")).setAsInteger(interes.IdEmpresa);
            FechaParam(q.paramByName(QStringLiteral("fecha")), periodo.Fecha);
            TextoParam(q.paramByName(QStringLiteral("concepto")),
                interes.Concepto.left(80) + QStringLiteral(" al ")
                    + FechaATexto(true, periodo.Fecha),
                80);
            ImporteParam(q.paramByName(QStringLiteral("base")), periodo.Base);
            ImporteParam(q.paramByName(QStringLiteral("porc")), porc);
            ImporteParam(q.paramByName(QStringLiteral("total")), periodo.Interes);
        });
}

} // namespace

// Charges an overdue voucher with one interest voucher for its new periods plus a detail row for
// each. False means that the input was refused or that nothing was stored. When the input is
// accepted but every period is already recorded, nothing is written and `interes` stays at zero.
bool RegistrarInteresesVencido(const TRFinanciacionParametros &p, qint64 idVencido, int decimales,
    TDateTime desde, TDateTime hasta, const TImporte &importe, TImporte &interes)
{
    interes = TImporte();
    if (p.IdFinanciacionParam == 0 || idVencido == 0 || importe.EsCero()
        || NumeroDeDia(desde) > NumeroDeDia(hasta))
        return false;
    TREmpresa e;
    if (!CargarEmpresa(EmpOrdXId, p.IdEmpresa, e))
        return false;
    // Worked out before the unit opens, which keeps the row lock short. Under the lock only the
    // choice of periods that are still new remains.
    const TCalculoInteres calculo = CalcularInteres(p, desde, hasta, importe, decimales);
    return EjecutarEnUnidadLeida(
        [&] {
            // Cleared again within the unit, so that the body starts from zero each time it is
            // run.
            interes = TImporte();
            const TVencido v = tomarVencido(idVencido);
            // The periods already recorded (here or on another workstation) are not again.
            std::vector<TPeriodoInteres> nuevos;
            // With a last live date of 10 May and periods from 8 to 12 May, only those of 11 and
            // 12 May go through. A voucher without earlier interest lets all of them through.
            for (const TPeriodoInteres &pi : calculo.Periodos)
                if (EsFechaVacia(v.UltimoInteres)
                    || NumeroDeDia(pi.Fecha) > NumeroDeDia(v.UltimoInteres))
                    nuevos.push_back(pi);
            // Leaving here avoids an interest voucher with a total of zero.
            if (nuevos.empty())
                return;
            // Summed again from the new periods, because the total in `calculo` also covers those
            // already recorded.
            TImporte total;
            for (const TPeriodoInteres &pi : nuevos)
                total += pi.Interes;
            total = cortar(decimales, total);
            const QString conceptoPeriodo = QStringLiteral("Interes ") + v.Concepto;
            const TRComprobante c
                = GrabarComprobanteInterno(e, TipoCmp::Interes, desde, [&](TRComprobante &c) {
                      c.Concepto = (QStringLiteral("Intereses al ")
                          + FechaATexto(true, nuevos.back().Fecha) + QStringLiteral(" de ")
                          + v.Concepto)
                                       .left(80);
                      // The balance read under the lock is noted as the subtotal; the interest
                      // itself comes from `importe` as the caller gave it.
                      c.SubTotal = v.Saldo;
                      c.Total = total;
                      c.Saldo = total;
                      c.Estado = kImpago;
                  });
            // Relates the interest voucher to the overdue one with zero amounts, so the relation
            // records where the interest comes from without applying any amount.
            if (!InsertarComprobanteAfectado(qint32(c.IdComprobante), 0, qint32(idVencido),
                    TImporte(), TImporte(), TImporte(), kImpago))
                throw EKzError(QStringLiteral("No se pudo relacionar el interés."));
            if (!InsertarFinanciacionParamComprobante(c.IdComprobante, p.IdFinanciacionParam))
                throw EKzError(QStringLiteral("No se pudo vincular el interés a sus parámetros."));
            // A copy for the detail rows: they need the ids of the stored voucher but a concept of
            // their own, to which each row adds the date of its period.
            TRComprobante filas = c;
            filas.Concepto = conceptoPeriodo;
            for (const TPeriodoInteres &pi : nuevos)
                insertarFilaInteres(
                    filas, idVencido, v.Tipo, p.IdFinanciacionParam, pi, p.PorcInteres);
            // Given to the caller only after every row has been written, so a failure midway
            // leaves it at zero.
            interes = total;
        },
        QStringLiteral("No se pudieron grabar los intereses; no se guardó nada."));
}

// Works out, or also records, the interest of the unpaid vouchers of the given types that fell due
// before the limit; company 0 means all companies. `total` sums what was calculated, or in a
// recording run what was stored. True says that the run took place, not that every voucher was
// charged: one that fails adds nothing and the rest go on.
bool CalcularInteresesEmpresa(const SetOfTipoComprobante &tipos, qint64 idEmpresa, int decimales,
    TDateTime limite, bool soloCalcular, TImporte &total, TProgresoTrabajo *progreso)
{
    total = TImporte();
    // An empty set would leave an empty IN list, which the server rejects.
    if (tipos.vacio())
        return false;
    // The date comparison is strict, so a voucher whose due date equals the limit is not overdue
    // yet.
    QStringList sql { QStringLiteral("SELECT Id_Comprobante, TipoComprobante, Id_Empresa, Vence,"),
        QStringLiteral("  Saldo FROM Facturas"),
        QStringLiteral("WHERE (TipoComprobante IN (%1)) AND (Estado = %2)")
            .arg(ConjuntoATexto(tipos))
            .arg(kImpago),
        QStringLiteral("  AND (Vence < :limite) AND ") + FiltroUsuarioComprobantes(0x61) };
    if (idEmpresa != 0)
        sql << QStringLiteral("  AND (Id_Empresa = :emp)");
    sql << QStringLiteral("ORDER BY Id_Comprobante");
    auto q = ConsultaDtMod(sql);
    FechaParam(q->paramByName(QStringLiteral("limite")), limite);
    // Bound under the same condition that added the clause, since the statement has no such
    // parameter otherwise.
    if (idEmpresa != 0)
        q->paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
    q->open();
    struct TFila
    {
        qint64 id, empresa;
        quint8 tipo;
        TDateTime vence;
        TImporte saldo;
    };
    // The list is read in full before any voucher is worked on, so the interest vouchers stored in
    // the loop cannot join the run that creates them.
    std::vector<TFila> filas;
    for (q->first(); !q->eof(); q->next())
        filas.push_back({ EnteroCampo(*q, "Id_Comprobante"), EnteroCampo(*q, "Id_Empresa"),
            quint8(EnteroCampo(*q, "TipoComprobante")), FechaCampo(*q, "Vence"),
            ImporteCampo(*q, "Saldo") });

    // Added to a local copy, so the shared set of receipt types stays unchanged.
    SetOfTipoComprobante cobros = TiposRecibos;
    cobros.incluir(kCobranza);
    TProgresoElegido avance(progreso);
    avance->Iniciar(QStringLiteral("Calculando Interes..."), int(filas.size()), !soloCalcular);
    for (size_t i = 0; i < filas.size(); ++i) {
        const TFila &f = filas[i];
        avance->Paso(int(i + 1), QStringLiteral("Calculando Interes..."));
        // Cancelling stops before the current voucher. Those already recorded were stored by their
        // own calls and are not undone here.
        if (!soloCalcular && avance->Cancelado())
            break;
        TRFinanciacionParametros p;
        // No link gives id 0, and id 0 gives no parameters, so a voucher that was never tied to
        // conditions is passed over without an error.
        if (!CargarFinanciacionParam(GetIdFinanciacionParamComprobante(f.id), p))
            continue;
        TDateTime desde = f.vence;
        // A financing counts from the first day of the month after the company's last collection:
        // one dated 15 March moves the start to 1 April. Without collections the due date stays.
        // If the new start is later than the limit, the calculation refuses it and nothing is
        // charged.
        if (f.tipo == TipoCmp::Financiacion) {
            const qint32 cobro = GetUltIdComprobanteEmpresaXFecha(cobros, qint32(f.empresa));
            if (cobro != 0)
                desde = PrimerDiaMesSiguiente(GetFechaComprobante(cobro));
        }
        // The trial run writes nothing and counts every period since the start, including those
        // already recorded, so its total can be higher than what a recording run would store.
        if (soloCalcular) {
            const TCalculoInteres c = CalcularInteres(p, desde, limite, f.saldo, decimales);
            if (c.Valido)
                total += c.Interes;
            continue;
        }
        TImporte interes;
        if (RegistrarInteresesVencido(p, f.id, decimales, desde, limite, f.saldo, interes))
            total += interes;
    }
    avance->Terminar();
    return true;
}

// Deletes the detail rows of an interest voucher or gives them the state asked for; the voucher
// itself is not touched here. An id of 0 or less means there is nothing to annul and counts as
// success. `estado` is ignored when deleting.
bool AnularInteresesComprobante(qint64 idInteres, bool borrar, quint8 estado)
{
    if (idInteres <= 0)
        return true;
    return EjecutarEnUnidadLeida([&] {
        EjecutarEnUnidad(
            { borrar ? QStringLiteral("DELETE FROM ComprobantesIntereses")
                     : QStringLiteral("UPDATE ComprobantesIntereses SET Estado = :estado"),
                QStringLiteral("WHERE (Id_CompInteres = :id)") },
            [&](platform::Query &q) {
                // The DELETE text has no state parameter, so binding one is limited to the UPDATE.
                if (!borrar)
                    q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
                q.paramByName(QStringLiteral("id")).setAsInteger(idInteres);
            });
    });
}

// ---- Instalments ----------------------------------------------------------------------------

QString ConceptoCuota(int numero, TDateTime fecha)
{
    return QStringLiteral("Cuota %1 de %2 %3")
        .arg(numero)
        .arg(NombreMes(fecha))
        .arg(AnioDeFecha(fecha));
}

// Stores a run of monthly instalments against a financed voucher and answers their ids joined by
// commas, or an empty string when nothing was stored. Missing or zero data is reported to the user
// before anything is written. Without a loadable parameter record the instalments are still
// created, but with no interest and no link.
QString GenerarCuotasFinanciacion(const TGeneracionCuotas &g, TProgresoTrabajo *progreso)
{
    TRComprobante financiado;
    TREmpresa e;
    if (g.IdFinanciado == 0 || g.Cantidad <= 0 || g.Importe.EsCero()
        || !CargarComprobante(qint32(g.IdFinanciado), financiado)
        || !CargarEmpresa(EmpOrdXId, financiado.IdEmpresa, e)) {
        MsjError(QStringLiteral("No se pueden generar las cuotas: falta el comprobante "
                                "financiado, su empresa, la cantidad de cuotas o su importe."));
        return {};
    }
    TRFinanciacionParametros p;
    const bool conParametros = CargarFinanciacionParam(g.IdParam, p);
    // Asked once, so that all the instalments of the run carry the same time.
    const TDateTime hora = GetFechaHoraServidor();
    // What numbering each instalment would ask the server again: its time and the local
    // currency's value (1 when the catalogue has none).
    TValoresServidor servidor { hora, TImporte(1) };
    {
        auto q = LeerDtMod({ QStringLiteral("SELECT Valor AS Result FROM Divisas"),
            QStringLiteral("WHERE (Codigo = 'P')AND(Estado <> 22) LIMIT 1") });
        if (!q->isEmpty() && !q->fieldByName(QStringLiteral("Result")).isNull())
            servidor.cotizacionLocal = ImporteCampo(q->fieldByName(QStringLiteral("Result")));
    }
    // Used in the progress text: starting at number 4 with 3 instalments, the last is 6.
    const int ultima = g.PrimerNro + g.Cantidad - 1;
    TProgresoElegido avance(progreso);
    avance->Iniciar(QStringLiteral("Generando Cuotas"), g.Cantidad, false);
    // Interest on one instalment's amount between two dates, calculated with 0 decimals and so
    // without cents. A due date before the starting date gives zero interest, which leaves the
    // plain amount.
    const auto interesA = [&](TDateTime desde, TDateTime hasta) {
        return conParametros ? CalcularInteres(p, desde, hasta, g.Importe, 0).Interes : TImporte();
    };
    // Each instalment is worked out first (its progress step), then the pack is stored at once.
    struct TCuota
    {
        TDateTime vence, vence2;
        TImporte totalVto, total2Vto;
    };
    // `plan`, `fechas` and `numeros` run in parallel: position i of each belongs to the same
    // instalment, and the storing callback relies on that.
    std::vector<TCuota> plan;
    std::vector<TDateTime> fechas;
    QStringList numeros;
    QString ids;
    // The instalments read the settings and names they share once.
    TMemoConsultas memo;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            // The lists live outside the unit; clearing them here keeps the positions right each
            // time the body is run.
            plan.clear();
            fechas.clear();
            numeros.clear();
            TDateTime fecha = g.Fecha, vence = g.Vence, vence2 = g.Vence2;
            for (int i = 1; i <= g.Cantidad; ++i) {
                // `i` starts at 1, so the first instalment takes PrimerNro itself.
                const int k = g.PrimerNro + i - 1;
                avance->Paso(i, QStringLiteral("Generando Cuota %1 de %2").arg(k).arg(ultima));
                // Both totals start from the instalment's own date: one runs to the first due date
                // and the other to the second, which is how paying later costs more.
                plan.push_back({ vence, vence2, cortar(2, g.Importe + interesA(fecha, vence)),
                    cortar(2, g.Importe + interesA(fecha, vence2)) });
                fechas.push_back(fecha);
                numeros << QString::number(k);
                // The three dates move on together, so each instalment bears interest over its own
                // month and not from the start of the financing.
                fecha = SumarUnMes(fecha);
                vence = SumarUnMes(vence);
                vence2 = SumarUnMes(vence2);
            }
            const std::vector<TRComprobante> cuotas = GrabarComprobantesInternos(
                e, TipoCmp::Cuota, fechas, numeros,
                [&](size_t i, TRComprobante &c) {
                    c.Vence = plan[i].vence;
                    c.Vence2 = plan[i].vence2;
                    c.Hora = hora;
                    // Here `i` starts at 0, unlike in the loop above, so nothing is subtracted to
                    // reach the same number.
                    c.Concepto = ConceptoCuota(g.PrimerNro + int(i), fechas[i]);
                    // Total and balance carry the bare amount; the interest up to each due date
                    // appears only in TotalVto and Total2Vto.
                    c.Total = g.Importe;
                    c.Saldo = g.Importe;
                    c.TotalVto = plan[i].totalVto;
                    c.Total2Vto = plan[i].total2Vto;
                    c.Estado = kImpago;
                },
                servidor);
            QList<qint64> idsCuotas;
            std::vector<TAfectacion> afectaciones;
            for (const TRComprobante &c : cuotas) {
                idsCuotas << c.IdComprobante;
                // The instalment comes first and the financed voucher third, with the instalment's
                // total as the amount that relates them.
                afectaciones.push_back({ qint32(c.IdComprobante), 0, qint32(g.IdFinanciado),
                    TImporte(), c.Total, TImporte(), kImpago });
            }
            // Skipped without parameters, because a link to a record that cannot be loaded would
            // be refused and would undo the whole run.
            if (conParametros && !InsertarFinanciacionParamComprobantes(idsCuotas, g.IdParam))
                throw EKzError(QStringLiteral("No se pudieron vincular las cuotas."));
            if (!InsertarComprobantesAfectados(afectaciones))
                throw EKzError(QStringLiteral("No se pudieron relacionar las cuotas."));
            QStringList lista;
            for (const qint64 id : std::as_const(idsCuotas))
                lista << QString::number(id);
            // Handed out as the last step, and returned below only if the unit succeeded, so a
            // caller never receives ids that were not kept.
            ids = lista.join(u',');
        },
        QStringLiteral("No se generaron las cuotas; no se guardó nada."));
    avance->Terminar();
    return ok ? ids : QString();
}

// Gives the annulment code its answers about interest and instalments. It has to run before the
// first annulment that depends on them, because the providers are put in place only here.
void RegistrarFinanciacion()
{
    TServiciosAnulacion &a = ServiciosAnulacion();
    // Annulment marks the interest rows with the state it receives and never deletes them, so they
    // remain as history.
    a.AnularInteresesComprobante.provide(
        [](qint32 id, quint8 estado) { return AnularInteresesComprobante(id, false, estado); });
    a.AnularCuotaFinanciacion.provide([](qint32 id, quint8) {
        // A voucher of another type has no instalments to protect, so it is let through.
        if (GetTipoComprobante(id) != TipoCmp::Financiacion)
            return true;
        const int vivas = CantidadCuotasVivas(id);
        // Raised as an exception rather than answered as false, so that the user's message can say
        // how many instalments stand in the way.
        if (vivas > 0)
            // Annulling the financing under its instalments would leave them owed to nothing.
            throw platform::DatabaseError(
                QStringLiteral("La financiación tiene %1 cuota(s) sin anular; anule o elimine "
                               "esas cuotas antes.")
                    .arg(vivas),
                0, QString());
        return true;
    });
}
