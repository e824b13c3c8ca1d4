/*
 * Reads and writes the sales directives and their four lists. A directive is inserted with its
 * name alone, which yields its id; its settings are then saved with GrabarDirectivaVenta, and its
 * lists are filled, read and emptied by that id. The table in def() tells the list routines which
 * table, key and column to use. Rows taken off a list stay in the table with Estado 22, and the
 * reads here leave such rows out. Removing from a list can also rewrite the directive's "all"
 * flag, so both changes share one unit of work.
 */
#include "invoicing/directivas/directivasventasabm.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/directivas/directivasventas.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

#include <QRegularExpression>

namespace {

// These names are pasted into the SQL text, so they must be fixed words of the code, never
// something typed by a user.
struct TDefLista
{
    const char *Tabla;
    const char *Clave;
    const char *Columna;
    const char *Bandera; // the directive's "all" flag the list resets; null for none
    const char *Origen; // where new ids are checked
    const char *ClaveOrigen;
};

// Indexed by the enum's number, so the rows must stand in the order of TListaDirectiva's values,
// and a new value needs its row here. Sellers are looked up in Empresas too, though their list
// calls the column Id_EmpVend.
const TDefLista &def(TListaDirectiva lista)
{
    static const TDefLista defs[] = {
        { "DirectivasDeVentasEmpresas", "Id_DirectivaEmp", "Id_Empresa", "AplicaATodosEmp",
            "Empresas", "Id_Empresa" },
        { "DirectivasDeVentasVendedores", "Id_DirectivaVend", "Id_EmpVend", "AplicaATodosVendedor",
            "Empresas", "Id_Empresa" },
        { "DirectivasDeVentasArticulos", "Id_DirectivaArt", "Id_Articulo", "AplicaATodosArt",
            "Articulos", "Id_Articulo" },
        { "DirectivasDeVentasPtosVtas", "Id_DirectivaPtoVta", "Id_PtoVta", nullptr,
            "PuntosDeVentas", "Id_PtoVta" },
    };
    return defs[int(lista)];
}

QString L(const char *s)
{
    return QString::fromLatin1(s);
}

const QString kNoSeGrabo = QStringLiteral("No se pudo grabar la Directiva de Venta");

// Expects q to stand on a row read with kColumnas. A null flag reads as set, as it does in
// VerificarDirectivasDeVentas, so both see the same scope.
TRDirectivaVenta leer(platform::Query &q)
{
    const auto logico = [&q](const char *c) {
        const platform::Field &f = q.fieldByName(L(c));
        return f.isNull() || f.asInteger() != 0;
    };
    TRDirectivaVenta d;
    d.Id = q.fieldByName(QStringLiteral("Id_Directiva")).asInteger();
    d.Nombre = q.fieldByName(QStringLiteral("Nombre")).asString();
    d.Parametro = quint8(q.fieldByName(QStringLiteral("Id_DirectVenParam")).asInteger());
    d.Plazo = quint8(q.fieldByName(QStringLiteral("Id_Plazo")).asInteger());
    d.Observacion = q.fieldByName(QStringLiteral("Observacion")).asString();
    d.TodosEmp = logico("AplicaATodosEmp");
    d.TodosVend = logico("AplicaATodosVendedor");
    d.TodosArt = logico("AplicaATodosArt");
    d.TodosPtos = logico("AplicaATodosPtosVts");
    return d;
}

// Shared by both directive reads; a column that leer() asks for by name must be in this list.
const QString kColumnas = QStringLiteral(
    "SELECT Id_Directiva, Nombre, Id_DirectVenParam, Id_Plazo, Observacion, AplicaATodosEmp, "
    "AplicaATodosVendedor, AplicaATodosArt, AplicaATodosPtosVts FROM DirectivasDeVentas");

// Rows of the list still alive.
int cuantos(qint64 idDirectiva, const TDefLista &d)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM %1").arg(L(d.Tabla)),
                           QStringLiteral("WHERE (Id_Directiva = :dir) AND NOT (Estado = 22)") },
        QStringLiteral("dir"), idDirectiva);
    return int(q->field(0).asInteger());
}

} // namespace

