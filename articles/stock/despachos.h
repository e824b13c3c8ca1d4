#pragma once
// Customs import dispatches: the listing the picker shows (with each dispatch's stock), the
// guarded deletion and the customs agent's CUIT as it is stored.

#include "articles/busquedasarticulos.h"
#include "foundation/importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {
class Query;
}

// The picker's SELECT of the current entity's dispatches with their stock (what the active
// stock rows of the dispatch, and of the article when idArticulo is not 0, still hold) and
// "Activo" ("Sí"/"No"). Only dispatches with stock when soloActivos or with an article; only
// numbers beginning with the search text when it is not empty. Bind with VincularDespachos.
QStringList SQLDespachos(qint64 idArticulo, bool soloActivos, const QString &busqueda);
void VincularDespachos(platform::Query &q, qint64 idArticulo, const QString &busqueda);

// Deletes the dispatch unless live voucher lines use it (DespachoConMovimientos): then "Imposible
// eliminar Despacho : "N", ya que existen movimientos con el mismo." and false.
bool EliminarDespacho(qint64 idDespacho);

// "NN-NNNNNNNN-N" for eleven digits (dashes or not); the text as typed otherwise.
QString FormatearCUITDespachante(const QString &texto);

// The current entity's live dispatches in number order (CompletarCodigo), as the form moves
// through them.
QVector<qint64> IdsDespachos();
// A live dispatch of the current entity with that number (trimmed, upper-cased); 0 when none.
qint64 IdDespachoXNumero(const QString &numero);
// Inserts (no id: current entity and branch, state 20, the user) or updates the row, every value
// bound; the record takes the new id. False (nothing written) on a server error, with a message.
bool GrabarDespacho(TRDespacho &d);
// The current value of a live currency of that letter; 0 when none.
TImporte ValorDivisa(const QString &letra);
