/*
 * Runs the dialog that browses, enters, edits and deletes vouchers one at a time. Abrir reads the
 * ids to browse, Mover loads one of them into Datos.Cab, and EntrarModo switches the controls and
 * repaints them from that record. On the way back, LeerCabecera copies the controls into
 * Datos.Cab, and Datos validates, calculates and saves. Modo governs the flow: Mover does nothing
 * outside Consulta, so a save or cancel must return to Consulta before it reloads. The entry
 * routines at the end open the dialog modally and use a table of open screens to avoid showing one
 * voucher twice.
 */
#include "vouchers/pantalla/frmcomprobantesabmliva.h"

#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/teclasform.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "vouchers/anulacion.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/cambioscomprobante.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/liva/servicioscomprobanteliva.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"
#include "vouchers/pantalla/frmdlgconceptosnogravados.h"
#include "vouchers/pantalla/frmdlgpercepciones.h"
#include "vouchers/pantalla/frmdlgtasaiva.h"
#include "vouchers/serviciosformulariosafip.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

namespace {

// The places of the open screens; a voucher open in one is not opened in another.
std::array<QPointer<TFrmComprobantesABMLIva>, 32> g_abiertos;

// Returns the first index whose pointer is null, or -1 when all 32 places are taken. A QPointer
// turns null when its form is destroyed, so places free themselves and nothing has to release
// them.
int lugarLibre()
{
    for (int i = 0; i < int(g_abiertos.size()); ++i)
        if (!g_abiertos[size_t(i)])
            return i;
    return -1;
}

QDate aQDate(TDateTime f)
{
    return EsFechaVacia(f) ? QDate() : FechaAQDate(f);
}

// The edit's minimum date stands for "no date" and is read as 0. fijarFecha writes the same
// convention, so an empty date survives a round trip through the screen.
TDateTime deEdit(const QDateEdit *e)
{
    return e->date() == e->minimumDate() ? 0 : QDateAFecha(e->date());
}

void fijarFecha(QDateEdit *e, TDateTime f)
{
    e->setDate(EsFechaVacia(f) ? e->minimumDate() : FechaAQDate(f));
}

QString monto(const TImporte &v)
{
    return TEditImporte::TextoAgrupado(v);
}

// The numbers of a legal number: digits only, padded on the left.
QString rellenar(const QString &t, int largo)
{
    // With a length of 4, "12-3" becomes "123" and then "0123". A number longer than the length is
    // kept whole, and text without digits gives an empty string rather than zeros.
    QString d;
    for (QChar c : t)
        if (c.isDigit())
            d += c;
    return d.isEmpty() ? QString() : d.rightJustified(largo, u'0');
}

} // namespace

// A non-zero idComprobante opens the screen for that single voucher. The order matters: the
// interface must exist before its buttons are hidden, and the permission action before
// AplicarPermisos runs over the form.
TFrmComprobantesABMLIva::TFrmComprobantesABMLIva(
    QWidget *owner, const SetOfByte &tipos, const SetOfByte &estados, qint32 idComprobante)
    : QDialog(owner)
    , AbrioxID(idComprobante != 0)
    , SoTipos(tipos)
    , SoEstados(estados)
{
    setObjectName(QStringLiteral("FrmComprobantesABMLIva"));
    setWindowTitle(QStringLiteral("ABM de Comprobantes"));
    ConstruirInterfaz();
    // The user's grant of the action decides whether vouchers may be entered or edited here.
    ActCompABMLIva = CrearControl<QAction>(this, "ActCompABMLIva");
    AplicarPermisos(this);
    // The dialogs are handed to Datos as callbacks, so the data side can ask the user for values
    // without knowing this form. Each returns whether the user accepted.
    Datos.Dialogos.PedirImporte = [](const QString &titulo, TImporte &v) {
        double x = v.ADoubleAproximado();
        if (PedirValor(titulo, false, x) != QMessageBox::Ok)
            return false;
        // The value passes through a double because PedirValor works with one. It is rounded half
        // away from zero on return, and a cancelled dialog leaves v untouched.
        v = TImporte::DesdeDoubleAproximado(x, TModoRedondeo::MitadAlejandoseDeCero);
        return true;
    };
    Datos.Dialogos.SeleccionarTasaIVA
        = [](const QString &titulo, quint8 &t) { return SeleccionarTasaIVA(titulo, t); };
    Datos.Dialogos.PedirPercepcion
        = [](TROtrosTributos &ot) { return PedirPercepcion(QString(), ot) == QMessageBox::Ok; };
    Datos.Dialogos.PedirConceptoNoGravado = [](TROtrosTributos &ot) {
        return PedirConceptoNoGravado(QString(), ot) == QMessageBox::Ok;
    };
    Datos.Dialogos.EditarRenglon = [](TRCompDetalle &r) {
        return EditarRenglonComprobante(QStringLiteral("Seleccione un Ítem"), 2, r);
    };
    // The base date proposes the dates of new vouchers. It comes from the server when connected,
    // so workstations with a wrong clock agree, and from the local clock otherwise.
    EdtFechaBase->setDate(
        aQDate(DtModConectado() ? GetFechaHoraServidor() : QDateAFecha(QDate::currentDate())));
    // With a single voucher there is nothing to browse, search or filter, and new ones are not
    // entered from here. Hiding BtnNuevo also disables the Insert key, because AccionDisponible
    // refuses a hidden button.
    if (AbrioxID) {
        PnlNavegacion->hide();
        BtnBuscar->hide();
        BtnFiltrar->hide();
        BtnNuevo->hide();
    }
}

