/*
 * Shows the order vouchers of one state at the checked points of sale and moves each along from
 * pending to confirmed to invoiced. One query, MyQPedidos, feeds the grid, the total, the buttons
 * and the actions on the current row, so its cursor is shared state. Refrescar() rebuilds that
 * query from the combo and the check list, then Botones() fits the buttons to the result.
 * EditarPedido() and FacturarPedido() open the matching screen, ask for confirmation, and let
 * cambiarEstado() store the new state. The constructor runs no listing, so Refrescar() has to be
 * called before the dialog is shown.
 */
#include "integrations/zelkor/frmzelkorpedidos.h"

#include "articles/pantalla/formsarticulos.h"
#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresamensaje.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzini.h"
#include "foundation/kzwindows.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "foundation/transaccion.h"
#include "foundation/valoresenteros.h"
#include "integrations/zelkor/pedidoszelkor.h"
#include "integrations/zelkor/pendienteszelkor.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "platform/datagrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "reports/movimientos/parametrosmovimientos.h"
#include "session/permisos.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/comprobantesmuestra.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Values of Facturas.Estado. The first two are also the data of the combo's items; kFacturado is
// not offered there, so an order marked as invoiced drops out of both listings.
constexpr int kPendiente = 5;
constexpr int kConfirmado = 8;
constexpr int kFacturado = 7;

// Moves the order to the state in one unit (confirming also resets what it delivered).
bool cambiarEstado(qint32 id, int estado, bool reiniciar)
{
    // Both updates belong to this unit, so the state and the delivered quantities change together;
    // if it cannot be opened nothing is tried.
    TTransaccion t;
    if (!t.abierta())
        return false;
    try {
        // The type condition keeps the change to order vouchers: an id of another type matches no
        // row and is left as it was.
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE Facturas SET Estado = :estado"),
                QStringLiteral("WHERE (Id_Comprobante = :id) AND (TipoComprobante = 6)") },
            ValoresEnteros({ { "estado", estado }, { "id", id } }));
        // Confirming starts the delivery count afresh: a line with Cantidad 10 ends with ENTREGADO
        // 0 and Pendiente 10, whatever it held before.
        if (reiniciar)
            EjecutarEnUnidad({ QStringLiteral("UPDATE CompDetallesCalc SET ENTREGADO = 0, "
                                              "Pendiente = Cantidad WHERE (Id_Comp = :id)") },
                ValoresEnteros({ { "id", id } }));
    } catch (const std::exception &) { }
    // True only when the unit is confirmed; otherwise the user sees its last error. Both callers
    // list again afterwards in either case, so the grid shows what was really stored.
    if (t.confirmar())
        return true;
    MsjError(QStringLiteral("No se pudo cambiar el estado del pedido: ") + t.ultimoError());
    return false;
}

} // namespace

