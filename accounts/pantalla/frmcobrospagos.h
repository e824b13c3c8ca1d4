/*
 * Declares three modal-style Qt dialogs and the functions that show them. The first takes one
 * company and one amount; the other two keep a reference to a model they are given, so the values
 * outlive the widgets and the caller reads them from the model afterwards. In the composition form
 * the buttons act on the page in front, the page's change leads to a recalculation of the model,
 * and the labels follow from it. Each dialog carries an int Resultado that starts at 2. Widget
 * pointers are public members, and a page that the current operation does not need is left null.
 */
#pragma once
// The dialogs of a collection or payment: the amount to apply to a company, the unpaid vouchers
// it settles, and the composition form, each a view over its model (TImputacionImpagos,
// TConformacionCobro) that holds every value.

#include "foundation/frmdlgbase.h"
#include "foundation/importe.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QTabWidget;
class TPaginaMedio;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TConformacionCobro;
class TEditImporte;
class TImputacionImpagos;
struct TChequeConformacion;
struct TREmpresa;

// Unlike the other two dialogs it has no model: it receives an amount by const reference, so the
// amount typed has to be read back from the dialog's own edit box.
class TFrmEmpresaImporteAImputar : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmEmpresaImporteAImputar(QWidget *owner, const TREmpresa &empresa, const TImporte &importe);

    QLineEdit *EditCod;
    QLineEdit *EditNom;
    QLabel *LblSaldoCtaCte;
    QLabel *LblImpAImputar;
    TEditImporte *JvCalcEdtImporte;
    QPushButton *BtnVolver;
    QPushButton *BtnCtaCte;
    QPushButton *BtnImpagos;

    // 1 accepted, 2 cancelled, 3 back.
    int Resultado = 2;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void ActualizarAceptar();
    // A reference, not a copy: the company passed to the constructor must stay alive for as long
    // as the dialog does.
    const TREmpresa &m_empresa;
};

// Derives from QDialog directly, so it handles its keys in keyPressEvent rather than through the
// TeclaDialogo hook that the first dialog overrides.
class TFrmCobrosPagosImputarComprobrobantesImpagos : public QDialog
{
    Q_OBJECT
public:
    TFrmCobrosPagosImputarComprobrobantesImpagos(QWidget *owner, TImputacionImpagos &modelo);

    QLineEdit *JvEditNom;
    QLabel *JvEditSaldo;
    TEditImporte *cxCurrEditTotalAImputar;
    QLabel *cxCurrEditImputado;
    QLabel *cxCurrEditResta;
    QTableWidget *cxGridCompImpagos;
    QLabel *LblImputarA;
    TEditImporte *JvCalcEdtTotAImputarComprobante;
    QPushButton *BtnImputar;
    QPushButton *BtnAutomatico;
    QPushButton *BtnRestablecer;
    QPushButton *BtnRestablecerTodo;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
    QPushButton *BtnVolver;

    // Starts at 2, so a dialog that closes before anything else has set it reads as 2.
    int Resultado = 2;

    void Imputar();
    void Automatico();
    void Aceptar();
    void Cancelar();

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void Mostrar();
    void FilaActual();
    // The caller's own object, changed in place; it must outlive the dialog.
    TImputacionImpagos &m;
};

// One form for several operations: which pages, buttons and groups exist depends on the model's
// TOper when the form is built, so the operation must be set in the model before construction and
// not changed afterwards.
class TFrmCobrosPagosConformacion : public QDialog
{
    Q_OBJECT
public:
    TFrmCobrosPagosConformacion(QWidget *owner, TConformacionCobro &modelo);

    QDateEdit *DTPckFImputacion;
    QLineEdit *JvEditCpto;
    QLabel *LblImpAImputar;
    TEditImporte *JvCalcEdtImporteDivisaCja;
    TEditImporte *JvCalcEdtImporteDivisaExtranjeraCja;
    TEditImporte *JvCalcEdtSaldoCtaCte;
    QLabel *LblTotalPantalla;
    QLabel *LblRestan;
    QLabel *LblImputacionActual;
    QLabel *LblSaldoNuevo;
    QLabel *StMsj;
    QPushButton *BtnTerminar;
    QPushButton *BtnNota;
    QPushButton *BtnCancelar;
    QPushButton *BtnVolver;

