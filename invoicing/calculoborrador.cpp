/*
 * Recalculates an invoicing draft, whose header and lines sit in two live queries of the edit. A
 * row is read into a TRenglonCalculo, computed with the settings ContextoCalculo takes from the
 * header and the edit, and written back where its values changed. Line calculations come before
 * CalcularTotalesComprobante, which reads the stored lines, has CalcularOtrosTributos work out the
 * perceptions through a callback, and stores the totals in the header. TRenglonesLeidos keeps the
 * lines between two totals, so anything that changes a line has to go through the query or be
 * followed by a refresh.
 */
#include "invoicing/calculoborrador.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/calculototales.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/edicioncomprobante.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/unitofwork.h"
#include "vouchers/tiposcomprobantes.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using importes::DividirSeguro;
using importes::MensajeDescuentoInvalido;
using importes::TDescuentoEnCadena;
using importes::TruncarDecimales;

namespace {

// Extra decimals of a computed column round half away from zero.
constexpr auto kModo = TModoRedondeo::MitadAlejandoseDeCero;

using Miembro = TImporte TRenglonCalculo::*;

// Columns read into the line record.
const std::vector<std::pair<const char *, Miembro>> &camposLeidos()
{
    // The position in this list matters: TPosiciones keeps one column index per entry and
    // leerRenglon pairs them again by number. Entries may be added anywhere, as long as both work
    // from this same list.
    static const std::vector<std::pair<const char *, Miembro>> c {
        { "Cantidad", &TRenglonCalculo::Cantidad },
        { "Piezas", &TRenglonCalculo::Piezas },
        { "ImportePantallaunitario", &TRenglonCalculo::ImportePantallaunitario },
        { "ImportePantalla", &TRenglonCalculo::ImportePantalla },
        { "ImportePantallaunitarioSD", &TRenglonCalculo::ImportePantallaunitarioSD },
        { "ImportePantallaSD", &TRenglonCalculo::ImportePantallaSD },
        { "PorcDescuento", &TRenglonCalculo::PorcDescuento },
        { "PorcGravadoIVA", &TRenglonCalculo::PorcGravadoIVA },
        { "PorcImpuestoInterno", &TRenglonCalculo::PorcImpuestoInterno },
        { "ImporteImpInternoFijoBase", &TRenglonCalculo::ImporteImpInternoFijoBase },
        { "CostoPantallaunitario", &TRenglonCalculo::CostoPantallaunitario },
        { "CostoNoGravado", &TRenglonCalculo::CostoNoGravado },
        { "CostoPantallaTotal", &TRenglonCalculo::CostoPantallaTotal },
        { "GananciaPantallaunitario", &TRenglonCalculo::GananciaPantallaunitario },
        { "GananciaPantallaTotal", &TRenglonCalculo::GananciaPantallaTotal },
        { "ImporteNetoComputableBase", &TRenglonCalculo::ImporteNetoComputableBase },
        { "ImporteNetoNoComputableBase", &TRenglonCalculo::ImporteNetoNoComputableBase },
        { "ImporteRetencionunitaria", &TRenglonCalculo::ImporteRetencionunitaria },
        { "Peso", &TRenglonCalculo::Peso },
        { "Volumen", &TRenglonCalculo::Volumen },
        { "CantTotal", &TRenglonCalculo::CantTotal },
        { "ImporteNetoTotalBase", &TRenglonCalculo::ImporteNetoTotalBase },
        { "ImporteNetoGravadoBase", &TRenglonCalculo::ImporteNetoGravadoBase },
        { "ImporteNetoNoGravadoBase", &TRenglonCalculo::ImporteNetoNoGravadoBase },
        { "ImporteImpInternoPorcBase", &TRenglonCalculo::ImporteImpInternoPorcBase },
        { "ImporteIVABase", &TRenglonCalculo::ImporteIVABase },
        { "ImporteComisionVendedor", &TRenglonCalculo::ImporteComisionVendedor },
    };
    return c;
}

// Columns the line calculation writes.
const std::vector<std::pair<const char *, Miembro>> &camposCalculados()
{
    // The names serve twice, as fields of the live query and as column names in the SQL of
    // escribirRenglones, so they must exist in both. Some, such as ImporteIVARNIBase or the
    // TotalxCant ones, are not read back by leerRenglon: a record just read holds their defaults
    // until it is calculated. Pendiente is not here because it is written under a condition.
    static const std::vector<std::pair<const char *, Miembro>> c {
        { "CantTotal", &TRenglonCalculo::CantTotal },
        { "ImporteNetoTotalBase", &TRenglonCalculo::ImporteNetoTotalBase },
        { "ImporteNetoGravadoBase", &TRenglonCalculo::ImporteNetoGravadoBase },
        { "ImporteNetoNoGravadoBase", &TRenglonCalculo::ImporteNetoNoGravadoBase },
        { "ImporteImpInternoPorcBase", &TRenglonCalculo::ImporteImpInternoPorcBase },
        { "ImporteImpInternoTotalBase", &TRenglonCalculo::ImporteImpInternoTotalBase },
        { "ImporteIVABase", &TRenglonCalculo::ImporteIVABase },
        { "ImporteIVARNIBase", &TRenglonCalculo::ImporteIVARNIBase },
        { "ImporteImpuestosDescontablesBase", &TRenglonCalculo::ImporteImpuestosDescontablesBase },
        { "TotalSinImpuestoIncluido", &TRenglonCalculo::TotalSinImpuestoIncluido },
        { "TotalImpuestoIncluido", &TRenglonCalculo::TotalImpuestoIncluido },
        { "TotalSinImpuestoIncluidoFinal", &TRenglonCalculo::TotalSinImpuestoIncluidoFinal },
        { "TotalImpuestoIncluidoFinal", &TRenglonCalculo::TotalImpuestoIncluidoFinal },
        { "ImportePantallaunitario", &TRenglonCalculo::ImportePantallaunitario },
        { "ImportePantallaunitarioSD", &TRenglonCalculo::ImportePantallaunitarioSD },
        { "ImportePantalla", &TRenglonCalculo::ImportePantalla },
        { "ImportePantallaSD", &TRenglonCalculo::ImportePantallaSD },
        { "ImporteComisionVendedor", &TRenglonCalculo::ImporteComisionVendedor },
        { "GananciaPantallaTotal", &TRenglonCalculo::GananciaPantallaTotal },
        { "CostoPantallaTotal", &TRenglonCalculo::CostoPantallaTotal },
        { "TotalCDescFRM", &TRenglonCalculo::TotalCDescFRM },
        { "TotalSDescFRM", &TRenglonCalculo::TotalSDescFRM },
        { "TotalImpDescFRM", &TRenglonCalculo::TotalImpDescFRM },
        { "TotalxCantCDescFRM", &TRenglonCalculo::TotalxCantCDescFRM },
        { "TotalxCantSDescFRM", &TRenglonCalculo::TotalxCantSDescFRM },
        { "TotalxCantImpDescFRM", &TRenglonCalculo::TotalxCantImpDescFRM },
        { "TotalxCantNetoGravadoCDescFRM", &TRenglonCalculo::TotalxCantNetoGravadoCDescFRM },
        { "TotalxCantNetoNoGravadoCDescFRM", &TRenglonCalculo::TotalxCantNetoNoGravadoCDescFRM },
    };
    return c;
}

void fijar(platform::Dataset &d, const char *campo, const TImporte &v)
{
    // The dataset must already be in edit mode when the value differs. A NULL column is written
    // even when v is 0, so that it ends up holding an explicit 0; a column at 12.50 given 12.50 is
    // left alone.
    platform::Field &f = d.fieldByName(QString::fromLatin1(campo));
    // Unchanged values stay out of the UPDATE.
    if (!f.isNull() && ImporteCampo(f, kModo) == v)
        return;
    FijarImporteCampo(f, v);
}

// Positions of a column list in a live query, looked up once for a pass over many lines.
class TPosiciones
{
public:
    // Entry i holds the column index of campos[i], so the object is only meaningful together with
    // the list it was built from. Id_TasaIva is looked up whatever the list is, since it is an
    // integer and cannot be one of the TImporte members; the dataset must therefore have that
    // column.
    TPosiciones(
        const platform::Dataset &d, const std::vector<std::pair<const char *, Miembro>> &campos)
    {
        m_posiciones.reserve(campos.size());
        for (const auto &par : campos)
            m_posiciones.push_back(d.fieldByName(QString::fromLatin1(par.first)).index());
        m_tasa = d.fieldByName(QStringLiteral("Id_TasaIva")).index();
    }
    int operator[](size_t i) const { return m_posiciones[i]; }
    int Tasa() const { return m_tasa; }

private:
    std::vector<int> m_posiciones;
    int m_tasa = -1;
};

// Reads the row the dataset stands on; the caller moves to it first. The positions must have been
// built from camposLeidos(), because they are matched with that list by number.
TRenglonCalculo leerRenglon(const platform::Dataset &d, const TPosiciones &pos)
{
    TRenglonCalculo r;
    const auto &campos = camposLeidos();
    for (size_t i = 0; i < campos.size(); ++i)
        r.*campos[i].second = ImporteCampo(d.field(pos[i]), kModo);
    r.IdTasaIva = int(d.field(pos.Tasa()).asInteger());
    return r;
}

// Looks the columns up for this one row. A pass over many lines should build TPosiciones once and
// use the overload above.
TRenglonCalculo leerRenglon(const platform::Dataset &d)
{
    return leerRenglon(d, TPosiciones(d, camposLeidos()));
}

// Writes the calculated columns to the current row and posts it. A row already in edit mode is
// taken as it is, so changes a caller has begun go out in the same post.
void escribirRenglon(platform::Dataset &d, const TRenglonCalculo &r)
{
    if (!d.isEditing())
        d.edit();
    for (const auto &[campo, m] : camposCalculados())
        fijar(d, campo, r.*m);
    platform::Field &tipo = d.fieldByName(QStringLiteral("Tipo"));
    if (tipo.isNull() || tipo.asInteger() != r.Tipo)
        tipo.setAsInteger(r.Tipo);
    // Pendiente is touched only when the calculation set it; otherwise the stored value stays.
    if (r.FijaPendiente)
        fijar(d, "Pendiente", r.Pendiente);
    d.post();
}

// The lines as the totals last read them, one entry a row of the live line query. A row the
// query changed, inserted, removed or re-read since is read again; the rest come from here, so
// that a keystroke on one line of a long draft reads one line, not all of them. It lives as a
// child of the query and follows its row signals.
class TRenglonesLeidos : public QObject
{
public:
    explicit TRenglonesLeidos(platform::Query &d)
        : QObject(&d)
    {
        // The object name is the key De() searches by, so no other direct child of the query may
        // bear it. As the query is the parent, the query also destroys this object.
        setObjectName(QStringLiteral("RenglonesLeidos"));
        connect(&d, &platform::Dataset::rowsReset, this, [this] { m_filas.clear(); });
        // Entries are kept in step with the rows by position. With 3 entries, an insertion at 3
        // appends one and an insertion at 5 shows the two are out of step: everything is dropped,
        // and the next Leer reads the rows again.
        connect(&d, &platform::Dataset::rowInserted, this, [this](int fila) {
            if (fila >= 0 && fila <= int(m_filas.size()))
                m_filas.insert(m_filas.begin() + fila, TFila {});
            else
                m_filas.clear();
        });
        connect(&d, &platform::Dataset::rowRemoved, this, [this](int fila) {
            if (fila >= 0 && fila < int(m_filas.size()))
                m_filas.erase(m_filas.begin() + fila);
            else
                m_filas.clear();
        });
        // The entry keeps its place and is only marked unread. Its contribution to the totals is
        // discarded when Leer reads the row again.
        connect(&d, &platform::Dataset::rowChanged, this, [this](int fila) {
            if (fila >= 0 && fila < int(m_filas.size()))
                m_filas[size_t(fila)].Leida = false;
            else
                m_filas.clear();
        });
    }

