// The main window's menu walked item by item: every entry of the menu table in its place with
// its caption, every item reaching its routine (or saying plainly that it is not there yet), the
// grants deciding what shows, and the renamed captions starting afresh at each setup.

#include "accounts/ctacte/serviciosmailctacte.h"
#include "accounts/dialogoscobros.h"
#include "accounts/riesgocredito.h"
#include "accounts/serviciosmedioscobro.h"
#include "accounts/serviciostesoreriacobro.h"
#include "articles/precios/serviciosexternoslistas.h"
#include "articles/serviciosexternosarticulos.h"
#include "companies/serviciosexternosempresas.h"
#include "companies/servicioslugaresentrega.h"
#include "fiscal/serviciosfe.h"
#include "foundation/backupfrms.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/servicioscomprobantes.h"
#include "foundation/serviciosimputacioncontab.h"
#include "invoicing/complementoscomprobante.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/botonescomprobantes.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/servicioscobro.h"
#include "invoicing/terminacionfacturador.h"
#include "operations/abonos/dialogosabonos.h"
#include "operations/calendario/eventoscalendario.h"
#include "operations/expedicion/dialogosexpedicion.h"
#include "operations/produccion/dialogosproduccion.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/repartos/dialogosrepartos.h"
#include "operations/serviciosoperaciones.h"
#include "operations/turnos/dialogosturnos.h"
#include "operations/turnos/frmmedturnosmuestra.h"
#include "printing/impresioncomprobante.h"
#include "printing/impresionmasiva.h"
#include "reports/analisis/dialogosanalisis.h"
#include "reports/articulos/dialogosarticulosrpt.h"
#include "reports/dialogosreportes.h"
#include "session/comandosmenu.h"
#include "session/comandosprincipal.h"
#include "session/menuprincipal.h"
#include "session/servicios.h"
#include "session/servicioscondiciones.h"
#include "session/serviciosprincipal.h"
#include "taxbooks/cot/servicioscot.h"
#include "tests/session/noconstruidos_prueba.h"
#include "tests/session/principal_prueba.h"
#include "tests/support/msjguion.h"
#include "treasury/cobroelectronico/serviciosftpcobro.h"
#include "vouchers/anulacion.h"
#include "vouchers/comprobantesmuestra.h"
#include "vouchers/depositos/transferenciadepositos.h"
#include "vouchers/herramientasfiscales.h"
#include "vouchers/liva/servicioscomprobanteliva.h"
#include "vouchers/navegadorcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/serviciosformulariosafip.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace {

// Closes every modal window that shows, recording its class, as a user pressing Esc would.
class CerradorModales : public QObject
{
public:
    // The timer runs from construction, so simply keeping an instance alive is enough. A modal
    // window spins its own event loop inside the call that opened it, and that loop delivers the
    // ticks; this is how a test blocked in a dialog gets control back.
    CerradorModales()
    {
        m_timer.setInterval(5);
        // Passing this as the connection's context ends the connection with the object, so no tick
        // can reach a closer that has gone out of scope.
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { sondear(); });
        m_timer.start();
    }
    // Class names in the order the windows were seen, returned as a copy that later ticks don't
    // change.
    QStringList Vistos() const { return m_vistos; }
    // Forgets the names only. The window last seen and its count of tries stay, so a window still
    // open at this moment is not recorded a second time.
    void Limpiar() { m_vistos.clear(); }

private:
    // One tick deals with one window at most: the active modal first, then the invoicing screen,
    // then a dashboard page. Stacked modals go from the innermost outwards, because the active
    // modal is the one on top and the one beneath becomes active once it has gone.
    void sondear()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w && ServiciosPrincipal().FacturadorAbierto()) {
            // The invoicing screen waits without being modal: it is closed as a modal one.
            m_vistos << QStringLiteral("TFrmFacturador");
            // Reached only when no modal is active, so a dialog opened over the invoicing screen
            // is dismissed on earlier ticks and the screen itself goes last.
            ServiciosPrincipal().CerrarFacturador();
            return;
        }
        if (!w) {
            // The dashboard's pages wait without being modal: each is closed as a modal one.
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible()
                    && QLatin1String(t->metaObject()->className())
                           .startsWith(QLatin1String("TFrmDashboard"))) {
                    m_vistos << QString::fromLatin1(t->metaObject()->className());
                    t->close();
                    // Stops after one page: closing a window can change the set of top-level
                    // widgets, and the list being walked was taken before that. Another open page
                    // waits for the next tick.
                    return;
                }
            return;
        }
        // A window may need several ticks to close. Its name is recorded on the first one only,
        // and the count of tries starts again for every new window.
        if (w != m_ultimo) {
            m_ultimo = w;
            m_intentos = 0;
            m_vistos << QString::fromLatin1(w->metaObject()->className());
        }
        // At one try every 5 ms the limit is passed on the 201st tick, about a second after the
        // window was first seen. The failure names the class, and hiding the window lets a blocked
        // dialog loop end.
        if (++m_intentos > 200) { // refuses to close: do not hang the suite
            ADD_FAILURE() << "No se cierra: " << w->metaObject()->className();
            w->hide();
        }
        // A dialog is rejected, so its caller gets the cancelled result and takes the path of a
        // user who backs out. A modal that is no QDialog has no such result and is closed through
        // its close event.
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }
    QTimer m_timer;
    // A QPointer turns null when its window is destroyed. With a plain pointer, a new window
    // allocated at the same address would be taken for the old one and go unrecorded.
    QPointer<QWidget> m_ultimo;
    // Ticks spent on the window in m_ultimo; reset when another one takes its place.
    int m_intentos = 0;
    QStringList m_vistos;
};

