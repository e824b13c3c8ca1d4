/*
 * Runs a two-stage dialog that registers a new company of one fixed class and hands the stored
 * record back to the caller. The enabled state of PnlDatos marks the stage: while it is off only a
 * code can be typed or suggested, and PostCodigo moves on to the data once the code proves free.
 * Emp is the shared record; MostrarRegistro copies it to the controls and LeerRegistro copies them
 * back, so code that changes Emp halfway has to read first and show afterwards. Guardar does the
 * storing, both for the normal confirmation and for a registry update, which needs a stored
 * company.
 */
#include "companies/frmempresasaltarapida.h"

#include "companies/combosempresas.h"
#include "companies/dtmodempresas.h"
#include "companies/localidadescp.h"
#include "companies/padrones.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editmayusculas.h"
#include "foundation/frmintdlg.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablaedits.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One registry panel: rates, validity and its "Actualizar" button.
QWidget *panelPadron(QWidget *padre, const char *nombre, const QString &titulo, QLabel *&perc,
    QLabel *&ret, QLabel *&validez, QPushButton *&actualizar)
{
    // The rates show 0.00 and the validity stays blank until ActualizarPadron writes the
    // registry's values. The created controls go back through the reference parameters, so each
    // registry gets its own set of members.
    perc = CrearControl<QLabel>(padre, "LblPerc", QStringLiteral("0.00"));
    ret = CrearControl<QLabel>(padre, "LblRet", QStringLiteral("0.00"));
    validez = CrearControl<QLabel>(padre, "LblValidez");
    actualizar = CrearBoton(padre, "BtnActualizar", QStringLiteral("Actualizar"));
    return GrupoFilas(padre, nombre, titulo,
        { { "Percepción %", perc }, { "Retención %", ret }, { "F.Validez", validez },
            TFilaForm::Ancho(actualizar) });
}

// Looks up the display name of a VAT condition for the confirmation text of ObtenerDatosAFIP. An
// unknown type gives an empty string, so the question is still shown, with that part blank.
QString nombreCondicionIVA(int tipo)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT Nombre FROM kztables.CondicionesIVAVur"),
                           QStringLiteral("WHERE (Tipo = :tipo) LIMIT 1") },
        QStringLiteral("tipo"), tipo);
    return q->isEmpty() ? QString() : q->field(0).asString().trimmed();
}

} // namespace

