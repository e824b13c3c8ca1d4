/*
 * Connects each parameter question of the reports to the real dialog that answers it, reducing the
 * modal result to true for OK and false for anything else. Callers reach the hooks through the one
 * shared object that DialogosReportes() returns, so a hook replaced there is what later calls run.
 * The hooks take the caller's variables by reference and leave the choice in them. The choice of
 * sellers is built on two of these hooks and a yes/no message.
 */
#include "reports/dialogosreportes.h"

#include "articles/pantalla/frmarticuloscodigo.h"
#include "articles/pantalla/frmarticulosmarcasabm.h"
#include "articles/pantalla/frmrubrosarticulos.h"
#include "articles/pantalla/frmtiposdeprecios.h"
#include "companies/dtmodempresas.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmempresascategoriasabm.h"
#include "companies/frmempresascodigo.h"
#include "companies/frmempresasmuestra.h"
#include "companies/frmzonasabm.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/mensajes.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"

namespace {

// Closing a dialog or cancelling it gives a code other than Ok, so both count as giving up.
bool ok(TModalResult r)
{
    return r == QMessageBox::Ok;
}

} // namespace

TDialogosReportes::TDialogosReportes()
    : TiposEstados(
        [](SetOfByte &tipos, SetOfByte &estados, bool verTipos, bool verEstados, bool variosTipos) {
            return ok(SeleccionarTiposEstadosComprobantes(
                tipos, estados, verTipos, verEstados, variosTipos));
        })
    , RangoFechas([](const QString &titulo, TDateTime &desde, TDateTime &hasta) {
        return ok(PedirRangoFechas(titulo, desde, hasta));
    })
    , FiltroComprobantes(
          [](TFiltroRptComprobantes &filtro) { return ok(PedirFiltroComprobantes(filtro)); })
    , CodigoEmpresa([](const QString &titulo, TREmpresa &e, const SetOfClasesEmpresas &clases) {
        return ok(IngresarCodigoEmpresa(titulo, e, false, clases));
    })
    , Empresa([](TREmpresa &e) {
        return MostrarEmpresas(QString(), TEmpresasOrdenadasX::EmpOrdXCodigo, false,
                   ClasesEmpresa(QStringLiteral("*")), e)
            == QMessageBox::Ok;
    })
    , ClaseEmpresa([](SetOfClasesEmpresas &clases) { return ok(SeleccionarClaseEmpresa(clases)); })
    , CategoriaEmpresa([](const QString &titulo, quint16 &id) {
        return ok(MostrarCategoriasEmpresa(titulo, false, id));
    })
    , Zona([](qint32 &idZona) { return ok(MostrarZonas(false, idZona)); })
    , Rubros([](QString &lista, QString &texto) { return ok(SeleccionarRubros(lista, texto)); })
    , Movimientos([](QString &tipos, QString &titulo, QString &ptosVta) {
        return ok(PedirMovimientosAIncluir(tipos, titulo, ptosVta));
    })
    , CodigoArticulo([](const QString &titulo, TRArticulo &a) {
        return ok(IngresarCodigoArticulo(titulo, a));
    })
    , Marca([](qint16 &idMarca) { return ok(MostrarMarcas(false, idMarca)); })
    , TipoPrecio([](quint8 &tipo) { return ok(SeleccionarTipoDePrecio(tipo)); })
{ }

TDialogosReportes &DialogosReportes()
{
    // Built on the first call and kept until the program ends. Callers must hold it by reference:
    // a copy would have its own hooks and miss a later replacement.
    static TDialogosReportes d;
    return d;
}

// Fills either idCategoria and categoria, or vendedor. DescripcionEmpresas tells the two cases
// apart by idCategoria being 0 for a single seller, so it must come in as 0.
bool ElegirVendedorOCategoria(
    bool porCategoria, TREmpresa &vendedor, quint16 &idCategoria, QString &categoria)
{
    TDialogosReportes &dlg = DialogosReportes();
    // The question is put only when porCategoria is true. Answering no goes on to the single
    // seller below; it is not a refusal.
    if (porCategoria && MsjConfirmacion(QStringLiteral("Consulta por Categoria de Vendedor"))) {
        // Giving up here ends the whole choice, without falling back to the single seller.
        if (!dlg.CategoriaEmpresa(
                QStringLiteral("Seleccione una Categoria de Vendedor"), idCategoria))
            return false;
        categoria = GetNombreCategoriaEmpresa(idCategoria);
        return true;
    }
    return dlg.CodigoEmpresa(
        QStringLiteral("Seleccione Vendedor"), vendedor, ClasesEmpresa(QStringLiteral("V")));
}
