/*
 * Browses the cheques one at a time and offers the operations on the current one: changing its
 * deposit date, deleting, printing and keeping its images, besides adding an own cheque.
 * MyQChequesIndice holds only ids and internal numbers; a move of its cursor runs Mostrar, which
 * loads the full record into Cheque and refreshes the controls and the image list. The action
 * methods work on Cheque, so it has to match the index row, and those that change data reload
 * through Mostrar, RefrescarIndice or CargarImagenes. Abrir must come before Localizar, since it
 * opens the index.
 */
#include "treasury/pantalla/frmchequesabm.h"

#include "accounts/ctacte.h"
#include "accounts/pantalla/frmctacteempresa.h"
#include "companies/dtmodempresas.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editsololectura.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmintdlg.h"
#include "foundation/kzgraphics.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/navegacionregistro.h"
#include "foundation/parametrossql.h"
#include "foundation/tablaedits.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/impresioncheque.h"
#include "treasury/mantenimientocheques.h"
#include "treasury/pantalla/frmchequenuevo.h"
#include "vouchers/divisassucursal.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds text such as "FC 0001-00000123" from the type's abbreviation, the branch and the number.
// The result is empty only when the type is 0 and the number is blank as well; a number alone
// still gets a text.
QString comprobante(quint16 tipo, const QString &suc, const QString &nro)
{
    if (tipo == 0 && nro.trimmed().isEmpty())
        return {};
    auto q = LeerDtMod({ QStringLiteral("SELECT GetNombreAbrevComprobante(:tipo) AS N") },
        QStringLiteral("tipo"), tipo);
    return TextoCampo(*q, "N").trimmed() + u' ' + suc.trimmed() + u'-' + nro.trimmed();
}

} // namespace

