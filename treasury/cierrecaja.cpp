/*
 * Works out the cash balances of a branch for a period and closes that period. Both state readers
 * feed one aggregate query over Caja, differing in the condition that picks the rows and in the
 * date bound to it. CerrarCaja runs in one unit: it locks the branch, compares the latest closing
 * with the caller's, inserts the voucher header, stamps the rows, sums them, books the
 * differences, completes the header and writes the opening rows. The order matters: the stamp
 * needs the header's id, the sums read the stamp, and the opening rows must escape it.
 */
#include "treasury/cierrecaja.h"

#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "treasury/caja.h"
#include "treasury/retirosaportes.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/numeracion/numeracion.h"

namespace {

// Raised inside the unit when another workstation closed first.
struct EYaCerrada
{
};

QChar letra(const QString &t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? QChar() : s.at(0);
}

// The column name goes into the SQL as text, so it has to be a fixed name from the code, not user
// input. A branch without a row reads as empty text.
QString sucursal(const char *columna)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT %1 AS Result FROM Sucursales").arg(QLatin1String(columna)),
            QStringLiteral("WHERE (Id_Sucursal = :suc)") },
        QStringLiteral("suc"), GetIdSucursal());
    return q->isEmpty() ? QString() : TextoCampo(*q, "Result");
}

