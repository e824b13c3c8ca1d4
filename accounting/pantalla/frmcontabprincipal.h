#pragma once
// "Módulo de Contabilidad": the accounting window, from which every accounting screen opens. Its
// caption names the active fiscal year as it was when the window opened; the screens that need a
// year load the active one each time they start, and do not open without one.

#include <QDialog>

class QLabel;
class QMenuBar;
class QPushButton;

class TFrmContabPrincipal : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmContabPrincipal(QWidget *owner = nullptr);

    QMenuBar *Menu;
    QAction *ActDatosGenerales, *ActPlanDeCuentas, *ActSalir;
    QPushButton *BtnIngresoAsientos, *BtnConsultaAsientos, *BtnMayores, *BtnSumasYSaldos,
        *BtnExportar, *BtnMigracion, *BtnSalir;
    QLabel *LblEstado1, *LblEstado2;

    // The caption from the active fiscal year and the export for the supervisor only.
    void Preparar();
};

// Opens the settings and the active fiscal year (telling when there is none) and shows the
// window.
void MostrarContabPrincipal();
