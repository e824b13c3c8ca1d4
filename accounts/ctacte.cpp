#include "accounts/ctacte.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/insercionfilas.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/permisos.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/escrituracomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// The ledger re-reads a movement this many times before giving up on it.
constexpr int kIntentosVerificacion = 3;
// A write of its own that the server picks as a deadlock victim runs again, this many times in
// all.
constexpr int kAbrazoMortal = 1213;
constexpr int kIntentosAbrazo = 5;
// The user-scoped row filter of the ledger: current entity, not annulled, not deleted.
constexpr TFiltroSistema kFiltroLibro = 0x01 | 0x40 | 0x20;

const QString &errorAlGuardar()
{
    static const QString texto
        = QStringLiteral("Error al guardar Cta.Cte, Comuniquese con el Dpto. de Soporte.");
    return texto;
}

QChar letraDivisa(char divisa)
{
    return divisa == 0 || divisa == ' ' ? QChar(u'P') : QChar(QLatin1Char(divisa));
}

// Runs a write of one statement in the caller's unit of work, or by itself: one statement with
// its triggers (the balance row) stands or falls whole, so a unit of its own would only add
// round trips to every post. Inside the caller's unit a refusal reaches the caller (its unit
// rolls back); outside, a refused statement shows alGuardar (when given) and a refused amount
// its own message; a statement the server picks as a deadlock victim runs again a few times.
bool escribirEnUnidad(const std::function<void()> &escribir, const QString &alGuardar = {})
{
    if (detail::EnUnidadDeTrabajo()) {
        escribir();
        return true;
    }
    for (int intento = 1;; ++intento) {
        try {
            escribir();
            return true;
        } catch (const platform::DatabaseError &e) {
            if (e.nativeCode() == kAbrazoMortal && intento < kIntentosAbrazo)
                continue;
            if (!alGuardar.isEmpty())
                MsjError(alGuardar);
            return false;
        } catch (const EKzError &e) {
            MsjError(e.mensaje());
            return false;
        }
    }
}

// The voucher's update of its movement writes these columns (the rest keep theirs; what was paid
// starts again at 0).
constexpr quint8 kSeEscribeXComprobante = 4;
// Written by the insert and both updates.
constexpr quint8 kTodas = SeEscribeSiempre | kSeEscribeXComprobante;

// The movement's columns: the insert and the full update write all but the id.
const TColumnaRegistro<TRCtaCte> kColumnasCtaCte[] = {
    { "Id_Entidad", TFormaColumna::Entero, MIEMBRO_REGISTRO(TRCtaCte, IdEntidad), 0, kTodas },
    { "Id_Sucursal", TFormaColumna::Entero, MIEMBRO_REGISTRO(TRCtaCte, IdSucursal), 0, kTodas },
    { "Id_PtoVta", TFormaColumna::Entero, MIEMBRO_REGISTRO(TRCtaCte, IdPtoVta), 0, kTodas },
    { "Id_Comprobante", TFormaColumna::Entero, MIEMBRO_REGISTRO(TRCtaCte, IdComprobante) },
    { "Id_SubComprobante", TFormaColumna::Entero, MIEMBRO_REGISTRO(TRCtaCte, IdSubComprobante) },
    { "TipoComprobante", TFormaColumna::Entero, MIEMBRO_REGISTRO(TRCtaCte, TipoComprobante), 0,
        kTodas },
    { "NroPtoVta", TFormaColumna::Texto, MIEMBRO_REGISTRO(TRCtaCte, NroPtoVta), 4, kTodas },
    { "NroComprobante", TFormaColumna::Texto, MIEMBRO_REGISTRO(TRCtaCte, NroComprobante), 10,
        kTodas },
    { "Fecha", TFormaColumna::Fecha, MIEMBRO_REGISTRO(TRCtaCte, Fecha), 0, kTodas },
    { "Id_Empresa", TFormaColumna::Entero, MIEMBRO_REGISTRO(TRCtaCte, IdEmpresa), 0, kTodas },
    { "CodigoEmpresa", TFormaColumna::Texto, MIEMBRO_REGISTRO(TRCtaCte, CodigoEmpresa), 10,
        kTodas },
    { "NombreEmpresa", TFormaColumna::Texto, MIEMBRO_REGISTRO(TRCtaCte, NombreEmpresa), 40,
        kTodas },
    { "Divisa", TFormaColumna::Caracter, MIEMBRO_REGISTRO(TRCtaCte, Divisa), 0, kTodas },
    { "Cotizacion", TFormaColumna::Importe, MIEMBRO_REGISTRO(TRCtaCte, Cotizacion), 0, kTodas },
    { "Concepto", TFormaColumna::Texto, MIEMBRO_REGISTRO(TRCtaCte, Concepto), 80, kTodas },
    { "Importe", TFormaColumna::Importe, MIEMBRO_REGISTRO(TRCtaCte, Importe), 0, kTodas },
    { "ImportePagado", TFormaColumna::Importe, MIEMBRO_REGISTRO(TRCtaCte, ImportePagado) },
    { "Estado", TFormaColumna::EnteroCero, MIEMBRO_REGISTRO(TRCtaCte, Estado) },
    { "Usuario", TFormaColumna::Texto, MIEMBRO_REGISTRO(TRCtaCte, Usuario), 20, kTodas },
    { "Id_CCEmpre", TFormaColumna::EnteroCero, MIEMBRO_REGISTRO(TRCtaCte, IdCCEmpre), 0,
        NoSeEscribe },
};

