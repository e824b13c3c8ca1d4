#pragma once
// "Expedición" of one voucher in one state: the tasks the state asks for, recorded on the voucher's
// history row as the user does them, the state's pictures and documents, and the two ways out:
// confirming the state or recording that the goods were collected at the warehouse.

#include "foundation/frmdlgsalida.h"
#include "operations/expedicion/estadoexpedicion.h"
#include "platform/datagridfwd.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFrmExpedicionEstado : public TFrmDlgSalida
{
    Q_OBJECT
public:
    TFrmExpedicionEstado(QWidget *owner, qint32 idComp, qint64 idExpComp, quint8 idEstado);

    qint32 IdComp;
    qint64 IdExpComp;
    quint8 IdEstadoExp;
    TREstadoExpedicion EstadoExp;
    TRExpCompEstado Fila;

    platform::Query *MyQImg;
    platform::Query *MyQImgDocs;
    platform::DataGrid *GrdImg, *GrdImgDocs;

    QGroupBox *GrpTareas, *GrpBultos, *GrpImagenes, *GrpDocumentos, *GrpResponsables;
    QCheckBox *ChkFilm, *ChkPeso, *ChkResponsable, *ChkEmpleado, *ChkGuiaTransporte, *ChkImagenes,
        *ChkScanDocumentoExpreso, *ChkBultos, *ChkEtiqueta, *ChkZunchos, *ChkReparto;
    QSpinBox *SpnBultos;
    QPushButton *BtnBultos;
    QPushButton *BtnAgregarImg, *BtnVerImg, *BtnEliminarImg;
    QPushButton *BtnAgregarDoc, *BtnVerDoc, *BtnEliminarDoc;
    QLineEdit *EdtEmpleado, *EdtResponsable;
    QPushButton *BtnEmpleado, *BtnLimpiarEmpleado, *BtnResponsable, *BtnLimpiarResponsable;
    QPushButton *BtnReparto, *BtnGuiaTransporte, *BtnComentario;
    QPushButton *BtnConfirmar, *BtnRetira;

    // False (told) when the state or the voucher's row of it is not there.
    bool Preparar();

    void ConfirmarBultos();
    void GuiaTransporte();
    void ElegirPersona(bool responsable);
    void LimpiarPersona(bool responsable);
    void Comentario();
    void AgregarImagenes(bool documentos);
    void VerImagen(bool documentos);
    void EliminarImagen(bool documentos);
    // The exits; each closes the screen with OK when it went through.
    void Confirmar();
    void RetiraEnDeposito();

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void mostrarFila();
    void abrirImagenes();
    bool grabar();
    void tildar(QCheckBox *chk, bool TRExpCompEstado::*miembro);
    platform::Query *lista(bool documentos) const { return documentos ? MyQImgDocs : MyQImg; }
    bool m_mostrando = false;
};

// Shows the screen for the voucher's expedition row in that state; OK when the state was left.
TModalResult MostrarExpedicionEstado(qint32 idComp, qint64 idExpComp, quint8 idEstado);
