#pragma once
// One-question look-ups around the article record: navigation in code order, ids by code or by a
// supplier's code, single columns, counts, article sets, brand and unit names, customs dispatches
// and vehicle units. Each gives its empty value (0, empty text, false) when nothing is found or
// without the data module; server errors are thrown (platform::DatabaseError).
//
// Keys typed by users (codes, supplier codes, chassis and engine numbers) are bound parameters.

#include "articles/dtmodarticulos.h"
#include "foundation/importe.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"

#include <QString>

// ---- Navigation in code order (codes compare right-aligned) ---------------------------------

bool PrimerArticulo(qint64 &id);
bool UltimoArticulo(qint64 &id);
bool SiguienteArticulo(const QString &codigo, qint64 &id);
bool AnteriorArticulo(const QString &codigo, qint64 &id);
// The code as given (not trimmed).
bool GetIdArticuloXCodigo(const QString &codigo, qint64 &id);

// ---- Single values of one article ---------------------------------------------------------

void GetCodigoArticulo(qint64 idArticulo, QString &codigo);
void GetCodYDescripcionArticulo(qint64 idArticulo, QString &texto);
bool GetManejaStockArticulo(qint64 idArticulo);
bool GetUsaLotesArticulo(qint64 idArticulo);
bool GetEsOfertaArticulo(qint64 idArticulo);
int GetUnidadArticulo(qint64 idArticulo);
qint64 GetIdArtBaseArticulo(qint64 idArticulo);
TDecimalTxt GetCantXPaqueteArticulo(qint64 idArticulo);
// The article has live notes / live replacements.
bool GetCantNotasArticulo(qint64 idArticulo);
bool GetCantRelacionesArticulo(qint64 idArticulo);

// ---- Other look-ups ------------------------------------------------------------------------

// The supplier's code is upper-cased; the newest live link wins.
qint64 GetIdArticuloXCodProveedor(const QString &codigoProveedor, qint64 idProveedor);
void GetNombreMarca(qint64 idMarca, QString &nombre);
void GetAbrevUnidadMedida(int codigo, QString &abreviatura);
void GetNombreUnidadMedida(int codigo, QString &nombre);
qint64 GetUltIdActualPrecio();
qint64 GetCantArticulos();
// Articles of the categories of a code list ("1-3,7"); 0 for an empty or malformed list.
qint64 GetCantArticulosRubros(const QString &rubros);
// Voucher lines of the article of those types (and states, when the set is not empty); 0 for
// an empty set of types.
qint64 GetCantMovimientosArticulo(
    qint64 idArticulo, const SetOfByte &tipos, const SetOfByte &estados);

// ---- Article sets --------------------------------------------------------------------------

// Creates the entity's "Todos los Artículos" set (code 0) when it has none.
void CrearConjuntoTodosLosArticulos(qint64 idEntidad);
qint64 GetIdConjuntoTodos(qint64 idEntidad);
qint64 GetCodConjunto(qint64 idConjunto);

// ---- Customs dispatches --------------------------------------------------------------------

struct TRDespacho
{
    qint64 Id_Despacho = 0;
    qint64 Id_Entidad = 0;
    int Id_Sucursal = 0;
    TDateTime FechaAlta = 0;
    QString Despacho; // 50
    qint64 Id_Empresa = 0;
    QString CUITEmpresa; // 20
    QString NombreEmpresa; // 80
    TDateTime FOficializacion = 0;
    QString Via; // 20
    int Id_Origen = 0;
    QString Aduana; // 50
    qint64 Id_Despachante = 0;
    QString CUITDespachante; // 40
    QChar Divisa;
    TImporte Cotizacion;
    QString CondicionVenta; // 3
    int Id_Unidad = 0;
    bool EsPropio = false;
    qint64 Id_Comprobante = 0;
    QString Usuario; // 20
    int Estado = 0;
};

bool CargarDespacho(qint64 idDespacho, TRDespacho &despacho);
void GetNroDespacho(qint64 idDespacho, QString &numero);
bool DespachoConMovimientos(qint64 idDespacho);

// ---- Vehicle units -------------------------------------------------------------------------

bool GetDatosVehiculo(qint64 idVehiculo, QString &nroMotor, QString &despachoMotor,
    QString &nroChasis, QString &patente, QString &modelo, QString &color);
// Vehicles of an id list ("4,9"); 0 for an empty or malformed list.
qint64 GetCantVehiculosIN(const QString &ids);
bool ExisteNroChasis(const QString &nroChasis);
bool ExisteNroMotor(const QString &nroMotor);
