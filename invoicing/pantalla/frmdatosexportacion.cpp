/*
 * Asks for the extra data of an export voucher and stores it on the draft. TFrmDatosExportacion
 * only shows and checks the fields; PedirDatosExportacion does the work: it finds the draft's
 * export/import row, fills the dialog from that row and from the voucher header, and writes both
 * back after acceptance. The row goes through three steps in a fixed order: FilaExpImpBorrador
 * finds it and tells whether it is new, AbrirFilaExpImp opens it, GrabarFilaExpImp posts it. The
 * row is not opened until the dialog has been accepted, so a cancelled dialog has nothing to undo.
 */
#include "invoicing/pantalla/frmdatosexportacion.h"

#include "articles/pantalla/frmarticulosabm.h"
#include "companies/combosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/importe.h"
#include "foundation/parametrossql.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/pantalla/editsdialogos.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/divisassucursal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kLargoObservaciones = 1000;

// setPlainText fires textChanged again, so the handler runs a second time inside itself; by then
// the text fits and it stops there. A paste that brings the text to 1,200 characters keeps the
// first 1,000. Resetting the text sends the cursor to the start, hence the move to the end.
QPlainTextEdit *memo(QWidget *padre, const char *nombre)
{
    auto *m = CrearControl<QPlainTextEdit>(padre, nombre);
    m->setMaximumHeight(70);
    // At most 1000 characters: what is typed past it is dropped at once.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
        const QString t = m->toPlainText();
        if (t.size() > kLargoObservaciones) {
            m->setPlainText(t.left(kLargoObservaciones));
            m->moveCursor(QTextCursor::End);
        }
    });
    return m;
}

} // namespace

