/*
 * Maintains the branches of one entity and, beside them, two workstation settings: the general
 * report printer and the forms folder. Abrir loads the entity's header and its branches; m_reg
 * holds the branch shown, and m_enlace carries the texts between it and the edits. A new branch is
 * inserted first and then edited like an existing one, so Validar only has to update. The
 * workstation settings are stored as soon as they are chosen, without waiting for the dialog to be
 * accepted.
 */
#include "companies/frmsucursales.h"

#include "foundation/appmsg.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/tablaedits.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// The printer of slot 1, reset to the first printer when the stored index is not a printer.
int indiceImpresoraGeneral(const QStringList &impresoras)
{
    // Without the settings object the first printer is assumed and nothing is stored.
    if (!KZWinReg)
        return 0;
    int i = KZWinReg->WRegGetPrinterIndex(1);
    // With 3 printers a stored index of 5 is replaced by 0, also in the settings. With no printers
    // every index is out of range and 0 is returned, so callers read the name with value(), which
    // gives an empty string.
    if (i < 0 || i >= impresoras.size()) {
        KZWinReg->WRegSetPrinterIndex(1, 0);
        i = 0;
    }
    return i;
}

} // namespace

TFrmSucursalesABM::TFrmSucursalesABM(QWidget *owner)
    : TFrmRegistroNavegado(owner, QStringLiteral("Datos Titulos de Sucursales"))
{
    setObjectName(QStringLiteral("FrmSucursalesABM"));
    // The queries have to exist before CrearBarraRegistro connects to MyQSucursales.
    CrearEnTabla<platform::Query>(this, CrearConsultaLectura,
        { { MyQEntidad, "MyQEntidad" }, { MyQSucursales, "MyQSucursales" },
            { MyQProvincias, "MyQProvincias" } });

    auto *raiz = new QVBoxLayout(this);

    // Header: the entity the branches belong to.
    auto *cabecera = new QHBoxLayout;
    ImgLogo = CrearControl<QLabel>(this, "ImgLogo");
    ImgLogo->setFixedSize(96, 64);
    LblRazonSocial = CrearControl<QLabel>(this, "LblRazonSocial");
    LblCUIT = CrearControl<QLabel>(this, "LblCUIT");
    auto *nombres = new QVBoxLayout;
    nombres->addWidget(LblRazonSocial);
    nombres->addWidget(LblCUIT);
    cabecera->addWidget(ImgLogo);
    cabecera->addLayout(nombres, 1);
    raiz->addLayout(cabecera);

    // m_reg is bound by reference, so each move rewrites the member that MostrarRegistro and
    // Validar use.
    CrearBarraRegistro(raiz, MyQSucursales, m_reg, &CopiarSucursal);

    CrearEdits(this,
        { { EdCodSucursal, "EdCodSucursal", 10 }, { EdNombre, "EdNombre", 40 },
            { EdDireccion, "EdDireccion", 30 }, { EdLocalidad, "EdLocalidad", 40 } });
    // Qt's default Tab order follows creation, so making the combo here places it between
    // Localidad and Código Postal.
    CmbProvincia = CrearControl<QComboBox>(this, "CmbProvincia");
    CrearEdits(this,
        { { EdCodPostal, "EdCodPostal", 10 }, { EdTelefono, "EdTelefono", 20 },
            { EdFax, "EdFax", 25 } });
    GrpDomicilio = GrupoFilas(this, "GrpDomicilio", QStringLiteral("Datos de la Sucursal"),
        { { "Código", EdCodSucursal }, { "Nombre", EdNombre }, { "Dirección", EdDireccion },
            { "Localidad", EdLocalidad }, { "Provincia", CmbProvincia },
            { "Código Postal", EdCodPostal }, { "Teléfono", EdTelefono }, { "Fax", EdFax } });

    CrearEdits(this,
        { { EdTitulo1, "EdTitulo1", 30 }, { EdTitulo2, "EdTitulo2", 30 },
            { EdTitulo3, "EdTitulo3", 30 }, { EdTituloPantalla, "EdTituloPantalla", 40 } });
    GrpTitulos = GrupoFilas(this, "GrpTitulos", QStringLiteral("Títulos"),
        { { "Primer Titulo Listados", EdTitulo1 }, { "Segundo Titulo Listados", EdTitulo2 },
            { "Tercer Titulo Listados", EdTitulo3 }, { "Titulo Pantalla", EdTituloPantalla } });

    EdLineaEspecial1 = CrearEdit(this, "EdLineaEspecial1", 40);
    EdLineaEspecial2 = CrearEdit(this, "EdLineaEspecial2", 40);
    GrpLineas = GrupoFilas(this, "GrpLineas", QStringLiteral("Líneas Especiales"),
        { { "Línea 1", EdLineaEspecial1 }, { "Línea 2", EdLineaEspecial2 } });

    raiz->addWidget(GrpDomicilio);
    raiz->addWidget(GrpTitulos);
    raiz->addWidget(GrpLineas);

    // Workstation settings.
    auto *ws = new QHBoxLayout;
    BtnImpresoraGral = CrearBoton(
        this, "BtnImpresoraGral", QStringLiteral("Establecer Impresora General de Informes"));
    ws->addWidget(BtnImpresoraGral);
    raiz->addLayout(ws);
    auto *fp = new QHBoxLayout;
    fp->addWidget(new QLabel(QStringLiteral("Ubicación General de Formularios :"), this));
    EdFormsPath = CrearControl<QLineEdit>(this, "EdFormsPath");
    BtnFormsPath = CrearBoton(this, "BtnFormsPath", QStringLiteral("..."));
    fp->addWidget(EdFormsPath, 1);
    fp->addWidget(BtnFormsPath);
    raiz->addLayout(fp);
    raiz->addLayout(FilaBotones());

    connect(BtnImpresoraGral, &QPushButton::clicked, this, [this] { ElegirImpresora(); });
    // Fires on Enter and on losing the focus. Blank text is ignored, so clearing the box leaves
    // the stored folder as it was.
    connect(EdFormsPath, &QLineEdit::editingFinished, this, [this] {
        if (!EdFormsPath->text().trimmed().isEmpty())
            SetDefaultFormsPath(EdFormsPath->text().trimmed());
    });
    connect(BtnFormsPath, &QPushButton::clicked, this, [this] {
        const QString carpeta = MsjElegirCarpeta(
            QStringLiteral("Ubicación General de Formularios"), EdFormsPath->text().trimmed());
        if (carpeta.isEmpty())
            return;
        // setText does not emit editingFinished, so the folder must be stored explicitly after it.
        EdFormsPath->setText(carpeta);
        SetDefaultFormsPath(carpeta);
    });

    // Other users see neither the moves nor "&Nueva" and stay on the branch Abrir chose, which
    // they can still edit. Abrir calls Nueva itself for an entity with no branches.
    const bool supervisor = EsSupervisor();
    BtnNueva->setVisible(supervisor);
    PnlNavegacion->setVisible(supervisor);
    // Ties each edit to its column for loading and reading. The province is not in this list, so
    // MostrarRegistro and LeerControles handle it by hand.
    for (const auto &[edit, columna] : { std::pair { EdCodSucursal, "CodSucursal" },
             { EdNombre, "Nombre" }, { EdDireccion, "Direccion" }, { EdLocalidad, "Localidad" },
             { EdCodPostal, "CodPostal" }, { EdTelefono, "Telefono" }, { EdFax, "Fax" },
             { EdTitulo1, "Titulo1" }, { EdTitulo2, "Titulo2" }, { EdTitulo3, "Titulo3" },
             { EdTituloPantalla, "TituloPantalla" }, { EdLineaEspecial1, "LineaEspecial1" },
             { EdLineaEspecial2, "LineaEspecial2" } })
        m_enlace.Texto(edit, columna);
    resize(560, 640);
}

