/*
 * Drives one dialog that views stored financing parameters, simulates over a caller's record, or
 * generates a new financing for a company. Mostrar keeps the record in FParam and fills the
 * controls from it; Parametros goes the other way, laying the controls over a copy of FParam, so
 * fields without a control survive the round trip. The functions at the end check that the
 * entity's conditions exist, pick the mode, call Mostrar before running the dialog, and take back
 * a row id or the edited fields. Leaving the dialog can itself store a row, so a cancelled run may
 * still bring back a new id.
 */
#include "accounts/pantalla/frmfinanciacionabm.h"

#include "accounts/pantalla/frmdatoscondicionesfinanciacion.h"
#include "accounts/saldosempresas.h"
#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/frmempresasmuestra.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/editmayusculas.h"
#include "foundation/editnumero.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmmemodlg.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/mensajes.h"
#include "foundation/rechazocampo.h"
#include "foundation/teclasform.h"
#include "invoicing/interfacesfacturador.h"
#include "session/comandosmenu.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/navegadorcomprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A null currency counts as 'P', the same fallback Mostrar uses for its list, so the text and the
// form name the same currency.
QString simbolo(QChar divisa)
{
    return ServiciosFacturador().GetNombreAbrDivisa(divisa.isNull() ? QLatin1Char('P') : divisa);
}

// Both parts are cut before they are padded, which keeps the width fixed: 25 for the label, 3 for
// the separator and 15 for the value, 43 characters in all. The colons line up in a fixed-width
// font.
QString linea(const QString &etiqueta, const QString &valor)
{
    return etiqueta.left(25).leftJustified(25) + QStringLiteral(" : ")
        + valor.left(15).rightJustified(15);
}

} // namespace

QString TextoSimulacion(const TRFinanciacionParametros &p, const QString &simbolo, TDateTime hasta,
    const TImporte &interes)
{
    // The interest as a percentage of the amount, multiplied before dividing: interest 125 on 1000
    // gives 12500 / 1000, shown as 12.50. An amount of zero takes the fixed 100 instead, since
    // there is nothing to divide by.
    const TImporte diferencia = p.Importe.EsCero()
        ? TImporte(100)
        : (interes * 100).Entre(p.Importe, importes::ModoCalculo);
    const QString dos = QStringLiteral("0.00");
    // An application other than the monthly one is labelled as daily, so an empty or unknown value
    // still gets a readable line.
    return QStringList {
        linea(QStringLiteral("Importe a Financiar"),
            simbolo + u' ' + FormatearNumero(dos, p.Importe)),
        linea(QStringLiteral("Tasa de Interes ")
                + (p.Aplicacion == kAplicacionMensual ? kAplicacionMensual : kAplicacionDiaria),
            QStringLiteral("% ") + FormatearNumero(QStringLiteral("0.0000"), p.PorcInteres)),
        linea(QStringLiteral("Intereses al ")
                + FechaAQDate(hasta).toString(QStringLiteral("dd/MM/yyyy")),
            simbolo + u' ' + FormatearNumero(dos, interes)),
        linea(QStringLiteral("Total Diferencia "),
            QStringLiteral("% ") + FormatearNumero(dos, diferencia)),
    }
        .join(u'\r');
}

