/*
 * Master and detail dialog for choosing an entity and one of its branches, together with the
 * routines that decide whether it has to be shown at all. AbrirListas opens the entity query; its
 * open and scroll signals run EntidadMovida, which refreshes the title strip and reloads the
 * branches of the current entity. The scope given at construction filters both lists.
 * ElegirEntidadSucursalActiva and RestablecerEntidadSucursal end by activating the pair for the
 * session, whereas SeleccionarEntidadSucursal just hands the ids back.
 */
#include "companies/frmelegirentidad.h"

#include "companies/frmentidades.h"
#include "companies/frmregistronavegado.h"
#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kWebProducto = QStringLiteral("www.corvanta.com.ar");

// Fields exist only once the query is open, so this and ocultar run after open(). A column the
// query does not return is skipped.
void titulo(platform::Dataset *ds, const char *campo, const QString &texto)
{
    if (platform::Field *f = ds->findField(QLatin1String(campo)))
        f->setDisplayLabel(texto);
}

void ocultar(platform::Dataset *ds, std::initializer_list<const char *> campos)
{
    for (const char *c : campos)
        if (platform::Field *f = ds->findField(QLatin1String(c)))
            f->setVisible(false);
}

} // namespace

TFrmEntidadesSucursales::TFrmEntidadesSucursales(const TAlcanceEleccion &alcance, QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Seleccione la Entidad y Sucursal a operar"), false)
    , m_alcance(alcance)
{
    setObjectName(QStringLiteral("FrmEntidadesSucursales"));
    MyQEntidades = CrearConsultaDtMod(this, "MyQEntidades");
    MyQEntidades->setReadOnly(true);
    MyQSucursales = CrearConsultaDtMod(this, "MyQSucursales");
    MyQSucursales->setReadOnly(true);

    auto *raiz = new QVBoxLayout(this);

    // Title strip: the entity's logo and name, and the product's web address.
    auto *tira = new QHBoxLayout;
    ImgLogo = CrearControl<QLabel>(this, "ImgLogo");
    ImgLogo->setFixedSize(96, 64);
    ImgLogo->setScaledContents(false);
    ImgLogo->setAlignment(Qt::AlignCenter);
    JvlblNomSistema = CrearControl<QLabel>(this, "JvlblNomSistema");
    QFont grande = JvlblNomSistema->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    JvlblNomSistema->setFont(grande);
    JvLinkWeb = CrearControl<QLabel>(this, "JvLinkWeb");
    // The same text fills both the target and the visible link, and the scheme is added here, so
    // the constant must not carry one.
    JvLinkWeb->setText(QStringLiteral("<a href=\"https://%1\">%1</a>").arg(kWebProducto));
    JvLinkWeb->setOpenExternalLinks(true);
    auto *nombres = new QVBoxLayout;
    nombres->addWidget(JvlblNomSistema);
    nombres->addWidget(JvLinkWeb);
    tira->addWidget(ImgLogo);
    tira->addLayout(nombres, 1);
    raiz->addLayout(tira);

    DBGridEntidades = CrearControl<platform::DataGrid>(this, "DBGridEntidades");
    DBGridSucursales = CrearControl<platform::DataGrid>(this, "DBGridSucursales");
    for (platform::DataGrid *g : { DBGridEntidades, DBGridSucursales }) {
        g->setEditable(false);
        g->horizontalHeader()->setStretchLastSection(true);
        g->verticalHeader()->setVisible(false);
    }
    raiz->addWidget(DBGridEntidades, 1);
    raiz->addWidget(DBGridSucursales, 1);
    raiz->addLayout(FilaBotones());

    BtnCancelar->setText(QStringLiteral("Salir"));
    connect(DBGridSucursales, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    // Scrolling and opening both lead to the same method, because a newly opened list also needs
    // its first entity's branches loaded. When both signals arrive for one entity, the check
    // inside EntidadMovida avoids a second query.
    connect(MyQEntidades, &platform::Dataset::afterScroll, this, [this] { EntidadMovida(); });
    connect(MyQEntidades, &platform::Dataset::afterOpen, this, [this] { EntidadMovida(); });
    resize(560, 420);
}

TFrmEntidadesSucursales::~TFrmEntidadesSucursales() = default;

// May be called again on the same form, as happens after the first entity has been created. The
// grids are detached meanwhile and attached at the end, when captions and hidden columns are
// already set.
void TFrmEntidadesSucursales::AbrirListas(qint64 soloEntidad)
{
    if (!DtMod)
        return;
    DBGridEntidades->setDataset(nullptr);
    DBGridSucursales->setDataset(nullptr);
    // Closing the branches forces EntidadMovida to query them again; left open, a list for the
    // same entity would be taken as current and branches added since would not appear.
    MyQSucursales->close();
    PrepararEntidadesEleccion(*MyQEntidades, m_alcance, soloEntidad);
    MyQEntidades->open();
    ocultar(MyQEntidades, { "Id_Entidad", "Logo" });
    titulo(MyQEntidades, "RazonSocial", QStringLiteral("Entidades"));
    titulo(MyQEntidades, "NroCUIT", QStringLiteral("CUIT"));
    DBGridEntidades->setDataset(MyQEntidades);
    DBGridSucursales->setDataset(MyQSucursales);
}

// Without a current entity the id is 0, the name and logo are cleared, and the branches are
// requested for entity 0.
void TFrmEntidadesSucursales::EntidadMovida()
{
    const qint64 id = IdEntidadActual();
    JvlblNomSistema->setText(MyQEntidades->isEmpty()
            ? QString()
            : MyQEntidades->fieldByName(QStringLiteral("RazonSocial")).asString());
    MostrarImagenLogo(ImgLogo,
        MyQEntidades->isEmpty() ? QByteArray()
                                : MyQEntidades->fieldByName(QStringLiteral("Logo")).asBytes());

    // The branch list is a detail of the current entity.
    if (MyQSucursales->isActive() && MyQSucursales->findParam(QStringLiteral("entidad"))
        && MyQSucursales->findParam(QStringLiteral("entidad"))->value().toLongLong() == id)
        return;
    PrepararSucursalesEleccion(*MyQSucursales, m_alcance, id);
    MyQSucursales->open();
    ocultar(MyQSucursales, { "Id_Sucursal", "Id_Entidad" });
    titulo(MyQSucursales, "Nombre", QStringLiteral("Sucursal"));
    titulo(MyQSucursales, "LocProv", QStringLiteral("Domicilio"));
    // The grid has no model while AbrirListas keeps it detached. On later moves it is attached,
    // and needs this refresh to pick up captions set after the query was reopened.
    if (DBGridSucursales->datasetModel())
        DBGridSucursales->datasetModel()->refreshColumns();
}

// Counts the rows offered under the scope, unlike the free function of the same name, which counts
// the live entities of the whole database.
int TFrmEntidadesSucursales::CantidadEntidades() const
{
    return MyQEntidades->isActive() ? MyQEntidades->recordCount() : 0;
}

int TFrmEntidadesSucursales::CantidadSucursales() const
{
    return MyQSucursales->isActive() ? MyQSucursales->recordCount() : 0;
}

bool TFrmEntidadesSucursales::LocalizarEntidad(qint64 idEntidad)
{
    return MyQEntidades->isActive()
        && MyQEntidades->locate(QStringLiteral("Id_Entidad"), idEntidad);
}

// Searches only the branches of the current entity, so the entity must be located first.
bool TFrmEntidadesSucursales::LocalizarSucursal(qint32 idSucursal)
{
    return MyQSucursales->isActive()
        && MyQSucursales->locate(QStringLiteral("Id_Sucursal"), idSucursal);
}

qint64 TFrmEntidadesSucursales::IdEntidadActual() const
{
    if (!MyQEntidades->isActive() || MyQEntidades->isEmpty())
        return 0;
    return MyQEntidades->fieldByName(QStringLiteral("Id_Entidad")).asInteger();
}

qint32 TFrmEntidadesSucursales::IdSucursalActual() const
{
    if (!MyQSucursales->isActive() || MyQSucursales->isEmpty())
        return 0;
    return qint32(MyQSucursales->fieldByName(QStringLiteral("Id_Sucursal")).asInteger());
}

// An entity without branches gives branch id 0 and therefore cannot be accepted.
bool TFrmEntidadesSucursales::Validar()
{
    if (IdEntidadActual() == 0 || IdSucursalActual() == 0) {
        MsjInformacion(QStringLiteral("Debe seleccionar una Sucursal."));
        return false;
    }
    return true;
}

void TFrmEntidadesSucursales::showEvent(QShowEvent *ev)
{
    // A single entity leaves nothing to choose, so its grid is hidden and the name in the title
    // strip identifies it. The count is taken here, which requires AbrirListas to have run before
    // the dialog is shown.
    DBGridEntidades->setVisible(CantidadEntidades() > 1);
    TFrmDlgBase::showEvent(ev);
    DBGridSucursales->setFocus(Qt::OtherFocusReason);
}

// ---- Entry routines ------------------------------------------------------------------------

bool ElegirEntidadSucursalActiva()
{
    if (!DtMod)
        return false;
    TEnterComoTabGuard enter(true);
    const TAlcanceEleccion alcance = AlcanceEleccionUsuario();
    TDialogoTemporal<TFrmEntidadesSucursales> frm(alcance, PropietarioDialogo());
    frm->AbrirListas();

    // This is the database total, not the filtered count of the form. The difference separates an
    // empty database from a user who is offered nothing.
    int total = CantidadEntidades();
    if (total == 0) {
        // A database without entities: its first one (with its first branch) is created now.
        qint64 nueva = 0;
        if (MostrarDatosEntidades(nueva) != QMessageBox::Ok)
            return false;
        total = CantidadEntidades();
        // Another modal dialog has just run, during which the form may have been destroyed.
        if (!frm.get())
            return false;
        frm->AbrirListas();
    }

    // If both stay false, the current rows are taken without asking and no link is stored.
    bool mostrar = false;
    bool registrar = false;
    if (alcance.Supervisor) {
        // The supervisor is spared the dialog only when there is exactly one entity with exactly
        // one branch.
        mostrar = !(frm->CantidadEntidades() == 1 && frm->CantidadSucursales() == 1);
    } else {
        // Links to branches but none to entities, among several entities: nothing to offer.
        const bool sinEntidades
            = alcance.EntidadesUsuario == 0 && !alcance.SinVinculos() && total >= 2;
        // For example, a user with 0 entity links and 2 branch links among 3 entities stops here.
        // With a single entity in the database total is 1, and the same user goes on to the branch
        // cases below.
        if (sinEntidades || frm->CantidadEntidades() == 0) {
            MsjInformacion(QStringLiteral("Usuario sin Entidades asignadas."));
            return false;
        }
        if (frm->CantidadEntidades() > 1) {
            mostrar = true;
            // The first choice of a user without links becomes its links.
            registrar = alcance.SinVinculos();
        } else if (alcance.SucursalesUsuario == 0) {
            // One entity and no branch links: the user is asked even if there is just one branch,
            // and the answer is stored as a link. A later call that finds one entity and that one
            // link takes the branch without asking.
            mostrar = true;
            registrar = true;
        } else if (alcance.SucursalesUsuario == 1) {
            // The user's one branch, when this entity still has it; otherwise the choice fails.
            if (!frm->LocalizarSucursal(GetUltimaSucursalUsuario(alcance.IdUsuario)))
                return false;
        } else {
            mostrar = true;
        }
    }
    if (mostrar && frm.Ejecutar() != QMessageBox::Ok)
        return false;
    if (!frm.get())
        return false;
    // Read after the dialog, since the user may have moved either cursor; when it was not shown,
    // these are the rows the lists opened on or the one just located.
    const qint64 idEntidad = frm->IdEntidadActual();
    const qint32 idSucursal = frm->IdSucursalActual();
    if (idEntidad == 0 || idSucursal == 0)
        return false;
    // The branch link is added whenever the choice is to be recorded, the entity link only if the
    // user had none, so a user already linked to this entity gets no second link to it.
    if (registrar && alcance.IdUsuario != 0) {
        InsertarUsuarioSucursal(alcance.IdUsuario, idSucursal);
        if (alcance.EntidadesUsuario == 0)
            InsertarUsuarioEntidad(alcance.IdUsuario, idEntidad);
    }
    return ActivarEntidadSucursal(idEntidad, idSucursal);
}

bool RestablecerEntidadSucursal(qint64 idEntidad, qint32 idSucursal)
{
    if (!DtMod)
        return false;
    // The scope is worked out again, so links changed since the pair was last used count.
    // Eligibility is tested first, which keeps a pair the user is not offered from being
    // activated; if either step fails, the normal choice follows.
    if (EntidadSucursalElegibles(AlcanceEleccionUsuario(), idEntidad, idSucursal)
        && ActivarEntidadSucursal(idEntidad, idSucursal))
        return true;
    return ElegirEntidadSucursalActiva();
}

TModalResult SeleccionarEntidadSucursal(qint64 &idEntidad, qint16 &idSucursal)
{
    if (!DtMod)
        return QMessageBox::Cancel;
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmEntidadesSucursales> frm(AlcanceTotal(), PropietarioDialogo());
    frm->AbrirListas();
    // Locating the entity reloads its branches, so the branch can be searched only afterwards; in
    // the reverse order it would be looked for under another entity.
    frm->LocalizarEntidad(idEntidad);
    frm->LocalizarSucursal(idSucursal);
    const TModalResult r = frm.Ejecutar();
    if (r == QMessageBox::Ok && frm.get()) {
        idEntidad = frm->IdEntidadActual();
        idSucursal = qint16(frm->IdSucursalActual());
    }
    return r;
}
