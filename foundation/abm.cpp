/*
 * Runs record-maintenance forms, where a TABM ties an index dataset for browsing to the dataset
 * being edited, a code edit and the save and delete buttons. ABMInicializar must come before the
 * other ABM routines: it stores those pointers and connects the dataset signals to the handlers.
 * From then on the signals keep the code edit and the buttons in step with the record, and text
 * typed as a code goes into its field. Saves started here raise a shared flag that ABMBeforePost
 * consumes; a post arriving without it is put to the user. The DS helpers accept a null dataset,
 * so a form may lack either one.
 */
#include "foundation/abm.h"

#include "foundation/appmsg.h"
#include "foundation/mensajes.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

using platform::Dataset;
using platform::Field;
using platform::FieldKind;

namespace {

// Set by ABMGrabar and by the Yes of ABMCerrarFormulario just before they post, read and cleared
// by ABMBeforePost: a post the user already confirmed is not questioned again.
bool g_grabandoDesdeUnidad = false;

// Clears the flag on every way out, so that a failed or cancelled post never leaves it set for
// the next post started by the dataset itself.
struct TBanderaGrabacion
{
    TBanderaGrabacion() { g_grabandoDesdeUnidad = true; }
    ~TBanderaGrabacion() { g_grabandoDesdeUnidad = false; }
};

const QString kPreguntaGuardar = QStringLiteral("Desea guardar las modificaciones realizadas?");

// Callers read the third answer differently: ABMCerrarFormulario keeps the form open on Cancel,
// while ABMBeforePost discards the edits on both No and Cancel.
QMessageBox::StandardButton PreguntarGuardar()
{
    return MsjDialogoBotones(QStringLiteral("Confirmación"), kPreguntaGuardar,
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {});
}

Field *CampoCodigo(const TABM &abm)
{
    if (!abm.ABMTabla || abm.ABMTablaCODIGO.isEmpty())
        return nullptr;
    return abm.ABMTabla->findField(abm.ABMTablaCODIGO);
}

QString CodigoActual(const TABM &abm)
{
    // A missing table or code field reads the same as an empty code, so a form set up without one
    // is refused by ABMGrabar.
    const Field *f = CampoCodigo(abm);
    return f ? f->asString().trimmed() : QString();
}

void HabilitarBoton(QAbstractButton *b, bool habilitar)
{
    if (b)
        b->setEnabled(habilitar);
}

void EnfocarCodigo(TABM &abm)
{
    if (abm.ABMDBEditCodigo && abm.ABMDBEditCodigo->isEnabled())
        abm.ABMDBEditCodigo->setFocus(Qt::OtherFocusReason);
}

// A record without code is never stored; the user is told and keeps what was typed.
bool CodigoVacioAvisado(const TABM &abm)
{
    if (!CodigoActual(abm).isEmpty())
        return false;
    MsjInformacion(QStringLiteral("Ingrese el Código: un registro sin Código no se guarda."));
    return true;
}

// Shows the code field of the edited dataset in the code edit.
void MostrarCodigo(TABM &abm)
{
    if (!abm.ABMDBEditCodigo)
        return;
    const Field *f = CampoCodigo(abm);
    const QString texto = f && abm.ABMTabla->isActive() ? f->asString() : QString();
    // While the user types, the field change comes back here with the same text; setting it again
    // would throw the cursor to the end of the edit.
    if (abm.ABMDBEditCodigo->text() != texto)
        abm.ABMDBEditCodigo->setText(texto);
}

// The connections of one maintenance form; they die with its TABM.
class TABMEnlaces : public QObject
{
public:
    explicit TABMEnlaces(TABM &abm)
        : m_abm(abm)
    { }

