#pragma once
// "Agenda de Turnos": one working day cut into slots of the configured length, free slots and the
// appointments booked on them; moves between working days, books, edits, deletes and invoices
// appointments.

#include "foundation/kzfechas.h"
#include "operations/turnos/agendaturnos.h"

#include <QDialog>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

class TFrmMedTurnosMuestra : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMedTurnosMuestra(QWidget *owner = nullptr);

    QComboBox *CmbPaciente;
    QLabel *LblProfesional;
    QComboBox *CmbProfesional;
    QLabel *LblObraSocial;
    QComboBox *CmbObraSocial;
    QDateEdit *DateEdit;
    QLineEdit *EditDia;
    QTimeEdit *TmInicio;
    QTimeEdit *TmFin;
    QPushButton *BtnAnterior;
    QPushButton *BtnSiguiente;
    QCheckBox *ChkSoloDisponibles;
    QTableWidget *DBGrid;
    QPushButton *BtnFacturar;
    QPushButton *BtnEliminar;
    QPushButton *BtnSalir;
    QAction *ActConfiguracion;

    TDateTime CurDate = 0;
    TDateTime DatePrev = 0;
    TDateTime DatePos = 0;

    // The settings read again, back to today, the lists filled.
    void Preparar();
    // Makes the date the shown day and finds its neighbouring working days.
    void FijarFechaAgenda(TDateTime fecha);
    // Rebuilds the rows of the shown day with the filters.
    void ArmarAgendaTurnos();
    // The date typed into the date edit.
    void FechaTecleada();
    void DiaAnterior();
    void DiaSiguiente();
    // Enter or a double click on a row: the editor (read-only for an invoiced appointment).
    void AbrirFila();
    void EliminarTurnoActual();
    void FacturarTurnoActual();
    void Configuracion();

    const std::vector<TRFilaAgenda> &Filas() const { return m_filas; }
    // The row of the grid's current line (nullptr when none).
    const TRFilaAgenda *FilaActual() const;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void llenarLista(QComboBox *lista, char clase, const QString &todos);
    void mostrarFila(int fila);
    void filaActualCambiada();
    TFiltrosAgenda filtros() const;

    std::vector<TRFilaAgenda> m_filas;
    bool m_preparando = false;
};

// The agenda, modal; 0 when refused (already open, no settings).
int MostrarAgendaTurnos();
