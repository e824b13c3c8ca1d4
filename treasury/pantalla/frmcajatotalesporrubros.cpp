/*
 * Shows income and expense per cash rubro for a date range in a grid, with the sums of both
 * columns below it. ImprimirCajaTotalesPorRubros asks the dates and calls Abrir, which fills the
 * query, the grid and the labels and returns the row count that decides whether the dialog runs at
 * all. Abrir also keeps the two dates, because VerRubro later opens the movements of the selected
 * rubro for the same range.
 */
#include "treasury/pantalla/frmcajatotalesporrubros.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "treasury/cierrecaja.h"
#include "treasury/divisas.h"
#include "treasury/movimientoscaja.h"
#include "treasury/pantalla/frmcajagastosderubro.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCajaTotalesPorRubros::TFrmCajaTotalesPorRubros(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Totales Rubros de Caja"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmCajaTotalesPorRubros");
    MyQTtlesXRubro = CrearConsultaDtMod(this, "MyQTtlesXRubro");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    LblIngresos = CrearControl<QLabel>(this, "LblIngresos");
    LblEgresos = CrearControl<QLabel>(this, "LblEgresos");
    AgregarBotones(
        FilaBotones(), this, { { BtnReporte, "BtnReporte", QStringLiteral("&Reporte") } }, 0);
    auto *totales = new QHBoxLayout;
    totales->addStretch();
    totales->addWidget(LblIngresos);
    totales->addWidget(LblEgresos);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(totales);
    raiz->addLayout(FilaBotones());
    connect(BtnReporte, &QPushButton::clicked, this, &TFrmCajaTotalesPorRubros::Reporte);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmCajaTotalesPorRubros::VerRubro);
    resize(640, 440);
}

int TFrmCajaTotalesPorRubros::Abrir(TDateTime desde, TDateTime hasta)
{
    Desde = desde;
    Hasta = hasta;
    // The query must be filled before MostrarColumnas and SumarColumnas, which both work on its
    // rows.
    AbrirTotalesPorRubros(*MyQTtlesXRubro, desde, hasta);
    const auto corta
        = [](TDateTime f) { return FechaAQDate(f).toString(QStringLiteral("dd/MM/yyyy")); };
    setWindowTitle(QStringLiteral("Totales Rubros de Caja del ") + corta(desde)
        + QStringLiteral(" y ") + corta(hasta));
    const QString abr = GetNombreAbrDivisa(GetMonedaLocalCaja());
    MostrarColumnas(DBGrid, MyQTtlesXRubro,
        { { QStringLiteral("Codigo"), QStringLiteral("Código") },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
            { QStringLiteral("TotalIngresos"), QStringLiteral("Ingresos en ") + abr },
            { QStringLiteral("TotalEgresos"), QStringLiteral("Egresos en ") + abr } },
        QStringLiteral("Nombre"));
    // The sums come from the rows just read, not from a second query, so the labels agree with the
    // grid: two rubros with income of 100 and 50 give 150.
    const TTotalesCaja t = SumarColumnas(*MyQTtlesXRubro, "TotalIngresos", "TotalEgresos");
    LblIngresos->setText(
        QStringLiteral("Ingresos ") + FormatearNumero(GetMascaraImporte(), t.Ingresos));
    LblEgresos->setText(
        QStringLiteral("Egresos ") + FormatearNumero(GetMascaraImporte(), t.Egresos));
    return MyQTtlesXRubro->recordCount();
}

void TFrmCajaTotalesPorRubros::Reporte()
{
    // The window title goes along because Abrir has put the date range in it.
    ImprimirTotalesPorRubros(*MyQTtlesXRubro, windowTitle());
}

void TFrmCajaTotalesPorRubros::VerRubro()
{
    // Without a current row there is no Codigo to read.
    if (MyQTtlesXRubro->isEmpty())
        return;
    MostrarMovimientosRubro(qint32(EnteroCampo(*MyQTtlesXRubro, "Codigo")), Desde, Hasta);
}

int ImprimirCajaTotalesPorRubros()
{
    TDateTime desde = 0, hasta = 0;
    if (PedirRangoFechas(QStringLiteral("Totales de Rubros Entre Fechas"), desde, hasta)
        != QMessageBox::Ok)
        return 0;
    TDialogoTemporal<TFrmCajaTotalesPorRubros> dlg(PropietarioDialogo());
    // Abrir runs before the dialog is shown, so a range that MsjConsultaSinResultado reports as
    // having no result returns 0, the same value as a cancelled date prompt.
    if (MsjConsultaSinResultado(dlg->Abrir(desde, hasta)))
        return 0;
    return dlg.Ejecutar();
}
