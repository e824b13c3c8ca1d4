/*
 * Builds and runs the dialog that edits the invoicing options held in the branch row, plus one
 * option from the entity row. The constructor creates the controls and ties each to a column
 * through m_enlace, but reads no rows itself. Preparar must follow: it applies permissions, fills
 * the lists from three read queries and then loads the row values. On acceptance the caller runs
 * Grabar, otherwise Descartar, so the rows in DtMod are the state shared with the rest of the
 * program. MostrarCondicionesFacturacion carries out that whole sequence.
 */
#include "session/frmcondicionesfacturacion.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "session/frmcondicionesgenerales.h"
#include "session/servicioscondiciones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The caller supplies the object name; the items come later, from llenar or, for the print order,
// from a fixed list.
QComboBox *lista(QWidget *padre, const char *nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setEditable(false); // a value can only be picked
    return c;
}

// Items of a list query: the text of one column, the key of another as the item's data.
void llenar(QComboBox *c, platform::Query *q, const QString &clave, const QString &texto)
{
    // The selected key has to be taken before clear(), which drops it along with the items.
    const QVariant actual = c->currentData();
    c->clear();
    // A query that is not open leaves the list empty with nothing selected.
    if (!q->isActive())
        return;
    // Column positions are looked up once, outside the row loop.
    const int iClave = q->fieldByName(clave).index();
    const int iTexto = q->fieldByName(texto).index();
    for (int i = 0; i < q->recordCount(); ++i)
        c->addItem(q->valueAt(i, iTexto).toString(), q->valueAt(i, iClave).toString());
    // Keys are stored and searched as strings. With "3" selected and rows "1", "3", "7" read back,
    // findData gives index 1; if "3" is gone it gives -1 and nothing is selected. The explicit -1
    // for no earlier selection matters too, because Qt selects the first item added to an empty
    // combo box.
    c->setCurrentIndex(actual.isValid() ? c->findData(actual.toString()) : -1);
}

} // namespace

const QStringList &TFrmDatosCondicionesDeFacturacion::OrdenesImpresion()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls.
    static const QStringList ordenes = { QStringLiteral("Renglones"), QStringLiteral("Codigo"),
        QStringLiteral("Descripcion"), QStringLiteral("Cantidad"), QStringLiteral("Importe") };
    return ordenes;
}

// Ties one check box to a column of the entity row when deLaEntidad is true, otherwise of the
// branch row. Without DtMod the box is still created, with a null dataset.
QCheckBox *TFrmDatosCondicionesDeFacturacion::casilla(
    QWidget *padre, const QString &columna, const QString &leyenda, bool deLaEntidad)
{
    platform::Dataset *ds = nullptr;
    // The cast gives both branches of the conditional a common type, platform::Dataset *.
    if (DtMod)
        ds = deLaEntidad ? static_cast<platform::Dataset *>(DtMod->MyTEntidades)
                         : DtMod->MyTSucursales;
    return m_enlace.NuevaCasilla(padre, ds, columna, leyenda);
}

// Covers branch columns only; an entity column has to go through casilla with its last argument
// set to true.
void TFrmDatosCondicionesDeFacturacion::casillas(
    QWidget *padre, std::initializer_list<std::pair<const char *, const char *>> filas)
{
    m_enlace.NuevasCasillas(padre, DtMod ? DtMod->MyTSucursales : nullptr, filas);
}

// Looks the box up by object name, "DBChk" plus the column: "EditaPrecio" is searched as
// "DBChkEditaPrecio". ProduceAuto needs its own case because the constructor gives that box a
// different name.
QCheckBox *TFrmDatosCondicionesDeFacturacion::Casilla(const QString &columna) const
{
    if (columna == QLatin1String("ProduceAuto"))
        return DBChkBxProdAuto;
    return findChild<QCheckBox *>(QStringLiteral("DBChk") + columna);
}

