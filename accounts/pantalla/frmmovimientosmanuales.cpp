/*
 * Posts manual movements on companies' current accounts: one debit or credit, a monthly series, or
 * a transfer between two accounts. The free functions choose and check the companies, fill a
 * dialog through Preparar and run it. The dialogs store nothing themselves; after OK the calling
 * function reads their values and passes them to the recording functions. Preparar must run first,
 * since it sets the companies and the server time that is later joined to the date chosen. The
 * last function ties these flows to menu commands.
 */
#include "accounts/pantalla/frmmovimientosmanuales.h"

#include "accounts/ctacte.h"
#include "accounts/saldosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresascodigo.h"
#include "companies/frmempresasmuestra.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editmayusculas.h"
#include "foundation/editnumero.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/rechazocampo.h"
#include "foundation/teclasola.h"
#include "invoicing/interfacesfacturador.h"
#include "session/comandosmenu.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/numeracion/periodoactivo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

namespace {

// The currency is looked up from the company's id on each call, so the text matches the account's
// currency at that moment.
QString abreviatura(const TREmpresa &e)
{
    return ServiciosFacturador().GetNombreAbrDivisa(GetDivisaEmpresaXId(e.IdEmpresa));
}

QLineEdit *soloLectura(QWidget *padre, const char *nombre, int largo)
{
    QLineEdit *e = CrearEdit(padre, nombre, largo);
    e->setReadOnly(true);
    return e;
}

// The prefix goes at the end of the control names: "Desde" gives EdtSaldoHoyDesde. This keeps the
// two panels of the transfer dialog apart. The joined name is a temporary that lives until the
// call ends, so its constData must not be kept. The label has no text until Mostrar runs.
TPanelSaldoCtaCte crearPanel(QWidget *padre, const char *prefijo)
{
    TPanelSaldoCtaCte p;
    p.LblSaldoHoy = new QLabel(padre);
    p.EdtSaldoHoy = soloLectura(padre, (QByteArray("EdtSaldoHoy") + prefijo).constData(), 30);
    p.EdtSaldoTotal = soloLectura(padre, (QByteArray("EdtSaldoTotal") + prefijo).constData(), 30);
    return p;
}

// The amount typed, cut to 2 decimals; empty when it is not a number.
std::optional<TImporte> importeTipeado(const QLineEdit *e)
{
    const auto v = TImporte::ParseUsuario(e->text());
    if (!v)
        return std::nullopt;
    // The extra decimals are dropped, not rounded: 10.559 becomes 10.55.
    return importes::TruncarDecimales(2, *v);
}

// The concept's first letter upper-cased when the field is left.
void conceptoCapitalizado(QLineEdit *e)
{
    QObject::connect(
        e, &QLineEdit::editingFinished, e, [e] { e->setText(PrimeraLetraMayuscula(e->text())); });
}

// True means the concept is missing, the reverse of CampoCompleto, so callers stop on true.
bool faltaConcepto(QLineEdit *concepto)
{
    return !CampoCompleto(
        concepto, QStringLiteral("Debe completar el campo de Concepto."), TAvisoCampo::Informacion);
}

// True means there is no usable amount, after telling the user. Unreadable text and zero are
// treated alike, and the test comes after the cut to 2 decimals: 0.004 becomes 0.00 and counts as
// missing. The notice is reached only when the first half of the condition holds.
bool faltaImporte(QLineEdit *importe)
{
    const auto v = importeTipeado(importe);
    return (!v || v->EsCero())
        && !RechazarCampo(importe, QStringLiteral("Debe completar el campo de Importe."),
            TAvisoCampo::Informacion);
}

// The branch option is read once, when the field is created, so changing it affects dialogs opened
// afterwards.
void mayusculasSiSucursal(QLineEdit *e)
{
    if (!OpcionSucursal("TodosLosCamposEnMayuscula"))
        return;
    MayusculasAlEditar(e);
}

} // namespace