// Builds the controls and wires them, but loads no data: the combos stay empty until Abrir runs,
// so Abrir must be called before the form is shown.
TFrmEmpresasAltaRapida::TFrmEmpresasAltaRapida(QWidget *owner, QChar clase)
    : TFrmDlgBase(owner, QStringLiteral("Nueva Empresa"), false, QStringLiteral("&Guardar [F2]"))
    , Clase(clase)
{
    setObjectName(QStringLiteral("FrmEmpresasAltaRapida"));
    BtnCancelar->setText(QStringLiteral("&Salir"));

    PnlCodigo = CrearControl<QWidget>(this, "PnlCodigo");
    auto *filaCodigo = new QHBoxLayout(PnlCodigo);
    filaCodigo->setContentsMargins(0, 0, 0, 0);
    JvEditCod = CrearEdit(PnlCodigo, "JvEditCod", 10);
    MayusculasAlEditar(JvEditCod);
    JvTranspBtnPost = CrearBoton(PnlCodigo, "JvTranspBtnPost", QStringLiteral("»"));
    JvXPBtnSugerirCodEmp
        = CrearBoton(PnlCodigo, "JvXPBtnSugerirCodEmp", QStringLiteral("&Sugerir Código [F10]"));
    filaCodigo->addWidget(new QLabel(QStringLiteral("Nuevo Código :"), PnlCodigo));
    filaCodigo->addWidget(JvEditCod);
    filaCodigo->addWidget(JvTranspBtnPost);
    filaCodigo->addWidget(JvXPBtnSugerirCodEmp);

    PnlDatos = CrearControl<QWidget>(this, "PnlDatos");
    DBEditNom = CrearEdit(PnlDatos, "DBEditNom", 120);
    cxDBLkpCboBoxCondIva = CrearCombo(PnlDatos, "cxDBLkpCboBoxCondIva");
    cxDBLkpCboBxClase = CrearCombo(PnlDatos, "cxDBLkpCboBxClase");
    CrearEdits(PnlDatos,
        { { DBEditDir, "DBEditDir", 60 }, { DBEditCodPostal, "DBEditCodPostal", 8 },
            { DBEditTelefono, "DBEditTelefono", 20 }, { DBEditEMail, "DBEditEMail", 80 } });
    cxDBLkupCboBxProvincia = CrearCombo(PnlDatos, "cxDBLkupCboBxProvincia");
    cxDBLkupCboBxLocalidad = CrearCombo(PnlDatos, "cxDBLkupCboBxLocalidad");
    // Editable, so a town that is not in the list can be typed; LeerRegistro therefore takes the
    // text of this combo and not its data.
    cxDBLkupCboBxLocalidad->setEditable(true);
    cxDBChkBxCCuenta = CrearControl<QCheckBox>(
        PnlDatos, "cxDBChkBxCCuenta", QStringLiteral("Tiene Cuenta Corriente"));
    cxDBLookupCboBxTPrecio = CrearCombo(PnlDatos, "cxDBLookupCboBxTPrecio");
    cxDBLkpCboBoxDivisa = CrearCombo(PnlDatos, "cxDBLkpCboBoxDivisa");
    cxDBLkpCboBoxTDoc = CrearCombo(PnlDatos, "cxDBLkpCboBoxTDoc");
    DBEditCuit = CrearEdit(PnlDatos, "DBEditCuit", 20);
    cxDBLkpCboBxCat = CrearCombo(PnlDatos, "cxDBLkpCboBxCat");
    cxBtnAFIP = CrearBoton(PnlDatos, "cxBtnAFIP", QStringLiteral("Obtener datos de AFIP"));
    // The two registries side by side, across the form.
    auto *padrones = new QWidget(PnlDatos);
    auto *filaPadrones = new QHBoxLayout(padrones);
    filaPadrones->setContentsMargins(0, 0, 0, 0);
    PnlIngBrtPorcPercRetArba = panelPadron(padrones, "PnlIngBrtPorcPercRetArba",
        QStringLiteral("ARBA"), LblPercArba, LblRetArba, LblValidezArba, BtnActualizarArba);
    PnlIngBrtPorcPercRetAgip = panelPadron(padrones, "PnlIngBrtPorcPercRetAgip",
        QStringLiteral("AGIP"), LblPercAgip, LblRetAgip, LblValidezAgip, BtnActualizarAgip);
    filaPadrones->addWidget(PnlIngBrtPorcPercRetArba);
    filaPadrones->addWidget(PnlIngBrtPorcPercRetAgip);
    DisponerFilas(PnlDatos,
        { { "Razón Social", DBEditNom }, { "Condición IVA", cxDBLkpCboBoxCondIva },
            { "Clase", cxDBLkpCboBxClase }, { "Dirección", DBEditDir },
            { "Provincia", cxDBLkupCboBxProvincia }, { "Localidad", cxDBLkupCboBxLocalidad },
            { "CP.:", DBEditCodPostal }, { "Tel./Fax", DBEditTelefono }, { "E-Mail", DBEditEMail },
            TFilaForm::Ancho(cxDBChkBxCCuenta), { "Tipo de Precio", cxDBLookupCboBxTPrecio },
            { "Divisa", cxDBLkpCboBoxDivisa }, { "Tipo Documento", cxDBLkpCboBoxTDoc },
            { "Nro.Documento", DBEditCuit }, { "Categoria : ", cxDBLkpCboBxCat },
            TFilaForm::Ancho(padrones), TFilaForm::Ancho(cxBtnAFIP) });

    BtnMasDatos = CrearBoton(this, "BtnMasDatos", QStringLiteral("mas datos..."));
    // Hidden during the code stage, as there is nothing to store yet; IniciarCarga shows it.
    BtnMasDatos->hide();
    FilaBotones()->insertWidget(0, BtnMasDatos);
    StatusBar
        = CrearControl<QLabel>(this, "StatusBar", QStringLiteral("Sugerir nuevo Código [F10]   "));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(PnlCodigo);
    raiz->addWidget(PnlDatos, 1);
    raiz->addLayout(FilaBotones());
    raiz->addWidget(StatusBar);

    // Enter in the code edit confirms the code, just like the » button. This relies on Enter not
    // acting as Tab during the code stage.
    connect(JvEditCod, &QLineEdit::returnPressed, this, &TFrmEmpresasAltaRapida::PostCodigo);
    ConectarClics(this,
        { { JvTranspBtnPost, &TFrmEmpresasAltaRapida::PostCodigo },
            { JvXPBtnSugerirCodEmp, &TFrmEmpresasAltaRapida::SugerirCodigo },
            { cxBtnAFIP, &TFrmEmpresasAltaRapida::ObtenerDatosAFIP },
            { BtnActualizarArba, [this] { ActualizarPadron(true); } },
            { BtnActualizarAgip, [this] { ActualizarPadron(false); } } });
    // The flag is raised only while Aceptar runs, and Guardar reads it after a successful store to
    // open the full company data. Lowering it afterwards matters when the save is rejected: a
    // later plain save must not open that form.
    connect(BtnMasDatos, &QPushButton::clicked, this, [this] {
        MasDatos = true;
        Aceptar();
        MasDatos = false;
    });
    // QComboBox::activated comes only from a choice by the user, not from setCurrentIndex or
    // setCurrentText. That is why MostrarRegistro has to call ProvinciaElegida itself after
    // setting the province.
    connect(cxDBLkupCboBxProvincia, &QComboBox::activated, this,
        &TFrmEmpresasAltaRapida::ProvinciaElegida);
    connect(cxDBLkupCboBxLocalidad, &QComboBox::activated, this,
        &TFrmEmpresasAltaRapida::LocalidadElegida);
    connect(DBEditCuit, &QLineEdit::editingFinished, this, &TFrmEmpresasAltaRapida::SalirDocumento);
    resize(560, 640);
}

