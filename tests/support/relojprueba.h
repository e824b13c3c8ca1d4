#pragma once
// The test clock of the main window's timers.

#include "foundation/temporizador.h"

#include <vector>

// A hand-driven clock for tests: while it lives, every timer created goes on it and fires only
// when Avanzar moves the time past its next tick.
class TRelojPrueba
{
public:
    TRelojPrueba();
    ~TRelojPrueba();
    TRelojPrueba(const TRelojPrueba &) = delete;
    TRelojPrueba &operator=(const TRelojPrueba &) = delete;

    // Moves the time forward, firing every tick that falls inside the span in time order.
    void Avanzar(qint64 ms);
    qint64 Ahora() const { return m_ahora; }
    // The live timer of that name (null when none).
    TTemporizador *Buscar(const QString &nombre) const;

private:
    class Temporizador;
    friend class Temporizador;
    qint64 m_ahora = 0;
    std::vector<Temporizador *> m_vivos;
    TFabricaTemporizadores m_anterior;
};
