// The second half of the company master form: taxes (CUIT certificates, gross-income registries,
// exemptions), zones, delivery places, documents and the additional personal and labour data.

#include "companies/combosempresas.h"
#include "companies/documentosempresa.h"
#include "companies/dtmodempresas.h"
#include "companies/frmagentepercretsabm.h"
#include "companies/frmempresasabm.h"
#include "companies/frmempresaslugaresentregaabm.h"
#include "companies/frmzonasabm.h"
#include "companies/padrones.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/decimaltexto.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmlinea.h"
#include "foundation/kzgraphics.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tablalectura.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "session/permisos.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Permission number tested before the certificate, registry, exemption, zone and document changes
// that this code guards. Each of those handlers returns before writing when TienePermiso answers
// false.
constexpr int kPermModificar = 14;

// The button belongs to padre and goes at the end of fila, so buttons show in the order of the
// calls. Auto-default is switched off because a push button in a QDialog would otherwise react to
// Enter pressed in one of the fields.
QPushButton *botonLista(QWidget *padre, const QString &texto, QBoxLayout *fila)
{
    auto *b = new QPushButton(texto, padre);
    b->setAutoDefault(false);
    fila->addWidget(b);
    return b;
}

// An empty date gives an empty string instead of a formatted zero date, so callers can put the
// result straight into a caption or a box.
QString fechaTexto(TDateTime f, const QString &formato = QStringLiteral("dd/MM/yyyy"))
{
    return EsFechaVacia(f) ? QString() : FechaAQDate(f).toString(formato);
}

// Id kept in Qt::UserRole of the selected row, or 0 when no row is selected. Handlers take 0 as
// "nothing chosen", so each list that uses this must store its record id in that role.
qint64 idActual(const QListWidget *l)
{
    const auto *it = l->currentItem();
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

// The columns of EmpresasAux the tab edits, with the box each gets.
enum class TipoAux { Texto, Fecha, Lista, Decimal, Marca, Entero, Pais, CondIVA };
// One entry describes one EmpresasAux column from end to end: the box built for it, how it is
// loaded and how it is saved. A new kind of box needs a case in ConstruirAdicionales, where campo
// would otherwise stay null, and also in the load and save switches, whose default branch treats
// the box as a combo.
struct CampoAux
{
    // Must be the exact column name: it is also the key in CamposAux, the object name of the box,
    // and both the column and the parameter name in the UPDATE.
    const char *columna;
    const char *leyenda;
    TipoAux tipo;
    // Used directly as the index into destinos in ConstruirAdicionales, so it has to stay between
    // 0 and 4.
    int grupo; // 0 personal, 1 labour, 2 employee ("Trabaja en"), 3 self-employed, 4 accounting
    // Maximum length of a text box, also passed on when the text is saved. The date, list, number
    // and check entries leave it at 0, which sets no limit on the box.
    int largo = 0;
};
// The build, load and save loops all walk this table, so an entry added here takes part in all
// three, provided the column exists in EmpresasAux. Within a group, the order of entries is the
// order of the rows on the screen.
const CampoAux kCamposAux[] = {
    { "FNacimiento", "Fecha de Nacimiento :", TipoAux::Fecha, 0 },
    { "Sexo", "Sexo :", TipoAux::Lista, 0 },
    { "IdNacionalidad", "Nacionalidad :", TipoAux::Pais, 0 },
    { "EstadoCivil", "Estado Civil :", TipoAux::Lista, 0 },
    { "Parentesco", "Parentesco :", TipoAux::Texto, 0, 20 },
    { "NombrePaterno", "Nombre Paterno :", TipoAux::Texto, 0, 60 },
    { "NroDocPaterno", "Doc. Paterno :", TipoAux::Texto, 0, 20 },
    { "FNacimientoPaterno", "Fecha Nac. Paterno :", TipoAux::Fecha, 0 },
    { "NombreMaterno", "Nombre Materno :", TipoAux::Texto, 0, 60 },
    { "NroDocMaterno", "Doc. Materno :", TipoAux::Texto, 0, 20 },
    { "FNacimientoMaterno", "Fecha Nac. Materno :", TipoAux::Fecha, 0 },
    { "CoberturaMedica", "Cobertura Médica :", TipoAux::Texto, 0, 40 },
    { "NroAfiliadoCobMedica", "Nro. Afiliado :", TipoAux::Texto, 0, 40 },
    { "LaboralSituacion", "Situación :", TipoAux::Lista, 1 },
    { "LaboralModoContrat", "Modo de contratación :", TipoAux::Lista, 2 },
    { "LaboralCompania", "Compania :", TipoAux::Texto, 2, 60 },
    { "LaboralCompaniaCUIT", "CUIT Compania :", TipoAux::Texto, 2, 20 },
    { "LaboralCategoria", "Categoria :", TipoAux::Texto, 2, 20 },
    { "LaboralDireccion", "Dirección :", TipoAux::Texto, 2, 60 },
    { "LaboralLocalidad", "Localidad :", TipoAux::Texto, 2, 60 },
    { "LaboralProvincia", "Provincia :", TipoAux::Texto, 2, 20 },
    { "LaboralNroLegajo", "Nro. Legajo :", TipoAux::Texto, 2, 20 },
    { "LaboralCUIL", "Nro. CUIL :", TipoAux::Texto, 2, 20 },
    { "LaboralFIngreso", "Fecha de Ingreso :", TipoAux::Fecha, 2 },
    { "LaboralAntiguedad", "Antigüedad :", TipoAux::Entero, 2 },
    { "LaboralRemuTotal", "Remuneración Total :", TipoAux::Decimal, 2 },
    { "LaboralRemuNeta", "Remuneración Neta :", TipoAux::Decimal, 2 },
    { "LaboralOtrosIngresos", "Otros Ingresos :", TipoAux::Decimal, 2 },
    { "LaboralOtrosIngPermanente", "Otros Ingresos permanentes", TipoAux::Marca, 2 },
    { "LaboralDomicilioLaboral", "Domicilio donde trabaja :", TipoAux::Texto, 2, 60 },
    { "LaboralLocalidadLaboral", "Localidad laboral :", TipoAux::Texto, 2, 60 },
    { "LaboralProvinciaLaboral", "Provincia laboral :", TipoAux::Texto, 2, 20 },
    { "LaboralCodPostalLaboral", "Cod.Postal :", TipoAux::Texto, 2, 20 },
    { "LaboralTelefonoLaboral", "Telefeno :", TipoAux::Texto, 2, 60 },
    { "LaboralAutoCodCondIVA", "Condición IVA :", TipoAux::CondIVA, 3 },
    { "LaboralAutoTipoActividad", "Tipo de Actividad :", TipoAux::Lista, 3 },
    { "LaboralAutoInicAct", "Establecido desde :", TipoAux::Fecha, 3 },
    { "LaboralAutoRamoProf", "Ramo o Profesión :", TipoAux::Texto, 3, 20 },
    { "LaboralAutoIngresoMensual", "Ingreso Mensual :", TipoAux::Decimal, 3 },
    { "CuentaContable", "Cuenta Contable :", TipoAux::Texto, 4, 20 },
};

// These texts are stored as they stand, since each one is both the caption and the data of its
// combo entry. Rewording one means that rows saved with the old text no longer match it and get an
// extra entry when loaded.
QStringList opcionesLista(const QString &columna)
{
    if (columna == QLatin1String("Sexo"))
        return { QStringLiteral("Varón"), QStringLiteral("Mujer"), QStringLiteral("Otro") };
    if (columna == QLatin1String("EstadoCivil"))
        return { QStringLiteral("Soltero"), QStringLiteral("Casado"), QStringLiteral("Divorciado"),
            QStringLiteral("Viudo"), QStringLiteral("Concubino") };
    // The order matters: ActualizarSituacionLaboral shows the employee panel for position 0 and
    // the self-employed panel for position 1.
    if (columna == QLatin1String("LaboralSituacion"))
        return { QStringLiteral("Bajo relación de dependecia"), QStringLiteral("Autónomo"),
            QStringLiteral("Desocupado"), QStringLiteral("Jubilado") };
    if (columna == QLatin1String("LaboralModoContrat"))
        return { QStringLiteral("Fijo"), QStringLiteral("Contratado") };
    // Reached by whatever column has no branch above, which in the present table is just
    // LaboralAutoTipoActividad. A new column of type Lista needs its own branch or it gets these
    // two choices.
    return { QStringLiteral("Comerciante"), QStringLiteral("Profesional") };
}

} // namespace

