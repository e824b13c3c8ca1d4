/*
 * Runs timers on simulated time: the constructor installs a factory whose timers add themselves to
 * the clock's live list, and Avanzar searches that list for due ticks and runs their callbacks,
 * moving m_ahora from one to the next. Clock and timers point at each other, so whichever is
 * destroyed first detaches itself from the other.
 */
#include "tests/support/relojprueba.h"

#include <algorithm>
#include <limits>

class TRelojPrueba::Temporizador final : public TTemporizador
{
public:
    Temporizador(TRelojPrueba *reloj, const QString &nombre)
        : TTemporizador(nombre)
        , m_reloj(reloj)
    {
        m_reloj->m_vivos.push_back(this);
    }
    ~Temporizador() override
    {
        // A null clock was destroyed first, and its list went with it.
        if (!m_reloj)
            return;
        auto &v = m_reloj->m_vivos;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    void SetIntervalo(int ms) override
    {
        m_intervalo = ms;
        // As with QTimer, a running timer starts its period again.
        if (m_activo && m_reloj)
            m_proximo = m_reloj->m_ahora + std::max(m_intervalo, 1);
    }
    int Intervalo() const override { return m_intervalo; }
    void Iniciar() override
    {
        if (!m_reloj)
            return;
        m_activo = true;
        m_proximo = m_reloj->m_ahora + std::max(m_intervalo, 1);
    }
    void Detener() override { m_activo = false; }
    bool Activo() const override { return m_activo; }

    TRelojPrueba *m_reloj;
    int m_intervalo = 0;
    bool m_activo = false;
    qint64 m_proximo = 0;
};

TRelojPrueba::TRelojPrueba()
{
    m_anterior = FijarFabricaTemporizadores(
        [this](const QString &nombre) { return std::make_unique<Temporizador>(this, nombre); });
}

TRelojPrueba::~TRelojPrueba()
{
    FijarFabricaTemporizadores(std::move(m_anterior));
    // Timers that outlive the clock stop working rather than touch it.
    for (Temporizador *t : m_vivos) {
        t->m_activo = false;
        t->m_reloj = nullptr;
    }
}

void TRelojPrueba::Avanzar(qint64 ms)
{
    const qint64 fin = m_ahora + ms;
    while (true) {
        Temporizador *siguiente = nullptr;
        qint64 cuando = std::numeric_limits<qint64>::max();
        // The list is searched again after each firing, since a callback may create, stop or
        // destroy timers. On a tie the timer created first wins.
        for (Temporizador *t : m_vivos)
            if (t->m_activo && t->m_proximo <= fin && t->m_proximo < cuando) {
                siguiente = t;
                cuando = t->m_proximo;
            }
        if (!siguiente)
            break;
        m_ahora = cuando;
        // Set before the callback, so that a Detener or SetIntervalo inside it prevails. The
        // minimum step of 1 keeps a zero interval from looping forever. With interval 100 started
        // at 0, Avanzar(250) fires at 100 and 200 and leaves the next tick at 300.
        siguiente->m_proximo = cuando + std::max(siguiente->m_intervalo, 1);
        if (siguiente->AlVencer)
            siguiente->AlVencer();
    }
    m_ahora = fin;
}

TTemporizador *TRelojPrueba::Buscar(const QString &nombre) const
{
    for (Temporizador *t : m_vivos)
        if (t->Nombre() == nombre)
            return t;
    return nullptr;
}
