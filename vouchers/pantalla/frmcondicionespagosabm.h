#pragma once
// "ABM de Condiciones de Pago": the payment terms (CondicionesPago, shared by every entity),
// maintained or picked ("Seleccione Condición de pago"). Rows are deleted softly (Estado 22);
// vouchers and companies that use a deleted term keep its id.

#include "foundation/kzconjcodigos.h"
#include "foundation/listaabmcolumnas.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmCondicionesPagosABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmCondicionesPagosABM(QWidget *owner = nullptr);

    platform::Query *MyQCondicionesPago;
    QComboBox *DBCmbBxTipo; // "Tipo :": 0 Combinado, 1 Contado, 2 Cuenta Corriente
    QLineEdit *DBEdtDescripcion; // "Condición de Pago :"

    // Lists the active terms of those kinds (empty: all) and stands on the id.
    void Preparar(bool mantenimiento, const SetOfByte &tipos, qint64 idCondicion);
    quint8 TipoActual() const;

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
};

// Lists the active terms of the kinds positioned on idCondicion; with maintenance the edit panel
// and buttons show. On OK idCondicion and tipo get the current row's id and kind.
TModalResult MostrarCondicionesPago(
    bool mantenimiento, const SetOfByte &tipos, qint16 &idCondicion, quint8 &tipo);
// The same as a picker.
TModalResult SeleccionarCondicionPago(const SetOfByte &tipos, qint16 &idCondicion, quint8 &tipo);