// ---- Taxes -----------------------------------------------------------------------------------

QWidget *TFrmEmpresasABM::ConstruirImpuestos()
{
    // Builds the three inner pages and connects their buttons, but reads no company data.
    // CargarConstancias, CargarPadrones and CargarExenciones fill the pages later and use the
    // widgets without testing them, so this has to run first.
    auto *w = new QWidget(this);
    auto *l = new QVBoxLayout(w);
    PageImpuestos = new QTabWidget(w);
    l->addWidget(PageImpuestos);

    // CUIT certificates.
    auto *cons = new QWidget(PageImpuestos);
    auto *consL = new QHBoxLayout(cons);
    LstConstancias = CrearControl<QListWidget>(cons, "LstConstancias");
    consL->addWidget(LstConstancias, 1);
    auto *consB = new QVBoxLayout;
    BtnConstanciaAgregar = botonLista(cons, QStringLiteral("Agregar"), consB);
    BtnConstanciaVer = botonLista(cons, QStringLiteral("Ver"), consB);
    BtnConstanciaQuitar = botonLista(cons, QStringLiteral("Quitar"), consB);
    consB->addStretch();
    consL->addLayout(consB);
    connect(BtnConstanciaAgregar, &QPushButton::clicked, this, [this] {
        // The number tested is the one in E, the company as loaded, and not what may have just
        // been typed in the CUIT box.
        if (!ValidarCUIT(E.CUIT, false)) {
            MsjError(QStringLiteral("El Nro. de C.U.I.T. No es Válido."));
            return;
        }
        // The company is read again by id, so the service gets the stored record without edits
        // still pending on the form. The list is reloaded whether or not that read succeeds.
        TREmpresa e;
        if (CargarEmpresa(EmpOrdXId, IdEmp, e))
            ServiciosExternosEmpresas().MostrarConstanciaCUIT(e);
        CargarConstancias();
    });
    connect(BtnConstanciaVer, &QPushButton::clicked, this, &TFrmEmpresasABM::VerConstancia);
    // A double click follows the same rule as the button, which CargarConstancias enables only
    // when the list has rows.
    connect(LstConstancias, &QListWidget::itemDoubleClicked, this, [this] {
        if (BtnConstanciaVer->isEnabled())
            VerConstancia();
    });
    connect(BtnConstanciaQuitar, &QPushButton::clicked, this, [this] {
        // The conditions run from left to right and stop at the first that fails: without a
        // selected row nothing is asked, and a "no" to the question means the permission is not
        // tested.
        const qint64 id = idActual(LstConstancias);
        if (id == 0
            || !MsjConfirmacion(QStringLiteral("Desea quitar la constancia de CUIT guardada?"))
            || !TienePermiso(kPermModificar, true))
            return;
        QuitarConstanciaCUIT(id);
        CargarConstancias();
    });
    PageImpuestos->addTab(cons, QStringLiteral("Constancias CUIT"));

    // Gross-income registries.
    auto *pad = new QWidget(PageImpuestos);
    auto *padL = new QVBoxLayout(pad);
    const QString hint = QStringLiteral(
        "Para Ingresar los % de Ing Brutos su firma debe ser Agente de Perc/Ret IB. "
        "Verifique en el Menu de Datos-Condiciones Generales.");
    // Builds one registry panel. The three boxes go into the caller's array in the order
    // perception, retention, validity, and the button into the member passed by reference;
    // CargarPadrones relies on that order. The boxes are read-only because their values come from
    // the registry.
    const auto panel = [this, pad, padL, &hint](
                           const QString &titulo, QLineEdit **eds, QPushButton *&act, bool arba) {
        auto *g = new QGroupBox(titulo, pad);
        g->setToolTip(hint);
        auto *gl = new QFormLayout(g);
        const char *leyendas[] = { "Percepción %", "Retención %", "Fecha Validez" };
        for (int i = 0; i < 3; ++i) {
            eds[i] = new QLineEdit(g);
            eds[i]->setReadOnly(true);
            gl->addRow(QString::fromUtf8(leyendas[i]), eds[i]);
        }
        act = new QPushButton(QStringLiteral("Actualizar"), g);
        act->setAutoDefault(false);
        if (arba)
            act->setToolTip(QStringLiteral("Actualiza Perc/Ret segun padrón ARBA"));
        // arba is captured by value because the click comes long after this helper has returned.
        // It picks which of the two registries is consulted for the company.
        connect(act, &QPushButton::clicked, this, [this, arba] {
            if (IdEmp == 0 || !TienePermiso(kPermModificar, true))
                return;
            const bool ok = arba
                ? ActualizarPadronEmpresaArba(qint32(IdEmp), GetFechaHoraServidor())
                : ActualizarPadronEmpresaAgip(qint32(IdEmp), GetFechaHoraServidor());
            // The boxes are read again only after a successful update, so a failed one leaves the
            // earlier figures on view.
            if (ok)
                CargarPadrones();
        });
        gl->addRow(act);
        padL->addWidget(g);
        return g;
    };
    PnlArba = panel(QStringLiteral("Padrón ARBA"), EdArba, BtnArbaActualizar, true);
    PnlAgip = panel(QStringLiteral("Padrón AGIP"), EdAgip, BtnAgipActualizar, false);
    auto *ib = new QFormLayout;
    EdNroIngBrutos = new QLineEdit(pad);
    EdNroIngBrutos->setMaxLength(15);
    // The gross-income number and its type call Modifico, not the additional-data flag. textEdited
    // and activated answer to the user alone, so filling these controls from code does not mark
    // the company as changed.
    connect(EdNroIngBrutos, &QLineEdit::textEdited, this, &TFrmEmpresasABM::Modifico);
    CboTIngBrutos = CrearCombo(pad, "CboTIngBrutos");
    connect(CboTIngBrutos, &QComboBox::activated, this, &TFrmEmpresasABM::Modifico);
    LlenarCombo(CboTIngBrutos,
        { QStringLiteral(
            "SELECT TipoIBB, Descripcion FROM kztables.Afip_TipoIBB WHERE (Estado = 20)") });
    ib->addRow(QStringLiteral("Nro.Ing.Brutos :"), EdNroIngBrutos);
    ib->addRow(QStringLiteral("Situación Ing.Brutos :"), CboTIngBrutos);
    padL->addLayout(ib);
    padL->addStretch();
    PageImpuestos->addTab(pad, QStringLiteral("Padrones"));

    // Exemptions.
    auto *exe = new QWidget(PageImpuestos);
    auto *exeL = new QHBoxLayout(exe);
    LstExenciones = new QListWidget(exe);
    exeL->addWidget(LstExenciones, 1);
    auto *exeB = new QVBoxLayout;
    BtnExencionAgregar = botonLista(exe, QStringLiteral("Agregar Exención"), exeB);
    BtnExencionEliminar = botonLista(exe, QStringLiteral("Eliminar"), exeB);
    BtnExencionCertificado = botonLista(exe, QStringLiteral("Agregar Certif."), exeB);
    BtnExencionAbrir = botonLista(exe, QStringLiteral("Abrir"), exeB);
    BtnExencionDescargar = botonLista(exe, QStringLiteral("Descargar"), exeB);
    exeB->addStretch();
    exeL->addLayout(exeB);
    // Single place that decides the four buttons that act on an exemption. A certificate can be
    // added only while the row has none, and opened or downloaded only when it has one. With no
    // current row, crt is false and the last two are disabled.
    connect(LstExenciones, &QListWidget::currentRowChanged, this, [this] {
        const auto *it = LstExenciones->currentItem();
        const bool hay = LstExenciones->count() > 0;
        const bool crt = it && it->data(Qt::UserRole + 1).toBool();
        BtnExencionEliminar->setEnabled(hay);
        BtnExencionCertificado->setEnabled(hay && !crt);
        BtnExencionAbrir->setEnabled(crt);
        BtnExencionDescargar->setEnabled(crt);
    });
    connect(BtnExencionAgregar, &QPushButton::clicked, this, [this] {
        if (IdEmp == 0 || !TienePermiso(kPermModificar, true))
            return;
        // Nothing is written until every dialog has been answered: cancelling the regime or the
        // expiry date, or coming back with regime 0, drops the whole addition.
        qint32 regimen = 0;
        if (MostrarAgentePercRet(QString(), regimen) != QMessageBox::Ok || regimen == 0)
            return;
        // Stays 0 when the user says the exemption has no expiry. Otherwise the date dialog starts
        // from the server's date, not from this computer's clock.
        TDateTime hasta = 0;
        if (MsjConfirmacion(QStringLiteral("La exención, tiene vencimiento ?"))) {
            hasta = GetFechaHoraServidor();
            if (PedirFecha(QStringLiteral("Vencimiento de la Exención"), hasta) != QMessageBox::Ok)
                return;
        }
        AgregarExencionEmpresa(IdEmp, regimen, hasta);
        CargarExenciones();
        // CargarExenciones leaves the first row selected; this moves the selection to the last
        // one, and the row change refreshes the buttons.
        LstExenciones->setCurrentRow(LstExenciones->count() - 1);
    });
    connect(BtnExencionEliminar, &QPushButton::clicked, this, [this] {
        const auto *it = LstExenciones->currentItem();
        // The row is tested first because the question quotes its concept, kept in the third role.
        // The permission comes before the question, so a user without it is not asked to confirm.
        if (!it || !TienePermiso(kPermModificar, true)
            || !MsjConfirmacion(QStringLiteral("Desea eliminar la exención \"")
                + it->data(Qt::UserRole + 2).toString() + QStringLiteral("\" ?")))
            return;
        EliminarExencionEmpresa(idActual(LstExenciones));
        CargarExenciones();
    });
    connect(BtnExencionCertificado, &QPushButton::clicked, this, [this] {
        // The id is taken before the file dialog opens, so the certificate goes to the exemption
        // that was selected at the click. An empty path means the dialog was cancelled. The reload
        // then lets the row show its certificate and switches the buttons over.
        const qint64 id = idActual(LstExenciones);
        if (id == 0 || !TienePermiso(kPermModificar, true))
            return;
        const QString ruta = MsjAbrirArchivo(QStringLiteral("Certificado de Exención"));
        if (ruta.isEmpty())
            return;
        AgregarCertificadoExencion(id, ruta);
        CargarExenciones();
    });
    connect(BtnExencionAbrir, &QPushButton::clicked, this, [this] {
        QString nombre;
        QByteArray contenido;
        if (LeerCertificadoExencion(idActual(LstExenciones), nombre, contenido))
            AbrirContenidoArchivo(nombre, contenido);
    });
    connect(BtnExencionDescargar, &QPushButton::clicked, this, [this] {
        QString nombre;
        QByteArray contenido;
        // The content is read before asking where to save it, so no file dialog appears when there
        // is nothing to download. The stored name is offered as the file name.
        if (!LeerCertificadoExencion(idActual(LstExenciones), nombre, contenido))
            return;
        const QString ruta
            = MsjGuardarArchivo(QStringLiteral("Descargar Certificado"), QString(), nombre);
        if (!ruta.isEmpty())
            GuardarContenidoArchivo(ruta, contenido);
    });
    PageImpuestos->addTab(exe, QStringLiteral("Exenciones"));
    return w;
}

