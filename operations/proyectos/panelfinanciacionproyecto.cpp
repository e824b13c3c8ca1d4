/*
 * Manages a project's financing in three tabs: advances with the agreed total, expenses, and the
 * instalment plan in numbered packs. It works on the project held by the editor, so Cargar must
 * supply that editor before any action is used. Refrescar fills the controls from the editor's
 * project and computes Totales, and habilitarCuotas then derives Reglas and decides what may be
 * touched. Most actions ask for their data in dialogs, write to the database and emit
 * ProyectoCambiado instead of updating the panel themselves. Totales and Reglas therefore describe
 * the state at the last refresh.
 */
#include "operations/proyectos/panelfinanciacionproyecto.h"

#include "accounts/financiacion/financiacion.h"
#include "accounts/pantalla/frmfinanciacionabm.h"
#include "articles/pantalla/formsarticulos.h"
#include "companies/empresa.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/proyectos/dialogosproyectos.h"
#include "operations/proyectos/frmproyectosabm.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/afectaciones.h"
#include "vouchers/anulacion.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton *Boton(QWidget *padre, const char *leyenda, const QString &nombre)
{
    auto *b = new QPushButton(QString::fromUtf8(leyenda), padre);
    b->setObjectName(nombre);
    return b;
}

// Both the advances and the expenses grid use these six columns; mostrarComprobantes fills them by
// position, so its list of texts must keep the same order.
QTableWidget *GrillaComprobantes(QWidget *padre, const char *nombre)
{
    QTableWidget *g = CrearGrillaLectura(
        { QStringLiteral("Fecha"), QStringLiteral("Nro."), QStringLiteral("Total"),
            QStringLiteral("Saldo"), QStringLiteral("Comisión"), QStringLiteral("Estado") },
        padre);
    g->setObjectName(QLatin1String(nombre));
    return g;
}

// A tab with its grid, buttons and total.
QWidget *TabComprobantes(QTabWidget *padre, const QString &titulo, QTableWidget *grilla,
    std::initializer_list<QPushButton *> botones, QLabel *total, QLayout *arriba = nullptr)
{
    auto *tab = new QWidget(padre);
    auto *v = new QVBoxLayout(tab);
    if (arriba)
        v->addLayout(arriba);
    // The controls were created as children of the whole panel, before the tabs existed, and move
    // to their tab here. SoloLectura relies on this, because it looks for buttons and edits among
    // the children of each tab.
    grilla->setParent(tab);
    v->addWidget(grilla, 1);
    auto *h = new QHBoxLayout;
    for (QPushButton *b : botones) {
        b->setParent(tab);
        h->addWidget(b);
    }
    h->addStretch();
    v->addLayout(h);
    total->setParent(tab);
    v->addWidget(total);
    padre->addTab(tab, titulo);
    return tab;
}

} // namespace

