#pragma once
// A scripted answerer for tests: while it lives every message is recorded and answered from the
// script, in order. Plain messages need no script (they answer Ok); a question without one answers
// No/Cancel and is counted by `sinGuion()`; so is a file, folder or list choice, which then
// answers "cancelled". The sounds that play are recorded, not played. Termination is recorded and
// thrown as MsjTerminacion, so the caller stops as in the program.

#include "foundation/mensajes.h"

#include <deque>

struct MsjTerminacion
{
    int codigo = 1;
};

class MsjGuion : public TReceptorMensajes
{
public:
    MsjGuion();
    ~MsjGuion() override;
    MsjGuion(const MsjGuion &) = delete;
    MsjGuion &operator=(const MsjGuion &) = delete;

    // Next answers, in order.
    MsjGuion &responder(QMessageBox::StandardButton respuesta);
    MsjGuion &responderSi() { return responder(QMessageBox::Yes); }
    MsjGuion &responderNo() { return responder(QMessageBox::No); }
    // Answers questions by their contents before the script is used; std::nullopt defers to it.
    using Respondedor
        = std::function<std::optional<QMessageBox::StandardButton>(const MsjPedido &pedido)>;
    MsjGuion &alPreguntar(Respondedor respondedor);
    // Lets the real dialog of the next question show (for tests that drive the form itself).
    MsjGuion &mostrarReal();
    // Next file or folder choices, in order (kept apart from the questions' answers); an empty
    // path answers as a cancelled dialog.
    MsjGuion &elegirArchivo(const QString &ruta);
    // Next choices from a list (MsjElegirDeLista), in order; empty answers as cancelled.
    MsjGuion &elegirOpcion(const QString &opcion);

    // Only records the termination instead of throwing MsjTerminacion.
    MsjGuion &noLanzarAlTerminar();

    const std::vector<MsjPedido> &pedidos() const { return m_pedidos; }
    const std::vector<MsjSonido> &sonidos() const { return m_sonidos; } // sounds that played
    QStringList textos() const;
    const MsjPedido &ultimo() const;
    int sinGuion() const { return m_sinGuion; }
    int terminaciones() const { return m_terminaciones; }
    void limpiar();

    std::optional<QMessageBox::StandardButton> responder(const MsjPedido &pedido) override;
    std::optional<QString> elegir(const MsjPedido &pedido) override;

private:
    std::vector<MsjPedido> m_pedidos;
    std::vector<MsjSonido> m_sonidos;
    std::vector<std::optional<QMessageBox::StandardButton>> m_guion;
    std::deque<QString> m_archivos;
    std::deque<QString> m_opciones;
    size_t m_siguiente = 0;
    int m_sinGuion = 0;
    int m_terminaciones = 0;
    bool m_lanzar = true;
    Respondedor m_respondedor;
    TReceptorMensajes *m_anterior = nullptr;
    std::function<void(MsjSonido)> m_reproductorAnterior;
    std::function<void(int)> m_terminacionAnterior;
};
