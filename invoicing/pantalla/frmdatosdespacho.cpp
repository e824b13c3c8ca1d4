/*
 * Edits the customs dispatch data of the voucher being drafted and carries its currency and rate
 * into the voucher's header. The dialog is filled from defaults or from the draft's export/import
 * row, and the row is opened for writing only once the dialog is accepted. The button handler then
 * reads the stored row back, copies currency and rate to the header and refreshes the totals.
 * Broker and supplier are held as ids beside read-only texts, so they change only through their
 * setters. The company picker is a replaceable function shared by every instance of the dialog.
 */
#include "invoicing/pantalla/frmdatosdespacho.h"

#include "articles/pantalla/frmarticulosabm.h"
#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/editsdialogos.h"
#include "invoicing/pantalla/frmdatosexportacion.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QStringList kAduanas { QStringLiteral("BAHIA BLANCA"), QStringLiteral("BARRANQUERAS"),
    QStringLiteral("BUENOS AIRES"), QStringLiteral("CLORINDA"), QStringLiteral("COLON"),
    QStringLiteral("COMODORO RIVADAVIA"), QStringLiteral("CONCEPCION DEL URUGUAY"),
    QStringLiteral("CORDOBA"), QStringLiteral("CORRIENTES"), QStringLiteral("ESQUEL"),
    QStringLiteral("EZEIZA"), QStringLiteral("FORMOSA"), QStringLiteral("GUALEGUAYCHU"),
    QStringLiteral("IGUAZU"), QStringLiteral("JUJUY"), QStringLiteral("LA PLATA"),
    QStringLiteral("LA QUIACA"), QStringLiteral("LA RIOJA"), QStringLiteral("MAR DEL PLATA"),
    QStringLiteral("MENDOZA"), QStringLiteral("NEUQUEN"), QStringLiteral("PARANA"),
    QStringLiteral("PASO DE LOS LIBERES"), QStringLiteral("POSADAS"),
    QStringLiteral("PUERTO MADRYN"), QStringLiteral("RIO GALLEGOS"), QStringLiteral("RIO GRANDE"),
    QStringLiteral("ROSARIO"), QStringLiteral("SALTA"), QStringLiteral("SAN CARLOS DE BARILOCHE"),
    QStringLiteral("SAN JUAN"), QStringLiteral("SAN LUIS"),
    QStringLiteral("SAN MARTIN DE LOS ANDES"), QStringLiteral("SANTA CRUZ"),
    QStringLiteral("SANTA FE"), QStringLiteral("TINOGASTA"), QStringLiteral("USHUAIA") };
const QStringList kVias { QStringLiteral("AVION"), QStringLiteral("BARCO"),
    QStringLiteral("CAMIÓN"), QStringLiteral("FERROCARRIL") };

// Any class other than 'H' gets the suppliers' title, but the list itself is filtered by the class
// letter received. A cancelled browser gives 0, which the callers take as "nothing chosen".
qint64 elegirEmpresaReal(char clase)
{
    TREmpresa e;
    const QString titulo
        = clase == 'H' ? QStringLiteral("Despachantes") : QStringLiteral("Proveedores");
    if (MostrarEmpresas(titulo, EmpOrdXNombre, false, ClasesEmpresa(QString(QLatin1Char(clase))), e)
        != QMessageBox::Ok)
        return 0;
    return e.IdEmpresa;
}

// The static is built on the first call and returned by reference, so assigning to the result
// replaces the picker for the whole program.
TFnElegirEmpresaDespacho &elegirEmpresa()
{
    static TFnElegirEmpresaDespacho f = elegirEmpresaReal;
    return f;
}

// Editable, so a route or customs office missing from the list can still be typed, and a stored
// one can be shown again.
QComboBox *comboEditable(QWidget *padre, const char *nombre, const QStringList &items)
{
    auto *c = CrearControl<QComboBox>(padre, nombre);
    c->setEditable(true);
    c->addItems(items);
    return c;
}

QLineEdit *textoEmpresa(QWidget *padre, const char *nombre)
{
    auto *e = CrearControl<QLineEdit>(padre, nombre);
    e->setReadOnly(true);
    return e;
}

// The shown company: code and name joined by "-", empty when none.
QString nombreEmpresa(qint64 id)
{
    return id == 0 ? QString() : GetCodigoNombreEmpresa(id);
}

} // namespace

