/*
 * Shows the withdrawals and contributions of one rubro in a grid with totals below, and prints
 * them. One form serves two entries: one asks the user for the rubro and the dates, the other
 * receives them. Abrir must run before the form is shown, as it opens the query, sets the title,
 * the columns and the totals, and returns the row count by which both entries decide whether to
 * show the form at all.
 */
#include "treasury/pantalla/frmcajagastosderubro.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kznumeros.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "treasury/cierrecaja.h"
#include "treasury/divisas.h"
#include "treasury/movimientoscaja.h"
#include "treasury/pantalla/frmcajamovimientos.h"
#include "treasury/pantalla/frmcajarubros.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Only builds and connects the controls; the query stays unopened, and the grid gets its columns
// later, in Abrir.
TFrmCajaGastosDeRubro::TFrmCajaGastosDeRubro(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Movimientos de Rubro"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmCajaGastosDeRubro");
    MyQGastosXRubro = CrearConsultaDtMod(this, "MyQGastosXRubro");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    CrearEtiquetasImporte(this,
        { { LblIngresoLocal, "LblIngresoLocal" }, { LblEgresoLocal, "LblEgresoLocal" },
            { LblIngresoExt, "LblIngresoExt" }, { LblEgresoExt, "LblEgresoExt" } });
    AgregarBotones(
        FilaBotones(), this, { { BtnReporte, "BtnReporte", QStringLiteral("&Reporte") } }, 0);
    auto *totales = new QGridLayout;
    totales->addWidget(LblIngresoLocal, 0, 0);
    totales->addWidget(LblEgresoLocal, 0, 1);
    totales->addWidget(LblIngresoExt, 1, 0);
    totales->addWidget(LblEgresoExt, 1, 1);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(totales);
    raiz->addLayout(FilaBotones());
    connect(BtnReporte, &QPushButton::clicked, this, &TFrmCajaGastosDeRubro::Reporte);
    connect(
        DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmCajaGastosDeRubro::VerComprobante);
    resize(760, 480);
}