TFrmComprobantesABMLIva::~TFrmComprobantesABMLIva() = default;

bool TFrmComprobantesABMLIva::PuedeEditar() const
{
    return AccionHabilitada(ActCompABMLIva);
}

// Rebuilds Ids and shows the last row, which has the highest id. Modo must already be Consulta, or
// the closing Mover returns at once and the old record stays on screen against a new list.
void TFrmComprobantesABMLIva::Abrir(qint32 idComprobante)
{
    Ids.clear();
    QStringList sql { QStringLiteral("SELECT Id_Comprobante FROM Facturas") };
    if (idComprobante != 0) {
        // Asking for one id skips the user, type and state filters, so the voucher is found
        // whatever its type or state.
        sql << QStringLiteral("WHERE (Id_Comprobante = :id)");
    } else {
        // The user filter supplies the first condition, which is why the optional ones below can
        // start with AND. An empty set adds no condition and so means no restriction.
        sql << QStringLiteral("WHERE ") + FiltroUsuarioComprobantes(35);
        if (!SoTipos.vacio())
            sql << QStringLiteral("  AND (TipoComprobante IN (") + ConjuntoATexto(SoTipos)
                    + QStringLiteral("))");
        if (!SoEstados.vacio())
            sql << QStringLiteral("  AND (Estado IN (") + ConjuntoATexto(SoEstados)
                    + QStringLiteral("))");
    }
    sql << QStringLiteral("ORDER BY Id_Comprobante;");
    platform::Query q(Datos.Conexion());
    q.setSql(sql);
    if (idComprobante != 0)
        q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
    q.open();
    for (q.first(); !q.eof(); q.next())
        Ids << qint32(q.field(0).asInteger());
    Estado->showMessage(QStringLiteral("Comprobantes Mostrados : %1").arg(Ids.size()));
    Mover(int(Ids.size()) - 1);
}

// Shows the voucher at a position in Ids, discarding whatever Datos.Cab held.
void TFrmComprobantesABMLIva::Mover(int fila)
{
    if (Modo != TModoLIva::Consulta)
        return;
    // Out-of-range positions are clamped: with 5 ids, 7 becomes 4 and -1 becomes 0. An empty list
    // gives -1, so callers may pass positions without checking them.
    Actual = Ids.isEmpty() ? -1 : qBound(0, fila, int(Ids.size()) - 1);
    // A voucher that cannot be loaded is shown as a blank record, so the data of the previous one
    // does not stay under the new position.
    if (IdActual() == 0 || !CargarComprobante(IdActual(), Datos.Cab))
        LimpiarComprobante(Datos.Cab);
    Datos.Modificado = false;
    EntrarModo(TModoLIva::Consulta);
}

