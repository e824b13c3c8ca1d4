/*
 * Lists the accounting entries of the active fiscal year and serves both as a browsing window and
 * as a picker for other code. MyQAsientos is the shared state: Consultar fills it from the
 * filters, the grid shows it, and IdActual, VerAsiento and ArmarReporte work on its current row.
 * Habilitar must follow any change in that query, since it derives the buttons and the counter
 * from it. MostrarAsientos and SeleccionarAsientos run the form with single or multiple selection
 * and read the result after Ok.
 */
#include "accounting/pantalla/frmcontabasientosmuestra.h"

#include "accounting/cuentascontables.h"
#include "accounting/dtmodcontab.h"
#include "accounting/pantalla/columnasgrilla.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "accounting/pantalla/frmcontabconsultaejercicio.h"
#include "accounting/sqlcontab.h"
#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "vouchers/listadocolumnas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The flag multiple changes nothing but the selection mode of the grid. The list starts empty,
// because the query is not opened until the user presses Consultar.
TFrmContabAsientosMuestra::TFrmContabAsientosMuestra(bool multiple, QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Consulta General de Asientos"), false)
{
    setObjectName(QStringLiteral("FrmContabAsientosMuestra"));
    MyQAsientos = CrearConsultaLectura(this, "MyQAsientos");
    auto *raiz = new QVBoxLayout(this);

    auto *filtros = new QWidget(this);
    CrearRangoEjercicio(filtros, QStringLiteral("Asientos entre Fechas"));
    SpnNroDesde = CrearControl<QSpinBox>(filtros, "SpnNroDesde");
    SpnNroHasta = CrearControl<QSpinBox>(filtros, "SpnNroHasta");
    // Zero is the neutral value: with both boxes at 0 Consultar leaves the number filter out.
    for (QSpinBox *s : { SpnNroDesde, SpnNroHasta })
        s->setRange(0, 999999999);
    EdtConcepto = CrearEdit(filtros, "EdtConcepto", 120);
    BtnConsultar = CrearBoton(filtros, "BtnConsultar", QStringLiteral("Consultar"));
    DisponerFilas(filtros,
        { { "Fecha desde : ", { EdtDesde, BtnRango, BtnBorrarRango } }, { " Hasta : ", EdtHasta },
            { "Nro. desde : ", SpnNroDesde }, { " Hasta : ", SpnNroHasta },
            { "Concepto :", { EdtConcepto, BtnConsultar } } },
        2);
    raiz->addWidget(filtros);

    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    Grilla->setSelectionMode(
        multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    raiz->addWidget(Grilla, 1);
    LblEstado = CrearControl<QLabel>(this, "LblEstado");
    raiz->addWidget(LblEstado);

    AgregarBotones(FilaBotones(), this,
        { { BtnVerAsiento, "BtnVerAsiento", QStringLiteral("Ver &Asiento") },
            { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir [F7]") } },
        0);
    raiz->addLayout(FilaBotones());

    ConectarClics(this,
        { { BtnConsultar, &TFrmContabAsientosMuestra::Consultar },
            { BtnVerAsiento, &TFrmContabAsientosMuestra::VerAsiento },
            { BtnImprimir, &TFrmContabAsientosMuestra::Imprimir } });
    connect(
        Grilla, &QAbstractItemView::doubleClicked, this, &TFrmContabAsientosMuestra::VerAsiento);
    // The minimum of Hasta follows Desde just while Hasta is already at or above it, so setMinimum
    // does not replace a number the user is typing. With 10 and 20 the minimum becomes 10; with 10
    // and 0 it stays as it was.
    auto minimo = [this] {
        if (SpnNroHasta->value() >= SpnNroDesde->value())
            SpnNroHasta->setMinimum(SpnNroDesde->value());
    };
    connect(SpnNroDesde, &QSpinBox::valueChanged, this, minimo);
    connect(SpnNroHasta, &QSpinBox::valueChanged, this, minimo);
    // Moving through the rows re-evaluates the buttons as well, not just a new query.
    connect(
        MyQAsientos, &platform::Dataset::afterScroll, this, &TFrmContabAsientosMuestra::Habilitar);

    setWindowTitle(QStringLiteral("Consulta General de Asientos - Ejercicio ")
        + GetPeriodoEjercicio(GetIdEjercicioActivo()));
    Habilitar();
    resize(760, 540);
}

// recordCount is asked for just while the query is active; before the first query the label shows
// 0. An empty result disables Aceptar, although F2 still accepts (TeclaDialogo).
void TFrmContabAsientosMuestra::Habilitar()
{
    const bool hay = MyQAsientos->isActive() && !MyQAsientos->isEmpty();
    BtnImprimir->setEnabled(hay);
    BtnVerAsiento->setEnabled(hay);
    BtnAceptar->setEnabled(hay);
    LblEstado->setText(QStringLiteral("Asientos consultados : ")
        + QString::number(MyQAsientos->isActive() ? MyQAsientos->recordCount() : 0));
}

// Builds the statement from the filters in use and then fills its parameters. Each optional
// condition is tested twice, once for the text and once for the values, and the two tests must
// stay identical: a parameter that is missing from the text could not be filled, and one left
// unfilled would spoil the filter.
void TFrmContabAsientosMuestra::Consultar()
{
    // The subqueries total the debit and credit lines per entry, so an entry still gives a single
    // row. One without matching lines stays in the list with NULL totals, where an inner join
    // would drop it.
    QStringList sql { QStringLiteral("SELECT A.*,"),
        QStringLiteral("  (SELECT SUM(AD.ValorDebe) FROM ContabAsientosDetalle AS AD"),
        QStringLiteral("    WHERE AD.Id_Asiento = A.Id_Asiento AND ")
            + ArmaFiltroSistema(0x21, QStringLiteral("AD")) + QStringLiteral(") AS Debe,"),
        QStringLiteral("  (SELECT SUM(AD.ValorHaber) FROM ContabAsientosDetalle AS AD"),
        QStringLiteral("    WHERE AD.Id_Asiento = A.Id_Asiento AND ")
            + ArmaFiltroSistema(0x21, QStringLiteral("AD")) + QStringLiteral(") AS Haber"),
        QStringLiteral("FROM ContabAsientos AS A"),
        QStringLiteral("WHERE (A.Id_Ejercicio = :ejercicio)") };
    // One filled date is enough to add the condition, and then both limits are sent.
    if (!EsFechaVacia(Desde) || !EsFechaVacia(Hasta))
        sql << QStringLiteral("  AND (A.Fecha BETWEEN :desde AND :hasta)");
    if (SpnNroDesde->value() != 0 || SpnNroHasta->value() != 0)
        sql << QStringLiteral("  AND (A.NroAsiento BETWEEN :nrodesde AND :nrohasta)");
    if (!EdtConcepto->text().isEmpty())
        sql << QStringLiteral("  AND (A.Concepto LIKE :concepto)");
    sql << QStringLiteral("  AND ") + ArmaFiltroSistema(0x21, QStringLiteral("A"))
        << QStringLiteral("ORDER BY A.Id_Asiento");
    // The order matters: the query is closed before its text changes, and the parameters exist by
    // name once setSql has received the new text.
    MyQAsientos->close();
    MyQAsientos->setSql(sql);
    MyQAsientos->paramByName(QStringLiteral("ejercicio")).setAsInteger(GetIdEjercicioActivo());
    if (!EsFechaVacia(Desde) || !EsFechaVacia(Hasta)) {
        FechaParam(MyQAsientos->paramByName(QStringLiteral("desde")), Desde);
        FechaParam(MyQAsientos->paramByName(QStringLiteral("hasta")), Hasta);
    }
    if (SpnNroDesde->value() != 0 || SpnNroHasta->value() != 0) {
        MyQAsientos->paramByName(QStringLiteral("nrodesde")).setAsInteger(SpnNroDesde->value());
        MyQAsientos->paramByName(QStringLiteral("nrohasta")).setAsInteger(SpnNroHasta->value());
    }
    // The typed text travels as a parameter, already turned into a pattern that matches the
    // beginning of the concept.
    if (!EdtConcepto->text().isEmpty())
        MyQAsientos->paramByName(QStringLiteral("concepto"))
            .setAsString(PatronLikeComienza(EdtConcepto->text()));
    MyQAsientos->open();
    MostrarColumnasGrilla(Grilla, MyQAsientos,
        { { QStringLiteral("NroAsiento"), QStringLiteral("Nro.") },
            { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("Concepto"), QStringLiteral("Concepto") },
            { QStringLiteral("Debe"), QStringLiteral("Debe") },
            { QStringLiteral("Haber"), QStringLiteral("Haber") } });
    Habilitar();
}

// Gives 0 when there is no row to read, which VerAsiento takes as nothing to open and
// MostrarAsientos passes on to its caller.
qint64 TFrmContabAsientosMuestra::IdActual() const
{
    if (!MyQAsientos->isActive() || MyQAsientos->isEmpty())
        return 0;
    return EnteroCampo(*MyQAsientos, "Id_Asiento");
}

QString TFrmContabAsientosMuestra::IdsSeleccionados() const
{
    // The leading :: selects the free function; without it the name would resolve to this method,
    // which takes no arguments.
    return ::IdsSeleccionados(Grilla, MyQAsientos, QStringLiteral("Id_Asiento"));
}

// An Ok from the entry window reruns the query with the filters as they stand now, so changes to
// the entry and its totals show in the list.
void TFrmContabAsientosMuestra::VerAsiento()
{
    const qint64 id = IdActual();
    if (id != 0 && MostrarAsiento(id) == QMessageBox::Ok)
        Consultar();
}

// Writes one row per entry with date, number and concept, followed by one row per account line of
// that entry. It walks the same query the grid shows, so the report covers the filtered list and
// not the selection. The query must be open.
void TFrmContabAsientosMuestra::ArmarReporte(platform::report::Report &r)
{
    TListadoColumnas l;
    l.titulo = QStringLiteral("Reporte General de Asientos - ") + TextoPeriodo();
    l.lineas.push_back({ QStringLiteral("QRLblEjercicio"),
        QStringLiteral("Ejercicio ") + GetPeriodoEjercicio(GetIdEjercicioActivo()) });
    using platform::report::Align;
    // The cells of l.filas are matched by position, so each row pushed below must have seven
    // values in this order.
    l.columnas = { { QStringLiteral("QRDBTxtFecha"), QStringLiteral("Fecha"), 0, 62 },
        { QStringLiteral("QRDBTxtNro"), QStringLiteral("Nro.Asiento"), 62, 60, Align::Right },
        { QStringLiteral("QRDBTxtConcepto"), QStringLiteral("Concepto"), 128, 170 },
        { QStringLiteral("QRDBTxtCuenta"), QStringLiteral("Cuenta"), 300, 80 },
        { QStringLiteral("QRDBTxtDescCta"), QStringLiteral("Descripción Cuenta"), 382, 170 },
        { QStringLiteral("QRDBTxtDebe"), QStringLiteral("Debe"), 555, 80, Align::Right },
        { QStringLiteral("QRDBTxtHaber"), QStringLiteral("Haber"), 638, 80, Align::Right } };
    // The detail query is created once and reopened for each entry with another id. Lines whose
    // Estado is 22 are left out.
    auto det = ConsultaDtMod({ QStringLiteral("SELECT Id_Asiento, "
                                              "GetCodigoCuentaContab(Id_CuentaContab) AS CodCta,"),
        QStringLiteral("  GetDescripcionCuentaContab(Id_CuentaContab) AS DescCta, ValorDebe, "
                       "ValorHaber"),
        QStringLiteral("FROM ContabAsientosDetalle"),
        QStringLiteral("WHERE (Id_Asiento = :id) AND NOT (Estado = 22)"),
        QStringLiteral("ORDER BY Id_AsientoDet") });
    // The loop moves the cursor of the visible list, so the row is remembered here and restored
    // after the last entry.
    const int fila = MyQAsientos->recNo();
    for (MyQAsientos->first(); !MyQAsientos->eof(); MyQAsientos->next()) {
        l.filas.push_back({ FechaDDMMAAAA(FechaCampo(*MyQAsientos, "Fecha")),
            QString::number(EnteroCampo(*MyQAsientos, "NroAsiento")),
            TextoCampo(*MyQAsientos, "Concepto"), {}, {}, {}, {} });
        det->close();
        // IdActual reads the row the outer loop stands on, which makes it the id of the entry
        // being printed.
        det->paramByName(QStringLiteral("id")).setAsInteger(IdActual());
        det->open();
        // The first three cells stay blank, so the account lines appear under their entry without
        // repeating its data.
        for (det->first(); !det->eof(); det->next())
            l.filas.push_back({ {}, {}, {}, FormatearCodigoCuenta(TextoCampo(*det, "CodCta")),
                TextoCampo(*det, "DescCta"), ImporteContab(ImporteCampo(*det, "ValorDebe"), true),
                ImporteContab(ImporteCampo(*det, "ValorHaber"), true) });
    }
    MyQAsientos->setRecNo(fila);
    ArmarListadoColumnas(l, r);
    r.title = QStringLiteral("Reporte General de Asientos");
}

// F7 reaches this method without passing through the button, hence the test of its enabled state.
// The controls are disabled so that the grid does not follow the loop of ArmarReporte, and enabled
// again at the end. The list is left on its first entry, even though ArmarReporte had restored the
// earlier row.
void TFrmContabAsientosMuestra::Imprimir()
{
    if (!BtnImprimir->isEnabled())
        return;
    MyQAsientos->disableControls();
    platform::report::Report r;
    ArmarReporte(r);
    MostrarListado(r);
    MyQAsientos->first();
    MyQAsientos->enableControls();
}

// The keys of this form are tried first, and the base class gets those not handled here. F2 calls
// accept directly, so the disabled state of BtnAceptar does not stop it.
bool TFrmContabAsientosMuestra::TeclaDialogo(QKeyEvent *ev)
{
    // F2 takes the list even when it is empty.
    return AtenderTecla(
               ev, { { Qt::Key_F7, [this] { Imprimir(); } }, { Qt::Key_F2, [this] { accept(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

// The id is cleared before anything can fail, so a caller never sees an old value after a Cancel
// or when the accounting data cannot be opened.
TModalResult MostrarAsientos(qint64 &idAsiento)
{
    idAsiento = 0;
    if (!AbrirContabDatos())
        return QMessageBox::Cancel;
    TDialogoTemporal<TFrmContabAsientosMuestra> f(false, PropietarioDialogo());
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        idAsiento = f->IdActual();
    return r;
}

// Same course as MostrarAsientos, but with extended selection and a list of ids as its result. An
// empty title keeps the one the constructor set, which names the fiscal year.
TModalResult SeleccionarAsientos(const QString &titulo, QString &ids)
{
    ids.clear();
    if (!AbrirContabDatos())
        return QMessageBox::Cancel;
    TDialogoTemporal<TFrmContabAsientosMuestra> f(true, PropietarioDialogo());
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        ids = f->IdsSeleccionados();
    return r;
}
