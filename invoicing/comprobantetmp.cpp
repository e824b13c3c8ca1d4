#include "invoicing/comprobantetmp.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/parametrossql.h"
#include "invoicing/latidocomprobantetmp.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/unitofwork.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// A value as a statement takes it: null texts, dates and bytes are NULL, a switch 0 or 1.
QVariant valorSql(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull() ? QVariant() : v;
    case QMetaType::QByteArray:
        return v.toByteArray().isNull() ? QVariant() : v;
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

bool mismoValor(const QVariant &a, const QVariant &b)
{
    const QVariant x = valorSql(a), y = valorSql(b);
    if (x.isNull() || y.isNull())
        return x.isNull() == y.isNull();
    return x == y;
}

bool esColumnaPropia(const QString &nombre)
{
    return nombre.compare(QStringLiteral("Id_TmpComp"), Qt::CaseInsensitive) == 0
        || nombre.compare(QStringLiteral("Id_TmpCompDet"), Qt::CaseInsensitive) == 0
        || nombre.compare(QStringLiteral("ChkValidate"), Qt::CaseInsensitive) == 0;
}

QVariantList filaActual(const platform::Dataset &d, int fila)
{
    QVariantList r;
    for (int i = 0; i < d.fieldCount(); ++i)
        r << d.valueAt(fila, i);
    return r;
}

QVariant valorSucursal(const char *campo, const QVariant &defecto)
{
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return defecto;
    platform::Field *f = DtMod->MyTSucursales->findField(QString::fromLatin1(campo));
    return (f && !f->isNull()) ? f->value() : defecto;
}

// What a value written into a column of a draft table becomes there: the CAST target (empty:
// the value as it is) and whether the column drops trailing blanks (CHAR).
struct TTipoColumna
{
    QString cast;
    bool recortar = false;
    // The same, for the conversion done here (ValorComoColumna).
    enum class TClase { Otra, Entero, Decimal, Texto, Fecha, Hora, FechaHora, Doble };
    TClase clase = TClase::Otra;
    bool sinSigno = false;
    int largo = -1; // characters; -1: a text without limit
    QString juego;
    int digitos = 0, decimales = 0, fraccion = 0;
};

// The columns of a draft table by lower-case name, read once per database.
const QHash<QString, TTipoColumna> &tiposColumnas(const QString &tabla)
{
    static QHash<QString, QHash<QString, TTipoColumna>> leidas;
    const QString clave
        = DtMod->MyConnection->sqlDatabase().databaseName() + u'.' + tabla.toLower();
    if (const auto it = leidas.constFind(clave); it != leidas.constEnd())
        return *it;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT LOWER(COLUMN_NAME) AS Nombre, LOWER(DATA_TYPE) "
                                            "AS Tipo, LOWER(COLUMN_TYPE) AS Columna,"),
        QStringLiteral("  CHARACTER_MAXIMUM_LENGTH AS Largo, CHARACTER_SET_NAME AS Juego,"),
        QStringLiteral("  NUMERIC_PRECISION AS Digitos, NUMERIC_SCALE AS Decimales, "
                       "DATETIME_PRECISION AS Fraccion"),
        QStringLiteral("FROM information_schema.COLUMNS"),
        QStringLiteral("WHERE (TABLE_SCHEMA = DATABASE())AND(TABLE_NAME = :tabla)") });
    q->paramByName(QStringLiteral("tabla")).setAsString(tabla);
    q->open();
    QHash<QString, TTipoColumna> tipos;
    for (q->first(); !q->eof(); q->next()) {
        const QString tipo = TextoCampo(*q, "Tipo");
        TTipoColumna t;
        using C = TTipoColumna::TClase;
        if (tipo == QLatin1String("decimal")) {
            t.digitos = int(EnteroCampo(*q, "Digitos"));
            t.decimales = int(EnteroCampo(*q, "Decimales"));
            t.cast = QStringLiteral("DECIMAL(%1,%2)").arg(t.digitos).arg(t.decimales);
            t.clase = C::Decimal;
        } else if (tipo.endsWith(QLatin1String("int"))) {
            t.sinSigno = TextoCampo(*q, "Columna").contains(QLatin1String("unsigned"));
            t.cast = t.sinSigno ? QStringLiteral("UNSIGNED") : QStringLiteral("SIGNED");
            t.clase = C::Entero;
        } else if (tipo == QLatin1String("char") || tipo == QLatin1String("varchar")) {
            t.largo = int(EnteroCampo(*q, "Largo"));
            t.juego = TextoCampo(*q, "Juego");
            t.cast = QStringLiteral("CHAR(%1) CHARACTER SET %2").arg(t.largo).arg(t.juego);
            t.recortar = tipo == QLatin1String("char");
            t.clase = C::Texto;
        } else if (tipo.endsWith(QLatin1String("text"))) {
            t.juego = TextoCampo(*q, "Juego");
            t.cast = QStringLiteral("CHAR CHARACTER SET ") + t.juego;
            t.clase = C::Texto;
        } else if (tipo == QLatin1String("date") || tipo == QLatin1String("time")) {
            t.cast = tipo.toUpper();
            t.clase = tipo == QLatin1String("date") ? C::Fecha : C::Hora;
        } else if (tipo == QLatin1String("datetime") || tipo == QLatin1String("timestamp")) {
            t.fraccion = int(EnteroCampo(*q, "Fraccion"));
            t.cast = QStringLiteral("DATETIME(%1)").arg(t.fraccion);
            t.clase = C::FechaHora;
        } else if (tipo == QLatin1String("double")) {
            t.cast = QStringLiteral("DOUBLE");
            t.clase = C::Doble;
        }
        tipos.insert(TextoCampo(*q, "Nombre"), t);
    }
    return *leidas.insert(clave, tipos);
}

