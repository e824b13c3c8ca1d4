/*
 * Connects the article forms and queries to the rest of the program at start-up.
 * RegistrarServiciosArticulos fills hooks that belong to other subsystems and ties menu action
 * names to routines. The lambdas run later, when a hook or a menu command is called, so they hold
 * no reference to locals of the registration. The hooks of ServiciosExternosArticulos go the other
 * way: the article forms call them and other subsystems fill them.
 */
#include "articles/serviciosarticulos.h"
#include "articles/serviciosexternosarticulos.h"

#include "articles/archivoarticulos.h"
#include "articles/busquedasarticulos.h"
#include "articles/codificacion.h"
#include "articles/comandosmantenimiento.h"
#include "articles/pantalla/articulosporrubros.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmarticulosabmconvariantes.h"
#include "articles/pantalla/frmarticuloscodigo.h"
#include "articles/pantalla/frmarticulosconjuntos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmarticulosmuestramovdearticulo.h"
#include "articles/pantalla/frmarticulosmuestramovxempresa.h"
#include "articles/pantalla/frmarticulosreemplazos.h"
#include "articles/pantalla/frmarticulosrubrosmuestra.h"
#include "articles/pantalla/frmarticulosvariantesabm.h"
#include "articles/pantalla/frmcodificacionabm.h"
#include "articles/pantalla/frmdepositosabm.h"
#include "articles/pantalla/frmlistadepreciosespeciales.h"
#include "articles/pantalla/frmlistadepreciosformatos.h"
#include "articles/pantalla/frmlotesseriesmuestra.h"
#include "articles/pantalla/frmtiposmovsstockabm.h"
#include "articles/pantalla/frmvehiculosmuestra.h"
#include "articles/stock/stock.h"
#include "companies/serviciosexternosempresas.h"
#include "session/comandosmenu.h"
#include "session/servicioscondiciones.h"
#include "session/serviciosprincipal.h"

#include <tuple>

namespace {

// Categories first, then the browser in that order.
void muestraPorRubros(TArticulosOrdenadosX orden)
{
    // Receives the chosen article and is dropped on return: the menu command has no use for it.
    TRArticulo articulo;
    ElegirArticuloPorRubros(orden, articulo);
}

} // namespace

