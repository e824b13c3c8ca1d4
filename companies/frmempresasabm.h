#pragma once
// "Datos de Empresas": one company at a time (customer, supplier, seller and every other class),
// viewed, edited and saved under the form's permission gates, created through the quick
// creation, deleted when it has no vouchers and navigated in code order; with its tax data,
// zones, delivery places, documents and additional data, and the jumps to its messages,
// discounts, commissions, current account, vouchers, cheques, credit risk, data sheet and map.

#include "companies/columnasempresa.h"
#include "companies/empresa.h"
#include "foundation/enlacecampos.h"
#include "foundation/mensajes.h"

#include <QDialog>
#include <QHash>
#include <QUrl>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

class TFrmEmpresasABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEmpresasABM(QWidget *owner = nullptr);
    ~TFrmEmpresasABM() override;

    qint64 IdEmp = 0;
    TREmpresa E; // the company shown, as loaded

    // The form's actions (gated by the user's grants when the form is built).
    QAction *ActEmpresasZonasDatos, *ActEmpresasLugaresEntrega, *ActEmpresasUsaDatosAdicionales,
        *ActEmpGuardaDocumentos, *ActArticulosListasDePreciosEspeciales;

    QTabWidget *PageControl;
    QWidget *TabGenerales, *TabContacto, *TabFacturacion, *TabComisiones, *TabImpuestos, *TabZonas,
        *TabLogistica, *TabDocumentos, *TabAdicionales;
    QTabWidget *PageImpuestos;

    // Header.
    QLineEdit *DBEditCodigo, *DBTxtId, *EdNombre, *EdNombreFantasia;
    QLabel *LblCUITInvalido;
    // General data.
    QLineEdit *EdHorario, *EdDireccion, *EdCodPostal, *EdRubro, *EdCUIT, *EdTelefono, *EdFAX,
        *EdLimite;
    QComboBox *CboClase, *CboLocalidad, *CboProvincia, *CboTipoDoc, *CboCondIVA, *CboPais,
        *CboCategoria, *CboEstado;
    QCheckBox *ChkCuentaCC, *ChkTieneMensaje;
    QPushButton *BtnCategorias, *BtnMapa;
    // Contact.
    QLineEdit *EdContacto[4], *EdTel[3], *EdEMail, *EdPaginaWeb, *EdCuentaBancaria;
    QPushButton *BtnPaginaWeb, *BtnValidarCBU, *BtnBCRA;
    // Billing.
    QLineEdit *EdRecargo, *EdDescuento, *EdObservaciones, *EdExpreso, *EdCodProveedor;
    QComboBox *CboTipoPrecio, *CboDivisa, *CboCondPago, *CboListaEspecial;
    QLabel *LblListaEspecial;
    QPushButton *BtnListaEspecial;
    // Commissions.
    QGroupBox *PnlVendedor, *PnlCobrador, *PnlGarante;
    QLineEdit *EdVendedor, *EdComisionVenta, *EdSueldo, *EdCobrador, *EdComisionCobrador,
        *EdGarante, *EdInteres;
    QPushButton *BtnVendedor, *BtnQuitarVendedor, *BtnCobrador, *BtnQuitarCobrador, *BtnGarante,
        *BtnQuitarGarante;
    // Taxes.
    QListWidget *LstConstancias, *LstExenciones;
    QPushButton *BtnConstanciaAgregar, *BtnConstanciaVer, *BtnConstanciaQuitar, *BtnExencionAgregar,
        *BtnExencionEliminar, *BtnExencionCertificado, *BtnExencionAbrir, *BtnExencionDescargar,
        *BtnArbaActualizar, *BtnAgipActualizar;
    QGroupBox *PnlArba, *PnlAgip;
    QLineEdit *EdArba[3], *EdAgip[3]; // perception, retention, validity
    QLineEdit *EdNroIngBrutos;
    QComboBox *CboTIngBrutos;
    // Zones, logistics, documents.
    QListWidget *LstZonas, *LstDocumentos;
    QTableWidget *GrdLugares;
    QPushButton *BtnZonaAgregar, *BtnZonaQuitar, *BtnLugarEditar, *BtnIrTransporte, *BtnDocNuevo,
        *BtnDocEscanear, *BtnDocAbrir, *BtnDocDescargar, *BtnDocEliminar;
    // Additional data: the box of each EmpresasAux column.
    QHash<QString, QWidget *> CamposAux;
    QGroupBox *PnlTrabajaEn, *PnlAutonomo;
    QComboBox *CboSituacion;
    // Buttons.
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo, *BtnBuscar, *BtnAltaRapida,
        *BtnGrabar, *BtnBorrar, *BtnMensajes, *BtnDescuentos, *BtnComisiones, *BtnCtaCte,
        *BtnComprobantes, *BtnCheques, *BtnRiesgo, *BtnImprimir, *BtnSalir;
    QLabel *LblEstado, *LblDisponibles;

    // Shows the company (0: the first in code order); false when there is none.
    bool CargarIndice(qint64 idEmpresa);
    bool Modificado() const { return m_modificado || m_auxModificado; }
    // "&Grabar [F2]": with permission 14 stores the edits (and the change date), without it
    // discards them and nothing is written.
    bool Grabar();
    void Borrar();
    void Navegar(int hacia); // -2 first, -1 previous, 1 next, 2 last
    void CodigoIngresado();
    void AltaRapida();
    void Buscar();
    // Gates that depend on the user: actions, supervisor, profile and permission tests.
    void ConfigurarFormulario();

    // Tax, zone, logistics, document and additional-data tabs.
    void CargarConstancias();
    void CargarPadrones();
    void CargarExenciones();
    void CargarZonas();
    void CargarLugares();
    void CargarDocumentos(qint64 posicionar = 0);
    void CargarAdicionales();
    bool GrabarAdicionales();
    void ActualizarSituacionLaboral();
    void ActualizarPanelComisiones();
    qint64 IdDocumentoActual() const;
    void NuevoDocumento();
    void EscanearDocumento();
    void AbrirDocumento();
    void DescargarDocumento();
    void EliminarDocumento();
    void RenombrarDocumento();

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void Construir();
    QWidget *ConstruirGenerales();
    QWidget *ConstruirContacto();
    QWidget *ConstruirFacturacion();
    QWidget *ConstruirComisiones();
    QWidget *ConstruirImpuestos();
    QWidget *ConstruirZonasLogistica(bool zonas);
    QWidget *ConstruirDocumentos();
    QWidget *ConstruirAdicionales();
    // The controls tied to the record's columns, both ways (the province's name, the locality and
    // the company's own lists are the form's own).
    void EnlazarControles();
    void CargarControles();
    void LeerControles(TREmpresa &e) const;
    void CargarLocalidades();
    void HabilitarSegunEmpresa();
    void ActualizarDisponibles();
    void Modifico();
    // A field of the company whose edits mark the record as modified.
    QLineEdit *EditDato(const char *nombre, int largo);
    QComboBox *ComboDato(const char *nombre);
    void CuitIngresado(QLineEdit *ed);
    void VerConstancia();
    void AsignarEmpresa(char cual);
    void QuitarEmpresaAsignada(char cual);
    void MostrarComprobantes();
    TEnlaceRegistro<TREmpresa> m_enlace { ColumnasEmpresa() };
    bool m_cargando = false;
    bool m_modificado = false;
    bool m_auxModificado = false;
};

// The company's web page as an address to open: only http or https with a host ("www.x.com.ar"
// becomes http); false for paths, files and any other scheme.
bool DireccionWebEmpresa(const QString &texto, QUrl &url);

// The form on the company (0: the first). Refuses a second instance with "El formulario Datos de
// Empresas, ya se encuentra abierto". True when changes pending at closing were saved then.
bool MostrarDatosEmpresa(qint64 idEmpresa);
