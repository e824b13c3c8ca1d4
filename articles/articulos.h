#pragma once
// The article record, as every part of the program passes one article around, and the routines
// that load, insert and update it, with the narrow updates the invoicing screen makes after a
// sale or a purchase.
//
// Amounts, prices, percentages and quantities are exact (TImporte), as the DECIMAL(20,9) columns
// hold them. Dates are TDateTime day numbers (0: no date). One-letter fields: QChar() when none.
// The columns and file fields of TRArticulo: articles/columnasarticulo.h.

#include "articles/dtmodarticulos.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>

struct TRArticulo
{
    qint64 IdArticulo = 0;
    qint64 IdEntidad = 0;
    int IdSucursal = 0;
    QString Codigo; // up to 20 (the column is CHAR(10))
    QString CodigoExtenso; // 20
    QString Descripcion; // 80
    int TipoArticulo = 0;
    qint64 IdArtBase = 0;
    qint64 IdMarca = 0;
    QString Modelo; // 40
    qint64 Color = 0;
    QString UbicacionFisica; // 40
    QString CodListaPrecios; // 10
    TImporte CostoUltimaCompra;
    TImporte PrecioVenta1;
    TImporte PrecioVenta2;
    TImporte PrecioVenta3;
    TImporte PrecioVenta4;
    TImporte CostoPromedio;
    TImporte PrecioVenta5;
    TImporte PrecioVenta6;
    TImporte Precios9;
    TDateTime FechaAlta = 0;
    TDateTime FechaUltimoCambio = 0;
    TDateTime FechaUltimaCompra = 0;
    TDateTime FechaUltimaOperacion = 0;
    TDateTime FechaCambioPrecio = 0;
    bool ManejaStock = false;
    TDateTime FechaStockInvent = 0;
    TImporte StockMinimo1;
    TImporte StockMinimo2;
    TImporte StockMinimo3;
    TImporte StockMinimo4;
    TImporte StockInventario;
    TImporte StockMaximo;
    TImporte Costos[9]; // Costos1 .. Costos9
    bool EstaEnLista = false;
    bool EsTitulo = false;
    int Rubro = 0; // 0 to 2047
    QChar RubroComision;
    QChar RubroDescuento;
    bool SaltaPagEnLista = false;
    TImporte Recargos[10]; // Recargos1 .. Recargos10; 1 to 6 belong to the six sale prices
    int IdUnidad = 0;
    QString Unidades; // 10
    QChar Divisa;
    QString Origen; // 25
    QString Despacho; // 25
    QString DescripcionAdicional1; // 40
    QString DescripcionAdicional2;
    QString DescripcionAdicional3;
    TImporte GravadoIVA;
    qint64 CodActividadAfip = 0;
    qint64 Id_UltProveedor = 0;
    QString CodUltProveedor; // 10
    QString NomUltProveedor; // 40
    TImporte ImpIntFijo;
    TImporte ImpIntPorc;
    TImporte RetUnitFija;
    TImporte Peso;
    TImporte Porcentaje;
    bool Descriptivo = false;
    TImporte Volumen;
    bool SoloAPedido = false;
    int TipoPadre = 0;
    QString CodigoTablaGeneradora; // 20
    QString CuentaContable; // 10
    QChar TipoCuentaContable;
    QString DescripcionCorta; // 20
    bool EsOferta = false;
    bool EsPVenta = false;
    bool EsPCompra = false;
    int IdTasaIva = 0;
    TImporte PorcentajeAlicuotaIVA;
    bool PrecioVentaCambiado = false; // callers' flag; never loaded or stored
    TImporte CantidadXPaquete;
    bool UsaLotes = false;
    bool UsaSeries = false;
    QString CodigoCOT; // 20: the provincial transport-code nomenclator item
    bool TieneMensaje = false; // loaded, never written
    int Estado = 0;

    bool operator==(const TRArticulo &) const = default;
};

// The kind of key an article is looked up by.
enum TArticulosOrdenadosX {
    ArtOrdXId = 0,
    ArtOrdXCodigo = 1,
    ArtOrdXCodigoExt = 2,
    ArtOrdXDescripcion = 3,
    ArtOrdXOrden = 4,
};

// Loads one article; false (record cleared) when no row is found, false and the record as it was
// without the data module. By id: any entity and state. By code, extended code or description:
// the key trimmed, deleted rows excluded, the current entity when the user is restricted to it;
// an empty key finds nothing. Server errors are thrown (platform::DatabaseError).
bool CargarArticulo(TArticulosOrdenadosX clave, const QVariant &valor, TRArticulo &articulo);
void LimpiarRegistroArticulo(TRArticulo &articulo);
// Clears the record and fills the defaults of a new article of the current entity and branch.
void InicializarArticuloNuevo(TRArticulo &articulo);
// Copies a loaded article (id and code present) onto another record; otherwise nothing.
void CopiarRegistroArticulo(const TRArticulo &origen, TRArticulo &destino);
// Inserts the record as a new row under the table's write lock and reloads it, with its new id,
// into the same record; true when the reload found it. The lock is released on every path;
// server errors are thrown.
bool InsertarArticulo(TRArticulo &articulo);
// The insert of a typed code: under the same lock, no live article of the entity may have the
// code (as Codigo, its first 10 characters, or as CodigoExtenso); false with `duplicado` set
// when one has, false alone when the insert or the reload failed.
bool InsertarArticuloCodigoUnico(TRArticulo &articulo, bool &duplicado);
// Writes every column of the row of the record's id (also entity and branch). Without an id:
// "Parametro debe tener cargo el campo Id" and nothing written.
void ActualizarArticulo(const TRArticulo &articulo);
// Moves the last-operation date forward only; a stored NULL date is kept.
void ActualizarFechaUltimaOperacionArticulo(qint64 idArticulo, const QDate &fecha);
// Records the last purchase (date, supplier and its code and name) when the date is later than
// the stored one or none is stored.
void ActualizarUltimaCompraArticulo(qint64 idArticulo, qint64 idProveedor, const QDate &fecha);
// Marks the current entity's articles without a code as deleted.
void EliminarArticulosSinCodigo();
