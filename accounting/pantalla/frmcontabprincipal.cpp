/*
 * Builds the accounting window and ties each menu entry and button to the function that opens its
 * screen. MostrarContabPrincipal opens the settings, loads the active fiscal year, lets Preparar
 * fill in what depends on the year and the user, and then runs the dialog. The screens wrapped by
 * conEjercicio load the year again on every click, so a year chosen under "Datos Generales" while
 * the window is open counts from the next click on.
 */
#include "accounting/pantalla/frmcontabprincipal.h"

#include "accounting/dtmodcontab.h"
#include "accounting/pantalla/exportarasientos.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "accounting/pantalla/frmcontabasientosauto.h"
#include "accounting/pantalla/frmcontabasientosmuestra.h"
#include "accounting/pantalla/frmcontabdatos.h"
#include "accounting/pantalla/frmcontabmayoresmuestra.h"
#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "accounting/pantalla/frmcontabsumasysaldosmuestra.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/dtmod.h"
#include "foundation/frmdlgbase.h"
#include "session/comandosmenu.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <functional>

namespace {

// A screen that works on the active fiscal year opens only when there is one.
std::function<void()> conEjercicio(std::function<void()> abrir)
{
    // The check sits inside the returned function, so it runs at each click and not while the
    // constructor connects the signals. The wrapper owns the function it was given, which
    // therefore outlives the constructor.
    return [abrir = std::move(abrir)] {
        if (CargarEjercicioActivo())
            abrir();
    };
}

} // namespace

TFrmContabPrincipal::TFrmContabPrincipal(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmContabPrincipal"));
    setWindowTitle(QStringLiteral("Módulo de Contabilidad"));
    auto *raiz = new QVBoxLayout(this);

    Menu = new QMenuBar(this);
    QMenu *datos = Menu->addMenu(QStringLiteral("Datos"));
    ActDatosGenerales = datos->addAction(QStringLiteral("Datos Generales"));
    datos->addSeparator();
    ActPlanDeCuentas = datos->addAction(QStringLiteral("Plan de Cuentas"));
    ActSalir = Menu->addAction(QStringLiteral("&Salir"));
    // A QDialog has no menu bar of its own; the layout reserves the space above its contents for
    // this one.
    raiz->setMenuBar(Menu);

    // The module's actions as a grid of large flat buttons, two to a row.
    const TBotonFila botones[] = {
        { BtnIngresoAsientos, "BtnIngresoAsientos", QStringLiteral("Ingreso de Asientos") },
        { BtnConsultaAsientos, "BtnConsultaAsientos", QStringLiteral("Consulta de Asientos") },
        { BtnMayores, "BtnMayores", QStringLiteral("Consulta de Mayores") },
        { BtnSumasYSaldos, "BtnSumasYSaldos", QStringLiteral("Sumas y Saldos") },
        { BtnExportar, "BtnExportar", QStringLiteral("Exportar Asientos") },
        { BtnMigracion, "BtnMigracion", QStringLiteral("Migración de Asientos") },
        { BtnSalir, "BtnSalir", QStringLiteral("&Salir") },
    };
    auto *grilla = new QGridLayout;
    // Destino refers to the member pointer, so this loop is what gives the button members their
    // value, and it has to run before ConectarClics reads them. Row and column come from the
    // index: i = 5 lands in row 2, column 1, and the seventh button, i = 6, stands alone in row 3.
    for (int i = 0; i < int(std::size(botones)); ++i) {
        QPushButton *b = botones[i].Destino = CrearBoton(this, botones[i].Nombre, botones[i].Texto);
        b->setFlat(true);
        b->setMinimumSize(180, 56);
        grilla->addWidget(b, i / 2, i % 2);
    }
    raiz->addLayout(grilla);
    raiz->addStretch(1);

    auto *estado = new QStatusBar(this);
    LblEstado1 = new QLabel(estado);
    LblEstado2 = new QLabel(estado);
    estado->addWidget(LblEstado1, 1);
    estado->addWidget(LblEstado2, 1);
    raiz->addWidget(estado);

    // "Sumas y Saldos" and "Exportar Asientos" go in without conEjercicio. MostrarSumasYSaldos
    // opens the settings itself and gives up when that fails.
    ConectarClics(this,
        { { BtnIngresoAsientos, conEjercicio([] { IngresarAsientos(); }) },
            { BtnConsultaAsientos, conEjercicio([] {
                 qint64 id = 0;
                 MostrarAsientos(id);
             }) },
            { BtnMayores, conEjercicio([] { MostrarMayores(); }) },
            { BtnSumasYSaldos, [] { MostrarSumasYSaldos(); } },
            { BtnExportar, [] { ExportarAsientosTexto(); } },
            { BtnMigracion, conEjercicio([] { MostrarAsientosAutomaticos(); }) },
            { BtnSalir, &QDialog::reject } });
    connect(ActDatosGenerales, &QAction::triggered, this, [] { MostrarContabDatos(); });
    connect(ActPlanDeCuentas, &QAction::triggered, this, conEjercicio([] {
        // MostrarPlanDeCuentas takes its id by reference, hence the variable; the account it hands
        // back on OK is dropped here.
        qint64 id = 0;
        MostrarPlanDeCuentas(id);
    }));
    connect(ActSalir, &QAction::triggered, this, &QDialog::reject);
    resize(520, 380);
}

void TFrmContabPrincipal::Preparar()
{
    setWindowTitle(QStringLiteral("Módulo de Contabilidad - Ejercicio : ")
        + GetPeriodoEjercicio(GetIdEjercicioActivo()));
    // The grid does not reflow: with the button hidden its cell stays empty and "Migración de
    // Asientos" keeps its place in the second column.
    BtnExportar->setVisible(EsSupervisor());
}

void MostrarContabPrincipal()
{
    // Without a fiscal year the window still opens: "Datos Generales" is where one is chosen.
    if (!AbrirContabDatos(false))
        return;
    // A false result does not stop the opening. The call comes before Preparar, which reads the
    // active year for the caption.
    CargarEjercicioActivo();
    TDialogoTemporal<TFrmContabPrincipal> f(PropietarioDialogo());
    f->Preparar();
    f.Ejecutar();
}