void TFrmEmpresasABM::CargarConstancias()
{
    // Rebuilds the list for IdEmp and then sets the buttons from the outcome. It also serves as
    // the refresh after adding or removing a certificate, so the selection goes back to the first
    // row.
    LstConstancias->clear();
    for (const TRConstanciaCUIT &c : ConstanciasCUITEmpresa(IdEmp)) {
        auto *it = new QListWidgetItem(QStringLiteral("Desde %1  Hasta %2")
                                           .arg(fechaTexto(c.FechaDesde), fechaTexto(c.FechaHasta)),
            LstConstancias);
        // Row layout shared with the readers: the first role holds the id for viewing and
        // removing, the second the end date that VerConstancia prints in the title.
        it->setData(Qt::UserRole, c.Id);
        it->setData(Qt::UserRole + 1, c.FechaHasta);
    }
    if (LstConstancias->count() > 0)
        LstConstancias->setCurrentRow(0);
    const bool hay = LstConstancias->count() > 0;
    BtnConstanciaVer->setEnabled(hay);
    BtnConstanciaQuitar->setEnabled(hay);
    BtnConstanciaAgregar->setEnabled(IdEmp != 0);
}

void TFrmEmpresasABM::VerConstancia()
{
    // Shows the stored certificate image as a one-page report preview. With no selected row, or
    // when the stored bytes do not decode as an image, it returns without opening anything.
    const auto *it = LstConstancias->currentItem();
    if (!it)
        return;
    const QImage imagen
        = QImage::fromData(LeerImagenConstanciaCUIT(it->data(Qt::UserRole).toLongLong()));
    if (imagen.isNull())
        return;
    platform::report::Report r;
    r.title = QStringLiteral("Constancia de CUIT de ") + E.Nombre.trimmed()
        + QStringLiteral(" válido hasta ") + fechaTexto(it->data(Qt::UserRole + 1).toDouble());
    r.margins = QMarginsF(38, 38, 38, 38);
    const QSizeF pagina = r.pageSizePixels();
    auto &banda = r.addBand(platform::report::BandKind::Detail, pagina.height() - 80);
    auto *titulo = banda.add<platform::report::Label>();
    titulo->text = r.title;
    titulo->rect = QRectF(0, 0, pagina.width() - 80, 20);
    titulo->font.setPointSize(11);
    auto *pic = banda.add<platform::report::Picture>();
    pic->image = imagen;
    pic->stretch = false;
    // The picture starts at 24, just under the title of height 20. With a page height of 1000 the
    // band is 920 high and the picture 890, so it ends at 914 and stays inside the band.
    pic->rect = QRectF(0, 24, pagina.width() - 80, pagina.height() - 110);
    r.preview(1, this);
}