TFrmFinanciacionABM::TFrmFinanciacionABM(QWidget *owner, TModoFinanciacion modo)
    : TFrmDlgBase(owner, QStringLiteral("Parámetros de Financiación"), true)
    , Modo(modo)
    , NuevaFin(modo != TModoFinanciacion::Ver)
{
    setObjectName(QStringLiteral("FrmFinanciacionABM"));
    GrpEmpresa = CrearGrupo(this, QStringLiteral("Empresa"), "GrpEmpresa");
    EdtCodigoEmpresa = CrearEdit(this, "EdtCodigoEmpresa", 10);
    LblNombreEmpresa = CrearControl<QLabel>(this, "LblNombreEmpresa");
    LblSaldoEmpresa = CrearControl<QLabel>(this, "LblSaldoEmpresa");
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    BtnBuscarEmpresa = CrearBoton(this, "BtnBuscarEmpresa", QStringLiteral("&Buscar Empresa [F3]"));
    BtnVerCtaCte = CrearBoton(this, "BtnVerCtaCte", QStringLiteral("..."));
    BtnVerCtaCte->setToolTip(QStringLiteral("Ver Cta.Cte."));
    // A Qt widget that already has a layout refuses a second one, so the group's present layout
    // has to go before the rows are laid out in it.
    delete GrpEmpresa->layout();
    DisponerFilas(GrpEmpresa,
        { { "Código", { EdtCodigoEmpresa, BtnBuscarEmpresa } }, { "Nombre", LblNombreEmpresa },
            { "Cta.Cte. :", { LblSaldoEmpresa, BtnVerCtaCte } } });

    EdtPorcInteres = CrearEditNumero(this, "EdtPorcInteres", 12);
    EdtImporte = CrearEditNumero(this, "EdtImporte", 16);
    CrearListasInteres(this, CmbMetodo, CmbAplicacion);
    CmbDivisa = CrearCombo(this, "CmbDivisa");
    DtpFecha = CrearSelectorFecha(this, QStringLiteral("DtpFecha"));
    DtpFechaCancela = CrearSelectorFecha(this, QStringLiteral("DtpFechaCancela"));
    ChkCancela
        = CrearControl<QCheckBox>(this, "ChkCancela", QStringLiteral("Limite de Cancelación"));
    auto *central = CrearControl<QWidget>(this, "PnlCentral");
    DisponerFilas(central,
        { { "Tasa Interes", EdtPorcInteres }, { "Metodo Financiación", CmbMetodo },
            { "Aplicación", CmbAplicacion }, { "Divisa Financiación", CmbDivisa },
            { "Importe a Financiar", EdtImporte }, { "Fecha", DtpFecha },
            { "", { ChkCancela, DtpFechaCancela } } });

    Tabs = new QTabWidget(this);
    MemObservacion = CrearControl<QPlainTextEdit>(this, "MemObservacion");
    Tabs->addTab(MemObservacion, QStringLiteral("Observación"));
    // The page is kept as a member because seguirAplicacion finds its tab by this widget, not by a
    // fixed position. Adding or moving tabs does not break that lookup.
    TabDias = new QWidget(this);
    CrearCasillasDias(TabDias, new QVBoxLayout(TabDias), ChkDias);
    Tabs->addTab(TabDias, QStringLiteral("Dias de aplicación"));

    CrearBotones(this,
        { { BtnSimular, "BtnSimular", QStringLiteral("Simulación de calculo [F7]") },
            { BtnGenerar, "BtnGenerar", QStringLiteral("&Generar Financiación") },
            { BtnNuevos, "BtnNuevos", QStringLiteral("Nuevos Parámetros") } });
    BtnCancelar->setText(QStringLiteral("Salir"));
    // Inserting at 0, 1 and 2 puts these buttons, in this order, ahead of those the base form
    // already has in its row.
    int i = 0;
    for (QPushButton *b : { BtnSimular, BtnGenerar, BtnNuevos })
        FilaBotones()->insertWidget(i++, b);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(StatusBar);
    raiz->addWidget(GrpEmpresa);
    raiz->addWidget(central);
    raiz->addWidget(Tabs);
    raiz->addLayout(FilaBotones());

    // What each mode offers: a new financing has the company group, the simulation and Generar;
    // viewing has the simulation and BtnNuevos; the simulator has Aceptar in place of the
    // simulation button, and F7 accepts there. BtnCancelar is left alone in the three of them.
    GrpEmpresa->setVisible(Modo == TModoFinanciacion::Nueva);
    BtnGenerar->setVisible(Modo == TModoFinanciacion::Nueva);
    BtnNuevos->setVisible(Modo == TModoFinanciacion::Ver);
    BtnAceptar->setVisible(Modo == TModoFinanciacion::Simulador);
    BtnSimular->setVisible(Modo != TModoFinanciacion::Simulador);
    // Viewing starts with the fields disabled, and NuevosParametros is what enables them later.
    habilitar(NuevaFin);

    // This signal also fires when code changes the index, so the weekday tab follows Mostrar as
    // well as the user.
    connect(CmbAplicacion, &QComboBox::currentIndexChanged, this,
        &TFrmFinanciacionABM::seguirAplicacion);
    connect(ChkCancela, &QCheckBox::toggled, DtpFechaCancela, &QWidget::setEnabled);
    ConectarClics(this,
        { { BtnSimular, &TFrmFinanciacionABM::Simular },
            { BtnGenerar, &TFrmFinanciacionABM::Generar },
            { BtnNuevos, &TFrmFinanciacionABM::NuevosParametros },
            { BtnBuscarEmpresa, &TFrmFinanciacionABM::BuscarEmpresa } });
    MayusculasAlEditar(EdtCodigoEmpresa);
    // Fires when the field is left or Enter is pressed, not on each letter, so the company is
    // looked up once the code is complete.
    connect(EdtCodigoEmpresa, &QLineEdit::editingFinished, this,
        [this] { TomarEmpresa(EdtCodigoEmpresa->text().trimmed()); });
    // E is read at the moment of the click, so the button follows the last company taken by
    // TomarEmpresa.
    connect(BtnVerCtaCte, &QPushButton::clicked, this,
        [this] { ServiciosExternosEmpresas().MostrarCtaCteEmpresa(E); });
    // Any edit after new parameters were asked for is offered for saving on leaving.
    const auto marcar = [this] { m_modificado = true; };
    // textEdited, activated and clicked are raised by the user and not by setText or setChecked,
    // so filling the form does not mark it through them. dateChanged and textChanged also fire
    // when code sets the value, which is why Mostrar clears the mark at its end.
    for (QLineEdit *e : { EdtPorcInteres, EdtImporte })
        connect(e, &QLineEdit::textEdited, this, marcar);
    for (QComboBox *c : { CmbMetodo, CmbAplicacion, CmbDivisa })
        connect(c, &QComboBox::activated, this, marcar);
    for (QDateEdit *d : { DtpFecha, DtpFechaCancela })
        connect(d, &QDateEdit::dateChanged, this, marcar);
    connect(ChkCancela, &QCheckBox::clicked, this, marcar);
    for (QCheckBox *c : ChkDias)
        connect(c, &QCheckBox::clicked, this, marcar);
    connect(MemObservacion, &QPlainTextEdit::textChanged, this, marcar);
    // The list has to be filled before Mostrar runs, because Mostrar selects the record's currency
    // in it.
    LlenarDivisasFinanciacion(CmbDivisa);
}