// Limited to the current entity, whereas LeerDirectivaVenta goes by id alone.
QList<TRDirectivaVenta> LeerDirectivasVenta()
{
    QList<TRDirectivaVenta> r;
    if (!DtMod)
        return r;
    auto q
        = LeerDtMod({ kColumnas, QStringLiteral("WHERE (Id_Entidad = :ent) AND NOT (Estado = 22)"),
                        QStringLiteral("ORDER BY Id_Directiva") },
            QStringLiteral("ent"), GetIdEntidad());
    for (q->first(); !q->eof(); q->next())
        r << leer(*q);
    return r;
}

// d is assigned only once a row was found, so a false answer leaves it untouched.
bool LeerDirectivaVenta(qint64 id, TRDirectivaVenta &d)
{
    if (!DtMod || id == 0)
        return false;
    auto q = LeerDtMod(
        { kColumnas, QStringLiteral("WHERE (Id_Directiva = :id) AND NOT (Estado = 22)") },
        QStringLiteral("id"), id);
    if (q->isEmpty())
        return false;
    d = leer(*q);
    return true;
}

// The new directive starts with kind 0, period 0 and its four "all" flags on. Kind 0 refuses
// nothing in VerificarDirectivasDeVentas, so no sale is limited until GrabarDirectivaVenta sets
// another kind. A blank name is refused without a message; 0 means that nothing was stored.
qint64 InsertarDirectivaVenta(const QString &nombre)
{
    if (!DtMod || nombre.trimmed().isEmpty())
        return 0;
    auto q = ConsultaDtMod({ QStringLiteral(
                                 "INSERT INTO DirectivasDeVentas (Id_Entidad, FechaHoraAlta,"),
        QStringLiteral("  Nombre, Id_Plazo, Id_DirectVenParam, AplicaATodosArt, AplicaATodosEmp,"),
        QStringLiteral("  AplicaATodosVendedor, AplicaATodosPtosVts, Usuario, Estado)"),
        QStringLiteral(
            "VALUES (:ent, NOW(), :nombre, 0, 0, TRUE, TRUE, TRUE, TRUE, :usuario, 20)") });
    q->paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
    TextoParam(q->paramByName(QStringLiteral("nombre")), nombre, 80);
    TextoParam(q->paramByName(QStringLiteral("usuario")), NombreUsuarioActual(), 20);
    try {
        q->execSql();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo grabar la Directiva de Venta: ") + e.what());
        return 0;
    }
    // The key of this insert, not the newest of the table: another workstation may add one too.
    return q->lastInsertId();
}

// Overwrites name, kind, period, note and the four flags together, so d should come from a read of
// the directive: a field left at its default replaces the stored one. Entity, user and Estado are
// not written.
bool GrabarDirectivaVenta(const TRDirectivaVenta &d)
{
    if (!DtMod || d.Id == 0)
        return false;
    return EjecutarDtMod(
        { QStringLiteral("UPDATE DirectivasDeVentas SET Nombre = :nombre,"),
            QStringLiteral("  Id_DirectVenParam = :param, Id_Plazo = :plazo,"),
            QStringLiteral("  Observacion = :obs, AplicaATodosEmp = :emp,"),
            QStringLiteral("  AplicaATodosVendedor = :vend, AplicaATodosArt = :art,"),
            QStringLiteral("  AplicaATodosPtosVts = :ptos"),
            QStringLiteral("WHERE (Id_Directiva = :id)") },
        [&d](platform::Query &q) {
            TextoParam(q.paramByName(QStringLiteral("nombre")), d.Nombre, 80);
            q.paramByName(QStringLiteral("param")).setAsInteger(d.Parametro);
            q.paramByName(QStringLiteral("plazo")).setAsInteger(d.Plazo);
            q.paramByName(QStringLiteral("obs")).setAsString(d.Observacion);
            q.paramByName(QStringLiteral("emp")).setAsBoolean(d.TodosEmp);
            q.paramByName(QStringLiteral("vend")).setAsBoolean(d.TodosVend);
            q.paramByName(QStringLiteral("art")).setAsBoolean(d.TodosArt);
            q.paramByName(QStringLiteral("ptos")).setAsBoolean(d.TodosPtos);
            q.paramByName(QStringLiteral("id")).setAsInteger(d.Id);
        },
        kNoSeGrabo);
}

