/*
 * Shows the cards beside the plans of the current card, with a panel under the plans to add or
 * change one. m_idPlanEditado drives the form: Nuevo and Edita set it, GrabarPlan chooses between
 * insert and update by it, and Botones derives from it what is enabled and visible. Both queries
 * only read; plans are written by separate statements, so the plan list is reopened after a write.
 * Moving to another card drops an edit in progress and reloads the plans.
 */
#include "treasury/pantalla/frmtarjetasplanesabm.h"

#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/bancostarjetas.h"
#include "treasury/pantalla/grillastesoreria.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmTarjetasPlanesABM::TFrmTarjetasPlanesABM(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmTarjetasPlanesABM");
    setWindowTitle(QStringLiteral("ABM de Planes con Tarjetas de Credito"));
    MyQTarjetas = CrearConsultaLectura(this, "MyQTarjetas");
    MyQTarjetas->setSql({ QStringLiteral("SELECT Id_Tarjeta, CodigoTarjeta, NombreTarjeta "
                                         "FROM Tarjetas ORDER BY NombreTarjeta") });
    // The system filter is built into the text once, in the constructor; only :tarjeta changes
    // afterwards, and AbrirPlanes binds it before each opening.
    MyQPlanes = CrearConsultaLectura(this, "MyQPlanes");
    MyQPlanes->setSql({ QStringLiteral("SELECT Id_TarjetaPlan, NroPlan, Cuotas, PorcInteres "
                                       "FROM TarjetasPlanes"),
        QStringLiteral("WHERE (Id_Tarjeta = :tarjeta) AND ") + ArmaFiltroSistema(0x23),
        QStringLiteral("ORDER BY NroPlan") });

    GrdTarjetas = CrearGrillaLectura(this, "GrdTarjetas");
    GrdPlanes = CrearGrillaLectura(this, "GrdPlanes");
    PnlEdicion = CrearControl<QWidget>(this, "PnlEdicion");
    EdCuotas = CrearControl<QSpinBox>(PnlEdicion, "EdCuotas");
    // setValue clamps to this range, so a plan stored with 0 instalments would be shown by Edita
    // as 1.
    EdCuotas->setRange(1, 999);
    EdInteres = CrearEdit(PnlEdicion, "EdInteres", 20);
    BtnOk = CrearBoton(PnlEdicion, "BtnOk", QStringLiteral("&Ok"));
    BtnCancela = CrearBoton(PnlEdicion, "BtnCancela", QStringLiteral("Ca&ncela"));
    DisponerFilas(PnlEdicion,
        { { "Cantidad de Cuotas :", EdCuotas }, { "Interes :", EdInteres },
            { "", { BtnOk, BtnCancela } } });
    PnlEdicion->setVisible(false);

    auto *grillas = new QHBoxLayout;
    grillas->addWidget(GrdTarjetas, 1);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(GrdPlanes, 1);
    derecha->addWidget(PnlEdicion);
    grillas->addLayout(derecha, 1);
    raiz->addLayout(grillas, 1);
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo") },
            { BtnEdita, "BtnEdita", QStringLiteral("&Edita") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") },
            { BtnSalir, "BtnSalir", QStringLiteral("&Salir") } }));

    // GrabarPlan's result is dropped here: when it is false the panel is still open, which is all
    // the user needs.
    ConectarClics(this,
        { { BtnNuevo, &TFrmTarjetasPlanesABM::Nuevo }, { BtnEdita, &TFrmTarjetasPlanesABM::Edita },
            { BtnElimina, &TFrmTarjetasPlanesABM::Elimina }, { BtnSalir, &QDialog::reject },
            { BtnOk, [this] { GrabarPlan(); } },
            { BtnCancela, &TFrmTarjetasPlanesABM::CancelarPlan } });
    resize(720, 420);
}

void TFrmTarjetasPlanesABM::Abrir()
{
    MyQTarjetas->open();
    MostrarColumnasGrilla(MyQTarjetas, GrdTarjetas,
        { { "CodigoTarjeta", "Codigo" }, { "NombreTarjeta", "Tarjeta" } });
    // Connected after the query is open, so the opening itself does not load plans through it; the
    // first load is the explicit call below.
    connect(MyQTarjetas, &platform::Dataset::afterScroll, this, [this] {
        // The edit belongs to the card just left. Kept open, a new plan would be inserted under
        // the card now current, because GrabarPlan reads the card when it saves.
        if (m_idPlanEditado >= 0)
            CancelarPlan();
        AbrirPlanes();
    });
    AbrirPlanes();
}

// 0 stands for no card: AbrirPlanes binds it as the parameter and Nuevo refuses to start.
qint64 TFrmTarjetasPlanesABM::IdTarjetaActual() const
{
    return MyQTarjetas->isActive() && !MyQTarjetas->isEmpty()
        ? EnteroCampo(*MyQTarjetas, "Id_Tarjeta")
        : 0;
}

void TFrmTarjetasPlanesABM::AbrirPlanes()
{
    // Closed first so that the new card id takes effect on the next open; the columns are set up
    // after it, when the fields are there.
    MyQPlanes->close();
    MyQPlanes->paramByName(QStringLiteral("tarjeta")).setAsInteger(IdTarjetaActual());
    MyQPlanes->open();
    MostrarColumnasGrilla(MyQPlanes, GrdPlanes,
        { { "NroPlan", "Nro.Plan" }, { "Cuotas", "Cant.Cuotas" }, { "PorcInteres", "Interes %" } });
    MyQPlanes->fieldByName(QStringLiteral("PorcInteres"))
        .setDisplayFormat(QStringLiteral("% ,0.00;%-,0.00"));
    // The new card may have no plans, which changes what Edita and Elimina allow.
    Botones();
}

