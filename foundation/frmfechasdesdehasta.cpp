/*
 * Asks for a date range through two pickers, which hold the answer; the radio buttons, function
 * keys, month list and year box are ways of filling them. The entry routine fetches the working
 * date, stores it in the form and then initialises the controls, in that order, because the
 * starting values and ready periods are computed from it. On closing it reads the pickers, unless
 * the choice of no period replaces them with fixed limits. The source of the working date can be
 * swapped for the whole process through a function held in this unit.
 */
#include "foundation/frmfechasdesdehasta.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/rechazocampo.h"
#include "foundation/teclasform.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace {

// Empty means the default source, FechaServidor.
std::function<TDateTime()> g_fechaTrabajo;

TDateTime FechaServidor()
{
    // Tested from the outside in, since each step dereferences the one before; any gap falls back
    // to the local clock.
    if (!DtMod || !DtMod->MyConnection || !DtMod->MyConnection->isConnected())
        return Ahora();
    return GetFechaHoraServidor();
}

QString SkinEntidadActual()
{
    // An absent, closed or empty table gives an empty name, and so does a table without the field.
    if (!DtMod || !DtMod->MyTEntidades || !DtMod->MyTEntidades->isActive()
        || DtMod->MyTEntidades->isEmpty())
        return QString();
    const platform::Field *skin = DtMod->MyTEntidades->findField(QStringLiteral("Skin"));
    return skin ? skin->asString() : QString();
}

} // namespace

std::function<TDateTime()> FijarFechaTrabajoRangoFechas(std::function<TDateTime()> fecha)
{
    // The previous function is handed back so that a caller can put it back later.
    return std::exchange(g_fechaTrabajo, std::move(fecha));
}

TDateTime FechaTrabajoRangoFechas()
{
    // The source is called on every request; nothing is cached here.
    return g_fechaTrabajo ? g_fechaTrabajo() : FechaServidor();
}

