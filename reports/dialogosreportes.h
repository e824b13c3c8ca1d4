#pragma once
// The parameter dialogs the reports ask, each answering true for OK; the real dialogs by default,
// answered by tests with platform::ScopedHook.

#include "articles/articulos.h"
#include "companies/empresa.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "platform/hook.h"
#include "reports/filtroscomprobantes.h"

#include <QString>

struct TDialogosReportes
{
    // "Tipo de Comprobantes y Estados" with its three switches (types, states, several types).
    platform::Hook<bool(
        SetOfByte &tipos, SetOfByte &estados, bool verTipos, bool verEstados, bool variosTipos)>
        TiposEstados;
    // A date range under that title.
    platform::Hook<bool(const QString &titulo, TDateTime &desde, TDateTime &hasta)> RangoFechas;
    // "Opciones de Busqueda".
    platform::Hook<bool(TFiltroRptComprobantes &filtro)> FiltroComprobantes;
    // A company by its code, among those classes (empty: any).
    platform::Hook<bool(const QString &titulo, TREmpresa &e, const SetOfClasesEmpresas &clases)>
        CodigoEmpresa;
    // The companies browser in code order, any class.
    platform::Hook<bool(TREmpresa &e)> Empresa;
    // One company class; the set becomes it.
    platform::Hook<bool(SetOfClasesEmpresas &clases)> ClaseEmpresa;
    // A company category; its id.
    platform::Hook<bool(const QString &titulo, quint16 &idCategoria)> CategoriaEmpresa;
    // A zone; its id.
    platform::Hook<bool(qint32 &idZona)> Zona;
    // A set of article categories: the plain comma list and the text as typed.
    platform::Hook<bool(QString &lista, QString &texto)> Rubros;
    // "Movimientos a Incluir": the voucher types, their display text and the points of sale.
    platform::Hook<bool(QString &tipos, QString &titulo, QString &ptosVta)> Movimientos;
    // An article by its code.
    platform::Hook<bool(const QString &titulo, TRArticulo &a)> CodigoArticulo;
    // A brand; its id.
    platform::Hook<bool(qint16 &idMarca)> Marca;
    // A price type; the main data module's price-type look-up moves to it.
    platform::Hook<bool(quint8 &tipo)> TipoPrecio;

    TDialogosReportes();
};

TDialogosReportes &DialogosReportes();

// The sellers a report covers: a category of sellers where the installation works with them
// (porCategoria) and the user says so, else one seller by code, among the sellers. False: the user
// gave up.
bool ElegirVendedorOCategoria(
    bool porCategoria, TREmpresa &vendedor, quint16 &idCategoria, QString &categoria);
