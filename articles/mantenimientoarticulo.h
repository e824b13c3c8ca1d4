#pragma once
// What the article master form and its satellites write besides the article row: the manual
// stock change, the guarded deletion, the additional description, the notes, the suppliers and
// their codes, and the replacements. Ids and texts always travel as bound parameters.

#include "articles/dtmodarticulos.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Query;
}

// A stored decimal as the user reads it: no trailing zeros, decimal comma ("0" when empty).
QString DecimalParaMostrar(const TDecimalTxt &valor);

// ---- Stock and deletion ----------------------------------------------------------------------

// Sets the article's general stock to nuevo with a movement of minus the current stock (when it
// is not 0) and one of nuevo, both in one unit of work: both or neither. False on any error.
bool CambiarStockManual(qint64 idArticulo, const TDecimalTxt &nuevo);

// Whether the article has stock movements, lots, serial numbers or voucher lines.
bool ArticuloPoseeMovimientos(qint64 idArticulo);
// Marks the article deleted (state 22) unless it has any of those: then "El Artículo posee
// Movimientos, imposible de eliminar." and false, nothing changed.
bool EliminarArticuloControlado(qint64 idArticulo);

// ---- Additional description (by the article's id: codes repeat across entities) -------------

QStringList GetDescripcionAdicional(qint64 idArticulo); // always three lines
void GrabarDescripcionAdicional(qint64 idArticulo, const QStringList &renglones);

// ---- Notes -----------------------------------------------------------------------------------

qint64 AgregarNotaArticulo(qint64 idArticulo, const QString &mensaje); // the new note's id
void ModificarNotaArticulo(qint64 idNota, const QString &mensaje);
void EliminarNotaArticulo(qint64 idNota);
int CantidadNotasArticulo(qint64 idArticulo);
// "Posee N Notas" or "No Posee Notas ".
QString TextoCantNotas(int cantidad);

// ---- Suppliers and their codes ---------------------------------------------------------------

// The row that only records the supplier (no code).
void RelacionarProveedorArticulo(qint64 idProveedor, qint64 idArticulo);
// A supplier code (cut to 40 and upper-cased); false for an empty code.
bool AgregarCodigoProveedor(qint64 idProveedor, qint64 idArticulo, const QString &codigo);
void EliminarCodigoProveedor(qint64 idArtProveedor);
// Every row of that supplier for that article only.
void EliminarProveedorArticulo(qint64 idProveedor, qint64 idArticulo);
// The article's suppliers, once each.
QList<qint64> GetProveedoresArticulo(qint64 idArticulo);

struct TRCodigoProveedorHallado
{
    qint64 IdArticulo = 0;
    QString CodigoPropio;
    QString CodigoProv;
    QString Descripcion;
    QString Proveedor; // supplier's code
};
// Live supplier codes equal to the text, or beginning with it (similares); of one supplier when
// idProveedor is not 0.
QList<TRCodigoProveedorHallado> BuscarCodigosProveedor(
    const QString &texto, bool similares, qint64 idProveedor);
// The SELECT the supplier-code search dialog lists; bind :texto (and :prov with a supplier).
QStringList SQLBuscarCodigosProveedor(bool similares, qint64 idProveedor);
void VincularBuscarCodigosProveedor(
    platform::Query &q, const QString &texto, bool similares, qint64 idProveedor);

// ---- Replacements ----------------------------------------------------------------------------

qint64 AgregarReemplazoArticulo(qint64 idMaestro, qint64 idDetalle);
void EliminarReemplazoArticulo(qint64 idRelacion);
QList<qint64> GetReemplazosArticulo(qint64 idMaestro); // the replacing articles

// ---- Navigation in code order (CompletarCodigo), current entity, not deleted ----------------

qint64 GetPrimerIdArticulo();
qint64 GetUltimoIdArticulo();
// The article after / before the code (0 at the end).
qint64 GetSiguienteIdArticulo(const QString &codigo);
qint64 GetAnteriorIdArticulo(const QString &codigo);
