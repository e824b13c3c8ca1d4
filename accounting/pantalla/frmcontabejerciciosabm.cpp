/*
 * Lets the user browse, add and edit the rows of ContabEjercicios in a list with an edit panel, on
 * top of a base form that keeps the edit state. MostrarFila carries the current row to the
 * controls and LeerControles carries the controls back to the fields. ControlesValidos checks the
 * period and the dates, both ahead of the save buttons and through Validar. The states must be
 * loaded before rows are shown, because the combo finds a row's state by its id. m_mostrando tells
 * text set by the program from text typed by the user, since only the latter may move the dates.
 */
#include "accounting/pantalla/frmcontabejerciciosabm.h"

#include "accounting/ejercicios.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/consultaeditable.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TFrmContabEjerciciosABM::TFrmContabEjerciciosABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("Datos del Ejercicio"),
        { QStringLiteral("Id_Ejercicio"),
            { { QStringLiteral("Periodo"), QStringLiteral("Período") },
                { QStringLiteral("FDesde"), QStringLiteral("Desde") },
                { QStringLiteral("FHasta"), QStringLiteral("Hasta") } } })
{
    setObjectName(QStringLiteral("FrmContabEjerciciosABM"));
    MyQEjercicios = CrearConsultaEditable(this, "MyQEjercicios", QStringLiteral("ContabEjercicios"),
        { QStringLiteral("SELECT Id_Ejercicio, Id_Entidad, Periodo, FDesde, "
                         "FHasta, Numero, Estado"),
            QStringLiteral("FROM ContabEjercicios") });
    AplicarFiltroSistema(0x21, {}, MyQEjercicios);
    // The inherited list and this form share one query, so both always stand on the same current
    // row.
    Lista = MyQEjercicios;
    MyQEstados = CrearConsultaLectura(this, "MyQEstados");
    MyQEstados->setSql(
        { QStringLiteral("SELECT Id_Estado,"), QStringLiteral("Nombre AS EstadoNombre"),
            QStringLiteral("FROM Estados"), QStringLiteral("WHERE (Id_Estado IN (20,45))") });

    CmbPeriodo = CrearControl<QComboBox>(Panel, "CmbPeriodo");
    CmbPeriodo->setEditable(true);
    CmbPeriodo->lineEdit()->setMaxLength(60);
    // The list is only an aid to typing: the combo is editable, so a year left out of it can still
    // be entered and is judged by ControlesValidos.
    for (int anio = 2010; anio <= 2050; ++anio)
        if (anio != 2013 && anio != 2023)
            CmbPeriodo->addItem(QString::number(anio));
    EdtFDesde = CrearControl<QDateEdit>(Panel, "EdtFDesde");
    EdtFHasta = CrearControl<QDateEdit>(Panel, "EdtFHasta");
    for (QDateEdit *e : { EdtFDesde, EdtFHasta }) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    CmbEstado = CrearControl<QComboBox>(Panel, "CmbEstado");
    CmbEstado->setToolTip(QStringLiteral("Seleccione Estado"));
    DisponerFilas(Panel,
        { { "Período del Ejercicio :", CmbPeriodo }, { "Fecha Inical dle Ejercicio :", EdtFDesde },
            { "Ejercicio cierra al :", EdtFHasta }, { "Estado :", CmbEstado } });

    // Record navigation beside the edit buttons; the years are never deleted here.
    auto *fila = qobject_cast<QHBoxLayout *>(PnlEditBtns->layout());
    const TBotonesRegistro nav = CrearBotonesRegistro(PnlEditBtns, fila);
    BtnPrimero = nav.Primero;
    BtnAnterior = nav.Anterior;
    BtnSiguiente = nav.Siguiente;
    BtnUltimo = nav.Ultimo;
    ConectarClics(this,
        { { BtnPrimero, [this] { MyQEjercicios->first(); } },
            { BtnAnterior, [this] { MyQEjercicios->prior(); } },
            { BtnSiguiente, [this] { MyQEjercicios->next(); } },
            { BtnUltimo, [this] { MyQEjercicios->last(); } } });
    BtnElimina->hide();
    // "&Nuevo" keeps the row being edited when it is valid, instead of dropping it.
    disconnect(BtnNuevo, &QPushButton::clicked, this, nullptr);
    connect(BtnNuevo, &QPushButton::clicked, this, &TFrmContabEjerciciosABM::NuevoEjercicio);
    // Handlers already connected to this form go first, so that one click runs just the check and
    // the save below.
    disconnect(BtnGrabar, &QPushButton::clicked, this, nullptr);
    connect(BtnGrabar, &QPushButton::clicked, this, [this] {
        if (ControlesValidos())
            Grabar();
    });
    connect(
        CmbPeriodo, &QComboBox::editTextChanged, this, &TFrmContabEjerciciosABM::PeriodoCambiado);
    resize(520, 460);
}

