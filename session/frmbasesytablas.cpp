/*
 * Presents the maintenance operations on databases and tables as one dialog and passes each of
 * them to m_ops, which does the work. The form's own part is deciding which base an operation
 * gets: BaseElegida gives the one in the list, BaseObjetivo prefers a name typed in the edit.
 * Choosing in the list makes the connection use that base, and m_cargando silences this while the
 * list is refilled. Progress comes back through a callback into the status bar.
 * PuedeUsarBasesYTablas decides who may open the dialog, and MostrarBasesYTablas applies it.
 */
#include "session/frmbasesytablas.h"

#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/frmlinea.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Base title: ElegirBase appends the base in use to it and Crear sets it back.
const QString kTitulo = QStringLiteral("Bases de Datos y Tablas");

// The layout has to be set here, because Apilar and the button columns add their controls through
// the group's layout().
QGroupBox *Grupo(const QString &titulo, QWidget *padre)
{
    auto *g = new QGroupBox(titulo, padre);
    g->setLayout(new QVBoxLayout);
    return g;
}

// The group's controls one under the other, and the group at the end of its column.
void Apilar(QBoxLayout *columna, QGroupBox *g, std::initializer_list<QWidget *> controles)
{
    for (QWidget *w : controles)
        g->layout()->addWidget(w);
    columna->addWidget(g);
}

// Buttons made on `padre` from the table, one under the other at the end of `columna`.
void ApilarBotones(QBoxLayout *columna, QWidget *padre, std::initializer_list<TBotonFila> botones)
{
    for (const TBotonFila &b : botones) {
        // Destino refers to the form's own pointer, so this assignment is what fills members such
        // as BtnBorrarDB. It must happen before any connect that uses them.
        b.Destino = CrearBoton(padre, b.Nombre, b.Texto);
        columna->addWidget(b.Destino);
    }
}

} // namespace

