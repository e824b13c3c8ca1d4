#pragma once
// Look-up combos of the company forms: a key and a text per row of a query on the main data
// module's connection.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QComboBox;
class QWidget;

namespace platform {
class Query;
}

QComboBox *CrearCombo(QWidget *padre, const char *nombre);
// Fills the combo with the first column (key) and the second (text) of every row; with
// filaVacia an empty first row whose key is an invalid QVariant. `parametros` binds values.
void LlenarCombo(QComboBox *cmb, const QStringList &sql, bool filaVacia = false,
    const std::function<void(platform::Query &)> &parametros = {});
// The countries by name and the provinces by number, as LlenarCombo fills them.
void LlenarComboPaises(QComboBox *cmb);
void LlenarComboProvincias(QComboBox *cmb);
// Selects the row of the key (the first row when there is none).
void ElegirEnCombo(QComboBox *cmb, const QVariant &clave);