void TFrmContabEjerciciosABM::AbrirEjercicios()
{
    // The states go into the combo before Abrir, because MostrarFila selects them with findData
    // and would find nothing in an empty combo. Items are appended, so this is meant to run once
    // per form.
    MyQEstados->open();
    for (MyQEstados->first(); !MyQEstados->eof(); MyQEstados->next())
        CmbEstado->addItem(
            TextoCampo(*MyQEstados, "EstadoNombre"), EnteroCampo(*MyQEstados, "Id_Estado"));
    Abrir(true);
    if (MyQEjercicios->isEmpty())
        NuevoEjercicio();
}

QWidget *TFrmContabEjerciciosABM::CampoFoco() const
{
    return CmbPeriodo;
}

void TFrmContabEjerciciosABM::MostrarFila()
{
    // Setting the period text fires editTextChanged. Without this flag PeriodoCambiado could
    // answer it while a row is in edit and replace stored dates, say 01/07 to 30/06, with those of
    // the calendar year.
    m_mostrando = true;
    const bool hay = MyQEjercicios->isActive() && !MyQEjercicios->isEmpty();
    if (MyQEjercicios->state() == platform::DatasetState::Insert) {
        // A new year: the current one of this workstation, 1 January to 31 December.
        const QString anio = QString::number(QDate::currentDate().year());
        TDateTime desde = 0, hasta = 0;
        FechasDePeriodo(anio, desde, hasta);
        CmbPeriodo->setEditText(anio);
        EdtFDesde->setDate(FechaAQDate(desde));
        EdtFHasta->setDate(FechaAQDate(hasta));
        // A new year starts in state 20, the same value LeerControles falls back to.
        CmbEstado->setCurrentIndex(CmbEstado->findData(20));
    } else {
        CmbPeriodo->setEditText(hay ? TextoCampo(*MyQEjercicios, "Periodo") : QString());
        EdtFDesde->setDate(hay ? FechaAQDate(FechaCampo(*MyQEjercicios, "FDesde")) : QDate());
        EdtFHasta->setDate(hay ? FechaAQDate(FechaCampo(*MyQEjercicios, "FHasta")) : QDate());
        CmbEstado->setCurrentIndex(
            hay ? CmbEstado->findData(EnteroCampo(*MyQEjercicios, "Estado")) : -1);
    }
    m_mostrando = false;
}

void TFrmContabEjerciciosABM::PeriodoCambiado(const QString &texto)
{
    if (m_mostrando || !Editando())
        return;
    TDateTime desde = 0, hasta = 0;
    // Runs at each keystroke: "202" is not yet a period and leaves the dates alone, while "2025"
    // sets 01/01/2025 and 31/12/2025. Dates adjusted by hand are replaced if the period is typed
    // again afterwards.
    if (!FechasDePeriodo(texto, desde, hasta))
        return;
    EdtFDesde->setDate(FechaAQDate(desde));
    EdtFHasta->setDate(FechaAQDate(hasta));
}

bool TFrmContabEjerciciosABM::ControlesValidos()
{
    // Outside edit mode the controls only mirror a stored row, so there is nothing to refuse.
    if (!Editando())
        return true;
    QString motivo;
    if (ValidarEjercicio(CmbPeriodo->currentText(), QDateAFecha(EdtFDesde->date()),
            QDateAFecha(EdtFHasta->date()), motivo))
        return true;
    return RechazarCampo(CmbPeriodo, motivo);
}

void TFrmContabEjerciciosABM::LeerControles()
{
    MyQEjercicios->fieldByName(QStringLiteral("Periodo"))
        .setAsString(CmbPeriodo->currentText().trimmed());
    MyQEjercicios->fieldByName(QStringLiteral("FDesde")).setAsDate(EdtFDesde->date());
    MyQEjercicios->fieldByName(QStringLiteral("FHasta")).setAsDate(EdtFHasta->date());
    // With no state selected, currentData is an invalid QVariant and 20 is stored instead.
    const QVariant estado = CmbEstado->currentData();
    MyQEjercicios->fieldByName(QStringLiteral("Estado"))
        .setAsInteger(estado.isValid() ? estado.toLongLong() : 20);
}

void TFrmContabEjerciciosABM::NuevoEjercicio()
{
    // A row in edit must pass the check and be saved before a new one starts; if either step
    // fails, the form stays on that row with its text intact.
    if (Editando() && !(ControlesValidos() && Grabar()))
        return;
    Nuevo();
}

bool TFrmContabEjerciciosABM::Validar()
{
    // The form's own check comes first, so the base validation is not reached with a period or
    // dates that were refused.
    return ControlesValidos() && TFrmListaABM::Validar();
}

TModalResult MostrarEjercicios()
{
    if (!DtModConectado())
        return QMessageBox::Cancel;
    // Declared before the dialog, so it outlives it and is undone only after the form is gone.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmContabEjerciciosABM> f(PropietarioDialogo());
    f->AbrirEjercicios();
    return f.Ejecutar();
}