// Shows the balance up to today beside the total balance. Both come from fresh queries, so calling
// this again refreshes the figures.
void TPanelSaldoCtaCte::Mostrar(const TREmpresa &e, const QString &divisa) const
{
    LblSaldoHoy->setText(QStringLiteral("Saldo al ")
        + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    EdtSaldoHoy->setText(
        divisa + u' ' + ImporteConMascara(GetSaldoEmpresaHastaFecha(e.IdEmpresa, Hoy())));
    EdtSaldoTotal->setText(divisa + u' ' + ImporteConMascara(GetSaldoEmpresa(e.IdEmpresa)));
}

// ---- One debit or credit, or the monthly series ----------------------------------------------

TFrmCtaCteDebitoCredito::TFrmCtaCteDebitoCredito(
    QWidget *owner, TMovimientoManual tipo, bool multiple)
    : TFrmDlgBase(owner, QString(), true)
    , Tipo(tipo)
    , Multiple(multiple)
{
    setObjectName(QStringLiteral("FrmCtaCteDebitoCredito"));
    setPosicion(TPosicion::Principal);
    EdtConcepto = CrearEdit(this, "EdtConcepto", 80);
    conceptoCapitalizado(EdtConcepto);
    mayusculasSiSucursal(EdtConcepto);
    LblImporte = new QLabel(QStringLiteral("Importe"), this);
    EdtImporte = CrearEditNumero(this, "EdtImporte", 16);
    DtpFecha = CrearSelectorFecha(this, QStringLiteral("DtpFecha"));
    // One of these two is created below, according to the kind of dialog. The null left in
    // ChkDescriptivo is what Movimiento and Validar test before using it.
    ChkDescriptivo = nullptr;
    SpnMeses = nullptr;
    Saldos = crearPanel(this, "");
    BtnVerCtaCte = CrearBoton(this, "BtnVerCtaCte",
        multiple ? QStringLiteral("&Ver Cta.Cte.") : QStringLiteral("&Ver Cta.Cte.[F8]"));

    // The amount row takes a label of its own, not a plain text, so that Preparar can add the
    // account's currency to it.
    QList<TFilaForm> filas { { "Fecha", DtpFecha }, { "Concepto", EdtConcepto },
        { LblImporte, EdtImporte } };
    if (multiple) {
        SpnMeses = CrearControl<QSpinBox>(this, "SpnMeses");
        SpnMeses->setRange(1, 255);
        filas << TFilaForm("Cant.Meses", SpnMeses);
    } else {
        ChkDescriptivo = CrearControl<QCheckBox>(
            this, "ChkDescriptivo", QStringLiteral("Solo descriptivo - Importe 0"));
        filas << TFilaForm::Ancho(ChkDescriptivo);
        // Ticking the box disables the amount but leaves its text, so unticking it brings the
        // figure back. Movimiento ignores that text while the box is ticked.
        connect(ChkDescriptivo, &QCheckBox::toggled, EdtImporte, &QWidget::setDisabled);
    }
    auto *datos = new QWidget(this);
    DisponerFilas(datos, filas);
    auto *saldos = GrupoFilas(this, "GrpSaldos", QString(),
        { { Saldos.LblSaldoHoy, Saldos.EdtSaldoHoy },
            { "Saldo Total Cta.Cte.", Saldos.EdtSaldoTotal } });
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(saldos);
    raiz->addWidget(datos);
    FilaBotones()->insertWidget(0, BtnVerCtaCte);
    raiz->addLayout(FilaBotones());
    // Emp is read when the button is clicked, so it shows the company given to the latest
    // Preparar.
    connect(BtnVerCtaCte, &QPushButton::clicked, this,
        [this] { ServiciosExternosEmpresas().MostrarCtaCteEmpresa(Emp); });
}

// Ties the dialog to a company. It must run before the dialog is shown and before Movimiento,
// which uses the time stored here.
void TFrmCtaCteDebitoCredito::Preparar(const TREmpresa &e)
{
    Emp = e;
    const bool debito = Tipo == TMovimientoManual::Debito;
    setWindowTitle((Multiple ? (debito ? QStringLiteral("Débito Múltiple a la Cta.Cte. de ")
                                       : QStringLiteral("Crédito Múltiple a la Cta.Cte. de "))
                             : (debito ? QStringLiteral("Débito a la Cta.Cte. de ")
                                       : QStringLiteral("Crédito a la Cta.Cte. de ")))
        + e.Nombre);
    const QString divisa = abreviatura(e);
    Saldos.Mostrar(e, divisa);
    LblImporte->setText(QStringLiteral("Importe ") + divisa);
    // The server's clock is read once, when the dialog is prepared. A movement therefore carries
    // the time at which its dialog was opened, not the time of pressing OK.
    Hora = GetFechaHoraServidor();
    DtpFecha->setDate(Multiple ? FechaAQDate(Hora) : QDate::currentDate());
}

// Builds the movement from the controls without checking them; Validar has done that by the time
// the callers use it.
TRMovimientoManual TFrmCtaCteDebitoCredito::Movimiento() const
{
    TRMovimientoManual m;
    m.Tipo = Tipo;
    // The field capitalises itself only when editing finishes, so it is done again here. Blanks
    // are trimmed first, so the first letter is a real one, and the result is held to 80
    // characters.
    m.Concepto = PrimeraLetraMayuscula(EdtConcepto->text().trimmed()).left(80);
    // A descriptive movement leaves the amount at the record's initial value, whatever the
    // disabled field still shows.
    if (!(ChkDescriptivo && ChkDescriptivo->isChecked()))
        m.Importe = importeTipeado(EdtImporte).value_or(TImporte());
    // The day comes from the selector and the time from the server: 5 March chosen in a dialog
    // prepared at 14:30 gives 5 March, 14:30.
    m.Fecha = UnirFechaYHora(QDateAFecha(DtpFecha->date()), Hora);
    return m;
}

// Checks the period of the date first, then the concept and last the amount, stopping at the first
// that fails. A descriptive movement needs a concept but no amount.
bool TFrmCtaCteDebitoCredito::Validar()
{
    if (!VerificarPeriodoActivo(QDateAFecha(DtpFecha->date()))) {
        DtpFecha->setFocus();
        return false;
    }
    if (faltaConcepto(EdtConcepto))
        return false;
    if (ChkDescriptivo && ChkDescriptivo->isChecked())
        return true;
    return !faltaImporte(EdtImporte);
}

bool TFrmCtaCteDebitoCredito::TeclaDialogo(QKeyEvent *ev)
{
    // Only the plain key, and not while moving several companies.
    return (!Multiple
               && AtenderTeclaSola(ev, { { Qt::Key_F8, [this] { BtnVerCtaCte->click(); } } }))
        || TFrmDlgBase::TeclaDialogo(ev);
}

// Posts movements one after another until the user cancels or a recording fails. Called with a
// company, the first turn skips the question; after it is recorded the company is emptied and the
// next turn asks for another.
void MostrarCtaCteDebitoCredito(TMovimientoManual tipo, const TREmpresa &e)
{
    TEnterComoTabGuard enter(true);
    TREmpresa empresa = e;
    for (;;) {
        // The question is asked only for an id of 0, so a company passed by the caller goes
        // straight to the checks below.
        if (empresa.IdEmpresa == 0
            && IngresarCodigoEmpresa(
                   QStringLiteral("Cta.Cte de"), empresa, true, ClasesEmpresa(QStringLiteral("*")))
                != QMessageBox::Ok)
            return;
        if (!empresa.CuentaCC) {
            MsjInformacion(QStringLiteral("La empresa no posee Cuenta Corriente"));
            // Emptying the company is what makes the next turn ask again. Without it the same one
            // would be refused in an endless loop, here and in the blocked check below.
            empresa = TREmpresa();
            continue;
        }
        if (VerificarEmpresaBloqueada(empresa.IdEmpresa, true)) {
            empresa = TREmpresa();
            continue;
        }
        // Created inside the loop, so each movement starts with empty fields and its own server
        // time.
        TDialogoTemporal<TFrmCtaCteDebitoCredito> f(PropietarioDialogo(), tipo, false);
        f->Preparar(empresa);
        if (f.Ejecutar() != QMessageBox::Ok)
            return;
        TRComprobante comp;
        if (!GrabarDebitoCredito(empresa, f->Movimiento(), comp))
            return;
        empresa = TREmpresa();
    }
}

// Unlike the single movement, this handles one company and ends: a company without an account
// closes the flow instead of asking for another.
void MostrarCtaCteDebitoCreditoMulti(TMovimientoManual tipo, const TREmpresa &e)
{
    TEnterComoTabGuard enter(true);
    TREmpresa empresa = e;
    if (empresa.IdEmpresa == 0
        && IngresarCodigoEmpresa(QStringLiteral("Desde la Cta.Cte "), empresa, true,
               ClasesEmpresa(QStringLiteral("*")))
            != QMessageBox::Ok)
        return;
    if (!EmpresaTieneCtaCte(empresa.IdEmpresa)) {
        MsjInformacion(
            QStringLiteral("La empresa \"%1\" no posee Cta.Cte.").arg(empresa.Nombre.trimmed()));
        return;
    }
    TDialogoTemporal<TFrmCtaCteDebitoCredito> f(PropietarioDialogo(), tipo, true);
    f->Preparar(empresa);
    if (f.Ejecutar() != QMessageBox::Ok)
        return;
    // The movement holds the amount and starting date, and the number of months, from 1 to 255,
    // goes separately. SpnMeses exists here because the dialog was built with multiple set to
    // true.
    GrabarDebitoCreditoMensual(empresa, f->Movimiento(), f->SpnMeses->value());
}

// ---- Transfer ---------------------------------------------------------------------------------

TFrmCtaCteMovimientoEntreCtas::TFrmCtaCteMovimientoEntreCtas(QWidget *owner)
    : TFrmDlgBase(
        owner, QStringLiteral("Movimiento entre Ctas Ctes"), true, QStringLiteral("&Aceptar[F2]"))
{
    setObjectName(QStringLiteral("FrmCtaCteMovimientoEntreCtas"));
    setPosicion(TPosicion::Principal);
    EdtCodDesde = soloLectura(this, "EdtCodDesde", 10);
    EdtNombreDesde = soloLectura(this, "EdtNombreDesde", 40);
    EdtCodHacia = soloLectura(this, "EdtCodHacia", 10);
    EdtNombreHacia = soloLectura(this, "EdtNombreHacia", 40);
    // The suffixes give the two panels different control names, which the dialog needs because
    // both hold the same kinds of fields.
    SaldosDesde = crearPanel(this, "Desde");
    SaldosHacia = crearPanel(this, "Hacia");
    CrearBotones(this,
        { { BtnElegirDesde, "BtnElegirDesde", QStringLiteral("...") },
            { BtnElegirHacia, "BtnElegirHacia", QStringLiteral("...") },
            { BtnVerCtaCteDesde, "BtnVerCtaCteDesde", QStringLiteral("&Ver Cta.Cte.") },
            { BtnVerCtaCteHacia, "BtnVerCtaCteHacia", QStringLiteral("&Ver Cta.Cte.") } });
    LblImporte = new QLabel(QStringLiteral("Importe"), this);
    LblImporteHacia = new QLabel(QStringLiteral("Importe destino"), this);
    EdtConcepto = CrearEdit(this, "EdtConcepto", 80);
    conceptoCapitalizado(EdtConcepto);
    EdtImporte = CrearEditNumero(this, "EdtImporte", 16);
    EdtImporteHacia = CrearEditNumero(this, "EdtImporteHacia", 16);
    // The destination amount is derived from the source amount and the two currencies, so the user
    // can see it but not type it.
    EdtImporteHacia->setReadOnly(true);
    DtpFecha = CrearSelectorFecha(this, QStringLiteral("DtpFecha"));

    auto *desde = GrupoFilas(this, "GrpDesde", QStringLiteral("Cuenta Desde"),
        { { "Empresa", { EdtCodDesde, EdtNombreDesde, BtnElegirDesde } },
            { SaldosDesde.LblSaldoHoy, SaldosDesde.EdtSaldoHoy },
            { "Saldo Total Cta.Cte.", { SaldosDesde.EdtSaldoTotal, BtnVerCtaCteDesde } } });
    auto *hacia = GrupoFilas(this, "GrpHacia", QStringLiteral("Cuenta Hasta"),
        { { "Empresa", { EdtCodHacia, EdtNombreHacia, BtnElegirHacia } },
            { SaldosHacia.LblSaldoHoy, SaldosHacia.EdtSaldoHoy },
            { "Saldo Total Cta.Cte.", { SaldosHacia.EdtSaldoTotal, BtnVerCtaCteHacia } } });
    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Fecha", DtpFecha }, { "Concepto", EdtConcepto }, { LblImporte, EdtImporte },
            { LblImporteHacia, EdtImporteHacia } });
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(desde);
    raiz->addWidget(hacia);
    raiz->addWidget(datos);
    raiz->addLayout(FilaBotones());

    // textChanged fires on each keystroke and also when code sets the text, so the destination
    // amount does not lag behind the field.
    connect(EdtImporte, &QLineEdit::textChanged, this,
        &TFrmCtaCteMovimientoEntreCtas::CalcularImporteHacia);
    ConectarClics(this,
        { { BtnElegirDesde, [this] { elegir(true); } },
            { BtnElegirHacia, [this] { elegir(false); } },
            { BtnVerCtaCteDesde,
                [this] { ServiciosExternosEmpresas().MostrarCtaCteEmpresa(EmpDesde); } },
            { BtnVerCtaCteHacia,
                [this] { ServiciosExternosEmpresas().MostrarCtaCteEmpresa(EmpHacia); } } });
}

