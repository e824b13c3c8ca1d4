#include "session/comandosmenu.h"

#include "foundation/mensajes.h"

#include <QHash>

namespace {

QHash<QString, TComandoMenu> &registro()
{
    static QHash<QString, TComandoMenu> r;
    return r;
}

} // namespace

TComandoMenu FijarComandoMenu(const QString &nombre, TComandoMenu comando)
{
    TComandoMenu previo = registro().take(nombre);
    if (comando)
        registro().insert(nombre, std::move(comando));
    return previo;
}

TComandoMenu ComandoMenu(const QString &nombre)
{
    return registro().value(nombre);
}

QString TextoDisponibleProximamente()
{
    return QStringLiteral("Disponible próximamente.");
}

void MostrarDisponibleProximamente()
{
    MsjMostrar(TextoDisponibleProximamente());
}
