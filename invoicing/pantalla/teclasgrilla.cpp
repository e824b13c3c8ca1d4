/*
 * Translates keys pressed in the line grid into changes on the voucher being edited. A typed
 * character goes through TeclaPresionadaGrillaDetalle, which marks the edit as changed and
 * disables the finish button; validation of the cell is then handed to the edit, together with
 * whether the grid stands on its last column. TeclaGrillaDetalle handles movement and function
 * keys: it acts, rewrites the key for the grid, or forwards it to the window. ConectarCeldasGrilla
 * works the other way round, letting a signal from the edit enter a code in the grid.
 */
#include "invoicing/pantalla/teclasgrilla.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/busquedaarticulo.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/descuentosfacturador.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/reiniciofacturador.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Covers both a draft with no line query and one whose query has no rows; callers read line fields
// only after this holds.
bool hayRenglon(const TFrmFacturador &frm)
{
    return frm.Edicion().MyQCompDetTMP() && !frm.Edicion().MyQCompDetTMP()->isEmpty();
}

bool esCampo(const QString &c, const char *nombre)
{
    return c.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

} // namespace

void ValidarCeldaDetalle(TFrmFacturador &frm, const QString &nombre)
{
    ValidarCeldaDetalle(frm.Edicion(), nombre, EnUltimaColumna(frm));
}

bool EnUltimaColumna(const TFrmFacturador &frm)
{
    return frm.DBGrdFact->EnUltimaColumna();
}

bool TeclaPresionadaGrillaDetalle(TFrmFacturador &frm, const QString &nombre, QChar &c)
{
    // A field that is not editable for this line drops the character, and nothing is marked as
    // changed.
    if (!CampoEditableRenglon(frm.Edicion(), nombre))
        return false;
    static const QString acentuadas = QStringLiteral("ÁÉÍÑÓÚáéíñóú");
    const bool letra = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || acentuadas.contains(c);
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const QChar decimal = platform::displaySeparators().decimal;
    // Characters other than letters, digits and the decimal separator, such as a space or a
    // hyphen, are let through but do not count as a change to the cell.
    if (!letra && !digito && c != decimal)
        return true;
    if ((c.isLower() || digito) && OpcionSucursal("TodosLosCamposEnMayuscula"))
        c = c.toUpper();
    // From here the cell counts as typed into: CambioDBGrid makes Tab on the last column validate
    // the line's total, CurR and CurC keep the cell's position, and the disabled button keeps F9
    // from finishing with the cell half entered.
    frm.Edicion().CambioDBGrid = true;
    frm.Edicion().CurR = frm.DBGrdFact->currentIndex().row();
    frm.Edicion().CurC = frm.DBGrdFact->currentIndex().column();
    frm.cxBtnTerminar->setEnabled(false);
    return true;
}

void ConectarCeldasGrilla(TFrmFacturador &frm)
{
    // Passing frm as context ties the connection to the window's lifetime, which the captured
    // reference depends on.
    QObject::connect(&frm.Edicion(), &TEdicionComprobante::ReemplazoElegido, &frm,
        [&frm](const QString &codigo) {
            TGrillaRenglones *g = frm.DBGrdFact;
            // The first visible column depends on the grid's layout; CodigoArticulo stands in when
            // no column is visible.
            const QString primera = g->CamposVisibles().value(0, QStringLiteral("CodigoArticulo"));
            platform::Query &d = *frm.Edicion().MyQCompDetTMP();
            if (!d.isEditing())
                d.edit();
            d.fieldByName(primera).setAsString(codigo);
            d.post();
            g->IrACampo(primera);
            g->setFocus();
            // Posted, not sent, so the grid gets Return from the event loop, after this handler
            // has stored the code and moved the focus. The queue takes ownership of the event and
            // deletes it, hence the new.
            QCoreApplication::postEvent(
                g, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        });
}

// ---- Key map ---------------------------------------------------------------------------------

namespace {

bool soloModificador(Qt::KeyboardModifiers m, Qt::KeyboardModifier uno)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == uno;
}

// Makes a shortcut obey its button: when the button is hidden or disabled, the key has no effect.
void pulsar(QPushButton *b)
{
    if (b->isVisible() && b->isEnabled())
        b->click();
}

// F7/F8: the article browser on the code columns; the chosen article becomes the line.
void buscarDesdeTecla(TFrmFacturador &frm, int orden)
{
    // Only on the code columns (the grid's first two in its design order).
    const QString actual = frm.DBGrdFact->CampoActual();
    if (!hayRenglon(frm)
        || (!esCampo(actual, "CodigoArticulo") && !esCampo(actual, "CodigoExtensoArticulo")))
        return;
    // The browser leaves its choice in the edit's Art, so an id of 0 is treated like a cancelled
    // search and the line stays as it was.
    if (!BuscarArticulo(frm.Edicion(), orden) || frm.Edicion().Art.IdArticulo == 0)
        return;
    // A copy, so that the code passed on does not refer into the edit that the call works on.
    const TRArticulo art = frm.Edicion().Art;
    ValidarCodigoRenglon(frm.Edicion(), art.Codigo);
}

} // namespace