// The hook tables' members as the headers declare them: "TTable.Member" for every platform::Hook
// member of a struct in the program's sources, so that a new hook cannot escape the list below.
QStringList GanchosDeclarados()
{
    // The headers are searched as text, not compiled. A table's name comes from its struct and a
    // member's name from the word after the closing angle bracket of the hook type. The result is
    // a list, not a set, so its size is the number of declarations found.
    QStringList nombres;
    const QDir raiz(QStringLiteral(CORVANTA_SOURCE_DIR));
    QDirIterator it(
        raiz.path(), { QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    // Line comments are cut out before the search, because a brace or a hook written in one would
    // upset the depth count or add a member that doesn't exist.
    static const QRegularExpression comentario(QStringLiteral("//[^\n]*"));
    // Matches a definition whose opening brace follows the name directly, such as "struct TTabla
    // {", and captures "TTabla". A forward declaration, "struct TTabla;", does not match.
    static const QRegularExpression estructura(QStringLiteral("\\bstruct\\s+(\\w+)\\s*\\{"));
    // Applied to the text just after the hook's type: it skips the blanks and captures the
    // member's name.
    static const QRegularExpression identificador(QStringLiteral("^\\s*(\\w+)"));
    const QString gancho = QStringLiteral("platform::Hook<");
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativa = raiz.relativeFilePath(ruta);
        // Paths are compared relative to the source root, so where the tree is checked out doesn't
        // matter. The tests and whatever path begins with "build" are no part of the program's
        // tables, and platform/hook.h is left out as the template's own header.
        if (relativa.startsWith(QLatin1String("tests/"))
            || relativa.startsWith(QLatin1String("build"))
            || relativa == QLatin1String("platform/hook.h"))
            continue;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QString texto = QString::fromUtf8(f.readAll());
        // A quick test on the raw text, so that the expressions run only over the few headers that
        // mention a hook.
        if (!texto.contains(gancho))
            continue;
        texto.remove(comentario);
        auto m = estructura.globalMatch(texto);
        // The search goes on right after each opening brace, so a struct nested in another gets a
        // match of its own.
        while (m.hasNext()) {
            const auto e = m.next();
            // The match already consumed the struct's opening brace, so the walk begins one level
            // deep and ends when the count returns to 0 at the closing brace. Hooks count at depth
            // 1 only: one inside a nested struct belongs to that struct and is collected by its
            // own match, not twice.
            int profundidad = 1;
            for (qsizetype i = e.capturedEnd(); profundidad > 0 && i < texto.size(); ++i) {
                const QChar c = texto[i];
                if (c == u'{')
                    ++profundidad;
                else if (c == u'}')
                    --profundidad;
                else if (profundidad == 1 && QStringView(texto).mid(i).startsWith(gancho)) {
                    // Finds the end of the hook's type by counting angle brackets, with one
                    // already open. For "platform::Hook<QList<int>(int)> Rubros;" the count goes
                    // 1, 2, 1, 0, and k stops just past the last bracket, where " Rubros" begins.
                    // Looking for the first closing bracket would stop inside the QList.
                    qsizetype k = i + gancho.size();
                    for (int angulos = 1; angulos > 0 && k < texto.size(); ++k)
                        angulos += texto[k] == u'<' ? 1 : texto[k] == u'>' ? -1 : 0;
                    const auto id = identificador.match(QStringView(texto).mid(k));
                    // Builds the same form as the names in kGanchos, such as
                    // "TDialogosCobros.ElegirEmpresa"; the two are compared letter for letter.
                    nombres << e.captured(1) + u'.' + id.captured(1);
                    // The loop's own increment then brings i to k, so the walk resumes right after
                    // the type and its text is not examined again.
                    i = k - 1;
                }
            }
        }
    }
    return nombres;
}

// One row of the index below: a hook's name and a way to ask whether it has been provided.
struct TGancho
{
    const char *nombre;
    // A function rather than a stored bool: the array is built before main runs, when start-up has
    // provided nothing yet. The question is put to the table only when a test calls this.
    bool (*provisto)();
};
// H(DialogosCobros, ElegirEmpresa) gives the name "TDialogosCobros.ElegirEmpresa" and a lambda
// that asks DialogosCobros().ElegirEmpresa. The accessor is named like the struct without its
// leading T, which the macro puts back. A member that is renamed or removed stops this from
// compiling.
#define H(Tabla, Miembro)                                                                          \
    {                                                                                              \
        "T" #Tabla "." #Miembro, [] { return Tabla().Miembro.isProvided(); }                       \
    }
// Every hook member, to ask at run time whether start-up provided it.
const TGancho kGanchos[] = {
    // operations/serviciosoperaciones.h
    H(ServiciosCorreoOperaciones, EnviarMail),
    H(ServiciosCorreoOperaciones, EnviarComprobantesPorMail),
    // operations/expedicion/dialogosexpedicion.h
    H(DialogosExpedicion, ElegirEmpresa),
    H(DialogosExpedicion, PedirComentario),
    H(DialogosExpedicion, SeleccionarComprobantes),
    H(DialogosExpedicion, AbrirComprobante),
    H(DialogosExpedicion, AbrirArchivoExterno),
    // operations/repartos/dialogosrepartos.h
    H(DialogosRepartos, PedirSucursalYNumero),
    H(DialogosRepartos, PedirIdComprobante),
    H(DialogosRepartos, ElegirZona),
    H(DialogosRepartos, TiposEstados),
    H(DialogosRepartos, RangoFechas),
    H(DialogosRepartos, Rubros),
    H(DialogosRepartos, AbrirComprobante),
    // accounts/dialogoscobros.h
    H(DialogosCobros, ElegirEmpresa),
    H(DialogosCobros, ImporteAImputar),
    H(DialogosCobros, ImputarComprobantesImpagos),
    H(DialogosCobros, ConformarCobro),
    H(DialogosCobros, PedirNroRecibo),
    H(DialogosCobros, TasasIVATotales),
    H(DialogosCobros, SeleccionarNotaCredito),
    // accounts/serviciostesoreriacobro.h
    H(ServiciosTesoreriaCobro, GrabarCajaContado),
    H(ServiciosTesoreriaCobro, GrabarCajaDetComprobante),
    H(ServiciosTesoreriaCobro, GrabarChequeCobro),
    // accounts/serviciosmedioscobro.h
    H(ServiciosMediosCobro, SeleccionarChequeEnCartera),
    H(ServiciosMediosCobro, ChequeEnCarteraXNroInterno),
    H(ServiciosMediosCobro, IngresarChequeNuevo),
    H(ServiciosMediosCobro, NumerosLibresChequera),
    H(ServiciosMediosCobro, MostrarBancosABM),
    H(ServiciosMediosCobro, MostrarTarjetasABM),
    // treasury/cobroelectronico/serviciosftpcobro.h
    H(ServiciosFtpCobro, ConectarFtp),
    H(ServiciosFtpCobro, SubirArchivoFtp),
    // accounts/riesgocredito.h
    H(ServiciosRiesgoCredito, GetTotalChequesEnCartera),
    H(ServiciosRiesgoCredito, GetTotalChequesEntregadosAFuturo),
    H(ServiciosRiesgoCredito, MostrarChequesRiesgo),
    // accounts/ctacte/serviciosmailctacte.h
    H(ServiciosMailCuentas, EnviarCtaCtePorMail),
    // articles/serviciosexternosarticulos.h
    H(ServiciosExternosArticulos, SeleccionarCodigoArtCOT),
    H(ServiciosExternosArticulos, AbrirComprobante),
    H(ServiciosExternosArticulos, ImprimirImagen),
    H(ServiciosExternosArticulos, SeleccionarTasaIVA),
    // articles/precios/serviciosexternoslistas.h
    H(ServiciosExternosListas, ArmarEncabezadoListadoSimple),
    // taxbooks/cot/servicioscot.h
    H(ServiciosCOT, MostrarMapaDestino),
    // foundation/serviciosimputacioncontab.h
    H(ServiciosImputacionContab, PreguntaImputacionCtaNuevoObjeto),
    H(ServiciosImputacionContab, ExisteImputacionContab),
    H(ServiciosImputacionContab, SeleccionarCuentaImputable),
    H(ServiciosImputacionContab, InsertarImputacionContab),
    // companies/serviciosexternosempresas.h
    H(ServiciosExternosEmpresas, AbrirArchivoExterno),
    H(ServiciosExternosEmpresas, ProximoCodigoClaseEmpresa),
    H(ServiciosExternosEmpresas, AvanzarProximoCodigoClaseEmpresa),
    H(ServiciosExternosEmpresas, ConsultarPadronFE),
    H(ServiciosExternosEmpresas, MostrarDatosEmpresa),
    H(ServiciosExternosEmpresas, ContarComprobantesEmpresa),
    H(ServiciosExternosEmpresas, GetUltIdComprobanteEmpresaXFecha),
    H(ServiciosExternosEmpresas, GetFechaComprobante),
    H(ServiciosExternosEmpresas, GetVenceComprobante),
    H(ServiciosExternosEmpresas, TiposRecibos),
    H(ServiciosExternosEmpresas, AbrirComprobante),
    H(ServiciosExternosEmpresas, MostrarPreciosEspeciales),
    H(ServiciosExternosEmpresas, MostrarCtaCteEmpresa),
    H(ServiciosExternosEmpresas, MostrarComprobantesEmpresa),
    H(ServiciosExternosEmpresas, MostrarChequesEmpresa),
    H(ServiciosExternosEmpresas, MostrarRiesgoFinancieroEmpresa),
    H(ServiciosExternosEmpresas, MostrarSituacionBCRA),
    H(ServiciosExternosEmpresas, MostrarMapaEmpresa),
    H(ServiciosExternosEmpresas, MostrarConstanciaCUIT),
    H(ServiciosExternosEmpresas, ArmarEncabezadoListado),
    // companies/servicioslugaresentrega.h
    H(ServiciosLugaresEntrega, MostrarMapaLugarEntrega),
    // fiscal/serviciosfe.h
    H(ServiciosFE, AbrirFormularioComprobanteFE),
    H(ServiciosFE, ImprimirComprobanteFE),
    H(ServiciosFE, InsertarComprobanteExpedicion),
    // foundation/servicioscomprobantes.h
    H(ServiciosComprobantes, GetTiposComprobantesArray),
    H(ServiciosComprobantes, InicializarTiposComprobantes),
    H(ServiciosComprobantes, TiposCompras),
    H(ServiciosComprobantes, TiposIngresoStock),
    H(ServiciosComprobantes, TiposEgresoStock),
    H(ServiciosComprobantes, GetProxNroTipoComprobante),
    H(ServiciosComprobantes, GetNombreComprobante),
    // invoicing/botonescomprobantes.h
    H(ServiciosSeleccionCheques, SeleccionarChequeEmpresa),
    // invoicing/complementoscomprobante.h
    H(ServiciosAlmacenCheques, RechazarCheque),
    // invoicing/confirmacioncomprobante.h
    H(DialogosConfirmacion, AbrirFormularioComprobante),
    H(DialogosConfirmacion, PedirEntero),
    H(DialogosConfirmacion, PedirLineaLargo),
    H(DialogosConfirmacion, PedirNotaCuatroLineas),
    H(DialogosConfirmacion, MostrarTiposMovsStock),
    H(DialogosConfirmacion, SeleccionarCondicionPago),
    H(DialogosConfirmacion, MostrarLugaresEntrega),
    H(DialogosConfirmacion, CalcularVuelto),
    H(DialogosConfirmacion, VerificarTotalesCompra),
    H(DialogosConfirmacion, SeleccionarModoPago),
    // invoicing/dialogosgrilla.h
    H(DialogosGrilla, SeleccionarReemplazo),
    H(DialogosGrilla, MostrarLotesSeries),
    H(DialogosGrilla, MostrarVehiculos),
    H(DialogosGrilla, PedirLotePartida),
    H(DialogosGrilla, SeleccionarDespacho),
    H(DialogosGrilla, MostrarDespachos),
    H(DialogosGrilla, MostrarStockPorDeposito),
    H(DialogosGrilla, MostrarDatosArticulo),
    H(DialogosGrilla, MostrarMovArticuloDeEmpresa),
    H(DialogosGrilla, MostrarImagenesArticulo),
    H(DialogosGrilla, ActualizarPreciosArticulo),
    H(DialogosGrilla, RecalcularPreciosXCosto),
    H(DialogosGrilla, MostrarNotasArticulo),
    H(DialogosGrilla, MostrarMovimientosEmpresa),
    H(DialogosGrilla, MostrarDatosEmpresa),
    // invoicing/interfacesfacturador.h
    H(ServiciosFacturador, GetSaldoEmpresa),
    H(ServiciosFacturador, InicializarImpFiscalModelo),
    H(ServiciosFacturador, ElegirPuntoDeVenta),
    H(ServiciosFacturador, PedirPorcentaje),
    H(ServiciosFacturador, GetValorDivisa),
    H(ServiciosFacturador, GetMonedaEqSucursal),
    H(ServiciosFacturador, GetNombreAbrDivisa),
    H(ServiciosFacturador, MostrarDivisas),
    H(ServiciosFacturador, ElegirVendedor),
    H(ServiciosFacturador, SeleccionarTipoDePrecio),
    H(ServiciosFacturador, PedirNroCompLegal),
    H(ServiciosFacturador, PedirFecha),
    H(ServiciosFacturador, PedirFechasCompra),
    H(ServiciosFacturador, MostrarArticulos),
    H(ServiciosFacturador, SeleccionarCodigoProveedorArticulo),
    H(ServiciosFacturador, RefrescarCtaCte),
    H(ServiciosFacturador, ElegirProveedor),
    H(ServiciosFacturador, ElegirTipoCompra),
    H(ServiciosFacturador, EditarRenglonComprobante),
    // invoicing/pasosgrabacion.h
    H(ServiciosGrabacionFacturador, ConfirmarDatosComprobante),
    H(ServiciosGrabacionFacturador, InicializarImpFiscal),
    H(ServiciosGrabacionFacturador, ImprimirComprobanteFiscal),
    H(ServiciosGrabacionFacturador, ComprobanteFiscalGuardado),
    H(ServiciosGrabacionFacturador, MarcarFiscalGuardado),
    H(ServiciosGrabacionFacturador, AutorizarComprobanteFE),
    H(ServiciosGrabacionFacturador, PrepararCobroComprobante),
    H(ServiciosGrabacionFacturador, AsentarCobroComprobante),
    H(ServiciosGrabacionFacturador, ProcesarCobroComprobante),
    H(ServiciosGrabacionFacturador, ActualizarEntregadosComprobanteBase),
    H(ServiciosGrabacionFacturador, MarcarRemitosFacturados),
    H(ServiciosGrabacionFacturador, InsertarComprobanteExpedicion),
    H(ServiciosGrabacionFacturador, ImprimirComprobanteFacturador),
    H(ServiciosGrabacionFacturador, ImprimirImpagosDeEmpresa),
    H(ServiciosGrabacionFacturador, GeneraAsientosAuto),
    H(ServiciosGrabacionFacturador, GenerarAsientoComprobante),
    // invoicing/servicioscobro.h
    H(ServiciosCobroComprobante, InsertarCtaCte),
    H(ServiciosCobroComprobante, PrepararCtaCte),
    H(ServiciosCobroComprobante, CargarCtaCteXComprobante),
    H(ServiciosCobroComprobante, AnularCtaCteXComprobante),
    H(ServiciosCobroComprobante, InsertarCajaDetComprobante),
    H(ServiciosCobroComprobante, InsertarCajaComprobante),
    H(ServiciosCobroComprobante, MostrarImputarComprobantesImpagos),
    H(ServiciosCobroComprobante, MostrarCobrosPagosConformacion),
    H(ServiciosCobroComprobante, GrabarCobroPagoEnEfectivo),
    H(ServiciosCobroComprobante, GrabarCobroPagoConSaldoCtaCte),
    H(ServiciosCobroComprobante, GrabarRelacionPagoAfectados),
    H(ServiciosCobroComprobante, ActualizarSaldosAfectados),
    H(ServiciosCobroComprobante, PagarComisionesVendedor),
    H(ServiciosCobroComprobante, PagarComisionesVendedorDescuento),
    // invoicing/terminacionfacturador.h
    H(DialogosTerminacion, PedirNroCompLegalPtoVta),
    H(DialogosTerminacion, PedirSucursalYNumero),
    H(DialogosTerminacion, MostrarRemitosNoFacturados),
    H(DialogosTerminacion, SeleccionarComprobanteFacturador),
    H(DialogosTerminacion, SeleccionarComprobantesDeLista),
    // invoicing/terminacionfacturador.h
    H(ServiciosTerminacion, VerificarLimiteCredito),
    H(ServiciosTerminacion, MostrarCtaCteRiesgoFinanciero),
    H(ServiciosTerminacion, EnviarComprobantesPorMail),
    H(ServiciosTerminacion, ValidarComprobanteFiscal),
    // printing/impresioncomprobante.h
    H(ServiciosImpresionComprobante, GetAjustesImpresionTipo),
    H(ServiciosImpresionComprobante, PreguntarCopias),
    H(ServiciosImpresionComprobante, ImprimirFormulario),
    H(ServiciosImpresionComprobante, ImprimirCertificado),
    H(ServiciosImpresionComprobante, ImprimirComprobanteOperacion),
    H(ServiciosImpresionComprobante, ImprimirComandera),
    H(ServiciosImpresionComprobante, ImprimirEtiquetasBultos),
    // printing/impresionmasiva.h
    H(DialogosImpresionMasiva, TiposEstados),
    H(DialogosImpresionMasiva, Periodo),
    H(DialogosImpresionMasiva, PuntoDeVenta),
    H(DialogosImpresionMasiva, Copias),
    H(DialogosImpresionMasiva, Impresora),
    // reports/dialogosreportes.h
    H(DialogosAnalisis, MovimientosAIncluir),
    H(DialogosAnalisis, Rubros),
    H(DialogosAnalisis, Articulo),
    H(DialogosAnalisis, CodigoArticulo),
    H(DialogosAnalisis, PuntoDeVenta),
    H(DialogosAnalisis, Valor),
    H(DialogosAnalisis, Impresora),
    H(DialogosReportes, TiposEstados),
    H(DialogosReportes, RangoFechas),
    H(DialogosReportes, FiltroComprobantes),
    H(DialogosReportes, CodigoEmpresa),
    H(DialogosReportes, Empresa),
    H(DialogosReportes, ClaseEmpresa),
    H(DialogosReportes, CategoriaEmpresa),
    H(DialogosReportes, Zona),
    // reports/articulos/dialogosarticulosrpt.h
    H(DialogosArticulosRpt, TipoDePrecio),
    H(DialogosArticulosRpt, Rubros),
    H(DialogosArticulosRpt, Deposito),
    H(DialogosArticulosRpt, Depositos),
    H(DialogosArticulosRpt, MovimientosAIncluir),
    H(DialogosArticulosRpt, OrdenRanking),
    H(DialogosReportes, Rubros),
    H(DialogosReportes, Movimientos),
    H(DialogosReportes, CodigoArticulo),
    H(DialogosReportes, Marca),
    H(DialogosReportes, TipoPrecio),
    H(DialogosArticulosRpt, Articulos),
    // operations/calendario/eventoscalendario.h
    H(DialogosCalendario, MostrarRecordatorios),
    H(DialogosCalendario, EditarEventoCalendario),
    // operations/produccion/dialogosproduccion.h
    H(DialogosProduccion, ElegirArticulo),
    H(DialogosProduccion, PedirCantidad),
    H(DialogosProduccion, ElegirPedido),
    H(DialogosProduccion, ElegirDeposito),
    H(DialogosProduccion, ElegirResponsable),
    H(DialogosProduccion, PedirDescripcion),
    H(DialogosProduccion, MostrarNota),
    H(DialogosProduccion, EditarProduccion),
    // operations/proyectos/dialogosproyectos.h
    H(DialogosAbonos, EditarAbono),
    H(DialogosAbonos, SeleccionarEmpresas),
    H(DialogosAbonos, EditarRenglon),
    H(DialogosAbonos, MostrarDatosArticulo),
    H(DialogosAbonos, MostrarDatosEmpresa),
    H(DialogosAbonos, VerFacturas),
    H(DialogosAbonos, PedirPeriodo),
    H(DialogosAbonos, PedirFecha),
    H(DialogosAbonos, SeleccionarComprobantes),
    H(DialogosAbonos, MostrarTexto),
    H(DialogosProyectos, ElegirEmpresa),
    H(DialogosProyectos, PedirFecha),
    H(DialogosProyectos, PedirImporte),
    H(DialogosProyectos, ElegirPuntoDeVenta),
    H(DialogosProyectos, ElegirLugarEntrega),
    H(DialogosProyectos, ModoPago),
    H(DialogosProyectos, CalcularVuelto),
    H(DialogosProyectos, EditarRenglon),
    H(DialogosProyectos, EditarComentario),
    H(DialogosProyectos, EditarProyecto),
    H(DialogosProyectos, MostrarProyeccion),
    H(DialogosProyectos, SeleccionarComprobantes),
    H(DialogosProyectos, SimularFinanciacion),
    H(DialogosProyectos, PedirTexto),
    H(DialogosProyectos, PedirPeriodo),
    H(DialogosProyectos, ElegirModelo),
    // operations/turnos/dialogosturnos.h
    H(DialogosTurnos, ElegirEmpresa),
    H(DialogosTurnos, EditarRenglon),
    H(DialogosTurnos, ElegirPuntoDeVenta),
    // session/servicios.h
    H(ServiciosEntidades, ElegirEntidadSucursalActiva),
    H(ServiciosEntidades, RestablecerEntidadSucursal),
    H(ServiciosEntidades, SeleccionarEntidadSucursal),
    H(ServiciosEntidades, MostrarDatosEntidades),
    H(ServiciosEntidades, MostrarDatosSucursales),
    // session/servicioscondiciones.h
    H(ServiciosCondiciones, MostrarDepositos),
    H(ServiciosCondiciones, GetCodigoNombreDeposito),
    H(ServiciosCondiciones, MostrarCondicionesPago),
    // session/serviciosprincipal.h
    H(ServiciosPrincipal, CrearConjuntoTodosLosArticulos),
    H(ServiciosPrincipal, FacturadorAbierto),
    H(ServiciosPrincipal, CerrarFacturador),
    H(ServiciosPrincipal, CargarEventosCalendario),
    H(ServiciosPrincipal, NombreClaseEmpresa),
    H(ServiciosPrincipal, NombrePluralClaseEmpresa),
    H(ServiciosPrincipal, MostrarDashboard),
    H(ServiciosPrincipal, MostrarAgendaTurnos),
    H(ServiciosPrincipal, AvisosAlIniciar),
    // vouchers/numeracion/numeracion.h
    H(ServiciosAsientosComprobante, GeneraAsientosAuto),
    H(ServiciosAsientosComprobante, AsentarComprobante),
    H(ServiciosAsientosComprobante, RelacionarReciboConAsientoVenta),
    H(ServiciosAsientosComprobante, NroComprobanteFijado),
    // vouchers/anulacion.h
    H(ServiciosAnulacion, ComprobanteAsentado),
    H(ServiciosAnulacion, AnularCobroPago),
    H(ServiciosAnulacion, AnularComisionesOperacion),
    H(ServiciosAnulacion, EliminarDetallePago),
    H(ServiciosAnulacion, AnularInteresesComprobante),
    H(ServiciosAnulacion, AnularCuotaFinanciacion),
    H(ServiciosAnulacion, AnularExpedicionComprobante),
    // vouchers/comprobantesmuestra.h
    H(ServiciosMuestraComprobantes, ImprimirComprobantesPorIds),
    H(ServiciosMuestraComprobantes, EditarComprobanteLIva),
    // vouchers/herramientasfiscales.h
    H(ServiciosFiscalPtoVta, InicializarImpFiscal),
    H(ServiciosFiscalPtoVta, RealizaCierreFiscal),
    H(ServiciosFiscalPtoVta, CancelarComprobanteFiscal),
    H(ServiciosFiscalPtoVta, GetFechaHoraFiscal),
    H(ServiciosFiscalPtoVta, SetFechaHoraFiscal),
    H(ServiciosFiscalPtoVta, MostrarImpFiscEstado),
    H(ServiciosFiscalPtoVta, MarcaModeloFiscal),
    H(ServiciosFiscalPtoVta, GetLineaFiscal),
    H(ServiciosFiscalPtoVta, SetLineaFiscal),
    H(ServiciosFiscalPtoVta, SetREImpresionXCancelacion),
    H(ServiciosFiscalPtoVta, SetLimiteConsFinal),
    // vouchers/navegadorcomprobantes.h
    H(ServiciosNavegadorComprobantes, AbrirFormularioComprobante),
    H(ServiciosNavegadorComprobantes, ImprimirComprobante),
    H(ServiciosNavegadorComprobantes, GetOrdenImpresionRenglones),
    H(ServiciosNavegadorComprobantes, ImprimirResumenComprobante),
    H(ServiciosNavegadorComprobantes, ImprimirInventario),
    H(ServiciosNavegadorComprobantes, EnviarComprobantePorMail),
    H(ServiciosNavegadorComprobantes, ExportarPami),
    H(ServiciosNavegadorComprobantes, EditarComprobanteLIva),
    H(ServiciosNavegadorComprobantes, MostrarExpedicionComprobante),
    H(ServiciosNavegadorComprobantes, GenerarAsientoComprobante),
    H(ServiciosNavegadorComprobantes, ConstatarComprobanteFE),
    H(ServiciosNavegadorComprobantes, MostrarWebVerificaCAIE),
    H(ServiciosNavegadorComprobantes, MostrarFinanciacionComprobante),
    H(ServiciosNavegadorComprobantes, GetSaldoEmpresa),
    H(ServiciosNavegadorComprobantes, PagarComisionesVendedor),
    H(ServiciosNavegadorComprobantes, MostrarCheque),
    H(ServiciosNavegadorComprobantes, MostrarComprobantes),
    // vouchers/liva/servicioscomprobanteliva.h
    H(ServiciosComprobanteLIva, ConstatarComprobanteFE),
    // vouchers/serviciosformulariosafip.h
    H(ServiciosFormulariosAFIP, AbrirFormularioAFIP),
    H(ServiciosFormulariosAFIP, ImprimirFormularioAFIP),
    // vouchers/depositos/transferenciadepositos.h
    H(ServiciosTransferenciaDepositos, AbrirFacturadorEgresoStock),
    H(ServiciosTransferenciaDepositos, AbrirFacturadorConComprobante),
    H(ServiciosTransferenciaDepositos, FijarDepositosForzados),
};
#undef H

// Looks a name up in the list of what is still to be built and returns a pointer into that list,
// or null when it isn't there. The list holds both menu commands and hooks as "TTable.Member", so
// the menu walk and the hook test share this search.
const noconstruidos::TNoConstruido *NoConstruido(const QString &nombre)
{
    for (const auto &n : noconstruidos::kLista)
        if (nombre == QLatin1String(n.nombre))
            return &n;
    return nullptr;
}

// Adds to the session fixture the means of finding a table entry's item in the real window. The
// tests create the user, open the session and set the supervisor flag before calling abrir, so
// that the window is set up for that user.
class MenuTest : public PrincipalTest
{
protected:
    // Creates the main window with messages scripted, so that a message box can't block the test,
    // and prints their texts if creation fails. The script ends with this call, so a test's own
    // script doesn't count them. An EXPECT doesn't stop the test, which is why callers assert that
    // the result isn't null.
    TFrmPrincipal *abrir()
    {
        MsjGuion guion;
        EXPECT_TRUE(CrearFormPrincipal()) << t(guion.textos().join(u'|'));
        return FrmPrincipal;
    }

    // The menu (or the bar) that holds the entries of a path.
    static QList<QAction *> lugar(TFrmPrincipal *w, const QString &ruta)
    {
        // An empty path means the bar itself.
        if (ruta.isEmpty())
            return w->menuBar()->actions();
        // Only the last segment is looked up, since sub-menus are found by name: for "A/B" this is
        // the menu B. It doesn't prove that B hangs from A; the first test checks that separately.
        // An unknown menu gives an empty list.
        QMenu *m = w->SubMenu(ruta.section(u'/', -1));
        return m ? m->actions() : QList<QAction *>();
    }

    // The item an entry put in the menu (null when none).
    static QAction *itemDe(TFrmPrincipal *w, const TEntradaMenu &e)
    {
        // Entries are found in three ways, by kind: a sub-menu through the action that represents
        // it in its parent, a named action or item by object name anywhere under the window, and a
        // further place of an action by searching the menu of its path.
        const QString ruta = QLatin1String(e.ruta);
        switch (e.tipo) {
        case TTipoEntrada::SubMenu: {
            QMenu *m = w->SubMenu(QLatin1String(e.nombre));
            return m ? m->menuAction() : nullptr;
        }
        case TTipoEntrada::Accion:
        case TTipoEntrada::Item:
            return w->findChild<QAction *>(QLatin1String(e.nombre));
        case TTipoEntrada::OtroLugar:
            // A further place is not found by a name of its own, so both the action it follows and
            // its caption must match. The action alone could be ambiguous: dxBarSubItem8 holds two
            // items that follow ActUsaDepositos. The caption is the table's, so this finds nothing
            // once a caption has been renamed.
            for (QAction *a : lugar(w, ruta))
                if (a->property("accion").toString() == QLatin1String(e.accion)
                    && a->text() == QString::fromUtf8(e.leyenda))
                    return a;
            return nullptr;
        }
        return nullptr;
    }

    void TearDown() override
    {
        // The support page test installs an opener that writes to one of its local variables.
        // Taking it out here, and not at the end of that test, also covers a test that stops early
        // at a failed assertion; otherwise a later test could call into a variable that is gone.
        FijarAbridorPaginasWeb({});
        PrincipalTest::TearDown();
    }
};

} // namespace

