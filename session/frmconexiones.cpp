/*
 * Edits the connection profiles kept in a TArchivoConexiones and hands back the id of the one
 * accepted. The stored profiles are loaded into m_todas, filtered into m_lista and drawn one grid
 * row per entry, while the panel below mirrors the current row. The state decides what is open:
 * Nuevo and Editar prepare m_edicion, guardar merges the typed fields into a copy of it and writes
 * that, and a return to Navegando refreshes the panel from the list. m_revelado runs alongside and
 * tells whether the server and port edits hold real values. AbrirArchivoConexiones has to succeed
 * before the dialog is run.
 */
#include "session/frmconexiones.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "foundation/rechazocampo.h"
#include "foundation/tablalectura.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

const QString TextoServidorOculto = QStringLiteral("Brindlecast CloudServer");

namespace {

// Qt makes push buttons in a dialog auto-default, so Enter could press whichever one has the
// focus; these give that up.
QPushButton *boton(QWidget *padre, const QString &nombre, const QString &leyenda)
{
    auto *b = new QPushButton(leyenda, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *edit(QWidget *padre, const QString &nombre, int largo)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    return e;
}

// The workstation's default server and port, as a new profile starts with them.
QString servidorDefecto()
{
    return KZWinReg ? KZWinReg->WRegGetDefServer() : QString();
}
// A stored port of "0" counts as none: "3307" comes back as it is, while "0" and a null KZWinReg
// both give an empty string.
QString puertoDefecto()
{
    const QString p = KZWinReg ? KZWinReg->WRegGetDefPort() : QString();
    return p == QLatin1String("0") ? QString() : p;
}

} // namespace

TFrmConexionesABM::TFrmConexionesABM(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Administrar Conexiones"), true, QStringLiteral("&Aceptar"))
{
    auto *principal = AbrirDialogo(this, "FrmConexionesABM");

    EdFiltro = edit(this, QStringLiteral("EdFiltro"), 80);
    EdFiltro->setPlaceholderText(QStringLiteral("Haga click aquí para determinar filtro"));
    EdFiltro->setToolTip(EdFiltro->placeholderText());
    GrdConexiones = CrearTablaLectura(this, "GrdConexiones", { QStringLiteral("Conexiones") });
    GrdConexiones->horizontalHeader()->setStretchLastSection(true);
    LblSinConexiones
        = CrearControl<QLabel>(this, "LblSinConexiones", QStringLiteral("Sin conexiones"));
    LblSinConexiones->setAlignment(Qt::AlignCenter);

    BtnNuevo = boton(this, QStringLiteral("BtnNuevo"), QStringLiteral("&Nuevo"));
    BtnEdita = boton(this, QStringLiteral("BtnEdita"), QStringLiteral("&Edita"));
    BtnElimina = boton(this, QStringLiteral("BtnElimina"), QStringLiteral("&Elimina"));
    BtnTest = boton(this, QStringLiteral("BtnTest"), QStringLiteral("&Test"));
    BtnTest->hide();

    PgcEdicion = CrearControl<QTabWidget>(this, "PgcEdicion");
    PnlEdicion = new QWidget;
    PnlEdicion->setObjectName(QStringLiteral("PnlEdicion"));
    PgcEdicion->addTab(PnlEdicion, QStringLiteral("Conexión"));
    EdConexion = edit(PnlEdicion, QStringLiteral("EdConexion"), 80);
    LblServidor = new QLabel(QStringLiteral("Servidor :"), PnlEdicion);
    EdServidor = edit(PnlEdicion, QStringLiteral("EdServidor"), 255);
    LblPuerto = new QLabel(QStringLiteral("Puerto :"), PnlEdicion);
    EdPuerto = edit(PnlEdicion, QStringLiteral("EdPuerto"), 5);
    // The validator lets 0 through while typing; guardar is stricter and takes 1 to 65535 or a
    // blank port.
    EdPuerto->setValidator(new QIntValidator(0, 65535, EdPuerto));
    EdDB = edit(PnlEdicion, QStringLiteral("EdDB"), 50);
    BtnGuardar = boton(PnlEdicion, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    BtnGuardar->setToolTip(QStringLiteral("Guardar"));
    BtnCancelarEdicion
        = boton(PnlEdicion, QStringLiteral("BtnCancelarEdicion"), QStringLiteral("Cancelar"));
    BtnCancelarEdicion->setToolTip(QStringLiteral("Cancelar"));

    auto *campos = new QGridLayout(PnlEdicion);
    campos->addWidget(new QLabel(QStringLiteral("Conexión :"), PnlEdicion), 0, 0);
    campos->addWidget(EdConexion, 0, 1, 1, 3);
    campos->addWidget(LblServidor, 1, 0);
    campos->addWidget(EdServidor, 1, 1);
    campos->addWidget(LblPuerto, 1, 2);
    campos->addWidget(EdPuerto, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Base de Datos :"), PnlEdicion), 2, 0);
    campos->addWidget(EdDB, 2, 1, 1, 3);
    auto *filaGuardar = new QHBoxLayout;
    filaGuardar->addStretch(1);
    filaGuardar->addWidget(BtnGuardar);
    filaGuardar->addWidget(BtnCancelarEdicion);
    campos->addLayout(filaGuardar, 3, 0, 1, 4);

    auto *columna = new QVBoxLayout;
    columna->addWidget(BtnNuevo);
    columna->addWidget(BtnEdita);
    columna->addWidget(BtnElimina);
    columna->addWidget(BtnTest);
    columna->addStretch(1);

    auto *lista = new QVBoxLayout;
    lista->addWidget(EdFiltro);
    lista->addWidget(GrdConexiones, 1);
    lista->addWidget(LblSinConexiones);

    auto *arriba = new QHBoxLayout;
    arriba->addLayout(lista, 1);
    arriba->addLayout(columna);

    principal->addLayout(arriba, 1);
    principal->addWidget(PgcEdicion);
    principal->addLayout(FilaBotones());

    // The current id is read from m_lista before llenarGrilla rebuilds that list, so the selection
    // stays on the same profile as long as the filter still matches it.
    connect(EdFiltro, &QLineEdit::textChanged, this,
        [this] { llenarGrilla(filaActual() >= 0 ? m_lista.at(filaActual()).IdConexion : 0); });
    connect(GrdConexiones, &QTableWidget::currentCellChanged, this, [this] { alCambiarFila(); });
    connect(GrdConexiones, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!EdicionPendiente())
            Aceptar();
    });
    ConectarClics(this,
        { { BtnNuevo, &TFrmConexionesABM::Nuevo }, { BtnEdita, &TFrmConexionesABM::Editar },
            { BtnElimina, &TFrmConexionesABM::Eliminar },
            { BtnGuardar, &TFrmConexionesABM::Guardar },
            { BtnCancelarEdicion, &TFrmConexionesABM::CancelarEdicion } });
    // The first letter of the name and the database is upper-cased when the field is left.
    for (QLineEdit *e : { EdConexion, EdDB })
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (e->isEnabled())
                e->setText(PrimeraLetraMayuscula(e->text()));
        });