// Sets every control that depends on the mode, then repaints. Callers must have Datos.Cab filled
// beforehand, because the repaint takes its values from there.
void TFrmComprobantesABMLIva::EntrarModo(TModoLIva modo)
{
    Modo = modo;
    const bool edita = modo != TModoLIva::Consulta;
    const bool hayFilas = !Ids.isEmpty();
    BtnGrabar->setEnabled(edita);
    BtnCancelar->setEnabled(edita);
    for (QWidget *w : { static_cast<QWidget *>(BtnBuscar), static_cast<QWidget *>(BtnFiltrar),
             static_cast<QWidget *>(BtnEdita), static_cast<QWidget *>(BtnEliminar) })
        w->setEnabled(!edita && hayFilas);
    BtnNuevo->setEnabled(!edita);
    PnlNavegacion->setEnabled(!edita);
    PnlDefectos->setVisible(modo == TModoLIva::Alta);
    for (QWidget *w : { PnlTipo, PnlEmpresa, PnlTotales })
        w->setEnabled(edita);
    for (QPushButton *b :
        { BtnNuevaTasa, BtnEliminaTasa, BtnNuevaPercepcion, BtnEliminaPercepcion, BtnNuevoConcepto,
            BtnEliminaConcepto, BtnNuevoRenglon, BtnEditaRenglon, BtnEliminaRenglon })
        b->setEnabled(edita);
    ChkAsistente->setVisible(edita);
    Estado->findChild<QLabel *>(QStringLiteral("LblModo"))
        ->setText(edita ? QStringLiteral("Modo edición") : QStringLiteral("Modo Consulta"));
    // The work tables must be ready before MostrarCabecera below, since outside Consulta the grids
    // are filled from them and not from the stored rows.
    if (edita)
        Datos.CrearTablasTrabajo(modo, Datos.Cab.IdComprobante);
    if (modo == TModoLIva::Consulta && AbrioxID && IdActual() != 0)
        LblTitulo->setText(GetNombreComprobante(Datos.Cab.TipoComprobante).trimmed()
            + QLatin1Char(' ') + Datos.Cab.NroPtoVta + QLatin1Char('-') + Datos.Cab.NroComprobante);
    MostrarCabecera();
}

// Fills both type combos with the active types of a group. Ventas and Compras filter by a set of
// types, Retenciones by the Grupo column, and another name applies no filter beyond Activo.
void TFrmComprobantesABMLIva::LlenarTipos(const QString &grupo)
{
    const QString g = grupo.toLower();
    SetOfByte tipos;
    if (g == QLatin1String("ventas")) {
        tipos = TiposVentas;
        tipos.incluir(80);
    } else if (g == QLatin1String("compras")) {
        tipos = TiposCompras;
    }
    platform::Query q(Datos.Conexion());
    QStringList sql { QStringLiteral("SELECT Tipo, Nombre FROM TiposComprobantes WHERE (Activo)") };
    if (g == QLatin1String("retenciones"))
        sql << QStringLiteral("  AND (Grupo = 'Retenciones')");
    else if (!tipos.vacio())
        sql << QStringLiteral("  AND (Tipo IN (") + ConjuntoATexto(tipos) + QStringLiteral("))");
    sql << QStringLiteral("ORDER BY Tipo;");
    q.setSql(sql);
    q.open();
    for (QComboBox *c : { CmbTipoDefecto, CmbTipo }) {
        // Signals are held back while clearing, so handlers do not run for a selection that is
        // about to be replaced.
        const QSignalBlocker b(c);
        c->clear();
    }
    for (q.first(); !q.eof(); q.next())
        for (QComboBox *c : { CmbTipoDefecto, CmbTipo })
            c->addItem(q.field(1).asString().trimmed(), int(q.field(0).asInteger()));
}

// Adapts the fields to the type and state chosen in the combos, not to Datos.Cab, so both combos
// must be set first.
void TFrmComprobantesABMLIva::AjustarTipo()
{
    const quint8 tipo = quint8(CmbTipo->currentData().toInt());
    // On a purchase the point of sale belongs to the supplier's voucher and is typed freely.
    // Otherwise it is picked from the combo.
    const bool compra = TiposCompras.contiene(tipo);
    CmbPtoVta->setVisible(!compra);
    EdtNroPtoVta->setVisible(compra);
    // Only tickets and letter B vouchers show the "hasta" number, which lets one record cover a
    // range of numbers.
    const bool hasta = tipo == TipoCmp::Ticket || TiposLetraB.contiene(tipo);
    LblHasta->setVisible(hasta);
    EdtHasta->setVisible(hasta);
    EdtFechaPago->setEnabled(CmbEstado->currentData().toInt() == Estados::Pago);
}

