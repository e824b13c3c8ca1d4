/*
 * Changes data of a voucher that is already stored and carries the change to the tables that
 * repeat it. A change of seller or collector updates Facturas, reloads the voucher to learn the
 * commission the database worked out, and passes it on to the commission voucher and its
 * current-account rows. A change of number runs a fixed list of updates, from Facturas to the cash
 * tables. Both kinds run inside one UnitOfWork, so a failure midway leaves no half-changed
 * voucher. They report failure differently: the seller routines throw when the commit fails, while
 * CambiarNroComprobante returns false.
 */
#include "vouchers/cambioscomprobante.h"

#include "companies/empresa.h"
#include "foundation/dtmod.h"
#include "foundation/importesreglas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

#include <functional>

namespace {

using TParametros = std::function<void(platform::Query &)>;

platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QString::fromLatin1(nombre));
}

// SET list of the seller columns of a table; the commission amount on the given base column.
QString asignacionesVendedor(bool cambiarComision, const char *base)
{
    // The percentage appears in the SQL only when the commission changes, so enlazarVendedor must
    // get the same flag. With a base column of 2000 and a percentage of 2.5 the stored amount is
    // 2000 * 2.5 / 100 = 50. base is pasted as a column name and has to be a literal.
    QString s = QStringLiteral("  SET Id_Vendedor = :vendedor, CodigoVendedor = :codigo");
    if (cambiarComision)
        s += QStringLiteral(", PorcComisionVendedor = :porc, ImporteComisionVendedor = %1 * :porc "
                            "/ 100")
                 .arg(QLatin1String(base));
    return s;
}

// Binds the placeholders shared by the updates of Facturas, ComprobantesCalc and Ventas, which is
// why those statements use the same names.
void enlazarVendedor(platform::Query &q, qint32 id, const TREmpresa &vendedor, bool cambiarComision,
    const TImporte &porc)
{
    EnteroParam(param(q, "vendedor"), vendedor.IdEmpresa);
    TextoParam(param(q, "codigo"), vendedor.Codigo, 10);
    if (cambiarComision)
        ImporteParam(param(q, "porc"), porc);
    param(q, "id").setAsInteger(id);
}

// esVendedor tells a seller from a collector: for a collector, ComprobantesCalc and Ventas are
// left alone, while Facturas and the commission voucher change in both cases.
void cambiarVendedor(qint32 idComprobante, const TREmpresa &vendedor, bool cambiarComision,
    const TImporte &porcComision, bool esVendedor)
{
    if (!DtModComprobantesListo())
        return;
    TRComprobante comp;
    // Loaded first to make sure the voucher exists before anything is written.
    if (!CargarComprobante(idComprobante, comp))
        return;
    // Brought to two decimals once, so all the statements below work with the same percentage.
    const TImporte porc = importes::TruncarDecimales(2, porcComision);
    // From here on, leaving without commit, by return or by exception, undoes the updates.
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    const auto enlazar = [&](platform::Query &q) {
        enlazarVendedor(q, idComprobante, vendedor, cambiarComision, porc);
    };
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE Facturas"), asignacionesVendedor(cambiarComision, "SubTotal"),
            QStringLiteral("WHERE (Id_Comprobante = :id);") },
        enlazar);
    if (esVendedor)
        EjecutarEnUnidad({ QStringLiteral("UPDATE ComprobantesCalc"),
                             asignacionesVendedor(cambiarComision, "NetoTotal"),
                             QStringLiteral("WHERE (Id_Comp = :id);") },
            enlazar);
    // The commission amount was computed by the UPDATE on Facturas, so the voucher is read again,
    // inside the same unit, to get it.
    if (!CargarComprobante(idComprobante, comp))
        return; // the unit rolls back
    const TImporte comision = comp.ImporteComisionVendedor;

    // Ventas keeps the percentage in ComisionVendedor and not the amount, so it needs no base
    // column.
    if (esVendedor)
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE Ventas"),
                QStringLiteral("  SET Id_Vendedor = :vendedor, CodigoVendedor = :codigo")
                    + (cambiarComision ? QStringLiteral(", ComisionVendedor = :porc") : QString()),
                QStringLiteral("WHERE (Id_Comprobante = :id);") },
            enlazar);

    // The commission voucher that paid the seller moves with its current-account rows.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_SubComprobante FROM ComprobantesAfectadosSaldos"),
            QStringLiteral("WHERE (Id_ComprobanteAfectado = :id)AND(TipoSub = 113) LIMIT 1") },
        QStringLiteral("id"), idComprobante);
    // 0 means no commission voucher (type 113) is linked to this one; the reload and update of k
    // are then skipped.
    const qint32 idComision = q->isEmpty() ? 0 : qint32(q->field(0).asInteger());
    TRComprobante k;
    if (idComision != 0 && CargarComprobante(idComision, k)) {
        // The seller is the company of the commission voucher, so its company data are replaced as
        // well as its seller fields.
        FijarEmpresaComprobante(vendedor, k);
        k.IdVendedor = vendedor.IdEmpresa;
        k.CodigoVendedor = vendedor.Codigo.left(10);
        // Without a change of commission the voucher keeps its total and just changes hands.
        if (cambiarComision)
            k.Total = comision;
        ActualizarComprobante(k);
    }
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE CCEmpre"),
            QStringLiteral("  SET Id_Empresa = :empresa, CodigoEmpresa = :codigo")
                + (cambiarComision ? QStringLiteral(", Importe = :importe") : QString()),
            QStringLiteral("WHERE (Id_SubComprobante = :k)AND(TipoComprobante = 113);") },
        [&](platform::Query &u) {
            EnteroParam(param(u, "empresa"), vendedor.IdEmpresa);
            TextoParam(param(u, "codigo"), vendedor.Codigo, 10);
            if (cambiarComision)
                ImporteParam(param(u, "importe"), importes::TruncarDecimales(2, comision));
            EnteroParam(param(u, "k"), idComision);
        });
    // A failed commit is turned into an exception, since these routines return nothing and the
    // caller would otherwise take the change as done.
    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
}

} // namespace

