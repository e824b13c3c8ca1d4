/*
 * Shows the movements of one article between two dates in a grid, with totals and averages below
 * and an export to Excel. The two free functions at the end are the ways in: each asks for a
 * period, fills a filter, sets the window title and passes the filter to Mostrar before running
 * the dialog. Mostrar has the movements built into a table and reads them back for the grid, while
 * the totals come straight from the building step. The filter's company id decides the layout: 0
 * gives incoming, outgoing and balance columns, another value gives quantity, description and
 * discount.
 */
#include "articles/pantalla/frmarticulosmuestramovdearticulo.h"

#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kzdbgrids.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString conMascara(const TImporte &x)
{
    return TextoImporteForm(x);
}

} // namespace

TFrmArticulosMuestraMovDeArticulo::TFrmArticulosMuestraMovDeArticulo(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Muestra Movimientos de"), false, QStringLiteral("&Salir"))
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosMuestraMovDeArticulo");
    MyQMovs = CrearConsultaDtMod(this, "MyQMovs");
    cxGrdMovs = CrearGrillaDatos(this, "cxGrdMovs");
    raiz->addWidget(cxGrdMovs, 1);
    auto *totales = new QHBoxLayout;
    LblIngresos = CrearControl<QLabel>(this, "LblIngresos");
    LblEgresos = CrearControl<QLabel>(this, "LblEgresos");
    LblDiferencia = CrearControl<QLabel>(this, "LblDiferencia");
    LblTotalCosto = CrearControl<QLabel>(this, "LblTotalCosto");
    LblTotalPrecio = CrearControl<QLabel>(this, "LblTotalPrecio");
    LblPromedioCosto = CrearControl<QLabel>(this, "LblPromedioCosto");
    LblPromedioPrecio = CrearControl<QLabel>(this, "LblPromedioPrecio");
    auto *cantidades = new QWidget(this);
    DisponerFilas(cantidades,
        { { "Ingresos :", LblIngresos }, { "Egresos :", LblEgresos },
            { "Diferencia :", LblDiferencia } })
        ->setContentsMargins(0, 0, 0, 0);
    auto *costos = new QWidget(this);
    DisponerFilas(
        costos, { { "Total Costo $ :", LblTotalCosto }, { "Promedio  $ :", LblPromedioCosto } })
        ->setContentsMargins(0, 0, 0, 0);
    auto *precios = new QWidget(this);
    DisponerFilas(
        precios, { { "Total Precio $ :", LblTotalPrecio }, { "Promedio  $ :", LblPromedioPrecio } })
        ->setContentsMargins(0, 0, 0, 0);
    totales->addWidget(cantidades);
    totales->addWidget(costos);
    totales->addWidget(precios);
    raiz->addLayout(totales);
    AgregarBotones(FilaBotones(), this,
        { { BtnExportar, "BtnExportar", QStringLiteral("Exportar a Excel") } }, 0);
    raiz->addLayout(FilaBotones());
    BtnCancelar->setVisible(false);
    // The title is read at the click, not here, so the export carries the article and company that
    // the callers put in the window title after construction.
    connect(BtnExportar, &QPushButton::clicked, this,
        [this] { ExportarGrillaExcel(cxGrdMovs, true, windowTitle()); });
    resize(980, 560);
}

