/*
 * Builds and stores the rows of the three cash tables. One column table per record drives the
 * insert's column list, its values and the binding. The Grabar functions take a voucher, copy its
 * identity through an ArmarRegistro function, set sign, text and currency, check rubro and, for
 * Caja, the rate, and insert inside a unit of work. The Insertar functions take a finished record
 * and run one statement directly. Annulment goes through one shared helper that deletes or
 * re-states rows by voucher id.
 */
#include "treasury/caja.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "treasury/cheques.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

using F = TFormaColumna;
// Columns marked with this are left out of the insert because they lack the SeEscribeEnAlta flag.
constexpr quint8 kNunca = NoSeEscribe;
constexpr quint8 kAlta = SeEscribeEnAlta;
// The state given to new rows; InsertarCajaGas is the exception, since it respects a non-zero
// state.
constexpr quint8 kEstadoActivo = 20;

// Ties a column to its record member. The one-letter macro is undefined after its table so it
// cannot reach later code.
#define C(miembro) MIEMBRO_REGISTRO(TRCaja, miembro)
// A column added to the record must be added here too, or it is never stored. The number after the
// member is the text width, 0 for columns that are not text, and should agree with the left() cuts
// made when the row is filled.
const TColumnaRegistro<TRCaja> kColumnasCaja[] = {
    { "Id_Caja", F::Entero, C(IdCaja), 0, kNunca },
    { "Id_Entidad", F::Entero, C(IdEntidad), 0, kAlta },
    { "Id_Sucursal", F::Entero, C(IdSucursal), 0, kAlta },
    { "Id_PtoVta", F::Entero, C(IdPtoVta), 0, kAlta },
    { "NroPtoVta", F::Texto, C(NroPtoVta), 4, kAlta },
    { "Fecha", F::Fecha, C(Fecha), 0, kAlta },
    { "Hora", F::Hora, C(Hora), 0, kAlta },
    { "Rubro", F::Texto, C(Rubro), 10, kAlta },
    { "Detalle", F::Texto, C(Detalle), 80, kAlta },
    { "Importe", F::Importe, C(Importe), 0, kAlta },
    { "Divisa", F::Caracter, C(Divisa), 0, kAlta },
    { "Cotizacion", F::Importe, C(Cotizacion), 0, kAlta },
    { "ModoPago", F::Texto, C(ModoPago), 10, kAlta },
    { "Id_Comprobante", F::Entero, C(IdComprobante), 0, kAlta },
    { "TipoCompOri", F::Entero, C(TipoCompOri), 0, kAlta },
    { "NroPtoVtaCompOri", F::Texto, C(NroPtoVtaCompOri), 4, kAlta },
    { "NroCompOri", F::Texto, C(NroCompOri), 10, kAlta },
    { "Id_EmpreOri", F::Entero, C(IdEmpreOri), 0, kAlta },
    { "CodEmpreOri", F::Texto, C(CodEmpreOri), 10, kAlta },
    { "Id_Tarjeta", F::Entero, C(IdTarjeta), 0, kAlta },
    { "Tarjeta", F::Texto, C(Tarjeta), 10, kAlta },
    { "NroCupon", F::Texto, C(NroCupon), 10, kAlta },
    { "NroIntTarjeta", F::Texto, C(NroIntTarjeta), 10, kAlta },
    { "Id_Banco", F::Entero, C(IdBanco), 0, kAlta },
    { "Banco", F::Texto, C(Banco), 10, kAlta },
    { "Id_Cheque", F::Entero, C(IdCheque), 0, kAlta },
    { "NroCheque", F::Texto, C(NroCheque), 10, kAlta },
    { "NroIntCheque", F::Texto, C(NroIntCheque), 10, kAlta },
    { "Id_CjaRubGas", F::Entero, C(IdCjaRubGas), 0, kAlta },
    { "Estado", F::EnteroCero, C(Estado), 0, kAlta },
    { "Id_Cierre", F::Entero, C(IdCierre), 0, kNunca },
};
#undef C