void TFrmFinanciacionABM::habilitar(bool editable)
{
    for (QWidget *w : std::initializer_list<QWidget *> { EdtPorcInteres, EdtImporte, CmbMetodo,
             CmbAplicacion, CmbDivisa, DtpFecha, ChkCancela, MemObservacion, BtnVerCtaCte })
        w->setEnabled(editable);
    for (QCheckBox *c : ChkDias)
        c->setEnabled(editable);
    // The limit date needs both conditions: an editable form and the box ticked. Enabling it with
    // the other fields would open a date that does not apply.
    DtpFechaCancela->setEnabled(editable && ChkCancela->isChecked());
}

// The weekday tab is hidden, not emptied, when the application is not daily. The boxes keep their
// ticks, and Parametros reads them in either case.
void TFrmFinanciacionABM::seguirAplicacion()
{
    Tabs->setTabVisible(
        Tabs->indexOf(TabDias), CmbAplicacion->currentData().toString() == kAplicacionDiaria);
}

// Fills the form from a record. NuevaFin must already have its final value, because it decides
// here whether the limit date can be edited.
void TFrmFinanciacionABM::Mostrar(const TRFinanciacionParametros &p)
{
    FParam = p;
    EdtPorcInteres->setText(FormatearNumero(QStringLiteral("#,##0.0000"), p.PorcInteres));
    EdtImporte->setText(FormatearNumero(QStringLiteral("0.00"), p.Importe));
    ElegirEnCombo(CmbMetodo, p.Metodo);
    ElegirEnCombo(CmbAplicacion, p.Aplicacion);
    ElegirEnCombo(CmbDivisa, QString(p.Divisa.isNull() ? QLatin1Char('P') : p.Divisa));
    DtpFecha->setDate(FechaAQDate(p.Fecha));
    DtpFechaCancela->setDate(FechaAQDate(p.FechaCancela));
    ChkCancela->setChecked(p.Cancela);
    MemObservacion->setPlainText(p.Observacion);
    MostrarDiasInteres(p, ChkDias);
    // Setting the box above may have raised toggled, whose connection enables the date from the
    // tick alone. This line comes later to put NuevaFin back into the decision, so a row that is
    // only viewed keeps its date disabled.
    DtpFechaCancela->setEnabled(NuevaFin && p.Cancela);
    // Called directly because the list raises no signal when the record's application was already
    // the current one, as can happen on the first fill.
    seguirAplicacion();
    // Must stay last: setting the dates and the observation above fires the connections that mark
    // the form as changed.
    m_modificado = false;
}

