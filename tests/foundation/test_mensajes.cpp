/*
 * Drives the message routines of an application in two ways. Under an MsjGuion, each request is
 * recorded as an MsjPedido and answered from queued replies, so no window opens; with no answerer
 * installed, the real Qt boxes show and a zero-delay timer queued beforehand presses their keys
 * from inside the modal loop. The answerer, the mute predicate, the key draw, the countdown
 * interval and the FrmMensajes pointer are shared by the whole process, so the fixture resets most
 * of them after each test and tests that install their own answerer put the previous one back.
 * Most tests are tables of cases run through one loop.
 */
#include "foundation/appmsg.h"
#include "foundation/frmmensajes.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/mensajes.h"
#include "tests/support/msjguion.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Every test starts with an application hook, Enter-as-Tab off, sounds on and the real defaults.
class Mensajes : public ::testing::Test
{
protected:
    // The mute predicate is fixed to "not muted" so that the sounds a test counts don't depend on
    // an ini file; passing an empty function instead hands the decision back to the ini.
    void SetUp() override
    {
        m_appMsg = std::make_unique<TAppMsg>();
        FijarSonidosMudos([] { return false; });
    }
    // Undoes whatever a test overrode: empty functions drop the mute predicate and the fixed draw,
    // and 1000 ms replaces the 1 or 60000 ms set by the countdown tests. A waiting box left open
    // by a failed assertion is closed before the application hook goes away.
    void TearDown() override
    {
        FijarSonidosMudos({});
        FijarSorteoTeclaConfirmacion({});
        FijarIntervaloCuentaRegresiva(1000);
        MsjEsperaCerrar();
        m_appMsg.reset();
    }

    // Runs `accion` on the modal widget as soon as the event loop shows it.
    template <typename F> static void AlMostrarse(F accion)
    {
        // Must be called before the routine that opens the box, because that routine blocks in its
        // own event loop and the timer can only fire there. The action is copied into the timer,
        // but what it captures by reference belongs to the test, which stays blocked, and so
        // alive, while the action runs. A failed ASSERT leaves only this lambda, not the test.
        QTimer::singleShot(0, [accion] {
            QWidget *modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            accion(modal);
        });
    }

    // Lives exactly as long as one test: built in SetUp and destroyed last in TearDown.
    std::unique_ptr<TAppMsg> m_appMsg;
};

// Runs each routine under a fresh script and compares the single request it produces, field by
// field, with the table, along with the sounds played.
TEST_F(Mensajes, CadaRutinaPasaPorElSeamConSuTipoTextoYSonido)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> rutina;
        MsjTipo tipo;
        QString titulo;
        QString texto;
        QMessageBox::Icon icono;
        std::vector<MsjSonido> sonidos;
    };
    // The plain message has no title, icon or sound, and the empty-query notice has an information
    // icon but stays silent, unlike MsjInformacion, which beeps.
    const std::vector<Caso> casos = {
        { "MsjMostrar", [] { MsjMostrar(QStringLiteral("Hola")); }, MsjTipo::Mostrar, QString(),
            QStringLiteral("Hola"), QMessageBox::NoIcon, {} },
        { "MsjInformacion", [] { MsjInformacion(QStringLiteral("Listo.")); }, MsjTipo::Informacion,
            QStringLiteral("Información"), QStringLiteral("Listo."), QMessageBox::Information,
            { MsjSonido::BeepInformacion } },
        { "MsjError", [] { MsjError(QStringLiteral("Falló la operación")); }, MsjTipo::Error,
            QStringLiteral("Error"), QStringLiteral("Falló la operación"), QMessageBox::Critical,
            { MsjSonido::Error1 } },
        { "MsjConfirmacion", [] { MsjConfirmacion(QStringLiteral("¿Borra el año?")); },
            MsjTipo::Confirmacion, QStringLiteral("Confirmación"), QStringLiteral("¿Borra el año?"),
            QMessageBox::Question, { MsjSonido::Confirm1 } },
        { "MsjConsultaSinResultado", [] { MsjConsultaSinResultado(0); },
            MsjTipo::ConsultaSinResultado, QStringLiteral("Información"),
            QStringLiteral("Consulta sin Resultado."), QMessageBox::Information, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        MsjGuion guion;
        // The table mixes notices with one question, so a Yes is queued for every case to keep the
        // question from running out of script.
        guion.responderSi();
        c.rutina();
        // Fatal on purpose: the next line takes a reference to the last request, which has to
        // exist.
        ASSERT_EQ(guion.pedidos().size(), 1u);
        const MsjPedido &p = guion.ultimo();
        EXPECT_EQ(p.tipo, c.tipo);
        EXPECT_EQ(p.titulo, c.titulo);
        EXPECT_EQ(p.texto, c.texto);
        EXPECT_EQ(p.icono, c.icono);
        EXPECT_EQ(guion.sonidos(), c.sonidos);
        // MsjError is in the table without its terminate argument, so even an error must leave
        // this count at zero.
        EXPECT_EQ(guion.terminaciones(), 0);
    }
}