// The initializer list creates most controls on the panel itself, and the body then distributes
// them among the tabs. The controls of the packs are the exception: they are created in a loop,
// directly on the plan's tab.
TPanelFinanciacionProyecto::TPanelFinanciacionProyecto(QWidget *padre)
    : QTabWidget(padre)
    , EditSenia(CrearControl<QLineEdit>(this, "EditSenia"))
    , BtnConfirmarSenia(Boton(this, "Confirmar", QStringLiteral("BtnConfirmarSenia")))
    , BtnModificarSenia(Boton(this, "Modificar", QStringLiteral("BtnModificarSenia")))
    , LblVenceAnticipo(new QLabel(this))
    , BtnVenceAnticipo(Boton(this, "...", QStringLiteral("BtnVenceAnticipo")))
    , LblDiasAnticipo(CrearControl<QLabel>(this, "LblDiasAnticipo"))
    , GridAnticipos(GrillaComprobantes(this, "GridAnticipos"))
    , BtnAgregarAnticipo(Boton(this, "Agregar", QStringLiteral("BtnAgregarAnticipo")))
    , BtnEliminaAnticipo(Boton(this, "&Elimina", QStringLiteral("BtnEliminaAnticipo")))
    , BtnComisionAnticipo(Boton(this, "Asignar Comision", QStringLiteral("BtnComisionAnticipo")))
    , LblTotalAnticipos(CrearControl<QLabel>(this, "LblTotalAnticipos"))
    , GridGastos(GrillaComprobantes(this, "GridGastos"))
    , BtnAgregarGasto(Boton(this, "Agregar", QStringLiteral("BtnAgregarGasto")))
    , BtnEliminaGasto(Boton(this, "&Elimina", QStringLiteral("BtnEliminaGasto")))
    , BtnComisionGasto(Boton(this, "Asignar Comision", QStringLiteral("BtnComisionGasto")))
    , LblTotalGastos(CrearControl<QLabel>(this, "LblTotalGastos"))
    , DtPrimerVence(CrearControl<QDateEdit>(this, "DtPrimerVence"))
    , LblPrimerVenceLetras(CrearControl<QLabel>(this, "LblPrimerVenceLetras"))
    , LblTotalFinanciado(CrearControl<QLabel>(this, "LblTotalFinanciado"))
    , BtnEliminaPack(
          Boton(this, "&Elimina último pack de Cuotas", QStringLiteral("BtnEliminaPack")))
{
    setObjectName(QStringLiteral("Financiacion"));
    DtPrimerVence->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtPrimerVence->setCalendarPopup(true);

    auto *senia = new QGridLayout;
    senia->addWidget(new QLabel(QStringLiteral("Total de Anticipo pactado"), this), 0, 0);
    senia->addWidget(EditSenia, 0, 1);
    senia->addWidget(BtnConfirmarSenia, 0, 2);
    senia->addWidget(BtnModificarSenia, 0, 3);
    senia->addWidget(new QLabel(QStringLiteral("Fecha vencimiento Anticipo :"), this), 1, 0);
    senia->addWidget(LblVenceAnticipo, 1, 1);
    senia->addWidget(BtnVenceAnticipo, 1, 2);
    senia->addWidget(LblDiasAnticipo, 2, 0, 1, 4);
    TabAnticipos = TabComprobantes(this, QStringLiteral("Anticipos"), GridAnticipos,
        { BtnAgregarAnticipo, BtnEliminaAnticipo, BtnComisionAnticipo }, LblTotalAnticipos, senia);
    TabGastos = TabComprobantes(this, QStringLiteral("Gastos"), GridGastos,
        { BtnAgregarGasto, BtnEliminaGasto, BtnComisionGasto }, LblTotalGastos);

    TabPlan = CrearControl<QWidget>(this, "TabPlan");
    auto *plan = new QGridLayout(TabPlan);
    // Packs are numbered from 1 in the object names, in GenerarPack and in Reglas.PackHabilitado,
    // while arrays and grid rows start at 0. Pack 1 is thus index 0 and row 0.
    for (int n = 1; n <= kPacksCuotas; ++n) {
        const size_t i = size_t(n - 1);
        SpinCantCuotas[i] = new QSpinBox(TabPlan);
        SpinCantCuotas[i]->setObjectName(QStringLiteral("SpinCantCuotas%1").arg(n));
        SpinCantCuotas[i]->setRange(0, 999);
        EditImpCuotas[i] = new QLineEdit(TabPlan);
        EditImpCuotas[i]->setObjectName(QStringLiteral("EditImpCuotas%1").arg(n));
        BtnGenerar[i] = Boton(TabPlan, "Generar", QStringLiteral("BtnGenerar%1").arg(n));
        plan->addWidget(SpinCantCuotas[i], n - 1, 0);
        plan->addWidget(new QLabel(QStringLiteral("Cuotas de"), TabPlan), n - 1, 1);
        plan->addWidget(EditImpCuotas[i], n - 1, 2);
        plan->addWidget(BtnGenerar[i], n - 1, 3);
    }
    auto *vence = new QHBoxLayout;
    vence->addWidget(new QLabel(QStringLiteral("Primer Cuota Vence :"), TabPlan));
    DtPrimerVence->setParent(TabPlan);
    vence->addWidget(DtPrimerVence);
    LblPrimerVenceLetras->setParent(TabPlan);
    vence->addWidget(LblPrimerVenceLetras, 1);
    // Packs fill rows 0 to kPacksCuotas - 1, so the due date takes row kPacksCuotas and the total
    // goes one below.
    plan->addLayout(vence, kPacksCuotas, 0, 1, 4);
    LblTotalFinanciado->setParent(TabPlan);
    plan->addWidget(LblTotalFinanciado, kPacksCuotas + 1, 0, 1, 3);
    BtnEliminaPack->setParent(TabPlan);
    plan->addWidget(BtnEliminaPack, kPacksCuotas + 1, 3);
    addTab(TabPlan, QStringLiteral("Plan de Cuotas"));

    // Advances and expenses share their handlers and differ just in the voucher type passed, which
    // also selects the grid and the wording.
    ConectarClics(this,
        { { BtnConfirmarSenia, &TPanelFinanciacionProyecto::ConfirmarSenia },
            { BtnModificarSenia, &TPanelFinanciacionProyecto::ModificarSenia },
            { BtnVenceAnticipo, &TPanelFinanciacionProyecto::CambiarVenceAnticipo },
            { BtnAgregarAnticipo, [this] { NuevoAnticipoGasto(TipoCmp::Anticipo); } },
            { BtnAgregarGasto, [this] { NuevoAnticipoGasto(TipoCmp::Gasto); } },
            { BtnEliminaAnticipo, [this] { EliminarAnticipoGasto(TipoCmp::Anticipo); } },
            { BtnEliminaGasto, [this] { EliminarAnticipoGasto(TipoCmp::Gasto); } },
            { BtnComisionAnticipo, [this] { ComisionAnticipoGasto(TipoCmp::Anticipo); } },
            { BtnComisionGasto, [this] { ComisionAnticipoGasto(TipoCmp::Gasto); } },
            { BtnEliminaPack, &TPanelFinanciacionProyecto::EliminarUltimoPack } });
    // The number n is captured by value, so each button keeps its own pack; a reference would
    // refer to a loop variable that no longer exists at the click.
    for (int n = 1; n <= kPacksCuotas; ++n)
        connect(
            BtnGenerar[size_t(n - 1)], &QPushButton::clicked, this, [this, n] { GenerarPack(n); });
    // Listens to editingFinished and not to a change of date, so the setDate in Refrescar does not
    // write the loaded value back. The date is saved just while an editor is set and the rules
    // leave it open.
    connect(DtPrimerVence, &QDateEdit::editingFinished, this, [this] {
        if (m_editor && Reglas.PrimerVenceHabilitado)
            GrabarColumnaProyecto(
                m_editor->IdCompProy, QStringLiteral("FechaVenceCuotas"), DtPrimerVence->date());
    });
}

