/*
 * Shows a calendar of own cheques by deposit date, with totals per day and bank above the cheques
 * that make up the current total. The constructor only prepares the queries and the controls;
 * Abrir then picks today, so it has to run before the dialog is executed. A calendar click or a
 * horizon button ends in Seleccionar, which stores the range in Desde and Hasta and reads the
 * totals again. Moving through the totals reopens the detail through afterScroll. A second pair of
 * queries works the same way for unreconciled cheques, in a panel that is filled when it is shown.
 */
#include "treasury/pantalla/frmchequescalendarioemitidos.h"

#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/pantalla/frmchequesabm.h"
#include "treasury/pantalla/grillastesoreria.h"

#include <QAction>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Own cheques: drawn on (received from) one of the entity's banks.
const QString kPropios = QStringLiteral(
    "EXISTS (SELECT 1 FROM Empresas B WHERE (B.Id_Empresa = C.Id_RecibidoDe) AND (B.Clase = 'B'))");

// Shared by both detail queries. Id_Cheque is selected though no grid shows it, because VerCheque
// needs it to open the cheque. Both payee columns are present so that each caller of
// reabrirCheques can choose the one to show.
const char *const kColumnasDetalle = "SELECT C.Id_Cheque, C.NroInterno, C.FechaDeposito, "
                                     "C.NroCheque, C.FechaRecibido, C.Importe, "
                                     "C.CodigoEntregadoA, C.EntregadoA FROM Cheques C";

// The cheques of the group picked above, read again; `entregadoA` is the payee's column shown.
void reabrirCheques(platform::Query *q, platform::DataGrid *grilla, const char *entregadoA)
{
    // Callers set the parameters first; closing and opening runs the query again with the new
    // values.
    q->close();
    q->open();
    MostrarColumnasGrilla(q, grilla,
        { { "NroInterno", "Nro.Interno" }, { "FechaDeposito", "Depósito" },
            { "NroCheque", "Número" }, { "FechaRecibido", "Emitido" }, { "Importe", "Importe" },
            { entregadoA, "Entregado A" } });
}

} // namespace

