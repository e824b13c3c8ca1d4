#include "vouchers/altacomprobantes.h"

#include "foundation/dtmod.h"
#include "foundation/insercionfilas.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/usuarios.h"
#include "vouchers/columnascomprobante.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QSqlDatabase>

#include <algorithm>
#include <limits>

namespace {

const QString kTablaLog = QStringLiteral("COMPROBANTES");
// Facturas is written and the index copy made under this one lock.
const QString kBloqueoAlta = QStringLiteral("Facturas WRITE, ComprobantesINX WRITE, DBInfo READ");

QString nombreParam(const detail::TColumnaComprobante &c)
{
    return QString::fromLatin1(c.columna);
}

// Every column is bound; the insertion leaves the id unused.
void enlazarColumnas(platform::Query &q, const TRComprobante &comp)
{
    for (const detail::TColumnaComprobante &c : detail::ColumnasComprobante())
        detail::EnlazarColumna(c, comp, q.paramByName(nombreParam(c)));
}

// The insertion's columns up to VALUES; the values go as literals, the way a query writes its
// parameters (a hundred named parameters cost the save more than the row itself).
const QString &sqlColumnasInsercion()
{
    static const QString columnas = [] {
        QStringList nombres;
        for (const detail::TColumnaComprobante &c : detail::ColumnasComprobante())
            if (QLatin1String(c.columna) != QLatin1String("Id_Comprobante"))
                nombres << nombreParam(c);
        return QStringLiteral("INSERT INTO Facturas(") + nombres.join(u',')
            + QStringLiteral(", CompletoMySql)\nVALUES");
    }();
    return columnas;
}

// The row's values as one literal tuple. A value the server cannot take is thrown.
QString valoresInsercion(const QSqlDatabase &db, const TRComprobante &comp)
{
    QString sql = QStringLiteral("(");
    platform::Param valor;
    for (const detail::TColumnaComprobante &c : detail::ColumnasComprobante()) {
        if (QLatin1String(c.columna) == QLatin1String("Id_Comprobante"))
            continue;
        valor.clear();
        detail::EnlazarColumna(c, comp, valor);
        sql += platform::sqlLiteral(db, valor.value(), valor.isDecimal()) + u',';
    }
    return sql + QStringLiteral("FALSE)");
}

QStringList sqlActualizacion()
{
    QStringList asignaciones;
    for (const detail::TColumnaComprobante &c : detail::ColumnasComprobante()) {
        if (QLatin1String(c.columna) == QLatin1String("Id_Comprobante"))
            continue;
        asignaciones << nombreParam(c) + QStringLiteral(" = :") + nombreParam(c);
    }
    return { QStringLiteral("UPDATE Facturas"),
        QStringLiteral("  SET ") + asignaciones.join(QStringLiteral(",\n      ")),
        QStringLiteral("WHERE (Id_Comprobante = :Id_Comprobante);") };
}

// The index copy of stored vouchers (`donde` picks them from Facturas); a retention certificate
// of VAT (52) keeps its total as the VAT of the copy.
QStringList sqlIndice(const QString &donde)
{
    return {
        QStringLiteral("INSERT INTO ComprobantesINX(Id_Comp, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                       "TipoComp, Id_Empresa, Id_Vendedor, CodDivisa, CotDivisa, Fecha, FechaLIVA, "
                       "SubTotal, Saldo, IVA, Total, Estado)"),
        QStringLiteral(
            "SELECT Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
            "Id_Empresa, Id_Vendedor, Divisa, CotizacionDivisa, Fecha, FechaLibroIVA, "
            "SubTotal, Saldo, IF(TipoComprobante = 52, Total, IVA), Total, Estado"),
        QStringLiteral("FROM Facturas WHERE ") + donde,
    };
}

// The company's date of last operation moves forward only.
void actualizarFechaUltimaOperEmpresa(qint32 idEmpresa, TDateTime fecha)
{
    if (idEmpresa == 0 || EsFechaVacia(fecha))
        return;
    auto q = ConsultaDtMod(
        { QStringLiteral("UPDATE Empresas"), QStringLiteral("  SET FechaUltimaOper = :fecha"),
            QStringLiteral("WHERE (Id_Empresa = :id)"),
            QStringLiteral("  AND ((FechaUltimaOper IS NULL)OR(FechaUltimaOper < :fecha));") });
    q->paramByName(QStringLiteral("fecha")).setAsDate(FechaAQDate(fecha));
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->execSql();
}

qint64 leerEntero(platform::Query &q)
{
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("Result")).asInteger();
}

} // namespace