// `conAnulados` decides more than the rows: with it the headings name the local currency and one
// pair of totals covers all the rows; without it the totals are split by currency. The title set
// here is also the line printed under the report's heading.
int TFrmCajaGastosDeRubro::Abrir(qint32 codigo, TDateTime desde, TDateTime hasta, bool conAnulados)
{
    AbrirGastosDeRubro(*MyQGastosXRubro, codigo, desde, hasta, conAnulados);
    const auto corta
        = [](TDateTime f) { return FechaAQDate(f).toString(QStringLiteral("dd/MM/yyyy")); };
    setWindowTitle(QStringLiteral("Movimientos del Rubro Caja") + NombreRubroCaja(codigo)
        + QStringLiteral(" del ") + corta(desde) + QStringLiteral(" al ") + corta(hasta));
    const QChar local = GetMonedaLocalCaja();
    const QString abrLocal = GetNombreAbrDivisa(local);
    QList<QPair<QString, QString>> columnas { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
        { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
        { QStringLiteral("Importe"), QStringLiteral("Importe") },
        { QStringLiteral("DivisaStr"), QStringLiteral("Divisa") },
        { QStringLiteral("Ingreso"),
            conAnulados ? QStringLiteral("Ingreso en ") + abrLocal : QStringLiteral("Ingreso") },
        { QStringLiteral("Egreso"),
            conAnulados ? QStringLiteral("Egreso en ") + abrLocal : QStringLiteral("Egreso") } };
    MostrarColumnas(DBGrid, MyQGastosXRubro, columnas, QStringLiteral("Descripcion"));
    // Ingreso and Egreso are already in local money, so rows in different currencies can be added
    // into a single pair and the second pair of labels is hidden.
    if (conAnulados) {
        const TTotalesCaja t = SumarColumnas(*MyQGastosXRubro, "Ingreso", "Egreso");
        LblIngresoLocal->setText(QStringLiteral("Ingresos ") + ImporteConMascara(t.Ingresos));
        LblEgresoLocal->setText(QStringLiteral("Egresos ") + ImporteConMascara(t.Egresos));
        LblIngresoExt->hide();
        LblEgresoExt->hide();
    } else {
        // The local pair takes the rows in the local currency plus those without one.
        const TTotalesCaja l = SumarEnDivisa(*MyQGastosXRubro, local);
        LblIngresoLocal->setText(QStringLiteral("Ingresos ") + abrLocal + QLatin1Char(' ')
            + ImporteConMascara(l.Ingresos));
        LblEgresoLocal->setText(QStringLiteral("Egresos ") + abrLocal + QLatin1Char(' ')
            + ImporteConMascara(l.Egresos));
        const QChar ext = GetMonedaExtranjeraCaja();
        // A null character means there is no foreign currency; its labels are then hidden and no
        // second sum is made.
        const bool conExt = !ext.isNull();
        LblIngresoExt->setVisible(conExt);
        LblEgresoExt->setVisible(conExt);
        if (conExt) {
            const TTotalesCaja e = SumarEnDivisa(*MyQGastosXRubro, ext);
            const QString abrExt = GetNombreAbrDivisa(ext);
            LblIngresoExt->setText(QStringLiteral("Ingresos ") + abrExt + QLatin1Char(' ')
                + ImporteConMascara(e.Ingresos));
            LblEgresoExt->setText(QStringLiteral("Egresos ") + abrExt + QLatin1Char(' ')
                + ImporteConMascara(e.Egresos));
        }
    }
    // The callers pass this count to the message for empty results, so zero means the form is not
    // run.
    return MyQGastosXRubro->recordCount();
}

void TFrmCajaGastosDeRubro::Reporte()
{
    ImprimirGastosDeRubro(*MyQGastosXRubro, windowTitle());
}

void TFrmCajaGastosDeRubro::VerComprobante()
{
    AbrirComprobanteDeFila(*MyQGastosXRubro);
}

// Asks for the rubro, then for the dates, and only then creates the form. A cancelled step, a
// rubro that is not found or a range without movements returns 0; otherwise the result is the
// dialog's own.
int ImprimirCajaGastosDeRubro()
{
    qint64 idRubro = 0;
    // An OK with the id still at zero means no rubro was picked, and is treated like a cancel.
    if (MostrarCajaRubros(false, idRubro) != QMessageBox::Ok || idRubro == 0)
        return 0;
    // The picker gives the id of the rubro row, but the movements are filtered by its code, so the
    // code has to be read first.
    auto q = LeerDtMod({ QStringLiteral("SELECT CODIGO FROM CajaRub"),
                           QStringLiteral("WHERE (Id_CajaRub = :id)") },
        QStringLiteral("id"), idRubro);
    if (q->isEmpty())
        return 0;
    const qint32 codigo = qint32(EnteroCampo(*q, "CODIGO"));
    TDateTime desde = 0, hasta = 0;
    if (PedirRangoFechas(QStringLiteral("Gastos de Rubro Entre Fechas"), desde, hasta)
        != QMessageBox::Ok)
        return 0;
    TDialogoTemporal<TFrmCajaGastosDeRubro> dlg(PropietarioDialogo());
    // The query is opened before the dialog runs, so an empty range shows just the message and no
    // blank form.
    if (MsjConsultaSinResultado(dlg->Abrir(codigo, desde, hasta, false)))
        return 0;
    return dlg.Ejecutar();
}

// Takes the rubro code directly, so nothing is asked, and opens the form with annulled movements
// included and the totals in local money.
int MostrarMovimientosRubro(qint32 codigo, TDateTime desde, TDateTime hasta)
{
    TDialogoTemporal<TFrmCajaGastosDeRubro> dlg(PropietarioDialogo());
    if (MsjConsultaSinResultado(dlg->Abrir(codigo, desde, hasta, true)))
        return 0;
    return dlg.Ejecutar();
}