void TFrmEmpresasABM::CargarPadrones()
{
    // Both panels are reset first, so the figures of the company shown before cannot remain when
    // this one has no registry data or an early return is taken.
    for (QLineEdit **eds : { EdArba, EdAgip }) {
        eds[0]->setText(QStringLiteral("0.00"));
        eds[1]->setText(QStringLiteral("0.00"));
        eds[2]->clear();
    }
    // E must already hold the company of IdEmp when this is called, because its CUIT decides
    // whether the registries are looked up at all.
    if (IdEmp == 0 || !ValidarCUIT(E.CUIT, false))
        return;
    // Each panel goes with the province code used to look up its percentages: 2 for ARBA and 1 for
    // AGIP.
    const std::pair<QGroupBox *, int> paneles[] = { { PnlArba, 2 }, { PnlAgip, 1 } };
    for (const auto &[panel, provincia] : paneles) {
        // isHidden tells whether the panel itself was hidden, while isVisible would also be false
        // when another tab is in front. A panel on a tab in the background therefore still gets
        // its values.
        if (panel->isHidden())
            continue;
        TREmpresaPercRet r;
        if (!CargarPercRetEmpresa(qint32(IdEmp), 2, provincia, r))
            continue;
        QLineEdit **eds = panel == PnlArba ? EdArba : EdAgip;
        // Percentages are cut to two decimals and not rounded, so 3.459 shows as 3.45.
        const auto dos = [](const TImporte &v) { return v.toString(2, TModoRedondeo::Truncar); };
        eds[0]->setText(dos(r.Percepcion));
        eds[1]->setText(dos(r.Retencion));
        eds[2]->setText(fechaTexto(r.FHasta, QStringLiteral("dd-MM-yyyy")));
    }
}

void TFrmEmpresasABM::CargarExenciones()
{
    // Clearing and filling the list would run the currentRowChanged handler on half-built rows,
    // before their roles are set. Signals are held back until the list is complete.
    QSignalBlocker bloqueo(LstExenciones);
    LstExenciones->clear();
    for (const TRExencionEmpresa &x : ExencionesEmpresa(IdEmp)) {
        auto *it = new QListWidgetItem(
            QStringLiteral("%1   Hasta: %2   Crt: %3")
                .arg(x.Concepto,
                    EsFechaVacia(x.FechaHasta) ? QStringLiteral("-") : fechaTexto(x.FechaHasta),
                    x.TieneCrt ? QStringLiteral("Sí") : QStringLiteral("No")),
            LstExenciones);
        // Roles read elsewhere: the id by the action buttons, the certificate flag by the handler
        // that enables them, and the concept by the delete question.
        it->setData(Qt::UserRole, x.Id);
        it->setData(Qt::UserRole + 1, x.TieneCrt);
        it->setData(Qt::UserRole + 2, x.Concepto);
    }
    if (LstExenciones->count() > 0)
        LstExenciones->setCurrentRow(0);
    BtnExencionAgregar->setEnabled(IdEmp != 0);
    bloqueo.unblock();
    // Sent by hand because the selection was made with signals blocked. It is needed for an empty
    // list too: the row is then -1 and the handler disables the four buttons.
    Q_EMIT LstExenciones->currentRowChanged(LstExenciones->currentRow());
}

