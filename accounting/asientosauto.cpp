#include "accounting/asientosauto.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QString kCR = QStringLiteral("\r");
const QString kImposible = QStringLiteral("Imposible generar el Asiento.");

// One line found by a builder: the account and the amount on its side.
struct TRenglonArmado
{
    qint64 IdCta = 0;
    TImporte Importe;
    bool Debe = false;
};

// One group of a builder's query: its account (0 when missing), its sum and what the message
// names when the account is missing.
struct TGrupo
{
    qint64 IdCta = 0;
    TImporte Suma;
    qint64 IdComp = 0;
    QString Nombre;
};

// A group query over the rows of one table (Tabla "Name AS X", X its alias): Cuenta, Suma and
// Nombre are expressions over the rows, the group's first voucher is its IdComp.
struct TConsultaGrupos
{
    QString Cuenta;
    QString Suma;
    QString Nombre;
    QString Tabla;
    QString Alias;
    QString Condicion;
    QString Agrupar;
};

// Runs the group query; :ent bound to the entity.
QList<TGrupo> grupos(const TConsultaGrupos &c)
{
    const QStringList sql { QStringLiteral("SELECT %1 AS IdCta,").arg(c.Cuenta),
        QStringLiteral("  %1 AS Result,").arg(c.Suma),
        QStringLiteral("  MIN(%1.Id_Comprobante) AS IdComp, %2 AS Nombre").arg(c.Alias, c.Nombre),
        QStringLiteral("FROM ") + c.Tabla, QStringLiteral("WHERE ") + c.Condicion,
        QStringLiteral("GROUP BY ") + c.Agrupar };
    auto q = ConsultaDtMod(sql);
    if (sql.join(u' ').contains(QLatin1String(":ent")))
        q->paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
    q->open();
    QList<TGrupo> out;
    for (q->first(); !q->eof(); q->next()) {
        TGrupo g;
        g.IdCta = EnteroCampo(*q, "IdCta");
        g.Suma = ImporteCampo(*q, "Result", TModoRedondeo::Truncar);
        g.IdComp = EnteroCampo(*q, "IdComp");
        g.Nombre = TextoCampo(*q, "Nombre");
        out << g;
    }
    return out;
}

// The magnitude of a sum, cut to two decimals.
TImporte importeRenglon(const TImporte &suma)
{
    const TImporte m = suma < TImporte() ? -suma : suma;
    return importes::TruncarDecimales(2, m);
}

QString nombreComprobante(qint64 id)
{
    return GetNombreAbrevYNroComprobante(qint32(id));
}

// Adds the groups as lines on the side; the first group without an account gives its message.
// Zero sums add a line only when ceros.
std::optional<QString> agregar(QList<TRenglonArmado> &renglones, const QList<TGrupo> &gs, bool debe,
    bool ceros, const std::function<QString(const TGrupo &)> &mensaje)
{
    for (const TGrupo &g : gs) {
        if (!ceros && g.Suma == TImporte())
            continue;
        if (g.IdCta == 0)
            return mensaje(g);
        renglones.append({ g.IdCta, importeRenglon(g.Suma), debe });
    }
    return std::nullopt;
}

