/*
 * Fills a form from the current CuentasMail row and writes it back, and keeps voucher settings in
 * CuentasMailComprobantes. Moving to a row sets m_idComps, the settings row behind the second tab;
 * at 0 that tab's saves do nothing. Account fields wait for grabarCuenta, while the second tab's
 * check boxes and points of sale are stored at once and its template when the kind changes or the
 * account is saved. m_tipoComprobante indexes kTipos and picks the columns, which is why the
 * template is stored before it changes. Test and SmsMail load the account by id instead of reading
 * the controls.
 */
#include "integrations/correo/frmmailcuentasabm.h"

#include "foundation/casillasentabla.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "integrations/correo/cuentascorreo.h"
#include "integrations/correo/enviomail.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The kinds of the "Comprobantes" tab: caption and the column stems (the debit note's automatic
// and copy columns are spelled as the table has them); an empty copy column: the kind has none.
struct TTipoMail
{
    const char *Titulo;
    // Joined to "Envia", "AdjuntaPDF" and "Mensaje" to name three columns: "Remitos" gives
    // EnviaRemitos, AdjuntaPDFRemitos and MensajeRemitos. It also names the radio button, here
    // RBRemitos.
    const char *Columna;
    // A complete column name, not a stem: the debit note's cannot be built from its Columna.
    const char *Auto;
    const char *Vendedor;
};
// The position of an entry is also the id of its radio button and the value of m_tipoComprobante,
// so the order here is the order on screen.
const TTipoMail kTipos[] = {
    { "Facturas", "Facturas", "EnviaFacturasAuto", "EnviaFacturasAVendedor" },
    { "Notas de Debito", "NotasDeDebito", "EnviaNotasDeDeditoAuto", "EnviaNotasDeDeditoAVendedor" },
    { "Notas de Credito", "NotasDeCredito", "EnviaNotasDeCreditoAuto",
        "EnviaNotasDeCreditoAVendedor" },
    { "Remitos", "Remitos", "EnviaRemitosAuto", "EnviaRemitosAVendedor" },
    { "Presupuestos", "Presupuestos", "EnviaPresupuestosAuto", "EnviaPresupuestosAVendedor" },
    { "Pedidos", "Pedidos", "EnviaPedidosAuto", "EnviaPedidosAVendedor" },
    { "Recibos", "Recibos", "EnviaRecibosAuto", "EnviaRecibosAVendedor" },
    { "Orden de Pago", "OrdenDePago", "EnviaOrdenDePagoAuto", "" },
    { "Retenciones", "Retenciones", "EnviaRetencionesAuto", "" },
    { "Orden de Compra", "OrdenDeCompra", "EnviaOrdenDeCompraAuto", "" },
};

// Trimmed text of a field in the current record. A null, closed or empty table and a missing field
// all give an empty string, so the defaults of a new account can be built without checking each
// source.
QString actual(platform::Dataset *tabla, const char *campo)
{
    if (!tabla || !tabla->isActive() || tabla->isEmpty())
        return {};
    platform::Field *f = tabla->findField(QLatin1String(campo));
    return f ? f->asString().trimmed() : QString();
}

// The memo's text with the line breaks the templates are stored with.
QString textoMemo(const QPlainTextEdit *m)
{
    // The control separates lines with "\n" alone, so "a\nb" is stored as "a\r\nb". MostrarFila
    // and mostrarTipoComprobante do the reverse when they load a text.
    return PartirLineas(m->toPlainText()).join(QStringLiteral("\r\n"));
}

} // namespace