#define D(miembro) MIEMBRO_REGISTRO(TRCajaDet, miembro)
// Same layout as the Caja table. CONCEPTO has width 230, the limit grabarCajaDet cuts to after the
// text has been composed.
const TColumnaRegistro<TRCajaDet> kColumnasCajaDet[] = {
    { "Id_CajaDet", F::Entero, D(IdCajaDet), 0, kNunca },
    { "Id_Entidad", F::Entero, D(IdEntidad), 0, kAlta },
    { "Id_Sucursal", F::Entero, D(IdSucursal), 0, kAlta },
    { "Id_PtoVta", F::Entero, D(IdPtoVta), 0, kAlta },
    { "NroPtoVta", F::Texto, D(NroPtoVta), 4, kAlta },
    { "Rubro", F::Texto, D(Rubro), 10, kAlta },
    { "Fecha", F::Fecha, D(Fecha), 0, kAlta },
    { "Hora", F::Hora, D(Hora), 0, kAlta },
    { "CONCEPTO", F::Texto, D(Concepto), 230, kAlta },
    { "Id_Comprobante", F::Entero, D(IdComprobante), 0, kAlta },
    { "TipoCompOri", F::Entero, D(TipoCompOri), 0, kAlta },
    { "NroPtoVtaCompOri", F::Texto, D(NroPtoVtaCompOri), 4, kAlta },
    { "NroCompOri", F::Texto, D(NroCompOri), 10, kAlta },
    { "Id_EmpreOri", F::Entero, D(IdEmpreOri), 0, kAlta },
    { "CodEmpreOri", F::Texto, D(CodEmpreOri), 10, kAlta },
    { "Estado", F::EnteroCero, D(Estado), 0, kAlta },
    { "Divisa", F::Caracter, D(Divisa), 0, kAlta },
    { "Cotizacion", F::Importe, D(Cotizacion), 0, kAlta },
    { "Importe", F::Importe, D(Importe), 0, kAlta },
    { "Id_Cierre", F::Entero, D(IdCierre), 0, kNunca },
};
#undef D

#define G(miembro) MIEMBRO_REGISTRO(TRCajaGas, miembro)
// This table has no rubro letter, time or closing id. CODIGO and Id_CjaRubGas are separate
// columns, and SumaGastosRubro selects by CODIGO.
const TColumnaRegistro<TRCajaGas> kColumnasCajaGas[] = {
    { "Id_CajaGas", F::Entero, G(IdCajaGas), 0, kNunca },
    { "Id_Entidad", F::Entero, G(IdEntidad), 0, kAlta },
    { "Id_Sucursal", F::Entero, G(IdSucursal), 0, kAlta },
    { "Id_PtoVta", F::Entero, G(IdPtoVta), 0, kAlta },
    { "Id_Comprobante", F::Entero, G(IdComprobante), 0, kAlta },
    { "CompTipo", F::Entero, G(CompTipo), 0, kAlta },
    { "CompPtoVta", F::Texto, G(CompPtoVta), 4, kAlta },
    { "CompNro", F::Texto, G(CompNro), 10, kAlta },
    { "Id_CjaRubGas", F::Entero, G(IdCjaRubGas), 0, kAlta },
    { "CODIGO", F::Entero, G(Codigo), 0, kAlta },
    { "FECHA", F::Fecha, G(Fecha), 0, kAlta },
    { "DESCRIPCION", F::Texto, G(Descripcion), 40, kAlta },
    { "Importe", F::Importe, G(Importe), 0, kAlta },
    { "Divisa", F::Caracter, G(Divisa), 0, kAlta },
    { "VALDIVISA", F::Importe, G(ValDivisa), 0, kAlta },
    { "Estado", F::EnteroCero, G(Estado), 0, kAlta },
};
#undef G

// A zero byte becomes the null QChar, which exigirCotizacion shows as P in its message.
QChar letraDivisa(char divisa)
{
    return divisa ? QChar(QLatin1Char(divisa)) : QChar();
}

