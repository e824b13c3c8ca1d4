/*
 * Edits one voucher line: article, description, quantity, unit price and total. Leaving the code
 * box loads the article into `Art` and its price for the given price type; leaving an amount box
 * calls `Recalcular`, which keeps price and total consistent and rebuilds the net and IVA in
 * `CDet`. `Modifico` marks amounts still to be worked out and `CodOri` holds the last accepted
 * code, so leaving a box unchanged alters nothing. `Validar` does the pending work of the box that
 * still has the focus, and must come before `Leer`, which takes the net and IVA from `CDet`.
 */
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/precios/preciosarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturaparametros.h"
#include "foundation/parametrossql.h"
#include "foundation/valoresenteros.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/pantalla/editimporte.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const TImporte kMaximo = TImporte::DesdeTexto(QStringLiteral("999999999"));

TImporte Decimal(const TDecimalTxt &texto)
{
    // Blank text means no price and becomes zero instead of being parsed.
    return texto.trimmed().isEmpty() ? TImporte() : TImporte::DesdeTexto(texto.trimmed());
}

// The rate's percentage, the current entity's row first.
TImporte PorcentajeTasa(quint8 idTasa)
{
    if (idTasa == 0 || !DtModConectado())
        return {};
    // The comparison in ORDER BY yields 1 for the entity's own row and 0 for others, so DESC puts
    // it first and LIMIT 1 falls back to another entity's row when it has none. No row at all
    // gives a zero rate.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT PorcIVA FROM TasasIVA"),
            QStringLiteral("WHERE Id_TasaIVA = :tasa"),
            QStringLiteral("ORDER BY (Id_Entidad = :entidad) DESC"), QStringLiteral("LIMIT 1") },
        ValoresEnteros({ { "tasa", idTasa }, { "entidad", GetIdEntidad() } }));
    return q->isEmpty() ? TImporte() : ImporteCampo(q->fieldByName(QStringLiteral("PorcIVA")));
}

