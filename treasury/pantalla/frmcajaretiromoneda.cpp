/*
 * Takes a withdrawal from or a contribution to the branch's cash, records it and prints its
 * voucher. MostrarCajaRetiroMoneda first obtains the cheque when the operation needs one, then
 * builds the form, fills it with Abrir and, for cheques, fixes currency and amount with ConCheque.
 * ImporteIngresado is the one place that decides whether an amount is acceptable, both for the
 * accept button and for Validar. Validar gathers the fields into one record and hands it to
 * GrabarRetiroAporte, which leaves the stored voucher in Comprobante.
 */
#include "treasury/pantalla/frmcajaretiromoneda.h"

#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editmayusculas.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/rechazocampo.h"
#include "platform/db/query.h"
#include "treasury/pantalla/frmchequenuevo.h"
#include "treasury/pantalla/frmchequesmuestra.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/numeracion/periodoactivo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The largest amount the form takes.
const TImporte kImporteMaximo = TImporte(999999999);

} // namespace

TFrmCajaRetiroMoneda::TFrmCajaRetiroMoneda(QWidget *owner, TOperCaja operacion)
    : TFrmDlgBase(owner, QStringLiteral("Retiro de Caja en Pesos"), true)
    , TipoOpCaja(operacion)
{
    auto *raiz = AbrirDialogo(this, "FrmCajaRetiroMoneda");
    setPosicion(TPosicion::Principal);
    // Every operation other than CajaOperRetiro is titled as a contribution; the two cheque ones
    // get a more precise caption in ConCheque.
    setWindowTitle(operacion == CajaOperRetiro ? QStringLiteral("Retiro de Caja ")
                                               : QStringLiteral("Aporte de Caja "));
    CmbRubro = CrearCombo(this, "CmbRubro");
    EdtConcepto = CrearEdit(this, "EdtConcepto", 40);
    CmbDivisa = CrearCombo(this, "CmbDivisa");
    EdtImporte = CrearEdit(this, "EdtImporte", 14);
    EdtImporte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DtpFecha = CrearSelectorFecha(this, QStringLiteral("DtpFecha"));
    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Rubro", CmbRubro }, { "Concepto", EdtConcepto }, { "Divisa", CmbDivisa },
            { "Importe", EdtImporte }, { "Fecha", DtpFecha } });
    raiz->addWidget(datos);
    raiz->addLayout(FilaBotones());
    MayusculasAlEditar(EdtConcepto);
    connect(EdtConcepto, &QLineEdit::textChanged, this, &TFrmCajaRetiroMoneda::HabilitarAceptar);
    connect(EdtImporte, &QLineEdit::textChanged, this, &TFrmCajaRetiroMoneda::HabilitarAceptar);
    BtnAceptar->setEnabled(false);
}

void TFrmCajaRetiroMoneda::Abrir()
{
    // The current entity's rubros only, whatever list another form left open.
    LlenarCombo(CmbRubro,
        { QStringLiteral("SELECT Id_CajaRub, NOMBRE FROM CajaRub"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x61),
            QStringLiteral("ORDER BY NOMBRE") });
    LlenarCombo(CmbDivisa,
        { QStringLiteral("SELECT Codigo, Nombre FROM Divisas"),
            QStringLiteral("WHERE NOT (IFNULL(Estado, 0) IN (3, 22))"),
            QStringLiteral("ORDER BY Nombre") });
    // The list is ordered by name, so the branch's currency is selected by its code and not by its
    // position.
    ElegirEnCombo(CmbDivisa, QString(GetMonedaSucursal()));
    DtpFecha->setDate(FechaAQDate(GetFechaHoraServidor()));
    // Called by hand because Abrir changes neither text, so no textChanged signal would set the
    // button.
    HabilitarAceptar();
}

std::optional<TImporte> TFrmCajaRetiroMoneda::ImporteIngresado() const
{
    const auto v = TImporte::ParseUsuario(EdtImporte->text());
    // Zero and negative amounts are out and the maximum itself is in: 999999999 passes,
    // 999999999.01 does not. Text that cannot be read as an amount gives none as well.
    if (!v || *v <= TImporte() || *v > kImporteMaximo)
        return std::nullopt;
    return v;
}

void TFrmCajaRetiroMoneda::HabilitarAceptar()
{
    BtnAceptar->setEnabled(
        ImporteIngresado().has_value() && !EdtConcepto->text().trimmed().isEmpty());
}