// Fills both sides, the amount labels and the date. elegir calls it again with one new company and
// the member of the other side, so a parameter may be the very member it is assigned to; that
// self-assignment changes nothing.
void TFrmCtaCteMovimientoEntreCtas::Preparar(const TREmpresa &desde, const TREmpresa &hacia)
{
    EmpDesde = desde;
    EmpHacia = hacia;
    const QString divDesde = abreviatura(desde);
    const QString divHacia = abreviatura(hacia);
    EdtCodDesde->setText(desde.Codigo);
    EdtNombreDesde->setText(desde.Nombre);
    SaldosDesde.Mostrar(desde, divDesde);
    EdtCodHacia->setText(hacia.Codigo);
    EdtNombreHacia->setText(hacia.Nombre);
    SaldosHacia.Mostrar(hacia, divHacia);
    LblImporte->setText(QStringLiteral("Importe ") + divDesde);
    LblImporteHacia->setText(QStringLiteral("Importe destino ") + divHacia);
    // Read again on each call, so changing an account starts over from the server's current date
    // and time.
    Hora = GetFechaHoraServidor();
    DtpFecha->setDate(FechaAQDate(Hora));
    // Needed because a change of company can change the currencies without touching the amount's
    // text, and then textChanged does not fire.
    CalcularImporteHacia();
}