// Builds the query first, then the two tabs, and connects the signals last, so that filling the
// controls here does not set off their handlers.
TFrmMailCuentasABM::TFrmMailCuentasABM(QWidget *owner, bool modoABM, const SetOfByte &tipos)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM Cuentas de sistema"),
        { QStringLiteral("Id_CuentaMail"),
            { { QStringLiteral("CuentaMail"), QStringLiteral("Cuenta") },
                { QStringLiteral("Organizacion"), QStringLiteral("Organización") } } })
{
    setObjectName(QStringLiteral("FrmMailCuentasABM"));
    MyQCMail = CrearConsultaLectura(this, "MyQCMail");
    // The helper's query is opened up for editing, with CuentasMail as the table that receives the
    // changes.
    MyQCMail->setReadOnly(false);
    MyQCMail->setUpdatingTable(QStringLiteral("CuentasMail"));
    // When picking with the types {3} the added clause reads TipoCuenta IN (0,3). Maintenance, or
    // an empty set of types, goes without that clause.
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM CuentasMail") };
    // The list is made of numbers only; type 0 (general) serves every sending.
    if (!modoABM && !ConjuntoATexto(tipos).isEmpty())
        sql << QStringLiteral("WHERE (TipoCuenta IN (0,%1))").arg(ConjuntoATexto(tipos));
    sql << QStringLiteral("ORDER BY CuentaMail");
    MyQCMail->setSql(sql);
    AplicarFiltroSistema(0x23, {}, MyQCMail);
    Lista = MyQCMail;

    Pestanas = CrearControl<QTabWidget>(Panel, "Pestanas");
    auto *raiz = new QVBoxLayout(Panel);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Pestanas);

    auto *tabCuenta = new QWidget(Pestanas);
    CBTipoCuenta = CrearControl<QComboBox>(tabCuenta, "CBTipoCuenta");
    if (auto q = CrearConsultaLectura(this, "MyQTiposCMail")) {
        q->setSql({ QStringLiteral("SELECT TipoCuenta, Descripcion FROM CuentasMailTipos"),
            QStringLiteral("WHERE (Estado = 20) ORDER BY TipoCuenta") });
        q->open();
        // The type number travels as item data, so the rest of the form reads currentData and does
        // not depend on the position in the list.
        for (q->first(); !q->eof(); q->next())
            CBTipoCuenta->addItem(
                TextoCampo(*q, "Descripcion"), int(EnteroCampo(*q, "TipoCuenta")));
    }
    DBEditCuenta = CrearEdit(tabCuenta, "DBEditCuenta", 100);
    DBEditOrganizacion = CrearEdit(tabCuenta, "DBEditOrganizacion", 100);
    DBEditCC = CrearEdit(tabCuenta, "DBEditCC", 100);
    DBEditCCO = CrearEdit(tabCuenta, "DBEditCCO", 100);
    DBEditSMTP = CrearEdit(tabCuenta, "DBEditSMTP", 100);
    DBEditPuerto = CrearControl<QSpinBox>(tabCuenta, "DBEditPuerto");
    DBEditPuerto->setRange(1, 32767);
    ChkAutenticacion
        = new QCheckBox(QStringLiteral("Servidor SMTP requiere autenticación"), tabCuenta);
    ChkAutenticacion->setObjectName(QStringLiteral("ChkAutenticacion"));
    DBEditUsuario = CrearEdit(tabCuenta, "DBEditUsuario", 100);
    EditClave = CrearEdit(tabCuenta, "EditClave", 40);
    EditClave->setEchoMode(QLineEdit::Password);
    // The box is empty even when a password is stored; the placeholder tells the user that leaving
    // it so changes nothing.
    EditClave->setPlaceholderText(QStringLiteral("(sin cambios)"));
    ChkSinCifrado = new QCheckBox(
        QStringLiteral("Permite enviar sin cifrado (servidor sin STARTTLS)"), tabCuenta);
    ChkSinCifrado->setObjectName(QStringLiteral("ChkSinCifrado"));
    // Hiding the box is half of the rule; LeerControles also skips the column unless the user is a
    // supervisor.
    ChkSinCifrado->setVisible(EsSupervisor());
    DBEditAsunto = CrearEdit(tabCuenta, "DBEditAsunto", 100);
    MemoMensaje = CrearControl<QPlainTextEdit>(tabCuenta, "MemoMensaje");
    MemoPie = CrearControl<QPlainTextEdit>(tabCuenta, "MemoPie");
    DBEditLogo = CrearEdit(tabCuenta, "DBEditLogo", 200);
    ChkPredeterminada = CrearControl<QCheckBox>(
        tabCuenta, "ChkPredeterminada", QStringLiteral("Establecer como predeterminada"));
    DisponerFilas(tabCuenta,
        { { "Tipo de cuenta :", CBTipoCuenta }, { "Cuenta E-Mail :", DBEditCuenta },
            { "Organización :", DBEditOrganizacion }, { "Copia a :", DBEditCC },
            { "Copia oculta a :", DBEditCCO }, { "Servidor SMTP :", DBEditSMTP },
            { "Puerto :", DBEditPuerto }, TFilaForm::Ancho(ChkAutenticacion),
            { "Usuario :", DBEditUsuario }, { "Contraseña :", EditClave },
            TFilaForm::Ancho(ChkSinCifrado), { "Asunto :", DBEditAsunto },
            { "Mensaje :", MemoMensaje }, { "Pie :", MemoPie },
            { "Logo (sin http://) :", DBEditLogo }, TFilaForm::Ancho(ChkPredeterminada) });
    Pestanas->addTab(tabCuenta, QStringLiteral("Cuenta"));

    TabComprobantes = new QWidget(Pestanas);
    auto *grupo = CrearControl<QGroupBox>(
        TabComprobantes, "RGComprobantes", QStringLiteral("Grupo de comprobantes"));
    auto *radios = new QVBoxLayout(grupo);
    RGComprobantes = new QButtonGroup(this);
    // The index becomes the button's id, which idClicked later hands back as the new
    // m_tipoComprobante.
    for (int i = 0; i < int(std::size(kTipos)); ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(kTipos[i].Titulo), grupo);
        r->setObjectName(QStringLiteral("RB") + QLatin1String(kTipos[i].Columna));
        radios->addWidget(r);
        RGComprobantes->addButton(r, i);
    }
    // Agrees with the initial m_tipoComprobante of 0; this runs before the group is connected.
    RGComprobantes->button(0)->setChecked(true);
    // ChkEnvia gets no caption here because mostrarTipoComprobante writes one for each kind, such
    // as "Enviar Remitos".
    CrearCasillas(TabComprobantes,
        { { ChkEnvia, "ChkEnvia", QString() },
            { ChkAuto, "ChkAuto", QStringLiteral("Envia Automaticamente") },
            { ChkVendedor, "ChkVendedor", QStringLiteral("Enviar copia a Vendedor") },
            { ChkAdjuntaPDF, "ChkAdjuntaPDF", QStringLiteral("Adjunta PDF") } });
    MemoComprobante = CrearControl<QPlainTextEdit>(TabComprobantes, "MemoComprobante");
    LblPtosVta = CrearControl<QLabel>(TabComprobantes, "LblPtosVta");
    BtnAgregarPtoVta = CrearBoton(TabComprobantes, "BtnAgregarPtoVta", QStringLiteral("..."));
    BtnQuitarPtoVta = CrearBoton(TabComprobantes, "BtnQuitarPtoVta", QStringLiteral("Quitar"));
    DisponerFilas(TabComprobantes,
        { TFilaForm::Ancho(grupo), TFilaForm::Ancho(ChkEnvia), TFilaForm::Ancho(ChkAuto),
            TFilaForm::Ancho(ChkVendedor), TFilaForm::Ancho(ChkAdjuntaPDF),
            { "Mensaje :", MemoComprobante },
            { "Puntos de venta :", { LblPtosVta, BtnAgregarPtoVta, BtnQuitarPtoVta } } });
    Pestanas->addTab(TabComprobantes, QStringLiteral("Comprobantes"));

    auto *fila = CrearFilaBotones(this,
        { { BtnTest, "BtnTest", QStringLiteral("&Test") },
            { BtnSmsMail, "BtnSmsMail", QStringLiteral("Sms Mail") },
            { BtnVariables, "BtnVariables", QStringLiteral("Ver Variables de Mensajes") } });
    if (auto *botones = qobject_cast<QBoxLayout *>(PnlEditBtns->layout()))
        botones->addLayout(fila);
    // The gateway is a setting; without it there is nothing to test.
    BtnSmsMail->setVisible(EsSupervisor() && !IniSeccion.isEmpty()
        && !LeerIniTexto(QStringLiteral("Correo"), QStringLiteral("PasarelaSMS")).isEmpty());

    // The account's own save checks its fields first.
    disconnect(BtnGrabar, &QPushButton::clicked, nullptr, nullptr);
    ConectarClics(this,
        { { BtnGrabar, [this] { grabarCuenta(); } }, { BtnTest, &TFrmMailCuentasABM::Test },
            { BtnSmsMail, &TFrmMailCuentasABM::SmsMail },
            { BtnVariables, &TFrmMailCuentasABM::VerVariables },
            { BtnAgregarPtoVta, &TFrmMailCuentasABM::AgregarPtoVta },
            { BtnQuitarPtoVta, &TFrmMailCuentasABM::QuitarPtoVta } });
    // Follows changes of the box only; MostrarFila sets the same two states itself, since loading
    // an equal value emits no signal.
    connect(ChkAutenticacion, &QCheckBox::toggled, this, [this](bool on) {
        DBEditUsuario->setEnabled(on);
        EditClave->setEnabled(on);
    });
    // Connected after the list is filled, because adding the first item already changes the
    // current index.
    connect(CBTipoCuenta, &QComboBox::currentIndexChanged, this, [this] { tipoElegido(); });
    connect(RGComprobantes, &QButtonGroup::idClicked, this, [this](int id) {
        // The new button is already checked here but m_tipoComprobante still holds the old kind,
        // so the memo goes to the old kind's column. Changing the member first would store the
        // text under the wrong kind.
        GuardarMensajeComprobante();
        m_tipoComprobante = id;
        mostrarTipoComprobante();
    });
    // Uses clicked, not toggled: setChecked does not emit it, so showing a row or a kind writes
    // nothing back. The column comes as a function because it depends on the kind selected at the
    // time of the click.
    const auto marca = [this](QCheckBox *c, std::function<QString()> columna) {
        connect(c, &QCheckBox::clicked, this, [this, c, columna] { guardarMarca(c, columna()); });
    };
    marca(ChkEnvia, [this] {
        return QStringLiteral("Envia") + QLatin1String(kTipos[m_tipoComprobante].Columna);
    });
    marca(ChkAuto, [this] { return QString::fromLatin1(kTipos[m_tipoComprobante].Auto); });
    marca(ChkVendedor, [this] { return QString::fromLatin1(kTipos[m_tipoComprobante].Vendedor); });
    marca(ChkAdjuntaPDF, [this] {
        return QStringLiteral("AdjuntaPDF") + QLatin1String(kTipos[m_tipoComprobante].Columna);
    });
    resize(640, 720);
}