// Prepares the code stage: takes the starting record, fills the combos that MostrarRegistro will
// later select from, and leaves the data panel disabled.
void TFrmEmpresasAltaRapida::Abrir(const TREmpresa &e)
{
    Emp = e;
    // Comes before the category combo is filled, so that a category added here is already listed.
    CrearCategoriaEmpresaInicial();
    if (OpcionSucursal("TodosLosCamposEnMayuscula"))
        EditsEnMayusculas(this);
    // A registry panel is of use if either of the two agent checks holds for its province, so one
    // positive answer is enough to show it.
    auto agente = [](int provincia) {
        return EsAgentePercRet(true, 2, quint8(provincia))
            || EsAgentePercRet(false, 2, quint8(provincia));
    };
    // Province 1 goes with AGIP and 2 with ARBA; ActualizarPadron uses the same pair, so both
    // places must change together.
    PnlIngBrtPorcPercRetAgip->setVisible(agente(1));
    PnlIngBrtPorcPercRetArba->setVisible(agente(2));
    LlenarCombo(cxDBLkpCboBoxDivisa,
        { QStringLiteral("SELECT Codigo, Nombre FROM Divisas"),
            QStringLiteral("WHERE NOT (Estado IN (3, 22))") });
    LlenarCombo(cxDBLookupCboBxTPrecio,
        { QStringLiteral("SELECT Tipo, Nombre FROM TipoDePrecios WHERE Activo ORDER BY Tipo") });
    LlenarCombo(cxDBLkpCboBoxCondIva,
        { QStringLiteral(
            "SELECT Tipo, Nombre FROM kztables.CondicionesIVAVur WHERE Activo ORDER BY Tipo") });
    LlenarCombo(cxDBLkpCboBoxTDoc,
        { QStringLiteral("SELECT Codigo, Descripcion FROM kztables.TipoDocumentos WHERE Activo") });
    LlenarCombo(cxDBLkpCboBxCat,
        { QStringLiteral("SELECT Id_Categoria,"), QStringLiteral("       Categoria"),
            QStringLiteral("FROM Empresas_Categorias"), QStringLiteral("WHERE (Estado = 20)"),
            QStringLiteral("ORDER BY Categoria") });
    LlenarComboProvincias(cxDBLkupCboBxProvincia);
    // The class is fixed by the caller: the combo gets a single item and is disabled, and
    // LeerRegistro takes the class from the Clase member instead of from here.
    cxDBLkpCboBxClase->clear();
    cxDBLkpCboBxClase->addItem(
        GetNombreClaseEmpresa(ClasesEmpresa(QString(Clase))), QString(Clase));
    cxDBLkpCboBxClase->setEnabled(false);
    // This disabled state is what the other methods test to know that the code is still pending,
    // so it must not be changed for any other purpose.
    PnlDatos->setEnabled(false);
    cxBtnAFIP->setEnabled(false);
    JvEditCod->setFocus();
}