// Stores the editor and returns to the first tab without filling anything; the data appears with
// Refrescar.
void TPanelFinanciacionProyecto::Cargar(TFrmProyectosABM *editor)
{
    m_editor = editor;
    setCurrentIndex(0);
}

// The pack n must be between 1 and kPacksCuotas: with 0, the index n - 1 would turn into a huge
// unsigned number.
int TPanelFinanciacionProyecto::CantidadTipeada(int n) const
{
    return SpinCantCuotas[size_t(n - 1)]->value();
}

// Empty or unreadable text gives a zero amount, which GenerarPack then refuses.
TImporte TPanelFinanciacionProyecto::ImporteTipeado(int n) const
{
    return TImporte::ParseUsuario(EditImpCuotas[size_t(n - 1)]->text()).value_or(TImporte());
}

// Works in two steps: it first obtains the ids of the vouchers of that type linked to the project,
// then reads those vouchers by id, oldest first.
void TPanelFinanciacionProyecto::mostrarComprobantes(QTableWidget *grilla, quint8 tipo)
{
    // Cleared before the early return, so a project without such vouchers shows an empty grid.
    grilla->setRowCount(0);
    QString ids;
    if (!m_editor
        || !GetIdsComprobantesAfectantes(
            qint32(m_editor->IdCompProy), SetOfTipoComprobante { tipo }, ids))
        return;
    // The ids become part of the SQL text inside the IN, so this runs just after
    // GetIdsComprobantesAfectantes has reported success.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT F.Id_Comprobante, F.Fecha, F.NroPtoVta, "
                                            "F.NroComprobante, F.Total, F.Saldo, "
                                            "F.ImporteComisionVendedor,"),
        QStringLiteral("       GetNombreEstado(F.Estado)AS EstadoSTR"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE (Id_Comprobante IN %1)").arg(ids),
        QStringLiteral("   AND ") + FiltroPtosVtaDenegados(43, QStringLiteral("F")),
        QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante") });
    q->open();
    const QString mascara = GetMascaraImporte();
    for (q->first(); !q->eof(); q->next()) {
        const int fila = grilla->rowCount();
        grilla->insertRow(fila);
        const QStringList textos {
            FechaAQDate(FechaCampo(*q, "Fecha")).toString(QStringLiteral("dd/MM/yy")),
            FormatearNroLegal(TextoCampo(*q, "NroPtoVta"), TextoCampo(*q, "NroComprobante")),
            FormatearNumero(mascara, ImporteCampo(*q, "Total")),
            FormatearNumero(mascara, ImporteCampo(*q, "Saldo")),
            FormatearNumero(mascara, ImporteCampo(*q, "ImporteComisionVendedor")),
            TextoCampo(*q, "EstadoSTR")
        };
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            // The voucher id goes with each cell; IdFila takes it from the first column of the
            // current row.
            item->setData(Qt::UserRole, EnteroCampo(*q, "Id_Comprobante"));
            grilla->setItem(fila, c, item);
        }
    }
    if (grilla->rowCount() > 0)
        grilla->setCurrentCell(0, 0);
}