TFrmChequesABM::TFrmChequesABM(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Cheques - Datos"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmChequesABM");
    // These two actions are connected to nothing here: they carry the permissions that Abrir reads
    // with AccionHabilitada.
    ActChqScan = CrearControl<QAction>(this, "ActChqScan");
    ActBancosConciliacion = CrearControl<QAction>(this, "ActBancosConciliacion");
    MyQChequesIndice = CrearConsultaLectura(this, "MyQChequesIndice");
    // Only the keys are read, so the whole list can be browsed without loading the data of all its
    // cheques. The numeric cast gives the order by value and is what Busca matches against.
    MyQChequesIndice->setSql({ QStringLiteral("SELECT Id_Cheque, NroInterno, "
                                              "CAST(NroInterno AS UNSIGNED) AS NroInternoNumerico "
                                              "FROM Cheques"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x63),
        QStringLiteral("ORDER BY NroInternoNumerico") });

    auto *cabeza = new QHBoxLayout;
    EdNroInterno = CrearEditLectura(this, "EdNroInterno", 80);
    cabeza->addWidget(new QLabel(QStringLiteral("Nro.Interno :"), this));
    cabeza->addWidget(EdNroInterno);
    LblDeposito = CrearControl<QLabel>(this, "LblDeposito");
    cabeza->addWidget(LblDeposito, 1);
    LblIdCheque = CrearControl<QLabel>(this, "LblIdCheque");
    cabeza->addWidget(LblIdCheque);
    raiz->addLayout(cabeza);

    PageControl = CrearControl<QTabWidget>(this, "PageControl");
    auto *ingreso = new QWidget(PageControl);
    CrearEditsLectura(ingreso,
        { { EdNroCheque, "EdNroCheque", 80 }, { EdBanco, "EdBanco", 80 },
            { EdImporte, "EdImporte", 80 }, { EdDivisa, "EdDivisa", 80 },
            { EdClase, "EdClase", 80 }, { EdFechaRecibido, "EdFechaRecibido", 80 },
            { EdFechaDeposito, "EdFechaDeposito", 80 }, { EdRecibidoDe, "EdRecibidoDe", 80 },
            { EdComprobanteIngreso, "EdComprobanteIngreso", 80 },
            { EdConceptoIngreso, "EdConceptoIngreso", 80 }, { EdFirmante, "EdFirmante", 80 },
            { EdEstado, "EdEstado", 80 } });
    BtnCambiarFecha = CrearBoton(ingreso, "BtnCambiarFecha", QStringLiteral("..."));
    BtnVerIngreso = CrearBoton(ingreso, "BtnVerIngreso", QStringLiteral("Ver Comprobante"));
    DisponerFilas(ingreso,
        { { "Nro.Cheque :", EdNroCheque }, { "Banco :", EdBanco }, { "Importe :", EdImporte },
            { "Divisa :", EdDivisa }, { "Clase :", EdClase },
            { "Fecha Recibido :", EdFechaRecibido },
            { "Fecha Depósito :", { EdFechaDeposito, BtnCambiarFecha } },
            { "Recibido de :", EdRecibidoDe },
            { "Comprobante :", { EdComprobanteIngreso, BtnVerIngreso } },
            { "Concepto :", EdConceptoIngreso }, { "Firmante :", EdFirmante },
            { "Estado :", EdEstado } });
    PageControl->addTab(ingreso, QStringLiteral("Ingreso"));

    auto *egreso = new QWidget(PageControl);
    CrearEditsLectura(egreso,
        { { EdFechaEgreso, "EdFechaEgreso", 80 }, { EdEntregadoA, "EdEntregadoA", 80 },
            { EdComprobanteEgreso, "EdComprobanteEgreso", 80 },
            { EdConceptoEgreso, "EdConceptoEgreso", 80 } });
    BtnVerEgreso = CrearBoton(egreso, "BtnVerEgreso", QStringLiteral("Ver Comprobante"));
    // Grouped in a widget of its own so that Abrir can hide the reconciliation data as a block.
    PnlConciliacion = new QWidget(egreso);
    EdResponsable = CrearEditLectura(PnlConciliacion, "EdResponsable", 80);
    EdFechaConciliacion = CrearEditLectura(PnlConciliacion, "EdFechaConciliacion", 80);
    DisponerFilas(PnlConciliacion,
        { { "Responsable :", EdResponsable }, { "Fecha Conciliación :", EdFechaConciliacion } });
    DisponerFilas(egreso,
        { { "Fecha Egreso :", EdFechaEgreso }, { "Entregado a :", EdEntregadoA },
            { "Comprobante :", { EdComprobanteEgreso, BtnVerEgreso } },
            { "Concepto :", EdConceptoEgreso }, TFilaForm::Ancho(PnlConciliacion) });
    PageControl->addTab(egreso, QStringLiteral("Egreso"));

    TabImagenes = new QWidget(PageControl);
    auto *img = new QVBoxLayout(TabImagenes);
    GrdImagenes = CrearControl<QTableWidget>(TabImagenes, "GrdImagenes", 0, 2);
    GrdImagenes->setHorizontalHeaderLabels(
        { QStringLiteral("Fecha Alta"), QStringLiteral("Frente del cheque") });
    GrdImagenes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdImagenes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdImagenes->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdImagenes->horizontalHeader()->setStretchLastSection(true);
    img->addWidget(GrdImagenes, 1);
    img->addLayout(CrearFilaBotones(TabImagenes,
        { { BtnNuevaImagen, "BtnNuevaImagen", QStringLiteral("Nueva Imagen") },
            { BtnScanear, "BtnScanear", QStringLiteral("Scanear Cheque") },
            { BtnEliminarImagen, "BtnEliminarImagen", QStringLiteral("Eliminar") },
            { BtnAbrir, "BtnAbrir", QStringLiteral("Abrir") },
            { BtnDescargar, "BtnDescargar", QStringLiteral("Descargar") } }));
    PageControl->addTab(TabImagenes, QStringLiteral("Imagenes"));
    raiz->addWidget(PageControl, 1);

    auto *nav = new QHBoxLayout;
    // The callback receives the dataset move as a member pointer and applies it to the index; the
    // resulting scroll brings Mostrar in.
    CrearNavegacionDataset(this, nav, { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo },
        [this](void (platform::Dataset::*mover)()) { (MyQChequesIndice->*mover)(); });
    raiz->addLayout(nav);
    nav->addLayout(CrearFilaBotones(this,
        { { BtnBusca, "BtnBusca", QStringLiteral("&Busca") },
            { BtnAgregarPropio, "BtnAgregarPropio", QStringLiteral("Agregar Cheque &Propio") },
            { BtnEliminar, "BtnEliminar", QStringLiteral("&Eliminar") },
            { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir") },
            { BtnDiferidosBanco, "BtnDiferidosBanco",
                QStringLiteral("Ver cheques diferidos del Banco") } }));
    raiz->addLayout(FilaBotones());
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    raiz->addWidget(StatusBar);

    ConectarClics(this,
        { { BtnBusca, &TFrmChequesABM::Busca },
            { BtnCambiarFecha, &TFrmChequesABM::CambiarFechaDeposito },
            { BtnAgregarPropio, &TFrmChequesABM::AgregarChequePropio },
            { BtnEliminar, &TFrmChequesABM::Eliminar },
            { BtnImprimir, [this] { ImprimirCheque(Cheque.IdCheque); } },
            { BtnDiferidosBanco, &TFrmChequesABM::VerDiferidosBanco } });
    connect(BtnVerIngreso, &QPushButton::clicked, this, [this] {
        ServiciosExternosEmpresas().AbrirComprobante(qint32(Cheque.IdComprobanteIngreso));
    });
    connect(BtnVerEgreso, &QPushButton::clicked, this, [this] {
        ServiciosExternosEmpresas().AbrirComprobante(qint32(Cheque.IdComprobanteEgreso));
    });
    ConectarClics(this,
        { { BtnNuevaImagen, [this] { NuevaImagen(false); } },
            { BtnScanear, [this] { NuevaImagen(true); } },
            { BtnEliminarImagen, &TFrmChequesABM::EliminarImagen },
            { BtnAbrir, &TFrmChequesABM::AbrirImagen },
            { BtnDescargar, &TFrmChequesABM::DescargarImagen } });
    connect(MyQChequesIndice, &platform::Dataset::afterScroll, this, &TFrmChequesABM::Mostrar);
    resize(760, 560);
}

