/*
 * Runs the dialog that shows one company at a time and lets the user edit, delete, find or add
 * companies. CargarIndice brings a record in: it fills E and IdEmp, puts them into the controls
 * and clears the change flags. Edits go through Modifico, which enables saving; Grabar reads the
 * controls into a copy of E, writes it and loads the record again. The assigned seller, collector
 * and guarantor are changed in E itself, not in a control. Controls must be built before they are
 * bound and before permissions are applied, and m_cargando keeps a load from counting as an edit.
 */
#include "companies/frmempresasabm.h"

#include "companies/columnasempresa.h"
#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmempresamensaje.h"
#include "companies/frmempresaporcentajes.h"
#include "companies/frmempresarpt.h"
#include "companies/frmempresasaltarapida.h"
#include "companies/frmempresascategoriasabm.h"
#include "companies/frmempresasmuestra.h"
#include "companies/localidadescp.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/botonaccion.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/navegacionregistro.h"
#include "foundation/parametrossql.h"
#include "foundation/tablaedits.h"
#include "foundation/teclasform.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "session/usuarios.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

// The form opened by MostrarDatosEmpresa, which refuses to open a second one while this is set. A
// QPointer also goes null by itself if the form is destroyed.
QPointer<TFrmEmpresasABM> g_abierto;

enum : int {
    kPermComprobantes = 6,
    kPermBorrar = 9,
    kPermAlta = 13,
    kPermModificar = 14,
    kPermVendedor = 26,
    kPermComisionVendedor = 27,
};

} // namespace