TFrmChequesCalendarioEmitidos::TFrmChequesCalendarioEmitidos(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Cheques Emitidos a Fecha "), false)
{
    auto *raiz = AbrirDialogo(this, "FrmChequesCalendarioEmitidos");
    ActBancosConciliacion = CrearControl<QAction>(this, "ActBancosConciliacion");
    // The filter is built for the alias C, which kPropios also uses, so every query that joins
    // these texts must name the table Cheques C.
    const QString filtro = ArmaFiltroSistema(0x61, QStringLiteral("C"));
    MyQTotales = CrearConsultaLectura(this, "MyQTotales");
    // BETWEEN includes both ends, so the same day in both parameters gives that day's cheques. The
    // order of the dates matters: a later first date would match nothing, which Seleccionar
    // prevents.
    MyQTotales->setSql({ QStringLiteral("SELECT C.FechaDeposito AS Fecha, C.CodigoRecibidoDe AS "
                                        "Banco, SUM(C.Importe) AS Total FROM Cheques C"),
        QStringLiteral("WHERE ") + filtro + QStringLiteral(" AND ") + kPropios,
        QStringLiteral("  AND (C.FechaDeposito BETWEEN :desde AND :hasta)"),
        QStringLiteral("GROUP BY C.FechaDeposito, C.CodigoRecibidoDe"),
        QStringLiteral("ORDER BY C.FechaDeposito, C.CodigoRecibidoDe") });
    MyQDetalle = CrearConsultaLectura(this, "MyQDetalle");
    // The two parameters are the grouping key of MyQTotales, and the remaining conditions are the
    // same, so the cheques listed are those added up in the total.
    MyQDetalle->setSql({ QLatin1String(kColumnasDetalle),
        QStringLiteral("WHERE ") + filtro + QStringLiteral(" AND ") + kPropios,
        QStringLiteral("  AND (C.FechaDeposito = :fecha) AND (C.CodigoRecibidoDe = :banco)"),
        QStringLiteral("ORDER BY C.NroCheque") });
    // Pending: the current entity's own cheques, neither annulled nor deleted, of the last 30
    // days without reconciliation date.
    const QString pendientes = QStringLiteral("WHERE ") + filtro + QStringLiteral(" AND ")
        + kPropios
        + QStringLiteral(" AND (C.FechaConciliacion IS NULL) AND (C.FechaDeposito BETWEEN "
                         "DATE_SUB(CURDATE(), INTERVAL 30 DAY) AND CURDATE())");
    // Totals and detail share one condition text and must keep doing so to agree. The days count
    // from the database's current date and not from the calendar: on 31 March they run from 1 to
    // 31 March, both included.
    MyQPendientes = CrearConsultaLectura(this, "MyQPendientes");
    MyQPendientes->setSql({ QStringLiteral("SELECT C.CodigoRecibidoDe AS Banco, SUM(C.Importe) AS "
                                           "Total FROM Cheques C"),
        pendientes, QStringLiteral("GROUP BY C.CodigoRecibidoDe ORDER BY C.CodigoRecibidoDe") });
    MyQPendientesDetalle = CrearConsultaLectura(this, "MyQPendientesDetalle");
    MyQPendientesDetalle->setSql({ QLatin1String(kColumnasDetalle), pendientes,
        QStringLiteral("  AND (C.CodigoRecibidoDe = :banco)"),
        QStringLiteral("ORDER BY C.FechaDeposito") });

    Calendario = CrearControl<QCalendarWidget>(this, "Calendario");
    LblSeleccion = CrearControl<QLabel>(this, "LblSeleccion");
    auto *horizontes = new QGridLayout;
    // The position in EdHorizontes and BtnHorizontes is the position in kHorizontes; IrAHorizonte
    // and Seleccionar rely on it. The number of days goes into the control names, so a horizon of
    // 30 would give EdHorizonte30 and BtnHorizonte30.
    for (int i = 0; i < int(std::size(kHorizontes)); ++i) {
        const QByteArray nombre = "EdHorizonte" + QByteArray::number(kHorizontes[i]);
        QLineEdit *e = CrearEdit(this, nombre.constData(), 20);
        e->setReadOnly(true);
        const QByteArray boton = "BtnHorizonte" + QByteArray::number(kHorizontes[i]);
        QPushButton *b = CrearBoton(this, boton.constData(), QStringLiteral(">"));
        horizontes->addWidget(
            new QLabel(QStringLiteral("%1 días").arg(kHorizontes[i]), this), i, 0);
        horizontes->addWidget(e, i, 1);
        horizontes->addWidget(b, i, 2);
        EdHorizontes << e;
        BtnHorizontes << b;
        connect(b, &QPushButton::clicked, this, [this, i] { IrAHorizonte(i); });
    }
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(Calendario);
    izquierda->addWidget(LblSeleccion);
    izquierda->addLayout(horizontes);
    izquierda->addStretch(1);

    GrdTotales = CrearGrillaLectura(this, "GrdTotales");
    GrdDetalle = CrearGrillaLectura(this, "GrdDetalle");
    auto *totales = new QGroupBox(QStringLiteral("Totales Por Día y Banco"), this);
    (new QVBoxLayout(totales))->addWidget(GrdTotales);
    auto *detalle = new QGroupBox(QStringLiteral("Detalle Cheques Banco"), this);
    (new QVBoxLayout(detalle))->addWidget(GrdDetalle);
    auto *centro = new QVBoxLayout;
    centro->addWidget(totales, 1);
    centro->addWidget(detalle, 1);

    PnlPendientes = CrearControl<QWidget>(this, "PnlPendientes");
    GrdPendientes = CrearGrillaLectura(PnlPendientes, "GrdPendientes");
    GrdPendientesDetalle = CrearGrillaLectura(PnlPendientes, "GrdPendientesDetalle");
    auto *pend = new QVBoxLayout(PnlPendientes);
    pend->addWidget(new QLabel(QStringLiteral("No Conciliados 30 dias por Banco"), PnlPendientes));
    pend->addWidget(GrdPendientes, 1);
    pend->addWidget(
        new QLabel(QStringLiteral("Cheques No Conciliados (30 dias) al"), PnlPendientes));
    pend->addWidget(GrdPendientesDetalle, 1);
    // Starts hidden, so the first call of AlternarPendientes shows the panel and reads its
    // queries.
    PnlPendientes->setVisible(false);

    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda);
    cuerpo->addLayout(centro, 2);
    cuerpo->addWidget(PnlPendientes, 1);
    raiz->addLayout(cuerpo, 1);
    AgregarBotones(FilaBotones(), this,
        { { BtnVerCheque, "BtnVerCheque", QStringLiteral("&Ver Cheque") },
            { BtnVerPendientes, "BtnVerPendientes", QStringLiteral("&Ver Pendientes") } },
        0);
    raiz->addLayout(FilaBotones());

    // The signal comes from user clicks only, not from setSelectedDate, which is why Abrir calls
    // Seleccionar itself. A click passes the same day twice and so drops any range chosen with a
    // horizon.
    connect(Calendario, &QCalendarWidget::clicked, this,
        [this](const QDate &d) { Seleccionar(QDateAFecha(d), QDateAFecha(d)); });
    ConectarClics(this,
        { { BtnVerCheque, [this] { VerCheque(MyQDetalle); } },
            { BtnVerPendientes, &TFrmChequesCalendarioEmitidos::AlternarPendientes } });
    connect(GrdDetalle, &QAbstractItemView::doubleClicked, this, [this] { VerCheque(MyQDetalle); });
    connect(GrdPendientesDetalle, &QAbstractItemView::doubleClicked, this,
        [this] { VerCheque(MyQPendientesDetalle); });
    connect(MyQTotales, &platform::Dataset::afterScroll, this,
        &TFrmChequesCalendarioEmitidos::AbrirDetalle);
    connect(MyQPendientes, &platform::Dataset::afterScroll, this,
        &TFrmChequesCalendarioEmitidos::AbrirPendientesDetalle);
    resize(1100, 560);
}