    // The means pages and the detail panel that acts on the page in front.
    QTabWidget *cxPgCtrlDetalle;
    QTabWidget *cxPgCtrlRetenciones;
    // A page the operation does not need stays null, as do the withholding pages of a payment when
    // the firm is not an agent for that tax. Test the page pointer before touching the controls
    // that belong to it.
    TPaginaMedio *PagChequesCobro;
    TPaginaMedio *PagChequesPago; // cheques given: payment, deposit, sale of cheques
    TPaginaMedio *PagTransferencias;
    TPaginaMedio *PagTarjetasCobro;
    TPaginaMedio *PagTarjetasPago;
    TPaginaMedio *PagNotasCredito;
    TPaginaMedio *PagRetGanPago;
    TPaginaMedio *PagRetGanCobro;
    TPaginaMedio *PagRetIB;
    TPaginaMedio *PagRetSUSS;
    TPaginaMedio *PagRetIva;
    TPaginaMedio *PagRetOtra;
    QPushButton *BtnNuevo;
    QPushButton *BtnGrabar;
    QPushButton *BtnCancelarDetalle;
    QPushButton *BtnElimina;
    QPushButton *BtnPrimero;
    QPushButton *BtnAnterior;
    QPushButton *BtnSiguiente;
    QPushButton *BtnUltimo;
    // Cheques received.
    QComboBox *CmbEntidadBancaria;
    QComboBox *CmbClaseCheque;
    QLineEdit *EdtFirmanteCuit;
    QLineEdit *EdtFirmanteNombre;
    QDateEdit *DTPckFechaDeposito;
    QPushButton *BtnScanear;
    QPushButton *BtnImagen;
    QPushButton *BtnVerImagenes;
    QPushButton *BtnInfoBCRA;
    QPushButton *BtnFoto; // shown while the workstation has a camera
    // Cheques given.
    QPushButton *BtnChequePropio;
    QPushButton *BtnChequeTerceros;
    QPushButton *BtnScanearEntregado; // both take the picture from a file
    QPushButton *BtnImagenEntregado;
    QLineEdit *EdtNroInterno;
    // Transfers and cards.
    QComboBox *CmbBancoTrf;
    TEditImporte *EdtImporteTrf;
    QPushButton *BtnCompletaTrf;
    QComboBox *CmbTarjetaPago;
    QLineEdit *EdtNroTarjeta;
    // Withholdings.
    QComboBox *CmbConceptoRG830;
    QCheckBox *ChkInscripto;
    QCheckBox *ChkExencion;
    TEditImporte *EdtPagoActual;
    TEditImporte *EdtImporteGan;
    QLabel *LblNoSujeto;
    QLabel *LblTasa;
    QLabel *LblBaseMes;
    QLabel *LblRetenidoMes;
    QLabel *LblMsjGan;
    QPushButton *BtnCalcularGan;
    QComboBox *CmbProvinciaIB;
    TEditImporte *EdtPorcIB;
    QLabel *LblMsjIB;
    QPushButton *BtnCalcularIB;
    QComboBox *CmbConceptoSUSS;
    TEditImporte *EdtPorcSUSS;
    TEditImporte *EdtPorcOtra;
    // The VAT base of a payment ("Tributos").
    QGroupBox *GrpTributos;
    TEditImporte *JvCalcEdtImporteOT;
    TEditImporte *JvCalcEdtImporteIVA;
    QPushButton *BtnIVA;
    QCheckBox *ChkBoxFactM;

    int Resultado = 2;

    // Null when the tab in front holds no page, for example the withholdings tab with no sub-page
    // in it.
    TPaginaMedio *PaginaActual() const;
    // Reads the controls into the model and recomputes.
    void Recalcular();
    // The automatic withholdings of a payment again, the pages and totals after them.
    void RecalcularRetenciones();
    void Terminar();
    void Cancelar();
    void SetStMsj(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    // Serves the internal-number box of the cheques given.
    bool eventFilter(QObject *objeto, QEvent *ev) override;

private:
    void CrearPaginas();
    void CrearPaginasCheques();
    void CrearPaginasTransferenciasYTarjetas();
    void CrearPaginaNotasCredito();
    void CrearPaginasRetenciones();
    void CrearTributos();
    void ActualizarBotonesDetalle();
    void MostrarTributos();
    void CalcularGanancias();
    void CalcularIIBB();
    void CalcularSUSS();
    void NuevaNotaCredito();
    void CrearPaginaChequesEntregados();
    void AgregarChequePropio();
    void AgregarChequeTerceros();
    void AgregarChequeXNroInterno();
    void ChequeAgregado(const TChequeConformacion &ch);
    // The origin decides the order of the steps: Camara takes the picture before asking which side
    // it is, while Escaner and Archivo ask for the side first.
    enum class TOrigenImagen { Archivo, Escaner, Camara };
    void ImagenCheque(TPaginaMedio *p, TOrigenImagen origen);
    void VerImagenesCheque();
    // Held by reference and shared with the calculation functions, which receive it whole; it must
    // outlive the form.
    TConformacionCobro &m;
};

// The real dialogs behind DialogosCobros().
int MostrarEmpresaImporteAImputar(const TREmpresa &empresa, TImporte &importe);
int MostrarDialogoImputacion(TImputacionImpagos &modelo);
int MostrarFormularioConformacion(TConformacionCobro &modelo);