// Empties the result first, so a caller that gets false is left with an empty address and never
// with a half-checked one. A bare host name is accepted, since fromUserInput supplies the missing
// http.
bool DireccionWebEmpresa(const QString &texto, QUrl &url)
{
    // Only web addresses: a path or another scheme would run whatever the desktop maps it to.
    const QString t = texto.trimmed();
    url = QUrl();
    // Anything that looks like a file is turned down before parsing, because fromUserInput can
    // turn a path into a file address. The last test catches drive paths such as C:\datos.
    if (t.isEmpty() || t.startsWith(u'/') || t.startsWith(u'\\') || t.startsWith(u'.')
        || t.contains(QStringLiteral(":\\")))
        return false;
    const QUrl u = QUrl::fromUserInput(t);
    const QString esquema = u.scheme().toLower();
    // The host test turns down text that parses but names no server, and the scheme test turns
    // down ftp, file and the rest. The scheme was lowered first, so "HTTP" passes too.
    if (!u.isValid() || u.host().isEmpty()
        || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return false;
    url = u;
    return true;
}

// The order matters: ConfigurarFormulario asks the actions whether they are enabled and works on
// the tabs, so both must exist by then. No company is loaded here; the caller does that with
// CargarIndice.
TFrmEmpresasABM::TFrmEmpresasABM(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmEmpresasABM"));
    setWindowTitle(QStringLiteral("Datos de Empresas"));
    const auto accion = [this](const char *nombre) {
        return CrearControl<QAction>(this, nombre, QLatin1String(nombre));
    };
    // These actions have no handler connected here. They serve as switches: ConfigurarFormulario
    // shows or hides four tabs and enables the special price list according to them.
    ActEmpresasZonasDatos = accion("ActEmpresasZonasDatos");
    ActEmpresasLugaresEntrega = accion("ActEmpresasLugaresEntrega");
    ActEmpresasUsaDatosAdicionales = accion("ActEmpresasUsaDatosAdicionales");
    ActEmpGuardaDocumentos = accion("ActEmpGuardaDocumentos");
    ActArticulosListasDePreciosEspeciales = accion("ActArticulosListasDePreciosEspeciales");
    Construir();
    ConfigurarFormulario();
}

// Disconnects each child, at any depth, from this form. That covers the lambdas too, because they
// were connected with the form as their context object.
TFrmEmpresasABM::~TFrmEmpresasABM()
{
    // The boxes die after this part of the form: their last signals must not reach it.
    for (QObject *hijo : findChildren<QObject *>())
        hijo->disconnect(this);
}

void TFrmEmpresasABM::Construir()
{
    auto *raiz = new QVBoxLayout(this);

    // Header: code, id, names, navigation.
    auto *cab = new QGridLayout;
    DBEditCodigo = CrearEdit(this, "DBEditCodigo", 10);
    // editingFinished comes on Enter and on losing the focus, even when nothing was typed.
    // CodigoIngresado sorts those cases out with the box's modified flag.
    connect(DBEditCodigo, &QLineEdit::editingFinished, this, &TFrmEmpresasABM::CodigoIngresado);
    DBTxtId = new QLineEdit(this);
    DBTxtId->setReadOnly(true);
    DBTxtId->setMaximumWidth(100);
    EdNombre = CrearEdit(this, "EdNombre", 60);
    EdNombreFantasia = CrearEdit(this, "EdNombreFantasia", 40);
    for (auto *e : { EdNombre, EdNombreFantasia }) {
        connect(e, &QLineEdit::textEdited, this, &TFrmEmpresasABM::Modifico);
        // The capitals are applied only to a name the user has typed in, so tabbing through leaves
        // a stored name as it is. setText clears the modified flag, and the next editingFinished
        // then does nothing.
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (e->isModified())
                e->setText(PrimeraLetraMayuscula(e->text()));
        });
    }
    LblCUITInvalido = new QLabel(QStringLiteral("Número de CUIT inválido"), this);
    LblCUITInvalido->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    cab->addWidget(new QLabel(QStringLiteral("Código :"), this), 0, 0);
    cab->addWidget(DBEditCodigo, 0, 1);
    cab->addWidget(DBTxtId, 0, 2);
    cab->addWidget(LblCUITInvalido, 0, 3);
    cab->addWidget(new QLabel(QStringLiteral("Razón Social :"), this), 1, 0);
    cab->addWidget(EdNombre, 1, 1, 1, 3);
    cab->addWidget(new QLabel(QStringLiteral("Nombre de Fantasía :"), this), 2, 0);
    cab->addWidget(EdNombreFantasia, 2, 1, 1, 3);
    auto *nav = new QHBoxLayout;
    CrearNavegacionPorPasos(this, nav, { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo },
        [this](int paso) { Navegar(paso); },
        { QStringLiteral("Primera Empresa"), QStringLiteral("Empresa anterior [RePág]"),
            QStringLiteral("Empresa siguiente [AvPág]"), QStringLiteral("Última Empresa") });
    BtnBuscar = CrearBotonAccion(this, QStringLiteral("&Buscar [F3]"), &TFrmEmpresasABM::Buscar);
    BtnAltaRapida
        = CrearBotonAccion(this, QStringLiteral("Alta Rápida"), &TFrmEmpresasABM::AltaRapida);
    nav->addWidget(BtnBuscar);
    nav->addWidget(BtnAltaRapida);
    nav->addStretch();
    cab->addLayout(nav, 0, 4, 3, 1);
    cab->setColumnStretch(3, 1);
    raiz->addLayout(cab);

    PageControl = new QTabWidget(this);
    raiz->addWidget(PageControl, 1);
    TabGenerales = ConstruirGenerales();
    TabContacto = ConstruirContacto();
    TabFacturacion = ConstruirFacturacion();
    TabComisiones = ConstruirComisiones();
    TabImpuestos = ConstruirImpuestos();
    TabZonas = ConstruirZonasLogistica(true);
    TabLogistica = ConstruirZonasLogistica(false);
    TabDocumentos = ConstruirDocumentos();
    TabAdicionales = ConstruirAdicionales();
    PageControl->addTab(TabGenerales, QStringLiteral("Datos &Generales"));
    PageControl->addTab(TabContacto, QStringLiteral("Contacto"));
    PageControl->addTab(TabFacturacion, QStringLiteral("Datos de Facturación"));
    PageControl->addTab(TabComisiones, QStringLiteral("Comisiones"));
    PageControl->addTab(TabImpuestos, QStringLiteral("Impuestos"));
    PageControl->addTab(TabZonas, QStringLiteral("Zonas"));
    PageControl->addTab(TabLogistica, QStringLiteral("Logística"));
    PageControl->addTab(TabDocumentos, QStringLiteral("Documentos"));
    PageControl->addTab(TabAdicionales, QStringLiteral("Datos Adicionales"));
    // The labour fields are brought up to date each time the user enters this tab; switching to
    // another one does nothing.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentWidget() == TabAdicionales)
            ActualizarSituacionLaboral();
    });

    // Buttons.
    auto *pie1 = new QHBoxLayout;
    BtnGrabar = CrearBotonAccion(this, QStringLiteral("&Grabar [F2]"), &TFrmEmpresasABM::Grabar);
    BtnBorrar = CrearBotonAccion(this, QStringLiteral("&Borrar"), &TFrmEmpresasABM::Borrar);
    BtnMensajes = CrearBotonAccion(this, QStringLiteral("&Mensajes (F5)"), [this] {
        // click(), which the function key uses, ignores a disabled button but still works on a
        // hidden one. Testing isHidden keeps F5 from opening what the user cannot see; the
        // discount and commission buttons do the same for F6 and F7.
        if (BtnMensajes->isEnabled() && !BtnMensajes->isHidden())
            MostrarABMMensajesEmpresa(E);
    });
    BtnDescuentos = CrearBotonAccion(this, QStringLiteral("&Descuentos (F6)"), [this] {
        if (BtnDescuentos->isEnabled() && !BtnDescuentos->isHidden())
            MostrarDescuentosEmpresa(E);
    });
    BtnComisiones = CrearBotonAccion(this, QStringLiteral("&Comisiones (F7)"), [this] {
        if (BtnComisiones->isEnabled() && !BtnComisiones->isHidden())
            MostrarComisionesEmpresa(E);
    });
    BtnCtaCte = CrearBotonAccion(this, QStringLiteral("&Cta.Cte (F8)"), [this] {
        if (BtnCtaCte->isEnabled())
            ServiciosExternosEmpresas().MostrarCtaCteEmpresa(E);
    });
    BtnComprobantes = CrearBotonAccion(
        this, QStringLiteral("&Compro.(Ctrl+F2)"), &TFrmEmpresasABM::MostrarComprobantes);
    BtnCheques = CrearBotonAccion(this, QStringLiteral("Cheques"),
        [this] { ServiciosExternosEmpresas().MostrarChequesEmpresa(E, 0); });
    auto *menuCheques = new QMenu(BtnCheques);
    // The number is the mode handed to the cheques window. Mode 0 is also the one the button's own
    // handler uses.
    const std::pair<const char *, int> cheques[]
        = { { "En Cartera", 0 }, { "Por Fecha Recibido", 1 }, { "Por Fecha Depósito", 2 } };
    // The mode is copied into the lambda by name because C++17 does not allow a structured binding
    // to be captured directly. A reference would not do, as the array is gone by the time the user
    // picks an entry.
    for (const auto &[texto, modo] : cheques)
        menuCheques->addAction(QString::fromUtf8(texto), this,
            [this, modo = modo] { ServiciosExternosEmpresas().MostrarChequesEmpresa(E, modo); });
    BtnCheques->setMenu(menuCheques);
    BtnRiesgo = CrearBotonAccion(this, QStringLiteral("Riesgo Financiero"),
        [this] { ServiciosExternosEmpresas().MostrarRiesgoFinancieroEmpresa(E); });
    // The sheet gets just the id and reads the company from the database, so edits that have not
    // been saved do not appear on it.
    BtnImprimir = CrearBotonAccion(
        this, QStringLiteral("&Imprimir Ficha"), [this] { ImprimirDatosEmpresa(IdEmp, false); });
    // Closes without asking about unsaved changes; MostrarDatosEmpresa asks once the dialog has
    // returned.
    BtnSalir = CrearBotonAccion(this, QStringLiteral("&Salir"), [this] { reject(); });
    for (auto *b : { BtnGrabar, BtnBorrar, BtnMensajes, BtnDescuentos, BtnComisiones, BtnCtaCte })
        pie1->addWidget(b);
    pie1->addStretch();
    auto *pie2 = new QHBoxLayout;
    for (auto *b : { BtnComprobantes, BtnCheques, BtnRiesgo, BtnImprimir })
        pie2->addWidget(b);
    pie2->addStretch();
    pie2->addWidget(BtnSalir);
    raiz->addLayout(pie1);
    raiz->addLayout(pie2);
    auto *estado = new QHBoxLayout;
    LblEstado = new QLabel(this);
    LblDisponibles = new QLabel(this);
    estado->addWidget(LblEstado, 1);
    estado->addWidget(LblDisponibles);
    raiz->addLayout(estado);
    resize(1020, 660);
    // Comes last because binding takes the control pointers as they are now, and the tab builders
    // above are what fill them in.
    EnlazarControles();
}

// Makes a box whose edits count as changes. textEdited is raised by typing and not by setText, so
// filling the box from the record does not mark it as modified.
QLineEdit *TFrmEmpresasABM::EditDato(const char *nombre, int largo)
{
    auto *e = CrearEdit(this, nombre, largo);
    connect(e, &QLineEdit::textEdited, this, &TFrmEmpresasABM::Modifico);
    return e;
}

// The list counterpart of EditDato: activated comes from a choice by the user, not from a change
// of index in code.
QComboBox *TFrmEmpresasABM::ComboDato(const char *nombre)
{
    auto *c = CrearCombo(this, nombre);
    connect(c, &QComboBox::activated, this, &TFrmEmpresasABM::Modifico);
    return c;
}

