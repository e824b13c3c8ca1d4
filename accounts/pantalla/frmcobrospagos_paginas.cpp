// The means pages of the composition form: cheques received, transfers, cards, credit notes and
// the withholding sub-pages, the detail panel over them and the VAT base of a payment.

#include "accounts/conformacioncobro.h"
#include "accounts/dialogoscobros.h"
#include "accounts/mediosconformacion.h"
#include "accounts/pantalla/frmcobrospagos.h"
#include "accounts/pantalla/paginamedio.h"
#include "accounts/retenciones.h"
#include "accounts/serviciosmedioscobro.h"
#include "companies/dtmodempresas.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/imagenjpegpng.h"
#include "foundation/importesreglas.h"
#include "foundation/kzgraphics.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "printing/encabezadolistado.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using TTipo = TPaginaMedio::TTipo;
// Upper limit of the amount boxes. The percentage boxes do not use it: they are built with 0 to
// 100.
const TImporte kMaximo { 999999999999LL };

QLineEdit *editTexto(QWidget *padre, const char *nombre, int largo, bool numeros = false)
{
    // The length limit is in characters and counts separators too, which is why a CUIT box is
    // given 13 for 11 digits and two dashes.
    QLineEdit *e = CrearEdit(padre, nombre, largo);
    // Numbers of cheques, CUITs and certificates: digits, '-' and '/'.
    if (numeros)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/-]*")), e));
    // The pattern only filters characters, not their order: "1-2" can be typed in a numeric box.
    // Code that needs a number has to convert and check it, as cuotasValidas does.
    return e;
}

TEditImporte *editImporte(QWidget *padre, const char *nombre)
{
    return new TEditImporte(padre, nombre, TImporte(), kMaximo);
}

QDateEdit *editFecha(QWidget *padre, const char *nombre)
{
    return CrearSelectorFecha(padre, QLatin1String(nombre));
}

// A list of (id, text) rows of a query.
QComboBox *lista(QWidget *padre, const char *nombre, const QString &sql, bool textoComoDato = false)
{
    // The query must return the value to keep in column 0 and the text to show in column 1. The
    // rows are read once, here, so the list does not follow later changes in the table.
    auto *c = CrearControl<QComboBox>(padre, nombre);
    auto q = ConsultaDtMod({ sql });
    // Only the company lists filter by entity. The parameter is bound only when the SQL names it,
    // as the other lookups have no such parameter to set.
    if (sql.contains(QLatin1String(":entidad")))
        q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    q->open();
    // Codes are kept as text and ids as integers. The difference matters to findData and
    // currentData later: a regime code such as "25" is looked up and compared as a string, so its
    // list must be filled with textoComoDato.
    for (; !q->eof(); q->next())
        c->addItem(q->field(1).asString(),
            textoComoDato ? QVariant(q->field(0).asString()) : QVariant(q->field(0).asInteger()));
    // Qt selects the first item added to an empty combo box. Without this line a new list would
    // look as if the user had chosen its first row.
    c->setCurrentIndex(-1);
    return c;
}

// The class letter goes straight into the SQL text, so it must be a literal of the program, as it
// is in both calls ('B' for banks, 'J' for cards). The entity stays a parameter that lista fills
// in.
QString sqlEmpresasClase(char clase)
{
    return QStringLiteral("SELECT Id_Empresa, CONCAT(Codigo, ' - ', Nombre) FROM Empresas WHERE "
                          "(Id_Entidad = :entidad)AND(Estado <> 22)AND(Clase = '%1') ORDER BY "
                          "Nombre")
        .arg(QLatin1Char(clase));
}

// The " - " between code and name is read back later: the handlers cut the text at the first one
// to get the code, so "123 - Banco Uno" gives "123". A change of separator here must be made there
// as well. The same holds for the list of cards in a collection.
const QString kEntidadesBancarias = QStringLiteral(
    "SELECT Id_EntidadBancaria, CONCAT(CodigoEntidad, ' - ', NombreEntidad) AS CodNom FROM "
    "EntidadesBancarias WHERE Activo ORDER BY CodNom");

// Amounts are handed to a page's row as text under TTipo::Importe, the same form as the literals
// "0" and "21" used for defaults.
QString textoImporte(const TImporte &v)
{
    return v.toString();
}

// A card's instalments go from 1 to 50; otherwise the message and false.
bool cuotasValidas(const QLineEdit *cuotas)
{
    // toInt gives 0 for an empty box and for text such as "1-2", which the numeric validator lets
    // through, so both fall below 1 and get the message.
    const int n = cuotas->text().toInt();
    if (n < 1 || n > 50) {
        MsjInformacion(QStringLiteral("Las cuotas van de 1 a 50."));
        return false;
    }
    return true;
}

// The page's current row, put in edit if it is not yet; false without a page or a row.
bool filaEnEdicion(TPaginaMedio *p)
{
    if (!p)
        return false;
    // An edit already under way is accepted without looking at the id, so a row that has none yet
    // can be calculated too. Only when an edit has to be started must there be a current row, and
    // id 0 means there is none.
    if (!p->Editando()) {
        if (p->IdActual() == 0)
            return false;
        p->Editar();
    }
    return true;
}

} // namespace

// The tabs are two levels deep: the withholdings tab is itself a tab widget, so the page wanted
// there is the one in front inside it. The result can be null, since qobject_cast gives null for a
// null widget or one of another class; callers have to check it.
TPaginaMedio *TFrmCobrosPagosConformacion::PaginaActual() const
{
    QWidget *w = cxPgCtrlDetalle->currentWidget();
    // Compares with the object name given to cxPgCtrlRetenciones in CrearPaginas. If the two
    // strings stop matching, the cast below fails and the detail buttons have no page to act on
    // while a withholding is in front.
    if (w && w->objectName() == QLatin1String("TabRetenciones"))
        w = cxPgCtrlRetenciones->currentWidget();
    return qobject_cast<TPaginaMedio *>(w);
}