// The builder's closing step: lines of one account and side merged (debit lines only when their
// amounts are equal), ordered with the kind's side first among equal totals, appended after the
// lines the entry already holds.
bool volcar(const QList<TRenglonArmado> &renglones, bool haberPrimero, TAsientoConDetalle &asiento,
    QString &mError)
{
    struct TTotal
    {
        qint64 IdCta;
        std::optional<TImporte> Debe; // nullopt: NULL
        std::optional<TImporte> Haber;
    };
    QList<TTotal> totales;
    for (const TRenglonArmado &r : renglones) {
        auto it = std::find_if(totales.begin(), totales.end(), [&](const TTotal &t) {
            if (t.IdCta != r.IdCta)
                return false;
            return r.Debe ? t.Debe && *t.Debe == r.Importe : !t.Debe.has_value();
        });
        if (it == totales.end()) {
            totales.append({ r.IdCta, r.Debe ? std::optional(r.Importe) : std::nullopt,
                r.Debe ? std::nullopt : std::optional(r.Importe) });
            continue;
        }
        if (r.Debe)
            *it->Debe += r.Importe;
        else
            *it->Haber += r.Importe;
    }
    // NULL sorts first, as the server orders it.
    auto menor = [](const std::optional<TImporte> &a, const std::optional<TImporte> &b) {
        if (!a || !b)
            return !a && b.has_value();
        return *a < *b;
    };
    std::stable_sort(totales.begin(), totales.end(), [&](const TTotal &a, const TTotal &b) {
        const auto &a1 = haberPrimero ? a.Haber : a.Debe;
        const auto &b1 = haberPrimero ? b.Haber : b.Debe;
        if (menor(a1, b1) || menor(b1, a1))
            return menor(a1, b1);
        return menor(haberPrimero ? a.Debe : a.Haber, haberPrimero ? b.Debe : b.Haber);
    });
    if (asiento.Renglones() + totales.size() > TAsientoConDetalle::MaxRenglones) {
        mError = MensajeAsientoCompleto();
        return false;
    }
    for (const TTotal &t : totales)
        asiento.Agregar(t.IdCta, t.Debe.value_or(TImporte()), t.Haber.value_or(TImporte()));
    return true;
}

QString sinCuenta(const QString &que, const TGrupo &g,
    const QString &resto = QStringLiteral(", no posee Cuenta asignada."))
{
    return que + QStringLiteral(" en el comprobante ") + kCR + nombreComprobante(g.IdComp) + resto
        + kCR + kImposible;
}

QString sinCuentaEmpresa(const TGrupo &g)
{
    return sinCuenta(QStringLiteral("La Empresa \"") + g.Nombre + u'"', g,
        QStringLiteral(", no posee Cuenta asignada para la operación correspondiente."));
}

// The same, naming the company of the group's voucher (the grouped read carries no name).
QString sinCuentaEmpresaDelComprobante(const TGrupo &g)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_Empresa FROM Facturas WHERE Id_Comprobante = :id") },
        QStringLiteral("id"), g.IdComp);
    TGrupo conNombre = g;
    conNombre.Nombre = GetCodigoNombreEmpresa(EnteroCampo(*q, "Id_Empresa"));
    return sinCuentaEmpresa(conNombre);
}

// The receipts that settled the cash sales of the list.
void agregarRecibosDeContado(QString &idsComp)
{
    if (TiposRecibos.vacio())
        return;
    const QString tipos = ConjuntoATexto(TiposRecibos);
    auto q = LeerDtMod({ QStringLiteral("SELECT (SELECT CS.Id_Comprobante FROM "
                                        "ComprobantesAfectadosSaldos AS CS"),
        QStringLiteral("  WHERE CS.Id_ComprobanteAfectado = CF.Id_Comprobante AND CS.SaldoPos = 0"),
        QStringLiteral("    AND CS.Tipo IN (%1) AND NOT (CS.Estado = 22)").arg(tipos),
        QStringLiteral("  ORDER BY CS.Id_CompAfectadosSaldos LIMIT 1) AS Id"),
        QStringLiteral("FROM Facturas AS CF"),
        QStringLiteral("WHERE (CF.Id_Comprobante IN (%1)) AND (CF.Id_CondicionPago = 1)")
            .arg(idsComp) });
    for (q->first(); !q->eof(); q->next()) {
        const qint64 id = EnteroCampo(*q, "Id");
        if (id != 0)
            idsComp += (idsComp.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(id);
    }
}

// Where every build of an entry starts: the error cleared, then nothing to build (true) without
// vouchers, or a refusal with its message (false) when the list is not one of ids; else nullopt.
std::optional<bool> sinNadaQueArmar(const QString &idsComp, QString &mError)
{
    mError.clear();
    if (idsComp.isEmpty())
        return true;
    if (!EsListaIdsValida(idsComp)) {
        mError = QStringLiteral("La lista de comprobantes del Asiento no es válida.");
        return false;
    }
    return std::nullopt;
}

} // namespace

