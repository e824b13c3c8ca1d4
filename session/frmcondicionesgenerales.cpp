/*
 * Builds the branch and entity options form, fills it from the rows of the main data module and
 * writes it back when it is accepted. MostrarCondicionesGenerales drives the order: refresh the
 * branch table, construct the form, call Preparar, run it, then Grabar or Descartar. The
 * constructor creates the widgets and registers the option controls in m_enlace, which ties them
 * to a dataset column; Preparar then applies the grants and loads the values. Controls and rows
 * stay separate until Grabar, which compares them and writes the changed rows inside one
 * transaction. The default deposits bypass m_enlace: their buttons store the choice straight away,
 * so cancelling the form does not undo it.
 */
#include "session/frmcondicionesgenerales.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/aspecto.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editsololectura.h"
#include "foundation/transaccion.h"
#include "platform/db/table.h"
#include "session/permisos.h"
#include "session/servicioscondiciones.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QVBoxLayout>

namespace {

// QSpinBox clamps values set later to this range, so it bounds what the field can display as well
// as what can be typed.
QSpinBox *spin(QWidget *padre, const char *nombre, int minimo, int maximo)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(QLatin1String(nombre));
    s->setRange(minimo, maximo);
    return s;
}

// Null without a data module, so the constructor can still build the form; the bindings then
// receive a null dataset.
platform::Dataset *sucursales()
{
    return DtMod ? DtMod->MyTSucursales : nullptr;
}

// A closed dataset is left closed; only open ones are read again.
void refrescar(platform::Dataset *ds)
{
    if (ds->isActive())
        ds->refresh();
}

} // namespace

void DescartarFilasSucursalEntidad()
{
    // The controls never wrote into the rows; only an edit left by someone else is dropped.
    if (!DtMod)
        return;
    for (platform::Table *ds : { DtMod->MyTSucursales, DtMod->MyTEntidades })
        if (ds->isEditing())
            ds->cancel();
}

// Does nothing when no control differs from its row, so accepting an untouched form opens no
// transaction. A failure leaves as the original exception, after an attempt to read both tables
// again.
void GrabarFilasSucursalEntidad(const TEnlaceCampos &enlace)
{
    if (!DtMod)
        return;
    platform::Table *suc = DtMod->MyTSucursales;
    platform::Table *ent = DtMod->MyTEntidades;
    // Entities have no primary key; their id is the key.
    ent->setKeyFields(QStringLiteral("Id_Entidad"));
    // Both rows are compared before either is written, so the decision to open a transaction rests
    // on the state the user accepted.
    const bool cambioSuc = enlace.Modificado(suc);
    const bool cambioEnt = enlace.Modificado(ent);
    if (!cambioSuc && !cambioEnt)
        return;
    try {
        // Local to the try block on purpose: when something throws, it is destroyed during
        // unwinding, before the handler refreshes the tables.
        TTransaccion t;
        if (cambioSuc)
            enlace.Grabar(suc);
        if (cambioEnt)
            enlace.Grabar(ent);
        // A commit reports failure by returning false. Turning that into an exception sends it
        // through the same refresh and rethrow as a failed write.
        if (t.abierta() && !t.confirmar())
            throw platform::DatabaseError(t.ultimoError());
    } catch (...) {
        // The rows hold what was posted before the failure: read them again as stored.
        try {
            // If this refresh fails too, the second one is skipped and the new error is swallowed,
            // because the caller needs the first error, the one that explains why saving failed.
            refrescar(suc);
            refrescar(ent);
        } catch (const platform::DatabaseError &) { }
        // The inner exception is finished by now, so this rethrows the one caught by the outer
        // handler, with its type intact.
        throw;
    }
}

// The list is built on the first call and kept until the program ends. The reference returned
// therefore stays valid for callers.
const QStringList &TFrmDatosCondicionesGenerales::Skins()
{
    // The styles that exist on this machine: the older toolkit's skin names changed nothing here.
    static const QStringList skins = EstilosDisponibles();
    return skins;
}

