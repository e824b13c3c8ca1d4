#pragma once
// Shared behaviour of the add/edit/delete maintenance forms: when the save button is enabled,
// when the user is asked to save, how a typed code is normalised and found, how a record is
// deleted (physically or by its state) and how a new record is prepared.
//
// Such a form shows two datasets: the index dataset (the codes in order, the list the user moves
// through) and the edited dataset (the full record of the current code, bound to the controls).
// The form keeps one TABM, fills it with ABMInicializar, and routes its keys and buttons to these
// routines; ABMInicializar connects the dataset events and the code edit itself.

#include "platform/db/dataset.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

struct TABM;

// Given the record and a typed code, the code as the table stores it (zero-filled, or a new
// automatic code for an empty one).
using TipoFuncNormalizarCodigo = std::function<QString(const TABM &abm, const QString &codigo)>;

// Dynamic property of a control that is not data-aware (spin boxes, check boxes): the name of the
// field it writes.
inline constexpr char ABMPropiedadCampo[] = "campo";

struct TABM
{
    TABM();
    ~TABM();
    TABM(const TABM &) = delete;
    TABM &operator=(const TABM &) = delete;

    QPointer<QWidget> ABMForm;
    QPointer<platform::Dataset> ABMTablaIndex;
    QPointer<platform::Dataset> ABMTabla;
    qint32 ABMMaxLimitado = 0; // kept for the forms; not read here
    QString ABMTablaIdEmpresaGral; // field that receives the entity id; empty: none
    quint16 ABMIdEmpresaGral = 0;
    QPointer<QLineEdit> ABMDBEditCodigo;
    QString ABMTablaCODIGO; // code field of the edited dataset
    quint8 ABMLongDelCodigo = 0; // kept for the forms; not read here
    TipoFuncNormalizarCodigo ABMFuncNormalizarCodigo;
    QPointer<QAbstractButton> ABMBitBtnBorrar;
    QPointer<QAbstractButton> ABMBitBtnGrabar;
    QString ABMTablaIdEstado; // state field written by a logical delete; empty: none

    // Connections made by ABMInicializar; they end with the record.
    std::unique_ptr<QObject> ABMEnlaces;
};

// ---- Dataset-generic operations (nothing happens on a null dataset) --------------------------

bool DSModificado(const platform::Dataset *ds);
int DSCantidadRegistros(const platform::Dataset *ds);
void DSCerrar(platform::Dataset *ds);
void DSGrabar(platform::Dataset *ds);
void DSCancelar(platform::Dataset *ds);
void DSRefrescar(platform::Dataset *ds);
void DSInsertar(platform::Dataset *ds);
void DSEditar(platform::Dataset *ds);
void DSBorrar(platform::Dataset *ds);
void DSPrimero(platform::Dataset *ds);
void DSAnterior(platform::Dataset *ds);
void DSSiguiente(platform::Dataset *ds);
void DSUltimo(platform::Dataset *ds);
// Exact locate of the code on the dataset's index field (its local order), else on "Codigo".
bool DSLocalizarCodigo(platform::Dataset *ds, const QString &codigo);

// ---- Maintenance-form routines ----------------------------------------------------------------

struct TABMParametros
{
    QWidget *form = nullptr;
    platform::Dataset *tablaIndex = nullptr;
    platform::Dataset *tabla = nullptr;
    qint32 maxLimitado = 0;
    QString campoIdEmpresaGral;
    quint16 idEmpresaGral = 0;
    QLineEdit *editCodigo = nullptr;
    QString campoCodigo = QStringLiteral("Codigo");
    quint8 longDelCodigo = 0;
    TipoFuncNormalizarCodigo normalizarCodigo;
    QAbstractButton *botonBorrar = nullptr;
    QAbstractButton *botonGrabar = nullptr;
    QString campoIdEstado;
};

// Fills the record, binds the code edit to the code field, connects the dataset events to the
// routines below, then clears the form's dates.
void ABMInicializar(TABM &abm, const TABMParametros &p);
void ABMLimpiarFechas(QWidget *form);
// Starts a new record: insert on the index dataset, dates of today, number and date formats.
void ABMAlta(TABM &abm);
// Esc, Page Up/Down (with Ctrl: first/last code). True when the key was handled.
bool ABMFormKeyDown(TABM &abm, QKeyEvent *ev);
void ABMCerrarFormulario(TABM &abm);
void ABMHabilitarGrabar(TABM &abm);
// Posts the edited record; true when it was stored.
bool ABMGrabar(TABM &abm);
// Deletes the current code after asking: physically, or by writing `estado` into the state field.
void ABMBorrar(TABM &abm, QWidget *control, bool fisico, int estado);
void ABMCodigoEnter(TABM &abm, QObject *control);
void ABMCodigoExit(TABM &abm);
void ABMBeforePost(TABM &abm);
void ABMAfterPost(TABM &abm);
void ABMAfterEdit(TABM &abm);
void ABMAfterCancel(TABM &abm);
void ABMDataChange(TABM &abm);
void ABMIndexAfterScroll(TABM &abm);
// A spin box or check box whose "campo" property names the field it writes.
void ABMValidateEditChange(TABM &abm, QObject *sender);
void ABMCheckBoxClick(TABM &abm, QObject *sender);
