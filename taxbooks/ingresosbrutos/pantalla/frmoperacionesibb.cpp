/*
 * Lists one month of gross-income withholdings or perceptions and turns the listed rows into a
 * text file, a printed report or a spreadsheet. One class does the work for three screens: the
 * pair of kinds given to the constructor decides the labels, the columns, the buttons shown and
 * the point-of-sale row. Consultar must succeed first, because it records the kind, year and month
 * that the three outputs then use, so moving a box afterwards does not relabel rows already
 * listed. The enabled state of the output buttons is the gate: they open only once a query has
 * given rows.
 */
#include "taxbooks/ingresosbrutos/pantalla/frmoperacionesibb.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/kzdbgrids.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "printing/columnasgrilla.h"
#include "printing/reportegrilla.h"
#include "taxbooks/ingresosbrutos/pantalla/pantallaibb.h"
#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// MyQOperaciones is the base's Consulta under a second name, one query and not two. The base is
// built first, so the pointer is already set when it is copied here.
TFrmOperacionesIBB::TFrmOperacionesIBB(QWidget *owner, const QString &caption,
    std::array<TArchivoIBB, 2> tipos, const QStringList &leyendas)
    : TFrmPeriodoIBB(owner, caption, "MyQOperaciones", MesAnterior(QDate::currentDate()))
    , Tipos(tipos)
    , MyQOperaciones(Consulta)
    , m_tipo(tipos[0])
{
    CboBxTOper = CrearControl<QComboBox>(this, "CboBxTOper");
    CboBxTOper->addItems(leyendas);
    BtnConsultar = CrearBoton(this, "BtnConsultar", QStringLiteral("Consultar"));
    // ChkDebug stays null on the SIFERE screen, so each later use tests the pointer before
    // anything else.
    if (!esSifere()) {
        ChkDebug = CrearControl<QCheckBox>(this, "ChkDebug", QStringLiteral("Debug"));
        ChkDebug->setVisible(EsSupervisor());
    }
    LblEstado = CrearControl<QLabel>(this, "LblEstado");
    BtGeneraTxt = CrearBoton(this, "BtGeneraTxt",
        esSifere() ? QStringLiteral("&Generar Archivo de Exportacion")
                   : QStringLiteral("&Generar Archivo de exportación"));
    BtnReporte = CrearBoton(this, "BtnReporte", QStringLiteral("&Reporte"));
    BtnExcel = CrearBoton(this, "BtnExcel", QStringLiteral("Exportar a Excel"));
    // Hidden rather than left out, so habilitar can reach the button on each screen; Reporte also
    // returns at once for SIFERE.
    BtnReporte->setVisible(!esSifere());
    // Nothing is listed yet. The call has to follow the creation of the three buttons it touches.
    habilitar(false);

    auto *filtros = new QHBoxLayout;
    AgregarPeriodo(filtros);
    filtros->addWidget(new QLabel(QStringLiteral("Tipo de Operación :"), this));
    filtros->addWidget(CboBxTOper);
    filtros->addWidget(BtnConsultar);
    if (ChkDebug)
        filtros->addWidget(ChkDebug);
    // PtosVta is set inside this call, and only for the screen whose first kind is
    // AgipPracticadas; on the others it stays null, which Consultar takes as no such filter.
    Disponer(filtros, tipos[0] == TArchivoIBB::AgipPracticadas, LblEstado,
        { BtGeneraTxt, BtnReporte, BtnExcel });
    ConectarClics(this,
        { { BtnConsultar, &TFrmOperacionesIBB::Consultar },
            { BtGeneraTxt, &TFrmOperacionesIBB::GenerarArchivo },
            { BtnReporte, &TFrmOperacionesIBB::Reporte },
            { BtnExcel, &TFrmOperacionesIBB::ExportarExcel } });
}

// Judges by the first kind of a pair that is fixed at construction, so the answer is the same for
// both entries of the combo.
bool TFrmOperacionesIBB::esSifere() const
{
    return Tipos[0] == TArchivoIBB::SifereRetenciones;
}

void TFrmOperacionesIBB::habilitar(bool hay)
{
    BtGeneraTxt->setEnabled(hay);
    BtnReporte->setEnabled(hay);
    BtnExcel->setEnabled(hay);
}

// Works from the listed month, not from the boxes. Both numbers are 0 until a query has succeeded,
// so callers check their button first.
QString TFrmOperacionesIBB::mesAnio(const QString &separador) const
{
    return NombreDelMes(m_mes) + separador + QString::number(m_anio);
}