namespace detail {

namespace {

// The row, the id its own insert got and, when that id is usable, its index copy; 0 when the
// server gave no usable id (the caller rolls back).
qint64 escribirCabecera(platform::Connection *conexion, const TRComprobante &comp)
{
    // The text holds no parameter left to bind: its values are literals already. The index copy
    // goes in the same round trip, of the row this connection's own insert just made.
    static const QString sqlIndiceUno
        = sqlIndice(QStringLiteral("(Id_Comprobante = LAST_INSERT_ID());")).join(u'\n');
    platform::Query insercion(conexion);
    insercion.setSqlText(sqlColumnasInsercion() + valoresInsercion(conexion->sqlDatabase(), comp)
        + QStringLiteral(";\n") + sqlIndiceUno);
    insercion.execSql();

    // The id this connection's own insert got (the client library has it from the insert's
    // reply): no other workstation can change it. Without a usable one the caller rolls back.
    const qint64 id = insercion.lastInsertId();
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        return 0;
    return id;
}

// The header in a unit of its own (joining the caller's), under `bloqueo` when it names tables;
// 0, with nothing kept, when it was refused.
qint32 insertarCabecera(
    platform::Connection *conexion, const TRComprobante &comp, const QString &bloqueo)
{
    platform::UnitOfWork unidad(conexion->sqlDatabase(), bloqueo);
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode(),
            bloqueo.isEmpty() ? QString() : QStringLiteral("LOCK TABLES ") + bloqueo);
    const qint64 id = escribirCabecera(conexion, comp);
    return id != 0 && unidad.commit() ? qint32(id) : 0;
}

} // namespace

qint32 InsertarCabeceraComprobante(platform::Connection *conexion, const TRComprobante &comp)
{
    return insertarCabecera(conexion, comp, kBloqueoAlta);
}

qint32 InsertarCabeceraEnUnidad(platform::Connection *conexion, const TRComprobante &comp)
{
    return insertarCabecera(conexion, comp, QString());
}

bool InsertarCabecerasEnUnidad(platform::Connection *conexion, std::vector<TRComprobante> &comps)
{
    if (comps.empty())
        return true;
    platform::UnitOfWork unidad(conexion->sqlDatabase());
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
    // The ids the server gives the rows of one statement: consecutive (this many apart) under the
    // traditional and consecutive lock modes; the interleaved mode may put another statement's
    // ids in between, so there each row goes in a statement of its own.
    platform::Query modo(conexion);
    modo.setSql({ QStringLiteral("SELECT @@SESSION.auto_increment_increment AS Incremento,"),
        QStringLiteral("  @@GLOBAL.innodb_autoinc_lock_mode AS Modo") });
    modo.open();
    const qint64 incremento = std::max<qint64>(1, EnteroCampo(modo, "Incremento"));
    const qint64 bloqueo = EnteroCampo(modo, "Modo");
    const int porSentencia = bloqueo == 0 || bloqueo == 1 ? 100 : 1;
    const QSqlDatabase db = conexion->sqlDatabase();
    const std::vector<qint64> primeros = InsertarFilasEnUnidad(
        conexion, sqlColumnasInsercion(), int(comps.size()),
        [&](int i) { return valoresInsercion(db, comps[size_t(i)]); }, porSentencia);
    QStringList ids;
    for (size_t i = 0; i < comps.size(); ++i) {
        const qint64 id
            = primeros[i / size_t(porSentencia)] + qint64(i % size_t(porSentencia)) * incremento;
        if (primeros[i / size_t(porSentencia)] <= 0 || id > std::numeric_limits<qint32>::max())
            return false; // the unit rolls back as it ends uncommitted
        comps[i].IdComprobante = qint32(id);
        ids << QString::number(id);
    }
    // The copies in the order of the ids, as one by one.
    EjecutarEnUnidad(conexion,
        sqlIndice(QStringLiteral("(Id_Comprobante IN (%1)) ORDER BY Id_Comprobante;")
                      .arg(ids.join(u','))));
    return unidad.commit();
}

void ActualizarCabeceraEn(platform::Connection *conexion, const TRComprobante &comp)
{
    static const QStringList sql = sqlActualizacion();
    platform::Query q(conexion);
    q.setSql(sql);
    enlazarColumnas(q, comp);
    q.execSql();

    platform::Query indice(conexion);
    indice.setSql({ QStringLiteral(
                        "UPDATE ComprobantesINX I JOIN Facturas F ON F.Id_Comprobante = I.Id_Comp"),
        QStringLiteral("  SET I.Id_Empresa = F.Id_Empresa, I.TipoComp = F.TipoComprobante, "
                       "I.Fecha = F.Fecha, I.FechaLIVA = F.FechaLibroIVA, I.SubTotal = F.SubTotal, "
                       "I.IVA = IF(F.TipoComprobante = 52, F.Total, F.IVA), I.Total = F.Total, "
                       "I.Estado = F.Estado"),
        QStringLiteral("WHERE (I.Id_Comp = :id);") });
    indice.paramByName(QStringLiteral("id")).setAsInteger(comp.IdComprobante);
    indice.execSql();
}

} // namespace detail

