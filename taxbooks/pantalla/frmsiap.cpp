/*
 * These dialogs list tax perceptions and withholdings for a period in a grid and then print them,
 * export them to Excel or write them to a text file. The Mostrar routines at the end are the entry
 * points: all but the gross income one ask for the dates first and run the form through abrir. The
 * gross income form queries when its button is pressed, so its period can change while it is open.
 * The forms derived from TFrmSiapArchivo load their rows in the constructor and keep that period
 * until they close. Grid, total, report and file of such a form all read the same open Consulta.
 */
#include "taxbooks/pantalla/frmsiap.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kzdbgrids.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "taxbooks/siap/sicore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

using TColumnas = QList<QPair<QString, QString>>;

// A footer sum under the grid's column of that field.
void sumaColumna(platform::DataGrid *grilla, platform::Query *q, const QString &campo)
{
    // Sums belong to grid columns, not to query fields, so the field's index is looked up first
    // and then matched against each grid column. Old sums are cleared first because Consultar runs
    // this again on the same grid. An unknown field or a grid without a model ends with no sum.
    const int indice = IndiceCampo(*q, campo);
    grilla->clearColumnSums();
    if (indice < 0 || !grilla->model())
        return;
    for (int c = 0; c < grilla->model()->columnCount(); ++c)
        if (grilla->fieldIndex(c) == indice)
            grilla->setColumnSum(c, GetMascaraImporte());
    grilla->setFooterVisible(true);
}

// The base's "Cancelar" becomes "&Salir"; "Aceptar" has no use here.
void botonSalir(TFrmDlgBase *f, const char *nombre = "BtnSalir")
{
    // Only the caption and the object name of the base's cancel button change, so whatever the
    // base connects to it still applies.
    f->BtnAceptar->hide();
    f->BtnCancelar->setText(QStringLiteral("&Salir"));
    f->BtnCancelar->setObjectName(QLatin1String(nombre));
}

// Requires F7 with no modifier at all; Shift+F7, for instance, goes on to the base dialog.
bool esF7(QKeyEvent *ev)
{
    return ev->key() == Qt::Key_F7 && ev->modifiers() == Qt::NoModifier;
}