void TFrmComprobantesABMLIva::MostrarCabecera()
{
    const TRComprobante &c = Datos.Cab;
    // A new voucher keeps the list built by LlenarTipos. Otherwise the combo is refilled without
    // the Activo condition, so an old voucher of an inactive type still shows its type.
    if (Modo != TModoLIva::Alta) {
        // Every type may be shown outside a new voucher.
        const QSignalBlocker b(CmbTipo);
        CmbTipo->clear();
        platform::Query q(Datos.Conexion());
        q.setSql({ QStringLiteral("SELECT Tipo, Nombre FROM TiposComprobantes ORDER BY Tipo;") });
        q.open();
        for (q.first(); !q.eof(); q.next())
            CmbTipo->addItem(q.field(1).asString().trimmed(), int(q.field(0).asInteger()));
    }
    {
        const QSignalBlocker b(CmbTipo);
        // findData gives -1 for a type missing from the list, which leaves the combo with nothing
        // selected.
        CmbTipo->setCurrentIndex(CmbTipo->findData(int(c.TipoComprobante)));
    }
    CmbPtoVta->setCurrentIndex(CmbPtoVta->findData(c.IdPtoVta));
    LlenarEstados();
    EdtNroPtoVta->setText(c.NroPtoVta);
    EdtNro->setText(c.NroComprobante);
    EdtHasta->setText(c.NroCompHasta);
    EdtCAIE->setText(c.CAIE);
    fijarFecha(EdtFecha, c.Fecha);
    fijarFecha(EdtFechaLibroIVA, c.FechaLibroIVA);
    fijarFecha(EdtVence, c.Vence);
    fijarFecha(EdtFechaPago, c.FechaPago);
    MostrarEmpresa();
    // Comes after the type and state combos are set, because it reads both to decide which fields
    // to show or enable.
    AjustarTipo();
    MostrarImportes();
    MostrarGrillas();
}

void TFrmComprobantesABMLIva::MostrarImportes()
{
    const TRComprobante &c = Datos.Cab;
    EdtSubTotal->setText(monto(c.SubTotal));
    EdtNetoNoGravado->setText(monto(c.NetoNoGravado));
    EdtNetoGravado->setText(monto(c.NetoGravado));
    EdtIVA->setText(monto(c.IVA));
    static_cast<TEditImporte *>(EdtTotal)->FijarValor(c.Total);
    static_cast<TEditImporte *>(EdtSubTotal)->FijarValor(c.SubTotal);
    static_cast<TEditImporte *>(EdtNetoNoGravado)->FijarValor(c.NetoNoGravado);
    static_cast<TEditImporte *>(EdtNetoGravado)->FijarValor(c.NetoGravado);
    static_cast<TEditImporte *>(EdtIVA)->FijarValor(c.IVA);
}

// Refills the four grids from Datos.
void TFrmComprobantesABMLIva::MostrarGrillas()
{
    // Consultation shows the stored rows; edit and new the work rows.
    const qint32 id = Modo == TModoLIva::Consulta ? Datos.Cab.IdComprobante : 0;
    const auto llenar = [&](QTableWidget *g, TTablaLIva t,
                            const std::function<QStringList(const TFilaLIva &)> &celdas) {
        g->setRowCount(0);
        // A blank record in Consulta has no rows. Without this exit, id 0 would ask Datos for the
        // work rows instead.
        if (Modo == TModoLIva::Consulta && id == 0)
            return;
        for (const TFilaLIva &f : Datos.Filas(t, id)) {
            const int r = g->rowCount();
            g->insertRow(r);
            const QStringList c = celdas(f);
            for (int i = 0; i < c.size(); ++i) {
                auto *item = new QTableWidgetItem(c[i]);
                // Each cell carries its row's id, which FilaActual later reads from column 0 to
                // tell which row a button acts on.
                item->setData(Qt::UserRole, f.IdFila);
                g->setItem(r, i, item);
            }
        }
    };
    llenar(GrdTasas, TTablaLIva::Tasas, [](const TFilaLIva &f) {
        return QStringList { f.Texto, monto(f.NoGravado), monto(f.Base), monto(f.Importe) };
    });
    llenar(GrdPercepciones, TTablaLIva::Percepciones, [](const TFilaLIva &f) {
        return QStringList { f.Texto, monto(f.Base), monto(f.Porc), monto(f.Importe) };
    });
    llenar(GrdConceptos, TTablaLIva::Conceptos, [](const TFilaLIva &f) {
        return QStringList { f.Texto, monto(f.Porc), monto(f.Importe) };
    });
    llenar(GrdDetalle, TTablaLIva::Renglones, [](const TFilaLIva &f) {
        return QStringList { f.Texto, f.Descripcion, f.Cantidad.toString(2), monto(f.Precio),
            monto(f.Precio.Por(f.Cantidad, TModoRedondeo::MitadAlejandoseDeCero)) };
    });
}

