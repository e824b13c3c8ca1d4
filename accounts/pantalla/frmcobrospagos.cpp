/*
 * Holds the three dialogs of a collection or payment: the amount to apply, its distribution over
 * unpaid vouchers, and the composition of the means that cover it. The last two work directly on a
 * model passed by reference: they copy what was typed into it, let it calculate, and repaint from
 * it. Steps are chained through Resultado, where 1 accepts, 2 cancels and 3 goes back, because
 * cancelling and going back both close a dialog by rejecting it. Recording happens at the end of
 * the composition, when Terminar calls GrabarCobroPago.
 */
#include "accounts/pantalla/frmcobrospagos.h"

#include "accounts/conformacioncobro.h"
#include "accounts/grabacioncobro.h"
#include "accounts/imputacionimpagos.h"
#include "accounts/pantalla/paginamedio.h"
#include "companies/empresa.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "foundation/teclasform.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/terminacionfacturador.h"
#include "session/permisos.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/divisassucursal.h"
#include "vouchers/numeracion/periodoactivo.h"
#include "vouchers/pantalla/editimporte.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const TImporte kMaximoImporte { 999999999999LL };

QLineEdit *soloLectura(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *e = new QLineEdit(texto, padre);
    e->setObjectName(QLatin1String(nombre));
    e->setReadOnly(true);
    return e;
}

// The sign is shown as a word: a balance of -150 reads as 150 "Acreedor" and one of 150 as
// "Deudor". Zero gets no word.
QString textoSaldo(const TImporte &saldo)
{
    if (saldo.EsCero())
        return TEditImporte::TextoAgrupado(saldo);
    return TEditImporte::TextoAgrupado(saldo.Abs())
        + (saldo.EsNegativo() ? QStringLiteral(" Acreedor") : QStringLiteral(" Deudor"));
}

// Leaves the step without writing anything once the user confirms: result 2.
template <class TDialogo> void CancelarSiConfirma(TDialogo &d)
{
    // Works for a dialog with an accessible Resultado and reject(). Answering no leaves the dialog
    // open with its data; answering yes sets the result before closing, since the caller reads it
    // as soon as the dialog ends.
    if (!MsjConfirmacion(QStringLiteral("Cancela la operación?.")))
        return;
    d.Resultado = 2;
    d.reject();
}

// "Volver" goes back to the previous step: result 3.
template <class TDialogo> void ConectarVolver(TDialogo *d, QPushButton *volver)
{
    // Unlike cancelling, going back asks for no confirmation.
    QObject::connect(volver, &QPushButton::clicked, d, [d] {
        d->Resultado = 3;
        d->reject();
    });
}

// The step's dialog over its model; 2 when it could not be shown.
template <class TDialogo, class TModelo> int ResultadoDialogo(TModelo &modelo)
{
    // The dialog's own Resultado is returned instead of the modal result, which could not tell
    // "back" from "cancel". The pointer is tested after running because the dialog may no longer
    // exist by then. Changes made to the model remain in it whatever the result.
    TDialogoTemporal<TDialogo> f(PropietarioDialogo(), modelo);
    f.Ejecutar();
    return f.get() ? f->Resultado : 2;
}

} // namespace

// ---- Amount to apply ----------------------------------------------------------------------------

