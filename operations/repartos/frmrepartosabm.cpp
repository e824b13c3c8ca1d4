/*
 * Edits one delivery run in memory and in a temporary copy of its lines, and stores both only in
 * Guardar. Preparar fills the Reparto record and the copy, and has to succeed before the dialog is
 * shown. Vouchers enter by number, by id or by zone; the first two pass through
 * ComprobanteAdmitido, the zone search does its own filtering, and all three end in
 * InsertarLineas. Removing a voucher only marks its lines in the copy.
 */
#include "operations/repartos/frmrepartosabm.h"

#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/repartos/dialogosrepartos.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kTituloId = QStringLiteral("Ingrese ID del Comprobante");

QString yaAsignado(qint32 id)
{
    return QStringLiteral("El comprobante ") + GetNombreYNroComprobante(id)
        + QStringLiteral(" ya se encuentra asignado.");
}

} // namespace

TFrmRepartosABM::TFrmRepartosABM(QWidget *owner)
    : TFrmCopiaReparto(owner, QStringLiteral("ABM Reparto"), QStringLiteral("&Salir"))
{
    setObjectName(QStringLiteral("FrmRepartosABM"));
    // Shown by the grants: the zone addition only for users who work with zones.
    ActEmpresasZonasDatos = CrearControl<QAction>(this, "ActEmpresasZonasDatos");
    auto *raiz = new QHBoxLayout(this);
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Previsualización de Repartos"), this));
    izquierda->addWidget(Grilla, 1);
    EdtComentario = CrearControl<QPlainTextEdit>(this, "EdtComentario");
    EdtComentario->setMaximumHeight(70);
    EdtVuelto = CrearEdit(this, "EdtVuelto", 20);
    EdtRepartidor = CrearEdit(this, "EdtRepartidor", 60);
    izquierda->addWidget(new QLabel(QStringLiteral("Observación :"), this));
    izquierda->addWidget(EdtComentario);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Vuelto :"), this));
    fila->addWidget(EdtVuelto);
    fila->addWidget(new QLabel(QStringLiteral("Repartidor :"), this));
    fila->addWidget(EdtRepartidor, 1);
    izquierda->addLayout(fila);
    raiz->addLayout(izquierda, 1);

    auto *derecha = new QVBoxLayout;
    auto *agrupa = CrearGrupo(this, QStringLiteral("Imprimir agrupando por"), "GrpAgrupaPor");
    RdBtnPorComprobantes = new QRadioButton(QStringLiteral("por Comprobantes"), agrupa);
    RdBtnPorArticulos = new QRadioButton(QStringLiteral("por Artículos"), agrupa);
    agrupa->layout()->addWidget(RdBtnPorComprobantes);
    agrupa->layout()->addWidget(RdBtnPorArticulos);
    derecha->addWidget(agrupa);
    ChkImprimeTotal
        = CrearControl<QCheckBox>(this, "ChkImprimeTotal", QStringLiteral("Imprime Total"));
    derecha->addWidget(ChkImprimeTotal);
    BtnAgregarId = CrearBoton(this, "BtnAgregarId", QStringLiteral("Agregar Comprobante [INS]"));
    BtnAgregarZona
        = CrearBoton(this, "BtnAgregarZona", QStringLiteral("Agregar Comprobante por Zona"));
    derecha->addWidget(BtnAgregarId);
    derecha->addWidget(BtnAgregarZona);
    auto *ingreso = CrearGrupo(this, QStringLiteral("Ingreso de Comprobantes"), "GrpIngreso");
    RdBtnModelosA = new QRadioButton(QStringLiteral("Modelos A"), ingreso);
    RdBtnModelosB = new QRadioButton(QStringLiteral("Modelos B"), ingreso);
    RdBtnRemitos = new QRadioButton(QStringLiteral("Remitos"), ingreso);
    RdBtnModelosA->setChecked(true);
    BtnAgregar = CrearBoton(ingreso, "BtnAgregar", QStringLiteral("Agregar Comprobante"));
    for (QWidget *w :
        std::initializer_list<QWidget *> { RdBtnModelosA, RdBtnModelosB, RdBtnRemitos, BtnAgregar })
        ingreso->layout()->addWidget(w);
    derecha->addWidget(ingreso);
    BtnEliminar = CrearBoton(this, "BtnEliminar", QStringLiteral("&Eliminar Comprobante"));
    derecha->addWidget(BtnEliminar);
    derecha->addStretch(1);
    derecha->addLayout(FilaBotones());
    raiz->addLayout(derecha);

    ConectarClics(this,
        { { BtnAgregarId, &TFrmRepartosABM::AgregarComprobanteId },
            { BtnAgregarZona, &TFrmRepartosABM::AgregarComprobantePorZona },
            { BtnAgregar, &TFrmRepartosABM::AgregarComprobante },
            { BtnEliminar, &TFrmRepartosABM::EliminarComprobante } });
    // The two grouping buttons exclude each other, so listening to one is enough to notice a
    // change of either. The line edits use textEdited, which fires only for typing, but toggled
    // and textChanged also fire when code sets a value.
    const auto modificado = [this] { AModificado = true; };
    connect(RdBtnPorComprobantes, &QRadioButton::toggled, this, modificado);
    connect(ChkImprimeTotal, &QCheckBox::toggled, this, modificado);
    connect(EdtVuelto, &QLineEdit::textEdited, this, modificado);
    connect(EdtRepartidor, &QLineEdit::textEdited, this, modificado);
    connect(EdtComentario, &QPlainTextEdit::textChanged, this, modificado);
    resize(1000, 600);
}