TFrmSucursalesABM::~TFrmSucursalesABM() = default;

void TFrmSucursalesABM::Abrir(qint32 idSucursal, qint64 idEntidad)
{
    IdEnt = idEntidad;
    IdSuc = idSucursal;
    // RegistroMovido ignores moves while editing, so the flag must be off before the branches are
    // opened.
    m_editando = false;
    if (!DtMod)
        return;
    MyQEntidad->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM Entidades"),
        QStringLiteral("WHERE (Id_Entidad = :entidad)"),
        QStringLiteral("AND ") + ArmaFiltroSistema(0x20) });
    MyQEntidad->paramByName(QStringLiteral("entidad")).setAsInteger(IdEnt);
    MyQEntidad->open();
    AbrirProvincias(MyQProvincias);
    // The combo must be filled before the first RegistroMovido, which selects the branch's
    // province in it.
    LlenarComboIds(CmbProvincia, MyQProvincias);

    if (!MyQEntidad->isEmpty()) {
        LblRazonSocial->setText(MyQEntidad->fieldByName(QStringLiteral("RazonSocial")).asString());
        LblCUIT->setText(
            FormatearCUIT(MyQEntidad->fieldByName(QStringLiteral("NroCUIT")).asString()));
        MostrarImagenLogo(ImgLogo, MyQEntidad->fieldByName(QStringLiteral("Logo")).asBytes());
    }

    MyQSucursales->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM Sucursales"),
        QStringLiteral("WHERE (Id_Entidad = :entidad)"),
        QStringLiteral("AND ") + ArmaFiltroSistema(0x20), QStringLiteral("ORDER BY Id_Sucursal") });
    MyQSucursales->paramByName(QStringLiteral("entidad")).setAsInteger(IdEnt);
    MyQSucursales->open();
    // With id 0 the query stays on its first row, the lowest Id_Sucursal.
    if (IdSuc != 0)
        MyQSucursales->locate(QStringLiteral("Id_Sucursal"), IdSuc);
    // Called directly as well, so the controls are filled even if opening the query reported no
    // move, as may happen with no rows.
    RegistroMovido();

    // The workstation's settings.
    EdFormsPath->blockSignals(true);
    EdFormsPath->setText(GetDefaultFormsPath());
    EdFormsPath->blockSignals(false);
    ActualizarHintImpresora();

    // An entity with no branches gets one at once, already in edit mode. If the entity query
    // returned nothing, no branch is created.
    if (MyQSucursales->isEmpty() && !MyQEntidad->isEmpty())
        Nueva();
}

