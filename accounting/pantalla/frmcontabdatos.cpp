/*
 * Edits the entity's accounting settings against a snapshot, m_leido. Cargar fills the snapshot
 * and the controls, DatosEditados lays the controls over a copy of it, and Validar hands both
 * versions to GrabarContabDatos when the form is accepted. The default accounts take a shorter
 * path: GrabarCuenta changes one id on a copy of the snapshot and stores it at once, leaving
 * pending edits in the controls alone. Each accepted save moves the snapshot forward, so the next
 * comparison starts from what was stored. Cargar has to run before the dialog is shown.
 */
#include "accounting/pantalla/frmcontabdatos.h"

#include "accounting/cuentascontables.h"
#include "accounting/ejercicios.h"
#include "accounting/pantalla/frmcontabejerciciosabm.h"
#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmContabDatos::TFrmContabDatos(QWidget *owner)
    : TFrmDlgBase(
        owner, QStringLiteral("Datos Generales de Contabilidad"), false, QStringLiteral("Salir"))
{
    setObjectName(QStringLiteral("FrmContabDatos"));
    BtnCancelar->hide();
    auto *raiz = new QVBoxLayout(this);

    CmbEjercicio = CrearControl<QComboBox>(this, "CmbEjercicio");
    BtnEjercicios = CrearBoton(this, "BtnEjercicios", QStringLiteral("Ejercicios..."));
    raiz->addWidget(GrupoFilas(this, "PnlEjercicio", QStringLiteral("Ejercicio Actual :"),
        { { "", { CmbEjercicio, BtnEjercicios } } }));

    SpnNiveles = CrearControl<QSpinBox>(this, "SpnNiveles");
    // QSpinBox clamps what it is given, so a stored count below 4 is shown as 4.
    SpnNiveles->setRange(4, TRContabDatos::MaxNiveles);
    auto *niveles = new QWidget(this);
    auto *filaNiveles = new QHBoxLayout(niveles);
    filaNiveles->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < TRContabDatos::MaxNiveles; ++n) {
        LblNivel[n] = new QLabel(QStringLiteral("N%1").arg(n + 1), niveles);
        EdtNivel[n] = new QSpinBox(niveles);
        EdtNivel[n]->setObjectName(QStringLiteral("EdtNivel%1").arg(n + 1));
        EdtNivel[n]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The first two levels admit lengths of 0 to 2, the others 0 to 6.
        EdtNivel[n]->setRange(0, n < 2 ? 2 : 6);
        filaNiveles->addWidget(LblNivel[n]);
        filaNiveles->addWidget(EdtNivel[n]);
    }
    filaNiveles->addStretch(1);
    EdtMascara = CrearEdit(this, "EdtMascara", 20);
    SpnProxNro = CrearControl<QSpinBox>(this, "SpnProxNro");
    // The upper bound stays below 2,147,483,647, the largest value of the int a QSpinBox holds.
    SpnProxNro->setRange(1, 2000000000);
    raiz->addWidget(GrupoFilas(this, "GrpPlanCuentas", QStringLiteral("Datos del Plan de Cuentas"),
        { { "Cantidad de Niveles :", SpnNiveles }, { "Longitudes de los Niveles :", niveles },
            { "Formato de las Cuentas :", EdtMascara }, { "Próx Nro. Asiento :", SpnProxNro } }));

    ChkGeneraAsientosAuto = CrearControl<QCheckBox>(
        this, "ChkGeneraAsientosAuto", QStringLiteral("Generar Asientos Automaticamente"));
    ChkPreguntaImputacion = CrearControl<QCheckBox>(this, "ChkPreguntaImputacion",
        QStringLiteral("Pregunta asignacion de Cuenta al dar de "
                       "alta un Objeto (Empresas / Conceptos)"));
    EdtCtaCompra = CrearEdit(this, "EdtCtaCompra", 200);
    EdtCtaVenta = CrearEdit(this, "EdtCtaVenta", 200);
    // The texts are derived from the account ids in m_leido, so they change only through the
    // buttons beside them; typed text would have no id behind it.
    EdtCtaCompra->setReadOnly(true);
    EdtCtaVenta->setReadOnly(true);
    CrearBotones(this,
        { { BtnCtaCompra, "BtnCtaCompra", QStringLiteral("...") },
            { BtnCtaVenta, "BtnCtaVenta", QStringLiteral("...") },
            { BtnBorraCtaCompra, "BtnBorraCtaCompra", QStringLiteral("X") },
            { BtnBorraCtaVenta, "BtnBorraCtaVenta", QStringLiteral("X") } });
    auto *cuentas = GrupoFilas(this, "GrpCuentasDef",
        QStringLiteral("Cuentas predeterminas para la importacion conceptos sin imputaciones "),
        { { "para la Compra :", { EdtCtaCompra, BtnCtaCompra, BtnBorraCtaCompra } },
            { "para la Venta :", { EdtCtaVenta, BtnCtaVenta, BtnBorraCtaVenta } } });
    raiz->addWidget(GrupoFilas(this, "GrpRelacion", QStringLiteral("Relación con Corvanta"),
        { TFilaForm::Ancho(ChkGeneraAsientosAuto), TFilaForm::Ancho(ChkPreguntaImputacion),
            TFilaForm::Ancho(cuentas) }));
    raiz->addLayout(FilaBotones());

    connect(SpnNiveles, &QSpinBox::valueChanged, this, &TFrmContabDatos::MostrarNiveles);
    ConectarClics(this,
        { { BtnEjercicios, &TFrmContabDatos::Ejercicios },
            { BtnCtaCompra, [this] { ElegirCuenta(true); } },
            { BtnCtaVenta, [this] { ElegirCuenta(false); } },
            { BtnBorraCtaCompra, [this] { BorrarCuenta(true); } },
            { BtnBorraCtaVenta, [this] { BorrarCuenta(false); } } });
    resize(620, 480);
}

