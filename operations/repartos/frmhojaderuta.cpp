/*
 * Collects vouchers in the temporary table CompTMP and prints from it. Preparar must run before
 * the dialog is shown, since it creates the table and opens the grid's query. Both the period
 * preview and the single pick load through CargarCompTMP, and Refrescar then reopens the grid. The
 * user's ticks and notes are posted to CompTMP, and Imprimir reads them back from there for the
 * sheet and takes the voucher ids for the article summary from the rows it printed.
 */
#include "operations/repartos/frmhojaderuta.h"

#include "foundation/appmsg.h"
#include "foundation/camposvisibles.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/repartos/dialogosrepartos.h"
#include "operations/repartos/impresionreparto.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// clang-format off
const QString kColumnasCompTMP = QStringLiteral(
    "Id_Comprobante, Fecha, TipoComprobante, TipoAbrevComprobante, NroComprobante, CodigoEmpresa, "
    "NombreEmpresa, NroCUIT, DireccionEmpresa, LocalidadEmpresa, Id_Vendedor, CodigoVendedor, "
    "TotalPeso, Total, Imprimir");
// These expressions go in by position, so they must keep the order of kColumnasCompTMP. The number
// is padded to a fixed shape: point of sale 3 with number 1234 becomes 0003-00001234, and nulls
// become zeros. The weight is summed from the voucher's rows in Ventas and is 0 when there are
// none. Observacion is not in the list because the user types it later.
const QString kValoresCompTMP = QStringLiteral(
    "F.Id_Comprobante, F.Fecha, F.TipoComprobante, IFNULL(GetNombreAbrevComprobante(F.TipoComprobante), ''), "
    "CONCAT(LPAD(IFNULL(F.NroPtoVta, ''), 4, '0'), '-', LPAD(IFNULL(F.NroComprobante, ''), 8, '0')), "
    "F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT, F.DireccionEmpresa, F.LocalidadEmpresa, "
    "F.Id_Vendedor, F.CodigoVendedor, IFNULL((SELECT SUM(V.Peso) FROM Ventas AS V WHERE V.Id_Comprobante = F.Id_Comprobante), 0), F.Total, TRUE");
// clang-format on

} // namespace