    static TRenglonesLeidos &De(platform::Query &d)
    {
        // At most one instance per query: the first call creates it and later calls find it among
        // the direct children.
        auto *r = d.findChild<TRenglonesLeidos *>(
            QStringLiteral("RenglonesLeidos"), Qt::FindDirectChildrenOnly);
        return r ? *r : *new TRenglonesLeidos(d);
    }

    // Every row of d with its id, reading only the rows not read since their last change;
    // `nulos` tells for each whether one of the columns at `posNulos` was empty.
    void Leer(platform::Query &d, const TPosiciones &pos, int posId,
        const std::vector<int> &posNulos, std::vector<TRenglonCalculo> &renglones,
        std::vector<qint64> &ids, std::vector<bool> &nulos)
    {
        // The results are appended, so the three output vectors must arrive empty for their index
        // to be the row number.
        const int n = d.recordCount();
        // Catches the first call, a reset and any mismatch in the count: every entry becomes
        // unread.
        if (int(m_filas.size()) != n)
            m_filas.assign(size_t(n), TFila {});
        for (int fila = 0; fila < n; ++fila) {
            TFila &f = m_filas[size_t(fila)];
            if (!f.Leida) {
                // Record numbers start at 1, entries at 0. This moves the query's current row, and
                // only when something had to be read, so the caller has to save and restore its
                // position.
                d.setRecNo(fila + 1);
                f.R = leerRenglon(d, pos);
                f.Id = d.field(posId).asInteger();
                f.Nulo = std::any_of(
                    posNulos.begin(), posNulos.end(), [&d](int p) { return d.field(p).isNull(); });
                f.Leida = true;
                // The contribution was worked out from the old values of the line.
                f.ConAporte = false;
            }
            renglones.push_back(f.R);
            ids.push_back(f.Id);
            nulos.push_back(f.Nulo);
        }
    }