// Checks that the answer given by the script comes back as a bool, Yes as true and No as false,
// and that each fixed question carries its exact wording.
TEST_F(Mensajes, PreguntasDevuelvenLaRespuestaDelGuion)
{
    struct Caso
    {
        std::function<bool()> pregunta;
        QString texto;
    };
    const std::vector<Caso> casos = {
        { MsjPreguntaIncluyeCosto, QStringLiteral("Incluye Precio de Costo?") },
        { MsjPreguntaOrdenadoPorDescripcion,
            QStringLiteral("Articulos Ordenados por Descripción?") },
        { MsjPreguntaIncluyeStockCero, QStringLiteral("Incluye Articulos con Stock en Cero?") },
        { MsjPreguntaPorEmpresa, QStringLiteral("Por Empresa?") },
        { MsjPreguntaPorVendedor, QStringLiteral("Por Vendedor?") },
        { [] { return MsjConfirmacion(QStringLiteral("¿Continúa?")); },
            QStringLiteral("¿Continúa?") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        MsjGuion guion;
        // Two answers for three calls: the first call takes Yes, the second No, and the third
        // finds the queue empty, which gives false and raises sinGuion to 1. All three requests
        // are still recorded.
        guion.responderSi().responderNo();
        EXPECT_TRUE(c.pregunta());
        EXPECT_FALSE(c.pregunta());
        // Out of script: the safe answer, and the test can tell.
        EXPECT_FALSE(c.pregunta());
        EXPECT_EQ(guion.sinGuion(), 1);
        EXPECT_EQ(guion.textos(), QStringList({ c.texto, c.texto, c.texto }));
        EXPECT_EQ(guion.ultimo().botones, QMessageBox::Yes | QMessageBox::No);
    }
    // Nothing is queued here because only the sound matters; these questions use a different beep
    // from the Confirm1 of MsjConfirmacion.
    MsjGuion guion;
    MsjPreguntaPorVendedor();
    EXPECT_EQ(guion.sonidos(), std::vector<MsjSonido> { MsjSonido::BeepPregunta });

    // Answers chosen by the question's text, the script for the rest.
    MsjGuion porTexto;
    // This script takes over while the previous one is still alive. The single Yes is meant for
    // the seller question: both company questions are answered No by the callback and don't use up
    // the queue, so three questions are covered by one queued reply and sinGuion stays 0.
    porTexto.responderSi().alPreguntar(
        [](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
            if (p.texto.contains(QStringLiteral("Empresa")))
                return QMessageBox::No;
            // An empty optional means "not mine", and the question falls through to the queued
            // answers.
            return std::nullopt;
        });
    EXPECT_FALSE(MsjPreguntaPorEmpresa());
    EXPECT_TRUE(MsjPreguntaPorVendedor());
    EXPECT_FALSE(MsjPreguntaPorEmpresa());
    EXPECT_EQ(porTexto.sinGuion(), 0);
}

// Records whether Enter-as-Tab was on while each question was open.
class SinkEnterComoTab : public TReceptorMensajes
{
public:
    // Samples the hook at the moment the question is being answered, which is the only time the
    // suspension can be observed; afterwards the routine has already restored it.
    std::optional<QMessageBox::StandardButton> responder(const MsjPedido &) override
    {
        vistos.push_back(EnterComoTabActivo());
        return QMessageBox::Yes;
    }
    // One entry per question answered, in order.
    std::vector<bool> vistos;
};

// Covers the three sides of the rule: ordinary questions switch the hook off while open, put back
// the state they found rather than always turning it on, and do so even when an exception passes
// through them.
TEST_F(Mensajes, LasPreguntasSuspendenEnterComoTabYDejanElEstadoQueEncontraron)
{
    for (bool activo : { true, false }) {
        SCOPED_TRACE(activo ? "activo" : "inactivo");
        SinkEnterComoTab sink;
        // The sink is a local and the receiver is held as a raw pointer, so the previous one must
        // be put back before the sink goes out of scope in each pass.
        TReceptorMensajes *anterior = FijarReceptorMensajes(&sink);
        if (activo)
            ActivarEnterComoTab();
        else
            DesactivarEnterComoTab();
        EXPECT_TRUE(MsjConfirmacion(QStringLiteral("¿Sigue?")));
        EXPECT_TRUE(MsjPreguntaPorEmpresa());
        EXPECT_EQ(EnterComoTabActivo(), activo);
        FijarReceptorMensajes(anterior);
        // Both questions saw the hook off in both passes, including the one that started with it
        // on.
        EXPECT_EQ(sink.vistos, std::vector<bool>({ false, false }));
    }
    // The random-key confirmation leaves the hook alone.
    SinkEnterComoTab sink;
    TReceptorMensajes *anterior = FijarReceptorMensajes(&sink);
    ActivarEnterComoTab();
    // The answer is ignored; what counts is that the sink sees the hook still on, in contrast with
    // the loop above.
    MsjConfirmarOAnular(QStringLiteral("¿Imprime las etiquetas?"));
    FijarReceptorMensajes(anterior);
    EXPECT_EQ(sink.vistos, std::vector<bool>({ true }));
    // A question whose answerer throws still puts the hook back.
    {
        MsjGuion guion;
        ActivarEnterComoTab();
        struct Lanza : TReceptorMensajes
        {
            std::optional<QMessageBox::StandardButton> responder(const MsjPedido &) override
            {
                throw std::runtime_error("fallo");
            }
        } lanza;
        FijarReceptorMensajes(&lanza);
        // The exception reaches the caller, so the hook can only have been restored while the
        // stack was unwinding; code placed after the answer would have been skipped.
        EXPECT_THROW(MsjConfirmacion(QStringLiteral("x")), std::runtime_error);
        EXPECT_TRUE(EnterComoTabActivo());
    }
}

// The result tells the caller whether the query came back empty, and the notice is shown only in
// that case.
TEST_F(Mensajes, ConsultaSinResultadoSoloAvisaConCeroRegistros)
{
    struct Caso
    {
        qint64 cantidad;
        QString texto;
        bool resultado;
        QStringList mostrados;
    };
    // An empty text selects the standard wording and a given one replaces it. Only exactly zero
    // counts as empty: 3 and -1 both return false and show nothing, even though the -1 case
    // supplies a text.
    const std::vector<Caso> casos = {
        { 0, QString(), true, { QStringLiteral("Consulta sin Resultado.") } },
        { 0, QStringLiteral("No hay facturas pendientes."), true,
            { QStringLiteral("No hay facturas pendientes.") } },
        { 3, QString(), false, {} },
        { -1, QStringLiteral("x"), false, {} },
    };
    for (const Caso &c : casos) {
        MsjGuion guion;
        EXPECT_EQ(MsjConsultaSinResultado(c.cantidad, c.texto), c.resultado) << c.cantidad;
        EXPECT_EQ(guion.textos(), c.mostrados);
        EXPECT_TRUE(guion.sonidos().empty());
    }
}

// With the terminate argument, MsjError must not return to its caller. Under a script that shows
// up as an MsjTerminacion exception, so the test process survives and can check it.
TEST_F(Mensajes, ErrorConTerminarDetieneAlLlamador)
{
    MsjGuion guion;
    // Stays false only if control never gets past MsjError.
    bool siguio = false;
    EXPECT_THROW(
        {
            MsjError(QStringLiteral("Sin conexión"), true);
            siguio = true;
        },
        MsjTerminacion);
    EXPECT_FALSE(siguio);
    EXPECT_EQ(guion.terminaciones(), 1);
    EXPECT_TRUE(guion.ultimo().terminar);
    // The message was recorded before the stop, so the user would have seen the reason.
    EXPECT_EQ(guion.textos(), QStringList({ QStringLiteral("Sin conexión") }));

    // Without the argument the call returns normally and the count stays at 1.
    MsjError(QStringLiteral("Aviso"));
    EXPECT_EQ(guion.terminaciones(), 1);

    // In this mode the script still counts the termination, taking it from 1 to 2, but lets the
    // call return.
    guion.noLanzarAlTerminar();
    EXPECT_NO_THROW(MsjError(QStringLiteral("Otra vez"), true));
    EXPECT_EQ(guion.terminaciones(), 2);
}

TEST_F(Mensajes, ConSonidosMudosNadaSuenaPeroTodoSeMuestra)
{
    // One call to each of nine routines, without scripted answers: the questions fall back to
    // their unscripted reply, which affects neither the number of requests nor the sounds.
    auto todas = [] {
        MsjMostrar(QStringLiteral("a"));
        MsjInformacion(QStringLiteral("b"));
        MsjError(QStringLiteral("c"));
        MsjConfirmacion(QStringLiteral("d"));
        MsjPreguntaIncluyeCosto();
        MsjConsultaSinResultado(0);
        MsjCuentaRegresiva(QStringLiteral("e"), 5, MsjIconoInfo);
        MsjConfirmarOAnular(QStringLiteral("f"));
        MsjDialogoBotones(
            QStringLiteral("T"), QStringLiteral("g"), QMessageBox::Warning, QMessageBox::Ok, {});
    };
    {
        MsjGuion guion;
        todas();
        EXPECT_EQ(guion.pedidos().size(), 9u);
        // Fewer sounds than requests even when not muted: information, error and confirmation make
        // three of the four, while the plain message, the empty query and the random-key
        // confirmation are silent.
        EXPECT_EQ(guion.sonidos().size(), 4u);
    }
    // The same nine calls with the predicate reversed: the requests stay at nine and only the
    // sounds disappear.
    FijarSonidosMudos([] { return true; });
    MsjGuion guion;
    todas();
    EXPECT_EQ(guion.pedidos().size(), 9u);
    EXPECT_TRUE(guion.sonidos().empty());
}

// Uses a program path inside a temporary folder, so the real configuration is neither read nor
// changed. The path has to be set before the ini is initialised.
TEST_F(Mensajes, ElFlagSoundsMuteDelIniSilencia)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FijarRutaPrograma(dir.filePath(QStringLiteral("corvanta")));
    InicializarIni();
    FijarSonidosMudos({}); // the ini decides
    ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("SoundsMute"), QStringLiteral("SI")));
    {
        MsjGuion guion;
        MsjError(QStringLiteral("x"));
        EXPECT_TRUE(guion.sonidos().empty());
        EXPECT_EQ(guion.pedidos().size(), 1u);
    }
    // The value changes without initialising the ini again or touching the predicate, and the next
    // error sounds. The flag must therefore be looked up for each message, not remembered from the
    // first one.
    ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("SoundsMute"), QStringLiteral("NO")));
    {
        MsjGuion guion;
        MsjError(QStringLiteral("x"));
        EXPECT_EQ(guion.sonidos(), std::vector<MsjSonido> { MsjSonido::Error1 });
    }
    // The ini is closed while its temporary folder still exists, since the folder is removed when
    // the test's locals are destroyed; then the program path is cleared for the tests that follow.
    FinalizarIni();
    FijarRutaPrograma(QString());
}

