/*
 * Edits one journal entry in a grid and stores it once it balances. The grid is the working copy:
 * the account cell of a line carries the account's id, and AsientoActual rebuilds the entry from
 * the cells whenever the totals are drawn or the entry is stored. Typed text arrives through
 * CeldaCambiada, and the code that rewrites cells raises m_cambiando so that its own changes are
 * not taken for typing. The free functions at the end open the dialog in one of its three modes,
 * after checking that no other editor is open; a balanced proposal is stored without showing the
 * dialog.
 */
#include "accounting/pantalla/frmcontabasientos.h"

#include "accounting/cuentascontables.h"
#include "accounting/dtmodcontab.h"
#include "accounting/pantalla/frmcontabasientosmuestra.h"
#include "accounting/pantalla/frmcontabplandecuentasabm.h"
#include "companies/dtmodempresas.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgbase.h"
#include "foundation/importesreglas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/teclasform.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// Set by the constructor; QPointer turns null by itself when the dialog is destroyed, so no
// closing path has to reset it.
QPointer<TFrmContabAsientos> g_abierto;

// Item role of the account cell that holds the account's id. An unset role reads as 0, and 0 is
// what marks a row as the empty one.
constexpr int kRolIdCuenta = Qt::UserRole;
const QString kMascaraTotales = QStringLiteral("#,##0.00");

bool editorAbierto()
{
    if (!g_abierto)
        return false;
    MsjError(QStringLiteral("Editor de Asientos, ya se encuentra abierto"));
    return true;
}

// Zero becomes an empty cell, and importeCelda reads such a cell back as zero, so the unused side
// of a line stays blank.
QString textoImporte(const TImporte &x)
{
    return x == TImporte() ? QString() : x.toStringSistema(2);
}

// A missing item or a text that is not an amount counts as zero; there is no error to handle in
// the callers.
TImporte importeCelda(const QTableWidgetItem *item)
{
    if (!item)
        return {};
    const auto x = TImporte::ParseUsuario(item->text());
    return x ? importes::TruncarDecimales(2, *x) : TImporte();
}

} // namespace