// what() returns plain bytes; they are decoded as UTF-8 so that accented letters in the message
// come out right.
QString mensajeError(const platform::DatabaseError &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// ---- Gross income by fortnight ----------------------------------------------------------------

TFrmSiapIB::TFrmSiapIB(QWidget *owner, TRegimenIB regimen)
    : TFrmDlgBase(owner, QString(), false)
    , Regimen(regimen)
{
    // The regime's numeric value picks the name, so the entries must follow the declaration order
    // of TRegimenIB. A new regime needs its own entry, or the index runs past the end of the
    // array.
    static const char *const kClases[] = { "FrmSiapIBPerEnCompras", "FrmSiapIBPerEnVentas",
        "FrmSiapIBRetEnCobros", "FrmSiapIBRetEnPagos" };
    setObjectName(QLatin1String(kClases[int(regimen)]));
    setWindowTitle(QStringLiteral("IB - ") + TituloIB(regimen));
    botonSalir(this, "cxBtnSalir");
    MyQIBBTmp = CrearConsultaDtMod(this, "MyQIBBTmp");
    cxGrdIBB = CrearGrillaDatos(this, "cxGrdIBB");
    CmbxMes = CrearControl<QComboBox>(this, "CmbxMes");
    LlenarListaMeses(CmbxMes);
    CmbxAno = CrearCajaAnios(this, QStringLiteral("CmbxAno"));
    const QDate hoy = QDate::currentDate();
    // Adds the years from 2021 to next year that the box does not already hold; with today in 2025
    // that is 2021 to 2026. This comes before setCurrentText, which on a non-editable combo can
    // only select an item that exists.
    for (int anio = 2021; anio <= hoy.year() + 1; ++anio)
        if (CmbxAno->findText(QString::number(anio)) < 0)
            CmbxAno->addItem(QString::number(anio));
    // QDate months start at 1 and combo indexes at 0, so March (3) selects index 2. Consultar adds
    // the 1 back.
    CmbxMes->setCurrentIndex(hoy.month() - 1);
    CmbxAno->setCurrentText(QString::number(hoy.year()));
    cxChkBx1er = CrearControl<QCheckBox>(this, "cxChkBx1er", QStringLiteral("1er. Quincena"));
    cxChkBx1er->setChecked(true);
    cxChkBx2da = CrearControl<QCheckBox>(this, "cxChkBx2da", QStringLiteral("2da. Quincena"));
    cxChkBx2da->setChecked(true);
    cxBtnQ = CrearBoton(this, "cxBtnQ", QStringLiteral("Consultar"));
    cxBtnExcel = CrearBoton(this, "cxBtnExcel", QStringLiteral("Exportar a Excel"));
    cxBtnImprimir = CrearBoton(this, "cxBtnImprimir", QStringLiteral("&Imprimir [F7]"));
    // Both stay disabled until Consultar finds rows. ExportarExcel and Imprimir use this enabled
    // state as their sign that there is something to output.
    cxBtnExcel->setEnabled(false);
    cxBtnImprimir->setEnabled(false);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Mes :"), this));
    filtros->addWidget(CmbxMes);
    filtros->addWidget(new QLabel(QStringLiteral("Año :"), this));
    filtros->addWidget(CmbxAno);
    filtros->addWidget(cxChkBx1er);
    filtros->addWidget(cxChkBx2da);
    filtros->addWidget(cxBtnQ);
    filtros->addStretch(1);
    // Each button is inserted at position 0, so the last one inserted ends up leftmost: Excel,
    // then Imprimir, then the base's own buttons.
    FilaBotones()->insertWidget(0, cxBtnImprimir);
    FilaBotones()->insertWidget(0, cxBtnExcel);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(filtros);
    raiz->addWidget(cxGrdIBB, 1);
    raiz->addLayout(FilaBotones());
    ConectarClics(this,
        { { cxBtnQ, &TFrmSiapIB::Consultar }, { cxBtnExcel, &TFrmSiapIB::ExportarExcel },
            { cxBtnImprimir, &TFrmSiapIB::Imprimir } });
    resize(1000, 560);
}

// Returns true only when the query brought rows. A bad year, a server error and an empty result
// all return false, each after its own message.
bool TFrmSiapIB::Consultar()
{
    bool ok = false;
    // The year is read as text, so it has to be checked: " 2024 " is trimmed and accepted, while
    // an empty text or "20x4" fails the conversion. Zero, negative years and years above 9999 are
    // refused too.
    const int anio = CmbxAno->currentText().trimmed().toInt(&ok);
    if (!ok || anio < 1 || anio > 9999) {
        MsjError(QStringLiteral("El año \"%1\" no es válido.").arg(CmbxAno->currentText()));
        return false;
    }
    const TPeriodoIB p = PeriodoIB(
        anio, CmbxMes->currentIndex() + 1, cxChkBx1er->isChecked(), cxChkBx2da->isChecked());
    try {
        // The order matters: AbrirIBBTmp receives neither the regime nor the period, so the rows
        // it opens depend on the ArmarIBBTmp call just before it.
        ArmarIBBTmp(Regimen, p);
        AbrirIBBTmp(*MyQIBBTmp);
    } catch (const platform::DatabaseError &e) {
        MsjError(mensajeError(e));
        return false;
    }
    // Each pair is the query field and the heading shown for it, so CodigoEmpresa appears as
    // "Codigo". The sum below looks for its field among the grid's columns, so it has to come
    // after this call.
    MostrarColumnas(cxGrdIBB, MyQIBBTmp,
        { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("Comprobante"), QStringLiteral("Comprobante") },
            { QStringLiteral("CodigoEmpresa"), QStringLiteral("Codigo") },
            { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
            { QStringLiteral("NroCuit"), QStringLiteral("CUIT") },
            { QStringLiteral("CodProvAfip"), QStringLiteral("CodProv") },
            { QStringLiteral("Importe"), QStringLiteral("Importe") } },
        QStringLiteral("NombreEmpresa"));
    sumaColumna(cxGrdIBB, MyQIBBTmp, QStringLiteral("Importe"));
    const bool hay = !MyQIBBTmp->isEmpty();
    cxBtnExcel->setEnabled(hay);
    cxBtnImprimir->setEnabled(hay);
    if (!hay)
        MsjInformacion(MensajeSinIB(Regimen));
    return hay;
}

void TFrmSiapIB::ExportarExcel()
{
    if (cxBtnExcel->isEnabled())
        ExportarGrillaExcel(cxGrdIBB, true, TituloIB(Regimen));
}

void TFrmSiapIB::Imprimir()
{
    // F7 calls this method directly, without going through the button, so the disabled state has
    // to be tested here as well.
    if (!cxBtnImprimir->isEnabled())
        return;
    bool ok = false;
    const int anio = CmbxAno->currentText().trimmed().toInt(&ok);
    try {
        MostrarReporteIB(Regimen, CmbxMes->currentText(), ok ? anio : 0);
    } catch (const platform::DatabaseError &e) {
        MsjError(mensajeError(e));
    }
}

// True means the key was handled here; other keys go on to the base dialog.
bool TFrmSiapIB::TeclaDialogo(QKeyEvent *ev)
{
    if (esF7(ev)) {
        Imprimir();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// ---- The screens that write a file -----------------------------------------------------------

TFrmSiapArchivo::TFrmSiapArchivo(QWidget *owner, const QString &titulo, const char *nombreConsulta,
    const char *nombreTotal, const QString &textoExportar, const QString &textoReporte)
    : TFrmDlgBase(owner, titulo, false)
{
    // This constructor only builds the controls. Each derived constructor then opens Consulta,
    // chooses the columns, sets the total and connects JvXPBtnExportar to its own export method;
    // only the report button is connected here.
    Consulta = CrearConsultaDtMod(this, nombreConsulta);
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    LblTotal = CrearControl<QLabel>(this, nombreTotal);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    JvXPBtnExportar = CrearBoton(this, "JvXPBtnExportar", textoExportar);
    JvXPBtnReporte = CrearBoton(this, "JvXPBtnReporte", textoReporte);
    FilaBotones()->insertWidget(0, JvXPBtnReporte);
    FilaBotones()->insertWidget(0, JvXPBtnExportar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(DBGrid, 1);
    raiz->addWidget(LblTotal);
    raiz->addLayout(FilaBotones());
    // Reporte is called when the click happens, not during construction, so the derived form's own
    // report runs.
    connect(JvXPBtnReporte, &QPushButton::clicked, this, [this] { Reporte(); });
    resize(1000, 560);
}

bool TFrmSiapArchivo::TeclaDialogo(QKeyEvent *ev)
{
    // F7 bypasses the button, so a form that disables JvXPBtnReporte must also test it in its
    // Reporte, as TFrmSiapCiti does.
    if (esF7(ev)) {
        Reporte();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// ---- VAT, social security and income tax suffered --------------------------------------------

TFrmSiapRegimenSufrido::TFrmSiapRegimenSufrido(
    QWidget *owner, TRegimenSufrido regimen, QDate desde, QDate hasta)
    : TFrmSiapArchivo(owner, InfoRegimenSufrido(regimen).Caption, "MyQRegimen",
        "LblTotComprobantes", QStringLiteral("&Generar Archivo"), QStringLiteral("&Reporte"))
    , Regimen(regimen)
{
    // Indexed by the regime's value: keep the entries in the declaration order of TRegimenSufrido
    // and add one for each new regime.
    static const char *const kClases[] = { "FrmSiapIvaPerEnCompras", "FrmSiapIVARetEnCobros",
        "FrmSiapSUSSRetEnCobros", "FrmSiapGanRetEnCobros" };
    setObjectName(QLatin1String(kClases[int(regimen)]));
    botonSalir(this);
    connect(JvXPBtnExportar, &QPushButton::clicked, this, &TFrmSiapRegimenSufrido::GenerarArchivo);

    // The rows are loaded during construction. A DatabaseError thrown here leaves the constructor
    // and is reported by abrir, so the dialog does not get shown.
    AbrirRegimenSufrido(*Consulta, regimen, desde, hasta);
    TColumnas columnas;
    if (regimen == TRegimenSufrido::IvaRetencionesCobros)
        columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("TipoComprobanteSTR"), QStringLiteral("Tipo Comp") },
            { QStringLiteral("NroComprobanteLegal"), QStringLiteral("Nro.") },
            { QStringLiteral("CodigoEmpresa"), QStringLiteral("Codigo") },
            { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
            { QStringLiteral("NroCuit"), QStringLiteral("CUIT") },
            { QStringLiteral("Total"), QStringLiteral("Total") } };
    else if (regimen == TRegimenSufrido::IvaPercepcionesCompras)
        columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("Comprobante"), QStringLiteral("Comprobante") },
            { QStringLiteral("CodigoEmpresa"), QStringLiteral("Codigo") },
            { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
            { QStringLiteral("NroCuit"), QStringLiteral("CUIT") },
            { QStringLiteral("CodigoRegimen"), QStringLiteral("Regimen") },
            { QStringLiteral("Porc"), QStringLiteral("Porc") },
            { QStringLiteral("Importe"), QStringLiteral("Importe") } };
    else
        // The file's line of each row and its length, as the file will hold them.
        columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("Comprobante"), QStringLiteral("Comprobante") },
            { QStringLiteral("CodigoEmpresa"), QStringLiteral("Codigo") },
            { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
            { QStringLiteral("NroCuit"), QStringLiteral("Cuit") },
            { QStringLiteral("Total"), QStringLiteral("Total") },
            { QStringLiteral("LineaAExportar"), QStringLiteral("LineaAExportar") },
            { QStringLiteral("CrtExp"), QStringLiteral("CrtExp") } };
    // Uses the same LineaRegimenSufrido as GenerarArchivo, so the line shown for a row and the
    // line written for it come from one place. The regime is captured by value because the
    // constructor's parameter is gone once it returns.
    MostrarLineasEnGrilla(DBGrid, *Consulta,
        [regimen](const TFilaDatos &f) { return LineaRegimenSufrido(regimen, f); });
    MostrarColumnas(DBGrid, Consulta, columnas, QStringLiteral("NombreEmpresa"));
    // The amount field differs between regimes, such as Importe or Total, so its name comes from
    // the regime's data instead of being fixed here.
    TotComprobantes = SumarColumna(*Consulta, InfoRegimenSufrido(regimen).ColumnaImporte);
    LblTotal->setText(QStringLiteral("Total : ") + ImporteConMascara(TotComprobantes));
    // Puts the query back on its first row once the total has been added up.
    Consulta->first();
}

bool TFrmSiapRegimenSufrido::GenerarArchivo()
{
    const QString ruta = MsjGuardarArchivo(QStringLiteral("Generar Archivo"),
        QStringLiteral("Archivos de texto (*.txt)"), InfoRegimenSufrido(Regimen).Archivo,
        QStringLiteral("txt"), false);
    // An empty path means no file was chosen; nothing is written and the result is false.
    if (ruta.isEmpty())
        return false;
    return EscribirArchivoLineas(
        *Consulta, ruta, [this](const TFilaDatos &f) { return LineaRegimenSufrido(Regimen, f); },
        false);
}

void TFrmSiapRegimenSufrido::Reporte()
{
    MostrarReporteRegimenSufrido(Regimen, *Consulta);
}

// ---- Withheld in payments (SICORE) -------------------------------------------------------------

TFrmSiapGanRetEnPagos::TFrmSiapGanRetEnPagos(
    QWidget *owner, const QString &periodo, QDate desde, QDate hasta)
    : TFrmSiapArchivo(owner,
        QStringLiteral("Ganancias - Retenciones en Pagos - Período : ") + periodo, "MyQRetenciones",
        "LblTotComprobantes", QStringLiteral("&Exportar a Sicore"), QStringLiteral("&Reporte [F7]"))
    , Periodo(periodo)
{
    setObjectName(QStringLiteral("FrmSiapGanRetEnPagos"));
    botonSalir(this, "BitBtnXPCancelar");
    connect(JvXPBtnExportar, &QPushButton::clicked, this,
        &TFrmSiapGanRetEnPagos::ExportarSicoreArchivo);

    // The rows depend only on the two dates. The text in Periodo is used just for the window title
    // and the report.
    AbrirRetencionesPagos(*Consulta, desde, hasta);
    MostrarColumnas(DBGrid, Consulta,
        { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("NroComprobanteLegal"), QStringLiteral("Número") },
            { QStringLiteral("NroOrdenPago"), QStringLiteral("Ord.Pago") },
            { QStringLiteral("CodigoEmpresa"), QStringLiteral("Código") },
            { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
            { QStringLiteral("NroCuit"), QStringLiteral("Cuit") },
            { QStringLiteral("Total"), QStringLiteral("Total") } },
        QStringLiteral("NombreEmpresa"));
    LblTotal->setText(QStringLiteral("Total : ")
        + ImporteConMascara(SumarColumna(*Consulta, QStringLiteral("Total"))));
    // Nothing to write: an existing file is never touched.
    JvXPBtnExportar->setEnabled(!Consulta->isEmpty());
    Consulta->first();
}

bool TFrmSiapGanRetEnPagos::ExportarSicoreArchivo()
{
    // Repeats the button's test for calls that do not come from a click, so an empty query does
    // not even ask for a path.
    if (!JvXPBtnExportar->isEnabled())
        return false;
    // No file name is proposed here, unlike in the other two file forms.
    const QString ruta = MsjGuardarArchivo(QStringLiteral("Exportar a Sicore"),
        QStringLiteral("Archivo de exportación al Sicore (*.txt)"), QString(),
        QStringLiteral("txt"), true);
    if (ruta.isEmpty())
        return false;
    return ExportarSicore(*Consulta, ruta);
}

void TFrmSiapGanRetEnPagos::Reporte()
{
    MostrarReporteRetencionesPagos(*Consulta, Periodo);
}

// ---- CITI --------------------------------------------------------------------------------------

TFrmSiapCiti::TFrmSiapCiti(QWidget *owner, TCiti citi, QDate desde, QDate hasta)
    : TFrmSiapArchivo(owner,
        citi == TCiti::Ventas ? QStringLiteral("C.I.T.I - Ventas")
                              : QStringLiteral("C.I.T.I - Compras"),
        "MyQCiti", "LblTotalIVA", QStringLiteral("&Generar Archivo"), QStringLiteral("&Reporte"))
    , Citi(citi)
    , Fdesde(desde)
    , FHasta(hasta)
{
    setObjectName(citi == TCiti::Ventas ? QStringLiteral("FrmSiapCitiVentas")
                                        : QStringLiteral("FrmSiapCitiCompras"));
    botonSalir(this);
    connect(JvXPBtnExportar, &QPushButton::clicked, this, &TFrmSiapCiti::GenerarArchivo);

    // The dates select the rows here; the copies in Fdesde and FHasta serve later to build the
    // proposed file name.
    AbrirCiti(*Consulta, citi, desde, hasta);
    // LineaCiti builds each row's export line for the grid; of that, the columns below show only
    // its length, CrtExp, under "Largo Total".
    MostrarLineasEnGrilla(
        DBGrid, *Consulta, [citi](const TFilaDatos &f) { return LineaCiti(citi, f); });
    MostrarColumnas(DBGrid, Consulta,
        { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("Comprobante"), QStringLiteral("Comprobante") },
            { QStringLiteral("CodigoEmpresa"), QStringLiteral("Cod.Emp") },
            { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
            { QStringLiteral("NroCuit"), QStringLiteral("CUIT") },
            { QStringLiteral("IVA"), QStringLiteral("IVA") },
            { QStringLiteral("Total"), QStringLiteral("Total") },
            { QStringLiteral("CrtExp"), QStringLiteral("Largo Total") } },
        QStringLiteral("NombreEmpresa"));
    // The total adds up the IVA column, not the Total column that is also in the grid.
    LblTotal->setText(QStringLiteral("Total IVA Comprobantes : ")
        + ImporteConMascara(SumarColumna(*Consulta, QStringLiteral("IVA"))));
    // With no rows both the export and the report are disabled, and GenerarArchivo and Reporte
    // check their own button before doing anything.
    const bool hay = !Consulta->isEmpty();
    JvXPBtnExportar->setEnabled(hay);
    JvXPBtnReporte->setEnabled(hay);
    Consulta->first();
}

bool TFrmSiapCiti::GenerarArchivo()
{
    if (!JvXPBtnExportar->isEnabled())
        return false;
    const QString ruta = MsjGuardarArchivo(QStringLiteral("Generar Archivo"),
        QStringLiteral("Archivos de texto (*.txt)"), NombreArchivoCiti(Citi, Fdesde, FHasta),
        QStringLiteral("txt"), false);
    if (ruta.isEmpty())
        return false;
    return ExportarCiti(Citi, *Consulta, ruta);
}

void TFrmSiapCiti::Reporte()
{
    if (JvXPBtnReporte->isEnabled())
        MostrarReporteCiti(Citi, *Consulta);
}

// ---- Entry routines ----------------------------------------------------------------------------

namespace {

// Gives true only when the user accepts and both dates convert to valid ones. On cancel the
// caller's dates are left as they were; callers must not use them after a false.
bool pedirRango(const QString &titulo, QDate &desde, QDate &hasta)
{
    TDateTime d = 0, h = 0;
    if (PedirRangoFechas(titulo, d, h) != QMessageBox::Ok)
        return false;
    desde = FechaAQDate(d);
    hasta = FechaAQDate(h);
    return desde.isValid() && hasta.isValid();
}

// The form on its own dialog; a server error while it loads or exports is told.
template <class TForm, class... TArgs> void abrir(TArgs &&...args)
{
    // Construction is inside the try because these forms run their query in the constructor. By
    // the time the message appears f has been destroyed, so the failed dialog is already gone.
    try {
        TDialogoTemporal<TForm> f(PropietarioDialogo(), std::forward<TArgs>(args)...);
        f.Ejecutar();
    } catch (const platform::DatabaseError &e) {
        MsjError(mensajeError(e));
    }
}

} // namespace

void MostrarSiapIB(TRegimenIB regimen)
{
    // Needs neither a date prompt nor abrir: the period is chosen on the form, and Consultar and
    // Imprimir catch their own database errors.
    TDialogoTemporal<TFrmSiapIB> f(PropietarioDialogo(), regimen);
    f.Ejecutar();
}

void MostrarSiapSufrido(TRegimenSufrido regimen)
{
    QDate desde, hasta;
    if (!pedirRango(QString(), desde, hasta))
        return;
    abrir<TFrmSiapRegimenSufrido>(regimen, desde, hasta);
}

void MostrarSiapCiti(TCiti citi)
{
    QDate desde, hasta;
    if (!pedirRango(citi == TCiti::Ventas ? QStringLiteral("Período para CITI Ventas")
                                          : QStringLiteral("Período para CITI Compras"),
            desde, hasta))
        return;
    abrir<TFrmSiapCiti>(citi, desde, hasta);
}

void MostrarSiapGanRetEnPagos()
{
    // The proposed period is the current month by the server's date, not this computer's. A server
    // date of 15 February 2024 proposes 1 to 29 February.
    const TDateTime hoy = GetFechaHoraServidor();
    TDateTime desde = PrimerDiaDelMes(hoy);
    TDateTime hasta = UltimoDiaDelMes(hoy);
    QString periodo;
    if (PedirPeriodo(QStringLiteral("Selecione Periodo de la exportación"), periodo, desde, hasta)
        != QMessageBox::Ok)
        return;
    abrir<TFrmSiapGanRetEnPagos>(periodo, FechaAQDate(desde), FechaAQDate(hasta));
}
