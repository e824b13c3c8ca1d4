/*
 * Drives the purge of a company's current account: BorrarCtaCteEmpresa picks a company, runs the
 * dialog over it, asks for confirmation and hands date, amount and concept to PurgarCtaCteEmpresa.
 * The form works on E, which must be set before Cargar; Cargar sets the server's date and calls
 * Refrescar, which reads the balances and runs again when the date field is left. SaldoCtaFHasta
 * keeps the balance as read beside the editable text, so an untouched amount can be told from a
 * typed one and a balance that moved meanwhile sends the user back to the form.
 */
#include "accounts/pantalla/frmctacteborrarempresa.h"

#include "accounts/ctacte.h"
#include "accounts/ctacte/purgactacte.h"
#include "accounts/pantalla/botonverctacte.h"
#include "accounts/saldosempresas.h"
#include "companies/frmempresascodigo.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/editsololectura.h"
#include "foundation/enlacecampos.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/rechazocampo.h"
#include "foundation/teclasola.h"
#include "invoicing/interfacesfacturador.h"
#include "vouchers/divisassucursal.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCtaCteBorrarDeEmpresa::TFrmCtaCteBorrarDeEmpresa(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Eliminar Cuenta Corriente de Empresa"), false)
{
    setObjectName(QStringLiteral("FrmCtaCteBorrarDeEmpresa"));
    EdtCodigo = CrearEditSoloLectura(this, "EdtCodigo");
    EdtNombre = CrearEditSoloLectura(this, "EdtNombre");
    DtTmPckFHasta = CrearControl<QDateTimeEdit>(this, "DtTmPckFHasta");
    DtTmPckFHasta->setCalendarPopup(true);
    DtTmPckFHasta->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    LblSaldoAl = CrearControl<QLabel>(this, "LblSaldoAl");
    LblDivisa = CrearControl<QLabel>(this, "LblDivisa");
    JvCalcEdtSaldoAlFHasta = CrearControl<QLineEdit>(this, "JvCalcEdtSaldoAlFHasta");
    JvCalcEdtSaldoAlFHasta->setAlignment(Qt::AlignRight);
    EdtConcepto = CrearEdit(this, "EdtConcepto", 80);
    LblSaldoTotal = CrearControl<QLabel>(this, "LblSaldoTotal");
    EdtSaldoTotal = CrearEditSoloLectura(this, "EdtSaldoTotal");
    EdtSaldoTotal->setAlignment(Qt::AlignRight);
    StatusBar = CrearControl<QLabel>(this, "StatusBar");

    // The amount with the currency's abbreviation in front.
    auto *importe = new QWidget(this);
    auto *filaImporte = new QHBoxLayout(importe);
    filaImporte->setContentsMargins(0, 0, 0, 0);
    filaImporte->addWidget(LblDivisa);
    filaImporte->addWidget(JvCalcEdtSaldoAlFHasta, 1);
    auto *panel = new QWidget(this);
    DisponerFilas(panel,
        { { "Empresa :", { EdtCodigo, EdtNombre } }, { "Fecha Cta.Cte. Hasta", DtTmPckFHasta },
            { LblSaldoAl, importe }, { "Concepto", EdtConcepto },
            { LblSaldoTotal, EdtSaldoTotal } });
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(panel);
    BtnVerCtaCte = CrearBoton(this, "BtnVerCtaCte", QStringLiteral("&Ver Cta.Cte. [F8]"));
    PonerBotonVerCtaCte(this, raiz, BtnVerCtaCte, E);
    raiz->addWidget(StatusBar);
    // Leaving the date field takes its date.
    connect(DtTmPckFHasta, &QDateTimeEdit::editingFinished, this, [this] {
        FHasta = QDateTimeAFecha(DtTmPckFHasta->dateTime());
        // The amount field is filled again with the balance at the new date, so an amount typed
        // before leaving the date field is replaced.
        Refrescar();
    });
    resize(620, 260);
}

// Every run of the dialog starts here, so date, concept and amount go back to their proposals even
// for the same company. Refrescar comes last because it needs FHasta and the currency label
// already set.
void TFrmCtaCteBorrarDeEmpresa::Cargar()
{
    SaldoCtaFHasta = TImporte();
    EdtCodigo->setText(E.Codigo.trimmed());
    EdtNombre->setText(E.Nombre.trimmed());
    FHasta = GetFechaHoraServidor();
    DtTmPckFHasta->setDateTime(FechaAQDateTime(FHasta));
    EdtConcepto->setText(QStringLiteral("Saldo Consolidado"));
    // A company without a currency is treated as being in P, both in the label of the total and in
    // the abbreviation.
    const QChar divisa = E.Divisa.isNull() ? QChar(u'P') : E.Divisa;
    LblSaldoTotal->setText(QStringLiteral("Saldo Total Cta.Cte. en ") + GetNombreDivisa(divisa)
        + QStringLiteral(" : "));
    LblDivisa->setText(ServiciosFacturador().GetNombreAbrDivisa(divisa));
    StatusBar->setText(QStringLiteral("Cantidad de Movimientos de Cta.Cte. : ")
        + QString::number(GetCantMovCtaCte(E.IdEmpresa)));
    Refrescar();
}

