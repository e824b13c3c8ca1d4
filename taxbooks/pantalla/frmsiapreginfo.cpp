/*
 * Runs the RG 3685 export from one dialog. Each change of month or year recomputes FDesde and
 * FHasta, and Exportar takes that period through a fixed chain: select the vouchers, build the
 * records, show the outcome in the grid, ask for the path, write the files, then produce the
 * report. An early return ends the chain, so the report is reached only once the files are
 * written. One TSalidaRG3685 carries the result from step to step. The temporary voucher table
 * outlives the export and is removed when the dialog is destroyed.
 */
#include "taxbooks/pantalla/frmsiapreginfo.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "taxbooks/archivofiscal.h"
#include "taxbooks/ingresosbrutos/pantalla/selectorptosvta.h"
#include "taxbooks/siap/regimenessiap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The position here is the column number that data() switches on, and columnCount() takes its ten
// columns from this array. A title added or moved needs the matching case there, and the
// right-aligned range 5 to 7 must still cover SubTotal, IVA and Total.
const char *const kTitulos[] = { "Fecha", "Comprobante", "Cod.Emp", "Razón Social", "Nro.Cuit",
    "SubTotal", "IVA", "Total", "Registro", "Estado" };

} // namespace

void TModeloResultadoRG3685::Asignar(std::vector<TResultadoRG3685> filas)
{
    // The reset pair makes attached views drop their indexes and read the row count again;
    // replacing the vector outside it would leave them pointing at old rows.
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

int TModeloResultadoRG3685::rowCount(const QModelIndex &parent) const
{
    // A flat table: Qt asks with a valid parent for the children of a cell, and there are none.
    return parent.isValid() ? 0 : int(m_filas.size());
}

int TModeloResultadoRG3685::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(kTitulos));
}

QVariant TModeloResultadoRG3685::data(const QModelIndex &index, int role) const
{
    // isValid() already excludes negative rows, so the cast to size_t cannot wrap; an index past
    // the last row yields an empty value.
    if (!index.isValid() || size_t(index.row()) >= m_filas.size())
        return {};
    const TResultadoRG3685 &r = m_filas[size_t(index.row())];
    const QString mascara = GetMascaraImporte();
    if (role == Qt::TextAlignmentRole && index.column() >= 5 && index.column() <= 7)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Colours every cell of a refused voucher's row, not just its Estado.
    if (role == Qt::ForegroundRole && r.EsError)
        return QColor(Qt::red);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return r.Fecha.toString(QStringLiteral("dd/MM/yy"));
    case 1:
        return r.ComprobanteCompleto;
    case 2:
        return r.CodigoEmpresa;
    case 3:
        return r.NombreEmpresa;
    case 4:
        return r.NroCUIT;
    case 5:
        return FormatearNumero(mascara, r.SubTotal);
    case 6:
        return FormatearNumero(mascara, r.IVA);
    case 7:
        return FormatearNumero(mascara, r.Total);
    case 8:
        return r.TRegistro;
    default:
        return r.Msj;
    }
}

QVariant TModeloResultadoRG3685::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= int(std::size(kTitulos)))
        return {};
    return QString::fromUtf8(kTitulos[section]);
}