bool EliminarDirectivaVenta(qint64 id)
{
    return DtMod && MarcarEliminadoDtMod("DirectivasDeVentas", "Id_Directiva", id, kNoSeGrabo);
}

// Each branch of the switch supplies three expressions (code, name, limit), so fields 2 to 4 mean
// the same for every list; lists without a limit select a blank. For companies the first
// expression becomes GetCodEmpresaXId(L.Id_Empresa).
QList<TFilaListaDirectiva> LeerListaDirectiva(qint64 idDirectiva, TListaDirectiva lista)
{
    QList<TFilaListaDirectiva> r;
    if (!DtMod || idDirectiva == 0)
        return r;
    const TDefLista &d = def(lista);
    QString columnas;
    switch (lista) {
    case TListaDirectiva::Empresas:
    case TListaDirectiva::Vendedores:
        columnas = QStringLiteral("GetCodEmpresaXId(L.%1), GetNombreEmpresaXId(L.%1), ''");
        break;
    case TListaDirectiva::Articulos:
        columnas
            = QStringLiteral("GetCodArticulo(L.%1), GetDescripcionArticulo(L.%1), L.ValorVariant");
        break;
    case TListaDirectiva::PtosVtas:
        columnas = QStringLiteral("P.NroPtoVta, CONCAT(P.NroPtoVta, ' - ', P.Descripcion), ''");
        break;
    }
    QStringList sql { QStringLiteral("SELECT L.%1, L.%2, ").arg(L(d.Clave), L(d.Columna))
            + columnas.arg(L(d.Columna)),
        QStringLiteral("FROM %1 AS L").arg(L(d.Tabla)) };
    // An inner join: a list row whose point of sale is not in PuntosDeVentas does not come back.
    if (lista == TListaDirectiva::PtosVtas)
        sql << QStringLiteral("JOIN PuntosDeVentas AS P ON (P.Id_PtoVta = L.Id_PtoVta)");
    sql << QStringLiteral("WHERE (L.Id_Directiva = :dir) AND NOT (L.Estado = 22)")
        << QStringLiteral("ORDER BY L.%1").arg(L(d.Clave));
    auto q = LeerDtMod(sql, QStringLiteral("dir"), idDirectiva);
    for (q->first(); !q->eof(); q->next()) {
        TFilaListaDirectiva f;
        f.IdFila = q->field(0).asInteger();
        f.Id = q->field(1).asInteger();
        f.Codigo = q->field(2).asString();
        f.Nombre = q->field(3).asString();
        f.Valor = q->field(4).asString();
        r << f;
    }
    return r;
}