QWidget *TFrmMailCuentasABM::CampoFoco() const
{
    return DBEditCuenta;
}

// Loads the controls from one of three situations: a row being inserted gets defaults, an existing
// row its values, and an empty list blank fields with port 25.
void TFrmMailCuentasABM::MostrarFila()
{
    // Setting the type below emits currentIndexChanged. While this is true tipoElegido stops
    // before it replaces the subject and body with those of the type.
    m_mostrando = true;
    const bool alta = MyQCMail->state() == platform::DatasetState::Insert;
    const bool hay = alta || (MyQCMail->isActive() && !MyQCMail->isEmpty());
    // Both helpers look at hay first, so with no row the text is empty and the flag false without
    // a field being read.
    const auto t
        = [&](const char *campo) { return hay ? TextoCampo(*MyQCMail, campo) : QString(); };
    const auto b = [&](const char *campo) {
        return hay && MyQCMail->fieldByName(QLatin1String(campo)).asBoolean();
    };
    if (alta) {
        // A new account: the entity's trade name, the usual ports and the branch's footer.
        auto ent = LeerDtMod({ QStringLiteral("SELECT NombreFantasia FROM Entidades"),
                                 QStringLiteral("WHERE (Id_Entidad = :entidad) LIMIT 1") },
            QStringLiteral("entidad"), GetIdEntidad());
        auto suc = ConsultaDtMod({ QStringLiteral("SELECT Nombre, Telefono, Fax FROM Sucursales"),
            QStringLiteral(
                "WHERE (Id_Entidad = :entidad) AND (Id_Sucursal = :sucursal) LIMIT 1") });
        suc->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
        suc->paramByName(QStringLiteral("sucursal")).setAsInteger(GetIdSucursal());
        suc->open();
        DBEditOrganizacion->setText(actual(ent.get(), "NombreFantasia"));
        DBEditPuerto->setValue(25);
        ChkAutenticacion->setChecked(true);
        // A branch "Centro" with telephone 111 and fax 222 gives the three lines "Cordialmente.",
        // "Centro" and "Tel/Fax: 111/222". Missing values simply leave their place empty.
        MemoPie->setPlainText(QStringLiteral("Cordialmente.\n") + actual(suc.get(), "Nombre")
            + QStringLiteral("\nTel/Fax: ") + actual(suc.get(), "Telefono") + u'/'
            + actual(suc.get(), "Fax"));
        for (QLineEdit *e : { DBEditCuenta, DBEditCC, DBEditCCO, DBEditSMTP, DBEditUsuario,
                 DBEditAsunto, DBEditLogo })
            e->clear();
        MemoMensaje->clear();
        ChkSinCifrado->setChecked(false);
        ChkPredeterminada->setChecked(false);
    } else {
        const int i = CBTipoCuenta->findData(
            hay ? int(MyQCMail->fieldByName(QStringLiteral("TipoCuenta")).asInteger()) : 0);
        // findData answers -1 for a type that is not in the list; the first entry is then shown.
        CBTipoCuenta->setCurrentIndex(qMax(0, i));
        DBEditCuenta->setText(t("CuentaMail"));
        DBEditOrganizacion->setText(t("Organizacion"));
        DBEditCC->setText(t("CuentaCC"));
        DBEditCCO->setText(t("CuentaCCO"));
        DBEditSMTP->setText(t("SMTP"));
        DBEditPuerto->setValue(
            hay ? int(MyQCMail->fieldByName(QStringLiteral("SMTPPort")).asInteger()) : 25);
        ChkAutenticacion->setChecked(b("ConAutenticacion"));
        DBEditUsuario->setText(t("Usr"));
        // Looked up with findField and tested for null, so a table without this column shows the
        // box unticked. LeerControles makes the same allowance.
        platform::Field *sinCifrado = MyQCMail->findField(QStringLiteral("PermiteSinCifrado"));
        ChkSinCifrado->setChecked(hay && sinCifrado && sinCifrado->asBoolean());
        DBEditAsunto->setText(t("AsuntoDef"));
        // Stored line breaks become the "\n" the control works with; textoMemo puts "\r\n" back on
        // saving.
        MemoMensaje->setPlainText(PartirLineas(t("MensajeDef")).join(u'\n'));
        MemoPie->setPlainText(PartirLineas(t("PieMensajeDef")).join(u'\n'));
        DBEditLogo->setText(t("UrlLogo"));
        ChkPredeterminada->setChecked(b("CuentaDefault"));
    }
    // The password is never shown; typing one replaces it.
    EditClave->clear();
    // Done by hand because toggled stays silent when the box already had the value just loaded.
    DBEditUsuario->setEnabled(ChkAutenticacion->isChecked());
    EditClave->setEnabled(ChkAutenticacion->isChecked());
    m_mostrando = false;
}

