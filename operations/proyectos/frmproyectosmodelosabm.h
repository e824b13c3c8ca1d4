#pragma once
// "ABM de Modelos de Proyectos": the entity's types of installation, each with an observation, a
// JPEG picture and a list of articles with quantities; maintained from the projects browser, or
// picked from the project editor.

#include "foundation/listaabmcolumnas.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

class TFrmProyectosModelosABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmProyectosModelosABM(QWidget *owner = nullptr);

    platform::Query *MyQModelos;
    QLineEdit *EditModelo;
    QPlainTextEdit *MemoObservacion;
    QGroupBox *PnlDetalle;
    QTableWidget *GridDetalle;
    QPushButton *BtnAgregarItem;
    QPushButton *BtnEditaItem;
    QPushButton *BtnEliminaItem;
    QWidget *PnlImagen;
    QPushButton *BtnAgregarImagen;
    QPushButton *BtnVerImagen;
    QPushButton *BtnEliminarImagen;

    // Opens the list in the mode, on the model given (the first when it is not listed).
    void AbrirEn(bool modoABM, qint32 idModelo);
    bool TieneImagen() const;
    void AgregarImagen();
    void VerImagen();
    void EliminarImagen();
    void AgregarItem();
    void EditarItem();
    void EliminarItem();

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    void FilaMovida() override;

private:
    void mostrarDetalle();
    void recargar(qint64 id);
    bool m_perfil1 = false;
};

// The form in maintenance (true) or pick mode, positioned on the model id; on OK in pick mode the
// current model's id goes into it. The modal result.
TModalResult MostrarModelosProyecto(bool modoABM, qint32 &idModelo);
// The name of a live model of the entity; empty when none.
QString NombreModeloProyecto(qint32 idModelo);