// Controls are created first, group by group, then the signals are connected, and only at the end
// is the list filled. The connections need the pointers set, and the final selection relies on
// ElegirBase being connected already.
TfrmBasesYTablas::TfrmBasesYTablas(QWidget *parent)
    : QDialog(parent)
{
    auto *principal = AbrirDialogo(this, "frmBasesYTablas");
    setWindowTitle(kTitulo);

    auto *cuerpo = new QHBoxLayout;
    auto *izquierda = new QVBoxLayout;
    auto *centro = new QVBoxLayout;
    auto *derecha = new QVBoxLayout;
    cuerpo->addLayout(izquierda);
    cuerpo->addLayout(centro);
    cuerpo->addLayout(derecha);
    principal->addLayout(cuerpo);

    // Crear DataBase
    QGroupBox *gCrear = Grupo(QStringLiteral("Crear DataBase"), this);
    EdNombreDB = CrearControl<QLineEdit>(gCrear, "EdNombreDB");
    // 64 characters is MySQL's limit for a database name.
    EdNombreDB->setMaxLength(64);
    EdNombreDB->installEventFilter(this);
    // Names are kept in lower case while typing. textEdited is not emitted by setText, so the
    // correction does not call itself. setText moves the cursor to the end, hence the saved
    // position: typing D inside "abc" after the b gives "abDc" with the cursor at 3, and it stays
    // at 3 in "abdc".
    connect(EdNombreDB, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toLower()) {
            const int pos = EdNombreDB->cursorPosition();
            EdNombreDB->setText(t.toLower());
            EdNombreDB->setCursorPosition(pos);
        }
    });
    ChkNoCreaKzTables
        = CrearControl<QCheckBox>(gCrear, "ChkNoCreaKzTables", QStringLiteral("No Crea KzTables"));
    // Checked from the start, so creating the shared tables along with a new base takes a
    // deliberate click.
    ChkNoCreaKzTables->setChecked(true);
    BtnCrear = CrearBoton(gCrear, "BtnCrear", QStringLiteral("Crear"));
    Apilar(izquierda, gCrear, { EdNombreDB, ChkNoCreaKzTables, BtnCrear });

    // Database a Utilizar
    QGroupBox *gBase = Grupo(QStringLiteral("Database a Utilizar"), this);
    CmbBases = CrearControl<QComboBox>(gBase, "CmbBases");
    Apilar(izquierda, gBase, { CmbBases });
    // layout() returns the general QLayout type; the cast holds because Grupo gives each group a
    // QVBoxLayout. Replacing that layout by one that is not a box layout would break this line.
    ApilarBotones(static_cast<QBoxLayout *>(gBase->layout()), gBase,
        { { BtnBorrarDB, "BtnBorrarDB", QStringLiteral("Brorrar DB") },
            { BtnVaciarTablas, "BtnVaciarTablas", QStringLiteral("Vaciar las Tablas") },
            { BtnActualizarBase, "BtnActualizarBase", QStringLiteral("Actualizar Base de Datos") },
            { BtnCrearUsuario, "BtnCrearUsuario", QStringLiteral("Crear Usuario de Conexión") },
            { BtnEliminarUsuario, "BtnEliminarUsuario",
                QStringLiteral("Eliminar Usuario de Conexión") },
            { BtnScriptUsuario, "BtnScriptUsuario",
                QStringLiteral("Crear Script de creacion de Uuario Conexión") },
            { BtnScriptUsuariosServer, "BtnScriptUsuariosServer",
                QStringLiteral("Crear Script de creacion de todos los Uuario del Server") } });

    // Tabla Sistemas
    QGroupBox *gSis = Grupo(QStringLiteral("Tabla Sistemas"), this);
    BtnCrearProcedures = CrearBoton(gSis, "BtnCrearProcedures", QStringLiteral("Crear Procedures"));
    BtnCrearFunciones = CrearBoton(gSis, "BtnCrearFunciones", QStringLiteral("Crear Funciones"));
    BtnCrearTablas = CrearBoton(gSis, "BtnCrearTablas", QStringLiteral("Crear Tablas"));
    Apilar(centro, gSis, { BtnCrearProcedures, BtnCrearFunciones, BtnCrearTablas });

    // Tabla Datos
    QGroupBox *gDatos = Grupo(QStringLiteral("Tabla Datos"), this);
    CmbTablas = CrearControl<QComboBox>(gDatos, "CmbTablas");
    CmbTablas->addItems(ItemsTablaDatos());
    BtnCrearTabla = CrearBoton(gDatos, "BtnCrearTabla", QStringLiteral("Crear"));
    BtnImportarDatos = CrearBoton(gDatos, "BtnImportarDatos", QStringLiteral("Importar Datos"));
    BtnBorraTxt = CrearBoton(gDatos, "BtnBorraTxt", QStringLiteral("Borra TXT"));
    Apilar(centro, gDatos, { CmbTablas, BtnCrearTabla, BtnImportarDatos, BtnBorraTxt });

    // Backup DB: the drive letters of the original become folders of this machine.
    QGroupBox *gBackup = Grupo(QStringLiteral("Backup DB"), this);
    CmbCarpetaBackup = CrearControl<QComboBox>(gBackup, "CmbCarpetaBackup");
    // The three folders are only suggestions. Backup and Restore read currentText, so a typed path
    // works too.
    CmbCarpetaBackup->setEditable(true);
    CmbCarpetaBackup->addItems({ QDir::homePath(), QDir::rootPath(), QDir::tempPath() });
    BtnBackup = CrearBoton(gBackup, "BtnBackup", QStringLiteral("Backup"));
    BtnRestore = CrearBoton(gBackup, "BtnRestore", QStringLiteral("Restore"));
    Apilar(centro, gBackup, { CmbCarpetaBackup, BtnBackup, BtnRestore });

    // Otras Herramientas
    QGroupBox *gOtras = Grupo(QStringLiteral("Otras Herramientas"), this);
    BtnBajarTVQ = CrearBoton(gOtras, "BtnBajarTVQ", QStringLiteral("Bajar Tablas TVQ"));
    BtnBajarKzTables
        = CrearBoton(gOtras, "BtnBajarKzTables", QStringLiteral("Bajar Tablas KzTables"));
    Apilar(izquierda, gOtras, { BtnBajarTVQ, BtnBajarKzTables });

    // Importar Archv. Mensajes Vur
    QGroupBox *gMsj = Grupo(QStringLiteral("Importar Archv. Mensajes Vur"), this);
    BtnMsjEmpresas = CrearBoton(gMsj, "BtnMsjEmpresas", QStringLiteral("Empresas"));
    BtnMsjArticulos = CrearBoton(gMsj, "BtnMsjArticulos", QStringLiteral("Artículos"));
    MemoMensaje = CrearControl<QPlainTextEdit>(gMsj, "MemoMensaje");
    MemoMensaje->setReadOnly(true);
    LblCodigo = new QLabel(QStringLiteral("Código Importado:"), gMsj);
    Apilar(centro, gMsj, { BtnMsjEmpresas, BtnMsjArticulos, LblCodigo, MemoMensaje });

    // Exporta Vur
    QGroupBox *gExp = Grupo(QStringLiteral("Exporta Vur"), this);
    BtnExportaTodo = CrearBoton(gExp, "BtnExportaTodo", QStringLiteral("ExportaTodo"));
    Apilar(izquierda, gExp, { BtnExportaTodo });

    // These buttons sit directly on the form rather than in a group, and the stretch after them
    // keeps them at the top of the column.
    ApilarBotones(derecha, this,
        { { BtnOptimizar, "BtnOptimizar", QStringLiteral("Optimizar Tablas") },
            { BtnCalcProxNro, "BtnCalcProxNro", QStringLiteral("Calc.Prox.Nro.Contadores") },
            { BtnRegenerar, "BtnRegenerar", QStringLiteral("Regenerar ActList/Permisos") },
            { BtnCompletaCheques, "BtnCompletaCheques", QStringLiteral("Completa Cheques") },
            { BtnCompletaChqMySql, "BtnCompletaChqMySql", QStringLiteral("Completa Chq.MySql") },
            { BtnPadronCUIT, "BtnPadronCUIT", QStringLiteral("Importa Padrón CUIT") },
            { BtnPadronARBA, "BtnPadronARBA", QStringLiteral("Importa Padrón ARBA") },
            { BtnClaveInstalacion, "BtnClaveInstalacion",
                QStringLiteral("Generar Clave de la Instalación") } });
    derecha->addStretch();

    principal->addLayout(CrearFilaBotones(this,
        { { BtnAceptar, "BtnAceptar", QStringLiteral("&Aceptar") },
            { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") } },
        true));

    BarraEstado = new QStatusBar(this);
    BarraEstado->setObjectName(QStringLiteral("BarraEstado"));
    LblEstado = new QLabel(BarraEstado);
    LblEstado->setObjectName(QStringLiteral("LblEstado"));
    BarraEstado->addWidget(LblEstado, 1);
    principal->addWidget(BarraEstado);

    // Long operations run in the interface thread, so the pending events are processed here to
    // repaint the status text. User input is excluded: otherwise a click could start a second
    // operation in the middle of the first.
    m_ops.SetAlAvanzar([this](const QString &texto) {
        LblEstado->setText(texto);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });

    ConectarClics(this, { { BtnAceptar, &QDialog::accept }, { BtnCancelar, &QDialog::reject } });
    // Also fires when the program changes the index, not only on a user's choice; RecargarBases
    // therefore raises m_cargando.
    connect(CmbBases, &QComboBox::currentIndexChanged, this, &TfrmBasesYTablas::ElegirBase);
    connect(BtnCrear, &QPushButton::clicked, this, &TfrmBasesYTablas::Crear);
    connect(BtnBorrarDB, &QPushButton::clicked, this, [this] {
        // The list is read again only when BorrarBase reports success; a refusal or failure leaves
        // the selection as it was.
        if (m_ops.BorrarBase(BaseElegida()))
            RecargarBases();
    });
    ConectarClics(this,
        { { BtnVaciarTablas, [this] { m_ops.VaciarTablas(BaseElegida()); } },
            { BtnActualizarBase, [this] { m_ops.ActualizarBase(BaseElegida()); } } });
    connect(BtnCrearUsuario, &QPushButton::clicked, this, [this] {
        m_ops.CrearUsuarioConexion(m_ops.BaseConectada());
        // The account now exists or not, whatever the operation returned, so the server is asked
        // again and the create and delete buttons change over.
        ActualizarBotonesUsuario();
    });
    connect(BtnEliminarUsuario, &QPushButton::clicked, this, [this] {
        m_ops.EliminarUsuarioConexion(BaseElegida());
        ActualizarBotonesUsuario();
    });
    ConectarClics(this,
        { { BtnScriptUsuario, &TfrmBasesYTablas::ScriptUsuario },
            { BtnScriptUsuariosServer, &TfrmBasesYTablas::ScriptUsuariosServer },
            { BtnCrearProcedures,
                [this] {
                    m_ops.CrearRutinasSistema(BaseElegida(), QStringLiteral("Procedures"));
                } },
            { BtnCrearFunciones,
                [this] { m_ops.CrearRutinasSistema(BaseElegida(), QStringLiteral("Functions")); } },
            { BtnCrearTablas, &TfrmBasesYTablas::CrearTablasSistemaYKz } });
    connect(BtnCrearTabla, &QPushButton::clicked, this, [this] {
        // The scripts run only after the confirmation. Both calls work out the target from the
        // same edit and list.
        if (m_ops.ConfirmarScriptsSobreBase(BaseObjetivo()))
            m_ops.CrearTablasDatos(BaseObjetivo(), CmbTablas->currentText());
    });
    ConectarClics(this,
        { { BtnImportarDatos, &TfrmBasesYTablas::ImportarDatos },
            { BtnBorraTxt, [this] { m_ops.BorrarArchivosSistemaAnterior(); } },
            { BtnBackup, [this] { m_ops.Backup(CmbCarpetaBackup->currentText(), BaseElegida()); } },
            { BtnRestore,
                [this] { m_ops.Restore(CmbCarpetaBackup->currentText(), BaseElegida()); } },
            { BtnBajarTVQ, [this] { m_ops.BajarTablas(BaseObjetivo(), false); } } });
    connect(BtnBajarKzTables, &QPushButton::clicked, this, [this] {
        // An empty target is refused here, before m_ops is called.
        const QString base = BaseObjetivo();
        if (base.isEmpty())
            MsjError(QStringLiteral("Debe Especificar un Nombre de Database."));
        else
            m_ops.BajarTablas(base, true);
    });
    ConectarClics(this,
        { { BtnMsjEmpresas, [this] { MensajesVur(true); } },
            { BtnMsjArticulos, [this] { MensajesVur(false); } },
            { BtnExportaTodo, [this] { m_ops.ExportarSistemaAnterior(); } },
            { BtnOptimizar, [this] { m_ops.OptimizarTablas(); } },
            { BtnCalcProxNro, [this] { m_ops.CalcularProximosNumeros(); } },
            { BtnRegenerar, [this] { m_ops.RegenerarActionsLists(); } },
            { BtnCompletaCheques, [this] { m_ops.CompletarCheques(); } },
            { BtnCompletaChqMySql, [this] { m_ops.CompletarChequesMySql(); } },
            { BtnClaveInstalacion, [this] { m_ops.MigrarClaveInstalacion(); } },
            { BtnPadronCUIT, &TfrmBasesYTablas::ImportarPadronCUIT } });
    connect(BtnPadronARBA, &QPushButton::clicked, this, [] {
        MsjInformacion(QStringLiteral("La importación del padrón de ARBA no está disponible."));
    });

    // The connected base is selected after loading, and that change runs ElegirBase, which sets
    // the title. Position 0 is the "none" entry and findText gives -1 for a name not listed, so
    // only positions above 0 are real bases.
    RecargarBases();
    const int i = CmbBases->findText(m_ops.BaseConectada());
    if (i > 0)
        CmbBases->setCurrentIndex(i);
    ActualizarBotonesUsuario();
}

bool TfrmBasesYTablas::eventFilter(QObject *obj, QEvent *ev)
{
    // Entering an empty edit offers the installation's prefix as the start of the name. The event
    // is still passed on, so the edit receives its focus normally.
    if (obj == EdNombreDB && ev->type() == QEvent::FocusIn && EdNombreDB->text().isEmpty())
        EdNombreDB->setText(ArmaPrefijoDB());
    return QDialog::eventFilter(obj, ev);
}

// Refills the list and keeps the chosen base if it still exists, otherwise falls back to the
// "none" entry. The choice is remembered by its text, since positions shift when bases are created
// or dropped.
void TfrmBasesYTablas::RecargarBases()
{
    const QString elegida = BaseElegida();
    // clear and the first addItem both change the current index. Without this flag, restoring the
    // selection would also make the connection use the base again.
    m_cargando = true;
    CmbBases->clear();
    CmbBases->addItem(TBasesYTablas::Ninguna);
    CmbBases->addItems(m_ops.ListarBases());
    const int i = CmbBases->findText(elegida);
    CmbBases->setCurrentIndex(i > 0 ? i : 0);
    m_cargando = false;
    // ElegirBase was silenced during the refill, so the buttons have to be brought up to date
    // here.
    ActualizarBotonesUsuario();
}

// Turns the "none" entry into an empty string, which the rest of the form reads as no base chosen.
QString TfrmBasesYTablas::BaseElegida() const
{
    const QString t = CmbBases->currentText();
    return t == TBasesYTablas::Ninguna ? QString() : t;
}

QString TfrmBasesYTablas::BaseObjetivo() const
{
    // The prefix that entering the edit puts there is not a name yet.
    const QString escrito = EdNombreDB->text().trimmed();
    // With a prefix of "cvt_", an edit holding just "cvt_" gives the list's base, while "cvt_demo"
    // gives "cvt_demo" even if another base is chosen in the list.
    if (!escrito.isEmpty() && escrito != ArmaPrefijoDB())
        return escrito;
    return BaseElegida();
}

void TfrmBasesYTablas::ElegirBase(int indice)
{
    // Position 0 is the "none" entry and -1 an emptied list; neither names a base to use.
    if (m_cargando || indice <= 0)
        return;
    const QString base = CmbBases->itemText(indice);
    // The title names the base only once UsarBase has succeeded.
    if (m_ops.UsarBase(base))
        setWindowTitle(kTitulo + QStringLiteral(" - USING ") + base);
    ActualizarBotonesUsuario();
}

void TfrmBasesYTablas::ActualizarBotonesUsuario()
{
    const QString base = BaseElegida();
    // Without a chosen base the server is not asked. With none, both buttons are disabled; with a
    // base, just one of them is enabled, depending on whether its account exists.
    const bool existe = !base.isEmpty() && m_ops.ExisteUsuarioConexion(base);
    BtnCrearUsuario->setEnabled(!base.isEmpty() && !existe);
    BtnEliminarUsuario->setEnabled(existe);
}

void TfrmBasesYTablas::Crear()
{
    const QString nombre = EdNombreDB->text().trimmed();
    const bool ok = m_ops.CrearBaseDeDatos(nombre, ChkNoCreaKzTables->isChecked());
    // The list is reloaded after a failure as well, so it reflects what the server holds. The
    // typed name is cleared only on success, so that after a failure it can be corrected and tried
    // again.
    RecargarBases();
    if (ok)
        EdNombreDB->clear();
    setWindowTitle(kTitulo);
}

void TfrmBasesYTablas::CrearTablasSistemaYKz()
{
    const QString base = BaseObjetivo();
    if (base.isEmpty()) {
        MsjError(QStringLiteral("Debe Especificar un Nombre de Database."));
        return;
    }
    // Asked once, before the first script, and it covers both groups of tables.
    if (!m_ops.ConfirmarScriptsSobreBase(base))
        return;
    // The shared tables go first, and the system tables of the base are created only if that step
    // succeeded.
    if (m_ops.CrearTablasKzTables())
        m_ops.CrearTablasSistema(base);
}

void TfrmBasesYTablas::ScriptUsuario()
{
    QString nombre = BaseElegida();
    // The chosen base is the proposed name and PedirLinea edits it in place; any answer other than
    // Ok leaves without saving a script.
    if (PedirLinea(QStringLiteral("Usuario de Conexion para la DB ") + nombre, nombre, false)
        != QMessageBox::Ok)
        return;
    m_ops.GuardarScriptUsuarioConexion(nombre.trimmed());
}

void TfrmBasesYTablas::ScriptUsuariosServer()
{
    const QString elegida = BaseElegida();
    m_ops.GuardarScriptUsuariosServidor();
    // Puts the list back on the base chosen before, if it has moved. Changing the index runs
    // ElegirBase, so the connection follows; when the index is already right nothing is triggered.
    const int i = CmbBases->findText(elegida);
    if (i > 0 && CmbBases->currentIndex() != i)
        CmbBases->setCurrentIndex(i);
}

void TfrmBasesYTablas::ImportarDatos()
{
    const QString item = CmbTablas->currentText();
    QString carpeta;
    // The folder depends on the item: TODAS, in any case, takes the root folder without asking,
    // the "none" entry goes on with an empty folder, and any other table asks for one. Cancelling
    // that question ends the import before anything is read.
    if (item.compare(QLatin1String("TODAS"), Qt::CaseInsensitive) == 0) {
        carpeta = QDir::rootPath();
    } else if (item != TBasesYTablas::Ninguna) {
        carpeta = MsjElegirCarpeta(QStringLiteral("Origen Vur/Txt"));
        if (carpeta.isEmpty())
            return;
    }
    m_ops.ImportarDatosSistemaAnterior(BaseElegida(), item, carpeta);
}

void TfrmBasesYTablas::ImportarPadronCUIT()
{
    const QString archivo
        = MsjAbrirArchivo(QStringLiteral("Seleccione Archivo Afip Padrón CUIT Inscriptos"));
    // An empty name means that the file dialog was cancelled.
    if (!archivo.isEmpty())
        m_ops.ImportarPadronCUIT(archivo);
}

void TfrmBasesYTablas::MensajesVur(bool empresas)
{
    // One method serves both buttons, and the flag selects companies or articles. The callback
    // shows each code and text as it arrives and repaints at once, again without accepting user
    // input during the import.
    m_ops.ImportarMensajesSistemaAnterior(
        empresas, [this](const QString &codigo, const QString &texto) {
            LblCodigo->setText(QStringLiteral("Código Importado: ") + codigo);
            MemoMensaje->setPlainText(texto);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
}

bool PuedeUsarBasesYTablas()
{
    // The data module is checked first because the user name is read through it; without it nobody
    // is admitted. Either being root or being supervisor is enough.
    return DtMod && (DtMod->MyConnection->username() == QLatin1String("root") || EsSupervisor());
}

int MostrarBasesYTablas()
{
    if (!DtMod) {
        MsjError(QStringLiteral("El DtMod no se encuentra cargado"), true);
        return 0;
    }
    // Returns silently with 0, the same value as QDialog::Rejected, so a caller sees no difference
    // from a cancelled dialog.
    if (!PuedeUsarBasesYTablas())
        return 0;
    TfrmBasesYTablas form;
    return form.exec();
}
