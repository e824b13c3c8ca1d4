#pragma once
// The dialog that asks for a range of dates: typed, by month and year, or one of the ready
// periods on the function keys, counted from the server's working date.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

class TFrmFechasDesdeHasta : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmFechasDesdeHasta(QWidget *owner = nullptr);

    QRadioButton *RdoBtnHoy;
    QRadioButton *RdoBtnMesActual;
    QRadioButton *RdoBtnAnoActual;
    QRadioButton *RdoBtnUlt6Meses;
    QRadioButton *RdoBtnUlt12Meses;
    QRadioButton *RdoBtnSinFechas;
    QGroupBox *GrpBxPeriodo;
    QDateEdit *DTPckFDesde;
    QDateEdit *DTPckFHasta;
    QLabel *LblDesde;
    QLabel *LblHasta;
    QGroupBox *GrpBxMesAno;
    QComboBox *CmbxMes;
    QComboBox *CmbxAno;
    QLabel *LblMes;
    QLabel *LblAno;

    // The server's working date the ready periods count from.
    TDateTime FechaTrabajo = 0;

    // Sets the pickers, the month and the year without running the change events.
    void Inicializar(TDateTime desde, TDateTime hasta);
    // Checks the radio button and sets the dates of its period.
    void AplicarPeriodo(QRadioButton *periodo);
    TDateTime Desde() const;
    TDateTime Hasta() const;

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void PonerFechas(TDateTime desde, TDateTime hasta);
    void MesCambiado(int indice);
    void AnioCambiado(const QString &texto);
    // The date controls work only while there is a period.
    void HabilitarControles();
};

// On OK desde/hasta get the dates of the pickers; empty dates start at the working date. With
// "Sin Período" checked when the dialog closes they become 1900-01-01 and 2099-12-31, whatever
// the answer: callers test the result before they use them.
TModalResult PedirRangoFechas(const QString &titulo, TDateTime &desde, TDateTime &hasta);

// Where the working date comes from. The default asks the server through the main data module
// and uses this workstation's clock when there is no connection. Returns the one it replaces;
// an empty function restores the default.
std::function<TDateTime()> FijarFechaTrabajoRangoFechas(std::function<TDateTime()> fecha);
TDateTime FechaTrabajoRangoFechas();
