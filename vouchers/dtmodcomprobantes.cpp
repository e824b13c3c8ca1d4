/*
 * Reads stored vouchers and turns their ids, types and states into the names, numbers and dates
 * that screens show. The single-value getters share one pattern: a SELECT with an :id parameter
 * whose column is called Result, read by a common helper that gives empty text when there is no
 * row. Full legal numbers are composed instead from a loaded voucher record. The module object has
 * to be created before these reads give anything, and the queries run on the main data module's
 * connection.
 */
#include "vouchers/dtmodcomprobantes.h"

#include "foundation/dtmod.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/columnascomprobante.h"

TDtModComprobantes *DtModComprobantes = nullptr;

// The query is a child of the module and is destroyed with it. It gets only its text here; nothing
// is opened.
TDtModComprobantes::TDtModComprobantes(QObject *parent)
    : QObject(parent)
    , MyQComp(new platform::Query(nullptr, this))
{
    MyQComp->setObjectName(QStringLiteral("MyQComp"));
    MyQComp->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM Facturas") });
}

// Repeated calls return the same object. It has no parent, so LiberarDtModComprobantes is what
// must delete it.
TDtModComprobantes *CrearDtModComprobantes()
{
    if (!DtModComprobantes)
        DtModComprobantes = new TDtModComprobantes();
    return DtModComprobantes;
}

void LiberarDtModComprobantes()
{
    delete DtModComprobantes;
    // Without this reset DtModComprobantesListo would go on accepting a dangling pointer, and
    // CrearDtModComprobantes would return it instead of building a new module.
    DtModComprobantes = nullptr;
}

bool DtModComprobantesListo()
{
    return DtModComprobantes && DtModConectado();
}

namespace {

// A query on the main connection with the id bound as :id, opened.
std::unique_ptr<platform::Query> abrirConId(const QStringList &sql, qint32 id)
{
    auto q = LeerDtMod(sql, QStringLiteral("id"), id);
    return q;
}

// The statement must use :id and name its column Result. The id need not be a voucher's:
// GetNombreEstado passes a state code.
QString textoConId(const QStringList &sql, qint32 id)
{
    if (!DtModComprobantesListo())
        return {};
    auto q = abrirConId(sql, id);
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("Result")).asString();
}

// One column of every row, joined by `separador`.
QString textosUnidos(const QStringList &sql, const char *columna, const QString &separador)
{
    // There is no readiness check here, so callers make it first.
    auto q = LeerDtMod(sql);
    QStringList textos;
    for (q->first(); !q->eof(); q->next())
        textos << TextoCampo(*q, columna);
    return textos.join(separador);
}

// A column of the voucher's row.
QStringList columnaDeFacturas(const QString &columna)
{
    // columna goes into the statement as written. That allows expressions such as CAST(Estado AS
    // CHAR(80)), and it also means the text must be a fixed one from the code, never user input.
    return { QStringLiteral("SELECT %1 AS Result").arg(columna), QStringLiteral("FROM Facturas"),
        QStringLiteral("WHERE (Id_Comprobante = :id)"), QStringLiteral("LIMIT 1") };
}

// The voucher's legal number after its type as `nombre` names it (none: the number alone); ""
// when the voucher is not read, unless `aunSinLeer`.
QString nroLegalConNombre(qint32 id, QString (*nombre)(int), bool aunSinLeer = false)
{
    // With aunSinLeer an unread voucher leaves c empty, and its blank numbers are formatted as
    // "0000-00000000".
    TRComprobante c;
    if (!CargarComprobante(id, c) && !aunSinLeer)
        return {};
    const QString nro = NroLegalComprobante(c.NroPtoVta, c.NroComprobante);
    return nombre ? nombre(c.TipoComprobante) + QLatin1Char(' ') + nro : nro;
}

} // namespace

// ---- Loading --------------------------------------------------------------------------------

void LimpiarRegistroComprobante(TRComprobante &comp)
{
    LimpiarComprobante(comp);
}