// Builds a movement (reads only). A refused amount: inside a unit it reaches the caller, outside
// it is told and the answer is false.
bool armarFueraDeLaUnidad(const std::function<void()> &armar)
{
    try {
        armar();
        return true;
    } catch (const EKzError &e) {
        if (detail::EnUnidadDeTrabajo())
            throw;
        MsjError(e.mensaje());
        return false;
    }
}

const QString kInsercionCtaCte = QStringLiteral("INSERT INTO CCEmpre (")
    + ListaColumnasRegistro<TRCtaCte>(kColumnasCtaCte, SeEscribeEnAlta)
    + QStringLiteral(") VALUES");

TFilaLiteral filaCtaCte()
{
    return TFilaLiteral({ QLatin1Char('(')
        + ListaValoresRegistro<TRCtaCte>(kColumnasCtaCte, SeEscribeEnAlta) + QLatin1Char(')') });
}

// The movement's values for the statement's columns of `escritura`.
void enlazarCtaCte(platform::Query &q, const TRCtaCte &cc, quint8 escritura)
{
    EnlazarRegistro<TRCtaCte>(kColumnasCtaCte, cc, q, escritura);
}

// The movements in one statement (the balance rows follow by the triggers of each).
void insertar(const std::vector<TRCtaCte> &filas)
{
    TFilaLiteral fila = filaCtaCte();
    InsertarFilasEnUnidad(kInsercionCtaCte, int(filas.size()), [&](int i) {
        return fila.Texto(
            [&](platform::Query &q) { enlazarCtaCte(q, filas[size_t(i)], SeEscribeEnAlta); });
    });
}

void insertar(const TRCtaCte &cc)
{
    insertar(std::vector<TRCtaCte> { cc });
}

// Inside a unit the movement goes with the unit's next statement: the customer's balance row,
// which other sales to the customer wait for, is taken in the round trip of what follows (a
// save's final call that commits) instead of one of its own. Outside a unit, at once.
void insertarConLaSiguiente(const TRCtaCte &cc)
{
    TFilaLiteral fila = filaCtaCte();
    const QString texto = kInsercionCtaCte + QLatin1Char(' ')
        + fila.Texto([&](platform::Query &q) { enlazarCtaCte(q, cc, SeEscribeEnAlta); });
    if (!DtModConectado()
        || !platform::UnitOfWork::sendWithNext(DtMod->MyConnection->sqlDatabase(), texto))
        insertar(cc);
}