bool TFrmRepartosABM::Preparar(qint64 idReparto)
{
    AModificado = false;
    AplicarPermisos(this);
    // The action is in no menu here; it only carries the permission, so this must come after
    // AplicarPermisos.
    BtnAgregarZona->setVisible(ActEmpresasZonasDatos->isVisible());
    if (idReparto != 0) {
        // A run that cannot be loaded stops here, before any copy is made, and the caller must not
        // show the dialog.
        if (!CargarReparto(idReparto, Reparto))
            return false;
    } else {
        Reparto = NuevoReparto();
    }
    CrearCopiaLineasReparto(Reparto.IdReparto);
    // For an existing run the next number is read from the copy, so the copy must already be
    // filled; a new run starts at 1.
    ProxNroRenglon = Insertando() ? 1 : ProximoRenglonCopiaReparto();
    WIdsCompIn = Reparto.IdCompIN;
    IdZona = Reparto.IdZona;
    MostrarControles();
    Refrescar();
    // Cleared once more, so that nothing done while loading counts as a change by the user.
    AModificado = false;
    return true;
}

void TFrmRepartosABM::MostrarControles()
{
    // Filling these controls would otherwise mark the run as modified. The blockers last until the
    // method returns; the two line edits need none because setText does not emit textEdited.
    const QSignalBlocker b1(RdBtnPorComprobantes), b2(RdBtnPorArticulos), b3(ChkImprimeTotal),
        b4(EdtComentario);
    (Reparto.TipoAgrupaPor == 1 ? RdBtnPorComprobantes : RdBtnPorArticulos)->setChecked(true);
    ChkImprimeTotal->setChecked(Reparto.ImprimeTotal);
    EdtVuelto->setText(Reparto.SeEntregaVuelto.toStringSistema(2));
    EdtRepartidor->setText(Reparto.Repartidor);
    EdtComentario->setPlainText(Reparto.Comentario);
}

void TFrmRepartosABM::LeerControles()
{
    // The counterpart of MostrarControles. Grouping is stored as 1 or 2, so any other value loaded
    // from a run, shown there as by articles, is saved as 2.
    Reparto.TipoAgrupaPor = RdBtnPorComprobantes->isChecked() ? 1 : 2;
    Reparto.ImprimeTotal = ChkImprimeTotal->isChecked();
    // Change that cannot be read as an amount is saved as zero.
    Reparto.SeEntregaVuelto = TImporte::ParseUsuario(EdtVuelto->text()).value_or(TImporte());
    Reparto.Repartidor = EdtRepartidor->text().trimmed();
    Reparto.Comentario = EdtComentario->toPlainText();
    Reparto.IdCompIN = WIdsCompIn;
    // The zone is set only on a new run; an existing one keeps the zone it was loaded with.
    if (Insertando())
        Reparto.IdZona = IdZona;
}

