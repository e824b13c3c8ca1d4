// The invoicing screen's set-up for its mode and the handlers of its panels, buttons and grid.

#include "articles/busquedasarticulos.h"
#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresamensaje.h"
#include "companies/frmempresasmuestra.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/clientefacturador.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/empresaborrador.h"
#include "invoicing/iniccomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/pantalla/menurenglones.h"
#include "invoicing/pantalla/teclasgrilla.h"
#include "invoicing/reiniciofacturador.h"
#include "invoicing/renglonarticulo.h"
#include "invoicing/terminacionfacturador.h"
#include "invoicing/tipocomprobante.h"
#include "invoicing/tipocomprobantefacturador.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/gradientpanel.h"
#include "platform/process.h"
#include "session/comandosmenu.h"
#include "session/usuarios.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <utility>

namespace {

// Shared by the set-up for a screen without a voucher and by MostrarSaldoCtaCte, so that "no
// company yet" and "company without an account" look the same.
const QString kSinCuenta = QStringLiteral("Sin cuenta");

// A column missing from the query gives an empty text instead of an error, so the same panels can
// show drafts whose queries differ.
QString campoTexto(platform::Query &q, const char *campo)
{
    const platform::Field *f = q.findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

// A missing field is formatted as zero, so the box still shows an amount in the mask rather than
// staying blank.
QString importeCampo(platform::Query &q, const char *campo, const QString &mascara)
{
    const platform::Field *f = q.findField(QString::fromLatin1(campo));
    return platform::formatDecimalText(f ? f->asDecimal() : QStringLiteral("0"), mascara);
}

// The abbreviated name of a currency ("$", "U$S"); the letter when the currency is unknown.
QString abreviaturaDivisa(const QString &divisa)
{
    // Only the first character counts, and an empty or blank currency is taken as 'P'. The letter
    // is also the fallback text when the lookup of the abbreviation returns nothing.
    const QChar letra = divisa.trimmed().isEmpty() ? QLatin1Char('P') : divisa.trimmed().at(0);
    const QString nombre = ServiciosFacturador().GetNombreAbrDivisa(letra).trimmed();
    return nombre.isEmpty() ? QString(letra) : nombre;
}

void mostrarBoton(QPushButton *b, const TBoton &t)
{
    b->setVisible(t.Visible);
    b->setEnabled(t.Habilitado);
    b->setText(t.Texto);
}

QString recursoImagen(const QString &nombre)
{
    // Builds a Qt resource path: "ImgVacio" gives ":/imagenes/ImgVacio.svg".
    return QStringLiteral(":/imagenes/") + nombre + QStringLiteral(".svg");
}

} // namespace

// ---- Set-up for the mode -------------------------------------------------------------------

void TFrmFacturador::CargarListasCabecera()
{
    // These lists must be filled before a header is shown, because MostrarCabecera picks the
    // entries in them by the codes the draft holds.
    LlenarCombo(cxDBLkpCboBoxTipoDoc,
        { QStringLiteral("SELECT Codigo, Descripcion FROM kztables.TipoDocumentos WHERE Activo") });
    LlenarCombo(cxDBLkpCboBoxCondIva,
        { QStringLiteral("SELECT Tipo, Nombre FROM kztables.CondicionesIVAVur WHERE Activo") });
    LlenarCombo(cxDBLkpCboBoxProvincia,
        { QStringLiteral("SELECT Id_Provincia, Provincia FROM kztables.provincias") });
}

// Brings the screen to its state without a voucher: DisenioPantalla turns the mode and its options
// into colours and visible panels, then the controls are emptied and disabled. They come back
// later through MostrarSaldoCtaCte, PreparaBotones and the handler of PanelEmpresaHabilitado, so a
// control disabled here needs one of those to enable it.
void TFrmFacturador::PrepararPantallaModo()
{
    // The edit's PrepararModo read the options just before.
    if (OpcionSucursal("TodosLosCamposEnMayuscula"))
        EditsEnMayusculas(this);

    // Heading.
    const TDisenioPantalla d = DisenioPantalla(Edicion().TipoFacturador, Edicion().Opciones);
    PnlTitulo->setColors(d.TituloInicio, d.TituloFin);
    // The cast gives null when the title carries no shadow or another kind of effect, and the
    // colour is then skipped.
    if (auto *sombra = qobject_cast<QGraphicsDropShadowEffect *>(JvLblTitulo->graphicsEffect()))
        sombra->setColor(d.SombraTitulo);
    JvLblTitulo->setText(TituloFacturador(Edicion().TipoFacturador));

    // Panels.
    PnlEmp->setVisible(d.Empresa);
    PnlEmp->setEnabled(true);
    PnlDatos->setVisible(d.Datos);
    PnlTotales->setVisible(d.Totales);
    PnlVendedor->setVisible(d.Vendedor);
    PnlPtovta->setVisible(d.PuntoVenta);
    // Stays hidden until DatosInicioCambiados arrives and MuestraMonedaEq decides.
    PnlMonedaEq->setVisible(false);
    PnlDeposito->setVisible(d.Deposito);
    PnlRight->setVisible(d.Derecho);
    PnlMisc->setVisible(d.Misc);
    JvXPBtnModPrecio->setVisible(d.ModificarPrecios);
    JvXPBtnDatosExp->setVisible(false);
    PnlExpress->setVisible(d.Express);
    PnlEmpExpress->setVisible(d.EmpresaExpress);
    // The button is offered only when the ini names a keyboard program, the same entry that
    // JvXPBtnOSKClick starts.
    JvXPBtnOSK->setVisible(
        !LeerIniTexto(IniSeccion, QStringLiteral("TecladoEnPantalla")).isEmpty());

    // Controls of a screen without a voucher.
    for (QLineEdit *e :
        { DBEditCodigoEmp, DBEditNombreEmp, DBEditCUITEmp, DBEditDireccion, DBEditLocalidad,
            DBEditExpreso, JvEditVendedor, JvEditPtoVta, JvEditPtoVtaExpress, JvEditCodEmpExpress,
            DBEditPorcDesc, DBEditSubTotal, DBEditIVA, DBEditImpTtlPercs, DBEditTotal })
        e->clear();
    DBEditPorcDesc->setEnabled(false);
    DBEditImpTtlPercs->setEnabled(false);
    JvEditCuenta->setText(kSinCuenta);
    cxBtnCtaCte->setEnabled(false);
    JvCalcEdtMonedaEq->setText(QStringLiteral("0"));
    JvCalcEdtMonedaEq->setEnabled(false);
    cxLblProxRemito->clear();
    cxLblProxRemito->setVisible(false);
    ImgTipo->setPixmap(QPixmap(recursoImagen(
        Edicion().EsCompra ? QStringLiteral("ImgVacioCompra") : QStringLiteral("ImgVacio"))));
    // The property holds the name of the voucher picture on show. It is emptied here because the
    // blank picture stands for no voucher type, and ImagenTipoMostrada must then return an empty
    // text.
    ImgTipo->setProperty("imagen", QString());
    // Must follow the panel settings above: outside purchases it sets PnlRight, PnlMisc and
    // JvXPBtnDatosExp again from the draft's flags, and the layout's values would overwrite those
    // if the order were reversed.
    PreparaBotones(false);
    cxBtnTerminar->setEnabled(false);
}

// Ties the grid to the draft's lines. A null dataset is handed to the grid too, and then there are
// no formats or columns to apply.
void TFrmFacturador::AplicarGrilla()
{
    platform::Query *d = Edicion().MyQCompDetTMP();
    DBGrdFact->setDataset(d);
    if (!d)
        return;
    FormatearCamposReales(d);
    const QString mPrecio = MascaraDecimales(Edicion().CDP);
    // The formats go from general to particular. A floating "Cantidad" first gets the price
    // decimals (CDP) here and then its own (CDU) below; with the loops swapped, quantities would
    // be shown with the decimals of prices.
    for (int i = 0; i < d->fieldCount(); ++i)
        if (d->field(i).isFloating())
            d->field(i).setDisplayFormat(mPrecio);
    for (const char *c : { "Cantidad", "CantTotal" })
        if (platform::Field *f = d->findField(QLatin1String(c)))
            f->setDisplayFormat(MascaraDecimales(Edicion().CDU));
    if (platform::Field *f = d->findField(QStringLiteral("Piezas")))
        f->setDisplayFormat(MascaraDecimales(Edicion().CDZ));
    if (platform::Field *f = d->findField(QStringLiteral("CotizacionDivisa")))
        f->setDisplayFormat(QStringLiteral("#,##0.0000"));
    // The columns depend on the mode and its options, so they are set before moving to the first
    // one, which is chosen from the same options.
    DBGrdFact->AplicarColumnas(ColumnasRenglones(Edicion().TipoFacturador, Edicion().Opciones));
    DBGrdFact->IrACampo(PrimeraColumnaRenglones(Edicion().Opciones));
}

// ---- Buttons, status, picture ----------------------------------------------------------------

void TFrmFacturador::PreparaBotones(bool activo)
{
    // Works in two stages: it first shows or hides everything according to activo, then, for an
    // active draft, counts the company's pending vouchers and lets BotonesPendientes refine each
    // button. With EsMovIntStk the request to activate is ignored.
    if (Edicion().EsMovIntStk)
        activo = false;
    // The express mode has its own four buttons, which follow the caller's value. Clearing activo
    // afterwards hides the ordinary buttons and, through the return further down, spares the
    // counting queries.
    if (Edicion().TipoFacturador == TFacturador::TFNPedidoArticulosExpress) {
        for (QPushButton *b : { JvXPBtnAgregarItemExpress, JvXPBtnEliminarItemExpress,
                 JvXPBtnDescItemExpress, JvXPBtnCambiarPtoVtaExpress })
            b->setEnabled(activo);
        activo = false;
    }
    const QList<QPushButton *> pendientes { cxBtnRemitos, cxBtnPresup, cxBtnPedidos,
        cxBtnOrdenTrabajo, cxBtnCopiarCmp, cxBtnChequesRech };
    for (QPushButton *b : pendientes) {
        b->setVisible(activo);
        b->setEnabled(activo);
    }
    // Placed before the return for an inactive screen, so these panels follow ESWSFex whether or
    // not the buttons are active.
    if (!Edicion().EsCompra) {
        PnlRight->setVisible(Edicion().ESWSFex
            || Edicion().TipoFacturador == TFacturador::TFNPedidoArticulosExpress);
        PnlMisc->setVisible(Edicion().ESWSFex);
        JvXPBtnDatosExp->setVisible(Edicion().ESWSFex);
    }
    // Has to come after the block above, which would hide the button again whenever ESWSFex is off
    // in a mode that is not a purchase.
    if (Edicion().TipoFacturador == TFacturador::TFDespachoAPlaza) {
        JvXPBtnDatosExp->setVisible(true);
        JvXPBtnDatosExp->setText(QStringLiteral("Datos de Importación"));
    }
    cxBtnCambiarPtoVta->setEnabled(activo);
    if (!activo)
        return;
    // The loop near the top has just shown these buttons, so they are hidden once more, and the
    // method leaves before any count is made.
    if (Edicion().EsFacturacionAgrupadaDeRemitos) {
        for (QPushButton *b : pendientes)
            b->setVisible(false);
        return;
    }
    // From here on the header is read without a null check: activo may be true only while the
    // draft header is open, except in the cases that have returned above.
    const qint32 idEmpresa = qint32(EnteroCampo(*Edicion().MyQCompTMP(), "Id_Empresa"));
    TConteosPendientes c;
    c.Remitos = ContarComprobantesEmpresa(
        idEmpresa, SetOfByte { TipoCmp::Remito }, SetOfByte { 8 }, 0, 0);
    c.Presupuestos = ContarComprobantesEmpresa(idEmpresa,
        SetOfByte { Edicion().EsCompra ? TipoCmp::PresupuestoCompra : TipoCmp::Presupuesto },
        SetOfByte { 8 }, 0, 0);
    // When the work order action is hidden the query is skipped, and the count keeps the initial
    // value of TConteosPendientes.
    if (Edicion().ActOrdenTrabajo->isVisible())
        c.OrdenesTrabajo = ContarComprobantesEmpresa(
            idEmpresa, SetOfByte { TipoCmp::OrdenTrabajo }, SetOfByte { 5 }, 0, 0);
    c.Pedidos = ContarComprobantesEmpresa(idEmpresa,
        SetOfByte { Edicion().EsCompra ? TipoCmp::OrdenCompra : TipoCmp::NotaPedido },
        SetOfByte { 8 }, 0, 0);
    const int tipo = int(EnteroCampo(*Edicion().MyQCompTMP(), "Tipo"));
    // The choice of visibility, enabled state and caption lies wholly in BotonesPendientes; the
    // lines after it only copy the result to the buttons.
    const TBotonesPendientes b = BotonesPendientes(Edicion().TipoFacturador, tipo, c,
        Edicion().ActPedidosPedidoVenta->isVisible(), Edicion().ActOrdenTrabajo->isVisible(),
        GetNombreComprobante(25));
    mostrarBoton(cxBtnRemitos, b.Remitos);
    mostrarBoton(cxBtnPresup, b.Presupuestos);
    mostrarBoton(cxBtnPedidos, b.Pedidos);
    mostrarBoton(cxBtnOrdenTrabajo, b.OrdenTrabajo);
    mostrarBoton(cxBtnCopiarCmp, b.CopiarSimilar);
    mostrarBoton(cxBtnChequesRech, b.ChequesRechazados);
}

void TFrmFacturador::SetStatus(int panel, const QString &texto)
{
    // The labels are found by object name, so panel 1 is the child called "StsPanel1". A number
    // without a label is ignored here and reads as an empty text in Status.
    if (auto *l = StsBar->findChild<QLabel *>(QStringLiteral("StsPanel%1").arg(panel)))
        l->setText(texto);
}

QString TFrmFacturador::Status(int panel) const
{
    const auto *l = StsBar->findChild<QLabel *>(QStringLiteral("StsPanel%1").arg(panel));
    return l ? l->text() : QString();
}

// Without a header, and in the express and EsMovIntStk modes, the picture already on show is left
// as it is.
void TFrmFacturador::MostrarImagenTipo()
{
    if (Edicion().EsExpress || Edicion().EsMovIntStk || !Edicion().MyQCompTMP())
        return;
    const QString nombre = ImagenTipoComprobante(int(EnteroCampo(*Edicion().MyQCompTMP(), "Tipo")));
    // The name is kept beside the pixmap because a pixmap cannot tell which resource it came from.
    // An unknown type gives an empty name, which clears the picture.
    ImgTipo->setProperty("imagen", nombre);
    ImgTipo->setPixmap(nombre.isEmpty() ? QPixmap() : QPixmap(recursoImagen(nombre)));
    ImgTipo->raise();
}

QString TFrmFacturador::ImagenTipoMostrada() const
{
    return ImgTipo->property("imagen").toString();
}

// ---- The draft header on the panels ----------------------------------------------------------

void TFrmFacturador::FijarCampoCabecera(const QString &campo, const QVariant &valor)
{
    // The panels' way of writing a single field to the draft header. Requests made while
    // m_mostrandoCabecera is set are dropped, so that filling the controls from the draft cannot
    // write back into it.
    platform::Query *cab = Edicion().MyQCompTMP();
    if (!cab || m_mostrandoCabecera)
        return;
    // An edit already in progress is reused, so the post below also stores what that edit had
    // pending. The header is never left in edit state by this method.
    if (!cab->isEditing())
        cab->edit();
    cab->fieldByName(campo).setValue(valor);
    cab->post();
}

// Copies the draft header to the controls. Call it after changing the header by any route other
// than the controls themselves, since nothing else refreshes them.
void TFrmFacturador::MostrarCabecera()
{
    platform::Query *cab = Edicion().MyQCompTMP();
    if (!cab)
        return;
    // Raised for the whole fill: the handlers of these controls test it and do nothing, so the
    // values shown are not taken as the user's input.
    m_mostrandoCabecera = true;
    DBEditCodigoEmp->setText(campoTexto(*cab, "CodEmpresa"));
    DBEditNombreEmp->setText(campoTexto(*cab, "EmpresaNombre"));
    DBEditCUITEmp->setText(campoTexto(*cab, "CUIT"));
    DBEditDireccion->setText(campoTexto(*cab, "DIRECCION"));
    DBEditLocalidad->setText(campoTexto(*cab, "LOCALIDAD"));
    DBEditExpreso->setText(campoTexto(*cab, "Expreso"));
    ElegirEnCombo(cxDBLkpCboBoxTipoDoc, EnteroCampo(*cab, "TipoDocEmpresa"));
    ElegirEnCombo(cxDBLkpCboBoxCondIva, EnteroCampo(*cab, "CodCondIVA"));
    ElegirEnCombo(cxDBLkpCboBoxProvincia, EnteroCampo(*cab, "CodPROV"));
    JvEditVendedor->setText(campoTexto(*cab, "CodigoVendedor"));
    JvEditPtoVta->setText(campoTexto(*cab, "NroPtoVta"));
    // The express boxes are copied from the ordinary ones, so these two lines must stay after the
    // ones that fill JvEditVendedor's neighbours and DBEditCodigoEmp.
    JvEditPtoVtaExpress->setText(JvEditPtoVta->text());
    JvEditCodEmpExpress->setText(DBEditCodigoEmp->text());
    m_mostrandoCabecera = false;
    MostrarTotales();
}

// Only shows amounts already stored in the header. Whoever changes lines must run the calculation
// first, as DBGrdFactExit does, or the old totals stay on screen.
void TFrmFacturador::MostrarTotales()
{
    platform::Query *cab = Edicion().MyQCompTMP();
    if (!cab)
        return;
    const QString m = GetMascaraImporte();
    DBEditPorcDesc->setText(campoTexto(*cab, "PorcDescuento"));
    DBEditSubTotal->setText(importeCampo(*cab, "SubTotalPantalla", m));
    DBEditIVA->setText(importeCampo(*cab, "IVAPantalla", m));
    DBEditImpTtlPercs->setText(importeCampo(*cab, "ImportePercepcionesTotal", m));
    DBEditTotal->setText(abreviaturaDivisa(campoTexto(*cab, "DivisaComprobante")) + QLatin1Char(' ')
        + importeCampo(*cab, "TotalPantalla", QStringLiteral("#,##0.00")));
}

// The balance is read from the header but the company and its currency from Emp, so both must have
// been updated before the call. No header, no company or a company without CuentaCC all give the
// "no account" state.
void TFrmFacturador::MostrarSaldoCtaCte()
{
    platform::Query *cab = Edicion().MyQCompTMP();
    if (!cab || Edicion().Emp.IdEmpresa == 0 || !Edicion().Emp.CuentaCC) {
        cxBtnCtaCte->setEnabled(false);
        JvEditCuenta->setText(kSinCuenta);
        return;
    }
    cxBtnCtaCte->setEnabled(true);
    // A null currency character is passed as an empty text, which abreviaturaDivisa treats as 'P'.
    JvEditCuenta->setText(
        abreviaturaDivisa(Edicion().Emp.Divisa.isNull() ? QString() : QString(Edicion().Emp.Divisa))
        + QLatin1Char(' ') + importeCampo(*cab, "Saldo_CtaCte", QStringLiteral("#,##0.00")));
}

// ---- Company panel ---------------------------------------------------------------------------

void TFrmFacturador::DBEditCodigoEmpExit()
{
    // Takes the typed code through loading, acceptance and messages before the draft is touched.
    // Both codes are trimmed and upper-cased, so " a1" equals "A1". Clearing the code of a loaded
    // company is a change too: it goes on with a default TREmpresa, which replaces the company in
    // the draft.
    const QString codigo = DBEditCodigoEmp->text().trimmed().toUpper();
    // Leaving the edit without a change loads nothing again (a typed final consumer stays).
    if (codigo == Edicion().Emp.Codigo.trimmed().toUpper()
        && (Edicion().Emp.IdEmpresa != 0 || codigo.isEmpty()))
        return;
    TREmpresa e;
    if (!codigo.isEmpty() && !CargarEmpresa(EmpOrdXCodigo, codigo, e)) {
        MsjInformacion(
            QStringLiteral("No existe una empresa con el código ") + codigo + QStringLiteral("."));
        // The draft still holds the previous company at this point, so its code is put back to
        // keep the box and the draft in agreement.
        DBEditCodigoEmp->setText(Edicion().Emp.Codigo);
        DBEditCodigoEmp->setFocus();
        return;
    }
    // Unlike an unknown code, a refused company restarts the whole draft instead of restoring the
    // previous code. An emptied code has no company to check.
    if (e.IdEmpresa != 0 && !EmpresaAceptadaEnFacturador(e.IdEmpresa, UsuarioActual.IdPerfil)) {
        ReiniciarFacturador(Edicion(), true);
        DBEditCodigoEmp->setFocus();
        return;
    }
    if (e.IdEmpresa != 0)
        MostrarMensajesEmpresa(e);
    // The order matters: the header and the price type are filled from the company first, and the
    // two display calls then read the header and Emp.
    Edicion().Emp = e;
    CargarEmpresaEnCompTMP(Edicion(), e);
    AsignarTipoPrecio(Edicion(), e);
    MostrarCabecera();
    MostrarSaldoCtaCte();
}

void TFrmFacturador::DBEditCUITEmpExit()
{
    if (m_mostrandoCabecera || !Edicion().MyQCompTMP())
        return;
    const int tipoDoc = int(EnteroCampo(*Edicion().MyQCompTMP(), "TipoDocEmpresa"));
    bool invalido = false;
    // There are three outcomes. An invalid number is reported and the header keeps its old value;
    // a returned value is stored and shown in the form CUITIngresado gave it; with no value, the
    // typed text is stored only for an unidentified document, and otherwise nothing is written.
    const std::optional<QString> cuit = CUITIngresado(tipoDoc, DBEditCUITEmp->text(), &invalido);
    if (invalido) {
        MsjInformacion(QStringLiteral("El Nro.de C.U.I.T. no es válido."));
        return;
    }
    if (cuit) {
        FijarCampoCabecera(QStringLiteral("CUIT"), *cuit);
        DBEditCUITEmp->setText(*cuit);
    } else if (tipoDoc == TipoDoc::SinIdentificar) {
        FijarCampoCabecera(QStringLiteral("CUIT"), DBEditCUITEmp->text().trimmed());
    }
}

// Derives the document type from the VAT condition, but only while the header has no company: with
// one, the document type comes from the company. The new CodCondIVA must already be stored, which
// is why alElegir writes the field before calling this.
void TFrmFacturador::cxDBLkpCboBoxCondIvaExit()
{
    platform::Query *cab = Edicion().MyQCompTMP();
    if (!cab || EnteroCampo(*cab, "Id_Empresa") != 0)
        return;
    const int tipoDoc = TipoDocSegunCondIVA(int(EnteroCampo(*cab, "CodCondIVA")));
    FijarCampoCabecera(QStringLiteral("TipoDocEmpresa"), tipoDoc);
    m_mostrandoCabecera = true;
    ElegirEnCombo(cxDBLkpCboBoxTipoDoc, tipoDoc);
    m_mostrandoCabecera = false;
}

void TFrmFacturador::BtnBuscarClick()
{
    TREmpresa e;
    const QChar clase = ClaseEmpresaBusqueda(Edicion().TipoFacturador, Edicion().EsCompra);
    if (MostrarEmpresas(QString(), EmpOrdXNombre, true, ClasesEmpresa(QString(clase)), e)
            != QMessageBox::Ok
        || e.IdEmpresa == 0)
        return;
    // The chosen company goes through the handler of a typed code, so the acceptance check, the
    // messages and the loading are the same for both ways of choosing.
    DBEditCodigoEmp->setText(e.Codigo);
    DBEditCodigoEmpExit();
    if (DBEditNombreEmp->isVisible() || DBEditNombreEmp->isEnabled())
        DBEditNombreEmp->setFocus();
}

void TFrmFacturador::JvXPBtnBuscarEmpExpssClick()
{
    if (!Edicion().MyQCompTMP())
        return;
    // The tests run left to right: the full record is loaded by its id only after an accepted
    // search with a company. Cancelling or a failed load leaves the draft untouched.
    TREmpresa e;
    if (MostrarEmpresas(QString(), EmpOrdXNombre, false, ClasesEmpresa(QStringLiteral("C")), e)
            != QMessageBox::Ok
        || e.IdEmpresa == 0 || !CargarEmpresa(EmpOrdXId, e.IdEmpresa, e))
        return;
    // The same acceptance as a typed code: a supervised customer needs a profile-1 user here too.
    if (!EmpresaAceptadaEnFacturador(e.IdEmpresa, UsuarioActual.IdPerfil)) {
        ReiniciarFacturador(Edicion(), true);
        return;
    }
    TomarEmpresaExpress(e);
    // The entry is also run directly rather than left to the focus signal alone. Once the voucher
    // is started and has a line, a repeated entry adds nothing.
    DBGrdFact->setFocus();
    DBGrdFactEnter();
}

void TFrmFacturador::JvXPBtnABMEmpExpClick()
{
    if (!Edicion().MyQCompTMP() || Edicion().Emp.IdEmpresa == 0)
        return;
    DialogosGrilla().MostrarDatosEmpresa(Edicion().Emp.IdEmpresa);
    TREmpresa e;
    // The dialog may have changed the company's data, so it is read again by id; if that fails,
    // the draft keeps the data it had.
    if (CargarEmpresa(EmpOrdXId, Edicion().Emp.IdEmpresa, e))
        TomarEmpresaExpress(e);
}

// Expects a company already loaded in full by the caller, since it reads nothing from the database
// by itself here. Emp and the header are updated before the panels are refreshed from them.
void TFrmFacturador::TomarEmpresaExpress(const TREmpresa &e)
{
    Edicion().Emp = e;
    CargarEmpresaEnCompTMP(Edicion(), e);
    AsignarTipoPrecio(Edicion(), e);
    MostrarMensajesEmpresa(e);
    MostrarCabecera();
    MostrarSaldoCtaCte();
}

// ---- Grid ------------------------------------------------------------------------------------

void TFrmFacturador::DBGrdFactEnter()
{
    if (!Edicion().MyQCompTMP())
        return;
    // EntrarGrillaFacturador may start the voucher, so the earlier state is kept to tell a first
    // entry from a later one; the one-time preparation runs only when the flag goes from false to
    // true.
    const bool iniciado = Edicion().InicializoComp;
    if (!EntrarGrillaFacturador(*this))
        return;
    if (!iniciado && Edicion().InicializoComp)
        PrepararGrillaIniciada();
    // The first line is added only when there are no rows and none is being edited, so entering
    // the grid again does not pile up empty lines.
    if (Edicion().InicializoComp && Edicion().MyQCompDetTMP()
        && Edicion().MyQCompDetTMP()->recordCount() == 0 && !Edicion().MyQCompDetTMP()->isEditing())
        AgregarRenglonVacio();
}

void TFrmFacturador::PrepararGrillaIniciada()
{
    MostrarCabecera();
    MostrarImagenTipo();
    AplicarPermisosGrilla();
    PopupMnDetalle->CargarTitulos();
    Edicion().EsImp = AccionHabilitada(Edicion().ActImportador);
}

void TFrmFacturador::AplicarPermisosGrilla()
{
    platform::Query *d = Edicion().MyQCompDetTMP();
    if (!d)
        return;
    // A field is read-only if its column is fixed or if the draft's rules forbid editing it;
    // either one is enough. Columns without a field in the dataset are skipped.
    for (const TColumnaRenglon &c : DBGrdFact->Columnas())
        if (platform::Field *f = d->findField(c.Campo))
            f->setReadOnly(c.SoloLectura || !CampoEditableRenglon(Edicion(), c.Campo));
}

// Returns true only when a line was really added. A line still being edited is stored first, so
// that it is part of the lines when the limit is checked.
bool TFrmFacturador::AgregarRenglonVacio()
{
    platform::Query *d = Edicion().MyQCompDetTMP();
    if (!d)
        return false;
    if (d->isEditing())
        d->post();
    // Beyond the voucher's line limit the line is refused silently: the status line shows it.
    if (!AdmiteOtroRenglon(Edicion())) {
        MostrarEstadoRenglones();
        return false;
    }
    // The grid shows stored rows only: the new line is stored with its defaults, and dropped
    // again when the grid is left with it still empty.
    AgregarRenglonArticulo(Edicion(), 0);
    if (d->isEditing())
        d->post();
    DBGrdFact->IrACampo(PrimeraColumnaRenglones(Edicion().Opciones));
    MostrarEstadoRenglones();
    return true;
}

void TFrmFacturador::DBGrdFactExit()
{
    platform::Query *d = Edicion().MyQCompDetTMP();
    if (!d || d->recordCount() == 0 || !Edicion().InicializoComp)
        return;
    // Stored before the test below, so that what the user has just typed is judged as part of the
    // line.
    if (d->isEditing())
        d->post();
    // Both conditions are needed: a line without an article that RenglonVacio does not consider
    // empty is kept. Only the current line is examined.
    if (d->fieldByName(QStringLiteral("Id_Articulo")).asInteger() == 0 && RenglonVacio(Edicion())) {
        d->remove();
        // The totals still include the removed line until they are calculated again, so this comes
        // before showing them.
        CalcularTotalesComprobante(Edicion());
        MostrarTotales();
        MostrarEstadoRenglones();
    }
}

void TFrmFacturador::MostrarEstadoRenglones()
{
    platform::Query *d = Edicion().MyQCompDetTMP();
    const int n = d ? d->recordCount() : 0;
    // Finishing needs a started voucher, at least one line and no cell change still pending in
    // CambioDBGrid.
    cxBtnTerminar->setEnabled(Edicion().InicializoComp && n > 0 && !Edicion().CambioDBGrid);
    JvXPBtnEliminarItemExpress->setEnabled(n > 0 && !DBGrdFact->EnUltimaColumna());
    // With 3 lines and a limit of 20 the panel reads "Items 3 de 20"; before the voucher is
    // started it is cleared.
    SetStatus(1,
        Edicion().InicializoComp
            ? QStringLiteral("Items %1 de %2").arg(n).arg(LimiteRenglones(Edicion()))
            : QString());
}

// ---- Timers and the express panel ------------------------------------------------------------

void TFrmFacturador::TimerFrontTimer()
{
    // The ini is read at every tick, so turning the flag on takes effect at the next one, and the
    // timer then stops itself.
    if (LeerIniFlag(IniSeccion, QStringLiteral("TimerFrontDisabled"))) {
        TimerFront->stop();
        return;
    }
    // Qt returns null when none of the application's windows is active, so a tick raises nothing
    // while the user works in another program.
    if (QWidget *w = QApplication::activeWindow()) {
        w->raise();
        w->activateWindow();
    }
}

void TFrmFacturador::JvXPBtnOSKClick()
{
    const QString programa = LeerIniTexto(IniSeccion, QStringLiteral("TecladoEnPantalla"));
    if (programa.isEmpty())
        return;
    // The arguments have their own entry, so the program's path may contain spaces, but a single
    // argument may not: "-a  -b" gives two arguments, and the extra blank is dropped.
    const QStringList argumentos
        = LeerIniTexto(IniSeccion, QStringLiteral("TecladoEnPantallaArgumentos"))
              .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QString error;
    if (!platform::startDetached(programa, argumentos, QString(), &error))
        MsjError(error);
    // Returns the focus to the grid, away from the button just pressed, so that typing goes on in
    // the lines of a started voucher.
    if (Edicion().InicializoComp)
        DBGrdFact->setFocus();
}

void TFrmFacturador::JvXPBtnFontClick()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, DBGrdFact->font(), this);
    if (!ok)
        return;
    DBGrdFact->setFont(f);
    // Row height does not follow the font by itself: a font 16 pixels high gives rows of 20.
    DBGrdFact->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

