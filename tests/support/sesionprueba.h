#pragma once
// A logged-in user for the scope of a test: user 7 "cajero", supervisor or not. The user and the
// supervisor rule that were there before come back when it ends.

#include "foundation/dtmod.h"
#include "session/usuarios.h"

#include <functional>

namespace pruebas {

class SesionPrueba
{
public:
    explicit SesionPrueba(bool supervisor)
        : m_usuarioAnterior(UsuarioActual)
        , m_supervisorAnterior(FijarEsSupervisor([supervisor] { return supervisor; }))
    {
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("cajero");
    }
    ~SesionPrueba()
    {
        UsuarioActual = m_usuarioAnterior;
        FijarEsSupervisor(m_supervisorAnterior);
    }
    SesionPrueba(const SesionPrueba &) = delete;
    SesionPrueba &operator=(const SesionPrueba &) = delete;

private:
    TRUsuario m_usuarioAnterior;
    std::function<bool()> m_supervisorAnterior;
};

} // namespace pruebas