    // What each row brings to the totals (rows in the order of the last Leer), computed again
    // for rows read again since and for every row when `clave` (what the contributions depend
    // on besides the line) changed.
    void Aportes(const QString &clave,
        const std::function<TAporteRenglon(const TRenglonCalculo &)> &aporte,
        std::vector<TAporteRenglon> &aportes)
    {
        // Leer must have run first, as the contributions come from the records it stored. `clave`
        // has to contain everything `aporte` uses besides the line: if the function came to depend
        // on something else that is missing from the key, unchanged rows would go on giving their
        // old contribution.
        if (clave != m_clave) {
            for (TFila &f : m_filas)
                f.ConAporte = false;
            m_clave = clave;
        }
        aportes.reserve(m_filas.size());
        for (TFila &f : m_filas) {
            if (!f.ConAporte) {
                f.A = aporte(f.R);
                f.ConAporte = true;
            }
            aportes.push_back(f.A);
        }
    }

private:
    // A default entry is an unread one, which is what insertions and resizing rely on. ConAporte
    // is valid only while Leida is, and tells whether A matches R.
    struct TFila
    {
        bool Leida = false;
        bool ConAporte = false;
        TAporteRenglon A;
        bool Nulo = false;
        qint64 Id = 0;
        TRenglonCalculo R;
    };
    std::vector<TFila> m_filas;
    QString m_clave;
};

// A computed line and the id of its row.
struct TFilaCalculada
{
    // The Id_TmpCompDet of the row. It identifies the line when Fila is out of date because rows
    // were moved or removed.
    qint64 Id = 0;
    TRenglonCalculo R;
    int Fila = 0; // record number in the live query when it was read
};

// Posts the changed rows through the live query, one by one.
void postearCada(platform::Query &d,
    const std::vector<std::pair<int, const TFilaCalculada *>> &cambiadas,
    const std::vector<std::pair<const char *, Miembro>> &campos, bool conTipo)
{
    // `fila` is the row counted from 0 and must not be negative; the caller makes sure that the
    // rows are all in the buffer. Without `conTipo` the Tipo column is left as it is.
    for (const auto &[fila, f] : cambiadas) {
        d.setRecNo(fila + 1);
        d.edit();
        for (const auto &[campo, m] : campos)
            fijar(d, campo, f->R.*m);
        if (conTipo) {
            platform::Field &tipo = d.fieldByName(QStringLiteral("Tipo"));
            if (tipo.isNull() || tipo.asInteger() != f->R.Tipo)
                tipo.setAsInteger(f->R.Tipo);
        }
        d.post();
    }
}

// A few changed rows are posted through the live query, each re-read alone: a refresh would
// read every line again (and reset the lines the totals keep), which a keystroke must not cost.
void postearRenglones(platform::Query &d,
    const std::vector<std::pair<int, const TFilaCalculada *>> &cambiadas,
    const std::vector<std::pair<const char *, Miembro>> &campos, bool conTipo)
{
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    try {
        postearCada(d, cambiadas, campos, conTipo);
        // A failed commit reports through its return value; throwing sends it down the same path
        // as a failed post.
        if (!unidad.commit())
            throw platform::DatabaseError(unidad.errorText());
    } catch (...) {
        // The rows rolled back: the buffer must not keep what the posts read inside the unit.
        if (d.isEditing())
            d.cancel();
        // The rollback goes before the refresh so that the refresh reads the restored rows. The
        // exception then goes on to the caller.
        unidad.rollback();
        d.refresh();
        throw;
    }
}

// Writes the columns of many lines in a few statements (an UPDATE joined with the rows' values,
// bound), instead of one post and one re-read per line; the live query is refreshed once after.
// Only rows whose values differ from the buffer are written. One unit: all rows or none.
void escribirRenglones(platform::Query &d, const std::vector<TFilaCalculada> &filas,
    const std::vector<std::pair<const char *, Miembro>> &campos, bool conTipo, bool soloBuffer)
{
    constexpr int kPorSentencia = 64;
    constexpr size_t kPocas = 8;
    // Built from `campos`, not from camposLeidos(), so that pos[k] matches campos[k] in the
    // comparison below.
    const TPosiciones pos(d, campos);
    const int posId = d.fieldByName(QStringLiteral("Id_TmpCompDet")).index();
    const int posTipo = d.fieldByName(QStringLiteral("Tipo")).index();
    // Points into `filas` instead of copying. `enBuffer` holds the same rows with their index in
    // the live query.
    std::vector<const TFilaCalculada *> cambiadas;
    std::vector<std::pair<int, const TFilaCalculada *>> enBuffer;
    bool todasEnBuffer = true;
    for (int i = 0; i < int(filas.size()); ++i) {
        const TFilaCalculada &f = filas[size_t(i)];
        // Tries the remembered record number first and accepts it only if the row there still has
        // the same id. Otherwise findRow searches by id, which costs a search per line but
        // survives rows having moved.
        const bool enSuLugar = f.Fila >= 1 && f.Fila <= d.recordCount()
            && d.valueAt(f.Fila - 1, posId).toLongLong() == f.Id;
        const int fila
            = enSuLugar ? f.Fila - 1 : d.findRow(QStringLiteral("Id_TmpCompDet"), { f.Id });
        // A row missing from the buffer cannot be compared, so it counts as changed. It also
        // cannot be posted, which is why one such row sends the whole batch to the SQL path, where
        // rows are matched by id.
        bool cambio = fila < 0;
        if (!cambio) {
            d.setRecNo(fila + 1);
            for (size_t k = 0; k < campos.size() && !cambio; ++k) {
                const platform::Field &c = d.field(pos[k]);
                // The same rule as fijar: an empty column is a change, even against 0.
                cambio = c.isNull() || ImporteCampo(c, kModo) != f.R.*campos[k].second;
            }
            if (!cambio && conTipo)
                cambio = d.field(posTipo).asInteger() != f.R.Tipo;
        }
        if (cambio) {
            cambiadas.push_back(&f);
            enBuffer.emplace_back(fila, &f);
            todasEnBuffer = todasEnBuffer && fila >= 0;
        }
    }
    if (cambiadas.empty())
        return;
    // Lines filled in memory are written with the rest of the draft later.
    if (todasEnBuffer && soloBuffer) {
        postearCada(d, enBuffer, campos, conTipo);
        return;
    }
    // Up to 8 changed rows are posted one by one; from the ninth on the joined UPDATE takes over.
    if (todasEnBuffer && cambiadas.size() <= kPocas) {
        postearRenglones(d, enBuffer, campos, conTipo);
        return;
    }
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    // Cuts the rows into statements of at most 64, so 150 changed rows make 64, 64 and 22. The
    // unit of work spans them all, so a failure in the last one undoes the first.
    for (size_t desde = 0; desde < cambiadas.size(); desde += kPorSentencia) {
        const size_t hasta = std::min(cambiadas.size(), desde + kPorSentencia);
        QStringList filasSql, sets;
        for (const auto &[campo, m] : campos)
            sets << QStringLiteral("D.`%1` = V.`%1`").arg(QString::fromLatin1(campo));
        if (conTipo)
            sets << QStringLiteral("D.Tipo = V.Tipo");
        auto q = ConsultaDtMod();
        // Each row becomes a SELECT of bound values, such as "SELECT :i64 AS Id, :v64_0 AS
        // `CantTotal`, ...", and `sets` copies them by alias into the matching line. The row
        // number in the parameter names keeps them distinct within a statement. The aliases here
        // and the names in `sets` come from the same list and must stay equal.
        for (size_t i = desde; i < hasta; ++i) {
            const TFilaCalculada &f = *cambiadas[i];
            const QString n = QString::number(i);
            QStringList valores { QStringLiteral(":i") + n + QStringLiteral(" AS Id") };
            q->paramByName(QStringLiteral("i") + n).setAsInteger(f.Id);
            int k = 0;
            for (const auto &[campo, m] : campos) {
                const QString nombre = QStringLiteral("v%1_%2").arg(n).arg(k++);
                valores << QStringLiteral(":%1 AS `%2`").arg(nombre, QString::fromLatin1(campo));
                ImporteParam(q->paramByName(nombre), f.R.*m);
            }
            if (conTipo) {
                valores << QStringLiteral(":t%1 AS Tipo").arg(n);
                q->paramByName(QStringLiteral("t") + n).setAsInteger(f.R.Tipo);
            }
            filasSql << QStringLiteral("SELECT ") + valores.join(QStringLiteral(", "));
        }
        q->setSql(SqlActualizarRenglonesTmp(filasSql, sets));
        q->execSql();
    }
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText());
    // The UPDATE bypassed the live query, whose buffer still holds the old values. Reading again
    // after the commit brings in what was really stored.
    d.refresh();
}