// An empty function puts the company browser back, so the stored picker can always be called.
// Passing the returned value in a later call restores the earlier picker.
TFnElegirEmpresaDespacho FijarElegirEmpresaDespacho(TFnElegirEmpresaDespacho elegir)
{
    TFnElegirEmpresaDespacho anterior = elegirEmpresa();
    elegirEmpresa() = elegir ? std::move(elegir) : TFnElegirEmpresaDespacho(elegirEmpresaReal);
    return anterior;
}

TFrmDatosDespacho::TFrmDatosDespacho(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("ABM de Despachos"), false)
{
    setObjectName(QStringLiteral("FrmDatosDespacho"));
    // The controls are made on the panel that lays them out, in tab order.
    auto *campos = new QWidget(this);
    EdtDespacho = CrearEdit(campos, "EdtDespacho", 50);
    ForzarMayusculas(EdtDespacho);
    DtpFOficializacion = CrearControl<QDateEdit>(campos, "DtpFOficializacion");
    DtpFOficializacion->setCalendarPopup(true);
    DtpFOficializacion->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    CmbVia = comboEditable(campos, "CmbVia", kVias);
    // The constant list can't be sorted in place, so a copy is.
    QStringList aduanas = kAduanas;
    aduanas.sort();
    CmbAduana = comboEditable(campos, "CmbAduana", aduanas);
    CrearEnTabla<QComboBox>(campos, CrearCombo,
        { { CmbOrigen, "CmbOrigen" }, { CmbDivisa, "CmbDivisa" },
            { CmbCondicionVenta, "CmbCondicionVenta" }, { CmbUnidad, "CmbUnidad" } });
    CrearEnTabla<QLineEdit>(campos, textoEmpresa,
        { { EdtDespachante, "EdtDespachante" }, { EdtProveedor, "EdtProveedor" } });
    EdtCotizacion = CrearControl<QLineEdit>(campos, "EdtCotizacion");
    EdtCotizacion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString elegir = QStringLiteral("..."), limpiar = QStringLiteral("X");
    CrearBotones(campos,
        { { BtnDespachante, "BtnDespachante", elegir },
            { BtnLimpiarDespachante, "BtnLimpiarDespachante", limpiar },
            { BtnProveedor, "BtnProveedor", elegir },
            { BtnLimpiarProveedor, "BtnLimpiarProveedor", limpiar } });

    LlenarComboPaises(CmbOrigen);
    // The first column becomes the item's data and the second its text: the code read back through
    // currentData() is what goes to the row. Currencies in states 3 and 22 are not offered.
    LlenarCombo(CmbDivisa,
        { QStringLiteral("SELECT Codigo, Nombre"), QStringLiteral("FROM Divisas"),
            QStringLiteral("WHERE NOT(Estado = 3)AND NOT(Estado = 22)") });
    LlenarComboIncoterms(CmbCondicionVenta);
    LlenarCombo(CmbUnidad,
        { QStringLiteral(
            "SELECT Codigo, IFNULL(Descripcion, '') FROM kztables.afip_unidadesdemedida "
            "ORDER BY Codigo") });

    DisponerFilas(campos,
        { { "Despacho", EdtDespacho }, { "Fecha de oficialización", DtpFOficializacion },
            { "Vía", CmbVia }, { "Aduana", CmbAduana }, { "Origen", CmbOrigen },
            { "Despachante", { EdtDespachante, BtnDespachante, BtnLimpiarDespachante } },
            { "Proveedor", { EdtProveedor, BtnProveedor, BtnLimpiarProveedor } },
            { "Divisa", CmbDivisa }, { "Cotización", EdtCotizacion },
            { "Condición de venta", CmbCondicionVenta }, { "Unidad de medida", CmbUnidad } })
        ->setContentsMargins(0, 0, 0, 0);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(campos);
    raiz->addLayout(FilaBotones());

    // The company of each role, chosen from the list of its class or cleared.
    const auto elegirPara = [this](char clase, void (TFrmDatosDespacho::*fijar)(qint64)) {
        // The inner lambda captures by value because it runs on clicks long after elegirPara's
        // parameters are gone. The picker is looked up at each click, so one replaced while the
        // dialog is open takes effect. A 0 from it keeps the current company; clearing is left to
        // the "X" buttons.
        return [this, clase, fijar] {
            if (const qint64 id = elegirEmpresa()(clase))
                (this->*fijar)(id);
        };
    };
    ConectarClics(this,
        { { BtnDespachante, elegirPara('H', &TFrmDatosDespacho::FijarDespachante) },
            { BtnLimpiarDespachante, [this] { FijarDespachante(0); } },
            { BtnProveedor, elegirPara('P', &TFrmDatosDespacho::FijarProveedor) },
            { BtnLimpiarProveedor, [this] { FijarProveedor(0); } } });
    // activated is emitted only when the user picks an item, not when code changes the selection,
    // so loading a stored row can't touch its rate through this connection.
    connect(CmbDivisa, &QComboBox::activated, this, [this] { divisaElegida(); });
}