// Copies the controls into the current record's fields. CuentaDefault is not among them:
// grabarCuenta sets it in a step of its own once the row is stored.
void TFrmMailCuentasABM::LeerControles()
{
    // Texts are stored trimmed, and one made of blanks only is stored as NULL instead of an empty
    // string.
    const auto poner = [this](const char *campo, const QString &v) {
        platform::Field &f = MyQCMail->fieldByName(QLatin1String(campo));
        if (v.trimmed().isEmpty())
            f.setNull();
        else
            f.setAsString(v.trimmed());
    };
    // Every save puts the current branch on the row, for an existing account as well as a new one.
    MyQCMail->fieldByName(QStringLiteral("Id_Sucursal")).setAsInteger(GetIdSucursal());
    MyQCMail->fieldByName(QStringLiteral("TipoCuenta"))
        .setAsInteger(CBTipoCuenta->currentData().toInt());
    poner("CuentaMail", DBEditCuenta->text());
    poner("Organizacion", DBEditOrganizacion->text());
    poner("CuentaCC", DBEditCC->text());
    poner("CuentaCCO", DBEditCCO->text());
    poner("SMTP", DBEditSMTP->text());
    MyQCMail->fieldByName(QStringLiteral("SMTPPort")).setAsInteger(DBEditPuerto->value());
    MyQCMail->fieldByName(QStringLiteral("ConAutenticacion"))
        .setAsBoolean(ChkAutenticacion->isChecked());
    poner("Usr", DBEditUsuario->text());
    // An empty box leaves PassW untouched. Unlike the other texts the password is not trimmed,
    // since a blank may belong to it, and it is encrypted before it reaches the field.
    if (!EditClave->text().isEmpty())
        MyQCMail->fieldByName(QStringLiteral("PassW"))
            .setAsString(EncriptarTexto(EditClave->text()));
    // For other users the stored value stays as it is; the hidden box is not a source for it.
    if (EsSupervisor())
        if (platform::Field *f = MyQCMail->findField(QStringLiteral("PermiteSinCifrado")))
            f->setAsBoolean(ChkSinCifrado->isChecked());
    poner("AsuntoDef", DBEditAsunto->text());
    poner("MensajeDef", textoMemo(MemoMensaje));
    poner("PieMensajeDef", textoMemo(MemoPie));
    poner("UrlLogo", DBEditLogo->text());
    // The typed password does not stay in the control once it has been handed to the record.
    EditClave->clear();
}

