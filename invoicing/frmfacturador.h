#pragma once
// The invoicing screen ("Editor de Comprobantes"): one per workstation, held in FrmFacturador.
// It carries the mode and its flags, the draft with its heartbeat, and the state the line and
// total arithmetic reads. Its layout and buttons come with the screen's set-up.

#include "articles/articulos.h"
#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "invoicing/disenofacturador.h"
#include "invoicing/facturador.h"
#include "vouchers/registroscomprobantes.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class TGrillaRenglones;
class TComprobanteTmp;
class TLatidoComprobanteTmp;

namespace platform {
class GradientPanel;
class Query;
} // namespace platform

class TFrmFacturador : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmFacturador(QWidget *parent = nullptr);
    ~TFrmFacturador() override;

    // Mode and flags set by the entry routines.
    TFacturador TipoFacturador = TFacturador::TFFactArticulos;
    bool EsExpress = false;
    bool MuestraDlgs = true;
    bool EsEdit = false;
    qint32 IdCompEdit = 0;
    bool EsFacturacionAgrupadaDeRemitos = false;
    // The stored voucher the draft is being made from (an order into an invoice...); 0: none.
    bool ProcesandoComprobanteBase = false;
    qint32 IdCompOri = 0;
    quint16 IdPtoVtaDef = 0;
    qint32 IdUltCompGenerado = 0;
    // The save's outcome the finishing step reads: the electronic authorisation failed; the
    // cash the customer handed over (change dialog); the stored voucher for the mail action.
    bool CanceloAutorizFE = false;
    TImporte EfectivoRecibido;
    TRComprobante CMail;
    // Derived from the mode by InicFacturador.
    bool EsConcepto = false;
    bool EsImprimible = false;
    bool EsCompra = false;
    bool EsMovIntStk = false;
    // The purchase being stored re-prices its articles from the lines' costs (the prompts before
    // saving set it).
    bool ActualizaCostos = false;
    // State of the line entry and the arithmetic.
    bool InicializoComp = false;
    bool YaAplicoRecargo = false;
    bool CambioDBGrid = false;
    int CurR = 0; // grid row and column of the last typing
    int CurC = 0;
    int CDP = 2;
    TAROtrosTributos OtrosTributos {};
    // The cheques a rejected-cheque debit note charges back (cheque ids; 0: an empty entry).
    std::array<qint64, 33> AChequesRech {};
    // The draft line of each cheque (Id_TmpCompDet; 0: not known), so that deleting the line
    // frees its slot; and the article that carries cheque lines (0 until asked).
    std::array<qint64, 33> AChequesRechRenglon {};
    qint32 IdArtCheque = 0;
    // The voucher's company and currencies, and how it gets its fiscal validity.
    TREmpresa Emp;
    QChar DivisaAlFact = QLatin1Char('P');
    QChar DivisaEq = QLatin1Char('P');
    TImporte CotizacionDivisaEq = TImporte(1);
    bool EsWS = false;
    bool ESWSFex = false;
    bool EsFiscal = false;
    // "Prox. <delivery note> : <number>" while an invoice makes its delivery note; else empty.
    QString TextoProxRemito;
    // Feature switches the user's grants enable (child actions of the screen).
    QAction *ActCompWSFE;
    QAction *ActCompWSFEx;
    QAction *ActFiscal;
    QAction *ActRemitoAutomatico;
    QAction *ActUsaDepositos;
    // Percentage of each VAT rate id 0..9 of the entity, read when a draft is created.
    std::array<TImporte, 10> PorcentajesIVA {};
    TImporte FactorIVAGeneral; // rate 5 over 100

    QTimer *TimerFront;

    // Sets the screen up for its mode on a new draft: the flags, the purge of stale drafts, the
    // new draft and its heartbeat. Throws DatabaseError.
    void InicFacturador();
    // Deletes the draft's rows (a stored or abandoned voucher).
    void BorrarComprobanteTmp();
    // The draft is still on the server; otherwise the user is told and false is returned, so
    // that nothing is stored from a draft that another workstation's purge took.
    bool VerificarComprobanteTmp();

    TComprobanteTmp *Borrador() const { return m_borrador; }
    qint64 IdCompTmp() const;
    platform::Query *MyQCompTMP() const;
    platform::Query *MyQCompDetTMP() const;
    platform::Query *MyQCompTMPOtrosTributos() const;
    TLatidoComprobanteTmp *Latido() const { return m_latido.get(); }

    // Shows the screen modelessly and waits, the rest of the program usable, until it is hidden.
    void MostrarYEsperar();
    // Shows it modally; the result the screen closed with.
    TModalResult MostrarModal();
    void Cerrar(TModalResult resultado = QMessageBox::Cancel);
    TModalResult ResultadoModal() const { return m_resultado; }

    // ---- The screen: layout, panels, buttons and their handlers ------------------------------
    // (built by ConstruirPantalla in pantallafacturador.cpp; handlers in manejadoresfacturador.cpp)

    int CDU = 2; // decimals of units
    int CDZ = 2; // decimals of pieces
    bool SoloItemsExistentes = false; // every line must carry an existing article
    bool UsaPaquetes = false;
    bool EsImp = false; // the voucher carries imported goods (the importer's switch)
    qint64 IdDespachoUnico = 0; // a customs dispatch fixed for the whole voucher (0: none)
    TOpcionesPantalla Opciones; // the branch's options and the user's switches, read at set-up

    platform::GradientPanel *PnlTitulo;
    QLabel *JvLblTitulo;
    QLabel *ImgTipo; // the picture of the draft's voucher type
    // Company panel.
    QWidget *PnlEmp;
    QLineEdit *DBEditCodigoEmp;
    QPushButton *BtnBuscar;
    QLineEdit *DBEditNombreEmp;
    QLineEdit *DBEditCUITEmp;
    QComboBox *cxDBLkpCboBoxTipoDoc;
    QComboBox *cxDBLkpCboBoxCondIva;
    QLineEdit *DBEditDireccion;
    QLineEdit *DBEditLocalidad;
    QComboBox *cxDBLkpCboBoxProvincia;
    QLineEdit *DBEditExpreso;
    // Data panel: seller, current account, equivalent currency, point of sale.
    QWidget *PnlDatos;
    QWidget *PnlVendedor;
    QLineEdit *JvEditVendedor;
    QWidget *PnlCtaCte;
    QLineEdit *JvEditCuenta;
    QPushButton *cxBtnCtaCte;
    QWidget *PnlMonedaEq;
    QLineEdit *JvCalcEdtMonedaEq;
    QWidget *PnlPtovta;
    QLineEdit *JvEditPtoVta;
    QPushButton *cxBtnCambiarPtoVta;
    // The line grid with the express company and deposit panels.
    TGrillaRenglones *DBGrdFact;
    QWidget *PnlEmpExpress;
    QLineEdit *JvEditCodEmpExpress;
    QPushButton *JvXPBtnBuscarEmpExpss;
    QPushButton *JvXPBtnABMEmpExp;
    QLineEdit *JvEditPtoVtaExpress;
    QPushButton *JvXPBtnCambiarPtoVtaExpress;
    QWidget *PnlDeposito;
    QLineEdit *JvEditDeposito;
    QPushButton *cxBtnCambiarDep;
    // Totals.
    QWidget *PnlTotales;
    QLineEdit *DBEditPorcDesc;
    QLineEdit *DBEditSubTotal;
    QLineEdit *DBEditIVA;
    QLineEdit *DBEditImpTtlPercs;
    QLineEdit *DBEditTotal;
    QLabel *cxLblProxRemito;
    QPushButton *cxBtnTerminar;
    // Right panel.
    QWidget *PnlRight;
    QWidget *PnlMisc;
    QPushButton *JvXPBtnDatosExp;
    QPushButton *JvXPBtnModPrecio;
    QPushButton *JvXPBtnFont;
    QWidget *PnlExpress;
    QPushButton *JvXPBtnAgregarItemExpress;
    QPushButton *JvXPBtnEliminarItemExpress;
    QPushButton *JvXPBtnDescItemExpress;
    QPushButton *JvXPBtnOSK;
    QPushButton *JvXPButton1; // puts the focus on the grid and sends it an Enter
    class TMenuRenglones *PopupMnDetalle;
    // Bottom buttons.
    QWidget *PnlBtn;
    QPushButton *cxBtnSalir;
    QPushButton *cxBtnRemitos;
    QPushButton *cxBtnPresup;
    QPushButton *cxBtnPedidos;
    QPushButton *cxBtnOrdenTrabajo;
    QPushButton *cxBtnCopiarCmp;
    QPushButton *cxBtnChequesRech;
    QStatusBar *StsBar;
    // Switches the screen reads (besides the ones above).
    QAction *ActMailEnviarComprobantes;
    QAction *ActPedidosPedidoVenta;
    QAction *ActEmpCtaCteRiesgoFinanciero;
    QAction *ActEmiteGuiaTransporte;
    QAction *ActImportador;
    QAction *ActFactExpressPedidosPresup;
    QAction *ActArticulosImagenes;
    QAction *ActArticulosUsaLotesSerie;
    QAction *ActMailEnviarRemitoAutomaticamente;
    QAction *ActUsaExpedicion;
    QAction *ActOrdenTrabajo;
    QAction *ActUsaVehiculos;

    // Shows and enables the buttons that bring the company's pending vouchers into the draft,
    // with their counts, for a started voucher (`activo`) or hides them.
    void PreparaBotones(bool activo);
    void SetStatus(int panel, const QString &texto);
    QString Status(int panel) const;
    // The picture of the draft's type; ImagenTipoMostrada names it (empty: the empty picture).
    void MostrarImagenTipo();
    QString ImagenTipoMostrada() const;
    // The panels show the draft header again (company, seller, point of sale, totals).
    void MostrarCabecera();
    void MostrarTotales();
    // The current-account edit: the balance in the company's currency, or "Sin cuenta".
    void MostrarSaldoCtaCte();
    // Company panel handlers.
    void DBEditCodigoEmpExit();
    void DBEditCUITEmpExit();
    void cxDBLkpCboBoxCondIvaExit();
    void BtnBuscarClick();
    // Express order panel: the customer search, which starts the voucher, and the quick edit.
    void JvXPBtnBuscarEmpExpssClick();
    void JvXPBtnABMEmpExpClick();
    // The company into the screen and the draft, with its price type, messages and balance.
    void TomarEmpresaExpress(const TREmpresa &e);
    // Entering the grid starts the voucher (or asks for the company first).
    void DBGrdFactEnter();
    // Description and price columns read-only without permissions 20 and 21.
    void AplicarPermisosGrilla();
    // Appends an empty line at the end of the grid and makes it current; false (silently) when
    // the voucher holds its limit of lines.
    bool AgregarRenglonVacio();
    // "Terminar [F9]" with lines on a started voucher, and "Items n de limit" on the status bar.
    void MostrarEstadoRenglones();
    // Leaving the grid drops its current line when nothing was typed into it.
    void DBGrdFactExit();
    // The general discount: entering it needs permission 8 and the sales directives' consent;
    // leaving it computes the totals. Both return the focus to the grid.
    void DBEditPorcDescEnter();
    void DBEditPorcDescExit();
    void TimerFrontTimer();
    // The on-screen keyboard of the ini (`TecladoEnPantalla`); its button hides without one.
    void JvXPBtnOSKClick();
    void JvXPBtnFontClick();
    // Finishing, leaving and the mail of the stored voucher (terminacionfacturador.cpp).
    void cxBtnTerminarClick();
    void cxBtnSalirClick();
    void ActMailEnviarComprobantesExecute();
    // ---- end of the screen block -------------------------------------------------------------

    // ---- Starting and resetting a voucher (iniccomprobante, divisasfacturador,
    // depositosfacturador, reiniciofacturador) ------------------------------------------------
    // The user's limits, read when a sales voucher starts.
    TImporte ValorLmtMax;
    bool PerEditarDescrip = false;
    bool PerEditarPrecio = false;
    // The deposits stock moves in and out of, and the one the deposit text shows (0: none).
    qint32 IdDepositoIN = 0;
    qint32 IdDepositoOUT = 0;
    qint32 IdDepositoMostrado = 0;
    // The article being entered (the article browser's choice).
    TRArticulo Art;
    // What the screen shows of the started voucher.
    bool MuestraMonedaEq = false; // PnlMonedaEq
    QString FormatoTotal; // display format of TotalPantalla ("U$S #,##0.00")
    QString TextoVendedor; // JvEditVendedor: code - name
    QString TextoDeposito; // cxTxtDeposito: code - name
    QString TextoStatus1; // status panel 1

    // Where the start and the reset send the focus.
    enum class TFoco { CUIT, CodigoEmpresa, BuscarEmpresaExpress, Grilla };
    Q_ENUM(TFoco)