// The columns both tables copy from the voucher; ids widen, never narrow.
template <class R> bool armar(const TRComprobante &comp, const QString &rubro, R &r)
{
    r.IdEntidad = comp.IdEntidad;
    r.IdSucursal = comp.IdSucursal;
    r.IdPtoVta = comp.IdPtoVta;
    // Texts are cut to the column width from the left, so a point of sale of "00012" would be
    // stored as "0001".
    r.NroPtoVta = comp.NroPtoVta.left(4);
    r.Fecha = comp.Fecha;
    r.Hora = comp.Hora;
    r.IdComprobante = comp.IdComprobante;
    r.TipoCompOri = comp.TipoComprobante;
    r.NroPtoVtaCompOri = comp.NroPtoVta.left(4);
    r.NroCompOri = comp.NroComprobante.left(10);
    r.IdEmpreOri = comp.IdEmpresa;
    r.CodEmpreOri = comp.CodigoEmpresa.left(10);
    r.Rubro = rubro.left(10);
    // The row is filled either way; the answer only says whether the voucher has an id that the
    // row can refer to.
    return comp.IdComprobante != 0;
}

// Prepares and binds the insert without running it. The column list, the value list and the
// binding use the same table and the same flag, which keeps them in step. The caller chooses how
// it runs: insertar executes at once, grabarCajaDet hands it to ExecWithNext.
template <class R>
std::unique_ptr<platform::Query> alta(
    const char *tabla, std::span<const TColumnaRegistro<R>> columnas, const R &r)
{
    auto q = ConsultaDtMod(
        { QStringLiteral("INSERT INTO %1 (%2)")
                .arg(QLatin1String(tabla), ListaColumnasRegistro(columnas, SeEscribeEnAlta)),
            QStringLiteral("VALUES (%1);").arg(ListaValoresRegistro(columnas, SeEscribeEnAlta)) });
    EnlazarRegistro(columnas, r, *q, SeEscribeEnAlta);
    return q;
}

// For callers that need the new id, which can be read only once the statement has run.
template <class R>
qint64 insertar(const char *tabla, std::span<const TColumnaRegistro<R>> columnas, const R &r)
{
    auto q = alta(tabla, columnas, r);
    q->execSql();
    return q->lastInsertId();
}

// Last check before an insert that needs a rubro. The text is trimmed first, so a rubro made only
// of spaces is refused as well.
void exigirRubro(const QString &rubro, const char *tabla)
{
    if (rubro.trimmed().isEmpty())
        throw EKzError(QStringLiteral("No se grabó el movimiento de %1: le falta el rubro de caja.")
                           .arg(QLatin1String(tabla)));
}

// A voucher type the cash book gives no rubro: nothing can be written for it.
void exigirRubroDelTipo(const TRComprobante &comp, const QString &rubro)
{
    if (!rubro.isEmpty())
        return;
    // The message gives the type's name followed by its number in brackets, or the number alone
    // when the name is blank.
    const QString nombre = GetNombreComprobante(comp.TipoComprobante).trimmed();
    throw EKzError(QStringLiteral("No se puede grabar el movimiento de caja: el tipo de "
                                  "comprobante %1 no tiene rubro de caja.")
                       .arg(nombre.isEmpty()
                               ? QString::number(comp.TipoComprobante)
                               : QStringLiteral("%1 (%2)").arg(nombre).arg(comp.TipoComprobante)));
}

// A row in a currency without value cannot be counted in the cash.
void exigirCotizacion(QChar divisa, const TImporte &cotizacion)
{
    // A zero rate is refused as well as a negative one, because the comparison includes equality.
    if (cotizacion <= TImporte())
        throw EKzError(QStringLiteral("No se puede grabar el movimiento de caja: la divisa \"%1\" "
                                      "no tiene cotización. Cargue su valor en Datos Divisas.")
                           .arg(divisa.isNull() ? QChar(u'P') : divisa));
}

const QString &noSeGrabo()
{
    static const QString texto = QStringLiteral("No se pudo grabar el movimiento de caja.");
    return texto;
}