// A taken code also drops the suggestion flag, so that Guardar does not present it as a proposed
// number. The focus returns to the edit only if it is enabled, since a disabled widget cannot take
// it.
bool TFrmEmpresasAltaRapida::CodigoExistente()
{
    if (!CodigoEmpresaExistente(JvEditCod->text(), true))
        return false;
    SugNuevoCod = false;
    BtnAceptar->setEnabled(false);
    if (JvEditCod->isEnabled())
        JvEditCod->setFocus();
    return true;
}

// Does nothing once the data stage has begun; otherwise a second confirmation would run
// IniciarCarga again and overwrite the typed data with the defaults.
void TFrmEmpresasAltaRapida::PostCodigo()
{
    if (PnlDatos->isEnabled())
        return;
    StatusBar->clear();
    if (JvEditCod->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe asignar un Código"));
        JvEditCod->setFocus();
        return;
    }
    if (CodigoExistente())
        return;
    IniciarCarga();
}

// Only fills in the code; the user still has to confirm it, and PostCodigo then checks it like a
// typed one. When no code is obtained the flag ends up false and the text in the edit stays as it
// was.
void TFrmEmpresasAltaRapida::SugerirCodigo()
{
    if (PnlDatos->isEnabled())
        return;
    QString codigo;
    SugNuevoCod = ServiciosExternosEmpresas().ProximoCodigoClaseEmpresa(Clase, codigo);
    if (!SugNuevoCod)
        return;
    // Kept apart from the edit so that Guardar can tell whether the user changed the suggestion
    // afterwards.
    CodigoSugerido = codigo;
    JvEditCod->setText(codigo);
    JvEditCod->setFocus();
}

// Switches from the code stage to the data stage. The defaults go into Emp first and are then
// shown, so anything put into the controls before MostrarRegistro would be lost.
void TFrmEmpresasAltaRapida::IniciarCarga()
{
    // From here on Enter moves between the fields; it was off until now so that Enter could
    // confirm the code.
    ActivarEnterComoTab();
    PnlDatos->setEnabled(true);
    cxBtnAFIP->setEnabled(true);
    cxDBLkpCboBxClase->setEnabled(false);
    BtnAceptar->setEnabled(true);
    BtnMasDatos->show();
    DefectosAltaRapida(Clase, Emp);
    MostrarRegistro();
    JvTranspBtnPost->hide();
    // The accepted code is locked while the data is entered. Guardar unlocks it again if the code
    // turns out to be taken at the moment of saving.
    PnlCodigo->setEnabled(false);
    DBEditNom->setFocus();
}

// Copies Emp to the controls, except for the code, which lives in its own edit. The combos must
// already be filled, as the values are looked up among their items.
void TFrmEmpresasAltaRapida::MostrarRegistro()
{
    DBEditNom->setText(Emp.Nombre);
    ElegirEnCombo(cxDBLkpCboBoxCondIva, Emp.CodCondIVA);
    DBEditDir->setText(Emp.Direccion);
    ElegirEnCombo(cxDBLkupCboBxProvincia, Emp.CodigoProvincia);
    // The town list depends on the province, so it is rebuilt before the town is set; in the
    // opposite order the rebuild would work on the previous town's text.
    ProvinciaElegida();
    cxDBLkupCboBxLocalidad->setCurrentText(Emp.Localidad);
    DBEditCodPostal->setText(Emp.CodPostal);
    DBEditTelefono->setText(Emp.Telefono);
    DBEditEMail->setText(Emp.EMail);
    cxDBChkBxCCuenta->setChecked(Emp.CuentaCC);
    ElegirEnCombo(cxDBLookupCboBxTPrecio, Emp.TipoPrecio);
    ElegirEnCombo(cxDBLkpCboBoxDivisa, QString(Emp.Divisa));
    ElegirEnCombo(cxDBLkpCboBoxTDoc, Emp.TipoDocumento);
    DBEditCuit->setText(Emp.CUIT);
    ElegirEnCombo(cxDBLkpCboBxCat, Emp.IdCategoria);
}

