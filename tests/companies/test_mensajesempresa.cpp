// Company messages: text notes and voice notes recorded on a fake device, stored, played back.

#include "companies/frmempresamensaje.h"
#include "companies/frmempresascodigo.h"
#include "platform/audiorecorder.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/relojprueba.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtEndian>

namespace {

using dialogos::AlMostrarse;

// A short WAVE file: 8 kHz mono 16-bit, `muestras` samples of a ramp.
QByteArray wavCorto(int muestras)
{
    // Each sample takes two little-endian bytes, so the data part is 2 * muestras long: 400
    // samples give 800 bytes and 50 give 100.
    QByteArray pcm;
    for (int i = 0; i < muestras; ++i) {
        char d[2];
        qToLittleEndian(qint16(i * 100), d);
        pcm.append(d, 2);
    }
    // The buffer is built with an explicit length so that zero bytes survive the concatenation
    // below; a plain C string would end at the first one.
    auto u32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data header make 36, plus the samples. For 400 samples that is 836 in the field and
    // 844 bytes in the whole file. 16000 is bytes per second, 8000 samples of 2 bytes, and must
    // change with the rate or the sample width.
    return "RIFF" + u32(quint32(36 + pcm.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1)
        + u32(8000) + u32(16000) + u16(2) + u16(16) + "data" + u32(quint32(pcm.size())) + pcm;
}

// Stands in for the sound device by installing itself as the global recorder for as long as it
// lives and putting the previous one back when destroyed. It must therefore be created before the
// dialog that records and outlive it.
class GrabadorFalso final : public platform::AudioRecorder
{
public:
    GrabadorFalso() { m_anterior = platform::setAudioRecorder(this); }
    ~GrabadorFalso() override { platform::setAudioRecorder(m_anterior); }
    // Starting succeeds without touching the error text, so tests using this class cover the path
    // where a device is present.
    bool startRecording(QString *) override
    {
        grabando = true;
        ++inicios;
        return true;
    }
    // Hands over whatever grabacion holds at the moment of stopping, which lets a test swap the
    // sound between two recordings.
    QByteArray stopRecording() override
    {
        grabando = false;
        return grabacion;
    }
    bool isRecording() const override { return grabando; }
    // Keeps the bytes instead of sounding them, so a test can compare what was played with what
    // was recorded.
    void play(const QByteArray &wave) override { reproducido = wave; }
    void stopPlaying() override { }

    QByteArray grabacion = wavCorto(400);
    QByteArray reproducido;
    bool grabando = false;
    int inicios = 0;

private:
    platform::AudioRecorder *m_anterior = nullptr;
};

// Prepares a signed-in supervisor, "ana", and a new company C1 loaded into e, which the tests pass
// to the message functions. Tests may change e freely, since each one gets a fixture of its own.
class MensajesTest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        // A fatal failure in the base SetUp ends that function alone, so without this check the
        // lines below would run on a half-prepared environment.
        if (HasFatalFailure())
            return;
        iniciarSesion(QStringLiteral("ana"));
        supervisor(true);
        // A failure here keeps the test body from running with an unloaded company.
        ASSERT_TRUE(CargarEmpresa(EmpOrdXId, alta(QStringLiteral("C1"), QStringLiteral("Uno")), e));
    }
    TREmpresa e;
};