// What every Caja row of a voucher written from here shares.
bool grabarCaja(const TRComprobante &comp, const QString &rubro, const QString &detalle,
    const TImporte &importe, QChar divisa, const TImporte &cotizacion, const QString &modo,
    const TRCheque *cheque = nullptr)
{
    // Inside a caller's unit the exceptions thrown by the checks below reach that caller;
    // otherwise the unit opened here rolls back and the function answers false.
    return EjecutarEnUnidadLeida(
        [&] {
            TRCaja caja;
            // Tested before rubro and rate, so a voucher without an id ends quietly with no row
            // even if its type has no rubro or its currency no rate.
            if (!ArmarRegistroCaja(comp, rubro, caja))
                return;
            exigirRubroDelTipo(comp, rubro);
            exigirCotizacion(divisa, cotizacion);
            caja.Detalle = detalle.left(80);
            caja.Importe = importe;
            caja.Divisa = divisa;
            caja.Cotizacion = cotizacion;
            caja.ModoPago = modo;
            // For a cash row the pointer is null, and the bank and cheque fields keep the zero or
            // empty values of the cleared record.
            if (cheque) {
                caja.IdBanco = cheque->IdBancoPropio;
                caja.Banco = cheque->CodigoBanco.left(10);
                caja.IdCheque = cheque->IdCheque;
                caja.NroIntCheque = cheque->NroInterno.left(10);
                caja.NroCheque = cheque->NroCheque.left(10);
            }
            caja.Estado = kEstadoActivo;
            InsertarCaja(caja);
        },
        noSeGrabo());
}

// Shared path of both CajaDet writers. The record arrives at completar with the voucher's total,
// currency and rate already set, so the callback changes only what differs, such as the text or
// the sign.
bool grabarCajaDet(const TRComprobante &comp, const QString &rubro,
    const std::function<void(TRCajaDet &)> &completar)
{
    return EjecutarEnUnidadLeida(
        [&] {
            TRCajaDet det;
            if (!ArmarRegistroCajaDet(comp, rubro, det))
                return;
            completar(det);
            // Cut after completar, because the callback may join several texts into something
            // longer than the column.
            det.Concepto = det.Concepto.left(230);
            // Needed here because this path calls alta directly and so skips the check made in
            // InsertarCajaDet.
            exigirRubro(det.Rubro, "detalle de caja");
            det.Estado = kEstadoActivo;
            // Nobody reads its id: inside a unit it goes with the unit's next statement.
            platform::ExecWithNext(*alta("CajaDet", ColumnasCajaDet(), det));
        },
        noSeGrabo());
}

// Shared by the three annulment functions. The table name is placed in the SQL text, since an
// identifier cannot be a bound parameter, so it must stay a literal from this code and never come
// from input.
bool anular(const char *tabla, qint64 idComprobante, bool borrar, quint8 estado)
{
    // Refused before a unit is opened; an id of 0 would otherwise match rows stored with no
    // voucher.
    if (idComprobante <= 0)
        return false;
    const QString donde = QStringLiteral("WHERE (Id_Comprobante = :id);");
    const QStringList sql = borrar
        ? QStringList { QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)), donde }
        : QStringList { QStringLiteral("UPDATE %1 SET Estado = :estado").arg(QLatin1String(tabla)),
              donde };
    return EjecutarEnUnidadLeida(
        [&] {
            EjecutarEnUnidad(sql, [&](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
                // Only the UPDATE text has :estado, so the binding depends on the same flag that
                // chose the statement. No row count is looked at: a voucher with no rows in the
                // table is not treated as an error here.
                if (!borrar)
                    q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
            });
        },
        QString());
}

} // namespace

// The span views a constant array that lives as long as the program, so it may be kept and reused.
std::span<const TColumnaRegistro<TRCaja>> ColumnasCaja()
{
    return kColumnasCaja;
}

std::span<const TColumnaRegistro<TRCajaDet>> ColumnasCajaDet()
{
    return kColumnasCajaDet;
}

std::span<const TColumnaRegistro<TRCajaGas>> ColumnasCajaGas()
{
    return kColumnasCajaGas;
}

// Assigning a fresh record resets each field to its initializer, so a field added to the struct
// later is cleared without a change here.
void LimpiarRegistroCaja(TRCaja &caja)
{
    caja = TRCaja();
}

void LimpiarRegistroCajaDet(TRCajaDet &det)
{
    det = TRCajaDet();
}

void LimpiarRegistroCajaGas(TRCajaGas &gas)
{
    gas = TRCajaGas();
}

// Whatever the caller had in the record is lost, so detail, amount, currency, rate and mode must
// be set after this call.
bool ArmarRegistroCaja(const TRComprobante &comp, const QString &rubro, TRCaja &caja)
{
    LimpiarRegistroCaja(caja);
    return armar(comp, rubro, caja);
}

