#include "app/subsistemas.h"
#include "foundation/appmsg.h"
#include "session/inicio.h"

int main(int argc, char *argv[])
{
    TKzApplication app(argc, argv);
    RegistrarSubsistemas();
    return EjecutarPrograma(QApplication::arguments());
}