QWidget *TFrmEmpresasABM::ConstruirGenerales()
{
    auto *w = new QWidget(this);
    auto *l = new QGridLayout(w);
    // Destino refers to the member pointer itself, so assigning through it fills EdHorario,
    // EdDireccion and the others. The same table form is used for the billing tab.
    for (const TEditFila &e : { TEditFila { EdHorario, "EdHorario", 30 },
             { EdDireccion, "EdDireccion", 60 }, { EdCodPostal, "EdCodPostal", 10 },
             { EdRubro, "EdRubro", 20 }, { EdCUIT, "EdCUIT", 20 }, { EdTelefono, "EdTelefono", 20 },
             { EdFAX, "EdFAX", 15 }, { EdLimite, "EdLimite", 20 } })
        e.Destino = EditDato(e.Nombre, e.Largo);
    CboClase = ComboDato("CboClase");
    CboProvincia = ComboDato("CboProvincia");
    CboLocalidad = ComboDato("CboLocalidad");
    // Editable, so a locality missing from the postal code list can still be typed. Typing does
    // not raise activated, which is why the inner edit is connected to Modifico as well.
    CboLocalidad->setEditable(true);
    CboLocalidad->lineEdit()->setMaxLength(60);
    connect(CboLocalidad->lineEdit(), &QLineEdit::textEdited, this, &TFrmEmpresasABM::Modifico);
    CboTipoDoc = ComboDato("CboTipoDoc");
    CboCondIVA = ComboDato("CboCondIVA");
    CboPais = ComboDato("CboPais");
    CboCategoria = ComboDato("CboCategoria");
    CboEstado = ComboDato("CboEstado");
    ChkCuentaCC = new QCheckBox(QStringLiteral("Tiene Cuenta Corriente"), w);
    ChkTieneMensaje = new QCheckBox(QStringLiteral("Activa Mensaje"), w);
    for (auto *c : { ChkCuentaCC, ChkTieneMensaje })
        connect(c, &QCheckBox::clicked, this, &TFrmEmpresasABM::Modifico);
    // Only digits and '-' in the document box; its format and check when leaving it.
    EdCUIT->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), EdCUIT));
    connect(EdCUIT, &QLineEdit::editingFinished, this, [this] { CuitIngresado(EdCUIT); });
    // A new province brings a new list of localities. CargarLocalidades keeps the text already in
    // the box, so the locality stays until the user picks or types another.
    connect(CboProvincia, &QComboBox::activated, this, [this] {
        CargarLocalidades();
        Modifico();
    });
    connect(CboLocalidad, &QComboBox::activated, this, [this](int i) {
        const QString cp = CboLocalidad->itemData(i).toString();
        // A locality without a postal code leaves the box as it was, so a code typed by hand is
        // not wiped out.
        if (!cp.isEmpty())
            EdCodPostal->setText(cp);
        Modifico();
    });
    LlenarCombo(CboTipoDoc,
        { QStringLiteral("SELECT Codigo, Descripcion FROM kztables.TipoDocumentos WHERE Activo") });
    LlenarCombo(CboCondIVA,
        { QStringLiteral("SELECT Tipo, Nombre FROM kztables.CondicionesIVAVur WHERE Activo") });
    LlenarComboPaises(CboPais);
    LlenarComboProvincias(CboProvincia);
    LlenarCombo(CboEstado,
        { QStringLiteral("SELECT Id_Estado, Nombre AS EstadoNombre FROM Estados"),
            QStringLiteral("WHERE (Id_Estado IN (20,45,47))") });
    BtnCategorias = new QPushButton(QStringLiteral("..."), w);
    BtnCategorias->setAutoDefault(false);
    connect(BtnCategorias, &QPushButton::clicked, this, [this] {
        // Goes in as the current category and comes back as the chosen one. With nothing selected
        // the item data is empty and this is 0.
        quint16 cat = quint16(CboCategoria->currentData().toInt());
        if (MostrarCategoriasEmpresa(QStringLiteral("Seleccione una Categoria"), true, cat)
            != QMessageBox::Ok)
            return;
        // The list is filled again before choosing, so that a category it did not hold until now
        // can be found. The query must stay the same as the one in ConfigurarFormulario, or the
        // list would change after using this button.
        LlenarCombo(CboCategoria,
            { QStringLiteral("SELECT Id_Categoria, Categoria FROM Empresas_Categorias"),
                QStringLiteral("WHERE (Estado = 20) ORDER BY Categoria") });
        enlacecampos::ElegirValor(CboCategoria, cat);
        // Needed because selecting an item in code does not raise activated, so the change would
        // otherwise go unnoticed and could not be saved.
        Modifico();
    });
    BtnMapa = new QPushButton(QStringLiteral("Ver en GoogleMaps"), w);
    BtnMapa->setAutoDefault(false);
    connect(BtnMapa, &QPushButton::clicked, this, [this] {
        // Looks at the loaded record and not at the box: an address typed but not yet saved is not
        // what the map gets.
        if (E.Direccion.trimmed().isEmpty()) {
            MsjError(QStringLiteral("No se ha determinado una dirección."));
            return;
        }
        ServiciosExternosEmpresas().MostrarMapaEmpresa(E);
    });

    // Two columns of rows side by side, each as long as its own.
    const auto columna = [w](const QList<TFilaForm> &filas) {
        auto *panel = new QWidget(w);
        DisponerFilas(panel, filas)->setContentsMargins(0, 0, 0, 0);
        return panel;
    };
    l->addWidget(columna({ { "Clase :", CboClase }, { "Dirección :", EdDireccion },
                     { "Provincia :", CboProvincia }, { "Localidad :", CboLocalidad },
                     { "Cod. Postal :", EdCodPostal }, { "País :", CboPais },
                     { "Horario :", EdHorario }, { "Rubro :", EdRubro } }),
        0, 0);
    l->addWidget(
        columna({ { "Tipo Doc. :", CboTipoDoc }, { "Nro. Doc. :", EdCUIT },
            { "Condición IVA :", CboCondIVA }, { "Teléfono :", EdTelefono }, { "FAX :", EdFAX },
            TFilaForm("Categoría :", { CboCategoria, BtnCategorias }), { "Estado :", CboEstado },
            TFilaForm("", { ChkCuentaCC, new QLabel(QStringLiteral("Límite :"), w), EdLimite }),
            TFilaForm::Ancho(ChkTieneMensaje), TFilaForm::Ancho(BtnMapa) }),
        0, 1);
    l->setRowStretch(1, 1);
    return w;
}

