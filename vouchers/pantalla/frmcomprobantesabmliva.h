#pragma once
// "ABM de Comprobantes": vouchers entered by hand for the VAT book (sales issued elsewhere,
// purchases received, withholdings). A browser over a set of types and states, or one stored
// voucher; consultation (1), edit (2) and new (3) modes. The header, amounts and child rows live
// in TDatosComprobanteLIva; this form shows and drives them.

#include "foundation/kzconjcodigos.h"
#include "foundation/qtwidgetsfwd.h"
#include "vouchers/liva/datoscomprobanteliva.h"

#include <QDialog>
#include <QList>
#include <functional>

struct TREmpresa;

class TFrmComprobantesABMLIva : public QDialog
{
    Q_OBJECT
public:
    TFrmComprobantesABMLIva(
        QWidget *owner, const SetOfByte &tipos, const SetOfByte &estados, qint32 idComprobante);
    ~TFrmComprobantesABMLIva() override;

    bool AbrioxID = false;
    SetOfByte SoTipos;
    SetOfByte SoEstados;
    TModoLIva Modo = TModoLIva::Consulta;
    TDatosComprobanteLIva Datos;

    QAction *ActCompABMLIva;
    QLabel *LblTitulo;
    QWidget *PnlNavegacion;
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo;
    QPushButton *BtnBuscar, *BtnFiltrar;
    // Defaults of a new voucher.
    QWidget *PnlDefectos;
    QComboBox *CmbGrupo, *CmbTipoDefecto, *CmbPtoVtaDefecto;
    QDateEdit *EdtFechaBase;
    // Type and number.
    QWidget *PnlTipo;
    QComboBox *CmbTipo, *CmbPtoVta, *CmbEstado;
    QLineEdit *EdtNroPtoVta, *EdtNro, *EdtHasta, *EdtCAIE;
    QLabel *LblHasta;
    QDateEdit *EdtFecha, *EdtFechaLibroIVA, *EdtVence, *EdtFechaPago;
    QPushButton *BtnComprobarCAE;
    // Company.
    QWidget *PnlEmpresa;
    QLineEdit *EdtCodigoEmpresa, *EdtNombre, *EdtCUIT, *EdtDireccion, *EdtLocalidad, *EdtProvincia;
    QPushButton *BtnEmpresa;
    // Amounts.
    QWidget *PnlTotales;
    QLineEdit *EdtSubTotal, *EdtNetoNoGravado, *EdtNetoGravado, *EdtIVA, *EdtTotal;
    QCheckBox *ChkAsistente;
    QTabWidget *PagTotales;
    QTableWidget *GrdTasas, *GrdPercepciones, *GrdConceptos, *GrdDetalle;
    QPushButton *BtnNuevaTasa, *BtnEliminaTasa, *BtnNuevaPercepcion, *BtnEliminaPercepcion,
        *BtnNuevoConcepto, *BtnEliminaConcepto, *BtnNuevoRenglon, *BtnEditaRenglon,
        *BtnEliminaRenglon;
    // Actions.
    QPushButton *BtnNuevo, *BtnEdita, *BtnEliminar, *BtnGrabar, *BtnCancelar, *BtnSalir;
    QStatusBar *Estado;

    // The list: the ids shown and the current one.
    QList<qint32> Ids;
    int Actual = -1;
    qint32 IdActual() const { return Actual >= 0 && Actual < Ids.size() ? Ids[Actual] : 0; }

    // Opens the list (one voucher, or the browser's sets) at its last row.
    void Abrir(qint32 idComprobante);
    void Mover(int fila);
    void Nuevo();
    void Edita();
    bool Grabar();
    void Cancelar();
    void Eliminar();
    void ComprobarCAE();
    // "&Filtrar por Tipo": the types and states the browser lists.
    void Filtrar();
    // "&Buscar [F4]": one type, then its issuer (purchases) and number, each found voucher opened
    // on its own screen, until the user cancels.
    void Buscar();
    void SalirEmpresa();
    void BuscarEmpresa();
    // Leaving an amount: the typed amounts into the header, then the computation.
    void SalirImporte(bool total);
    // Esc and "&Salir": cancel an edit, otherwise close with OK.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;

private:
    void ConstruirInterfaz();
    void EntrarModo(TModoLIva modo);
    void MostrarCabecera();
    void MostrarImportes();
    void MostrarGrillas();
    void LeerCabecera();
    void AjustarTipo();
    void LlenarTipos(const QString &grupo);
    void CopiarEmpresa(const TREmpresa &e);
    // The company fields of the header into their edits.
    void MostrarEmpresa();
    void EnfocarCampo(TCampoLIva campo);
    void LlenarEstados();
    // An action of the amount tabs: the typed header first, then the action, then the screen.
    void AccionImporte(const std::function<void()> &accion);
    bool PuedeEditar() const;
    // The button's action runs only while the button is shown and enabled, in browsing (enConsulta)
    // or editing, and with the permission to edit; without it the user is told "accion".
    bool AccionDisponible(const QPushButton *boton, bool enConsulta, const QString &accion) const;
    qint64 FilaActual(QTableWidget *grilla) const;
    bool m_cerrando = false;
};

// The browser over the vouchers of those types and states (empty: all); the modal result.
int NuevoComprobanteLIva(const SetOfByte &tipos, const SetOfByte &estados);
// One stored voucher; 2 (cancel) for id 0, without permission 6, when it is already open or when
// every one of the 32 places is taken ("Demasiados comprobantes abiertos.").
int EditarComprobanteLIva(qint32 idComprobante);