// Goes over the table twice and then over a short list of chosen places. The first pass compares
// names, captions and positions, the second what the supervisor sees; the chosen places are
// written out by hand, so they also catch an error made in the table itself.
TEST_F(MenuTest, EveryEntryIsInItsPlaceWithItsNameAndCaption)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("jefe"));
    supervisor(true);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);

    QSet<QString> nombres;
    int acciones = 0;
    for (const TEntradaMenu &e : EntradasMenuPrincipal()) {
        const QString nombre = QLatin1String(e.nombre);
        const QString leyenda = QString::fromUtf8(e.leyenda);
        const QString ruta = QLatin1String(e.ruta);
        SCOPED_TRACE(t(nombre.isEmpty() ? leyenda : nombre));
        // Entries without a name are further places of an action, or the like, and may be many;
        // only real names have to be unique.
        if (!nombre.isEmpty()) {
            EXPECT_FALSE(nombres.contains(nombre)) << "repetido";
        }
        nombres.insert(nombre);
        // Adds 1 for an entry that is an action and 0 for the others, for the count compared with
        // the window's after the loop.
        acciones += e.tipo == TTipoEntrada::Accion;
        QAction *item = itemDe(w, e);
        // Fatal, because the lines below use the item.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), leyenda);
        // For a sub-menu the name is on the QMenu, not on the action that shows it in its parent.
        // A further place is skipped, as it was found by action and caption.
        if (e.tipo != TTipoEntrada::OtroLugar) {
            EXPECT_EQ(e.tipo == TTipoEntrada::SubMenu ? w->SubMenu(nombre)->objectName()
                                                      : item->objectName(),
                nombre);
        }
        // In the menu of its path, and that menu in the one above it, up to the bar.
        if (ruta.isEmpty() && e.tipo != TTipoEntrada::SubMenu) {
            // An action or item with an empty path belongs to the window but to no menu, so
            // finding it in one is the error. A sub-menu with an empty path doesn't come here: its
            // place is the bar.
            for (QMenu *m : w->SubMenus())
                EXPECT_FALSE(m->actions().contains(item)) << t(m->objectName());
            continue;
        }
        EXPECT_TRUE(lugar(w, ruta).contains(item)) << t(ruta);
        // Without SkipEmptyParts an empty path would split into one empty segment, and the loop
        // would look for a menu with no name.
        const QStringList tramos = ruta.split(u'/', Qt::SkipEmptyParts);
        // Each segment's menu must hang from the one before it. For "A/B/C", A must be on the bar,
        // B in A, and C in B.
        for (int i = 0; i < tramos.size(); ++i) {
            QMenu *m = w->SubMenu(tramos[i]);
            ASSERT_NE(m, nullptr) << t(tramos[i]);
            EXPECT_TRUE(lugar(w, tramos.mid(0, i).join(u'/')).contains(m->menuAction()))
                << t(tramos[i]);
        }
    }
    // The window carries exactly the actions of the table.
    EXPECT_EQ(w->Acciones().size(), acciones);

    // The supervisor sees every item whose action either catalogue names, in every place;
    // of the items with their own rule only "Reemplazos" stays hidden (its branch option is off).
    QSet<QString> catalogo;
    // The two tables are the ordinary and the special grants; UNION joins their names into one
    // list without repeats.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT ActionListName FROM kztables.ActionsLists UNION "
                       "SELECT ActionListName FROM kztables.ActionsListsEspeciales"));
    while (q.next())
        catalogo.insert(q.value(0).toString().trimmed()); // as the grants compare them
    for (const TEntradaMenu &e : EntradasMenuPrincipal()) {
        // Sub-menus have no grant of their own to compare, and an entry without a path has no
        // place where it could be seen.
        if (e.tipo == TTipoEntrada::SubMenu || !*e.ruta)
            continue;
        // An item that follows an action is judged by that action's name, any other by its own. So
        // each further place of ActCompPagosXVendedor must show just when the catalogue has
        // "ActCompPagosXVendedor".
        const QString accion = QLatin1String(*e.accion ? e.accion : e.nombre);
        QAction *item = itemDe(w, e);
        ASSERT_NE(item, nullptr);
        if (e.tipo == TTipoEntrada::Item && !*e.accion)
            EXPECT_EQ(item->isVisible(), accion != QLatin1String("dxBarLrgBtnArtsReemplazos"))
                << t(accion);
        else
            EXPECT_EQ(item->isVisible(), catalogo.contains(accion)) << t(accion);
    }

    // Places that are easy to get wrong, as the user reads them.
    struct Caso
    {
        // Name of the menu that must hold the item directly, not through a sub-menu.
        const char *menu;
        const char *leyenda;
        const char *accion; // the action it runs or follows
    };
    // The same action can read differently from place to place: ActArticulosMoviConComisiones is
    // "Artículos con Comisione&s" in one menu and "Con Comisione&s" in another. Captions are
    // compared exactly, so the ampersands, the spelling and the trailing blank of "&ABM de
    // Comprobantes " all count.
    const Caso casos[] = {
        { "Informes3", "Artículos con Comisione&s", "ActArticulosMoviConComisiones" },
        { "dxBarSubItemArtEstadisticos", "Con Comisione&s", "ActArticulosMoviConComisiones" },
        { "Informes3", "Comprobantes Pagos por Vendedor", "ActCompPagosXVendedor" },
        { "Imprime1", "Comprobantes Pagos por Vendedor", "ActCompPagosXVendedor" },
        { "dxBarSubItem8", "ABM Depósitos", "ActUsaDepositos" },
        { "dxBarSubItem8", "Movimento entre depositos", "ActUsaDepositos" },
        { "Caja1", "Cobrar con Intereses", "ActUsaProyectos" },
        { "Comprobantes1", "&ABM de Comprobantes ", "ActCompABMLIva" },
        { "MMDatos", "&Númeradores", "ActDatosNumeradores" },
        { "dxBarSubItem10", "Importa Archivo Padrón ARBA Mensual",
            "ActSiapIBPadronARBAImportaArchMensual" },
    };
    // The item may be the action itself, known by its object name, or another place of it, known
    // by its "accion" property; either is accepted.
    for (const Caso &c : casos) {
        QMenu *m = w->SubMenu(QLatin1String(c.menu));
        ASSERT_NE(m, nullptr) << c.menu;
        bool hallado = false;
        for (QAction *a : m->actions())
            if (a->text() == QString::fromUtf8(c.leyenda)
                && (a->objectName() == QLatin1String(c.accion)
                    || a->property("accion").toString() == QLatin1String(c.accion)))
                hallado = true;
        EXPECT_TRUE(hallado) << c.menu << " / " << c.leyenda;
    }
    // Checked apart because the walk above compares names, captions and places but no shortcuts.
    EXPECT_EQ(w->Accion(QStringLiteral("ActUsaDashboard"))->shortcut(), QKeySequence(Qt::Key_F12));
}

