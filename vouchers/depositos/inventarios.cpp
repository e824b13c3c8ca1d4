/*
 * Takes a picture of the current stock, stores it as a numbered voucher with one detail row per
 * article, and builds the printed listing from those stored rows. The preview comes first: it
 * fills the temporary table InventTMP, and the storing step copies that table, so both must run in
 * the same database session. From then on the listing needs only the voucher's id and no longer
 * depends on the preview. The preview and the listing builder let database errors reach the
 * caller, while storing and printing turn them into messages.
 */
#include "vouchers/depositos/inventarios.h"

#include "articles/stock/stock.h"
#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/databaseerror.h"
#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/listadocolumnas.h"
#include "vouchers/numeracion/numeracion.h"

#include <QDate>

using platform::report::Align;
using platform::report::Report;

namespace {

// MySQL's error number for a table that does not exist. GenerarInventario uses it to tell a
// vanished InventTMP from other database failures.
constexpr int kTablaInexistente = 1146;

} // namespace

// A result of 0 means either that there is no connection or that no article matched; the caller
// cannot tell them apart from the number.
int ArmarInventarioPrevio(int idDeposito)
{
    if (!DtModConectado())
        return 0;
    // The table outlives this call within the session, so a second preview would fail on CREATE
    // without this drop. The word TEMPORARY keeps the statement from touching a permanent table of
    // the same name.
    ConsultaDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS InventTMP") })->execSql();
    // Deposit 3 gives a call to GetStockDeposito with 3 as its last argument; deposit 0 gives
    // GetStockGral, which takes no deposit.
    const QString stock = idDeposito != 0
        ? QStringLiteral("GetStockDeposito(:entidad, A.Id_Articulo, :deposito)")
        : QStringLiteral("GetStockGral(:entidad, A.Id_Articulo)");
    QStringList sql {
        QStringLiteral("CREATE TEMPORARY TABLE InventTMP"),
        QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.Rubro,"),
        // The rows keep the deposit their stock belongs to (0: the general stock).
        QStringLiteral("  CAST(:deposito AS SIGNED)AS Id_Deposito,"),
        QStringLiteral("  CAST(IFNULL(") + stock + QStringLiteral(", 0) AS DECIMAL(20,9))AS Stock"),
        QStringLiteral("FROM Articulos AS A"),
        QStringLiteral("WHERE A.ManejaStock"),
    };
    // The filter can come back blank, and an AND with nothing after it would break the statement,
    // so it is joined only when it has text.
    const QString filtro = FiltroPtosVtaDenegados(97, QStringLiteral("A"));
    if (!filtro.trimmed().isEmpty())
        sql << QStringLiteral("  AND ") + filtro;
    sql << QStringLiteral("ORDER BY A.Codigo");
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    // Bound for the general stock too, because the Id_Deposito column uses :deposito in both forms
    // of the statement. The 0 stored that way is what the listing later reads as "no deposit".
    q->paramByName(QStringLiteral("deposito")).setAsInteger(idDeposito);
    q->execSql();
    auto n = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM InventTMP") });
    return int(n->field(0).asInteger());
}

// When the module is not ready inv comes back as it was received; past that check it is cleared
// and refilled. After a failure it still holds the prepared header, but with id 0.
bool GenerarInventario(TRComprobante &inv, const QString &marca)
{
    if (!DtModComprobantesListo())
        return false;
    TREmpresa sinEmpresa;
    LimpiarRegistroComprobante(inv);
    inv.Fecha = GetFechaHoraServidor();
    PrepararComprobanteNuevo(sinEmpresa, TipoCmp::Inventario, inv);
    // These fields are set after the preparation so that their values are the ones stored,
    // whatever the preparation left in them. The user name is cut to 20 characters.
    inv.Concepto.clear();
    inv.Usuario = UsuarioActual.Usuario.left(20);
    inv.Estado = Estados::Activo;
    // Run by the insertion once the header has its id, which every detail row needs. The rows are
    // copied inside the server, in article code order. A refused row shows up as an exception from
    // execSql, so reaching the end always means true.
    const auto renglones = [](const TRComprobante &c) {
        auto q
            = ConsultaDtMod({ QStringLiteral("INSERT InvetarioDetalle(Id_CompInventario, Fecha, "
                                             "Id_Articulo, CodigoArt, Rubro, Id_Deposito, Stock)"),
                QStringLiteral("SELECT :id, CURDATE(), TMP.Id_Articulo, TMP.Codigo, TMP.Rubro,"),
                QStringLiteral("  TMP.Id_Deposito, TMP.Stock"),
                QStringLiteral("FROM InventTMP AS TMP"), QStringLiteral("ORDER BY TMP.Codigo;") });
        q->paramByName(QStringLiteral("id")).setAsInteger(c.IdComprobante);
        q->execSql();
        return true;
    };
    // InvetarioDetalle is named in the form of a LOCK TABLES entry because the callback writes to
    // it. MySQL refuses tables left out of such a list except temporary ones, so InventTMP needs
    // no entry.
    try {
        if (InsertarComprobanteNumeradoMarcado(
                inv, marca, renglones, QStringLiteral("InvetarioDetalle WRITE")))
            return true;
    } catch (const platform::DatabaseError &e) {
        // The preview lives in the connection's session: a reconnection (a lost link) ends it.
        if (e.nativeCode() == kTablaInexistente)
            MsjError(
                QStringLiteral("No se pudo generar el inventario: la vista previa se perdió con "
                               "la conexión al servidor. Vuelva a previsualizarlo; no se "
                               "guardó nada."));
        else
            MsjError(QStringLiteral("No se pudo generar el inventario: no se guardó nada.\n")
                + e.message());
    }
    // Reached after a false result as well as after an exception, so a caller that looks at the id
    // does not take the record for a stored voucher.
    inv.IdComprobante = 0;
    return false;
}

