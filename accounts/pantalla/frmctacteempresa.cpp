/*
 * Shows, prints, exports and mails the current account statement of a company for a period, and
 * previews movements that are handed over in memory. MostrarCtaCteEmpresa sets company and period,
 * prepararPeriodo adds the title and the column switch, and Refrescar then runs the query and
 * derives the balances that screen and report share. ImprimirCtaCteTodas drives the same form
 * without showing it, once per company. TFrmCtaCteEmpresaTMP first loads its rows into a temporary
 * table with Cargar and then reads them with its own Refrescar. RegistrarEstadoCtaCte ties these
 * entries to the menu and to the companies module.
 */
#include "accounts/pantalla/frmctacteempresa.h"

#include "accounts/ctacte/serviciosmailctacte.h"
#include "articles/pantalla/formsarticulos.h"
#include "companies/dtmodempresas.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmempresascodigo.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kzdbgrids.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasola.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/interfacesfacturador.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "printing/encabezadolistado.h"
#include "session/comandosmenu.h"
#include "session/permisos.h"
#include "vouchers/navegadorcomprobantes.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <functional>

namespace {

// Profiles that may see a statement: every one but the guest.
const SetOfByte kPerfilesCtaCte { 1, 20, 30, 40, 50, 60 };
constexpr int kPermisoVerComprobantes = 6;

// Receipts X drawn apart where the ini asks for it.
class TDelegadoReciboX : public QStyledItemDelegate
{
public:
    // The query is only borrowed: the delegate reads the voucher type from it while painting, so
    // it has to live as long as the grid does.
    TDelegadoReciboX(platform::Query *q, QObject *padre)
        : QStyledItemDelegate(padre)
        , m_q(q)
    { }

protected:
    void initStyleOption(QStyleOptionViewItem *opcion, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        // Selected rows keep the normal selection colours, otherwise the current row could not be
        // told apart among the marked ones.
        if (opcion->state & QStyle::State_Selected)
            return;
        const platform::Field *tipo = m_q->findField(QStringLiteral("TipoComprobante"));
        // The type is read from the query by the row number of the view, so grid rows and query
        // rows must be in the same order. Without a TipoComprobante column nothing is marked.
        if (tipo && m_q->valueAt(indice.row(), tipo->index()).toInt() == TipoCmp::ReciboX) {
            opcion->backgroundBrush = QColor(255, 128, 128);
            opcion->palette.setColor(QPalette::Text, Qt::white);
        }
    }

private:
    platform::Query *m_q;
};

QString conDivisa(const QString &divisa, const TImporte &x)
{
    return divisa + u' ' + FormatearNumero(GetMascaraImporte(), x);
}

// Red is for a balance above zero only; zero and negative balances are both teal.
void ponerLado(QLabel *l, const TImporte &saldo)
{
    l->setText(LadoSaldo(saldo));
    l->setStyleSheet(
        saldo > TImporte() ? QStringLiteral("color: red;") : QStringLiteral("color: teal;"));
}

// The grid's columns over an open statement query, with the amount mask.
void mostrarFilas(platform::DataGrid *grilla, platform::Query *q, bool saldosComprobante)
{
    // Looked up one by one and skipped when absent, because the two balances per voucher are not
    // in every query shown here.
    for (const char *c : { "Debe", "Haber", "Saldo", "SaldoComprobante", "SaldoComprobanteAcum" })
        if (platform::Field *f = q->findField(QLatin1String(c)))
            f->setDisplayFormat(GetMascaraImporte());
    // Unlike the amounts, the date is taken as present in every query passed in.
    q->fieldByName(QStringLiteral("Fecha")).setDisplayFormat(QStringLiteral("dd/MM/yy"));
    QList<QPair<QString, QString>> columnas { { QStringLiteral("Fecha"), QStringLiteral("Fecha") },
        { QStringLiteral("TipoSTR"), QStringLiteral("Tipo") },
        { QStringLiteral("NumeroSTR"), QStringLiteral("Número") },
        { QStringLiteral("Concepto"), QStringLiteral("Concepto") },
        { QStringLiteral("Debe"), QStringLiteral("Debe") },
        { QStringLiteral("Haber"), QStringLiteral("Haber") },
        { QStringLiteral("Saldo"), QStringLiteral("Saldo") } };
    // Must agree with the SQL that was opened: Refrescar passes the same switch to SQLEstadoCtaCte
    // and to this function.
    if (saldosComprobante)
        columnas << qMakePair(QStringLiteral("SaldoComprobante"), QStringLiteral("S.Cbte."))
                 << qMakePair(
                        QStringLiteral("SaldoComprobanteAcum"), QStringLiteral("S.Cbte.Acum"));
    MostrarColumnas(grilla, q, columnas, QStringLiteral("Concepto"));
}

// The voucher behind the current row: a cheque in the cheque form (nothing to refresh), any
// other voucher in the browser, after which the list is refreshed and back on that voucher.
void verComprobanteDeFila(platform::Query *q, const std::function<void()> &refrescar)
{
    // The permission is the last test, so it is not even asked when there is no row to open.
    if (!q->isActive() || q->isEmpty() || !TienePermiso(kPermisoVerComprobantes, true))
        return;
    // Kept in a variable because refreshing reopens the query and loses the current row, and the
    // id is needed afterwards to find it again.
    const qint64 id = EnteroCampo(*q, "Id_Comprobante");
    // A cheque is opened by its sub-voucher id, so this case comes before the test for a missing
    // voucher id.
    if (EnteroCampo(*q, "TipoComprobante") == TipoCmp::Cheque) {
        ServiciosNavegadorComprobantes().MostrarCheque(EnteroCampo(*q, "Id_SubComprobante"));
        return;
    }
    // A row that is not stored (a projection's) has no voucher behind it.
    if (id == 0)
        return;
    ServiciosExternosEmpresas().AbrirComprobante(qint32(id));
    refrescar();
    q->locate(QStringLiteral("Id_Comprobante"), id);
}

// The bold title over a current account.
QLabel *crearTitulo(QWidget *padre)
{
    auto *l = CrearControl<QLabel>(padre, "LblTitulo");
    QFont negrita = l->font();
    negrita.setBold(true);
    l->setFont(negrita);
    return l;
}

// The grid of a current account: with the ini switch EsQuarvel its X receipts are marked.
platform::DataGrid *crearGrillaCtaCte(QWidget *padre, platform::Query *q)
{
    auto *g = CrearGrillaDatos(padre, "cxGrdCtaCte");
    // The ini is read only when a section is set. The grid is the parent of the delegate because
    // setItemDelegate does not take ownership.
    if (!IniSeccion.isEmpty() && LeerIniFlag(IniSeccion, QStringLiteral("EsQuarvel")))
        g->setItemDelegate(new TDelegadoReciboX(q, g));
    return g;
}

} // namespace

