#include "app/complementos.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/kzlog.h"
#include "foundation/mensajes.h"
#include "multimedia/complementomultimedia.h"
#include "navegador/complementonavegador.h"
#include "platform/audiorecorder.h"
#include "platform/camera.h"
#include "platform/sound.h"
#include "vouchers/navegadorcomprobantes.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// A module of the program and what its file is for in the messages.
struct TModulo
{
    const char *archivo;
    const char *entrada;
    const char *que; // "páginas web", "sonido"
};

constexpr TModulo kNavegador { kArchivoNavegador, kEntradaNavegador, "páginas web" };
constexpr TModulo kMultimedia { kArchivoMultimedia, kEntradaMultimedia, "sonido" };
constexpr TModulo kCamara { kArchivoMultimedia, kEntradaCamara, "video" };

// The module's entry, loaded with every symbol resolved now (a module of another build fails here,
// not in the middle of a form); nullptr with the message. A loaded module stays for the process.
QFunctionPointer Cargar(const TModulo &m, QString *error)
{
    const QString ruta = RutaComplemento(QString::fromLatin1(m.archivo));
    const QString que = QString::fromUtf8(m.que);
    QString motivo;
    QFunctionPointer entrada = nullptr;
    if (!QFileInfo::exists(ruta)) {
        motivo = QStringLiteral("No se encuentra la biblioteca de %1 %2.").arg(que, ruta);
    } else {
        QLibrary biblioteca(ruta);
        biblioteca.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!biblioteca.load())
            motivo = QStringLiteral("No se puede cargar la biblioteca de %1 %2: %3")
                         .arg(que, ruta, biblioteca.errorString());
        else if (!(entrada = biblioteca.resolve(m.entrada)))
            motivo
                = QStringLiteral("La biblioteca de %1 %2 no es de este programa.").arg(que, ruta);
    }
    if (error)
        *error = motivo;
    return entrada;
}

// "... es de otra versión del programa.": the module's entry answered for another build.
QString OtraVersion(const TModulo &m)
{
    return QStringLiteral("La biblioteca de %1 %2 es de otra versión del programa.")
        .arg(QString::fromUtf8(m.que), RutaComplemento(QString::fromLatin1(m.archivo)));
}

const TComplementoNavegador *g_navegador = nullptr;

const TComplementoNavegador *Navegador(QString *error)
{
    if (g_navegador)
        return g_navegador;
    // A failed load is tried again at the next opening: the file may have been put in place since.
    const auto entrada = reinterpret_cast<TEntradaNavegador>(Cargar(kNavegador, error));
    if (!entrada)
        return nullptr;
    const TComplementoNavegador *tabla = entrada();
    if (!tabla || tabla->Version != kVersionNavegador) {
        if (error)
            *error = OtraVersion(kNavegador);
        return nullptr;
    }
    return g_navegador = tabla;
}

// The page module, or nullptr after telling the user why not.
const TComplementoNavegador *NavegadorOAviso()
{
    QString error;
    const TComplementoNavegador *n = Navegador(&error);
    if (!n)
        MsjError(error);
    return n;
}

// A device of the multimedia module, made by the module's entry at its first use and kept until
// LiberarComplementos(); a failed load is logged, its reason kept, and not tried again until then.
template <class T, class TEntrada> class TDispositivoModulo
{
public:
    explicit TDispositivoModulo(const TModulo &modulo)
        : m_modulo(modulo)
    { }

    T *Dispositivo()
    {
        if (m_real || m_intentado)
            return m_real;
        m_intentado = true;
        if (const auto crear = reinterpret_cast<TEntrada>(Cargar(m_modulo, &m_motivo))) {
            m_real = crear(kVersionMultimedia);
            if (!m_real)
                m_motivo = OtraVersion(m_modulo);
        }
        if (!m_real)
            RegistrarLog(m_motivo);
        return m_real;
    }
    // The device once made; nullptr before.
    T *Real() const { return m_real; }
    const QString &Motivo() const { return m_motivo; }
    void Liberar()
    {
        delete m_real;
        m_real = nullptr;
        m_intentado = false;
    }

private:
    const TModulo &m_modulo;
    // Deleted by LiberarComplementos(), never by a static destructor after the application.
    T *m_real = nullptr;
    bool m_intentado = false;
    QString m_motivo;
};

