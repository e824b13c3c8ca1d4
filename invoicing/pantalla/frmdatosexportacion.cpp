#include "invoicing/pantalla/frmdatosexportacion.h"

#include "articles/pantalla/frmarticulosabm.h"
#include "companies/combosempresas.h"
#include "foundation/appmsg.h"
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
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kLargoObservaciones = 1000;

QPlainTextEdit *memo(QWidget *padre, const char *nombre)
{
    auto *m = new QPlainTextEdit(padre);
    m->setObjectName(QString::fromLatin1(nombre));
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
    CmbDestino = CrearCombo(this, "CmbDestino");
    CmbIdioma = CrearCombo(this, "CmbIdioma");
    CmbIncoTerms = CrearCombo(this, "CmbIncoTerms");
    CmbConcepto = CrearCombo(this, "CmbConcepto");
    ChkApe
        = new QCheckBox(QStringLiteral("Permiso de embarque obtenido antes del comprobante"), this);
    ChkApe->setObjectName(QStringLiteral("ChkApe"));
    EdtDetalleIncoTerms = new QLineEdit(this);
    EdtDetalleIncoTerms->setObjectName(QStringLiteral("EdtDetalleIncoTerms"));
    EdtDetalleIncoTerms->setMaxLength(20);
    EdtCotizacion = new QLineEdit(this);
    EdtCotizacion->setObjectName(QStringLiteral("EdtCotizacion"));
    EdtCotizacion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblDivisa = new QLabel(this);
    LblDivisa->setObjectName(QStringLiteral("LblDivisa"));
    MemoOtrosDatosComerciales = memo(this, "MemoOtrosDatosComerciales");
    MemoOtrosDatosGenerales = memo(this, "MemoOtrosDatosGenerales");

    LlenarCombo(CmbDestino,
        { QStringLiteral(
            "SELECT Codigo, Denominacion FROM kztables.afip_paises ORDER BY Denominacion") });
    LlenarCombo(CmbIdioma,
        { QStringLiteral(
            "SELECT Codigo, Descripcion FROM kztables.afip_idiomas ORDER BY Codigo") });
    LlenarCombo(CmbIncoTerms,
        { QStringLiteral("SELECT Codigo, CONCAT(Codigo, ' - ', IFNULL(Descripcion, '')) "
                         "FROM kztables.afip_incoterms ORDER BY Codigo") });
    LlenarCombo(CmbConcepto,
        { QStringLiteral("SELECT Codigo, Descripcion FROM kztables.afip_conceptosincluidos "
                         "ORDER BY Codigo") });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("País de destino"), CmbDestino);
    form->addRow(QStringLiteral("Idioma"), CmbIdioma);
    form->addRow(QString(), ChkApe);
    form->addRow(QStringLiteral("Incoterms"), CmbIncoTerms);
    form->addRow(QStringLiteral("Detalle Incoterms"), EdtDetalleIncoTerms);
    form->addRow(QStringLiteral("Concepto"), CmbConcepto);
    form->addRow(QStringLiteral("Divisa"), LblDivisa);
    form->addRow(QStringLiteral("Cotización"), EdtCotizacion);
    form->addRow(QStringLiteral("Otros datos comerciales"), MemoOtrosDatosComerciales);
    form->addRow(QStringLiteral("Otros datos generales"), MemoOtrosDatosGenerales);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(form);
    raiz->addLayout(FilaBotones());
}

bool TFrmDatosExportacion::Validar()
{
    const auto c = LeerImporteMostrado(EdtCotizacion->text());
    if (!c || *c < TImporte()) {
        MsjError(QStringLiteral("La cotización ingresada no es un número válido."));
        EdtCotizacion->setFocus();
        return false;
    }
    return true;
}

bool PedirDatosExportacion(TFrmFacturador &frm)
{
    if (!frm.Edicion().Borrador() || !frm.Edicion().MyQCompTMP())
        return false;
    platform::Query &fila = *frm.Edicion().Borrador()->MyQCompTMPExpImp;
    platform::Query &cab = *frm.Edicion().MyQCompTMP();
    fila.setKeyFields(QStringLiteral("Id_TmpComp")); // one row per draft
    const bool nueva = fila.isEmpty();

    TEnterComoTabGuard enterComoTab(true);
    // Values the partly loaded tables lack are kept as their own choice, never replaced.
    TDialogoTemporal<TFrmDatosExportacion> f(PropietarioDialogo());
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
    ElegirEnLista(f->CmbConcepto, cab.fieldByName(QStringLiteral("Id_Concepto")).value());
    f->EdtCotizacion->setText(
        ImporteCampo(cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante")))
            .toStringSistema(2));
    f->LblDivisa->setText(GetNombreDivisa(frm.Edicion().DivisaAlFact));
    if (f.Ejecutar() != QMessageBox::Ok)
        return false;

    if (nueva) {
        fila.append();
        Campo(fila, "Id_TmpComp").setAsInteger(frm.Edicion().IdCompTmp());
    } else {
        fila.edit();
    }
    Campo(fila, "Id_DestinoCmp").setValue(f->CmbDestino->currentData());
    Campo(fila, "Id_Idioma").setValue(f->CmbIdioma->currentData());
    Campo(fila, "Ape").setAsBoolean(f->ChkApe->isChecked());
    Campo(fila, "IncoTerms").setValue(f->CmbIncoTerms->currentData());
    Campo(fila, "DetalleIncoTerms").setAsString(f->EdtDetalleIncoTerms->text().trimmed());
    Campo(fila, "OtrosDatosComerciales").setAsString(f->MemoOtrosDatosComerciales->toPlainText());
    Campo(fila, "OtrosDatosGenerales").setAsString(f->MemoOtrosDatosGenerales->toPlainText());
    try {
        fila.post();
    } catch (...) {
        fila.cancel();
        throw;
    }
    cab.edit();
    cab.fieldByName(QStringLiteral("Id_Concepto")).setValue(f->CmbConcepto->currentData());
    FijarImporteCampo(cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante")),
        LeerImporteMostrado(f->EdtCotizacion->text()).value_or(TImporte()));
    cab.post();
    return true;
}

bool PedirDatosExportacion()
{
    return FrmFacturador && PedirDatosExportacion(*FrmFacturador);
}