// Returns whether the user may go on, and on refusal has already told them why, so a caller just
// returns.
bool PerfilCtaCteAdmitido()
{
    if (TienePerfil(kPerfilesCtaCte, false))
        return true;
    MsjInformacion(QStringLiteral("El Usuario \"") + NombreUsuarioActual()
        + QStringLiteral("\" no posee el perfil para realizar esta operación."));
    return false;
}

// Builds the widgets with no data in them; texts and amounts that depend on the company arrive
// with Refrescar.
TFrmCtaCteEmpresa::TFrmCtaCteEmpresa(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Cuenta Corriente"), false, QStringLiteral("&Salir"))
{
    setObjectName(QStringLiteral("FrmCtaCteEmpresa"));
    MyQCCempre = CrearConsultaDtMod(this, "MyQCCempre");
    auto *raiz = new QVBoxLayout(this);

    auto *cabecera = new QHBoxLayout;
    LblTitulo = crearTitulo(this);
    cabecera->addWidget(LblTitulo, 1);
    raiz->addLayout(cabecera);

    // Creates the caption, the read-only amount and the side label of one balance and stores them
    // in the members passed by reference. The object names come from the given name: "SaldoTotal"
    // gives LblSaldoTotal, EdtSaldoTotal and LblLadoSaldoTotal.
    auto saldo = [this](const char *nombre, QLabel *&titulo, QLineEdit *&valor, QLabel *&lado) {
        titulo = new QLabel(this);
        titulo->setObjectName(QStringLiteral("Lbl") + QLatin1String(nombre));
        valor = new QLineEdit(this);
        valor->setObjectName(QStringLiteral("Edt") + QLatin1String(nombre));
        valor->setReadOnly(true);
        valor->setAlignment(Qt::AlignRight);
        valor->setFocusPolicy(Qt::NoFocus);
        lado = new QLabel(this);
        lado->setObjectName(QStringLiteral("LblLado") + QLatin1String(nombre));
    };
    saldo("SaldoAnterior", LblSaldoAnterior, EdtSaldoAnterior, LblLadoAnterior);
    saldo("SaldoPeriodo", LblSaldoPeriodo, EdtSaldoPeriodo, LblLadoPeriodo);
    saldo("SaldoPosterior", LblSaldoPosterior, EdtSaldoPosterior, LblLadoPosterior);
    saldo("SaldoTotal", LblSaldoTotal, EdtSaldoTotal, LblLadoTotal);
    // The previous balance stands in the header beside the title, above the rows it precedes; the
    // other three go below the grid.
    cabecera->addWidget(LblSaldoAnterior);
    cabecera->addWidget(EdtSaldoAnterior);
    cabecera->addWidget(LblLadoAnterior);

    cxGrdCtaCte = crearGrillaCtaCte(this, MyQCCempre);
    raiz->addWidget(cxGrdCtaCte, 1);

    auto *saldos = new QGridLayout;
    int fila = 0;
    for (auto [t, v, l] : { std::tuple { LblSaldoPeriodo, EdtSaldoPeriodo, LblLadoPeriodo },
             std::tuple { LblSaldoPosterior, EdtSaldoPosterior, LblLadoPosterior },
             std::tuple { LblSaldoTotal, EdtSaldoTotal, LblLadoTotal } }) {
        saldos->addWidget(t, fila, 1, Qt::AlignRight);
        saldos->addWidget(v, fila, 2);
        saldos->addWidget(l, fila, 3);
        ++fila;
    }
    // The empty first column takes the spare width and pushes the balances to the right edge.
    saldos->setColumnStretch(0, 1);
    raiz->addLayout(saldos);
    LblSaldoPeriodo->setText(QStringLiteral("Saldo del periodo : "));
    LblSaldoTotal->setText(QStringLiteral("Saldo Total Cta.Cte.: "));
    // Kept, as designed, out of sight.
    for (QWidget *w : { static_cast<QWidget *>(LblSaldoPosterior),
             static_cast<QWidget *>(EdtSaldoPosterior), static_cast<QWidget *>(LblLadoPosterior) })
        w->setVisible(false);

    CrearBotones(this,
        { { BtnVerComprobante, "BtnVerComprobante", QStringLiteral("&Ver Comprobante") },
            { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir [F7]") },
            { BtnExportar, "BtnExportar", QStringLiteral("Exportar a Excel") } });
    // The action carries the state and the button only mirrors it through the changed signal. The
    // connection has to exist before AplicarPermisos runs on the finished form, or the button
    // would miss that change.
    ActMailEnviarCtaCte = CrearControl<QAction>(
        this, "ActMailEnviarCtaCte", QStringLiteral("Enviar Informe de Cta.Cte. por EMail"));
    BtnEnviarMail = CrearBoton(this, "BtnEnviarMail", QStringLiteral("Enviar Informe por EMail"));
    // The button follows the action the user's grants show and enable.
    connect(ActMailEnviarCtaCte, &QAction::changed, BtnEnviarMail, [this] {
        BtnEnviarMail->setVisible(ActMailEnviarCtaCte->isVisible());
        BtnEnviarMail->setEnabled(ActMailEnviarCtaCte->isEnabled());
    });
    connect(BtnEnviarMail, &QPushButton::clicked, ActMailEnviarCtaCte, &QAction::trigger);
    connect(ActMailEnviarCtaCte, &QAction::triggered, this, &TFrmCtaCteEmpresa::EnviarPorMail);
    // Inserted from position 0 on, so these four come before the buttons the base dialog already
    // put in the row.
    int i = 0;
    for (QPushButton *b : { BtnVerComprobante, BtnImprimir, BtnExportar, BtnEnviarMail })
        FilaBotones()->insertWidget(i++, b);
    raiz->addLayout(FilaBotones());
    // A statement has nothing to accept or cancel, so one closing button, captioned Salir, is
    // enough.
    BtnCancelar->setVisible(false);
    connect(BtnVerComprobante, &QPushButton::clicked, this, &TFrmCtaCteEmpresa::VerComprobante);
    connect(
        cxGrdCtaCte, &QAbstractItemView::doubleClicked, this, &TFrmCtaCteEmpresa::VerComprobante);
    // The lambda matters: clicked carries a bool, and connected directly it would arrive as previa
    // with the value false and print without a preview.
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(BtnExportar, &QPushButton::clicked, this, &TFrmCtaCteEmpresa::Exportar);
    resize(1000, 600);
}

// F7 is tried first; a key it does not take goes on to the base dialog.
bool TFrmCtaCteEmpresa::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTeclaSola(ev, { { Qt::Key_F7, [this] { Imprimir(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

// Expects E, FDesde, FHasta, Titulo and MuestraSaldoComprobanteEnCtaCte to be set already. It can
// be run any number of times, and does so after a voucher has been opened from the list.
void TFrmCtaCteEmpresa::Refrescar()
{
    // The order is fixed: close, change the text, bind the company and dates to the new text,
    // open.
    MyQCCempre->close();
    MyQCCempre->setSql(SQLEstadoCtaCte(MuestraSaldoComprobanteEnCtaCte));
    VincularEstadoCtaCte(*MyQCCempre, E.IdEmpresa, FDesde, FHasta);
    MyQCCempre->open();
    mostrarFilas(cxGrdCtaCte, MyQCCempre, MuestraSaldoComprobanteEnCtaCte);

    Divisa = ServiciosFacturador().GetNombreAbrDivisa(GetDivisaEmpresaXId(E.IdEmpresa));
    // Taken from the open query, hence after open. The result stays in Saldos, which
    // PrepararReporte passes on, so paper and screen show the same figures.
    Saldos = SaldosDeEstado(*MyQCCempre, E.IdEmpresa, FDesde, FHasta);
    setWindowTitle(QStringLiteral("Cuenta Corriente"));
    LblTitulo->setText(Titulo);
    LblSaldoAnterior->setText(
        QStringLiteral("Saldo anterior al ") + FechaDDMMAAAA(FDesde) + QStringLiteral(" : "));
    LblSaldoPosterior->setText(
        QStringLiteral("Saldo posterior al ") + FechaDDMMAAAA(FHasta) + QStringLiteral(" : "));
    const std::tuple<QLineEdit *, QLabel *, TImporte> valores[] = {
        { EdtSaldoAnterior, LblLadoAnterior, Saldos.Anterior },
        { EdtSaldoPeriodo, LblLadoPeriodo, Saldos.Periodo },
        { EdtSaldoPosterior, LblLadoPosterior, Saldos.Posterior },
        { EdtSaldoTotal, LblLadoTotal, Saldos.Total },
    };
    // Each amount is shown with the currency and its side label is set from the same value, which
    // keeps text and colour in step.
    for (const auto &[edit, lado, valor] : valores) {
        edit->setText(conDivisa(Divisa, valor));
        ponerLado(lado, valor);
    }
    BtnVerComprobante->setEnabled(!MyQCCempre->isEmpty());
}

// Called before each preview, print or mailing, since rows, title and period may have changed
// since the last one.
void TFrmCtaCteEmpresa::PrepararReporte()
{
    Rpt.Preparar(MyQCCempre, Titulo, FDesde, FHasta, Saldos);
    // Comes after Preparar so that the job title has the last word. It is filled by
    // ImprimirCtaCteTodas; where it is empty, the title is left as Preparar leaves it.
    if (!TituloTrabajo.isEmpty())
        Rpt.QrCtaCteDeEmpresa.title = TituloTrabajo;
    // The heading is added to the report once in the life of the form, as the same report object
    // serves every later run; without the flag it would be built again each time.
    if (!m_encabezado) {
        ArmarEncabezadoListado(&Rpt.QrCtaCteDeEmpresa);
        m_encabezado = true;
    }
}

void TFrmCtaCteEmpresa::Imprimir(bool previa)
{
    // The report walks the rows without the grid repainting on each one.
    MyQCCempre->disableControls();
    PrepararReporte();
    if (previa) {
        Rpt.QrCtaCteDeEmpresa.preview(1, this);
    } else {
        QString error;
        // A failed print is reported and the method goes on, so that the grid is still released
        // below.
        if (!Rpt.QrCtaCteDeEmpresa.print(QString(), 1, &error))
            MsjError(error);
    }
    // The report leaves the query at its end. The cursor goes to the first row, not to the one the
    // user was on, and only then does the grid follow again.
    MyQCCempre->first();
    MyQCCempre->enableControls();
}

void TFrmCtaCteEmpresa::Exportar()
{
    ExportarGrillaExcel(cxGrdCtaCte, false, Titulo);
}

void TFrmCtaCteEmpresa::VerComprobante()
{
    verComprobanteDeFila(MyQCCempre, [this] { Refrescar(); });
}

// Checks first that there are rows and then that the company has an address, before the report is
// prepared or the grid is frozen.
void TFrmCtaCteEmpresa::EnviarPorMail()
{
    if (!MyQCCempre->isActive() || MyQCCempre->isEmpty()) {
        MsjError(QStringLiteral("Informe sin resultado"));
        return;
    }
    if (E.EMail.trimmed().isEmpty()) {
        MsjError(QStringLiteral("No ha establecido EMail para ") + E.Nombre);
        return;
    }
    // The same bracket as in Imprimir: the grid is frozen while the report walks the query, then
    // put back on the first row.
    MyQCCempre->disableControls();
    PrepararReporte();
    ServiciosMailCuentas().EnviarCtaCtePorMail(Rpt.QrCtaCteDeEmpresa, E, FHasta, FDesde);
    MyQCCempre->first();
    MyQCCempre->enableControls();
}

namespace {

// Title and switch are set before Refrescar because it reads both. It runs for each period
// accepted, so the title follows the dates.
void prepararPeriodo(TFrmCtaCteEmpresa &f)
{
    f.Titulo = TituloCtaCte(f.E, f.FDesde, f.FHasta);
    f.MuestraSaldoComprobanteEnCtaCte = !IniSeccion.isEmpty()
        && LeerIniFlag(IniSeccion, QStringLiteral("MuestraSaldoComprobanteEnCtaCte"));
    // The two extra columns need the width. The flag is added to the present window state, so the
    // other state bits are kept.
    if (f.MuestraSaldoComprobanteEnCtaCte)
        f.setWindowState(f.windowState() | Qt::WindowMaximized);
    f.Refrescar();
}

} // namespace

// With a company given, periods are asked for until the user cancels, and then it ends. Without
// one, cancelling the period goes back to the company picker, and cancelling that ends it.
void MostrarCtaCteEmpresa(const TREmpresa &e, bool imprimirDirecto)
{
    if (!PerfilCtaCteAdmitido())
        return;
    TDialogoTemporal<TFrmCtaCteEmpresa> f(PropietarioDialogo());
    AplicarPermisos(f.get());
    // An id of 0 means that no company was given. It is fixed before the loop, since f->E gets an
    // id as soon as one is picked.
    const bool empresaDada = e.IdEmpresa != 0;
    f->E = e;
    // The caller's record may be a draft's copy: the statement names the company as stored.
    if (empresaDada)
        CargarEmpresa(EmpOrdXId, e.IdEmpresa, f->E);
    for (;;) {
        if (!empresaDada) {
            TREmpresa elegida;
            if (IngresarCodigoEmpresa(QStringLiteral("Muestra Cuenta Corriente de Empresa"),
                    elegida, true, ClasesEmpresa(QStringLiteral("*")))
                != QMessageBox::Ok)
                return;
            f->E = elegida;
        }
        // The dates are stored in the form itself, where they stay from one period to the next.
        // The form is tested again on each pass because a dialog was open in between.
        while (f.get()
            && PedirRangoFechas(QStringLiteral("Cta.Cte. entre fechas"), f->FDesde, f->FHasta)
                == QMessageBox::Ok) {
            prepararPeriodo(*f.get());
            // Printing directly uses the form without showing it; Refrescar has already opened the
            // query the report needs.
            if (imprimirDirecto)
                f->Imprimir();
            else
                f.Ejecutar();
        }
        if (empresaDada || !f.get())
            return;
    }
}

// A bank account is the statement of a company of class B. As the picked one has an id, only the
// period is asked for after this.
void MostrarCuentaBancaria()
{
    TREmpresa banco;
    if (IngresarCodigoEmpresa(
            QStringLiteral("Ver Cuenta Banco"), banco, false, ClasesEmpresa(QStringLiteral("B")))
        == QMessageBox::Ok)
        MostrarCtaCteEmpresa(banco, false);
}

// All questions come before any work: confirmation, classes, period, zero balances, preview.
// Cancelling one of the first three stops it; a no to the last two is an answer and the process
// goes on.
void ImprimirCtaCteTodas()
{
    if (!MsjConfirmacion(
            QStringLiteral("Este proceso emitirá un reporte por cada empresa que poseea Cta.Cte,\n"
                           "la operación probablemente demandará tiempo y recursos de "
                           "impresión...\nProcede con la Operación?")))
        return;
    // Starts with every class marked, and the selection dialog changes this set in place.
    SetOfClasesEmpresas clases = ClasesEmpresa(QStringLiteral("*"));
    if (SeleccionarClaseEmpresa(clases) != QMessageBox::Ok)
        return;
    TDateTime desde = 0, hasta = 0;
    if (PedirRangoFechas(QStringLiteral("Movimientos entre Fechas"), desde, hasta)
        != QMessageBox::Ok)
        return;
    const bool conSaldoCero = MsjConfirmacion(QStringLiteral("Muestra empresas con Saldo cero?"));
    const bool previa = MsjConfirmacion(
        QStringLiteral("Previsualizar todos los informes o imprimir directamente?"));
    if (!AbrirEmpresasXClase(EmpOrdXCodigo, clases)) {
        MsjError(QStringLiteral("No existen Empresas Clase ") + GetNombreClaseEmpresa(clases));
        return;
    }
    // The ids first: each statement reads through the shared connection.
    QList<qint64> ids;
    platform::Query *lista = DtModEmpresas()->MyQEmpresasXClase;
    for (lista->first(); !lista->eof(); lista->next())
        ids << EnteroCampo(*lista, "Id_Empresa");

    // One form serves all companies and is never shown: its query, balances and report are reused,
    // so only the data changes between reports.
    TDialogoTemporal<TFrmCtaCteEmpresa> f(PropietarioDialogo());
    f->FDesde = desde;
    f->FHasta = hasta;
    QProgressDialog progreso(QStringLiteral("Cuenta Corriente de Empresas"),
        QStringLiteral("Cancelar"), 0, int(ids.size()), PropietarioDialogo());
    progreso.setWindowModality(Qt::WindowModal);
    // Shows the progress window at once, without the delay Qt applies by default.
    progreso.setMinimumDuration(0);
    const QString periodo = QStringLiteral(" entre el ") + FechaDDMMAAAA(desde)
        + QStringLiteral(" y ") + FechaDDMMAAAA(hasta);
    int procesados = 0;
    for (int i = 0; i < ids.size() && f.get(); ++i) {
        // For a modal progress dialog setValue also processes pending events, which is how a click
        // on Cancelar reaches the test below.
        progreso.setValue(i);
        if (progreso.wasCanceled())
            break;
        TREmpresa e;
        // A company that can't be loaded by its id is passed over and not counted.
        if (!CargarEmpresa(EmpOrdXId, ids.at(i), e))
            continue;
        // The balances are read first, so companies that will be skipped do not cost a full
        // statement. No movements always skips. Periodo 0 skips unless zero balances were asked
        // for: with Periodo 0 and Total 500, a no to that question leaves the company out.
        const TSaldosCtaCte saldos = LeerSaldosCtaCte(e.IdEmpresa, desde, hasta);
        if (saldos.Movimientos == 0 || (!conSaldoCero && saldos.Periodo == TImporte()))
            continue;
        f->E = e;
        f->Titulo = QStringLiteral("Cuenta Corriente de Empresa (") + e.Codigo.trimmed()
            + QStringLiteral(")") + e.Nombre + periodo;
        // Bulk reports keep to the plain columns, without looking at the ini switch.
        f->MuestraSaldoComprobanteEnCtaCte = false;
        // Must be set before Imprimir, where PrepararReporte gives it to the report as its title.
        f->TituloTrabajo = QStringLiteral("Reporte - Cuenta Corriente de Empresa(")
            + e.Codigo.trimmed() + QStringLiteral(") ") + e.Nombre + periodo;
        f->Refrescar();
        f->Imprimir(previa);
        ++procesados;
    }
    // Reached after a cancel too: it completes the bar, and the message then tells how many
    // reports had been handled up to that point.
    progreso.setValue(int(ids.size()));
    MsjInformacion(QString::number(procesados) + QStringLiteral(" reporte(s) procesado(s)."));
}

// Unlike the statement form, this one keeps both Aceptar and Cancelar, since the caller receives
// the user's decision.
TFrmCtaCteEmpresaTMP::TFrmCtaCteEmpresaTMP(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Cuenta Corriente"), false)
{
    setObjectName(QStringLiteral("FrmCtaCteEmpresaTMP"));
    MyQCCempreTMP = CrearConsultaDtMod(this, "MyQCCempreTMP");
    auto *raiz = new QVBoxLayout(this);
    LblTitulo = crearTitulo(this);
    raiz->addWidget(LblTitulo);
    cxGrdCtaCte = crearGrillaCtaCte(this, MyQCCempreTMP);
    raiz->addWidget(cxGrdCtaCte, 1);

    auto *total = new QHBoxLayout;
    LblSaldoTotal
        = CrearControl<QLabel>(this, "LblSaldoTotal", QStringLiteral("Saldo Total Cta.Cte.: "));
    EdtSaldoTotal = CrearControl<QLineEdit>(this, "EdtSaldoTotal");
    EdtSaldoTotal->setReadOnly(true);
    EdtSaldoTotal->setAlignment(Qt::AlignRight);
    EdtSaldoTotal->setFocusPolicy(Qt::NoFocus);
    LblLadoTotal = CrearControl<QLabel>(this, "LblLadoTotal");
    total->addStretch(1);
    total->addWidget(LblSaldoTotal);
    total->addWidget(EdtSaldoTotal);
    total->addWidget(LblLadoTotal);
    raiz->addLayout(total);

    AgregarBotones(FilaBotones(), this,
        { { BtnVerComprobante, "BtnVerComprobante", QStringLiteral("&Ver Comprobante") },
            { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir [F7]") },
            { BtnCtaCte, "BtnCtaCte", QStringLiteral("&Cta.Cte (F8)") } },
        0);
    raiz->addLayout(FilaBotones());
    BtnAceptar->setDefault(true);
    connect(BtnVerComprobante, &QPushButton::clicked, this, &TFrmCtaCteEmpresaTMP::VerComprobante);
    connect(cxGrdCtaCte, &QAbstractItemView::doubleClicked, this,
        &TFrmCtaCteEmpresaTMP::VerComprobante);
    // Can be connected directly because this Imprimir takes no argument that the signal's bool
    // could fill.
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCtaCteEmpresaTMP::Imprimir);
    connect(BtnCtaCte, &QPushButton::clicked, this, &TFrmCtaCteEmpresaTMP::VerCtaCte);
    resize(1000, 600);
}

bool TFrmCtaCteEmpresaTMP::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTeclaSola(ev,
               { { Qt::Key_F7, [this] { Imprimir(); } }, { Qt::Key_F8, [this] { VerCtaCte(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

// Copies the movements to the temporary table CCTmp, leaving out those with company id 0. Returns
// false when no row is left or a statement fails; Refrescar is to be called only after true.
bool TFrmCtaCteEmpresaTMP::Cargar(const std::vector<TRCtaCte> &movimientos)
{
    // Holds pointers into the caller's vector, not copies, so they are good only while this call
    // lasts.
    std::vector<const TRCtaCte *> filas;
    for (const TRCtaCte &m : movimientos)
        if (m.IdEmpresa != 0)
            filas.push_back(&m);
    // Leaves before any SQL runs; an INSERT with an empty list of values would not be valid.
    if (filas.empty())
        return false;
    MyQCCempreTMP->close();
    // The values are bound, never written into the text; the row's position keeps the caller's
    // order among rows of one date.
    QStringList tuplas;
    // One tuple per row, numbered from 1. The second row gives (2, :c2, :s2, :t2 and so on: arg
    // replaces every %1 with the same number, which is both the row's id and the suffix of its
    // parameters.
    for (size_t i = 0; i < filas.size(); ++i)
        tuplas << QStringLiteral("(%1, :c%1, :s%1, :t%1, :p%1, :n%1, :f%1, :o%1, :d%1, :k%1, :i%1)")
                      .arg(i + 1);
    // Rounds halves away from zero: 2.345 becomes 2.35 and -2.345 becomes -2.35, so a debit and a
    // credit of equal size still cancel out.
    const auto dosDecimales
        = [](const TImporte &x) { return x.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero); };
    const auto sinValores = [](platform::Query &) {};
    // The chain stops at the first statement that fails. The table is dropped first because a
    // temporary table lasts as long as its connection, and a second preview would otherwise
    // collide with it. LIMIT 0 copies the columns of CCEmpre without any rows.
    return EjecutarDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS CCTmp") }, sinValores)
        && EjecutarDtMod(
            { QStringLiteral("CREATE TEMPORARY TABLE CCTmp SELECT * FROM CCEmpre LIMIT 0") },
            sinValores)
        && EjecutarDtMod({ QStringLiteral("INSERT INTO CCTmp (Id_CCEmpre, Id_Comprobante, "
                                          "Id_SubComprobante, TipoComprobante, NroPtoVta, "
                                          "NroComprobante, Fecha, Concepto, Divisa, Cotizacion, "
                                          "Importe) VALUES"),
                             tuplas.join(QStringLiteral(",\n")) },
            [&](platform::Query &q) {
                // Walks the rows in the order used for the tuples, so the suffix i + 1 reaches the
                // parameters of the same row.
                for (size_t i = 0; i < filas.size(); ++i) {
                    const TRCtaCte &m = *filas[i];
                    const QString n = QString::number(i + 1);
                    // Joins letter and row number: p('c') on the third row is the parameter c3.
                    auto p = [&q, &n](char c) -> platform::Param & {
                        return q.paramByName(QLatin1Char(c) + n);
                    };
                    EnteroParam(p('c'), m.IdComprobante);
                    EnteroParam(p('s'), m.IdSubComprobante);
                    EnteroParam(p('t'), m.TipoComprobante);
                    TextoParam(p('p'), m.NroPtoVta, 4);
                    TextoParam(p('n'), m.NroComprobante, 20);
                    FechaParam(p('f'), m.Fecha);
                    TextoParam(p('o'), m.Concepto, 80);
                    // A movement with a null or blank currency is stored as P.
                    p('d').setAsString(m.Divisa.isNull() || m.Divisa.isSpace() ? QStringLiteral("P")
                                                                               : QString(m.Divisa));
                    ImporteParam(p('k'), dosDecimales(m.Cotizacion));
                    ImporteParam(p('i'), dosDecimales(m.Importe));
                }
            });
}

// Reads the preview query again and derives total, period and report data from its rows. It does
// not reload CCTmp, which Cargar has filled beforehand.
void TFrmCtaCteEmpresaTMP::Refrescar()
{
    MyQCCempreTMP->close();
    MyQCCempreTMP->setSql(SQLPreviaCtaCte());
    MyQCCempreTMP->open();
    mostrarFilas(cxGrdCtaCte, MyQCCempreTMP, false);
    // Set to zero on each run, since the method is called again after a voucher has been opened
    // and would otherwise add to the old total.
    STtl = TImporte();
    TDateTime desde = 0, hasta = 0;
    // One pass gives the total and the period. The first date found is the start and the last
    // row's date the end, which relies on the rows coming in date order. Debe 100 on one row and
    // Haber 30 on the next give 70.
    for (MyQCCempreTMP->first(); !MyQCCempreTMP->eof(); MyQCCempreTMP->next()) {
        const TDateTime f = FechaCampo(*MyQCCempreTMP, "Fecha");
        if (desde == 0)
            desde = f;
        hasta = f;
        STtl += ImporteCampo(*MyQCCempreTMP, "Debe") - ImporteCampo(*MyQCCempreTMP, "Haber");
    }
    // The walk ends past the last row, so the cursor is put back for the grid and the voucher
    // button.
    MyQCCempreTMP->first();
    Divisa = ServiciosFacturador().GetNombreAbrDivisa(GetDivisaEmpresaXId(E.IdEmpresa));
    EdtSaldoTotal->setText(conDivisa(Divisa, STtl));
    ponerLado(LblLadoTotal, STtl);
    LblTitulo->setText(Titulo);
    BtnVerComprobante->setEnabled(!MyQCCempreTMP->isEmpty());
    // The report's period is that of the rows; nothing comes before or after them.
    TSaldosCtaCte s;
    s.Periodo = s.Total = STtl;
    s.Movimientos = MyQCCempreTMP->recordCount();
    Rpt.Preparar(MyQCCempreTMP, Titulo, desde, hasta, s);
}

// Needs no preparation step of its own, as Refrescar has already given the report its rows, title,
// period and balances; just the heading is added, the first time. Output goes through the preview
// in every case.
void TFrmCtaCteEmpresaTMP::Imprimir()
{
    MyQCCempreTMP->disableControls();
    if (!m_encabezado) {
        ArmarEncabezadoListado(&Rpt.QrCtaCteDeEmpresa);
        m_encabezado = true;
    }
    Rpt.QrCtaCteDeEmpresa.preview(1, this);
    MyQCCempreTMP->first();
    MyQCCempreTMP->enableControls();
}

void TFrmCtaCteEmpresaTMP::VerComprobante()
{
    verComprobanteDeFila(MyQCCempreTMP, [this] { Refrescar(); });
}

// Opens the stored account of E over this preview, so that the user can compare the two; with the
// company given, it asks only for a period.
void TFrmCtaCteEmpresaTMP::VerCtaCte()
{
    MostrarCtaCteEmpresa(E, false);
}

// Gives back the dialog's result, so the caller can tell acceptance from refusal. When Cargar
// returns false the form is never shown and the result is 0.
TModalResult MostrarCtaCteEmpresaTMP(
    const QString &titulo, const TREmpresa &e, const std::vector<TRCtaCte> &movimientos)
{
    TDialogoTemporal<TFrmCtaCteEmpresaTMP> f(PropietarioDialogo());
    AplicarPermisos(f.get());
    f->E = e;
    f->Titulo = titulo.isEmpty() ? QStringLiteral("Cuenta Corriente") : titulo;
    // The title is set on the window here, and Refrescar puts the same text over the grid and in
    // the report.
    f->setWindowTitle(f->Titulo);
    if (!f->Cargar(movimientos)) {
        MsjInformacion(QStringLiteral("No se registran movimientos."));
        return TModalResult(0);
    }
    f->Refrescar();
    return f.Ejecutar();
}

// Has to run before the menu entries or the companies module can open a statement, as it supplies
// the functions they call.
void RegistrarEstadoCtaCte()
{
    ServiciosExternosEmpresas().MostrarCtaCteEmpresa.provide(
        [](const TREmpresa &e) { MostrarCtaCteEmpresa(e, false); });
    // An empty company makes MostrarCtaCteEmpresa ask for one. This command and the next differ
    // only in the flag: the first shows the statement, the second goes straight to the report.
    FijarComandoMenu(QStringLiteral("ActEmpCtaCteDeUnaEmpresaMuestra"),
        [] { MostrarCtaCteEmpresa(TREmpresa(), false); });
    FijarComandoMenu(QStringLiteral("ActEmpresasCtaCteImprimeDeUnaEmpresa"),
        [] { MostrarCtaCteEmpresa(TREmpresa(), true); });
    FijarComandoMenu(QStringLiteral("ActEmpCtaCteImpDeTodas"), [] { ImprimirCtaCteTodas(); });
    FijarComandoMenu(QStringLiteral("ActBancosCtaCte"), [] { MostrarCuentaBancaria(); });
}