// ---- Wiring ----------------------------------------------------------------------------------

void TFrmFacturador::ConectarManejadores()
{
    // The lambda keeps the bare pointer campo for as long as the connection lives, so callers must
    // pass a string literal, not the text of a temporary.
    auto alSalir = [this](QLineEdit *e, const char *campo, bool mayusculas = false) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, campo, mayusculas] {
            if (!m_mostrandoCabecera && Edicion().MyQCompTMP())
                FijarCampoCabecera(QString::fromLatin1(campo),
                    mayusculas ? e->text().trimmed().toUpper() : e->text().trimmed());
        });
    };
    alSalir(DBEditNombreEmp, "EmpresaNombre");
    alSalir(DBEditDireccion, "DIRECCION");
    alSalir(DBEditLocalidad, "LOCALIDAD");
    alSalir(DBEditExpreso, "Expreso");
    // textEdited is emitted for the user's typing only, so the setText inside does not call this
    // handler again.
    connect(DBEditCodigoEmp, &QLineEdit::textEdited, this,
        [this](const QString &t) { DBEditCodigoEmp->setText(t.toUpper()); });
    connect(DBEditCodigoEmp, &QLineEdit::editingFinished, this, [this] {
        // Once a voucher is started the company panel is disabled, and a late editingFinished must
        // not change the company under it.
        if (!m_mostrandoCabecera && Edicion().MyQCompTMP() && PnlEmp->isEnabled())
            DBEditCodigoEmpExit();
    });
    connect(DBEditCUITEmp, &QLineEdit::editingFinished, this, [this] { DBEditCUITEmpExit(); });
    // The field is stored before despues runs, because that step may read it back from the header.
    // An empty function means there is nothing more to do.
    auto alElegir = [this](QComboBox *c, const char *campo, std::function<void()> despues) {
        connect(c, &QComboBox::activated, this, [this, c, campo, despues] {
            FijarCampoCabecera(QString::fromLatin1(campo), c->currentData());
            if (despues)
                despues();
        });
    };
    alElegir(cxDBLkpCboBoxTipoDoc, "TipoDocEmpresa", {});
    alElegir(cxDBLkpCboBoxCondIva, "CodCondIVA", [this] { cxDBLkpCboBoxCondIvaExit(); });
    alElegir(cxDBLkpCboBoxProvincia, "CodPROV", {});
    connect(BtnBuscar, &QPushButton::clicked, this, [this] { BtnBuscarClick(); });
    connect(JvXPBtnBuscarEmpExpss, &QPushButton::clicked, this,
        [this] { JvXPBtnBuscarEmpExpssClick(); });
    connect(JvXPBtnABMEmpExp, &QPushButton::clicked, this, [this] { JvXPBtnABMEmpExpClick(); });
    // A code typed in the express panel is taken as in the company panel.
    connect(JvEditCodEmpExpress, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the box merely loses the focus. setText clears the
        // modified mark, so a code put there by MostrarCabecera is not taken as typed.
        if (m_mostrandoCabecera || !Edicion().MyQCompTMP() || !JvEditCodEmpExpress->isModified())
            return;
        // Cleared before the code is processed, since a message box or a change of focus in
        // DBEditCodigoEmpExit can raise editingFinished again and the same code would be handled
        // twice.
        JvEditCodEmpExpress->setModified(false);
        DBEditCodigoEmp->setText(JvEditCodEmpExpress->text().trimmed().toUpper());
        DBEditCodigoEmpExit();
    });
    connect(cxBtnCtaCte, &QPushButton::clicked, this,
        [this] { ServiciosExternosEmpresas().MostrarCtaCteEmpresa(Edicion().Emp); });
    auto cambiarPtoVta = [this] {
        quint16 id = 0;
        if (!ServiciosFacturador().ElegirPuntoDeVenta(id))
            return;
        // A purchase only records the chosen id in the header. Other vouchers go through
        // CambiarPuntoDeVenta, and the picture is redrawn only if it succeeds; the header is shown
        // again in either case.
        if (Edicion().EsCompra) {
            FijarCampoCabecera(QStringLiteral("Id_PtoVta"), id);
        } else if (CambiarPuntoDeVenta(Edicion(), id)) {
            MostrarImagenTipo();
        }
        MostrarCabecera();
    };
    connect(cxBtnCambiarPtoVta, &QPushButton::clicked, this, cambiarPtoVta);
    connect(JvXPBtnCambiarPtoVtaExpress, &QPushButton::clicked, this, cambiarPtoVta);
    connect(cxBtnTerminar, &QPushButton::clicked, this, [this] { cxBtnTerminarClick(); });
    connect(cxBtnSalir, &QPushButton::clicked, this, [this] { cxBtnSalirClick(); });
    connect(Edicion().ActMailEnviarComprobantes, &QAction::triggered, this,
        [this] { ActMailEnviarComprobantesExecute(); });
    connect(JvXPBtnOSK, &QPushButton::clicked, this, [this] { JvXPBtnOSKClick(); });
    connect(JvXPBtnFont, &QPushButton::clicked, this, [this] { JvXPBtnFontClick(); });
    connect(TimerFront, &QTimer::timeout, this, [this] { TimerFrontTimer(); });
    connect(DBGrdFact, &TGrillaRenglones::entrada, this, [this] { DBGrdFactEnter(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *ahora) {
        // The grid's cell editors are its descendants, so moving between a cell and its editor
        // does not count as leaving.
        auto enGrilla
            = [this](QWidget *w) { return w && (w == DBGrdFact || DBGrdFact->isAncestorOf(w)); };
        // Leaving counts only when the focus lands on another control of this screen. With a null
        // target or another window, such as a dialog opened from a cell, the empty line is kept.
        if (enGrilla(antes) && !enGrilla(ahora) && ahora && isAncestorOf(ahora))
            DBGrdFactExit();
    });
    // What starting and resetting a voucher ask of the screen.
    connect(m_edicion, &TEdicionComprobante::PreparaBotonesPedido, this,
        [this](bool activo) { PreparaBotones(activo); });
    connect(m_edicion, &TEdicionComprobante::PanelEmpresaHabilitado, this, [this](bool habilitado) {
        // The panel and the three boxes below are always opposites: the company can be changed
        // until the voucher starts, and the boxes only from then on.
        PnlEmp->setEnabled(habilitado);
        // A started voucher takes the general discount, perceptions and the equivalent rate.
        for (QWidget *w :
            { static_cast<QWidget *>(DBEditPorcDesc), static_cast<QWidget *>(DBEditImpTtlPercs),
                static_cast<QWidget *>(JvCalcEdtMonedaEq) })
            w->setEnabled(!habilitado);
    });
    connect(m_edicion, &TEdicionComprobante::FocoPedido, this, [this](TFoco foco) {
        // Maps each requested focus to its control; a value that is not in the table moves
        // nothing.
        const std::pair<TFoco, QWidget *> destinos[]
            = { { TFoco::CUIT, DBEditCUITEmp }, { TFoco::CodigoEmpresa, DBEditCodigoEmp },
                  { TFoco::BuscarEmpresaExpress, JvXPBtnBuscarEmpExpss },
                  { TFoco::Grilla, DBGrdFact }, { TFoco::Terminar, cxBtnTerminar } };
        for (const auto &[cual, destino] : destinos)
            if (cual == foco)
                destino->setFocus();
    });
    connect(
        m_edicion, &TEdicionComprobante::BorradorCreado, this, [this] { MostrarBorradorNuevo(); });
    connect(m_edicion, &TEdicionComprobante::CierrePedido, this,
        [this](bool aceptado) { Cerrar(aceptado ? QMessageBox::Ok : QMessageBox::Cancel); });
    // The whole screen is disabled while saving, so no key or click can alter the draft halfway.
    connect(m_edicion, &TEdicionComprobante::GrabacionEnCurso, this,
        [this](bool enCurso) { setEnabled(!enCurso); });
    connect(
        m_edicion, &TEdicionComprobante::CeldaEnCursoPedida, this, [this](bool &enUltimaColumna) {
            // The pending cell is validated before the position is read, so the answer reflects
            // where validation leaves the grid. The answer goes back through the reference, which
            // requires the slot to run during the emit.
            if (Edicion().CambioDBGrid)
                ValidarCeldaDetalle(*this, DBGrdFact->CampoActual());
            enUltimaColumna = DBGrdFact->EnUltimaColumna();
        });
    connect(m_edicion, &TEdicionComprobante::TotalesCambiados, this, [this] { MostrarTotales(); });
    connect(m_edicion, &TEdicionComprobante::RenglonesCambiados, this,
        [this] { MostrarEstadoRenglones(); });
    connect(m_edicion, &TEdicionComprobante::CabeceraCambiada, this, [this] { MostrarCabecera(); });
    // Opens only the company panel; unlike PanelEmpresaHabilitado, it leaves the discount,
    // perceptions and rate boxes as they are.
    connect(m_edicion, &TEdicionComprobante::EmpresaACorregir, this,
        [this] { PnlEmp->setEnabled(true); });
    // The timer comes back after a pause only when it was running (the ini may disable it).
    connect(m_edicion, &TEdicionComprobante::PausaDeVentana, this, [this](bool pausar) {
        if (pausar) {
            m_timerFrontEnPausa = TimerFront->isActive();
            TimerFront->stop();
        } else if (m_timerFrontEnPausa) {
            m_timerFrontEnPausa = false;
            TimerFront->start();
        }
    });
    connect(m_edicion, &TEdicionComprobante::DatosInicioCambiados, this, [this] {
        MostrarCabecera();
        MostrarImagenTipo();
        // MostrarCabecera has just put the seller's code in this box, so the fuller text must be
        // set afterwards or it would be overwritten.
        if (!Edicion().TextoVendedor.isEmpty())
            JvEditVendedor->setText(Edicion().TextoVendedor);
        JvEditDeposito->setText(Edicion().TextoDeposito);
        PnlMonedaEq->setVisible(Edicion().MuestraMonedaEq);
        cxLblProxRemito->setText(Edicion().TextoProxRemito);
        cxLblProxRemito->setVisible(!Edicion().TextoProxRemito.isEmpty());
        if (!Edicion().TextoStatus1.isEmpty())
            SetStatus(1, Edicion().TextoStatus1);
    });
    ConectarGrilla();
    ConectarCeldasGrilla(*this);
    DBGrdFact->AlIngresarCodigo
        = [this](const QString &codigo) { return ValidarCodigoRenglon(Edicion(), codigo); };
    DBGrdFact->AlEditarCampo = [this](const QString &campo) {
        // Raised before validating: while it stands, MostrarEstadoRenglones keeps the finish
        // button off and CeldaEnCursoPedida validates the cell again.
        Edicion().CambioDBGrid = true;
        ValidarCeldaDetalle(*this, campo);
    };
    DBGrdFact->AlPedirRenglon = [this] { AgregarRenglonVacio(); };
    // The key is passed by reference, so TeclaGrillaDetalle can replace it as well as report it
    // handled.
    DBGrdFact->AlTecla = [this](int &tecla, Qt::KeyboardModifiers m) {
        return TeclaGrillaDetalle(*this, tecla, m);
    };
    DBGrdFact->AlCaracter = [this](const QString &campo, QChar &c) {
        return TeclaPresionadaGrillaDetalle(*this, campo, c);
    };
    DBGrdFact->CampoEditable
        = [this](const QString &campo) { return CampoEditableRenglon(Edicion(), campo); };
    DBGrdFact->AlConfirmarCodigo = [this] {
        if (Edicion().InicializoComp)
            ValidarCeldaDetalle(*this, DBGrdFact->CampoActual());
    };
    // While a stored voucher is edited (IdCompEdit not zero), marks the lines whose quantity
    // differs from the original: 5 originally and 3 now is marked, 5 and 5 is not. Row numbers
    // outside the dataset are refused.
    DBGrdFact->RenglonResaltado = [this](int fila) {
        platform::Query *d = Edicion().MyQCompDetTMP();
        if (Edicion().IdCompEdit == 0 || !d || fila < 0 || fila >= d->recordCount())
            return false;
        // Read by row number, because the grid asks about rows other than the current one and
        // painting must not move the dataset.
        const QVariant original
            = d->valueAt(fila, d->fieldByName(QStringLiteral("CantidadOriginal")).index());
        const QVariant cantidad
            = d->valueAt(fila, d->fieldByName(QStringLiteral("Cantidad")).index());
        // The values are compared as parsed amounts, not as text; one that cannot be parsed counts
        // as a default TImporte.
        return TImporte::Parse(cantidad.toString()).value_or(TImporte())
            != TImporte::Parse(original.toString()).value_or(TImporte());
    };
    connect(DBGrdFact->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // The button also depends on the column, so it is worked out again at each move between
        // cells, not only when the lines change.
        JvXPBtnEliminarItemExpress->setEnabled(Edicion().MyQCompDetTMP()
            && !Edicion().MyQCompDetTMP()->isEmpty() && !DBGrdFact->EnUltimaColumna());
    });
}