void TFrmChequesCalendarioEmitidos::Abrir()
{
    AplicarPermisos(this);
    // The pending panel is offered only to those who have the bank reconciliation action enabled.
    BtnVerPendientes->setVisible(AccionHabilitada(ActBancosConciliacion));
    Hoy_ = GetFechaHoraServidor();
    Calendario->setSelectedDate(FechaAQDate(Hoy_));
    Seleccionar(Hoy_, Hoy_);
}

// Both ends are cut to whole days, since Abrir passes the server's time too: 45000.6 becomes
// 45000. An end before the start is replaced by the start, so Desde never exceeds Hasta and the
// range is at least one day.
void TFrmChequesCalendarioEmitidos::Seleccionar(TDateTime desde, TDateTime hasta)
{
    Desde = double(int(desde));
    Hasta = double(int(qMax(desde, hasta)));
    for (int i = 0; i < EdHorizontes.size(); ++i) {
        const TDateTime h = SumarDias(kHorizontes[i], Desde);
        EdHorizontes[i]->setText(FechaAQDate(h).toString(QStringLiteral("dd/MM/yy")) + u' '
            + NombreDiaSemanaFecha(true, h).left(3));
        // IrAHorizonte reads the date from this property, so it need not parse the displayed text
        // with its two-digit year and day name.
        EdHorizontes[i]->setProperty("fecha", FechaAQDate(h));
    }
    const QString d = FechaAQDate(Desde).toString(QStringLiteral("dd/MM/yyyy"));
    LblSeleccion->setText(Desde == Hasta ? d
                                         : d + QStringLiteral(" al ")
                + FechaAQDate(Hasta).toString(QStringLiteral("dd/MM/yyyy")));
    FechaParam(MyQTotales->paramByName(QStringLiteral("desde")), Desde);
    FechaParam(MyQTotales->paramByName(QStringLiteral("hasta")), Hasta);
    MyQTotales->close();
    MyQTotales->open();
    MostrarColumnasGrilla(MyQTotales, GrdTotales,
        { { "Fecha", "Fecha" }, { "Banco", "Banco" }, { "Total", "Total" } });
    MyQTotales->fieldByName(QStringLiteral("Total")).setDisplayFormat(GetMascaraImporte());
    // Called directly so that the detail follows the new range without depending on a scroll
    // signal, also when the totals came back empty.
    AbrirDetalle();
}