// Builds every page first and connects afterwards. The order of the calls is the order of the
// tabs: cheques, transfers, cards, withholdings, credit notes. The withholdings container is added
// before its sub-pages are created, which does not alter its place.
void TFrmCobrosPagosConformacion::CrearPaginas()
{
    cxPgCtrlDetalle = CrearControl<QTabWidget>(this, "cxPgCtrlDetalle");
    cxPgCtrlRetenciones = CrearControl<QTabWidget>(this, "TabRetenciones");
    CrearBotones(this,
        { { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo [Ins]") },
            { BtnGrabar, "BtnGrabar", QStringLiteral("&Grabar [F2]") },
            { BtnCancelarDetalle, "BtnCancelarDetalle", QStringLiteral("&Cancelar") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina [Sup]") },
            { BtnPrimero, "BtnPrimero", QStringLiteral("|<") },
            { BtnAnterior, "BtnAnterior", QStringLiteral("<") },
            { BtnSiguiente, "BtnSiguiente", QStringLiteral(">") },
            { BtnUltimo, "BtnUltimo", QStringLiteral(">|") } });
    // CrearPaginasCheques leaves this pointer alone outside a collection, so it has to be null
    // before that call for the later tests to work.
    PagChequesCobro = nullptr;

    CrearPaginasCheques();
    CrearPaginaChequesEntregados();
    CrearPaginasTransferenciasYTarjetas();
    cxPgCtrlDetalle->addTab(cxPgCtrlRetenciones, QStringLiteral("Retenciones [F8]"));
    CrearPaginasRetenciones();
    CrearPaginaNotasCredito();

    // Finds the pages as children of the form, so it must run after all of them are built: a page
    // created later would change state without the buttons following.
    for (TPaginaMedio *p : findChildren<TPaginaMedio *>())
        connect(p, &TPaginaMedio::EstadoCambiado, this, [this] { ActualizarBotonesDetalle(); });
    // Connected only now because adding the first tab to a QTabWidget already emits
    // currentChanged. Earlier, ActualizarBotonesDetalle would run while some page and button
    // pointers had not yet been given a value.
    connect(
        cxPgCtrlDetalle, &QTabWidget::currentChanged, this, [this] { ActualizarBotonesDetalle(); });
    connect(cxPgCtrlRetenciones, &QTabWidget::currentChanged, this,
        [this] { ActualizarBotonesDetalle(); });
    // Credit notes and cheques given are not typed in, so "new" opens their own selection instead
    // of an empty row. PagNotasCredito exists in every operation, so a null page cannot match it;
    // PagChequesPago may be null, hence the test of p before that comparison.
    connect(BtnNuevo, &QPushButton::clicked, this, [this] {
        TPaginaMedio *p = PaginaActual();
        if (p == PagNotasCredito)
            NuevaNotaCredito();
        else if (p && p == PagChequesPago)
            AgregarChequePropio();
        else if (p)
            p->Nuevo();
    });
    connect(BtnGrabar, &QPushButton::clicked, this, [this] {
        if (TPaginaMedio *p = PaginaActual())
            p->Grabar();
    });
    // The focus moves to BtnTerminar because ActualizarBotonesDetalle disables this button once
    // the page is no longer being edited.
    connect(BtnCancelarDetalle, &QPushButton::clicked, this, [this] {
        if (TPaginaMedio *p = PaginaActual()) {
            p->Cancelar();
            BtnTerminar->setFocus();
        }
    });
    connect(BtnElimina, &QPushButton::clicked, this, [this] {
        if (TPaginaMedio *p = PaginaActual())
            p->Eliminar();
    });
    // The argument is 0 first, 1 previous, 2 next, 3 last. With five rows and row 2 current, the
    // calls ask Mover for rows 0, 1, 3 and 4. Nothing is clamped here: previous on row 0 asks for
    // -1, so the limits are Mover's business.
    const auto mover = [this](int como) {
        TPaginaMedio *p = PaginaActual();
        if (!p)
            return;
        const int actual = p->Grilla->currentRow();
        p->Mover(como == 0 ? 0 : como == 3 ? p->Filas() - 1 : actual + (como == 1 ? -1 : 1));
    };
    connect(BtnPrimero, &QPushButton::clicked, this, [mover] { mover(0); });
    connect(BtnAnterior, &QPushButton::clicked, this, [mover] { mover(1); });
    connect(BtnSiguiente, &QPushButton::clicked, this, [mover] { mover(2); });
    connect(BtnUltimo, &QPushButton::clicked, this, [mover] { mover(3); });
    // The first load of the pages comes after the connections, so a state change that it causes
    // already reaches the buttons. The explicit call that follows sets them even if no page
    // reported one.
    for (TPaginaMedio *p : findChildren<TPaginaMedio *>())
        p->Refrescar();
    ActualizarBotonesDetalle();
}

// Sets the detail buttons from the page in front and the picture buttons from the cheque pages.
// With no page, both flags are false and everything in the panel is disabled. It only reads state,
// so it can be called at any time after CrearPaginas has set the pointers.
void TFrmCobrosPagosConformacion::ActualizarBotonesDetalle()
{
    TPaginaMedio *p = PaginaActual();
    const bool filas = p && p->Filas() > 0;
    const bool editando = p && p->Editando();
    for (QPushButton *b : { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo, BtnElimina })
        b->setEnabled(filas);
    BtnNuevo->setEnabled(p && !editando);
    BtnCancelarDetalle->setEnabled(editando);
    // Saving is offered in two cases: an edit under way, or a page that reports changes without
    // being in edit. A new row is blocked only by the first.
    BtnGrabar->setEnabled(editando || (p && p->Modificado()));
    // The four buttons of a received cheque are created together, so one null test covers them
    // all. They depend on the rows of the cheque page itself, whichever page is in front.
    if (BtnScanear) {
        const bool cheques = PagChequesCobro && PagChequesCobro->Filas() > 0;
        BtnScanear->setEnabled(cheques);
        BtnImagen->setEnabled(cheques);
        BtnVerImagenes->setEnabled(cheques);
        BtnFoto->setEnabled(cheques);
    }
    // The same for the two picture buttons of cheques given. Only one of the two groups can exist,
    // since one is built for collections and the other for everything else.
    if (BtnScanearEntregado) {
        const bool cheques = PagChequesPago && PagChequesPago->Filas() > 0;
        BtnScanearEntregado->setEnabled(cheques);
        BtnImagenEntregado->setEnabled(cheques);
    }
}

// ---- Cheques received ---------------------------------------------------------------------

void TFrmCobrosPagosConformacion::CrearPaginasCheques()
{
    // Cleared before the early return, because ActualizarBotonesDetalle decides by these pointers
    // whether the group exists.
    BtnScanear = BtnImagen = BtnVerImagenes = BtnInfoBCRA = BtnFoto = nullptr;
    if (m.TOper != TOCCobro)
        return;
    // CodigoBanco, ClaseNombre and EsPropio appear in the grid but have no control of their own.
    // They are copies set with FijarValor when the bank or the class is chosen, and so must be
    // kept in step with the ids.
    auto *p = new TPaginaMedio(this, "PagChequesCobro", TablasConformacion::Cheques,
        { { "F.Deposito", "FechaDeposito", TTipo::Fecha }, { "Cod.Banco", "CodigoBanco" },
            { "Número", "NroCheque" }, { "Importe", "Importe", TTipo::Importe },
            { "Clase", "ClaseNombre" }, { "Propio", "EsPropio", TTipo::Logico } });
    PagChequesCobro = p;
    p->PreguntaEliminar = QStringLiteral("Seguro de Eliminar el Cheque?");
    QWidget *c = p->Controles;
    DTPckFechaDeposito = editFecha(c, "DTPckFechaDeposito");
    CmbEntidadBancaria = lista(c, "CmbEntidadBancaria", kEntidadesBancarias);
    auto *nro = editTexto(c, "EdtNroCheque", 10, true);
    CmbClaseCheque = lista(c, "CmbClaseCheque",
        QStringLiteral("SELECT Id_ClaseCheque, Nombre FROM kztables.Clases_Cheques WHERE Activo "
                       "ORDER BY Nombre"));
    auto *imp = editImporte(c, "EdtImporteCheque");
    auto *noOrden = new QCheckBox(QStringLiteral("No a la Orden"), c);
    EdtFirmanteCuit = editTexto(c, "EdtFirmanteCuit", 13, true);
    EdtFirmanteNombre = editTexto(c, "EdtFirmanteNombre", 40);
    CrearBotones(c,
        { { BtnScanear, "BtnScanear", QStringLiteral("&Scanear") },
            { BtnImagen, "BtnImagen", QStringLiteral("&Imagen") },
            { BtnVerImagenes, "BtnVerImagenes", QStringLiteral("Ver Imagenes") },
            { BtnFoto, "BtnFoto", QStringLiteral("&Foto") } });
    // The button is created even without a camera and only hidden, so the code that enables it
    // needs no test of its own.
    BtnFoto->setVisible(HayCamaraInstalada());
    BtnInfoBCRA = CrearBoton(c, "BtnInfoBCRA", QStringLiteral("Info BCRA Web"));
    BtnInfoBCRA->setToolTip(QStringLiteral("Obtenga Información de salud crediticia de titular"));
    auto *titular = new QGroupBox(QStringLiteral("Datos Titular de la Cuenta"), c);
    DisponerFilas(
        titular, { { "C.U.I.T. :", EdtFirmanteCuit }, { "Razón Social:", EdtFirmanteNombre } });
    DisponerFilas(c,
        { { "Fecha Depósito :", DTPckFechaDeposito }, { "Entidad Bancaria :", CmbEntidadBancaria },
            { "Nro. Cheque :", nro }, { "Clase :", CmbClaseCheque }, { "Importe", imp },
            { "", noOrden }, { "", titular },
            { "", { BtnScanear, BtnImagen, BtnFoto, BtnVerImagenes, BtnInfoBCRA } } });
    // Each link ties a column of the row to a control, by column name. Values that no control
    // shows go through FijarValor instead, as the four below do.
    p->Enlazar(QStringLiteral("FechaDeposito"), DTPckFechaDeposito);
    p->Enlazar(QStringLiteral("Id_EntidadBancaria"), CmbEntidadBancaria);
    p->Enlazar(QStringLiteral("NroCheque"), nro);
    p->Enlazar(QStringLiteral("Clase"), CmbClaseCheque);
    p->Enlazar(QStringLiteral("Importe"), imp);
    p->Enlazar(QStringLiteral("EsNoALaOrden"), noOrden);
    p->Enlazar(QStringLiteral("FirmanteCuit"), EdtFirmanteCuit);
    p->Enlazar(QStringLiteral("FirmanteNombre"), EdtFirmanteNombre);
    p->FijarValor(QStringLiteral("EsPropio"), true, TTipo::Logico);
    p->FijarValor(QStringLiteral("Divisa"), QStringLiteral("P"), TTipo::Texto);
    p->FijarValor(QStringLiteral("CodigoBanco"), QString(), TTipo::Texto);
    p->FijarValor(QStringLiteral("ClaseNombre"), QString(), TTipo::Texto);
    // Class 1 is the payer's own cheque: the signer is filled from the company and the group
    // locked. Another class empties both boxes and opens them, so calling this again wipes a
    // signer already typed. EsPropio and ClaseNombre are set in the same step to keep the grid in
    // agreement with the list.
    const auto firmanteDeClase = [this, p, titular] {
        const bool propio = CmbClaseCheque->currentData().toInt() == 1;
        p->FijarValor(QStringLiteral("EsPropio"), propio, TTipo::Logico);
        p->FijarValor(QStringLiteral("ClaseNombre"), CmbClaseCheque->currentText(), TTipo::Texto);
        titular->setEnabled(!propio);
        EdtFirmanteCuit->setText(propio ? m.E.CUIT : QString());
        EdtFirmanteNombre->setText(propio ? m.E.Nombre : QString());
    };
    // Values for a new cheque: the date of the operation and class 1. Setting the index from code
    // does not emit activated, so firmanteDeClase has to be called by hand; otherwise the signer
    // of the previous row would remain.
    p->Defectos = [this, p, firmanteDeClase] {
        DTPckFechaDeposito->setDate(FechaAQDate(m.Fecha));
        CmbClaseCheque->setCurrentIndex(CmbClaseCheque->findData(1));
        firmanteDeClase();
        p->FijarValor(QStringLiteral("Divisa"), QStringLiteral("P"), TTipo::Texto);
        DTPckFechaDeposito->setFocus();
    };
    // Demands a number that is not just blanks and an amount above zero; an amount of exactly 0 is
    // refused. Bank, class and signer are not checked here.
    p->Validar = [p, nro, imp] {
        if (nro->text().trimmed().isEmpty()) {
            MsjInformacion(QStringLiteral("Debe especificar el número del cheque."));
            return false;
        }
        if (imp->Valor() <= TImporte()) {
            MsjInformacion(QStringLiteral("Debe especificar el importe del cheque."));
            return false;
        }
        (void)p;
        return true;
    };
    p->TrasCambio = [this] { Recalcular(); };
    // The row is put in edit before the signer and the class name are written, so that these
    // dependent values belong to the same edit as the new class.
    connect(CmbClaseCheque, &QComboBox::activated, this, [p, firmanteDeClase] {
        p->Editar();
        firmanteDeClase();
    });
    // Keeps only the code, the part of the list's text before the first " - ", for the grid's bank
    // column.
    connect(CmbEntidadBancaria, &QComboBox::activated, this, [this, p] {
        p->FijarValor(QStringLiteral("CodigoBanco"),
            CmbEntidadBancaria->currentText().section(QStringLiteral(" - "), 0, 0), TTipo::Texto);
    });
    // Checked on leaving the box, against the date of the operation. A refused date is replaced by
    // that date, not by the previous one, and the focus returns to the box.
    connect(DTPckFechaDeposito, &QDateEdit::editingFinished, this, [this] {
        if (FechaDepositoAceptable(m.Fecha, QDateAFecha(DTPckFechaDeposito->date())))
            return;
        MsjInformacion(MensajeFechaDeposito);
        DTPckFechaDeposito->setDate(FechaAQDate(m.Fecha));
        DTPckFechaDeposito->setFocus();
    });
    ConectarClics(this,
        { { BtnScanear, [this] { ImagenCheque(PagChequesCobro, TOrigenImagen::Escaner); } },
            { BtnImagen, [this] { ImagenCheque(PagChequesCobro, TOrigenImagen::Archivo); } },
            { BtnFoto, [this] { ImagenCheque(PagChequesCobro, TOrigenImagen::Camara); } },
            { BtnVerImagenes, [this] { VerImagenesCheque(); } } });
    connect(BtnInfoBCRA, &QPushButton::clicked, this, [this] {
        // The payer's own cheque is checked by the company's CUIT, another by its signer's.
        const QString cuit
            = CmbClaseCheque->currentData().toInt() == 1 ? m.E.CUIT : EdtFirmanteCuit->text();
        // The query is made only with a CUIT that passes validation, and the number goes out
        // through SoloNumeros, as the box also accepts dashes and slashes.
        if (ValidarCUIT(cuit, true))
            ServiciosExternosEmpresas().MostrarSituacionBCRA(SoloNumeros(cuit));
    });
    cxPgCtrlDetalle->addTab(p, QStringLiteral("Cheques [F5]"));
}

// Stores one side of a cheque, for received and given cheques alike. The row is saved first
// because the picture is written by an UPDATE on the row's id; if saving fails or there is no
// current row, nothing is asked.
void TFrmCobrosPagosConformacion::ImagenCheque(TPaginaMedio *p, TOrigenImagen origen)
{
    if (!p || !p->Grabar() || p->IdActual() == 0)
        return;
    // The webcam's picture comes first, then which side of the cheque it shows.
    QImage foto;
    // Cancelling the capture ends here, before the question about the side.
    if (origen == TOrigenImagen::Camara && CapturarImagenWebCam(foto) != QDialog::Accepted)
        return;
    // "No" means the back of the cheque, not a cancellation. To give up, the user has to cancel
    // the scan or the file dialog that follows; a webcam picture has already been accepted at this
    // point.
    const bool frente = MsjConfirmacion(QStringLiteral("La imagen es el frente del Cheque?"));
    QByteArray bytes;
    if (origen == TOrigenImagen::Camara) {
        // Webcam and scanner pictures are converted to JPEG, while a file is stored with its bytes
        // as they are, which is why only that branch has to check the format.
        bytes = ImagenAStreamJPEG(foto);
    } else if (origen == TOrigenImagen::Escaner) {
        QImage imagen;
        if (!EscanearImagen(QStringLiteral("Escanear ")
                    + (frente ? QStringLiteral("Frente") : QStringLiteral("Dorso"))
                    + QStringLiteral(" del Cheque"),
                imagen))
            return;
        bytes = ImagenAStreamJPEG(imagen);
    } else {
        const QString ruta = MsjAbrirArchivo(
            QStringLiteral("Imagen del Cheque"), QStringLiteral("Imágenes (*.jpg *.jpeg *.png)"));
        // An empty path is a cancelled dialog, so it ends without a message.
        if (ruta.isEmpty())
            return;
        // The condition below also does the reading: bytes is filled only if the file opens, and
        // the format test then looks at those same bytes, which are the ones stored.
        QFile f(ruta);
        // Only pictures are stored: a file that is not one is refused before anything changes.
        if (!f.open(QIODevice::ReadOnly) || !EsImagenJpegOPng(bytes = f.readAll())) {
            MsjError(QStringLiteral("El archivo no es una imagen JPEG o PNG."));
            return;
        }
    }
    const qint64 id = p->IdActual();
    // The column name cannot be a parameter, so it is inserted in the text, chosen between two
    // literals. Bytes and id travel as parameters. No recalculation follows, because a picture
    // changes no amount.
    EjecutarDtMod(
        { QStringLiteral("UPDATE CobroConfCheques SET %1 = :b WHERE Id_Fila = :f")
                .arg(frente ? QStringLiteral("ImagenFrente") : QStringLiteral("ImagenDorso")) },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("b")).setValue(bytes);
            q.paramByName(QStringLiteral("f")).setAsInteger(id);
        });
}

