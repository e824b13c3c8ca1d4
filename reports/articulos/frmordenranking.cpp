/*
 * Asks for the order of the company ranking with a group of radio buttons and turns the choice
 * into a word. SqlRanking compares those words literally to choose its ORDER BY, so a word changed
 * here must change there too, while the captions are free to differ.
 */
#include "reports/articulos/frmordenranking.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmEmpresasRptCompraVentaSelecOrden::TFrmEmpresasRptCompraVentaSelecOrden(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Seleccione Orden"), true)
{
    setObjectName(QStringLiteral("FrmEmpresasRptCompraVentaSelecOrden"));
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(this);
    auto *col = new QVBoxLayout(grupo);
    // Sharing the group box as parent is what makes the buttons exclude one another.
    auto radio = [&](const char *nombre, const QString &texto) {
        auto *r = new QRadioButton(texto, grupo);
        r->setObjectName(QLatin1String(nombre));
        col->addWidget(r);
        return r;
    };
    RbCodigo = radio("RbCodigo", QStringLiteral("Código"));
    RbNombre = radio("RbNombre", QStringLiteral("Nombre"));
    RbTotVta = radio("RbTotVta", QStringLiteral("Total Venta"));
    RbDiferencia = radio("RbDiferencia", QStringLiteral("Diferencia"));
    RbPorcentaje = radio("RbPorcentaje", QStringLiteral("% Ganancia"));
    // One button is checked from the start, so accepting at once already gives a valid order.
    RbCodigo->setChecked(true);
    raiz->addWidget(grupo);
    raiz->addLayout(FilaBotones());
}

QString TFrmEmpresasRptCompraVentaSelecOrden::Orden() const
{
    if (RbNombre->isChecked())
        return QStringLiteral("Nombre");
    if (RbTotVta->isChecked())
        return QStringLiteral("TotVta");
    if (RbDiferencia->isChecked())
        return QStringLiteral("Diferencia");
    if (RbPorcentaje->isChecked())
        return QStringLiteral("Porcentaje");
    // The code order is the fallback here, as it is in SqlRanking for a word it does not know.
    return QStringLiteral("Código");
}

TModalResult SeleccionarOrdenRanking(QString &orden)
{
    TDialogoTemporal<TFrmEmpresasRptCompraVentaSelecOrden> f(PropietarioDialogo());
    const TModalResult r = f.Ejecutar();
    // Without OK, or if the dialog no longer exists after running, `orden` keeps the caller's
    // value.
    if (r == QMessageBox::Ok && f.get())
        orden = f->Orden();
    return r;
}
