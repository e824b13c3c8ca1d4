/*
 * Shows the company ranking in a grid with its totals below, and previews the same ranking as a
 * report. Abrir has to run first: it builds the statement, opens the query, picks the columns by
 * permission and sums the rows into the labels. It also keeps the parameters and the statement,
 * which Reporte hands to DescripcionRanking, so the grid and the report rest on the same SQL.
 */
#include "reports/articulos/frmempresasrptranking.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "reports/articulos/comunrpt.h"
#include "reports/marcoreporte.h"
#include "session/permisos.h"
#include "treasury/divisas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Decides on cost, difference and margin, both as grid columns and as totals.
constexpr int kPermisoCostos = 17;
const QString kMascara = QStringLiteral("#,##0.00");

// The parent given here owns the label, so no one has to delete it.
QLabel *total(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

} // namespace

TFrmEmpresasRptRanking::TFrmEmpresasRptRanking(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmEmpresasRptRanking"));
    MyQCompraVenta = CrearConsultaDtMod(this, "MyQCompraVenta");
    auto *raiz = new QVBoxLayout(this);
    cxGridEmpCompraVentaDBTableView = CrearGrillaDatos(this, "cxGridEmpCompraVentaDBTableView");
    raiz->addWidget(cxGridEmpCompraVentaDBTableView, 1);
    auto *totales = new QHBoxLayout;
    totales->addWidget(new QLabel(QStringLiteral("Total :"), this));
    LblDivSis = total(this, "LblDivSis");
    LblTotalVentas = total(this, "LblTotalVentas");
    LblTotalCostos = total(this, "LblTotalCostos");
    LblTotalDiferencia = total(this, "LblTotalDiferencia");
    JvLblTotPorcentaje = total(this, "JvLblTotPorcentaje");
    for (QLabel *l :
        { LblDivSis, LblTotalVentas, LblTotalCostos, LblTotalDiferencia, JvLblTotPorcentaje })
        totales->addWidget(l);
    totales->addStretch(1);
    BtnReporte = CrearControl<QPushButton>(this, "BtnReporte", QStringLiteral("&Reporte [F7]"));
    BtnSalir = CrearControl<QPushButton>(this, "BtnSalir", QStringLiteral("Salir"));
    totales->addWidget(BtnReporte);
    totales->addWidget(BtnSalir);
    raiz->addLayout(totales);
    ConectarClics(this, { { BtnReporte, [this] { Reporte(); } }, { BtnSalir, &QDialog::reject } });
    resize(1000, 600);
}