// Copies the controls into Datos.Cab. It must run before validating, saving or checking, because
// edits otherwise live only in the widgets.
void TFrmComprobantesABMLIva::LeerCabecera()
{
    TRComprobante &c = Datos.Cab;
    c.TipoComprobante = quint8(CmbTipo->currentData().toInt());
    c.Estado = quint8(CmbEstado->currentData().toInt());
    if (TiposCompras.contiene(c.TipoComprobante)) {
        c.NroPtoVta = rellenar(EdtNroPtoVta->text(), 4);
    } else if (CmbPtoVta->currentIndex() >= 0) {
        c.IdPtoVta = CmbPtoVta->currentData().toInt();
        // The combo text starts with the number followed by a space, so an entry such as "0003
        // Centro" yields "0003".
        c.NroPtoVta = CmbPtoVta->currentText().section(u' ', 0, 0);
    }
    c.NroComprobante = rellenar(EdtNro->text(), 8);
    c.NroCompHasta = rellenar(EdtHasta->text(), 8);
    c.CAIE = EdtCAIE->text().trimmed();
    c.Fecha = deEdit(EdtFecha);
    c.FechaLibroIVA = deEdit(EdtFechaLibroIVA);
    c.Vence = deEdit(EdtVence);
    // A payment date is kept only in the Pago state. Changing to another state drops it even if
    // the disabled field still shows a date.
    c.FechaPago = c.Estado == Estados::Pago ? deEdit(EdtFechaPago) : 0;
    c.CodigoEmpresa = EdtCodigoEmpresa->text().trimmed().toUpper();
    c.NombreEmpresa = EdtNombre->text().trimmed();
    c.NroCUIT = EdtCUIT->text().trimmed();
    c.DireccionEmpresa = EdtDireccion->text().trimmed().toUpper();
    c.LocalidadEmpresa = EdtLocalidad->text().trimmed().toUpper();
    c.ProvinciaEmpresa = EdtProvincia->text().trimmed();
    // With the assistant on, these three amounts keep the values already in Datos.Cab. Reading
    // them from the screen is left for manual entry.
    if (!Datos.Asistente) {
        c.NetoNoGravado = static_cast<TEditImporte *>(EdtNetoNoGravado)->Valor();
        c.NetoGravado = static_cast<TEditImporte *>(EdtNetoGravado)->Valor();
        c.IVA = static_cast<TEditImporte *>(EdtIVA)->Valor();
    }
    c.SubTotal = static_cast<TEditImporte *>(EdtSubTotal)->Valor();
    c.Total = static_cast<TEditImporte *>(EdtTotal)->Valor();
}

// Recalculates when the user leaves an amount field. Leaving the total does so only for a new
// voucher; in Edicion it changes nothing.
void TFrmComprobantesABMLIva::SalirImporte(bool total)
{
    if (Modo == TModoLIva::Consulta || (total && Modo != TModoLIva::Alta))
        return;
    LeerCabecera();
    if (!Datos.ValidarYCalcular())
        EnfocarCampo(Datos.CampoFoco);
    // The refresh also runs after a failed validation, so the screen shows what Datos.Cab and the
    // work rows hold at that point.
    MostrarImportes();
    MostrarGrillas();
}

// Common gate for the button actions and their keys. A hidden or disabled button, or the wrong
// mode, refuses silently; only a missing permission shows a message, with accion completing the
// sentence.
bool TFrmComprobantesABMLIva::AccionDisponible(
    const QPushButton *boton, bool enConsulta, const QString &accion) const
{
    if (!boton->isVisible() || !boton->isEnabled() || (Modo == TModoLIva::Consulta) != enConsulta)
        return false;
    if (!PuedeEditar()) {
        MsjInformacion(QStringLiteral("No tiene permiso para %1 comprobantes.").arg(accion));
        return false;
    }
    return true;
}

