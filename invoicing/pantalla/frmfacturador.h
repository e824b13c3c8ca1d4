#pragma once
// The invoicing screen ("Editor de Comprobantes"): one per workstation, held in FrmFacturador.
// It owns and draws the voucher being edited (Edicion(): mode, flags, draft, the state the line
// and total arithmetic reads). Its layout and buttons come with the screen's set-up.

#include "articles/articulos.h"
#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "invoicing/disenofacturador.h"
#include "invoicing/edicioncomprobante.h"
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

    // The voucher being edited, which this window draws; callers reach its state through it.
    TEdicionComprobante &Edicion() const { return *m_edicion; }

private:
    TEdicionComprobante *const m_edicion = new TEdicionComprobante(this);

public:
    QTimer *TimerFront;

    // Sets the screen up for its mode on a new draft: the edit's flags, the purge of stale
    // drafts, the new draft and its heartbeat, then the panels and the grid. Throws DatabaseError.
    void InicFacturador();

    // Shows the screen modelessly and waits, the rest of the program usable, until it is hidden.
    void MostrarYEsperar();
    // Shows it modally; the result the screen closed with.
    TModalResult MostrarModal();
    void Cerrar(TModalResult resultado = QMessageBox::Cancel);
    TModalResult ResultadoModal() const { return m_resultado; }

    // ---- The screen: layout, panels, buttons and their handlers ------------------------------
    // (built by ConstruirPantalla in pantallafacturador.cpp; handlers in manejadoresfacturador.cpp)

    platform::GradientPanel *PnlTitulo;
    // Control kinds in the cx/Jv/dx names: Btn buttons, cxDB field-bound controls, CalcEdit amount
    // boxes, Edt text boxes, Lbl labels.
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
    // The grid for a voucher its entry just started: header, type picture, permissions, menu
    // titles and the importer's switch.
    void PrepararGrillaIniciada();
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

    // Where the start and the reset of the edit send the focus.
    using TFoco = TEdicionComprobante::TFoco;

protected:
    void hideEvent(QHideEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    bool eventFilter(QObject *objeto, QEvent *ev) override;

private:
    void ConectarGrilla();
    // The panels and the grid for the edit's new draft.
    void MostrarBorradorNuevo();
    void ConstruirPantalla();
    void PrepararPantallaModo();
    void AplicarGrilla();
    void ConectarManejadores();
    void DescartarComprobanteIniciado();
    void CargarListasCabecera();
    void FijarCampoCabecera(const QString &campo, const QVariant &valor);
    bool m_mostrandoCabecera = false;
    bool m_timerFrontEnPausa = false;

    QPointer<QEventLoop> m_bucle;
    TModalResult m_resultado = QMessageBox::Cancel;
};

// Entering the line grid: starts the voucher (through the screen's step) when it is not yet;
// true when the grid keeps the focus (otherwise the focus goes to the company).
bool EntrarGrillaFacturador(TFrmFacturador &frm);
// The window's keyboard map; true when the key was taken.
bool TeclaFacturador(TFrmFacturador &frm, int tecla, Qt::KeyboardModifiers modificadores);
// "Salir": leaves the window, asking first when a voucher was started.
void SalirFacturador(TFrmFacturador &frm);

// The one screen; empty while none exists.
class TPantallaPublicada
{
public:
    TPantallaPublicada &operator=(TFrmFacturador *frm)
    {
        m_frm = frm;
        return *this;
    }
    TFrmFacturador *data() const { return m_frm.data(); }
    bool isNull() const { return m_frm.isNull(); }
    operator TFrmFacturador *() const { return m_frm.data(); }
    TFrmFacturador *operator->() const { return m_frm.data(); }
    TFrmFacturador &operator*() const { return *m_frm; }

private:
    QPointer<TFrmFacturador> m_frm;
};
extern TPantallaPublicada FrmFacturador;
