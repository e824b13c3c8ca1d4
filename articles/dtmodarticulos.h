#pragma once
// The article data module: the one place that knows the name of the article table (the import
// points it at its work table while it reads a file) and the decimal texts the article and stock
// routines exchange with the server.

#include "foundation/decimaltexto.h"

#include <QString>
#include <QtGlobal>

class TDtModArticulos
{
public:
    // The article table the loader, the insert and update routines and the lookups marked so
    // use. Only a plain table name is taken; anything else throws EKzError and changes nothing.
    const QString &NombreTablaArticulos() const { return m_tablaArticulos; }
    void FijarNombreTablaArticulos(const QString &tabla);

private:
    QString m_tablaArticulos = QStringLiteral("Articulos");
};

// The one instance; nullptr before CrearDtModArticulos. The article routines give their empty
// value without it.
extern TDtModArticulos *DtModArticulos;
// Creates the module once (later calls only count); LiberarDtModArticulos steps the count back and
// frees it at zero.
TDtModArticulos *CrearDtModArticulos();
void LiberarDtModArticulos();

// The module exists and the main connection is open.
bool DtModArticulosListo();
// The article table name, "Articulos" without the module.
QString TablaArticulos();