bool TeclaGrillaDetalle(TFrmFacturador &frm, int &tecla, Qt::KeyboardModifiers m)
{
    // Each flag is true only when its modifier is held alone. Two together, as in Ctrl+Shift+F5,
    // leave all three false and take the plain key's branch.
    const bool ctrl = soloModificador(m, Qt::ControlModifier);
    const bool alt = soloModificador(m, Qt::AltModifier);
    const bool shift = soloModificador(m, Qt::ShiftModifier);
    TGrillaRenglones *g = frm.DBGrdFact;
    switch (tecla) {
    case Qt::Key_Tab:
        // The last column is the line's total, so a typed total is validated before the grid moves
        // on. Returning false still lets the grid handle the Tab.
        if (EnUltimaColumna(frm) && frm.Edicion().CambioDBGrid)
            ValidarTotalRenglon(frm.Edicion());
        return false;
    case Qt::Key_Escape:
        if (frm.Edicion().EsMovIntStk) {
            frm.cxBtnSalir->click();
        } else if (MsjConfirmacion(QStringLiteral("Desea cancelar la Operación?"))) {
            ReiniciarFacturador(frm.Edicion(), true);
        }
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        ValidarCeldaDetalle(frm, g->CampoActual());
        return false;
    case Qt::Key_Up:
        // Up becomes Shift+Tab, stepping back one cell. It is posted as a new event because the
        // key to replace it also needs a modifier, which this function receives by value.
        QCoreApplication::postEvent(
            g, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
        return true;
    case Qt::Key_Down:
        // Rewriting the caller's key and returning false makes the grid treat Down as Tab.
        tecla = Qt::Key_Tab;
        return false;
    case Qt::Key_F1:
        if (frm.Edicion().EsMovIntStk)
            return true;
        if (m & Qt::ControlModifier) {
            AplicarRecargoGeneral(frm.Edicion());
            frm.MostrarTotales();
        } else if (g->hasFocus()) {
            frm.DBEditPorcDesc->setFocus();
        }
        return true;
    case Qt::Key_F2:
    case Qt::Key_F9: {
        // The window's own key map answers these two. sendEvent delivers before returning and does
        // not take ownership, so the event can live on the stack.
        QKeyEvent ev(QEvent::KeyPress, tecla, m);
        QCoreApplication::sendEvent(&frm, &ev);
        return true;
    }
    case Qt::Key_F4:
        if (frm.Edicion().EsMovIntStk)
            return true;
        if (shift)
            pulsar(frm.cxBtnPresup);
        else if (ctrl)
            DialogosGrilla().MostrarMovimientosEmpresa(
                EnteroCampo(*frm.Edicion().MyQCompTMP(), "Id_Empresa"));
        else if (!alt) {
            // The discount changes amounts already on screen, so totals and line states are shown
            // again afterwards.
            AplicarDescuentoItem(frm.Edicion());
            frm.MostrarTotales();
            frm.MostrarEstadoRenglones();
        }
        return true;
    case Qt::Key_F5: {
        const qint64 empresa = EnteroCampo(*frm.Edicion().MyQCompTMP(), "Id_Empresa");
        if (shift)
            pulsar(frm.cxBtnPedidos);
        else if (!ctrl && !alt && empresa != 0)
            DialogosGrilla().MostrarDatosEmpresa(empresa);
        return true;
    }
    case Qt::Key_F7:
    case Qt::Key_F8:
        if (ctrl) {
            // Ctrl+F8 presses the copy button; Ctrl+F7 shows the article's movements with the
            // company and needs a line that already has an article.
            if (tecla == Qt::Key_F8)
                pulsar(frm.cxBtnCopiarCmp);
            else if (hayRenglon(frm)
                && EnteroCampo(*frm.Edicion().MyQCompDetTMP(), "Id_Articulo") != 0)
                DialogosGrilla().MostrarMovArticuloDeEmpresa(frm.Edicion().EsCompra
                        && frm.Edicion().TipoFacturador
                            != TFacturador::TFPresupuestoCompraArticulos,
                    int(EnteroCampo(*frm.Edicion().MyQCompTMP(), "Tipo")),
                    EnteroCampo(*frm.Edicion().MyQCompDetTMP(), "Id_Articulo"),
                    EnteroCampo(*frm.Edicion().MyQCompTMP(), "Id_Empresa"));
        } else if (!alt && !shift) {
            // F7 opens the browser in order 1 and F8 in order 3.
            buscarDesdeTecla(frm, tecla == Qt::Key_F7 ? 1 : 3);
        }
        return true;
    default:
        return false;
    }
}