TFrmFechasDesdeHasta::TFrmFechasDesdeHasta(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Fechas"), false)
{
    setObjectName(QStringLiteral("FrmFechasDesdeHasta"));
    setPosicion(TPosicion::Principal);

    RdoBtnHoy = CrearControl<QRadioButton>(this, "RdoBtnHoy", QStringLiteral("[F5] &Hoy"));
    RdoBtnMesActual
        = CrearControl<QRadioButton>(this, "RdoBtnMesActual", QStringLiteral("[F6] &Mes Actual"));
    RdoBtnAnoActual
        = CrearControl<QRadioButton>(this, "RdoBtnAnoActual", QStringLiteral("[F7] &Año Actual"));
    RdoBtnUlt6Meses
        = CrearControl<QRadioButton>(this, "RdoBtnUlt6Meses", QStringLiteral("[F8] &Ult.6 Meses"));
    RdoBtnUlt12Meses = CrearControl<QRadioButton>(
        this, "RdoBtnUlt12Meses", QStringLiteral("[F9] &Ult.12 Meses"));
    RdoBtnSinFechas
        = CrearControl<QRadioButton>(this, "RdoBtnSinFechas", QStringLiteral("[F12] Sin Período"));

    GrpBxPeriodo = CrearControl<QGroupBox>(this, "GrpBxPeriodo", QStringLiteral("Período"));
    DTPckFDesde = CrearSelectorFecha(GrpBxPeriodo, QStringLiteral("DTPckFDesde"));
    DTPckFHasta = CrearSelectorFecha(GrpBxPeriodo, QStringLiteral("DTPckFHasta"));
    LblDesde = CrearControl<QLabel>(GrpBxPeriodo, "LblDesde", QStringLiteral("Desde :"));
    LblHasta = CrearControl<QLabel>(GrpBxPeriodo, "LblHasta", QStringLiteral("Hasta :"));
    DisponerFilas(GrpBxPeriodo, { { LblDesde, DTPckFDesde }, { LblHasta, DTPckFHasta } });

    GrpBxMesAno = CrearControl<QGroupBox>(this, "GrpBxMesAno", QStringLiteral("Período"));
    CmbxMes = CrearControl<QComboBox>(GrpBxMesAno, "CmbxMes");
    CmbxAno = CrearCajaAnios(GrpBxMesAno, QStringLiteral("CmbxAno"));
    LblMes = CrearControl<QLabel>(GrpBxMesAno, "LblMes", QStringLiteral("Mes :"));
    LblAno = CrearControl<QLabel>(GrpBxMesAno, "LblAno", QStringLiteral("Año :"));
    DisponerFilas(GrpBxMesAno, { { LblMes, CmbxMes }, { LblAno, CmbxAno } });

    auto *radios = new QVBoxLayout;
    for (QRadioButton *r : { RdoBtnHoy, RdoBtnMesActual, RdoBtnAnoActual, RdoBtnUlt6Meses,
             RdoBtnUlt12Meses, RdoBtnSinFechas }) {
        radios->addWidget(r);
        // clicked answers the user and not setChecked, so the setChecked inside AplicarPeriodo
        // does not call it again.
        connect(r, &QRadioButton::clicked, this, [this, r] { AplicarPeriodo(r); });
    }
    radios->addStretch(1);
    auto *grupos = new QVBoxLayout;
    grupos->addWidget(GrpBxPeriodo);
    grupos->addWidget(GrpBxMesAno);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(radios);
    cuerpo->addLayout(grupos, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(cuerpo);
    raiz->addLayout(FilaBotones());
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    BtnAceptar->setAutoDefault(true);
    BtnAceptar->setDefault(true);

    // Connected after the year box was filled, so building the form does not run these handlers.
    // The month list is still empty at this point and is filled by Inicializar.
    connect(CmbxMes, &QComboBox::currentIndexChanged, this, &TFrmFechasDesdeHasta::MesCambiado);
    connect(CmbxAno, &QComboBox::currentTextChanged, this, &TFrmFechasDesdeHasta::AnioCambiado);
}

void TFrmFechasDesdeHasta::Inicializar(TDateTime desde, TDateTime hasta)
{
    // Without the blockers, setting the month or year would run the change handlers and replace
    // the range just loaded with a whole month: 10/03 to 20/03 would be lost.
    const QSignalBlocker bloqueoMes(CmbxMes);
    const QSignalBlocker bloqueoAnio(CmbxAno);
    LlenarListaMeses(CmbxMes);
    DTPckFDesde->setDate(FechaAQDate(EsFechaVacia(desde) ? FechaTrabajo : desde));
    DTPckFHasta->setDate(FechaAQDate(EsFechaVacia(hasta) ? FechaTrabajo : hasta));
    // The month and year start at the working date even when the caller gave other dates; they do
    // not follow the pickers.
    CmbxMes->setCurrentIndex(MesDeFecha(FechaTrabajo) - 1);
    CmbxAno->setCurrentText(QString::number(AnioDeFecha(FechaTrabajo)));
    // Called directly because the handlers that normally do it are blocked here.
    HabilitarControles();
}

void TFrmFechasDesdeHasta::PonerFechas(TDateTime desde, TDateTime hasta)
{
    DTPckFDesde->setDate(FechaAQDate(desde));
    DTPckFHasta->setDate(FechaAQDate(hasta));
}

void TFrmFechasDesdeHasta::AplicarPeriodo(QRadioButton *periodo)
{
    // A click has already checked the button, but a function key has not.
    periodo->setChecked(true);
    const TDateTime hoy = FechaTrabajo;
    if (periodo == RdoBtnHoy) {
        PonerFechas(hoy, hoy);
    } else if (periodo == RdoBtnMesActual) {
        PonerFechas(PrimerDiaDelMes(hoy), UltimoDiaDelMes(hoy));
    } else if (periodo == RdoBtnAnoActual) {
        PonerFechas(PrimerDiaDelAnio(hoy), UltimoDiaDelAnio(hoy));
    } else if (periodo == RdoBtnUlt6Meses) {
        // The end is counted forward from the start just found. From 15/08/2024 the range is
        // 15/02/2024 to 15/08/2024.
        const TDateTime desde = RestarMeses(6, hoy);
        PonerFechas(desde, SumarMeses(6, desde));
    } else if (periodo == RdoBtnUlt12Meses) {
        // 29 February has no day a year back: the period then starts on the 28th and still
        // ends on the working date.
        if (MesDeFecha(hoy) == 2 && DiaDeFecha(hoy) == 29)
            PonerFechas(CodificarFecha(AnioDeFecha(hoy) - 1, 2, 28), hoy);
        else {
            // From 10/05/2024 this gives 10/05/2023 to 10/05/2024, both ends included.
            const TDateTime desde = RestarAnios(1, hoy);
            PonerFechas(desde, SumarAnios(1, desde));
        }
    }
    // The no-period button has no branch above: the pickers keep their dates and are just
    // disabled, so choosing another period enables them again.
    HabilitarControles();
}

void TFrmFechasDesdeHasta::MesCambiado(int indice)
{
    // The index is -1 when the list has no current item, and then the dates stay. Otherwise the
    // year comes from the "Desde" picker, not from the year box: with 15/03/2023 there, choosing
    // February gives 01/02/2023 to 28/02/2023.
    if (indice >= 0) {
        const int anio = DTPckFDesde->date().year();
        const TDateTime desde = CodificarFecha(anio, indice + 1, 1);
        PonerFechas(desde, UltimoDiaDelMes(desde));
    }
    HabilitarControles();
}

void TFrmFechasDesdeHasta::AnioCambiado(const QString &texto)
{
    bool ok = false;
    const int anio = texto.trimmed().toInt(&ok);
    // A year still being typed (below what the pickers show) leaves the dates as they are.
    if (ok && anio >= DTPckFDesde->minimumDate().year() && anio <= 9999) {
        // The month comes from the "Desde" picker and the range becomes that whole month. Typing
        // 2023 digit by digit skips 2 and 20, but 202 is already within the limits, so the pickers
        // pass through the year 202 before they reach 2023.
        const TDateTime desde = CodificarFecha(anio, DTPckFDesde->date().month(), 1);
        PonerFechas(desde, UltimoDiaDelMes(desde));
    }
    HabilitarControles();
}

void TFrmFechasDesdeHasta::HabilitarControles()
{
    // This radio button alone decides the state, so each path that may change it or the dates ends
    // by calling this method.
    const bool hay = !RdoBtnSinFechas->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> {
             CmbxMes, CmbxAno, DTPckFDesde, DTPckFHasta, LblDesde, LblHasta, LblMes, LblAno })
        w->setEnabled(hay);
}

TDateTime TFrmFechasDesdeHasta::Desde() const
{
    return QDateAFecha(DTPckFDesde->date());
}

TDateTime TFrmFechasDesdeHasta::Hasta() const
{
    return QDateAFecha(DTPckFHasta->date());
}

bool TFrmFechasDesdeHasta::Validar()
{
    // Without a period the pickers do not count (the range becomes the whole span).
    if (RdoBtnSinFechas->isChecked() || DTPckFHasta->date() >= DTPckFDesde->date())
        return true;
    // Equal dates have already passed as a range of one day; here the range is refused and the
    // dialog stays open.
    return RechazarCampo(DTPckFDesde,
        QStringLiteral("La fecha \"Desde\" no puede ser superior a la fecha \"Hasta\"."));
}

bool TFrmFechasDesdeHasta::TeclaDialogo(QKeyEvent *ev)
{
    // Builds the action for one key. The button is captured by value because the action runs after
    // this lambda has returned.
    const auto periodo
        = [this](QRadioButton *boton) { return [this, boton] { AplicarPeriodo(boton); }; };
    // With Ctrl, Alt or Shift held the period keys are not taken, and the event goes to the base
    // like any other key.
    const bool sinModificador
        = !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    return (sinModificador
               && AtenderTecla(ev,
                   { { Qt::Key_F5, periodo(RdoBtnHoy) }, { Qt::Key_F6, periodo(RdoBtnMesActual) },
                       { Qt::Key_F7, periodo(RdoBtnAnoActual) },
                       { Qt::Key_F8, periodo(RdoBtnUlt6Meses) },
                       { Qt::Key_F9, periodo(RdoBtnUlt12Meses) },
                       { Qt::Key_F12, periodo(RdoBtnSinFechas) } }))
        || TFrmDlgBase::TeclaDialogo(ev);
}

void TFrmFechasDesdeHasta::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    DTPckFDesde->setFocus();
}

