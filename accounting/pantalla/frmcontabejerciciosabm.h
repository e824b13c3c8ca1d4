#pragma once
// "Datos del Ejercicio": the entity's fiscal years, added and edited one at a time. A new year
// proposes the current one from 1 January to 31 December; typing another year while editing moves
// the dates with it. A period that is not a four-digit year, or a closing date before the opening
// one, is refused and the row stays in edit.

#include "foundation/listaabmcolumnas.h"

class QComboBox;
class QDateEdit;

class TFrmContabEjerciciosABM : public TFrmListaABMColumnas
{
    Q_OBJECT
public:
    explicit TFrmContabEjerciciosABM(QWidget *owner = nullptr);

    platform::Query *MyQEjercicios;
    platform::Query *MyQEstados;
    QComboBox *CmbPeriodo; // editable: the years 2010 to 2050 but 2013 and 2023
    QDateEdit *EdtFDesde;
    QDateEdit *EdtFHasta;
    QComboBox *CmbEstado; // 20 and 45
    QPushButton *BtnPrimero, *BtnAnterior, *BtnSiguiente, *BtnUltimo;

    // Opens the lists; with no fiscal year it starts a new one at once.
    void AbrirEjercicios();
    // "&Nuevo" after saving the row being edited.
    void NuevoEjercicio();

protected:
    QWidget *CampoFoco() const override;
    void MostrarFila() override;
    void LeerControles() override;
    QString PreguntaEliminar() override { return {}; }
    bool Validar() override;
    bool EditaEstado() const override { return true; }

private:
    // The controls hold a period and dates that may be stored; false after telling why.
    bool ControlesValidos();
    void PeriodoCambiado(const QString &texto);
    bool m_mostrando = false;
};

// The modal result (Ok when a row was saved and the form accepted).
TModalResult MostrarEjercicios();
