#pragma once
// The message routines: every dialog that informs, warns or asks goes through here, so that all
// messages look, sound and answer alike. They are also the one seam through which tests read what
// the program tells the user and answer its questions (see TReceptorMensajes and MsjGuion).

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Mode of the message form.
enum class TMsj { MsjEspera, MsjConfirmacion, MsjConfirmacionRandomKey, MsjProcess };

// Picture of the wait box: 0 envelope (mail being sent), 1 and 2 gears (work under way).
using TModoMensajeEspera = quint8;
constexpr TModoMensajeEspera MsjEsperaMail = 0;
constexpr TModoMensajeEspera MsjEsperaTrabajando = 1;
constexpr TModoMensajeEspera MsjEsperaProcesando = 2;

// Icons of the count-down box.
constexpr quint8 MsjIconoError = 1;
constexpr quint8 MsjIconoInfo = 2;
constexpr quint8 MsjIconoConfirme = 3;

// Modal results are the standard buttons: Ok/Cancel for the count-down box, the button pressed for
// the dialog with custom buttons.
using TModalResult = QMessageBox::StandardButton;

void MsjMostrar(const QString &texto);
void MsjInformacion(const QString &texto);
// With terminar set the program ends as soon as the box is closed (see TerminarPrograma).
void MsjError(const QString &texto, bool terminar = false);
bool MsjConfirmacion(const QString &texto);
// A question whose "Sí" deletes, empties or ends something: "No" is the default button and has
// the focus, so that an Enter pressed out of habit keeps the data.
bool MsjConfirmacionDefectoNo(const QString &texto);

bool MsjPreguntaIncluyeCosto();
bool MsjPreguntaOrdenadoPorDescripcion();
bool MsjPreguntaIncluyeStockCero();
bool MsjPreguntaPorEmpresa();
bool MsjPreguntaPorVendedor();

// Count 0: shows the text ("Consulta sin Resultado." when empty) and returns true; else false.
bool MsjConsultaSinResultado(qint64 cantidad, const QString &texto = QString());
// Answers Cancel by itself when the seconds run out, Ok when the button is pressed.
TModalResult MsjCuentaRegresiva(const QString &texto, quint8 segundos, quint8 icono);
// Confirmation given only by a randomly drawn function key; N cancels.
bool MsjConfirmarOAnular(const QString &texto);
// Non-modal wait box; returns at once.
void MsjEsperaMostrar(TModoMensajeEspera modo, const QString &texto);
void MsjEsperaCerrar();
TModalResult MsjDialogoBotones(const QString &titulo, const QString &texto, QMessageBox::Icon tipo,
    QMessageBox::StandardButtons botones, const QStringList &leyendas);

// File and folder choice; each gives the chosen path, empty when cancelled. `filtro` as Qt's
// name filters ("Jpeg (*.jpg)", several separated by ";;"); `propuesto` is the proposed file (or
// folder): a bare name or nothing starts in the user's documents folder.
QString MsjAbrirArchivo(
    const QString &titulo, const QString &filtro = QString(), const QString &propuesto = QString());
// `sufijo` is added to a name typed without extension. With `confirmarReemplazo` an existing file
// is asked about before it is chosen.
QString MsjGuardarArchivo(const QString &titulo, const QString &filtro = QString(),
    const QString &propuesto = QString(), const QString &sufijo = QString(),
    bool confirmarReemplazo = true);
QString MsjElegirCarpeta(const QString &titulo, const QString &propuesta = QString());
// One of `opciones` picked from a list captioned `etiqueta`, starting on `actual`; empty when
// cancelled.
QString MsjElegirDeLista(const QString &titulo, const QString &etiqueta,
    const QStringList &opciones, const QString &actual = QString());
// Where a chooser starts for that proposal (see above).
QString MsjCarpetaInicial(const QString &propuesto);

// ---- Seam ---------------------------------------------------------------------------------

// What a routine is about to show. Sounds and the Enter-as-Tab suspension happen before the
// receiver is asked, exactly as with the real dialog.
enum class MsjTipo {
    Mostrar,
    Informacion,
    Error,
    Confirmacion, // MsjConfirmacion and the fixed questions
    ConsultaSinResultado,
    CuentaRegresiva,
    ConfirmarOAnular,
    EsperaMostrar,
    EsperaCerrar,
    DialogoBotones,
    AbrirArchivo,
    GuardarArchivo,
    ElegirCarpeta,
    ElegirDeLista,
};

struct MsjPedido
{
    MsjTipo tipo = MsjTipo::Mostrar;
    QString titulo; // caption (empty for the standard boxes)
    QString texto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QMessageBox::StandardButtons botones = QMessageBox::Ok;
    QStringList leyendas; // custom button captions (MsjDialogoBotones), options (MsjElegirDeLista)
    int segundos = 0; // MsjCuentaRegresiva
    int iconoCuenta = 0; // MsjCuentaRegresiva
    int teclaConfirma = 0; // MsjConfirmarOAnular: the Qt key that confirms (Qt::Key_F1..F12)
    int modoEspera = 0; // MsjEsperaMostrar
    bool terminar = false; // MsjError
    // File and folder choice.
    QString filtro;
    QString propuesto; // as the caller gave it
    QString sufijo;
    bool confirmarReemplazo = true;
    // The button that Enter presses and that has the focus; NoButton: the dialog's own choice.
    QMessageBox::StandardButton porDefecto = QMessageBox::NoButton;
};

// Receives every message instead of the screen. Returning std::nullopt lets the real dialog show;
// otherwise the value is the button the user "pressed" (Yes/No, Ok/Cancel, ...), or for a file,
// folder or list choice the path or option chosen (empty: cancelled).
class TReceptorMensajes
{
public:
    virtual ~TReceptorMensajes() = default;
    virtual std::optional<QMessageBox::StandardButton> responder(const MsjPedido &pedido) = 0;
    virtual std::optional<QString> elegir(const MsjPedido &pedido) { return std::nullopt; }
};

// Installs a receiver (nullptr: the real dialogs). Returns the one installed before.
TReceptorMensajes *FijarReceptorMensajes(TReceptorMensajes *receptor);
TReceptorMensajes *ReceptorMensajesActual();

// Sounds. Nothing plays while EsSoundsMute() holds.
enum class MsjSonido { Error1, Confirm1, BeepInformacion, BeepPregunta };
// Each setter returns the function it replaces; an empty function restores the default.
std::function<void(MsjSonido)> FijarReproductorSonidos(std::function<void(MsjSonido)> reproductor);
std::function<bool()> FijarSonidosMudos(std::function<bool()> mudo); // default: "SoundsMute"
void ReproducirSonidoMsj(MsjSonido sonido);

// Orderly stop of the program. The default ends the process; tests install a hook to observe it
// (a hook that throws also keeps the rest of the caller from running).
std::function<void(int)> FijarTerminacionPrograma(std::function<void(int codigo)> terminar);
void TerminarPrograma(int codigo = 1);

// Random draw of the confirmation key, a whole number from 0 to 254. Empty: clock-seeded generator.
std::function<int()> FijarSorteoTeclaConfirmacion(std::function<int()> sorteo);
// The function key chosen by a draw of 0..254 (1 = F1 .. 12 = F12).
int TeclaFuncionPorSorteo(int sorteo);

// Tick of the count-down box in ms (1000 by default); tests shorten it. Returns the one before.
int FijarIntervaloCuentaRegresiva(int ms);
int IntervaloCuentaRegresiva();