// ---- Zones and logistics ---------------------------------------------------------------------

QWidget *TFrmEmpresasABM::ConstruirZonasLogistica(bool zonas)
{
    // Builds one of two tabs depending on the flag. The zone list and its buttons exist only after
    // a call with true, the delivery table and its buttons only after one with false. Both calls
    // are needed before CargarZonas and CargarLugares run, as neither tests its widgets.
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    auto *b = new QVBoxLayout;
    if (zonas) {
        LstZonas = new QListWidget(w);
        l->addWidget(LstZonas, 1);
        BtnZonaAgregar = botonLista(w, QStringLiteral("Agregar"), b);
        BtnZonaQuitar = botonLista(w, QStringLiteral("Quitar"), b);
        connect(BtnZonaAgregar, &QPushButton::clicked, this, [this] {
            // The picker returns the chosen zone through this variable; closing it any other way
            // than Ok, or with zone still 0, adds nothing.
            qint32 zona = 0;
            if (IdEmp == 0 || MostrarZonas(false, zona) != QMessageBox::Ok || zona == 0)
                return;
            AgregarZonaEmpresa(IdEmp, zona);
            CargarZonas();
        });
        connect(BtnZonaQuitar, &QPushButton::clicked, this, [this] {
            const qint64 id = idActual(LstZonas);
            if (id == 0 || !MsjConfirmacion(QStringLiteral("Desea quitar la zona asignada?"))
                || !TienePermiso(kPermModificar, true))
                return;
            QuitarZonaEmpresa(id);
            CargarZonas();
        });
    } else {
        GrdLugares = CrearTablaLectura(w, nullptr,
            { QStringLiteral("Código"), QStringLiteral("Dirección"), QStringLiteral("Horario"),
                QStringLiteral("Cod.Transp") });
        GrdLugares->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        l->addWidget(GrdLugares, 1);
        BtnLugarEditar = botonLista(w, QStringLiteral("Editar"), b);
        BtnIrTransporte = botonLista(w, QStringLiteral("Ir a Transporte"), b);
        // Shared by the button and the double click on a cell. With no row selected the record
        // keeps its cleared id, so the dialog can also be opened on a company that has no delivery
        // places.
        const auto editar = [this] {
            if (IdEmp == 0)
                return;
            TRLugarEntrega lugar;
            LimpiarRegistroLugarEntrega(lugar);
            const int fila = GrdLugares->currentRow();
            if (fila >= 0)
                lugar.IdEmpLugEntrega = GrdLugares->item(fila, 0)->data(Qt::UserRole).toInt();
            // The dialog receives the company as stored, read again by id, so edits still pending
            // on this form are not passed to it.
            TREmpresa e;
            CargarEmpresa(EmpOrdXId, IdEmp, e);
            MostrarLugaresEntrega(false, e, lugar);
            CargarLugares();
            // The reload selects the first row. This puts the selection back on the place whose id
            // is in lugar once the dialog has closed; if no row has that id, the first one stays
            // selected.
            for (int f = 0; f < GrdLugares->rowCount(); ++f)
                if (GrdLugares->item(f, 0)->data(Qt::UserRole).toInt() == lugar.IdEmpLugEntrega)
                    GrdLugares->selectRow(f);
        };
        connect(BtnLugarEditar, &QPushButton::clicked, this, editar);
        connect(GrdLugares, &QTableWidget::cellDoubleClicked, this, editar);
        connect(BtnIrTransporte, &QPushButton::clicked, this, [this] {
            const int fila = GrdLugares->currentRow();
            // The transport is itself a company: its id, kept in the second role of the first
            // cell, is loaded into this same form in place of the current one. 0 means no selected
            // row or a place without transport, and nothing happens.
            const qint64 transporte
                = fila < 0 ? 0 : GrdLugares->item(fila, 0)->data(Qt::UserRole + 1).toLongLong();
            if (transporte == 0)
                return;
            CargarIndice(transporte);
            PageControl->setCurrentWidget(TabGenerales);
            DBEditCodigo->setFocus();
        });
    }
    b->addStretch();
    l->addLayout(b);
    return w;
}

void TFrmEmpresasABM::CargarZonas()
{
    // Rebuilds the zone list, one row per assignment. The id kept in each row is z.Id, the value
    // QuitarZonaEmpresa receives, and the button to remove is enabled only when there are rows.
    LstZonas->clear();
    for (const TRZonaEmpresa &z : ZonasEmpresa(IdEmp)) {
        auto *it = new QListWidgetItem(z.Codigo + QStringLiteral(" - ") + z.Descripcion, LstZonas);
        it->setData(Qt::UserRole, z.Id);
    }
    if (LstZonas->count() > 0)
        LstZonas->setCurrentRow(0);
    BtnZonaQuitar->setEnabled(LstZonas->count() > 0);
}