// One pass over the period's rows: `periodo` is the condition that picks them
// (alias C). :local, :ext and :valorExt are bound by the caller; :fecha limits
// the movements and totals.
TEstadoCaja leerEstado(
    const QString &periodo, const std::function<void(platform::Query &)> &enlazar)
{
    // clang-format off
    const QString mov = QStringLiteral("(C.Fecha <= :fecha)");
    const QString contado = QStringLiteral("(C.Detalle = 'INICIO CON CONTADO')");
    const QString cheques = QStringLiteral("(C.Detalle = 'INICIO CON CHEQUES')");
    const QString loc = QStringLiteral("(C.Divisa = :local)");
    const QString ext = QStringLiteral("(C.Divisa = :ext)");
    // The two-argument arg replaces both markers in one pass, so a marker inside the condition
    // would not be filled by mistake. IFNULL turns the NULL that SUM gives when no row matches
    // into 0.
    const auto suma = [](const QString &cond, const char *nombre) {
        return QStringLiteral("IFNULL(SUM(CASE WHEN %1 THEN C.Importe END), 0) AS %2")
            .arg(cond, QLatin1String(nombre));
    };
    // Each movement condition joins one payment mode with one currency and its own list of Rubro
    // values. A row of the period that fits none of them still enters Total.
    const QString movLoc = QStringLiteral("(C.ModoPago = 'C') AND %1 AND (C.Rubro IN ('J','A','E','R'))").arg(loc);
    const QString movExt = QStringLiteral("(C.ModoPago = 'C') AND %1 AND (C.Rubro IN ('J','S','K','E'))").arg(ext);
    const QString movTar = QStringLiteral("(C.ModoPago = 'T') AND %1 AND (C.Rubro = 'J')").arg(loc);
    const QString movChq = QStringLiteral("(C.ModoPago = 'H') AND %1 AND (C.Rubro IN ('J','E','D','L'))").arg(loc);
    // Openings are recognised by mode and by the exact Detalle text that CerrarCaja hands to
    // inicio; changing the text in one place alone would drop the opening from the balances.
    const QString iniLoc = QStringLiteral("(C.ModoPago = 'I') AND %1 AND %2").arg(loc, contado);
    const QString iniExt = QStringLiteral("(C.ModoPago = 'I') AND %1 AND %2").arg(ext, contado);
    const QString iniChq = QStringLiteral("(C.ModoPago = 'J') AND %1 AND %2").arg(loc, cheques);
    // One SELECT yields every figure, so all of them describe the same rows. MIN compares date and
    // time as text, which finds the earliest opening because the year comes first. TotLoc adds the
    // opening to the movements: 1000 at the start and 500 of movements give 1500. In Total a row
    // in another currency is multiplied by :valorExt, so 1000 local plus 10 foreign at 900 give
    // 10000.
    const QStringList sql {
        QStringLiteral("SELECT"),
        QStringLiteral("MIN(CASE WHEN (C.Estado = 20) AND (%1 OR %2) THEN CONCAT(C.Fecha, ' ', IFNULL(C.Hora, '00:00:00')) END) AS Inicio,").arg(contado, cheques),
        suma(iniLoc, "IniLoc") + QLatin1Char(','),
        QStringLiteral("IFNULL(SUM(CASE WHEN (C.ModoPago = 'I') AND %1 THEN C.Importe END), 0) AS IniExt,").arg(ext),
        suma(iniChq, "IniChq") + QLatin1Char(','),
        suma(movLoc + QStringLiteral(" AND ") + mov, "MovLoc") + QLatin1Char(','),
        suma(movExt + QStringLiteral(" AND ") + mov, "MovExt") + QLatin1Char(','),
        suma(movTar + QStringLiteral(" AND ") + mov, "MovTar") + QLatin1Char(','),
        suma(movChq + QStringLiteral(" AND ") + mov, "MovChq") + QLatin1Char(','),
        suma(QStringLiteral("(%1 OR %2) AND %3").arg(movLoc, iniLoc, mov), "TotLoc") + QLatin1Char(','),
        suma(QStringLiteral("(%1 OR %2) AND %3").arg(movExt, iniExt, mov), "TotExt") + QLatin1Char(','),
        suma(movTar + QStringLiteral(" AND ") + mov, "TotTar") + QLatin1Char(','),
        suma(QStringLiteral("(%1 OR %2) AND %3").arg(movChq, iniChq, mov), "TotChq") + QLatin1Char(','),
        QStringLiteral("IFNULL(SUM(CASE WHEN (IFNULL(C.Divisa, '') IN ('', :local)) THEN C.Importe ELSE C.Importe * :valorExt END), 0) AS Total"),
        QStringLiteral("FROM Caja C"),
        QStringLiteral("WHERE %1 AND ").arg(periodo) + ArmaFiltroSistema(0x63, QStringLiteral("C")),
    };
    // clang-format on
    auto q = ConsultaDtMod(sql);
    enlazar(*q);
    q->open();
    TEstadoCaja e;
    const QString inicio = TextoCampo(*q, "Inicio");
    // Without an opening row MIN is NULL and the start stays at 0. The cut to 19 characters keeps
    // exactly the date and time the format expects, without fractions of a second.
    if (!inicio.isEmpty()) {
        const QDateTime dt
            = QDateTime::fromString(inicio.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        e.InicioFecha = QDateAFecha(dt.date());
        e.InicioHora = QTimeAFecha(dt.time());
    }
    e.InicioDivisaSis = ImporteCampo(*q, "IniLoc");
    e.InicioDivisaExt = ImporteCampo(*q, "IniExt");
    e.InicioCheques = ImporteCampo(*q, "IniChq");
    e.IngresoDivisaSis = ImporteCampo(*q, "MovLoc");
    e.IngresoDivisaExt = ImporteCampo(*q, "MovExt");
    e.IngresoTarjetas = ImporteCampo(*q, "MovTar");
    e.IngresoCheques = ImporteCampo(*q, "MovChq");
    e.TotDivisaSis = ImporteCampo(*q, "TotLoc");
    e.TotDivisaExt = ImporteCampo(*q, "TotExt");
    e.TotalTarjetas = ImporteCampo(*q, "TotTar");
    e.TotCheques = ImporteCampo(*q, "TotChq");
    // The sum is rounded once at the end, since amounts multiplied by a rate can carry more than
    // two decimals.
    e.TotalCaja = importes::Redondear2(ImporteCampo(*q, "Total"));
    return e;
}

void enlazarMonedas(platform::Query &q)
{
    const QChar local = GetMonedaLocalCaja();
    const QChar ext = GetMonedaExtranjeraCaja();
    q.paramByName(QStringLiteral("local")).setAsString(QString(local));
    // No foreign currency: a letter no row carries.
    q.paramByName(QStringLiteral("ext"))
        .setAsString(ext.isNull() ? QStringLiteral("\x01") : QString(ext));
    // Without a foreign currency the rate is 0, so rows in any currency but the local one add
    // nothing to Total; rows with no currency count as local.
    ImporteParam(
        q.paramByName(QStringLiteral("valorExt")), ext.isNull() ? TImporte() : GetValorDivisa(ext));
}

// Takes just the rows that no closing owns, so earlier closings keep theirs. Table and condition
// are pasted into the UPDATE, and enlazar must bind every marker the condition names.
void sellar(const char *tabla, qint64 idCierre, const QString &condicion,
    const std::function<void(platform::Query &)> &enlazar)
{
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE %1 SET Id_Cierre = :cierre").arg(QLatin1String(tabla)),
            QStringLiteral("WHERE (Id_Cierre IS NULL) AND %1 AND ").arg(condicion)
                + ArmaFiltroSistema(0x03) },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("cierre")).setAsInteger(idCierre);
            enlazar(q);
        });
}