// A decimal text rounded to the column's places, half away from zero as the server's conversion
// rounds, written with exactly those places; nothing when it is not plain decimal text or does
// not fit the column, and the server is asked.
std::optional<QString> decimalDeColumna(const QString &texto, int digitos, int decimales)
{
    if (decimales > TImporte::Escala)
        return std::nullopt;
    const std::optional<TImporte> v
        = TImporte::ParseRedondeando(texto, decimales, TModoRedondeo::MitadAlejandoseDeCero);
    // Beyond the column's digits the server saturates: left to it.
    if (!v || (v->Abs() >= TImporte(1) && v->DigitosEnteros() > digitos - decimales))
        return std::nullopt;
    return v->toString(decimales);
}

// A text the column's character set holds as it is: the server would put '?' for the others.
bool textoCabeEnJuego(const QString &t, const QString &juego)
{
    if (juego == QLatin1String("utf8mb4"))
        return true;
    if (juego == QLatin1String("utf8mb3") || juego == QLatin1String("utf8"))
        return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isSurrogate(); });
    // The server's latin1 is Windows-1252: its letters past 0x7F other than Latin-1's are left
    // to the server.
    if (juego == QLatin1String("latin1"))
        return std::all_of(t.begin(), t.end(), [](QChar c) {
            return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
        });
    return false;
}

// A value as its column holds it once written (what the CAST of filaComoColumnas gives),
// computed here; nothing when that is not certain, and the server is asked.
std::optional<QVariant> valorComoColumna(const QVariant &v, const TTipoColumna &t)
{
    using C = TTipoColumna::TClase;
    const QVariant x = valorSql(v);
    if (x.isNull())
        return QVariant();
    const int tipo = x.typeId();
    const bool entero = tipo == QMetaType::Int || tipo == QMetaType::LongLong
        || tipo == QMetaType::UInt || tipo == QMetaType::ULongLong;
    switch (t.clase) {
    case C::Entero: {
        if (!entero)
            return std::nullopt;
        if (t.sinSigno) {
            if ((tipo == QMetaType::Int || tipo == QMetaType::LongLong) && x.toLongLong() < 0)
                return std::nullopt;
            return QVariant(x.toULongLong());
        }
        if (tipo == QMetaType::ULongLong && x.toULongLong() > quint64(INT64_MAX))
            return std::nullopt;
        return QVariant(x.toLongLong());
    }
    case C::Decimal: {
        if (tipo != QMetaType::QString && !entero)
            return std::nullopt;
        const auto d = decimalDeColumna(x.toString(), t.digitos, t.decimales);
        return d ? std::optional<QVariant>(*d) : std::nullopt;
    }
    case C::Texto: {
        if (tipo != QMetaType::QString && !entero)
            return std::nullopt;
        QString s = x.toString();
        if (!textoCabeEnJuego(s, t.juego))
            return std::nullopt;
        if (t.largo >= 0 && s.size() > t.largo) {
            if (std::any_of(s.begin(), s.end(), [](QChar c) { return c.isSurrogate(); }))
                return std::nullopt;
            s.truncate(t.largo);
        }
        if (t.recortar)
            while (s.endsWith(u' '))
                s.chop(1);
        return QVariant(s);
    }
    case C::Fecha: {
        if (tipo != QMetaType::QDate && tipo != QMetaType::QDateTime)
            return std::nullopt;
        const QDate d = tipo == QMetaType::QDate ? x.toDate() : x.toDateTime().date();
        if (!d.isValid())
            return QVariant();
        if (d.year() < 1 || d.year() > 9999)
            return std::nullopt;
        return QVariant(d);
    }
    case C::FechaHora: {
        QDateTime d;
        if (tipo == QMetaType::QDate)
            d = x.toDate().startOfDay();
        else if (tipo == QMetaType::QDateTime)
            d = x.toDateTime();
        else
            return std::nullopt;
        if (!d.isValid())
            return QVariant();
        // Fractions the column cuts are left to the server's rule.
        if (d.date().year() < 1 || d.date().year() > 9999
            || (d.time().msec() != 0 && t.fraccion < 3))
            return std::nullopt;
        return QVariant(d);
    }
    case C::Hora: {
        if (tipo != QMetaType::QTime)
            return std::nullopt;
        const QTime h = x.toTime();
        if (!h.isValid())
            return QVariant();
        return QVariant(QTime(h.hour(), h.minute(), h.second()));
    }
    case C::Doble:
        if (tipo != QMetaType::Double && !entero)
            return std::nullopt;
        return QVariant(x.toDouble());
    case C::Otra:
        // Bytes go as they are, as in the SELECT.
        if (tipo == QMetaType::QByteArray)
            return x;
        break;
    }
    return std::nullopt;
}

