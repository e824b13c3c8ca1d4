/*
 * Reads and stores the delivery places of a company in Empresas_LugaresEntrega. A place can start
 * from the current branch's address through LugarEntregaSucursal, and GuardarLugarEntrega then
 * tidies and stores it. AsegurarLugaresEntrega gives a company without places its first one. Rows
 * are stored in state 20 and deletion only marks them, so the listing has to filter by state.
 */
#include "companies/lugaresentrega.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaactual.h"
#include "foundation/grabacionporid.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

int AsegurarLugaresEntrega(qint64 idEmpresa)
{
    if (idEmpresa == 0 || !DtModConectado())
        return 0;
    // A lambda because the count may be needed twice: 0 at first, then again after the creation.
    // Recounting reports what the filter really sees instead of assuming 1. COUNT(*) yields a row
    // even when nothing matches, so field(0) can be read directly.
    auto contar = [idEmpresa] {
        auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM Empresas_LugaresEntrega"),
                               QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20)
                                   + QStringLiteral(" AND(Id_Empresa = :emp)") },
            QStringLiteral("emp"), idEmpresa);
        return int(q->field(0).asInteger());
    };
    int n = contar();
    if (n == 0 && CrearLugarEntregaDomicilioFiscal(idEmpresa))
        n = contar();
    return n;
}

void LugarEntregaSucursal(TRLugarEntrega &l)
{
    // Cleared first, so that without an open branch row the caller gets an empty record and not
    // the previous place.
    LimpiarRegistroLugarEntrega(l);
    if (!DtMod || !DtMod->MyTSucursales->isActive() || DtMod->MyTSucursales->isEmpty())
        return;
    // A branch table without one of these columns leaves that member empty.
    const auto textoSucursal = [](const char *c) {
        const platform::Field *f = CampoFilaActual(DtMod->MyTSucursales, c);
        return f ? f->asString().trimmed() : QString();
    };
    l.Direccion = textoSucursal("Direccion");
    l.Localidad = textoSucursal("Localidad");
    // An empty or non-numeric code becomes 0. The province name is then looked up from this code
    // and not read from the branch row, which keeps the two in step.
    l.CodigoProvincia = quint8(textoSucursal("CodigoProvincia").toInt());
    l.Provincia = GetNombreProvincia(l.CodigoProvincia).trimmed();
    l.CodPostal = textoSucursal("CodPostal");
}

bool GuardarLugarEntrega(TRLugarEntrega &l)
{
    // The address is tested first because it is the one refusal here that the user is told about;
    // a missing company or connection returns false silently.
    if (l.Direccion.trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe asignar una Direccion"));
        return false;
    }
    if (l.IdEmpresa == 0 || !DtModConectado())
        return false;
    // Changes the caller's record itself, so the tidied texts remain there even if the save fails
    // afterwards. The members not in this list are stored as they were entered.
    for (QString *s : { &l.Direccion, &l.Provincia, &l.Localidad, &l.Expreso, &l.CalleEntre1,
             &l.CalleEntre2, &l.Descripcion, &l.Codigo })
        *s = PrimeraLetraMayuscula(s->trimmed());
    // Each entry pairs a column with a placeholder that the lambda below must bind under the same
    // name; a new column needs a line in both places. Estado = 20 is part of the list, so storing
    // a place also sets it live.
    const QStringList columnas { QStringLiteral("Id_Empresa = :emp"),
        QStringLiteral("Codigo = :codigo"), QStringLiteral("Descripcion = :desc"),
        QStringLiteral("Id_Pais = :pais"), QStringLiteral("Pais = :nompais"),
        QStringLiteral("CodigoProvincia = :codprov"), QStringLiteral("Provincia = :prov"),
        QStringLiteral("Localidad = :loc"), QStringLiteral("CodPostal = :cp"),
        QStringLiteral("Direccion = :dir"), QStringLiteral("CalleEntre1 = :e1"),
        QStringLiteral("CalleEntre2 = :e2"), QStringLiteral("Barrio = :barrio"),
        QStringLiteral("Manzana = :manzana"), QStringLiteral("Torre = :torre"),
        QStringLiteral("Piso = :piso"), QStringLiteral("UF = :uf"),
        QStringLiteral("Expreso = :expreso"), QStringLiteral("Telefonos = :tel"),
        QStringLiteral("Horario = :horario"), QStringLiteral("Contacto = :contacto"),
        QStringLiteral("Id_Transporte = :transp"), QStringLiteral("Cod_Transporte = :codtransp"),
        QStringLiteral("Observaciones = :obs"), QStringLiteral("Estado = 20") };
    return GrabarFilaPorId(
        "Empresas_LugaresEntrega", "Id_EmpLugEntrega", columnas, l.IdEmpLugEntrega,
        [&l](platform::Query &q) {
            // The return type is spelled out because a lambda would otherwise drop the reference,
            // and the values would be set on a copy of the parameter.
            auto p = [&q](const char *n) -> platform::Param & {
                return q.paramByName(QLatin1String(n));
            };
            p("emp").setAsInteger(l.IdEmpresa);
            TextoParam(p("codigo"), l.Codigo, 10);
            TextoParam(p("desc"), l.Descripcion, 60);
            // The two country defaults work separately: id 0 is stored as 200, and an empty name
            // as "ARGENTINA". The record in memory keeps its own values.
            p("pais").setAsInteger(l.IdPais == 0 ? 200 : l.IdPais);
            TextoParam(p("nompais"), l.Pais.isEmpty() ? QStringLiteral("ARGENTINA") : l.Pais, 40);
            EnteroParam(p("codprov"), l.CodigoProvincia);
            TextoParam(p("prov"), l.Provincia, 20);
            TextoParam(p("loc"), l.Localidad, 60);
            TextoParam(p("cp"), l.CodPostal, 10);
            TextoParam(p("dir"), l.Direccion, 60);
            TextoParam(p("e1"), l.CalleEntre1, 60);
            TextoParam(p("e2"), l.CalleEntre2, 60);
            TextoParam(p("barrio"), l.Barrio, 60);
            TextoParam(p("manzana"), l.Manzana, 60);
            TextoParam(p("torre"), l.Torre, 60);
            TextoParam(p("piso"), l.Piso, 20);
            TextoParam(p("uf"), l.UF, 60);
            TextoParam(p("expreso"), l.Expreso, 80);
            TextoParam(p("tel"), l.Telefonos, 20);
            TextoParam(p("horario"), l.Horario, 20);
            TextoParam(p("contacto"), l.Contacto, 40);
            EnteroParam(p("transp"), l.Id_Transporte);
            TextoParam(p("codtransp"), l.Cod_Transporte, 10);
            TextoParam(p("obs"), l.Observaciones, 200);
        },
        QStringLiteral("No se pudo grabar el lugar de entrega"));
}

bool EliminarLugarEntrega(qint32 idEmpLugEntrega)
{
    return MarcarEliminadoDtMod("Empresas_LugaresEntrega", "Id_EmpLugEntrega", idEmpLugEntrega);
}
