#pragma once
// What the article movement reports share: the answers of their dialogs, the lists those dialogs
// give made fit for an IN (...) list, the date texts of the titles, the columns every listing
// prints and the price and unit masks.

#include "articles/articulos.h"
#include "companies/empresa.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"
#include "reports/marcoreporte.h"

#include <QString>

struct TParamMovimientos
{
    TDateTime FDesde = 0, FHasta = 0;
    QString Rubros; // the plain comma list of categories
    QString RubrosTexto; // as typed, for the titles
    QString Tipos; // voucher types of "Movimientos a Incluir"
    QString TiposTitulo;
    QString PtosVta; // chosen points of sale; empty: every one
    TREmpresa E; // a company (IdEmpresa 0: none)
    TREmpresa V; // a seller (IdEmpresa 0: none)
    TRArticulo A;
    quint16 IdCatEmp = 0, IdCatVen = 0; // 0: none
    QString CatEmp, CatVen;
    qint16 IdMarca = 0; // 0: none
    qint32 IdZona = 0; // 0: none
};

// A comma list of ids as the dialogs give it; anything but digits and commas becomes "NULL", so
// that IN (...) matches nothing rather than running what the text says.
QString ListaIn(const QString &lista);
// " entre el " from " y " to.
QString EntreFechas(const TParamMovimientos &p);

// The date range as bound values :desde and :hasta.
void ValoresFechas(TSqlGrilla &s, const TParamMovimientos &p);
// "AND (alias.Id_PtoVta IN (...))" when points of sale were chosen.
void CondicionPtosVta(TSqlGrilla &s, const TParamMovimientos &p, const QString &alias);

// The columns before the conditions.
TSqlGrilla ConColumnas(const QStringList &columnas, const TSqlGrilla &condiciones);

// What the user may see of the movements: of the entity and branch, or of the entity alone;
// annulled and deleted vouchers out.
constexpr TFiltroSistema kFiltroMovSucursal = 99;
constexpr TFiltroSistema kFiltroMovEntidad = 97;
// The currencies the movements are in, one row each: the rows of `desde` ("Ventas AS V") under
// the conditions and within `filtro`, grouped by the currency of `alias`.
TSqlGrilla DivisasMovimientos(const QString &desde, const QString &alias,
    const TSqlGrilla &condiciones, TFiltroSistema filtro);
// The conditions narrowed to the rows of one currency within what the user may see of the
// entity and branch.
void SoloDivisaVisible(TSqlGrilla &s, const QString &alias, const QString &divisa);
// The line with its value bound, when one is chosen (not 0).
template <class T>
void CondicionElegida(TSqlGrilla &s, T valor, const QString &linea, const QString &nombre)
{
    if (valor == 0)
        return;
    s.Linea(linea);
    s.Valor(nombre, valor);
}

// The dialogs most of these reports ask, as steps of a chain (reports/marcoreporte.h): the date
// range under that title, the categories (asked afresh each time), the movements to include.
struct TPasoReporte;
TPasoReporte PasoFechas(TParamMovimientos &p, const QString &titulo, int alCancelar = -1);
TPasoReporte PasoRubros(TParamMovimientos &p, int alCancelar = -1);
TPasoReporte PasoMovimientos(TParamMovimientos &p, int alCancelar = -1);

// The category, right-aligned.
TColumnaGrilla ColumnaRubro();
// A cell of `campo` that shows the code and the name of a company of the row.
std::optional<QString> CodigoYNombre(const TTablaGrilla &t, int fila, const TColumnaGrilla &c,
    const QString &campo, const QString &codigo, const QString &nombre);

// Masks of quantities and of prices and costs.
TColumnaGrilla ColumnaCantidad(
    const QString &campo, const QString &titulo, double ancho = 16, bool totaliza = false);
TColumnaGrilla ColumnaPrecio(const QString &campo, const QString &titulo, double ancho = 18,
    bool totaliza = false, bool costo = false);