// Copies the controls to Emp, trimming the texts. A combo without a selection has no data, so its
// numeric field becomes 0. The record's id is not touched, so a company already stored keeps it.
void TFrmEmpresasAltaRapida::LeerRegistro()
{
    Emp.Codigo = JvEditCod->text().trimmed();
    Emp.Nombre = DBEditNom->text().trimmed();
    Emp.CodCondIVA = quint8(cxDBLkpCboBoxCondIva->currentData().toInt());
    Emp.Direccion = DBEditDir->text().trimmed();
    Emp.CodigoProvincia = quint8(cxDBLkupCboBxProvincia->currentData().toInt());
    Emp.Provincia = cxDBLkupCboBxProvincia->currentText().trimmed().left(20);
    Emp.Localidad = cxDBLkupCboBxLocalidad->currentText().trimmed().left(60);
    Emp.CodPostal = DBEditCodPostal->text().trimmed();
    Emp.Telefono = DBEditTelefono->text().trimmed();
    Emp.EMail = DBEditEMail->text().trimmed();
    Emp.CuentaCC = cxDBChkBxCCuenta->isChecked();
    Emp.TipoPrecio = quint8(cxDBLookupCboBxTPrecio->currentData().toInt());
    // The currency is held as a single character: "P" gives P, and of a longer code only the first
    // character is kept. No selection gives a null QChar, which avoids reading position 0 of an
    // empty string.
    const QString divisa = cxDBLkpCboBoxDivisa->currentData().toString().trimmed();
    Emp.Divisa = divisa.isEmpty() ? QChar() : divisa.at(0);
    Emp.TipoDocumento = quint8(cxDBLkpCboBoxTDoc->currentData().toInt());
    Emp.CUIT = DBEditCuit->text().trimmed();
    Emp.IdCategoria = cxDBLkpCboBxCat->currentData().toInt();
    Emp.Clase = Clase;
}

// Rebuilds the town list for the selected province. Provinces with a postal-code list get items
// that carry the postal code; for the others the towns come from the database with their ids.
// LocalidadElegida has to tell the two kinds apart.
void TFrmEmpresasAltaRapida::ProvinciaElegida()
{
    const int provincia = cxDBLkupCboBxProvincia->currentData().toInt();
    const QList<TLocalidadCP> &conCodigo = LocalidadesConCodigoPostal(provincia);
    if (conCodigo.isEmpty()) {
        LlenarCombo(cxDBLkupCboBxLocalidad,
            { QStringLiteral("SELECT Id_Localidad, Localidad FROM kztables.Localidades"),
                QStringLiteral("WHERE (Id_Provincia = :prov) ORDER BY Localidad") },
            true, [provincia](platform::Query &q) {
                q.paramByName(QStringLiteral("prov")).setAsInteger(provincia);
            });
    } else {
        // The towns with their postal codes: choosing one fills the postal code.
        const QString escrita = cxDBLkupCboBxLocalidad->currentText();
        // clear() would also lose the text in the edit, hence the copy taken before and restored
        // after. The blank first item is the one Qt selects on filling an empty combo, so no real
        // town gets picked by itself.
        cxDBLkupCboBxLocalidad->clear();
        cxDBLkupCboBxLocalidad->addItem(QString());
        for (const TLocalidadCP &l : conCodigo)
            cxDBLkupCboBxLocalidad->addItem(l.Localidad, l.CodPostal);
        cxDBLkupCboBxLocalidad->setCurrentText(escrita);
    }
    // The focus moves on only when the user picked the province. When MostrarRegistro makes the
    // call the sender is another object, and the focus stays where the caller wants it.
    if (PnlDatos->isEnabled() && sender() == cxDBLkupCboBxProvincia)
        cxDBLkupCboBxLocalidad->setFocus();
}

void TFrmEmpresasAltaRapida::LocalidadElegida()
{
    Emp.Localidad = cxDBLkupCboBxLocalidad->currentText().trimmed();
    // Towns of the postal-code list carry theirs; otherwise the one typed stays.
    const QVariant dato = cxDBLkupCboBxLocalidad->currentData();
    // The type is tested because QVariant would also turn a numeric id into text: a town id of
    // 1234 would end up as postal code "1234".
    if (dato.typeId() == QMetaType::QString && !dato.toString().isEmpty()) {
        Emp.CodPostal = dato.toString();
        DBEditCodPostal->setText(Emp.CodPostal);
    }
}

