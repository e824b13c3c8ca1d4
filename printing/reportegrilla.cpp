/*
 * Runs a listing described as nested levels, each with its own SQL statement, and turns the rows
 * into a paged report or an Excel workbook. Leer executes the statements, keeps typed rows in
 * m_tablas, links child rows to their parents by key and adds up the group totals. Armar builds
 * the bands and the print order from those links, and a callback after the layout counts and sums
 * the rows placed on each page. Leer must come before Armar, and Armar before Mostrar or Imprimir,
 * while ExportarXlsx needs just the data. The band callbacks hold `this` and read the tables at
 * print time, so the report object must outlive its preview.
 */
#include "printing/reportegrilla.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadirecta.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/report/fixedlabel.h"
#include "platform/report/fonts.h"
#include "platform/xlsxexport.h"
#include "printing/encabezadolistado.h"
#include "printing/valorgrilla.h"
#include "session/permisos.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QProgressDialog>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using namespace platform::report;

namespace {

// Page units per millimetre at 96 units per inch: a column of 20 mm is about 75.6 units wide.
constexpr double kMm = 96.0 / 25.4;
constexpr int kPermisoCostos = 17;
// Stands in for a missing column mask on amounts; the group, page and final totals use it whatever
// mask their column has.
const QString kMascaraImporte = QStringLiteral("#,##0.00");

QFont fuente(double puntos, bool negrita = false)
{
    return resolveFont(QStringLiteral("Arial"), puntos, negrita);
}

// Line height in page units. The point size is converted to pixels on a copy, 7 points giving 9
// pixels, and the caller's font keeps its points. The minimum of 1 is there because Qt rejects a
// pixel size of zero or less.
double altoFuente(const QFont &f)
{
    QFont p(f);
    p.setPixelSize(qMax(1, qRound(f.pointSizeF() * 96.0 / 72.0)));
    return std::ceil(QFontMetricsF(p).height());
}

// Booleans count as integers, both when binding parameters and when typing the columns read, so a
// boolean cell is kept as 0 or 1.
bool esEntero(int tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

void LigarSqlGrilla(platform::Query &q, const TSqlGrilla &s)
{
    for (const auto &[nombre, valor] : s.Valores) {
        platform::Param &p = q.paramByName(nombre);
        // The stored type picks the binding. A QDateTime is not a QDate here, so it goes as text
        // along with decimals and everything else that is not an integer.
        if (valor.typeId() == QMetaType::QDate)
            p.setAsDate(valor.toDate());
        else if (esEntero(valor.typeId()))
            p.setAsInteger(valor.toLongLong());
        else
            p.setAsString(valor.toString());
    }
}

namespace {

// Plain decimal text as the server sends it ("-123.450000000"), read without building the
// parts as strings; a half in the tenth decimal goes away from zero, as ParseRedondeando does.
// Empty for anything else (blanks, an exponent, more digits than it reads exactly).
std::optional<TImporte> importeSimple(const QString &texto)
{
    // Plain pointers: this runs for every amount cell of a listing.
    const char16_t *t = reinterpret_cast<const char16_t *>(texto.constData());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    const bool negativo = n > 0 && t[0] == u'-';
    if (negativo)
        ++i;
    TImporte::TCrudo entero = 0, fraccion = 0;
    int enteros = 0, decimales = 0;
    bool subir = false;
    for (; i < n && t[i] != u'.'; ++i) {
        const char16_t c = t[i];
        // The counter rises before the comparison: 18 integer digits pass, leading zeros included,
        // and a 19th leaves the text to the general parser in importeDe.
        if (c < u'0' || c > u'9' || ++enteros > 18)
            return std::nullopt;
        entero = entero * 10 + (c - u'0');
    }
    // An empty text, a lone "-" or ".5" ends here and is left to the general parser.
    if (enteros == 0)
        return std::nullopt;
    if (i < n) {
        if (++i == n)
            return std::nullopt; // "12." has no digits after the point
        for (; i < n; ++i) {
            const char16_t c = t[i];
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // Digits within the scale build the fraction and the first one beyond it decides the
            // rounding. Later digits are still checked to be digits but change nothing.
            if (decimales < TImporte::Escala)
                fraccion = fraccion * 10 + (c - u'0');
            else if (decimales == TImporte::Escala)
                subir = c >= u'5';
            ++decimales;
        }
    }
    // Fills the fraction up to the full scale: the 5 of "12.5" must weigh five tenths, not five of
    // the smallest units.
    for (int d = std::min(decimales, TImporte::Escala); d < TImporte::Escala; ++d)
        fraccion *= 10;
    // Rounding works on the magnitude and the sign comes last, which is what sends halves away
    // from zero. A fraction made up of nines carries into the integer part by plain addition.
    TImporte::TCrudo m = entero * TImporte::Unidad + fraccion + (subir ? 1 : 0);
    return TImporte::DesdeCrudo(negativo ? -m : m);
}

// Tries the quick reader, then the rounding parser, then a conversion through double for forms
// such as an exponent. What none of them can read, or is not finite, becomes a zero amount.
TImporte importeDe(const QVariant &v)
{
    // The string is read inside the variant, without a copy.
    if (v.typeId() == QMetaType::QString)
        if (auto i = importeSimple(*static_cast<const QString *>(v.constData())))
            return *i;
    const QString t = v.toString().trimmed();
    if (auto i
        = TImporte::ParseRedondeando(t, TImporte::Escala, TModoRedondeo::MitadAlejandoseDeCero))
        return *i;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d)
        ? TImporte::DesdeDoubleAproximado(d, TModoRedondeo::MitadAlejandoseDeCero)
        : TImporte();
}

// Text by which Leer matches child rows to parent rows. Since it drops the type and the outer
// blanks, an integer 15 in one table matches the text "15 " in another. A null gives an empty key,
// the same as blank text.
QString claveDe(const TValorGrilla &v)
{
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    if (const auto *i = std::get_if<TImporte>(&v))
        return i->toString();
    if (const auto *d = std::get_if<QDate>(&v))
        return d->toString(Qt::ISODate);
    if (const auto *s = std::get_if<QString>(&v))
        return s->trimmed();
    return {};
}

// Reads one statement forward-only into typed values.
TTablaGrilla leerTabla(const QString &sql, QProgressDialog *progreso)
{
    TTablaGrilla t;
    QSqlQuery q = LeerDirectoDtMod(sql);
    const QSqlRecord r = q.record();
    const int n = r.count();
    enum class TTipo { Entero, Importe, Fecha, Texto };
    std::vector<TTipo> tipos;
    for (int i = 0; i < n; ++i) {
        t.Campos << r.fieldName(i);
        // Names that differ by case alone share one entry, which holds the last such column.
        // Indice is then smaller than Campos, and Columna tests for that.
        t.Indice.insert(r.fieldName(i).toLower(), i);
        const int id = r.field(i).metaType().id();
        // The kind is fixed once per column from the query's metadata, so the non-null cells of a
        // column all hold the same alternative. Floating-point columns become decimal amounts, and
        // types not listed become text.
        tipos.push_back(esEntero(id)                                   ? TTipo::Entero
                : id == QMetaType::Double || id == QMetaType::Float    ? TTipo::Importe
                : id == QMetaType::QDate || id == QMetaType::QDateTime ? TTipo::Fecha
                                                                       : TTipo::Texto);
    }
    // QSqlQuery gives -1 when the driver cannot tell the size; the progress bar then keeps its
    // range and nothing is reserved.
    const int total = q.size();
    if (progreso && total > 0)
        progreso->setMaximum(total);
    if (total > 0)
        t.Filas.reserve(size_t(total));
    while (q.next()) {
        // Each cell built in its place once (no empty cell assigned over): a listing reads
        // hundreds of thousands of them.
        std::vector<TValorGrilla> fila;
        fila.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            // Nulls are stored as an empty cell whatever the column's kind, so later code can tell
            // a null from a zero or an empty text.
            if (v.isNull()) {
                fila.emplace_back();
                continue;
            }
            switch (tipos[size_t(i)]) {
            case TTipo::Entero:
                fila.emplace_back(std::in_place_type<qint64>, v.toLongLong());
                break;
            case TTipo::Importe:
                fila.emplace_back(std::in_place_type<TImporte>, importeDe(v));
                break;
            case TTipo::Fecha:
                // The time of day is dropped from date-time cells.
                fila.emplace_back(std::in_place_type<QDate>,
                    v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate());
                break;
            case TTipo::Texto:
                // The variant is a local copy not used again, so its string can be moved out.
                if (v.typeId() == QMetaType::QString)
                    fila.emplace_back(
                        std::in_place_type<QString>, std::move(*static_cast<QString *>(v.data())));
                else
                    fila.emplace_back(std::in_place_type<QString>, v.toString());
                break;
            }
        }
        t.Filas.push_back(std::move(fila));
        // The mask is zero once every 4096 rows. On a modal dialog setValue also processes events,
        // too costly to do for each row.
        if (progreso && (t.Filas.size() & 4095) == 0)
            progreso->setValue(qMin(int(t.Filas.size()), progreso->maximum()));
    }
    // next() returns false both at the end of the rows and on an error, so the loop alone cannot
    // tell a full read from a broken one.
    ComprobarLecturaDirecta(q, sql);
    return t;
}

// Shared empty cell, so that Valor can return a reference even when there is no such row or
// column.
const TValorGrilla kNulo;

} // namespace