// Each picture the current cheque has, printed on the workstation's first printer.
void TFrmCobrosPagosConformacion::VerImagenesCheque()
{
    // Only received cheques have this view; in other operations the page is null and the method
    // does nothing.
    TPaginaMedio *p = PagChequesCobro;
    if (!p || p->IdActual() == 0)
        return;
    auto q = LeerDtMod(
        { QStringLiteral(
            "SELECT ImagenFrente, ImagenDorso FROM CobroConfCheques WHERE Id_Fila = :f") },
        QStringLiteral("f"), p->IdActual());
    // The row is read again from the table, not from the page, so it may no longer be there.
    if (q->isEmpty())
        return;
    // Both sides are sent, front first. A side without a stored picture gives a null QImage, which
    // is passed on to ImprimirImagen all the same.
    ImprimirImagen(QStringLiteral("Frente del cheque"),
        QImage::fromData(Campo(*q, "ImagenFrente").asBytes()), 1);
    ImprimirImagen(QStringLiteral("Dorso del cheque"),
        QImage::fromData(Campo(*q, "ImagenDorso").asBytes()), 1);
}

// ---- Cheques given ------------------------------------------------------------------------

void TFrmCobrosPagosConformacion::CrearPaginaChequesEntregados()
{
    // Cleared before the early return: eventFilter, BtnNuevo and ActualizarBotonesDetalle test
    // these pointers to know whether the page exists.
    PagChequesPago = nullptr;
    BtnChequePropio = BtnChequeTerceros = BtnScanearEntregado = BtnImagenEntregado = nullptr;
    EdtNroInterno = nullptr;
    if (m.TOper == TOCCobro)
        return;
    // Rows come from the checkbook dialog or the portfolio, never typed in.
    auto *p = new TPaginaMedio(this, "PagChequesPago", TablasConformacion::Cheques,
        { { "F.Deposito", "FechaDeposito", TTipo::Fecha }, { "Int.", "NroInterno" },
            { "Número", "NroCheque" }, { "Cod.Banco", "CodigoBanco" }, { "Clase", "ClaseNombre" },
            { "Importe", "Importe", TTipo::Importe } });
    PagChequesPago = p;
    // The controls of this page do not edit a row, they add rows. They must therefore be usable
    // while the list is still empty, when there is no row to edit.
    p->SiempreHabilitada = true;
    p->HabilitarEdicion(true);
    p->PreguntaEliminar = QStringLiteral("Seguro de Eliminar el Cheque?");
    p->TrasCambio = [this] { Recalcular(); };
    QWidget *c = p->Controles;
    EdtNroInterno = CrearControl<QLineEdit>(c, "EdtNroInterno");
    EdtNroInterno->setMaxLength(10);
    EdtNroInterno->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c));
    // The box's Enter key and focus changes pass through this form's eventFilter, which compares
    // against this very pointer.
    EdtNroInterno->installEventFilter(this);
    BtnChequePropio
        = CrearBoton(c, "BtnChequePropio", QStringLiteral("Agregar Cheque &Propio [Ins]"));
    BtnChequeTerceros
        = CrearBoton(c, "BtnChequeTerceros", QStringLiteral("Agregar Cheque de &Terceros [F11]"));
    BtnScanearEntregado = CrearBoton(c, "BtnScanearEntregado", QStringLiteral("&Scanear"));
    BtnImagenEntregado = CrearBoton(c, "BtnImagenEntregado", QStringLiteral("&Imagen"));
    DisponerFilas(c,
        { { "Nro.Interno :", EdtNroInterno }, { "", { BtnChequePropio, BtnChequeTerceros } },
            { "", { BtnScanearEntregado, BtnImagenEntregado } } });
    ConectarClics(this,
        { { BtnScanearEntregado, [this] { ImagenCheque(PagChequesPago, TOrigenImagen::Archivo); } },
            { BtnImagenEntregado,
                [this] { ImagenCheque(PagChequesPago, TOrigenImagen::Archivo); } },
            { BtnChequePropio, [this] { AgregarChequePropio(); } },
            { BtnChequeTerceros, [this] { AgregarChequeTerceros(); } } });
    // The same caption and key as the page of received cheques. They never meet, since the
    // operation builds one or the other.
    cxPgCtrlDetalle->addTab(p, QStringLiteral("Cheques [F5]"));
}

// The common end of the three ways to add a cheque. The row is written first, then the page
// reloaded so that it is among the rows, then the last row made current: with three rows, that is
// row 2. Totals and buttons come last, as both depend on the new content. It uses PagChequesPago
// without a test, so it must not be called in a collection.
void TFrmCobrosPagosConformacion::ChequeAgregado(const TChequeConformacion &ch)
{
    AgregarChequeConformacion(ch);
    PagChequesPago->Refrescar();
    PagChequesPago->Mover(PagChequesPago->Filas() - 1);
    Recalcular();
    ActualizarBotonesDetalle();
}

// The dialog receives the checkbooks and numbers already used in this composition. The result is
// still checked before it is added, and a repeated cheque is refused with a message.
void TFrmCobrosPagosConformacion::AgregarChequePropio()
{
    TChequeConformacion ch;
    if (!ServiciosMediosCobro().IngresarChequeNuevo(
            ChequerasConformacion(), NrosChequesConformacion(), ch))
        return;
    // Number and bank together identify an own cheque: number 100 of one bank does not clash with
    // number 100 of another.
    if (ChequePropioEnConformacion(ch.NroCheque, ch.IdBanco)) {
        MsjError(QStringLiteral("Cheque ") + ch.NroCheque
            + QStringLiteral(" anteriormente incorporado."));
        return;
    }
    ChequeAgregado(ch);
}

// The ids already in the composition are passed to the selector. There is no second check here, so
// keeping out a repeated cheque depends on what the selector does with that list.
void TFrmCobrosPagosConformacion::AgregarChequeTerceros()
{
    TChequeConformacion ch;
    if (ServiciosMediosCobro().SeleccionarChequeEnCartera(IdsChequesConformacion(), ch))
        ChequeAgregado(ch);
}

// Adds a portfolio cheque by the number typed in the box. Any failure leaves by a message and a
// return, without touching the composition; only a cheque that is in the portfolio and not yet in
// the list reaches ChequeAgregado.
void TFrmCobrosPagosConformacion::AgregarChequeXNroInterno()
{
    // An empty box converts to 0 and is ignored in silence, so Enter on an empty box does nothing.
    // Ten digits, the most the box takes, fit easily in 64 bits.
    const qint64 nro = EdtNroInterno->text().toLongLong();
    if (nro == 0)
        return;
    TChequeConformacion ch;
    switch (ServiciosMediosCobro().ChequeEnCarteraXNroInterno(nro, ch)) {
    case TChequeXNroInterno::NoExiste:
        MsjInformacion(QStringLiteral("El Nro.Interno no existe"));
        return;
    case TChequeXNroInterno::FueraDeCartera:
        MsjInformacion(QStringLiteral("El Cheque no se encuentra en Cartera"));
        return;
    case TChequeXNroInterno::EnCartera:
        break;
    }
    // Needed here because, unlike the selection dialog, the search by number is not told which
    // cheques are already in the composition.
    if (ChequeEnConformacion(ch.IdCheque)) {
        MsjInformacion(QStringLiteral("El Cheque ya se encuentra en la lista"));
        return;
    }
    ChequeAgregado(ch);
    // The box is left empty and focused so that several numbers can be entered one after another.
    EdtNroInterno->clear();
    EdtNroInterno->setFocus();
}