QCheckBox *TFrmDatosCondicionesGenerales::casilla(
    QWidget *padre, const QString &columna, const QString &leyenda)
{
    return m_enlace.NuevaCasilla(padre, sucursales(), columna, leyenda);
}

void TFrmDatosCondicionesGenerales::casillas(
    QWidget *padre, std::initializer_list<std::pair<const char *, const char *>> filas)
{
    m_enlace.NuevasCasillas(padre, sucursales(), filas);
}

// Searches the whole widget tree by object name: "UsaCobradores" looks for "DBChkUsaCobradores".
// Renaming a check box therefore breaks this lookup without a compile error.
QCheckBox *TFrmDatosCondicionesGenerales::Casilla(const QString &columna) const
{
    return findChild<QCheckBox *>(QStringLiteral("DBChk") + columna);
}

// Creates and binds the controls but loads no values and applies no grants; Preparar must run
// before the form is shown.
TFrmDatosCondicionesGenerales::TFrmDatosCondicionesGenerales(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Condiciones Generales"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmDatosCondicionesGenerales");
    // These actions are not placed in a menu or button here. They exist as named children whose
    // visible and enabled state Preparar reads after applying the grants.
    ActCobradores = CrearControl<QAction>(this, "ActCobradores");
    ActEmpCtaCteRiesgoFinanciero = CrearControl<QAction>(this, "ActEmpCtaCteRiesgoFinanciero");
    ActUsaDepositos = CrearControl<QAction>(this, "ActUsaDepositos");
    platform::Dataset *suc = sucursales();
    // The skin is the one option bound to the entity row; the other bound controls go to the
    // branch row, which is why saving has to handle two tables.
    platform::Dataset *ent = DtMod ? DtMod->MyTEntidades : nullptr;

    auto *rejilla = new QGridLayout;
    raiz->addLayout(rejilla);

    // Decimals.
    auto *grpDecimales = CrearControl<QGroupBox>(this, "GrpDecimales", QStringLiteral("Decimales"));
    auto *fd = new QFormLayout(grpDecimales);
    // Prices and supplies keep at least two decimals, while quantities and pieces may be whole
    // numbers.
    SpnDecimalesPrecios = spin(grpDecimales, "SpnDecimalesPrecios", 2, 8);
    SpnDecimalesUnidades = spin(grpDecimales, "SpnDecimalesUnidades", 0, 8);
    SpnDecimalesInsumos = spin(grpDecimales, "SpnDecimalesInsumos", 2, 8);
    SpnDecimalesPiezas = spin(grpDecimales, "SpnDecimalesPiezas", 0, 8);
    fd->addRow(QStringLiteral("Decimales En Precios"), SpnDecimalesPrecios);
    fd->addRow(QStringLiteral("Decimales En Cantidades"), SpnDecimalesUnidades);
    fd->addRow(QStringLiteral("Decimales En Insumos"), SpnDecimalesInsumos);
    fd->addRow(QStringLiteral("Decimales En Piezas"), SpnDecimalesPiezas);
    m_enlace.Entero(SpnDecimalesPrecios, suc, QStringLiteral("DecimalesPrecios"));
    m_enlace.Entero(SpnDecimalesUnidades, suc, QStringLiteral("DecimalesUnidades"));
    m_enlace.Entero(SpnDecimalesInsumos, suc, QStringLiteral("DecimalesInsumos"));
    m_enlace.Entero(SpnDecimalesPiezas, suc, QStringLiteral("DecimalesPiezas"));
    rejilla->addWidget(grpDecimales, 0, 0);

    // Commissions.
    QGroupBox *grpComisiones = CrearGrupo(this, QStringLiteral("Comisiones"), "GrpComisiones");
    // This check box has its own panel so that Preparar can hide or disable it without touching
    // the rest of the commissions group.
    pnlCobradores = CrearControl<QWidget>(grpComisiones, "pnlCobradores");
    auto *lc = new QVBoxLayout(pnlCobradores);
    lc->setContentsMargins(0, 0, 0, 0);
    casilla(pnlCobradores, QStringLiteral("UsaCobradores"), QStringLiteral("Usa Cobradores"));
    grpComisiones->layout()->addWidget(pnlCobradores);
    casillas(grpComisiones,
        {
            { "UsaVendedores", "Usa Vendedores" },
            { "LiquidarComisionesCompImpagos", "Liquidar Comisiones de Comprobantes Impagos" },
            { "VendedorObligatorio", "Vendedor Obligatorio" },
            { "PreguntaPorcComisionAlFacturar", "Pregunta Comision al Facturar" },
        });
    rejilla->addWidget(grpComisiones, 1, 0);

    // Receipts.
    QGroupBox *grpRecibos = CrearGrupo(this, QStringLiteral("Recibos"), "GrpRecibos");
    casillas(grpRecibos,
        {
            { "PreguntaNroRecibo", "Pregunta Número Recibo al Cobrar" },
            { "EmiteRecibosLegales", "Emite Recibos Modelo" },
            { "EmiteReciboX", "Emite Recibos X" },
        });
    rejilla->addWidget(grpRecibos, 2, 0);

    // General.
    QGroupBox *grpGeneral = CrearGrupo(this, QStringLiteral("General"), "GrpGeneral");
    casillas(grpGeneral,
        {
            { "MuestraPreciosConImps", "Muestra Precios Con Impuestos" },
            { "EditarArticulosPrecioFinal", "Edita Articulos con Precio Final" },
            { "VerPnlPreciosArtMuestra", "Ver Panel Precios en Art. Muestra" },
            { "TodosLosCamposEnMayuscula", "Usa campos de texto en Mayúsculas" },
            { "EmiteMensajes", "Emite Mensajes de Empresa" },
            { "UsaMarcasEnArticulos", "Usa Marcas de Articulos" },
            { "VerificaCUITRepetido", "Verifica existencia de CUITS" },
        });
    PnlSkin = CrearControl<QWidget>(grpGeneral, "PnlSkin");
    auto *ls = new QHBoxLayout(PnlSkin);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->addWidget(new QLabel(QStringLiteral("Estilo :"), PnlSkin));
    CmbSkin = CrearControl<QComboBox>(PnlSkin, "CmbSkin");
    CmbSkin->setEditable(false); // a value can only be picked
    CmbSkin->addItems(Skins());
    ls->addWidget(CmbSkin, 1);
    grpGeneral->layout()->addWidget(PnlSkin);
    m_enlace.Lista(CmbSkin, ent, QStringLiteral("Skin"));
    // Spans grid rows 0 and 1 of the right column, beside decimals and commissions, which leaves
    // row 2 for the credit group beside the receipts.
    rejilla->addWidget(grpGeneral, 0, 1, 2, 1);

    // Credit.
    QGroupBox *grpCredito = CrearGrupo(this, QStringLiteral("Crédito"), "GrpCredito");
    casilla(grpCredito, QStringLiteral("ChequearLimiteCtaCte"),
        QStringLiteral("Chequear Límite Cta Cte"));
    auto *filaLimite = new QWidget(grpCredito);
    auto *ll = new QHBoxLayout(filaLimite);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new QLabel(QStringLiteral("Límite General Cta Cte"), filaLimite));
    EdLimiteCtaCte = CrearControl<QLineEdit>(filaLimite, "EdLimiteCtaCte");
    EdLimiteCtaCte->setAlignment(Qt::AlignRight);
    ll->addWidget(EdLimiteCtaCte, 1);
    grpCredito->layout()->addWidget(filaLimite);
    m_enlace.Decimal(EdLimiteCtaCte, suc, QStringLiteral("LimiteCtaCte"), 11, 9,
        QStringLiteral("Límite General Cta Cte"));
    // The three risk options share a panel because a single grant shows or hides them together.
    PnlRiesgo = CrearControl<QWidget>(grpCredito, "PnlRiesgo");
    auto *lr = new QVBoxLayout(PnlRiesgo);
    lr->setContentsMargins(0, 0, 0, 0);
    casillas(PnlRiesgo,
        {
            { "ChequearLimiteCtaCteCChqCartera", "Incluye cheques en cartera" },
            { "ChequearLimiteCtaCteCChqEntregado", "Incluye cheques entregados" },
            { "ChequearLimiteCtaCteCRemitosNF", "Incluye remitos no facturados" },
        });
    grpCredito->layout()->addWidget(PnlRiesgo);
    rejilla->addWidget(grpCredito, 2, 1);

    // Default deposits: written as soon as they are picked.
    auto grupoDeposito = [this](const QString &titulo, const char *nombre, QLineEdit *&codigo,
                             QLineEdit *&nombreDep, QPushButton *&boton, const char *sufijo) {
        auto *g = new QGroupBox(titulo, this);
        g->setObjectName(QLatin1String(nombre));
        auto *l = new QHBoxLayout(g);
        // Object names come from a prefix and the direction: "EdCodDep" with "In" gives
        // "EdCodDepIn". The temporary byte array lives until the call ends, which is as long as
        // its pointer may be used.
        codigo = CrearEditSoloLectura(g, QByteArray("EdCodDep").append(sufijo).constData());
        nombreDep = CrearEditSoloLectura(g, QByteArray("EdNomDep").append(sufijo).constData());
        boton = new QPushButton(QStringLiteral("..."), g);
        boton->setObjectName(QLatin1String(QByteArray("BtnDep").append(sufijo)));
        // Otherwise Enter could press this button while it has the focus, since push buttons in a
        // dialog are auto-default.
        boton->setAutoDefault(false);
        l->addWidget(codigo);
        l->addWidget(nombreDep, 1);
        l->addWidget(boton);
        return g;
    };
    // The helper fills the edit and button members through its reference parameters, so both calls
    // must come before ConectarClics uses the buttons.
    GrpDepositoIn = grupoDeposito(QStringLiteral("Depósito de Stock Ingreso predeterminado"),
        "GrpDepositoIn", EdCodDepIn, EdNomDepIn, BtnDepIn, "In");
    GrpDepositoOut = grupoDeposito(QStringLiteral("Depósito de Stock Egreso predeterminado"),
        "GrpDepositoOut", EdCodDepOut, EdNomDepOut, BtnDepOut, "Out");
    rejilla->addWidget(GrpDepositoIn, 3, 0, 1, 2);
    rejilla->addWidget(GrpDepositoOut, 4, 0, 1, 2);
    ConectarClics(this,
        { { BtnDepIn, [this] { BtnDepInClick(); } }, { BtnDepOut, [this] { BtnDepOutClick(); } } });

    raiz->addLayout(FilaBotones());
}