// The statement with its parameter values written in. Leer runs this text and hands the same text
// to AntesDeAbrir.
QString TSqlGrilla::Expandido() const
{
    auto q = ConsultaDtMod(Lineas);
    LigarSqlGrilla(*q, *this);
    return q->expandedSql();
}

// Finds a column's position whatever the case of the name; -1 when the statement has no such
// field.
int TTablaGrilla::Columna(const QString &campo) const
{
    // Callers mostly spell the name as the query does: found without a lower-case copy, which
    // would otherwise be made for every cell read. Names repeated in another case keep the
    // index's answer (the last of them).
    if (Indice.size() == Campos.size()) {
        const qsizetype exacto = Campos.indexOf(campo);
        if (exacto >= 0)
            return int(exacto);
    }
    return Indice.value(campo.toLower(), -1);
}

// A missing field or a row out of range reads as null, so the typed readers built on this give
// zero or empty values instead of failing. The reference points into Filas and lasts while the
// rows stay unchanged.
const TValorGrilla &TTablaGrilla::Valor(int fila, const QString &campo) const
{
    const int c = Columna(campo);
    if (c < 0 || fila < 0 || size_t(fila) >= Filas.size())
        return kNulo;
    return Filas[size_t(fila)][size_t(c)];
}

// Text cells come back with their blanks, which claveDe would trim. Other kinds take the key form,
// so a date is ISO text and not the format shown in the report.
QString TTablaGrilla::Texto(int fila, const QString &campo) const
{
    const TValorGrilla &v = Valor(fila, campo);
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    return claveDe(v);
}

qint64 TTablaGrilla::Entero(int fila, const QString &campo) const
{
    return EnteroValorGrilla(Valor(fila, campo));
}

// Text that is not a whole number gives 0, as do dates and nulls. An amount loses its decimals:
// 12.9 becomes 12.
qint64 EnteroValorGrilla(const TValorGrilla &v)
{
    if (const auto *n = std::get_if<qint64>(&v))
        return *n;
    if (const auto *s = std::get_if<QString>(&v))
        return s->trimmed().toLongLong();
    if (const auto *i = std::get_if<TImporte>(&v))
        return i->AEntero(TModoRedondeo::Truncar);
    return 0;
}

// Text that does not parse, dates and nulls count as zero, so a sum over a column goes on past
// them.
TImporte ImporteValorGrilla(const TValorGrilla &v)
{
    if (const auto *i = std::get_if<TImporte>(&v))
        return *i;
    if (const auto *n = std::get_if<qint64>(&v))
        return TImporte(*n);
    if (const auto *s = std::get_if<QString>(&v))
        return TImporte::Parse(s->trimmed()).value_or(TImporte());
    return {};
}