void TFrmChequesABM::Abrir()
{
    // Has to run before the actions are asked whether they are enabled.
    AplicarPermisos(this);
    PageControl->setTabVisible(PageControl->indexOf(TabImagenes), AccionHabilitada(ActChqScan));
    PnlConciliacion->setVisible(AccionHabilitada(ActBancosConciliacion));
    LblIdCheque->setVisible(EsSupervisor());
    PageControl->setCurrentIndex(0);
    // Taken before the index is opened, because Mostrar needs it for the deposit legend and a
    // scroll can already call Mostrar.
    Hoy_ = GetFechaHoraServidor();
    MyQChequesIndice->open();
    StatusBar->setText(QStringLiteral("Cantidad de Registros Mostrados : %1")
                           .arg(MyQChequesIndice->recordCount()));
    // Called outright to leave the controls cleared and disabled when the index is empty.
    Mostrar();
}

// False for id 0 or for a cheque outside the index, for instance one its filter leaves out. On
// success the cursor moves, which is how the cheque comes on screen.
bool TFrmChequesABM::Localizar(qint64 idCheque)
{
    return idCheque != 0 && MyQChequesIndice->locate(QStringLiteral("Id_Cheque"), idCheque);
}

// Rebuilds the whole view from the database, so it also serves to show a change just saved to the
// current cheque.
void TFrmChequesABM::Mostrar()
{
    const bool hay = MyQChequesIndice->isActive() && !MyQChequesIndice->isEmpty();
    // An empty index or a failed load leaves a cleared record, so the data of the previous cheque
    // neither stay on screen nor reach the action methods.
    if (!hay || !CargarCheque(Cheque, EnteroCampo(*MyQChequesIndice, "Id_Cheque")))
        LimpiarRegistroCheque(Cheque);
    const TRCheque &c = Cheque;
    LblIdCheque->setText(QStringLiteral("Id.Cheque : %1").arg(c.IdCheque));
    const TLeyendaDeposito l = LeyendaDeposito(c.Estado, c.EnCartera, c.FechaDeposito, Hoy_);
    LblDeposito->setText(l.Texto);
    const QColor color = l.Color == TColorLeyenda::Rojo ? QColor(Qt::red)
        : l.Color == TColorLeyenda::Azul                ? QColor(Qt::blue)
                                                        : palette().color(QPalette::WindowText);
    // A colour is written on each call, the palette's own included, so that red or blue from the
    // previous cheque does not remain.
    LblDeposito->setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
    EdNroInterno->setText(c.NroInterno.trimmed());
    EdNroCheque->setText(c.NroCheque.trimmed());
    EdBanco->setText(c.CodigoBanco.trimmed() + (c.Banco.isEmpty() ? QString() : u' ' + c.Banco));
    // With no row the field is left blank instead of showing a zero amount; the class and the two
    // vouchers follow the same rule.
    EdImporte->setText(hay ? c.Importe.toStringSistema(2) : QString());
    EdDivisa->setText(c.Divisa.isNull() ? QString() : GetNombreDivisa(c.Divisa));
    EdClase->setText(hay ? GetNombreClaseCheque(c.Clase) : QString());
    EdFechaRecibido->setText(FechaDDMMAAAA(c.FechaRecibido));
    EdFechaDeposito->setText(FechaDDMMAAAA(c.FechaDeposito));
    EdFechaEgreso->setText(FechaDDMMAAAA(c.FechaEgreso));
    EdRecibidoDe->setText(c.RecibidoDe);
    EdEntregadoA->setText(c.EntregadoA);
    EdComprobanteIngreso->setText(
        hay ? comprobante(c.CompIngresoTipo, c.CompIngresoSuc, c.CompIngresoNro) : QString());
    EdComprobanteEgreso->setText(
        hay ? comprobante(c.CompEgresoTipo, c.CompEgresoSuc, c.CompEgresoNro) : QString());
    EdConceptoIngreso->setText(c.ConceptoIngreso);
    EdConceptoEgreso->setText(c.ConceptoEgreso);
    EdFirmante->setText(c.FirmanteNombre1 + u' ' + c.FirmanteCUIT1);
    EdEstado->setText(c.EnCartera ? QStringLiteral("En Cartera") : QString());
    EdResponsable->setText(c.ResponsableConciliacion);
    EdFechaConciliacion->setText(FechaDDMMAAAA(c.FechaConciliacion));
    BtnVerIngreso->setEnabled(c.IdComprobanteIngreso != 0);
    BtnVerEgreso->setEnabled(c.IdComprobanteEgreso != 0);
    // VerDiferidosBanco queries by IdBancoPropio, so its button is enabled only when that is set;
    // the print button is hidden under the same condition.
    BtnImprimir->setVisible(c.IdBancoPropio != 0);
    BtnDiferidosBanco->setEnabled(c.IdBancoPropio != 0);
    for (QPushButton *b : { BtnCambiarFecha, BtnEliminar, BtnNuevaImagen, BtnScanear })
        b->setEnabled(hay);
    CargarImagenes();
}