// Starts from FParam so that values without a control, such as the ids, the state and the
// currency's rate, are carried along. A rate or amount that cannot be read becomes zero, which
// importeYTasa then rejects.
TRFinanciacionParametros TFrmFinanciacionABM::Parametros() const
{
    TRFinanciacionParametros p = FParam;
    p.PorcInteres = TasaTipeada(EdtPorcInteres).value_or(TImporte());
    const auto importe = TImporte::ParseUsuario(EdtImporte->text());
    // Extra decimals are cut, not rounded: 100.999 is taken as 100.99.
    p.Importe = importes::TruncarDecimales(2, importe.value_or(TImporte()));
    p.Metodo = CmbMetodo->currentData().toString();
    p.Aplicacion = CmbAplicacion->currentData().toString();
    p.Divisa = DivisaElegida(CmbDivisa);
    p.Fecha = QDateAFecha(DtpFecha->date());
    p.Cancela = ChkCancela->isChecked();
    p.FechaCancela = QDateAFecha(DtpFechaCancela->date());
    p.Observacion = MemObservacion->toPlainText();
    LeerDiasInteres(ChkDias, p);
    return p;
}

// Starts from the stored row of IdFinanParam, not from the controls. Nothing is stored here; the
// new row is written by reject if the user agrees on leaving.
void TFrmFinanciacionABM::NuevosParametros()
{
    TRFinanciacionParametros actual;
    CargarFinanciacionParam(IdFinanParam, actual);
    TRFinanciacionParametros nuevo = actual;
    // A new row: its own id, rate of the currency and observation.
    nuevo.IdFinanciacionParam = 0;
    // With both ids at zero the copy is no longer tied to the row or the voucher it was taken
    // from.
    nuevo.IdCompFinanciacion = 0;
    nuevo.CotizacionDivisa = GetValorDivisa(nuevo.Divisa);
    nuevo.CalculaPorVenc = false;
    nuevo.Observacion.clear();
    nuevo.Estado = 20;
    // Set before Mostrar, which reads it to decide whether the limit date is enabled.
    NuevaFin = true;
    Mostrar(nuevo);
    habilitar(true);
    // Set after Mostrar, which clears it. Leaving at once, without touching a field, therefore
    // still offers to save the new row.
    m_modificado = true;
}

// Reads through Parametros, so empty or unreadable text counts as zero here. The amount is checked
// first, and the user gets one notice at a time.
bool TFrmFinanciacionABM::importeYTasa()
{
    const TRFinanciacionParametros p = Parametros();
    if (p.Importe.EsCero())
        return RechazarCampo(
            EdtImporte, QStringLiteral("Debe indicar un Importe"), TAvisoCampo::Informacion);
    if (p.PorcInteres.EsCero())
        return RechazarCampo(
            EdtPorcInteres, QStringLiteral("Debe indicar un Interes"), TAvisoCampo::Informacion);
    return true;
}

// Works on a copy of the controls and shows the result as text; neither the form nor a stored row
// changes. The date proposed is one year from today and can be changed before calculating.
void TFrmFinanciacionABM::Simular()
{
    if (!importeYTasa())
        return;
    TDateTime hasta = SumarAnios(1, Hoy());
    if (PedirFecha(QStringLiteral("Calcular interes al"), hasta) != QMessageBox::Ok)
        return;
    const TRFinanciacionParametros p = Parametros();
    const TCalculoInteres c = CalcularInteres(p, Ahora(), hasta, p.Importe, 2);
    QString texto = TextoSimulacion(p, simbolo(p.Divisa), hasta, c.Interes);
    PedirNota(QStringLiteral("Simulación de calculo"), true, texto);
}