// Leaves a real countdown box alone and records its button caption at every tick until it answers
// Cancel by itself.
TEST_F(Mensajes, CuentaRegresivaRespondeSolaCancelTrasLosSegundos)
{
    // One millisecond per "second", so that even the 256-tick case ends quickly.
    FijarIntervaloCuentaRegresiva(1);
    struct Caso
    {
        quint8 segundos;
        int ticks; // ticks until the box answers by itself
    };
    // 0 seconds wraps the byte: 255 more ticks before the answer.
    for (const Caso &c : { Caso { 60, 60 }, Caso { 3, 3 }, Caso { 0, 256 } }) {
        SCOPED_TRACE(c.segundos);
        QStringList leyendas;
        QString titulo;
        bool iconoInfo = false;
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmMensajes, nullptr);
            titulo = FrmMensajes->windowTitle();
            iconoInfo = FrmMensajes->ImageInfo->isVisibleTo(FrmMensajes)
                && !FrmMensajes->ImageError->isVisibleTo(FrmMensajes);
            leyendas << FrmMensajes->BtnMsjEspera->text();
            // Qt runs slots in the order they were connected, so this one reads the caption after
            // the form has updated it for that tick. With the form as context object, the
            // connection ends when the form is destroyed.
            QObject::connect(FrmMensajes->Timer, &QTimer::timeout, FrmMensajes,
                [&] { leyendas << FrmMensajes->BtnMsjEspera->text(); });
        });
        EXPECT_EQ(
            MsjCuentaRegresiva(QStringLiteral("Modo Actualización"), c.segundos, MsjIconoInfo),
            QMessageBox::Cancel);
        // The routine clears the shared pointer before returning, so it is only usable while the
        // box is open.
        EXPECT_EQ(FrmMensajes, nullptr);
        EXPECT_EQ(titulo, QStringLiteral("Info"));
        EXPECT_TRUE(iconoInfo);
        // The initial caption plus one per tick; the last tick closes without changing it.
        ASSERT_EQ(leyendas.size(), c.ticks + 1);
        // For 3 seconds the list is 3, 2, 1, 1: the initial caption, two updates, and the closing
        // tick, which reads the 1 again. That makes 3 + 1 entries, the last one being 1.
        EXPECT_EQ(leyendas.first(), QStringLiteral("&Aceptar (%1)").arg(c.segundos));
        // The subtraction here is done in int and would give -1 for zero, so the byte's wrap to
        // 255 is spelled out.
        const int primero = c.segundos == 0 ? 255 : c.segundos - 1;
        EXPECT_EQ(leyendas.at(1), QStringLiteral("&Aceptar (%1)").arg(primero));
        EXPECT_EQ(leyendas.last(), QStringLiteral("&Aceptar (1)"));
    }
}