// One element of the closing's payment detail. Written here: the voucher
// store's writer wants a means voucher for a cheque element, and the closing's
// cheques are a total, not one cheque.
void medioPago(const TRComprobante &cierre, const TImporte &importe, QChar divisa, quint8 modo)
{
    if (importe.EsCero())
        return;
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, "
                         "Tipo, Fecha, ModoPago, Importe, Divisa, Cotizacion, Estado)"),
            QStringLiteral("VALUES (:comp, :tipo, :fecha, :modo, :importe, :divisa, "
                           ":cotizacion, 20)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("comp")).setAsInteger(cierre.IdComprobante);
            q.paramByName(QStringLiteral("tipo")).setAsInteger(cierre.TipoComprobante);
            FechaParam(q.paramByName(QStringLiteral("fecha")), cierre.Fecha);
            q.paramByName(QStringLiteral("modo")).setAsInteger(modo);
            ImporteParam(q.paramByName(QStringLiteral("importe")), importe);
            q.paramByName(QStringLiteral("divisa")).setAsString(QString(divisa));
            ImporteParam(q.paramByName(QStringLiteral("cotizacion")), GetValorDivisa(divisa));
        });
}

void inicio(const TRComprobante &cierre, const TImporte &importe, QChar divisa,
    const QString &rubro, const QString &detalle, const QString &modo)
{
    if (importe.EsCero())
        return;
    TRCaja caja;
    // ArmarRegistroCaja runs first, so the detail, amount, mode, currency and rate assigned below
    // win over whatever it put there.
    ArmarRegistroCaja(cierre, rubro, caja);
    caja.Detalle = detalle;
    caja.Importe = importe;
    caja.ModoPago = modo;
    caja.Divisa = divisa;
    caja.Cotizacion = GetValorDivisa(divisa);
    InsertarCaja(caja);
}

// The difference to what is left, withdrawn or contributed, and its rows
// stamped with the closing.
void diferencia(
    const TImporte &total, const TImporte &deja, QChar divisa, TDateTime fecha, qint64 idCierre)
{
    // A positive difference is withdrawn and a negative one contributed, in both cases as a
    // positive amount. With 1500 counted and 1000 left, d is 500 and a withdrawal of 500 is
    // booked; with 800 counted and 1000 left, d is -200 and a contribution of 200 is booked.
    const TImporte d = total - deja;
    if (d.EsCero() || divisa.isNull())
        return;
    TRComprobante comp;
    if (!RetiroAporteAlCierre(
            d > TImporte() ? CajaOperRetiro : CajaOperAporte, divisa, d.Abs(), fecha, &comp))
        throw EKzError(QStringLiteral("No se pudo grabar la diferencia del cierre."));
    // These rows are written after the period was stamped, so they are stamped here by voucher.
    // Left open, the withdrawal would count again in the next period, which already starts from
    // the amount left.
    for (const char *tabla : { "Caja", "CajaDet" })
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE %1 SET Id_Cierre = :cierre").arg(QLatin1String(tabla)),
                QStringLiteral("WHERE (Id_Comprobante = :comp)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("cierre")).setAsInteger(idCierre);
                q.paramByName(QStringLiteral("comp")).setAsInteger(comp.IdComprobante);
            });
}

} // namespace

