/*
 * Overrides one environment variable within a scope: the previous state is captured before the
 * change and put back by the destructor, so nested overrides of the same variable must end in
 * reverse order.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// Sets an environment variable (or removes it) for the life of the object.
class VariableEntorno
{
public:
    VariableEntorno(const char *nombre, const QByteArray &valor, bool poner = true)
        : m_nombre(nombre)
        , m_habia(qEnvironmentVariableIsSet(nombre))
        , m_anterior(qgetenv(nombre))
    {
        if (poner)
            qputenv(nombre, valor);
        else
            qunsetenv(nombre);
    }
    ~VariableEntorno()
    {
        if (m_habia)
            qputenv(m_nombre, m_anterior);
        else
            qunsetenv(m_nombre);
    }
    VariableEntorno(const VariableEntorno &) = delete;
    VariableEntorno &operator=(const VariableEntorno &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char *m_nombre;
    // Tells a variable that was set but empty from one that was not set.
    bool m_habia;
    QByteArray m_anterior;
};

} // namespace testsupport