// One row of a dataset as its table's columns hold it, by column name; nothing when some value
// is left to the server.
std::optional<TComprobanteTmp::TFilaEnMemoria> filaComoValores(
    const platform::Dataset &d, int fila, const QHash<QString, TTipoColumna> &tipos)
{
    TComprobanteTmp::TFilaEnMemoria r;
    r.reserve(d.fieldCount());
    for (int i = 0; i < d.fieldCount(); ++i) {
        const QString &nombre = d.field(i).name();
        const auto t = tipos.constFind(nombre.toLower());
        if (t == tipos.constEnd())
            return std::nullopt;
        std::optional<QVariant> valor = valorComoColumna(d.valueAt(fila, i), *t);
        if (!valor)
            return std::nullopt;
        r.append({ nombre, std::move(*valor) });
    }
    return r;
}

// One row of a dataset as a SELECT of its values as its table's columns hold them.
QString filaComoColumnas(
    const platform::Dataset &d, int fila, const QHash<QString, TTipoColumna> &tipos)
{
    const QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    QStringList columnas;
    columnas.reserve(d.fieldCount());
    for (int i = 0; i < d.fieldCount(); ++i) {
        const QString &nombre = d.field(i).name();
        QString valor = platform::sqlLiteral(db, valorSql(d.valueAt(fila, i)));
        if (const auto t = tipos.constFind(nombre.toLower());
            t != tipos.constEnd() && !t->cast.isEmpty()) {
            valor = QStringLiteral("CAST(%1 AS %2)").arg(valor, t->cast);
            if (t->recortar)
                valor = QStringLiteral("RTRIM(%1)").arg(valor);
        }
        columnas << valor + QStringLiteral(" AS `") + nombre + u'`';
    }
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", "));
}

} // namespace

// A live query of the draft that can be edited in memory: then none of its columns is the
// table's, so a post writes nothing and reads nothing back.
class TConsultaBorrador : public platform::Query
{
public:
    TConsultaBorrador(
        QObject *padre, const char *nombre, const QString &tabla, const QString &clave)
        : platform::Query(DtMod ? DtMod->MyConnection : nullptr, padre)
    {
        setObjectName(QLatin1String(nombre));
        setUpdatingTable(tabla);
        setKeyFields(clave);
    }
    void FijarEnMemoria(bool enMemoria)
    {
        m_enMemoria = enMemoria;
        setUpdatingTable(updatingTable()); // the writable columns are found again
    }
    // The next open sends this text instead of the query's own (statements that end in the
    // query's read), once.
    void LeerTras(const QString &texto) { m_primeraLectura = texto; }

protected:
    QString selectStatement() const override
    {
        if (m_primeraLectura.isEmpty())
            return platform::Query::selectStatement();
        return std::exchange(m_primeraLectura, QString());
    }
    QStringList updatingOrigins() const override
    {
        return m_enMemoria ? QStringList() : platform::Query::updatingOrigins();
    }

private:
    bool m_enMemoria = false;
    mutable QString m_primeraLectura;
};

