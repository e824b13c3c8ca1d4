#pragma once
// Customs import dispatches: the listing the picker shows (with each dispatch's stock), the
// guarded deletion and the customs agent's CUIT as it is stored.

#include <QString>
#include <QStringList>

namespace platform {
class Query;
}

// The picker's SELECT of the current entity's dispatches with their stock (what the active
// stock rows of the dispatch, and of the article when idArticulo is not 0, still hold) and
// "Activo" ("Sí"/"No"). Only dispatches with stock when soloActivos or with an article; only
// numbers beginning with the search text when it is not empty. Bind with VincularDespachos.
QStringList SQLDespachos(qint64 idArticulo, bool soloActivos, const QString &busqueda);
void VincularDespachos(platform::Query &q, qint64 idArticulo, const QString &busqueda);

// Deletes the dispatch unless live voucher lines use it (DespachoConMovimientos): then "Imposible eliminar Despacho :
// "N", ya que existen movimientos con el mismo." and false.
bool EliminarDespacho(qint64 idDespacho);

// "NN-NNNNNNNN-N" for eleven digits (dashes or not); the text as typed otherwise.
QString FormatearCUITDespachante(const QString &texto);
