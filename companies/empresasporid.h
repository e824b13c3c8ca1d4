#pragma once
// Many company rows read in one query, each as CargarEmpresa reads it by id: for a run that makes
// a voucher for each of many companies.

#include "companies/empresa.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

// The rows of TablaEmpresas() with those ids, by id; an id without a row is left out.
QHash<qint64, TREmpresa> CargarEmpresasPorId(const QList<qint64> &ids);