const QStringList &TablasComprobanteTmp()
{
    static const QStringList tablas { QStringLiteral("TMP_ComprobanteDetalle"),
        QStringLiteral("TMP_CompDetalleLotes"), QStringLiteral("TMP_CompDetalleLotesSeries"),
        QStringLiteral("TMP_CompDetalleVehiculos"), QStringLiteral("TMP_CompOtrosTributos"),
        QStringLiteral("TMP_CompExpImp"), QStringLiteral("TMP_Comprobante") };
    return tablas;
}

QStringList SqlActualizarRenglonesTmp(const QStringList &filas, const QStringList &sets)
{
    return { QStringLiteral("UPDATE TMP_ComprobanteDetalle AS D"),
        QStringLiteral("JOIN (") + filas.join(QStringLiteral(" UNION ALL "))
            + QStringLiteral(") AS V"),
        QStringLiteral("  ON (V.Id = D.Id_TmpCompDet)"),
        QStringLiteral("SET ") + sets.join(QStringLiteral(", ")) };
}

TComprobanteTmp::TComprobanteTmp(QObject *parent)
    : QObject(parent)
    , MyQCompTMP(new TConsultaBorrador(
          this, "MyQCompTMP", QStringLiteral("TMP_Comprobante"), QStringLiteral("Id_TmpComp")))
    , MyQCompDetTMP(new TConsultaBorrador(this, "MyQCompDetTMP",
          QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("Id_TmpCompDet")))
    , MyQCompDetLotesTMP(CrearConsultaDtMod(this, "MyQCompDetLotesTMP"))
    , MyQCompDetLotesSeriesTMP(CrearConsultaDtMod(this, "MyQCompDetLotesSeriesTMP"))
    , MyQCompTMPOtrosTributos(CrearConsultaDtMod(this, "MyQCompTMPOtrosTributos"))
    , MyQCompTMPExpImp(CrearConsultaDtMod(this, "MyQCompTMPExpImp"))
    , m_cab(static_cast<TConsultaBorrador *>(MyQCompTMP))
    , m_det(static_cast<TConsultaBorrador *>(MyQCompDetTMP))
{ }

TComprobanteTmp::TDefectos TComprobanteTmp::DefectosSesion(bool afectoStock)
{
    TDefectos d;
    d.IdEntidad = GetIdEntidad();
    d.IdSucursal = GetIdSucursal();
    d.FConIVAIncluido = valorSucursal("EditarArticulosPrecioFinal", false).toBool();
    d.PrecioSeleccionado = valorSucursal("PrecioFactCliente", 2).toInt();
    d.AfectoStock = afectoStock;
    d.Responsable = NombreUsuarioActual().left(40);
    return d;
}

namespace {

// The new draft's statements: the header (one statement: the row never exists without its
// defaults and its first heartbeat), the id this connection's insert took kept in a session
// variable, and the empty lines keyed by it.
void prepararInsercion(platform::Query &ins, const TComprobanteTmp::TDefectos &d)
{
    ins.setSql({ QStringLiteral("INSERT INTO TMP_Comprobante"),
        QStringLiteral("  (Id_Entidad, Id_Sucursal, Estado, CodCondIVA, TipoDocEmpresa,"),
        QStringLiteral("   FConIVAIncluido, PrecioSeleccionado, AfectoStock, Responsable,"
                       " ChkValidate)"),
        QStringLiteral("VALUES (:ent, :suc, 98, 1, 99, :coniva, :precio, :stock, :resp, NOW());"),
        QStringLiteral("SET @IdTmpCompNuevo = LAST_INSERT_ID()") });
    if (d.Renglones > 0) {
        QStringList filas;
        for (int nro = 1; nro <= d.Renglones; ++nro)
            filas << QStringLiteral("(@IdTmpCompNuevo, %1)").arg(nro);
        ins.addSql(QStringLiteral(";INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon)"));
        ins.addSql(QStringLiteral("VALUES ") + filas.join(u','));
    }
    ins.paramByName(QStringLiteral("ent")).setAsInteger(d.IdEntidad);
    ins.paramByName(QStringLiteral("suc")).setAsInteger(d.IdSucursal);
    ins.paramByName(QStringLiteral("coniva")).setAsBoolean(d.FConIVAIncluido);
    ins.paramByName(QStringLiteral("precio")).setAsInteger(d.PrecioSeleccionado);
    ins.paramByName(QStringLiteral("stock")).setAsBoolean(d.AfectoStock);
    ins.paramByName(QStringLiteral("resp")).setAsString(d.Responsable);
}

} // namespace

qint64 TComprobanteTmp::InsertarCabecera(platform::Connection &conexion, const TDefectos &d)
{
    platform::Query ins(&conexion);
    prepararInsercion(ins, d);
    ins.execSql();
    // The id the server gave this connection's insert comes with its reply: never another
    // workstation's row.
    if (ins.lastInsertId() <= 0)
        throw platform::DatabaseError(QStringLiteral("El servidor no dio el número del borrador."));
    return ins.lastInsertId();
}