bool TipoAsientoDeComprobante(int tipoComprobante, TTipoAsientoAuto &tipo, SetOfTipoComprobante &so)
{
    const SetOfTipoComprobante ventas = TiposFacturas + TiposNotasDebito;
    const SetOfTipoComprobante compras = TiposFacturasCompra + TiposNotasDebitoCompra;
    if (ventas.contiene(tipoComprobante)) {
        tipo = TTipoAsientoAuto::Ventas;
        so = ventas;
    } else if (TiposNotasCredito.contiene(tipoComprobante)) {
        tipo = TTipoAsientoAuto::Ventas;
        so = TiposNotasCredito;
    } else if (compras.contiene(tipoComprobante)) {
        tipo = TTipoAsientoAuto::Compras;
        so = compras;
    } else if (TiposNotasCreditoCompra.contiene(tipoComprobante)) {
        tipo = TTipoAsientoAuto::Compras;
        so = TiposNotasCreditoCompra;
    } else if (tipoComprobante == TipoCmp::OrdenPago) {
        tipo = TTipoAsientoAuto::Pagos;
        so = SetOfTipoComprobante { TipoCmp::OrdenPago };
    } else if (TiposRecibos.contiene(tipoComprobante)) {
        tipo = TTipoAsientoAuto::Cobros;
        so = TiposRecibos;
    } else {
        return false;
    }
    return true;
}