// Moves only the end of the range. Desde stays, so the horizon dates stay too and repeated clicks
// do not add up: from 1 March, a 30-day horizon gives 31 March each time. An index outside the
// list yields a null pointer and then an invalid date, and nothing happens.
void TFrmChequesCalendarioEmitidos::IrAHorizonte(int indice)
{
    const QDate d
        = EdHorizontes.value(indice) ? EdHorizontes[indice]->property("fecha").toDate() : QDate();
    if (!d.isValid())
        return;
    Seleccionar(Desde, QDateAFecha(d));
}

void TFrmChequesCalendarioEmitidos::AbrirDetalle()
{
    // Without a current total the detail is still read again, with a zero date and an empty bank,
    // so that the cheques of the previous selection do not stay on screen.
    const bool hay = MyQTotales->isActive() && !MyQTotales->isEmpty();
    FechaParam(MyQDetalle->paramByName(QStringLiteral("fecha")),
        hay ? FechaCampo(*MyQTotales, "Fecha") : TDateTime(0));
    MyQDetalle->paramByName(QStringLiteral("banco"))
        .setAsString(hay ? TextoCampo(*MyQTotales, "Banco") : QString());
    reabrirCheques(MyQDetalle, GrdDetalle, "CodigoEntregadoA");
    BtnVerCheque->setEnabled(!MyQDetalle->isEmpty());
}

void TFrmChequesCalendarioEmitidos::AlternarPendientes()
{
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also depend on
    // its parent windows being shown.
    const bool mostrar = PnlPendientes->isHidden();
    PnlPendientes->setVisible(mostrar);
    BtnVerPendientes->setText(
        mostrar ? QStringLiteral("Ocultar &Pendientes") : QStringLiteral("Ver &Pendientes"));
    // Hiding leaves the queries as they are; each showing reads them again.
    if (!mostrar)
        return;
    MyQPendientes->close();
    MyQPendientes->open();
    MostrarColumnasGrilla(
        MyQPendientes, GrdPendientes, { { "Banco", "Banco" }, { "Total", "Total" } });
    AbrirPendientesDetalle();
}

void TFrmChequesCalendarioEmitidos::AbrirPendientesDetalle()
{
    // The slot is also tied to afterScroll, so it leaves the detail alone while the totals per
    // bank are closed.
    if (!MyQPendientes->isActive())
        return;
    MyQPendientesDetalle->paramByName(QStringLiteral("banco"))
        .setAsString(MyQPendientes->isEmpty() ? QString() : TextoCampo(*MyQPendientes, "Banco"));
    reabrirCheques(MyQPendientesDetalle, GrdPendientesDetalle, "EntregadoA");
}

// Serves both detail grids: the query given decides whose current row is opened. With a closed or
// empty query it does nothing.
void TFrmChequesCalendarioEmitidos::VerCheque(platform::Query *q)
{
    if (q->isActive() && !q->isEmpty())
        MostrarChequeLocalizado(EnteroCampo(*q, "Id_Cheque"));
}

TModalResult MostrarChequesCalendarioEmitidos()
{
    TDialogoTemporal<TFrmChequesCalendarioEmitidos> dlg(PropietarioDialogo());
    dlg->Abrir();
    return dlg.Ejecutar();
}