void TFrmEmpresasABM::CargarLugares()
{
    // The table is emptied before the checks, so with no company or no connection it ends up empty
    // instead of showing the places of the previous one.
    GrdLugares->setRowCount(0);
    if (IdEmp == 0 || !DtModConectado())
        return;
    // The address leaves out the locality when the province code is 1: "Calle 5 - Provincia"
    // against "Calle 5 - Localidad - Provincia". The IFNULL calls are needed because CONCAT gives
    // null as soon as one argument is null. The order of the columns matters, since the loop below
    // reads them by position.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_EmpLugEntrega, Codigo,"),
            QStringLiteral("       CONCAT(IFNULL(Direccion, ''), ' - ', IF((CodigoProvincia = 1), "
                           "IFNULL(Provincia, ''),"),
            QStringLiteral("              CONCAT(IFNULL(Localidad, ''), ' - ', IFNULL(Provincia, "
                           "''))))AS Domicilio,"),
            QStringLiteral("       Horario, Cod_Transporte, Id_Transporte"),
            QStringLiteral("FROM Empresas_LugaresEntrega"),
            QStringLiteral("WHERE (Id_Empresa = :emp)AND(Estado = 20)") },
        QStringLiteral("emp"), IdEmp);
    for (q->first(); !q->eof(); q->next()) {
        const int f = GrdLugares->rowCount();
        GrdLugares->insertRow(f);
        // Fields 1 to 4 fill the four visible columns, so column 0 shows Codigo and column 3 shows
        // Cod_Transporte.
        for (int c = 0; c < 4; ++c)
            GrdLugares->setItem(f, c, new QTableWidgetItem(q->field(c + 1).asString().trimmed()));
        // Field 0, the id of the place, and field 5, the id of its transport, are not displayed.
        // They travel in the first cell, where the edit and transport buttons look for them.
        GrdLugares->item(f, 0)->setData(Qt::UserRole, q->field(0).asInteger());
        GrdLugares->item(f, 0)->setData(Qt::UserRole + 1, q->field(5).asInteger());
    }
    if (GrdLugares->rowCount() > 0)
        GrdLugares->selectRow(0);
}

// ---- Documents -------------------------------------------------------------------------------

QWidget *TFrmEmpresasABM::ConstruirDocumentos()
{
    // Builds the list and its buttons and connects them to the document methods. A double click
    // renames the document; opening it is left to its button.
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    LstDocumentos = CrearControl<QListWidget>(w, "LstDocumentos");
    l->addWidget(LstDocumentos, 1);
    auto *b = new QVBoxLayout;
    BtnDocNuevo = botonLista(w, QStringLiteral("Nuevo Documento"), b);
    BtnDocEscanear = botonLista(w, QStringLiteral("Scanear Documento"), b);
    BtnDocAbrir = botonLista(w, QStringLiteral("Abrir"), b);
    BtnDocDescargar = botonLista(w, QStringLiteral("Descargar"), b);
    BtnDocEliminar = botonLista(w, QStringLiteral("Eliminar"), b);
    b->addStretch();
    l->addLayout(b);
    ConectarClics(this,
        { { BtnDocNuevo, &TFrmEmpresasABM::NuevoDocumento },
            { BtnDocEscanear, &TFrmEmpresasABM::EscanearDocumento },
            { BtnDocAbrir, &TFrmEmpresasABM::AbrirDocumento },
            { BtnDocDescargar, &TFrmEmpresasABM::DescargarDocumento },
            { BtnDocEliminar, &TFrmEmpresasABM::EliminarDocumento } });
    connect(
        LstDocumentos, &QListWidget::itemDoubleClicked, this, &TFrmEmpresasABM::RenombrarDocumento);
    return w;
}

void TFrmEmpresasABM::CargarDocumentos(qint64 posicionar)
{
    // Rebuilds the list and selects the document with the id posicionar. With the default 0, or an
    // id that is not in the list, the first row is selected instead.
    LstDocumentos->clear();
    for (const TRDocumentoEmpresa &d : DocumentosEmpresa(IdEmp)) {
        auto *it = new QListWidgetItem(
            fechaTexto(d.Fecha) + QStringLiteral("   ") + d.FileName, LstDocumentos);
        // The id identifies the document for every action; the bare file name is kept apart from
        // the caption, which also carries the date, for the rename box and the delete question.
        it->setData(Qt::UserRole, d.Id);
        it->setData(Qt::UserRole + 1, d.FileName);
        if (d.Id == posicionar)
            LstDocumentos->setCurrentItem(it);
    }
    if (!LstDocumentos->currentItem() && LstDocumentos->count() > 0)
        LstDocumentos->setCurrentRow(0);
    const bool hay = LstDocumentos->count() > 0;
    for (auto *btn : { BtnDocAbrir, BtnDocDescargar, BtnDocEliminar })
        btn->setEnabled(hay);
    // Adding and scanning depend only on there being a company, so they stay available while its
    // list is empty.
    BtnDocNuevo->setEnabled(IdEmp != 0);
    BtnDocEscanear->setEnabled(IdEmp != 0);
}

qint64 TFrmEmpresasABM::IdDocumentoActual() const
{
    return idActual(LstDocumentos);
}

void TFrmEmpresasABM::NuevoDocumento()
{
    if (IdEmp == 0)
        return;
    const QString ruta = MsjAbrirArchivo(QStringLiteral("Nuevo Documento"));
    if (ruta.isEmpty())
        return;
    // The id returned by the insertion is passed on, so the new document ends up selected.
    CargarDocumentos(AgregarArchivoEmpresa(IdEmp, ruta));
}

void TFrmEmpresasABM::EscanearDocumento()
{
    if (IdEmp == 0)
        return;
    // Three steps, each of which can end the operation with nothing stored: scan, ask for a name,
    // save. The name box starts with a default that the user can accept as it is.
    QImage imagen;
    if (!EscanearImagen(QStringLiteral("Escanear Documentos"), imagen))
        return;
    QString nombre = QStringLiteral("NuevoDocumento");
    if (PedirLinea(QStringLiteral("Nuevo nombre del documento"), nombre, true) != QMessageBox::Ok)
        return;
    QByteArray jpeg;
    // The image is encoded as JPEG in memory, with no temporary file. The extension added to the
    // name below matches that format, so a typed "Contrato" is stored as "Contrato.jpg".
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPG");
    CargarDocumentos(
        AgregarDocumentoEmpresa(IdEmp, nombre.trimmed() + QStringLiteral(".jpg"), jpeg));
}

void TFrmEmpresasABM::AbrirDocumento()
{
    QString nombre;
    QByteArray contenido;
    if (LeerDocumentoEmpresa(IdDocumentoActual(), nombre, contenido))
        AbrirContenidoArchivo(nombre, contenido);
}

void TFrmEmpresasABM::DescargarDocumento()
{
    QString nombre;
    QByteArray contenido;
    // A failed read, which includes having no document to read, ends here before the user is asked
    // for a destination.
    if (!LeerDocumentoEmpresa(IdDocumentoActual(), nombre, contenido))
        return;
    const QString ruta
        = MsjGuardarArchivo(QStringLiteral("Descargar Documento"), QString(), nombre);
    if (!ruta.isEmpty())
        GuardarContenidoArchivo(ruta, contenido);
}