bool CargarComprobante(qint32 id, TRComprobante &comp, TFiltroSistema filtro)
{
    if (!DtModComprobantesListo() || id == 0)
        return false;
    // Clearing comes after the first check, so id 0 keeps the caller's record, while an id with no
    // row leaves it empty.
    LimpiarComprobante(comp);
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM Facturas"),
        QStringLiteral("WHERE (Id_Comprobante = :id)") };
    // The filter goes in before LIMIT, and only when it has text. It is joined to AND without a
    // blank, so the condition has to begin with a blank or a parenthesis.
    if (filtro != 0) {
        const QString condicion = FiltroPtosVtaDenegados(filtro, QString());
        if (!condicion.trimmed().isEmpty())
            sql << QStringLiteral("      AND") + condicion;
    }
    sql << QStringLiteral("LIMIT 1");
    auto q = abrirConId(sql, id);
    if (q->isEmpty())
        return false;
    // The column table drives the loading: each entry names a column of Facturas and LeerColumna
    // places its value in the record. A column missing from that table is not loaded, even though
    // the query selects everything.
    for (const detail::TColumnaComprobante &c : detail::ColumnasComprobante())
        detail::LeerColumna(c, q->fieldByName(QString::fromLatin1(c.columna)), comp);
    return true;
}

void CargarCompIVA(qint32 id, TARCompIVA &iva)
{
    if (!DtModComprobantesListo() || id == 0)
        return;
    // The whole array is cleared first, so with two stored rows the first two places are filled
    // and the others stay empty. For id 0 the array keeps what it had.
    LimpiarArrayCompIVA(iva);
    auto q = abrirConId({ QStringLiteral("SELECT *"), QStringLiteral("FROM ComprobantesTasasIva"),
                            QStringLiteral("WHERE (Id_Comprobante = :id)AND NOT(Estado = 22)"),
                            QStringLiteral("ORDER BY Id_CompTasasIVA") },
        id);
    size_t i = 0;
    // Rows beyond the size of the array are left out without notice.
    for (q->first(); !q->eof() && i < iva.size(); q->next(), ++i) {
        TRCompIVA &r = iva[i];
        r.IdCompTasasIVA = qint32(q->fieldByName(QStringLiteral("Id_CompTasasIVA")).asInteger());
        r.IdComprobante = qint32(q->fieldByName(QStringLiteral("Id_Comprobante")).asInteger());
        r.IdTasaIVA = quint8(q->fieldByName(QStringLiteral("Id_TasaIVA")).asInteger());
        r.PorcIVA = ImporteCampo(q->fieldByName(QStringLiteral("PorcIVA")));
        r.BaseImp = ImporteCampo(q->fieldByName(QStringLiteral("BaseImp")));
        r.ImpNoGrabado = ImporteCampo(q->fieldByName(QStringLiteral("ImpNoGrabado")));
        r.ImporteIVA = ImporteCampo(q->fieldByName(QStringLiteral("ImporteIVA")));
    }
}

// ---- Names and numbers ----------------------------------------------------------------------

QString NroLegalComprobante(const QString &nroPtoVta, const QString &nroComprobante)
{
    return FormatearNroComprobanteTxt(nroPtoVta, nroComprobante);
}

QString GetNombreAbrevComprobanteXId(qint32 id)
{
    return textoConId(
        { QStringLiteral("SELECT GetNombreAbrevComprobante(TipoComprobante)AS Result"),
            QStringLiteral("FROM Facturas"), QStringLiteral("WHERE (Id_Comprobante = :id)"),
            QStringLiteral("LIMIT 1") },
        id);
}

QString GetNombreEstado(quint8 estado)
{
    return textoConId({ QStringLiteral("SELECT GetNombreEstado(:id)AS Result;") }, estado);
}

QString GetNombresEstados(const SetOfEstadoComprobante &estados)
{
    // An empty set would produce IN(), which is not valid SQL.
    if (!DtModComprobantesListo() || estados.vacio())
        return {};
    return textosUnidos({ QStringLiteral("SELECT Nombre"), QStringLiteral("FROM Estados"),
                            QStringLiteral("WHERE (Id_Estado IN(%1))").arg(ConjuntoATexto(estados)),
                            QStringLiteral("ORDER BY Id_Estado") },
        "Nombre", QStringLiteral(", "));
}

QString GetNombreYNroComprobante(qint32 id)
{
    // A voucher not found still gives the empty record's text: titles show it as such.
    if (!DtModComprobantesListo())
        return {};
    // The true lets an unknown id give the empty record's text; the check above still gives empty
    // text when the module is not ready.
    return nroLegalConNombre(id, GetNombreComprobante, true);
}

QString GetNombreAbrevYNroComprobante(qint32 id)
{
    return nroLegalConNombre(id, GetNombreAbrevComprobante);
}

QString GetNroLegalComprobante(qint32 id)
{
    // Without a naming function the number stands alone, with no leading blank.
    return nroLegalConNombre(id, nullptr);
}