TFrmZelkor_Pedidos::TFrmZelkor_Pedidos(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmZelkor_Pedidos"));
    setWindowTitle(QStringLiteral("Modulo Zelkor"));
    MyQPedidos = CrearConsultaDtMod(this, "MyQPedidos");
    ChkLstPtosVta = CrearControl<QListWidget>(this, "ChkLstPtosVta");
    CmbEstados = CrearCombo(this, "CmbEstados");
    // Each item carries its state number as data, which EstadoListado() reads back, so the
    // captions can change without touching the query. The first item added becomes the current
    // one, hence the window starts on the pending orders.
    CmbEstados->addItem(QStringLiteral("Pendientes"), kPendiente);
    CmbEstados->addItem(QStringLiteral("Confirmados"), kConfirmado);
    DBGrdPedidos = CrearGrillaDatos(this, "DBGrdPedidos");
    LblEstado = CrearControl<QLabel>(this, "LblEstado");
    LblTotal = CrearControl<QLabel>(this, "LblTotal");
    BtnRefrescar = CrearBoton(this, "BtnRefrescar", QStringLiteral("&Refrescar [F5]"));
    BtnImprimir = CrearBoton(this, "BtnImprimir", QStringLiteral("&Imprimir [F7]"));
    BtnDetalle = CrearBoton(this, "BtnDetalle", QStringLiteral("&Detalle [F4]"));
    BtnImportar = CrearBoton(this, "BtnImportar", QStringLiteral("Importar Pedidos ZELKOR"));
    BtnEditar = CrearBoton(this, "BtnEditar", QStringLiteral("Editar Pedido"));
    BtnFacturar = CrearBoton(this, "BtnFacturar", QStringLiteral("Facturar Pedido"));
    BtnPendientes = CrearBoton(this, "BtnPendientes", QStringLiteral("Pendientes"));
    BtnSalir = CrearBoton(this, "BtnSalir", QStringLiteral("&Salir [F2]"));

    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Estado :"), this));
    izquierda->addWidget(CmbEstados);
    izquierda->addWidget(new QLabel(QStringLiteral("Puntos de Venta :"), this));
    izquierda->addWidget(ChkLstPtosVta, 1);
    for (QPushButton *b : { BtnImportar, BtnEditar, BtnFacturar, BtnPendientes })
        izquierda->addWidget(b);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(DBGrdPedidos, 1);
    auto *pie = new QHBoxLayout;
    pie->addWidget(LblEstado, 1);
    pie->addWidget(LblTotal);
    derecha->addLayout(pie);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda);
    cuerpo->addLayout(derecha, 1);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : { BtnRefrescar, BtnImprimir, BtnDetalle })
        botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(cuerpo, 1);
    raiz->addLayout(botones);

    // The points of sale the user may use, every one checked.
    QStringList sql { QStringLiteral("SELECT Id_PtoVta, CONCAT(NroPtoVta, ' - ', Descripcion) AS "
                                     "NroYDesc FROM PuntosDeVentas") };
    // An empty filter means no restriction to add, and the WHERE is left out with it, since the
    // keyword alone would not be valid SQL.
    if (const QString f = FiltroPtosVtaDenegados(0x29, QString()); !f.trimmed().isEmpty())
        sql << QStringLiteral("WHERE ") + f;
    sql << QStringLiteral("ORDER BY NroPtoVta");
    auto q = LeerDtMod(sql);
    for (q->first(); !q->eof(); q->next()) {
        // Building the item with the list as its parent also inserts it. The id travels in
        // UserRole because the text only holds the number and description shown to the user.
        auto *item = new QListWidgetItem(TextoCampo(*q, "NroYDesc"), ChkLstPtosVta);
        item->setData(Qt::UserRole, EnteroCampo(*q, "Id_PtoVta"));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }

    ConectarClics(this,
        { { BtnRefrescar, &TFrmZelkor_Pedidos::Refrescar },
            { BtnImportar,
                [this] {
                    // The list is read again whatever the import answered, since some orders may
                    // have been created even when others were refused.
                    ImportarArchivoPedidosZelkor();
                    Refrescar();
                } },
            { BtnEditar, &TFrmZelkor_Pedidos::EditarPedido },
            { BtnFacturar, &TFrmZelkor_Pedidos::FacturarPedido },
            { BtnImprimir, &TFrmZelkor_Pedidos::Imprimir },
            { BtnDetalle,
                [this] {
                    // The voucher is loaded afresh by its id, so the detail does not depend on the
                    // columns the listing happens to carry; with no current row nothing opens.
                    TRComprobante c;
                    if (IdActual() != 0 && CargarComprobante(IdActual(), c))
                        MostrarDetalleComprobante(c);
                } },
            { BtnPendientes, [] { MostrarPendientesZelkor(); } }, { BtnSalir, &QDialog::accept } });
    // Connected only now that the combo and the list are filled: earlier, each item added or
    // checked above would have run the query on a half-built window.
    connect(CmbEstados, &QComboBox::currentIndexChanged, this, &TFrmZelkor_Pedidos::Refrescar);
    connect(ChkLstPtosVta, &QListWidget::itemChanged, this, &TFrmZelkor_Pedidos::Refrescar);
    connect(DBGrdPedidos, &QAbstractItemView::doubleClicked, this, [this] {
        if (IdActual() != 0) {
            // The voucher may be changed in the window this opens, so the listing and its total
            // are read again on return.
            AbrirComprobante(IdActual());
            Refrescar();
        }
    });
    resize(1000, 600);
}

int TFrmZelkor_Pedidos::EstadoListado() const
{
    // The number comes from the item's data and not from its position, so reordering the combo
    // does not alter what is listed.
    return CmbEstados->currentData().toInt();
}