// The internal-number box takes Enter for itself (it looks the cheque up instead of moving on)
// and starts empty and selected each time it is entered.
bool TFrmCobrosPagosConformacion::eventFilter(QObject *objeto, QEvent *ev)
{
    // The pointer is null in collections, where the box does not exist, and events of other
    // objects must go on to QDialog untouched.
    if (EdtNroInterno && objeto == EdtNroInterno) {
        if (ev->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(ev)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                AgregarChequeXNroInterno();
                // Returning true ends the event here, so neither the box nor the dialog sees this
                // Enter. Other keys, and the two focus events, continue to the base class after
                // the handling below.
                return true;
            }
        } else if (ev->type() == QEvent::FocusIn) {
            EdtNroInterno->selectAll();
        } else if (ev->type() == QEvent::FocusOut) {
            // A number typed but not confirmed with Enter is dropped when the focus leaves.
            EdtNroInterno->clear();
        }
    }
    return QDialog::eventFilter(objeto, ev);
}

// ---- Transfers and cards ------------------------------------------------------------------

void TFrmCobrosPagosConformacion::CrearPaginasTransferenciasYTarjetas()
{
    // Cleared first because the two branches below are optional: a sale of cheques has no
    // transfers, and cards exist only in collections and payments.
    CmbBancoTrf = nullptr;
    CmbTarjetaPago = nullptr;
    EdtNroTarjeta = nullptr;
    PagTransferencias = PagTarjetasCobro = PagTarjetasPago = nullptr;
    if (m.TOper != TOCVtaChq) {
        // The grid shows the bank code and the point of sale, which have no control: deBanco and
        // Defectos set them next to the ids they describe.
        auto *p = new TPaginaMedio(this, "PagTransferencias", TablasConformacion::Transferencias,
            { { "Cod.Banco", "CodigoBanco" }, { "F.Recibido", "FechaRecibido", TTipo::Fecha },
                { "Nro.Suc", "NroPtoVta" }, { "Nro.Transferencia", "NroTrfBco" },
                { "Importe", "Importe", TTipo::Importe } });
        PagTransferencias = p;
        p->PreguntaEliminar = QStringLiteral("Seguro de Eliminar la Transferencia Bancaria?");
        QWidget *c = p->Controles;
        auto *f = editFecha(c, "DTPckFechaTrf");
        CmbBancoTrf = lista(c, "CmbBancoTrf", sqlEmpresasClase('B'));
        auto *nro = editTexto(c, "EdtNroTrf", 10, true);
        EdtImporteTrf = editImporte(c, "EdtImporteTrf");
        BtnCompletaTrf = CrearBoton(c, "BtnCompletaTrf", QStringLiteral("Restan"));
        DisponerFilas(c,
            { { "Fecha", f }, { "Banco", CmbBancoTrf }, { "Nro.Transferencia", nro },
                { "Importe", { EdtImporteTrf, BtnCompletaTrf } } });
        p->Enlazar(QStringLiteral("FechaRecibido"), f);
        p->Enlazar(QStringLiteral("Id_Banco"), CmbBancoTrf);
        p->Enlazar(QStringLiteral("NroTrfBco"), nro);
        p->Enlazar(QStringLiteral("Importe"), EdtImporteTrf);
        // Copies from the chosen bank the two values that depend on it, its code and its currency.
        // With nothing chosen the id is 0 and the code becomes empty. It must run after each
        // change of bank, by the user or by code.
        const auto deBanco = [this, p] {
            const qint64 id = CmbBancoTrf->currentData().toLongLong();
            p->FijarValor(
                QStringLiteral("CodigoBanco"), id ? GetCodigoEmpresa(id) : QString(), TTipo::Texto);
            p->FijarValor(QStringLiteral("Divisa"), QString(GetDivisaEmpresaXId(id)), TTipo::Texto);
        };
        // Runs on a new transfer. With no bank in the list there is nothing to pick, so the row
        // just opened is cancelled, the page is locked and the return skips the remaining
        // defaults.
        p->Defectos = [this, p, f, deBanco] {
            if (CmbBancoTrf->count() == 0) {
                p->Cancelar();
                p->HabilitarEdicion(false);
                MsjInformacion(QStringLiteral("No se encuentran Bancos propios disponibles."));
                return;
            }
            p->FijarValor(QStringLiteral("Id_PtoVta"), m.IdPtoVtaConformacion, TTipo::Entero);
            p->FijarValor(
                QStringLiteral("NroPtoVta"), GetNroPtoVta(m.IdPtoVtaConformacion), TTipo::Texto);
            f->setDate(FechaAQDate(m.Fecha));
            // Proposes the bank of the last transfer with this company in the same kind of
            // operation. An id of 0 leaves the list without a choice, and so does a bank that is
            // not in the list, as findData then gives -1.
            const qint64 banco = GetIdBancoUltimaTransferencia(m.TOper, m.E.IdEmpresa);
            CmbBancoTrf->setCurrentIndex(banco ? CmbBancoTrf->findData(banco) : -1);
            // Called by hand because activated is emitted only for a choice made by the user.
            deBanco();
            f->setFocus();
        };
        // Only the bank is required. Id 0 is refused along with no selection.
        p->Validar = [this] {
            if (CmbBancoTrf->currentIndex() < 0 || CmbBancoTrf->currentData().toLongLong() == 0) {
                MsjInformacion(QStringLiteral("Debe especificar un Banco para la transferencia."));
                return false;
            }
            return true;
        };
        p->TrasCambio = [this] { Recalcular(); };
        connect(CmbBancoTrf, &QComboBox::activated, this, deBanco);
        // Sets the transfer to cover what is still missing and saves it at once. What the box
        // already holds is added to the remainder: with 300 left and 200 in the box, the row
        // becomes 500. An edit is started if none is open.
        connect(BtnCompletaTrf, &QPushButton::clicked, this, [this, p] {
            if (!p->Editando())
                p->Editar();
            EdtImporteTrf->FijarValor(m.Restan + EdtImporteTrf->Valor());
            p->Grabar();
        });
        cxPgCtrlDetalle->addTab(p, QStringLiteral("Transferencias Bancarias [F6]"));
    }
    if (m.TOper == TOCCobro) {
        auto *p = new TPaginaMedio(this, "PagTarjetasCobro", TablasConformacion::Tarjetas,
            { { "Fecha", "FechaDeposito", TTipo::Fecha }, { "Tarjeta", "CodigoTarjeta" },
                { "Emisor", "CodigoBanco_Emisor" }, { "Nro.", "NroTarjeta" },
                { "F.Vence", "FechaVenceTarj", TTipo::Fecha }, { "Cuotas", "CantCuotas" },
                { "Total", "ImporteTotal", TTipo::Importe } });
        PagTarjetasCobro = p;
        p->PreguntaEliminar = QStringLiteral("Seguro de Eliminar la Tarjeta?");
        QWidget *c = p->Controles;
        // These controls are locals: the links and the lambdas capture their pointers, and the
        // controls themselves are children of the page and live as long as it does.
        auto *f = editFecha(c, "DTPckFechaTarjeta");
        auto *tarjeta = lista(c, "CmbTarjeta",
            QStringLiteral("SELECT Id_Tarjeta, CONCAT(CodigoTarjeta, ' - ', NombreTarjeta) FROM "
                           "Tarjetas WHERE Activo ORDER BY "
                           "NombreTarjeta"));
        auto *emisor = lista(c, "CmbBancoEmisor", kEntidadesBancarias);
        EdtNroTarjeta = editTexto(c, "EdtNroTarjeta", 16, true);
        auto *imp = editImporte(c, "EdtImporteTarjeta");
        auto *cuotas = editTexto(c, "EdtCuotas", 2, true);
        auto *autorizacion = editTexto(c, "EdtCodAutorizacion", 10);
        auto *titular = editTexto(c, "EdtTitular", 40);
        auto *tipoDoc = editTexto(c, "EdtTipoDoc", 1, true);
        auto *nroDoc = editTexto(c, "EdtNroDoc", 20, true);
        auto *vence = editFecha(c, "DTPckVenceTarjeta");
        auto *cupon = editTexto(c, "EdtNroCupon", 10, true);
        DisponerFilas(c,
            { { "Fecha", f }, { "Tarjeta", tarjeta }, { "Cod.Banco :", emisor },
                { "Número", EdtNroTarjeta }, { "Importe", imp }, { "Cuotas", cuotas },
                { "Cod. Auto.", autorizacion }, { "Titular", titular }, { "Doc.Tipo", tipoDoc },
                { "Numero", nroDoc }, { "Vence", vence }, { "Nro.CUpon :", cupon } });
        p->Enlazar(QStringLiteral("FechaDeposito"), f);
        p->Enlazar(QStringLiteral("Id_Tarjeta"), tarjeta);
        p->Enlazar(QStringLiteral("Id_Banco_Emisor"), emisor);
        p->Enlazar(QStringLiteral("NroTarjeta"), EdtNroTarjeta);
        p->Enlazar(QStringLiteral("ImporteTotal"), imp);
        p->Enlazar(QStringLiteral("CantCuotas"), cuotas);
        p->Enlazar(QStringLiteral("CodAutorizacion"), autorizacion);
        p->Enlazar(QStringLiteral("TitularNombre"), titular);
        p->Enlazar(QStringLiteral("TitularTipoDoc"), tipoDoc);
        p->Enlazar(QStringLiteral("TitularNroDoc"), nroDoc);
        p->Enlazar(QStringLiteral("FechaVenceTarj"), vence);
        p->Enlazar(QStringLiteral("NroCupon"), cupon);
        // Codes for the grid, filled by the two activated handlers below from the texts of the
        // lists. Ids and codes are separate columns, so a change of list has to update both.
        p->FijarValor(QStringLiteral("CodigoTarjeta"), QString(), TTipo::Texto);
        p->FijarValor(QStringLiteral("CodigoBanco_Emisor"), QString(), TTipo::Texto);
        // The card and its issuer are not given a default; both dates start at the date of the
        // operation and the instalments at 1, the lowest value cuotasValidas accepts.
        p->Defectos = [this, f, vence, cuotas] {
            f->setDate(FechaAQDate(m.Fecha));
            vence->setDate(FechaAQDate(m.Fecha));
            cuotas->setText(QStringLiteral("1"));
            f->setFocus();
        };
        // The number is shortened before the instalments are checked, so the box is cut even when
        // the row is then refused: 1234567890123456 becomes 3456 either way, and a second attempt
        // works on the short number.
        p->Validar = [this, cuotas] {
            // Only the last four digits of the card are kept.
            EdtNroTarjeta->setText(UltimosDigitosTarjeta(EdtNroTarjeta->text()));
            return cuotasValidas(cuotas);
        };
        p->TrasCambio = [this] { Recalcular(); };
        connect(tarjeta, &QComboBox::activated, this, [p, tarjeta] {
            p->FijarValor(QStringLiteral("CodigoTarjeta"),
                tarjeta->currentText().section(QStringLiteral(" - "), 0, 0), TTipo::Texto);
        });
        connect(emisor, &QComboBox::activated, this, [p, emisor] {
            p->FijarValor(QStringLiteral("CodigoBanco_Emisor"),
                emisor->currentText().section(QStringLiteral(" - "), 0, 0), TTipo::Texto);
        });
        cxPgCtrlDetalle->addTab(p, QStringLiteral("Tarjetas [F7]"));
    } else if (m.TOper == TOCPago) {
        // The firm's own cards. The same table as in a collection is used, but Id_Tarjeta here
        // holds the id of a company of class 'J', not one from the Tarjetas table, so the two must
        // not be read alike without looking at the operation.
        auto *p = new TPaginaMedio(this, "PagTarjetasPago", TablasConformacion::Tarjetas,
            { { "Fecha", "FechaDeposito", TTipo::Fecha }, { "Tarjeta", "CodigoTarjeta" },
                { "Cuotas", "CantCuotas" }, { "Cupón", "NroCupon" },
                { "Total", "ImporteTotal", TTipo::Importe } });
        PagTarjetasPago = p;
        p->PreguntaEliminar = QStringLiteral("Seguro de Eliminar la Tarjeta?");
        QWidget *c = p->Controles;
        auto *f = editFecha(c, "DTPckFechaTarjetaPago");
        CmbTarjetaPago = lista(c, "CmbTarjetaPago", sqlEmpresasClase('J'));
        auto *imp = editImporte(c, "EdtImporteTarjetaPago");
        auto *cuotas = editTexto(c, "EdtCuotasPago", 2, true);
        auto *cupon = editTexto(c, "EdtNroCuponPago", 10, true);
        DisponerFilas(c,
            { { "Fecha", f }, { "Tarjeta", CmbTarjetaPago }, { "Importe", imp },
                { "Cuotas", cuotas }, { "Nro.Cupon :", cupon } });
        p->Enlazar(QStringLiteral("FechaDeposito"), f);
        p->Enlazar(QStringLiteral("Id_Tarjeta"), CmbTarjetaPago);
        p->Enlazar(QStringLiteral("ImporteTotal"), imp);
        p->Enlazar(QStringLiteral("CantCuotas"), cuotas);
        p->Enlazar(QStringLiteral("NroCupon"), cupon);
        p->FijarValor(QStringLiteral("CodigoTarjeta"), QString(), TTipo::Texto);
        // There is no expiry box in a payment. The column gets its value from Defectos, which sets
        // it to the date of the operation.
        p->FijarValor(QStringLiteral("FechaVenceTarj"), 0.0, TTipo::Fecha);
        // The code comes from the company chosen as card, not from the text of the list as in
        // collections.
        const auto deTarjeta = [this, p] {
            const qint64 id = CmbTarjetaPago->currentData().toLongLong();
            p->FijarValor(QStringLiteral("CodigoTarjeta"), id ? GetCodigoEmpresa(id) : QString(),
                TTipo::Texto);
        };
        // As with transfers, an empty list cancels the row and locks the page. Otherwise a card
        // already chosen is kept, and the first of the list is proposed only when there is none.
        p->Defectos = [this, p, f, cuotas, deTarjeta] {
            if (CmbTarjetaPago->count() == 0) {
                p->Cancelar();
                p->HabilitarEdicion(false);
                MsjInformacion(QStringLiteral(
                    "No se encuentran Tarjetas de Credito / Debito propias disponibles."));
                return;
            }
            f->setDate(FechaAQDate(m.Fecha));
            p->FijarValor(QStringLiteral("FechaVenceTarj"), m.Fecha, TTipo::Fecha);
            if (CmbTarjetaPago->currentIndex() < 0)
                CmbTarjetaPago->setCurrentIndex(0);
            // After the index is set, since it reads the current choice and a change made in code
            // does not call it.
            deTarjeta();
            cuotas->setText(QStringLiteral("1"));
            f->setFocus();
        };
        p->Validar = [cuotas] { return cuotasValidas(cuotas); };
        p->TrasCambio = [this] { Recalcular(); };
        connect(CmbTarjetaPago, &QComboBox::activated, this, deTarjeta);
        cxPgCtrlDetalle->addTab(p, QStringLiteral("Tarjetas [F7]"));
    }
}