// Triggers every item for real and sorts it into one of three cases: a command of the session's
// own, with the result listed in propios; a routine registered by a subsystem, which must run
// without the notice; or one still to be built, which must show the notice and be on the pending
// list. A new command has to fit one of them.
TEST_F(MenuTest, EveryItemReachesItsRoutineOrSaysItIsNotThereYet)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    exec("INSERT INTO DBInfo (Version, ModoUpdate) VALUES ('1', FALSE)");
    sesionDe(QStringLiteral("jefe"));
    supervisor(true);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    // Raised by the two hooks below, which stand in for the companies' windows.
    int entidades = 0;
    platform::ScopedFallbacks sinEmpresas(ServiciosEntidades());
    // Counts the call and answers Cancel, as a user who closes the window without choosing, so
    // that the walk goes on with the same entity and branch.
    platform::ScopedHook datosEntidades(ServiciosEntidades().MostrarDatosEntidades, [&](qint64 &) {
        ++entidades;
        return QMessageBox::Cancel;
    });
    platform::ScopedHook datosSucursales(
        ServiciosEntidades().MostrarDatosSucursales, [&](qint32 &, qint64) {
            ++entidades;
            return QMessageBox::Cancel;
        });
    // What the forms backup asks for: the entity, the default forms folder and the folder of a
    // point of sale. They are functions, so the values are read when the backup runs.
    TFuentesBackupFrms fuentes;
    fuentes.idEntidad = [] { return GetIdEntidad(); };
    fuentes.carpetaFormulariosDefecto = [] { return GetDefaultFormsPath(); };
    fuentes.carpetaFormulariosPtoVta = [](qint64 id) { return GetFormsPath(id); };
    // Setting the sources returns the former ones, which are put back after the walk.
    const TFuentesBackupFrms fuentesPrevias = FijarFuentesBackupFrms(fuentes);

    // What the session's own commands do here; every other item is not built yet.
    struct Esperado
    {
        const char *modal = ""; // class of the window it opens
        const char *mensaje = ""; // start of the one message it shows
        int entidades = 0; // calls into the companies subsystem
    };
    // Members left out keep their defaults, and an empty text or a 0 takes part as follows: no
    // window and no message is demanded, but the calls must be exactly 0. An entry with {}
    // therefore asks only that something observable happened and that the notice did not show.
    const std::map<std::string, Esperado> propios = {
        { "ActDatosEntidades", { "", "", 1 } },
        { "ActDatosSucursales", { "", "", 1 } },
        { "ActDatosCondGenerales", { "TFrmDatosCondicionesGenerales" } },
        { "ActDatosCondFacturacion", { "TFrmDatosCondicionesDeFacturacion" } },
        { "ActDatosIVA", { "TFrmTasasIVA" } },
        { "ActDatosCambiarEntidadSucursal", {} },
        { "ActVariosUsuarios", { "TFrmUsuariosABM" } },
        { "ActVariosCambiarConexion", { "TFrmConexion" } },
        { "ActVariosDByTablas", { "TfrmBasesYTablas" } },
        { "ActTAdminBorrarTemps", { "", "Esta operación eliminará" } },
        { "ActTAdminExportaConfigPuesto", {} }, // a file choice, answered "cancelled"
        { "ActTAdminBackupsFrms", { "", "Se ha realizado el backup" } },
        { "ActManualSistema", { "", "No se encuentra el Manual del Sistema" } },
        { "ActVariosInfo", { "", "No hay una página de soporte configurada" } },
        { "ActAsistenciaVNC", { "", "No hay un programa de asistencia remota" } },
        { "dxBarBtnExecScriptSQL", { "TFrmMemoDlg" } },
        { "dxBarBtnModoUpdate", {} },
        { "ActUsaDashboard", { "TFrmDashboardPpal" } },
    };

    // Commands registered by the subsystems, and the window each opens first.
    const std::map<std::string, const char *> registrados = {
        { "ActTAdminCopiarArticulo", "TFrmArticulosCodigo" },
        { "ActTAdminAnularComprobante", "TFrmComprobantesTiposEstados" },
        { "ActArticuloMuestraVentasXComp", "TFrmComprobantesTiposEstados" },
        { "ActArticuloMuestraComprasXComp", "TFrmEmpresasCodigo" },
        { "ActChqNDebitoPorRechazo", "TFrmFacturador" },
        { "ActChqNDebitoCompraPorRechazo", "TFrmFacturador" },
        { "ActCajaCompraExpress", "TFrmEmpresasCodigo" },
        { "ActCajaCierreExterno", "TFrmDlgFecha" },
        { "ActDivisasDatos", "TFrmDivisasABM" },
        { "ActBancosEntidades", "TFrmBancosABM" },
        { "ActChqDatos", "TFrmChequesABM" },
        { "ActChqChequerasDatos", "TFrmChequeraABM" },
        { "ActBancosChqEmitidos", "TFrmChequesCalendarioEmitidos" },
        { "ActDivisasHistorico", "TFrmDivisasABM" },
        { "ActEmpCtaCteDeUnaEmpresaMuestra", "TFrmEmpresasCodigo" },
        { "ActEmpresasCtaCteImprimeDeUnaEmpresa", "TFrmEmpresasCodigo" },
        { "ActBancosCtaCte", "TFrmEmpresasCodigo" },
        { "dxBarLargeBtnZelkorImportPedidos", "TFrmZelkor_Pedidos" },
        { "ActUsaProduccion", "TFrmProduccionPpal" },
        { "ActUsaMedicosTurnos", "TFrmMedTurnosMuestra" },
    };

    // Has to be alive before the first trigger: a command that opens a modal window doesn't return
    // until something closes it.
    CerradorModales cerrador;
    // Names of the commands walked, compared afterwards with the window's actions and the pending
    // list. The closer's Vistos() is another matter: the window classes seen for one item.
    QSet<QString> vistos;
    // Runs one item and checks where it led. Its assertions leave only this lambda, so the loop
    // that calls it has to ask for fatal failures itself.
    auto probar = [&](QAction *item, const QString &nombre) {
        SCOPED_TRACE(t(nombre + QStringLiteral(" \"") + item->text() + QLatin1Char('"')));
        // A command the setup disabled for this database (no electronic point of sale) is
        // still walked: what matters is where it leads.
        if (QAction *a = w->Accion(nombre))
            a->setEnabled(true);
        // Triggering a disabled QAction does nothing. The item can be a different object from the
        // action of that name, as in a further place, so both are enabled.
        item->setEnabled(true);
        cerrador.Limpiar();
        // The counters run on through the whole walk, so each item is judged by the difference it
        // makes and not by the total.
        const int eleccionesAntes = m_elecciones;
        const int entidadesAntes = entidades;
        const bool modoAntes = GetModoUpdate();
        // A new script for each item, so the messages examined below are this item's alone.
        MsjGuion guion;
        // Modal windows open and are closed inside this call. The events still pending are then
        // processed, so that effects left for later are counted for this item and not for the
        // next.
        item->trigger();
        QApplication::processEvents();
        // The session's own commands are looked up first: one found in propios is checked against
        // its entry there, even if a routine is registered for it too.
        const auto it = propios.find(nombre.toStdString());
        const noconstruidos::TNoConstruido *pendiente = NoConstruido(nombre);
        if (it == propios.end() && ComandoMenu(nombre)) {
            // A routine that a higher subsystem registered: it runs instead of the notice.
            EXPECT_FALSE(guion.textos().contains(QStringLiteral("Disponible próximamente.")));
            EXPECT_EQ(pendiente, nullptr) << "registrado: quitarlo de la lista de no construidos";
            const auto r = registrados.find(nombre.toStdString());
            // Contains, not equals: a routine may open more windows after the expected one, and
            // they are recorded as well.
            if (r != registrados.end()) {
                EXPECT_TRUE(cerrador.Vistos().contains(QLatin1String(r->second)))
                    << t(cerrador.Vistos().join(u'|')) << " / " << t(guion.textos().join(u'|'));
            }
            return;
        }
        if (it == propios.end()) {
            // Only what a later subsystem builds may still say it is not there.
            EXPECT_NE(pendiente, nullptr) << "responde \"Disponible próximamente.\" sin figurar "
                                             "en la lista de no construidos";
            // Exactly the plain notice, once, and nothing else.
            ASSERT_EQ(guion.pedidos().size(), 1u) << t(guion.textos().join(u'|'));
            EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Mostrar);
            EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Disponible próximamente."));
            EXPECT_TRUE(cerrador.Vistos().isEmpty()) << t(cerrador.Vistos().join(u'|'));
            return;
        }
        const Esperado &e = it->second;
        // Something visible happened: a window, a message, or the session changed.
        const bool algo = !cerrador.Vistos().isEmpty() || !guion.pedidos().empty()
            || m_elecciones != eleccionesAntes || entidades != entidadesAntes
            || GetModoUpdate() != modoAntes;
        // Catches an item connected to nothing, which would otherwise pass unnoticed when its
        // entry names neither window nor message.
        EXPECT_TRUE(algo);
        EXPECT_FALSE(guion.textos().contains(QStringLiteral("Disponible próximamente.")));
        if (*e.modal) {
            EXPECT_TRUE(cerrador.Vistos().contains(QLatin1String(e.modal)))
                << t(cerrador.Vistos().join(u'|')) << " / " << t(guion.textos().join(u'|'));
        }
        if (*e.mensaje) {
            // Fatal, since front() must not be called on an empty list.
            ASSERT_FALSE(guion.pedidos().empty());
            // Only the beginning is compared, and only of the first message; what follows in the
            // text is left free.
            EXPECT_TRUE(guion.pedidos().front().texto.startsWith(QString::fromUtf8(e.mensaje)))
                << t(guion.textos().join(u'|'));
        }
        // Exact for every command in propios: 1 for the two that open the companies' data and 0
        // for the rest, which must not call those two hooks.
        EXPECT_EQ(entidades - entidadesAntes, e.entidades);
        // The item that switches the update mode is a toggle, so a second trigger restores it and
        // the items that follow run in the mode they would have had.
        if (GetModoUpdate() != modoAntes)
            item->trigger(); // back as it was
    };

    for (const TEntradaMenu &e : EntradasMenuPrincipal()) {
        if (e.tipo == TTipoEntrada::SubMenu)
            continue;
        QAction *item = itemDe(w, e);
        ASSERT_NE(item, nullptr) << e.nombre << " " << e.leyenda;
        // A further place is tried under the name of the action it follows: whichever place is
        // used, the same routine must answer.
        const QString nombre
            = e.tipo == TTipoEntrada::OtroLugar ? QLatin1String(e.accion) : QLatin1String(e.nombre);
        probar(item, nombre);
        vistos.insert(nombre);
        // A failed assertion inside probar returns from the lambda alone; this is what ends the
        // walk.
        if (HasFatalFailure())
            return;
    }
    FijarFuentesBackupFrms(fuentesPrevias);
    // Nothing the window carries was left out of the walk.
    for (QAction *a : w->Acciones())
        EXPECT_TRUE(vistos.contains(a->objectName())) << t(a->objectName());
    // Every command of the list is one of the menu's.
    for (const auto &n : noconstruidos::kLista) {
        const QString nombre = QLatin1String(n.nombre);
        // Names with a dot are hooks, which the next test compares with its own index; here only
        // the menu commands are looked for.
        if (!nombre.isEmpty() && !nombre.contains(u'.')) {
            EXPECT_TRUE(vistos.contains(nombre)) << n.nombre << " no está en el menú";
        }
    }
}