// Stops at the first missing field, tells the user and puts the focus there. Outside editing there
// is nothing to check and the answer is true.
bool TFrmMailCuentasABM::validarCuenta()
{
    if (!Editando())
        return true;
    if (DBEditCuenta->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe especificar una cuenta."));
        DBEditCuenta->setFocus();
        return false;
    }
    if (DBEditSMTP->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe especificar un servidor SMTP."));
        DBEditSMTP->setFocus();
        return false;
    }
    return true;
}

// Saves in a fixed order: check, store the row, store the template, then make the account the
// default. The last step needs an id, which a new account has only after it is stored.
bool TFrmMailCuentasABM::grabarCuenta()
{
    // Read before saving because LeerControles does not write this tick, and showing the row again
    // would reset the box to the stored value.
    const bool predeterminada = ChkPredeterminada->isChecked();
    if (!validarCuenta() || !Grabar())
        return false;
    GuardarMensajeComprobante();
    if (predeterminada && IdActual() != 0) {
        // A false from here concerns the default mark alone; Grabar has already succeeded.
        if (!EstablecerCuentaMailDefault(IdActual()))
            return false;
        // The mark was set outside this query, so the rows are read again and both the fields and
        // the voucher tab are loaded from them.
        MyQCMail->refresh();
        MostrarFila();
        FilaMovida();
    }
    return true;
}