bool ArmaAsientoCompraVentas(TTipoAsientoAuto tipo, bool agrupa, QString &idsComp,
    const SetOfTipoComprobante &soTipos, TAsientoConDetalle &asiento, QString &mError)
{
    if (const std::optional<bool> r = sinNadaQueArmar(idsComp, mError))
        return *r;
    const bool ventas = tipo == TTipoAsientoAuto::Ventas;
    const bool directa = soTipos
        == (ventas ? TiposFacturas + TiposNotasDebito
                   : TiposFacturasCompra + TiposNotasDebitoCompra);
    // Articles, VAT and taxes on one side; the counterpart on the other.
    const bool conceptosAlDebe = ventas != directa;
    const QString ids = idsComp;
    QList<TRenglonArmado> renglones;

    // Articles and services: the price with the line's and the voucher's discounts, exact.
    const QString cuentaArt = ventas
        ? QStringLiteral("IFNULL(GetIdCuentaVentaArticulo(:ent, CV.Id_Articulo), "
                         "GetIdCtaDefCptosVenta(:ent))")
        : QStringLiteral("IFNULL(GetIdCuentaCompraArticulo(:ent, CV.Id_Articulo), "
                         "GetIdCtaDefCptosCompra(:ent))");
    // Grouped by account, or by what the lines are.
    const auto por
        = [agrupa](const QString &detalle) { return agrupa ? QStringLiteral("IdCta") : detalle; };
    auto r = agregar(renglones,
        grupos({ cuentaArt,
            QStringLiteral("SUM(CV.Cantidad * CV.Precio * (100 - IFNULL(CV.Descuento, 0)) / 100"
                           " * (100 - IFNULL(CV.DescuentoTotal, 0)) / 100)"),
            QStringLiteral("MIN(CV.CodigoArticulo)"), QStringLiteral("Ventas AS CV"),
            QStringLiteral("CV"),
            QStringLiteral("(CV.Id_Comprobante IN (%1)) AND NOT (CV.Estado = 22)").arg(ids),
            por(QStringLiteral("CV.Id_Articulo")) }),
        conceptosAlDebe, false, [](const TGrupo &g) {
            return QStringLiteral("El Artículo/Servicio (") + g.Nombre.trimmed()
                + QStringLiteral(") del comprobante ") + kCR + nombreComprobante(g.IdComp)
                + QStringLiteral(", no posee Cuenta asignada.") + kCR + kImposible;
        });
    if (!r) {
        // VAT.
        r = agregar(renglones,
            grupos({ QStringLiteral("%1(:ent, CI.Id_TasaIVA)")
                         .arg(ventas ? QStringLiteral("GetIdCuentaIVADebito")
                                     : QStringLiteral("GetIdCuentaIVACredito")),
                QStringLiteral("SUM(TRUNCATE(CI.ImporteIVA, 2))"),
                QStringLiteral("MIN(CI.PorcIVA)"), QStringLiteral("ComprobantesTasasIva AS CI"),
                QStringLiteral("CI"),
                QStringLiteral("(CI.Id_Comprobante IN (%1)) AND NOT (CI.Estado = 22)").arg(ids),
                por(QStringLiteral("CI.Id_TasaIVA")) }),
            conceptosAlDebe, false, [](const TGrupo &g) {
                return sinCuenta(QStringLiteral("La tasa de IVA %") + g.Nombre, g);
            });
    }
    // Other taxes of the vouchers, each without an account named by what it is.
    const auto otrosTributos = [&](const QString &cuenta, const QString &condicion,
                                   const QString &porTributo, const QString &queEs) {
        return agregar(renglones,
            grupos({ cuenta, QStringLiteral("TRUNCATE(SUM(CT.Importe), 2)"),
                QStringLiteral("MIN(CT.Concepto)"),
                QStringLiteral("ComprobantesFacturasOtrosTributos AS CT"), QStringLiteral("CT"),
                QStringLiteral("%1 AND (CT.Id_Comprobante IN (%2)) AND NOT (CT.Estado = 22)")
                    .arg(condicion, ids),
                por(porTributo) }),
            conceptosAlDebe, false,
            [queEs](const TGrupo &g) { return sinCuenta(queEs + u'"' + g.Nombre + u'"', g); });
    };
    if (!r) {
        // Perceptions.
        r = otrosTributos(QStringLiteral("%1(:ent, CT.Id_Tributo, CT.Id_Provincia)")
                              .arg(ventas ? QStringLiteral("GetIdCuentaPercVenta")
                                          : QStringLiteral("GetIdCuentaPercCompra")),
            QStringLiteral("(CT.Id_TipoAnticipoTributo = 1)"),
            QStringLiteral("CT.Id_Tributo, CT.Id_Provincia"), QStringLiteral("El Tributo "));
    }
    if (!r) {
        // Non-taxed concepts.
        r = otrosTributos(QStringLiteral("GetIdCuentaCptosNoGravados(:ent)"),
            QStringLiteral("(CT.Id_Tributo IN (1, 7))"), QStringLiteral("CT.Id_Tributo"),
            QStringLiteral("El Concepto No Gravado "));
    }
    if (!r) {
        // The counterpart: the cash for a cash sale or purchase, else the company. One look-up
        // function per statement: under table locks a statement cannot reach the imputations
        // through two functions (both read them under one name).
        const auto contrapartida = [&](bool contado) {
            return agregar(renglones,
                grupos({ contado ? QStringLiteral("GetIdCuentaCaja(CF.Id_Entidad)")
                        : ventas
                        ? QStringLiteral("GetIdCuentaCliente(CF.Id_Entidad, CF.Id_Empresa)")
                        : QStringLiteral("GetIdCuentaProveedor(CF.Id_Entidad, CF.Id_Empresa)"),
                    QStringLiteral("SUM(TRUNCATE(CF.Total, 2))"), QStringLiteral("''"),
                    QStringLiteral("Facturas AS CF"), QStringLiteral("CF"),
                    QStringLiteral("(CF.Id_Comprobante IN (%1)) AND %2")
                        .arg(ids,
                            contado ? QStringLiteral("(CF.Id_CondicionPago = 1)")
                                    : QStringLiteral("NOT (CF.Id_CondicionPago <=> 1)")),
                    por(QStringLiteral("CF.Id_Empresa")) }),
                !conceptosAlDebe, false, sinCuentaEmpresaDelComprobante);
        };
        r = contrapartida(true);
        if (!r)
            r = contrapartida(false);
    }
    if (r) {
        mError = *r;
        return false;
    }
    TAsientoConDetalle armado = asiento;
    if (!volcar(renglones, ventas, armado, mError))
        return false;
    if (ventas)
        agregarRecibosDeContado(idsComp);
    asiento = armado;
    return true;
}

