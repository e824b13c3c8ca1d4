/*
 * Runs the expedition board: the vouchers in one state, filtered by carrier and company, with the
 * selected row's company and its time in the state below. Preparar fills the filters, makes the
 * first query and starts the clock. Changing a filter only enables BtnConsultar;
 * ConsultarExpedicion does the reload. Moving through the query refreshes the detail by way of
 * MostrarDetalle, and the timer keeps the elapsed time running. Editing and deleting act on the
 * state that was listed, not on the one in the combo, and then query again.
 */
#include "operations/expedicion/frmexpedicionppal.h"

#include "companies/dtmodempresas.h"
#include "foundation/camposvisibles.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "foundation/teclasola.h"
#include "foundation/temporizador.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/expedicion/dialogosexpedicion.h"
#include "operations/expedicion/estadoexpedicion.h"
#include "operations/expedicion/expedicion.h"
#include "operations/expedicion/frmexpedicionestado.h"
#include "operations/expedicion/tableroexpedicion.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "session/permisos.h"
#include "session/usuarios.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The one state whose list offers BtnAunar, and then only when it has rows.
constexpr quint8 kEstadoAunable = 10;

// "hh:mm:ss", with the days before it once a day has gone by.
QString duracion(qint64 segundos)
{
    // A start later than DTServer gives a negative span, which is shown as 00:00:00.
    if (segundos < 0)
        segundos = 0;
    // 93784 seconds leave 1 day and 7384 seconds, shown as "1 d 02:03:04"; 86399 give "23:59:59"
    // with no day part.
    const qint64 dias = segundos / 86400;
    segundos %= 86400;
    const QString hms = QStringLiteral("%1:%2:%3")
                            .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
                            .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
                            .arg(segundos % 60, 2, 10, QLatin1Char('0'));
    return dias > 0 ? QString::number(dias) + QStringLiteral(" d ") + hms : hms;
}

} // namespace

TFrmExpedicionPpal::TFrmExpedicionPpal(QWidget *owner)
    : TFrmDlgSalida(owner, QStringLiteral("Expedición"), QStringLiteral("&Salir"))
{
    setObjectName(QStringLiteral("FrmExpedicionPpal"));
    MyQExpedicion = CrearConsultaLectura(this, "MyQExpedicion");

    auto *raiz = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    CboEstado = CrearControl<QComboBox>(this, "CboEstado");
    CboExpreso = CrearControl<QComboBox>(this, "CboExpreso");
    EdtFiltroEmpresa = CrearEdit(this, "EdtFiltroEmpresa", 60);
    EdtFiltroEmpresa->setReadOnly(true);
    BtnBuscarEmpresa = CrearBoton(this, "BtnBuscarEmpresa", QStringLiteral("..."));
    BtnLimpiarEmpresa = CrearBoton(this, "BtnLimpiarEmpresa", QStringLiteral("X"));
    BtnConsultar = CrearBoton(this, "BtnConsultar", QStringLiteral("Consultar"));
    filtros->addWidget(new QLabel(QStringLiteral("Estado :"), this));
    filtros->addWidget(CboEstado, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Expreso :"), this));
    filtros->addWidget(CboExpreso, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Empresa :"), this));
    filtros->addWidget(EdtFiltroEmpresa, 1);
    filtros->addWidget(BtnBuscarEmpresa);
    filtros->addWidget(BtnLimpiarEmpresa);
    filtros->addWidget(BtnConsultar);
    raiz->addLayout(filtros);

    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    raiz->addWidget(Grilla, 1);

    auto *detalle = new QHBoxLayout;
    EdtEmpresa = CrearEdit(this, "EdtEmpresa", 200);
    EdtEmpresa->setReadOnly(true);
    EdtTiempoEnEstado = CrearEdit(this, "EdtTiempoEnEstado", 30);
    EdtTiempoEnEstado->setReadOnly(true);
    detalle->addWidget(new QLabel(QStringLiteral("Empresa :"), this));
    detalle->addWidget(EdtEmpresa, 2);
    detalle->addWidget(new QLabel(QStringLiteral("Tiempo en Estado :"), this));
    detalle->addWidget(EdtTiempoEnEstado, 1);
    raiz->addLayout(detalle);

    auto *botones = CrearFilaBotones(this,
        { { BtnEditar, "BtnEditar", QStringLiteral("Editar [F4]") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") },
            { BtnAunar, "BtnAunar", QStringLiteral("Aunar en remito") } });
    botones->addStretch(1);
    botones->addLayout(FilaBotones());
    raiz->addLayout(botones);

    TimerCur = CrearTemporizador(QStringLiteral("TimerCur"));
    TimerCur->SetIntervalo(1000);
    // The server's time is read in Preparar and then advanced here by one second per tick, so the
    // elapsed time moves without asking the server each second.
    TimerCur->AlVencer = [this] {
        DTServer = DTServer.addSecs(1);
        MostrarTiempo();
    };

    ConectarClics(this,
        { { BtnEditar, &TFrmExpedicionPpal::Editar }, { BtnElimina, &TFrmExpedicionPpal::Elimina },
            { BtnAunar, &TFrmExpedicionPpal::Aunar },
            { BtnConsultar, [this] { ConsultarExpedicion(EstadoElegido()); } },
            { BtnBuscarEmpresa, &TFrmExpedicionPpal::ElegirEmpresa },
            { BtnLimpiarEmpresa, &TFrmExpedicionPpal::LimpiarEmpresa } });
    connect(CboEstado, &QComboBox::currentIndexChanged, this,
        &TFrmExpedicionPpal::EstadoElegidoCambiado);
    connect(CboExpreso, &QComboBox::currentIndexChanged, this,
        [this] { BtnConsultar->setEnabled(true); });
    // Any code that walks the query's cursor also triggers the detail lookup for the rows it
    // passes.
    connect(
        MyQExpedicion, &platform::Dataset::afterScroll, this, &TFrmExpedicionPpal::MostrarDetalle);
    connect(Grilla, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint32 id = IdComprobanteActual())
            DialogosExpedicion().AbrirComprobante(id);
    });
    resize(900, 560);
}

TFrmExpedicionPpal::~TFrmExpedicionPpal() = default;

// The order matters. DTServer comes first because opening the list can already show an elapsed
// time. The carrier combo and the company filter must be set before ConsultarExpedicion reads
// them, and since setting them enables BtnConsultar, the query has to follow to leave it disabled.
void TFrmExpedicionPpal::Preparar()
{
    DTServer = FechaAQDateTime(GetFechaHoraServidor());
    const quint8 primero = PrimerEstadoExpedicion();
    {
        // Without the blocker, filling the combo would fire EstadoElegidoCambiado and change the
        // button's caption before the user has chosen anything.
        QSignalBlocker bloqueo(CboEstado);
        CboEstado->clear();
        auto q
            = ConsultaDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM ExpedicionEstados"),
                QStringLiteral("WHERE Activo"), QStringLiteral("ORDER BY Secuencia") });
        q->open();
        for (q->first(); !q->eof(); q->next())
            CboEstado->addItem(TextoCampo(*q, "EstadoExp"), EnteroCampo(*q, "Id_EstadoExp"));
        // findData gives -1 when the first state is not among the active ones; the combo then
        // falls back to its first entry.
        CboEstado->setCurrentIndex(std::max(0, CboEstado->findData(primero)));
    }
    CboExpreso->clear();
    CboExpreso->addItems(ExpresosExpedicion());
    LimpiarEmpresa();
    ConsultarExpedicion(primero);
    TimerCur->Iniciar();
}

