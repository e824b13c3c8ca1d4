#pragma once
// "Estado de Comprobantes": the browser on which any stored voucher is looked at (header, totals
// and taxes, lines, means of payment, the vouchers it applies to and those applying to it), over
// a listing of one voucher (AbrirComprobante) or of voucher types (MostrarEstadoComprobantes).
// Browsers nest (a voucher opened from another), at most 32 at once. Its buttons act on the
// current voucher under their permissions.

#include "foundation/kzconjcodigos.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"
#include "vouchers/navegadorcomprobantes.h"

#include <QDialog>

// Modal results of the browser's entry routines.
namespace ResultadoNavegador {
constexpr int Ninguno = 0; // MostrarEstadoComprobantes showed nothing
constexpr int Ok = 1; // "&Salir", Enter, Esc, F2, or the only voucher annulled or deleted
constexpr int NoMostrado = 2; // AbrirComprobante showed nothing
constexpr int Volver = 3; // "&Volver"
} // namespace ResultadoNavegador

// Most browsers open at once (nested ones included).
constexpr int kMaxNavegadores = 32;

class TFrmComprobantesABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmComprobantesABM(QWidget *owner = nullptr);
    ~TFrmComprobantesABM() override;

    // Types, then states, of the listing (empty when opened on one voucher).
    SetOfTipoComprobante SoTiposTipos;
    SetOfEstadoComprobante SoTiposEstados;
    QChar DivisaSistema;

    platform::Query *MyQListado;
    platform::Query *MyQCabecera;
    platform::Query *MyQRenglones;
    platform::Query *MyQImputaciones;
    platform::Query *MyQAfectados;
    platform::Query *MyQConformacion;
    platform::Query *MyQTasasIVA;
    platform::Query *MyQOtrosTributos;

    // Control kinds in the cx/Jv/dx names: Lbl labels.
    QLabel *JvLblTitulo;
    QLineEdit *EdtTipo, *EdtNumero, *EdtFecha, *EdtHora, *EdtVence, *EdtEstado;
    QLabel *LblFechaPago;
    QLineEdit *EdtFechaPago;
    QLabel *LblFechaLIva;
    QLineEdit *EdtFechaLIva;
    QPushButton *BtnFechaLIva; // hint "Cambiar fecha Libro de IVA"
    QLineEdit *EdtEmpresa, *EdtCuit, *EdtCondIVA;
    QWidget *PnlDivisa;
    QLineEdit *EdtDivisa, *EdtCotizacion;
    QWidget *PnlVendedor;
    QLabel *LblVendedor;
    QLineEdit *EdtVendedor, *EdtPorcComision, *EdtImporteComision;
    QWidget *PnlConcepto;
    QLineEdit *EdtConcepto;
    QLineEdit *EdtResponsable;
    QWidget *PnlId;
    QLineEdit *EdtId;

    QTabWidget *PageControl;
    QWidget *TabTotales, *TabDetalle, *TabConformacion, *TabAfectados, *TabImputaciones;
    QLineEdit *EdtNetoNoGravado, *EdtNetoGravado, *EdtSubTotal, *EdtTotalIVA, *EdtOtrosTributos;
    QWidget *PnlDescuento;
    QLabel *LblDescuento;
    QLineEdit *EdtDescuento;
    QGroupBox *GrpTasasIVA;
    platform::DataGrid *GridTasasIVA, *GridOtrosTributos, *GridDetalle, *GridConformacion,
        *GridAfectados, *GridImputaciones;
    QLineEdit *EdtTotalOtrosTributos, *EdtTotal, *EdtSaldo;

    QPushButton *BtnBuscar, *BtnTipo, *BtnDetalle, *BtnFinanciacion, *BtnAnular, *BtnEliminar,
        *BtnCambiarEstado, *BtnCambiarSaldo, *BtnCambiarVendedor, *BtnImprimir, *BtnImprimirResumen,
        *BtnEnviarMail, *BtnEditar, *BtnExpedicion, *BtnAsiento, *BtnPami, *BtnConstatar,
        *BtnComisionManual, *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo, *BtnVolver,
        *BtnSalir;
    QStatusBar *StatusBar;
    QLabel *StatusPanel0, *StatusPanel1;

    // Actions whose grants switch features of the browser.
    QAction *ActCompABMLIva, *ActUsaContabilidad, *ActCobradores, *ActMailEnviarComprobantes,
        *ActUsaExpedicion;

    // Opens the listing on the voucher (the user's scope applied) and everything shown for it.
    void AbrirEnComprobante(qint32 id);
    // Opens the listing of those types and states under the user's scope.
    void AbrirListado(const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados);
    // The listing's current voucher; 0 without rows.
    qint32 IdActual() const;
    quint8 TipoActual() const;
    quint8 EstadoActual() const;
    // Re-reads the header, its state colours and what the buttons allow.
    void RefrescarCabecera();
    // Reads everything shown for the listing's current row.
    void ComprobanteActual();

    // ---- Actions ----
    void Buscar();
    void CambiarTipo();
    void VerDetalle();
    void ParametrosFinanciacion();
    void AnularEliminar(quint8 estado);
    void CambiarEstado();
    void CambiarSaldo();
    void CambiarVendedor();
    void Imprimir();
    void ImprimirResumen();
    void EnviarMail();
    void Editar();
    void Expedicion();
    void GenerarAsiento();
    void ExportarPAMI();
    void CambiarFechaLIva();
    void Constatar();
    void ComisionManual();
    void AbrirAfectado();
    void AbrirImputacion();
    void AbrirConformacion();

protected:
    bool event(QEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    void changeEvent(QEvent *ev) override;

private:
    void construir();
    QWidget *construirCabecera();
    QWidget *construirTotales();
    void conectar();
    void formatear(platform::Query *q);
    void abrirDetalle(platform::Query *q, const QStringList &sql, qint32 id);
    void colorearEstado();
    void aplicarReglas();
    void leerCabecera();
    void leerRenglones();
    void leerAplicaciones();
    TRComprobante cargarActual() const;
    void refrescarListado();
    bool teclaNavegador(QKeyEvent *ev);

    bool m_conceptoFlag = false;
};

// Shows one voucher; the result is one of ResultadoNavegador (2 when nothing was shown).
int AbrirComprobante(qint32 idComprobante);
// Shows the listing of those types and states; 0 when nothing was shown.
int MostrarEstadoComprobantes(
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados);
// The browsers open now (for tests and the nesting limit).
int NavegadoresAbiertos();
