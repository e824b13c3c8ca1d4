/*
 * Shows one month's figures as a grid of eight charts. Cargar reads the settings, takes the
 * server's date as CurDate and calls Calcular, which gets the month's data into Datos, rebuilds
 * the charts and hides those switched off in Config. The arrow buttons move CurDate through Paso
 * and calculate again. A double click on the companies chart uses the period held in Datos, so
 * Calcular must have run before it.
 */
#include "reports/tablero/frmdashboardpag2.h"

#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "platform/db/databaseerror.h"
#include "reports/articulos/rankingempresas.h"
#include "reports/tablero/frmdashboardconfig.h"
#include "vouchers/tiposcomprobantes.h"

#include <QChart>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

TFrmDashboardPag2::TFrmDashboardPag2()
    : TPaginaDashboard("FrmDashboardPag2", QStringLiteral("Dashboard"))
{
    auto *raiz = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    BtnMesAnterior = Boton("BtnMesAnterior", QStringLiteral("<<"), [this] { Paso(-1); });
    BtnMesSiguiente = Boton("BtnMesSiguiente", QStringLiteral(">>"), [this] { Paso(1); });
    LblTitulo = CrearControl<QLabel>(this, "LblTitulo");
    QFont f = LblTitulo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    LblTitulo->setFont(f);
    cabecera->addWidget(BtnMesAnterior);
    cabecera->addWidget(LblTitulo);
    cabecera->addWidget(BtnMesSiguiente);
    cabecera->addStretch();
    raiz->addLayout(cabecera);

    auto *grilla = new QGridLayout;
    cxGrdTotalVentasCompras = new TVistaGrafico(this, "cxGrdTotalVentasCompras");
    cxGrdIVA = new TVistaGrafico(this, "cxGrdIVA");
    cxGrdVentas = new TVistaGrafico(this, "cxGrdVentas");
    cxGrdVend = new TVistaGrafico(this, "cxGrdVend");
    cxGrdEmp = new TVistaGrafico(this, "cxGrdEmp");
    cxGrdPedidos = new TVistaGrafico(this, "cxGrdPedidos");
    cxGrdRemitos = new TVistaGrafico(this, "cxGrdRemitos");
    cxGrdOTrab = new TVistaGrafico(this, "cxGrdOTrab");
    grilla->addWidget(cxGrdTotalVentasCompras, 0, 0);
    grilla->addWidget(cxGrdIVA, 0, 1);
    // Spans two columns, the third and the fourth of the grid, giving the year's line chart more
    // width than the others.
    grilla->addWidget(cxGrdVentas, 0, 2, 1, 2);
    grilla->addWidget(cxGrdVend, 1, 0);
    grilla->addWidget(cxGrdEmp, 1, 1);
    grilla->addWidget(cxGrdPedidos, 1, 2);
    grilla->addWidget(cxGrdRemitos, 2, 0);
    grilla->addWidget(cxGrdOTrab, 2, 1);
    raiz->addLayout(grilla, 1);
    connect(cxGrdEmp, &TVistaGrafico::DobleClic, this, &TFrmDashboardPag2::RankingDelMes);

    raiz->addLayout(BotonesVolver());
}

bool TFrmDashboardPag2::Cargar()
{
    // Set before the settings are read, so the early return leaves this result as well.
    mr = SalidaCerrar;
    if (!LeerConfig())
        return false;
    // The month shown at first follows the server's clock, not the workstation's.
    CurDate = FechaAQDate(GetFechaHoraServidor());
    Calcular();
    return true;
}

// The shortened day is kept for the following steps: from 31 March one step back gives 28 or 29
// February, and one step forward then gives 28 or 29 March, not the 31st.
void TFrmDashboardPag2::Paso(int meses)
{
    // addMonths keeps the day when it exists, otherwise takes the month's last day.
    CurDate = CurDate.addMonths(meses);
    Calcular();
}

// The period comes from Datos and not from CurDate, which is why the failure branch of Calcular
// has to set its two dates.
void TFrmDashboardPag2::RankingDelMes()
{
    MostrarRankingEmpresasPeriodo(TiposFacturas, QDateAFecha(Datos.FH), QDateAFecha(Datos.FD));
}

