#pragma once
// One subscription: its general data, the general items billed to every company, the associated
// companies with their own items, and the billed periods, from which a new period is billed and
// a billed one mailed. Rows are written as each button acts; the general data when the form
// closes or before a billing.

#include "operations/abonos/abonos.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class QWidget;

class TFrmAbonosABM : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAbonosABM(QWidget *padre = nullptr);

    bool ModoABM = false;
    qint32 IdAbono = 0;
    TRAbono Abono;

    QTabWidget *Solapas;
    // "Datos Generales"
    QLineEdit *EditNombre;
    QPushButton *BtnGrabarAbono;
    QWidget *PnlDatos;
    QLineEdit *EditDescuento;
    QComboBox *CBFrecuencia;
    QComboBox *CBTipoFacturacion;
    QPlainTextEdit *EditObservacion;
    QDateEdit *DtPrimerAbono;
    QComboBox *CBPtoVta;
    QLineEdit *EditRecargo;
    QComboBox *CBTipoPrecio;
    // "Productos / Servicios Generales"
    QTableWidget *GridItems;
    QPushButton *BtnEliminaItem;
    QPushButton *BtnAgregarItem;
    // "Empresas Asociadas"
    QTableWidget *GridEmpresas;
    QLabel *LblTotalEmpresas;
    QPushButton *BtnAsociar;
    QPushButton *BtnEliminaEmpresa;
    QPushButton *BtnEliminaTodas;
    QGroupBox *GrpItemsEmpresa;
    QTableWidget *GridItemsEmpresa;
    QLabel *LblSinItemsEmpresa;
    QPushButton *BtnEliminaItemEmp;
    QPushButton *BtnAgregarItemEmp;
    QPushButton *BtnEditaItemEmp;
    // "Periodos Facturados"
    QTableWidget *GridPeriodos;
    QPushButton *BtnFacturar;
    QPushButton *BtnEliminaPeriodo;
    QPushButton *BtnVerFacturas;
    QPushButton *BtnEnviarMail;
    QAction *ActEnviarMail;
    QPushButton *BtnSalir;
    QStatusBar *Estado;

    // Opens the subscription of IdAbono (none for 0) and shows the first tab.
    void Abrir();
    void RecargarListas();
    void HabilitarSolapasAbono();

    void GrabarNuevo();
    // The general data as the controls hold them, written when they differ from the row.
    bool GrabarPendiente();
    void AgregarItem();
    void EliminarItem();
    void Asociar();
    void EliminarEmpresa();
    void EliminarTodas();
    void AgregarItemEmpresa();
    void EditarItemEmpresa();
    void EliminarItemEmpresa();
    void EliminarPeriodo();
    void VerFacturas();
    void FacturarPeriodo();
    void EnviarPorMail();

    qint64 IdEmpresaAbonoActual() const;

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void mostrarDatos();
    void leerDatos(TRAbono &a) const;
    void mostrarItems();
    void mostrarEmpresas();
    void mostrarItemsEmpresa();
    void mostrarPeriodos();
    void facturarCambiado(int fila);
    bool m_llenando = false;
};

// The editor with that caption on a subscription (0: new); on OK the id of the subscription.
int EditarAbono(const QString &titulo, bool modoABM, qint32 &idAbono);