QChar GetMonedaLocalCaja()
{
    const QChar m = letra(sucursal("Moneda"));
    return m.isNull() ? QChar(QLatin1Char('P')) : m;
}

QChar GetMonedaExtranjeraCaja()
{
    const QChar m = letra(sucursal("MonedaExtranjeraCaja"));
    // If both columns named the same letter, one row would fit the local and the foreign
    // conditions alike and be counted in both balances, so the foreign currency is dropped.
    return m == GetMonedaLocalCaja() ? QChar() : m;
}

TEstadoCaja LeerEstadoCaja(TDateTime fecha)
{
    return leerEstado(QStringLiteral("(C.Id_Cierre IS NULL)"), [&](platform::Query &q) {
        enlazarMonedas(q);
        FechaParam(q.paramByName(QStringLiteral("fecha")), fecha);
    });
}

TEstadoCaja LeerEstadoCierre(qint64 idCierre)
{
    return leerEstado(QStringLiteral("(C.Id_Cierre = :cierre)"), [&](platform::Query &q) {
        enlazarMonedas(q);
        q.paramByName(QStringLiteral("cierre")).setAsInteger(idCierre);
        // The query names :fecha for both readers. The far date lets every dated row through, so
        // the stamp alone decides what belongs to the closing.
        FechaParam(q.paramByName(QStringLiteral("fecha")), CodificarFecha(9999, 12, 31));
    });
}

qint64 UltimoCierreCaja()
{
    // MAX without GROUP BY returns a row even when no voucher matches, and IFNULL makes it 0, so
    // the result is read without an empty check.
    auto q = LeerDtMod({ QStringLiteral("SELECT IFNULL(MAX(Id_Comprobante), 0) AS Result"),
                           QStringLiteral("FROM Facturas WHERE (TipoComprobante = :tipo) AND ")
                               + ArmaFiltroSistema(0x63) },
        QStringLiteral("tipo"), TipoCmp::CierreCaja);
    return EnteroCampo(*q, "Result");
}