void TFrmRepartosABM::Refrescar()
{
    RefrescarCopia({},
        { { "Fecha", QStringLiteral("Fecha") }, { "CompStr", QStringLiteral("Comprobantte") },
            { "CodigoEmpresa", QStringLiteral("Código") },
            { "NombreEmpresa", QStringLiteral("Nombre") },
            { "DireccionEntrega", QStringLiteral("Dirección de Entrega") },
            { "Comentario", QStringLiteral("Comentario") }, { "Total", QStringLiteral("Total") },
            { "Imprime", QStringLiteral("Imprime") } });
    // MarcarComprobante also ends here, so the button goes off as soon as the last voucher is
    // removed.
    BtnEliminar->setEnabled(!MyQRepDetTMP->isEmpty());
}

// Takes a comma-separated list of ids, already accepted by the caller. On a database error the
// line number, the id list and the grid stay as they were.
bool TFrmRepartosABM::InsertarLineas(const QString &ids)
{
    if (ids.isEmpty())
        return false;
    try {
        InsertarLineasReparto(ids, ProxNroRenglon, Reparto);
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudieron agregar los comprobantes.\n") + e.message());
        return false;
    }
    // Holds only the latest list, not the sum of all of them; LeerControles stores it in the run.
    WIdsCompIn = ids;
    ++ProxNroRenglon;
    Refrescar();
    // Rows are ordered by line number, so the newest ones are at the end.
    MyQRepDetTMP->last();
    // Looks at the whole grid, so true means the run has vouchers, not that these ids produced
    // lines.
    const bool conLineas = !MyQRepDetTMP->isEmpty();
    AModificado = AModificado || conLineas;
    return conLineas;
}

bool TFrmRepartosABM::ComprobanteAdmitido(qint32 id, bool porId)
{
    // The checks that refuse outright come first, and the question about another run comes last,
    // so the user is asked only about a voucher that can really be added. porId only chooses
    // between an information and an error message.
    const QString rechazo = RechazoComprobanteReparto(id);
    if (!rechazo.isEmpty()) {
        (porId ? MsjInformacion(rechazo) : MsjError(rechazo));
        return false;
    }
    if (ComprobanteEnCopiaReparto(id)) {
        (porId ? MsjInformacion(yaAsignado(id)) : MsjError(yaAsignado(id)));
        return false;
    }
    return AceptaDeOtroReparto(id);
}

bool TFrmRepartosABM::AceptaDeOtroReparto(qint32 id)
{
    qint64 otro = 0;
    // The run's own id is passed so that its stored lines do not count as another run. When the
    // voucher is found elsewhere, otro receives that run for the question.
    if (!EstaEnOtroReparto(id, otro, Reparto.IdReparto))
        return true;
    return MsjConfirmacion(QStringLiteral("El comprobante ") + GetNombreAbrevYNroComprobante(id)
        + QStringLiteral(" ya se encuentra asignado al Reparto :\n") + GetDescripcionReparto(otro)
        + QStringLiteral(".\nDesea incluirlo en el presente reparto?"));
}

void TFrmRepartosABM::AgregarComprobante()
{
    // Type A invoices are the starting case, matching the button checked in the constructor.
    // Delivery notes also switch to their own default point of sale.
    quint8 tipo = TipoCmp::FacturaA;
    qint64 pto = GetDefaultIdPtoVtaFacturacion();
    if (RdBtnModelosB->isChecked()) {
        tipo = TipoCmp::FacturaB;
    } else if (RdBtnRemitos->isChecked()) {
        tipo = TipoCmp::Remito;
        pto = GetDefaultIdPtoVtaRemitos();
    }
    QString nroPtoVta, nro;
    // The point of sale is narrowed to 16 bits here, so the default must lie between 0 and 65535.
    const qint32 id = PedirComprobantePorNumero(tipo, quint16(pto), nroPtoVta, nro);
    if (id == 0)
        return;
    if (ComprobanteAdmitido(id, false))
        InsertarLineas(QString::number(id));
}