void TFrmSucursalesABM::MostrarRegistro()
{
    m_enlace.Cargar(m_reg);
    // A province id that is not in the list selects the empty item.
    ElegirIdEnCombo(CmbProvincia, m_reg.CodigoProvincia);
}

void TFrmSucursalesABM::LeerControles()
{
    m_enlace.Leer(m_reg);
    // The id is narrowed to 8 bits, so province ids must stay within 0 to 255. The empty item
    // stores 0.
    m_reg.CodigoProvincia = quint8(CmbProvincia->currentData().toInt());
}

void TFrmSucursalesABM::HabilitarEdicion(bool habilitar)
{
    m_editando = habilitar;
    // The search is recursive, so the captions inside the groups are disabled along with the
    // edits. The printer and folder controls lie outside these groups and stay usable in both
    // modes.
    for (QGroupBox *g : { GrpDomicilio, GrpTitulos, GrpLineas })
        for (QWidget *w : g->findChildren<QWidget *>())
            w->setEnabled(habilitar);
    // The bar takes the opposite state: no moving or adding while a branch is being edited.
    HabilitarBarra(!habilitar);
}

void TFrmSucursalesABM::Nueva()
{
    // The branch is stored at once with the entity's data, then completed here.
    const qint32 id = CrearSucursalEntidad(IdEnt);
    // An id of 0 means no branch was created; the form stays on the current one.
    if (id == 0)
        return;
    // The open query does not hold the new row until it is refreshed. If the id is still not
    // found, the last row is used, which by the query's order has the highest Id_Sucursal.
    MyQSucursales->refresh();
    if (!MyQSucursales->locate(QStringLiteral("Id_Sucursal"), id))
        MyQSucursales->last();
    // Must come before Edita: once editing is on, RegistroMovido returns without copying the row.
    RegistroMovido();
    Edita();
}

void TFrmSucursalesABM::Edita()
{
    if (MyQSucursales->isEmpty())
        return;
    HabilitarEdicion(true);
    // Comes after enabling, because a disabled widget cannot take the focus.
    EdNombre->setFocus(Qt::OtherFocusReason);
}

void TFrmSucursalesABM::ActualizarHintImpresora()
{
    const QStringList impresoras = QPrinterInfo::availablePrinterNames();
    // This call may also correct the stored index, so showing the hint can write to the settings.
    const int i = indiceImpresoraGeneral(impresoras);
    const QString nombre = impresoras.value(i);
    BtnImpresoraGral->setToolTip(
        QStringLiteral("Impresora predeterminada para informes : \"%1\"").arg(nombre));
}

void TFrmSucursalesABM::ElegirImpresora()
{
    const QStringList impresoras = QPrinterInfo::availablePrinterNames();
    if (impresoras.isEmpty()) {
        MsjInformacion(QStringLiteral("No hay impresoras instaladas."));
        return;
    }
    QPrinter impresora;
    // The dialog starts on the printer now stored.
    impresora.setPrinterName(impresoras.value(indiceImpresoraGeneral(impresoras)));
    QPrintDialog dlg(&impresora, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The position is looked up in the list read before the dialog opened; a printer not in it
    // gives -1 and leaves the setting alone.
    const int elegida = impresoras.indexOf(impresora.printerName());
    // Limited before the cast, so an index of 300 is stored as 255 instead of wrapping to 44.
    if (elegida >= 0 && KZWinReg)
        KZWinReg->WRegSetPrinterIndex(1, quint8(qMin(elegida, 255)));
    ActualizarHintImpresora();
}

bool TFrmSucursalesABM::Validar()
{
    // Accepting without editing skips the update but still goes on to select the branch shown.
    if (m_editando) {
        LeerControles();
        // A failed update returns here, before the working branch is changed.
        if (!ActualizarSucursal(m_reg))
            return false;
    }
    // Id 0 is the empty record left by RegistroMovido when there is no row.
    if (m_reg.IdSucursal == 0) {
        MsjInformacion(QStringLiteral("La Entidad no tiene Sucursales."));
        return false;
    }
    // Runs after the update, so whatever it reads for this branch is already stored.
    InicializarRegSucursal(m_reg.IdSucursal, IdEnt);
    // The shared table may have been opened before the edit, so it is refreshed to pick up the
    // changes.
    if (DtMod && DtMod->MyTSucursales->isActive())
        DtMod->MyTSucursales->refresh();
    return true;
}

TModalResult MostrarDatosSucursales(qint32 &idSucursal, qint64 idEntidad)
{
    if (!DtMod)
        return QMessageBox::Cancel;
    // A local object, so its effect is bound to this call and ends on every return path.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmSucursalesABM> frm(PropietarioDialogo());
    frm->Abrir(idSucursal, idEntidad);
    const TModalResult r = frm.Ejecutar();
    // The caller's id changes only on OK; after a cancel it keeps the value passed in.
    if (r == QMessageBox::Ok && frm.get())
        idSucursal = frm->IdSucursalActual();
    return r;
}