namespace {

// The chart is replaced even when the view is hidden, so a view never keeps the chart of an
// earlier month.
void fijar(TVistaGrafico *vista, QChart *chart, bool visible)
{
    FijarGrafico(vista, chart);
    vista->setVisible(visible);
}

// The month's pair of figures as two columns, each caption ending in its value as shown.
QChart *dosColumnas(const QString &titulo, const QString &primera, const TImporte &valorPrimera,
    const QString &segunda, const TImporte &valorSegunda,
    const std::function<QString(const TImporte &)> &comoTexto)
{
    // The same amount feeds the column and its caption; comoTexto affects only the text.
    return GraficoColumnas(titulo,
        { { primera + comoTexto(valorPrimera), valorPrimera },
            { segunda + comoTexto(valorSegunda), valorSegunda } });
}

// Figures shown with a fixed number of decimals (quantities, counts).
std::function<QString(const TImporte &)> conDecimales(int decimales)
{
    // Captured by value, because the returned function is used after this call has ended.
    return [decimales](const TImporte &v) { return v.toString(decimales); };
}

} // namespace

void TFrmDashboardPag2::Calcular()
{
    try {
        Datos = CalcularMes(Config, CurDate);
    } catch (const platform::DatabaseError &e) {
        // Starting from an empty record removes the previous month's figures, which would
        // otherwise appear under the new month's title. The bounds are then set by hand: for any
        // day of February 2024 they are the 1st and the 29th. The charts below are still drawn,
        // with the empty data.
        Datos = TDatosMes();
        Datos.FD = QDate(CurDate.year(), CurDate.month(), 1);
        Datos.FH = QDate(CurDate.year(), CurDate.month(), CurDate.daysInMonth());
        MsjError(QStringLiteral("No se pudieron calcular los cuadros del mes: ")
            + QString::fromUtf8(e.what()));
    }
    LblTitulo->setText(
        NombreMes(QDateAFecha(CurDate)) + QLatin1Char(' ') + QString::number(CurDate.year()));
    const QString anio = QString::number(CurDate.year());
    fijar(cxGrdVentas, GraficoLineas(QStringLiteral("Facturación ") + anio, Datos.Ventas),
        Config.MensualVentas);
    fijar(cxGrdVend, GraficoTorta(QStringLiteral("Ranking de Vendedores"), Datos.Vendedores),
        Config.MensualRankVendedores);
    fijar(cxGrdEmp, GraficoTorta(QStringLiteral("Ranking de Ventas"), Datos.Empresas),
        Config.MensualRankEmpresas);
    // The title gives sales minus purchases, so 1000 sold and 400 bought show 600, and the figure
    // is negative when purchases are higher. No setting hides this chart, unlike the rest. The VAT
    // chart that follows takes its difference the same way.
    fijar(cxGrdTotalVentasCompras,
        dosColumnas(QStringLiteral("Dif.Ventas y Compras : ")
                + TextoImporteTablero(Datos.TotalVentas - Datos.TotalCompras),
            QStringLiteral("Total COMPRAS : "), Datos.TotalCompras,
            QStringLiteral("Total VENTAS  : "), Datos.TotalVentas, TextoImporteTablero),
        true);
    fijar(cxGrdIVA,
        dosColumnas(QStringLiteral("Total IVA : ")
                + TextoImporteTablero(Datos.IVAVentas - Datos.IVACompras),
            QStringLiteral("IVA COMPRAS : "), Datos.IVACompras, QStringLiteral("IVA VENTAS : "),
            Datos.IVAVentas, TextoImporteTablero),
        Config.MensualIVA);
    fijar(cxGrdPedidos,
        dosColumnas(QStringLiteral("Pedidos"), QStringLiteral("Facturados : "), Datos.PedFacturados,
            QStringLiteral("Pendientes : "), Datos.PedPendientes, conDecimales(2)),
        Config.MensualPedidos);
    // Turns a count into a TImporte by way of its digits, so that dosColumnas can take it: 37
    // becomes "37" and is then parsed. Text that did not parse would count as zero. These captions
    // use no decimals, while the orders use two.
    const auto cuenta
        = [](qint64 n) { return TImporte::Parse(QString::number(n)).value_or(TImporte()); };
    fijar(cxGrdRemitos,
        dosColumnas(QStringLiteral("Remitos"), QStringLiteral("Facturados    : "),
            cuenta(Datos.RemFacturados), QStringLiteral("No Facturados : "),
            cuenta(Datos.RemNoFacturados), conDecimales(0)),
        Config.MensualRemitos);
    fijar(cxGrdOTrab,
        dosColumnas(QStringLiteral("Ordenes de Trabajo"), QStringLiteral("Pendientes  : "),
            cuenta(Datos.OTPendientes), QStringLiteral("Finalizados : "),
            cuenta(Datos.OTFinalizado), conDecimales(0)),
        Config.MensualOrdenesTrabajo);
}

// Ownership of the page goes to MostrarPaginaDashboard, and its exit code is passed back to the
// caller.
quint8 MostrarDashboardPag2()
{
    return MostrarPaginaDashboard(std::make_unique<TFrmDashboardPag2>());
}