void TFrmEmpresasABM::EliminarDocumento()
{
    const auto *it = LstDocumentos->currentItem();
    // The permission is tested before the question, so a user without it is not asked to confirm.
    // The question quotes the file name from the selected row.
    if (!it || !TienePermiso(kPermModificar, true)
        || !MsjConfirmacion(QStringLiteral("Desea eliminar el documento \"")
            + it->data(Qt::UserRole + 1).toString() + QStringLiteral("\" ?")))
        return;
    QuitarDocumentoEmpresa(IdDocumentoActual());
    CargarDocumentos();
}

void TFrmEmpresasABM::RenombrarDocumento()
{
    const auto *it = LstDocumentos->currentItem();
    if (!it)
        return;
    QString nombre = it->data(Qt::UserRole + 1).toString();
    // The id serves twice: to rename the document, and to select it again after the list has been
    // rebuilt.
    const qint64 id = IdDocumentoActual();
    if (PedirLinea(QStringLiteral("Nuevo nombre del documento"), nombre, true) != QMessageBox::Ok)
        return;
    RenombrarDocumentoEmpresa(id, nombre);
    CargarDocumentos(id);
}

// ---- Additional data -------------------------------------------------------------------------

QWidget *TFrmEmpresasABM::ConstruirAdicionales()
{
    // Builds a box for each entry of kCamposAux and places it on the personal, labour or
    // accounting page. It must run before CargarAdicionales and GrabarAdicionales, which look the
    // boxes up in CamposAux without testing for a missing one.
    auto *w = new QWidget(this);
    auto *l = new QVBoxLayout(w);
    auto *sub = new QTabWidget(w);
    l->addWidget(sub);
    auto *personales = new QWidget(sub);
    auto *laborales = new QWidget(sub);
    auto *contables = new QWidget(sub);
    auto *persL = new QFormLayout(personales);
    auto *labL = new QVBoxLayout(laborales);
    auto *contL = new QFormLayout(contables);
    auto *sitL = new QFormLayout;
    labL->addLayout(sitL);
    auto *grupos = new QHBoxLayout;
    PnlTrabajaEn = new QGroupBox(QStringLiteral("Trabaja en"), laborales);
    PnlAutonomo = new QGroupBox(QStringLiteral("Datos de la Actividad Autonoma"), laborales);
    auto *trabL = new QFormLayout(PnlTrabajaEn);
    auto *autL = new QFormLayout(PnlAutonomo);
    grupos->addWidget(PnlTrabajaEn, 2);
    grupos->addWidget(PnlAutonomo, 1);
    labL->addLayout(grupos);
    labL->addStretch();
    // Indexed by the group of each entry: 0 personal, 1 labour situation, 2 employee, 3
    // self-employed, 4 accounting.
    QFormLayout *destinos[] = { persL, sitL, trabL, autL, contL };
    // Marks only the additional data as changed, apart from the main record's flag; Modificado()
    // joins the two. Nothing is marked while a company is being loaded or when none is shown.
    const auto modifico = [this] {
        if (!m_cargando && IdEmp != 0) {
            m_auxModificado = true;
            BtnGrabar->setEnabled(true);
        }
    };
    for (const CampoAux &c : kCamposAux) {
        const QString col = QLatin1String(c.columna);
        QWidget *campo = nullptr;
        switch (c.tipo) {
        case TipoAux::Texto:
        case TipoAux::Entero:
        case TipoAux::Decimal: {
            auto *e = new QLineEdit(w);
            if (c.largo > 0)
                e->setMaxLength(c.largo);
            connect(e, &QLineEdit::textEdited, this, modifico);
            campo = e;
            break;
        }
        case TipoAux::Fecha: {
            auto *d = new QDateEdit(w);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            // Unlike textEdited, this signal is also sent when code sets the date, which is why
            // CargarAdicionales blocks the signals of each box while filling it.
            connect(d, &QDateEdit::userDateChanged, this, modifico);
            campo = d;
            break;
        }
        case TipoAux::Marca: {
            auto *k = new QCheckBox(QString::fromUtf8(c.leyenda), w);
            connect(k, &QCheckBox::clicked, this, modifico);
            campo = k;
            break;
        }
        case TipoAux::Lista:
        case TipoAux::Pais:
        case TipoAux::CondIVA: {
            auto *cb = new QComboBox(w);
            if (c.tipo == TipoAux::Lista)
                for (const QString &o : opcionesLista(col))
                    cb->addItem(o, o);
            else if (c.tipo == TipoAux::Pais)
                LlenarCombo(cb,
                    { QStringLiteral("SELECT Codigo, Denominacion FROM kztables.afip_paises ORDER "
                                     "BY Denominacion") });
            else {
                // The number is the data of the entry and the value saved in the column; the text
                // is only for display.
                cb->addItem(QStringLiteral("Responsable Inscripto"), 2);
                cb->addItem(QStringLiteral("Monotributo"), 7);
            }
            connect(cb, &QComboBox::activated, this, modifico);
            campo = cb;
            break;
        }
        }
        campo->setObjectName(col);
        CamposAux.insert(col, campo);
        // A check box carries its caption in itself, so its row is added without a label.
        if (c.tipo == TipoAux::Marca)
            destinos[c.grupo]->addRow(campo);
        else
            destinos[c.grupo]->addRow(QString::fromUtf8(c.leyenda), campo);
    }
    // The cast relies on the LaboralSituacion entry being of type Lista, which makes its box a
    // combo.
    CboSituacion = static_cast<QComboBox *>(CamposAux.value(QStringLiteral("LaboralSituacion")));
    connect(CboSituacion, &QComboBox::currentIndexChanged, this,
        &TFrmEmpresasABM::ActualizarSituacionLaboral);
    sub->addTab(personales, QStringLiteral("Datos Personales"));
    sub->addTab(laborales, QStringLiteral("Datos Laborales"));
    sub->addTab(contables, QStringLiteral("Contabilidad"));
    return w;
}

void TFrmEmpresasABM::ActualizarSituacionLaboral()
{
    // An employee sees one panel and a self-employed person the other. The remaining choices, a
    // combo with no selection (-1) and a stored value added at the end of the list hide both.
    // Hidden boxes keep their contents and are still saved.
    PnlTrabajaEn->setVisible(CboSituacion->currentIndex() == 0);
    PnlAutonomo->setVisible(CboSituacion->currentIndex() == 1);
}