quint8 TFrmExpedicionPpal::EstadoElegido() const
{
    return quint8(CboEstado->currentData().toInt());
}

// 0 means there is no current row, either because nothing has been opened yet or because the list
// is empty. IdComprobanteActual follows the same rule, and callers test for 0 before acting.
qint64 TFrmExpedicionPpal::IdExpCompActual() const
{
    if (!MyQExpedicion->isActive() || MyQExpedicion->isEmpty())
        return 0;
    return EnteroCampo(*MyQExpedicion, "Id_ExpComp");
}

qint32 TFrmExpedicionPpal::IdComprobanteActual() const
{
    if (!MyQExpedicion->isActive() || MyQExpedicion->isEmpty())
        return 0;
    return qint32(EnteroCampo(*MyQExpedicion, "Id_Comprobante"));
}

void TFrmExpedicionPpal::ConsultarExpedicion(quint8 estado)
{
    PrepararTableroExpedicion(*MyQExpedicion, estado, CboExpreso->currentText(), FiltIdEmp);
    MyQExpedicion->open();
    // Kept apart from the combo, which the user may change without querying; Editar and Elimina
    // need the state the rows were listed for.
    m_estadoListado = estado;
    const QList<std::pair<const char *, QString>> columnas { { "FechaHoraAlta",
                                                                 QStringLiteral("Fecha Alta") },
        { "CompStr", QStringLiteral("Comprobante") }, { "CodEmpresa", QStringLiteral("Empresa") },
        { "Expreso", QStringLiteral("Expreso / Transporte") } };
    MostrarSoloCampos(*MyQExpedicion, columnas);
    MostrarEnGrilla(
        Grilla, MyQExpedicion, { CampoFormato("FechaHoraAlta", QStringLiteral("dd/mm/yy")) });
    BtnConsultar->setEnabled(false);
    BtnAunar->setVisible(!MyQExpedicion->isEmpty() && estado == kEstadoAunable);
}

void TFrmExpedicionPpal::EstadoElegidoCambiado()
{
    BtnConsultar->setEnabled(true);
    BtnConsultar->setText(QStringLiteral("Consultar Estado ") + CboEstado->currentText());
}