TFrmContabAsientos::TFrmContabAsientos(TModo modo, QWidget *owner)
    : QDialog(owner)
    , Modo(modo)
{
    setObjectName(QStringLiteral("FrmContabAsientos"));
    setWindowTitle(QStringLiteral("Ingreso de Asientos Contables"));
    g_abierto = this;
    auto *raiz = new QVBoxLayout(this);

    PnlArriba = CrearPanelBotones(this, "PnlArriba",
        { { BtnSalir, "BtnSalir", QStringLiteral("&Salir") },
            { BtnModificar, "BtnModificar", QStringLiteral("Modificar Asiento") },
            { BtnEliminar, "BtnEliminar", QStringLiteral("Eliminar Asiento") },
            { BtnComprobantes, "BtnComprobantes", QStringLiteral("Comprobantes Procesados") } });
    raiz->addWidget(PnlArriba);

    auto *datos = new QGridLayout;
    EdtFecha = CrearControl<QDateEdit>(this, "EdtFecha");
    EdtFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdtFecha->setCalendarPopup(true);
    EdtConcepto = CrearEdit(this, "EdtConcepto", 120);
    LblNro = CrearControl<QLabel>(this, "LblNro");
    datos->addWidget(new QLabel(QStringLiteral("Fecha :"), this), 0, 0);
    datos->addWidget(EdtFecha, 0, 1);
    datos->addWidget(LblNro, 0, 2);
    datos->addWidget(new QLabel(QStringLiteral("Concepto :"), this), 1, 0);
    datos->addWidget(EdtConcepto, 1, 1, 1, 3);
    raiz->addLayout(datos);

    Grilla = CrearControl<QTableWidget>(this, "Grilla", 0, 4);
    Grilla->setHorizontalHeaderLabels({ QStringLiteral("Cuenta"), QStringLiteral("Descripción"),
        QStringLiteral("Debe"), QStringLiteral("Haber") });
    Grilla->horizontalHeader()->setSectionResizeMode(ColDescripcion, QHeaderView::Stretch);
    Grilla->setAlternatingRowColors(true);
    Grilla->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #E7F1E7; }"));
    raiz->addWidget(Grilla, 1);

    auto *lados = new QHBoxLayout;
    RbDebe = CrearControl<QRadioButton>(this, "RbDebe", QStringLiteral("Debe [F5]"));
    RbHaber = CrearControl<QRadioButton>(this, "RbHaber", QStringLiteral("Haber [F6]"));
    RbDebe->setChecked(true);
    LblTotalDebe = CrearControl<QLabel>(this, "LblTotalDebe");
    LblTotalHaber = CrearControl<QLabel>(this, "LblTotalHaber");
    LblSaldo = CrearControl<QLabel>(this, "LblSaldo");
    lados->addWidget(RbDebe);
    lados->addWidget(RbHaber);
    lados->addStretch();
    for (const auto &[titulo, l] : { std::pair { "Debe :", LblTotalDebe },
             std::pair { "Haber :", LblTotalHaber }, std::pair { "Saldo :", LblSaldo } }) {
        lados->addWidget(new QLabel(QString::fromUtf8(titulo), this));
        lados->addWidget(l);
    }
    raiz->addLayout(lados);

    PnlAbajo = CrearPanelBotones(this, "PnlAbajo",
        { { BtnTerminar, "BtnTerminar", QStringLiteral("Terminar [F9]") },
            { BtnEliminarItem, "BtnEliminarItem", QStringLiteral("&Eliminar Item") },
            { BtnAgregarCuenta, "BtnAgregarCuenta", QStringLiteral("&Agregar Cuenta [F8]") },
            { BtnCopiar, "BtnCopiar", QStringLiteral("Copiar Asiento") } });
    raiz->addWidget(PnlAbajo);
    LblItems = CrearControl<QLabel>(this, "LblItems");
    raiz->addWidget(LblItems);

    // Both typing and setText raise cellChanged, hence the m_cambiando flag around the writes made
    // by the form itself.
    connect(Grilla, &QTableWidget::cellChanged, this, &TFrmContabAsientos::CeldaCambiada);
    ConectarClics(this,
        { { BtnTerminar, [this] { Terminar(); } },
            { BtnEliminarItem, &TFrmContabAsientos::EliminarItem },
            { BtnAgregarCuenta, &TFrmContabAsientos::AgregarCuenta },
            { BtnCopiar, &TFrmContabAsientos::CopiarAsiento },
            { BtnSalir, &TFrmContabAsientos::Salir },
            { BtnModificar, &TFrmContabAsientos::Modificar },
            { BtnEliminar, &TFrmContabAsientos::Eliminar },
            { BtnComprobantes, &TFrmContabAsientos::MostrarComprobantes } });
    connect(RbDebe, &QRadioButton::clicked, this, [this] { ElegirLado(true); });
    connect(RbHaber, &QRadioButton::clicked, this, [this] { ElegirLado(false); });

    // A new entry shows only the lower panel, a stored one only the upper panel until Modificar
    // reveals the lower one, and a proposal shows both.
    const bool vista = modo == TModo::Vista;
    LblNro->setVisible(vista);
    PnlArriba->setVisible(modo != TModo::Nuevo);
    PnlAbajo->setVisible(modo != TModo::Vista);
    resize(760, 520);
}

TFrmContabAsientos::~TFrmContabAsientos() = default;

// Counts the rows that have an account, not the rows of the grid: three lines plus the empty row
// give 3 while rowCount is 4.
int TFrmContabAsientos::Renglones() const
{
    int n = 0;
    for (int f = 0; f < Grilla->rowCount(); ++f)
        if (Grilla->item(f, ColCuenta)
            && Grilla->item(f, ColCuenta)->data(kRolIdCuenta).toLongLong())
            ++n;
    return n;
}

// Creates an item in all four cells, since the other methods use Grilla->item() without a null
// test. A row inserted some other way would break them.
void TFrmContabAsientos::AgregarFilaVacia()
{
    m_cambiando = true;
    const int f = Grilla->rowCount();
    Grilla->insertRow(f);
    for (int c = 0; c < 4; ++c) {
        auto *item = new QTableWidgetItem;
        if (c == ColDescripcion)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        Grilla->setItem(f, c, item);
    }
    m_cambiando = false;
}

