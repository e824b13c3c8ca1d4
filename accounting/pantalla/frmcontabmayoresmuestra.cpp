/*
 * Shows account totals in one grid and the lines of the current account in a second one, and
 * builds a printed report of both. Consultar fills MyQCuentas; each scroll of that query then
 * calls ActualizarDetalle, which closes and reopens MyQMayoresDet for the account reached.
 * ArmarReporte walks the same account query to collect totals, then reads the lines through a
 * query of its own. During that walk m_armando silences the scroll handler, and Imprimir reads the
 * detail again afterwards.
 */
#include "accounting/pantalla/frmcontabmayoresmuestra.h"

#include "accounting/cuentascontables.h"
#include "accounting/dtmodcontab.h"
#include "accounting/pantalla/columnasgrilla.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "vouchers/listadocolumnas.h"

#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

TFrmContabMayoresMuestra::TFrmContabMayoresMuestra(QWidget *owner)
    : TFrmContabConsultaEjercicio(
        owner, QStringLiteral("Consulta General de Mayores"), "FrmContabMayoresMuestra")
{
    MyQMayoresDet = CrearConsultaLectura(this, "MyQMayoresDet");
    EdtCuenta = CrearEdit(Filtros, "EdtCuenta", 200);
    EdtCuenta->setReadOnly(true);
    CrearBotones(Filtros,
        { { BtnCuenta, "BtnCuenta", QStringLiteral("...") },
            { BtnBorrarCuenta, "BtnBorrarCuenta", QStringLiteral("X") },
            { BtnConsultar, "BtnConsultar", QStringLiteral("Consultar Mayor") } });
    DisponerFilas(Filtros,
        { { "Fecha desde : ", { EdtDesde, BtnRango, BtnBorrarRango } }, { " Hasta : ", EdtHasta },
            { "Cuenta :", { EdtCuenta, BtnCuenta, BtnBorrarCuenta } }, { "", BtnConsultar } },
        2);
    Raiz->addWidget(Grilla, 1);
    GrpDetalle = CrearControl<QGroupBox>(this, "GrpDetalle", QStringLiteral("Detalle del Mayor"));
    auto *det = new QVBoxLayout(GrpDetalle);
    GrillaDet = CrearControl<platform::DataGrid>(GrpDetalle, "GrillaDet");
    GrillaDet->setEditable(false);
    det->addWidget(GrillaDet);
    Raiz->addWidget(GrpDetalle, 1);
    TerminarColumna();

    ConectarClics(this,
        { { BtnCuenta, &TFrmContabMayoresMuestra::ElegirCuenta },
            { BtnBorrarCuenta, &TFrmContabMayoresMuestra::BorrarCuenta },
            { BtnConsultar, &TFrmContabMayoresMuestra::Consultar } });
    // Moving through the accounts is what loads the detail. Code that walks this query for another
    // purpose has to set m_armando first, or it runs one detail query per row.
    connect(MyQCuentas, &platform::Dataset::afterScroll, this,
        &TFrmContabMayoresMuestra::ActualizarDetalle);
    connect(
        GrillaDet, &QAbstractItemView::doubleClicked, this, &TFrmContabMayoresMuestra::VerAsiento);
    resize(820, 640);
}

void TFrmContabMayoresMuestra::ElegirCuenta()
{
    // A copy goes to the selection dialog, so cancelling leaves the filter as it was. The id and
    // the text shown change together, and only once the account has been loaded.
    qint64 id = IdCuentaFiltro;
    if (SeleccionarCuentaImputable(QStringLiteral("Seleccione una Cuenta"), id, true)
        != QMessageBox::Ok)
        return;
    TRCuentaContable cuenta;
    if (id == 0 || !CargarCuentaContable(id, cuenta))
        return;
    IdCuentaFiltro = id;
    EdtCuenta->setText(
        FormatearCodigoCuenta(cuenta.Codigo) + QStringLiteral(" - ") + cuenta.Descripcion);
}

void TFrmContabMayoresMuestra::BorrarCuenta()
{
    // An id of 0 means no account filter. The grids keep their rows until the next Consultar.
    IdCuentaFiltro = 0;
    EdtCuenta->clear();
}

void TFrmContabMayoresMuestra::Consultar()
{
    TFiltroMayores f = Filtro();
    f.IdCuenta = IdCuentaFiltro;
    PrepararCuentasMayor(*MyQCuentas, f);
    AbrirConsultaContab(Grilla, MyQCuentas,
        ColumnasCuentaContab({ { QStringLiteral("TtlDebe"), QStringLiteral("Ttl.Debe") },
            { QStringLiteral("TtlHaber"), QStringLiteral("Ttl.Haber") },
            { QStringLiteral("TtlSaldo"), QStringLiteral("Ttl.Saldo") } }));
    // Called directly as well, so that the title, the count and the detail are brought up to date
    // even for a result with no rows to scroll through.
    ActualizarDetalle();
}

