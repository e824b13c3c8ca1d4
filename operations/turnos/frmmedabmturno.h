#pragma once
// The appointment editor: a new appointment in a slot of the agenda, or a booked one, with its
// patient, professional, health insurer, price type, services and comments, worked on two
// temporary copies of the connection and stored in one unit on saving. The same form shows an
// invoiced appointment read-only.

#include "platform/datagridfwd.h"

#include <QDateTime>
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFrmMedABMTurno : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMedABMTurno(QWidget *owner = nullptr);

    platform::Query *MyQTurno; // TurnosTMP
    platform::Query *MyQCptos; // the live lines of TurnosCptosTMP with their totals
    QLabel *LblTurno;
    QWidget *PnlPaciente;
    QLabel *LblPaciente;
    QLabel *LblDNI;
    QPushButton *BtnPaciente;
    QWidget *PnlProfesional;
    QLabel *LblProfesional;
    QPushButton *BtnProfesional;
    QWidget *PnlObraSocial;
    QLabel *LblObraSocial;
    QPushButton *BtnObraSocial;
    QGroupBox *GrpServicios;
    QWidget *PnlTipoPrecio;
    QComboBox *CmbTipoPrecio;
    platform::DataGrid *DBGrid;
    QPushButton *BtnAgregar;
    QPushButton *BtnEliminar;
    QGroupBox *GrpComentarios;
    QPlainTextEdit *MemoObservacion;
    QPushButton *BtnGuardar;
    QPushButton *BtnCancelar;
    QPushButton *BtnSalir;

    bool EsAlta = true;
    qint64 IdTurno = 0;
    QDateTime FHora;
    bool AModificado = false;

    // Builds the two copies (empty for a new appointment) and shows them; false when the server
    // refused (the user was told).
    bool Preparar();
    // The read-only view: the copies dropped, the data read kept on screen.
    void SoloLectura();

    void ElegirPaciente();
    void ElegirProfesional();
    void ElegirObraSocial();
    void Agregar();
    void Eliminar();
    void CambiarTipoPrecio();
    // Writes the comments into the copy when they were typed.
    void GuardarObservacion();
    // "&Guardar [F2]": the checks, the save and the close with OK.
    void Guardar();
    // Stores the copies (only when something changed) in one unit; false after telling the user.
    bool Grabar();
    // Esc and the window's close both come here.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void releerCopia();
    void releerConceptos();
    void mostrarEmpresa(qint64 id, QLabel *nombre, QLabel *documento);
    void asignarEmpresa(
        const QString &titulo, char clase, const char *columna, QLabel *nombre, QLabel *documento);
    qint64 enteroCopia(const char *columna) const;
    // With changes: Yes saves, No discards, Cancel stays; true when the form may close.
    bool puedeCerrar();

    bool m_preguntarAlCerrar = true;
    bool m_cargando = false;
    bool m_observacionTecleada = false;
};

// The editor of a new (nuevo) or booked appointment in the slot; on OK with a new appointment
// idTurno receives its id. Refused (0) while the editor is open.
int MostrarTurno(bool nuevo, qint64 &idTurno, const QDateTime &fechaHora);
// An invoiced appointment, read-only. Refused while the editor is open.
void VerTurnoFacturado(qint64 idTurno);