int condicionEntidad()
{
    // Returns 0 when no entity is loaded or the column is absent, so callers can compare the
    // result without checking first.
    if (!DtMod || !DtMod->MyTEntidades->isActive() || DtMod->MyTEntidades->isEmpty())
        return 0;
    platform::Field *f = DtMod->MyTEntidades->findField(QStringLiteral("CodCondIVA"));
    return f ? int(f->asInteger()) : 0;
}

bool opcionSucursal(const char *campo)
{
    // An option counts as off when no branch is loaded or the table lacks the column.
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return false;
    platform::Field *f = DtMod->MyTSucursales->findField(QString::fromLatin1(campo));
    return f && f->asBoolean();
}

// The draft's lines are being edited in memory (TComprobanteTmp::DiferirEscrituras).
bool enMemoria(const TEdicionComprobante &ed)
{
    return ed.Borrador() && ed.Borrador()->Diferido();
}

// The edit while its draft is open; null otherwise.
TEdicionComprobante *conBorrador(TEdicionComprobante &ed)
{
    return (ed.MyQCompTMP() && ed.MyQCompTMP()->isActive()) ? &ed : nullptr;
}

const TEdicionComprobante *conBorrador(const TEdicionComprobante &ed)
{
    return (ed.MyQCompTMP() && ed.MyQCompTMP()->isActive()) ? &ed : nullptr;
}

// The header's general discount; empty with a message when it is not a chain.
std::optional<TDescuentoEnCadena> descuentoGeneral(const platform::Dataset &cab)
{
    const QString texto = cab.fieldByName(QStringLiteral("PorcDescuento")).asString();
    std::optional<TDescuentoEnCadena> d = TDescuentoEnCadena::Leer(texto);
    if (!d)
        MsjError(MensajeDescuentoInvalido(texto));
    return d;
}

using MiembroTotal = TImporte TTotalesComprobante::*;

