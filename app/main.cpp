#include "app/subsistemas.h"
#ifdef CORVANTA_MULTIMEDIA
#include "multimedia/qtaudiorecorder.h"
#endif
#include "foundation/appmsg.h"
#include "session/inicio.h"

int main(int argc, char *argv[])
{
    TKzApplication app(argc, argv);
    RegistrarSubsistemas();
#ifdef CORVANTA_MULTIMEDIA
    // The voice notes' device; only the program loads the audio modules.
    platform::QtAudioRecorder grabador;
    platform::setAudioRecorder(&grabador);
#endif
    const int r = EjecutarPrograma(QApplication::arguments());
#ifdef CORVANTA_MULTIMEDIA
    platform::setAudioRecorder(nullptr);
#endif
    return r;
}