bool ArmaAsientoCobrosPagos(TTipoAsientoAuto tipo, bool agrupa, QString &idsComp,
    TAsientoConDetalle &asiento, QString &mError)
{
    if (const std::optional<bool> r = sinNadaQueArmar(idsComp, mError))
        return *r;
    const bool pagos = tipo == TTipoAsientoAuto::Pagos;
    // Means of payment: credit in a payment, debit in a collection.
    const bool mediosAlDebe = !pagos;
    const QString ids = idsComp;
    QList<TRenglonArmado> renglones;
    auto medios = [&](const QString &modos, const QString &cuenta, bool porModo,
                      const QString &mensaje) -> std::optional<QString> {
        return agregar(renglones,
            grupos({ cuenta, QStringLiteral("SUM(TRUNCATE(CP.Importe, 2))"), QStringLiteral("''"),
                QStringLiteral("ComprobantesFormaPagoDetalle AS CP"), QStringLiteral("CP"),
                QStringLiteral("(CP.Id_Comprobante IN (%1)) AND (CP.ModoPago IN (%2))"
                               " AND NOT (CP.Estado = 22)")
                    .arg(ids, modos),
                // Cheques and withholdings always apart by mode, and by the account each row
                // takes (own cheques of several banks, withholdings of several provinces).
                porModo      ? QStringLiteral("CP.ModoPago, IdCta")
                    : agrupa ? QStringLiteral("IdCta")
                             : QStringLiteral("CP.ModoPago") }),
            mediosAlDebe, true, [mensaje](const TGrupo &) { return mensaje + kCR + kImposible; });
    };
    auto r = medios(QStringLiteral("1"), QStringLiteral("GetIdCuentaCaja(:ent)"), false,
        QStringLiteral("La parte en Efectivo de o los Comprobante/s a procesar, no posee Cuenta "
                       "asignada."));
    if (!r)
        r = medios(QStringLiteral("5"),
            pagos ? QStringLiteral("GetIdCuentaBanco(:ent, GetIdEmisorComprobante("
                                   "CP.Id_ComprobanteModoPago))")
                  : QStringLiteral("GetIdCuentaBanco(:ent, CP.Id_EmpresaModoPago)"),
            false, QStringLiteral("La parte de Transferencia Bancaria no posee Cuenta asignada."));
    if (!r) {
        // Own cheques at their bank's account, received ones at their own; one look-up function
        // per statement, as for the counterpart of sales.
        const QString cheques = QStringLiteral("La parte de Cheques no posee Cuenta asignada.");
        if (pagos)
            r = medios(QStringLiteral("2"),
                QStringLiteral(
                    "GetIdCuentaBanco(:ent, GetIdBcoPropioCheque(CP.Id_ComprobanteModoPago))"),
                true, cheques);
        if (!r)
            r = medios(pagos ? QStringLiteral("3") : QStringLiteral("2, 3"),
                QStringLiteral("GetIdCuentaChequesRecibidos(:ent)"), true, cheques);
    }
    if (!r) {
        const QString f = pagos ? QStringLiteral("GetIdCuentaRetPagos")
                                : QStringLiteral("GetIdCuentaRetCobros");
        r = medios(QStringLiteral("8, 9, 10, 11"),
            QStringLiteral("(CASE CP.ModoPago WHEN 8 THEN %1(:ent, 3, 0) WHEN 9 THEN %1(:ent, 4, 0)"
                           " WHEN 10 THEN %1(:ent, 2, GetIdProvinciaFromOtrosTributos("
                           "CP.Id_ComprobanteModoPago)) WHEN 11 THEN %1(:ent, 5, 0) END)")
                .arg(f),
            true, QStringLiteral("La parte de Retenciones no posee Cuenta asignada."));
    }
    if (!r) {
        r = agregar(renglones,
            grupos({ QStringLiteral("%1(CF.Id_Entidad, CF.Id_Empresa)")
                         .arg(pagos ? QStringLiteral("GetIdCuentaProveedor")
                                    : QStringLiteral("GetIdCuentaCliente")),
                QStringLiteral("SUM(TRUNCATE(CF.Total, 2))"), QStringLiteral("''"),
                QStringLiteral("Facturas AS CF"), QStringLiteral("CF"),
                QStringLiteral("(CF.Id_Comprobante IN (%1))").arg(ids),
                agrupa ? QStringLiteral("IdCta") : QStringLiteral("CF.Id_Empresa") }),
            !mediosAlDebe, true, sinCuentaEmpresaDelComprobante);
    }
    if (r) {
        mError = *r;
        return false;
    }
    TAsientoConDetalle armado = asiento;
    if (!volcar(renglones, !pagos, armado, mError))
        return false;
    asiento = armado;
    return true;
}
