#pragma once
// "ABM de Proyectos": one project: its header (model, date, payment condition, comment), the
// holder with co-holders and guarantors, the composition (the project voucher's lines), the
// installation place with the estimated delivery date and its calendar reminder, and the
// financing box. Header edits are stored at once.

#include "foundation/importe.h"
#include "operations/proyectos/proyectos.h"
#include "vouchers/registroscomprobantes.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class TPanelFinanciacionProyecto;

class TFrmProyectosABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProyectosABM(QWidget *padre = nullptr);
    ~TFrmProyectosABM() override;

    // The project voucher given at opening, its row and its voucher.
    qint64 IdCompProy = 0;
    TRProyecto Proy;
    TRComprobante ProyComp;
    qint64 IdFinanParamProy = 0;

    QLabel *LblEntidad;
    QLabel *LblNroProy;
    QLabel *LblVendedor;
    QLineEdit *EditDescripcion;
    QLineEdit *EditModelo;
    QLabel *LblFecha;
    QPushButton *BtnFecha;
    QComboBox *CBTipoOperacion;
    QPushButton *BtnComentario;
    QGroupBox *PnlTitulares;
    QTableWidget *GridTitulares;
    QPushButton *BtnAgregarTitular;
    QPushButton *BtnEliminaTitular;
    QGroupBox *PnlGarantes;
    QTableWidget *GridGarantes;
    QPushButton *BtnAgregarGarante;
    QPushButton *BtnEliminaGarante;
    QGroupBox *PnlComposicion;
    QTableWidget *GridComposicion;
    QPushButton *BtnAgregarItem;
    QPushButton *BtnEliminaItem;
    QPushButton *BtnEditaItem;
    QGroupBox *PnlLugar;
    QLineEdit *EditLugar;
    QPushButton *BtnLugar;
    QLabel *LblFechaEntrega;
    QPushButton *BtnFechaEntrega;
    QPushButton *BtnBorrarEntrega;
    QPushButton *BtnCalendario;
    TPanelFinanciacionProyecto *Financiacion;
    QPushButton *BtnCtaCte;
    QPushButton *BtnCobrar;
    QPushButton *BtnSalir;
    QMenu *MenuCuenta;
    QMenu *MenuProyecto;
    QAction *ActIrAbmCuenta;
    QAction *ActVerCtaCte;
    QAction *ActImprimirDatos;
    QAction *ActInteresManual;
    QAction *ActDescuento;
    QAction *ActCobroConvencional;
    QMenu *MenuCartas;
    QAction *ActEliminarProyecto;
    QAction *ActRefinanciar;
    QAction *ActParametros;
    QStatusBar *Estado;

    // Loads everything of the project voucher; false when it has no project row.
    bool CargarProyecto();
    // Re-reads the row and shows it.
    void Refrescar();

    void AgregarTitular(bool garante);
    void EliminarTitular(bool garante);
    void AgregarItem();
    void EditarItem();
    void EliminarItem();
    void ElegirLugar();
    void CambiarFechaEntrega();
    void BorrarFechaEntrega();
    void CrearRecordatorio();
    void CambiarFechaProyecto();
    void EditarComentario();
    void IrAbmCuenta();
    void VerCtaCte();
    void EliminarProyecto();

    // "&Cobrar [F7]": the holder's debt projected with interest at a date, the interest recorded,
    // the amount, the vouchers and the composition of the collection; on every way out the interest
    // that stays wholly unpaid is removed again. Also from the main window, on an editor not
    // loaded.
    void CobrarConSimulacionDeIntereses(qint64 idEmpresa);
    // "Cobro Convencional": amount, vouchers and composition, without interest.
    void CobroConvencional(const TImporte &sugerido);
    // "Generar Interes Manual", "Generar descuento" and "Refinanciar Deuda".
    void InteresManual();
    void Descuento();
    void Refinanciar();

    // The place as the panel shows it ("" without one).
    QString TextoLugar() const;

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void mostrarTitulares();
    void mostrarComposicion();
    void mostrarLugar();
    void aplicarPerfiles();
    bool grabar(const QString &columna, const QVariant &valor);
    void seguirNombreTitular();
    void cobrar();
    void refrescarCuenta();
    bool m_cobrando = false;
};

// The editor on the project voucher, modal.
void EditarProyecto(qint64 idComp);
