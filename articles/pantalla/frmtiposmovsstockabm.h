#pragma once
// The reasons of manual stock entries ("Alta") and exits ("Baja"): maintained, or one picked for
// a stock voucher of its kind.

#include "foundation/listaabmcolumnas.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmTiposMovsStockABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmTiposMovsStockABM(QWidget *owner = nullptr);

    platform::Query *MyQTiposMovs;
    QComboBox *CboTipo;
    QLineEdit *DBEdtMotivo;
    QLineEdit *DBEdtComentario;

    // Reads the list (in pick mode only the kind asked), creating the entity's initial reasons
    // when none is found.
    void Preparar(bool modoABM, bool incStock);

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
};

// On OK `idTipo` receives the chosen reason.
TModalResult MostrarTiposMovsStock(bool modoABM, bool incStock, qint16 &idTipo);