bool ArmarRegistroCajaDet(const TRComprobante &comp, const QString &rubro, TRCajaDet &det)
{
    LimpiarRegistroCajaDet(det);
    const bool conId = armar(comp, rubro, det);
    // The total is copied with its own sign; negating it for a payment is left to
    // GrabarCajaDetComprobante.
    det.Importe = comp.Total;
    det.Divisa = letraDivisa(comp.Divisa);
    det.Cotizacion = comp.CotizacionDivisa;
    return conId;
}

// Copies field by field instead of using armar because this record names its voucher fields
// differently and has no rubro or time. Amount, code, description and currency remain for the
// caller to set.
bool ArmarRegistroCajaGas(const TRComprobante &comp, TRCajaGas &gas)
{
    LimpiarRegistroCajaGas(gas);
    gas.IdEntidad = comp.IdEntidad;
    gas.IdSucursal = comp.IdSucursal;
    gas.IdPtoVta = comp.IdPtoVta;
    gas.IdComprobante = comp.IdComprobante;
    gas.CompTipo = comp.TipoComprobante;
    gas.CompPtoVta = comp.NroPtoVta.left(4);
    gas.CompNro = comp.NroComprobante.left(10);
    gas.Fecha = comp.Fecha;
    return comp.IdComprobante != 0;
}

// The tests run in order and the first match decides. An empty answer makes grabarCaja throw
// through exigirRubroDelTipo when the voucher has an id.
QString RubroCajaComprobante(quint8 tipo)
{
    if (TiposCobros.contiene(tipo))
        return QStringLiteral("J");
    // A financing lends the amount out of the cash, as a payment does.
    if (TiposPagos.contiene(tipo) || tipo == TipoCmp::Financiacion)
        return QStringLiteral("E");
    if (tipo == TipoCmp::BancoDeposito)
        return QStringLiteral("D");
    if (tipo == TipoCmp::VentaCheques)
        return QStringLiteral("L");
    return {};
}

// Works on a copy, so the caller's record keeps its state while the stored row is active whatever
// state came in. The new id is only returned, not put into the record.
qint64 InsertarCaja(const TRCaja &caja)
{
    exigirRubro(caja.Rubro, "caja");
    TRCaja r = caja;
    r.Estado = kEstadoActivo;
    return insertar("Caja", ColumnasCaja(), r);
}

// Unlike grabarCajaDet it runs the insert at once and gives back the id, and it leaves Concepto as
// received, without cutting it.
qint64 InsertarCajaDet(const TRCajaDet &det)
{
    exigirRubro(det.Rubro, "detalle de caja");
    TRCajaDet r = det;
    r.Estado = kEstadoActivo;
    return insertar("CajaDet", ColumnasCajaDet(), r);
}

qint64 InsertarCajaGas(const TRCajaGas &gas)
{
    TRCajaGas r = gas;
    // Only an unset state is replaced: 0 becomes 20, while 22 is stored as 22. There is no rubro
    // check because the record carries no letter.
    if (r.Estado == 0)
        r.Estado = kEstadoActivo;
    return insertar("CajaGas", ColumnasCajaGas(), r);
}

bool GrabarCajaDetComprobante(const TRComprobante &comp, const QString &rubro)
{
    // The letter chooses text and sign. It is trimmed for the comparison, while the stored rubro
    // is the one given, cut to ten characters. A letter that matches no branch still writes a row,
    // with the positive total and an empty text.
    return grabarCajaDet(comp, rubro, [&](TRCajaDet &det) {
        const QString letra = rubro.trimmed();
        const QString legal = FormatearNroLegal(comp.NroPtoVta, comp.NroComprobante);
        if (letra == QLatin1String("E")) {
            det.Concepto = comp.Concepto;
            // Replaces the total set by ArmarRegistroCajaDet: a payment of 1500 is stored as
            // -1500. The other branches leave the amount alone.
            det.Importe = -comp.Total;
        } else if (letra == QLatin1String("J")) {
            det.Concepto = comp.Concepto;
        } else if (QStringList { "V", "I", "G", "P", "Z" }.contains(letra)) {
            det.Concepto = QStringLiteral("Ret Nº") + legal + comp.NombreEmpresa;
        } else if (letra == QLatin1String("T")) {
            det.Concepto = QStringLiteral("TRSF-Bco ") + comp.CodigoEntregado
                + QStringLiteral(" Nº ") + legal + QLatin1Char(' ') + comp.NombreEmpresa;
        }
    });
}