bool TFrmCajaRetiroMoneda::Validar()
{
    const auto monto = ImporteIngresado();
    if (!monto)
        return RechazarCampo(EdtImporte,
            QStringLiteral("Ingrese un importe mayor que 0 y hasta 999.999.999."),
            TAvisoCampo::Informacion);
    const QString divisa = CmbDivisa->currentData().toString();
    if (divisa.isEmpty())
        return RechazarCampo(
            CmbDivisa, QStringLiteral("Elija la divisa."), TAvisoCampo::Informacion);
    // Refused without a message, unlike the checks above; HabilitarAceptar already keeps the
    // button off while the concept is blank.
    if (EdtConcepto->text().trimmed().isEmpty())
        return false;
    const TDateTime fecha = QDateAFecha(DtpFecha->date());
    // Checked before the record is built, so a date outside the active period stores nothing and
    // leaves the form open.
    if (!VerificarPeriodoActivo(fecha))
        return false;
    TRRetiroAporte op;
    op.Operacion = TipoOpCaja;
    op.IdCajaRub = CmbRubro->currentData().toLongLong();
    // An entry without data gives id 0 and no lookup is made. The combo holds only id and name, so
    // the rubro's CODIGO has to be read here; a rubro no longer found gives 0.
    if (op.IdCajaRub != 0) {
        auto q = LeerDtMod({ QStringLiteral("SELECT CODIGO FROM CajaRub"),
                               QStringLiteral("WHERE (Id_CajaRub = :id)") },
            QStringLiteral("id"), op.IdCajaRub);
        op.CodigoRubro = q->isEmpty() ? 0 : qint32(EnteroCampo(*q, "CODIGO"));
    }
    op.Concepto = EdtConcepto->text().trimmed();
    op.Divisa = divisa.at(0);
    // The rate is taken at the moment of accepting, for the currency finally chosen.
    op.Cotizacion = GetValorDivisa(op.Divisa);
    op.Importe = *monto;
    op.Fecha = fecha;
    op.Hora = Ahora();
    // In plain cash operations nobody calls ConCheque, so these two are still the empty records
    // the form was created with.
    op.Cheque = Cheque;
    op.Banco = Banco;
    TLimiteRubro limite;
    // Only Grabado returns true and lets the dialog end as accepted. With the limit exceeded,
    // reject() closes it as cancelled, so the caller prints nothing; after a failure the form
    // stays open with what was typed.
    switch (GrabarRetiroAporte(op, Comprobante, &limite)) {
    case TResultadoCaja::Grabado:
        return true;
    case TResultadoCaja::LimiteSuperado:
        MsjInformacion(MensajeLimiteSuperado(limite));
        EdtImporte->setFocus();
        reject();
        return false;
    case TResultadoCaja::Fallo:
        break;
    }
    return false;
}

// Must run after Abrir, which fills the currency combo and selects the branch's own; in the other
// order that selection would replace the cheque's currency.
void TFrmCajaRetiroMoneda::ConCheque(const TRCheque &cheque, const TREmpresa &banco)
{
    Cheque = cheque;
    Banco = banco;
    const bool propio = TipoOpCaja == CajaOperAporteDdeBco;
    const QString caption = propio ? QStringLiteral("Aporte A Caja Dde Cta Bco.")
                                   : QStringLiteral("Aporte A Caja con Cheque ");
    setWindowTitle(caption);
    // Upper case and cut to the 40 characters of the concept. "Aporte A Caja Dde Cta Bco." and a
    // space take 27, which leaves 13 for the bank's name; the other caption with " Nro.Int." takes
    // 34, which leaves 6 for the internal number.
    EdtConcepto->setText(
        (propio ? caption + u' ' + cheque.Banco
                : caption + QStringLiteral(" Nro.Int.") + cheque.NroInterno.trimmed())
            .toUpper()
            .left(40));
    // A cheque without a currency is taken as 'P'. The combo is then locked, so currency and
    // amount keep matching the cheque.
    ElegirEnCombo(CmbDivisa, QString(cheque.Divisa.isNull() ? QLatin1Char('P') : cheque.Divisa));
    CmbDivisa->setEnabled(false);
    EdtImporte->setText(cheque.Importe.toStringSistema(2));
    EdtImporte->setReadOnly(true);
    HabilitarAceptar();
}

void MostrarCajaRetiroMoneda(TOperCaja operacion)
{
    TRCheque cheque;
    TREmpresa banco;
    // The cheque comes before the form: if the user cancels, or the bank of an own cheque cannot
    // be loaded, no form is shown and nothing is recorded.
    if (operacion == CajaOperAporteDdeBco) {
        if (IngresarChequeNuevo(cheque) != QMessageBox::Ok
            || !CargarEmpresa(EmpOrdXId, cheque.IdBancoPropio, banco))
            return;
    } else if (operacion == CajaOperAporteChqEnCartera) {
        // Accepting the list without a cheque, id 0, counts as cancelling.
        if (SeleccionarChequeEnCartera({}, cheque) != QMessageBox::Ok || cheque.IdCheque == 0)
            return;
    }
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmCajaRetiroMoneda> dlg(PropietarioDialogo(), operacion);
    dlg->Abrir();
    if (operacion == CajaOperAporteDdeBco || operacion == CajaOperAporteChqEnCartera)
        dlg->ConCheque(cheque, banco);
    // The dialog pointer is tested as well, because the lines below read the voucher from the
    // form.
    if (dlg.Ejecutar() != QMessageBox::Ok || !dlg.get())
        return;
    const TRComprobante comp = dlg->Comprobante;
    ImprimirRetiroAporte(comp);
}