// Checks which keys answer the countdown box, which title and picture each icon code selects, and
// that Enter works under the Enter-as-Tab hook.
TEST_F(Mensajes, CuentaRegresivaConElBotonDaOkYEscNoContesta)
{
    // With a minute between ticks no countdown step can happen during the test, so only the
    // simulated keys can close the box.
    FijarIntervaloCuentaRegresiva(60000);
    struct Caso
    {
        quint8 icono;
        QString titulo;
        const char *imagen;
    };
    // Code 7 matches no known icon: the box must still open, with an empty title and no picture.
    for (const Caso &c : { Caso { MsjIconoError, QStringLiteral("Error"), "ImageError" },
             Caso { MsjIconoConfirme, QStringLiteral("Confirme"), "ImageConfirm" },
             Caso { 7, QString(), nullptr } }) {
        bool seguiaTrasEsc = false;
        QString titulo;
        int imagenesVisibles = 0;
        // Starts true only when no picture is expected, because then the loop below never assigns
        // it. With one expected, the count of 1 and this name check together prove that it is the
        // right one and the only one.
        bool imagenCorrecta = c.imagen == nullptr;
        AlMostrarse([&](QWidget *modal) {
            auto *form = qobject_cast<TFrmMensajes *>(modal);
            ASSERT_EQ(form, FrmMensajes);
            titulo = form->windowTitle();
            for (QLabel *img :
                { form->ImageError, form->ImageInfo, form->ImageConfirm, form->ImageCritical }) {
                if (img->isVisibleTo(form)) {
                    ++imagenesVisibles;
                    imagenCorrecta = img->objectName() == QLatin1String(c.imagen);
                }
            }
            // Esc must leave the box open; the Space on the button that follows is what produces
            // Ok.
            QTest::keyClick(form, Qt::Key_Escape);
            seguiaTrasEsc = form->isVisible();
            QTest::keyClick(form->BtnMsjEspera, Qt::Key_Space);
        });
        EXPECT_EQ(MsjCuentaRegresiva(QStringLiteral("Aviso"), 30, c.icono), QMessageBox::Ok);
        EXPECT_TRUE(seguiaTrasEsc);
        EXPECT_EQ(titulo, c.titulo);
        EXPECT_EQ(imagenesVisibles, c.imagen ? 1 : 0);
        EXPECT_TRUE(imagenCorrecta);
    }
    // Enter presses the button even while Enter-as-Tab is on.
    TEnterComoTabGuard enterComoTab(true);
    AlMostrarse([](QWidget *modal) {
        QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
        // Without this fallback a box that ignored Enter would keep its modal loop running and
        // hang the whole run, so the failure is noted and the box closed by hand.
        if (modal->isVisible()) {
            ADD_FAILURE() << "Enter no contestó la cuenta regresiva";
            static_cast<QDialog *>(modal)->done(QMessageBox::Ok);
        }
    });
    EXPECT_EQ(MsjCuentaRegresiva(QStringLiteral("Aviso"), 30, MsjIconoInfo), QMessageBox::Ok);
    // The same Enter check on a real QMessageBox, with the guard above still keeping Enter-as-Tab
    // on.
    AlMostrarse([](QWidget *modal) {
        auto *caja = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(caja, nullptr);
        QTest::keyClick(caja->button(QMessageBox::Ok), Qt::Key_Return);
        if (caja->isVisible()) {
            ADD_FAILURE() << "Enter no cerró el mensaje de error";
            caja->done(QMessageBox::Ok);
        }
    });
    MsjError(QStringLiteral("No se pudo grabar."));

    // Through the seam the answer is the script's.
    MsjGuion guion;
    // One Ok for two countdowns: the first returns it, and the second, finding nothing queued,
    // returns Cancel just as an expired countdown does.
    guion.responder(QMessageBox::Ok);
    EXPECT_EQ(MsjCuentaRegresiva(QStringLiteral("Aviso"), 60, MsjIconoInfo), QMessageBox::Ok);
    EXPECT_EQ(guion.ultimo().segundos, 60);
    EXPECT_EQ(guion.ultimo().titulo, QStringLiteral("Info"));
    EXPECT_EQ(MsjCuentaRegresiva(QStringLiteral("Aviso"), 60, MsjIconoInfo), QMessageBox::Cancel);
}