void TFrmContabDatos::Cargar()
{
    // As stored now: what the form writes back is what differs from this.
    AbrirContabDatos(false);
    m_leido = ContabDatos();
    const TRContabDatos &d = m_leido;
    LlenarEjercicios(d.IdEjercicioActivo);
    SpnNiveles->setValue(d.CantidadNiveles);
    for (int n = 0; n < TRContabDatos::MaxNiveles; ++n)
        EdtNivel[n]->setValue(d.LargoNivel[n]);
    EdtMascara->setText(d.MaskCuenta);
    SpnProxNro->setValue(int(d.ProxNroAsiento));
    ChkGeneraAsientosAuto->setChecked(d.GeneraAsientosAuto);
    ChkPreguntaImputacion->setChecked(d.PreguntaImputacionCtaNuevoObjeto);
    // Called explicitly because valueChanged is not emitted when the value stays the same: the
    // spin box starts at its minimum, 4, so a stored count of 4 would leave the edits of the
    // unused levels visible.
    MostrarNiveles();
    MostrarCuentas();
}

// Rebuilds the list and selects the year by id, as positions can change between readings.
void TFrmContabDatos::LlenarEjercicios(qint32 elegido)
{
    CmbEjercicio->clear();
    // The blank entry stands for no fiscal year: its data is 0, which DatosEditados returns as the
    // active year.
    CmbEjercicio->addItem(QString(), 0);
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_Ejercicio, Periodo"),
        QStringLiteral("FROM ContabEjercicios"), QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
        QStringLiteral("ORDER BY Periodo, Id_Ejercicio") });
    for (q->first(); !q->eof(); q->next())
        CmbEjercicio->addItem(TextoCampo(*q, "Periodo"), EnteroCampo(*q, "Id_Ejercicio"));
    const int i = CmbEjercicio->findData(qint64(elegido));
    // findData gives -1 for a year that is not in the list; the blank entry at index 0 is then
    // selected.
    CmbEjercicio->setCurrentIndex(i < 0 ? 0 : i);
}

void TFrmContabDatos::MostrarNiveles()
{
    for (int n = 0; n < TRContabDatos::MaxNiveles; ++n) {
        LblNivel[n]->hide();
        EdtNivel[n]->hide();
    }
    // Level n+1 sits at index n, so a count of 4 shows indexes 0 to 3. Hiding an edit does not
    // clear its value, and raising the count again brings the same length back.
    for (int n = 0; n < SpnNiveles->value(); ++n) {
        LblNivel[n]->show();
        EdtNivel[n]->show();
    }
}

