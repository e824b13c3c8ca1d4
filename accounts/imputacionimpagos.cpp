/*
 * Spreads one amount over the unpaid vouchers of a company. Cargar builds the rows, from the
 * caller's list or from the database, and must run first; then either Automatico or the dialog
 * applies amounts, and Volcar writes the touched rows back to the caller's list. The running state
 * is ImpAImputar, TotImputado and Resta: whatever applies an amount to a row must also move the
 * last two, because aplicar changes the row alone.
 */
#include "accounts/imputacionimpagos.h"

#include "accounts/dialogoscobros.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

#include <QStringList>
#include <algorithm>

namespace {

// Caps the rows read from the database; a list handed over by the caller is not cut by it.
constexpr int kMaxImpagos = 100;

TImporte corte2(const TImporte &x)
{
    return importes::TruncarDecimales(2, x);
}

// Walks the whole 0 to 255 range of a voucher type, giving ascending numbers joined by commas. An
// empty set gives an empty text, which would make an invalid IN (), so Cargar tests the set first.
QString listaTipos(const SetOfTipoComprobante &tipos)
{
    QStringList l;
    for (int t = 0; t <= 255; ++t)
        if (tipos.contiene(t))
            l << QString::number(t);
    return l.join(QLatin1Char(','));
}

// The abbreviated name of the currency the amounts are told in.
QString abrDivisa(QChar divisa)
{
    // A null currency is asked for as "P"; when the query returns no row the message simply
    // carries no abbreviation.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT GetNombreAbrDivisa(:d) AS Abr") });
    q->paramByName(QStringLiteral("d"))
        .setAsString(divisa.isNull() ? QStringLiteral("P") : QString(divisa));
    q->open();
    return q->isEmpty() ? QString() : TextoCampo(*q, "Abr");
}

// Fills only what comes from the voucher. The applied amount, remaining balance and resulting
// state are left for the caller to set, as Cargar does in both of its branches.
TFilaImpago filaDeComprobante(const TRComprobante &c)
{
    TFilaImpago f;
    f.IdComprobante = c.IdComprobante;
    f.Tipo = c.TipoComprobante;
    f.TipoAbreviado = GetNombreAbrevComprobante(c.TipoComprobante).trimmed();
    f.NroLegal = FormatearNroLegal(c.NroPtoVta, c.NroComprobante);
    f.Fecha = c.Fecha;
    f.Vence = c.Vence;
    f.Total = corte2(c.Total);
    f.Saldo = corte2(c.Saldo);
    f.Estado = c.Estado;
    return f;
}

} // namespace

SetOfTipoComprobante TiposImpagosOperacion(TOperCobranza op)
{
    switch (op) {
    case TOCCobro: {
        SetOfTipoComprobante s = TiposFacturas + TiposNotasDebito;
        for (int t : { 62, 63, 64, 74, 39, 40, 57, 93, 94, 111 })
            s.incluir(t);
        // Credit notes are taken out last, so they stay out even if one of the types added above
        // belongs to that set.
        return s - TiposNotasCredito;
    }
    case TOCPago: {
        // Here the order is the reverse of the collection's: the three extra types are added after
        // the subtraction and therefore always remain.
        SetOfTipoComprobante s = TiposCompras - TiposNotasCreditoCompra;
        for (int t : { 102, 112, 113 })
            s.incluir(t);
        return s;
    }
    // An empty set means no type filter in Cargar, not an empty result.
    default:
        return {};
    }
}

TImputacionImpagos::TImputacionImpagos(
    TOperCobranza op, const TREmpresa &empresa, const TImporte &importe)
    : Oper(op)
    , E(empresa)
    , ImpAImputar(importe)
    , Resta(importe)
{ }

