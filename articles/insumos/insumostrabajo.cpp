/*
 * Lets a bill of materials be edited in a temporary table and written back as a whole. Cargar
 * creates the table and has to run before the other operations, since the constructor only picks
 * its name. Additions, quantity changes and deletions touch that table alone and set the modified
 * flag. Id_Insumo tells the rows apart: 0 for those not yet saved, the stored key for the rest.
 * Guardar uses it to choose between updating and inserting, then loads again so that the new rows
 * carry their real keys.
 */
#include "articles/insumos/insumostrabajo.h"

#include "articles/articulos.h"
#include "articles/consultasarticulos.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

#include <atomic>

using namespace articulos_detalle;

namespace {
// Numbers the instances across the whole program, so that two objects on the same connection get
// different tables, such as InsumosTMP_1 and InsumosTMP_2.
std::atomic<int> g_instancias { 0 };
}

TTrabajoInsumos::TTrabajoInsumos(qint64 idArticulo)
    : m_idArticulo(idArticulo)
    , m_tabla(QStringLiteral("InsumosTMP_%1").arg(++g_instancias))
{ }

TTrabajoInsumos::~TTrabajoInsumos()
{
    // Without a connection there is nothing to drop, and the temporary table ended with its
    // session.
    if (!DtModConectado())
        return;
    try {
        Ejecutar({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(m_tabla) });
    } catch (const std::exception &) {
        // a lost connection took the table with it
    }
}

// Discards whatever edits the work table held and starts again from the stored rows.
void TTrabajoInsumos::Cargar()
{
    Ejecutar({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(m_tabla) });
    // CREATE ... SELECT copies neither the indexes nor the AUTO_INCREMENT attribute. That is what
    // allows several new rows to keep Id_Insumo 0 side by side.
    Ejecutar({ QStringLiteral("CREATE TEMPORARY TABLE %1").arg(m_tabla),
                 QStringLiteral(" SELECT * FROM Articulos_Insumos"),
                 QStringLiteral(" WHERE(Id_Articulo = :a)AND NOT(Estado = 22);") },
        [this](
            platform::Query &q) { q.paramByName(QStringLiteral("a")).setAsInteger(m_idArticulo); });
    m_modificado = false;
}

// The parameter is the input's article, compared with Id_ArtInsumo, not the key of the bill line.
// An input deleted in this session does not count, so it can be added again.
bool TTrabajoInsumos::Contiene(qint64 idInsumo) const
{
    return EscalarEntero({ QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_tabla),
                             QStringLiteral("WHERE (Id_ArtInsumo = :i)AND NOT(Estado = 22)") },
               [&](platform::Query &q) {
                   q.paramByName(QStringLiteral("i")).setAsInteger(idInsumo);
               })
        > 0;
}

bool TTrabajoInsumos::Agregar(qint64 idInsumo, const TDecimalTxt &cantidad)
{
    if (Contiene(idInsumo)) {
        TRArticulo a;
        CargarArticulo(ArtOrdXId, idInsumo, a);
        MsjInformacion(QStringLiteral("El Articulo %1 - %2 ya se encuentra asignado.")
                           .arg(a.Codigo, a.Descripcion));
        return false;
    }
    // Id_Insumo 0 marks the row as new for Guardar; Estado 20 makes it live.
    Ejecutar({ QStringLiteral("INSERT INTO %1(Id_Insumo, Id_Entidad, Id_Articulo, Id_ArtInsumo,")
                     .arg(m_tabla),
                 QStringLiteral("  Cantidad, Orden, Id_Usuario, LastUpdate, Estado)"),
                 QStringLiteral("VALUES(0, :e, :a, :i, :c, 0, :u, NOW(), 20);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("a")).setAsInteger(m_idArticulo);
            q.paramByName(QStringLiteral("i")).setAsInteger(idInsumo);
            q.paramByName(QStringLiteral("c")).setAsDecimal(cantidad);
            q.paramByName(QStringLiteral("u")).setAsInteger(UsuarioActual.IdUsuario);
        });
    m_modificado = true;
    return true;
}

// Finds the row by the input's article because new rows all share Id_Insumo 0 and could not be
// told apart by key.
void TTrabajoInsumos::CambiarCantidad(qint64 idInsumo, const TDecimalTxt &cantidad)
{
    Ejecutar(
        { QStringLiteral("UPDATE %1 SET Cantidad = :c WHERE (Id_ArtInsumo = :i);").arg(m_tabla) },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("c")).setAsDecimal(cantidad);
            q.paramByName(QStringLiteral("i")).setAsInteger(idInsumo);
        });
    m_modificado = true;
}