// What the movement reads besides the voucher: the type's short name (for a voucher without a
// concept of its own), the company's currency and that currency's value.
struct TLeidoCtaCte
{
    QString abreviado;
    QChar divisa;
    TImporte cotizacion;
};

QString conversionImposible(QChar divisa)
{
    return QStringLiteral("No se puede pasar el comprobante a la cuenta corriente: la divisa "
                          "\"%1\" de la empresa no tiene cotización. Cargue su valor en Datos "
                          "Divisas.")
        .arg(divisa);
}

// The voucher's total in the company's currency; a currency worth 0 (or unknown) cannot take it.
TImporte enDivisaEmpresa(const TRComprobante &comp, const TLeidoCtaCte &leido)
{
    if (leido.divisa == letraDivisa(comp.Divisa))
        return comp.Total;
    if (leido.cotizacion <= TImporte())
        throw EKzError(conversionImposible(leido.divisa));
    return ConvertirImporteXCotizaciones(comp.Total, comp.CotizacionDivisa, leido.cotizacion);
}

// The voucher's own data; ids widen, never narrow.
TRCtaCte copiarComprobante(const TRComprobante &comp)
{
    TRCtaCte cc;
    cc.IdEntidad = comp.IdEntidad;
    cc.IdSucursal = comp.IdSucursal;
    cc.IdPtoVta = comp.IdPtoVta;
    cc.IdComprobante = comp.IdComprobante;
    cc.IdSubComprobante = comp.IdSubComprobante;
    cc.TipoComprobante = comp.TipoComprobante;
    cc.NroPtoVta = comp.NroPtoVta.left(4);
    cc.NroComprobante = comp.NroComprobante.left(10);
    cc.Fecha = comp.Fecha;
    cc.IdEmpresa = comp.IdEmpresa;
    cc.CodigoEmpresa = comp.CodigoEmpresa.left(10);
    cc.NombreEmpresa = comp.NombreEmpresa;
    cc.Usuario = NombreUsuarioActual();
    return cc;
}

TRCtaCte armarCtaCte(const TRComprobante &comp, const TLeidoCtaCte &leido)
{
    TRCtaCte cc = copiarComprobante(comp);
    cc.Divisa = leido.divisa;
    cc.Cotizacion = leido.cotizacion;
    // Cut after the conversion and again after the sign, never rounded.
    const int decimales = GetDecimalesImporte();
    TImporte importe = importes::TruncarDecimales(decimales, enDivisaEmpresa(comp, leido));
    if (EsTipoCreditoCtaCte(comp.TipoComprobante))
        importe = importes::TruncarDecimales(decimales, -importe);
    cc.Importe = importe;

    cc.Concepto = !comp.Concepto.trimmed().isEmpty() ? comp.Concepto
                                                     : leido.abreviado + QLatin1Char(' ')
            + FormatearNroComprobanteTxt(comp.NroPtoVta, comp.NroComprobante);
    cc.Estado = 20;
    return cc;
}

TLeidoCtaCte leerCtaCte(const TRComprobante &comp)
{
    TLeidoCtaCte leido;
    if (comp.Concepto.trimmed().isEmpty())
        leido.abreviado = GetNombreAbrevComprobante(comp.TipoComprobante).trimmed();
    leido.divisa = GetDivisaEmpresaXId(comp.IdEmpresa);
    leido.cotizacion = GetValorDivisa(leido.divisa);
    return leido;
}

// One value over the company's movements under the ledger filter, with the extra conditions
// (":desde", ":hasta" bound from the dates given), as the column Result.
std::unique_ptr<platform::Query> leerSobreMovimientos(const QString &que, qint64 idEmpresa,
    const QString &condiciones, TDateTime desde, TDateTime hasta)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT %1 AS Result FROM CCEmpre").arg(que),
        QStringLiteral("WHERE (Id_Empresa = :empresa)") + condiciones,
        QStringLiteral("  AND ") + FiltroPtosVtaDenegados(kFiltroLibro, QString()) });
    q->paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    if (condiciones.contains(QLatin1String(":desde")))
        FechaParam(q->paramByName(QStringLiteral("desde")), desde);
    if (condiciones.contains(QLatin1String(":hasta")))
        FechaParam(q->paramByName(QStringLiteral("hasta")), hasta);
    q->open();
    return q;
}

