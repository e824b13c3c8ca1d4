#pragma once
// "ABM de Bancos": the bank institutions shared by every entity, maintained and picked (the
// code of the row current on OK). A bank a cheque names is not deleted.

#include "foundation/listaabmcolumnas.h"

class QCheckBox;
class QLineEdit;

class TFrmBancosABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmBancosABM(QWidget *owner = nullptr);

    platform::Query *MyQBancos;
    QLineEdit *DBEditCodigo;
    QLineEdit *DBEditNombre;
    QCheckBox *DBChkActivo;

    void Abrir();
    QString CodigoActual() const;

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    bool PuedeEliminar() override;
};

// The bank form; on OK `codigo` receives the current row's code, otherwise it is emptied.
TModalResult MostrarBancosABM(QString &codigo);