void TFrmArticulosMuestraMovDeArticulo::Mostrar(const TFiltroMovimientosArticulo &filtro)
{
    // The form can be filled again for another period while the query is still open on the
    // previous rows, so it is closed before the movements are rebuilt and opened only afterwards.
    MyQMovs->close();
    Totales = ConstruirMovimientosArticulo(filtro);
    MyQMovs->setSql({ QStringLiteral("SELECT * FROM ") + TablaMovimientosArticulo,
        QStringLiteral("ORDER BY Orden") });
    MyQMovs->open();
    for (const char *c : { "Ingreso", "Egreso", "Saldo", "Cantidad" })
        MyQMovs->fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraUnidades());
    for (const char *c : { "PCosto", "Precio", "PrecioSD", "PrecioCosto" })
        MyQMovs->fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraPrecio());
    MyQMovs->fieldByName(QStringLiteral("Fecha")).setDisplayFormat(QStringLiteral("dd/MM/yy"));
    QList<QPair<QString, QString>> columnas { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
        { QStringLiteral("TipoComprobanteSTR"), QStringLiteral("Comprobante") },
        { QStringLiteral("NroComprobanteLegal"), QStringLiteral("Número") } };
    // Both layouts share the date, voucher, cost, price and currency columns; only this middle
    // block differs. MostrarMovimientosArticulo does not set IdEmpresa and so depends on the
    // filter's default to land in the first branch.
    if (filtro.IdEmpresa == 0)
        columnas << qMakePair(QStringLiteral("CodEmpresa"), QStringLiteral("Cod Empresa"))
                 << qMakePair(QStringLiteral("Ingreso"), QStringLiteral("Ingreso"))
                 << qMakePair(QStringLiteral("Egreso"), QStringLiteral("Egreso"))
                 << qMakePair(QStringLiteral("Saldo"), QStringLiteral("Saldo"));
    else
        columnas << qMakePair(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"))
                 << qMakePair(QStringLiteral("DescripcionArticulo"), QStringLiteral("Descripción"))
                 << qMakePair(QStringLiteral("Descuento"), QStringLiteral("Desc.%"));
    columnas << qMakePair(QStringLiteral("PCosto"), QStringLiteral("P.U.Costo"))
             << qMakePair(QStringLiteral("Precio"), QStringLiteral("P.U.Venta"))
             << qMakePair(QStringLiteral("Divisa"), QStringLiteral("Divisa"));
    MostrarColumnas(cxGrdMovs, MyQMovs, columnas, QStringLiteral("NroComprobanteLegal"));
    LblIngresos->setText(conMascara(Totales.CantIngresos));
    LblEgresos->setText(conMascara(Totales.CantEgresos));
    LblDiferencia->setText(conMascara(Totales.Diferencia()));
    LblTotalCosto->setText(conMascara(Totales.Costo));
    LblTotalPrecio->setText(conMascara(Totales.Precio));
    LblPromedioCosto->setText(conMascara(Totales.CostoPromedio()));
    LblPromedioPrecio->setText(conMascara(Totales.PrecioPromedio()));
    // Same test as for the columns: the quantity totals go with the Ingreso and Egreso columns and
    // are hidden in the company layout.
    for (QLabel *l : { LblIngresos, LblEgresos, LblDiferencia })
        l->setVisible(filtro.IdEmpresa == 0);
}

void MostrarMovimientosArticulo(const TRArticulo &articulo)
{
    TDialogoTemporal<TFrmArticulosMuestraMovDeArticulo> f(PropietarioDialogo());
    PrepararFormArticulos(f.get());
    f->setWindowTitle(QStringLiteral("Movimientos de (") + articulo.Codigo.trimmed()
        + QStringLiteral(") ") + articulo.Descripcion);
    // Declared outside the loop, so each new question starts from whatever the previous one left
    // in them rather than from 0.
    TDateTime desde = 0, hasta = 0;
    // The dialog is tested before each question, so the loop ends when the dialog no longer exists
    // as well as when the period is cancelled. The same form is refilled on each round.
    while (f.get()
        && PedirRangoFechas(QStringLiteral("Movimientos de un Artículo entre Fechas"), desde, hasta)
            == QMessageBox::Ok) {
        TFiltroMovimientosArticulo filtro;
        filtro.IdArticulo = articulo.IdArticulo;
        filtro.Desde = FechaAQDate(desde);
        filtro.Hasta = FechaAQDate(hasta);
        f->Mostrar(filtro);
        f.Ejecutar();
    }
}

void MostrarMovArticuloDeEmpresa(
    bool esCompra, int tipoComprobante, qint64 idArticulo, qint64 idEmpresa)
{
    TDateTime desde = 0, hasta = 0;
    // Asked before anything is loaded or created, so a cancel leaves with nothing to undo.
    if (PedirRangoFechas(QStringLiteral("Movimientos entre Fechas"), desde, hasta)
        != QMessageBox::Ok)
        return;
    // The two records serve only the window title; the filter below takes the ids as they were
    // passed in.
    TREmpresa empresa;
    CargarEmpresa(EmpOrdXId, idEmpresa, empresa);
    TRArticulo articulo;
    CargarArticulo(ArtOrdXId, idArticulo, articulo);
    TDialogoTemporal<TFrmArticulosMuestraMovDeArticulo> f(PropietarioDialogo());
    // With article code "A12 ", description "Tornillo" and a company of code "15" and name "Norte"
    // the title reads "Movimientos de (A12) Tornillo a 15 Norte".
    f->setWindowTitle(QStringLiteral("Movimientos de (") + articulo.Codigo.trimmed()
        + QStringLiteral(") ") + articulo.Descripcion + QStringLiteral(" a ") + empresa.Codigo
        + u' ' + empresa.Nombre);
    TFiltroMovimientosArticulo filtro;
    filtro.IdArticulo = idArticulo;
    filtro.Desde = FechaAQDate(desde);
    filtro.Hasta = FechaAQDate(hasta);
    // Must not be 0 here: Mostrar would then lay out the grid as for the article alone.
    filtro.IdEmpresa = idEmpresa;
    filtro.EsCompra = esCompra;
    filtro.TipoComprobanteActual = tipoComprobante;
    f->Mostrar(filtro);
    f.Ejecutar();
}
