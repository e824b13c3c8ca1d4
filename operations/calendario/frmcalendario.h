#pragma once
// The calendar screen: the scheduler view over the loaded events with its view chooser, a date
// navigator, the events of the chosen day (new, edit, delete), the shortcuts to today and to
// 10 .. 120 days ahead from the server's date, and the working-day settings.

#include <QDateTime>
#include <QDialog>
#include <array>

class QAction;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TVistaCalendario;

class TFrmCalendario : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCalendario(QWidget *padre = nullptr);
    ~TFrmCalendario() override;

    QAction *ActCalendario;
    QComboBox *cbxView;
    TVistaCalendario *calMyCalendar;
    QCalendarWidget *Navegador;
    QListWidget *ListaEventosDia;
    QPushButton *BtnNuevo;
    QPushButton *BtnEditar;
    QPushButton *BtnEliminar;
    QPushButton *BtnConfigurar;
    // "Hoy", "10 Días" .. "120Días", each with its date.
    std::array<QPushButton *, 7> BtnAtajos;
    std::array<QLineEdit *, 7> EditAtajos;
    QLabel *LblPanel1;
    QLabel *LblUsuario;
    // The server's "now" taken at opening and by each shortcut.
    QDateTime Ah;

    // Reads the working days and hours of the entity and branch into the view.
    void AplicarConfCalendario();
    // Moves the view and the day list to the date.
    void IrA(const QDate &fecha);
    // Shortcut i (0: today; then 10, 15, 30, 60, 90 and 120 days).
    void Atajo(int i);
    void LlenarAtajos();
    void NuevoEvento();
    void EditarEvento();
    void EliminarEvento();
    void Configurar();
    // The events of the loaded set on the chosen day, as the list shows them.
    void RefrescarEventos();
    qint64 IdEventoElegido() const;

private:
    QDateTime m_momento;
};

// The screen, modal; nothing when it is already open or the user lacks ActCalendario.
void MostrarCalendario();
// The open screen (null when none).
TFrmCalendario *CalendarioAbierto();