// Opening a popup or switching windows also takes the focus away, but the user has not finished
// with the box, so neither may start an article lookup.
bool Saliendo(QEvent *ev)
{
    if (ev->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<QFocusEvent *>(ev)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

} // namespace

TFrmDlgComprobanteDetalle::TFrmDlgComprobanteDetalle(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Número Comprobante"), true)
{
    setObjectName(QStringLiteral("FrmDlgComprobanteDetalle"));
    EdtCodigo = CrearEdit(this, "EdtCodigo", 20);
    EditsEnMayusculas(EdtCodigo);
    BtnBuscar = CrearControl<QPushButton>(this, "BtnBuscar", QStringLiteral("..."));
    BtnBuscar->setFocusPolicy(Qt::NoFocus); // the code is left only when the user leaves it
    BtnBuscar->setAutoDefault(false);
    BtnBuscar->setFixedWidth(32);
    EdtDescripcion = CrearEdit(this, "EdtDescripcion", 120);
    // Quantity cannot go below zero, while price and total may, so a negative line is made through
    // its price.
    EdtCantidad = new TEditImporte(this, "EdtCantidad", TImporte(), kMaximo);
    EdtPrecio = new TEditImporte(this, "EdtPrecio", -kMaximo, kMaximo);
    EdtTotal = new TEditImporte(this, "EdtTotal", -kMaximo, kMaximo);
    StatusBar = CrearControl<QStatusBar>(this, "StatusBar");
    StatusBar->setSizeGripEnabled(false);

    auto *raiz = new QVBoxLayout(this);
    auto *f = new QWidget(this);
    DisponerFilas(f,
        { { "Código", { EdtCodigo, BtnBuscar } }, { "Descripción", EdtDescripcion },
            { "Cantidad", EdtCantidad }, { "P.Unitario", EdtPrecio }, { "Total", EdtTotal } })
        ->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(f);
    raiz->addLayout(FilaBotones());
    raiz->addWidget(StatusBar);
    setTabOrder(EdtCodigo, EdtDescripcion);
    setTabOrder(EdtDescripcion, EdtCantidad);
    setTabOrder(EdtCantidad, EdtPrecio);
    setTabOrder(EdtPrecio, EdtTotal);
    resize(520, sizeHint().height());

    EdtCodigo->installEventFilter(this);
    connect(BtnBuscar, &QPushButton::clicked, this, &TFrmDlgComprobanteDetalle::BuscarArticulo);
    for (TEditImporte *e : { EdtCantidad, EdtPrecio, EdtTotal }) {
        // Typing marks the amounts as pending and leaving the box settles them; the edit is passed
        // along so that `Recalcular` knows which figure the user decided.
        connect(e, &TEditImporte::Tecleado, this, [this] { Modifico = true; });
        connect(e, &TEditImporte::Salida, this, [this, e] { Recalcular(e); });
    }
}

void TFrmDlgComprobanteDetalle::Cargar(quint8 tipoPrecio, const TRCompDetalle &detalle)
{
    // The copy preserves the stored net and IVA: if nothing changes, `Recalcular` returns at once
    // and `Leer` gives back these same figures.
    CDet = detalle;
    TipoPrecio = tipoPrecio;
    LimpiarRegistroArticulo(Art);
    if (detalle.IdArticulo != 0)
        CargarArticulo(ArtOrdXId, qint64(detalle.IdArticulo), Art);
    Modifico = false;
    CodOri = detalle.CodigoArticulo;
    EdtCodigo->setText(detalle.CodigoArticulo);
    EdtDescripcion->setText(detalle.DescripcionArticulo);
    // A line without quantity opens with 1: at a price of 12.50 it shows quantity 1 and total
    // 12.50. The total is worked out here, not taken from the record.
    const TImporte cantidad = detalle.Cantidad == TImporte() ? TImporte(1) : detalle.Cantidad;
    EdtCantidad->FijarValor(cantidad);
    EdtPrecio->FijarValor(detalle.Precio);
    EdtTotal->FijarValor(detalle.Precio.Por(cantidad, TModoRedondeo::MitadAlejandoseDeCero));
    EdtCodigo->setFocus();
}

void TFrmDlgComprobanteDetalle::Leer(TRCompDetalle &d) const
{
    // Article data comes from `Art`, the last accepted article, but the description comes from its
    // box because the user may reword it. Texts are cut to the lengths given here.
    d.IdArticulo = qint32(Art.IdArticulo);
    d.CodigoArticulo = Art.Codigo.left(20);
    d.CodigoArticuloExtenso = Art.CodigoExtenso.left(20);
    d.DescripcionArticulo = EdtDescripcion->text().left(120);
    d.CodigoProveedor = Art.CodUltProveedor.left(10);
    d.PrecioCosto = Art.CostoUltimaCompra;
    d.DivisaArticulo = Art.Divisa.isNull() ? 0 : char(Art.Divisa.toLatin1());
    d.Rubro = quint16(Art.Rubro);
    d.Peso = Art.Peso;
    d.IdUnidadMedida = quint8(Art.IdUnidad);
    d.Cantidad = EdtCantidad->Valor();
    d.Precio = EdtPrecio->Valor();
    d.NetoGravado = CDet.NetoGravado;
    d.ImporteIVA = CDet.ImporteIVA;
}

bool TFrmDlgComprobanteDetalle::eventFilter(QObject *obj, QEvent *ev)
{
    // The visibility test ignores the focus loss of a form being hidden. The event still goes on
    // to the base class, so the edit handles it normally.
    if (obj == EdtCodigo && Saliendo(ev) && isVisible())
        SalirCodigo();
    return TFrmDlgBase::eventFilter(obj, ev);
}

void TFrmDlgComprobanteDetalle::SalirCodigo()
{
    StatusBar->clearMessage();
    const QString codigo = EdtCodigo->text().trimmed();
    // An unchanged code is not loaded again, which would overwrite a description or price the user
    // has edited.
    if (codigo == CodOri) {
        // Back to the accepted code after a wrong one: its line is whole again.
        if (!BtnAceptar->isEnabled()) {
            BtnAceptar->setEnabled(true);
            EdtDescripcion->setText(m_descripcionAceptada);
        }
        return;
    }
    // An empty code is valid and makes a line without an article, starting from quantity 1 and
    // price zero.
    if (codigo.isEmpty()) {
        LimpiarRegistroArticulo(Art);
        EdtCantidad->FijarValor(TImporte(1));
        EdtDescripcion->clear();
        EdtPrecio->FijarValor(TImporte());
        Modifico = true;
        CodOri.clear();
        BtnAceptar->setEnabled(true);
        // The amounts follow the cleared price, so the line keeps no net of the old article.
        Recalcular(EdtCantidad);
        return;
    }
    // The lookup fills a local record so that a missing or inactive article does not disturb
    // `Art`.
    TRArticulo a;
    // Length decides the key: a code of 10 characters is searched as the normal code, one of 11 as
    // the extended code.
    const TArticulosOrdenadosX clave = codigo.size() <= 10 ? ArtOrdXCodigo : ArtOrdXCodigoExt;
    if (!CargarArticulo(clave, codigo, a)) {
        ArticuloInvalido(QStringLiteral(" no existe"));
        return;
    }
    if (a.Estado == Estados::Desactivo) {
        ArticuloInvalido(QStringLiteral(" se encuentra desactivo."));
        return;
    }
    Art = a;
    BtnAceptar->setEnabled(true);
    EdtDescripcion->setText(Art.Descripcion);
    EdtPrecio->FijarValor(Decimal(GetPrecioArticuloTipo(Art.IdArticulo, TipoPrecio)));
    Modifico = true;
    // Keeps the code as typed, not the article's own, so that leaving the box again matches it and
    // stops early.
    CodOri = codigo;
    Recalcular(EdtCantidad);
}

// The article last accepted stays loaded; nothing can be accepted until the code is fixed.
void TFrmDlgComprobanteDetalle::ArticuloInvalido(const QString &motivo)
{
    // Saved at the first wrong code only. On a second one in a row the button is already disabled
    // and the box is empty, so saving again would lose the accepted description.
    if (BtnAceptar->isEnabled())
        m_descripcionAceptada = EdtDescripcion->text();
    BtnAceptar->setEnabled(false);
    EdtDescripcion->clear();
    StatusBar->showMessage(
        QStringLiteral("El Artículo \"") + EdtCodigo->text().trimmed() + u'"' + motivo);
    EdtCodigo->setFocus(Qt::OtherFocusReason);
}

void TFrmDlgComprobanteDetalle::BuscarArticulo()
{
    // Every category allowed needs no filter.
    const QString rubros
        = GetRubrosPermitidos() == QLatin1String("0-2047") ? QString() : GetListaRubrosPermitidos();
    TRArticulo elegido;
    if (MostrarArticulos(ArtOrdXDescripcion, TipoPrecio, rubros, {}, true, true, true, elegido)
            != QMessageBox::Ok
        || elegido.IdArticulo == 0)
        return;
    // Just the code is taken from the picker; `SalirCodigo` then loads and checks the article as
    // if it had been typed. The direct call is needed because the search button takes no focus, so
    // the code box sees no exit.
    EdtCodigo->setText(elegido.Codigo);
    SalirCodigo();
}

// `dejado` tells which figure rules: the total box makes the price follow, and any other box makes
// the total follow. Without a pending change nothing is touched.
void TFrmDlgComprobanteDetalle::Recalcular(const TEditImporte *dejado)
{
    if (!Modifico)
        return;
    constexpr auto kModo = TModoRedondeo::MitadAlejandoseDeCero;
    const int n = GetDecimalesPrecios();
    LimpiarRegistroDetalle(CDet);
    CDet.IdTasaIva = quint8(Art.IdTasaIva);
    CDet.PorcIVA = Art.PorcentajeAlicuotaIVA;
    const TImporte cantidad = EdtCantidad->Valor();
    TImporte total = EdtTotal->Valor();
    // A typed total is kept and the price derived from it: 100 over 3 units with two decimals
    // gives 33.33, and the total stays 100 although 3 x 33.33 is 99.99. A zero quantity gives
    // price zero, avoiding the division.
    if (dejado == EdtTotal) {
        const TImporte precio = cantidad == TImporte()
            ? TImporte()
            : total.Entre(cantidad, kModo).Redondear(n, kModo);
        EdtPrecio->FijarValor(precio);
    } else {
        total = EdtPrecio->Valor().Por(cantidad, kModo).Redondear(n, kModo);
        EdtTotal->FijarValor(total);
    }
    const TImporte gravado = Art.GravadoIVA;
    // `GravadoIVA` is the taxed percentage. With a total of 200, a share of 50 and a rate of 21,
    // the net is 100 and the IVA 21; a share of zero keeps the full 200 as net with no IVA.
    CDet.NetoGravado
        = (gravado == TImporte() ? total : total.Porcentaje(gravado, kModo)).Redondear(n, kModo);
    // The taxed net already holds the taxed share: the rate applies to it once.
    const TImporte tasa = gravado == TImporte() ? TImporte() : PorcentajeTasa(CDet.IdTasaIva);
    CDet.ImporteIVA = tasa == TImporte() ? TImporte() : CDet.NetoGravado.Porcentaje(tasa, kModo);
    // Clearing the mark stops a later call with another box from replacing a typed total by price
    // times quantity.
    Modifico = false;
}

// F2 from an edit the user has not left yet takes what that edit holds, as leaving it would.
bool TFrmDlgComprobanteDetalle::Validar()
{
    if (EdtCodigo->hasFocus())
        SalirCodigo();
    // Acceptance can arrive by keyboard with the button disabled, and the lookup just above may
    // have disabled it, so the button's state is tested as the sign of a valid code.
    if (!BtnAceptar->isEnabled()) {
        EdtCodigo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    for (TEditImporte *e : { EdtCantidad, EdtPrecio, EdtTotal }) {
        if (!e->Comprobar())
            return false;
        // The focused box must be settled with itself as the source. If a total of 100 is being
        // typed, going straight to the call below would replace it with the old price times
        // quantity.
        if (e->hasFocus())
            Recalcular(e);
    }
    // Settles a change still pending when no amount box had the focus; after the loop has
    // recalculated, it does nothing.
    Recalcular(EdtCantidad);
    return true;
}

bool EditarRenglonComprobante(const QString &titulo, quint8 tipoPrecio, TRCompDetalle &detalle)
{
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDlgComprobanteDetalle> dlg(PropietarioDialogo());
    PrepararFormArticulos(dlg.get());
    if (!titulo.isEmpty())
        dlg->setWindowTitle(titulo);
    dlg->Cargar(tipoPrecio, detalle);
    // On cancel `detalle` is left untouched; on acceptance `Leer` replaces just the fields it
    // assigns, and the rest of the line keeps its values.
    if (dlg.Ejecutar() != QMessageBox::Ok || !dlg.get())
        return false;
    dlg->Leer(detalle);
    return true;
}