// Only builds and connects the controls; no data is read until Preparar.
TFrmHojaDeRuta::TFrmHojaDeRuta(QWidget *owner)
    : TFrmDlgSalida(owner, QStringLiteral("Imprimir Hoja de Ruta"), QStringLiteral("Salir"))
{
    setObjectName(QStringLiteral("FrmHojaDeRuta"));
    MyQPrevTMP = CrearConsultaDtMod(this, "MyQPrevTMP");

    auto *raiz = new QVBoxLayout(this);
    auto *param = CrearGrupo(this, QStringLiteral("Parámetros"), "GrpParametros");
    ChkFacturas = CrearControl<QCheckBox>(param, "ChkFacturas", QStringLiteral("Facturas"));
    ChkFacturas->setChecked(true);
    ChkRemitos = CrearControl<QCheckBox>(param, "ChkRemitos", QStringLiteral("Remitos"));
    EdtDesde = CrearSelectorFecha(param, QStringLiteral("EdtDesde"));
    EdtHasta = CrearSelectorFecha(param, QStringLiteral("EdtHasta"));
    BtnPrevisualizar
        = CrearBoton(param, "BtnPrevisualizar", QStringLiteral("Previsualizar el periodo"));
    auto *fila = new QHBoxLayout;
    fila->addWidget(ChkFacturas);
    fila->addWidget(ChkRemitos);
    fila->addWidget(new QLabel(QStringLiteral("F.Desde"), param));
    fila->addWidget(EdtDesde);
    fila->addWidget(new QLabel(QStringLiteral("F.Hasta"), param));
    fila->addWidget(EdtHasta);
    fila->addWidget(BtnPrevisualizar);
    // The cast holds only while CrearGrupo gives its group a box layout.
    static_cast<QBoxLayout *>(param->layout())->addLayout(fila);
    raiz->addWidget(param);

    auto *acciones = CrearFilaBotones(this,
        { { BtnAgregar, "BtnAgregar", QStringLiteral("Agregar Comprobante [INS]") },
            { BtnEliminarPrev, "BtnEliminarPrev", QStringLiteral("Eliminar Previsualización") } });
    raiz->addLayout(acciones);
    raiz->addWidget(new QLabel(QStringLiteral("Hoja de Ruta previsualiza"), this));
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->verticalHeader()->setVisible(false);
    raiz->addWidget(Grilla, 1);

    EdtObservacion = CrearEdit(this, "EdtObservacion", 200);
    EdtVuelto = CrearEdit(this, "EdtVuelto", 20);
    ChkImprimeTotal
        = CrearControl<QCheckBox>(this, "ChkImprimeTotal", QStringLiteral("Imprime Total"));
    ChkImprimeTotal->setChecked(true);
    auto *pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Observación :"), this));
    pie->addWidget(EdtObservacion, 1);
    pie->addWidget(new QLabel(QStringLiteral("Vuelto :"), this));
    pie->addWidget(EdtVuelto);
    pie->addWidget(ChkImprimeTotal);
    raiz->addLayout(pie);
    auto *botones = CrearFilaBotones(
        this, { { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir [F7]") } });
    botones->addStretch(1);
    botones->addLayout(FilaBotones());
    raiz->addLayout(botones);

    ConectarClics(this,
        { { BtnPrevisualizar, &TFrmHojaDeRuta::Previsualizar },
            { BtnAgregar, &TFrmHojaDeRuta::AgregarComprobante },
            { BtnEliminarPrev, &TFrmHojaDeRuta::EliminarPrevisualizacion },
            { BtnImprimir, &TFrmHojaDeRuta::Imprimir } });
    // Keeps FDesde and FHasta equal to the date boxes after each edit; CargarCompTMP filters by
    // these two fields, not by the controls.
    const auto fechas = [this] {
        FDesde = QDateAFecha(EdtDesde->date());
        FHasta = QDateAFecha(EdtHasta->date());
    };
    connect(EdtDesde, &QDateEdit::editingFinished, this, fechas);
    connect(EdtHasta, &QDateEdit::editingFinished, this, fechas);
    resize(1000, 600);
}

// Must run once between construction and showing the dialog: Refrescar, and with it every button,
// expects CompTMP to exist.
void TFrmHojaDeRuta::Preparar()
{
    AplicarPermisos(this);
    AplicarDecimalesEdits(this, 2);
    // The period starts as today by the server's clock, so a workstation with a wrong date still
    // opens on the right day.
    const QDate hoy = FechaAQDate(GetFechaHoraServidor());
    EdtDesde->setDate(hoy);
    EdtHasta->setDate(hoy);
    FDesde = FHasta = QDateAFecha(hoy);
    EdtVuelto->setText(TImporte().toStringSistema(2));
    // A temporary table lives as long as its connection, so one left by an earlier opening of this
    // screen would make the CREATE fail. The new table takes its column types from Facturas, and
    // LIMIT 0 brings no rows. The CASTs set the type and width of the columns that have no direct
    // source there, such as 120 characters for the user's note.
    EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CompTMP") });
    // clang-format off
    EjecutarEnUnidad({ QStringLiteral("CREATE TEMPORARY TABLE CompTMP"),
        QStringLiteral("  SELECT F.Id_Comprobante, F.Fecha, F.TipoComprobante,"),
        QStringLiteral("         CAST('' AS CHAR(20)) AS TipoAbrevComprobante, CAST('' AS CHAR(30)) AS NroComprobante,"),
        QStringLiteral("         F.CodigoEmpresa, F.NombreEmpresa, F.NroCUIT, F.DireccionEmpresa, F.LocalidadEmpresa,"),
        QStringLiteral("         F.Id_Vendedor, F.CodigoVendedor, CAST('' AS CHAR(120)) AS Observacion, F.Total,"),
        QStringLiteral("         CAST(0 AS DECIMAL(20,9)) AS TotalPeso, TRUE AS Imprimir"),
        QStringLiteral("  FROM Facturas AS F LIMIT 0") });
    // clang-format on
    Refrescar();
}

// Reopens the query from scratch, so the field settings below have to be applied again each time.
void TFrmHojaDeRuta::Refrescar()
{
    MyQPrevTMP->close();
    MyQPrevTMP->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM CompTMP"),
        QStringLiteral("ORDER BY Fecha, Id_Comprobante") });
    // Ticks and notes edited in the grid are posted to CompTMP, with the row found by its voucher
    // id.
    MyQPrevTMP->setUpdatingTable(QStringLiteral("CompTMP"));
    MyQPrevTMP->setKeyFields(QStringLiteral("Id_Comprobante"));
    MyQPrevTMP->open();
    const QList<std::pair<const char *, QString>> columnas { { "Fecha", QStringLiteral("Fecha") },
        { "TipoAbrevComprobante", QStringLiteral("Tipo") },
        { "NroComprobante", QStringLiteral("Nro.") },
        { "CodigoEmpresa", QStringLiteral("Cod.Emp.") }, { "NroCUIT", QStringLiteral("CUIT") },
        { "DireccionEmpresa", QStringLiteral("Direccion") },
        { "LocalidadEmpresa", QStringLiteral("Localidad") },
        { "Observacion", QStringLiteral("Observacion") },
        { "CodigoVendedor", QStringLiteral("Vendedor") }, { "TotalPeso", QStringLiteral("Peso") },
        { "Total", QStringLiteral("Total") }, { "Imprimir", QStringLiteral("Imprimir") } };
    MostrarSoloCampos(*MyQPrevTMP, columnas);
    // Locks everything, then reopens the two columns the user may change; the order matters.
    for (int i = 0; i < MyQPrevTMP->fieldCount(); ++i)
        MyQPrevTMP->field(i).setReadOnly(true);
    for (const char *editable : { "Observacion", "Imprimir" })
        MyQPrevTMP->fieldByName(QLatin1String(editable)).setReadOnly(false);
    MyQPrevTMP->fieldByName(QStringLiteral("Fecha")).setDisplayFormat(QStringLiteral("dd/mm/yy"));
    MyQPrevTMP->fieldByName(QStringLiteral("Total")).setDisplayFormat(GetMascaraImporte());
    MyQPrevTMP->fieldByName(QStringLiteral("TotalPeso")).setDisplayFormat(GetMascaraImporte());
    Grilla->setDataset(MyQPrevTMP);
    Grilla->setEditable(true);
    // The F7 key looks at this same state, so an empty list cannot be printed from either place.
    BtnImprimir->setEnabled(!MyQPrevTMP->isEmpty());
}

bool TFrmHojaDeRuta::CargarCompTMP(qint32 idComprobante)
{
    SetOfByte tipos;
    if (ChkFacturas->isChecked())
        tipos = tipos + TiposFacturas;
    if (ChkRemitos->isChecked())
        tipos.incluir(TipoCmp::Remito);
    // The ticked kinds matter only for a period. A voucher picked by id is loaded whatever the
    // boxes say, so empty boxes are no error there.
    if (idComprobante == 0 && tipos.vacio()) {
        MsjError(QStringLiteral("Debe seleccionar al menos un grupo de comprobantes."));
        return false;
    }
    // Finishes an edit still open in the grid before the table changes underneath it.
    if (MyQPrevTMP->isActive())
        MyQPrevTMP->checkBrowseMode();
    try {
        QStringList sql { QStringLiteral("INSERT INTO CompTMP(") + kColumnasCompTMP
                + QStringLiteral(")"),
            QStringLiteral("  SELECT ") + kValoresCompTMP, QStringLiteral("  FROM Facturas AS F") };
        if (idComprobante != 0) {
            sql << QStringLiteral("  WHERE (F.Id_Comprobante = :id)");
        } else {
            // A period load replaces the whole list, including notes and ticks already entered,
            // while a load by id adds to it.
            EjecutarEnUnidad({ QStringLiteral("DELETE FROM CompTMP") });
            // Both ends belong to the period: the same date in both boxes asks for that date
            // alone.
            sql << QStringLiteral("  WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)")
                << QStringLiteral("    AND (F.TipoComprobante IN (") + ConjuntoATexto(tipos)
                    + QStringLiteral("))");
        }
        // Applies to both kinds of load, so even a voucher picked by its id can be filtered out
        // and add no row.
        sql << QStringLiteral("    AND ") + FiltroPtosVtaDenegados(0x2B, QStringLiteral("F"));
        // The two forms of the statement have different parameters, so only those present in the
        // chosen one are bound.
        EjecutarEnUnidad(sql, [&](platform::Query &q) {
            if (idComprobante != 0) {
                q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
            } else {
                FechaParam(q.paramByName(QStringLiteral("desde")), FDesde);
                FechaParam(q.paramByName(QStringLiteral("hasta")), FHasta);
            }
        });
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudieron agregar los comprobantes.\n") + e.message());
    }
    // Runs after a failed load too, so the grid shows what the table really holds. The result
    // speaks of the whole list: after a load by id, true does not prove that this voucher was
    // added.
    Refrescar();
    return !MyQPrevTMP->isEmpty();
}

void TFrmHojaDeRuta::Previsualizar()
{
    // Read again here so that the load uses what the boxes show now, without depending on
    // editingFinished having fired.
    FDesde = QDateAFecha(EdtDesde->date());
    FHasta = QDateAFecha(EdtHasta->date());
    // With both boxes clear the call only serves to show its error message; returning at once
    // avoids a second message saying nothing was found.
    if (!ChkFacturas->isChecked() && !ChkRemitos->isChecked()) {
        CargarCompTMP(0);
        return;
    }
    if (!CargarCompTMP(0))
        MsjInformacion(
            QStringLiteral("No se encuentran comprobantes dentro de los parámetros indicados."));
}

void TFrmHojaDeRuta::AgregarComprobante()
{
    SetOfByte tipos, estados;
    if (ChkFacturas->isChecked())
        tipos = tipos + TiposFacturas;
    if (ChkRemitos->isChecked())
        tipos.incluir(TipoCmp::Remito);
    // The chooser starts from the ticked kinds but the user may change them; cancelling it or
    // leaving no type ends the entry.
    if (!DialogosRepartos().TiposEstados(tipos, estados, false) || tipos.vacio())
        return;
    // The search by number takes one type, so only the first of the chosen set is used and the
    // others are ignored.
    const quint8 tipo = PrimerElementoConjunto(tipos);
    QString nroPtoVta, nro;
    // There is no default point of sale here, so the dialog starts with 0.
    const qint32 id = PedirComprobantePorNumero(tipo, 0, nroPtoVta, nro);
    if (id == 0)
        return;
    // A table created from a SELECT gets no unique key, so this check is what keeps a voucher from
    // being listed, and totalled, twice.
    if (MyQPrevTMP->locate(QStringLiteral("Id_Comprobante"), id)) {
        MsjError(QStringLiteral("El comprobante ") + GetNombreComprobante(tipo) + QLatin1Char(' ')
            + FormatearNroLegal(nroPtoVta, nro) + QStringLiteral(" ya se encuentra asignado."));
        return;
    }
    CargarCompTMP(id);
}

void TFrmHojaDeRuta::EliminarPrevisualizacion()
{
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar la presualización?")))
        return;
    // The query lets go of its rows before they are deleted, and Refrescar opens it again on the
    // empty table, which also disables printing.
    MyQPrevTMP->close();
    EjecutarDtMod({ QStringLiteral("DELETE FROM CompTMP") }, [](platform::Query &) {});
    Refrescar();
}

void TFrmHojaDeRuta::Imprimir()
{
    QString rubros, texto;
    // The categories limit only the article summary, but cancelling this dialog cancels the sheet
    // as well.
    if (!DialogosRepartos().Rubros(rubros, texto))
        return;
    // Posts a tick or note still being edited; the report reads the table, not the grid, and would
    // miss it.
    MyQPrevTMP->checkBrowseMode();
    const bool conTotal = ChkImprimeTotal->isChecked();
    TDescripcionGrilla d;
    d.Titulo = QStringLiteral("Hoja de ruta");
    d.TituloEtiqueta = QStringLiteral("Hoja de ruta");
    d.Apaisado = true;
    // CompTMP is visible only to the connection that created it, so the report must read through
    // that same one. Unticked rows stay in the table and are left out by the WHERE.
    TNivelGrilla n;
    n.Sql.Linea(QStringLiteral("SELECT *"))
        .Linea(QStringLiteral("FROM CompTMP"))
        .Linea(QStringLiteral("WHERE Imprimir"))
        .Linea(QStringLiteral("ORDER BY Fecha, Id_Comprobante"));
    n.Columnas = ColumnasPorComprobante(
        { QStringLiteral("NroComprobante"), QStringLiteral("CodigoEmpresa"),
            QStringLiteral("LocalidadEmpresa"), QStringLiteral("DireccionEmpresa"),
            QStringLiteral("TotalPeso"), QStringLiteral("CodigoVendedor"),
            QStringLiteral("Observacion") },
        conTotal);
    d.Niveles.push_back(std::move(n));
    // The voucher shows its abbreviated type before its number.
    d.TextoCelda
        = [](const TTablaGrilla &t, int fila, const TColumnaGrilla &c) -> std::optional<QString> {
        // An empty answer leaves the cell to the report's normal text. For the number column, a
        // type of X with 0003-00001234 prints as X 0003-00001234.
        if (c.Campo != QLatin1String("NroComprobante"))
            return std::nullopt;
        return t.Texto(fila, QStringLiteral("TipoAbrevComprobante")).trimmed() + QLatin1Char(' ')
            + t.Texto(fila, QStringLiteral("NroComprobante"));
    };
    d.TituloConteoFinal = QStringLiteral("Totales :");
    d.SinConteo = true;
    const QString observacion = EdtObservacion->text().trimmed();
    // Text that cannot be read as an amount counts as zero change instead of stopping the print.
    const TImporte vuelto = TImporte::ParseUsuario(EdtVuelto->text()).value_or(TImporte());
    // Captures copies of the two values, so it does not depend on the controls when the report
    // calls it. The total is added up from the rows read, so it covers the ticked vouchers only:
    // 100, 250 and 50 give 400. It is handed to the final line even when the Total column is
    // switched off.
    d.LineasResumen = [observacion, vuelto](const TTablaGrilla &t) {
        TImporte total;
        for (int f = 0; f < int(t.Filas.size()); ++f)
            total += t.Importe(f, QStringLiteral("Total"));
        QStringList l;
        if (!observacion.isEmpty())
            l << QStringLiteral("Observación : ") + observacion;
        l << LineaTotalAEntregar(vuelto, total);
        return l;
    };
    try {
        // The description is moved into the report, so d must not be used after this line.
        TReporteGrilla hoja(std::move(d));
        // With rows in the list but none ticked, there is nothing to print and the summary is
        // skipped too.
        if (!hoja.Leer()) {
            MsjConsultaSinResultado(0);
            return;
        }
        hoja.Armar();
        hoja.Mostrar();
        // The ids come from the rows just printed, so the summary covers exactly the vouchers on
        // the sheet; 12 and 15 become "12,15".
        QStringList ids;
        const TTablaGrilla &t = hoja.Tabla(0);
        for (int f = 0; f < int(t.Filas.size()); ++f)
            ids << QString::number(t.Entero(f, QStringLiteral("Id_Comprobante")));
        TReporteGrilla resumen(ResumenArticulosReparto(
            QStringLiteral("Hoja de ruta : Resumen de Artículos"), ids.join(u','), rubros));
        // An empty summary, as when no article falls in the chosen categories, is passed over
        // without a message because the sheet has already been shown.
        if (resumen.Leer()) {
            resumen.Armar();
            resumen.Mostrar();
        }
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo imprimir la Hoja de Ruta.\n") + e.message());
    }
}

bool TFrmHojaDeRuta::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->modifiers() == Qt::NoModifier && ev->key() == Qt::Key_Insert) {
        AgregarComprobante();
        return true;
    }
    // F7 counts as handled even while the button is disabled, so it does not travel on to the base
    // dialog.
    if (ev->modifiers() == Qt::NoModifier && ev->key() == Qt::Key_F7) {
        if (BtnImprimir->isEnabled())
            Imprimir();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

void ImprimirHojaDeRuta()
{
    // Declared before the dialog so that it outlives it and stays in force for the whole time the
    // screen is open.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmHojaDeRuta> frm(PropietarioDialogo());
    frm->Preparar();
    frm.Ejecutar();
}