// ---- Credit notes ---------------------------------------------------------------------------

void TFrmCobrosPagosConformacion::CrearPaginaNotasCredito()
{
    // No controls are linked: a credit note is chosen from the available ones in NuevaNotaCredito,
    // and here it can only be listed and removed.
    auto *p = new TPaginaMedio(this, "PagNotasCredito", TablasConformacion::NotasCredito,
        { { "Fecha", "Fecha", TTipo::Fecha }, { "Comprobante", "NombreCompletoComp" },
            { "Importe", "Importe", TTipo::Importe } });
    PagNotasCredito = p;
    p->PreguntaEliminar = QStringLiteral("Seguro de Eliminar la Nota de Credito?");
    // In a payment a credit note also alters the taxable base, so the base is adjusted first, then
    // shown, and the withholdings calculated from it. RecalcularRetenciones ends in Recalcular,
    // which is why the other branch calls that one alone.
    p->TrasCambio = [this] {
        if (m.TOper == TOCPago) {
            AjustarBaseNotasCredito(m);
            MostrarTributos();
            RecalcularRetenciones();
        } else {
            Recalcular();
        }
    };
    cxPgCtrlDetalle->addTab(p, QStringLiteral("Notas de crédito"));
}

// Adds an existing credit note of the company. The available ids are fetched first, so the
// selection dialog is not opened when there is nothing to choose.
void TFrmCobrosPagosConformacion::NuevaNotaCredito()
{
    const QString ids = IdsNotasCreditoDisponibles(m.E.IdEmpresa);
    if (ids.isEmpty()) {
        MsjInformacion(QStringLiteral("Sin Notas de credito disponibles."));
        return;
    }
    TRComprobante nc;
    // An accepted dialog that brings no voucher, with id 0, counts as a cancellation.
    if (!DialogosCobros().SeleccionarNotaCredito(ids, nc) || nc.IdComprobante == 0)
        return;
    // On a database error the message is shown and the method leaves before the refresh, so the
    // page and the totals stay as they were.
    try {
        AgregarNotaCreditoConformacion(nc);
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return;
    }
    PagNotasCredito->Refrescar();
    // The row was inserted outside the page, so the page's own change handler is called directly
    // to bring base, withholdings and totals up to date.
    PagNotasCredito->TrasCambio();
}

// ---- Withholdings -----------------------------------------------------------------------------

