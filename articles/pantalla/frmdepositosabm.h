#pragma once
// The deposits of the entity: maintained (new, edit, soft delete) or picked, one or several.

#include "foundation/listaabmcolumnas.h"
#include "foundation/qtwidgetsfwd.h"

#include <vector>

class TFrmDepositosABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmDepositosABM(QWidget *owner = nullptr);

    platform::Query *MyQDepositos;
    QLineEdit *DBEdtCodigo;
    QLineEdit *DBEdtNombre;
    QLineEdit *DBEdtCalle;
    QLineEdit *DBEdtNumero;
    QLineEdit *DBEdtCalleEntre1;
    QLineEdit *DBEdtCalleEntre2;
    QComboBox *CboPais;
    QComboBox *CboProvincia;
    QComboBox *CboLocalidad;
    QLineEdit *DBEdtCodPostal;
    QLineEdit *DBEdtHorario;
    QLineEdit *DBEdtTelefono;
    QLineEdit *DBEdtEMail;
    QLineEdit *DBEdtContacto;
    // Control kinds in the cx/Jv/dx names: ChkBx check boxes.
    QCheckBox *cxChkBxSelAll;

    // Opens the list on the deposit of that id; multiSel lets several rows be selected.
    void Preparar(bool modoABM, qint64 idDeposito, bool multiSel);
    bool MultiSel = false;
    // The selected ids joined by commas (several selected) or empty.
    QString IdsSeleccionados() const;
    int CantidadSeleccionados() const;

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    void FilaMovida() override;

private:
    void LlenarLocalidades(int idProvincia);
    std::vector<std::pair<QLineEdit *, QString>> m_textos;
};

// The form on the deposit in idDeposito; afterwards idDeposito holds the deposit current when it
// closed, whatever the result (callers look at the result first). Picking with no deposit:
// "No se encuentran depósitos disponibles.", Cancel, idDeposito unchanged.
TModalResult MostrarDepositos(const QString &titulo, bool modoABM, int &idDeposito);
// Picking several: on OK with more than one selected row `ids` holds them ("4,7,9") and
// idDeposito is 0; with one, `ids` is empty and idDeposito the current one. idDeposito is 0
// when not accepted.
TModalResult SeleccionarDepositos(const QString &titulo, int &idDeposito, QString &ids);