// Used after an insert or a deletion. If idCheque is not found, the cursor goes to the first row;
// passing 0 asks for that on purpose, as Eliminar does, since the deleted cheque can no longer be
// located.
void TFrmChequesABM::RefrescarIndice(qint64 idCheque)
{
    MyQChequesIndice->refresh();
    if (!Localizar(idCheque))
        MyQChequesIndice->first();
    StatusBar->setText(QStringLiteral("Cantidad de Registros Mostrados : %1")
                           .arg(MyQChequesIndice->recordCount()));
    // The cursor may stand on the same row as before, without a scroll, so the view is refreshed
    // outright.
    Mostrar();
}

// The four keys move the index as the navigation buttons do. The base class sees a key only if
// AtenderTecla has not handled it.
bool TFrmChequesABM::TeclaDialogo(QKeyEvent *ev)
{
    return AtenderTecla(ev,
               { { Qt::Key_Home, [this] { MyQChequesIndice->first(); } },
                   { Qt::Key_PageUp, [this] { MyQChequesIndice->prior(); } },
                   { Qt::Key_PageDown, [this] { MyQChequesIndice->next(); } },
                   { Qt::Key_End, [this] { MyQChequesIndice->last(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

void TFrmChequesABM::Busca()
{
    qint32 nro = 0;
    if (PedirEntero(QStringLiteral("Ingrese número Interno del cheque"), nro) != QMessageBox::Ok)
        return;
    // Compared as a number, so 123 finds an internal number stored as 00000123.
    MyQChequesIndice->locate(QStringLiteral("NroInternoNumerico"), nro);
}

void TFrmChequesABM::CambiarFechaDeposito()
{
    if (Cheque.IdCheque == 0)
        return;
    // A third party's cheque can only be changed while in the portfolio; an own cheque passes this
    // test even after it has been handed over.
    if (!Cheque.EnCartera && !Cheque.EsPropio) {
        MsjInformacion(QStringLiteral(
            "Imposible cambiar Fecha Depósito a un Cheque que ya no está en cartera."));
        return;
    }
    // Changing an own cheque's deposit date also moves the date of its entry in the bank's ledger.
    // The user has to agree to both changes, and the operation stops here if that entry does not
    // exist, before a date is asked.
    if (Cheque.EsPropio && Cheque.IdBancoPropio != 0) {
        if (!MsjConfirmacion(QStringLiteral("Importante operación con cheque propio : \nAl cambiar "
                                            "la fecha de depósito, tambien cambia la fecha de "
                                            "imputación en la cta.cte del Banco correspondiente "
                                            "al Cheque, Continua?")))
            return;
        if (!TieneMovimientoBancoCheque(Cheque)) {
            MsjError(QStringLiteral("Imposible completar la operación."));
            return;
        }
    }
    TDateTime nueva = Cheque.FechaDeposito;
    if (PedirFecha(QStringLiteral("Fecha Depósito"), nueva) != QMessageBox::Ok)
        return;
    CambiarFechaDepositoCheque(Cheque, nueva);
    // Mostrar reads the record again, so the date and its legend show what was stored.
    Mostrar();
}

void TFrmChequesABM::AgregarChequePropio()
{
    TRCheque nuevo;
    // The order matters: the save is tried only after the dialog was accepted, and a failure in
    // either leaves the index as it is. The refresh then uses the id that the save is expected to
    // have put in nuevo.
    if (IngresarChequeNuevo(nuevo) != QMessageBox::Ok || !GrabarChequePropioNuevo(nuevo))
        return;
    RefrescarIndice(nuevo.IdCheque);
}

void TFrmChequesABM::Eliminar()
{
    if (Cheque.IdCheque == 0 || !EliminarChequeMantenimiento(Cheque))
        return;
    RefrescarIndice(0);
}

// Goes by the database's current date, not by Hoy_, which was taken when the dialog opened.
void TFrmChequesABM::VerDiferidosBanco()
{
    // The bank's own cheques dated today or later, as they stand in its ledger (at most 512).
    auto q
        = LeerDtMod({ QStringLiteral("SELECT Id_CCEmpre FROM CCEmpre"),
                        QStringLiteral("WHERE (Id_Empresa = :banco) AND (TipoComprobante = 96) AND "
                                       "(Fecha >= CURDATE()) AND ")
                            + ArmaFiltroSistema(0x61),
                        QStringLiteral("ORDER BY Fecha, Id_CCEmpre LIMIT 512") },
            QStringLiteral("banco"), Cheque.IdBancoPropio);
    std::vector<TRCtaCte> movimientos;
    for (; !q->eof(); q->next()) {
        TRCtaCte cc;
        if (CargarCtaCte(EnteroCampo(*q, "Id_CCEmpre"), cc))
            movimientos.push_back(cc);
    }
    if (movimientos.empty())
        return;
    TREmpresa banco;
    // If the bank's record cannot be loaded, at least its id goes to the ledger window.
    if (!CargarEmpresa(EmpOrdXId, Cheque.IdBancoPropio, banco))
        banco.IdEmpresa = Cheque.IdBancoPropio;
    MostrarCtaCteEmpresaTMP(QStringLiteral("Cheques entregados diferidos del banco ")
            + Cheque.CodigoBanco.trimmed() + QStringLiteral(" - ") + Cheque.Banco,
        banco, movimientos);
}

// Lists the images of Cheque without fetching their bytes, which BytesImagenActual reads one at a
// time when needed.
void TFrmChequesABM::CargarImagenes()
{
    GrdImagenes->setRowCount(0);
    if (Cheque.IdCheque == 0)
        return;
    // A null Estado counts as 20 and the row is kept; without IFNULL the NOT IN would give null
    // and drop it.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_ChqImagenes, FechaHoraAlta, Frente "
                         "FROM Cheques_Imagenes"),
            QStringLiteral("WHERE (Id_Cheque = :id) AND (IFNULL(Estado, 20) NOT IN (3, 22))"),
            QStringLiteral("ORDER BY Id_ChqImagenes") },
        QStringLiteral("id"), Cheque.IdCheque);
    for (; !q->eof(); q->next()) {
        const int r = GrdImagenes->rowCount();
        GrdImagenes->insertRow(r);
        auto *alta = new QTableWidgetItem(FechaAQDateTime(FechaCampo(*q, "FechaHoraAlta"))
                                              .toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        // The id travels in the first column's item, where IdImagenActual reads it back.
        alta->setData(Qt::UserRole, EnteroCampo(*q, "Id_ChqImagenes"));
        GrdImagenes->setItem(r, 0, alta);
        GrdImagenes->setItem(r, 1,
            new QTableWidgetItem(
                EnteroCampo(*q, "Frente") != 0 ? QStringLiteral("Si") : QStringLiteral("No")));
    }
    // Selecting a row also makes it current, so opening, downloading and deleting have a target at
    // once.
    if (GrdImagenes->rowCount() > 0)
        GrdImagenes->selectRow(0);
    const bool hay = GrdImagenes->rowCount() > 0;
    for (QPushButton *b : { BtnEliminarImagen, BtnAbrir, BtnDescargar })
        b->setEnabled(hay);
}

qint64 TFrmChequesABM::IdImagenActual() const
{
    const int r = GrdImagenes->currentRow();
    // 0 when no row is current; the methods behind the open, download and delete buttons stop on
    // it.
    return r < 0 ? 0 : GrdImagenes->item(r, 0)->data(Qt::UserRole).toLongLong();
}

// Both ids have to match, so an image is read only for the cheque on display. With no match the
// result is an empty array.
QByteArray TFrmChequesABM::BytesImagenActual() const
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Imagen FROM Cheques_Imagenes"),
        QStringLiteral("WHERE (Id_ChqImagenes = :id) AND (Id_Cheque = :cheque)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(IdImagenActual());
    q->paramByName(QStringLiteral("cheque")).setAsInteger(Cheque.IdCheque);
    q->open();
    return q->isEmpty() ? QByteArray() : Campo(*q, "Imagen").asBytes();
}

// Stores a new image, scanned or read from a file; both ways end in a byte array handed to
// GrabarImagenCheque. The early returns come before that call, so a cancelled scan, an unreadable
// file or an empty one stores nothing.
void TFrmChequesABM::NuevaImagen(bool escanear)
{
    if (Cheque.IdCheque == 0)
        return;
    // Asked before the image is obtained because the scanner's title names the side. Answering no
    // means the back and does not cancel.
    const bool frente = MsjConfirmacion(QStringLiteral("La imagen es el frente del Cheque?"));
    QByteArray bytes;
    if (escanear) {
        QImage imagen;
        if (!EscanearImagen(QStringLiteral("Escanear ")
                    + (frente ? QStringLiteral("Frente") : QStringLiteral("Dorso"))
                    + QStringLiteral(" del Cheque"),
                imagen)
            || imagen.isNull())
            return;
        // The scan is encoded as JPEG here, whereas a file goes on with its bytes as they are.
        bytes = ImagenAStreamJPEG(imagen);
    } else {
        const QString ruta = MsjAbrirArchivo(QStringLiteral("Imagen del Cheque"),
            QStringLiteral("Archivos de Imagen (*.jpg *.jpeg *.png)"));
        if (ruta.isEmpty())
            return;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            MsjError(QStringLiteral("No se pudo leer el archivo ") + ruta);
            return;
        }
        bytes = f.readAll();
        if (bytes.isEmpty()) {
            MsjError(QStringLiteral("La imagen del cheque debe ser una imagen JPEG o PNG."));
            return;
        }
    }
    GrabarImagenCheque(Cheque.IdCheque, frente, bytes);
    CargarImagenes();
}

void TFrmChequesABM::EliminarImagen()
{
    const qint64 id = IdImagenActual();
    if (id == 0 || !MsjConfirmacion(QStringLiteral("Desea eliminar la imagen del Cheque ?")))
        return;
    EliminarImagenCheque(id);
    // The list is rebuilt, and with it the selection returns to the first remaining image.
    CargarImagenes();
}

void TFrmChequesABM::AbrirImagen()
{
    if (IdImagenActual() == 0)
        return;
    const QString ruta = ArchivoTemporalImagenCheque(Cheque, BytesImagenActual());
    if (!ruta.isEmpty())
        ServiciosExternosEmpresas().AbrirArchivoExterno(ruta);
}

void TFrmChequesABM::DescargarImagen()
{
    if (IdImagenActual() == 0)
        return;
    const QByteArray bytes = BytesImagenActual();
    const QString ruta = MsjGuardarArchivo(QStringLiteral("Descargar imagen del Cheque"),
        QStringLiteral("Archivos de Imagen (*.jpg)"), NombreArchivoImagenCheque(Cheque),
        QStringLiteral("jpg"));
    if (ruta.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves an existing file intact. The three steps are chained so that a failure
    // in any of them gives the one message.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        MsjError(QStringLiteral("No se pudo escribir el archivo ") + ruta);
}

TModalResult MostrarChequesABM(bool localizar, TRCheque &cheque)
{
    TDialogoTemporal<TFrmChequesABM> dlg(PropietarioDialogo());
    dlg->Abrir();
    // Localizar needs the index open, hence after Abrir. If the cheque is not there, 0 is returned
    // and the dialog is never shown.
    if (localizar && !dlg->Localizar(cheque.IdCheque)) {
        MsjInformacion(
            QStringLiteral("No Existe el Cheque Número : ") + cheque.NroInterno.trimmed());
        return TModalResult(0);
    }
    const TModalResult r = dlg.Ejecutar();
    // On OK the caller's cheque becomes the one last shown; otherwise it stays as passed.
    if (r == QMessageBox::Ok && dlg.get())
        cheque = dlg->Cheque;
    return r;
}

void MostrarChequeLocalizado(qint64 idCheque)
{
    TRCheque ch;
    // If the record does not load, the id alone is passed so that MostrarChequesABM still searches
    // for it and reports a miss.
    if (!CargarCheque(ch, idCheque))
        ch.IdCheque = idCheque;
    MostrarChequesABM(true, ch);
}