// An amount that cannot be read counts as zero, so the destination falls to zero while the field
// is empty or half typed. The result is for display: the recording call receives the source
// amount, not this one.
void TFrmCtaCteMovimientoEntreCtas::CalcularImporteHacia()
{
    VImporteHacia = ImporteDestinoMovimiento(GetDivisaEmpresaXId(EmpDesde.IdEmpresa),
        GetDivisaEmpresaXId(EmpHacia.IdEmpresa), importeTipeado(EdtImporte).value_or(TImporte()));
    EdtImporteHacia->setText(ImporteConMascara(VImporteHacia));
}

// Replaces one side of the transfer and keeps the other. Cancelling the browser, or an answer
// without a company, leaves both as they were.
void TFrmCtaCteMovimientoEntreCtas::elegir(bool desde)
{
    TREmpresa e;
    if (MostrarEmpresas(QString(), TEmpresasOrdenadasX::EmpOrdXCodigo, false,
            ClasesEmpresa(QStringLiteral("*")), e)
            != QMessageBox::Ok
        || e.IdEmpresa == 0)
        return;
    if (!desde && VerificarEmpresaBloqueada(e.IdEmpresa, true))
        return;
    if (desde)
        Preparar(e, EmpHacia);
    else
        Preparar(EmpDesde, e);
}