// A bad period returns before anything changes, leaving the earlier listing and its buttons as
// they were. A database failure returns later, with the buttons already off.
bool TFrmOperacionesIBB::Consultar()
{
    int anio = 0, mes = 0;
    if (!LeerPeriodo({ CmbxMes, CmbxAno }, anio, mes))
        return false;
    // Switched off before the query, so that neither a failure nor an empty month leaves a button
    // for rows that are gone.
    habilitar(false);
    // The index is -1 when nothing is selected; the clamp makes that 0 and keeps the result inside
    // the pair.
    const TArchivoIBB tipo = Tipos[size_t(qBound(0, CboBxTOper->currentIndex(), 1))];
    // The box counts only for whom it is shown.
    std::function<void(const QString &)> mostrarSql;
    if (ChkDebug && EsSupervisor() && ChkDebug->isChecked())
        mostrarSql = [](const QString &sql) { MsjMostrar(sql); };
    if (!Abrir([&] {
            // The empty list serves two cases: a screen without the point-of-sale row, and
            // Elegidos answering that there is no restriction.
            AbrirOperacionesIBB(*MyQOperaciones, tipo, MesCompleto(anio, mes),
                PtosVta ? PtosVta->Elegidos() : QList<qint64>(), mostrarSql);
        }))
        return false;
    // Recorded only after the open succeeded; the file, the report and the spreadsheet follow
    // these three values from here on.
    m_tipo = tipo;
    m_anio = anio;
    m_mes = mes;
    QList<QPair<QString, QString>> columnas;
    if (esSifere())
        columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("CodEmp"), QStringLiteral("Cod.Emp.") },
            { QStringLiteral("NomEmp"), QStringLiteral("Empresa") },
            { QStringLiteral("Concepto"), QStringLiteral("Concepto") },
            { QStringLiteral("Porc"), QStringLiteral("Porc") },
            { QStringLiteral("Importe"), QStringLiteral("Importe") } };
    else {
        columnas = { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("NroCompletoComprobante"), QStringLiteral("Comprobante") },
            { QStringLiteral("NroCompletoComprobanteRet"), QStringLiteral("Retencion") },
            { QStringLiteral("CodEmp"), QStringLiteral("CodEmp") },
            { QStringLiteral("NomEmp"), QStringLiteral("NomEmp") } };
        // The extra columns belong to the screen that has the point-of-sale row, so the pointer
        // doubles as its mark. Importe is appended afterwards to stay last.
        if (PtosVta)
            columnas += { { QStringLiteral("CondicionIBB"), QStringLiteral("CondIBB") },
                { QStringLiteral("NroIngBrutos"), QStringLiteral("NroIngBrutos") },
                { QStringLiteral("BaseImp"), QStringLiteral("BaseImp") },
                { QStringLiteral("Porc"), QStringLiteral("Porc") } };
        columnas += { { QStringLiteral("Importe"), QStringLiteral("Importe") } };
    }
    MostrarColumnas(DBGrid, MyQOperaciones, columnas, QStringLiteral("NomEmp"));
    // The buttons are still off from above, so returning here leaves the empty month without
    // outputs.
    if (MyQOperaciones->isEmpty()) {
        LblEstado->setText(QStringLiteral("No se registran Operaciones en el periodo."));
        MsjInformacion(QStringLiteral("No se registran Operaciones en el periodo."));
        return false;
    }
    if (esSifere())
        LblEstado->setText(QStringLiteral("Total : ")
            + FormatearNumero(
                GetMascaraImporte(), SumarColumna(*MyQOperaciones, QStringLiteral("Importe"))));
    else
        LblEstado->setText(
            QStringLiteral("Operaciones mostrados : %1").arg(MyQOperaciones->recordCount()));
    MyQOperaciones->first();
    habilitar(true);
    return true;
}

// False covers three cases alike: nothing listed, a dialog left without a path, and a failed
// write.
bool TFrmOperacionesIBB::GenerarArchivo()
{
    // Only a listed month has a file: never one of an empty line.
    if (!BtGeneraTxt->isEnabled() || !MyQOperaciones->isActive() || MyQOperaciones->isEmpty())
        return false;
    // The dialog takes the button's caption as its title, without the ampersand that marks the
    // shortcut key.
    const QString ruta = MsjGuardarArchivo(BtGeneraTxt->text().remove(QLatin1Char('&')),
        QStringLiteral("Archivos de texto (*.TXT)"), NombreArchivoIBB(m_tipo, m_anio, m_mes),
        QStringLiteral("TXT"), false);
    if (ruta.isEmpty())
        return false;
    // Read once, so that all the lines of the file carry the same entity.
    const TEntidadIBB entidad = EntidadIBBActual();
    const TArchivoIBB tipo = m_tipo;
    if (!EscribirArchivoIBB(
            *MyQOperaciones, ruta, [&](const TFilaDatos &f) { return LineaIBB(tipo, entidad, f); }))
        return false;
    MsjInformacion(MensajeArchivoGenerado());
    return true;
}

