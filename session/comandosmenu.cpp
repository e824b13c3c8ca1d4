/*
 * Keeps a process-wide table from menu command names to the routines that run them.
 * FijarComandoMenu accepts only names found in the menu entries, and ComandoMenu hands back the
 * routine for the caller to run.
 */
#include "session/comandosmenu.h"

#include "foundation/kzlog.h"
#include "foundation/mensajes.h"
#include "session/menuprincipal.h"

#include <QHash>
#include <QSet>

namespace {

// Built on first use, so a routine may be registered even during static initialisation.
QHash<QString, TComandoMenu> &registro()
{
    static QHash<QString, TComandoMenu> r;
    return r;
}

// Actions and bar items: what the window runs by name.
bool esComandoDelMenu(const QString &nombre)
{
    // Collected once; later calls only look the name up.
    static const QSet<QString> nombres = [] {
        QSet<QString> n;
        for (const TEntradaMenu &e : EntradasMenuPrincipal())
            if (e.tipo == TTipoEntrada::Accion || e.tipo == TTipoEntrada::Item)
                n.insert(QString::fromUtf8(e.nombre));
        return n;
    }();
    return nombres.contains(nombre);
}

} // namespace

bool FijarComandoMenu(const QString &nombre, TComandoMenu comando)
{
    if (!esComandoDelMenu(nombre)) {
        // A misspelt name would leave the item saying "Disponible próximamente." for ever.
        RegistrarLog(
            QStringLiteral("FijarComandoMenu: \"%1\" no es una acción del menú.").arg(nombre));
        return false;
    }
    // Removing first lets an empty function clear the entry and a new one replace it.
    registro().remove(nombre);
    if (comando)
        registro().insert(nombre, std::move(comando));
    return true;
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
