/*
 * Shows the sums and balances of the accounts in a grid, exports that grid and prints the report.
 * Consultar fills the grid through MyQCuentas, and ExportarExcel works on that same grid. The
 * print does not use the grid's rows: ArmarReporte runs a query of its own with Filtro() and lays
 * out the groups it gets back, so it needs no earlier Consultar.
 */
#include "accounting/pantalla/frmcontabsumasysaldosmuestra.h"

#include "accounting/cuentascontables.h"
#include "accounting/dtmodcontab.h"
#include "accounting/pantalla/columnasgrilla.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/kzdbgrids.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "vouchers/listadocolumnas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Balance de comprobación de Sumas y Saldos");

} // namespace

TFrmContabSumasYSaldosMuestra::TFrmContabSumasYSaldosMuestra(QWidget *owner)
    : TFrmContabConsultaEjercicio(
        owner, QStringLiteral("Consulta General de Sumas y Saldos"), "FrmContabSumasYSaldosMuestra")
{
    BtnConsultar = CrearBoton(Filtros, "BtnConsultar", QStringLiteral("Consultar Sumas y Saldos"));
    BtnExcel = CrearBoton(this, "BtnExcel", QStringLiteral("Exportar a Excel"));
    DisponerFilas(Filtros,
        { { "Fecha desde : ", { EdtDesde, BtnRango, BtnBorrarRango } }, { " Hasta : ", EdtHasta },
            { "", BtnConsultar } },
        2);
    Raiz->addWidget(Grilla, 1);
    TerminarColumna({ BtnExcel });
    connect(BtnConsultar, &QPushButton::clicked, this, &TFrmContabSumasYSaldosMuestra::Consultar);
    connect(BtnExcel, &QPushButton::clicked, this, &TFrmContabSumasYSaldosMuestra::ExportarExcel);
    resize(760, 560);
}

void TFrmContabSumasYSaldosMuestra::Consultar()
{
    // The query is prepared first and opened by the next call. The field names in the column list
    // have to match those the query yields, and the count below is only meaningful once it is
    // open.
    PrepararSumasYSaldos(*MyQCuentas, Filtro());
    AbrirConsultaContab(Grilla, MyQCuentas,
        ColumnasCuentaContab({ { QStringLiteral("SumasAlDebe"), QStringLiteral("Debe") },
            { QStringLiteral("SumasAlHaber"), QStringLiteral("Haber") },
            { QStringLiteral("Saldo"), QStringLiteral("Saldo") } }));
    Habilitar();
    LblEstado->setText(
        QStringLiteral("Cuentas consultadas : ") + QString::number(MyQCuentas->recordCount()));
}

void TFrmContabSumasYSaldosMuestra::ExportarExcel()
{
    // Until a query is open there is nothing to export, and the click does nothing.
    if (MyQCuentas->isActive())
        ExportarGrillaExcel(Grilla, false, kTitulo);
}

void TFrmContabSumasYSaldosMuestra::ArmarReporte(platform::report::Report &r)
{
    using platform::report::Align;
    TListadoColumnas l;
    l.titulo = kTitulo + QStringLiteral(" - ") + TextoPeriodo();
    l.lineas.push_back({ QStringLiteral("QRLblEjercicio"),
        QStringLiteral("Ejercicio ") + GetPeriodoEjercicio(GetIdEjercicioActivo()) });
    // The numbers are each column's left edge and width, and a column must start after the
    // previous one ends: 92 + 260 = 352, so "Debe" starts at 356, and 356 + 118 = 474, so "Haber"
    // starts at 476.
    l.columnas = { { QStringLiteral("QRDBTxtCuenta"), QStringLiteral("Cuenta"), 0, 90 },
        { QStringLiteral("QRDBTxtDescCuenta"), QStringLiteral("Descripción Cuenta"), 92, 260 },
        { QStringLiteral("QRDBTxtDebe"), QStringLiteral("Debe"), 356, 118, Align::Right },
        { QStringLiteral("QRDBTxtHaber"), QStringLiteral("Haber"), 476, 118, Align::Right },
        { QStringLiteral("QRDBTxtSaldo"), QStringLiteral("Saldo"), 596, 122, Align::Right } };
    TListadoContab extra;
    // The right edge of the description column, 92 + 260, so a group's heading can span code and
    // description without reaching the amounts at 356.
    extra.anchoTitulo = 352;
    platform::Query q(MyQCuentas->connection());
    // A separate query on the same connection leaves MyQCuentas, and with it the grid, as it was.
    const TSumasYSaldosImpresion datos = ArmarSumasYSaldosImpresion(q, Filtro());
    auto importes = [](const TCuentaSumas &c) {
        return QStringList { ImporteContab(c.Debe, false), ImporteContab(c.Haber, false),
            ImporteContab(c.Saldo, false) };
    };
    for (const TGrupoSumas &g : datos.Grupos) {
        // The heading is keyed by the index of the row about to be added, so this must come before
        // the push_back. With three accounts in the first group, its heading is row 0, the
        // accounts are rows 1 to 3 and the second group's heading is row 4.
        extra.titulos.insert(int(l.filas.size()),
            FormatearCodigoCuenta(g.Titulo.Codigo) + QLatin1Char(' ') + g.Titulo.Descripcion);
        // Two empty cells hold the places of code and description, which the heading covers, and
        // keep the group's totals under the amount columns.
        l.filas.push_back(QStringList { QString(), QString() } + importes(g.Titulo));
        for (const TCuentaSumas &c : g.Cuentas)
            l.filas.push_back(
                QStringList { FormatearCodigoCuenta(c.Codigo), c.Descripcion } + importes(c));
    }
    l.resumen = QStringLiteral("Totales generales");
    extra.resumenImportes = { ImporteContab(datos.TotalDebe, false),
        ImporteContab(datos.TotalHaber, false), ImporteContab(datos.TotalSaldo, false) };
    // Counted from 0, column 2 is "Debe"; the three totals fall under columns 2, 3 and 4.
    extra.primeraColumnaResumen = 2;
    ArmarListadoContab(l, extra, r);
    r.title = kTitulo;
}

void TFrmContabSumasYSaldosMuestra::Imprimir()
{
    ImprimirCuentas([this](platform::report::Report &r) {
        ArmarReporte(r);
        return true;
    });
}

TModalResult MostrarSumasYSaldos()
{
    // Returns the same value as a cancelled dialog, so a caller cannot tell the two apart.
    if (!AbrirContabDatos())
        return QMessageBox::Cancel;
    TDialogoTemporal<TFrmContabSumasYSaldosMuestra> f(PropietarioDialogo());
    return f.Ejecutar();
}