TFrmDatosCondicionesGenerales::~TFrmDatosCondicionesGenerales() = default;

void TFrmDatosCondicionesGenerales::Preparar()
{
    // Comes first because the lines below copy the state of the three actions to the panels. Read
    // earlier, they would still show their state from construction.
    AplicarPermisos(this);
    PnlRiesgo->setVisible(ActEmpCtaCteRiesgoFinanciero->isVisible());
    PnlRiesgo->setEnabled(ActEmpCtaCteRiesgoFinanciero->isEnabled());
    pnlCobradores->setVisible(ActCobradores->isVisible());
    pnlCobradores->setEnabled(ActCobradores->isEnabled());

    const bool depositos = AccionHabilitada(ActUsaDepositos);
    GrpDepositoIn->setVisible(depositos);
    GrpDepositoOut->setVisible(depositos);
    // Without the deposits grant the ids stay 0 and no deposit is looked up; the hidden groups
    // keep empty fields.
    if (depositos) {
        IdDepIn = qint16(GetDefaultIdDepositoIN());
        IdDepOut = qint16(GetDefaultIdDepositoOUT());
        MostrarDepositos();
    }
    // The style choice depends on the user's profile, not on one of the three actions.
    HabilitarControlesPanel(PnlSkin, TienePerfil(SetOfByte { 1 }, false));
    m_enlace.Cargar();
    // A field can be read only from an open table with a current row, so the style is left alone
    // when there is none.
    if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(
            this, DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
}

// Looks up both directions again even when one changed. The edits show the codes in upper case,
// while CodDepIn and CodDepOut keep them as the lookup returned them.
void TFrmDatosCondicionesGenerales::MostrarDepositos()
{
    ServiciosCondiciones().GetCodigoNombreDeposito(IdDepIn, CodDepIn, NomDepIn);
    ServiciosCondiciones().GetCodigoNombreDeposito(IdDepOut, CodDepOut, NomDepOut);
    EdCodDepIn->setText(CodDepIn.toUpper());
    EdNomDepIn->setText(NomDepIn);
    EdCodDepOut->setText(CodDepOut.toUpper());
    EdNomDepOut->setText(NomDepOut);
}

namespace {

// The branch's default deposit of one direction, picked and stored at once; false when cancelled.
bool elegirDepositoPredeterminado(
    const QString &titulo, qint16 &idDeposito, void (*fijar)(int idSucursal, int idDeposito))
{
    // A separate int receives the choice, so cancelling leaves the caller's id as it was. It is
    // narrowed to qint16 only once the choice is accepted.
    int id = idDeposito;
    if (ServiciosCondiciones().MostrarDepositos(titulo, false, id) != QMessageBox::Ok)
        return false;
    idDeposito = qint16(id);
    // Stored for the current branch right here, outside the transaction that Grabar opens later.
    fijar(GetIdSucursal(), idDeposito);
    return true;
}

} // namespace

// IdDepIn is passed by reference, so the new id is already in place when MostrarDepositos looks up
// its code and name.
void TFrmDatosCondicionesGenerales::BtnDepInClick()
{
    if (elegirDepositoPredeterminado(
            QStringLiteral("Seleccione el depósito predeterminado de Ingreso"), IdDepIn,
            SetDefaultIdDepositoIN))
        MostrarDepositos();
}

void TFrmDatosCondicionesGenerales::BtnDepOutClick()
{
    if (elegirDepositoPredeterminado(
            QStringLiteral("Seleccione el depósito predeterminado de Egreso"), IdDepOut,
            SetDefaultIdDepositoOUT))
        MostrarDepositos();
}

bool TFrmDatosCondicionesGenerales::Validar()
{
    return m_enlace.Validar();
}

void TFrmDatosCondicionesGenerales::Grabar()
{
    GrabarFilasSucursalEntidad(m_enlace);
}

void TFrmDatosCondicionesGenerales::Descartar()
{
    DescartarFilasSucursalEntidad();
}

// Returns the button that closed the form, or Cancel without opening it when there is no data
// module. An error while saving passes through to the caller.
TModalResult MostrarCondicionesGenerales()
{
    if (!DtMod)
        return QMessageBox::Cancel;
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmDatosCondicionesGenerales> frm(PropietarioDialogo());
    // Must precede Preparar, which copies the row into the controls; afterwards the form would
    // show the older values.
    DtMod->MyTSucursales->refresh();
    frm->Preparar();
    const TModalResult r = frm.Ejecutar();
    // The dialog may no longer exist once its loop ends, so the pointer is tested before either
    // method is called.
    if (r == QMessageBox::Ok && frm.get())
        frm->Grabar();
    else if (frm.get())
        frm->Descartar();
    return r;
}