// Keeps id, tax number and shown text in step; 0 empties all three. The tax number is read afresh
// from the company here, so a caller that wants a stored one must assign it afterwards.
void TFrmDatosDespacho::FijarDespachante(qint64 id)
{
    IdDespachante = id;
    CUITDespachante = id == 0 ? QString() : GetCUITEmpresa(id);
    EdtDespachante->setText(nombreEmpresa(id));
}

void TFrmDatosDespacho::FijarProveedor(qint64 id)
{
    IdProveedor = id;
    EdtProveedor->setText(nombreEmpresa(id));
}

std::optional<TImporte> TFrmDatosDespacho::Cotizacion() const
{
    return LeerImporteMostrado(EdtCotizacion->text());
}

void TFrmDatosDespacho::divisaElegida()
{
    // A rate already typed is the user's: only an empty one follows the currency.
    const auto actual = Cotizacion();
    // Zero and text that can't be read as a number count as no rate and are replaced; a rate such
    // as 1050 stays.
    if (actual && *actual != TImporte())
        return;
    const QString letra = CmbDivisa->currentData().toString();
    // With no currency selected the data is empty, and at(0) below needs at least one character.
    if (letra.isEmpty())
        return;
    EdtCotizacion->setText(ServiciosFacturador().GetValorDivisa(letra.at(0)).toStringSistema(2));
}

// The checks stop at the first failure, so the rate is looked at only once the dispatch number has
// been filled in.
bool TFrmDatosDespacho::Validar()
{
    return CampoCompleto(EdtDespacho, QStringLiteral("Debe asignar el Despacho."))
        && CotizacionIngresada(EdtCotizacion).has_value();
}

TModalResult PedirDatosDespacho(TFrmFacturador &frm)
{
    if (!frm.Edicion().Borrador())
        return QMessageBox::Cancel;
    bool nueva = false;
    // The call sets nueva, which chooses between defaults and stored values below and later tells
    // how the row has to be opened.
    platform::Query &fila = FilaExpImpBorrador(frm, nueva);

    // Enter acts as Tab for as long as this guard lives, that is, until the function returns.
    TEnterComoTabGuard enterComoTab(true);
    // Values the partly loaded tables lack are kept as their own choice, never replaced.
    TDialogoTemporal<TFrmDatosDespacho> f(PropietarioDialogo());
    if (nueva) {
        const TDateTime hoy = GetFechaHoraServidor();
        // The workstation's date stands in when the server's comes back empty.
        f->DtpFOficializacion->setDate(EsFechaVacia(hoy) ? QDate::currentDate() : FechaAQDate(hoy));
        ElegirEnLista(f->CmbDivisa, QStringLiteral("D"));
        f->EdtCotizacion->setText(
            ServiciosFacturador().GetValorDivisa(QLatin1Char('D')).toStringSistema(2));
        ElegirEnLista(f->CmbCondicionVenta, QStringLiteral("FOB"));
        ElegirEnLista(f->CmbUnidad, 7);
        ElegirEnLista(f->CmbOrigen, 310);
        f->CmbAduana->setCurrentText(QStringLiteral("BUENOS AIRES"));
        f->CmbVia->setCurrentText(QStringLiteral("BARCO"));
    } else {
        f->EdtDespacho->setText(TextoCampo(fila, "Despacho"));
        const QDate fecha = Campo(fila, "FOficializacion").asDate();
        // A row without a valid date shows today's, and accepting the dialog stores it.
        f->DtpFOficializacion->setDate(fecha.isValid() ? fecha : QDate::currentDate());
        ElegirEnLista(f->CmbDivisa, Campo(fila, "Divisa").value());
        f->EdtCotizacion->setText(ImporteCampo(fila, "Cotizacion").toStringSistema(2));
        ElegirEnLista(f->CmbCondicionVenta, Campo(fila, "CondicionVenta").value());
        ElegirEnLista(f->CmbUnidad, Campo(fila, "Id_Unidad").value());
        ElegirEnLista(f->CmbOrigen, Campo(fila, "Id_Origen").value());
        f->CmbAduana->setCurrentText(TextoCampo(fila, "Aduana"));
        f->CmbVia->setCurrentText(TextoCampo(fila, "Via"));
        f->FijarDespachante(EnteroCampo(fila, "Id_Despachante"));
        // Must follow FijarDespachante, which has just put the company's current tax number there.
        // The one stored with the dispatch wins unless the user picks the broker again.
        f->CUITDespachante = TextoCampo(fila, "CUITDespachante");
        f->FijarProveedor(EnteroCampo(fila, "Id_Proveedor"));
    }
    const TModalResult r = f.Ejecutar();
    // Leaving here on anything but OK means none of the field writes below happen.
    if (r != QMessageBox::Ok)
        return r;

    AbrirFilaExpImp(frm, fila, nueva);
    Campo(fila, "Despacho").setAsString(f->EdtDespacho->text().trimmed().toUpper());
    Campo(fila, "FOficializacion").setAsDate(f->DtpFOficializacion->date());
    // Free text can be longer than any item of the list, so it is cut to 20 characters here and to
    // 50 for the customs office.
    Campo(fila, "Via").setAsString(f->CmbVia->currentText().trimmed().left(20));
    Campo(fila, "Aduana").setAsString(f->CmbAduana->currentText().trimmed().left(50));
    Campo(fila, "Id_Origen").setValue(f->CmbOrigen->currentData());
    // An id of 0 means no company and is written as a null value instead of a 0: 0 gives
    // QVariant(), 57 gives 57.
    const auto id = [](qint64 v) { return v == 0 ? QVariant() : QVariant(v); };
    Campo(fila, "Id_Despachante").setValue(id(f->IdDespachante));
    Campo(fila, "CUITDespachante").setAsString(f->CUITDespachante);
    Campo(fila, "Id_Proveedor").setValue(id(f->IdProveedor));
    Campo(fila, "Divisa").setValue(f->CmbDivisa->currentData());
    // Text that is no number would be stored as a zero rate.
    FijarImporteCampo(Campo(fila, "Cotizacion"), f->Cotizacion().value_or(TImporte()));
    Campo(fila, "CondicionVenta").setValue(f->CmbCondicionVenta->currentData());
    Campo(fila, "Id_Unidad").setValue(f->CmbUnidad->currentData());
    GrabarFilaExpImp(fila);
    return r;
}