const std::vector<std::pair<const char *, MiembroTotal>> &camposTotales()
{
    using T = TTotalesComprobante;
    // Maps header columns to members of the totals. The columns of the VAT slots are missing here
    // because their names are numbered; escribirTotales builds them.
    static const std::vector<std::pair<const char *, MiembroTotal>> c {
        { "SubTotal1FRM", &T::SubTotal1FRM },
        { "SubTotal2FRM", &T::SubTotal2FRM },
        { "Subtotal3FRM", &T::Subtotal3FRM },
        { "ImporteIVAFRM", &T::ImporteIVAFRM },
        { "ImporteDescuentoSinIVA", &T::ImporteDescuentoSinIVA },
        { "ImporteDescuentoConIVA", &T::ImporteDescuentoConIVA },
        { "ImporteDescuentoFRM", &T::ImporteDescuentoFRM },
        { "ImporteIVA", &T::ImporteIVA },
        { "ImporteIVAFinal", &T::ImporteIVAFinal },
        { "ImporteIVARNIFinal", &T::ImporteIVARNIFinal },
        { "ImporteIVARNIFRM", &T::ImporteIVARNIFRM },
        { "IVARNIPantalla", &T::IVARNIPantalla },
        { "TotalRNIFinal", &T::TotalRNIFinal },
        { "NetoGravado", &T::NetoGravado },
        { "NetoNoGravado", &T::NetoNoGravado },
        { "NetoTotal", &T::NetoTotal },
        { "NetoGravadoFinal", &T::NetoGravadoFinal },
        { "NetoNoGravadoFinal", &T::NetoNoGravadoFinal },
        { "NetoTotalFinal", &T::NetoTotalFinal },
        { "NetoComputableFinal", &T::NetoComputableFinal },
        { "NetoNoComputableFinal", &T::NetoNoComputableFinal },
        { "ImporteImpInternoTotal", &T::ImporteImpInternoTotal },
        { "ImporteImpInternoPorc", &T::ImporteImpInternoPorc },
        { "ImporteImpInternoFijo", &T::ImporteImpInternoFijo },
        { "ImporteImpInternoTotalFinal", &T::ImporteImpInternoTotalFinal },
        { "ImporteImpInternoPorcFinal", &T::ImporteImpInternoPorcFinal },
        { "ImporteRetencionunitaria", &T::ImporteRetencionunitaria },
        { "TotalIVAIncluidoFinal", &T::TotalIVAIncluidoFinal },
        { "TotalSinIVAIncluidoFinal", &T::TotalSinIVAIncluidoFinal },
        { "ImporteComisionVendedor", &T::ImporteComisionVendedor },
        { "PorcComisionVendedorCalculada", &T::PorcComisionVendedorCalculada },
        { "ImportePercepcionesTotal", &T::ImportePercepcionesTotal },
        { "TotalFinal", &T::TotalFinal },
        { "IVAPantalla", &T::IVAPantalla },
        { "SubTotalPantalla", &T::SubTotalPantalla },
        { "TotalPantalla", &T::TotalPantalla },
        { "TotalCosto", &T::TotalCosto },
        { "TotalGanancia", &T::TotalGanancia },
        { "Tasa", &T::Tasa },
        { "Peso", &T::Peso },
        { "Volumen", &T::Volumen },
        { "Piezas", &T::Piezas },
        { "CantArticulos", &T::CantArticulos },
    };
    return c;
}

void escribirTotales(platform::Dataset &cab, const TTotalesComprobante &t)
{
    if (!cab.isEditing())
        cab.edit();
    for (const auto &[campo, m] : camposTotales())
        fijar(cab, campo, t.*m);
    // Slots count from 0 and columns from 1: Slots[0] goes to PorcIVA1, BaseImpIVA1, NoGrabadoIVA1
    // and ImporteIVA1. Slots without a value are written too, which clears what an earlier
    // calculation left there.
    for (int n = 1; n <= CantidadSlotsIVA; ++n) {
        const TSlotIVA &s = t.Slots[size_t(n - 1)];
        const QByteArray i = QByteArray::number(n);
        fijar(cab, ("PorcIVA" + i).constData(), s.PorcIVA);
        fijar(cab, ("BaseImpIVA" + i).constData(), s.BaseImpIVA);
        fijar(cab, ("NoGrabadoIVA" + i).constData(), s.NoGrabadoIVA);
        fijar(cab, ("ImporteIVA" + i).constData(), s.ImporteIVA);
    }
    cab.post();
}

} // namespace

bool PreciosConIVA(const TEdicionComprobante &ed)
{
    // The first rule that holds decides, and the order matters. A small-taxpayer entity always
    // works with VAT included, whatever the header says; after that the header's condition is
    // looked at. Without an open draft the answer is false.
    const TEdicionComprobante *f = conBorrador(ed);
    if (!f)
        return false;
    if (condicionEntidad() == CondIVA::Monotributo)
        return true;
    const int cond = int(f->MyQCompTMP()->fieldByName(QStringLiteral("CodCondIVA")).asInteger());
    if (cond == 1 || cond == 5 || cond == 6 || cond == 10)
        return true;
    // An option that is off does not settle the matter: the code falls through to the general
    // option at the end. A sale to a small taxpayer with PreciosConIVAEnFacturaMonotributo off
    // still shows prices with VAT when PreciosConIVAEnFactura is on.
    if (cond == CondIVA::Monotributo
        && (f->EsCompra || opcionSucursal("PreciosConIVAEnFacturaMonotributo")))
        return true;
    if (cond == CondIVA::Exento && opcionSucursal("PreciosConIVAEnFacturaExento"))
        return true;
    return !f->EsCompra && opcionSucursal("PreciosConIVAEnFactura");
}

bool RenglonVacio(const TEdicionComprobante &ed)
{
    // Looks at the current line. It is empty when its four text columns are blank, whatever
    // quantity or price it holds. Without a draft or without lines the answer is false, so the
    // loops that delete empty lines have nothing to act on.
    const TEdicionComprobante *f = conBorrador(ed);
    if (!f || f->MyQCompDetTMP()->isEmpty())
        return false;
    const platform::Dataset &d = *f->MyQCompDetTMP();
    QString texto;
    for (const char *c : { "CodigoArticulo", "Descripcion", "Concepto", "Unidades" })
        texto += d.fieldByName(QString::fromLatin1(c)).asString().trimmed();
    return texto.isEmpty();
}

