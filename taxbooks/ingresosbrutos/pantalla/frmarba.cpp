/*
 * Runs one form for two listings, perceptions on sales and withholdings on payments, chosen by the
 * flag the constructor receives. Consultar opens the query for the chosen period, fills the grid
 * and the total, and enables the other two buttons when there are rows. GenerarArchivo and Reporte
 * then work from those listed rows. The consulted period is kept in m_consultado, so moving the
 * period controls afterwards changes neither the file's name nor its lines until the next query.
 */
#include "taxbooks/ingresosbrutos/pantalla/frmarba.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/frmintdlg.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "printing/columnasgrilla.h"
#include "printing/reportegrilla.h"
#include "taxbooks/ingresosbrutos/pantalla/pantallaibb.h"
#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmArbaIBB::TFrmArbaIBB(QWidget *owner, bool percepciones)
    : TFrmPeriodoIBB(owner,
        percepciones ? QStringLiteral("IB - Percepciones en Ventas")
                     : QStringLiteral("ARBA - IB - Retenciones en Pagos"),
        "MyQArba", QDate::currentDate())
    , Percepciones(percepciones)
    , MyQArba(Consulta)
{
    cxRdBtn1er = CrearControl<QRadioButton>(this, "cxRdBtn1er", QStringLiteral("1er. Quincena"));
    cxRdBtn1er->setChecked(true);
    cxRdBtn2da = CrearControl<QRadioButton>(this, "cxRdBtn2da", QStringLiteral("2da. Quincena"));
    BtnConsultar = CrearBoton(this, "BtnConsultar", QStringLiteral("Consultar"));
    LblTotal = CrearControl<QLabel>(this, "LblTotal");
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BtnGenerar = CrearBoton(this, "BtnGenerar", QStringLiteral("&Generar Archivo ArbaNet"));
    BtnReporte = CrearBoton(this, "BtnReporte", QStringLiteral("&Reporte"));
    // Nothing can be exported or printed until Consultar has found rows.
    habilitar(false);

    auto *filtros = new QHBoxLayout;
    // The method combo is created for perceptions alone, so code that reads CboBxMetodo must test
    // the pointer first, as Periodo does.
    if (percepciones) {
        CboBxMetodo = CrearControl<QComboBox>(this, "CboBxMetodo");
        CboBxMetodo->addItems({ QStringLiteral("Quincenal"), QStringLiteral("Mensual") });
        filtros->addWidget(new QLabel(QStringLiteral("Metodo :"), this));
        filtros->addWidget(CboBxMetodo);
        // The monthly method, index 1, disables both half-month buttons without unchecking them,
        // so the earlier choice is still there on going back to index 0.
        connect(CboBxMetodo, &QComboBox::currentIndexChanged, this, [this](int i) {
            cxRdBtn1er->setEnabled(i == 0);
            cxRdBtn2da->setEnabled(i == 0);
        });
    }
    AgregarPeriodo(filtros);
    filtros->addWidget(cxRdBtn1er);
    filtros->addWidget(cxRdBtn2da);
    filtros->addWidget(BtnConsultar);
    Disponer(filtros, percepciones, LblTotal, { BtnGenerar, BtnReporte });
    ConectarClics(this,
        { { BtnConsultar, &TFrmArbaIBB::Consultar }, { BtnGenerar, &TFrmArbaIBB::GenerarArchivo },
            { BtnReporte, &TFrmArbaIBB::Reporte } });
}

void TFrmArbaIBB::habilitar(bool hay)
{
    BtnGenerar->setEnabled(hay);
    BtnReporte->setEnabled(hay);
}

bool TFrmArbaIBB::Periodo(TPeriodoArba &periodo) const
{
    int anio = 0, mes = 0;
    // The caller's period is left untouched when the month and year cannot be read.
    if (!LeerPeriodo({ CmbxMes, CmbxAno }, anio, mes))
        return false;
    periodo.Anio = anio;
    periodo.Mes = mes;
    // Index 1 is "Mensual" by the order of addItems in the constructor. Without the combo, as in
    // withholdings, the method is by half-months.
    periodo.Metodo = CboBxMetodo && CboBxMetodo->currentIndex() == 1 ? TMetodoArba::Mensual
                                                                     : TMetodoArba::Quincenal;
    // Filled for the monthly method too, from whichever disabled button is still checked.
    periodo.Quincena = cxRdBtn2da->isChecked() ? 2 : 1;
    return true;
}

QString TFrmArbaIBB::linea(const TFilaDatos &f) const
{
    // The method comes from the consulted period and not from the combo, so the preview and the
    // file agree even if the user has moved the combo in between.
    return Percepciones ? LineaPercepcionArba(f, m_consultado.Metodo) : LineaRetencionArba(f);
}