void TFrmZelkor_Pedidos::Refrescar()
{
    // Ids of the checked points, joined with commas for the IN list: points 3 and 7 checked give
    // "3,7".
    QStringList ptos;
    for (int i = 0; i < ChkLstPtosVta->count(); ++i)
        if (ChkLstPtosVta->item(i)->checkState() == Qt::Checked)
            ptos << QString::number(ChkLstPtosVta->item(i)->data(Qt::UserRole).toLongLong());
    // Closed before its text is replaced, because this same query object is reused by every
    // refresh and is normally still open from the one before.
    MyQPedidos->close();
    // clang-format off
    MyQPedidos->setSql({
        QStringLiteral("SELECT F.Id_Comprobante, GetNombreAbrevComprobante(F.TipoComprobante) AS TipoAbreviado,"),
        QStringLiteral("  CONCAT(F.NroPtoVta, '-', LPAD(F.NroComprobante, 8, '0')) AS NroComprobanteLegal,"),
        QStringLiteral("  F.Fecha, F.Id_Empresa, F.CodigoEmpresa, F.NombreEmpresa,"),
        QStringLiteral("  GetCodEmpresaXId(F.Id_Vendedor) AS CodVendedor, F.Total, F.Saldo,"),
        QStringLiteral("  (SELECT E.Rubro FROM Empresas AS E WHERE E.Id_Empresa = F.Id_Empresa) AS Reparto,"),
        QStringLiteral("  F.Estado, GetNombreEstado(F.Estado) AS EstadoSTR"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE (F.TipoComprobante = 6) AND (F.Estado = :estado)"),
        // No point of sale checked lists nothing.
        QStringLiteral("  AND (F.Id_PtoVta IN (") + (ptos.isEmpty() ? QStringLiteral("NULL") : ListaIn(ptos.join(u','))) + QStringLiteral("))"),
        QStringLiteral("  AND ") + FiltroPtosVtaDenegados(0x3B, QStringLiteral("F")),
        QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante, TipoAbreviado, NroComprobanteLegal") });
    // clang-format on
    MyQPedidos->paramByName(QStringLiteral("estado")).setAsInteger(EstadoListado());
    if (EsQueryDebug())
        MsjMostrar(MyQPedidos->sqlText());
    MyQPedidos->open();
    // The formats belong to the fields of the result just opened, so they are set again on every
    // refresh, before the columns are shown.
    MyQPedidos->fieldByName(QStringLiteral("Total")).setDisplayFormat(GetMascaraImporte());
    MyQPedidos->fieldByName(QStringLiteral("Fecha")).setDisplayFormat(QStringLiteral("dd/MM/yy"));
    MostrarColumnas(DBGrdPedidos, MyQPedidos,
        { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
            { QStringLiteral("NroComprobanteLegal"), QStringLiteral("Número") },
            { QStringLiteral("CodigoEmpresa"), QStringLiteral("Cod.Emp") },
            { QStringLiteral("NombreEmpresa"), QStringLiteral("Empresa") },
            { QStringLiteral("CodVendedor"), QStringLiteral("Vendedor") },
            { QStringLiteral("Total"), QStringLiteral("Total") },
            { QStringLiteral("Reparto"), QStringLiteral("Reparto") } },
        QStringLiteral("NombreEmpresa"));
    // Adds up the listed rows by walking the grid's own query: totals of 100.50 and 49.50 give
    // 150. The walk ends past the last row, so the cursor goes back to the first, and a refresh
    // therefore does not keep the row the user was on.
    TImporte total;
    for (MyQPedidos->first(); !MyQPedidos->eof(); MyQPedidos->next())
        total += ImporteCampo(*MyQPedidos, "Total");
    MyQPedidos->first();
    LblTotal->setText(TextoImporteForm(total));
    // Must come last, as it reads the record count and the state of the listing just opened.
    Botones();
}

void TFrmZelkor_Pedidos::Botones()
{
    // The query may not have been opened yet, so its state is checked before its count.
    const bool hay = MyQPedidos->isActive() && MyQPedidos->recordCount() > 0;
    const bool pendientes = EstadoListado() == kPendiente;
    LblEstado->setText(
        QStringLiteral("Comprobantes mostrados : ") + QString::number(MyQPedidos->recordCount()));
    BtnImprimir->setEnabled(hay);
    BtnDetalle->setEnabled(hay);
    // Importing and editing belong to the pending list and invoicing to the confirmed one, so
    // BtnEditar and BtnFacturar are never offered together. Importing needs no rows, as it is what
    // fills an empty list.
    BtnImportar->setVisible(pendientes);
    BtnEditar->setVisible(pendientes && hay);
    BtnFacturar->setVisible(!pendientes && hay);
}

qint32 TFrmZelkor_Pedidos::IdActual() const
{
    // The callers take 0 as "no current row" and do nothing.
    return qint32(IdFilaActual(MyQPedidos, QStringLiteral("Id_Comprobante")));
}

QString TFrmZelkor_Pedidos::NroLegalActual() const
{
    return TextoCampo(*MyQPedidos, "NroComprobanteLegal");
}

void TFrmZelkor_Pedidos::EditarPedido()
{
    const qint32 id = IdActual();
    if (id == 0)
        return;
    // Read before anything else moves the query, so the question names the order that was edited.
    const QString nro = NroLegalActual();
    // The confirmation is asked only if the editor ended with Ok. Refusing it leaves the order in
    // its present state, so it can be edited and confirmed another time.
    if (EditarPresupuestoPedido(id, false) == QMessageBox::Ok
        && MsjConfirmarOAnular(QStringLiteral("Confirma el Pedido ") + nro + QStringLiteral(" ?")))
        cambiarEstado(id, kConfirmado, true);
    Refrescar();
}

void TFrmZelkor_Pedidos::FacturarPedido()
{
    const qint32 id = IdActual();
    if (id == 0)
        return;
    // Id and number are kept in locals because the Refrescar() below puts the cursor on the first
    // row, which may be another order by the time the question is asked.
    const QString nro = NroLegalActual();
    TRComprobante comp;
    if (!CargarComprobante(id, comp))
        return;
    // The customer's messages are shown before invoicing starts; a customer that cannot be loaded
    // only skips them and does not stop the invoicing.
    TREmpresa empresa;
    if (CargarEmpresa(EmpOrdXId, comp.IdEmpresa, empresa))
        MostrarMensajesEmpresa(empresa);
    qint32 idFactura = 0;
    AbrirFacturadorConComprobante(comp, true, true, idFactura);
    Refrescar();
    // The user's answer decides the state, not idFactura. The last argument is false so that
    // marking the order as invoiced leaves its delivered and pending quantities untouched.
    if (MsjConfirmarOAnular(
            QStringLiteral("Considera el Pedido ") + nro + QStringLiteral(" como Facturado ?")))
        cambiarEstado(id, kFacturado, false);
    Refrescar();
}

void TFrmZelkor_Pedidos::Imprimir()
{
    if (!MyQPedidos->isActive() || MyQPedidos->recordCount() == 0)
        return;
    // Collecting the ids walks the grid's query, so the row is remembered and restored and the
    // user stays on the same order. Every listed order is printed, not just the current one: ids
    // 15, 18 and 22 go as "15,18,22".
    const int fila = MyQPedidos->recNo();
    QStringList ids;
    for (MyQPedidos->first(); !MyQPedidos->eof(); MyQPedidos->next())
        ids << QString::number(EnteroCampo(*MyQPedidos, "Id_Comprobante"));
    MyQPedidos->setRecNo(fila);
    ServiciosMuestraComprobantes().ImprimirComprobantesPorIds(ids.join(u','));
}

void TFrmZelkor_Pedidos::keyPressEvent(QKeyEvent *e)
{
    // F4 and F7 go through the buttons because click() does nothing on a disabled one, which keeps
    // the rules set in Botones(). Keys not handled here go on to QDialog, which gives Escape its
    // usual effect.
    if (!AtenderTecla(e,
            { { Qt::Key_F2, [this] { accept(); } }, { Qt::Key_F4, [this] { BtnDetalle->click(); } },
                { Qt::Key_F5, [this] { Refrescar(); } },
                { Qt::Key_F7, [this] { BtnImprimir->click(); } } }))
        QDialog::keyPressEvent(e);
}

int MostrarPedidosZelkor()
{
    TDialogoTemporal<TFrmZelkor_Pedidos> f(PropietarioDialogo());
    AplicarColoresGradiente(f.get());
    // Loads the first listing and sets the buttons before the dialog runs, since the constructor
    // does neither.
    f->Refrescar();
    return f.Ejecutar();
}