TModalResult PedirRangoFechas(const QString &titulo, TDateTime &desde, TDateTime &hasta)
{
    // Lives until the routine returns, so it covers the whole modal run.
    TEnterComoTabGuard enter(true);
    // Read once, before the form exists, so all the periods of one run count from the same date.
    const TDateTime trabajo = FechaTrabajoRangoFechas();
    TDialogoTemporal<TFrmFechasDesdeHasta> dlg(nullptr);
    AplicarSkinFormulario(dlg.get(), SkinEntidadActual());
    // Must come before Inicializar, which uses it for empty dates and for the month and year.
    dlg->FechaTrabajo = trabajo;
    dlg->Inicializar(desde, hasta);
    if (!titulo.isEmpty())
        dlg->setWindowTitle(titulo);
    const TModalResult r = dlg.Ejecutar();
    // The form may have been destroyed while open. The test is needed apart from the result
    // because the radio button below is read after a cancel too.
    if (!dlg.get())
        return r;
    if (r == QMessageBox::Ok) {
        desde = dlg->Desde();
        hasta = dlg->Hasta();
    }
    // Comes after the copy from the pickers so that the fixed limits win over the dates left in
    // the disabled controls.
    if (dlg->RdoBtnSinFechas->isChecked()) {
        desde = FechaRangoSinFechasDesde();
        hasta = FechaRangoSinFechasHasta();
    }
    return r;
}