TResultadoCierre CerrarCaja(TDateTime fecha, const TImporte &dejaLocal, const TImporte &dejaExt,
    qint64 ultimoCierre, TRComprobante &cierre)
{
    const QChar local = GetMonedaLocalCaja();
    const QChar ext = GetMonedaExtranjeraCaja();
    const auto cerrar = [&] {
        // The branch's row is the closing's lock: closings of one branch run one at
        // a time, and each sees the one before it.
        EjecutarEnUnidad({ QStringLiteral("SELECT Id_Sucursal FROM Sucursales"),
                             QStringLiteral("WHERE (Id_Sucursal = :suc) FOR UPDATE") },
            [](platform::Query &q) {
                q.paramByName(QStringLiteral("suc")).setAsInteger(GetIdSucursal());
            });
        // The comparison has to follow the lock; made before it, two workstations could both find
        // the same latest closing and go on.
        if (UltimoCierreCaja() != ultimoCierre)
            throw EYaCerrada {};
        cierre = TRComprobante();
        cierre.Fecha = cierre.FechaRecibido = fecha;
        if (!ObtenerProximoNumero(TREmpresa(), TipoCmp::CierreCaja, cierre))
            throw EKzError(QStringLiteral("Operación Cancelada."));
        cierre.Fecha = cierre.FechaPago = cierre.FechaRecibido = fecha;
        cierre.Divisa = char(local.toLatin1());
        cierre.CotizacionDivisa = GetValorDivisa(local);
        cierre.Usuario = cierre.Responsable = NombreUsuarioActual().left(20);
        // The header goes in without its totals because the stamps need the id it returns;
        // ActualizarCabeceraEn completes it later in the same unit.
        cierre.IdComprobante = detail::InsertarCabeceraEnUnidad(DtMod->MyConnection, cierre);
        if (cierre.IdComprobante == 0)
            throw EKzError(QStringLiteral("El servidor no dio el número interno del comprobante."));
        // Stamp first, then sum what was stamped: a row written meanwhile is either
        // counted and stamped or left open for the next period.
        const auto hasta = [&](platform::Query &q) {
            FechaParam(q.paramByName(QStringLiteral("fecha")), fecha);
        };
        sellar("Caja", cierre.IdComprobante, QStringLiteral("(Fecha <= :fecha)"), hasta);
        sellar("CajaDet", cierre.IdComprobante, QStringLiteral("(Fecha <= :fecha)"), hasta);
        // Read before diferencia writes its rows, so the totals stored in the voucher are the
        // balances found, not those after the withdrawal or contribution.
        const TEstadoCaja e = LeerEstadoCierre(cierre.IdComprobante);
        diferencia(e.TotDivisaSis, dejaLocal, local, fecha, cierre.IdComprobante);
        const TImporte extDeja = ext.isNull() ? TImporte() : dejaExt;
        if (!ext.isNull())
            diferencia(e.TotDivisaExt, extDeja, ext, fecha, cierre.IdComprobante);
        cierre.SubTotal = cierre.Total = e.TotalCaja;
        cierre.TotalCierreContado = dejaLocal;
        cierre.TotalCierreDivisa = extDeja;
        cierre.TotalCierreCheques = e.TotCheques;
        cierre.TotalCierreTarjetas = e.TotalTarjetas;
        detail::ActualizarCabeceraEn(DtMod->MyConnection, cierre);
        // The detail records the cash left, not the cash found, while cheques and cards pass on
        // whole. With 1500 in cash, 300 in cheques, 200 in cards and 1000 left, it stores 1000,
        // 300 and 200.
        medioPago(cierre, dejaLocal, local, ModosPago::Efectivo);
        if (!ext.isNull())
            medioPago(cierre, extDeja, ext, ModosPago::Efectivo);
        medioPago(cierre, e.TotCheques, local, ModosPago::Cheque);
        medioPago(cierre, e.TotalTarjetas, local, ModosPago::Tarjeta);
        // The same amounts open the next period. The rows are inserted after both stamps, because
        // a stamp run later could take them into the period being closed.
        inicio(cierre, dejaLocal, local, QStringLiteral("A"), QStringLiteral("INICIO CON CONTADO"),
            QStringLiteral("I"));
        if (!ext.isNull())
            inicio(cierre, extDeja, ext, QStringLiteral("S"), QStringLiteral("INICIO CON CONTADO"),
                QStringLiteral("I"));
        inicio(cierre, e.TotCheques, local, QStringLiteral("A"),
            QStringLiteral("INICIO CON CHEQUES"), QStringLiteral("J"));
        inicio(cierre, e.TotalTarjetas, local, QStringLiteral("A"),
            QStringLiteral("Inicio Caja Tarjetas"), QStringLiteral("I"));
        RegistrarLogUsuario(QStringLiteral("Alta Comprobante"), QStringLiteral("COMPROBANTES"),
            cierre.IdComprobante, cierre.Estado);
    };
    try {
        if (EjecutarEnUnidadLeida(
                cerrar, QStringLiteral("No se pudo cerrar la caja; no se guardó nada.")))
            return TResultadoCierre::Cerrado;
    } catch (const EYaCerrada &) {
        cierre = TRComprobante();
        MsjInformacion(QStringLiteral("La caja ya fue cerrada desde otro puesto."));
        return TResultadoCierre::YaCerrada;
    }
    // The lambda may have filled cierre, id included, before the unit failed; it is emptied so
    // that the caller does not hold a voucher that was not stored.
    cierre = TRComprobante();
    return TResultadoCierre::Fallo;
}