// Needs no fixture, because both conversions depend only on their argument.
TEST(MensajesSorteo, TeclaDeFuncionPorSorteo)
{
    struct Caso
    {
        int sorteo, tecla;
    };
    // Each pair of entries is the first and last draw of one function key: 0 to 21 give F1, 22 to
    // 43 give F2, and so on to 238 to 254 for F12. The ranges are uneven, 21 or 22 values wide and
    // 17 for the last, so a plain division would miss some edges.
    const Caso casos[] = { { 0, 1 }, { 21, 1 }, { 22, 2 }, { 43, 2 }, { 44, 3 }, { 65, 3 },
        { 66, 4 }, { 86, 4 }, { 87, 5 }, { 108, 5 }, { 109, 6 }, { 129, 6 }, { 130, 7 }, { 150, 7 },
        { 151, 8 }, { 171, 8 }, { 172, 9 }, { 193, 9 }, { 194, 10 }, { 215, 10 }, { 216, 11 },
        { 237, 11 }, { 238, 12 }, { 254, 12 } };
    for (const Caso &c : casos)
        EXPECT_EQ(TeclaFuncionPorSorteo(c.sorteo), c.tecla) << c.sorteo;
    // Codes 112 to 123 map onto F1 to F12; a code outside that range, such as 13, gives 0.
    EXPECT_EQ(TFrmMensajes::TeclaQt(112), Qt::Key_F1);
    EXPECT_EQ(TFrmMensajes::TeclaQt(123), Qt::Key_F12);
    EXPECT_EQ(TFrmMensajes::TeclaQt(13), 0);
}

// The confirmation accepts only the function key that was drawn, or N to cancel, so a key pressed
// out of habit can't answer it. The draw is fixed to make the key predictable.
TEST_F(Mensajes, ConfirmarOAnularSoloConLaTeclaSorteada)
{
    FijarSorteoTeclaConfirmacion([] { return 140; }); // F7
    struct Caso
    {
        std::vector<int> teclas; // the last one answers
        bool resultado;
    };
    // In the first case Enter, Esc, both neighbours of F7 and the S are ignored before F7
    // confirms. In the second, keypad Enter and F1 are ignored and N cancels.
    const std::vector<Caso> casos = {
        { { Qt::Key_Return, Qt::Key_Escape, Qt::Key_F6, Qt::Key_F8, Qt::Key_S, Qt::Key_F7 }, true },
        { { Qt::Key_Enter, Qt::Key_F1, Qt::Key_N }, false },
    };
    for (const Caso &c : casos) {
        QString leyenda, titulo;
        // The two positions start with different values, so the comparison fails if the box is
        // never inspected.
        int izquierda = -1, esperada = -2, ancho = 0;
        std::vector<bool> abierto;
        AlMostrarse([&](QWidget *modal) {
            auto *form = qobject_cast<TFrmMensajes *>(modal);
            ASSERT_NE(form, nullptr);
            leyenda = form->LblConfirRnd->text();
            titulo = form->windowTitle();
            ancho = form->width();
            izquierda = form->LblConfirRnd->x();
            // The label is centred on 300, half the form's width of 600. With the default rounding
            // mode nearbyint takes halves to the even number: a width of 201 gives 100.5, then
            // 100, so x is 200; a width of 203 gives 101.5, then 102, so x is 198. Integer
            // division would give 199 for the second.
            esperada = 300 - static_cast<int>(std::nearbyint(form->LblConfirRnd->width() / 2.0));
            for (int tecla : c.teclas) {
                QTest::keyClick(form, static_cast<Qt::Key>(tecla));
                abierto.push_back(form->isVisible());
            }
            if (form->isVisible())
                form->done(QMessageBox::Cancel); // keeps a failing test from hanging
        });
        EXPECT_EQ(MsjConfirmarOAnular(QStringLiteral("¿Factura el pedido externo?")), c.resultado);
        EXPECT_EQ(leyenda, QStringLiteral("(F7) CONFIRMAR       (N) Anular"));
        EXPECT_EQ(titulo, QStringLiteral("Confirme"));
        EXPECT_EQ(ancho, 600);
        EXPECT_EQ(izquierda, esperada);
        // The box must still be open after every key except the last.
        std::vector<bool> esperado(c.teclas.size(), true);
        esperado.back() = false;
        EXPECT_EQ(abierto, esperado);
    }
    // Through the seam: the key drawn travels with the question; no sound.
    FijarSorteoTeclaConfirmacion([] { return 254; });
    // The draw of 254 falls in the last range, hence F12. It takes place even though no box opens,
    // so a script can check the key.
    MsjGuion guion;
    guion.responder(QMessageBox::Ok);
    EXPECT_TRUE(MsjConfirmarOAnular(QStringLiteral("¿Imprime?")));
    EXPECT_EQ(guion.ultimo().teclaConfirma, int(Qt::Key_F12));
    // The only queued Ok is already used, and an unscripted confirmation counts as a refusal.
    EXPECT_FALSE(MsjConfirmarOAnular(QStringLiteral("¿Imprime?")));
    EXPECT_TRUE(guion.sonidos().empty());
}

