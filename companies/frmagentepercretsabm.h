#pragma once
// "ABM Percepciones / Retenciones": the entity's perception and withholding agent registrations,
// maintained (mode 3) or only chosen (mode 2).

#include "companies/agentespercret.h"
#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

class TFrmAgentePercsRetsABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmAgentePercsRetsABM(QWidget *owner);

    int ABMMode = 3;
    platform::Query *MyQAgentes;
    platform::DataGrid *Grilla;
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
    QPushButton *BtnNuevo, *BtnEdita, *BtnElimina, *BtnGrabar, *BtnCancelarEdicion;
    bool Editando = false;

    void Abrir(int modo, qint32 id);
    qint32 IdActual() const;
    void Nuevo();
    void Edita();
    bool Grabar();
    void CancelarEdicion();
    void Elimina();

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void HabilitarEdicion(bool habilitar);
    void MostrarFila();
    void ActualizarProvincia();
    TRAgentePercRet m_fila;
};

// Maintenance with id 0, choose-only otherwise (standing on the id); on OK the current row's id.
TModalResult MostrarAgentePercRet(const QString &caption, qint32 &id);