// Prints through a second query that picks the listed rows by id, so the period and point-of-sale
// filters need not be repeated.
void TFrmOperacionesIBB::Reporte()
{
    if (!BtnReporte->isEnabled() || esSifere())
        return;
    // For these two kinds the voucher printed is the one in Id_CompCertificado; the others print
    // Id_Comprobante.
    const bool porRetencion
        = m_tipo == TArchivoIBB::AgipPracticadas || m_tipo == TArchivoIBB::AgipPercepcionesSufridas;
    // FIND_IN_SET searches one comma-separated string, so ids 5, 8 and 12 travel as the single
    // bound value 5,8,12.
    const QString ids = ListaIds(IdsDeFilas(*MyQOperaciones, QStringLiteral("Id_OtroTributo")));
    TDescripcionGrilla d = DescripcionReporteIBB(
        NombresIBB(m_tipo).Reporte + mesAnio(QStringLiteral(" ")), QStringLiteral("Total :"));
    TNivelGrilla n;
    n.Sql
        .Linea(QStringLiteral("SELECT OT.Fecha, GetNombreAbrevYNroLegalComprobante(")
            + (porRetencion ? QStringLiteral("OT.Id_CompCertificado")
                            : QStringLiteral("OT.Id_Comprobante"))
            + QStringLiteral(") AS Comprobante, E.Codigo AS CodEmp, E.Nombre AS NomEmp, "
                             "OT.Porc, OT.BaseImp, OT.Importe"))
        .Linea(QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS OT"))
        .Linea(QStringLiteral("LEFT JOIN Empresas AS E ON E.Id_Empresa = OT.Id_Empresa"))
        .Linea(QStringLiteral("WHERE FIND_IN_SET(OT.Id_OtroTributo, :ids)"))
        .Linea(QStringLiteral("ORDER BY OT.Fecha, OT.Id_OtroTributo"))
        .Valor(QStringLiteral("ids"), ids);
    TColumnaGrilla importe
        = ColumnaImporte(QStringLiteral("Importe"), QStringLiteral("Importe"), 24, true);
    importe.Mascara = QStringLiteral("0.00");
    n.Columnas = { ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 36),
        ColumnaTexto(QStringLiteral("CodEmp"), QStringLiteral("Código"), 16),
        ColumnaTexto(QStringLiteral("NomEmp"), QStringLiteral("Empresa"), 50),
        ColumnaImporte(QStringLiteral("Porc"), QStringLiteral("Alicuota"), 16),
        ColumnaImporte(QStringLiteral("BaseImp"), QStringLiteral("Base Imponible"), 24), importe };
    d.Niveles = { n };
    MostrarReporteIBB(d);
    // Puts the grid back on its first row once the rows have been used to collect the ids.
    MyQOperaciones->first();
}

bool TFrmOperacionesIBB::ExportarExcel()
{
    if (!BtnExcel->isEnabled())
        return false;
    // The empty separator runs month and year together in the name, and .xls is added on the
    // City's screens only.
    return ExportarGrillaExcel(DBGrid, !esSifere(),
        NombresIBB(m_tipo).Excel + mesAnio(QString())
            + (esSifere() ? QString() : QStringLiteral(".xls")));
}

TFrmAGIPIBBPercRet_Practicadas::TFrmAGIPIBBPercRet_Practicadas(QWidget *owner)
    : TFrmOperacionesIBB(owner, QStringLiteral("AGIP - Retenciones / Percepciones Practicadas"),
        { TArchivoIBB::AgipPracticadas, TArchivoIBB::AgipNotasCredito },
        { QStringLiteral("Retenciones | Percepciones"), QStringLiteral("Notas de Crédito") })
{
    setObjectName(QStringLiteral("FrmAGIPIBBPercRet_Practicadas"));
}

// Consultar picks the kind by the combo's index, so the legends must keep the order of the kinds.
TFrmAGIPIBBPercRet_Sufridas::TFrmAGIPIBBPercRet_Sufridas(QWidget *owner)
    : TFrmOperacionesIBB(owner, QStringLiteral("AGIP - Retenciones / Percepciones Sufridas"),
        { TArchivoIBB::AgipPercepcionesSufridas, TArchivoIBB::AgipRetencionesSufridas },
        { QStringLiteral("Percepciones"), QStringLiteral("Retenciones") })
{
    setObjectName(QStringLiteral("FrmAGIPIBBPercRet_Sufridas"));
}

// The first kind is the one esSifere tests: swapping the pair would give this screen the City's
// columns and buttons.
TFrmSifereWebIBBRetPerc_Sufridas::TFrmSifereWebIBBRetPerc_Sufridas(QWidget *owner)
    : TFrmOperacionesIBB(owner, QStringLiteral("Retenciones Sufridas IBB"),
        { TArchivoIBB::SifereRetenciones, TArchivoIBB::SiferePercepciones },
        { QStringLiteral("Retenciones"), QStringLiteral("Percepciones") })
{
    setObjectName(QStringLiteral("FrmSifereWebIBBRetPerc_Sufridas"));
}

void MostrarAGIPPercRetPracticadas()
{
    MostrarPantallaIBB<TFrmAGIPIBBPercRet_Practicadas>();
}

void MostrarAGIPPercRetSufridas()
{
    MostrarPantallaIBB<TFrmAGIPIBBPercRet_Sufridas>();
}

void MostrarSifereRetPercSufridas()
{
    MostrarPantallaIBB<TFrmSifereWebIBBRetPerc_Sufridas>();
}