TContextoCalculo ContextoCalculo(const TEdicionComprobante &frm)
{
    // Takes the header as stored at this moment, so pending header edits should be posted first.
    // The draft must be open, which callers check through conBorrador. YaAplicoRecargo is the mark
    // left by the last totals and not a header column.
    TContextoCalculo c;
    const platform::Dataset &cab = *frm.MyQCompTMP();
    c.PorcRecargo = ImporteCampo(cab, "PorcRecargo", kModo);
    c.MultPiezas = cab.fieldByName(QStringLiteral("MultPiezas")).asBoolean();
    c.CodCondIVA = int(cab.fieldByName(QStringLiteral("CodCondIVA")).asInteger());
    c.CodCondIVAEntidad = condicionEntidad();
    c.Tipo = int(cab.fieldByName(QStringLiteral("Tipo")).asInteger());
    c.PorcComisionVendedor = ImporteCampo(cab, "PorcComisionVendedor", kModo);
    c.EsCompra = frm.EsCompra;
    c.EsMovIntStk = frm.EsMovIntStk;
    c.YaAplicoRecargo = frm.YaAplicoRecargo;
    // A small-taxpayer entity issues no letter-E vouchers.
    c.TipoLetraE = c.CodCondIVAEntidad != CondIVA::Monotributo && TiposLetraE.contiene(c.Tipo);
    c.CDP = frm.CDP;
    c.PorcentajesIVA = frm.PorcentajesIVA;
    return c;
}

void CalcularItem(
    TEdicionComprobante &ed, bool precioConIVA, bool mostrarConIVA, const TImporte &precio)
{
    // Works on the current line and leaves the totals alone; the caller recalculates those. Stock
    // movements carry no prices to compute. When CalcularRenglon returns false nothing is written,
    // and a row in edit mode stays so.
    TEdicionComprobante *f = conBorrador(ed);
    if (!f || f->EsMovIntStk || f->MyQCompDetTMP()->isEmpty())
        return;
    platform::Query &d = *f->MyQCompDetTMP();
    TRenglonCalculo r = leerRenglon(d);
    if (CalcularRenglon(r, ContextoCalculo(*f), precioConIVA, mostrarConIVA, precio))
        escribirRenglon(d, r);
}

void RecalcularItems(TEdicionComprobante &ed, bool borrarVacios)
{
    TEdicionComprobante *f = conBorrador(ed);
    if (!f)
        return;
    platform::Query &d = *f->MyQCompDetTMP();
    // Posted before the refresh, which would otherwise read the lines without what the user has
    // just typed.
    if (d.isEditing())
        d.post();
    // Lines edited in memory are newer than the server's.
    if (!enMemoria(*f))
        d.refresh();
    // Stock movements have had their lines posted and brought up to date by now, but nothing is
    // calculated for them.
    if (f->EsMovIntStk)
        return;
    const bool conIVA = PreciosConIVA(*f);
    const TContextoCalculo c = ContextoCalculo(*f);
    d.disableControls();
    if (borrarVacios) {
        d.first();
        // After a removal the next line becomes the current one, so advancing as well would skip
        // it.
        while (!d.eof()) {
            if (RenglonVacio(*f))
                d.remove();
            else
                d.next();
        }
    }
    // Calculates first and writes afterwards, so the pass over the rows is not disturbed by posts
    // or by the refresh that the bulk write may end with.
    std::vector<TFilaCalculada> filas;
    filas.reserve(size_t(d.recordCount()));
    const TPosiciones pos(d, camposLeidos());
    const int posId = d.fieldByName(QStringLiteral("Id_TmpCompDet")).index();
    for (int fila = 1; fila <= d.recordCount(); ++fila) {
        d.setRecNo(fila);
        TFilaCalculada x { d.field(posId).asInteger(), leerRenglon(d, pos), fila };
        // Starts from the unit price before discount. The same flag says how that price is read
        // and how the result is shown, so recalculating does not switch a line between prices with
        // and without VAT. Lines the calculation refuses are not written.
        if (CalcularRenglon(x.R, c, conIVA, conIVA, x.R.ImportePantallaunitarioSD))
            filas.push_back(std::move(x));
    }
    std::vector<std::pair<const char *, Miembro>> campos = camposCalculados();
    // The bulk write uses one column list for all the rows, so Pendiente is decided here by the
    // voucher type; escribirRenglon decides it line by line with FijaPendiente.
    if (TipoConPendiente(c.Tipo))
        campos.emplace_back("Pendiente", &TRenglonCalculo::Pendiente);
    escribirRenglones(d, filas, campos, true, enMemoria(*f));
    d.first();
    d.enableControls();
}

void RecalcularCantidades(TEdicionComprobante &ed, bool borrarVacios)
{
    // Updates CantTotal alone. CalcularTotalesComprobante calls this for stock movements, in place
    // of the totals.
    TEdicionComprobante *f = conBorrador(ed);
    if (!f)
        return;
    platform::Query &d = *f->MyQCompDetTMP();
    const TContextoCalculo c = ContextoCalculo(*f);
    if (d.isEditing())
        d.post();
    // The user goes on where they were typing: the line stays current (the first one when it was
    // removed as empty).
    const QVariant actual
        = d.isEmpty() ? QVariant() : d.fieldByName(QStringLiteral("Id_TmpCompDet")).value();
    d.disableControls();
    d.first();
    // The count is taken before anything is removed and bounds the number of rows visited. With 5
    // lines of which 2 are empty there are 5 turns: 2 removals, which already leave the next line
    // current, and 3 updates.
    const int cantidad = d.recordCount();
    for (int i = 0; i < cantidad && !d.eof(); ++i) {
        if (borrarVacios && RenglonVacio(*f)) {
            d.remove();
            continue;
        }
        const TRenglonCalculo r = leerRenglon(d);
        d.edit();
        fijar(d, "CantTotal", CantidadTotal(r, c));
        d.post();
        d.next();
    }
    // Searched by id, since removals shift the record numbers.
    if (!actual.isValid() || !d.locate(QStringLiteral("Id_TmpCompDet"), actual))
        d.first();
    d.enableControls();
}