qint64 TComprobanteTmp::Crear(const TDefectos &d)
{
    // The header's first read goes in the round trip of the insert, by the id the connection's
    // insert took: never another workstation's row.
    platform::Query ins(DtMod->MyConnection);
    prepararInsercion(ins, d);
    m_id = 0;
    m_cab->LeerTras(ins.expandedSql()
        + QStringLiteral(";\nSELECT * FROM TMP_Comprobante WHERE (Id_TmpComp = @IdTmpCompNuevo) "
                         "LIMIT 1"));
    NoGravadoVerificado = {};
    m_presenciaEscrita = false;
    AbrirConsultas(!d.EnMemoria);
    m_preparados = d.Renglones > 0 ? MyQCompDetTMP->recordCount() : 0;
    m_tomados = 0;
    return m_id;
}

void TComprobanteTmp::DiferirEscrituras(bool diferir)
{
    if (diferir == m_diferido)
        return;
    if (diferir) {
        m_cabeceraLeida.reset();
        if (MyQCompTMP->isActive() && !MyQCompTMP->isEmpty())
            m_cabeceraLeida = filaActual(*MyQCompTMP, MyQCompTMP->recNo() - 1);
        m_renglonesLeidos.clear();
        for (int fila = 0; MyQCompDetTMP->isActive() && fila < MyQCompDetTMP->recordCount(); ++fila)
            m_renglonesLeidos << filaActual(*MyQCompDetTMP, fila);
        m_cab->FijarEnMemoria(true);
        m_det->FijarEnMemoria(true);
        m_diferido = true;
        return;
    }
    for (platform::Query *q : { MyQCompTMP, MyQCompDetTMP })
        if (q->isEditing())
            q->post();
    m_cab->FijarEnMemoria(false);
    m_det->FijarEnMemoria(false);
    m_diferido = false;
    m_preparados = m_tomados = 0;
    // Written out, the draft is read as any other from here on.
    AbrirAuxiliares();
    // The header and the lines that changed, in one round trip that ends reading whether the
    // header is there.
    auto q = ConsultaDtMod();
    QStringList sentencias;
    EscribirCabeceraCambiada(*q, sentencias);
    EscribirRenglonesCambiados(*q, sentencias);
    if (sentencias.isEmpty())
        return;
    sentencias << QStringLiteral("SELECT COUNT(*) AS n FROM TMP_Comprobante WHERE (Id_TmpComp = "
                                 ":idcab)");
    q->paramByName(QStringLiteral("idcab")).setAsInteger(m_id);
    q->setSql({ sentencias.join(QStringLiteral(";\n")) });
    q->open();
    m_presenciaEscrita = EnteroCampo(*q, "n") > 0;
}

void TComprobanteTmp::EscribirCabeceraCambiada(platform::Query &q, QStringList &sentencias)
{
    platform::Query &cab = *MyQCompTMP;
    const std::optional<QVariantList> leida = std::exchange(m_cabeceraLeida, std::nullopt);
    if (!cab.isActive() || cab.isEmpty())
        return;
    const int fila = cab.recNo() - 1;
    QStringList sets;
    for (int i = 0; i < cab.fieldCount(); ++i) {
        const QString nombre = cab.field(i).name();
        const QVariant v = cab.valueAt(fila, i);
        if (esColumnaPropia(nombre) || (leida && i < leida->size() && mismoValor(v, (*leida)[i])))
            continue;
        const QString param = QStringLiteral("c%1").arg(i);
        sets << QStringLiteral("`%1` = :%2").arg(nombre, param);
        q.paramByName(param).setValue(valorSql(v));
    }
    if (sets.isEmpty())
        return;
    sentencias << QStringLiteral("UPDATE TMP_Comprobante SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE (Id_TmpComp = :id)");
    q.paramByName(QStringLiteral("id")).setAsInteger(m_id);
}

