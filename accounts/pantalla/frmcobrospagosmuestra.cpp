/*
 * Shows a dialog that totals receipts or payment orders by means of payment, either per company
 * or, once a company is chosen, per voucher. The filter controls write into the shared Filtro,
 * except the Cobros/Pagos choice, which is copied there when the query runs. SqlCobrosPagos turns
 * that filter into SQL with bound values, and both the grid and the printed report are built from
 * it, so the two share one definition of the figures. The kMedios table drives the SQL columns,
 * the display formats, the grid columns and the report columns alike. Changing a filter does not
 * refresh the grid; Consultar has to run again.
 */
#include "accounts/pantalla/frmcobrospagosmuestra.h"

#include "articles/pantalla/formsarticulos.h"
#include "companies/frmempresasmuestra.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kzdbgrids.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasola.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "printing/columnasgrilla.h"
#include "session/permisos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The voucher: entity, points of sale denied to the user, neither annulled nor deleted.
constexpr TFiltroSistema kFiltroComprobantes = 0x69;

// One means of payment, which becomes one amount column. The conditions must not overlap and must
// together cover every row, or the columns stop adding up to Total. The last entry ensures this:
// IFNULL turns a null ModoPago into 0, so such rows count under Otros instead of matching nothing.
struct TMedio
{
    // campo is used unquoted as the SQL alias and later to look up the field, so it must be a
    // valid identifier. titulo is only the visible heading. condicion is pasted into the SQL text
    // as it stands and refers to the alias D.
    const char *campo, *titulo, *condicion;
};
// clang-format off
constexpr TMedio kMedios[] = {
    { "Efectivo", "Efectivo", "D.ModoPago = 1" },
    { "Cheques", "Cheques", "D.ModoPago IN (2, 3)" },
    { "TransfBanc", "TransfBanc", "D.ModoPago = 5" },
    { "Tarjeta", "Tarjeta", "D.ModoPago = 4" },
    { "Otros", "Otros", "NOT (IFNULL(D.ModoPago, 0) IN (1, 2, 3, 4, 5))" },
};
// clang-format on

} // namespace

// Builds the grouped query and the values for its placeholders. Both groupings return the same
// column names, so callers can read any field without knowing which one was used.
TSqlGrilla SqlCobrosPagos(const TFiltroCobrosPagos &f)
{
    // A company id of 0 means all companies and gives one row per company. Any other id gives one
    // row per voucher of that company.
    const bool porComprobante = f.IdEmpresa != 0;
    // MAX lets plain columns appear in a grouped row: within one voucher it returns the shared
    // value, while for a company Fecha becomes the latest date. The voucher text pads its parts,
    // so point of sale 3 and number 125 give 0003-00000125 after the abbreviated type; with a
    // blank point of sale the number is shown unpadded.
    TSqlGrilla s;
    // clang-format off
    s.Linea(QStringLiteral("SELECT MAX(D.Fecha) AS Fecha,"))
        .Linea(porComprobante ? QStringLiteral("  F.Id_Comprobante,") : QStringLiteral("  0 AS Id_Comprobante,"))
        .Linea(porComprobante
                ? QStringLiteral("  MAX(CONCAT(IFNULL(T.NombreAbreviado, ''), ' ', IF(IFNULL(TRIM(F.NroPtoVta), '') = '', "
                                 "IFNULL(F.NroComprobante, ''), CONCAT(LPAD(TRIM(F.NroPtoVta), 4, '0'), '-', "
                                 "LPAD(TRIM(F.NroComprobante), 8, '0'))))) AS Comprobante,")
                : QStringLiteral("  '' AS Comprobante,"))
        .Linea(QStringLiteral("  F.Id_Empresa AS Id_Emp, MAX(E.Codigo) AS CodEmpresa, MAX(E.Nombre) AS Empresa,"));
    // clang-format on
    QStringList total;
    // Each entry adds up only the detail rows meeting its condition. A voucher paid with 100 in
    // mode 1 and 50 in mode 3 gives Efectivo 100, Cheques 50 and Total 150 in a single row.
    for (const TMedio &m : kMedios) {
        s.Linea(QStringLiteral("  IFNULL(SUM(IF(%1, D.Importe, 0)), 0) AS %2,")
                    .arg(QLatin1String(m.condicion), QLatin1String(m.campo)));
        total << QLatin1String(m.campo);
    }
    // The inner join drops details that have no voucher, while the left joins keep amounts whose
    // company or voucher type is not found.
    s.Linea(QStringLiteral("  IFNULL(SUM(D.Importe), 0) AS Total"))
        .Linea(QStringLiteral("FROM ComprobantesFormaPagoDetalle AS D"))
        // Each voucher's company by a join.
        .Linea(QStringLiteral("  JOIN Facturas AS F ON (F.Id_Comprobante = D.Id_Comprobante)"))
        .Linea(QStringLiteral("  LEFT JOIN Empresas AS E ON (E.Id_Empresa = F.Id_Empresa)"))
        .Linea(QStringLiteral("  LEFT JOIN TiposComprobantes AS T ON (T.Tipo = F.TipoComprobante)"))
        .Linea(QStringLiteral("WHERE (D.Tipo IN (")
            + ConjuntoATexto(f.Pagos ? SetOfByte { TipoCmp::OrdenPago } : TiposRecibos)
            + QStringLiteral(")) AND NOT (D.Estado IN (3, 22))"));
    // An empty filter adds nothing; appending it anyway would leave a dangling AND and break the
    // statement.
    if (const QString filtro = FiltroPtosVtaDenegados(kFiltroComprobantes, QStringLiteral("F"));
        !filtro.isEmpty())
        s.Linea(QStringLiteral("  AND ") + filtro);
    // Desde alone decides whether dates are limited, and 0 means no limit. BETWEEN includes both
    // ends.
    if (f.Desde != 0)
        s.Linea(QStringLiteral("  AND (D.Fecha BETWEEN :desde AND :hasta)"))
            .Valor(QStringLiteral("desde"), FechaAQDate(f.Desde))
            .Valor(QStringLiteral("hasta"), FechaAQDate(f.Hasta));
    if (porComprobante)
        s.Linea(QStringLiteral("  AND (F.Id_Empresa = :empresa)"))
            .Valor(QStringLiteral("empresa"), f.IdEmpresa)
            .Linea(QStringLiteral("GROUP BY F.Id_Comprobante"));
    else
        s.Linea(QStringLiteral("GROUP BY F.Id_Empresa"));
    // Id_Comprobante can be sorted on in both groupings because the company rows carry a constant
    // 0 under that name.
    s.Linea(QStringLiteral("ORDER BY CodEmpresa, Fecha, Id_Comprobante"));
    return s;
}