bool InsertarComprobante(TRComprobante &comp)
{
    comp.IdComprobante = 0;
    if (!DtModComprobantesListo())
        return false;
    const qint32 id = detail::InsertarCabeceraComprobante(DtMod->MyConnection, comp);
    if (id == 0) {
        MsjError(QStringLiteral(
            "Error obteniendo ultimo Id de Comprobante. Comuniquese al servicio técnico."));
        return false;
    }
    comp.IdComprobante = id;
    detail::CompletarAltaComprobante(comp);
    return true;
}

namespace {

bool tieneLogDeAlta(qint32 id)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT 1 FROM UsuariosLog"),
        QStringLiteral("WHERE (Tabla = :tabla)AND(Id_KeyTabla = :id)AND(Accion = 'Alta "
                       "Comprobante') LIMIT 1") });
    q->paramByName(QStringLiteral("tabla")).setAsString(kTablaLog);
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->open();
    return !q->isEmpty();
}

void completarAlta(const TRComprobante &comp, bool siFalta)
{
    // The voucher is stored: a failure from here on is told, never turned into a false that a
    // caller would answer by storing it again.
    try {
        if (TiposFacturasCompra.contiene(comp.TipoComprobante)
            || TiposFacturas.contiene(comp.TipoComprobante))
            actualizarFechaUltimaOperEmpresa(comp.IdEmpresa, comp.Fecha);
        if (!siFalta || !tieneLogDeAlta(comp.IdComprobante))
            RegistrarLogUsuario(
                QStringLiteral("Alta Comprobante"), kTablaLog, comp.IdComprobante, comp.Estado);
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("El comprobante quedó guardado, pero no se pudo completar su "
                                "registro:\n")
            + e.message());
    }
}

} // namespace

namespace detail {

void CompletarAltaComprobante(const TRComprobante &comp)
{
    completarAlta(comp, false);
}

void CompletarAltaComprobanteRecuperado(const TRComprobante &comp)
{
    completarAlta(comp, true);
}

} // namespace detail

qint32 GetUltIdComprobante()
{
    if (!DtModComprobantesListo())
        return 0;
    auto porFuncion = ConsultaDtMod({ QStringLiteral("SELECT GetUltIdComprobante()AS Result") });
    auto porOrden = ConsultaDtMod({ QStringLiteral("SELECT Id_Comprobante AS Result"),
        QStringLiteral("FROM Facturas"), QStringLiteral("ORDER BY Id_Comprobante DESC LIMIT 1;") });
    const qint64 a = leerEntero(*porFuncion);
    const qint64 b = leerEntero(*porOrden);
    const qint32 id = (a == b && a <= std::numeric_limits<qint32>::max()) ? qint32(a) : 0;
    if (id == 0)
        MsjError(QStringLiteral(
            "Error obteniendo ultimo Id de Comprobante. Comuniquese al servicio técnico."));
    return id;
}

bool ActualizarComprobante(const TRComprobante &comp)
{
    if (!DtModComprobantesListo())
        return false;
    if (comp.IdComprobante == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargado el campo Id"));
        return false;
    }
    static const QStringList sql = sqlActualizacion();
    auto q = ConsultaDtMod(sql);
    enlazarColumnas(*q, comp);
    q->execSql();
    return true;
}

void SetEstadoComprobante(qint32 id, quint8 estado)
{
    if (!DtModComprobantesListo())
        return;
    auto q = ConsultaDtMod(
        { QStringLiteral("UPDATE Facturas"), QStringLiteral("  SET Estado = :estado"),
            QStringLiteral("WHERE (Id_Comprobante = :id);") });
    q->paramByName(QStringLiteral("estado")).setAsInteger(estado);
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->execSql();
    RegistrarLogUsuario(QStringLiteral("Cambió Estado Comprobante"), kTablaLog, id, estado);
}

bool BorrarComprobante(qint32 id, bool borrar, bool preguntar, quint8 estado)
{
    if (id <= 0)
        return true;
    if (!DtModComprobantesListo())
        return false;
    if (preguntar && !MsjConfirmacion(QStringLiteral("Borrar Comprobante?")))
        return false;
    try {
        auto q = ConsultaDtMod(borrar ? QStringList { QStringLiteral("DELETE FROM Facturas"),
                                   QStringLiteral("WHERE (Id_Comprobante = :id);") }
                                      : QStringList { QStringLiteral("UPDATE Facturas"),
                                          QStringLiteral("  SET Estado = :estado"),
                                          QStringLiteral("WHERE (Id_Comprobante = :id);") });
        if (!borrar)
            q->paramByName(QStringLiteral("estado")).setAsInteger(estado);
        q->paramByName(QStringLiteral("id")).setAsInteger(id);
        q->execSql();
        RegistrarLogUsuario(QStringLiteral("Eliminó Comprobante"), kTablaLog, id, estado);
    } catch (const platform::DatabaseError &) {
        return false;
    }
    return true;
}
