#pragma once
// "Mensaje Empresa": a company's text and voice messages, maintained (from the company master)
// or shown read-only when a company is taken into a voucher.

#include "companies/mensajesempresa.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TTemporizador;

class TFrmEmpresaMensaje : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmEmpresaMensaje(QWidget *owner, const TREmpresa &e);
    ~TFrmEmpresaMensaje() override;

    TREmpresa E;
    bool SoloLectura = false;
    platform::Query *MyQEmpresaMensaje;
    platform::Query *MyQEmpresaMsjeAudio;
    // Control kinds in the cx/Jv/dx names: Grd grids, Btn buttons, cxDB field-bound controls, Lbl
    // labels, PageCtrl/TabSheet tabs.
    QTabWidget *cxPageCtrlMensajes;
    QWidget *cxTabSheetMsjTxt;
    QWidget *cxTabSheetMsjAudio;
    QGroupBox *GrpBxMsj;
    QPlainTextEdit *cxDBMemoEmpresaMensajeUltimo;
    platform::DataGrid *cxGridMsjAudio;
    QWidget *JvPnlTiempoGrabacion;
    QLabel *JvLblTiempoGrabacion;
    QPushButton *JvXPBtnStopRec;
    QWidget *PnlBtnABM;
    QPushButton *JvXPBtnNuevo, *JvXPBtnEdita, *JvXPBtnBorra, *JvXPBtnGrabar, *JvXPBtnCancelar,
        *JvXPBtnMsjAudioPlay;
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo, *JvXPBtnImprimir;
    QAction *ActEmpresasMensajesAudio;
    std::unique_ptr<TTemporizador> JvTimer;
    // Milliseconds recorded so far.
    int DuracionMsjAudio = 0;

    void Abrir(bool soloLectura);
    bool EditandoTexto() const { return m_editando; }
    bool EnAudio() const;
    void Nuevo();
    void Edita();
    void Eliminar();
    bool Guardar();
    void CancelarEdicion();
    void DetenerGrabacion();
    void Reproducir();
    // F7: every text message, or only the current one (the list then stands on its first row).
    void Imprimir();

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void EstadoBotones();
    void MostrarTexto();
    void Tick();
    qint32 idActual(platform::Query *q) const;
    bool m_editando = false;
    bool m_nuevo = false;
};

TModalResult MostrarABMMensajesEmpresa(const TREmpresa &e);
// Read-only, and only when the branch shows messages, the record says the company has them and
// it has some.
void MostrarMensajesEmpresa(const TREmpresa &e);