TImporte sumaMovimientos(
    qint64 idEmpresa, const QString &condiciones, TDateTime desde = 0, TDateTime hasta = 0)
{
    const auto q = leerSobreMovimientos(
        QStringLiteral("IFNULL(SUM(Importe), 0)"), idEmpresa, condiciones, desde, hasta);
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "Result");
}

int cuentaMovimientos(
    qint64 idEmpresa, const QString &condiciones, TDateTime desde = 0, TDateTime hasta = 0)
{
    const auto q = leerSobreMovimientos(
        QStringLiteral("COUNT(Id_CCEmpre)"), idEmpresa, condiciones, desde, hasta);
    return q->isEmpty() ? 0 : int(EnteroCampo(*q, "Result"));
}

// The first row with that value in the column into the record.
bool cargarPor(const char *columna, qint64 id, TRCtaCte &cc)
{
    cc = TRCtaCte();
    if (id == 0)
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM CCEmpre"),
        QStringLiteral("WHERE %1 = :id LIMIT 1").arg(QLatin1String(columna)) });
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->open();
    if (q->isEmpty())
        return false;
    LeerRegistro<TRCtaCte>(kColumnasCtaCte, *q, cc);
    // An empty currency column reads as a blank, not as no character.
    if (cc.Divisa.isNull())
        cc.Divisa = QChar(u' ');
    return true;
}

// Deletes or re-states the rows the condition picks, binding its values.
bool anular(const QString &donde, bool borrar, quint8 estado,
    const std::function<void(platform::Query &)> &valores)
{
    return escribirEnUnidad([&] {
        EjecutarEnUnidad(borrar ? QStringList { QStringLiteral("DELETE FROM CCEmpre"), donde }
                                : QStringList { QStringLiteral("UPDATE CCEmpre"),
                                    QStringLiteral("  SET Estado = :estado"), donde },
            [&](platform::Query &q) {
                valores(q);
                if (!borrar)
                    q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
            });
    });
}

// The rows of one voucher or sub-voucher, by the column that names it; no id, nothing to do.
bool anularPorId(const char *columna, qint64 id, bool borrar, quint8 estado)
{
    if (id <= 0)
        return false;
    return anular(QStringLiteral("WHERE (%1 = :id)").arg(QLatin1String(columna)), borrar, estado,
        [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); });
}

bool idRequerido(qint64 id)
{
    if (id != 0)
        return true;
    MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
    return false;
}

} // namespace

bool EsTipoCreditoCtaCte(quint8 tipo)
{
    static const SetOfByte fijos { 3, 38, 53, 65, 66, 67, 68, 69, 75, 81, 83, 96, 99, 102, 107, 112,
        127 };
    return fijos.contiene(tipo) || TiposRecibos.contiene(tipo) || TiposFacturasCompra.contiene(tipo)
        || TiposNotasDebitoCompra.contiene(tipo) || TiposNotasCreditoCompra.contiene(tipo);
}

// ---- Balances and counts ---------------------------------------------------------------------

TImporte GetSaldoEmpresaHastaFecha(qint64 idEmpresa, TDateTime fecha)
{
    return sumaMovimientos(idEmpresa, QStringLiteral(" AND (Fecha <= :hasta)"), 0, fecha);
}

TImporte GetSaldoEmpresaAntesDeFecha(qint64 idEmpresa, TDateTime fecha)
{
    return sumaMovimientos(idEmpresa, QStringLiteral(" AND (Fecha < :hasta)"), 0, fecha);
}

