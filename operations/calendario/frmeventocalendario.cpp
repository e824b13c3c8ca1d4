/*
 * Edits one calendar event in a dialog. EditarEventoCalendarioDlg fills the widgets with Mostrar,
 * runs the dialog and calls Leer only after Ok, so a cancelled edit leaves the caller's event
 * untouched. The reminder is shown as a check box and a number of minutes before the start, and
 * its date is worked out again from both when reading. Nothing is stored here: the caller gets the
 * changed event back.
 */
#include "operations/calendario/frmeventocalendario.h"

#include "foundation/disposicionform.h"
#include "foundation/mensajes.h"
#include "operations/calendario/eventoscalendario.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QDateTimeEdit *SelectorFechaHora(QWidget *padre, const char *nombre)
{
    auto *e = new QDateTimeEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    e->setCalendarPopup(true);
    return e;
}

} // namespace

TFrmEventoCalendario::TFrmEventoCalendario(QWidget *owner, bool nuevo)
    : TFrmDlgBase(owner, nuevo ? QStringLiteral("Nuevo Evento") : QStringLiteral("Evento"), true)
    , EditCaption(new QLineEdit(this))
    , EditLocation(new QLineEdit(this))
    , MemoMessage(new QPlainTextEdit(this))
    , DtStart(SelectorFechaHora(this, "DtStart"))
    , DtFinish(SelectorFechaHora(this, "DtFinish"))
    , ChkRecordatorio(new QCheckBox(QStringLiteral("Recordatorio"), this))
    , SpinMinutos(new QSpinBox(this))
    , ChkPublico(new QCheckBox(QStringLiteral("Visible para todos los usuarios"), this))
{
    setObjectName(QStringLiteral("FrmEventoCalendario"));
    EditCaption->setObjectName(QStringLiteral("EditCaption"));
    EditCaption->setMaxLength(100);
    EditLocation->setObjectName(QStringLiteral("EditLocation"));
    EditLocation->setMaxLength(100);
    MemoMessage->setObjectName(QStringLiteral("MemoMessage"));
    ChkRecordatorio->setObjectName(QStringLiteral("ChkRecordatorio"));
    SpinMinutos->setObjectName(QStringLiteral("SpinMinutos"));
    // One week at most, 10080 minutes. The spin box clamps what it is given, so an event with
    // 20000 minutes would show, and be read back, as 10080.
    SpinMinutos->setRange(0, 7 * 24 * 60);
    SpinMinutos->setSuffix(QStringLiteral(" minutos antes"));
    ChkPublico->setObjectName(QStringLiteral("ChkPublico"));
    // Leer takes this hidden state as the sign that the dialog did not ask about visibility.
    ChkPublico->setVisible(!nuevo);
    connect(ChkRecordatorio, &QCheckBox::toggled, SpinMinutos, &QWidget::setEnabled);

    auto *panel = new QWidget(this);
    DisponerFilas(panel,
        { { "&Asunto :", EditCaption }, { "&Lugar :", EditLocation }, { "&Comienza :", DtStart },
            { "&Termina :", DtFinish }, { "", { ChkRecordatorio, SpinMinutos } },
            { "&Mensaje :", MemoMessage }, TFilaForm::Ancho(ChkPublico) });
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(panel);
    raiz->addLayout(FilaBotones());
}

void TFrmEventoCalendario::Mostrar(const TREventoCalendario &e)
{
    EditCaption->setText(e.Caption);
    EditLocation->setText(e.Location);
    MemoMessage->setPlainText(e.Message);
    DtStart->setDateTime(FechaAQDateTime(e.Start));
    // An event without a finish is shown as ending when it starts, which Validar accepts.
    DtFinish->setDateTime(FechaAQDateTime(EsFechaVacia(e.Finish) ? e.Start : e.Finish));
    ChkRecordatorio->setChecked(!EsFechaVacia(e.ReminderDate));
    SpinMinutos->setValue(e.ReminderMinutes);
    // Set by hand because toggled is not emitted when the box already had that state: an event
    // without a reminder would leave the minutes enabled.
    SpinMinutos->setEnabled(ChkRecordatorio->isChecked());
    ChkPublico->setChecked(e.EventoPublico);
}

void TFrmEventoCalendario::Leer(TREventoCalendario &e) const
{
    e.Caption = EditCaption->text().trimmed();
    e.Location = EditLocation->text().trimmed();
    e.Message = MemoMessage->toPlainText();
    e.Start = QDateTimeAFecha(DtStart->dateTime());
    e.Finish = QDateTimeAFecha(DtFinish->dateTime());
    e.ReminderMinutes = SpinMinutos->value();
    // Needs Start and ReminderMinutes read just above: a start at 10:00 with 30 minutes gives
    // 09:30. Unchecked, the date becomes zero but the minutes are kept.
    e.ReminderDate
        = ChkRecordatorio->isChecked() ? SumarMinutos(-e.ReminderMinutes, e.Start) : TDateTime(0);
    // isHidden and not isVisible: once the dialog has closed its children are no longer visible,
    // and the user's choice would be lost. For a new event the field keeps the value it came with.
    if (!ChkPublico->isHidden())
        e.EventoPublico = ChkPublico->isChecked();
}

bool TFrmEventoCalendario::Validar()
{
    // Trimmed as in Leer, so a caption of blanks alone cannot get through and end up empty.
    if (EditCaption->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe indicar el asunto del evento."));
        EditCaption->setFocus();
        return false;
    }
    if (DtFinish->dateTime() < DtStart->dateTime()) {
        MsjError(QStringLiteral("El evento no puede terminar antes de comenzar."));
        DtFinish->setFocus();
        return false;
    }
    return true;
}

bool EditarEventoCalendarioDlg(TREventoCalendario &evento, bool nuevo)
{
    TDialogoTemporal<TFrmEventoCalendario> dlg(PropietarioDialogo(), nuevo);
    dlg->Mostrar(evento);
    if (dlg.Ejecutar() != QMessageBox::Ok)
        return false;
    dlg->Leer(evento);
    return true;
}
