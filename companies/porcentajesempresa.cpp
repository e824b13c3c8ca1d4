/*
 * Reads and replaces a company's percentages, kept as rows where the one in force is flagged
 * Activo. The clase argument selects the table and its id column, so commissions and discounts
 * share the same queries. filaActual finds the row in force; PorcentajeEmpresa returns its value,
 * and FijarPorcentajeEmpresa compares it with the new one before writing.
 */
#include "companies/porcentajesempresa.h"

#include "foundation/dtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/usuarios.h"

// Any value other than Comisiones gives the discounts table, here and in the two functions below,
// so a third enumerator would need its own case in all three.
QString TablaPorcentajesEmpresa(TPorcentajesEmpresa clase)
{
    return clase == TPorcentajesEmpresa::Comisiones ? QStringLiteral("Empresas_Comisiones")
                                                    : QStringLiteral("Empresas_Descuentos");
}

QString TablaTiposPorcentaje(TPorcentajesEmpresa clase)
{
    return clase == TPorcentajesEmpresa::Comisiones ? QStringLiteral("Comisiones_Maestro")
                                                    : QStringLiteral("Descuentos_Maestro");
}

namespace {

QString columnaId(TPorcentajesEmpresa clase)
{
    return clase == TPorcentajesEmpresa::Comisiones ? QStringLiteral("Id_EmpComision")
                                                    : QStringLiteral("Id_EmpDescuento");
}

// The id and percentage of the current row of the type; id 0 when none.
std::pair<qint64, TImporte> filaActual(TPorcentajesEmpresa clase, qint64 idEmpresa, QChar tipo)
{
    // Should several rows be active, the highest id wins: with 4 and 9 active, 9 is used. This
    // relies on newer rows getting higher ids.
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT ") + columnaId(clase) + QStringLiteral(", Porcentaje"),
            QStringLiteral("FROM ") + TablaPorcentajesEmpresa(clase),
            QStringLiteral("WHERE Activo AND (Id_Empresa = :emp) AND (Codigo = :tipo)"),
            QStringLiteral("ORDER BY ") + columnaId(clase) + QStringLiteral(" DESC LIMIT 1") });
    q->paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
    q->paramByName(QStringLiteral("tipo")).setAsString(QString(tipo));
    q->open();
    if (q->isEmpty())
        return { 0, TImporte() };
    return { q->field(0).asInteger(), ImporteCampo(q->field(1)) };
}

} // namespace

// A result of 0 can mean a stored 0, no row, no company or no connection; the caller can't tell
// them apart.
TImporte PorcentajeEmpresa(TPorcentajesEmpresa clase, qint64 idEmpresa, QChar tipo)
{
    if (idEmpresa == 0 || !DtModConectado())
        return {};
    return filaActual(clase, idEmpresa, tipo).second;
}

// False covers both nothing to store and a failure. A missing company, type or connection gives it
// without a message.
bool FijarPorcentajeEmpresa(
    TPorcentajesEmpresa clase, const TREmpresa &e, QChar tipo, const TImporte &porcentaje)
{
    if (e.IdEmpresa == 0 || tipo.isNull() || !DtModConectado())
        return false;
    if (porcentaje.EsNegativo() || porcentaje > TImporte(100)) {
        MsjError(QStringLiteral("El porcentaje debe estar entre 0 y 100."));
        return false;
    }
    try {
        // Opened before the current row is read, so the comparison and both writes belong to the
        // same unit.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        const auto [id, actual] = filaActual(clase, e.IdEmpresa, tipo);
        // With 5 stored, 5 changes nothing, while 0 replaces it with an active row of 0; with no
        // row, 0 writes nothing.
        if ((id != 0 && actual == porcentaje) || (id == 0 && porcentaje.EsCero()))
            return false;
        const QString tabla = TablaPorcentajesEmpresa(clase);
        if (id != 0) {
            auto baja = ConsultaDtMod(
                { QStringLiteral("UPDATE ") + tabla, QStringLiteral("  SET Activo:= FALSE"),
                    QStringLiteral("WHERE (") + columnaId(clase) + QStringLiteral(" = :id)") });
            baja->paramByName(QStringLiteral("id")).setAsInteger(id);
            baja->execSql();
        }
        // The old row keeps its percentage and date, as only its Activo was changed. NOW() takes
        // the database server's clock, and the company code is copied from e, not looked up.
        auto alta = ConsultaDtMod({ QStringLiteral("INSERT INTO ") + tabla
                + QStringLiteral(
                    "(Id_Empresa, CodigoEmpresa, Codigo, Porcentaje, Fecha, Usuario, Activo)"),
            QStringLiteral("VALUES(:emp, :codemp, :tipo, :porc, NOW(), :usuario, TRUE)") });
        alta->paramByName(QStringLiteral("emp")).setAsInteger(e.IdEmpresa);
        TextoParam(alta->paramByName(QStringLiteral("codemp")), e.Codigo, 10);
        alta->paramByName(QStringLiteral("tipo")).setAsString(QString(tipo));
        ImporteParam(alta->paramByName(QStringLiteral("porc")), porcentaje);
        TextoParam(alta->paramByName(QStringLiteral("usuario")), UsuarioActual.Usuario, 20);
        alta->execSql();
        // commit can report failure by its return value, which the catch below would not see.
        if (!unidad.commit()) {
            MsjError(unidad.errorText());
            return false;
        }
    } catch (const platform::DatabaseError &err) {
        MsjError(err.message());
        return false;
    }
    return true;
}