void TFrmCobrosPagosConformacion::CrearPaginasRetenciones()
{
    // Decides which sub-pages exist. Outside a payment all the received ones are built: income
    // tax, VAT, gross income, social security and other. In a payment each page depends on the
    // firm being an agent for that tax, and "other" is not built.
    const bool pago = m.TOper == TOCPago;
    const auto tipoAbrev = [](quint8 tipo) { return GetNombreAbrevComprobante(tipo).trimmed(); };
    // Creates the date, point of sale and number that every withholding has, and links them. The
    // prefix makes the names: "RetIB" gives DTPckRetIB, EdtPtoVtaRetIB and EdtNroRetIB, so each
    // page needs a prefix of its own. The three controls are returned because the caller still has
    // to place them and set their defaults.
    const auto comunes = [&](TPaginaMedio *p, QWidget *c, const char *prefijo) {
        auto *f = editFecha(c, qPrintable(QStringLiteral("DTPck") + QLatin1String(prefijo)));
        auto *pv = editTexto(
            c, qPrintable(QStringLiteral("EdtPtoVta") + QLatin1String(prefijo)), 4, true);
        auto *nro
            = editTexto(c, qPrintable(QStringLiteral("EdtNro") + QLatin1String(prefijo)), 10, true);
        p->Enlazar(QStringLiteral("Fecha"), f);
        p->Enlazar(QStringLiteral("NroPtoVta"), pv);
        p->Enlazar(QStringLiteral("NroComprobante"), nro);
        p->PreguntaEliminar = QStringLiteral("Seguro de Eliminar la Retención?");
        // Plain Recalcular, not RecalcularRetenciones: the latter cancels edits and rebuilds the
        // automatic rows, so using it here would undo the change the user has just made.
        p->TrasCambio = [this] { Recalcular(); };
        return std::tuple { f, pv, nro };
    };
    const std::vector<TPaginaMedio::TColumnaGrilla> grilla { { "Fecha", "Fecha", TTipo::Fecha },
        { "Numero", "NroComprobante" }, { "Importe", "Importe", TTipo::Importe } };

    // Cleared together before anything is built, so a page or label skipped below can be told
    // apart by null.
    PagRetGanPago = PagRetGanCobro = PagRetIB = PagRetSUSS = PagRetIva = PagRetOtra = nullptr;
    LblMsjGan = LblMsjIB = nullptr;
    CmbConceptoRG830 = nullptr;
    CmbProvinciaIB = nullptr;
    CmbConceptoSUSS = nullptr;

    // Income tax received, and VAT.
    for (const bool iva : { false, true }) {
        // The loop runs twice, first for income tax received and then for VAT. A collection gets
        // both pages. A payment skips the first here, as its income tax page is a different one
        // built further on.
        if (!iva && pago)
            continue;
        // In a payment the VAT page needs the firm to be an agent for VAT or for income tax;
        // either is enough to keep it.
        if (iva && pago && !EsAgentePercRet(false, Tributo::IVA, 0)
            && !EsAgentePercRet(false, Tributo::Ganancias, 0))
            continue;
        auto *p = new TPaginaMedio(this, iva ? "PagRetIva" : "PagRetGanCobro",
            iva ? TablasConformacion::RetIva : TablasConformacion::RetGan, grilla);
        auto [f, pv, nro] = comunes(p, p->Controles, iva ? "RetIva" : "RetGanCobro");
        auto *imp = editImporte(p->Controles, iva ? "EdtImporteRetIva" : "EdtImporteRetGanCobro");
        p->Enlazar(QStringLiteral("Importe"), imp);
        DisponerFilas(
            p->Controles, { { "Fecha", f }, { "Numero", { pv, nro } }, { "Importe", imp } });
        // The certificate type follows from both the tax and the direction: VAT withheld in a
        // payment and VAT received have different types, although they share page and table.
        const quint8 tipo = iva
            ? (pago ? TipoCertificado::RetIvaPago : TipoCertificado::RetIvaRecibida)
            : TipoCertificado::RetGanRecibida;
        p->FijarValor(QStringLiteral("TipoComprobante"), tipo, TTipo::Entero);
        p->FijarValor(QStringLiteral("TipoStr"), tipoAbrev(tipo), TTipo::Texto);
        // The type is set again for each new row. It and the name function are captured by value,
        // because the lambda runs long after these locals are gone.
        p->Defectos = [this, p, f, tipo, tipoAbrev] {
            f->setDate(FechaAQDate(m.Fecha));
            p->FijarValor(QStringLiteral("TipoComprobante"), tipo, TTipo::Entero);
            p->FijarValor(QStringLiteral("TipoStr"), tipoAbrev(tipo), TTipo::Texto);
            p->FijarValor(QStringLiteral("Id_PtoVta"), m.IdPtoVtaConformacion, TTipo::Entero);
        };
        (iva ? PagRetIva : PagRetGanCobro) = p;
        cxPgCtrlRetenciones->addTab(
            p, iva ? QStringLiteral("Ret. I.V.A.") : QStringLiteral("Ret.Ganancias"));
    }

    // Income tax withheld by the firm.
    if (!pago || EsAgentePercRet(false, Tributo::Ganancias, 0)) {
        // Built only for a payment by a firm that is an income tax agent; in other operations the
        // page of the loop above takes its place.
        if (pago) {
            auto *p = new TPaginaMedio(this, "PagRetGanPago", TablasConformacion::RetGan,
                { { "Fecha", "Fecha", TTipo::Fecha }, { "Numero", "NroComprobante" },
                    { "Concepto", "CodigoRegimen" }, { "Importe", "Importe", TTipo::Importe } });
            PagRetGanPago = p;
            QWidget *c = p->Controles;
            auto [f, pv, nro] = comunes(p, c, "RetGanPago");
            // The codes are text, hence the last argument. LPAD makes them sort as numbers: "2"
            // becomes 0000000002 and comes before "10", while plain text order would put "10"
            // first. IFNULL is needed because CONCAT with a null gives null, which would leave an
            // entry without text.
            CmbConceptoRG830 = lista(c, "CmbConceptoRG830",
                QStringLiteral("SELECT Codigo, LEFT(CONCAT(Codigo, ' - ', IFNULL(Conceptos, '')), "
                               "120) FROM kztables.Afip_RetGanRG830 WHERE Estado = 20 "
                               "ORDER BY LPAD(TRIM(Codigo), 10, '0')"),
                true);
            ChkInscripto = CrearControl<QCheckBox>(
                c, "ChkInscripto", QStringLiteral("Es Inscripto en Ganancias RG830"));
            ChkExencion = CrearControl<QCheckBox>(
                c, "ChkExencion", QStringLiteral("Presenta certificado de exención"));
            EdtPagoActual = editImporte(c, "EdtPagoActual");
            EdtImporteGan = editImporte(c, "EdtImporteGan");
            LblNoSujeto = CrearControl<QLabel>(c, "LblNoSujeto");
            LblTasa = CrearControl<QLabel>(c, "LblTasa");
            LblBaseMes = CrearControl<QLabel>(c, "LblBaseMes");
            LblRetenidoMes = CrearControl<QLabel>(c, "LblRetenidoMes");
            LblMsjGan = CrearControl<QLabel>(c, "LblMsjGan");
            LblMsjGan->setWordWrap(true);
            BtnCalcularGan
                = CrearBoton(c, "BtnCalcularGan", QStringLiteral("&Calcular Retención [F2]"));
            DisponerFilas(c,
                { { "Fecha", f }, { "Certificado N° :", { pv, nro } },
                    { "Concepto :", CmbConceptoRG830 }, { "", ChkInscripto },
                    { "Pago actual sin impuestos :", EdtPagoActual },
                    { "Importe no sujeto a retención :", LblNoSujeto }, { "Tasa :", LblTasa },
                    { "Total base Imponible del mes :", LblBaseMes },
                    { "Total retenido del mes :", LblRetenidoMes },
                    { "Importe a Retener :", EdtImporteGan }, { "", BtnCalcularGan },
                    { "", LblMsjGan }, { "", ChkExencion } });
            // The type is given explicitly because the list keeps codes as text and not integer
            // ids.
            p->Enlazar(QStringLiteral("CodigoRegimen"), CmbConceptoRG830, TTipo::Texto);
            p->Enlazar(QStringLiteral("EsInscripto"), ChkInscripto);
            p->Enlazar(QStringLiteral("Importe"), EdtImporteGan);
            p->Enlazar(QStringLiteral("BaseImp"), EdtPagoActual);
            p->FijarValor(QStringLiteral("Porc"), QStringLiteral("0"), TTipo::Importe);
            p->FijarValor(
                QStringLiteral("TipoComprobante"), TipoCertificado::RetGanPago, TTipo::Entero);
            // The starting row comes from NuevaRetGananciasPago and is spread over the controls
            // and, for columns without one, over FijarValor. The rate and the amount start at
            // zero: they are results, filled in by CalcularGanancias.
            p->Defectos = [this, p, f, pv, nro] {
                const TFilaRetencion r = NuevaRetGananciasPago(m);
                f->setDate(FechaAQDate(r.Fecha));
                pv->setText(r.NroPtoVta);
                nro->setText(r.NroComprobante);
                CmbConceptoRG830->setCurrentIndex(CmbConceptoRG830->findData(r.CodigoRegimen));
                ChkInscripto->setChecked(true);
                // The box starts ticked and can be changed, except for a company under
                // Monotributo, where it stays ticked and locked.
                ChkInscripto->setEnabled(m.E.CodCondIVA != CondIVAMonotributo);
                EdtPagoActual->FijarValor(m.VTTOT.NetoGrabado);
                p->FijarValor(QStringLiteral("TipoComprobante"), r.TipoComprobante, TTipo::Entero);
                p->FijarValor(QStringLiteral("TipoStr"), r.TipoStr, TTipo::Texto);
                p->FijarValor(QStringLiteral("Id_PtoVta"), r.IdPtoVta, TTipo::Entero);
                p->FijarValor(QStringLiteral("Id_Tributo"), r.IdTributo, TTipo::Entero);
                p->FijarValor(QStringLiteral("Id_GrupoAFIP"), r.IdGrupoAFIP, TTipo::Entero);
                p->FijarValor(QStringLiteral("Porc"), QStringLiteral("0"), TTipo::Importe);
                EdtImporteGan->FijarValor(TImporte());
                // Locked until a calculation says there is something to withhold, so that no
                // amount is typed before one has been made.
                EdtImporteGan->setEnabled(false);
                const QString mes = NombreMes(m.Fecha);
                LblBaseMes->setToolTip(
                    QStringLiteral("Total base Imponible del mes ") + mes + QStringLiteral(" :"));
                LblRetenidoMes->setToolTip(
                    QStringLiteral("Total retenido del mes ") + mes + QStringLiteral(" :"));
            };
            connect(BtnCalcularGan, &QPushButton::clicked, this, [this] { CalcularGanancias(); });
            // Another concept makes the previous result invalid, so base, amount and message go
            // back to their starting state and the user has to calculate again. The base can be
            // typed only for regime "25"; for the rest it is the net amount of the payment.
            connect(CmbConceptoRG830, &QComboBox::activated, this, [this] {
                EdtPagoActual->FijarValor(m.VTTOT.NetoGrabado);
                EdtPagoActual->setEnabled(CmbConceptoRG830->currentData().toString() == u"25");
                EdtImporteGan->FijarValor(TImporte());
                EdtImporteGan->setEnabled(false);
                LblMsjGan->clear();
            });
            // An exemption certificate removes the withholding after confirmation. If the user
            // declines, the tick just made is taken back. Without a current row there is nothing
            // to delete and only the tick remains.
            connect(ChkExencion, &QCheckBox::clicked, this, [this, p] {
                const bool anula = MsjConfirmacion(QStringLiteral(
                    "Recuerde que para cumplir esta condición, el beneficiario deberá \n"
                    "entregar copia del comprobante de acreditación de inscripción vigente.\n"
                    "Anula la Retención?"));
                ChkExencion->setChecked(anula);
                if (!anula || p->IdActual() == 0)
                    return;
                // The row is deleted directly in the table, so the page has to catch up: the edit
                // is dropped first, then the rows are reloaded, the controls locked and the totals
                // recalculated without it.
                EliminarFilaRetencion(TablasConformacion::RetGan, p->IdActual());
                p->Cancelar();
                p->Refrescar();
                p->HabilitarEdicion(false);
                Recalcular();
            });
            // Inserted in front because the VAT page was added earlier in the method and would
            // otherwise come first.
            cxPgCtrlRetenciones->insertTab(0, p, QStringLiteral("Ret.Ganancias"));
        }
    }

    // Gross income.
    if (!pago || EsAgentePercRet(false, Tributo::IngresosBrutos, 0)) {
        // Used for both directions: in a collection the certificate is copied by hand, and in a
        // payment the amount is calculated, so the button and the automatic recalculation are set
        // up only there.
        auto *p = new TPaginaMedio(this, "PagRetIB", TablasConformacion::RetIB,
            { { "Fecha", "Fecha", TTipo::Fecha }, { "Numero", "NroComprobante" },
                { "Provincia", "Provincia" }, { "Porc.%", "Porc", TTipo::Importe },
                { "Importe", "Importe", TTipo::Importe } });
        PagRetIB = p;
        QWidget *c = p->Controles;
        auto [f, pv, nro] = comunes(p, c, "RetIB");
        auto *imp = editImporte(c, "EdtImporteRetIB");
        EdtPorcIB = new TEditImporte(c, "EdtPorcIB", TImporte(), TImporte(100));
        CmbProvinciaIB = lista(c, "CmbProvinciaIB",
            QStringLiteral("SELECT Id_Provincia, Provincia FROM kztables.Provincias WHERE "
                           "Id_Provincia > 0 ORDER BY Id_Provincia"));
        auto *base = CrearControl<QLabel>(c, "LblBaseIB");
        LblMsjIB = CrearControl<QLabel>(c, "LblMsjIB");
        BtnCalcularIB = CrearBoton(c, "BtnCalcularIB", QStringLiteral("&Calcular Retención [F2]"));
        BtnCalcularIB->setVisible(pago);
        DisponerFilas(c,
            { { "Fecha", f }, { "Numero", { pv, nro } }, { "Importe", imp },
                { "Porc.%", EdtPorcIB }, { "Provincia", CmbProvinciaIB }, { "Base Imp.:", base },
                { "", BtnCalcularIB }, { "", LblMsjIB } });
        p->Enlazar(QStringLiteral("Importe"), imp);
        p->Enlazar(QStringLiteral("Porc"), EdtPorcIB);
        p->Enlazar(QStringLiteral("Id_Provincia"), CmbProvinciaIB);
        // Province name, minimum and base have no edit control. The name follows the list, the
        // minimum is read back by CalcularIIBB and the base is written by it.
        p->FijarValor(QStringLiteral("Provincia"), QString(), TTipo::Texto);
        p->FijarValor(QStringLiteral("Minimo"), QStringLiteral("0"), TTipo::Importe);
        p->FijarValor(QStringLiteral("BaseImp"), QStringLiteral("0"), TTipo::Importe);
        base->setText(TEditImporte::TextoAgrupado(m.VTTOT.NetoGrabado));
        // The type depends on the direction, and the point of sale is filled in only for a
        // payment, where the certificate is the firm's own. The VAT rate columns start at id 5 and
        // 21 and are replaced by what CalcularIIBB returns.
        p->Defectos = [this, p, f, pv, pago, base] {
            const TFilaRetencion r = NuevaRetIBPago(m);
            const quint8 tipo = pago ? r.TipoComprobante : TipoCertificado::RetIBRecibida;
            f->setDate(FechaAQDate(m.Fecha));
            p->FijarValor(QStringLiteral("TipoComprobante"), tipo, TTipo::Entero);
            p->FijarValor(
                QStringLiteral("TipoStr"), GetNombreAbrevComprobante(tipo).trimmed(), TTipo::Texto);
            p->FijarValor(QStringLiteral("Id_PtoVta"), m.IdPtoVtaConformacion, TTipo::Entero);
            p->FijarValor(QStringLiteral("Id_TasaIVA"), 5, TTipo::Entero);
            p->FijarValor(QStringLiteral("PorcAlicuotaIVA"), QStringLiteral("21"), TTipo::Importe);
            p->FijarValor(QStringLiteral("Provincia"), r.Provincia, TTipo::Texto);
            CmbProvinciaIB->setCurrentIndex(CmbProvinciaIB->findData(1));
            // The base shown is refreshed for each new row, as the net amount may have changed
            // since the page was built.
            base->setText(TEditImporte::TextoAgrupado(m.VTTOT.NetoGrabado));
            if (pago)
                pv->setText(r.NroPtoVta);
        };
        connect(CmbProvinciaIB, &QComboBox::activated, this, [this, p] {
            p->FijarValor(QStringLiteral("Provincia"), CmbProvinciaIB->currentText(), TTipo::Texto);
        });
        if (pago) {
            connect(BtnCalcularIB, &QPushButton::clicked, this, [this] { CalcularIIBB(); });
            // Leaving the box recalculates only during an edit. CalcularIIBB would otherwise open
            // one on the current row, so merely passing through the box with Tab would modify a
            // saved withholding.
            connect(EdtPorcIB, &TEditImporte::Salida, this, [this, p] {
                if (p->Editando())
                    CalcularIIBB();
            });
        }
        cxPgCtrlRetenciones->addTab(p, QStringLiteral("Ret.Ing.Brutos"));
    }

    // Social security.
    if (!pago || EsAgentePercRet(false, Tributo::SUSS, 0)) {
        auto *p = new TPaginaMedio(this, "PagRetSUSS", TablasConformacion::RetSUSS,
            { { "Fecha", "Fecha", TTipo::Fecha }, { "Numero", "NroComprobante" },
                { "Concepto", "Concepto" }, { "Porc.%", "Porc", TTipo::Importe },
                { "Importe", "Importe", TTipo::Importe } });
        PagRetSUSS = p;
        QWidget *c = p->Controles;
        auto [f, pv, nro] = comunes(p, c, "RetSUSS");
        auto *imp = editImporte(c, "EdtImporteRetSUSS");
        EdtPorcSUSS = new TEditImporte(c, "EdtPorcSUSS", TImporte(), TImporte(100));
        // Holds the RG codes as text, so that findData can match them with the code of a new row
        // and the handler below can use them as a parameter.
        CmbConceptoSUSS = lista(c, "CmbConceptoSUSS",
            QStringLiteral("SELECT RG, CONCAT(RG, ' - ', Conceptos) FROM kztables.Afip_RetSussRef "
                           "WHERE Estado = 20 ORDER BY RG"),
            true);
        auto *base = CrearControl<QLabel>(c, "LblBaseSUSS");
        DisponerFilas(c,
            { { "Fecha", f }, { "Numero", { pv, nro } }, { "Importe", imp }, { "Base Imp.:", base },
                { "Porc.%", EdtPorcSUSS }, { "Concepto :", CmbConceptoSUSS } });
        p->Enlazar(QStringLiteral("Importe"), imp);
        p->Enlazar(QStringLiteral("Porc"), EdtPorcSUSS);
        p->Enlazar(QStringLiteral("CodigoRegimen"), CmbConceptoSUSS, TTipo::Texto);
        p->FijarValor(QStringLiteral("Concepto"), QString(), TTipo::Texto);
        p->FijarValor(QStringLiteral("BaseImp"), QStringLiteral("0"), TTipo::Importe);
        base->setText(TEditImporte::TextoAgrupado(m.VTTOT.NetoGrabado));
        // In a collection only the date is proposed and the rest is typed. In a payment the row is
        // filled in, calculated and saved in one go, since CalcularSUSS ends in Grabar.
        p->Defectos = [this, p, f, pv, nro, pago] {
            f->setDate(FechaAQDate(m.Fecha));
            if (!pago)
                return;
            // A company under Monotributo is exempt: the row just opened is cancelled and the page
            // locked before the message, so nothing is left half created.
            if (m.E.CodCondIVA == CondIVAMonotributo) {
                p->Cancelar();
                p->HabilitarEdicion(false);
                MsjInformacion(
                    QStringLiteral("Sujeto adherido al Monotributo es exento de Retención."));
                return;
            }
            const TFilaRetencion r = NuevaRetSUSSPago(m);
            pv->setText(r.NroPtoVta);
            nro->setText(r.NroComprobante);
            CmbConceptoSUSS->setCurrentIndex(CmbConceptoSUSS->findData(r.CodigoRegimen));
            p->FijarValor(QStringLiteral("TipoComprobante"), r.TipoComprobante, TTipo::Entero);
            p->FijarValor(QStringLiteral("TipoStr"), r.TipoStr, TTipo::Texto);
            p->FijarValor(QStringLiteral("Id_PtoVta"), r.IdPtoVta, TTipo::Entero);
            p->FijarValor(QStringLiteral("Id_Tributo"), r.IdTributo, TTipo::Entero);
            CalcularSUSS();
        };
        // The chosen regime brings its description and percentage from the table. If the code is
        // not found the handler leaves the row as it was. The edit is opened before the values are
        // written, and CalcularSUSS relies on that, as it does not open one itself.
        connect(CmbConceptoSUSS, &QComboBox::activated, this, [this, p] {
            auto q = ConsultaDtMod({ QStringLiteral(
                "SELECT Conceptos, Porc FROM kztables.Afip_RetSussRef WHERE RG = :rg LIMIT 1") });
            q->paramByName(QStringLiteral("rg"))
                .setAsString(CmbConceptoSUSS->currentData().toString());
            q->open();
            if (q->isEmpty())
                return;
            p->Editar();
            p->FijarValor(QStringLiteral("Concepto"), TextoCampo(*q, "Conceptos"), TTipo::Texto);
            EdtPorcSUSS->FijarValor(ImporteCampo(*q, "Porc"));
            // In a collection the amount is the one printed on the certificate received, so
            // choosing a concept does not recalculate it.
            if (m.TOper == TOCPago)
                CalcularSUSS();
        });
        // Same rule as for gross income: outside an edit, leaving the percentage box must not
        // alter the row.
        if (pago)
            connect(EdtPorcSUSS, &TEditImporte::Salida, this, [this, p] {
                if (p->Editando())
                    CalcularSUSS();
            });
        cxPgCtrlRetenciones->addTab(p, QStringLiteral("Ret.S.U.S.S."));
    }

    // Other withholdings (collections, deposits and sales).
    if (!pago) {
        // The concept is free text here rather than a regime from a list, and the certificate type
        // is fixed.
        auto *p = new TPaginaMedio(this, "PagRetOtra", TablasConformacion::RetOtraRet,
            { { "Fecha", "Fecha", TTipo::Fecha }, { "Numero", "NroComprobante" },
                { "Concepto", "Concepto" }, { "Importe", "Importe", TTipo::Importe } });
        PagRetOtra = p;
        QWidget *c = p->Controles;
        auto [f, pv, nro] = comunes(p, c, "RetOtra");
        auto *imp = editImporte(c, "EdtImporteRetOtra");
        auto *concepto = editTexto(c, "EdtConceptoRetOtra", 60);
        auto *base = editImporte(c, "EdtBaseRetOtra");
        EdtPorcOtra = new TEditImporte(c, "EdtPorcOtra", TImporte(), TImporte(100));
        DisponerFilas(c,
            { { "Fecha", f }, { "Numero", { pv, nro } }, { "Importe", imp },
                { "Concepto", concepto }, { "Base Imp.:", base }, { "Porc.%", EdtPorcOtra } });
        p->Enlazar(QStringLiteral("Importe"), imp);
        p->Enlazar(QStringLiteral("Concepto"), concepto);
        p->Enlazar(QStringLiteral("BaseImp"), base);
        p->Enlazar(QStringLiteral("Porc"), EdtPorcOtra);
        // The date proposed is the server's, whereas the other pages start from the date of the
        // operation. The base starts as the full amount to apply.
        p->Defectos = [this, p, f, concepto, base] {
            f->setDate(FechaAQDate(GetFechaHoraServidor()));
            p->FijarValor(
                QStringLiteral("TipoComprobante"), TipoCertificado::OtraRetencion, TTipo::Entero);
            p->FijarValor(QStringLiteral("TipoStr"),
                GetNombreAbrevComprobante(TipoCertificado::OtraRetencion).trimmed(), TTipo::Texto);
            p->FijarValor(QStringLiteral("Id_PtoVta"), m.IdPtoVtaConformacion, TTipo::Entero);
            concepto->setText(QStringLiteral("Retención"));
            base->FijarValor(m.ImpAImputar);
        };
        // The result is cut to two decimals, not rounded: 12.349 is written as 12.34. The amount
        // box can still be changed by hand afterwards, but a later exit from the percentage box
        // during the edit writes it again.
        connect(EdtPorcOtra, &TEditImporte::Salida, this, [this, p, imp] {
            if (!p->Editando())
                return;
            imp->FijarValor(importes::TruncarDecimales(
                2, m.ImpAImputar.Porcentaje(EdtPorcOtra->Valor(), importes::ModoCalculo)));
        });
        cxPgCtrlRetenciones->addTab(p, QStringLiteral("Otra Retención"));
    }
}