void TComprobanteTmp::EscribirRenglonesCambiados(platform::Query &q, QStringList &sentencias)
{
    platform::Query &d = *MyQCompDetTMP;
    const QList<QVariantList> leidos = std::exchange(m_renglonesLeidos, {});
    if (!d.isActive() || d.isEmpty())
        return;
    const int posId = d.fieldByName(QStringLiteral("Id_TmpCompDet")).index();
    // Each line by its key with the columns it changed: the server finds each row by its key
    // instead of building and joining a table of every line's values.
    for (int fila = 0; fila < d.recordCount(); ++fila) {
        const QString n = QString::number(fila);
        QStringList sets;
        for (int i = 0; i < d.fieldCount(); ++i) {
            if (esColumnaPropia(d.field(i).name())
                || (fila < leidos.size() && mismoValor(d.valueAt(fila, i), leidos[fila].value(i))))
                continue;
            const QString param = QStringLiteral("v%1_%2").arg(n).arg(i);
            sets << QStringLiteral("`%1` = :%2").arg(d.field(i).name(), param);
            q.paramByName(param).setValue(valorSql(d.valueAt(fila, i)));
        }
        if (sets.isEmpty())
            continue;
        q.paramByName(QStringLiteral("i") + n).setValue(d.valueAt(fila, posId));
        sentencias << QStringLiteral("UPDATE TMP_ComprobanteDetalle SET ")
                + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE (Id_TmpCompDet = :i") + n
                + QStringLiteral(")");
    }
}

void TComprobanteTmp::PrepararRenglones(int n)
{
    if (n > 0 && m_preparados == n && m_tomados == 0)
        return;
    m_preparados = m_tomados = 0;
    if (n <= 0 || m_id == 0)
        return;
    QStringList filas;
    for (int nro = 1; nro <= n; ++nro)
        filas << QStringLiteral("(:id, %1)").arg(nro);
    auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, "
                                            "NroRenglon)"),
        QStringLiteral("VALUES ") + filas.join(u',') });
    q->paramByName(QStringLiteral("id")).setAsInteger(m_id);
    q->execSql();
    MyQCompDetTMP->refresh();
    m_renglonesLeidos.clear();
    for (int fila = 0; fila < MyQCompDetTMP->recordCount(); ++fila)
        m_renglonesLeidos << filaActual(*MyQCompDetTMP, fila);
    m_preparados = n;
}

QString TComprobanteTmp::SqlCabeceraEnMemoria() const
{
    if (!MyQCompTMP->isActive() || MyQCompTMP->isEmpty())
        return {};
    return filaComoColumnas(
        *MyQCompTMP, MyQCompTMP->recNo() - 1, tiposColumnas(QStringLiteral("TMP_Comprobante")));
}

QList<int> TComprobanteTmp::RenglonesEnOrden() const
{
    platform::Query &d = *MyQCompDetTMP;
    QList<int> filas;
    if (!d.isActive() || d.isEmpty())
        return filas;
    const int nro = d.fieldByName(QStringLiteral("NroRenglon")).index();
    const int id = d.fieldByName(QStringLiteral("Id_TmpCompDet")).index();
    // In the order the lines are read from the table: by number, then by id.
    for (int fila = 0; fila < d.recordCount(); ++fila)
        filas << fila;
    std::stable_sort(filas.begin(), filas.end(), [&](int a, int b) {
        const auto clave = [&](int f) {
            return std::pair(d.valueAt(f, nro).toLongLong(), d.valueAt(f, id).toLongLong());
        };
        return clave(a) < clave(b);
    });
    return filas;
}

QString TComprobanteTmp::SqlRenglonesEnMemoria() const
{
    const auto &tipos = tiposColumnas(QStringLiteral("TMP_ComprobanteDetalle"));
    QStringList selects;
    for (int fila : RenglonesEnOrden())
        selects << filaComoColumnas(*MyQCompDetTMP, fila, tipos);
    return selects.join(QStringLiteral("\nUNION ALL "));
}

std::optional<TComprobanteTmp::TFilaEnMemoria> TComprobanteTmp::ValoresCabeceraEnMemoria() const
{
    if (!MyQCompTMP->isActive() || MyQCompTMP->isEmpty())
        return std::nullopt;
    return filaComoValores(
        *MyQCompTMP, MyQCompTMP->recNo() - 1, tiposColumnas(QStringLiteral("TMP_Comprobante")));
}

std::optional<QList<TComprobanteTmp::TFilaEnMemoria>>
TComprobanteTmp::ValoresRenglonesEnMemoria() const
{
    const auto &tipos = tiposColumnas(QStringLiteral("TMP_ComprobanteDetalle"));
    QList<TFilaEnMemoria> filas;
    for (int fila : RenglonesEnOrden()) {
        auto valores = filaComoValores(*MyQCompDetTMP, fila, tipos);
        if (!valores)
            return std::nullopt;
        filas << std::move(*valores);
    }
    return filas;
}

int TComprobanteTmp::TomarRenglonPreparado()
{
    if (!m_diferido || m_tomados >= m_preparados || m_tomados >= MyQCompDetTMP->recordCount())
        return 0;
    return ++m_tomados;
}