// The waiting box doesn't block its caller, so it can be inspected directly after the call,
// without a timer. It shares the form of the countdown but hides the button and leaves the timer
// stopped.
TEST_F(Mensajes, CajaDeEsperaNoModal)
{
    MsjEsperaMostrar(MsjEsperaMail, QStringLiteral("Enviando correo..."));
    ASSERT_NE(FrmMensajes, nullptr);
    TFrmMensajes *primera = FrmMensajes;
    EXPECT_TRUE(FrmMensajes->isVisible());
    EXPECT_FALSE(FrmMensajes->isModal());
    EXPECT_EQ(FrmMensajes->TMensaje, TMsj::MsjProcess);
    EXPECT_EQ(FrmMensajes->windowTitle(), QStringLiteral("Enviando correo..."));
    EXPECT_EQ(FrmMensajes->lblmensaje->text(), QStringLiteral("Enviando correo..."));
    EXPECT_TRUE(FrmMensajes->ImgMail->isVisibleTo(FrmMensajes));
    EXPECT_FALSE(FrmMensajes->ImgWorking->isVisibleTo(FrmMensajes));
    EXPECT_FALSE(FrmMensajes->BtnMsjEspera->isVisibleTo(FrmMensajes));
    EXPECT_FALSE(FrmMensajes->Timer->isActive());

    // A second box replaces the first.
    QPointer<TFrmMensajes> vieja(primera);
    MsjEsperaMostrar(MsjEsperaTrabajando, QStringLiteral("Procesando"));
    // A QPointer turns null when its object is destroyed, so the first form is already gone when
    // the second call returns, not merely hidden or waiting for the event loop to delete it.
    EXPECT_TRUE(vieja.isNull());
    ASSERT_NE(FrmMensajes, nullptr);
    EXPECT_TRUE(FrmMensajes->ImgWorking->isVisibleTo(FrmMensajes));
    EXPECT_FALSE(FrmMensajes->ImgMail->isVisibleTo(FrmMensajes));

    MsjEsperaCerrar();
    EXPECT_EQ(FrmMensajes, nullptr);
    MsjEsperaCerrar(); // nothing shown: nothing happens

    // Under a script, showing and closing are both recorded as requests, in order, and the mode
    // travels as a number.
    MsjGuion guion;
    MsjEsperaMostrar(MsjEsperaProcesando, QStringLiteral("Calculando"));
    MsjEsperaCerrar();
    ASSERT_EQ(guion.pedidos().size(), 2u);
    EXPECT_EQ(guion.pedidos()[0].tipo, MsjTipo::EsperaMostrar);
    EXPECT_EQ(guion.pedidos()[0].modoEspera, 2);
    EXPECT_EQ(guion.pedidos()[1].tipo, MsjTipo::EsperaCerrar);
}