namespace {

// The amounts of a column of a table's rows, the column found once.
class TLectorImporte
{
public:
    // Keeps references, so the table and the column must outlive the reader. Computed columns get
    // -1 because their value comes from Calculo and not from a field.
    TLectorImporte(const TTablaGrilla &t, const TColumnaGrilla &c)
        : m_t(t)
        , m_c(c)
        , m_indice(c.Calculo ? -1 : t.Columna(c.Campo))
    { }
    TImporte operator()(int fila) const
    {
        if (m_c.Calculo)
            return m_c.Calculo(m_t, fila);
        if (m_indice < 0 || fila < 0 || size_t(fila) >= m_t.Filas.size())
            return {};
        return ImporteValorGrilla(m_t.Filas[size_t(fila)][size_t(m_indice)]);
    }

private:
    const TTablaGrilla &m_t;
    const TColumnaGrilla &m_c;
    int m_indice;
};

} // namespace

TImporte TTablaGrilla::Importe(int fila, const QString &campo) const
{
    return ImporteValorGrilla(Valor(fila, campo));
}

// No conversion is tried: anything but a date cell, text included, gives an invalid QDate.
QDate TTablaGrilla::Fecha(int fila, const QString &campo) const
{
    const TValorGrilla &v = Valor(fila, campo);
    if (const auto *d = std::get_if<QDate>(&v))
        return *d;
    return {};
}

// ---- The report ---------------------------------------------------------------------------

struct TReporteGrilla::TEstado
{
    // Per level: its rows under each row of the level above (level 0: one list, key -1).
    std::vector<QHash<int, std::vector<int>>> Hijos;
    // Per level and row: the group totals by column of the level below.
    std::vector<std::vector<std::vector<TImporte>>> Grupos;
    // Per level, the columns left after the cost check. Rectangles, labels and total indices are
    // positions in these lists, not in the description's.
    std::vector<std::vector<TColumnaGrilla>> Columnas;
    // The totals level's rows in print order.
    std::vector<int> OrdenTotales;
    // Band whose placements are counted and summed after the layout. Null until Armar runs, and
    // also when the totals level has no columns to print.
    Band *FilaTotales = nullptr;
    std::vector<int> IndicesTotales; // totalled columns of the totals level
};

namespace {

const std::vector<int> kSinHijos;

} // namespace

// Columns marked Costo are dropped here when the user lacks the permission, so they are absent
// from the lists that Armar and ExportarXlsx walk.
TReporteGrilla::TReporteGrilla(TDescripcionGrilla descripcion)
    : m_e(std::make_shared<TEstado>())
    , m_d(std::move(descripcion))
{
    bool hayCostos = false;
    for (const TNivelGrilla &n : m_d.Niveles)
        for (const TColumnaGrilla &c : n.Columnas)
            hayCostos = hayCostos || c.Costo;
    // A listing without cost columns does not ask for the permission at all.
    const bool verCostos = !hayCostos || TienePermiso(kPermisoCostos, false);
    for (const TNivelGrilla &n : m_d.Niveles) {
        std::vector<TColumnaGrilla> cols;
        for (const TColumnaGrilla &c : n.Columnas)
            if (verCostos || !c.Costo)
                cols.push_back(c);
        m_e->Columnas.push_back(std::move(cols));
    }
    // Runs after the filtering because the indices refer to the filtered list: with a hidden cost
    // column between a code and a totalled amount, the amount is index 1, not 2.
    for (size_t k = 0; k < m_e->Columnas.size(); ++k)
        if (int(k) == m_d.NivelTotales)
            for (size_t i = 0; i < m_e->Columnas[k].size(); ++i)
                if (m_e->Columnas[k][i].Totaliza)
                    m_e->IndicesTotales.push_back(int(i));
}

// The level must exist; the index is used as given.
const std::vector<TColumnaGrilla> &TReporteGrilla::Columnas(int nivel) const
{
    return m_e->Columnas[size_t(nivel)];
}

// Level 0 has a single list under key -1, so filaPadre is ignored there. A level out of range or a
// row without children gives an empty list. The reference holds until the next Leer.
const std::vector<int> &TReporteGrilla::Hijos(int nivel, int filaPadre) const
{
    if (nivel < 0 || size_t(nivel) >= m_e->Hijos.size())
        return kSinHijos;
    const auto it = m_e->Hijos[size_t(nivel)].constFind(nivel == 0 ? -1 : filaPadre);
    return it == m_e->Hijos[size_t(nivel)].cend() ? kSinHijos : *it;
}