void TFrmRepartosABM::AgregarComprobanteId()
{
    // Asks again after each id, accepted or refused, so several can be entered in a row; only
    // cancelling ends it. The id goes back to 0 each time, so the last one is not offered again.
    for (;;) {
        qint32 id = 0;
        if (!DialogosRepartos().PedirIdComprobante(kTituloId, id))
            return;
        if (ComprobanteAdmitido(id, true))
            InsertarLineas(QString::number(id));
    }
}

void TFrmRepartosABM::AgregarComprobantePorZona()
{
    qint32 zona = 0;
    SetOfByte tipos = TiposFacturas + TiposRemitos, estados;
    // Local copies: changing the period in the dialog does not alter the dates of the run.
    TDateTime desde = Reparto.FechaDesde, hasta = Reparto.FechaHasta;
    // The three dialogs open one after another, and cancelling one, or coming back without a zone,
    // keeps the next from opening.
    if (!DialogosRepartos().ElegirZona(zona) || zona == 0
        || !DialogosRepartos().TiposEstados(tipos, estados, true)
        || !DialogosRepartos().RangoFechas(
            QStringLiteral("Comprobantes entre Fechas"), desde, hasta))
        return;
    // Only invoices and delivery notes, whatever else the chooser offered.
    SetOfByte admitidos;
    // Walks the possible byte values from 1 to 255 and keeps those in both sets, so a type the
    // user added outside invoices and delivery notes is dropped.
    for (int t = 1; t < 256; ++t)
        if (tipos.contiene(t) && (TiposFacturas + TiposRemitos).contiene(t))
            admitidos.incluir(t);
    const TComprobantesZona z
        = ComprobantesZonaReparto(zona, admitidos, estados, desde, hasta, Reparto.IdReparto);
    // The two counts separate no match at all from matches of which none can be taken: 5 found and
    // 0 admitted gives the second message.
    if (z.Encontrados == 0) {
        MsjInformacion(QStringLiteral("No se encuentran comprobantes."));
        return;
    }
    if (z.Admitidos.isEmpty()) {
        MsjInformacion(QStringLiteral(
            "No se encuentran comprobantes o estos, estan asignados a otro Reparto."));
        return;
    }
    IdZona = zona;
    // Set before InsertarLineas, which passes Reparto on with the ids.
    if (Insertando())
        Reparto.IdZona = zona;
    InsertarLineas(z.Admitidos.join(u','));
}

void TFrmRepartosABM::EliminarComprobante()
{
    const qint32 id = IdComprobanteActual();
    if (id == 0
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el comprobante : ")
            + TextoCampo(*MyQRepDetTMP, "CompStr")))
        return;
    // The lines stay in the copy with a state instead of being deleted, and the stored run does
    // not change until Guardar.
    MarcarComprobante(id, EstadoRepartoEliminado);
}

bool TFrmRepartosABM::Guardar()
{
    // The order matters: a comment still being typed has to reach the copy, and the controls have
    // to reach Reparto, before the run is stored.
    MyQRepDetTMP->checkBrowseMode();
    LeerControles();
    // A failed save leaves AModificado as it was, so closing the screen asks again.
    if (!GuardarReparto(Reparto))
        return false;
    AModificado = false;
    return true;
}

// idReparto works both ways: 0 opens a new run, any other value loads that one. It is written back
// only on Ok, which is how the caller learns the id of a new run; after any other result it keeps
// the value it came with.
TModalResult MostrarRepartoABM(const QString &titulo, qint64 &idReparto)
{
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmRepartosABM> frm(PropietarioDialogo());
    if (!titulo.isEmpty())
        frm->setWindowTitle(titulo);
    if (!frm->Preparar(idReparto))
        return QMessageBox::Cancel;
    frm->setWindowState(frm->windowState() | Qt::WindowMaximized);
    const TModalResult r = frm.Ejecutar();
    if (r == QMessageBox::Ok)
        idReparto = frm->Reparto.IdReparto;
    return r;
}
