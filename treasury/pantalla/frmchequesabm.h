#pragma once
// "Cheques - Datos": the cheques of the current entity and branch one at a time by internal
// number, with everything known of each, its payment date, new own cheques, the deletion of a
// cheque no voucher names, the print of an own cheque and the pictures of its front and back.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "treasury/cheques.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace platform {
class Query;
}

class TFrmChequesABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmChequesABM(QWidget *owner = nullptr);

    platform::Query *MyQChequesIndice;
    TRCheque Cheque; // the one current in the index
    TDateTime Hoy_ = 0;

    QAction *ActChqScan;
    QAction *ActBancosConciliacion;
    QLabel *LblIdCheque;
    QLabel *LblDeposito;
    QLabel *StatusBar;
    QTabWidget *PageControl;
    QWidget *TabImagenes;
    QWidget *PnlConciliacion;
    QLineEdit *EdNroInterno, *EdNroCheque, *EdBanco, *EdImporte, *EdDivisa, *EdClase;
    QLineEdit *EdFechaRecibido, *EdFechaDeposito, *EdFechaEgreso, *EdRecibidoDe, *EdEntregadoA;
    QLineEdit *EdComprobanteIngreso, *EdComprobanteEgreso, *EdConceptoIngreso, *EdConceptoEgreso;
    QLineEdit *EdFirmante, *EdEstado, *EdResponsable, *EdFechaConciliacion;
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo, *BtnBusca;
    QPushButton *BtnCambiarFecha, *BtnAgregarPropio, *BtnEliminar, *BtnImprimir;
    QPushButton *BtnVerIngreso, *BtnVerEgreso, *BtnDiferidosBanco;
    QTableWidget *GrdImagenes;
    QPushButton *BtnNuevaImagen, *BtnScanear, *BtnEliminarImagen, *BtnAbrir, *BtnDescargar;

    // Opens the index; false without cheques.
    void Abrir();
    // Moves to the cheque; false when it is not in the index.
    bool Localizar(qint64 idCheque);
    void Busca();
    void CambiarFechaDeposito();
    void AgregarChequePropio();
    void Eliminar();
    void VerDiferidosBanco();
    // Pictures: a file or the scanner, the side asked first.
    void NuevaImagen(bool escanear);
    void EliminarImagen();
    void AbrirImagen();
    void DescargarImagen();
    qint64 IdImagenActual() const;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void Mostrar();
    void RefrescarIndice(qint64 idCheque);
    void CargarImagenes();
    QByteArray BytesImagenActual() const;
};

// The maintenance on every cheque (localizar false) or on the cheque whose id the record holds;
// on OK the record is loaded with the cheque current then. 0 without a form when the cheque to
// locate is not there ("No Existe el Cheque Número : ").
TModalResult MostrarChequesABM(bool localizar, TRCheque &cheque);
// The maintenance on one cheque (the lists' double click, the voucher browser).
void MostrarChequeLocalizado(qint64 idCheque);