bool ArmarListadoInventario(qint32 idComprobante, Report &r)
{
    if (idComprobante == 0 || !DtModConectado())
        return false;
    // Code, group and stock are the values frozen with the inventory, but the description is
    // looked up now: an article renamed since then prints with its new name.
    auto q = LeerDtMod({ QStringLiteral("SELECT *,GetDescripcionArticulo(Id_Articulo)AS DescArt"),
                           QStringLiteral("FROM InvetarioDetalle"),
                           QStringLiteral("WHERE (Id_CompInventario = :IdComp)"),
                           QStringLiteral("ORDER BY Id_InventDet") },
        QStringLiteral("IdComp"), idComprobante);
    if (q->isEmpty())
        return false;

    TListadoColumnas listado;
    // The two numbers of a column are its left edge and its width: the description runs from 105
    // to 525 and the stock starts at 530. The cells of each row below must follow this same order.
    listado.columnas = { { QStringLiteral("QRDBTxtCodigo"), QStringLiteral("Codigo"), 0, 100 },
        { QStringLiteral("QRDBTxtDescripcion"), QStringLiteral("Descripción"), 105, 420 },
        { QStringLiteral("QRDBTxtStock"), QStringLiteral("Stock"), 530, 110, Align::Right },
        { QStringLiteral("QRDBTxtRubro"), QStringLiteral("Rubro"), 655, 63, Align::Right } };
    const QString mascara = GetMascaraImporte();
    for (q->first(); !q->eof(); q->next()) {
        const platform::Field &stock = q->fieldByName(QStringLiteral("Stock"));
        listado.filas.push_back({ q->fieldByName(QStringLiteral("CodigoArt")).asString().trimmed(),
            q->fieldByName(QStringLiteral("DescArt")).asString().trimmed(),
            platform::formatDecimalText(
                stock.isNull() ? QStringLiteral("0") : stock.asString(), mascara),
            q->fieldByName(QStringLiteral("Rubro")).asString() });
    }
    // The loop left the cursor past the last row. The first row can speak for all of them, as one
    // inventory is stored with one date and one deposit.
    q->first();
    const QDate fecha = q->fieldByName(QStringLiteral("Fecha")).asDate();
    // The deposit the rows' stock belongs to; none for the general stock.
    const qint64 idDeposito = q->fieldByName(QStringLiteral("Id_Deposito")).asInteger();
    QString deposito;
    if (idDeposito != 0) {
        QString codigo, nombre;
        GetCodigoNombreDeposito(idDeposito, codigo, nombre);
        deposito = codigo.trimmed() + QStringLiteral(" - ") + nombre.trimmed();
    }
    listado.titulo = GetNombreYNroComprobante(idComprobante) + QStringLiteral("del ")
        + fecha.toString(QStringLiteral("dd/MM/yyyy"));
    listado.lineas = { { QStringLiteral("QRLblDeposito"), deposito },
        { QStringLiteral("QRLblResponsable"),
            QStringLiteral("Responsable : ") + GetUsuarioComprobante(idComprobante) } };
    ArmarListadoColumnas(listado, r);
    return true;
}

// Id 0 gives false without a message; the other failures are told to the user here, so the caller
// has nothing to add.
bool ImprimirInventario(qint32 idComprobante)
{
    if (idComprobante == 0)
        return false;
    try {
        Report r;
        if (!ArmarListadoInventario(idComprobante, r)) {
            MsjInformacion(QStringLiteral("El inventario no tiene artículos para imprimir."));
            return false;
        }
        MostrarListado(r);
        return true;
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo imprimir el inventario.\n") + e.message());
    } catch (const std::exception &e) {
        // Other exceptions carry their text as plain bytes, read here as UTF-8. The database
        // handler has to stay ahead of this one, or a more general match could take its errors.
        MsjError(
            QStringLiteral("No se pudo imprimir el inventario.\n") + QString::fromUtf8(e.what()));
    }
    return false;
}