void TFrmFacturador::keyPressEvent(QKeyEvent *ev)
{
    // The screen's shortcuts come first; a key they do not take goes on to Qt's normal handling.
    if (TeclaFacturador(*this, ev->key(), ev->modifiers()))
        return;
    QWidget::keyPressEvent(ev);
}

// Decides whether the grid may be entered and starts the voucher if needed. The express mode and
// purchases require a company first, while other sales may start without one. The header must be
// open, which DBGrdFactEnter checks beforehand.
bool EntrarGrillaFacturador(TFrmFacturador &frm)
{
    const bool conEmpresa
        = frm.Edicion().MyQCompTMP()->fieldByName(QStringLiteral("Id_Empresa")).asInteger() != 0;
    if (frm.Edicion().InicializoComp || conEmpresa
        || (frm.Edicion().TipoFacturador != TFacturador::TFNPedidoArticulosExpress
            && !frm.Edicion().EsCompra)) {
        if (!frm.Edicion().InicializoComp)
            InicComprobante(frm.Edicion());
        // True means that entry is allowed, not that the voucher did start, so the caller looks at
        // InicializoComp again.
        return true;
    }
    MsjInformacion(QStringLiteral("Debe seleccionar una Empresa."));
    // The focus is requested through the draft's signal, and ConectarManejadores turns it into a
    // control: the search button in the express mode, the code box in purchases.
    emit frm.Edicion().FocoPedido(
        frm.Edicion().TipoFacturador == TFacturador::TFNPedidoArticulosExpress
            ? TFrmFacturador::TFoco::BuscarEmpresaExpress
            : TFrmFacturador::TFoco::CodigoEmpresa);
    return false;
}