// Contacts are captioned from 1 but telephones from 2, because the first telephone is on the
// general tab. EnlazarControles follows the same shift: EdTel[0] goes with Telefono2 and EdTel[2]
// with Telefono4.
QWidget *TFrmEmpresasABM::ConstruirContacto()
{
    auto *w = new QWidget(this);
    QList<TFilaForm> filas;
    for (int i = 0; i < 4; ++i) {
        EdContacto[i] = EditDato("EdContacto", 60);
        filas.append(TFilaForm(QStringLiteral("Contacto %1 :").arg(i + 1), EdContacto[i]));
    }
    for (int i = 0; i < 3; ++i) {
        EdTel[i] = EditDato("EdTel", 20);
        filas.append(TFilaForm(QStringLiteral("Teléfono %1 :").arg(i + 2), EdTel[i]));
    }
    EdEMail = EditDato("EdEMail", 120);
    EdPaginaWeb = EditDato("EdPaginaWeb", 40);
    BtnPaginaWeb = new QPushButton(QStringLiteral("Abrir"), w);
    connect(BtnPaginaWeb, &QPushButton::clicked, this, [this] {
        QUrl url;
        if (EdPaginaWeb->text().trimmed().isEmpty())
            return;
        // The browser is handed the address that DireccionWebEmpresa built, not the raw text. An
        // empty box does nothing, without a message.
        if (!DireccionWebEmpresa(EdPaginaWeb->text(), url)) {
            MsjError(QStringLiteral("La página web debe ser una dirección http o https."));
            return;
        }
        QDesktopServices::openUrl(url);
    });
    EdCuentaBancaria = EditDato("EdCuentaBancaria", 30);
    BtnValidarCBU = new QPushButton(QStringLiteral("Chequear si es CBU Válido"), w);
    // Checks on request and just reports the result. Neither answer changes the record or stops it
    // from being saved.
    connect(BtnValidarCBU, &QPushButton::clicked, this, [this] {
        if (ValidarCBU(EdCuentaBancaria->text().trimmed()))
            MsjInformacion(QStringLiteral("CBU válido."));
        else
            MsjError(QStringLiteral("CBU inválido."));
    });
    BtnBCRA = new QPushButton(QStringLiteral("Info BCRA Web"), w);
    connect(BtnBCRA, &QPushButton::clicked, this, [this] {
        if (ValidarCUIT(EdCUIT->text(), true))
            ServiciosExternosEmpresas().MostrarSituacionBCRA(SoloNumeros(EdCUIT->text()));
    });
    for (auto *b : { BtnPaginaWeb, BtnValidarCBU, BtnBCRA })
        b->setAutoDefault(false);
    filas += { { "E-Mail :", EdEMail }, TFilaForm("Página Web :", { EdPaginaWeb, BtnPaginaWeb }),
        TFilaForm("Cta.Bancaria / CBU :", { EdCuentaBancaria, BtnValidarCBU }),
        TFilaForm::Ancho(BtnBCRA) };
    DisponerFilas(w, filas);
    return w;
}

QWidget *TFrmEmpresasABM::ConstruirFacturacion()
{
    auto *w = new QWidget(this);
    EdRecargo = EditDato("EdRecargo", 10);
    EdDescuento = EditDato("EdDescuento", 8);
    // The plus sign is allowed so that a chain such as 10+5 can be entered. For the same reason
    // the box is bound as text and not as an amount.
    EdDescuento->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9+.,]*")), EdDescuento));
    for (const TEditFila &e : { TEditFila { EdObservaciones, "EdObservaciones", 40 },
             { EdExpreso, "EdExpreso", 80 }, { EdCodProveedor, "EdCodProveedor", 30 } })
        e.Destino = EditDato(e.Nombre, e.Largo);
    CboTipoPrecio = ComboDato("CboTipoPrecio");
    CboDivisa = ComboDato("CboDivisa");
    CboCondPago = ComboDato("CboCondPago");
    CboListaEspecial = ComboDato("CboListaEspecial");
    LlenarCombo(CboTipoPrecio, { QStringLiteral("SELECT Tipo, Nombre FROM TipoDePrecios") });
    LlenarCombo(CboDivisa,
        { QStringLiteral(
            "SELECT Codigo, Nombre FROM Divisas WHERE NOT(Estado = 3)AND NOT(Estado = 22)") });
    LlenarCombo(CboCondPago,
        { QStringLiteral(
            "SELECT Id_CondicionPago, Descripcion FROM CondicionesPago WHERE (Estado = 20)") });
    BtnListaEspecial = new QPushButton(QStringLiteral("..."), w);
    BtnListaEspecial->setAutoDefault(false);
    connect(BtnListaEspecial, &QPushButton::clicked, this, [this] {
        qint64 lista = 0;
        if (!ServiciosExternosEmpresas().MostrarPreciosEspeciales(IdEmp, lista) || lista == 0)
            return;
        CargarControles(); // the list may be new
        enlacecampos::ElegirValor(CboListaEspecial, lista);
        Modifico();
    });
    // The special price list and its button share the row its caption (which hides with them)
    // names.
    auto *lista = new QWidget(w);
    auto *hl = new QHBoxLayout(lista);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(CboListaEspecial, 1);
    hl->addWidget(BtnListaEspecial);
    LblListaEspecial = new QLabel(QStringLiteral("Precio Especial :"), w);
    DisponerFilas(w,
        { { "Recargo % :", EdRecargo }, { "Descuento :", EdDescuento },
            { "Tipo de Precio :", CboTipoPrecio }, { "Divisa :", CboDivisa },
            { "Condición de Pago :", CboCondPago }, { "Observaciones :", EdObservaciones },
            { "Expreso :", EdExpreso }, { "Cod. Proveedor :", EdCodProveedor },
            { LblListaEspecial, lista } });
    return w;
}

// Builds one panel per role. The letters V, O and G tell AsignarEmpresa and QuitarEmpresaAsignada
// which of the three they act on.
QWidget *TFrmEmpresasABM::ConstruirComisiones()
{
    auto *w = new QWidget(this);
    auto *l = new QVBoxLayout(w);
    // The company assigned in that role: its name, "..." to pick one and "Quitar" to clear it.
    const auto asignada
        = [this](QLineEdit *&nombre, QPushButton *&elegirBtn, QPushButton *&quitar, char cual) {
              // The three pointer parameters are references to members, so each call fills the
              // fields of its own role. The letter is captured by value because the handlers run
              // long after this builder has returned.
              nombre = new QLineEdit(this);
              nombre->setReadOnly(true);
              elegirBtn = new QPushButton(QStringLiteral("..."), this);
              quitar = new QPushButton(QStringLiteral("Quitar"), this);
              for (auto *b : { elegirBtn, quitar })
                  b->setAutoDefault(false);
              ConectarClics(this,
                  { { elegirBtn, [this, cual] { AsignarEmpresa(cual); } },
                      { quitar, [this, cual] { QuitarEmpresaAsignada(cual); } } });
              return TFilaForm("", { nombre, elegirBtn, quitar });
          };
    // Made in the order the tab key walks them.
    const TFilaForm vendedor = asignada(EdVendedor, BtnVendedor, BtnQuitarVendedor, 'V');
    EdComisionVenta = EditDato("PorcComisionVenta", 20);
    EdSueldo = EditDato("SueldoTransporte", 20);
    PnlVendedor = GrupoFilas(w, "PnlVendedor", QStringLiteral("Vendedor"),
        { vendedor, { "Comisión % :", EdComisionVenta }, { "Sueldo :", EdSueldo } });
    const TFilaForm cobrador = asignada(EdCobrador, BtnCobrador, BtnQuitarCobrador, 'O');
    EdComisionCobrador = EditDato("ComisionCobrador", 20);
    PnlCobrador = GrupoFilas(w, "PnlCobrador", QStringLiteral("Cobrador"),
        { cobrador, { "Comisión % :", EdComisionCobrador } });
    const TFilaForm garante = asignada(EdGarante, BtnGarante, BtnQuitarGarante, 'G');
    EdInteres = EditDato("Interes", 20);
    PnlGarante = GrupoFilas(
        w, "PnlGarante", QStringLiteral("Garante"), { garante, { "Interés % :", EdInteres } });
    for (QWidget *panel : std::initializer_list<QWidget *> { PnlVendedor, PnlCobrador, PnlGarante })
        l->addWidget(panel);
    l->addStretch();
    return w;
}

