#pragma once
// The columns a screen lists from its query: only these fields shown, each under its title, in
// the order the query reads them. Names and titles may be UTF-8 literals or strings.

#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <QAnyStringView>
#include <QString>

// Hides every field of the dataset but these pairs of name and title; a name the dataset lacks
// throws, as fieldByName does.
template <class TColumnas> void MostrarSoloCampos(platform::Dataset &ds, const TColumnas &columnas)
{
    for (int i = 0; i < ds.fieldCount(); ++i)
        ds.field(i).setVisible(false);
    for (const auto &[campo, titulo] : columnas) {
        platform::Field &f = ds.fieldByName(QAnyStringView(campo).toString());
        f.setVisible(true);
        f.setDisplayLabel(QAnyStringView(titulo).toString());
    }
}