TImporte GetSaldoEmpresaDespuesDeFecha(qint64 idEmpresa, TDateTime fecha)
{
    return sumaMovimientos(idEmpresa, QStringLiteral(" AND (Fecha > :desde)"), fecha);
}

TImporte GetSaldoEmpresaEntreFechas(qint64 idEmpresa, TDateTime desde, TDateTime hasta)
{
    return sumaMovimientos(
        idEmpresa, QStringLiteral(" AND (Fecha >= :desde) AND (Fecha <= :hasta)"), desde, hasta);
}

int GetCantMovCtaCteEntreFechas(qint64 idEmpresa, TDateTime desde, TDateTime hasta)
{
    return cuentaMovimientos(
        idEmpresa, QStringLiteral(" AND (Fecha >= :desde) AND (Fecha <= :hasta)"), desde, hasta);
}

int GetCantMovCtaCte(qint64 idEmpresa)
{
    return cuentaMovimientos(idEmpresa, QString());
}

bool EmpresaSinMovCtaCte(qint64 idEmpresa)
{
    return GetCantMovCtaCte(idEmpresa) == 0;
}

TImporte GetSaldoCategoriaEmpresa(qint64 idCategoria)
{
    auto q
        = ConsultaDtMod({ QStringLiteral("SELECT IFNULL(SUM(Importe), 0) AS Result FROM CCEmpre"),
            QStringLiteral("WHERE (GetIdCategoriaEmpresa(Id_Empresa) = :categoria)"),
            QStringLiteral("  AND ") + FiltroPtosVtaDenegados(kFiltroLibro, QString()) });
    q->paramByName(QStringLiteral("categoria")).setAsInteger(idCategoria);
    q->open();
    return q->isEmpty() ? TImporte() : ImporteCampo(*q, "Result");
}

// ---- Writes -----------------------------------------------------------------------------------

TRCtaCte ArmarCtaCte(const TRComprobante &comp)
{
    return armarCtaCte(comp, leerCtaCte(comp));
}

bool InsertarCtaCte(const TRComprobante &comp)
{
    // Built before the unit: its reads have no place in it.
    TRCtaCte cc;
    if (!armarFueraDeLaUnidad([&] { cc = ArmarCtaCte(comp); }))
        return false;
    const auto escribir = [&] { insertar(cc); };
    if (!LeerIniFlag(IniSeccion, QStringLiteral("ChkInsertCtaCte")))
        return escribirEnUnidad(escribir, errorAlGuardar());
    // The row read back decides; a few attempts, then the failure stands.
    for (int intento = 0; intento < kIntentosVerificacion; ++intento) {
        escribirEnUnidad(escribir, errorAlGuardar());
        TRCtaCte leido;
        if (CargarCtaCteXComprobante(comp.IdComprobante, leido))
            return true;
        MsjError(errorAlGuardar() + QStringLiteral("Cod.INI"));
    }
    return false;
}

bool InsertarCtaCtes(const std::vector<TRComprobante> &comps)
{
    if (LeerIniFlag(IniSeccion, QStringLiteral("ChkInsertCtaCte"))) {
        // Each row read back after its insert, as one by one.
        for (const TRComprobante &c : comps)
            if (!InsertarCtaCte(c))
                return false;
        return true;
    }
    std::vector<TRCtaCte> filas;
    filas.reserve(comps.size());
    // Built before the rows go: the same company, type and kind of concept read the same.
    if (!armarFueraDeLaUnidad([&] {
            const TRComprobante *anterior = nullptr;
            TLeidoCtaCte leido;
            for (const TRComprobante &c : comps) {
                if (!anterior || anterior->IdEmpresa != c.IdEmpresa
                    || anterior->TipoComprobante != c.TipoComprobante
                    || anterior->Concepto.trimmed().isEmpty() != c.Concepto.trimmed().isEmpty())
                    leido = leerCtaCte(c);
                anterior = &c;
                filas.push_back(armarCtaCte(c, leido));
            }
        }))
        return false;
    return filas.empty() || escribirEnUnidad([&] { insertar(filas); }, errorAlGuardar());
}