// Captions are handed out in the order Yes, No, Cancel; with two texts for three buttons, Cancel
// is left with its standard one.
TEST_F(Mensajes, DialogoConBotonesPropios)
{
    QStringList textos;
    // Starts as the opposite of the expected value, so right-to-left can only come from the box
    // itself.
    Qt::LayoutDirection direccion = Qt::LeftToRight;
    QString titulo;
    AlMostrarse([&](QWidget *modal) {
        auto *caja = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(caja, nullptr);
        titulo = caja->windowTitle();
        direccion = caja->layoutDirection();
        for (auto b : { QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel })
            textos << caja->button(b)->text();
        caja->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MsjDialogoBotones(QStringLiteral("Comprobante"), QStringLiteral("¿Qué hace?"),
                  QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  { QStringLiteral("Guardar"), QStringLiteral("Descartar") }),
        QMessageBox::No);
    EXPECT_EQ(titulo, QStringLiteral("Comprobante"));
    EXPECT_EQ(direccion, Qt::RightToLeft);
    // Buttons beyond the list keep their standard captions.
    EXPECT_EQ(textos,
        QStringList({ QStringLiteral("Guardar"), QStringLiteral("Descartar"),
            QStringLiteral("&Cancelar") }));

    MsjGuion guion;
    // With nothing queued this dialog answers No, and the missing reply is counted.
    EXPECT_EQ(MsjDialogoBotones(QStringLiteral("T"), QStringLiteral("x"), QMessageBox::Warning,
                  QMessageBox::Yes | QMessageBox::No, {}),
        QMessageBox::No);
    EXPECT_EQ(guion.sinGuion(), 1);
}

// Opens the real boxes to check their Spanish captions and the result of Enter and Esc.
TEST_F(Mensajes, DialogosEstandarEnCastellano)
{
    // Enter answers Yes; Esc answers No.
    struct Caso
    {
        int tecla;
        bool resultado;
    };
    for (const Caso &c : { Caso { Qt::Key_Return, true }, Caso { Qt::Key_Escape, false } }) {
        QStringList textos;
        AlMostrarse([&](QWidget *modal) {
            auto *caja = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(caja, nullptr);
            textos << caja->button(QMessageBox::Yes)->text()
                   << caja->button(QMessageBox::No)->text();
            QTest::keyClick(caja, static_cast<Qt::Key>(c.tecla));
        });
        EXPECT_EQ(MsjConfirmacion(QStringLiteral("¿Graba?")), c.resultado);
        EXPECT_EQ(textos, QStringList({ QStringLiteral("&Sí"), QStringLiteral("&No") }));
    }
    QString texto, boton;
    AlMostrarse([&](QWidget *modal) {
        auto *caja = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(caja, nullptr);
        texto = caja->text();
        boton = caja->button(QMessageBox::Ok)->text();
        QTest::keyClick(caja, Qt::Key_Return);
    });
    MsjInformacion(QStringLiteral("Proceso terminado."));
    EXPECT_EQ(texto, QStringLiteral("Proceso terminado."));
    EXPECT_EQ(boton, QStringLiteral("&Aceptar"));
}

// Compares the two confirmations side by side, on the real box and through the script, since they
// share a signature and differ only in the default button.
TEST_F(Mensajes, PreguntasQueBorranTienenNoPorDefecto)
{
    // Enter, pressed out of habit, keeps the data: "No" is the default and has the focus. The
    // ordinary question keeps Yes on Enter.
    struct Caso
    {
        bool (*pregunta)(const QString &);
        bool enterResponde;
        QMessageBox::StandardButton porDefecto;
    };
    const Caso casos[] = { { MsjConfirmacionDefectoNo, false, QMessageBox::No },
        { MsjConfirmacion, true, QMessageBox::NoButton } };
    for (const Caso &c : casos) {
        QString foco;
        AlMostrarse([&](QWidget *modal) {
            auto *caja = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(caja, nullptr);
            // If the focus is not on a button, the text stays empty and the later comparison with
            // "&No" fails.
            if (auto *b = qobject_cast<QAbstractButton *>(caja->focusWidget()))
                foco = b->text();
            if (c.porDefecto == QMessageBox::No) {
                EXPECT_EQ(caja->defaultButton(), caja->button(QMessageBox::No));
            }
            QTest::keyClick(caja, Qt::Key_Return);
        });
        EXPECT_EQ(c.pregunta(QStringLiteral("Desea salir del Sistema?.")), c.enterResponde);
        if (c.porDefecto == QMessageBox::No) {
            EXPECT_EQ(foco, QStringLiteral("&No"));
        }

        // Through the seam the question says which button is the default.
        MsjGuion guion;
        c.pregunta(QStringLiteral("Vaciar las Tablas"));
        ASSERT_EQ(guion.pedidos().size(), 1u);
        // The ordinary question names no default at all (NoButton), although Enter still answers
        // Yes in its real box.
        EXPECT_EQ(guion.ultimo().porDefecto, c.porDefecto);
    }
}

// A window that stays on top could cover a modal message and leave the user unable to answer it,
// so showing a message must hide the splash window.
TEST_F(Mensajes, NingunMensajeQuedaDebajoDeLaPresentacion)
{
    QWidget presentacion(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::SplashScreen);
    presentacion.show();
    // Waits until the splash is really on screen; otherwise finding it hidden later would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&presentacion));
    bool presentacionVisible = true;
    AlMostrarse([&](QWidget *modal) {
        // Read while the message is still open, which is when the splash would be in the way.
        presentacionVisible = presentacion.isVisible();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    MsjInformacion(QStringLiteral("No se encuentran Puntos de Ventas para inicializar"));
    EXPECT_FALSE(presentacionVisible);
}

} // namespace

// File and folder choices go through the seam like any question: the script answers them in
// order, apart from the buttons; an unscripted one counts as missing and answers "cancelled".
TEST_F(Mensajes, EleccionDeArchivosYCarpetasPasaPorElGuion)
{
    MsjGuion guion;
    // The Yes is queued between two paths, and the calls below take path, button, path: each kind
    // of answer is used up in its own order, whatever was queued in between.
    guion.elegirArchivo(QStringLiteral("/tmp/logo.jpg")).responderSi();
    guion.elegirArchivo(QStringLiteral("/tmp/salida"));
    EXPECT_EQ(MsjAbrirArchivo(QStringLiteral("Logo"), QStringLiteral("Jpeg (*.jpg)")),
        QStringLiteral("/tmp/logo.jpg"));
    EXPECT_TRUE(MsjConfirmacion(QStringLiteral("Sigue?")));
    EXPECT_EQ(MsjElegirCarpeta(QStringLiteral("Destino"), QStringLiteral("/var/tmp")),
        QStringLiteral("/tmp/salida"));
    // Both paths are used by now, so this call returns an empty string, as a cancelled dialog
    // would, and counts as the one unscripted request.
    EXPECT_EQ(MsjGuardarArchivo(QStringLiteral("Guardar"), QString(), QStringLiteral("a.reg"),
                  QStringLiteral("reg"), false),
        QString());
    EXPECT_EQ(guion.sinGuion(), 1);

    // The confirmation is recorded in the same list, at index 1, which is why the folder request
    // is at 2 and the save request at 3.
    ASSERT_EQ(guion.pedidos().size(), 4u);
    const MsjPedido &abrir = guion.pedidos()[0];
    EXPECT_EQ(abrir.tipo, MsjTipo::AbrirArchivo);
    EXPECT_EQ(abrir.titulo, QStringLiteral("Logo"));
    EXPECT_EQ(abrir.filtro, QStringLiteral("Jpeg (*.jpg)"));
    EXPECT_EQ(guion.pedidos()[2].tipo, MsjTipo::ElegirCarpeta);
    EXPECT_EQ(guion.pedidos()[2].propuesto, QStringLiteral("/var/tmp"));
    const MsjPedido &guardar = guion.pedidos()[3];
    EXPECT_EQ(guardar.tipo, MsjTipo::GuardarArchivo);
    EXPECT_EQ(guardar.propuesto, QStringLiteral("a.reg"));
    EXPECT_EQ(guardar.sufijo, QStringLiteral("reg"));
    EXPECT_FALSE(guardar.confirmarReemplazo);
}

// A choice from a list goes through the seam too; with no answerer the real list shows,
// standing on the current option.
TEST_F(Mensajes, EleccionDeUnaListaPasaPorElGuionOMuestraLaLista)
{
    const QStringList opciones { QStringLiteral("Laser"), QStringLiteral("Ticket"),
        QStringLiteral("PDF") };
    {
        MsjGuion guion;
        // The path is queued first and must not be taken for the list: options have a queue of
        // their own, so the answer is "PDF".
        guion.elegirArchivo(QStringLiteral("/tmp/no-es-una-opcion"))
            .elegirOpcion(QStringLiteral("PDF"));
        EXPECT_EQ(MsjElegirDeLista(QStringLiteral("Impresora"), QStringLiteral("Impresora :"),
                      opciones, QStringLiteral("Ticket")),
            QStringLiteral("PDF"));
        // The path is still waiting in its queue, yet with no option left the list answers empty
        // and counts as unscripted.
        EXPECT_EQ(MsjElegirDeLista(QStringLiteral("Otra"), QString(), opciones), QString());
        EXPECT_EQ(guion.sinGuion(), 1);
        const MsjPedido &p = guion.pedidos().front();
        EXPECT_EQ(p.tipo, MsjTipo::ElegirDeLista);
        EXPECT_EQ(p.texto, QStringLiteral("Impresora :"));
        EXPECT_EQ(p.leyendas, opciones);
        EXPECT_EQ(p.propuesto, QStringLiteral("Ticket"));
    }
    // A null receiver means nobody answers in place of the user, so the real list opens. The
    // previous one is put back below, before the checks.
    TReceptorMensajes *anterior = FijarReceptorMensajes(nullptr);
    QString inicial;
    AlMostrarse([&](QWidget *modal) {
        auto *combo = modal->findChild<QComboBox *>();
        ASSERT_NE(combo, nullptr);
        inicial = combo->currentText();
        // Moves to "PDF" from the initial "Ticket", so the result shows that the new selection is
        // returned and not the proposed one.
        combo->setCurrentIndex(2);
        QTest::keyClick(modal, Qt::Key_Return);
    });
    const QString elegida = MsjElegirDeLista(QStringLiteral("Impresora"),
        QStringLiteral("Impresora :"), opciones, QStringLiteral("Ticket"));
    FijarReceptorMensajes(anterior);
    EXPECT_EQ(inicial, QStringLiteral("Ticket"));
    EXPECT_EQ(elegida, QStringLiteral("PDF"));
}

// The expected folder is worked out with the same fallback as the code under test, so the result
// doesn't depend on the account that runs it.
TEST(MensajesArchivos, LosSelectoresEmpiezanEnDocumentosSalvoUnaRutaPropuesta)
{
    // The documents folder, or the home folder of an account without one.
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(documentos).exists())
        documentos = QDir::homePath();
    EXPECT_EQ(MsjCarpetaInicial(QString()), documentos);
    // A bare file name is joined to the documents folder, while a proposal that already has a
    // folder part, absolute or relative like "sub/dir", is returned unchanged.
    EXPECT_EQ(MsjCarpetaInicial(QStringLiteral("PC_ana.reg")),
        QDir(documentos).filePath(QStringLiteral("PC_ana.reg")));
    EXPECT_EQ(
        MsjCarpetaInicial(QStringLiteral("/srv/formularios")), QStringLiteral("/srv/formularios"));
    EXPECT_EQ(MsjCarpetaInicial(QStringLiteral("sub/dir")), QStringLiteral("sub/dir"));
}