// Needs no user and no window, only the hook tables as start-up left them. The rule is that a hook
// is either provided or on the pending list, and not both. A new hook therefore needs a row in
// kGanchos and either a provider at start-up or an entry in that list.
TEST(AlcanceGanchos, EveryHookIsProvidedAtStartUpUnlessListedAsNotBuilt)
{
    // The test main ran the program's start-up (RegistrarSubsistemas).
    QSet<QString> indice;
    for (const TGancho &g : kGanchos) {
        const QString nombre = QLatin1String(g.nombre);
        indice.insert(nombre);
        SCOPED_TRACE(g.nombre);
        const noconstruidos::TNoConstruido *pendiente = NoConstruido(nombre);
        if (g.provisto())
            EXPECT_EQ(pendiente, nullptr) << "provisto al iniciar: quitarlo de la lista";
        else
            EXPECT_NE(pendiente, nullptr)
                << "nadie lo provee al iniciar: registrarlo en el Registrar…() de su subsistema "
                   "o anotarlo en la lista con su subsistema";
        // Only entries that wait for a subsystem carry a number worth checking; those listed for
        // another reason are let through.
        if (pendiente && pendiente->motivo == noconstruidos::TMotivo::Subsistema) {
            EXPECT_GE(pendiente->subsistema, 10) << "los subsistemas 1 a 9 están construidos";
        }
    }
    // Every hook the sources declare is in the index, and nothing else.
    const QStringList declarados = GanchosDeclarados();
    // If the source tree could not be read, the loop below would have nothing to compare and would
    // pass; this makes that case fail plainly.
    ASSERT_FALSE(declarados.isEmpty());
    for (const QString &d : declarados)
        EXPECT_TRUE(indice.contains(d)) << t(d) << " falta en kGanchos";
    // The loop proves that each declared hook is in the index; equal sizes prove the reverse. With
    // 3 declared and 4 in the index, all 3 would be found and only this line would fail. The index
    // is a set, so a row repeated in kGanchos counts once.
    EXPECT_EQ(qsizetype(indice.size()), declarados.size());
    for (const auto &n : noconstruidos::kLista) {
        const QString nombre = QLatin1String(n.nombre);
        // The counterpart of the check at the end of the menu walk: a misspelt or outdated hook
        // name in the pending list is caught here.
        if (nombre.contains(u'.')) {
            EXPECT_TRUE(indice.contains(nombre)) << n.nombre << " no es un gancho";
        }
    }
}