// Copies the company's data into the voucher record in memory and stores nothing; the caller saves
// it. Texts are cut to fixed lengths, so a 50-character name keeps its first 40.
void FijarEmpresaComprobante(const TREmpresa &empresa, TRComprobante &comp)
{
    comp.IdEmpresa = empresa.IdEmpresa;
    comp.CodigoEmpresa = empresa.Codigo.left(10);
    comp.NombreEmpresa = empresa.Nombre.left(40);
    comp.NroCUIT = empresa.CUIT.left(20);
    comp.CodCondIva = empresa.CodCondIVA;
}

void CambiarVendedorComprobante(qint32 idComprobante, const TREmpresa &vendedor,
    bool cambiarComision, const TImporte &porcComision)
{
    cambiarVendedor(idComprobante, vendedor, cambiarComision, porcComision, true);
}

// Writes the collector into the same seller columns of Facturas; what differs from the seller
// change is the tables left out.
void CambiarCobradorComprobante(qint32 idComprobante, const TREmpresa &cobrador,
    bool cambiarComision, const TImporte &porcComision)
{
    cambiarVendedor(idComprobante, cobrador, cambiarComision, porcComision, false);
}

namespace detail {

// Neither opens a unit nor commits: it works on the given connection, so the caller must hold the
// transaction that makes these updates one change.
void FijarNroComprobanteEn(platform::Connection *c, qint32 idComprobante, const QString &nro)
{
    // Before the voucher changes: the entry's concept is recognised by the old number.
    ServiciosAsientosComprobante().NroComprobanteFijado(c, idComprobante, nro);
    // Facturas goes first, so the concept that CCEmpre rebuilds from the voucher's id already
    // shows the new number. In the CajaDet text, LPAD would cut a number longer than 8, hence the
    // length test: "123" at point of sale "1" becomes 0001-00000123, while "123456789" stays
    // whole.
    const QStringList sentencias[] = {
        { QStringLiteral("UPDATE Facturas SET NroComprobante = :nro"),
            QStringLiteral("WHERE (Id_Comprobante = :id);") },
        { QStringLiteral("UPDATE ComprobantesCalc SET Numero = :nro"),
            QStringLiteral("WHERE (Id_Comp = :id);") },
        { QStringLiteral("UPDATE Ventas SET NroComprobante = :nro"),
            QStringLiteral("WHERE (Id_Comprobante = :id);") },
        // Only a concept made of the type and number follows the new number; the voucher's
        // own concept stays.
        { QStringLiteral("UPDATE CCEmpre SET NroComprobante = :nro,"),
            QStringLiteral("  Concepto = IF(IFNULL(TRIM((SELECT Concepto FROM Facturas"),
            QStringLiteral("    WHERE Id_Comprobante = :id)), '') = '',"),
            QStringLiteral("    GetNombreAbrevYNroLegalComprobante(:id), Concepto)"),
            QStringLiteral("WHERE (Id_Comprobante = :id);") },
        // The cash rows of a cash sale stored with the voucher; the one of a sale on account,
        // stored without its text, takes the voucher's name, number and company.
        { QStringLiteral("UPDATE Caja SET NroCompOri = LEFT(:nro, 10)"),
            QStringLiteral("WHERE (Id_Comprobante = :id);") },
        { QStringLiteral(
              "UPDATE CajaDet AS D JOIN Facturas AS F ON F.Id_Comprobante = D.Id_Comprobante"),
            QStringLiteral("  SET D.NroCompOri = LEFT(:nro, 10),"),
            QStringLiteral("      D.CONCEPTO = IF(D.Rubro = 'C' AND IFNULL(D.CONCEPTO, '') = '',"),
            QStringLiteral(
                "        LEFT(CONCAT(IFNULL(GetNombreComprobante(F.TipoComprobante), ''), ' ',"),
            QStringLiteral("          LPAD(IFNULL(F.NroPtoVta, ''), 4, '0'), '-',"),
            QStringLiteral("          IF(CHAR_LENGTH(:nro) > 8, :nro, LPAD(:nro, 8, '0')), ' ',"),
            QStringLiteral("          IFNULL(F.NombreEmpresa, '')), 230), D.CONCEPTO)"),
            QStringLiteral("WHERE (D.Id_Comprobante = :id);") },
    };
    // One pair of bindings serves the whole list, so a statement added to it must contain both
    // :nro and :id.
    for (const QStringList &sql : sentencias) {
        platform::Query q(c);
        q.setSql(sql);
        TextoParam(param(q, "nro"), nro, 20);
        param(q, "id").setAsInteger(idComprobante);
        q.execSql();
    }
}

} // namespace detail

bool CambiarNroComprobante(qint32 idComprobante, const QString &nro)
{
    // An empty number is refused because it would blank the number in all the tables.
    if (idComprobante == 0 || nro.isEmpty() || !DtModComprobantesListo())
        return false;
    try {
        // Declared inside the try, so when a statement throws, the unit is destroyed and rolled
        // back before the handler returns false.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        detail::FijarNroComprobanteEn(DtMod->MyConnection, idComprobante, nro);
        // A failed commit also gives false; the caller cannot tell it from a refused argument or a
        // database error.
        return unidad.commit();
    } catch (const platform::DatabaseError &) {
        return false;
    }
}