TFrmCobrosPagosMuestra::TFrmCobrosPagosMuestra(QWidget *owner)
    : TFrmDlgBase(
        owner, QStringLiteral("Consulta de Cobros y Pagos"), false, QStringLiteral("&Salir"))
{
    setObjectName(QStringLiteral("FrmCobrosPagosMuestra"));
    MyQCobrosPagos = CrearConsultaDtMod(this, "MyQCobrosPagos");
    EdtFechas = CrearControl<QLineEdit>(this, "EdtFechas");
    EdtFechas->setReadOnly(true);
    BtnFechas = CrearBoton(this, "BtnFechas", QStringLiteral("Fechas"));
    BtnLimpiarFechas = CrearBoton(this, "BtnLimpiarFechas", QStringLiteral("X"));
    EdtEmpresa = CrearControl<QLineEdit>(this, "EdtEmpresa", QStringLiteral("Todas las Empresas"));
    EdtEmpresa->setReadOnly(true);
    BtnEmpresa = CrearBoton(this, "BtnEmpresa", QStringLiteral("..."));
    BtnTodasEmpresas = CrearBoton(this, "BtnTodasEmpresas", QStringLiteral("X"));
    RBtnCobros = CrearControl<QRadioButton>(this, "RBtnCobros", QStringLiteral("Cobros"));
    // Radio buttons under one parent exclude each other, so checking Pagos clears this one and
    // Consultar needs to read only RBtnPagos.
    RBtnCobros->setChecked(true);
    RBtnPagos = CrearControl<QRadioButton>(this, "RBtnPagos", QStringLiteral("Pagos"));
    BtnConsultar = CrearBoton(this, "BtnConsultar", QStringLiteral("Consultar"));

    auto *filtros = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> { EdtFechas, BtnFechas, BtnLimpiarFechas,
             EdtEmpresa, BtnEmpresa, BtnTodasEmpresas, RBtnCobros, RBtnPagos, BtnConsultar })
        filtros->addWidget(w);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(filtros);
    cxGrdCobrosPagos = CrearGrillaDatos(this, "cxGrdCobrosPagos");
    // The stretch factor gives the grid the spare height when the window grows.
    raiz->addWidget(cxGrdCobrosPagos, 1);
    BtnImprimir = CrearBoton(this, "BtnImprimir", QStringLiteral("&Imprimir [F7]"));
    BtnExportar = CrearBoton(this, "BtnExportar", QStringLiteral("Exportar a Excel"));
    // Positions 0 and 1 put these buttons ahead of those the base dialog already placed in the
    // row.
    FilaBotones()->insertWidget(0, BtnImprimir);
    FilaBotones()->insertWidget(1, BtnExportar);
    raiz->addLayout(FilaBotones());
    BtnCancelar->setVisible(false);

    ConectarClics(this,
        { { BtnFechas, &TFrmCobrosPagosMuestra::PedirFechas },
            { BtnLimpiarFechas, &TFrmCobrosPagosMuestra::LimpiarFechas },
            { BtnEmpresa, &TFrmCobrosPagosMuestra::ElegirEmpresa },
            { BtnTodasEmpresas, &TFrmCobrosPagosMuestra::TodasLasEmpresas },
            { BtnConsultar, &TFrmCobrosPagosMuestra::Consultar },
            { BtnImprimir, &TFrmCobrosPagosMuestra::Imprimir },
            { BtnExportar, &TFrmCobrosPagosMuestra::Exportar } });
    connect(cxGrdCobrosPagos, &QAbstractItemView::doubleClicked, this,
        &TFrmCobrosPagosMuestra::VerComprobante);
    resize(1000, 560);
}