TFrmEmpresaImporteAImputar::TFrmEmpresaImporteAImputar(
    QWidget *owner, const TREmpresa &empresa, const TImporte &importe)
    : TFrmDlgBase(owner, QStringLiteral("Importe a Imputar"), true)
    , m_empresa(empresa)
{
    setObjectName(QStringLiteral("FrmEmpresaImporteAImputar"));
    EditCod = soloLectura(this, "EditCod", empresa.Codigo);
    EditNom = soloLectura(this, "EditNom", empresa.Nombre);
    LblSaldoCtaCte = CrearControl<QLabel>(this, "LblSaldoCtaCte");
    LblSaldoCtaCte->setText(textoSaldo(empresa.SaldoCtaCteTMP));
    // The colours follow the company's side of the account: green when it has credit, red when it
    // owes, the default colour at zero.
    LblSaldoCtaCte->setStyleSheet(empresa.SaldoCtaCteTMP.EsNegativo()
            ? QStringLiteral("color: green")
            : (empresa.SaldoCtaCteTMP.EsCero() ? QString() : QStringLiteral("color: red")));
    LblImpAImputar = CrearControl<QLabel>(this, "LblImpAImputar");
    LblImpAImputar->setText(QStringLiteral("Importe a Imputar en ")
        + GetNombreDivisa(GetMonedaSucursal()) + QStringLiteral(" :"));
    JvCalcEdtImporte = new TEditImporte(this, "JvCalcEdtImporte", TImporte(), kMaximoImporte);
    JvCalcEdtImporte->setMaxLength(20);
    JvCalcEdtImporte->FijarValor(importe);
    CrearBotones(this,
        { { BtnVolver, "BtnVolver", QStringLiteral("&Volver") },
            { BtnCtaCte, "BtnCtaCte", QStringLiteral("C&ta.Cte [F8]") },
            { BtnImpagos, "BtnImpagos", QStringLiteral("C.Impagos [F4]") } });
    auto *panel = new QWidget(this);
    DisponerFilas(panel,
        { { "Empresa :", { EditCod, EditNom } }, { "Saldo Cta.Cte. :", LblSaldoCtaCte },
            { LblImpAImputar, JvCalcEdtImporte } });
    auto *v = new QVBoxLayout(this);
    v->addWidget(panel);
    // Each button is inserted at position 0, so they are added in reverse: the row ends up as
    // Volver, Cta.Cte, Impagos and then the dialog's own buttons.
    FilaBotones()->insertWidget(0, BtnImpagos);
    FilaBotones()->insertWidget(0, BtnCtaCte);
    FilaBotones()->insertWidget(0, BtnVolver);
    v->addLayout(FilaBotones());
    ConectarVolver(this, BtnVolver);
    connect(BtnCtaCte, &QPushButton::clicked, this,
        [this] { ServiciosExternosEmpresas().MostrarCtaCteEmpresa(m_empresa); });
    // The amount of some of the company's unpaid vouchers, picked from all of them.
    connect(BtnImpagos, &QPushButton::clicked, this, [this] {
        // The conditions run from left to right and stop at the first failure: permission 6, then
        // finding unpaid vouchers, then the user's choice. The chooser gets the ids found, and
        // what it leaves in ids after Ok is what gets added up. The empty set of types means no
        // restriction by type.
        QString ids;
        if (!TienePermiso(6, true)
            || !GetIdsComprobantes(m_empresa.IdEmpresa, SetOfTipoComprobante {},
                SetOfEstadoComprobante { Estados::Impago }, 0, 0, ids)
            || DialogosTerminacion().SeleccionarComprobantesDeLista(
                   QStringLiteral("Comprobantes Impagos de ") + m_empresa.Nombre, ids)
                != QMessageBox::Ok)
            return;
        // Just the sum of the balances is kept, replacing whatever was typed; which vouchers were
        // picked is not passed on to the next step.
        JvCalcEdtImporte->FijarValor(GetSumaSaldoComprobantes(ids));
        ActualizarAceptar();
    });
    connect(JvCalcEdtImporte, &TEditImporte::Tecleado, this, [this] { ActualizarAceptar(); });
    connect(JvCalcEdtImporte, &QLineEdit::textChanged, this, [this] { ActualizarAceptar(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { Resultado = 1; });
    // The amount was set before the signals were connected, so the initial state of the accept
    // button has to be worked out here.
    ActualizarAceptar();
    JvCalcEdtImporte->setFocus();
}

void TFrmEmpresaImporteAImputar::ActualizarAceptar()
{
    // The button doubles as the record of whether the amount is acceptable: the F2 handler looks
    // at its enabled state instead of checking the amount again.
    BtnAceptar->setEnabled(JvCalcEdtImporte->EsValido() && JvCalcEdtImporte->Valor() > TImporte());
}

bool TFrmEmpresaImporteAImputar::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTecla(ev,
               { { Qt::Key_F8, [this] { BtnCtaCte->click(); } },
                   { Qt::Key_F4, [this] { BtnImpagos->click(); } },
                   // F2 does nothing without a valid amount, and otherwise accepts with it.
                   { Qt::Key_F2,
                       [this] {
                           // Returning true marks the key as handled, so it goes no further.
                           if (!BtnAceptar->isEnabled())
                               return true;
                           Resultado = 1;
                           // Returning false passes F2 on to the base dialog, which does the
                           // accepting; the result must be set before that.
                           return false;
                       } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

int MostrarEmpresaImporteAImputar(const TREmpresa &empresa, TImporte &importe)
{
    TDialogoTemporal<TFrmEmpresaImporteAImputar> f(PropietarioDialogo(), empresa, importe);
    const TModalResult r = f.Ejecutar();
    if (!f.get())
        return 2;
    // The amount is copied back on every outcome, including cancel and back, so the caller must
    // look at the result before using it.
    importe = f->JvCalcEdtImporte->Valor();
    // Ok is tested first; of the rejections, just "Volver" gives 3, and closing the window by
    // other means counts as cancelling.
    return r == QMessageBox::Ok ? 1 : f->Resultado == 3 ? 3 : 2;
}

// ---- Unpaid vouchers ----------------------------------------------------------------------------

TFrmCobrosPagosImputarComprobrobantesImpagos::TFrmCobrosPagosImputarComprobrobantesImpagos(
    QWidget *owner, TImputacionImpagos &modelo)
    : QDialog(owner)
    , m(modelo)
{
    setObjectName(QStringLiteral("FrmCobrosPagosImputarComprobrobantesImpagos"));
    setWindowTitle(QStringLiteral("Imputar Comprobantes Impagos"));
    setMinimumSize(800, 600);
    JvEditNom = soloLectura(this, "JvEditNom", m.E.Codigo + QStringLiteral(" - ") + m.E.Nombre);
    JvEditSaldo = CrearControl<QLabel>(this, "JvEditSaldo");
    JvEditSaldo->setText(textoSaldo(m.E.SaldoCtaCteTMP));
    cxCurrEditTotalAImputar
        = new TEditImporte(this, "cxCurrEditTotalAImputar", TImporte(), kMaximoImporte);
    cxCurrEditImputado = CrearControl<QLabel>(this, "cxCurrEditImputado");
    cxCurrEditResta = CrearControl<QLabel>(this, "cxCurrEditResta");
    cxGridCompImpagos = CrearControl<QTableWidget>(this, "cxGridCompImpagos");
    cxGridCompImpagos->setColumnCount(9);
    cxGridCompImpagos->setHorizontalHeaderLabels(
        { QStringLiteral("Fecha"), QStringLiteral("Vence"), QStringLiteral("Tipo"),
            QStringLiteral("Número"), QStringLiteral("Total"), QStringLiteral("Saldo"),
            QStringLiteral("Imputado"), QStringLiteral("Restante"), QStringLiteral("Estado") });
    // Cells cannot be edited: amounts are typed in the field below the grid and act on the current
    // row. Single row selection keeps it clear which voucher that is.
    cxGridCompImpagos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridCompImpagos->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridCompImpagos->setSelectionMode(QAbstractItemView::SingleSelection);
    LblImputarA = CrearControl<QLabel>(this, "LblImputarA");
    JvCalcEdtTotAImputarComprobante
        = new TEditImporte(this, "JvCalcEdtTotAImputarComprobante", TImporte(), kMaximoImporte);
    JvCalcEdtTotAImputarComprobante->setMaxLength(10);
    CrearBotones(this,
        { { BtnImputar, "BtnImputar", QStringLiteral("&Imputar [F5]") },
            { BtnAutomatico, "BtnAutomatico", QStringLiteral("&Automatico [F7]") },
            { BtnRestablecer, "BtnRestablecer", QStringLiteral("&Restablecer") },
            { BtnRestablecerTodo, "BtnRestablecerTodo", QStringLiteral("&Restablecer Todo") },
            { BtnAceptar, "BtnAceptar", QStringLiteral("&Aceptar [F2]") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") },
            { BtnVolver, "BtnVolver", QStringLiteral("&Volver") } });

    auto *cab = new QWidget(this);
    DisponerFilas(cab,
        { { "Empresa :", JvEditNom }, { "Saldo :", JvEditSaldo },
            { "Total a Imputar :", cxCurrEditTotalAImputar }, { "Imputado :", cxCurrEditImputado },
            { "Restan :", cxCurrEditResta } },
        2);
    auto *v = new QVBoxLayout(this);
    v->addWidget(cab);
    v->addWidget(cxGridCompImpagos, 1);
    auto *fila = new QHBoxLayout;
    fila->addWidget(LblImputarA);
    fila->addWidget(JvCalcEdtTotAImputarComprobante);
    fila->addWidget(BtnImputar);
    fila->addWidget(BtnAutomatico);
    fila->addWidget(BtnRestablecer);
    fila->addWidget(BtnRestablecerTodo);
    v->addLayout(fila);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnVolver);
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    v->addLayout(botones);

    connect(BtnImputar, &QPushButton::clicked, this, [this] { Imputar(); });
    connect(BtnAutomatico, &QPushButton::clicked, this, [this] { Automatico(); });
    connect(BtnRestablecer, &QPushButton::clicked, this, [this] {
        const int f = cxGridCompImpagos->currentRow();
        if (f < 0)
            return;
        // Applying 0 is how the model resets a row, so no separate operation is needed.
        m.Imputar(f, TImporte());
        Mostrar();
        cxGridCompImpagos->setCurrentCell(f, 0);
    });
    connect(BtnRestablecerTodo, &QPushButton::clicked, this, [this] {
        m.RestablecerTodo();
        Mostrar();
        // Redrawing does not move the current cell, so no signal reloads the amount field; it has
        // to be done by hand.
        FilaActual();
    });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    ConectarVolver(this, BtnVolver);
    // The model takes a larger total and ignores a smaller one, and redrawing then writes the
    // model's value back into the field. With 1000 to apply, typing 1200 stays, while typing 800
    // turns back into 1000 on leaving the field.
    connect(cxCurrEditTotalAImputar, &TEditImporte::Salida, this, [this] {
        m.CambiarTotal(cxCurrEditTotalAImputar->Valor());
        Mostrar();
    });
    connect(cxGridCompImpagos, &QTableWidget::currentCellChanged, this, [this] { FilaActual(); });
    // A double click just puts the proposed amount in the field; nothing is applied until the user
    // confirms it with "Imputar".
    connect(cxGridCompImpagos, &QTableWidget::cellDoubleClicked, this,
        [this](int f) { JvCalcEdtTotAImputarComprobante->FijarValor(m.Propuesta(f)); });
    // Drawn after the connections, so that selecting the first cell triggers FilaActual and fills
    // the label and the amount field for the first voucher.
    Mostrar();
    if (cxGridCompImpagos->rowCount() > 0)
        cxGridCompImpagos->setCurrentCell(0, 0);
}

// Repaints the totals and the whole grid from the model; the handlers that change the model call
// it afterwards. Grid row i shows element i of Filas(), and the other methods pass the grid's row
// number straight to the model, so the grid must not be sorted or filtered on its own.
void TFrmCobrosPagosImputarComprobrobantesImpagos::Mostrar()
{
    cxCurrEditTotalAImputar->FijarValor(m.ImpAImputar);
    cxCurrEditImputado->setText(TEditImporte::TextoAgrupado(m.TotImputado));
    cxCurrEditResta->setText(TEditImporte::TextoAgrupado(m.Resta));
    const auto &filas = m.Filas();
    cxGridCompImpagos->setRowCount(int(filas.size()));
    const QString corta = QStringLiteral("dd/MM/yy");
    for (int i = 0; i < int(filas.size()); ++i) {
        const TFilaImpago &f = filas[size_t(i)];
        // The order of the cells must match the header labels set in the constructor. The last
        // column uses EstadoPos, the state the voucher would have after the amount applied here,
        // not its present Estado.
        const QStringList celdas { FechaConFormato(f.Fecha, corta), FechaConFormato(f.Vence, corta),
            f.TipoAbreviado, f.NroLegal, TEditImporte::TextoAgrupado(f.Total),
            TEditImporte::TextoAgrupado(f.Saldo), TEditImporte::TextoAgrupado(f.ImporteAImputar),
            TEditImporte::TextoAgrupado(f.SaldoRestante),
            f.EstadoPos == Estados::Pago ? QStringLiteral("Pago") : QStringLiteral("Impago") };
        for (int c = 0; c < celdas.size(); ++c) {
            auto *item = new QTableWidgetItem(celdas[c]);
            // Columns 4 to 7 hold the four amounts: total, balance, applied and remaining.
            if (c >= 4 && c <= 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cxGridCompImpagos->setItem(i, c, item);
        }
    }
}

void TFrmCobrosPagosImputarComprobrobantesImpagos::FilaActual()
{
    // There is no current row (-1) while nothing is selected, and a signal may arrive with a row
    // the model does not have; both cases leave the fields as they are.
    const int f = cxGridCompImpagos->currentRow();
    if (f < 0 || f >= int(m.Filas().size()))
        return;
    const TFilaImpago &fila = m.Filas()[size_t(f)];
    JvCalcEdtTotAImputarComprobante->FijarValor(fila.ImporteAImputar);
    LblImputarA->setText(QStringLiteral("Imputar importe puntal a ") + fila.TipoAbreviado
        + QLatin1Char(' ') + fila.NroLegal);
}

void TFrmCobrosPagosImputarComprobrobantesImpagos::Imputar()
{
    const int f = cxGridCompImpagos->currentRow();
    if (f < 0)
        return;
    // The model decides whether the amount is acceptable. On a refusal its text is shown, the
    // field goes back to 0 and the current row stays, ready for another try.
    const QString rechazo = m.Imputar(f, JvCalcEdtTotAImputarComprobante->Valor());
    if (!rechazo.isEmpty()) {
        MsjInformacion(rechazo);
        JvCalcEdtTotAImputarComprobante->FijarValor(TImporte());
        return;
    }
    Mostrar();
    // Moves on to the next voucher, so pressing Enter repeatedly walks down the list; the move
    // itself reloads the field through FilaActual. On the last row there is no move, hence the
    // direct call.
    if (f + 1 < cxGridCompImpagos->rowCount())
        cxGridCompImpagos->setCurrentCell(f + 1, 0);
    else
        FilaActual();
}

void TFrmCobrosPagosImputarComprobrobantesImpagos::Automatico()
{
    // Rows that already have an amount keep it; the model distributes just what is still free,
    // starting with the first row.
    m.Automatico();
    Mostrar();
    JvCalcEdtTotAImputarComprobante->FijarValor(TImporte());
}

void TFrmCobrosPagosImputarComprobrobantesImpagos::Aceptar()
{
    // The model gives a question when money stays unapplied while vouchers remain unpaid.
    // Answering no returns to the dialog with everything applied so far intact.
    const QString pregunta = m.PreguntaSinAplicar();
    if (!pregunta.isEmpty() && !MsjConfirmacion(pregunta))
        return;
    Resultado = 1;
    accept();
}

void TFrmCobrosPagosImputarComprobrobantesImpagos::Cancelar()
{
    CancelarSiConfirma(*this);
}

void TFrmCobrosPagosImputarComprobrobantesImpagos::keyPressEvent(QKeyEvent *ev)
{
    // Escape is handled here so that it goes through the confirmation; QDialog's own handling
    // would close at once without setting a result.
    const bool atendida = AtenderTecla(ev,
        { { Qt::Key_F5, [this] { Imputar(); } }, { Qt::Key_F7, [this] { Automatico(); } },
            { Qt::Key_F2, [this] { Aceptar(); } }, { Qt::Key_Escape, [this] { Cancelar(); } },
            { { Qt::Key_Return, Qt::Key_Enter }, [this] {
                 // Enter depends on the focus: in the voucher amount it applies it, in the total
                 // it goes on to the voucher amount, and elsewhere it moves to the next control.
                 // Leaving the total this way also fires Salida, which hands the new total to the
                 // model.
                 if (JvCalcEdtTotAImputarComprobante->hasFocus())
                     Imputar();
                 else if (cxCurrEditTotalAImputar->hasFocus())
                     JvCalcEdtTotAImputarComprobante->setFocus();
                 else
                     focusNextChild();
             } } });
    if (!atendida)
        QDialog::keyPressEvent(ev);
}

int MostrarDialogoImputacion(TImputacionImpagos &modelo)
{
    return ResultadoDialogo<TFrmCobrosPagosImputarComprobrobantesImpagos>(modelo);
}

// ---- Composition --------------------------------------------------------------------------------

TFrmCobrosPagosConformacion::TFrmCobrosPagosConformacion(QWidget *owner, TConformacionCobro &modelo)
    : QDialog(owner)
    , m(modelo)
{
    setObjectName(QStringLiteral("FrmCobrosPagosConformacion"));
    // Indexed by m.TOper, like kFechas and kImportes below, so the entries must follow the order
    // of TOperCobranza: collection, payment, bank deposit, cheque sale. A new operation needs an
    // entry in all three tables, or the index runs past their end.
    static const char *const kTitulos[]
        = { "Conformación de Cobro a Empresa : ", "Conformación de Pago a Empresa : ",
              "Conformación de Depósito en Banco : ", "Conformación de Venta Cheques a : " };
    setWindowTitle(
        QString::fromUtf8(kTitulos[m.TOper]) + m.E.Codigo + QStringLiteral(" - ") + m.E.Nombre);
    DTPckFImputacion = CrearSelectorFecha(this, QStringLiteral("DTPckFImputacion"));
    DTPckFImputacion->setDate(FechaAQDate(m.Fecha));
    JvEditCpto = CrearControl<QLineEdit>(this, "JvEditCpto", m.Concepto);
    JvEditCpto->setMaxLength(80);
    LblImpAImputar = CrearControl<QLabel>(this, "LblImpAImputar");
    LblImpAImputar->setText(TEditImporte::TextoAgrupado(m.ImpAImputar));
    JvCalcEdtImporteDivisaCja
        = new TEditImporte(this, "JvCalcEdtImporteDivisaCja", TImporte(), kMaximoImporte);
    JvCalcEdtImporteDivisaExtranjeraCja
        = new TEditImporte(this, "JvCalcEdtImporteDivisaExtranjeraCja", TImporte(), kMaximoImporte);
    JvCalcEdtSaldoCtaCte
        = new TEditImporte(this, "JvCalcEdtSaldoCtaCte", TImporte(), kMaximoImporte);
    LblTotalPantalla = CrearControl<QLabel>(this, "LblTotalPantalla");
    LblRestan = CrearControl<QLabel>(this, "LblRestan");
    LblImputacionActual = CrearControl<QLabel>(this, "LblImputacionActual");
    LblSaldoNuevo = CrearControl<QLabel>(this, "LblSaldoNuevo");
    StMsj = CrearControl<QLabel>(this, "StMsj");
    CrearBotones(this,
        { { BtnTerminar, "BtnTerminar", QStringLiteral("&Terminar [F9]") },
            { BtnNota, "BtnNota", QStringLiteral("&Nota") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") },
            { BtnVolver, "BtnVolver", QStringLiteral("&Volver") } });

    static const char *const kFechas[]
        = { "Fecha :", "Fecha :", "Fecha Depósito :", "Fecha Operación :" };
    static const char *const kImportes[] = {
        "Importe a Imputar :", "Importe a Imputar :", "Total a Depositar :", "Total a Vender :"
    };
    auto *panel = new QWidget(this);
    DisponerFilas(panel,
        { { m.TOper >= TOCDepBco ? (m.TOper == TOCDepBco ? "Banco :" : "Entidad :") : "Empresa :",
              soloLectura(this, "EditEmpresa", m.E.Codigo + QStringLiteral(" - ") + m.E.Nombre) },
            { QString::fromUtf8(kFechas[m.TOper]), DTPckFImputacion },
            { QString::fromUtf8(kImportes[m.TOper]), LblImpAImputar }, { "Concepto :", JvEditCpto },
            { QStringLiteral("Efectivo ") + GetNombreDivisa(m.DivisaOperacion)
                    + QStringLiteral(" :"),
                JvCalcEdtImporteDivisaCja },
            { QStringLiteral("Efectivo ") + GetNombreDivisa(m.DivisaExtranjeraEfectivoCaja)
                    + QStringLiteral(" :"),
                JvCalcEdtImporteDivisaExtranjeraCja },
            { "Saldo Cta.Cte. aplicado :", JvCalcEdtSaldoCtaCte }, { "Total :", LblTotalPantalla },
            { "R E S T A N :", LblRestan }, { "Imputacion Actual :", LblImputacionActual },
            { "Saldo Nuevo :", LblSaldoNuevo } });
    // The current account balance can be used just for companies that have an account; Recalcular
    // makes the same test, so the hidden field counts as 0.
    JvCalcEdtSaldoCtaCte->setVisible(m.E.CuentaCC);
    // A sale of cheques takes no cash, so both cash fields are disabled for it.
    JvCalcEdtImporteDivisaExtranjeraCja->setEnabled(m.TOper != TOCVtaChq);
    JvCalcEdtImporteDivisaCja->setEnabled(m.TOper != TOCVtaChq);
    // Both calls must come before the layout, which places the tax group, the detail pages and the
    // row buttons that this constructor does not create itself.
    CrearTributos();
    CrearPaginas();
    auto *v = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(panel);
    arriba->addWidget(GrpTributos);
    v->addLayout(arriba);
    v->addWidget(cxPgCtrlDetalle, 1);
    auto *detalle = new QHBoxLayout;
    for (QPushButton *b : { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo })
        detalle->addWidget(b);
    detalle->addStretch();
    for (QPushButton *b : { BtnNuevo, BtnGrabar, BtnCancelarDetalle, BtnElimina })
        detalle->addWidget(b);
    v->addLayout(detalle);
    v->addWidget(StMsj);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnVolver);
    botones->addWidget(BtnNota);
    botones->addStretch();
    botones->addWidget(BtnTerminar);
    botones->addWidget(BtnCancelar);
    v->addLayout(botones);

    // Totals follow each keystroke as well as leaving the field, so the remaining amount and the
    // finish button are up to date while typing.
    for (TEditImporte *e :
        { JvCalcEdtImporteDivisaCja, JvCalcEdtImporteDivisaExtranjeraCja, JvCalcEdtSaldoCtaCte }) {
        connect(e, &TEditImporte::Salida, this, [this] { Recalcular(); });
        connect(e, &QLineEdit::textChanged, this, [this] { Recalcular(); });
    }
    connect(BtnTerminar, &QPushButton::clicked, this, [this] { Terminar(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    ConectarVolver(this, BtnVolver);
    connect(BtnNota, &QPushButton::clicked, this, [this] {
        // The user edits a copy, so cancelling the note dialog leaves the model's note as it was.
        QString nota = m.Nota;
        if (DialogosConfirmacion().PedirNotaCuatroLineas(
                QStringLiteral("Nota del Comprobante"), nota)
            == QMessageBox::Ok)
            m.Nota = nota;
    });
    // Fills the totals and the state of the finish button before the dialog is first shown.
    Recalcular();
}

// The one place where the typed amounts enter the model: they are copied first, the model then
// computes, and the labels are painted from its results. Date and concept are not copied here;
// Terminar takes them when finishing.
void TFrmCobrosPagosConformacion::Recalcular()
{
    m.EfectivoLocal = JvCalcEdtImporteDivisaCja->Valor();
    m.EfectivoExtranjero = JvCalcEdtImporteDivisaExtranjeraCja->Valor();
    m.TotSaldoCtaCte = m.E.CuentaCC ? JvCalcEdtSaldoCtaCte->Valor() : TImporte();
    m.RecalcularTotales();
    LblTotalPantalla->setText(TEditImporte::TextoAgrupado(m.TotalPantalla));
    LblRestan->setText(TEditImporte::TextoAgrupado(m.Restan));
    LblImputacionActual->setText(TEditImporte::TextoAgrupado(m.TotalTotal));
    LblSaldoNuevo->setText(m.CtaCteSaldoNuevo.toString(2));
    // Whether the operation can be finished is decided by the model, and the status line shows its
    // message along with the button's state.
    BtnTerminar->setEnabled(m.PuedeTerminar);
    SetStMsj(m.MensajeEstado);
}

void TFrmCobrosPagosConformacion::SetStMsj(const QString &texto)
{
    StMsj->setText(texto);
}

// Runs the checks from the cheapest to the final one: totals, active period, confirmation, and the
// optional new distribution of an excess. Recording comes last, and each early return leaves the
// dialog open with what was entered.
void TFrmCobrosPagosConformacion::Terminar()
{
    // Reads the fields once more, so the decision rests on what is on screen now and not on the
    // last signal received.
    Recalcular();
    if (!m.PuedeTerminar)
        return;
    // Copied before the period check, which must judge the date being recorded.
    m.Fecha = QDateAFecha(DTPckFImputacion->date());
    m.Concepto = JvEditCpto->text();
    if (!VerificarPeriodoActivo(m.Fecha))
        return;
    if (!MsjConfirmacion(QStringLiteral("Realiza la operación?.")))
        return;
    // The second question is asked just when the model reports an excess that can be applied
    // again; declining it records the operation with the distribution it already had.
    if (m.HayExcedenteReimputable()
        && MsjConfirmacion(QStringLiteral(
            "La Operación actual, posee un valor Excedente, desea reeimputar el nuevo Valor?"))) {
        // A separate list is used because the routine clears the one it gets on cancel or back;
        // the model's own list must survive those outcomes. It starts empty, so the unpaid
        // vouchers are loaded afresh, and the amount offered is the total of the means entered.
        auto lista = std::make_unique<TAComprobantesImpagos>();
        TImporte importe = m.TotalPantalla;
        const int r = ImputarComprobantesImpagos(m.TOper, false, *lista, m.E, importe);
        // Going back returns to the composition without recording. Any other result except 1 keeps
        // the earlier distribution and continues to the recording below.
        if (r == 3)
            return;
        if (r == 1) {
            *m.CImpagos = *lista;
            // The order matters: the concept is rebuilt from the new distribution and amount, the
            // field then shows it in place of the typed text, and the totals are computed last
            // against the new amount.
            m.ImpAImputar = importe;
            m.ArmarConceptoEIVA();
            JvEditCpto->setText(m.Concepto);
            Recalcular();
        }
    }
    // Disabled while recording, so that neither a second click nor a key can start it again or
    // change the model halfway.
    setEnabled(false);
    // Lets the recording report its progress in the status line. The callback refers to this
    // dialog while the model belongs to the caller, so it is removed right after the call.
    m.MostrarEstado = [this](const QString &texto) { SetStMsj(texto); };
    const bool ok = GrabarCobroPago(m);
    m.MostrarEstado = nullptr;
    setEnabled(true);
    // On failure the dialog stays open with its data, so the user can correct it or try again.
    if (!ok)
        return;
    SetStMsj({});
    Resultado = 1;
    accept();
}

void TFrmCobrosPagosConformacion::Cancelar()
{
    CancelarSiConfirma(*this);
}

void TFrmCobrosPagosConformacion::keyPressEvent(QKeyEvent *ev)
{
    // The detail pages by their captions, F5 the first.
    const auto pagina = [this](const char *titulo) {
        // Pages are found by their exact caption, so renaming a tab means changing the text here
        // too. If the current operation has no page with that caption, the key does nothing.
        // Keeping the bare pointer works because the captions passed are string literals.
        return [this, titulo] {
            for (int i = 0; i < cxPgCtrlDetalle->count(); ++i)
                if (cxPgCtrlDetalle->tabText(i) == QString::fromUtf8(titulo))
                    cxPgCtrlDetalle->setCurrentIndex(i);
        };
    };
    const bool atendida = AtenderTecla(ev,
        { { Qt::Key_F9,
              [this] {
                  // A key does not go through the button, so its enabled state has to be checked
                  // by hand.
                  if (BtnTerminar->isEnabled())
                      Terminar();
              } },
            { Qt::Key_F3, [this] { JvCalcEdtImporteDivisaCja->setFocus(); } },
            { Qt::Key_F5, pagina("Cheques [F5]") },
            { Qt::Key_F6, pagina("Transferencias Bancarias [F6]") },
            { Qt::Key_F7, pagina("Tarjetas [F7]") }, { Qt::Key_F8, pagina("Retenciones [F8]") },
            { Qt::Key_Insert,
                [this] {
                    if (BtnNuevo->isEnabled())
                        BtnNuevo->click();
                } },
            // Anywhere else F11 is "&Nuevo", and only while "&Nuevo" is enabled: a row being
            // edited is never left for a new one.
            { Qt::Key_F11,
                [this] {
                    if (!BtnNuevo->isEnabled())
                        return;
                    // The first test keeps two null pointers from comparing as equal when there is
                    // no current page and no PagChequesPago. On that page F11 adds a third-party
                    // cheque, whereas Insert still means "&Nuevo".
                    if (PaginaActual() && PaginaActual() == PagChequesPago)
                        AgregarChequeTerceros();
                    else
                        BtnNuevo->click();
                } },
            { Qt::Key_F4, [this] { JvCalcEdtImporteDivisaExtranjeraCja->setFocus(); } },
            { Qt::Key_Escape, [this] { Cancelar(); } },
            { { Qt::Key_Return, Qt::Key_Enter }, [this] { focusNextChild(); } } });
    if (!atendida)
        QDialog::keyPressEvent(ev);
}

int MostrarFormularioConformacion(TConformacionCobro &modelo)
{
    // The caller's model holds the composition afterwards; a result of 1 means it has been
    // recorded.
    return ResultadoDialogo<TFrmCobrosPagosConformacion>(modelo);
}