// The order matters: habilitarCuotas comes last because it looks at the rows of the advances grid,
// at Totales and at the visibility of controls filled here. Without an editor nothing is done.
void TPanelFinanciacionProyecto::Refrescar()
{
    if (!m_editor)
        return;
    const TRProyecto &p = m_editor->Proy;
    mostrarComprobantes(GridAnticipos, TipoCmp::Anticipo);
    mostrarComprobantes(GridGastos, TipoCmp::Gasto);
    Totales = CalcularTotalesProyecto(p);
    EditSenia->setText(p.ImpSenia.toStringSistema(GetDecimalesImporte()));
    LblVenceAnticipo->setText(
        FechaAQDate(p.FechaVenceAnticipo).toString(QStringLiteral("dd/MM/yyyy")));
    // The days are counted against the server's clock, so a wrong date on the workstation does not
    // change the text.
    LblDiasAnticipo->setText(QStringLiteral("Debe ser completada en ")
        + QString::number(DiasEntreFechas(p.FechaVenceAnticipo, GetFechaHoraServidor()))
        + QStringLiteral(" días"));
    // The remainder shown is the same figure NuevoAnticipoGasto uses as the ceiling for a new
    // advance.
    LblTotalAnticipos->setText(QStringLiteral("Total Pagado de Anticipo : ")
        + Pesos(Totales.TtlAnticipos) + QStringLiteral(" , restan para Activar Financiación : ")
        + Pesos(Totales.RestoAnticipo(p)));
    LblTotalGastos->setText(
        QStringLiteral("Total Pagado de Gastos   : ") + Pesos(Totales.TtlGastos));
    LblTotalFinanciado->setText(QStringLiteral("Total financiado : ") + Pesos(Totales.TtlEnCuotas)
        + QStringLiteral(" en ") + QString::number(Totales.CantTtlCuotas)
        + QStringLiteral(" cuotas"));
    // A pack without an amount shows an empty edit in place of a zero; the count is shown even
    // when it is 0.
    for (int n = 1; n <= kPacksCuotas; ++n) {
        SpinCantCuotas[size_t(n - 1)]->setValue(p.CantCuotas[size_t(n - 1)]);
        EditImpCuotas[size_t(n - 1)]->setText(p.ImpCuotas[size_t(n - 1)].EsCero()
                ? QString()
                : p.ImpCuotas[size_t(n - 1)].toStringSistema(2));
    }
    DtPrimerVence->setDate(FechaAQDate(p.FechaVenceCuotas));
    LblPrimerVenceLetras->setText(FechaEnLetras(p.FechaVenceCuotas));
    habilitarCuotas();
}