bool GrabarCajaDetComprobante(
    const TRComprobante &comp, const QString &rubro, const QString &concepto)
{
    // Only the text changes. The amount stays the voucher's total with its own sign even for the
    // letter E, unlike in the overload without a concept.
    return grabarCajaDet(comp, rubro, [&](TRCajaDet &det) { det.Concepto = concepto; });
}

bool GrabarCajaCheque(const TRComprobante &comp, const TRCheque &cheque)
{
    const quint8 tipo = comp.TipoComprobante;
    // True when the cheque goes out of the cash: one of 800 gives -800 in a deposit and 800 in a
    // collection. The amount, currency and rate come from the cheque, not from the voucher.
    const bool sale = TiposPagos.contiene(tipo) || tipo == TipoCmp::BancoDeposito
        || tipo == TipoCmp::VentaCheques;
    return grabarCaja(comp, RubroCajaComprobante(tipo), comp.Concepto,
        sale ? -cheque.Importe : cheque.Importe, cheque.Divisa, cheque.Cotizacion,
        QStringLiteral("H"), &cheque);
}

bool GrabarCajaContado(
    const TRComprobante &comp, QChar divisa, const TImporte &importe, const TImporte &cotizacion)
{
    const quint8 tipo = comp.TipoComprobante;
    // A sale of cheques is absent here on purpose of sign: its cash comes in while its cheques go
    // out. Selling a cheque of 1000 for 950 in cash gives -1000 in mode H and 950 in mode C, both
    // under L.
    const bool sale = TiposPagos.contiene(tipo) || tipo == TipoCmp::Financiacion
        || tipo == TipoCmp::BancoDeposito;
    return grabarCaja(comp, RubroCajaComprobante(tipo), comp.Concepto, sale ? -importe : importe,
        divisa, cotizacion, QStringLiteral("C"));
}

bool GrabarCajaContadoComprobante(const TRComprobante &comp, const QString &rubro,
    const QString &detalle, const TImporte &importe)
{
    // Trimmed because exigirRubroDelTipo tests for an empty text only; a blank letter is thus
    // refused with the voucher type in the message. The amount is stored with the sign received,
    // so the caller must negate money that leaves.
    return grabarCaja(comp, rubro.trimmed(), detalle, importe, letraDivisa(comp.Divisa),
        comp.CotizacionDivisa, QStringLiteral("C"));
}

// Rows are matched by voucher alone, so a voucher with several cheque and cash rows has them all
// changed by one statement.
bool AnularCajaXComprobante(qint64 idComprobante, bool borrar, quint8 estado)
{
    return anular("Caja", idComprobante, borrar, estado);
}

bool AnularCajaDetXComprobante(qint64 idComprobante, bool borrar, quint8 estado)
{
    return anular("CajaDet", idComprobante, borrar, estado);
}

// Rows moved to state 3 or 22 stop counting in SumaGastosRubro, so the rubro's total drops without
// deleting them.
bool AnularCajaGasXComprobante(qint64 idComprobante, bool borrar, quint8 estado)
{
    return anular("CajaGas", idComprobante, borrar, estado);
}

TImporte SumaGastosRubro(qint32 codigo, TDateTime desde, TDateTime hasta)
{
    // The current entity and branch, neither annulled nor deleted.
    constexpr TFiltroSistema kFiltro = 0x01 | 0x02 | 0x40 | 0x20;
    // SUM over no rows is null, hence IFNULL. A withdrawal of 300 and a contribution of -100 give
    // 200. Amounts are added as stored, with no conversion by currency or rate.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT IFNULL(SUM(Importe), 0) AS Result"),
        QStringLiteral("FROM CajaGas"),
        QStringLiteral("WHERE (CODIGO = :codigo)AND(FECHA BETWEEN :desde AND :hasta)"),
        QStringLiteral("  AND ") + ArmaFiltroSistema(kFiltro) });
    q->paramByName(QStringLiteral("codigo")).setAsInteger(codigo);
    FechaParam(q->paramByName(QStringLiteral("desde")), desde);
    FechaParam(q->paramByName(QStringLiteral("hasta")), hasta);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "Result");
}