// Follows one ordinary user through the three states of a grant: active, held but inactive, and
// missing. It then checks that the items, the menus and the command itself all agree with them.
TEST_F(MenuTest, GrantsDecideWhatEveryPlaceShows)
{
    // The id is needed to change this user's grants directly in the tables, which is done before
    // the session opens and the window is set up.
    const qint32 id = crearUsuario(QStringLiteral("vendedor"), QStringLiteral("v1"), 20);
    // A grant held but inactive, and one special grant: the deposits.
    exec(QStringLiteral("UPDATE UsuariosALists SET Activo = FALSE WHERE Id_Usuario = %1 AND "
                        "ActionListName = 'ActCompPagosXVendedor'")
             .arg(id));
    exec(QStringLiteral("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Usuario, Id_AListEsp, "
                        "ActionListEspName) VALUES (%1, 'vendedor', 450, 'ActUsaDepositos')")
             .arg(id));
    sesionDe(QStringLiteral("vendedor"));
    supervisor(false);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);

    QAction *pagos = w->Accion(QStringLiteral("ActCompPagosXVendedor"));
    EXPECT_TRUE(pagos->isVisible());
    // An inactive grant leaves the action in sight but disabled; a missing one hides it, as with
    // the two actions checked further down.
    EXPECT_FALSE(pagos->isEnabled());
    EXPECT_TRUE(w->Accion(QStringLiteral("ActUsaDepositos"))->isVisible());
    // Not granted to this profile: the projects switch and the user administration.
    EXPECT_FALSE(w->Accion(QStringLiteral("ActUsaProyectos"))->isVisible());
    EXPECT_FALSE(w->Accion(QStringLiteral("ActVariosUsuarios"))->isVisible());

    // Every item that follows an action shows and enables exactly as its action does, wherever
    // it is; the supervisor's and the switch-driven items stay hidden for this user.
    int seguidores = 0;
    for (const TEntradaMenu &e : EntradasMenuPrincipal()) {
        if (e.tipo != TTipoEntrada::Item && e.tipo != TTipoEntrada::OtroLugar)
            continue;
        QAction *item = itemDe(w, e);
        ASSERT_NE(item, nullptr) << e.leyenda;
        SCOPED_TRACE(e.leyenda);
        if (!*e.accion) {
            // Hidden, or inside a hidden sub-menu: out of the user's reach either way.
            bool alcanzable = item->isVisible();
            // An item can be visible in itself while a menu above it is hidden. For the path "A/B"
            // it is within reach only if the item, A and B are all visible.
            for (const QString &m : QString::fromLatin1(e.ruta).split(u'/'))
                alcanzable = alcanzable && w->SubMenu(m)->menuAction()->isVisible();
            EXPECT_FALSE(alcanzable);
            // With no action to follow there is nothing to compare below.
            continue;
        }
        const QAction *accion = w->Accion(QLatin1String(e.accion));
        EXPECT_EQ(item->isVisible(), accion->isVisible());
        EXPECT_EQ(item->isEnabled(), accion->isEnabled());
        ++seguidores;
    }
    // Keeps the loop from passing without having compared anything, for instance if the entries
    // lost their action names.
    EXPECT_GE(seguidores, 8);
    // The same rule on two known items: the first follows the deposits switch, granted above, and
    // the second the projects switch, which this user lacks.
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("dxBarBtnABMDepositos"))->isVisible());
    EXPECT_FALSE(
        w->findChild<QAction *>(QStringLiteral("dxBarBtnCobrarConIntereses"))->isVisible());

    // A menu with visible items shows; "Depósitos" does for the deposits switch alone.
    EXPECT_TRUE(w->SubMenu(QStringLiteral("dxBarSubItem8"))->menuAction()->isVisible());
    // The opposite case: a menu that offers this user nothing must not appear.
    EXPECT_FALSE(w->SubMenu(QStringLiteral("dxBarSubItemZelkor"))->menuAction()->isVisible());

    // Reached anyway, the user administration refuses with the profile's message and opens
    // nothing.
    CerradorModales cerrador;
    MsjGuion guion;
    // Runs the command by name, without going through the hidden action, so the refusal has to
    // come from the command and not from the menu.
    w->EjecutarComando(QStringLiteral("ActVariosUsuarios"));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("El Usuario \"vendedor\" no posee el perfil para realizar esta operación."));
    EXPECT_TRUE(cerrador.Vistos().isEmpty());
}