// Validation includes the saving itself: true means the fields passed, the row was stored and, if
// ticked, the account became the default.
bool TFrmMailCuentasABM::Validar()
{
    return grabarCuenta();
}

QString TFrmMailCuentasABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar cuenta : ")
        + TextoCampo(*MyQCMail, "CuentaMail").trimmed() + QStringLiteral(" ?");
}

// Runs on a change of the list and on each move to a row. The voucher tab is offered for type 0
// and kCuentaMailComprobantes only.
void TFrmMailCuentasABM::tipoElegido()
{
    const int tipo = CBTipoCuenta->currentData().toInt();
    TabComprobantes->setEnabled(tipo == 0 || tipo == kCuentaMailComprobantes);
    Pestanas->setTabVisible(
        Pestanas->indexOf(TabComprobantes), tipo == 0 || tipo == kCuentaMailComprobantes);
    // From here on only for a type the user picks while editing; loading or moving to a row must
    // not overwrite its own subject and body.
    if (m_mostrando || !Editando())
        return;
    // A type chosen while editing brings its subject and body.
    auto q = LeerDtMod({ QStringLiteral("SELECT Asunto, Mensaje FROM CuentasMailTipos"),
                           QStringLiteral("WHERE (TipoCuenta = :tipo) LIMIT 1") },
        QStringLiteral("tipo"), tipo);
    // A type without a row leaves the subject and body as the user has them.
    if (q->isEmpty())
        return;
    DBEditAsunto->setText(TextoCampo(*q, "Asunto"));
    MemoMensaje->setPlainText(PartirLineas(TextoCampo(*q, "Mensaje")).join(u'\n'));
}

// The order matters: tipoElegido enables the voucher tab by type, and mostrarComprobantes then has
// the last word, enabling it only when a settings row was read.
void TFrmMailCuentasABM::FilaMovida()
{
    const bool hay = IdActual() != 0;
    BtnTest->setEnabled(hay);
    BtnElimina->setEnabled(hay);
    tipoElegido();
    mostrarComprobantes();
}

void TFrmMailCuentasABM::mostrarComprobantes()
{
    const int tipo = CBTipoCuenta->currentData().toInt();
    // Reset first so that the previous account's row cannot be written to. At 0, guardarMarca,
    // GuardarMensajeComprobante, AgregarPtoVta and QuitarPtoVta return at once.
    m_idComps = 0;
    // The settings row is asked for in maintenance only, and only for a type that can send
    // vouchers; in picking mode the id stays 0.
    if (ModoABM && IdActual() != 0 && (tipo == 0 || tipo == kCuentaMailComprobantes))
        m_idComps = AsegurarComprobantesCuentaMail(IdActual());
    mostrarTipoComprobante();
    mostrarPtosVta();
}