// Fits the finished form to the user, the branch and the entity. It works on controls and tabs
// that Construir has already made, and fills the class and category lists the binding will later
// select from.
void TFrmEmpresasABM::ConfigurarFormulario()
{
    AplicarPermisos(this);
    if (OpcionSucursal("TodosLosCamposEnMayuscula"))
        EditsEnMayusculas(this);
    if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(
            this, DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
    DBTxtId->setVisible(EsSupervisor());
    const std::pair<QWidget *, QAction *> tabs[]
        = { { TabZonas, ActEmpresasZonasDatos }, { TabLogistica, ActEmpresasLugaresEntrega },
              { TabAdicionales, ActEmpresasUsaDatosAdicionales },
              { TabDocumentos, ActEmpGuardaDocumentos } };
    for (const auto &[tab, act] : tabs) {
        // indexOf gives -1 for a widget that is not in the tab control, so the tabs must have been
        // added before this point.
        const int i = PageControl->indexOf(tab);
        PageControl->setTabVisible(i, AccionHabilitada(act));
        PageControl->setTabEnabled(i, AccionHabilitada(act));
    }
    CboEstado->setEnabled(TienePerfil(SetOfByte { 1 }, false));
    for (QWidget *w : std::initializer_list<QWidget *> { BtnComisiones, BtnDescuentos, PnlGarante })
        AplicarPermisoSupervisor(w);
    // Changing the commission percentage is a permission of its own, apart from the one for
    // assigning the seller.
    EdComisionVenta->setEnabled(TienePermiso(kPermComisionVendedor, false));
    const bool listas = AccionHabilitada(ActArticulosListasDePreciosEspeciales);
    for (QWidget *w :
        std::initializer_list<QWidget *> { LblListaEspecial, CboListaEspecial, BtnListaEspecial })
        w->setEnabled(listas);
    // The gross-income registry panels, where the entity is an agent in that province.
    PnlArba->setVisible(EsAgentePercRet(true, 2, 2) || EsAgentePercRet(false, 2, 2));
    PnlAgip->setVisible(EsAgentePercRet(true, 2, 1) || EsAgentePercRet(false, 2, 1));
    CargarClasesEmpresaSistema(ClasesEmpresa(QStringLiteral("*")));
    // Cleared outside the connection test, so without a database the list ends up empty. Entries
    // read as letter and name, and the two types * and A are not offered for a company.
    CboClase->clear();
    if (DtModConectado())
        LlenarCombo(CboClase,
            { QStringLiteral("SELECT Tipo, CONCAT(Tipo, ' - ', Nombre) FROM ClasesEmpTMP"),
                QStringLiteral("WHERE NOT(Tipo IN ('*','A')) ORDER BY Orden") });
    LlenarCombo(CboCategoria,
        { QStringLiteral("SELECT Id_Categoria, Categoria FROM Empresas_Categorias"),
            QStringLiteral("WHERE (Estado = 20) ORDER BY Categoria") });
    ActualizarDisponibles();
}

void TFrmEmpresasABM::ActualizarDisponibles()
{
    LblDisponibles->setText(QStringLiteral("Empresas Disponibles : %1").arg(CantidadEmpresas()));
}

// The common entry point for edits. It ignores changes made while a record is being put on screen,
// and does nothing when no company is loaded, as there would be no row to save to.
void TFrmEmpresasABM::Modifico()
{
    if (m_cargando || IdEmp == 0)
        return;
    m_modificado = true;
    BtnGrabar->setEnabled(true);
}

// Makes idEmpresa the current company and returns whether it was found. E is blanked first, so id
// 0 or an unknown id leaves an empty form with IdEmp at 0. Unsaved edits are dropped without a
// question: a caller that wants to keep them must save first. Calling it with the current id is
// how the form undoes edits.
bool TFrmEmpresasABM::CargarIndice(qint64 idEmpresa)
{
    IdEmp = 0;
    LimpiarRegistroEmpresa(E);
    if (idEmpresa != 0 && CargarEmpresa(EmpOrdXId, idEmpresa, E))
        IdEmp = E.IdEmpresa;
    m_modificado = false;
    m_auxModificado = false;
    // IdEmp must be final by now, because filling the controls uses it to read the company's own
    // price lists.
    CargarControles();
    HabilitarSegunEmpresa();
    return IdEmp != 0;
}

// Runs after each load. The buttons and the zones tab that act on a company are off when there is
// none.
void TFrmEmpresasABM::HabilitarSegunEmpresa()
{
    const bool hay = IdEmp != 0;
    for (QWidget *w : std::initializer_list<QWidget *> { BtnMensajes, BtnDescuentos, BtnComisiones,
             BtnCheques, BtnCtaCte, BtnComprobantes, BtnRiesgo, BtnBorrar, TabZonas, BtnImprimir })
        w->setEnabled(hay);
    // Saving stays off until an edit turns it on through Modifico or through a change of assigned
    // company.
    BtnGrabar->setEnabled(false);
    // Judges the number in the loaded record, so the warning does not follow what is being typed;
    // it is worked out again at the next load, for example after saving.
    LblCUITInvalido->setVisible(hay && !ValidarCUIT(E.CUIT, false));
}

// Fills the list for the selected province, with the postal code as the item's data for the
// handler that copies it to its box. Clearing the list also wipes the text, so it is saved before
// and put back after. The blocker keeps the list's own signals quiet meanwhile.
void TFrmEmpresasABM::CargarLocalidades()
{
    const QSignalBlocker bloqueo(CboLocalidad);
    const QString actual = CboLocalidad->currentText();
    CboLocalidad->clear();
    for (const TLocalidadCP &l : LocalidadesConCodigoPostal(CboProvincia->currentData().toInt()))
        CboLocalidad->addItem(l.Localidad, l.CodPostal);
    CboLocalidad->setEditText(actual);
}

// Pairs controls with column names once; CargarControles and LeerControles then use the same pairs
// in both directions. A new field needs an entry here or it is neither shown nor saved. The
// locality is not in the tables because it is free text and those two methods move it themselves.
void TFrmEmpresasABM::EnlazarControles()
{
    auto &en = m_enlace;
    const std::pair<QLineEdit *, const char *> textos[]
        = { { EdNombre, "Nombre" }, { EdNombreFantasia, "NombreFantasia" },
              { EdHorario, "Horario" }, { EdDireccion, "Direccion" }, { EdCodPostal, "CodPostal" },
              { EdRubro, "Rubro" }, { EdCUIT, "CUIT" }, { EdTelefono, "Telefono" },
              { EdFAX, "FAX" }, { EdContacto[0], "Contacto" }, { EdContacto[1], "Contacto2" },
              { EdContacto[2], "Contacto3" }, { EdContacto[3], "Contacto4" },
              { EdTel[0], "Telefono2" }, { EdTel[1], "Telefono3" }, { EdTel[2], "Telefono4" },
              { EdEMail, "EMail" }, { EdPaginaWeb, "PaginaWeb" },
              { EdCuentaBancaria, "CuentaBancaria" }, { EdDescuento, "Descuento" },
              { EdObservaciones, "Observaciones" }, { EdExpreso, "Expreso" },
              { EdCodProveedor, "CodigoParaElCliente" }, { EdNroIngBrutos, "NroIngBrutos" } };
    for (const auto &[control, columna] : textos)
        en.Texto(control, columna);
    // Percentages and amounts: at least two decimals on screen.
    const std::pair<QLineEdit *, const char *> importes[]
        = { { EdLimite, "LimiteCtaCte" }, { EdRecargo, "Recargo" },
              { EdComisionVenta, "PorcComisionVenta" }, { EdSueldo, "SueldoTransporte" },
              { EdComisionCobrador, "ComisionCobrador" }, { EdInteres, "Interes" } };
    for (const auto &[control, columna] : importes)
        en.Importe(control, columna, 2);
    const std::pair<QComboBox *, const char *> listas[] = { { CboClase, "Clase" },
        { CboProvincia, "CodigoProvincia" }, { CboTipoDoc, "TipoDocumento" },
        { CboCondIVA, "CodCondIVA" }, { CboPais, "Id_Pais" }, { CboCategoria, "Id_Categoria" },
        { CboEstado, "Estado" }, { CboTipoPrecio, "TipoPrecio" }, { CboDivisa, "Divisa" },
        { CboCondPago, "Id_CondicionPago" }, { CboListaEspecial, "Id_ListaEspecial" },
        { CboTIngBrutos, "TIngBrutos" } };
    for (const auto &[control, columna] : listas)
        en.Lista(control, columna);
    en.Casilla(ChkCuentaCC, "CuentaCC");
    en.Casilla(ChkTieneMensaje, "TieneMensaje");
}

// Puts E on screen. m_cargando stays on from the first line to the last, so nothing set here
// counts as an edit.
void TFrmEmpresasABM::CargarControles()
{
    m_cargando = true;
    const TREmpresa &e = E;
    DBEditCodigo->setText(e.Codigo.trimmed());
    DBEditCodigo->setModified(false);
    DBTxtId->setText(e.IdEmpresa ? QString::number(e.IdEmpresa) : QString());
    // The company's own special price lists, before the binding stands the list on its value.
    LlenarCombo(CboListaEspecial,
        { QStringLiteral("SELECT NULL, 'Sin precios especiales'"), QStringLiteral("UNION"),
            QStringLiteral("SELECT Id_ListaPrecioEsp, CONCAT(NroLista,' - ', Descripcion) FROM "
                           "ListasPreciosEspeciales"),
            QStringLiteral("WHERE (Id_Empresa = :emp)AND NOT(Estado = 22)") },
        false,
        [this](platform::Query &q) { q.paramByName(QStringLiteral("emp")).setAsInteger(IdEmp); });
    m_enlace.Cargar(e);
    EdCUIT->setModified(false);
    // Must follow the binding, which selects the province this list depends on. CargarLocalidades
    // keeps the text in the box, which at this moment may still be the previous company's, so the
    // next line replaces it with the stored one.
    CargarLocalidades();
    CboLocalidad->setEditText(e.Localidad);
    ActualizarPanelComisiones();
    CargarConstancias();
    CargarPadrones();
    CargarExenciones();
    CargarZonas();
    CargarLugares();
    CargarDocumentos();
    CargarAdicionales();
    m_cargando = false;
}

// Overwrites only what has a control. Grabar passes a copy of E, so the other fields, among them
// the assigned seller, collector and guarantor, reach the update with the values E holds.
void TFrmEmpresasABM::LeerControles(TREmpresa &e) const
{
    m_enlace.Leer(e);
    // The province's name goes with its code; without one the stored name stays.
    e.Provincia = e.CodigoProvincia != 0 ? CboProvincia->currentText().trimmed() : e.Provincia;
    e.Localidad = CboLocalidad->currentText().trimmed();
}

// Formats and checks the document number when the user leaves the box. A number that fails gets a
// notice but stays in the box, and saving is not blocked.
void TFrmEmpresasABM::CuitIngresado(QLineEdit *ed)
{
    if (m_cargando || !ed->isModified() || IdEmp == 0)
        return;
    // Cleared before any message appears: the message takes the focus, and a second
    // editingFinished would otherwise repeat the check.
    ed->setModified(false);
    const int tipo = CboTipoDoc->currentData().toInt();
    // Just these two document types get their number rewritten in the standard layout; for others
    // the text stays as typed.
    if (tipo == 80 || tipo == 86)
        ed->setText(FormatearCUIT(ed->text()));
    if (!ValidarCUIT(ed->text(), false))
        MsjInformacion(QStringLiteral("El Nro de C.U.I.T. no es Válido."));
}

// Writes the main record, the additional data or both, depending on which flag is set. Returns
// true only when the writes needed went through and the record was loaded again.
bool TFrmEmpresasABM::Grabar()
{
    // F2 calls this method directly, so the button's state is tested here and not left to the
    // button.
    if (!BtnGrabar->isEnabled() || IdEmp == 0)
        return false;
    if (!TienePermiso(kPermModificar, true)) {
        CargarIndice(IdEmp); // refused: the edits are discarded and nothing is written
        return false;
    }
    // A copy, so that a failed update leaves E as it was. The edits then remain on screen and the
    // button stays enabled for another try.
    TREmpresa e = E;
    LeerControles(e);
    // Keeps the day and drops the time: 45000.75 becomes 45000.
    e.FechaCambioDatos = std::floor(GetFechaHoraServidor());
    if (m_modificado && !ActualizarEmpresa(e))
        return false;
    if (m_auxModificado && !GrabarAdicionales())
        return false;
    // When just the additional data changed, the main update was skipped and the date of change
    // with it, so it is stored on its own.
    if (!m_modificado)
        ActualizarFechaCambioDatosEmpresa(IdEmp, e.FechaCambioDatos);
    // Reads back what was stored, and in doing so clears both flags and turns the save button off
    // again.
    CargarIndice(IdEmp);
    return true;
}

// Goes from the cheapest test to the final action: a company loaded, permission, no documents, the
// user's confirmation, whose default answer is no. F4 comes straight here, hence the test for a
// hidden button.
void TFrmEmpresasABM::Borrar()
{
    if (IdEmp == 0 || BtnBorrar->isHidden() || !TienePermiso(kPermBorrar, true))
        return;
    if (ServiciosExternosEmpresas().ContarComprobantesEmpresa(qint32(IdEmp), {}, {}, 0, 0) > 0) {
        MsjInformacion(QStringLiteral("La empresa posee comprobantes, imposible de eliminar."));
        return;
    }
    if (!MsjConfirmacionDefectoNo(
            QStringLiteral("¿Borra Código : ") + E.Codigo.trimmed() + QStringLiteral("?")))
        return;
    if (!MarcarEliminadoDtMod(
            "Empresas", "Id_Empresa", IdEmp, QStringLiteral("No se pudo eliminar la Empresa")))
        return;
    // Logged once the deletion has gone through; a refusal or a failure above returns before this
    // line.
    RegistrarLogUsuario(QStringLiteral("Eliminó Empresa"), QStringLiteral("EMPRESAS"), IdEmp, 22);
    ActualizarDisponibles();
    // Starts at 0, so if no company is left to move to, CargarIndice gets 0 and blanks the form.
    qint64 primera = 0;
    PrimeraEmpresa(primera);
    CargarIndice(primera);
}

// Steps are -2 for the first company, 2 for the last, -1 for the previous and any other value for
// the next. Previous and next are counted from the code of the loaded company, not from the text
// in the code box.
void TFrmEmpresasABM::Navegar(int hacia)
{
    qint64 id = 0;
    bool hallada = false;
    switch (hacia) {
    case -2:
        hallada = PrimeraEmpresa(id);
        break;
    case 2:
        hallada = UltimaEmpresa(id);
        break;
    case -1:
        hallada = AnteriorEmpresa(E.Codigo, id);
        break;
    default:
        hallada = SiguienteEmpresa(E.Codigo, id);
        break;
    }
    // At either end of the list the form stays where it is. As this is tested before the question,
    // the user is not asked to save for a move that does not happen.
    if (!hallada || id == 0)
        return;
    if (m_modificado || m_auxModificado) {
        // Answering no discards the edits, because the load that follows resets both change flags.
        if (MsjConfirmacion(QStringLiteral("Desea guardar las modificaciones realizadas?")))
            Grabar();
    }
    CargarIndice(id);
}

// Takes the user to the company whose code was typed. Text that was not edited, is empty or equals
// the current code is ignored.
void TFrmEmpresasABM::CodigoIngresado()
{
    const QString codigo = DBEditCodigo->text().trimmed();
    if (m_cargando || !DBEditCodigo->isModified() || codigo.isEmpty()
        || codigo == E.Codigo.trimmed())
        return;
    // Cleared before the messages below, which take the focus and would otherwise cause the same
    // code to be handled twice.
    DBEditCodigo->setModified(false);
    qint64 id = 0;
    if (GetIdEmpresaXCodigo(codigo, id) && id != 0) {
        CargarIndice(id);
        return;
    }
    // With companies on file an unknown code is treated as a typing error, and the current code
    // goes back into the box. Just when there are none at all does the code lead on to adding the
    // first one.
    if (CantidadEmpresas() > 0) {
        MsjInformacion(QStringLiteral("La Empresa \"") + codigo + QStringLiteral("\" no existe."));
        DBEditCodigo->setText(E.Codigo.trimmed());
        DBEditCodigo->setFocus();
        return;
    }
    AltaRapida();
    // The quick entry was refused or cancelled, so there is still no company and the typed code is
    // removed.
    if (IdEmp == 0) {
        DBEditCodigo->clear();
        DBEditCodigo->setFocus();
    }
}

// Adds a company in three steps: choose the class, fill in the quick form, load the result. Giving
// up at any step leaves the current company on screen.
void TFrmEmpresasABM::AltaRapida()
{
    if (!TienePermiso(kPermAlta, true))
        return;
    // Goes in as the classes on offer and comes back as the user's choice, which may hold more
    // than one.
    SetOfClasesEmpresas clases = ClasesEmpresa(QStringLiteral("CPV"));
    if (SeleccionarClaseEmpresa(clases) != QMessageBox::Ok || clases.vacio())
        return;
    QChar clase;
    // The quick form takes a single class, so the first one in the order C, P, V wins: a choice of
    // P and V gives P.
    for (QChar c : { QLatin1Char('C'), QLatin1Char('P'), QLatin1Char('V') })
        if (clase.isNull() && clases.contiene(c.toLatin1()))
            clase = c;
    if (clase.isNull())
        return;
    TREmpresa nueva;
    LimpiarRegistroEmpresa(nueva);
    if (MostrarAltaRapidaEmpresa(QString(), clase, nueva) != QMessageBox::Ok
        || nueva.IdEmpresa == 0)
        return;
    CargarIndice(nueva.IdEmpresa);
    ActualizarDisponibles();
    // The company must be loaded by now, since AsignarEmpresa works on E and IdEmp. The user can
    // still cancel the picker: this is a reminder, not a condition for adding the company.
    if (OpcionSucursal("VendedorObligatorio") && clase == QLatin1Char('C')) {
        MsjInformacion(QStringLiteral("Recuerde asignar un vendedor."));
        PageControl->setCurrentWidget(TabComisiones);
        AsignarEmpresa('V');
    }
    DBEditCodigo->setFocus();
}

// Looks through companies of any class. Cancelling, or returning without an id, leaves the form
// unchanged.
void TFrmEmpresasABM::Buscar()
{
    TREmpresa e;
    if (MostrarEmpresas(QString(), EmpOrdXCodigo, true, ClasesEmpresa(QStringLiteral("*")), e)
            != QMessageBox::Ok
        || e.IdEmpresa == 0)
        return;
    CargarIndice(e.IdEmpresa);
    DBEditCodigo->setFocus();
}

// Shows the three assignments from E, so code that changes one of them in E must call this
// afterwards. An id of 0 means nobody is assigned and leaves the box empty.
void TFrmEmpresasABM::ActualizarPanelComisiones()
{
    EdVendedor->setText(E.Id_Vendedor
            ? E.CodigoVendedor.trimmed() + QStringLiteral(" - ") + GetNombreEmpresa(E.Id_Vendedor)
            : QString());
    EdCobrador->setText(E.Id_Cobrador
            ? E.Cod_Cobrador.trimmed() + QStringLiteral(" - ") + GetNombreEmpresa(E.Id_Cobrador)
            : QString());
    EdGarante->setText(E.Id_Garante
            ? E.Cod_Garante.trimmed() + QStringLiteral(" - ") + GetNombreEmpresa(E.Id_Garante)
            : QString());
    const QChar clase = E.Clase;
    const bool c = clase == QLatin1Char('C');
    // Class C shows seller and collector, and the guarantor for supervisors. Class V shows the
    // seller panel with the picker disabled, and other classes show none. With no class, as on a
    // blank form, the panels stay as they were.
    if (!clase.isNull()) {
        PnlVendedor->setVisible(c || clase == QLatin1Char('V'));
        BtnVendedor->setEnabled(c);
        PnlCobrador->setVisible(c);
        PnlGarante->setVisible(c && EsSupervisor());
    }
    BtnQuitarVendedor->setEnabled(E.Id_Vendedor != 0);
    BtnQuitarCobrador->setEnabled(E.Id_Cobrador != 0);
    BtnQuitarGarante->setEnabled(E.Id_Garante != 0);
}

// Picks the company for one role and notes it in E. Nothing is written until Grabar, which starts
// from a copy of E and so carries the new id and code along. Only the seller needs a permission
// here.
void TFrmEmpresasABM::AsignarEmpresa(char cual)
{
    if (IdEmp == 0 || (cual == 'V' && !TienePermiso(kPermVendedor, true)))
        return;
    const QString titulo = cual == 'V' ? QStringLiteral("Seleccione un vendedor")
        : cual == 'O'                  ? QStringLiteral("Seleccione un cobrador")
                                       : QStringLiteral("Seleccione un garante");
    TREmpresa elegida;
    // The role letter is also the class filter of the picker, so role O offers companies of class
    // O. Changing the letters passed by the buttons would change the companies on offer.
    if (MostrarEmpresas(
            titulo, EmpOrdXNombre, false, ClasesEmpresa(QString(QLatin1Char(cual))), elegida)
            != QMessageBox::Ok
        || elegida.IdEmpresa == 0)
        return;
    if (cual == 'V') {
        E.Id_Vendedor = elegida.IdEmpresa;
        E.CodigoVendedor = elegida.Codigo;
    } else if (cual == 'O') {
        E.Id_Cobrador = elegida.IdEmpresa;
        E.Cod_Cobrador = elegida.Codigo;
    } else {
        E.Id_Garante = elegida.IdEmpresa;
        E.Cod_Garante = elegida.Codigo;
    }
    ActualizarPanelComisiones();
    // Set here because no control was edited: the name boxes are read-only and filling them raises
    // no textEdited.
    m_modificado = true;
    BtnGrabar->setEnabled(true);
}

// Clears one role in E after the user confirms; as with assigning, the change reaches the database
// when Grabar runs.
void TFrmEmpresasABM::QuitarEmpresaAsignada(char cual)
{
    if (IdEmp == 0)
        return;
    if (cual == 'V') {
        // The permission is tested before the question, so a user without it is not asked to
        // confirm something that will be refused.
        if (!TienePermiso(kPermVendedor, true)
            || !MsjConfirmacion(QStringLiteral("¿Elimina la asignación del Vendedor : ")
                + E.CodigoVendedor.trimmed() + u'?'))
            return;
        E.Id_Vendedor = 0;
        E.CodigoVendedor.clear();
        // The percentage goes back to a default amount along with the seller. Putting it in the
        // box is enough, since saving reads it from there.
        EdComisionVenta->setText(TImporte().toStringSistema(2));
    } else if (cual == 'O') {
        if (!MsjConfirmacion(QStringLiteral("¿Elimina la asignación del Cobrador : ")
                + E.Cod_Cobrador.trimmed() + u'?'))
            return;
        E.Id_Cobrador = 0;
        E.Cod_Cobrador.clear();
        EdComisionCobrador->setText(TImporte().toStringSistema(2));
    } else {
        if (!MsjConfirmacion(QStringLiteral("¿Elimina la asignación del Garante : ")
                + E.Cod_Garante.trimmed() + u'?'))
            return;
        E.Id_Garante = 0;
        E.Cod_Garante.clear();
    }
    ActualizarPanelComisiones();
    m_modificado = true;
    BtnGrabar->setEnabled(true);
}

void TFrmEmpresasABM::MostrarComprobantes()
{
    // Ctrl+F2 reaches this method without going through the button, so the button's state has to
    // be tested here.
    if (!BtnComprobantes->isEnabled() || !TienePermiso(kPermComprobantes, true))
        return;
    ServiciosExternosEmpresas().MostrarComprobantesEmpresa(E);
}

void TFrmEmpresasABM::keyPressEvent(QKeyEvent *ev)
{
    // The keys that step through records are tried first; a key they take goes no further.
    if (TeclaPasoRegistro(ev, [this](int paso) { Navegar(paso); }))
        return;
    const bool tomada = AtenderTecla(ev,
        { { Qt::Key_F2, Qt::ControlModifier, [this] { MostrarComprobantes(); } },
            { Qt::Key_F2, [this] { Grabar(); } },
            { Qt::Key_F3,
                [this] {
                    // Drops unsaved edits of the main record before searching, so if the search is
                    // cancelled the form shows the stored data.
                    if (m_modificado)
                        CargarIndice(IdEmp);
                    Buscar();
                } },
            { Qt::Key_F4, [this] { Borrar(); } }, { Qt::Key_F5, Qt::ControlModifier, [] {} },
            { Qt::Key_F5, [this] { BtnMensajes->click(); } },
            { Qt::Key_F6, [this] { BtnDescuentos->click(); } },
            { Qt::Key_F7, [this] { BtnComisiones->click(); } },
            { Qt::Key_F8, [this] { BtnCtaCte->click(); } }, { Qt::Key_F1, [] {} },
            { { Qt::Key_Return, Qt::Key_Enter }, [this] { focusNextChild(); } } });
    // Enter was given to focusNextChild above and does not get here, so it moves to the next field
    // and does not press a default button. Escape is not in the table and goes to QDialog, which
    // closes the form.
    if (!tomada)
        QDialog::keyPressEvent(ev);
}

// Opens the form on the given company, or on the first one when the id is 0, and waits until it is
// closed. The result is true only for a save made on closing; saves made while the form was open
// are not reported.
bool MostrarDatosEmpresa(qint64 idEmpresa)
{
    if (g_abierto) {
        MsjInformacion(QStringLiteral("El formulario Datos de Empresas, ya se encuentra abierto"));
        return false;
    }
    TFrmEmpresasABM frm;
    g_abierto = &frm;
    qint64 id = idEmpresa;
    if (id == 0)
        PrimeraEmpresa(id);
    frm.CargarIndice(id);
    frm.PageControl->setCurrentWidget(frm.TabGenerales);
    frm.exec();
    bool grabado = false;
    // exec has returned but the form is a local object, so its controls and flags can still be
    // read and saved. Without permission to modify the question is not asked and the edits are
    // dropped.
    if (frm.Modificado() && TienePermiso(kPermModificar, false)
        && MsjConfirmacion(QStringLiteral("Desea guardar las modificaciones realizadas?")))
        grabado = frm.Grabar();
    // Cleared on the way out so that the form can be opened again.
    g_abierto = nullptr;
    return grabado;
}
