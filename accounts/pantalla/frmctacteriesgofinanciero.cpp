/*
 * Presents a credit risk record as read-only amounts with a coloured verdict, and registers the
 * hooks and the menu command that lead to it. Mostrar copies the record, loads its company into E,
 * applies the branch options to the panels and fills the amounts. The list buttons read E when
 * they are clicked, so Mostrar has to run before the window is executed. Callers either bring a
 * finished record or give a company id, for which the record is first worked out with a zero
 * operation.
 */
#include "accounts/pantalla/frmctacteriesgofinanciero.h"

#include "accounts/pantalla/botonverctacte.h"
#include "accounts/riesgocredito.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresascodigo.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editnumero.h"
#include "foundation/kznumeros.h"
#include "invoicing/interfacesfacturador.h"
#include "session/comandosmenu.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *editImporte(QWidget *padre, const char *nombre)
{
    QLineEdit *e = CrearEditNumero(padre, nombre, 30);
    e->setReadOnly(true);
    return e;
}

// A panel of one caption, its amount and the button that lists what it sums.
QWidget *panel(
    QWidget *padre, const char *nombre, const char *titulo, QLineEdit *edit, QPushButton *boton)
{
    auto *p = CrearControl<QWidget>(padre, nombre);
    DisponerFilas(p, { { titulo, { edit, boton } } });
    return p;
}

// Replaces only the Base colour role on a copy of the palette, so the text and the other colours
// of the edit stay as they were.
void fondo(QLineEdit *e, const QColor &color)
{
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, color);
    e->setPalette(pal);
}

} // namespace