// Clears the previous row's values first, so an empty list shows no stale company and leaves no
// start date to count from.
void TFrmExpedicionPpal::MostrarDetalle()
{
    EdtEmpresa->clear();
    EdtTiempoEnEstado->clear();
    m_desdeEstado = QDateTime();
    if (IdComprobanteActual() == 0)
        return;
    // The customer and the state's start of this row alone: the list carries neither.
    const TDetalleTableroExpedicion d
        = DetalleTableroExpedicion(IdExpCompActual(), EnteroCampo(*MyQExpedicion, "Id_Empresa"));
    EdtEmpresa->setText(d.Empresa);
    m_desdeEstado = d.DesdeEstado;
    MostrarTiempo();
}

void TFrmExpedicionPpal::MostrarTiempo()
{
    if (IdComprobanteActual() == 0)
        return;
    // Without a valid start date the field stays blank instead of showing a misleading zero.
    EdtTiempoEnEstado->setText(
        m_desdeEstado.isValid() ? duracion(m_desdeEstado.secsTo(DTServer)) : QString());
}

void TFrmExpedicionPpal::ElegirEmpresa()
{
    TREmpresa e;
    if (!DialogosExpedicion().ElegirEmpresa(
            QStringLiteral("Seleccione Cliente"), ClasesEmpresa(QStringLiteral("C")), e)
        || e.IdEmpresa == 0)
        return;
    FiltIdEmp = e.IdEmpresa;
    EdtFiltroEmpresa->setText(ArmarCodNomEmpresa(e));
    BtnConsultar->setEnabled(true);
}

void TFrmExpedicionPpal::LimpiarEmpresa()
{
    // 0 stands for no company filter; the query takes this id, not the text in the edit.
    FiltIdEmp = 0;
    EdtFiltroEmpresa->setText(QStringLiteral("Todas las Empresas"));
    BtnConsultar->setEnabled(true);
}

void TFrmExpedicionPpal::Editar()
{
    const qint32 idComp = IdComprobanteActual();
    if (idComp == 0)
        return;
    const qint64 idEmpresa = EnteroCampo(*MyQExpedicion, "Id_Empresa");
    // For a supervised company, a user whose profile is not 1 needs ConfirmarUsuarioPerfil(1) to
    // succeed; a user with profile 1 goes straight in.
    if (EsEmpresaSupervisada(idEmpresa) && UsuarioActual.IdPerfil != 1
        && !ConfirmarUsuarioPerfil(1))
        return;
    // Taken before the dialog because the new query loses the current position. The list is
    // reloaded whatever the dialog returned, and locate goes back to the row if it is still in
    // that state.
    const qint64 idExp = IdExpCompActual();
    MostrarExpedicionEstado(idComp, idExp, m_estadoListado);
    ConsultarExpedicion(m_estadoListado);
    MyQExpedicion->locate(QStringLiteral("Id_ExpComp"), idExp);
}

void TFrmExpedicionPpal::Elimina()
{
    const qint64 idExp = IdExpCompActual();
    // The id is tested first, so the question does not appear when there is no row.
    if (idExp == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Estado de Expedicion ?")))
        return;
    EliminarEstadoExpedicion(idExp, m_estadoListado);
    ConsultarExpedicion(m_estadoListado);
}

void TFrmExpedicionPpal::Aunar()
{
    if (MyQExpedicion->isEmpty())
        return;
    QStringList todos;
    // Rows are read by index rather than with next(), whose cursor moves would run MostrarDetalle
    // for each one.
    for (int i = 0; i < MyQExpedicion->recordCount(); ++i)
        todos << MyQExpedicion
                     ->valueAt(
                         i, MyQExpedicion->fieldByName(QStringLiteral("Id_Comprobante")).index())
                     .toString();
    // Starts with every listed voucher, such as "101,102,105"; the same string goes to the
    // selection dialog and then to AunarEnRemito.
    QString ids = todos.join(u',');
    if (!DialogosExpedicion().SeleccionarComprobantes(
            QStringLiteral("Seleccione los comprobantes"), ids))
        return;
    // The delivery note's layout gives how many lines it holds; without it nothing is joined.
    if (!AbrirFormularioComprobante(
            false, false, qint32(GetDefaultIdPtoVtaRemitos()), TipoCmp::Remito, 0))
        return;
    // Read only after AbrirFormularioComprobante has succeeded, since the figures belong to the
    // layout it opens. 0 stands for no line limit: a layout of 20 lines gives 20, or 0 when
    // SinLimiteRenglones is set.
    const int capacidad = FormularioFrm.SinLimiteRenglones != 0 ? 0 : RenglonesFormulario;
    // A result of 0 leaves the current list as it is; any other switches it to the first state.
    if (AunarEnRemito(ids, capacidad) != 0)
        ConsultarExpedicion(PrimerEstadoExpedicion());
}

bool TFrmExpedicionPpal::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTeclaSola(ev, { { Qt::Key_F4, [this] { Editar(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

void MostrarExpedicion()
{
    TDialogoTemporal<TFrmExpedicionPpal> frm(PropietarioDialogo());
    AplicarPermisos(frm.get());
    // The constructor leaves the combos empty and the query closed, so this has to come before
    // Ejecutar.
    frm->Preparar();
    frm.Ejecutar();
}