TModalResult PedirDatosDespacho()
{
    return FrmFacturador ? PedirDatosDespacho(*FrmFacturador) : QMessageBox::Cancel;
}

// Does nothing without a draft and its header row. The header is touched only after the dispatch
// dialog has been accepted, since its values come from the row that dialog stores.
void JvXPBtnImpExpClick(TFrmFacturador &frm)
{
    if (!frm.Edicion().Borrador() || !frm.Edicion().MyQCompTMP())
        return;
    platform::Query &cab = *frm.Edicion().MyQCompTMP();
    if (cab.fieldByName(QStringLiteral("Tipo")).asInteger() != TipoCmp::DespachoAPlaza) {
        PedirDatosExportacion(frm);
        return;
    }
    if (PedirDatosDespacho(frm) != QMessageBox::Ok)
        return;
    platform::Query &fila = *frm.Edicion().Borrador()->MyQCompTMPExpImp;
    const QString divisa = fila.fieldByName(QStringLiteral("Divisa")).asString().trimmed();
    // Only the first letter of the stored code is used, "D" giving 'D'. A row without a currency
    // leaves the edit's current one, which is then written to the header below.
    if (!divisa.isEmpty())
        frm.Edicion().DivisaAlFact = divisa.at(0);
    cab.edit();
    cab.fieldByName(QStringLiteral("DivisaComprobante"))
        .setAsString(QString(frm.Edicion().DivisaAlFact));
    FijarImporteCampo(cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante")),
        ImporteCampo(fila.fieldByName(QStringLiteral("Cotizacion"))));
    // The equivalent currency and its rate come from the edit itself, not from the dispatch, and
    // go out in the same post.
    cab.fieldByName(QStringLiteral("DivisaEq")).setAsString(QString(frm.Edicion().DivisaEq));
    FijarImporteCampo(
        cab.fieldByName(QStringLiteral("CotizacionDivisaEQ")), frm.Edicion().CotizacionDivisaEq);
    try {
        cab.post();
    } catch (...) {
        // Takes the header out of edit mode and drops the unsaved values before the error goes on
        // to the caller.
        cab.cancel();
        throw;
    }
    // Comes after the post, so the totals are redrawn with the new currency and rate already in
    // the header.
    frm.MostrarTotales();
}