// The voice-note device: the module's device from the first recording or playing on. Without the
// module, recording is refused as on a workstation without a sound input, and WAVE data goes to
// the sound output.
class TGrabadorDiferido final : public platform::AudioRecorder
{
public:
    bool startRecording(QString *error) override
    {
        if (platform::AudioRecorder *d = m_disp.Dispositivo())
            return d->startRecording(error);
        if (error)
            *error = QStringLiteral("No hay un dispositivo de grabación de sonido disponible.");
        return false;
    }
    QByteArray stopRecording() override
    {
        return m_disp.Real() ? m_disp.Real()->stopRecording() : QByteArray();
    }
    bool isRecording() const override { return m_disp.Real() && m_disp.Real()->isRecording(); }
    void play(const QByteArray &wave) override
    {
        if (platform::AudioRecorder *d = m_disp.Dispositivo())
            d->play(wave);
        else
            platform::soundOutput().playWave(wave);
    }
    void stopPlaying() override
    {
        if (m_disp.Real())
            m_disp.Real()->stopPlaying();
    }
    void liberar() { m_disp.Liberar(); }

private:
    TDispositivoModulo<platform::AudioRecorder, TEntradaMultimedia> m_disp { kMultimedia };
};

TGrabadorDiferido g_grabador;

// The webcam: the module's from the first opening on. Without the module there is no camera to
// connect to, and the capture form says so.
class TCamaraDiferida final : public platform::ImageCamera
{
public:
    QStringList devices() override
    {
        return m_disp.Dispositivo() ? m_disp.Real()->devices() : QStringList();
    }
    bool startPreview(int device, QWidget *area, QString *error) override
    {
        if (platform::ImageCamera *d = m_disp.Dispositivo())
            return d->startPreview(device, area, error);
        if (error)
            *error = m_disp.Motivo();
        return false;
    }
    void stopPreview() override
    {
        if (m_disp.Real())
            m_disp.Real()->stopPreview();
    }
    bool previewing() const override { return m_disp.Real() && m_disp.Real()->previewing(); }
    QImage currentFrame() override
    {
        return m_disp.Real() ? m_disp.Real()->currentFrame() : QImage();
    }
    void liberar() { m_disp.Liberar(); }

private:
    TDispositivoModulo<platform::ImageCamera, TEntradaCamara> m_disp { kCamara };
};

TCamaraDiferida g_camara;

} // namespace

QString RutaComplemento(const QString &archivo)
{
    return QDir(QFileInfo(RutaPrograma()).absolutePath()).filePath(archivo);
}

bool CargarComplementoNavegador(QString *error)
{
    return Navegador(error) != nullptr;
}

void RegistrarComplementos()
{
    ServiciosExternosEmpresas().MostrarConstanciaCUIT.provide([](const TREmpresa &e) {
        if (const TComplementoNavegador *n = NavegadorOAviso())
            n->MostrarConstanciaCUIT(e);
    });
    ServiciosExternosEmpresas().MostrarSituacionBCRA.provide([](const QString &cuit) {
        if (const TComplementoNavegador *n = NavegadorOAviso())
            n->MostrarSituacionBCRA(cuit);
    });
    ServiciosNavegadorComprobantes().MostrarWebVerificaCAIE.provide(
        [](const QString &direccion, const QString &nroDocReceptor, const QString &codigo,
            const QString &nroPtoVta, const QString &nroComprobante, const QString &cuitEmisor,
            TDateTime fechaEmision, quint8 tipoComprobante, quint8 tipoDoc,
            const TImporte &importe) {
            if (const TComplementoNavegador *n = NavegadorOAviso())
                n->MostrarWebVerificaCAIE(direccion, nroDocReceptor, codigo, nroPtoVta,
                    nroComprobante, cuitEmisor, fechaEmision, tipoComprobante, tipoDoc, importe);
        });
    platform::setAudioRecorder(&g_grabador);
}

void LiberarComplementos()
{
    if (&platform::audioRecorder() == &g_grabador)
        platform::setAudioRecorder(nullptr);
    g_grabador.liberar();
    if (platform::imageCamera() == &g_camara)
        platform::setImageCamera(nullptr);
    g_camara.liberar();
}

platform::ImageCamera &CamaraDelPrograma()
{
    return g_camara;
}

bool VerificarComplementos(QStringList &lineas)
{
    bool todos = true;
    for (const TModulo *m : { &kNavegador, &kMultimedia }) {
        QString error;
        const bool ok
            = m == &kNavegador ? Navegador(&error) != nullptr : Cargar(*m, &error) != nullptr;
        lineas << (ok ? QStringLiteral("%1: cargado").arg(QString::fromLatin1(m->archivo)) : error);
        todos = todos && ok;
    }
    return todos;
}