TFrmDatosExportacion::TFrmDatosExportacion(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Datos Adicionales de Exportación"), false)
{
    setObjectName(QStringLiteral("FrmDatosExportacion"));
    // The controls are made on the panel that lays them out, in tab order.
    auto *campos = new QWidget(this);
    CrearEnTabla<QComboBox>(campos, CrearCombo,
        { { CmbDestino, "CmbDestino" }, { CmbIdioma, "CmbIdioma" },
            { CmbIncoTerms, "CmbIncoTerms" }, { CmbConcepto, "CmbConcepto" } });
    ChkApe = CrearControl<QCheckBox>(
        campos, "ChkApe", QStringLiteral("Permiso de embarque obtenido antes del comprobante"));
    EdtDetalleIncoTerms = CrearEdit(campos, "EdtDetalleIncoTerms", 20);
    EdtCotizacion = CrearControl<QLineEdit>(campos, "EdtCotizacion");
    EdtCotizacion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblDivisa = CrearControl<QLabel>(campos, "LblDivisa");
    MemoOtrosDatosComerciales = memo(campos, "MemoOtrosDatosComerciales");
    MemoOtrosDatosGenerales = memo(campos, "MemoOtrosDatosGenerales");

    // The lists must be filled before PedirDatosExportacion picks the stored values in them.
    LlenarComboPaises(CmbDestino);
    LlenarCombo(CmbIdioma,
        { QStringLiteral(
            "SELECT Codigo, Descripcion FROM kztables.afip_idiomas ORDER BY Codigo") });
    LlenarComboIncoterms(CmbIncoTerms);
    LlenarCombo(CmbConcepto,
        { QStringLiteral("SELECT Codigo, Descripcion FROM kztables.afip_conceptosincluidos "
                         "ORDER BY Codigo") });

    DisponerFilas(campos,
        { { "País de destino", CmbDestino }, { "Idioma", CmbIdioma }, { "", ChkApe },
            { "Incoterms", CmbIncoTerms }, { "Detalle Incoterms", EdtDetalleIncoTerms },
            { "Concepto", CmbConcepto }, { "Divisa", LblDivisa }, { "Cotización", EdtCotizacion },
            { "Otros datos comerciales", MemoOtrosDatosComerciales },
            { "Otros datos generales", MemoOtrosDatosGenerales } })
        ->setContentsMargins(0, 0, 0, 0);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(campos);
    raiz->addLayout(FilaBotones());
}

// Without an exchange rate that CotizacionIngresada can deliver, the dialog is not accepted; the
// other fields are not checked here.
bool TFrmDatosExportacion::Validar()
{
    return CotizacionIngresada(EdtCotizacion).has_value();
}

// The caller must have a draft, as PedirDatosExportacion checks before calling. The row is only
// looked up here, so `nueva` has to be passed on unchanged to AbrirFilaExpImp.
platform::Query &FilaExpImpBorrador(TFrmFacturador &frm, bool &nueva)
{
    platform::Query &fila = *frm.Edicion().Borrador()->MyQCompTMPExpImp;
    fila.setKeyFields(QStringLiteral("Id_TmpComp")); // one row per draft
    nueva = fila.isEmpty();
    return fila;
}

void AbrirFilaExpImp(TFrmFacturador &frm, platform::Query &fila, bool nueva)
{
    // An appended row has no key yet, so it is tied to the draft here; an existing row already
    // carries it.
    if (nueva) {
        fila.append();
        Campo(fila, "Id_TmpComp").setAsInteger(frm.Edicion().IdCompTmp());
    } else {
        fila.edit();
    }
}

void GrabarFilaExpImp(platform::Query &fila)
{
    try {
        fila.post();
    } catch (...) {
        fila.cancel();
        // Throwing again matters to PedirDatosExportacion: a refused row stops it before the
        // header is touched.
        throw;
    }
}

bool PedirDatosExportacion(TFrmFacturador &frm)
{
    if (!frm.Edicion().Borrador() || !frm.Edicion().MyQCompTMP())
        return false;
    bool nueva = false;
    platform::Query &fila = FilaExpImpBorrador(frm, nueva);
    platform::Query &cab = *frm.Edicion().MyQCompTMP();

    TEnterComoTabGuard enterComoTab(true);
    // Values the partly loaded tables lack are kept as their own choice, never replaced.
    TDialogoTemporal<TFrmDatosExportacion> f(PropietarioDialogo());
    // A new row offers 225, 1 and FOB; an existing one offers what it holds. `nueva` is tested
    // before the row is read, because an empty query has no record to read from.
    ElegirEnLista(f->CmbDestino, nueva ? QVariant(225) : Campo(fila, "Id_DestinoCmp").value());
    ElegirEnLista(f->CmbIdioma, nueva ? QVariant(1) : Campo(fila, "Id_Idioma").value());
    ElegirEnLista(f->CmbIncoTerms,
        nueva ? QVariant(QStringLiteral("FOB")) : Campo(fila, "IncoTerms").value());
    f->ChkApe->setChecked(!nueva && Campo(fila, "Ape").asBoolean());
    if (!nueva) {
        f->EdtDetalleIncoTerms->setText(TextoCampo(fila, "DetalleIncoTerms"));
        f->MemoOtrosDatosComerciales->setPlainText(TextoCampo(fila, "OtrosDatosComerciales"));
        f->MemoOtrosDatosGenerales->setPlainText(TextoCampo(fila, "OtrosDatosGenerales"));
    }
    // Concept and exchange rate live on the header, so they are read from it even when the row is
    // new.
    ElegirEnLista(f->CmbConcepto, cab.fieldByName(QStringLiteral("Id_Concepto")).value());
    f->EdtCotizacion->setText(
        ImporteCampo(cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante")))
            .toStringSistema(2));
    f->LblDivisa->setText(GetNombreDivisa(frm.Edicion().DivisaAlFact));
    if (f.Ejecutar() != QMessageBox::Ok)
        return false;

    AbrirFilaExpImp(frm, fila, nueva);
    Campo(fila, "Id_DestinoCmp").setValue(f->CmbDestino->currentData());
    Campo(fila, "Id_Idioma").setValue(f->CmbIdioma->currentData());
    Campo(fila, "Ape").setAsBoolean(f->ChkApe->isChecked());
    Campo(fila, "IncoTerms").setValue(f->CmbIncoTerms->currentData());
    Campo(fila, "DetalleIncoTerms").setAsString(f->EdtDetalleIncoTerms->text().trimmed());
    Campo(fila, "OtrosDatosComerciales").setAsString(f->MemoOtrosDatosComerciales->toPlainText());
    Campo(fila, "OtrosDatosGenerales").setAsString(f->MemoOtrosDatosGenerales->toPlainText());
    GrabarFilaExpImp(fila);
    cab.edit();
    cab.fieldByName(QStringLiteral("Id_Concepto")).setValue(f->CmbConcepto->currentData());
    // Text that cannot be read as an amount falls back to a default TImporte; Validar has already
    // asked for a rate by then.
    FijarImporteCampo(cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante")),
        LeerImporteMostrado(f->EdtCotizacion->text()).value_or(TImporte()));
    cab.post();
    return true;
}

bool PedirDatosExportacion()
{
    // Without an invoicing screen the answer is false, the same as for a cancelled dialog.
    return FrmFacturador && PedirDatosExportacion(*FrmFacturador);
}