// Uses the editor without checking it, so callers must make sure that there is one, as Refrescar
// and SoloLectura do.
void TPanelFinanciacionProyecto::habilitarCuotas()
{
    const TRProyecto &p = m_editor->Proy;
    // The decision about packs, first due date and deletion is taken in ReglasCuotasProyecto, from
    // the project, its totals, the user's rank and the number of instalments already linked. The
    // result stays in a member because the date's handler consults it later.
    Reglas = ReglasCuotasProyecto(p, Totales, EsSupervisor(), TienePerfil(SetOfByte { 1 }, false),
        ContarAfectacionesTipo(qint32(p.IdComp), TipoCmp::Cuota));
    // True while no advance has been agreed. With ImpSenia at 0 the edit is open and Confirmar is
    // shown; with 50000 the edit is locked, Confirmar is hidden and Modificar appears, for profile
    // 1 alone.
    const bool senia = p.ImpSenia.EsCero();
    EditSenia->setEnabled(senia && !m_soloLectura);
    BtnConfirmarSenia->setVisible(senia);
    BtnModificarSenia->setVisible(!senia && TienePerfil(SetOfByte { 1 }, false));
    BtnAgregarAnticipo->setEnabled(!m_soloLectura);
    BtnEliminaAnticipo->setEnabled(!m_soloLectura && GridAnticipos->rowCount() > 0);
    setTabEnabled(indexOf(TabPlan), Reglas.PlanHabilitado && !m_soloLectura);
    for (int n = 1; n <= kPacksCuotas; ++n) {
        // One pack at most is open at a time. If PackHabilitado is 2, the second row accepts data
        // and the others are locked; a number outside the range locks them all, as does read-only
        // mode.
        const bool abierta = n == Reglas.PackHabilitado && !m_soloLectura;
        SpinCantCuotas[size_t(n - 1)]->setEnabled(abierta);
        EditImpCuotas[size_t(n - 1)]->setEnabled(abierta);
        BtnGenerar[size_t(n - 1)]->setEnabled(abierta);
    }
    DtPrimerVence->setEnabled(Reglas.PrimerVenceHabilitado && !m_soloLectura);
    // The date in words takes over when the date cannot be edited. isEnabled is also false when
    // the tab that contains the control is disabled, so the words are shown in that case too.
    LblPrimerVenceLetras->setVisible(!DtPrimerVence->isEnabled());
    BtnEliminaPack->setVisible(Reglas.EliminaPackVisible);
}

// The flag is stored first because habilitarCuotas reads it. The loop covers the buttons and edits
// of the first two tabs, and habilitarCuotas runs after it so that it has the last word on the
// controls it governs, including those of the plan.
void TPanelFinanciacionProyecto::SoloLectura(bool soloLectura)
{
    m_soloLectura = soloLectura;
    for (QWidget *w : std::initializer_list<QWidget *> { TabAnticipos, TabGastos })
        for (QWidget *hijo : w->findChildren<QWidget *>())
            if (qobject_cast<QPushButton *>(hijo) || qobject_cast<QLineEdit *>(hijo))
                hijo->setEnabled(!soloLectura && hijo->isEnabled());
    if (m_editor)
        habilitarCuotas();
}

void TPanelFinanciacionProyecto::ConfirmarSenia()
{
    const std::optional<TImporte> senia = TImporte::ParseUsuario(EditSenia->text());
    // Unreadable text and negative amounts are refused, but zero is accepted; it leaves the
    // project as one with no agreed advance, which habilitarCuotas shows as still open.
    if (!senia || *senia < TImporte()) {
        MsjError(QStringLiteral("El anticipo pactado no es un importe válido."));
        return;
    }
    // Rounded before the question, so the amount the user confirms is exactly the one stored.
    const TImporte importe = importes::RedondearDecimales(GetDecimalesImporte(), *senia);
    if (!MsjConfirmacion(
            QStringLiteral("Establecer como anticipo pactado el valor de ") + Pesos(importe)))
        return;
    QString texto = importe.toString();
    if (GrabarColumnaProyecto(m_editor->IdCompProy, QStringLiteral("ImpSenia"), texto))
        emit ProyectoCambiado();
}

// Just reopens the edit and swaps the two buttons; nothing is saved until Confirmar is pressed.
// The next pass through habilitarCuotas sets them back according to the stored amount.
void TPanelFinanciacionProyecto::ModificarSenia()
{
    EditSenia->setEnabled(true);
    BtnConfirmarSenia->setVisible(true);
    BtnModificarSenia->setVisible(false);
    EditSenia->setFocus();
}