// Calculates the income tax of the current row from the concept, the registration tick and the
// payment typed, shows the month's figures and saves the row. It needs a row, or an edit under
// way; with neither it does nothing.
void TFrmCobrosPagosConformacion::CalcularGanancias()
{
    TPaginaMedio *p = PagRetGanPago;
    if (!filaEnEdicion(p))
        return;
    const QString codigo = CmbConceptoRG830->currentData().toString();
    const TImporte pagoActual = EdtPagoActual->Valor();
    const TCalculoRG830 r
        = CalcularRetGananciasRG830(m, codigo, ChkInscripto->isChecked(), pagoActual);
    LblBaseMes->setText(TEditImporte::TextoAgrupado(r.BaseMes));
    LblRetenidoMes->setText(TEditImporte::TextoAgrupado(r.RetenidoMes));
    LblNoSujeto->setText(TEditImporte::TextoAgrupado(r.NoSujeto));
    LblTasa->setText(QStringLiteral("% ") + r.Porc.toString(2));
    p->FijarValor(QStringLiteral("Porc"), textoImporte(r.Porc), TTipo::Importe);
    // With nothing to withhold, the amount becomes zero and is locked, yet the row is still saved,
    // with the reason in the label. Gross income behaves differently: there the edit is cancelled.
    EdtImporteGan->FijarValor(r.Retener ? r.Importe : TImporte());
    EdtImporteGan->setEnabled(r.Retener);
    LblMsjGan->setText(r.Mensaje);
    p->Grabar();
    Recalcular();
}