    resize(460, 420);
    fijarEstado(Estado::Navegando);
}

bool TFrmConexionesABM::AbrirArchivoConexiones()
{
    if (!m_archivo.Abrir())
        return false;
    recargar(0);
    return true;
}

// Reads the file again, then filters. Typing in EdFiltro calls llenarGrilla alone and so works on
// m_todas in memory.
void TFrmConexionesABM::recargar(qint32 idSeleccionar)
{
    m_todas = m_archivo.Conexiones(false);
    llenarGrilla(idSeleccionar);
}

// Grid row i stands for m_lista.at(i), which is why both are rebuilt together here. With "Central"
// (id 4), "Norte" (id 7) and "Centro" (id 9) and the filter "cen", the rows are ids 4 and 9:
// asking for 9 selects row 1, asking for 7 falls back to row 0.
void TFrmConexionesABM::llenarGrilla(qint32 idSeleccionar)
{
    const QString filtro = EdFiltro->text().trimmed();
    m_lista.clear();
    for (const TRConexion &c : std::as_const(m_todas))
        if (filtro.isEmpty() || c.Conexion.contains(filtro, Qt::CaseInsensitive))
            m_lista << c;

    // Otherwise currentCellChanged could run alCambiarFila on a half-filled grid. The signals stay
    // blocked to the end of the method, hence the direct call there, which also covers a different
    // profile landing on the same row number, where Qt reports no change.
    const QSignalBlocker bloqueo(GrdConexiones);
    GrdConexiones->setRowCount(int(m_lista.size()));
    int seleccion = m_lista.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_lista.size(); ++i) {
        GrdConexiones->setItem(i, 0, new QTableWidgetItem(m_lista.at(i).Conexion));
        if (m_lista.at(i).IdConexion == idSeleccionar)
            seleccion = i;
    }
    if (seleccion >= 0)
        GrdConexiones->setCurrentCell(seleccion, 0);
    LblSinConexiones->setVisible(m_lista.isEmpty());
    alCambiarFila();
}

int TFrmConexionesABM::filaActual() const
{
    const int fila = GrdConexiones->currentRow();
    return fila >= 0 && fila < m_lista.size() ? fila : -1;
}