bool TFrmArbaIBB::Consultar()
{
    TPeriodoArba p;
    if (!Periodo(p))
        return false;
    // Off before the query runs: if it fails or finds nothing, the buttons stay disabled and the
    // earlier listing cannot be exported under a new choice.
    habilitar(false);
    if (!Abrir([&] {
            if (Percepciones)
                AbrirPercepcionesArba(*MyQArba, p.Fechas(), PtosVta->Elegidos());
            else
                AbrirRetencionesArba(*MyQArba, p.Fechas());
        }))
        return false;
    // Must be set before the grid is filled, because linea reads its method for each perception
    // row.
    m_consultado = p;
    // The preview shows the file's own line; a row that gives none shows why.
    MostrarLineasEnGrilla(DBGrid, *MyQArba, [this](const TFilaDatos &f) { return linea(f); });
    QList<QPair<QString, QString>> columnas { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
        { QStringLiteral("Comprobante"), QStringLiteral("Comprobante") },
        { QStringLiteral("CodigoEmpresa"), QStringLiteral("Código") },
        { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
        { QStringLiteral("NroCuit"), QStringLiteral("C.U.I.T.") } };
    // Perceptions show base, rate and amount from the tax row; withholdings have one amount, the
    // voucher's total.
    if (Percepciones)
        columnas += { { QStringLiteral("BaseImp"), QStringLiteral("Base Imp.") },
            { QStringLiteral("Porc"), QStringLiteral("% Perc") },
            { QStringLiteral("Importe"), QStringLiteral("Importe") } };
    else
        columnas += { { QStringLiteral("Total"), QStringLiteral("Importe Ret.") } };
    columnas += { { QStringLiteral("LineaAExportar"), QStringLiteral("LineaAExportar") },
        { QStringLiteral("CrtExp"), QStringLiteral("CrtExp") } };
    MostrarColumnas(DBGrid, MyQArba, columnas, QStringLiteral("LineaAExportar"));
    // The columns are already in place, so an empty period still shows its headings. The totals
    // are cleared so that those of the previous query do not remain, and the false return leaves
    // the buttons disabled.
    if (MyQArba->isEmpty()) {
        TotalBaseImp = TotalPercVtas = TImporte();
        LblTotal->clear();
        MsjInformacion(Percepciones ? QStringLiteral("No se registran Percepciones en el periodo.")
                                    : QStringLiteral("No se registran Retenciones en el periodo."));
        return false;
    }
    // The withholdings query is summed by its Total column and gives no base, so TotalPercVtas
    // serves as the total of both listings.
    if (Percepciones) {
        TotalBaseImp = SumarColumna(*MyQArba, QStringLiteral("BaseImp"));
        TotalPercVtas = SumarColumna(*MyQArba, QStringLiteral("Importe"));
    } else {
        TotalPercVtas = SumarColumna(*MyQArba, QStringLiteral("Total"));
    }
    LblTotal->setText((Percepciones ? QStringLiteral("Total Percepciones : ")
                                    : QStringLiteral("Total Retenciones : "))
        + FormatearNumero(GetMascaraImporte(), TotalPercVtas));
    // Puts the cursor back on the first row once the totals are taken.
    MyQArba->first();
    habilitar(true);
    return true;
}

bool TFrmArbaIBB::GenerarArchivo()
{
    // Only a listed period has a file: never an empty one.
    if (!BtnGenerar->isEnabled() || !MyQArba->isActive() || MyQArba->isEmpty())
        return false;
    // The batch number starts at 1 and is used here for the proposed file name alone; it does not
    // reach the lines.
    qint32 lote = 1;
    if (PedirEntero(QStringLiteral("Número de Lote"), lote) != QMessageBox::Ok)
        return false;
    const QString cuit = DtMod->MyTEntidades->fieldByName(QStringLiteral("NroCUIT")).asString();
    const QString ruta = MsjGuardarArchivo(QStringLiteral("Generar Archivo ArbaNet"),
        QStringLiteral("Archivos de texto (*.txt)"),
        NombreArchivoArba(cuit, m_consultado, Percepciones, lote), QStringLiteral("txt"), false);
    // An empty path means that no file was chosen, so the method ends without a message.
    if (ruta.isEmpty())
        return false;
    // The writer has already shown its own message when it returns false, for instance because the
    // file exists, so none is added here.
    if (!EscribirArchivoIBB(*MyQArba, ruta, [this](const TFilaDatos &f) { return linea(f); }))
        return false;
    // The hash works on the path, so it has to come after the file is written. Answering no still
    // counts as success, with the file left as written.
    if (MsjConfirmacion(QStringLiteral("Desea aplicar Hash de Seguridad?")))
        AplicarHashArba(ruta);
    return true;
}

void TFrmArbaIBB::Reporte()
{
    if (!BtnReporte->isEnabled())
        return;
    // The report runs its own query over the ids of the listed rows, so it covers those rows
    // whatever the period controls say now. The id must match the WHERE below: the tax row for
    // perceptions, the voucher for withholdings.
    const QString ids = ListaIds(IdsDeFilas(*MyQArba,
        Percepciones ? QStringLiteral("Id_OtroTributo") : QStringLiteral("Id_Comprobante")));
    TDescripcionGrilla d
        = DescripcionReporteIBB(Percepciones ? QStringLiteral("Percepciones en Ventas ARBA")
                                             : QStringLiteral("Retenciones en Pagos ARBA"),
            QStringLiteral("Cantidad :"));
    TNivelGrilla n;
    const QString nombre = SqlNombreAbrevYNroLegal(QStringLiteral("F"), QStringLiteral("T"));
    // FIND_IN_SET lets the whole list travel as the single text parameter :ids, where IN would
    // need a marker for each id. It expects the ids separated by commas without blanks. Both
    // queries order by date and then by the same id they filter on.
    if (Percepciones)
        n.Sql
            .Linea(QStringLiteral("SELECT COT.Fecha, ") + nombre
                + QStringLiteral(" AS Comprobante, F.CodigoEmpresa, F.NombreEmpresa, "
                                 "F.NroCUIT AS NroCuit, COT.BaseImp, COT.Porc, COT.Importe"))
            .Linea(QStringLiteral("FROM ComprobantesFacturasOtrosTributos AS COT"))
            .Linea(QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = COT.Id_Comprobante"))
            .Linea(QStringLiteral("LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante"))
            .Linea(QStringLiteral("WHERE FIND_IN_SET(COT.Id_OtroTributo, :ids)"))
            .Linea(QStringLiteral("ORDER BY COT.Fecha, COT.Id_OtroTributo"));
    else
        n.Sql
            .Linea(QStringLiteral("SELECT F.Fecha, ") + nombre
                + QStringLiteral(" AS Comprobante, F.CodigoEmpresa, F.NombreEmpresa, "
                                 "F.NroCUIT AS NroCuit, F.Total"))
            .Linea(QStringLiteral("FROM Facturas AS F"))
            .Linea(QStringLiteral("LEFT JOIN TiposComprobantes AS T ON T.Tipo = F.TipoComprobante"))
            .Linea(QStringLiteral("WHERE FIND_IN_SET(F.Id_Comprobante, :ids)"))
            .Linea(QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante"));
    n.Sql.Valor(QStringLiteral("ids"), ids);
    // Each column's first name must be an alias of the SELECT above. These five are common to both
    // queries, and the amounts are added by kind below.
    n.Columnas = { ColumnaFecha(QStringLiteral("Fecha"), QStringLiteral("Fecha")),
        ColumnaTexto(QStringLiteral("Comprobante"), QStringLiteral("Comprobante"), 36),
        ColumnaTexto(QStringLiteral("CodigoEmpresa"), QStringLiteral("Código"), 16),
        ColumnaTexto(QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa"), 50),
        ColumnaTexto(QStringLiteral("NroCuit"), QStringLiteral("C.U.I.T."), 26) };
    if (Percepciones) {
        n.Columnas.push_back(
            ColumnaImporte(QStringLiteral("BaseImp"), QStringLiteral("Base Imp."), 24, true));
        n.Columnas.push_back(ColumnaImporte(QStringLiteral("Porc"), QStringLiteral("% Perc"), 14));
        n.Columnas.push_back(
            ColumnaImporte(QStringLiteral("Importe"), QStringLiteral("Importe"), 24, true));
    } else {
        n.Columnas.push_back(
            ColumnaImporte(QStringLiteral("Total"), QStringLiteral("Importe Ret."), 24, true));
    }
    d.Niveles = { n };
    MostrarReporteIBB(d);
    // Reading the ids used the same query the grid shows, so the cursor is returned to the first
    // row.
    MyQArba->first();
}

// The true flag picks the perceptions query, the method combo and the point-of-sale filter; all
// the behaviour is in the base form.
TfrmArbaIBBPer_Practicadas::TfrmArbaIBBPer_Practicadas(QWidget *owner)
    : TFrmArbaIBB(owner, true)
{
    setObjectName(QStringLiteral("frmArbaIBBPer_Practicadas"));
}

// The false flag picks the withholdings query, which takes the dates alone and no points of sale.
TFrmARBAIBBRet_Practicadas::TFrmARBAIBBRet_Practicadas(QWidget *owner)
    : TFrmArbaIBB(owner, false)
{
    setObjectName(QStringLiteral("FrmARBAIBBRet_Practicadas"));
}

void MostrarArbaIBBPerPracticadas()
{
    // The screen is chosen by class alone, and the subclass supplies the flag to the shared form.
    MostrarPantallaIBB<TfrmArbaIBBPer_Practicadas>();
}

void MostrarArbaIBBRetPracticadas()
{
    MostrarPantallaIBB<TFrmARBAIBBRet_Practicadas>();
}
