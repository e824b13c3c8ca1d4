#pragma once
// "Medios de Cobro Electrónicos": the batches of instalments handed to the electronic collection
// means, a new batch of a month and customer category, its annulment and its sending; and the
// means themselves ("ABM de Medios de Cobro Electrónicos", also a picker) with their FTP account.

#include "foundation/frmdlgbase.h"
#include "foundation/listaabmcolumnas.h"
#include "platform/datagridfwd.h"
#include "session/usuarios.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// "Configurar FTP": server, port, user and the password (masked).
class TFrmDatosFtp : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDatosFtp(QWidget *owner = nullptr);
    QLineEdit *EdtServidor, *EdtUsuario, *EdtClave;
    QSpinBox *SpnPuerto;
};
TModalResult PedirDatosFtp(TRFtp &ftp);

class TFrmMediosCobrosElectronicosABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmMediosCobrosElectronicosABM(QWidget *owner = nullptr);

    platform::Query *MyQMedios;
    QComboBox *CmbEntidad, *CmbMetodo, *CmbBanco;
    QLineEdit *EdtDescripcion, *EdtIdAsignado, *EdtFrmCupon, *EdtPath, *EdtPathEnvio,
        *EdtPathRespuesta;
    QSpinBox *SpnProxNroLote;
    QPlainTextEdit *MemObservacion;
    QPushButton *BtnConfigurarFtp;
    TRFtp Ftp; // of the row shown, the password in clear

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
};

// Maintenance (true) or picker; the id of the current row on close.
TModalResult MostrarMediosCobrosElectronicosABM(bool modoABM, qint32 &id);

class TfrmMediosCobrosElectronicos : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TfrmMediosCobrosElectronicos(QWidget *owner = nullptr);

    platform::Query *MyQLotes;
    platform::DataGrid *Grilla;
    QWidget *PnlNuevo;
    QComboBox *CmbMes, *CmbAnio, *CmbCategoria, *CmbMedio;
    QPushButton *BtnNuevoLote, *BtnGenerar, *BtnEliminaLote, *BtnEnviar, *BtnABM;

    void Abrir();
    void Refrescar();
    qint64 LoteActual() const;
    // "Generar Lote": the candidates picked, the question, the batch.
    void GenerarLote();
    void EliminarLote();
    void Enviar();
};

void MostrarMediosCobrosElectronicos();
void RegistrarCobroElectronico();