TEST_F(MenuTest, TheAgendaOpensOnActivationForAUserWhoHasItButNeverForTheSupervisor)
{
    crearUsuario(QStringLiteral("recepcion"), QStringLiteral("r1"), 1);
    sesionDe(QStringLiteral("recepcion"));
    // Every agenda that shows is counted and closed.
    int agendas = 0;
    // A timer of its own, not CerradorModales: it reacts only to the agenda, counts how many times
    // one shows, and accepts it instead of rejecting it.
    QTimer cierre;
    cierre.setInterval(5);
    QObject::connect(&cierre, &QTimer::timeout, [&] {
        if (auto *a = qobject_cast<TFrmMedTurnosMuestra *>(QApplication::activeModalWidget())) {
            ++agendas;
            a->accept();
        }
    });
    cierre.start();
    // Takes the focus away first, because making the active window active again brings no new
    // activation. Processing events after each step delivers it, and lets an agenda that opens be
    // counted and closed before the call returns.
    const auto activar = [](TFrmPrincipal *w) {
        w->show();
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    };
    // Each turn builds a window of its own, so the agenda's one opening per session starts afresh
    // for the second user.
    for (const bool esSupervisor : { true, false }) {
        SCOPED_TRACE(esSupervisor);
        supervisor(esSupervisor);
        TFrmPrincipal *w = abrir();
        ASSERT_NE(w, nullptr);
        // Both users must have the agenda enabled. Otherwise the supervisor's count of 0 would
        // prove nothing, as a missing grant would give the same.
        ASSERT_TRUE(AccionHabilitada(w->Accion(QStringLiteral("ActUsaMedicosTurnos"))));
        agendas = 0;
        activar(w);
        EXPECT_EQ(agendas, esSupervisor ? 0 : 1);
        // Once a session: closing it, or any form, activates the window again.
        activar(w);
        // Three activations in all, and the count must stay where the first one left it.
        activar(w);
        EXPECT_EQ(agendas, esSupervisor ? 0 : 1);
        // The menu entry opens it for both.
        w->Accion(QStringLiteral("ActUsaMedicosTurnos"))->trigger();
        // The menu adds one opening to what activation gave: 0 + 1 for the supervisor, 1 + 1 for
        // the other user.
        EXPECT_EQ(agendas, esSupervisor ? 1 : 2);
        // Frees the window so that the next call to abrir starts with a new one.
        LiberarFormPrincipal();
    }

    // A session whose first activation finds the user in another form leaves the user there, and
    // the agenda does not come later, when that form closes.
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    // The loop ended with the supervisor flag off, so this is the user for whom the agenda does
    // open; only the other form can keep the count at 0.
    agendas = 0;
    QWidget otra;
    otra.setWindowTitle(QStringLiteral("Facturación"));
    // Shown before the main window is first activated, which is the moment that decides.
    otra.show();
    activar(w);
    EXPECT_EQ(agendas, 0);
    otra.close();
    activar(w);
    EXPECT_EQ(agendas, 0);
    LiberarFormPrincipal();
}

// Replaces routines with counters and triggers each command from its different places. The counts
// show which routine answered, and the empty script shows that the notice did not.
TEST_F(MenuTest, ARegisteredRoutineReplacesTheNoticeFromEveryPlace)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("jefe"));
    supervisor(true);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    int pagos = 0;
    int depositos = 0;
    // The routines capture this test's local variables, so they must be taken out again before it
    // ends. The result is true because the name belongs to a command of the menu.
    EXPECT_TRUE(FijarComandoMenu(QStringLiteral("ActCompPagosXVendedor"), [&] { ++pagos; }));
    EXPECT_TRUE(FijarComandoMenu(QStringLiteral("dxBarBtnABMDepositos"), [&] { ++depositos; }));
    MsjGuion guion;
    // The action in its own menu and its other place under the sellers' reports.
    w->Accion(QStringLiteral("ActCompPagosXVendedor"))->trigger();
    // Finds the further place by the action it follows, whatever its caption.
    for (QAction *a : w->SubMenu(QStringLiteral("Informes3"))->actions())
        if (a->property("accion").toString() == QLatin1String("ActCompPagosXVendedor"))
            a->trigger();
    w->findChild<QAction *>(QStringLiteral("dxBarBtnABMDepositos"))->trigger();
    // One from the action itself and one from its place in Informes3: both run the same routine.
    EXPECT_EQ(pagos, 2);
    EXPECT_EQ(depositos, 1);
    EXPECT_TRUE(guion.pedidos().empty());
    // The other deposits item is its own command, not the action's.
    int movimientos = 0;
    // This command has a routine from start-up. It is kept and put back after the trigger, because
    // the registry outlives both the window and this test.
    const TComandoMenu transferencia = ComandoMenu(QStringLiteral("dxBarBtnMovStkDep"));
    EXPECT_TRUE(FijarComandoMenu(QStringLiteral("dxBarBtnMovStkDep"), [&] { ++movimientos; }));
    w->findChild<QAction *>(QStringLiteral("dxBarBtnMovStkDep"))->trigger();
    FijarComandoMenu(QStringLiteral("dxBarBtnMovStkDep"), transferencia);
    // Still 1: both deposits items follow ActUsaDepositos for visibility, but each runs the
    // routine registered under its own name.
    EXPECT_EQ(depositos, 1);
    EXPECT_EQ(movimientos, 1);
    EXPECT_TRUE(guion.pedidos().empty());

    // Production is reached from its menu item and from the articles' navigation group alike.
    int producciones = 0;
    const TComandoMenu produccion = ComandoMenu(QStringLiteral("ActUsaProduccion"));
    EXPECT_TRUE(FijarComandoMenu(QStringLiteral("ActUsaProduccion"), [&] { ++producciones; }));
    // Triggering does nothing on a disabled action, so it is enabled in case the setup left it
    // off.
    w->Accion(QStringLiteral("ActUsaProduccion"))->setEnabled(true);
    w->Accion(QStringLiteral("ActUsaProduccion"))->trigger();
    QToolButton *navProduccion
        = w->ItemNavegacion(QStringLiteral("Artículos"), QStringLiteral("ActUsaProduccion"));
    // Fatal, because the button is clicked next.
    ASSERT_NE(navProduccion, nullptr);
    navProduccion->click();
    FijarComandoMenu(QStringLiteral("ActUsaProduccion"), produccion);
    // One from the menu and one from the navigation button.
    EXPECT_EQ(producciones, 2);
    EXPECT_TRUE(guion.pedidos().empty());

    // The appointments agenda is a registered command like any other.
    int agendas = 0;
    EXPECT_TRUE(FijarComandoMenu(QStringLiteral("ActUsaMedicosTurnos"), [&] { ++agendas; }));
    w->Accion(QStringLiteral("ActUsaMedicosTurnos"))->trigger();
    EXPECT_TRUE(FijarComandoMenu(QStringLiteral("ActUsaMedicosTurnos"), {}));
    EXPECT_EQ(agendas, 1);

    // A name that is not in the menu is refused: nothing could ever run it.
    guion.limpiar();
    // Differs from the real name only in "Por" instead of "X". The refusal shows up a misspelling
    // at registration, rather than leaving a routine that is never called.
    EXPECT_FALSE(FijarComandoMenu(QStringLiteral("ActCompPagosPorVendedor"), [&] { ++pagos; }));
    // The name is in the table, but a sub-menu only opens and has no routine to run.
    EXPECT_FALSE(FijarComandoMenu(QStringLiteral("Informes3"), [&] { ++pagos; })); // a sub-menu
    EXPECT_FALSE(ComandoMenu(QStringLiteral("ActCompPagosPorVendedor")));
    EXPECT_TRUE(guion.pedidos().empty());

    // Registering an empty routine removes the command; the trigger below then shows the notice
    // again.
    FijarComandoMenu(QStringLiteral("ActCompPagosXVendedor"), {});
    FijarComandoMenu(QStringLiteral("dxBarBtnABMDepositos"), {});
    guion.limpiar();
    w->Accion(QStringLiteral("ActCompPagosXVendedor"))->trigger();
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Disponible próximamente.") });
}