// Formats and checks the number only for document types 80 and 86, the ones treated here as a
// C.U.I.T. A bad number only brings a message: it stays in the edit and the user can go on.
void TFrmEmpresasAltaRapida::SalirDocumento()
{
    const int tipo = cxDBLkpCboBoxTDoc->currentData().toInt();
    if (!PnlDatos->isEnabled() || (tipo != 80 && tipo != 86)
        || DBEditCuit->text().trimmed().isEmpty())
        return;
    DBEditCuit->setText(FormatearCUIT(DBEditCuit->text()));
    if (!ValidarCUIT(DBEditCuit->text(), false))
        MsjInformacion(QStringLiteral("El Nro de C.U.I.T. no es Válido."));
}

// Asks for a document number, starting from the one on the form, queries the registry and merges
// the answer into the form if the user agrees. Cancelling, entering 0, a failed query or a refusal
// leave the form unchanged.
void TFrmEmpresasAltaRapida::ObtenerDatosAFIP()
{
    const QString digitos = SoloNumeros(DBEditCuit->text());
    // Eighteen digits always fit in a qint64, whose maximum has nineteen; a longer text is cut so
    // that the conversion cannot overflow and return 0.
    qint64 numero = digitos.isEmpty() ? 0 : digitos.left(18).toLongLong();
    if (PedirEnteroLargo(QStringLiteral("Indique Nro.Documento"), numero) != QMessageBox::Ok
        || numero == 0)
        return;
    TREmpresa afip;
    QString estado;
    if (!ServiciosExternosEmpresas().ConsultarPadronFE(QString::number(numero), afip, estado))
        return;
    const QString cr = QStringLiteral("\r");
    if (!MsjConfirmacion(QStringLiteral("Incorporar los siguientes datos :") + cr
            + QStringLiteral("Razon Social : ") + afip.Nombre + cr
            + QStringLiteral("Direccion    : ") + afip.Direccion + u' ' + afip.Localidad + u' '
            + afip.Provincia + cr + QStringLiteral("Cond.IVA     : ")
            + nombreCondicionIVA(afip.CodCondIVA) + cr + QStringLiteral("ESTADO       : ")
            + estado))
        return;
    // Saves what the user has typed into Emp before merging; without it MostrarRegistro would put
    // back old values in fields such as the telephone or the e-mail.
    LeerRegistro();
    Emp.Nombre = afip.Nombre;
    // The address is replaced as a block or not at all, so that a typed street is never combined
    // with the town or postal code of the answer.
    if (!afip.Direccion.isEmpty()) {
        Emp.Direccion = afip.Direccion;
        Emp.Localidad = afip.Localidad;
        Emp.Provincia = afip.Provincia;
        Emp.CodigoProvincia = afip.CodigoProvincia;
        Emp.CodPostal = afip.CodPostal;
    }
    Emp.CUIT = afip.CUIT;
    Emp.TipoDocumento = afip.TipoDocumento;
    Emp.CodCondIVA = afip.CodCondIVA;
    MostrarRegistro();
}

// Stores the form's data and reports one of three results. Validar and ActualizarPadron both
// depend on Emp holding the new id after Guardada.
TResultadoAltaRapida TFrmEmpresasAltaRapida::Guardar()
{
    if (JvEditCod->text().trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe asignar un Código"));
        return TResultadoAltaRapida::Rechazada;
    }
    LeerRegistro();
    // The code counts as proposed only if it is still the suggested one: with 0012 suggested and
    // 0013 typed over it, this is false.
    const bool propuesta = SugNuevoCod && Emp.Codigo == CodigoSugerido;
    // A copy is stored, so a rejected or failed attempt leaves Emp as read from the form.
    TREmpresa e = Emp;
    const TResultadoAltaRapida r = GrabarAltaRapidaEmpresa(e, propuesta);
    if (r == TResultadoAltaRapida::Rechazada) {
        // Puts the focus on the likely cause of the rejection: the name if it is empty, the code
        // if it exists by now, otherwise the document. In the code case the panel is unlocked, and
        // the next save reads the new code directly, since PostCodigo no longer acts at this
        // stage.
        if (!Emp.Nombre.isEmpty() && CodigoEmpresaExistente(Emp.Codigo, false)) {
            BtnAceptar->setEnabled(true);
            PnlCodigo->setEnabled(true);
            JvEditCod->setFocus();
        } else if (!Emp.Nombre.isEmpty()) {
            DBEditCuit->setFocus();
        } else {
            DBEditNom->setFocus();
        }
        return r;
    }
    if (r == TResultadoAltaRapida::Guardada) {
        Emp = e;
        BtnAceptar->setEnabled(false);
        if (MasDatos)
            ServiciosExternosEmpresas().MostrarDatosEmpresa(Emp.IdEmpresa);
    }
    return r;
}

