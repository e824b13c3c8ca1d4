#pragma once
// "Rubros de Caja": the cash rubros of the current entity, neither annulled nor deleted, against
// which withdrawals and contributions are booked, each with an optional monthly withdrawal limit;
// maintained, or picked without the editing panel and the limit columns.

#include "foundation/frmlistaabm.h"

class QCheckBox;
class QLineEdit;

class TFrmCajaRubros : public TFrmListaABM
{
    Q_OBJECT
public:
    explicit TFrmCajaRubros(QWidget *owner = nullptr);

    platform::Query *MyQGastosRubros;
    QLineEdit *DBEditCodigo;
    QLineEdit *DBEditNombre;
    QCheckBox *DBChkChequearLimite;
    QLineEdit *DBEditLimite;

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString CampoId() const override { return QStringLiteral("Id_CajaRub"); }
    QList<QPair<QString, QString>> Columnas() const override;
    QString PreguntaEliminar() override;
    bool PuedeEliminar() override;
    bool ValidarAlta() override;

private:
    bool m_alta = false;
};

// The rubros form, maintained (mantenimiento) or as a picker; idRubro receives the id of the row
// current when it closed (0 for an empty list). The modal result.
TModalResult MostrarCajaRubros(bool mantenimiento, qint64 &idRubro);