    // Only watches: the event goes on to the base filter, so the edit still handles its own focus
    // changes.
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (obj == m_abm.ABMDBEditCodigo.data()) {
            if (ev->type() == QEvent::FocusIn) {
                ABMCodigoEnter(m_abm, obj);
            } else if (ev->type() == QEvent::FocusOut) {
                // Only a move to another control of the form counts as leaving the code; while
                // a new record is being entered the edit holds the new code.
                const auto reason = static_cast<QFocusEvent *>(ev)->reason();
                // Switching window, opening a popup or going to the menu bar is not leaving the
                // code, since focus is expected to return to the edit.
                const bool dejaControl = reason != Qt::ActiveWindowFocusReason
                    && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
                // Either dataset may be the one inserting, because ABMAlta inserts through the
                // index. Running ABMCodigoExit then would cancel the new record.
                const bool alta
                    = (m_abm.ABMTabla && m_abm.ABMTabla->state() == platform::DatasetState::Insert)
                    || (m_abm.ABMTablaIndex
                        && m_abm.ABMTablaIndex->state() == platform::DatasetState::Insert);
                // ABMCodigoExit may show a message, which moves the focus again; the flag keeps a
                // second FocusOut from starting the search anew.
                if (dejaControl && !alta && !m_saliendo) {
                    m_saliendo = true;
                    try {
                        ABMCodigoExit(m_abm);
                    } catch (...) {
                        // Left set after an exception, the flag would turn off the code search for
                        // the rest of the form's life.
                        m_saliendo = false;
                        throw;
                    }
                    m_saliendo = false;
                }
            }
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    TABM &m_abm;
    bool m_saliendo = false;
};

} // namespace

TABM::TABM() = default;
TABM::~TABM() = default;

// ---- Dataset-generic operations ---------------------------------------------------------------

bool DSModificado(const Dataset *ds)
{
    return ds && ds->isModified();
}

int DSCantidadRegistros(const Dataset *ds)
{
    return ds && ds->isActive() ? ds->recordCount() : 0;
}

void DSCerrar(Dataset *ds)
{
    if (ds)
        ds->close();
}

void DSGrabar(Dataset *ds)
{
    if (ds)
        ds->post();
}

void DSCancelar(Dataset *ds)
{
    if (ds)
        ds->cancel();
}

void DSRefrescar(Dataset *ds)
{
    if (ds)
        ds->refresh();
}

void DSInsertar(Dataset *ds)
{
    if (ds)
        ds->insert();
}

void DSEditar(Dataset *ds)
{
    if (ds)
        ds->edit();
}

void DSBorrar(Dataset *ds)
{
    if (ds)
        ds->remove();
}

void DSPrimero(Dataset *ds)
{
    if (ds && ds->isActive())
        ds->first();
}

void DSAnterior(Dataset *ds)
{
    if (ds && ds->isActive())
        ds->prior();
}

void DSSiguiente(Dataset *ds)
{
    if (ds && ds->isActive())
        ds->next();
}

void DSUltimo(Dataset *ds)
{
    if (ds && ds->isActive())
        ds->last();
}

bool DSLocalizarCodigo(Dataset *ds, const QString &codigo)
{
    if (!ds || !ds->isActive())
        return false;
    // The index field is the dataset's local order when it names one field.
    QString campo = QStringLiteral("Codigo");
    // An order of "Numero DESC" gives one part and the name "Numero", which is searched if the
    // dataset has it. "Numero;Fecha" gives two parts, and an empty order none, so both stay with
    // "Codigo".
    const QStringList partes = ds->indexFieldNames().split(u';', Qt::SkipEmptyParts);
    if (partes.size() == 1) {
        const QString nombre = partes.first().trimmed().section(u' ', 0, 0);
        if (ds->findField(nombre))
            campo = nombre;
    }
    if (!ds->findField(campo))
        return false;
    return ds->locate(campo, codigo);
}

// ---- Maintenance-form routines ----------------------------------------------------------------

void ABMInicializar(TABM &abm, const TABMParametros &p)
{
    abm.ABMForm = p.form;
    abm.ABMTablaIndex = p.tablaIndex;
    abm.ABMTabla = p.tabla;
    abm.ABMMaxLimitado = p.maxLimitado;
    abm.ABMTablaIdEmpresaGral = p.campoIdEmpresaGral;
    abm.ABMIdEmpresaGral = p.idEmpresaGral;
    abm.ABMDBEditCodigo = p.editCodigo;
    abm.ABMTablaCODIGO = p.campoCodigo;
    abm.ABMLongDelCodigo = p.longDelCodigo;
    abm.ABMFuncNormalizarCodigo = p.normalizarCodigo;
    abm.ABMBitBtnBorrar = p.botonBorrar;
    abm.ABMBitBtnGrabar = p.botonGrabar;
    abm.ABMTablaIdEstado = p.campoIdEstado;

    // This object is the context of the connections below, so destroying it cuts them all. The
    // lambdas keep the address of abm, which must therefore not be moved or copied elsewhere while
    // they live.
    auto enlaces = std::make_unique<TABMEnlaces>(abm);
    QObject *ctx = enlaces.get();
    TABM *a = &abm;
    if (Dataset *t = p.tabla) {
        QObject::connect(t, &Dataset::beforePost, ctx, [a] { ABMBeforePost(*a); });
        // The code is shown again before the buttons and focus are updated, as storing the record
        // may have changed it.
        QObject::connect(t, &Dataset::afterPost, ctx, [a] {
            MostrarCodigo(*a);
            ABMAfterPost(*a);
        });
        QObject::connect(t, &Dataset::afterEdit, ctx, [a] { ABMAfterEdit(*a); });
        QObject::connect(t, &Dataset::afterCancel, ctx, [a] {
            MostrarCodigo(*a);
            ABMAfterCancel(*a);
        });
        // The code edit is rewritten only for its own field, matched without regard to case, but a
        // change in whichever field re-evaluates the save button.
        QObject::connect(t, &Dataset::fieldChanged, ctx, [a](Field *f) {
            if (f && f->name().compare(a->ABMTablaCODIGO, Qt::CaseInsensitive) == 0)
                MostrarCodigo(*a);
            ABMDataChange(*a);
        });
        for (auto senal : { &Dataset::afterOpen, &Dataset::afterScroll, &Dataset::afterClose,
                 &Dataset::afterInsert, &Dataset::afterRefresh })
            QObject::connect(t, senal, ctx, [a] {
                MostrarCodigo(*a);
                ABMDataChange(*a);
            });
    }
    if (Dataset *i = p.tablaIndex)
        QObject::connect(i, &Dataset::afterScroll, ctx, [a] { ABMIndexAfterScroll(*a); });
    if (QLineEdit *e = p.editCodigo) {
        e->installEventFilter(ctx);
        // What the user types in the code edit goes to the code field, as a data-aware edit.
        QObject::connect(e, &QLineEdit::textEdited, ctx, [a](const QString &texto) {
            // Typing into a closed or read-only dataset changes nothing in it; the text stays in
            // the edit until the next MostrarCodigo.
            if (!a->ABMTabla || !a->ABMTabla->isActive() || a->ABMTabla->isReadOnly())
                return;
            Field *f = CampoCodigo(*a);
            if (!f)
                return;
            DSEditar(a->ABMTabla);
            f->setValue(texto);
        });
    }
    // Assigned only once the connections are made; a second ABMInicializar on the same TABM
    // thereby releases the earlier set.
    abm.ABMEnlaces = std::move(enlaces);
    MostrarCodigo(abm);
    ABMLimpiarFechas(p.form);
}

void ABMLimpiarFechas(QWidget *form)
{
    if (!form)
        return;
    const QDateTime ahora = QDateTime::currentDateTime();
    // Only direct children of the form are reached: date controls inside a panel or group box keep
    // their value. The clock is read once, so all the controls get the same moment.
    for (QDateTimeEdit *e : form->findChildren<QDateTimeEdit *>(Qt::FindDirectChildrenOnly)) {
        // Qt shows the special text when the control stands at its minimum, which lets a control
        // tied to a field display a missing date.
        if (e->property(ABMPropiedadCampo).isValid())
            e->setSpecialValueText(QStringLiteral("Sin fecha"));
        e->setDateTime(ahora);
    }
    for (QCalendarWidget *c : form->findChildren<QCalendarWidget *>(Qt::FindDirectChildrenOnly))
        c->setSelectedDate(ahora.date());
}

// The insert goes to the index dataset, while the formats and default dates are applied to the
// edited one. Only fields of kind Date receive today's date.
void ABMAlta(TABM &abm)
{
    DSInsertar(abm.ABMTablaIndex);
    ABMLimpiarFechas(abm.ABMForm);
    Dataset *t = abm.ABMTabla;
    if (!t)
        return;
    for (int i = 0; i < t->fieldCount(); ++i) {
        Field &f = t->field(i);
        if (f.kind() == FieldKind::Float || f.kind() == FieldKind::Decimal) {
            f.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            f.setDisplayFormat(QStringLiteral("0.00"));
        } else if (f.kind() == FieldKind::Date) {
            DSEditar(t);
            f.setAlignment(Qt::AlignCenter);
            f.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
            f.setValue(QDate::currentDate());
        }
    }
}

// True means the key was used here and the caller should not process it further; Escape counts as
// used even if the user then cancels the closing.
bool ABMFormKeyDown(TABM &abm, QKeyEvent *ev)
{
    if (!ev)
        return false;
    const bool ctrl = ev->modifiers() & Qt::ControlModifier;
    switch (ev->key()) {
    case Qt::Key_Escape:
        ABMCerrarFormulario(abm);
        return true;
    case Qt::Key_PageUp:
        ctrl ? DSPrimero(abm.ABMTablaIndex) : DSAnterior(abm.ABMTablaIndex);
        return true;
    case Qt::Key_PageDown:
        ctrl ? DSUltimo(abm.ABMTablaIndex) : DSSiguiente(abm.ABMTablaIndex);
        return true;
    default:
        return false;
    }
}

void ABMCerrarFormulario(TABM &abm)
{
    TEnterComoTabGuard enterComoTab(false);
    EnfocarCodigo(abm);
    if (DSModificado(abm.ABMTabla)) {
        switch (PreguntarGuardar()) {
        case QMessageBox::Yes: {
            if (CodigoVacioAvisado(abm))
                return; // the form stays open with what was typed
            TBanderaGrabacion bandera;
            DSGrabar(abm.ABMTabla);
            // Changes still pending after the post mean it did not go through, so the form stays
            // open rather than losing them.
            if (DSModificado(abm.ABMTabla))
                return;
            break;
        }
        case QMessageBox::No:
            DSCancelar(abm.ABMTabla);
            break;
        default:
            return; // Cancel: the form stays open with its changes
        }
    }
    DSCerrar(abm.ABMTabla);
    // A dialog ends as Rejected even after a successful save, so its result does not tell whether
    // anything was stored.
    if (auto *dlg = qobject_cast<QDialog *>(abm.ABMForm.data()))
        dlg->done(QDialog::Rejected);
    else if (abm.ABMForm)
        abm.ABMForm->close();
}

void ABMHabilitarGrabar(TABM &abm)
{
    HabilitarBoton(abm.ABMBitBtnGrabar, true);
}

// True only when the dataset reported afterPost. A post cancelled inside ABMBeforePost returns
// normally without that signal, and so gives false.
bool ABMGrabar(TABM &abm)
{
    Dataset *t = abm.ABMTabla;
    if (!DSModificado(t))
        return false;
    if (CodigoVacioAvisado(abm))
        return false;
    // Read before the post because the index is refreshed afterwards and needs the code to find
    // its row again.
    const QString codigo = CodigoActual(abm);
    bool grabado = false;
    // The lambda writes to a local variable and has no context object, so it must be disconnected
    // on both the normal and the exception path.
    const auto enlace = QObject::connect(t, &Dataset::afterPost, [&grabado] { grabado = true; });
    try {
        TBanderaGrabacion bandera;
        DSGrabar(t);
    } catch (...) {
        QObject::disconnect(enlace);
        throw; // the record stays in editing; the application handler shows the error
    }
    QObject::disconnect(enlace);
    if (!grabado)
        return false;
    DSRefrescar(abm.ABMTablaIndex);
    // The result is ignored: a record the index does not show has been stored all the same.
    DSLocalizarCodigo(abm.ABMTablaIndex, codigo);
    return true;
}

// With fisico the row is removed; otherwise estado is written to the state field and the row
// stays. Both need an open dataset standing on a stored record, and the question defaults to No.
void ABMBorrar(TABM &abm, QWidget *control, bool fisico, int estado)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
    Dataset *t = abm.ABMTabla;
    if (!t || !t->isActive() || t->isEmpty() || t->state() == platform::DatasetState::Insert) {
        MsjInformacion(QStringLiteral("No hay un registro para borrar."));
        return;
    }
    // Checked before asking, so the user is not made to confirm a deletion that cannot be carried
    // out.
    if (!fisico && (abm.ABMTablaIdEstado.isEmpty() || !t->findField(abm.ABMTablaIdEstado))) {
        MsjError(QStringLiteral("No se puede borrar: el formulario no indica el campo de estado."));
        return;
    }
    const QString codigo = CodigoActual(abm);
    if (!MsjConfirmacionDefectoNo(QStringLiteral("¿Borra Código : ") + codigo + QStringLiteral("?")))
        return;
    DSCancelar(t); // only the state of the stored record changes
    if (fisico) {
        DSBorrar(t);
        DSRefrescar(abm.ABMTablaIndex);
        return;
    }
    DSEditar(t);
    t->fieldByName(abm.ABMTablaIdEstado).setValue(estado);
    // Saving through ABMGrabar raises the confirmed flag, so the user is not asked a second time,
    // and brings the index up to date.
    ABMGrabar(abm);
}