// Loads the settings of the kind in m_tipoComprobante. The whole row is read because the column
// names change with the kind; without a row the boxes are unticked, the memo is empty and the tab
// disabled.
void TFrmMailCuentasABM::mostrarTipoComprobante()
{
    const TTipoMail &t = kTipos[m_tipoComprobante];
    ChkEnvia->setText(QStringLiteral("Enviar ") + QString::fromLatin1(t.Titulo));
    // The first character of an empty name is 0, so "Orden de Pago", "Retenciones" and "Orden de
    // Compra" hide the seller's copy.
    ChkVendedor->setVisible(*t.Vendedor != 0);
    auto q = LeerDtMod({ QStringLiteral("SELECT * FROM CuentasMailComprobantes"),
                           QStringLiteral("WHERE (Id_CuentaMailComps = :id)") },
        QStringLiteral("id"), m_idComps);
    const bool hay = !q->isEmpty();
    const auto b = [&](const QString &c) { return hay && Campo(*q, c).asBoolean(); };
    ChkEnvia->setChecked(b(QStringLiteral("Envia") + QLatin1String(t.Columna)));
    ChkAuto->setChecked(b(QString::fromLatin1(t.Auto)));
    // The name is tested before the lookup, so an empty column name is never searched for in the
    // row.
    ChkVendedor->setChecked(*t.Vendedor != 0 && b(QString::fromLatin1(t.Vendedor)));
    ChkAdjuntaPDF->setChecked(b(QStringLiteral("AdjuntaPDF") + QLatin1String(t.Columna)));
    MemoComprobante->setPlainText(hay
            ? PartirLineas(TextoCampo(*q, QStringLiteral("Mensaje") + QLatin1String(t.Columna)))
                  .join(u'\n')
            : QString());
    // Taken back from the control, not from the field: the stored text has "\r\n" where the
    // control has "\n", and comparing the two would make every template of several lines look
    // changed.
    m_mensajeCargado = MemoComprobante->toPlainText();
    TabComprobantes->setEnabled(hay);
}

// Writes one flag as soon as it is clicked, without waiting for the account to be saved. Ticking
// the first box with "Remitos" selected updates EnviaRemitos in the row m_idComps.
void TFrmMailCuentasABM::guardarMarca(QCheckBox *casilla, const QString &columna)
{
    if (m_idComps == 0 || columna.isEmpty())
        return;
    // The column comes from the form's own table of kinds, never from the user.
    EjecutarDtMod(
        { QStringLiteral("UPDATE CuentasMailComprobantes SET `%1` = :valor").arg(columna),
            QStringLiteral("WHERE (Id_CuentaMailComps = :id)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("valor")).setAsBoolean(casilla->isChecked());
            q.paramByName(QStringLiteral("id")).setAsInteger(m_idComps);
        },
        QStringLiteral("No se pudo grabar la configuración de comprobantes"));
}

void TFrmMailCuentasABM::GuardarMensajeComprobante()
{
    if (m_idComps == 0 || MemoComprobante->toPlainText() == m_mensajeCargado)
        return;
    // Built from the current kind, hence the rule that callers switch m_tipoComprobante only after
    // this has run.
    const QString columna
        = QStringLiteral("Mensaje") + QLatin1String(kTipos[m_tipoComprobante].Columna);
    // The reference text moves on only after a successful update, so a template that failed to
    // save still counts as changed.
    if (EjecutarDtMod(
            { QStringLiteral("UPDATE CuentasMailComprobantes SET `%1` = :valor").arg(columna),
                QStringLiteral("WHERE (Id_CuentaMailComps = :id)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("valor")).setAsString(textoMemo(MemoComprobante));
                q.paramByName(QStringLiteral("id")).setAsInteger(m_idComps);
            },
            QStringLiteral("No se pudo grabar el mensaje")))
        m_mensajeCargado = MemoComprobante->toPlainText();
}

// Shows the numbers one after another, each followed by "; ", or an empty label when there is no
// settings row.
void TFrmMailCuentasABM::mostrarPtosVta()
{
    QString lista;
    if (m_idComps != 0)
        for (const auto &[id, nro] : PtosVtaCuentaMail(m_idComps))
            lista += nro + QStringLiteral("; ");
    LblPtosVta->setText(lista);
}

void TFrmMailCuentasABM::AgregarPtoVta()
{
    if (m_idComps == 0)
        return;
    // The null-safe <=> matters: with a plain comparison a NULL Estado would make the condition
    // NULL and drop the row, while here such points of sale are listed.
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_PtoVta, NroPtoVta FROM PuntosDeVentas"),
                           QStringLiteral("WHERE (Id_Entidad = :entidad) AND NOT (Estado <=> 22)"),
                           QStringLiteral("ORDER BY NroPtoVta") },
        QStringLiteral("entidad"), GetIdEntidad());
    // The two lists are filled in step, so the position of the chosen number gives its id.
    QList<qint64> ids;
    QStringList nros;
    for (q->first(); !q->eof(); q->next()) {
        ids << EnteroCampo(*q, "Id_PtoVta");
        nros << TextoCampo(*q, "NroPtoVta");
    }
    // value(0) yields an empty string when there are no points of sale, where first() would need
    // at least one.
    const QString elegido = MsjElegirDeLista(
        QStringLiteral("Puntos de Venta"), QStringLiteral("Punto de venta :"), nros, nros.value(0));
    // An empty answer means nothing was chosen and becomes -1, which skips the adding.
    const qsizetype i = elegido.isEmpty() ? -1 : nros.indexOf(elegido);
    if (i >= 0 && AgregarPtoVtaCuentaMail(m_idComps, ids.at(i)))
        mostrarPtosVta();
}

