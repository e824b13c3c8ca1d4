#pragma once
// "Datos Generales del Modula Medica y Turnos": the appointments' settings row edited in place;
// "&Salir" (or Esc) stores what was changed, once it makes a day of slots.

#include "operations/turnos/dtmodmed.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTimeEdit;

class TFrmMedDatos : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMedDatos(QWidget *owner = nullptr);

    // Sunday first, as the settings row.
    QCheckBox *ChkAtiende[7];
    QTimeEdit *DBEditInicioJornada;
    QTimeEdit *DBEditFinJornada;
    QSpinBox *DBEditBlockTurno;
    QCheckBox *ChkUsaProfesionales;
    QCheckBox *ChkUsaObrasSociales;
    QPushButton *BtnSalir;

    void Cargar(const TRMedTurnosDatos &datos);
    TRMedTurnosDatos Valores() const;
    // Stores pending changes and closes; a refused value keeps the dialog open.
    void Salir();
    // Esc stores as "&Salir" does.
    void reject() override { Salir(); }

private:
    TRMedTurnosDatos m_original;
};

// The settings dialog, modal; it opens (or creates) the settings row first.
void MostrarConfiguracionTurnos();