void ABMCodigoEnter(TABM &abm, QObject *control)
{
    if (control && control == abm.ABMDBEditCodigo.data())
        abm.ABMDBEditCodigo->selectAll();
}

// Takes the form to the record whose code was typed. With A1 loaded and B2 typed, the field holds
// B2; that is read, the cancel puts A1 back, and the index is then moved to B2. The typed code
// thus never renames the loaded record.
void ABMCodigoExit(TABM &abm)
{
    // Passing through the code edit without typing a code is no request to go elsewhere: the
    // edits of the other controls must not be thrown away for it.
    const Field *campo = CampoCodigo(abm);
    if (campo && abm.ABMTabla->isEditing()
        && campo->value().toString().trimmed() == campo->oldValue().toString().trimmed()
        && abm.ABMTabla->state() == platform::DatasetState::Edit)
        return;
    // Must be read before the cancel below, which restores the stored code.
    const QString tecleado = CodigoActual(abm);
    QString codigo = tecleado;
    if (!tecleado.isEmpty() && abm.ABMFuncNormalizarCodigo)
        codigo = abm.ABMFuncNormalizarCodigo(abm, tecleado);
    DSCancelar(abm.ABMTabla);
    if (CodigoActual(abm).isEmpty() && DSCantidadRegistros(abm.ABMTabla) > 0)
        return;
    if (!DSLocalizarCodigo(abm.ABMTablaIndex, codigo))
        MsjInformacion(QStringLiteral("El Código \"") + codigo + QStringLiteral("\" no existe."));
}

