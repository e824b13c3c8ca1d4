/*
 * Checks the sales vouchers of one point of sale over a period for number gaps, repeats, numbers
 * or dates that go back, and totals outside optional limits. ImprimirVerificacionComprobantes asks
 * for the parameters, and VerificarComprobantes runs one TVerificacion over the voucher types that
 * apply to the entity. For each type, Tipo reads the vouchers, looks up which gap numbers exist
 * after all, and appends heading and detail lines to a shared result. Those lines are then written
 * to a temporary table, which must be filled before the report opens because the report's SELECT
 * reads it.
 */
#include "reports/analisis/verificador.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "printing/reportegrilla.h"
#include "reports/analisis/comunanalisis.h"
#include "reports/analisis/dialogosanalisis.h"
#include "reports/dialogosreportes.h"
#include "reports/marcoreporte.h"
#include "vouchers/tiposcomprobantes.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

using namespace platform::report;

namespace {

constexpr TFiltroSistema kEntidadNoBorrados = 33;
constexpr int kClasePreimpreso = 1;
constexpr int kCondMonotributo = 7;
// A gap lists at most this many missing numbers; one more line says how many follow.
constexpr qint64 kMaxFaltantesListados = 500;
// The indent counts towards the 120 characters a line may hold, which leaves 104 for the text of a
// detail line.
const QString kSangria(16, u' ');

// One voucher as the checks need it. Nro is 0 when the stored number can't be read as an integer,
// Legal is filled only for the first and last voucher of a type, and Total stays zero when no
// amount limit was given.
struct TComp
{
    qint64 Nro = 0;
    QDate Fecha;
    QString Legal;
    TImporte Total;
};

// The credit and debit notes that may share a type's number series.
std::pair<int, int> notasDe(int tipo)
{
    // The first of the pair is the credit note, the second the debit note: type 12 gives 18 and
    // 15. A pair of zeros means the type has no such notes, and Tipo then treats its series as its
    // own.
    switch (tipo) {
    case 12:
        return { 18, 15 };
    case 13:
        return { 19, 16 };
    case 14:
        return { 20, 17 };
    case 44:
        return { 46, 45 };
    default:
        return { 0, 0 };
    }
}

QString fechaCorta(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

QString monto(const TImporte &v)
{
    return FormatearNumero(QStringLiteral("0,00"), v);
}

// One object lives for a whole run and Tipo is called once per voucher type. Lines, counters and
// flags carry over between calls: with 3 missing in the first type and 2 in the second, the second
// summary shows 5.
class TVerificacion
{
public:
    explicit TVerificacion(const TParametrosVerificador &p)
        : m_p(p)
    { }

    void Tipo(int tipo);
    TResultadoVerificador r;
    // Shared by every type of the run, as the summary lines report them.
    bool errorNumero = false, errorFecha = false, hayFaltantes = false, hayRepetidos = false;

private:
    // The cut at 120 characters matches the width of the Concepto column in the temporary table.
    // Change both together.
    void titulo(const QString &t) { r.Lineas.push_back({ t.left(120), true }); }
    void linea(const QString &t) { r.Lineas.push_back({ (kSangria + t).left(120), false }); }
    std::vector<TComp> leer(int tipo) const;
    QHash<int, QSet<qint64>> existentes(
        const QList<int> &tipos, const std::vector<std::pair<qint64, qint64>> &huecos) const;

    TParametrosVerificador m_p;
};

// Reads one type's vouchers by date and then by number, the order Tipo depends on to see numbers
// that go back as time advances. The number is padded to eight digits for sorting because as plain
// text 10 would come before 9.
std::vector<TComp> TVerificacion::leer(int tipo) const
{
    // The totals are read only when an amount is checked.
    const bool conTotales = !m_p.Minimo.EsCero() || !m_p.Maximo.EsCero();
    TSqlGrilla s;
    // clang-format off
    s.Linea(QStringLiteral("SELECT F.NroPtoVta, F.NroComprobante, F.Fecha")
            + (conTotales ? QStringLiteral(", F.Total") : QString()))
        .Linea(QStringLiteral("FROM Facturas AS F"))
        .Linea(QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"))
        .Linea(QStringLiteral("AND (F.TipoComprobante = :tipo)"))
        .Linea(QStringLiteral("AND (F.Id_PtoVta = :ptovta)"));
    // clang-format on
    ValoresDesdeHasta(s, m_p.Desde, m_p.Hasta);
    s.Valor(QStringLiteral("tipo"), tipo).Valor(QStringLiteral("ptovta"), m_p.IdPtoVta);
    AgregarFiltroUsuario(s, kEntidadNoBorrados, QStringLiteral("F"));
    s.Linea(QStringLiteral(
        "ORDER BY F.NroPtoVta, F.FECHA, F.TipoComprobante, LPAD(F.NROCOMPROBANTE,8,'0')"));
    // Read straight into the vouchers: a type may hold a hundred thousand of them.
    if (!DtModConectado())
        throw platform::DatabaseError(QStringLiteral("No hay conexión con la base de datos."));
    const QString sql = s.Expandido();
    QSqlQuery q(DtMod->MyConnection->sqlDatabase());
    // Forward-only must be set before exec; it lets Qt avoid caching all the rows, which are
    // visited just once. High precision delivers decimals as text, so totals reach TImporte
    // without passing through a double.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw platform::DatabaseError(
            q.lastError().text(), q.lastError().nativeErrorCode().toInt(), sql);
    std::vector<TComp> v;
    // size() is -1 when the driver can't tell the row count. Cast to size_t that would be an
    // enormous reservation, hence the check.
    if (q.size() > 0)
        v.reserve(size_t(q.size()));
    QString ptoVta, numero; // of the last one read
    while (q.next()) {
        TComp c;
        ptoVta = q.value(0).toString();
        numero = q.value(1).toString();
        c.Nro = QStringView(numero).trimmed().toLongLong();
        c.Fecha = q.value(2).toDate();
        // Column 3 is in the SELECT only under this same condition. A total that can't be parsed
        // counts as zero.
        if (conTotales)
            c.Total = TImporte::ParseRedondeando(q.value(3).toString().trimmed(), TImporte::Escala,
                TModoRedondeo::MitadAlejandoseDeCero)
                          .value_or(TImporte());
        v.push_back(std::move(c));
        // The heading form joins point of sale and padded number: 0003 and 57 give 0003-00000057.
        // The last voucher gets its own after the loop, from the texts left by the final row; a
        // single voucher is both first and last.
        if (v.size() == 1)
            v.front().Legal
                = ptoVta.trimmed() + u'-' + RellenarIzquierda(numero.trimmed(), 8, u'0');
    }
    // next() also returns false when fetching fails. Without this check a list cut short would
    // pass for a complete one, and its vouchers would be analysed as if there were no more.
    if (q.lastError().type() != QSqlError::NoError)
        throw platform::DatabaseError(
            q.lastError().text(), q.lastError().nativeErrorCode().toInt(), sql);
    // Only the first and the last are named (in the type's heading).
    if (!v.empty())
        v.back().Legal = ptoVta.trimmed() + u'-' + RellenarIzquierda(numero.trimmed(), 8, u'0');
    return v;
}

// The numbers inside the gaps that exist at the point of sale as each of those types (any date,
// deleted ones aside), in one query.
QHash<int, QSet<qint64>> TVerificacion::existentes(
    const QList<int> &tipos, const std::vector<std::pair<qint64, qint64>> &huecos) const
{
    // Type 0 is the mark for no note and is skipped. The caller must pass at least one real type
    // and one gap; an empty list would leave empty parentheses in the SQL.
    QStringList lista;
    for (int t : tipos)
        if (t != 0)
            lista << QString::number(t);
    TSqlGrilla s;
    // clang-format off
    // The index that holds the number: the gaps' ranges are then checked on its entries and only
    // the numbers inside them read their rows (the point of sale's own index reads every row).
    s.Linea(QStringLiteral("SELECT F.TipoComprobante, CAST(F.NroComprobante AS UNSIGNED) AS Nro"))
        .Linea(QStringLiteral("FROM Facturas AS F FORCE INDEX (Inx3)"))
        .Linea(QStringLiteral("WHERE (F.Id_Entidad = :entidad) AND (F.Id_Sucursal = :sucursal)"))
        .Linea(QStringLiteral("AND (F.Id_PtoVta = :ptovta) AND (F.Estado <> 22)"))
        .Linea(QStringLiteral("AND (F.TipoComprobante IN (") + lista.join(u',') + QStringLiteral("))"));
    // clang-format on
    s.Valor(QStringLiteral("entidad"), GetIdEntidad())
        .Valor(QStringLiteral("sucursal"), GetIdSucursal())
        .Valor(QStringLiteral("ptovta"), m_p.IdPtoVta);
    // Each gap's numbers; past a few hundred gaps, the span from the first to the last.
    constexpr size_t kMaxHuecos = 200;
    QStringList rangos;
    // Adds one range to the condition and its two values under markers numbered by i, so gap 0
    // uses :d0 and :h0, gap 1 uses :d1 and :h1. Both ends belong to the gap.
    auto rango = [&](size_t i, qint64 desde, qint64 hasta) {
        rangos
            << QStringLiteral("(CAST(F.NroComprobante AS UNSIGNED) BETWEEN :d%1 AND :h%1)").arg(i);
        s.Valor(QStringLiteral("d%1").arg(i), desde).Valor(QStringLiteral("h%1").arg(i), hasta);
    };
    if (huecos.size() <= kMaxHuecos) {
        for (size_t i = 0; i < huecos.size(); ++i)
            rango(i, huecos[i].first, huecos[i].second);
    } else {
        // The vouchers come in date order, so the gaps need not ascend and both ends must be
        // searched for. Gaps 900 to 905 and 5 to 7 become the single range 5 to 905. The extra
        // numbers this returns don't upset the count, because Tipo looks only between the two ends
        // of each gap.
        qint64 menor = huecos.front().first, mayor = huecos.front().second;
        for (const auto &[d, h] : huecos) {
            menor = std::min(menor, d);
            mayor = std::max(mayor, h);
        }
        rango(0, menor, mayor);
    }
    s.Linea(QStringLiteral("AND (") + rangos.join(QStringLiteral(" OR ")) + u')');
    const TTablaGrilla t = LeerFilas(s);
    QHash<int, QSet<qint64>> r;
    for (int i = 0; i < int(t.Filas.size()); ++i)
        r[int(t.Entero(i, QStringLiteral("TipoComprobante")))].insert(
            t.Entero(i, QStringLiteral("Nro")));
    return r;
}

// Runs all checks of one type and appends their lines in printing order. A type with no vouchers
// in the period gets its heading only, with no summary lines or amount checks.
void TVerificacion::Tipo(int tipo)
{
    const QString nombre = GetNombreComprobante(tipo).trimmed();
    const std::vector<TComp> v = leer(tipo);
    if (v.empty()) {
        titulo(nombre + QStringLiteral(" : No hay Comprobantes en el périodo."));
        return;
    }
    titulo(nombre + QStringLiteral(" : Comprobantes del ") + v.front().Legal
        + QStringLiteral(" al ") + v.back().Legal);

    // The numbers that may be missing, and one query of those that exist.
    std::vector<std::pair<qint64, qint64>> huecos;
    // A gap is recorded by its first and last absent number: 10 followed by 14 gives 11 to 13.
    // Collecting them all first allows a single query instead of one per gap.
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (v[i].Nro + 1 < v[i + 1].Nro)
            huecos.emplace_back(v[i].Nro + 1, v[i + 1].Nro - 1);
    const auto [credito, debito] = notasDe(tipo);
    // All three conditions must hold: the type has notes, the point of sale is pre-printed, and it
    // numbers invoices and notes together. Otherwise the notes are not queried, and the two sets
    // below stay empty because value() returns an empty set for an absent type.
    const bool serieCompartida = credito != 0 && GetClasePtoVta(m_p.IdPtoVta) == kClasePreimpreso
        && GetMismoNroFactNDebNCre(m_p.IdPtoVta);
    QHash<int, QSet<qint64>> existe;
    if (!huecos.empty())
        existe = existentes(
            serieCompartida ? QList<int> { tipo, credito, debito } : QList<int> { tipo }, huecos);
    const QSet<qint64> creditos = existe.value(credito);
    const QSet<qint64> debitos = existe.value(debito);
    // Every number that fills a place of the series, sorted: a gap's missing count is its size
    // less those found inside it.
    std::vector<qint64> ocupados;
    for (auto it = existe.cbegin(); it != existe.cend(); ++it)
        ocupados.insert(ocupados.end(), it.value().cbegin(), it.value().cend());
    std::sort(ocupados.begin(), ocupados.end());
    // The same number can exist as more than one type. Left in twice it would count as two present
    // vouchers and make the missing count too small. Sorting comes first because unique only drops
    // neighbouring duplicates, and the binary searches need the order too.
    ocupados.erase(std::unique(ocupados.begin(), ocupados.end()), ocupados.end());
    auto existeNro
        = [&](qint64 x) { return std::binary_search(ocupados.cbegin(), ocupados.cend(), x); };

    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const TComp &a = v[i], &b = v[i + 1];
        if (a.Nro + 1 == b.Nro)
            continue; // the usual case: nothing to say
        const QString n = QString::number(a.Nro), m = QString::number(b.Nro);
        if (b.Nro < a.Nro) {
            linea(QStringLiteral("al Comprobante Nº: ") + n + QStringLiteral(" le sigue el Nº: ")
                + m + QStringLiteral(" que es Inferior."));
            errorNumero = true;
        }
        if (b.Nro == a.Nro) {
            linea(QStringLiteral("El Comprobante Nº: ") + n + QStringLiteral(" está Repetido."));
            hayRepetidos = true;
            ++r.Repetidos;
        }
        if (a.Nro + 1 < b.Nro) {
            // A pre-printed point of sale sharing its series: a note with the next number
            // accounts for the gap.
            if (serieCompartida && (creditos.contains(a.Nro + 1) || debitos.contains(a.Nro + 1)))
                continue;
            linea(QStringLiteral("Error de Correlación al Comprobante Nº: ") + n
                + QStringLiteral(" del ") + fechaCorta(a.Fecha)
                + QStringLiteral(" le sigue el Nº: ") + m + QStringLiteral(" del ")
                + fechaCorta(b.Fecha));
            errorNumero = true;
            // Counts the occupied numbers strictly between a and b. With a = 10, b = 20 and 12, 15
            // and 20 occupied, lower_bound leaves 20 out and the result is 2, so 20 - 10 - 1 - 2 =
            // 7 are missing.
            const qint64 presentes = std::lower_bound(ocupados.cbegin(), ocupados.cend(), b.Nro)
                - std::upper_bound(ocupados.cbegin(), ocupados.cend(), a.Nro);
            const qint64 faltan = b.Nro - a.Nro - 1 - presentes;
            qint64 listados = 0;
            // The limit affects only the lines, not the count: with 700 missing, 500 are listed,
            // one line mentions the other 200, and the full 700 goes into the total. It also ends
            // the walk early in a very wide gap.
            for (qint64 x = a.Nro + 1; x < b.Nro && listados < kMaxFaltantesListados; ++x)
                if (!existeNro(x)) {
                    linea(QStringLiteral("El Comprobante Nº: ") + QString::number(x)
                        + QStringLiteral(" Falta."));
                    ++listados;
                }
            if (faltan > listados)
                linea(QStringLiteral("Faltan otros %1 Comprobantes hasta el Nº: %2.")
                          .arg(faltan - listados)
                          .arg(b.Nro - 1));
            if (faltan > 0) {
                r.Faltantes += faltan;
                hayFaltantes = true;
            }
        }
    }

    // Dates go back along the numbers: read in date order they never would, so the check
    // walks the vouchers in number order.
    std::vector<const TComp *> porNumero;
    // Holds pointers into v, so v must not change from here on. The sort is skipped when the
    // numbers already ascend, and it is stable so that vouchers with the same number keep the
    // order in which they were read.
    porNumero.reserve(v.size());
    for (const TComp &c : v)
        porNumero.push_back(&c);
    const auto menorNro = [](const TComp *x, const TComp *y) { return x->Nro < y->Nro; };
    if (!std::is_sorted(porNumero.cbegin(), porNumero.cend(), menorNro))
        std::stable_sort(porNumero.begin(), porNumero.end(), menorNro);
    // Compares each voucher with the one before it by number. If 101 is dated earlier than 100,
    // 101 is reported; equal dates pass.
    for (size_t i = 0; i + 1 < porNumero.size(); ++i)
        if (porNumero[i + 1]->Fecha < porNumero[i]->Fecha) {
            linea(QStringLiteral("El Comprobante Nº: ") + QString::number(porNumero[i + 1]->Nro)
                + QStringLiteral(" posee una Fecha inferior a la del Comprobante Anterior.."));
            errorFecha = true;
        }

    if (!errorNumero)
        linea(QStringLiteral("Correlatividad Númerica - Correcta."));
    if (!errorFecha)
        linea(QStringLiteral("Correlatividad de Fecha - Correcta."));
    linea(hayFaltantes ? QStringLiteral("Falta de Comprobantes   - ") + QString::number(r.Faltantes)
                       : QStringLiteral("Falta de Comprobantes   - Ninguno."));
    linea(hayRepetidos ? QStringLiteral("Comprobantes Repetidos  - ") + QString::number(r.Repetidos)
                       : QStringLiteral("Comprobantes Repetidos  - Ninguno."));

    // Zero turns the check off, and a total equal to the limit passes, here and in the minimum
    // check. leer must fetch totals when either limit is set: without them every total would be
    // zero and fall below a positive minimum.
    if (!m_p.Maximo.EsCero()) {
        titulo(QStringLiteral("Verificación Comprobantes que Superen Monto Máximo de : ")
            + monto(m_p.Maximo));
        bool alguno = false;
        for (const TComp &c : v)
            if (c.Total > m_p.Maximo) {
                linea(QStringLiteral("El Comprobante Nº: ") + QString::number(c.Nro)
                    + QStringLiteral(" Posee un Importe Total de ") + monto(c.Total));
                alguno = true;
            }
        if (!alguno)
            linea(QStringLiteral("Monto Máximo Superado : Ninguno."));
    }
    if (!m_p.Minimo.EsCero()) {
        titulo(QStringLiteral("Verificación Comprobantes que sean Inferiores a Monto Mínimo de : ")
            + monto(m_p.Minimo));
        bool alguno = false;
        for (const TComp &c : v)
            if (c.Total < m_p.Minimo) {
                linea(QStringLiteral("El Comprobante Nº: ") + QString::number(c.Nro)
                    + QStringLiteral(" Posee un Importe Total de ") + monto(c.Total));
                alguno = true;
            }
        if (!alguno)
            linea(QStringLiteral("Monto Mínimo Superado : Ninguno."));
    }
}

// Rebuilds the temporary table on each run, dropping the previous one because it lasts as long as
// the connection. Rows are inserted in the order of the list, so the automatic Id_Verif gives the
// report its printing order.
void escribirLineas(const std::vector<TLineaVerificador> &lineas)
{
    EjecutarSqlGrilla(TSqlGrilla().Linea(
        QStringLiteral("DROP TEMPORARY TABLE IF EXISTS TMP_Comprobantes_Errores")));
    EjecutarSqlGrilla(TSqlGrilla().Linea(
        QStringLiteral("CREATE TEMPORARY TABLE TMP_Comprobantes_Errores (Id_Verif BIGINT NOT NULL "
                       "AUTO_INCREMENT PRIMARY KEY, Concepto VARCHAR(120), EsTitulo BOOL DEFAULT "
                       "TRUE) DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci")));
    constexpr size_t kLote = 200;
    // Inserts in batches to limit the size of each statement: 450 lines go as 200, 200 and 50.
    // Each batch starts a new TSqlGrilla, so it carries only its own values. With no lines nothing
    // is inserted and the table stays empty.
    for (size_t i = 0; i < lineas.size(); i += kLote) {
        TSqlGrilla s;
        QStringList filas;
        for (size_t k = i; k < std::min(lineas.size(), i + kLote); ++k) {
            filas << QStringLiteral("(:c%1, :t%1)").arg(k);
            s.Valor(QStringLiteral("c%1").arg(k), lineas[k].Concepto);
            s.Valor(QStringLiteral("t%1").arg(k), lineas[k].EsTitulo ? 1 : 0);
        }
        s.Linea(QStringLiteral("INSERT INTO TMP_Comprobantes_Errores (Concepto, EsTitulo) VALUES"))
            .Linea(filas.join(u','));
        EjecutarSqlGrilla(s);
    }
}

// Headings print bold over a shaded box; detail lines plain.
void marcarTitulos(TReporteGrilla &r)
{
    // The label is found by its object name, and bands without it are left alone. If the naming of
    // the report's labels changes, this text must follow, or headings print like detail lines with
    // no error.
    for (const auto &b : r.Reporte.bands()) {
        auto *l = dynamic_cast<Label *>(b->find(QStringLiteral("QRDBTxt0_Concepto")));
        if (!l)
            continue;
        auto *caja = b->add<Shape>();
        caja->rect = l->rect.adjusted(-1, 0, 1, 0);
        caja->fill = QColor(0xd8, 0xd8, 0xd8);
        caja->pen = QColor(0x80, 0x80, 0x80);
        // Puts the shading behind the label, which would otherwise be covered by the box.
        caja->layer = Layer::Back;
        const QFont normal = l->font;
        QFont negrita = normal;
        negrita.setBold(true);
        // Keeps the band's earlier hook so that the new one can call it first; assigning
        // beforePrint alone would lose it.
        auto antes = b->beforePrint;
        // The hook keeps this pointer into r and reads it while printing, so r's table has to
        // outlive the printing.
        const TTablaGrilla *t = &r.Tabla(0);
        b->beforePrint = [antes, l, caja, t, normal, negrita](Band &band, const PrintContext &ctx) {
            if (antes)
                antes(band, ctx);
            const bool esTitulo = t->Entero(ctx.iteration, QStringLiteral("EsTitulo")) != 0;
            // The same label and box serve every row, so both states are set each time. Setting
            // only the bold case would leave the rows after a heading bold and shaded.
            l->font = esTitulo ? negrita : normal;
            caja->visible = esTitulo;
        };
    }
}

} // namespace

