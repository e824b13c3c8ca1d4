#pragma once
// "Datos de Divisas": the currencies neither annulled nor deleted, maintained (letter, name and
// symbol; the value only changes through a quotation) or picked.

#include "foundation/listaabmcolumnas.h"

#include <QChar>

class QLineEdit;
class QPushButton;

class TFrmDivisasABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmDivisasABM(QWidget *owner = nullptr);

    platform::Query *MyQDivisas;
    QLineEdit *DBEditCodigo;
    QLineEdit *DBEditNombre;
    QLineEdit *DBEditAbreviacion;
    QPushButton *BtnNuevaCotizacion;

    // Opens the list on that letter (the first row when absent), with the editing panel or as a
    // picker.
    void Abrir(bool botones, QChar divisa);
    // The letter of the current row; null when the list is empty.
    QChar DivisaActual() const;
    // "&Nueva Cotización": the new-quotation form, then the list again with the new value.
    void NuevaCotizacion();

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override;
    bool PuedeEliminar() override;
    bool ValidarAlta() override;
};

// The currencies form, with the editing panel (botones) or as a picker; whatever the result,
// `divisa` receives the letter of the row current when it closed (unchanged for an empty list).
// The modal result.
TModalResult MostrarDivisas(bool botones, QChar &divisa);
