#include "foundation/memoconsultas.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

namespace {

int g_niveles = 0;
QHash<QString, std::any> g_memo;

bool enHiloPrincipal()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

TMemoConsultas::TMemoConsultas()
{
    if (enHiloPrincipal())
        ++g_niveles;
}

TMemoConsultas::~TMemoConsultas()
{
    if (!enHiloPrincipal() || g_niveles == 0)
        return;
    if (--g_niveles == 0)
        g_memo.clear();
}

namespace detail {

bool MemoActivo()
{
    return g_niveles > 0 && enHiloPrincipal();
}

const std::any *MemoBuscar(const QString &clave)
{
    const auto it = g_memo.constFind(clave);
    return it == g_memo.constEnd() ? nullptr : &*it;
}

void MemoGuardar(const QString &clave, std::any valor)
{
    g_memo.insert(clave, std::move(valor));
}

} // namespace detail