// F7 is tried first; the base dialog sees the key only if it was not handled here.
bool TFrmCobrosPagosMuestra::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTeclaSola(ev, { { Qt::Key_F7, [this] { Imprimir(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

void TFrmCobrosPagosMuestra::PedirFechas()
{
    // The picker works on copies, so cancelling leaves both the filter and the displayed text as
    // they were.
    TDateTime desde = Filtro.Desde, hasta = Filtro.Hasta;
    if (PedirRangoFechas(QStringLiteral("Indique Periodo"), desde, hasta) != QMessageBox::Ok)
        return;
    Filtro.Desde = desde;
    Filtro.Hasta = hasta;
    EdtFechas->setText(FechaDDMMAAAA(desde) + QStringLiteral(" - ") + FechaDDMMAAAA(hasta));
}

void TFrmCobrosPagosMuestra::LimpiarFechas()
{
    // Zero is the value SqlCobrosPagos reads as no date limit.
    Filtro.Desde = Filtro.Hasta = 0;
    EdtFechas->clear();
}

void TFrmCobrosPagosMuestra::ElegirEmpresa()
{
    // A selection with id 0 is ignored like a cancel, since storing 0 would silently mean all
    // companies.
    TREmpresa e;
    if (MostrarEmpresas(QString(), EmpOrdXNombre, false, ClasesEmpresa(QStringLiteral("*")), e)
            != QMessageBox::Ok
        || e.IdEmpresa == 0)
        return;
    E = e;
    Filtro.IdEmpresa = e.IdEmpresa;
    EdtEmpresa->setText(e.Codigo.trimmed() + QStringLiteral(" - ") + e.Nombre.trimmed());
}

void TFrmCobrosPagosMuestra::TodasLasEmpresas()
{
    E = TREmpresa();
    Filtro.IdEmpresa = 0;
    EdtEmpresa->setText(QStringLiteral("Todas las Empresas"));
}

void TFrmCobrosPagosMuestra::Consultar()
{
    // The radio choice enters the filter only here, so this must precede building the SQL.
    Filtro.Pagos = RBtnPagos->isChecked();
    const TSqlGrilla s = SqlCobrosPagos(Filtro);
    // The previous result is closed before its SQL is replaced. Values are bound next, and the
    // query opens only once every placeholder in the text has its value.
    MyQCobrosPagos->close();
    MyQCobrosPagos->setSql(s.Lineas);
    for (const auto &[nombre, valor] : s.Valores)
        MyQCobrosPagos->paramByName(nombre).setValue(valor);
    MyQCobrosPagos->open();
    for (const TMedio &m : kMedios)
        MyQCobrosPagos->fieldByName(QLatin1String(m.campo)).setDisplayFormat(GetMascaraImporte());
    MyQCobrosPagos->fieldByName(QStringLiteral("Total")).setDisplayFormat(GetMascaraImporte());
    MyQCobrosPagos->fieldByName(QStringLiteral("Fecha"))
        .setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The column list is rebuilt on each run because the voucher column comes and goes with the
    // company filter.
    QList<QPair<QString, QString>> columnas { { QStringLiteral("Fecha"),
        QStringLiteral("Fecha") } };
    // The voucher's column only when one company is chosen.
    if (Filtro.IdEmpresa != 0)
        columnas << qMakePair(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"));
    columnas << qMakePair(QStringLiteral("CodEmpresa"), QStringLiteral("Cod.Emp"))
             << qMakePair(QStringLiteral("Empresa"), QStringLiteral("Empresa"));
    for (const TMedio &m : kMedios)
        columnas << qMakePair(QLatin1String(m.campo), QLatin1String(m.titulo));
    columnas << qMakePair(QStringLiteral("Total"), QStringLiteral("Total"));
    MostrarColumnas(cxGrdCobrosPagos, MyQCobrosPagos, columnas, QStringLiteral("Empresa"));
    // Sums from an earlier run are removed before new ones are set, and columns are found by field
    // name rather than by fixed position.
    cxGrdCobrosPagos->clearColumnSums();
    for (const char *c : { "Total", "Efectivo", "Cheques", "TransfBanc", "Otros" })
        cxGrdCobrosPagos->setColumnSum(
            cxGrdCobrosPagos->datasetModel()->columnOf(QLatin1String(c)), GetMascaraImporte());
    cxGrdCobrosPagos->setFooterVisible(true);
}

void TFrmCobrosPagosMuestra::Imprimir()
{
    // With no query open yet, running one first copies the radio choice into Filtro, which the
    // title and the report SQL below depend on.
    if (!MyQCobrosPagos->isActive())
        Consultar();
    TDescripcionGrilla d;
    // Only active filters add to the title: payments without dates for a company shown as 12 - Sur
    // give "Consulta de Pagos de 12 - Sur".
    d.Titulo = (Filtro.Pagos ? QStringLiteral("Consulta de Pagos")
                             : QStringLiteral("Consulta de Cobros"))
        + (Filtro.Desde != 0 ? QStringLiteral(" del ") + FechaDDMMAAAA(Filtro.Desde)
                    + QStringLiteral(" al ") + FechaDDMMAAAA(Filtro.Hasta)
                             : QString())
        + (Filtro.IdEmpresa != 0 ? QStringLiteral(" de ") + EdtEmpresa->text() : QString());
    d.TituloEtiqueta = d.Titulo;
    d.NombreArchivo = QStringLiteral("Cobros Pagos");
    d.Apaisado = true;
    d.TituloConteoFinal = QStringLiteral("Cantidad :");
    TNivelGrilla n;
    // The report receives its own SQL built from the current filter, not the rows loaded in the
    // grid.
    n.Sql = SqlCobrosPagos(Filtro);
    n.Columnas.push_back(ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")));
    if (Filtro.IdEmpresa != 0)
        n.Columnas.push_back(
            ColumnaTexto(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 36));
    n.Columnas.push_back(ColumnaTexto(QStringLiteral("CodEmpresa"), QStringLiteral("Cod.Emp"), 18));
    n.Columnas.push_back(ColumnaTexto(QStringLiteral("Empresa"), QStringLiteral("Empresa"), 55));
    for (const TMedio &m : kMedios)
        n.Columnas.push_back(
            ColumnaImporte(QLatin1String(m.campo), QLatin1String(m.titulo), 24, true));
    n.Columnas.push_back(
        ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Total"), 24, true));
    d.Niveles = { n };
    MostrarReporteGrilla(std::move(d));
}

void TFrmCobrosPagosMuestra::Exportar()
{
    // This works from the grid itself, so it reflects the last Consultar rather than later filter
    // changes.
    ExportarGrillaExcel(cxGrdCobrosPagos, false, QStringLiteral("Cobros Pagos"));
}

void TFrmCobrosPagosMuestra::VerComprobante()
{
    if (!MyQCobrosPagos->isActive() || MyQCobrosPagos->isEmpty())
        return;
    // Company rows carry 0 here, so double-clicking one does nothing; only voucher rows open a
    // document.
    const qint64 id = EnteroCampo(*MyQCobrosPagos, "Id_Comprobante");
    if (id != 0)
        ServiciosExternosEmpresas().AbrirComprobante(qint32(id));
}

void MostrarCobrosPagosMuestra()
{
    TDialogoTemporal<TFrmCobrosPagosMuestra> f(PropietarioDialogo());
    // Permissions are applied once the constructor has created the controls and before the dialog
    // is run.
    AplicarPermisos(f.get());
    f.Ejecutar();
}