void TFrmMailCuentasABM::QuitarPtoVta()
{
    if (m_idComps == 0)
        return;
    // Kept for the whole method: the numbers offered follow its order, so the chosen position
    // leads back to the id to remove.
    const auto asociados = PtosVtaCuentaMail(m_idComps);
    QStringList nros;
    for (const auto &[id, nro] : asociados)
        nros << nro;
    // Also guarantees that nros.first() below has an element.
    if (nros.isEmpty())
        return;
    const QString elegido = MsjElegirDeLista(
        QStringLiteral("Puntos de Venta"), QStringLiteral("Punto de venta :"), nros, nros.first());
    const qsizetype i = elegido.isEmpty() ? -1 : nros.indexOf(elegido);
    if (i < 0 || !MsjConfirmacion(QStringLiteral("Seguro de eliminar Punto de venta asociado ?")))
        return;
    if (QuitarPtoVtaCuentaMail(m_idComps, asociados.at(i).first))
        mostrarPtosVta();
}

// Tries the account as loaded by its id, so values typed but not saved take no part in the test.
void TFrmMailCuentasABM::Test()
{
    TRCuentaMail cuenta;
    if (IdActual() == 0 || !CargarCuentaMail(IdActual(), cuenta))
        return;
    cuenta.SSL = true;
    // The result is kept so the record, password included, is cleared before a message box waits
    // for the user. A failure has already been shown by ProbarConexionMail, so only success is
    // reported here.
    const bool ok = ProbarConexionMail(cuenta);
    LiberarRegistroMail(cuenta);
    if (ok)
        MsjInformacion(QStringLiteral("Conexión exitosa."));
}

// Sends a short note through the current account to the address in the PasarelaSMS setting. Each
// way out after the record is loaded clears it.
void TFrmMailCuentasABM::SmsMail()
{
    TRCuentaMail cuenta;
    if (IdActual() == 0 || !CargarCuentaMail(IdActual(), cuenta))
        return;
    // Without the logo the HTML has no image in front of the note.
    cuenta.UrlLogo.clear();
    cuenta.Para = LeerIniTexto(QStringLiteral("Correo"), QStringLiteral("PasarelaSMS")).trimmed();
    QString nota = QStringLiteral("Prueba sms");
    if (PedirNota(QStringLiteral("Mensaje"), false, nota) != QMessageBox::Ok) {
        LiberarRegistroMail(cuenta);
        return;
    }
    cuenta.Mensaje = PartirLineas(nota);
    const bool ok = EnviarMail(cuenta);
    LiberarRegistroMail(cuenta);
    if (ok)
        MsjInformacion(QStringLiteral("Se ha enviado el smsMail"));
    else
        MsjError(QStringLiteral("Imposible enviar smsMail"));
}

void TFrmMailCuentasABM::VerVariables()
{
    // A local copy: whatever the dialog leaves in it is dropped.
    QString lista = VariablesMensajeMail().join(u'\n');
    PedirNota(QStringLiteral("Variables de Mensaje"), true, lista);
}

TModalResult SeleccionarCuentaMail(bool modoABM, const SetOfByte &tipos, qint64 &idCuenta)
{
    TDialogoTemporal<TFrmMailCuentasABM> f(PropietarioDialogo(), modoABM, tipos);
    // The list has to be open before IdActual can tell whether there is an account to pick.
    f->Abrir(modoABM);
    if (!modoABM && f->IdActual() == 0) {
        MsjInformacion(QStringLiteral(
            "No se encuentran cuentas E-Mail de sistema disponibles para la operación deseada."));
        return QMessageBox::Cancel;
    }
    if (!modoABM)
        f->setWindowTitle(QStringLiteral("Seleccione una cuenta E-Mail de envio"));
    const TModalResult r = f.Ejecutar();
    // idCuenta is written on OK alone; after a cancel the caller still has the value it passed in.
    if (r == QMessageBox::Ok && f.get())
        idCuenta = f->IdActual();
    return r;
}