TFrmDatosCondicionesDeFacturacion::TFrmDatosCondicionesDeFacturacion(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Condiciones De Facturación"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmDatosCondicionesDeFacturacion");
    // Only the SQL text is set here; the queries are opened in LlenarListas.
    auto query = [this](const char *nombre, const QStringList &sql) {
        platform::Query *q = CrearConsultaLectura(this, nombre);
        q->setSql(sql);
        return q;
    };
    MyQTipPrecios = query(
        "MyQTipPrecios", { QStringLiteral("SELECT *"), QStringLiteral("FROM TipoDePrecios") });
    MyQDivisas
        = query("MyQDivisas", { QStringLiteral("SELECT *"), QStringLiteral("FROM Divisas AS D") });
    MyQCondPago = query("MyQCondPago",
        { QStringLiteral("SELECT Id_CondicionPago,"), QStringLiteral("       Descripcion"),
            QStringLiteral("FROM CondicionesPago"), QStringLiteral("WHERE (Estado = 20)") });
    // May be null when there is no data module; the links below are then made with a null dataset.
    platform::Dataset *suc = DtMod ? DtMod->MyTSucursales : nullptr;

    auto *rejilla = new QGridLayout;
    raiz->addLayout(rejilla);
    // Puts a caption and a control side by side in a new row of the group. The control, created
    // with the form as parent, is moved into the row widget, and it takes the spare width through
    // its stretch of 1.
    auto fila = [](QGroupBox *g, const QString &leyenda, QWidget *control) {
        auto *w = new QWidget(g);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(leyenda, w));
        control->setParent(w);
        l->addWidget(control, 1);
        g->layout()->addWidget(w);
    };

    // Currencies.
    QGroupBox *grpDivisas = CrearGrupo(this, QStringLiteral("Divisas"), "GrpDivisas");
    CmbMoneda = lista(this, "CmbMoneda");
    CmbMonedaEq = lista(this, "CmbMonedaEq");
    fila(grpDivisas, QStringLiteral("Divisa Para Facturar"), CmbMoneda);
    fila(grpDivisas, QStringLiteral("Equivalente A Divisa"), CmbMonedaEq);
    casilla(grpDivisas, QStringLiteral("PreguntaDivisaAlFactura"),
        QStringLiteral("Pregunta Divisa al Facturar"));
    m_enlace.Lista(CmbMoneda, suc, QStringLiteral("Moneda"));
    m_enlace.Lista(CmbMonedaEq, suc, QStringLiteral("MonedaEq"));
    rejilla->addWidget(grpDivisas, 0, 0);

    // The common customer and what follows an invoice.
    QGroupBox *grpCliente = CrearGrupo(this, QStringLiteral("Cliente Común"), "GrpClienteComun");
    EdCuitFactCliente = CrearControl<QLineEdit>(this, "EdCuitFactCliente");
    EdCuitFactCliente->setMaxLength(20);
    // Restricts typing to digits and hyphens, and accepts an empty text. Whether the number is a
    // valid CUIT is decided in Validar.
    EdCuitFactCliente->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9-]*")), EdCuitFactCliente));
    EdCuitFactCliente->setToolTip(QStringLiteral("Solo dígitos y guiones."));
    CmbPrecioFactCliente = lista(this, "CmbPrecioFactCliente");
    fila(grpCliente, QStringLiteral("C.U.I.T. Cliente Común"), EdCuitFactCliente);
    fila(grpCliente, QStringLiteral("Precio Cliente Común"), CmbPrecioFactCliente);
    m_enlace.Texto(EdCuitFactCliente, suc, QStringLiteral("CuitFactCliente"));
    m_enlace.Lista(CmbPrecioFactCliente, suc, QStringLiteral("PrecioFactCliente"));
    // The final true ties this box to the entity row, unlike the others in the form.
    casilla(grpCliente, QStringLiteral("EmiteFacturaM"), QStringLiteral("Emite Factura M"), true);
    casillas(grpCliente,
        {
            { "EnviaComprobanteXMailAlFacturar",
                "Envia Comprobantes Electronicos Automaticamente" },
            { "PreguntaPtoVtaAlFacturar", "Pregunta Punto de Venta al Facturar" },
            { "ImprimeInformeImpagosDespuesDeFacturar", "Imp.Informe Impagos despues de Factura" },
        });
    rejilla->addWidget(grpCliente, 1, 0);

    // Printing.
    QGroupBox *grpImpresion = CrearGrupo(this, QStringLiteral("Impresión"), "GrpImpresion");
    casillas(grpImpresion,
        {
            { "PreguntaCantidadCopias", "Pregunta Cantidad Comprobantes" },
            { "PreguntaFVto", "Pregunta Fecha de Vencimiento" },
            { "PreguntaNotas", "Pregunta Notas" },
            { "PreguntaNroRemito", "Pregunta Nro.de Remito" },
            { "ImprimePiezasEnFactura", "Imprime Piezas en Factura" },
            { "PreguntaLugarDeEntrega", "Pregunta Lugar de Entrega" },
            { "ImprimePaquetesEnFactura", "Imprime Paquetes en Factura" },
            { "ImprimeObsArticuloEnFactura", "Imprime Obervacion Articulo en Factura" },
            { "RedondeaCantidadXPaquetes", "Redondea Cantidad por Paquetes" },
        });
    CmbOrdenImpresion = lista(this, "CmbOrdenImpresion");
    // These items carry text but no key data, and LlenarListas does not refill them.
    CmbOrdenImpresion->addItems(OrdenesImpresion());
    fila(grpImpresion, QStringLiteral("Orden de Impresion"), CmbOrdenImpresion);
    m_enlace.Lista(CmbOrdenImpresion, suc, QStringLiteral("OrdenImpresionComprobantes"));
    // Spans two rows, so it stands beside both the currency and the common customer groups.
    rejilla->addWidget(grpImpresion, 0, 1, 2, 1);

    // Editing while invoicing.
    QGroupBox *grpFacturacion = CrearGrupo(this, QStringLiteral("Facturación"), "GrpFacturacion");
    casillas(grpFacturacion,
        {
            { "EditaDescripcion", "Edita Descripción al Facturar" },
            { "EditaPrecio", "Edita Precio Al Facturar" },
            { "PreciosConIVAEnFactura", "Precios Con Impuestos Al Facturar" },
            { "PreciosConIVAEnFacturaExento", "Precios con Imp. cliente Exento" },
            { "PreciosConIVAEnFacturaMonotributo", "Precios con Imp. cliente Monotributo" },
            { "CodExtensoAlFacturar", "Código Extenso al Facturar" },
        });
    rejilla->addWidget(grpFacturacion, 2, 0);

    // Stock.
    GrpBxStock = CrearGrupo(this, QStringLiteral("Stock"), "GrpBxStock");
    casilla(GrpBxStock, QStringLiteral("ChkStCritico"), QStringLiteral("Chequea Stock Crítico"));
    DBChkBxProdAuto = casilla(
        GrpBxStock, QStringLiteral("ProduceAuto"), QStringLiteral("Producción Automática"));
    // Casilla depends on this box being reachable through the member, since its name does not
    // follow the "DBChk" plus column pattern.
    DBChkBxProdAuto->setObjectName(QStringLiteral("DBChkBxProdAuto"));
    casillas(GrpBxStock,
        {
            { "ReservaStock", "Reserva Stock en Pedidos" },
            { "UsaReemplazosDeArticulos", "Usa reemplazos de Articulos" },
        });
    rejilla->addWidget(GrpBxStock, 2, 1);

    // The usual payment term.
    QGroupBox *grpPago = CrearGrupo(this, QStringLiteral("Condición de Pago"), "GrpCondicionPago");
    auto *filaPago = new QWidget(grpPago);
    auto *lp = new QHBoxLayout(filaPago);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(new QLabel(QStringLiteral("Condición de Pago Tipica"), filaPago));
    CmbCondicionPago = lista(filaPago, "CmbCondicionPago");
    CmbCondicionPago->setToolTip(QStringLiteral("Condiciones de Pago"));
    BtnCondicionesPago
        = CrearControl<QPushButton>(filaPago, "BtnCondicionesPago", QStringLiteral("..."));
    BtnCondicionesPago->setToolTip(QStringLiteral("ABM de Condiciones de Pago"));
    // Push buttons in a QDialog are auto-default by default, so without this Enter could trigger
    // the button.
    BtnCondicionesPago->setAutoDefault(false);
    lp->addWidget(CmbCondicionPago, 1);
    lp->addWidget(BtnCondicionesPago);
    grpPago->layout()->addWidget(filaPago);
    m_enlace.Lista(CmbCondicionPago, suc, QStringLiteral("Id_CondicionPago"));
    rejilla->addWidget(grpPago, 3, 0, 1, 2);
    connect(BtnCondicionesPago, &QPushButton::clicked, this, [this] { BtnCondicionesPagoClick(); });

    raiz->addLayout(FilaBotones());
}