// Reads each level whole, from the top down, and joins the rows in memory instead of running a
// query per parent row. It starts by clearing the earlier results, so it can be called again.
bool TReporteGrilla::Leer()
{
    m_tablas.clear();
    m_e->Hijos.clear();
    m_e->Grupos.clear();
    // The null button text leaves the dialog without a cancel button, and the 0 to 0 range shows a
    // busy bar until leerTabla learns a row count.
    QProgressDialog progreso(QStringLiteral("Leyendo datos..."), QString(), 0, 0);
    progreso.setWindowTitle(m_d.Titulo);
    progreso.setMinimumDuration(800);
    progreso.setWindowModality(Qt::ApplicationModal);
    for (size_t k = 0; k < m_d.Niveles.size(); ++k) {
        const QString sql = m_d.Niveles[k].Sql.Expandido();
        if (m_d.AntesDeAbrir)
            m_d.AntesDeAbrir(sql);
        m_tablas.push_back(leerTabla(sql, &progreso));
        QHash<int, std::vector<int>> hijos;
        const TTablaGrilla &t = m_tablas.back();
        if (k == 0) {
            std::vector<int> todas(t.Filas.size());
            for (size_t i = 0; i < todas.size(); ++i)
                todas[i] = int(i);
            hijos.insert(-1, std::move(todas));
        } else {
            const TTablaGrilla &padre = m_tablas[k - 1];
            const TNivelGrilla &n = m_d.Niveles[k];
            // Several parent rows may share a key, and each of them receives the child: with
            // parents 0 and 3 under key "15", child row 7 is listed under both and so is printed
            // and counted twice. A child whose key matches no parent is left out of the report.
            // Within a parent, children keep the order of their statement.
            QHash<QString, std::vector<int>> porClave;
            for (size_t p = 0; p < padre.Filas.size(); ++p)
                porClave[claveDe(padre.Valor(int(p), n.CampoPadre))].push_back(int(p));
            for (size_t i = 0; i < t.Filas.size(); ++i) {
                const auto it = porClave.constFind(claveDe(t.Valor(int(i), n.CampoEnlace)));
                if (it != porClave.cend())
                    for (int p : *it)
                        hijos[p].push_back(int(i));
            }
        }
        m_e->Hijos.push_back(std::move(hijos));
        if (t.Filas.empty())
            break; // nothing hangs under no row
    }
    // After an early stop the lower levels get empty tables, so m_tablas and Hijos can be indexed
    // by any level of the description.
    while (m_tablas.size() < m_d.Niveles.size()) {
        m_tablas.emplace_back();
        m_e->Hijos.emplace_back();
    }

    // Group totals.
    m_e->Grupos.resize(m_tablas.size());
    // The last level has nothing below it to add up. Writing the test as k + 1 also avoids an
    // unsigned underflow when there are no levels.
    for (size_t k = 0; k + 1 < m_tablas.size(); ++k) {
        const auto &tg = m_d.Niveles[k].TotalGrupo;
        if (!tg)
            continue;
        // The row filter applies when the children are the totals level, so that group totals
        // leave out the same rows as the page and final totals.
        const bool filtra = int(k + 1) == m_d.NivelTotales && m_d.SumaFila;
        auto &g = m_e->Grupos[k];
        g.assign(m_tablas[k].Filas.size(), std::vector<TImporte>(size_t(tg->Campos.size())));
        for (size_t p = 0; p < g.size(); ++p)
            for (int h : Hijos(int(k + 1), int(p))) {
                if (filtra && !m_d.SumaFila(m_tablas[k + 1], h))
                    continue;
                // Sums are read from the table's fields, not from a column's Calculo, and a field
                // missing from the statement adds zero.
                for (qsizetype c = 0; c < tg->Campos.size(); ++c)
                    g[p][size_t(c)] += m_tablas[k + 1].Importe(h, tg->Campos[c]);
            }
    }

    // The totals level's rows in print order.
    m_e->OrdenTotales.clear();
    // Walks down from the top rows to the totals level and goes no deeper. Rows come out grouped
    // under their parents, which can differ from the order of their own statement, and a row with
    // two parents appears twice. ExportarXlsx writes its rows in this order.
    std::function<void(int, int)> recorrer = [&](int nivel, int padre) {
        for (int f : Hijos(nivel, padre)) {
            if (nivel == m_d.NivelTotales)
                m_e->OrdenTotales.push_back(f);
            else if (nivel < m_d.NivelTotales)
                recorrer(nivel + 1, f);
        }
    };
    if (!m_tablas.empty())
        recorrer(0, -1);
    return !Vacio();
}

// `nivel` is the parent's level, although the sums come from the level below. The field name must
// match the description's exactly, case included; an unknown field or row gives zero.
TImporte TReporteGrilla::TotalGrupo(int nivel, int fila, const QString &campo) const
{
    const auto &tg = m_d.Niveles[size_t(nivel)].TotalGrupo;
    if (!tg || size_t(nivel) >= m_e->Grupos.size())
        return {};
    const qsizetype c = tg->Campos.indexOf(campo);
    const auto &g = m_e->Grupos[size_t(nivel)];
    return c < 0 || fila < 0 || size_t(fila) >= g.size() ? TImporte() : g[size_t(fila)][size_t(c)];
}

// The description's own callback goes first, then Calculo, and then the stored value formatted by
// its kind. A null cell gives an empty text.
QString TReporteGrilla::TextoCelda(int nivel, int fila, const TColumnaGrilla &col) const
{
    const TTablaGrilla &t = m_tablas[size_t(nivel)];
    // An empty result leaves the cell to the normal formatting, while an empty string is a real
    // answer and prints as blank.
    if (m_d.TextoCelda)
        if (auto s = m_d.TextoCelda(t, fila, col))
            return *s;
    if (col.Calculo)
        return FormatearNumero(
            col.Mascara.isEmpty() ? kMascaraImporte : col.Mascara, col.Calculo(t, fila));
    const TValorGrilla &v = t.Valor(fila, col.Campo);
    if (const auto *i = std::get_if<TImporte>(&v))
        return FormatearNumero(col.Mascara.isEmpty() ? kMascaraImporte : col.Mascara, *i);
    if (const auto *d = std::get_if<QDate>(&v))
        return platform::formatDateTime(QDateTime(*d, QTime(0, 0)),
            col.Mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : col.Mascara);
    // Without a mask an integer prints as bare digits and does not take the amount mask, so 1500
    // stays 1500.
    if (const auto *n = std::get_if<qint64>(&v))
        return col.Mascara.isEmpty() ? QString::number(*n)
                                     : FormatearNumero(col.Mascara, TImporte(*n));
    if (const auto *s = std::get_if<QString>(&v)) {
        // Trims trailing blanks alone: "  ab  " prints as "  ab".
        qsizetype n = s->size();
        while (n > 0 && s->at(n - 1).isSpace())
            --n;
        return s->left(n);
    }
    return {};
}

