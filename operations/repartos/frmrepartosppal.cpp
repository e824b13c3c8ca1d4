/*
 * Lists the delivery runs that pass the chosen filters and opens the dialogs that create, edit,
 * confirm, delete or print one of them. Preparar fills the choosers and runs the first query.
 * Consultar rebuilds the SQL from the choosers and tries to return to the run that was current;
 * creating, editing, confirming and deleting call it again when they are done. AlMoverse keeps the
 * buttons and the count in step with the result.
 */
#include "operations/repartos/frmrepartosppal.h"

#include "foundation/camposvisibles.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "foundation/teclasola.h"
#include "operations/repartos/frmrepartosabm.h"
#include "operations/repartos/frmrepartosconfirma.h"
#include "operations/repartos/impresionreparto.h"
#include "operations/repartos/repartos.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// First entry of the driver and state choosers. For drivers the text itself is the marker:
// Consultar compares against it to know that no driver filter applies.
const QString kTodos = QStringLiteral("Todos");

} // namespace

TFrmRepartosPpal::TFrmRepartosPpal(QWidget *owner)
    : TFrmDlgSalida(owner, QStringLiteral("Repartos disponibles"), QStringLiteral("&Salir"))
{
    setObjectName(QStringLiteral("FrmRepartosPpal"));
    MyQRepartos = CrearConsultaLectura(this, "MyQRepartos");
    // Placed in no menu or button here: its visibility after the permissions are applied tells
    // whether the zone chooser is shown.
    ActEmpresasZonasDatos = CrearControl<QAction>(this, "ActEmpresasZonasDatos");

    auto *raiz = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    CboRepartidor = CrearControl<QComboBox>(this, "CboRepartidor");
    CboEstado = CrearControl<QComboBox>(this, "CboEstado");
    // The item data carries the state's number, and 0 makes Consultar leave the state condition
    // out.
    CboEstado->addItem(kTodos, 0);
    CboEstado->addItem(QStringLiteral("Activo"), int(EstadoRepartoActivo));
    CboEstado->addItem(QStringLiteral("Confirmado"), int(EstadoRepartoConfirmado));
    CboZona = CrearControl<QComboBox>(this, "CboZona");
    LblZona = new QLabel(QStringLiteral("Zona :"), this);
    BtnConsultar = CrearBoton(this, "BtnConsultar", QStringLiteral("Consultar"));
    filtros->addWidget(new QLabel(QStringLiteral("Repartidor :"), this));
    filtros->addWidget(CboRepartidor, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Estado :"), this));
    filtros->addWidget(CboEstado);
    filtros->addWidget(LblZona);
    filtros->addWidget(CboZona, 1);
    filtros->addWidget(BtnConsultar);
    raiz->addLayout(filtros);

    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    raiz->addWidget(Grilla, 1);

    LblCantidad = CrearControl<QLabel>(this, "LblCantidad");
    raiz->addWidget(LblCantidad);

    auto *botones = CrearFilaBotones(this,
        { { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo Reparto") },
            { BtnEdita, "BtnEdita", QStringLiteral("&Edita") },
            { BtnConfirmar, "BtnConfirmar", QStringLiteral("&Confirmar Reparto") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") },
            { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir [F7]") },
            { BtnExportar, "BtnExportar", QStringLiteral("Exportar a Excel") } });
    botones->addStretch(1);
    botones->addLayout(FilaBotones());
    raiz->addLayout(botones);

    // Printing and exporting share Imprimir; the flag is true for the workbook.
    ConectarClics(this,
        { { BtnConsultar, &TFrmRepartosPpal::Consultar }, { BtnNuevo, &TFrmRepartosPpal::Nuevo },
            { BtnEdita, &TFrmRepartosPpal::Edita }, { BtnConfirmar, &TFrmRepartosPpal::Confirmar },
            { BtnElimina, &TFrmRepartosPpal::Elimina },
            { BtnImprimir, [this] { Imprimir(false); } },
            { BtnExportar, [this] { Imprimir(true); } } });
    connect(Grilla, &QAbstractItemView::doubleClicked, this, &TFrmRepartosPpal::Edita);
    // Ties the buttons and the count to the cursor, whichever code moves it.
    connect(MyQRepartos, &platform::Dataset::afterScroll, this, &TFrmRepartosPpal::AlMoverse);
    resize(900, 560);
}

void TFrmRepartosPpal::Preparar()
{
    AplicarPermisos(this);
    // Read after AplicarPermisos, since the permissions may hide the action; an earlier read would
    // miss that.
    const bool zonas = ActEmpresasZonasDatos->isVisible();
    LblZona->setVisible(zonas);
    CboZona->setVisible(zonas);
    // Emptied first so that a second call does not repeat the zones. The entry with data 0 stands
    // for no zone filter.
    CboZona->clear();
    CboZona->addItem(QStringLiteral("TODAS"), 0);
    auto z = ConsultaDtMod({ QStringLiteral("SELECT Id_Zona, Codigo, Descripcion FROM Zonas"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x61),
        QStringLiteral("ORDER BY Descripcion") });
    z->open();
    for (z->first(); !z->eof(); z->next())
        CboZona->addItem(TextoCampo(*z, "Descripcion"), EnteroCampo(*z, "Id_Zona"));
    // The drivers go in before the query because Consultar filters by the chooser's current text.
    LlenarRepartidores();
    Consultar();
}

void TFrmRepartosPpal::LlenarRepartidores()
{
    // Taken before clear, which would lose the user's choice.
    const QString actual = CboRepartidor->currentText();
    CboRepartidor->clear();
    CboRepartidor->addItem(kTodos);
    // The entity's drivers; an empty one is no driver.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT DISTINCT Repartidor FROM Repartos"),
        QStringLiteral("WHERE (TRIM(IFNULL(Repartidor, '')) <> '') AND ") + ArmaFiltroSistema(0x61),
        QStringLiteral("ORDER BY Repartidor") });
    q->open();
    for (q->first(); !q->eof(); q->next())
        CboRepartidor->addItem(TextoCampo(*q, "Repartidor"));
    CboRepartidor->setCurrentIndex(qMax(0, CboRepartidor->findText(actual)));
}

void TFrmRepartosPpal::Consultar()
{
    // Must be read before the query is closed: IdRepartoActual answers 0 for an inactive one and
    // the place in the list would be lost.
    const qint64 actual = IdRepartoActual();
    QStringList sql { QStringLiteral("SELECT Id_Reparto,"), QStringLiteral("       NroReparto,"),
        QStringLiteral("       Id_Zona,"), QStringLiteral("       FechaAlta,"),
        QStringLiteral("       Descripcion,"), QStringLiteral("       Repartidor,"),
        QStringLiteral("       GetNombreEstado(Estado)AS EstadoSTR"),
        QStringLiteral("FROM Repartos"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(0x63, QString()) };
    const bool porRepartidor
        = CboRepartidor->currentText() != kTodos && !CboRepartidor->currentText().isEmpty();
    const int estado = CboEstado->currentData().toInt();
    // A hidden chooser does not filter. isVisible is also false until the dialog itself is shown,
    // as in the first query from Preparar, where the chooser stands at "TODAS" anyway.
    const qint64 zona = CboZona->isVisible() ? CboZona->currentData().toLongLong() : 0;
    if (porRepartidor)
        sql << QStringLiteral("    AND(Repartidor = :repartidor)");
    if (estado != 0)
        sql << QStringLiteral("    AND(Estado = :estado)");
    if (zona != 0)
        sql << QStringLiteral("    AND(Id_Zona = :zona)");
    // The id settles the order of runs with the same FechaAlta, the higher id first.
    sql << QStringLiteral("ORDER BY FechaAlta DESC, Id_Reparto DESC");
    MyQRepartos->close();
    // Each parameter is bound under the same condition that added its clause, because it exists
    // only in that text. With a driver chosen, state 0 and zone 0, the SQL has one extra clause
    // and one parameter. A new filter needs both halves.
    MyQRepartos->setSql(sql);
    if (porRepartidor)
        MyQRepartos->paramByName(QStringLiteral("repartidor"))
            .setAsString(CboRepartidor->currentText());
    if (estado != 0)
        MyQRepartos->paramByName(QStringLiteral("estado")).setAsInteger(estado);
    if (zona != 0)
        MyQRepartos->paramByName(QStringLiteral("zona")).setAsInteger(zona);
    MyQRepartos->open();
    const QList<std::pair<const char *, QString>> columnas { { "FechaAlta",
                                                                 QStringLiteral("Fecha") },
        { "NroReparto", QStringLiteral("Nro.") }, { "Descripcion", QStringLiteral("Descripción") },
        { "Repartidor", QStringLiteral("Repartidor") }, { "EstadoSTR", QStringLiteral("Estado") } };
    // Id_Reparto and Id_Zona are not among the columns shown, yet they stay in the dataset: locate
    // and IdRepartoActual need the id.
    MostrarSoloCampos(*MyQRepartos, columnas);
    MostrarEnGrilla(Grilla, MyQRepartos, { CampoFormato("FechaAlta", QStringLiteral("dd/mm/yy")) });
    if (actual != 0)
        MyQRepartos->locate(QStringLiteral("Id_Reparto"), actual);
    // Called directly so that the buttons and the count are right even if opening an empty result
    // moves no cursor.
    AlMoverse();
}

void TFrmRepartosPpal::AlMoverse()
{
    // Also run while the query is closed, so isActive is asked before isEmpty, and again before
    // recordCount below.
    const bool filas = MyQRepartos->isActive() && !MyQRepartos->isEmpty();
    for (QPushButton *b : { BtnEdita, BtnImprimir, BtnExportar, BtnConfirmar, BtnElimina })
        b->setEnabled(filas);
    LblCantidad->setText(QStringLiteral("Repartos mostrados : ")
        + QString::number(MyQRepartos->isActive() ? MyQRepartos->recordCount() : 0));
}

qint64 TFrmRepartosPpal::IdRepartoActual() const
{
    // 0 stands for no run, and the actions that need one test for it.
    if (!MyQRepartos->isActive() || MyQRepartos->isEmpty())
        return 0;
    return EnteroCampo(*MyQRepartos, "Id_Reparto");
}

void TFrmRepartosPpal::Nuevo()
{
    // Starts at 0, which asks for insert mode, and holds the new run's id only if one was saved.
    qint64 id = 0;
    MostrarRepartoABM(QStringLiteral("Nuevo Reparto"), id);
    LlenarRepartidores();
    Consultar();
    // Comes after Consultar, which has gone back to the run that was current before. The new run
    // may be outside the filters in force and then is not in the list.
    if (id != 0)
        MyQRepartos->locate(QStringLiteral("Id_Reparto"), id);
}

void TFrmRepartosPpal::Edita()
{
    qint64 id = IdRepartoActual();
    if (id == 0)
        return;
    MostrarRepartoABM(
        QStringLiteral("Editar Reparto - ") + TextoCampo(*MyQRepartos, "Descripcion"), id);
    // An edit can bring in a new driver, so the chooser is refilled. No locate is needed, as
    // Consultar returns to the same run itself.
    LlenarRepartidores();
    Consultar();
}

void TFrmRepartosPpal::Confirmar()
{
    const qint64 id = IdRepartoActual();
    if (id == 0)
        return;
    MostrarRepartoConfirma(
        QStringLiteral("Editar Reparto - ") + TextoCampo(*MyQRepartos, "Descripcion"), id);
    // The confirmation dialog does not edit the driver, so the chooser is left as it is and only
    // the list is read again.
    Consultar();
}

void TFrmRepartosPpal::Elimina()
{
    const qint64 id = IdRepartoActual();
    // The id is tested first, so no question is asked when there is no current run.
    if (id == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Reparto ")
            + TextoCampo(*MyQRepartos, "Descripcion") + QStringLiteral("?")))
        return;
    EliminarReparto(id);
    LlenarRepartidores();
    Consultar();
}

void TFrmRepartosPpal::Imprimir(bool exportar)
{
    ImprimirReparto(IdRepartoActual(), exportar);
}

bool TFrmRepartosPpal::TeclaDialogo(QKeyEvent *ev)
{
    // F7 does not pass through the button, so it has to check for itself that printing is enabled.
    // F2 closes the dialog, and keys not handled here go on to the base class.
    return AtenderTeclaSola(ev,
               { { Qt::Key_F7,
                     [this] {
                         if (BtnImprimir->isEnabled())
                             Imprimir(false);
                     } },
                   { Qt::Key_F2, [this] { reject(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

void MostrarRepartos()
{
    TDialogoTemporal<TFrmRepartosPpal> frm(PropietarioDialogo());
    frm->Preparar();
    frm.Ejecutar();
}
