#pragma once
// The price list of a format: which articles, in which groups, and the price each column
// prints. The report (listapreciosrpt) lays out what this builds.

#include "articles/articulos.h"
#include "articles/precios/formatoslistas.h"
#include "foundation/importe.h"

#include <QString>
#include <array>
#include <vector>

// What the list's prices take from the article.
struct TImpuestosLista
{
    TImporte GravadoIVA; // percentage of the price that bears VAT
    TImporte Alicuota; // VAT rate
    TImporte ImpIntFijo;
    TImporte ImpIntPorc;
    TImporte RetunitFija;
};

// A stored price as the list prints it: the surcharge first, the internal tax on the surcharged
// price, then VAT on the taxed share (net × GravadoIVA/100 × rate/100) and the fixed taxes.
TImporte PrecioDeLista(const TImporte &precio, const TImpuestosLista &imp, const TImporte &recargo,
    bool conIva, bool conImpuestos);

// The text a price prints: the branch's price mask, "--------.--" for 0.
QString TextoPrecioLista(const TImporte &precio);

enum class TTipoRenglonLista { Conjunto, Rubro, Marca, Articulo };

struct TRenglonLista
{
    TTipoRenglonLista Tipo = TTipoRenglonLista::Articulo;
    QString Codigo; // set or category code, article code
    QString Texto; // name, brand or description ("*** OFERTA ***" appended when emphasised)
    QString Marca;
    std::array<QString, 4> Precios;
    bool Negrita = false;
    int Numero = 0; // record number of the article in its query, from 1 (frame shading)
};

struct TListaPrecios
{
    TRFormatoLista Formato;
    QString Titulo1, Titulo2;
    bool ConMarcas = false; // the brand column prints
    std::vector<TRenglonLista> Renglones;
};

// The words the order adds to the title.
QString SufijoOrdenLista(TArticulosOrdenadosX orden);

// Builds the list of a format; false with a Spanish message in `error` when the format is
// missing or its categories or columns are invalid.
bool ArmarListaPrecios(
    qint32 idFormato, TArticulosOrdenadosX orden, TListaPrecios &lista, QString &error);