void TFrmComprobantesABMLIva::Nuevo()
{
    if (!AccionDisponible(BtnNuevo, true, QStringLiteral("dar de alta")))
        return;
    // The current voucher proposes the type and the point of sale.
    TRComprobante base = Datos.Cab;
    // A blank current voucher has type 0 and falls to Ventas.
    const QString grupo = base.TipoComprobante != 0 && TiposCompras.contiene(base.TipoComprobante)
        ? QStringLiteral("Compras")
        : QStringLiteral("Ventas");
    CmbGrupo->setCurrentIndex(CmbGrupo->findText(grupo));
    LlenarTipos(grupo);
    TRComprobante &c = Datos.Cab;
    LimpiarComprobante(c);
    c.IdEntidad = GetIdEntidad();
    c.IdSucursal = quint8(GetIdSucursal());
    // The previous type is kept when the new list contains it. An inactive type is not there, so
    // the first listed type is taken instead.
    c.TipoComprobante = CmbTipo->findData(int(base.TipoComprobante)) >= 0
        ? base.TipoComprobante
        : quint8(CmbTipo->itemData(0).toInt());
    c.IdPtoVta = base.IdPtoVta;
    c.NroPtoVta = base.NroPtoVta;
    LlenarEstados();
    c.Estado = quint8(CmbEstado->count() > 0 ? CmbEstado->itemData(0).toInt() : Estados::Impago);
    c.Fecha = c.Vence = c.FechaLibroIVA = QDateAFecha(EdtFechaBase->date());
    c.TipoDoc = 99;
    c.CodCondIva = 1;
    c.Usuario = UsuarioActual.Usuario.left(20);
    c.Divisa = 'P';
    c.CotizacionDivisa = 1;
    Datos.Modificado = false;
    EntrarModo(TModoLIva::Alta);
    CmbTipo->setFocus();
}

void TFrmComprobantesABMLIva::Edita()
{
    if (!AccionDisponible(BtnEdita, true, QStringLiteral("modificar")))
        return;
    EntrarModo(TModoLIva::Edicion);
}

// Returns true only when the voucher was saved. After a failure the screen stays in edit mode with
// the focus on the field Datos points to.
bool TFrmComprobantesABMLIva::Grabar()
{
    if (!AccionDisponible(BtnGrabar, false, QStringLiteral("grabar")))
        return false;
    LeerCabecera();
    const bool nuevo = Modo == TModoLIva::Alta;
    if (!Datos.Grabar(nuevo)) {
        EnfocarCampo(Datos.CampoFoco);
        return false;
    }
    const qint32 id = Datos.Cab.IdComprobante;
    // Must precede Abrir, whose call to Mover is ignored in an edit mode.
    Modo = TModoLIva::Consulta;
    Abrir(AbrioxID ? id : 0);
    // Abrir leaves the last row showing, so the saved voucher is looked up again. If the filters
    // now exclude it, indexOf gives -1 and Mover shows the first row.
    if (!AbrioxID)
        Mover(int(Ids.indexOf(id)));
    return true;
}

void TFrmComprobantesABMLIva::Cancelar()
{
    if (Modo == TModoLIva::Consulta)
        return;
    // Back in Consulta, Mover reloads the record at Actual from the database, which throws the
    // edits away. After a cancelled new voucher this returns to the one shown before.
    Modo = TModoLIva::Consulta;
    Mover(Actual);
}

void TFrmComprobantesABMLIva::Eliminar()
{
    // The id is tested first, so a blank screen does nothing and shows no permission message.
    // Deleting also needs the separate permission below, beyond the grant for this screen.
    if (IdActual() == 0 || !AccionDisponible(BtnEliminar, true, QStringLiteral("eliminar")))
        return;
    if (!TienePermiso(12, true))
        return;
    AnularEliminarComprobante(IdActual(), true, false, Estados::Eliminado);
    if (AbrioxID) {
        Abrir(0);
        return;
    }
    Abrir(0);
}

// Checks the CAE with the values now on screen, saved or not. The form is printed only after the
// check succeeds and the form opens.
void TFrmComprobantesABMLIva::ComprobarCAE()
{
    if (Modo == TModoLIva::Consulta)
        return;
    LeerCabecera();
    if (Datos.Cab.CAIE.isEmpty()) {
        MsjInformacion(QStringLiteral("Debe especificar un numero de CAE."));
        return;
    }
    // A fresh record carries just the fields listed here, cut to fixed lengths, so Datos.Cab is
    // not altered by the check.
    TRComprobante c;
    LimpiarRegistroComprobante(c);
    c.Fecha = Datos.Cab.Fecha;
    c.NroPtoVta = Datos.Cab.NroPtoVta.left(4);
    c.NroComprobante = Datos.Cab.NroComprobante.left(20);
    c.TipoComprobante = Datos.Cab.TipoComprobante;
    c.NroCUIT = Datos.Cab.NroCUIT.left(20);
    c.NombreEmpresa = Datos.Cab.NombreEmpresa.left(40);
    c.Total = Datos.Cab.Total;
    c.CAIE = Datos.Cab.CAIE.left(20);
    if (!ServiciosComprobanteLIva().ConstatarComprobanteFE(c))
        return;
    TServiciosFormulariosAFIP &f = ServiciosFormulariosAFIP();
    if (!f.AbrirFormularioAFIP(FormularioAFIPConstatacionCAE))
        return;
    QString pdf;
    f.ImprimirFormularioAFIP(FormularioAFIPConstatacionCAE, QString(), {}, 0, c, pdf);
}