// Rebuilds the rows from scratch. A list with vouchers in it is taken as it is, with its amounts;
// otherwise the company's vouchers in state 2 are read. Totals are then derived from the rows:
// with 100 to apply and entries carrying 60 and 30, TotImputado is 90 and Resta 10.
void TImputacionImpagos::Cargar(const TAComprobantesImpagos &dados)
{
    m_filas.clear();
    if (HayComprobantesImpagosCargados(dados)) {
        for (const TRComprobanteImpago &e : dados) {
            if (!ComprobanteTieneDatos(e.C))
                continue;
            // The voucher as stored now (the caller's record may be the one it just saved).
            TRComprobante c = e.C;
            // An entry without an id has no stored row to read, so the caller's record is used
            // unchanged.
            if (c.IdComprobante != 0)
                CargarComprobante(c.IdComprobante, c);
            TFilaImpago f = filaDeComprobante(c);
            f.ImporteAImputar = e.ImporteAImputar;
            f.SaldoRestante = e.SaldoRestante;
            f.EstadoPos = e.EstadoPos;
            // An entry handed over with nothing applied yet starts from its balance.
            if (f.ImporteAImputar.EsCero()) {
                f.SaldoRestante = f.Saldo;
                f.EstadoPos = f.Estado;
            }
            m_filas.push_back(f);
        }
    } else {
        const SetOfTipoComprobante tipos = TiposImpagosOperacion(Oper);
        QStringList sql { QStringLiteral("SELECT F.Id_Comprobante FROM Facturas F"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(97, QStringLiteral("F")),
            QStringLiteral("  AND (F.Id_Empresa = :empresa) AND (F.Estado = 2)") };
        if (!tipos.vacio())
            sql << QStringLiteral("  AND F.TipoComprobante IN (%1)").arg(listaTipos(tipos));
        // Within a state the oldest vouchers come first, and Automatico follows this row order, so
        // it settles the oldest debts before newer ones.
        sql << QStringLiteral("ORDER BY F.Estado, F.Fecha, F.Id_Comprobante LIMIT %1")
                   .arg(kMaxImpagos);
        auto q = LeerDtMod(sql, QStringLiteral("empresa"), E.IdEmpresa);
        std::vector<qint32> ids;
        for (; !q->eof(); q->next())
            ids.push_back(qint32(EnteroCampo(*q, "Id_Comprobante")));
        // The ids are collected before any voucher is loaded, so the loads do not run in the
        // middle of reading the result. A voucher that cannot be loaded is left out.
        for (qint32 id : ids) {
            TRComprobante c;
            if (!CargarComprobante(id, c))
                continue;
            TFilaImpago f = filaDeComprobante(c);
            f.SaldoRestante = f.Saldo;
            f.EstadoPos = f.Estado;
            m_filas.push_back(f);
        }
    }
    // Copy of the rows as loaded, which RestablecerTodo puts back.
    m_originales = m_filas;
    TotImputado = TImporte();
    for (const TFilaImpago &f : m_filas)
        TotImputado += f.ImporteAImputar;
    Resta = ImpAImputar - TotImputado;
}

// Suggests an amount without changing anything. An untouched row gets the smaller of its balance
// and what is left, so a balance of 80 with 50 left proposes 50; a row already carrying an amount
// proposes that same amount.
TImporte TImputacionImpagos::Propuesta(int fila) const
{
    const TFilaImpago &f = m_filas.at(size_t(fila));
    if (f.ImporteAImputar.EsCero() && Resta > TImporte())
        return std::min(f.Saldo, Resta);
    return f.ImporteAImputar;
}

void TImputacionImpagos::aplicar(TFilaImpago &f, const TImporte &importe)
{
    f.ImporteAImputar = importe;
    f.SaldoRestante = f.Saldo - importe;
    f.EstadoPos = f.SaldoRestante.EsCero() ? Estados::Pago : Estados::Impago;
}

// Replaces the row's amount, rather than adding to it, and returns an empty text on success or the
// refusal to show. Both checks come before any change, so a refusal leaves rows and totals as they
// were.
QString TImputacionImpagos::Imputar(int fila, const TImporte &importe)
{
    TFilaImpago &f = m_filas.at(size_t(fila));
    const TImporte nuevo = importes::TruncarDecimales(GetDecimalesPrecios(), importe);
    if (nuevo > f.Saldo)
        return QStringLiteral("No puede Imputar un Importe Mayor al Saldo del Comprobante.");
    // Compared as the amount mask shows both: to the cent.
    const TImporte libre = Resta + f.ImporteAImputar;
    if (importes::Redondear2(nuevo) > importes::Redondear2(libre))
        return QStringLiteral("Insuficiente importe imputable, disponible ") + abrDivisa(E.Divisa)
            + QLatin1Char(' ') + Resta.toString(2);
    const TImporte anterior = f.ImporteAImputar;
    TotImputado = TotImputado - anterior + nuevo;
    Resta = (corte2(Resta) + corte2(anterior)) - corte2(nuevo);
    // Zero takes the amount off the row and gives it back its full balance.
    if (nuevo.EsCero()) {
        f.ImporteAImputar = TImporte();
        f.SaldoRestante = f.Saldo;
        f.EstadoPos = f.SaldoRestante.EsCero() ? Estados::Pago : Estados::Impago;
    } else {
        aplicar(f, nuevo);
    }
    return {};
}

// Fills rows in order until the amount runs out, leaving alone those that already carry something.
// With 100 left and balances of 60 and 70, the first is paid in full and the second gets 40,
// keeping 30 unpaid.
void TImputacionImpagos::Automatico()
{
    for (TFilaImpago &f : m_filas) {
        if (Resta <= TImporte())
            break;
        if (!f.ImporteAImputar.EsCero())
            continue;
        const TImporte aplicado = std::min(f.Saldo, Resta);
        // A row with no positive balance is passed over; applying a negative one would increase
        // Resta.
        if (aplicado <= TImporte())
            continue;
        aplicar(f, aplicado);
        TotImputado += aplicado;
        Resta = importes::Redondear2(Resta - aplicado);
    }
}

void TImputacionImpagos::RestablecerTodo()
{
    m_filas = m_originales;
    for (TFilaImpago &f : m_filas)
        f.EstadoPos = f.SaldoRestante.EsCero() ? Estados::Pago : Estados::Impago;
    TotImputado = TImporte();
    Resta = ImpAImputar;
}

// The total can only grow; an equal or smaller one is ignored, so amounts already applied remain
// covered. Going from 100 to 150 with 90 applied leaves 60.
void TImputacionImpagos::CambiarTotal(const TImporte &total)
{
    if (total <= ImpAImputar)
        return;
    ImpAImputar = total;
    Resta = ImpAImputar - TotImputado;
}

// An empty text means there is nothing to ask: either the amount is used up, or no row is still
// unpaid and the rest has nowhere to go.
QString TImputacionImpagos::PreguntaSinAplicar() const
{
    if (Resta.EsCero())
        return {};
    const bool quedanImpagos = std::any_of(m_filas.begin(), m_filas.end(),
        [](const TFilaImpago &f) { return f.EstadoPos == Estados::Impago; });
    if (!quedanImpagos)
        return {};
    return QStringLiteral("Todavía restan $ ") + Resta.toString(2)
        + QStringLiteral("\r sin aplicar a ningun Comprobante.\rDesea realizar un pago a cuenta "
                         "y continuar con la operación ?");
}

void TImputacionImpagos::Volcar(TAComprobantesImpagos &lista) const
{
    LimpiarComprobantesImpagos(lista);
    size_t i = 0;
    for (const TFilaImpago &f : m_filas) {
        // An unchanged balance marks a row nothing was applied to. The list is never enlarged, so
        // its size bounds what is written.
        if (f.SaldoRestante == f.Saldo || i >= lista.size())
            continue;
        TRComprobanteImpago &e = lista[i];
        if (!CargarComprobante(f.IdComprobante, e.C))
            continue;
        e.ImporteAImputar = f.ImporteAImputar;
        e.SaldoRestante = f.SaldoRestante;
        e.EstadoPos = f.EstadoPos;
        // Share of the voucher's total being paid, as a percentage: 25 on a total of 200 gives
        // 12.5. The absolute total keeps a negative one from turning the sign.
        e.PorcAPagar = importes::DividirSeguro(f.ImporteAImputar * 100, e.C.Total.Abs());
        // Advances only after a successful load, so the filled entries stay contiguous from the
        // start.
        ++i;
    }
}

// Returns 1 to go on with the operation; 0 means there was no positive amount, and 2 that the user
// declined a payment on account when no voucher was found. Any other dialog result is passed
// through after clearing the list, with importe untouched.
int ImputarComprobantesImpagos(TOperCobranza op, bool automatico, TAComprobantesImpagos &lista,
    const TREmpresa &empresa, TImporte &importe)
{
    if (importe <= TImporte()) {
        MsjInformacion(QStringLiteral("Operación Cancelada"));
        return 0;
    }
    TImputacionImpagos imp(op, empresa, importe);
    imp.Cargar(lista);
    if (imp.Filas().empty()) {
        const bool aCuenta = MsjConfirmacion(QStringLiteral("La empresa (") + empresa.Codigo
            + QStringLiteral(" - ") + empresa.Nombre
            + QStringLiteral(
                ") no posee Comprobantes Impagos.\rDesea realizar un Pago a cuenta ?"));
        return aCuenta ? 1 : 2;
    }
    int r = 1;
    if (automatico)
        imp.Automatico();
    else
        r = DialogosCobros().ImputarComprobantesImpagos(imp);
    if (r != 1) {
        LimpiarComprobantesImpagos(lista);
        return r;
    }
    imp.Volcar(lista);
    // Handed back because CambiarTotal can have raised the total during the dialog.
    importe = imp.ImpAImputar;
    return 1;
}