// Marks instead of removing: a stored row has to stay here for Guardar to carry its Estado 22 to
// Articulos_Insumos.
void TTrabajoInsumos::Eliminar(qint64 idInsumo)
{
    Ejecutar(
        { QStringLiteral("UPDATE %1 SET Estado = 22 WHERE (Id_ArtInsumo = :i);").arg(m_tabla) },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("i")).setAsInteger(idInsumo); });
    m_modificado = true;
}

// Counts rows; it is not a quantity of material.
int TTrabajoInsumos::Cantidad() const
{
    return int(EscalarEntero(
        { QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT(Estado = 22)").arg(m_tabla) }));
}

QStringList TTrabajoInsumos::SQLLista() const
{
    // The comparison Id_Insumo = 0 yields 0 for saved rows and 1 for new ones, so saved rows come
    // first by key and new ones last. The new ones tie on key 0 and fall back to the input's code.
    return { QStringLiteral("SELECT *,"),
        QStringLiteral("       GetCodArticulo(Id_ArtInsumo)AS CodInsumo,"),
        QStringLiteral("       GetDescripcionArticulo(Id_ArtInsumo)AS DescInsumo,"),
        QStringLiteral("       "
                       "kztables.GetDescripcionUnidadDeMedida(GetIdUnidadMedidaArticulo(Id_"
                       "ArtInsumo))AS UnidadStr,"),
        QStringLiteral("       ArticuloPoseeInsumos(Id_ArtInsumo)AS TieneInsumos"),
        QStringLiteral("FROM %1").arg(m_tabla), QStringLiteral("WHERE NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_Insumo = 0, Id_Insumo, CodInsumo") };
}

bool TTrabajoInsumos::Guardar()
{
    try {
        TTransaccion unidad;
        // Estado travels with the other columns, so this one statement applies both edits and
        // deletions. Rows with key 0 have no stored counterpart and are left to the INSERT.
        Ejecutar({ QStringLiteral("UPDATE Articulos_Insumos AS A, %1 AS TMP").arg(m_tabla),
            QStringLiteral("  SET A.Id_Entidad = TMP.Id_Entidad, A.Id_Articulo = TMP.Id_Articulo,"),
            QStringLiteral("      A.Id_ArtInsumo = TMP.Id_ArtInsumo, A.Cantidad = TMP.Cantidad,"),
            QStringLiteral(
                "      A.Orden = TMP.Orden, A.Id_Usuario = TMP.Id_Usuario, A.Estado = TMP.Estado"),
            QStringLiteral("WHERE (A.Id_Insumo = TMP.Id_Insumo)AND NOT(TMP.Id_Insumo = 0);") });
        // Id_Insumo is left out of the column list so that the server assigns the key. A row added
        // and deleted before saving matches neither statement.
        Ejecutar({ QStringLiteral(
                       "INSERT INTO Articulos_Insumos(Id_Entidad, Id_Articulo, Id_ArtInsumo,"),
            QStringLiteral("  Cantidad, Orden, Id_Usuario, Estado)"),
            QStringLiteral("  SELECT Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Orden, "
                           "Id_Usuario, Estado"),
            QStringLiteral("  FROM %1 WHERE (Id_Insumo = 0)AND NOT(Estado = 22);").arg(m_tabla) });
        // Every false return skips Cargar, so the edits stay in the work table, still flagged as
        // modified, and saving can be tried again.
        if (!unidad.confirmar())
            return false;
    } catch (const std::exception &e) {
        MsjError(QStringLiteral("No se pudo guardar la composición: %1")
                     .arg(QString::fromUtf8(e.what())));
        return false;
    }
    // Needed after a save: rows still holding key 0 would be inserted a second time by the next
    // Guardar. It runs outside the try, so an error here reaches the caller although the save is
    // already confirmed.
    Cargar();
    return true;
}