void AplicarImporteEditado(TEdicionComprobante &ed)
{
    // Runs when the user has typed a line's total instead of its unit price: the unit price is
    // derived from the total and the line is calculated again from it. With CambioDBGrid unset
    // there is nothing to apply.
    TEdicionComprobante *f = conBorrador(ed);
    if (!f || !f->CambioDBGrid || f->MyQCompDetTMP()->isEmpty())
        return;
    platform::Query &d = *f->MyQCompDetTMP();
    if (d.isEditing())
        d.post();
    // Uses the stored total quantity: 150.00 over a CantTotal of 12 gives a unit price of 12.50.
    const TImporte unitario = DividirSeguro(
        ImporteCampo(d, "ImportePantalla", kModo), ImporteCampo(d, "CantTotal", kModo));
    // The row is left in edit mode on purpose: CalcularItem reads the new price from it and posts
    // it with the calculated columns. If the line is not calculated, the totals post it.
    d.edit();
    fijar(d, "ImportePantallaunitario", unitario);
    const bool conIVA = PreciosConIVA(*f);
    CalcularItem(*f, conIVA, conIVA, unitario);
    CalcularTotalesComprobante(*f);
    // Cleared last, so a failure on the way leaves the edited total still marked as pending.
    f->CambioDBGrid = false;
}

void InicializarTotalesComprobante(TEdicionComprobante &ed)
{
    // Overwrites the header's totals and VAT slots with default ones. The lines are not touched.
    if (TEdicionComprobante *f = conBorrador(ed))
        escribirTotales(*f->MyQCompTMP(), TTotalesComprobante());
}

TImporte CalcularTotalesComprobante(TEdicionComprobante &ed)
{
    TEdicionComprobante *f = conBorrador(ed);
    if (!f)
        return TImporte();
    // Stock movements have no totals: their quantities are brought up to date, empty lines are
    // removed and the result is 0.
    if (f->EsMovIntStk) {
        RecalcularCantidades(*f, true);
        return TImporte();
    }
    platform::Query &cab = *f->MyQCompTMP();
    platform::Query &d = *f->MyQCompDetTMP();
    // Posted first because the discount and the context are read from the header below.
    if (cab.isEditing())
        cab.post();
    const std::optional<TDescuentoEnCadena> descuento = descuentoGeneral(cab);
    // An invalid discount stops here, before anything is written, so lines and header keep their
    // previous totals. The returned 0 is the same as for a closed draft.
    if (!descuento)
        return TImporte();
    const TContextoCalculo c = ContextoCalculo(*f);

    if (d.isEditing())
        d.post();
    // Reading and writing the lines move the current row; it is restored at the end.
    const int filaActual = d.recNo();
    std::vector<TRenglonCalculo> renglones;
    std::vector<qint64> ids;
    renglones.reserve(size_t(d.recordCount()));
    ids.reserve(size_t(d.recordCount()));
    const TPosiciones pos(d, camposLeidos());
    const int posId = d.fieldByName(QStringLiteral("Id_TmpCompDet")).index();
    // The columns the totals write back to the lines.
    const std::vector<std::pair<const char *, Miembro>> escritos {
        { "GananciaPantallaunitario", &TRenglonCalculo::GananciaPantallaunitario },
        { "ImportePantalla", &TRenglonCalculo::ImportePantalla },
        { "GananciaPantallaTotal", &TRenglonCalculo::GananciaPantallaTotal }
    };
    // Positions of the columns written back. Leer uses them to note the rows where one is NULL,
    // which the record itself cannot tell from a 0.
    std::vector<int> posEscritos;
    for (const auto &e : escritos)
        posEscritos.push_back(d.fieldByName(QString::fromLatin1(e.first)).index());
    std::vector<bool> nulos;
    TRenglonesLeidos &leidosAntes = TRenglonesLeidos::De(d);
    leidosAntes.Leer(d, pos, posId, posEscritos, renglones, ids, nulos);
    std::vector<TAporteRenglon> aportes;
    // The key joins the two things a contribution depends on besides its line, the CDP mark and
    // the text of the discount. Changing either makes all the contributions be worked out again.
    leidosAntes.Aportes(
        QStringLiteral("%1|%2").arg(c.CDP).arg(
            cab.fieldByName(QStringLiteral("PorcDescuento")).asString()),
        [&](const TRenglonCalculo &r) { return AporteRenglon(r, c.CDP, *descuento); }, aportes);
    // A copy from before the calculation, which may change `renglones` in place; the comparison
    // below needs the former values.
    const std::vector<TRenglonCalculo> leidos = renglones;
    // The header's non-taxed net comes from the lines again, without the verifier's rows.
    if (f->Borrador())
        f->Borrador()->NoGravadoVerificado = {};
    // The other taxes need the net and the internal taxes, which are known only midway through the
    // calculation, so they are supplied by a callback. It also updates the draft's other-tax rows.
    const TTotalesComprobante t = CalcularTotales(
        renglones, aportes, c, *descuento, [f](const TImporte &base, const TImporte &internos) {
            return CalcularOtrosTributos(*f, base, internos);
        });

    // Only the lines whose written columns the totals changed (or found empty) go to the server.
    std::vector<TFilaCalculada> filas;
    for (int fila = 0; fila < int(renglones.size()); ++fila) {
        const TRenglonCalculo &r = renglones[size_t(fila)];
        const TRenglonCalculo &antes = leidos[size_t(fila)];
        const bool cambio = nulos[size_t(fila)]
            || std::any_of(escritos.begin(), escritos.end(),
                [&](const auto &e) { return r.*e.second != antes.*e.second; });
        // Record numbers start at 1. Passing the number lets escribirRenglones find the row
        // without a search.
        if (cambio)
            filas.push_back({ ids[size_t(fila)], r, fila + 1 });
    }
    d.disableControls();
    escribirRenglones(d, filas, escritos, false, enMemoria(*f));
    // The write may have refreshed the query, so the old position is checked against the present
    // count.
    if (filaActual > 0 && filaActual <= d.recordCount())
        d.setRecNo(filaActual);
    d.enableControls();

    escribirTotales(cab, t);
    // Set after the calculation, which has used the former value through the context. The next
    // calculation then knows whether the surcharge has been applied.
    f->YaAplicoRecargo = !c.PorcRecargo.EsCero();
    return t.TotalFinal;
}

