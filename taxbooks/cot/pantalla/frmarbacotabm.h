#pragma once
// "ARBA - COT": the transport operations of the current entity, their origin, carrier and the
// vouchers that travel with their destinations; obtaining the code and printing the document.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"
#include "taxbooks/cot/operacionescot.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

class TFrmArbaCOTABM : public QDialog
{
    Q_OBJECT
public:
    enum class TEstadoForm { Browse, Edit, Insert };

    explicit TFrmArbaCOTABM(QWidget *owner = nullptr);

    TEstadoForm DSCOT = TEstadoForm::Browse;
    TRCOT Operacion;

    QTabWidget *PgCtrl;
    QWidget *TabOperaciones, *TabDatosGenerales, *TabComprobantes;
    platform::DataGrid *DBGridCOT;
    platform::Query *MyQCOTIndice;
    QPushButton *BtnAgregar, *BtnEditar, *BtnEliminar, *BtnImprimir;

    QLabel *LblFechaAlta;
    QGroupBox *GrpOrigen, *GrpTransporte;
    QComboBox *CboDeposito, *CboProvinciaOri, *CboTransporte;
    QLineEdit *EdDireccionOri, *EdDireccionNroOri, *EdPisoOri, *EdDptoOri, *EdLocalidadOri,
        *EdCodPostalOri, *EdNroPlantaOri, *EdNroPuertaOri;
    QLineEdit *EdCUITTransporte, *EdPatente, *EdPatenteAcoplado, *EdObservaciones;
    QDateEdit *DtFechaSalida;
    QTimeEdit *TmHoraSalida;

    platform::DataGrid *DBGridComp, *DBGridLineas;
    platform::Query *MyQCompTMP, *MyQLineas;
    QGroupBox *GrpDestino;
    QLineEdit *EdDireccionDestino, *EdDireccionNroDestino, *EdPisoDestino, *EdDptoDestino,
        *EdCodPostalDestino, *EdLocalidadDestino, *EdTransporteDestino;
    QComboBox *CboProvinciaDestino;
    QPushButton *BtnMapa, *BtnAsociar, *BtnEliminarAsoc, *BtnObtenerCOT;

    QPushButton *BtnGrabar, *BtnCancelar, *BtnSalir;

    void Agregar();
    void Editar();
    void Cancelar();
    // The operation's id, 0 when refused.
    qint64 Grabar();
    void Eliminar();
    void Imprimir();
    void AsociarComprobante();
    void EliminarAsociacion();
    void ObtenerCOT();
    void MostrarMapa();
    // The nomenclator picker on the current line's code; the article takes the chosen one.
    void ElegirCodigoLinea();
    // Opens the index again and stands on the operation.
    void RefrescarIndice(qint64 idCot = 0);

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void aplicarReglas();
    void mostrarOperacion();
    void leerOperacion();
    void abrirComprobantes();
    void abrirLineas();
    void mostrarDestino();
    void guardarDestino(const char *columna, const QVariant &valor);
    // A locality of the province's list fills the locality and its postal code.
    void conectarLocalidades(QComboBox *provincia, QLineEdit *localidad, QLineEdit *codPostal,
        const std::function<void()> &elegida);
    qint64 idIndice() const;
    qint64 idTmpActual() const;

    bool m_comprobantesConectados = false;
};

// The entry routine of the menu command.
void MostrarArbaCOT();