// Runs on row changes, refills and changes of state. While browsing it hides the server again, so
// a reveal does not carry over to the next row. During an edit it leaves the panel alone, since
// the typed values live there.
void TFrmConexionesABM::alCambiarFila()
{
    const bool hayFilas = !m_lista.isEmpty() && filaActual() >= 0;
    const bool navegando = m_estado == Estado::Navegando;
    BtnEdita->setEnabled(navegando && hayFilas);
    BtnElimina->setEnabled(navegando && hayFilas);
    // Aceptar stays available during an edit even with an empty list, because Validar saves the
    // pending row first.
    BtnAceptar->setEnabled(hayFilas || !navegando);
    if (navegando) {
        ocultarServidor();
        mostrarFilaActual();
    }
}

void TFrmConexionesABM::mostrarFilaActual()
{
    const int fila = filaActual();
    EdConexion->setText(fila >= 0 ? m_lista.at(fila).Conexion : QString());
    EdDB->setText(fila >= 0 ? m_lista.at(fila).DB : QString());
}

// The placeholder is written as ordinary text into EdServidor, so m_revelado has to be false while
// it is there: hayCambios and guardar read the server and port edits only when the flag is set.
void TFrmConexionesABM::ocultarServidor()
{
    m_revelado = false;
    EdServidor->setText(TextoServidorOculto);
    LblServidor->setEnabled(false);
    EdServidor->setEnabled(false);
    EdPuerto->clear();
    LblPuerto->hide();
    EdPuerto->hide();
}

// While browsing this only displays the values, with both edits disabled; in an edit it also opens
// them for typing. From here on m_revelado makes guardar take server and port from the edits.
void TFrmConexionesABM::RevelarServidor()
{
    const int fila = filaActual();
    if (m_estado == Estado::Navegando && fila < 0)
        return;
    // A pending row shows its own values (a new one: the workstation's defaults).
    const TRConexion &origen = m_estado == Estado::Navegando ? m_lista.at(fila) : m_edicion;
    m_revelado = true;
    LblServidor->setEnabled(true);
    EdServidor->setEnabled(m_estado != Estado::Navegando);
    EdServidor->setText(origen.Server);
    EdPuerto->setText(origen.Port);
    EdPuerto->setEnabled(m_estado != Estado::Navegando);
    LblPuerto->show();
    EdPuerto->show();
}

void TFrmConexionesABM::fijarEstado(Estado estado)
{
    m_estado = estado;
    const bool editando = estado != Estado::Navegando;
    HabilitarControlesPanel(PnlEdicion, editando);
    // The list and its buttons wait while a row is being written.
    GrdConexiones->setEnabled(!editando);
    EdFiltro->setEnabled(!editando);
    BtnNuevo->setEnabled(!editando);
    if (!editando || !m_revelado) {
        // The server edit keeps its placeholder; it takes typing only when revealed.
        LblServidor->setEnabled(m_revelado);
        EdServidor->setEnabled(m_revelado && editando);
    }
    // On a return to Navegando this last step hides the server and reloads name and database from
    // the list, which is what discards the typed text.
    alCambiarFila();
}

// The old reveal is dropped before the state changes, so the new row starts with its server
// hidden. The workstation defaults sit in m_edicion and are saved from there even if the user
// never reveals them.
void TFrmConexionesABM::Nuevo()
{
    if (EdicionPendiente())
        return;
    m_edicion = TRConexion();
    m_edicion.Server = servidorDefecto();
    m_edicion.Port = puertoDefecto();
    ocultarServidor();
    fijarEstado(Estado::Insertando);
    EdConexion->clear();
    EdDB->clear();
    EdConexion->setFocus();
}

void TFrmConexionesABM::Editar()
{
    const int fila = filaActual();
    if (EdicionPendiente() || fila < 0)
        return;
    m_edicion = m_lista.at(fila);
    // A reveal made while browsing carries into the edit: RevelarServidor runs again under
    // Editando, this time enabling both edits.
    const bool revelado = m_revelado;
    fijarEstado(Estado::Editando);
    if (revelado)
        RevelarServidor();
    EdConexion->setFocus();
}

bool TFrmConexionesABM::hayCambios() const
{
    if (m_estado == Estado::Insertando)
        return true;
    if (m_estado != Estado::Editando)
        return false;
    if (EdConexion->text() != m_edicion.Conexion || EdDB->text() != m_edicion.DB)
        return true;
    // With the server hidden, EdServidor holds the placeholder, which would differ from the stored
    // server and make an untouched row look edited.
    return m_revelado
        && (EdServidor->text().trimmed() != m_edicion.Server
            || EdPuerto->text().trimmed() != m_edicion.Port);
}

bool TFrmConexionesABM::Guardar()
{
    return guardar(false);
}

