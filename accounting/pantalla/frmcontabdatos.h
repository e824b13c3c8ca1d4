#pragma once
// "Datos Generales de Contabilidad": the active fiscal year, the structure of the chart's codes,
// the next entry number, the switches the rest of the program reads and the default accounts of
// concepts without imputations. The default accounts are stored as soon as they are chosen or
// removed; the rest when the form is left with "Salir" (or Esc), and only the values the user
// changed.

#include "accounting/dtmodcontab.h"
#include "foundation/frmdlgbase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TFrmContabDatos : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmContabDatos(QWidget *owner = nullptr);

    QComboBox *CmbEjercicio; // the entity's fiscal years; data: Id_Ejercicio
    QPushButton *BtnEjercicios;
    QSpinBox *SpnNiveles;
    std::array<QLabel *, TRContabDatos::MaxNiveles> LblNivel {};
    std::array<QSpinBox *, TRContabDatos::MaxNiveles> EdtNivel {};
    QLineEdit *EdtMascara;
    QSpinBox *SpnProxNro;
    QCheckBox *ChkGeneraAsientosAuto;
    QCheckBox *ChkPreguntaImputacion;
    QLineEdit *EdtCtaCompra, *EdtCtaVenta;
    QPushButton *BtnCtaCompra, *BtnCtaVenta, *BtnBorraCtaCompra, *BtnBorraCtaVenta;

    // Reads the settings and the fiscal years into the controls.
    void Cargar();
    // The settings as the controls hold them.
    TRContabDatos DatosEditados() const;
    // Shows the length edits of the levels in use only.
    void MostrarNiveles();
    // "Ejercicios...": the fiscal-year form; on OK the list is read again.
    void Ejercicios();
    // "..." and the delete button of the default accounts (compra: purchases).
    void ElegirCuenta(bool compra);
    void BorrarCuenta(bool compra);

protected:
    // "Salir": stores what changed; refused, the form stays open.
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void LlenarEjercicios(qint32 elegido);
    void MostrarCuentas();
    // Stores one default account at once.
    void GrabarCuenta(bool compra, qint64 idCuenta);
    TRContabDatos m_leido; // the row as last read or stored
};

void MostrarContabDatos();