// The second check runs only if the concept is present, so the user gets one notice at a time.
bool TFrmCtaCteMovimientoEntreCtas::Validar()
{
    return !faltaConcepto(EdtConcepto) && !faltaImporte(EdtImporte);
}

namespace {

// A company of any class, asked again while the one chosen is blocked; false when cancelled.
bool pedirCuenta(const QString &titulo, TREmpresa &e)
{
    for (;;) {
        // Emptied on each turn so that the question does not start from the blocked company just
        // refused.
        e = TREmpresa();
        if (IngresarCodigoEmpresa(titulo, e, true, ClasesEmpresa(QStringLiteral("*")))
            != QMessageBox::Ok)
            return false;
        if (!VerificarEmpresaBloqueada(e.IdEmpresa, true))
            return true;
    }
}

} // namespace

void MostrarCtaCteMovimientoEntreCtas()
{
    TEnterComoTabGuard enter(true);
    TREmpresa desde, hacia;
    // Cancelling the first question skips the second, and nothing has been opened or recorded by
    // then.
    if (!pedirCuenta(QStringLiteral("Desde la Cta.Cte "), desde)
        || !pedirCuenta(QStringLiteral("Hasta la Cta.Cte "), hacia))
        return;
    TDialogoTemporal<TFrmCtaCteMovimientoEntreCtas> f(PropietarioDialogo());
    f->Preparar(desde, hacia);
    if (f.Ejecutar() != QMessageBox::Ok)
        return;
    // The companies are taken from the form, not from the local records, because the "..." buttons
    // may have changed either of them since Preparar. The concept is trimmed and capitalised here,
    // as Movimiento does for a single debit or credit.
    GrabarMovimientoEntreCtas(f->EmpDesde, f->EmpHacia,
        PrimeraLetraMayuscula(f->EdtConcepto->text().trimmed()),
        importeTipeado(f->EdtImporte).value_or(TImporte()),
        UnirFechaYHora(QDateAFecha(f->DtpFecha->date()), f->Hora));
}