// Can be called again on the same window: the old query is closed and its parameters are cleared
// before the new statement goes in.
bool TFrmEmpresasRptRanking::Abrir(const TParametrosRanking &p)
{
    m_p = p;
    QString error;
    m_sql = SqlRanking(p, error);
    if (!error.isEmpty()) {
        MsjError(error);
        return false;
    }
    setWindowTitle(p.TituloEtiqueta);
    MyQCompraVenta->close();
    MyQCompraVenta->clearParams();
    MyQCompraVenta->setSql(m_sql.Lineas);
    // Only a QDate is bound as a date; any other value, such as the seller's id, goes in as it
    // stands.
    for (const auto &[nombre, valor] : m_sql.Valores) {
        if (valor.typeId() == QMetaType::QDate)
            MyQCompraVenta->paramByName(nombre).setAsDate(valor.toDate());
        else
            MyQCompraVenta->paramByName(nombre).setValue(valor);
    }
    // Done before opening, so the statement is already out when the server rejects it.
    VolcadoSql(QStringLiteral("FrmEmpresasRptRanking"))(m_sql.Expandido());
    try {
        MyQCompraVenta->open();
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return false;
    }
    // Set after opening, when the result has its fields.
    for (const char *c : { "ImpTotVen", "ImpTotCost", "Diferencia" })
        MyQCompraVenta->fieldByName(QLatin1String(c)).setDisplayFormat(kMascara);
    // The statement already multiplies the margin by 100, so a field value of 25 means 25 percent.
    MyQCompraVenta->fieldByName(QStringLiteral("Porcentaje"))
        .setDisplayFormat(QStringLiteral("0.00 %"));
    // Read once for both the columns and the labels, so the grid and its totals cannot disagree
    // about what the user sees.
    const bool costos = TienePermiso(kPermisoCostos, false);
    QList<QPair<QString, QString>> columnas { { QStringLiteral("Codigo"),
                                                  QStringLiteral("Código") },
        { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
        { QStringLiteral("ImpTotVen"), QStringLiteral("Tot.Venta") } };
    if (costos)
        columnas << QPair<QString, QString> { QStringLiteral("ImpTotCost"),
            QStringLiteral("Total Costo") }
                 << QPair<QString, QString> { QStringLiteral("Diferencia"),
                        QStringLiteral("Diferencia") }
                 << QPair<QString, QString> { QStringLiteral("Porcentaje"),
                        QStringLiteral("% Ganancia") };
    MostrarColumnas(
        cxGridEmpCompraVentaDBTableView, MyQCompraVenta, columnas, QStringLiteral("Nombre"));

    // Reset because Abrir may run more than once. The sums come from the rows themselves; when
    // companies without movement are included, they add figures already cut to 2 decimals.
    TotalVentas = TotalCostos = TotalDiferencia = TImporte();
    // Keeps the grid from following the cursor through the whole walk. The cursor goes back to the
    // first row before the controls are enabled again, so the grid starts at the top.
    MyQCompraVenta->disableControls();
    for (MyQCompraVenta->first(); !MyQCompraVenta->eof(); MyQCompraVenta->next()) {
        TotalVentas += ImporteCampo(*MyQCompraVenta, "ImpTotVen");
        TotalCostos += ImporteCampo(*MyQCompraVenta, "ImpTotCost");
        TotalDiferencia += ImporteCampo(*MyQCompraVenta, "Diferencia");
    }
    MyQCompraVenta->first();
    MyQCompraVenta->enableControls();
    LblTotalVentas->setText(FormatearNumero(kMascara, TotalVentas));
    LblTotalCostos->setText(FormatearNumero(kMascara, TotalCostos));
    LblTotalDiferencia->setText(FormatearNumero(kMascara, TotalDiferencia));
    // The margin of the totals, not an average of the rows' margins: 1000 sold with a difference
    // of 250 gives 250 * 100 / 1000 = 25 %. DividirSeguro is there for a total sold of zero.
    JvLblTotPorcentaje->setText(
        FormatearNumero(kMascara, importes::DividirSeguro(TotalDiferencia * 100, TotalVentas))
        + QStringLiteral(" %"));
    LblDivSis->setText(GetNombreAbrMonedaSucursal());
    // The totals are computed with or without the permission; only their labels are hidden.
    for (QLabel *l : { LblTotalCostos, LblTotalDiferencia, JvLblTotPorcentaje })
        l->setVisible(costos);
    return true;
}

bool TFrmEmpresasRptRanking::Vacio() const
{
    // A query that is not open counts as empty, so this can be asked before Abrir and Reporte then
    // does nothing.
    return !MyQCompraVenta->isActive() || MyQCompraVenta->isEmpty();
}

void TFrmEmpresasRptRanking::Reporte()
{
    if (Vacio())
        return;
    MyQCompraVenta->disableControls();
    MostrarSinConteoFinal(DescripcionRanking(m_p, m_sql));
    // Back to the first row while the grid is still detached.
    MyQCompraVenta->first();
    MyQCompraVenta->enableControls();
}

void TFrmEmpresasRptRanking::keyPressEvent(QKeyEvent *ev)
{
    // F2 and Escape close with accept, while the Salir button rejects; mostrarRanking ignores the
    // result, so both just close the window. Left to QDialog, Escape would reject.
    if (!AtenderTecla(ev,
            { { Qt::Key_F7, [this] { Reporte(); } },
                { { Qt::Key_F2, Qt::Key_Escape }, [this] { accept(); } } }))
        QDialog::keyPressEvent(ev);
}
