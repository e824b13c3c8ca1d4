#pragma once
// Price-list formats (`ListasPrecios`): the saved recipe of a printed price list.

#include "foundation/importe.h"

#include <QString>
#include <array>

namespace platform {
class Dataset;
}

// The article prices a list can print, in the order of `Articulos`.
enum class TPrecioLista {
    CostoUltimaCompra,
    PrecioVenta1,
    PrecioVenta2,
    PrecioVenta3,
    PrecioVenta4,
    PrecioVenta5,
    PrecioVenta6
};
constexpr int CantidadPreciosLista = 7;

// The `Articulos` column of each price, as the schema names it.
QString ColumnaPrecioLista(TPrecioLista precio);
// The price a stored column name stands for, in any letter case; nothing for any other text
// (only these columns may reach a query).
std::optional<TPrecioLista> PrecioListaDeColumna(const QString &columna);

struct TRColumnaLista
{
    QString Columna; // `Preciocol`N`EqEnArticulos`
    QString Titulo;
    bool Activa = false;
};

struct TRFormatoLista
{
    qint32 IdListaPrecio = 0;
    qint64 IdEntidad = 0;
    QString Titulo;
    QString Rubros;
    qint64 IdMarca = 0;
    std::array<TRColumnaLista, 4> Columnas;
    TImporte RecargoLista;
    bool PreciosConIva = false;
    bool PreciosConImpuestos = false;
    QString MensajeInf1, MensajeInf2;
    int FuenteTamanio = 8;
    bool CodigoExtenso = false;
    bool EncuadraDetalle = false;
    bool AgrupaXConjYRubros = false;
    bool AgrupaXMarca = false;
    bool SoloOfertas = false;
    bool EnfatizaOfertas = false;
    bool ImprimeArtsConPrecioCero = true;
    qint64 IdConjunto = 0;
    bool ImprimeMarcas = false;
};

// Loads a format of any state; false when there is none with that id.
bool CargarFormatoLista(qint32 id, TRFormatoLista &f);
// The values of a new format (title, column 1 on the public price, the set of all articles).
void InicializarFormatoNuevo(platform::Dataset &q, qint64 idEntidad, int idSucursal);
// Checks a format row before it is stored: the price columns and the category text. Empty when
// it is fine, else the Spanish reason.
QString ValidarFormatoLista(const platform::Dataset &q);
// Today's date as the format's last printing.
void MarcarFormatoImpreso(qint32 id);