// Has to run after each change of m_idPlanEditado or of the plans. The card grid is locked during
// an edit, but the plan grid is not: moving in it is harmless to the save, which goes by the id
// kept in m_idPlanEditado and not by the current row.
void TFrmTarjetasPlanesABM::Botones()
{
    const bool hay = MyQPlanes->isActive() && !MyQPlanes->isEmpty();
    const bool editando = m_idPlanEditado >= 0;
    BtnNuevo->setEnabled(!editando && IdTarjetaActual() != 0);
    BtnEdita->setEnabled(!editando && hay);
    BtnElimina->setEnabled(!editando && hay);
    PnlEdicion->setVisible(editando);
    GrdTarjetas->setEnabled(!editando);
}

void TFrmTarjetasPlanesABM::Nuevo()
{
    if (IdTarjetaActual() == 0)
        return;
    // Only marks the plan as new; its number is not taken until GrabarPlan inserts it, so a
    // cancelled plan uses none.
    m_idPlanEditado = 0;
    EdCuotas->setValue(1);
    EdInteres->setText(QStringLiteral("0"));
    Botones();
    EdCuotas->setFocus();
}

void TFrmTarjetasPlanesABM::Edita()
{
    if (MyQPlanes->isEmpty())
        return;
    // The id is kept apart from the row because the update uses it later, wherever the plan grid's
    // cursor is by then.
    m_idPlanEditado = EnteroCampo(*MyQPlanes, "Id_TarjetaPlan");
    EdCuotas->setValue(int(EnteroCampo(*MyQPlanes, "Cuotas")));
    EdInteres->setText(ImporteCampo(*MyQPlanes, "PorcInteres").toStringSistema(2));
    Botones();
    EdCuotas->setFocus();
}

bool TFrmTarjetasPlanesABM::GrabarPlan()
{
    QString error;
    // Parsed before any statement runs: a bad interest is reported on its field, nothing is
    // written and the panel stays open.
    const auto interes = TImporte::ParseUsuario(EdInteres->text(), &error);
    if (!interes)
        return RechazarCampo(EdInteres, QStringLiteral("Interes : ") + error);
    const qint64 tarjeta = IdTarjetaActual();
    bool ok = false;
    // 0 means insert and a greater id means update; the buttons that open the panel set one or the
    // other.
    if (m_idPlanEditado == 0) {
        ok = EjecutarDtMod(
            { QStringLiteral("INSERT INTO TarjetasPlanes (Id_Entidad, Id_Sucursal, Id_Tarjeta, "
                             "FechaAlta, NroPlan, Cuotas, PorcInteres, Estado)"),
                QStringLiteral("VALUES (:ent, :suc, :tarjeta, NOW(), :nro, :cuotas, :interes, "
                               "20)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("ent")).setAsInteger(GetIdEntidad());
                q.paramByName(QStringLiteral("suc")).setAsInteger(GetIdSucursal());
                q.paramByName(QStringLiteral("tarjeta")).setAsInteger(tarjeta);
                // Numbered per card, at the moment the insert is bound.
                q.paramByName(QStringLiteral("nro")).setAsInteger(ProximoNroPlanTarjeta(tarjeta));
                q.paramByName(QStringLiteral("cuotas")).setAsInteger(EdCuotas->value());
                ImporteParam(q.paramByName(QStringLiteral("interes")), *interes);
            },
            QStringLiteral("No se pudo grabar el plan"));
    } else {
        // Card, number, entity and branch are left out of the update, so an edit changes just the
        // instalments and the interest.
        ok = EjecutarDtMod(
            { QStringLiteral("UPDATE TarjetasPlanes SET Cuotas = :cuotas, "
                             "PorcInteres = :interes WHERE Id_TarjetaPlan = :id") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("cuotas")).setAsInteger(EdCuotas->value());
                ImporteParam(q.paramByName(QStringLiteral("interes")), *interes);
                q.paramByName(QStringLiteral("id")).setAsInteger(m_idPlanEditado);
            },
            QStringLiteral("No se pudo grabar el plan"));
    }
    // m_idPlanEditado is untouched on failure, so the panel keeps what was typed and OK can be
    // tried again.
    if (!ok)
        return false;
    // Must precede AbrirPlanes, whose call to Botones reads it; the other way round the panel
    // would stay visible and the card grid locked.
    m_idPlanEditado = -1;
    AbrirPlanes();
    return true;
}

// Nothing was written during the edit, so the plans need no reopening.
void TFrmTarjetasPlanesABM::CancelarPlan()
{
    m_idPlanEditado = -1;
    Botones();
}

void TFrmTarjetasPlanesABM::Elimina()
{
    // The emptiness test comes first, so no question appears without a plan to delete.
    if (MyQPlanes->isEmpty() || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el plan?")))
        return;
    const qint64 id = EnteroCampo(*MyQPlanes, "Id_TarjetaPlan");
    MarcarEliminadoDtMod(
        "TarjetasPlanes", "Id_TarjetaPlan", id, QStringLiteral("No se pudo eliminar el plan"));
    // Reopened whether or not the marking succeeded, so the grid shows what the table holds.
    AbrirPlanes();
}

void MostrarTarjetasPlanesABM()
{
    TDialogoTemporal<TFrmTarjetasPlanesABM> dlg(PropietarioDialogo());
    dlg->Abrir();
    dlg.Ejecutar();
}
