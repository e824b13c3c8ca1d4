#pragma once
// The reminder window: one window, not modal, listing the due events until the user dismisses
// them; reminders that fall due while it is open are added to it.

#include <QList>
#include <QWidget>

struct TREventoCalendario;
class QPushButton;
class QTreeWidget;

class TFrmRecordatorios : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmRecordatorios(QWidget *padre = nullptr);

    QTreeWidget *Lista;
    QPushButton *BtnDescartar;
    QPushButton *BtnDescartarTodos;
    QPushButton *BtnCerrar;

    void Agregar(const QList<TREventoCalendario> &eventos);
    // The dismissed reminders never fire again.
    void Descartar();
    void DescartarTodos();

private:
    void descartarFila(int fila);
};

// The open window (null when none).
TFrmRecordatorios *VentanaRecordatorios();
// The real window behind DialogosCalendario().MostrarRecordatorios.
void MostrarVentanaRecordatorios(const QList<TREventoCalendario> &eventos);