// Fills the company data of the voucher. Datos.Cab.TipoComprobante decides whether the company is
// also the issuer, so both callers refresh it from the combo first.
void TFrmComprobantesABMLIva::CopiarEmpresa(const TREmpresa &e)
{
    TRComprobante &c = Datos.Cab;
    if (TiposCompras.contiene(c.TipoComprobante))
        c.IdEmisor = e.IdEmpresa;
    FijarEmpresaComprobante(e, c);
    c.PaisEmpresa = e.Pais.left(20);
    c.ProvinciaEmpresa = e.Provincia.left(20);
    c.LocalidadEmpresa = e.Localidad.left(20);
    c.DireccionEmpresa = e.Direccion.left(40);
    c.CodigoProvincia = e.CodigoProvincia;
    c.TipoDoc = e.TipoDocumento;
    MostrarEmpresa();
}

void TFrmComprobantesABMLIva::MostrarEmpresa()
{
    const TRComprobante &c = Datos.Cab;
    EdtCodigoEmpresa->setText(c.CodigoEmpresa);
    EdtNombre->setText(c.NombreEmpresa);
    EdtCUIT->setText(c.NroCUIT);
    EdtDireccion->setText(c.DireccionEmpresa);
    EdtLocalidad->setText(c.LocalidadEmpresa);
    EdtProvincia->setText(c.ProvinciaEmpresa);
}

void TFrmComprobantesABMLIva::SalirEmpresa()
{
    if (Modo == TModoLIva::Consulta)
        return;
    const QString codigo = EdtCodigoEmpresa->text().trimmed().toUpper();
    // An unchanged code returns early; otherwise just passing through the field would overwrite an
    // address edited by hand with the stored one.
    if (codigo.isEmpty() || codigo == Datos.Cab.CodigoEmpresa)
        return;
    Datos.Cab.TipoComprobante = quint8(CmbTipo->currentData().toInt());
    TREmpresa e;
    if (!CargarEmpresa(EmpOrdXCodigo, codigo, e)) {
        MsjInformacion(QStringLiteral("La Empresa no se encuentra en la base de datos"));
        return;
    }
    CopiarEmpresa(e);
}

void TFrmComprobantesABMLIva::BuscarEmpresa()
{
    if (Modo == TModoLIva::Consulta)
        return;
    Datos.Cab.TipoComprobante = quint8(CmbTipo->currentData().toInt());
    TREmpresa e;
    if (MostrarEmpresas(QString(), EmpOrdXCodigo, true, ClasesEmpresa(QStringLiteral("*")), e)
            != QMessageBox::Ok
        || e.IdEmpresa == 0)
        return;
    CopiarEmpresa(e);
}

void TFrmComprobantesABMLIva::EnfocarCampo(TCampoLIva campo)
{
    QWidget *w = SegunTabla<TCampoLIva, QWidget *>(campo,
        { { TCampoLIva::FechaLibroIVA, EdtFechaLibroIVA }, { TCampoLIva::CUIT, EdtCUIT },
            { TCampoLIva::Nombre, EdtNombre }, { TCampoLIva::Direccion, EdtDireccion },
            { TCampoLIva::SubTotal, EdtSubTotal }, { TCampoLIva::Total, EdtTotal },
            { TCampoLIva::Numero, EdtNro } },
        nullptr);
    if (w) {
        // A disabled widget cannot take the focus, so the panel is enabled before the total
        // receives it.
        if (w == EdtTotal)
            PnlTotales->setEnabled(true);
        w->setFocus();
    }
}

// Returns the id of the selected row, or of the first row when none is selected, and 0 for an
// empty grid. With three rows and no selection, the id at row 0 is returned.
qint64 TFrmComprobantesABMLIva::FilaActual(QTableWidget *g) const
{
    const int r = g->currentRow() >= 0 ? g->currentRow() : (g->rowCount() > 0 ? 0 : -1);
    return r < 0 || !g->item(r, 0) ? 0 : g->item(r, 0)->data(Qt::UserRole).toLongLong();
}