void TFrmContabMayoresMuestra::ActualizarDetalle()
{
    if (m_armando)
        return;
    Habilitar();
    const bool hay = MyQCuentas->isActive() && !MyQCuentas->isEmpty();
    LblEstado->setText(QStringLiteral("Mayores consultados : ")
        + QString::number(hay ? MyQCuentas->recordCount() : 0));
    const qint64 id = hay ? EnteroCampo(*MyQCuentas, "Id_CuentaContab") : 0;
    GrpDetalle->setTitle(QStringLiteral("Mayor detallado de la cuenta : ")
        + (hay ? TextoCampo(*MyQCuentas, "CodCuenta") + QStringLiteral(" - ")
                    + TextoCampo(*MyQCuentas, "DescCuenta")
               : QString()));
    // Closed before the test below, so an empty account list does not leave the lines of an
    // earlier account on screen.
    MyQMayoresDet->close();
    if (id == 0)
        return;
    // The general filter is taken afresh and only its account is replaced, so the detail covers
    // the current row whatever IdCuentaFiltro holds.
    TFiltroMayores f = Filtro();
    f.IdCuenta = id;
    PrepararDetalleMayor(*MyQMayoresDet, f);
    AbrirConsultaContab(GrillaDet, MyQMayoresDet,
        { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("NroAsiento"), QStringLiteral("Nro.") },
            { QStringLiteral("CptAsiento"), QStringLiteral("Concepto") },
            { QStringLiteral("ValorDebe"), QStringLiteral("Debe") },
            { QStringLiteral("ValorHaber"), QStringLiteral("Haber") },
            { QStringLiteral("Saldo"), QStringLiteral("Saldo") } });
}

void TFrmContabMayoresMuestra::VerAsiento()
{
    if (!MyQMayoresDet->isActive() || MyQMayoresDet->isEmpty())
        return;
    // The line's id is kept because ActualizarDetalle reopens the query and loses the position;
    // locate then returns to the same line if it is still there.
    const qint64 linea = EnteroCampo(*MyQMayoresDet, "Id_AsientoDet");
    MostrarAsiento(EnteroCampo(*MyQMayoresDet, "Id_Asiento"));
    ActualizarDetalle();
    MyQMayoresDet->locate(QStringLiteral("Id_AsientoDet"), linea);
}