void clic(QPushButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Follows one sound through the whole path: recorder, dialog, table, player and the direct read.
// The callback is registered first because the call that opens the dialog returns after it has
// been closed.
TEST_F(MensajesTest, AVoiceMessageIsRecordedStoredAndPlayedBack)
{
    GrabadorFalso grabador;
    TRelojPrueba reloj;
    MsjGuion guion;
    AlMostrarse<TFrmEmpresaMensaje>([&grabador, &reloj](TFrmEmpresaMensaje *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("ABM Mensajes de la Empresa \"C1 - Uno\""));
        // Page 1 holds the voice notes. The same "Nuevo" button that opens a text note in the
        // tests below starts a recording here.
        f->cxPageCtrlMensajes->setCurrentIndex(1);
        EXPECT_FALSE(f->JvXPBtnMsjAudioPlay->isEnabled());
        clic(f->JvXPBtnNuevo);
        ASSERT_TRUE(grabador.grabando);
        EXPECT_TRUE(f->JvPnlTiempoGrabacion->isVisible());
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        // The test clock moves the counter by 3000 ms without real waiting, which gives exactly
        // "00:00:03".
        reloj.Avanzar(3000);
        EXPECT_EQ(f->JvLblTiempoGrabacion->text(), QStringLiteral("00:00:03"));
        // Stopping also stores: the record count is 1 right after the click, with no separate
        // save.
        clic(f->JvXPBtnStopRec);
        EXPECT_FALSE(grabador.grabando);
        EXPECT_FALSE(f->JvPnlTiempoGrabacion->isVisible());
        EXPECT_EQ(f->MyQEmpresaMsjeAudio->recordCount(), 1);
        ASSERT_TRUE(f->JvXPBtnMsjAudioPlay->isEnabled());
        clic(f->JvXPBtnMsjAudioPlay);
        // The player receives the same bytes the recorder returned, so storing and loading altered
        // nothing.
        EXPECT_EQ(grabador.reproducido, grabador.grabacion);

        // Left running, a recording stops by itself at the limit.
        grabador.grabacion = wavCorto(50);
        clic(f->JvXPBtnNuevo);
        // The recording is still running at exactly 30 seconds and stops on the following second,
        // so the limit itself is allowed.
        reloj.Avanzar(30000);
        EXPECT_TRUE(grabador.grabando);
        reloj.Avanzar(1000);
        EXPECT_FALSE(grabador.grabando);
        EXPECT_EQ(f->MyQEmpresaMsjeAudio->recordCount(), 2);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(MostrarABMMensajesEmpresa(e), QMessageBox::Ok);
    // The limit notice is the one message expected; stopping by hand and playing back say nothing.
    EXPECT_EQ(
        guion.textos(), QStringList(QStringLiteral("Se ha alcanzado el Limite Max de 00:00:30")));
    EXPECT_EQ(
        columna("SELECT CONCAT(CodEmpresa, ':', Usuario, ':', LENGTH(MsjeAudio), ':', Estado) FROM "
                "Empresas_MensajesAudio ORDER BY Id_Empresa_Mensaje"),
        QStringList({ QStringLiteral("C1:ana:%1:20").arg(wavCorto(400).size()),
            QStringLiteral("C1:ana:%1:20").arg(wavCorto(50).size()) }));
    // The lowest id belongs to the first recording, so the 400-sample sound is expected, compared
    // byte by byte.
    EXPECT_EQ(LeerMensajeAudioEmpresa(
                  qint32(cantidad("SELECT MIN(Id_Empresa_Mensaje) FROM Empresas_MensajesAudio"))),
        wavCorto(400));
}

// Covers two refusals, bad sound data and no device, and checks at the end that neither left a
// row.
TEST_F(MensajesTest, RecordingsThatAreNoSoundAreRefused)
{
    MsjGuion guion;
    // A return of 0 means nothing was stored; a stored message gives a different value, as the
    // text tests check.
    EXPECT_EQ(GuardarMensajeAudioEmpresa(e, QByteArray("no es un wav")), 0);
    EXPECT_EQ(guion.textos(),
        QStringList(QStringLiteral("La grabación no es un archivo de sonido válido.")));
    // Without a device, recording is refused with the reason.
    guion.limpiar();
    AlMostrarse<TFrmEmpresaMensaje>([](TFrmEmpresaMensaje *f) {
        f->cxPageCtrlMensajes->setCurrentIndex(1);
        // No GrabadorFalso is installed in this test, so the click reaches the default recorder,
        // which is expected to report no device and leave the timer panel hidden.
        clic(f->JvXPBtnNuevo);
        EXPECT_FALSE(f->JvPnlTiempoGrabacion->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarABMMensajesEmpresa(e);
    EXPECT_EQ(guion.textos(),
        QStringList(QStringLiteral("No hay un dispositivo de grabación de sonido disponible.")));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_MensajesAudio"), 0);
}

TEST_F(MensajesTest, TextMessagesOpenOnTheNewestAndAreDeletedSoftly)
{
    // Passing 0 as the second argument adds a message on each call, so these two lines leave two
    // rows.
    ASSERT_NE(GuardarMensajeEmpresa(e, 0, QStringLiteral("primero")), 0);
    ASSERT_NE(GuardarMensajeEmpresa(e, 0, QStringLiteral("segundo")), 0);
    MsjGuion guion;
    // The one answer queued is for the delete question; saving the third message asks nothing.
    guion.responderSi();
    AlMostrarse<TFrmEmpresaMensaje>([](TFrmEmpresaMensaje *f) {
        EXPECT_EQ(f->cxDBMemoEmpresaMensajeUltimo->toPlainText(), QStringLiteral("segundo"));
        // Just the beginning of the title is compared, so the part after the dash is free to vary.
        EXPECT_TRUE(f->GrpBxMsj->title().startsWith(QStringLiteral("Mensaje 2 de 2 - ")))
            << t(f->GrpBxMsj->title());
        clic(f->JvXPBtnNuevo);
        EXPECT_EQ(f->GrpBxMsj->title(), QStringLiteral("Mensajes Nuevo"));
        QTest::keyClicks(f->cxDBMemoEmpresaMensajeUltimo, QStringLiteral("tercero"));
        clic(f->JvXPBtnGrabar);
        EXPECT_EQ(f->MyQEmpresaMensaje->recordCount(), 3);
        // Home moves to the oldest message, so the deletion below hits "primero" and not the one
        // just saved.
        QTest::keyClick(f, Qt::Key_Home);
        EXPECT_EQ(f->cxDBMemoEmpresaMensajeUltimo->toPlainText(), QStringLiteral("primero"));
        clic(f->JvXPBtnBorra);
        // The dialog's count falls from 3 to 2 although the table keeps the row, which the query
        // below finds with Estado 22.
        EXPECT_EQ(f->MyQEmpresaMensaje->recordCount(), 2);
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarABMMensajesEmpresa(e);
    EXPECT_EQ(guion.textos(), QStringList(QStringLiteral("Eliminar Mensaje?")));
    // CONCAT gives NULL as soon as one argument is NULL, so IFNULL is needed to see the rows whose
    // Usuario is not set.
    EXPECT_EQ(columna("SELECT CONCAT(Mensaje, ':', Estado, ':', IFNULL(Usuario, '-')) FROM "
                      "Empresas_Mensajes ORDER "
                      "BY Id_Empresa_Mensaje"),
        QStringList({ "primero:22:-", "segundo:20:-", "tercero:20:-" }));
}

TEST_F(MensajesTest, TheReadOnlyViewShowsOnlyWhenEveryConditionHolds)
{
    // The branch is activated again after the update so that the new setting takes effect; the
    // same pair of steps is used below to switch it off.
    exec("UPDATE Sucursales SET EmiteMensajes = 1");
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    int vistas = 0;
    // Registers the handler for one expected appearance. It is called before the third attempt
    // alone, because the first two must open nothing.
    auto contar = [&vistas] {
        AlMostrarse<TFrmEmpresaMensaje>([&vistas](TFrmEmpresaMensaje *f) {
            ++vistas;
            EXPECT_FALSE(f->PnlBtnABM->isVisible());
            QTest::keyClick(f, Qt::Key_Insert); // adds nothing
            EXPECT_FALSE(f->EditandoTexto());
            QTest::keyClick(f, Qt::Key_F2);
        });
    };
    // Each attempt changes one condition: marked without messages, then a message without the
    // mark, then both together, and last both with the branch switched off. The count of views
    // must therefore end at 1.
    e.TieneMensaje = true;
    MostrarMensajesEmpresa(e); // no messages yet
    GuardarMensajeEmpresa(e, 0, QStringLiteral("Cobrar en efectivo"));
    e.TieneMensaje = false;
    MostrarMensajesEmpresa(e); // the company is not marked
    e.TieneMensaje = true;
    contar();
    MostrarMensajesEmpresa(e);
    EXPECT_EQ(vistas, 1);
    exec("UPDATE Sucursales SET EmiteMensajes = 0");
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    MostrarMensajesEmpresa(e); // the branch does not show messages
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_Mensajes"), 1);
    // Lets pending events run while vistas, which the callback holds by reference, is still alive.
    QTest::qWait(20);
}

TEST_F(MensajesTest, PrintsEveryMessageOrTheCurrentOneThenStandsOnTheFirst)
{
    GuardarMensajeEmpresa(e, 0, QStringLiteral("uno"));
    GuardarMensajeEmpresa(e, 0, QStringLiteral("dos"));
    // The markup is stored as typed but must not reach the paper: the report is expected to show
    // plain "tres".
    GuardarMensajeEmpresa(e, 0, QStringLiteral("<b>tres</b>"));
    std::vector<QStringList> impresos;
    // The handler is global and holds impresos by reference, so the previous one is put back as
    // soon as the dialog closes, ahead of the first ASSERT that could leave the test early.
    const auto anterior = platform::report::Report::setPreviewHandler(
        [&impresos](platform::report::Report &r, int) {
            QStringList textos;
            r.visitLabels(0, [&textos](int, const platform::report::Label &l, double) {
                // Labels starting with "Fecha" or "Página" are left out, so the comparison rests
                // on the heading and the messages.
                if (!l.text.startsWith(QStringLiteral("Fecha"))
                    && !l.text.startsWith(QStringLiteral("Página")))
                    textos << l.text;
            });
            impresos.push_back(textos);
        });
    MsjGuion guion;
    // Answers are used in order: yes prints all three messages, no prints the current one.
    guion.responderSi().responderNo();
    AlMostrarse<TFrmEmpresaMensaje>([](TFrmEmpresaMensaje *f) {
        QTest::keyClick(f, Qt::Key_F7);
        EXPECT_EQ(f->MyQEmpresaMensaje->recNo(), 1);
        // Moves to the last message so that the "no" has something other than the first to print,
        // and so that the return to record 1 afterwards is a real move.
        QTest::keyClick(f, Qt::Key_End);
        QTest::keyClick(f, Qt::Key_F7); // only "tres"
        EXPECT_EQ(f->MyQEmpresaMensaje->recNo(), 1);
        EXPECT_EQ(f->cxDBMemoEmpresaMensajeUltimo->toPlainText(), QStringLiteral("uno"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarABMMensajesEmpresa(e);
    platform::report::Report::setPreviewHandler(anterior);
    // Stops here if the number of reports is wrong, since the lines below index both.
    ASSERT_EQ(impresos.size(), 2u);
    EXPECT_EQ(impresos[0], QStringList({ "Mensajes", "uno", "dos", "tres" }));
    EXPECT_EQ(impresos[1], QStringList({ "Mensajes", "tres" }));
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("Imprime todos los mensajes?"),
            QStringLiteral("Imprime todos los mensajes?") }));
}

TEST_F(MensajesTest, TheCodeDialogShowsTheChosenCompanysMessages)
{
    exec("UPDATE Sucursales SET EmiteMensajes = 1");
    ASSERT_TRUE(ActivarEntidadSucursal(kUno, 1));
    // The mark is written to the table because the code dialog looks the company up by its code
    // and never sees e.
    exec(QStringLiteral("UPDATE Empresas SET TieneMensaje = 1 WHERE Id_Empresa = %1")
             .arg(e.IdEmpresa));
    GuardarMensajeEmpresa(e, 0, QStringLiteral("Cobrar en efectivo"));
    bool visto = false;
    AlMostrarse<TFrmEmpresasCodigo>([&visto](TFrmEmpresasCodigo *f) {
        // Registered before any key is sent, because the message view comes up as a result of
        // those keys.
        AlMostrarse<TFrmEmpresaMensaje>([&visto](TFrmEmpresaMensaje *m) {
            visto = true;
            // The read-only view has a title without the "ABM" that the editing dialog shows.
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Mensajes de la Empresa \"C1 - Uno\""));
            EXPECT_EQ(m->cxDBMemoEmpresaMensajeUltimo->toPlainText(),
                QStringLiteral("Cobrar en efectivo"));
            QTest::keyClick(m, Qt::Key_F2);
        });
        dialogos::Reemplazar(f->JvEditCod, QStringLiteral("C1"));
        QTest::keyClick(f->JvEditCod, Qt::Key_Return);
        QTest::keyClick(f, Qt::Key_F2);
    });
    TREmpresa elegida;
    EXPECT_EQ(IngresarCodigoEmpresa(QString(), elegida, false, ClasesEmpresa(QStringLiteral("C"))),
        QMessageBox::Ok);
    EXPECT_TRUE(visto);
}

TEST_F(MensajesTest, SavingATextNeedsTheRightToChangeCompanies)
{
    supervisor(false); // "ana" holds no grants
    MsjGuion guion;
    AlMostrarse<TFrmEmpresaMensaje>([](TFrmEmpresaMensaje *f) {
        clic(f->JvXPBtnNuevo);
        QTest::keyClicks(f->cxDBMemoEmpresaMensajeUltimo, QStringLiteral("sin permiso"));
        clic(f->JvXPBtnGrabar);
        // A refused save leaves the form in editing mode, with the text still there to be kept or
        // cancelled.
        EXPECT_TRUE(f->EditandoTexto());
        QTest::keyClick(f, Qt::Key_Escape); // cancels the edit
        EXPECT_FALSE(f->EditandoTexto());
        // The first Escape ended the edit; this second one closes the dialog.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarABMMensajesEmpresa(e);
    EXPECT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_Mensajes"), 0);
}