TFrmCtaCteRiesgoFinanciero::TFrmCtaCteRiesgoFinanciero(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Riesgo Financiero de Empresa"), true)
{
    setObjectName(QStringLiteral("FrmCtaCteRiesgoFinanciero"));
    setPosicion(TPosicion::Principal);
    LblTitulo = CrearControl<QLabel>(this, "LblTitulo");
    QFont f = LblTitulo->font();
    f.setBold(true);
    LblTitulo->setFont(f);
    EdtLimite = editImporte(this, "EdtLimite");
    EdtSaldo = editImporte(this, "EdtSaldo");
    EdtOperacion = editImporte(this, "EdtOperacion");
    EdtChqEnCartera = editImporte(this, "EdtChqEnCartera");
    EdtChqEntregados = editImporte(this, "EdtChqEntregados");
    EdtRemitos = editImporte(this, "EdtRemitos");
    EdtTotalUtilizado = editImporte(this, "EdtTotalUtilizado");
    EdtDisponible = editImporte(this, "EdtDisponible");
    LblDisponible = new QLabel(QStringLiteral("Crédito Disponible"), this);
    BtnVerCtaCte = CrearBoton(this, "BtnVerCtaCte", QStringLiteral("&Ver Cta.Cte."));
    BtnVerRemitos = CrearBoton(this, "BtnVerRemitos", QStringLiteral("..."));
    BtnVerRemitos->setToolTip(QStringLiteral("Ver Remitos No Facturados"));
    BtnVerChqEnCartera = CrearBoton(this, "BtnVerChqEnCartera", QStringLiteral("..."));
    BtnVerChqEnCartera->setToolTip(QStringLiteral("Ver Cheques en Cartera"));
    BtnVerChqEntregados = CrearBoton(this, "BtnVerChqEntregados", QStringLiteral("..."));
    BtnVerChqEntregados->setToolTip(
        QStringLiteral("Ver Cheques Recibidos de Empresa entregados a 3ros"));

    auto *fijos = new QWidget(this);
    DisponerFilas(fijos,
        { { "Límite Cta.Cte", EdtLimite }, { "Saldo Actual Cta.Cte", EdtSaldo },
            { "Operación Actual", EdtOperacion } });
    // Caption, amount and button share one container widget, so Mostrar can hide the three with a
    // single call and the layout closes the gap.
    PnlChqEnCartera
        = panel(this, "PnlChqEnCartera", "Cheques en Cartera", EdtChqEnCartera, BtnVerChqEnCartera);
    PnlChqEntregadosA3ros = panel(this, "PnlChqEntregadosA3ros", "Cheques Entregados a 3ros",
        EdtChqEntregados, BtnVerChqEntregados);
    PnlRemNoFact = panel(this, "PnlRemNoFact", "Remitos no facturados", EdtRemitos, BtnVerRemitos);
    auto *totales = new QWidget(this);
    DisponerFilas(totales,
        { { "Total Crédito Utilizado", EdtTotalUtilizado }, { LblDisponible, EdtDisponible } });

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(LblTitulo);
    for (QWidget *w : { fijos, PnlChqEnCartera, PnlChqEntregadosA3ros, PnlRemNoFact, totales })
        raiz->addWidget(w);
    PonerBotonVerCtaCte(this, raiz, BtnVerCtaCte, E);
    BtnCancelar->setVisible(false);

    // The lambda captures the window and not the company, so it lists the vouchers of whichever
    // company E holds at the time of the click.
    connect(BtnVerRemitos, &QPushButton::clicked, this, [this] {
        SetOfTipoComprobante tipos;
        tipos.incluir(25);
        SetOfEstadoComprobante estados;
        estados.incluir(8);
        TRComprobante comp;
        MostrarComprobantes(QStringLiteral("Remitos No Facturados ") + E.Nombre, false, true,
            qint32(E.IdEmpresa), tipos, estados, comp);
    });
    // Both cheque buttons open the same list; the flag is false for cheques still in the portfolio
    // and true for those handed to third parties.
    connect(BtnVerChqEnCartera, &QPushButton::clicked, this,
        [this] { ServiciosRiesgoCredito().MostrarChequesRiesgo(E, false); });
    connect(BtnVerChqEntregados, &QPushButton::clicked, this,
        [this] { ServiciosRiesgoCredito().MostrarChequesRiesgo(E, true); });
}

void TFrmCtaCteRiesgoFinanciero::Mostrar(const TRRiesgoCredito &riesgo)
{
    Riesgo = riesgo;
    // E is emptied first, so a record without a company id does not keep the name and currency of
    // the one shown before.
    E = TREmpresa();
    if (riesgo.IdEmpresa != 0)
        CargarEmpresa(EmpOrdXId, riesgo.IdEmpresa, E);
    setWindowTitle(QStringLiteral("Riesgo Financiero de Empresa ") + E.Nombre);
    // The options decide visibility only. The total further down adds the amounts of the record
    // whether or not their panels are shown.
    PnlChqEnCartera->setVisible(OpcionSucursal("ChequearLimiteCtaCteCChqCartera"));
    PnlChqEntregadosA3ros->setVisible(OpcionSucursal("ChequearLimiteCtaCteCChqEntregado"));
    PnlRemNoFact->setVisible(OpcionSucursal("ChequearLimiteCtaCteCRemitosNF"));

    const QString mascara = GetMascaraImporte();
    // A company without a currency is shown under the code 'P'. The resulting abbreviation goes in
    // front of the limit and the balance and into the caption of the available credit; the other
    // amounts are plain numbers.
    const QString divisa
        = ServiciosFacturador().GetNombreAbrDivisa(E.Divisa.isNull() ? QLatin1Char('P') : E.Divisa);
    const auto cifra = [&](const TImporte &x) { return FormatearNumero(mascara, x); };
    EdtLimite->setText(divisa + u' ' + cifra(riesgo.LimiteCtaCte));
    EdtSaldo->setText(divisa + u' ' + cifra(riesgo.SaldoCtaCte));
    EdtOperacion->setText(cifra(riesgo.ImporteOperacion));
    EdtChqEnCartera->setText(cifra(riesgo.ChequesEnCartera));
    EdtChqEntregados->setText(cifra(riesgo.ChequesEntregados));
    EdtRemitos->setText(cifra(riesgo.RemitosNoFacturados));
    // The total is worked out here from five amounts and the limit plays no part in it: a balance
    // of 700, an operation of 100, cheques of 50 and 0 and delivery notes of 150 give 1000.
    EdtTotalUtilizado->setText(cifra(riesgo.SaldoCtaCte + riesgo.ImporteOperacion
        + riesgo.ChequesEnCartera + riesgo.ChequesEntregados + riesgo.RemitosNoFacturados));
    // Taken from the record as it comes, not recomputed as the limit minus the total above, so
    // whoever fills the record is responsible for both agreeing.
    EdtDisponible->setText(cifra(riesgo.CreditoDisponible));
    LblDisponible->setText(QStringLiteral("Crédito Disponible ") + divisa);
    // Exactly 0 already counts as exceeded, and 0.01 is enough for the green verdict. Each branch
    // sets the text, its colour and the background, so showing another record in the same window
    // leaves nothing of the previous verdict.
    if (riesgo.CreditoDisponible <= TImporte()) {
        LblTitulo->setText(QStringLiteral("La Empresa EXCEDE el Límite de Crédito."));
        LblTitulo->setStyleSheet(QStringLiteral("color: red;"));
        fondo(EdtDisponible, QColor(255, 128, 128));
    } else {
        LblTitulo->setText(QStringLiteral("La Empresa posee Crédito Disponible"));
        LblTitulo->setStyleSheet(QStringLiteral("color: green;"));
        fondo(EdtDisponible, QColor(192, 220, 192));
    }
}

TModalResult MostrarCtaCteRiesgoFinanciero(const TRRiesgoCredito &riesgo)
{
    // Declared before the dialog, the guard is destroyed after it and so covers the whole modal
    // run.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmCtaCteRiesgoFinanciero> f(PropietarioDialogo());
    f->Mostrar(riesgo);
    return f.Ejecutar();
}

void MostrarRiesgoFinancieroEmpresa(qint64 idEmpresa)
{
    TRRiesgoCredito riesgo;
    // The return value is not used, because the window shows the record whatever the verdict. The
    // null currency and the zero amount stand for having no operation in progress.
    VerificarLimiteCredito(qint32(idEmpresa), QChar(), riesgo, TImporte());
    // A company without a current account still shows, all in zeros, under its own name.
    riesgo.IdEmpresa = qint32(idEmpresa);
    MostrarCtaCteRiesgoFinanciero(riesgo);
}

void RegistrarRiesgoCredito()
{
    TServiciosTerminacion &t = ServiciosTerminacion();
    // The hook passes the amount before the record while the function takes it after, so the
    // lambda swaps the last two arguments. The record is a reference, and the caller reads the
    // outcome from it.
    t.VerificarLimiteCredito.provide(
        [](qint32 idEmpresa, QChar divisa, const TImporte &importe, TRRiesgoCredito &riesgo) {
            return VerificarLimiteCredito(idEmpresa, divisa, riesgo, importe);
        });
    // The modal result is dropped here, so users of this hook cannot tell how the window was
    // closed.
    t.MostrarCtaCteRiesgoFinanciero.provide(
        [](const TRRiesgoCredito &riesgo) { MostrarCtaCteRiesgoFinanciero(riesgo); });
    ServiciosExternosEmpresas().MostrarRiesgoFinancieroEmpresa.provide(
        [](const TREmpresa &e) { MostrarRiesgoFinancieroEmpresa(e.IdEmpresa); });
    // The command first asks for a company; any answer other than Ok ends it without opening the
    // window.
    FijarComandoMenu(QStringLiteral("ActEmpCtaCteRiesgoFinanciero"), [] {
        TREmpresa e;
        if (IngresarCodigoEmpresa(
                QStringLiteral("Riesgo Financiero"), e, true, ClasesEmpresa(QStringLiteral("*")))
            == QMessageBox::Ok)
            MostrarRiesgoFinancieroEmpresa(e.IdEmpresa);
    });
}