namespace {

void prepararConsulta(platform::Query *q, qint64 id, const QString &tabla, const QString &orden)
{
    q->close();
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tabla,
        QStringLiteral("WHERE (Id_TmpComp = :id)") };
    if (!orden.isEmpty())
        sql << orden;
    q->setSql(sql);
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
}

} // namespace

void TComprobanteTmp::AbrirConsultas(bool auxiliares)
{
    const auto abrir = [this](platform::Query *q, const QString &tabla, const QString &orden) {
        prepararConsulta(q, m_id, tabla, orden);
        q->open();
    };
    abrir(MyQCompTMP, QStringLiteral("TMP_Comprobante"), QStringLiteral("LIMIT 1"));
    if (m_id == 0) {
        // Read with the insert: its id is the row's.
        m_id = MyQCompTMP->isEmpty()
            ? 0
            : MyQCompTMP->fieldByName(QStringLiteral("Id_TmpComp")).asInteger();
        if (m_id <= 0)
            throw platform::DatabaseError(
                QStringLiteral("El servidor no dio el número del borrador."));
        MyQCompTMP->paramByName(QStringLiteral("id")).setAsInteger(m_id);
    }
    abrir(MyQCompDetTMP, QStringLiteral("TMP_ComprobanteDetalle"),
        QStringLiteral("ORDER BY NroRenglon, Id_TmpCompDet"));
    // Left closed, each is still set on this draft: whoever refreshes one reads it.
    prepararConsulta(MyQCompDetLotesTMP, m_id, QStringLiteral("TMP_CompDetalleLotes"), {});
    prepararConsulta(
        MyQCompDetLotesSeriesTMP, m_id, QStringLiteral("TMP_CompDetalleLotesSeries"), {});
    prepararConsulta(MyQCompTMPOtrosTributos, m_id, QStringLiteral("TMP_CompOtrosTributos"), {});
    prepararConsulta(MyQCompTMPExpImp, m_id, QStringLiteral("TMP_CompExpImp"), {});
    m_auxiliaresPendientes = true;
    if (auxiliares)
        AbrirAuxiliares();
}

void TComprobanteTmp::AbrirAuxiliares()
{
    if (!std::exchange(m_auxiliaresPendientes, false))
        return;
    for (platform::Query *q :
        { MyQCompDetLotesTMP, MyQCompDetLotesSeriesTMP, MyQCompTMPOtrosTributos, MyQCompTMPExpImp })
        q->open();
}

void TComprobanteTmp::CerrarConsultas()
{
    for (platform::Query *q : { MyQCompTMP, MyQCompDetTMP, MyQCompDetLotesTMP,
             MyQCompDetLotesSeriesTMP, MyQCompTMPOtrosTributos, MyQCompTMPExpImp }) {
        if (q->isEditing())
            q->cancel();
        q->close();
    }
    m_presenciaEscrita = false;
    m_auxiliaresPendientes = false;
    // What was edited in memory goes with the draft.
    m_cab->FijarEnMemoria(false);
    m_det->FijarEnMemoria(false);
    m_diferido = false;
    m_cabeceraLeida.reset();
    m_renglonesLeidos.clear();
}

void TComprobanteTmp::Borrar()
{
    CerrarConsultas();
    if (m_id == 0)
        return;
    // Alone, the statement is atomic by itself; inside a caller's unit (whose table locks would
    // not name its aliases) the draft goes table by table in that unit.
    if (platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) == 0
        && BorrarEnUnaSentencia()) {
        m_id = 0;
        return;
    }
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    for (const QString &tabla : TablasComprobanteTmp())
        EjecutarEnUnidad(
            { QStringLiteral("DELETE FROM ") + tabla, QStringLiteral("WHERE (Id_TmpComp = :id)") },
            [this](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(m_id); });
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText());
    m_id = 0;
}

void TComprobanteTmp::Soltar()
{
    CerrarConsultas();
    m_id = 0;
}

void TComprobanteTmp::BorrarBorradores(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    QStringList lista;
    for (qint64 id : ids)
        lista << QString::number(id);
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    for (const QString &tabla : TablasComprobanteTmp())
        EjecutarEnUnidad({ QStringLiteral("DELETE FROM ") + tabla,
            QStringLiteral("WHERE (Id_TmpComp IN (%1))").arg(lista.join(u',')) });
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText());
}