std::function<bool(const TRComprobante &guardado)> PrepararCtaCte(const TRComprobante &comp)
{
    // One read for what ArmarCtaCte asks one value at a time: the company's currency ('P' when
    // it has none), its value (0 when the catalogue lacks it) and the type's short name.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT D.Divisa, (SELECT Valor FROM Divisas WHERE "
                                            "Codigo = D.Divisa LIMIT 1) AS Valor,"),
        QStringLiteral("  GetNombreAbrevComprobante(:tipo) AS Abreviado"),
        QStringLiteral("FROM (SELECT IFNULL(NULLIF(LEFT((SELECT Divisa FROM %1 WHERE "
                       "(Id_Empresa = :empresa) LIMIT 1), 1), ''), 'P') AS Divisa) AS D")
            .arg(TablaEmpresas()) });
    q->paramByName(QStringLiteral("tipo")).setAsInteger(comp.TipoComprobante);
    q->paramByName(QStringLiteral("empresa")).setAsInteger(comp.IdEmpresa);
    q->open();
    return PrepararCtaCte(comp, TextoCampo(*q, "Divisa").at(0), ImporteCampo(*q, "Valor"),
        TextoCampo(*q, "Abreviado"));
}

std::function<bool(const TRComprobante &guardado)> PrepararCtaCte(
    const TRComprobante &comp, QChar divisa, const TImporte &valor, const QString &abreviadoLeido)
{
    const bool conceptoDelNumero = comp.Concepto.trimmed().isEmpty();
    TLeidoCtaCte leido;
    leido.divisa = divisa;
    leido.cotizacion = valor;
    const QString abreviado = abreviadoLeido.trimmed();
    if (conceptoDelNumero)
        leido.abreviado = abreviado;
    TRCtaCte armado;
    // Told now, before the save's unit: the save then stores nothing.
    if (!armarFueraDeLaUnidad([&] { armado = armarCtaCte(comp, leido); }))
        return [](const TRComprobante &) { return false; };
    return [armado, conceptoDelNumero, abreviado](const TRComprobante &guardado) {
        TRCtaCte cc = armado;
        cc.IdComprobante = guardado.IdComprobante;
        cc.NroPtoVta = guardado.NroPtoVta.left(4);
        cc.NroComprobante = guardado.NroComprobante.left(10);
        if (conceptoDelNumero)
            cc.Concepto = abreviado + QLatin1Char(' ')
                + FormatearNroComprobanteTxt(guardado.NroPtoVta, guardado.NroComprobante);
        return escribirEnUnidad([&] { insertarConLaSiguiente(cc); }, errorAlGuardar());
    };
}

bool ActualizarCtaCteXComprobante(const TRComprobante &comp)
{
    if (!idRequerido(comp.IdComprobante))
        return false;
    TRCtaCte cc;
    const bool armado = armarFueraDeLaUnidad([&] {
        cc = copiarComprobante(comp);
        cc.Divisa = GetDivisaEmpresaXId(comp.IdEmpresa);
        cc.Cotizacion = GetValorDivisa(cc.Divisa);
        cc.Concepto = comp.Concepto;
        // At the currencies' current values, as it stands: neither cut nor signed.
        const QChar deDivisa = letraDivisa(comp.Divisa);
        if (cc.Divisa == deDivisa) {
            cc.Importe = comp.Total;
        } else {
            if (cc.Cotizacion <= TImporte())
                throw EKzError(conversionImposible(cc.Divisa));
            cc.Importe = ConvertirImporteXCotizaciones(
                comp.Total, GetValorDivisa(deDivisa), cc.Cotizacion);
        }
    });
    if (!armado)
        return false;
    return escribirEnUnidad([&] {
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE CCEmpre SET ")
                    + ListaAsignacionesRegistro<TRCtaCte>(kColumnasCtaCte, kSeEscribeXComprobante)
                    + QStringLiteral(", ImportePagado = 0"),
                QStringLiteral("WHERE (Id_Comprobante = :comp)") },
            [&](platform::Query &q) {
                enlazarCtaCte(q, cc, kSeEscribeXComprobante);
                EnteroParam(q.paramByName(QStringLiteral("comp")), cc.IdComprobante);
            });
    });
}