void TFrmEmpresasABM::CargarAdicionales()
{
    // The row is read only with a company, a connection and the tab available to this user. In the
    // other cases q stays null and the loop below still runs, which clears the boxes of the
    // previous company.
    std::unique_ptr<platform::Query> q;
    if (IdEmp != 0 && DtModConectado()
        && PageControl->isTabVisible(PageControl->indexOf(TabAdicionales))) {
        q = ConsultaDtMod(
            { QStringLiteral("SELECT * FROM EmpresasAux WHERE (Id_Emp = :emp) LIMIT 1") });
        q->paramByName(QStringLiteral("emp")).setAsInteger(IdEmp);
        q->open();
    }
    const bool hay = q && !q->isEmpty();
    for (const CampoAux &c : kCamposAux) {
        QWidget *campo = CamposAux.value(QLatin1String(c.columna));
        // Filling a box from code must not count as an edit by the user. The block lasts for one
        // turn of the loop, so each box gets its signals back at once.
        const QSignalBlocker bloqueo(campo);
        // A missing row, a column absent from the table and a null value all end as an invalid v,
        // so the cases below have just one "no data" state to handle.
        const platform::Field *f = hay ? q->findField(QLatin1String(c.columna)) : nullptr;
        const QVariant v = f && !f->isNull() ? f->value() : QVariant();
        switch (c.tipo) {
        case TipoAux::Texto:
        case TipoAux::Entero:
            static_cast<QLineEdit *>(campo)->setText(v.toString().trimmed());
            break;
        case TipoAux::Decimal:
            // f is used only when v is valid, and v is valid only if f exists, so the pointer is
            // not null here. The value is shown with two decimals.
            static_cast<QLineEdit *>(campo)->setText(
                v.isValid() ? CortarDecimal(f->asString(), 2) : QString());
            break;
        case TipoAux::Fecha: {
            const QDate d = v.toDate();
            // A date box cannot be empty, so a missing or unreadable date is shown as 01/01/1980.
            static_cast<QDateEdit *>(campo)->setDate(d.isValid() ? d : QDate(1980, 1, 1));
            break;
        }
        case TipoAux::Marca:
            static_cast<QCheckBox *>(campo)->setChecked(v.toBool());
            break;
        default: {
            auto *cb = static_cast<QComboBox *>(campo);
            // The data of the entries is searched first and their caption second. The caption is
            // not tried for a null column, which leaves the combo with nothing selected.
            const int i = cb->findData(v.toString().trimmed());
            cb->setCurrentIndex(
                i >= 0 ? i : (v.isValid() ? cb->findText(v.toString().trimmed()) : -1));
            if (cb->currentIndex() < 0 && v.isValid() && !v.toString().trimmed().isEmpty()) {
                cb->addItem(v.toString().trimmed(), v); // a stored value the list lacks is kept
                cb->setCurrentIndex(cb->count() - 1);
            }
            break;
        }
        }
    }
    // Called directly because the combo's signals were blocked above, so its own change did not
    // update the panels.
    ActualizarSituacionLaboral();
}

bool TFrmEmpresasABM::GrabarAdicionales()
{
    // Writes every box of the table in two statements: the first makes sure the row exists, the
    // second updates it. The value returned is that of the update.
    if (IdEmp == 0)
        return false;
    QStringList asignaciones;
    // Both marks in the pattern take the column name, so Sexo becomes "Sexo = :Sexo". The
    // parameters below are then found by that same name.
    for (const CampoAux &c : kCamposAux)
        asignaciones << QStringLiteral("%1 = :%1").arg(QLatin1String(c.columna));
    // The row is created with the company; one that went missing is made again.
    EjecutarDtMod({ QStringLiteral("INSERT INTO EmpresasAux(Id_Emp, CodEmp)"),
                      QStringLiteral("SELECT :emp, :cod FROM DUAL WHERE NOT EXISTS(SELECT 1 FROM "
                                     "EmpresasAux WHERE Id_Emp = :emp)") },
        [this](platform::Query &q) {
            q.paramByName(QStringLiteral("emp")).setAsInteger(IdEmp);
            TextoParam(q.paramByName(QStringLiteral("cod")), E.Codigo, 10);
        });
    return EjecutarDtMod(
        { QStringLiteral("UPDATE EmpresasAux SET ") + asignaciones.join(QStringLiteral(", ")),
            QStringLiteral("WHERE (Id_Emp = :emp)") },
        [this](platform::Query &q) {
            q.paramByName(QStringLiteral("emp")).setAsInteger(IdEmp);
            // Walks the same table that produced the assignments, so each placeholder in the
            // UPDATE receives a value. The casts are valid because the type that chose the box
            // when it was built chooses the case here.
            for (const CampoAux &c : kCamposAux) {
                QWidget *campo = CamposAux.value(QLatin1String(c.columna));
                platform::Param &p = q.paramByName(QLatin1String(c.columna));
                switch (c.tipo) {
                case TipoAux::Texto:
                    TextoParam(p, static_cast<QLineEdit *>(campo)->text(), c.largo);
                    break;
                case TipoAux::Entero:
                    // Text that is empty or not a whole number converts to 0, so this column
                    // receives 0 and not null.
                    p.setAsInteger(static_cast<QLineEdit *>(campo)->text().trimmed().toLongLong());
                    break;
                case TipoAux::Decimal: {
                    QString t = static_cast<QLineEdit *>(campo)->text().trimmed();
                    t.remove(u'.').replace(u',', u'.');
                    if (t.isEmpty())
                        p.setNull();
                    else
                        p.setAsDecimal(CortarDecimal(t, 9));
                    break;
                }
                case TipoAux::Fecha:
                    p.setAsDate(static_cast<QDateEdit *>(campo)->date());
                    break;
                case TipoAux::Marca:
                    p.setAsBoolean(static_cast<QCheckBox *>(campo)->isChecked());
                    break;
                default: {
                    // A combo with no selection has no data and is stored as null. An entry that
                    // was added on loading for an unlisted value carries the original value as
                    // data, so saving writes it back unchanged.
                    const QVariant v = static_cast<QComboBox *>(campo)->currentData();
                    if (v.isValid())
                        p.setValue(v);
                    else
                        p.setNull();
                    break;
                }
                }
            }
        },
        QStringLiteral("No se pudieron grabar los Datos Adicionales"));
}