Q_SIGNALS:
    // The screen answers these: buttons for an active voucher or idle, the company panel, the
    // focus, and the texts above changed.
    void PreparaBotonesPedido(bool activo);
    void PanelEmpresaHabilitado(bool habilitado);
    void FocoPedido(TFrmFacturador::TFoco foco);
    void DatosInicioCambiados();
    // ---- end of the start and reset block ----------------------------------------------------

public:
    // ---- Prompts before saving and payment after it (confirmacioncomprobante, cobrocomprobante)
    TImporte ImporteAImputar; // the amount a collection or an application takes

protected:
    void hideEvent(QHideEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    bool eventFilter(QObject *objeto, QEvent *ev) override;

private:
    void ConectarGrilla();
    void CargarTasasIVA();
    void ConstruirPantalla();
    void PrepararPantallaModo();
    void AplicarGrilla();
    void ConectarManejadores();
    void DescartarComprobanteIniciado();
    void CargarListasCabecera();
    void FijarCampoCabecera(const QString &campo, const QVariant &valor);
    bool m_mostrandoCabecera = false;

    TComprobanteTmp *m_borrador = nullptr;
    std::unique_ptr<TLatidoComprobanteTmp> m_latido;
    QPointer<QEventLoop> m_bucle;
    TModalResult m_resultado = QMessageBox::Cancel;
};

// The one screen; empty while none exists.
extern QPointer<TFrmFacturador> FrmFacturador;

// The text shown when the draft of the open screen vanished.
QString MensajeComprobanteTmpPerdido();