void ABMBeforePost(TABM &abm)
{
    TEnterComoTabGuard enterComoTab(false);
    Dataset *t = abm.ABMTabla;
    if (!t)
        return;
    // Stamped ahead of the checks, so a post that goes through carries the form's company whatever
    // the record held.
    if (!abm.ABMTablaIdEmpresaGral.isEmpty())
        if (Field *f = t->findField(abm.ABMTablaIdEmpresaGral))
            f->setValue(abm.ABMIdEmpresaGral);
    if (CodigoActual(abm).isEmpty()) {
        if (abm.ABMFuncNormalizarCodigo)
            if (Field *f = CampoCodigo(abm))
                f->setValue(abm.ABMFuncNormalizarCodigo(abm, QString()));
        g_grabandoDesdeUnidad = false;
        DSCancelar(t); // a record without code is not stored
        return;
    }
    if (g_grabandoDesdeUnidad) {
        // One confirmation covers one post; a further post by the dataset itself is questioned
        // again.
        g_grabandoDesdeUnidad = false;
        return;
    }
    // A post the dataset started by itself (leaving the record): the user decides.
    if (DSModificado(t) && PreguntarGuardar() == QMessageBox::Yes)
        return;
    DSCancelar(t); // stops the post: nothing of the discarded edits is written
}