QString GetNombresYNrosComprobantes(const QString &ids)
{
    if (!DtModComprobantesListo() || ids.trimmed().isEmpty())
        return {};
    // The list is placed in the statement as text rather than bound as a parameter, so nothing but
    // digits and commas may get past this point. A blank list has already returned quietly.
    if (!EsListaIdsValida(ids)) {
        MsjError(QStringLiteral("La lista de comprobantes \"%1\" no es válida.").arg(ids));
        return {};
    }
    // IN matches each voucher once and skips unknown ids: "3,3,1" gives two entries, ordered by
    // date and not by their place in the list.
    return textosUnidos(
        { QStringLiteral("SELECT GetNombreAbrevYNroLegalComprobante(Id_Comprobante)AS Result"),
            QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN(%1))").arg(ids),
            QStringLiteral("ORDER BY Fecha") },
        "Result", QStringLiteral("; "));
}

// ---- Single columns of a stored voucher -----------------------------------------------------

quint8 GetTipoComprobante(qint32 id)
{
    // The server sends the code as text. No row gives empty text, which toUInt reads as 0, so 0
    // stands for a type that could not be read.
    return quint8(textoConId(
        { QStringLiteral("SELECT CAST(GetTipoComprobante(:id)AS CHAR(80))AS Result;") }, id)
                      .toUInt());
}

quint8 GetEstadoComprobante(qint32 id)
{
    return quint8(
        textoConId(columnaDeFacturas(QStringLiteral("CAST(Estado AS CHAR(80))")), id).toUInt());
}

QString GetUsuarioComprobante(qint32 id)
{
    return textoConId(columnaDeFacturas(QStringLiteral("Usuario")), id);
}

namespace {

// Only the day is kept, as asDate carries no time. A null column, a missing row and a module that
// is not ready all give 0.
TDateTime fechaDeFacturas(const QString &columna, qint32 id)
{
    if (!DtModComprobantesListo())
        return 0;
    auto q = abrirConId(columnaDeFacturas(columna), id);
    if (q->isEmpty())
        return 0;
    const platform::Field &f = q->fieldByName(QStringLiteral("Result"));
    return f.isNull() ? 0 : QDateAFecha(f.asDate());
}

} // namespace

TDateTime GetFechaComprobante(qint32 id)
{
    return fechaDeFacturas(QStringLiteral("Fecha"), id);
}

TDateTime GetVenceComprobante(qint32 id)
{
    return fechaDeFacturas(QStringLiteral("Vence"), id);
}

void GetEstadosTiposComprobantes(const SetOfTipoComprobante &tipos, SetOfEstadoComprobante &estados)
{
    // Emptied before the check, so an early return does not leave the caller's previous states in
    // place.
    estados.limpiar();
    if (!DtModComprobantesListo() || tipos.vacio())
        return;
    // The result is the union over the types: a state active for several of them comes back once,
    // thanks to the grouping.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT EstadoTipo"), QStringLiteral("FROM EstadosComprobantes"),
            QStringLiteral("WHERE (Tipo IN(%1))AND EstadoActivo").arg(ConjuntoATexto(tipos)),
            QStringLiteral("GROUP BY EstadoTipo") });
    for (q->first(); !q->eof(); q->next())
        estados.incluir(int(q->fieldByName(QStringLiteral("EstadoTipo")).asInteger()));
}

bool EsListaIdsValida(const QString &ids)
{
    // A scan rather than a pattern: the pattern engine gives up on lists of many thousand ids.
    bool digito = false; // the current member has a digit
    for (const QChar c : ids) {
        if (c == u',') {
            if (!digito)
                return false;
            // Each comma starts a new member. In "1,,2" the first comma clears the flag and the
            // second finds it still clear, so the list is refused.
            digito = false;
        } else if (c >= u'0' && c <= u'9') {
            digito = true;
        } else {
            return false;
        }
    }
    // The last member is checked here: "1," and an empty text both end with the flag clear and are
    // refused.
    return digito;
}

QString FiltroUsuarioComprobantes(TFiltroSistema flags)
{
    // The denied points of sale always count, even when flags lacks 0x08. The entity and branch
    // bits are then added a second time as their own condition: for 0x29, the part 0x29 & 0x03 =
    // 0x01 appends the entity condition.
    QString filtro = FiltroPtosVtaDenegados(TFiltroSistema(flags | 0x08), {});
    if (flags & 0x03)
        filtro += QStringLiteral("AND") + ArmaFiltroSistema(TFiltroSistema(flags & 0x03));
    return filtro;
}