TFrmDatosCondicionesDeFacturacion::~TFrmDatosCondicionesDeFacturacion() = default;

void TFrmDatosCondicionesDeFacturacion::LlenarCondicionesPago()
{
    llenar(CmbCondicionPago, MyQCondPago, QStringLiteral("Id_CondicionPago"),
        QStringLiteral("Descripcion"));
}

// Opens the queries before reading them, as llenar leaves a list empty when its query is inactive.
void TFrmDatosCondicionesDeFacturacion::LlenarListas()
{
    MyQTipPrecios->open();
    MyQDivisas->open();
    MyQCondPago->open();
    // Both currency lists come from the same result; llenar addresses cells by row and column, so
    // one opening serves both.
    llenar(CmbMoneda, MyQDivisas, QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    llenar(CmbMonedaEq, MyQDivisas, QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    llenar(CmbPrecioFactCliente, MyQTipPrecios, QStringLiteral("Tipo"), QStringLiteral("Nombre"));
    LlenarCondicionesPago();
}

// Has to run before the dialog is shown, as the constructor leaves the database lists empty.
void TFrmDatosCondicionesDeFacturacion::Preparar()
{
    AplicarPermisos(this);
    // Comes after the general permissions, so the supervisor rule is the later one applied to this
    // box.
    AplicarPermisoSupervisor(DBChkBxProdAuto);
    LlenarListas();
    // The lists are filled first because a combo box that is not editable can only select an item
    // it already holds.
    m_enlace.Cargar();
    // The table must be open and hold a row before the field is read; otherwise the edits keep
    // their normal case.
    if (DtMod && DtMod->MyTSucursales->isActive() && !DtMod->MyTSucursales->isEmpty()
        && DtMod->MyTSucursales->fieldByName(QStringLiteral("TodosLosCamposEnMayuscula"))
               .asBoolean())
        EditsEnMayusculas(this);
    if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(
            this, DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
}

// Rereads the terms after the call, so changes made there reach the list. The selected term
// survives by key, or is cleared when the query no longer returns it, for instance because its
// Estado is not 20.
void TFrmDatosCondicionesDeFacturacion::BtnCondicionesPagoClick()
{
    ServiciosCondiciones().MostrarCondicionesPago(SetOfByte { 1, 2, 4, 5 });
    MyQCondPago->refresh();
    LlenarCondicionesPago();
}

// The CUIT is checked first, and the linked fields are validated only once it passes. Trimming
// affects the check alone, not the text in the edit.
bool TFrmDatosCondicionesDeFacturacion::Validar()
{
    // The common customer's CUIT gets the same check as an entity's; empty means none.
    const QString cuit = EdCuitFactCliente->text().trimmed();
    if (!cuit.isEmpty() && !ValidarCUIT(cuit, false)) {
        MsjInformacion(QStringLiteral("El Nro de C.U.I.T. no es válido."));
        // Focus and selection let the user retype the rejected number at once.
        EdCuitFactCliente->setFocus(Qt::OtherFocusReason);
        EdCuitFactCliente->selectAll();
        return false;
    }
    return m_enlace.Validar();
}

void TFrmDatosCondicionesDeFacturacion::Grabar()
{
    GrabarFilasSucursalEntidad(m_enlace);
}

void TFrmDatosCondicionesDeFacturacion::Descartar()
{
    DescartarFilasSucursalEntidad();
}

// Does nothing without a data module. The Enter-as-Tab guard is declared before the dialog, so it
// outlives it and stays in force through saving or discarding.
void MostrarCondicionesFacturacion()
{
    if (!DtMod)
        return;
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDatosCondicionesDeFacturacion> frm(PropietarioDialogo());
    frm->Preparar();
    const TModalResult r = frm.Ejecutar();
    // The pointer is tested after Ejecutar returns, so neither Grabar nor Descartar is called on a
    // dialog that no longer exists.
    if (r == QMessageBox::Ok && frm.get()) {
        frm->Grabar();
        // The entity table is refreshed only after acceptance and when open.
        if (DtMod->MyTEntidades->isActive())
            DtMod->MyTEntidades->refresh();
    } else if (frm.get()) {
        frm->Descartar();
    }
    // Runs on acceptance and on cancel alike, so the branch row is reread in both cases.
    DtMod->MyTSucursales->refresh();
}