// Loads into a local record so that E changes only once the outcome is known. An empty code leaves
// the current company as it is, an unknown one empties E and disables Generar, and one without a
// current account empties E as well.
void TFrmFinanciacionABM::TomarEmpresa(const QString &codigo)
{
    if (codigo.isEmpty())
        return;
    TREmpresa e;
    if (!CargarEmpresa(EmpOrdXCodigo, codigo, e)) {
        StatusBar->setText(QStringLiteral("La Empresa \"%1\" no existe").arg(codigo));
        LblNombreEmpresa->clear();
        E = TREmpresa();
        BtnGenerar->setEnabled(false);
        return;
    }
    StatusBar->clear();
    // Undoes the disabling left by an unknown code. If the account check below fails, Generar can
    // still be pressed, but it finds E empty and opens the company browser.
    BtnGenerar->setEnabled(true);
    if (!e.CuentaCC) {
        MsjError(QStringLiteral("La Empresa debe tener Cuenta Corriente"));
        EdtCodigoEmpresa->clear();
        LblNombreEmpresa->clear();
        LblSaldoEmpresa->setText(QStringLiteral("Sin Cuenta"));
        E = TREmpresa();
        return;
    }
    E = e;
    // Parametros copies FParam, so the company has to be here too for the record it returns to
    // carry it.
    FParam.IdEmpresa = e.IdEmpresa;
    // Replaces what was typed with the code as stored. setText does not raise editingFinished, so
    // this does not start a second lookup.
    EdtCodigoEmpresa->setText(e.Codigo);
    LblNombreEmpresa->setText(e.Nombre);
    LblSaldoEmpresa->setText(simbolo(GetDivisaEmpresaXId(e.IdEmpresa)) + u' '
        + FormatearNumero(QStringLiteral("0.00"), GetSaldoEmpresa(e.IdEmpresa)));
}

// Hands just the code to TomarEmpresa, so a company chosen from the browser passes the same checks
// as a typed one.
void TFrmFinanciacionABM::BuscarEmpresa()
{
    TREmpresa e;
    if (MostrarEmpresas(QString(), TEmpresasOrdenadasX::EmpOrdXNombre, false,
            ClasesEmpresa(QStringLiteral("C")), e)
            == QMessageBox::Ok
        && e.IdEmpresa != 0)
        TomarEmpresa(e.Codigo.trimmed());
}

// Without a company it opens the browser and stops; the user presses the button again once one is
// chosen. The confirmation comes after the amount and rate checks, so it is not asked for values
// that would be refused.
void TFrmFinanciacionABM::Generar()
{
    if (E.IdEmpresa == 0) {
        MsjInformacion(QStringLiteral("Debe indicar una Empresa"));
        BuscarEmpresa();
        return;
    }
    if (!importeYTasa() || !MsjConfirmacion(QStringLiteral("Generar Financiación?")))
        return;
    TRFinanciacionParametros p = Parametros();
    p.IdEmpresa = E.IdEmpresa;
    // The user may have changed the currency since the record was loaded, so the rate is looked up
    // for the one chosen now.
    p.CotizacionDivisa = GetValorDivisa(p.Divisa);
    TRComprobante comp;
    // On failure the dialog stays open with the values typed, ready for another try.
    if (!GenerarFinanciacion(E, p, comp))
        return;
    // Read after the financing is generated, so that MostrarFinanciacionABM can return the id in
    // p. The dialog closes through accept directly because Validar returns false in this mode.
    FParam = p;
    IdFinanParam = p.IdFinanciacionParam;
    accept();
}

// SimularFinanciacion reads the edited values from FParam after the dialog closes, so they have to
// be gathered here.
bool TFrmFinanciacionABM::Validar()
{
    // Only the simulator accepts: the caller takes the values.
    FParam = Parametros();
    return Modo == TModoFinanciacion::Simulador;
}

bool TFrmFinanciacionABM::TeclaDialogo(QKeyEvent *ev)
{
    // Only the plain keys: with Shift, Ctrl or Alt they are not the shortcuts.
    return (ev->modifiers() == Qt::NoModifier
               && AtenderTecla(ev,
                   { { Qt::Key_F7,
                         [this] {
                             if (Modo == TModoFinanciacion::Simulador)
                                 Aceptar();
                             else
                                 Simular();
                         } },
                       // A company is looked for only while a new plan is being drawn.
                       { Qt::Key_F3,
                           [this] {
                               // Returning false leaves the key unattended, and it goes on to the
                               // base form.
                               if (Modo != TModoFinanciacion::Nueva)
                                   return false;
                               BuscarEmpresa();
                               return true;
                           } } }))
        || TFrmDlgBase::TeclaDialogo(ev);
}

// Offers to save only new parameters in viewing mode. Answering no, or a failed insert, still
// closes the form. IdFinanParam moves only on success: opened on row 7 and stored as row 9, the
// caller gets 9; if the insert fails it gets 7.
void TFrmFinanciacionABM::reject()
{
    if (Modo == TModoFinanciacion::Ver && NuevaFin && m_modificado
        && MsjConfirmacion(QStringLiteral("Guardar cambios en los parametros de financiación?"))) {
        TRFinanciacionParametros p = Parametros();
        if (InsertarFinanciacionParam(p))
            IdFinanParam = p.IdFinanciacionParam;
    }
    TFrmDlgBase::reject();
}

