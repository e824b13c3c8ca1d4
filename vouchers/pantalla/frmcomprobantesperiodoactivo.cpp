/*
 * Edits whether an entity has an active period for new vouchers and how many months it reaches
 * back and forward. The constructor reads the stored row into members and controls, and the label
 * shows the resulting dates as the months change. The members keep the values as read, so Guardar
 * can tell whether anything differs when done closes the screen. Guardar only updates, so the row
 * must exist beforehand; MostrarPeriodoActivo creates it before building the form.
 */
#include "vouchers/pantalla/frmcomprobantesperiodoactivo.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "vouchers/numeracion/periodoactivo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmComprobantesPeriodoActivo::TFrmComprobantesPeriodoActivo(
    QWidget *owner, qint64 idEntidad, TDateTime hoy)
    : TFrmDlgBase(owner, QStringLiteral("Perido Activo para el alta de comprobantes"), false)
    , Hoy(hoy)
    , m_idEntidad(idEntidad)
{
    setObjectName(QStringLiteral("FrmComprobantesPeriodoActivo"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QWidget(this);
    ChkActivo = CrearControl<QCheckBox>(this, "ChkActivo", QStringLiteral("Activo"));
    SpnMesesAtras = CrearControl<QSpinBox>(this, "SpnMesesAtras");
    SpnMesesAdelante = CrearControl<QSpinBox>(this, "SpnMesesAdelante");
    // The lower limit of 1 matches the qMax applied to the stored values below.
    for (QSpinBox *s : { SpnMesesAtras, SpnMesesAdelante })
        s->setRange(1, 255);
    LblPeriodo = CrearControl<QLabel>(this, "LblPeriodo");
    DisponerFilas(f,
        { TFilaForm::Ancho(ChkActivo), { "Meses para atras :", SpnMesesAtras },
            { "Meses para adelante :", SpnMesesAdelante }, TFilaForm::Ancho(LblPeriodo) })
        ->setContentsMargins(0, 0, 0, 0);
    v->addWidget(f);
    v->addLayout(FilaBotones());
    // There is nothing to confirm, since closing stores the changes; the cancel button therefore
    // becomes the exit.
    BtnAceptar->setVisible(false);
    BtnCancelar->setText(QStringLiteral("&Salir"));

    auto q = LeerDtMod(
        { QStringLiteral("SELECT MesesAtras, MesesAdelante, Activo"),
            QStringLiteral("FROM ComprobantesPeriodoActivoDatos"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)AND") + ArmaFiltroSistema(0x20),
            QStringLiteral("LIMIT 1") },
        QStringLiteral("entidad"), m_idEntidad);
    if (!q->isEmpty()) {
        // A stored 0 is raised to 1 in the member too, not just in the spin box. Both then hold 1,
        // so opening and closing the screen does not count as a change. Without a row the defaults
        // of the header stay.
        m_atras = qMax(1, int(q->field(0).asInteger()));
        m_adelante = qMax(1, int(q->field(1).asInteger()));
        m_activo = q->field(2).asInteger() != 0;
    }
    ChkActivo->setChecked(m_activo);
    SpnMesesAtras->setValue(m_atras);
    SpnMesesAdelante->setValue(m_adelante);
    // The values are set before the signals are connected, so the label needs this first call.
    MostrarPeriodo();
    connect(SpnMesesAtras, &QSpinBox::valueChanged, this, [this] { MostrarPeriodo(); });
    connect(SpnMesesAdelante, &QSpinBox::valueChanged, this, [this] { MostrarPeriodo(); });
}

// Recomputes both ends of the window from Hoy and the two month counts. The check box plays no
// part, so the dates are shown even when the period is not active.
void TFrmComprobantesPeriodoActivo::MostrarPeriodo()
{
    TDateTime desde = 0;
    TDateTime hasta = 0;
    VentanaPeriodoActivo(Hoy, SpnMesesAtras->value(), SpnMesesAdelante->value(), desde, hasta);
    LblPeriodo->setText(QStringLiteral("Periodo Activo del ")
        + FechaAQDate(desde).toString(QStringLiteral("dd-MM-yy")) + QStringLiteral(" al ")
        + FechaAQDate(hasta).toString(QStringLiteral("dd-MM-yy")));
}

void TFrmComprobantesPeriodoActivo::Guardar()
{
    // Compares with the values read at opening and skips the write when the three agree.
    if (ChkActivo->isChecked() == m_activo && SpnMesesAtras->value() == m_atras
        && SpnMesesAdelante->value() == m_adelante)
        return;
    // Uses the same entity and system filter as the SELECT of the constructor, so it writes to the
    // row that was read.
    EjecutarDtMod(
        { QStringLiteral("UPDATE ComprobantesPeriodoActivoDatos"),
            QStringLiteral("SET Activo = :activo, MesesAtras = :atras, MesesAdelante = :adelante"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)AND") + ArmaFiltroSistema(0x20) },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("activo")).setAsBoolean(ChkActivo->isChecked());
            q.paramByName(QStringLiteral("atras")).setAsInteger(SpnMesesAtras->value());
            q.paramByName(QStringLiteral("adelante")).setAsInteger(SpnMesesAdelante->value());
            q.paramByName(QStringLiteral("entidad")).setAsInteger(m_idEntidad);
        },
        QStringLiteral("No se pudo grabar el Periodo Activo"));
}

void TFrmComprobantesPeriodoActivo::done(int r)
{
    // Whatever closes the screen keeps what was changed.
    Guardar();
    TFrmDlgBase::done(r);
}

void MostrarPeriodoActivo()
{
    if (!DtModConectado())
        return;
    // Created before the dialog and kept until the function returns, so it covers the whole run.
    TEnterComoTabGuard enterComoTab(true);
    const qint64 entidad = GetIdEntidad();
    // Must come before the form: the constructor reads this row and Guardar updates it without
    // inserting.
    CrearPeriodoActivoEntidad(entidad);
    TDialogoTemporal<TFrmComprobantesPeriodoActivo> f(
        PropietarioDialogo(), entidad, GetFechaHoraServidor());
    f.Ejecutar();
}
