#pragma once
// New articles from base articles and the variants of a group: every base article combined with
// the chosen variants, each combination with a code and a description built from the base's and
// the variants', then created with the base's category, cost, six sale prices and a copy of its
// bill of materials.

#include "articles/articulos.h"
#include "articles/variantes.h"

#include <QVector>

// One entry of the selection, in the order the variants unfold.
struct TEntradaVariante
{
    int Nivel = 1;
    QString Codigo; // up to 10
    QString Descripcion; // up to 60
};

// A row of the preview.
struct TArticuloVariante
{
    qint64 IdBase = 0;
    QString Codigo; // up to 20
    QString Descripcion; // up to 60
    bool Crear = true;
};

// The selection from the ticked items of each level (index 0 = level 1): every ticked level-1
// item followed by every ticked level-2 item, each of these followed by every ticked level-3
// item; a deeper level only under a ticked upper one. Codes cut to 10, descriptions to 60.
QVector<TEntradaVariante> ArmarSeleccionVariantes(
    const QVector<TItemVariante> (&tildados)[MaxNivelesVariantes]);
// The deepest level with an entry whose code is not empty; 0 when none.
int NivelGenerador(const QVector<TEntradaVariante> &seleccion);
// One row per base article and entry of the generating level: code base.variant[.variant...],
// description "base variant [variant...]", cut to 20 and 60 characters.
QVector<TArticuloVariante> PrevisualizarArticulosVariantes(
    const QVector<TRArticulo> &bases, const QVector<TEntradaVariante> &seleccion);

// Only digits and commas, at least one digit ("12,15,40").
bool ListaIdsValida(const QString &ids);
// The base articles of the list (loaded whole), in the list's order; none for an invalid list.
QVector<TRArticulo> CargarArticulosBase(const QString &ids);

// Creates the ticked rows in order; each article with its bill-of-materials copy is one unit of
// work, under the article table's lock, where the code is looked for again: a row whose code
// exists ("El Articulo X ya existe.") is reported and skipped. Ends with "Articulos Creados : N";
// returns N.
int CrearArticulosVariantes(const QVector<TArticuloVariante> &filas);