bool TComprobanteTmp::BorrarEnUnaSentencia()
{
    // The tables with rows per line would multiply each other in one join: the statement deletes
    // the draft only when it has none of their rows (and its header is there).
    const QStringList porRenglon { QStringLiteral("TMP_CompDetalleLotes"),
        QStringLiteral("TMP_CompDetalleLotesSeries"), QStringLiteral("TMP_CompDetalleVehiculos") };
    QStringList alias { QStringLiteral("B") }, joins;
    QStringList condiciones { QStringLiteral("(B.Id_TmpComp = :id)") };
    for (const QString &tabla : TablasComprobanteTmp()) {
        if (tabla.compare(QStringLiteral("TMP_Comprobante"), Qt::CaseInsensitive) == 0)
            continue;
        if (porRenglon.contains(tabla, Qt::CaseInsensitive)) {
            condiciones
                << QStringLiteral("NOT EXISTS(SELECT 1 FROM %1 WHERE Id_TmpComp = :id)").arg(tabla);
            continue;
        }
        const QString a = QStringLiteral("T%1").arg(joins.size());
        alias << a;
        joins
            << QStringLiteral("LEFT JOIN %1 AS %2 ON (%2.Id_TmpComp = B.Id_TmpComp)").arg(tabla, a);
    }
    auto borrar = ConsultaDtMod({ QStringLiteral("DELETE ") + alias.join(QStringLiteral(", ")),
        QStringLiteral("FROM TMP_Comprobante AS B"), joins.join(u' '),
        QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" AND ")) });
    borrar->paramByName(QStringLiteral("id")).setAsInteger(m_id);
    return borrar->execSql() > 0;
}

bool TComprobanteTmp::Existe() const
{
    if (m_id == 0)
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT 1 FROM TMP_Comprobante"),
        QStringLiteral("WHERE (Id_TmpComp = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(m_id);
    q->open();
    return !q->isEmpty();
}

void TComprobanteTmp::PurgarComprobantesTmp()
{
    // The stale drafts are found by a plain read and deleted by key: a DELETE that scans the
    // shared tables would lock every row it reads, so that other workstations' drafts and saves
    // waited for it, or deadlocked with it.
    const auto ids = [](const QStringList &sql, int umbral) {
        auto q = ConsultaDtMod(sql);
        if (umbral >= 0)
            q->paramByName(QStringLiteral("umbral")).setAsInteger(umbral);
        q->open();
        QStringList lista;
        for (q->first(); !q->eof(); q->next())
            lista << QString::number(q->field(0).asInteger());
        return lista.join(u',');
    };
    // The server's clock on both sides: heartbeats are written with NOW() as well.
    const QString vencido = QStringLiteral(
        "((ChkValidate <= NOW() - INTERVAL :umbral SECOND) OR (ChkValidate IS NULL))");
    const int umbral = TiemposComprobanteTmp().UmbralPurgaSeg;
    const QString cabeceras = ids({ QStringLiteral("SELECT Id_TmpComp FROM TMP_Comprobante"),
                                      QStringLiteral("WHERE ") + vencido },
        umbral);
    if (!cabeceras.isEmpty()) {
        // A draft that beat meanwhile stays.
        auto cab = ConsultaDtMod({ QStringLiteral("DELETE FROM TMP_Comprobante"),
            QStringLiteral("WHERE (Id_TmpComp IN (%1)) AND ").arg(cabeceras) + vencido });
        cab->paramByName(QStringLiteral("umbral")).setAsInteger(umbral);
        cab->execSql();
    }
    for (const QString &tabla : TablasComprobanteTmp()) {
        if (tabla.compare(QStringLiteral("TMP_Comprobante"), Qt::CaseInsensitive) == 0)
            continue;
        // Draft ids are never reused: rows without their header stay orphaned.
        const QString huerfanos = ids({ QStringLiteral("SELECT DISTINCT Id_TmpComp FROM ") + tabla,
                                          QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM "
                                                         "TMP_Comprobante AS T"),
                                          QStringLiteral("                  WHERE T.Id_TmpComp = ")
                                              + tabla + QStringLiteral(".Id_TmpComp)") },
            -1);
        if (huerfanos.isEmpty())
            continue;
        auto q = ConsultaDtMod({ QStringLiteral("DELETE FROM ") + tabla,
            QStringLiteral("WHERE Id_TmpComp IN (%1)").arg(huerfanos) });
        q->execSql();
    }
}

void TComprobanteTmp::CrearTablaImagenesCompra()
{
    DtMod->MyConnection->execute(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CompsImgTmp"));
    DtMod->MyConnection->execute(QStringLiteral(
        "CREATE TEMPORARY TABLE CompsImgTmp(IdCompTMP BIGINT, FileBin LONGBLOB DEFAULT NULL)"));
}