bool ActualizarCtaCte(const TRCtaCte &cc)
{
    if (!idRequerido(cc.IdCCEmpre))
        return false;
    return escribirEnUnidad([&] {
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE CCEmpre SET ")
                    + ListaAsignacionesRegistro<TRCtaCte>(kColumnasCtaCte, SeEscribeEnCambio),
                QStringLiteral("WHERE (Id_CCEmpre = :id)") },
            [&](platform::Query &q) {
                enlazarCtaCte(q, cc, SeEscribeEnCambio);
                q.paramByName(QStringLiteral("id")).setAsInteger(cc.IdCCEmpre);
            });
    });
}

bool AnularCtaCteXComprobante(qint64 idComprobante, bool borrar, quint8 estado)
{
    return anularPorId("Id_Comprobante", idComprobante, borrar, estado);
}

bool AnularCtaCteXSubComprobante(qint64 idSubComprobante, bool borrar, quint8 estado)
{
    return anularPorId("Id_SubComprobante", idSubComprobante, borrar, estado);
}

bool AnularCtaCteXComprobanteEmpresa(
    qint64 idComprobante, qint64 idEmpresa, bool borrar, quint8 estado)
{
    if (idComprobante <= 0 || idEmpresa <= 0)
        return false;
    return anular(QStringLiteral("WHERE (Id_Comprobante = :id) AND (Id_Empresa = :emp) AND "
                                 "(IFNULL(Id_SubComprobante, 0) = 0)"),
        borrar, estado, [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
            q.paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
        });
}

bool InsertarMovimientoCtaCte(const TRCtaCte &cc)
{
    return escribirEnUnidad([&] { insertar(cc); }, errorAlGuardar());
}

bool AnularCtaCteEmpresaHastaFecha(qint64 idEmpresa, bool borrar, quint8 estado, TDateTime fecha)
{
    if (idEmpresa <= 0)
        return false;
    // Only the current entity's account: the same company in another entity is another account.
    const bool conFecha = !EsFechaVacia(fecha);
    return anular(QStringLiteral("WHERE (Id_Empresa = :id) AND (Id_Entidad = :entidad)")
            + (conFecha ? QStringLiteral(" AND (Fecha <= :hasta)") : QString()),
        borrar, estado, [&](platform::Query &q) {
            q.paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            if (conFecha)
                FechaParam(q.paramByName(QStringLiteral("hasta")), fecha);
        });
}

// ---- Loads ------------------------------------------------------------------------------------

bool CargarCtaCte(qint64 idCCEmpre, TRCtaCte &cc)
{
    return cargarPor("Id_CCEmpre", idCCEmpre, cc);
}

bool CargarCtaCteXComprobante(qint64 idComprobante, TRCtaCte &cc)
{
    return cargarPor("Id_Comprobante", idComprobante, cc);
}

bool CargarCtaCteXSubComprobante(qint64 idSubComprobante, TRCtaCte &cc)
{
    return cargarPor("Id_SubComprobante", idSubComprobante, cc);
}

bool CargarUltimaCtaCteEmpresa(qint64 idEmpresa, TRCtaCte &cc)
{
    cc = TRCtaCte();
    if (idEmpresa == 0)
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante FROM CCEmpre"),
        QStringLiteral("WHERE (Id_Empresa = :empresa) AND ") + ArmaFiltroSistema(kFiltroLibro),
        QStringLiteral("ORDER BY Fecha DESC LIMIT 1") });
    q->paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
    q->open();
    if (q->isEmpty())
        return false;
    return CargarCtaCteXComprobante(EnteroCampo(*q, "Id_Comprobante"), cc);
}
