#include "invoicing/comprobantetmp.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "invoicing/latidocomprobantetmp.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/unitofwork.h"

#include <QStringList>
#include <QVariant>

namespace {

QVariant valorSucursal(const char *campo, const QVariant &defecto)
{
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return defecto;
    platform::Field *f = DtMod->MyTSucursales->findField(QString::fromLatin1(campo));
    return (f && !f->isNull()) ? f->value() : defecto;
}

} // namespace

const QStringList &TablasComprobanteTmp()
{
    static const QStringList tablas { QStringLiteral("TMP_ComprobanteDetalle"),
        QStringLiteral("TMP_CompDetalleLotes"), QStringLiteral("TMP_CompDetalleLotesSeries"),
        QStringLiteral("TMP_CompDetalleVehiculos"), QStringLiteral("TMP_CompOtrosTributos"),
        QStringLiteral("TMP_CompExpImp"), QStringLiteral("TMP_Comprobante") };
    return tablas;
}

TComprobanteTmp::TComprobanteTmp(QObject *parent)
    : QObject(parent)
    , MyQCompTMP(CrearConsultaDtMod(this, "MyQCompTMP"))
    , MyQCompDetTMP(CrearConsultaDtMod(this, "MyQCompDetTMP"))
    , MyQCompDetLotesTMP(CrearConsultaDtMod(this, "MyQCompDetLotesTMP"))
    , MyQCompDetLotesSeriesTMP(CrearConsultaDtMod(this, "MyQCompDetLotesSeriesTMP"))
    , MyQCompTMPOtrosTributos(CrearConsultaDtMod(this, "MyQCompTMPOtrosTributos"))
    , MyQCompTMPExpImp(CrearConsultaDtMod(this, "MyQCompTMPExpImp"))
{
    if (!MyQCompTMP)
        throw platform::DatabaseError(QStringLiteral("No hay conexión con la base de datos."));
    MyQCompTMP->setUpdatingTable(QStringLiteral("TMP_Comprobante"));
    MyQCompDetTMP->setUpdatingTable(QStringLiteral("TMP_ComprobanteDetalle"));
}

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

qint64 TComprobanteTmp::InsertarCabecera(platform::Connection &conexion, const TDefectos &d)
{
    // One statement: the row never exists without its defaults and its first heartbeat.
    platform::Query ins(&conexion);
    ins.setSql({ QStringLiteral("INSERT INTO TMP_Comprobante"),
        QStringLiteral("  (Id_Entidad, Id_Sucursal, Estado, CodCondIVA, TipoDocEmpresa,"),
        QStringLiteral("   FConIVAIncluido, PrecioSeleccionado, AfectoStock, Responsable,"
                       " ChkValidate)"),
        QStringLiteral("VALUES (:ent, :suc, 98, 1, 99, :coniva, :precio, :stock, :resp, NOW())") });
    ins.paramByName(QStringLiteral("ent")).setAsInteger(d.IdEntidad);
    ins.paramByName(QStringLiteral("suc")).setAsInteger(d.IdSucursal);
    ins.paramByName(QStringLiteral("coniva")).setAsBoolean(d.FConIVAIncluido);
    ins.paramByName(QStringLiteral("precio")).setAsInteger(d.PrecioSeleccionado);
    ins.paramByName(QStringLiteral("stock")).setAsBoolean(d.AfectoStock);
    ins.paramByName(QStringLiteral("resp")).setAsString(d.Responsable);
    ins.execSql();
    // LAST_INSERT_ID belongs to this connection: never another workstation's row.
    platform::Query id(&conexion);
    id.setSqlText(QStringLiteral("SELECT LAST_INSERT_ID() AS Result"));
    id.open();
    return id.fieldByName(QStringLiteral("Result")).asInteger();
}

qint64 TComprobanteTmp::Crear(const TDefectos &d)
{
    m_id = InsertarCabecera(*DtMod->MyConnection, d);
    NoGravadoVerificado = {};
    AbrirConsultas();
    return m_id;
}

void TComprobanteTmp::AbrirConsultas()
{
    const auto abrir = [this](platform::Query *q, const QString &tabla, const QString &orden) {
        q->close();
        QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tabla,
            QStringLiteral("WHERE (Id_TmpComp = :id)") };
        if (!orden.isEmpty())
            sql << orden;
        q->setSql(sql);
        q->paramByName(QStringLiteral("id")).setAsInteger(m_id);
        q->open();
    };
    abrir(MyQCompTMP, QStringLiteral("TMP_Comprobante"), QStringLiteral("LIMIT 1"));
    abrir(MyQCompDetTMP, QStringLiteral("TMP_ComprobanteDetalle"),
        QStringLiteral("ORDER BY NroRenglon, Id_TmpCompDet"));
    abrir(MyQCompDetLotesTMP, QStringLiteral("TMP_CompDetalleLotes"), {});
    abrir(MyQCompDetLotesSeriesTMP, QStringLiteral("TMP_CompDetalleLotesSeries"), {});
    abrir(MyQCompTMPOtrosTributos, QStringLiteral("TMP_CompOtrosTributos"), {});
    abrir(MyQCompTMPExpImp, QStringLiteral("TMP_CompExpImp"), {});
}

void TComprobanteTmp::Borrar()
{
    for (platform::Query *q : { MyQCompTMP, MyQCompDetTMP, MyQCompDetLotesTMP,
             MyQCompDetLotesSeriesTMP, MyQCompTMPOtrosTributos, MyQCompTMPExpImp }) {
        if (q->isEditing())
            q->cancel();
        q->close();
    }
    if (m_id == 0)
        return;
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    for (const QString &tabla : TablasComprobanteTmp())
        EjecutarEnUnidad(
            { QStringLiteral("DELETE FROM ") + tabla, QStringLiteral("WHERE (Id_TmpComp = :id)") },
            [this](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(m_id); });
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText());
    m_id = 0;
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