// ---- Menu -------------------------------------------------------------------------------------

namespace {

// A bank of class 'B' asked first, then the movement on its account.
void movimientoBancario(TMovimientoManual tipo)
{
    TREmpresa banco;
    const QString titulo = tipo == TMovimientoManual::Debito
        ? QStringLiteral("Débito en Cta Banco")
        : QStringLiteral("Crédito en Cta.Banco");
    // The bank passed on has an id, so the first turn of MostrarCtaCteDebitoCredito goes to its
    // checks without asking for a company.
    if (IngresarCodigoEmpresa(titulo, banco, false, ClasesEmpresa(QStringLiteral("B")))
        == QMessageBox::Ok)
        MostrarCtaCteDebitoCredito(tipo, banco);
}

} // namespace

void RegistrarMovimientosManuales()
{
    using M = TMovimientoManual;
    // The lambdas capture nothing, which lets them convert to the plain function pointers of this
    // table; one with a capture would not compile here. The empty company has an id of 0, which
    // makes the functions called ask for one.
    static const std::pair<const char *, void (*)()> kComandos[] = {
        { "ActEmpCtaCteDebito", [] { MostrarCtaCteDebitoCredito(M::Debito, TREmpresa()); } },
        { "ActEmpCtaCteCredito", [] { MostrarCtaCteDebitoCredito(M::Credito, TREmpresa()); } },
        { "ActEmpCtaCteDebitoMultiple",
            [] { MostrarCtaCteDebitoCreditoMulti(M::Debito, TREmpresa()); } },
        { "ActEmpCtaCteCreditoMultiple",
            [] { MostrarCtaCteDebitoCreditoMulti(M::Credito, TREmpresa()); } },
        { "ActEmpCtaCteMovimiento", [] { MostrarCtaCteMovimientoEntreCtas(); } },
        { "ActBancosDebito", [] { movimientoBancario(M::Debito); } },
        { "ActBancosCredito", [] { movimientoBancario(M::Credito); } },
    };
    // The names are string literals that last as long as the program, so wrapping them without a
    // copy is enough.
    for (const auto &[nombre, comando] : kComandos)
        FijarComandoMenu(QLatin1String(nombre), comando);
}