TImporte CalcularOtrosTributos(
    TEdicionComprobante &ed, const TImporte &base, const TImporte &impInternoTotalFinal)
{
    // Works out the draft's perceptions, stores them in its rows and returns their sum. Purchases
    // compute none here.
    TEdicionComprobante *f = conBorrador(ed);
    if (!f || f->EsCompra)
        return TImporte();
    // A draft filled in memory has only the other-tax rows its perceptions inserted and read
    // again: without any there is nothing to reset, compute or add up.
    if (f->DiferirBorrador && f->MyQCompTMPOtrosTributos()->isEmpty())
        return TImporte();
    const qint64 id = f->IdCompTmp();
    // Clears all the draft's rows first: those the loop below skips must end at 0 instead of
    // keeping the amount of an earlier calculation. Porc is left alone, as the loop reads it.
    auto reset = ConsultaDtMod({ QStringLiteral("UPDATE TMP_CompOtrosTributos"),
        QStringLiteral("  SET BaseImp = 0, Importe = 0"),
        QStringLiteral("WHERE (Id_TmpComp = :id)") });
    reset->paramByName(QStringLiteral("id")).setAsInteger(id);
    reset->execSql();

    // The entity's perception registrations: agent -> minimum.
    const qint64 entidad = GetIdEntidad();
    // Remembered under a key with the entity's id, so that changing entity does not reuse the
    // other one's minimums. Should an agent appear twice, the row read last prevails.
    const QHash<qint64, TImporte> minimos = MemoConsulta(
        QStringLiteral("minimosPercepcion|%1").arg(entidad), [&] {
            QHash<qint64, TImporte> r;
            auto agentes = ConsultaDtMod({ QStringLiteral("SELECT Id_AgentePercRet, ImporteMinimo"),
                QStringLiteral("FROM Entidades_AgentePercRet"),
                QStringLiteral("WHERE (Id_Entidad = :ent) AND (TipoAgente = 'Percepción')") });
            agentes->paramByName(QStringLiteral("ent")).setAsInteger(entidad);
            agentes->open();
            for (agentes->first(); !agentes->eof(); agentes->next())
                r.insert(agentes->fieldByName(QStringLiteral("Id_AgentePercRet")).asInteger(),
                    ImporteCampo(agentes->fieldByName(QStringLiteral("ImporteMinimo"))));
            return r;
        });

    platform::Query &ot = *f->MyQCompTMPOtrosTributos();
    // The reset went straight to the table, so the live query has to read its rows again before
    // they are walked.
    ot.refresh();
    auto grabar = ConsultaDtMod({ QStringLiteral("UPDATE TMP_CompOtrosTributos"),
        QStringLiteral("  SET BaseImp = :base, Porc = :porc, Importe = :importe"),
        QStringLiteral("WHERE (Id_TmpComp = :id) AND (Id_AgentePercRet = :agente)") });
    for (ot.first(); !ot.eof(); ot.next()) {
        const qint64 agente = ot.fieldByName(QStringLiteral("Id_AgentePercRet")).asInteger();
        const auto minimo = minimos.constFind(agente);
        // The entity is not registered with this agent, so the row stays at the 0 of the reset.
        if (minimo == minimos.constEnd())
            continue;
        const bool interno = ot.fieldByName(QStringLiteral("Id_Tributo")).asInteger() == 1;
        const auto r = CalcularOtroTributo(
            base, ImporteCampo(ot, "Porc", kModo), *minimo, interno, impInternoTotalFinal);
        // No result means the tax does not apply to these amounts, and the row likewise stays at
        // 0.
        if (!r)
            continue;
        // Stored as the system writes numbers into SQL: two decimals, the rest dropped.
        ImporteParam(grabar->paramByName(QStringLiteral("base")), TruncarDecimales(2, r->BaseImp));
        // The effective share of internal taxes on a tiny net may not fit the column: the amount
        // is what counts, the percentage stops at the column's largest value.
        const TImporte porcMaximo = TImporte::DesdeTexto(QStringLiteral("999.99"));
        // The cap comes after the truncation: 1250.4567 becomes 1250.45 and is stored as 999.99,
        // while Importe keeps the real amount.
        ImporteParam(grabar->paramByName(QStringLiteral("porc")),
            std::min(TruncarDecimales(2, r->Porc), porcMaximo));
        ImporteParam(
            grabar->paramByName(QStringLiteral("importe")), TruncarDecimales(2, r->Importe));
        grabar->paramByName(QStringLiteral("id")).setAsInteger(id);
        grabar->paramByName(QStringLiteral("agente")).setAsInteger(agente);
        grabar->execSql();
    }
    ot.refresh();

    // Adds up what was stored, so the total agrees with the rows shown: 10.129 and 5.555 are kept
    // as 10.12 and 5.55 and give 15.67. Without rows SUM is NULL, which COALESCE turns into 0.
    auto suma = ConsultaDtMod({ QStringLiteral("SELECT COALESCE(SUM(Importe), 0) AS Result"),
        QStringLiteral("FROM TMP_CompOtrosTributos WHERE (Id_TmpComp = :id)") });
    suma->paramByName(QStringLiteral("id")).setAsInteger(id);
    suma->open();
    return ImporteCampo(suma->fieldByName(QStringLiteral("Result")));
}

bool FijarDescuentoGeneral(TEdicionComprobante &ed, const QString &cadena)
{
    TEdicionComprobante *f = conBorrador(ed);
    if (!f)
        return false;
    // Checked before the header enters edit mode, so a text that is not a discount chain leaves it
    // as it was.
    if (!TDescuentoEnCadena::Leer(cadena)) {
        MsjError(MensajeDescuentoInvalido(cadena));
        return false;
    }
    platform::Query &cab = *f->MyQCompTMP();
    if (!cab.isEditing())
        cab.edit();
    cab.fieldByName(QStringLiteral("PorcDescuento")).setAsString(cadena.trimmed().left(10));
    // Only the header's text is stored; the amounts change when CalcularTotalesComprobante next
    // runs, where the new text also renews the contributions of the lines.
    cab.post();
    return true;
}