// With no changes the outcome depends on alAceptar: Guardar returns false and keeps the edit open,
// while Validar has it cancelled and goes on. A refused field or a failed write also returns
// false, with the state and m_edicion intact so the user can correct and retry.
bool TFrmConexionesABM::guardar(bool alAceptar)
{
    if (!EdicionPendiente())
        return true;
    if (!hayCambios()) {
        // Nothing to write; accepting simply leaves the row as it was.
        if (alAceptar)
            CancelarEdicion();
        return alAceptar;
    }
    if (m_revelado
        && !CampoCompleto(
            EdServidor, QStringLiteral("Debe especificar un servidor"), TAvisoCampo::Informacion))
        return false;
    if (!CampoCompleto(
            EdDB, QStringLiteral("Debe especificar una base de Datos."), TAvisoCampo::Informacion))
        return false;
    // A blank port is accepted and stored blank; "0" passes the validator but is refused here.
    if (m_revelado && !EdPuerto->text().trimmed().isEmpty()) {
        bool ok = false;
        const int puerto = EdPuerto->text().trimmed().toInt(&ok);
        if (!ok || puerto < 1 || puerto > 65535)
            return RechazarCampo(EdPuerto,
                QStringLiteral("El puerto debe ser un número entre 1 y 65535."),
                TAvisoCampo::Informacion);
    }
    // Starting from m_edicion keeps the id and the values not on screen. Renaming id 5 from
    // "Norte" to "sur" with server "srv1" and port "3307" hidden writes id 5, "Sur", "srv1",
    // "3307".
    TRConexion c = m_edicion;
    c.Conexion = PrimeraLetraMayuscula(EdConexion->text().trimmed());
    c.DB = PrimeraLetraMayuscula(EdDB->text().trimmed());
    if (m_revelado) {
        c.Server = EdServidor->text().trimmed();
        c.Port = EdPuerto->text().trimmed();
    }
    qint32 id = c.IdConexion;
    if (m_estado == Estado::Insertando)
        id = m_archivo.Insertar(c);
    else if (!m_archivo.Modificar(c))
        id = 0;
    if (id == 0) {
        MsjError(QStringLiteral("No se pudo guardar la conexión. ") + m_archivo.Error());
        return false;
    }
    // The state goes back first: recargar ends in alCambiarFila, which shows the current row only
    // under Navegando.
    fijarEstado(Estado::Navegando);
    recargar(id);
    return true;
}

void TFrmConexionesABM::CancelarEdicion()
{
    if (!EdicionPendiente())
        return;
    fijarEstado(Estado::Navegando);
    mostrarFilaActual();
}

void TFrmConexionesABM::Eliminar()
{
    const int fila = filaActual();
    if (EdicionPendiente() || fila < 0)
        return;
    const TRConexion c = m_lista.at(fila);
    if (!MsjConfirmacion(
            QStringLiteral("Seguro de eliminar la Conexión  \"%1\" ?").arg(c.Conexion)))
        return;
    if (!m_archivo.Eliminar(c.IdConexion))
        MsjError(QStringLiteral("No se pudo eliminar la conexión. ") + m_archivo.Error());
    // Reloads after a failed delete too, so the grid shows what the file holds.
    recargar(0);
}

// Accepting during an edit means save, then choose. The id is read after guardar because saving
// reloads the list and may move the row.
bool TFrmConexionesABM::Validar()
{
    if (!guardar(true))
        return false;
    const int fila = filaActual();
    if (fila < 0)
        return false;
    m_idElegido = m_lista.at(fila).IdConexion;
    return true;
}

// Escape during an edit gives up the edit alone; while browsing it goes to the base class.
bool TFrmConexionesABM::TeclaDialogo(QKeyEvent *ev)
{
    // Other modifier bits, such as the keypad one, are masked off so that the exact comparisons
    // below still hold.
    const auto mods = ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (ev->key() == Qt::Key_F7 && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        RevelarServidor();
        return true;
    }
    if (ev->key() == Qt::Key_Escape && mods == Qt::NoModifier && EdicionPendiente()) {
        CancelarEdicion();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// idConexion is written on Ok alone, so the caller's value survives a cancel or a file that does
// not open.
TModalResult MostrarConexionesABM(qint32 &idConexion, QWidget *owner)
{
    const TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmConexionesABM> frm(owner ? owner : PropietarioDialogo());
    if (!frm->AbrirArchivoConexiones()) {
        MsjError(frm->Error());
        return QMessageBox::NoButton;
    }
    const TModalResult r = frm.Ejecutar();
    if (r == QMessageBox::Ok)
        idConexion = frm->IdConexionElegida();
    return r;
}