// Takes the province, the percentage and the minimum of the row, lets CalcularRetIIBB fill in the
// rest, and saves. Starts the edit if needed, through filaEnEdicion.
void TFrmCobrosPagosConformacion::CalcularIIBB()
{
    TPaginaMedio *p = PagRetIB;
    if (!filaEnEdicion(p))
        return;
    TFilaRetencion f;
    f.IdProvincia = CmbProvinciaIB->currentData().toInt();
    f.Porc = EdtPorcIB->Valor();
    // The minimum has no control, so it is read from the row as text; a value that cannot be
    // parsed counts as zero.
    f.Minimo = TImporte::Parse(p->Valor(QStringLiteral("Minimo")).toString()).value_or(TImporte());
    QString mensaje;
    const bool retener = CalcularRetIIBB(m, f, mensaje);
    LblMsjIB->setText(mensaje);
    // Nothing to withhold means the edit is dropped, a new row included. The message was set
    // before this, so the user can still read why.
    if (!retener) {
        p->Cancelar();
        return;
    }
    p->FijarValor(QStringLiteral("BaseImp"), textoImporte(f.BaseImp), TTipo::Importe);
    p->FijarValor(QStringLiteral("Id_TasaIVA"), f.IdTasaIVA, TTipo::Entero);
    p->FijarValor(
        QStringLiteral("PorcAlicuotaIVA"), textoImporte(f.PorcAlicuotaIVA), TTipo::Importe);
    // The amount box is a local of CrearPaginasRetenciones, so it is found by its object name. The
    // result is used without a test, so the name here and the one given there must change
    // together.
    p->Controles->findChild<TEditImporte *>(QStringLiteral("EdtImporteRetIB"))
        ->FijarValor(f.Importe);
    p->Grabar();
}

// Unlike the two calculations above, it neither checks for a row nor opens an edit. Its callers do
// that: a new row from Defectos, the concept list after Editar, and the percentage box only while
// editing. A new caller has to keep to this.
void TFrmCobrosPagosConformacion::CalcularSUSS()
{
    TPaginaMedio *p = PagRetSUSS;
    if (!p)
        return;
    TFilaRetencion f;
    f.Porc = EdtPorcSUSS->Valor();
    QString mensaje;
    const bool retener = CalcularRetSUSS(m, f, mensaje);
    p->FijarValor(QStringLiteral("BaseImp"), textoImporte(f.BaseImp), TTipo::Importe);
    p->FijarValor(QStringLiteral("Id_TasaIVA"), f.IdTasaIVA, TTipo::Entero);
    p->FijarValor(
        QStringLiteral("PorcAlicuotaIVA"), textoImporte(f.PorcAlicuotaIVA), TTipo::Importe);
    p->Controles->findChild<TEditImporte *>(QStringLiteral("EdtImporteRetSUSS"))
        ->FijarValor(f.Importe);
    // When there is nothing to withhold the user gets a message, but the row is saved all the same
    // with the values returned in f.
    if (!retener)
        MsjInformacion(mensaje);
    p->Grabar();
}

// ---- VAT base of a payment ------------------------------------------------------------------

void TFrmCobrosPagosConformacion::CrearTributos()
{
    // The group is created in every operation and only hidden outside a payment. MostrarTributos
    // can therefore write to its controls without testing for null.
    GrpTributos = CrearControl<QGroupBox>(this, "GrpTributos", QStringLiteral("Tributos"));
    JvCalcEdtImporteOT = new TEditImporte(GrpTributos, "JvCalcEdtImporteOT", TImporte(), kMaximo);
    JvCalcEdtImporteOT->setToolTip(
        QStringLiteral("Indique aquí las percepciones aplicadas al importe a pagar"));
    JvCalcEdtImporteIVA = new TEditImporte(GrpTributos, "JvCalcEdtImporteIVA", TImporte(), kMaximo);
    JvCalcEdtImporteIVA->setToolTip(
        QStringLiteral("Indique aquí el importe total de IVA correspondiente al importe a pagar"));
    BtnIVA = CrearBoton(GrpTributos, "BtnIVA", QString());
    ChkBoxFactM = CrearControl<QCheckBox>(GrpTributos, "ChkBoxFactM",
        QStringLiteral("El Pago esta compuesto por comprobantes clase \"M\""));
    DisponerFilas(GrpTributos,
        { { "Total Otros Tributos :", JvCalcEdtImporteOT },
            { "IVA :", { JvCalcEdtImporteIVA, BtnIVA } }, { "", ChkBoxFactM } });
    const bool pago = m.TOper == TOCPago;
    GrpTributos->setVisible(pago);
    // Offered to an income tax agent for any amount, and to a VAT agent only above 1000: 1000
    // exactly hides it, 1001 shows it. The choice is made once, when the form is built.
    ChkBoxFactM->setVisible(pago
        && (EsAgentePercRet(false, Tributo::Ganancias, 0)
            || (EsAgentePercRet(false, Tributo::IVA, 0) && m.ImpAImputar > TImporte(1000))));
    // Salida fires on leaving the box, changed or not. The comparison avoids a recalculation for
    // nothing, which would also cancel edits open in the withholding pages. The order then
    // matters: VAT, net amount, display, and only then the withholdings that use the net.
    connect(JvCalcEdtImporteOT, &TEditImporte::Salida, this, [this] {
        if (JvCalcEdtImporteOT->Valor() == m.VTTOT.ImporteOT)
            return;
        m.VTTOT.ImporteOT = JvCalcEdtImporteOT->Valor();
        // The VAT typed by hand gives way to the rows' sum.
        SumarIVAConformacion(m);
        CalcularNetoGravado(m);
        MostrarTributos();
        RecalcularRetenciones();
    });
    // Here the VAT typed must stand, so the rows are not summed again. It lasts until something
    // calls SumarIVAConformacion: another total of other taxes, or the rates dialog.
    connect(JvCalcEdtImporteIVA, &TEditImporte::Salida, this, [this] {
        if (JvCalcEdtImporteIVA->Valor() == m.VTTOT.ImporteIVA)
            return;
        m.VTTOT.ImporteIVA = JvCalcEdtImporteIVA->Valor();
        CalcularNetoGravado(m);
        RecalcularRetenciones();
    });
    // The rates dialog works on m.ACIVA itself. Only a result of 1 goes on to sum the rows again,
    // which replaces a VAT total typed by hand.
    connect(BtnIVA, &QPushButton::clicked, this, [this] {
        if (DialogosCobros().TasasIVATotales(m.ACIVA) != 1)
            return;
        SumarIVAConformacion(m);
        CalcularNetoGravado(m);
        MostrarTributos();
        RecalcularRetenciones();
    });
    // The tick changes no base, only how the withholdings are worked out, so the net amount is
    // left alone.
    connect(ChkBoxFactM, &QCheckBox::clicked, this, [this] {
        m.FacturasClaseM = ChkBoxFactM->isChecked();
        RecalcularRetenciones();
    });
    MostrarTributos();
}

// Copies the model to the boxes, never the other way. Call it after changing the totals in m,
// since the Salida handlers compare box and model to decide whether the user typed something.
void TFrmCobrosPagosConformacion::MostrarTributos()
{
    JvCalcEdtImporteOT->FijarValor(m.VTTOT.ImporteOT);
    JvCalcEdtImporteIVA->FijarValor(m.VTTOT.ImporteIVA);
    BtnIVA->setText(TextoBotonIVA(m.ACIVA));
}

// Call it whenever the base of a payment changes. It recalculates the automatic rows in the
// model's tables, reloads the pages that show them and finishes with Recalcular, so callers need
// not call that as well.
void TFrmCobrosPagosConformacion::RecalcularRetenciones()
{
    // An error is shown but does not stop the method: the pages are still reloaded and the totals
    // redone, so the screen shows the rows that are there.
    try {
        CalcularRetencionesAutomaticas(m);
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
    }
    for (TPaginaMedio *p : { PagRetGanPago, PagRetIB, PagRetSUSS, PagRetIva })
        if (p) {
            // An edit in progress is dropped before the reload, because it belongs to a row that
            // the calculation may have replaced. A page left without rows is then locked.
            p->Cancelar();
            p->Refrescar();
            p->HabilitarEdicion(p->Filas() > 0);
        }
    // The labels exist only with their pages. In a payment where the firm is not an agent for that
    // tax they are null and the message has nowhere to go.
    if (LblMsjGan)
        LblMsjGan->setText(m.MensajeRetGan);
    if (LblMsjIB)
        LblMsjIB->setText(m.MensajeRetIB);
    Recalcular();
}
