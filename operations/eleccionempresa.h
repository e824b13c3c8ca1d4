#pragma once
// The company browser as the operations screens ask it: one class of companies, by name.

#include <QString>

struct TREmpresa;

// A company of the class, loaded into e; false when the browser is cancelled or gives none.
bool ElegirEmpresaDeClase(const QString &titulo, char clase, TREmpresa &e);