void TFrmContabDatos::MostrarCuentas()
{
    auto cuentaConDescripcion = [](qint64 id) {
        // Id 0 means no account assigned and leaves the edit empty, without looking up a code or
        // description.
        return id == 0 ? QString()
                       : GetCodigoCuenta(id) + QStringLiteral(" - ") + GetDescripcionCuenta(id);
    };
    EdtCtaCompra->setText(cuentaConDescripcion(m_leido.IdCtaDefCptosCompra));
    EdtCtaVenta->setText(cuentaConDescripcion(m_leido.IdCtaDefCptosVenta));
}

TRContabDatos TFrmContabDatos::DatosEditados() const
{
    // Starting from the snapshot carries over the fields that no control edits directly, such as
    // the two default account ids.
    TRContabDatos d = m_leido;
    d.IdEjercicioActivo = qint32(CmbEjercicio->currentData().toLongLong());
    d.CantidadNiveles = SpnNiveles->value();
    // Covers the hidden levels too: after the count is lowered, their lengths are still passed on
    // as they were.
    for (int n = 0; n < TRContabDatos::MaxNiveles; ++n)
        d.LargoNivel[n] = EdtNivel[n]->value();
    d.MaskCuenta = EdtMascara->text().trimmed();
    d.ProxNroAsiento = SpnProxNro->value();
    d.GeneraAsientosAuto = ChkGeneraAsientosAuto->isChecked();
    d.PreguntaImputacionCtaNuevoObjeto = ChkPreguntaImputacion->isChecked();
    return d;
}

void TFrmContabDatos::Ejercicios()
{
    // Taken before the fiscal-year form opens, so that a choice not yet stored survives the
    // refill, which clears the combo.
    const qint32 elegido = qint32(CmbEjercicio->currentData().toLongLong());
    if (MostrarEjercicios() == QMessageBox::Ok)
        LlenarEjercicios(elegido);
}

void TFrmContabDatos::GrabarCuenta(bool compra, qint64 idCuenta)
{
    // Built from the snapshot and not from DatosEditados: old and new differ in one account at
    // most, and edits pending in other controls are not stored along with it.
    TRContabDatos d = m_leido;
    (compra ? d.IdCtaDefCptosCompra : d.IdCtaDefCptosVenta) = idCuenta;
    QString motivo;
    if (!GrabarContabDatos(m_leido, d, motivo)) {
        MsjError(motivo);
        // On refusal the snapshot and the texts keep the previous account.
        return;
    }
    // Without this, the next save would compare against the old account, and DatosEditados would
    // bring its id back.
    m_leido = d;
    MostrarCuentas();
}

void TFrmContabDatos::ElegirCuenta(bool compra)
{
    // `id` goes in as the present account and comes back as the chosen one.
    qint64 id = compra ? m_leido.IdCtaDefCptosCompra : m_leido.IdCtaDefCptosVenta;
    const QString titulo = QStringLiteral("Seleccione una Cuenta para los Conceptos sin "
                                          "imputaciones ( %1 )")
                               .arg(compra ? QStringLiteral("Compra") : QStringLiteral("Venta"));
    // OK with no account chosen stores nothing; an assignment is removed only through
    // BorrarCuenta, which asks first.
    if (SeleccionarCuentaImputable(titulo, id, true) == QMessageBox::Ok && id != 0)
        GrabarCuenta(compra, id);
}

void TFrmContabDatos::BorrarCuenta(bool compra)
{
    if (MsjConfirmacion(QStringLiteral("Desea Eliminar la asignación ?")))
        GrabarCuenta(compra, 0);
}

bool TFrmContabDatos::Validar()
{
    const TRContabDatos editado = DatosEditados();
    QString motivo;
    // Receives the snapshot as well as the edited values, so that it can tell which ones changed.
    // A refusal shows the reason and leaves the snapshot as it was, so a later attempt compares
    // against the same values.
    if (!GrabarContabDatos(m_leido, editado, motivo)) {
        MsjError(motivo);
        return false;
    }
    m_leido = editado;
    return true;
}

bool TFrmContabDatos::TeclaDialogo(QKeyEvent *ev)
{
    // Esc is "Salir": pending edits are saved.
    return AtenderTecla(ev, { { Qt::Key_Escape, [this] { Aceptar(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

void MostrarContabDatos()
{
    // When the settings cannot be opened, no dialog is created.
    if (!AbrirContabDatos(false))
        return;
    // Declared before the dialog, so it lasts through the whole modal run and is destroyed after
    // it.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmContabDatos> f(PropietarioDialogo());
    f->Cargar();
    f.Ejecutar();
}