void TPanelFinanciacionProyecto::CambiarVenceAnticipo()
{
    TDateTime fecha = m_editor->Proy.FechaVenceAnticipo;
    if (!DialogosProyectos().PedirFecha(
            QStringLiteral("Nueva fecha de vencimiento del Anticipo"), fecha))
        return;
    // The signal is sent just when the date was saved; the label keeps the old date until the
    // panel is refreshed.
    if (GrabarColumnaProyecto(
            m_editor->IdCompProy, QStringLiteral("FechaVenceAnticipo"), FechaAQDate(fecha)))
        emit ProyectoCambiado();
}

// The financial properties form receives the current parameter set and returns another id in nuevo
// when a new set was created. If it stays at 0 or equals the current one, there is nothing to
// apply.
void TPanelFinanciacionProyecto::Parametros()
{
    qint64 nuevo = 0;
    MostrarFinanciacionABM(QStringLiteral("Propiedades Financieras de ")
            + GetNombreAbrevComprobanteXId(qint32(m_editor->IdCompProy)),
        m_editor->IdFinanParamProy, nuevo);
    if (nuevo == 0 || nuevo == m_editor->IdFinanParamProy)
        return;
    if (!MsjConfirmacion(QStringLiteral("Se han creado nuevos parametros de financiación, \rdesea "
                                        "aplicar estos parametros, a los comprobantes impagos del "
                                        "Proyecto ?")))
        return;
    // The editor's id changes just after the new set is linked to the project, because later
    // advances, expenses and packs are generated with that id.
    if (InsertarFinanciacionParamComprobante(m_editor->IdCompProy, nuevo))
        m_editor->IdFinanParamProy = nuevo;
    AplicarFinanciacionImpagos(m_editor->IdCompProy, nuevo);
}

namespace {

// Returns 0 when there is no current row or its first cell is missing; the handlers take that as
// nothing chosen.
qint32 IdFila(const QTableWidget *g)
{
    const QTableWidgetItem *item = g->currentRow() < 0 ? nullptr : g->item(g->currentRow(), 0);
    return item ? qint32(item->data(Qt::UserRole).toLongLong()) : 0;
}

} // namespace

// Asks for date and amount, checks the ceiling and asks for confirmation; nothing is written
// before that point. The voucher is then recorded and, if that worked, its payment follows.
void TPanelFinanciacionProyecto::NuevoAnticipoGasto(quint8 tipo)
{
    const bool anticipo = tipo == TipoCmp::Anticipo;
    // Drops the time of day, so the dialog proposes today's date alone.
    TDateTime fecha = std::floor(GetFechaHoraServidor());
    if (!DialogosProyectos().PedirFecha(anticipo ? QStringLiteral("Fecha del Anticipo")
                                                 : QStringLiteral("Fecha del Comprobante Gasto"),
            fecha))
        return;
    TImporte importe;
    // An accepted amount of zero ends the operation just like a cancel.
    if (!DialogosProyectos().PedirImporte(
            anticipo ? QStringLiteral("Importe del Anticipo") : QStringLiteral("Importe del Gasto"),
            importe)
        || importe.EsCero())
        return;
    const TRProyecto &p = m_editor->Proy;
    // The ceiling applies to advances, and just when a total has been agreed; expenses have none.
    // With 300 remaining, an advance of 300 passes and one of 301 is refused with the message.
    if (anticipo && !p.ImpSenia.EsCero() && importe > Totales.RestoAnticipo(p)) {
        MsjError(MensajeSuperaAnticipo(importe, Totales.RestoAnticipo(p)));
        return;
    }
    if (!MsjConfirmacion(
            (anticipo ? QStringLiteral("Seguro de generar un anticipo por ")
                      : QStringLiteral("Seguro de generar un Comprobante de Gasto por "))
            + Pesos(importe)))
        return;
    const qint32 id = GrabarAnticipoGasto(p, tipo, fecha, importe, m_editor->IdFinanParamProy);
    // An id of 0 means that the voucher was not recorded, so there is nothing to pay. The signal
    // is sent in both cases.
    if (id != 0)
        PagarAnticipoGasto(id);
    emit ProyectoCambiado();
}

namespace {

// The advance or expense chosen in its grid: its id (0 for none) and the name the messages
// give it ("Anticipo" or "Gasto" and its number).
qint32 anticipoGastoElegido(const QTableWidget *g, bool anticipo, QString &nombre)
{
    const qint32 id = IdFila(g);
    // Column 1 holds the voucher number. With no row chosen the name is left as it came, and both
    // callers leave before using it.
    if (id != 0)
        nombre = (anticipo ? QStringLiteral("Anticipo ") : QStringLiteral("Gasto "))
            + g->item(g->currentRow(), 1)->text();
    return id;
}

} // namespace