bool TFrmContabMayoresMuestra::ArmarReporte(platform::report::Report &r)
{
    using platform::report::Align;
    TListadoColumnas l;
    l.titulo = QStringLiteral("Reporte General de Mayores - ") + TextoPeriodo();
    l.lineas.push_back({ QStringLiteral("QRLblEjercicio"),
        QStringLiteral("Ejercicio ") + GetPeriodoEjercicio(GetIdEjercicioActivo()) });
    l.columnas = { { QStringLiteral("QRDBTxtFecha"), QStringLiteral("Fecha"), 0, 58 },
        { QStringLiteral("QRDBTxtNro"), QStringLiteral("Nro.Asiento"), 60, 60, Align::Right },
        { QStringLiteral("QRDBTxtConcepto"), QStringLiteral("Concepto"), 126, 226 },
        { QStringLiteral("QRDBTxtDebe"), QStringLiteral("Debe"), 356, 118, Align::Right },
        { QStringLiteral("QRDBTxtHaber"), QStringLiteral("Haber"), 476, 118, Align::Right },
        { QStringLiteral("QRDBTxtSaldo"), QStringLiteral("Saldo"), 596, 122, Align::Right } };
    TListadoContab extra;
    // The Concepto column ends at 126 + 226 = 352, just before Debe at 356, so account titles span
    // the first three columns without reaching the amounts.
    extra.anchoTitulo = 352;

    // The accounts' totals as the list shows them.
    struct TTotal
    {
        QString titulo;
        TImporte debe, haber, saldo;
    };
    // Totals are kept by account id, as the lines below come from another query and need them both
    // for the heading and for the closing row.
    QHash<qint64, TTotal> totales;
    // Puts the list back on every way out, the cancelled one included. The order in the destructor
    // matters: first() scrolls while m_armando is still true, so no detail is read, and only then
    // is the flag cleared.
    struct TRecorrido
    {
        TFrmContabMayoresMuestra *f;
        ~TRecorrido()
        {
            f->MyQCuentas->first();
            f->m_armando = false;
        }
    } recorrido { this };
    m_armando = true;
    for (MyQCuentas->first(); !MyQCuentas->eof(); MyQCuentas->next())
        totales.insert(EnteroCampo(*MyQCuentas, "Id_CuentaContab"),
            { FormatearCodigoCuenta(TextoCampo(*MyQCuentas, "CodCuenta")) + QStringLiteral(" - ")
                    + TextoCampo(*MyQCuentas, "DescCuenta"),
                ImporteCampo(*MyQCuentas, "TtlDebe"), ImporteCampo(*MyQCuentas, "TtlHaber"),
                ImporteCampo(*MyQCuentas, "TtlSaldo") });

    TFiltroMayores f = Filtro();
    f.IdCuenta = IdCuentaFiltro;
    // A separate query on the same connection leaves the detail grid and its position untouched
    // while the report is read.
    platform::Query q(MyQCuentas->connection());
    PrepararDetalleMayores(q, f);
    q.open();
    QProgressDialog progreso(QStringLiteral("Preparando el Reporte General de Mayores..."),
        QStringLiteral("Cancelar"), 0, q.recordCount(), this);
    progreso.setObjectName(QStringLiteral("ProgresoMayores"));
    progreso.setWindowModality(Qt::WindowModal);
    progreso.setMinimumDuration(500);
    TImporte totalDebe, totalHaber;
    qint64 cuenta = 0;
    // Writes the total row of the account just finished. Before the first line there is none,
    // which cuenta == 0 tells.
    auto cerrarCuenta = [&] {
        if (cuenta == 0)
            return;
        const TTotal t = totales.value(cuenta);
        // A title is keyed by the index its row is about to take, so it must be inserted before
        // the push_back. An account with two lines uses row 0 for its heading, 1 and 2 for the
        // lines and 3 for the total; the next heading is row 4.
        extra.titulos.insert(
            int(l.filas.size()), QStringLiteral("Total de la Cuenta : ") + t.titulo);
        l.filas.push_back({ {}, {}, {}, ImporteContab(t.debe, false), ImporteContab(t.haber, false),
            ImporteContab(t.saldo, false) });
    };
    int n = 0;
    for (q.first(); !q.eof(); q.next(), ++n) {
        // For a modal progress window setValue also processes events, which is how a click on
        // "Cancelar" gets noticed. Doing it every 500 lines keeps that cost low.
        if (n % 500 == 0) {
            progreso.setValue(n);
            if (progreso.wasCanceled())
                return false;
        }
        const qint64 id = EnteroCampo(q, "Id_CuentaContab");
        // A change of id closes one group and opens the next, so the query has to deliver the
        // lines of an account together; split ones would print a second heading and total.
        if (id != cuenta) {
            cerrarCuenta();
            cuenta = id;
            extra.titulos.insert(int(l.filas.size()), totales.value(id).titulo);
            l.filas.push_back({});
        }
        const TImporte debe = ImporteCampo(q, "ValorDebe");
        const TImporte haber = ImporteCampo(q, "ValorHaber");
        totalDebe += debe;
        totalHaber += haber;
        l.filas.push_back(
            { FechaAQDate(FechaCampo(q, "Fecha")).toString(QStringLiteral("dd/MM/yy")),
                QString::number(EnteroCampo(q, "NroAsiento")), TextoCampo(q, "CptAsiento"),
                ImporteContab(debe, true), ImporteContab(haber, true),
                ImporteContab(ImporteCampo(q, "Saldo"), true) });
    }
    // No further change of id follows the last account, so its total row is written here.
    cerrarCuenta();
    progreso.setValue(progreso.maximum());
    l.resumen = QStringLiteral("Saldo General :");
    extra.resumenImportes = { ImporteContab(totalDebe, false), ImporteContab(totalHaber, false) };
    // Columns count from 0, so 3 is Debe and the two totals fall under Debe and Haber.
    extra.primeraColumnaResumen = 3;
    ArmarListadoContab(l, extra, r);
    r.title = QStringLiteral("Reporte General de Mayores");
    return true;
}

void TFrmContabMayoresMuestra::Imprimir()
{
    // Building the report leaves the list on its first account with the scroll handler silenced,
    // so the detail has to be read again to match.
    if (ImprimirCuentas([this](platform::report::Report &r) { return ArmarReporte(r); }))
        ActualizarDetalle();
}

TModalResult MostrarMayores()
{
    if (!AbrirContabDatos())
        return QMessageBox::Cancel;
    TDialogoTemporal<TFrmContabMayoresMuestra> f(PropietarioDialogo());
    return f.Ejecutar();
}
