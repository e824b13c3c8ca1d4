// Writes of the company data module: the insert of a new company, the targeted updates, the
// fiscal-address delivery place and the default category.

#include "companies/dtmodempresas.h"

#include "companies/columnasempresa.h"
#include "companies/dtmodempresas_detalle.h"
#include "foundation/dtmod.h"
#include "foundation/kzlog.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <functional>

using namespace empresasdetalle;

namespace {

// The record's columns that the statement writes, bound; a company without a country is of 200.
void parametrosEmpresa(platform::Query &q, const TREmpresa &e, quint8 escritura)
{
    TREmpresa r = e;
    if (r.IdPais == 0)
        r.IdPais = 200;
    EnlazarRegistro(ColumnasEmpresa(), r, q, escritura);
}

} // namespace

namespace detail {

qint64 InsertarFilaEmpresa(platform::Connection *c, const QString &tabla, const TREmpresa &e)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(')
            + ListaColumnasRegistro(ColumnasEmpresa(), SeEscribeEnAlta)
            + QStringLiteral(")VALUES("),
        ListaValoresRegistro(ColumnasEmpresa(), SeEscribeEnAlta) + QStringLiteral(");") });
    parametrosEmpresa(q, e, SeEscribeEnAlta);
    q.execSql();
    // The id of this connection's own insert: another workstation's row may be newer.
    q.setSql({ QStringLiteral("SELECT LAST_INSERT_ID()AS Result;") });
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

} // namespace detail

bool InsertarEmpresa(TREmpresa &e)
{
    if (!DtModConectado())
        return false;
    if (e.IdPais == 0)
        e.IdPais = 200;
    const qint64 id = detail::InsertarFilaEmpresa(DtMod->MyConnection, TablaEmpresas(), e);
    return id != 0 && CargarEmpresa(EmpOrdXId, id, e);
}

bool ActualizarEmpresa(const TREmpresa &e)
{
    if (e.IdEmpresa == 0 || !DtModConectado())
        return false;
    // Entity, branch, creation and last-operation dates belong to other routines.
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + TablaEmpresas() + QStringLiteral(" SET"),
        ListaAsignacionesRegistro(ColumnasEmpresa(), SeEscribeEnCambio),
        QStringLiteral("WHERE (Id_Empresa = :id)") });
    parametrosEmpresa(*q, e, SeEscribeEnCambio);
    q->paramByName(QStringLiteral("id")).setAsInteger(e.IdEmpresa);
    q->execSql();
    return true;
}

namespace {

// One column of a company's row set to :valor (bound by `valor`), where the row also meets
// `ademas` (empty: always).
void actualizarColumnaEmpresa(qint64 idEmpresa, const char *columna, const char *ademas,
    const std::function<void(platform::Param &)> &valor)
{
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + TablaEmpresas(),
        QStringLiteral("  SET %1:= :valor").arg(QLatin1String(columna)),
        QStringLiteral("WHERE (Id_Empresa = :id)") + QLatin1String(ademas) });
    valor(q->paramByName(QStringLiteral("valor")));
    q->paramByName(QStringLiteral("id")).setAsInteger(idEmpresa);
    q->execSql();
}

} // namespace

void ActualizarFechaUltimaOperEmpresa(qint64 idEmpresa, TDateTime fecha)
{
    if (!DtModConectado())
        return;
    // Only forwards: an older operation recorded late leaves the date as it is.
    actualizarColumnaEmpresa(idEmpresa, "FechaUltimaOper",
        " AND ((:valor > FechaUltimaOper) OR (FechaUltimaOper IS NULL))",
        [fecha](platform::Param &p) { FechaParam(p, fecha); });
}

void ActualizarFechaCambioDatosEmpresa(qint64 idEmpresa, TDateTime fecha)
{
    if (idEmpresa == 0 || !DtModConectado())
        return;
    actualizarColumnaEmpresa(
        idEmpresa, "FechaCambioDatos", "", [fecha](platform::Param &p) { FechaParam(p, fecha); });
}

void ActualizarCategoriaEmpresa(qint64 idEmpresa, qint64 idCategoria)
{
    if (idEmpresa == 0 || idCategoria == 0 || !DtModConectado())
        return;
    actualizarColumnaEmpresa(idEmpresa, "Id_Categoria", "",
        [idCategoria](platform::Param &p) { p.setAsInteger(idCategoria); });
}

bool CrearLugarEntregaDomicilioFiscal(qint64 idEmpresa)
{
    if (idEmpresa == 0)
        return true;
    return EjecutarDtMod(
        { QStringLiteral("INSERT INTO Empresas_LugaresEntrega(Id_Empresa, Codigo, Descripcion, "
                         "Id_Pais, Pais, CodigoProvincia, Provincia, Localidad, CodPostal, "
                         "Direccion, Expreso, Telefonos, Contacto, Id_Transporte)"),
            QStringLiteral("SELECT Id_Empresa, 'DF', 'Domicilio Fiscal', Id_Pais, Pais, "
                           "CodigoProvincia, Provincia, Localidad, CodPostal, Direccion, Expreso, "
                           "Telefono, Contacto, Id_Transporte"),
            QStringLiteral("FROM Empresas"), QStringLiteral("WHERE (Id_Empresa = :id);") },
        [idEmpresa](
            platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(idEmpresa); });
}

void CrearCategoriaEmpresaInicial()
{
    if (!DtModConectado())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(Id_Categoria)AS Result"),
        QStringLiteral("FROM Empresas_Categorias"),
        QStringLiteral("WHERE ") + filtroUsuario(0x21, {}) });
    q->open();
    if (!q->isEmpty() && q->field(0).asInteger() > 0)
        return;
    auto ins = ConsultaDtMod({ QStringLiteral("INSERT INTO Empresas_Categorias(Id_Entidad, "
                                              "Categoria)VALUES(:entidad, 'Sin Categoría');") });
    ins->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    ins->execSql();
}

qint64 GetIdCategoriaEmpresaDefecto()
{
    if (!DtModConectado())
        return 0;
    auto leer = [] {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Categoria AS Result"),
            QStringLiteral("FROM Empresas_Categorias"),
            QStringLiteral("ORDER BY Id_Categoria ASC LIMIT 1;") });
        q->open();
        return q->isEmpty() ? qint64(0) : q->field(0).asInteger();
    };
    qint64 id = leer();
    // Once, not "while": a category the user cannot see must not make this loop for ever.
    if (id == 0) {
        CrearCategoriaEmpresaInicial();
        id = leer();
    }
    return id;
}
