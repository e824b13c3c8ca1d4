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
    raiz->setMenuBar(Menu);

    auto boton = [this](const char *nombre, const QString &texto) {
        QPushButton *b = CrearBoton(this, nombre, texto);
        b->setFlat(true);
        b->setMinimumSize(180, 56);
        return b;
    };
    BtnIngresoAsientos = boton("BtnIngresoAsientos", QStringLiteral("Ingreso de Asientos"));
    BtnConsultaAsientos = boton("BtnConsultaAsientos", QStringLiteral("Consulta de Asientos"));
    BtnMayores = boton("BtnMayores", QStringLiteral("Consulta de Mayores"));
    BtnSumasYSaldos = boton("BtnSumasYSaldos", QStringLiteral("Sumas y Saldos"));
    BtnExportar = boton("BtnExportar", QStringLiteral("Exportar Asientos"));
    BtnMigracion = boton("BtnMigracion", QStringLiteral("Migración de Asientos"));
    BtnSalir = boton("BtnSalir", QStringLiteral("&Salir"));
    auto *grilla = new QGridLayout;
    const QPushButton *orden[] = { BtnIngresoAsientos, BtnConsultaAsientos, BtnMayores,
        BtnSumasYSaldos, BtnExportar, BtnMigracion, BtnSalir };
    for (int i = 0; i < int(std::size(orden)); ++i)
        grilla->addWidget(const_cast<QPushButton *>(orden[i]), i / 2, i % 2);
    raiz->addLayout(grilla);
    raiz->addStretch(1);

    auto *estado = new QStatusBar(this);
    LblEstado1 = new QLabel(estado);
    LblEstado2 = new QLabel(estado);
    estado->addWidget(LblEstado1, 1);
    estado->addWidget(LblEstado2, 1);
    raiz->addWidget(estado);

    connect(
        BtnIngresoAsientos, &QPushButton::clicked, this, conEjercicio([] { IngresarAsientos(); }));
    connect(BtnConsultaAsientos, &QPushButton::clicked, this, conEjercicio([] {
        qint64 id = 0;
        MostrarAsientos(id);
    }));
    connect(BtnMayores, &QPushButton::clicked, this, conEjercicio([] { MostrarMayores(); }));
    connect(BtnSumasYSaldos, &QPushButton::clicked, this, [] { MostrarSumasYSaldos(); });
    connect(BtnExportar, &QPushButton::clicked, this, [] { ExportarAsientosTexto(); });
    connect(BtnMigracion, &QPushButton::clicked, this,
        conEjercicio([] { MostrarAsientosAutomaticos(); }));
    connect(BtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(ActDatosGenerales, &QAction::triggered, this, [] { MostrarContabDatos(); });
    connect(ActPlanDeCuentas, &QAction::triggered, this, conEjercicio([] {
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
    BtnExportar->setVisible(EsSupervisor());
}

void MostrarContabPrincipal()
{
    // Without a fiscal year the window still opens: "Datos Generales" is where one is chosen.
    if (!AbrirContabDatos(false))
        return;
    CargarEjercicioActivo();
    TDialogoTemporal<TFrmContabPrincipal> f(PropietarioDialogo());
    f->Preparar();
    f.Ejecutar();
}
