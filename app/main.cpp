#include "foundation/appmsg.h"
#include "session/inicio.h"

int main(int argc, char *argv[])
{
    TKzApplication app(argc, argv);
    return EjecutarPrograma(QApplication::arguments());
}