void TFrmComprobantesABMLIva::keyPressEvent(QKeyEvent *ev)
{
    const bool edita = Modo != TModoLIva::Consulta;
    const auto navegar = [this, edita, ev] {
        if (edita || !PnlNavegacion->isVisible())
            return false;
        // Positions may fall outside the list, since Mover clamps them: Page Up on row 0 asks for
        // -1 and stays on row 0.
        const int destino = ev->key() == Qt::Key_Home ? 0
            : ev->key() == Qt::Key_End                ? int(Ids.size()) - 1
            : ev->key() == Qt::Key_PageUp             ? Actual - 1
                                                      : Actual + 1;
        Mover(destino);
        return true;
    };
    // F2 and Insert need no mode test here because Grabar and Nuevo check the mode through
    // AccionDisponible.
    const bool tomada = AtenderTecla(ev,
        { { Qt::Key_F2, [this] { Grabar(); } }, { Qt::Key_Insert, [this] { Nuevo(); } },
            { Qt::Key_Delete,
                [this, edita] {
                    if (!edita)
                        Eliminar();
                } },
            { Qt::Key_F4,
                [this, edita] {
                    if (!edita && BtnBuscar->isVisible())
                        BtnBuscar->click();
                } },
            { Qt::Key_F3,
                [this, edita] {
                    if (edita)
                        BuscarEmpresa();
                } },
            { Qt::Key_F5,
                [this, edita] {
                    if (edita && PnlTotales->isEnabled())
                        EdtTotal->setFocus();
                } },
            { { Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown }, navegar } });
    if (!tomada)
        QDialog::keyPressEvent(ev);
}

void TFrmComprobantesABMLIva::reject()
{
    // Esc and "Salir" cancel an edit first; otherwise they close the screen with OK.
    if (Modo != TModoLIva::Consulta) {
        Cancelar();
        return;
    }
    done(QDialog::Accepted);
}

void TFrmComprobantesABMLIva::closeEvent(QCloseEvent *ev)
{
    // An edit without changes closes without asking. Answering Yes closes only if Grabar succeeds,
    // so a voucher that fails validation stays open for correction; No drops the changes.
    if (Modo != TModoLIva::Consulta && Datos.Modificado) {
        const TModalResult r = MsjDialogoBotones(windowTitle(),
            QStringLiteral("Desea guardar los cambios realizados?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {});
        if (r == QMessageBox::Cancel || (r == QMessageBox::Yes && !Grabar())) {
            ev->ignore();
            return;
        }
    }
    Modo = TModoLIva::Consulta;
    ev->accept();
    done(QDialog::Accepted);
}

// ---- Entry routines ---------------------------------------------------------------------------

namespace {

// Opens the dialog modally. The form lives on the stack, so its place in g_abiertos becomes null
// again on every way out of this function.
int mostrar(const SetOfByte &tipos, const SetOfByte &estados, qint32 id)
{
    const int lugar = lugarLibre();
    if (lugar < 0) {
        MsjInformacion(QStringLiteral("Demasiados comprobantes abiertos."));
        return QMessageBox::Cancel;
    }
    TEnterComoTabGuard enter(true);
    TFrmComprobantesABMLIva f(QApplication::activeWindow(), tipos, estados, id);
    g_abiertos[size_t(lugar)] = &f;
    // Loading before exec lets a voucher that is not found or is deleted end with a message,
    // without the window appearing.
    f.Abrir(id);
    if (id != 0) {
        if (f.Ids.isEmpty()) {
            MsjConsultaSinResultado(0);
            return QMessageBox::Cancel;
        }
        if (f.Datos.Cab.Estado == Estados::Eliminado) {
            MsjInformacion(QStringLiteral("Comprobante eliminado"));
            return QMessageBox::Cancel;
        }
    }
    return f.exec() == QDialog::Accepted ? int(QMessageBox::Ok) : int(QMessageBox::Cancel);
}

} // namespace

// Id 0 opens the browsing list limited by the given types and states. It does not start a new
// voucher; the user does that with BtnNuevo or Insert.
int NuevoComprobanteLIva(const SetOfByte &tipos, const SetOfByte &estados)
{
    return mostrar(tipos, estados, 0);
}

int EditarComprobanteLIva(qint32 idComprobante)
{
    // Id 0 is refused because mostrar would take it as a request for the whole list.
    if (idComprobante == 0 || !TienePermiso(6, true))
        return QMessageBox::Cancel;
    // Compares with the voucher each open screen is showing now, so one reached by browsing a list
    // also counts as open. Free places are null and are skipped.
    for (const auto &f : g_abiertos)
        if (f && f->IdActual() == idComprobante) {
            MsjInformacion(QStringLiteral("El comprobante, ya se encuentra abierto"));
            return QMessageBox::Cancel;
        }
    return mostrar({}, {}, idComprobante);
}
