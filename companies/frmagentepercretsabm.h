#pragma once
// "ABM Percepciones / Retenciones": the entity's perception and withholding agent registrations,
// maintained (mode 3) or only chosen (mode 2).

#include "companies/agentespercret.h"
#include "foundation/frmlistaregistros.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

class TFrmAgentePercsRetsABM : public TFrmListaRegistrosABM
{
    Q_OBJECT
public:
    explicit TFrmAgentePercsRetsABM(QWidget *owner);

    int ABMMode = 3;
    platform::Query *MyQAgentes;
    QTabWidget *Paginas;
    QComboBox *CboTipoAgente;
    QComboBox *CboTributo;
    QComboBox *CboOrganismo;
    QLabel *LblProvincia;
    QComboBox *CboProvincia;
    QComboBox *CboCondIVA;
    QCheckBox *ChkUsaPadron;
    QLineEdit *EdPorcDefault;
    QLineEdit *EdImporteMinimo;
    QLineEdit *EdNota;
    QWidget *PnlEditBtns;
    QPushButton *BtnCancelarEdicion;

    void Abrir(int modo, qint32 id);

protected:
    void LimpiarControles() override;
    void MostrarFila() override;
    bool GuardarFila(qint32 &id) override;
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void ActualizarProvincia();
    TRAgentePercRet m_fila;
};

// Maintenance with id 0, choose-only otherwise (standing on the id); on OK the current row's id.
TModalResult MostrarAgentePercRet(const QString &caption, qint32 &id);