TFrmSiapRegInfoComprasVentas::TFrmSiapRegInfoComprasVentas(QWidget *owner)
    : TFrmDlgBase(
        owner, QStringLiteral("Regimen de Información de Ventas y Compras RG 3685"), false)
{
    setObjectName(QStringLiteral("FrmSiapRegInfoComprasVentas"));
    BtnAceptar->hide();
    BtnCancelar->setText(QStringLiteral("&Salir"));
    CmbxMes = CrearControl<QComboBox>(this, "CmbxMes");
    LlenarListaMeses(CmbxMes);
    CmbxAno = CrearCajaAnios(this, QStringLiteral("CmbxAno"));
    const QDate mes = MesPropuestoRG3685(FechaAQDate(GetFechaHoraServidor()));
    // The proposed month comes from the server's date, while this list runs to the year after the
    // workstation's. It must be filled before the selection below, because a box that is not
    // editable can only select text it already lists.
    for (int anio = 2021; anio <= QDate::currentDate().year() + 1; ++anio)
        if (CmbxAno->findText(QString::number(anio)) < 0)
            CmbxAno->addItem(QString::number(anio));
    // The box counts months from 0: March goes in as 2, and FijarPeriodo adds the one back.
    CmbxMes->setCurrentIndex(mes.month() - 1);
    CmbxAno->setCurrentText(QString::number(mes.year()));
    CmbxRegistros = CrearControl<QComboBox>(this, "CmbxRegistros");
    CmbxRegistros->addItems({ QStringLiteral("Compras"), QStringLiteral("Ventas") });
    CmbxSecuencia = CrearControl<QComboBox>(this, "CmbxSecuencia");
    CmbxSecuencia->addItem(QStringLiteral("Original"));
    for (int i = 1; i <= 9; ++i)
        CmbxSecuencia->addItem(QStringLiteral("Rectificativa%1").arg(i));
    // "Todos los Puntos de Ventas" and, unchecked, every point of sale the user may see.
    PtosVta = new TSelectorPtosVta(this);
    ChkTomarCuitMaestro
        = new QCheckBox(QStringLiteral("Tomar CUIT / DNI desde el Maestro de Empresas"), this);
    ChkTomarCuitMaestro->setObjectName(QStringLiteral("ChkTomarCuitMaestro"));
    ChkDebug = CrearControl<QCheckBox>(this, "ChkDebug", QStringLiteral("Debug"));
    ChkDebug->setVisible(EsSupervisor());
    PnlOculto = CrearControl<QWidget>(this, "PnlOculto");
    ChkSinMovimiento = new QCheckBox(QStringLiteral("Sin Movimiento"), PnlOculto);
    ChkProrratear
        = new QCheckBox(QStringLiteral("Prorratear Crédito Fiscal Computable"), PnlOculto);
    CmbxCreditoFiscal = CrearControl<QComboBox>(PnlOculto, "CmbxCreditoFiscal");
    // The panel is hidden below, but this box still matters: Exportar copies its text into the
    // report heading, "Global" unless code changes it.
    CmbxCreditoFiscal->addItems({ QStringLiteral("Global"), QStringLiteral("Por Comprobante") });
    auto *oculto = new QFormLayout(PnlOculto);
    oculto->addRow(ChkSinMovimiento);
    oculto->addRow(ChkProrratear);
    oculto->addRow(
        QStringLiteral("Crédito Fiscal Computable Global ó Por Comprobante"), CmbxCreditoFiscal);
    PnlOculto->hide();
    BtnExportar = CrearBoton(this, "BtnExportar", QStringLiteral("&Exportar "));
    Resultado = new TModeloResultadoRG3685(this);
    GrdResultado = CrearControl<QTableView>(this, "GrdResultado");
    GrdResultado->setModel(Resultado);
    GrdResultado->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdResultado->horizontalHeader()->setStretchLastSection(true);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(CmbxMes);
    periodo->addWidget(CmbxAno);
    periodo->addStretch(1);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Periodo de la Presentación :"), periodo);
    f->addRow(QStringLiteral("Registros :"), CmbxRegistros);
    f->addRow(QStringLiteral("Secuencia :"), CmbxSecuencia);
    f->addRow(QStringLiteral("Puntos de Ventas :"), PtosVta);
    f->addRow(ChkTomarCuitMaestro);
    f->addRow(ChkDebug);
    FilaBotones()->insertWidget(0, BtnExportar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(f);
    raiz->addWidget(PnlOculto);
    raiz->addWidget(GrdResultado, 1);
    raiz->addLayout(FilaBotones());
    connect(BtnExportar, &QPushButton::clicked, this, &TFrmSiapRegInfoComprasVentas::Exportar);
    // Connected after the boxes have their starting values, so filling them does not trigger a
    // recalculation; the direct call below sets the first period.
    connect(CmbxMes, &QComboBox::currentIndexChanged, this, [this] { FijarPeriodo(); });
    connect(CmbxAno, &QComboBox::currentTextChanged, this, [this] { FijarPeriodo(); });
    FijarPeriodo();
    resize(1000, 640);
}

TFrmSiapRegInfoComprasVentas::~TFrmSiapRegInfoComprasVentas()
{
    try {
        BorrarCompsTMP();
    } catch (const platform::DatabaseError &) {
        // The connection may be gone; the table goes with it.
    }
}

bool TFrmSiapRegInfoComprasVentas::FijarPeriodo()
{
    bool ok = false;
    const int anio = CmbxAno->currentText().trimmed().toInt(&ok);
    // On failure FDesde and FHasta keep the last valid period, so callers must check the result.
    // toInt() rejects empty text, and "2024x" too.
    if (!ok || anio < 1 || anio > 9999)
        return false;
    const TPeriodoRG3685 p = PeriodoRG3685(anio, CmbxMes->currentIndex() + 1);
    FDesde = p.Desde;
    FHasta = p.Hasta;
    return true;
}

bool TFrmSiapRegInfoComprasVentas::Exportar()
{
    // The year text may have become invalid since the last good period; going on would export that
    // old period without notice.
    if (!FijarPeriodo()) {
        MsjError(QStringLiteral("El año \"%1\" no es válido.").arg(CmbxAno->currentText()));
        return false;
    }
    const TRegistroRG3685 registro
        = CmbxRegistros->currentIndex() == 0 ? TRegistroRG3685::Compras : TRegistroRG3685::Ventas;
    const bool compras = registro == TRegistroRG3685::Compras;
    QList<int> ptos;
    for (qint64 id : PtosVta->Elegidos())
        ptos << int(id);
    // The box is visible only to a supervisor. isVisible() is also false while the dialog itself
    // is not shown, so an export called from code without showing it has no debug output.
    const bool debug = ChkDebug->isVisible() && ChkDebug->isChecked();
    TSalidaRG3685 salida;
    int seleccionados = 0;
    try {
        // The count returned feeds both the empty-period test and the report's sums. The empty
        // function stands for no debug output.
        seleccionados = ArmarCompsTMP(registro, { FDesde, FHasta }, ptos,
            debug
                ? std::function<void(const QString &)>([](const QString &sql) { MsjMostrar(sql); })
                : std::function<void(const QString &)>());
        if (seleccionados <= 0) {
            MsjInformacion(compras
                    ? QStringLiteral("No se registran comprobantes de Compras en el período")
                    : QStringLiteral("No se registran comprobantes de Ventas en el período"));
            return false;
        }
        const TEntradaRG3685 entrada = LeerEntradaRG3685(ChkTomarCuitMaestro->isChecked());
        // False is taken as a cancellation; the grid and the id lists still hold the previous
        // export at this point.
        const bool armado = ArmarRegistrosRG3685(registro, entrada, salida, this);
        if (!armado) {
            MsjInformacion(QStringLiteral("La exportación se ha cancelado"));
            return false;
        }
    } catch (const platform::DatabaseError &e) {
        MsjError(QString::fromUtf8(e.what()));
        return false;
    } catch (const EDesbordeRG3685 &e) {
        MsjError(QStringLiteral("El comprobante %1 tiene un valor que no cabe en el archivo "
                                "(%2). No se generó el archivo.")
                     .arg(e.Comprobante, e.Detalle));
        return false;
    } catch (const archivofiscal::EDesbordeCampo &e) {
        MsjError(QStringLiteral("Un importe no cabe en el archivo (%1). No se generó el archivo.")
                     .arg(e.Detalle));
        return false;
    }
    // The results are shown before a path is asked, so refusals can be read even if the save is
    // cancelled. They are copied, since salida is still needed for the files and the report. Only
    // the id lists of the chosen register change.
    Resultado->Asignar(salida.Resultados);
    (compras ? IdsINComprasOK : IdsINVentasOK) = ListaIds(salida.IdsOK);
    (compras ? IdsINComprasError : IdsINVentasError) = ListaIds(salida.IdsError);

    const QString ruta = MsjGuardarArchivo(QStringLiteral("Guardar Archivo"),
        QStringLiteral("Archivos de texto (*.TXT)"), NombreArchivoRG3685(registro, FDesde),
        QStringLiteral("txt"), true);
    if (ruta.isEmpty()) {
        MsjInformacion(QStringLiteral("La exportación se ha cancelado"));
        return false;
    }
    if (!EscribirArchivosRG3685(registro, FDesde, ruta, salida, debug))
        return false;

    TEncabezadoRG3685 h;
    h.Registro = registro;
    h.Mes = CmbxMes->currentText();
    h.Anio = FDesde.year();
    h.Secuencia = CmbxSecuencia->currentText();
    h.Prorrateo = CmbxCreditoFiscal->currentText();
    h.CuitEmpresa = DtMod ? TextoCampo(*DtMod->MyTEntidades, "NroCUIT") : QString();
    platform::report::Report r;
    ArmarInformeRG3685(h, salida, SumasRG3685(salida, seleccionados), r);
    ServiciosExternosEmpresas().ArmarEncabezadoListado(r);
    // Takes the folder of the chosen path, but the report title as the file name.
    UltimoPdf
        = QFileInfo(ruta).absoluteDir().filePath(TituloInformeRG3685(h) + QStringLiteral(".PDF"));
    QString error;
    // The files are already on disk, so a PDF that cannot be saved is reported, the preview still
    // opens and the result stays true.
    if (!r.exportPdf(UltimoPdf, &error))
        MsjError(error);
    r.preview(1);
    return true;
}

void MostrarSiapRegInfoComprasVentas()
{
    TDialogoTemporal<TFrmSiapRegInfoComprasVentas> f(PropietarioDialogo());
    f.Ejecutar();
}