namespace {

// The entity's conditions, asked until they exist.
bool conCondiciones()
{
    TRDatosFinanciacion d;
    // The conditions form is opened at most once. The first failed load shows the message and the
    // form, the second load checks whether they were stored, and a second failure gives up.
    for (int intentos = 0; !CargarDatosFinanciacion(d); ++intentos) {
        if (intentos > 0)
            return false;
        MsjError(QStringLiteral(
            "Debe establecer configuración previamente antes de Generar una Financiación"));
        MostrarDatosCondicionesFinanciacion();
    }
    return true;
}

} // namespace

TModalResult MostrarFinanciacionABM(const QString &titulo, qint64 id, qint64 &idSalida)
{
    // Set before the first return, so a caller that is turned away gets its own id back.
    idSalida = id;
    if (!conCondiciones())
        return QMessageBox::Cancel;
    // The guard works for as long as it lives, so it has to be a named local that outlasts the
    // dialog.
    TEnterComoTabGuard enter(true);
    const TModoFinanciacion modo = id != 0 ? TModoFinanciacion::Ver : TModoFinanciacion::Nueva;
    TDialogoTemporal<TFrmFinanciacionABM> f(PropietarioDialogo(), modo);
    if (!titulo.isEmpty())
        f->setWindowTitle(titulo);
    TRFinanciacionParametros p;
    if (id != 0) {
        if (!CargarFinanciacionParam(id, p)) {
            MsjInformacion(QStringLiteral("Consulta sin Resultado."));
            return QMessageBox::Cancel;
        }
    } else {
        InicializarFinanciacionParam(0, p, Hoy());
    }
    // NuevosParametros loads its row by this id, so it has to be set before the dialog runs.
    f->IdFinanParam = id;
    f->Mostrar(p);
    const TModalResult r = f.Ejecutar();
    // Read whatever the result, because reject may have stored a new row on a cancelled run. The
    // form is tested first, as it may no longer exist after running.
    if (f.get())
        idSalida = f->IdFinanParam;
    return r;
}

TModalResult SimularFinanciacion(TRFinanciacionParametros &p)
{
    if (p.Importe.EsCero() || !conCondiciones())
        return QMessageBox::Cancel;
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmFinanciacionABM> f(PropietarioDialogo(), TModoFinanciacion::Simulador);
    f->Mostrar(p);
    if (f.Ejecutar() != QMessageBox::Ok || !f.get())
        return QMessageBox::Cancel;
    // The listed fields are copied one by one, so the rest of the caller's record, its observation
    // included, stays as it was passed.
    const TRFinanciacionParametros editado = f->FParam;
    p.Fecha = editado.Fecha;
    p.Cancela = editado.Cancela;
    p.FechaCancela = editado.FechaCancela;
    p.Metodo = editado.Metodo;
    p.Aplicacion = editado.Aplicacion;
    p.PorcInteres = editado.PorcInteres;
    p.Divisa = editado.Divisa;
    p.DiaVencimiento = editado.DiaVencimiento;
    // Assigns just the TDiasInteres part of the record, the weekdays, without touching the other
    // members of p.
    static_cast<TDiasInteres &>(p) = editado;
    p.Importe = editado.Importe;
    return QMessageBox::Ok;
}

void RegistrarPantallasFinanciacion()
{
    FijarComandoMenu(
        QStringLiteral("ActDatosFinanciacion"), [] { MostrarDatosCondicionesFinanciacion(); });
    FijarComandoMenu(QStringLiteral("ActCompFinanciacionABM"), [] {
        qint64 id = 0;
        MostrarFinanciacionABM(QString(), 0, id);
    });
    // The voucher browser opens this form through the function provided here, so this registration
    // has to run before the browser's command can work.
    ServiciosNavegadorComprobantes().MostrarFinanciacionComprobante.provide(
        [](qint32 id, const QString &titulo) {
            const qint64 param = GetIdFinanciacionParamComprobante(id);
            // Zero has to be stopped here: MostrarFinanciacionABM takes an id of 0 as a request
            // for a new financing, not as a missing row.
            if (param == 0) {
                MsjInformacion(QStringLiteral("Consulta sin Resultado."));
                return;
            }
            qint64 salida = 0;
            MostrarFinanciacionABM(titulo, param, salida);
        });
}