// During the code stage accepting only confirms the code, and false is returned because nothing
// has been stored. In the data stage a rejection leaves the form for correction, while a failure
// closes it as cancelled.
bool TFrmEmpresasAltaRapida::Validar()
{
    if (!PnlDatos->isEnabled()) {
        PostCodigo();
        return false;
    }
    const TResultadoAltaRapida r = Guardar();
    if (r == TResultadoAltaRapida::Fallida)
        reject();
    return r == TResultadoAltaRapida::Guardada;
}

// Updates the company's rates from one registry, after refusing an invalid C.U.I.T. and VAT
// condition 1, the exempt final consumer.
void TFrmEmpresasAltaRapida::ActualizarPadron(bool arba)
{
    if (!ValidarCUIT(DBEditCuit->text(), false)) {
        MsjInformacion(QStringLiteral("El Nro de C.U.I.T. no es Válido."));
        return;
    }
    if (cxDBLkpCboBoxCondIva->currentData().toInt() == 1) {
        MsjInformacion(QStringLiteral("El Consumidor Final, es exento de Percepción/Retención."));
        return;
    }
    // The company is not stored yet: store it first; the form then closes with OK.
    if (Emp.IdEmpresa == 0 && Guardar() != TResultadoAltaRapida::Guardada)
        return;
    const int provincia = arba ? 2 : 1;
    const bool ok = arba ? ActualizarPadronEmpresaArba(Emp.IdEmpresa, GetFechaHoraServidor())
                         : ActualizarPadronEmpresaAgip(Emp.IdEmpresa, GetFechaHoraServidor());
    TREmpresaPercRet r;
    if (ok && CargarPercRetEmpresa(Emp.IdEmpresa, 2, provincia, r)) {
        // Extra decimals are cut, not rounded: 3.459 shows as 3.45.
        auto dosDecimales = [](const TImporte &v) { return v.toString(2, TModoRedondeo::Truncar); };
        (arba ? LblPercArba : LblPercAgip)->setText(dosDecimales(r.Percepcion));
        (arba ? LblRetArba : LblRetAgip)->setText(dosDecimales(r.Retencion));
        (arba ? LblValidezArba : LblValidezAgip)
            ->setText(FechaAQDate(r.FHasta).toString(QStringLiteral("dd-MM-yyyy")));
    }
    // Closes with OK even if no rates came back: the company is stored by now, and OK is what
    // makes MostrarAltaRapidaEmpresa return it to the caller.
    accept();
}

// F10 is taken only during the code stage; afterwards it goes to the base class like the other
// keys.
bool TFrmEmpresasAltaRapida::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F10 && !PnlDatos->isEnabled()) {
        SugerirCodigo();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

TModalResult MostrarAltaRapidaEmpresa(const QString &caption, QChar clase, TREmpresa &e)
{
    // Starts with Enter not acting as Tab, which the code edit needs; IniciarCarga changes it for
    // the data stage.
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmEmpresasAltaRapida> f(PropietarioDialogo(), clase);
    f->setWindowTitle(caption.isEmpty() ? QStringLiteral("Ingrese Nuevo Código de ")
                + GetNombreClaseEmpresa(ClasesEmpresa(QString(clase)))
                                        : caption);
    f->Abrir(e);
    const TModalResult r = f.Ejecutar();
    // The caller's record is replaced only on OK, so after a cancel it keeps its former content.
    if (r == QMessageBox::Ok && f.get())
        e = f->Emp;
    return r;
}
