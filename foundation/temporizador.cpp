/*
 * Supplies timers through a replaceable factory, with QTimer behind the default ones. Replacing
 * the factory affects later calls to CrearTemporizador, not timers already made.
 */
#include "foundation/temporizador.h"

#include <QTimer>

namespace {

class TTemporizadorQt final : public TTemporizador
{
public:
    explicit TTemporizadorQt(const QString &nombre)
        : TTemporizador(nombre)
    {
        m_timer.setObjectName(nombre);
        // AlVencer is looked up at each tick, so it can be set or changed after creation, even
        // while the timer runs.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (AlVencer)
                AlVencer();
        });
    }
    void SetIntervalo(int ms) override { m_timer.setInterval(ms); }
    int Intervalo() const override { return m_timer.interval(); }
    void Iniciar() override { m_timer.start(); }
    void Detener() override { m_timer.stop(); }
    bool Activo() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

TFabricaTemporizadores &fabrica()
{
    static TFabricaTemporizadores f;
    return f;
}

} // namespace

std::unique_ptr<TTemporizador> CrearTemporizador(const QString &nombre)
{
    if (fabrica())
        return fabrica()(nombre);
    return std::make_unique<TTemporizadorQt>(nombre);
}

TFabricaTemporizadores FijarFabricaTemporizadores(TFabricaTemporizadores f)
{
    // The old factory is moved out before the new one takes its place, so the caller can reinstall
    // it later.
    TFabricaTemporizadores previa = std::move(fabrica());
    fabrica() = std::move(f);
    return previa;
}