// Needs a row made by AgregarFilaVacia. Text and id are written together under the flag, because a
// cellChanged in between would send the half-filled line to AsignarCuenta or AsignarImporte.
void TFrmContabAsientos::PonerRenglon(
    int fila, const TRAsientoDetalle &d, const QString &codigo, const QString &descripcion)
{
    m_cambiando = true;
    Grilla->item(fila, ColCuenta)->setText(FormatearCodigoCuenta(codigo));
    Grilla->item(fila, ColCuenta)->setData(kRolIdCuenta, d.IdCuentaContab);
    Grilla->item(fila, ColDescripcion)->setText(descripcion);
    Grilla->item(fila, ColDebe)->setText(textoImporte(d.ValorDebe));
    Grilla->item(fila, ColHaber)->setText(textoImporte(d.ValorHaber));
    m_cambiando = false;
}

void TFrmContabAsientos::HabilitarEdicion(bool editar)
{
    Editando = editar;
    Grilla->setEditTriggers(
        editar ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    Grilla->setSelectionBehavior(
        editar ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    EdtFecha->setEnabled(editar);
    EdtConcepto->setEnabled(editar);
    RbDebe->setEnabled(editar);
    RbHaber->setEnabled(editar);
    // Editing needs a row without an account to type the next line into. One is added only when
    // all the rows already have accounts, so calling this again does not pile up empty rows.
    if (editar && (Grilla->rowCount() == 0 || Renglones() == Grilla->rowCount()))
        AgregarFilaVacia();
}

// Clears the loaded entry as well as the cells, because AsientoActual starts from m_cargado and
// would otherwise carry the id, number and fiscal year of the previous entry into the new one.
// IdUltimoAsiento is kept, so it still names the last entry stored.
void TFrmContabAsientos::IniciarAsiento()
{
    m_cargado = TAsientoConDetalle();
    IdsComprobantes.clear();
    Grilla->setRowCount(0);
    EdtConcepto->clear();
    const TDateTime hoy = GetFechaHoraServidor();
    // Without a server date (0) the date of this computer is used.
    EdtFecha->setDate(hoy != 0 ? FechaAQDate(hoy) : QDate::currentDate());
    HabilitarEdicion(true);
    RecalcularTotales();
    EdtFecha->setFocus();
}

// The grid is emptied first, so the row appended in each turn has index i and matches detail i. No
// empty row is added here; HabilitarEdicion does that when editing starts.
void TFrmContabAsientos::CargarEnFormulario(const TAsientoConDetalle &asiento)
{
    m_cargado = asiento;
    Grilla->setRowCount(0);
    EdtFecha->setDate(FechaAQDate(asiento.A.Fecha));
    EdtConcepto->setText(asiento.A.Concepto);
    for (int i = 0; i < asiento.Renglones(); ++i) {
        AgregarFilaVacia();
        const TRAsientoDetalle &d = asiento.AAD[i];
        PonerRenglon(
            i, d, GetCodigoCuenta(d.IdCuentaContab), GetDescripcionCuenta(d.IdCuentaContab));
    }
    RecalcularTotales();
}

// Takes the header from m_cargado, which keeps the id, number and fiscal year, and replaces the
// date and concept with those on screen. Lines are added again from the cells with account, debit
// and credit; rows without an account, such as the empty one, are skipped.
TAsientoConDetalle TFrmContabAsientos::AsientoActual() const
{
    TAsientoConDetalle a;
    a.A = m_cargado.A;
    a.A.Fecha = QDateAFecha(EdtFecha->date());
    a.A.Concepto = EdtConcepto->text().trimmed();
    for (int f = 0; f < Grilla->rowCount(); ++f) {
        const qint64 id = Grilla->item(f, ColCuenta)->data(kRolIdCuenta).toLongLong();
        if (id != 0)
            a.Agregar(id, importeCelda(Grilla->item(f, ColDebe)),
                importeCelda(Grilla->item(f, ColHaber)));
    }
    return a;
}

// Serves both typed codes and the picker of AgregarCuenta, so the two go through the same checks.
// On success the line is filled, the cursor goes to the amount on the account's usual side and the
// totals are redrawn.
bool TFrmContabAsientos::AsignarCuenta(int fila, const QString &codigo)
{
    const QString digitos = SoloNumeros(codigo);
    TRCuentaContable c;
    // Typing replaces the cell's text but not its id role, so the previous account is still known
    // here and a refusal can put its code back. For a row that had none the cell is blanked.
    const qint64 anterior = Grilla->item(fila, ColCuenta)->data(kRolIdCuenta).toLongLong();
    auto rechazar = [&](const QString &mensaje) {
        MsjError(mensaje);
        m_cambiando = true;
        Grilla->item(fila, ColCuenta)
            ->setText(anterior ? FormatearCodigoCuenta(GetCodigoCuenta(anterior)) : QString());
        m_cambiando = false;
        Grilla->setCurrentCell(fila, ColCuenta);
        return false;
    };
    // An emptied cell is refused too: clearing the code does not remove a line, EliminarItem does.
    if (digitos.isEmpty() || !CargarCuentaContable(TClaveCuenta::Codigo, digitos, c))
        return rechazar(QStringLiteral("Debe ingresar Cuentas existentes."));
    if (!c.Imputable)
        return rechazar(QStringLiteral("La cuenta ") + c.Codigo + QStringLiteral(" - ")
            + c.Descripcion + QStringLiteral(", no es imputable."));
    // Only a row that had no account counts against the limit, so the account of an existing line
    // can still be changed when the entry is full.
    const bool nueva = anterior == 0;
    if (nueva && Renglones() >= TAsientoConDetalle::MaxRenglones)
        return rechazar(MensajeAsientoCompleto());
    TRAsientoDetalle d;
    d.IdCuentaContab = c.IdCuentaContab;
    // Changing the account of a line keeps its amounts. A new line starts with both at zero, which
    // also wipes whatever was typed in its amount cells before the account.
    if (!nueva) {
        d.ValorDebe = importeCelda(Grilla->item(fila, ColDebe));
        d.ValorHaber = importeCelda(Grilla->item(fila, ColHaber));
    }
    PonerRenglon(fila, d, c.Codigo, c.Descripcion);
    // Only 'H' leads to the credit side; any other value, a blank included, leads to the debit
    // side.
    const bool debe = c.SaldoHabitual != u'H';
    RbDebe->setChecked(debe);
    RbHaber->setChecked(!debe);
    // Filling the last row uses up the empty one, so another is appended for the next line.
    if (fila == Grilla->rowCount() - 1)
        AgregarFilaVacia();
    Grilla->setCurrentCell(fila, debe ? ColDebe : ColHaber);
    RecalcularTotales();
    return true;
}

// Normalizes the typed amount and keeps a line to one side. With 100 in debit, typing 50 in credit
// leaves credit 50 and debit empty; typing 0 in credit leaves the 100 in place. On a row without
// an account nothing is done, and AsientoActual leaves that row out of the totals.
void TFrmContabAsientos::AsignarImporte(int fila, TColumna columna, const QString &texto)
{
    if (Grilla->item(fila, ColCuenta)->data(kRolIdCuenta).toLongLong() == 0)
        return;
    const auto x = TImporte::ParseUsuario(texto);
    const TImporte v = x ? importes::TruncarDecimales(2, *x) : TImporte();
    m_cambiando = true;
    Grilla->item(fila, columna)->setText(textoImporte(v));
    // One side per line.
    if (v != TImporte())
        Grilla->item(fila, columna == ColDebe ? ColHaber : ColDebe)->setText(QString());
    m_cambiando = false;
    RecalcularTotales();
}

// Entry point for what the user types. The description column is not editable, so only the account
// and the two amounts are dispatched.
void TFrmContabAsientos::CeldaCambiada(int fila, int columna)
{
    if (m_cambiando)
        return;
    const QString texto = Grilla->item(fila, columna)->text();
    if (columna == ColCuenta)
        AsignarCuenta(fila, texto);
    else if (columna == ColDebe || columna == ColHaber)
        AsignarImporte(fila, TColumna(columna), texto);
}

// Moves the cursor to the chosen side of the current line; no amount is moved from one column to
// the other.
void TFrmContabAsientos::ElegirLado(bool debe)
{
    const int f = Grilla->currentRow();
    if (f < 0 || Grilla->item(f, ColCuenta)->data(kRolIdCuenta).toLongLong() == 0)
        return;
    RbDebe->setChecked(debe);
    RbHaber->setChecked(!debe);
    Grilla->setCurrentCell(f, debe ? ColDebe : ColHaber);
}

void TFrmContabAsientos::AgregarCuenta()
{
    if (!Editando || Grilla->rowCount() == 0)
        return;
    // With no current cell the last row is taken, which while editing is normally the empty one,
    // so the picked account becomes a new line.
    int f = Grilla->currentRow();
    if (f < 0)
        f = Grilla->rowCount() - 1;
    qint64 id = Grilla->item(f, ColCuenta)->data(kRolIdCuenta).toLongLong();
    if (SeleccionarCuentaImputable(QStringLiteral("Seleccione un Cuenta Imputable"), id, true)
        != QMessageBox::Ok)
        return;
    // The picker hands back an id, while AsignarCuenta works from a code, so the account is read
    // to get it.
    TRCuentaContable c;
    if (!CargarCuentaContable(id, c))
        return;
    AsignarCuenta(f, c.Codigo);
}

// Takes the line out of the grid only; the stored entry changes when Guardar runs. The empty row
// has no account and cannot be removed here.
void TFrmContabAsientos::EliminarItem()
{
    const int f = Grilla->currentRow();
    if (f < 0 || Grilla->item(f, ColCuenta)->data(kRolIdCuenta).toLongLong() == 0)
        return;
    if (!MsjConfirmacion(QStringLiteral("Elimina el Ítem asignado con la cuenta ")
            + Grilla->item(f, ColCuenta)->text() + QStringLiteral(" ?.")))
        return;
    Grilla->removeRow(f);
    RecalcularTotales();
    // The cursor stays at the same index, now the following line: removing row 1 of rows 0 to 3
    // leaves it on the old row 2. The minimum covers the removal of the last row.
    Grilla->setCurrentCell(qMin(f, Grilla->rowCount() - 1), ColCuenta);
}

// Has to run after each change of accounts or amounts, because it also sets the state of
// BtnTerminar, which Terminar consults.
void TFrmContabAsientos::RecalcularTotales()
{
    const TAsientoConDetalle a = AsientoActual();
    const TImporte debe = a.TotalDebe();
    const TImporte haber = a.TotalHaber();
    const TImporte saldo = debe - haber;
    LblTotalDebe->setText(FormatearNumero(kMascaraTotales, debe));
    LblTotalHaber->setText(FormatearNumero(kMascaraTotales, haber));
    // The difference is shown without its sign: debits of 100 and credits of 120 give -20 and
    // display 20.
    LblSaldo->setText(FormatearNumero(kMascaraTotales, saldo < TImporte() ? -saldo : saldo));
    LblItems->setText(QStringLiteral("Items ") + QString::number(a.Renglones()));
    BtnTerminar->setEnabled(a.Balanceado());
}

// Stores what the form holds, as a change of the loaded entry in Vista and as a new entry in the
// other modes. On failure the form keeps its contents and the user can try again.
bool TFrmContabAsientos::Guardar()
{
    TAsientoConDetalle a = AsientoActual();
    // The form takes no input while the entry is being stored, and is enabled again before any
    // message appears.
    setEnabled(false);
    TResultadoAsiento r;
    if (Modo == TModo::Vista) {
        r = GrabarCambiosAsiento(a);
    } else {
        // A proposal or a copy may come from an existing entry, so id and number are zeroed to
        // store it as a new one. The active fiscal year is filled in only when the entry has none.
        a.A.IdAsiento = 0;
        a.A.NroAsiento = 0;
        if (a.A.IdEjercicio == 0)
            a.A.IdEjercicio = IdEjercicioActivo();
        r = Modo == TModo::Propuesto && Grabador
            ? Grabador(a)
            : GrabarAsientoNuevo(a, Modo == TModo::Propuesto ? IdsComprobantes : QString());
    }
    setEnabled(true);
    if (!r.Ok) {
        if (!r.Mensaje.isEmpty())
            MsjError(r.Mensaje);
        return false;
    }
    // Read by the opening functions after the dialog ends. In a session that stores several manual
    // entries, each one overwrites the id of the one before.
    IdUltimoAsiento = r.IdAsiento;
    if (Modo != TModo::Vista)
        MsjInformacion(QStringLiteral("Asiento Nro. ") + QString::number(r.NroAsiento)
            + QStringLiteral(", generado con exíto."));
    return true;
}

// F9 comes here without passing through the button, so the button's state is tested by hand. A
// proposal skips that test, but the balance is computed afresh for all modes just below.
bool TFrmContabAsientos::Terminar()
{
    if (!BtnTerminar->isEnabled() && Modo != TModo::Propuesto)
        return false;
    if (!AsientoActual().Balanceado())
        return false;
    if (!ValidarFechaEjercicio(true, QDateAFecha(EdtFecha->date()))) {
        EdtFecha->setFocus();
        return false;
    }
    // Changes and new manual entries ask for confirmation; a proposal does not, which lets
    // IngresarAsientoPropuesto store a balanced one with no question from here.
    if (Modo == TModo::Vista
        && !MsjConfirmacion(QStringLiteral("Desea guardar la cambios realizados en el Asiento ")
            + QString::number(m_cargado.A.NroAsiento) + QStringLiteral("?.")))
        return false;
    if (Modo == TModo::Nuevo
        && !MsjConfirmacion(QStringLiteral("Seguro de generar un nuevo Asiento ?.")))
        return false;
    if (!Guardar())
        return false;
    // A new entry leaves the form open and blank for the next one. The other modes close with Ok,
    // which tells the caller that something was stored.
    if (Modo == TModo::Nuevo) {
        IniciarAsiento();
    } else {
        Editando = false;
        accept();
    }
    return true;
}

// Unlocks a stored or proposed entry. Copying is offered only for new entries, since it would
// replace the lines being corrected.
void TFrmContabAsientos::Modificar()
{
    HabilitarEdicion(true);
    PnlAbajo->setVisible(true);
    BtnCopiar->setVisible(Modo == TModo::Nuevo);
}

void TFrmContabAsientos::Eliminar()
{
    if (!MsjConfirmacion(QStringLiteral("Seguro de eliminar  el Asiento ")
            + QString::number(m_cargado.A.NroAsiento) + QStringLiteral("?.")))
        return;
    // If the deletion does not succeed, the form stays open with the entry as it was.
    if (EliminarAsiento(m_cargado.A.IdAsiento)) {
        Editando = false;
        accept();
    }
}

void TFrmContabAsientos::MostrarComprobantes()
{
    // A proposal already carries its voucher ids. For a stored entry they are looked up by the
    // entry's id.
    QString ids = IdsComprobantes;
    if (ids.isEmpty())
        ids = ComprobantesDeAsiento(m_cargado.A.IdAsiento);
    if (ids.isEmpty()) {
        MsjInformacion(QStringLiteral("El Asiento no tiene relacion con ningun comprobante."));
        return;
    }
    SeleccionarComprobantesDeLista(QStringLiteral("Comprobantes Procesados"), ids);
}

// Replaces the date, concept and lines in the form with those of the picked entry. Id and number
// are cleared so that the copy does not pass for the original.
void TFrmContabAsientos::CopiarAsiento()
{
    qint64 id = 0;
    if (MostrarAsientos(id) != QMessageBox::Ok || id == 0)
        return;
    TAsientoConDetalle a;
    QString motivo;
    if (!CargarAsiento(id, a, &motivo)) {
        if (!motivo.isEmpty())
            MsjError(motivo);
        return;
    }
    a.A.IdAsiento = 0;
    a.A.NroAsiento = 0;
    CargarEnFormulario(a);
    HabilitarEdicion(true);
    EdtConcepto->setFocus();
}

// Asks only while editing. The flag is dropped before reject, so nothing later takes the form for
// one with changes pending.
void TFrmContabAsientos::Salir()
{
    if (Editando && !MsjConfirmacion(QStringLiteral("Desea cancelar la Operación?")))
        return;
    Editando = false;
    reject();
}

// Escape must be handled here: QDialog's own handling would reject at once, without the question
// in Salir.
void TFrmContabAsientos::keyPressEvent(QKeyEvent *ev)
{
    const bool atendida = AtenderTecla(ev,
        { { Qt::Key_Escape, [this] { Salir(); } }, { Qt::Key_F5, [this] { ElegirLado(true); } },
            { Qt::Key_F6, [this] { ElegirLado(false); } },
            { Qt::Key_F8, [this] { AgregarCuenta(); } }, { Qt::Key_F9, [this] { Terminar(); } } });
    if (!atendida)
        QDialog::keyPressEvent(ev);
}

void TFrmContabAsientos::closeEvent(QCloseEvent *ev)
{
    Editando = false;
    QDialog::closeEvent(ev);
}

qint64 IngresarAsientos()
{
    if (editorAbierto() || !AbrirContabDatos())
        return 0;
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmContabAsientos> f(TFrmContabAsientos::TModo::Nuevo, PropietarioDialogo());
    f->IniciarAsiento();
    f.Ejecutar();
    // The dialog object may be gone after its modal loop, hence the test before reading it.
    return f.get() ? f->IdUltimoAsiento : 0;
}

TModalResult MostrarAsiento(qint64 idAsiento)
{
    if (editorAbierto() || !AbrirContabDatos())
        return QMessageBox::Cancel;
    TAsientoConDetalle a;
    QString motivo;
    if (!CargarAsiento(idAsiento, a, &motivo)) {
        if (!motivo.isEmpty())
            MsjError(motivo);
        return QMessageBox::Cancel;
    }
    if (a.Renglones() == 0)
        return QMessageBox::NoButton;
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmContabAsientos> f(TFrmContabAsientos::TModo::Vista, PropietarioDialogo());
    const QString titulo
        = QStringLiteral("Composición del Asiento Nro.") + QString::number(a.A.NroAsiento);
    f->setWindowTitle(titulo);
    f->LblNro->setText(QStringLiteral("Nro. ") + QString::number(a.A.NroAsiento));
    f->CargarEnFormulario(a);
    // The form opens read-only, with the date and concept locked too, until Modificar calls
    // HabilitarEdicion.
    f->Editando = false;
    f->Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f->Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    f->EdtFecha->setEnabled(false);
    f->EdtConcepto->setEnabled(false);
    return f.Ejecutar();
}

// The id is zeroed first, so the early exits leave 0 in it. It gets a value only after the entry
// was stored.
TModalResult IngresarAsientoPropuesto(const TAsientoConDetalle &asiento, const QString &idsComp,
    qint64 &idAsiento, std::function<TResultadoAsiento(const TAsientoConDetalle &)> grabador)
{
    idAsiento = 0;
    if (asiento.Renglones() == 0)
        return QMessageBox::NoButton;
    if (editorAbierto() || !AbrirContabDatos())
        return QMessageBox::Cancel;
    TAsientoConDetalle propuesto = asiento;
    // One voucher: the concept names its company.
    if (!idsComp.isEmpty() && !idsComp.contains(u',')) {
        // The name gives at most 44 characters and the whole is cut to 120, the length given to
        // EdtConcepto. A concept of 80 plus 4 for the joining word plus 44 makes 128, so the last
        // 8 are lost.
        TRComprobante comp;
        if (CargarComprobante(qint32(idsComp.toLongLong()), comp)
            && !comp.NombreEmpresa.trimmed().isEmpty())
            propuesto.A.Concepto
                = (propuesto.A.Concepto + QStringLiteral(" de ") + comp.NombreEmpresa.left(44))
                      .left(120);
    }
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmContabAsientos> f(
        TFrmContabAsientos::TModo::Propuesto, PropietarioDialogo());
    f->IdsComprobantes = idsComp;
    f->Grabador = std::move(grabador);
    f->CargarEnFormulario(propuesto);
    if (!propuesto.A.Concepto.isEmpty())
        f->setWindowTitle(propuesto.A.Concepto);
    f->Editando = false;
    f->Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f->Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Terminar runs on the dialog without showing it, so the date check and the storing are the
    // same as for an entry finished by hand. If it fails the result is Cancel, and the form is not
    // offered for correction.
    if (propuesto.Balanceado()) {
        if (!f->Terminar())
            return QMessageBox::Cancel;
        idAsiento = f->IdUltimoAsiento;
        return QMessageBox::Ok;
    }
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        idAsiento = f->IdUltimoAsiento;
    return r;
}