void TPanelFinanciacionProyecto::EliminarAnticipoGasto(quint8 tipo)
{
    const bool anticipo = tipo == TipoCmp::Anticipo;
    QString nombre;
    const qint32 id = anticipoGastoElegido(anticipo ? GridAnticipos : GridGastos, anticipo, nombre);
    // The id is tested first, so the question is not asked with an empty name when the grid has no
    // selection.
    if (id == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar ") + nombre + QStringLiteral(" ?")))
        return;
    AnularEliminarComprobante(id, true, false, 22);
    emit ProyectoCambiado();
}

// A seller is required: cancelling that choice shows a notice and stops. Cancelling the amount
// stops silently, and an amount of zero is passed on, unlike in NuevoAnticipoGasto.
void TPanelFinanciacionProyecto::ComisionAnticipoGasto(quint8 tipo)
{
    const bool anticipo = tipo == TipoCmp::Anticipo;
    QString nombre;
    const qint32 id = anticipoGastoElegido(anticipo ? GridAnticipos : GridGastos, anticipo, nombre);
    if (id == 0)
        return;
    TREmpresa vendedor;
    if (!DialogosProyectos().ElegirEmpresa(QStringLiteral("Seleccione Vendedor"), 'V', vendedor)) {
        MsjInformacion(QStringLiteral("Debe asignar un vendedor."));
        return;
    }
    TImporte importe;
    if (!DialogosProyectos().PedirImporte(
            QStringLiteral("Importe de comision del ") + nombre, importe))
        return;
    if (GrabarComisionAnticipo(id, vendedor.IdEmpresa, importe))
        MsjInformacion(QStringLiteral("Comsión generada correctamente"));
    emit ProyectoCambiado();
}

// Generates the instalments of pack n from what is typed in its row. The checks for zero leave the
// row as it is, so that it can be corrected, whereas declining the question or the date clears it.
void TPanelFinanciacionProyecto::GenerarPack(int n)
{
    const int cantidad = CantidadTipeada(n);
    const TImporte importe = ImporteTipeado(n);
    if (cantidad == 0) {
        MsjError(QStringLiteral("La cantidad de cuotas no puede ser cero(0)"));
        return;
    }
    // Text that could not be read as an amount also arrives here as zero and gets this same
    // message.
    if (importe.EsCero()) {
        MsjError(QStringLiteral("el Importe de las cuotas no puede ser cero(0)"));
        return;
    }
    const auto limpiar = [this, n] {
        SpinCantCuotas[size_t(n - 1)]->setValue(0);
        EditImpCuotas[size_t(n - 1)]->clear();
    };
    // The question shows the product and not the single instalment: 12 instalments of 1500 are
    // announced as 18000.
    if (!MsjConfirmacion(QStringLiteral("Seguro de imputar ") + Pesos(importe * cantidad)
            + QStringLiteral(" en ") + QString::number(cantidad) + QStringLiteral(" Cuotas?."))) {
        limpiar();
        return;
    }
    // Just the first pack asks for a due date, starting from the one stored in the project; for
    // later packs vence is passed on as 0.
    TDateTime vence = 0;
    if (n == 1) {
        vence = m_editor->Proy.FechaVenceCuotas;
        if (!DialogosProyectos().PedirFecha(
                QStringLiteral("Confirme vencimiento Primer Cuota"), vence)) {
            limpiar();
            return;
        }
    }
    if (GenerarPackCuotas(
            m_editor->IdCompProy, n, cantidad, importe, vence, m_editor->IdFinanParamProy))
        MsjInformacion(QStringLiteral("Se han generado ") + QString::number(cantidad)
            + QStringLiteral(" exitosamente."));
    emit ProyectoCambiado();
}

// When the pack is deleted the editor itself is accepted, so the panel is not refreshed; when it
// is not, the signal is sent and the editor stays open.
void TPanelFinanciacionProyecto::EliminarUltimoPack()
{
    if (EliminarUltimoPackCuotas(m_editor->IdCompProy))
        m_editor->accept();
    else
        emit ProyectoCambiado();
}