// Changes the seller's name between setups of one and the same window, to prove that each setup
// starts from the original captions and not from those the previous one left.
TEST_F(MenuTest, SellerCaptionsAreRenamedAfreshAtEverySetup)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("jefe"));
    supervisor(true);
    QString singular = QStringLiteral("Promotor");
    QString plural = QStringLiteral("Promotores");
    // The hook reads the variable at each call, so assigning to it is enough to change what the
    // next setup finds. It is in place before abrir, whose first setup already uses it, and is
    // declared after the strings so that it goes before they do.
    platform::ScopedHook nombre(
        ServiciosPrincipal().NombreClaseEmpresa, [&](const QString &) { return singular; });
    platform::ScopedHook plurales(
        ServiciosPrincipal().NombrePluralClaseEmpresa, [&](const QString &) { return plural; });
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);

    // Searches by action only, because the captions are what changes here; itemDe compares with
    // the table's caption and would not find a renamed item. It returns an empty text if there is
    // none, which makes the comparison fail.
    auto otroLugar = [&](const char *accion) -> QString {
        for (QAction *a : w->SubMenu(QStringLiteral("Informes3"))->actions())
            if (a->property("accion").toString() == QLatin1String(accion))
                return a->text();
        return {};
    };
    struct Caso
    {
        const char *singular;
        const char *plural;
        const char *submenu;
        const char *informe;
    };
    // The second case is the one that matters. If a setup renamed the captions as it found them,
    // "Vendedor" would have gone after the first case and they would stay at "Promotor" instead of
    // becoming "Agente". The ampersand must remain in front of the new name.
    const Caso casos[] = {
        { "Promotor", "Promotores", "Promotores", "Operaciones por &Promotor" },
        { "Agente", "Agentes", "Agentes", "Operaciones por &Agente" },
    };
    for (const Caso &c : casos) {
        singular = QString::fromUtf8(c.singular);
        plural = QString::fromUtf8(c.plural);
        MsjGuion guion;
        // Setup is run again on the open window, not on a new one; a new window would have fresh
        // captions in any case.
        ASSERT_TRUE(w->Inicializar());
        ASSERT_TRUE(w->Inicializar()); // twice: nothing piles up
        EXPECT_EQ(w->SubMenu(QStringLiteral("Vendedores1"))->title(), QString::fromUtf8(c.submenu));
        EXPECT_EQ(otroLugar("ActArticulosMoviPorVendedor"), QString::fromUtf8(c.informe));
        EXPECT_EQ(w->Accion(QStringLiteral("ActArticulosMoviPorVendedor"))->text(),
            QString::fromUtf8(c.informe));
        // Renamed in the further place too, not only in the action's own menu.
        EXPECT_EQ(otroLugar("ActCompPagosXVendedor"),
            QStringLiteral("Comprobantes Pagos por ") + singular);
        // Compared without letter case: "vendedor" is renamed too.
        EXPECT_EQ(w->Accion(QStringLiteral("ActVendedoresEmpresasDeVendedor"))->text(),
            QStringLiteral("Empresas del ") + singular);
    }
}

// Without any test hook: the names come from the entity's company classes, as start-up
// registered them.
TEST_F(MenuTest, SellerCaptionsTakeTheNamesOfTheSellerClass)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("jefe"));
    supervisor(true);
    // Clears the seller classes first, so that the row inserted next is the only one of type 'V'
    // the names can come from. Both are done before abrir, because the window takes the names
    // while it is set up.
    exec("DELETE FROM Empresas_Clases WHERE Tipo = 'V'");
    exec("INSERT INTO Empresas_Clases (Tipo, Id_Entidad, Nombre, NombrePlural, Orden) VALUES "
         "('V', 5, 'Promotor', 'Promotores', 3)");
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    // The plural goes to the sub-menu's title and the singular to the report's caption, so the two
    // checks cover both columns.
    EXPECT_EQ(w->SubMenu(QStringLiteral("Vendedores1"))->title(), QStringLiteral("Promotores"));
    EXPECT_EQ(w->Accion(QStringLiteral("ActArticulosMoviPorVendedor"))->text(),
        QStringLiteral("Operaciones por &Promotor"));
}

// Replaces the openers of web pages and files with recorders, so nothing is launched, and checks
// what each command would have handed over.
TEST_F(MenuTest, SupportPageAndManualOpenOnlyWhatTheyShould)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("jefe"));
    supervisor(true);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    QList<QUrl> paginas;
    // Stays installed until TearDown takes it out. Returning true tells the command that the page
    // was opened.
    FijarAbridorPaginasWeb([&](const QUrl &u) {
        paginas << u;
        return true;
    });
    struct Caso
    {
        const char *valor;
        bool abre;
    };
    // Web addresses, http or https, must reach the opener; a file address or a program's path must
    // not, and gets a message instead.
    const Caso casos[] = {
        { "https://soporte.example.com/ayuda", true },
        { "http://10.0.0.5/soporte", true },
        { "file:///etc/passwd", false },
        { "/usr/bin/xterm", false },
        { "", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        paginas.clear();
        // Written before the trigger, so the command finds this case's value.
        EscribirIniString(IniSeccion, QStringLiteral("PaginaSoporte"), QString::fromUtf8(c.valor));
        MsjGuion guion;
        w->Accion(QStringLiteral("ActVariosInfo"))->trigger();
        EXPECT_EQ(paginas.size(), c.abre ? 1 : 0);
        // The page and the message exclude each other: one page and no message, or no page and one
        // message.
        EXPECT_EQ(guion.pedidos().size(), c.abre ? 0u : 1u);
        // The size was only expected, not asserted, so first() has to be guarded against an empty
        // list.
        if (c.abre && !paginas.isEmpty()) {
            EXPECT_EQ(paginas.first().toString(), QString::fromUtf8(c.valor));
        }
    }

    // The manual found beside the program is opened as it is.
    const QString manual = ArchivoManualSistema();
    // The version is part of the file's name: with version 3.1 it would end in "_v3.1.pdf".
    ASSERT_TRUE(manual.endsWith(QStringLiteral("_v") + GetVersionPrograma() + ".pdf"));
    QFile f(manual);
    // Remembers whether a manual was already there. If it was, it is used and left alone; if not,
    // a minimal file is written for the test and removed afterwards. Its content doesn't matter,
    // since the opener only records the path.
    const bool existia = f.exists();
    if (!existia) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << t(manual);
        f.write("%PDF-1.4\n");
        f.close();
    }
    QStringList abiertos;
    // The former opener is put back right after the trigger, before any check, because this one
    // writes to a local variable.
    const auto abridorPrevio = FijarAbridorArchivos([&](const QString &a) {
        abiertos << a;
        return true;
    });
    MsjGuion guion;
    w->Accion(QStringLiteral("ActManualSistema"))->trigger();
    FijarAbridorArchivos(abridorPrevio);
    if (!existia)
        QFile::remove(manual);
    // Comparing whole lists demands one opening, and with the path unchanged.
    EXPECT_EQ(abiertos, QStringList { manual });
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));
}