// Creates each level's bands once; the body then lists pairs of band and row number, and each band
// writes its texts just before it prints. Leer must have run, since the body follows its row
// links.
void TReporteGrilla::Armar()
{
    // Orientation and margins are set first because the usable width below is worked out from
    // them.
    Reporte.title = m_d.Titulo;
    Reporte.orientation = m_d.Apaisado ? QPageLayout::Landscape : QPageLayout::Portrait;
    Reporte.margins = QMarginsF(8 * kMm, 6 * kMm, 8 * kMm, 6 * kMm);
    const double ancho
        = Reporte.pageSizePixels().width() - Reporte.margins.left() - Reporte.margins.right();
    const QFont fc = fuente(7), fcb = fuente(7, true);
    const double h = altoFuente(fc) + 2;
    auto e = m_e;

    // Each level's columns across the width; too wide: narrowed in proportion.
    std::vector<std::vector<QRectF>> rects(m_e->Columnas.size());
    for (size_t k = 0; k < m_e->Columnas.size(); ++k) {
        double suma = 0;
        for (const TColumnaGrilla &c : m_e->Columnas[k])
            suma += c.Ancho * kMm + 2;
        // The gaps shrink with the columns, so the last column still ends inside the page. If suma
        // is 900 and ancho is 720, f is 0.8: a column of 100 units takes 80 and its gap 1.6.
        const double f = suma > ancho ? ancho / suma : 1.0;
        double x = 0;
        for (const TColumnaGrilla &c : m_e->Columnas[k]) {
            rects[k].emplace_back(x, 0, c.Ancho * kMm * f, h);
            x += (c.Ancho * kMm + 2) * f;
        }
    }
    auto titulos = [&](Band &b, size_t k, double y) {
        auto *sombra = b.add<Shape>();
        sombra->rect = QRectF(0, y - 1, ancho, h + 2);
        sombra->fill = QColor(0xe0, 0xe0, 0xe0);
        sombra->pen = QColor(0xe0, 0xe0, 0xe0);
        // Behind the labels, otherwise the grey would cover the titles.
        sombra->layer = Layer::Back;
        for (size_t i = 0; i < m_e->Columnas[k].size(); ++i) {
            const TColumnaGrilla &c = m_e->Columnas[k][i];
            fixedLabel(b, QStringLiteral("QRLblTit%1_%2").arg(k).arg(c.Campo), c.Titulo,
                rects[k][i].translated(0, y), fcb, c.Alineacion);
        }
    };
    // Labels under the totalled columns of the totals level.
    const size_t nt = size_t(qBound(0, m_d.NivelTotales, int(rects.size()) - 1));
    auto totalesEn = [&](Band &b, const QString &prefijo, double y) {
        std::vector<Label *> r;
        // The labels come back in the order of IndicesTotales, the same order in which the sums
        // are stored, so the callbacks pair them by position.
        for (int i : m_e->IndicesTotales)
            r.push_back(fixedLabel(b, prefijo + m_e->Columnas[nt][size_t(i)].Campo, {},
                rects[nt][size_t(i)].translated(0, y), fcb, Align::Right));
        return r;
    };

    // Page header: room for the listing's header, the date, the page, the title, the titles.
    const double yTitulo = 66, yCols = yTitulo + 22;
    const bool titulosPagina = m_d.TitulosEnPagina && !m_e->Columnas.empty();
    Band &cab = Reporte.addBand(BandKind::PageHeader, yCols + (titulosPagina ? h + 4 : 0));
    fixedLabel(cab, QStringLiteral("QRLblFecha"),
        QStringLiteral("Fecha : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
        { ancho - 150, 0, 150, h }, fc, Align::Right);
    Label *pagina = fixedLabel(
        cab, QStringLiteral("QRLblPagina"), {}, { ancho - 150, h, 150, h }, fc, Align::Right);
    fixedLabel(cab, QStringLiteral("QRlblTitRep"), m_d.TituloEtiqueta, { 0, yTitulo, ancho, 18 },
        fuente(10, true), Align::Center);
    // The page header repeats the titles of level 0; deeper levels get theirs from the TitulosHijo
    // band of their parent.
    if (titulosPagina)
        titulos(cab, 0, yCols + 1);
    // ctx.page counts from 0, hence the + 1.
    cab.beforePrint = [pagina](Band &, const PrintContext &ctx) {
        pagina->text = QStringLiteral("Página %1").arg(ctx.page + 1);
    };

    // The bands of each level.
    struct TBandas
    {
        // A null pointer means that the level does not print that band; the body loop skips it.
        Band *Encabezado = nullptr, *Fila = nullptr, *TrasFila = nullptr, *Titulos = nullptr,
             *Total = nullptr;
    };
    std::vector<TBandas> bandas(m_e->Columnas.size());
    for (size_t k = 0; k < m_e->Columnas.size(); ++k) {
        const TNivelGrilla &n = m_d.Niveles[k];
        const int nivel = int(k);
        // A band of one line across the page (at `arriba`, `extra` taller than the line) that `fn`
        // writes from the level's row.
        const auto bandaTexto = [&](const std::function<QString(const TTablaGrilla &, int)> &fn,
                                    const QString &nombre, qreal arriba, int extra) {
            Band &b = Reporte.addBand(BandKind::Detail, h + extra);
            Label *l = fixedLabel(b, nombre.arg(k), {}, { 0, arriba, ancho, h }, fcb);
            // The callback runs long after this loop has ended, so it takes copies of the
            // function, the label and the level. ctx.iteration is the row number stored next to
            // the band in the body.
            b.beforePrint = [this, fn, l, nivel](Band &, const PrintContext &ctx) {
                l->text = fn(m_tablas[size_t(nivel)], ctx.iteration);
            };
            return &b;
        };
        if (n.Encabezado)
            bandas[k].Encabezado
                = bandaTexto(n.Encabezado, QStringLiteral("QRLblEncabezado%1"), 4, 6);
        // A level left without columns gets no row band, and if it is the totals level then
        // nothing is counted or summed after the layout.
        if (!m_e->Columnas[k].empty()) {
            Band &b = Reporte.addBand(BandKind::Detail, h);
            std::vector<Label *> celdas;
            for (size_t i = 0; i < m_e->Columnas[k].size(); ++i) {
                const TColumnaGrilla &c = m_e->Columnas[k][i];
                celdas.push_back(fixedLabel(b, QStringLiteral("QRDBTxt%1_%2").arg(k).arg(c.Campo),
                    {}, rects[k][i], fc, c.Alineacion));
            }
            // Labels and columns match by position, both built from the same filtered list. The
            // copy of `e` keeps that list alive for as long as the callback exists.
            b.beforePrint = [this, e, celdas, nivel](Band &, const PrintContext &ctx) {
                const auto &cols = e->Columnas[size_t(nivel)];
                for (size_t i = 0; i < celdas.size(); ++i)
                    celdas[i]->text = TextoCelda(nivel, ctx.iteration, cols[i]);
            };
            bandas[k].Fila = &b;
        }
        if (n.TrasFila)
            bandas[k].TrasFila = bandaTexto(n.TrasFila, QStringLiteral("QRLblTrasFila%1"), 2, 4);
        if (n.TitulosHijo && k + 1 < m_e->Columnas.size()) {
            // The titles of the level below are printed by the parent, once under each parent row,
            // even one without children.
            Band &b = Reporte.addBand(BandKind::Detail, h + 4);
            titulos(b, k + 1, 2);
            bandas[k].Titulos = &b;
        }
        if (n.TotalGrupo && k + 1 < m_e->Columnas.size()) {
            Band &b = Reporte.addBand(BandKind::Detail, h + 6);
            const TTotalGrupo tg = *n.TotalGrupo;
            std::vector<Label *> sumas;
            // Starts at the right edge and moves left to the first summed column, so that the
            // caption can end just before the figures.
            double xTitulo = ancho;
            for (const QString &campo : tg.Campos) {
                const auto &cols = m_e->Columnas[k + 1];
                for (size_t i = 0; i < cols.size(); ++i)
                    if (cols[i].Campo.compare(campo, Qt::CaseInsensitive) == 0) {
                        sumas.push_back(
                            fixedLabel(b, QStringLiteral("QRLblTotalGrupo%1").arg(campo), {},
                                rects[k + 1][i].translated(0, 2), fcb, Align::Right));
                        xTitulo = qMin(xTitulo, rects[k + 1][i].left());
                    }
            }
            // The caption may take up to 160 units, or 300 when its text is made per row. With the
            // first sum at 200 and a fixed title it is 160 wide and starts at 36, leaving 4 units
            // before the figures.
            const double wTitulo = qMin(tg.TituloFila ? 300.0 : 160.0, qMax(60.0, xTitulo));
            Label *titulo = fixedLabel(b, QStringLiteral("QRLblTituloTotalGrupo%1").arg(k),
                tg.Titulo, { qMax(0.0, xTitulo - wTitulo - 4), 2, wTitulo, h }, fcb, Align::Right);
            b.beforePrint = [this, tg, sumas, nivel, titulo](Band &, const PrintContext &ctx) {
                if (tg.TituloFila)
                    titulo->text = tg.TituloFila(m_tablas[size_t(nivel)], ctx.iteration);
                for (size_t i = 0; i < sumas.size() && i < size_t(tg.Campos.size()); ++i)
                    sumas[i]->text = FormatearNumero(
                        kMascaraImporte, TotalGrupo(nivel, ctx.iteration, tg.Campos[qsizetype(i)]));
            };
            bandas[k].Total = &b;
        }
    }
    // Recorded because the layout callback recognises the rows to count by comparing band
    // pointers.
    m_e->FilaTotales = nt < bandas.size() ? bandas[nt].Fila : nullptr;

    // The body in print order.
    Reporte.body.clear();
    // For each row it puts heading, row, trailing text and child titles, then all its children,
    // and last its group total. With children 0 and 1 under row 0 and child 2 under row 1, the
    // order is row 0, 0, 1, total of 0, row 1, 2, total of 1.
    std::function<void(int, int)> poner = [&](int nivel, int padre) {
        const TBandas &b = bandas[size_t(nivel)];
        for (int f : Hijos(nivel, padre)) {
            for (Band *x : { b.Encabezado, b.Fila, b.TrasFila, b.Titulos })
                if (x)
                    Reporte.body.push_back({ x, f });
            if (size_t(nivel + 1) < bandas.size())
                poner(nivel + 1, f);
            // Must follow the children, as it closes their group; a parent without children still
            // gets a total, of zero.
            if (b.Total)
                Reporte.body.push_back({ b.Total, f });
        }
    };
    if (!bandas.empty())
        poner(0, -1);

    // Page footer: the page's count and totals.
    if (!m_d.TituloConteoPagina.isEmpty()) {
        const double y = 24;
        Band &pie = Reporte.addBand(BandKind::PageFooter, y + h + 2);
        const QString tc = m_d.TituloConteoPagina;
        const QFontMetricsF fm(fcb);
        // Scales the measured caption by 96/72 and adds 6 units of slack; the count's label starts
        // where this width ends.
        const double wc = fm.horizontalAdvance(tc) * 96.0 / 72.0 + 6;
        fixedLabel(pie, QStringLiteral("QRLblCantPagina"), tc, { 0, y, wc, h }, fcb);
        Label *cant
            = fixedLabel(pie, QStringLiteral("QRLblCantRengXPag"), {}, { wc, y, 40, h }, fcb);
        const std::vector<Label *> ttl = totalesEn(pie, QStringLiteral("QRLblTotalPagina"), y);
        // These figures exist once the layout is done, because they depend on where the pages
        // break. A page with no entry prints blanks.
        pie.beforePrint = [this, cant, ttl](Band &, const PrintContext &ctx) {
            const size_t p = size_t(ctx.page);
            cant->text = p < CantidadPagina.size() ? QString::number(CantidadPagina[p]) : QString();
            for (size_t i = 0; i < ttl.size(); ++i)
                ttl[i]->text = p < TotalesPagina.size()
                    ? FormatearNumero(kMascaraImporte, TotalesPagina[p][i])
                    : QString();
        };
    }

    // Summary: the count and the final totals.
    if (!m_d.TituloConteoFinal.isEmpty()) {
        // The extra lines are worked out now, from the top level's table, while the count and
        // totals are filled in when the band prints. The band grows by one line height plus 2 for
        // each of them.
        const QStringList lineas = m_d.LineasResumen && !m_tablas.empty()
            ? m_d.LineasResumen(m_tablas[0])
            : QStringList();
        Band &fin = Reporte.addBand(BandKind::Summary, h + 10 + (h + 2) * lineas.size());
        for (qsizetype i = 0; i < lineas.size(); ++i)
            fixedLabel(fin, QStringLiteral("QRLblResumen%1").arg(i), lineas[i],
                { 0, 5 + (h + 2) * double(i + 1), ancho, h }, fcb);
        auto *regla = fin.add<Shape>();
        regla->rect = QRectF(0, 1, ancho, 1);
        regla->fill = Qt::black;
        const QString tc = m_d.TituloConteoFinal;
        const QFontMetricsF fm(fcb);
        const double wc = fm.horizontalAdvance(tc) * 96.0 / 72.0 + 6;
        fixedLabel(fin, QStringLiteral("QRLblCantidad"), tc, { 0, 5, wc, h }, fcb);
        Label *cant
            = fixedLabel(fin, QStringLiteral("QRLblCantidadFinal"), {}, { wc, 5, 60, h }, fcb);
        const std::vector<Label *> ttl = totalesEn(fin, QStringLiteral("QRLblTotalFinal"), 5);
        // SinConteo blanks the number but leaves its caption in place.
        const bool conteo = !m_d.SinConteo;
        fin.beforePrint = [this, cant, ttl, conteo](Band &, const PrintContext &) {
            cant->text = conteo ? QString::number(CantidadFinal) : QString();
            for (size_t i = 0; i < ttl.size() && i < TotalesFinales.size(); ++i)
                ttl[i]->text = FormatearNumero(kMascaraImporte, TotalesFinales[i]);
        };
        // Pushed after the body rows, so it prints after the last of them; it belongs to no row,
        // hence the 0.
        Reporte.body.push_back({ &fin, 0 });
    }

    // Summary table: its heading, titles and rows.
    if (m_d.Resumen) {
        const TResumenGrilla &rg = *m_d.Resumen;
        // Two more lines than data rows: one for the heading and one for the column titles.
        Band &tabla = Reporte.addBand(BandKind::Summary, (rg.Filas + 2) * (h + 2) + 10);
        fixedLabel(tabla, QStringLiteral("QRLblTituloResumen"), rg.Titulo, { 0, 4, ancho, h }, fcb);
        // Indexed by row and then column. The labels are created column by column, but each row's
        // list still grows in column order.
        std::vector<std::vector<Label *>> celdas(size_t(rg.Filas));
        double x = 0;
        for (qsizetype c = 0; c < rg.Columnas.size(); ++c) {
            // Columns without a width in Anchos take 20 mm.
            const double w = (size_t(c) < rg.Anchos.size() ? rg.Anchos[size_t(c)] : 20) * kMm;
            const Align a = c == 0 ? Align::Left : Align::Right;
            fixedLabel(tabla, QStringLiteral("QRLblResumenTit%1").arg(c), rg.Columnas[c],
                { x, 6 + h, w, h }, fcb, a);
            // Row f sits two lines lower than its number, below the heading and the titles; the
            // last row takes the bold font.
            for (int f = 0; f < rg.Filas; ++f)
                celdas[size_t(f)].push_back(
                    fixedLabel(tabla, QStringLiteral("QRLblResumen%1_%2").arg(f).arg(c), {},
                        { x, 8 + (f + 2) * (h + 2), w, h }, f + 1 == rg.Filas ? fcb : fc, a));
            x += w + 2;
        }
        // Celdas may return fewer rows or columns than the table has; the cells left over print
        // blank.
        tabla.beforePrint = [this, celdas](Band &, const PrintContext &) {
            for (size_t f = 0; f < celdas.size(); ++f)
                for (size_t c = 0; c < celdas[f].size(); ++c)
                    celdas[f][c]->text = f < CeldasResumen.size()
                        ? CeldasResumen[f].value(qsizetype(c))
                        : QString();
        };
        Reporte.body.push_back({ &tabla, 0 });
    }

    // Counts and totals from the placement.
    Reporte.afterLayout = [this, e](const Layout &pages) {
        const size_t n = e->IndicesTotales.size();
        // Everything is reset first, so a new layout does not add to the figures of the one
        // before.
        CantidadPagina.assign(pages.size(), 0);
        TotalesPagina.assign(pages.size(), std::vector<TImporte>(n));
        CantidadFinal = 0;
        TotalesFinales.assign(n, TImporte());
        CeldasResumen.clear();
        const int nivel = m_d.NivelTotales;
        // A negative level becomes a huge unsigned number and also leaves here, with the counts
        // and totals at zero.
        if (size_t(nivel) >= m_tablas.size())
            return;
        const TTablaGrilla &t = m_tablas[size_t(nivel)];
        const auto &cols = e->Columnas[size_t(nivel)];
        std::vector<TLectorImporte> lectores;
        for (size_t i = 0; i < n; ++i)
            lectores.emplace_back(t, cols[size_t(e->IndicesTotales[i])]);
        std::vector<int> impresas;
        for (size_t p = 0; p < pages.size(); ++p)
            for (const Placement &pl : pages[p]) {
                // Headings, titles, other levels' rows and totals are placed on the pages too, and
                // this lets through just the rows of the totals level.
                if (!e->FilaTotales || pl.band != e->FilaTotales)
                    continue;
                impresas.push_back(pl.iteration);
                // Rows are counted before the filter, so SumaFila affects the sums and not the
                // count: with 10, 20 and 30 where the second is rejected, the count is 3 and the
                // total 40.
                ++CantidadPagina[p];
                ++CantidadFinal;
                if (m_d.SumaFila && !m_d.SumaFila(t, pl.iteration))
                    continue;
                for (size_t i = 0; i < n; ++i) {
                    const TImporte v = lectores[i](pl.iteration);
                    TotalesPagina[p][i] += v;
                    TotalesFinales[i] += v;
                }
            }
        // Goes last so that the callback finds the final count and totals ready. It receives the
        // printed rows in print order, with a repeat for each time a row was printed.
        if (m_d.Resumen && m_d.Resumen->Celdas)
            CeldasResumen = m_d.Resumen->Celdas(*this, impresas);
    };
    ArmarEncabezadoListado(&Reporte);
}

// Writes the rows of the totals level alone, one per entry of OrdenTotales. It takes nothing from
// the bands or the layout, so Armar need not have run.
bool TReporteGrilla::ExportarXlsx(const QString &ruta, QString *error)
{
    const int nivel = m_d.NivelTotales;
    if (size_t(nivel) >= m_tablas.size()) {
        if (error)
            *error = QStringLiteral("No hay datos para exportar.");
        return false;
    }
    const TTablaGrilla &t = m_tablas[size_t(nivel)];
    const auto &cols = m_e->Columnas[size_t(nivel)];
    // The figures of the totals row, as the layout gives them.
    std::vector<TImporte> finales(cols.size());
    std::vector<bool> totaliza(cols.size(), false);
    for (int i : m_e->IndicesTotales)
        totaliza[size_t(i)] = true;
    // Rows rejected by SumaFila are still written to the sheet; they are just left out of the
    // totals.
    for (int f : m_e->OrdenTotales) {
        if (m_d.SumaFila && !m_d.SumaFila(t, f))
            continue;
        for (size_t i = 0; i < cols.size(); ++i)
            if (totaliza[i])
                finales[i] += cols[i].Calculo ? cols[i].Calculo(t, f) : t.Importe(f, cols[i].Campo);
    }
    platform::XlsxSheet hoja;
    // Excel allows at most 31 characters in a sheet name.
    hoja.name = m_d.Titulo.left(31);
    for (size_t i = 0; i < cols.size(); ++i) {
        const TColumnaGrilla &c = cols[i];
        platform::XlsxColumn x;
        x.title = c.Titulo;
        const int idx = t.Columna(c.Campo);
        // The first cell with a value decides the column's kind, which is enough because leerTabla
        // gives each column a single kind. A field with nulls in all its rows goes out as text,
        // and a computed column whose name matches no field stays numeric.
        bool importe = bool(c.Calculo), fecha = false, entero = false;
        for (size_t f = 0; idx >= 0 && f < t.Filas.size(); ++f) {
            const TValorGrilla &v = t.Filas[f][size_t(idx)];
            if (std::holds_alternative<std::monostate>(v))
                continue;
            importe = std::holds_alternative<TImporte>(v);
            fecha = std::holds_alternative<QDate>(v);
            entero = std::holds_alternative<qint64>(v);
            break;
        }
        if (importe) {
            x.kind = platform::XlsxKind::Number;
            x.numberFormat
                = platform::excelFormatFromMask(c.Mascara.isEmpty() ? kMascaraImporte : c.Mascara);
        } else if (fecha) {
            x.kind = platform::XlsxKind::Date;
            x.numberFormat
                = c.Mascara.isEmpty() ? QString() : platform::excelFormatFromMask(c.Mascara);
        } else if (entero) {
            x.kind = platform::XlsxKind::Number;
        } else {
            x.kind = platform::XlsxKind::Text;
        }
        x.total = totaliza[i];
        hoja.columns << x;
    }
    hoja.rowCount = int(m_e->OrdenTotales.size());
    // Holds references to locals of this function, which is fine as long as the sheet is used
    // within the writeXlsx call below.
    hoja.value = [this, &t, &cols, nivel](int r, int c) -> QVariant {
        const int f = m_e->OrdenTotales[size_t(r)];
        const TColumnaGrilla &col = cols[size_t(c)];
        if (m_d.TextoCelda)
            if (auto s = m_d.TextoCelda(t, f, col))
                return *s;
        // Amounts are handed over as decimal text and not as double, so no digits are lost on the
        // way.
        if (col.Calculo)
            return col.Calculo(t, f).toString();
        const TValorGrilla &v = t.Valor(f, col.Campo);
        if (const auto *i = std::get_if<TImporte>(&v))
            return i->toString();
        if (const auto *d = std::get_if<QDate>(&v))
            return *d;
        if (const auto *n = std::get_if<qint64>(&v))
            return *n;
        return TextoCelda(nivel, f, col);
    };
    // An empty variant marks the columns that have no total.
    hoja.totalValue = [&finales, &totaliza](int c) -> QVariant {
        return totaliza[size_t(c)] ? QVariant(finales[size_t(c)].toString()) : QVariant();
    };
    return platform::writeXlsx(ruta, hoja, error);
}

// The Excel action holds `this`, so the options must not be used after the report is gone. Both
// save dialogs propose the same name, made from the title when the description gives no file name.
PreviewOptions TReporteGrilla::OpcionesVista()
{
    PreviewOptions o;
    const QString nombre
        = LimpiarNombreArchivo(m_d.NombreArchivo.isEmpty() ? m_d.Titulo : m_d.NombreArchivo);
    o.askPdfPath = [nombre](const QString &) {
        return MsjGuardarArchivo(QStringLiteral("Guardar como PDF"),
            QStringLiteral("Archivos PDF (*.pdf)"), nombre, QStringLiteral("pdf"));
    };
    o.showError = [](const QString &m) { MsjError(m); };
    o.actions.push_back(
        { QStringLiteral("Excel"), [this, nombre] {
             const QString ruta = MsjGuardarArchivo(QStringLiteral("Exportar a Excel"),
                 QStringLiteral("Libros de Excel (*.xlsx)"), nombre, QStringLiteral("xlsx"));
             // An empty path means that the user chose no file, so there is nothing to report.
             if (ruta.isEmpty())
                 return;
             QString error;
             if (!ExportarXlsx(ruta, &error))
                 MsjError(error);
         } });
    return o;
}

// Registers this report as the one in view while the preview runs, then puts back the one before.
// If a second report is opened from the first one's preview, the first is current again when the
// second closes.
void TReporteGrilla::Mostrar()
{
    TReporteGrilla *anterior = std::exchange(ReporteEnVista(), this);
    Reporte.previewPages(OpcionesVista());
    ReporteEnVista() = anterior;
}

// One pointer for the whole program, null when no preview is open; returned by reference so that
// Mostrar can swap it.
TReporteGrilla *&TReporteGrilla::ReporteEnVista()
{
    static TReporteGrilla *actual = nullptr;
    return actual;
}

// Shows the error itself, so the caller needs no message of its own when this returns false.
bool TReporteGrilla::Imprimir()
{
    QString error;
    if (Reporte.print(Reporte.printerName, 1, &error))
        return true;
    MsjError(error);
    return false;
}

// Reads, builds and then prints or previews. False means that there were no rows, and the user has
// been told so. The result does not reflect a failed print, which Imprimir has already reported.
bool MostrarReporteGrilla(TDescripcionGrilla descripcion, bool imprimir)
{
    TReporteGrilla r(std::move(descripcion));
    if (!r.Leer()) {
        MsjConsultaSinResultado(0);
        return false;
    }
    r.Armar();
    if (imprimir)
        r.Imprimir();
    else
        r.Mostrar();
    return true;
}
