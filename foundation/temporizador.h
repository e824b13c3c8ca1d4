#pragma once
// The timers of the main window, created through a factory so that tests can run them on a clock
// of their own instead of waiting minutes: the program uses Qt timers on the user-interface
// thread; a test installs a hand-driven clock through the factory.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TTemporizador
{
public:
    virtual ~TTemporizador() = default;
    virtual void SetIntervalo(int ms) = 0;
    virtual int Intervalo() const = 0;
    virtual void Iniciar() = 0;
    virtual void Detener() = 0;
    virtual bool Activo() const = 0;
    const QString &Nombre() const { return m_nombre; }

    // What runs on each tick.
    std::function<void()> AlVencer;

protected:
    explicit TTemporizador(const QString &nombre)
        : m_nombre(nombre)
    { }

private:
    QString m_nombre;
};

using TFabricaTemporizadores = std::function<std::unique_ptr<TTemporizador>(const QString &nombre)>;

// Creates a timer (stopped, interval 0) through the installed factory.
std::unique_ptr<TTemporizador> CrearTemporizador(const QString &nombre);
// Installs a factory; an empty one puts Qt's timers back. Returns the one it replaces.
TFabricaTemporizadores FijarFabricaTemporizadores(TFabricaTemporizadores fabrica);