void ABMAfterPost(TABM &abm)
{
    HabilitarBoton(abm.ABMBitBtnBorrar, true);
    HabilitarBoton(abm.ABMBitBtnGrabar, false);
    EnfocarCodigo(abm);
}

void ABMAfterEdit(TABM &abm)
{
    HabilitarBoton(abm.ABMBitBtnBorrar, true);
    HabilitarBoton(abm.ABMBitBtnGrabar, DSModificado(abm.ABMTabla));
}

void ABMAfterCancel(TABM &abm)
{
    HabilitarBoton(abm.ABMBitBtnBorrar, true);
    HabilitarBoton(abm.ABMBitBtnGrabar, false);
}

// Also runs on open, scroll, close, insert and refresh, so the save button goes off again when the
// form moves to an unchanged record.
void ABMDataChange(TABM &abm)
{
    HabilitarBoton(abm.ABMBitBtnGrabar, DSModificado(abm.ABMTabla));
}

void ABMIndexAfterScroll(TABM &abm)
{
    if (QLineEdit *e = abm.ABMDBEditCodigo) {
        e->setCursorPosition(int(e->text().size()));
        // The whole code stays selected, so the next key typed replaces it.
        e->selectAll();
    }
}

namespace {

// The control names its field in a dynamic property; without it, or with a name the dataset lacks,
// the result is null and the callers do nothing.
Field *CampoDeControl(TABM &abm, QObject *control)
{
    if (!abm.ABMTabla || !control)
        return nullptr;
    const QString campo = control->property(ABMPropiedadCampo).toString();
    return campo.isEmpty() ? nullptr : abm.ABMTabla->findField(campo);
}

} // namespace

void ABMValidateEditChange(TABM &abm, QObject *sender)
{
    QVariant valor;
    // The decimal value travels as text rather than as a double, so that 0.1 is not handed over as
    // its nearest binary fraction.
    if (auto *d = qobject_cast<QDoubleSpinBox *>(sender))
        valor = platform::shortestDecimalText(d->value());
    else if (auto *s = qobject_cast<QSpinBox *>(sender))
        valor = s->value();
    else
        return;
    Field *f = CampoDeControl(abm, sender);
    if (!f)
        return;
    // Editing starts only once the field is known, so a control with no field never puts the
    // dataset in edit.
    DSEditar(abm.ABMTabla);
    f->setValue(valor);
    // Turned on explicitly, whatever the field change made of the button through ABMDataChange.
    ABMHabilitarGrabar(abm);
}

void ABMCheckBoxClick(TABM &abm, QObject *sender)
{
    auto *c = qobject_cast<QCheckBox *>(sender);
    if (!c)
        return;
    Field *f = CampoDeControl(abm, sender);
    if (!f)
        return;
    DSEditar(abm.ABMTabla);
    f->setValue(c->isChecked());
    ABMHabilitarGrabar(abm);
}