// Takes the ids as a comma list. Blanks are removed first, so "12, 15" is accepted as 12 and 15,
// while "12," or "12;15" is refused before anything is written. The list of points of sale takes
// one id per call.
bool AgregarAListaDirectiva(qint64 idDirectiva, TListaDirectiva lista, const QString &ids)
{
    if (!DtMod || idDirectiva == 0)
        return false;
    static const QRegularExpression soloIds(QStringLiteral("^[0-9]+(,[0-9]+)*$"));
    const QString limpia = QString(ids).remove(u' ');
    if (!soloIds.match(limpia).hasMatch()
        || (lista == TListaDirectiva::PtosVtas && limpia.contains(u','))) {
        MsjError(QStringLiteral("La lista de elementos elegidos no es válida: ") + ids);
        return false;
    }
    const TDefLista &d = def(lista);
    // One bound insert per id, all or none; an id that does not exist adds nothing. The unit is
    // undone by its destructor before the message shows.
    QString error;
    try {
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        // Built once and rebound for each id. The SELECT from the source table stands in place of
        // VALUES so that the existence test and the insert are one step.
        auto q = ConsultaDtMod(
            { QStringLiteral("INSERT INTO %1 (Id_Directiva, %2)").arg(L(d.Tabla), L(d.Columna)),
                QStringLiteral("SELECT :dir, %1 FROM %2 WHERE (%1 = :id)")
                    .arg(L(d.ClaveOrigen), L(d.Origen)) });
        for (const QString &id : limpia.split(u',')) {
            q->paramByName(QStringLiteral("dir")).setAsInteger(idDirectiva);
            q->paramByName(QStringLiteral("id")).setAsInteger(id.toLongLong());
            q->execSql();
        }
        return unidad.commit();
    } catch (const platform::DatabaseError &e) {
        error = QString::fromUtf8(e.what());
    }
    MsjError(QStringLiteral("No se pudo grabar la Directiva de Venta: ") + error);
    return false;
}

// Takes off one row, or the whole list when idFila is 0. The :dir condition stays in both cases,
// so a row of another directive is not touched. The early returns leave the unit without a commit,
// so rows and flag change together or not at all.
bool EliminarDeListaDirectiva(qint64 idDirectiva, TListaDirectiva lista, qint64 idFila)
{
    if (!DtMod || idDirectiva == 0)
        return false;
    const TDefLista &d = def(lista);
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    QStringList sql { QStringLiteral("UPDATE %1 SET Estado = 22").arg(L(d.Tabla)),
        QStringLiteral("WHERE (Id_Directiva = :dir)") };
    if (idFila != 0)
        sql << QStringLiteral("  AND (%1 = :fila)").arg(L(d.Clave));
    if (!EjecutarDtMod(
            sql,
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("dir")).setAsInteger(idDirectiva);
                if (idFila != 0)
                    q.paramByName(QStringLiteral("fila")).setAsInteger(idFila);
            },
            kNoSeGrabo))
        return false;
    // The count comes after the update, inside the same unit, so the rows just taken off are no
    // longer in it. With two rows, removing one leaves 1 and the flag false; removing the other
    // leaves 0 and the flag true, and the directive then stops being narrowed by that list. Points
    // of sale have no flag name, so theirs stays as it was.
    if (d.Bandera) {
        const bool vacia = cuantos(idDirectiva, d) == 0;
        if (!EjecutarDtMod(
                { QStringLiteral("UPDATE DirectivasDeVentas SET %1 = :todos").arg(L(d.Bandera)),
                    QStringLiteral("WHERE (Id_Directiva = :dir)") },
                [&](platform::Query &q) {
                    q.paramByName(QStringLiteral("todos")).setAsBoolean(vacia);
                    q.paramByName(QStringLiteral("dir")).setAsInteger(idDirectiva);
                },
                kNoSeGrabo))
            return false;
    }
    return unidad.commit();
}

// Stores the limit as the text LeerValorDirectiva reads back: 1500.5 goes in as "1.500,50". A
// plain "1500.50" would lose its dot there and be taken as 150050, so the value must pass through
// FormatearValorDirectiva. idFila is the key of the list row, not the article's id.
bool CambiarValorArticuloDirectiva(qint64 idFila, const TImporte &valor)
{
    if (!DtMod || idFila == 0)
        return false;
    return EjecutarDtMod(
        { QStringLiteral("UPDATE DirectivasDeVentasArticulos SET ValorVariant = :valor"),
            QStringLiteral("WHERE (Id_DirectivaArt = :fila)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("valor")).setAsString(FormatearValorDirectiva(valor));
            q.paramByName(QStringLiteral("fila")).setAsInteger(idFila);
        },
        kNoSeGrabo);
}