// Reads both balances again from the database: the one at FHasta goes to the editable field and
// the overall one to the read-only field.
void TFrmCtaCteBorrarDeEmpresa::Refrescar()
{
    LblSaldoAl->setText(QStringLiteral("Saldo al ")
        + FechaAQDate(FHasta).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" : "));
    // The balance of exactly the movements the purge would mark.
    SaldoCtaFHasta = SaldoPurgaCtaCte(E.IdEmpresa, FHasta);
    // The label filled by Cargar serves as the store of the abbreviation. It is put before the
    // total only; the editable amount stays a bare number because ImporteTipeado reads that text
    // back.
    const QString abr = LblDivisa->text();
    JvCalcEdtSaldoAlFHasta->setText(ImporteConMascara(SaldoCtaFHasta));
    SaldoCtaTot = GetSaldoEmpresa(E.IdEmpresa);
    EdtSaldoTotal->setText(abr + u' ' + ImporteConMascara(SaldoCtaTot));
}

// Reads the text of the field, not SaldoCtaFHasta, and takes it to two decimals, so that
// BorrarCtaCteEmpresa can compare it with the balance shown.
TImporte TFrmCtaCteBorrarDeEmpresa::ImporteTipeado() const
{
    return importes::TruncarDecimales(
        2, enlacecampos::ImporteDeEdicion(JvCalcEdtSaldoAlFHasta->text()));
}

bool TFrmCtaCteBorrarDeEmpresa::Validar()
{
    return CampoCompleto(EdtConcepto, QStringLiteral("Debe completar el campo de Concepto."));
}

bool TFrmCtaCteBorrarDeEmpresa::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTeclaSola(ev, { { Qt::Key_F8, [this] { BtnVerCtaCte->click(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

// Two loops: the outer one asks for companies until the picker is cancelled, the inner one repeats
// the form for one company until it is purged or the form is cancelled.
void BorrarCtaCteEmpresa()
{
    TDialogoTemporal<TFrmCtaCteBorrarDeEmpresa> f(PropietarioDialogo());
    for (;;) {
        TREmpresa e;
        // The dialog is tested after the picker has closed, because everything below uses it.
        if (IngresarCodigoEmpresa(QStringLiteral("Seleccione la Empresa con la Cta.Cte a eliminar"),
                e, true, ClasesEmpresa(QStringLiteral("*")))
                != QMessageBox::Ok
            || !f.get())
            return;
        // A company with no movements has nothing to purge, so the picker comes up again without
        // showing the form.
        if (EmpresaSinMovCtaCte(e.IdEmpresa)) {
            MsjInformacion(QStringLiteral("La empresa ") + e.Nombre.trimmed() + QStringLiteral(" (")
                + e.Codigo.trimmed() + QStringLiteral(")\nno registra movimientos de Cta.Cte."));
            continue;
        }
        f->E = e;
        for (;;) {
            // Run on every pass, so a declined confirmation or a changed balance shows figures
            // read anew.
            f->Cargar();
            if (f.Ejecutar() != QMessageBox::Ok)
                break;
            if (!MsjConfirmacion(
                    QStringLiteral("Esta Operación Eliminará los Mov. de Cta.Cte. de la "
                                   "Empresa(")
                    + e.Codigo.trimmed() + QStringLiteral(")\nhasta la Fecha ")
                    + FechaAQDate(f->FHasta).toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(
                        " inclusive.\nGenerando un Saldo Consolidado a dicha Fecha de ")
                    + f->JvCalcEdtSaldoAlFHasta->text()
                    + QStringLiteral("\n\nRecuerde, esta operación es IRREVERSIBLE. Continua?")))
                continue;
            TPurgaCtaCte p;
            p.Hasta = f->FHasta;
            // With a balance of 1500.00 left untouched the two amounts are equal and SaldoMostrado
            // is set too; if the user types 1400.00 they differ and SaldoMostrado keeps its
            // initial state.
            p.Importe = f->ImporteTipeado();
            // An amount left as shown is the balance, which must still be the one seen.
            if (p.Importe == f->SaldoCtaFHasta)
                p.SaldoMostrado = f->SaldoCtaFHasta;
            p.Concepto = f->EdtConcepto->text().trimmed();
            // Only this result repeats the form for the same company; after any other the loop
            // ends and the next company is asked for.
            if (PurgarCtaCteEmpresa(e, p) == TResultadoPurga::SaldoCambiado) {
                MsjInformacion(QStringLiteral("El saldo de la Cta.Cte. cambió mientras tanto: "
                                              "verifique el nuevo saldo."));
                continue;
            }
            break;
        }
    }
}