void RegistrarServiciosArticulos()
{
    TServiciosCondiciones &c = ServiciosCondiciones();
    // Inside the lambda the unqualified name is the free function, not the hook of the same name.
    // The id travels by reference, so what the form sets reaches the hook's caller.
    c.MostrarDepositos.provide([](const QString &titulo, bool modoABM, int &id) {
        return MostrarDepositos(titulo, modoABM, id);
    });
    c.GetCodigoNombreDeposito.provide([](int id, QString &codigo, QString &nombre) {
        GetCodigoNombreDeposito(id, codigo, nombre);
    });

    // Start-up: the entity's set of every article.
    ServiciosPrincipal().CrearConjuntoTodosLosArticulos.provide(
        [](qint64 idEntidad) { CrearConjuntoTodosLosArticulos(idEntidad); });

    // Lots and batches browser.
    FijarComandoMenu(QStringLiteral("ActArticulosUsaLotesSerie"),
        [] { MostrarLotesPartidas(QStringLiteral("Consulta de Lotes/Partidas")); });

    FijarComandoMenu(QStringLiteral("ActTAdminABMCodificacion"), [] { MostrarCodificacion(); });
    FijarComandoMenu(QStringLiteral("ActArticulosDatos"), [] { MostrarDatosArticulo(0); });
    FijarComandoMenu(
        QStringLiteral("dxBarLrgBtnArtsReemplazos"), [] { MostrarReemplazosArticulos(); });
    FijarComandoMenu(
        QStringLiteral("ActArticuloMuestraXCod"), [] { muestraPorRubros(ArtOrdXCodigo); });
    FijarComandoMenu(
        QStringLiteral("ActArticulosMuestra"), [] { muestraPorRubros(ArtOrdXDescripcion); });
    FijarComandoMenu(QStringLiteral("ActArticuloRubrosDatos"), [] { MostrarRubrosArticulos(); });
    FijarComandoMenu(QStringLiteral("ActTiposMovStock"), [] {
        // The form takes its selection by reference; started from the menu nobody reads it
        // afterwards, so a throwaway local is enough. Warehouses, special prices, formats and
        // vehicles below do the same.
        qint16 tipo = 0;
        MostrarTiposMovsStock(true, true, tipo);
    });
    FijarComandoMenu(QStringLiteral("dxBarBtnABMDepositos"), [] {
        int deposito = 0;
        MostrarDepositos(QString(), true, deposito);
    });
    FijarComandoMenu(QStringLiteral("ActArticuloMuestraMovDeArt"), [] {
        TRArticulo articulo;
        // Asks for an article, shows its movements and asks again until the dialog answers
        // something other than Ok. The record lives outside the loop, so each round starts from
        // what the previous one left in it.
        while (IngresarCodigoArticulo(QStringLiteral("Movimientos de un Articulo"), articulo)
            == QMessageBox::Ok)
            MostrarMovimientosArticulo(articulo);
    });
    FijarComandoMenu(
        QStringLiteral("ActArticuloMuestraMovDeEmp"), [] { MostrarMovimientosEmpresa(false, 0); });
    FijarComandoMenu(QStringLiteral("ActArticulosListasDePreciosEspeciales"), [] {
        qint64 lista = 0;
        MostrarPreciosEspeciales(0, lista);
    });

    // Article sets and the price-list formats.
    FijarComandoMenu(QStringLiteral("ActArticuloConjuntos"), [] { MostrarConjuntosArticulos(); });
    // One row per menu action: name, maintenance flag and order. The tuples must all have the same
    // type for the list to compile. The name is a char pointer here, hence QLatin1String in place
    // of QStringLiteral, which needs a literal.
    for (const auto &[accion, mantenimiento, orden] :
        { std::tuple { "ActArticulosListasDePreciosDatos", true, ArtOrdXDescripcion },
            std::tuple { "ActArticulosListasDePreciosPorCodigo", false, ArtOrdXCodigo },
            std::tuple { "ActArticulosListasDePreciosPorDescripcion", false, ArtOrdXDescripcion } })
        FijarComandoMenu(QLatin1String(accion), [mantenimiento, orden] {
            // The flag and the order were copied into the lambda because the tuples are gone when
            // the command runs.
            qint32 id = 0;
            MostrarFormatosListasPrecios(mantenimiento, orden, id);
        });

    FijarComandoMenu(QStringLiteral("ActUsaVehiculos"), [] {
        QString ids;
        MostrarVehiculos(QString(), false, 0, {}, ids);
    });

    RegistrarComandosMantenimientoArticulos();

    // The article export file.
    FijarComandoMenu(QStringLiteral("ActTAdminExportaArticulos"), [] { ExportarArticulos(); });
    FijarComandoMenu(QStringLiteral("ActTAdminImportaArticulos"), [] { ImportarArticulos(); });

    // Variant groups and the articles made from them.
    FijarComandoMenu(
        QStringLiteral("dxBarLrgBtnArtVarGrupos"), [] { MostrarVariantesArticulos(); });
    FijarComandoMenu(QStringLiteral("dxBarLrgBtnArtVariantes"), [] {
        QString ids;
        // The picker fills ids, which are used on Ok alone; another answer opens nothing further.
        if (SeleccionarArticulos(
                ArtOrdXDescripcion, 2, QString(), SetOfByte { 5 }, true, true, true, ids)
            == QMessageBox::Ok)
            MostrarArticulosConVariantes(ids);
    });

    // The automatic codes of the company classes, for the quick company creation.
    TServiciosExternosEmpresas &e = ServiciosExternosEmpresas();
    // Getting the next code and advancing it are separate hooks. Both build the object from the
    // class letter and pass 0, so for one letter they work on the same sequence.
    e.ProximoCodigoClaseEmpresa.provide([](QChar clase, QString &codigo) {
        return ProximoCodigo(ObjetoCodificacionClaseEmpresa(clase), 0, codigo);
    });
    e.MostrarPreciosEspeciales.provide([](qint64 idEmpresa, qint64 &idLista) {
        // Turns the form's modal result into the hook's yes or no: Ok is true, another answer
        // false.
        return MostrarPreciosEspeciales(idEmpresa, idLista) == QMessageBox::Ok;
    });
    e.AvanzarProximoCodigoClaseEmpresa.provide(
        [](QChar clase) { AvanzarProximoCodigo(ObjetoCodificacionClaseEmpresa(clase), 0); });
}

TServiciosExternosArticulos &ServiciosExternosArticulos()
{
    // Built on the first call and shared from then on, so a routine provided during registration
    // is the one the forms find later.
    static TServiciosExternosArticulos servicios;
    return servicios;
}