// The entity's VAT condition decides which types are checked: kCondMonotributo gets type 14 alone,
// any other 12, 13, 44 and 2, and the report follows that order. The lines are written to the
// table before the result is moved out, since the move may leave v.r empty.
TResultadoVerificador VerificarComprobantes(const TParametrosVerificador &p)
{
    TVerificacion v(p);
    const QList<int> tipos = GetCondIVAEntidad(GetIdEntidad()) == kCondMonotributo
        ? QList<int> { 14 }
        : QList<int> { 12, 13, 44, 2 };
    for (int t : tipos)
        v.Tipo(t);
    escribirLineas(v.r.Lineas);
    return std::move(v.r);
}

void ImprimirVerificacionComprobantes()
{
    TParametrosVerificador p;
    if (!DialogosReportes().RangoFechas(
            QStringLiteral("Comprobantes Entre Fechas"), p.Desde, p.Hasta))
        return;
    // The dialog fills a quint16, so a local takes the answer before it goes into the parameters.
    // Zero counts as no choice and ends the command.
    quint16 idPtoVta = 0;
    if (!DialogosAnalisis().PuntoDeVenta(idPtoVta) || idPtoVta == 0)
        return;
    p.IdPtoVta = idPtoVta;
    // Zero means no check; the dialogs' answers are not needed beyond their value.
    double minimo = 0, maximo = 0;
    DialogosAnalisis().Valor(QStringLiteral("Monto Mínimo Comprobante"), minimo);
    DialogosAnalisis().Valor(QStringLiteral("Monto Máximo Comprobante"), maximo);
    // The limits become TImporte here so that they are compared with the voucher totals in the
    // same type.
    p.Minimo = TImporte::DesdeDoubleAproximado(minimo, TModoRedondeo::MitadAlejandoseDeCero);
    p.Maximo = TImporte::DesdeDoubleAproximado(maximo, TModoRedondeo::MitadAlejandoseDeCero);
    const TResultadoVerificador res = VerificarComprobantes(p);

    TDescripcionGrilla d;
    d.Titulo = d.TituloEtiqueta = QStringLiteral("Verificador de Comprobantes de Venta entre el ")
        + FechaTitulo(p.Desde) + QStringLiteral(" y ") + FechaTitulo(p.Hasta)
        + QStringLiteral(" del Punto Venta :") + GetNroPtoVta(p.IdPtoVta).trimmed();
    d.TitulosEnPagina = false;
    d.AntesDeAbrir = VolcadoSql(QStringLiteral("FrmComprobantesRptVerifica"));
    TNivelGrilla n;
    // Reads the temporary table just filled, which MySQL shows only to the connection that created
    // it. Sorting by Id_Verif keeps each heading above its details.
    n.Sql.Linea(QStringLiteral("SELECT Id_Verif, Concepto, EsTitulo FROM TMP_Comprobantes_Errores"))
        .Linea(QStringLiteral("ORDER BY Id_Verif"));
    n.Columnas = { ColumnaTexto(QStringLiteral("Concepto"), QString(), 185) };
    d.Niveles = { n };
    // Copied out so that the lambdas capture a plain number by value and don't depend on res,
    // which holds the whole list of lines.
    const qint64 faltantes = res.Faltantes;
    MostrarReporteAjustado(std::move(d), [faltantes](TReporteGrilla &r) {
        marcarTitulos(r);
        AgregarLineaResumen(r, QStringLiteral("Cantidad de Comprobantes Faltantes :"),
            [faltantes] { return QString::number(faltantes); });
    });
}
